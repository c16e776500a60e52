/* Preloaded into the viewer by bench/frame_rate.sh so that the same binary runs with the C library's
 * default allocator thresholds: every mallopt call is accepted and changes nothing. */
#include <malloc.h>

int mallopt(int param, int value)
{
    (void)param;
    (void)value;
    return 1;
}
