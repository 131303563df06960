/** @file KT_Handlers_Contracts_test.cpp Contract messages and refusals worded by the players' memories, over a small scripted world. */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "KT_HandlerWorld.h"
#include "KT_LuaFolder.h"
#include "cESYS_Base.h"
#include "cESYS_MemoryReg.h"
#include "cESYS_MemoryRegistry.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace handler_test;

// BUYER makes the ordinary bids and OTHER_BUYER the approach, so the buying club in a row's
// arguments selects which kind of offer is found.
constexpr uint16_t CLUB = 2, BUYER = 4, OTHER_BUYER = 5;
constexpr uint16_t PLAYER = 1, FREE_PLAYER = 7;
// Contract lengths are counted in months of this fixed size, 43,200 units of game time, whatever
// the calendar says.
constexpr KT_GameTime MONTH = 30 * 1440;

// The memory names the scripts define, each registered as a memory type of its own.
const char* const MEMORIES[] = {
    "Contract_Renew_Rej_Leave_At_End", "Contract_Renew_Rej_Just_Signed", "Contract_Renew_Rej_Insulting_Offer",
    "Contract_Renew_Rej_Cancelled",    "Contract_Free_Rej_Insulting_Offer", "Contract_Free_Rej_Cancelled",
    "Contract_Listed_Rej_Insulting_Offer", "Contract_Listed_Rej_Cancelled",
    "Contract_BiggerClub_Rej_Insulting_Offer", "Contract_BiggerClub_Rej_Cancelled",
    "Contract_Apps_Rej_Insulting_Offer", "Contract_Apps_Rej_Cancelled", "Contract_Normal_Rej_Insulting_Offer",
    "Contract_Normal_Rej_Cancelled", "Club_LoanIn_Listed_Rej_Insulting_Offer", "Club_LoanIn_Listed_Rej_Cancelled",
    "Club_LoanIn_Normal_Rej_Insulting_Offer", "Club_LoanIn_Normal_Rej_Cancelled",
};

// Links three things the handlers need to agree on: memory types in the registry, the script table
// that maps their names to ids, and the memories a player holds. A test sets a player's memories
// and status, runs a message through Call or the inbox, and reads the line drawn, the tokens and
// the offers.
class ContractHandlers : public HandlerWorld {
protected:
    // Lua must be running before the table is loaded, and the types must be registered before the
    // script is built, since the script contains their ids. The clock starts before any test takes
    // a contract date or an offer's stamp from KT_Now().
    void SetUp() override {
        HandlerWorld::SetUp();
        lua.Start(folder);
        std::string script = "gMemoryTable = {player = {";
        for (const char* name : MEMORIES) {
            const cESYS_MemoryReg* reg = ESYS_MemoryRegistry().Register(name, ESYS_MEMVALUE_Z32, 100, 0);
            ASSERT_NE(reg, nullptr);
            // Kept under the same name as in the script, so that Remember gives the player exactly
            // the type a handler finds through Lua.
            types[name] = reg->id;
            // Builds entries such as "Contract_Renew_Rej_Cancelled = 12, " (the id being whatever
            // was registered). The comma after the last entry is legal in a Lua table.
            script += std::string(name) + " = " + std::to_string(reg->id.GetValue()) + ", ";
        }
        kt_test::LuaFolder::Run(script + "}}\n");
        core().Start_Clock(Make_Packed_Time(1, 3, 2011));
        cKT_Club& club = Managed_Club(CLUB);
        Managed_Club(BUYER);
        Managed_Club(OTHER_BUYER);
        Add_Player(club, PLAYER, 60);
        // Added through the club like the other player, then given an empty club id, which makes
        // him the free agent of the 3049 rows.
        Add_Player(club, FREE_PLAYER, 60).Set_Club_ID(cID());
    }
    // The registry is reached through a global function, so types left in it would still be there
    // when the next test registers the same names. The base is taken down last, as it was set up
    // first.
    void TearDown() override {
        ESYS_MemoryRegistry().Clear();
        lua.Stop();
        HandlerWorld::TearDown();
    }
    // There is no check here: the index must be that of a player added in SetUp.
    cKT_Player& Player(uint16_t index) { return *core().players.Item_At(index); }
    // The player holds one memory of each named type and none of the others.
    void Remember(uint16_t index, const std::vector<std::string>& names) {
        // Every known type is removed first, because the player object lives through all rows of a
        // table and an old memory would decide a later row. An ASSERT that fails in here leaves
        // only this helper; the calling test goes on.
        cKT_Player& player = Player(index);
        for (const auto& [name, type] : types) player.Memory_RemoveAll(type);
        for (const std::string& name : names) ASSERT_EQ(player.Memory_AddZ32(types.at(name), 1, 1.0f), BPC_ERR_OK) << name;
    }

