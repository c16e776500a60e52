// The ".shad" reader: the format's layouts and conversions, the axe string's shift, and the files it
// refuses because later code would index past the tables with them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <sstream>

#include "mesh/mesh_reader.h"
#include "mesh/mesh_store.h"

namespace {

// Any part but the lowered one.
constexpr int testPart = parts::bump;

// Hands back the part's entry in the model table. The text comes as a plain pointer so that no call
// makes a temporary string that the returned reference could be taken to point into.
MeshModel& load(const char* text, int part = testPart, std::string* problem = nullptr)
{
    std::memset(&meshModels[part], 0, sizeof(MeshModel));
    std::istringstream stream(text);
    std::string result = loadMeshModel(stream, part);
    if (problem)
        *problem = result;
    else
        EXPECT_EQ(result, "") << "for the file:\n" << text;
    return meshModels[part];
}

// Six header tokens, nine for the vertices, three for the normal and nine for the face make 27.
// Each corner is three numbers counted from 1: vertex, second, normal.
const char* const oneTriangle = "one 3 two 1 three 1\n0 0 0 1 0 0 0 1 0\n0 0 1\n1 9 1 2 9 1 3 9 1\n";

// The counts are asserted first, as the later checks mean nothing if they are wrong. Indices are
// stored one lower than in the file, so the corner 2 9 1 becomes 1, 8, 0.
void expectOneTriangle(const MeshModel& m)
{
    ASSERT_EQ(m.vertexCount, 3);
    ASSERT_EQ(m.normalCount, 1);
    ASSERT_EQ(m.faceCount, 1);
    const float expectedVertices[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.vertices[i].x, expectedVertices[i][0]) << "vertex " << i;
        EXPECT_EQ(m.vertices[i].y, expectedVertices[i][1]) << "vertex " << i;
        EXPECT_EQ(m.vertices[i].z, expectedVertices[i][2]) << "vertex " << i;
    }
    EXPECT_EQ(m.normals[0].x, 0.0f);
    EXPECT_EQ(m.normals[0].y, 0.0f);
    EXPECT_EQ(m.normals[0].z, 1.0f);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(m.faces[0].corner[k].vertexIndex, k) << "corner " << k;
        EXPECT_EQ(m.faces[0].corner[k].secondIndex, 8) << "corner " << k;
        EXPECT_EQ(m.faces[0].corner[k].normalIndex, 0) << "corner " << k;
    }
}

TEST(MeshReader, ReadsTheOneTriangleFile)
{
    expectOneTriangle(load(oneTriangle));
}

TEST(MeshReader, LayoutAndLabelsDoNotMatter)
{
    // The fifth layout has misleading labels, one of them a number, yet still gives 3 vertices, 1
    // normal and 1 face: only a count's position matters. The last has extra tokens after the
    // face, which are ignored.
    const char* const layouts[] = {
        "vertices 3 normals 1 faces 1 0 0 0 1 0 0 0 1 0 0 0 1 1 9 1 2 9 1 3 9 1",
        "one\n3\ntwo\n1\nthree\n1\n0\n0\n0\n1\n0\n0\n0\n1\n0\n0\n0\n1\n1\n9\n1\n2\n9\n1\n3\n9\n1\n",
        "\t one\t3\ttwo\t1\tthree\t1\t0\t0\t0\t1\t0\t0\t0\t1\t0\t0\t0\t1\t1\t9\t1\t2\t9\t1\t3\t9\t1",
        "one 3\r\ntwo 1\r\nthree 1\r\n0 0 0\r\n1 0 0\r\n0 1 0\r\n0 0 1\r\n1 9 1 2 9 1 3 9 1\r\n",
        "faces 3 vertices 1 42 1\n0 0 0 1 0 0 0 1 0 0 0 1 1 9 1 2 9 1 3 9 1",
        "\v\f  one 3 two 1 three 1 0 0 0 1 0 0 0 1 0 0 0 1 1 9 1 2 9 1 3 9 1 and whatever follows 7 7 7",
    };
    for (const char* text : layouts) {
        SCOPED_TRACE(text);
        expectOneTriangle(load(text));
    }
}

