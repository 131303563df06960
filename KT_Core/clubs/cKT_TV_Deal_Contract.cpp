/** @file cKT_TV_Deal_Contract.cpp The game's one TV deal: its figures, record and checksum. */
#include "cKT_TV_Deal_Contract.h"

#include "BPC_Bytes.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Contract_Services.h"
#include "cKT_Contracts.h"
#include "cKT_Informer_Queries.h"
#include "cKT_TypeInfo.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {
// Holds the money figures of the TV deal, pays them out by division level and league place, and
// raises them at each renewal. Update picks the days and Pay acts on them: on 20 July it only
// announces the season amount, which Pay_Season_Money posts, while at a month's start it posts the
// monthly money itself. The tables here are just starting values; the object's copies are what
// Renew changes and the record saves. Each table has one row per level, chosen through
// Row_Of_Level.
constexpr uint32_t MONTHLY_BASE[cKT_TV_Deal_Contract::LEVELS] = {3900000, 500000, 150000, 100000};
constexpr uint32_t MONTHLY_STEP[cKT_TV_Deal_Contract::LEVELS] = {15000, 1000, 400, 350};
constexpr uint32_t SEASON_AMOUNT[cKT_TV_Deal_Contract::LEVELS] = {14000000, 2500000, 600000, 100000};
constexpr uint32_t FURTHER[cKT_TV_Deal_Contract::FURTHER_FIGURES] = {
    184523, 0, 50000, 25000, 25000, 10000, 25000, 10000, 75000, 75000, 18750, 150000, 150000, 18750, 750000, 0, 0};
constexpr uint8_t FIGURE_BYTES[cKT_TV_Deal_Contract::FIGURE_BYTES] = {
    1, 2, 2, 0, 1, 2, 5, 0, 2, 5, 10, 0, 5, 20, 20, 0, 25, 50, 50, 0, 50, 100, 100, 50, 100, 100, 100, 100, 100, 100, 100, 100};
}  // namespace

// Leaves active at 0, so Update answers NOTHING until that field is set or loaded.
cKT_TV_Deal_Contract::cKT_TV_Deal_Contract() {
    for (int32_t row = 0; row < LEVELS; ++row) {
        monthly_base[row] = MONTHLY_BASE[row];
        monthly_step[row] = MONTHLY_STEP[row];
        season_amount[row] = SEASON_AMOUNT[row];
    }
    for (int32_t i = 0; i < FURTHER_FIGURES; ++i) further[i] = FURTHER[i];
    // The leading :: is needed: inside the class the plain name means the member constant, the
    // array's length, and not the table above.
    for (int32_t i = 0; i < FIGURE_BYTES; ++i) figure_bytes[i] = ::FIGURE_BYTES[i];
}

cKT_TV_Deal_Contract::~cKT_TV_Deal_Contract() = default;

namespace {
constexpr uint32_t TV_DEAL_CONTRACT_JULY = 7;
constexpr uint32_t AUGUST = 8;
constexpr uint32_t ANNOUNCEMENT_DAY = 20;
constexpr uint32_t COUNTRY_SHOWS_TV = 0x2;  // country flag bit 1

BPC_PackedTime TV_Deal_Contract_Today() { return KT_Game_Core != nullptr ? KT_Game_Core->clock.packed_now : 0; }
}  // namespace

// Multiplying in 64 bits keeps large amounts from wrapping: amount * 4 would pass 32 bits from
// 1,073,741,824 on. For country index 34, 14,000,000 gives 5,600,000.
uint32_t cKT_TV_Deal_Contract::Scale_TV_Money(cID country, uint32_t amount) {
    switch (country.GetItemIndex()) {
        case 29:
        case 82: return amount;
        case 34: return static_cast<uint32_t>(uint64_t{amount} * 4 / 10);
        case 36:
        case 45: return static_cast<uint32_t>(uint64_t{amount} * 5 / 10);
        default: return amount / 10;
    }
}

int32_t cKT_TV_Deal_Contract::Is_Home_Nation(cID country) {
    switch (country.GetItemIndex()) {
        case 29:
        case 94:
        case 64:
        case 76:
        case 71: return 1;
        default: return 0;
    }
}

