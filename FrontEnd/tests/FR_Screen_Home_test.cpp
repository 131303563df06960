/** @file FR_Screen_Home_test.cpp The home screen over a scene of its named elements: the tables of modules, buttons
 * and animations, the score and balance animations, and the inbox list, guidance and replies on the sample world. */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "FR_Questions.h"
#include "FR_Screen_Home.h"
#include "FR_ScreenScene.h"
#include "FR_Screens.h"
#include "KT_SeasonRun.h"
#include "UI_NameHash.h"
#include "cBPC_ThreadLock.h"
#include "cKT_Club.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_ScoreSystem.h"
#include "cKT_User.h"
#include "cUIP_ScrollBar.h"
#include "cUIP_TabList.h"
#include "cUI_EVB_S.h"
#include "cUI_Event_Sys.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using CountingBlock = FR_RunCounter;
using PlainElement = FR_PlainElement;

// Supplies every element the home screen looks up by name, with counting blocks in place of the
// real animations, so tests can ask which block ran and how often. It loads no menu file. An
// element the screen begins to look up has to be added here too, under the exact name.
class HomeScene : public FR_ScreenScene {
public:
    HomeScene() : FR_ScreenScene(6200) {
        for (const char* name : {"Listener", "Master_Spawner", "Match_Day", "Next_Day", "Yes_No", "Talk_Dismiss",
                                 "Confirm", "poly_spawner1", "poly_spawner2", "PCB_Yes", "PCB_No", "PCB_Talk",
                                 "PCB_Confirm", "PCB_Match_Day", "PCB_Next_Day", "tex_staff_small", "tex_staff_Large",
                                 "vp_item_small", "vp_item", "Dialog_Score", "tex_Manager_star", "menu_inbox_data"})
            Add<PlainElement>(name);
        for (const char* name : {"text_Tickertape", "txt_info", "txt_info_shadow", "txt_info_no", "txt_info_no_shad1",
                                 "txt_info_no_shad2", "txt_info_no_shad3", "txt_info_no_shad4", "txt_Score",
                                 "TXT_ManagerXP", "txt_Manager_lvl", "txt_Manager_lvl_Shadow1",
                                 "txt_Manager_lvl_Shadow2", "txt_Manager_lvl_title", "txt_Manager_lvl_Shadow1_title",
                                 "txt_Manager_lvl_Shadow2_title", "TXT_Finances"})
            Add<cUI_Text>(name);
        Add<cUIP_TabList>("PCTL_122");
        Add<cUIP_ScrollBar>("sb_modulescroll");
        // The three modules have the same parts, told apart by the digit in their names. The parts
        // are children of their menu element, so each module can be shown or hidden through that
        // one parent.
        for (int32_t n = 1; n <= 3; ++n) {
            const std::string d = std::to_string(n);
            cUI_Base* menu = Add<PlainElement>("menu_Module_" + d);
            for (const std::string& name : {"tex_Module" + d + "_Col", "vp_Module" + d + "_type",
                                            "vp_Module" + d + "_Badge", "tex_module" + d + "_type", "tex_Module" + d})
                Add<PlainElement>(name, menu);
            Add<cUI_Text>("TXT_Squad_No" + d, menu);
            for (int32_t s = 1; s <= 4; ++s) Add<cUI_Text>("TXT_Squad_No_shadow" + d + "_" + std::to_string(s), menu);
            Add<cUI_Text>("txt_Module" + d + "_Title", menu);
            Add<cUI_Text>("txt_Module" + d + "_Info", menu);
        }
        // Placed under the first module's frame, so it can only be added after the loop has
        // created that frame.
        Add<PlainElement>("tex_Module_Focus", Get("tex_Module1"));
        for (int32_t id : {413, 414}) Block("Master_Spawner", id);
        for (int32_t id : {418, 419}) Block("Listener", id);
        Block("tex_Manager_star", 401);
        // Both spawners get the whole range 401 to 420, which covers each block number the message
        // table can name for them.
        for (int32_t id = 401; id <= 420; ++id) {
            Block("poly_spawner1", id);
            Block("poly_spawner2", id);
        }
        for (int32_t id : {410, 411, 412}) Block("Master_Spawner", id);
        // The screen is entered through the listener, which has to exist by now. It finds the
        // other elements by name from there.
        root = Get("Listener");
    }

    // Null when the element is not a text, so a name added with the wrong type shows up in the
    // test that reads it.
    cUI_Text* Text(const char* name) { return dynamic_cast<cUI_Text*>(Get(name)); }
};

// Some message types name their block directly, others choose it by template index. Within a
// choosing type an unlisted index can mean nothing at all, as for 3049 with 3070, or a default, as
// for 3088 with 1, which plays 405.
TEST(HomeTables, MessageTypesPlayTheirSpawnersBlocks) {
    const struct {
        int32_t type, template_index;
        const char* element;
        int32_t block;
    } cases[] = {
        {31, 0, "poly_spawner1", 403},     {289, 0, "poly_spawner1", 402},    {343, 0, "poly_spawner1", 406},
        {313, 0, "poly_spawner1", 405},    {1194, 0, "poly_spawner1", 404},   {3022, 0, "poly_spawner1", 418},
        {3032, 0, "poly_spawner1", 419},   {3049, 3053, "poly_spawner1", 412}, {3049, 3055, "poly_spawner1", 411},
        {3049, 3056, "poly_spawner1", 414}, {3049, 3065, "poly_spawner1", 415}, {3049, 3072, "poly_spawner1", 413},
        {3049, 3070, nullptr, 0},          {3082, 0, "poly_spawner1", 420},   {3189, 0, "poly_spawner1", 401},
        {840, 0, "Master_Spawner", 410},   {851, 0, "Master_Spawner", 412},   {1754, 0, "Master_Spawner", 411},
        {3075, 3079, "poly_spawner2", 410}, {3075, 3080, "poly_spawner2", 409}, {3088, 948, "poly_spawner2", 407},
        {3088, 949, "poly_spawner2", 408}, {3088, 3087, "poly_spawner2", 406}, {3088, 1, "poly_spawner2", 405},
        {3095, 3096, "poly_spawner2", 401}, {3095, 3103, "poly_spawner2", 404}, {3095, 3104, nullptr, 0},
        {3110, 3108, "poly_spawner2", 412}, {3110, 3110, "poly_spawner2", 411}, {3137, 0, "poly_spawner2", 414},
        {5, 0, nullptr, 0},
    };
    for (const auto& c : cases) {
        const Home_Animation a = Home_Screen_Message_Animation(c.type, c.template_index);
        // A null name is replaced by "none" before the comparison, because a std::string may not
        // be built from a null pointer.
        EXPECT_EQ(a.element == nullptr ? std::string("none") : std::string(a.element),
                  c.element == nullptr ? std::string("none") : std::string(c.element))
            << c.type << " " << c.template_index;
        // The block number has a meaning only together with an element, so rows that expect none
        // do not compare it.
        if (c.element != nullptr) {
            EXPECT_EQ(a.block, c.block) << c.type << " " << c.template_index;
        }
    }
}

