/** @file NDS_Country_Primers_test.cpp The country, competition and table-row fields over a game on the sample world. */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_PnP_Lookups.h"
#include "KT_SeasonRun.h"
#include "NDS_Country_Primers.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "NDS_RecordingFlow.h"
#include "cKT_Club.h"
#include "cKT_Comp_Table.h"
#include "cKT_Comp_Table_Entry.h"
#include "cKT_Competition.h"
#include "cKT_Countries.h"
#include "cKT_Country.h"
#include "cKT_Fix_Day.h"
#include "cKT_Fix_System.h"
#include "cKT_Interface_User.h"
#include "cKT_Players.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cPnP_Competition.h"
#include "cUI_FlowLink.h"
#include "cUI_System.h"
#include "kt_core.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using Colour = std::array<int32_t, 4>;
constexpr Colour WHITE{255, 255, 255, 255};

// Today's competitions as the front end would hold them.
class TodayFlow : public nds_test::RecordingFlow {
public:
    // A word outside the list answers the empty id rather than reading past the array.
    cID Get_Fixture_Day_Competition(int32_t word) override {
        return word >= 0 && word < FIXTURE_DAY_WORDS ? words[word] : cID();
    }
    // Besides emptying the words it counts the calls, so a test can tell whether showing a field
    // used up the list.
    void Clear_Fixture_Day_Competitions() override {
        for (cID& word : words) word = cID();
        ++cleared;
    }
    cID words[FIXTURE_DAY_WORDS];
    int32_t cleared = 0;
};

// One started game serves all the tests, played on until the home league's table has real numbers.
// What a test may change on the league definition is saved in SetUp and put back in TearDown, so
// the order of the tests does not matter. Expected values are mostly worked out from the game
// itself and compared with what the primer put into the harness result.
class CountryPrimers : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        game = new season_test::Game;
        ASSERT_EQ(game->Start(2468), BPC_ERR_OK);
        // The user needs a club before the tests run: the name cell colours that club's row
        // differently from the others.
        game->Take_Home_Club();
        // Days until the home league has played a match day.
        for (int32_t day = 0; day < 150 && Played() == 0; ++day) ASSERT_TRUE(game->Play_Day());
        ASSERT_GT(Played(), 0);
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
        Season_Suite::TearDownTestSuite();
    }
    // The matches of the first filled table line stand for the whole league. A league that is not
    // running, or a table without entries, counts as 0, which keeps the day loop in SetUpTestSuite
    // going.
    static int32_t Played() {
        const cKT_Competition* running = KT_Get_Running_Competition(season_test::HOME_FIRST_LEAGUE);
        if (running == nullptr) return 0;
        const cKT_Comp_Table& table = const_cast<cKT_Competition*>(running)->Get_Active_Table();
        for (int32_t line = 1; line <= table.GetHighest(); ++line)
            if (const cKT_Comp_Table_Entry* entry = table.Item_At(line)) return static_cast<int32_t>(entry->Get_Played());
        return 0;
    }
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        league = game->core->pnp_comp_sys.Get(season_test::HOME_FIRST_LEAGUE);
        ASSERT_NE(league, nullptr);
        // The definition belongs to the shared game, and tests overwrite its flag words and season
        // dates, so all four are kept here for TearDown.
        saved_a = league->flags_a;
        saved_b = league->flags_b;
        saved_start = league->season_start;
        saved_end = league->season_end;
        cUI_System::Get()->SetFlow(&flow);
        // Installed anew for each test because TearDown clears the registrars.
        NDS_InstallPrimers();
    }
    void TearDown() override {
        league->flags_a = saved_a;
        league->flags_b = saved_b;
        league->season_start = saved_start;
        league->season_end = saved_end;
        // The flow is a member of this fixture and dies with it, so the UI system, which outlives
        // the test body, must let go of it first.
        cUI_System::Get()->SetFlow(nullptr);
        cNDS_System::Clear_Step_Registrars();
    }

    // No store is given unless a test asks for one, so a list field primed with the defaults has
    // nothing to fill and answers 0.
    NDS_HarnessResult Prime(uint32_t context, uint32_t field, cID source,
                            NDS_HarnessMode mode = NDS_HarnessMode::Display, int32_t store_kind = 0) {
        NDS_HarnessCase c;
        c.context = context;
        c.field = field;
        c.source = source;
        c.mode = mode;
        c.store_kind = store_kind;
        return harness.Run(c);
    }
    static cID Country(int32_t index) { return cID(KTCORE_TYPEID_Country, static_cast<uint16_t>(index)); }
    static Colour Colour_Of(const cNDS_Prime& p) { return {p.colour[0], p.colour[1], p.colour[2], p.colour[3]}; }
    // The running table is copied and the copy sorted, so asking for the expected order leaves the
    // game's own table as it was. Empty lines are passed over, which makes the index in the result
    // the row number the store should show.
    std::vector<cID> Sorted_Clubs() {
        cKT_Comp_Table sorted;
        sorted.Copy_And_Sort(KT_Get_Running_Competition(season_test::HOME_FIRST_LEAGUE)->Get_Active_Table(),
                             cKT_Comp_Table::SORT_LEAGUE);
        std::vector<cID> clubs;
        for (int32_t line = 1; line <= sorted.GetHighest(); ++line)
            if (const cKT_Comp_Table_Entry* entry = sorted.Item_At(line)) clubs.push_back(entry->Get_Club_ID());
        return clubs;
    }
    // A row cell primed directly, so the row may be any number the element's data could hold.
    int32_t Cell(uint32_t field, cNDS_Store* store, int32_t row, cNDS_Prime* p) {
        cNDS_System& nds = harness.System();
        // The system is emptied first, so the primer looked up in context 23 can only come from
        // the table registrar called next.
        nds.Clear();
        NDS_Register_Comp_Table_Primers(nds);
        const NDS_PrimerFunction primer = nds.Get_Primer(23, field);
        EXPECT_NE(primer, nullptr) << field;
        // Tests pass the same prime in repeatedly. Without the reset, a text or colour from the
        // previous cell could satisfy the next check; the store and row must therefore be set
        // after it.
        p->Reset();
        p->store = store;
        p->selection_index = row;
        // A missing primer gives -1, an answer no test expects, so the caller's check fails as
        // well instead of calling through null.
        return primer != nullptr ? primer(p) : -1;
    }

    static inline season_test::Game* game = nullptr;
    NDS_PrimerHarness harness;
    TodayFlow flow;
    cPnP_Competition* league = nullptr;
    uint32_t saved_a = 0, saved_b = 0;
    KT_GameTime saved_start = 0, saved_end = 0;
};

