// Makes a large allocation fail on purpose: the address space is capped a given number of bytes
// above what the process holds now.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

// AddressSanitizer reserves terabytes of shadow memory and ends the process on a failed allocation,
// so a cap proves nothing under it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSpaceCanBeCapped = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSpaceCanBeCapped = false;
#else
constexpr bool addressSpaceCanBeCapped = true;
#endif
#else
constexpr bool addressSpaceCanBeCapped = true;
#endif

// Returns the limit in force before, for restoreAddressSpace; false when the cap could not be set.
inline bool capAddressSpaceAbove(size_t bytes, rlimit& previous)
{
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return false;
    const bool read = std::fscanf(statm, "%ld", &pages) == 1;
    std::fclose(statm);
    if (!read || getrlimit(RLIMIT_AS, &previous) != 0)
        return false;
    rlimit capped = previous;
    capped.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + bytes;
    return setrlimit(RLIMIT_AS, &capped) == 0;
}

inline void restoreAddressSpace(const rlimit& previous) { setrlimit(RLIMIT_AS, &previous); }
