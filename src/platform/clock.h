// The wall clock, to the millisecond.
#pragma once

// Seconds since 1970-01-01 00:00:00 UTC: the whole seconds plus the milliseconds of the current
// second divided by 1000.
double currentSeconds();
