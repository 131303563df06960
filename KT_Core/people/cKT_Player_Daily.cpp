/** @file cKT_Player_Daily.cpp A player's day: its start and its steps, fitness recovery, monthly countdowns, 1 July. */
#include <algorithm>
#include <array>
#include <type_traits>

#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_PlayerValues.h"
#include "cKT_CV.h"
#include "cKT_Clock.h"
#include "cKT_Club_Queries.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Player.h"
#include "cKT_Player_Day_Pass.h"
#include "kt_core.h"

namespace {

constexpr uint32_t CAREER_BIT_1 = 1u << 1;
constexpr uint32_t WAGE_BIT_20 = 1u << 20;
constexpr uint32_t STATUS_SEASON_MASK = 0x1Fu;  // bits 0-4
constexpr float FIRST_KNOWLEDGE_SHARE = 0.201f;


// Today's packed date, worked out once for a day's thousands of players.
BPC_PackedTime Today(KT_GameTime now) {
    static KT_GameTime cached_now = 0;
    static BPC_PackedTime cached_today = 0;
    if (cached_today == 0 || cached_now != now) {
        Decompose_Time(now, &cached_today);
        cached_now = now;
    }
    return cached_today;
}

// Fitness recovery divides by constants for every player every day; the quotients of the ratings and appearance
// counts that occur are worked out once, by the same expressions, so the results stay the very same doubles.
constexpr int32_t LEVEL_TABLE_SIZE = 256;     // club ratings are a byte
constexpr int32_t BUSY_TABLE_SIZE = 128;      // more appearances than this in a season are rare
constexpr double LEVEL_PER_RATING = 8.0;
constexpr double FULL_SEASON = 35.0;

constexpr std::array<double, LEVEL_TABLE_SIZE> LEVELS = [] {
    std::array<double, LEVEL_TABLE_SIZE> table{};
    for (int32_t r = 0; r < LEVEL_TABLE_SIZE; ++r) table[r] = r / 100.0 * LEVEL_PER_RATING;
    return table;
}();

constexpr std::array<double, BUSY_TABLE_SIZE> BUSY_SHARES = [] {
    std::array<double, BUSY_TABLE_SIZE> table{};
    for (int32_t n = 0; n < BUSY_TABLE_SIZE; ++n) table[n] = n / FULL_SEASON * 0.25;
    return table;
}();

double Recovery_Level(int32_t rating) {
    return rating >= 0 && rating < LEVEL_TABLE_SIZE ? LEVELS[rating] : rating / 100.0 * LEVEL_PER_RATING;
}

double Busy_Share(uint32_t appearances) {
    return appearances < BUSY_TABLE_SIZE ? BUSY_SHARES[appearances] : appearances / FULL_SEASON * 0.25;
}

// Nobody retires before 34, so a player of 32 or less has days left whatever his record says.
constexpr uint32_t YOUNGEST_AT_RETIREMENT_CHECK = 33;

cID Player_Daily_Current_User_Club() {
    cKT_User_Facts user;
    return KT_Club_Queries().Get_Current_User(&user) ? user.club : cID();
}

}  // namespace

bool cKT_Player::Get_Club_Facts(cID* club_id, cKT_Club_Player_Facts* facts) const {
    Get_Club_ID(club_id);
    return club_id->GetItemIndex() != 0 && club_id->GetTypeIndex() == KTCORE_TYPEID_Club &&
           KT_Club_Queries().Get_Player_Facts(*club_id, facts);
}

bool cKT_Player::Get_Club_Facts_Counted(cID* club_id, cKT_Club_Player_Facts* facts) const {
    if (!Get_Club_Facts(club_id, facts)) return false;
    KT_Club_Queries().Fill_Squad_Counts(*club_id, facts);
    return true;
}

void cKT_Player::Post_News(int32_t type) const {
    KT_Informer_Queries().Post_Message(type, cID(KTCORE_TYPEID_News, 0), id, cID());
}

namespace {
const cKT_Club_Player_Facts NO_CLUB_FACTS{};
}  // namespace

static_assert(std::is_trivially_copyable_v<cKT_Club_Player_Facts> &&
              std::is_trivially_destructible_v<cKT_Club_Player_Facts>);

// The facts are the pass's kept ones for the club, or the look's own (made only when needed); unused while
// has_club is false.
struct cKT_Player::Club_Look {
    Club_Look() = default;
    Club_Look(const Club_Look&) = delete;
    Club_Look& operator=(const Club_Look&) = delete;
    // The look's own copy of the facts, which the look then serves.
    cKT_Club_Player_Facts& Own(const cKT_Club_Player_Facts& from) {
        own.facts = from;
        facts = &own.facts;
        return own.facts;
    }
    cID club_id;
    bool has_club = false;
    const cKT_Club_Player_Facts* facts = &NO_CLUB_FACTS;

private:
    // Left unset until Own writes it: every player of the day's pass makes a look, few need their own copy,
    // and an empty std::optional here had its whole storage cleared each time.
    union Own_Storage {
        Own_Storage() {}
        cKT_Club_Player_Facts facts;
    } own;
};

