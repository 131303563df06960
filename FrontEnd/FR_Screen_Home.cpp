/** @file FR_Screen_Home.cpp The home screen's set-up, frame order, guidance checks, buttons and animations. */
#include "FR_Screen_Home.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "BPC_TypeIDs.h"
#include "FR_Screens.h"
#include "UIP_ValueFormat.h"
#include "cBPC_TypeID_System.h"
#include "cIPES_System.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Fix_System.h"
#include "cKT_Interface_User.h"
#include "cKT_ScoreSystem.h"
#include "cUIP_Focus_System.h"
#include "cUIP_ScrollBar.h"
#include "cUIP_TabList.h"
#include "cUI_EVB.h"
#include "cUI_FlowLink.h"
#include "cUI_InputState.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "cUI_ToolTipLink.h"
#include "cZE_Display.h"
#include "kt_core.h"

namespace {

// Drives the home menu from one shared state record: set-up looks the scene's elements up by name,
// and the frame code then works on the stored pointers, where a null means the element was not
// found. A frame runs two guidance checks, either of which can end it, then the list work on tab
// 0, the button groups, the Enter key and the two number animations. Button visibility goes
// through gathered facts, a decision that touches no element and a step that applies it. The score
// animation writes to the score system as well as to the screen.
constexpr float HOME_SCORE_IN_X = 650.0f;
// The panel's resting x: set-up parks it here, and Home_Screen_Animate_Score slides it to 650 and
// back.
constexpr float HOME_SCORE_OUT_X = 1300.0f;
constexpr float HOME_SCORE_Y = -50.0f;

// A null scene, an unknown name and an element of another type all give null, so callers need a
// single null check.
template <typename T>
T* Home_Find(cUI_Scene* scene, const char* name) {
    return scene != nullptr ? dynamic_cast<T*>(scene->FindElementByName(name)) : nullptr;
}

// Expects a scene that is not null and a module number that starts at 1, not the index into the
// modules array.
void Home_Find_Module(cUI_Scene* scene, Home_Module& m, int32_t n) {
    char name[64];
    // Puts the number between prefix and suffix: for n = 2, "tex_Module" and "_Col" give
    // "tex_Module2_Col". The buffer is shared with the loop below, so a built name lasts only
    // until the next lookup.
    const auto find = [&](const char* prefix, const char* suffix) {
        std::snprintf(name, sizeof name, "%s%d%s", prefix, n, suffix);
        return scene->FindElementByName(name);
    };
    m.menu = find("menu_Module_", "");
    m.colour = find("tex_Module", "_Col");
    m.icon = find("vp_Module", "_type");
    m.badge = find("vp_Module", "_Badge");
    // Slot 0 is the number itself and slots 1 to 4 are its shadows, whose names carry the module
    // number first: module 2, shadow 1 is "TXT_Squad_No_shadow2_1".
    m.squad[0] = dynamic_cast<cUI_Text*>(find("TXT_Squad_No", ""));
    for (int32_t s = 1; s < Home_Module::SQUAD_TEXTS; ++s) {
        std::snprintf(name, sizeof name, "TXT_Squad_No_shadow%d_%d", n, s);
        m.squad[s] = dynamic_cast<cUI_Text*>(scene->FindElementByName(name));
    }
    m.title = dynamic_cast<cUI_Text*>(find("txt_Module", "_Title"));
    m.info = dynamic_cast<cUI_Text*>(find("txt_Module", "_Info"));
    m.kind = find("tex_module", "_type");
    m.frame = find("tex_Module", "");
}

// Item index 0 stands for no club. Without a game core the ID stays a default one and is not
// looked up.
bool Home_User_Has_Club() {
    const cID club = KT_Game_Core != nullptr ? Get_User_Club_ID(nullptr) : cID();
    return club.GetItemIndex() != 0 && club.GetTypeIndex() == KTCORE_TYPEID_Club;
}

// The user's bank balance: his accounts while he holds the club, else the club's own.
double Home_Bank_Balance() {
    const cKT_Club* club = Home_User_Has_Club() ? Get_User_Club() : nullptr;
    if (club == nullptr) return 0.0;
    const cKT_Accounts* accounts = KT_Accounts_Services().Find_User_Accounts(club->id);
    return accounts != nullptr ? accounts->current_balance : club->balance;
}

// Limits the value before the cast, because converting a double outside the int32_t range is
// undefined: 3000000000.0 gives 2147483647. The negated comparison also catches NaN, which gives
// INT32_MIN. Values in range lose their fraction towards zero.
int32_t Home_Whole(double value) {
    if (!(value > -2147483648.0)) return INT32_MIN;
    if (!(value < 2147483647.0)) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// The number is limited to 32 bits by Home_Whole first. The redraw bit is added to the change
// flags already set, so other pending changes are kept.
void Home_Show_Amount(cUI_Text* text, double value, int32_t money) {
    if (text == nullptr) return;
    char buffer[64];
    FormatMoneyText(Home_Whole(value), buffer, sizeof buffer, money);
    text->SetText(buffer);
    text->SetChangeFlags(text->GetChangeFlags() | cUI_Base::CH_REDRAW);
}

void Home_Show_Number(cUI_Text* text, int32_t value) {
    if (text == nullptr) return;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    text->SetText(buffer);
    text->SetChangeFlags(text->GetChangeFlags() | cUI_Base::CH_REDRAW);
}

// Stores the real balance as the shown one, so Home_Screen_Animate_Balance has nothing to count
// until the balance changes again.
void Home_Show_Balance() {
    Home_State().balance = Home_Bank_Balance();
    Home_Show_Amount(Home_State().finances, Home_State().balance, 1);
}

void Home_Show_Score_Texts() {
    const cKT_ScoreSystem& score = KT_ScoreSystem();
    Home_Show_Amount(Home_State().score, score.period_sum, 0);
    Home_Show_Amount(Home_State().manager_xp, score.total, 0);
}

// Writes the title texts only; the separate level texts are written by Home_Screen_Animate_Score
// when a level change is coming.
void Home_Show_Level_Titles() {
    const int32_t level = KT_ScoreSystem().Get_Level(cKT_ScoreSystem::CURRENT);
    for (cUI_Text* title : Home_State().level_title) Home_Show_Number(title, level);
}

void Home_Set_Active(cUI_Base* element, int32_t on) {
    if (element != nullptr) element->SetActive(on);
}

// -1 without the block, 0 for a block that is no sequence, 1 once it is restarted and run at once.
int32_t Home_Run_Block(cUI_Base* element, int32_t block_id) {
    cUI_EVB* block = element != nullptr ? element->FindEventBlock(block_id) : nullptr;
    if (block == nullptr) return -1;
    if (!block->IsSequence()) return 0;
    // The restart comes before the run, so the sequence starts from its beginning even if it was
    // already under way.
    element->RestartEventBlock(block_id, 1);
    block->Run(0.0f, 2.0f);
    return 1;
}

int32_t Home_Input_Code() { return FR_Frame_Input_Code != nullptr ? *FR_Frame_Input_Code : 0; }
// Writes through the shared pointer, so whatever reads the same code later in the frame no longer
// sees the key press.
void Home_Clear_Input_Code() {
    if (FR_Frame_Input_Code != nullptr) *FR_Frame_Input_Code = 0;
}

cUI_Base* Home_Focus() {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetFocusedElement() : nullptr;
}

void Home_Play_Sound(uint16_t number) { cIPES_System::Get().PlaySoundByID(4, number, false, 1.0f, 1.0f); }

// A post counts as filled when its ID has an item index, is of the expected type and still leads
// to an object. Without the type registry nothing resolves, so every post looks empty.
bool Home_Staff_Resolves(cID id, uint16_t type) {
    if (id.GetItemIndex() == 0 || id.GetTypeIndex() != type) return false;
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    return types != nullptr && types->GetObject(type, &id) != nullptr;
}

float Home_Frame_Factor() {
    const cZE_Display* display = cZE_Display::GetCurrent();
    const float f = display != nullptr ? display->GetFrameTimeScale() : 1.0f;
    // Zero, negative, NaN and values from 5 up become 1, so a long stall does not make the
    // animations jump.
    return f > 0.0f && f < 5.0f ? f : 1.0f;
}

// The score panel's x moved towards the target by the share; within 1 it snaps. True once it is there.
bool Home_Slide_Score(float target, float share) {
    cUI_Base* dialog = Home_State().score_dialog;
    // A missing panel counts as arrived, so the score animation moves on to its next state instead
    // of waiting for it.
    if (dialog == nullptr) return true;
    const ZVec3f p = dialog->GetPositionEx(true);
    // Covers a share of the remaining way: from 1300 towards 650 with share 0.1 the steps are
    // 1235, then 1176.5. Such steps shrink without landing on the target, hence the snap below 1,
    // which comes at the 62nd step for this distance.
    float x = p.x + (target - p.x) * share;
    const bool there = std::fabs(target - x) < 1.0f;
    if (there) x = target;
    dialog->SetLocalPositionIfChanged(ZVec3f{x, p.y, p.z});
    return there;
}

}  // namespace

Home_Screen_State& Home_State() {
    static Home_Screen_State state;
    return state;
}

// Destroys the record and builds it again in the same storage, so references got from Home_State()
// stay valid while the values and the list start afresh.
void Home_Screen_InitGlobals() {
    Home_Screen_State& s = Home_State();
    s.~Home_Screen_State();
    new (&s) Home_Screen_State();
}

void Home_Screen_Clear_Missing_Staff() { Home_State().missing_staff_type = 0; }

// Called by Home_Screen_Check_Missing_Staff once the type is stored, and skipped while null.
void (*Home_Missing_Staff_Hook)(uint16_t type) = nullptr;

int32_t Home_Screen(cUI_Base* element, int32_t kind) {
    // Set-up is handled before the active-menu test, so it also runs when the menu is not showing
    // yet.
    if (kind == 0) return Home_Screen_Enter(element);
    if (kind == 2) return 1;
    if (element == nullptr || !cUIP_Focus_System::IsMenuActive(element->GetScene(), false)) return 1;
    if (kind == 1) {
        Home_Screen_Update(element);
    } else if ((kind == 101 || kind == 538) && Home_State().manager_xp != nullptr) {
        // The null test above keeps these kinds from refreshing the score when set-up has not
        // found its text.
        Home_Screen_Refresh_Score();
    }
    return 1;
}

int32_t Home_Screen_Enter(cUI_Base* element) {
    cUI_Scene* scene = element != nullptr ? element->GetScene() : nullptr;
    // Leaves before the state is touched, so references from an earlier set-up remain.
    if (scene == nullptr) return 0;
    Home_Screen_State& s = Home_State();
    s.scene = scene;
    s.listener = scene->FindElementByName("Listener");
    s.master_spawner = scene->FindElementByName("Master_Spawner");
    s.match_day = scene->FindElementByName("Match_Day");
    s.next_day = scene->FindElementByName("Next_Day");
    s.tabs = Home_Find<cUIP_TabList>(scene, "PCTL_122");
    s.yes_no = scene->FindElementByName("Yes_No");
    s.talk_dismiss = scene->FindElementByName("Talk_Dismiss");
    s.confirm = scene->FindElementByName("Confirm");
    s.tickertape = Home_Find<cUI_Text>(scene, "text_Tickertape");
    s.spawner1 = scene->FindElementByName("poly_spawner1");
    s.spawner2 = scene->FindElementByName("poly_spawner2");
    s.scroll = Home_Find<cUIP_ScrollBar>(scene, "sb_modulescroll");
    s.focus_marker = scene->FindElementByName("tex_Module_Focus");
    s.button_yes = scene->FindElementByName("PCB_Yes");
    s.button_no = scene->FindElementByName("PCB_No");
    s.button_talk = scene->FindElementByName("PCB_Talk");
    s.button_confirm = scene->FindElementByName("PCB_Confirm");
    s.button_match_day = scene->FindElementByName("PCB_Match_Day");
    s.button_next_day = scene->FindElementByName("PCB_Next_Day");
    s.info = Home_Find<cUI_Text>(scene, "txt_info");
    s.info_shadow = Home_Find<cUI_Text>(scene, "txt_info_shadow");
    s.staff_small = scene->FindElementByName("tex_staff_small");
    s.staff_large = scene->FindElementByName("tex_staff_Large");
    s.item_small = scene->FindElementByName("vp_item_small");
    s.item = scene->FindElementByName("vp_item");
    s.number[0] = Home_Find<cUI_Text>(scene, "txt_info_no");
    for (int32_t i = 1; i < Home_Module::SQUAD_TEXTS; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "txt_info_no_shad%d", i);
        s.number[i] = Home_Find<cUI_Text>(scene, name);
    }
    s.score_dialog = scene->FindElementByName("Dialog_Score");
    s.score = Home_Find<cUI_Text>(scene, "txt_Score");
    s.manager_xp = Home_Find<cUI_Text>(scene, "TXT_ManagerXP");
    s.star = scene->FindElementByName("tex_Manager_star");
    const char* const levels[3] = {"txt_Manager_lvl", "txt_Manager_lvl_Shadow1", "txt_Manager_lvl_Shadow2"};
    const char* const titles[3] = {"txt_Manager_lvl_title", "txt_Manager_lvl_Shadow1_title",
                                   "txt_Manager_lvl_Shadow2_title"};
    for (int32_t i = 0; i < 3; ++i) {
        s.level[i] = Home_Find<cUI_Text>(scene, levels[i]);
        s.level_title[i] = Home_Find<cUI_Text>(scene, titles[i]);
    }
    s.finances = Home_Find<cUI_Text>(scene, "TXT_Finances");
    s.inbox_data = scene->FindElementByName("menu_inbox_data");

