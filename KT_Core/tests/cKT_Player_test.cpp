/** @file cKT_Player_test.cpp A player's reset, club and loan, transfer status and its text, selections, sorting and searches. */
#include <gtest/gtest.h>

#include "KT_PeopleWorld.h"
#include "KT_StringFixtures.h"
#include "cFS_Form.h"
#include "cFS_List.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

// Checks how a player packs his state into words and how lookups, texts and comparisons read it
// back. Tests of a player's own fields use a bare object, while those that go by ID first call
// Enter so that the ID finds him. Facts about clubs come from the fixture's fake, and a loan club,
// once set, takes the place of the contract club in what is read. The comparisons, filter fields
// and search also have to answer for IDs that name no player.
class Player : public PeopleWorld {};

}  // namespace

TEST_F(Player, ResetClearsThePlayersOwnFieldsAndKeepsTheReservedCareerBits) {
    cKT_Player player;
    SeededGame seed(1000);
    // A private copy of the starting seed, from which the test works out the draw that Reset is
    // about to make from the game's seed.
    int32_t expected_seed = 1000;
    const uint32_t x = static_cast<uint32_t>(Random_Next_Seed(&expected_seed));
    // The words start with every bit set, so a bit that Reset keeps shows as 1 and one that it
    // clears as 0.
    player.Set_Career_Word(0xFFFFFFFFu);
    player.Set_Wage_Word(0xFFFFFFFFu);
    player.Set_Status_Word(0xFFFFFFFFu);
    player.Set_Transfer_Status_Word(0x2000);
    player.Set_Loan_Club(4);
    player.Set_Second_Club(5);
    player.Set_Value_Cache(1234);
    player.Set_Value_Estimate(1, 2);
    player.Set_Scouting_Progress(0.5f);
    player.Set_Contract_End(99);
    player.Record_Selection(true);
    player.Get_Attributes().Set_Field(9, 50);
    player.Get_Known_As_DBString()->SetStringIndex(12);
    player.Reset();
    // The upper 16 bits are kept and bit 0 is set. Bits 6 to 13 take the low 8 bits of the draw
    // plus 10, and the others are cleared.
    EXPECT_EQ(player.Get_Career_Word(), 0xFFFF0001u | (((x + 10) & 0xFFu) << 6));
    EXPECT_EQ(player.Get_Wage_Word(), 255u << 22);
    // The upper 12 bits survive and the lower 20 are cleared.
    EXPECT_EQ(player.Get_Status_Word(), 0xFFF00000u);
    EXPECT_EQ(player.Get_Transfer_Status(), 1);
    EXPECT_EQ(player.Get_Loan_Club(), 0);
    EXPECT_EQ(player.Get_Second_Club(), 0);
    // An empty cache is -1 and not 0, because 0 can be a real value.
    EXPECT_EQ(player.Get_Value_Cache(), -1);
    EXPECT_EQ(player.Get_Value_Estimate_High(), 0u);
    EXPECT_EQ(player.Get_Scouting_Progress(), 0.0f);
    EXPECT_EQ(player.Get_Contract_End(), 0u);
    EXPECT_EQ(player.Get_Matches_Counted(), 0u);
    EXPECT_EQ(player.Get_Skill_Field(9), 0);
    EXPECT_EQ(player.Get_Known_As_DBString()->GetStringIndex(), 0);
}

