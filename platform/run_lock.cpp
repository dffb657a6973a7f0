// Run locks by flock on a file of their own.
#include "platform/run_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace plat {

TRunLock::TResult TRunLock::Take(const std::string& FileName)
{
    Release();
    const int handle = open(FileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (handle < 0) {
        return TResult::Unavailable;
    }
    int locked;
    do {
        locked = flock(handle, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const bool elsewhere = errno == EWOULDBLOCK;
        close(handle);
        return elsewhere ? TResult::HeldElsewhere : TResult::Unavailable;
    }
    FHandle = handle;
    return TResult::Held;
}

void TRunLock::Release()
{
    if (FHandle >= 0) {
        close(FHandle);   // closing the only descriptor ends the lock
        FHandle = -1;
    }
}

} // namespace plat
