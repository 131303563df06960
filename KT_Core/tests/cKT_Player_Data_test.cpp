/** @file cKT_Player_Data_test.cpp A player filled from a players.bin record, his first contract and his save record. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_PeopleWorld.h"
#include "KT_PlayerFiles.h"
#include "KT_SaveHarness.h"
#include "cKT_CV.h"
#include "cKT_Club.h"
#include "cKT_Player.h"
#include "cSS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;
using players_test::DataRecord;

namespace {

// Checks how a player is built from a data record, how his first contract and renewal date are
// set, and how he is written to and read from a save. The reading tests start from one valid
// record, change a field or two and look at the player that comes out. The saving tests fill a
// player with values away from their defaults, write him out, and compare the loaded player, the
// checksum or single bytes of the record. The reader draws random numbers, so the fixture restarts
// both random streams before each test.
constexpr uint16_t CLUB = 7;
constexpr uint16_t COUNTRY_A = 3;
constexpr uint16_t COUNTRY_B = 5;

class cSquadClubs : public world_test::cFakeClubs {
public:
    // Notes the pair without touching any squad. The raw ID values are kept, which lets a test
    // compare club and player directly.
    void Add_To_Squad(cID club, cID player) override { joined.push_back({club.GetValue(), player.GetValue()}); }
    std::vector<std::pair<uint32_t, uint32_t>> joined;
};

class PlayerData : public PeopleWorld {
protected:
    void SetUp() override {
        PeopleWorld::SetUp();
        // The reader draws from both streams: each test starts them afresh, whatever ran before it.
        Game_Random_Seed = BPC_RANDOM_START_SEED;
        KT_Attribute_Seed = BPC_RANDOM_START_SEED;
        // Replaces the club seam with the one that records squad joins, so this has to follow the
        // base set-up.
        KT_Set_Club_Queries(&squads);
        // Club 7 is the one club created here, which is why the cases with clubs 9 and 11 count as
        // unknown.
        ASSERT_EQ(world.core.clubs.Create("Clubs"), BPC_ERR_OK);
        ASSERT_EQ(world.core.clubs.Create_Item(CLUB), CLUB);
        // There is room for 40 countries but two are created, so a nationality drawn at random has
        // to land on one that exists.
        ASSERT_EQ(world.core.countries.Create("Countries", 40), BPC_ERR_OK);
        ASSERT_EQ(world.core.countries.Create_Item(COUNTRY_A), COUNTRY_A);
        ASSERT_EQ(world.core.countries.Create_Item(COUNTRY_B), COUNTRY_B);
        club.id = Club_ID(CLUB);
        Enter(&club, Club_ID(CLUB));
    }
    // A record of a player in his prime at the club, every skill field a different value.
    static DataRecord Base() {
        DataRecord r;
        r.index = 345;
        r.dob = Date(14, 2, 1984);
        r.club = CLUB;
        r.country = COUNTRY_B;
        r.position = 13;
        r.base_ability = 99;  // the potential then equals it at any age, so nothing is rescaled
        r.shirt = 23;
        // Fields 3 to 22 get 29 to 86 in steps of 3. No two are alike, so a field read from the
        // wrong bits shows, and none is low enough for the reader to raise it.
        for (int32_t f = 3; f <= 22; ++f) r.skills[f] = static_cast<uint32_t>(20 + 3 * f);
        r.noise = true;
        return r;
    }
    int32_t Read(const DataRecord& r, cKT_Player& player) {
        // The bytes need a name of their own to stay alive until the reader is done with the
        // pointer.
        const std::vector<uint8_t> bytes = r.Bytes();
        return cKT_Player::Read_Data_Record(bytes.data(), &player);
    }

    cSquadClubs squads;
    cKT_Club club;
};

TEST_F(PlayerData, EveryFieldIsTakenFromItsOwnBits) {
    cKT_Player player;
    const DataRecord r = Base();
    ASSERT_EQ(Read(r, player), 1);
    cID id;
    player.Get_ID(&id);
    EXPECT_EQ(id, Player_ID(345));
    EXPECT_EQ(player.Get_DOB(), r.dob);
    EXPECT_EQ(player.Get_Nationality_ID(), cID(KTCORE_TYPEID_Country, COUNTRY_B));
    EXPECT_EQ(player.Get_Contract_Club_ID(nullptr), Club_ID(CLUB));
    EXPECT_EQ(player.Get_Attributes().shirt, 23);
    EXPECT_EQ(player.Get_Position(), 13);
    EXPECT_EQ(player.Get_Base_Ability(), 99);
    for (int32_t f = 3; f <= 22; ++f) EXPECT_EQ(player.Get_Skill_Field(f), 20 + 3 * f) << "field " << f;
    // Base fills fields 3 to 22 and leaves fitness out, so a range is checked here instead of a
    // value.
    const int32_t fitness = player.Get_Skill_Field(cKT_Player_Attributes::FITNESS);
    EXPECT_GE(fitness, 60);
    EXPECT_LE(fitness, 95);
    EXPECT_EQ(player.Is_Active(), 1);
    EXPECT_EQ(player.Get_Transfer_Status(), cKT_Player::TS_NOT_LISTED);
    // Base leaves the two marks unset, and they have to stay clear in the player; the rules test
    // below sets them in turn.
    EXPECT_EQ(player.Get_Status_Word() & cKT_Player::STATUS_DATA_FLAG, 0u);
    EXPECT_EQ(player.Get_Wage_Word() & (1u << 21), 0u);
    // The reader itself puts the player into his club's squad, and does so once.
    ASSERT_EQ(squads.joined.size(), 1u);
    EXPECT_EQ(squads.joined[0].first, Club_ID(CLUB).GetValue());
    EXPECT_EQ(squads.joined[0].second, Player_ID(345).GetValue());
}

TEST_F(PlayerData, RulesOfTheReader) {
    // Raised skills are drawn: the same draws whatever ran before.
    Seeded attributes(KT_Attribute_Seed, BPC_RANDOM_START_SEED);
    SeededGame game(BPC_RANDOM_START_SEED);
    // The lambdas capture nothing, so they convert to plain function pointers. A case that needs
    // outside data would have to take it from the constants above.
    struct Case {
        const char* name;
        void (*edit)(DataRecord&);
        void (*check)(const cKT_Player&);
    };
    const Case cases[] = {
        {"shirt above 99", [](DataRecord& r) { r.shirt = 113; },
         [](const cKT_Player& p) { EXPECT_EQ(p.Get_Attributes().shirt, 87); }},
        {"shirt 99 kept", [](DataRecord& r) { r.shirt = 99; },
         [](const cKT_Player& p) { EXPECT_EQ(p.Get_Attributes().shirt, 99); }},
        {"position 0", [](DataRecord& r) { r.position = 0; }, [](const cKT_Player& p) { EXPECT_EQ(p.Get_Position(), 5); }},
        {"position 27", [](DataRecord& r) { r.position = 27; }, [](const cKT_Player& p) { EXPECT_EQ(p.Get_Position(), 5); }},
        {"position 9", [](DataRecord& r) { r.position = 9; }, [](const cKT_Player& p) { EXPECT_EQ(p.Get_Position(), 2); }},
        {"position 10", [](DataRecord& r) { r.position = 10; }, [](const cKT_Player& p) { EXPECT_EQ(p.Get_Position(), 4); }},
        {"position 6", [](DataRecord& r) { r.position = 6; }, [](const cKT_Player& p) { EXPECT_EQ(p.Get_Position(), 15); }},
        {"position 18", [](DataRecord& r) { r.position = 18; }, [](const cKT_Player& p) { EXPECT_EQ(p.Get_Position(), 18); }},
        {"base ability floor", [](DataRecord& r) { r.base_ability = 21; },
         [](const cKT_Player& p) { EXPECT_EQ(p.Get_Base_Ability(), 30); }},
        {"unknown club", [](DataRecord& r) { r.club = 9; },
         [](const cKT_Player& p) { EXPECT_EQ(p.Get_Contract_Club_ID(nullptr).GetItemIndex(), 0); }},
        {"recently moved", [](DataRecord& r) { r.moved = true; },
         [](const cKT_Player& p) {
             // One bit in the record has two effects: the flag in the status word, and a countdown
             // of 9 months since the move.
             EXPECT_NE(p.Get_Status_Word() & cKT_Player::STATUS_DATA_FLAG, 0u);
             EXPECT_EQ(p.Get_Months_Since_Move(), 9);
         }},
        {"data flag", [](DataRecord& r) { r.data_flag = true; },
         [](const cKT_Player& p) { EXPECT_NE(p.Get_Wage_Word() & (1u << 21), 0u); }},
        {"free agent", [](DataRecord& r) { r.club = 0; r.free_agent = true; },
         [](const cKT_Player& p) {
             // This status takes a club index of 0, the free-agent flag and no recent move
             // together. The three cases that follow break one condition at a time and end as not
             // listed.
             EXPECT_EQ(p.Get_Transfer_Status(), cKT_Player::TS_TRANSFER_8);
             EXPECT_EQ(p.Get_Contract_End(), 0u);  // no club index, no contract
         }},
        {"free agent recently moved", [](DataRecord& r) { r.club = 0; r.free_agent = true; r.moved = true; },
         [](const cKT_Player& p) { EXPECT_EQ(p.Get_Transfer_Status(), cKT_Player::TS_NOT_LISTED); }},
        {"free-agent flag at a club", [](DataRecord& r) { r.free_agent = true; },
         [](const cKT_Player& p) { EXPECT_EQ(p.Get_Transfer_Status(), cKT_Player::TS_NOT_LISTED); }},
        {"free-agent flag with an unknown club", [](DataRecord& r) { r.club = 11; r.free_agent = true; },
         [](const cKT_Player& p) { EXPECT_EQ(p.Get_Transfer_Status(), cKT_Player::TS_NOT_LISTED); }},
        {"random nationality", [](DataRecord& r) { r.country = 0; },
         [](const cKT_Player& p) {
             // A country of 0 asks for a random one. Either result is accepted, so the test does
             // not depend on the draw.
             const uint16_t c = p.Get_Nationality_ID().GetItemIndex();
             EXPECT_TRUE(c == COUNTRY_A || c == COUNTRY_B) << c;
             EXPECT_EQ(p.Get_Nationality_ID().GetTypeIndex(), KTCORE_TYPEID_Country);
         }},
        {"low skills raised", [](DataRecord& r) { r.skills[4] = 0; r.skills[11] = 3; r.skills[22] = 9; },
         [](const cKT_Player& p) {
             // Both values in the record, 3 and 9, lie below 10 and are replaced by a draw from 10
             // to 19.
             for (int32_t f : {11, 22}) {
                 EXPECT_GE(p.Get_Skill_Field(f), 10) << f;
                 EXPECT_LE(p.Get_Skill_Field(f), 19) << f;
             }
             // A 0 first draws near a fifth of the base ability (99 / 5 + -2..2), which may already stand.
             EXPECT_GE(p.Get_Skill_Field(4), 10);
             EXPECT_LE(p.Get_Skill_Field(4), 22);
             // Field 5 was not edited and keeps 20 + 3 x 5 = 35, so raising its neighbour in field
             // 4 does not spill over.
             EXPECT_EQ(p.Get_Skill_Field(5), 35);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case edits its own fresh record. The random streams are not restarted between
        // cases, so a new case shifts the draws of those after it; the checks on drawn values use
        // ranges for that reason.
        DataRecord r = Base();
        c.edit(r);
        cKT_Player player;
        ASSERT_EQ(Read(r, player), 1);
        c.check(player);
    }
}

TEST_F(PlayerData, TraitsAreRolledFromTheBaseAbilityAsRead) {
    DataRecord r = Base();
    // 12 lies under the floor of 30, so the ability as read and the ability as stored differ, and
    // the traits reveal which one was used.
    r.base_ability = 12;
    cKT_Player player;
    ASSERT_EQ(Read(r, player), 1);
    EXPECT_EQ(player.Get_Base_Ability(), 30);
    cKT_Player as_read;
    // Roll_Traits gets the player's ID as its second argument; with the same ability and ID it
    // gives the same experience, which makes the comparison possible.
    as_read.Roll_Traits(12, Player_ID(345).GetValue());
    cKT_Player floored;
    floored.Roll_Traits(30, Player_ID(345).GetValue());
    EXPECT_EQ(player.Get_Experience(), as_read.Get_Experience());
    // Guards the check above: if 12 and 30 led to the same experience, a match would prove
    // nothing.
    EXPECT_NE(player.Get_Experience(), floored.Get_Experience());
}

TEST_F(PlayerData, ARecordWithoutAnIndexIsSkipped) {
    DataRecord r = Base();
    // Index 0 makes the reader return 0 before it fills anything: no date of birth, not active, no
    // squad joined. A null record ends the same way.
    r.index = 0;
    cKT_Player player;
    EXPECT_EQ(Read(r, player), 0);
    EXPECT_EQ(player.Get_DOB(), 0u);
    EXPECT_EQ(player.Is_Active(), 0);
    EXPECT_EQ(cKT_Player::Read_Data_Record(nullptr, &player), 0);
    EXPECT_TRUE(squads.joined.empty());
}

TEST_F(PlayerData, TheFirstContractEndsInJuneOneToFourSeasonsAhead) {
    for (int32_t seed : {11, 4242, 90001, 123456789}) {
        SeededGame game(seed);
        cKT_Player player;
        ASSERT_EQ(Read(Base(), player), 1);
        BPC_PackedTime end = 0;
        Decompose_Time(player.Get_Contract_End(), &end);
        EXPECT_EQ(Packed_Month(end), 6u);
        // Today is 1 July 2011, so the next June is that of 2012, and four seasons ahead is 2015.
        EXPECT_GE(Packed_Year(end), 2012u);
        EXPECT_LE(Packed_Year(end), 2015u);
        EXPECT_GE(Packed_Day(end), 1u);
        EXPECT_LE(Packed_Day(end), 30u);
        const KT_GameTime a_year_before = player.Get_Contract_End() - KT_MINUTES_PER_YEAR;
        // A contract ending in June 2012 would put this date in June 2011, which has passed. The
        // renewal then follows another rule, so the check is left to ends from 2013 on.
        if (a_year_before >= Date(1, 7, 2011)) {
            EXPECT_EQ(player.Get_Renewal_Date(), a_year_before);
        }
        // The cached wage has 18 bits, so the salary is cut to the same width before comparing.
        EXPECT_EQ(player.Get_Cached_Wage(), static_cast<uint32_t>(player.Calc_Salary()) & 0x3FFFFu);
        EXPECT_NE(player.Get_Cached_Wage(), 0u);
    }
}

TEST_F(PlayerData, RenewalDateFallsBackAsTheEndNears) {
    // Today is 1 July 2011.
    struct Case {
        KT_GameTime end;
        KT_GameTime renewal;
    };
    // The rules are tried in turn until a date is not in the past. For 15 March 2012 a year
    // earlier is gone, so 263520 minutes, or 183 days, are taken off, giving 14 September 2011.
    // For 10 August 2011 that is gone too, and the day after the end is used. An end of 0 wraps
    // round to a very large time, which still counts as a year before the end.
    const KT_GameTime far = Date(12, 6, 2014), near = Date(15, 3, 2012), close = Date(10, 8, 2011);
    const Case cases[] = {
        {far, far - KT_MINUTES_PER_YEAR},
        {near, near - 263520},
        {close, close + KT_MINUTES_PER_DAY},
        {0, 0u - KT_MINUTES_PER_YEAR},
    };
    for (const Case& c : cases) {
        cKT_Player player;
        player.Set_Contract_Expiry(c.end);
        EXPECT_EQ(player.Get_Contract_End(), c.end);
        EXPECT_EQ(player.Get_Renewal_Date(), c.renewal) << c.end;
    }
}

// --- Save record.

class PlayerSave : public PlayerData {
protected:
    // A player with every saved field set away from its reset value.
    static void Fill(cKT_Player& p) {
        cKT_Player_Attributes& a = p.Get_Attributes();
        a.reserved_half = 0x1234;
        a.shirt = 17;
        a.loan_shirt = 31;
        a.reserved_word = 0xDEADBEEFu;
        // The values rise by 2 from field to field, so two fields swapped in the record cannot go
        // unnoticed.
        for (int32_t f = 0; f < cKT_Player_Attributes::FIELD_COUNT; ++f) a.Set_Field(f, 5 + 2 * f);
        a.position = 16;
        // A negative number, so that losing the sign on the way through the record shows up.
        a.last_injury_kind = -3;
        p.Get_Known_As_DBString()->SetStringIndex(4321);
        p.Get_Known_As_DBString()->SetOverlayIndex(-7);
        p.Set_Loan_Club(CLUB);
        p.Set_Second_Club(12);
        p.Set_Transfer_Status_Word(0x2000);
        p.Set_Contract_End(Date(20, 6, 2014));
        p.Set_Renewal_Date(Date(20, 6, 2013));
        p.Set_Value_Cache(765432);
        p.Set_Scouting_Progress(0.625f);
        p.Set_Value_Estimate(1000, 2500);
        for (bool s : {true, false, true, true}) p.Record_Selection(s);
        // Every bit the record carries set to a pattern; career bits 0 and 16-31 are not saved.
        p.Set_Career_Word(0x0000A5AEu);
        p.Set_Wage_Word(0x9ABC5DEFu);
        // Later tests compare the low 20 bits of this word with the same pattern, so a new value
        // here has to be carried over to them.
        p.Set_Status_Word(0x000A5B6Du);
        p.Set_ID(cID());  // keep the ability factor as stored
        p.Set_Nationality_ID(cID(KTCORE_TYPEID_Country, COUNTRY_A));
        p.Set_DOB(Date(3, 3, 1990));
        p.Set_Firstname(55);
        p.Set_lastname(66);
        p.Set_Active(1);
    }
    static std::vector<uint8_t> Record_Of(cKT_Player& p) {
        std::vector<uint8_t> bytes;
        kt_test::SaveHarness harness;
        // The writing runs inside the harness, whose result carries any error that Serialise_Out
        // returns. The record starts as zeros, and its bytes are copied out before the lambda
        // ends, as the array is gone after that.
        EXPECT_EQ(harness.Save([&] {
                      uint8_t record[cKT_Player::SAVE_RECORD_SIZE] = {};
                      const int32_t result = p.Serialise_Out(record);
                      bytes.assign(record, record + sizeof record);
                      return result;
                  }),
                  BPC_ERR_OK);
        return bytes;
    }
};

TEST_F(PlayerSave, EveryStoredFieldComesBackAsSaved) {
    cKT_Player saved;
    Fill(saved);
    // A new player has no career history, so the one found after the load must have come through
    // the save.
    saved.Assign_CV();
    cKT_Player loaded;
    kt_test::SaveHarness harness;
    ASSERT_EQ(harness.Save([&] {
                  uint8_t record[cKT_Player::SAVE_RECORD_SIZE] = {};
                  return saved.Serialise_Out(record);
              }),
              BPC_ERR_OK);
    ASSERT_EQ(harness.Load([&] {
                  uint8_t record[cKT_Player::SAVE_RECORD_SIZE];
                  SS_System().ReadBytes(record, sizeof record);
                  // A failed read stops here, before Serialise_In would work on bytes that were
                  // never filled.
                  if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
                  return loaded.Serialise_In(record);
              }),
              BPC_ERR_OK);
    EXPECT_EQ(kt_test::g_load_result, BPC_ERR_OK);
    uint8_t a[cKT_Player_Attributes::RECORD_SIZE], b[cKT_Player_Attributes::RECORD_SIZE];
    // Comparing the written records covers the attributes in one go, with no list to keep up to
    // date. It relies on Write_Record filling all RECORD_SIZE bytes, since the two arrays start
    // out uninitialised.
    saved.Get_Attributes().Write_Record(a);
    loaded.Get_Attributes().Write_Record(b);
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
    EXPECT_EQ(loaded.Get_Known_As_DBString()->GetStringIndex(), 4321);
    EXPECT_EQ(loaded.Get_Known_As_DBString()->GetOverlayIndex(), -7);
    EXPECT_EQ(loaded.Get_Loan_Club(), CLUB);
    EXPECT_EQ(loaded.Get_Second_Club(), 12);
    EXPECT_EQ(loaded.Get_Transfer_Status(), 0x2000);
    EXPECT_EQ(loaded.Get_Contract_End(), saved.Get_Contract_End());
    EXPECT_EQ(loaded.Get_Renewal_Date(), saved.Get_Renewal_Date());
    EXPECT_EQ(loaded.Get_Value_Cache(), 765432);
    // 0.625 has an exact binary form, so a strict comparison is fine here.
    EXPECT_EQ(loaded.Get_Scouting_Progress(), 0.625f);
    EXPECT_EQ(loaded.Get_Value_Estimate_Low(), 1000u);
    EXPECT_EQ(loaded.Get_Value_Estimate_High(), 2500u);
    EXPECT_EQ(loaded.Get_Matches_Counted(), saved.Get_Matches_Counted());
    EXPECT_EQ(loaded.Get_Selection_History(), saved.Get_Selection_History());
    EXPECT_EQ(loaded.Get_Wage_Word(), 0x9ABC5DEFu);
    EXPECT_EQ(loaded.Get_Ability_Factor(), saved.Get_Ability_Factor());
    EXPECT_EQ(loaded.Get_Cached_Wage(), saved.Get_Cached_Wage());
    // Cuts the word to the 20 bits that Fill sets. The player's own mark and the arrival marks are
    // kept outside them, as the next two tests show.
    EXPECT_EQ(loaded.Get_Status_Word() & 0xFFFFFu, 0x000A5B6Du);
    // The mask keeps bits 1 to 15, the part of the career word that the record carries.
    EXPECT_EQ(loaded.Get_Career_Word() & 0xFFFEu, 0x0000A5AEu & 0xFFFEu);
    EXPECT_EQ(loaded.Get_DOB(), saved.Get_DOB());
    EXPECT_EQ(loaded.Get_Nationality_ID(), saved.Get_Nationality_ID());
    EXPECT_EQ(loaded.Get_Firstname(), 55);
    EXPECT_EQ(loaded.Get_Lastname(), 66);
    EXPECT_NE(loaded.Get_CV(), nullptr);
    EXPECT_EQ(loaded.Calc_Checksum(), saved.Calc_Checksum());
}

// The mark takes a bit of the packed words that older records leave 0, so the record keeps its size.
TEST_F(PlayerSave, TheMarkComesBackAndAnOlderRecordReadsUnmarked) {
    for (bool marked : {true, false}) {
        cKT_Player saved;
        Fill(saved);
        EXPECT_FALSE(saved.Is_Marked());
        if (marked) saved.Toggle_Mark();
        EXPECT_EQ(saved.Is_Marked(), marked);
        std::vector<uint8_t> record = Record_Of(saved);
        ASSERT_EQ(record.size(), static_cast<size_t>(cKT_Player::SAVE_RECORD_SIZE));
        cKT_Player loaded;
        ASSERT_EQ(loaded.Serialise_In(record.data()), BPC_ERR_OK);
        EXPECT_EQ(loaded.Is_Marked(), marked);
        EXPECT_EQ(loaded.Get_Status_Word() & 0xFFFFFu, 0x000A5B6Du);
        // Toggling after the load shows that the bit read back is a working mark in both
        // directions.
        loaded.Toggle_Mark();
        EXPECT_EQ(loaded.Is_Marked(), !marked);
    }
    cKT_Player saved;
    Fill(saved);
    saved.Toggle_Mark();
    std::vector<uint8_t> older = Record_Of(saved);
    // The packed words start at byte 208 with four bytes each, so the third begins at 216. The low
    // byte comes first, which puts bit 8 into the lowest bit of byte 217.
    older[208 + 8 + 1] &= static_cast<uint8_t>(~1u);  // bit 8 of the third packed word
    cKT_Player loaded;
    ASSERT_EQ(loaded.Serialise_In(older.data()), BPC_ERR_OK);
    EXPECT_FALSE(loaded.Is_Marked());
}

// The arrival marks take two more such bits: each comes back alone, and an older record reads no arrival.
TEST_F(PlayerSave, ArrivalMarksComeBackAndAnOlderRecordReadsNone) {
    const struct {
        int32_t mark;  // 0 none, 1 transfer, 2 loan
        uint32_t bits;
    } cases[] = {{0, 0u}, {1, cKT_Player::STATUS_ARRIVED_TRANSFER}, {2, cKT_Player::STATUS_ARRIVED_LOAN}};
    for (const auto& c : cases) {
        cKT_Player saved;
        Fill(saved);
        // The argument says whether the arrival is a loan: mark 2 passes true and mark 1 false.
        if (c.mark != 0) saved.Mark_Arrival(c.mark == 2);
        cKT_Player loaded;
        // The temporary vector lives until the whole statement has ended, so the pointer is good
        // for the length of the call.
        ASSERT_EQ(loaded.Serialise_In(Record_Of(saved).data()), BPC_ERR_OK);
        EXPECT_EQ(loaded.Get_Status_Word() & (cKT_Player::STATUS_ARRIVED_TRANSFER | cKT_Player::STATUS_ARRIVED_LOAN), c.bits)
            << c.mark;
        EXPECT_EQ(loaded.Is_New_Arrival(), c.mark != 0);
        EXPECT_EQ(loaded.Get_Status_Word() & 0xFFFFFu, 0x000A5B6Du) << c.mark;
    }
    cKT_Player saved;
    Fill(saved);
    saved.Mark_Arrival(true);
    std::vector<uint8_t> older = Record_Of(saved);
    // 6 is binary 110, so bits 1 and 2 of byte 217 are cleared, while bit 0, the player's own
    // mark, stays as it was.
    older[208 + 8 + 1] &= static_cast<uint8_t>(~6u);  // bits 9 and 10 of the third packed word
    cKT_Player loaded;
    ASSERT_EQ(loaded.Serialise_In(older.data()), BPC_ERR_OK);
    EXPECT_FALSE(loaded.Is_New_Arrival());
    // A later move replaces the mark; clearing takes both.
    loaded.Mark_Arrival(true);
    // Changes a loan arrival into a transfer arrival; the loan bit must go, or both would be set
    // together.
    loaded.Mark_Arrival(false);
    EXPECT_EQ(loaded.Get_Status_Word() & cKT_Player::STATUS_ARRIVED_LOAN, 0u);
    loaded.Clear_Arrival();
    EXPECT_FALSE(loaded.Is_New_Arrival());
}

TEST_F(PlayerSave, TheChecksumMovesWithEverySavedField) {
    struct Case {
        const char* name;
        void (*change)(cKT_Player&);
    };
    // Many cases flip or add to the present value, which makes sure it differs from what Fill
    // stored. A field newly added to the record needs a row here, or leaving it out of the
    // checksum would go unseen.
    const Case cases[] = {
        {"first name", [](cKT_Player& p) { p.Set_Firstname(56); }},
        {"date of birth", [](cKT_Player& p) { p.Set_DOB(p.Get_DOB() + 1); }},
        {"nationality", [](cKT_Player& p) { p.Set_Nationality_ID(cID(KTCORE_TYPEID_Country, COUNTRY_B)); }},
        {"contract club", [](cKT_Player& p) { p.Set_Contract_Club_ID(Club_ID(9)); }},
        {"transfer status", [](cKT_Player& p) { p.Set_Transfer_Status_Word(0x1000); }},
        {"loan club", [](cKT_Player& p) { p.Set_Loan_Club(CLUB + 1); }},
        {"second club", [](cKT_Player& p) { p.Set_Second_Club(13); }},
        {"selections", [](cKT_Player& p) { p.Record_Selection(true); }},
        {"value cache", [](cKT_Player& p) { p.Set_Value_Cache(765431); }},
        {"contract end", [](cKT_Player& p) { p.Set_Contract_End(p.Get_Contract_End() + 1); }},
        {"renewal date", [](cKT_Player& p) { p.Set_Renewal_Date(p.Get_Renewal_Date() + 1); }},
        {"wage cache", [](cKT_Player& p) { p.Set_Status_Low18(p.Get_Cached_Wage() + 1); }},
        {"contract talk", [](cKT_Player& p) { p.Set_Wage_Word(p.Get_Wage_Word() ^ (1u << 18)); }},
        {"data flag", [](cKT_Player& p) { p.Set_Wage_Word(p.Get_Wage_Word() ^ (1u << 21)); }},
        {"ability factor", [](cKT_Player& p) { p.Set_Ability_Factor(p.Get_Ability_Factor() - 1); }},
        {"listing countdown", [](cKT_Player& p) { p.Set_Listing_Countdown(p.Get_Listing_Countdown() ^ 1); }},
        {"personal seed", [](cKT_Player& p) { p.Set_Personal_Seed(p.Get_Personal_Seed() ^ 1); }},
        {"squad role", [](cKT_Player& p) { p.Set_Squad_Role(p.Get_Squad_Role() ^ 1); }},
        {"months since move", [](cKT_Player& p) { p.Set_Months_Since_Move(p.Get_Months_Since_Move() ^ 1); }},
        {"career bit 1", [](cKT_Player& p) { p.Set_Career_Word(p.Get_Career_Word() ^ 2u); }},
        {"season counter", [](cKT_Player& p) { p.Set_Season_Counter(p.Get_Season_Counter() ^ 1); }},
        {"monthly countdown", [](cKT_Player& p) { p.Set_Monthly_Countdown(p.Get_Monthly_Countdown() ^ 1); }},
        {"ban", [](cKT_Player& p) { p.Get_Ban().Write(cKT_Ban::LOCAL_POINTS, 4); }},
        {"a skill", [](cKT_Player& p) { p.Set_Skill_Field(14, p.Get_Skill_Field(14) + 1); }},
        {"recorded age", [](cKT_Player& p) { p.Set_Skill_Field(23, p.Get_Skill_Field(23) + 1); }},
        {"position", [](cKT_Player& p) { p.Set_Position(15); }},
        {"shirt", [](cKT_Player& p) { p.Get_Attributes().shirt = 18; }},
        {"loan shirt", [](cKT_Player& p) { p.Get_Attributes().loan_shirt = 32; }},
        {"reserved half-word", [](cKT_Player& p) { p.Get_Attributes().reserved_half = 0x1235; }},
        {"reserved word", [](cKT_Player& p) { p.Get_Attributes().reserved_word = 0xDEADBEEEu; }},
        {"last injury kind", [](cKT_Player& p) { p.Get_Attributes().last_injury_kind = -2; }},
        {"injury end", [](cKT_Player& p) { p.Get_Injury().end = 777; }},
        {"injury remaining", [](cKT_Player& p) { p.Get_Injury().remaining = 0.5f; }},
    };
    cKT_Player base;
    Fill(base);
    const uint32_t sum = base.Calc_Checksum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cKT_Player p;
        Fill(p);
        // Shows first that Fill gives the same sum each time. Without that, the difference checked
        // below could come from something other than the change.
        EXPECT_EQ(p.Calc_Checksum(), sum);
        c.change(p);
        EXPECT_NE(p.Calc_Checksum(), sum);
    }
    // Moving a count from the season counter into the ability factor still shows.
    cKT_Player moved;
    Fill(moved);
    // One less here and one more in the next line would cancel out in a checksum that simply adds
    // the fields up.
    moved.Set_Season_Counter(moved.Get_Season_Counter() - 1);
    moved.Set_Ability_Factor(moved.Get_Ability_Factor() + 1);
    EXPECT_NE(moved.Calc_Checksum(), sum);
}

TEST_F(PlayerSave, RecordLayout) {
    cKT_Player p;
    Fill(p);
    const std::vector<uint8_t> r = Record_Of(p);
    // Saving and loading alone would not notice a field moved in both writer and reader. The fixed
    // size and offsets below catch that, so a change to them means that existing saves would be
    // read differently.
    ASSERT_EQ(r.size(), 288u);
    EXPECT_EQ(BPC_GetU32(r.data() + 220) & 0x3FFFFFFFu, 0x309u);
    EXPECT_EQ(BPC_GetU16(r.data() + 152), CLUB);
    EXPECT_EQ(BPC_GetU16(r.data() + 154), 0x2000);
    EXPECT_EQ(BPC_GetU32(r.data() + 72), 4321u);
    // Packed word A: ability factor in bits 7-14, personal seed in 17-24, bot in 25.
    const uint32_t word_a = BPC_GetU32(r.data() + 208);
    // BPC_Bits takes the first bit and the width: 7 and 8 cover bits 7 to 14.
    EXPECT_EQ(BPC_Bits(word_a, 7, 8), static_cast<uint32_t>(p.Get_Ability_Factor()));
    EXPECT_EQ(BPC_Bits(word_a, 17, 8), static_cast<uint32_t>(p.Get_Personal_Seed()));
    EXPECT_EQ(BPC_Bits(word_a, 25, 1), p.Is_Bot() ? 1u : 0u);
    // Packed word B: the wage cache in bits 0-17, the season counter in 22-26.
    const uint32_t word_b = BPC_GetU32(r.data() + 212);
    EXPECT_EQ(BPC_Bits(word_b, 0, 18), p.Get_Cached_Wage());
    EXPECT_EQ(BPC_Bits(word_b, 22, 5), static_cast<uint32_t>(p.Get_Season_Counter()));
    EXPECT_EQ(BPC_Bits(BPC_GetU32(r.data() + 216), 0, 7), static_cast<uint32_t>(p.Get_Scout_Estimate()));
}

TEST_F(PlayerSave, ABadPersonCheckWordStopsTheLoad) {
    cKT_Player p;
    Fill(p);
    std::vector<uint8_t> r = Record_Of(p);
    // Overwrites the check word at byte 224 + 32 = 256, leaving the rest of the record as it was
    // written.
    BPC_PutU32(r.data() + 224 + 32, 99);
    cKT_Player loaded;
    // The error state is global. It is cleared first so that an old error is not taken for this
    // one, and again at the end so that the fatal one does not reach the next test.
    BPC_Error().ResetForTests();
    EXPECT_EQ(loaded.Serialise_In(r.data()), BPC_ERR_SS_BAD_SECTION);
    EXPECT_TRUE(BPC_ISFATAL());
    BPC_Error().ResetForTests();
}

TEST_F(PlayerSave, FloatsThatAreNoNumbersOrBelowZeroStopTheLoadBeforeAnythingIsTaken) {
    cKT_Player p;
    Fill(p);
    const std::vector<uint8_t> good = Record_Of(p);
    struct Case {
        const char* field;
        size_t offset;
        uint32_t bits;
    };
    // The patterns are standard 32-bit floats: 0x7FC00000 is not a number, 0x7F800000 and
    // 0xFF800000 are plus and minus infinity. The performances lie 12 bytes apart from byte 80,
    // with the float 8 bytes in, so the two rows hit the first entry at 88 and the sixth at 148.
    const Case cases[] = {
        {"match performance", 80 + 8, 0x7FC00000u},          {"match performance", 80 + 5 * 12 + 8, 0xFF800000u},
        {"scouting progress", 196, 0x7F800000u},             {"scouting progress", 196, 0xBF800000u},  // -1
        {"injury time remaining", 40 + 24, 0x7FC00000u},     {"injury time remaining", 40 + 24, 0xC2C80000u},  // -100
    };
    for (const Case& c : cases) {
        // Starts from the good record again, so one bad float at a time is present and the message
        // can name no other.
        std::vector<uint8_t> r = good;
        BPC_PutU32(r.data() + c.offset, c.bits);
        cKT_Player loaded;
        BPC_Error().ResetForTests();
        DebugCapture console;
        EXPECT_EQ(loaded.Serialise_In(r.data()), BPC_ERR_SS_CORRUPT_LOAD) << c.field << " " << c.bits;
        // The field and byte offset must stand at the start of a console line; other lines around
        // it do no harm.
        bool named = false;
        for (const std::string& line : console.Get())
            named = named || line.find(std::string("Player record refused: \"") + c.field + "\" at byte " +
                                       std::to_string(c.offset)) == 0;
        EXPECT_TRUE(named) << c.field;
        // Fill stored 55 as the first name and 16 as the position. Finding the values of a new
        // player instead shows that the floats are checked before anything is copied.
        EXPECT_EQ(loaded.Get_Firstname(), cKT_Player().Get_Firstname()) << "nothing taken";
        EXPECT_EQ(loaded.Get_Position(), cKT_Player().Get_Position()) << "nothing taken";
    }
    BPC_Error().ResetForTests();
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
