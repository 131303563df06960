/** @file cKT_Accounts.cpp A user's club accounts: postings by kind and category, the day, the month and the season. */
#include "cKT_Accounts.h"

#include <cstring>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "cBPC_Error.h"
#include "cKT_Club.h"
#include "cKT_Contracts.h"
#include "cKT_NG_Club_Facilities.h"
#include "cKT_Sponsor_Contract.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"
#include "cKT_NG_BusMan.h"
#include "cKT_TypeInfo.h"
#include "cKT_User.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {
// The reports name the accounts' source as they always have.
constexpr const char* ACCOUNTS_SOURCE = "kt_accounts";
constexpr int32_t ACCOUNTS_LINE_NO_CLUB = 593;

// Day of the month on which Process_Day books the premium.
constexpr int32_t INSURANCE_DAY = 15;
constexpr uint8_t OFFER_FLAG_BITS = 0x0F;  // accepted, July and two bits cleared with them

// The transaction kinds' categories, by kind.
constexpr int32_t KIND_CATEGORY[cKT_Accounts::KINDS] = {
    cKT_Accounts::PLAYER_WAGES,       cKT_Accounts::PLAYER_BONUSES,     cKT_Accounts::PLAYER_BONUSES,
    cKT_Accounts::SIGNING_ON_FEES,    cKT_Accounts::TRANSFER_FEES_RECEIVED, cKT_Accounts::TRANSFER_FEES_PAID,
    cKT_Accounts::OTHER_EXPENDITURE,  cKT_Accounts::OTHER_EXPENDITURE,  cKT_Accounts::STAFF_WAGES,
    cKT_Accounts::OTHER_EXPENDITURE,  cKT_Accounts::STAFF_WAGES,        cKT_Accounts::MANAGER_BONUSES,
    cKT_Accounts::OTHER_INCOME,       cKT_Accounts::STADIUM_COSTS,      cKT_Accounts::MEDICAL_CENTRE_COSTS,
    cKT_Accounts::TRAINING_CENTRE_COSTS, cKT_Accounts::SEASON_TICKETS,  cKT_Accounts::GATE_RECEIPTS,
    cKT_Accounts::TV_MONEY,           cKT_Accounts::TV_MONEY,           cKT_Accounts::PRIZE_MONEY,
    cKT_Accounts::PRIZE_MONEY,        cKT_Accounts::PRIZE_MONEY,        cKT_Accounts::SPONSORSHIP,
    cKT_Accounts::SPONSORSHIP,        cKT_Accounts::SPONSORSHIP,        cKT_Accounts::OTHER_INCOME,
    cKT_Accounts::OTHER_EXPENDITURE,
};
// Both are positions in the table above as well as cases in TransferMoney, so reordering the table
// means changing them too.
constexpr int32_t ACCOUNTS_KIND_FEE_RECEIVED = 4;
constexpr int32_t ACCOUNTS_KIND_FEE_PAID = 5;
// Three kinds, 23-25, post to SPONSORSHIP, but this one alone also updates last_sponsorship.
constexpr int32_t KIND_SPONSOR_PAYMENT = 25;

// Without a running game no flag is set, so Process_Day skips its daily and monthly work.
uint32_t Accounts_Clock_Flags() { return KT_Game_Core != nullptr ? KT_Game_Core->clock.flags : 0; }
BPC_PackedTime Accounts_Today() { return KT_Game_Core != nullptr ? KT_Game_Core->clock.packed_now : 0; }

// Unsigned like the game's seed draws.
uint32_t Accounts_Draw() { return static_cast<uint32_t>(Random_Next()); }

// The default services, built on first use and returned while nothing else is installed.
cKT_Accounts_Services& Accounts_Plain() {
    static cKT_Accounts_Services plain;
    return plain;
}
// Not owned here: whoever installs services must keep them alive until they are replaced. Null
// brings the default back.
cKT_Accounts_Services* g_accounts_installed = nullptr;

}  // namespace

