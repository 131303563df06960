/** @file cAPP_PC_Main_Queue_game_test.cpp The save/load queue over the sample world's running game: a save and a load
 * through the queue give the same game, and a damaged save chosen for loading reaches the user as an alert that names
 * it, the running game going on as it was. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"

#include "APP_QueueRig.h"
#include "KT_SaveCompare.h"
#include "KT_SeasonRun.h"
#include "NDS_Save_Slot_Primers.h"
#include "cAPP_Dialogs.h"
#include "cAPP_PC_Main.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using Request = FR_SaveLoad_Request;

class QueueGame : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        had_xdg = xdg != nullptr;
        old_xdg = new std::string(xdg != nullptr ? xdg : "");
        user = new TestFolder;
        // The user's save folder, where the dialogs choose, in a folder of the suite's own.
        setenv("XDG_DATA_HOME", user->Path().c_str(), 1);
        Season_Suite::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        Season_Suite::TearDownTestSuite();
        if (had_xdg)
            setenv("XDG_DATA_HOME", old_xdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        delete old_xdg;
        delete user;
    }
    void SetUp() override {
        saves = BPC_System().GetPaths().GetSaveFolder().c_str();
        ASSERT_FALSE(saves.empty());
        APP_SetDialogs(&dialogs);
    }
    void TearDown() override {
        APP_SetDialogs(nullptr);
        BPC_Error().ResetForTests();
    }
    // One request through the queue's step; the step's result.
    int32_t Run(int32_t kind, const std::string& name) {
        request = Request();
        request.kind = kind;
        (kind == Request::SAVE ? dialogs.save_names : dialogs.open_names) = {saves + name};
        dialogs.actions = {cAPP_ScriptedDialogs::PRESS_OK};
        EXPECT_TRUE(rig.app.queue.Push(&request));
        return rig.app.queue.Step();
    }
    std::string Unpacked(const std::string& name) const {
        return save_compare::Joined(save_compare::Unpack_Chunks(save_compare::Read_File(saves + name)));
    }

    static inline bool had_xdg = false;
    static inline std::string* old_xdg = nullptr;
    static inline TestFolder* user = nullptr;
    std::string saves;
    cAPP_ScriptedDialogs dialogs;
    app_test::QueueRig rig;
    Request request;
};

TEST_F(QueueGame, ASaveAndALoadThroughTheQueueGiveTheSameGameAndADamagedSaveIsRefusedWhole) {
    season_test::Game game;
    ASSERT_EQ(game.Start(4711), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    ASSERT_EQ(KT_Game_Core, game.core.get());
    game.Take_Home_Club();

    ASSERT_EQ(Run(Request::SAVE, "first.sav"), 0);
    ASSERT_EQ(request.done, 1);
    const std::string first = Unpacked("first.sav");
    ASSERT_FALSE(first.empty());

    // A day played on, so that only a load that ran can bring the saved game back.
    ASSERT_TRUE(game.Play_Day());
    ASSERT_EQ(Run(Request::SAVE, "later.sav"), 0);
    ASSERT_FALSE(first == Unpacked("later.sav")) << "the day changed nothing";

    // The load runs inside the queue's step, into the running core.
    ASSERT_EQ(Run(Request::LOAD, "first.sav"), 0) << BPC_Error().GetMessage().c_str();
    EXPECT_EQ(request.done, 1);
    EXPECT_EQ(request.cancelled, 0);
    EXPECT_EQ(KT_Game_Core->initialised, 1);
    EXPECT_TRUE(dialogs.shown.empty());

    ASSERT_EQ(Run(Request::SAVE, "again.sav"), 0);
    const std::string again = Unpacked("again.sav");
    EXPECT_TRUE(first == again) << save_compare::Differences(first, again);

    // Refused saves: cut at a seeded point, empty, and one whose inbox a check of its own refuses. Each is told in
    // the alert with its name and the block it ended in, and the running game goes on as it was: it saves the
    // same bytes as before the refused load.
    std::mt19937 random(171);
    const std::string bytes = save_compare::Read_File(saves + "first.sav");
    const size_t cut = std::uniform_int_distribution<size_t>(1, bytes.size() - 1)(random);
    const std::vector<std::string> chunks = save_compare::Unpack_Chunks(bytes);
    std::string stream = save_compare::Joined(chunks);
    for (const save_compare::Block& block : save_compare::Blocks_Of(stream))
        if (block.tag == "INFORMER") BPC_PutI32(reinterpret_cast<uint8_t*>(stream.data() + block.body + 8), 5000);
    std::vector<std::string> damaged;
    for (size_t at = 0; const std::string& chunk : chunks) {
        damaged.push_back(stream.substr(at, chunk.size()));
        at += chunk.size();
    }
    const struct {
        std::string name, bytes, block, why;
    } refused[] = {
        {"cut.sav", bytes.substr(0, cut), "", "the file ends early"},
        {"empty.sav", "", "block VERSION_V1_0", "the file is empty"},
        {"inbox.sav", save_compare::Pack_Chunks(damaged), "block INFORMER", "stored number"},
    };
    ASSERT_EQ(Run(Request::LOAD, "first.sav"), 0);
    ASSERT_TRUE(dialogs.shown.empty());
    const KT_GameTime now = KT_Game_Core->clock.now;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        dialogs.shown.clear();
        ASSERT_TRUE(save_compare::Write_File(saves + c.name, c.bytes));
        EXPECT_EQ(Run(Request::LOAD, c.name), 0) << "cut at " << cut;
        EXPECT_EQ(request.cancelled, 1);
        EXPECT_EQ(request.dropped, 0) << "no rebuilt core: the game goes on";
        EXPECT_EQ(KT_Game_Core, game.core.get());
        EXPECT_EQ(KT_Game_Core->initialised, 1);
        EXPECT_EQ(KT_Game_Core->clock.now, now);
        ASSERT_EQ(dialogs.shown.size(), 1u);
        const std::string told = dialogs.shown[0].text;
        EXPECT_EQ(dialogs.shown[0].question, 0);
        EXPECT_NE(told.find(c.name), std::string::npos) << told;
        EXPECT_NE(told.find(c.block), std::string::npos) << told;
        EXPECT_NE(told.find(c.why), std::string::npos) << told;
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK) << "the error cleared";
        EXPECT_EQ(rig.app.queue.Count(), 0);
        ASSERT_EQ(Run(Request::SAVE, "kept.sav"), 0);
        const std::string kept = Unpacked("kept.sav");
        EXPECT_TRUE(first == kept) << save_compare::Differences(first, kept);
    }
    // The game kept plays its next day as the game loaded from its save does.
    ASSERT_TRUE(game.Play_Day());
    ASSERT_EQ(Run(Request::SAVE, "kept_next.sav"), 0);
    EXPECT_TRUE(Unpacked("later.sav") == Unpacked("kept_next.sav"))
        << save_compare::Differences(Unpacked("later.sav"), Unpacked("kept_next.sav"));
}

// A save to a slot's file leaves the slot's information beside it, read back as the slot screens read it: the
// manager, his club and the date. A save under another name leaves none.
TEST_F(QueueGame, ASlotSaveLeavesTheSlotsInformation) {
    season_test::Game game;
    ASSERT_EQ(game.Start(4711), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    game.Take_Home_Club();
    ASSERT_EQ(Run(Request::SAVE, "KT09_3.SAV"), 0);
    ASSERT_EQ(request.done, 1);
    NDS_Slot_Info info;
    bool damaged = true;
    ASSERT_TRUE(NDS_Read_Slot_Info((saves + "KT09_3.svi").c_str(), &info, &damaged));
    EXPECT_FALSE(damaged);
    EXPECT_EQ(info.name, "Sam Hale");
    const cKT_Club* club = game.core->clubs.Find(game.First_Club_Of(season_test::HOME_FIRST_LEAGUE));
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(info.description.rfind(club->Get_Short_Name(), 0), 0u) << info.description;
    EXPECT_FALSE(info.details.empty());
    EXPECT_NE(info.description.find(info.details), std::string::npos) << "the date after the club";
    ASSERT_EQ(Run(Request::SAVE, "career.sav"), 0);
    EXPECT_FALSE(NDS_Read_Slot_Info((saves + "career.svi").c_str(), &info, &damaged));
}

}  // namespace KT_UNITY_FILE
}  // namespace
