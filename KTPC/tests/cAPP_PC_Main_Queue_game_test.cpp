/** @file cAPP_PC_Main_Queue_game_test.cpp The save/load queue over the sample world's running game: a save and a load
 * through the queue give the same game, and a damaged save chosen for loading reaches the user as an alert that names
 * it, the running game going on as it was; files a mod could ship (scripts, a save, the name overlay) are refused by
 * name and the game plays on. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "TextFixtures.h"

#include "APP_QueueRig.h"
#include "KT_SaveCompare.h"
#include "KT_Name_Overlay.h"
#include "LS_Initialise.h"
#include "KT_SeasonRun.h"
#include "NDS_Save_Slot_Primers.h"
#include "cAPP_Dialogs.h"
#include "cAPP_PC_Main.h"
#include "cBPC_Error.h"
#include "cBPC_Logger.h"
#include "cBPC_System.h"
#include "cDBSystem.h"
#include "cESYS_EventRecord.h"
#include "cESYS_Master.h"
#include "cLuaBudget.h"
#include "cLuaVM.h"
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

// The save's stream with an event of more subscribers than the block lets one hold put first in ESYSFAC, packed in
// chunks no longer than the save's own; empty when the save has no such block.
std::string Event_Bomb(const std::string& save, cID owner) {
    const std::vector<std::string> chunks = save_compare::Unpack_Chunks(save);
    std::string stream = save_compare::Joined(chunks);
    for (const save_compare::Block& block : save_compare::Blocks_Of(stream)) {
        if (block.tag != "ESYSFAC") continue;
        cESYS_EventRecord record;
        record.system_id = cID(ESYS_TYPEID_System, 900);
        record.owner = owner;
        record.name = "BOMB";
        record.name_hash = cBPC_String::Hash("BOMB");
        record.period = 1;
        record.subscriber_count = cESYS_Master::MAX_SAVED_SUBSCRIBERS + 1;
        std::string bomb(ESYS_EVENT_RECORD_SIZE, '\0');
        record.Encode(reinterpret_cast<uint8_t*>(bomb.data()));
        std::string subscriber(ESYS_SUBSCRIBER_RECORD_SIZE, '\0');
        BPC_PutU32(reinterpret_cast<uint8_t*>(subscriber.data()), owner.GetValue());
        subscriber.replace(4, 5, "heard");
        for (int32_t i = 0; i < record.subscriber_count; ++i) bomb += subscriber;
        uint8_t* count = reinterpret_cast<uint8_t*>(stream.data() + block.body - cSS_BlockHeader::SIZE);
        BPC_PutI32(count, BPC_GetI32(count) + 1);
        stream.insert(block.body, bomb);
        size_t longest = 0;
        for (const std::string& chunk : chunks) longest = std::max(longest, chunk.size());
        std::vector<std::string> packed;
        for (size_t at = 0; at < stream.size(); at += longest) packed.push_back(stream.substr(at, longest));
        return save_compare::Pack_Chunks(packed);
    }
    return {};
}

// Files a mod or a shared world could ship, each given to the running game the way the game takes it: a script run
// as the game runs its main script, a save chosen for loading, the user's name overlay. Each is refused (or what it
// breaks is left out) with a message naming the file; the game then plays a day, and that day's save loads.
TEST_F(QueueGame, CraftedFilesAreRefusedByNameAndTheGamePlaysOnADayThatLoads) {
    season_test::Game game;
    ASSERT_EQ(game.Start(4711), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    // The scripts' bindings, as the game's start gives them; their log kept in its file, where the game reads it.
    ASSERT_EQ(LS_Initialise(), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    const int32_t outputs = LUA_Log().GetOutputs();
    LUA_Log().SetOutputs(outputs | BPC_LOG_TO_FILE);
    const cID user = game.Take_Home_Club();
    const cID club_id = game.First_Club_Of(season_test::HOME_FIRST_LEAGUE);
    cKT_Club* club = game.core->clubs.Find(club_id);
    ASSERT_NE(club, nullptr);
    const std::string club_value = std::to_string(club_id.GetValue()), user_value = std::to_string(user.GetValue());
    ASSERT_EQ(Run(Request::SAVE, "base.sav"), 0);
    const std::string bomb = Event_Bomb(save_compare::Read_File(saves + "base.sav"), club_id);
    ASSERT_FALSE(bomb.empty()) << "no ESYSFAC block";
    const std::string overlay = BPC_Paths().GetDbFolder().c_str() + std::string("ktdb.db");
    ASSERT_FALSE(std::filesystem::exists(overlay));
    TestFolder mod;

    enum Kind { SCRIPT, SAVE, OVERLAY };
    const struct {
        Kind kind;
        std::string name, bytes, why;
    } crafted[] = {
        // 70,000 subscriptions to one event (its condition never true, so none is called): past 65,536 each is
        // a script slip, and the event keeps what a save can hold.
        {SCRIPT, "crowd.lua",
         "function crafted_never() return false end\n"
         "cEvent_Add(" + club_value + ", 'crowd', 'crafted_never', 1, true)\n"
         "for i = 1, 70000 do cEvent_Subscribe(" + club_value + ", 'crowd', " + club_value + ", 'heard' .. i) end\n",
         "Script slip"},
        {SCRIPT, "condition.lua", "cEvent_Add(" + club_value + ", 'numeric', 42, 1)\n", "Script slip"},
        {SCRIPT, "user.lua", "cKT_Club_EmployeeDelete(" + club_value + ", " + user_value + ")\n", "Script slip"},
        {SCRIPT, "loop.lua", "while true do end\n", "over its budget"},
        {SCRIPT, "heap.lua", "local grown = {}\nwhile true do grown[#grown + 1] = string.rep('x', 1048576) .. #grown end\n",
         "not enough memory"},
        {SAVE, "bomb.sav", bomb, "ESYSFAC"},
        // The editor renames the first of two entries for the club; the game shows the last, as the editor then does.
        {OVERLAY, "ktdb.db",
         fixtures::Overlay({{club_id.GetValue(), DB_KIND_CLUB_NAME, "Renamed First"},
                            {club_id.GetValue(), DB_KIND_CLUB_NAME, "Shown Last"}}),
         "the last is kept"},
    };
    // The budget lowered so that the loop ends soon under the sanitizers too.
    const int64_t limit = cLuaBudget::GetInstructionLimit();
    cLuaBudget::SetInstructionLimit(5'000'000);
    for (const auto& c : crafted) {
        SCOPED_TRACE(c.name);
        season_test::Game::Lines().clear();
        dialogs.shown.clear();
        const std::string path = c.kind == SCRIPT ? mod.Path(c.name) : c.kind == SAVE ? saves + c.name : overlay;
        ASSERT_TRUE(save_compare::Write_File(path, c.bytes));
        std::vector<std::string> told;
        if (c.kind == SCRIPT) {
            const size_t logged = save_compare::Read_File(LUA_Log().GetPath().c_str()).size();
            LUA_VM().RunFile(path.c_str());
            std::istringstream lines(save_compare::Read_File(LUA_Log().GetPath().c_str()).substr(logged));
            for (std::string line; std::getline(lines, line);) told.push_back(line);
        } else if (c.kind == SAVE) {
            EXPECT_EQ(Run(Request::LOAD, c.name), 0);
            EXPECT_EQ(request.cancelled, 1);
            for (const auto& shown : dialogs.shown) told.push_back(shown.text);
        } else {
            KT_Load_Name_Overlays();
            EXPECT_STREQ(club->Get_DB_Name()->GetOverlayText(), "Shown Last");
        }
        told.insert(told.end(), season_test::Game::Lines().begin(), season_test::Game::Lines().end());
        const auto names = [&](const std::string& line) {
            return line.find(c.name) != std::string::npos && line.find(c.why) != std::string::npos;
        };
        EXPECT_TRUE(std::any_of(told.begin(), told.end(), names)) << (told.empty() ? "nothing told" : told.back());
        BPC_Error().ResetForTests();

        // The game goes on: a day played, its save loaded into the running game.
        EXPECT_EQ(KT_Game_Core, game.core.get());
        ASSERT_TRUE(game.Play_Day());
        dialogs.shown.clear();
        const std::string day = "day_" + c.name + ".sav";
        ASSERT_EQ(Run(Request::SAVE, day), 0);
        ASSERT_EQ(request.done, 1);
        ASSERT_EQ(Run(Request::LOAD, day), 0) << BPC_Error().GetMessage().c_str();
        EXPECT_EQ(request.done, 1);
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
        club = game.core->clubs.Find(club_id);
        ASSERT_NE(club, nullptr);
    }
    cLuaBudget::SetInstructionLimit(limit);
    LUA_Log().SetOutputs(outputs);
    // The user is still the club's manager, the crowd's event holds what a save can, and the name shown is the last.
    ASSERT_NE(game.core->users.current_user, nullptr);
    EXPECT_EQ(game.core->users.current_user->Get_Club_ID(nullptr), club_id);
    const cESYS_Event* crowd = club->Event_PeekSystem() != nullptr ? club->Event_PeekSystem()->FindEvent("crowd") : nullptr;
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->subscribers.size(), static_cast<size_t>(cESYS_Event::MAX_SUBSCRIBERS));
    EXPECT_STREQ(club->Get_DB_Name()->GetOverlayText(), "Shown Last");
    DB_System().Clear();
    std::filesystem::remove(overlay);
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
