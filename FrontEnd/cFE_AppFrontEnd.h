/** @file cFE_AppFrontEnd.h The game's front end as the application drives it: the flow, its menu stack and the
 * screens' registries. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cAPP_FrontEnd.h"
#include "cFE_CVEntryLink.h"
#include "cFE_CoreLink.h"
#include "cFE_GameLink.h"
#include "cFE_LocaleLink.h"
#include "cFR_Flow.h"
#include "cUIP_ToolTip.h"

class cFR_Menu;

class cFE_AppFrontEnd : public cAPP_FrontEnd {
public:
    cFE_AppFrontEnd() = default;
    ~cFE_AppFrontEnd() override;
    cFE_AppFrontEnd(const cFE_AppFrontEnd&) = delete;
    cFE_AppFrontEnd& operator=(const cFE_AppFrontEnd&) = delete;

    // The twelve screens by name; false when the registry refuses one.
    bool Register_Screen_Callbacks() override;
    // The flow's question table filled; false without a flow.
    bool Register_Questions() override;
    // The flow, the match link, the core link and the locale link installed for the UI.
    void Attach(cUI_System& ui) override;
    void Set_Hub_Open_Word(const int32_t* word) override;
    // The flow's load; a missing or damaged project (the log names the file) or one without a first menu is false.
    bool Load_Project() override;
    // Known when the project has an exception of that title whose menu was registered. The menu stack does not yet
    // watch values: the words are only checked.
    bool Arm_Exception(const char* name, int32_t* watched, int32_t* state, int32_t trigger) override;
    void Update() override;
    // Every open menu that has arrived, in stack order, while the UI is ready and no scene draws.
    void Draw() override;
    // The stack's backdrop has no picture yet: nothing.
    void Draw_Overlay() override;
    // The active menu, else the top of the stack.
    MenuKind Current_Menu(cUI_Scene** scene) override;
    bool Is_Transition_Running() override;
    // Exception values are not kept yet: the hub stays disabled.
    bool Get_Hub_State() override;
    bool Has_Dialog() override;
    // No exception menu takes input yet: false.
    bool Exception_Input() override;
    std::vector<std::string> Open_Menu_Files() override;
    // Sets the UI's data-refresh flag while the UI is ready.
    void Mark_Data_Changed() override;
    void Return_To_Title() override;
    void Detach() override;

    cFR_Flow& Get_Flow() { return flow; }

private:
    cFR_Flow flow;
    cFE_GameLink game_link;
    cFE_CoreLink core_link;
    cFE_CVEntryLink entry_link;
    // The panels' texts and the pop-ups' title and footer come from the core's strings through it.
    cFE_LocaleLink locale_link;
    // The panel library's information pop-ups behind the elements' info key.
    cUIP_ToolTipPopups popups;
    cUI_System* ui = nullptr;
};
