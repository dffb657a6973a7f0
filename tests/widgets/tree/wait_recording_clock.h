// A clock for tests that notes every wait asked of it: each wait moves its
// time on at once, so nothing sleeps, and a test reads the pauses back.
#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <vector>

namespace qel::tree_test {

class TWaitRecordingClock final : public plat::IClock {
public:
    std::int64_t NowMs() const override { return FNowMs; }
    int RealWaitMs(std::int64_t deltaMs) const override
    {
        FWaits.push_back(deltaMs);
        FNowMs += deltaMs;
        return 0;
    }
    // The waits in milliseconds, in order.
    const std::vector<std::int64_t>& Waits() const { return FWaits; }

private:
    mutable std::int64_t FNowMs = 0;
    mutable std::vector<std::int64_t> FWaits;
};

// The recording clock is the platform's clock while this lives; the clock
// before comes back afterwards.
class TScopedWaitRecording {
public:
    TScopedWaitRecording() : FFormer(&plat::Clock()) { plat::SetClock(&FClock); }
    ~TScopedWaitRecording() { plat::SetClock(FFormer); }
    TScopedWaitRecording(const TScopedWaitRecording&) = delete;
    TScopedWaitRecording& operator=(const TScopedWaitRecording&) = delete;
    const std::vector<std::int64_t>& Waits() const { return FClock.Waits(); }

private:
    plat::IClock* FFormer;
    TWaitRecordingClock FClock;
};

} // namespace qel::tree_test
