/** @file cUI_ToolTipLink.h Tool tips: what text and picture elements ask of the panel library, and the one open tip. */
#pragma once

#include <cstdint>
#include <functional>

#include "ZVec3f.h"
#include "cID.h"

class cUI_Base;

// The panel library's tool tips stand behind this; without one installed no tool tip opens.
class cUI_ToolTipLink {
public:
    virtual ~cUI_ToolTipLink() = default;
    // The current user has a club: tool tips explain things to a manager only.
    virtual bool UserHasClub() = 0;
    // A new tool tip explaining `item` for `element` (the caller owns it); null when the item's kind has none.
    virtual cUI_Base* ShowForElement(cID item, cUI_Base& element) = 0;
    // Moves the tip so that it lies on the screen.
    virtual void Place(cUI_Base& tip) = 0;
};

void UI_SetToolTipLink(cUI_ToolTipLink* link);
cUI_ToolTipLink* UI_GetToolTipLink();

// The tool tip opened last, or null; the element that opened it closes it.
extern cUI_Base* UI_OpenToolTip;
// The open tool tip closed by the holder that opened it; nothing when none is open.
void UI_CloseOpenToolTip();

// The tool tip an element may hold open: opened and closed by the info key, closed by the other keys that leave it.
class cUI_ToolTipHolder {
public:
    // Tips lie in front of the menus.
    static constexpr float DEPTH = -0.5f;
    cUI_ToolTipHolder() = default;
    ~cUI_ToolTipHolder() { Close(); }
    cUI_ToolTipHolder(const cUI_ToolTipHolder&) = delete;
    cUI_ToolTipHolder& operator=(const cUI_ToolTipHolder&) = delete;

    cUI_Base* Get() const { return tip; }
    // Removed from the layers and deleted.
    void Close();
    // The info key: closes an open tip, else opens one for what the element shows, placed at (x, y).
    // 0 when the user has no club or the element gives no information.
    int32_t Toggle(cUI_Base& element, float x, float y);
    // As Toggle, the new tip placed where `place` puts it once its own size is known.
    int32_t ToggleAt(cUI_Base& element, const std::function<ZVec3f(const cUI_Base& tip)>& place);
    // Accept: the tip's answer; a tip that took it (non-zero) is closed.
    int32_t Accept(float amount);

private:
    cUI_Base* tip = nullptr;
};
