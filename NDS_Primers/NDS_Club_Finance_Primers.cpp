/** @file NDS_Club_Finance_Primers.cpp The club's accounts by category and period, totals, balance and transfer money. */
#include <cstdint>

#include "BPC_Debug.h"
#include "NDS_Club_Common.h"
#include "NDS_Club_Parts.h"
#include "NDS_Club_Primers.h"
#include "NDS_Player_Common.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Locale.h"
#include "cNDS_Prime.h"

namespace {

// The accounts of the user who manages the club; null for another club.
cKT_Accounts* NDS_Club_Finance_Accounts(const cKT_Club& club) {
    // Null stands for "no user accounts here", and the two callers treat it differently:
    // NDS_Club_Finance_Account leaves its "-", while NDS_Club_Finance_Balance falls back on the
    // club's own balance.
    return club.Is_User_Club() ? KT_Accounts_Services().Find_User_Accounts(club.id) : nullptr;
}

// The sort value keeps the amount before conversion and only the text gets the converted one, so
// rows order the same whatever currency is shown. The final 1 asks for the exact text, not the
// abbreviated one.
void NDS_Club_Finance_Show(cNDS_Prime* p, int32_t amount) {
    p->sort_value = amount;
    NDS_Club_Money_Text(p, NDS_Club_Converted(amount), 1);
}

// The account pattern: "-" and 0 for a club no user manages, else the amount the accounts give.
template <int32_t (*READ)(const cKT_Accounts&)>
int32_t NDS_Club_Finance_Account(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Resolve_Club(p);
    // An unresolved club returns 0 before anything is written, so the record stays as it was.
    if (club == nullptr) return 0;
    // The placeholder goes in before the accounts are looked up, so the early return below already
    // has its "-" and 0. With accounts, NDS_Club_Finance_Show overwrites both.
    p->text = "-";
    p->sort_value = 0;
    const cKT_Accounts* accounts = NDS_Club_Finance_Accounts(*club);
    if (accounts == nullptr) return 1;
    // READ is a template argument, not a parameter, so each table row gets a function of its own
    // with the plain primer signature.
    NDS_Club_Finance_Show(p, READ(*accounts));
    return 1;
}

// Income categories are 0-6 of the tallies, expenditure categories 7-16.
template <int32_t BLOCK, int32_t CATEGORY>
int32_t NDS_Club_Finance_Tally(const cKT_Accounts& a) {
    // Both indices are fixed at compile time by the table below, which uses categories 0 to 16.
    // Nothing checks them here, so a new row must stay inside the array.
    return a.tallies[BLOCK][CATEGORY];
}
template <int32_t BLOCK>
int32_t NDS_Club_Finance_Income(const cKT_Accounts& a) {
    // The total is read from its own field, not summed from the tallies here, so it matches the
    // category rows only as far as the accounts keep the two in step.
    return a.income[BLOCK];
}
template <int32_t BLOCK>
int32_t NDS_Club_Finance_Expenditure(const cKT_Accounts& a) {
    return a.expenditure[BLOCK];
}
template <int32_t BLOCK>
int32_t NDS_Club_Finance_Result(const cKT_Accounts& a) {
    // The subtraction is done unsigned because signed overflow is undefined in C++, while unsigned
    // arithmetic wraps. Income 300 less expenditure 500 gives 4294967096, which the cast turns
    // back into -200.
    return static_cast<int32_t>(static_cast<uint32_t>(a.income[BLOCK]) - static_cast<uint32_t>(a.expenditure[BLOCK]));
}

// Unlike the account fields this one has no "-" case: a club without user accounts still shows a
// figure, its own stored balance.
int32_t NDS_Club_Finance_Balance(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    const cKT_Accounts* accounts = NDS_Club_Finance_Accounts(*club);
    NDS_Club_Finance_Show(p, accounts != nullptr ? accounts->current_balance : club->balance);
    return 1;
}

// Transfer money of the last year; a transfer's first club is the one the player left.
int32_t NDS_Club_Finance_Income_Fees(const cKT_Club& club) { return static_cast<int32_t>(club.first_club_fees); }
// The counterpart of the income reader: fees of transfers in which the club came second, the side
// the player joined.
int32_t NDS_Club_Finance_Spent_Fees(const cKT_Club& club) { return static_cast<int32_t>(club.second_club_fees); }

// Only the sign of the amount counts, so callers may pass a bare 1 or -1. Zero matches neither
// test and leaves the record's colour alone.
void NDS_Club_Finance_Sign_Colour(cNDS_Prime* p, int32_t amount) {
    if (amount > 0) NDS_Set_Colour(p, 255, 198, 0);
    if (amount < 0) NDS_Set_Colour(p, 255, 128, 128);
}

// READ chooses the fee total and INCOME says which way the money went. The total itself can't
// tell, since spent fees are also counted as a positive amount.
template <int32_t (*READ)(const cKT_Club&), bool INCOME>
int32_t NDS_Club_Finance_Fees(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    p->sort_value = READ(*club);
    char text[64] = {};
    KT_Locale().Format_Money_Short(text, sizeof text, p->sort_value);
    p->text = text;
    // The sign for the colour comes from INCOME: 500 received passes 1, 500 spent passes -1
    // although the text still shows a positive amount. A total of 0 keeps the colour it had.
    if (p->sort_value > 0) NDS_Club_Finance_Sign_Colour(p, INCOME ? 1 : -1);
    return 1;
}

int32_t NDS_Club_Finance_Fee_Difference(cNDS_Prime* p) {
    const cKT_Club* club = NDS_Resolve_Club(p);
    if (club == nullptr) return 0;
    // Received less spent: 300 received and 500 spent give -200.
    const int32_t difference = static_cast<int32_t>(club->first_club_fees - club->second_club_fees);
    p->sort_value = difference;
    NDS_Club_Money_Text(p, NDS_Club_Converted(difference), 0);
    // The difference carries its own sign, so it goes in directly, and equal fees leave the colour
    // unchanged.
    NDS_Club_Finance_Sign_Colour(p, difference);
    return 1;
}

// These texts are named arrays because C++ doesn't accept a string literal as a template argument,
// and NDS_Club_Warning takes its text as one. The four grant texts belong to fields 135 to 138, in
// order.
constexpr char kNDS_Grants_0[] = "not used NDS_LP_CLUB_FINANCE_THIS_MONTHS_GRANTS";
constexpr char kNDS_Grants_1[] = "not used NDS_LP_CLUB_FINANCE_LAST_MONTHS_GRANTS";
constexpr char kNDS_Grants_2[] = "not used NDS_LP_CLUB_FINANCE_THIS_YEAR_GRANTS";
constexpr char kNDS_Grants_3[] = "not used NDS_LP_CLUB_FINANCE_LAST_YEAR_GRANTS";
// The insurance texts go with fields 171 to 174 in the same way.
constexpr char kNDS_Insurance_0[] = "not used NDS_LP_CLUB_FINANCE_THIS_MONTHS_INSURANCE";
constexpr char kNDS_Insurance_1[] = "not used NDS_LP_CLUB_FINANCE_LAST_MONTHS_INSURANCE";
constexpr char kNDS_Insurance_2[] = "not used NDS_LP_CLUB_FINANCE_THIS_YEAR_INSURANCE";
constexpr char kNDS_Insurance_3[] = "not used NDS_LP_CLUB_FINANCE_LAST_YEAR_INSURANCE";
// The loan texts go with fields 179 to 182.
constexpr char kNDS_Loan_0[] = "not used NDS_LP_CLUB_FINANCE_THIS_MONTHS_LOAN_REPAYMENT";
constexpr char kNDS_Loan_1[] = "not used NDS_LP_CLUB_FINANCE_LAST_MONTHS_LOAN_REPAYMENT";
constexpr char kNDS_Loan_2[] = "not used NDS_LP_CLUB_FINANCE_THIS_YEAR_LOAN_REPAYMENT";
constexpr char kNDS_Loan_3[] = "not used NDS_LP_CLUB_FINANCE_LAST_YEAR_LOAN_REPAYMENT";

// One category takes three consecutive fields: this month, last month, this season. Last season is
// written out by hand after each use because its field doesn't always follow on: category 6 has
// 143, 144 and 145, but then 166.
#define NDS_CLUB_FINANCE_ROW(first, category)                                                      \
    {first, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::THIS_MONTH, category>>},         \
        {first + 1, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_MONTH, category>>}, \
        {first + 2, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::THIS_SEASON, category>>}

// Each row ties a field number to its primer. The totals don't follow the macro's period order:
// last month comes before this month in 55 and 56, and again in 57 and 58. Check the block of a
// row before copying it.
const NDS_Club_Entry kNDS_Club_Finance_Entries[] = {
    NDS_CLUB_FINANCE_ROW(115, 0),
    {118, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 0>>},
    NDS_CLUB_FINANCE_ROW(119, 1),
    {122, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 1>>},
    // Income 3 comes before income 2 on the screens.
    NDS_CLUB_FINANCE_ROW(123, 3),
    {126, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 3>>},
    NDS_CLUB_FINANCE_ROW(127, 2),
    {130, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 2>>},
    NDS_CLUB_FINANCE_ROW(131, 4),
    {134, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 4>>},
    NDS_CLUB_FINANCE_ROW(139, 5),
    {142, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 5>>},
    NDS_CLUB_FINANCE_ROW(143, 6),
    {166, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 6>>},
    NDS_CLUB_FINANCE_ROW(167, 7),
    {170, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 7>>},
    NDS_CLUB_FINANCE_ROW(175, 8),
    {178, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 8>>},
    NDS_CLUB_FINANCE_ROW(183, 9),
    {186, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 9>>},
    NDS_CLUB_FINANCE_ROW(187, 10),
    {190, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 10>>},
    NDS_CLUB_FINANCE_ROW(191, 11),
    {194, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 11>>},
    NDS_CLUB_FINANCE_ROW(195, 12),
    {198, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 12>>},
    NDS_CLUB_FINANCE_ROW(199, 13),
    {202, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 13>>},
    NDS_CLUB_FINANCE_ROW(203, 14),
    {206, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 14>>},
    NDS_CLUB_FINANCE_ROW(207, 15),
    {210, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 15>>},
    NDS_CLUB_FINANCE_ROW(211, 16),
    {214, NDS_Club_Finance_Account<NDS_Club_Finance_Tally<cKT_Accounts::LAST_SEASON, 16>>},
    {55, NDS_Club_Finance_Account<NDS_Club_Finance_Income<cKT_Accounts::LAST_MONTH>>},
    {56, NDS_Club_Finance_Account<NDS_Club_Finance_Income<cKT_Accounts::THIS_MONTH>>},
    {57, NDS_Club_Finance_Account<NDS_Club_Finance_Expenditure<cKT_Accounts::LAST_MONTH>>},
    {58, NDS_Club_Finance_Account<NDS_Club_Finance_Expenditure<cKT_Accounts::THIS_MONTH>>},
    {59, NDS_Club_Finance_Account<NDS_Club_Finance_Result<cKT_Accounts::THIS_MONTH>>},
    {60, NDS_Club_Finance_Account<NDS_Club_Finance_Result<cKT_Accounts::THIS_SEASON>>},
    {659, NDS_Club_Finance_Account<NDS_Club_Finance_Income<cKT_Accounts::THIS_SEASON>>},
    {660, NDS_Club_Finance_Account<NDS_Club_Finance_Expenditure<cKT_Accounts::THIS_SEASON>>},
    {217, NDS_Club_Finance_Balance},
    {608, NDS_Club_Finance_Fees<NDS_Club_Finance_Income_Fees, true>},
    {609, NDS_Club_Finance_Fees<NDS_Club_Finance_Spent_Fees, false>},
    {610, NDS_Club_Finance_Fee_Difference},
    {135, NDS_Club_Warning<kNDS_Grants_0>},
    {136, NDS_Club_Warning<kNDS_Grants_1>},
    {137, NDS_Club_Warning<kNDS_Grants_2>},
    {138, NDS_Club_Warning<kNDS_Grants_3>},
    {171, NDS_Club_Warning<kNDS_Insurance_0>},
    {172, NDS_Club_Warning<kNDS_Insurance_1>},
    {173, NDS_Club_Warning<kNDS_Insurance_2>},
    {174, NDS_Club_Warning<kNDS_Insurance_3>},
    {179, NDS_Club_Warning<kNDS_Loan_0>},
    {180, NDS_Club_Warning<kNDS_Loan_1>},
    {181, NDS_Club_Warning<kNDS_Loan_2>},
    {182, NDS_Club_Warning<kNDS_Loan_3>},
};
#undef NDS_CLUB_FINANCE_ROW

}  // namespace

// The table is local to this file, so this function is its only way out. NDS_Register_Club_Primers
// calls it, and std::size picks up added rows without another change.
void NDS_Register_Club_Finance_Primers(cNDS_System& nds) {
    NDS_Club_Register(nds, kNDS_Club_Finance_Entries, std::size(kNDS_Club_Finance_Entries));
}