TEST_F(CountryPrimers, TheRegistrarsFillTheirContextsAndSteps) {
    // Counts only the slots of one context. Where that count equals the registrar's total, as with
    // 26 of 26 for the countries, no slot has gone to another context.
    const auto count = [&](NDS_StepRegistrar registrar, int32_t context) {
        int32_t n = 0;
        for (const auto& slot : harness.CheckRegistrar(registrar).slots) n += slot.first == context ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count(NDS_Register_Country_Primers, 11), 26);
    EXPECT_EQ(harness.CheckRegistrar(NDS_Register_Country_Primers).slots.size(), 26u);
    EXPECT_EQ(harness.CheckRegistrar(NDS_Register_Country_Choice_Primers).slots,
              (std::vector<std::pair<int32_t, int32_t>>{{11, 165}}));
    EXPECT_EQ(count(NDS_Register_Competition_Primers, 5), 29);
    EXPECT_EQ(harness.CheckRegistrar(NDS_Register_Competition_Primers).slots.size(), 29u);
    EXPECT_EQ(count(NDS_Register_Comp_Table_Primers, 5), 2);
    EXPECT_EQ(count(NDS_Register_Comp_Table_Primers, 23), 10);
    EXPECT_TRUE(harness.CheckRegistrar(NDS_Register_Country_Primers).messages.empty());
    // The numbers are steps, not contexts: the country fields sit at step 31 although their
    // context is 11.
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(31), &NDS_Register_Country_Primers);
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(26), &NDS_Register_Competition_Primers);
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(18), &NDS_Register_Comp_Table_Primers);
    // The country choice, field 165 of context 11, has a registrar of its own, and this proves
    // that step 5 takes it in along with its other slots.
    const auto step_5 = harness.CheckRegistrar(NDS_Register_Step_5_Primers).slots;
    EXPECT_TRUE(std::find(step_5.begin(), step_5.end(), std::make_pair(11, 165)) != step_5.end());
}

TEST_F(CountryPrimers, TheMainCountriesFixedNumbers) {
    // Country 94 shows 0 in both fields and still answers 1, so a zero is a shown number. That
    // differs from the club source after the loop, where the answer itself is 0.
    const struct {
        uint32_t field;
        int32_t country;
        const char* text;
    } cases[] = {{85, 94, "0"}, {85, 45, "3"}, {85, 29, "4"}, {84, 45, "4"}, {84, 76, "2"}, {84, 34, "3"}, {84, 94, "0"}};
    for (const auto& c : cases) {
        const NDS_HarnessResult r = Prime(11, c.field, Country(c.country));
        EXPECT_EQ(r.result, 1) << c.field << " " << c.country;
        EXPECT_EQ(r.text, c.text) << c.field << " " << c.country;
        EXPECT_EQ(r.value, std::stoi(c.text)) << c.field << " " << c.country;
        EXPECT_EQ(r.linked_id, Country(c.country)) << c.field;
    }
    // A source that is no country shows nothing.
    EXPECT_EQ(Prime(11, 85, cID(KTCORE_TYPEID_Club, 1)).result, 0);
}

