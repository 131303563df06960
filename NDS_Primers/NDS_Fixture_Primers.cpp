/** @file NDS_Fixture_Primers.cpp The fixture's result, date, venue, clubs and tactics, its event and line-up lists. */
#include "NDS_Fixture_Primers.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Formations.h"
#include "NDS_Fixture_Common.h"
#include "NDS_Player_Common.h"
#include "cKTME_Control.h"
#include "cKTME_Team.h"
#include "cKT_Club.h"
#include "cKT_Fix.h"
#include "cKT_Locale.h"
#include "cKT_Player.h"
#include "cKT_Save_Result.h"
#include "cKT_Stadium.h"
#include "cKT_Tactic.h"
#include "cKT_User.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "kt_core.h"

namespace {

// Fills records for the fixture context: scores, dates, venues, clubs and tactics as text with a
// sort value and usually a link, plus lists of events and players. The table at the end ties field
// numbers to functions, and registration hands them to the system. Most functions resolve the
// fixture from the record, read live or saved data through the shared helpers and return 0 when
// their subject cannot be found. List functions build a store first; the event cells then read the
// row given by selection_index from such a store, so a list has to be filled before its cells show
// anything. The opponent and venue marker cells depend on a reference club set beforehand.
constexpr int32_t NDS_FIXTURE_STRING_AGAINST = 246;
constexpr int32_t NDS_FIXTURE_STRING_PENALTIES = 250;
constexpr int32_t NDS_FIXTURE_STRING_SENT_OFF = 256;
constexpr int32_t NDS_FIXTURE_STRING_GOAL = 202;
constexpr int32_t NDS_FIXTURE_STRING_KICK_OFF = 291;
constexpr int32_t NDS_FIXTURE_STRING_HOME = 337;
constexpr int32_t NDS_FIXTURE_STRING_AWAY = 338;
constexpr int32_t NDS_FIXTURE_DATE_STYLE = 19;
// Room to spare for one side: at most 8 goals and 10 bookings are added.
constexpr int32_t NDS_FIXTURE_MEL_CAPACITY = 50;
// The event list has its own kind bits, above the player (0-15), minute (16-22) and flag (23) of
// an entry word. An item with neither this bit nor the red one is an ordinary goal.
constexpr uint32_t NDS_FIXTURE_MEL_PENALTY = 1u << 24;
constexpr uint32_t NDS_FIXTURE_MEL_RED = 1u << 25;
constexpr int32_t NDS_FIXTURE_LINEUP = 18;
constexpr int32_t NDS_FIXTURE_EVENT_KICK_OFF = 3;

std::string NDS_Fixture_Int(int32_t n) { return std::to_string(n); }
// "(first) second", a second leg's tally before this leg's goals.
std::string NDS_Fixture_Bracket_First(int32_t first, int32_t second) {
    return "(" + std::to_string(first) + ") " + std::to_string(second);
}

// --- Result and fixture fields.

int32_t NDS_Fixture_Against(cNDS_Prime* p) {
    p->text = NDS_Core_String(NDS_FIXTURE_STRING_AGAINST);
    p->linked_id = p->source_id;
    return 1;
}

// Leaves the record untouched and still returns 1, so the field counts as handled although it
// shows nothing new.
int32_t NDS_Fixture_Time(cNDS_Prime*) {
    BPC_WarningPrintf("NDS_LP_FIXTURE_TIME not used anymore");
    return 1;
}

int32_t NDS_Fixture_Clock(cNDS_Prime* p) {
    // The clock belongs to the engine's current match; the record's fixture is not compared with
    // it, and its ID serves only as the link.
    cKTME_Control* control = KTME_Game_Control;
    if (control == nullptr) return 0;
    char clock[cKTME_Control::CLOCK_TEXT_SIZE] = {};
    control->Format_Match_Clock(clock);
    p->text = clock;
    p->sort_value = static_cast<int32_t>(control->match_time);
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Fixture_Date(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    if (fix == nullptr) return 0;
    const KT_GameTime time = fix->Get_Time();
    char text[128] = {};
    KT_Locale().Format_Date(NDS_FIXTURE_DATE_STYLE, time, nullptr, text, sizeof text);
    p->text = text;
    // The time itself is the sort value, so ordering does not depend on how the locale writes the
    // date.
    p->sort_value = static_cast<int32_t>(time);
    p->linked_id = NDS_Fixture_ID(*fix);
    return 1;
}

int32_t NDS_Fixture_Attendance(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    if (fix == nullptr) return 0;
    NDS_Fixture_Number(p, static_cast<int32_t>(fix->result.Get_Attendance()));
    // The link leads to the venue, not to the fixture as in the date and score cells.
    p->linked_id = fix->Get_Venue();
    return 1;
}

int32_t NDS_Fixture_Venue(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    if (fix == nullptr) return 0;
    const cID venue = fix->Get_Venue();
    // The venue ID is checked for type and a nonzero index before the stadium is requested; an ID
    // that fails either test takes the same path as a missing stadium.
    const cKT_Stadium* stadium = venue.GetTypeIndex() == KTCORE_TYPEID_Stadium && venue.GetItemIndex() != 0
                                     ? fix->Get_Venue_Stadium()
                                     : nullptr;
    // A host without a stadium has no ground to name.
    if (stadium == nullptr || stadium->Get_Name() == nullptr) {
        p->text = "-";
        // Clearing the link keeps the dash from leading to whatever the record was linked to
        // before.
        p->linked_id = cID();
        return 1;
    }
    p->text = stadium->Get_Name();
    p->linked_id = venue;
    return 1;
}

// The live score: a played fixture's goals appear as the engine's clock passes them.
template <int32_t SIDE>
int32_t NDS_Fixture_Live_Score(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    if (fix == nullptr) return 0;
    // The minute limits only a saved fixture's goals; a live side's entries are counted without
    // it. With no engine it is 0, which is passed on as a limit of 0 and not as the -1 that means
    // no limit.
    const int32_t reveal = NDS_Fixture_Reveal_Minute();
    const int32_t home = NDS_Fixture_Goals(*fix, 0, reveal);
    const int32_t away = NDS_Fixture_Goals(*fix, 1, reveal);
    const NDS_First_Leg leg = NDS_Fixture_First_Leg(*fix);
    // Here the brackets hold the tie's total, not the first leg alone. With 2-0 now and 1-1 in the
    // first leg the totals are 3 and 1, so the combined cell reads "(3)2 - 0(1)" and the home cell
    // "(3) 2".
    const int32_t home_total = home + leg.home, away_total = away + leg.away;
    if (SIDE == 0) {
        p->text = leg.second_leg ? NDS_Fixture_Bracket_First(home_total, home) : NDS_Fixture_Int(home);
        p->sort_value = leg.second_leg ? home_total : home;
    } else if (SIDE == 1) {
        p->text = leg.second_leg ? NDS_Fixture_Bracket_First(away_total, away) : NDS_Fixture_Int(away);
        p->sort_value = leg.second_leg ? away_total : away;
    } else {
        if (leg.second_leg) {
            char text[64];
            std::snprintf(text, sizeof text, "(%d)%d - %d(%d)", home_total, home, away, away_total);
            p->text = text;
        } else {
            p->text = NDS_Fixture_Int(home) + " - " + NDS_Fixture_Int(away);
        }
        // Outside a second leg the first-leg tallies are 0, so this is simply the sum of this
        // match's goals.
        p->sort_value = home_total + away_total;
    }
    p->linked_id = NDS_Fixture_ID(*fix);
    return 1;
}

// Unlike the live score, the brackets hold the first leg's goals alone. With 2-0 now and 1-1
// before, this part is "(1) 2" and the away part "0 (1)", which puts both brackets at the outer
// ends of the joined result.
std::string NDS_Fixture_Home_Part(int32_t goals, const NDS_First_Leg& leg) {
    return leg.second_leg ? NDS_Fixture_Bracket_First(leg.home, goals) : NDS_Fixture_Int(goals);
}
std::string NDS_Fixture_Away_Part(int32_t goals, const NDS_First_Leg& leg) {
    return leg.second_leg ? NDS_Fixture_Int(goals) + " (" + NDS_Fixture_Int(leg.away) + ")" : NDS_Fixture_Int(goals);
}

int32_t NDS_Fixture_Result(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    if (fix == nullptr) return 0;
    p->linked_id = NDS_Fixture_ID(*fix);
    // Attendance 0 stands for a match without a result yet: the cell keeps its link and returns 1,
    // but no score is written.
    if (fix->result.Get_Attendance() == 0) return 1;
    const int32_t home = NDS_Fixture_Goals(*fix, 0), away = NDS_Fixture_Goals(*fix, 1);
    const NDS_First_Leg leg = NDS_Fixture_First_Leg(*fix);
    std::string home_part = NDS_Fixture_Home_Part(home, leg);
    std::string away_part = NDS_Fixture_Away_Part(away, leg);
    // The penalties text goes on the outer side of the winner's part: in front of the home score,
    // or behind the away score for any winner other than the home club.
    if (fix->result.Get_Shootout()) {
        const char* penalties = NDS_Core_String(NDS_FIXTURE_STRING_PENALTIES);
        if (fix->Get_Winning_Team_ID() == fix->Get_Home_Club_ID()) {
            home_part = penalties + home_part;
        } else {
            away_part += penalties;
        }
    }
    p->text = home_part + " - " + away_part;
    p->sort_value = home + away + leg.home + leg.away;
    return 1;
}

// One side's part of the result, counted without a minute limit, so a saved fixture shows its full
// tally at once. Unlike the full result it does not test the attendance, and an unplayed match
// therefore gets its count as text.
template <int32_t SIDE>
int32_t NDS_Fixture_Side_Goals(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    if (fix == nullptr) return 0;
    const int32_t goals = NDS_Fixture_Goals(*fix, SIDE);
    const NDS_First_Leg leg = NDS_Fixture_First_Leg(*fix);
    p->text = SIDE == 0 ? NDS_Fixture_Home_Part(goals, leg) : NDS_Fixture_Away_Part(goals, leg);
    p->sort_value = goals + (SIDE == 0 ? leg.home : leg.away);
    p->linked_id = NDS_Fixture_ID(*fix);
    return 1;
}

// The tactic a live side plays: the user's own for his side, else the side's (its manager's, or the club's).
const cKT_Tactic* NDS_Fixture_Side_Tactic(const cKT_Fix& fix, int32_t side) {
    const cKTME_Team* team = NDS_Fixture_Live_Team(&fix, side);
    if (team == nullptr) return nullptr;
    const cKT_User* user = KT_Game_Core != nullptr ? KT_Game_Core->users.current_user : nullptr;
    // Clubs are compared by ID. The user's tactic is returned as it is: if it is null, there is no
    // fallback to the team's tactic and the cell is blank.
    if (user != nullptr && user->Get_Club_ID(nullptr) == team->Get_Club_Id()) return user->Get_Tactic();
    return team->Get_Tactic();
}

// Shows the formation's variant, preceded by its name when WITH_SHAPE is set. Only a live side has
// a tactic here, so for other fixtures the cell becomes a single space with no link, and the call
// still returns 1.
template <int32_t SIDE, bool WITH_SHAPE>
int32_t NDS_Fixture_Tactic(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    if (fix == nullptr) return 0;
    const cKT_Tactic* tactic = NDS_Fixture_Side_Tactic(*fix, SIDE);
    if (tactic == nullptr) {
        p->text = " ";
        p->linked_id = cID();
        return 1;
    }
    // The item index of the tactic's ID doubles as the formation number for both text lookups.
    const int32_t formation = tactic->Get_ID().GetItemIndex();
    const char* variant = Get_Formation_Variant_Text(formation);
    p->text = WITH_SHAPE ? std::string(Get_Formation_Name(formation)) + " " + variant : std::string(variant);
    p->linked_id = tactic->Get_ID();
    return 1;
}

// SIDE 0 is the home club and 1 the away club. The link set by the shared helper leads to the
// club, not to the fixture.
template <int32_t SIDE>
int32_t NDS_Fixture_Club_Cell(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    if (fix == nullptr) return 0;
    const cKT_Club* club = NDS_Fixture_Club(SIDE == 0 ? fix->Get_Home_Club_ID() : fix->Get_Away_Club_ID());
    if (club == nullptr) return 0;
    NDS_Fixture_Show_Club(p, *club);
    return 1;
}

bool NDS_Fixture_Is_Club(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }

// Shows the club facing a reference club. WHICH picks one of the two reference clubs, not a side
// of the fixture, and the cell returns 0 until that reference holds a club.
template <int32_t WHICH>
int32_t NDS_Fixture_Opponent(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    const cID reference = NDS_Get_Reference_Club(WHICH);
    if (fix == nullptr || !NDS_Fixture_Is_Club(reference)) return 0;
    const cKT_Club* club = NDS_Fixture_Club(fix->Get_Opponent_ID(reference));
    if (club == nullptr) return 0;
    NDS_Fixture_Show_Club(p, *club);
    return 1;
}

// Marks where the reference club plays, using the first character of the home or away text: "Home"
// would give "H". An asterisk replaces a missing or empty text. Any reference other than the home
// club counts as away, and home gets the lower sort value.
template <int32_t WHICH>
int32_t NDS_Fixture_Venue_Marker(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    const cID reference = NDS_Get_Reference_Club(WHICH);
    if (fix == nullptr || !NDS_Fixture_Is_Club(reference)) return 0;
    const bool home = fix->Get_Home_Club_ID() == reference;
    const char* text = NDS_Core_String(home ? NDS_FIXTURE_STRING_HOME : NDS_FIXTURE_STRING_AWAY);
    p->text = text != nullptr && text[0] != '\0' ? std::string(1, text[0]) : std::string("*");
    p->sort_value = home ? 0 : 1;
    return 1;
}

// --- Event and line-up lists.

int32_t NDS_Fixture_Event_Log(cNDS_Prime* p) {
    cKTME_Control* control = KTME_Game_Control;
    // Without a match in play or a store there is nothing to log; this and the later exits return
    // 1, so the field counts as handled with no events listed.
    if (control == nullptr || !control->Is_In_Play() || p->store == nullptr) return 1;
    // The store has to be created as this type before its list can be fetched, and the list sized
    // before anything is added.
    if (p->store->Create_Store(cNDS_Base_Store::MREP) == 0) return 1;
    cBPC_Filter<cNDS_MREP_Pair>* list = p->store->Get_MREP_List();
    if (list == nullptr || !list->Reallocate(cKTME_Control::EVENTS)) return 1;
    // Capped at the size just reserved, whatever count the engine reports.
    const int32_t count = std::min(control->event_count, cKTME_Control::EVENTS);
    for (int32_t i = 0; i < count; ++i) {
        const KTME_Event* e = control->Get_Event_Entry(i);
        if (e == nullptr) break;
        cNDS_MREP_Pair pair;
        // Two player indices share one word, the first in the low half and the second in the high
        // half: 5 and 9 give 0x00090005. The player cells read the low half.
        pair.players = static_cast<uint32_t>(e->first) | (static_cast<uint32_t>(e->second) << 16);
        pair.value = static_cast<int32_t>(e->word);
        list->Add(pair);
    }
    return 1;
}

// Sort order of the event list: by minute, with items lacking a player last. Two such items
// compare as equal, which the sort needs for a consistent ordering.
bool NDS_Fixture_MEL_Before(uint32_t a, uint32_t b) {
    const bool none_a = (a & 0xFFFFu) == 0, none_b = (b & 0xFFFFu) == 0;
    if (none_a || none_b) return !none_a && none_b;
    return ((a >> 16) & 0x7Fu) < ((b >> 16) & 0x7Fu);
}

template <int32_t SIDE>
int32_t NDS_Fixture_Events(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    if (fix == nullptr) return 0;
    // The link is set before the store is touched, so it remains even when the list cannot be
    // built.
    p->linked_id = NDS_Fixture_ID(*fix);
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::MEL) == 0) return 1;
    cBPC_Filter<uint32_t>* list = p->store->Get_MEL_List();
    if (list == nullptr || !list->Reallocate(NDS_FIXTURE_MEL_CAPACITY)) return 1;
    // During the user's own match another fixture's events appear as his clock passes them.
    const bool live = NDS_Fixture_Live_Control(fix) != nullptr;
    // Later events are held back only if the engine has a user team and is playing some other
    // fixture. The live fixture's own entries need no filter, and without an engine everything is
    // listed.
    const bool hide_later = !live && KTME_Game_Control != nullptr && KTME_Game_Control->Get_User_Team() != nullptr;
    const int32_t reveal = NDS_Fixture_Reveal_Minute();
    auto shown = [&](uint32_t word) {
        // The current minute is included: with the clock at 45 an event of minute 45 shows and one
        // of minute 46 does not.
        return cKTME_Team::Entry_Player(word) != 0 && (!hide_later || cKTME_Team::Entry_Minute(word) <= reveal);
    };
    for (int32_t n = 0; n < cKTME_Team::GOALS; ++n) {
        const uint32_t goal = NDS_Fixture_Goal_Word(*fix, SIDE, n);
        if (!shown(goal)) continue;
        // The mask keeps player and minute and drops bit 23, whose meaning differs between goals
        // and bookings; a flagged goal gets the penalty bit instead. Player 300 in minute 45 goes
        // from 0xAD012C to 0x012D012C.
        list->Add((goal & 0x7FFFFFu) | (cKTME_Team::Entry_Flag(goal) ? NDS_FIXTURE_MEL_PENALTY : 0u));
    }
    for (int32_t n = 0; n < cKTME_Team::CARDS; ++n) {
        const uint32_t card = NDS_Fixture_Booking_Word(*fix, SIDE, n);
        // Only flagged bookings are listed, and they become red cards; the others are passed over.
        if (!shown(card) || !cKTME_Team::Entry_Flag(card)) continue;
        list->Add((card & 0x7FFFFFu) | NDS_FIXTURE_MEL_RED);
    }
    // Goals were added before cards, and the stable sort keeps that order within a minute, so a
    // goal in minute 60 stays ahead of a red card in minute 60.
    if (list->GetCount() > 1) std::stable_sort(list->GetItems(), list->GetItems() + list->GetCount(), NDS_Fixture_MEL_Before);
    return 1;
}

