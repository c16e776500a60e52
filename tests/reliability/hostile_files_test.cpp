// Hostile files on the real binary: each row puts one file of tests/data, or one made on the spot,
// in place of one of the nineteen files of a tiny model, and the viewer either draws it or names the
// file in one short, printable line on standard error and ends with status 1, within a deadline.
// Never a signal, never a sanitizer report (this test also runs in the sanitizer build, where such a
// report changes the exit status and standard error). Then the surroundings: a display without a
// stencil buffer, and a standard output that no one reads.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tiny_model.h"
#include "viewer_session.h"

namespace fs = std::filesystem;

namespace {

// Undecodable: refused with the decoder's own reason, whose words are the library's and change with
// its version; only boatview's framing of it is checked.
enum class Outcome { Draws, Refused, Undecodable, Unopenable };

// How the file is put in place: copied from tests/data, or made on the spot.
enum class Placement { Copy, Directory, Unreadable, Missing, Made };

struct Row {
    const char* fixture;  // under tests/data; for the made-on-the-spot placements, a name for the trace
    const char* replaces;
    Outcome outcome;
    const char* problem;  // what standard error says after "boatview: FILE: "; empty for Undecodable
    Placement placement = Placement::Copy;
    void (*make)(const fs::path& target) = nullptr;  // for Placement::Made
};

void makeNamedPipe(const fs::path& target)
{
    if (mkfifo(target.c_str(), 0644) != 0)
        throw std::runtime_error("mkfifo " + target.string() + " fails");
}

void linkToZeroDevice(const fs::path& target) { fs::create_symlink("/dev/zero", target); }

// A vertex count of a mebibyte of zeros before its 3: a number to atoi, but no token to read whole.
void writeMebibyteCount(const fs::path& target)
{
    std::ofstream(target, std::ios::binary) << "vertices " << std::string(1 << 20, '0') << "3 normals 1 faces 1\n";
}

// A 1-bit bitmap of 25000 x 25000 pixels: a whole 78 MB file whose rows are a hole, so it costs
// no disk, and whose picture would cost 1.9 GB to decode.
void writeHugeSparseBitmap(const fs::path& target)
{
    const int side = 25000;
    const uint32_t rowBytes = (side + 31) / 32 * 4, offset = 14 + 40 + 8, pixels = rowBytes * side;
    std::string h;
    auto put = [&h](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            h += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    h += "BM";
    put(offset + pixels, 4), put(0, 4), put(offset, 4);
    put(40, 4), put(side, 4), put(side, 4), put(1, 2), put(1, 2), put(0, 4), put(pixels, 4), put(2835, 4),
        put(2835, 4), put(2, 4), put(0, 4);
    put(0, 4), put(0xffffff, 4);
    std::ofstream(target, std::ios::binary) << h;
    fs::resize_file(target, offset + pixels);
}

const Row rows[] = {
    {"mesh/empty.shad", "finouthull.shad", Outcome::Refused, "ends after 0 tokens, inside its header"},
    {"mesh/header-only.shad", "fingun.shad", Outcome::Refused, "ends after 6 of the 27 tokens its counts call for"},
    {"mesh/count-minus-one.shad", "fixfinbowsternline.shad", Outcome::Refused, "vertex count -1 is negative"},
    {"mesh/count-20001.shad", "finbump.shad", Outcome::Refused, "normal count 20001 exceeds 20000"},
    {"mesh/count-2147483648.shad", "fininhull.shad", Outcome::Refused, "face count 2147483648 exceeds 20000"},
    {"mesh/count-20-digits.shad", "fixfinseats.shad", Outcome::Refused,
     "vertex count 99999999999999999999 exceeds 20000"},
    {"mesh/vertex-number-0.shad", "fixfinribs.shad", Outcome::Refused, "face 1: vertex number 0 is outside 1..3"},
    {"mesh/vertex-number-past-end.shad", "finribends.shad", Outcome::Refused,
     "face 1: vertex number 4 is outside 1..3"},
    {"mesh/normal-number-0.shad", "finseatnet.shad", Outcome::Refused, "face 1: normal number 0 is outside 1..1"},
    {"mesh/normal-number-past-end.shad", "fintump.shad", Outcome::Refused,
     "face 1: normal number 2 is outside 1..1"},
    {"mesh/cut-in-number.shad", "finaxhead.shad", Outcome::Refused, "ends after 14 of the 27 tokens its counts call for"},
    // Its counts are tokens that are no numbers, which read as 0: an empty part, as the format says.
    {"mesh/binary-garbage.shad", "fixfinaxhandle.shad", Outcome::Draws, ""},
    // NaN and infinite coordinates are numbers the format allows; they must reach the textured parts'
    // cylinder coordinates, the axe string's shift and the shadow planes without harm.
    {"mesh/nan-inf.shad", "fininhull.shad", Outcome::Draws, ""},
    {"mesh/nan-inf.shad", "fixfinaxstring.shad", Outcome::Draws, ""},
    {"mesh/nan-inf.shad", "finseatnet.shad", Outcome::Draws, ""},
    {"a directory", "fixfincups.shad", Outcome::Unopenable, "Is a directory", Placement::Directory},
    {"a file without read permission", "fingun.shad", Outcome::Unopenable, "Permission denied", Placement::Unreadable},
    // Opening a named pipe blocks until something writes to it; a device reads without end.
    {"a named pipe", "finbump.shad", Outcome::Unopenable, "is a named pipe, not a regular file", Placement::Made,
     makeNamedPipe},
    {"a link to /dev/zero", "fixfinseats.shad", Outcome::Unopenable, "is a character device, not a regular file",
     Placement::Made, linkToZeroDevice},
    {"a count of a mebibyte of digits", "fininhull.shad", Outcome::Refused,
     "token 2 is longer than 256 characters (00000000000000000000000000000000...)", Placement::Made,
     writeMebibyteCount},
    // Quoted escaped, so that nothing of the file reaches the terminal raw or cuts the line short.
    {"mesh/count-control-bytes.shad", "fixfinribs.shad", Outcome::Refused,
     "vertex count -1\\x1b[2J\\x1b]0;boatview\\x07 is negative"},
    {"mesh/count-nuls.shad", "finribends.shad", Outcome::Refused, "vertex count 99999\\x00\\x00 exceeds 20000"},

    {"bitmap/truncated.bmp", "birch.bmp", Outcome::Refused, "holds 385 of the 768 bytes of pixels its header announces"},
    {"bitmap/cut-header.bmp", "kkk.bmp", Outcome::Refused, "ends after 30 bytes, inside its headers"},
    {"bitmap/empty.bmp", "spruce.bmp", Outcome::Undecodable, ""},
    {"bitmap/zero-width.bmp", "birch.bmp", Outcome::Refused, "has no pixels (0 x 3)"},
    {"bitmap/zero-height.bmp", "kkk.bmp", Outcome::Refused, "has no pixels (5 x 0)"},
    {"bitmap/lowest-height.bmp", "spruce.bmp", Outcome::Refused, "has an impossible size (0 x -2147483648)"},
    {"bitmap/huge-width.bmp", "leather.bmp", Outcome::Refused, "holds 4 of the 100663296 bytes of pixels its header announces"},
    {"bitmap/huge-height.bmp", "theseat.bmp", Outcome::Refused, "holds 8 of the 268435454 bytes of pixels its header announces"},
    {"bitmap/huge-both.bmp", "birch.bmp", Outcome::Refused, "holds 4 of the 2700000000 bytes of pixels its header announces"},
    {"bitmap/announces-more.bmp", "kkk.bmp", Outcome::Refused,
     "holds 4 of the 805306368 bytes of pixels its header announces"},
    {"bitmap/offset-past-end.bmp", "spruce.bmp", Outcome::Refused,
     "puts its pixels at byte 110 of a file of 102 bytes"},
    {"bitmap/offset-inside-header.bmp", "kkk.bmp", Outcome::Refused,
     "puts its pixels at byte 20, inside its 54 bytes of headers"},
    {"bitmap/negative-offset.bmp", "leather.bmp", Outcome::Refused,
     "puts its pixels at byte 2147483648 of a file of 102 bytes"},
    {"bitmap/unused-table.bmp", "birch.bmp", Outcome::Refused,
     "has 64 unused bytes between its headers and its pixels"},
    {"bitmap/os2-two-colours.bmp", "theseat.bmp", Outcome::Refused,
     "has an OS/2 1.x colour table shorter than boatview reads (2 of at least 5 colours)"},
    {"bitmap/os2-colour-255.bmp", "kkk.bmp", Outcome::Refused,
     "uses colour 255, among the last four of its OS/2 1.x table, which boatview does not read"},
    {"bitmap/rle8.bmp", "theseat.bmp", Outcome::Undecodable, ""},
    {"bitmap/rle4.bmp", "birch.bmp", Outcome::Undecodable, ""},
    {"bitmap/colour-past-table.bmp", "kkk.bmp", Outcome::Refused, "uses colour 9 of a colour table of 4"},
    {"bitmap/not-a-bitmap.bmp", "kkk.bmp", Outcome::Undecodable, ""},
    {"bitmap/text.bmp", "leather.bmp", Outcome::Undecodable, ""},
    {"a directory", "theseat.bmp", Outcome::Refused, "Is a directory", Placement::Directory},
    {"no file", "spruce.bmp", Outcome::Refused, "No such file or directory", Placement::Missing},
    {"a named pipe", "kkk.bmp", Outcome::Refused, "is a named pipe, not a regular file", Placement::Made,
     makeNamedPipe},
    {"a link to /dev/zero", "leather.bmp", Outcome::Refused, "is a character device, not a regular file",
     Placement::Made, linkToZeroDevice},
    // Larger than the largest texture llvmpipe takes, told before a pixel is decoded.
    {"bitmap/wider-than-texture.bmp", "birch.bmp", Outcome::Refused,
     "is 16385 x 1 pixels, more than the 16384 x 16384 this display can texture"},
    {"a 1-bit bitmap of 25000 x 25000", "theseat.bmp", Outcome::Refused,
     "is 25000 x 25000 pixels, more than the 16384 x 16384 this display can texture", Placement::Made,
     writeHugeSparseBitmap},
    // Odd widths, so the rows of the plain textures arrive under an alignment they are no multiple of.
    {"bitmap/1bit.bmp", "birch.bmp", Outcome::Draws, ""},
    {"bitmap/4bit.bmp", "spruce.bmp", Outcome::Draws, ""},
    {"bitmap/8bit.bmp", "kkk.bmp", Outcome::Draws, ""},
    {"bitmap/16bit-555.bmp", "leather.bmp", Outcome::Draws, ""},
    {"bitmap/32bit.bmp", "theseat.bmp", Outcome::Draws, ""},
    {"bitmap/top-down.bmp", "birch.bmp", Outcome::Draws, ""},
};

std::string describe(const Row& row) { return std::string(row.fixture) + " as " + row.replaces; }

// One line of at most 160 printable characters and its line end.
testing::AssertionResult isOneShortPrintableLine(const std::string& text)
{
    if (text.empty() || text.back() != '\n')
        return testing::AssertionFailure() << "no line end: " << text;
    if (text.size() > 161)
        return testing::AssertionFailure() << "longer than 160 characters: " << text.substr(0, 200) << "...";
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] < ' ' || text[i] > '~')
            return testing::AssertionFailure() << "character " << static_cast<int>(static_cast<unsigned char>(text[i]))
                                               << " at " << i << ": " << text.substr(0, 200);
    return testing::AssertionSuccess();
}