// A blocking message takes both day buttons away, even on a match day. Without one, exactly one of
// the two shows, chosen by the delivered fixture. The reply groups then depend on the selected
// message's kind and flags.
TEST(HomeTables, TheButtonGroupsFollowTheFixtureTheBlockingMessageAndTheTab) {
    const struct {
        bool f, b;
        int32_t tab;
        bool selected;
        int32_t kind;
        bool answer_only, fixture_source;
        // 1 shows a group, 0 hides it and -1 leaves it as it is, so a caller may not treat the
        // value as a plain yes or no.
        Home_Button_Groups groups;  // match day, next day, yes/no, talk/dismiss, confirm
    } cases[] = {
        {false, false, 0, false, 0, false, false, {0, 1, 0, 0, 0}},
        {true, false, 0, false, 0, false, false, {1, 0, 0, 0, 0}},
        {true, true, 0, true, 3, false, false, {0, 0, 1, 0, 0}},
        {false, true, 0, true, 3, true, false, {0, 0, 0, 1, 0}},
        {false, true, 0, true, 2, false, false, {0, 0, 0, 0, 1}},
        {false, true, 0, true, 2, false, true, {0, 0, 0, 0, 0}},
        // Blocking on another tab: the reply buttons stay as they are.
        {false, true, 1, true, 3, false, false, {0, 0, -1, -1, -1}},
        // Blocking without a selected message: left as they are too.
        {false, true, 0, false, 0, false, false, {0, 0, -1, -1, -1}},
        // A blocking text (no reply asked): every reply group goes.
        {false, true, 0, true, 0, false, false, {0, 0, 0, 0, 0}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        Home_Button_Facts facts;
        facts.fixture_delivered = c.f;
        facts.blocking = c.b;
        facts.tab = c.tab;
        facts.has_selected = c.selected;
        facts.kind = c.kind;
        facts.answer_only = c.answer_only;
        facts.fixture_source = c.fixture_source;
        const Home_Button_Groups g = Home_Screen_Button_Groups(facts);
        EXPECT_EQ(g.match_day, c.groups.match_day) << i;
        EXPECT_EQ(g.next_day, c.groups.next_day) << i;
        EXPECT_EQ(g.yes_no, c.groups.yes_no) << i;
        EXPECT_EQ(g.talk_dismiss, c.groups.talk_dismiss) << i;
        EXPECT_EQ(g.confirm, c.groups.confirm) << i;
    }
}

// A crest from 1 to 384 maps to scene 1999 + crest, so 7 gives 2006 and 384 gives 2383. Anything
// else, 0 included, gives 2384. The largest unsigned value guards against a signed comparison
// letting it through as -1.
TEST(HomeTables, ACrestOutsideTheBuiltBadgesShowsTheEmptyBadge) {
    // Crests stop below the badge of no club: 385 would be its number, 7820 a message icon's.
    const struct {
        uint32_t crest;
        int32_t scene;
    } cases[] = {{0, 2384}, {1, 2000}, {7, 2006}, {384, 2383}, {385, 2384}, {7820, 2384}, {0x10000u, 2384},
                 {0xFFFFFFFFu, 2384}};
    for (const auto& c : cases) EXPECT_EQ(Home_Screen_Badge_Scene(c.crest), c.scene) << c.crest;
}

// Runs the screen without a game core, on its own globals and the score system. Both outlive a
// test, so they are reset on the way in and on the way out.
class HomeScreen : public ::testing::Test {
protected:
    void SetUp() override {
        Home_Screen_InitGlobals();
        KT_ScoreSystem().total = 0.0;
        KT_ScoreSystem().period_sum = 0.0;
        // The screen reads and clears the frame's input through this pointer. It refers to a
        // fixture member, so TearDown sets it to nullptr before the fixture goes.
        FR_Frame_Input_Code = &input;
    }
    void TearDown() override {
        FR_Frame_Input_Code = nullptr;
        KT_ScoreSystem().total = 0.0;
        KT_ScoreSystem().period_sum = 0.0;
        Home_Screen_InitGlobals();
    }
    int32_t input = 0;
};

TEST_F(HomeScreen, SetUpFindsTheElementsAndPlacesTheScorePanel) {
    EXPECT_EQ(Home_Screen(nullptr, 0), 0);
    HomeScene home;
    // Set-up writes x and y but keeps z, so the 3 given here has to survive while 10 and 20 are
    // replaced by 1300 and -50.
    home.Get("Dialog_Score")->SetLocalPositionIfChanged(ZVec3f{10, 20, 3});
    ASSERT_EQ(Home_Screen(home.root, 0), 1);
    const Home_Screen_State& s = Home_State();
    EXPECT_EQ(s.scene, &home.scene);
    EXPECT_EQ(s.modules[2].title, home.Text("txt_Module3_Title"));
    EXPECT_EQ(s.modules[1].squad[4], home.Text("TXT_Squad_No_shadow2_4"));
    EXPECT_EQ(s.modules[0].frame, home.Get("tex_Module1"));
    EXPECT_EQ(s.number[4], home.Text("txt_info_no_shad4"));
    EXPECT_NE(s.scroll, nullptr);
    EXPECT_NE(s.tabs, nullptr);
    const ZVec3f p = home.Get("Dialog_Score")->GetPositionEx(true);
    EXPECT_FLOAT_EQ(p.x, 1300.0f);
    EXPECT_FLOAT_EQ(p.y, -50.0f);
    EXPECT_FLOAT_EQ(p.z, 3.0f);
    EXPECT_EQ(home.Text("txt_Score")->GetText(), std::string("0"));
    EXPECT_EQ(home.Text("TXT_ManagerXP")->GetText(), std::string("0"));
    // The ticker text needs this option bit switched on by set-up, as the scene creates it as an
    // ordinary text.
    EXPECT_NE(home.Text("text_Tickertape")->GetTextOptions() & cUI_Text::TXO_BIT23, 0u);
    // Without a core the balance is 0 and shown as money.
    EXPECT_EQ(s.balance, 0.0);
    EXPECT_FALSE(home.Text("TXT_Finances")->GetText().empty());
}

// The score animation is a small state machine: 1 slides the panel in, 2 moves the earned points
// into the total, 3 slides it out, 4 is the end, and one more step returns to 0. The loops follow
// one state each, with a frame limit so that a stuck state fails instead of hanging.
TEST_F(HomeScreen, PointsRunIntoTheTotalWhileThePanelSlidesInAndOut) {
    HomeScene home;
    ASSERT_EQ(Home_Screen_Enter(home.root), 1);
    cKT_ScoreSystem& score = KT_ScoreSystem();
    // Set after entering the screen, so the whole sum is still waiting when the first animation
    // step runs.
    score.total = 0.0;
    score.period_sum = 150.0;
    const int32_t before = score.Get_Level(cKT_ScoreSystem::CURRENT);
    // Asked of the score system instead of assumed, so the star check holds whether or not 150
    // points reach a new level.
    const bool rises = score.Get_Level(150.0) != before;
    cUI_Base* dialog = home.Get("Dialog_Score");
    Home_Screen_Animate_Score(1.0f);
    // The first frame starts and already takes the first step in: 1300 + (650 - 1300) * 0.1.
    EXPECT_EQ(Home_State().score_state, 1);
    EXPECT_FLOAT_EQ(dialog->GetPositionEx(true).x, 1235.0f);
    EXPECT_EQ(home.Text("txt_Score")->GetText(), std::string("150"));
    EXPECT_EQ(home.Active("tex_Manager_star"), rises);
    // Counts on through all three loops, so the limits 200, 400 and 600 are totals, not limits for
    // each state.
    int32_t frames = 1;
    while (Home_State().score_state == 1 && frames < 200) {
        Home_Screen_Animate_Score(1.0f);
        ++frames;
    }
    ASSERT_EQ(Home_State().score_state, 2);
    // Steps of 10 % alone would only approach 650. The exact place shows that the panel snaps at
    // the end of the slide.
    EXPECT_FLOAT_EQ(dialog->GetPositionEx(true).x, 650.0f);
    // 10 % of what is left each frame: 15, then 13.5.
    Home_Screen_Animate_Score(1.0f);
    // What leaves the period's sum arrives in the total, so the two always add up to 150 here: 135
    // + 15.
    EXPECT_DOUBLE_EQ(score.period_sum, 135.0);
    EXPECT_DOUBLE_EQ(score.total, 15.0);
    Home_Screen_Animate_Score(1.0f);
    EXPECT_DOUBLE_EQ(score.period_sum, 121.5);
    // 121.5 is shown as 121: the running display drops the fraction.
    EXPECT_EQ(home.Text("txt_Score")->GetText(), std::string("121"));
    while (Home_State().score_state == 2 && frames < 400) {
        Home_Screen_Animate_Score(1.0f);
        ++frames;
    }
    ASSERT_EQ(Home_State().score_state, 3);
    // Compared as exact ends: the last small rest has to be moved over whole, or the manager would
    // lose part of a point.
    EXPECT_DOUBLE_EQ(score.period_sum, 0.0);
    EXPECT_DOUBLE_EQ(score.total, 150.0);
    while (Home_State().score_state == 3 && frames < 600) {
        Home_Screen_Animate_Score(1.0f);
        ++frames;
    }
    EXPECT_EQ(Home_State().score_state, 4);
    EXPECT_FLOAT_EQ(dialog->GetPositionEx(true).x, 1300.0f);
    EXPECT_EQ(home.Text("TXT_ManagerXP")->GetText(), std::string("150"));
    // Read after the points have arrived, so the expected text is the level of the new total.
    char level[16];
    std::snprintf(level, sizeof level, "%d", score.Get_Level(cKT_ScoreSystem::CURRENT));
    EXPECT_EQ(home.Text("txt_Manager_lvl_title")->GetText(), std::string(level));
    Home_Screen_Animate_Score(1.0f);
    EXPECT_EQ(Home_State().score_state, 0);
    // Nothing earned: nothing moves.
    Home_Screen_Animate_Score(1.0f);
    EXPECT_EQ(Home_State().score_state, 0);
}

// The star and its level texts belong to the first frame of the animation, before any points have
// been moved. The level shown is therefore that of the total and the earned sum together.
TEST_F(HomeScreen, ALevelPassedShowsTheStarWithTheNewLevel) {
    HomeScene home;
    ASSERT_EQ(Home_Screen_Enter(home.root), 1);
    cKT_ScoreSystem& score = KT_ScoreSystem();
    // The first score that reaches level 2.
    double boundary = 1.0;
    while (score.Get_Level(boundary) == 1 && boundary < 1e9) boundary *= 2.0;
    // The total stays 0 and the whole boundary waits in the period's sum, so the level can rise
    // only through the points still to be added.
    score.total = 0.0;
    score.period_sum = boundary;
    CountingBlock* star = home.Block("tex_Manager_star", 401);
    // Switched off first, so finding it active afterwards must be the animation step's doing.
    home.Get("tex_Manager_star")->SetActive(0);
    Home_Screen_Animate_Score(1.0f);
    EXPECT_TRUE(home.Active("tex_Manager_star"));
    EXPECT_TRUE(star->IsRunning());
    char level[16];
    // Doubling may jump over more than one level, so the expected number is taken from the score
    // itself and not written as 2.
    std::snprintf(level, sizeof level, "%d", score.Get_Level(boundary));
    for (const char* name : {"txt_Manager_lvl", "txt_Manager_lvl_Shadow1", "txt_Manager_lvl_Shadow2"})
        EXPECT_EQ(home.Text(name)->GetText(), std::string(level)) << name;
}

TEST_F(HomeScreen, KindsOtherThanSetUpAndLeavingWaitForTheMenuToBeActive) {
    HomeScene home;
    ASSERT_EQ(Home_Screen(home.root, 0), 1);
    // A half is the case that tells rounding from cutting off: 41.5 becomes 42, where dropping the
    // fraction would give 41.
    KT_ScoreSystem().total = 41.5;
    // Without a front end every scene counts as active: 101 rounds the total half up.
    EXPECT_EQ(Home_Screen(home.root, 101), 1);
    EXPECT_DOUBLE_EQ(KT_ScoreSystem().total, 42.0);
    EXPECT_EQ(home.Text("TXT_ManagerXP")->GetText(), std::string("42"));
    EXPECT_EQ(Home_Screen(home.root, 2), 1);
    // A kind the screen has no step for still answers 1, like the known ones.
    EXPECT_EQ(Home_Screen(home.root, 77), 1);
}

// --- on the sample world ---

int32_t g_accepted = 0;
// The message template holds a plain function pointer, which cannot carry a test object along, so
// the count lives in a global. The test that uses it sets it to zero first.
int32_t Count_Accept(cKT_IMBase*) { return ++g_accepted, 0; }

// Plays the home screen over a running sample game: Begin starts the game and enters the screen,
// Post puts messages straight into the inbox, and the tests step the screen frame by frame with
// kind 1. Messages point at templates owned by this fixture, so the inbox has to be emptied while
// those still exist.
class HomeGame : public season_test::Season_Suite {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        Home_Screen_InitGlobals();
        FR_Frame_Input_Code = &input;
        ASSERT_EQ(season_test::Game::Start_Platform(), BPC_ERR_OK);
    }
    // The order matters. The scene goes while the game still runs, then the messages, whose
    // templates belong to the fixture, and the game last. The core is tested for null because a
    // test can fail before Begin has made one.
    void TearDown() override {
        FR_Frame_Input_Code = nullptr;
        scene.reset();
        if (KT_Game_Core != nullptr) KT_Game_Core->informer.Remove_All_Messages();
        game.reset();
        Home_Screen_InitGlobals();
    }
    // A game with the user at the home club, an empty inbox and the home scene set up.
    void Begin() {
        game = std::make_unique<season_test::Game>();
        ASSERT_EQ(game->Start(7), BPC_ERR_OK);
        game->Take_Home_Club();
        // The game's start leaves messages of its own, and the tests count rows and delivered
        // messages exactly.
        KT_Game_Core->informer.Remove_All_Messages();
        scene = std::make_unique<HomeScene>();
        ASSERT_EQ(Home_Screen_Enter(scene->root), 1);
    }
    // A delivered message of the kind from the source, drawn from a template of the test's own.
    cKT_IMBase* Post(int32_t kind, cID source, uint32_t flags = 0, int32_t type = 0) {
        // Each template is held by its own pointer, so the address given to a message stays valid
        // when the vector grows.
        templates.push_back(std::make_unique<cKT_ISMessageTemplate>());
        cKT_ISMessageTemplate* t = templates.back().get();
        t->Set_Kind(kind);
        t->Flags |= flags;
        // The size is read after the template was added, so the first gets 3001 and no two
        // templates in a test share an index.
        t->Index = 3000 + static_cast<int32_t>(templates.size());
        cKT_IMBase* message = KT_New_Message(kind);
        message->Source_ID = source;
        message->Template = t;
        message->Type = type;
        // The two texts carry different words, so a test can tell which one was shown: "first 3"
        // belongs in the detail panel and "third 3" in the module.
        message->Text = "first " + std::to_string(kind);
        message->Extra_Text = "third " + std::to_string(kind);
        cKT_InformerSystem& inbox = KT_Game_Core->informer;
        // A result of 0 or less means the message was not taken in, and the caller gets nullptr.
        if (inbox.Insert_At(message, inbox.Alloc_Line()) <= 0) return nullptr;
        return message;
    }
    // Goes from the list row to the message's id and then to the inbox. A row without a message
    // gives -9, which matches none of the kinds the tests compare with.
    int32_t Kind_At(int32_t row) {
        const cID id = Home_State().list.GetAt(row);
        const cKT_IMBase* m = KT_Game_Core->informer.Get_Message(id.GetItemIndex());
        return m != nullptr ? Home_Screen_Message_Kind(*m) : -9;
    }
    int32_t input = 0;
    std::vector<std::unique_ptr<cKT_ISMessageTemplate>> templates;
    std::unique_ptr<season_test::Game> game;
    std::unique_ptr<HomeScene> scene;
};

