#include "mesh/mesh_reader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iomanip>

#include "mesh/mesh_store.h"

namespace {

constexpr long long headerTokens = 6;

// How much of a token a message quotes.
constexpr size_t quotedLength = 32;

// The start of a token as one printable line: bytes that are not printable ASCII (control bytes,
// NULs, anything above 126) and the backslash are written as escapes, so that a file cannot reach
// the user's terminal through a message.
std::string excerpt(const std::string& token)
{
    std::string text;
    for (size_t i = 0; i < token.size() && i < quotedLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(token[i]);
        if (c >= ' ' && c <= '~' && c != '\\') {
            text += static_cast<char>(c);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            text += escape;
        }
    }
    if (token.size() > quotedLength)
        text += "...";
    return text;
}

// Reads tokens and counts them, so that a file that ends early can say how far it got.
struct TokenReader {
    std::istream& stream;
    std::string token;
    long long tokensRead = 0;
    bool tooLong = false;

    // False at the end of the file and at a token longer than any number, which is not read on.
    bool next()
    {
        if (!(stream >> std::setw(maxTokenLength + 1) >> token))
            return false;
        if (token.size() > static_cast<size_t>(maxTokenLength)) {
            tooLong = true;
            return false;
        }
        ++tokensRead;
        return true;
    }

    // Why next() said no: a token too long to be any number, or else what `endedHow` says of the end.
    std::string stopped(const std::string& endedHow) const
    {
        if (tooLong)
            return "token " + std::to_string(tokensRead + 1) + " is longer than " +
                   std::to_string(maxTokenLength) + " characters (" + excerpt(token) + ")";
        return endedHow;
    }
};

// atoi's reading of a token (sign, digits, stop at the first other character), kept wide enough that
// a value past int's range is seen rather than overflowing.
long long integerValue(const std::string& token)
{
    return std::strtoll(token.c_str(), nullptr, 10);
}

// The float nearest to a double, rounding half to even as the conversion does: up to half a unit in
// the last place beyond FLT_MAX still rounds to FLT_MAX, and only what lies beyond that is infinite.
// (Converting a double outside float's range is undefined in C++, so the edge is drawn here.)
constexpr double overflowsFloat = static_cast<double>(FLT_MAX) + 0x1p103;

float nearestFloat(double value)
{
    if (value >= overflowsFloat)
        return HUGE_VALF;
    if (value <= -overflowsFloat)
        return -HUGE_VALF;
    return static_cast<float>(std::clamp(value, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// atof's reading of a token, stored as the nearest float.
float decimalValue(const std::string& token)
{
    return nearestFloat(std::strtod(token.c_str(), nullptr));
}

std::string endedEarly(const TokenReader& reader, long long expected)
{
    return reader.stopped("ends after " + std::to_string(reader.tokensRead) + " of the " +
                          std::to_string(expected) + " tokens its counts call for");
}

// Reads one label and one count; the label is never looked at.
std::string readCount(TokenReader& reader, const char* what, int& count)
{
    if (!reader.next() || !reader.next())
        return reader.stopped("ends after " + std::to_string(reader.tokensRead) + " tokens, inside its header");
    long long value = integerValue(reader.token);
    if (value < 0)
        return std::string(what) + " count " + excerpt(reader.token) + " is negative";
    if (value > MaxMeshElements)
        return std::string(what) + " count " + excerpt(reader.token) + " exceeds " + std::to_string(MaxMeshElements);
    count = static_cast<int>(value);
    return "";
}

std::string readVectors(TokenReader& reader, Vec3f* vectors, int count, bool lowerZ, long long expected)
{
    for (int i = 0; i < count; ++i) {
        float* component[3] = {&vectors[i].x, &vectors[i].y, &vectors[i].z};
        for (float* value : component) {
            if (!reader.next())
                return endedEarly(reader, expected);
            *value = decimalValue(reader.token);
        }
        if (lowerZ)
            vectors[i].z = nearestFloat(static_cast<double>(vectors[i].z) - loweredBy);
    }
    return "";
}

// A face number as stored: counted from 0, or -1 for a token that is no number.
int storedIndex(long long fileNumber)
{
    return static_cast<int>(std::clamp<long long>(fileNumber, INT_MIN + 1LL, INT_MAX)) - 1;
}

std::string checkNumber(const char* what, long long number, int count, int face)
{
    if (number >= 1 && number <= count)
        return "";
    return "face " + std::to_string(face + 1) + ": " + what + " number " + std::to_string(number) +
           " is outside 1.." + std::to_string(count);
}

std::string readFaces(TokenReader& reader, MeshModel& model, long long expected)
{
    for (int f = 0; f < model.faceCount; ++f) {
        for (FaceCorner& corner : model.faces[f].corner) {
            long long number[3];
            for (long long& n : number) {
                if (!reader.next())
                    return endedEarly(reader, expected);
                n = integerValue(reader.token);
            }
            // Drawing and shadows index the lists with these numbers and trust them.
            std::string problem = checkNumber("vertex", number[0], model.vertexCount, f);
            if (problem.empty())
                problem = checkNumber("normal", number[2], model.normalCount, f);
            if (!problem.empty())
                return problem;
            corner.vertexIndex = storedIndex(number[0]);
            corner.secondIndex = storedIndex(number[1]);
            corner.normalIndex = storedIndex(number[2]);
        }
    }
    return "";
}

}  // namespace

std::string loadMeshModel(std::istream& stream, int part)
{
    MeshModel& model = meshModels[part];
    TokenReader reader{stream, {}, 0};

    std::string problem = readCount(reader, "vertex", model.vertexCount);
    if (problem.empty())
        problem = readCount(reader, "normal", model.normalCount);
    if (problem.empty())
        problem = readCount(reader, "face", model.faceCount);
    if (!problem.empty())
        return problem;

    long long expected = headerTokens + 3LL * model.vertexCount + 3LL * model.normalCount + 9LL * model.faceCount;
    problem = readVectors(reader, model.vertices, model.vertexCount, part == loweredPart, expected);
    if (problem.empty())
        problem = readVectors(reader, model.normals, model.normalCount, false, expected);
    if (problem.empty())
        problem = readFaces(reader, model, expected);
    return problem;
}
