/** @file cAPP_PC_Main.cpp The application object, its start-up chain, the hub and the shut-down. */
#include "cAPP_PC_Main.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

#include "BPC_Debug.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "FR_Screen_Hub.h"
#include "FR_Screen_Match.h"
#include "FR_Screens.h"
#include "KT_Name_Overlay.h"
#include "KT_Prefs.h"
#include "LS_Initialise.h"
#include "UI_MenuResource.h"
#include "cAPP_FrontEnd.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cFS_System.h"
#include "cIPES_System.h"
#include "cKTME_Game_Engine.h"
#include "cKT_Core_Options.h"
#include "cKT_Interface_User.h"
#include "cLuaVM.h"
#include "cRM_System.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_LayerProgram.h"
#include "cZE_System.h"
#include "kt_core.h"
#include "kt_strings.h"

// Builds the game in a fixed chain of steps and takes it down again. The steps report through the
// shared error record, and Initialise stops at the first fatal one. Their order matters: the UI
// takes its fonts and menus from the engine's side, and the preferences fill hub slots against the
// UI's widgets. Callbacks that carry no object, such as Toggle_Hub, find the application through
// `current`. Shutdown removes the core, the UI, the engine and then the platform, but after a
// fatal error it parks the object in `retired` and leaves the platform alone.
int32_t FE_FrameInputCode = 0;
int32_t APP_HubOpen = 0;
int32_t APP_HubNeedsRefresh = 0;
int32_t APP_Options_Volume_Levels[2] = {0, 0};

namespace {
constexpr const char* APPMAIN_SOURCE = "cAPP_PC_Main";

int32_t AppMain_Raise(int32_t code, int32_t line) { return BPC_Error().SetError(code, APPMAIN_SOURCE, line); }


// The core's notification reaches the open menus through the front end.
void AppMain_Data_Changed() {
    // The hook passes no object, so the application is looked up at each call. The core can be
    // running before a front end is set, hence both tests.
    cAPP_PC_Main* app = cAPP_PC_Main::GetCurrent();
    if (app != nullptr && app->front_end != nullptr) app->front_end->Mark_Data_Changed();
}

}  // namespace

// Turns a stored slot that no longer names a widget into an empty one. With `highest` 12, widget
// 12 is kept, while widget 13, item 0 or an ID of another type gives cID().
cID APP_Hub_Slot(cID stored, int32_t highest) {
    const bool usable = stored.GetTypeIndex() != 0 && stored.GetItemIndex() != 0 &&
                        stored.GetTypeIndex() == UILIB_TYPEID_Widget && stored.GetItemIndex() <= highest;
    return usable ? stored : cID();
}

cAPP_PC_Main::cAPP_PC_Main() {
    current = this;
    // A menu resource loads as a UI scene read from its menu file.
    hooks.menus = {Create_Menu_Scene, UI_UnloadMenuScene, nullptr};
}

cAPP_PC_Main::~cAPP_PC_Main() {
    queue.Clear();
    // Only its own registration is withdrawn: a newer object may have taken `current` over, and
    // must keep it.
    if (current == this) current = nullptr;
    if (retired == this) retired = nullptr;
}

// The new object is not stored here because the constructor puts it in `current`; the next call
// then finds the same one. The object lives until Shutdown deletes or retires it.
cAPP_PC_Main* cAPP_PC_Main::Get() { return current != nullptr ? current : new cAPP_PC_Main(); }