// The accounts live inside the user object, so the pointer is good only as long as that user is.
// An id that is not a club's, or a club without a user, gives null.
cKT_Accounts* cKT_Accounts_Services::Find_User_Accounts(cID club) {
    cKT_User* user = KT_Game_Core != nullptr && Is_Club_ID(club) ? KT_Game_Core->users.Find_By_Club(club) : nullptr;
    return user != nullptr ? &user->accounts : nullptr;
}
cKT_Accounts* cKT_Accounts_Services::Current_User_Accounts() {
    cKT_User* user = KT_Game_Core != nullptr ? KT_Game_Core->users.current_user : nullptr;
    return user != nullptr ? &user->accounts : nullptr;
}
float cKT_Accounts_Services::Get_Medical_Level_Value() {
    const cKT_NG_Medical_Centre* centre = Get_User_Medical_Centre();
    // Without a medical centre the value is 0, which leaves the insurance premium uncut.
    return centre != nullptr ? centre->Get_Level_Value(1) : 0.0f;
}
void cKT_Accounts_Services::Create_Sponsor_Deal(cID club) { cKT_Sponsor_Contract::Create_For_New_Club(club); }
void cKT_Accounts_Services::Remove_Sponsor_Deal(cID club) {
    // The sponsor contract is found by an id made of its own type and the club's item index.
    KT_Contracts().Remove_Contract(club, cID(KTCORE_TYPEID_SponsorContract, club.GetItemIndex()));
}

cKT_Accounts_Services& KT_Accounts_Services() { return g_accounts_installed != nullptr ? *g_accounts_installed : Accounts_Plain(); }
void KT_Set_Accounts_Services(cKT_Accounts_Services* services) { g_accounts_installed = services; }

// Bank balances wrap as the game's words do rather than overflow.
void KT_Add_To_Balance(cKT_Club* club, KT_Money amount) {
    if (club != nullptr)
        club->balance = static_cast<KT_Money>(static_cast<uint32_t>(club->balance) + static_cast<uint32_t>(amount));
}

// An unknown kind gives -1, which Post ignores.
int32_t KT_Category_Of_Kind(int32_t kind) { return kind >= 0 && kind < cKT_Accounts::KINDS ? KIND_CATEGORY[kind] : -1; }

cKT_Accounts::cKT_Accounts() { Reset(); }
cKT_Accounts::~cKT_Accounts() { Reset(); }

void cKT_Accounts::Reset() {
    Clear_Tallies();
    // Bits outside FLAGS_KEPT survive a reset.
    flags &= ~FLAGS_KEPT;
    season_opening_balance = 0;
    club = cID();
    for (int32_t& setting : price_settings) setting = DEFAULT_PRICE;
    for (Offer& offer : offers) offer = Offer();
    transfer_player = cID();
    last_sponsorship = 0;
}

// Leaves season_opening_balance alone, so a caller starting afresh has to set it itself, as Reset
// and Initialise_New_Club do.
void cKT_Accounts::Clear_Tallies() {
    std::memset(tallies, 0, sizeof tallies);
    current_balance = last_month_balance = season_balance = last_season_balance = 0;
    for (int32_t block = 0; block < BLOCKS; ++block) income[block] = expenditure[block] = 0;
}

// Copies member by member, so a new member must be added here too. The destination keeps its own
// flag bits outside FLAGS_KEPT.
void cKT_Accounts::Copy(cKT_Accounts& destination, const cKT_Accounts& source) {
    std::memcpy(destination.tallies, source.tallies, sizeof destination.tallies);
    destination.current_balance = source.current_balance;
    destination.last_month_balance = source.last_month_balance;
    destination.season_balance = source.season_balance;
    destination.last_season_balance = source.last_season_balance;
    for (int32_t block = 0; block < BLOCKS; ++block) {
        destination.income[block] = source.income[block];
        destination.expenditure[block] = source.expenditure[block];
    }
    destination.season_opening_balance = source.season_opening_balance;
    for (int32_t i = 0; i < PRICE_SETTINGS; ++i) destination.price_settings[i] = source.price_settings[i];
    destination.club = source.club;
    for (int32_t slot = 0; slot < OFFER_SLOTS; ++slot) destination.offers[slot] = source.offers[slot];
    destination.transfer_player = source.transfer_player;
    destination.last_sponsorship = source.last_sponsorship;
    destination.flags = (destination.flags & ~FLAGS_KEPT) | (source.flags & FLAGS_KEPT);
}

cKT_Club* cKT_Accounts::Get_Club() const { return KT_Club_Of(club); }

void cKT_Accounts::Set_Parachute_State(uint32_t state) {
    // Two bits wide: a state of 5 is stored as 1 and does not touch the neighbouring flags.
    flags = (flags & ~(0x3u << PARACHUTE_SHIFT)) | ((state & 0x3u) << PARACHUTE_SHIFT);
}

