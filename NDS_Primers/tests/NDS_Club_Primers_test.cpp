/** @file NDS_Club_Primers_test.cpp The club context's fields over a new game on the sample world. */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_PnP_Lookups.h"
#include "KT_SeasonRun.h"
#include "NDS_Club_Primers.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Competition.h"
#include "cKT_Fix_System.h"
#include "cKT_Interface_User.h"
#include "cKT_Locale.h"
#include "cKT_Player.h"
#include "cKT_User.h"
#include "cNDS_Prime.h"
#include "cUI_3DGraph.h"
#include "cUI_3DPieChart.h"
#include "cUI_System.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using Colour = std::array<int32_t, 4>;
constexpr Colour WHITE{255, 255, 255, 255};
constexpr Colour GOLD{255, 215, 0, 255};

class ClubPrimers : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        game = new season_test::Game;
        ASSERT_EQ(game->Start(4321), BPC_ERR_OK);
        game->Take_Home_Club();
        // Days until the league has drawn its fixtures.
        for (int32_t day = 0; day < 120 && Count_Fixtures() == 0; ++day) {
            ASSERT_TRUE(game->Play_Day());
        }
        ASSERT_GT(Count_Fixtures(), 0);
    }
    static int32_t Count_Fixtures() {
        cKT_Fix_Filter filter;
        filter.club = game->First_Club_Of(season_test::HOME_FIRST_LEAGUE);
        return KT_Fixtures().Find_Fixtures(filter);
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
        Season_Suite::TearDownTestSuite();
    }
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        cKT_Core& core = *game->core;
        user = KT_Current_User();
        ASSERT_NE(user, nullptr);
        own = core.clubs.Find(game->First_Club_Of(season_test::HOME_FIRST_LEAGUE));
        ASSERT_NE(own, nullptr);
        ASSERT_TRUE(own->Is_User_Club());
        for (int32_t line = 1; line <= core.clubs.GetHighest() && other == nullptr; ++line) {
            cKT_Club* club = core.clubs.Get(line);
            if (club != nullptr && club != own && club->competition == own->competition) other = club;
        }
        ASSERT_NE(other, nullptr);
        saved_competition = own->competition;
        saved_other_competition = other->competition;
        UI_Palette[UI_PALETTE_HIGHLIGHT] = 0xFFFFD700u;
        NDS_InstallPrimers();
    }
    void TearDown() override {
        own->competition = saved_competition;
        other->competition = saved_other_competition;
        user->noted_clubs.clear();
        KT_Locale().money = nullptr;
        NDS_Club_Forget_References();
        cNDS_System::Clear_Step_Registrars();
    }

    NDS_HarnessResult Prime(uint32_t field, cID source, NDS_HarnessMode mode = NDS_HarnessMode::Display,
                            int32_t store_kind = 0, uint32_t context = 4) {
        NDS_HarnessCase c;
        c.context = context;
        c.field = field;
        c.source = source;
        c.mode = mode;
        c.store_kind = store_kind;
        return harness.Run(c);
    }
    NDS_HarnessResult List(uint32_t field, cID source) { return Prime(field, source, NDS_HarnessMode::Display, 1); }
    static Colour Colour_Of(const NDS_HarnessResult& r) { return {r.colour[0], r.colour[1], r.colour[2], r.colour[3]}; }
    static bool Blank(const NDS_HarnessResult& r) {
        return r.picture.ViewMode() == 2 && r.picture.uv[0] == 0.986328125f && r.picture.uv[1] == 0.986328125f &&
               r.picture.uv[2] == 1.0f && r.picture.uv[3] == 1.0f;
    }
    static bool Badge(const NDS_HarnessResult& r, const cKT_Club& club) {
        int32_t page = 0;
        float rect[4] = {0, 0, 1, 1};
        club.Get_Badge_UV(&page, rect);
        return r.picture.ViewMode() == page && r.picture.uv[0] == rect[0] && r.picture.uv[1] == rect[1] &&
               r.picture.uv[2] == rect[2] && r.picture.uv[3] == rect[3];
    }
    static std::string Money(int32_t shown) {
        static const KT_MoneyOptions defaults;
        const KT_MoneyOptions& options = KT_Locale().money != nullptr ? *KT_Locale().money : defaults;
        return KT_Locale().Format_Money(shown, options, 1).c_str();
    }
    cKT_Comp_Table& Table() {
        cKT_Competition* running = KT_Get_Running_Competition(own->competition.GetItemIndex());
        EXPECT_NE(running, nullptr);
        return running->Get_Active_Table();
    }
    std::vector<cID> Own_Fixtures() const {
        cKT_Fix_Filter filter;
        cBPC_Filter<cID> list;
        filter.list = &list;
        filter.club = own->id;
        KT_Fixtures().Find_Fixtures(filter);
        std::vector<cID> out;
        for (int32_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i));
        std::stable_sort(out.begin(), out.end(), [](cID a, cID b) { return Compare_Fixtures_By_Date(a, b) < 0; });
        return out;
    }

    static inline season_test::Game* game = nullptr;
    NDS_PrimerHarness harness;
    cKT_User* user = nullptr;
    cKT_Club* own = nullptr;
    cKT_Club* other = nullptr;
    cID saved_competition, saved_other_competition;
};