// Lists the players of one side. A live side supplies its match records and a saved fixture its
// stored line-up; both loops skip slots without a valid player, so a row number need not equal the
// slot number.
template <int32_t SIDE>
int32_t NDS_Fixture_Lineup(cNDS_Prime* p) {
    cKT_Fix* fix = NDS_Resolve_Fixture(p);
    if (fix == nullptr) return 0;
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 1;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr) return 1;
    // A live team settles the list here: the saved line-up is not added, even if no record holds a
    // player.
    if (const cKTME_Team* team = NDS_Fixture_Live_Team(fix, SIDE)) {
        if (!list->Reallocate(cKTME_Team::RECORDS)) return 1;
        for (const cKTME_Player& record : team->players)
            if (record.player.GetTypeIndex() == KTCORE_TYPEID_Player && record.player.GetItemIndex() != 0)
                list->Add(record.player);
        return 1;
    }
    if (!list->Reallocate(NDS_FIXTURE_LINEUP)) return 1;
    for (int32_t n = 0; n < cKT_Save_Result::LINEUP; ++n) {
        const cID id = fix->result.Get_Lineup_Player(SIDE, n);
        if (id.GetTypeIndex() == KTCORE_TYPEID_Player && id.GetItemIndex() != 0) list->Add(id);
    }
    return 1;
}