    kt_test::LuaFolder lua;
    // Filled in SetUp, one entry for each name in MEMORIES. Remember looks names up with at(), so
    // a misspelt one throws instead of passing as a memory the player lacks.
    std::map<std::string, cID> types;
};

// One row's inputs and expectations. It stays a plain aggregate so that rows can use designated
// initialisers and state only what departs from the defaults; the fields named must keep the order
// declared here.
struct Memory_Case {
    std::vector<cID> args{};
    std::vector<std::string> memories{};
    uint16_t status = 1;
    // Rows that expect no random draw leave this at -1.
    int32_t r = -1;
    int32_t result = 0;
    int32_t drawn = 0;
    bool no_open_action = false;
    cID club1{}, club2{};
    int32_t steps = -1;  // -1: one draw when accepted, none when refused
};

// Runs the three refusal messages through one table. Which line comes out depends on the kind of
// offer, the player's status bits and his memories, and many rows set two of these at once to
// prove which is looked at first.
TEST_F(ContractHandlers, RefusalsAreWordedByTheFirstMemoryOrStatusThatHolds) {
    const cID p = Player_ID(PLAYER), free = Player_ID(FREE_PLAYER), club = Club_ID(CLUB), buyer = Club_ID(BUYER),
              other = Club_ID(OTHER_BUYER);
    // The offers stay open for the whole table: an ordinary bid and an approach for the club's
    // player, then two for the free agent, one of them with no buyer. That last one serves the
    // 3049 row refused with 4.
    ASSERT_NE(Offer(PLAYER, club, buyer), nullptr);
    ASSERT_NE(Offer(PLAYER, club, other, cKT_TransOffer::OFFER_APPROACH), nullptr);
    ASSERT_NE(Offer(FREE_PLAYER, cID(), buyer), nullptr);
    ASSERT_NE(Offer(FREE_PLAYER, cID(), cID()), nullptr);
    const std::string insulted = "Contract_Renew_Rej_Insulting_Offer";
    struct Case {
        int32_t type;
        Memory_Case c;
    };
    const Case cases[] = {
        // 3046: memories before the status; every row but the last keeps the open action off.
        {3046, {.args = {p}, .memories = {"Contract_Renew_Rej_Leave_At_End", insulted}, .r = 1, .drawn = 3186,
                .no_open_action = true, .club1 = club}},
        {3046, {.args = {p}, .memories = {"Contract_Renew_Rej_Just_Signed", "Contract_Renew_Rej_Cancelled"}, .r = 30,
                .drawn = 3183, .no_open_action = true, .club1 = club}},
        {3046, {.args = {p}, .memories = {insulted, "Contract_Renew_Rej_Cancelled"}, .r = 30, .drawn = 3192,
                .no_open_action = true, .club1 = club}},
        {3046, {.args = {p}, .memories = {"Contract_Renew_Rej_Cancelled"}, .status = 8, .r = 1, .drawn = 3195,
                .no_open_action = true, .club1 = club}},
        {3046, {.args = {p}, .memories = {"Contract_Free_Rej_Cancelled"}, .status = 8 | 2, .r = 1, .drawn = 1208,
                .no_open_action = true, .club1 = club}},
        {3046, {.args = {p}, .status = 32 | 4, .r = 30, .drawn = 1209, .no_open_action = true, .club1 = club}},
        {3046, {.args = {p}, .status = 4 | 16, .r = 30, .drawn = 1211, .no_open_action = true, .club1 = club}},
        {3046, {.args = {p}, .status = 16 | 2, .r = 1, .drawn = 1214, .no_open_action = true, .club1 = club}},
        {3046, {.args = {p}, .status = 2 | 512, .r = 30, .drawn = 1215, .no_open_action = true, .club1 = club}},
        {3046, {.args = {free}, .status = 2, .drawn = 1216, .no_open_action = true, .steps = 0}},
        {3046, {.args = {p}, .status = 512, .r = 30, .drawn = 1217, .no_open_action = true, .club1 = club}},
        {3046, {.args = {p}, .status = 1, .r = 5, .drawn = 3048, .club1 = club}},
        {3046, {.args = {club}, .result = 3}},
        // 3049: by the player's club, the approach flag, then the status group and its own two memories.
        {3049, {.args = {p, club, buyer}, .r = 7, .drawn = 3051, .club1 = club, .club2 = buyer}},
        {3049, {.args = {p, club, buyer}, .memories = {"Contract_Normal_Rej_Insulting_Offer", "Contract_Normal_Rej_Cancelled"},
                .r = 1, .drawn = 3159, .no_open_action = true, .club1 = club, .club2 = buyer}},
        {3049, {.args = {p, club, buyer}, .memories = {"Contract_Normal_Rej_Cancelled"}, .r = 30, .drawn = 3156,
                .no_open_action = true, .club1 = club, .club2 = buyer}},
        {3049, {.args = {p, club, buyer}, .memories = {"Contract_Listed_Rej_Insulting_Offer"}, .status = 8192 | 16,
                .r = 30, .drawn = 3170, .no_open_action = true, .club1 = club, .club2 = buyer}},
        {3049, {.args = {p, club, buyer}, .status = 8, .r = 1, .drawn = 3072, .club1 = club, .club2 = buyer}},
        {3049, {.args = {p, club, buyer}, .memories = {"Contract_Listed_Rej_Insulting_Offer"}, .status = 16, .r = 2,
                .drawn = 3063, .club1 = buyer, .club2 = buyer}},
        {3049, {.args = {p, club, buyer}, .status = 16, .r = 3, .drawn = 3064, .club1 = club, .club2 = buyer}},
        {3049, {.args = {p, club, buyer}, .memories = {"Contract_Apps_Rej_Cancelled"}, .status = 32, .r = 1,
                .drawn = 3165, .no_open_action = true, .club1 = club, .club2 = buyer}},
        {3049, {.args = {p, club, buyer}, .status = 32, .r = 9, .drawn = 3060, .club1 = club, .club2 = buyer}},
        {3049, {.args = {p, club, other}, .memories = {"Contract_Normal_Rej_Cancelled"}, .r = 30, .drawn = 1696,
                .club1 = club, .club2 = other}},
        {3049, {.args = {p, club, other}, .r = 31, .drawn = 1697, .club1 = other, .club2 = club}},
        {3049, {.args = {p, club, other}, .r = 32, .drawn = 1698, .club1 = other, .club2 = club}},
        {3049, {.args = {free, cID(), buyer}, .memories = {"Contract_Free_Rej_Insulting_Offer"}, .r = 30,
                .drawn = 3162, .no_open_action = true, .club1 = buyer, .club2 = buyer}},
        {3049, {.args = {free, cID(), buyer}, .memories = {"Contract_Free_Rej_Cancelled"}, .r = 1, .drawn = 3161,
                .no_open_action = true, .club1 = buyer, .club2 = buyer}},
        {3049, {.args = {free, cID(), buyer}, .r = 1, .drawn = 3055, .club1 = buyer, .club2 = buyer}},
        {3049, {.args = {free, cID(), cID()}, .memories = {"Contract_Free_Rej_Insulting_Offer"}, .result = 4}},
        {3049, {.args = {p, club, club}, .result = 1, .club1 = club, .club2 = club}},
        {3049, {.args = {club, club, buyer}, .result = 3}},
        // 3075: loan-listed players and the others each have their two memories.
        {3075, {.args = {p, buyer}, .memories = {"Club_LoanIn_Listed_Rej_Insulting_Offer"}, .status = 64, .drawn = 3179,
                .no_open_action = true, .club1 = buyer, .steps = 0}},
        {3075, {.args = {p, buyer}, .memories = {"Club_LoanIn_Listed_Rej_Cancelled", "Club_LoanIn_Normal_Rej_Insulting_Offer"},
                .status = 128, .drawn = 3178, .no_open_action = true, .club1 = buyer, .steps = 0}},
        {3075, {.args = {p, buyer}, .memories = {"Club_LoanIn_Normal_Rej_Insulting_Offer"}, .status = 64, .r = 4,
                .drawn = 3079, .club1 = buyer}},
        {3075, {.args = {p, buyer}, .memories = {"Club_LoanIn_Normal_Rej_Insulting_Offer", "Club_LoanIn_Normal_Rej_Cancelled"},
                .drawn = 3177, .no_open_action = true, .club1 = buyer, .steps = 0}},
        {3075, {.args = {p, buyer}, .memories = {"Club_LoanIn_Normal_Rej_Cancelled"}, .drawn = 3176,
                .no_open_action = true, .club1 = buyer, .steps = 0}},
        {3075, {.args = {p, buyer}, .r = 2, .drawn = 3077, .club1 = buyer}},
        {3075, {.args = {p, p}, .result = 4}},
    };
    for (const Case& row : cases) {
        const Memory_Case& c = row.c;
        SCOPED_TRACE(std::to_string(row.type) + " status " + std::to_string(c.status) + " r " + std::to_string(c.r));
        // Both players get the row's status, so the row need not say which of them it is about.
        Player(PLAYER).Set_Transfer_Status_Word(c.status);
        Player(FREE_PLAYER).Set_Transfer_Status_Word(c.status);
        // Anything but the free agent as first argument, even a club, gives the memories to the
        // club's player. The empty test comes first so that args[0] is never read from an empty
        // list.
        const uint16_t who = c.args.empty() || c.args[0] != free ? PLAYER : FREE_PLAYER;
        Remember(who, c.memories);
        const Outcome outcome = Call(row.type, c.args, c.r);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.drawn, c.drawn);
        EXPECT_EQ(outcome.no_open_action, c.no_open_action);
        // A row may fix the count itself. Those with 0 have a single wording, such as 3179, and
        // need no draw although they are accepted.
        EXPECT_EQ(outcome.steps, c.steps >= 0 ? c.steps : (c.result == 0 ? 1 : 0));
        EXPECT_EQ(Tokens().clubs[0], c.club1);
        EXPECT_EQ(Tokens().clubs[1], c.club2);
        // A first argument that is no player is refused with 3 before the token is written. Other
        // refusals, like the 1 for a club bidding for its own player, come after it.
        EXPECT_EQ(Tokens().players[0], row.type == 3046 || c.result == 3 ? cID() : c.args[0]) << "3046 shows no player";
    }
}

