/** @file cKT_Club_Attendance.cpp The crowd of a match, the gate receipts and the club's league position. */
#include <algorithm>
#include <limits>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Stadium.h"
#include "cPnP_Competition.h"
#include "cPnP_Stage_Queries.h"
#include "kt_core.h"

namespace {

// Inclusive, and read for European matches alone; league and cup crowds go by the rows of
// Position_Band.
constexpr int32_t CLUB_ATTENDANCE_TOP_BAND = 15;  // the position percent that counts as the top of a table

// x% of v, truncated.
uint32_t Percent(uint32_t v, uint32_t x) { return static_cast<uint32_t>(static_cast<uint64_t>(v) * x / 100u); }
uint32_t Grow(uint32_t v, uint32_t x) { return v + Percent(v, x); }
// The percent must not pass 100, or the unsigned subtraction wraps; the largest one passed here is
// 55.
uint32_t Shrink(uint32_t v, uint32_t x) { return v - Percent(v, x); }
// A share of the ground taken from the places left; never below none.
uint32_t Less(uint32_t v, uint32_t taken) { return v > taken ? v - taken : 0u; }

// The change in percent of home and away supporters by a position percent.
struct Band {
    int32_t home;
    int32_t away;
};
// Picks the first row whose inclusive bound reaches the percent: 34 still gives a home club {0,
// -5}, while 35 falls to {-25, -15}.
Band Position_Band(int32_t percent, bool of_home_club) {
    struct Row {
        int32_t up_to;
        Band home_club;  // the home club's position
        Band away_club;  // the away club's position
    };
    // The bounds must stay ascending, since the first match wins. Below the top row the two halves
    // mirror each other: a low position costs a club's own supporters more than the other side's.
    static constexpr Row ROWS[] = {
        {15, {10, 10}, {10, 10}},    {34, {0, -5}, {-5, 0}},      {50, {-25, -15}, {-15, -25}},
        {67, {-35, -20}, {-20, -35}}, {88, {-45, -25}, {-25, -45}}, {100, {-55, -30}, {-30, -55}},
    };
    for (const Row& row : ROWS)
        if (percent <= row.up_to) return of_home_club ? row.home_club : row.away_club;
    return {0, 0};
}
uint32_t Apply(uint32_t v, int32_t change) {
    return change >= 0 ? Grow(v, static_cast<uint32_t>(change)) : Shrink(v, static_cast<uint32_t>(-change));
}

// Works on the difference of the division numbers. Equal divisions, or a gap of three or more,
// change nothing.
void Division_Step(uint32_t& h, uint32_t& a, uint32_t home_division, uint32_t away_division) {
    const int32_t d = static_cast<int32_t>(home_division) - static_cast<int32_t>(away_division);
    if (d == -2) {
        h = Shrink(h, 15);
        a *= 2;
    } else if (d == -1) {
        h = Shrink(h, 5);
        a += Percent(h, home_division == 1 ? 50 : 25);
    } else if (d == 1) {
        // A visitor from division 1 turns 1000 home supporters into 1500, one from another
        // division into 1250.
        h = Grow(h, away_division == 1 ? 50 : 25);
        a = Shrink(a, 5);
    } else if (d == 2) {
        h *= 2;
        a = Shrink(a, 15);
    }
}

// The tests run from the highest difference down, so a branch needs just its lower bound. Equal
// ratings fall in the band from -4 to 0, which gives the away crowd a tenth more.
void Rating_Step(uint32_t& h, uint32_t& a, int32_t d) {
    if (d > 20) {
        h *= 2;
        a /= 2;
    } else if (d >= 11) {
        h += h / 2;
        a -= a / 4;
    } else if (d >= 5) {
        h += h / 4;
        a -= a / 10;
    } else if (d >= 1) {
        h += h / 10;
    } else if (d >= -4) {
        a += a / 10;
    } else if (d >= -9) {
        h -= h / 10;
        a += a / 4;
    } else if (d >= -19) {
        h -= h / 4;
        a += a / 2;
    } else {
        h /= 2;
        a *= 2;
    }
}

const cKT_Stadium* Stadium_Of(cID stadium_id) {
    if (KT_Game_Core == nullptr || stadium_id.GetItemIndex() == 0) return nullptr;
    return KT_Game_Core->stadiums.Get(stadium_id.GetItemIndex());
}

cID Club_Attendance_Amount_Arg(uint32_t amount) { return cID::FromValue(amount); }

// The receipts to the accounts of the user who manages the club; dropped without one.
void Book_Gate(cID club, uint32_t supporters, uint32_t price) {
    cKT_Accounts* accounts = KT_Accounts_Services().Find_User_Accounts(club);
    if (accounts == nullptr) return;
    // Multiplied in 64 bits and capped before the cast: 100,000 supporters at a price of 50,000
    // make 5,000,000,000, more than 32 bits hold.
    const uint64_t receipts = static_cast<uint64_t>(supporters) * price;
    accounts->Post(cKT_Accounts::GATE_RECEIPTS,
                   static_cast<KT_Money>(std::min<uint64_t>(receipts, std::numeric_limits<KT_Money>::max())));
}

// The club's standing in its league's running table: false without one or outside it.
bool League_Standing(const cKT_Club& club, bool* has_league, int32_t* position, int32_t* entries) {
    // The flag is written before either return, so a caller can tell a club without a league from
    // one missing from its table.
    const cPnP_Competition* league = KT_League_Definition_Of(club);
    *has_league = league != nullptr && league->main_competition.GetItemIndex() != 0;
    if (!*has_league) return false;
    return KT_PnP_Stage_Queries().Get_League_Standing(league->main_competition, club.id, position, entries, nullptr);
}

}  // namespace