TEST_F(ClubPrimers, TheRegistrarsFillTheirSlots) {
    const NDS_PrimerHarness::RegistrarReport main = harness.CheckRegistrar(NDS_Register_Club_Primers);
    EXPECT_TRUE(main.messages.empty());
    std::vector<int32_t> fields;
    for (const auto& [context, field] : main.slots) {
        EXPECT_EQ(context, 4);
        fields.push_back(field);
    }
    // Every field but the chosen club's own entry.
    EXPECT_EQ(fields.size(), 166u);
    for (int32_t field : {25, 27, 31, 52, 61, 68, 88, 113, 114, 115, 118, 126, 130, 146, 147, 166, 214, 217, 329, 532,
                          538, 583, 605, 610, 649, 655, 660, 680, 683, 696, 698, 901, 1027, 1028, 1033, 1052, 1149,
                          1159, 1173, 1180, 1181, 1189, 1219, 1223, 1231, 1238, 1241, 1243, 1264})
        EXPECT_TRUE(std::find(fields.begin(), fields.end(), field) != fields.end()) << field;
    for (int32_t field : {50, 215, 216})
        EXPECT_TRUE(std::find(fields.begin(), fields.end(), field) == fields.end()) << field;
    EXPECT_EQ(harness.CheckRegistrar(NDS_Register_Club_Choice_Primers).slots,
              (std::vector<std::pair<int32_t, int32_t>>{{17, 164}}));
    const auto own_entries = harness.CheckRegistrar(NDS_Register_Own_Primers).slots;
    EXPECT_TRUE(std::find(own_entries.begin(), own_entries.end(), std::make_pair(4, 50)) != own_entries.end());
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(24), &NDS_Register_Club_Primers);
    // Step 5 registers the chosen club with the other choices of the interface user.
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(5), &NDS_Register_Step_5_Primers);
    const auto step_5 = harness.CheckRegistrar(NDS_Register_Step_5_Primers).slots;
    EXPECT_TRUE(std::find(step_5.begin(), step_5.end(), std::make_pair(17, 164)) != step_5.end());
}

