/** @file cKTME_Team.cpp The match team: lifecycle, set-up from the club's selection, the line-up check and the queries. */
#include "cKTME_Team.h"

#include <cmath>

#include "BPC_TypeIDs.h"
#include "KTME_Formations.h"
#include "cBPC_TypeID_System.h"
#include "cKTME_Control.h"
#include "cKTME_Core_Link.h"
#include "cKTME_Match_Parts.h"
#include "cKT_Club.h"
#include "cKT_NG_Manager.h"
#include "cKT_Player.h"
#include "cKT_Tactic.h"
#include "cKT_TacticSystem.h"
#include "cKT_Team_Selection.h"
#include "cKT_User.h"
#include "kt_core.h"

// Sets up one side of a match from its club's selection and answers questions about its club,
// players, score and possession. Initialise has to come before the queries, because they find the
// club, the fixture and the opponent through the control, and fall back to null, zero or a default
// without one. Which side this is follows from its address: the control's team 0 is team A, and
// that decides the club, the attacking direction and the opponent. The goal, substitution and
// injury lists fill from the front, so the counts stop at the first empty entry.
cKTME_Team::cKTME_Team() { Reset(); }

cKTME_Team::~cKTME_Team() { Reset(); }

// Also drops the text and bar links, which are not owned. Since Initialise starts with this, links
// have to be bound after it.
void cKTME_Team::Reset() {
    control = nullptr;
    instructions = KTME_Instructions();
    for (cKTME_Player& p : players) p.Reset();
    for (uint32_t& g : goals) g = 0;
    for (uint32_t& c : cards) c = 0;
    for (KTME_Substitution& s : substitutions) s = KTME_Substitution();
    for (KTME_Injury_Entry& i : injuries) i = KTME_Injury_Entry();
    possession = 0.0f;
    for (float& t : possession_thirds) t = 0.0f;
    Clear_Player_Order();
    // Slot 0 is a real player, so an unfilled role needs a value of its own.
    for (uint8_t& r : roles) r = NO_SLOT;
    corner_routine = 3;
    match_word = MATCH_WORD_DEFAULT;
    shootout_kicks = shootout_goals = 0;
    last_kick_scored = false;
    goals_text = first_half_goals_text = KTME_CardText();
    for (int32_t i = 0; i < TEXT_LINES; ++i) {
        scorer_texts[i] = stat_texts[i] = KTME_CardText();
        stat_bars[i] = nullptr;
    }
}

bool cKTME_Team::Initialise(cKTME_Control* with) {
    Reset();
    if (with == nullptr) return false;
    // Set before the club is looked up, because Get_Club works through the control. If a check
    // below fails, the control stays set while the player records remain empty.
    control = with;
    cKT_Club* club = Get_Club();
    if (control->fixture == nullptr || control->competition.GetItemIndex() == 0 || club == nullptr) return false;
    cKT_Team_Selection& selection = club->selection;
    const bool user = Is_User_Club();
    if (user) {
        selection.Copy_From_Tactic(KTME_Core_Link().Get_User_Tactic());
        KTME_User_Match_Setup setup;
        // If no set-up is available, the defaults left by Reset stay in force.
        if (KTME_Core_Link().Get_User_Match_Setup(&setup)) {
            instructions.style = setup.style;
            instructions.second = setup.second;
            instructions.width = setup.factors[0];
            instructions.second_factor = setup.factors[1];
            instructions.depth = setup.factors[2];
            instructions.fourth_factor = setup.factors[3];
        }
    } else {
        selection.Auto_Select(club->Get_Tactic(), control->competition);
        instructions = KTME_Instructions();
    }
    // The selection must be complete by now, since the records are filled from it. Starters take
    // records 0-10 and the bench 11-17; the remaining four stay empty.
    for (int32_t i = 0; i < ON_PITCH; ++i)
        players[i].Setup(selection.starters[i].player, this, selection.starters[i].position, static_cast<uint8_t>(i));
    for (int32_t j = 0; j < cKT_Team_Selection::BENCH; ++j)
        players[FIRST_BENCH + j].Setup(selection.bench[j].player, this, selection.bench[j].position,
                                       static_cast<uint8_t>(FIRST_BENCH + j));
    Init_Special_Roles();
    // The club is asked for a fill-in once per listed player who is injured, banned or cannot be
    // found. Empty places are not counted: two banned starters and one empty place give two calls.
    if (user && Check_Lineup() != 1) {
        int32_t missing = 0;
        for (int32_t i = 0; i < FIRST_BENCH + BENCH; ++i)
            if (players[i].player.GetItemIndex() != 0 && !Is_Available(players[i])) ++missing;
        for (int32_t k = 0; k < missing; ++k) club->Fill_Squad_With_Bots(control->competition);
    }
    return true;
}

