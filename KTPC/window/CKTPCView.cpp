/** @file CKTPCView.cpp The game's view on wxWidgets. */
#include "CKTPCView.h"

#include <wx/dcclient.h>
#include <wx/glcanvas.h>

#include "cBPC_CharMap.h"
#include "cKTPC_GameWindow.h"

int32_t KTPC_Key_From_wx(int key_code) {
    switch (key_code) {
        // Escape is the desktop's own way back: the game takes it as Backspace, the back key of every screen.
        case WXK_BACK:
        case WXK_ESCAPE: return APP_KEY_BACK;
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER: return APP_KEY_ENTER;
        case WXK_CONTROL: return APP_KEY_CTRL;
        case WXK_SPACE: return APP_KEY_SPACE;
        case WXK_PAGEUP: return APP_KEY_PAGE_UP;
        case WXK_PAGEDOWN: return APP_KEY_PAGE_DOWN;
        case WXK_END: return APP_KEY_END;
        case WXK_HOME: return APP_KEY_HOME;
        case WXK_LEFT: return APP_KEY_LEFT;
        case WXK_UP: return APP_KEY_UP;
        case WXK_RIGHT: return APP_KEY_RIGHT;
        case WXK_DOWN: return APP_KEY_DOWN;
        case WXK_DELETE: return APP_KEY_DELETE;
        case '0': return APP_KEY_0;
        case '9': return APP_KEY_9;
        case 'F': return APP_KEY_F;
        case 'S': return APP_KEY_S;
        case 'X': return APP_KEY_X;
        case 'Z': return APP_KEY_Z;
        case WXK_NUMPAD0: return APP_KEY_NUMPAD_0;
        case WXK_NUMPAD_ADD: return APP_KEY_NUMPAD_PLUS;
        case WXK_NUMPAD_SUBTRACT: return APP_KEY_NUMPAD_MINUS;
        case WXK_F8: return APP_KEY_F8;
        case '=': return APP_KEY_EQUALS;
        case '-': return APP_KEY_MINUS;
        default: return 0;
    }
}

CKTPCView::CKTPCView(wxWindow* frame, cAPP_Panels* panels)
    : wxPanel(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
      host(this),
      view(panels) {
    view.on_capture = [this](bool on) {
        wxWindow* window = GetInputWindow();
        if (on && !window->HasCapture()) window->CaptureMouse();
        if (!on && window->HasCapture()) window->ReleaseMouse();
    };
    Bind_Events(this);
    // The frame loop: every idle pass asks for more and has the view painted, unless a paint is running.
    Bind(wxEVT_IDLE, &CKTPCView::On_Idle, this);
    Bind(wxEVT_SIZE, &CKTPCView::On_Size, this);
    // The view's background is the engine's frame: nothing is erased under it.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

CKTPCView::~CKTPCView() {
    wxWindow* window = GetInputWindow();
    if (window->HasCapture()) window->ReleaseMouse();
}

wxWindow* CKTPCView::GetInputWindow() {
    wxWindow* canvas = host.GetCanvas();
    return canvas != nullptr ? static_cast<wxWindow*>(canvas) : static_cast<wxWindow*>(this);
}

void CKTPCView::Attach_Canvas() {
    wxWindow* canvas = host.GetCanvas();
    if (canvas == nullptr || canvas == attached) return;
    attached = canvas;
    canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind_Events(canvas);
    canvas->SetFocus();
}

void CKTPCView::Bind_Events(wxWindow* window) {
    window->Bind(wxEVT_PAINT, &CKTPCView::On_Paint, this);
    window->Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_UP,
                                                     wxEVT_MIDDLE_UP, wxEVT_MOTION, wxEVT_MOUSEWHEEL})
        window->Bind(type, &CKTPCView::On_Mouse, this);
    window->Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { view.Focus_Lost(); });
    window->Bind(wxEVT_KEY_DOWN, &CKTPCView::On_Key_Down, this);
    window->Bind(wxEVT_KEY_UP, &CKTPCView::On_Key_Up, this);
    window->Bind(wxEVT_CHAR, &CKTPCView::On_Char, this);
    window->Bind(wxEVT_KILL_FOCUS, &CKTPCView::On_Focus_Lost, this);
}

