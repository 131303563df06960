/** @file kt_person_salary.cpp A person's contract and salary questions: demands, offers, release costs. */
#include <cstdio>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cKT_Characteristics_System.h"
#include "cKT_Club_Queries.h"
#include "cKT_Locale.h"
#include "cKT_Person.h"
#include "cKT_Person_Services.h"
#include "kt_strings.h"

namespace {
// Answers what a person earns, what he would ask for and how he takes an offer. Facts about an
// existing contract come from the person services through his own club and ID. Demands start from
// a base salary for his type, experience and character; the demand for a club is then found by
// putting rising amounts through the offer evaluation itself. That evaluation counts negotiation
// rounds on the person, so a caller that only probes must restore the count.
constexpr int32_t SALARY_STRING_NONE = 159;
constexpr int32_t SALARY_GREED = 10;
constexpr int32_t SALARY_VANITY = 12;
constexpr int32_t OFFER_PAR = 70;    // the ratio of an offer equal to the demand
constexpr int32_t DEMAND_STEP = 1000;
constexpr int32_t MAX_RAISES = 501;

// Item index 0 counts as no club even when the type is right.
bool Salary_Is_Full_Club_ID(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }

// Term 1 to 6 years; any other term earns nothing.
int32_t Term_Bonus(int32_t term) {
    // Points added to an offer's ratio: one year costs 20, two or three years earn the most. Entry
    // 0 is never read.
    static constexpr int32_t BONUS[7] = {0, -20, 30, 30, 20, 10, 5};
    return term >= 1 && term <= 6 ? BONUS[term] : 0;
}

void Salary_Copy_Text(char* buffer, size_t size, const char* text) {
    if (buffer != nullptr && size > 0) std::snprintf(buffer, size, "%s", text);
}

const KT_MoneyOptions& Money_Options() {
    // Stands in while the locale has no money options, so callers always get a valid reference.
    static const KT_MoneyOptions defaults;
    return KT_Locale().money != nullptr ? *KT_Locale().money : defaults;
}
}  // namespace

bool cKT_Person::Find_Own_Contract(sKT_Contract_Facts* out) const {
    return KT_Person_Services().Find_Contract(club, id, out);
}

int32_t cKT_Person::Get_Salary() const {
    sKT_Contract_Facts contract;
    if (!Find_Own_Contract(&contract)) return 0;
    // A contract found for someone who is neither a user nor staff still reads as 0.
    return id.GetTypeIndex() == KTCORE_TYPEID_User || Is_Staff() != 0 ? contract.salary : 0;
}

void cKT_Person::Get_Salary_Text(char* buffer, size_t size) const {
    sKT_Contract_Facts contract;
    const bool user = id.GetTypeIndex() == KTCORE_TYPEID_User;
    if (!Find_Own_Contract(&contract) || (!user && Is_Staff() == 0)) {
        Salary_Copy_Text(buffer, size, KT_Get_Core_String(SALARY_STRING_NONE));
        return;
    }
    const KT_MoneyOptions& money = Money_Options();
    KT_Money amount = contract.salary;
    // A user's salary is shown undivided; staff salaries follow the chosen period, so 52000 shows
    // as 1000 for period 0 and 4333 for period 1.
    if (!user) {
        switch (money.salary_period) {
            case 0: amount /= 52; break;
            case 1: amount /= 12; break;
            case 2: break;
            default: amount = 0; break;
        }
    }
    // Converted after the division into periods, and the fraction is dropped.
    if (money.currency == 2) amount = static_cast<KT_Money>(static_cast<float>(amount) * money.euro_factor);
    Salary_Copy_Text(buffer, size, KT_Locale().Format_Money(amount, money, 1).c_str());
}

void cKT_Person::Get_Contract_Expiry_Text(char* buffer, size_t size) const {
    sKT_Contract_Facts contract;
    if (!Find_Own_Contract(&contract)) {
        Salary_Copy_Text(buffer, size, KT_Get_Core_String(SALARY_STRING_NONE));
        return;
    }
    if (Is_Staff() != 0 || id.GetTypeIndex() == KTCORE_TYPEID_User)
        KT_Locale().Format_Date(0, contract.end, nullptr, buffer, size);
}

uint32_t cKT_Person::Get_Contract_Days_Left() const {
    sKT_Contract_Facts contract;
    const KT_GameTime now = KT_Now();
    // An end in the past must return here, because the unsigned subtraction below would wrap to a
    // huge value.
    if (!Find_Own_Contract(&contract) || contract.end <= now) return 0;
    return contract.end - now;
}

int32_t cKT_Person::Get_Release_Cost() const {
    sKT_Contract_Facts contract;
    if (Is_Staff() == 0 || !Find_Own_Contract(&contract)) return 0;
    // Signed 64-bit arithmetic lets the end lie before now without wrapping.
    const int64_t left = static_cast<int64_t>(contract.end) - static_cast<int64_t>(KT_Now()) + 7200;
    const int64_t years = left / KT_MINUTES_PER_DAY / 365;
    // Half a year's salary for each whole year left: two whole years at 100000 cost 100000, and a
    // remainder below one year costs nothing.
    return static_cast<int32_t>(years * contract.salary / 2);
}

