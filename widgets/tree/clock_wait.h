// Waits of the data tree's animations, measured on the platform's clock: a
// clock that moves only when told (the tests' manual clock) is not waited
// for, so nothing sleeps in tests.
#pragma once

#include "platform/clock.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace qel {

// Waits until the clock reads targetMs.
inline void SleepUntil(std::int64_t targetMs)
{
    const std::int64_t remaining = targetMs - plat::Clock().NowMs();
    if (remaining <= 0) {
        return;
    }
    const int realMs = plat::Clock().RealWaitMs(remaining);
    if (realMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(realMs));
    }
}

// Waits ms milliseconds of the clock.
inline void SleepFor(int ms)
{
    SleepUntil(plat::Clock().NowMs() + ms);
}

} // namespace qel
