/** @file KT_SeasonRun_Start_test.cpp A new game on the sample world started by the core's own steps, its user's club, a job offer, a damaged world. */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "KT_SeasonRun.h"
#include "cKT_Fix.h"
#include "cKT_InformerSystem.h"
#include "cPnP_Competition.h"
#include "cKT_CV.h"
#include "cKT_CV_Entry.h"
#include "cKT_Club.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_Interface_User.h"
#include "cKT_NG_Club_Facilities.h"
#include "KT_Core_Helpers.h"
#include "KT_Person_Lookup.h"
#include "cKT_Person.h"
#include "cKT_User.h"
#include "cLuaVM.h"
#include "TestFolder.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

namespace fs = std::filesystem;

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class SeasonRunStart : public world_test::BuiltWorld {
protected:
    void SetUp() override {
        BuiltWorld::SetUp();
        season_test::Point_Paths_At(built->Path("Data"), folder.Write("paths.txt", "[ROOT] <ROOT> /\n"));
    }
    void TearDown() override {
        BPC_Paths().Clear();
        BuiltWorld::TearDown();
    }
    static std::string Problems() {
        std::string text;
        for (const std::string& line : season_test::Game::Lines())
            if (season_test::Is_Problem(line)) text += line + "\n";
        return text;
    }
    static std::string Tail() {
        const std::vector<std::string>& lines = season_test::Game::Lines();
        std::string text;
        for (size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i) text += lines[i] + "\n";
        return text;
    }
    // The first file of that name below the built world's assets.
    static std::string Asset(const std::string& name) {
        for (const auto& entry : fs::recursive_directory_iterator(built->Path("Data/assets")))
            if (entry.path().filename() == name) return entry.path().string();
        return "";
    }
};

TEST_F(SeasonRunStart, BothPartsStartTheSampleWorldWithTheMainCountriesPluggedIn) {
    season_test::Game game;
    season_test::Game::Lines().clear();
    KT_Interface_User().user_id = cID(KTCORE_TYPEID_User, 3);  // left by an earlier game
    KT_Interface_User().club = cID(KTCORE_TYPEID_Club, 5);
    ASSERT_EQ(game.Start(1234), BPC_ERR_OK) << BPC_Error().GetMessage().c_str() << " at " << BPC_Error().GetFile().c_str()
                                            << ":" << BPC_Error().GetLine() << "\n" << Tail();
    EXPECT_EQ(KT_Interface_User().user_id, cID()) << "a new game starts without the last one's user";
    EXPECT_EQ(KT_Interface_User().club, cID());
    EXPECT_EQ(Problems(), "");
    cKT_Core& core = *game.core;
    EXPECT_EQ(core.initialised, 1);
    EXPECT_EQ(core.busy, KT_CORE_IDLE);
    for (int32_t index : season_test::MAIN_COUNTRIES) {
        const cKT_Country* country = core.countries.Get(index);
        ASSERT_NE(country, nullptr) << index;
        EXPECT_TRUE(country->Is_Active()) << index;
    }
    // Every league kicked off with its clubs, each club staffed with a manager and a squad.
    for (uint16_t league : season_test::PLUGGED_LEAGUES) EXPECT_NE(game.First_Club_Of(league), cID()) << league;
    int32_t clubs = 0;
    for (int32_t line = 1; line <= core.clubs.GetHighest(); ++line) {
        const cKT_Club* club = core.clubs.Get(line);
        if (club == nullptr || !season_test::Is_Plugged_League(club->competition)) continue;
        ++clubs;
        EXPECT_EQ(club->staff.manager.GetTypeIndex(), KTCORE_TYPEID_Manager) << line;
        EXPECT_GE(club->staff.squad.size(), season_test::SQUAD_MINIMUM) << line;
    }
    EXPECT_EQ(clubs, 2 * 12 + 5 * 10);
    EXPECT_NE(core.ham, nullptr);
}

// The skill keys a career history holds, in order.
std::vector<int32_t> CV_Keys(const cKT_CV* cv) {
    std::vector<int32_t> keys;
    for (int32_t i = 0; cv != nullptr && i < cv->Get_Entry_Count(); ++i)
        if (const cKT_CV_Entry* entry = cv->Get_Entry(i)) keys.push_back(static_cast<int32_t>(entry->skill & 0xFFu));
    return keys;
}

std::vector<int32_t> Keys(std::initializer_list<std::pair<int32_t, int32_t>> runs) {
    std::vector<int32_t> keys;
    for (const auto& [first, last] : runs)
        for (int32_t key = first; key <= last; ++key) keys.push_back(key);
    return keys;
}

