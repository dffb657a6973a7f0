// A logger model that asks a save to stop at one raw sample: every saver
// asks the logger whether a raw sample is its gap value as it writes it, so
// the stop request comes at a known point of the save.
#pragma once

#include "export/save_file_thread.h"

#include <cstdint>

namespace qeltest {

template <class Logger>
class StopAtRaw : public Logger {
public:
    // Terminates saver while it writes the raw value raw.
    void StopAt(qel::TSaveFileThread& saver, std::int16_t raw)
    {
        FSaver = &saver;
        FRaw = raw;
    }

    bool IsGAPValue(std::uint32_t ch, std::int16_t x) const override
    {
        if (FSaver != nullptr && x == FRaw) {
            FSaver->Terminate();
        }
        return Logger::IsGAPValue(ch, x);
    }

private:
    qel::TSaveFileThread* FSaver = nullptr;
    std::int16_t FRaw = 0;
};

} // namespace qeltest