TEST_F(Player, PackedFieldsAreHeldToTheirWidths) {
    cKT_Player player;
    // Cleared first, so that the whole-word checks below see only what the setters wrote.
    player.Set_Career_Word(0);
    player.Set_Wage_Word(0);
    player.Set_Status_Word(0);
    // Too large a number is held at the field's maximum and not wrapped: 300 becomes 255, where
    // cutting it to 8 bits would give 44.
    player.Set_Personal_Seed(300);
    player.Set_Squad_Role(7);
    // A negative count is held at 0; wrapping would have set bits in the career word.
    player.Set_Months_Since_Move(-2);
    // Whatever its name suggests, this fills the low 18 bits of the wage word, which
    // Get_Cached_Wage reads back below.
    player.Set_Status_Low18(0xFFFFFFFFu);
    player.Set_Listing_Countdown(9);
    player.Set_Monthly_Countdown(4);
    player.Set_Season_Counter(40);
    player.Set_Scout_Estimate(500);
    EXPECT_EQ(player.Get_Career_Word(), (255u << 6) | (3u << 14));
    EXPECT_EQ(player.Get_Wage_Word(), 0x3FFFFu | (3u << 30));
    EXPECT_EQ(player.Get_Status_Word(), 31u | (3u << 6) | (127u << 12));
    // This field has a lower limit too: 0 becomes 25, and 1000 becomes 255.
    player.Set_Ability_Factor(0);
    EXPECT_EQ(player.Get_Ability_Factor(), 25);
    player.Set_Ability_Factor(1000);
    EXPECT_EQ(player.Get_Ability_Factor(), 255);
    EXPECT_EQ(player.Get_Cached_Wage(), 0x3FFFFu);
}

TEST_F(Player, TheLoanClubComesBeforeTheContractClub) {
    cKT_Player player;
    player.Set_Contract_Club_ID(Club_ID(3));
    player.Get_Attributes().shirt = 9;
    player.Get_Attributes().loan_shirt = 22;
    EXPECT_EQ(player.Get_Club_ID(nullptr), Club_ID(3));
    EXPECT_EQ(player.Get_Shirt_Number(), 9);
    // With no loan the answer is a club ID of index 0, not an empty ID, so a caller has to test
    // the index.
    EXPECT_EQ(player.Get_Loan_Club_ID(nullptr), Club_ID(0));
    player.Set_Loan_Club(8);
    player.Set_Second_Club(2);
    // The ID is both returned and written through the pointer; the other calls show that a null
    // pointer is accepted.
    cID out;
    EXPECT_EQ(player.Get_Club_ID(&out), Club_ID(8));
    EXPECT_EQ(out, Club_ID(8));
    EXPECT_EQ(player.Get_Contract_Club_ID(nullptr), Club_ID(3));
    EXPECT_EQ(player.Get_Second_Club_ID(nullptr), Club_ID(2));
    EXPECT_EQ(player.Get_Shirt_Number(), 22);
    EXPECT_EQ(player.Get_Club(), nullptr);  // no club object answers for it

    player.Set_Transfer_Status_Word(cKT_Player::TS_ON_LOAN);
    // The on-loan status stands as long as a loan club is set. Once that is 0, the same call puts
    // the status back to 1.
    player.Check_Loan_Club();
    EXPECT_EQ(player.Get_Transfer_Status(), cKT_Player::TS_ON_LOAN);
    player.Set_Loan_Club(0);
    player.Check_Loan_Club();
    EXPECT_EQ(player.Get_Transfer_Status(), 1);
}

TEST_F(Player, PlaysInTheLeagueAndCupsOfTheClubHeIsAt) {
    auto& club = clubs.clubs[3].player_facts;
    // The league is stored as a full ID value, but the cups below as bare item indexes, so the two
    // kinds are compared differently.
    club.league = cID(KTCORE_TYPEID_League, 40).GetValue();
    club.cup_1 = 61;
    club.competition = 62;
    clubs.clubs[8].player_facts.league = cID(KTCORE_TYPEID_League, 41).GetValue();
    cKT_Player player;
    // Neither the player's club nor the competition is set here, and two empty IDs must not count
    // as a match.
    EXPECT_FALSE(player.Plays_In_Competition(cID()));  // no club
    player.Set_Contract_Club_ID(Club_ID(3));
    EXPECT_TRUE(player.Plays_In_Competition(cID(KTCORE_TYPEID_League, 40)));
    EXPECT_TRUE(player.Plays_In_Competition(cID(KTCORE_TYPEID_Cup, 61)));
    EXPECT_TRUE(player.Plays_In_Competition(cID(KTCORE_TYPEID_Cup, 62)));
    // Index 0 stands for no cup and matches nothing.
    EXPECT_FALSE(player.Plays_In_Competition(cID(KTCORE_TYPEID_Cup, 0)));
    EXPECT_FALSE(player.Plays_In_Competition(cID(KTCORE_TYPEID_League, 41)));
    // On loan he plays where the loan club plays: league 41 now matches, and league 40 of his
    // contract club no longer does.
    player.Set_Loan_Club(8);
    EXPECT_TRUE(player.Plays_In_Competition(cID(KTCORE_TYPEID_League, 41)));
    EXPECT_FALSE(player.Plays_In_Competition(cID(KTCORE_TYPEID_League, 40)));
}