int32_t cKT_Accounts::Initialise_New_Club(cID club_id) {
    cKT_Club* joined = KT_Club_Of(club_id);
    // An unknown club is reported before anything changes, so the accounts keep their previous
    // contents.
    if (joined == nullptr) {
        BPC_WarningPrintf("cKT_Accounts::Initialise_New_Club - Trying to set up an account to a non existent club\n");
        return BPC_Error().SetError(BPC_ERR_NO_ITEM, ACCOUNTS_SOURCE, ACCOUNTS_LINE_NO_CLUB);
    }
    club = club_id;
    Clear_Tallies();
    flags &= ~FLAGS_KEPT;
    // All three start at the club's bank balance, because the later totals are built on top of the
    // bank and the season's opening figure.
    current_balance = season_balance = season_opening_balance = joined->balance;
    for (int32_t& setting : price_settings) setting = DEFAULT_PRICE;
    transfer_player = cID();
    last_sponsorship = 0;
    KT_Accounts_Services().Create_Sponsor_Deal(club_id);
    for (Offer& offer : offers) {
        offer.date = 0;
        offer.amount = 0;
        offer.zero = 0;
        // The upper four flag bits of a slot are kept here, unlike in Reset, which replaces the
        // whole offer.
        offer.flags &= static_cast<uint8_t>(~OFFER_FLAG_BITS);
    }
    joined->opening_balance = current_balance;
    return BPC_Error().GetCurrent();
}

int32_t cKT_Accounts::Leave_Club() {
    // The order matters: the sponsor deal and the bank balance are both found through `club`, and
    // Clear_Tallies wipes current_balance, so both steps come before the club id and the tallies
    // are cleared.
    KT_Accounts_Services().Remove_Sponsor_Deal(club);
    if (cKT_Club* left = Get_Club()) left->balance = current_balance;
    club = cID();
    Clear_Tallies();
    return BPC_Error().GetCurrent();
}

// Amounts are posted as positive numbers for income and expenditure alike; the category decides
// the sign when the totals are made. A wage of 5,000 posted to PLAYER_WAGES lowers the balance by
// 5,000.
void cKT_Accounts::Post(int32_t category, KT_Money amount) {
    if (category < 0 || category >= CATEGORIES) return;
    // Balances may run negative and sums wrap as the game's words do.
    tallies[THIS_MONTH][category] = static_cast<KT_Money>(static_cast<uint32_t>(tallies[THIS_MONTH][category]) +
                                                          static_cast<uint32_t>(amount));
    tallies[THIS_SEASON][category] = static_cast<KT_Money>(static_cast<uint32_t>(tallies[THIS_SEASON][category]) +
                                                           static_cast<uint32_t>(amount));
    // Without this flag Recalculate_Totals returns at once and the balances would not show the
    // posting.
    flags |= FLAG_DIRTY;
    Recalculate_Totals();
}

void cKT_Accounts::Recalculate_Totals() {
    if ((flags & FLAG_DIRTY) == 0) return;
    uint32_t in_month = 0, in_season = 0, out_month = 0, out_season = 0;
    for (int32_t category = 0; category < CATEGORIES; ++category) {
        // Categories below INCOME_CATEGORIES are income and the rest expenditure, so the order of
        // the category numbers carries meaning.
        uint32_t& month = category < INCOME_CATEGORIES ? in_month : out_month;
        uint32_t& season = category < INCOME_CATEGORIES ? in_season : out_season;
        month += static_cast<uint32_t>(tallies[THIS_MONTH][category]);
        season += static_cast<uint32_t>(tallies[THIS_SEASON][category]);
    }
    income[THIS_MONTH] = static_cast<KT_Money>(in_month);
    income[THIS_SEASON] = static_cast<KT_Money>(in_season);
    expenditure[THIS_MONTH] = static_cast<KT_Money>(out_month);
    expenditure[THIS_SEASON] = static_cast<KT_Money>(out_season);
    flags &= ~FLAG_DIRTY;
    const cKT_Club* own = Get_Club();
    const uint32_t bank = own != nullptr ? static_cast<uint32_t>(own->balance) : 0;
    // Postings do not touch the club's bank during the month; they are added on top of it here. A
    // bank of 100,000 with 20,000 in and 5,000 out shows 115,000. The season figure starts from
    // its own opening balance instead.
    current_balance = static_cast<KT_Money>(bank + in_month - out_month);
    season_balance = static_cast<KT_Money>(static_cast<uint32_t>(season_opening_balance) + in_season - out_season);
}

