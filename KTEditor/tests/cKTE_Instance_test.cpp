/** @file cKTE_Instance_test.cpp One editor per user: the lock file, the raise request and its time limit. */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "TestFolder.h"
#include "cKTE_Editor.h"
#include "cKTE_Instance.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using Result = cKTE_InstanceLock::Result;
using Clock = std::chrono::steady_clock;

// A listening socket that never accepts: an editor that is stopped or hung.
class HungListener {
public:
    explicit HungListener(const std::string& path) {
        fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ok = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && listen(fd, 4) == 0;
    }
    ~HungListener() { close(fd); }
    HungListener(const HungListener&) = delete;
    HungListener& operator=(const HungListener&) = delete;
    bool ok = false;

private:
    int fd = -1;
};

TEST(InstanceLock, OnlyOneHolderAtATimeAndReleasedWithIt) {
    TestFolder folder;
    const std::string path = folder.Path("editor.lock");
    cKTE_InstanceLock first;
    cKTE_InstanceLock second;
    ASSERT_EQ(first.Acquire(path), Result::ACQUIRED);
    EXPECT_EQ(second.Acquire(path), Result::HELD_ELSEWHERE);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    first.Release();
    EXPECT_EQ(second.Acquire(path), Result::ACQUIRED);
}

// Whatever a crash or someone else left at the lock's place: the editor either takes the lock or says why,
// and never writes through a link.
TEST(InstanceLock, LeftOversAtTheLockPlace) {
    TestFolder folder;
    const std::string path = folder.Path("editor.lock");
    const std::string target = folder.Write("elsewhere.txt", "keep me");

    // A stale lock file naming a process long gone.
    folder.Write("editor.lock", "999999\n");
    {
        cKTE_InstanceLock lock;
        EXPECT_EQ(lock.Acquire(path), Result::ACQUIRED);
    }
    std::filesystem::remove(path);

    // A link to another file: the link goes, the file it names is untouched.
    std::filesystem::create_symlink(target, path);
    {
        cKTE_InstanceLock lock;
        EXPECT_EQ(lock.Acquire(path), Result::ACQUIRED);
        EXPECT_FALSE(std::filesystem::is_symlink(path));
    }
    EXPECT_EQ(TestFolder::Read(target), "keep me");
    std::filesystem::remove(path);

    // A dangling link is removed, nothing is created where it pointed.
    std::filesystem::create_symlink(folder.Path("nowhere.txt"), path);
    {
        cKTE_InstanceLock lock;
        EXPECT_EQ(lock.Acquire(path), Result::ACQUIRED);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path("nowhere.txt")));
    std::filesystem::remove(path);

    // A pipe is no lock either.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    {
        cKTE_InstanceLock lock;
        EXPECT_EQ(lock.Acquire(path), Result::ACQUIRED);
    }
    std::filesystem::remove(path);

    // A hard link to another file of the user's is refused by name, and the file keeps its bytes.
    std::filesystem::create_hard_link(target, path);
    {
        cKTE_InstanceLock lock;
        EXPECT_EQ(lock.Acquire(path), Result::FAILED);
        EXPECT_NE(lock.Error().find(path), std::string::npos);
    }
    EXPECT_EQ(TestFolder::Read(target), "keep me");
    std::filesystem::remove(path);

    // A folder is not removed: the editor reports it.
    std::filesystem::create_directories(path + "/inner");
    cKTE_InstanceLock lock;
    EXPECT_EQ(lock.Acquire(path), Result::FAILED);
    EXPECT_NE(lock.Error().find(path), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_directory(path + "/inner"));
}