TEST_F(Player, ListingsAndTheTransferStatusText) {
    // No texts are supplied, so each string reads as # and its number, and the test can compare
    // numbers instead of wording.
    kt_test::CoreStrings strings({}, 520);
    // Two flags of one group give a general text: 8 + 16 = 24 reads 173, where 8 alone reads 460
    // and 16 alone 462. With 512 + 2 = 514 the text is that of 512, yet he still counts as
    // contract listed. A bot shows 170 while his listings stay in force, and a player without a
    // club is free whatever his flags.
    const struct {
        uint16_t flags;
        bool club, bot;
        int32_t text;
        bool transfer, contract, loan, free;
    } cases[] = {
        {1, true, false, 170, false, false, false, false},       {1, false, false, 171, false, false, false, true},
        {256, true, false, 171, false, false, false, true},      {64, true, false, 463, false, false, true, false},
        {128, true, false, 464, false, false, true, false},      {192, true, false, 172, false, false, true, false},
        {16, true, false, 462, true, false, false, false},       {32, true, false, 461, true, false, false, false},
        {8, true, false, 460, true, false, false, false},        {0x2000, true, false, 509, true, false, false, false},
        {24, true, false, 173, true, false, false, false},       {512, true, false, 174, false, false, false, false},
        {2, true, false, 459, false, true, false, false},        {4, true, false, 458, false, true, false, false},
        {0x1000, true, false, 510, false, true, false, false},   {6, true, false, 176, false, true, false, false},
        {514, true, false, 174, false, true, false, false},      {8, true, true, 170, true, false, false, false},
        {256, false, true, 170, false, false, false, true},      {2048, true, false, 170, false, false, false, false},
    };
    for (const auto& c : cases) {
        // A new player for each row, so that no club or flag carries over from the row before.
        cKT_Player player;
        if (c.club) player.Set_Contract_Club_ID(Club_ID(5));
        player.Set_Bot(c.bot);
        player.Set_Transfer_Status_Word(c.flags);
        EXPECT_EQ(player.Get_Transfer_Status_Text(), "#" + std::to_string(c.text)) << c.flags;
        EXPECT_EQ(player.Is_Transfer_Listed(), c.transfer) << c.flags;
        EXPECT_EQ(player.Is_Contract_Listed(), c.contract) << c.flags;
        EXPECT_EQ(player.Is_Loan_Listed(), c.loan) << c.flags;
        EXPECT_EQ(player.Is_On_Free_List(), c.free) << c.flags;
    }
    // A club ID of another type, or of index 0, is no club.
    cKT_Player player;
    player.Set_Contract_Club_ID(cID(KTCORE_TYPEID_Player, 5));
    EXPECT_TRUE(player.Is_On_Free_List());
    player.Set_Contract_Club_ID(Club_ID(0));
    EXPECT_TRUE(player.Is_On_Free_List());
}

