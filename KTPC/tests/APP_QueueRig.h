/** @file APP_QueueRig.h The application object around the save/load queue in tests: a UI ready for a load, a front
 * end that records the return to the title, and a core rebuild that is recorded rather than made. */
#pragma once

#include <string>
#include <vector>

#include "UI_Fakes.h"
#include "cAPP_FrontEnd.h"
#include "cAPP_PC_Main.h"
#include "cBPC_Error.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

namespace app_test {

class TitleFrontEnd : public cAPP_FrontEnd {
public:
    bool Register_Screen_Callbacks() override { return true; }
    bool Register_Questions() override { return true; }
    void Attach(cUI_System&) override {}
    bool Load_Project() override { return true; }
    bool Arm_Exception(const char*, int32_t*, int32_t*, int32_t) override { return true; }
    void Update() override {}
    void Draw() override {}
    void Draw_Overlay() override {}
    MenuKind Current_Menu(cUI_Scene** scene) override {
        *scene = nullptr;
        return MENU_NONE;
    }
    bool Is_Transition_Running() override { return false; }
    bool Get_Hub_State() override { return true; }
    bool Has_Dialog() override { return false; }
    bool Exception_Input() override { return false; }
    std::vector<std::string> Open_Menu_Files() override { return {}; }
    void Mark_Data_Changed() override {}
    void Detach() override {}
    void Return_To_Title() override { log->push_back("title"); }
    std::vector<std::string>* log = nullptr;
};

// The core's rebuild and the scripts' start recorded rather than made.
class QueueApp : public cAPP_PC_Main {
public:
    int32_t Init_Core() override {
        log.push_back("core");
        return BPC_Error().GetCurrent();
    }
    int32_t Init_Lua() override {
        log.push_back("lua");
        return BPC_Error().GetCurrent();
    }
    std::vector<std::string> log;
};

// The application with a menu open over a scene: its UI is ready, so a load runs.
struct QueueRig {
    QueueRig() {
        front_end.log = &app.log;
        app.front_end = &front_end;
        ui.SetReadyCheck(&ready);
        ui.SetFlow(&flow);
        flow.open_menus = 1;
        ui.SetCurrentScene(&scene);
        app.ui = &ui;
    }
    ~QueueRig() {
        app.ui = nullptr;
        app.front_end = nullptr;
        ui.SetCurrentScene(nullptr);
        ui.SetFlow(nullptr);
    }
    QueueRig(const QueueRig&) = delete;
    QueueRig& operator=(const QueueRig&) = delete;

    TitleFrontEnd front_end;
    FakeReadyCheck ready;
    FakeFlow flow;
    cUI_Scene scene;
    cUI_System ui;
    QueueApp app;
};

}  // namespace app_test