// A player who cannot be found counts as unavailable. Only the lowest bit of the ban answer for
// this competition is looked at.
bool cKTME_Team::Is_Available(const cKTME_Player& record) const {
    const cKT_Player* p = record.Get_Player();
    if (p == nullptr || p->Is_Injured()) return false;
    const cID competition = control != nullptr ? control->competition : cID();
    return (p->Get_Ban().Is_Banned(competition) & 1u) == 0;
}

// Starters are checked before the bench, so -1 also tells the caller that every starter is
// available.
int32_t cKTME_Team::Check_Lineup() {
    for (int32_t i = 0; i < FIRST_BENCH + BENCH; ++i) {
        // A starter's place must be filled; an empty bench place is allowed.
        if (i >= ON_PITCH && players[i].player.GetItemIndex() == 0) continue;
        if (!Is_Available(players[i])) return i < ON_PITCH ? 0 : -1;
    }
    return 1;
}

bool cKTME_Team::Is_Team_A() const { return control != nullptr && control->Get_Team(0) == this; }

cKTME_Team* cKTME_Team::Get_Opponent() const {
    if (control == nullptr) return nullptr;
    return control->Get_Team(Is_Team_A() ? 1 : 0);
}

cID cKTME_Team::Get_Club_Id() const {
    if (control == nullptr || control->fixture == nullptr) return cID();
    return Is_Team_A() ? control->home_club : control->away_club;
}

cKT_Club* cKTME_Team::Get_Club() const {
    const cID id = Get_Club_Id();
    // The type is checked before the lookup because its result is cast to a club without any
    // further test.
    if (id.GetItemIndex() == 0 || id.GetTypeIndex() != KTCORE_TYPEID_Club) return nullptr;
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    return types != nullptr ? static_cast<cKT_Club*>(types->GetObject(KTCORE_TYPEID_Club, &id)) : nullptr;
}

bool cKTME_Team::Is_User_Club() const {
    const cKT_Club* club = Get_Club();
    return club != nullptr && club->Is_User_Club();
}

cKT_NG_Manager* cKTME_Team::Get_Manager() const {
    const cKT_Club* club = Get_Club();
    if (club == nullptr || KT_Game_Core == nullptr) return nullptr;
    const cID boss = club->staff.manager;
    if (boss.GetItemIndex() == 0) return nullptr;
    // The club's manager may be a computer manager or a user. Each kind has its own list, so the
    // id's type picks the list before its index is used.
    if (boss.GetTypeIndex() == KTCORE_TYPEID_Manager) return KT_Game_Core->managers.Get_Manager(boss.GetItemIndex());
    if (boss.GetTypeIndex() == KTCORE_TYPEID_User) return KT_Game_Core->users.Item_At(boss.GetItemIndex());
    return nullptr;
}

int32_t cKTME_Team::Get_Kit_Colour() const {
    if (control == nullptr || control->fixture == nullptr) return 9;
    return KTME_Core_Link().Get_Kit_Colour(control->fixture, Is_Team_A() ? 0 : 1);
}

// Looks for the holder among the line-up records by address. With no holder nothing matches, so
// both sides can answer false at once.
bool cKTME_Team::Has_Ball() const {
    if (control == nullptr) return false;
    const cKTME_Player* holder = control->Parts().Get_Ball_Holder();
    for (int32_t i = 0; i < ON_PITCH; ++i)
        if (holder == &players[i]) return true;
    return false;
}

