/** @file cKT_TransOffer.cpp A transfer offer's record: set-up, copies, the fee split, the term steppers and its saved form. */
#include "cKT_TransOffer.h"

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Money_Steps.h"
#include "KT_Positions.h"
#include "cBPC_Reader.h"
#include "cBPC_Writer.h"
#include "cKT_Person.h"
#include "cKT_Player.h"
#include "cKT_TransferList.h"

namespace {
constexpr int32_t TRANSOFFER_FEE_TABLE = 1;
// Upfront, the two clause shares and the instalment share divide 100 points, and this caps what
// lies outside the upfront part. Starting from the reset terms (100 upfront), the steppers' moves
// of ten therefore stop at 50 upfront. It also caps a clause share on its own.
constexpr uint8_t MAX_NON_UPFRONT = 50;
constexpr uint8_t MAX_INSTALMENTS = 12;
constexpr uint8_t MAX_SELL_ON = 30;
constexpr uint8_t MAX_CONDITION = 50;

// A loaded fee near the top of 32 bits rounds to 2^32 in single precision, which no amount holds: the most one
// holds is paid instead of a wrapped or undefined amount.
uint32_t Float_To_Money(float amount) {
    // Written as a negated comparison so that a NaN ends here too, along with zero and negative
    // amounts; converting those to an unsigned integer would be undefined.
    if (!(amount > 0.0f)) return 0;
    return amount >= 4294967296.0f ? UINT32_MAX : static_cast<uint32_t>(amount);
}
}  // namespace

// The order matters: Clear blanks both clubs and Reset_Terms blanks the player again, so the
// player and the bidding club can only be stored after them. Set_Player then also fills in the
// selling club.
cKT_TransOffer::cKT_TransOffer(cID player_id, cID bidding_club_id) {
    Clear();
    offer_id = cID();
    Reset_Terms();
    Set_Player(player_id);
    bidding_club = bidding_club_id;
}

// Blanks the parties and the contract terms but leaves the fee, payment terms, state, contract
// score and acceptance target alone; Reset_Terms and Reinitialise deal with those.
void cKT_TransOffer::Clear() {
    player = bidding_club = selling_club = cID();
    salary = goal_bonus = clean_sheet_bonus = signing_fee = 0;
    contract_years = 0;
    reserved = 0;
    // Two random bits moved up by one place give 0, 2, 4 or 6, so bit 0 stays clear. The flags
    // outside the two masks below survive.
    const uint8_t attitude = static_cast<uint8_t>((static_cast<uint32_t>(Random_Next()) & 3u) << 1);
    term_flags = static_cast<uint8_t>((term_flags & ~(TERM_FLAT_TARGET | TERM_ATTITUDE)) | attitude);
}

// Returns the club side of the offer to a new one: no fee, all upfront, no clauses. It also drops
// the player, so a caller that wants to keep him must set him again afterwards. The clubs and
// contract terms are not touched.
void cKT_TransOffer::Reset_Terms() {
    player = cID();
    club_score = best_club_score = 0;
    previous_state = 0;
    stamp = 0;
    fee = 0;
    clause_a_condition = clause_a_share = clause_b_condition = clause_b_share = sell_on_percent = 0;
    upfront_percent = 100;
    instalments = 0;
    state = STATE_NEW;
    counter_rounds = static_cast<uint8_t>(Random_Range(4, &Game_Random_Seed, 1));
    offer_flags &= OFFER_KEPT;
    // An ID with the transfer offer type but index 0: the kind is known, the offer is not yet
    // numbered.
    offer_id = cID(KTCORE_TYPEID_TransOffer, 0);
}

// Goes further than Clear: both scores and the term flags become 0, so no random attitude is drawn
// here. Reset_Terms comes last and gives the offer ID its type back.
void cKT_TransOffer::Reinitialise() {
    player = bidding_club = selling_club = cID();
    salary = goal_bonus = clean_sheet_bonus = signing_fee = 0;
    contract_years = 0;
    contract_score = acceptance_target = reserved = 0;
    term_flags = 0;
    offer_id = cID();
    Reset_Terms();
}

// The selling club follows from the player's contract club. With a null ID, or a player who cannot
// be found, the selling club keeps its earlier value.
void cKT_TransOffer::Set_Player(cID player_id) {
    player = player_id;
    if (player_id.GetValue() == 0) return;
    const cKT_Player* found = Find_Player();
    if (found != nullptr) selling_club = found->Get_Contract_Club_ID(nullptr);
}

