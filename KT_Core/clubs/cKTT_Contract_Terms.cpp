/** @file cKTT_Contract_Terms.cpp A player's contract: made from agreed terms or a move, re-termed, and paid day by day. */
#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "cKTT_Contract.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Contract_Services.h"
#include "cKT_Contracts.h"
#include "cKT_Mover.h"
#include "cKT_Player.h"
#include "cKT_Save_Result.h"
#include "kt_core.h"

namespace {
// Builds players' contracts from offers, moves or a whole squad, changes their terms, and pays
// them as the days pass. Creation stores the terms in the contract and copies its end, wage and
// state into the player's record, so the two must be changed together. Booked matches raise small
// counters packed into clause_word and count_word; Update later turns those counters into money
// through cKT_Accounts and zeroes them. Wage, bonuses and signing-on fee wait for the active state
// in the player's wage word, whereas instalments and clause payments do not.
constexpr int32_t KIND_WAGE = 0;
constexpr int32_t KIND_GOAL_BONUS = 1;
constexpr int32_t KIND_CLEAN_SHEET_BONUS = 2;
constexpr int32_t KIND_SIGNING_FEE = 3;
// These numbers index the category table in cKT_Accounts.cpp, and TransferMoney treats 4 and 5
// specially, so they must agree with the values there.
constexpr int32_t CONTRACT_TERMS_KIND_FEE_RECEIVED = 4;
constexpr int32_t CONTRACT_TERMS_KIND_FEE_PAID = 5;
// While one of these flags is set, Update keeps a contract whose club is not the current user's.
// Wage and bonus flags do not hold it.
constexpr uint32_t PENDING = cKTT_Contract::TERM_INSTALMENTS | cKTT_Contract::TERM_GOALS_CLAUSE |
                             cKTT_Contract::TERM_APPEARANCES_CLAUSE | cKTT_Contract::TERM_SELL_ON;
// Lies outside COUNT_SAVED_BITS, so neither the record nor the checksum carries it.
constexpr uint32_t COUNT_BIT_24 = 1u << 24;

cKT_Player* Contract_Terms_Player_Of(cID id) {
    // Item index 0 means no player. The type test keeps an id of another kind from being used as
    // an index into the players.
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Player || id.GetItemIndex() == 0) return nullptr;
    return KT_Game_Core->players.Item_At(id.GetItemIndex());
}

// Works for widths below 32, since shifting 1u by 32 is undefined.
uint32_t Field(uint32_t word, int32_t first, int32_t width) { return (word >> first) & ((1u << width) - 1u); }
uint32_t With_Field(uint32_t word, int32_t first, int32_t width, uint32_t value) {
    // A value too wide for its field loses its high bits instead of spilling into the neighbour: 9
    // put into a 3-bit field is stored as 1.
    const uint32_t mask = ((1u << width) - 1u) << first;
    return (word & ~mask) | ((value << first) & mask);
}

// 00:00 on 30 June, `seasons` years after this one.
KT_GameTime June_End(int32_t seasons) {
    BPC_PackedTime today = 0;
    Decompose_Time(cKT_Contract::Now(), &today);
    // The year is counted from today's calendar year, not from the season: one season signed in
    // March 2005 or in October 2005 ends on 30 June 2006 either way.
    const BPC_PackedTime end = Make_Packed_Time(30, 6, Packed_Year(today) + static_cast<uint32_t>(seasons));
    return Recompose_Time(&end);
}

// The player's wage word: the wage in bits 0-17, the state in bits 18-19 (`clear` bits cleared first).
void Store_Wage(cKT_Player& player, uint32_t wage, uint32_t clear, uint32_t state) {
    const uint32_t word = (player.Get_Wage_Word() & ~clear) | (wage & cKTT_Contract::WAGE_BITS);
    // State 0 means "leave the state as it is"; another state replaces both state bits whatever
    // `clear` covered.
    player.Set_Wage_Word(state == 0 ? word : With_Field(word, cKTT_Contract::STATE_SHIFT, 2, state));
}
}  // namespace

