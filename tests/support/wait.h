// Waiting in tests: for the condition itself, never for a fixed time or a fixed number of turns,
// since a new machine's first run is slow (cold caches, Mesa compiling its shaders anew).
#pragma once

#include <functional>

// Long enough for the slowest first run seen, by a wide margin; a deadline, not a pace.
constexpr double generousSeconds = 30.0;

// Checks `condition` again and again, with short rests between, until it holds or `seconds` have
// passed; whether it held. It is checked at least once, and once more at the deadline.
bool waitUntil(const std::function<bool()>& condition, double seconds = generousSeconds);
