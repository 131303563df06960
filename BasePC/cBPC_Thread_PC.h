/** @file cBPC_Thread_PC.h A worker thread driven by a state word: 3 idle, 2 run the callback, 1 stop. */
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

enum : int32_t {
    BPC_THREAD_STOP = 1,
    BPC_THREAD_WORK = 2,
    BPC_THREAD_IDLE = 3,
};

class cBPC_Thread_PC {
public:
    using Callback = void (*)(cBPC_Thread_PC* record);

    cBPC_Thread_PC() = default;
    // Stops and joins a thread still running, so it never outlives its record.
    ~cBPC_Thread_PC();
    cBPC_Thread_PC(const cBPC_Thread_PC&) = delete;
    cBPC_Thread_PC& operator=(const cBPC_Thread_PC&) = delete;

    // Starts the thread and returns once it idles; returns the current error code.
    int32_t Start(Callback function);
    // Sets the stop state and waits for the thread to end.
    void Stop();
    static int32_t ThreadProc(cBPC_Thread_PC* record);

    int32_t GetState() const { return state.load(); }
    void SetState(int32_t value) { state.store(value); }
    // Non-zero while the thread runs; the thread clears it as it ends.
    uint64_t GetHandle() const { return handle.load(); }
    int32_t GetPriority() const { return priority; }

private:
    Callback callback = nullptr;
    int32_t priority = 0;
    std::atomic<int32_t> state{0};
    std::atomic<uint64_t> handle{0};
    std::thread worker;
};
