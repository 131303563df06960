/** @file FR_Questions_test.cpp The question table, and the questions that run the game on the built sample world: a
 * day, a new game, a career's start, a test set-up and the inbox's current message. */
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <filesystem>

#include "BPC_Debug.h"
#include "TestFolder.h"
#include "FR_Questions.h"
#include "KT_SeasonRun.h"
#include "UI_TypeIDs.h"
#include "cFR_Flow.h"
#include "cFR_IF.h"
#include "cKT_Club.h"
#include "cKT_Contracts.h"
#include "cKT_Fix_System.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_User.h"
#include "cSS_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// The lines live in a function static, so they outlast the test that collected them; a test that
// counts must clear them first.
std::vector<std::string>& Printed() {
    static std::vector<std::string> lines;
    return lines;
}
// Has the signature of the debug output hook. A null text is kept as an empty line, since a
// std::string cannot be built from a null pointer.
void Collect(const char* text) { Printed().emplace_back(text != nullptr ? text : ""); }

// Counts lines, not occurrences: a line that holds the text twice still adds one.
int32_t CountPrinted(const std::string& text) {
    int32_t n = 0;
    for (const std::string& line : Printed()) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// The two tables together list the slots 0 to 68 once each. Several questions serve two slots,
// such as Question_Accept_Message in 5 and 26, so the check goes by slot and not by function.
TEST(QuestionTable, EverySlotHoldsItsQuestionAndThreeStayEmpty) {
    const struct {
        int32_t slot;
        FR_QuestionFunction function;
    } expected[] = {
        {0, Missing_Question}, {1, Question_KickStart}, {2, Question_Advance_Day},
        {3, Question_Complete_Pending_Actions}, {5, Question_Accept_Message}, {26, Question_Accept_Message},
        {6, Question_Continue_Conversation}, {27, Question_Continue_Conversation}, {10, Question_Save_File_Exists},
        {14, Question_Save_File_Missing}, {16, Question_Raise_NoControl}, {22, Question_Raise_Hub},
        {23, Question_Lower_Hub}, {30, Question_Close_Tactics_Menu}, {31, Question_Lock_Input},
        {35, Question_Lock_Input}, {32, Question_Answer_One}, {34, Question_Answer_One},
        {33, Question_Other_Competitions_Playing}, {36, Question_New_Game}, {37, Question_User_Plays},
        {38, Question_Close_All_Menus}, {39, Question_Mock_Setup}, {40, Question_Start_Part2},
        {41, Question_Inbox_Empty}, {42, Question_Option_Flag}, {43, Question_Is_Team_Line_Up_Valid},
        {44, Question_Setup_Match}, {45, Question_Continue_Until_Event}, {46, Question_User_Unemployed},
        {47, Question_Is_Friendly}, {48, Question_Player_Not_At_User_Club}, {49, Question_Clear_Context},
        {50, Question_Is_User_Club}, {51, Question_Play_Fixture}, {52, Question_Is_Main_Country},
        {53, Question_Is_League}, {55, Question_Select_Fixture}, {56, Question_Flip_Menu},
        {59, Question_Release_Resources}, {60, Question_Play_Music_1}, {61, Question_Stop_Music_1},
        {62, Question_Play_Music_2}, {63, Question_Stop_Music_2}, {64, Question_Play_Music_3},
        {65, Question_Stop_Music_3}, {66, Question_Clear_Inbox}, {67, Question_Quit_Game},
        {17, nullptr}, {68, nullptr},
    };
    // These slots hold a real function that answers zero, unlike slots 17 and 68, which must read
    // as null.
    const int32_t zero_slots[] = {4, 7, 8, 9, 11, 12, 13, 15, 18, 19, 20, 21, 24, 25, 28, 29, 54, 57, 58};
    cFR_Flow flow;
    ASSERT_EQ(Register_Questions(&flow), 1);
    ASSERT_EQ(flow.Get_Question_Slots(), 69);
    for (const auto& e : expected) EXPECT_EQ(flow.Get_Question(e.slot), e.function) << "slot " << e.slot;
    for (int32_t slot : zero_slots) EXPECT_EQ(flow.Get_Question(slot), Question_Answer_Zero) << "slot " << slot;
    // 50 rows above and 19 here make the 69 slots. A slot added to the flow has to be entered in
    // one of the two tables, or the counts no longer agree.
    EXPECT_EQ(std::size(expected) + std::size(zero_slots), 69u);
    EXPECT_EQ(Register_Questions(nullptr), 0);
}

// Questions 10 and 14 ask whether the chosen save can be read: only a regular file can, and a FIFO under its
// name is answered at once rather than waited on.
TEST(QuestionTable, TheSaveFileQuestionsCountOnlyARegularFile) {
    TestFolder folder;
    // Opening a FIFO for reading blocks until a writer comes, and none does here: a question that
    // simply opened the file would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(folder.Path("fifo.SAV").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.Path("folder.SAV"));
    // Both questions are asked about the same name, and their answers go in pairs: a regular file
    // gives 2 and 0, while a missing file, the FIFO and the folder give 1 and 5.
    const struct {
        std::string name;
        int32_t q10, q14;
    } cases[] = {
        {"", 2, 0},
        {folder.Write("saved.SAV", "bytes"), 2, 0},
        {folder.Path("missing.SAV"), 1, 5},
        {folder.Path("fifo.SAV"), 1, 5},
        {folder.Path("folder.SAV"), 1, 5},
    };
    for (const auto& c : cases) {
        FR_Set_Save_Name(c.name.c_str());
        EXPECT_EQ(Question_Save_File_Exists(nullptr, nullptr), c.q10) << c.name;
        EXPECT_EQ(Question_Save_File_Missing(nullptr, nullptr), c.q14) << c.name;
    }
    // The name is held outside this test, so it must not go on naming a path in this test's
    // folder.
    FR_Set_Save_Name("");
}

// Registration into a short table still returns 1: questions that fit are placed, and the others
// are reported only through the debug output, which is why the test collects it.
TEST(QuestionTable, ASmallerTableWarnsForEachQuestionPastItsEnd) {
    Printed().clear();
    // The hook is global. It is swapped just around the registration, so that only the messages of
    // that call are counted.
    BPC_DebugOutput = Collect;
    cFR_Flow flow;
    ASSERT_EQ(Register_Questions(&flow, 40), 1);
    BPC_DebugOutput = BPC_DefaultDebugOutput;
    EXPECT_EQ(flow.Get_Question_Slots(), 40);
    // Slot 39 is the last of a table of 40, so this checks that the limit does not cut off one
    // question too many.
    EXPECT_EQ(flow.Get_Question(39), Question_Mock_Setup);
    EXPECT_EQ(flow.Get_Question(36), Question_New_Game);
    // Slots 40 to 67: 28 questions that do not fit.
    EXPECT_EQ(CountPrinted("Trying to register Function with bad QUESTION_TYPE"), 28);
    // Running out of room must not push a question into a slot that is in use.
    EXPECT_EQ(CountPrinted("already taken slot"), 0);
}

// The words are written through the shared question state and read through the flow's UI
// interface, which shows that both reach the same array. No questions need to be registered for
// this.
TEST(QuestionTable, TheUIReadsAndEmptiesTodaysCompetitionsThroughTheFlow) {
    cFR_Flow flow;
    cUI_FlowLink& link = flow;
    cID* words = FR_Questions().fixture_day_competitions;
    // Each word gets its own number, from 10 upwards, so a read from the wrong index cannot pass.
    for (int32_t i = 0; i < cUI_FlowLink::FIXTURE_DAY_WORDS; ++i)
        words[i] = cID(KTCORE_TYPEID_League, static_cast<uint16_t>(10 + i));
    for (int32_t i = 0; i < cUI_FlowLink::FIXTURE_DAY_WORDS; ++i)
        EXPECT_EQ(link.Get_Fixture_Day_Competition(i), words[i]) << i;
    // Words outside the five read as none rather than past the array.
    EXPECT_EQ(link.Get_Fixture_Day_Competition(-1), cID());
    // FIXTURE_DAY_WORDS is the first index past the end, the nearest one that must be refused.
    EXPECT_EQ(link.Get_Fixture_Day_Competition(cUI_FlowLink::FIXTURE_DAY_WORDS), cID());
    link.Clear_Fixture_Day_Competitions();
    for (int32_t i = 0; i < cUI_FlowLink::FIXTURE_DAY_WORDS; ++i) EXPECT_EQ(words[i], cID()) << i;
}

// Several situations may share one answer, as 14 and 21 both give 1. A situation the table does
// not hold, such as 7 or 145, gives -1, which keeps it apart from the real answer 0 of situation
// 0.
TEST(QuestionTable, TheConversationsSituationsRouteByTheirTable) {
    const struct {
        int32_t situation, answer;
    } cases[] = {{0, 0},   {14, 1},  {21, 1}, {105, 2}, {46, 3}, {140, 3}, {24, 4},  {30, 5},  {38, 5},
                 {23, 6},  {40, 6},  {117, 8}, {124, 8}, {31, 9}, {100, 10}, {52, 11}, {7, -1}, {145, -1}};
    for (const auto& c : cases) EXPECT_EQ(FR_Conversation_Answer(c.situation), c.answer) << c.situation;
}

// The built sample world with the game's paths; each test starts its own game.
class GameQuestions : public season_test::Season_Suite {
protected:
    // The error state and the question state are global, so both are put back to their defaults
    // before each test. A failed assertion here keeps the test body from running.
    void SetUp() override {
        BPC_Error().ResetForTests();
        FR_Questions() = FR_Question_State();
        ASSERT_EQ(season_test::Game::Start_Platform(), BPC_ERR_OK);
    }
    // A core the questions made is the test's to end, as the game's ends it.
    void TearDown() override {
        // The order matters: the competition system is part of the core and is cleared while the
        // core still exists. The pointer is then nulled, because other tests start by expecting no
        // core. The tables, sections, contracts and user interface lie outside the core object, so
        // deleting it does not reset them.
        if (owned && KT_Game_Core != nullptr) {
            KT_Game_Core->comp_system.Clear();
            delete KT_Game_Core;
            KT_Game_Core = nullptr;
            cKT_Core::Unload_MSA_Tables();
            SS_System().Clear_Sections();
            KT_Contracts().Clear();
            cKT_Interface_User::Reset(&KT_Interface_User());
        }
    }
    // Set at the start of a test whose questions build the core, so that TearDown ends it even
    // when an assertion leaves the test early. Tests with a local Game leave it false.
    bool owned = false;
};

// One day takes two calls. The first ticks the clock by 1440, leaves DONE_MARK in day_done and
// answers pending; the second finds the mark, clears it and answers 0 without a tick. The third
// call therefore starts the next day, at start + 2880.
TEST_F(GameQuestions, ADayIsAskedForTickedAndReportedOnTheNextCall) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    game.Take_Home_Club();
    cKT_Core& core = *KT_Game_Core;
    const KT_GameTime start = core.clock.now;

    EXPECT_EQ(Question_Advance_Day(nullptr, nullptr), FR_QUESTION_PENDING);
    EXPECT_EQ(core.clock.now, start + 1440);
    EXPECT_EQ(FR_Questions().day_done, cKT_Core::DONE_MARK);
    // The mask 0xFE0 covers bits 5 to 11; other flags of the clock are not checked.
    EXPECT_EQ(core.clock.flags & 0xFE0u, 0u) << "the day's flags are cleared for the next tick";
    EXPECT_EQ(Question_Advance_Day(nullptr, nullptr), 0);
    EXPECT_EQ(FR_Questions().day_done, 0);
    EXPECT_EQ(core.clock.now, start + 1440);
    EXPECT_EQ(Question_Advance_Day(nullptr, nullptr), FR_QUESTION_PENDING);
    EXPECT_EQ(core.clock.now, start + 2 * 1440);

    // A core in its tick is never ticked again.
    FR_Questions().day_done = 0;
    // With day_done cleared above, the call cannot just report the last day and has to reach the
    // busy check. It answers pending as after a tick, so only the unchanged clock shows that
    // nothing ran.
    core.busy = 1;
    EXPECT_EQ(Question_Advance_Day(nullptr, nullptr), FR_QUESTION_PENDING);
    EXPECT_EQ(core.clock.now, start + 2 * 1440);
    core.busy = 0;
}

