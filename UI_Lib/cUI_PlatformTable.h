/** @file cUI_PlatformTable.h The platform's pad buttons with their message ids, and the known screen resolutions. */
#pragma once

#include <cstdint>

static constexpr int32_t UI_PLATFORM_SCREEN_RES_MAX = 100;

struct cUI_PlatformButton {
    uint32_t number = 0;
    char name[64] = {};
    uint32_t pressed_id = 0;
    uint32_t released_id = 0;
};

struct cUI_ScreenRes {
    uint32_t width = 0;  // 0 marks a free pair
    uint32_t height = 0;
};

class cUI_PlatformTable {
public:
    static constexpr int32_t BUTTON_MAX = 100;
    static constexpr int32_t BUTTONS_FILLED = 18;

    cUI_PlatformTable() { Clear(); }

    // Buttons, count and resolutions zeroed; (240, 160) and (640, 512) added.
    void Clear();
    // Clear, store the id, set the global platform id (2, 4 or 5 as given, else 1), fill the 18 buttons. Returns 1.
    int32_t SetPlatform(uint32_t id);
    // The index of the pair (w, h), stored in the first free pair when new; -1 when all 100 are taken.
    int32_t AddScreenRes(uint32_t w, uint32_t h);

    uint32_t GetPlatform() const { return platform; }
    uint32_t GetButtonCount() const { return button_count; }
    const cUI_PlatformButton& GetButton(int32_t i) const { return buttons[i]; }
    const cUI_ScreenRes& GetScreenRes(int32_t i) const { return resolutions[i]; }

private:
    uint32_t platform = 0;
    cUI_PlatformButton buttons[BUTTON_MAX];
    uint32_t button_count = 0;
    cUI_ScreenRes resolutions[UI_PLATFORM_SCREEN_RES_MAX];
};

// The platform id the UI library runs as (1 PC unless a console id was set).
uint32_t UI_GetPlatformID();
