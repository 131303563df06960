/** @file cKTE_Instance.cpp The editor's lock file and its local socket, on POSIX calls. */
#include "cKTE_Instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cBPC_Paths.h"

namespace {
constexpr char KTE_INSTANCE_REQUEST[] = "raise\n";
constexpr char KTE_INSTANCE_ANSWER[] = "ok\n";

// The address of `path`; false when it does not fit.
bool KTE_Instance_Address(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int KTE_Instance_Remaining(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads until `expected` has come, the peer closes or the deadline passes.
bool KTE_Instance_Expect(int fd, const char* expected, std::chrono::steady_clock::time_point deadline) {
    std::string got;
    const size_t want = std::strlen(expected);
    while (got.size() < want) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, KTE_Instance_Remaining(deadline)) <= 0) return false;
        char buffer[16];
        const ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) return false;
        got.append(buffer, static_cast<size_t>(n));
    }
    return got.compare(0, want, expected) == 0;
}
}  // namespace

cKTE_InstanceLock::Result cKTE_InstanceLock::Acquire(const std::string& path) {
    Release();
    error.clear();
    for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
        struct stat info;
        const bool opened = fd >= 0;
        const bool is_file = opened ? fstat(fd, &info) == 0 && S_ISREG(info.st_mode) : false;
        if (is_file) break;
        const int reason = opened ? EINVAL : errno;
        Release();
        // A link, socket or pipe in the lock's place is nobody's lock: remove the name (never what a link names).
        if (attempt == 0 && lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode) &&
            unlink(path.c_str()) == 0)
            continue;
        error = path + ": " + std::strerror(reason);
        return Result::FAILED;
    }
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0 || info.st_uid != getuid()) {
        error = path + ": not a file of this user";
        Release();
        return Result::FAILED;
    }
    // A second name is another file of the user's hard-linked here: it is never locked or written, as logs are not.
    if (info.st_nlink > 1) {
        error = path + ": has more than one name (a hard link)";
        Release();
        return Result::FAILED;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        error = held ? "" : path + ": " + std::strerror(errno);
        Release();
        return held ? Result::HELD_ELSEWHERE : Result::FAILED;
    }
    // For a person looking at the folder only; the lock itself is what counts.
    if (ftruncate(fd, 0) == 0) {
        const std::string pid = std::to_string(getpid()) + "\n";
        if (write(fd, pid.data(), pid.size()) < 0) {
            // Not needed for the lock.
        }
    }
    return Result::ACQUIRED;
}

void cKTE_InstanceLock::Release() {
    if (fd >= 0) close(fd);
    fd = -1;
}

bool cKTE_InstanceServer::Start(const std::string& socket_path, std::function<void()> handler) {
    Stop();
    sockaddr_un address;
    if (!KTE_Instance_Address(socket_path, address)) return false;
    path = socket_path;
    on_raise = std::move(handler);
    struct stat info;
    if (lstat(path.c_str(), &info) == 0) unlink(path.c_str());
    listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0) return false;
    // Only this user may connect.
    const mode_t old_mask = umask(0177);
    const bool bound = bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    umask(old_mask);
    if (!bound || listen(listener, 4) != 0 || pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        Stop();
        return false;
    }
    thread = std::thread([this] { Run(); });
    return true;
}

void cKTE_InstanceServer::Stop() {
    if (thread.joinable()) {
        const char stop = 1;
        if (write(wake[1], &stop, 1) < 0) {
            // The pipe is ours and empty: a failed write leaves nothing else to do.
        }
        thread.join();
    }
    for (int* fd : {&listener, &wake[0], &wake[1]}) {
        if (*fd >= 0) close(*fd);
        *fd = -1;
    }
    if (!path.empty()) unlink(path.c_str());
    path.clear();
}

void cKTE_InstanceServer::Run() {
    for (;;) {
        pollfd fds[2] = {{listener, POLLIN, 0}, {wake[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents != 0) return;
        const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // A caller that says nothing is not waited for long.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        if (KTE_Instance_Expect(client, KTE_INSTANCE_REQUEST, deadline)) {
            send(client, KTE_INSTANCE_ANSWER, std::strlen(KTE_INSTANCE_ANSWER), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (on_raise) on_raise();
        }
        close(client);
    }
}

bool KTE_RequestRaise(const std::string& path, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    sockaddr_un address;
    if (!KTE_Instance_Address(path, address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    bool answered = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        send(fd, KTE_INSTANCE_REQUEST, std::strlen(KTE_INSTANCE_REQUEST), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(std::strlen(KTE_INSTANCE_REQUEST)))
        answered = KTE_Instance_Expect(fd, KTE_INSTANCE_ANSWER, deadline);
    close(fd);
    return answered;
}

std::string KTE_InstancePath(const char* suffix) {
    const std::filesystem::path folder = std::filesystem::path(BPC_GetUserDataFolder().c_str()) / "KT2012";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) return "";
    return (folder / ("KTEditor-" + std::to_string(getuid()) + suffix)).string();
}
