/** @file NDS_Negotiation_Primers.cpp The negotiation screens' fields: the deal of the user's running conversation
 * shown, and its terms stepped. */
#include "NDS_Negotiation_Primers.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Offer_Talks.h"
#include "KT_Positions.h"
#include "NDS_Club_Common.h"
#include "NDS_Inbox_Common.h"
#include "NDS_Player_Common.h"
#include "cKT_Communicator.h"
#include "cKT_Locale.h"
#include "cKT_Player.h"
#include "cKT_TransOffer.h"
#include "cKT_TransferList.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"

namespace {

// Fills and edits the fields of contexts 27 to 31 from the current user's running conversation.
// Each working primer first finds its deal: context 27 looks up the transfer offer that the talk
// names, while 28, 30 and 31 use the single record behind NDS_Negotiation(), valid only while its
// subject equals the talk's. An edit reads the step or the selected row, holds the result in
// range, writes it straight into the deal and then shows it. A deal that can't be found makes the
// primer answer 0. Two fields, 644 and 648, also report back on submission by writing into the
// talk's event buffer.
constexpr int32_t NDS_NEGOTIATION_DEAL = 27;
constexpr int32_t NDS_NEGOTIATION_OFFER = 28;
constexpr int32_t NDS_NEGOTIATION_STAFF = 29;
constexpr int32_t NDS_NEGOTIATION_TERMS = 30;
constexpr int32_t NDS_NEGOTIATION_REPLY = 31;

// Core string numbers, the plural beside its singular; NDS_Negotiation_Length picks between the
// two.
constexpr int32_t NDS_NEGOTIATION_MONTHS = 153, NDS_NEGOTIATION_MONTH = 157;
constexpr int32_t NDS_NEGOTIATION_YEARS = 154, NDS_NEGOTIATION_YEAR = 158;
// The first of three consecutive strings, one for each choice; 159 stands in for a choice outside
// them.
constexpr int32_t NDS_NEGOTIATION_UNKNOWN = 159, NDS_NEGOTIATION_FIRST_CHOICE = 177;
constexpr int32_t NDS_NEGOTIATION_YES = 199, NDS_NEGOTIATION_NO = 200;
// The floor of every stepped money amount, the transfer fee as well as the contract terms.
constexpr int64_t NDS_NEGOTIATION_LEAST_MONEY = 500;
constexpr int32_t NDS_NEGOTIATION_CHOICES = 3;
constexpr int32_t NDS_NEGOTIATION_PERCENT_ROWS = 6;  // 50, 60, ..., 100
// The selling club's talk about the user's bid: its counter-offer screen edits the deal.
constexpr int32_t NDS_NEGOTIATION_SELLER_TALK = 11;

// --- What every field finds first.

// The subject of the current user's conversation; the null ID without a user or a subject.
cID NDS_Negotiation_Subject() {
    const cKT_Communicator* communicator = NDS_Inbox_Communicator();
    return communicator != nullptr ? communicator->Subject : cID();
}

int32_t NDS_Negotiation_Topic() {
    const cKT_Communicator* communicator = NDS_Inbox_Communicator();
    // No communicator reads as topic 0, which is none of the topics the primers here ask for.
    return communicator != nullptr ? communicator->Script_Number : 0;
}

// The default for c lets callers name two topics; it only has to be a number that no topic uses.
bool NDS_Negotiation_Topic_Is(int32_t a, int32_t b, int32_t c = -1) {
    const int32_t topic = NDS_Negotiation_Topic();
    return topic == a || topic == b || topic == c;
}

// The selling club's talk waits for the counter-offer screen: only then may it change the terms, which the talk
// puts back when no offer is made.
bool NDS_Negotiation_Countering() {
    // A true result also promises a communicator with an event buffer, and
    // NDS_Negotiation_Make_Offer relies on that when it writes its mark.
    const cKT_Communicator* communicator = NDS_Inbox_Communicator();
    return communicator != nullptr && communicator->Script_Number == NDS_NEGOTIATION_SELLER_TALK &&
           communicator->Request.Pending_Event == KT_EVENT_COUNTER_OFFER && communicator->Event_Buffer != nullptr;
}

// The player's talk about his demands waits for the contract screen: only then do the user's terms go to him.
bool NDS_Negotiation_Offering_Terms() {
    // As with the counter-offer, true means the communicator and its buffer exist; the code that
    // reads or writes the terms words asks this first and then dereferences both.
    const cKT_Communicator* communicator = NDS_Inbox_Communicator();
    return communicator != nullptr && communicator->Request.Pending_Event == KT_EVENT_PLAYER_TERMS_OFFER &&
           communicator->Event_Buffer != nullptr;
}

// The transfer deal the subject names, else the offer of the message that started the talk; null for none.
cKT_TransOffer* NDS_Negotiation_Transfer() {
    const cKT_Communicator* communicator = NDS_Inbox_Communicator();
    if (communicator == nullptr) return nullptr;
    cID deal = communicator->Subject;
    // The subject wins when it is itself a transfer offer; only a subject of another type, such as
    // a player, falls back to the talk's deal.
    if (deal.GetTypeIndex() != KTCORE_TYPEID_TransOffer) deal = communicator->Deal;
    // Offer numbers start at 0: the type alone names a deal.
    if (deal.GetTypeIndex() != KTCORE_TYPEID_TransOffer) return nullptr;
    cKT_TransOffer* offer = KT_TransferList().Find_Offer_By_ID(deal);
    // An offer that is found but no longer in use counts as no deal, so callers need only the null
    // test.
    return offer != nullptr && offer->Is_In_Use() ? offer : nullptr;
}

// The kept deals when they belong to the running conversation's subject.
NDS_Negotiation_Deals* NDS_Negotiation_Kept() {
    const cID subject = NDS_Negotiation_Subject();
    // A null subject must stop here: it could equal the subject of an empty record and pass that
    // off as a running deal.
    if (subject.GetTypeIndex() == 0) return nullptr;
    NDS_Negotiation_Deals& deals = NDS_Negotiation();
    // Deals left over from another conversation stay in the record but are not handed out, so a
    // field cannot show or change them.
    return deals.subject == subject ? &deals : nullptr;
}

// The contract terms' deals: the screen opened on a player's demands starts from them (kept in the talk's record).
NDS_Negotiation_Deals* NDS_Negotiation_Reply_Kept() {
    const cID subject = NDS_Negotiation_Subject();
    const cKT_TransOffer* offer = NDS_Negotiation_Transfer();
    // The terms are copied in only when the record belongs to another subject. Later calls in the
    // same talk skip this block, so what the user has stepped since is not overwritten by the
    // player's demands.
    if (subject.GetTypeIndex() != 0 && offer != nullptr && NDS_Negotiation_Offering_Terms() &&
        NDS_Negotiation().subject != subject) {
        const int32_t* w = NDS_Inbox_Communicator()->Event_Buffer->words;
        // The words are signed and the record's amounts unsigned: a word of -5 becomes 0 here,
        // where a bare cast would give 4294967291.
        const auto amount = [](int32_t v) { return static_cast<uint32_t>(v < 0 ? 0 : v); };
        NDS_Negotiation_Deals& deals = NDS_Negotiation();
        // Cleared before filling, so nothing of the former talk remains in the members that the
        // words below do not set, second_bonus among them.
        deals.Clear();
        deals.subject = subject;
        deals.reply.player = offer->player;
        deals.reply.talk.wage = amount(w[KT_TERMS_WAGE]);
        // The years are held to the range the contract talks allow before they become the starting
        // length.
        deals.reply.talk.seasons =
            std::clamp(w[KT_TERMS_YEARS], cKT_Contract_Talks::MIN_SEASONS, cKT_Contract_Talks::MAX_SEASONS);
        deals.reply.talk.bonus = amount(w[KT_TERMS_BONUS]);
        deals.reply.signing_fee = amount(w[KT_TERMS_SIGNING_FEE]);
    }
    // The subject is compared once more here, so the result is null when nothing was copied and
    // the record belongs to another talk.
    return NDS_Negotiation_Kept();
}

// --- Texts.

void NDS_Negotiation_Percent(cNDS_Prime* p, int32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d%%", value);
    // The bare number goes beside the text, so the value can be used without reading it back out
    // of the string.
    p->sort_value = value;
    p->text = text;
}
void NDS_Negotiation_Count(cNDS_Prime* p, int32_t value) {
    p->sort_value = value;
    p->text = std::to_string(value);
}

void NDS_Negotiation_Length(cNDS_Prime* p, int32_t value, int32_t one, int32_t many) {
    char text[64];
    // Only exactly 1 takes the singular: 1 uses the string numbered one, while 0 and 12 use many.
    // A text longer than the buffer is cut, still terminated.
    std::snprintf(text, sizeof text, "%d %s", value, NDS_Core_String(value == 1 ? one : many));
    p->sort_value = value;
    p->text = text;
}

// Works in 64 bits so that unsigned amounts and sums past the 32-bit range arrive intact; the cast
// comes after the clamp, so both bounds must themselves fit in int32_t.
int32_t NDS_Negotiation_Clamp(int64_t value, int64_t low, int64_t high) {
    return static_cast<int32_t>(value < low ? low : value > high ? high : value);
}

void NDS_Negotiation_Money(cNDS_Prime* p, int64_t amount) {
    // Amounts are unsigned in the deals but sort_value is signed, so anything above 2147483647 is
    // shown as that. The sort value keeps the unconverted amount; only the text goes through the
    // club's conversion.
    const int32_t held = NDS_Negotiation_Clamp(amount, 0, std::numeric_limits<int32_t>::max());
    p->sort_value = held;
    NDS_Club_Money_Text(p, NDS_Club_Converted(held), 1);
}

// Step 2 adds the amount's money step (nothing to 0), Step 1 takes it off (nothing from 0); then the range holds.
uint32_t NDS_Negotiation_Money_Step(int32_t step, uint32_t stored, int64_t top) {
    // An amount already above the top is brought down to it before the step, so one step back from
    // there lands below the top at once.
    int64_t amount = stored > static_cast<uint64_t>(top) ? top : static_cast<int64_t>(stored);
    // Zero skips the step but not the range below: a stored 0 comes out as 500 whichever step is
    // asked. Stepping back from 500 also ends at 500.
    if (amount != 0) {
        // The step size depends on the amount before the change, so it is taken once, ahead of the
        // addition or subtraction.
        const int64_t money_step = Money_Step_For(static_cast<KT_Money>(amount));
        if (step == cNDS_Prime::STEP_FORWARD) amount += money_step;
        if (step == cNDS_Prime::STEP_BACK) amount -= money_step;
    }
    // Even without a step the amount passes through the range, so showing a money field with a
    // store can move a stored value into it.
    return static_cast<uint32_t>(NDS_Negotiation_Clamp(amount, NDS_NEGOTIATION_LEAST_MONEY, top));
}

void NDS_Negotiation_Player(cNDS_Prime* p, cID id) {
    const cKT_Player* player = NDS_Resolve_Player_ID(id);
    // An unknown player leaves the field untouched. This function returns nothing, so callers that
    // must answer 0 in that case resolve the ID themselves first.
    if (player == nullptr) return;
    char name[256] = {};
    player->Get_Short_Name(name, sizeof name);
    p->text = name;
    p->linked_id = id;
    NDS_Set_Position_Colour(p, player->Get_Position());
}

// With neither a store nor a linked ID, a list field is being asked for its size: it puts the
// current row into selection_index and returns the number of rows. Otherwise selection_index is
// the row chosen, and the field stores it.
bool NDS_Negotiation_Range_Query(const cNDS_Prime* p) { return p->store == nullptr && p->linked_id.GetValue() == 0; }

// A list row kept inside 0..rows-1.
int32_t NDS_Negotiation_Row(int32_t row, int32_t rows) { return NDS_Negotiation_Clamp(row, 0, rows - 1); }

// --- Context 27: the transfer deal.

using NDS_Negotiation_Offer_Get = int32_t (*)(const cKT_TransOffer&);

int32_t NDS_Negotiation_Upfront(const cKT_TransOffer& o) { return o.upfront_percent; }
// What the two clauses leave of the whole: clause shares of 20 and 15 give 65.
int32_t NDS_Negotiation_Not_Clauses(const cKT_TransOffer& o) { return 100 - o.clause_b_share - o.clause_a_share; }
// A saved deal whose shares pass 100 shows none left rather than a wrapped share.
int32_t NDS_Negotiation_Instalment(const cKT_TransOffer& o) {
    return NDS_Negotiation_Clamp(o.Get_Instalment_Share(), 0, 100);
}
int32_t NDS_Negotiation_Sell_On(const cKT_TransOffer& o) { return o.sell_on_percent; }
int32_t NDS_Negotiation_B_Share(const cKT_TransOffer& o) { return o.clause_b_share; }
int32_t NDS_Negotiation_A_Share(const cKT_TransOffer& o) { return o.clause_a_share; }
int32_t NDS_Negotiation_B_Count(const cKT_TransOffer& o) { return o.clause_b_condition; }
int32_t NDS_Negotiation_A_Count(const cKT_TransOffer& o) { return o.clause_a_condition; }
int32_t NDS_Negotiation_Months(const cKT_TransOffer& o) { return o.instalments; }

// How a term is written: with a percent sign, as a bare number, or as a number of months.
enum NDS_Negotiation_Show { NDS_NEGOTIATION_PERCENT, NDS_NEGOTIATION_COUNT, NDS_NEGOTIATION_MONTH_COUNT };

void NDS_Negotiation_Show_Term(cNDS_Prime* p, int32_t value, NDS_Negotiation_Show show) {
    if (show == NDS_NEGOTIATION_PERCENT) NDS_Negotiation_Percent(p, value);
    if (show == NDS_NEGOTIATION_COUNT) NDS_Negotiation_Count(p, value);
    if (show == NDS_NEGOTIATION_MONTH_COUNT)
        NDS_Negotiation_Length(p, value, NDS_NEGOTIATION_MONTH, NDS_NEGOTIATION_MONTHS);
}

// The getter and the text form are template arguments, so every instance is a plain function
// taking only the prime, as the entry tables require, and one body serves all the terms that are
// only shown.
template <NDS_Negotiation_Offer_Get GET, NDS_Negotiation_Show SHOW>
int32_t NDS_Negotiation_Deal_Term(cNDS_Prime* p) {
    const cKT_TransOffer* offer = NDS_Negotiation_Transfer();
    if (offer == nullptr) return 0;
    NDS_Negotiation_Show_Term(p, GET(*offer), SHOW);
    return 1;
}

int32_t NDS_Negotiation_Deal_Fee(cNDS_Prime* p) {
    const cKT_TransOffer* offer = NDS_Negotiation_Transfer();
    if (offer == nullptr) return 0;
    NDS_Negotiation_Money(p, offer->fee);
    return 1;
}

int32_t NDS_Negotiation_Deal_Upfront_Amount(cNDS_Prime* p) {
    const cKT_TransOffer* offer = NDS_Negotiation_Transfer();
    if (offer == nullptr) return 0;
    // Multiplied in 64 bits before dividing: 60 percent of a fee of 100000000 passes through
    // 6000000000, too large for 32 bits, and ends as 60000000.
    const uint64_t amount = uint64_t{offer->upfront_percent} * offer->fee / 100u;
    // Only the sort value is filled; the field's text is left as it was.
    p->sort_value = NDS_Negotiation_Clamp(static_cast<int64_t>(amount), 0, std::numeric_limits<int32_t>::max());
    return 1;
}

int32_t NDS_Negotiation_Deal_Player(cNDS_Prime* p) {
    const cKT_TransOffer* offer = NDS_Negotiation_Transfer();
    if (offer == nullptr) return 0;
    const cID id = offer->player;
    // Checked here because NDS_Negotiation_Player would leave the field blank without saying so,
    // and this primer would then answer 1.
    if (id.GetTypeIndex() != KTCORE_TYPEID_Player || NDS_Resolve_Player_ID(id) == nullptr) return 0;
    NDS_Negotiation_Player(p, id);
    return 1;
}

// The deal an edit may change: null, with the answer, when the field does nothing.
cKT_TransOffer* NDS_Negotiation_Editable(const cNDS_Prime* p, int32_t* answer) {
    cKT_TransOffer* offer = NDS_Negotiation_Transfer();
    *answer = 0;
    if (offer == nullptr) return nullptr;
    // Without a store nothing may be changed, but the deal exists, so the field answers 1 whatever
    // the topic.
    if (p->store == nullptr) {
        *answer = 1;
        return nullptr;
    }
    // Outside the three topics and the counter-offer the result is null with the answer still 0,
    // so the field does nothing. Every edit of a transfer term passes through this test.
    return NDS_Negotiation_Topic_Is(28, 30, 38) || NDS_Negotiation_Countering() ? offer : nullptr;
}

// The screen's "Make the offer": the talk's waiting event finds it made when the screen closes.
int32_t NDS_Negotiation_Make_Offer(cNDS_Prime* p) {
    if (NDS_Negotiation_Transfer() == nullptr || !NDS_Negotiation_Countering()) return 0;
    // Merely showing the field answers 1 and leaves the mark alone; only a submission sets it.
    if (p->IsSubmission()) NDS_Inbox_Communicator()->Event_Buffer->words[KT_COUNTER_MADE] = 1;
    return 1;
}

int32_t NDS_Negotiation_Edit_Fee(cNDS_Prime* p) {
    int32_t answer = 0;
    cKT_TransOffer* offer = NDS_Negotiation_Editable(p, &answer);
    if (offer == nullptr) return answer;
    constexpr int64_t top = 100000000;
    // The target is worked out and held in range first, then given to Set_Fee, whose result is
    // what the next lines hold in range and show.
    offer->Set_Fee(NDS_Negotiation_Money_Step(p->step, offer->fee, top));
    // The fee steps keep their own rounding; the range holds over it.
    offer->fee = static_cast<uint32_t>(NDS_Negotiation_Clamp(offer->fee, NDS_NEGOTIATION_LEAST_MONEY, top));
    NDS_Negotiation_Money(p, offer->fee);
    return 1;
}

// Both steps answer; the clause B raises refuse a goalkeeper or defender and change nothing then.
template <typename RAISE, typename LOWER>
void NDS_Negotiation_Apply(cKT_TransOffer& offer, int32_t step, RAISE raise, LOWER lower) {
    // Any other step value calls neither function, so the primer goes on to show the term
    // unchanged.
    if (step == cNDS_Prime::STEP_FORWARD) (offer.*raise)();
    if (step == cNDS_Prime::STEP_BACK) (offer.*lower)();
}

// RAISE and LOWER are member functions of the offer, and GET may read a different term from the
// one they move. The value is read after the step, so a refused step shows the old number.
template <auto RAISE, auto LOWER, NDS_Negotiation_Offer_Get GET, NDS_Negotiation_Show SHOW>
int32_t NDS_Negotiation_Edit_Term(cNDS_Prime* p) {
    int32_t answer = 0;
    cKT_TransOffer* offer = NDS_Negotiation_Editable(p, &answer);
    if (offer == nullptr) return answer;
    NDS_Negotiation_Apply(*offer, p->step, RAISE, LOWER);
    NDS_Negotiation_Show_Term(p, GET(*offer), SHOW);
    return 1;
}

// --- Context 28: the loan offer (topic 24 or 31).

NDS_Negotiation_Deals::Offer* NDS_Negotiation_Offer_Deal() {
    NDS_Negotiation_Deals* deals = NDS_Negotiation_Kept();
    // The record must belong to this talk and the talk must be on one of the two topics; either
    // failing gives null, and all the fields of context 28 then answer 0.
    return deals != nullptr && NDS_Negotiation_Topic_Is(24, 31) ? &deals->offer : nullptr;
}

int32_t NDS_Negotiation_Offer_Player(cNDS_Prime* p) {
    const NDS_Negotiation_Deals::Offer* offer = NDS_Negotiation_Offer_Deal();
    if (offer == nullptr || NDS_Resolve_Player_ID(offer->player) == nullptr) return 0;
    NDS_Negotiation_Player(p, offer->player);
    return 1;
}

void NDS_Negotiation_Yes_No_Text(cNDS_Prime* p, uint8_t yes_no) {
    // Any value other than 0 counts as yes and is shown as 1.
    p->sort_value = yes_no != 0 ? 1 : 0;
    p->text = NDS_Core_String(yes_no != 0 ? NDS_NEGOTIATION_YES : NDS_NEGOTIATION_NO);
}

// The false instance only shows the answer; the true one also flips it on a submission, before the
// text is made, so the field shows the new answer.
template <bool SWITCHED>
int32_t NDS_Negotiation_Offer_Yes_No(cNDS_Prime* p) {
    NDS_Negotiation_Deals::Offer* offer = NDS_Negotiation_Offer_Deal();
    if (offer == nullptr) return 0;
    if (SWITCHED && p->IsSubmission()) offer->yes_no = offer->yes_no != 0 ? 0 : 1;
    NDS_Negotiation_Yes_No_Text(p, offer->yes_no);
    return 1;
}

int32_t NDS_Negotiation_Offer_Percentage(cNDS_Prime* p) {
    const NDS_Negotiation_Deals::Offer* offer = NDS_Negotiation_Offer_Deal();
    if (offer == nullptr) return 0;
    NDS_Negotiation_Percent(p, offer->percentage);
    return 1;
}

int32_t NDS_Negotiation_Offer_Choice(cNDS_Prime* p) {
    const NDS_Negotiation_Deals::Offer* offer = NDS_Negotiation_Offer_Deal();
    if (offer == nullptr) return 0;
    p->sort_value = offer->choice;
    p->text = NDS_Negotiation_Choice_Text(offer->choice);
    return 1;
}

int32_t NDS_Negotiation_Percentage_Option(cNDS_Prime* p) {
    NDS_Negotiation_Deals::Offer* offer = NDS_Negotiation_Offer_Deal();
    if (offer == nullptr) return 0;
    if (NDS_Negotiation_Range_Query(p)) {
        // Each row is ten points from 50 upwards: 80 gives row 3, and 65 rounds down to row 1. A
        // percentage under 50 points at the first row.
        p->selection_index = offer->percentage < 50 ? 0 : NDS_Negotiation_Row((offer->percentage - 50) / 10,
                                                                              NDS_NEGOTIATION_PERCENT_ROWS);
        return NDS_NEGOTIATION_PERCENT_ROWS;
    }
    // The inverse of the row above: row 3 stores 80. A row past the end, such as 9, is held to 5
    // and stores 100.
    offer->percentage = NDS_Negotiation_Row(p->selection_index, NDS_NEGOTIATION_PERCENT_ROWS) * 10 + 50;
    NDS_Negotiation_Percent(p, offer->percentage);
    return 1;
}

int32_t NDS_Negotiation_Choice_Option(cNDS_Prime* p) {
    NDS_Negotiation_Deals::Offer* offer = NDS_Negotiation_Offer_Deal();
    if (offer == nullptr) return 0;
    if (NDS_Negotiation_Range_Query(p)) {
        p->selection_index = offer->choice;
        return NDS_NEGOTIATION_CHOICES;
    }
    // Holding the row to 0 to 2 keeps the stored choice among those that have a text of their own.
    offer->choice = NDS_Negotiation_Row(p->selection_index, NDS_NEGOTIATION_CHOICES);
    p->sort_value = offer->choice;
    p->text = NDS_Negotiation_Choice_Text(offer->choice);
    return 1;
}

// --- Context 29: staff contracts, not in use.

constexpr char kNDS_Negotiation_Duration[] = "not used NDS_LP_STAFFCONTRACT_DURATION";
constexpr char kNDS_Negotiation_Salary[] = "not used NDS_LP_STAFFCONTRACT_SALARY_PAYMENT";

// A string literal cannot be a template argument, so the texts are named arrays and each instance
// carries the address of its own. The field only prints its warning and answers 0.
template <const char* TEXT>
int32_t NDS_Negotiation_Not_Used(cNDS_Prime*) {
    // The text is passed as an argument, not as the format, so a percent sign in it would print as
    // it stands.
    BPC_WarningPrintf("%s", TEXT);
    return 0;
}

// --- Contexts 30 and 31: contract terms.

struct NDS_Negotiation_Length_Term {
    // Points into the kept record, so a write through it changes the deal itself; null when there
    // is no deal for this talk.
    int32_t* years;
    // Also the longest length, since row 0 stands for one year: 8 rows offer 1 to 8 years.
    int32_t rows;
};

NDS_Negotiation_Length_Term NDS_Negotiation_Terms_Length() {
    NDS_Negotiation_Deals* deals = NDS_Negotiation_Kept();
    return {deals != nullptr ? &deals->terms.years : nullptr, 8};
}
NDS_Negotiation_Length_Term NDS_Negotiation_Reply_Length() {
    // Goes through the reply's own lookup, so this field can be the first to copy in the player's
    // demands.
    NDS_Negotiation_Deals* deals = NDS_Negotiation_Reply_Kept();
    return {deals != nullptr ? &deals->reply.talk.seasons : nullptr, cKT_Contract_Talks::MAX_SEASONS};
}

// One body for both contract screens; TERM supplies the place of the length and its number of
// rows.
template <NDS_Negotiation_Length_Term (*TERM)()>
int32_t NDS_Negotiation_Contract_Length(cNDS_Prime* p) {
    const NDS_Negotiation_Length_Term term = TERM();
    if (term.years == nullptr) return 0;
    if (NDS_Negotiation_Range_Query(p)) {
        // Years count from 1 and rows from 0: 3 years selects row 2, and a length of 0 is held to
        // row 0. The store below adds the 1 back, so row 2 stores 3 years.
        p->selection_index = NDS_Negotiation_Row(*term.years - 1, term.rows);
        return term.rows;
    }
    *term.years = NDS_Negotiation_Row(p->selection_index, term.rows) + 1;
    NDS_Negotiation_Length(p, *term.years, NDS_NEGOTIATION_YEAR, NDS_NEGOTIATION_YEARS);
    return 1;
}

// Here n counts from 1, as in the table, where it runs from 1 to 4; 0 would point before the
// array.
uint32_t* NDS_Negotiation_Terms_Amount(NDS_Negotiation_Deals& d, int32_t n) { return &d.terms.amounts[n - 1]; }
// Has the same signature as NDS_Negotiation_Terms_Amount so that either fits the template below.
// The reply keeps its amounts in separate members, and any number other than 1 to 3 means
// second_bonus.
uint32_t* NDS_Negotiation_Reply_Amount(NDS_Negotiation_Deals& d, int32_t n) {
    switch (n) {
        case 1: return &d.reply.talk.wage;
        case 2: return &d.reply.talk.bonus;
        case 3: return &d.reply.signing_fee;
        default: return &d.reply.second_bonus;
    }
}

// N picks the amount, TOP is its ceiling, and KEPT finds the record. The default lookup only finds
// deals already there; the reply table passes NDS_Negotiation_Reply_Kept, which can also fill them
// in from the talk.
template <uint32_t* (*AMOUNT)(NDS_Negotiation_Deals&, int32_t), int32_t N, int32_t TOP,
          NDS_Negotiation_Deals* (*KEPT)() = NDS_Negotiation_Kept>
int32_t NDS_Negotiation_Contract_Amount(cNDS_Prime* p) {
    NDS_Negotiation_Deals* deals = KEPT();
    if (deals == nullptr) return 0;
    // No store means nothing to edit: the field answers 1, and the amount is neither stepped nor
    // moved into its range.
    if (p->store == nullptr) return 1;
    uint32_t* amount = AMOUNT(*deals, N);
    *amount = NDS_Negotiation_Money_Step(p->step, *amount, TOP);
    NDS_Negotiation_Money(p, *amount);
    return 1;
}

// Submitted while the player's talk waits for the screen, it offers him the terms shown.
int32_t NDS_Negotiation_Reply_Player(cNDS_Prime* p) {
    const NDS_Negotiation_Deals* deals = NDS_Negotiation_Reply_Kept();
    if (deals == nullptr || NDS_Resolve_Player_ID(deals->reply.player) == nullptr) return 0;
    // Asked again here, since the kept deals can outlast the talk's wait for the screen; without
    // that wait the terms are shown but not sent.
    if (p->IsSubmission() && NDS_Negotiation_Offering_Terms()) {
        int32_t* w = NDS_Inbox_Communicator()->Event_Buffer->words;
        // The words are signed, so an unsigned amount above 2147483647 is sent as that and not as
        // a negative number.
        const auto word = [](uint32_t v) { return NDS_Negotiation_Clamp(v, 0, std::numeric_limits<int32_t>::max()); };
        w[KT_TERMS_WAGE] = word(deals->reply.talk.wage);
        w[KT_TERMS_YEARS] = deals->reply.talk.seasons;
        w[KT_TERMS_BONUS] = word(deals->reply.talk.bonus);
        w[KT_TERMS_SIGNING_FEE] = word(deals->reply.signing_fee);
        // Set once the terms are in place, this marks the words as the user's offer; until then
        // they hold the demands the screen started from.
        w[KT_TERMS_MADE] = 1;
    }
    NDS_Negotiation_Player(p, deals->reply.player);
    return 1;
}

// --- The tables.

struct NDS_Negotiation_Entry {
    // The number within the context; the context itself is given when the table is registered.
    int32_t field;
    NDS_PrimerFunction primer;
};

using NDS_Negotiation_TransOffer = cKT_TransOffer;

// Fields 375 to 383 change the deal and 644 makes the offer; the rest only show it. The edit
// fields reuse the getters of the fields that show the same term, so both read the same member.
const NDS_Negotiation_Entry kNDS_Negotiation_Deal_Entries[] = {
    {634, NDS_Negotiation_Deal_Fee},
    {635, NDS_Negotiation_Deal_Upfront_Amount},
    {1178, NDS_Negotiation_Deal_Term<NDS_Negotiation_Upfront, NDS_NEGOTIATION_PERCENT>},
    {705, NDS_Negotiation_Deal_Term<NDS_Negotiation_Not_Clauses, NDS_NEGOTIATION_PERCENT>},
    {641, NDS_Negotiation_Deal_Term<NDS_Negotiation_Instalment, NDS_NEGOTIATION_PERCENT>},
    {642, NDS_Negotiation_Deal_Term<NDS_Negotiation_Sell_On, NDS_NEGOTIATION_PERCENT>},
    {640, NDS_Negotiation_Deal_Term<NDS_Negotiation_B_Share, NDS_NEGOTIATION_PERCENT>},
    {638, NDS_Negotiation_Deal_Term<NDS_Negotiation_A_Share, NDS_NEGOTIATION_PERCENT>},
    {639, NDS_Negotiation_Deal_Term<NDS_Negotiation_B_Count, NDS_NEGOTIATION_COUNT>},
    {637, NDS_Negotiation_Deal_Term<NDS_Negotiation_A_Count, NDS_NEGOTIATION_COUNT>},
    {636, NDS_Negotiation_Deal_Term<NDS_Negotiation_Months, NDS_NEGOTIATION_MONTH_COUNT>},
    {643, NDS_Negotiation_Deal_Player},
    {644, NDS_Negotiation_Make_Offer},
    {375, NDS_Negotiation_Edit_Fee},
    {383, NDS_Negotiation_Edit_Term<&NDS_Negotiation_TransOffer::Sell_On_Up, &NDS_Negotiation_TransOffer::Sell_On_Down,
                                    NDS_Negotiation_Sell_On, NDS_NEGOTIATION_PERCENT>},
    {376, NDS_Negotiation_Edit_Term<&NDS_Negotiation_TransOffer::Upfront_Up, &NDS_Negotiation_TransOffer::Upfront_Down,
                                    NDS_Negotiation_Upfront, NDS_NEGOTIATION_PERCENT>},
    // The instalment share is the remainder: its raise key raises the upfront share, which lowers it.
    {382, NDS_Negotiation_Edit_Term<&NDS_Negotiation_TransOffer::Upfront_Up, &NDS_Negotiation_TransOffer::Upfront_Down,
                                    NDS_Negotiation_Instalment, NDS_NEGOTIATION_PERCENT>},
    {379, NDS_Negotiation_Edit_Term<&NDS_Negotiation_TransOffer::Clause_A_Share_Up,
                                    &NDS_Negotiation_TransOffer::Clause_A_Share_Down, NDS_Negotiation_A_Share,
                                    NDS_NEGOTIATION_PERCENT>},
    {378, NDS_Negotiation_Edit_Term<&NDS_Negotiation_TransOffer::Clause_A_Condition_Up,
                                    &NDS_Negotiation_TransOffer::Clause_A_Condition_Down, NDS_Negotiation_A_Count,
                                    NDS_NEGOTIATION_COUNT>},
    {381, NDS_Negotiation_Edit_Term<&NDS_Negotiation_TransOffer::Clause_B_Share_Up,
                                    &NDS_Negotiation_TransOffer::Clause_B_Share_Down, NDS_Negotiation_B_Share,
                                    NDS_NEGOTIATION_PERCENT>},
    {380, NDS_Negotiation_Edit_Term<&NDS_Negotiation_TransOffer::Clause_B_Condition_Up,
                                    &NDS_Negotiation_TransOffer::Clause_B_Condition_Down, NDS_Negotiation_B_Count,
                                    NDS_NEGOTIATION_COUNT>},
    {377, NDS_Negotiation_Edit_Term<&NDS_Negotiation_TransOffer::Instalments_Up,
                                    &NDS_Negotiation_TransOffer::Instalments_Down, NDS_Negotiation_Months,
                                    NDS_NEGOTIATION_MONTH_COUNT>},
};

// Fields 626 to 629 show the offer, while 384 to 386 change it and show the result.
const NDS_Negotiation_Entry kNDS_Negotiation_Offer_Entries[] = {
    {629, NDS_Negotiation_Offer_Player},
    {628, NDS_Negotiation_Offer_Yes_No<false>},
    {627, NDS_Negotiation_Offer_Percentage},
    {626, NDS_Negotiation_Offer_Choice},
    {386, NDS_Negotiation_Offer_Yes_No<true>},
    {385, NDS_Negotiation_Percentage_Option},
    {384, NDS_Negotiation_Choice_Option},
};

// Two fields, 387 and 701, share the duration warning.
const NDS_Negotiation_Entry kNDS_Negotiation_Staff_Entries[] = {
    {387, NDS_Negotiation_Not_Used<kNDS_Negotiation_Duration>},
    {701, NDS_Negotiation_Not_Used<kNDS_Negotiation_Duration>},
    {388, NDS_Negotiation_Not_Used<kNDS_Negotiation_Salary>},
};

// The last two template arguments are the amount's number and its ceiling: field 389 steps the
// first amount, up to 5000000.
const NDS_Negotiation_Entry kNDS_Negotiation_Terms_Entries[] = {
    {390, NDS_Negotiation_Contract_Length<NDS_Negotiation_Terms_Length>},
    {389, NDS_Negotiation_Contract_Amount<NDS_Negotiation_Terms_Amount, 1, 5000000>},
    {391, NDS_Negotiation_Contract_Amount<NDS_Negotiation_Terms_Amount, 2, 2000000>},
    {392, NDS_Negotiation_Contract_Amount<NDS_Negotiation_Terms_Amount, 3, 500000>},
    {393, NDS_Negotiation_Contract_Amount<NDS_Negotiation_Terms_Amount, 4, 500000>},
};

// Each length and amount here uses the reply's lookup, so whichever field of the screen is primed
// first fills in the terms.
const NDS_Negotiation_Entry kNDS_Negotiation_Reply_Entries[] = {
    {648, NDS_Negotiation_Reply_Player},
    {396, NDS_Negotiation_Contract_Length<NDS_Negotiation_Reply_Length>},
    {395, NDS_Negotiation_Contract_Amount<NDS_Negotiation_Reply_Amount, 1, 250000, NDS_Negotiation_Reply_Kept>},
    {397, NDS_Negotiation_Contract_Amount<NDS_Negotiation_Reply_Amount, 2, 50000, NDS_Negotiation_Reply_Kept>},
    {394, NDS_Negotiation_Contract_Amount<NDS_Negotiation_Reply_Amount, 3, 10000000, NDS_Negotiation_Reply_Kept>},
    {398, NDS_Negotiation_Contract_Amount<NDS_Negotiation_Reply_Amount, 4, 50000, NDS_Negotiation_Reply_Kept>},
};

// The array's length is deduced from the table, so a new entry needs no count kept beside it.
template <size_t N>
void NDS_Negotiation_Register(cNDS_System& nds, int32_t context, const NDS_Negotiation_Entry (&entries)[N]) {
    for (const NDS_Negotiation_Entry& e : entries) nds.Register_Primer(context, e.field, e.primer);
}

}  // namespace