TEST_F(GameQuestions, OtherCompetitionsAreNamedAfreshAndNotWithoutADay) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    cID* words = FR_Questions().fixture_day_competitions;
    // The first and last words are filled so that a clearing that misses either end shows up.
    words[0] = words[4] = cID(KTCORE_TYPEID_League, 9);
    // No user: nothing is named, and the last answer's words are gone.
    EXPECT_EQ(Question_Other_Competitions_Playing(nullptr, nullptr), 0);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(words[i], cID()) << i;

    // Before the season's draws there is no fixture day to look at.
    game.Take_Home_Club();
    // The case depends on this: with a user in place, the empty list of days is what leaves
    // nothing to name.
    ASSERT_TRUE(KT_Fixtures().Get_Days().empty());
    words[2] = cID(KTCORE_TYPEID_League, 9);
    EXPECT_EQ(Question_Other_Competitions_Playing(nullptr, nullptr), 0);
    EXPECT_EQ(words[2], cID());
}

// No Game is made here. The day and message questions answer -1 without a core, while the
// conversation question answers 0, so callers cannot use one value for all three.
TEST_F(GameQuestions, WithoutACoreADayCannotBeAskedFor) {
    ASSERT_EQ(KT_Game_Core, nullptr);
    EXPECT_EQ(Question_Advance_Day(nullptr, nullptr), -1);
    EXPECT_EQ(Question_Accept_Message(nullptr, nullptr), -1);
    EXPECT_EQ(Question_Continue_Conversation(nullptr, nullptr), 0);
}

