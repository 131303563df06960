/** @file cKT_Club_test.cpp A club's own record: division, ticketing, facilities, league history, badge, rivals. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "KT_ClubWorld.h"
#include "KT_Kit_Colours.h"
#include "cKT_Clubs.h"

using namespace club_test;
using kt_clubs::ClubDef;

namespace {

class ClubRecord : public ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        ASSERT_EQ(core().stadiums.Create(), BPC_ERR_OK);
    }
    void Definition(uint16_t index, uint32_t level) { comps.pnp_flags[index] = (level << 3) | KT_PNP_FLAG_LEAGUE; }
    void Stadium(uint16_t index, uint32_t capacity) {
        ASSERT_EQ(core().stadiums.Create_Item(index), index);
        core().stadiums.Get(index)->id = cID(KTCORE_TYPEID_Stadium, index);
        core().stadiums.Get(index)->capacity = capacity;
    }
    // Name-table rows: word 11 the badge cell, words 12-14 the rivals, words 7-10 the kit colour names.
    void Names(int32_t index, uint32_t badge, std::vector<uint32_t> rivals, std::vector<std::string> colours = {}) {
        std::vector<std::string> texts{"(none)", "Rovers"};
        std::vector<uint32_t> columns(14, 0u);
        columns[3] = 1;
        for (size_t i = 0; i < colours.size(); ++i) {
            texts.push_back(colours[i]);
            columns[6 + i] = static_cast<uint32_t>(texts.size() - 1);
        }
        columns[10] = badge;
        for (size_t i = 0; i < rivals.size(); ++i) columns[11 + i] = rivals[i];
        const auto [text, offsets] = fixtures::StringTable(texts);
        folder.Write("clubs.mss", text);
        folder.Write("clubs.mso", offsets);
        ASSERT_EQ(BPC_MSA_Clubs().Load(folder.Write("clubs.msa", fixtures::MSA("Clubs", 60, {{index, columns}})).c_str()),
                  BPC_ERR_OK);
    }
    cKT_Club& Load(const ClubDef& d) {
        cKT_Club& club = Fresh();
        EXPECT_EQ(club.Read_PnP_Record(reinterpret_cast<const uint8_t*>(kt_clubs::ClubRecord(d).data())), 1);
        return club;
    }
    cKT_Club& Fresh() {
        if (core().clubs.Get(1) == nullptr) {
            EXPECT_EQ(core().clubs.Create_Item(1), 1);
        }
        return *core().clubs.Get(1);
    }
};

ClubDef Def(uint32_t league, uint32_t support, uint32_t stadium = 0) {
    ClubDef d;
    d.index = 1;
    d.league = league;
    d.support = support;
    d.stadium = stadium;
    d.balance = 300000;
    return d;
}

TEST_F(ClubRecord, TheDivisionSetsTheFanBaseSeasonTicketsAndPrices) {
    for (uint16_t level = 1; level <= 7; ++level) Definition(level, level);
    Stadium(1, 20000);
    Stadium(2, 100000);
    Stadium(3, 107374183);  // capacity x 40 wraps to 24 in 32 bits
    Stadium(4, 0xFFFFFFFFu);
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
        const cKT_Club& club = Load(Def(c.division == 0 ? 40 : c.division, c.support, c.stadium));
        EXPECT_EQ(club.Get_Level(), c.division) << c.division << " " << c.support;
        EXPECT_EQ(club.Get_Effective_Fan_Base(), c.fans) << c.division << " " << c.support;
        EXPECT_EQ(club.season_tickets, c.season_tickets) << c.division << " " << c.support << " " << c.stadium;
        EXPECT_EQ(club.season_ticket_price, c.season_price) << c.division;
        EXPECT_EQ(club.ticket_price, c.match_price) << c.division;
    }
    // A later change of division prices and caps again.
    cKT_Club& club = Load(Def(1, 40000, 1));
    club.Set_Division(3);
    EXPECT_EQ(club.Get_Level(), 3u);
    EXPECT_EQ(club.season_tickets, 8000u);
    EXPECT_EQ(club.ticket_price, 15);
}

TEST_F(ClubRecord, KitColourNamesLandInTheirFieldsAndUnknownNamesAreColourZero) {
    // Columns 7, 8, 9, 10 name colours A, C, B, D.
    Names(1, 0, {}, {"magenta", "Gold", "MAROON", "Scarlet"});
    const cKT_Club& club = Load(Def(1, 100));
    EXPECT_EQ(Kit_Colour_Field(club.flags, KT_KIT_HOME_SHIRT_BIT), 5u);
    EXPECT_EQ(Kit_Colour_Field(club.flags, KT_KIT_HOME_SHORTS_BIT), 17u);
    EXPECT_EQ(Kit_Colour_Field(club.flags, KT_KIT_AWAY_SHIRT_BIT), 32u);
    EXPECT_EQ(Kit_Colour_Field(club.flags, KT_KIT_AWAY_SHORTS_BIT), 0u);
}

TEST_F(ClubRecord, AResetKeepsTheChangedAndUnusedFlagBitsAndTicketing) {
    cKT_Club& club = Fresh();
    club.flags = 0xFFFFFFFFu;
    club.flags2 = 0xFFFFFFFFu;
    club.season_tickets = 77;
    club.ticket_price = 12;
    club.facility[2] = 9;
    ASSERT_TRUE(club.Append_History(3, Club_ID(4), 99));
    club.Reset();
    EXPECT_EQ(club.flags, cKT_Club::FLAG_CHANGED | 0xC0000000u);
    EXPECT_EQ(club.flags2, 0xF0000000u);
    EXPECT_EQ(club.season_tickets, 77u);
    EXPECT_EQ(club.ticket_price, 12);
    EXPECT_EQ(club.facility[2], 0);
    EXPECT_EQ(club.history_count, 0);
    EXPECT_EQ(club.history[0].fixture, 0u);
}

TEST_F(ClubRecord, TheLeagueHistoryTakesFortyEightLinesAndRefusesMore) {
    cKT_Club& club = Fresh();
    for (int32_t i = 0; i < cKT_Club::HISTORY_SIZE; ++i)
        ASSERT_TRUE(club.Append_History(static_cast<uint16_t>(i + 1), Club_ID(static_cast<uint16_t>(i + 2)),
                                        static_cast<uint32_t>(1000 + i)));
    EXPECT_FALSE(club.Append_History(1, Club_ID(5), 5000));
    EXPECT_EQ(club.history_count, cKT_Club::HISTORY_SIZE);
    const cKT_Club_History_Entry& last = club.history[cKT_Club::HISTORY_SIZE - 1];
    EXPECT_EQ(last.position, 48);
    EXPECT_EQ(last.opponent, 49);
    EXPECT_EQ(last.fixture, 1047u);
}

TEST_F(ClubRecord, BadgeCellsAndRivalsComeFromTheNameTable) {
    const struct {
        uint32_t cell;
        float u, v;
    } cases[] = {{1, 0.0f, 0.0f}, {2, 0.03125f, 0.0f}, {32, 0.96875f, 0.0f}, {33, 0.0f, 0.03125f}, {70, 0.15625f, 0.0625f}};
    for (const auto& c : cases) {
        Names(1, c.cell, {7, 2047, 0});
        cKT_Club& club = Load(Def(1, 100));
        int32_t page = 0;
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
    EXPECT_EQ(club.Get_Rival_Club(2), Club_ID(0));
    EXPECT_EQ(club.Get_Rival_Club(3), Club_ID(0));
    EXPECT_EQ(club.Get_Rival_Club(-1), Club_ID(0));

    // No badge cell: the caller's blank rectangle stays.
    Names(1, 0, {});
    float rect[4] = {0.5f, 0.5f, 1.0f, 1.0f};
    int32_t page = 0;
    EXPECT_EQ(Load(Def(1, 100)).Get_Badge_UV(&page, rect), 1);
    EXPECT_EQ(page, cKT_Club::BADGE_PAGE);
    EXPECT_FLOAT_EQ(rect[0], 0.5f);
}

TEST_F(ClubRecord, TheLeagueRunsWhileItsCompetitionIsNeitherFinishedNorHeldUp) {
    const struct {
        uint32_t league;
        bool exists;
        uint32_t flags;
        bool running;
    } cases[] = {{3, true, 0, true},         {3, true, 0x0Fu, true}, {3, true, 0x10u, false}, {3, true, 0x40u, false},
                 {3, true, 0xFF80u, true},   {3, false, 0, false},   {40, true, 0, true}};
    for (const auto& c : cases) {
        comps.competition_flags.clear();
        if (c.exists) comps.competition_flags[static_cast<uint16_t>(c.league)] = c.flags;
        EXPECT_EQ(Load(Def(c.league, 100)).Is_League_Running(), c.running) << c.league << " " << c.flags;
    }
    cKT_Club& none = Load(Def(0, 100));
    comps.competition_flags[0] = 0;
    EXPECT_FALSE(none.Is_League_Running());
}

TEST_F(ClubRecord, FacilitiesOfTheFileLevelPlusOneAreChosenForEachCentre) {
    std::vector<std::string> records;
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
    d.manager = 5;
    const cKT_Club& unlinked = Load(d);
    EXPECT_EQ(unlinked.facility[1] + unlinked.facility[2] + unlinked.facility[3], 0);
}

TEST_F(ClubRecord, AFatalErrorOrAnEmptyRecordLeavesTheClubReset) {
    cKT_Club& club = Load(Def(2, 5000));
    ASSERT_EQ(club.id, Club_ID(1));
    BPC_SETERROR(BPC_ERR_GENERIC);
    ASSERT_TRUE(BPC_ISFATAL());
    EXPECT_EQ(club.Read_PnP_Record(reinterpret_cast<const uint8_t*>(kt_clubs::ClubRecord(Def(2, 5000)).data())), 0);
    EXPECT_EQ(club.id, cID());
    EXPECT_EQ(club.support, 0u);
    EXPECT_EQ(club.flags & cKT_Club::FLAG_PLUGGED_IN, 0u);
    EXPECT_EQ(club.Read_PnP_Record(nullptr), 0);
}

TEST_F(ClubRecord, TicketingFacilitiesRatingCopyAndHistorySaveAtTheirPlacesAndComeBack) {
    Definition(2, 2);
    cKT_Club& club = Load(Def(2, 40001));
    club.flags |= 0xC0000000u;  // unused bits: not saved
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

    cKT_Club& back = Fresh();
    back.Reset();
    back.flags = 0x80000000u;  // kept through the load
    ASSERT_EQ(back.Serialise_In(record), BPC_ERR_OK);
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
    EXPECT_EQ(std::memcmp(record, again, sizeof record), 0);
}

TEST_F(ClubRecord, ARecordWithMoreHistoryLinesThanTheClubHoldsIsRefusedAndLeavesTheClubReset) {
    cKT_Club& club = Load(Def(1, 100));
    uint8_t record[cKT_Club::SAVE_RECORD_SIZE] = {};
    club.Serialise_Out(record);
    club.history_count = 0;
    for (uint16_t count : {49, 0xFFFF}) {
        BPC_Error().ResetForTests();
        BPC_PutU16(record + 856, count);
        EXPECT_EQ(club.Serialise_In(record), BPC_ERR_SS_CORRUPT_LOAD) << count;
        EXPECT_EQ(club.history_count, 0) << count;
        EXPECT_EQ(club.id, cID()) << count;  // nothing of the record taken
    }
}

}  // namespace
