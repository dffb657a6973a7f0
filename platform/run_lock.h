// A lock that marks a file, and what lies beside it, as used by a live run:
// an exclusive advisory lock on an open file, held until it is released or
// the process ends (a killed process leaves no lock behind).
#pragma once

#include <string>

namespace plat {

class TRunLock {
public:
    enum class TResult {
        Held,         // this object holds the lock now
        HeldElsewhere,   // another live process (or another lock object) holds it
        Unavailable,  // the lock file cannot be opened or locked
    };

    TRunLock() = default;
    ~TRunLock() { Release(); }
    TRunLock(const TRunLock&) = delete;
    TRunLock& operator=(const TRunLock&) = delete;

    // Opens (creating when missing) FileName and takes the lock without
    // waiting; a lock already held by this object is released first.
    TResult Take(const std::string& FileName);
    void Release();
    bool Holds() const { return FHandle >= 0; }

private:
    int FHandle = -1;   // the locked file; -1 when nothing is held
};

} // namespace plat