// --- Event cells: item Row of the element's store.

const cNDS_MREP_Pair* NDS_Fixture_Log_Item(const cNDS_Prime* p) {
    // A record without a typed store yields null quietly, while a row outside an existing list is
    // also logged as an error. The cells turn either case into a return of 0.
    const cNDS_Base_Store* typed = p->store != nullptr ? p->store->GetTyped() : nullptr;
    if (typed == nullptr) return nullptr;
    const cNDS_MREP_Pair* item = typed->Get_MREP_At(p->selection_index);
    if (item == nullptr) BPC_ErrorPrintf("Filter Index Error - Getting");
    return item;
}

// The same lookup for the event lists of one side, whose items are single packed words and not
// pairs.
const uint32_t* NDS_Fixture_MEL_Item(const cNDS_Prime* p) {
    const cNDS_Base_Store* typed = p->store != nullptr ? p->store->GetTyped() : nullptr;
    if (typed == nullptr) return nullptr;
    const uint32_t* item = typed->Get_MEL_At(p->selection_index);
    if (item == nullptr) BPC_ErrorPrintf("Filter Index Error - Getting");
    return item;
}

// An event kind with the corners of its picture, in the order NDS_Set_Icon takes them.
struct NDS_Fixture_Icon {
    int32_t kind, x0, y0, x1, y1;
};
// Kinds 57, 58 and 59 share one picture. A kind that is not listed keeps the blank icon, so a new
// kind needs a row here to be seen.
constexpr NDS_Fixture_Icon kNDS_Fixture_Event_Icons[] = {
    {18, 84, 898, 170, 932}, {55, 42, 814, 76, 848},  {56, 178, 898, 254, 932}, {57, 0, 898, 76, 932},
    {58, 0, 898, 76, 932},   {59, 0, 898, 76, 932},   {64, 0, 856, 34, 890},    {65, 0, 814, 34, 848},
    {66, 126, 814, 160, 848},
};

