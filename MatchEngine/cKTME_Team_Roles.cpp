/** @file cKTME_Team_Roles.cpp The match team's special-role players (captain, corners, free kicks, penalties) and its kick orders. */
#include <algorithm>

#include "BPC_Debug.h"
#include "KT_Positions.h"
#include "cKTME_Control.h"
#include "cKTME_Core_Link.h"
#include "cKTME_Team.h"
#include "cKT_Club.h"
#include "cKT_Player.h"

namespace {

// Decides which slots hold the captaincy, corners, free kicks and penalties, and ranks the slots
// for the two player orders. Init_Special_Roles applies the club's choices and, for the user's
// club, the penalty takers of the match setup, then has CalculateSpecialRolePlayer find the best
// player for roles still open. Replace_Special_Roles uses the same calculation for the duties of a
// single slot. Roles and orders store slots, not players, so they depend on who occupies a slot
// when they are built. An order is kept with its kind and reused until another kind is asked for
// or it is cleared.
const char* const NOT_FOUND[KTME_ROLES] = {
    "cKTME_Team::CalculateSpecialRolePlayer - unable to find a new captain",
    "cKTME_Team::CalculateSpecialRolePlayer - unable to find a new corner taker",
    "cKTME_Team::CalculateSpecialRolePlayer - unable to find a new corner taker",
    "cKTME_Team::CalculateSpecialRolePlayer - unable to find a new attacking free kick taker",
    "cKTME_Team::CalculateSpecialRolePlayer - unable to find a new attacking free kick taker",
    "cKTME_Team::CalculateSpecialRolePlayer - unable to find a new attacking free kick taker",
    "cKTME_Team::CalculateSpecialRolePlayer - unable to find a new defending free kick taker",
    "cKTME_Team::CalculateSpecialRolePlayer - unable to find a penalty taker",
};

// Set pieces from open play are not left to goalkeepers or attackers.
bool Takes_Set_Pieces(const cKT_Player& p) {
    const uint8_t position = p.Get_Position();
    return position != 5 && Get_Position_Group(position) != KT_POSITION_GROUP_ATTACK;
}

}  // namespace

// Scores the active pitch players by the skills the role calls for, stores the best one's slot in
// roles and returns it. A role out of range gives NO_SLOT. If nobody qualifies, the slot already
// stored stays in place and is returned.
int32_t cKTME_Team::CalculateSpecialRolePlayer(int32_t role) {
    if (role < 0 || role >= KTME_ROLES) return NO_SLOT;
    // Slots 1 up to this count are taken as the defenders, so with four of them only slots 1 to 4
    // can get the defending free kicks.
    const int32_t defenders = role == KTME_ROLE_DEFENDING_FREE_KICK ? Get_Defender_Count() : 0;
    int32_t best = -1;
    int32_t best_value = 0;
    for (int32_t i = 0; i < ON_PITCH; ++i) {
        const cKTME_Player& record = players[i];
        const cKT_Player* p = record.Get_Player();
        if (p == nullptr || !record.Is_Active()) continue;
        const int32_t slot_of = record.slot;
        int32_t value = 0;
        switch (role) {
            case KTME_ROLE_CAPTAIN: value = p->Calc_Current_Rating(); break;
            case KTME_ROLE_CORNER_1:
            case KTME_ROLE_CORNER_2:
                // Slot 0 is ruled out here as well as by position. The continue moves on to the
                // next player, past the comparison below the switch.
                if (slot_of < 1 || !Takes_Set_Pieces(*p)) continue;
                value = p->Get_Effective_Skill(14);
                break;
            case KTME_ROLE_DEFENDING_FREE_KICK:
                if (slot_of < 1 || slot_of > defenders) continue;
                value = p->Get_Effective_Skill(14);
                break;
            // No slot or position is ruled out for penalties, so slot 0 can be chosen too.
            case KTME_ROLE_PENALTY: value = p->Get_Effective_Skill(10) + p->Get_Effective_Skill(17); break;
            default:  // the attacking free kicks
                if (slot_of < 1 || !Takes_Set_Pieces(*p)) continue;
                value = p->Get_Effective_Skill(14) + p->Get_Effective_Skill(17);
                break;
        }
        // The first player who qualifies is taken whatever his value, even 0; after that only a
        // higher value wins, so ties stay with the earlier record.
        if (best < 0 || value > best_value) {
            best = slot_of;
            best_value = value;
        }
    }
    if (best < 0) {
        BPC_ErrorPrintf("%s", NOT_FOUND[role]);
        return roles[role];
    }
    roles[role] = static_cast<uint8_t>(best);
    return best;
}

