/** @file NDS_Player_Common.h What every player-context primer shares: the player, his link, colours and icon cells. */
#pragma once

#include <cstdint>

#include "cID.h"

class cKT_Player;
class cNDS_Prime;

// The player the record's source names, through the type registry's player resolver (the source's own type when
// the registry has not set the player type); null without a resolver or a player.
cKT_Player* NDS_Resolve_Player(const cNDS_Prime* record);
cKT_Player* NDS_Resolve_Player_ID(cID id);
cID NDS_Player_ID(const cKT_Player& player);

// Core string N, or the table's missing-text marker.
const char* NDS_Core_String(int32_t index);

void NDS_Set_Colour(cNDS_Prime* record, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 255);
// The UI palette's highlight entry.
void NDS_Set_Highlight(cNDS_Prime* record);
void NDS_Set_Position_Colour(cNDS_Prime* record, uint8_t position);

// A cell of the 1024 x 1024 icon page, corners in texels.
void NDS_Set_Icon(cNDS_Prime* record, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void NDS_Set_Blank_Icon(cNDS_Prime* record);
