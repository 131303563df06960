/** @file KT_Purchase_Saves_test.cpp The user's purchase of another club's player saved at each of its waits (after
 * the bid, after the selling club's answer, after the player's terms), loaded into a fresh core and finished: each
 * ends as the game that never saved does. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "KT_Offer_Talks.h"
#include "KT_SeasonRun.h"
#include "TestFolder.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Contract_Services.h"
#include "cKT_Event_Functions.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cKT_Player.h"
#include "cKT_TransOffer.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t SEED = 5150;
constexpr int32_t MSG_SELLER_TERMS = 3095, MSG_PLAYER_TERMS = 3049, MSG_SIGN_NOW = 379;
// The moves of the purchase; a save follows each of the first three.
enum Stage { BID, SELLER_ANSWERED, TERMS_AGREED, COMPLETED, STAGES };

// How a game ended the purchase.
struct Outcome {
    int32_t reached = -1;  // the last stage done
    BPC_PackedTime day = 0;
    bool with_buyer = false, with_seller = false;
    KT_Money fees_paid = 0;  // this season's
    uint32_t fee = 0;
    KT_Money balance = 0;
    int32_t offers = -1;
    std::string fault;
    bool operator==(const Outcome&) const = default;
};
std::string Describe(const Outcome& o) {
    return "stage " + std::to_string(o.reached) + " day " + std::to_string(o.day) + " buyer " +
           std::to_string(o.with_buyer) + " seller " + std::to_string(o.with_seller) + " fees " +
           std::to_string(o.fees_paid) + " of " + std::to_string(o.fee) + " balance " + std::to_string(o.balance) + " offers " +
           std::to_string(o.offers) + (o.fault.empty() ? "" : " fault: " + o.fault);
}

struct Parties {
    cID player, seller, buyer;
    uint32_t fee = 0;  // the agreed fee
};

cKT_TransOffer* Bid_Of(const Parties& p) { return KT_TransferList().Find_Offer(p.player, p.buyer); }

// The delivered line of the message of the type about the offer, else 0.
int32_t Line_Of(int32_t type, const cKT_TransOffer& offer) {
    const int32_t line = KT_Game_Core->informer.Find_Message_By_Value(type, offer.offer_id.GetValue());
    return line >= 1 ? line : 0;
}

// Days played until the offer's message of the type is in; false when a day failed or it never came.
bool Days_Until(season_test::Game& game, const Parties& p, int32_t type, int32_t days) {
    for (int32_t day = 0; day <= days; ++day) {
        const cKT_TransOffer* offer = Bid_Of(p);
        if (offer != nullptr && Line_Of(type, *offer) != 0) return true;
        if (day == days || !game.Play_Day()) return false;
    }
    return false;
}

// The talk's answer on the offer, as the inbox's talk gives it.
int32_t Answer(const Parties& p, int32_t row) {
    cKT_TransOffer* offer = Bid_Of(p);
    if (offer == nullptr) return -1;
    KT_Conversation talk;
    talk.deal = offer->offer_id;
    return KT_Get_Event_Function(row)->condition(&talk);
}

// One stage of the purchase; false, with the fault, when it could not be done.
bool Do_Stage(season_test::Game& game, Parties& p, int32_t stage, std::string& fault) {
    switch (stage) {
        case BID: {
            if (game.Take_Home_Club().GetItemIndex() == 0) return fault = "no user", false;
            p.buyer = KT_Current_User_Club();
            const cKT_Club* home = KT_Game_Core->clubs.Find(p.buyer);
            for (int32_t line = 1; line <= KT_Game_Core->clubs.GetHighest() && p.seller.GetValue() == 0; ++line) {
                const cKT_Club* club = KT_Game_Core->clubs.Item_At(line);
                if (club != nullptr && home != nullptr && club->id != p.buyer &&
                    club->competition == home->competition && club->staff.squad.size() > 18)
                    p.seller = club->id;
            }
            const cKT_Club* seller = KT_Game_Core->clubs.Find(p.seller);
            if (seller == nullptr) return fault = "no selling club", false;
            p.player = seller->staff.squad.back();
            cKT_Player* player = KT_Find_Player(p.player);
            if (player == nullptr) return fault = "no player", false;
            // He talks to any club: the talks go on without the interest draw.
            player->Set_Status_Word(player->Get_Status_Word() | (1u << 6));
            KT_Current_User()->accounts.current_balance = 50000000;
            if (cKT_Player::User_Offer(player) != 1 || Bid_Of(p) == nullptr) return fault = "the bid", false;
            return true;
        }
        case SELLER_ANSWERED:
            if (!Days_Until(game, p, MSG_SELLER_TERMS, 3)) return fault = "no seller's terms", false;
            if (Answer(p, KT_EVENT_ACCEPT_CLUB_TERMS) != 1) return fault = "the seller's terms", false;
            if (Line_Of(MSG_PLAYER_TERMS, *Bid_Of(p)) == 0) return fault = "no player's terms", false;
            return true;
        case TERMS_AGREED:
            if (Answer(p, KT_EVENT_ACCEPT_PLAYER_TERMS) != 1) return fault = "the player's terms", false;
            return Bid_Of(p)->state == cKT_TransOffer::STATE_MEDICAL || (fault = "no medical", false);
        case COMPLETED: {
            if (!Days_Until(game, p, MSG_SIGN_NOW, 20)) return fault = "no agreed deal", false;
            // The agreed deal opened in the inbox completes the move.
            cKT_InformerSystem& inbox = KT_Game_Core->informer;
            p.fee = Bid_Of(p)->fee;
            inbox.current_message = Line_Of(MSG_SIGN_NOW, *Bid_Of(p));
            cKT_IMBase* message = inbox.Get_Message(inbox.current_message);
            cKT_ISMessageTemplate::Run_Open_Action(message, inbox.Templates().Item_At(message->Type));
            for (int32_t day = 0; day < 2; ++day)
                if (!game.Play_Day()) return fault = "a day after the move", false;
            return true;
        }
        default: return false;
    }
}

void Note(const Parties& p, Outcome& o) {
    cKT_Core& core = *KT_Game_Core;
    o.day = core.clock.packed_now;
    const cKT_Club* buyer = core.clubs.Find(p.buyer);
    const cKT_Club* seller = core.clubs.Find(p.seller);
    o.with_buyer = buyer != nullptr && buyer->Squad_Has(p.player);
    o.with_seller = seller != nullptr && seller->Squad_Has(p.player);
    const cKT_Accounts& accounts = KT_Current_User()->accounts;
    o.fees_paid = accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::TRANSFER_FEES_PAID];
    o.fee = p.fee;
    o.balance = accounts.current_balance;
    o.offers = KT_TransferList().Count_Used();
}

// The stages from `first` on, the game saved to `save_path(stage)` after each stage before the last (when given);
// what the game shows at the end.
template <typename Save_Path>
Outcome Finish(season_test::Game& game, Parties& p, int32_t first, Save_Path save_path) {
    Outcome o;
    for (int32_t stage = first; stage < STAGES; ++stage) {
        if (!Do_Stage(game, p, stage, o.fault)) break;
        o.reached = stage;
        const std::string path = save_path(stage);
        if (stage < COMPLETED && !path.empty() && game.Save_To(path) != BPC_ERR_OK) {
            o.fault = "the save";
            break;
        }
    }
    Note(p, o);
    return o;
}

class PurchaseSaves : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        unbroken = new Outcome;
        for (Outcome*& o : resumed) o = new Outcome;
        season_test::Game game;
        if (game.Start(SEED) != BPC_ERR_OK) return;
        Register_Transfer_Talk_Event_Functions();
        // The unbroken game saves once at each wait: a save changes nothing in the game.
        Parties p;
        *unbroken = Finish(game, p, BID, [](int32_t stage) { return Saved(stage); });
        if (unbroken->reached != COMPLETED) return;
        for (int32_t stage = BID; stage < COMPLETED; ++stage) {
            Outcome& o = *resumed[stage];
            if (game.Load_Game(Saved(stage)) != BPC_ERR_OK) {
                o.fault = "the load";
                continue;
            }
            Register_Transfer_Talk_Event_Functions();
            Parties q = p;
            o = Finish(game, q, stage + 1, [](int32_t) { return std::string(); });
        }
    }
    static void TearDownTestSuite() {
        delete unbroken;
        unbroken = nullptr;
        for (Outcome*& o : resumed) {
            delete o;
            o = nullptr;
        }
        Season_Suite::TearDownTestSuite();
    }
    static std::string Saved(int32_t stage) { return folder->Path("purchase_" + std::to_string(stage) + ".sav"); }

    static inline Outcome* unbroken = nullptr;
    static inline Outcome* resumed[COMPLETED] = {};
};

TEST_F(PurchaseSaves, TheUnbrokenGameBuysThePlayerAndPaysOnce) {
    ASSERT_NE(unbroken, nullptr);
    ASSERT_EQ(unbroken->reached, COMPLETED) << Describe(*unbroken);
    EXPECT_TRUE(unbroken->with_buyer);
    EXPECT_FALSE(unbroken->with_seller);
    EXPECT_GT(unbroken->fee, 0u);
    EXPECT_EQ(unbroken->fees_paid, static_cast<KT_Money>(unbroken->fee)) << "the fee booked once";
    EXPECT_EQ(unbroken->offers, 0) << "the deal is done with";
}

TEST_F(PurchaseSaves, AGameSavedAtEachWaitFinishesThePurchaseAsTheUnbrokenGame) {
    ASSERT_NE(unbroken, nullptr);
    ASSERT_EQ(unbroken->reached, COMPLETED) << Describe(*unbroken);
    const char* names[] = {"after the bid", "after the seller's answer", "after the player's terms"};
    for (int32_t stage = BID; stage < COMPLETED; ++stage)
        EXPECT_EQ(*resumed[stage], *unbroken) << names[stage] << ": " << Describe(*resumed[stage]) << " against "
                                              << Describe(*unbroken);
}

// The contract screen's answers on the player's demands, in order on one game: no offer made and an offer far
// under his target leave the demands and the wait as they were; his own demands offered arrange the medical on them.
class PersonalTerms : public season_test::Season_Suite {};

TEST_F(PersonalTerms, TheScreensOfferIsWeighedAgainstHisTargetAndOnlyATakenOneMovesTheDeal) {
    season_test::Game game;
    ASSERT_EQ(game.Start(SEED), BPC_ERR_OK);
    Register_Transfer_Talk_Event_Functions();
    Parties p;
    std::string fault;
    for (const int32_t stage : {BID, SELLER_ANSWERED}) ASSERT_TRUE(Do_Stage(game, p, stage, fault)) << fault;
    cKT_TransOffer* offer = Bid_Of(p);
    ASSERT_NE(offer, nullptr);
    const cKT_TransOffer demands = *offer;
    ASSERT_EQ(demands.state, cKT_TransOffer::STATE_AWAITING_USER);
    ASSERT_GT(demands.salary, 500u);
    const KT_Event_Function_Row* row = KT_Get_Event_Function(KT_EVENT_PLAYER_TERMS_OFFER);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->action, nullptr);
    ASSERT_NE(row->completion, nullptr);

    struct Case {
        const char* what;
        int32_t made, wage;
        int32_t answer, state;
    };
    const Case cases[] = {
        {"none made", 0, 500, 2, cKT_TransOffer::STATE_AWAITING_USER},
        {"far under his target", 1, 500, 4, cKT_TransOffer::STATE_AWAITING_USER},
        {"his own demands", 1, static_cast<int32_t>(demands.salary), 1, cKT_TransOffer::STATE_MEDICAL},
    };
    for (const Case& c : cases) {
        KT_Negotiation_Record record;
        KT_Conversation talk;
        talk.deal = offer->offer_id;
        talk.negotiation = &record;
        row->action(&talk);
        EXPECT_EQ(record.words[KT_TERMS_WAGE], static_cast<int32_t>(demands.salary)) << c.what << ": his demand kept";
        EXPECT_EQ(record.words[KT_TERMS_YEARS], demands.contract_years) << c.what;
        record.words[KT_TERMS_MADE] = c.made;
        record.words[KT_TERMS_WAGE] = c.wage;
        EXPECT_EQ(row->completion(&talk), c.answer) << c.what;
        EXPECT_EQ(offer->state, c.state) << c.what;
        if (c.answer != 1) {
            EXPECT_EQ(offer->salary, demands.salary) << c.what << ": his demands stand";
            EXPECT_EQ(offer->signing_fee, demands.signing_fee) << c.what;
        }
    }
    EXPECT_EQ(offer->salary, demands.salary) << "the agreed wage";
    EXPECT_EQ(offer->contract_years, demands.contract_years);
    // Past the wait the screen finds no deal to answer.
    KT_Negotiation_Record record;
    KT_Conversation talk;
    talk.deal = offer->offer_id;
    talk.negotiation = &record;
    record.words[KT_TERMS_MADE] = 1;
    EXPECT_EQ(row->completion(&talk), 3);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