// The log mixes both teams' events; this bit of the event word tells whose it is.
bool NDS_Fixture_Item_Side(const cNDS_MREP_Pair& item) {
    return (static_cast<uint32_t>(item.value) & KTME_Event::TEAM_B) != 0;
}

// Each log row has an icon cell per team, and only the cell of the event's own team is filled. The
// blank icon is set first so that the other team's cell, or an unlisted kind, does not keep an
// earlier picture.
template <bool TEAM_B>
int32_t NDS_Fixture_Event_Icon(cNDS_Prime* p) {
    const cNDS_MREP_Pair* item = NDS_Fixture_Log_Item(p);
    if (item == nullptr) return 0;
    NDS_Set_Blank_Icon(p);
    if (NDS_Fixture_Item_Side(*item) != TEAM_B) return 1;
    // The event word holds the minute in bits 0-6 and the kind in bits 7-13. Kind 57 in minute 45
    // is 57 * 128 + 45 = 7341, and shifting right by 7 gives 57 back.
    const int32_t kind = static_cast<int32_t>((static_cast<uint32_t>(item->value) >> 7) & 0x7Fu);
    p->sort_value = kind;
    for (const NDS_Fixture_Icon& icon : kNDS_Fixture_Event_Icons)
        if (icon.kind == kind) NDS_Set_Icon(p, icon.x0, icon.y0, icon.x1, icon.y1);
    return 1;
}

