/** @file cKTE_SaveWorker_test.cpp The background saver: renames reach ktdb.db, exit waits for the last pass, failures
 * are reported once per spell and retried. */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cDBSystem.h"
#include "cKTE_SaveWorker.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A fixed type number: the registered type variables are not set up here.
constexpr cID kClub(12, 7);

class SaveWorker : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        folder.Write("paths.txt", "[DATA] <DATA> /Data/\n");
        ASSERT_EQ(BPC_System().GetPaths().Initialise(folder.Path("paths.txt").c_str()), BPC_ERR_OK);
        target = std::string(BPC_System().GetPaths().GetDbFolder().c_str()) + "ktdb.db";
        ASSERT_EQ(target.rfind(folder.Path(), 0), 0u);
        core = std::make_unique<cKT_Core>(KT_Core_Default_Steps());
    }
    void TearDown() override {
        core.reset();
        DB_System().Clear();
        BPC_System().GetPaths().Clear();
        BPC_Error().ResetForTests();
    }
    // The text of the club's entry in the file ("" when the file or the entry is missing).
    std::string InFile() const {
        cDBSystem read;
        read.SetApplyFunction([](const cDBEntryRecord*, int32_t) -> int32_t { return 0; });
        if (!std::filesystem::exists(target)) return "";
        read.LoadOverlay(target.c_str(), true);
        const int32_t index = read.FindOverlayEntry(kClub, DB_KIND_CLUB_NAME);
        return index < 0 ? "" : read.GetText(index);
    }
    bool WaitForFile(const std::string& text) const { return WaitFor([&] { return InFile() == text; }, milliseconds(5)); }
    // Whether the condition held within 5 seconds, looked at every `poll`.
    static bool WaitFor(const std::function<bool()>& condition, milliseconds poll = milliseconds(2)) {
        for (const auto until = Clock::now() + std::chrono::seconds(5); Clock::now() < until;) {
            if (condition()) return true;
            std::this_thread::sleep_for(poll);
        }
        return condition();
    }

    TestFolder folder;
    std::string target;
    std::unique_ptr<cKT_Core> core;
};

TEST_F(SaveWorker, ARenameIsInTheFileAfterTheNextPass) {
    cKTE_SaveWorker worker(milliseconds(10));
    ASSERT_TRUE(worker.Start(nullptr));
    EXPECT_FALSE(worker.Start(nullptr)) << "started once";
    DB_System().SetOverlayEntry(kClub, DB_KIND_CLUB_NAME, "First");
    EXPECT_TRUE(WaitForFile("First"));
    DB_System().SetOverlayEntry(kClub, DB_KIND_CLUB_NAME, "Second");
    EXPECT_TRUE(WaitForFile("Second"));
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_TRUE(worker.Stop());
    EXPECT_FALSE(worker.IsRunning());
}

// The pause is long, so only the pass that the stop request starts can write the rename; the request wakes the
// worker, so the exit does not wait out the pause.
TEST_F(SaveWorker, ARenameJustBeforeExitIsWrittenAndExitIsPrompt) {
    cKTE_SaveWorker worker(std::chrono::seconds(30));
    ASSERT_TRUE(worker.Start(nullptr));
    for (const auto until = Clock::now() + std::chrono::seconds(5); !worker.IsRunning() && Clock::now() < until;)
        std::this_thread::sleep_for(milliseconds(1));
    ASSERT_TRUE(worker.IsRunning());
    DB_System().SetOverlayEntry(kClub, DB_KIND_CLUB_NAME, "Last Minute");
    const auto start = Clock::now();
    EXPECT_TRUE(worker.Stop());
    EXPECT_LT(Clock::now() - start, milliseconds(1000));
    EXPECT_EQ(InFile(), "Last Minute");
    EXPECT_FALSE(worker.IsRunning());
}

TEST_F(SaveWorker, NothingRunsWithoutACoreOrWhenAlreadyRunning) {
    cKTE_SaveWorker worker(milliseconds(1));
    core.reset();
    DB_System().SetOverlayEntry(kClub, DB_KIND_CLUB_NAME, "Unsaved");
    EXPECT_EQ(worker.SaveThreadProc(), 0);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(std::filesystem::exists(target));

    core = std::make_unique<cKT_Core>(KT_Core_Default_Steps());
    cKTE_SaveWorker running(std::chrono::seconds(30));
    ASSERT_TRUE(running.Start(nullptr));
    for (const auto until = Clock::now() + std::chrono::seconds(5); !running.IsRunning() && Clock::now() < until;)
        std::this_thread::sleep_for(milliseconds(1));
    // A second body on the same worker returns at once and leaves the flag to the first.
    EXPECT_EQ(running.SaveThreadProc(), 0);
    EXPECT_TRUE(running.IsRunning());
    running.Stop();
    EXPECT_EQ(InFile(), "Unsaved");
}

// The db folder cannot take the file (a folder stands where it goes, which no permission lets a rename replace):
// the failure is reported once while it lasts, the rename stays in memory, and once the way is clear the next
// pass writes it; a failure at the last pass is what Stop reports.
TEST_F(SaveWorker, AFailingFolderIsReportedOnceAndRetried) {
    std::filesystem::create_directories(target + "/inner");
    std::mutex lock;
    std::vector<std::string> reports;
    cKTE_SaveWorker worker(milliseconds(5));
    ASSERT_TRUE(worker.Start([&](const std::string& path, const std::string& reason) {
        std::lock_guard<std::mutex> guard(lock);
        reports.push_back(path + " | " + reason);
    }));
    DB_System().SetOverlayEntry(kClub, DB_KIND_CLUB_NAME, "Blocked");
    uint64_t reported_by = 0;
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> guard(lock);
        reported_by = worker.Passes();
        return !reports.empty();
    }));
    // Three more failing passes after the one that reported (which may not have been counted yet).
    EXPECT_TRUE(WaitFor([&] { return worker.Passes() >= reported_by + 4; }));
    {
        std::lock_guard<std::mutex> guard(lock);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].rfind(target, 0), 0u) << reports[0];
    }
    EXPECT_TRUE(DB_System().IsDirty());
    EXPECT_STREQ(DB_System().GetText(DB_System().FindOverlayEntry(kClub, DB_KIND_CLUB_NAME)), "Blocked");

    std::filesystem::remove_all(target);
    EXPECT_TRUE(WaitForFile("Blocked"));

    // A second spell is reported again, and a last pass that fails is told to the exit.
    std::filesystem::remove(target);
    std::filesystem::create_directories(target + "/inner");
    DB_System().SetOverlayEntry(kClub, DB_KIND_CLUB_NAME, "Blocked Again");
    EXPECT_FALSE(worker.Stop());
    std::lock_guard<std::mutex> guard(lock);
    EXPECT_EQ(reports.size(), 2u);
}

}  // namespace KT_UNITY_FILE
}  // namespace
