/** @file cKT_LoanOffer.cpp A loan request's answers: the lending club's, the player's, and its LOANS record. */
#include "BPC_Random.h"
#include "cBPC_Reader.h"
#include "cBPC_Writer.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_LoanList.h"
#include "cKT_Player.h"
#include "cKT_TransferList.h"

namespace {
using Loan = cKT_LoanOffer;
using LoanOffer_Player = cKT_Player;

constexpr uint16_t LOAN_LISTED = LoanOffer_Player::TS_LOAN_64 | LoanOffer_Player::TS_LOAN_128;
constexpr uint16_t TRANSFER_LISTED = LoanOffer_Player::TS_TRANSFER_8 | LoanOffer_Player::TS_TRANSFER_16 | LoanOffer_Player::TS_TRANSFER_32 | LoanOffer_Player::TS_TRANSFER_0x2000;
// TS_TRANSFER_16 is also in TRANSFER_LISTED, so a player of class 1 can still give the bigger-club
// answer.
constexpr uint16_t WANTS_BIGGER_CLUB = LoanOffer_Player::TS_CONTRACT_2 | LoanOffer_Player::TS_TRANSFER_16;
constexpr int32_t LOANOFFER_STAR_RATING = 80;

// Acceptance in percent by rating row and player class; classes 4 and 5 are never picked.
constexpr int32_t CLUB_ACCEPTANCE[4][7] = {{100, 100, 100, 100, 100, 100, 100},
                                           {100, 75, 100, 0, 75, 0, 90},
                                           {90, 50, 75, 0, 25, 0, 75},
                                           {75, 25, 50, 0, 10, 0, 25}};
constexpr int32_t PERIOD_ACCEPTANCE[Loan::PERIODS][7] = {{100, 100, 100, 100, 100, 100, 100},
                                                         {100, 50, 50, 50, 50, 50, 50},
                                                         {100, 50, 50, 50, 50, 50, 50}};
// An AI lender's consent by period and class: loan-listed, transfer-listed, willing.
constexpr int32_t CONSENT[Loan::PERIODS][3] = {{100, 50, 100}, {80, 30, 50}, {50, 10, 30}};

// Gives the column for both acceptance tables. The first match wins: a player who is both
// loan-listed and transfer-listed is class 0.
int32_t Player_Class(uint16_t status) {
    if ((status & LOAN_LISTED) != 0) return 0;
    if ((status & TRANSFER_LISTED) != 0) return 1;
    if ((status & LoanOffer_Player::TS_CONTRACT_2) != 0) return 2;
    if ((status & LoanOffer_Player::TS_CONTRACT_4) != 0) return 3;
    return 6;
}

// A club that is not found counts as rating 0. Equal ratings or a lender up to 5 better give row
// 1, a lead of 6 to 15 gives row 2, and 16 or more row 3. A better borrower gives row 0, where
// every class has 100.
int32_t Rating_Row(cKT_Club* lender, cKT_Club* borrower) {
    cKT_Club_Services& services = KT_Club_Services();
    const int32_t lending = lender != nullptr ? services.Get_Rating(*lender) : 0;
    const int32_t borrowing = borrower != nullptr ? services.Get_Rating(*borrower) : 0;
    if (lending < borrowing) return 0;
    if (lending - borrowing <= 5) return 1;
    return lending - borrowing <= 15 ? 2 : 3;
}

// The cast to unsigned comes before the remainder, so a negative random number still yields 0 to
// 99.
int32_t Draw_Percent() { return static_cast<int32_t>(static_cast<uint32_t>(Random_Next()) % 100u); }
}  // namespace