TEST_F(Player, SelectionShareCountsTheRecordedMatchesOnlyFromTheTenth) {
    cKT_Player player;
    for (int i = 0; i < 9; ++i) player.Record_Selection(false);
    // Below ten recorded matches the share is 100, even for a player never selected; the tenth
    // match makes it the real figure, 0.
    EXPECT_EQ(player.Get_Selection_Percent(), 100);
    player.Record_Selection(false);
    EXPECT_EQ(player.Get_Selection_Percent(), 0);
    cKT_Player regular;
    // Of the matches 10 to 29 that are kept, he misses 12, 16, 20, 24 and 28, so 15 of 20 gives
    // 75.
    for (int i = 0; i < 30; ++i) regular.Record_Selection(i % 4 != 0);  // the last 20: 15 selected
    EXPECT_EQ(regular.Get_Matches_Counted(), 20u);
    EXPECT_EQ(regular.Get_Selection_Percent(), 75);
    cKT_Player eleven;
    for (int i = 0; i < 11; ++i) eleven.Record_Selection(i < 4);  // the oldest 4 selected, then 7 not
    // Between ten and twenty matches the divisor is the number recorded. Whole-number division
    // drops the fraction: 400 / 11 = 36.
    EXPECT_EQ(eleven.Get_Selection_Percent(), 4 * 100 / 11);
}

TEST_F(Player, SortingPutsMissingPlayersFirstAndTheRestByEstimateRatingOrPosition) {
    kt_test::CoreStrings strings({}, 420);
    cKT_Player high, low, keeper;
    high.Set_Potential(90);
    low.Set_Potential(40);
    keeper.Set_Potential(40);
    high.Set_Scout_Estimate(80);
    low.Set_Scout_Estimate(20);
    high.Set_Position(14);
    low.Set_Position(9);
    keeper.Set_Position(5);
    Enter(&high, Player_ID(1));
    Enter(&low, Player_ID(2));
    Enter(&keeper, Player_ID(3));
    // Three ways of naming no player: an empty ID, a player ID that nobody holds, and an ID of
    // another type.
    const cID none, unknown = Player_ID(99), club = Club_ID(1);
    for (auto compare : {Compare_Players_By_Estimate, Compare_Players_By_Rating, Compare_Players_By_Position}) {
        EXPECT_EQ(compare(Player_ID(1), none), 1);
        EXPECT_EQ(compare(Player_ID(1), unknown), 1);
        // The second ID is tested first, so two missing players give 1 and not 0.
        EXPECT_EQ(compare(none, none), 1);
        EXPECT_EQ(compare(none, Player_ID(1)), -1);
        EXPECT_EQ(compare(club, Player_ID(1)), -1);
    }
    // The result is the second player's figure minus the first's, 20 - 80 = -60, which puts the
    // higher estimate first.
    EXPECT_EQ(Compare_Players_By_Estimate(Player_ID(1), Player_ID(2)), -60);
    EXPECT_EQ(Compare_Players_By_Rating(Player_ID(2), Player_ID(1)), 50);
    // Position short names in string order: the keeper's (string 41) first, whatever the codes.
    EXPECT_LT(Compare_Players_By_Position(Player_ID(3), Player_ID(2)), 0);
    EXPECT_LT(Compare_Players_By_Position(Player_ID(3), Player_ID(1)), 0);
    EXPECT_EQ(Compare_Players_By_Position(Player_ID(2), Player_ID(2)), 0);
}