cKT_Player* cKT_TransOffer::Find_Player() const {
    if (player.GetTypeIndex() != KTCORE_TYPEID_Player || player.GetItemIndex() == 0) return nullptr;
    return KT_Find_Player(player);
}

// Copies the parties and contract terms only; the target keeps its own offer ID, state, fee and
// payment terms.
void cKT_TransOffer::Copy_Base(const cKT_TransOffer& source, cKT_TransOffer& target) {
    target.player = source.player;
    target.bidding_club = source.bidding_club;
    target.selling_club = source.selling_club;
    target.salary = source.salary;
    target.goal_bonus = source.goal_bonus;
    target.clean_sheet_bonus = source.clean_sheet_bonus;
    target.signing_fee = source.signing_fee;
    target.contract_years = source.contract_years;
    target.contract_score = source.contract_score;
    target.acceptance_target = source.acceptance_target;
    target.reserved = source.reserved;
    // Merges bit by bit: the bits in TERM_COPIED come from the source, the others stay the
    // target's own.
    target.term_flags = static_cast<uint8_t>((target.term_flags & ~TERM_COPIED) | (source.term_flags & TERM_COPIED));
}

// Carries over the offer ID as well, so afterwards both objects answer to the same offer.
void cKT_TransOffer::Copy(const cKT_TransOffer& source, cKT_TransOffer& target) {
    Copy_Base(source, target);
    target.offer_id = source.offer_id;
    target.club_score = source.club_score;
    target.best_club_score = source.best_club_score;
    target.state = source.state;
    target.previous_state = source.previous_state;
    target.stamp = source.stamp;
    target.fee = source.fee;
    target.clause_a_condition = source.clause_a_condition;
    target.clause_a_share = source.clause_a_share;
    target.clause_b_condition = source.clause_b_condition;
    target.clause_b_share = source.clause_b_share;
    target.sell_on_percent = source.sell_on_percent;
    target.upfront_percent = source.upfront_percent;
    target.instalments = source.instalments;
    target.counter_rounds = source.counter_rounds;
    target.offer_flags =
        static_cast<uint8_t>((target.offer_flags & ~OFFER_COPIED) | (source.offer_flags & OFFER_COPIED));
}

void cKT_TransOffer::Set_Fee(uint32_t amount) {
    // An amount of 0 enters the rounding as the table's smallest step instead of as 0.
    fee = Round_To_Step(TRANSOFFER_FEE_TABLE, amount == 0 ? Smallest_Step(TRANSOFFER_FEE_TABLE) : amount);
}

// With shares of 1 and 1 beside 100 upfront, Get_Instalment_Share gives -2, and no instalments are
// due. Split_Fee turns a fee of 1,000,000 into 980,000 upfront and 10,000 for each clause, which
// adds up to the whole.
void cKT_TransOffer::Set_Agreed_Sale_Terms(uint32_t amount) {
    clause_a_condition = clause_a_share = clause_b_condition = clause_b_share = 1;
    sell_on_percent = 1;
    Set_Fee(amount);
    upfront_percent = 100;
    instalments = 0;
}

void cKT_TransOffer::Set_Stamp_From_Now(KT_GameTime minutes) { stamp = KT_Now() + minutes; }

// The instalment share is not stored but is what the other three leave of 100. The sum is made in
// int, so it can be negative, which is why callers test for <= 0.
int32_t cKT_TransOffer::Get_Instalment_Share() const {
    return 100 - upfront_percent - clause_a_share - clause_b_share;
}