int32_t cAPP_PC_Main::Initialise(int32_t platform_word) {
    platform = platform_word;
    // The progress and banner texts of a running game go nowhere.
    BPC_ProgressOutput = BPC_NullOutput;
    BPC_ErrorOutput = BPC_NullOutput;
    // Set ahead of the steps, because Init_UI reads the quality to decide whether the widgets are
    // built.
    BPC_System().SetQuality(KT_Preferences().stored_quality);

    int32_t (cAPP_PC_Main::*const steps[])() = {
        &cAPP_PC_Main::Load_Character_Maps, &cAPP_PC_Main::Init_Filters, &cAPP_PC_Main::Init_Core,
        &cAPP_PC_Main::Init_Engine,         &cAPP_PC_Main::Init_UI,      &cAPP_PC_Main::Init_Lua,
        &cAPP_PC_Main::Apply_Preferences,
    };
    for (auto step : steps) {
        (this->*step)();
        // The steps' return values are ignored. An error that is not fatal stays in the record and
        // the chain goes on; the caller sees it in the final result.
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

int32_t cAPP_PC_Main::Load_Character_Maps() {
    cBPC_CharMap::Load(1252);
    cBPC_CharMap::Load(1251);
    // One test covers both loads, since the error record keeps a fatal error from either.
    if (BPC_ISFATAL()) {
        BPC_Printf("Problem loading the Default charactermap system!");
        return AppMain_Raise(BPC_ERR_GENERIC, 335);
    }
    return BPC_Error().GetCurrent();
}

int32_t cAPP_PC_Main::Init_Filters() {
    cFS_System::Initialise();
    return BPC_Error().GetCurrent();
}

int32_t cAPP_PC_Main::Init_Core() {
    // The match engine is built before the core, whose reset and start-up reach it through the steps.
    if (match_engine == nullptr) match_engine = new cKTME_Game_Engine();
    cKT_Core* core = new cKT_Core(KTME_Game_Steps());
    KT_Program_Initialise_Part1(*core);
    if (BPC_ISFATAL()) {
        BPC_Printf("Cant RECREATE core after Load Fail");
        return AppMain_Raise(BPC_ERR_GENERIC, 1104);
    }
    KT_Program_Activate_Countries(*core);
    // Hooked up before the second part of the core's start-up, so a notification sent from there
    // already has somewhere to go.
    core->refresh_hook = AppMain_Data_Changed;
    core->Initialise_Part2(0);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();

    // The manager's name until the user types his own.
    const char* text = KT_Get_Core_String(328);
    // Copied because the upper-casing works in place and must not touch the core's own string.
    std::string name = text != nullptr ? text : "";
    if (!name.empty()) cBPC_CharMap::MakeUpper(name.data());
    cKT_Interface_User::Split_User_Name(name.c_str(), &KT_Interface_User());

    // The renames of the base overlay, then the user's own.
    KT_Load_Name_Overlays();
    return BPC_Error().GetCurrent();
}

int32_t cAPP_PC_Main::Init_Engine() {
    Init_Resources();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // Without it no menu shows: a start that cannot build it stops here rather than open an empty window.
    layer_program = new cZE_LayerProgram();
    // On failure the object stays in layer_program, unregistered, and Exit_Engine deletes it
    // later.
    if (!layer_program->IsReady()) {
        BPC_Printf("The menus' 2D layer program could not be built on this display");
        return AppMain_Raise(BPC_ERR_CGFX_COMPILE, __LINE__);
    }
    ZE_SetZPlaneShading(layer_program);
    return BPC_Error().GetCurrent();
}

void cAPP_PC_Main::Exit_Engine() {
    // Withdrawn only if it is still this object's program, and before the delete, so the engine is
    // not left with a dangling pointer.
    if (ZE_GetZPlaneShading() == layer_program) ZE_SetZPlaneShading(nullptr);
    // Its GL program goes while the engine's context still exists.
    delete layer_program;
    layer_program = nullptr;
    Exit_Resources();
}

int32_t cAPP_PC_Main::Init_UI() {
    // A second call starts from a clean slate instead of leaking the first UI; on the first call
    // there is nothing to remove and this returns at once.
    Exit_UI();
    BPC_Progress("Callback Master Register");
    if (front_end == nullptr || !front_end->Register_Screen_Callbacks()) {
        BPC_Progress("Problem.");
        return AppMain_Raise(BPC_ERR_GENERIC, 646);
    }
    ui = new cUI_System();
    ui->SetHubCallback(Toggle_Hub);
    front_end->Attach(*ui);
    front_end->Set_Hub_Open_Word(&hub_open);
    // The screens read and clear the frame's input code; the hub's screen clears the refresh its toggle marks.
    FR_Frame_Input_Code = &FE_FrameInputCode;
    FR_Hub_Refresh_Mark = &APP_HubNeedsRefresh;
    BPC_Progress("Initialising UI System");
    if (ui->Initialise(display_width, display_height) == 0 || BPC_ISFATAL()) {
        BPC_Progress("Problem.");
        return AppMain_Raise(BPC_ERR_GENERIC, 668);
    }
    BPC_Progress("OK.");

    cZE_FontManager& fonts = cZE_System::Get()->GetFontManager();
    fonts.LoadFonts(BPC_Paths().GetPath("<BITMAPFONT>", "[FONT]"), BPC_Paths().GetPath("<POLYFONT>", "[FONT]"));
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // The font's ID is packed into one word, the item in the low 16 bits and the type above them.
    // If the type were 3, item 5 would give 3 * 65536 + 5 = 196613.
    fonts.SetDefaultFont(fonts.GetFont(5u | static_cast<uint32_t>(ZE_TYPEID_Font_Bitmap) << 16));

    cRM_System* resources = cRM_System::Get();
    resources->LoadResources(resources->GetCurrentSet(), RESOURCE_UIMENU);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();

    cUI_Scene* scene = nullptr;
    if (front_end->Current_Menu(&scene) == cAPP_FrontEnd::MENU_FLOW_BOX && scene != nullptr)
        ui->GetClock().SetTime(scene, 0.0f);
    ui->GetClock().Reset(0);
    ui->GetClock().Reset(1);

    BPC_Progress("Realtime Flow");
    if (!front_end->Load_Project() || BPC_ISFATAL()) {
        BPC_Progress("Problem");
        return AppMain_Raise(BPC_ERR_GENERIC, 723);
    }
    BPC_Progress("OK");
    BPC_Progress("Registering Questions");
    if (!front_end->Register_Questions() || BPC_ISFATAL()) {
        BPC_Progress("Problem.");
        return AppMain_Raise(BPC_ERR_GENERIC, 737);
    }
    BPC_Progress("OK.");
    BPC_Progress("Registering Exceptions");
    Register_Exceptions();
    // Stricter than the tests above, which look for a fatal error: here an ordinary error in the
    // record is enough to fail the step.
    if (!BPC_Error().IsOK()) {
        BPC_Progress("Problem.");
        return AppMain_Raise(BPC_ERR_GENERIC, 752);
    }
    BPC_Progress("OK.");
    if (BPC_System().GetQuality() != 0) ui->GetWidgets().Initialise();
    return BPC_Error().GetCurrent();
}

int32_t cAPP_PC_Main::Register_Exceptions() {
    if (front_end == nullptr) return AppMain_Raise(BPC_ERR_GENERIC, 1202);
    // Passes the addresses of the two words, not their values, so they must stay in place for as
    // long as the front end uses them.
    if (!front_end->Arm_Exception("hubsystem", &hub_open, &hub_state, 1)) return AppMain_Raise(BPC_ERR_GENERIC, 1214);
    return BPC_Error().GetCurrent();
}

int32_t cAPP_PC_Main::Init_Lua() {
    LUA_VM().Initialise();
    // The bindings are registered and main.lua runs once the core exists, so the names it defines are there
    // for the first day.
    if (!BPC_ISFATAL()) LS_Initialise();
    return BPC_Error().GetCurrent();
}

int32_t cAPP_PC_Main::Apply_Preferences() {
    const KT_Prefs& prefs = KT_Preferences();
    for (uint32_t group = 0; group < 2; ++group) {
        cIPES_System::Get().SetMasterVolume(group, prefs.volume[group]);
        // The fraction is cut off, not rounded: a stored volume of 0.75 gives 7.5 and so level 7.
        APP_Options_Volume_Levels[group] = static_cast<int32_t>(prefs.volume[group] * 10.0f);
    }
    KT_Option_Match_Speed = prefs.match_speed;
    KT_Option_Instant_Result = prefs.instant_result;
    KT_Option_Staff_Alerts = prefs.match_presentation;
    KT_Option_Event_Popups = prefs.event_popups;
    if (ui != nullptr) {
        const int32_t highest = ui->GetWidgets().GetHighest();
        for (int32_t slot = 0; slot < KT_Prefs::HUB_SLOTS; ++slot)
            ui->SetHubWidget(slot, APP_Hub_Slot(prefs.hub_widgets[slot], highest));
    }
    return BPC_Error().GetCurrent();
}

void cAPP_PC_Main::Toggle_Hub() {
    cAPP_PC_Main* app = current;
    cAPP_FrontEnd* fe = app != nullptr ? app->front_end : nullptr;
    if (fe == nullptr || KT_Game_Core == nullptr || KT_Game_Core->initialised == 0 || KT_Current_User() == nullptr)
        return;
    if (Match_Screen_State.run != 0 || !fe->Get_Hub_State() || fe->Has_Dialog()) return;
    // Asked only when the hub is about to open, so this input cannot stop an open hub from being
    // closed.
    if (app->hub_open == 0 && fe->Exception_Input()) return;
    // Taken by value, because the name is lower-cased in place for the search below; FavOn and
    // FAVON both match. Such a menu blocks opening and closing alike.
    for (std::string file : fe->Open_Menu_Files()) {
        std::transform(file.begin(), file.end(), file.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (file.find("favon") != std::string::npos || file.find("favoff") != std::string::npos) return;
    }
    // Marked once all refusals are past, so a toggle that is turned down asks for no refresh.
    APP_HubNeedsRefresh = 1;
    cUI_System* ui = app->ui;
    if (app->hub_open != 0) {
        // The member and the global word must change together, here and in the opening branch, or
        // their readers would disagree about the hub.
        app->hub_open = APP_HubOpen = 0;
        // Gives the focus back to the element that had it when the hub opened. The pointer is not
        // owned, so that element must outlive the open hub, and the member is cleared first so
        // that it is not used twice. It is null when nothing had the focus.
        cUI_Base* element = app->remembered_focus;
        app->remembered_focus = nullptr;
        if (ui != nullptr) ui->SetFocusedElement(element);
        if (element != nullptr) {
            element->OnFocusGained();
            if (cUI_Scene* scene = element->GetScene()) scene->GetFocusSystem().SetFocus(element);
        }
    } else {
        app->hub_open = APP_HubOpen = 1;
        app->remembered_focus = ui != nullptr ? ui->GetFocusedElement() : nullptr;
    }
}

void cAPP_PC_Main::Exit_Core() {
    // The reverse of Init_Core: the core was built on the match engine's steps, so it goes while
    // that engine still exists. Both pointers are cleared, so a repeated call deletes nothing
    // twice.
    delete KT_Game_Core;
    KT_Game_Core = nullptr;
    delete match_engine;
    match_engine = nullptr;
    cKT_Core::Unload_MSA_Tables();
}

void cAPP_PC_Main::Exit_UI() {
    if (ui == nullptr) return;
    // The open menus hold scenes of the menu resources, which the engine's exit unloads.
    if (front_end != nullptr) front_end->Detach();
    ui->Shutdown();
    delete ui;
    ui = nullptr;
}

void cAPP_PC_Main::Exit_Platform() { BPC_System().Shutdown(); }

int32_t cAPP_PC_Main::Shutdown() {
    // Without a current object this builds one just to run the exits, which find little to remove,
    // so the platform is still shut down.
    cAPP_PC_Main* app = Get();
    app->Exit_Core();
    app->Exit_UI();
    app->Exit_Engine();
    // After a fatal error the platform and the object are left to the process's end, the half-built program out of
    // reach of what runs later (the application's exit, a new start).
    if (BPC_ISFATAL()) {
        // At most one failed program is kept: an older one is deleted as the new one takes its
        // place. With `current` cleared, the next Get starts with a fresh object.
        if (retired != app) delete retired;
        retired = app;
        current = nullptr;
        return BPC_Error().GetCurrent();
    }
    app->Exit_Platform();
    // Read after the platform's exit, so an error recorded during it is returned too.
    const int32_t result = BPC_Error().GetCurrent();
    delete app;
    return result;
}