// Sets the roles from the club's choices, then the penalty taker from the user's setup, and last
// calculates what is still at NO_SLOT. Without a club nothing is changed.
void cKTME_Team::Init_Special_Roles() {
    const cKT_Club* club = Get_Club();
    if (club == nullptr) return;
    // The roles for which the club names a player. The penalty is left out because its taker comes
    // from the match setup or from the calculation.
    static constexpr int32_t CHOSEN[] = {KTME_ROLE_CORNER_1,
                                         KTME_ROLE_CORNER_2,
                                         KTME_ROLE_DEFENDING_FREE_KICK,
                                         KTME_ROLE_ATTACKING_FREE_KICK_1,
                                         KTME_ROLE_ATTACKING_FREE_KICK_3,
                                         KTME_ROLE_ATTACKING_FREE_KICK_2,
                                         KTME_ROLE_CAPTAIN};
    cID chosen[KTME_ROLES];
    for (int32_t role : CHOSEN) chosen[role] = club->Get_Special_Role_Player(role);
    for (int32_t role : {KTME_ROLE_ATTACKING_FREE_KICK_1, KTME_ROLE_ATTACKING_FREE_KICK_2, KTME_ROLE_ATTACKING_FREE_KICK_3,
                         KTME_ROLE_DEFENDING_FREE_KICK, KTME_ROLE_PENALTY, KTME_ROLE_CAPTAIN})
        roles[role] = NO_SLOT;
    // A player sent off or hurt keeps no role, however the club chose.
    for (int32_t i = 0; i < ON_PITCH; ++i) {
        // Skipping empty records matters: an empty ID could otherwise match a role for which the
        // club has named nobody.
        if (players[i].player.GetItemIndex() == 0 || !players[i].Is_Active()) continue;
        for (int32_t role : CHOSEN)
            if (players[i].player == chosen[role]) roles[role] = players[i].slot;
    }
    bool penalty_set = false;
    KTME_User_Match_Setup setup;
    if (Is_User_Club() && KTME_Core_Link().Get_User_Match_Setup(&setup)) {
        // The list is in order of preference: the first taker who is on the pitch and active gets
        // the role. If the first is on the bench and the second is playing, the second takes it.
        for (const cID& taker : setup.penalty_takers) {
            if (taker.GetItemIndex() == 0) continue;
            for (int32_t i = 0; i < ON_PITCH && !penalty_set; ++i)
                if (players[i].player == taker && players[i].Is_Active()) {
                    roles[KTME_ROLE_PENALTY] = players[i].slot;
                    penalty_set = true;
                }
            if (penalty_set) break;
        }
    }
    // Reached by computer sides, and by the user's side when the setup can't be read or none of
    // its takers is available.
    if (!penalty_set) CalculateSpecialRolePlayer(KTME_ROLE_PENALTY);
    for (int32_t role : CHOSEN)
        if (roles[role] == NO_SLOT) CalculateSpecialRolePlayer(role);
}

// Finds new holders for the set pieces of one slot by skill alone, without asking for the club's
// choices again. Captaincy is not covered. A role for which nobody qualifies stays with the slot.
void cKTME_Team::Replace_Special_Roles(int32_t slot_of) {
    for (int32_t role : {KTME_ROLE_CORNER_1, KTME_ROLE_CORNER_2, KTME_ROLE_ATTACKING_FREE_KICK_1,
                         KTME_ROLE_ATTACKING_FREE_KICK_3, KTME_ROLE_ATTACKING_FREE_KICK_2, KTME_ROLE_DEFENDING_FREE_KICK,
                         KTME_ROLE_PENALTY})
        if (roles[role] == slot_of) CalculateSpecialRolePlayer(role);
}