// Messages are posted in a different order from the one expected in the list, so the sorting by
// kind has to happen in the screen.
TEST_F(HomeGame, TheInboxListsQuestionsFirstAndFillsTheModules) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    HomeScene& home = *scene;
    cKT_Core& core = *KT_Game_Core;

    // An empty inbox: no modules, no inbox panel.
    Home_Screen_Rebuild_List();
    EXPECT_FALSE(home.Active("menu_inbox_data"));
    for (const char* m : {"menu_Module_1", "menu_Module_2", "menu_Module_3"}) EXPECT_FALSE(home.Active(m)) << m;
    EXPECT_EQ(Home_State().selected_row, 0);
    EXPECT_EQ(Home_State().scroll->GetDataIndex(), 0);

    const cID user_club = Get_User_Club_ID(nullptr);
    ASSERT_NE(user_club.GetItemIndex(), 0);
    Post(KT_MESSAGE_TEXT, cID(KTCORE_TYPEID_Scout, 1));
    Post(KT_MESSAGE_ALERT, user_club);
    Post(KT_MESSAGE_ACCEPT_REJECT, cID(KTCORE_TYPEID_Chairman, user_club.GetItemIndex()));
    Post(KT_MESSAGE_NEWS, cID(KTCORE_TYPEID_News, 1));
    // A message still on its way and one whose club is gone are not shown.
    Post(KT_MESSAGE_ACCEPT_REJECT, user_club)->Delay = 2;
    Post(KT_MESSAGE_ALERT, cID(KTCORE_TYPEID_Club, 2040));

    const int32_t locks = cBPC_ThreadLock::GetCount();
    Home_Screen_Rebuild_List();
    EXPECT_EQ(cBPC_ThreadLock::GetCount(), locks) << "the script lock taken and released in pairs";
    // Five of the six posted messages: the delayed one is left out, while the alert of the missing
    // club keeps its row. Only the modules pass over it, which is why the third module shows the
    // news although news is in row 3, counted from 0.
    ASSERT_EQ(Home_State().list.GetCount(), 5);
    EXPECT_EQ(Kind_At(0), KT_MESSAGE_ACCEPT_REJECT);
    EXPECT_EQ(Kind_At(1), KT_MESSAGE_ALERT);
    EXPECT_EQ(Kind_At(2), KT_MESSAGE_ALERT);
    EXPECT_EQ(Kind_At(3), KT_MESSAGE_NEWS);
    EXPECT_EQ(Kind_At(4), KT_MESSAGE_TEXT);
    EXPECT_EQ(Home_State().scroll->GetRange(), 5);
    // The page is as long as the number of modules, not the number of messages.
    EXPECT_EQ(Home_State().scroll->GetPageRows(), 3);

    EXPECT_TRUE(home.Active("menu_inbox_data"));
    for (const char* m : {"menu_Module_1", "menu_Module_2", "menu_Module_3"}) EXPECT_TRUE(home.Active(m)) << m;
    // The chairman's question on top, with its answer kind; the club's alert next (the unresolved one is skipped).
    EXPECT_EQ(home.Text("txt_Module1_Title")->GetText(), std::string(KT_Get_Core_String(165)));
    EXPECT_TRUE(home.Active("tex_module1_type"));
    EXPECT_EQ(home.Text("txt_Module1_Info")->GetText(), "third 3");
    const cKT_Club* club = core.clubs.Find(user_club);
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(home.Text("txt_Module2_Title")->GetText(), std::string(club->Get_Short_Name()));
    EXPECT_EQ(home.Text("txt_Module3_Title")->GetText(), std::string(KT_Get_Core_String(288)));
    EXPECT_FALSE(home.Active("tex_module3_type"));
    uint8_t corner[4];
    // The news colour 0x440044FF read from its lowest byte: FF, 44, 00, 44.
    home.Get("tex_Module3_Col")->GetCornerColour(0, corner);
    EXPECT_EQ(corner[0], 0xFF);
    EXPECT_EQ(corner[1], 0x44);
    EXPECT_EQ(corner[3], 0x44);
    // The selected first row fills the detail panel.
    EXPECT_EQ(home.Text("txt_info")->GetText(), "first 3");
    // The chairman's question uses the large staff picture, and the small one has to be off at the
    // same time.
    EXPECT_TRUE(home.Active("tex_staff_Large"));
    EXPECT_FALSE(home.Active("tex_staff_small"));

    // The last row selected and the list shortened: the selection comes back into range.
    Home_State().selected_row = 4;
    core.informer.Remove_All_Messages();
    Post(KT_MESSAGE_TEXT, cID(KTCORE_TYPEID_Scout, 1));
    Home_Screen_Rebuild_List();
    // Row 4 no longer exists in a list of one, so the selection falls to the last row there is, 0.
    EXPECT_EQ(Home_State().selected_row, 0);
    EXPECT_TRUE(home.Active("menu_Module_1"));
    EXPECT_FALSE(home.Active("menu_Module_2"));
}

