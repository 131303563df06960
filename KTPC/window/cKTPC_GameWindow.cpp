/** @file cKTPC_GameWindow.cpp The game window for the start-up, and the dialogs. */
#include "cKTPC_GameWindow.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "CKTPCView.h"
#include "CMainFrame.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cAPP_PC_Main.h"
#include "cBPC_System.h"
#include "cDLG_Alert.h"
#include "kt_strings.h"

// Gives the start-up its frame and lays the alerts and file dialogs over the frame's view.
// KTPC_Open_Game passes the window to APP_Start and connects canvas and view only when that
// returns 0. cKTPC_GameWindow holds its frame directly, while cKTPC_Dialogs looks it up through
// the application's top window.
int32_t KTPC_Exit_Status = 0;

namespace {
// The view of the program's frame, which the dialogs belong to; null before it exists.
wxWindow* GameWindow_View() {
    // The cast gives null when the top window is of another class, and the dialogs then have no
    // parent.
    auto* frame = wxTheApp != nullptr ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
    return frame != nullptr ? frame->GetView() : nullptr;
}

wxString GameWindow_Text(const char* code_page_text) {
    return wxString::FromUTF8(cBPC_CharMap::ToUTF8(code_page_text != nullptr ? code_page_text : "").c_str());
}
}  // namespace

void cKTPC_GameWindow::GetScreenSize(int32_t* width, int32_t* height) const {
    cPLT_GLCanvasHost probe(nullptr);
    probe.GetScreenSize(width, height);
}

bool cKTPC_GameWindow::Create(cZE_DisplaySettings* view) {
    frame = new CMainFrame(BPC_System().GetQuality(), panels);
    frame->Show();
    // GameWindow_View and the quit request find the frame as the top window.
    if (wxTheApp != nullptr) wxTheApp->SetTopWindow(frame);
    // The host is a member of the view, so this pointer lasts only as long as the frame.
    if (view != nullptr) view->window = &frame->GetView()->GetHost();
    return true;
}

void cKTPC_GameWindow::GetClientSize(int32_t* width, int32_t* height) const {
    const wxSize size = frame != nullptr ? frame->GetView()->GetClientSize() : wxSize(0, 0);
    *width = size.x;
    *height = size.y;
}

void cKTPC_GameWindow::SetClientSize(int32_t width, int32_t height) {
    if (frame == nullptr) return;
    frame->SetClientSize(width, height);
    // Fits the view to the new client area at once.
    frame->Layout();
}

void cKTPC_GameWindow::Alert(const char* text) {
    cDLG_Alert alert(frame != nullptr ? frame->GetView() : nullptr);
    alert.Ask(text, 0);
}

int32_t cKTPC_Dialogs::Ask(const char* text, int32_t question) {
    cDLG_Alert alert(GameWindow_View());
    return alert.Ask(text, question);
}

bool cKTPC_Dialogs::Choose(bool save, std::string* path) {
    const int32_t title = save ? APP_SAVE_TITLE_STRING : APP_OPEN_TITLE_STRING;
    const wxString folder = wxString::FromUTF8(BPC_System().GetPaths().GetSaveFolder().c_str());
    const wxString pattern = wxString::FromUTF8(APP_SAVE_PATTERN);
    // The dialog leaves the process's current folder alone (no wxFD_CHANGE_DIR).
    wxFileDialog dialog(GameWindow_View(), GameWindow_Text(KT_Get_Core_String(title)), folder, wxEmptyString,
                        pattern + "|" + pattern, save ? wxFD_SAVE : (wxFD_OPEN | wxFD_FILE_MUST_EXIST));
    if (dialog.ShowModal() != wxID_OK) return false;
    wxFileName chosen(dialog.GetPath());
    // "season" becomes "season.sav", while "season.old" keeps its extension.
    if (save && !chosen.HasExt()) chosen.SetExt("sav");
    const std::string name = chosen.GetFullPath().utf8_string();
    // A refused name shows the recorded error and returns false, as a cancelled dialog does; the
    // path is written only on success.
    if (!APP_Check_Save_Name(name)) {
        Ask(BPC_Error().GetMessage().c_str(), 0);
        return false;
    }
    if (path != nullptr) *path = name;
    return true;
}

bool cKTPC_Dialogs::Choose_Save_Name(std::string* path) { return Choose(true, path); }

bool cKTPC_Dialogs::Choose_Open_Name(std::string* path) { return Choose(false, path); }

int32_t KTPC_Open_Game(cKTPC_GameWindow& window, cAPP_FrontEnd* front_end, int argc, const char* const* argv) {
    if (APP_Start(window, argc, argv, front_end) != 0) {
        // The start can fail before Create has made a frame.
        if (CMainFrame* frame = window.GetFrame()) frame->Destroy();
        KTPC_Exit_Status = 1;
        return 1;
    }
    CMainFrame* frame = window.GetFrame();
    // The canvas exists only once the engine has started.
    frame->GetView()->Attach_Canvas();
    // On_Paint ends the game on a negative result only when this is set, so failures during the
    // start are left to the branch above.
    frame->GetView()->GetView().window = &window;
    return 0;
}
