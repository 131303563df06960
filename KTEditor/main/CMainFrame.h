/** @file CMainFrame.h The editor's main window: its menus, the About box and the read-only state of its edits. */
#pragma once

#include <wx/frame.h>

class CMainFrame : public wxFrame {
public:
    // `menu_language` 1-5 chooses the menus' words.
    explicit CMainFrame(int menu_language);

    // After a fatal start-up error no rename is accepted, so none is typed that would be lost.
    void SetReadOnly(bool on) { read_only = on; }
    bool IsReadOnly() const { return read_only; }
    // A second start asked for this window: brought to the front, restored when minimised.
    void RaiseForSecondStart();

private:
    void OnAbout(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);

    bool read_only = false;
};

// The program's icon, drawn rather than read from a file.
wxIcon KTE_ProgramIcon();