// The selected last row removed: the selection moves to the new last row and the detail shows its message.
TEST_F(HomeGame, AListShrinkingPastTheSelectionSelectsTheNewLastRow) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    cKT_IMBase* posted[3];
    for (int32_t i = 0; i < 3; ++i) {
        posted[i] = Post(KT_MESSAGE_TEXT, cID(KTCORE_TYPEID_Scout, 1));
        ASSERT_NE(posted[i], nullptr);
        // Each message gets its own text, since the kind and the source are the same for all three
        // and could not tell them apart in the detail.
        posted[i]->Text = "message " + std::to_string(i + 1);
    }
    Home_Screen_Rebuild_List();
    ASSERT_EQ(Home_State().list.GetCount(), 3);
    Home_State().selected_row = 2;
    // Writing the selected row does not draw anything by itself. The refresh brings the detail
    // panel into line with it.
    Home_Screen_Refresh_Modules();
    EXPECT_EQ(scene->Text("txt_info")->GetText(), "message 3");

    KT_Game_Core->informer.Remove_Message(posted[2]);
    Home_Screen_Rebuild_List();
    ASSERT_EQ(Home_State().list.GetCount(), 2);
    // Row 2 is out of range in a list of two, so it is lowered to 1. The selected message and the
    // detail text have to follow it, or the buttons would answer a different message from the one
    // shown.
    EXPECT_EQ(Home_State().selected_row, 1);
    EXPECT_EQ(Home_Screen_Selected_Message(), posted[1]);
    EXPECT_EQ(scene->Text("txt_info")->GetText(), "message 2");
}

