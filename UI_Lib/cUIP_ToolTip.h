/** @file cUIP_ToolTip.h A scene's text tool tip, and the information pop-ups opened for what an element shows. */
#pragma once

#include <cstdint>
#include <string>

#include "ZVec3f.h"
#include "cID.h"
#include "cUI_Base.h"
#include "cUI_ToolTipLink.h"

class cUIP_Field_Text;
class cUIP_Tree;

class cUIP_ToolTip : public cUI_Base {
public:
    static constexpr float WIDTH = 100.0f;
    static constexpr float HEIGHT = 40.0f;
    static constexpr float DEPTH = -0.1f;
    // The room left and right of the text inside the tip.
    static constexpr float PADDING = 20.0f;
    static constexpr uint16_t INFO_SOUND = 14006;

    cUIP_ToolTip();
    ~cUIP_ToolTip() override;

    // Hides the tip; its text and owner cell stay.
    void ReleaseMembers() override;
    int32_t Tick(int32_t frame) override;
    int32_t Relayout();
    int32_t RefreshLook();

    // Shows `text` for `cell` around (x, y) of the view, kept inside the view; a null text changes nothing.
    void ShowText(const char* text, cUIP_Field_Text* cell, float x, float y);
    // The cell no longer needs the tip: hidden when it is the one that showed it.
    void HideFor(const cUIP_Field_Text* cell);

    bool IsTextShown() const { return shown != 0; }
    // Null until a text was shown.
    const char* GetText() const { return has_text ? text.c_str() : nullptr; }
    float GetTextWidth() const { return text_width; }
    cUIP_Field_Text* GetOwnerCell() const { return owner_cell; }

    // The pop-up kind for the item (0: none), by the first of the kinds that matches.
    static int32_t KindFor(cID item);
    // The information pop-up for `item`, opened for `owner` at `position` (null: the owner's place); it becomes the
    // current pop-up (also when none was made) and the information sound plays unless the item has no kind.
    static cUIP_Tree* ShowForElement(cID item, cUI_Base* owner, const ZVec3f* position);
    // Keeps a pop-up within 90% of the display across and 92% down. 1.
    static int32_t Place(cUIP_Tree& popup);

private:
    int32_t shown = 0;
    bool has_text = false;
    std::string text;
    float text_width = 1.0f;
    cUIP_Field_Text* owner_cell = nullptr;
};

// The panel library's pop-ups behind the UI's tool-tip link: what the front end installs at start-up.
class cUIP_ToolTipPopups : public cUI_ToolTipLink {
public:
    bool UserHasClub() override;
    cUI_Base* ShowForElement(cID item, cUI_Base& element) override;
    void Place(cUI_Base& tip) override;
};
