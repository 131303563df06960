/** @file cKTE_Instance.h One editor per user: a lock file in the user folder and a local socket to raise the first. */
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

// The editor's lock: an advisory lock on a file the editor owns, which the system releases when the process ends,
// so a lock file left by a crash never keeps the editor out.
class cKTE_InstanceLock {
public:
    enum class Result { ACQUIRED, HELD_ELSEWHERE, FAILED };

    cKTE_InstanceLock() = default;
    ~cKTE_InstanceLock() { Release(); }
    cKTE_InstanceLock(const cKTE_InstanceLock&) = delete;
    cKTE_InstanceLock& operator=(const cKTE_InstanceLock&) = delete;

    // Opens `path` without following a link (a link or other non-file in its place is removed first) and takes the
    // lock. FAILED, with the reason in Error(), when the file is not the user's own regular file or cannot be made.
    Result Acquire(const std::string& path);
    void Release();
    const std::string& Error() const { return error; }

private:
    int fd = -1;
    std::string error;
};

// The running editor's end of the local socket: a thread that answers each "raise" request and hands it on.
class cKTE_InstanceServer {
public:
    cKTE_InstanceServer() = default;
    ~cKTE_InstanceServer() { Stop(); }
    cKTE_InstanceServer(const cKTE_InstanceServer&) = delete;
    cKTE_InstanceServer& operator=(const cKTE_InstanceServer&) = delete;

    // Only while holding the lock: a socket left at `path` is then stale and is replaced. `on_raise` runs on the
    // server's thread. False when the socket cannot be made.
    bool Start(const std::string& path, std::function<void()> on_raise);
    void Stop();

private:
    void Run();

    std::string path;
    std::function<void()> on_raise;
    int listener = -1;
    int wake[2] = {-1, -1};
    std::thread thread;
};

// Asks the editor listening at `path` to raise its window; true when it answered within `wait`.
bool KTE_RequestRaise(const std::string& path, std::chrono::milliseconds wait);

// The lock and socket names in the user folder ($XDG_DATA_HOME/KT2012), for this user; the folder is made when
// missing. Empty when it cannot be made.
std::string KTE_InstancePath(const char* suffix);