    if (s.tickertape != nullptr) s.tickertape->SetTextOptions(s.tickertape->GetTextOptions() | cUI_Text::TXO_BIT23);
    // Parks the panel out of view at x 1300, y -50 whatever the scene file holds, keeping its own
    // z.
    if (s.score_dialog != nullptr) {
        const ZVec3f p = s.score_dialog->GetPositionEx(true);
        if (p.x != HOME_SCORE_OUT_X || p.y != HOME_SCORE_Y) {
            s.score_dialog->SetLocalPositionIfChanged(ZVec3f{HOME_SCORE_OUT_X, HOME_SCORE_Y, p.z});
        }
    }
    for (cUI_Text* text : {s.score, s.manager_xp}) {
        if (text == nullptr) continue;
        text->SetText("0");
        text->SetChangeFlags(text->GetChangeFlags() | cUI_Base::CH_REDRAW);
    }
    // Has to follow the lookup of the finances text above, or the amount would go to the previous
    // reference.
    Home_Show_Balance();
    // Array index 0 to 2 becomes module number 1 to 3, as used in the element names.
    for (int32_t n = 0; n < Home_Screen_State::MODULES; ++n) Home_Find_Module(scene, s.modules[n], n + 1);
    return 1;
}

void Home_Screen_Refresh_Score() {
    cKT_ScoreSystem& score = KT_ScoreSystem();
    // Rounds the score system's own total, not just the text: 12.4 becomes 12 and 12.5 becomes 13.
    // This clears fractions left by the step-by-step count in Home_Screen_Animate_Score.
    score.total = std::floor(score.total + 0.5);
    Home_Show_Score_Texts();
    Home_Show_Level_Titles();
    Home_Show_Balance();
}

