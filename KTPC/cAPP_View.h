/** @file cAPP_View.h The game view's own work, apart from its window: one frame per paint, the size, the hit test
 * and the routing of pointer and key input to the UI. The window hands every event to it. */
#pragma once

#include <cstdint>
#include <functional>

class cAPP_Panels;
class cAPP_Window;
class cUI_Base;
class cUI_Scene;
class cUI_System;

// The shader time, advanced by every painted frame.
extern float APP_ShaderTime;

// Keys as the view takes them: the desktop's virtual-key numbers (the window translates its own key codes).
enum APP_Key : int32_t {
    APP_KEY_BACK = 8,
    APP_KEY_ENTER = 13,
    APP_KEY_CTRL = 17,
    APP_KEY_SPACE = 32,
    APP_KEY_PAGE_UP = 33,
    APP_KEY_PAGE_DOWN = 34,
    APP_KEY_END = 35,
    APP_KEY_HOME = 36,
    APP_KEY_LEFT = 37,
    APP_KEY_UP = 38,
    APP_KEY_RIGHT = 39,
    APP_KEY_DOWN = 40,
    APP_KEY_DELETE = 46,
    APP_KEY_0 = 48,
    APP_KEY_9 = 57,
    APP_KEY_F = 70,
    APP_KEY_S = 83,
    APP_KEY_X = 88,
    APP_KEY_Z = 90,
    APP_KEY_NUMPAD_0 = 96,
    APP_KEY_NUMPAD_PLUS = 107,
    APP_KEY_NUMPAD_MINUS = 109,
    APP_KEY_F8 = 119,
    APP_KEY_EQUALS = 187,
    APP_KEY_MINUS = 189,
};

class cAPP_View {
public:
    // The flow boxes of the bookmark menus.
    static constexpr uint16_t BOOKMARK_REMOVED_BOX = 4066;
    static constexpr uint16_t BOOKMARK_ADDED_BOX = 4067;
    static constexpr uint16_t BOOKMARK_FULL_BOX = 4068;
    static constexpr int32_t BOOKMARK_LIMIT = 12;

    // `panels` null: the panel kinds' operations do nothing.
    explicit cAPP_View(cAPP_Panels* panels = nullptr);
    ~cAPP_View();
    cAPP_View(const cAPP_View&) = delete;
    cAPP_View& operator=(const cAPP_View&) = delete;

    // One frame: 1 when it ran; 0 when the paint is left invalid (the engine is not started, or a paint is
    // running); -1 after a fatal error, shown and followed by the shut-down.
    int32_t Paint();
    // The view's new client size: the size the display and the UI take (by quality, rounded down to even).
    void Size(int32_t client_width, int32_t client_height, int32_t* used_width = nullptr, int32_t* used_height = nullptr);

    // The element under the point (window pixels, y down), or null.
    cUI_Base* Hit_Test(float x, float y) const;

    void Left_Down(float x, float y);
    void Left_Up(float x, float y);
    void Double_Click(float x, float y);
    void Right_Up(float x, float y);
    void Middle_Up();
    void Mouse_Move(float x, float y, bool left_held);
    // Wheel turns: positive away from the user.
    void Wheel(int32_t turn);
    // A typed character in the language's code page.
    void Char(int32_t byte);
    // `repeat`: the desktop repeats a held key.
    void Key_Down(int32_t key, bool repeat);
    void Key_Up(int32_t key);
    // The window lost the focus: every held key and the pointer capture are let go.
    void Focus_Lost();

    // The window's share: full screen in and out (F8), the pointer captured and released.
    std::function<void()> on_full_screen;
    std::function<void(bool)> on_capture;

    bool Is_Captured() const { return captured; }
    bool Is_Ctrl_Held() const { return ctrl_held; }
    bool Is_Dragging() const { return dragging; }
    // The pressed element and the drag source, while they are still in the current scene.
    cUI_Base* Get_Pressed() const { return pressed.Get(); }
    cUI_Base* Get_Drag_Source() const { return drag_source.Get(); }
    // Null: the frames run without a window to show a fatal error in.
    cAPP_Window* window = nullptr;

private:
    // An element held by its ID in the scene that was current: none once it or the scene is gone.
    struct Held {
        cUI_Scene* scene = nullptr;
        uint32_t id = 0;
        cUI_Base* Get() const;
        void Set(cUI_Base* element);
        void Clear() { *this = Held(); }
    };
    struct KeyRow;
    static const KeyRow* Find_Key(int32_t key);
    cUI_System* Ready_UI() const;
    cUI_Scene* Scene() const;
    bool Keys_Blocked(cUI_System& ui) const;
    void Clear_Gate();
    bool Pass_Gate(int32_t key, bool repeat, bool repeat_gate);
    void Post(int32_t message, cUI_Base* to) const;
    void Post_Focus(int32_t message) const;
    void Close_Popup();
    // The release of an accept on the focused element, as Enter's and a click on a tip's row give it.
    void Release_Accept(cUI_Base* focused);
    void Release_Capture();
    // While a menu turns the pointer acts on nothing.
    bool Pointer_Blocked() const;
    // A drag in progress ends with its row back in place.
    void Drop_Drag();
    void Bookmark();
    cAPP_Panels& Panels() const;

    cAPP_Panels* panels;
    bool ctrl_held = false;
    bool in_paint = false;
    bool captured = false;
    Held pressed;
    Held drag_source;
    bool dragging = false;
    // The input gate of the keys the UI's own input does not take: the key that acted (others wait for a
    // release) and the repeats since it last acted.
    int32_t acted_key = 0;
    int32_t repeats = 0;
};