TEST_F(Player, FilterFieldsReadThePlayerAndDoNotApplyToOthers) {
    cKT_Player player;
    player.Set_Potential(70);
    player.Set_Squad_Role(2);
    player.Set_Position(11);
    player.Set_Transfer_Status_Word(0x1008);
    player.Set_Bot(true);
    Enter(&player, Player_ID(4));
    // Starts at a value that no field here returns, so a read that writes nothing would show.
    double number = -1;
    bool flag = false;
    // The return value tells whether the field applies, 1 for yes and 2 for no; the figure itself
    // comes back through the pointer.
    EXPECT_EQ(KT_Player_Field_Rating(nullptr, nullptr, Player_ID(4), &number), 1);
    EXPECT_EQ(number, 70.0);
    // Rank reads the squad role, while Role further down reads the position: 2 and 11 here.
    EXPECT_EQ(KT_Player_Field_Rank(nullptr, nullptr, Player_ID(4), &number), 1);
    EXPECT_EQ(number, 2.0);
    EXPECT_EQ(KT_Player_Field_Role(nullptr, nullptr, Player_ID(4), &number), 1);
    EXPECT_EQ(number, 11.0);
    EXPECT_EQ(KT_Player_Field_Transfer_Status(nullptr, nullptr, Player_ID(4), &number), 1);
    // 0x1008 is 4096 + 8 = 4104: the whole word is returned, not a single flag.
    EXPECT_EQ(number, 4104.0);
    EXPECT_EQ(KT_Player_Field_IsBot(nullptr, nullptr, Player_ID(4), &flag), 1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(KT_Player_Field_IsFree(nullptr, nullptr, Player_ID(4), &flag), 1);
    EXPECT_TRUE(flag);  // no club
    // Club 4 has the index of the registered player but another type; the other two IDs name no
    // registered player.
    for (cID other : {Club_ID(4), Player_ID(5), cID()})
        EXPECT_EQ(KT_Player_Field_Rating(nullptr, nullptr, other, &number), 2);
}

TEST_F(Player, ASearchAddsThePlayerWhenTheFormsCriteriaPass) {
    cKT_Player player;
    player.Set_ID(Player_ID(6));
    Enter(&player, Player_ID(6));
    cFS_Form form;
    cFS_List result;
    // The search adds to the list held by the form, so this has to be set before the search runs.
    // The form has no criteria, so the player passes.
    form.SetResult(&result);
    form.SetWhat(KTCORE_TYPEID_Player);
    EXPECT_EQ(player.FS_Search(&form), 1);
    ASSERT_EQ(result.GetCount(), 1);
    EXPECT_EQ(result.GetAt(0), Player_ID(6));
    EXPECT_EQ(player.FS_Search(nullptr), 0);
}

TEST_F(Player, ActiveOnlyWithThePlayerType) {
    cKT_Player player;
    player.Set_Active(1);
    player.Set_ID(cID(KTCORE_TYPEID_Manager, 3));
    // The flag is still set but does not count under another type. Giving him a player ID brings
    // it back without a second Set_Active.
    EXPECT_EQ(player.Is_Active(), 0);
    player.Set_ID(Player_ID(3));
    EXPECT_EQ(player.Is_Active(), 1);
}

TEST_F(Player, TheAverageRatingIsThePerformancePerAppearanceOverEveryCompetition) {
    cKT_Player player;
    EXPECT_EQ(player.Get_Average_Rating(), 0.0f);
    player.Get_Stats().entries[1].performance = 4.5f;
    EXPECT_EQ(player.Get_Average_Rating(), 4.5f);  // no appearances: the total
    player.Get_Stats().Add(1, cKT_PlayerStats::APPEARANCES, 2);
    player.Get_Stats().entries[1].performance = 15.0f;
    player.Get_Stats().Add(3, cKT_PlayerStats::APPEARANCES, 1);
    player.Get_Stats().entries[3].performance = 6.0f;
    // Totals are divided by totals: (15 + 6) / (2 + 1) = 7. Averaging the two competitions' own
    // averages, 7.5 and 6, would give 6.75.
    EXPECT_EQ(player.Get_Average_Rating(), 7.0f);
    player.Reset();
    EXPECT_EQ(player.Get_Average_Rating(), 0.0f);
}

TEST_F(Player, SortingByValuePutsTheDearestFirst) {
    cKT_Player cheap, dear;
    // These players have no club, so their values come from the cache that is set here.
    cheap.Set_Value_Cache(1000);
    dear.Set_Value_Cache(250000);
    Enter(&cheap, Player_ID(1));
    Enter(&dear, Player_ID(2));
    // Again the second minus the first, 250,000 - 1,000, so a positive result places the second
    // player ahead.
    EXPECT_EQ(Compare_Players_By_Value(Player_ID(1), Player_ID(2)), 249000);
    EXPECT_EQ(Compare_Players_By_Value(Player_ID(2), Player_ID(1)), -249000);
    EXPECT_EQ(Compare_Players_By_Value(Player_ID(2), cID()), 1);
    EXPECT_EQ(Compare_Players_By_Value(cID(), Player_ID(2)), -1);
}

}  // namespace KT_UNITY_FILE
}  // namespace
