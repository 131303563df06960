/** @file cBPC_ThreadLock_test.cpp The re-entrant lock: nesting, an unbalanced unlock, a contending thread. */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "BPC_Debug.h"
#include "cBPC_ThreadLock.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Filled by Capture while it is installed as the debug output. The vector has no lock, so a test
// reads it after the thread that wrote to it has been joined.
std::vector<std::string> g_seen;
void Capture(const char* text) { g_seen.emplace_back(text); }
}  // namespace

TEST(ThreadLock, NestsOnOneThreadAndWarnsOnceBelowZero) {
    cBPC_ThreadLock::Lock();
    cBPC_ThreadLock::Lock();
    // The count is the depth of nesting: two locks on one thread need two unlocks.
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), 2);
    EXPECT_TRUE(cBPC_ThreadLock::IsHeldByCaller());
    cBPC_ThreadLock::Unlock();
    cBPC_ThreadLock::Unlock();
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0);
    EXPECT_FALSE(cBPC_ThreadLock::IsHeldByCaller());

    g_seen.clear();
    const BPC_OutputFunction saved = BPC_DebugOutput;
    BPC_DebugOutput = Capture;
    cBPC_ThreadLock::Unlock();
    // Put back before the checks, so that later output no longer lands in g_seen.
    BPC_DebugOutput = saved;
    // One warning arrives as three calls of the output function, with the message itself in the
    // middle.
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[1], "THREADLOCK PROBLEM: --> Lock LESS THAN ZERO!!!!!");
    // The surplus unlock is reported but not counted; at -1 the next Lock would bring the count to
    // 0 instead of 1.
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0);
    cBPC_ThreadLock::Lock();  // still usable
    cBPC_ThreadLock::Unlock();
}

TEST(ThreadLock, SecondThreadWaitsUntilEveryLevelIsReleased) {
    // Atomic because this thread reads it while the other may be writing it.
    std::atomic<bool> entered{false};
    cBPC_ThreadLock::Lock();
    cBPC_ThreadLock::Lock();
    std::thread other([&] {
        cBPC_ThreadLock::Lock();
        entered = true;
        cBPC_ThreadLock::Unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered.load());
    cBPC_ThreadLock::Unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // One of the two levels is still held, so the other thread must go on waiting.
    EXPECT_FALSE(entered.load());
    cBPC_ThreadLock::Unlock();
    other.join();
    EXPECT_TRUE(entered.load());
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0);
}

TEST(ThreadLock, AnotherThreadCannotReleaseTheHoldersLevels) {
    cBPC_ThreadLock::Lock();
    g_seen.clear();
    const BPC_OutputFunction saved = BPC_DebugOutput;
    BPC_DebugOutput = Capture;
    // Joined at once, so the messages are complete before the output function is put back.
    std::thread([] { cBPC_ThreadLock::Unlock(); }).join();
    BPC_DebugOutput = saved;
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[1], "THREADLOCK PROBLEM: --> Unlock by a thread that does not hold the lock");
    // The refused unlock leaves the holder's level in place.
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), 1);
    EXPECT_TRUE(cBPC_ThreadLock::IsHeldByCaller());
    cBPC_ThreadLock::Unlock();
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), 0);
}

TEST(ThreadLock, CountersStayConsistentUnderContention) {
    // A plain integer on purpose: just the lock protects it. Four threads with 2000 rounds make
    // 8000, and a lost update would show as a smaller sum.
    int64_t shared = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                cBPC_ScopedLock outer;
                cBPC_ScopedLock inner;
                ++shared;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(shared, 8000);
}

}  // namespace KT_UNITY_FILE
}  // namespace