void cKT_Accounts::TransferMoney(cID club_a, cID club_b, KT_Money amount, int32_t kind) {
    cKT_Accounts* user = nullptr;
    // The second club's user is preferred and the first club's is the fallback. Either id may
    // belong to a person, as with wages, hence the type tests.
    if (Is_Club_ID(club_b)) user = KT_Accounts_Services().Find_User_Accounts(club_b);
    if (user == nullptr && Is_Club_ID(club_a)) user = KT_Accounts_Services().Find_User_Accounts(club_a);
    if (user == nullptr) {
        // Clubs without a user keep only their bank balance, and only fees reach it.
        if (kind == ACCOUNTS_KIND_FEE_RECEIVED) {
            KT_Add_To_Balance(KT_Club_Of(club_a), amount);
        } else if (kind == ACCOUNTS_KIND_FEE_PAID) {
            // Negated in unsigned arithmetic, so that the most negative amount wraps instead of
            // overflowing.
            KT_Add_To_Balance(KT_Club_Of(club_b), static_cast<KT_Money>(0u - static_cast<uint32_t>(amount)));
        }
        return;
    }
    // A fee kind books one side only: received belongs to club_a and paid to club_b. If the user
    // found owns the other club, the money goes straight to the bank of the club concerned and
    // nothing is posted to the user's accounts.
    if (kind == ACCOUNTS_KIND_FEE_RECEIVED && user->club != club_a) {
        KT_Add_To_Balance(KT_Club_Of(club_a), amount);
    } else if (kind == ACCOUNTS_KIND_FEE_PAID && user->club != club_b) {
        KT_Add_To_Balance(KT_Club_Of(club_b), static_cast<KT_Money>(0u - static_cast<uint32_t>(amount)));
    } else if (kind >= 0 && kind < KINDS) {
        user->Post(KIND_CATEGORY[kind], amount);
        if (kind == KIND_SPONSOR_PAYMENT) user->last_sponsorship = amount;
    } else {
        BPC_WarningPrintf("cKT_Accounts::TransferMoney:: trying to transfer money of unknown type from user accounts\n");
    }
    user->Recalculate_Totals();
}

int32_t cKT_Accounts::Process_Day() {
    const uint32_t clock = Accounts_Clock_Flags();
    const KT_GameTime now = KT_Now();
    cKT_Club* own = Get_Club();
    if ((clock & KT_CLOCK_NEW_DAY) != 0 && own != nullptr) {
        // The day that begins 15 days before the league's season starts.
        const cPnP_Competition* league = KT_League_Definition_Of(*own);
        if (league != nullptr) {
            const int64_t start = league->season_start;
            // The limits are 15 and 14 days in minutes, with the upper one excluded. The window is
            // exactly one day long, so a check made once a day meets it once.
            if (start - 21600 <= now && now < start - 20160) {
                Sell_Season_Tickets();
                flags |= FLAG_DIRTY;
            }
        }
        if (Packed_Day(Accounts_Today()) == INSURANCE_DAY) {
            // Paid to the bank, which keeps no accounts.
            const KT_Money premium = Calc_Insurance_Premium();
            if (cKT_Accounts* user = KT_Accounts_Services().Find_User_Accounts(club))
                user->Post(OTHER_EXPENDITURE, premium);
        }
    }
    if ((clock & KT_CLOCK_NEW_MONTH) != 0 && own != nullptr && KT_Game_Core != nullptr) {
        // Item index 0 means the club has no business manager, and then no offer is made.
        const cID manager_id = own->staff.business_manager;
        const cKT_NG_BusMan* manager =
            manager_id.GetItemIndex() != 0 ? KT_Game_Core->busmen.Item_At(manager_id.GetItemIndex()) : nullptr;
        if (manager != nullptr) {
            // Drawn before the level is looked at, so the game's random stream advances by one
            // whatever the level.
            const uint32_t r = Accounts_Draw() % 100;
            static constexpr uint32_t CHANCE[] = {0, 0, 5, 15, 25, 50, 75};  // by experience level
            const int32_t level = manager->Get_Experience_Level();
            // The level must be tested before it is used as an index. Level 4 has a 25 in 100
            // chance; levels outside 2-6 have none.
            if (level >= 2 && level <= 6 && r < CHANCE[level]) Generate_Offer();
        }
    }
    // Runs on every call and before the month is closed, so income from an accepted offer falls
    // into the month that is ending.
    for (int32_t slot = 0; slot < OFFER_SLOTS; ++slot)
        if (offers[slot].date != 0 && offers[slot].date < now) Settle_Offer(slot);
    // The month-end steps below read these totals, so they must be up to date first.
    Recalculate_Totals();
    if ((clock & KT_CLOCK_NEW_MONTH) != 0) {
        // The bank takes in the month's result just as the monthly tallies return to 0, so the
        // next totals start from the new bank figure and count nothing twice. An opening of
        // 100,000 with 50,000 in and 30,000 out over the season leaves 120,000.
        if (own != nullptr) own->balance = season_balance;
        for (int32_t category = 0; category < CATEGORIES; ++category) {
            tallies[LAST_MONTH][category] = tallies[THIS_MONTH][category];
            tallies[THIS_MONTH][category] = 0;
        }
        income[LAST_MONTH] = income[THIS_MONTH];
        expenditure[LAST_MONTH] = expenditure[THIS_MONTH];
        income[THIS_MONTH] = expenditure[THIS_MONTH] = 0;
        // Still the closing figure of the old month, since the totals are not made again after the
        // tallies were emptied.
        last_month_balance = current_balance;
    }
    return BPC_Error().GetCurrent();
}