// Goes through the inbox instead of Call, because what matters is the message that gets stored.
// The handler's wish not to open ends up in bit 0 of that message's Flags, and must not stick to
// the template shared by later messages.
TEST_F(ContractHandlers, TheMessageAsksItsTypeNotToOpenOnlyForThatMessage) {
    Remember(PLAYER, {"Contract_Renew_Rej_Leave_At_End"});
    const cID player = Player_ID(PLAYER);
    cKT_IMBase* sharp = inbox.Add_Message(player, 3046, &player, 1);
    ASSERT_NE(sharp, nullptr);
    EXPECT_EQ(sharp->Flags & 1u, 1u);
    EXPECT_EQ(sharp->Template->Flags & KT_TEMPLATE_NO_OPEN_ACTION, 0u) << "the template itself keeps nothing";
    // With the memory gone the same message type has to come out with the bit clear, which shows
    // that nothing was carried over from the first.
    Remember(PLAYER, {});
    cKT_IMBase* plain = inbox.Add_Message(player, 3046, &player, 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Flags & 1u, 0u);
}

// Both messages turn the months left into years, in opposite directions. With thirteen whole
// months, 193 gives 2 years and 231 gives 1.
TEST_F(ContractHandlers, ContractYearsRoundUpForANewContractAndDownWhenTalksEnd) {
    cKT_Player& player = Player(PLAYER);
    // The extra 60 keeps the expiry just past the thirteenth month, so the count of whole months
    // is 13 and not on its edge.
    player.Set_Contract_Expiry(KT_Now() + 13 * MONTH + 60);
    player.Set_Wage_Word(2500);
    Outcome outcome = Call(193, {Player_ID(PLAYER)}, 4);
    EXPECT_EQ(outcome.drawn, 194);
    EXPECT_EQ(Tokens().numbers[0], 2);
    EXPECT_EQ(Tokens().weekly_salary, 2500);
    EXPECT_EQ(Tokens().manager, Manager_ID(CLUB));

    // Message 231 reports the end of talks and needs an offer to end. The same club on both sides
    // makes it the player's own club renewing with him.
    cKT_TransOffer* offer = Offer(PLAYER, Club_ID(CLUB), Club_ID(CLUB));
    ASSERT_NE(offer, nullptr);
    outcome = Call(231, {Player_ID(PLAYER)}, 6);
    EXPECT_EQ(outcome.drawn, 233);
    EXPECT_EQ(Tokens().numbers[0], 1);
    EXPECT_EQ(Tokens().weekly_salary, 2500);

    // Just under twelve months counts as eleven whole ones. Rounding up still gives 1 year, where
    // rounding down would give 0.
    player.Set_Contract_Expiry(KT_Now() + 12 * MONTH - 60);
    ASSERT_EQ(Call(193, {Player_ID(PLAYER)}).result, 0);
    EXPECT_EQ(Tokens().numbers[0], 1) << "eleven whole months and a part";
    EXPECT_EQ(Call(193, {Player_ID(FREE_PLAYER)}).result, 1);
    EXPECT_EQ(Tokens().players[0], cID()) << "the check writes nothing when it refuses";
}

