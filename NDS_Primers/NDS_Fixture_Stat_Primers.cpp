/** @file NDS_Fixture_Stat_Primers.cpp The fixture's statistics: team totals, each side's share, and the players' figures. */
#include <cstdio>

#include "BPC_TypeIDs.h"
#include "NDS_Fixture_Common.h"
#include "NDS_Fixture_Primers.h"
#include "NDS_Player_Common.h"
#include "cKTME_Control.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"
#include "cKT_Fix.h"
#include "cKT_Injury.h"
#include "cKT_Player.h"
#include "cKT_Save_Result.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"

namespace {

// The statistics the match engine counts per side and the saved result keeps per player. Their letters name
// the counters of the engine's two statistics words and of the saved result's packed words:
//   C fouls (word 0 bits 18-22; saved bits 8-12), D set plays (word 0 bits 23-27; saved as the side's D total),
//   E offsides (word 0 bits 28-31; saved bits 18-21), F shots (word 1 bits 0-4; saved bits 0-3),
//   H shots on target (word 1 bits 10-14; saved bits 4-7), J 50-50 plays (word 1 bits 20-24; the line-up's J).
enum class NDS_Stat { C, D, E, F, H, J, Red, Yellow, Completion };

// These three numbers are handed to NDS_Core_String to fetch the displayed text. YES and NO serve
// the substituted cell, NO also serves the injury name, and FIT serves the injury icon cell of a
// player without an injury.
constexpr int32_t NDS_FIXTURE_STAT_YES = 199;
constexpr int32_t NDS_FIXTURE_STAT_NO = 200;
constexpr int32_t NDS_FIXTURE_STAT_FIT = 77;

// Counts one colour of card for a live side. The list is filled from the front, so the first entry
// with player 0 ends it and nothing behind that entry is looked at. Entries red, yellow, yellow, 0
// give 1 for red and 2 for yellow.
int32_t NDS_Fixture_Stat_Live_Cards(const cKTME_Team& team, bool red) {
    int32_t n = 0;
    for (uint32_t card : team.cards) {
        if (cKTME_Team::Entry_Player(card) == 0) break;
        if (cKTME_Team::Entry_Flag(card) == red) ++n;
    }
    return n;
}

// Reads a side's statistic from the match engine. Completion comes back as a percentage, the
// others as counts. A new enumerator needs a case here and in NDS_Fixture_Stat_Saved, otherwise it
// falls through to the final 0.
int32_t NDS_Fixture_Stat_Live(const cKTME_Team& team, NDS_Stat stat) {
    switch (stat) {
        case NDS_Stat::C: return team.Total_Fouls();
        case NDS_Stat::D: return team.Total_Set_Play_Count();
        case NDS_Stat::E: return team.Total_Offsides();
        case NDS_Stat::F: return team.Total_Shots();
        case NDS_Stat::H: return team.Total_Shots_On_Target();
        case NDS_Stat::J: return team.Total_Play_50_Count();
        case NDS_Stat::Red: return NDS_Fixture_Stat_Live_Cards(team, true);
        case NDS_Stat::Yellow: return NDS_Fixture_Stat_Live_Cards(team, false);
        case NDS_Stat::Completion: return team.Get_Completion_Percent();
    }
    return 0;
}

// Saved counterpart of NDS_Fixture_Stat_Live, which must cover the same enumerators so that a
// field keeps its meaning once the match has been played. F and H use the same second argument and
// differ only in the last one.
int32_t NDS_Fixture_Stat_Saved(const cKT_Save_Result& result, int32_t side, NDS_Stat stat) {
    switch (stat) {
        case NDS_Stat::C: return result.Get_Team_Stat_Total(side, 4, 0);
        case NDS_Stat::D: return static_cast<int32_t>(result.Get_Counter_D_Total(side));
        case NDS_Stat::E: return result.Get_Team_Stat_Total(side, 5, 0);
        case NDS_Stat::F: return result.Get_Team_Stat_Total(side, 3, 0);
        case NDS_Stat::H: return result.Get_Team_Stat_Total(side, 3, 1);
        case NDS_Stat::J: return result.Get_Team_Stat_Total(side, 2, 0);
        // Count_Bookings takes the card colour first and the side second, the reverse of the calls
        // above. 1 asks for red cards and 0 for yellow ones.
        case NDS_Stat::Red: return result.Count_Bookings(1, side);
        case NDS_Stat::Yellow: return result.Count_Bookings(0, side);
        case NDS_Stat::Completion: return result.Get_Team_Completion_Percent(side);
    }
    return 0;
}

// Side and statistic are template arguments, so each combination becomes a plain function that
// fits the table at the end. It returns 0 without touching the value when the prime has no
// fixture, and 1 once a number has been set.
template <int32_t SIDE, NDS_Stat STAT>
int32_t NDS_Fixture_Stat_Total(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    if (fix == nullptr) return 0;
    int32_t value = 0;
    // A live control decides the source: while it exists the engine's team is read, and otherwise
    // the saved result. A live side without a team shows 0 and does not fall back to the saved
    // result.
    if (NDS_Fixture_Live_Control(fix) != nullptr) {
        const cKTME_Team* team = NDS_Fixture_Live_Team(fix, SIDE);
        value = team != nullptr ? NDS_Fixture_Stat_Live(*team, STAT) : 0;
    } else {
        value = NDS_Fixture_Stat_Saved(fix->result, SIDE, STAT);
    }
    NDS_Fixture_Number(p, value);
    return 1;
}

// Both sides' numbers of a statistic; `live` tells which rule of shares applies.
struct NDS_Fixture_Stat_Pair {
    // Index 0 is side A and index 1 is side B, the same numbering as the SIDE template argument.
    int32_t side[2] = {};
    bool live = false;
    // The side's share in percent, truncated; 0 when neither has any.
    int32_t Share(int32_t s) const {
        // The sum is tested before the division, so two zero sides give 0. Counts of 1 and 2 give
        // 33 and 66: each side is cut off on its own, so the two shares need not add up to 100.
        const int32_t sum = side[0] + side[1];
        return sum > 0 ? static_cast<int32_t>(static_cast<float>(side[s]) / static_cast<float>(sum) * 100.0f) : 0;
    }
    bool Empty() const { return side[0] + side[1] <= 0; }
};

// Collects both sides from one source. The live test is made once, before the loop, so a pair
// never mixes an engine count with a saved one, and callers can read the outcome from `live`
// without asking again.
NDS_Fixture_Stat_Pair NDS_Fixture_Stat_Both(const cKT_Fix& fix, NDS_Stat stat) {
    NDS_Fixture_Stat_Pair pair;
    pair.live = NDS_Fixture_Live_Control(&fix) != nullptr;
    for (int32_t s = 0; s < 2; ++s) {
        if (pair.live) {
            const cKTME_Team* team = NDS_Fixture_Live_Team(&fix, s);
            pair.side[s] = team != nullptr ? NDS_Fixture_Stat_Live(*team, stat) : 0;
        } else {
            pair.side[s] = NDS_Fixture_Stat_Saved(fix.result, s, stat);
        }
    }
    return pair;
}

// Shows one side's percentage of both sides' total. A played fixture in which neither side has any
// shows 0 for both, because the empty case is special only while the match is live.
template <int32_t SIDE, NDS_Stat STAT>
int32_t NDS_Fixture_Stat_Share(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    if (fix == nullptr) return 0;
    const NDS_Fixture_Stat_Pair pair = NDS_Fixture_Stat_Both(*fix, STAT);
    // A live match with nothing counted yet leaves the value as it was.
    NDS_Fixture_Number(p, pair.live && pair.Empty() ? p->sort_value : pair.Share(SIDE));
    return 1;
}

// Side B's J share is what side A leaves: 0 for a live match without any, 100 for a played one.
int32_t NDS_Fixture_Stat_J_Rest(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    if (fix == nullptr) return 0;
    const NDS_Fixture_Stat_Pair pair = NDS_Fixture_Stat_Both(*fix, NDS_Stat::J);
    // Subtracting side A's truncated share makes the two J fields add up to 100 whenever anything
    // was counted. Counts of 1 and 2 show 33 for side A and 67 here, where Share(1) would give 66.
    NDS_Fixture_Number(p, pair.live && pair.Empty() ? 0 : 100 - pair.Share(0));
    return 1;
}

// Shows a side's possession, recalculated from the two engine percentages. A fixture without a
// live control keeps the starting value, so both sides show 50.
template <int32_t SIDE>
int32_t NDS_Fixture_Stat_Possession(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    if (fix == nullptr) return 0;
    int32_t value = 50;
    if (NDS_Fixture_Live_Control(fix) != nullptr) {
        const cKTME_Team* a = NDS_Fixture_Live_Team(fix, 0);
        const cKTME_Team* b = NDS_Fixture_Live_Team(fix, 1);
        const int32_t pa = a != nullptr ? a->Get_Possession_Percent() : 0;
        const int32_t pb = b != nullptr ? b->Get_Possession_Percent() : 0;
        // With nothing measured on either side the division below would be by zero, so the prime's
        // present sort value is set again instead.
        if (pa + pb <= 0) {
            value = p->sort_value;
        } else {
            // Scales the two figures so that they add up to 100. Only side A's share is calculated
            // and side B gets the remainder: 30 and 60 give 33 and 67.
            const int32_t share_a = static_cast<int32_t>(static_cast<float>(pa) / static_cast<float>(pa + pb) * 100.0f);
            value = SIDE == 0 ? share_a : 100 - share_a;
        }
    }
    NDS_Fixture_Number(p, value);
    return 1;
}

// --- Player-in-fixture cells.

// The player and fixture a line-up cell stands for: live (his engine record) or played (the saved result).
struct NDS_Fixture_Stat_Cell {
    cKT_Fix* fix = nullptr;
    cID player;
    cKTME_Player* live = nullptr;  // set for the live fixture
    bool took_part = false;        // played fixture: kind 5
};

// Common first step of the player cells. When it returns true, fix is set, and a non-null live
// means the engine record must be used; otherwise the figures come from the saved result. When it
// returns false the cell may be half filled and must not be used.
bool NDS_Fixture_Stat_Find(const cNDS_Prime* p, NDS_Fixture_Stat_Cell* cell) {
    if (p->element == nullptr) return false;
    cell->player = p->Get_Typed_ID(KTCORE_TYPEID_Player);
    const cID fixture = p->Get_Typed_ID(KTCORE_TYPEID_Fixture);
    // Item index 0 stands for no player or no fixture, so either one ends the look-up before
    // anything is resolved.
    if (cell->player.GetItemIndex() == 0 || fixture.GetItemIndex() == 0) return false;
    cell->fix = NDS_Resolve_Fixture_ID(fixture);
    if (cell->fix == nullptr) return false;
    // For a live fixture, a player without an engine record makes the look-up fail. It does not go
    // on to the saved result.
    if (cKTME_Control* control = NDS_Fixture_Live_Control(cell->fix)) {
        cell->live = control->Get_Match_Player(cell->player);
        return cell->live != nullptr;
    }
    // A player with no minutes still counts as found, so the caller has to test took_part itself
    // if it wants to leave his cell alone.
    cell->took_part = cell->fix->result.Get_Player_Stat(cell->player, cKT_Save_Result::STAT_MINUTES) != 0;
    return true;
}

// Needs a cell that NDS_Fixture_Stat_Find accepted, because fix is dereferenced without a test.
int32_t NDS_Fixture_Stat_Saved_Player(const NDS_Fixture_Stat_Cell& cell, int32_t kind) {
    return cell.fix->result.Get_Player_Stat(cell.player, kind);
}

// Translates the saved result's kinds into engine calls, so that a cell template can use one KIND
// for both sources. Kinds not listed, such as the rating or the substitution minute, give 0; the
// primers that show those read the record directly.
int32_t NDS_Fixture_Stat_Live_Player(cKTME_Player& record, int32_t kind) {
    switch (kind) {
        case cKT_Save_Result::STAT_COMPLETION: return record.Get_Completion_Percent();
        case cKT_Save_Result::STAT_GOALS: return record.Get_Goals();
        case cKT_Save_Result::STAT_COUNTER_F: return static_cast<int32_t>(record.Get_Stat(KTME_Stat::SHOTS));
        case cKT_Save_Result::STAT_COUNTER_H: return static_cast<int32_t>(record.Get_Stat(KTME_Stat::SHOTS_ON_TARGET));
        case cKT_Save_Result::STAT_COUNTER_J: return static_cast<int32_t>(record.Get_Stat(KTME_Stat::PLAY_50));
        case cKT_Save_Result::STAT_COUNTER_C: return static_cast<int32_t>(record.Get_Stat(KTME_Stat::FOULS));
        case cKT_Save_Result::STAT_COUNTER_E: return static_cast<int32_t>(record.Get_Stat(KTME_Stat::OFFSIDES));
        case cKT_Save_Result::STAT_BOOKINGS: return record.Get_Yellow_Cards();
        case cKT_Save_Result::STAT_SENT_OFF: return record.Get_Red_Cards();
        default: break;
    }
    return 0;
}

// A figure with its icon when it is not 0 (goals, cards); the kind-5 check first for a played fixture.
template <int32_t KIND, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1>
int32_t NDS_Fixture_Stat_Icon_Cell(cNDS_Prime* p) {
    NDS_Fixture_Stat_Cell cell;
    if (!NDS_Fixture_Stat_Find(p, &cell)) return 0;
    // A player who did not take part in a played fixture keeps his cell as it is, yet the primer
    // returns 1. The live test comes first because took_part is never set for a live cell.
    if (cell.live == nullptr && !cell.took_part) return 1;
    const int32_t value =
        cell.live != nullptr ? NDS_Fixture_Stat_Live_Player(*cell.live, KIND) : NDS_Fixture_Stat_Saved_Player(cell, KIND);
    NDS_Fixture_Number(p, value);
    // The number is set even when it is 0. Only the icon depends on it, and the blank icon is set
    // explicitly in that case.
    if (value != 0) {
        NDS_Set_Icon(p, X0, Y0, X1, Y1);
    } else {
        NDS_Set_Blank_Icon(p);
    }
    return 1;
}

// Tells whether the player was substituted. The sort value is 1 or 0 in a live match but the saved
// minute in a played one, so a player replaced at a saved minute of 60 sorts by 60 while his text
// is the same as in a live match.
int32_t NDS_Fixture_Stat_Substituted(cNDS_Prime* p) {
    NDS_Fixture_Stat_Cell cell;
    if (!NDS_Fixture_Stat_Find(p, &cell)) return 0;
    const int32_t value = cell.live != nullptr
                              ? (cell.live->Get_Substitution(nullptr, nullptr) ? 1 : 0)
                              : NDS_Fixture_Stat_Saved_Player(cell, cKT_Save_Result::STAT_SUBSTITUTED_MINUTE);
    p->sort_value = value;
    p->text = NDS_Core_String(value != 0 ? NDS_FIXTURE_STAT_YES : NDS_FIXTURE_STAT_NO);
    if (value != 0) {
        NDS_Set_Icon(p, 84, 814, 118, 848);
    } else {
        NDS_Set_Blank_Icon(p);
    }
    return 1;
}

// The player's injury in the match: its kind and minute; false when he was not injured.
bool NDS_Fixture_Stat_Injury(const NDS_Fixture_Stat_Cell& cell, int32_t* kind, int32_t* minute) {
    if (cell.live != nullptr) {
        uint8_t m = 0;
        int8_t k = 0;
        // A record without a side is treated as not injured before the engine is asked. The
        // outputs are written only on success, which is why the callers start them at 0.
        if (cell.live->side == nullptr || !cell.live->Get_Injury(&m, &k)) return false;
        *kind = k;
        *minute = m;
        return true;
    }
    int32_t side = 0, n = 0;
    cKT_Result_Injury injury;
    // Two steps: the first finds the side and position of the player's entry, the second reads the
    // entry at that place. The order matters, since side and n are meaningful only after the first
    // has succeeded.
    if (!cell.fix->result.Find_Injury_Entry(cell.player, &side, &n) || !cell.fix->result.Get_Injury(side, n, &injury))
        return false;
    *kind = injury.kind;
    *minute = injury.minute;
    return true;
}

// Builds "name, minute". A missing name becomes an empty string, as a null must not reach %s, and
// snprintf cuts a long name to fit the buffer.
void NDS_Fixture_Stat_Injury_Text(cNDS_Prime* p, const char* name, int32_t minute) {
    char text[300];
    std::snprintf(text, sizeof text, "%s, %d", name != nullptr ? name : "", minute);
    p->text = text;
}

// Only an injured player gets a sort value here, namely 1. For a fit one the text and the blank
// icon are set and the sort value stays as it came in.
int32_t NDS_Fixture_Stat_Injury_Icon(cNDS_Prime* p) {
    NDS_Fixture_Stat_Cell cell;
    if (!NDS_Fixture_Stat_Find(p, &cell)) return 0;
    if (cell.live == nullptr && !cell.took_part) return 1;
    int32_t kind = 0, minute = 0;
    if (NDS_Fixture_Stat_Injury(cell, &kind, &minute)) {
        NDS_Fixture_Stat_Injury_Text(p, cKT_Injury::Get_Kind_Short_Name(kind), minute);
        p->sort_value = 1;
        NDS_Set_Icon(p, 126, 814, 160, 848);
    } else {
        p->text = NDS_Core_String(NDS_FIXTURE_STAT_FIT);
        NDS_Set_Blank_Icon(p);
    }
    return 1;
}

// Uses the full name of the injury where the icon cell uses the short one. The minute becomes the
// sort value only for a played fixture; in a live match the sort value is left alone.
int32_t NDS_Fixture_Stat_Injury_Name(cNDS_Prime* p) {
    NDS_Fixture_Stat_Cell cell;
    if (!NDS_Fixture_Stat_Find(p, &cell)) return 0;
    int32_t kind = 0, minute = 0;
    if (NDS_Fixture_Stat_Injury(cell, &kind, &minute)) {
        NDS_Fixture_Stat_Injury_Text(p, cKT_Injury::Get_Kind_Name(kind), minute);
        if (cell.live == nullptr) p->sort_value = minute;
    } else {
        p->text = NDS_Core_String(NDS_FIXTURE_STAT_NO);
    }
    return 1;
}

// Shows when the player went off and who replaced him, and links the cell to the replacement. The
// sort value is written first, so it holds even when one of the later tests ends the primer
// without a text.
int32_t NDS_Fixture_Stat_Substitution(cNDS_Prime* p) {
    NDS_Fixture_Stat_Cell cell;
    if (!NDS_Fixture_Stat_Find(p, &cell)) return 0;
    int32_t minute = 0;
    uint32_t partner = 0;
    if (cell.live != nullptr) {
        uint16_t other = 0;
        const bool off = cell.live->Get_Substitution(&minute, &other);
        p->sort_value = off ? 1 : 0;
        if (!off) return 1;
        partner = other;
    } else {
        minute = NDS_Fixture_Stat_Saved_Player(cell, cKT_Save_Result::STAT_SUBSTITUTED_MINUTE);
        p->sort_value = minute;
        partner = static_cast<uint32_t>(NDS_Fixture_Stat_Saved_Player(cell, cKT_Save_Result::STAT_REPLACED_BY));
    }
    // 0 means no replacement is known. The upper limit keeps the cast below from cutting a larger
    // number down to some other player's index; a negative saved value is rejected too, since -1
    // becomes 0xFFFFFFFF when unsigned.
    if (partner == 0 || partner > 0xFFFFu) return 1;
    const cID partner_id(KTCORE_TYPEID_Player, static_cast<uint16_t>(partner));
    const cKT_Player* other = NDS_Resolve_Player_ID(partner_id);
    if (other == nullptr) return 1;
    char name[256] = {};
    other->Get_Short_Name(name, sizeof name);
    char text[300];
    // The text counts minutes from 1 while the stored minute starts at 0: a stored 62 is shown as
    // 63. The sort value keeps the stored figure for a played fixture.
    std::snprintf(text, sizeof text, "%d, %s", minute + 1, name);
    p->text = text;
    p->linked_id = partner_id;
    return 1;
}

// A counter shown as "-" unless it is above 0.
template <int32_t KIND>
int32_t NDS_Fixture_Stat_Counter(cNDS_Prime* p) {
    NDS_Fixture_Stat_Cell cell;
    if (!NDS_Fixture_Stat_Find(p, &cell)) return 0;
    if (cell.live == nullptr && !cell.took_part) return 1;
    const int32_t value =
        cell.live != nullptr ? NDS_Fixture_Stat_Live_Player(*cell.live, KIND) : NDS_Fixture_Stat_Saved_Player(cell, KIND);
    // The raw value is kept for sorting even when the cell shows the dash. The dash has to be set
    // before the number, so that a value above 0 can take its place.
    p->sort_value = value;
    p->text = "-";
    if (value > 0) NDS_Fixture_Number(p, value);
    return 1;
}

// Shows the match rating. The live rating is divided by 10 and loses its remainder, so 74 shows as
// 7, whereas the saved rating is shown as stored.
int32_t NDS_Fixture_Stat_Rating(cNDS_Prime* p) {
    NDS_Fixture_Stat_Cell cell;
    if (!NDS_Fixture_Stat_Find(p, &cell)) return 0;
    int32_t value = 0;
    if (cell.live != nullptr) {
        // No rating before a minute on the pitch.
        if (static_cast<int32_t>(cell.live->time_played / KTME_UNITS_PER_SECOND) / 60 == 0) return 1;
        value = cell.live->Get_Match_Rating();
        if (value != 0) value /= 10;
    } else {
        if (!cell.took_part) return 1;
        value = NDS_Fixture_Stat_Saved_Player(cell, cKT_Save_Result::STAT_RATING);
    }
    NDS_Fixture_Number(p, value);
    return 1;
}

// Ties a field number to the primer that fills it.
struct NDS_Fixture_Stat_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

using S = cKT_Save_Result;
// In the paired team fields the even number belongs to side 0 and the odd one above it to side 1.
// Completion is listed under two pairs, 304/305 and 1254/1255, with the same primers. The icon
// arguments are the corners of 34 by 34 rectangles.
const NDS_Fixture_Stat_Entry kNDS_Fixture_Stat_Entries[] = {
    {669, NDS_Fixture_Stat_Total<1, NDS_Stat::D>},
    {668, NDS_Fixture_Stat_Total<0, NDS_Stat::D>},
    {667, NDS_Fixture_Stat_Total<1, NDS_Stat::F>},
    {666, NDS_Fixture_Stat_Total<0, NDS_Stat::F>},
    {673, NDS_Fixture_Stat_Total<1, NDS_Stat::C>},
    {672, NDS_Fixture_Stat_Total<0, NDS_Stat::C>},
    {671, NDS_Fixture_Stat_Total<1, NDS_Stat::E>},
    {670, NDS_Fixture_Stat_Total<0, NDS_Stat::E>},
    {665, NDS_Fixture_Stat_Total<1, NDS_Stat::H>},
    {664, NDS_Fixture_Stat_Total<0, NDS_Stat::H>},
    {677, NDS_Fixture_Stat_Total<1, NDS_Stat::Red>},
    {676, NDS_Fixture_Stat_Total<0, NDS_Stat::Red>},
    {675, NDS_Fixture_Stat_Total<1, NDS_Stat::Yellow>},
    {674, NDS_Fixture_Stat_Total<0, NDS_Stat::Yellow>},
    {1255, NDS_Fixture_Stat_Total<1, NDS_Stat::Completion>},
    {1254, NDS_Fixture_Stat_Total<0, NDS_Stat::Completion>},
    {305, NDS_Fixture_Stat_Total<1, NDS_Stat::Completion>},
    {304, NDS_Fixture_Stat_Total<0, NDS_Stat::Completion>},
    {293, NDS_Fixture_Stat_Share<1, NDS_Stat::D>},
    {292, NDS_Fixture_Stat_Share<0, NDS_Stat::D>},
    {297, NDS_Fixture_Stat_Share<1, NDS_Stat::C>},
    {296, NDS_Fixture_Stat_Share<0, NDS_Stat::C>},
    {295, NDS_Fixture_Stat_Share<1, NDS_Stat::E>},
    {294, NDS_Fixture_Stat_Share<0, NDS_Stat::E>},
    {291, NDS_Fixture_Stat_Share<1, NDS_Stat::F>},
    {290, NDS_Fixture_Stat_Share<0, NDS_Stat::F>},
    {289, NDS_Fixture_Stat_Share<1, NDS_Stat::H>},
    {288, NDS_Fixture_Stat_Share<0, NDS_Stat::H>},
    {303, NDS_Fixture_Stat_Share<1, NDS_Stat::Red>},
    {302, NDS_Fixture_Stat_Share<0, NDS_Stat::Red>},
    {301, NDS_Fixture_Stat_Share<1, NDS_Stat::Yellow>},
    {300, NDS_Fixture_Stat_Share<0, NDS_Stat::Yellow>},
    {307, NDS_Fixture_Stat_J_Rest},
    {306, NDS_Fixture_Stat_Share<0, NDS_Stat::J>},
    {287, NDS_Fixture_Stat_Possession<1>},
    {286, NDS_Fixture_Stat_Possession<0>},
    {451, NDS_Fixture_Stat_Icon_Cell<S::STAT_GOALS, 42, 814, 76, 848>},
    {450, NDS_Fixture_Stat_Substituted},
    {448, NDS_Fixture_Stat_Icon_Cell<S::STAT_BOOKINGS, 0, 856, 34, 890>},
    {447, NDS_Fixture_Stat_Icon_Cell<S::STAT_SENT_OFF, 0, 814, 34, 848>},
    {449, NDS_Fixture_Stat_Injury_Icon},
    {321, NDS_Fixture_Stat_Injury_Name},
    {322, NDS_Fixture_Stat_Substitution},
    {320, NDS_Fixture_Stat_Counter<S::STAT_COUNTER_C>},
    {319, NDS_Fixture_Stat_Counter<S::STAT_COUNTER_E>},
    {318, NDS_Fixture_Stat_Counter<S::STAT_COUNTER_F>},
    {317, NDS_Fixture_Stat_Counter<S::STAT_COUNTER_H>},
    {316, NDS_Fixture_Stat_Counter<S::STAT_COUNTER_J>},
    {315, NDS_Fixture_Stat_Counter<S::STAT_COMPLETION>},
    {314, NDS_Fixture_Stat_Counter<S::STAT_SENT_OFF>},
    {313, NDS_Fixture_Stat_Counter<S::STAT_BOOKINGS>},
    {312, NDS_Fixture_Stat_Counter<S::STAT_GOALS>},
    {311, NDS_Fixture_Stat_Rating},
};

}  // namespace

// Registers each table row under the fixture context, so a new field needs only a new row whose
// number is not yet used there.
void NDS_Register_Fixture_Stat_Primers(cNDS_System& nds) {
    for (const NDS_Fixture_Stat_Entry& e : kNDS_Fixture_Stat_Entries)
        nds.Register_Primer(NDS_FIXTURE_CONTEXT, e.field, e.primer);
}