void cKT_Accounts::End_Of_Season(cID league) {
    const cKT_Club* own = Get_Club();
    // Reacts only to the end of the club's own league; an empty league id is refused before the
    // comparison.
    if (own == nullptr || league.GetItemIndex() == 0 || league != own->competition) return;
    for (int32_t category = 0; category < CATEGORIES; ++category) {
        tallies[LAST_SEASON][category] = tallies[THIS_SEASON][category];
        tallies[THIS_SEASON][category] = 0;
    }
    income[LAST_SEASON] = income[THIS_SEASON];
    expenditure[LAST_SEASON] = expenditure[THIS_SEASON];
    income[THIS_SEASON] = expenditure[THIS_SEASON] = 0;
    flags &= ~FLAG_SEASON;
    // The closing balance opens the new season, so with the season tallies at 0 the season balance
    // carries on from the same figure. The monthly tallies are left as they are.
    last_season_balance = season_opening_balance = season_balance;
}

int32_t cKT_Accounts::Get_Season_Ticket_Price() const {
    static constexpr int32_t TENTHS[HIGHEST_PRICE + 1] = {6, 3, 1, 0, -1, -3, -5};
    const cKT_Club* own = Get_Club();
    const int32_t base = own != nullptr ? own->season_ticket_price : 0;
    const int32_t setting = price_settings[PRICE_CURRENT];
    const int32_t tenths = setting >= 0 && setting <= HIGHEST_PRICE ? TENTHS[setting] : 0;
    // The table holds tenths of the base price: at a base of 200, setting 1 gives 260, setting 3
    // stays at 200 and setting 4 gives 180. A setting outside the table leaves the base unchanged,
    // and the division drops fractions.
    return base + base * tenths / 10;
}

int32_t cKT_Accounts::Sell_Season_Tickets() {
    if (const cKT_Club* own = Get_Club()) {
        // For example, 10,000 tickets at 260 post 2,600,000.
        const KT_Money amount =
            static_cast<KT_Money>(own->season_tickets * static_cast<uint32_t>(Get_Season_Ticket_Price()));
        if (cKT_Accounts* user = KT_Accounts_Services().Find_User_Accounts(club)) user->Post(SEASON_TICKETS, amount);
    }
    // Remembers the setting this sale used, even when no user's accounts took the money.
    price_settings[PRICE_LAST_SALE] = price_settings[PRICE_CURRENT];
    return BPC_Error().GetCurrent();
}

