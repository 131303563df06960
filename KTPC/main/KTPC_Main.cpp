/** @file KTPC_Main.cpp The game's application: the program-wide objects, the start-up chain on the game window, the
 * frames on the toolkit's idle passes, and the shut-down at exit. */
#include <wx/app.h>

#include <cstdint>
#include <string>
#include <vector>

#include "KTPC_Program.h"
#include "cAPP_Dialogs.h"
#include "cAPP_PC_Main.h"
#include "cAPP_Panels.h"
#include "cFE_AppFrontEnd.h"
#include "cKTPC_GameWindow.h"

class CKTPCApp : public wxApp {
public:
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

private:
    // The tab lists, select boxes and sheets the view's keys, wheel and drags act on.
    cAPP_Game_Panels panels;
    cKTPC_GameWindow window{&panels};
    cKTPC_Dialogs dialogs;
    // Outlives the application object, whose shut-down empties it.
    cFE_AppFrontEnd front_end;
};

wxIMPLEMENT_APP(CKTPCApp);

bool CKTPCApp::OnInit() {
    KTPC_Prepare_Program();
    APP_SetDialogs(&dialogs);
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(argv[i].utf8_string());
    std::vector<const char*> pointers;
    for (const std::string& arg : args) pointers.push_back(arg.c_str());
    // A failed start has shown its error; the run then only passes its status on.
    KTPC_Open_Game(window, &front_end, static_cast<int>(pointers.size()), pointers.data());
    return true;
}

int CKTPCApp::OnRun() {
    if (KTPC_Exit_Status != 0) return KTPC_Exit_Status;
    const int result = wxApp::OnRun();
    return KTPC_Exit_Status != 0 ? KTPC_Exit_Status : result;
}

int CKTPCApp::OnExit() {
    // The frame's close has normally run the shut-down already.
    if (cAPP_PC_Main::GetCurrent() != nullptr) cAPP_PC_Main::Shutdown();
    APP_SetDialogs(nullptr);
    return wxApp::OnExit();
}
