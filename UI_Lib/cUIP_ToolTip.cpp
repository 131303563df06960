/** @file cUIP_ToolTip.cpp The text tool tip's box, the pop-up kinds of game objects, and keeping pop-ups on screen. */
#include "cUIP_ToolTip.h"

#include <cmath>
#include <cstdlib>

#include "BPC_TypeIDs.h"
#include "UI_TypeIDs.h"
#include "cUIP_GameLink.h"
#include "cUIP_Tree.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_Font.h"
#include "cZE_FontManager.h"

cUIP_ToolTip::cUIP_ToolTip() { cUIP_ToolTip::ReleaseMembers(); }

cUIP_ToolTip::~cUIP_ToolTip() { cUIP_ToolTip::ReleaseMembers(); }

// The base reset runs first, so the tip's own size is what stays. The constructor and destructor
// share this method to start and end in the same hidden state.
void cUIP_ToolTip::ReleaseMembers() {
    cUI_Base::ReleaseMembers();
    width = static_cast<int16_t>(WIDTH);
    height = static_cast<int16_t>(HEIGHT);
    shown = 0;
    text_width = 1.0f;
    RefreshLook();
}

int32_t cUIP_ToolTip::RefreshLook() {
    Invalidate();
    change_flags |= CH_REDRAW;
    return 1;
}

int32_t cUIP_ToolTip::Relayout() {
    RefreshLook();
    change_flags |= CH_SIZE;
    return 1;
}

int32_t cUIP_ToolTip::Tick(int32_t) {
    // A re-layout request stays for the layout to answer.
    change_flags &= ~(CH_REDRAW | CH_MATRIX);
    flags &= ~7u;
    return 1;
}

void cUIP_ToolTip::ShowText(const char* value, cUIP_Field_Text* cell, float x, float y) {
    if (value == nullptr) return;
    text = value;
    has_text = true;
    owner_cell = cell;
    shown = 1;
    cZE_FontManager* fonts = cZE_FontManager::GetCurrent();
    const cZE_Font* font = fonts != nullptr ? fonts->GetDefaultFont() : nullptr;
    // Without a font the text counts as 0 wide, which leaves a box of 40, the two paddings alone.
    text_width = font != nullptr ? font->GetTextWidth(value, -1.0f, 0) : 0.0f;
    const float hw = (text_width + 2 * PADDING) / 2, hh = GetScaledHeight() / 2;
    const cUI_System* ui = cUI_System::Get();
    const float view_w = ui != nullptr ? ui->GetWidth() : 0.0f, view_h = ui != nullptr ? ui->GetHeight() : 0.0f;
    float cx = x, cy = y;
    // The point (x, y) is the tip's centre. A text 160 wide gives hw = 100, so in a view 800 wide
    // x = 50 becomes 100 and x = 750 becomes 700. Only one correction runs: a tip that overflows
    // both sides is aligned by its left edge.
    if (x - hw < 0)
        cx += std::fabs(x - hw);
    else if (x + hw > view_w)
        cx -= x + hw - view_w;
    if (y - hh <= 0)
        cy += std::fabs(y - hh);
    else if (y + hh > view_h)
        cy -= y + hh - view_h;
    // Placed whether or not the UI takes positions yet: the tip is no member of the element tree.
    position = world_position = ZVec3f{cx, cy, DEPTH};
    matrix.m[12] = cx;
    matrix.m[13] = cy;
    matrix.m[14] = DEPTH;
}

// A cell that lost the tip to a later ShowText for another cell can still call this without hiding
// the newer text.
void cUIP_ToolTip::HideFor(const cUIP_Field_Text* cell) {
    if (owner_cell == cell) shown = 0;
}

// The order decides when an item matches several tests: a player gives 1 before the person test
// can give 3. Without a game link only the type and person tests count.
int32_t cUIP_ToolTip::KindFor(cID item) {
    const uint16_t type = item.GetTypeIndex();
    const cUIP_GameLink* game = UI_GetGameLink();
    if (type == UI_KTCORE_TYPEID_Player) return 1;
    if (type == UI_KTCORE_TYPEID_User) return 11;
    if (Is_Person_ID(item)) return 3;
    if (type == UI_KTCORE_TYPEID_Stadium) return 3;
    if (game != nullptr && game->IsFacilityType(item)) return 2;
    if (game != nullptr && game->IsChairman(item)) return 3;
    if (game != nullptr && game->IsLeagueOrCup(item)) return 8;
    if (game != nullptr && game->IsClub(item)) return 9;
    if (type == UI_KTCORE_TYPEID_Fixture) return 10;
    return 0;
}

cUIP_Tree* cUIP_ToolTip::ShowForElement(cID item, cUI_Base* owner, const ZVec3f* position) {
    if (item.GetTypeIndex() == 0 || item.GetItemIndex() == 0) return nullptr;
    const int32_t kind = KindFor(item);
    if (kind == 0) return nullptr;
    // The filler receives this as the asking entry; all but the item and the enabled mark is zero.
    UIP_InfoItem entry{};
    entry.linked_id = item;
    entry.enabled = 1;
    cUIP_Tree* tree = cUIP_Tree::CreateInfoTree(kind, owner, entry, position);
    UI_OpenToolTip = tree;
    UI_GetSceneLink().PlaySound(cID(4, INFO_SOUND));
    return tree;
}

// The position is the pop-up's top left corner, read again before each test because the step
// before may have moved it. The right and bottom limits are applied last, so they win over the
// left and top ones for a pop-up too large to fit.
int32_t cUIP_ToolTip::Place(cUIP_Tree& popup) {
    float dw = 0, dh = 0;
    cUIP_Tree::DisplaySize(dw, dh);
    const float lx = 0.9f * dw, ly = 0.92f * dh;
    ZVec3f p = popup.GetPosition();
    const float x = std::trunc(p.x);
    if (x < 0) {
        p.x += std::fabs(x);
        popup.MoveTo(p);
        popup.SetPlacedLeft(false);
    }
    p = popup.GetPosition();
    // On a display 1000 wide the limit is 900: a pop-up 300 wide at x = 700 ends 100 past it and
    // moves to 600. The placed-left mark makes the tree's PlaceChild try the left side first for a
    // nested pop-up.
    const float ex = std::trunc(p.x + popup.GetScaledWidth()) - lx;
    if (ex > 0) {
        p.x -= ex;
        popup.MoveTo(p);
        popup.SetPlacedLeft(true);
    }
    p = popup.GetPosition();
    const float y = std::trunc(p.y);
    if (y < 0) {
        p.y += std::fabs(y);
        popup.MoveTo(p);
    }
    p = popup.GetPosition();
    const float ey = std::trunc(p.y + popup.GetScaledHeight()) - ly;
    if (ey > 0) {
        p.y -= ey;
        popup.MoveTo(p);
    }
    return 1;
}

bool cUIP_ToolTipPopups::UserHasClub() {
    const cUIP_GameLink* game = UI_GetGameLink();
    return game != nullptr && game->UserHasClub();
}

cUI_Base* cUIP_ToolTipPopups::ShowForElement(cID item, cUI_Base& element) {
    return cUIP_ToolTip::ShowForElement(item, &element, nullptr);
}

void cUIP_ToolTipPopups::Place(cUI_Base& tip) {
    // A tip that is not a cUIP_Tree stays where it is.
    if (auto* tree = dynamic_cast<cUIP_Tree*>(&tip)) cUIP_ToolTip::Place(*tree);
}