// The source's type decides the title, colour, icon and badge, while the message's kind decides
// only the small kind texture. Own and foreign sources differ: a player of the user's club shows
// his squad number and no badge, another club's player shows the badge and no number.
TEST_F(HomeGame, TheModuleTableFollowsTheSourceType) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    cKT_Core& core = *KT_Game_Core;
    const cID user_club = Get_User_Club_ID(nullptr);
    const cKT_Club* own = core.clubs.Find(user_club);
    ASSERT_NE(own, nullptr);
    ASSERT_FALSE(own->staff.squad.empty());
    const cID own_player = own->staff.squad.front();
    cID other_club;
    // Takes the first other club that has players, as the cases below need both that club and one
    // of its squad. Empty lines in the club table are passed over.
    for (int32_t line = 1; line <= core.clubs.GetHighest() && other_club.GetItemIndex() == 0; ++line)
        if (const cKT_Club* c = core.clubs.Get(line); c != nullptr && c->id != user_club && !c->staff.squad.empty())
            other_club = c->id;
    ASSERT_NE(other_club.GetItemIndex(), 0);
    const cID other_player = core.clubs.Find(other_club)->staff.squad.front();

    const struct {
        cID source;
        int32_t kind;
        std::string title;  // empty: not compared
        bool coloured;
        uint32_t colour;
        int32_t icon_scene, icon_shown, badge_shown;
        // Stands for a squad number of 0 or more. A negative number means that none is shown.
        bool squad_shown;
        int32_t kind_texture;
    } cases[] = {
        {cID(KTCORE_TYPEID_News, 1), 0, KT_Get_Core_String(288), true, 0x440044FFu, 9825, -1, 0, false, 0},
        {user_club, 2, own->Get_Short_Name(), true, 0, 9820, -1, 1, false, 10964},
        {own_player, 0, "", true, 0, 9821, -1, 0, true, 0},
        {other_player, 3, "", true, 0, 9821, -1, 1, false, 10975},
        {cID(KTCORE_TYPEID_Press, 1), 0, KT_Get_Core_String(150), false, 0, 0, -1, -1, false, 0},
        {cID(KTCORE_TYPEID_Chairman, user_club.GetItemIndex()), 0, KT_Get_Core_String(165), true, 0x024480FFu, 9822, 1, 0,
         false, 0},
        {cID(KTCORE_TYPEID_Chairman, other_club.GetItemIndex()), 0, core.clubs.Find(other_club)->Get_Short_Name(), true,
         0, 0, 1, 1, false, 0},
        {cID(KTCORE_TYPEID_Physio, 1), 0, "", true, 0x0A1392FFu, 9819, 1, 0, false, 0},
        {cID(KTCORE_TYPEID_Coach, 1), 0, "", true, 0x235E16FFu, 9823, 1, 0, false, 0},
        {cID(KTCORE_TYPEID_Scout, 1), 0, "", true, 0x8D410EFFu, 9824, 1, 0, false, 0},
        {cID(KTCORE_TYPEID_Stadium, 1), 0, "", true, 0xFFFFFFFFu, 0, 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        // The look is worked out from the message alone, so nothing has to be rebuilt between the
        // cases even though their messages pile up in the inbox.
        cKT_IMBase* m = Post(c.kind, c.source);
        ASSERT_NE(m, nullptr);
        const Home_Module_Look look = Home_Screen_Module_Look(*m);
        const std::string what = std::to_string(c.source.GetTypeIndex()) + "/" + std::to_string(c.source.GetItemIndex());
        ASSERT_TRUE(look.resolves) << what;
        if (!c.title.empty()) {
            EXPECT_EQ(look.title, c.title) << what;
        }
        EXPECT_FALSE(look.title.empty()) << what;
        EXPECT_EQ(look.coloured, c.coloured) << what;
        // The colour is compared only where the look sets one. For the press it leaves the
        // module's colour alone.
        if (c.coloured) {
            EXPECT_EQ(look.colour, c.colour) << what;
        }
        EXPECT_EQ(look.icon.scene, c.icon_scene) << what;
        EXPECT_EQ(look.icon.shown, c.icon_shown) << what;
        EXPECT_EQ(look.badge.shown, c.badge_shown) << what;
        EXPECT_EQ(look.squad_number >= 0, c.squad_shown) << what;
        EXPECT_EQ(look.kind_texture, c.kind_texture) << what;
    }
    // A question with the answer-only flag shows the other kind texture.
    const Home_Module_Look answer_only = Home_Screen_Module_Look(*Post(3, user_club, 0x8000000u));
    // The flag changes the texture of kind 3 from 10975 to 10963.
    EXPECT_EQ(answer_only.kind_texture, 10963);
    // A player's badge is his club's; a club's icon is bound to the club.
    const Home_Module_Look club_look = Home_Screen_Module_Look(*Post(0, user_club));
    EXPECT_EQ(club_look.icon.linked, user_club);
    EXPECT_EQ(club_look.badge.linked, user_club);
    EXPECT_EQ(club_look.badge.scene, Home_Screen_Badge_Scene(own->Get_Badge_Number()));
    EXPECT_EQ(club_look.badge.animation, 1500);
    // Sources that no longer resolve show nothing.
    for (cID gone : {cID(KTCORE_TYPEID_Club, 2040), cID(KTCORE_TYPEID_Player, 65000), cID(KTCORE_TYPEID_Fixture, 8000)})
        EXPECT_FALSE(Home_Screen_Module_Look(*Post(0, gone)).resolves) << gone.GetTypeIndex();
    cKT_IMBase* no_template = Post(0, user_club);
    // Everything else about this message is valid, so the missing template alone must keep it from
    // resolving.
    no_template->Template = nullptr;
    EXPECT_FALSE(Home_Screen_Module_Look(*no_template).resolves);
}

