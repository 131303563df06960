/** @file cAPP_FrontEnd.h What the application asks of the front end: its flow, menu stack and screen registries. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class cUI_Scene;
class cUI_System;

// The front end's flow and menu stack as the application drives them: the game's is cFE_AppFrontEnd, a fake
// stands in for tests. Without one the UI start-up stops at the screen registry.
class cAPP_FrontEnd {
public:
    // What the front end's current menu is.
    enum MenuKind : int32_t { MENU_NONE = 0, MENU_FLOW_BOX, MENU_OTHER };

    virtual ~cAPP_FrontEnd() = default;
    // The screens' named callbacks and the question table; each true on success.
    virtual bool Register_Screen_Callbacks() = 0;
    virtual bool Register_Questions() = 0;
    // The UI system just made: the flow answers it from now on (its Initialise asks the flow already).
    virtual void Attach(cUI_System& ui) = 0;
    // The application's hub flag, which the open menus read to know the hub is over them.
    virtual void Set_Hub_Open_Word(const int32_t* word) { (void)word; }
    // Reads the flow project and opens its first menu; false when the project cannot be had.
    virtual bool Load_Project() = 0;
    // A run-time exception menu rises while *watched equals trigger; its state goes to *state. False for an
    // unknown name.
    virtual bool Arm_Exception(const char* name, int32_t* watched, int32_t* state, int32_t trigger) = 0;
    // One step of the menu stack; the open menus drawn in stack order; the stack's overlay as a backdrop.
    virtual void Update() = 0;
    virtual void Draw() = 0;
    virtual void Draw_Overlay() = 0;
    // The current menu: what it is and, for a flow box, its scene.
    virtual MenuKind Current_Menu(cUI_Scene** scene) = 0;
    virtual bool Is_Transition_Running() = 0;
    // "hubsystem" enabled; a dialog on the stack; the flow's exception-input flag.
    virtual bool Get_Hub_State() = 0;
    virtual bool Has_Dialog() = 0;
    virtual bool Exception_Input() = 0;
    // The file names of the open menu nodes, in stack order.
    virtual std::vector<std::string> Open_Menu_Files() = 0;
    // The core's notification: the open menus' data has changed.
    virtual void Mark_Data_Changed() = 0;
    // Every menu closed and the flow out of the UI system: before the UI goes and the menu resources are unloaded.
    virtual void Detach() = 0;
    // Every open menu closed and the title menu (the flow's start) opened: after a failed load, with a clean core.
    virtual void Return_To_Title() {}
};