TEST_F(GameQuestions, TheInboxsCurrentMessageRoutesByItsType) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    game.Take_Home_Club();
    cKT_Core& core = *KT_Game_Core;
    cKT_User* user = KT_Current_User();
    ASSERT_NE(user, nullptr);
    const cID attached(KTCORE_TYPEID_Club, 3);
    // Each row gives a message and what accepting it must do. Type 843 answers 2, sets situation
    // 145 and is removed; type 851 answers 4, leaves the situation alone and passes its attached
    // club to the node. With a conversation already open, 843 answers 0 and stays in the inbox.
    const struct {
        int32_t type;
        bool talking;
        int32_t answer;
        int32_t situation;  // -1: left as it was
        bool removed;
        bool context_attached;
    } cases[] = {
        {843, false, 2, 145, true, false}, {846, false, 3, 146, true, false}, {851, false, 4, -1, true, true},
        {840, false, 6, 147, true, false}, {1197, false, 0, -1, true, false}, {843, true, 0, -1, false, false},
    };
    for (const auto& c : cases) {
        core.informer.Remove_All_Messages();
        // Placed straight in the inbox: the sample world need not hold these types' templates.
        cKT_IMBase* message = KT_New_Message(0);
        message->Type = c.type;
        message->Extra_ID = attached.GetValue();
        // Insert_At returns the line the message took; zero or less means it was not placed, and
        // the current message would then point nowhere.
        const int32_t line = core.informer.Insert_At(message, core.informer.Alloc_Line());
        ASSERT_GT(line, 0) << c.type;
        core.informer.current_message = line;
        // 9 is none of the situations expected above, so finding it afterwards proves that the
        // question did not write one.
        user->communicator.Result = 9;
        user->communicator.Current = c.talking ? 1 : 0;
        // A fresh node for each row starts without a context, so a club attached by an earlier row
        // cannot be mistaken for this one's.
        cFR_IF node;
        EXPECT_EQ(Question_Accept_Message(nullptr, &node), c.answer) << c.type;
        EXPECT_EQ(user->communicator.Result, c.situation < 0 ? 9 : c.situation) << c.type;
        EXPECT_EQ(core.informer.Get_Message(line) == nullptr, c.removed) << c.type;
        EXPECT_EQ(node.Get_Context_ID(), c.context_attached ? attached : cID()) << c.type;
        user->communicator.Current = 0;
    }
}