// "boatview: FILE: cannot be read as a bitmap (REASON)" and a newline, whatever the reason says.
testing::AssertionResult isDecoderRefusal(const std::string& text, const std::string& fileName)
{
    const std::string opening = "boatview: " + fileName + ": cannot be read as a bitmap (";
    const std::string closing = ")\n";
    if (text.size() <= opening.size() + closing.size() || text.compare(0, opening.size(), opening) != 0 ||
        text.compare(text.size() - closing.size(), closing.size(), closing) != 0)
        return testing::AssertionFailure() << "not framed as a refusal by the decoder: " << text;
    return testing::AssertionSuccess();
}

class HostileFiles : public testing::Test {
protected:
    void SetUp() override { display = openTestDisplay(); }
    void TearDown() override
    {
        killViewer(viewer);
        XCloseDisplay(display);
    }

    // Puts the row's file in place; false when this row cannot be set up here.
    bool place(const Row& row, const std::string& dir)
    {
        const fs::path target = fs::path(dir) / row.replaces;
        switch (row.placement) {
        case Placement::Copy:
            fs::copy_file(fs::path(BOATVIEW_DATA_DIR) / row.fixture, target, fs::copy_options::overwrite_existing);
            return true;
        case Placement::Directory:
            fs::remove(target);
            fs::create_directory(target);
            return true;
        case Placement::Missing:
            fs::remove(target);
            return true;
        case Placement::Unreadable:
            // Permissions do not stop root, so the row only means something for an ordinary user.
            if (geteuid() == 0)
                return false;
            fs::permissions(target, fs::perms::none);
            return true;
        case Placement::Made:
            fs::remove(target);
            row.make(target);
            return true;
        }
        return false;
    }