TEST_F(CountryPrimers, NamesBannersAndCardsWithAndWithoutACountry) {
    const cKT_Country* home = game->core->countries.Get(45);
    const cKT_Country* other = game->core->countries.Get(94);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(other, nullptr);
    const NDS_HarnessResult shorter = Prime(11, 86, home->id);
    EXPECT_EQ(shorter.text, home->Get_Short_Name());
    EXPECT_EQ(shorter.linked_id, home->id);
    int32_t kind = 0;
    float rect[4] = {0, 0, 1, 1};
    // The country's own flag lookup supplies the expected view mode and rectangle, so the test
    // holds whatever picture the sample world gives it.
    home->Get_Flag_UV(&kind, rect);
    EXPECT_EQ(shorter.picture.ViewMode(), kind);
    EXPECT_EQ(shorter.picture.uv[2], rect[2]);
    EXPECT_EQ(Prime(11, 83, home->id).text, home->Get_Name());
    for (uint32_t field : {86u, 83u}) {
        // An empty source still answers 1 here: the dash and view mode 2 replace the name and
        // flag, and nothing is linked.
        const NDS_HarnessResult none = Prime(11, field, cID());
        EXPECT_EQ(none.result, 1) << field;
        EXPECT_EQ(none.text, "-") << field;
        EXPECT_EQ(none.linked_id, cID()) << field;
        EXPECT_EQ(none.picture.ViewMode(), 2) << field;
    }

    // Country 45 has a banner texture of its own, while country 94 shares 204208 with the empty
    // source. Those two are told apart by text and linked id, and scene and animation are the same
    // for all three.
    const struct {
        cID source;
        std::string text;
        uint32_t texture;
    } banners[] = {{home->id, home->Get_Short_Name(), 204253u},
                   {other->id, other->Get_Short_Name(), 204208u},
                   {cID(), KT_Get_Core_String(247), 204208u}};
    for (const auto& b : banners) {
        const NDS_HarnessResult r = Prime(11, 224, b.source);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.text, b.text);
        EXPECT_EQ(r.linked_id, b.source);
        EXPECT_EQ(r.picture.TextureID(0).GetValue(), b.texture) << b.text;
        EXPECT_EQ(r.picture.SceneID().GetValue(), 72537u);
        EXPECT_EQ(r.picture.AnimationID().GetValue(), 138573u);
    }
    const NDS_HarnessResult card = Prime(11, 1030, other->id);
    EXPECT_EQ(card.text, other->Get_Name());
    EXPECT_EQ(card.picture.IconID(), cID(3, 10594));
    EXPECT_EQ(card.picture.TextureID(0), cID(3, 10594));
    EXPECT_EQ(card.picture.SceneID().GetValue(), 75337u);
    EXPECT_EQ(card.picture.AnimationID().GetValue(), 140973u);
    // The card without a country keeps icon and first texture equal, as the filled card does, only
    // with the fixed id 207032 in both.
    const NDS_HarnessResult no_card = Prime(11, 1030, cID());
    EXPECT_EQ(no_card.result, 1);
    EXPECT_EQ(no_card.text, "-");
    EXPECT_EQ(no_card.picture.IconID().GetValue(), 207032u);
    EXPECT_EQ(no_card.picture.TextureID(0).GetValue(), 207032u);
}

TEST_F(CountryPrimers, TheChosenCountryIsStoredOnSubmissionOnly) {
    // The interface user is shared and TearDown does not restore it, so the nationality is put
    // back at the end. Only EXPECT checks stand between, since an ASSERT that failed would return
    // before the restore.
    const cID saved = KT_Interface_User().nationality;
    KT_Interface_User().nationality = cID();
    EXPECT_EQ(Prime(11, 165, Country(34)).result, 1);
    EXPECT_EQ(KT_Interface_User().nationality, cID());
    EXPECT_EQ(Prime(11, 165, Country(34), NDS_HarnessMode::Submission).result, 1);
    EXPECT_EQ(KT_Interface_User().nationality, Country(34));
    // Submitting an empty source is refused with 0 and must leave the earlier choice, country 34,
    // in place.
    EXPECT_EQ(Prime(11, 165, cID(), NDS_HarnessMode::Submission).result, 0);
    EXPECT_EQ(KT_Interface_User().nationality, Country(34));
    KT_Interface_User().nationality = saved;
}

