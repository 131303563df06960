/** @file cKTME_Team_Place.cpp A substitute the user's line-up brings on during the match. */
#include "cKTME_Team.h"

bool cKTME_Team::Place_Player(int32_t bench, int32_t slot_of) {
    // Only the seven substitutes, and a record that names a player: an empty one would leave the slot unmanned.
    if (bench < 0 || bench >= BENCH || players[FIRST_BENCH + bench].player.GetItemIndex() == 0) return false;
    return Make_Substitution(bench, slot_of);
}