inline void cKT_Player::Look_Up_Club(Club_Look& look, cKT_Player_Day_Pass* pass) const {
    Get_Club_ID(&look.club_id);
    look.has_club = false;
    if (look.club_id.GetItemIndex() == 0 || look.club_id.GetTypeIndex() != KTCORE_TYPEID_Club) return;
    if (pass == nullptr) {
        Ask_Club(look);
        return;
    }
    const cKT_Club_Player_Facts* kept = pass->clubs.Find(look.club_id);
    look.has_club = kept != nullptr;
    if (kept != nullptr) look.facts = kept;
}

void cKT_Player::Ask_Club(Club_Look& look) const {
    look.has_club = KT_Club_Queries().Get_Player_Facts(look.club_id, &look.Own(cKT_Club_Player_Facts{}));
}

cKT_Player_Day_Facts cKT_Player::Day_Facts_Now() {
    if (KT_Game_Core == nullptr) return cKT_Player_Day_Facts{};
    return {KT_Game_Core->clock.now, KT_Game_Core->clock.flags, KT_Scout_Reference(KT_Game_Core->players.real_players)};
}

void cKT_Player::Process_Day_Start() {
    Club_Look look;
    Look_Up_Club(look, nullptr);
    Start_Day(look, Day_Facts_Now());
}

void cKT_Player::Process_Day() {
    Club_Look look;
    Look_Up_Club(look, nullptr);
    Run_Day(look, Day_Facts_Now(), nullptr);
}

void cKT_Player::Process_Full_Day() { Process_Full_Day(nullptr); }

void cKT_Player::Process_Full_Day(cKT_Player_Day_Pass* pass) {
    // Nothing in his day moves the clock or counts the real players: the pass's reading serves.
    const cKT_Player_Day_Facts day = pass != nullptr ? pass->day : Day_Facts_Now();
    if (pass != nullptr && cKT_Player_Day_Pass::check.on) cKT_Player_Day_Pass::check.Note(day == Day_Facts_Now());
    // The start of his day does not change his club's facts: one look-up serves both halves unless he moved.
    Club_Look look;
    Look_Up_Club(look, pass);
    Start_Day(look, day);
    if (Is_Active() != 1) return;
    if (Get_Club_ID(nullptr) != look.club_id) Look_Up_Club(look, pass);
    Run_Day(look, day, pass);
}

void cKT_Player::Start_Day(const Club_Look& look, const cKT_Player_Day_Facts& day) {
    const bool has_club = look.has_club;
    const cKT_Club_Player_Facts& facts = *look.facts;
    const bool user_club = has_club && facts.user_club;
    // One look-up of his club serves the unity step too: it does not move him. Only a user's players (or one
    // who has just left a user's club) have a unity object to make, drop or update.
    if (user_club || unity != nullptr) Update_Unity(user_club);
    if ((value_estimate_high == 0 && has_club) || scouting_progress == 0.0f) {
        const float reference = day.scout_reference;
        float budget = reference * FIRST_KNOWLEDGE_SHARE;
        // A player known to the reference already (most of them) has nothing to learn: the spending answers
        // at once, so it is asked only when it would spend.
        if (budget > 0.0f && !(scouting_progress >= reference)) Add_Scout_Knowledge(&budget);
        status_word |= STATUS_SCOUTED_A | STATUS_SCOUTED_B;
    }
    if (user_club) {
        status_word |= STATUS_SCOUTED_A | STATUS_SCOUTED_B;
        scouting_progress = day.scout_reference;
    }
    if ((day.clock_flags & KT_CLOCK_WEEK_MARK) != 0) Process_Week_Morale();
}