// The clause amounts are parts of the whole fee, while the upfront percentage applies to what
// remains without them. A fee of 1,000,000 with clause A at 10, upfront 60 and 3 instalments
// leaves 900,000: 540,000 upfront, 3 payments of 120,000, and 100,000 for clause A.
cKT_Fee_Split cKT_TransOffer::Split_Fee() const {
    // Single precision, each conversion truncating, as the contract code later pays it.
    cKT_Fee_Split split;
    const float whole = static_cast<float>(fee);
    const float conditional = whole * static_cast<float>(clause_a_share + clause_b_share) / 100.0f;
    const float rest = whole - conditional;
    split.upfront = Float_To_Money(rest * static_cast<float>(upfront_percent) / 100.0f);
    // Rounded in single precision, a whole upfront of a large fee can pass the fee by one: nothing is left then.
    const float after_upfront = rest - static_cast<float>(split.upfront);
    // This is the amount of one payment, not their total, and the integer division drops the
    // remainder: 100 over 3 instalments gives 33. Testing the count first avoids a division by
    // zero.
    split.instalment = instalments == 0 || after_upfront <= 0.0f ? 0 : Float_To_Money(after_upfront) / instalments;
    // A large fee times its share passes 32 bits before the division brings it back.
    split.clause_a = static_cast<uint32_t>(static_cast<uint64_t>(whole * static_cast<float>(clause_a_share)) / 100);
    split.clause_b = static_cast<uint32_t>(static_cast<uint64_t>(whole * static_cast<float>(clause_b_share)) / 100);
    return split;
}

// --- Term steppers.

void cKT_TransOffer::Sell_On_Down() {
    if (sell_on_percent != 0) sell_on_percent = static_cast<uint8_t>(sell_on_percent - 5);
}

void cKT_TransOffer::Sell_On_Up() {
    // From 0, steps of five land exactly on 30, where the next one is refused.
    if (sell_on_percent < MAX_SELL_ON) sell_on_percent = static_cast<uint8_t>(sell_on_percent + 5);
}

// Makes the move first and undoes it if the limit is broken. From 60 upfront the step gives 50 and
// stands; from 50 it would give 40, so share, upfront and condition are all restored.
void cKT_TransOffer::Clause_A_Share_Up() {
    if (clause_a_share >= MAX_NON_UPFRONT) return;
    const uint8_t old_share = clause_a_share, old_upfront = upfront_percent, old_condition = clause_a_condition;
    clause_a_share = static_cast<uint8_t>(clause_a_share + 10);
    upfront_percent = static_cast<uint8_t>(upfront_percent - 10);
    if (clause_a_condition == 0) clause_a_condition = 10;
    // The three terms add up to 100 minus the upfront share, so this really tests whether upfront
    // fell below 50.
    if (clause_a_share + clause_b_share + Get_Instalment_Share() > MAX_NON_UPFRONT) {
        clause_a_share = old_share;
        upfront_percent = old_upfront;
        clause_a_condition = old_condition;
    }
}

void cKT_TransOffer::Clause_A_Share_Down() {
    if (clause_a_share == 0) return;
    clause_a_share = static_cast<uint8_t>(clause_a_share - 10);
    upfront_percent = static_cast<uint8_t>(upfront_percent + 10);
    // A clause without a share has no meaning, so its condition goes with it.
    if (clause_a_share == 0) clause_a_condition = 0;
}

// The first step creates the clause: from 100 upfront it gives condition 10, share 10 and upfront
// 90. Later steps raise only the condition, up to 50, and move no money.
void cKT_TransOffer::Clause_A_Condition_Up() {
    if (clause_a_condition == 0) {
        if (upfront_percent <= MAX_NON_UPFRONT) return;
        clause_a_condition = 10;
        if (clause_a_share == 0) {
            clause_a_share = 10;
            upfront_percent = static_cast<uint8_t>(upfront_percent - 10);
        }
    } else if (clause_a_condition < MAX_CONDITION) {
        clause_a_condition = static_cast<uint8_t>(clause_a_condition + 10);
    }
}

// Leaving condition 10 ends the clause and hands its whole share back: share 30 with upfront 60
// becomes upfront 90. A condition from 1 to 9 is left as it is.
void cKT_TransOffer::Clause_A_Condition_Down() {
    if (clause_a_condition == 10) {
        // Must come before the next line, which zeroes the share being returned.
        upfront_percent = static_cast<uint8_t>(upfront_percent + clause_a_share);
        clause_a_condition = clause_a_share = 0;
    } else if (clause_a_condition > 10) {
        clause_a_condition = static_cast<uint8_t>(clause_a_condition - 10);
    }
}

void cKT_TransOffer::Clause_B_Share_Down() {
    if (clause_b_share == 0) return;
    clause_b_share = static_cast<uint8_t>(clause_b_share - 10);
    upfront_percent = static_cast<uint8_t>(upfront_percent + 10);
    if (clause_b_share == 0) clause_b_condition = 0;
}