    Display* display = nullptr;
    ViewerProcess viewer;
};

TEST_F(HostileFiles, EachFileDrawsOrIsRefusedWithItsLine)
{
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(describe(row));
        std::string dir = freshWorkDir("hostile-" + std::to_string(index++));
        writeTinyModel(dir);
        if (!place(row, dir)) {
            std::cout << "[ SKIPPED  ] " << describe(row) << ": needs a user that is not root\n";
            continue;
        }
        viewer = startViewer(dir, {}, frameProbe(dir));
        if (row.outcome == Outcome::Draws) {
            ASSERT_NE(waitForViewerWindow(display, viewer, 30.0), 0u) << "stderr: " << readFile(dir + "/stderr.txt");
            EXPECT_TRUE(waitForFrames(viewer, framesDrawn(viewer), 3, 30.0));
            EXPECT_FALSE(waitForExit(viewer, 0.0)) << "status " << viewer.status.value_or(0);
            killViewer(viewer);
            EXPECT_EQ(readFile(dir + "/stderr.txt"), "");
            EXPECT_EQ(readFile(dir + "/stdout.txt"), "");
        } else {
            ASSERT_TRUE(waitForExit(viewer, 60.0)) << "still running; stderr: " << readFile(dir + "/stderr.txt");
            EXPECT_EQ(viewer.status, 1);
            const std::string said = readFile(dir + "/stderr.txt");
            EXPECT_TRUE(isOneShortPrintableLine(said));
            if (row.outcome == Outcome::Undecodable)
                EXPECT_TRUE(isDecoderRefusal(said, row.replaces));
            else
                EXPECT_EQ(said, "boatview: " + std::string(row.replaces) + ": " + row.problem + "\n");
            EXPECT_EQ(readFile(dir + "/stdout.txt"), row.outcome == Outcome::Unopenable ? "typo. try again\n\n" : "");
        }
        // An unreadable file would stop the next test's clean-up of its folder.
        std::error_code ignored;
        fs::permissions(fs::path(dir) / row.replaces, fs::perms::owner_all, fs::perm_options::add, ignored);
    }
}

