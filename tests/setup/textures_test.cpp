// The texture loaders in a real context: what each load leaves in OpenGL, the pixels that reach the
// texture and in which row order, the unpack alignment, and the files they refuse.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "address_space.h"
#include "picture.h"
#include "texture_readback.h"
#include "working_folder.h"
#include "gl_probe.h"
#include "scene/textures.h"

namespace {

using Loader = GLuint (*)(std::string);

struct NamedLoader {
    const char* name;
    Loader load;
    bool keyed;
};

// Tests that loop over this table hold both loaders to the same expectations; the keyed flag
// decides the expected alpha and internal format.
const NamedLoader loaders[] = {
    {"loadTexture", loadTexture, false},
    {"loadKeyedTexture", loadKeyedTexture, true},
};

GLint integerState(GLenum which)
{
    // OpenGL leaves the value untouched when it rejects a query, so -1 then shows up in the failed
    // comparison.
    GLint value = -1;
    glGetIntegerv(which, &value);
    return value;
}

GLint unpackAlignment() { return integerState(GL_UNPACK_ALIGNMENT); }

class TextureLoad : public testing::Test {
protected:
    // Every test starts as the first load of a run does: under OpenGL's initial alignment.
    void SetUp() override
    {
        // The alignment belongs to the context, which the tests of a run share, so a value of 1
        // left by a keyed load would otherwise carry over into the next test.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        drainGlErrors();
    }

    WorkingFolder folder;
};

TEST_F(TextureLoad, EachLoaderLeavesItsState)
{
    for (const NamedLoader& loader : loaders) {
        SCOPED_TRACE(loader.name);
        // Unlike what the loader must leave, so that each check below can fail.
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
        writeBitmap("a.bmp", gradient(4, 4));

        const GLuint name = loader.load("a.bmp");

        EXPECT_NE(name, 0u);
        EXPECT_TRUE(glIsTexture(name));
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        // The binding has to be checked before readTexture runs below, since that function binds
        // the texture itself and would make this check pass regardless.
        EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), static_cast<GLint>(name));
        GLint value = 0;
        const struct {
            GLenum parameter;
            GLint expected;
        } parameters[] = {
            {GL_TEXTURE_MIN_FILTER, GL_NEAREST},
            {GL_TEXTURE_MAG_FILTER, GL_NEAREST},
            {GL_TEXTURE_WRAP_S, GL_REPEAT},
            {GL_TEXTURE_WRAP_T, GL_REPEAT},
        };
        for (const auto& p : parameters) {
            glGetTexParameteriv(GL_TEXTURE_2D, p.parameter, &value);
            EXPECT_EQ(value, p.expected) << "texture parameter 0x" << std::hex << p.parameter;
        }
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
        EXPECT_EQ(value, GL_MODULATE) << "environment mode";
        // OpenGL's initial object planes, under which s follows the object's x and t its y. The
        // loader sets or leaves them so; the -1 fill below makes a query that wrote nothing
        // visible.
        const GLfloat initialPlanes[2][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}};
        const GLenum coords[2] = {GL_S, GL_T};
        for (int c = 0; c < 2; ++c) {
            glGetTexGeniv(coords[c], GL_TEXTURE_GEN_MODE, &value);
            EXPECT_EQ(value, GL_OBJECT_LINEAR) << "generation mode of " << "st"[c];
            GLfloat plane[4] = {-1, -1, -1, -1};
            glGetTexGenfv(coords[c], GL_OBJECT_PLANE, plane);
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(plane[i], initialPlanes[c][i]) << "object plane of " << "st"[c] << ", element " << i;
        }
        EXPECT_EQ(readTexture(name).internalFormat, loader.keyed ? GL_RGBA : GL_RGB);
        EXPECT_EQ(drainGlErrors(), "");
    }
}

TEST_F(TextureLoad, RowsKeepTheFilesOrder)
{
    // Four RGB pixels take 12 bytes, so no row needs padding and only the order is tested. Green
    // is 100, 101, 102 from the top: at t = 0 a bottom-up file must give 102, a top-down one 100.
    const Picture picture = gradient(4, 3);
    for (const NamedLoader& loader : loaders) {
        for (bool bottomUp : {true, false}) {
            SCOPED_TRACE(std::string(loader.name) + (bottomUp ? ", bottom-up file" : ", top-down file"));
            if (bottomUp)
                writeBitmap("rows.bmp", picture);
            else
                writeBitmap("rows.bmp", picture, RowOrder::TopDown);
            expectTextureHolds(loader.load("rows.bmp"), picture, bottomUp, loader.keyed);
        }
    }
}

TEST_F(TextureLoad, KeyedTexelsAreOpaqueOrTransparent)
{
    // From the top, the rows are (0, 0, 0), (1, 1, 1), (255, 255, 0) and (0, 128, 255), (255, 255,
    // 255), (9, 0, 9). Only the middle texel of each row is opaque: the others have at least one
    // zero channel, and black is not the only colour keyed out.
    Picture picture{3, 2, {0, 0, 0, 1, 1, 1, 255, 255, 0, 0, 128, 255, 255, 255, 255, 9, 0, 9}};
    writeBitmap("key.bmp", picture);
    expectTextureHolds(loadKeyedTexture("key.bmp"), picture, true, true);
}

