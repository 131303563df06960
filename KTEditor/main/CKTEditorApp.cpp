/** @file CKTEditorApp.cpp The name editor's application: start-up in its fixed order, the window, exit. */
#include <wx/app.h>
#include <wx/msgdlg.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "CKTE_Panes.h"
#include "CMainFrame.h"
#include "cKTE_Editor.h"

class CKTEditorApp : public wxApp {
public:
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    // Keeps the language; the C runtime's locale stays "C" whatever the toolkit chose.
    int32_t SelectLocale();

private:
    cKTE_Editor editor;
    cKTE_InstanceLock instance_lock;
    cKTE_InstanceServer instance_server;
    CMainFrame* frame = nullptr;
    // Another editor runs: this one ends at once, without a window, and successfully.
    bool second_start = false;
};

wxIMPLEMENT_APP(CKTEditorApp);

int32_t CKTEditorApp::SelectLocale() {
    std::setlocale(LC_ALL, "C");
    return editor.SelectLocale();
}

bool CKTEditorApp::OnInit() {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(argv[i].utf8_string());
    std::vector<const char*> pointers;
    for (const std::string& arg : args) pointers.push_back(arg.c_str());
    editor.ParseCommandLine(static_cast<int>(pointers.size()), pointers.data());
    SelectLocale();

    std::string lock_error;
    if (EnsureSingleInstance(instance_lock, std::chrono::milliseconds(200), &lock_error) == 0) {
        if (!lock_error.empty()) {
            std::fprintf(stderr, "KTEditor: %s\n", lock_error.c_str());
            return false;
        }
        second_start = true;
        return true;
    }
    if (!editor.StartPlatformAndCore()) return false;

    // The pane layout is kept in the user's configuration file under this name.
    SetAppName("KTEditor");

    frame = new CMainFrame(editor.GetMenuLanguage());
    frame->SetReadOnly(editor.IsReadOnly());
    frame->Show(true);
    SetTopWindow(frame);
    frame->GetClassView()->FillTree();
    if (!editor.StartupMessage().empty())
        wxMessageBox(wxString::FromUTF8(editor.StartupMessage()) + "\n\nThe names cannot be changed in this session.",
                     "KTEditor", wxOK | wxICON_ERROR, frame);
    if (!editor.RefusedMessage().empty())
        wxMessageBox(wxString::FromUTF8(editor.RefusedMessage()), "KTEditor", wxOK | wxICON_WARNING, frame);

    instance_server.Start(KTE_InstancePath(".sock"), [this] {
        CallAfter([this] {
            std::fputs("KTEditor: raised by a second start\n", stdout);
            std::fflush(stdout);
            if (frame != nullptr) frame->OnAreYouMe();
        });
    });
    // Failures come from the worker thread: only the message crosses, shown on this thread.
    editor.StartSaveWorker([this](const std::string& path, const std::string& reason) {
        CallAfter([this, path, reason] {
            wxMessageBox("The renames could not be written to " + wxString::FromUTF8(path) + ":\n" +
                             wxString::FromUTF8(reason) + "\n\nThey are kept and written as soon as the file can be.",
                         "KTEditor", wxOK | wxICON_ERROR, frame);
        });
    });
    return true;
}

int CKTEditorApp::OnRun() { return second_start ? 0 : wxApp::OnRun(); }

int CKTEditorApp::OnExit() {
    if (second_start) return wxApp::OnExit();
    instance_server.Stop();
    frame = nullptr;
    const std::string path = editor.OverlayPath();
    if (!editor.Exit())
        wxMessageBox("The last renames could not be written to " + wxString::FromUTF8(path) + ".", "KTEditor",
                     wxOK | wxICON_ERROR);
    instance_lock.Release();
    return wxApp::OnExit();
}