int32_t cKT_Club::Get_League_Position_Percent() const {
    bool has_league = false;
    int32_t position = 0, entries = 0;
    // Both failures count as the bottom of a table, the row that shrinks crowds most. The test of
    // entries also keeps a zero divisor from the next step.
    if (!League_Standing(*this, &has_league, &position, &entries) || entries <= 0) return 100;
    // Position 3 among 20 entries gives 15, still the top row; position 4 gives 20 and the next
    // row.
    return position * 100 / entries;
}

int32_t cKT_Club::Get_Current_League_Pos() const {
    bool has_league = false;
    int32_t position = 0, entries = 0;
    if (League_Standing(*this, &has_league, &position, &entries)) return position;
    // -1 means a league whose table does not list the club, 0 no league at all; callers treat the
    // two differently.
    return has_league ? -1 : 0;
}

// Starts from both fan bases, adjusts them by the kind of match and by rivalry, then caps them by
// the away allocation r and the home places k. Messages and receipts come last because they need
// the capped figures.
uint32_t cKT_Club::Calc_Attendance(cKT_Club& home, cID away_id, int32_t kind, cID stadium_id, bool warn, bool book) {
    if (away_id.GetTypeIndex() == 0 || away_id.GetItemIndex() == 0) BPC_WarningPrintf("Bad ID for club");
    cKT_Club* away = KT_Club_Of(away_id);
    if (away == nullptr) return 0;
    if (kind != MATCH_LEAGUE && kind != MATCH_CUP && kind != MATCH_EUROPEAN && kind != MATCH_FRIENDLY) {
        BPC_WarningPrintf("clubs - calculate attendance - unknown match type");
        return 0;
    }
    // A stadium id without an item index means the home club's own ground. On other grounds the
    // away club starts from its whole fan base instead of a fifth of it.
    const bool own_ground = stadium_id.GetItemIndex() == 0 || stadium_id.GetItemIndex() == home.stadium.GetItemIndex();
    const cKT_Stadium* stadium = Stadium_Of(own_ground ? home.stadium : stadium_id);
    // Without a ground there is no capacity to cap the crowd by.
    if (stadium == nullptr) BPC_WarningPrintf("clubs - calculate attendance - no stadium for the match");
    const uint32_t c = stadium != nullptr ? stadium->capacity : 0u;

    const uint32_t home_fans = home.Get_Effective_Fan_Base();
    const uint32_t away_fans = away->Get_Effective_Fan_Base();
    uint32_t a = own_ground ? Percent(away_fans, 20) : away_fans;
    uint32_t h = home_fans;
    uint32_t s = 0;
    uint32_t r = 0;
    uint32_t k = 0;
    const int32_t home_percent = home.Get_League_Position_Percent();
    const int32_t away_percent = away->Get_League_Position_Percent();
    // The second change works on the result of the first. With the home club at 20 percent and the
    // away club at 40, 1000 away supporters become 950 and then 713.
    const auto bands = [&] {
        const Band by_home = Position_Band(home_percent, true);
        h = Apply(h, by_home.home);
        a = Apply(a, by_home.away);
        const Band by_away = Position_Band(away_percent, false);
        h = Apply(h, by_away.home);
        a = Apply(a, by_away.away);
    };
    // A top club draws the other side's supporters: a strong home team raises the away crowd by
    // half, and the reverse.
    const auto strength = [&] {
        Rating_Step(h, a, home.Get_Rating() - away->Get_Rating());
        if (home.Is_Top_Club()) a += a / 2;
        if (away->Is_Top_Club()) h += h / 2;
    };
    switch (kind) {
        case MATCH_LEAGUE:
            // Season tickets come off both the fan base and the free places. With 40,000 places
            // and 10,000 season tickets, r is 4,000 and k is 26,000.
            s = home.season_tickets;
            h = Less(home_fans, s);
            r = static_cast<uint32_t>(static_cast<int32_t>(c) / 10);
            k = Less(Less(c, r), s);
            bands();
            break;
        case MATCH_CUP:
        case MATCH_EUROPEAN:
            r = own_ground ? Percent(c, 20) : c / 2;
            k = c - r;
            if (kind == MATCH_CUP) {
                bands();
                Division_Step(h, a, home.Get_Level(), away->Get_Level());
            } else {
                // Each club in the top band raises both crowds, and the rises compound: with both
                // there, 1000 becomes 1150 and then 1322.
                for (const int32_t percent : {home_percent, away_percent}) {
                    if (percent > CLUB_ATTENDANCE_TOP_BAND) continue;
                    h = Grow(h, 15);
                    a = Grow(a, 15);
                }
                strength();
            }
            break;
        default: {  // friendly
            r = Percent(c, 20);
            k = c - r;
            // One draw for each side, cast to unsigned so that the remainder cannot be negative;
            // each crowd becomes 25 to 50 percent of its fan base.
            const uint32_t first = static_cast<uint32_t>(Random_Next());
            const uint32_t second = static_cast<uint32_t>(Random_Next());
            h = Percent(home_fans, 25 + first % 26);
            a = Percent(away_fans, 25 + second % 26);
            strength();
            break;
        }
    }
    // Only the home club's rival list is read, and the break keeps a club listed twice from
    // raising the crowds twice.
    for (int32_t rival = 0; rival < 3; ++rival) {
        const cID rival_id = home.Get_Rival_Club(rival);
        if (rival_id.GetItemIndex() == 0 || rival_id != away->id) continue;
        h = Grow(h, 50);
        a = Grow(a, 50);
        break;
    }

    const bool tell = warn && kind != MATCH_FRIENDLY;
    // An exactly filled allocation counts as sold out too. Without a stadium r is 0, so the cap
    // must be skipped or it would empty the ground.
    if (stadium != nullptr && a >= r) {
        a = r;
        if (tell && !home.Is_User_Club() && away->Is_User_Club()) {
            const cID args[2] = {home.id, Club_Attendance_Amount_Arg(a)};
            KT_Informer_Queries().Add_Message(Get_Chairman_ID_Of(away), MESSAGE_AWAY_SOLD_OUT, args, 2);
        }
    }
    if (stadium != nullptr && h >= k) {
        h = k;
        if (tell && home.Is_User_Club() && away->id != home.id) {
            // The figure told includes the season tickets, which h and k leave out; s stays 0
            // outside the league.
            const cID args[3] = {away->id, Club_Attendance_Amount_Arg(s + k), home.id};
            KT_Informer_Queries().Add_Message(Get_Chairman_ID_Of(&home), MESSAGE_HOME_SOLD_OUT, args, 3);
        }
    }

    if (book && home.Is_User_Club()) {
        if (away_id == home.id) {
            const cKT_Club& dearer = home.Get_Level() > away->Get_Level() ? home : *away;
            Book_Gate(away->id, a, dearer.ticket_price);
        } else {
            // h is already capped, and in a league match it is without the season tickets, so
            // those bring no receipts here.
            Book_Gate(home.id, h, home.ticket_price);
        }
    }
    return h + a;
}