TEST_F(CountryPrimers, TickingAMainCountryTwiceRestoresItsFlag) {
    cKT_Country* country = game->core->countries.Get(36);
    ASSERT_NE(country, nullptr);
    const bool before = country->Is_Active();
    // Shown as it stands, whatever the source.
    NDS_HarnessResult r = Prime(11, 160, Country(82));
    EXPECT_EQ(r.value, before ? 1 : 0);
    EXPECT_EQ(r.linked_id, country->id);
    // The value must already be the new state in the run that submits, so the tick is flipped
    // before it is shown. The second submission flips it back and leaves the shared game as it was
    // found.
    r = Prime(11, 160, cID(), NDS_HarnessMode::Submission);
    EXPECT_EQ(country->Is_Active(), !before);
    EXPECT_EQ(r.value, before ? 0 : 1);
    r = Prime(11, 160, cID(), NDS_HarnessMode::Submission);
    EXPECT_EQ(country->Is_Active(), before);
    EXPECT_EQ(r.value, before ? 1 : 0);
}

TEST_F(CountryPrimers, ACountrysCupsFillTheirNamesInTurn) {
    // The home country holds one cup.
    cBPC_Filter<cID> cups;
    cups.Resize(20);
    // Exactly one cup is needed for what follows: field 29 takes the first cup and field 30 the
    // second, so here the second has nothing to show. It then answers 1 with a dash, while an
    // empty source answers 0.
    ASSERT_EQ(game->core->pnp_comp_sys.Get_Cups(&cups, Country(29)), 1);
    const cPnP_Competition* cup = game->core->pnp_comp_sys.Get(cups.GetAt(0).GetItemIndex());
    ASSERT_NE(cup, nullptr);
    const NDS_HarnessResult first = Prime(11, 29, Country(29));
    EXPECT_EQ(first.text, cup->Get_Full_Name());
    EXPECT_EQ(first.linked_id, cup->id);
    const NDS_HarnessResult second = Prime(11, 30, Country(29));
    EXPECT_EQ(second.result, 1);
    EXPECT_EQ(second.text, "-");
    EXPECT_EQ(second.linked_id, cID());
    // A country without cups.
    EXPECT_EQ(Prime(11, 29, Country(45)).text, "-");
    EXPECT_EQ(Prime(11, 29, cID()).result, 0);
}

TEST_F(CountryPrimers, BestPlayersOfACountryAndACompetition) {
    const cKT_Players& players = game->core->players;
    using Finder = int32_t (cKT_Players::*)(cID*, cID) const;
    const struct {
        uint32_t context, field;
        cID source;
        Finder find;
    } cases[] = {{11, 1129, Country(29), &cKT_Players::Find_Best_Player},
                 {11, 1128, Country(29), &cKT_Players::Find_Top_Scorer},
                 {11, 1127, Country(29), &cKT_Players::Find_Worst_Disciplined},
                 {11, 1166, Country(29), &cKT_Players::Find_Best_Of_Nationality},
                 {5, 1132, league->id, &cKT_Players::Find_Best_Player},
                 {5, 1131, league->id, &cKT_Players::Find_Top_Scorer},
                 {5, 1130, league->id, &cKT_Players::Find_Worst_Disciplined}};
    int32_t shown = 0;
    for (const auto& c : cases) {
        cID found;
        const int32_t any = (players.*c.find)(&found, c.source);
        const NDS_HarnessResult r = Prime(c.context, c.field, c.source);
        EXPECT_EQ(r.result, 1) << c.field;
        // A finder without a result is allowed and must show as a dash with no link. The count of
        // shown players, checked after the loop, keeps the test from passing on dashes alone.
        if (any == 0) {
            EXPECT_EQ(r.text, "-") << c.field;
            EXPECT_EQ(r.linked_id, cID()) << c.field;
            continue;
        }
        ++shown;
        EXPECT_EQ(r.linked_id, found) << c.field;
        EXPECT_NE(r.text, "-") << c.field;
    }
    EXPECT_GT(shown, 0);
    // A country without players of its own shows none.
    EXPECT_EQ(Prime(11, 1129, cID()).result, 0);
}

TEST_F(CountryPrimers, ClubStrengthIsTruncatedAndZeroWithoutClubs) {
    const cKT_Country* home = game->core->countries.Get(45);
    ASSERT_NE(home, nullptr);
    // Each field is paired with the stat group it averages. The cast cuts the fraction off, so an
    // average of 12.9 would have to show 12, not 13.
    const struct {
        uint32_t field;
        int32_t group;
    } cases[] = {{902, 5}, {1123, 4}, {1124, 1}, {1125, 2}, {1126, 3}};
    for (const auto& c : cases) {
        const NDS_HarnessResult r = Prime(11, c.field, home->id);
        EXPECT_EQ(r.value, static_cast<int32_t>(home->Average_Club_Stat(c.group))) << c.field;
        EXPECT_EQ(r.text, std::to_string(r.value)) << c.field;
    }
    // A country without clubs of its own.
    int32_t empty = 0;
    // Looks for the first country whose club list comes back empty. Lines start at 1, so 0 is free
    // to mean that none was found, and the loop ends as soon as a line is stored.
    for (int32_t line = 1; line <= game->core->countries.GetHighest() && empty == 0; ++line) {
        const cKT_Country* country = game->core->countries.Get(line);
        cBPC_Filter<cID> clubs;
        if (country != nullptr && country->Get_Clubs(&clubs, false) == 0) empty = line;
    }
    ASSERT_NE(empty, 0);
    // An average over no clubs has nothing to divide by and must come out as 0.
    EXPECT_EQ(Prime(11, 902, Country(empty)).text, "0");
}