NDS_Negotiation_Deals& NDS_Negotiation() {
    // Built on the first call and kept for the rest of the run. All the screens share this one
    // record, so its subject is the only sign of whose deals it holds, and filling it for one talk
    // replaces those of the last.
    static NDS_Negotiation_Deals deals;
    return deals;
}

const char* NDS_Negotiation_Choice_Text(int32_t choice) {
    // Choice 2 gives string 179; -1 or 3 gives string 159, so a value outside the list still has a
    // text.
    return NDS_Core_String(choice >= 0 && choice < NDS_NEGOTIATION_CHOICES ? NDS_NEGOTIATION_FIRST_CHOICE + choice
                                                                            : NDS_NEGOTIATION_UNKNOWN);
}

void NDS_Register_Negotiation_Deal_Primers(cNDS_System& nds) {
    NDS_Negotiation_Register(nds, NDS_NEGOTIATION_DEAL, kNDS_Negotiation_Deal_Entries);
}
void NDS_Register_Negotiation_Offer_Primers(cNDS_System& nds) {
    NDS_Negotiation_Register(nds, NDS_NEGOTIATION_OFFER, kNDS_Negotiation_Offer_Entries);
}
// These fields are registered although they do nothing but warn, so a menu that uses one leaves a
// message.
void NDS_Register_Staff_Contract_Primers(cNDS_System& nds) {
    NDS_Negotiation_Register(nds, NDS_NEGOTIATION_STAFF, kNDS_Negotiation_Staff_Entries);
}
void NDS_Register_Negotiation_Terms_Primers(cNDS_System& nds) {
    NDS_Negotiation_Register(nds, NDS_NEGOTIATION_TERMS, kNDS_Negotiation_Terms_Entries);
}
void NDS_Register_Negotiation_Reply_Primers(cNDS_System& nds) {
    NDS_Negotiation_Register(nds, NDS_NEGOTIATION_REPLY, kNDS_Negotiation_Reply_Entries);
}