// The user takes his club: its centres are named by what they are, and its players and staff start with the
// career histories their kind gives: the trained skills for players and the coach, the injuries and routines
// for the physio, the scouting skills for the scout, the commercial ones for the business manager.
TEST_F(SeasonRunStart, TheUsersClubHasItsCentresNamedAndItsPeopleTheirCareerHistories) {
    season_test::Game game;
    ASSERT_EQ(game.Start(1234), BPC_ERR_OK) << Tail();
    ASSERT_EQ(game.Take_Home_Club().GetTypeIndex(), KTCORE_TYPEID_User);
    const cKT_Club* club = game.core->clubs.Find(game.First_Club_Of(season_test::HOME_FIRST_LEAGUE));
    ASSERT_NE(club, nullptr);
    ASSERT_TRUE(club->Is_User_Club());

    const struct {
        const cKT_NG_Facility* centre;
        const char* kind;
    } centres[] = {{Get_User_Training_Centre(), "Training Ground"},
                   {Get_User_Medical_Centre(), "Medical Centre"},
                   {Get_User_Business_Centre(), "Business Centre"}};
    for (const auto& c : centres) {
        ASSERT_NE(c.centre, nullptr) << c.kind;
        EXPECT_NE(std::string(c.centre->Get_Name_Text()).find(c.kind), std::string::npos)
            << c.centre->Get_Name_Text() << " is no " << c.kind;
    }

    const std::vector<int32_t> trained = Keys({{1, 17}});
    const struct {
        const char* who;
        cID id;
        std::vector<int32_t> keys;
    } staff[] = {
        {"coach", club->staff.coach, trained},
        {"physio", club->staff.physio, Keys({{34, 42}, {44, 49}})},
        {"scout", club->staff.scout, Keys({{50, 60}})},
        {"business manager", club->staff.business_manager, Keys({{29, 33}, {43, 43}})},
    };
    for (const auto& s : staff) {
        const cKT_Person* person = KT_Find_Person(s.id);
        ASSERT_NE(person, nullptr) << s.who;
        EXPECT_EQ(CV_Keys(person->Get_CV()), s.keys) << s.who;
        // The history shares out the experience he came with.
        const float experience = person->Get_Experience();
        EXPECT_NEAR(person->Get_CV()->Get_Total_Points(), experience, 1.0f + experience * 1e-4f) << s.who;
    }
    ASSERT_GE(club->staff.squad.size(), season_test::SQUAD_MINIMUM);
    for (cID id : club->staff.squad) {
        const cKT_Player* player = game.core->players.Item_At(id.GetItemIndex());
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(CV_Keys(player->Get_CV()), trained) << "player " << id.GetItemIndex();
    }
}

// The match day's message names the opponent, the ground and the competition the fixture is played in.
TEST_F(SeasonRunStart, TheMatchDaysMessageNamesTheFixturesCompetition) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK) << Tail();
    game.Take_Home_Club();
    // The message comes with the match day's eve; the inbox is emptied each day, as the desk does before a day.
    std::string text;
    cID message_fixture;
    cKT_Fix* fixture = nullptr;
    game.play_user_match = [&](cKT_Fix* match) {
        fixture = match;
        return false;
    };
    for (int day = 0; day < 80 && fixture == nullptr; ++day) {
        cKT_InformerSystem& inbox = game.core->informer;
        if (const cKT_IMBase* m = inbox.Get_Message(inbox.Find_Message_By_Source_Type(KTCORE_TYPEID_Fixture))) {
            text = m->Text;
            message_fixture = m->Source_ID;
        }
        inbox.Remove_All_Messages();
        if (!game.Play_Day()) break;
    }
    ASSERT_NE(fixture, nullptr) << "the user's first match came";
    cID fixture_id;
    fixture->Get_ID(&fixture_id);
    ASSERT_EQ(message_fixture, fixture_id) << "the match day's message";
    const cPnP_Competition* competition = fixture->Get_PnP_Competition();
    ASSERT_NE(competition, nullptr);
    const std::string name = competition->Get_Full_Name();
    ASSERT_FALSE(name.empty());
    EXPECT_NE(text.find(" in the " + name + "."), std::string::npos) << text;
}

// Start-up of a sound world prints nothing through the error print (each of its lines comes framed in dashes).
TEST_F(SeasonRunStart, StartingANewGamePrintsNoErrorLine) {
    static std::vector<std::string> printed;
    printed.clear();
    season_test::Game game;
    BPC_DebugOutput = [](const char* text) { printed.push_back(text != nullptr ? text : ""); };
    const int32_t started = game.Start(1234);
    game.Take_Home_Club();
    BPC_DebugOutput = BPC_DefaultDebugOutput;
    ASSERT_EQ(started, BPC_ERR_OK);
    const std::string frame(55, '-');
    std::string framed;
    for (size_t i = 1; i + 1 < printed.size(); ++i)
        if (printed[i - 1] == frame && printed[i + 1] == frame && printed[i] != frame) framed += printed[i] + "\n";
    EXPECT_EQ(framed, "");
}