TEST_F(ClubPrimers, NamesBadgesAndTheRecordedClubs) {
    const std::string own_name = own->Get_Short_Name();
    const std::string other_name = other->Get_Short_Name();
    struct Case {
        uint32_t field;
        const cKT_Club* club;
        std::string text;
        Colour colour;
        bool badge;
    };
    const std::vector<Case> cases = {
        {50, own, own_name, WHITE, false},          {698, own, own_name, GOLD, false},
        {698, other, other_name, WHITE, false},     {1027, own, own_name, GOLD, true},
        {147, other, other_name, WHITE, true},      {1028, other, other->Get_Stored_Name(), WHITE, true},
        {1241, own, own_name, GOLD, true},          {1149, other, other_name, WHITE, true},
    };
    for (const Case& c : cases) {
        const NDS_HarnessResult r = Prime(c.field, c.club->id);
        EXPECT_EQ(r.result, 1) << c.field;
        EXPECT_EQ(r.text, c.text) << c.field;
        EXPECT_EQ(r.linked_id, c.club->id) << c.field;
        EXPECT_EQ(Colour_Of(r), c.colour) << c.field;
        if (c.badge) {
            EXPECT_TRUE(Badge(r, *c.club)) << c.field;
        }
    }
    EXPECT_EQ(NDS_Club_Chosen(), own->id);
    EXPECT_EQ(NDS_Club_Reference_A(), own->id);
    EXPECT_EQ(NDS_Club_Reference_B(), other->id);

    const NDS_HarnessResult ninety_nine = Prime(1264, other->id);
    EXPECT_EQ(ninety_nine.text, "99");
    EXPECT_EQ(ninety_nine.value, 99);
    const NDS_HarnessResult scene = Prime(31, other->id);
    EXPECT_EQ(scene.picture.SceneID(), cID(1, static_cast<uint16_t>(1999 + (other->Get_Badge_Number() & 0xFFFF))));
    EXPECT_EQ(scene.picture.AnimationID().GetValue(), 132572u);
    EXPECT_EQ(scene.linked_id, other->id);

    // Without a club: some fields still answer, with the blank icon or the stand-in scene.
    for (cID none : {cID(), cID(KTCORE_TYPEID_Club, 0), cID(KTCORE_TYPEID_Club, 65000),
                     cID(KTCORE_TYPEID_Player, own->id.GetItemIndex())}) {
        EXPECT_EQ(Prime(50, none).result, 0);
        EXPECT_EQ(Prime(25, none).result, 0);
        EXPECT_EQ(Prime(698, none).result, 1);
        for (uint32_t field : {1027u, 1028u, 147u, 1181u}) {
            const NDS_HarnessResult r = Prime(field, none);
            EXPECT_EQ(r.result, 1) << field;
            EXPECT_TRUE(Blank(r)) << field;
        }
        const NDS_HarnessResult stand_in = Prime(31, none);
        EXPECT_EQ(stand_in.picture.SceneID().GetValue(), 67920u);
        EXPECT_EQ(stand_in.linked_id, cID());
        const NDS_HarnessResult expectation = Prime(1219, none);
        EXPECT_EQ(expectation.result, 1);
        EXPECT_EQ(expectation.text, " ");
    }
    EXPECT_EQ(NDS_Club_Reference_A(), own->id);

    // The chosen club of a new game is stored only on a submission.
    KT_Interface_User().club = cID();
    EXPECT_EQ(Prime(164, other->id, NDS_HarnessMode::Display, 0, 17).text, other_name);
    EXPECT_EQ(KT_Interface_User().club, cID());
    Prime(164, other->id, NDS_HarnessMode::Submission, 0, 17);
    EXPECT_EQ(KT_Interface_User().club, other->id);
    KT_Interface_User().club = cID();
}

TEST_F(ClubPrimers, RivalsShowTheirNamesOrABlank) {
    for (int32_t kind = 0; kind < 3; ++kind) {
        const NDS_HarnessResult r = Prime(static_cast<uint32_t>(1181 + kind), own->id);
        EXPECT_EQ(r.result, 1);
        const cKT_Club* rival = game->core->clubs.Find(own->Get_Rival_Club(kind));
        if (rival == nullptr) {
            EXPECT_EQ(r.text, " ");
            EXPECT_EQ(r.linked_id, cID());
            EXPECT_TRUE(Blank(r));
        } else {
            EXPECT_EQ(r.text, rival->Get_Short_Name());
            EXPECT_EQ(r.linked_id, rival->id);
            EXPECT_TRUE(Badge(r, *rival));
        }
    }
    std::string joined;
    for (int32_t kind = 0; kind < 2; ++kind)
        if (const cKT_Club* rival = game->core->clubs.Find(own->Get_Rival_Club(kind)))
            joined += (joined.empty() ? "" : ", ") + std::string(rival->Get_Short_Name());
    for (uint32_t field : {1231u, 1223u}) EXPECT_EQ(Prime(field, own->id).text, joined.empty() ? " " : joined);
}

// The next opponent's name, with the badge of the club itself.
TEST_F(ClubPrimers, TheNextOpponent) {
    const cKT_Fix* next = KT_Fixtures().Get_Next_Unplayed_Fixture(own->id, cID(), 0, 0);
    ASSERT_NE(next, nullptr);
    const cKT_Club* opponent = game->core->clubs.Find(next->Get_Opponent_ID(own->id));
    ASSERT_NE(opponent, nullptr);
    const NDS_HarnessResult r = Prime(1159, own->id);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.text, opponent->Get_Short_Name());
    EXPECT_EQ(r.linked_id, opponent->id);
    EXPECT_TRUE(Badge(r, *own));
    const NDS_HarnessResult none = Prime(1159, cID());
    EXPECT_EQ(none.result, 0);
    EXPECT_TRUE(Blank(none));
}

