/** @file KT_Names_Choice.h The club and the player the renaming run works on, chosen the same way by the editor's
 * drive and the game's probe from the same built world. */
#pragma once

#include <string>

#include "cID.h"
#include "cKT_Club.h"
#include "cKT_Player.h"
#include "kt_core.h"

// The first club of a league with a squad player shown by his names (no known-as row, a first name): that club
// and that player; false when the world has none.
inline bool KT_Names_Choose(const cKT_Core& core, cID* club_id, cID* player_id) {
    for (int32_t line = 1; line < core.clubs.GetCapacity(); ++line) {
        const cKT_Club* club = core.clubs.Item_At(line);
        if (club == nullptr || club->competition.GetItemIndex() == 0) continue;
        for (cID id : club->staff.squad) {
            const cKT_Player* player = core.players.Item_At(id.GetItemIndex());
            if (player == nullptr || player->Is_Bot() || player->Has_Known_As_Row()) continue;
            const char* first = player->Get_Stored_Firstname_Text();
            if (first == nullptr || first[0] == '\0') continue;
            *club_id = club->id;
            *player_id = id;
            return true;
        }
    }
    return false;
}

// A UTF-8 text in the game's western code page (Latin-1 letters only); false when a letter has no byte there.
inline bool KT_Names_ToCodePage(const std::string& utf8, std::string* out) {
    out->clear();
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out->push_back(static_cast<char>(c));
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            out->push_back(static_cast<char>(((c & 0x03u) << 6) | (next & 0x3Fu)));
        } else {
            return false;
        }
    }
    return true;
}
