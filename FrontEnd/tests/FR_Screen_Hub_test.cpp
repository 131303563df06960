/** @file FR_Screen_Hub_test.cpp The hub's screen: its kinds, the entries it builds, their contexts over the sample
 * world, the favourites from the bookmarks, the highlighted column and the menus its entries open. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "FR_Hub_Table.h"
#include "FR_MenuResources.h"
#include "FR_Screen_Hub.h"
#include "FR_Screens.h"
#include "KT_SeasonRun.h"
#include "KT_StringFixtures.h"
#include "TestFolder.h"
#include "UI_Fakes.h"
#include "UI_NameHash.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_String.h"
#include "cFR_Flow.h"
#include "cFR_Menu.h"
#include "cFR_System.h"
#include "cESYS_Base.h"
#include "cKT_Character.h"
#include "cKT_Club.h"
#include "cKT_Interface_User.h"
#include "cKT_TypeInfo.h"
#include "cKT_User.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cUI_Base.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

constexpr uint16_t kMenu = UILIB_TYPEID::FlowBox;
const char* const kColumns[9] = {"home", "manager", "coach", "scout", "physio", "club", "competition", "favourites",
                                 "options"};

// A text element that keeps what it is given.
class HubText : public cUI_Base {
public:
    void SetDataText(const char* t) override {
        text = t != nullptr ? t : "";
        ++sets;
    }
    std::string text;
    int sets = 0;
};

int g_toggles = 0;
int32_t g_hub_word = 0;
void Toggle() {
    ++g_toggles;
    g_hub_word = g_hub_word != 0 ? 0 : 1;
}
std::vector<cID> g_sounds;
void Sound(cID resource) { g_sounds.push_back(resource); }

std::string Upper(std::string text) {
    cBPC_CharMap::MakeUpper(text.data());
    return text;
}

// The hub's scene as its menu file names it: a top element holding every element the screen looks up; each toolbar
// menu has a child, and both record the event blocks 401 and 402 restarted on them.
class HubScene {
public:
    HubScene() : scene(std::make_unique<cUI_Scene>()) {
        root = Make("Root", nullptr, new cUI_Base());
        Make("POLY_Full_Screen", root, new cUI_Base());
        for (int32_t c = 0; c < 9; ++c) {
            const std::string name = kColumns[c];
            cUI_Base* toolbar = Make("mnu_tb_" + name, root, new cUI_Base(), true);
            Make("icon_" + name, toolbar, new cUI_Base(), true);
            Make("vp_tb_" + name, root, new cUI_Base());
            Make("tex_tb_colour_" + name, root, new cUI_Base());
            cUI_Base* panel = Make("palette" + std::to_string(c + 1), root, new cUI_Base());
            panel->SetActive(1);
        }
        const struct {
            const char* stem;
            int count;
        } entries[] = {{"nhome1_", 1},  {"nmanager2_", 8}, {"ncoach3_", 3}, {"nscout4_", 4},  {"nphysio5_", 5},
                       {"nclub6_", 7},  {"ncomp7_", 3},    {"nfav8_", 12},  {"noption9_", 4}};
        for (const auto& e : entries)
            for (int n = 1; n <= e.count; ++n) Make(e.stem + std::to_string(n), root, new cUI_Base());
        for (int n = 1; n <= 12; ++n) Make("txt_Favourites" + std::to_string(n), root, new HubText());
    }
    cUI_Base* operator[](const std::string& name) const { return named.at(name); }
    HubText* Text(int n) const { return static_cast<HubText*>(named.at("txt_Favourites" + std::to_string(n))); }

    std::unique_ptr<cUI_Scene> scene;
    cUI_Base* root = nullptr;

private:
    cUI_Base* Make(const std::string& name, cUI_Base* parent, cUI_Base* e, bool blocks = false) {
        e->SetElementID(cID(RecordingElement::KIND, ++next));
        e->SetNameHash(UI_NameHash(name.c_str()));
        e->SetScene(scene.get());
        if (blocks) {
            auto* events = new TestEventSystem(e);
            events->ids = {Hub_Screen_State::BLOCK_HIGHLIGHT, Hub_Screen_State::BLOCK_UNHIGHLIGHT};
            e->SetEventSystem(events);
        }
        if (parent == nullptr) {
            scene->GetElements().push_back(e);
        } else {
            parent->AddChild(e, scene.get());
        }
        named[name] = e;
        return e;
    }
    uint16_t next = 0;
    std::map<std::string, cUI_Base*> named;
};

// The UI and a flow with the hub's toggle, the frame's input code and a recorded sound.
template <typename Base>
class HubFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        Before_Menus();
        if (this->HasFatalFailure()) return;
        FR_UseMenuFolder(folder, rm);
        if (this->HasFatalFailure()) return;
        UI_SetSceneLink(&link);
        ui.SetReadyCheck(&ready);
        ui.SetState(cUI_System::STATE_MENUS);
        flow.Install(ui);
        ui.SetHubCallback(Toggle);
        g_toggles = 0;
        g_hub_word = 0;
        g_sounds.clear();
        code = 0;
        FR_Frame_Input_Code = &code;
        FR_Hub_Play_Sound = Sound;
        TestLog().clear();
    }
    // What comes before the menus' folder replaces the paths.
    virtual void Before_Menus() { BPC_Error().ResetForTests(); }
    void TearDown() override {
        Hub_Screen_ResetState();
        FR_Frame_Input_Code = nullptr;
        FR_Hub_Refresh_Mark = nullptr;
        flow.Clear();
        ui.SetCurrentScene(nullptr);
        ui.SetFocusedElement(nullptr);
        rm.Reset();
        UI_SetSceneLink(nullptr);
        BPC_Error().ResetForTests();
        Base::TearDown();
    }
    // A menu of the flow with a scene of its own (one top element), the title number given.
    cFR_Menu* Template(uint16_t number, uint32_t title = 0, bool dialog = false) {
        auto* node = static_cast<cFR_Menu*>(flow.Create_Node(kMenu));
        node->Set_ID(cID(kMenu, number));
        node->Set_File_Name("menu_" + std::to_string(number));
        node->Set_Menu_Flags(node->Get_Menu_Flags() | title << cFR_Menu::MF_TITLE_SHIFT);
        node->Set_Dialog(dialog ? 1 : 0);
        if (cRM_Resource* r = FR_AddMenuResource(folder, rm, next_resource++, node->Get_File_Name())) {
            auto* scene = new cUI_Scene();
            auto* top = new cUI_Base();
            top->SetElementID(cID(RecordingElement::KIND, static_cast<uint16_t>(1000 + number % 1000)));
            top->SetScene(scene);
            scene->GetElements().push_back(top);
            r->SetLoaded(scene);
        }
        return node;
    }
    cFR_Menu* Open(uint16_t number, cID context) {
        auto* menu = dynamic_cast<cFR_Menu*>(system().Open_Menu(flow.Find_Node_By_ID(cID(kMenu, number)), nullptr, context));
        if (menu != nullptr) menu->Set_Active(1);
        return menu;
    }
    cFR_System& system() { return flow.Get_System(); }
    void Enter() { ASSERT_EQ(Hub_Screen(hub["Root"], 0), 1); }
    void Step(const std::string& focus, int32_t input = 0) {
        ui.SetFocusedElement(focus.empty() ? nullptr : hub[focus]);
        code = input;
        Hub_Screen(hub["Root"], 1);
    }
    static const Hub_Column& Column(int32_t c) { return Hub_Screen_Get_State().columns[c]; }

    TestFolder folder;
    cRM_System rm;
    cUI_System ui;
    FakeSceneLink link;
    FakeReadyCheck ready;
    cFR_Flow flow;
    HubScene hub;
    int32_t code = 0;
    uint16_t next_resource = 1;
    DebugCapture console;
};

// No game.
class HubScreen : public HubFixture<::testing::Test> {
protected:
    void TearDown() override {
        HubFixture::TearDown();
        BPC_Paths().Clear();
    }
};

TEST_F(HubScreen, IsTheScreenTableEntryAndAnswersEachKind) {
    ASSERT_TRUE(FR_Register_Screen_Callbacks());
    EXPECT_EQ(UI_FindScreenCallback("Hub"), Hub_Screen);

    cUI_Base loose;  // in no scene
    const struct {
        const char* what;
        cUI_Base* element;
        int32_t kind;
        int32_t answer;
        int32_t code_after;
        bool has_scene;
    } cases[] = {
        {"enter without element", nullptr, 0, 0, 0, false},
        {"enter outside a scene", &loose, 0, 0, 0, false},
        {"enter", hub["Root"], 0, 1, 0, true},
        {"step", hub["Root"], 1, 1, 0, true},
        {"unknown kind", hub["Root"], 5, 1, UI_INPUT_ACCEPT, true},
        {"leave", hub["Root"], 2, 1, 0, false},
    };
    for (const auto& c : cases) {
        code = UI_INPUT_ACCEPT;
        EXPECT_EQ(Hub_Screen(c.element, c.kind), c.answer) << c.what;
        EXPECT_EQ(code, c.code_after) << c.what;
        EXPECT_EQ(Hub_Screen_Get_State().scene != nullptr, c.has_scene) << c.what;
    }
    EXPECT_TRUE(Column(1).items.empty()) << "left: the entries are freed";
    EXPECT_EQ(g_toggles, 0) << "accept with nothing focused opens nothing";
}

// Each staff column's staff search chooses that column's post; no other entry chooses one.
TEST(HubPost, EachStaffSearchEntryChoosesItsColumnsPost) {
    const std::map<int32_t, uint16_t> posts = {
        {HUB_COACH, KTCORE_TYPEID_Coach}, {HUB_SCOUT, KTCORE_TYPEID_Scout}, {HUB_PHYSIO, KTCORE_TYPEID_Physio}};
    int32_t searches = 0;
    for (const Hub_Entry& e : kHubEntries) {
        SCOPED_TRACE(e.element);
        const bool search = e.node == HUB_STAFF_SEARCH_NODE;
        searches += search ? 1 : 0;
        EXPECT_EQ(Hub_Entry_Post(e), search ? posts.at(e.column) : 0);
    }
    EXPECT_EQ(searches, 3) << "one in each staff column";
}

TEST_F(HubScreen, EnteringBindsTheToolbarAndBuildsEveryColumnsEntries) {
    Enter();
    const Hub_Screen_State& s = Hub_Screen_Get_State();
    EXPECT_EQ(s.full_screen, hub["POLY_Full_Screen"]);
    const std::vector<std::vector<uint16_t>> nodes = {
        {6},
        {110, 1447, 754, 175, 7310, 1201, 1444, 1446},
        {807, 245, 177},
        {1203, 247, 1202, 177},
        {1382, 246, 176, 1442, 177},
        {1510, 5668, 1510, 1510, 1510, 1510, 1510},
        {174, 172, 173},
        std::vector<uint16_t>(12, 0),
        {2229, 2227, 2230, 2228},
    };
    const char* const stems[9] = {"nhome1_", "nmanager2_", "ncoach3_", "nscout4_", "nphysio5_",
                                  "nclub6_", "ncomp7_",    "nfav8_",   "noption9_"};
    for (int32_t c = 0; c < 9; ++c) {
        const std::string name = kColumns[c];
        const Hub_Column& column = Column(c);
        EXPECT_EQ(column.toolbar, hub["mnu_tb_" + name]) << name;
        EXPECT_EQ(column.viewport, hub["vp_tb_" + name]) << name;
        EXPECT_EQ(column.colour, hub["tex_tb_colour_" + name]) << name;
        ASSERT_EQ(column.panel, hub["palette" + std::to_string(c + 1)]) << name;
        EXPECT_FALSE(column.panel->IsActive()) << name << ": every panel starts hidden";
        ASSERT_EQ(column.items.size(), nodes[static_cast<size_t>(c)].size()) << name;
        for (size_t i = 0; i < column.items.size(); ++i) {
            const Hub_Item& item = column.items[i];
            EXPECT_EQ(item.element, hub[stems[c] + std::to_string(i + 1)]) << name << " " << i;
            const uint16_t number = nodes[static_cast<size_t>(c)][i];
            EXPECT_EQ(item.node, number == 0 ? cID() : cID(kMenu, number)) << name << " " << i;
            const bool favourite = c == Hub_Screen_State::FAVOURITES;
            EXPECT_EQ(item.text, favourite ? hub["txt_Favourites" + std::to_string(i + 1)] : nullptr) << name << i;
        }
    }
    // Without a game every context is empty, and the countries are not looked up.
    for (const Hub_Column& column : Hub_Screen_Get_State().columns)
        for (const Hub_Item& item : column.items) EXPECT_EQ(item.context, cID());

    // Entered again (the menu raised a second time): the lists are built anew, not appended to.
    Enter();
    EXPECT_EQ(Column(Hub_Screen_State::MANAGER).items.size(), 8u);
    EXPECT_EQ(Column(Hub_Screen_State::FAVOURITES).items.size(), 12u);
}

TEST_F(HubScreen, FocusMovingAlongTheToolbarSwitchesHighlightAndPanel) {
    Enter();
    const Hub_Screen_State& s = Hub_Screen_Get_State();
    const std::string home_tag = Tag(hub["mnu_tb_home"]), home_icon = Tag(hub["icon_home"]);
    const std::string manager_tag = Tag(hub["mnu_tb_manager"]), manager_icon = Tag(hub["icon_manager"]);

    Step("mnu_tb_home");
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"restart " + home_tag + " 401 on", "restart " + home_icon + " 401 on"}));
    EXPECT_TRUE(hub["palette1"]->IsActive());
    EXPECT_EQ(s.highlighted, hub["mnu_tb_home"]);

    TestLog().clear();
    Step("mnu_tb_home");
    EXPECT_TRUE(TestLog().empty()) << "the focus has not moved: no block restarts";

    Step("mnu_tb_manager");
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"restart " + home_tag + " 402 on", "restart " + home_icon + " 402 on",
                                                   "restart " + manager_tag + " 401 on",
                                                   "restart " + manager_icon + " 401 on"}));
    EXPECT_FALSE(hub["palette1"]->IsActive());
    EXPECT_TRUE(hub["palette2"]->IsActive());
    EXPECT_EQ(s.highlighted, hub["mnu_tb_manager"]);

    // Down into the panel: its column stays highlighted and shown.
    TestLog().clear();
    Step("nmanager2_3");
    Step("nmanager2_4");
    EXPECT_TRUE(TestLog().empty());
    EXPECT_TRUE(hub["palette2"]->IsActive());
    EXPECT_EQ(s.highlighted, hub["mnu_tb_manager"]);
    for (int p : {1, 3, 4, 5, 6, 7, 8, 9}) EXPECT_FALSE(hub["palette" + std::to_string(p)]->IsActive()) << p;
}

TEST_F(HubScreen, BackClosesTheHubAndAcceptOnAMissingMenuOpensNothing) {
    Template(6);
    Enter();
    Step("", UI_INPUT_BACK);
    EXPECT_EQ(g_toggles, 1);
    EXPECT_EQ(code, 0);
    // No user: the home target has no context. A focused entry whose menu the flow lacks has none either.
    for (const char* focus : {"mnu_tb_home", "nmanager2_1", "nfav8_1", "palette1"}) {
        Step(focus, UI_INPUT_ACCEPT);
        EXPECT_EQ(g_toggles, 1) << focus;
        EXPECT_EQ(system().Count(), 0) << focus;
        EXPECT_EQ(code, 0) << focus;
    }
}

TEST_F(HubScreen, BookmarkTitlesNameTheMenuAndUpperCaseIt) {
    kt_test::CoreStrings strings({{381, "empty"}, {416, "club page"}, {417, "settings"}});
    Template(110, 4001);
    Template(2229, 4002);
    Template(300);  // a title number of no text
    Enter();
    cFR_Selection_List& list = flow.Get_Selection();
    ASSERT_EQ(list.Add(cID(kMenu, 110), cID()), 0);
    ASSERT_EQ(list.Add(cID(kMenu, 2229), cID()), 1);
    ASSERT_EQ(list.Add(cID(kMenu, 300), cID()), 2);
    Step("");
    EXPECT_EQ(Hub_Screen_Get_Item_Title(0), "CLUB PAGE");
    EXPECT_EQ(Hub_Screen_Get_Item_Title(1), "SETTINGS");
    EXPECT_EQ(Hub_Screen_Get_Item_Title(2), " ");
    EXPECT_EQ(Hub_Screen_Get_Item_Title(3), " ") << "past the bookmarks";
    EXPECT_EQ(hub.Text(1)->text, "CLUB PAGE");
    EXPECT_EQ(hub.Text(2)->text, "SETTINGS");
    const Hub_Column& favourites = Column(Hub_Screen_State::FAVOURITES);
    EXPECT_EQ(favourites.items[0].node, cID(kMenu, 110));
    for (int n = 4; n <= 12; ++n) {
        EXPECT_EQ(hub.Text(n)->text, "EMPTY") << n << ": past the bookmarks, the empty text upper-cased";
        EXPECT_EQ(favourites.items[static_cast<size_t>(n - 1)].node, cID()) << n;
    }
    // Unchanged texts are not set again each frame.
    const int sets = hub.Text(1)->sets + hub.Text(5)->sets;
    Step("");
    EXPECT_EQ(hub.Text(1)->sets + hub.Text(5)->sets, sets);
}

TEST_F(HubScreen, BookmarksOfMenusTheFlowLacksAreRemovedAtTheFirstStep) {
    kt_test::CoreStrings strings({{381, "empty"}, {416, "club page"}});
    Template(110, 4001);
    Enter();
    cFR_Selection_List& list = flow.Get_Selection();
    list.Add(cID(kMenu, 4444), cID());  // a save's pair naming a menu of no flow
    list.Add(cID(kMenu, 110), cID());
    list.Add(cID(kMenu, 4445), cID());
    Step("");
    ASSERT_EQ(list.Get_Count(), 1);
    EXPECT_EQ(list.Get(0).id, cID(kMenu, 110));
    EXPECT_EQ(hub.Text(1)->text, "CLUB PAGE");
    EXPECT_EQ(hub.Text(2)->text, "EMPTY");
    EXPECT_EQ(hub.Text(3)->text, "EMPTY");
    // Nothing opens from an emptied entry.
    Step("nfav8_2", UI_INPUT_ACCEPT);
    EXPECT_EQ(g_toggles, 0);
    EXPECT_EQ(system().Count(), 0);
}

TEST_F(HubScreen, TheRefreshMarkRebuildsFavouritesThatChangedInPlace) {
    kt_test::CoreStrings strings({{381, "empty"}, {416, "club page"}, {417, "settings"}});
    Template(110, 4001);
    Template(2229, 4002);
    int32_t mark = 0;
    FR_Hub_Refresh_Mark = &mark;
    Enter();
    cFR_Selection_List& list = flow.Get_Selection();
    list.Add(cID(kMenu, 110), cID());
    Step("");
    EXPECT_EQ(hub.Text(1)->text, "CLUB PAGE");
    // Another pair in the same place: the count has not changed, the list is not full.
    list.Remove(cID(kMenu, 110), cID());
    list.Add(cID(kMenu, 2229), cID());
    Step("");
    EXPECT_EQ(hub.Text(1)->text, "CLUB PAGE") << "nothing tells the screen";
    mark = 1;
    Step("");
    EXPECT_EQ(hub.Text(1)->text, "SETTINGS");
    EXPECT_EQ(mark, 0) << "the mark is the screen's to clear";
    EXPECT_EQ(Column(Hub_Screen_State::FAVOURITES).items[0].node, cID(kMenu, 2229));

    // A full list is compared entry by entry.
    for (int n = 1; n < 12; ++n) list.Add(cID(kMenu, 110), cID());
    Step("");
    ASSERT_EQ(list.Get_Count(), 12);
    EXPECT_EQ(hub.Text(12)->text, "CLUB PAGE");
    list.Remove(cID(kMenu, 110), cID());
    list.Add(cID(kMenu, 2229), cID());
    Step("");
    EXPECT_EQ(Column(Hub_Screen_State::FAVOURITES).items[11].node, cID(kMenu, 2229));
    EXPECT_EQ(hub.Text(12)->text, "SETTINGS");
}

// The built sample world with a new game and its user at the home country's first club.
class HubGame : public HubFixture<season_test::Season_Suite> {
protected:
    // The game first, on the suite's paths (an earlier test's menu folder replaced them).
    void Before_Menus() override {
        season_test::Start_Suite(built->Path("Data"), *season_test::Season_Suite::folder);
        ASSERT_EQ(game.Start(7), BPC_ERR_OK);
        user = game.Take_Home_Club();
        ASSERT_NE(KT_Current_User(), nullptr);
        club = KT_Current_User()->Get_Club();
        ASSERT_NE(club, nullptr);
    }
    season_test::Game game;
    cID user;
    cKT_Club* club = nullptr;
};

TEST_F(HubGame, ContextsFollowTheUserAndHisClubsStaff) {
    ASSERT_TRUE(club->staff.coach.GetTypeIndex() == KTCORE_TYPEID_Coach && club->staff.scout.GetItemIndex() != 0 &&
                club->staff.physio.GetItemIndex() != 0)
        << "the arriving user's club has its staff";
    Enter();
    const struct {
        const char* situation;
        bool scout, club;
    } cases[] = {{"a user with his club's staff", true, true},
                 {"a club without scout", false, true},
                 {"a user without a club", false, false}};
    const cID coach = club->staff.coach, scout = club->staff.scout, physio = club->staff.physio;
    for (const auto& c : cases) {
        if (!c.scout) club->staff.scout = cID();
        if (!c.club) KT_Current_User()->Set_Club_ID(cID());
        Step("");
        const struct {
            int32_t column;
            cID expected;
        } columns[] = {{Hub_Screen_State::MANAGER, user},
                       {Hub_Screen_State::COACH, c.club ? coach : cID()},
                       {Hub_Screen_State::SCOUT, c.scout ? scout : cID()},
                       {Hub_Screen_State::PHYSIO, c.club ? physio : cID()}};
        for (const auto& col : columns)
            for (const Hub_Item& item : Column(col.column).items) {
                // The staff search opens for an empty post with the user's club in the missing holder's place.
                const bool stand_in = item.post != 0 && col.expected.GetItemIndex() == 0;
                EXPECT_EQ(item.context, stand_in ? Get_User_Club_ID(nullptr) : col.expected)
                    << c.situation << ", " << kColumns[col.column];
            }
    }
    // Built with his club: the home, club, competition and options entries take the user and the countries.
    const std::vector<cID> club_contexts = {cID(KTCORE_TYPEID_Country, 29), user, cID(KTCORE_TYPEID_Country, 34),
                                            cID(KTCORE_TYPEID_Country, 45), cID(KTCORE_TYPEID_Country, 36),
                                            cID(KTCORE_TYPEID_Country, 82), cID(KTCORE_TYPEID_Country, 76)};
    for (size_t i = 0; i < club_contexts.size(); ++i)
        EXPECT_EQ(Column(Hub_Screen_State::CLUB).items[i].context, club_contexts[i]) << i;
    for (int32_t c : {Hub_Screen_State::HOME, Hub_Screen_State::COMPETITION, Hub_Screen_State::OPTIONS})
        for (const Hub_Item& item : Column(c).items) EXPECT_EQ(item.context, user) << kColumns[c];

    // Without a club the staff entries open nothing, and nothing breaks.
    Template(807);
    Step("ncoach3_1", UI_INPUT_ACCEPT);
    EXPECT_EQ(g_toggles, 0);
    EXPECT_EQ(system().Count(), 0);
}

TEST_F(HubGame, AMissingCountryIsReportedAndItsEntryOpensNothing) {
    const std::string name = game.core->countries.GetName();
    ASSERT_EQ(game.core->countries.Remove_Item(45), BPC_ERR_OK);
    Template(1510);
    season_test::Game::Lines().clear();  // the game collects the debug output
    Enter();
    const std::string report = "COLLECTION ERROR: [" + name + "] Indexing NULL item with [] operator at index [45]";
    EXPECT_EQ(std::count_if(season_test::Game::Lines().begin(), season_test::Game::Lines().end(),
                            [&](const std::string& line) { return line.find(report) != std::string::npos; }),
              1)
        << "the empty line is reported";
    EXPECT_EQ(Column(Hub_Screen_State::CLUB).items[3].context, cID());
    EXPECT_EQ(Column(Hub_Screen_State::CLUB).items[2].context, cID(KTCORE_TYPEID_Country, 34)) << "the others stay";
    Step("nclub6_4", UI_INPUT_ACCEPT);
    EXPECT_EQ(g_toggles, 0);
    EXPECT_EQ(system().Count(), 0);
}

TEST_F(HubGame, AcceptOpensTheEntrysMenuWithItsContext) {
    cFR_Menu* home = Template(6);
    Template(110);
    Template(1510);
    Template(2229, 0, true);
    Enter();
    const cID england(KTCORE_TYPEID_Country, 29), second(KTCORE_TYPEID_Country, 34);

    // The home toolbar: the stack is deactivated, the hub's top element bound, menu 6 opened for the user.
    cFR_Menu* under = Open(110, user);
    flow.Set_Forced_Context(cID(KTCORE_TYPEID_Club, 3));
    Step("mnu_tb_home", UI_INPUT_ACCEPT);
    EXPECT_EQ(g_toggles, 1);
    ASSERT_EQ(system().Count(), 2);
    EXPECT_TRUE(under->Is_Finished()) << "the stack below is closed";
    cFR_Base* opened = system().Get(1);
    EXPECT_EQ(opened->Get_ID(), home->Get_ID());
    EXPECT_EQ(opened->Get_Context_ID(), user) << "the entry's context, not the forced one";
    EXPECT_EQ(opened->Get_Source_Element(), hub["Root"]);
    EXPECT_EQ(hub["Root"]->GetLinkedField(), user);
    EXPECT_EQ(flow.Get_Forced_Context(), cID());
    EXPECT_TRUE(g_sounds.empty());

    // The menu already showing below only closes the hub.
    flow.Clear();
    Template(110);
    Template(1510);
    Template(2229, 0, true);
    g_toggles = 0;
    Open(110, user);
    Step("nmanager2_2", UI_INPUT_ACCEPT);  // 1447: not in the flow, nothing
    EXPECT_EQ(g_toggles, 0);
    Step("nmanager2_1", UI_INPUT_ACCEPT);
    EXPECT_EQ(g_toggles, 1);
    EXPECT_EQ(system().Count(), 1);
    EXPECT_FALSE(system().Get(0)->Is_Finished());

    // Except the countries' menu, reopened with the entry's country.
    cFR_Menu* countries = Open(1510, england);
    Step("nclub6_3", UI_INPUT_ACCEPT);
    EXPECT_EQ(g_toggles, 2);
    ASSERT_EQ(system().Count(), 2);
    EXPECT_EQ(system().Get(1), countries);
    EXPECT_EQ(countries->Get_Context_ID(), second);
    EXPECT_FALSE(countries->Is_Finished());

    // A dialog opens over the top active menu with its sound; the stack stays.
    Step("noption9_1", UI_INPUT_ACCEPT);
    EXPECT_EQ(g_toggles, 3);
    ASSERT_EQ(system().Count(), 3);
    EXPECT_EQ(system().Get(2)->Get_ID(), cID(kMenu, 2229));
    EXPECT_EQ(system().Get(2)->Get_Context_ID(), user);
    ASSERT_NE(countries->GetScene(), nullptr);
    EXPECT_EQ(system().Get(2)->Get_Source_Element(), countries->GetScene()->GetElements().front());
    EXPECT_FALSE(countries->Is_Finished());
    EXPECT_EQ(g_sounds, (std::vector<cID>{cID(4, 14006)}));
}

TEST_F(HubGame, AScreenOpenedFromTheHubKeepsTheDeskBeneathItForItsWayBack) {
    Template(6);
    Template(110);
    Template(1447);
    Template(2229);
    Enter();

    // Over the home screen: the screens above it close, the home screen stays active beneath the new one.
    cFR_Menu* title = Open(110, user);
    cFR_Menu* home = Open(6, user);
    cFR_Menu* profile = Open(1447, user);
    Step("noption9_1", UI_INPUT_ACCEPT);
    ASSERT_EQ(system().Count(), 4);
    EXPECT_TRUE(title->Is_Finished());
    EXPECT_TRUE(profile->Is_Finished());
    EXPECT_FALSE(home->Is_Finished()) << "the desk stays";
    EXPECT_TRUE(home->Is_Active());
    EXPECT_EQ(system().Get(3)->Get_ID(), cID(kMenu, 2229));
    EXPECT_FALSE(system().Get(3)->Is_Finished());

    // The home screen left for another menu (inactive below it) is taken up again beneath the new screen.
    flow.Clear();
    Template(6);
    Template(110);
    Template(2229);
    home = Open(6, user);
    home->Set_Active(0);
    cFR_Menu* other = Open(110, user);
    Step("noption9_1", UI_INPUT_ACCEPT);
    ASSERT_EQ(system().Count(), 3);
    EXPECT_TRUE(other->Is_Finished());
    EXPECT_TRUE(home->Is_Active()) << "the desk taken up again";
    EXPECT_FALSE(home->Is_Finished());

    // Without the home screen the menu the hub rose over is the desk.
    flow.Clear();
    Template(110);
    Template(2229);
    cFR_Menu* below = Open(110, user);
    Step("noption9_1", UI_INPUT_ACCEPT);
    ASSERT_EQ(system().Count(), 2);
    EXPECT_FALSE(below->Is_Finished());
    EXPECT_TRUE(below->Is_Active());
}

// A pop-up's link through the flow's hook the UI calls: every menu closes as the link asks, and the desk is opened
// again at once beneath the new screen as it was, so that the screen's way back leads to it. The pop-up, which its
// opener deletes, is no source of the screen; a dialog keeps the top element of the menu it was opened over.
TEST_F(HubScreen, ATipsLinkClosesEveryMenuAndOpensTheDeskAgainBeneathItsScreen) {
    const cID context(kMenu, 77);
    Template(6);
    Template(110);
    Template(1447);
    Template(2229, 0, true);
    cUI_FlowLink& link = flow;
    const auto Link = [&](uint16_t number, cFR_Menu* over) {
        cUI_Base* popup = over != nullptr && over->GetScene() != nullptr ? over->GetScene()->GetElements().front() : nullptr;
        return dynamic_cast<cFR_Menu*>(link.Open_Linked_Menu(popup, context, flow.Find_Node_By_ID(cID(kMenu, number))));
    };

    // The home screen left for another menu, the pop-up opened on that one.
    cFR_Menu* home = Open(6, context);
    cFR_Menu* title = Open(110, context);
    home->Set_Active(0);
    const bool returns = home->Get_Return();
    cFR_Menu* profile = Link(1447, title);
    ASSERT_NE(profile, nullptr);
    ASSERT_EQ(system().Count(), 3);
    EXPECT_TRUE(title->Is_Finished()) << "every other menu closes";
    EXPECT_FALSE(home->Is_Finished()) << "the desk opened again";
    EXPECT_TRUE(home->Is_Active());
    EXPECT_EQ(home->Get_Return(), returns) << "as it was";
    EXPECT_EQ(system().Get(2), profile);
    EXPECT_EQ(profile->Get_Context_ID(), context);
    EXPECT_EQ(profile->Get_Source_Element(), nullptr);

    // The desk's own link: taken up again, nothing opened beneath it.
    cFR_Menu* again = Link(6, profile);
    EXPECT_EQ(again, home);
    EXPECT_TRUE(profile->Is_Finished());
    EXPECT_FALSE(home->Is_Finished());
    EXPECT_EQ(home->Get_Return(), returns);

    // A dialog over the desk.
    cFR_Menu* dialog = Link(2229, home);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(home->Is_Finished());
    EXPECT_EQ(dialog->Get_Source_Element(), home->GetScene()->GetElements().front());

    // Without the home screen the menu on top is the desk.
    flow.Clear();
    Template(110);
    Template(1447);
    cFR_Menu* below = Open(110, context);
    ASSERT_NE(Link(1447, below), nullptr);
    ASSERT_EQ(system().Count(), 2);
    EXPECT_FALSE(below->Is_Finished());
    EXPECT_TRUE(below->Is_Active());
}

TEST_F(HubGame, FavouritesLoseBookmarksOfStaffWhoLeft) {
    kt_test::CoreStrings strings({{381, "empty"}, {416, "physio room"}, {417, "office"}});
    Template(1382, 4001);
    Template(110, 4002);
    const cID physio = club->staff.physio, coach = club->staff.coach;
    ASSERT_EQ(physio.GetTypeIndex(), KTCORE_TYPEID_Physio);
    cFR_Selection_List& list = flow.Get_Selection();
    list.Add(cID(kMenu, 1382), physio);
    list.Add(cID(kMenu, 110), user);
    list.Add(cID(kMenu, 1382), coach);
    list.Add(cID(kMenu, 110), cID(KTCORE_TYPEID_Club, 9999));  // an object of no world
    Enter();
    Step("");
    ASSERT_EQ(list.Get_Count(), 3) << "the club of no world is gone at once";
    cBPC_String name;
    ASSERT_NE(cKT_TypeInfo::Get_Display_Name(physio, &name), 0);
    EXPECT_EQ(hub.Text(1)->text, Upper(std::string("physio room : ") + name.c_str()));
    EXPECT_EQ(hub.Text(2)->text, "OFFICE");
    EXPECT_EQ(hub.Text(4)->text, "EMPTY");

    // The physio's career history goes (he has left the game): his bookmark and its entry go at the next frame.
    dynamic_cast<cKT_Character*>(ESYS_ResolveEntity(physio))->Release_CV();
    Step("");
    ASSERT_EQ(list.Get_Count(), 2);
    EXPECT_EQ(list.Get(0).context, user);
    EXPECT_EQ(hub.Text(1)->text, "OFFICE");
    EXPECT_EQ(hub.Text(3)->text, "EMPTY");
    EXPECT_EQ(Column(Hub_Screen_State::FAVOURITES).items[2].node, cID());
    Step("nfav8_3", UI_INPUT_ACCEPT);
    EXPECT_EQ(g_toggles, 0) << "an emptied favourite opens nothing";

    // A coach gone from the collection likewise.
    game.core->coaches.Remove_Item(coach.GetItemIndex());
    Step("");
    ASSERT_EQ(list.Get_Count(), 1);
    EXPECT_EQ(hub.Text(2)->text, "EMPTY");
}

}  // namespace KT_UNITY_FILE
}  // namespace