TEST_F(CountryPrimers, TheBottomOfATableIsItsLastThreeRowsInOrder) {
    const std::vector<cID> clubs = Sorted_Clubs();
    // With three clubs or fewer the bottom would be the whole table, and the two fields could not
    // be told apart.
    ASSERT_GT(clubs.size(), 3u);
    const NDS_HarnessResult whole = Prime(5, 258, league->id, NDS_HarnessMode::Display, 3);
    ASSERT_EQ(whole.result, 1);
    ASSERT_EQ(whole.store_count, static_cast<int32_t>(clubs.size()));
    for (size_t i = 0; i < clubs.size(); ++i) EXPECT_EQ(whole.store_items[i], clubs[i].GetValue()) << i;
    const NDS_HarnessResult bottom = Prime(5, 1162, league->id, NDS_HarnessMode::Display, 3);
    ASSERT_EQ(bottom.store_count, 3);
    // In a table of 20 the three rows must be those at indexes 17, 18 and 19, in that order and
    // not from the bottom up.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(bottom.store_items[i], clubs[clubs.size() - 3 + i].GetValue()) << i;
    // A store of another kind becomes a table store; without a store nothing is filled.
    EXPECT_EQ(Prime(5, 1162, league->id, NDS_HarnessMode::Display, 1).store_count, 3);
    EXPECT_EQ(Prime(5, 1162, league->id).result, 0);

    // A table of three clubs keeps all three; a table of two both.
    for (int32_t size : {3, 2}) {
        cKT_Comp_Table small;
        ASSERT_EQ(small.Create(cKT_Comp_Table::NAME, 8), BPC_ERR_OK);
        for (int32_t i = 0; i < size; ++i) ASSERT_NE(small.Add_Club(clubs[static_cast<size_t>(i)]), nullptr);
        cNDS_Store store;
        cNDS_Prime p;
        p.store = &store;
        // The limit of 3 is larger than the table of two, so counting back from its end would
        // start at row -1; the copy must begin at the first row and keep both.
        ASSERT_EQ(NDS_Comp_Table_Copy(&p, small, league, 3), 1);
        EXPECT_EQ(store.GetCount(), size);
    }
}

