/** @file NDS_Player_Common.cpp The player context's shared rules. */
#include "NDS_Player_Common.h"

#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Player.h"
#include "cNDS_Prime.h"
#include "cUI_System.h"
#include "kt_strings.h"

namespace {
// Turns IDs into live players and writes colours and icon cells into a record, on behalf of the
// player context's primers. The resolvers return null instead of failing, so a primer has to test
// the player before it reads him. Highlight and position colours are looked up elsewhere and
// stored through NDS_Set_Colour, and the blank icon is one fixed cell sent through NDS_Set_Icon.
constexpr float NDS_PLAYER_COMMON_ICON_PAGE = 1024.0f;
}  // namespace

cKT_Player* NDS_Resolve_Player_ID(cID id) {
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr) return nullptr;
    // Once the player type is registered it overrides the ID's own type, so the lookup asks for a
    // player whatever the ID says.
    const int32_t type = KTCORE_TYPEID_Player != 0 ? KTCORE_TYPEID_Player : id.GetTypeIndex();
    void* object = types->GetObject(type, &id);
    return object != nullptr ? dynamic_cast<cKT_Player*>(static_cast<cESYS_Base*>(object)) : nullptr;
}

cKT_Player* NDS_Resolve_Player(const cNDS_Prime* record) {
    return record != nullptr ? NDS_Resolve_Player_ID(record->source_id) : nullptr;
}

cID NDS_Player_ID(const cKT_Player& player) {
    cID id;
    player.Get_ID(&id);
    return id;
}

const char* NDS_Core_String(int32_t index) { return KT_Get_Core_String(index); }

void NDS_Set_Colour(cNDS_Prime* record, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
    record->colour[0] = red;
    record->colour[1] = green;
    record->colour[2] = blue;
    record->colour[3] = alpha;
}

// The palette word holds alpha, red, green and blue from the top byte down: 0xFF6ED2FF gives red
// 110, green 210, blue 255, alpha 255.
void NDS_Set_Highlight(cNDS_Prime* record) {
    const uint32_t word = UI_Palette[UI_PALETTE_HIGHLIGHT];
    NDS_Set_Colour(record, static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word),
                   static_cast<uint8_t>(word >> 24));
}

void NDS_Set_Position_Colour(cNDS_Prime* record, uint8_t position) {
    uint8_t red = 255, green = 255, blue = 255, alpha = 255;
    Get_Position_Group_Colour(&red, &green, &blue, position, &alpha);
    NDS_Set_Colour(record, red, green, blue, alpha);
}

// Texels become fractions of the page, so 512 is stored as 0.5.
void NDS_Set_Icon(cNDS_Prime* record, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    record->picture.SetViewMode(2);
    record->picture.uv[0] = static_cast<float>(x0) / NDS_PLAYER_COMMON_ICON_PAGE;
    record->picture.uv[1] = static_cast<float>(y0) / NDS_PLAYER_COMMON_ICON_PAGE;
    record->picture.uv[2] = static_cast<float>(x1) / NDS_PLAYER_COMMON_ICON_PAGE;
    record->picture.uv[3] = static_cast<float>(y1) / NDS_PLAYER_COMMON_ICON_PAGE;
}

void NDS_Set_Blank_Icon(cNDS_Prime* record) { NDS_Set_Icon(record, 1010, 1010, 1024, 1024); }