void cKTT_Contract::Set_Flag(uint32_t flag, bool on) { term_flags = on ? term_flags | flag : term_flags & ~flag; }
// Setting a term to 0 also drops its flag, which is how a term is removed.
void cKTT_Contract::Set_Term(uint32_t& field, uint32_t value, uint32_t flag) {
    field = value;
    Set_Flag(flag, value != 0);
}
void cKTT_Contract::Set_Goal_Bonus(uint32_t value) { Set_Term(goal_bonus, value, TERM_GOAL_BONUS); }
void cKTT_Contract::Set_Clean_Sheet_Bonus(uint32_t value) { Set_Term(clean_sheet_bonus, value, TERM_CLEAN_SHEET_BONUS); }
void cKTT_Contract::Set_Signing_Fee(uint32_t value) { Set_Term(signing_fee, value, TERM_SIGNING_FEE_DUE); }
void cKTT_Contract::Set_Fee(uint32_t value) { Set_Term(fee, value, TERM_FEE); }
void cKTT_Contract::Set_Wage(uint32_t value) { Set_Term(wage, value, TERM_WAGE); }
void cKTT_Contract::Set_Goals_Clause(uint32_t percent, uint32_t condition) {
    clause_word = With_Field(With_Field(clause_word, 14, 7, percent), 21, 7, condition);
    // The flag is judged on the stored 7 bits, not on the arguments: a percentage of 128 is stored
    // as 0 and leaves the clause off.
    Set_Flag(TERM_GOALS_CLAUSE, Field(clause_word, 14, 7) != 0 && Field(clause_word, 21, 7) != 0);
}
void cKTT_Contract::Set_Appearances_Clause(uint32_t percent, uint32_t condition) {
    clause_word = With_Field(With_Field(clause_word, 0, 7, percent), 7, 7, condition);
    Set_Flag(TERM_APPEARANCES_CLAUSE, Field(clause_word, 0, 7) != 0 && Field(clause_word, 7, 7) != 0);
}
void cKTT_Contract::Set_Instalments(uint32_t percent, uint32_t count) {
    // Reads the fee already stored, so Set_Fee has to run first. The fee is cut to whole hundreds
    // before the rest: 1,250,050 at 60% in 4 parts gives 12,500 * 60 / 4 = 187,500 each. A count
    // of 0 must not reach the division.
    instalment = count == 0 ? 0 : static_cast<uint32_t>(uint64_t{fee / 100} * percent / count);
    instalments_left = count;
    Set_Flag(TERM_INSTALMENTS, percent != 0 && count != 0);
}

void cKTT_Contract::Count_Match(uint32_t goals, bool clean_sheet) {
    // Unpaid goals are counted with or without a goal bonus; Update reads them only when the bonus
    // flag is set. The clause counters below need their flag already here.
    clause_word = With_Field(clause_word, 28, 4, Field(clause_word, 28, 4) + goals);
    if ((term_flags & TERM_GOALS_CLAUSE) != 0) count_word = With_Field(count_word, 10, 7, Field(count_word, 10, 7) + goals);
    if ((term_flags & TERM_APPEARANCES_CLAUSE) != 0)
        count_word = With_Field(count_word, 17, 7, Field(count_word, 17, 7) + 1);
    if (clean_sheet) count_word = With_Field(count_word, 7, 3, Field(count_word, 7, 3) + 1);
}

void cKTT_Contract::Count_Result_Entry(const cKT_Save_Result& result, int32_t side, int32_t entry, bool side_kept_clean) {
    constexpr uint32_t CLEAN_SHEET_MINUTES = 70;
    const cKT_Result_Entry line = result.Get_Entry(side, entry);
    const cID player = result.Get_Lineup_Player(side, entry);
    if (line.minutes == 0 || player.GetItemIndex() == 0) return;
    cKT_Contract* found = KT_Contracts().Find_Person_Contract(player);
    // The kind test is what makes the cast to cKTT_Contract below valid.
    if (found == nullptr || found->Get_Kind() != KIND_TRANSFER) return;
    const int32_t goals = result.Get_Player_Stat(player, cKT_Save_Result::STAT_GOALS, &line);
    // A substitute who came on early counts as well as a starter; a player sent off does not.
    const bool clean_sheet = side_kept_clean && line.minutes >= CLEAN_SHEET_MINUTES &&
                             result.Get_Player_Stat(player, cKT_Save_Result::STAT_SENT_OFF, &line) == 0;
    // A negative goal figure is taken as 0, because converting it to unsigned would fill the
    // counters with a huge number.
    static_cast<cKTT_Contract*>(found)->Count_Match(static_cast<uint32_t>(goals > 0 ? goals : 0), clean_sheet);
}

