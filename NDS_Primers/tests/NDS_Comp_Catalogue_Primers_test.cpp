/** @file NDS_Comp_Catalogue_Primers_test.cpp Competition definitions, cup structures and the facility catalogue in a
 * game on the sample world, and the rules behind them on values the test chooses. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_PnP_Lookups.h"
#include "NDS_Catalogue_Primers.h"
#include "NDS_Comp_Definition_Primers.h"
#include "NDS_Facility_Primers.h"
#include "NDS_PrimerGame.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "cKT_Competition.h"
#include "cKT_NG_Cat_Facility.h"
#include "cKT_NG_Fac_Sys.h"
#include "cKT_NG_Facility.h"
#include "cKT_TypeInfo.h"
#include "cKT_User.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "cPnP_Competition.h"
#include "kt_core.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Checks the fields of contexts 15, 16 and 36 by running them through a harness and comparing the
// answers with the game's own definitions, running competitions and facility catalogue. Two rules,
// the cup stage format and the chart values, are called directly on chosen numbers and need no
// game. The other tests share one game started for the whole suite, so a test that changes a
// definition, a competition's flags or the user's facility puts the old value back. The build
// order is tested last on a system of its own, because it depends on the parent of the pressed
// button.
constexpr uint32_t kDefinitionContext = 15, kCupContext = 16, kCatalogueContext = 36;
// A day is 1440 and a week 7 * 1440 = 10080, so game times count minutes.
constexpr KT_GameTime kWeek = 10080, kDay = 1440;

TEST(CupStageFormats, FollowTheStageCount) {
    // The last three stages are counted from the end as 16 - (n - k): stage 4 of 6 gives 14, and
    // so do 1 of 3 and 2 of 4. Earlier stages count up from 5, so stage 3 of 6 gives 7. Without
    // stages the format is 0.
    const struct {
        int32_t k, n;
        uint32_t format;
    } cases[] = {{1, 0, 0}, {1, 6, 5}, {3, 6, 7}, {4, 6, 14}, {5, 6, 15}, {6, 6, 16}, {1, 3, 14}, {2, 4, 14}};
    for (const auto& c : cases) EXPECT_EQ(NDS_Comp_Def_Stage_Format(c.k, c.n), c.format) << c.k << " of " << c.n;
}

TEST(CatalogueChart, ValuesByKind) {
    cKT_NG_Cat_Facility e;
    const float q[5] = {0.2f, 0.4f, 0.6f, 0.8f, 1.2f};
    std::copy(q, q + 5, e.percentages);
    e.rate_a = 1.27f;
    float v[5] = {};
    // With false the five percentages come through as they are, even the 1.2 that lies above 1.
    ASSERT_EQ(NDS_Catalogue_Chart_Values(e, false, v), 5);
    for (int32_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(v[i], q[i]) << "the pentagon shows Q" << i + 1;
    // With true the kind decides both the number of values and their order. Kinds 3 and 4 give a
    // single value; the zeros after it are filler and are not compared.
    const struct {
        uint32_t kind;
        int32_t count;
        float values[5];
    } cases[] = {
        {2, 5, {1.0f, 0.4f, 0.3f, 0.6f, 0.9f}},
        {1, 5, {1.0f, 1.0f, 0.6f, 0.4f, 0.3f}},
        {3, 1, {1.0f, 0, 0, 0, 0}},
        {4, 1, {1.0f, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        e.kind = c.kind;
        float got[5] = {};
        // The count is asserted first because it bounds the loop over the results.
        ASSERT_EQ(NDS_Catalogue_Chart_Values(e, true, got), c.count) << c.kind;
        for (int32_t i = 0; i < c.count; ++i) EXPECT_NEAR(got[i], c.values[i], 1e-5f) << c.kind << " value " << i;
    }
    // Nothing under a thousandth.
    e.kind = 2;
    e.rate_a = 0.0f;
    std::fill(e.percentages, e.percentages + 5, 0.0f);
    ASSERT_EQ(NDS_Catalogue_Chart_Values(e, true, v), 5);
    // All inputs are zero here, yet each value is lifted to 0.001.
    for (float x : v) EXPECT_FLOAT_EQ(x, 0.001f);
}

class CompCataloguePrimers : public nds_primer_test::PrimerGameSuite {
protected:
    // Runs once for the suite, so changes to the game carry over from one test to the next unless
    // they are undone.
    static void SetUpTestSuite() { Start_Game(4242); }
    // The default store kind 0 primes without a store, which the list fields for clubs and buyable
    // facilities answer with 0.
    NDS_HarnessResult Field(uint32_t context, uint32_t field, cID source, int32_t store_kind = 0,
                            NDS_HarnessMode mode = NDS_HarnessMode::Display) {
        NDS_HarnessCase c;
        c.context = context;
        c.field = field;
        c.source = source;
        c.store_kind = store_kind;
        c.mode = mode;
        return harness.Run(c);
    }
    // The first definition whose running competition is there (or not).
    cPnP_Competition* Definition(bool running, bool cup = false) {
        cPnP_Comp_Sys& sys = game->core->pnp_comp_sys;
        for (int32_t i = 1; i <= cPnP_Competition::MAX_INDEX; ++i) {
            cPnP_Competition* d = sys.Get(i);
            // Empty slots and definitions whose ID has index 0 are skipped before the running
            // competition is looked up.
            if (d == nullptr || d->id.GetItemIndex() == 0 || d->Is_Cup_Type() != cup) continue;
            if ((KT_Get_Running_Competition(d->Get_Index()) != nullptr) == running) return d;
        }
        return nullptr;
    }
    NDS_PrimerHarness harness;
};

TEST_F(CompCataloguePrimers, ADefinitionThatIsNotRunningShowsNoDatesButLinks) {
    // A running league loses its running competition for the test.
    cPnP_Competition* d = Definition(true);
    ASSERT_NE(d, nullptr);
    const cID main = d->main_competition;
    // Clearing this link is what makes the definition count as not running. The checks up to the
    // restore are EXPECTs, which carry on after a failure, so the link is put back.
    d->main_competition = cID();
    const NDS_HarnessResult official = Field(kDefinitionContext, 154, d->id);
    EXPECT_EQ(official.result, 1);
    EXPECT_EQ(official.text, "-");
    // The link leads to the definition itself, since there is no running competition to point to.
    EXPECT_EQ(official.linked_id, d->id);
    for (uint32_t field : {152u, 153u, 148u, 151u}) EXPECT_EQ(Field(kDefinitionContext, field, d->id).result, 0) << field;
    const NDS_HarnessResult windows = Field(kDefinitionContext, 156, d->id);
    EXPECT_EQ(windows.result, 1);
    // The field still answers 1, but with an empty text and not the dash of field 154.
    EXPECT_EQ(windows.text, "");
    EXPECT_EQ(Field(kDefinitionContext, 582, d->id, cNDS_Base_Store::ID).store_count, 0);
    d->main_competition = main;
}

TEST_F(CompCataloguePrimers, RunningDefinitionsShowTheirDatesRulesAndClubs) {
    cPnP_Competition* d = Definition(true);
    ASSERT_NE(d, nullptr);
    cKT_Competition* running = KT_Get_Running_Competition(d->Get_Index());
    const uint32_t saved_a = d->value_3, saved_b = d->value_4;
    // Two different values show that fields 149 and 150 each read their own member.
    d->value_3 = 5;
    d->value_4 = 2;
    EXPECT_EQ(Field(kDefinitionContext, 149, d->id).value, 5);
    EXPECT_EQ(Field(kDefinitionContext, 150, d->id).value, 2);
    d->value_3 = saved_a;
    d->value_4 = saved_b;
    const NDS_HarnessResult official = Field(kDefinitionContext, 154, d->id);
    // The spaces matter: a definition that is not running shows a bare dash, which this search
    // does not find.
    EXPECT_NE(official.text.find(" - "), std::string::npos) << official.text;
    const NDS_HarnessResult start = Field(kDefinitionContext, 152, d->id);
    EXPECT_EQ(start.result, 1);
    EXPECT_NE(start.text, "-");
    const NDS_HarnessResult teams = Field(kDefinitionContext, 148, d->id);
    EXPECT_EQ(teams.value, static_cast<int32_t>(running->Get_Team_Amount()));
    cID running_id;
    running->Get_ID(&running_id);
    // Unlike field 154 without a running competition, the team count links to the running
    // competition and not to the definition.
    EXPECT_EQ(teams.linked_id, running_id);

    // The clubs of its table, by their names' string numbers.
    const NDS_HarnessResult clubs = Field(kDefinitionContext, 582, d->id, cNDS_Base_Store::INT);
    ASSERT_EQ(clubs.result, 1);
    // At least two clubs are needed for the order check below to mean anything.
    ASSERT_GT(clubs.store_count, 1);
    uint32_t last = 0;
    for (uint32_t item : clubs.store_items) {
        const cKT_Club* club = game->core->clubs.Find(cID::FromValue(item));
        ASSERT_NE(club, nullptr);
        // The clubs must come in rising order of their name's string number; equal numbers are
        // allowed.
        EXPECT_GE(club->name_ref, last);
        last = club->name_ref;
    }
    EXPECT_EQ(Field(kDefinitionContext, 582, d->id).result, 0) << "no store";
    // No definition: the lists' fields answer 1, the others 0.
    const cID none(KTCORE_TYPEID_League, 126);
    EXPECT_EQ(Field(kDefinitionContext, 419, none).result, 1);
    EXPECT_EQ(Field(kDefinitionContext, 418, none, cNDS_Base_Store::ID).result, 1);
    EXPECT_EQ(Field(kDefinitionContext, 149, none).result, 0);
}

TEST_F(CompCataloguePrimers, TheWeekSelectorCountsWholeWeeks) {
    cPnP_Competition* d = Definition(true);
    ASSERT_NE(d, nullptr);
    cKT_Competition* running = KT_Get_Running_Competition(d->Get_Index());
    const KT_GameTime start = d->season_start, end = d->season_end;
    const uint32_t flags = running->flags;
    // Positions are the whole weeks of the season plus one: 20 weeks and 3 days give 21, and one
    // minute short of a week gives 1. Unscheduled fixtures, an end before the start and a start of
    // 0 each fall back to 1, although the span from 0 to 100000 would hold 9 whole weeks.
    const struct {
        KT_GameTime start, end;
        bool scheduled;
        int32_t positions;
    } cases[] = {
        {100000, 100000 + 20 * kWeek + 3 * kDay, true, 21},
        {100000, 100000 + 20 * kWeek + 3 * kDay, false, 1},
        {100000 + kWeek, 100000, true, 1},
        {0, 100000, true, 1},
        {100000, 100000 + kWeek - 1, true, 1},
    };
    for (const auto& c : cases) {
        d->season_start = c.start;
        d->season_end = c.end;
        // Just the scheduling bit is set or cleared; the competition's other flags stay as they
        // were.
        running->flags = c.scheduled ? (flags | cKT_Competition::FIXTURES_SCHEDULED)
                                     : (flags & ~cKT_Competition::FIXTURES_SCHEDULED);
        EXPECT_EQ(Field(kDefinitionContext, 419, d->id, 0, NDS_HarnessMode::Range).result, c.positions)
            << c.start << " to " << c.end;
    }
    // The real season must be back before the row check below, which takes its number of positions
    // from it.
    d->season_start = start;
    d->season_end = end;
    running->flags = flags;

    // A row an offset pushed past the weeks (up to the largest word) shows nothing.
    const int32_t weeks = Field(kDefinitionContext, 419, d->id, 0, NDS_HarnessMode::Range).result;
    for (int32_t offset : {weeks, INT32_MAX}) {
        // The case is built by hand because the Field helper has no row offset.
        NDS_HarnessCase c;
        c.context = kDefinitionContext;
        c.field = 419;
        c.source = d->id;
        c.store_kind = cNDS_Base_Store::ID;
        c.row_offset = offset;
        const NDS_HarnessResult r = harness.Run(c);
        EXPECT_EQ(r.result, 0) << offset;
        EXPECT_EQ(r.text, "-") << offset;
    }
}

TEST_F(CompCataloguePrimers, CupMonthsAndALeaguesStages) {
    cPnP_Competition* league = Definition(true);
    ASSERT_NE(league, nullptr);
    for (uint32_t field : {702u, 420u}) {
        const NDS_HarnessResult r = Field(kCupContext, field, league->id, cNDS_Base_Store::ID);
        EXPECT_EQ(r.result, 1) << field;
        // A league is a valid definition with nothing to list, so the answer is 1 with an empty
        // store.
        EXPECT_EQ(r.store_count, 0) << field << ": a league has no cup stages";
    }
    EXPECT_TRUE(NDS_Comp_Def_Stage_Order(*league).empty());
    // An ID without a definition behind it answers 0, which sets it apart from the league above.
    EXPECT_EQ(Field(kCupContext, 702, cID(KTCORE_TYPEID_Cup, 126), cNDS_Base_Store::ID).result, 0);
    // The stand-in element stands at position 0: the first month.
    const NDS_HarnessResult month = Field(kCupContext, 704, league->id);
    EXPECT_EQ(month.result, 1);
    EXPECT_EQ(month.text, KT_Get_Core_String(207));
    EXPECT_EQ(month.value, 0);
    EXPECT_EQ(month.linked_id, league->id);
}

TEST_F(CompCataloguePrimers, CatalogueFiguresAndTexts) {
    ASSERT_NE(KT_Fac_Sys, nullptr);
    const cKT_NG_Cat_Facility* e = nullptr;
    // Catalogue indexes can have gaps, so the search goes on to the first index that holds an
    // entry.
    for (int32_t i = 1; i <= KT_Fac_Sys->GetHighest() && e == nullptr; ++i) e = KT_Fac_Sys->Get(i);
    ASSERT_NE(e, nullptr);
    const cID id = Make_CatalogueFacility_ID(static_cast<uint16_t>(e->index));
    const NDS_HarnessResult name = Field(kCatalogueContext, 739, id);
    EXPECT_EQ(name.result, 1);
    EXPECT_EQ(name.text, KT_Fac_Sys->Get_Facility_Name(static_cast<int32_t>(e->index)));
    EXPECT_EQ(name.picture.SceneID().GetValue(), e->reference_a);
    EXPECT_EQ(name.linked_id, id);
    const NDS_HarnessResult level = Field(kCatalogueContext, 745, id);
    EXPECT_EQ(level.value, static_cast<int32_t>(e->level));
    // The 3 sits in the upper 16 bits and the level is added to the base index, so each level has
    // its own icon: level 2 gives 196608 + 10448 + 2 = 207058.
    EXPECT_EQ(level.picture.IconID().GetValue(), (3u << 16) + 10448u + e->level);
    const NDS_HarnessResult duration = Field(kCatalogueContext, 897, id);
    // The build time is kept in days and this field gives it in minutes: 30 days become 43200.
    // Field 744 gives the plain number of days.
    EXPECT_EQ(duration.value, static_cast<int32_t>(e->value_a) * 1440);
    EXPECT_EQ(duration.text, "");
    EXPECT_EQ(Field(kCatalogueContext, 744, id).value, static_cast<int32_t>(e->value_a));
    // The world gives every entry its build time.
    for (int32_t i = 1; i <= KT_Fac_Sys->GetHighest(); ++i) {
        if (const cKT_NG_Cat_Facility* entry = KT_Fac_Sys->Get(i)) {
            EXPECT_GT(entry->value_a, 0u) << i;
        }
    }
    // Fields 802 to 806 each show one percentage as a whole number with the fraction dropped, so
    // 0.5 gives 50.
    for (int32_t q = 0; q < 5; ++q)
        EXPECT_EQ(Field(kCatalogueContext, 802u + static_cast<uint32_t>(q), id).value,
                  static_cast<int32_t>(e->percentages[q] * 100.0f))
            << q;
    const NDS_HarnessResult quality = Field(kCatalogueContext, 751, id, cNDS_Base_Store::ID);
    ASSERT_EQ(quality.result, 1);
    // Field 751 puts all five percentages into one store; the size is asserted before the first is
    // read.
    ASSERT_EQ(quality.store_ints.size(), 5u);
    EXPECT_EQ(quality.store_ints[0], static_cast<int32_t>(e->percentages[0] * 100.0f));
    EXPECT_EQ(quality.picture.SceneID().GetValue(), 75342u);

    // An index the catalogue lacks: the value fields answer 1 with nothing, the pictures' fields 0.
    const cID missing = Make_CatalogueFacility_ID(127);
    // The check applies just when index 127 is free in the catalogue.
    if (KT_Fac_Sys->Get(127) == nullptr) {
        const NDS_HarnessResult nothing = Field(kCatalogueContext, 739, missing);
        EXPECT_EQ(nothing.result, 1);
        EXPECT_EQ(nothing.text, "-");
        for (uint32_t field : {897u, 751u, 1188u}) EXPECT_EQ(Field(kCatalogueContext, field, missing, 4).result, 0) << field;
    }
    // Run for display, field 793 gives its text; the same field primed with the submit flag places
    // a build order.
    EXPECT_EQ(Field(kCatalogueContext, 793, id).text, KT_Get_Core_String(360));
    EXPECT_EQ(Field(kCatalogueContext, 1140, id).result, 0);
    EXPECT_EQ(Field(kCatalogueContext, 845, id).result, 0);
}

TEST_F(CompCataloguePrimers, BuyableListsLeaveOutTheUsersOwnFacility) {
    ASSERT_NE(KT_Fac_Sys, nullptr);
    cKT_User* user = KT_Current_User();
    ASSERT_NE(user, nullptr);
    // Each list field covers one facility kind, and the user holds one facility of each kind.
    const struct {
        uint32_t field;
        int32_t kind;
    } cases[] = {{741, 1}, {742, 2}, {743, 3}, {1111, 4}};
    for (const auto& c : cases) {
        cKT_NG_Facility* own = user->facilities.Get_Facility(c.kind);
        ASSERT_NE(own, nullptr);
        std::vector<cID> every;
        KT_Fac_Sys->List_Available(every, static_cast<uint32_t>(c.kind), -1);
        // A kind with nothing available has no first entry to hand to the user.
        if (every.empty()) continue;
        // The user holds the first entry of the kind; the list is the kind's available entries without it.
        const cID held = every.front();
        const int32_t saved = own->catalogue_index;
        own->catalogue_index = held.GetItemIndex();
        // The list is taken again after the change, so the expectation and the primer both work on
        // the same state of the user.
        KT_Fac_Sys->List_Available(every, static_cast<uint32_t>(c.kind), -1);
        // Removing the held entry keeps the others in order, which the comparison by position
        // below relies on.
        every.erase(std::remove(every.begin(), every.end(), held), every.end());
        const NDS_HarnessResult list = Field(kCatalogueContext, c.field, cID(), cNDS_Base_Store::INT);
        // Restored before the ASSERTs, since a failing one leaves the test at once and the shared
        // game would keep the changed facility.
        own->catalogue_index = saved;
        ASSERT_EQ(list.result, 1) << c.field;
        ASSERT_EQ(list.store_items.size(), every.size()) << c.field;
        for (size_t i = 0; i < every.size(); ++i) EXPECT_EQ(list.store_items[i], every[i].GetValue()) << c.field;
        for (uint32_t item : list.store_items) {
            const cKT_NG_Cat_Facility* e = KT_Fac_Sys->Get(cID::FromValue(item).GetItemIndex());
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->kind, static_cast<uint32_t>(c.kind)) << c.field;
        }
        EXPECT_EQ(Field(kCatalogueContext, c.field, cID()).result, 0) << "no store";
    }
}

// The build order changes the facility the button's parent is bound to, as the user holds it (the game keeps his
// facilities in him, not in a lookup), to the entry the order is primed for; a parent bound to anything else, or
// none, orders nothing.
TEST_F(CompCataloguePrimers, TheBuildOrderChangesTheFacilityItsParentIsBoundTo) {
    ASSERT_NE(KT_Fac_Sys, nullptr);
    cKT_User* user = KT_Current_User();
    ASSERT_NE(user, nullptr);
    // A separate system with just the facility primers registered gives direct access to the order
    // function.
    cNDS_System nds;
    NDS_Register_NG_Facility_Primers(nds);
    const NDS_PrimerFunction order = nds.Get_Primer(kCatalogueContext, 793);
    ASSERT_NE(order, nullptr);
    // Each call gets a fresh record, so nothing from an earlier order carries over. The record
    // names the entry to build; the facility to change comes from the button's parent.
    const auto submit = [order](cUI_Base* button, cID entry) {
        cNDS_Prime p;
        p.element = button;
        p.flags = cNDS_Prime::FLAG_SUBMIT;
        p.source_id = entry;
        return order(&p);
    };
    for (int32_t kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        cKT_NG_Facility* own = user->facilities.Get_Facility(kind);
        ASSERT_NE(own, nullptr);
        // A change already under way would make the order below be refused, so none may be pending
        // at the start.
        ASSERT_FALSE(own->Is_Change_Pending());
        std::vector<cID> entries;
        KT_Fac_Sys->List_Available(entries, static_cast<uint32_t>(kind), -1);
        ASSERT_FALSE(entries.empty());
        const cID entry = entries.back();
        cUI_Base parent, button;
        // The order follows this link upwards, so the tests bind the parent and leave the button
        // itself unbound.
        button.SetParent(&parent, nullptr, false);
        // Bound to the club, or not bound: no facility to change.
        parent.GetNDSID().SetSourceID(user->Get_Club_ID(nullptr));
        EXPECT_EQ(submit(&button, entry), 0);
        parent.GetNDSID().SetSourceID(cID());
        EXPECT_EQ(submit(&button, entry), 0);
        cUI_Base orphan;
        EXPECT_EQ(submit(&orphan, entry), 0);
        // None of the three refused orders may have started a change.
        EXPECT_FALSE(own->Is_Change_Pending());
        // Bound to the facility as the user's facility fields link it.
        const cID facility = NDS_Resolve_Facility(own->id) == own ? own->id : cID();
        ASSERT_NE(facility.GetItemIndex(), 0) << "the facility found by its own ID";
        parent.GetNDSID().SetSourceID(facility);
        EXPECT_EQ(submit(&button, entry), 1);
        EXPECT_TRUE(own->Is_Change_Pending());
        // An accepted order records the entry as the target and leaves the change pending.
        EXPECT_EQ(own->target, entry);
        // One change at a time.
        EXPECT_EQ(submit(&button, entries.front()), 0);
        // The refused second order must not replace the first one's target.
        EXPECT_EQ(own->target, entry);
        // Takes the order back so that the shared game holds no pending change afterwards.
        own->Cancel_Change();
        // Unlinks the button before both elements go out of scope.
        button.SetParent(nullptr, nullptr, false);
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