int32_t Home_Screen_Update(cUI_Base* element) {
    Home_Screen_State& s = Home_State();
    cKT_Core* core = KT_Game_Core;
    // The no-club check waits while a conversation runs. The staff check tests the same flag
    // itself, so it needs no test here.
    if (core != nullptr && core->in_conversation == 0 && Home_Screen_Check_No_Club() != 0) return 1;
    if (Home_User_Has_Club() && Home_Screen_Check_Missing_Staff() != 0) return 1;
    const int32_t count = core != nullptr ? core->informer.Count_Delivered() : 0;
    // Compared before the list code runs, so a changed number of delivered messages raises the
    // refresh flag for the same frame.
    if (count != s.message_count) {
        s.message_count = count;
        s.refresh = 1;
    }
    // Without a tab list, or on a tab other than 0, neither the input nor the list code runs;
    // buttons and animations below still do.
    if (s.tabs != nullptr && s.tabs->GetCurrent() == 0) {
        Home_Screen_Input();
        Home_Screen_Rebuild_List();
    }
    const float factor = Home_Frame_Factor();
    Home_Screen_Update_Buttons();
    Home_Screen_Day_Buttons(element);
    Home_Screen_Animate_Score(factor);
    // The shown balance holds still while the core is ticking and catches up afterwards.
    if (core == nullptr || core->busy != KT_CORE_TICKING) Home_Screen_Animate_Balance(factor);
    s.refresh = 0;
    return 1;
}

