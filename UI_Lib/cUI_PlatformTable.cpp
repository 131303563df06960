/** @file cUI_PlatformTable.cpp The button table every platform shares, and the screen resolutions. */
#include "cUI_PlatformTable.h"

#include <cstring>

#include "BPC_Debug.h"

namespace {
// Fills a platform's button table from one fixed list and keeps a set of distinct screen
// resolutions. Setting a platform clears the table first, then copies the same buttons whatever
// the id. The id is kept twice: as given in the table object, and reduced to a supported value in
// this variable, which all table objects share, so the latest call decides it.
uint32_t g_platform_id = 1;

struct ButtonRow {
    uint32_t number;
    const char* name;
    uint32_t pressed;
    uint32_t released;
};
// Repeated numbers (13, 9) are as the table has always been: several names share one pad button.
constexpr ButtonRow kButtons[cUI_PlatformTable::BUTTONS_FILLED] = {
    {1, "Accept", 509, 510},         {3, "Cancel", 511, 512},     {2, "Edit", 513, 514},
    {0, "Back", 515, 516},           {4, "Left", 501, 502},       {5, "Right", 503, 504},
    {6, "Up", 505, 506},             {7, "Down", 507, 508},       {8, "Next Tab Group", 521, 522},
    {10, "Prev Tab Group", 523, 524}, {12, "Start", 517, 518},    {13, "Select", 519, 520},
    {13, "Line Down", 525, 526},     {13, "Line Up", 527, 528},   {11, "Page Down", 529, 530},
    {9, "Page Up", 531, 532},        {9, "Home", 533, 534},       {9, "End", 535, 536},
};
}  // namespace

uint32_t UI_GetPlatformID() { return g_platform_id; }

void cUI_PlatformTable::Clear() {
    for (cUI_PlatformButton& b : buttons) b = cUI_PlatformButton();
    button_count = 0;
    for (cUI_ScreenRes& r : resolutions) r = cUI_ScreenRes();
    AddScreenRes(240, 160);
    AddScreenRes(640, 512);
}

int32_t cUI_PlatformTable::SetPlatform(uint32_t id) {
    Clear();
    platform = id;
    // An unsupported id such as 3 stays 3 in this table, while the global id becomes 1.
    g_platform_id = (id == 2 || id == 4 || id == 5) ? id : 1;
    for (int32_t i = 0; i < BUTTONS_FILLED; ++i) {
        buttons[i].number = kButtons[i].number;
        // At most 63 characters are copied; the terminator relies on Clear having zeroed the whole
        // name.
        std::strncpy(buttons[i].name, kButtons[i].name, sizeof buttons[i].name - 1);
        buttons[i].pressed_id = kButtons[i].pressed;
        buttons[i].released_id = kButtons[i].released;
    }
    button_count = BUTTONS_FILLED;
    return 1;
}

// Known pairs are searched first so that a repeat keeps its index: after Clear, (640, 512) gives 1
// again, and the first new pair gets 2.
int32_t cUI_PlatformTable::AddScreenRes(uint32_t w, uint32_t h) {
    for (int32_t i = 0; i < UI_PLATFORM_SCREEN_RES_MAX; ++i) {
        if (resolutions[i].width == w && resolutions[i].height == h) return i;
    }
    for (int32_t i = 0; i < UI_PLATFORM_SCREEN_RES_MAX; ++i) {
        if (resolutions[i].width == 0) {
            resolutions[i].width = w;
            resolutions[i].height = h;
            return i;
        }
    }
    BPC_ErrorPrintf("Run out of space to hold screen resolutions - increase UI_PLATFORM_SCREEN_RES_MAX");
    return -1;
}
