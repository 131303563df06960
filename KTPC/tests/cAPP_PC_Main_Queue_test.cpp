/** @file cAPP_PC_Main_Queue_test.cpp The save/load queue: its order, the dialogs' answers, the overwrite question,
 * the wrong locale, a failed run dropped with the game going on, and the shell's own requests. The dialogs are
 * scripted, the saves and loads a fake that records them. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FR_Questions.h"
#include "FR_Screen_SaveLoad.h"
#include "APP_QueueRig.h"
#include "KT_StringFixtures.h"
#include "TestFolder.h"
#include "cAPP_Dialogs.h"
#include "cAPP_PC_Main.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using Request = FR_SaveLoad_Request;
using A = cAPP_ScriptedDialogs;

// Reads in binary so the bytes compare exactly. A file that does not open gives an empty string,
// so a comparison with "new game" fails on its content.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Saves write a small file; loads record the path; either may end in a chosen error.
class FakeFiles : public cAPP_Game_Files {
public:
    // The path is recorded before the chosen error is looked at, so a failing save still counts as
    // an attempt, but it returns before the file is written.
    int32_t Save(const char* path) override {
        saved.push_back(path);
        if (save_error != BPC_ERR_OK) return BPC_Error().SetError(save_error, "fake save", 1);
        std::ofstream(path, std::ios::binary) << "new game";
        // Returns the error now standing rather than a fixed OK, so an error left over from an
        // earlier step would make this save look failed.
        return BPC_Error().GetCurrent();
    }
    bool Load(const char* path) override {
        loaded.push_back(path);
        // This is the one way to fail without an error set. A chosen load_error sets the error and
        // still returns true, so the queue has to look at both the result and the error.
        if (!readable) return false;
        if (load_error != BPC_ERR_OK) BPC_Error().SetError(load_error, "fake load", 2);
        return true;
    }
    std::vector<std::string> saved;
    std::vector<std::string> loaded;
    int32_t save_error = BPC_ERR_OK;
    int32_t load_error = BPC_ERR_OK;
    bool readable = true;
};

class SaveLoadQueue : public ::testing::Test {
protected:
    // The order matters: the variable points into the test folder before the paths are
    // initialised, and the save folder is read after that. A fatal failure here skips the test
    // body, but TearDown still runs.
    void SetUp() override {
        BPC_Error().ResetForTests();
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // Copied at once, because setenv may invalidate the text getenv returned.
        old_xdg = xdg != nullptr ? xdg : "";
        // Kept apart from the value, so that TearDown can tell a variable that was unset from one
        // that was set but empty.
        had_xdg = xdg != nullptr;
        setenv("XDG_DATA_HOME", folder.Path("user").c_str(), 1);
        const std::string paths = folder.Write("paths.txt", "[DATA] <DATA> /Data/\n");
        ASSERT_EQ(BPC_System().GetPaths().Initialise(paths.c_str()), BPC_ERR_OK);
        saves = BPC_System().GetPaths().GetSaveFolder().c_str();
        APP_SetDialogs(&dialogs);
        // The queue keeps the address of the fixture's fake. A test may assign a new FakeFiles to
        // it, but must not put another object in its place.
        app.queue.files = &files;
        FR_Set_Save_Name("");
    }
    void TearDown() override {
        // The dialogs are a member of the fixture, so the global pointer to them has to go before
        // the fixture does.
        APP_SetDialogs(nullptr);
        BPC_System().GetPaths().Clear();
        if (had_xdg)
            setenv("XDG_DATA_HOME", old_xdg.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        FR_Set_Save_Name("");
        BPC_Error().ResetForTests();
    }
    static Request Of(int32_t kind) {
        Request r;
        r.kind = kind;
        return r;
    }
    // Puts a "?" after the text of a question, so one string checks both what was shown and
    // whether it asked: "#516?" is a question, "#551" a plain notice.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const A::Shown& s : dialogs.shown) texts.push_back(s.text + (s.question != 0 ? "?" : ""));
        return texts;
    }

    TestFolder folder;
    std::string old_xdg;
    bool had_xdg = false;
    std::string saves;
    kt_test::CoreStrings strings{{}, 600};
    A dialogs;
    FakeFiles files;
    // Declared after the dialogs and the files, so it is destroyed before them and the queue does
    // not outlive the fakes it points to. The reference below needs the rig built first.
    app_test::QueueRig rig;
    app_test::QueueApp& app = rig.app;
};

TEST_F(SaveLoadQueue, TwoRequestsRunInTwoStepsOldestFirst) {
    // The queue works on the caller's own records: the results are read back from these two, so
    // they must live as long as they are queued.
    Request save = Of(Request::SAVE), load = Of(Request::LOAD);
    ASSERT_TRUE(app.queue.Push(&save));
    ASSERT_TRUE(app.queue.Push(&load));
    EXPECT_FALSE(app.queue.Push(&save)) << "a queued record is not queued twice";
    dialogs.save_names = {saves + "one.sav"};
    dialogs.open_names = {saves + "two.sav"};

    // One step takes one request. The save ends here while the load stays untouched, with done at
    // 0 and a count of 1.
    EXPECT_EQ(app.queue.Step(), 0);
    EXPECT_EQ(files.saved, std::vector<std::string>{saves + "one.sav"});
    EXPECT_TRUE(files.loaded.empty());
    EXPECT_EQ(save.done, 1);
    EXPECT_EQ(save.kind, Request::NONE);
    EXPECT_EQ(load.done, 0);
    EXPECT_EQ(app.queue.Count(), 1);
    EXPECT_STREQ(FR_Questions().save_name, (saves + "one.sav").c_str()) << "the global save path";

    EXPECT_EQ(app.queue.Step(), 0);
    EXPECT_EQ(files.loaded, std::vector<std::string>{saves + "two.sav"});
    EXPECT_EQ(load.done, 1);
    EXPECT_EQ(load.cancelled, 0);
    EXPECT_EQ(app.queue.Count(), 0);
    // A step on an empty queue is no error: it returns 0 and does nothing.
    EXPECT_EQ(app.queue.Step(), 0);
    EXPECT_TRUE(app.log.empty()) << "nothing rebuilt";
}

TEST_F(SaveLoadQueue, EachRequestEndsAsItsDialogsAndItsRunDecide) {
    struct Case {
        const char* what;
        int32_t kind;
        bool cancelled_before;
        // The name also decides the path handed to the dialogs' script, built in the loop below.
        std::string name;  // "" cancels the dialog; "LONG" a name past the core's buffer
        bool existing;     // a file of that name is there
        A::Action answer;  // to a question
        int32_t save_error;
        int32_t load_error;
        bool readable;
        bool ui_ready;
        // What follows the step.
        int32_t step;
        // A save given up in its dialog ends as done 1, cancelled 0; a load given up ends as done
        // 1, cancelled 1. A failed run ends as done 0, cancelled 1, dropped 1, with a step of -1.
        // A load that must wait has zeros and stays queued.
        int32_t done, cancelled, dropped, queued;
        int32_t saves_made, loads_made;
        std::vector<std::string> shown;
    };
    const std::string overwrite = "#516?", locale = "#551";
    const Case cases[] = {
        {"save", Request::SAVE, false, "a.sav", false, A::PRESS_OK, 0, 0, true, true, 0, 1, 0, 0, 0, 1, 0, {}},
        {"cancelled before its turn", Request::SAVE, true, "a.sav", false, A::PRESS_OK, 0, 0, true, true, 0, 0, 1, 0, 0, 0, 0, {}},
        {"save dialog cancelled", Request::SAVE, false, "", false, A::PRESS_OK, 0, 0, true, true, 0, 1, 0, 0, 0, 0, 0, {}},
        {"overwrite yes", Request::SAVE, false, "a.sav", true, A::PRESS_OK, 0, 0, true, true, 0, 1, 0, 0, 0, 1, 0, {overwrite}},
        {"overwrite no", Request::SAVE, false, "a.sav", true, A::PRESS_CANCEL, 0, 0, true, true, 0, 1, 0, 0, 0, 0, 0, {overwrite}},
        {"save fails", Request::SAVE, false, "a.sav", false, A::PRESS_OK, BPC_ERR_SS_CORRUPT_SAVE, 0, true, true, -1, 0, 1, 1, 0, 1, 0, {"fake save"}},
        {"save name too long", Request::SAVE, false, "LONG", false, A::PRESS_OK, 0, 0, true, true, 0, 1, 0, 0, 0, 0, 0, {"bad"}},
        {"load", Request::LOAD, false, "a.sav", true, A::PRESS_OK, 0, 0, true, true, 0, 1, 0, 0, 0, 0, 1, {}},
        {"load dialog cancelled", Request::LOAD, false, "", false, A::PRESS_OK, 0, 0, true, true, 0, 1, 1, 0, 0, 0, 0, {}},
        {"wrong locale", Request::LOAD, false, "a.sav", true, A::PRESS_OK, 0, BPC_ERR_WRONG_LOCALE, true, true, 0, 1, 1, 0, 0, 0, 1, {locale}},
        {"nothing read", Request::LOAD, false, "a.sav", true, A::PRESS_OK, 0, 0, false, true, 0, 1, 1, 0, 0, 0, 1, {}},
        {"load refused whole", Request::LOAD, false, "a.sav", true, A::PRESS_OK, 0, BPC_ERR_SS_CORRUPT_LOAD, true, true, -1, 0, 1, 1, 0, 0, 1, {"fake load"}},
        {"load name too long", Request::LOAD, false, "LONG", false, A::PRESS_OK, 0, 0, true, true, 0, 1, 1, 0, 0, 0, 0, {"bad"}},
        {"load waits for the UI", Request::LOAD, false, "a.sav", true, A::PRESS_OK, 0, 0, true, false, 0, 0, 0, 0, 1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        // Assigned into the same objects, since the application and the queue hold their
        // addresses. This also empties the lists of the row before.
        dialogs = A();
        files = FakeFiles();
        files.save_error = c.save_error;
        files.load_error = c.load_error;
        files.readable = c.readable;
        // With no menu open the UI counts as not ready, and the load stays in the queue instead of
        // running.
        rig.flow.open_menus = c.ui_ready ? 1 : 0;
        // A row may leave its record queued, as the waiting load does, and that record's storage
        // ends with the row.
        app.queue.Clear();
        // The long name has NAME_SIZE letters before the folder and ".sav" are added, so the whole
        // path is past the buffer whatever the folder's length.
        const std::string path =
            c.name == "LONG" ? saves + std::string(static_cast<size_t>(cKT_Core::NAME_SIZE), 'n') + ".sav"
                             : (c.name.empty() ? "" : saves + c.name);
        // An earlier row may have written this file. Left there, it would bring up the overwrite
        // question in rows that expect none.
        std::filesystem::remove(saves + "a.sav");
        if (c.existing) std::ofstream(saves + "a.sav", std::ios::binary) << "old game";
        (c.kind == Request::SAVE ? dialogs.save_names : dialogs.open_names) = {path};
        dialogs.actions = {c.answer};
        Request r = Of(c.kind);
        r.cancelled = c.cancelled_before ? 1 : 0;
        ASSERT_TRUE(app.queue.Push(&r));

        EXPECT_EQ(app.queue.Step(), c.step);
        EXPECT_EQ(r.done, c.done);
        EXPECT_EQ(r.cancelled, c.cancelled);
        EXPECT_EQ(r.dropped, c.dropped);
        EXPECT_EQ(r.reserved, 0);
        EXPECT_EQ(app.queue.Count(), c.queued);
        // A record that leaves the queue has its kind set back to NONE, however it ended; one
        // still waiting keeps its kind.
        EXPECT_EQ(r.kind, c.queued != 0 ? c.kind : Request::NONE);
        EXPECT_EQ(static_cast<int32_t>(files.saved.size()), c.saves_made);
        EXPECT_EQ(static_cast<int32_t>(files.loaded.size()), c.loads_made);
        const std::vector<std::string> shown = Shown();
        // Fatal on a mismatch, because the loop below indexes both lists by the same count.
        ASSERT_EQ(shown.size(), c.shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            // "bad" stands for a text containing "bad input", and the two fake errors for any text
            // that is not empty. The remaining entries must match exactly.
            if (c.shown[i] == "bad") {
                EXPECT_NE(shown[i].find("bad input"), std::string::npos) << shown[i];
            } else if (c.shown[i] == "fake save" || c.shown[i] == "fake load") {
                EXPECT_FALSE(shown[i].empty());
            } else {
                EXPECT_EQ(shown[i], c.shown[i]);
            }
        }
        // Holds for the rows with a step of -1 too: the queue has shown the error and cleared it
        // by the time it returns.
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK) << "the game goes on";
        // A dialog that opens uses up its scripted name, so a name still in the list shows that
        // none did.
        if (c.cancelled_before) {
            EXPECT_EQ(dialogs.save_names.size(), 1u) << "no dialog opened";
        }
        if (c.existing && c.saves_made == 0 && c.kind == Request::SAVE) {
            EXPECT_EQ(ReadAll(saves + "a.sav"), "old game") << "nothing written";
        }
        EXPECT_TRUE(app.log.empty()) << "a screen's record: the load screen rebuilds, not the queue";
    }
}

TEST_F(SaveLoadQueue, TheShellsOwnRequestsArePushedOnceAndAFailedLoadLeavesACleanCoreAtTheTitle) {
    // The three calls leave two records, because the second load finds the queue's own load record
    // still waiting.
    cAPP_PC_Main::Shell_Load();
    cAPP_PC_Main::Shell_Load();
    cAPP_PC_Main::Shell_Save();
    EXPECT_EQ(app.queue.Count(), 2) << "pushed only when not already queued";
    EXPECT_EQ(app.queue.shell_load.kind, Request::LOAD);
    EXPECT_EQ(app.queue.shell_save.kind, Request::SAVE);

    std::ofstream(saves + "damaged.sav", std::ios::binary) << "not a game";
    dialogs.open_names = {saves + "damaged.sav"};
    // The fake does not read the file, so this error, not the file's content, makes the load fail.
    files.load_error = BPC_ERR_SS_CORRUPT_LOAD;
    EXPECT_EQ(app.queue.Step(), -1);
    EXPECT_EQ(app.queue.shell_load.dropped, 1);
    EXPECT_EQ(app.log, (std::vector<std::string>{"core", "lua", "title"}))
        << "a clean core, its scripts started again, then the title menu";
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].question, 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);

    // The next frame takes the save, the game going on.
    dialogs.save_names = {saves + "after.sav"};
    // The fake save returns the current error, so this step also shows that the failed load left
    // none behind.
    EXPECT_EQ(app.queue.Step(), 0);
    EXPECT_EQ(app.queue.shell_save.done, 1);
    EXPECT_EQ(ReadAll(saves + "after.sav"), "new game");

    // A screen's rebuild comes from inside the flow's step: the title waits for the queue's next step.
    app.log.clear();
    // The hook is a function pointer, so the test stops here rather than call a null one.
    ASSERT_NE(FR_SaveLoad_Rebuild_Core, nullptr);
    FR_SaveLoad_Rebuild_Core();
    EXPECT_EQ(app.log, (std::vector<std::string>{"core", "lua"}));
    // The pause holds back requests but not the title menu that is still owed, so the step below
    // adds "title" to the log.
    app.queue.paused = 1;
    app.queue.Step();
    EXPECT_EQ(app.log, (std::vector<std::string>{"core", "lua", "title"}));
}

TEST_F(SaveLoadQueue, APausedQueueRunsNothingAndTheScreensPushThroughIt) {
    Request r = Of(Request::SAVE);
    ASSERT_NE(FR_SaveLoad_Push, nullptr);
    EXPECT_TRUE(FR_SaveLoad_Push(&r));
    EXPECT_FALSE(FR_SaveLoad_Push(&r));
    dialogs.save_names = {saves + "p.sav"};
    app.queue.paused = 1;
    EXPECT_EQ(app.queue.Step(), 0);
    EXPECT_EQ(r.done, 0);
    // The scripted name is still there, so the paused step opened no dialog.
    EXPECT_EQ(dialogs.save_names.size(), 1u);
    // The pause kept the request in its place: the next step runs it without a second push.
    app.queue.paused = 0;
    EXPECT_EQ(app.queue.Step(), 0);
    EXPECT_EQ(r.done, 1);
}

}  // namespace KT_UNITY_FILE
}  // namespace
