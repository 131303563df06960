/** @file KT_Handlers_Facilities_test.cpp The facilities' messages and their price, upgrade and score actions over a user's club. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KT_FacilityWorld.h"
#include "KT_HandlerWorld.h"
#include "KT_LuaFolder.h"
#include "cKT_IMBase.h"
#include "cKT_ScoreSystem.h"
#include "cKT_Stadium.h"
#include "cKT_Text_Context.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using handler_test::Seed_Before;
using handler_test::Steps_Between;
using club_test::Club_ID;

// Indexes the second dimension of the accounts' tallies; the price test reads it for both
// THIS_MONTH and THIS_SEASON.
constexpr int32_t UPGRADE_CATEGORY = 13;  // the seventh expenditure tally

// FacilityWorld's user at club 7 with an inbox whose every template line is loaded.
class FacilityHandlers : public facility_test::FacilityWorld {
protected:
    // The order matters: the base world comes first, the templates go into the inbox from the
    // folder, and Lua starts on that same folder. The score table is sent last, because it needs
    // both a running Lua and an id that exists only once the kind is registered.
    void SetUp() override {
        FacilityWorld::SetUp();
        handler_test::Start_With_Every_Template(messages, folder);
        lua.Start(folder);
        // The score kinds sit in a system shared by the whole process, so leftovers from another
        // test are dropped before the one kind is registered. TearDown clears them again.
        KT_ScoreSystem().Kinds().Clear();
        // The 25.0 given here is the amount that each opened completion message is later expected
        // to add to period_sum.
        const cKT_ScoreReg* kind = KT_ScoreSystem().Kinds().Register("buildcomp", 2, 25.0);
        ASSERT_NE(kind, nullptr);
        // The script text is built from the id Register handed out, not from a fixed number, so
        // the Lua name buildcomp keeps pointing at the kind just registered.
        kt_test::LuaFolder::Run("gScoreTable = {facility = {buildcomp = " + std::to_string(kind->id.GetValue()) + "}}\n");
    }
    // Undoes SetUp in reverse, with the base world last because the score kinds and Lua were set
    // up on top of it.
    void TearDown() override {
        KT_ScoreSystem().Kinds().Clear();
        lua.Stop();
        FacilityWorld::TearDown();
    }

    // The defaults mark a call that never happened: result and steps stay at -1 when the type has
    // no handler. A drawn of 0 means that no template was chosen.
    struct Outcome {
        int32_t result = -1;
        int32_t drawn = 0;
        int32_t steps = -1;
    };
    // Runs the handler of one message type with no arguments. The text context is emptied first,
    // so each token found afterwards was written by this call. The seed is set through
    // Seed_Before(r), which fixes the draw the handler makes, and the distance the seed has moved
    // afterwards gives the number of draws.
    static Outcome Call(int32_t type, int32_t r) {
        KT_Text_Context() = cKT_Text_Context();
        Outcome outcome;
        const KT_MessageHandlerFunction handler = cKT_InformerSystem::Get_Handler(type);
        if (handler == nullptr) return outcome;
        Game_Random_Seed = Seed_Before(r);
        // Read after seeding, so that steps counts the handler's own draws and not the jump to the
        // new seed.
        const int32_t before = Game_Random_Seed;
        cKT_ISMessageTemplate* drawn = nullptr;
        outcome.result = handler(KT_MessageArgs{}, &drawn);
        outcome.steps = Steps_Between(before, Game_Random_Seed);
        outcome.drawn = drawn != nullptr ? drawn->Index : 0;
        return outcome;
    }
    // Returns what the template's open action returns, or -1 when the line has no template or no
    // action. An expected 0 therefore also proves that an action was registered and ran.
    int32_t Open(int32_t line) {
        cKT_ISMessageTemplate* offer = messages.Get_Template(line);
        return offer != nullptr && offer->Open_Action != nullptr ? offer->Open_Action(&message) : -1;
    }
    // The counterpart of Open for the accept action, with the same -1 for a missing template or
    // action.
    int32_t Accept(int32_t line) {
        cKT_ISMessageTemplate* offer = messages.Get_Template(line);
        return offer != nullptr && offer->Accept_Action != nullptr ? offer->Accept_Action(&message) : -1;
    }
    // Gives the user an empty club id. Nothing here puts the club back, so tests call it after the
    // checks that need a club.
    void Leave_Club() { user().Set_Club_ID(cID()); }
    cKT_Accounts& Accounts() { return user().accounts; }

    cKT_InformerSystem messages;
    // Handed to the actions just as constructed. No test in this class fills it in, so the actions
    // have to find the facility through the user or his club.
    cKT_IMBase message;
    kt_test::LuaFolder lua;
};

// Runs each type twice, with and without a club. Result, wording and draw count must be the same
// both times; only the stadium token depends on the club.
TEST_F(FacilityHandlers, EveryTypeDrawsItsWordingAndTheStadiumsNameTheUsersGround) {
    const cID ground = cID(KTCORE_TYPEID_Stadium, CLUB);
    struct Case {
        int32_t type;
        int32_t r;
        int32_t drawn;
        bool names_ground = false;
    };
    // The draw picks among consecutive lines by remainder. Type 751 with 1 gives 752 and type 754
    // with 2 stays at 754, out of two wordings; type 3214 with 5 gives 3216, because 5 leaves 2
    // when divided by three.
    const Case cases[] = {
        {751, 1, 752, true},   {754, 2, 754, true},   {1824, 3, 1825, true}, {1827, 2, 1827, true},
        {1830, 5, 1831, true}, {1833, 4, 1833, true}, {1854, 1, 1855},       {1857, 2, 1857},
        {745, 1, 746},         {748, 2, 748},         {1789, 3, 1790},       {1795, 2, 1795},
        {1798, 1, 1799},       {1839, 7, 1840},       {3214, 5, 3216},       {3217, 4, 3218},
        {3223, 3, 3223},       {739, 9, 740},         {742, 8, 742},         {1801, 1, 1802},
        {1807, 2, 1807},       {1810, 3, 1811},       {1845, 6, 1845},       {3205, 2, 3207},
        {3208, 1, 3209},       {3211, 3, 3211},
        // Too soon: one draw, one wording.
        {1836, 2, 1837},       {1836, 1, 1837},       {1842, 2, 1843},       {1842, 1, 1843},
    };
    // The pass with a club has to come first, because Leave_Club is not undone.
    for (bool with_club : {true, false}) {
        if (!with_club) Leave_Club();
        for (const Case& c : cases) {
            SCOPED_TRACE("type " + std::to_string(c.type) + (with_club ? "" : " without a club"));
            const Outcome outcome = Call(c.type, c.r);
            EXPECT_EQ(outcome.result, 0);
            EXPECT_EQ(outcome.drawn, c.drawn);
            EXPECT_EQ(outcome.steps, 1);
            // The ground is expected only for the six types marked names_ground, and only while
            // the user has a club. Otherwise the token must still be the empty id.
            EXPECT_EQ(KT_Text_Context().stadium, c.names_ground && with_club ? ground : cID());
        }
    }
}

TEST_F(FacilityHandlers, TheOffersCarryThePriceAndUpgradeActionsAndTheCompletionsTheScore) {
    for (int32_t offer : {751, 745, 739}) {
        const cKT_ISMessageTemplate* line = messages.Get_Template(offer);
        ASSERT_NE(line, nullptr);
        EXPECT_NE(line->Open_Action, nullptr) << offer;
        EXPECT_NE(line->Accept_Action, nullptr) << offer;
    }
    // The sum is read again for each message because the additions pile up: three openings raise
    // it by 75 in all, 25 at a time.
    for (int32_t completed : {1833, 1789, 1801}) {
        const double before = KT_ScoreSystem().period_sum;
        EXPECT_EQ(Open(completed), 0) << completed;
        EXPECT_DOUBLE_EQ(KT_ScoreSystem().period_sum, before + 25.0) << completed;
    }
}

TEST_F(FacilityHandlers, AMissingTemplateLineGetsNoActionWhileTheOthersDo) {
    std::vector<informer_test::MessageRecord> records;
    for (uint32_t line = 1; line < static_cast<uint32_t>(cKT_InformerSystem::TYPE_COUNT); ++line)
        if (line != 745 && line != 1801) records.push_back({.line = line, .kind = 0, .first = 1, .second = 1});
    const std::string path = informer_test::Write_Message_Files(folder, "sparse", informer_test::Messages_Bin(records),
                                                                {"", "text"});
    cKT_InformerSystem sparse;
    ASSERT_EQ(sparse.Create(), BPC_ERR_OK);
    ASSERT_EQ(sparse.Load_Templates_From(path.c_str()), BPC_ERR_OK);
    sparse.Register_Message_Handlers();
    EXPECT_EQ(sparse.Get_Template(745), nullptr);
    EXPECT_NE(sparse.Get_Template(1789)->Open_Action, nullptr);
    EXPECT_NE(sparse.Get_Template(739)->Accept_Action, nullptr);
    EXPECT_EQ(sparse.Get_Template(1801), nullptr);
    // Get_Handler is static and takes no inbox, so a handler can be found for a type whose
    // template this inbox lacks.
    EXPECT_NE(cKT_InformerSystem::Get_Handler(745), nullptr) << "the handler is stored all the same";
    // The inbox the tests use registers again as it goes.
    messages.Register_Message_Handlers();
}

// The price goes to the user whose club owns the facility, and to the current user when no user
// holds that club. Each case checks the account that pays and also that the other one stays
// untouched.
TEST_F(FacilityHandlers, OpeningAnOfferBooksThePriceWithTheUserHoldingTheFacility) {
    // A second user at another club, ahead of nobody: the current user stays user 1.
    cKT_Club& rival = Add_Club(9);
    cKT_New_User details;
    std::strcpy(details.first_name, "Bo");
    details.club = rival.id;
    const cID second_user = cKT_UserList::Add_User(core().users, details);
    ASSERT_EQ(second_user.GetItemIndex(), 2);
    core().users.current_user = core().users.Item_At(1);
    cKT_Accounts& rival_accounts = core().users.Item_At(2)->accounts;

    cKT_NG_Training_Centre& centre = facilities().training_centre;
    ASSERT_EQ(centre.Start_Change(2), 1);  // 900,000
    struct Case {
        const char* what;
        cID owner;
        int32_t target;  // 0: as started
        cKT_Accounts* booked;
        KT_Money price;
    };
    // The order of the cases matters: the last one overwrites the pending target with 99 and
    // nothing restores it, so a case placed after it would no longer cost 900,000.
    const Case cases[] = {
        {"his own centre", Club_ID(CLUB), 0, &Accounts(), 900000},
        {"a centre of the other user's club", rival.id, 0, &rival_accounts, 900000},
        {"a centre of a club no user holds", Club_ID(3), 0, &Accounts(), 900000},
        {"an entry the catalogue lacks", Club_ID(CLUB), 99, &Accounts(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        centre.owner = c.owner;
        if (c.target != 0) centre.target = cID(KTCORE_TYPEID_CatalogueFacility, static_cast<uint16_t>(c.target));
        // Whichever account is not expected to pay is watched, so a price booked to both users
        // would show.
        cKT_Accounts* other = c.booked == &Accounts() ? &rival_accounts : &Accounts();
        const KT_Money other_before = other->tallies[cKT_Accounts::THIS_SEASON][UPGRADE_CATEGORY];
        cKT_Accounts& booked = *c.booked;
        const KT_Money month = booked.tallies[cKT_Accounts::THIS_MONTH][UPGRADE_CATEGORY];
        const KT_Money season = booked.tallies[cKT_Accounts::THIS_SEASON][UPGRADE_CATEGORY];
        // A tally written behind the totals' back shows whether the totals were worked out again.
        booked.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::OTHER_EXPENDITURE] += 7;
        // Taken after the 7 went into the tally, but still the old total. It can grow by price
        // plus 7 only if the action adds up all tallies again; for the entry missing from the
        // catalogue it grows by just 7.
        const KT_Money spent = booked.expenditure[cKT_Accounts::THIS_MONTH];

        EXPECT_EQ(Open(745), 0);
        EXPECT_EQ(booked.tallies[cKT_Accounts::THIS_MONTH][UPGRADE_CATEGORY], month + c.price);
        EXPECT_EQ(booked.tallies[cKT_Accounts::THIS_SEASON][UPGRADE_CATEGORY], season + c.price);
        EXPECT_EQ(booked.expenditure[cKT_Accounts::THIS_MONTH], spent + c.price + 7);
        EXPECT_EQ(booked.flags & cKT_Accounts::FLAG_DIRTY, 0u);
        EXPECT_EQ(other->tallies[cKT_Accounts::THIS_SEASON][UPGRADE_CATEGORY], other_before);
    }

    // The stadium's and the medical centre's offers book their own facility's entry.
    ASSERT_EQ(facilities().medical_centre.Start_Change(4), 1);
    const KT_Money before = Accounts().tallies[cKT_Accounts::THIS_SEASON][UPGRADE_CATEGORY];
    EXPECT_EQ(Open(739), 0);
    EXPECT_EQ(Accounts().tallies[cKT_Accounts::THIS_SEASON][UPGRADE_CATEGORY], before + 1000000);
    EXPECT_EQ(Open(751), 0) << "no change pending: nothing on offer";
    EXPECT_EQ(Accounts().tallies[cKT_Accounts::THIS_SEASON][UPGRADE_CATEGORY], before + 1000000);

    // The medical centre's change is still pending here, since opening an offer does not apply it.
    // Only the lost club keeps the price from being booked a second time.
    Leave_Club();
    EXPECT_EQ(Open(739), 0);
    EXPECT_EQ(Accounts().tallies[cKT_Accounts::THIS_SEASON][UPGRADE_CATEGORY], before + 1000000);
}

// Accepting completes the change at once instead of waiting for its days to pass, and must leave
// nothing behind that could complete it again.
TEST_F(FacilityHandlers, AcceptingAnOfferAppliesThePendingChangeOnce) {
    cKT_NG_Training_Centre& centre = facilities().training_centre;
    ASSERT_EQ(centre.Start_Change(3), 1);
    // Both flags are raised by hand so that the checks below can see Accept lower them.
    centre.flags |= cKT_NG_Base::FLAG_BUSY | cKT_NG_Base::FLAG_APPROVED;
    EXPECT_EQ(Accept(745), 0);
    EXPECT_EQ(centre.catalogue_index, 3);
    EXPECT_EQ(centre.Get_Level(), 6);
    EXPECT_FALSE(centre.Is_Change_Pending());
    EXPECT_FALSE(centre.Is_Busy());
    EXPECT_FALSE(centre.Is_Approved());
    EXPECT_EQ(centre.last_finished, Now());
    // The change's days run out without completing it again.
    const uint32_t user_flags = user().flags;
    // Processes the centre on each of 31 days; a leftover countdown would report the completion a
    // second time.
    for (int32_t day = 0; day < 31; ++day) {
        Advance_Days(1);
        EXPECT_EQ(centre.Process(Now()) & cKT_NG_Base::RESULT_CHANGE_COMPLETE, 0) << day;
    }
    EXPECT_EQ(user().flags, user_flags);
    EXPECT_EQ(Accept(745), 0) << "nothing left to apply";
    EXPECT_EQ(centre.catalogue_index, 3);

    // The stadium's ground takes the new capacity.
    cKT_NG_Stadium& stadium = facilities().stadium;
    ASSERT_EQ(stadium.Start_Change(7), 1);
    // The capacity lives in the stadium object, not in the facility, so accepting must update
    // both: catalogue entry 7 brings 35,000 places.
    EXPECT_EQ(Accept(751), 0);
    EXPECT_EQ(stadium.catalogue_index, 7);
    EXPECT_EQ(core().stadiums.Get(GROUND)->Get_Capacity(), 35000u);

    // Without a club the medical centre's change waits.
    cKT_NG_Medical_Centre& medical = facilities().medical_centre;
    ASSERT_EQ(medical.Start_Change(4), 1);
    Leave_Club();
    // The action still returns 0 without a club, so only the pending flag shows that nothing was
    // applied.
    EXPECT_EQ(Accept(739), 0);
    EXPECT_TRUE(medical.Is_Change_Pending());
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
