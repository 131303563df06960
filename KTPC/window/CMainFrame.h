/** @file CMainFrame.h The game's main frame: its style by quality, the close question, full screen and the save and
 * load accelerators. */
#pragma once

#include <wx/frame.h>

#include <cstdint>

class CKTPCView;
class cAPP_Panels;

class CMainFrame : public wxFrame {
public:
    enum : int { ID_SAVE = wxID_HIGHEST + 1, ID_OPEN };
    // The letters that Ctrl turns into the frame's commands: save, then load.
    static constexpr char SAVE_LETTER = 'S', OPEN_LETTER = 'O';

    // At qualities 0 and 1 the view gets its client size and the frame neither resizes nor maximises.
    explicit CMainFrame(int32_t quality, cAPP_Panels* panels = nullptr);

    CKTPCView* GetView() const { return view; }
    // F8: into full screen, or back to the exact placement it left.
    void Toggle_Full_Screen();

private:
    void On_Close(wxCloseEvent& event);

    CKTPCView* view = nullptr;
    bool full_screen = false;
    wxRect saved_rect;
    wxSize saved_client;
};
