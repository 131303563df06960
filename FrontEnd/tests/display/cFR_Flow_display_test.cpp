/** @file cFR_Flow_display_test.cpp The world's flow project loaded as the start-up loads it, its first frame drawn. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "FR_Questions.h"
#include "FR_Screen_Home.h"
#include "FR_Screen_NameEntry.h"
#include "FR_Screens.h"
#include "KT_SeasonRun.h"
#include "NDS_Primers.h"
#include "UIP_ValueFormat.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Interface_User.h"
#include "cNDS_Store.h"
#include "kt_core.h"
#include "cFR_Flow.h"
#include "cFR_IF.h"
#include "cFR_Menu.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "cFR_System.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "cZE_System.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"
// After it: the frame draws with GL.
#include "FR_DisplayFrame.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

bool IsLight(const Rgb& p) { return p.r > 150 && p.g > 150 && p.b > 150; }

void Frame(cUI_System& ui, cFR_Flow& flow, bool whole_stack = false) { FR_DisplayFrame(ui, flow, whole_stack); }

TEST(FlowDisplay, TheProjectOpensTheTitleMenuAndTheFirstFrameDrawsItsEntries) {
    BPC_Error().ResetForTests();
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    harness.UI().GetClock().SetAveraging(false);
    {
        cFR_Flow flow;
        flow.Install(harness.UI());
        ASSERT_EQ(flow.Load_Project(), 1);
        ASSERT_EQ(flow.Get_System().Count(), 1);
        auto* menu = dynamic_cast<cFR_Menu*>(flow.Get_System().Get(0));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Get_File_Name(), "frontend_title");
        cUI_Scene* scene = menu->GetScene();
        ASSERT_NE(scene, nullptr) << "the built menu found among the menu resources";
        EXPECT_TRUE(menu->Is_Entry_Pending());

        Frame(harness.UI(), flow);
        EXPECT_EQ(harness.UI().GetCurrentScene(), scene);
        EXPECT_FALSE(menu->Is_Entry_Pending());
        EXPECT_EQ(flow.Get_Active_Menu(), menu);

        const MenuDescription description(KT_WORLD_FILE);
        const Picture picture;
        const struct {
            const char* element;
            const char* text;
        } entries[] = {{"NewGame", "New Game"}, {"LoadGame", "Load Game"}};
        for (const auto& e : entries) {
            auto* text = dynamic_cast<cUI_Text*>(scene->FindElementByName(e.element));
            ASSERT_NE(text, nullptr) << e.element;
            EXPECT_EQ(text->GetText(), e.text);
            const Rect box = description.Of("frontend_title", e.element);
            ASSERT_GT(box.w, 0) << e.element;
            EXPECT_GT(picture.Count(box, IsLight), 30) << "glyphs of " << e.element;
        }
        // Below the entries nothing light is drawn: the glyphs are the entries', not a light screen.
        const Rect below{100, 400, 400, 200};
        EXPECT_EQ(picture.Count(below, IsLight), 0);
        flow.Clear();
        harness.UI().SetCurrentScene(nullptr);
    }
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(FlowDisplay, TheCoreBusyMenuRisesOverTheTitleMenuWhileTheWordIsOne) {
    BPC_Error().ResetForTests();
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    harness.UI().GetClock().SetAveraging(false);
    {
        cFR_Flow flow;
        flow.Install(harness.UI());
        ASSERT_EQ(flow.Load_Project(), 1);
        cFR_System& stack = flow.Get_System();
        for (const char* name : {"hubsystem", "NoJobHub", "NoControl", "CoreBusy", "Search"})
            EXPECT_NE(stack.Find_Exception(name), nullptr) << name;
        int32_t word = 0;
        int32_t last = 0;
        ASSERT_EQ(stack.Arm_Exception("CoreBusy", &word, &last, 1), 1);
        const FR_RT_Exception* busy = stack.Find_Exception("CoreBusy");
        auto* title = dynamic_cast<cFR_Menu*>(stack.Get(0));
        ASSERT_NE(title, nullptr);

        const MenuDescription description(KT_WORLD_FILE);
        const Rect processing = description.Of("corebusy", "Processing");
        const Rect new_game = description.Of("frontend_title", "NewGame");
        ASSERT_GT(processing.w, 0);
        ASSERT_GT(new_game.w, 0);

        Frame(harness.UI(), flow, true);
        Frame(harness.UI(), flow, true);
        EXPECT_EQ(stack.Get_Active_Menu(), title);
        {
            const Picture picture;
            EXPECT_EQ(picture.Count(processing, IsLight), 0) << "nothing light where the busy text goes";
            EXPECT_GT(picture.Count(new_game, IsLight), 30);
        }

        word = 1;
        for (int frame = 0; frame < 12; ++frame) Frame(harness.UI(), flow, true);
        EXPECT_EQ(stack.Get_Active_Menu(), busy->menu) << "the raised menu has the input";
        EXPECT_EQ(last, 1);
        {
            const Picture picture;
            EXPECT_GT(picture.Count(processing, IsLight), 30) << "the busy text's glyphs over the title menu";
            EXPECT_GT(picture.Count(new_game, IsLight), 30) << "the title menu still drawn below";
        }

        word = 0;
        Frame(harness.UI(), flow, true);
        Frame(harness.UI(), flow, true);
        EXPECT_EQ(stack.Get_Active_Menu(), title);
        EXPECT_EQ(harness.UI().GetCurrentScene(), title->GetScene());
        {
            const Picture picture;
            EXPECT_EQ(picture.Count(processing, IsLight), 0) << "fallen";
            EXPECT_GT(picture.Count(new_game, IsLight), 30) << "the title menu drawn again";
        }
        flow.Clear();
        harness.UI().SetCurrentScene(nullptr);
    }
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The questions the new game's path asks, each heard and answered 0: the test's stand-ins for the core's start-up.
std::vector<int32_t> flow_display_asked;
template <int32_t Slot>
int32_t FlowDisplayHeard(void*, cFR_IF*) {
    flow_display_asked.push_back(Slot);
    return 0;
}

std::vector<FR_QuestionFunction> FlowDisplayQuestions() {
    std::vector<FR_QuestionFunction> table(69, nullptr);
    table[1] = FlowDisplayHeard<1>;
    table[36] = FlowDisplayHeard<36>;
    table[40] = FlowDisplayHeard<40>;
    return table;
}

// The menu file of the flow's active menu (an open copy of its node), or nothing.
std::string ActiveFile(cFR_Flow& flow) {
    const auto* menu = dynamic_cast<cFR_Menu*>(flow.Get_Active_Menu());
    return menu != nullptr ? menu->Get_File_Name() : std::string();
}

// Frames until the active menu shows the file, at most 20.
bool FramesUntil(cUI_System& ui, cFR_Flow& flow, const std::string& file) {
    for (int32_t i = 0; i < 20 && ActiveFile(flow) != file; ++i) Frame(ui, flow);
    return ActiveFile(flow) == file;
}

// Accept pressed and released on the element, as the view hands the key to the UI.
void AcceptOn(cUI_System& ui, cUI_Base* element) {
    ui.SetFocusedElement(element);
    ui.ProcessInput(1, UI_INPUT_ACCEPT, 1.0f);
    ui.ProcessInput(0, UI_INPUT_ACCEPT, 1.0f);
}

// The new game's name entry: a name typed into its field and a click on the field, as the window hands them on;
// true once the club selection follows.
bool PassNameEntry(cUI_System& ui, cFR_Flow& flow) {
    if (!FramesUntil(ui, flow, "name_entry")) return false;
    // Typed characters go through the game's character map, as the window's typing does.
    if (!cBPC_CharMap::Load(1252)) return false;
    cUI_Scene* scene = flow.Get_Active_Menu()->GetScene();
    auto* field = dynamic_cast<cUI_Text*>(scene != nullptr ? scene->FindElementByName("txt_EnterName") : nullptr);
    if (field == nullptr) return false;
    // The window hands typed characters to the focused text.
    ui.SetFocusedElement(field);
    for (const char c : std::string("Kim Lee")) field->OnChar(c);
    Frame(ui, flow, true);
    int32_t click = 0;
    int32_t* kept = FR_Frame_Input_Code;
    FR_Frame_Input_Code = &click;
    ui.SetFocusedElement(field);
    click = UI_INPUT_ACCEPT;
    Frame(ui, flow, true);
    FR_Frame_Input_Code = kept;
    EXPECT_EQ(NameEntry_Screen_State().submitted, 1) << "the click on the field submits the typed name";
    return FramesUntil(ui, flow, "club_selection");
}

TEST(FlowDisplay, AcceptOnNewGameAsksForTheNewCoreAndEntersTheClubSelection) {
    BPC_Error().ResetForTests();
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    harness.UI().GetClock().SetAveraging(false);
    UI_ClearScreenCallbacks();
    ASSERT_TRUE(cCallback_Master::Get().Register("Name Entry", NameEntry_Screen));
    flow_display_asked.clear();
    {
        cFR_Flow flow;
        flow.Install(harness.UI());
        ASSERT_EQ(flow.Load_Project(), 1);
        flow.Set_Questions(FlowDisplayQuestions());
        auto* title = dynamic_cast<cFR_Menu*>(flow.Get_System().Get(0));
        ASSERT_NE(title, nullptr);
        for (int32_t i = 0; i < 3; ++i) Frame(harness.UI(), flow);
        ASSERT_EQ(flow.Get_Active_Menu(), title);

        cUI_Base* new_game = title->GetScene()->FindElementByName("NewGame");
        ASSERT_NE(new_game, nullptr);
        AcceptOn(harness.UI(), new_game);
        ASSERT_TRUE(PassNameEntry(harness.UI(), flow)) << "the name entry, then the club selection entered";
        EXPECT_STREQ(KT_Interface_User().first_name, "Kim") << "the typed name kept";
        EXPECT_EQ(flow_display_asked, (std::vector<int32_t>{36, 40})) << "the new core and its second part once, the kick-start not yet";
        auto* selection = dynamic_cast<cFR_Menu*>(flow.Get_Active_Menu());
        ASSERT_NE(selection->GetScene(), nullptr);
        Frame(harness.UI(), flow);
        EXPECT_EQ(harness.UI().GetCurrentScene(), selection->GetScene());
        EXPECT_NE(selection->GetScene()->FindElementByName("Confirm"), nullptr);
        harness.UI().SetFocusedElement(nullptr);
        flow.Clear();
        harness.UI().SetCurrentScene(nullptr);
    }
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The kick-start question hears the node it is asked of: its context is the club the game starts with.
constexpr uint16_t kFlowDisplayClubType = 0x0C0B;
cID flow_display_kickstart_context;
int32_t FlowDisplayKickStart(void* data, cFR_IF* node) {
    flow_display_kickstart_context = node != nullptr ? node->Get_Context_ID() : cID();
    return FlowDisplayHeard<1>(data, node);
}

// The chosen club's field: the club the club list drove the button with.
int32_t FlowDisplayChosenClub(cNDS_Prime* p) {
    p->linked_id = p->source_id;
    p->text = "Chosen";
    return 1;
}

TEST(FlowDisplay, TheConfirmButtonHandsTheChosenClubToTheKickStartAndThePathReachesHome) {
    BPC_Error().ResetForTests();
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    harness.UI().GetClock().SetAveraging(false);
    UI_ClearScreenCallbacks();
    ASSERT_TRUE(cCallback_Master::Get().Register("Name Entry", NameEntry_Screen));
    flow_display_asked.clear();
    flow_display_kickstart_context = cID();
    {
        cFR_Flow flow;
        flow.Install(harness.UI());
        ASSERT_EQ(flow.Load_Project(), 1);
        std::vector<FR_QuestionFunction> questions = FlowDisplayQuestions();
        questions[1] = FlowDisplayKickStart;
        flow.Set_Questions(std::move(questions));
        auto* title = dynamic_cast<cFR_Menu*>(flow.Get_System().Get(0));
        ASSERT_NE(title, nullptr);
        for (int32_t i = 0; i < 3; ++i) Frame(harness.UI(), flow);
        AcceptOn(harness.UI(), title->GetScene()->FindElementByName("NewGame"));
        ASSERT_TRUE(PassNameEntry(harness.UI(), flow));
        auto* selection = dynamic_cast<cFR_Menu*>(flow.Get_Active_Menu());

        // The world's data stores with the chosen-club field's primer standing in for the game's: the club list
        // drives the confirm button, its target, with its club, and the button primes from it when accepted.
        cNDS_System* nds = harness.UI().GetNDS();
        ASSERT_NE(nds, nullptr);
        ASSERT_EQ(nds->Load_Contexts(), BPC_ERR_OK);
        ASSERT_EQ(nds->Register_Primer(17, 164, FlowDisplayChosenClub), 1);
        cUI_DataStoreLink* fake_stores = harness.UI().GetDataStores();
        harness.UI().SetDataStores(nds);
        const cID club(kFlowDisplayClubType, 7);
        cUI_Base* confirm = selection->GetScene()->FindElementByName("Confirm");
        ASSERT_NE(confirm, nullptr);
        confirm->SetLinkedField(club);
        confirm->GetNDSID().SetLinkedValue(club.GetValue());
        confirm->GetNDSID().SetSourceID(club);
        confirm->SetElementFlags(confirm->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH | cUI_Base::EF_PRIMED);
        AcceptOn(harness.UI(), confirm);
        const bool at_home = FramesUntil(harness.UI(), flow, "home");
        EXPECT_EQ(flow_display_asked, (std::vector<int32_t>{36, 40, 1})) << "new core, the start-up's second part, kick-start";
        EXPECT_EQ(flow_display_kickstart_context, club) << "the chosen club is the kick-start's context";
        EXPECT_TRUE(at_home) << "the path ends on the home screen";
        harness.UI().SetDataStores(fake_stores);
        harness.UI().SetFocusedElement(nullptr);
        flow.Clear();
        harness.UI().SetCurrentScene(nullptr);
    }
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The kick-start of the game's own question table, heard with the node it is asked of.
int32_t FlowDisplayRealKickStart(void* data, cFR_IF* node) {
    flow_display_kickstart_context = node != nullptr ? node->Get_Context_ID() : cID();
    flow_display_asked.push_back(1);
    return Question_KickStart(data, node);
}

// The item the select box shows.
cID FlowDisplayShownItem(cUI_Base* box) {
    cNDS_Store* store = box != nullptr ? box->GetStore() : nullptr;
    return store != nullptr ? cID::FromValue(store->GetSelectedAt(0)) : cID();
}

// The user's bank balance as the home screen writes it.
std::string FlowDisplayBalanceText(const cKT_Club& club) {
    const cKT_Accounts* accounts = KT_Accounts_Services().Find_User_Accounts(club.id);
    const double balance = accounts != nullptr ? accounts->current_balance : club.balance;
    char text[64];
    FormatMoneyText(static_cast<int32_t>(balance), text, sizeof text, 1);
    return text;
}

TEST(FlowDisplay, AClubChosenByTheKeysIsConfirmedToTheKickStartAndTheHomeScreenShowsItsBalance) {
    BPC_Error().ResetForTests();
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    cUI_System& ui = harness.UI();
    ui.GetClock().SetAveraging(false);
    UI_ClearScreenCallbacks();
    ASSERT_TRUE(FR_Register_Screen_Callbacks());
    Home_Screen_InitGlobals();
    int32_t input = 0;
    FR_Frame_Input_Code = &input;
    flow_display_asked.clear();
    flow_display_kickstart_context = cID();
    // The world's data stores with the game's own primers, as the game's start-up registers them.
    const FR_DisplayGamePrimers primers(ui);
    ASSERT_TRUE(primers.ready);
    {
        // The started world stands in for the new core and its second part, which the test's questions only hear:
        // the clubs are made in the second part.
        season_test::Game game;
        ASSERT_EQ(game.Start(11), BPC_ERR_OK);
        cFR_Flow flow;
        flow.Install(ui);
        ASSERT_EQ(flow.Load_Project(), 1);
        std::vector<FR_QuestionFunction> questions = FlowDisplayQuestions();
        questions[1] = FlowDisplayRealKickStart;
        flow.Set_Questions(std::move(questions));
        auto* title = dynamic_cast<cFR_Menu*>(flow.Get_System().Get(0));
        ASSERT_NE(title, nullptr);
        for (int32_t i = 0; i < 3; ++i) Frame(ui, flow);
        AcceptOn(ui, title->GetScene()->FindElementByName("NewGame"));
        ASSERT_TRUE(PassNameEntry(ui, flow));
        for (int32_t i = 0; i < 5; ++i) Frame(ui, flow);
        cUI_Scene* scene = flow.Get_Active_Menu()->GetScene();
        ASSERT_NE(scene, nullptr);
        cUI_Base* comp = scene->FindElementByName("SEL_Comp");
        cUI_Base* club_box = scene->FindElementByName("SEL_Club");
        ASSERT_NE(club_box, nullptr);
        const cID league = FlowDisplayShownItem(comp);
        const cID first = FlowDisplayShownItem(club_box);
        ASSERT_EQ(league.GetTypeIndex(), KTCORE_TYPEID_League) << "the shown country's first league";
        ASSERT_EQ(first.GetTypeIndex(), KTCORE_TYPEID_Club) << "the league's clubs listed";

        // The right key steps the club list once: the next club of the same league.
        ui.SetFocusedElement(club_box);
        ui.ProcessInput(1, UI_INPUT_RIGHT, 1.0f);
        ui.ProcessInput(0, UI_INPUT_RIGHT, 1.0f);
        for (int32_t i = 0; i < 3; ++i) Frame(ui, flow);
        const cID chosen = FlowDisplayShownItem(club_box);
        ASSERT_EQ(chosen.GetTypeIndex(), KTCORE_TYPEID_Club);
        EXPECT_NE(chosen, first) << "the key chose another club";
        const cKT_Club* club = KT_Game_Core->clubs.Find(chosen);
        ASSERT_NE(club, nullptr);
        EXPECT_EQ(club->competition, league);

        AcceptOn(ui, scene->FindElementByName("Confirm"));
        const bool at_home = FramesUntil(ui, flow, "home");
        EXPECT_EQ(flow_display_asked, (std::vector<int32_t>{36, 40, 1})) << "new core, the second part, kick-start";
        EXPECT_EQ(flow_display_kickstart_context, chosen) << "the chosen club is the kick-start's context";
        ASSERT_TRUE(at_home) << "the path ends on the home screen";
        EXPECT_EQ(Get_User_Club_ID(nullptr), chosen) << "the new manager took the chosen club";
        for (int32_t i = 0; i < 3; ++i) Frame(ui, flow);
        cUI_Scene* home = flow.Get_Active_Menu()->GetScene();
        ASSERT_NE(home, nullptr);
        auto* finances = dynamic_cast<cUI_Text*>(home->FindElementByName("TXT_Finances"));
        ASSERT_NE(finances, nullptr);
        EXPECT_EQ(finances->GetText(), FlowDisplayBalanceText(*club)) << "the home screen shows the chosen club's balance";
        ui.SetFocusedElement(nullptr);
        flow.Clear();
        ui.SetCurrentScene(nullptr);
    }
    FR_Frame_Input_Code = nullptr;
    Home_Screen_InitGlobals();
    UI_ClearScreenCallbacks();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace
