/** @file cKT_Save_Result_Queries.cpp The saved result's queries: goals by window and kind, bookings, scorers, team totals, player statistics and ratings. */
#include "cKT_Save_Result.h"

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Match_Rating.h"
#include "cBPC_TypeID_System.h"
#include "cFS_Searchable.h"
#include "kt_core.h"

namespace {

// Reads the stored goals, bookings, substitutions, injuries and lineup entries of one match and
// turns them into counts, team totals, player statistics and ratings. The event queries walk a
// fixed number of slots per side and skip those that hold no player, while other figures come from
// the lineup entry or from the packed descriptor it points to. Get_Player_Stat finds the player's
// entry and side and hands over to Side_Stat. The rating path gathers the same statistics in
// Rating_At, narrows the goals to the player's time on the pitch and passes them to
// Calc_Player_Match_Rating.
bool Save_Result_Queries_Valid_Side(int32_t side) { return side == 0 || side == 1; }

// A descriptor of the player library; 0 for an index past the table or without a game.
uint32_t Descriptor(uint32_t index) {
    // A descriptor of 0 makes each counter cut from it read 0, so callers need no check of their
    // own for a missing game or a bad index.
    if (KT_Game_Core == nullptr || index >= static_cast<uint32_t>(cKT_Players::LIBRARY_SIZE)) return 0;
    return KT_Game_Core->players.library[index];
}

// The five counters lie side by side in one word, each starting where the one before ends: widths
// 4, 4, 5, 5 and 4 from bit 0. For d = 0x2A31, F is 1, H is 3, C is 10, G is 1 and E is 0.
// Changing one width moves all the counters above it.
uint32_t Counter_F(uint32_t d) { return BPC_Bits(d, 0, 4); }
uint32_t Counter_H(uint32_t d) { return BPC_Bits(d, 4, 4); }
uint32_t Counter_C(uint32_t d) { return BPC_Bits(d, 8, 5); }
uint32_t Counter_G(uint32_t d) { return BPC_Bits(d, 13, 5); }
uint32_t Counter_E(uint32_t d) { return BPC_Bits(d, 18, 4); }

}  // namespace

// The window takes in `from` and leaves out `to`, and -1 opens either end. With from 46 and to 70
// a goal in minute 46 counts and one in minute 70 does not, so adjoining windows share no goal. A
// kind other than the three known ones gives 0.
int32_t cKT_Save_Result::Count_Goals(int32_t from, int32_t side, int32_t kind, int32_t to) const {
    if (kind != GOALS_UNFLAGGED && kind != GOALS_FLAGGED && kind != GOALS_ALL) return 0;
    int32_t count = 0;
    cKT_Result_Event goal;
    for (int32_t n = 0; n < GOALS; ++n) {
        // An empty slot is skipped and does not end the walk, so goals stored after a gap are
        // still counted.
        if (!Get_Goal(side, n, &goal) || goal.player == 0) continue;
        if (kind == GOALS_UNFLAGGED && goal.flag != 0) continue;
        if (kind == GOALS_FLAGGED && goal.flag == 0) continue;
        const int32_t minute = static_cast<int32_t>(goal.minute);
        if (from != -1 && minute < from) continue;
        if (to != -1 && minute >= to) continue;
        ++count;
    }
    return count;
}

// The argument is compared with the stored flag itself: 0 counts the plain bookings and 1 the
// sendings-off, so one call does not give both together.
int32_t cKT_Save_Result::Count_Bookings(uint32_t sent_off, int32_t side) const {
    int32_t count = 0;
    cKT_Result_Event booking;
    for (int32_t n = 0; n < BOOKINGS; ++n)
        if (Get_Booking(side, n, &booking) && booking.player != 0 && booking.flag == sent_off) ++count;
    return count;
}

// Adds one entry per goal, so a player with two goals is passed to the list twice. The count is
// the number of goals, and a null list still gets it. The list is not cleared here, so entries
// already in it are the caller's concern.
int32_t cKT_Save_Result::Get_Scorers(cBPC_Filter<cID>* list, int32_t side, int32_t before) const {
    int32_t count = 0;
    cKT_Result_Event goal;
    for (int32_t n = 0; n < GOALS; ++n) {
        if (!Get_Goal(side, n, &goal) || goal.player == 0) continue;
        if (before != -1 && static_cast<int32_t>(goal.minute) >= before) continue;
        if (list != nullptr) list->Add(cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(goal.player)));
        ++count;
    }
    return count;
}

