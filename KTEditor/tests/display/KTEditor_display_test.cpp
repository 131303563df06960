/** @file KTEditor_display_test.cpp Two editors started one after the other under a virtual X server: the second asks
 * the first to raise its window and ends without one, also when the first is hung. */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "BuiltWorldCopy.h"
#include "TestFolder.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One editor process in the built world's folder, its standard output kept in a file.
class EditorProcess {
public:
    EditorProcess(const std::string& data_folder, const std::string& output) {
        pid = fork();
        if (pid == 0) {
            // Only calls that are safe between fork and exec: the test runs the toolkit's threads.
            if (chdir(data_folder.c_str()) != 0) _exit(90);
            const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(91);
            execl(KT_EDITOR_PROGRAM, KT_EDITOR_PROGRAM, static_cast<char*>(nullptr));
            _exit(92);
        }
    }
    ~EditorProcess() {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;

    // The exit status when the process ended within `limit`; -1 otherwise.
    int WaitForExit(std::chrono::milliseconds limit) {
        for (const auto until = Clock::now() + limit; Clock::now() < until;) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }
    pid_t pid = -1;

private:
    bool ended = false;
};

bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
    for (const auto until = Clock::now() + limit; Clock::now() < until;) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class EditorSingleInstance : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = new TestFolder;
        Copy_Built_World(KT_BUILT_WORLD, world->Path("Data"));
    }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }
    // The first editor is up once its socket is there (made after its window is shown).
    bool FirstIsUp() const {
        return WaitFor([&] { return fs::exists(user.Path("user/KT2012/KTEditor-" + std::to_string(getuid()) + ".sock")); },
                       std::chrono::seconds(40));
    }

    static inline TestFolder* world = nullptr;
    TestFolder user;  // XDG_DATA_HOME, inherited by the editors
};

TEST_F(EditorSingleInstance, TheSecondRaisesTheFirstAndEnds) {
    EditorProcess first(world->Path("Data"), user.Path("first.txt"));
    ASSERT_TRUE(FirstIsUp());
    EditorProcess second(world->Path("Data"), user.Path("second.txt"));
    EXPECT_EQ(second.WaitForExit(std::chrono::seconds(20)), 0);
    EXPECT_TRUE(WaitFor([&] { return TestFolder::Read(user.Path("first.txt")).find("raised by a second start") !=
                                     std::string::npos; },
                        std::chrono::seconds(10)));
    EXPECT_EQ(first.WaitForExit(std::chrono::milliseconds(1)), -1) << "the first runs on";
}

TEST_F(EditorSingleInstance, AHungFirstDoesNotHoldTheSecond) {
    EditorProcess first(world->Path("Data"), user.Path("first.txt"));
    ASSERT_TRUE(FirstIsUp());
    ASSERT_EQ(kill(first.pid, SIGSTOP), 0);
    // The second's own start-up (the toolkit's, slow under the sanitizers) comes first; its wait for the first is
    // bounded to a fraction of a second (the in-process tests time it), not the minutes a blocking read would take.
    EditorProcess second(world->Path("Data"), user.Path("second.txt"));
    EXPECT_EQ(second.WaitForExit(std::chrono::seconds(10)), 0);
    EXPECT_EQ(TestFolder::Read(user.Path("first.txt")).find("raised"), std::string::npos);
    kill(first.pid, SIGCONT);
}

}  // namespace KT_UNITY_FILE
}  // namespace