int32_t cKT_Accounts::Calc_Insurance_Premium() const {
    static constexpr int32_t FACTOR[] = {0, 4, 3, 2, 1, 1};  // by division level
    const cKT_Club* own = Get_Club();
    if (own == nullptr || KT_Game_Core == nullptr) return 0;
    const uint32_t level = own->Get_Level();
    // Levels outside 1-5 cost nothing, and the test keeps the table index in range.
    const int32_t factor = level >= 1 && level <= 5 ? FACTOR[level] : 0;
    if (factor == 0) return 0;
    const cKT_User* user = KT_Game_Core->users.current_user;
    // Charged only for the current user's club, whose medical centre provides the cut below.
    if (user == nullptr || user->Get_Club_ID(nullptr) != club) return 0;
    const int32_t premium = factor * static_cast<int32_t>(own->staff.squad.size()) * 100;
    const double cut = 0.3 * static_cast<double>(KT_Accounts_Services().Get_Medical_Level_Value());
    // At level 1 a squad of 25 costs 4 * 25 * 100 = 10,000; a medical value of 0.5 cuts 15%,
    // leaving 8,500.
    return premium - static_cast<int32_t>(cut * premium);
}

void cKT_Accounts::Generate_Offer() {
    // A date of 0 marks a free slot, so nothing happens while both are taken.
    if (offers[0].date != 0 && offers[1].date != 0) return;
    const BPC_PackedTime today = Accounts_Today();
    const uint32_t month_now = Packed_Month(today);
    // Offers are dated in June or July, so no new one is made during those months.
    if (month_now == 6 || month_now == 7) return;
    // From August on, the coming summer lies in the next year: October 2005 gives 2006, and so
    // does February 2006.
    const uint32_t year = Packed_Year(today) + (month_now >= 6 ? 1 : 0);
    // Gives days 5-24. The draws for day, month and amount come from one stream, so changing their
    // order changes the offers a given seed produces.
    const uint32_t day = 5 + Accounts_Draw() % 20;
    uint32_t month = 0;
    if (offers[0].date != 0) {
        // With slot 0 taken, the new offer goes to the other month and no draw is spent on it.
        month = (offers[0].flags & OFFER_JULY) != 0 ? 6 : 7;
    } else {
        month = 6 + Accounts_Draw() % 2;
    }
    static constexpr int32_t LEVEL_FACTOR[] = {10, 100, 75, 50, 20};
    const cKT_Club* own = Get_Club();
    const uint32_t level = own != nullptr ? own->Get_Level() : 0;
    // The first part is 4,000-5,000 in steps of 100, so level 1 offers 400,000-500,000. Without a
    // club the level counts as 0, and levels above 4 use the same factor of 10.
    const KT_Money amount = static_cast<KT_Money>((40 + Accounts_Draw() % 11) * 100) * (level <= 4 ? LEVEL_FACTOR[level] : 10);
    const int32_t slot = offers[0].date == 0 ? 0 : 1;
    const BPC_PackedTime date = Make_Packed_Time(day, month, year, 12, 0);
    Offer& offer = offers[slot];
    offer.date = Recompose_Time(&date);
    offer.amount = amount;
    offer.zero = 0;
    // Clears an old acceptance along with the month, so the new offer has to be accepted afresh.
    offer.flags = static_cast<uint8_t>((offer.flags & ~OFFER_FLAG_BITS) | (month == 7 ? OFFER_JULY : 0));
    // The message takes its arguments as ids, so the amount travels as the raw value of one.
    const cID amount_arg = cID::FromValue(static_cast<uint32_t>(amount));
    cKT_IMBase* message = KT_Informer_Queries().Add_Message(Get_Chairman_ID_Of(own), MESSAGE_OFFER, &amount_arg, 1);
    // The message's accept action marks the slot through this id.
    if (message != nullptr) message->Extra_ID = cID(KTCORE_TYPEID_Stadium, static_cast<uint16_t>(slot)).GetValue();
}

void cKT_Accounts::Settle_Offer(int32_t slot) {
    // An offer that was not accepted posts nothing and is left as it is.
    if (slot < 0 || slot >= OFFER_SLOTS || (offers[slot].flags & OFFER_ACCEPTED) == 0) return;
    // Posted before the slot is emptied, as the amount is read from it.
    if (cKT_Accounts* user = KT_Accounts_Services().Find_User_Accounts(club)) user->Post(OTHER_INCOME, offers[slot].amount);
    Offer& offer = offers[slot];
    offer.flags &= static_cast<uint8_t>(~OFFER_FLAG_BITS);
    // Makes the slot free again for Generate_Offer.
    offer.date = 0;
    offer.amount = 0;
    offer.zero = 0;
}

void cKT_Accounts::Forget_Player(cID player) {
    // Another player's id stays in place; only a match is cleared.
    if (transfer_player == player) transfer_player = cID();
}