TEST_F(GameQuestions, ANewGameBuildsAFreshCoreAndTheCareerStartsAtTheChosenClub) {
    owned = true;
    EXPECT_EQ(Question_New_Game(nullptr, nullptr), 0);
    ASSERT_NE(KT_Game_Core, nullptr);
    cKT_Core* first = KT_Game_Core;
    EXPECT_EQ(first->initialised, 1);
    const cKT_Country* home = first->countries.Item_At(29);
    ASSERT_NE(home, nullptr);
    EXPECT_NE(home->flags & 1u, 0u) << "the main countries are active";

    // A core in its tick stays.
    first->busy = 1;
    // The answer is 0 whether a core is built or the busy one is kept, so the pointer comparison
    // below is what tells them apart.
    EXPECT_EQ(Question_New_Game(nullptr, nullptr), 0);
    EXPECT_EQ(KT_Game_Core, first);
    first->busy = 0;

    EXPECT_EQ(Question_Start_Part2(nullptr, nullptr), 0);
    // Takes the first club of league 1. Lines may be empty, hence the null check, and an empty ID
    // comes back when no club matches, which the assertion below catches by its item index of 0.
    const cID club = [&] {
        for (int32_t line = 1; line <= KT_Game_Core->clubs.GetHighest(); ++line)
            if (const cKT_Club* c = KT_Game_Core->clubs.Get(line); c != nullptr && c->competition == cID(KTCORE_TYPEID_League, 1))
                return c->id;
        return cID();
    }();
    ASSERT_NE(club.GetItemIndex(), 0);
    cFR_IF node;
    // The chosen club reaches the career's start as the context of the asking node.
    node.Set_Context_ID(club);
    EXPECT_EQ(Question_KickStart(nullptr, &node), 0);
    EXPECT_EQ(Get_User_Club_ID(nullptr), club);
    EXPECT_EQ(Question_User_Plays(nullptr, nullptr), 1);
    EXPECT_EQ(Question_User_Unemployed(nullptr, nullptr), 0);
    // A second node is used so that the answer does not depend on what the career's start left in
    // the first.
    cFR_IF asks_club;
    asks_club.Set_Context_ID(club);
    EXPECT_EQ(Question_Is_User_Club(nullptr, &asks_club), 1);
    // Without his club, once he resigned, his game still runs.
    ASSERT_EQ(KT_Current_User()->Resign(), 1);
    EXPECT_EQ(Question_User_Plays(nullptr, nullptr), 1);
    EXPECT_EQ(Question_User_Unemployed(nullptr, nullptr), 1);
}

