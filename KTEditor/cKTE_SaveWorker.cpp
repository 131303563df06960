/** @file cKTE_SaveWorker.cpp The editor's background saver: a pause, a save of the overlay when dirty, again. */
#include "cKTE_SaveWorker.h"

#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cDBSystem.h"
#include "kt_core.h"

cKTE_SaveWorker::cKTE_SaveWorker(std::chrono::milliseconds pause_between) : pause(pause_between) {}

cKTE_SaveWorker::~cKTE_SaveWorker() { Stop(); }

bool cKTE_SaveWorker::Start(FailureHandler handler) {
    if (thread.joinable() || stop_request.load()) return false;
    on_failure = std::move(handler);
    thread = std::thread([this] { SaveThreadProc(); });
    return true;
}

bool cKTE_SaveWorker::Stop() {
    {
        // Under the lock, so the request cannot fall between the worker's test and its wait.
        std::lock_guard<std::mutex> lock(wake_lock);
        stop_request.store(true);
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
    return !last_failed.load();
}

int32_t cKTE_SaveWorker::SaveThreadProc() {
    if (KT_Game_Core == nullptr) return 0;
    bool expected = false;
    if (!running.compare_exchange_strong(expected, true)) return 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(wake_lock);
            wake.wait_for(lock, pause, [this] { return stop_request.load(); });
        }
        // Read before the pass: a change made before the request is in this pass.
        const bool last = stop_request.load();
        Pass();
        if (last) break;
    }
    running.store(false);
    return 0;
}

void cKTE_SaveWorker::Pass() {
    DB_System().SaveOverlayIfDirty();
    const bool failed = DB_System().LastSaveFailed();
    last_failed.store(failed);
    if (failed && !failing && on_failure) {
        const cBPC_String& folder = BPC_System().GetPaths().GetDbFolder();
        const std::string path = std::string(folder.c_str()) + "ktdb.db";
        const char* reason =
            BPC_Error().GetCurrent() != BPC_ERR_OK ? BPC_Error().GetMessage().c_str() : BPC_Error().GetText(BPC_ERR_FILE);
        on_failure(path, reason);
    }
    failing = failed;
    // The failed write must not stop the editor's later work: the changes stay marked and the next pass tries again.
    if (failed) BPC_Error().ClearError();
    // Counted once the pass is whole, its failure reported.
    ++passes;
}