// Answers in two stages: the move to the borrowing club, then the period unless club_only is set.
// The outcome depends on random draws, so repeating a call can change the answer as well as use up
// a round.
int32_t cKT_LoanOffer::Evaluate(bool club_only) {
    const uint32_t rounds = Get_Rounds();
    if (rounds == 0) return NO_ROUNDS;
    // The round is spent before anything is tested, so an unknown player or a refusal costs one
    // too.
    Set_Rounds(rounds - 1);
    cKT_Player* found = KT_Find_Player(player);
    if (found == nullptr) return REFUSED;
    const uint16_t ts = found->Get_Transfer_Status();
    const int32_t column = Player_Class(ts);
    const int32_t row = Rating_Row(KT_Find_Club(lending_club), KT_Find_Club(borrowing_club));
    if (CLUB_ACCEPTANCE[row][column] < Draw_Percent()) {
        if ((ts & WANTS_BIGGER_CLUB) != 0) return REFUSED_BIGGER_CLUB;
        if (found->Is_Transfer_Listed() || found->Is_Contract_Listed()) return REFUSED_LISTED;
        return REFUSED;
    }
    if (club_only) return ACCEPTED;
    const int32_t asked = Get_Period();
    // refused_period is an exclusive upper bound: once period 1 has been refused, 1 and 2 fail
    // here without a draw while 0 stays open. The history entry's period below works the same way.
    if (static_cast<uint32_t>(asked) >= refused_period) return REFUSED_PERIOD;
    if (const cKT_LoanOffer* history = KT_LoanList().Find_History_Entry(player);
        history != nullptr && asked >= history->Get_Period())
        return REFUSED_PERIOD;
    // A player rated 80 or more considers period 2 alone. This refusal leaves refused_period as it
    // was; only a lost draw further down lowers it.
    if (found->Calc_Current_Rating() >= LOANOFFER_STAR_RATING && asked != 2) return REFUSED_PERIOD;
    if (Draw_Percent() < PERIOD_ACCEPTANCE[asked][column]) return ACCEPTED;
    refused_period = static_cast<uint32_t>(asked);
    return REFUSED_PERIOD;
}

int32_t cKT_LoanOffer::Player_Agrees() const {
    const cKT_Player* found = KT_Find_Player(player);
    if (found == nullptr) return 0;
    return found->Is_Loan_Listed() || KT_Club_Services().Is_Loan_Willing(*found) ? 1 : 0;
}

// The player's standing picks the CONSENT column, with loan-listed before transfer-listed before
// willing. A player who fits none is refused without using up a random number. Get_Period must be
// below PERIODS, as it indexes the table.
bool cKT_LoanOffer::Draw_Club_Consent() const {
    const cKT_Player* found = KT_Find_Player(player);
    if (found == nullptr) return false;
    int32_t kind = -1;
    if (found->Is_Loan_Listed()) {
        kind = 0;
    } else if (found->Is_Transfer_Listed()) {
        kind = 1;
    } else if (KT_Club_Services().Is_Loan_Willing(*found)) {
        kind = 2;
    }
    if (kind < 0) return false;
    const auto weight = static_cast<int32_t>(Get_Weight());
    // Integer arithmetic throughout. Weight 50 gives a factor of 75 + 25 = 100 and leaves the
    // table value alone; weight 0 gives 75 + 12 = 87, so 80 becomes 69.
    const int32_t chance = CONSENT[Get_Period()][kind] * (75 + (weight + 50) / 4) / 100;
    return Draw_Percent() < chance;
}

// The fields go out in a fixed order that Read_Record must repeat. With low bits 1, weight 50 and
// 3 rounds, the saved terms are 1 + 400 + 1536 = 1937.
void cKT_LoanOffer::Write_Record(uint8_t* record) const {
    // The saved terms keep bits 0-2, then the weight, then the rounds.
    const uint32_t saved_terms = (terms & 0x7u) | (Get_Weight() << 3) | (Get_Rounds() << 9);
    cBPC_Writer out(record, RECORD_SIZE);
    out.PutU32("loan id", loan_id.GetValue());
    out.PutU32("player", player.GetValue());
    out.PutU32("borrowing club", borrowing_club.GetValue());
    out.PutI32("period", period);
    out.PutU32("refused period", refused_period);
    out.PutI32("status", status);
    out.PutU32("stamp", stamp);
    out.PutU32("lending club", lending_club.GetValue());
    out.PutU32("terms", saved_terms);
    out.PutU32("constant", RECORD_CONSTANT);
}

// Every field is assigned before the status is tested, so after a false result the object holds
// the refused data and the caller must discard it. The trailing constant is not read back.
bool cKT_LoanOffer::Read_Record(const uint8_t* record) {
    cBPC_Reader in(record, RECORD_SIZE);
    loan_id = cID::FromValue(in.U32("loan id"));
    player = cID::FromValue(in.U32("player"));
    borrowing_club = cID::FromValue(in.U32("borrowing club"));
    period = in.I32("period");
    refused_period = in.U32("refused period");
    status = in.I32("status");
    stamp = in.U32("stamp");
    lending_club = cID::FromValue(in.U32("lending club"));
    const uint32_t saved_terms = in.U32("terms");
    // Bits of terms outside TERMS_OWN keep their present value. The weight and rounds then go in
    // through their setters, because their places in the saved word are independent of those in
    // memory.
    terms = (terms & ~TERMS_OWN) | (saved_terms & 0x7u);
    Set_Weight((saved_terms >> 3) & 0x3Fu);
    Set_Rounds((saved_terms >> 9) & 0x7u);
    return status >= STATUS_FIRST && status <= STATUS_LAST;
}
