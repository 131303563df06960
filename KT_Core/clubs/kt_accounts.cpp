/** @file kt_accounts.cpp The clubs' season-ticket holders by table place and price change, and the parachute state. */
#include <algorithm>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Comp_Base.h"
#include "cKT_Comp_Queries.h"
#include "cKT_TypeInfo.h"
#include "cKT_User.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {
// The reports name the accounts' source as they always have.
constexpr const char* TICKET_SOURCE = "kt_accounts";
constexpr int32_t LINE_NOT_CLUB = 304;
constexpr int32_t TICKET_LINE_NO_CLUB = 308;
constexpr int32_t LINE_NOT_PLUGGED_IN = 309;
constexpr int32_t LINE_NO_LEAGUE = 329;
constexpr int32_t LINE_NO_COMPETITION = 331;

constexpr uint32_t RULE_ENDED = 1u << 18;
constexpr int32_t TOP_LEAGUE = 1;
constexpr int32_t PARACHUTE_PLACE = 17;  // places below it go down
constexpr int64_t NO_STADIUM_CAPACITY = 10000;

int64_t Ticket_Percent(int64_t value, int64_t percent) { return value * percent / 100; }

}  // namespace

cKT_Club* KT_Club_Of(cID id) {
    if (KT_Game_Core == nullptr || !Is_Club_ID(id)) return nullptr;
    return KT_Game_Core->clubs.Get(id.GetItemIndex());
}

const cPnP_Competition* KT_League_Definition_Of(const cKT_Club& club) {
    if (KT_Game_Core == nullptr || club.competition.GetItemIndex() == 0) return nullptr;
    return KT_Game_Core->pnp_comp_sys.Get(club.competition.GetItemIndex());
}

int32_t Calc_Season_Ticket_Holders(cID club_id, int32_t previous_setting, int32_t new_setting, int32_t holders) {
    const cKT_Club* club = KT_Club_Of(club_id);
    if (club == nullptr || club->Get_Level() == 0) return 0;
    const cPnP_Competition* league = KT_League_Definition_Of(*club);
    if (league == nullptr || league->Get_Competition() == nullptr) return 0;
    const int32_t teams = KT_Comp_Queries().Get_Club_Count(club->competition);
    if (teams <= 0) return 0;
    const int32_t place = std::clamp(KT_Comp_Queries().Get_Table_Position(club->competition, club_id), 1, teams);
    const int32_t f = place * 100 / teams;

    int64_t c = holders;
    if (f <= 15) {
        c = c <= 5000 ? Ticket_Percent(c, 200) : c > 10000 ? Ticket_Percent(c, 115) : Ticket_Percent(c, 150);
    } else if (f <= 34) {
        c = Ticket_Percent(c, 110);
    } else if (f <= 50) {
        c = Ticket_Percent(c, 105);
    } else if (f <= 67) {
        c = Ticket_Percent(c, 90);
    } else if (f <= 88) {
        c = Ticket_Percent(c, 85);
    } else {
        c = Ticket_Percent(c, 65);
    }

    const int32_t d = previous_setting - new_setting;
    const int64_t r = static_cast<uint32_t>(Random_Next());
    if (d == 1) c -= Ticket_Percent(c, r % 11);
    else if (d == 2) c -= Ticket_Percent(c, 11 + r % 20);
    else if (d >= 3 && d <= 6) c -= Ticket_Percent(c, 31 + r % 20);
    else if (d == -1) c += Ticket_Percent(c, 5 + r % 16);
    else if (d == -2) c += Ticket_Percent(c, 21 + r % 15);
    else if (d >= -6 && d <= -3) c += Ticket_Percent(c, 36 + r % 15);

    int64_t ground = NO_STADIUM_CAPACITY;
    if (club->stadium.GetItemIndex() != 0) {
        if (const cKT_Stadium* stadium = KT_Game_Core->stadiums.Get(club->stadium.GetItemIndex()))
            ground = stadium->capacity;
    }
    const int64_t fans = Ticket_Percent(club->Get_Effective_Fan_Base(), 80);
    return static_cast<int32_t>(std::max<int64_t>(0, std::min({fans, Ticket_Percent(ground, 80), c})));
}

int32_t Update_Club_Season_Tickets(cID club_id) {
    if (!Is_Club_ID(club_id)) return BPC_Error().SetError(BPC_ERR_NO_ITEM, TICKET_SOURCE, LINE_NOT_CLUB);
    cKT_Club* club = KT_Club_Of(club_id);
    if (club == nullptr) return BPC_Error().SetError(BPC_ERR_NO_ITEM, TICKET_SOURCE, TICKET_LINE_NO_CLUB);
    if ((club->flags & cKT_Club::FLAG_PLUGGED_IN) == 0)
        return BPC_Error().SetError(BPC_ERR_NO_ITEM, TICKET_SOURCE, LINE_NOT_PLUGGED_IN);

    int32_t previous = cKT_Accounts::DEFAULT_PRICE;
    int32_t next = cKT_Accounts::DEFAULT_PRICE;
    cKT_Accounts* accounts = club->Is_User_Club() ? KT_Accounts_Services().Current_User_Accounts() : nullptr;
    if (accounts != nullptr) {
        previous = accounts->price_settings[cKT_Accounts::PRICE_LAST_SALE];
        next = accounts->price_settings[cKT_Accounts::PRICE_CURRENT];
    }
    club->season_tickets = static_cast<uint32_t>(
        Calc_Season_Ticket_Holders(club_id, previous, next, static_cast<int32_t>(club->season_tickets)));
    if (!club->Is_User_Club()) return BPC_Error().GetCurrent();

    const cPnP_Competition* league = KT_League_Definition_Of(*club);
    if (league == nullptr) return BPC_Error().SetError(BPC_ERR_NO_ITEM, TICKET_SOURCE, LINE_NO_LEAGUE);
    const cKT_Comp_Base* running = league->Get_Competition();
    if (running == nullptr) return BPC_Error().SetError(BPC_ERR_NO_ITEM, TICKET_SOURCE, LINE_NO_COMPETITION);
    if ((running->flags & RULE_ENDED) == 0 || accounts == nullptr) return BPC_Error().GetCurrent();
    if (club->competition.GetItemIndex() == TOP_LEAGUE) {
        if (KT_Comp_Queries().Get_Table_Position(club->competition, club_id) > PARACHUTE_PLACE)
            accounts->Set_Parachute_State(1);
    } else {
        const uint32_t state = accounts->Get_Parachute_State();
        accounts->Set_Parachute_State(state == 1 ? 2 : 0);
    }
    return BPC_Error().GetCurrent();
}