void cKTME_Team::Build_Player_Order(int32_t kind) {
    Clear_Player_Order();
    // Has to follow Clear_Player_Order, which sets the kind back to 0. A kind that neither branch
    // handles is remembered with an empty order.
    order_kind = kind;
    if (kind == ORDER_ATTACKING) {
        int32_t values[ON_PITCH] = {};
        int32_t count = 0;
        for (int32_t i = 0; i < ON_PITCH; ++i) {
            const cKT_Player* p = players[i].Get_Player();
            if (p == nullptr || !players[i].Is_Active()) continue;
            // Forwards get a bonus of 50: one with a skill of 30 counts as 80 and comes before
            // another player with 75.
            const int32_t value = p->Get_Effective_Skill(12) + (players[i].Is_Forward() ? 50 : 0);
            int32_t at = 0;
            while (at < count && values[at] >= value) ++at;
            // Insertion into a list sorted from high to low. order and values shift together so
            // that each value stays beside its slot. The search above passes equal values, which
            // keeps tied players in array order.
            for (int32_t k = count; k > at; --k) {
                order[k] = order[k - 1];
                values[k] = values[k - 1];
            }
            order[at] = players[i].slot;
            values[at] = value;
            ++count;
        }
    } else if (kind == ORDER_KICKS) {
        int32_t count = 0;
        KTME_User_Match_Setup setup;
        if (Is_User_Club()) {
            if (KTME_Core_Link().Get_User_Match_Setup(&setup)) {
                // The user's listed takers come first, in their listed order. The search through
                // the entries filled so far stops a player named twice from getting two places.
                for (const cID& taker : setup.penalty_takers) {
                    if (taker.GetItemIndex() == 0) continue;
                    for (int32_t i = 0; i < ON_PITCH; ++i)
                        if (players[i].player == taker && players[i].Is_Active() &&
                            std::find(order, order + count, players[i].slot) == order + count)
                            order[count++] = players[i].slot;
                }
            }
            // The remaining active players follow from the highest index down, so the record at
            // index 0 comes last unless the user listed him.
            for (int32_t i = ON_PITCH - 1; i >= 0 && count < ON_PITCH; --i)
                if (players[i].Is_Active() && std::find(order, order + count, players[i].slot) == order + count)
                    order[count++] = players[i].slot;
        } else {
            // Index 0 is not a candidate, since slot 0 gets the final place, so one entry fewer is
            // enough.
            int32_t candidates[ON_PITCH - 1];
            int32_t n = 0;
            for (int32_t i = 1; i < ON_PITCH; ++i)
                if (players[i].Is_Active()) candidates[n++] = i;
            // The stable sort keeps players of equal ability in array order, so the result is
            // repeatable.
            std::stable_sort(candidates, candidates + n,
                             [this](int32_t a, int32_t b) { return players[a].Get_Ability(2) > players[b].Get_Ability(2); });
            for (int32_t k = 0; k < n; ++k) order[k] = players[candidates[k]].slot;
            // Slot 0 goes to the fixed last place. With fewer than ON_PITCH - 1 candidates, the
            // entries in between stay at NO_SLOT.
            order[ON_PITCH - 1] = 0;
        }
    }
}

// Rebuilds only when the kind differs from the stored one, so a change of players shows up only
// after Clear_Player_Order. The pointer leads to the team's own array, which the next rebuild
// overwrites.
const uint8_t* cKTME_Team::Get_Player_Order(int32_t kind) {
    if (order_kind != kind) Build_Player_Order(kind);
    return order;
}

void cKTME_Team::Clear_Player_Order() {
    for (uint8_t& o : order) o = NO_SLOT;
    order_kind = 0;
}

int32_t cKTME_Team::Count_Player_Order() const {
    int32_t n = 0;
    for (uint8_t o : order)
        if (o != NO_SLOT) ++n;
    return n;
}