void CKTPCView::On_Idle(wxIdleEvent& event) {
    event.RequestMore();
    if (!painting) GetInputWindow()->Refresh(false);
}

void CKTPCView::On_Paint(wxPaintEvent& event) {
    auto* window = static_cast<wxWindow*>(event.GetEventObject());
    // A paint of the view under the canvas only validates it.
    if (window != GetInputWindow()) {
        wxPaintDC validate(window);
        return;
    }
    painting = true;
    const int32_t result = view.Paint();
    painting = false;
    // Before the engine is up the paint is left invalid and comes again.
    if (result == 0) return;
    if (result < 0 && view.window != nullptr) {
        // The game's frame has shown the error and run the shut-down: the game ends rather than freeze.
        KTPC_Exit_Status = 1;
        CallAfter([this] {
            if (wxWindow* frame = wxGetTopLevelParent(this)) frame->Destroy();
        });
        return;
    }
    ++frames;
    wxPaintDC validate(window);
}

void CKTPCView::On_Size(wxSizeEvent& event) {
    event.Skip();
    const wxSize size = GetClientSize();
    if (wxWindow* canvas = host.GetCanvas()) canvas->SetSize(0, 0, size.x, size.y);
    view.Size(size.x, size.y);
}

void CKTPCView::On_Mouse(wxMouseEvent& event) {
    event.Skip();
    const auto x = static_cast<float>(event.GetX());
    const auto y = static_cast<float>(event.GetY());
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        GetInputWindow()->SetFocus();
        view.Left_Down(x, y);
    } else if (type == wxEVT_LEFT_UP) {
        view.Left_Up(x, y);
    } else if (type == wxEVT_LEFT_DCLICK) {
        view.Double_Click(x, y);
    } else if (type == wxEVT_RIGHT_UP) {
        view.Right_Up(x, y);
    } else if (type == wxEVT_MIDDLE_UP) {
        view.Middle_Up();
    } else if (type == wxEVT_MOTION) {
        view.Mouse_Move(x, y, event.LeftIsDown());
    } else if (type == wxEVT_MOUSEWHEEL && event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL) {
        view.Wheel(event.GetWheelRotation());
    }
}

void CKTPCView::On_Key_Down(wxKeyEvent& event) {
    // Skipped on, so that the character event follows and the frame's accelerators see the key.
    event.Skip();
    const int32_t key = KTPC_Key_From_wx(event.GetKeyCode());
    if (key == 0) return;
    // The desktop repeats a held key as further presses without releases.
    const bool repeat = !held_keys.insert(key).second;
    view.Key_Down(key, repeat);
}

void CKTPCView::On_Key_Up(wxKeyEvent& event) {
    event.Skip();
    const int32_t key = KTPC_Key_From_wx(event.GetKeyCode());
    if (key == 0) return;
    held_keys.erase(key);
    view.Key_Up(key);
}

void CKTPCView::On_Char(wxKeyEvent& event) {
    const wxChar32 code = event.GetUnicodeKey();
    if (code == WXK_NONE || (code < 32 && code != 8 && code != 13)) {
        event.Skip();
        return;
    }
    // Typed characters reach the game in the language's code page. One the page lacks comes back as "?": it
    // reaches the field as none, which refuses it and says so.
    const wxString typed(wxUniChar(static_cast<wxUint32>(code)));
    const auto byte = static_cast<uint8_t>(cBPC_CharMap::FromUTF8(typed.utf8_str()).c_str()[0]);
    view.Char(byte == '?' && code != '?' ? 0 : byte);
}

void CKTPCView::On_Focus_Lost(wxEvent& event) {
    event.Skip();
    held_keys.clear();
    view.Focus_Lost();
}
