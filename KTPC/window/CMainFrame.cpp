/** @file CMainFrame.cpp The game's main frame. */
#include "CMainFrame.h"

#include <wx/accel.h>
#include <wx/app.h>

#include "CKTPCView.h"
#include "FR_Questions.h"
#include "cAPP_Dialogs.h"
#include "cAPP_PC_Main.h"

namespace {
long MainFrame_Style(int32_t quality) {
    if (quality >= 2) return wxDEFAULT_FRAME_STYLE;
    return wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX;
}
}  // namespace

CMainFrame::CMainFrame(int32_t quality, cAPP_Panels* panels)
    : wxFrame(nullptr, wxID_ANY, wxString::FromUTF8(APP_ALERT_TITLE), wxDefaultPosition, wxDefaultSize,
              MainFrame_Style(quality)) {
    // The frame's one child fills its client area.
    view = new CKTPCView(this, panels);
    int32_t width = 0, height = 0;
    if (APP_View_Size(quality, &width, &height)) SetClientSize(width, height);
    view->GetView().on_full_screen = [this] { Toggle_Full_Screen(); };

    // No menu bar: the save and load commands are reached by their keys alone.
    wxAcceleratorEntry keys[2];
    keys[0].Set(wxACCEL_CTRL, SAVE_LETTER, ID_SAVE);
    keys[1].Set(wxACCEL_CTRL, OPEN_LETTER, ID_OPEN);
    SetAcceleratorTable(wxAcceleratorTable(2, keys));
    Bind(wxEVT_MENU, [](wxCommandEvent&) { cAPP_PC_Main::Shell_Save(); }, ID_SAVE);
    Bind(wxEVT_MENU, [](wxCommandEvent&) { cAPP_PC_Main::Shell_Load(); }, ID_OPEN);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::On_Close, this);
    // The game's own exit closes the frame as its close box does, once the frame's step is over.
    FR_Quit_Request = [] {
        auto* frame = wxTheApp != nullptr ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
        if (frame != nullptr) frame->CallAfter([frame] { frame->Close(); });
    };
}

void CMainFrame::On_Close(wxCloseEvent& event) {
    if (event.CanVeto() && !APP_May_Close()) {
        event.Veto();
        return;
    }
    FR_Quit_Request = nullptr;
    // The engine draws into the view's canvas: it ends while they still exist, not after the frame has gone.
    Hide();
    if (cAPP_PC_Main::GetCurrent() != nullptr) cAPP_PC_Main::Shutdown();
    Destroy();
}

void CMainFrame::Toggle_Full_Screen() {
    if (!full_screen) {
        saved_rect = GetRect();
        saved_client = GetClientSize();
        full_screen = true;
        ShowFullScreen(true, wxFULLSCREEN_ALL);
        return;
    }
    full_screen = false;
    ShowFullScreen(false, wxFULLSCREEN_ALL);
    // The toolkit's own restore is left to the window manager; the placement is put back as it was.
    SetSize(saved_rect);
    SetClientSize(saved_client);
}