TEST_F(CountryPrimers, RowCellsShowTheRowsNumbersAndColourThePositions) {
    const std::vector<cID> clubs = Sorted_Clubs();
    ASSERT_GE(clubs.size(), 4u);
    const cKT_Competition* running = KT_Get_Running_Competition(season_test::HOME_FIRST_LEAGUE);
    const int32_t teams = static_cast<int32_t>(running->Get_Team_Amount());
    ASSERT_GE(teams, 4);
    cNDS_Store store;
    ASSERT_EQ(store.Create_Store(cNDS_Base_Store::COMP_TABLE), 1);
    cNDS_Comp_Table& table = *store.Get_Comp_Table();
    // The user's club last, with more goals against than for.
    const cID user_club = game->First_Club_Of(season_test::HOME_FIRST_LEAGUE);
    std::vector<cID> order;
    for (cID club : clubs)
        if (club != user_club) order.push_back(club);
    // The list is cut to one less than the number of teams and the user's club appended, so it
    // fills the last row, index teams - 1.
    order.resize(static_cast<size_t>(teams - 1));
    order.push_back(user_club);
    table.Rows().Resize(teams);
    for (size_t i = 0; i < order.size(); ++i)
        table.Rows().Add(cNDS_Table_Row{order[i], 30 - static_cast<int32_t>(i), 9, 3, 2, 20, 11});
    // The last row gets 4 goals for and 13 against, so that a goal difference below zero is
    // covered too.
    cNDS_Table_Row* last = table.Rows().GetItems() + (teams - 1);
    last->goals_for = 4;
    last->goals_against = 13;
    // The position cell reads its promotion and relegation places from this definition, which the
    // flag changes below rely on.
    table.Set_Competition(league);

    // Three of these are worked out rather than stored: field 256 is the goal difference, 20 - 11
    // = 9 and 4 - 13 = -9 in the last row; field 250 is the matches played, 9 + 3 + 2 = 14; field
    // 248 is the position, row 2 giving 3.
    const struct {
        uint32_t field;
        int32_t row, value;
    } numbers[] = {{257, 0, 30}, {256, 0, 9}, {255, 0, 11}, {254, 0, 20}, {253, 0, 3},
                   {252, 0, 2},  {251, 0, 9}, {250, 0, 14}, {256, teams - 1, -9}, {248, 2, 3}};
    for (const auto& n : numbers) {
        cNDS_Prime p;
        EXPECT_EQ(Cell(n.field, &store, n.row, &p), 1) << n.field;
        EXPECT_EQ(p.sort_value, n.value) << n.field;
        EXPECT_EQ(p.text, std::to_string(n.value)) << n.field;
        EXPECT_EQ(p.linked_id, order[static_cast<size_t>(n.row)]) << n.field;
    }

    // Two promotion and three relegation places: green at the top, red past clubs minus three.
    league->flags_a = (league->flags_a & ~(0x3FFu << 20)) | (2u << 20) | (3u << 25);
    // The rows stand on either side of each border. With 20 teams, rows 0 and 1 are green and row
    // 2 white, row 16 is still white, and rows 17 to 19 are red.
    const struct {
        int32_t row;
        Colour colour;
    } colours[] = {{0, {0, 255, 0, 255}}, {1, {0, 255, 0, 255}}, {2, WHITE},
                   {teams - 4, WHITE}, {teams - 3, {255, 0, 0, 255}}, {teams - 1, {255, 0, 0, 255}}};
    for (const auto& c : colours) {
        cNDS_Prime p;
        Cell(248, &store, c.row, &p);
        EXPECT_EQ(Colour_Of(p), c.colour) << c.row;
    }
    // Without places nothing is coloured.
    league->flags_a &= ~(0x3FFu << 20);
    for (int32_t row : {0, teams - 1}) {
        cNDS_Prime p;
        Cell(248, &store, row, &p);
        EXPECT_EQ(Colour_Of(p), WHITE) << row;
    }

    cNDS_Prime name;
    EXPECT_EQ(Cell(249, &store, teams - 1, &name), 1);
    EXPECT_EQ(name.text, game->core->clubs.Find(user_club)->Get_Short_Name());
    EXPECT_EQ(name.linked_id, user_club);
    // Gold marks the user's club whatever its position. The same prime then shows row 0 in white,
    // so the colour does not carry over from one cell to the next.
    EXPECT_EQ(Colour_Of(name), (Colour{255, 215, 0, 255}));
    Cell(249, &store, 0, &name);
    EXPECT_EQ(Colour_Of(name), WHITE);
}

// An empty table and a row out of range are different cases: the first answers 1 with a dash at
// row 0, the second answers 0.
TEST_F(CountryPrimers, RowCellsRefuseRowsOutsideTheTable) {
    cNDS_Store store;
    ASSERT_EQ(store.Create_Store(cNDS_Base_Store::COMP_TABLE), 1);
    cNDS_Prime p;
    // An empty table: every cell answers 1 and shows nothing.
    for (uint32_t field : {257u, 248u, 249u}) {
        EXPECT_EQ(Cell(field, &store, 0, &p), 1) << field;
        EXPECT_EQ(p.text, "-") << field;
        EXPECT_EQ(p.linked_id, cID()) << field;
    }
    store.Get_Comp_Table()->Rows().Resize(1);
    // Only the club and 3 points are given; the remaining numbers of the row are zero by aggregate
    // initialisation.
    store.Get_Comp_Table()->Rows().Add(cNDS_Table_Row{game->First_Club_Of(season_test::HOME_FIRST_LEAGUE), 3});
    // With one row, 1 is the first number past the end. INT32_MAX would overflow if the cell added
    // one to the row before comparing it with the count.
    for (int32_t row : {-1, 1, 1023, INT32_MAX}) EXPECT_EQ(Cell(257, &store, row, &p), 0) << row;
    EXPECT_EQ(Cell(257, &store, 0, &p), 1);
    EXPECT_EQ(p.text, "3");
    // No store, or a store of another kind.
    EXPECT_EQ(Cell(257, nullptr, 0, &p), 0);
    cNDS_Store ids;
    ids.Create_Store(cNDS_Base_Store::ID);
    EXPECT_EQ(Cell(257, &ids, 0, &p), 0);
}