int32_t cKT_Person::Give_Contract(int32_t salary, int32_t years) {
    if (Is_Staff() == 0 || !Salary_Is_Full_Club_ID(club)) return 0;
    // Only the low byte of the years counts, so 256 would give a contract that ends now.
    const KT_GameTime end = KT_Now() + static_cast<KT_GameTime>(years & 255) * KT_MINUTES_PER_YEAR;
    return KT_Person_Services().Add_Staff_Contract(club, id, salary, end) ? 1 : 0;
}

uint32_t cKT_Person::Get_Base_Salary_Demand() const {
    if (KT_Characteristics == nullptr) return 0;
    const KT_Character_Type_Row& row = KT_Characteristics->Get_Row(static_cast<KT_Character_Type>(Get_Person_Type()));
    // Bands 1 to 8 map to columns 0 to 7; the mask keeps any other band inside the row.
    const float s = static_cast<float>(row.salaries[(Get_Experience_Band() - 1) & 7]);
    // Greed and vanity each add up to a tenth when they run from 0 to 1: a table salary of 10000
    // with both at 0.5 gives about 9000.
    return static_cast<uint32_t>(0.8f * s + Get_Characteristic(SALARY_GREED) * 0.1f * s + Get_Characteristic(SALARY_VANITY) * 0.1f * s);
}

int32_t cKT_Person::Get_Contract_Years_Wanted() const {
    // Greedier and vainer people want shorter contracts: 0.5 and 0.25 average 0.375, giving 2.5
    // and so 2 years. The floor is one year.
    const float wanted = (1.0f - (Get_Characteristic(SALARY_GREED) + Get_Characteristic(SALARY_VANITY)) / 2.0f) * 4.0f;
    return static_cast<int32_t>(wanted > 1.0f ? wanted : 1.0f);
}

uint32_t cKT_Person::Get_Salary_Demand(cID for_club) {
    if (for_club.GetTypeIndex() != 0 && for_club.GetItemIndex() != 0) return Get_Salary_Demand_For_Club(for_club);
    return Get_Base_Salary_Demand();
}

uint32_t cKT_Person::Get_Salary_Demand_For_Club(cID for_club) {
    uint32_t demand = Get_Base_Salary_Demand();
    if (!Salary_Is_Full_Club_ID(for_club)) return demand;
    const int32_t round = Get_Negotiation_Round();
    int32_t raises = 0;
    // Two years earn a bonus of 30, so a ratio of 70 is enough here. With a base of 7000 and a
    // current salary of 10000 the divisor is 142, and 10000 is the first amount accepted.
    while (Evaluate_Salary_Offer(demand, 2, for_club) != KT_OFFER_ACCEPT) {
        // Each refusal advances the round; putting it back judges every amount at the same round
        // and leaves the real negotiation untouched.
        Set_Negotiation_Round(round);
        demand += DEMAND_STEP;
        if (++raises == MAX_RAISES) break;
    }
    // Seeding from the person's ID ties the extra 0 to 25000 to him instead of to the moment of
    // asking.
    int32_t s = static_cast<int32_t>(id.GetValue() & 0x7FFFFFFFu);
    const uint32_t r = static_cast<uint32_t>(Random_Next_Seed(&s));
    return demand + (r % 26) * DEMAND_STEP;
}

int32_t cKT_Person::Evaluate_Salary_Offer(uint32_t amount, int32_t term, cID for_club) {
    uint32_t demand = Get_Base_Salary_Demand();
    if (Is_Staff() == 0) return KT_OFFER_ACCEPT;
    if (!Salary_Is_Full_Club_ID(for_club) || amount == 0) {
        // An offer without a valid club or amount still uses up a round.
        Set_Negotiation_Round(Get_Negotiation_Round() + 1);
        return KT_OFFER_CONTINUE;
    }
    cKT_User_Facts user;
    sKT_Contract_Facts current;
    // Only a contract with the current user's club can raise the demand; pay at another club is
    // not considered.
    if (KT_Club_Queries().Get_Current_User(&user) && KT_Person_Services().Find_Contract(user.club, id, &current) &&
        current.salary > 0 && static_cast<uint32_t>(current.salary) > demand)
        demand = static_cast<uint32_t>(current.salary);
    // A demand below the par ratio would divide by nothing: it counts as a divisor of 1.
    const uint32_t divisor = demand / OFFER_PAR != 0 ? demand / OFFER_PAR : 1;
    const int64_t ratio = amount / divisor;
    const int32_t bonus = Term_Bonus(term);
    // With a demand of 70000 the divisor is 1000, so an offer of 72000 scores 102 for three years
    // and is accepted, 92 for four years, and 52 for one year, which ends the talks.
    const int64_t score = ratio + bonus;
    if (score >= 100) return KT_OFFER_ACCEPT;
    const int32_t round = (Get_Negotiation_Round() + 1) & 7;
    Set_Negotiation_Round(round);
    // Counting from 0, the third offer that falls short ends the talks however close it is.
    if (round >= 3 || score < 75) return KT_OFFER_WALK_AWAY;
    if (ratio < OFFER_PAR) return KT_OFFER_CONTINUE;
    // The pay is at par here, so a term bonus below 30 singles out the contract length as what
    // held the offer back.
    return bonus < 30 ? KT_OFFER_CONTINUE_LOW_TERM : KT_OFFER_CONTINUE;
}