TEST_F(ClubPrimers, TheLeagueRowAndTheClubWithoutACompetition) {
    cKT_Comp_Table& table = Table();
    cKT_Comp_Table_Entry* row = table.Find_Entry(own->id);
    if (row == nullptr) row = table.Add_Club(own->id);
    ASSERT_NE(row, nullptr);
    const cKT_Comp_Table_Entry saved = *row;
    row->Set_Won(10);
    row->Set_Drawn(5);
    row->Set_Lost(3);
    row->Set_Goals_For(30);
    row->Set_Goals_Against(12);
    row->Set_Points(35);
    const std::vector<std::pair<uint32_t, int32_t>> figures = {{62, 18}, {63, 10}, {64, 3},  {65, 5},
                                                               {66, 18}, {67, 12}, {68, 30}};
    for (const auto& [field, value] : figures) {
        const NDS_HarnessResult r = Prime(field, own->id);
        EXPECT_EQ(r.value, value) << field;
        EXPECT_EQ(r.text, std::to_string(value)) << field;
    }
    const NDS_HarnessResult position = Prime(61, own->id);
    EXPECT_EQ(position.linked_id, own->competition);
    EXPECT_GE(position.value, 1);
    const std::string expected_position = std::to_string(position.value) + " / ";
    EXPECT_EQ(position.text.substr(0, expected_position.size()), expected_position);
    EXPECT_EQ(Prime(649, own->id).linked_id, own->competition);

    own->competition = cID();
    for (const auto& [field, value] : figures) EXPECT_EQ(Prime(field, own->id).text, "0") << field;
    EXPECT_EQ(Prime(61, own->id).text, "-");
    for (uint32_t field : {113u, 114u, 1238u}) EXPECT_EQ(Prime(field, own->id).text, "-") << field;
    const NDS_HarnessResult missing = Prime(649, own->id);
    EXPECT_EQ(missing.text, "-");
    EXPECT_EQ(missing.linked_id, cID());
    EXPECT_TRUE(Blank(missing));
    *row = saved;
}

// Indexes from a save that name no definition read as missing, never as a place in a table.
TEST_F(ClubPrimers, CompetitionIndexesOutsideTheGameReadAsMissing) {
    const uint16_t other_index = own->other_comp_index;
    const uint8_t cup = own->cup_index, euro = own->euro_index;
    own->other_comp_index = 65000;
    own->cup_index = 255;
    own->euro_index = 0;
    own->competition = cID(KTCORE_TYPEID_League, 60000);
    for (uint32_t field : {654u, 650u, 651u, 655u, 652u, 653u, 649u}) {
        const NDS_HarnessResult r = Prime(field, own->id);
        EXPECT_EQ(r.result, 1) << field;
        EXPECT_EQ(r.text, "-") << field;
        EXPECT_EQ(r.linked_id, cID()) << field;
        EXPECT_TRUE(Blank(r)) << field;
    }
    EXPECT_EQ(Prime(61, own->id).text, "-");
    EXPECT_EQ(Prime(62, own->id).text, "0");
    own->competition = cID(KTCORE_TYPEID_Club, own->competition.GetItemIndex());
    EXPECT_EQ(Prime(68, own->id).text, "0");
    own->other_comp_index = other_index;
    own->cup_index = cup;
    own->euro_index = euro;
}

TEST_F(ClubPrimers, FormShowsTheNewestResultsFirstUpToItsLimit) {
    std::vector<cID> fixtures = Own_Fixtures();
    ASSERT_GE(fixtures.size(), 15u);
    fixtures.resize(15);
    // Every third played fixture is won, the next lost, the next drawn, oldest first.
    std::vector<cKT_Save_Result> saved;
    std::string newest_first;
    for (size_t i = 0; i < fixtures.size(); ++i) {
        cKT_Fix* fixture = KT_Fixtures().Get_Fixture(fixtures[i]);
        saved.push_back(fixture->result);
        fixture->result.Reset();
        const int32_t own_side = fixture->Get_Home_Club_ID() == own->id ? 0 : 1;
        if (i % 3 == 0) fixture->result.Result_Add_Goal(1, 0, own_side, 10);
        if (i % 3 == 1) fixture->result.Result_Add_Goal(1, 0, 1 - own_side, 10);
        fixture->result.Mark_Played(1000);
        newest_first.insert(newest_first.begin(), i % 3 == 0 ? '\xBC' : i % 3 == 1 ? '\xBD' : '\xBE');
    }
    const KT_GameTime now = game->core->clock.now;
    game->core->clock.now = KT_Fixtures().Get_Fixture(fixtures.back())->Get_Time() + 600;
    EXPECT_EQ(Prime(114, own->id).text, newest_first.substr(0, 11));
    EXPECT_EQ(Prime(1238, own->id).text.size(), 7u);
    // Fixtures after today do not count.
    game->core->clock.now = KT_Fixtures().Get_Fixture(fixtures[4])->Get_Time();
    EXPECT_EQ(Prime(114, own->id).text, newest_first.substr(10));
    game->core->clock.now = now;
    for (size_t i = 0; i < fixtures.size(); ++i) KT_Fixtures().Get_Fixture(fixtures[i])->result = saved[i];
}