int32_t NDS_Fixture_Event_Minute(cNDS_Prime* p) {
    const cNDS_MREP_Pair* item = NDS_Fixture_Log_Item(p);
    if (item == nullptr) return 0;
    const uint32_t word = static_cast<uint32_t>(item->value);
    NDS_Fixture_Number(p, static_cast<int32_t>(word & 0x7Fu));
    // A kick-off shows its caption instead of the minute. It is written after the number so that
    // only the text is replaced and the minute stays as the sort value.
    if (((word >> 7) & 0x7Fu) == NDS_FIXTURE_EVENT_KICK_OFF) p->text = NDS_Core_String(NDS_FIXTURE_STRING_KICK_OFF);
    return 1;
}

// Writes the name and link only once the player is found. For index 0 or an unknown player the
// record keeps what it had, so callers prepare their own fallback.
void NDS_Fixture_Show_Player(cNDS_Prime* p, uint32_t index) {
    if (index == 0) return;
    const cID id(KTCORE_TYPEID_Player, static_cast<uint16_t>(index));
    const cKT_Player* player = NDS_Resolve_Player_ID(id);
    if (player == nullptr) return;
    char name[256] = {};
    player->Get_Short_Name(name, sizeof name);
    p->text = name;
    p->linked_id = id;
}