// The numbers after the header are bait: a reader that took a vertex anyway would leave 1 in the
// first x instead of the 0 that load() put there.
TEST(MeshReader, CountsOfZeroReadNothingMore)
{
    const MeshModel& m = load("v 0 n 0 f 0 1 2 3 4 5 6 7 8 9");
    EXPECT_EQ(m.vertexCount, 0);
    EXPECT_EQ(m.normalCount, 0);
    EXPECT_EQ(m.faceCount, 0);
    EXPECT_EQ(m.vertices[0].x, 0.0f);
    EXPECT_EQ(m.normals[0].x, 0.0f);
}

TEST(MeshReader, ConvertsLikeAtoiAndAtof)
{
    // 12abc reads as 12 and 7.0 as 7; the twelve vertices are 1e2, 0.1, -2.5e-1 and a word, repeated.
    std::string text = "v 12abc n 1 f 1\n";
    for (int i = 0; i < 12; ++i)
        text += "1e2 0.1 bark\n";
    text += "-2.5E-1 +3 .5\n7.0 1 1x 12 5 1 3 2 1\n";
    const MeshModel& m = load(text.c_str());
    EXPECT_EQ(m.vertexCount, 12);
    EXPECT_EQ(m.vertices[11].x, 100.0f);
    EXPECT_EQ(m.vertices[11].y, 0.1f);  // the float nearest 0.1, not the double
    EXPECT_EQ(m.vertices[11].z, 0.0f);  // a word is no number
    EXPECT_EQ(m.normals[0].x, -0.25f);
    EXPECT_EQ(m.normals[0].y, 3.0f);
    EXPECT_EQ(m.normals[0].z, 0.5f);
    const FaceCorner* c = m.faces[0].corner;
    EXPECT_EQ(c[0].vertexIndex, 6);
    EXPECT_EQ(c[0].secondIndex, 0);
    EXPECT_EQ(c[0].normalIndex, 0);
    EXPECT_EQ(c[1].vertexIndex, 11);
    EXPECT_EQ(c[1].secondIndex, 4);
    EXPECT_EQ(c[2].vertexIndex, 2);
    EXPECT_EQ(c[2].secondIndex, 1);
}

TEST(MeshReader, TheAxeStringIsLoweredByHalfAUnit)
{
    const char* const text = "v 3 n 1 f 1 1 2 3.25 0 0 0.1 4 4 4 0 0 3.25 1 1 1 2 1 1 3 1 1";
    const MeshModel& lowered = load(text, parts::axeString);
    EXPECT_EQ(lowered.vertices[0].x, 1.0f);
    EXPECT_EQ(lowered.vertices[0].y, 2.0f);
    EXPECT_EQ(lowered.vertices[0].z, 2.75f);
    // The float of 0.1, less 0.5 in double precision, rounded back to a float.
    EXPECT_EQ(lowered.vertices[1].z, static_cast<float>(static_cast<double>(0.1f) - 0.5));
    EXPECT_EQ(lowered.normals[0].z, 3.25f);

    for (int part : {parts::outerHull, parts::axeHandle, parts::cups}) {
        const MeshModel& other = load(text, part);
        EXPECT_EQ(other.vertices[0].z, 3.25f) << "part " << part;
    }
}