TEST_F(ClubPrimers, SquadFiguresAndTransferCounts) {
    const uint16_t first = own->first_club_count, second = own->second_club_count;
    own->first_club_count = 2;
    own->second_club_count = 5;
    int32_t listed = 0, unavailable = 0;
    for (cID id : own->staff.squad) {
        const cKT_Player* player = game->core->players.Item_At(id.GetItemIndex());
        if (player == nullptr) continue;
        listed += player->Is_Transfer_Listed() ? 1 : 0;
        unavailable += player->Is_Unavailable() ? 1 : 0;
    }
    struct Case {
        uint32_t field;
        int32_t value;
        std::string text;
    };
    const std::vector<Case> cases = {
        {25, 0, std::to_string(own->staff.squad.size())},
        {146, own->rating, std::to_string(own->rating)},
        {605, 5, "5"},
        {606, 2, "2"},
        {607, 7, "5 / 2"},
        {656, unavailable, std::to_string(unavailable)},
        {657, listed, std::to_string(listed)},
        {901, static_cast<int32_t>(own->Get_Group_Strength(5)), std::to_string(static_cast<int32_t>(own->Get_Group_Strength(5)))},
        {1180, 0, std::to_string(own->staff.Get_Average_Age())},
    };
    for (const Case& c : cases) {
        const NDS_HarnessResult r = Prime(c.field, own->id);
        EXPECT_EQ(r.result, 1) << c.field;
        EXPECT_EQ(r.value, c.value) << c.field;
        EXPECT_EQ(r.text, c.text) << c.field;
    }
    // The best four of a group: the mean of their ratings' low bytes.
    cID best[4];
    own->Get_Best_Players(best, 4, cID(), 2);
    int32_t sum = 0, count = 0;
    for (cID id : best)
        if (const cKT_Player* player = game->core->players.Item_At(id.GetItemIndex()); player != nullptr && id.GetItemIndex() != 0) {
            sum += player->Get_Rating() & 0xFF;
            ++count;
        }
    EXPECT_EQ(Prime(584, own->id).value, count > 0 ? sum / count : 0);
    // The best player links to him; a club that does not resolve counts 0.
    cID top;
    own->Get_Best_Players(&top, 1, cID(), 5);
    EXPECT_EQ(Prime(26, own->id).linked_id, top);
    for (uint32_t field : {656u, 657u, 658u, 680u, 681u, 682u, 683u}) {
        const NDS_HarnessResult r = Prime(field, cID());
        EXPECT_EQ(r.result, 1) << field;
        EXPECT_EQ(r.text, "0") << field;
    }
    const NDS_HarnessResult finance = Prime(27, own->id);
    EXPECT_EQ(finance.value, own->Get_Bank_Balance_Rating());
    EXPECT_EQ(finance.linked_id, own->stadium);
    own->first_club_count = first;
    own->second_club_count = second;
}

TEST_F(ClubPrimers, NotingAClubTakesItOnceAndNeverTheUsersOwn) {
    const uint8_t HALF = 127;
    EXPECT_EQ(Prime(538, other->id).colour[3], 255);
    Prime(538, other->id, NDS_HarnessMode::Submission);
    Prime(538, other->id, NDS_HarnessMode::Submission);
    EXPECT_EQ(user->noted_clubs.size(), 1u);
    const NDS_HarnessResult noted = Prime(538, other->id);
    EXPECT_EQ(noted.colour[3], HALF);
    EXPECT_EQ(noted.text, KT_Get_Core_String(339));
    EXPECT_EQ(noted.linked_id, other->id);

    Prime(538, own->id, NDS_HarnessMode::Submission);
    EXPECT_FALSE(user->Club_List_Contains(own->id));

    // A barred club is not taken; with 15 clubs noted no 16th is.
    std::vector<cKT_Club*> clubs;
    for (int32_t line = 1; line <= game->core->clubs.GetHighest() && clubs.size() < 16; ++line) {
        cKT_Club* club = game->core->clubs.Get(line);
        if (club != nullptr && club != own && club != other) clubs.push_back(club);
    }
    ASSERT_EQ(clubs.size(), 16u);
    const uint32_t lock = clubs[0]->lock;
    clubs[0]->lock = 1;
    Prime(538, clubs[0]->id, NDS_HarnessMode::Submission);
    EXPECT_FALSE(user->Club_List_Contains(clubs[0]->id));
    clubs[0]->lock = lock;
    for (size_t i = 0; i < 14; ++i) Prime(538, clubs[i]->id, NDS_HarnessMode::Submission);
    EXPECT_EQ(user->noted_clubs.size(), 15u);
    Prime(538, clubs[15]->id, NDS_HarnessMode::Submission);
    EXPECT_FALSE(user->Club_List_Contains(clubs[15]->id));
}