TEST_F(CountryPrimers, SeasonProgressAndMatchdays) {
    // Out of season the field still answers 1 and links the league, but shows a dash with value 0
    // rather than a percentage.
    league->flags_a &= ~cPnP_Competition::A_IN_SEASON;
    NDS_HarnessResult r = Prime(5, 1168, league->id);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.text, "-");
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.linked_id, league->id);
    league->flags_a |= cPnP_Competition::A_IN_SEASON;
    const KT_GameTime now = game->core->clock.now;
    // The dates are set around the game's present time. Before the start and after the end both
    // give 0, so a finished season does not show 100. Equal dates leave a length of zero that must
    // not be divided by, and 50 of 100 units gone gives 50.
    const struct {
        KT_GameTime start, end;
        const char* text;
    } cases[] = {{now + 100, now + 1000, "0"}, {now - 1000, now - 100, "0"}, {now, now, "0"}, {now - 50, now + 50, "50"}};
    for (const auto& c : cases) {
        league->season_start = c.start;
        league->season_end = c.end;
        EXPECT_EQ(Prime(5, 1168, league->id).text, c.text) << c.start << "-" << c.end;
    }

    cKT_Competition* running = KT_Get_Running_Competition(season_test::HOME_FIRST_LEAGUE);
    ASSERT_NE(running, nullptr);
    // Each team meets every other one as often as the play amount says, so 20 teams playing twice
    // would give 19 * 2 = 38 match days. The field shows the matches played before the slash and
    // this number after it.
    const int32_t matchdays =
        (static_cast<int32_t>(running->Get_Team_Amount()) - 1) * static_cast<int32_t>(running->Get_Play_Amount());
    r = Prime(5, 1167, league->id);
    EXPECT_EQ(r.text, std::to_string(Played()) + "/" + std::to_string(matchdays));
    EXPECT_EQ(r.linked_id, league->id);
}

TEST_F(CountryPrimers, TodaysCompetitionTakesTheFirstListedLeagueOrCup) {
    // An empty list and a league source: nothing to show.
    NDS_HarnessResult r = Prime(5, 617, league->id);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.text, "-");
    EXPECT_EQ(r.linked_id, cID());

    const cPnP_Competition* cup = game->core->pnp_comp_sys.Get(23);
    ASSERT_NE(cup, nullptr);
    ASSERT_TRUE(cup->Is_Cup_Type());
    // Word 0 stays empty and word 1 holds a club, so the search has to pass both before it reaches
    // the cup in word 2. The fallback word is filled at the same time to show that a listed
    // competition comes before it.
    flow.words[1] = cID(KTCORE_TYPEID_Club, 3);  // no competition: passed over
    flow.words[2] = cup->id;
    flow.words[cUI_FlowLink::FIXTURE_DAY_FALLBACK] = league->id;
    r = Prime(5, 617, cID());
    EXPECT_EQ(r.text, cup->Get_Full_Name());
    EXPECT_EQ(r.linked_id, cup->id);
    EXPECT_EQ(r.picture.AnimationID().GetValue(), 139572u);
    EXPECT_EQ(r.picture.SceneID(), cID(1, cup->tag));
    // With the cup taken out, the listed words hold no competition and the league in the fallback
    // word is used.
    flow.words[2] = cID();
    EXPECT_EQ(Prime(5, 617, cID()).linked_id, league->id);
    // Showing the field reads the day's list and must leave it for others.
    EXPECT_EQ(flow.cleared, 0);
}

TEST_F(CountryPrimers, TheFixtureDaysOfACompetitionInCalendarOrder) {
    std::vector<int32_t> expected;
    for (const auto& day : KT_Fixtures().Get_Days())
        if (day->Has_Definition_Fixture(league->id)) expected.push_back(static_cast<int32_t>(day->time));
    // The days are gathered in the order the fixture system holds them, so they are sorted by time
    // here; the store has to be in calendar order by itself.
    std::sort(expected.begin(), expected.end());
    ASSERT_FALSE(expected.empty());
    // A store of another kind becomes an integer store.
    const NDS_HarnessResult r = Prime(5, 412, league->id, NDS_HarnessMode::Display, 1);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.store_ints, expected);
    EXPECT_EQ(Prime(5, 412, league->id).result, 0);
}