// In the set-up's order: two RGB loads under 4, a keyed load sets 1, and 1 holds from then on.
TEST_F(TextureLoad, AlignmentIsOneFromTheFirstKeyedLoadOn)
{
    // Each step inherits the alignment left by the one before, so the order matters. Widths 4 and
    // 8 give RGB rows of 12 and 24 bytes, which fit alignment 4; widths 5 and 7 give 15 and 21
    // bytes and come only after a keyed load has set 1.
    const struct {
        int width;
        bool keyed;
        GLint alignmentAfter;
    } loads[] = {{4, false, 4}, {8, false, 4}, {3, true, 1}, {5, false, 1}, {2, true, 1}, {7, false, 1}};
    int step = 0;
    for (const auto& load : loads) {
        SCOPED_TRACE("load " + std::to_string(step++) + ", " + std::to_string(load.width) + " wide");
        const Picture picture = gradient(load.width, 3);
        writeBitmap("step.bmp", picture);
        const GLuint name = load.keyed ? loadKeyedTexture("step.bmp") : loadTexture("step.bmp");
        // Reading the texture back changes the pack alignment only, so the unpack alignment
        // checked here is also what the next load meets.
        EXPECT_EQ(unpackAlignment(), load.alignmentAfter);
        expectTextureHolds(name, picture, true, load.keyed);
    }
}

// A row length that is no multiple of the alignment in force would make OpenGL skip bytes between
// rows and read past the reader's buffer.
TEST_F(TextureLoad, MisalignedRgbRowsStillArriveWhole)
{
    // No row length here is a multiple of its alignment: 5 pixels are 15 bytes, which alignment 4
    // would stretch to 16, and 4 pixels are 12 bytes, which alignment 8 would also stretch to 16.
    const struct {
        GLint alignment;
        int width;
    } cases[] = {{4, 1}, {4, 2}, {4, 3}, {4, 5}, {4, 6}, {8, 4}, {2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide under alignment " + std::to_string(c.alignment));
        glPixelStorei(GL_UNPACK_ALIGNMENT, c.alignment);
        const Picture picture = gradient(c.width, 3);
        writeBitmap("odd.bmp", picture);
        const GLuint name = loadTexture("odd.bmp");
        // The caller's alignment must be in force again after the load, whatever the loader used
        // for its own upload.
        EXPECT_EQ(unpackAlignment(), c.alignment);
        expectTextureHolds(name, picture, true, false);
    }
}

TEST_F(TextureLoad, OneByOneImage)
{
    // The smallest picture has a single 3-byte row, padded to 4 in the file. No channel is zero,
    // so the keyed loader must make it opaque too.
    const Picture picture{1, 1, {30, 60, 90}};
    for (const NamedLoader& loader : loaders) {
        SCOPED_TRACE(loader.name);
        writeBitmap("dot.bmp", picture);
        expectTextureHolds(loader.load("dot.bmp"), picture, true, loader.keyed);
    }
}

// The process ends in these tests; Mesa's threads make a plain fork unsafe.
class TextureLoadDeathTest : public TextureLoad {
protected:
    void SetUp() override
    {
        // In this style the child process starts the test program anew and runs the test from its
        // beginning up to the death check, so it has its own OpenGL window and writes its own
        // files.
        testing::FLAGS_gtest_death_test_style = "threadsafe";
        TextureLoad::SetUp();
    }
};

void writeFile(const std::string& path, const std::string& bytes)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a loader opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(TextureLoadDeathTest, UnusableFileIsNamedAndEndsTheProgram)
{
    writeFile("words.bmp", "these are not the pixels of a bitmap\n");
    // The explicit length keeps the zero bytes, at the first of which a plain C string would end.
    // The data gives a pixel offset of 54 and an info header size of 41, then stops.
    writeFile("header.bmp", std::string("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x29\0\0\0", 18));
    writeBitmap("whole.bmp", gradient(4, 4));
    std::ifstream whole("whole.bmp", std::ios::binary);
    // The whole file has 54 header bytes and 48 pixel bytes. Cutting it at 80 leaves valid headers
    // but only 26 pixel bytes, two rows and a fragment of the third.
    writeFile("short.bmp", std::string(std::istreambuf_iterator<char>(whole), {}).substr(0, 80));

    for (const char* file : {"missing.bmp", "words.bmp", "header.bmp", "short.bmp"}) {
        for (const NamedLoader& loader : loaders) {
            SCOPED_TRACE(std::string(loader.name) + " on " + file);
            const std::string messageLine = std::string("^boatview: ") + file + ": [^\n]+\n";
            // The comma puts the folder's clean-up call ahead of the load, because the load is
            // expected to exit and the fixture's destructor does not run then.
            EXPECT_EXIT((folder.removeAtExit(), loader.load(file)), testing::ExitedWithCode(1), messageLine);
        }
    }
}

// If the cap cannot be set, the child skips the load and does not exit with code 1, so the test
// fails rather than passing without having run out of memory.
TEST_F(TextureLoadDeathTest, KeyedLoadWithoutMemoryEndsTheProgram)
{
    if (!addressSpaceCanBeCapped)
        GTEST_SKIP() << "needs a build without AddressSanitizer";
    // At one bit a pixel the file needs 256 bytes a row, 512 KB in all, yet decodes to 12 MB. The
    // cap leaves about 20 MB: enough for that, not for 16 MB more.
    constexpr int side = 2048;
    writeOneBitBitmap("big.bmp", side, side);
    // Room for the decoded picture (12 MB) but not for its RGBA copy (16 MB).
    const size_t decoded = size_t{side} * side * 3;
    // Standard output joins standard error, so the order of the two messages shows too.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            folder.removeAtExit();
            rlimit previous{};
            if (capAddressSpaceAbove(decoded + (8 << 20), previous))
                loadKeyedTexture("big.bmp");
        },
        testing::ExitedWithCode(1), "^failure to mallocboatview: big\\.bmp: [^\n]+\n");
}

}  // namespace
