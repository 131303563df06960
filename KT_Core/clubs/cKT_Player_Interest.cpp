/** @file cKT_Player_Interest.cpp How keen a player is to join a club. */
#include <algorithm>
#include <cstdint>

#include "BPC_Random.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Player.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "kt_core.h"

namespace {
constexpr uint32_t USER_FLAG_ATTRACTIVE = 0x20;
constexpr uint32_t PLAYER_INTEREST_STANDING_SHIFT = 21;  // club flags bits 21-22
// Indexed by the wanted club's level minus the player's club's level, plus 3: three or more lower
// gives 12, equal gives 0, three or more higher gives -6.
constexpr int32_t LEVEL_BONUS[7] = {12, 8, 4, 0, -2, -4, -6};

// The interest table's entry for e (-10..30) in a column (0-6).
int32_t Table_Entry(int32_t column, int32_t e) {
    // A lower e means more interest. In column 1, e = 3 gives 60; in column 3, e = 8 gives 70; in
    // column 4, e = -3 gives 60.
    int32_t value = 100;
    switch (column) {
        case 0: value = e < 0 ? 100 : 80 - 20 * e; break;
        case 1: value = e < 0 ? 100 : 90 - 10 * e; break;
        case 2:
        case 3: value = e <= 5 ? 100 : 100 - 10 * (e - 5); break;
        case 4: value = e <= -5 ? 100 : -20 * e; break;
        default: value = e <= 0 ? 100 : 100 - 20 * e; break;
    }
    // Needed for large e: column 1 at e = 30 comes to -210 and is raised to 0.
    return std::clamp(value, 0, 100);
}

// What the club's league table adds for its place: the top three and the bottom five differ.
int32_t League_Place_Bonus(const cKT_Club& club) {
    if (!club.Is_League_Running()) return 0;
    const int32_t position = KT_Comp_Queries().Get_Table_Position(club.competition, club.id);
    const int32_t count = KT_Comp_Queries().Get_Club_Count(club.competition);
    if (position < 1 || count < 1) return 0;
    // The top places are tested first, so they win in a short table. With 20 clubs, places 18 to
    // 20 give -2, 16 and 17 give -1, and 7 to 15 give 0; with 6 clubs, place 5 still gives 1.
    if (position <= 3) return 2;
    if (position <= 6) return 1;
    if (position > count - 3) return -2;
    if (position > count - 5) return -1;
    return 0;
}

// Starts from the club's rating and adds adjustments. The user's flag and the league place count
// only for a user's club; the standing bits and the level difference apply to any club.
int32_t Attraction(const cKT_Club& club, const cKT_Club* players_club) {
    int32_t g = club.rating;
    if (club.Is_User_Club()) {
        const cKT_User* user = KT_Game_Core != nullptr ? KT_Game_Core->users.current_user : nullptr;
        if (user != nullptr && (user->flags & USER_FLAG_ATTRACTIVE) != 0) g += 2;
        g += League_Place_Bonus(club);
    }
    // Two bits: 1 adds 3, 2 takes off 3, and 0 or 3 changes nothing.
    const uint32_t standing = (club.flags >> PLAYER_INTEREST_STANDING_SHIFT) & 0x3u;
    if (standing == 1) g += 3;
    if (standing == 2) g -= 3;
    if (players_club != nullptr && club.Get_Level() != 0 && players_club->Get_Level() != 0) {
        // For a wanted club of level 1 and a player's club of level 3, d is -2 and the bonus is 8.
        // The clamp keeps d + 3 inside the table.
        const int32_t d = std::clamp(static_cast<int32_t>(club.Get_Level()) - static_cast<int32_t>(players_club->Get_Level()), -3, 3);
        g += LEVEL_BONUS[d + 3];
    }
    return g;
}
}  // namespace

int32_t Calc_Player_Interest_In_Club(cID player, cID club, int32_t handicap) {
    const cKT_Player* found = KT_Find_Player(player);
    const cKT_Club* wanted = KT_Find_Club(club);
    if (found == nullptr || wanted == nullptr) return 0;
    const uint16_t status = found->Get_Transfer_Status();
    if ((status & cKT_Player::TS_TRANSFER_0x2000) != 0) return 0;
    const int32_t current = found->Calc_Current_Rating();
    // Potential counts only until the decline age; from then on the current rating stands in for
    // it.
    const int32_t s = found->Get_Age() < found->Get_Decline_Age() ? found->Get_Potential() : current;
    // Weighted three to two: current 70 and potential 80 give (210 + 160) / 5 = 74.
    const int32_t level = (3 * current + 2 * s) / 5;
    const cKT_Club* own = KT_Find_Club(found->Get_Club_ID(nullptr));
    const int32_t g = Attraction(*wanted, own);
    const int32_t mood = KT_Club_Services().Get_Player_Mood(*found);

    // The first matching status wins, so the order of the tests is their priority. Column 1
    // remains when no status or mood test applies.
    int32_t column = 1;
    if ((status & cKT_Player::TS_OPEN_TO_APPROACHES) != 0) column = 5;
    else if ((status & cKT_Player::TS_FREE_LIST) != 0) column = 6;
    else if ((status & cKT_Player::TS_TRANSFER_8) != 0) column = 2;
    else if ((status & (cKT_Player::TS_CONTRACT_4 | cKT_Player::TS_TRANSFER_32)) != 0) column = 3;
    else if ((status & (cKT_Player::TS_CONTRACT_2 | cKT_Player::TS_TRANSFER_16)) != 0 || mood == 0) column = 4;
    else if (mood == 1) column = 0;

    int32_t e = 0;
    // Columns 1, 3 and 6 measure the player's own level against the wanted club; the others
    // measure his club's rating. A player without a club gets -10 there, the keenest end of the
    // scale.
    if (column == 6 || column == 3 || column == 1) e = level - g;
    else e = own != nullptr ? own->rating - g : -10;
    // A positive handicap raises interest. With level 74, attraction 70 and handicap 2, e is 2,
    // and column 1 gives 70.
    e = std::clamp(e - handicap, -10, 30);
    return Table_Entry(column, e);
}

int32_t Draw_Player_Interest(cID club, cID player) {
    const int32_t draw = Random_Next() % 100;
    // The strict comparison makes an interest of 100 succeed for every draw from 0 to 99. The IDs
    // are passed on in the opposite order to this function's own parameters.
    return draw < Calc_Player_Interest_In_Club(player, club, 0) ? 1 : 0;
}