// A scripted run fixes the new game's seed: every new game then starts from it, until it is drawn again.
TEST_F(GameQuestions, AFixedSeedStartsEveryNewGameFromIt) {
    owned = true;
    FR_Fix_New_Game_Seed(true, 4242);
    // The second run shows that building a game does not use up the fixed seed.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Question_New_Game(nullptr, nullptr), 0);
        ASSERT_NE(KT_Game_Core, nullptr);
        EXPECT_EQ(KT_Game_Core->seed, 4242) << run;
    }
    FR_Fix_New_Game_Seed(false);
    EXPECT_EQ(Question_New_Game(nullptr, nullptr), 0);
    EXPECT_NE(KT_Game_Core->seed, 4242) << "drawn again";
}

TEST_F(GameQuestions, TheTestSetUpPlacesAUserAtTheFirstClub) {
    owned = true;
    EXPECT_EQ(Question_Mock_Setup(nullptr, nullptr), 0);
    ASSERT_NE(KT_Game_Core, nullptr);
    EXPECT_EQ(Get_User_Club_ID(nullptr), cID(KTCORE_TYPEID_Club, 1));
    // The placement is checked from both sides: the user names the club, and the club counts
    // itself as the user's.
    const cKT_Club* club = KT_Game_Core->clubs.Find(cID(KTCORE_TYPEID_Club, 1));
    ASSERT_NE(club, nullptr);
    EXPECT_TRUE(club->Is_User_Club());
}

// Filled by Note_Accepted and, like Printed, kept between tests, so it is cleared before use.
std::vector<int32_t>& Accepted() {
    static std::vector<int32_t> lines;
    return lines;
}
// Stands in for a template's accept action. It notes the item index of the message's ID, so a
// message must have been given its line as its ID before the step runs.
int32_t Note_Accepted(cKT_IMBase* message) {
    Accepted().push_back(message->Get_ID().GetItemIndex());
    return 0;
}