int32_t Home_Screen_Check_No_Club() {
    cKT_Core* core = KT_Game_Core;
    if (core == nullptr || KT_Current_User() == nullptr || Home_User_Has_Club()) return 0;
    // All messages go as soon as the user is found without a club, whether or not the block below
    // can run.
    core->informer.Delete_All();
    // The frame is stopped only if the sequence really started; a missing block lets the rest of
    // the screen carry on.
    return Home_Run_Block(Home_State().master_spawner, 413) == 1 ? 1 : 0;
}

int32_t Home_Screen_Check_Missing_Staff() {
    Home_Screen_State& s = Home_State();
    const cKT_Core* core = KT_Game_Core;
    // A remembered type means guidance for that post has begun, so nothing is checked again until
    // Home_Screen_Clear_Missing_Staff sets it to 0.
    if (core == nullptr || core->in_conversation != 0 || s.missing_staff_type != 0) return 0;
    const cKT_Club* club = Get_User_Club();
    if (club == nullptr) return 0;
    // The order decides which gap is reported when several posts are empty: with no physio and no
    // coach, the physio comes first.
    const struct {
        cID id;
        uint16_t type;
    } posts[] = {{club->staff.scout, KTCORE_TYPEID_Scout},
                 {club->staff.physio, KTCORE_TYPEID_Physio},
                 {club->staff.coach, KTCORE_TYPEID_Coach}};
    for (const auto& post : posts) {
        if (Home_Staff_Resolves(post.id, post.type)) continue;
        s.missing_staff_type = post.type;
        // The type is stored and passed on before block 414 starts, so it is known by the time the
        // guidance runs.
        if (Home_Missing_Staff_Hook != nullptr) Home_Missing_Staff_Hook(post.type);
        break;
    }
    if (s.missing_staff_type == 0 || s.master_spawner == nullptr) return 0;
    // The frame is stopped at most once for a gap, since the remembered type makes later calls
    // return 0.
    return Home_Run_Block(s.master_spawner, 414) == 0 ? 0 : 1;
}

