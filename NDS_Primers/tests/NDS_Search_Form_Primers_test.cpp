/** @file NDS_Search_Form_Primers_test.cpp The search forms' selectors and country pickers, and the transfer market's
 * list, through the registered primers over a game on the sample world. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "NDS_PrimerGame.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Search_Filters.h"
#include "NDS_Search_Form_Primers.h"
#include "cKT_Club.h"
#include "cKT_Countries.h"
#include "cKT_Country.h"
#include "cKT_Player.h"
#include "cKT_Players.h"
#include "kt_core.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Each test primes slots through the harness and checks both what the call returns and what it
// writes into the global NDS_Search state. Prime builds one harness case, and Range is the same
// call in range mode, which reports a picker's row count, current row and store. The search state
// is global, so it is put back to its defaults before and after a test; the game is started once
// for the whole suite, so a change to its players lasts until a test undoes it.
class SearchForms : public nds_primer_test::PrimerGameSuite {
protected:
    static void SetUpTestSuite() { Start_Game(6427); }
    void SetUp() override {
        PrimerGameSuite::SetUp();
        NDS_Search() = NDS_Search_State{};
    }
    // The step registrars are static to cNDS_System and outlive the harness, so they are cleared
    // here rather than left for the next test.
    void TearDown() override {
        NDS_Search() = NDS_Search_State{};
        cNDS_System::Clear_Step_Registrars();
    }
    // The defaults give an ID store with no items in it. Passing 0 as store_kind is how the tests
    // below ask for a call without a store.
    NDS_HarnessResult Prime(uint32_t context, uint32_t field, int32_t row, NDS_HarnessMode mode,
                            std::vector<uint32_t> items = {}, int32_t store_kind = cNDS_Base_Store::ID) {
        NDS_HarnessCase c;
        c.context = context;
        c.field = field;
        c.row = row;
        c.mode = mode;
        c.store_kind = store_kind;
        c.items = std::move(items);
        return harness.Run(c);
    }
    static std::string Core(int32_t n) { return KT_Get_Core_String(n); }

    // The row goes in as 0, so any other row in the result comes from the selector's remembered
    // choice and not from the caller.
    NDS_HarnessResult Range(uint32_t context, uint32_t field, std::vector<uint32_t> items = {},
                            int32_t store_kind = cNDS_Base_Store::ID) {
        return Prime(context, field, 0, NDS_HarnessMode::Range, std::move(items), store_kind);
    }

    NDS_PrimerHarness harness;
};

TEST_F(SearchForms, TheStepsHoldEveryFieldOfTheForms) {
    // Runs one registrar by itself and looks for each context and field pair among the slots it
    // took. The check is an EXPECT, so one missing field does not hide the others.
    const auto has = [&](NDS_StepRegistrar registrar, int32_t context, std::vector<int32_t> fields) {
        const auto slots = harness.CheckRegistrar(registrar).slots;
        for (int32_t field : fields)
            EXPECT_TRUE(std::find(slots.begin(), slots.end(), std::make_pair(context, field)) != slots.end())
                << context << "/" << field;
    };
    ASSERT_NE(cNDS_System::Get_Step_Registrar(4), nullptr);
    ASSERT_NE(cNDS_System::Get_Step_Registrar(32), nullptr);
    has(cNDS_System::Get_Step_Registrar(4), 33,
        {593, 594, 595, 596, 597, 598, 599, 600, 601, 602, 603, 604, 613, 1156, 1157, 1225, 1226, 1227, 1260, 1261, 1262});
    has(cNDS_System::Get_Step_Registrar(32), 12, {2, 3, 4, 5, 6, 7, 8, 9, 1143, 1245, 1247, 1248, 1249, 1250, 1251});
    has(cNDS_System::Get_Step_Registrar(32), 13, {11, 12, 13, 14});
    has(cNDS_System::Get_Step_Registrar(34), 20, {48, 49, 51});
    has(cNDS_System::Get_Step_Registrar(34), 45, {1145, 1146, 1147, 1148, 1258, 1259, 1263});
    has(cNDS_System::Get_Step_Registrar(20), 1, {1252, 10, 1138, 873, 81, 620, 536});
    // The 21 fields named for context 33 are distinct and were each looked for above, so an equal
    // size proves that step 4 takes nothing else. For step 32 the sum is 15 fields of context 12
    // and 4 of context 13, hence 19.
    EXPECT_EQ(harness.CheckRegistrar(cNDS_System::Get_Step_Registrar(4)).slots.size(), 21u);
    EXPECT_EQ(harness.CheckRegistrar(cNDS_System::Get_Step_Registrar(32)).slots.size(), 19u);
    EXPECT_TRUE(harness.CheckRegistrar(cNDS_System::Get_Step_Registrar(34)).messages.empty());
    // Every step at once: no slot is taken twice.
    cNDS_System& nds = harness.System();
    // The table must be empty first, because a slot still held from an earlier registration counts
    // as taken and would turn the answer from 1 into 0.
    nds.Clear();
    EXPECT_EQ(nds.Register_Primers(), 1);
}

TEST_F(SearchForms, EachSelectorsOptionsGiveTheirTextAndCriterion) {
    NDS_Search_State& s = NDS_Search();
    const struct Case {
        uint32_t context, field;
        // The option count, the row to show, the number of the core string expected as text, and
        // the code expected both as the result's value and in the criterion.
        int32_t count, index, text, value;
        // A function rather than a value, since the criterion has to be read after the priming has
        // written it and not when the table is built.
        std::function<int32_t()> criterion;
    } cases[] = {
        {12, 9, 6, 1, 171, 55, [&] { return s.set_a.status; }},
        {12, 9, 6, 3, 170, 52, [&] { return s.set_a.status; }},
        {12, 9, 6, 5, 176, 56, [&] { return s.set_a.status; }},
        {12, 9, 6, 0, 224, 51, [&] { return s.set_a.status; }},
        {12, 9, 6, 6, 224, 51, [&] { return s.set_a.status; }},
        {12, 1251, 6, 4, 466, 53, [&] { return s.set_b.status; }},
        {33, 594, 6, 2, 467, 54, [&] { return s.history.status; }},
        {45, 1147, 4, 3, 466, 53, [&] { return s.market.status; }},
        {45, 1147, 4, 4, 224, 51, [&] { return s.market.status; }},
        {12, 8, 8, 1, 234, 44, [&] { return s.set_a.value_band; }},
        {12, 1250, 8, 7, 240, 50, [&] { return s.set_b.value_band; }},
        {33, 1261, 8, 0, 224, 43, [&] { return s.history.value_band; }},
        {45, 1259, 8, 6, 239, 49, [&] { return s.market.value_band; }},
        // The age selectors never offer band 2.
        {12, 5, 6, 1, 226, 3, [&] { return s.set_a.age_band; }},
        {12, 1247, 6, 5, 230, 7, [&] { return s.set_b.age_band; }},
        {33, 1260, 6, 0, 224, 1, [&] { return s.history.age_band; }},
        {45, 1258, 6, 4, 229, 6, [&] { return s.market.age_band; }},
        {12, 4, 4, 2, 232, 34, [&] { return s.set_a.column; }},
        {12, 4, 4, 0, 224, 32, [&] { return s.set_a.column; }},
        {12, 1143, 2, 1, 429, 1, [&] { return s.set_a.scout_targets; }},
        {12, 1143, 2, 0, 321, 0, [&] { return s.set_a.scout_targets; }},
        {13, 12, 7, 2, 414, 2, [&] { return s.staff.experience; }},
        {13, 12, 7, 6, 141, 6, [&] { return s.staff.experience; }},
        {13, 13, 5, 4, 244, 65, [&] { return s.staff.age_band; }},
        {13, 13, 5, 0, 224, 61, [&] { return s.staff.age_band; }},
    };
    // The value is a code, not the row: the age selectors give 1 for row 0 but 3 for row 1 and 7
    // for row 5, because band 2 is left out. A row past the end acts as the first option. Field
    // 12/9 has rows 0 to 5, so row 6 shows string 224 and writes 51, just as row 0 does.
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.context) + "/" + std::to_string(c.field) + " option " +
                                 std::to_string(c.index);
        const NDS_HarnessResult shown = Prime(c.context, c.field, c.index, NDS_HarnessMode::Display);
        EXPECT_EQ(shown.result, 1) << name;
        EXPECT_EQ(shown.text, Core(c.text)) << name;
        EXPECT_EQ(shown.value, c.value) << name;
        // Showing an option is also what chooses it: the display call alone has to leave the code
        // in the criterion.
        EXPECT_EQ(c.criterion(), c.value) << name;
        // The range query answers the option count and comes back on the option shown last.
        const NDS_HarnessResult range = Range(c.context, c.field);
        EXPECT_EQ(range.result, c.count) << name;
        // The row is not clamped to the options: after row 6 of the six in 12/9 the range query
        // still answers 6.
        EXPECT_EQ(range.row, c.index) << name;
    }
}

TEST_F(SearchForms, ThePositionSelectorsNameTheirPositionsInOrder) {
    // Option 1 stands for the first entry, because option 0 is the "any" choice. Option 4
    // therefore means order[3], position 7.
    const uint8_t order[] = {5, 2, 1, 7, 8, 3, 4, 16, 12, 11, 18, 14, 17, 13, 15};
    for (int32_t index = 1; index <= 15; ++index) {
        const NDS_HarnessResult r = Prime(12, 3, index, NDS_HarnessMode::Display);
        EXPECT_EQ(r.text, Get_Position_Name(order[index - 1])) << index;
        // Here the result's value is the option's index while the criterion gets the position, so
        // option 4 returns 4 but stores 7. The other selectors return the code they store.
        EXPECT_EQ(r.value, index);
        EXPECT_EQ(NDS_Search().set_a.position, order[index - 1]) << index;
    }
    // Row 0 and rows beyond the fifteen positions both mean any position, which is stored as 0.
    for (int32_t index : {0, 16, 300}) {
        const NDS_HarnessResult r = Prime(45, 1146, index, NDS_HarnessMode::Display);
        EXPECT_EQ(r.text, Core(224)) << index;
        EXPECT_EQ(NDS_Search().market.position, 0) << index;
    }
    Prime(33, 593, 4, NDS_HarnessMode::Display);
    EXPECT_EQ(NDS_Search().history.position, 7);
    EXPECT_EQ(NDS_Search().set_b.position, 0) << "each selector writes its own set";
    // Fifteen positions and the "any" option make 16, and the row is the option chosen, 4, not the
    // position 7 it stands for.
    EXPECT_EQ(Range(33, 593).result, 16);
    EXPECT_EQ(Range(33, 593).row, 4);
}

TEST_F(SearchForms, TheFillerFieldsReturnOne) {
    EXPECT_EQ(Prime(12, 2, 0, NDS_HarnessMode::Display).result, 1);
    EXPECT_EQ(Prime(13, 11, 0, NDS_HarnessMode::Display).result, 1);
}

TEST_F(SearchForms, CountryPickersListAnyFirstThenTheCountries) {
    cKT_Countries& countries = game->core->countries;
    // Some pickers offer all countries in sorted order and others only the active ones, so each
    // case names the list its rows must follow, item by item.
    cBPC_Filter<cID> sorted, active;
    const int32_t all = countries.Get_Sorted_Country_IDs(&sorted);
    const int32_t running = countries.Get_Active_Country_IDs(&active);
    ASSERT_GT(all, 1);
    ASSERT_GT(running, 0);
    const struct {
        uint32_t context, field;
        const cBPC_Filter<cID>* list;
        std::function<cID()> criterion;
    } cases[] = {
        {12, 6, &sorted, [] { return NDS_Search().set_a.nationality; }},
        {12, 1249, &active, [] { return NDS_Search().set_b.club_country; }},
        {13, 14, &sorted, [] { return NDS_Search().staff.nationality; }},
        {33, 1262, &active, [] { return NDS_Search().history.club_country; }},
        {45, 1145, &sorted, [] { return NDS_Search().market.nationality; }},
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.context) + "/" + std::to_string(c.field);
        // The range call fills the empty store, and its items are handed back to the display calls
        // below, which find the chosen country by its row in them.
        const NDS_HarnessResult range = Range(c.context, c.field);
        ASSERT_EQ(range.result, c.list->GetCount() + 1) << name;
        ASSERT_EQ(range.store_items.size(), static_cast<size_t>(range.result)) << name;
        EXPECT_EQ(range.store_items[0], 0u) << name;
        // Store item 0 is the "any" row, so country i of the list sits at item i + 1.
        for (int32_t i = 0; i < c.list->GetCount(); ++i)
            EXPECT_EQ(range.store_items[static_cast<size_t>(i) + 1], c.list->GetAt(i).GetValue()) << name << " " << i;
        // A chosen country, then the any row again.
        const NDS_HarnessResult chosen = Prime(c.context, c.field, 1, NDS_HarnessMode::Display, range.store_items);
        // Row 1 was shown, which is the list's first country, at index 0.
        const cKT_Country* country = countries.Get_By_ID(c.list->GetAt(0));
        ASSERT_NE(country, nullptr);
        EXPECT_EQ(chosen.result, 1) << name;
        EXPECT_EQ(chosen.text, country->Get_Name()) << name;
        EXPECT_EQ(chosen.linked_id, country->id) << name;
        EXPECT_EQ(c.criterion(), country->id) << name;
        // This call starts with an empty store and row 0, so the 1 can only come from the choice
        // made just before.
        EXPECT_EQ(Range(c.context, c.field).row, 1) << name << ": the picker comes back on its row";
        const NDS_HarnessResult any = Prime(c.context, c.field, 0, NDS_HarnessMode::Display, range.store_items);
        EXPECT_EQ(any.result, 1) << name;
        EXPECT_EQ(any.text, Core(224)) << name;
        EXPECT_EQ(any.linked_id, cID()) << name;
        EXPECT_EQ(any.picture.ViewMode(), 2) << name;
        EXPECT_FLOAT_EQ(any.picture.uv[0], 0.986328125f) << name;
        EXPECT_FLOAT_EQ(any.picture.uv[3], 1.0f) << name;
        // Choosing the "any" row has to wipe the country set a moment ago; otherwise the search
        // would go on filtering by it.
        EXPECT_EQ(c.criterion(), cID()) << name;
        // A row past the list, or one that holds no country, shows nothing.
        EXPECT_EQ(Prime(c.context, c.field, 900, NDS_HarnessMode::Display, range.store_items).result, 0) << name;
        // Row 1 exists in this store but holds a club's id, so the type of the id is checked and
        // not merely the row's presence.
        EXPECT_EQ(Prime(c.context, c.field, 1, NDS_HarnessMode::Display, {0, cID(KTCORE_TYPEID_Club, 1).GetValue()})
                      .result,
                  0)
            << name;
        // Without a store the value call fills nothing.
        EXPECT_EQ(Prime(c.context, c.field, 1, NDS_HarnessMode::Display, {}, 0).result, 0) << name;
    }
}

TEST_F(SearchForms, TheClubFinderCountryPickerKeepsAFilledList) {
    const NDS_HarnessResult fresh = Range(33, 602);
    cBPC_Filter<int32_t> mains;
    const int32_t count = Get_Main_Country_Indexes(&mains);
    // An upper bound and not an equality: the picker may list fewer than the main countries, plus
    // its "any" row. At least two rows are needed because item 1 is read below.
    EXPECT_LE(fresh.result, count + 1);
    ASSERT_GE(fresh.result, 2);
    EXPECT_EQ(fresh.store_items[0], 0u);
    // The main countries come as plain indexes, so the expected store item is built by joining the
    // country type with the index.
    EXPECT_EQ(fresh.store_items[1], cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(mains.GetAt(0))).GetValue());
    const cID kept = cID(KTCORE_TYPEID_Country, 94);
    // With items already in the store the range call leaves them alone and only counts them. The
    // "any" row and country 94 give 2, where an empty store would have been filled afresh.
    const NDS_HarnessResult filled = Range(33, 602, {0, kept.GetValue()});
    EXPECT_EQ(filled.result, 2);
    EXPECT_EQ(filled.store_items, (std::vector<uint32_t>{0, kept.GetValue()}));
    Prime(33, 602, 1, NDS_HarnessMode::Display, {0, kept.GetValue()});
    EXPECT_EQ(NDS_Search().finder_country, kept);
}

// Borrows three players of the running game for the market list's tests. SetUp finds them and
// notes the values a test may change, and TearDown writes those back, since the game is shared by
// the whole suite.
class MarketList : public SearchForms {
protected:
    void SetUp() override {
        SearchForms::SetUp();
        cKT_Core& core = *game->core;
        // Lines start at 1 and run up to and including the highest one; a line may be empty, hence
        // the null check.
        for (int32_t line = 1; line <= core.players.GetHighest(); ++line) {
            cKT_Player* p = core.players.Item_At(line);
            // The market list is expected to hold players with at least 366 days left, so 400
            // keeps retirement from being the reason one of the three is missing.
            if (p == nullptr || p->Is_Bot() || p->Get_Days_To_Retire() < 400) continue;
            const cKT_Club* club = p->Get_Club();
            // Players without a club and those of a user's own club are passed over, so that the
            // listing status and the estimate set by the test decide the outcome.
            if (club == nullptr || club->Is_User_Club()) continue;
            players.push_back(p);
            if (players.size() == 3) break;
        }
        ASSERT_EQ(players.size(), 3u);
        for (cKT_Player* p : players) {
            saved.push_back({p->Get_Transfer_Status(), p->Get_Scouting_Progress(), p->Get_Value_Estimate_Low(),
                             p->Get_Value_Estimate_High()});
        }
    }
    void TearDown() override {
        // The loop runs over saved, not players. If SetUp stops because fewer than three were
        // found, nothing has been saved or changed, and nothing is written back.
        for (size_t i = 0; i < saved.size(); ++i) {
            players[i]->Set_Transfer_Status_Word(saved[i].status);
            players[i]->Set_Scouting_Progress(saved[i].progress);
            players[i]->Set_Value_Estimate(saved[i].low, saved[i].high);
        }
        SearchForms::TearDown();
    }
    static cID Id(const cKT_Player* p) {
        cID id;
        p->Get_ID(&id);
        return id;
    }
    // Primes the list's field with an empty store and returns the ids it was filled with, under
    // whatever market criteria are set at that moment.
    std::vector<uint32_t> Market() { return Prime(45, 1148, 0, NDS_HarnessMode::Display).store_items; }
    static bool Has(const std::vector<uint32_t>& list, const cKT_Player* p) {
        return std::find(list.begin(), list.end(), Id(p).GetValue()) != list.end();
    }

    struct Saved {
        uint16_t status;
        float progress;
        uint32_t low, high;
    };
    // Runs parallel to saved: entry i of one belongs to entry i of the other.
    std::vector<cKT_Player*> players;
    std::vector<Saved> saved;
};

TEST_F(MarketList, NothingChosenSkipsOnlyTheUnestimatedAndTheListIsDearestFirst) {
    // The three differ in one respect each: the first is listed and has an estimate, the second is
    // listed but has no scouting progress, and the third has progress but is not listed.
    players[0]->Set_Transfer_Status_Word(cKT_Player::TS_TRANSFER_8);
    players[0]->Set_Scouting_Progress(3.0f);
    players[0]->Set_Value_Estimate(100000, 200000);
    players[1]->Set_Transfer_Status_Word(cKT_Player::TS_FREE_LIST);
    players[1]->Set_Scouting_Progress(0.0f);
    players[2]->Set_Transfer_Status_Word(cKT_Player::TS_NOT_LISTED);
    players[2]->Set_Scouting_Progress(3.0f);
    std::vector<uint32_t> list = Market();
    EXPECT_TRUE(Has(list, players[0]));
    EXPECT_FALSE(Has(list, players[1])) << "no estimate of him yet";
    EXPECT_FALSE(Has(list, players[2])) << "not on the market";
    // Code 43 is the "any" option of the value selector and is not the same as the untouched 0: it
    // lets in the player without an estimate, whom 0 leaves out.
    NDS_Search().market.value_band = 43;
    list = Market();
    EXPECT_TRUE(Has(list, players[0]));
    EXPECT_TRUE(Has(list, players[1]));
    // Comparing each entry with the one before it is enough to prove the order of the whole list;
    // equal values are allowed.
    for (size_t i = 1; i < list.size(); ++i) {
        const cKT_Player* a = cKT_Player::Resolve(cID::FromValue(list[i - 1]));
        const cKT_Player* b = cKT_Player::Resolve(cID::FromValue(list[i]));
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_GE(a->Calc_Value(0, 1), b->Calc_Value(0, 1)) << i;
        EXPECT_GE(a->Get_Days_To_Retire(), 366);
    }
    // The market status narrows to the one listing.
    NDS_Search().market.status = 55;
    // The value band is still 43 here, so the second player's missing estimate does not drop him,
    // and the status alone separates the two.
    list = Market();
    EXPECT_FALSE(Has(list, players[0]));
    EXPECT_TRUE(Has(list, players[1]));
    // The value band over the estimate.
    NDS_Search().market.status = 0;
    // Band 44 takes in the first player's estimate of 100000 to 200000, while band 46 below does
    // not. The second player has no estimate to compare and falls out.
    NDS_Search().market.value_band = 44;
    list = Market();
    EXPECT_TRUE(Has(list, players[0]));
    EXPECT_FALSE(Has(list, players[1]));
    NDS_Search().market.value_band = 46;
    EXPECT_FALSE(Has(Market(), players[0]));
    // No store: nothing to fill.
    EXPECT_EQ(Prime(45, 1148, 0, NDS_HarnessMode::Display, {}, 0).result, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
