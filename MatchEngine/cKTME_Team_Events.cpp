/** @file cKTME_Team_Events.cpp The match team's goals, cards, injuries and substitutions, the computer side's among them. */
#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "KT_Positions.h"
#include "cKTME_Control.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Team.h"
#include "cKT_Player.h"

namespace {

// Records goals, cards, injuries and substitutions in the team's lists and carries out what
// follows from them. Add_Goal, Add_Card and Add_Injury each look for the first free entry, log an
// event and have the score texts rebuilt. A red card passes on the set pieces of the player's
// slot; an injury makes a computer side look for a substitute, while a user's side gets a remark.
// Computer changes are chosen by AI_Choose_Substitute, after an injury or from the periodic check,
// and end in Make_Substitution, which swaps the two records and works out the special roles again.
constexpr int32_t TEAM_EVENTS_EVENT_GOAL = 55;
constexpr int32_t EVENT_YELLOW_CARD = 64;
constexpr int32_t EVENT_RED_CARD = 65;
constexpr int32_t EVENT_INJURY = 66;

// Packs a list entry: the player's item in the low 16 bits, the minute in the seven bits above.
// Item 5 in minute 30 gives 5 + 30 * 65536 = 1966085. The mask keeps larger minutes out of the
// higher bits, so 130 would be stored as 2.
uint32_t Entry(uint16_t item, int32_t minute) {
    return static_cast<uint32_t>(item) | ((static_cast<uint32_t>(minute) & 0x7Fu) << 16);
}

}  // namespace

// Decides by the goal mode whether a goal for this side is recorded: modes 2 and 5 block both
// sides, 3 admits the user's club only, 4 the other side only. It reads control unchecked, so
// callers must rule out null first, as Add_Goal does.
bool cKTME_Team::Goal_Counts() const {
    switch (control->goal_mode) {
        case 2:
        case 5: return false;
        case 3: return Is_User_Club();
        case 4: return !Is_User_Club();
        default: return true;
    }
}

void cKTME_Team::Add_Goal(cKTME_Player* scorer) {
    if (scorer == nullptr || control == nullptr || !Goal_Counts()) return;
    uint32_t* free_entry = nullptr;
    for (uint32_t& g : goals)
        if (Entry_Player(g) == 0) {
            free_entry = &g;
            break;
        }
    // With no entry left the goal is dropped whole: no event is logged and the texts stay as they
    // are.
    if (free_entry == nullptr) {
        BPC_ErrorPrintf("Run out of goals space!!");
        return;
    }
    // Tested before the entry is written, so a record without a player uses up no space.
    if (scorer->Get_Player() == nullptr) return;
    *free_entry = Entry(scorer->player.GetItemIndex(), control->Get_Match_Minute());
    Add_Event(TEAM_EVENTS_EVENT_GOAL, *scorer);
    control->Parts().Build_Score_Texts();
}

void cKTME_Team::Add_Card(cKTME_Player* player, int32_t red) {
    if (red != 0 && red != 1) return;
    // Item 0 marks a free entry, so a card stored for an empty record would read as unused space.
    if (player == nullptr || control == nullptr || player->player.GetItemIndex() == 0) return;
    uint32_t* free_entry = nullptr;
    for (uint32_t& c : cards)
        if (Entry_Player(c) == 0) {
            free_entry = &c;
            break;
        }
    if (free_entry == nullptr) {
        BPC_ErrorPrintf("Run out of cards space!!");
        return;
    }
    *free_entry = Entry(player->player.GetItemIndex(), control->Get_Match_Minute()) | (red != 0 ? ENTRY_FLAG : 0u);
    Add_Event(red != 0 ? EVENT_RED_CARD : EVENT_YELLOW_CARD, *player);
    // Goes by slot, because roles hold slots and not players. The captaincy is not among the roles
    // passed on here.
    if (red != 0) Replace_Special_Roles(player->slot);
    control->Parts().Build_Score_Texts();
}

void cKTME_Team::Add_Injury(cKTME_Player* player, cKTME_Player* other) {
    if (control == nullptr || player == nullptr || other == nullptr) return;
    const cKT_Player* injured = player->Get_Player();
    // Both records must lead to a player, or nothing is recorded and no substitute is sought.
    if (injured == nullptr || other->Get_Player() == nullptr) return;
    KTME_Injury_Entry* free_entry = nullptr;
    for (KTME_Injury_Entry& e : injuries)
        if (e.player == 0) {
            free_entry = &e;
            break;
        }
    // A full list drops the entry; the injured player is still dealt with.
    if (free_entry == nullptr) {
        BPC_ErrorPrintf("Run out of injury space!!");
    } else {
        free_entry->player = player->player.GetItemIndex();
        free_entry->kind = static_cast<int8_t>(injured->Get_Injury().kind);
        free_entry->minute = static_cast<uint8_t>(control->Get_Match_Minute());
    }
    Add_Event(EVENT_INJURY, *player);
    control->Parts().Build_Score_Texts();
    // A computer side looks for a replacement at once; a user's side only hears about it, and the
    // change is left to the line-up.
    if (!Is_User_Club())
        AI_Choose_Substitute(player);
    else
        control->Parts().Remark_Injury(*this, *player);
}