bool cKTME_Team::Is_Attacking_Up() const {
    if (control == nullptr) return false;
    const bool second_half = control->half_flags[1] != 0;
    // Team A attacks up until the second-half flag is set, then the directions swap; the two sides
    // always get opposite answers.
    return Is_Team_A() ? !second_half : second_half;
}

// Is_Team_A is false without a control, so testing it first keeps the flag from being read through
// a null pointer.
bool cKTME_Team::Has_First_Kick_Off() const { return Is_Team_A() && control->half_flags[0] == 0; }

cID cKTME_Team::Get_Tactic_ID() const {
    const cKT_Club* club = Get_Club();
    const cID id = club != nullptr ? club->Get_Tactic_ID() : cID();
    // A side whose club is missing or has no tactic plays with tactic 1, so the formation counts
    // have an id to work with.
    return id.GetItemIndex() != 0 ? id : cID(KTCORE_TYPEID_Tactic, 1);
}

cKT_Tactic* cKTME_Team::Get_Tactic() const {
    const cID id = Get_Tactic_ID();
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Tactic) return nullptr;
    return KT_Game_Core->tactics.Get_Tactic(id.GetItemIndex());
}

int32_t cKTME_Team::Get_Defender_Count() const {
    return control != nullptr ? Formation_Defenders(*control->formations, Get_Tactic_ID()) : 0;
}

int32_t cKTME_Team::Get_Midfielder_Count() const {
    return control != nullptr ? Formation_Midfielders(*control->formations, Get_Tactic_ID()) : 0;
}

int32_t cKTME_Team::Get_Forward_Count() const {
    return control != nullptr ? Formation_Forwards(*control->formations, Get_Tactic_ID()) : 0;
}

cKTME_Player* cKTME_Team::Find_Player(cID id) {
    for (cKTME_Player& p : players)
        if (p.player == id) return &p;
    return nullptr;
}

bool cKTME_Team::Listed_Off(uint16_t item) const {
    for (const KTME_Substitution& s : substitutions) {
        // Stopping at the first empty entry also means that item 0 is never reported as listed.
        if (s.off == 0) break;
        if (s.off == item) return true;
    }
    return false;
}

bool cKTME_Team::Was_Substituted_Off(cID id) const {
    // The loop below does not stop at empty entries, which hold 0, so an empty id would match one
    // of them if it were not turned away here.
    if (id.GetItemIndex() == 0 || id.GetTypeIndex() != KTCORE_TYPEID_Player) return false;
    for (const KTME_Substitution& s : substitutions)
        if (s.off == id.GetItemIndex()) return true;
    return false;
}

// Both limits are inclusive and -1 leaves that end open: (46, -1) counts goals from minute 46
// onwards.
int32_t cKTME_Team::Count_Goals(int32_t lower, int32_t upper) const {
    int32_t n = 0;
    for (uint32_t entry : goals) {
        if (Entry_Player(entry) == 0) break;
        const int32_t m = Entry_Minute(entry);
        if ((lower == -1 || m >= lower) && (upper == -1 || m <= upper)) ++n;
    }
    return n;
}

int32_t cKTME_Team::Count_First_Half_Goals() const {
    // Stays 0 until play has passed the half-time whistle, even if goals have already been scored.
    // After that, a goal in minute 45 counts and one in minute 46 does not.
    if (control == nullptr || control->cache.Displayed().period <= KTME_PERIOD_HALF_TIME_WHISTLE) return 0;
    int32_t n = 0;
    for (uint32_t entry : goals) {
        if (Entry_Player(entry) == 0) break;
        if (Entry_Minute(entry) < 46) ++n;
    }
    return n;
}

int32_t cKTME_Team::Count_Goals_Scored() const { return Count_Goals(-1, -1); }

int32_t cKTME_Team::Count_Injuries() const {
    int32_t n = 0;
    for (const KTME_Injury_Entry& e : injuries) {
        if (e.player == 0) break;
        ++n;
    }
    return n;
}

int32_t cKTME_Team::Count_Substitutions() const {
    int32_t n = 0;
    for (const KTME_Substitution& s : substitutions) {
        if (s.off == 0) break;
        ++n;
    }
    return n;
}