// Without a club there is nothing to manage, so the screen empties the inbox and starts the
// guidance block again on each frame. This is unlike the staff guidance, which starts once for
// each post.
TEST_F(HomeGame, WithoutAClubTheInboxEmptiesAndTheGuidanceStartsEveryFrame) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    HomeScene& home = *scene;
    cKT_Core& core = *KT_Game_Core;
    cKT_User* user = KT_Current_User();
    ASSERT_NE(user, nullptr);
    CountingBlock* guidance = home.Block("Master_Spawner", 413);
    CountingBlock* staff = home.Block("Master_Spawner", 414);
    const cID club = Get_User_Club_ID(nullptr);
    // The club's id is kept above and given back at the end, so the game is torn down with its
    // user in place.
    user->Set_Club_ID(cID());
    ASSERT_EQ(Get_User_Club_ID(nullptr).GetItemIndex(), 0);
    for (int32_t frame = 1; frame <= 3; ++frame) {
        // A fresh message in each frame shows that the emptying is repeated and not done just once
        // on losing the club.
        Post(KT_MESSAGE_TEXT, cID(KTCORE_TYPEID_News, 1));
        EXPECT_EQ(Home_Screen(home.root, 1), 1);
        EXPECT_EQ(core.informer.Count_Delivered(), 0) << frame;
        EXPECT_EQ(guidance->runs, frame);
        EXPECT_FLOAT_EQ(guidance->last_step, 2.0f);
        EXPECT_TRUE(guidance->IsRunning());
    }
    // The search for missing staff needs a club, so its block must not run here.
    EXPECT_EQ(staff->runs, 0);
    // While a conversation runs the inbox stays.
    core.in_conversation = 1;
    Post(KT_MESSAGE_TEXT, cID(KTCORE_TYPEID_News, 1));
    Home_Screen(home.root, 1);
    EXPECT_EQ(core.informer.Count_Delivered(), 1);
    // Still the three runs from the loop: the conversation holds back the guidance as well as the
    // emptying.
    EXPECT_EQ(guidance->runs, 3);
    core.in_conversation = 0;
    user->Set_Club_ID(club);
}