TEST(InstanceRaise, AnsweredByARunningServerAndNotWaitedForOtherwise) {
    TestFolder folder;
    const std::string path = folder.Path("editor.sock");
    // Nobody listening: no answer, at once.
    EXPECT_FALSE(KTE_RequestRaise(path, std::chrono::milliseconds(200)));

    std::atomic<int> raised{0};
    {
        cKTE_InstanceServer server;
        ASSERT_TRUE(server.Start(path, [&] { ++raised; }));
        EXPECT_TRUE(KTE_RequestRaise(path, std::chrono::milliseconds(1000)));
        EXPECT_TRUE(KTE_RequestRaise(path, std::chrono::milliseconds(1000)));
        struct stat info;
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0077, 0u) << "only the user may connect";
    }
    EXPECT_EQ(raised.load(), 2);
    EXPECT_FALSE(std::filesystem::exists(path)) << "the socket goes with its server";

    // A socket left by a crash is replaced by the next server.
    HungListener left(path);
    ASSERT_TRUE(left.ok);
    cKTE_InstanceServer server;
    ASSERT_TRUE(server.Start(path, [&] { ++raised; }));
    EXPECT_TRUE(KTE_RequestRaise(path, std::chrono::milliseconds(1000)));
}

// The address field holds the path and its terminating zero: a path of the field's whole size is refused.
TEST(InstanceRaise, APathFillingTheWholeAddressFieldIsRefused) {
    TestFolder folder;
    const std::string base = folder.Path() + "/";
    const size_t field = sizeof sockaddr_un{}.sun_path;
    ASSERT_LT(base.size(), field - 1);
    const std::string longest = base + std::string(field - 1 - base.size(), 's');
    const std::string too_long = longest + "s";
    ASSERT_EQ(too_long.size(), field);
    std::atomic<int> raised{0};
    {
        cKTE_InstanceServer server;
        EXPECT_FALSE(server.Start(too_long, [&] { ++raised; }));
        EXPECT_FALSE(std::filesystem::exists(too_long));
        EXPECT_FALSE(KTE_RequestRaise(too_long, std::chrono::milliseconds(200)));
        ASSERT_TRUE(server.Start(longest, [&] { ++raised; }));
        EXPECT_TRUE(KTE_RequestRaise(longest, std::chrono::milliseconds(1000)));
    }
    EXPECT_EQ(raised.load(), 1);
}

TEST(InstanceRaise, AHungEditorIsGivenUpOnInTime) {
    TestFolder folder;
    const std::string path = folder.Path("editor.sock");
    HungListener hung(path);
    ASSERT_TRUE(hung.ok);
    const auto start = Clock::now();
    EXPECT_FALSE(KTE_RequestRaise(path, std::chrono::milliseconds(200)));
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
}

// The editor's own check: the first start holds the lock in the user folder; a second asks the first to raise
// its window and ends, answered or not.
TEST(EnsureSingleInstance, TheSecondStartAsksTheFirstAndEnds) {
    TestFolder folder;  // the user folder is inside it
    cKTE_InstanceLock first;
    std::string error;
    ASSERT_EQ(EnsureSingleInstance(first, std::chrono::milliseconds(200), &error), 1) << error;
    EXPECT_EQ(KTE_InstancePath(".lock").rfind(folder.Path(), 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(KTE_InstancePath(".lock")));

    std::atomic<int> raised{0};
    {
        cKTE_InstanceServer server;
        ASSERT_TRUE(server.Start(KTE_InstancePath(".sock"), [&] { ++raised; }));
        cKTE_InstanceLock second;
        EXPECT_EQ(EnsureSingleInstance(second, std::chrono::milliseconds(200), &error), 0);
        EXPECT_TRUE(error.empty()) << error;
    }
    EXPECT_EQ(raised.load(), 1);

    // The first hangs: the second still ends in time.
    HungListener hung(KTE_InstancePath(".sock"));
    ASSERT_TRUE(hung.ok);
    cKTE_InstanceLock third;
    const auto start = Clock::now();
    EXPECT_EQ(EnsureSingleInstance(third, std::chrono::milliseconds(200), &error), 0);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));

    // Once the first has ended, the next start runs.
    first.Release();
    cKTE_InstanceLock fourth;
    EXPECT_EQ(EnsureSingleInstance(fourth, std::chrono::milliseconds(200), &error), 1);
}

}  // namespace KT_UNITY_FILE
}  // namespace