// A user without a club is offered the day's job by a club whose manager the board dismisses: the offer reaches
// his inbox as a message he accepts or rejects, and accepting it makes him the club's manager.
TEST_F(SeasonRunStart, AUserWithoutAClubIsOfferedAJobAndTakingItGivesHimTheClub) {
    season_test::Game game;
    ASSERT_EQ(game.Start(1234), BPC_ERR_OK) << Tail();
    const cID user_id = game.Take_Home_Club();
    cKT_User* user = game.core->users.current_user;
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->Resign(), 1);
    ASSERT_EQ(user->Get_Club_ID(nullptr), cID());
    // Every manager has been in his post long enough for his board to let him go.
    for (int32_t line = 1; line <= game.core->clubs.GetHighest(); ++line)
        if (cKT_Club* club = game.core->clubs.Get(line)) club->staff.manager_since = 0;

    cKT_InformerSystem& inbox = game.core->informer;
    cKT_IMBase* offer = nullptr;
    for (int32_t day = 0; day < 10 && offer == nullptr; ++day) {
        BPC_PackedTime tomorrow = game.core->clock.packed_now;
        Increment_Day(&tomorrow);
        user->job_offer_day = Packed_Day(tomorrow);
        ASSERT_TRUE(game.Play_Day()) << Tail();
        cBPC_Filter<cID> delivered;
        delivered.Resize(inbox.GetCapacity());
        for (int32_t i = 0; i < inbox.List_Delivered(&delivered); ++i) {
            cKT_IMBase* message = inbox.Get_Message(delivered.GetAt(i).GetItemIndex());
            if (message != nullptr && message->Type == 248) offer = message;
        }
    }
    ASSERT_NE(offer, nullptr) << "no job offer reached the inbox";
    EXPECT_TRUE(offer->Is_Accept_Reject());
    ASSERT_NE(offer->Template, nullptr);
    EXPECT_EQ(offer->Template->Get_Kind(), KT_MESSAGE_ACCEPT_REJECT) << "template " << offer->Template_Index;
    const cID club_id = offer->Source_ID;
    cKT_Club* club = game.core->clubs.Find(club_id);
    ASSERT_NE(club, nullptr);
    EXPECT_FALSE(Is_Manager_Or_User_ID(club->staff.manager)) << "the board let its manager go";

    cKT_ISMessageTemplate::Run_Accept_Action(offer, inbox.Get_Template(248));
    EXPECT_EQ(user->Get_Club_ID(nullptr), club_id);
    EXPECT_EQ(club->staff.manager, user_id);
    EXPECT_TRUE(club->Is_User_Club());
    EXPECT_EQ(KT_Interface_User().club, club_id);
}

// A world file that is missing or cut short stops start-up with an error, and no day can run on what is left.
TEST_F(SeasonRunStart, ADamagedWorldFileStopsStartUp) {
    const char* const files[] = {"countries.bin", "cities.bin",   "stadiums.bin", "managers.bin", "clubs.bin",
                                 "players.bin",   "tactics.bin",  "competitions.bin", "kestrel.cob"};
    for (const char* name : files) {
        const std::string path = Asset(name);
        ASSERT_FALSE(path.empty()) << name;
        const std::string kept = TestFolder::Read(path);
        for (const bool missing : {true, false}) {
            SCOPED_TRACE(std::string(name) + (missing ? " missing" : " cut short"));
            if (missing) {
                fs::remove(path);
            } else {
                Put(path, kept.substr(0, kept.size() / 2));
            }
            BPC_Error().ResetForTests();
            {
                season_test::Game game;
                const int32_t started = game.Start(1234);
                EXPECT_NE(started, BPC_ERR_OK);
                EXPECT_TRUE(BPC_ISFATAL());
                const KT_GameTime before = game.core->clock.now;
                game.core->Tick(cKT_Core::DAY_MINUTES);
                EXPECT_EQ(game.core->clock.now, before) << "no day runs on a world that did not start";
            }
            Put(path, kept);
        }
    }
    // Put back, the same world starts: each refusal above was the damaged file's.
    BPC_Error().ResetForTests();
    season_test::Game game;
    EXPECT_EQ(game.Start(1234), BPC_ERR_OK);
}

// The world's main script runs as the game runs it, and whatever the script VM logs as a problem on a day is
// one of the season's problems.
TEST_F(SeasonRunStart, TheMainScriptRunsAndTheScriptVMsProblemsAreTheSeasonsProblems) {
    BPC_Error().ResetForTests();
    season_test::Game game;
    season_test::Game::Lines().clear();
    ASSERT_EQ(game.Start(1234), BPC_ERR_OK);
    EXPECT_EQ(Problems(), "");
    float adjuster = 0.0f;
    EXPECT_EQ(LUA_VM().GetData_Float("core.unity.gUnityPlayerOverallAdjuster", adjuster), 1);
    EXPECT_FLOAT_EQ(adjuster, 0.25f);
    game.Take_Home_Club();
    ASSERT_TRUE(game.Play_Day());
    EXPECT_EQ(Problems(), "");

    int32_t unknown = 0;
    LUA_VM().GetData_Z32("gNoSuchTable.value", unknown);
    ASSERT_TRUE(game.Play_Day());
    EXPECT_NE(Problems().find("Problem Calling LUA GetData Z32 VERSION --> [gNoSuchTable.value]"), std::string::npos)
        << Problems();
    season_test::Game::Lines().clear();
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
