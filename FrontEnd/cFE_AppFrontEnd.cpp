/** @file cFE_AppFrontEnd.cpp The flow and its menu stack behind the application's front-end calls. */
#include "cFE_AppFrontEnd.h"

#include "FE_ToolTips.h"
#include "FR_Questions.h"
#include "FR_Screens.h"
#include "UI_Questions.h"
#include "UI_TypeIDs.h"
#include "cFR_Base.h"
#include "cFR_Menu.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cZE_System.h"

cFE_AppFrontEnd::~cFE_AppFrontEnd() { Detach(); }

bool cFE_AppFrontEnd::Register_Screen_Callbacks() { return FR_Register_Screen_Callbacks(); }

bool cFE_AppFrontEnd::Register_Questions() { return ::Register_Questions(&flow) == 1; }

void cFE_AppFrontEnd::Attach(cUI_System& system) {
    ui = &system;
    flow.Install(system);
    // The panels ask the live match through it.
    UI_SetGameLink(&game_link);
    UI_SetCoreLink(&core_link);
    // The skill badges read their entries through it.
    UI_SetCVEntryLink(&entry_link);
    UI_SetLocaleLink(&locale_link);
    UI_SetToolTipLink(&popups);
    Install_Tool_Tip_Fillers();
}

void cFE_AppFrontEnd::Set_Hub_Open_Word(const int32_t* word) { flow.Get_System().Set_Hub_Open_Word(word); }

bool cFE_AppFrontEnd::Load_Project() { return flow.Load_Project() == 1 && flow.Get_System().Count() > 0; }

bool cFE_AppFrontEnd::Arm_Exception(const char* name, int32_t* watched, int32_t* state, int32_t trigger) {
    return flow.Get_System().Arm_Exception(name, watched, state, trigger) != 0;
}

void cFE_AppFrontEnd::Update() { flow.Get_System().Update(); }

void cFE_AppFrontEnd::Draw() {
    if (ui == nullptr || !ui->IsReady()) return;
    // The stack draws its menus with their overlays (the blur under the hub), then polls and draws the run-time
    // exceptions over them: the hub and the busy menus rise only here.
    if (cZE_System* engine = cZE_System::GetCurrent()) engine->GetShaderManager().Begin2D(false);
    flow.Get_System().Draw();
}

// The stack's backdrop behind a turning menu; nothing while its texture is missing (reported once by the stack).
void cFE_AppFrontEnd::Draw_Overlay() {
    cFR_Overlay& backdrop = flow.Get_System().Get_Overlay();
    if (backdrop.texture != nullptr) backdrop.Draw();
}

cAPP_FrontEnd::MenuKind cFE_AppFrontEnd::Current_Menu(cUI_Scene** scene) {
    *scene = nullptr;
    const cFR_System& system = flow.Get_System();
    cFR_Base* current = system.Get_Active_Menu();
    if (current == nullptr) current = system.Get(system.Count() - 1);
    if (current == nullptr) return MENU_NONE;
    auto* menu = dynamic_cast<cFR_Menu*>(current);
    if (menu == nullptr || current->Get_ID().GetTypeIndex() != UILIB_TYPEID::FlowBox) return MENU_OTHER;
    *scene = menu->GetScene();
    return MENU_FLOW_BOX;
}

bool cFE_AppFrontEnd::Is_Transition_Running() { return flow.IsInTransition(); }

bool cFE_AppFrontEnd::Get_Hub_State() { return flow.Get_System().Get_Hub_State() != 0; }

bool cFE_AppFrontEnd::Has_Dialog() {
    const cFR_System& system = flow.Get_System();
    for (int32_t i = 0; i < system.Count(); ++i)
        if (system.Get(i)->Is_Dialog()) return true;
    return false;
}

bool cFE_AppFrontEnd::Exception_Input() { return flow.Get_System().Get_Exception_Input() != 0; }

std::vector<std::string> cFE_AppFrontEnd::Open_Menu_Files() {
    std::vector<std::string> files;
    const cFR_System& system = flow.Get_System();
    for (int32_t i = 0; i < system.Count(); ++i)
        if (const auto* menu = dynamic_cast<const cFR_Menu*>(system.Get(i))) files.push_back(menu->Get_File_Name());
    return files;
}

void cFE_AppFrontEnd::Mark_Data_Changed() {
    if (ui != nullptr && ui->IsReady()) ui->SetGameDataChanged(true);
}

void cFE_AppFrontEnd::Detach() {
    flow.Clear();
    if (UI_GetGameLink() == &game_link) UI_SetGameLink(nullptr);
    if (UI_GetCoreLink() == &core_link) UI_SetCoreLink(nullptr);
    if (UI_GetCVEntryLink() == &entry_link) UI_SetCVEntryLink(nullptr);
    if (UI_GetLocaleLink() == &locale_link) UI_SetLocaleLink(nullptr);
    if (UI_GetToolTipLink() == &popups) UI_SetToolTipLink(nullptr);
    flow.Get_System().Set_Hub_Open_Word(nullptr);
    if (ui != nullptr && cUI_System::Get() == ui && ui->GetFlow() == &flow) ui->SetFlow(nullptr);
    ui = nullptr;
}

void cFE_AppFrontEnd::Return_To_Title() {
    cFR_System& system = flow.Get_System();
    system.Deactivate_All();
    if (cFR_Base* title = flow.Find_Start_Node()) system.Open_Menu(title, nullptr, cID());
}