TEST_F(ClubPrimers, ListsOfFixturesAndClubs) {
    const std::vector<cID> fixtures = Own_Fixtures();
    const NDS_HarnessResult listed = List(532, own->id);
    EXPECT_EQ(listed.result, 1);
    std::vector<uint32_t> expected;
    for (cID id : fixtures) expected.push_back(id.GetValue());
    EXPECT_EQ(listed.store_items, expected);
    EXPECT_EQ(Prime(532, own->id).result, 0);  // no store

    const cID country = own->Get_Country_ID();
    const NDS_HarnessResult by_country = List(88, country);
    EXPECT_EQ(by_country.result, 1);
    EXPECT_EQ(by_country.linked_id, country);
    EXPECT_NE(std::find(by_country.store_items.begin(), by_country.store_items.end(), own->id.GetValue()),
              by_country.store_items.end());

    const NDS_HarnessResult by_league = List(88, own->competition);
    EXPECT_EQ(by_league.result, 1);
    cBPC_Filter<cID> table;
    Table().Get_Club_IDs(&table);
    ASSERT_EQ(by_league.store_count, table.GetCount());
    for (int32_t i = 0; i < table.GetCount(); ++i) EXPECT_EQ(by_league.store_items[static_cast<size_t>(i)], table.GetAt(i).GetValue());

    const NDS_HarnessResult others = List(696, own->competition);
    EXPECT_EQ(others.result, 1);
    EXPECT_GT(others.store_count, 0);
    uint32_t last_name = 0;
    for (uint32_t item : others.store_items) {
        EXPECT_NE(item, own->id.GetValue());
        const cKT_Club* club = game->core->clubs.Find(cID::FromValue(item));
        ASSERT_NE(club, nullptr);
        EXPECT_GE(club->name_ref, last_name);
        last_name = club->name_ref;
    }
    EXPECT_EQ(List(696, own->id).result, 0);
}

TEST_F(ClubPrimers, AccountsOfTheUsersClubAndOfAnother) {
    cKT_Accounts& accounts = user->accounts;
    accounts.Clear_Tallies();
    accounts.Recalculate_Totals();
    const std::vector<uint32_t> account_fields = {115, 118, 123, 127, 130, 139, 143, 166, 167, 170, 203, 214,
                                                  55,  56,  57,  58,  59,  60,  659, 660};
    for (uint32_t field : account_fields) {
        const NDS_HarnessResult mine = Prime(field, own->id);
        EXPECT_EQ(mine.result, 1) << field;
        EXPECT_EQ(mine.text, Money(0)) << field;
        const NDS_HarnessResult theirs = Prime(field, other->id);
        EXPECT_EQ(theirs.result, 1) << field;
        EXPECT_EQ(theirs.text, "-") << field;
        EXPECT_EQ(theirs.value, 0) << field;
    }
    const NDS_HarnessResult balance = Prime(217, other->id);
    EXPECT_EQ(balance.value, other->balance);
    EXPECT_EQ(balance.text, Money(other->balance));
    EXPECT_EQ(Prime(217, own->id).value, accounts.current_balance);

    // Sponsorship (kind 25) moves this month's and this season's sponsorship only.
    cKT_Accounts::TransferMoney(own->id, cID(), 500, 25);
    const std::vector<std::pair<uint32_t, int32_t>> moved = {{127, 500}, {129, 500}, {128, 0}, {130, 0},
                                                             {123, 0},   {56, 500},  {59, 500}};
    for (const auto& [field, value] : moved) EXPECT_EQ(Prime(field, own->id).value, value) << field;
    // Last month's totals apart from this month's: 55 and 57 read last month, 56 and 58 this month.
    accounts.income[cKT_Accounts::LAST_MONTH] = 700;
    accounts.expenditure[cKT_Accounts::LAST_MONTH] = 900;
    const std::vector<std::pair<uint32_t, int32_t>> months = {{55, 700}, {56, 500}, {57, 900}, {58, 0}};
    for (const auto& [field, value] : months) EXPECT_EQ(Prime(field, own->id).value, value) << field;

    // Euros: the value stays the base amount, the text shows it at the rate.
    KT_MoneyOptions euros;
    euros.currency = 2;
    euros.euro_factor = 1.5f;
    KT_Locale().money = &euros;
    accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::PRIZE_MONEY] = 1001;
    const NDS_HarnessResult converted = Prime(115, own->id);
    EXPECT_EQ(converted.value, 1001);
    EXPECT_EQ(converted.text, Money(1501));
    KT_Locale().money = nullptr;
    accounts.Clear_Tallies();
    accounts.Recalculate_Totals();
}

