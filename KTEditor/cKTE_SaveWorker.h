/** @file cKTE_SaveWorker.h The editor's background saver: writes the name overlay whenever it has changed. */
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class cKTE_SaveWorker {
public:
    // Called on the worker thread once per failing spell with the file and the reason; it must only hand them on
    // (the editor posts them to its UI thread).
    using FailureHandler = std::function<void(const std::string& path, const std::string& reason)>;

    explicit cKTE_SaveWorker(std::chrono::milliseconds pause = std::chrono::milliseconds(1000));
    ~cKTE_SaveWorker();
    cKTE_SaveWorker(const cKTE_SaveWorker&) = delete;
    cKTE_SaveWorker& operator=(const cKTE_SaveWorker&) = delete;

    // Starts SaveThreadProc on a thread of its own; false (nothing started) when it was started before.
    bool Start(FailureHandler on_failure);
    // The stop request (UI thread only), then waits for the worker's last pass. True when that pass left
    // nothing unwritten.
    bool Stop();

    // The worker's body: nothing when already running or without a core; otherwise a pause and a save pass until
    // the stop request, and one pass after it, so every change made before Stop is written. Returns 0.
    int32_t SaveThreadProc();

    bool IsRunning() const { return running.load(); }
    bool IsStopRequested() const { return stop_request.load(); }
    // Whether the last pass failed to write the overlay (read after Stop).
    bool LastPassFailed() const { return last_failed.load(); }
    // The save passes made so far.
    uint64_t Passes() const { return passes.load(); }

private:
    void Pass();

    const std::chrono::milliseconds pause;
    FailureHandler on_failure;
    std::atomic<bool> running{false};
    std::atomic<bool> stop_request{false};
    std::atomic<bool> last_failed{false};
    std::atomic<uint64_t> passes{0};
    bool failing = false;  // worker thread only
    std::mutex wake_lock;
    std::condition_variable wake;
    std::thread thread;
};