// Swaps a bench player into a pitch slot. The checks come first, so a false return leaves both
// records and the substitution list unchanged. bench counts from FIRST_BENCH, while slot_of is
// used directly as an index into players.
bool cKTME_Team::Make_Substitution(int32_t bench, int32_t slot_of) {
    if (control == nullptr || bench < 0 || bench > 10 || slot_of < 0 || slot_of > 10) return false;
    cKTME_Player& incoming = players[FIRST_BENCH + bench];
    if (incoming.side == nullptr || Listed_Off(incoming.player.GetItemIndex())) return false;
    cKTME_Player& outgoing = players[slot_of];
    // A player sent off leaves his side a man short.
    if (outgoing.Get_Red_Cards() != 0) return false;
    // These values are read before the swap, since outgoing is a reference to the slot's record
    // and will hold the newcomer afterwards.
    const int32_t rating = outgoing.Get_Match_Rating();
    const int32_t scored = outgoing.Get_Goals();
    const cID off_id = outgoing.player;
    int32_t all_goals = Count_Goals_Scored();
    if (const cKTME_Team* other = Get_Opponent()) all_goals += other->Count_Goals_Scored();

    KTME_Substitution* entry = nullptr;
    for (KTME_Substitution& s : substitutions)
        if (s.off == 0) {
            entry = &s;
            break;
        }
    // The list also limits the number of changes: once it is full, no further substitution is
    // made.
    if (entry == nullptr) return false;
    entry->minute = static_cast<uint8_t>(control->Get_Elapsed_Minutes());
    entry->off = off_id.GetItemIndex();
    entry->on = incoming.player.GetItemIndex();
    if (Is_User_Club()) control->Parts().Remark_Substitution(*this, off_id, rating, scored, all_goals);

    // A three-way swap through a temporary. From here on outgoing is the slot's record with the
    // newcomer in it, and incoming is the bench record with the player taken off, which is why the
    // lines below copy from incoming back to outgoing.
    cKTME_Player held;
    held.Assign(outgoing);
    outgoing.Assign(incoming);
    incoming.Assign(held);
    // The place on the pitch stays with the slot.
    outgoing.position_played = incoming.position_played;
    outgoing.drawn = incoming.drawn;
    outgoing.cache.Copy(incoming.cache);
    outgoing.cache.Live() = incoming.cache.Live();
    outgoing.slot = incoming.slot;
    outgoing.cell = incoming.cell;
    incoming.slot = 0;

    // The roles name slots, and this slot now holds someone else, so they are worked out again
    // from the club's choices.
    Init_Special_Roles();
    control->flags |= KTME_FLAG_REFRESH_SIDES;
    return true;
}

// Gives a computer side a small chance of replacing a tired player, between elapsed minutes 50 and
// 88. Returns 1 when a substitute was chosen, otherwise 0.
int32_t cKTME_Team::AI_Substitution_Check() {
    if (control == nullptr || !control->Parts().Pause_Allowed(*control)) return 0;
    if (Count_Substitutions() >= AI_SUBSTITUTIONS || Is_User_Club()) return 0;
    const int32_t m = control->Get_Elapsed_Minutes();
    if (m < 50) return 0;
    const float x = static_cast<float>(m) / 88.0f;
    if (x > 1.0f) return 0;
    const float r = Random_Float(&Game_Random_Seed);
    // Goes on only when r reaches 1 - 0.02x. In minute 66 x is 0.75, so r must be at least 0.985;
    // by minute 88 the bar has come down to 0.98.
    if (100.0f - 2.0f * x > 100.0f * r) return 0;
    // The fitness limit is drawn anew for each check; a draw of 0.5 gives 90. The first active
    // player at or below it in array order is replaced, not the most tired one.
    const float limit = 95.0f - 10.0f * Random_Float(&Game_Random_Seed);
    for (int32_t i = 0; i < ON_PITCH; ++i) {
        const cKT_Player* p = players[i].Get_Player();
        if (p != nullptr && players[i].Is_Active() && static_cast<float>(p->Get_Skill_Field_1()) <= limit)
            return AI_Choose_Substitute(&players[i]) ? 1 : 0;
    }
    return 0;
}

bool cKTME_Team::AI_Choose_Substitute(cKTME_Player* player) {
    if (player == nullptr || control == nullptr) return false;
    // A computer side stops at three, an injury included.
    if (Count_Substitutions() >= AI_SUBSTITUTIONS) return false;
    int32_t best = -1;
    // Starts below zero so that a substitute with suitability 0 can still be picked. Only a higher
    // value displaces the best so far, so a tie goes to the earlier bench place.
    float best_value = -1.0f;
    for (int32_t i = FIRST_BENCH; i < FIRST_BENCH + BENCH; ++i) {
        const cKTME_Player& sub = players[i];
        const cKT_Player* p = sub.Get_Player();
        if (sub.side == nullptr || p == nullptr || Listed_Off(sub.player.GetItemIndex())) continue;
        const float value = Get_Role_Suitability(player->position_played, p->Get_Position());
        if (value > best_value) {
            best_value = value;
            best = i;
        }
    }
    if (best < 0) return false;
    // best is an index into players, whereas Make_Substitution counts from the start of the bench.
    Make_Substitution(best - FIRST_BENCH, player->slot);
    return true;
}