// Works from the facts alone; groups it does not set keep -1, which Home_Apply leaves as they are.
// With a fixture delivered and nothing blocking, match_day is 1 and the other four are 0. With
// neither, next_day is 1 and the rest are 0.
Home_Button_Groups Home_Screen_Button_Groups(const Home_Button_Facts& facts) {
    Home_Button_Groups g;
    g.match_day = facts.fixture_delivered && !facts.blocking ? 1 : 0;
    if (facts.fixture_delivered || facts.blocking) g.next_day = 0;
    // On another tab a blocking message still hides both day groups, but the reply groups keep
    // their present look.
    if (facts.blocking && facts.tab != 0) return g;
    if (facts.blocking) {
        // With no message selected the reply groups are also left alone.
        if (!facts.has_selected) return g;
        // An alert shows only the confirm group, and not even that when its source is a fixture.
        if (facts.kind == 2) {
            g.confirm = facts.fixture_source ? 0 : 1;
            g.yes_no = g.talk_dismiss = 0;
            return g;
        }
        // A question shows exactly one reply group: talk_dismiss when it is answer_only, otherwise
        // yes_no.
        if (facts.kind == 3) {
            g.confirm = 0;
            g.talk_dismiss = facts.answer_only ? 1 : 0;
            g.yes_no = facts.answer_only ? 0 : 1;
            return g;
        }
    }
    if (!facts.fixture_delivered && !facts.blocking) g.next_day = 1;
    // Reached when nothing blocks, or when the selected message is a text or news item (kinds 0
    // and 1); neither needs a reply, so all three groups are hidden.
    g.talk_dismiss = g.yes_no = g.confirm = 0;
    return g;
}

