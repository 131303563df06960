/** @file cBPC_ThreadLock.cpp The re-entrant lock: owner and count under a mutex, waiters woken on release. */
#include "cBPC_ThreadLock.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "BPC_Debug.h"

namespace {
struct LockState {
    std::mutex mutex;
    std::condition_variable released;
    std::thread::id owner;  // default id: free
    int32_t count = 0;
};

LockState& State() {
    static LockState state;
    return state;
}
}  // namespace

void cBPC_ThreadLock::Lock() {
    LockState& s = State();
    std::unique_lock<std::mutex> guard(s.mutex);
    const std::thread::id self = std::this_thread::get_id();
    if (s.owner == self && s.count > 0) {
        ++s.count;
        return;
    }
    // Waiters are woken on release; the timeout only bounds a missed wake-up.
    while (s.count > 0) s.released.wait_for(guard, std::chrono::milliseconds(1000));
    s.owner = self;
    s.count = 1;
}

void cBPC_ThreadLock::Unlock() {
    bool problem = false;
    bool not_owner = false;
    {
        LockState& s = State();
        std::lock_guard<std::mutex> guard(s.mutex);
        if (s.count > 0 && s.owner != std::this_thread::get_id()) {
            // Releasing another thread's hold would let two threads in at once.
            not_owner = true;
        } else if (s.count <= 0) {
            // An unbalanced unlock leaves the lock free rather than negative.
            s.count = 0;
            s.owner = std::thread::id();
            problem = true;
        } else if (--s.count == 0) {
            s.owner = std::thread::id();
            s.released.notify_all();
        }
    }
    if (problem) BPC_WarningPrintf("THREADLOCK PROBLEM: --> Lock LESS THAN ZERO!!!!!");
    if (not_owner) BPC_WarningPrintf("THREADLOCK PROBLEM: --> Unlock by a thread that does not hold the lock");
}

int32_t cBPC_ThreadLock::GetCount() {
    LockState& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    return s.count;
}

bool cBPC_ThreadLock::IsHeldByCaller() {
    LockState& s = State();
    std::lock_guard<std::mutex> guard(s.mutex);
    return s.count > 0 && s.owner == std::this_thread::get_id();
}