int32_t cKT_Save_Result::Get_Team_Completion_Percent(int32_t side) const {
    if (!Save_Result_Queries_Valid_Side(side)) return 0;
    int32_t sum = 0, counted = 0;
    for (int32_t n = 0; n < LINEUP; ++n) {
        const cKT_Result_Entry entry = Get_Entry(side, n);
        // Entries whose counter_a is 0 stay out of the divisor as well as the sum, so they do not
        // pull the average down. Completions of 80, 75 and 71 give 226 / 3 = 75, the fraction
        // being dropped.
        if (entry.counter_a == 0) continue;
        sum += static_cast<int32_t>(entry.completion);
        ++counted;
    }
    return counted == 0 || sum == 0 ? 0 : sum / counted;
}

// Kind 1 adds the completions up and does not average them as Get_Team_Completion_Percent does.
// The sub-kind matters for kind 3 alone, where 0 picks counter F, 1 picks counter H and other
// values add nothing. An unknown kind leaves the total at 0.
int32_t cKT_Save_Result::Get_Team_Stat_Total(int32_t side, int32_t kind, int32_t sub_kind) const {
    if (!Save_Result_Queries_Valid_Side(side)) return 0;
    uint32_t total = 0;
    for (int32_t n = 0; n < LINEUP; ++n) {
        const cKT_Result_Entry entry = Get_Entry(side, n);
        if (entry.player == 0) continue;
        const uint32_t d = Descriptor(entry.descriptor);
        switch (kind) {
            case 0: total += entry.counter_a; break;
            case 1: total += entry.completion; break;
            case 2: total += entry.counter_j; break;
            case 3: total += sub_kind == 0 ? Counter_F(d) : (sub_kind == 1 ? Counter_H(d) : 0); break;
            case 4: total += Counter_C(d); break;
            case 5: total += Counter_E(d); break;
            default: break;
        }
    }
    return static_cast<int32_t>(total);
}

int32_t cKT_Save_Result::Count_Shootout_Goals(int32_t side) const {
    if (!Save_Result_Queries_Valid_Side(side)) return 0;
    int32_t count = 0;
    // The value 2 stands for a scored kick. Side_Stat treats other nonzero values as taken but not
    // scored, so testing for nonzero here would count misses too.
    for (int32_t n = 0; n < LINEUP; ++n)
        if (Get_Entry(side, n).shootout == 2) ++count;
    return count;
}

void cKT_Save_Result::Search_Players(cFS_Form* form) const {
    cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (form == nullptr || types == nullptr) return;
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t n = 0; n < LINEUP; ++n) {
            const cID player = Get_Lineup_Player(side, n);
            if (player.GetItemIndex() == 0) continue;
            if (cFS_Searchable* searchable = types->GetSearchableObject(&player)) searchable->FS_Search(form);
        }
    }
}

// A caller that already holds the player's entry passes it in and saves the search; with null it
// is looked up here. Zero is the answer for an ID that is no player, for a player without an entry
// and for a statistic with nothing recorded, so callers cannot tell these apart.
int32_t cKT_Save_Result::Get_Player_Stat(cID player, int32_t kind, const cKT_Result_Entry* entry) const {
    if (player.GetTypeIndex() != KTCORE_TYPEID_Player || player.GetItemIndex() == 0) return 0;
    // Declared outside the branch because `entry` may point at it until Side_Stat returns.
    cKT_Result_Entry found;
    if (entry == nullptr) {
        int32_t side = 0, n = 0;
        if (!Find_Player_Entry(player, &side, &n)) return 0;
        found = Get_Entry(side, n);
        entry = &found;
    }
    const int32_t side = Get_Player_Team(player);
    if (side < 0) {
        BPC_ErrorPrintf("Player cant be found in either team A or B");
        return 0;
    }
    return Side_Stat(player, side, kind, entry);
}

