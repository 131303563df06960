/** @file cBPC_Thread_PC.cpp The worker thread: idles or works about every millisecond until told to stop. */
#include "cBPC_Thread_PC.h"

#include <pthread.h>

#include <chrono>
#include <system_error>

#include "cBPC_Error.h"

namespace {
// Runs a callback on a worker thread steered by one shared atomic state word. Start returns only
// after the new thread has reported idle. The thread then rereads the state around each
// one-millisecond sleep, and Stop stores the stop state and joins.
void SleepOneMillisecond() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
}  // namespace

cBPC_Thread_PC::~cBPC_Thread_PC() { Stop(); }

int32_t cBPC_Thread_PC::Start(Callback function) {
    if (function == nullptr) return BPC_SETERROR(BPC_ERR_GENERIC);
    if (worker.joinable()) return BPC_SETERROR(BPC_ERR_GENERIC);  // one thread per record
    callback = function;
    priority = 0;  // the normal priority of the scheduler
    // A value left from an earlier run must not satisfy the wait for idle below.
    state.store(0);
    try {
        worker = std::thread(ThreadProc, this);
    } catch (const std::system_error&) {
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    while (state.load() != BPC_THREAD_IDLE) SleepOneMillisecond();
    return BPC_Error().GetCurrent();
}

void cBPC_Thread_PC::Stop() {
    if (!worker.joinable()) return;
    state.store(BPC_THREAD_STOP);
    worker.join();
}

int32_t cBPC_Thread_PC::ThreadProc(cBPC_Thread_PC* record) {
    if (record == nullptr || record->callback == nullptr) return 0;
    record->handle.store(static_cast<uint64_t>(pthread_self()));
    record->state.store(BPC_THREAD_IDLE);
    do {
        // The callback runs again on each pass until the state is changed from 2.
        if (record->state.load() == BPC_THREAD_WORK) record->callback(record);
        SleepOneMillisecond();
    } while (record->state.load() != BPC_THREAD_STOP);
    record->handle.store(0);
    return 0;
}
