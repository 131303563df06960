/** @file NDS_Facility_Primers_test.cpp The facility context over the sample world's user and his four facilities. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_SeasonRun.h"
#include "NDS_Facility_Primers.h"
#include "NDS_PrimerHarness.h"
#include "NDS_UserGame.h"
#include "NDS_Primers.h"
#include "cKT_NG_Club_Facilities.h"
#include "cKT_NG_Fac_Sys.h"
#include "cKT_Person.h"
#include "cKT_Stadium.h"
#include "cKT_User.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cUI_3DPent.h"
#include "cUI_3DPieChart.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// The context number given to the harness with a field. The registrar test also expects it in
// every slot the registrar fills.
constexpr uint32_t CONTEXT = 25;

// The level is kept less one in a three-bit field of the flags, so 1 to 8 fit: level 1 is stored
// as 0 and level 8 as 7. The mask empties the field first, or old bits would mix with the new, and
// it leaves the other flags alone. A level outside 1 to 8 would spill into the neighbouring bits.
void Set_Level_Of(cKT_NG_Facility& f, int32_t level) {
    f.flags = (f.flags & ~(7u << cKT_NG_Base::LEVEL_SHIFT)) | (static_cast<uint32_t>(level - 1) << cKT_NG_Base::LEVEL_SHIFT);
}

// Runs the facility primers on the current user's own records. SetUp stores the four facility
// records and the clock and TearDown writes them back, so a test may change the facilities without
// undoing it. Most fields go through the harness with Prime; a test that needs its own store or
// chart in hand calls the primer with Run.
class FacilityPrimers : public NDS_User_Game_Suite {
protected:
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        user = KT_Current_User();
        ASSERT_NE(user, nullptr);
        centre = &user->facilities.training_centre;
        // Index 0 stands for no catalogue entry, and several tests read the centre's entry.
        ASSERT_NE(centre->catalogue_index, 0);
        // Kinds count from 1 and the saved records from 0, so kind 4 goes to saved[3]. TearDown
        // uses the same mapping.
        for (int32_t kind = 1; kind <= 4; ++kind) {
            ASSERT_NE(user->facilities.Get_Facility(kind), nullptr);
            user->facilities.Get_Facility(kind)->Write_Record(saved[kind - 1]);
        }
        saved_now = game->core->clock.now;
        NDS_InstallPrimers();
    }
    // GoogleTest calls this even when an ASSERT in SetUp has failed, so both pointers may still be
    // null here.
    void TearDown() override {
        if (game == nullptr || user == nullptr) return;
        // A test may have set the current user to null; the member still holds him.
        game->core->users.current_user = user;
        game->core->clock.now = saved_now;
        for (int32_t kind = 1; kind <= 4; ++kind) user->facilities.Get_Facility(kind)->Read_Record(saved[kind - 1]);
        // Takes out the registrars that NDS_InstallPrimers put in, so the next SetUp installs them
        // afresh.
        cNDS_System::Clear_Step_Registrars();
    }

    static cID Id_Of(const cKT_NG_Facility& f) {
        cID id;
        f.Get_ID(&id);
        return id;
    }
    // With submit the field is run as a press instead of a plain display, which matters for the
    // repair button: a display must not start the repair.
    NDS_HarnessResult Prime(uint32_t field, cID source, bool submit = false) {
        NDS_HarnessCase c;
        c.context = CONTEXT;
        c.field = field;
        c.source = source;
        if (submit) c.mode = NDS_HarnessMode::Submission;
        return harness.Run(c);
    }
    NDS_HarnessResult Prime(uint32_t field) { return Prime(field, Id_Of(*centre)); }

    // A primer run directly on a record with the store and element the test gives.
    static int32_t Run(NDS_PrimerFunction primer, cID source, cNDS_Store* store, cUI_Base* element,
                       cNDS_Prime& record) {
        // The record is filled by hand in place of the harness, so the caller can pass a null
        // store or element and afterwards look into the store, the chart and the record it gave.
        record.source_id = source;
        record.store = store;
        record.element = element;
        return primer(&record);
    }

    void Set_Level(int32_t level) { Set_Level_Of(*centre, level); }

    NDS_PrimerHarness harness;
    cKT_User* user = nullptr;
    cKT_NG_Facility* centre = nullptr;
    // One raw record for each kind, at kind - 1, written by Write_Record and read back by
    // Read_Record.
    uint8_t saved[4][cKT_NG_Facility::RECORD_SIZE] = {};
    KT_GameTime saved_now = 0;
};

TEST_F(FacilityPrimers, RegistersItsFieldsAtTheFacilityContextAtStep14) {
    const NDS_PrimerHarness::RegistrarReport report = harness.CheckRegistrar(NDS_Register_Facility_Primers);
    EXPECT_EQ(report.slots.size(), 55u);
    for (const auto& slot : report.slots) EXPECT_EQ(slot.first, static_cast<int32_t>(CONTEXT)) << slot.second;
    EXPECT_TRUE(report.messages.empty());
    // The registrar must also be the one installed at step 14, which SetUp has already done
    // through NDS_InstallPrimers.
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(14), NDS_Register_Facility_Primers);
}

// A table of states: a row's setter changes the training centre, then one field is primed and its
// text, number and linked ID are compared. The number is checked apart from the text because some
// fields show "-" and still carry a value, such as the repair time and cost.
TEST_F(FacilityPrimers, FacilityFieldsShowItsState) {
    struct Case {
        std::string name;
        std::function<void(cKT_NG_Facility&)> set;
        uint32_t field;
        std::string text;
        int32_t value;
        bool links_facility;
    };
    // These helpers return a setter instead of acting at once, because the facility is reset
    // before a row runs. They capture by value, as the arguments are gone by then.
    const auto level = [](int32_t l) { return [l](cKT_NG_Facility& f) { Set_Level_Of(f, l); }; };
    const auto values = [](int32_t l, float v) {
        return [l, v](cKT_NG_Facility& f) {
            Set_Level_Of(f, l);
            for (float& value : f.values) value = v;
        };
    };
    // The end time is worked out when the setter runs, from the clock of that moment. Zero stays
    // zero, which means nothing is under way. Days are rounded up: 1441 minutes left show 2, and
    // 1440 show 1.
    const auto left = [](KT_GameTime minutes) {
        return [minutes](cKT_NG_Facility& f) { f.end_time = minutes == 0 ? 0 : KT_Now() + minutes; };
    };
    // The price is fixed so that the cost row can be worked out: 50000 * 0.2 * (0.1 * 4) * 2 days
    // comes to about 8000.
    const auto wear = [](float condition, float rate) {
        return [condition, rate](cKT_NG_Facility& f) {
            f.condition = condition;
            f.wear = rate;
            f.price = 50000;
        };
    };
    const std::string poor = KT_Get_Core_String(149), fair = KT_Get_Core_String(245), good = KT_Get_Core_String(148);
    // Percentages are not all made alike: a condition of 0.456 is rounded to 46, while a rating of
    // 0.759 is cut to 75. A condition that is not a number reads as 0, and a band value past full
    // gives the same band as full.
    const Case cases[] = {
        {"highest level", level(8), 348, "8", 8, false},
        {"lowest level", level(1), 348, "1", 1, false},
        {"band at nothing", values(8, 0.0f), 846, poor, 1, true},
        {"band at 0.4 of level 8", values(8, 0.4f), 846, fair, 2, true},
        {"band at full", values(8, 1.0f), 846, good, 6, true},
        {"band past full", values(8, 3.0f), 846, good, 6, true},
        {"a day and a minute left", left(1441), 814, "2", 2, true},
        {"a day left", left(1440), 814, "1", 1, true},
        {"nothing left", left(0), 814, "0", 0, true},
        {"condition not a number", wear(std::numeric_limits<float>::quiet_NaN(), 0.0f), 786, "0", 0, true},
        {"condition 0.456", wear(0.456f, 0.0f), 786, "46", 46, true},
        {"perfect condition: no repair", wear(1.0f, 0.1f), 833, "-", 0, true},
        {"half condition at 0.1 a day: 2 days", wear(0.5f, 0.1f), 833, "-", 2 * 1440, true},
        {"no wear: no repair", wear(0.5f, 0.0f), 833, "-", 0, true},
        {"cost of 2 days", wear(0.5f, 0.1f), 832, "-", static_cast<int32_t>(50000.0f * 0.2f * (0.1f * 4.0f) * 2.0f),
         true},
        {"rating 3", [](cKT_NG_Facility& f) { f.values[3] = 0.759f; }, 809, "75", 75, true},
    };
    for (const Case& c : cases) {
        // Restoring and setting up again starts a row from the stored facility; otherwise the
        // condition or end time of one row would carry over into the next.
        TearDown();
        SetUp();
        c.set(*centre);
        const NDS_HarnessResult r = Prime(c.field);
        EXPECT_EQ(r.result, 1) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.value, c.value) << c.name;
        // An empty ID is expected where the field links nothing, so a link that appears unasked
        // also fails.
        EXPECT_EQ(r.linked_id, c.links_facility ? Id_Of(*centre) : cID()) << c.name;
    }
}

TEST_F(FacilityPrimers, LevelIconIsTheLevelsTexture) {
    for (int32_t level : {1, 8}) {
        Set_Level(level);
        const NDS_HarnessResult r = Prime(766);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.value, level);
        // The icons run in level order from one base: level 1 is item 10449 and level 8 is item
        // 10456.
        EXPECT_EQ(r.picture.IconID(), cID(3, static_cast<uint16_t>(10448 + level)));
        EXPECT_EQ(r.linked_id, Id_Of(*centre));
    }
}

TEST_F(FacilityPrimers, StatusAndRepairOrder) {
    // The texts must exist first, since two strings that both fell back to the same placeholder
    // would compare equal and prove nothing.
    for (int32_t index : {148, 149, 245, 339, 375, 376, 377}) EXPECT_STRNE(KT_Get_Core_String(index), KT_NOT_LOCALISED);
    EXPECT_EQ(Prime(794).text, KT_Get_Core_String(339));
    // Shown, the repair button starts nothing; pressed, it starts the repair.
    EXPECT_EQ(Prime(1029).text, KT_Get_Core_String(377));
    EXPECT_FALSE(centre->Is_Busy());
    EXPECT_EQ(Prime(1029, Id_Of(*centre), true).result, 1);
    EXPECT_TRUE(centre->Is_Busy());
    EXPECT_EQ(Prime(794).text, KT_Get_Core_String(376));
    EXPECT_EQ(Prime(794).linked_id, Id_Of(*centre));
    // The facility is still busy with its repair here, so this shows that a pending change takes
    // precedence over a repair in the status text.
    centre->flags |= cKT_NG_Base::FLAG_CHANGE_PENDING;
    EXPECT_EQ(Prime(794).text, KT_Get_Core_String(375));
}

TEST_F(FacilityPrimers, PendingChangeNamesItsTarget) {
    // With no change under way the field still succeeds, but shows "-" and links nothing.
    const NDS_HarnessResult idle = Prime(837);
    EXPECT_EQ(idle.result, 1);
    EXPECT_EQ(idle.text, "-");
    EXPECT_EQ(idle.linked_id, cID());
    std::vector<cID> next;
    // The target comes from the catalogue's own list of next levels, so Start_Change gets an index
    // that exists.
    ASSERT_GT(KT_Fac_Sys->List_Next_Level(next, centre->catalogue_index, 0), 0);
    const int32_t target = next.front().GetItemIndex();
    ASSERT_EQ(centre->Start_Change(target), 1);
    const NDS_HarnessResult pending = Prime(837);
    EXPECT_EQ(pending.text, KT_Fac_Sys->Get_Facility_Name(target));
    // The link leads to the catalogue entry of the target and not to the facility being changed.
    EXPECT_EQ(pending.linked_id, cID(KTCORE_TYPEID_CatalogueFacility, static_cast<uint16_t>(target)));
    // The change's length and end, in days, minutes and as a date; half of ten days done.
    centre->duration = 10;
    // Five days remain of ten, so field 814 gives 5 and field 813 gives 50%. Field 896 gives the
    // whole length in minutes, 10 * 1440 = 14400.
    centre->end_time = KT_Now() + 5 * 1440;
    EXPECT_EQ(Prime(765).text, "10");
    EXPECT_EQ(Prime(896).value, 10 * 1440);
    EXPECT_EQ(Prime(839).value, static_cast<int32_t>(centre->end_time));
    EXPECT_EQ(Prime(813).text, "50%");
    EXPECT_EQ(Prime(814).value, 5);
}

TEST_F(FacilityPrimers, CatalogueFieldsWithAndWithoutAnEntry) {
    const cKT_NG_Cat_Facility* entry = cKT_NG_Facility::Catalogue_Entry(centre->catalogue_index);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Prime(1037).text, centre->Get_Catalogue_Name());
    EXPECT_EQ(Prime(772).value, static_cast<int32_t>(entry->raw_rate));
    EXPECT_EQ(Prime(767).value, static_cast<int32_t>(entry->value_b));
    // This rate is rounded as a percentage, unlike the two plain casts above: 0.125 would give 13,
    // not 12.
    EXPECT_EQ(Prime(771).value, static_cast<int32_t>(std::lround(entry->rate_a * 100.0f)));
    const NDS_HarnessResult named = Prime(795);
    EXPECT_EQ(named.text, centre->Get_Name_Text());
    EXPECT_EQ(named.picture.SceneID().GetValue(), entry->reference_a);
    EXPECT_EQ(named.picture.AnimationID().GetValue(), entry->reference_b);

    // A catalogue index past the catalogue reads as no entry.
    centre->catalogue_index = KT_Fac_Sys->GetHighest() + 1;
    const struct {
        uint32_t field;
        std::string text;
        int32_t value;
    } none[] = {{1037, "Unknown", 0}, {1036, "Unknown", 0}, {772, "0", 0}, {767, "0", 0}, {771, "0", 0}};
    for (const auto& c : none) {
        const NDS_HarnessResult r = Prime(c.field);
        EXPECT_EQ(r.result, 1) << c.field;
        EXPECT_EQ(r.text, c.text) << c.field;
        EXPECT_EQ(r.value, c.value) << c.field;
    }
    // The facility itself still exists, but its scene came from the entry, so the picture stays
    // empty.
    EXPECT_EQ(Prime(795).picture.SceneID(), cID());
}

// The result differs from field to field when no facility is found, so it is listed by field. The
// "-" text and the empty link are the same for all of them.
TEST_F(FacilityPrimers, WithoutAFacilityEachFieldGivesItsResult) {
    const struct {
        uint32_t field;
        int32_t result;
    } cases[] = {{348, 1}, {766, 0}, {794, 1}, {1029, 1}, {786, 1}, {814, 1}, {765, 0}, {770, 0}, {764, 0},
                 {1037, 1}, {837, 1}, {795, 1}, {1187, 0}, {1083, 0}, {768, 0}, {792, 0}, {1141, 0}, {347, 1}};
    // No ID; a club's ID; a medical centre ID of another club.
    const cID sources[] = {cID(), user->Get_Club_ID(nullptr),
                           cID(KTCORE_TYPEID_MedicalCentre,
                               static_cast<uint16_t>(Id_Of(user->facilities.medical_centre).GetItemIndex() + 1))};
    for (cID source : sources) {
        for (const auto& c : cases) {
            // The repair button is run as a press, the one case here that could start something.
            // The check after the loops shows that the user's own centre was not touched.
            const NDS_HarnessResult r = Prime(c.field, source, c.field == 1029);
            EXPECT_EQ(r.result, c.result) << c.field << " " << source.GetValue();
            EXPECT_EQ(r.text, "-") << c.field;
            EXPECT_EQ(r.linked_id, cID()) << c.field;
        }
    }
    EXPECT_FALSE(centre->Is_Busy());
}

TEST_F(FacilityPrimers, EachOfTheUsersFacilitiesResolvesByItsOwnID) {
    for (int32_t kind = 1; kind <= 4; ++kind) {
        cKT_NG_Facility* f = user->facilities.Get_Facility(kind);
        EXPECT_EQ(NDS_Resolve_Facility(Id_Of(*f)), f) << kind;
    }
    // The general facility type with the centre's item index also leads to the training centre.
    EXPECT_EQ(NDS_Resolve_Facility(cID(KTCORE_TYPEID_Facility, Id_Of(*centre).GetItemIndex())), centre);
}

TEST_F(FacilityPrimers, UsersFacilitiesIgnoreTheSource) {
    const struct {
        uint32_t field;
        int32_t kind;
    } cases[] = {{761, 1}, {763, 2}, {762, 3}};
    // An empty source is passed on purpose: the facility has to come from the current user. The
    // field numbers do not follow the kinds, as 763 is kind 2 and 762 is kind 3.
    for (const auto& c : cases) {
        const cKT_NG_Facility* f = user->facilities.Get_Facility(c.kind);
        const NDS_HarnessResult r = Prime(c.field, cID());
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.text, f->Get_Name_Text()) << c.field;
        EXPECT_EQ(r.linked_id, Id_Of(*f)) << c.field;
    }
    const cKT_NG_Stadium& stadium = user->facilities.stadium;
    const cKT_Stadium* ground = game->core->stadiums.Get(stadium.world_stadium.GetItemIndex());
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(Prime(1110, cID()).text, ground->Get_Name());
    user->facilities.stadium.world_stadium = cID();
    // A user whose stadium has no ground gets a blank, while having no user at all gives "-"
    // below.
    EXPECT_EQ(Prime(1110, cID()).text, " ");

    // TearDown puts the user back from the member.
    game->core->users.current_user = nullptr;
    for (uint32_t field : {761u, 763u, 762u, 1110u}) {
        const NDS_HarnessResult r = Prime(field, cID());
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.text, "-");
        EXPECT_EQ(r.linked_id, cID());
    }
}

TEST_F(FacilityPrimers, RatingListsMakeTheirOwnIntegerStore) {
    // The ratings become 0.15, 0.25 and so on up to 0.55. With the condition at 0.5 the scaled
    // list halves and cuts them: 0.15 * 100 * 0.5 = 7.5 gives 7.
    for (int32_t n = 1; n <= 5; ++n) centre->values[n] = 0.1f * static_cast<float>(n) + 0.05f;
    centre->condition = 0.5f;
    const struct {
        NDS_PrimerFunction primer;
        float factor;
        uint32_t scene;
    } lists[] = {{NDS_Facility_Scaled_Ratings, 0.5f, 0}, {NDS_Facility_Ratings, 1.0f, 75342}};
    for (const auto& l : lists) {
        // A store of another kind, and one already holding integers, come back with the five ratings alone.
        for (int32_t kind : {cNDS_Base_Store::ID, cNDS_Base_Store::INT}) {
            cNDS_Store store;
            ASSERT_EQ(store.Create_Store(kind), 1);
            if (kind == cNDS_Base_Store::INT) {
                // Nine old items are more than the five expected, so both appending to them and
                // overwriting just the first five would show in the count.
                store.Get_INT_List()->Reallocate(9);
                for (int i = 0; i < 9; ++i) store.Get_INT_List()->Add(99);
            }
            cNDS_Prime record;
            EXPECT_EQ(Run(l.primer, Id_Of(*centre), &store, nullptr, record), 1);
            ASSERT_EQ(store.GetTyped()->Kind(), cNDS_Base_Store::INT);
            ASSERT_EQ(store.GetCount(), 5);
            // Ratings are numbered from 1 and the list from 0; values[0] is not among them.
            for (int32_t n = 1; n <= 5; ++n)
                EXPECT_EQ(store.Get_Int(n - 1), static_cast<int32_t>(centre->values[n] * 100.0f * l.factor)) << n;
            EXPECT_EQ(record.picture.SceneID().GetValue(), l.scene);
        }
        cNDS_Prime bare;
        // With no store to fill, the primer reports 0.
        EXPECT_EQ(Run(l.primer, Id_Of(*centre), nullptr, nullptr, bare), 0);
    }
}

TEST_F(FacilityPrimers, NextLevelListLeavesOutTheFacilitysOwnEntry) {
    const cKT_NG_Cat_Facility* own = cKT_NG_Facility::Catalogue_Entry(centre->catalogue_index);
    ASSERT_NE(own, nullptr);
    // The facility one level below its own entry: the own entry is among the next level's and must stay out.
    Set_Level(static_cast<int32_t>(own->level) - 1 >= 1 ? static_cast<int32_t>(own->level) - 1 : 1);
    // The expected list is built by walking the whole catalogue, the highest index included, and
    // passing over empty places. It is in index order, so the comparison checks the order too.
    std::vector<cID> expected;
    for (int32_t k = 1; k <= KT_Fac_Sys->GetHighest(); ++k) {
        const cKT_NG_Cat_Facility* e = KT_Fac_Sys->Get(k);
        if (e != nullptr && k != centre->catalogue_index && static_cast<int32_t>(e->level) == centre->Get_Level() + 1)
            expected.push_back(cID(KTCORE_TYPEID_CatalogueFacility, static_cast<uint16_t>(k)));
    }
    cNDS_Store store;
    cNDS_Prime record;
    EXPECT_EQ(Run(NDS_Facility_Next_Level, Id_Of(*centre), &store, nullptr, record), 1);
    std::vector<cID> shown;
    for (int32_t i = 0; i < store.GetCount(); ++i) shown.push_back(cID::FromValue(store.GetAt(i)));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(store.Get_ID_List()->GetCapacity(), static_cast<int32_t>(expected.size()) + 1);
    cNDS_Prime bare;
    EXPECT_EQ(Run(NDS_Facility_Next_Level, Id_Of(*centre), nullptr, nullptr, bare), 0);
}

TEST_F(FacilityPrimers, PentagramTakesRatingsAndTheirShareOfTheCondition) {
    for (int32_t n = 1; n <= 5; ++n) centre->values[n] = 0.15f * static_cast<float>(n);
    centre->condition = 0.8f;
    cUI_3DPent pent;
    cNDS_Prime record;
    EXPECT_EQ(Run(NDS_Facility_Chart, Id_Of(*centre), nullptr, &pent, record), 1);
    // Layer 0 holds the plain ratings and layer 1 the same ratings times the condition: the fifth
    // is 0.75 and 0.75 * 0.8 = 0.6.
    for (int32_t n = 1; n <= 5; ++n) {
        EXPECT_FLOAT_EQ(pent.GetFlowerTarget(0, n - 1), centre->values[n]) << n;
        EXPECT_FLOAT_EQ(pent.GetFlowerTarget(1, n - 1), centre->values[n] * 0.8f) << n;
    }
    // The first rating also becomes the sort value, here 15.
    EXPECT_EQ(record.sort_value, static_cast<int32_t>(centre->values[1] * 100.0f));
    EXPECT_EQ(record.linked_id, Id_Of(*centre));
    EXPECT_EQ(record.text, "-");
    EXPECT_EQ(record.picture.SceneID().GetValue(), 75340u);
}

TEST_F(FacilityPrimers, PieChartSlicesByFacilityKind) {
    // Place 0 is unused, so that r[n] matches values[n]. The averages differ enough to tell the
    // slices apart: kind 1 expects 0.8, 0.5, 0.3 and 0.2, and kind 2 expects 0.3, 0.2, 0.5 and
    // 0.7.
    const float r[6] = {0.0f, 0.1f, 0.3f, 0.5f, 0.7f, 0.9f};
    const auto avg = [&](int a, int b) { return (r[a] + r[b]) * 0.5f; };
    const struct {
        int32_t kind;
        std::vector<float> slices;  // empty: none set
    } cases[] = {
        {1, {avg(5, 4), avg(4, 2), avg(3, 1), avg(2, 1)}},
        {2, {avg(3, 1), avg(2, 1), avg(4, 2), avg(5, 3)}},
        {3, {}},
    };
    for (const auto& c : cases) {
        cKT_NG_Facility* f = user->facilities.Get_Facility(c.kind);
        for (int32_t n = 1; n <= 5; ++n) f->values[n] = r[n];
        const cKT_NG_Cat_Facility* entry = cKT_NG_Facility::Catalogue_Entry(f->catalogue_index);
        ASSERT_NE(entry, nullptr);
        const float number = static_cast<float>(entry->raw_rate);
        cUI_3DPieChart pie;
        cNDS_Prime record;
        EXPECT_EQ(Run(NDS_Facility_Chart, Id_Of(*f), nullptr, &pie, record), 1);
        // Segment 0 is the fill, taken from the catalogue number and held between 0.001 and 1. The
        // four slices follow it as segments 1 to 4.
        EXPECT_FLOAT_EQ(pie.GetSegment(0)->target, number < 0.001f ? 0.001f : number > 1.0f ? 1.0f : number);
        for (int32_t i = 1; i < 5; ++i) {
            // A kind without slices of its own leaves the segments at their smallest.
            const float want = c.slices.empty() ? cUI_3DPieChart::SMALLEST : c.slices[static_cast<size_t>(i - 1)];
            EXPECT_FLOAT_EQ(pie.GetSegment(i)->target, want) << c.kind << " slice " << i;
        }
        // Without a catalogue number the fill is the least a segment shows.
        f->catalogue_index = 0;
        cUI_3DPieChart empty;
        cNDS_Prime again;
        EXPECT_EQ(Run(NDS_Facility_Chart, Id_Of(*f), nullptr, &empty, again), 1);
        EXPECT_FLOAT_EQ(empty.GetSegment(0)->target, 0.001f);
    }
    // Neither chart: the record alone.
    cNDS_Prime plain;
    EXPECT_EQ(Run(NDS_Facility_Chart, Id_Of(*centre), nullptr, nullptr, plain), 1);
}

TEST_F(FacilityPrimers, UnusedGraphicWarnsEveryTime) {
    // The capture has to exist before the primer runs, or the warnings would be lost to it.
    DebugCapture capture;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Prime(1141).result, 0);
    int32_t seen = 0;
    for (const std::string& line : capture.Get())
        seen += line.find("DONT USE NDS_LP_NG_FACILITY_GFX2") != std::string::npos ? 1 : 0;
    // Two runs must give two lines, so a warning given once and then held back would fail.
    EXPECT_EQ(seen, 2);
}

}  // namespace KT_UNITY_FILE
}  // namespace
