/*
 * Polls the condition on the calling thread against a steady clock, which changes to the system
 * time cannot move.
 */
#include "wait.h"

#include <chrono>
#include <thread>

bool waitUntil(const std::function<bool()>& condition, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        // Read before the check, so a check that itself runs past the deadline is followed by one
        // more.
        const bool last = std::chrono::steady_clock::now() >= deadline;
        if (condition())
            return true;
        if (last)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