cKT_TV_Deal_Contract* cKT_TV_Deal_Contract::Find_In_List() {
    // The downcast relies on KIND_TV being the kind of this class alone.
    return static_cast<cKT_TV_Deal_Contract*>(KT_Contracts().Find_Kind(KIND_TV));
}

// Looks for the deal in three steps: the core's pointer if the list still holds it, then the list
// itself, then a new one. Repeated calls therefore reuse the deal that is there. The result is 1
// even without a core, when nothing is set up.
int32_t cKT_TV_Deal_Contract::Setup_TV_Deal() {
    if (KT_Game_Core == nullptr) return 1;
    auto* deal = static_cast<cKT_TV_Deal_Contract*>(KT_Game_Core->tv_contract);
    // A deal of a list emptied since is gone (its address is only compared).
    if (deal != nullptr && !KT_Contracts().Contains(deal)) deal = nullptr;
    if (deal == nullptr) deal = Find_In_List();
    if (deal == nullptr) {
        auto made = std::make_unique<cKT_TV_Deal_Contract>();
        // The plain pointer is taken before the move, because made is empty afterwards.
        deal = made.get();
        std::unique_ptr<cKT_Contract> owned = std::move(made);
        KT_Contracts().Add_Contract(owned);
    }
    KT_Game_Core->tv_contract = deal;
    return 1;
}

// The deal is never deleted by the day's trigger.
int32_t cKT_TV_Deal_Contract::Update() {
    if (active == 0) return NOTHING;
    const KT_GameTime now = Now();
    // Renewing does not take the day's money away: the day's tests still follow.
    if (now > end) Renew();
    // The day's tests run only at a new day, so later calls on 20 July or on the 1st do not answer
    // PAY again.
    if (!Is_New_Day()) return NOTHING;
    const BPC_PackedTime today = TV_Deal_Contract_Today();
    if (Packed_Month(today) == TV_DEAL_CONTRACT_JULY && Packed_Day(today) == ANNOUNCEMENT_DAY) return PAY;
    if (KT_Game_Core != nullptr && (KT_Game_Core->clock.flags & KT_CLOCK_NEW_MONTH) != 0) return PAY;
    return NOTHING;
}

// Works for the current user's club alone and chooses its action from the date, not from the
// argument. It tests for a new day itself, so a call at another time of the day does nothing.
int32_t cKT_TV_Deal_Contract::Pay(int32_t /*argument*/) {
    const cID user_club = KT_Current_User_Club();
    const cKT_Club* club = KT_Club_Of(user_club);
    const cPnP_Competition* league = club != nullptr ? KT_League_Definition_Of(*club) : nullptr;
    if (league == nullptr || !Is_New_Day()) return NOTHING;
    const uint32_t level = club->Get_Level();
    const BPC_PackedTime today = TV_Deal_Contract_Today();
    const uint32_t month = Packed_Month(today);
    if (month == TV_DEAL_CONTRACT_JULY && Packed_Day(today) == ANNOUNCEMENT_DAY) {
        uint32_t amount = season_amount[Row_Of_Level(level)];
        // Only levels 1 and 2 are scaled by country; the other rows are used as they stand.
        // Pay_Club_TV_Money follows the same rule.
        if (level == 1 || level == 2) amount = Scale_TV_Money(league->country, amount);
        const cKT_Accounts* accounts = KT_Accounts_Services().Current_User_Accounts();
        int32_t type = MESSAGE_SEASON_MONEY;
        if (accounts != nullptr && accounts->Get_Parachute_State() != 0) {
            amount += amount / 2;
            type = MESSAGE_PARACHUTE_MONEY;
        }
        // The message takes its arguments as cIDs, so the plain number is wrapped in one.
        const cID money = cID::FromValue(amount);
        KT_Informer_Queries().Add_Message(user_club, type, &money, 1);
    } else if (Packed_Day(today) == 1 && month != TV_DEAL_CONTRACT_JULY && month != AUGUST) {
        // July and August are left out, which leaves ten paying months, September to June. That
        // matches Monthly_Money_At, which starts from a tenth of the base.
        const uint32_t monthly = Calc_Monthly_Money(level, user_club);
        cKT_Accounts* accounts = KT_Accounts_Services().Find_User_Accounts(user_club);
        if (monthly != 0 && accounts != nullptr) accounts->Post(cKT_Accounts::TV_MONEY, static_cast<KT_Money>(monthly));
    }
    return NOTHING;
}