TEST_F(HomeGame, AMissingScoutIsRememberedAndItsGuidanceStartsOnce) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    HomeScene& home = *scene;
    cKT_Club* club = Get_User_Club();
    ASSERT_NE(club, nullptr);
    CountingBlock* staff = home.Block("Master_Spawner", 414);

    // Every post filled: nothing starts.
    ASSERT_NE(club->staff.scout.GetItemIndex(), 0);
    Home_Screen(home.root, 1);
    EXPECT_EQ(Home_State().missing_staff_type, 0);
    EXPECT_EQ(staff->runs, 0);

    // The staff-hiring fields hear each post the screen remembers, once.
    static std::vector<uint16_t> heard;
    heard.clear();
    Home_Missing_Staff_Hook = [](uint16_t type) { heard.push_back(type); };
    const cID scout = club->staff.scout, coach = club->staff.coach;
    // Two posts are vacant at once, yet only the scout's is remembered. The coach's has to wait
    // until the remembered type is cleared.
    club->staff.scout = cID();
    club->staff.coach = cID();
    // Three frames with the same vacancy start the block once: a remembered type keeps the search
    // from starting it again.
    for (int32_t frame = 0; frame < 3; ++frame) Home_Screen(home.root, 1);
    EXPECT_EQ(Home_State().missing_staff_type, KTCORE_TYPEID_Scout);
    EXPECT_EQ(staff->runs, 1);
    // An appointment clears the type: the coach's post is found next.
    club->staff.scout = scout;
    Home_Screen_Clear_Missing_Staff();
    Home_Screen(home.root, 1);
    EXPECT_EQ(Home_State().missing_staff_type, KTCORE_TYPEID_Coach);
    EXPECT_EQ(staff->runs, 2);
    EXPECT_EQ(heard, (std::vector<uint16_t>{KTCORE_TYPEID_Scout, KTCORE_TYPEID_Coach}));
    // The hook is global, so it is taken out again before later tests run the screen.
    Home_Missing_Staff_Hook = nullptr;
    club->staff.coach = coach;
}

// Follows one question through the screen: it blocks the day buttons, is answered, frees the next
// day, and is followed by an answer-only question. The accept action and the delivered count show
// whether an answer was taken, and the input code shows whether the key press was used up.
TEST_F(HomeGame, RepliesAndDayButtonsWaitForTheBlockingQuestion) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    HomeScene& home = *scene;
    cKT_Core& core = *KT_Game_Core;
    CountingBlock* next_day = home.Block("Listener", 419);

    // A type whose template the world holds, its accept action counted.
    int32_t type = 1;
    while (type < cKT_InformerSystem::TYPE_COUNT && core.informer.Get_Template(type) == nullptr) ++type;
    ASSERT_LT(type, cKT_InformerSystem::TYPE_COUNT);
    cKT_ISMessageTemplate* type_template = core.informer.Get_Template(type);
    // The template belongs to the game's world, so its own action is kept and put back at the end.
    const KT_MessageActionFunction kept = type_template->Accept_Action;
    type_template->Accept_Action = Count_Accept;
    g_accepted = 0;

    const cID user_club = Get_User_Club_ID(nullptr);
    // The message's own template has no accept action. The count can rise only if the screen finds
    // the action through the message's type, so the type has to be passed here.
    Post(KT_MESSAGE_ACCEPT_REJECT, user_club, 0, type);
    Home_Screen(home.root, 1);
    EXPECT_TRUE(home.Active("Yes_No"));
    EXPECT_FALSE(home.Active("Talk_Dismiss"));
    EXPECT_FALSE(home.Active("Next_Day"));
    EXPECT_FALSE(home.Active("Match_Day"));

    // Accept on the next-day button while the question waits: nothing runs and the accept is dropped.
    home.ui.SetFocusedElement(home.Get("PCB_Next_Day"));
    input = UI_INPUT_ACCEPT;
    Home_Screen(home.root, 1);
    EXPECT_EQ(next_day->runs, 0);
    EXPECT_FALSE(next_day->IsRunning());
    EXPECT_EQ(input, 0);
    EXPECT_EQ(core.informer.Count_Delivered(), 1);

    // "No" answers it: the accept action runs and the message goes.
    home.ui.SetFocusedElement(home.Get("PCB_No"));
    input = UI_INPUT_ACCEPT;
    Home_Screen(home.root, 1);
    EXPECT_EQ(g_accepted, 1);
    EXPECT_EQ(core.informer.Count_Delivered(), 0);
    EXPECT_FALSE(home.Active("menu_Module_1"));

    // With nothing waiting the next day button shows and its accept restarts the listener's block.
    Home_Screen(home.root, 1);
    EXPECT_TRUE(home.Active("Next_Day"));
    EXPECT_FALSE(home.Active("Yes_No"));
    home.ui.SetFocusedElement(home.Get("PCB_Next_Day"));
    input = UI_INPUT_ACCEPT;
    Home_Screen(home.root, 1);
    EXPECT_TRUE(next_day->IsRunning());
    // -1 means that no row is chosen, so the day that follows can select its first message by
    // itself.
    EXPECT_EQ(Home_State().selected_row, -1);
    EXPECT_EQ(input, 0);

    // The next day's first message is selected by itself, its text beside its buttons: an answer-only question
    // offers talk and dismiss, and "No" leaves it.
    Post(KT_MESSAGE_ACCEPT_REJECT, user_club, 0x8000000u, type)->Text = "the day's question";
    input = 0;
    Home_Screen(home.root, 1);
    EXPECT_EQ(Home_State().selected_row, 0);
    EXPECT_EQ(home.Text("txt_info")->GetText(), "the day's question");
    EXPECT_TRUE(home.Active("Talk_Dismiss"));
    EXPECT_FALSE(home.Active("Yes_No"));
    home.ui.SetFocusedElement(home.Get("PCB_No"));
    input = UI_INPUT_ACCEPT;
    // Neither the count nor the inbox may change: "No" belongs to the yes/no group, which is
    // hidden for an answer-only question.
    Home_Screen(home.root, 1);
    EXPECT_EQ(g_accepted, 1);
    EXPECT_EQ(core.informer.Count_Delivered(), 1);
    type_template->Accept_Action = kept;
    // With the inbox emptied no earlier message's text stays in the detail.
    core.informer.Remove_All_Messages();
    Home_Screen(home.root, 1);
    // Accepts an empty text as well as one of spaces only, as both look blank on the screen.
    EXPECT_EQ(home.Text("txt_info")->GetText().find_first_not_of(' '), std::string::npos) << "a blank detail";
}

