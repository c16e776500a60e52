/*
 * Reads the adjustable system clock, so a later call can return less.
 */
#include "platform/clock.h"

#include <chrono>

double currentSeconds()
{
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    // 12345 ms gives 12.0 + 0.345 = 12.345.
    return static_cast<double>(ms / 1000) + static_cast<double>(ms % 1000) / 1000.0;
}