// Returns 0 when the club, its league definition or the running competition is not found; Pay then
// posts nothing. The place is read from the table at the moment of the call, so the amount can
// differ from month to month.
uint32_t cKT_TV_Deal_Contract::Calc_Monthly_Money(uint32_t level, cID club_id) const {
    const cKT_Club* club = KT_Club_Of(club_id);
    const cPnP_Competition* league = club != nullptr ? KT_League_Definition_Of(*club) : nullptr;
    if (league == nullptr || league->Get_Competition() == nullptr) return 0;
    const int32_t place = KT_Comp_Queries().Get_Table_Position(club->competition, club_id);
    const int32_t row = Row_Of_Level(level);
    return Monthly_Money_At(league->country, monthly_base[row], monthly_step[row], place);
}

// With country 29 and the level 1 starting figures, the first place gets 3,900,000 / 10 = 390,000
// and the fifth 390,000 - 4 * 15,000 = 330,000. A place of 0 or less counts as first.
uint32_t cKT_TV_Deal_Contract::Monthly_Money_At(cID country, uint32_t base, uint32_t step, int32_t place) {
    const int64_t top = Scale_TV_Money(country, base / 10);
    // Signed 64-bit values let the difference go below 0 instead of wrapping to a huge amount. On
    // the last row with country 29, place 29 gets 10,000 - 28 * 350 = 200, and place 30 would be
    // at -150, so it gets 0.
    const int64_t less = Scale_TV_Money(country, step);
    // Places far down would take the amount below 0: they get nothing.
    const int64_t amount = top - less * (place > 1 ? place - 1 : 0);
    return amount > 0 ? static_cast<uint32_t>(amount) : 0;
}

void cKT_TV_Deal_Contract::Pay_Club_TV_Money(cID country, uint32_t level, cID club_id) {
    const cKT_Country* found = KT_Game_Core != nullptr && country.GetItemIndex() != 0
                                   ? KT_Game_Core->countries.Item_At(country.GetItemIndex())
                                   : nullptr;
    // A country that is not found, has index 0 or lacks the flag pays nothing, whatever the level.
    if (found == nullptr || (found->flags & COUNTRY_SHOWS_TV) == 0) return;
    uint32_t amount = season_amount[Row_Of_Level(level)];
    if (level == 1 || level == 2) amount = Scale_TV_Money(country, amount);
    if (cKT_Accounts* accounts = KT_Accounts_Services().Find_User_Accounts(club_id))
        accounts->Post(cKT_Accounts::TV_MONEY, static_cast<KT_Money>(amount));
}

int32_t cKT_TV_Deal_Contract::Pay_Season_Money() {
    const cID user_club = KT_Current_User_Club();
    const cKT_Club* club = KT_Club_Of(user_club);
    if (club == nullptr) return BPC_Error().GetCurrent();
    const cID country = club->Get_Country_ID();
    // The type is tested before the index is used, so an ID of another type cannot pick a country
    // by its number.
    const cKT_Country* found = country.GetTypeIndex() == KTCORE_TYPEID_Country && country.GetItemIndex() != 0
                                   ? KT_Game_Core->countries.Item_At(country.GetItemIndex())
                                   : nullptr;
    if (found == nullptr || !found->Is_Main_Country()) return BPC_Error().GetCurrent();
    Pay_Club_TV_Money(country, club->Get_Level(), user_club);
    const cKT_Accounts* current = KT_Accounts_Services().Current_User_Accounts();
    if (current != nullptr && current->Get_Parachute_State() != 0) {
        if (cKT_Accounts* accounts = KT_Accounts_Services().Find_User_Accounts(user_club))
            accounts->Post(cKT_Accounts::TV_MONEY, static_cast<KT_Money>(season_amount[0] / 2));
    }
    return BPC_Error().GetCurrent();
}