namespace {

bool Home_Fixture_Delivered() {
    const cKT_Core* core = KT_Game_Core;
    if (core == nullptr) return false;
    const cKT_IMBase* m = core->informer.Get_Message(core->informer.Find_Delivered_Message_By_Source_Type(KTCORE_TYPEID_Fixture));
    // A match message whose Delay has not run down to 0 does not count yet.
    return m != nullptr && m->Delay == 0;
}

bool Home_Blocking() { return KT_Game_Core != nullptr && KT_Game_Core->informer.Has_Blocking_Message() != 0; }

// Whether the Enter of this frame went to something other than the day: a tool tip (open now, or in the frame
// before, closed by the Enter that followed its link), an element of another menu, a message's module, which opens
// it, or a reply or match button. Nothing focused, the tab list or the day button itself leave it to the day.
bool Home_Enter_Taken(const cUI_Base* focus, bool tip_was_open) {
    const Home_Screen_State& s = Home_State();
    if (UI_OpenToolTip != nullptr || tip_was_open) return true;
    if (focus == nullptr || focus == s.button_next_day) return false;
    // Focus in another scene means another menu holds the Enter, even while this screen is still
    // being updated.
    if (focus->GetScene() != s.scene) return true;
    for (const cUI_Base* button : {s.button_yes, s.button_no, s.button_talk, s.button_confirm, s.button_match_day})
        if (focus == button) return true;
    for (const Home_Module& module : s.modules)
        if (focus == module.frame) return true;
    return false;
}

// Turns the -1 of Home_Button_Groups into no change; 0 and 1 are passed on.
void Home_Apply(cUI_Base* element, int32_t on) {
    if (on >= 0) Home_Set_Active(element, on);
}

}  // namespace

void Home_Screen_Update_Buttons() {
    Home_Screen_State& s = Home_State();
    Home_Button_Facts facts;
    facts.fixture_delivered = Home_Fixture_Delivered();
    facts.blocking = Home_Blocking();
    facts.tab = s.tabs != nullptr ? s.tabs->GetCurrent() : 0;
    // The selected message is looked up only while something blocks, because
    // Home_Screen_Button_Groups reads the message facts in that case alone. Otherwise has_selected
    // stays false.
    if (const cKT_IMBase* m = facts.blocking ? Home_Screen_Selected_Message() : nullptr) {
        facts.has_selected = true;
        facts.kind = Home_Screen_Message_Kind(*m);
        facts.answer_only = Home_Screen_Answer_Only(*m);
        facts.fixture_source = m->Source_ID.GetTypeIndex() == KTCORE_TYPEID_Fixture;
    }
    const Home_Button_Groups g = Home_Screen_Button_Groups(facts);
    Home_Apply(s.match_day, g.match_day);
    Home_Apply(s.next_day, g.next_day);
    Home_Apply(s.yes_no, g.yes_no);
    Home_Apply(s.talk_dismiss, g.talk_dismiss);
    Home_Apply(s.confirm, g.confirm);
}

void Home_Screen_Day_Buttons(cUI_Base* element) {
    Home_Screen_State& s = Home_State();
    cKT_Core* core = KT_Game_Core;
    // Last frame's value is read before it is overwritten, and both happen before the Enter test.
    // Moving them below it would record tips only on frames with an Enter, and the Enter that
    // closed a tip could then start the day.
    const bool tip_was_open = s.tip_open;
    s.tip_open = UI_OpenToolTip != nullptr;
    if (Home_Input_Code() != UI_INPUT_ACCEPT) return;
    const cUI_Base* focus = Home_Focus();
    // While a message waits for a reply, Enter is swallowed here so that neither a match nor the
    // next day can start.
    if (Home_Blocking()) {
        Home_Clear_Input_Code();
        return;
    }
    if (core != nullptr && Home_Fixture_Delivered()) {
        // With a match due, only the focused match button may go on; Enter anywhere else is used
        // up.
        if (focus == nullptr || focus != s.button_match_day) {
            Home_Clear_Input_Code();
            return;
        }
        core->Request_Deferred_Job();
        core->Tick(0);
        // Looked up again after the tick, since the core's work may have changed the messages and
        // an older pointer might no longer hold.
        const cKT_IMBase* m = core->informer.Get_Message(core->informer.Find_Delivered_Message_By_Source_Type(KTCORE_TYPEID_Fixture));
        // A fixture gone from the calendar (a save's stale message) starts no match.
        if (m == nullptr || KT_Fixtures().Get_Fixture(m->Source_ID) == nullptr) return;
        const cID fixture = m->Source_ID;
        if (s.scene != nullptr) {
            // The fixture is handed to the scene, its flow node and the element before block 418
            // restarts, so the ID is in place for what the block opens.
            s.scene->SetSelectedID(fixture);
            if (cUI_FlowNode* node = s.scene->GetFlowNode()) node->SetContextID(fixture);
        }
        if (element != nullptr) element->SetLinkedField(fixture);
        if (s.listener != nullptr) s.listener->RestartEventBlock(418, 1);
    } else {
        if (Home_Enter_Taken(focus, tip_was_open)) {
            Home_Clear_Input_Code();
            return;
        }
        if (s.listener != nullptr) s.listener->RestartEventBlock(419, 1);
        // Takes the selection off the row that was current before the day moved on.
        s.selected_row = -1;
    }
    s.refresh = 1;
    Home_Play_Sound(14004);
    // Clears the code so the press that started the match or the day is not acted on a second
    // time.
    Home_Clear_Input_Code();
}