template <bool TEAM_B>
int32_t NDS_Fixture_Event_Player(cNDS_Prime* p) {
    const cNDS_MREP_Pair* item = NDS_Fixture_Log_Item(p);
    if (item == nullptr) return 0;
    // An event of the other team returns 1 before anything is written.
    if (NDS_Fixture_Item_Side(*item) != TEAM_B) return 1;
    // The space is what remains if the event has no player or the player cannot be resolved.
    p->text = " ";
    NDS_Fixture_Show_Player(p, item->players & 0xFFFFu);
    return 1;
}

// Value of the match-event cells: 100 for a red card.
const uint32_t* NDS_Fixture_MEL_Cell(cNDS_Prime* p) {
    const uint32_t* item = NDS_Fixture_MEL_Item(p);
    // An item without a player counts as no event, so the kind, minute and player cells all return
    // 0 for it.
    if (item == nullptr || (*item & 0xFFFFu) == 0) return nullptr;
    p->sort_value = (*item & NDS_FIXTURE_MEL_RED) != 0 ? 100 : 0;
    return item;
}

int32_t NDS_Fixture_MEL_Kind(cNDS_Prime* p) {
    const uint32_t* item = NDS_Fixture_MEL_Cell(p);
    if (item == nullptr) return 0;
    // Red is tested first; only items without it are goals, where the penalty bit selects the
    // caption. Both sorts of goal share one icon.
    if ((*item & NDS_FIXTURE_MEL_RED) != 0) {
        p->text = NDS_Core_String(NDS_FIXTURE_STRING_SENT_OFF);
        NDS_Set_Icon(p, 0, 814, 34, 848);
    } else {
        const bool penalty = (*item & NDS_FIXTURE_MEL_PENALTY) != 0;
        p->text = NDS_Core_String(penalty ? NDS_FIXTURE_STRING_PENALTIES : NDS_FIXTURE_STRING_GOAL);
        NDS_Set_Icon(p, 42, 814, 76, 848);
    }
    return 1;
}

