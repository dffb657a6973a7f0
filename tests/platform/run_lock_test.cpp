// Run locks: held against other lock objects and other processes, free again
// once the holder releases it or is killed.
#include "platform/run_lock.h"
#include "tests/platform/peer_process.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

using plat::TRunLock;
using TResult = TRunLock::TResult;

// Peer: holds the lock file the parent names until it is killed.
int LockHoldingPeer()
{
    TRunLock lock;
    if (lock.Take(std::getenv("QEL_TEST_LOCK_FILE")) != TResult::Held) {
        return 2;
    }
    qeltest::SignalPeerReady();
    pause();
    return 0;
}

[[maybe_unused]] const bool Registered = qeltest::RegisterPeerRole("run-lock-holder", LockHoldingPeer);

TEST(RunLock, IsHeldByOneLockObjectAtATimeUntilReleased)
{
    qeltest::TempDir folder;
    const std::string file = folder.File(".lock");
    TRunLock first;
    TRunLock second;

    EXPECT_EQ(first.Take(file), TResult::Held);
    EXPECT_TRUE(first.Holds());
    EXPECT_EQ(second.Take(file), TResult::HeldElsewhere);
    EXPECT_FALSE(second.Holds());
    EXPECT_EQ(first.Take(file), TResult::Held) << "taking it again keeps it";

    first.Release();
    EXPECT_FALSE(first.Holds());
    EXPECT_EQ(second.Take(file), TResult::Held);
}

TEST(RunLock, AKilledHolderLeavesItFree)
{
    qeltest::TempDir folder;
    const std::string file = folder.File(".lock");
    TRunLock lock;
    {
        qeltest::TPeerProcess holder("run-lock-holder", {{"QEL_TEST_LOCK_FILE", file}});
        ASSERT_TRUE(holder.WaitReady());
        EXPECT_EQ(lock.Take(file), TResult::HeldElsewhere);
    }   // the peer is killed
    EXPECT_EQ(lock.Take(file), TResult::Held);
}

TEST(RunLock, AFileThatCannotBeOpenedIsUnavailable)
{
    qeltest::TempDir folder;
    TRunLock lock;
    EXPECT_EQ(lock.Take(folder.File("missing/.lock")), TResult::Unavailable);
    EXPECT_EQ(lock.Take(folder.Path().string()), TResult::Unavailable) << "a folder is no lock file";
    EXPECT_FALSE(lock.Holds());
}

} // namespace
