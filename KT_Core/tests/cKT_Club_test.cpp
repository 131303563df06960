/** @file cKT_Club_test.cpp A club's own record: division, ticketing, facilities, league history, badge, rivals, its save record and checksum. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "KT_ClubWorld.h"
#include "KT_Kit_Colours.h"
#include "cKT_Clubs.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace club_test;
using kt_clubs::ClubDef;

namespace {

class ClubRecord : public ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        // The stadium collection has to stand before Stadium() adds items to it, and the base
        // set-up has to run before core() is used here.
        ASSERT_EQ(core().stadiums.Create(), BPC_ERR_OK);
    }
    // The level sits from bit 3 upwards and the league flag below it joins by OR: level 2 gives 16
    // plus the flag.
    void Definition(uint16_t index, uint32_t level) { comps.pnp_flags[index] = (level << 3) | KT_PNP_FLAG_LEAGUE; }
    // A failed ASSERT in here returns from this helper and not from the calling test, which then
    // goes on with the stadium half set up.
    void Stadium(uint16_t index, uint32_t capacity) {
        ASSERT_EQ(core().stadiums.Create_Item(index), index);
        core().stadiums.Get(index)->id = cID(KTCORE_TYPEID_Stadium, index);
        core().stadiums.Get(index)->capacity = capacity;
    }
    // Name-table rows: word 11 the badge cell, words 12-14 the rivals, words 7-10 the kit colour names.
    void Names(int32_t index, uint32_t badge, std::vector<uint32_t> rivals, std::vector<std::string> colours = {}) {
        std::vector<std::string> texts{"(none)", "Rovers"};
        // The row is 60 bytes, 15 words: the index passed beside this vector and then these 14.
        // Element i is therefore the row's word i + 1, so columns[10] is word 11, the badge.
        std::vector<uint32_t> columns(14, 0u);
        columns[3] = 1;
        for (size_t i = 0; i < colours.size(); ++i) {
            // Texts 0 and 1 are taken, so the first colour becomes text 2 and a fourth text 5. A
            // colour column left out stays 0 and names the text "(none)".
            texts.push_back(colours[i]);
            columns[6 + i] = static_cast<uint32_t>(texts.size() - 1);
        }
        columns[10] = badge;
        // Three rivals are the limit: the third goes to columns[13], the last element.
        for (size_t i = 0; i < rivals.size(); ++i) columns[11 + i] = rivals[i];
        const auto [text, offsets] = fixtures::StringTable(texts);
        // The strings and their offsets are in the folder before the table that refers to them is
        // loaded.
        folder.Write("clubs.mss", text);
        folder.Write("clubs.mso", offsets);
        ASSERT_EQ(BPC_MSA_Clubs().Load(folder.Write("clubs.msa", fixtures::MSA("Clubs", 60, {{index, columns}})).c_str()),
                  BPC_ERR_OK);
    }
    cKT_Club& Load(const ClubDef& d) {
        cKT_Club& club = Fresh();
        // The temporary string returned by kt_clubs::ClubRecord lives to the end of this
        // statement, so the pointer holds for the whole call. EXPECT is used because ASSERT cannot
        // stand in a function that returns a value.
        EXPECT_EQ(club.Load_PnP_Record(reinterpret_cast<const uint8_t*>(kt_clubs::ClubRecord(d).data())), 1);
        return club;
    }
    cKT_Club& Fresh() {
        if (core().clubs.Get(1) == nullptr) {
            EXPECT_EQ(core().clubs.Create_Item(1), 1);
        }
        return *core().clubs.Get(1);
    }
};

// The index is 1 to match the line Fresh creates. The balance of 300000 lies above the 250000
// floor that a load raises poorer clubs to.
ClubDef Def(uint32_t league, uint32_t support, uint32_t stadium = 0) {
    ClubDef d;
    d.index = 1;
    d.league = league;
    d.support = support;
    d.stadium = stadium;
    d.balance = 300000;
    return d;
}

// The expected figures follow one chain. Divisions 1, 2 and 3 count the whole, three quarters and
// half of the support, and the others a quarter, rounded down: 40001 becomes 30000, 20000 or
// 10000. Half of those fans hold season tickets, but with a stadium no more than 40 per cent of
// its capacity: 20000 seats cap 20000 tickets at 8000.
TEST_F(ClubRecord, TheDivisionSetsTheFanBaseSeasonTicketsAndPrices) {
    // Each league's index equals its level, so the division in a case can also serve as the league
    // number in the club's definition.
    for (uint16_t level = 1; level <= 7; ++level) Definition(level, level);
    Stadium(1, 20000);
    Stadium(2, 100000);
    Stadium(3, 107374183);  // capacity x 40 wraps to 24 in 32 bits
    Stadium(4, 0xFFFFFFFFu);
    // The rows with stadiums 3 and 4 expect 131071, half of 262143, so the cap must be worked out
    // in more than 32 bits. With the product wrapped to 24, stadium 3 would cap the tickets at 0.
    const struct {
        uint32_t division;  // 0: a league naming no definition
        uint32_t support;
        uint16_t stadium;
        uint32_t fans, season_tickets;
        uint16_t season_price, match_price;
    } cases[] = {
        {1, 40000, 0, 40000, 20000, 425, 25},  {2, 40001, 0, 30000, 15000, 350, 20},
        {3, 40001, 0, 20000, 10000, 250, 15},  {4, 40001, 0, 10000, 5000, 200, 12},
        {5, 40001, 0, 10000, 5000, 140, 10},   {7, 40001, 0, 10000, 5000, 140, 10},
        {0, 40001, 0, 10000, 5000, 140, 10},   {1, 40000, 1, 40000, 8000, 425, 25},
        {1, 40000, 2, 40000, 20000, 425, 25},  {1, 1, 0, 1, 0, 425, 25},
        {4, 3, 1, 0, 0, 200, 12},              {1, 262143, 2, 262143, 40000, 425, 25},
        {1, 262143, 3, 262143, 131071, 425, 25}, {1, 262143, 4, 262143, 131071, 425, 25},
    };
    for (const auto& c : cases) {
        // Division 0 is reached through league 40, for which no definition was made; such a club
        // has level 0 and the prices of the lowest divisions.
        const cKT_Club& club = Load(Def(c.division == 0 ? 40 : c.division, c.support, c.stadium));
        EXPECT_EQ(club.Get_Level(), c.division) << c.division << " " << c.support;
        EXPECT_EQ(club.Get_Effective_Fan_Base(), c.fans) << c.division << " " << c.support;
        EXPECT_EQ(club.season_tickets, c.season_tickets) << c.division << " " << c.support << " " << c.stadium;
        EXPECT_EQ(club.season_ticket_price, c.season_price) << c.division;
        EXPECT_EQ(club.ticket_price, c.match_price) << c.division;
    }
    // A later change of division prices and caps again.
    cKT_Club& club = Load(Def(1, 40000, 1));
    // In division 3 the fans fall to 20000 and half of them is 10000, so the stadium's cap of 8000
    // still decides. The match price drops from 25 to 15.
    club.Set_Division(3);
    EXPECT_EQ(club.Get_Level(), 3u);
    EXPECT_EQ(club.season_tickets, 8000u);
    EXPECT_EQ(club.ticket_price, 15);
}

// Matching ignores case, as "magenta" and "MAROON" still find 5 and 32. The second column fills
// the home shorts and the third the away shirt, so the fields are not in column order. "Scarlet"
// is no known colour and gives 0.
TEST_F(ClubRecord, KitColourNamesLandInTheirFieldsAndUnknownNamesAreColourZero) {
    // Columns 7, 8, 9, 10 name colours A, C, B, D.
    Names(1, 0, {}, {"magenta", "Gold", "MAROON", "Scarlet"});
    const cKT_Club& club = Load(Def(1, 100));
    EXPECT_EQ(Kit_Colour_Field(club.flags, KT_KIT_HOME_SHIRT_BIT), 5u);
    EXPECT_EQ(Kit_Colour_Field(club.flags, KT_KIT_HOME_SHORTS_BIT), 17u);
    EXPECT_EQ(Kit_Colour_Field(club.flags, KT_KIT_AWAY_SHIRT_BIT), 32u);
    EXPECT_EQ(Kit_Colour_Field(club.flags, KT_KIT_AWAY_SHORTS_BIT), 0u);
}

// Every flag bit is set beforehand, so whatever is still set after Reset was kept or set by it.
// Ticketing survives, while facilities and history are emptied.
TEST_F(ClubRecord, AResetKeepsTheChangedAndUnusedFlagBitsAndTicketing) {
    cKT_Club& club = Fresh();
    club.flags = 0xFFFFFFFFu;
    club.flags2 = 0xFFFFFFFFu;
    club.season_tickets = 77;
    club.ticket_price = 12;
    club.facility[2] = 9;
    ASSERT_TRUE(club.Append_History(3, Club_ID(4), 99));
    club.Reset();
    // Bits 30 and 31 have no field of their own and pass through Reset; in flags2 the same holds
    // for the top four bits.
    EXPECT_EQ(club.flags, cKT_Club::FLAG_CHANGED | 0xC0000000u);
    EXPECT_EQ(club.flags2, 0xF0000000u);
    EXPECT_EQ(club.season_tickets, 77u);
    EXPECT_EQ(club.ticket_price, 12);
    EXPECT_EQ(club.facility[2], 0);
    EXPECT_EQ(club.history_count, 0);
    // Looks at the line itself as well as the count, since a count of 0 alone would not show that
    // the old line was wiped.
    EXPECT_EQ(club.history[0].fixture, 0u);
}

// Each line gets values derived from its number, so the last one, i = 47, must read position 48,
// opponent 49 and fixture 1047.
TEST_F(ClubRecord, TheLeagueHistoryTakesFortyEightLinesAndRefusesMore) {
    cKT_Club& club = Fresh();
    for (int32_t i = 0; i < cKT_Club::HISTORY_SIZE; ++i)
        ASSERT_TRUE(club.Append_History(static_cast<uint16_t>(i + 1), Club_ID(static_cast<uint16_t>(i + 2)),
                                        static_cast<uint32_t>(1000 + i)));
    // The refused line carries fixture 5000; neither the count nor the last line may show a trace
    // of it.
    EXPECT_FALSE(club.Append_History(1, Club_ID(5), 5000));
    EXPECT_EQ(club.history_count, cKT_Club::HISTORY_SIZE);
    const cKT_Club_History_Entry& last = club.history[cKT_Club::HISTORY_SIZE - 1];
    EXPECT_EQ(last.position, 48);
    EXPECT_EQ(last.opponent, 49);
    EXPECT_EQ(last.fixture, 1047u);
}

// Cells are numbered from 1 along rows of 32, each 1/32 = 0.03125 wide and high. Cell 70 is 69
// steps on, two full rows and 5 cells: u = 5/32 = 0.15625 and v = 2/32 = 0.0625.
TEST_F(ClubRecord, BadgeCellsAndRivalsComeFromTheNameTable) {
    const struct {
        uint32_t cell;
        float u, v;
    } cases[] = {{1, 0.0f, 0.0f}, {2, 0.03125f, 0.0f}, {32, 0.96875f, 0.0f}, {33, 0.0f, 0.03125f}, {70, 0.15625f, 0.0625f}};
    for (const auto& c : cases) {
        Names(1, c.cell, {7, 2047, 0});
        cKT_Club& club = Load(Def(1, 100));
        int32_t page = 0;
        // Starts as the full rectangle, so a call that returned 1 without writing the corners
        // would fail the comparisons.
        float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        EXPECT_EQ(club.Get_Badge_UV(&page, rect), 1);
        EXPECT_EQ(page, cKT_Club::BADGE_PAGE);
        EXPECT_FLOAT_EQ(rect[0], c.u) << c.cell;
        EXPECT_FLOAT_EQ(rect[1], c.v) << c.cell;
        EXPECT_FLOAT_EQ(rect[2], c.u + 0.03125f) << c.cell;
        EXPECT_FLOAT_EQ(rect[3], c.v + 0.03125f) << c.cell;
    }
    const cKT_Club& club = *core().clubs.Get(1);
    EXPECT_EQ(club.Get_Rival_Club(0), Club_ID(7));
    EXPECT_EQ(club.Get_Rival_Club(1), Club_ID(2047));
    // An empty third rival and the out-of-range places 3 and -1 give the same answer, club index
    // 0, so a caller need not check the range first.
    EXPECT_EQ(club.Get_Rival_Club(2), Club_ID(0));
    EXPECT_EQ(club.Get_Rival_Club(3), Club_ID(0));
    EXPECT_EQ(club.Get_Rival_Club(-1), Club_ID(0));

    // No badge cell: the caller's blank rectangle stays.
    Names(1, 0, {});
    float rect[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    int32_t page = 0;
    // The call still returns 1 and sets the page with cell 0; the rectangle is the one thing left
    // alone.
    EXPECT_EQ(Load(Def(1, 100)).Get_Badge_UV(&page, rect), 1);
    EXPECT_EQ(page, cKT_Club::BADGE_PAGE);
    EXPECT_FLOAT_EQ(rect[0], 0.5f);
}

// Of the values tried, 0x10 and 0x40 each stop the league, while the low four bits and bits 7 to
// 15 do not. A league without a flags entry does not run, and league 40 shows that the flags entry
// is enough without a definition.
TEST_F(ClubRecord, TheLeagueRunsWhileItsCompetitionIsNeitherFinishedNorHeldUp) {
    const struct {
        uint32_t league;
        bool exists;
        uint32_t flags;
        bool running;
    } cases[] = {{3, true, 0, true},         {3, true, 0x0Fu, true}, {3, true, 0x10u, false}, {3, true, 0x40u, false},
                 {3, true, 0xFF80u, true},   {3, false, 0, false},   {40, true, 0, true}};
    for (const auto& c : cases) {
        // Entries of the previous case would otherwise answer for a league that is meant not to
        // exist.
        comps.competition_flags.clear();
        if (c.exists) comps.competition_flags[static_cast<uint16_t>(c.league)] = c.flags;
        EXPECT_EQ(Load(Def(c.league, 100)).Is_League_Running(), c.running) << c.league << " " << c.flags;
    }
    cKT_Club& none = Load(Def(0, 100));
    // Index 0 gets an entry with no stopping bit, so the refusal has to come from the club having
    // no competition and not from a missing entry.
    comps.competition_flags[0] = 0;
    EXPECT_FALSE(none.Is_League_Running());
}

// The club's file value of 3 asks for level 4. A centre is then picked for kinds 1, 2 and 3, while
// places 0 and 4 of the array stay 0 even though the catalogue has a level 4 entry of kind 4.
TEST_F(ClubRecord, FacilitiesOfTheFileLevelPlusOneAreChosenForEachCentre) {
    std::vector<std::string> records;
    // Columns are index, kind and level. Kind 1 has two entries of level 4, so index 2 or 3 is
    // right there; kind 2 has a single one, index 5, beside a level 3 entry that must be passed
    // over.
    const uint32_t kinds_levels[][3] = {{1, 1, 3}, {2, 1, 4}, {3, 1, 4}, {4, 2, 3}, {5, 2, 4}, {6, 3, 4}, {7, 4, 4}};
    for (const auto& e : kinds_levels) {
        kt_clubs::FacilityDef f;
        f.index = e[0];
        f.kind = e[1];
        f.level = e[2];
        records.push_back(kt_clubs::FacilityRecord(f));
    }
    const std::string catalogue = fixtures::AssetFile(records);
    ASSERT_EQ(core().facilities.Load_Catalogue(reinterpret_cast<const uint8_t*>(catalogue.data()), catalogue.size(),
                                               "ng_facilities.bin"),
              BPC_ERR_OK);
    ClubDef d = Def(1, 100);
    d.file_value = 3;  // level 4
    const cKT_Club& club = Load(d);
    EXPECT_EQ(club.facility[0], 0);
    EXPECT_TRUE(club.facility[1] == 2 || club.facility[1] == 3) << int(club.facility[1]);
    EXPECT_EQ(club.facility[2], 5);
    EXPECT_EQ(club.facility[3], 6);
    EXPECT_EQ(club.facility[4], 0);
    // The same club picks the same centres again.
    const uint8_t first = club.facility[1];
    EXPECT_EQ(Load(d).facility[1], first);

    // A manager who cannot take the post leaves the club without facilities.
    services.managers[5] = {cID(), cID(), "Smith", true};
    // The true in the manager's entry is what makes him refuse the post, so this load ends before
    // centres are chosen.
    d.manager = 5;
    const cKT_Club& unlinked = Load(d);
    // The three bytes are unsigned, so their sum is 0 just when each of them is 0. The centres
    // picked by the earlier load must be gone too, as this is the same club.
    EXPECT_EQ(unlinked.facility[1] + unlinked.facility[2] + unlinked.facility[3], 0);
}

// A refused load does not leave the old club standing. It returns 0, and the ID, support and
// plugged-in flag set by the first load are cleared.
TEST_F(ClubRecord, AFatalErrorOrAnEmptyRecordLeavesTheClubReset) {
    cKT_Club& club = Load(Def(2, 5000));
    ASSERT_EQ(club.id, Club_ID(1));
    BPC_SETERROR(BPC_ERR_GENERIC);
    ASSERT_TRUE(BPC_ISFATAL());
    EXPECT_EQ(club.Load_PnP_Record(reinterpret_cast<const uint8_t*>(kt_clubs::ClubRecord(Def(2, 5000)).data())), 0);
    EXPECT_EQ(club.id, cID());
    EXPECT_EQ(club.support, 0u);
    EXPECT_EQ(club.flags & cKT_Club::FLAG_PLUGGED_IN, 0u);
    EXPECT_EQ(club.Load_PnP_Record(nullptr), 0);
}

// Fields that can be derived are given values no derivation would produce, such as 123456 season
// tickets. Their return shows that loading takes the saved figures and does not work them out
// again.
TEST_F(ClubRecord, TicketingFacilitiesRatingCopyAndHistorySaveAtTheirPlacesAndComeBack) {
    Definition(2, 2);
    cKT_Club& club = Load(Def(2, 40001));
    club.flags |= 0xC0000000u;  // unused bits: not saved
    // The low byte of flags2 is the rating copy, which the record keeps as a byte of its own at
    // 276.
    club.flags2 = BPC_PutBits(club.flags2, 0, 8, 77);
    club.season_tickets = 123456;
    for (int32_t i = 0; i < cKT_Club::FACILITY_BYTES; ++i) club.facility[i] = static_cast<uint8_t>(10 + i);
    for (int32_t i = 0; i < cKT_Club::HISTORY_SIZE; ++i)
        ASSERT_TRUE(club.Append_History(static_cast<uint16_t>(i + 1), Club_ID(static_cast<uint16_t>(500 + i)),
                                        0xA0000000u + static_cast<uint32_t>(i)));
    uint8_t record[cKT_Club::SAVE_RECORD_SIZE] = {};
    club.Serialise_Out(record);

    EXPECT_EQ(record[276], 77);
    EXPECT_EQ(BPC_GetU16(record + 340), 350);
    EXPECT_EQ(BPC_GetU16(record + 342), 20);
    EXPECT_EQ(BPC_GetU32(record + 344), 123456u);
    EXPECT_EQ(record[466], 10);
    EXPECT_EQ(record[470], 14);
    EXPECT_EQ(BPC_GetU16(record + 472), 1);
    EXPECT_EQ(BPC_GetU16(record + 474), 500);
    EXPECT_EQ(BPC_GetU32(record + 476), 0xA0000000u);
    EXPECT_EQ(BPC_GetU16(record + 472 + 47 * 8), 48);
    EXPECT_EQ(BPC_GetU32(record + 476 + 47 * 8), 0xA000002Fu);
    EXPECT_EQ(BPC_GetU16(record + 856), 48);
    EXPECT_EQ(BPC_GetU32(record + 860), 1111u);

    // This is the same club that was just written, so it has to be reset before the load can prove
    // anything.
    cKT_Club& back = Fresh();
    back.Reset();
    back.flags = 0x80000000u;  // kept through the load
    ASSERT_EQ(back.Serialise_In(record), BPC_ERR_OK);
    // The record was written with both top bits set, yet only bit 31, set on the club before
    // loading, is there afterwards: these bits belong to the target and not to the record.
    EXPECT_EQ(back.flags & 0xC0000000u, 0x80000000u);
    EXPECT_EQ(BPC_Bits(back.flags2, 0, 8), 77u);
    EXPECT_EQ(back.Get_Level(), 2u);
    EXPECT_EQ(back.season_ticket_price, 350);
    EXPECT_EQ(back.ticket_price, 20);
    EXPECT_EQ(back.season_tickets, 123456u);
    EXPECT_EQ(back.facility[4], 14);
    ASSERT_EQ(back.history_count, 48);
    EXPECT_EQ(back.history[47].opponent, 547);
    EXPECT_EQ(back.history[47].fixture, 0xA000002Fu);
    uint8_t again[cKT_Club::SAVE_RECORD_SIZE] = {};
    back.Serialise_Out(again);
    // Writing the loaded club again must give the same bytes, which also covers fields not
    // compared one by one above.
    EXPECT_EQ(std::memcmp(record, again, sizeof record), 0);
}

// A count is checked before anything is copied, as a larger one would run past the 48 lines of the
// array.
TEST_F(ClubRecord, ARecordWithMoreHistoryLinesThanTheClubHoldsIsRefusedAndLeavesTheClubReset) {
    cKT_Club& club = Load(Def(1, 100));
    uint8_t record[cKT_Club::SAVE_RECORD_SIZE] = {};
    club.Serialise_Out(record);
    club.history_count = 0;
    // 49 is the first count that does not fit and 0xFFFF the largest the two bytes can hold. The
    // error is cleared each time so that each count is judged on its own.
    for (uint16_t count : {49, 0xFFFF}) {
        BPC_Error().ResetForTests();
        BPC_PutU16(record + 856, count);
        EXPECT_EQ(club.Serialise_In(record), BPC_ERR_SS_CORRUPT_LOAD) << count;
        EXPECT_EQ(club.history_count, 0) << count;
        EXPECT_EQ(club.id, cID()) << count;  // nothing of the record taken
    }
}

uint32_t Float_Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Gives nearly every field a value of its own, lists the bytes expected for it and compares the
// whole record. A field that moves, changes width or swaps with its neighbour then fails at a
// named byte. The record is afterwards read into a second club, which must write the same bytes
// again.
TEST_F(ClubRecord, EveryFieldOfTheRecordSitsAtItsPlaceAndComesBack) {
    cKT_Club& club = Fresh();
    club.Reset();
    club.id = Club_ID(1);
    club.competition = League_ID(7);
    club.home_league = League_ID(9);
    club.stadium = cID(KTCORE_TYPEID_Stadium, 12);
    club.tactic = cID(KTCORE_TYPEID_Tactic, 3);
    club.name_ref = 21;
    club.balance = -5;
    club.opening_balance = 777;
    club.other_comp_index = 0x1234;
    club.cup_index = 2;
    club.cup_format = 3;
    club.euro_index = 4;
    club.euro_format = 5;
    club.other_comp_format = 6;
    for (uint16_t i = 0; i < 8; ++i) {
        // The three lists start at players 100, 200 and 300, so an entry that lands in the wrong
        // list or place can be told from its number.
        club.recent_targets[i] = Player_ID(static_cast<uint16_t>(100 + i));
        club.loan_players[i] = Player_ID(static_cast<uint16_t>(200 + i));
        club.Set_Special_Role(i, Player_ID(static_cast<uint16_t>(300 + i)));
    }
    club.recent_next = 5;
    club.next_planning = 0x11111111u;
    club.chairman_status = 4;
    club.season_ticket_price = 425;
    club.ticket_price = 25;
    club.season_tickets = 999;
    club.job_offer_to = User_ID(1);
    club.next_approach = 0x22222222u;
    club.support = 262143;
    club.reserved_word = 0xCAFEBABEu;
    club.SetMorale(55.5f);
    club.season_squad_quality = 61.25f;
    club.chairman_squad_quality = 72.5f;
    club.rank = 33;
    const uint8_t groups[] = {2, 6, 7, 4, 19};
    std::memcpy(club.group_counts, groups, sizeof groups);
    club.rating = 88;
    for (int32_t i = 0; i < cKT_Club::FACILITY_BYTES; ++i) club.facility[i] = static_cast<uint8_t>(10 + i);
    // Colours A 5, C 9, B 17, D 30; changed, initialised, user's club, season-end state 1 and bit 29.
    club.flags = 5u | 9u << 6 | 1u << 12 | 1u << 13 | 1u << 14 | 17u << 15 | 1u << 21 | 30u << 23 | 1u << 29;
    // Rating copy 77, stature 100, position 12, level 2, not in a league, facility level 5, top club.
    club.flags2 = 77u | 100u << 8 | 12u << 15 | 2u << 20 | 1u << 23 | 5u << 24 | 1u << 27;
    club.staff.manager = User_ID(1);
    club.staff.scout = cID(KTCORE_TYPEID_Scout, 2);
    // The field table below has no entry for this post, so its four bytes have to stay 0, and the
    // loaded club must have no coach.
    club.staff.coach = Player_ID(4);  // a post holding another kind saves empty
    club.staff.vacancy_since = 0x33333333u;
    club.staff.manager_since = 0x44444444u;
    club.staff.former_managers[0] = Manager_ID(4);
    club.staff.reserved[9] = Manager_ID(8);
    club.Squad_Add(Player_ID(10));
    club.Squad_Add(Player_ID(11));
    ASSERT_TRUE(club.Append_History(3, Club_ID(40), 0xABCDu));

    // Offset and width are in bytes; the value is the raw bits, which is why floats go through
    // Float_Bits and negative numbers are written as unsigned ones.
    struct Field {
        int32_t offset;
        int32_t width;
        uint32_t value;
    };
    // The saved flag words are packed differently from those in memory. Of the flags, colour B
    // moves from bit 15 to 14, D from 23 to 22, the user's-club bit from 14 to 21 and bit 29 to
    // 20. The season-end state, the rating copy and the level leave their words for bytes 276 to
    // 278, and stature then starts its word at bit 0.
    const Field fields[] = {
        {0, 4, 0x33333333u}, {4, 4, 0x44444444u}, {48, 4, Manager_ID(8).GetValue()}, {52, 4, Manager_ID(4).GetValue()},
        {68, 4, Player_ID(10).GetValue()}, {72, 4, Player_ID(11).GetValue()}, {228, 4, User_ID(1).GetValue()},
        {240, 4, cID(KTCORE_TYPEID_Scout, 2).GetValue()}, {248, 4, Club_ID(1).GetValue()}, {252, 4, 31268},
        {256, 4, 21}, {260, 4, 0xFFFFFFFFu},  // name: string index, no overlay
        {264, 4, Club_ID(1).GetValue()}, {268, 4, League_ID(7).GetValue()}, {272, 4, League_ID(9).GetValue()},
        {276, 1, 77}, {277, 1, 2}, {278, 1, 1}, {280, 4, 0xFFFFFFFBu}, {284, 4, 777}, {288, 2, 0x1234},
        {290, 1, 2}, {291, 1, 3}, {292, 1, 4}, {293, 1, 5}, {294, 1, 6},
        {328, 1, 5}, {332, 4, 0x11111111u}, {336, 4, 4}, {340, 2, 425}, {342, 2, 25}, {344, 4, 999},
        {348, 4, cID(KTCORE_TYPEID_Tactic, 3).GetValue()}, {352, 4, User_ID(1).GetValue()}, {356, 4, 0x22222222u},
        {360, 4, cID(KTCORE_TYPEID_Stadium, 12).GetValue()}, {364, 4, 262143}, {368, 4, 0xCAFEBABEu},
        {436, 4, Float_Bits(55.5f)}, {440, 4, Float_Bits(61.25f)}, {444, 4, Float_Bits(72.5f)}, {448, 4, 33},
        {452, 4, 5u | 9u << 6 | 1u << 12 | 1u << 13 | 17u << 14 | 1u << 20 | 1u << 21 | 30u << 22},
        {456, 4, 100u | 12u << 7 | 1u << 12 | 5u << 13 | 1u << 16},
        {460, 1, 2}, {461, 1, 6}, {462, 1, 7}, {463, 1, 4}, {464, 1, 19}, {465, 1, 88},
        {466, 1, 10}, {467, 1, 11}, {468, 1, 12}, {469, 1, 13}, {470, 1, 14},
        {472, 2, 3}, {474, 2, 40}, {476, 4, 0xABCDu}, {856, 2, 1}, {860, 4, 1111},
    };
    // Bytes not named in the table are expected to be 0, so a stray write into a gap is found as
    // well.
    std::vector<uint8_t> want(cKT_Club::SAVE_RECORD_SIZE, 0);
    auto put = [&want](int32_t offset, int32_t width, uint32_t value) {
        // Low byte first: 0x1234 at offset 288 gives 0x34 there and 0x12 at 289.
        for (int32_t b = 0; b < width; ++b) want[static_cast<size_t>(offset + b)] = static_cast<uint8_t>(value >> (8 * b));
    };
    for (const Field& f : fields) put(f.offset, f.width, f.value);
    // Lists of eight: recent targets, special roles in stored order (kinds 4 and 5 swapped), loan players.
    const int32_t stored_kind[] = {0, 1, 2, 3, 5, 4, 6, 7};
    // Stored place 4, at offset 372 + 16 = 388, holds role kind 5 and so player 305; place 5, at
    // 392, holds player 304.
    for (int32_t i = 0; i < 8; ++i) {
        put(296 + 4 * i, 4, Player_ID(static_cast<uint16_t>(100 + i)).GetValue());
        put(372 + 4 * i, 4, Player_ID(static_cast<uint16_t>(300 + stored_kind[i])).GetValue());
        put(404 + 4 * i, 4, Player_ID(static_cast<uint16_t>(200 + i)).GetValue());
    }

    std::vector<uint8_t> record(cKT_Club::SAVE_RECORD_SIZE, 0);  // cleared by the caller, as the block writer does
    club.Serialise_Out(record.data());
    for (size_t i = 0; i < record.size(); ++i) EXPECT_EQ(record[i], want[i]) << "byte " << i;

    const uint32_t checksum = club.Get_Checksum();
    // This club is outside the collection, so its staff part can point to the right club only if
    // the load sets the pointer to the object being filled.
    cKT_Club back;
    ASSERT_EQ(back.Serialise_In(record.data()), BPC_ERR_OK);
    EXPECT_EQ(back.staff.club, &back);
    // The swap of kinds 4 and 5 is undone on reading, so callers see each role under its own
    // number.
    EXPECT_EQ(back.Get_Special_Role_Player(4), Player_ID(304));
    EXPECT_EQ(back.Get_Special_Role_Player(5), Player_ID(305));
    EXPECT_EQ(back.staff.coach, cID());
    EXPECT_FLOAT_EQ(back.GetMorale(), 55.5f);
    EXPECT_EQ(back.Get_Checksum(), checksum);
    std::vector<uint8_t> again(cKT_Club::SAVE_RECORD_SIZE, 0);
    back.Serialise_Out(again.data());
    EXPECT_EQ(again, record);
}

// One word at a time is damaged in a record that is otherwise good, and the error must match the
// kind of damage: the staff check word has an error of its own.
TEST_F(ClubRecord, DamagedFieldsOfTheRecordAreRefusedAndLeaveTheClubReset) {
    cKT_Club& club = Load(Def(1, 100));
    std::vector<uint8_t> good(cKT_Club::SAVE_RECORD_SIZE, 0);
    club.Serialise_Out(good.data());
    const struct {
        const char* what;
        int32_t offset;
        uint32_t value;
        int32_t error;
    } cases[] = {
        {"end marker", 860, 1110, BPC_ERR_SS_CORRUPT_LOAD},
        {"staff check word", 252, 0, BPC_ERR_SS_BAD_SECTION},
        {"morale not a number", 436, 0x7FC00000u, BPC_ERR_SS_CORRUPT_LOAD},
        {"season quality infinite", 440, 0x7F800000u, BPC_ERR_SS_CORRUPT_LOAD},
        {"chairman's quality not a number", 444, 0xFFC00000u, BPC_ERR_SS_CORRUPT_LOAD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        std::vector<uint8_t> record = good;
        BPC_PutU32(record.data() + c.offset, c.value);
        cKT_Club back;
        // The club is given an ID and a balance first, so the checks afterwards can tell a reset
        // from a load that simply stopped.
        back.id = Club_ID(9);
        back.balance = 123;
        EXPECT_EQ(back.Serialise_In(record.data()), c.error);
        EXPECT_EQ(back.id, cID());
        EXPECT_EQ(back.balance, 0);
        EXPECT_EQ(back.chairman_status, cKT_Club::CHAIRMAN_STATUS_AFTER_RESET);
    }
    // A next-target line beyond the eight comes back as one of them.
    BPC_Error().ResetForTests();
    std::vector<uint8_t> record = good;
    // This byte becomes an index into the list of recent targets, so an unchecked 250 would reach
    // far outside its eight entries.
    record[328] = 250;
    cKT_Club back;
    ASSERT_EQ(back.Serialise_In(record.data()), BPC_ERR_OK);
    EXPECT_LT(back.recent_next, cKT_Club::RECENT_TARGETS);
}

// Each case changes one field and compares the sum with that of a reset club. The table therefore
// records which fields count, which do not, and how much each adds: IDs add their item index, and
// bit fields their value after shifting down.
TEST_F(ClubRecord, TheChecksumSumsTheSavedFieldsAndTheTransferCounts) {
    cKT_Club& club = Fresh();
    club.Reset();
    const uint32_t base = club.Get_Checksum();
    EXPECT_EQ(base, cKT_Club::CHAIRMAN_STATUS_AFTER_RESET + 1);  // and tactic 1's index
    // Setting division 3 also sets its prices, so 3 + 250 + 15 = 268 is added. The refusal date of
    // 0xFFFFFFFF works because sum and difference are both unsigned and wrap in the same way.
    const struct {
        const char* what;
        void (*change)(cKT_Club&);
        uint32_t added;
    } cases[] = {
        {"balance", [](cKT_Club& c) { c.balance = 1000; }, 1000},
        {"own ID by its index", [](cKT_Club& c) { c.id = Club_ID(5); }, 5},
        {"kit colour D", [](cKT_Club& c) { c.flags |= 7u << 23; }, 7},
        {"season-end state", [](cKT_Club& c) { c.flags |= 2u << 21; }, 2},
        {"kit bit 29", [](cKT_Club& c) { c.flags |= 1u << 29; }, 1},
        {"division", [](cKT_Club& c) { c.Set_Division(3); }, 3 + 250 + 15},  // and its prices
        {"stature", [](cKT_Club& c) { c.flags2 |= 9u << 8; }, 9},
        {"special role 4", [](cKT_Club& c) { c.Set_Special_Role(4, Player_ID(9)); }, 9},
        {"loan player", [](cKT_Club& c) { c.loan_players[7] = Player_ID(11); }, 11},
        {"fees of purchases", [](cKT_Club& c) { c.first_club_fees = 50; }, 50},
        {"sales", [](cKT_Club& c) { c.second_club_count = 2; }, 2},
        {"cup format", [](cKT_Club& c) { c.cup_format = 16; }, 16},
        {"refusal date", [](cKT_Club& c) { c.next_approach = 0xFFFFFFFFu; }, 0xFFFFFFFFu},
        {"league history: not summed", [](cKT_Club& c) { c.Append_History(4, Club_ID(8), 99); }, 0},
        {"group counts: not summed", [](cKT_Club& c) { c.group_counts[4] = 30; }, 0},
        {"squad qualities: not summed", [](cKT_Club& c) { c.season_squad_quality = 1.0f; }, 0},
    };
    for (const auto& c : cases) {
        club.Reset();
        // The fields set by hand here are those an earlier case may have left behind. Ticket
        // prices survive Reset, so without this the 250 and 15 of the division case would show up
        // in the next sum.
        for (cID& role : club.special_roles) role = cID();
        for (cID& loan : club.loan_players) loan = cID();
        club.season_ticket_price = club.ticket_price = 0;
        club.first_club_fees = 0;
        club.second_club_count = 0;
        c.change(club);
        EXPECT_EQ(club.Get_Checksum() - base, c.added) << c.what;
    }
}

// The note of the last opponent and fixture becomes a history line with the club's place in the
// table. Club 1 stands third after clubs 7 and 3; club 2 is not in the table and gets 65535.
TEST_F(ClubRecord, TheDailyStepAddsTheLastLeagueMatchToTheHistoryWhileTheLeagueRuns) {
    comps.definitions[4] = world_test::Comp(cID(), false);
    comps.definitions[4].table = {Club_ID(7), Club_ID(3), Club_ID(1)};
    // kind 1 asks for changed clubs only, so an unmarked club does nothing that day; kind 0 runs
    // the step whatever the mark.
    const struct {
        const char* what;
        bool running;
        cID opponent;
        bool in_table;
        int32_t kind;
        bool changed;
        uint16_t position;  // 0: no entry
    } cases[] = {
        {"a league match", true, Club_ID(9), true, 0, false, 3},
        {"not in the table", true, Club_ID(9), false, 0, false, 65535},
        {"no league match", true, cID(), true, 0, false, 0},
        {"an opponent that is no club", true, Player_ID(9), true, 0, false, 0},
        {"no running competition", false, Club_ID(9), true, 0, false, 0},
        {"changed clubs only, unchanged", true, Club_ID(9), true, 1, false, 0},
        {"changed clubs only, changed", true, Club_ID(9), true, 1, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cKT_Club& club = Fresh();
        club.Reset();
        club.id = c.in_table ? Club_ID(1) : Club_ID(2);
        club.competition = League_ID(4);
        if (c.changed) club.Mark_Changed();
        comps.competition_flags.clear();
        if (c.running) comps.competition_flags[4] = 0;
        club.last_opponent = c.opponent;
        club.last_fixture = 0x5151u;
        EXPECT_EQ(club.Process_Day(c.kind), BPC_ERR_OK);
        // No entry is expected in the cases with position 0, even though the step returns success
        // in each of them.
        ASSERT_EQ(club.history_count, c.position != 0 ? 1 : 0);
        if (c.position != 0) {
            EXPECT_EQ(club.history[0].position, c.position);
            EXPECT_EQ(club.history[0].opponent, 9);
            EXPECT_EQ(club.history[0].fixture, 0x5151u);
        }
        // The match is noted once; a skipped step keeps it for the next.
        const bool skipped = c.kind == 1 && !c.changed;
        EXPECT_EQ(club.last_opponent, skipped ? c.opponent : cID());
    }
    // A full history takes no more lines.
    cKT_Club& club = Fresh();
    club.Reset();
    club.id = Club_ID(1);
    club.competition = League_ID(4);
    comps.competition_flags[4] = 0;
    for (int32_t i = 0; i < cKT_Club::HISTORY_SIZE; ++i) ASSERT_TRUE(club.Append_History(1, Club_ID(2), 1));
    // The opponent noted here is club 9 while the 48 old lines name club 2, so an overwritten last
    // line would show.
    club.last_opponent = Club_ID(9);
    EXPECT_EQ(club.Process_Day(0), BPC_ERR_OK);
    EXPECT_EQ(club.history_count, cKT_Club::HISTORY_SIZE);
    EXPECT_EQ(club.history[cKT_Club::HISTORY_SIZE - 1].opponent, 2);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