// Ending the talks is an effect of message 231 that does not depend on the message being shown.
// The offer is closed, its slot is freed and the message tied to it goes, both when a line is
// drawn and when the inbox drops the message.
TEST_F(ContractHandlers, EndedTalksCloseTheOfferAndKeepItClosedWhenTheyRefuse) {
    cKT_TransOffer* offer = Offer(PLAYER, Club_ID(CLUB), Club_ID(CLUB));
    ASSERT_NE(offer, nullptr);
    // Taken now because the id is still needed for the inbox search after the offer's slot has
    // been freed.
    const cID offer_id = offer->offer_id;
    const cID source(KTCORE_TYPEID_News, 1);
    cKT_IMBase* attached = inbox.Add_Message(source, 1702, nullptr, 0);
    ASSERT_NE(attached, nullptr);
    // This value is the tie between message and offer: closing the offer must remove the 1702
    // message that carries its id, which the search for the same value confirms below.
    attached->Extra_ID = offer_id.GetValue();
    const KT_GameTime now = KT_Now();

    Outcome outcome = Call(231, {Player_ID(PLAYER)}, 3);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.drawn, 234);
    EXPECT_EQ(Tokens().clubs[0], Club_ID(CLUB));
    EXPECT_EQ(Tokens().clubs[1], Club_ID(CLUB));
    EXPECT_EQ(Tokens().players[0], Player_ID(PLAYER));
    // The offer is read through the old pointer after its slot was freed. Its state, former state
    // and stamp have to remain there until another offer takes the slot.
    EXPECT_EQ(offer->state, cKT_TransOffer::STATE_CLOSED);
    EXPECT_EQ(offer->previous_state, cKT_TransOffer::STATE_PRE_CONTRACT);
    EXPECT_EQ(offer->stamp, now);
    EXPECT_FALSE(offer->Is_In_Use()) << "its slot is free";
    EXPECT_EQ(inbox.Find_Message_By_Value(1702, offer_id.GetValue()), cKT_Informer_Queries::NOT_FOUND);
    EXPECT_EQ(Call(231, {Player_ID(PLAYER)}).result, 1) << "no offer any more";

    // The user's filter drops the message; the offer has ended all the same.
    for (int32_t line = 231; line <= 234; ++line)
        inbox.Get_Template(line)->Flags &= ~(KT_TEMPLATE_USER_CLUB | KT_TEMPLATE_NO_USER_CLUB);
    // The first offer is gone, so a fresh one is needed. With both club flags cleared on templates
    // 231 to 234, the inbox turns the message away.
    offer = Offer(PLAYER, Club_ID(CLUB), Club_ID(CLUB));
    ASSERT_NE(offer, nullptr);
    const cID player = Player_ID(PLAYER);
    // Add_Message applies the template filter, so a null result means the message was dropped; the
    // checks after it show that the handler had already closed the offer.
    EXPECT_EQ(inbox.Add_Message(source, 231, &player, 1), nullptr);
    EXPECT_EQ(offer->state, cKT_TransOffer::STATE_CLOSED);
    EXPECT_FALSE(offer->Is_In_Use());

    // 536 moves the offer too, and leaves it in its slot.
    offer = Offer(PLAYER, Club_ID(CLUB), Club_ID(CLUB));
    ASSERT_NE(offer, nullptr);
    // Unlike 231, message 536 closes the offer without freeing its slot, so Is_In_Use() stays true
    // beside STATE_CLOSED.
    outcome = Call(536, {Player_ID(PLAYER)}, 8);
    EXPECT_EQ(outcome.drawn, 539);
    EXPECT_EQ(offer->state, cKT_TransOffer::STATE_CLOSED);
    EXPECT_EQ(offer->previous_state, cKT_TransOffer::STATE_PRE_CONTRACT);
    EXPECT_TRUE(offer->Is_In_Use());
    EXPECT_EQ(Tokens().players[0], Player_ID(PLAYER));
    EXPECT_EQ(Tokens().clubs[0], Club_ID(CLUB));
    EXPECT_EQ(Tokens().manager, cID()) << "the manager is only tested";
}