TEST_F(ClubPrimers, TransferMoneyAndItsColours) {
    const uint32_t income = other->first_club_fees, spent = other->second_club_fees;
    struct Case {
        uint32_t in, out;
        uint32_t field;
        int32_t value;
        Colour colour;
    };
    const Colour GAIN{255, 198, 0, 255}, LOSS{255, 128, 128, 255};
    const std::vector<Case> cases = {
        {300000, 300000, 610, 0, WHITE},      {500000, 200000, 610, 300000, GAIN},
        {200000, 500000, 610, -300000, LOSS}, {200000, 0, 608, 200000, GAIN},
        {0, 0, 608, 0, WHITE},                {0, 70000, 609, 70000, LOSS},
    };
    for (const Case& c : cases) {
        other->first_club_fees = c.in;
        other->second_club_fees = c.out;
        const NDS_HarnessResult r = Prime(c.field, other->id);
        EXPECT_EQ(r.value, c.value) << c.field;
        EXPECT_EQ(Colour_Of(r), c.colour) << c.field << " " << c.value;
        EXPECT_NE(r.text, "-") << c.field;
    }
    other->first_club_fees = income;
    other->second_club_fees = spent;
}

TEST_F(ClubPrimers, TheUnusedFieldsWarnOnEveryCall) {
    const std::vector<std::pair<uint32_t, std::string>> warnings = {
        {54, "not used NDS_LP_CLUB_ALLCOMPS_TOP_RATED_PLAYER"},
        {402, "not used NDS_LP_CLUB_ALLCOMPS_TOP_RATED_PLAYER_3"},
        {400, "not used NDS_LP_CLUB_SCOUT_REPORT_CLUB_NAME"},
        {135, "not used NDS_LP_CLUB_FINANCE_THIS_MONTHS_GRANTS"},
        {174, "not used NDS_LP_CLUB_FINANCE_LAST_YEAR_INSURANCE"},
        {180, "not used NDS_LP_CLUB_FINANCE_LAST_MONTHS_LOAN_REPAYMENT"},
    };
    for (const auto& [field, text] : warnings) {
        DebugCapture capture;
        for (int i = 0; i < 2; ++i) EXPECT_EQ(Prime(field, own->id).result, 0) << field;
        int32_t seen = 0;
        for (const std::string& line : capture.Get()) seen += line.find(text) != std::string::npos ? 1 : 0;
        EXPECT_EQ(seen, 2) << field;
    }
}