// Each refusal is compared word for word, so a change to the reader's messages must be made here
// too.
TEST(MeshReader, RefusesWhatWouldLeaveTheTables)
{
    struct Case {
        const char* text;
        const char* problem;
    };
    // The counts are tried just past each end, -1 and 20001, then with 2147483648, one more than a
    // 32-bit int holds, and a number too long for 64 bits; the message must still quote each as
    // written. A corner given as x converts to 0 and is refused as number 0. With no vertices the
    // range reads 1..0, so no number fits.
    const Case cases[] = {
        {"v -1 n 0 f 0", "vertex count -1 is negative"},
        {"v 20001 n 0 f 0", "vertex count 20001 exceeds 20000"},
        {"v 0 n 2147483648 f 0", "normal count 2147483648 exceeds 20000"},
        {"v 0 n 0 f 99999999999999999999", "face count 99999999999999999999 exceeds 20000"},
        {"", "ends after 0 tokens, inside its header"},
        {"v 3 n 1", "ends after 4 tokens, inside its header"},
        {"v 3 n 1 f 1 0 0 0 1 0 0 0 1", "ends after 14 of the 27 tokens its counts call for"},
        {"v 3 n 1 f 1 0 0 0 1 0 0 0 1 0 0 0 1 1 9 1 2 9 1 3 9", "ends after 26 of the 27 tokens its counts call for"},
        {"v 3 n 1 f 1 0 0 0 1 0 0 0 1 0 0 0 1 1 9 1 0 9 1 3 9 1", "face 1: vertex number 0 is outside 1..3"},
        {"v 3 n 1 f 1 0 0 0 1 0 0 0 1 0 0 0 1 1 9 1 4 9 1 3 9 1", "face 1: vertex number 4 is outside 1..3"},
        {"v 3 n 1 f 1 0 0 0 1 0 0 0 1 0 0 0 1 1 9 1 2 9 0 3 9 1", "face 1: normal number 0 is outside 1..1"},
        {"v 3 n 1 f 1 0 0 0 1 0 0 0 1 0 0 0 1 1 9 1 2 9 1 3 9 2", "face 1: normal number 2 is outside 1..1"},
        {"v 3 n 1 f 1 0 0 0 1 0 0 0 1 0 0 0 1 1 9 1 x 9 1 3 9 1", "face 1: vertex number 0 is outside 1..3"},
        {"v 0 n 0 f 1 1 1 1 1 1 1 1 1 1", "face 1: vertex number 1 is outside 1..0"},
    };
    for (const Case& c : cases) {
        std::string problem;
        // Passing `problem` keeps load() from counting the expected refusal as a failure.
        load(c.text, testPart, &problem);
        EXPECT_EQ(problem, c.problem) << "for the file: " << c.text;
    }
}

// A decimal goes to the nearest double and that to the nearest float, halves to even: what lies
// within half a unit in the last place beyond FLT_MAX is FLT_MAX, only what lies past it infinite.
TEST(MeshReader, DecimalsAtTheEdgeOfFloatRoundToTheNearest)
{
    struct Case {
        const char* token;
        float stored;
    };
    const Case cases[] = {
        {"3.4028235e38", FLT_MAX},  // FLT_MAX as %.8g prints it, a little above it
        {"-3.4028235e38", -FLT_MAX},
        {"3.402823567e38", FLT_MAX},
        {"3.4028236e38", HUGE_VALF},
        {"-3.4028236e38", -HUGE_VALF},
        {"1e39", HUGE_VALF},
        {"1.17549435e-38", FLT_MIN},
        {"1e-50", 0.0f},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("v 1 n 0 f 0 ") + c.token + " 0 0";
        EXPECT_EQ(load(text.c_str()).vertices[0].x, c.stored) << c.token;
    }
}

// A token longer than any number is refused where it stands, and a message quotes a file's text as a
// short, printable excerpt: nothing of the file reaches the terminal raw, and the line stays one line.
TEST(MeshReader, LongTokensAndUnprintableBytesStayOutOfTheMessage)
{
    const std::string longest(maxTokenLength, '7');
    std::string escapedNuls;
    for (int i = 0; i < 32; ++i)
        escapedNuls += "\\x00";
    struct Case {
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"v " + std::string(maxTokenLength - 1, '0') + "3 n 0 f 0 1 2 3 4 5 6 7 8 9", ""},
        {"v " + longest + "7 n 0 f 0",
         "token 2 is longer than 256 characters (" + std::string(32, '7') + "...)"},
        {"v 0 n 0 f 1 " + std::string(100000, '1'), "token 7 is longer than 256 characters (" + std::string(32, '1') + "...)"},
        {"v 1 n 0 f 0 0 " + std::string(300, '\0'), "token 8 is longer than 256 characters (" + escapedNuls + "...)"},
        {"v -1\x1b[2J n 0 f 0", "vertex count -1\\x1b[2J is negative"},
        {"v 99999\x1b]0;pwned\x07 n 0 f 0", "vertex count 99999\\x1b]0;pwned\\x07 exceeds 20000"},
        {std::string("v -2\0\0x\\\xff n 0 f 0", 17), "vertex count -2\\x00\\x00x\\x5c\\xff is negative"},
    };
    for (const Case& c : cases) {
        // Read from a string of its own length, since some of the files hold NULs.
        std::memset(&meshModels[testPart], 0, sizeof(MeshModel));
        std::istringstream stream(c.text);
        EXPECT_EQ(loadMeshModel(stream, testPart), c.problem) << "for a file of " << c.text.size() << " bytes";
    }
}

}  // namespace