// Needs a non-null entry and the side whose event slots are to be read, since neither is checked
// here. Minute statistics return the first matching event and use 0 for no such event.
int32_t cKT_Save_Result::Side_Stat(cID player, int32_t side, int32_t kind, const cKT_Result_Entry* entry) const {
    const uint32_t index = player.GetItemIndex();
    cKT_Result_Event event;
    switch (kind) {
        case STAT_COUNTER_A: return static_cast<int32_t>(entry->counter_a);
        case STAT_COMPLETION: return static_cast<int32_t>(entry->completion);
        case STAT_GOALS: {
            int32_t goals = 0;
            for (int32_t n = 0; n < GOALS; ++n)
                if (Get_Goal(side, n, &event) && event.player == index) ++goals;
            return goals;
        }
        case STAT_INJURY_MINUTE: {
            cKT_Result_Injury injury;
            for (int32_t n = 0; n < INJURIES; ++n)
                if (Get_Injury(side, n, &injury) && injury.player == index) return injury.minute;
            return 0;
        }
        case STAT_MINUTES: return static_cast<int32_t>(entry->minutes);
        case STAT_SENT_OFF_MINUTE:
        case STAT_BOOKED_MINUTE: {
            const uint32_t wanted = kind == STAT_SENT_OFF_MINUTE ? 1 : 0;
            for (int32_t n = 0; n < BOOKINGS; ++n)
                if (Get_Booking(side, n, &event) && event.player == index && event.flag == wanted)
                    return static_cast<int32_t>(event.minute);
            return 0;
        }
        // Both kinds look for the substitution that took the player off. If 7 went off for 14 in
        // minute 60, player 7 gets 60 for the minute and 14 for the replacement, while player 14
        // gets 0 for both.
        case STAT_SUBSTITUTED_MINUTE:
        case STAT_REPLACED_BY: {
            for (int32_t n = 0; n < SUBS; ++n) {
                uint32_t off = 0, on = 0, minute = 0;
                if (Get_Sub(side, n, &off, &on, &minute) && off == index)
                    return static_cast<int32_t>(kind == STAT_SUBSTITUTED_MINUTE ? minute : on);
            }
            return 0;
        }
        case STAT_COUNTER_F: return static_cast<int32_t>(Counter_F(Descriptor(entry->descriptor)));
        case STAT_COUNTER_H: return static_cast<int32_t>(Counter_H(Descriptor(entry->descriptor)));
        case STAT_COUNTER_J: return static_cast<int32_t>(entry->counter_j);
        case STAT_COUNTER_G: return static_cast<int32_t>(Counter_G(Descriptor(entry->descriptor)));
        case STAT_COUNTER_C: return static_cast<int32_t>(Counter_C(Descriptor(entry->descriptor)));
        case STAT_COUNTER_E: return static_cast<int32_t>(Counter_E(Descriptor(entry->descriptor)));
        case STAT_BOOKINGS:
        case STAT_SENT_OFF: {
            int32_t count = 0;
            for (int32_t n = 0; n < BOOKINGS; ++n)
                if (Get_Booking(side, n, &event) && event.player == index &&
                    event.flag == (kind == STAT_SENT_OFF ? 1u : 0u))
                    ++count;
            // A sending-off is reported as yes or no however many flagged bookings match, whereas
            // plain bookings keep their full count.
            return kind == STAT_SENT_OFF ? (count != 0 ? 1 : 0) : count;
        }
        case STAT_SHOOTOUT_TAKEN: return entry->shootout != 0 ? 1 : 0;
        case STAT_SHOOTOUT_SCORED: return entry->shootout == 2 ? 1 : 0;
        case STAT_POSITION: return entry->position;
        // The rating looks the player up again and does not use the entry passed in. Rating_At
        // asks back for goals and the substitution minute, which do not lead here again; asking it
        // for STAT_RATING would recurse without end.
        case STAT_RATING: return Round_Match_Rating(Get_Player_Rating(side, player));
        default: return 0;
    }
}

int32_t cKT_Save_Result::Get_Player_Position(cID player) const {
    int32_t side = 0, n = 0;
    if (!Find_Player_Entry(player, &side, &n)) return 0;
    const cKT_Result_Entry entry = Get_Entry(side, n);
    // A player in the lineup with no minutes has no position to report, so he reads as 0 like one
    // who is not in it.
    return entry.minutes != 0 ? entry.position : 0;
}