void cKT_TV_Deal_Contract::Renew() {
    start = Now();
    // The cast to unsigned comes before the remainder, so a negative random number cannot give a
    // negative result: the years are 2, 3 or 4.
    const uint32_t years = 2 + static_cast<uint32_t>(Random_Next()) % 3;
    BPC_PackedTime date = TV_Deal_Contract_Today();
    // Only the year is raised, so the deal ends on the same day, month, hour and minute as it was
    // renewed.
    date = Make_Packed_Time(Packed_Day(date), Packed_Month(date), Packed_Year(date) + years, Packed_Hour(date),
                            Packed_Minute(date));
    end = Recompose_Time(&date);
    // A factor of 105 to 110, drawn once, so each row rises by the same share. It is 64 bits wide
    // because 32 would overflow at 110 for amounts above 39,045,157.
    const uint64_t factor = 105 + static_cast<uint32_t>(Random_Next()) % 6;
    for (int32_t row = 0; row < LEVELS; ++row) {
        season_amount[row] = static_cast<uint32_t>(season_amount[row] * factor / 100);
        // At 105 the level 1 base goes from 3,900,000 to 4,095,000. The monthly step is not
        // raised, so the gap between places stays the same while the base grows.
        monthly_base[row] = static_cast<uint32_t>(monthly_base[row] * factor / 100);
    }
    // The new terms are already in force here; the option and a missing club only suppress the
    // news.
    if (KT_Contract_Services().Option_Flag(1)) return;
    const cID user_club = KT_Current_User_Club();
    const cKT_Club* club = KT_Club_Of(user_club);
    if (club == nullptr) return;
    const cPnP_Competition* league = KT_League_Definition_Of(*club);
    const uint32_t amount =
        Scale_TV_Money(league != nullptr ? league->country : cID(), season_amount[Row_Of_Level(club->Get_Level())]);
    const cID args[2] = {cID::FromValue(amount), cID::FromValue(years)};
    KT_Informer_Queries().Add_Message(user_club, MESSAGE_RENEWED, args, 2);
}

// Sums the last further figure and the figure bytes; a change of the money amounts, the dates or
// the active word does not show in it.
uint32_t cKT_TV_Deal_Contract::Get_Checksum() const {
    uint32_t sum = further[FURTHER_FIGURES - 1];
    for (uint8_t figure : figure_bytes) sum += figure;
    return sum;
}

int32_t cKT_TV_Deal_Contract::Serialise_Out(uint8_t* buffer, int32_t size) const {
    if (buffer == nullptr || size < RECORD_SIZE) return 0;
    Write_Base_Record(buffer);
    uint8_t* at = buffer + OWN_OFFSET;
    // Captures the position by reference, so each call writes one word and moves on; the order of
    // the calls is the record's layout.
    auto put = [&at](uint32_t value) {
        BPC_PutU32(at, value);
        at += 4;
    };
    put(active);
    // Base and step alternate row by row, while the season amounts follow as a block. The own part
    // takes 4 + 32 + 16 + 68 + 32 = 152 of the 196 bytes.
    for (int32_t row = 0; row < LEVELS; ++row) {
        put(monthly_base[row]);
        put(monthly_step[row]);
    }
    for (uint32_t amount : season_amount) put(amount);
    for (uint32_t figure : further) put(figure);
    for (uint8_t figure : figure_bytes) *at++ = figure;
    return RECORD_SIZE;
}

int32_t cKT_TV_Deal_Contract::Serialise_In(const uint8_t* buffer, int32_t size) {
    if (!Check_Base_Record(buffer, size)) return 0;
    Read_Base_Record(buffer);
    const uint8_t* at = buffer + OWN_OFFSET;
    auto get = [&at] {
        const uint32_t value = BPC_GetU32(at);
        at += 4;
        return value;
    };
    // Reads in exactly the order Serialise_Out writes; a field added, moved or resized in one must
    // be changed in the other and in RECORD_SIZE.
    active = get();
    for (int32_t row = 0; row < LEVELS; ++row) {
        monthly_base[row] = get();
        monthly_step[row] = get();
    }
    for (uint32_t& amount : season_amount) amount = get();
    for (uint32_t& figure : further) figure = get();
    for (uint8_t& figure : figure_bytes) figure = *at++;
    return RECORD_SIZE;
}