// Without a stencil buffer every pixel would pass the darkening rectangle's test and the whole
// picture would be drawn in shadow; the viewer says so and draws nothing.
TEST_F(HostileFiles, ADisplayWithoutStencilBuffersIsRefusedBeforeTheFirstFrame)
{
    const std::string dir = freshWorkDir("hostile-no-stencil");
    writeTinyModel(dir);
    viewer = startViewer(dir, {}, frameProbeWithoutStencil(dir));
    ASSERT_TRUE(waitForExit(viewer, 60.0)) << "still running; stderr: " << readFile(dir + "/stderr.txt");
    EXPECT_EQ(viewer.status, 1);
    EXPECT_EQ(readFile(dir + "/stderr.txt"), "boatview: the display has no stencil buffer, which the shadows need\n");
    EXPECT_EQ(readFile(dir + "/stdout.txt"), "");
    EXPECT_EQ(framesDrawn(viewer), 0);
}

// A refusal told to a standard output that no one reads still ends with status 1, not by SIGPIPE.
TEST_F(HostileFiles, AClosedStandardOutputLeavesTheStatusAtOne)
{
    const std::string dir = freshWorkDir("hostile-closed-stdout");
    writeTinyModel(dir);
    fs::remove(fs::path(dir) / "fingun.shad");
    viewer = startViewer(dir, {}, {}, StandardOutput::ClosedPipe);
    ASSERT_TRUE(waitForExit(viewer, 60.0));
    EXPECT_EQ(viewer.status, 1) << "a negative status is the signal that ended it";
    EXPECT_EQ(readFile(dir + "/stderr.txt"), "boatview: fingun.shad: No such file or directory\n");
}

}  // namespace