void cKT_TransOffer::Clause_B_Condition_Down() {
    if (clause_b_condition == 0) return;
    // A condition under ten drops to 0, since subtracting would wrap the byte.
    clause_b_condition = static_cast<uint8_t>(clause_b_condition < 10 ? 0 : clause_b_condition - 10);
    if (clause_b_condition == 0) {
        upfront_percent = static_cast<uint8_t>(upfront_percent + clause_b_share);
        clause_b_share = 0;
    }
}

// Clause B is refused for goalkeepers and defenders, and also when the player cannot be found.
bool cKT_TransOffer::Clause_B_Allowed() const {
    const cKT_Player* found = Find_Player();
    if (found == nullptr) return false;
    const uint8_t group = Get_Position_Group(found->Get_Position());
    return group != KT_POSITION_GROUP_GOALKEEPER && group != KT_POSITION_GROUP_DEFENCE;
}

// Returns 0 only when the player may not have this clause. A step refused by a limit still returns
// 1, so 1 does not mean that anything changed.
int32_t cKT_TransOffer::Clause_B_Share_Up() {
    if (!Clause_B_Allowed()) return 0;
    if (clause_b_share >= MAX_NON_UPFRONT) return 1;
    // The upfront share never falls under half: the step is refused before a byte could wrap.
    if (upfront_percent < MAX_NON_UPFRONT + 10) return 1;
    clause_b_share = static_cast<uint8_t>(clause_b_share + 10);
    upfront_percent = static_cast<uint8_t>(upfront_percent - 10);
    if (clause_b_condition == 0) clause_b_condition = 10;
    return 1;
}

// Uses the same return values as Clause_B_Share_Up. With a share in place only the condition
// moves; without one, 100 upfront becomes condition 10, share 10 and upfront 90.
int32_t cKT_TransOffer::Clause_B_Condition_Up() {
    if (!Clause_B_Allowed()) return 0;
    if (clause_b_condition >= MAX_CONDITION || upfront_percent < MAX_NON_UPFRONT) return 1;
    if (clause_b_share != 0) {
        clause_b_condition = static_cast<uint8_t>(clause_b_condition + 10);
        return 1;
    }
    // A clause without a share takes its first ten points from the upfront share, or is not made.
    if (upfront_percent < MAX_NON_UPFRONT + 10) return 1;
    clause_b_condition = static_cast<uint8_t>(clause_b_condition + 10);
    clause_b_share = 10;
    upfront_percent = static_cast<uint8_t>(upfront_percent - 10);
    return 1;
}

// Instalments need a share to pay out. From 100 upfront the first call takes ten points and sets
// one instalment; the second finds that share and only raises the count to 2. With clauses already
// at 50 nothing is left to take, so the call does nothing.
void cKT_TransOffer::Instalments_Up() {
    if (instalments >= MAX_INSTALMENTS) return;
    if (Get_Instalment_Share() <= 0) {
        if (clause_a_share + clause_b_share >= MAX_NON_UPFRONT) return;
        upfront_percent = static_cast<uint8_t>(upfront_percent - 10);
    }
    ++instalments;
}

void cKT_TransOffer::Instalments_Down() {
    if (instalments == 0) return;
    --instalments;
    // With no payments left, the instalment share returns to upfront: 70 upfront and clause A at
    // 10 become 90 upfront.
    if (instalments == 0) upfront_percent = static_cast<uint8_t>(100 - clause_a_share - clause_b_share);
}

void cKT_TransOffer::Upfront_Down() {
    if (upfront_percent <= MAX_NON_UPFRONT) return;
    upfront_percent = static_cast<uint8_t>(upfront_percent - 10);
    if (upfront_percent == 100) instalments = 0;
    // The ten points taken from upfront become instalment share, which needs at least one payment.
    if (instalments == 0) instalments = 1;
}

// Takes the ten points from the instalment share first, then from clause B, then from clause A.
// With 80 upfront and clause B at 10, one call gives 90 and ends the instalments; the next empties
// clause B and gives 100.
void cKT_TransOffer::Upfront_Up() {
    if (upfront_percent >= 100) return;
    if (Get_Instalment_Share() <= 0) {
        instalments = 0;
        // A reference, so the subtraction below changes the chosen member itself.
        uint8_t& share = clause_b_share != 0 ? clause_b_share : clause_a_share;
        if (share == 0) return;
        share = static_cast<uint8_t>(share - 10);
        upfront_percent = static_cast<uint8_t>(upfront_percent + 10);
        return;
    }
    upfront_percent = static_cast<uint8_t>(upfront_percent + 10);
    if (Get_Instalment_Share() <= 0) instalments = 0;
}

