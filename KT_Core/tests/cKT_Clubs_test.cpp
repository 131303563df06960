/** @file cKT_Clubs_test.cpp The club collection: clubs.bin, ranking, recent transfers, the start-up and season steps. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "DebugCapture.h"
#include "KT_ClubWorld.h"
#include "KT_Name_Overlay.h"
#include "KT_SaveCompare.h"
#include "cBPC_String.h"
#include "cDBSystem.h"
#include "cFS_Form.h"
#include "cFS_List.h"
#include "cFS_System.h"
#include "cKT_Clubs.h"
#include "cKT_TypeInfo.h"
#include "cKT_TypeInfo_Lookups.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace club_test;
using kt_clubs::ClubDef;

namespace {

// Follows the club collection from clubs.bin through ranking, transfers, squads and names to the
// save blocks. Def and Folder build files that PnP_Initialise reads, while Add_Club puts clubs
// straight into the collection when the file does not matter. The services object of the test
// world stands in for managers, offers and planning, and notes the calls it gets so that their
// order can be checked. Later fixtures build on Clubs: Ranking adds a league, ClubsBlock a save to
// write and read, and ClubSelections the second block, which depends on the clubs loaded just
// before it. Game times count minutes, and an error stays set until a test clears it.
constexpr uint32_t YEAR = 525600;

// With nothing else given, a club is in league 1 with a balance above the floor and names no
// manager or stadium.
ClubDef Def(uint32_t index, uint32_t league = 1, uint32_t balance = 400000) {
    ClubDef d;
    d.index = index;
    d.league = league;
    d.balance = balance;
    return d;
}

class Clubs : public ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        ASSERT_EQ(core().stadiums.Create(), BPC_ERR_OK);
    }
    // A league definition whose flags give the level; a cup when `league` is false.
    void Definition(uint16_t index, uint32_t level, bool league = true) {
        // A flags word and a definition are made under the same index, with the level from bit 3
        // up. Level 3 of a cup gives 24 without the league flag, and the definition's second
        // argument is then true.
        comps.pnp_flags[index] = (level << 3) | (league ? KT_PNP_FLAG_LEAGUE : 0u);
        comps.definitions[index] = world_test::Comp(cID(), !league);
    }
    void Stadium(uint16_t index) {
        ASSERT_EQ(core().stadiums.Create_Item(index), index);
        core().stadiums.Get(index)->id = cID(KTCORE_TYPEID_Stadium, index);
    }
    // Club name table rows: name index, country, city and the four kit colour texts.
    void Names(int32_t index, uint32_t country, uint32_t city, const std::vector<std::string>& colours) {
        std::vector<std::string> texts{"(none)", "Rovers"};
        // As the index takes the row's first word, element i is word i + 1: the name is word 4,
        // the country word 5, the city word 6 and the colours follow from word 7.
        std::vector<uint32_t> columns(14, 0u);
        columns[3] = 1;
        columns[4] = country;
        columns[5] = city;
        for (size_t i = 0; i < colours.size(); ++i) {
            texts.push_back(colours[i]);
            columns[6 + i] = static_cast<uint32_t>(texts.size() - 1);
        }
        const auto [text, offsets] = fixtures::StringTable(texts);
        folder.Write("clubs.mss", text);
        folder.Write("clubs.mso", offsets);
        ASSERT_EQ(BPC_MSA_Clubs().Load(folder.Write("clubs.msa", fixtures::MSA("Clubs", 60, {{index, columns}})).c_str()),
                  BPC_ERR_OK);
    }
};

// Club 2047 carries values that are all ones in binary, such as 63, 4095, 262143 and 134217727 =
// 2^27 - 1. A field read one bit too narrow would therefore come out smaller. Club 12 covers the
// part that comes from the name table, for which club 2047 has no row.
TEST_F(Clubs, EveryFieldOfARecordIsRead) {
    Definition(63, 5);
    Stadium(2047);
    services.managers[4095] = {cID(), cID(KTCORE_TYPEID_Tactic, 9), "Boss"};
    // Colour columns 7, 8, 9, 10 of club 12 name 5, 17, 32, 28; they land in bits 0-5, 6-11, 15-20, 23-28.
    Names(12, 44, 300, {"Magenta", "Gold", "Maroon", "Off White"});
    ClubDef d = Def(2047, 63, 134217727);
    d.file_value = 7;
    d.support = 262143;
    d.first_counter = 65535;
    d.manager = 4095;
    d.stadium = 2047;
    ASSERT_EQ(core().clubs.PnP_Initialise(Folder("league", {d, Def(12)}).c_str()), BPC_ERR_OK);

    const cKT_Club* named = core().clubs.Get(12);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->name_ref, 1u);
    EXPECT_EQ(BPC_Bits(named->flags, 0, 6), 5u);
    EXPECT_EQ(BPC_Bits(named->flags, 6, 6), 17u);
    EXPECT_EQ(BPC_Bits(named->flags, 15, 6), 32u);
    EXPECT_EQ(BPC_Bits(named->flags, 23, 6), 28u);
    EXPECT_EQ(named->Get_Country_ID(), cID(KTCORE_TYPEID_Country, 44));
    EXPECT_EQ(named->Get_City_ID(), cID(KTCORE_TYPEID_City, 300));

    const cKT_Club* club = core().clubs.Get(2047);
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(club->id, Club_ID(2047));
    EXPECT_EQ(club->competition, League_ID(63));
    EXPECT_EQ(club->home_league, League_ID(63));
    EXPECT_EQ(club->name_ref, 0u);  // no name-table row
    EXPECT_EQ(club->support, 262143u);
    EXPECT_EQ(club->opening_balance, 134217727);
    EXPECT_EQ(club->balance, 134217727);
    EXPECT_NE(club->flags & cKT_Club::FLAG_PLUGGED_IN, 0u);
    // The file value of 7 fills the three bits from bit 24 and must not spill into its neighbours.
    EXPECT_EQ(BPC_Bits(club->flags2, 24, 3), 7u);
    EXPECT_EQ(club->Get_Level(), 5u);
    EXPECT_EQ(club->flags2 & cKT_Club::FLAG2_NOT_IN_LEAGUE, 0u);
    EXPECT_EQ(club->other_comp_index, 65535);
    EXPECT_EQ(club->stadium, cID(KTCORE_TYPEID_Stadium, 2047));
    // The link is made from both sides: the stadium is told its club, just as the manager is
    // further down.
    EXPECT_EQ(core().stadiums.Get(2047)->club, Club_ID(2047));
    EXPECT_EQ(club->staff.manager, Manager_ID(4095));
    // Nothing in the club's definition names a tactic; the 9 comes from the manager who took the
    // post.
    EXPECT_EQ(club->tactic, cID(KTCORE_TYPEID_Tactic, 9));
    EXPECT_EQ(services.managers[4095].club, Club_ID(2047));
}

TEST_F(Clubs, OpeningBalancesBelowTheFloorAreRaised) {
    // 249999 and 250000 stand on either side of the floor; the first is raised by one and the
    // second kept. The opening balance gets the raised figure too, so both start equal.
    struct Case {
        uint32_t file;
        int32_t loaded;
    } cases[] = {{0, 250000}, {100, 250000}, {249999, 250000}, {250000, 250000}, {300000, 300000}};
    std::vector<ClubDef> defs;
    for (uint32_t i = 0; i < std::size(cases); ++i) defs.push_back(Def(i + 1, 1, cases[i].file));
    ASSERT_EQ(core().clubs.PnP_Initialise(Folder("league", defs).c_str()), BPC_ERR_OK);
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(core().clubs.Get(static_cast<int32_t>(i) + 1)->balance, cases[i].loaded) << cases[i].file;
        EXPECT_EQ(core().clubs.Get(static_cast<int32_t>(i) + 1)->opening_balance, cases[i].loaded);
    }
}

TEST_F(Clubs, AClubInTwoFoldersKeepsTheFirstFoldersRecord) {
    ASSERT_EQ(core().clubs.PnP_Initialise(Folder("league", {Def(5, 1, 300000), Def(0, 1), Def(6, 1)}).c_str()),
              BPC_ERR_OK);
    ASSERT_EQ(core().clubs.PnP_Initialise(Folder("cup", {Def(5, 2, 900000), Def(7, 2)}).c_str()), BPC_ERR_OK);
    // Three clubs remain out of five records: 5, 6 and 7. The record with index 0 is passed over,
    // and the second one for club 5 changes neither its balance nor its competition.
    EXPECT_EQ(core().clubs.GetCount(), 3);
    EXPECT_EQ(core().clubs.Get(5)->balance, 300000);
    EXPECT_EQ(core().clubs.Get(5)->competition, League_ID(1));
    EXPECT_EQ(core().clubs.Get(7)->competition, League_ID(2));
}

// The bit depends on a definition being there that is not a league. Club 2 names competition 9,
// which has none, so it gets neither the bit nor a level.
TEST_F(Clubs, ACupDefinitionSetsTheNotInALeagueBitAndNoDefinitionLeavesLevelZero) {
    Definition(2, 3, false);
    ASSERT_EQ(core().clubs.PnP_Initialise(Folder("cup", {Def(1, 2), Def(2, 9)}).c_str()), BPC_ERR_OK);
    EXPECT_NE(core().clubs.Get(1)->flags2 & cKT_Club::FLAG2_NOT_IN_LEAGUE, 0u);
    EXPECT_EQ(core().clubs.Get(1)->Get_Level(), 3u);
    EXPECT_EQ(core().clubs.Get(2)->flags2 & cKT_Club::FLAG2_NOT_IN_LEAGUE, 0u);
    EXPECT_EQ(core().clubs.Get(2)->Get_Level(), 0u);
}

TEST_F(Clubs, UnknownOrTakenManagersAndUnknownStadiumsLeaveNoLink) {
    Stadium(3);
    // Manager 8 already has club 99 and manager 9 is free, while manager 7 and stadium 4 do not
    // exist. The clubs that ask for them are created all the same, just without the link.
    services.managers[8] = {Club_ID(99), cID(), "Taken"};
    services.managers[9] = {cID(), cID(), "Free"};
    ClubDef unknown_manager = Def(1), taken_manager = Def(2), unknown_stadium = Def(3), free_manager = Def(4);
    unknown_manager.manager = 7;
    taken_manager.manager = 8;
    unknown_stadium.stadium = 4;
    free_manager.manager = 9;
    free_manager.stadium = 3;
    ASSERT_EQ(core().clubs.PnP_Initialise(
                  Folder("league", {unknown_manager, taken_manager, unknown_stadium, free_manager}).c_str()),
              BPC_ERR_OK);
    EXPECT_EQ(core().clubs.Get(1)->staff.manager, cID());
    EXPECT_EQ(core().clubs.Get(2)->staff.manager, cID());
    EXPECT_EQ(services.managers[8].club, Club_ID(99));
    EXPECT_EQ(core().clubs.Get(3)->stadium, cID());
    EXPECT_EQ(core().clubs.Get(4)->staff.manager, Manager_ID(9));
    EXPECT_EQ(core().clubs.Get(4)->stadium, cID(KTCORE_TYPEID_Stadium, 3));
    // A link that cannot be made does not spoil the load of the club itself: each of the four is
    // marked as plugged in.
    for (int32_t line = 1; line <= 4; ++line) EXPECT_NE(core().clubs.Get(line)->flags & cKT_Club::FLAG_PLUGGED_IN, 0u);
}

TEST_F(Clubs, AManagerNamedByTwoClubsGoesToTheFirst) {
    // The plain answers find the manager's club from the clubs themselves.
    KT_Set_Club_Services(nullptr);
    ASSERT_EQ(core().managers.Create(), BPC_ERR_OK);
    // The plain services look into the real manager collection, so it needs a manager 12 of its
    // own; the entries of the test double do not count here.
    ASSERT_EQ(core().managers.Create_Item(12), 12);
    ClubDef first = Def(1), second = Def(2);
    first.manager = second.manager = 12;
    ASSERT_EQ(core().clubs.PnP_Initialise(Folder("league", {first, second}).c_str()), BPC_ERR_OK);
    EXPECT_EQ(core().clubs.Get(1)->staff.manager, Manager_ID(12));
    // By the time the second club is read, the first one holds the manager, so the answer that he
    // has a club already depends on the order of the records.
    EXPECT_EQ(core().clubs.Get(2)->staff.manager, cID());
}

// A manager who exists and is free but refuses is treated unlike an unknown one: the refusal is
// logged with his name and the club lacks the plugged-in flag, though the file as a whole still
// loads.
TEST_F(Clubs, AManagerWhoCannotTakeThePostIsReportedAndTheClubStaysUnmarked) {
    services.managers[5] = {cID(), cID(), "Smith", true};
    ClubDef d = Def(1);
    d.manager = 5;
    DebugCapture log;
    ASSERT_EQ(core().clubs.PnP_Initialise(Folder("league", {d}).c_str()), BPC_ERR_OK);
    EXPECT_TRUE(log.Has("Cant Link manager to club [Smith]"));
    EXPECT_EQ(core().clubs.Get(1)->staff.manager, cID());
    EXPECT_EQ(core().clubs.Get(1)->flags & cKT_Club::FLAG_PLUGGED_IN, 0u);
}

TEST_F(Clubs, DamagedOrMissingFilesCreateNoClub) {
    // One good club is loaded first, so a steady count of 1 shows both that a damaged file adds
    // nothing and that it removes nothing.
    ASSERT_EQ(core().clubs.PnP_Initialise(Folder("first", {Def(9)}).c_str()), BPC_ERR_OK);
    const std::string good = fixtures::AssetFile({kt_clubs::ClubRecord(Def(1)), kt_clubs::ClubRecord(Def(2))});
    // The first case claims two records and holds one; the second loses its last byte, so its
    // first record is whole and still must not be kept; the third ends inside the header.
    struct Case {
        const char* name;
        std::string bytes;
        int32_t error;
    } cases[] = {
        {"count beyond the records", fixtures::AssetFile({kt_clubs::ClubRecord(Def(1))}, 2), BPC_ERR_FILE_LOAD},
        {"last record cut", good.substr(0, good.size() - 1), BPC_ERR_FILE_LOAD},
        {"header cut", good.substr(0, 10), BPC_ERR_FILE_LOAD},
    };
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        EXPECT_EQ(core().clubs.PnP_Initialise(Folder_Bytes(c.name, c.bytes).c_str()), c.error) << c.name;
        EXPECT_EQ(core().clubs.GetCount(), 1) << c.name;
    }
    BPC_Error().ResetForTests();
    DebugCapture log;
    EXPECT_EQ(core().clubs.PnP_Initialise(folder.Path("nowhere").c_str()), BPC_ERR_FILE_NOT_OPEN);
    EXPECT_TRUE(log.Has("PnP cKT_Clubs::PnP_Initialise - unable to get file size [" + folder.Path("nowhere") +
                        "/clubs.bin]"));
    BPC_Error().ResetForTests();
    // A null path is a different error from a folder without the file.
    EXPECT_EQ(core().clubs.PnP_Initialise(nullptr), BPC_ERR_GENERIC);
    EXPECT_EQ(core().clubs.GetCount(), 1);
}

// Linking happens record by record, so a file that fails later has already changed a stadium and a
// manager. These links must be taken back together with the club.
TEST_F(Clubs, ARefusedFileLeavesNoStadiumOrManagerLinkedToItsClubs) {
    Stadium(3);
    services.managers[9] = {cID(), cID(), "Free"};
    ClubDef linked = Def(1);
    linked.manager = 9;
    linked.stadium = 3;
    // A collection too small for club 40: the file fails after club 1 took its stadium and manager.
    ASSERT_EQ(static_cast<cBPC_Collection<cKT_Club>&>(core().clubs).Create("Clubs", 5), BPC_ERR_OK);
    DebugCapture log;
    EXPECT_EQ(core().clubs.PnP_Initialise(Folder("league", {linked, Def(40)}).c_str()), BPC_ERR_GENERIC);
    EXPECT_EQ(core().clubs.GetCount(), 0);
    // Had the link stayed, the stadium would name a club that no longer exists and could not be
    // given to another.
    EXPECT_EQ(core().stadiums.Get(3)->club, cID());
    EXPECT_EQ(services.managers[9].club, cID());
}

// Changes the bytes of a good file in 600 repeatable ways. Each round must end either with a
// refusal and no clubs or with clubs whose index, balance and links are within their rules.
TEST_F(Clubs, SeededMutationsOfClubsBinAreRefusedOrWellFormed) {
    Stadium(3);
    services.managers[2] = {cID(), cID(), "Boss"};
    std::vector<std::string> records;
    // Besides ordinary clubs the list has the highest index, an index of 0 and club 1 twice. The
    // unchanged records name managers 0, 1 and 3 and stadiums 0, 1 and 2, while the world has
    // manager 2 and stadium 3, so a link found below comes from a changed byte.
    for (uint32_t index : {1u, 2047u, 0u, 300u, 1u}) {
        ClubDef d = Def(index, index % 64, index * 1000);
        d.manager = index % 4;
        d.stadium = index % 5;
        records.push_back(kt_clubs::ClubRecord(d));
    }
    const std::string valid = fixtures::AssetFile(records);
    // The seed is fixed, so a failing round fails again in the same way on the next run.
    std::mt19937 rng(2513);
    for (int round = 0; round < 600; ++round) {
        BPC_Error().ResetForTests();
        core().clubs.Clear();
        ASSERT_EQ(core().clubs.Create_Collection(), BPC_ERR_OK);
        // An earlier round may have given him a club, which would make him unavailable in this
        // one.
        services.managers[2].club = cID();
        const int32_t result = core().clubs.PnP_Initialise(Folder_Bytes("mutated", fixtures::Mutate(valid, rng)).c_str());
        if (result != BPC_ERR_OK) {
            EXPECT_EQ(result, BPC_ERR_FILE_LOAD);
            EXPECT_EQ(core().clubs.GetCount(), 0);
            continue;
        }
        // Lines may have gaps, so the loop runs to the highest line in use and skips empty ones.
        for (int32_t line = 1; line <= core().clubs.GetHighest(); ++line) {
            const cKT_Club* club = core().clubs.Get(line);
            if (club == nullptr) continue;
            EXPECT_EQ(club->id, Club_ID(static_cast<uint16_t>(line)));
            EXPECT_LE(line, cKT_Club::MAX_INDEX);
            EXPECT_GE(club->balance, cKT_Club::MIN_BALANCE);
            EXPECT_TRUE(club->stadium == cID() || club->stadium == cID(KTCORE_TYPEID_Stadium, 3));
            EXPECT_TRUE(club->staff.manager == cID() || club->staff.manager == Manager_ID(2));
        }
    }
}

// League 1 is defined here because clubs are ranked only if their competition is a league.
class Ranking : public Clubs {
protected:
    void SetUp() override {
        Clubs::SetUp();
        Definition(1, 1);
    }
};

// Ranks run from 1 by falling rating, and among equals the lower line comes first. Clubs 2 and 5
// with 80 take 1 and 2, clubs 1 and 3 with 60 take 3 and 4. The two best ratings, 90 and 99,
// belong to a cup's club and to one without a competition, which both stay at rank 0.
TEST_F(Ranking, EqualRatingsKeepLineOrderAndClubsOutsideALeagueAreNotRanked) {
    Definition(2, 1, false);
    Add_Club(1, 60);
    Add_Club(2, 80);
    Add_Club(3, 60);
    Add_Club(4, 90, 2);  // a cup's club
    Add_Club(5, 80);
    Add_Club(6, 99, 0);  // no competition
    EXPECT_EQ(core().clubs.Rank_League_Clubs(), 4);
    const uint32_t expected[] = {0, 3, 1, 4, 0, 2, 0};
    for (uint16_t line = 1; line <= 6; ++line) EXPECT_EQ(core().clubs.Get(line)->rank, expected[line]) << line;
    EXPECT_FALSE(core().clubs.Get(4)->Is_Top_Club());
    EXPECT_TRUE(core().clubs.Get(1)->Is_Top_Club());
}

// Two limits work together. Walking down the ranks, a club gets the bit while fewer than ten
// rating steps lie above it and its rank is no more than 25. Different ratings stop at 10 clubs
// and equal ones at 25.
TEST_F(Ranking, TheTopClubBitGoesToTheTenBestRatingsWithinTheFirst25Places) {
    struct Case {
        const char* name;
        std::vector<uint8_t> ratings;  // by line from 1
        int32_t top;                   // clubs with the bit, the best ones
    } cases[] = {
        {"thirty different ratings", {}, 10},
        {"thirty equal ratings", std::vector<uint8_t>(30, 50), 25},
        // The tenth rating's second club has ten ratings before it.
        {"pairs of ratings", {}, 19},
    };
    // Ratings rise with the line in the first case, 31 to 60, so the best club is on the last
    // line. In the third they fall in pairs: 80, 80, 79, 79 and so on down to 66.
    for (int i = 0; i < 30; ++i) {
        cases[0].ratings.push_back(static_cast<uint8_t>(31 + i));
        cases[2].ratings.push_back(static_cast<uint8_t>(80 - i / 2));
    }
    for (const Case& c : cases) {
        core().clubs.Clear();
        ASSERT_EQ(core().clubs.Create_Collection(), BPC_ERR_OK);
        for (size_t i = 0; i < c.ratings.size(); ++i) Add_Club(static_cast<uint16_t>(i + 1), c.ratings[i]);
        core().clubs.Get(1)->flags2 |= cKT_Club::FLAG2_TOP_CLUB;  // a bit from yesterday goes
        ASSERT_EQ(core().clubs.Rank_League_Clubs(), 30);
        int32_t top = 0;
        for (uint16_t line = 1; line <= 30; ++line) {
            const cKT_Club* club = core().clubs.Get(line);
            if (club->Is_Top_Club()) {
                ++top;
                // Ranks are all different, so this bound and the count checked below together
                // prove that the bit went to exactly the best clubs.
                EXPECT_LE(club->rank, static_cast<uint32_t>(c.top)) << c.name;
            }
        }
        EXPECT_EQ(top, c.top) << c.name;
    }
}

// With four ranked clubs the first one gets 1 - 1/4 = 0.75 and the last 1 - 4/4 = 0.
TEST_F(Ranking, TheRankFractionIsOneLessTheShareOfRanksAbove) {
    Add_Club(1, 90);
    Add_Club(2, 70);
    Add_Club(3, 80);
    Add_Club(4, 60);
    Add_Club(5, 99, 0);
    EXPECT_FLOAT_EQ(core().clubs.Get_Rank_Fraction(Club_ID(1)), 0.75f);
    EXPECT_FLOAT_EQ(core().clubs.Get_Rank_Fraction(Club_ID(4)), 0.0f);
    // Rank 0 in the same formula gives 1 - 0/4 = 1, so an unranked club scores above the best
    // ranked one. An unknown club and an ID that is no club give 0 instead.
    EXPECT_FLOAT_EQ(core().clubs.Get_Rank_Fraction(Club_ID(5)), 1.0f);  // unranked
    EXPECT_FLOAT_EQ(core().clubs.Get_Rank_Fraction(Club_ID(9)), 0.0f);
    EXPECT_FLOAT_EQ(core().clubs.Get_Rank_Fraction(Player_ID(1)), 0.0f);
    // Without a league no club is ranked and the divisor would be 0; the answer must then be 0 and
    // not the result of that division.
    comps.pnp_flags.clear();
    comps.definitions.clear();
    EXPECT_FLOAT_EQ(core().clubs.Get_Rank_Fraction(Club_ID(1)), 0.0f);
}

// Each log row adds to the first club's count and fees and to the second club's own pair. The
// window reaches back 525600 minutes, 365 days, and its far edge is included.
TEST_F(Clubs, RecentTransfersCountUpToExactlyOneYearBack) {
    const KT_GameTime now = Date(1, 3, 2012);
    world.Set_Now(now);
    Add_Club(1);
    Add_Club(2);
    cKT_Club& fresh = *core().clubs.Get(1);
    fresh.first_club_count = 9;  // yesterday's count goes
    // Rows give player, first club, second club, time and fee. The two rows with a fee of 7 have
    // no player in the first place and must not be added anywhere.
    services.log = {
        {Player_ID(1), Club_ID(1), Club_ID(2), now - YEAR, 1000},       // exactly a year: counts
        {Player_ID(2), Club_ID(1), Club_ID(2), now - YEAR - 1, 50000},  // a minute more: does not
        {Player_ID(3), Club_ID(2), Club_ID(1), now, 300},
        {cID(), Club_ID(1), Club_ID(2), now, 7},                         // no player
        {cID(KTCORE_TYPEID_Manager, 4), Club_ID(1), Club_ID(2), now, 7},  // not a player
        {Player_ID(5), Club_ID(1), Club_ID(77), now, 20},                // unknown second club
    };
    core().clubs.Count_Recent_Transfers();
    const cKT_Club& one = *core().clubs.Get(1);
    const cKT_Club& two = *core().clubs.Get(2);
    // Rows one and six count, 1000 + 20 = 1020. The last row counts for club 1 although its second
    // club, 77, does not exist.
    EXPECT_EQ(one.first_club_count, 2);
    EXPECT_EQ(one.first_club_fees, 1020u);
    EXPECT_EQ(one.second_club_count, 1);
    EXPECT_EQ(one.second_club_fees, 300u);
    EXPECT_EQ(two.first_club_count, 1);
    EXPECT_EQ(two.first_club_fees, 300u);
    EXPECT_EQ(two.second_club_count, 1);
    EXPECT_EQ(two.second_club_fees, 1000u);
}

// Runs the step through the table of default steps, so the wiring is tested along with the method.
// The clubs' own days come first, then counting and ranking.
TEST_F(Ranking, TheDayStageRunsEveryClubsDayThenCountsAndRanksOnEveryTick) {
    Add_Club(1, 40);
    Add_Club(2, 70);
    core().clock.flags = 0;  // not a new day: the stage still acts
    ASSERT_EQ(KT_Core_Default_Steps().clubs_day(&core()), BPC_ERR_OK);
    // Each note holds the club and the kind of step; kind 0 stands for all clubs and not just the
    // changed ones.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"day 1 0", "day 2 0"}));
    EXPECT_EQ(core().clubs.Get(2)->rank, 1u);

    services.calls.clear();
    services.failing_club = 1;
    core().clubs.Get(2)->rank = 0;
    DebugCapture log;
    // Club 1 fails, so club 2 has no call and the stage ends there. Its rank was set to 0 just
    // before, which shows that the ranking was not reached.
    EXPECT_EQ(core().clubs.Process_Day(0), BPC_ERR_GENERIC);
    EXPECT_TRUE(log.Has("CLUBS ERROR: Error Processing Clubs"));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"day 1 0"}));
    EXPECT_EQ(core().clubs.Get(2)->rank, 0u);  // no ranking after a failed day

    BPC_Error().ResetForTests();
    // A collection that was never created has no clubs to run and reports success.
    cKT_Clubs never_created;
    EXPECT_EQ(never_created.Process_Day(1), BPC_ERR_OK);
}

// Preparing a club cuts its squad to the 40 best, frees the others, clears the counters, tells the
// manager the club's rating and then arranges line-up, shirts, roles and planning. The order
// matters: shirts are given just to those who stay.
TEST_F(Clubs, PreparingAClubKeepsItsBest40AndSetsItUp) {
    const KT_GameTime now = Date(1, 7, 2011);
    world.Set_Now(now);
    services.managers[3] = {};
    cKT_Club& big = Add_Club(6);
    big.staff.manager = Manager_ID(3);
    services.ratings[6] = 0;  // a rating of 0 reaches the manager as 1
    // 37 and 90 share no factor, so the 45 players get 45 different values between 5 and 94 in an
    // order unlike their lines.
    for (uint16_t i = 1; i <= 45; ++i) Add_Player(big, i, static_cast<int32_t>((i * 37) % 90) + 5);
    std::vector<std::pair<int32_t, uint16_t>> by_rating;
    // The expected order is built from what the players themselves report, since their rating need
    // not equal the number given to Add_Player. The stable sort keeps line order among equals.
    for (uint16_t i = 1; i <= 45; ++i) by_rating.push_back({core().players.Item_At(i)->Calc_Current_Rating(), i});
    std::stable_sort(by_rating.begin(), by_rating.end(), [](auto a, auto b) { return a.first > b.first; });

    big.counters_a[2] = big.counters_b[3] = 5;
    ASSERT_EQ(core().clubs.Prepare_Club(&big), BPC_ERR_OK);
    ASSERT_EQ(big.staff.squad.size(), 40u);
    for (size_t k = 0; k < by_rating.size(); ++k) {
        // A player who is dropped has to lose three things together: his place in the list, his
        // active state and his own note of the club.
        const cKT_Player* player = core().players.Item_At(by_rating[k].second);
        const bool kept = k < 40;
        EXPECT_EQ(big.Squad_Has(Player_ID(by_rating[k].second)), kept) << k;
        EXPECT_EQ(player->Is_Active() != 0, kept) << k;
        EXPECT_EQ(player->Get_Club_ID(nullptr), kept ? big.id : cID()) << k;
    }
    // 6 AND 3 is 2, so the manager of club 6 is taken to have been there for 2 + 1 = 3 years; the
    // term runs from 1 to 4 years depending on the club's index.
    EXPECT_EQ(big.staff.manager_since, now - 3 * YEAR);  // (6 AND 3) + 1 years
    EXPECT_EQ(services.managers[3].club_rating, 1);
    EXPECT_EQ(big.counters_a[2], 0u);
    EXPECT_EQ(big.counters_b[3], 0u);
    EXPECT_EQ(services.planned, (std::vector<std::pair<uint16_t, int32_t>>{{6, 6}}));
    int32_t shirts = 0;
    std::vector<std::string> roles;
    for (const std::string& call : services.calls) {
        // rfind with position 0 tests whether the note begins with the text, and the true or false
        // is added as 1 or 0.
        shirts += call.rfind("shirt 6 ", 0) == 0;
        if (call.rfind("role", 0) == 0) roles.push_back(call);
    }
    EXPECT_EQ(shirts, 40);
    EXPECT_EQ(roles.size(), 8u);
    // The line-up is the first of all noted calls, ahead of the shirts and the roles.
    EXPECT_EQ(services.calls.front(), "lineup 6");

    // A squad of 40 without a manager: nobody leaves, no reference time.
    cKT_Club& full = Add_Club(7);
    for (uint16_t i = 101; i <= 140; ++i) Add_Player(full, i, 10);
    ASSERT_EQ(core().clubs.Prepare_Club(&full), BPC_ERR_OK);
    EXPECT_EQ(full.staff.squad.size(), 40u);
    // The reference time is set for a club with a manager; without one it stays 0.
    EXPECT_EQ(full.staff.manager_since, 0u);
}

TEST_F(Clubs, ThePlainScheduleOfSquadPlanningFollowsTheClubIndex) {
    KT_Set_Club_Services(nullptr);
    const KT_GameTime midnight = Date(1, 7, 2011);
    // The clock stands at ten in the morning, so the result shows that the schedule counts from
    // midnight and not from the present time.
    world.Set_Now(midnight + 600);
    cKT_Club& club = Add_Club(25);
    ASSERT_EQ(core().clubs.Prepare_Club(&club), BPC_ERR_OK);
    // 25 mod 20 = 5 days ahead, then (25 mod 22) + 1 hours.
    EXPECT_EQ(club.next_planning, midnight + 5 * 1440 + 4 * 60);
}

// A user's club gives up bots only while it has more than 16 players, while a computer club loses
// each bot who is neither loan-listed nor under an offer. Released bots are deleted from the
// player collection and not just taken off the list.
TEST_F(Clubs, ReleasingBotsLeavesAUsersClubWith16AndEmptiesTheOthers) {
    cKT_Club& user_club = Add_Club(1);
    user_club.flags |= cKT_Club::FLAG_USER_CLUB;
    // 14 real players and 3 bots make 17, so a single bot has to go, and it is the first in the
    // list, player 15.
    for (uint16_t i = 1; i <= 14; ++i) Add_Player(user_club, i, 50);
    for (uint16_t i = 15; i <= 17; ++i) Add_Player(user_club, i, 50, true);
    cKT_Club& ai_club = Add_Club(2);
    // Players 21 to 24 are real and 25 to 30 are bots. Of these, 25 is on the loan list and 26 has
    // an offer, which leaves 27 to 30 to be deleted.
    for (uint16_t i = 21; i <= 30; ++i) Add_Player(ai_club, i, 50, i > 24);
    services.loan_listed.insert(Player_ID(25).GetValue());
    services.offered.insert(Player_ID(26).GetValue());
    cKT_Club& small_user_club = Add_Club(3);
    small_user_club.flags |= cKT_Club::FLAG_USER_CLUB;
    for (uint16_t i = 31; i <= 33; ++i) Add_Player(small_user_club, i, 50, true);

    ASSERT_EQ(core().clubs.Release_Bots(), BPC_ERR_OK);
    EXPECT_EQ(user_club.staff.squad.size(), 16u);
    EXPECT_FALSE(user_club.Squad_Has(Player_ID(15)));
    EXPECT_TRUE(user_club.Squad_Has(Player_ID(16)));
    EXPECT_EQ(core().players.Item_At(15), nullptr);
    EXPECT_EQ(ai_club.staff.squad, (std::vector<cID>{Player_ID(21), Player_ID(22), Player_ID(23), Player_ID(24),
                                               Player_ID(25), Player_ID(26)}));
    for (uint16_t i = 27; i <= 30; ++i) EXPECT_EQ(core().players.Item_At(i), nullptr);
    // Three bots are below the limit of 16, so this club keeps them all.
    EXPECT_EQ(small_user_club.staff.squad.size(), 3u);
}

// The club noted by the player himself decides where he belongs. A list that names him elsewhere
// is stale, and tidying that list must not touch his real club or delete him.
TEST_F(Clubs, ASquadLineNamingAnotherClubsPlayerLeavesHimWithHisClub) {
    cKT_Club& his = Add_Club(1);
    cKT_Club& other = Add_Club(2);
    // A bot of club 1 his club keeps (loan-listed), the best player of all.
    cKT_Player& bot = Add_Player(his, 5, 95, true);
    services.loan_listed.insert(Player_ID(5).GetValue());
    for (uint16_t i = 11; i <= 50; ++i) Add_Player(other, i, 10, true);
    // Club 2's list also names him and a player who does not exist.
    other.staff.squad.insert(other.staff.squad.begin(), Player_ID(5));
    other.staff.squad.insert(other.staff.squad.begin(), Player_ID(99));

    ASSERT_EQ(core().clubs.Prepare_Club(&other), BPC_ERR_OK);
    EXPECT_FALSE(other.Squad_Has(Player_ID(5)));
    EXPECT_FALSE(other.Squad_Has(Player_ID(99)));
    // If the stranger had been counted, his high rating would have pushed one of the club's own 40
    // out.
    EXPECT_EQ(other.staff.squad.size(), 40u);  // all 40 of its own kept
    EXPECT_EQ(bot.Get_Club_ID(nullptr), his.id);
    EXPECT_EQ(bot.Is_Active(), 1);

    other.staff.squad.push_back(Player_ID(5));
    ASSERT_EQ(core().clubs.Release_Bots(), BPC_ERR_OK);
    // The address is compared too, so a player deleted and made again on the same line would not
    // pass.
    ASSERT_EQ(core().players.Item_At(5), &bot);  // not deleted by the club he does not play for
    EXPECT_TRUE(his.Squad_Has(Player_ID(5)));
    EXPECT_EQ(bot.Get_Club_ID(nullptr), his.id);

    // Taking him off the wrong club's list leaves his own note alone; the same call on his real
    // club, a few lines on, clears it.
    core().clubs.Remove_Person(other, Player_ID(5));
    EXPECT_FALSE(other.Squad_Has(Player_ID(5)));
    EXPECT_EQ(bot.Get_Club_ID(nullptr), his.id);
    core().clubs.Remove_Person(his, Player_ID(5));
    EXPECT_EQ(bot.Get_Club_ID(nullptr), cID());
}

// An offer needs three things: start-up finished, a club that wants the player and a club not run
// by a user. Club 2 fails the second and club 3, which does want him, the third.
TEST_F(Clubs, AListedPlayerDrawsAnOfferFromAClubThatWantsHim) {
    cKT_Club& keen = Add_Club(1);
    cKT_Club& cold = Add_Club(2);
    cKT_Club& users = Add_Club(3);
    users.flags |= cKT_Club::FLAG_USER_CLUB;
    services.wanting = {1, 3};

    core().initialised = 0;
    EXPECT_EQ(core().clubs.Consider_Listed_Player(&keen, Player_ID(8)), BPC_ERR_OK);
    EXPECT_TRUE(services.offers.empty());  // nothing before start-up part 1 is done

    core().initialised = 1;
    // The attitude is drawn at random, so a fixed seed makes the run repeatable; the check below
    // still accepts each of the values 2, 4 and 6.
    people_test::SeededGame seed(77);
    for (cKT_Club* club : {&keen, &cold, &users}) EXPECT_EQ(core().clubs.Consider_Listed_Player(club, Player_ID(8)), BPC_ERR_OK);
    ASSERT_EQ(services.offers.size(), 1u);
    EXPECT_EQ(services.offers[0].club, keen.id);
    EXPECT_EQ(services.offers[0].player, Player_ID(8));
    EXPECT_TRUE(services.offers[0].attitude == 2 || services.offers[0].attitude == 4 || services.offers[0].attitude == 6);

    EXPECT_EQ(core().clubs.Consider_Listed_Player(nullptr, Player_ID(8)), BPC_ERR_GENERIC);
}

// Other parts of the game ask about clubs through this interface, which is answered here from the
// real collection. Club 4 has a known value for each answer, and club 5 does not exist.
TEST_F(Clubs, TheGameAnswersTheClubQueriesFromItsClubs) {
    Names(4, 29, 5, {});
    cKT_Club& club = Add_Club(4, 77, 3);
    club.flags |= cKT_Club::FLAG_USER_CLUB;
    club.flags2 |= 2u << cKT_Club::LEVEL_SHIFT;
    club.lock = 1;
    club.staff.manager = Manager_ID(2);
    Add_Club(9);
    cKT_Club_Queries& queries = KT_Club_Queries();
    std::vector<cID> ids;
    queries.Get_Club_IDs(ids);
    EXPECT_EQ(ids, (std::vector<cID>{Club_ID(4), Club_ID(9)}));
    EXPECT_EQ(queries.Get_Club_Country(Club_ID(4)), cID(KTCORE_TYPEID_Country, 29));
    EXPECT_EQ(queries.Get_Club_Competition(Club_ID(4)), League_ID(3));
    // For an unknown club the competition is an empty ID, and the calls that fill in facts return
    // false.
    EXPECT_EQ(queries.Get_Club_Competition(Club_ID(5)), cID());
    cKT_Club_Job_Facts job;
    ASSERT_TRUE(queries.Get_Job_Facts(Club_ID(4), &job));
    EXPECT_EQ(job.lock, 1u);
    EXPECT_EQ(job.manager, Manager_ID(2));
    cKT_Club_Player_Facts facts;
    ASSERT_TRUE(queries.Get_Player_Facts(Club_ID(4), &facts));
    EXPECT_EQ(facts.league, League_ID(3).GetValue());
    EXPECT_EQ(facts.league_level, 2);
    EXPECT_TRUE(facts.user_club);
    EXPECT_EQ(facts.rating, 77);
    // The ranking's top-club bit keeps a top club's players off the daily listing.
    EXPECT_FALSE(facts.top_club);
    core().clubs.Get(4)->flags2 |= cKT_Club::FLAG2_TOP_CLUB;
    ASSERT_TRUE(queries.Get_Player_Facts(Club_ID(4), &facts));
    EXPECT_TRUE(facts.top_club);
    EXPECT_FALSE(queries.Get_Player_Facts(Club_ID(5), &facts));
    // Player 3 is added twice and removed once and must then be gone, so no second entry may stay
    // behind.
    queries.Add_To_Squad(Club_ID(4), Player_ID(3));
    queries.Add_To_Squad(Club_ID(4), Player_ID(3));
    queries.Add_To_Squad(Club_ID(4), Player_ID(6));
    queries.Remove_From_Squad(Club_ID(4), Player_ID(3));
    EXPECT_EQ(club.staff.squad, std::vector<cID>{Player_ID(6)});
}

// The clubs whose name holds the text, as a name search runs it over every club.
std::vector<cID> Clubs_Named(const char* text) {
    cFS_List result;
    cFS_Form form;
    form.SetWhat(KTCORE_TYPEID_Club);
    // Item index 0 picks out no single club: the search covers the whole type.
    form.SetFromID(cID(KTCORE_TYPEID_Club, 0));
    form.SetResult(&result);
    EXPECT_EQ(form.AddCriteria_Bstr("CLUB_FULLNAME", FS_OP_CONTAINS, text, ""), BPC_ERR_OK);
    EXPECT_EQ(form.Execute(), BPC_ERR_OK);
    std::vector<cID> found;
    for (int32_t i = 0; i < result.GetCount(); ++i) found.push_back(result.GetAt(i));
    return found;
}

// A club has a stored name from the table and may have an overlay name in its place. The test
// renames, breaks the link and reverts, and after each step asks every reader for the name in use
// while the stored one stays "Rovers".
TEST_F(Clubs, ARenameShowsWhereverTheClubIsNamedAndTheStoredNameStays) {
    Names(4, 29, 5, {});
    cKT_Club& club = Add_Club(4);
    club.name_ref = 1;
    club.flags |= cKT_Club::FLAG_PLUGGED_IN;
    Add_Player(club, 7, 60);  // searched with his club, but no club himself
    Add_Club(9).name_ref = 40;  // past the name table
    // The name database and the filter fields are global. The destructor clears them even when a
    // failed ASSERT leaves the test early, so the next test does not find them filled.
    struct Cleared {
        ~Cleared() {
            DB_System().Clear();
            cFS_System::ClearFields();
        }
    } cleared;
    // The resolvers come first and the filter system is started before its fields are registered.
    ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
    ASSERT_EQ(cFS_System::Initialise(), BPC_ERR_OK);
    ASSERT_EQ(cKT_TypeInfo::Register_Filter_Fields(), BPC_ERR_OK);

    // What each reader of the club's name sees: its own name, the display name and the name search.
    auto expect_named = [&](const char* name, const char* search, std::vector<cID> found) {
        // Captures the club by reference, so each call reads the state at that moment. The search
        // text is separate from the name because it is just a part of it, in either case of
        // letters.
        EXPECT_STREQ(club.Get_Short_Name(), name);
        EXPECT_STREQ(club.Get_Stored_Name(), "Rovers");
        cBPC_String shown;
        EXPECT_EQ(cKT_TypeInfo::Get_Display_Name(Club_ID(4), &shown), 1);
        EXPECT_STREQ(shown.c_str(), name);
        EXPECT_EQ(Clubs_Named(search), found) << search;
    };
    expect_named("Rovers", "ROV", {Club_ID(4)});
    // Index 40 lies past the two texts of the table, and the reader gets a fixed text instead of a
    // null pointer.
    EXPECT_STREQ(core().clubs.Get(9)->Get_Short_Name(), "Not Defined");

    // The overlay reaches the club's handle, which keeps the table's index.
    cDBString* handle = KT_TypeInfo_Lookups().Get_Club_Name_Handle(Club_ID(4));
    ASSERT_EQ(handle, club.Get_DB_Name());
    // The handle points into the club itself, so setting its overlay index is all a rename needs.
    // The table index stays 1, and -1 means that there is no overlay.
    EXPECT_EQ(handle->GetStringIndex(), 1);
    EXPECT_EQ(handle->GetOverlayIndex(), -1);
    EXPECT_EQ(KT_TypeInfo_Lookups().Get_Club_Name_Handle(Club_ID(5)), nullptr);
    EXPECT_EQ(KT_TypeInfo_Lookups().Get_Club_Name_Handle(cID(KTCORE_TYPEID_Stadium, 4)), nullptr);

    cDBEntryRecord entry;
    entry.id = Club_ID(4);
    entry.kind = DB_KIND_CLUB_NAME;
    // The returned number is the place of the new text in the overlay; the handle is linked to it
    // in a second step, by KT_Apply_Name_Overlay_Entry.
    const int32_t renamed = DB_System().SetOverlayEntry(entry.id, DB_KIND_CLUB_NAME, "Harbour Athletic");
    ASSERT_GE(renamed, 0);
    KT_Apply_Name_Overlay_Entry(&entry, renamed);
    expect_named("Harbour Athletic", "athl", {Club_ID(4)});
    // A search must not find the club under the name it had before, although that name is still
    // stored.
    EXPECT_EQ(Clubs_Named("rov"), std::vector<cID>{});

    // A link naming no entry of the overlay reads the table, as does a reverted one.
    handle->SetOverlayIndex(renamed + 5);
    expect_named("Rovers", "rov", {Club_ID(4)});
    handle->SetOverlayIndex(-1);
    // After the revert the overlay's text still exists, but no club points to it, so a search for
    // it finds nobody.
    expect_named("Rovers", "athl", {});
}

// An empty ID matches clubs of every competition, and kind and index are compared together, so cup
// 3 does not pick the clubs of league 3. The city comes from the name table, where club 2 alone
// has a row.
TEST_F(Clubs, FiltersPickTheClubsOfACompetitionOrACity) {
    Names(2, 29, 5, {});
    Add_Club(1, 50, 3);
    Add_Club(2, 50, 4);
    Add_Club(3, 50, 3);
    struct Case {
        const char* name;
        cKT_Clubs::Predicate_Function predicate;
        cID id;
        std::vector<int32_t> lines;
    } cases[] = {
        {"league 3", cKT_Clubs::Is_In_Competition, League_ID(3), {1, 3}},
        {"any competition", cKT_Clubs::Is_In_Competition, cID(), {1, 2, 3}},
        {"a cup of the same index", cKT_Clubs::Is_In_Competition, cID(KTCORE_TYPEID_Cup, 3), {}},
        {"city 5", cKT_Clubs::Is_Club_In_City, cID(KTCORE_TYPEID_City, 5), {2}},
    };
    // Taken by plain reference because Filter is given the address of the case's ID.
    for (Case& c : cases) {
        cBPC_Filter<int32_t> lines;
        core().clubs.Filter(&c.id, &lines, c.predicate);
        std::vector<int32_t> got;
        for (int32_t i = 0; i < lines.GetCount(); ++i) got.push_back(lines.GetAt(i));
        EXPECT_EQ(got, c.lines) << c.name;
    }
}

// Writes and reads the clubs block through a real save, so the block's framing is tested along
// with the records.
class ClubsBlock : public Clubs {
protected:
    int32_t Save_Clubs() {
        return save.Save([this] { return core().clubs.Save_Block(); });
    }
    int32_t Load_Clubs() {
        save.Load([this] { return core().clubs.Load_Block(); });
        return kt_test::g_load_result;
    }
    // A club with every saved field set away from its empty value.
    cKT_Club& Full_Club(uint16_t index) { return Fill(Add_Club(index)); }
    // Static and given its club, so it can fill one outside the collection too; the test below
    // builds its expected values that way.
    static cKT_Club& Fill(cKT_Club& club) {
        club.id = Club_ID(club.id.GetItemIndex());
        club.competition = League_ID(7);
        club.rating = 88;
        club.home_league = League_ID(9);
        club.stadium = cID(KTCORE_TYPEID_Stadium, 2000);
        club.staff.manager = User_ID(1);
        club.tactic = cID(KTCORE_TYPEID_Tactic, 3);
        club.opening_balance = 250000;
        club.balance = -1234567;
        club.support = 262143;
        club.rank = 17;
        // Every flag bit the record keeps.
        club.flags = 0x1FFFFFFFu | (1u << 29);
        // Bits 8 to 27. The low byte is the rating copy and stays 0, and the top four bits belong
        // to no saved field.
        club.flags2 = 0x0FFFFF00u;
        club.next_approach = 0xFEDCBA98u;
        club.staff.manager_since = 123456789u;
        club.next_planning = 987654321u;
        club.other_comp_index = 54321;
        // 40 is the number of squad places in a record: 160 bytes from offset 68 up to 228, where
        // the manager begins.
        for (uint16_t i = 1; i <= 40; ++i) club.Squad_Add(Player_ID(static_cast<uint16_t>(i * 3)));
        for (uint16_t i = 0; i < 8; ++i) {
            club.Set_Special_Role(i, Player_ID(static_cast<uint16_t>(i + 1)));
            club.recent_targets[i] = Player_ID(static_cast<uint16_t>(i + 20));
            club.loan_players[i] = Player_ID(static_cast<uint16_t>(i + 40));
        }
        club.recent_next = 6;
        club.job_offer_to = User_ID(1);
        club.staff.scout = cID(KTCORE_TYPEID_Scout, 4);
        club.staff.physio = cID(KTCORE_TYPEID_Physio, 5);
        club.staff.former_managers[0] = Manager_ID(3);
        club.Append_History(2, Club_ID(5), 77);
        club.name_ref = 321;
        club.Get_DB_Name()->SetOverlayIndex(7);  // a rename, which the overlay links again after a load
        return club;
    }

    kt_test::SaveHarness save;
};

TEST_F(ClubsBlock, ClubsAreSavedAndLoadedFieldByField) {
    Full_Club(2047);
    Add_Club(1, 1, 0).staff.manager = Manager_ID(4);
    ASSERT_EQ(Save_Clubs(), BPC_ERR_OK);
    // The expected club is built apart from the collection, since clearing that destroys the club
    // that was saved.
    cKT_Club copy;
    copy.id = Club_ID(2047);
    Fill(copy);

    core().clubs.Clear();
    ASSERT_EQ(core().clubs.Create_Collection(), BPC_ERR_OK);
    // This club is not in the save, so it must be gone after the load: loading replaces the
    // collection and does not add to it.
    Add_Club(5);  // the game before the load goes
    ASSERT_EQ(Load_Clubs(), BPC_ERR_OK);
    EXPECT_EQ(core().clubs.GetCount(), 2);
    EXPECT_STREQ(core().clubs.GetName(), "CLUBS");
    EXPECT_EQ(core().clubs.Get(5), nullptr);
    EXPECT_EQ(core().clubs.Get(1)->staff.manager, Manager_ID(4));
    const cKT_Club* club = core().clubs.Get(2047);
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(club->id, copy.id);
    EXPECT_EQ(club->competition, copy.competition);
    EXPECT_EQ(club->home_league, copy.home_league);
    EXPECT_EQ(club->stadium, copy.stadium);
    EXPECT_EQ(club->staff.manager, copy.staff.manager);
    EXPECT_EQ(club->tactic, copy.tactic);
    EXPECT_EQ(club->opening_balance, copy.opening_balance);
    EXPECT_EQ(club->balance, copy.balance);
    EXPECT_EQ(club->support, copy.support);
    EXPECT_EQ(club->rating, copy.rating);
    EXPECT_EQ(club->rank, copy.rank);
    EXPECT_EQ(club->flags, copy.flags);
    EXPECT_EQ(club->flags2, copy.flags2);
    EXPECT_EQ(club->next_approach, copy.next_approach);
    EXPECT_EQ(club->staff.manager_since, copy.staff.manager_since);
    EXPECT_EQ(club->next_planning, copy.next_planning);
    EXPECT_EQ(club->other_comp_index, copy.other_comp_index);
    EXPECT_EQ(club->staff.squad, copy.staff.squad);
    EXPECT_EQ(club->staff.scout, copy.staff.scout);
    EXPECT_EQ(club->staff.physio, copy.staff.physio);
    EXPECT_EQ(club->staff.former_managers[0], copy.staff.former_managers[0]);
    EXPECT_TRUE(std::equal(std::begin(club->special_roles), std::end(club->special_roles), copy.special_roles));
    EXPECT_TRUE(std::equal(std::begin(club->loan_players), std::end(club->loan_players), copy.loan_players));
    EXPECT_EQ(club->job_offer_to, copy.job_offer_to);
    EXPECT_EQ(club->recent_next, copy.recent_next);
    EXPECT_EQ(club->name_ref, copy.name_ref);
    EXPECT_EQ(core().clubs.Get(2047)->Get_DB_Name()->GetStringIndex(), 321);
    // The table index 321 is saved, but the overlay index 7 is not: it counts as a link of the
    // running game and starts again at -1.
    EXPECT_EQ(core().clubs.Get(2047)->Get_DB_Name()->GetOverlayIndex(), -1);
    EXPECT_EQ(club->Get_Checksum(), copy.Get_Checksum());
}

// A record whose ID cannot become a club is logged and passed over without spoiling the others. A
// block with no records is an error, but one found before the old clubs are cleared.
TEST_F(ClubsBlock, RecordsNoClubCanTakeAreSkippedAndAnEmptyBlockLeavesTheClubs) {
    // Makes a record that is valid in every respect but the ID, so that the ID alone decides what
    // happens to it.
    auto record = [](cID id) {
        std::vector<uint8_t> bytes(cKT_Club::SAVE_RECORD_SIZE, 0);
        cKT_Club club;
        club.id = id;
        club.Serialise_Out(bytes.data());
        return bytes;
    };
    std::vector<uint8_t> bytes;
    // Six records give two clubs: 3 and 8. The second 3 finds its line taken, 4 is a player's ID,
    // 0 is no club and 60001 is too high an index.
    for (cID id : {Club_ID(3), Club_ID(3), Player_ID(4), Club_ID(0), Club_ID(60001), Club_ID(8)}) {
        const std::vector<uint8_t> one = record(id);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    ASSERT_EQ(save.Save([&bytes] {
        return kt_test::WriteRawBlocks({{"CLUBS", cKT_Club::SAVE_RECORD_SIZE, 6, bytes}});
    }),
              BPC_ERR_OK);
    DebugCapture log;
    EXPECT_EQ(Load_Clubs(), BPC_ERR_OK);
    EXPECT_EQ(core().clubs.GetCount(), 2);
    EXPECT_NE(core().clubs.Get(3), nullptr);
    EXPECT_NE(core().clubs.Get(8), nullptr);
    for (const char* line : {"Cant Create Club [3]", "Cant Create Club [4]", "Cant Create Club [0]"})
        EXPECT_TRUE(log.Has(line)) << line;

    ASSERT_EQ(save.Save([] { return kt_test::WriteRawBlocks({{"CLUBS", cKT_Club::SAVE_RECORD_SIZE, 0, {}}}); }),
              BPC_ERR_OK);
    BPC_Error().ResetForTests();
    EXPECT_EQ(Load_Clubs(), BPC_ERR_SS_NO_DATA);
    // The two clubs of the load before are still there.
    EXPECT_EQ(core().clubs.GetCount(), 2);
}

// Damage to the record's own structure or to its rating refuses the whole block, while a field
// that merely contradicts another is put right: a tactic of the wrong kind is emptied, and the
// user's-club bit is set from who the manager is.
TEST_F(ClubsBlock, RecordsAreCheckedBeforeTheyAreTaken) {
    Full_Club(3);
    std::vector<uint8_t> good(cKT_Club::SAVE_RECORD_SIZE, 0);
    core().clubs.Get(3)->Serialise_Out(good.data());
    core().clubs.Clear();
    ASSERT_EQ(core().clubs.Create_Collection(), BPC_ERR_OK);
    // Club 9 is in the collection before the first load. The count of 0 after a refused block thus
    // also means that the earlier game's clubs are not left in use.
    Full_Club(9);
    const uint32_t user_bit_packed = 1u << 21;  // where the record keeps the user's-club bit
    // The packed flags of the good record; the last case writes them back with just the user's bit
    // taken out.
    const uint32_t kit = BPC_GetU32(good.data() + 452);

    struct Case {
        const char* name;
        int32_t offset;
        int32_t width;  // 1 or 4 bytes
        uint32_t value;
        int32_t error;
        cID want_tactic;
        bool want_user_bit;
    };
    // The check words are each off by one, 31269 for 31268 and 1112 for 1111. A rating may be at
    // most 100, so 100 and 101 mark the edge.
    const Case cases[] = {
        {"as saved", 0, 0, 0, BPC_ERR_OK, cID(KTCORE_TYPEID_Tactic, 3), true},
        {"staff check word", 252, 4, 31269, BPC_ERR_SS_BAD_SECTION, cID(), false},
        {"end marker", 860, 4, 1112, BPC_ERR_SS_CORRUPT_LOAD, cID(), false},
        {"the staff part names another club", 248, 4, Club_ID(4).GetValue(), BPC_ERR_SS_BAD_SECTION, cID(), false},
        {"rating 100", 465, 1, 100, BPC_ERR_OK, cID(KTCORE_TYPEID_Tactic, 3), true},
        {"rating 101", 465, 1, 101, BPC_ERR_SS_CORRUPT_LOAD, cID(), false},
        {"rating 255", 465, 1, 255, BPC_ERR_SS_CORRUPT_LOAD, cID(), false},
        {"a tactic of another kind", 348, 4, Player_ID(3).GetValue(), BPC_ERR_OK, cID(), true},
        {"the user's bit with a manager", 228, 4, Manager_ID(2).GetValue(), BPC_ERR_OK, cID(KTCORE_TYPEID_Tactic, 3),
         false},
        {"a user without the bit", 452, 4, kit & ~user_bit_packed, BPC_ERR_OK, cID(KTCORE_TYPEID_Tactic, 3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BPC_Error().ResetForTests();
        std::vector<uint8_t> record = good;
        // The case "as saved" has width 0, so neither line writes and the record goes in
        // untouched.
        if (c.width == 4) BPC_PutU32(record.data() + c.offset, c.value);
        if (c.width == 1) record[static_cast<size_t>(c.offset)] = static_cast<uint8_t>(c.value);
        ASSERT_EQ(save.Save([&record] {
            return kt_test::WriteRawBlocks({{"CLUBS", cKT_Club::SAVE_RECORD_SIZE, 1, record}});
        }),
                  BPC_ERR_OK);
        EXPECT_EQ(Load_Clubs(), c.error);
        const cKT_Club* club = core().clubs.Get(3);
        if (c.error != BPC_ERR_OK) {
            EXPECT_EQ(core().clubs.GetCount(), 0);  // nothing of a refused block in use
            continue;
        }
        ASSERT_NE(club, nullptr);
        EXPECT_EQ(club->tactic, c.want_tactic);
        EXPECT_EQ(club->Is_User_Club(), c.want_user_bit);
        // Just one accepted case changes the rating, at offset 465; the others must still have the
        // 88 from Fill.
        EXPECT_EQ(club->rating, c.offset == 465 ? c.value : 88u);
    }
}

// The clubs block with the selections after it, and read back as the game's section reads them.
class ClubSelections : public ClubsBlock {
protected:
    int32_t Save_All() {
        return save.Save([this] {
            // The clubs go first, since the selections are attached on loading to clubs that must
            // already exist.
            core().clubs.Save_Block();
            return core().clubs.Save_Selections();
        });
    }
    // `after` reads on from where the section left the save.
    int32_t Load_All(const std::function<void()>& after = nullptr) {
        save.Load([this, &after] {
            // Whether clubs came from the save is passed on, as Load_Selections can match its
            // records only with clubs of the same save. After a fatal error the selections are not
            // read at all.
            const bool loaded = core().clubs.Load_Block() != BPC_ERR_SS_NO_DATA;
            if (!BPC_ISFATAL()) core().clubs.Load_Selections(loaded);
            if (!BPC_ISFATAL() && after) after();
            return BPC_Error().GetCurrent();
        });
        return kt_test::g_load_result;
    }
    // A selection as a picked line-up leaves it: eleven starters in their positions, seven substitutes.
    static void Pick(cKT_Club& club, uint16_t first_player) {
        club.selection.Set_Club(club.id);
        // Starters are numbered on from first_player with positions 1 to 11, and the bench starts
        // 20 higher, so no player appears twice in a selection.
        for (int32_t k = 0; k < cKT_Team_Selection::STARTERS; ++k)
            club.selection.starters[k] = {Player_ID(static_cast<uint16_t>(first_player + k)), static_cast<uint8_t>(k + 1)};
        for (int32_t k = 0; k < cKT_Team_Selection::BENCH_PICKED; ++k)
            club.selection.bench[k].player = Player_ID(static_cast<uint16_t>(first_player + 20 + k));
        // Cleared so that a selection which came back can be told from a forgotten one, where the
        // mark is 1.
        club.selection.changed = 0;
    }
    // Compares field by field, so unused bytes between the members play no part.
    static bool Same(const cKT_Team_Selection& a, const cKT_Team_Selection& b) {
        for (int32_t k = 0; k < cKT_Team_Selection::STARTERS; ++k)
            if (a.starters[k].player != b.starters[k].player || a.starters[k].position != b.starters[k].position) return false;
        for (int32_t k = 0; k < cKT_Team_Selection::BENCH; ++k)
            if (a.bench[k].player != b.bench[k].player || a.bench[k].position != b.bench[k].position) return false;
        return a.club == b.club && a.changed == b.changed && a.tactic == b.tactic;
    }
    // A forgotten selection still names its own club but has no starters, and is marked as changed
    // so that it gets picked again.
    static bool Forgotten(const cKT_Club& club) {
        return club.selection.changed == 1 && club.selection.club == club.id && club.selection.Count_Starters() == 0 &&
               club.selection.starters[0].player == cID();
    }
    // Two computer clubs and a user's club, each with its line-up picked.
    void Three_Clubs() {
        // Club 7 has no manager and club 2 has a computer one; both count as computer clubs. The
        // user ID as manager is what sets club 3 apart.
        Pick(Add_Club(2), 100);
        core().clubs.Get(2)->staff.manager = Manager_ID(4);
        Pick(Add_Club(7), 200);
        cKT_Club& user_club = Add_Club(3);
        user_club.staff.manager = User_ID(1);
        Pick(user_club, 300);
    }
    // A selections block of these records: the owner's ID, then the selection's form.
    static std::vector<uint8_t> Selection_Record(cID owner, const cKT_Team_Selection& selection) {
        // The first four bytes are the owner and the selection follows at offset 4, so offsets
        // within the selection are 4 higher in the record.
        std::vector<uint8_t> record(cKT_Clubs::SELECTION_RECORD_SIZE, 0);
        BPC_PutU32(record.data(), owner.GetValue());
        selection.Serialise_Out(record.data() + 4);
        return record;
    }
};

// A user's selection is not in this block. His club comes out of the load with an empty one,
// waiting to be filled from elsewhere, while the other two must match exactly.
TEST_F(ClubSelections, AComputerClubsSelectionComesBackAsItWasSavedAndAUsersIsLeftToHisRecord) {
    Three_Clubs();
    const cKT_Team_Selection two = core().clubs.Get(2)->selection, seven = core().clubs.Get(7)->selection;
    ASSERT_EQ(Save_All(), BPC_ERR_OK);
    // Emptied before the load, so what is compared afterwards cannot be left over from the
    // picking.
    for (uint16_t line : {2, 3, 7}) core().clubs.Get(line)->Forget_Selection();
    ASSERT_EQ(Load_All(), BPC_ERR_OK);
    EXPECT_TRUE(Same(core().clubs.Get(2)->selection, two));
    EXPECT_TRUE(Same(core().clubs.Get(7)->selection, seven));
    EXPECT_TRUE(Forgotten(*core().clubs.Get(3)));
}

// The block may be absent. The reader then has to notice that the next block is another one, leave
// it unread and let every club start without a selection.
TEST_F(ClubSelections, ASaveWithoutTheBlockLoadsWithEverySelectionToBePickedAfresh) {
    Three_Clubs();
    const std::vector<uint8_t> next_record(8, 0x5A);
    ASSERT_EQ(save.Save([&] {
        core().clubs.Save_Block();
        return kt_test::WriteRawBlocks({{"ALLSKILLS", 8, 1, next_record}});
    }),
              BPC_ERR_OK);
    std::string next_tag;
    // Reads on after the section is done: if the search for the selections had used up the header
    // of the next block, the tag would not be found here.
    ASSERT_EQ(Load_All([&next_tag] {
        SS_System().ReadBlockHeader("ALLSKILLS");
        next_tag = SS_System().GetTag();
    }),
              BPC_ERR_OK);
    EXPECT_EQ(next_tag, "ALLSKILLS");  // the next section finds its block where it was
    for (uint16_t line : {2, 3, 7}) EXPECT_TRUE(Forgotten(*core().clubs.Get(line))) << line;
}

// Each case breaks one rule of the block: the owner must be a loaded club, not a user's, named
// once, and hold a selection of its own with players in it. One bad record refuses them all.
TEST_F(ClubSelections, ABlockThatCannotBeTheSavedClubsIsRefusedWhole) {
    Three_Clubs();
    const cKT_Team_Selection two = core().clubs.Get(2)->selection, seven = core().clubs.Get(7)->selection;
    cKT_Team_Selection other_club = two;
    other_club.club = Club_ID(7);
    std::vector<uint8_t> not_a_player = Selection_Record(Club_ID(2), two);
    // 4 bytes of owner and 28 bytes into the selection lead to the first starter, who becomes a
    // club's ID.
    BPC_PutU32(not_a_player.data() + 4 + 28, Club_ID(5).GetValue());  // the first starter's word
    const struct {
        const char* name;
        std::vector<std::vector<uint8_t>> records;
    } cases[] = {
        {"a club the save does not hold", {Selection_Record(Club_ID(9), two)}},
        {"the user's club", {Selection_Record(Club_ID(3), two)}},
        {"a club twice", {Selection_Record(Club_ID(2), two), Selection_Record(Club_ID(2), two)}},
        {"another club's selection", {Selection_Record(Club_ID(2), other_club)}},
        {"a starter who is no player", {not_a_player}},
        {"a record of no club", {Selection_Record(Player_ID(2), two)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BPC_Error().ResetForTests();
        // The good record goes first, so a reader that stored records as it went would have filled
        // club 7 before meeting the bad one.
        std::vector<std::vector<uint8_t>> records = {Selection_Record(Club_ID(7), seven)};
        records.insert(records.end(), c.records.begin(), c.records.end());
        ASSERT_EQ(save.Save([&] {
            core().clubs.Save_Block();
            return kt_test::WriteRawBlocks({{cKT_Clubs::SELECTIONS_TAG, cKT_Clubs::SELECTION_RECORD_SIZE,
                                             static_cast<int32_t>(records.size()), kt_test::Join(records)}});
        }),
                  BPC_ERR_OK);
        DebugCapture log;
        EXPECT_EQ(Load_All(), BPC_ERR_SS_CORRUPT_LOAD);
        // Club 7's good record came first, and was not taken either.
        EXPECT_TRUE(Forgotten(*core().clubs.Get(7)));
        // The load left the selections empty, so the line-ups and the manager are put back for the
        // next case to save.
        Pick(*core().clubs.Get(2), 100);
        Pick(*core().clubs.Get(7), 200);
        core().clubs.Get(2)->staff.manager = Manager_ID(4);
    }
    // Clears the error the last case was meant to cause, so it does not outlive the test.
    BPC_Error().ResetForTests();
}

// A damaged block may be refused or accepted, but an accepted one must never give a club another
// club's selection or a starter who is not a player.
TEST_F(ClubSelections, SeededMutationsOfTheSelectionsAreRefusedOrNameTheirOwnClubsPlayers) {
    Three_Clubs();
    ASSERT_EQ(Save_All(), BPC_ERR_OK);
    // The saved file is unpacked into one plain stream, so the damage reaches the contents of the
    // blocks and not just their packing.
    const std::string file = save_compare::Joined(save_compare::Unpack_Chunks(save_compare::Read_File(save.Path())));
    ASSERT_FALSE(file.empty());
    // Only the selections are damaged: the clubs' own block is tested above.
    const size_t selections = file.find(cKT_Clubs::SELECTIONS_TAG) - 12;
    std::mt19937 random(118);
    // Values that look right but may be wrong in their place: the IDs of a computer club, a user's
    // club, a missing club and a player, along with extreme numbers.
    const std::vector<uint32_t> words = {0, 1, 0xFFFFFFFFu, Club_ID(2).GetValue(), Club_ID(3).GetValue(),
                                         Club_ID(9).GetValue(), Player_ID(5).GetValue(), 208, 60001};
    DebugCapture quiet;
    for (int round = 0; round < 120; ++round) {
        BPC_Error().ResetForTests();
        const std::string damaged =
            file.substr(0, selections) + kt_test::DamageStream(file.substr(selections), random, round, words);
        Save_Stream(save, damaged);
        Load_All();
        // A refusal is a good outcome, and there is then nothing further to check in this round.
        if (BPC_ISFATAL()) continue;
        for (uint16_t line : {2, 3, 7}) {
            const cKT_Club* club = core().clubs.Get(line);
            ASSERT_NE(club, nullptr);
            EXPECT_TRUE(club->selection.club == club->id || club->selection.club == cID()) << round;
            for (const cKT_Selection_Slot& slot : club->selection.starters)
                EXPECT_TRUE(slot.player == cID() || slot.player.GetTypeIndex() == KTCORE_TYPEID_Player) << round;
        }
    }
    BPC_Error().ResetForTests();
}

// The club's record has room for 40 players, so longer squads are completed from the players, each
// of whom knows his club. The same pass drops list entries that no player confirms.
TEST_F(ClubsBlock, SquadsComeBackWholeFromThePlayersClubsAfterThePlayersLoad) {
    const cKT_Save_Section* sections = nullptr;
    int32_t count = 0;
    sections = KT_Save_Sections(&count);
    const cKT_Save_Section* player_section = nullptr;
    // Looks the players' section up by its tags, so the test uses the game's own save and load
    // functions for it.
    for (int32_t i = 0; i < count; ++i)
        if (std::string(sections[i].tags) == "BOT_AM, PL_AM, PLAYER") player_section = &sections[i];
    ASSERT_NE(player_section, nullptr);
    // A loaded player finds his club through the game's type lookups.
    ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);

    // 45 players joined club 2 in an order unlike their lines; the record keeps the first 40.
    cKT_Club& big = Add_Club(2);
    std::vector<cID> order;
    for (uint16_t i = 0; i < 45; ++i) {
        // 17 and 45 share no factor, so each line from 10 to 54 comes up once. The order begins
        // 10, 27, 44, 16, which differs from line order.
        const uint16_t line = static_cast<uint16_t>(10 + (i * 17) % 45);
        Add_Player(big, line, 50);
        order.push_back(Player_ID(line));
    }
    ASSERT_EQ(big.staff.squad, order);
    // Club 3's list names a player of club 2 and one who does not exist.
    cKT_Club& stale = Add_Club(3);
    Add_Player(stale, 70, 50);
    // order[3] is player 16, who plays for club 2, and player 99 does not exist. Only player 70
    // truly belongs to club 3.
    stale.staff.squad.insert(stale.staff.squad.begin(), {order[3], Player_ID(99)});
    ASSERT_EQ(save.Save([&] {
        core().clubs.Save_Block();
        return player_section->save();
    }),
              BPC_ERR_OK);

    save.Load([&] {
        // The clubs come first, as the players' load completes squads in clubs that must be there
        // already.
        core().clubs.Load_Block();
        return player_section->load();
    });
    ASSERT_EQ(kt_test::g_load_result, BPC_ERR_OK);
    const cKT_Club* loaded = core().clubs.Get(2);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->staff.squad.size(), 45u);
    // The first 40 keep the order in which they joined, because that is how the record holds them.
    EXPECT_TRUE(std::equal(order.begin(), order.begin() + 40, loaded->staff.squad.begin()));
    std::vector<cID> rest(loaded->staff.squad.begin() + 40, loaded->staff.squad.end());
    std::vector<cID> want(order.begin() + 40, order.end());
    // The joining order of the last five is not saved, so they come back in the order in which the
    // player lines are gone through.
    std::sort(want.begin(), want.end(), [](cID a, cID b) { return a.GetItemIndex() < b.GetItemIndex(); });
    EXPECT_EQ(rest, want);  // the players the record had no room for, in line order
    EXPECT_EQ(core().clubs.Get(3)->staff.squad, std::vector<cID>{Player_ID(70)});
}

// Damages the block in 200 repeatable ways. Whatever the load returns, the clubs it leaves must
// keep the rules that other code relies on when it uses indexes, pointers and floats without
// checking.
TEST_F(ClubsBlock, SeededMutationsOfTheClubsBlockAreRefusedOrWellFormed) {
    Full_Club(3);
    // One record has a user as manager and the other a manager, so both kinds are damaged.
    Full_Club(700).staff.manager = Manager_ID(9);
    std::vector<uint8_t> bytes;
    for (uint16_t line : {3, 700}) {
        std::vector<uint8_t> one(cKT_Club::SAVE_RECORD_SIZE, 0);
        core().clubs.Get(line)->Serialise_Out(one.data());
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    const std::string good = kt_test::StreamOf({{"CLUBS", cKT_Club::SAVE_RECORD_SIZE, 2, bytes}});
    std::mt19937 random(2514);
    const std::vector<uint32_t> words = {0, 1, 0xFFFFFFFFu, Club_ID(3).GetValue(), Club_ID(700).GetValue(),
                                         Club_ID(60000).GetValue(), 864, 60001};
    DebugCapture quiet;
    for (int round = 0; round < 200; ++round) {
        BPC_Error().ResetForTests();
        const std::string damaged = kt_test::DamageStream(good, random, round, words);
        Save_Stream(save, damaged);
        // The result is not looked at: after a refusal there may be no clubs, and the loop then
        // has nothing to check.
        Load_Clubs();
        for (int32_t line = 1; line <= core().clubs.GetHighest(); ++line) {
            const cKT_Club* club = core().clubs.Get(line);
            if (club == nullptr) continue;
            // The line and the club's own ID must agree, since lookups by ID go by the line.
            EXPECT_EQ(club->id, Club_ID(static_cast<uint16_t>(line)));
            EXPECT_LE(club->staff.squad.size(), static_cast<size_t>(cKT_Club::SAVED_SQUAD));
            for (cID player : club->staff.squad) EXPECT_EQ(player.GetTypeIndex(), KTCORE_TYPEID_Player);
            EXPECT_TRUE(club->staff.manager == cID() || club->staff.manager.GetTypeIndex() == KTCORE_TYPEID_Manager ||
                        club->staff.manager.GetTypeIndex() == KTCORE_TYPEID_User);
            // The support field is 18 bits wide, which makes 262143 the largest value it may hold.
            EXPECT_LE(club->support, 262143u);
            // The staff part points back to its club. A pointer to a temporary or to another line
            // would be followed later.
            EXPECT_EQ(club->staff.club, club);
            EXPECT_LE(club->history_count, cKT_Club::HISTORY_SIZE);
            EXPECT_LT(club->recent_next, cKT_Club::RECENT_TARGETS);
            // One infinite or not-a-number value would spread through every sum it enters, so the
            // loaded floats must all be finite.
            EXPECT_TRUE(std::isfinite(club->GetMorale()));
            EXPECT_TRUE(std::isfinite(club->season_squad_quality));
            EXPECT_TRUE(std::isfinite(club->chairman_squad_quality));
            // The three arrays turn into pointers in this list and lose their length, hence the
            // written-out 8.
            for (const cID* list : {club->special_roles, club->recent_targets, club->loan_players})
                for (int32_t i = 0; i < 8; ++i)
                    EXPECT_TRUE(list[i] == cID() || list[i].GetTypeIndex() == KTCORE_TYPEID_Player);
            for (cID post : {club->staff.scout, club->staff.physio, club->staff.coach, club->staff.business_manager})
                EXPECT_TRUE(post == cID() || Is_Person_ID(post));
            EXPECT_TRUE(club->job_offer_to == cID() || club->job_offer_to.GetTypeIndex() == KTCORE_TYPEID_User);
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