// Counts players whose own record shows a kick, so someone who kicks twice counts once. The
// shootout_kicks field counts every kick.
int32_t cKTME_Team::Count_Shootout_Kicks() const {
    int32_t n = 0;
    for (int32_t i = 0; i < ON_PITCH; ++i)
        if (players[i].Get_Stat(KTME_Stat::SHOOT_OUT_KICK) != 0) ++n;
    return n;
}

int32_t cKTME_Team::Count_Shootout_Goals() const {
    int32_t n = 0;
    // A value of 2 marks a scored kick; any other non-zero value counts only as taken.
    for (int32_t i = 0; i < ON_PITCH; ++i)
        if (players[i].Get_Stat(KTME_Stat::SHOOT_OUT_KICK) == 2) ++n;
    return n;
}

bool cKTME_Team::Has_Active_Player() const {
    for (int32_t i = 0; i < ON_PITCH; ++i)
        if (players[i].Is_Active()) return true;
    return false;
}

// The kick must be counted before it is scored, because the count chooses which scored bit is set.
void cKTME_Team::Record_Shootout_Kick(bool scored) {
    Count_Shootout_Kick();
    Score_Shootout_Kick(scored);
}

void cKTME_Team::Count_Shootout_Kick() {
    // The plain counter runs on while the three-bit copy wraps: the eighth kick stores 0 in the
    // match word and 8 here.
    ++shootout_kicks;
    // Bits 24-26 keep the kicks taken as their own three-bit count.
    match_word = (match_word & ~(7u << 24)) | ((static_cast<uint32_t>(shootout_kicks) & 7u) << 24);
}

void cKTME_Team::Score_Shootout_Kick(bool scored) {
    if (scored) ++shootout_goals;
    last_kick_scored = scored;
    // Bits 27-31 hold the scored kicks 1-5.
    if (scored && shootout_kicks >= 1 && shootout_kicks <= 5) match_word |= 1u << (26 + shootout_kicks);
}

int32_t cKTME_Team::Total(KTME_StatField field) const {
    int32_t n = 0;
    // Runs over all 22 records, bench included, not just the eleven on the pitch.
    for (const cKTME_Player& p : players) n += static_cast<int32_t>(p.Get_Stat(field));
    return n;
}

// Adds up the passes of all records before dividing, so a player with many passes weighs more. The
// division rounds down: 2 of 3 gives 66.
int32_t cKTME_Team::Get_Completion_Percent() const {
    uint32_t attempted = 0;
    uint32_t completed = 0;
    for (const cKTME_Player& p : players) {
        attempted += p.Get_Stat(KTME_Stat::PASSES_ATTEMPTED);
        completed += p.Get_Stat(KTME_Stat::PASSES_COMPLETED);
    }
    if (attempted == 0 || completed == 0) return 0;
    return static_cast<int32_t>(completed * 100u / attempted);
}

int32_t cKTME_Team::Get_Possession_Percent() const {
    const float total = control != nullptr ? control->match_time : 0.0f;
    // Before the clock has run there is nothing to divide by, and both sides get an even 50.
    if (!(total > 0.0f)) return 50;
    const cKTME_Team* other = Get_Opponent();
    const float theirs = other != nullptr ? other->possession : 0.0f;
    const float neither = total - possession - theirs;
    // Time when neither side had the ball is shared equally. With 60 played, 30 ours and 20
    // theirs, the spare 10 gives 35 to 25, which rounds to 58 and 42.
    const float share = neither > 0.0f ? possession + neither / 2.0f : possession;
    return KTME_Whole(std::floor(share / total * 100.0f + 0.5f));
}

int32_t cKTME_Team::Get_Remark_Minute() const { return KTME_Remark_Minute(Get_Club_Id()); }

void cKTME_Team::Add_Event(int32_t kind, const cKTME_Player& player) {
    if (control == nullptr) return;
    cID club;
    if (const cKT_Player* p = player.Get_Player()) p->Get_Club_ID(&club);
    // The event's side comes from the player's club, not from this team object. A player without a
    // club is entered for team A.
    const bool team_b = club.GetItemIndex() != 0 && club == control->away_club;
    control->Parts().Add_Event(kind, control->Get_Match_Minute(), player.player.GetItemIndex(), team_b);
}