int32_t cKTT_Contract::Get_Months_Left() const {
    // A month is a flat 30 days and part months are dropped: 45 days left are 64,800 minutes,
    // which gives 1.
    return static_cast<int32_t>((static_cast<int64_t>(end) - Now()) / static_cast<int64_t>(MONTH_MINUTES));
}

int32_t cKTT_Contract::Get_Seasons_Left() const {
    BPC_PackedTime today = 0;
    Decompose_Time(Now(), &today);
    // Whole years left, plus one from June to December. In August, a contract ending next June has
    // no whole year left and still counts as 1 season.
    return static_cast<int32_t>((static_cast<int64_t>(end) - Now()) / static_cast<int64_t>(YEAR_MINUTES)) +
           (Packed_Month(today) > 5 ? 1 : 0);
}

int32_t cKTT_Contract::Get_Contract_Years_For_Age(cID player) {
    const cKT_Player* found = Contract_Terms_Player_Of(player);
    return found != nullptr ? cKT_Player::Contract_Seasons_For_Age(found->Get_Age()) : 1;
}

cKTT_Contract* cKTT_Contract::Create_From_Offer(const cKTT_Offer_Terms& offer, uint32_t state) {
    cKT_Player* player = Contract_Terms_Player_Of(offer.player);
    if (player == nullptr) return nullptr;
    auto contract = std::make_unique<cKTT_Contract>();
    contract->person = offer.player;
    contract->club = offer.club;
    contract->Set_Signing_Fee(offer.signing_fee);
    contract->Set_Fee(offer.fee);
    // What the upfront and clause percentages leave over is paid in instalments: 100 - 40 - 10 -
    // 10 leaves 40%.
    const uint8_t rest = static_cast<uint8_t>(100 - offer.upfront_percent - offer.appearances_percent -
                                              offer.goals_percent);
    contract->Set_Instalments(rest, offer.instalment_count);
    contract->Set_Appearances_Clause(offer.appearances_percent, offer.appearances_condition);
    contract->Set_Goals_Clause(offer.goals_percent, offer.goals_condition);
    contract->count_word = With_Field(contract->count_word, 0, 7, offer.sell_on_percent);
    contract->Set_Wage(offer.salary);
    contract->Set_Goal_Bonus(offer.goal_bonus);
    contract->Set_Clean_Sheet_Bonus(offer.clean_sheet_bonus);
    contract->count_word = With_Field(contract->count_word, 7, 3, 0);
    contract->clause_word = With_Field(contract->clause_word, 28, 4, 0);
    contract->end = June_End(offer.contract_years);
    player->Set_Contract_Expiry(contract->end);
    // A move's contract starts from a cleared wage word and waits for the player's side.
    const uint32_t cleared = state == STATE_MOVED ? 0x7FFFFu : (WAGE_BITS | (0x3u << STATE_SHIFT));
    // For a state other than 0 both masks lead to the same word, as Store_Wage overwrites bits
    // 18-19 itself.
    Store_Wage(*player, offer.salary, cleared, state);
    contract->start = Now();
    // Taken before ownership moves to the base-class pointer the list accepts. It is handed out
    // only after the list answers 1; otherwise `owned` may destroy the object on return and the
    // pointer would dangle.
    cKTT_Contract* raw = contract.get();
    std::unique_ptr<cKT_Contract> owned = std::move(contract);
    return KT_Contracts().Add_Contract(owned) == 1 ? raw : nullptr;
}

cKTT_Contract* cKTT_Contract::Create_For_Move(const cKT_Mover& move) {
    cKTT_Offer_Terms terms;
    const cID player = move.Get_ID_Word(cKT_Mover::PLAYER_ID);
    const cID club_to = move.Get_ID_Word(cKT_Mover::CLUB_TO_ID);
    if (Contract_Terms_Player_Of(player) == nullptr) return nullptr;
    KT_Contract_Services().Generate_Offer_Terms(player, club_to, 1, &terms);
    // The ids are set after the terms are generated, so they hold whatever the generator wrote.
    terms.player = player;
    terms.club = club_to;
    return Create_From_Offer(terms, STATE_MOVED);
}

