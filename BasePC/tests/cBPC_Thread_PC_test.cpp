/** @file cBPC_Thread_PC_test.cpp The worker thread's state protocol: idle, work, stop. */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "cBPC_Error.h"
#include "cBPC_Thread_PC.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Both are written on the worker thread and read by the test, so they are atomic.
std::atomic<int> g_calls{0};
std::atomic<cBPC_Thread_PC*> g_seen{nullptr};
void Count(cBPC_Thread_PC* record) {
    // Stored before the count goes up: a test that has seen the count rise can rely on the record
    // being set.
    g_seen = record;
    ++g_calls;
}

// Polls until `done` holds; generous, so a slow machine only waits longer.
template <typename F>
bool WaitFor(F done) {
    // The steady clock is not affected by changes to the system time, so the limit of ten seconds
    // holds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The counters are globals, so calls from an earlier test must be cleared before the next one
// counts.
class Thread : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        g_calls = 0;
        g_seen = nullptr;
    }
    void TearDown() override { BPC_Error().ResetForTests(); }
};
}  // namespace

TEST_F(Thread, RunsTheCallbackOnlyInTheWorkState) {
    cBPC_Thread_PC thread;
    EXPECT_EQ(thread.GetState(), 0);
    EXPECT_EQ(thread.GetHandle(), 0u);
    ASSERT_EQ(thread.Start(Count), BPC_ERR_OK);
    EXPECT_EQ(thread.GetState(), BPC_THREAD_IDLE) << "Start returns once the thread idles";
    EXPECT_NE(thread.GetHandle(), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(g_calls.load(), 0);

    thread.SetState(BPC_THREAD_WORK);
    // Several calls, not just one: the worker repeats the callback for as long as the state is
    // work.
    ASSERT_TRUE(WaitFor([] { return g_calls.load() >= 5; }));
    EXPECT_EQ(g_seen.load(), &thread);

    // 0 and 7 are not among the named states; like idle, they must pause the callback without
    // ending the thread.
    for (int32_t idle_state : {int32_t{BPC_THREAD_IDLE}, 0, 7}) {
        thread.SetState(idle_state);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let a run in progress finish
        const int before = g_calls.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(g_calls.load(), before) << idle_state;
        EXPECT_NE(thread.GetHandle(), 0u) << "any state but 1 keeps the thread alive";
    }

    thread.SetState(BPC_THREAD_STOP);
    // The handle drops to 0 once the worker has ended by itself. The Stop that follows must cope
    // with a thread that is already gone.
    ASSERT_TRUE(WaitFor([&] { return thread.GetHandle() == 0; }));
    thread.Stop();
    EXPECT_EQ(thread.GetState(), BPC_THREAD_STOP);
}

TEST_F(Thread, StartRefusesANullCallbackAndASecondStart) {
    cBPC_Thread_PC thread;
    EXPECT_EQ(thread.Start(nullptr), BPC_ERR_GENERIC);
    EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cBPC_Thread_PC");
    EXPECT_EQ(thread.GetHandle(), 0u);
    BPC_Error().ResetForTests();
    ASSERT_EQ(thread.Start(Count), BPC_ERR_OK);
    // The first thread is still running, so a second start on the same record is refused.
    EXPECT_EQ(thread.Start(Count), BPC_ERR_GENERIC);
    EXPECT_EQ(cBPC_Thread_PC::ThreadProc(nullptr), 0);
}

TEST_F(Thread, DestroyingARecordStopsItsThread) {
    {
        cBPC_Thread_PC thread;
        ASSERT_EQ(thread.Start(Count), BPC_ERR_OK);
        thread.SetState(BPC_THREAD_WORK);
        ASSERT_TRUE(WaitFor([] { return g_calls.load() >= 1; }));
    }
    // Read after the destructor has returned. A thread that was still alive would raise the count
    // during the sleep, using a record that no longer exists.
    const int after = g_calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(g_calls.load(), after);
}

}  // namespace KT_UNITY_FILE
}  // namespace
