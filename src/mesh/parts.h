// The fourteen parts of the model: the number by which every table indexes each part, and the file
// each is read from. Free of OpenGL, so that the model generator shares the very same list.
#pragma once

#include <string>

#include "common/common.h"

namespace parts {

constexpr int outerHull = 0;  // receives shadows but casts none
constexpr int gunwale = 1;
constexpr int bowSternLine = 2;
constexpr int bump = 3;
constexpr int innerHull = 4;  // birch, with texture coordinates of its own
constexpr int seats = 5;
constexpr int ribs = 6;  // spruce, with texture coordinates of its own
constexpr int ribEnds = 7;
constexpr int seatNet = 8;  // drawn by its own routine, not from its faces
constexpr int tumpLine = 9;
constexpr int axeHead = 10;
constexpr int axeHandle = 11;
constexpr int axeString = 12;  // lowered as it is read
constexpr int cups = 13;

// The outer hull is drawn untextured; its texture field carries the seat net's side panels' texture.
constexpr int sidePanelTextureSlot = outerHull;

}  // namespace parts

static_assert(parts::cups == partCount - 1, "one name for each part");

// Bare names, opened relative to the working directory, in part order.
inline const std::string meshFileNames[partCount] = {
    "finouthull.shad",          "fingun.shad",          "fixfinbowsternline.shad",
    "finbump.shad",             "fininhull.shad",       "fixfinseats.shad",
    "fixfinribs.shad",          "finribends.shad",      "finseatnet.shad",
    "fintump.shad",             "finaxhead.shad",       "fixfinaxhandle.shad",
    "fixfinaxstring.shad",      "fixfincups.shad",
};