void cKTT_Contract::Set_Player_Terms(cID player_id, uint32_t new_wage, int32_t seasons, uint32_t bonus) {
    cKT_Player* player = Contract_Terms_Player_Of(player_id);
    cKT_Contract* found = KT_Contracts().Find_Person_Contract(player_id);
    if (player == nullptr || found == nullptr || found->Get_Kind() != KIND_TRANSFER) return;
    auto* contract = static_cast<cKTT_Contract*>(found);
    contract->Set_Wage(new_wage);
    const uint8_t position = player->Get_Position();
    // The position decides which bonus is set: 1-5, 7 and 8 get clean sheets; 9-14, 16-18 and
    // position group 3 get goals. Other positions keep the bonuses they had.
    if ((position >= 1 && position <= 5) || position == 7 || position == 8) {
        contract->Set_Clean_Sheet_Bonus(bonus);
    } else if ((position >= 9 && position <= 14) || (position >= 16 && position <= 18) ||
               Get_Position_Group(position) == 3) {
        contract->Set_Goal_Bonus(bonus);
    }
    // Clearing just the wage bits and passing state 0 keeps the contract state, so new terms do
    // not start payments for a contract still waiting after a move.
    Store_Wage(*player, new_wage, WAGE_BITS, 0);
    contract->end = June_End(seasons);
    player->Set_Contract_Expiry(contract->end);
    contract->count_word &= ~COUNT_BIT_24;
    contract->start = Now();
}

void cKTT_Contract::Create_Squad_Contracts(int32_t club_index) {
    if (KT_Game_Core == nullptr) return;
    const cKT_Club* club = KT_Game_Core->clubs.Get(club_index);
    if (club == nullptr) return;
    const std::vector<cID> squad = club->staff.squad;  // contracts may not change the squad, but a copy is safe
    for (cID player_id : squad) {
        const cKT_Player* player = Contract_Terms_Player_Of(player_id);
        if (player == nullptr) continue;
        cKTT_Offer_Terms terms;
        KT_Contract_Services().Generate_Offer_Terms(player_id, club->id, 0, &terms);
        terms.player = player_id;
        terms.club = club->id;
        // The draw is made unsigned so that the remainder is 0-2 and the length 1-3 years; a
        // negative draw could otherwise give less than 1.
        terms.contract_years = 1 + static_cast<int32_t>(static_cast<uint32_t>(Random_Next()) % 3);
        terms.signing_fee = 0;
        // Created in the default active state, then dated back a year, because Create_From_Offer
        // sets the start to now.
        if (cKTT_Contract* contract = Create_From_Offer(terms)) contract->start = Now() - YEAR_MINUTES;
    }
}

void cKTT_Contract::Pay_Fee_Part(uint32_t amount) const {
    const cID user_club = KT_Current_User_Club();
    const auto money = static_cast<KT_Money>(amount);
    // The contract's club is the buyer. If it is the user's, the amount is booked as a fee paid;
    // otherwise the user's club is taken as the seller and receives it.
    if (club == user_club) {
        cKT_Accounts::TransferMoney(cID(), club, money, CONTRACT_TERMS_KIND_FEE_PAID);
    } else {
        cKT_Accounts::TransferMoney(user_club, club, money, CONTRACT_TERMS_KIND_FEE_RECEIVED);
    }
}