// Shows the minute, with the penalties text in front for a penalty goal: a plain goal in minute 45
// gives "45". The sort value remains the 0 or 100 set by the shared cell lookup, not the minute.
int32_t NDS_Fixture_MEL_Minute(cNDS_Prime* p) {
    const uint32_t* item = NDS_Fixture_MEL_Cell(p);
    if (item == nullptr) return 0;
    const int32_t minute = static_cast<int32_t>((*item >> 16) & 0x7Fu);
    char text[1100];
    if ((*item & NDS_FIXTURE_MEL_PENALTY) != 0 && (*item & NDS_FIXTURE_MEL_RED) == 0) {
        std::snprintf(text, sizeof text, " %s %d", NDS_Core_String(NDS_FIXTURE_STRING_PENALTIES), minute);
    } else {
        std::snprintf(text, sizeof text, "%d", minute);
    }
    p->text = text;
    return 1;
}

int32_t NDS_Fixture_MEL_Player(cNDS_Prime* p) {
    const uint32_t* item = NDS_Fixture_MEL_Cell(p);
    if (item == nullptr) return 0;
    NDS_Fixture_Show_Player(p, *item & 0xFFFFu);
    // Set again here because the helper links only a player it could resolve; this way the cell
    // carries the ID in either case.
    p->linked_id = cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(*item & 0xFFFFu));
    return 1;
}

// Binds a field number to the function that fills it.
struct NDS_Fixture_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

// Template numbers mean a side (0 home, 1 away) except for the opponent and venue marker rows,
// where they choose the reference club, and for live score 2, which shows both sides. Cells must
// sit on the matching list: 462 to 466 read the pairs built by 461, while 458 to 460 read the
// words built by 456 or 457.
const NDS_Fixture_Entry kNDS_Fixture_Entries[] = {
    {415, NDS_Fixture_Against},
    {277, NDS_Fixture_Time},
    {278, NDS_Fixture_Clock},
    {279, NDS_Fixture_Date},
    {285, NDS_Fixture_Attendance},
    {284, NDS_Fixture_Venue},
    {455, NDS_Fixture_Live_Score<2>},
    {453, NDS_Fixture_Live_Score<0>},
    {454, NDS_Fixture_Live_Score<1>},
    {423, NDS_Fixture_Result},
    {275, NDS_Fixture_Side_Goals<0>},
    {276, NDS_Fixture_Side_Goals<1>},
    {283, NDS_Fixture_Tactic<1, false>},
    {282, NDS_Fixture_Tactic<0, false>},
    {281, NDS_Fixture_Tactic<1, true>},
    {280, NDS_Fixture_Tactic<0, true>},
    {274, NDS_Fixture_Club_Cell<1>},
    {273, NDS_Fixture_Club_Cell<0>},
    {1239, NDS_Fixture_Opponent<0>},
    {534, NDS_Fixture_Opponent<1>},
    {1240, NDS_Fixture_Venue_Marker<0>},
    {535, NDS_Fixture_Venue_Marker<1>},
    {461, NDS_Fixture_Event_Log},
    {457, NDS_Fixture_Events<1>},
    {456, NDS_Fixture_Events<0>},
    {417, NDS_Fixture_Lineup<1>},
    {416, NDS_Fixture_Lineup<0>},
    {466, NDS_Fixture_Event_Icon<true>},
    {465, NDS_Fixture_Event_Icon<false>},
    {464, NDS_Fixture_Event_Minute},
    {463, NDS_Fixture_Event_Player<true>},
    {462, NDS_Fixture_Event_Player<false>},
    {460, NDS_Fixture_MEL_Kind},
    {458, NDS_Fixture_MEL_Minute},
    {459, NDS_Fixture_MEL_Player},
};

}  // namespace

// Adds each table row under the fixture context, then passes the same system on for the statistics
// fields, so one call covers both groups.
void NDS_Register_Fixture_Primers(cNDS_System& nds) {
    for (const NDS_Fixture_Entry& e : kNDS_Fixture_Entries) nds.Register_Primer(NDS_FIXTURE_CONTEXT, e.field, e.primer);
    NDS_Register_Fixture_Stat_Primers(nds);
}