// The day's inbox step answers and clears only what has arrived: messages on their way keep their day.
TEST_F(GameQuestions, TheDaysInboxStepLeavesMessagesOnTheirWay) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    game.Take_Home_Club();
    cKT_Core& core = *KT_Game_Core;
    core.informer.Remove_All_Messages();
    cKT_ISMessageTemplate* offers = core.informer.Get_Template(25);
    ASSERT_NE(offers, nullptr);
    // The template's own action is kept and put back right after the step, before any check.
    const KT_MessageActionFunction kept = offers->Accept_Action;
    offers->Set_Accept_Action(Note_Accepted);
    Accepted().clear();
    // Types 25 and 612 each appear with and without a delay, so that only the delay can explain
    // why one goes and the other stays. The message of type 612 without delay is cleared but never
    // reaches the accept action of type 25.
    const struct {
        int32_t type;
        uint8_t delay;
        bool stays;
    } cases[] = {{25, 0, false}, {25, 1, true}, {1670, 2, true}, {612, 0, false}, {612, 3, true}};
    std::vector<int32_t> lines;
    for (const auto& c : cases) {
        cKT_IMBase* message = KT_New_Message(0);
        message->Type = c.type;
        message->Delay = c.delay;
        const int32_t line = core.informer.Insert_At(message, core.informer.Alloc_Line());
        ASSERT_GT(line, 0);
        message->Set_ID(cID(KTCORE_TYPEID_Message, static_cast<uint16_t>(line)));
        lines.push_back(line);
    }
    EXPECT_EQ(Question_Complete_Pending_Actions(nullptr, nullptr), 1);
    offers->Set_Accept_Action(kept);
    EXPECT_EQ(Accepted(), std::vector<int32_t>{lines[0]}) << "only the offer the user has seen is answered";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const cKT_IMBase* message = core.informer.Get_Message(lines[i]);
        EXPECT_EQ(message != nullptr, cases[i].stays) << cases[i].type << " delay " << int(cases[i].delay);
        if (message != nullptr) {
            // The step must not count the delay down either: a message with delay 3 still has 3
            // afterwards.
            EXPECT_EQ(message->Delay, cases[i].delay);
        }
    }
}

// Covers both ways to an end. Without an offer the first call answers pending and sets waiting,
// and the second answers 1; with a message of type 25 in the inbox the first call already answers
// 1 and waiting stays 0.
TEST_F(GameQuestions, WaitingForAnEventEndsAtOnceWhenAnOfferIsThere) {
    season_test::Game game;
    ASSERT_EQ(game.Start(7), BPC_ERR_OK);
    game.Take_Home_Club();
    cKT_Core& core = *KT_Game_Core;
    core.informer.Remove_All_Messages();
    FR_Questions().transfer_pause[0] = 1;
    // A target other than zero, so that its clearing at the end of the wait can be seen.
    core.clock.target = 5;
    EXPECT_EQ(Question_Continue_Until_Event(nullptr, nullptr), FR_QUESTION_PENDING);
    EXPECT_EQ(FR_Questions().waiting, 1);
    // The wait ends on the next call with the core idle: the pause and the target go.
    EXPECT_EQ(Question_Continue_Until_Event(nullptr, nullptr), 1);
    EXPECT_EQ(FR_Questions().waiting, 0);
    EXPECT_EQ(core.clock.target, 0);
    EXPECT_EQ(FR_Questions().transfer_pause[0], 0);

    core.informer.Post_Message(25, cID(), cID(KTCORE_TYPEID_Club, 2), cID());
    // The other pause entry is used this time, which shows that ending at once clears a pause just
    // as ending a wait does.
    FR_Questions().transfer_pause[1] = 1;
    EXPECT_EQ(Question_Continue_Until_Event(nullptr, nullptr), 1);
    EXPECT_EQ(FR_Questions().transfer_pause[1], 0);
    EXPECT_EQ(FR_Questions().waiting, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