// Each frame closes a fifth of the difference, and a difference under ten is taken in one step.
// From 1000 below, 200 is added to leave 800, then 160 to leave 640.
TEST_F(HomeGame, TheBalanceRunsTowardsTheBankAndSnapsWithinTen) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    const double bank = Home_State().balance;
    Home_State().balance = bank - 5.0;
    Home_Screen_Animate_Balance(1.0f);
    EXPECT_EQ(Home_State().balance, bank);
    Home_State().balance = bank - 1000.0;
    Home_Screen_Animate_Balance(1.0f);
    EXPECT_DOUBLE_EQ(Home_State().balance, bank - 800.0);
    // A frame factor outside 0-5 counts as 1.
    Home_Screen_Animate_Balance(9.0f);
    EXPECT_DOUBLE_EQ(Home_State().balance, bank - 640.0);
}

// A delivered fixture message makes the day a match day; one whose fixture is gone starts no match and keeps the
// accept.
TEST_F(HomeGame, AMatchDayOffersItsButtonAndAGoneFixtureStartsNoMatch) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    HomeScene& home = *scene;
    CountingBlock* match = home.Block("Listener", 418);
    // Item 8000 has no fixture behind it. The source's type is enough to make this a match day,
    // while the module and the match itself need the fixture.
    Post(KT_MESSAGE_TEXT, cID(KTCORE_TYPEID_Fixture, 8000));
    Home_Screen(home.root, 1);
    EXPECT_TRUE(home.Active("Match_Day"));
    EXPECT_FALSE(home.Active("Next_Day"));
    EXPECT_FALSE(home.Active("menu_Module_1")) << "the gone fixture shows no module";
    // Accept elsewhere is dropped.
    home.ui.SetFocusedElement(home.Get("PCB_Next_Day"));
    input = UI_INPUT_ACCEPT;
    Home_Screen(home.root, 1);
    EXPECT_EQ(input, 0);
    EXPECT_FALSE(match->IsRunning());
    home.ui.SetFocusedElement(home.Get("PCB_Match_Day"));
    input = UI_INPUT_ACCEPT;
    Home_Screen(home.root, 1);
    EXPECT_FALSE(match->IsRunning());
    // The accept stays in place because no match began. On the other button, above, it was
    // cleared.
    EXPECT_EQ(input, UI_INPUT_ACCEPT);
}

// Days run between the home screen's frames, its inbox rebuilt each frame: the script lock is taken and released
// in pairs throughout, and no lock problem is reported.
TEST_F(HomeGame, DaysRunUnderTheScreenWithoutALockProblem) {
    Begin();
    ASSERT_FALSE(HasFatalFailure());
    HomeScene& home = *scene;
    // Lines logged while the game was starting are dropped, so the search at the end sees only
    // what these days produced.
    season_test::Game::Lines().clear();
    // The question state is global. One left over from an earlier test would upset the pending and
    // finished answers expected below.
    FR_Questions() = FR_Question_State();
    const int32_t locks = cBPC_ThreadLock::GetCount();
    Post(KT_MESSAGE_NEWS, cID(KTCORE_TYPEID_News, 1));
    // Advancing takes two calls: the first leaves the question pending, the second completes it
    // with 0. The screen rebuilds its list before, between and after them, which puts its lock use
    // next to each stage of the day.
    for (int32_t day = 0; day < 4; ++day) {
        Home_Screen(home.root, 1);
        EXPECT_EQ(Question_Advance_Day(nullptr, nullptr), FR_QUESTION_PENDING) << day;
        Home_Screen(home.root, 1);
        EXPECT_EQ(Question_Advance_Day(nullptr, nullptr), 0) << day;
        Home_Screen(home.root, 1);
        // Checked once a day, so a lock left behind is reported on the day it happened.
        EXPECT_EQ(cBPC_ThreadLock::GetCount(), locks) << day;
    }
    for (const std::string& line : season_test::Game::Lines())
        EXPECT_EQ(line.find("THREADLOCK PROBLEM"), std::string::npos) << line;
}

}  // namespace KT_UNITY_FILE
}  // namespace
