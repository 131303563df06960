/** @file CKTPCView.h The game's view: the engine's GL canvas filling the frame, every paint one frame, every pointer
 * and key event handed to the shell's view. */
#pragma once

#include <wx/panel.h>

#include <cstdint>
#include <memory>
#include <set>

#include "cAPP_View.h"
#include "cPLT_GLCanvasHost.h"

class wxEvent;
class wxIdleEvent;
class wxKeyEvent;
class wxMouseEvent;
class wxPaintEvent;
class wxSizeEvent;

// The view's own key code for a toolkit key code; 0 for a key the game does not take.
int32_t KTPC_Key_From_wx(int key_code);

class CKTPCView : public wxPanel {
public:
    explicit CKTPCView(wxWindow* frame, cAPP_Panels* panels = nullptr);
    ~CKTPCView() override;

    // How the engine draws into the view.
    cPLT_GLCanvasHost& GetHost() { return host; }
    cAPP_View& GetView() { return view; }
    // The window that takes the input: the canvas once the engine has made it, else the view itself.
    wxWindow* GetInputWindow();
    // The canvas the engine made takes the events (call after the engine has started).
    void Attach_Canvas();
    // Frames painted so far.
    int64_t GetFrameCount() const { return frames; }

private:
    void Bind_Events(wxWindow* window);
    void On_Idle(wxIdleEvent& event);
    void On_Paint(wxPaintEvent& event);
    void On_Size(wxSizeEvent& event);
    void On_Mouse(wxMouseEvent& event);
    void On_Key_Down(wxKeyEvent& event);
    void On_Key_Up(wxKeyEvent& event);
    void On_Char(wxKeyEvent& event);
    void On_Focus_Lost(wxEvent& event);

    cPLT_GLCanvasHost host;
    cAPP_View view;
    wxWindow* attached = nullptr;
    bool painting = false;
    std::set<int32_t> held_keys;
    int64_t frames = 0;
};