TEST_F(ContractHandlers, AMemoryNameTheScriptsDoNotDefineCountsNoMemory) {
    // The memories are given before the script names are removed, so the player really holds both.
    // Only the way from name to type is cut.
    Remember(PLAYER, {"Contract_Renew_Rej_Leave_At_End", "Club_LoanIn_Normal_Rej_Cancelled"});
    kt_test::LuaFolder::Run("gMemoryTable.player.Contract_Renew_Rej_Leave_At_End = nil\n"
                            "gMemoryTable.player.Club_LoanIn_Normal_Rej_Cancelled = nil\n");
    Player(PLAYER).Set_Transfer_Status_Word(1);
    Outcome outcome = Call(3046, {Player_ID(PLAYER)}, 30);
    // With the name defined, this memory draws 3186 and stops the open action. Without it the
    // message falls through to its plain wording.
    EXPECT_EQ(outcome.drawn, 3046);
    EXPECT_FALSE(outcome.no_open_action);
    outcome = Call(3075, {Player_ID(PLAYER), Club_ID(BUYER)}, 31);
    // Likewise the plain 3076, where the cancelled memory would have drawn 3176.
    EXPECT_EQ(outcome.drawn, 3076);
    EXPECT_FALSE(outcome.no_open_action);
}

// Neither message takes arguments, so only the draw is left to check: r 5 gives 289 + 2 and r 4
// gives 1200 + 1, as with three wordings each.
TEST_F(ContractHandlers, ReleaseAndSalaryRequestsOnlyDraw) {
    EXPECT_EQ(Call(289, {}, 5).drawn, 291);
    EXPECT_EQ(Call(1200, {}, 4).drawn, 1201);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
