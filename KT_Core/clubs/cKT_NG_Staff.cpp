/** @file cKT_NG_Staff.cpp The squad and staff record of a club: shirt numbers of its squad. */
#include "cKT_NG_Staff.h"

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "cKT_Club.h"
#include "cKT_Player.h"
#include "kt_core.h"

namespace {

cKT_Player* Find_Player(cID id) {
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Player || id.GetItemIndex() == 0) return nullptr;
    return KT_Game_Core->players.Item_At(id.GetItemIndex());
}

// The lowest number from `first` up that is free and not skipped; 0 when there is none.
uint8_t Lowest_Free(const bool* taken, int32_t first, int32_t last, std::initializer_list<int32_t> skipped = {}) {
    for (int32_t n = first; n <= last; ++n) {
        bool skip = false;
        for (int32_t s : skipped) skip = skip || s == n;
        if (!skip && !taken[n]) return static_cast<uint8_t>(n);
    }
    return 0;
}

}  // namespace

uint8_t cKT_NG_Staff::Choose_Shirt_Number(uint8_t position, const bool taken[SHIRT_NUMBERS]) {
    constexpr int32_t LAST = SHIRT_NUMBERS - 1;
    switch (Get_Position_Group(position)) {
        case KT_POSITION_GROUP_GOALKEEPER:
            return !taken[1] ? 1 : Lowest_Free(taken, 13, LAST);
        case KT_POSITION_GROUP_DEFENCE: {
            const uint8_t back = Lowest_Free(taken, 2, 6);
            return back != 0 ? back : Lowest_Free(taken, 12, LAST, {13});
        }
        case KT_POSITION_GROUP_MIDFIELD:
            return Lowest_Free(taken, 6, LAST, {9, 10, 13});
        case KT_POSITION_GROUP_ATTACK:
            return Lowest_Free(taken, 8, LAST, {13});
        default:
            return 0;
    }
}

void cKT_NG_Staff::Assign_Shirt_Number(cID player_id, const cKT_Club& club) {
    cKT_Player* player = Find_Player(player_id);
    if (player == nullptr) return;
    bool taken[SHIRT_NUMBERS] = {};
    taken[0] = true;
    for (cID other_id : club.squad) {
        if (other_id == player_id) continue;
        const cKT_Player* other = Find_Player(other_id);
        if (other == nullptr) continue;
        const int32_t number = other->Get_Shirt_Number();
        if (number >= SHIRT_NUMBERS) {
            BPC_Printf("Shirt Number is greater than 99");
            continue;
        }
        taken[number] = true;
    }
    // A number beyond the table is no number: he gets one of his group's.
    const int32_t own = player->Get_Shirt_Number();
    if (own < SHIRT_NUMBERS && !taken[own]) return;
    const uint8_t number = Choose_Shirt_Number(player->Get_Position(), taken);
    if (number == 0) return;
    cKT_Player_Attributes& attributes = player->Get_Attributes();
    attributes.shirt = number;
    if (player->Is_On_Loan()) attributes.loan_shirt = number;
}
