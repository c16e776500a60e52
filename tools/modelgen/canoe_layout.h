// Where the fittings and the gear sit in the boat, shared by the parts that meet: the seats carry the
// nets, the cups and the tump line; the ribs keep clear of the stern's side panels.
#pragma once

#include "hull_lines.h"

namespace layout {

// The decks at the two ends: from the stem head back to a concave after edge, deckLength from the end
// on the centre line and deckSideLength at the gunwales; their top stands deckTopAboveSheer over the
// sheer on the centre line.
constexpr double deckLength = 7.5;
constexpr double deckSideLength = 9.0;
constexpr double deckTopAboveSheer = 0.45;

// Ribs at an even spacing, centred on the middle; the outermost ones stay clear of the side panels
// near the stern (z -61 to -68.5), and the same distance from the bow.
constexpr int ribCount = 19;
constexpr double ribSpacing = 6.8;
constexpr double ribWidth = 2.0;
constexpr double ribThickness = 0.35;

struct Seat {
    double middleZ;
    double length;  // between the centres of its two rails
};

constexpr Seat sternSeat{-46.0, 6.5};
constexpr Seat bowSeat{50.0, 6.5};
// Top of both seat frames, and how far in from the planking the frames' side bars lie.
constexpr double seatTop = 4.0;
constexpr double seatBarInset = 1.7;
// The nets lie a shade below the frame's top; the viewer lifts them 0.1 as it draws them.
constexpr double netBelowTop = 0.05;

// The net's corners: x across the frame's side bars, z across its rails.
struct SeatOpening {
    double x0, x1, z0, z1;
};
SeatOpening seatOpening(const Seat& seat);

}  // namespace layout
