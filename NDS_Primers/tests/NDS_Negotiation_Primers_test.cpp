/** @file NDS_Negotiation_Primers_test.cpp The negotiation fields over deals that the user's conversation holds in a
 * game started on the sample world. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_Positions.h"
#include "KT_Offer_Talks.h"
#include "KT_SeasonRun.h"
#include "NDS_Negotiation_Primers.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "cKT_Club.h"
#include "cKT_Communicator.h"
#include "cKT_Interface_User.h"
#include "cKT_Locale.h"
#include "cKT_Player.h"
#include "cKT_TransOffer.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Primes the negotiation fields through the harness and compares what they show with what they
// leave in the deal. The whole suite shares one started game; before each test the fixture picks
// another club's player, puts a single offer for him in the transfer list and points the user's
// communicator at it. Context 27 works on that listed offer, found from the conversation's subject
// or the talk's own deal. Contexts 28, 30 and 31 work on the deals kept in NDS_Negotiation(),
// which answer only while their subject is the conversation's. A test therefore sets the talk
// first, then the terms, and primes last.
constexpr uint32_t DEAL = 27, OFFER = 28, STAFF = 29, TERMS = 30, REPLY = 31;
constexpr int32_t UP = cNDS_Prime::STEP_FORWARD, DOWN = cNDS_Prime::STEP_BACK;
// Topics and contexts are numbered apart: 28 is the offer context above and the transfer topic
// here.
constexpr int32_t TRANSFER_TOPIC = 28, LOAN_TOPIC = 24;

// Returns the lowest position in the group, searching from 1, or KT_POSITION_NONE when the group
// has none. The tests need only some position of a group, not a certain one.
uint8_t Position_In_Group(uint8_t group) {
    for (uint8_t position = 1; position < KT_POSITION_COUNT; ++position)
        if (Get_Position_Group(position) == group) return position;
    return KT_POSITION_NONE;
}

// The terms of a transfer deal as the steps see them.
struct Terms {
    // The case tables and Now() fill these by place, so their order must stay. Comparing all seven
    // at once also catches a step that moves a term it should have left alone.
    uint8_t upfront, a_share, a_count, b_share, b_count, months, sell_on;
    bool operator==(const Terms&) const = default;
};
// Builds a failure label such as "80 A10/10 B0/0 m1 s10". The numbers go through to_string because
// a uint8_t sent to a stream prints as a character.
std::string Describe(const Terms& t) {
    return std::to_string(t.upfront) + " A" + std::to_string(t.a_share) + "/" + std::to_string(t.a_count) + " B" +
           std::to_string(t.b_share) + "/" + std::to_string(t.b_count) + " m" + std::to_string(t.months) + " s" +
           std::to_string(t.sell_on);
}

class NegotiationPrimers : public season_test::Season_Suite {
protected:
    // The base suite is set up before the game starts and, in the teardown, taken down after the
    // game is deleted.
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        game = new season_test::Game;
        ASSERT_EQ(game->Start(4321), BPC_ERR_OK);
        game->Take_Home_Club();
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
        Season_Suite::TearDownTestSuite();
    }
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        cKT_Core& core = *game->core;
        ASSERT_NE(core.users.current_user, nullptr);
        const cID user_club = Get_User_Club_ID(nullptr);
        // Lines count from 1. The search stops at the first club that is not the user's and has a
        // squad, and takes the first player of that squad, so the user is always the buyer.
        for (int32_t line = 1; line <= core.clubs.GetHighest() && player_id.GetTypeIndex() == 0; ++line) {
            cKT_Club* club = core.clubs.Get(line);
            if (club != nullptr && club->id != user_club && !club->staff.squad.empty())
                player_id = club->staff.squad.front();
        }
        player = KT_Find_Player(player_id);
        ASSERT_NE(player, nullptr);
        // The game outlives the test, so the player's own position is kept for TearDown to put
        // back. He is made an attacker because clause B is refused for defenders and goalkeepers.
        saved_position = player->Get_Position();
        player->Set_Position(Position_In_Group(KT_POSITION_GROUP_ATTACK));
        // Emptied first, so that the offer added below is the only one in the list.
        KT_TransferList().Reset();
        cKT_TransOffer fresh(player_id, user_club);
        ASSERT_EQ(KT_TransferList().AddTransOffer(&fresh), 1);
        // Looked up again after adding, because the tests must edit the entry in the list and not
        // the local one it was made from.
        offer = KT_TransferList().Find_Offer(player_id, user_club);
        ASSERT_NE(offer, nullptr);
        Talk(offer->offer_id, TRANSFER_TOPIC);
        NDS_Negotiation().Clear();
        NDS_InstallPrimers();
    }
    void TearDown() override {
        // TearDown also runs when an assert in SetUp has failed, so the player may still be null.
        if (player != nullptr) player->Set_Position(saved_position);
        Talk(cID(), 0);
        NDS_Negotiation().Clear();
        KT_TransferList().Reset();
        // A test may have pointed this at options on its own stack, which are gone by now.
        KT_Locale().money = nullptr;
        cNDS_System::Clear_Step_Registrars();
    }

    static cKT_Communicator& Communicator() { return KT_Game_Core->users.current_user->communicator; }
    // Changes only the subject and the topic. A test that sets the talk's deal, pending event or
    // event buffer must clear them itself.
    static void Talk(cID subject, int32_t topic) {
        Communicator().Subject = subject;
        Communicator().Script_Number = topic;
    }
    // The kept deals for a conversation about the player.
    void Talk_Kept(int32_t topic) {
        // The kept deals and the talk get the same subject, which is what makes the deals belong
        // to this conversation. Changing only the talk's subject afterwards cuts them off.
        const cID subject(KTCORE_TYPEID_Player, player_id.GetItemIndex());
        NDS_Negotiation().subject = subject;
        NDS_Negotiation().offer.player = player_id;
        NDS_Negotiation().reply.player = player_id;
        Talk(subject, topic);
    }

    // By default this shows a field with a store to write to. A step moves the term, a store kind
    // of 0 answers without changing the deal, Submission acts as a press, and the row picks an
    // entry of a list field.
    NDS_HarnessResult Prime(uint32_t context, uint32_t field, int32_t step = 0, int32_t store_kind = 1,
                            NDS_HarnessMode mode = NDS_HarnessMode::Display, int32_t row = 0) {
        NDS_HarnessCase c;
        c.context = context;
        c.field = field;
        c.step = step;
        c.store_kind = store_kind;
        c.mode = mode;
        c.row = row;
        return harness.Run(c);
    }
    // For a list field the result is the number of rows, and the row is the one that matches the
    // stored value.
    NDS_HarnessResult Range(uint32_t context, uint32_t field) {
        return Prime(context, field, 0, 0, NDS_HarnessMode::Range);
    }

    // Writes straight into the listed offer, past the checks the steps make, so a test can also
    // set shares that no step would reach. The fee and the player stay as they were.
    void Set(const Terms& t) {
        offer->upfront_percent = t.upfront;
        offer->clause_a_share = t.a_share;
        offer->clause_a_condition = t.a_count;
        offer->clause_b_share = t.b_share;
        offer->clause_b_condition = t.b_count;
        offer->instalments = t.months;
        offer->sell_on_percent = t.sell_on;
    }
    Terms Now() const {
        return {offer->upfront_percent, offer->clause_a_share, offer->clause_a_condition, offer->clause_b_share,
                offer->clause_b_condition, offer->instalments, offer->sell_on_percent};
    }
    // Formats an amount that is already in the shown currency, under the options in force now. A
    // test of the second currency must convert the amount itself before calling this.
    static std::string Money(int32_t shown) {
        static const KT_MoneyOptions defaults;
        const KT_MoneyOptions& options = KT_Locale().money != nullptr ? *KT_Locale().money : defaults;
        return KT_Locale().Format_Money(shown, options, 1).c_str();
    }
    std::string Short_Name() const {
        char name[256] = {};
        player->Get_Short_Name(name, sizeof name);
        return name;
    }

    // One game for the whole suite, while the members below are made anew for each test.
    static inline season_test::Game* game = nullptr;
    cID player_id;
    cKT_Player* player = nullptr;
    uint8_t saved_position = 0;
    cKT_TransOffer* offer = nullptr;
    NDS_PrimerHarness harness;
};

// Holds each registrar to its exact set of fields, so a field added to or dropped from a registrar
// must be changed here too.
TEST_F(NegotiationPrimers, EachContextIsRegisteredAtItsStep) {
    const struct {
        NDS_StepRegistrar registrar;
        int32_t step, context;
        std::vector<int32_t> fields;
    } groups[] = {
        {NDS_Register_Negotiation_Deal_Primers, 13, 27,
         {634, 635, 1178, 705, 641, 642, 640, 638, 639, 637, 636, 643, 644, 375, 383, 376, 382, 379, 378, 381, 380,
          377}},
        {NDS_Register_Negotiation_Offer_Primers, 12, 28, {629, 628, 627, 626, 386, 385, 384}},
        {NDS_Register_Staff_Contract_Primers, 11, 29, {387, 701, 388}},
        {NDS_Register_Negotiation_Terms_Primers, 10, 30, {390, 389, 391, 392, 393}},
        {NDS_Register_Negotiation_Reply_Primers, 9, 31, {648, 396, 395, 397, 394, 398}},
    };
    size_t total = 0;
    for (const auto& g : groups) {
        const NDS_PrimerHarness::RegistrarReport report = harness.CheckRegistrar(g.registrar);
        std::vector<int32_t> fields;
        for (const auto& [context, field] : report.slots) {
            EXPECT_EQ(context, g.context) << field;
            fields.push_back(field);
        }
        std::vector<int32_t> wanted = g.fields;
        // Both lists are sorted because the order in which a registrar adds its fields does not
        // matter.
        std::sort(fields.begin(), fields.end());
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(fields, wanted) << g.context;
        EXPECT_TRUE(report.messages.empty()) << g.context;
        // SetUp has installed the primers, so each registrar must already stand at its step.
        EXPECT_EQ(cNDS_System::Get_Step_Registrar(g.step), g.registrar) << g.step;
        total += fields.size();
    }
    // 22 deal fields, 7 offer, 3 staff, 5 terms and 6 reply fields make 43.
    EXPECT_EQ(total, 43u);
}

// The selling club's talk (script 11) names the club; its offer is the talk's deal. Its terms change, and the
// offer is made (644), only while the talk waits for the counter-offer screen.
TEST_F(NegotiationPrimers, TheSellersTalkChangesTheDealOnlyWhileItsCounterOfferWaits) {
    cKT_Communicator& talk = Communicator();
    const cID seller = offer->selling_club;
    // The subject is now a club, which names no offer, so the deal can be reached only through the
    // talk's Deal set on the next line.
    Talk(seller, 11);
    talk.Deal = offer->offer_id;
    const uint32_t fee = offer->fee = 1000000;
    EXPECT_EQ(Prime(DEAL, 634).result, 1) << "the deal shown through the talk's offer";
    EXPECT_EQ(Prime(DEAL, 643).linked_id, player_id);
    EXPECT_EQ(Prime(DEAL, 375, DOWN).result, 0) << "no counter-offer waits";
    EXPECT_EQ(Prime(DEAL, 644, 0, 1, NDS_HarnessMode::Submission).result, 0);
    EXPECT_EQ(offer->fee, fee);

    // Both the pending event and its record are put in place: the event lets the terms change, and
    // the record takes the mark that the offer was made.
    talk.Request.Pending_Event = KT_EVENT_COUNTER_OFFER;
    talk.Event_Buffer = std::make_unique<KT_Negotiation_Record>();
    EXPECT_EQ(Prime(DEAL, 375, DOWN).result, 1);
    EXPECT_LT(offer->fee, fee);
    // Shown before it is submitted, to prove that drawing field 644 does not already make the
    // offer.
    EXPECT_EQ(Prime(DEAL, 644).result, 1);
    EXPECT_EQ(talk.Event_Buffer->words[KT_COUNTER_MADE], 0) << "shown, not made";
    EXPECT_EQ(Prime(DEAL, 644, 0, 1, NDS_HarnessMode::Submission).result, 1);
    EXPECT_EQ(talk.Event_Buffer->words[KT_COUNTER_MADE], 1) << "made";

    Talk(seller, 7);  // another talk waiting for the same event changes nothing
    const uint32_t lowered = offer->fee;
    EXPECT_EQ(Prime(DEAL, 375, DOWN).result, 0);
    EXPECT_EQ(offer->fee, lowered);
    // Talk() and TearDown leave these three alone, and the communicator belongs to the shared
    // game, so they are cleared here for the tests that follow.
    talk.Request.Pending_Event = 0;
    talk.Event_Buffer.reset();
    talk.Deal = cID();
}

TEST_F(NegotiationPrimers, WithoutAConversationSubjectNoFieldAnswers) {
    // Fills the kept deals first, so the zeros below come from the subject and not from deals that
    // name no player.
    Talk_Kept(LOAN_TOPIC);
    const std::vector<std::pair<uint32_t, uint32_t>> fields = {
        {DEAL, 634}, {DEAL, 643}, {DEAL, 641}, {DEAL, 375}, {DEAL, 381}, {OFFER, 629}, {OFFER, 386},
        {OFFER, 385}, {TERMS, 390}, {TERMS, 389}, {REPLY, 648}, {REPLY, 396}, {REPLY, 395}};
    // The list holds one offer, and this ID is not meant to be it.
    const cID other_deal(KTCORE_TYPEID_TransOffer, 999);
    // The next player's ID has the right type but differs from the kept subject. The cast is
    // needed because adding 1 turns the index into an int.
    const cID other_player(KTCORE_TYPEID_Player, static_cast<uint16_t>(player_id.GetItemIndex() + 1));
    // No subject; a transfer deal that is not in the list; kept deals that belong to another conversation.
    for (const cID subject : {cID(), other_deal, other_player}) {
        Talk(subject, LOAN_TOPIC);
        for (const auto& [context, field] : fields)
            EXPECT_EQ(Prime(context, field).result, 0) << context << "/" << field << " " << subject.GetValue();
    }
    // Without a current user there is no communicator.
    Talk(offer->offer_id, TRANSFER_TOPIC);
    cKT_User* user = KT_Game_Core->users.current_user;
    // The shared game needs its user back before TearDown, which reaches the communicator through
    // him. The check between is an expect, so a failure still gets to the line that restores him.
    KT_Game_Core->users.current_user = nullptr;
    EXPECT_EQ(Prime(DEAL, 634).result, 0);
    KT_Game_Core->users.current_user = user;
    EXPECT_EQ(Prime(DEAL, 634).result, 1);
}

TEST_F(NegotiationPrimers, TheTransferDealShowsItsTerms) {
    offer->fee = 1000000;
    // The instalment share is not stored but is what the others leave: 100 - 60 - 10 - 10 = 20,
    // shown by 641. Field 705 shows 80, the upfront 60 with those 20.
    Set({60, 10, 20, 10, 30, 3, 15});
    const std::string months = KT_Get_Core_String(153), month = KT_Get_Core_String(157);
    const struct {
        uint32_t field;
        int32_t value;
        std::string text;
    } cases[] = {
        {634, 1000000, Money(1000000)},
        {1178, 60, "60%"},
        {705, 80, "80%"},
        {641, 20, "20%"},
        {642, 15, "15%"},
        {640, 10, "10%"},
        {638, 10, "10%"},
        {639, 30, "30"},
        {637, 20, "20"},
        {636, 3, "3 " + months},
    };
    // The shown fields answer under any topic.
    Talk(offer->offer_id, 0);
    for (const auto& c : cases) {
        const NDS_HarnessResult r = Prime(DEAL, c.field);
        EXPECT_EQ(r.result, 1) << c.field;
        EXPECT_EQ(r.value, c.value) << c.field;
        EXPECT_EQ(r.text, c.text) << c.field;
    }
    // 60% of 1000000.
    EXPECT_EQ(Prime(DEAL, 635).value, 600000);
    offer->instalments = 1;
    EXPECT_EQ(Prime(DEAL, 636).text, "1 " + month);

    // The upfront amount of a fee past 2^31 is taken unsigned.
    offer->fee = 4000000000u;
    // Half of 4000000000 is 2000000000, which still fits the signed value. Read as signed, the fee
    // would be -294967296 and its half negative.
    offer->upfront_percent = 50;
    EXPECT_EQ(Prime(DEAL, 635).value, 2000000000);
    // Shares from a save that pass 100 leave no instalment share rather than a wrapped one.
    Set({100, 20, 10, 0, 0, 0, 0});
    // 100 + 20 passes the whole by 20, so the share is held at 0; as an unsigned byte, -20 would
    // read 236.
    EXPECT_EQ(Prime(DEAL, 641).value, 0);
    EXPECT_EQ(Prime(DEAL, 641).text, "0%");

    // Money shown in the second currency is the amount times the rate, truncated.
    KT_MoneyOptions options;
    options.currency = 2;
    options.euro_factor = 1.5f;
    KT_Locale().money = &options;
    offer->fee = 1001;
    // 1001 times 1.5 is 1501.5, shown as 1501.
    EXPECT_EQ(Prime(DEAL, 634).text, Money(1501));

    const NDS_HarnessResult who = Prime(DEAL, 643);
    EXPECT_EQ(who.result, 1);
    EXPECT_EQ(who.text, Short_Name());
    EXPECT_EQ(who.linked_id, player_id);
    // The colour must be that of the player's position group. Alpha is fetched because the call
    // takes it, but it is not compared.
    uint8_t red = 0, green = 0, blue = 0, alpha = 0;
    Get_Position_Group_Colour(&red, &green, &blue, player->Get_Position(), &alpha);
    EXPECT_EQ(who.colour[0], red);
    EXPECT_EQ(who.colour[1], green);
    EXPECT_EQ(who.colour[2], blue);
    // With no player behind the ID, the name field answers 0 instead of showing an empty name.
    offer->player = cID(KTCORE_TYPEID_Player, 0xFFFF);
    EXPECT_EQ(Prime(DEAL, 643).result, 0);
}

// Shares move in tens and must total 100, with upfront never under 50. From 80 upfront and 2
// months, a step up gives 90 and leaves 10 to the instalments; the next gives 100, leaves them
// nothing and clears the months. Starting a clause from 100 takes 10 from upfront and sets its
// count to 10.
TEST_F(NegotiationPrimers, TransferTermStepsKeepTheSharesWhole) {
    const struct {
        Terms before;
        // Fields 376 and 382 move the same split from two sides: a step up on either raises
        // upfront from 80 to 90, but 376 shows the 90 and 382 the 10 left over.
        uint32_t field;
        int32_t step;
        // A share and its count or months end together. A clause at 30 with count 10, stepped down
        // in count, loses both and upfront goes from 70 to 100; the last instalment month likewise
        // hands its 20 back, from 70 to 90.
        Terms after;
        int32_t shown;
        // Attack unless a row says otherwise, so only the rows where clause B is refused need to
        // name a group.
        uint8_t group = KT_POSITION_GROUP_ATTACK;
    } cases[] = {
        // Upfront share and its mirror, the instalment share.
        {{80, 0, 0, 0, 0, 2, 0}, 376, UP, {90, 0, 0, 0, 0, 2, 0}, 90},
        {{90, 0, 0, 0, 0, 2, 0}, 376, UP, {100, 0, 0, 0, 0, 0, 0}, 100},
        {{80, 0, 0, 20, 10, 0, 0}, 376, UP, {90, 0, 0, 10, 10, 0, 0}, 90},  // no instalments: clause B gives way
        {{80, 20, 10, 0, 0, 0, 0}, 376, UP, {90, 10, 10, 0, 0, 0, 0}, 90},
        {{50, 0, 0, 0, 0, 5, 0}, 376, DOWN, {50, 0, 0, 0, 0, 5, 0}, 50},
        {{100, 0, 0, 0, 0, 0, 0}, 376, DOWN, {90, 0, 0, 0, 0, 1, 0}, 90},
        {{80, 0, 0, 0, 0, 2, 0}, 382, UP, {90, 0, 0, 0, 0, 2, 0}, 10},
        {{80, 0, 0, 0, 0, 2, 0}, 382, DOWN, {70, 0, 0, 0, 0, 2, 0}, 30},
        // Clause A: share and count.
        {{100, 0, 0, 0, 0, 0, 0}, 379, UP, {90, 10, 10, 0, 0, 0, 0}, 10},
        {{50, 0, 0, 0, 0, 3, 0}, 379, UP, {50, 0, 0, 0, 0, 3, 0}, 0},
        {{90, 10, 30, 0, 0, 0, 0}, 379, DOWN, {100, 0, 0, 0, 0, 0, 0}, 0},
        {{60, 0, 0, 0, 0, 4, 0}, 378, UP, {50, 10, 10, 0, 0, 4, 0}, 10},
        {{50, 0, 0, 0, 0, 5, 0}, 378, UP, {50, 0, 0, 0, 0, 5, 0}, 0},
        {{80, 20, 50, 0, 0, 0, 0}, 378, UP, {80, 20, 50, 0, 0, 0, 0}, 50},
        {{70, 30, 10, 0, 0, 0, 0}, 378, DOWN, {100, 0, 0, 0, 0, 0, 0}, 0},
        // Clause B, and its refusal for a defender or goalkeeper.
        {{100, 0, 0, 0, 0, 0, 0}, 381, UP, {90, 0, 0, 10, 10, 0, 0}, 10},
        {{100, 0, 0, 0, 0, 0, 0}, 380, UP, {90, 0, 0, 10, 10, 0, 0}, 10},
        {{70, 0, 0, 30, 40, 0, 0}, 380, UP, {70, 0, 0, 30, 50, 0, 0}, 50},
        {{80, 0, 0, 20, 10, 0, 0}, 380, DOWN, {100, 0, 0, 0, 0, 0, 0}, 0},
        {{80, 0, 0, 20, 10, 0, 0}, 381, DOWN, {90, 0, 0, 10, 10, 0, 0}, 10},
        {{100, 0, 0, 0, 0, 0, 0}, 381, UP, {100, 0, 0, 0, 0, 0, 0}, 0, KT_POSITION_GROUP_DEFENCE},
        {{80, 0, 0, 20, 10, 0, 0}, 380, UP, {80, 0, 0, 20, 10, 0, 0}, 10, KT_POSITION_GROUP_GOALKEEPER},
        // Instalment months.
        {{100, 0, 0, 0, 0, 0, 0}, 377, UP, {90, 0, 0, 0, 0, 1, 0}, 1},
        {{50, 30, 10, 20, 10, 0, 0}, 377, UP, {50, 30, 10, 20, 10, 0, 0}, 0},
        {{80, 0, 0, 0, 0, 12, 0}, 377, UP, {80, 0, 0, 0, 0, 12, 0}, 12},
        {{70, 10, 10, 0, 0, 1, 0}, 377, DOWN, {90, 10, 10, 0, 0, 0, 0}, 0},
        // Sell-on share.
        {{100, 0, 0, 0, 0, 0, 25}, 383, UP, {100, 0, 0, 0, 0, 0, 30}, 30},
        {{100, 0, 0, 0, 0, 0, 30}, 383, UP, {100, 0, 0, 0, 0, 0, 30}, 30},
        {{100, 0, 0, 0, 0, 0, 0}, 383, DOWN, {100, 0, 0, 0, 0, 0, 0}, 0},
        // No step shows the term as it is.
        {{70, 10, 10, 0, 0, 2, 5}, 379, 0, {70, 10, 10, 0, 0, 2, 5}, 10},
    };
    for (const auto& c : cases) {
        // Set for every row, as the row before may have left a defender or a goalkeeper.
        player->Set_Position(Position_In_Group(c.group));
        Set(c.before);
        const std::string row = std::to_string(c.field) + (c.step == UP ? " up " : " down ") + Describe(c.before);
        const NDS_HarnessResult r = Prime(DEAL, c.field, c.step);
        // A refused step still answers 1 and shows the term unchanged; 0 is kept for a deal that
        // cannot be shown or edited at all.
        EXPECT_EQ(r.result, 1) << row;
        EXPECT_EQ(Now(), c.after) << row << " -> " << Describe(Now());
        EXPECT_EQ(r.value, c.shown) << row;
        // The sell-on share stands outside this sum: it moves by 5 up to 30 and takes nothing from
        // the others.
        EXPECT_EQ(offer->upfront_percent + offer->clause_a_share + offer->clause_b_share + offer->Get_Instalment_Share(),
                  100) << row;
        EXPECT_GE(offer->upfront_percent, 50) << row;
        EXPECT_GE(offer->Get_Instalment_Share(), 0) << row;
    }
}

// The fee runs from 500 to 100000000. A value outside is pulled to the nearer end and written
// back, even when there is no step: 4000000000 becomes 100000000 just by being shown.
TEST_F(NegotiationPrimers, TheOfferedFeeStepsByMoneyStepsWithinItsRange) {
    const struct {
        uint32_t before;
        int32_t step;
        uint32_t after;
    } cases[] = {
        {500, DOWN, 500},
        {0, UP, 500},  // no step from 0: the range floor shows
        {0, DOWN, 500},
        {99999999, UP, 100000000},
        {100000000, UP, 100000000},
        {4000000000u, 0, 100000000},  // a fee past the range is held at its top
    };
    for (const auto& c : cases) {
        offer->fee = c.before;
        const NDS_HarnessResult r = Prime(DEAL, 375, c.step);
        EXPECT_EQ(r.result, 1) << c.before;
        EXPECT_EQ(offer->fee, c.after) << c.before;
        EXPECT_EQ(r.value, static_cast<int32_t>(c.after)) << c.before;
        EXPECT_EQ(r.text, Money(static_cast<int32_t>(c.after))) << c.before;
    }
    // A step inside the range moves by the amount's money step.
    offer->fee = 1000000;
    // Only the direction is checked, as the size of a money step depends on the amount it starts
    // from.
    Prime(DEAL, 375, UP);
    EXPECT_GT(offer->fee, 1000000u);
    const uint32_t raised = offer->fee;
    Prime(DEAL, 375, DOWN);
    EXPECT_LT(offer->fee, raised);
}

TEST_F(NegotiationPrimers, AnEditOutsideItsTopicsOrWithoutAStoreLeavesTheDealAlone) {
    // Each share has room to move from here, so terms left unchanged show that the edit was held
    // back and not that a limit was met.
    const Terms start{80, 10, 10, 0, 0, 1, 10};
    for (const uint32_t field : {375u, 383u, 376u, 382u, 379u, 378u, 381u, 380u, 377u}) {
        for (const int32_t topic : {0, 24, 29, 31, 37}) {
            Set(start);
            offer->fee = 200000;
            Talk(offer->offer_id, topic);
            EXPECT_EQ(Prime(DEAL, field, UP).result, 0) << field << " topic " << topic;
            EXPECT_EQ(Now(), start) << field << " topic " << topic;
            EXPECT_EQ(offer->fee, 200000u) << field;
        }
        // The three topics under which the deal may be edited; the five above only refuse.
        for (const int32_t topic : {28, 30, 38}) {
            Talk(offer->offer_id, topic);
            // The last priming of each round has a store and may change the terms, so the start is
            // laid down again.
            Set(start);
            offer->fee = 200000;
            // A store kind of 0 tells an answer from an edit: the field answers 1, yet neither the
            // terms nor the fee move.
            EXPECT_EQ(Prime(DEAL, field, UP, 0).result, 1) << field << " topic " << topic;
            EXPECT_EQ(Now(), start) << field;
            EXPECT_EQ(offer->fee, 200000u) << field;
            EXPECT_EQ(Prime(DEAL, field, UP).result, 1) << field << " topic " << topic;
        }
    }
}

TEST_F(NegotiationPrimers, TheOfferContextShowsAndSetsItsTerms) {
    Talk_Kept(LOAN_TOPIC);
    NDS_Negotiation_Deals::Offer& deal = NDS_Negotiation().offer;
    // The percentage option's rows.
    for (const auto& [stored, row] : std::vector<std::pair<int32_t, int32_t>>{
             {50, 0}, {60, 1}, {70, 2}, {80, 3}, {90, 4}, {100, 5}, {45, 0}, {0, 0}, {250, 5}}) {
        // Six rows stand for 50 to 100 in tens, so 80 is row 3. Values off the list go to its
        // nearer end: 45 and 0 to row 0, 250 to row 5.
        deal.percentage = stored;
        const NDS_HarnessResult r = Range(OFFER, 385);
        EXPECT_EQ(r.result, 6) << stored;
        EXPECT_EQ(r.row, row) << stored;
    }
    for (const auto& [row, value] : std::vector<std::pair<int32_t, int32_t>>{{0, 50}, {3, 80}, {5, 100}}) {
        // Priming a row also chooses it: row 3 stores 50 + 3 * 10 = 80, which field 627 then shows
        // from the same kept deal.
        const NDS_HarnessResult r = Prime(OFFER, 385, 0, 1, NDS_HarnessMode::Display, row);
        EXPECT_EQ(r.value, value) << row;
        EXPECT_EQ(r.text, std::to_string(value) + "%") << row;
        EXPECT_EQ(deal.percentage, value) << row;
        EXPECT_EQ(Prime(OFFER, 627).text, std::to_string(value) + "%") << row;
    }
    // The choice option.
    deal.choice = 1;
    EXPECT_EQ(Range(OFFER, 384).result, 3);
    EXPECT_EQ(Range(OFFER, 384).row, 1);
    // For the choice the row is the stored value itself, so row 2 stores 2. A choice outside 0 to
    // 2 gets string 159.
    const NDS_HarnessResult chosen = Prime(OFFER, 384, 0, 1, NDS_HarnessMode::Display, 2);
    EXPECT_EQ(chosen.value, 2);
    EXPECT_EQ(chosen.text, KT_Get_Core_String(179));
    EXPECT_EQ(deal.choice, 2);
    EXPECT_EQ(Prime(OFFER, 626).text, KT_Get_Core_String(179));
    for (const auto& [choice, string] : std::vector<std::pair<int32_t, int32_t>>{
             {0, 177}, {1, 178}, {2, 179}, {3, 159}, {-1, 159}})
        EXPECT_STREQ(NDS_Negotiation_Choice_Text(choice), KT_Get_Core_String(string)) << choice;
    // The yes/no term: shown, and switched by a submission of its switch.
    deal.yes_no = 0;
    EXPECT_EQ(Prime(OFFER, 628).text, KT_Get_Core_String(200));
    // Showing the switch leaves it at 0; only the submission below turns it to 1.
    EXPECT_EQ(Prime(OFFER, 386).value, 0);
    const NDS_HarnessResult switched = Prime(OFFER, 386, 0, 1, NDS_HarnessMode::Submission);
    EXPECT_EQ(switched.value, 1);
    EXPECT_EQ(switched.text, KT_Get_Core_String(199));
    EXPECT_EQ(deal.yes_no, 1);
    EXPECT_EQ(Prime(OFFER, 628).value, 1);
    EXPECT_EQ(Prime(OFFER, 629).linked_id, player_id);
    EXPECT_EQ(Prime(OFFER, 629).text, Short_Name());
    // Outside topics 24 and 31 nothing answers and nothing changes.
    Talk(NDS_Negotiation().subject, TRANSFER_TOPIC);
    EXPECT_EQ(Prime(OFFER, 386, 0, 1, NDS_HarnessMode::Submission).result, 0);
    // Row 0 would store 50, so the 100 left by the last row above proves that nothing was written.
    EXPECT_EQ(Prime(OFFER, 385, 0, 1, NDS_HarnessMode::Display, 0).result, 0);
    EXPECT_EQ(deal.yes_no, 1);
    EXPECT_EQ(deal.percentage, 100);
    Talk(NDS_Negotiation().subject, 31);
    EXPECT_EQ(Prime(OFFER, 628).result, 1);
}

TEST_F(NegotiationPrimers, StaffContractFieldsWarnThatTheyAreNotUsed) {
    Talk_Kept(LOAN_TOPIC);
    for (const auto& [field, text] : std::vector<std::pair<uint32_t, std::string>>{
             {387, "not used NDS_LP_STAFFCONTRACT_DURATION"},
             {701, "not used NDS_LP_STAFFCONTRACT_DURATION"},
             {388, "not used NDS_LP_STAFFCONTRACT_SALARY_PAYMENT"}}) {
        // A fresh capture for each field, since 387 and 701 give the same text and would otherwise
        // be counted together.
        DebugCapture capture;
        EXPECT_EQ(Prime(STAFF, field).result, 0) << field;
        int32_t seen = 0;
        for (const std::string& line : capture.Get()) seen += line.find(text) != std::string::npos ? 1 : 0;
        // Exactly one matching line: the warning must appear, and must not be repeated within one
        // priming.
        EXPECT_EQ(seen, 1) << field;
    }
}

TEST_F(NegotiationPrimers, ContractLengthsAreListRows) {
    Talk_Kept(0);  // the contract contexts answer under any topic
    const std::string year = KT_Get_Core_String(158), years = KT_Get_Core_String(154);
    NDS_Negotiation().reply.talk.seasons = 5;
    // Rows count from 0 and seasons from 1, so 5 seasons are row 4 of 5.
    const NDS_HarnessResult range = Range(REPLY, 396);
    EXPECT_EQ(range.result, 5);
    EXPECT_EQ(range.row, 4);
    const NDS_HarnessResult five = Prime(REPLY, 396, 0, 1, NDS_HarnessMode::Display, 4);
    EXPECT_EQ(five.value, 5);
    EXPECT_EQ(five.text, "5 " + years);
    const NDS_HarnessResult one = Prime(REPLY, 396, 0, 1, NDS_HarnessMode::Display, 0);
    // One season takes the singular string, and the row shown is also stored, as the next line
    // checks.
    EXPECT_EQ(one.text, "1 " + year);
    EXPECT_EQ(NDS_Negotiation().reply.talk.seasons, 1);
    // A row past the list is held at its last.
    EXPECT_EQ(Prime(REPLY, 396, 0, 1, NDS_HarnessMode::Display, 9).value, 5);
    NDS_Negotiation().terms.years = 8;
    // The terms list is longer than the reply's: 8 rows against 5.
    EXPECT_EQ(Range(TERMS, 390).result, 8);
    EXPECT_EQ(Range(TERMS, 390).row, 7);
    EXPECT_EQ(Prime(TERMS, 390, 0, 1, NDS_HarnessMode::Display, 6).text, "7 " + years);
    EXPECT_EQ(NDS_Negotiation().terms.years, 7);
    // The terms and the reply keep their lengths apart: the reply still has the 5 stored by its
    // row 9, though the terms have since gone to 7.
    EXPECT_EQ(NDS_Negotiation().reply.talk.seasons, 5);
}

TEST_F(NegotiationPrimers, ContractAmountsStepWithinTheirRanges) {
    Talk_Kept(0);
    // One reference to the kept deals serves the whole test, so the pointers in the table see what
    // the primers write.
    NDS_Negotiation_Deals& d = NDS_Negotiation();
    const struct {
        uint32_t context, field;
        uint32_t* amount;
        // The rows try the ends of the ranges. The lower end reached is 500, while the upper one
        // differs by field: 5000000 for 389, 2000000 for 391, 250000 for the wage and 50000 for
        // 398.
        uint32_t before;
        int32_t step;
        uint32_t after;
    } cases[] = {
        {TERMS, 389, &d.terms.amounts[0], 0, UP, 500},
        {TERMS, 389, &d.terms.amounts[0], 5000000, UP, 5000000},
        {TERMS, 391, &d.terms.amounts[1], 500, DOWN, 500},
        {TERMS, 391, &d.terms.amounts[1], 3000000, 0, 2000000},
        {TERMS, 392, &d.terms.amounts[2], 600000, 0, 500000},
        {TERMS, 393, &d.terms.amounts[3], 499999, UP, 500000},
        {REPLY, 395, &d.reply.talk.wage, 249999, UP, 250000},
        {REPLY, 395, &d.reply.talk.wage, 4000000000u, 0, 250000},  // no wrap into a negative wage
        {REPLY, 397, &d.reply.talk.bonus, 0, DOWN, 500},
        {REPLY, 394, &d.reply.signing_fee, 10000000, UP, 10000000},
        {REPLY, 398, &d.reply.second_bonus, 60000, 0, 50000},
    };
    for (const auto& c : cases) {
        *c.amount = c.before;
        // With no step an amount over its range is still brought back and stored: 3000000 in field
        // 391 becomes 2000000.
        const NDS_HarnessResult r = Prime(c.context, c.field, c.step);
        EXPECT_EQ(r.result, 1) << c.field << " " << c.before;
        EXPECT_EQ(*c.amount, c.after) << c.field << " " << c.before;
        EXPECT_EQ(r.value, static_cast<int32_t>(c.after)) << c.field;
        EXPECT_EQ(r.text, Money(static_cast<int32_t>(c.after))) << c.field;
    }
    d.reply.talk.wage = 1000;
    // Without a store the step is not taken, though the field still answers.
    EXPECT_EQ(Prime(REPLY, 395, UP, 0).result, 1);
    EXPECT_EQ(d.reply.talk.wage, 1000u);
    const NDS_HarnessResult raised = Prime(REPLY, 395, UP);
    EXPECT_GT(d.reply.talk.wage, 1000u);
    // The value shown is the amount after the step, not the one before it.
    EXPECT_EQ(raised.value, static_cast<int32_t>(d.reply.talk.wage));
    EXPECT_EQ(Prime(REPLY, 648).linked_id, player_id);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
