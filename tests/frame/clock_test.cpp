// The wall clock the frame counter reads: seconds since the epoch, to the millisecond.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "platform/clock.h"

namespace {

// The precise real-time clock. time() is no reference: on some virtual machines it reads a
// coarse clock that lags the real one by a second or more.
double preciseSeconds()
{
    std::timespec ts{};
    timespec_get(&ts, TIME_UTC);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

} // namespace

TEST(Clock, ReadsSecondsSinceTheEpochInWholeMilliseconds)
{
    const double before = preciseSeconds();
    const double now = currentSeconds();
    const double after = preciseSeconds();
    // Cut to the millisecond, the reading may fall up to 1 ms before `before`.
    EXPECT_GE(now, before - 0.001);
    EXPECT_LE(now, after);
    const double milliseconds = now * 1000.0;
    EXPECT_NEAR(milliseconds, std::round(milliseconds), 1e-3) << "a fraction finer than a millisecond in " << now;
}