void cKT_Player::Run_Day(Club_Look& look, const cKT_Player_Day_Facts& day, cKT_Player_Day_Pass* pass) {
    const KT_GameTime now = day.now;
    const cID& club_id = look.club_id;
    const bool has_club = look.has_club;
    const bool user_club = has_club && look.facts->user_club;
    bool has_club_now = has_club;

    if (cv != nullptr) {
        const cID user = Player_Daily_Current_User_Club();
        const bool at_user = user.GetItemIndex() != 0 && club_id == user;
        const bool lent_by_user = Is_On_Loan() && user.GetItemIndex() != 0 && club == user;
        if (!at_user && !lent_by_user) Release_CV();
    }

    ESYS_Process();
    // A person's retirement step leaves players alone (theirs comes at the season's end): it is not asked.
    if ((cv == nullptr || cv->Update_Overall(this) != 1) && !Is_Player()) Process_Retirement();

    if (!user_club && (transfer_status & TS_FREE_LIST) == 0) {
        if (now > contract_end) {
            const bool listed = Is_Transfer_Listed();
            if (listed && has_club) {
                // The squad's counts go into his own copy: the kept facts are every player's.
                KT_Club_Queries().Fill_Squad_Counts(club_id, &look.Own(*look.facts));
            }
            if (!has_club || (listed && look.facts->available_players > 20))
                Set_Transfer_Status(TS_FREE_LIST);
            else
                Generate_Contract_By_Age(1);
        } else if (now > renewal_date) {
            Process_Renewal_Date();
        }
    }

    // His club's facts serve the later steps unless he has changed club since: they are about the club.
    auto refresh_club = [&] {
        if (Get_Club_ID(nullptr) == club_id) return;
        Look_Up_Club(look, pass);
        has_club_now = look.has_club;
    };
    refresh_club();
    Fitness_Step(has_club_now, *look.facts);
    if (!Is_Injured() && Random_Next() % ABSENCE_ODDS == ABSENCE_DRAWN) Take_Absence();

    if (!has_club) {
        career_word &= ~CAREER_BIT_1;
        wage_word &= ~WAGE_BIT_20;
    }

    const BPC_PackedTime today = Today(now);
    if (Packed_Day(today) == 1 && Packed_Month(today) == 7) Clear_Season_Flags();

    const auto retirement_due = [&] {
        return pass != nullptr ? pass->retirements.Is_Due(*this, now) : Get_Days_To_Retire() < 1;
    };
    if (!Is_Bot() && !user_club && Get_Age() >= YOUNGEST_AT_RETIREMENT_CHECK && retirement_due() &&
        Can_Stay_Past_Retirement() == 0)
        Regenerate();

    if ((day.clock_flags & KT_CLOCK_NEW_MONTH) != 0) Process_Month_Countdowns();

    // Regeneration may have moved him: the news goes by his club of now.
    if (Get_Club_ID(nullptr).GetItemIndex() != 0 && Random_Next() % 14 == 0) Post_Listing_News();
    refresh_club();
    Listing_Step(has_club_now, *look.facts);
}

void cKT_Player::Process_Fitness_Day() {
    cID club_id;
    cKT_Club_Player_Facts facts;
    const bool has_club = Get_Club_Facts(&club_id, &facts);
    Fitness_Step(has_club, facts);
}

void cKT_Player::Fitness_Step(bool has_club, const cKT_Club_Player_Facts& facts) {
    if (!has_club) return;
    if (Is_Injured() || attributes.injury.kind != 0) {
        // At a user's club the physio treats him.
        if (!facts.user_club) Process_Injury_Day();
        return;
    }

    const double level = Recovery_Level(facts.rating);
    double h = 0.0;
    if (facts.user_club) {
        h = level * 0.25 + (2.0 * Random_Float(&Game_Random_Seed) + 1.0);
    } else {
        h = level;
        if (h > 2.0) h -= h * Random_Float(&Game_Random_Seed) * 0.25;
    }
    // A busy season slows recovery.
    h -= h * Busy_Share(stats.Get_All_Appearances());
    const int32_t fitness = std::clamp(attributes.Get_Field(cKT_Player_Attributes::FITNESS), 1, 100);
    // The conversion truncates as std::trunc would: the call's rounding was a long wait on every player's day.
    const int32_t recovered = fitness + static_cast<int32_t>(h + 0.5);
    // Stored as the fitness setter stores it; only a value of 0 or less takes its draw.
    if (recovered > 0)
        attributes.Set_Field(cKT_Player_Attributes::FITNESS, std::min(recovered, 100));
    else
        Set_Skill_Field_1(recovered);
}

void cKT_Player::Process_Month_Countdowns() {
    if (const int32_t monthly = Get_Monthly_Countdown(); monthly != 0) Set_Monthly_Countdown(monthly - 1);
    const int32_t listing = Get_Listing_Countdown();
    if (listing == 1) {
        Set_Listing_Countdown(0);
        Set_Transfer_Status(TS_NOT_LISTED);
    } else if (listing > 1) {
        Set_Listing_Countdown(listing - 1);
    }
    if (const int32_t months = Get_Months_Since_Move(); months != 0) Set_Months_Since_Move(months - 1);
}

void cKT_Player::Clear_Season_Flags() {
    status_word &= ~STATUS_SEASON_MASK;
    ban.Clear_Season_Counters();
    career_word &= ~CAREER_BIT_1;
}