int32_t cKTT_Contract::Update() {
    cKT_Player* player = Contract_Terms_Player_Of(person);
    // Tested before the player is checked, so the contract of a missing player still goes when its
    // term runs out.
    if (Is_Ended()) {
        KT_Clear_Player_Contract_State(person);
        return DELETE;
    }
    if (player == nullptr) {
        // Its person is looked at again each day; the contract stays until he resolves or it is removed.
        BPC_WarningPrintf("Player contract of a missing player [%u]\n", person.GetValue());
        return NOTHING;
    }
    int32_t answer = NOTHING;
    if (club != KT_Current_User_Club() && (term_flags & PENDING) == 0) {
        KT_Clear_Player_Contract_State(person);
        answer = DELETE;
    }
    // The checks above run on every call; the payments below run at most once a day.
    if (!Is_New_Day()) return answer;
    // In the moved state the match counters keep their values here, unpaid, until the state
    // becomes active.
    if (Field(player->Get_Wage_Word(), STATE_SHIFT, 2) == STATE_ACTIVE) {
        const uint32_t goals = Field(clause_word, 28, 4);
        if ((term_flags & TERM_GOAL_BONUS) != 0 && goals != 0) {
            cKT_Accounts::TransferMoney(person, club, static_cast<KT_Money>(goals * goal_bonus), KIND_GOAL_BONUS);
            // Zeroed once paid, or the same goals would be paid again the next day. Three goals at
            // 500 post 1,500.
            clause_word = With_Field(clause_word, 28, 4, 0);
            answer = PAY;
        }
        const uint32_t clean_sheets = Field(count_word, 7, 3);
        if ((term_flags & TERM_CLEAN_SHEET_BONUS) != 0 && clean_sheets != 0) {
            cKT_Accounts::TransferMoney(person, club, static_cast<KT_Money>(clean_sheets * clean_sheet_bonus),
                                        KIND_CLEAN_SHEET_BONUS);
            count_word = With_Field(count_word, 7, 3, 0);
            answer = PAY;
        }
        if ((term_flags & TERM_SIGNING_FEE_DUE) != 0) {
            cKT_Accounts::TransferMoney(person, club, static_cast<KT_Money>(signing_fee), KIND_SIGNING_FEE);
            // Dropping the flag makes this a single payment; the amount itself stays in
            // signing_fee.
            term_flags &= ~TERM_SIGNING_FEE_DUE;
            answer = PAY;
        }
        // The wage is charged to the club the player's record names, not to the contract's own
        // club, and it does not change the answer.
        if (Day_Of_Month() == PAY_DAY)
            cKT_Accounts::TransferMoney(person, player->Get_Club_ID(nullptr), static_cast<KT_Money>(wage), KIND_WAGE);
    }
    const bool new_month = KT_Game_Core != nullptr && (KT_Game_Core->clock.flags & KT_CLOCK_NEW_MONTH) != 0;
    if (new_month && (term_flags & TERM_INSTALMENTS) != 0) {
        // The flag falls one month start after the last payment: with 2 instalments, the first two
        // month starts pay and the third clears it, so the contract counts as pending until then.
        if (instalments_left > 0) {
            Pay_Fee_Part(instalment);
            --instalments_left;
        } else {
            term_flags &= ~TERM_INSTALMENTS;
        }
    }
    // The count must exceed the condition: with a condition of 10 the clause pays once 11
    // appearances are counted.
    if ((term_flags & TERM_APPEARANCES_CLAUSE) != 0 && Field(clause_word, 7, 7) < Field(count_word, 17, 7)) {
        // The product is made in 64 bits, since 50 * 100,000,000 no longer fits in 32. Ten percent
        // of a 5,000,000 fee pays 500,000.
        Pay_Fee_Part(static_cast<uint32_t>(uint64_t{Field(clause_word, 0, 7)} * fee / 100));
        term_flags &= ~TERM_APPEARANCES_CLAUSE;
        count_word = With_Field(count_word, 17, 7, 0);
        // Fourteen bits wipe the percentage and the condition together, so the clause cannot pay
        // twice.
        clause_word = With_Field(clause_word, 0, 14, 0);
    }
    if ((term_flags & TERM_GOALS_CLAUSE) != 0 && Field(clause_word, 21, 7) < Field(count_word, 10, 7)) {
        Pay_Fee_Part(static_cast<uint32_t>(uint64_t{Field(clause_word, 14, 7)} * fee / 100));
        term_flags &= ~TERM_GOALS_CLAUSE;
        count_word = With_Field(count_word, 10, 7, 0);
        // Stops at bit 27, leaving the unpaid goals in bits 28-31 for the goal bonus.
        clause_word = With_Field(clause_word, 14, 14, 0);
    }
    return answer;
}