// Newcomers by transfer or on loan since the window opened, in position order; borrowed players left out.
TEST_F(ClubPrimers, NewlyArrivedPlayersInPositionOrder) {
    std::vector<cKT_Player*> squad;
    for (cID id : own->staff.squad)
        if (cKT_Player* player = game->core->players.Item_At(id.GetItemIndex())) squad.push_back(player);
    ASSERT_GE(squad.size(), 3u);
    std::vector<std::pair<cKT_Player*, uint32_t>> kept;
    for (cKT_Player* player : squad) kept.emplace_back(player, player->Get_Status_Word());
    std::vector<std::pair<cKT_Player*, uint16_t>> kept_loans;
    for (cKT_Player* player : squad) kept_loans.emplace_back(player, player->Get_Loan_Club());
    for (cKT_Player* player : squad) player->Clear_Arrival();
    EXPECT_TRUE(List(1243, own->id).store_items.empty());

    // A later position arrived by transfer, an earlier one on loan, and a borrowed one who is left out.
    cKT_Player* a = squad[0];
    cKT_Player* b = squad[1];
    cKT_Player* borrowed = squad[2];
    if (a->Get_Position() < b->Get_Position()) std::swap(a, b);
    a->Mark_Arrival(false);
    b->Mark_Arrival(true);
    borrowed->Mark_Arrival(true);
    borrowed->Set_Loan_Club(own->id.GetItemIndex());
    const NDS_HarnessResult r = List(1243, own->id);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.linked_id, own->id);
    cID ia, ib;
    a->Get_ID(&ia);
    b->Get_ID(&ib);
    const std::vector<uint32_t> want = a->Get_Position() == b->Get_Position()
                                           ? std::vector<uint32_t>{ia.GetValue(), ib.GetValue()}
                                           : std::vector<uint32_t>{ib.GetValue(), ia.GetValue()};
    EXPECT_EQ(r.store_items, want);
    // The next window clears them.
    game->core->players.Clear_Arrivals();
    EXPECT_TRUE(List(1243, own->id).store_items.empty());
    EXPECT_EQ(Prime(1243, cID(KTCORE_TYPEID_Club, 0), NDS_HarnessMode::Display, 1).result, 0);
    for (const auto& [player, word] : kept) player->Set_Status_Word(word);
    for (const auto& [player, loan] : kept_loans) player->Set_Loan_Club(loan);
}

// The game's start-up registers every slot once: no collision, the chosen club among the club's fields.
TEST_F(ClubPrimers, StartUpTakesEverySlotOnce) {
    NDS_InstallPrimers();
    harness.System().Clear();
    DebugCapture capture;
    EXPECT_EQ(harness.System().Register_Primers(), 1);
    for (const std::string& line : capture.Get()) EXPECT_EQ(line.find("Register:"), std::string::npos) << line;
    EXPECT_NE(harness.System().Get_Primer(17, 164), nullptr);
    EXPECT_EQ(harness.System().Get_Primer(4, 164), nullptr);
    // A second run finds every slot taken and says so.
    EXPECT_EQ(harness.System().Register_Primers(), 0);
}

// The profile chart and the position graph are written through the element itself.
TEST_F(ClubPrimers, ChartsTakeTheClubsRatiosAndHistory) {
    harness.System().Clear();
    harness.System().Register_Primers();
    NDS_PrimerFunction chart = harness.System().Get_Primer(4, 1189);
    NDS_PrimerFunction graph = harness.System().Get_Primer(4, 1033);
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(graph, nullptr);

    cUI_3DPieChart pie;
    cNDS_Prime record;
    record.source_id = own->id;
    record.element = &pie;
    ASSERT_EQ(chart(&record), 1);
    EXPECT_EQ(record.sort_value, own->rating);
    EXPECT_EQ(record.picture.SceneID().GetValue(), 75340u);
    EXPECT_EQ(record.picture.TextureID(4).GetValue(), 207085u);
    // Level (0..7 + 1) / 8 and the bank-balance rating / 100, every segment within its range.
    EXPECT_FLOAT_EQ(pie.GetSegment(1)->target, static_cast<float>(own->Get_Level() + 1) * 0.125f);
    EXPECT_FLOAT_EQ(pie.GetSegment(3)->target, std::min(1.0f, static_cast<float>(own->Get_Bank_Balance_Rating()) * 0.01f));
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_GE(pie.GetSegment(i)->target, 0.001f) << i;
        EXPECT_LE(pie.GetSegment(i)->target, 1.0f) << i;
    }

    // A history longer than the graph's bars is cut to them.
    const uint16_t count = own->history_count;
    own->history_count = 0;
    for (uint16_t i = 0; i < cKT_Club::HISTORY_SIZE; ++i) own->Append_History(static_cast<uint16_t>(1 + i % 5), other->id, i);
    cUI_3DGraph bars;
    cNDS_Prime graph_record;
    graph_record.source_id = own->id;
    graph_record.element = &bars;
    graph_record.store = bars.GetStore();
    EXPECT_EQ(graph(&graph_record), 1);
    EXPECT_EQ(graph_record.linked_id, own->id);
    EXPECT_LE(bars.GetStore()->GetCount(), cUI_3DGraph::BARS);
    EXPECT_EQ(bars.GetColourTable().size(), static_cast<size_t>(bars.GetStore()->GetCount()));
    own->history_count = count;
}

}  // namespace KT_UNITY_FILE
}  // namespace
