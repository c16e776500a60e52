// The wall clock the frame counter reads: seconds since the epoch, to the millisecond.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "platform/clock.h"

TEST(Clock, ReadsSecondsSinceTheEpochInWholeMilliseconds)
{
    const std::time_t before = std::time(nullptr);
    const double now = currentSeconds();
    const std::time_t after = std::time(nullptr);
    // time() may read a coarser clock, so allow it a second either way.
    EXPECT_GE(now, static_cast<double>(before) - 1.0);
    EXPECT_LE(now, static_cast<double>(after) + 1.0);
    const double milliseconds = now * 1000.0;
    EXPECT_NEAR(milliseconds, std::round(milliseconds), 1e-3) << "a fraction finer than a millisecond in " << now;
}
