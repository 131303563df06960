/** @file KTPC_Main.cpp The game's application: the program-wide objects, the start-up chain on the game window, the
 * frames on the toolkit's idle passes, and the shut-down at exit. */
#include <wx/app.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CKTPCView.h"
#include "CMainFrame.h"
#include "KTPC_Globals.h"
#include "NDS_Primers.h"
#include "cAPP_Dialogs.h"
#include "cAPP_PC_Main.h"
#include "cKTPC_GameWindow.h"

class CKTPCApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

private:
    cKTPC_GameWindow window;
    cKTPC_Dialogs dialogs;
};

wxIMPLEMENT_APP(CKTPCApp);

bool CKTPCApp::OnInit() {
    // Before anything else, so that they outlive everything built later and go in reverse order at exit.
    KTPC_Build_Globals();
    // The primer groups take their registration steps before any UI system registers the primers.
    NDS_InstallPrimers();
    APP_SetDialogs(&dialogs);
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(argv[i].utf8_string());
    std::vector<const char*> pointers;
    for (const std::string& arg : args) pointers.push_back(arg.c_str());
    if (APP_Start(window, static_cast<int>(pointers.size()), pointers.data()) != 0) {
        if (CMainFrame* frame = window.GetFrame()) frame->Destroy();
        return false;
    }
    CMainFrame* frame = window.GetFrame();
    frame->GetView()->Attach_Canvas();
    frame->GetView()->GetView().window = &window;
    return true;
}

int CKTPCApp::OnExit() {
    // The frame's close has normally run the shut-down already.
    if (cAPP_PC_Main::GetCurrent() != nullptr) cAPP_PC_Main::Shutdown();
    APP_SetDialogs(nullptr);
    return wxApp::OnExit();
}