// A state machine run one step a frame: 0 waits for a period score, 1 slides the panel in, 2
// counts the score over into the total, 3 slides the panel out, and 4 falls to the default branch,
// which returns to 0. Points that arrive during the slide out start a new round.
void Home_Screen_Animate_Score(float factor) {
    Home_Screen_State& s = Home_State();
    cKT_ScoreSystem& score = KT_ScoreSystem();
    const float f = factor > 0.0f && factor < 5.0f ? factor : 1.0f;
    switch (s.score_state) {
        case 0: {
            if (score.period_sum <= 0.0) return;
            Home_Show_Amount(s.score, score.period_sum, 0);
            if (s.star != nullptr) {
                s.star->SetActive(0);
                s.star->RestartEventBlock(401, 0);
            }
            // Looks ahead to the level the total will have once the period score is added, so the
            // star and the new level show before counting begins. If the level stays the same, the
            // star remains hidden.
            const int32_t next = score.Get_Level(score.total + score.period_sum);
            if (next != score.Get_Level(cKT_ScoreSystem::CURRENT)) {
                for (cUI_Text* level : s.level) Home_Show_Number(level, next);
                if (s.star != nullptr) {
                    s.star->SetActive(1);
                    s.star->RestartEventBlock(401, 1);
                }
            }
            s.score_state = 1;
            // Goes straight on, so the first slide step happens in the same frame.
            [[fallthrough]];
        }
        case 1:
            if (Home_Slide_Score(HOME_SCORE_IN_X, f * 0.1f)) s.score_state = 2;
            return;
        case 2: {
            // Moves about a tenth of what is left at factor 1: 100 gives 10, then 9, then 8.1.
            // Once a step would be below 1, the whole rest goes over and counting ends; a score of
            // 5 therefore moves in a single step.
            double d = score.period_sum * f * 0.1;
            if (d < 1.0) {
                d = score.period_sum;
                s.score_state = 3;
            }
            // The same amount leaves one number and enters the other, so their sum holds while
            // counting. Both are the score system's own values, not copies for display.
            score.period_sum -= d;
            score.total += d;
            Home_Show_Amount(s.score, std::trunc(score.period_sum), 0);
            Home_Show_Amount(s.manager_xp, std::trunc(score.total), 0);
            return;
        }
        case 3:
            // Runs in every frame of the slide out, which does no harm as a whole number rounds to
            // itself.
            score.total = std::floor(score.total + 0.5);
            Home_Show_Score_Texts();
            Home_Show_Level_Titles();
            if (Home_Slide_Score(HOME_SCORE_OUT_X, 0.1f)) s.score_state = 4;
            return;
        default:
            s.score_state = 0;
            return;
    }
}

void Home_Screen_Animate_Balance(float factor) {
    Home_Screen_State& s = Home_State();
    if (KT_Game_Core == nullptr || KT_Current_User() == nullptr) return;
    const float f = factor > 0.0f && factor < 5.0f ? factor : 1.0f;
    // Without a club the shown amount goes to 0 at once instead of counting down.
    if (!Home_User_Has_Club()) {
        s.balance = 0.0;
        Home_Show_Amount(s.finances, 0.0, 1);
        return;
    }
    const double balance = Home_Bank_Balance();
    // The exact comparison works because the snap below assigns the real balance itself, so the
    // two become equal.
    if (s.balance == balance) return;
    // Moves by a fifth of the gap at factor 1: from 0 towards 1000 it shows 200, then 360. As the
    // factor is below 5, the share stays below 1 and the amount does not overshoot.
    s.balance += (balance - s.balance) * f * 0.2;
    // The steps shrink with the gap, so a gap below 10 is closed at once to bring the count to an
    // end.
    if (std::fabs(balance - s.balance) < 10.0) s.balance = balance;
    Home_Show_Amount(s.finances, s.balance, 1);
}