TEST_F(CountryPrimers, CompetitionNamesFromADefinitionARunningCompetitionOrAFixture) {
    // The low 13 bits of the league's tag give the number of its scene, and the bits above are
    // masked off.
    const cID scene(1, static_cast<uint16_t>(league->tag & 0x1FFFu));
    NDS_HarnessResult r = Prime(5, 73, league->id);
    EXPECT_EQ(r.text, league->Get_Full_Name());
    EXPECT_EQ(r.linked_id, league->id);
    EXPECT_EQ(r.picture.SceneID(), scene);
    EXPECT_EQ(r.picture.AnimationID().GetValue(), 139572u);
    // Field 323 shows the short name where field 73 shows the full one, over the same scene.
    r = Prime(5, 323, league->id);
    EXPECT_EQ(r.text, league->Get_Short_Name());
    EXPECT_EQ(r.picture.SceneID(), scene);

    cKT_Competition* running = KT_Get_Running_Competition(season_test::HOME_FIRST_LEAGUE);
    ASSERT_NE(running, nullptr);
    cID running_id;
    running->Get_ID(&running_id);
    // A running competition has an id of its own. Name and link come from it, while the scene is
    // still that of its definition.
    r = Prime(5, 323, running_id);
    EXPECT_EQ(r.text, running->Get_Name());
    EXPECT_EQ(r.linked_id, running_id);
    EXPECT_EQ(r.picture.SceneID(), scene);

    // A league fixture names its competition's definition.
    cKT_Fix_Filter filter;
    cBPC_Filter<cID> fixtures;
    filter.list = &fixtures;
    filter.competition = league->id;
    ASSERT_GT(KT_Fixtures().Find_Fixtures(filter), 0);
    // The fixture is only a way to the competition here, so the link goes to the league and not to
    // the fixture given. Field 617 below does the opposite: it shows the same name but keeps the
    // fixture linked.
    r = Prime(5, 73, fixtures.GetAt(0));
    EXPECT_EQ(r.text, league->Get_Full_Name());
    EXPECT_EQ(r.linked_id, league->id);
    EXPECT_EQ(Prime(5, 617, fixtures.GetAt(0)).linked_id, fixtures.GetAt(0));
    EXPECT_EQ(Prime(5, 617, fixtures.GetAt(0)).text, league->Get_Full_Name());
    // Anything else resolves to nothing.
    for (cID other : {cID(), cID(KTCORE_TYPEID_Club, 1), cID(KTCORE_TYPEID_League, 120)})
        EXPECT_EQ(Prime(5, 73, other).result, 0) << other.GetValue();
}

TEST_F(CountryPrimers, RecordNumbersAreMaskedToTheirWidths) {
    // Every bit of the three numbers is set, which makes each show its largest value: two bits
    // from 11 give 3, three bits from 15 give 7, and in the other word four bits from 15 give 15.
    league->flags_b |= (0x3u << 11) | (0x7u << 15);
    league->flags_a |= 0xFu << 15;
    const struct {
        uint32_t field;
        int32_t value;
    } cases[] = {{1163, 3}, {1164, 7}, {581, 15}};
    for (const auto& c : cases) {
        const NDS_HarnessResult r = Prime(5, c.field, league->id);
        EXPECT_EQ(r.value, c.value) << c.field;
        EXPECT_EQ(r.text, std::to_string(c.value)) << c.field;
    }
    // Only the bits of these numbers are cleared, the rest of both words staying as they were. A
    // mask that is too wide or shifted would let a set neighbour through, and the value would not
    // be 0.
    league->flags_b &= ~((0x3u << 11) | (0x7u << 15));
    league->flags_a &= ~(0xFu << 15);
    for (const auto& c : cases) EXPECT_EQ(Prime(5, c.field, league->id).value, 0) << c.field;
    EXPECT_EQ(Prime(5, 1163, cID(KTCORE_TYPEID_Club, 1)).result, 0);
}

TEST_F(CountryPrimers, CountryAndCupListsAndTheInternationals) {
    // The source is empty, so these two cups come from the field itself and not from a country.
    const NDS_HarnessResult cups = Prime(5, 1185, cID(), NDS_HarnessMode::Display, 1);
    EXPECT_EQ(cups.store_items, (std::vector<uint32_t>{cID(KTCORE_TYPEID_Cup, 31).GetValue(),
                                                       cID(KTCORE_TYPEID_Cup, 32).GetValue()}));
    const cKT_Country* home = game->core->countries.Get(29);
    cBPC_Filter<cID> leagues;
    // The second argument chooses the leagues: false takes them all, as field 87 lists them, and
    // true only those in progress, as field 1165 does before adding the cups.
    home->Get_Leagues(&leagues, false);
    const NDS_HarnessResult all = Prime(5, 87, home->id, NDS_HarnessMode::Display, 1);
    EXPECT_EQ(all.store_count, leagues.GetCount());
    EXPECT_GT(all.store_count, 0);
    const NDS_HarnessResult both = Prime(11, 1165, home->id, NDS_HarnessMode::Display, 1);
    cBPC_Filter<cID> running;
    home->Get_Leagues(&running, true);
    EXPECT_EQ(both.store_count, running.GetCount() + 1);  // its leagues in progress and its one cup
    // Fields 82 and 34 need no source: the first lists every country of the game, the second the
    // six main ones. Without a store, field 34 answers 0.
    EXPECT_EQ(Prime(11, 82, cID(), NDS_HarnessMode::Display, 1).store_count, game->core->countries.GetCount());
    const NDS_HarnessResult main = Prime(11, 34, cID(), NDS_HarnessMode::Display, 1);
    EXPECT_EQ(main.store_count, 6);
    EXPECT_EQ(Prime(11, 34, cID()).result, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