void cKT_TransOffer::Set_Upfront_And_Instalments(uint8_t upfront, uint8_t count) {
    upfront_percent = upfront;
    // Full upfront leaves nothing to spread, so the count passed in is ignored then.
    instalments = upfront == 100 ? 0 : count;
}

// --- Saved form.

void cKT_TransOffer::Write_Record(uint8_t* record) const {
    cBPC_Writer out(record, RECORD_SIZE);
    out.PutU32("player", player.GetValue());
    out.PutU32("bidding club", bidding_club.GetValue());
    out.PutU32("selling club", selling_club.GetValue());
    out.PutU32("salary", salary);
    out.PutU32("goal bonus", goal_bonus);
    out.PutU32("clean-sheet bonus", clean_sheet_bonus);
    out.PutU32("signing-on fee", signing_fee);
    out.PutU16("contract years", contract_years);
    // Signed scores travel as their 16-bit pattern: -1 is stored as 65535, and the cast in
    // Read_Record turns it back into -1.
    out.PutU16("contract score", static_cast<uint16_t>(contract_score));
    out.PutU16("acceptance target", static_cast<uint16_t>(acceptance_target));
    out.PutU16("reserved", static_cast<uint16_t>(reserved));
    out.PutU8("term flags", term_flags & TERM_COPIED);
    out.PutZeros("padding", 3);
    out.PutU32("offer id", offer_id.GetValue());
    out.PutU32("fee", fee);
    out.PutU32("stamp", stamp);
    out.PutU16("club score", static_cast<uint16_t>(club_score));
    out.PutU16("best club score", static_cast<uint16_t>(best_club_score));
    out.PutI32("state", state);
    out.PutI32("previous state", previous_state);
    for (uint8_t term : {clause_a_condition, clause_a_share, clause_b_condition, clause_b_share, sell_on_percent,
                         upfront_percent, instalments})
        out.PutU8("payment terms", term);
    out.PutU8("counter rounds", counter_rounds);
    out.PutU8("offer flags", offer_flags & OFFER_COPIED);
    out.PutZeros("spare", 3);
    out.PutU32("constant", RECORD_CONSTANT);
}

// Fills this offer directly while reading, so after a false result its fields may hold a mixture
// and should not be used. Flag bits outside the copied masks become 0 here, whereas Copy keeps the
// target's.
bool cKT_TransOffer::Read_Record(const uint8_t* record) {
    cBPC_Reader in(record, RECORD_SIZE);
    player = cID::FromValue(in.U32("player"));
    bidding_club = cID::FromValue(in.U32("bidding club"));
    selling_club = cID::FromValue(in.U32("selling club"));
    salary = in.U32("salary");
    goal_bonus = in.U32("goal bonus");
    clean_sheet_bonus = in.U32("clean-sheet bonus");
    signing_fee = in.U32("signing-on fee");
    contract_years = in.U16("contract years");
    contract_score = static_cast<int16_t>(in.U16("contract score"));
    acceptance_target = static_cast<int16_t>(in.U16("acceptance target"));
    reserved = static_cast<int16_t>(in.U16("reserved"));
    term_flags = in.U8("term flags") & TERM_COPIED;
    in.Skip("padding", 3);
    offer_id = cID::FromValue(in.U32("offer id"));
    fee = in.U32("fee");
    stamp = in.U32("stamp");
    club_score = static_cast<int16_t>(in.U16("club score"));
    best_club_score = static_cast<int16_t>(in.U16("best club score"));
    // The state must lie between the first and last known ones.
    state = in.I32In("state", STATE_FIRST, STATE_LAST);
    previous_state = in.I32("previous state");
    clause_a_condition = in.U8("clause A condition");
    clause_a_share = in.U8("clause A share");
    clause_b_condition = in.U8("clause B condition");
    clause_b_share = in.U8("clause B share");
    sell_on_percent = in.U8("sell-on percent");
    upfront_percent = in.U8("upfront percent");
    instalments = in.U8("instalments");
    counter_rounds = in.U8("counter rounds");
    offer_flags = in.U8("offer flags") & OFFER_COPIED;
    // The constant at the end is not checked: older saves may carry anything there.
    return in.IsOK();
}