float cKT_Save_Result::Get_Player_Rating(int32_t side, cID player) const {
    int32_t found_side = 0, n = 0;
    if (!Save_Result_Queries_Valid_Side(side) || !Find_Player_Entry(player, &found_side, &n)) return 0.0f;
    return Rating_At(side, player, found_side, n, nullptr);
}

// Lets a caller that rates many players count the match's goals once and hand the result to the
// overload below, as each Rating_At without it walks both sides' goals again.
cKT_Save_Result::Rating_Goals cKT_Save_Result::Get_Rating_Goals() const {
    return {Count_Goals(-1, 0, GOALS_ALL, -1), Count_Goals(-1, 1, GOALS_ALL, -1)};
}

// The caller must have found `found_side` and `n` for this same player; only `side` is checked
// here.
float cKT_Save_Result::Get_Player_Rating(int32_t side, cID player, int32_t found_side, int32_t n,
                                         const Rating_Goals& goals) const {
    if (!Save_Result_Queries_Valid_Side(side)) return 0.0f;
    return Rating_At(side, player, found_side, n, &goals);
}

float cKT_Save_Result::Rating_At(int32_t side, cID player, int32_t found_side, int32_t n,
                                 const Rating_Goals* goals) const {
    const cKT_Result_Entry entry = Get_Entry(found_side, n);
    if (entry.minutes == 0) return 0.0f;
    const uint32_t d = Descriptor(entry.descriptor);

    cKT_Rating_Input input;
    input.player = player;
    input.side = side;
    const Rating_Goals match = goals != nullptr ? *goals : Get_Rating_Goals();
    input.goals_a = match.home;
    input.goals_b = match.away;
    input.counter_g = static_cast<int32_t>(Counter_G(d));
    input.completion = static_cast<int32_t>(entry.completion);
    input.counter_j = static_cast<int32_t>(entry.counter_j);
    // His team looked up once for both of his statistics below, as each would look it up: the side his entry was
    // found on, as Get_Player_Team also searches the home side first, for an active player.
    const cKT_Player* resolved = cKT_Player::Resolve(player);
    // A negative team sends each statistic through Get_Player_Stat, which works out the side
    // itself and returns 0 with an error report when there is none.
    const int32_t team = resolved != nullptr && resolved->Is_Active() != 0 ? found_side : -1;
    const auto stat = [&](int32_t kind) {
        return team < 0 ? Get_Player_Stat(player, kind, &entry) : Side_Stat(player, team, kind, &entry);
    };
    input.goals = stat(STAT_GOALS);
    input.counter_h = static_cast<int32_t>(Counter_H(d));
    input.counter_c = static_cast<int32_t>(Counter_C(d));
    // Both counters are cast before the subtraction, so F = 2 and H = 3 give -1 and not a huge
    // unsigned number.
    input.counter_d = static_cast<int32_t>(Counter_F(d)) - static_cast<int32_t>(Counter_H(d));

    // Only the goals of his time on the pitch count: from when he came on until he was taken off.
    const int32_t taken_off = stat(STAT_SUBSTITUTED_MINUTE);
    // Side_Stat returns 0 when he was not taken off, and as a window end 0 would shut out every
    // goal, so it becomes the open end -1.
    const int32_t off = taken_off != 0 ? taken_off : -1;
    int32_t on = -1;
    for (int32_t i = 0; i < SUBS && on == -1; ++i) {
        uint32_t going_off = 0, coming_on = 0, minute = 0;
        int32_t replaced_side = -1;
        // The arrival counts only if the player he replaced also has an entry on the side being
        // rated. Otherwise `on` stays -1 and the window remains open at its start.
        if (Get_Sub(side, i, &going_off, &coming_on, &minute) && coming_on == player.GetItemIndex() &&
            going_off != 0 &&
            Find_Player_Entry(cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(going_off)), &replaced_side, nullptr) &&
            replaced_side == side)
            on = static_cast<int32_t>(minute);
    }
    // Replaces the whole-match goals, including those handed in by the caller. For a player on in
    // minute 60 and not taken off, goals in minutes 30 and 75 leave just the second; a goal in the
    // very minute he is taken off is not counted.
    if (on != -1 || off != -1) {
        input.goals_a = Count_Goals(on, 0, GOALS_ALL, off);
        input.goals_b = Count_Goals(on, 1, GOALS_ALL, off);
    }
    return Calc_Player_Match_Rating(input);
}
