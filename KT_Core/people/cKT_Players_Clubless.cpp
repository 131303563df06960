/** @file cKT_Players_Clubless.cpp The lines of the players without a contract club, kept in step by the club writers. */
#include <algorithm>

#include "BPC_TypeIDs.h"
#include "cKT_Players.h"
#include "kt_core.h"

namespace {
bool Clubless_Contract(const cKT_Player* player) {
    return player != nullptr && player->Get_Contract_Club_ID(nullptr).GetItemIndex() == 0;
}
}  // namespace

void cKT_Person::Note_Club_Change() const {
    // Only the game's own players are kept; staff and players outside the game change nothing.
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Player) return;
    KT_Game_Core->players.Note_Club_Change(id.GetItemIndex());
}

void cKT_Players::Note_Club_Change(int32_t line) {
    // Unknown lines are all walked when next asked.
    if (!clubless_known || line < 1 || line >= static_cast<int32_t>(clubless_marks.size())) return;
    uint8_t& mark = clubless_marks[static_cast<size_t>(line)];
    if (mark != 0) return;
    mark = 1;
    if (!clubless_lines.empty() && clubless_lines.back() > line) clubless_sorted = false;
    clubless_lines.push_back(line);
}

const std::vector<int32_t>& cKT_Players::Contract_Clubless_Lines() {
    const int32_t capacity = GetCapacity();
    if (!clubless_known || clubless_marks.size() != static_cast<size_t>(capacity < 0 ? 0 : capacity)) {
        clubless_lines.clear();
        clubless_marks.assign(static_cast<size_t>(capacity < 0 ? 0 : capacity), 0);
        for (int32_t line = 1; line < capacity; ++line) {
            if (!Clubless_Contract(Item_At(line))) continue;
            clubless_lines.push_back(line);
            clubless_marks[static_cast<size_t>(line)] = 1;
        }
        clubless_known = true;
        clubless_sorted = true;
        return clubless_lines;
    }
    if (!clubless_sorted) std::sort(clubless_lines.begin(), clubless_lines.end());
    clubless_sorted = true;
    // Noted lines whose player has a club (or whose line is empty) leave; a new player on the line is noted
    // when he takes the line's ID.
    const auto gone = std::remove_if(clubless_lines.begin(), clubless_lines.end(), [this](int32_t line) {
        if (Clubless_Contract(Item_At(line))) return false;
        clubless_marks[static_cast<size_t>(line)] = 0;
        return true;
    });
    clubless_lines.erase(gone, clubless_lines.end());
    return clubless_lines;
}
