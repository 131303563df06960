/** @file cKT_NG_Facility_test.cpp A catalogue facility: repair days and cost, its day, changes, and its 100-byte record. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "BPC_Bytes.h"
#include "DebugCapture.h"
#include "KT_FacilityWorld.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace facility_test;

namespace {

// Takes a club's facilities through repair, wear, change and set-up, then through their saved
// record. The tests set fields directly, start work with Start_Work or Start_Change, and move it
// on with Process, whose result bits report what that call brought about. The record tests write a
// facility to bytes, then spoil one word or one field and expect the load or the save to refuse
// it. BPC_Error keeps its error between calls, so loops that provoke errors reset it before each
// row.
uint32_t Float_Bits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

using FacilityDay = FacilityWorld;

TEST_F(FacilityDay, RepairTakesItsDaysAndIsChargedWholeToTheCentresCategory) {
    struct Case {
        float wear;
        float condition;
        int32_t price;
        int32_t days;
        int32_t cost;
    } cases[] = {
        {0.05f, 0.5f, 1000000, 3, 120000},  // 0.5 / 0.2 = 2.5, rounded up
        {0.25f, 0.0f, 1000, 1, 200},
        {0.125f, 0.25f, 1000000, 2, 200000},
        {0.05f, 1.0f, 1000000, 0, 0},
        {0.0f, 0.3f, 1000000, 0, 0},  // no wear: nothing to undo, done on the first day
    };
    for (const Case& c : cases) {
        cKT_NG_Training_Centre& centre = facilities().training_centre;
        ASSERT_TRUE(centre.Is_Active());
        centre.flags &= ~cKT_NG_Base::FLAG_BUSY;
        centre.wear = c.wear;
        centre.condition = c.condition;
        centre.price = c.price;
        EXPECT_EQ(centre.Get_Repair_Days(), c.days) << c.wear << " " << c.condition;
        // The rows share one running tally, so the cost is measured as a difference. It is read
        // again before Process is called, which shows that the whole sum is booked when work
        // starts.
        const KT_Money before = user().accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::TRAINING_CENTRE_COSTS];
        ASSERT_EQ(centre.Start_Work(), 1);
        EXPECT_EQ(centre.Start_Work(), 0) << "one repair at a time";
        EXPECT_EQ(user().accounts.tallies[cKT_Accounts::THIS_MONTH][cKT_Accounts::TRAINING_CENTRE_COSTS] - before, c.cost)
            << c.wear << " " << c.condition;
        int32_t days = 0;
        int32_t result = 0;
        // Each call counts as one day, since the loop itself does not move the clock. Process
        // reports completion, not Start_Work, so even a repair of 0 days needs one pass; the limit
        // of 100 stops a repair that never completes.
        do {
            result = centre.cKT_NG_Facility::Process(Now());
            ++days;
        } while ((result & cKT_NG_Base::RESULT_REPAIR_COMPLETE) == 0 && days < 100);
        EXPECT_EQ(days, std::max(c.days, 1)) << c.wear << " " << c.condition;
        EXPECT_FALSE(centre.Is_Busy());
        EXPECT_FLOAT_EQ(centre.condition, 1.0f);
    }
}

TEST_F(FacilityDay, TheBusinessCentreRepairsForNothing) {
    cKT_NG_Business_Centre& centre = facilities().business_centre;
    centre.condition = 0.5f;
    // Copies every block and category, so a charge booked under any heading would show.
    KT_Money before[cKT_Accounts::BLOCKS][cKT_Accounts::CATEGORIES];
    std::memcpy(before, user().accounts.tallies, sizeof before);
    ASSERT_EQ(centre.Start_Work(), 1);
    EXPECT_EQ(std::memcmp(before, user().accounts.tallies, sizeof before), 0);
}

TEST_F(FacilityDay, IdleDaysWearTheConditionDownAndBelowNinetyNinePercentAskForRepair) {
    cKT_NG_Facility& centre = facilities().medical_centre;
    centre.wear = 0.004f;
    centre.condition = 1.0f;
    // A day takes between half and all of the wear: 0.998 at worst still rounds to 100 %.
    EXPECT_EQ(centre.cKT_NG_Facility::Process(Now()), cKT_NG_Base::RESULT_DONE);
    EXPECT_LT(centre.condition, 1.0f);
    EXPECT_GE(centre.condition, 0.996f);
    // A day takes at least half the wear, 0.002, so the condition ends between 0.986 and 0.988.
    // The request shows both in this call's result and as a bit kept in state.
    centre.condition = 0.99f;
    EXPECT_EQ(centre.cKT_NG_Facility::Process(Now()), cKT_NG_Base::RESULT_DONE | cKT_NG_Base::RESULT_NEEDS_REPAIR);
    EXPECT_TRUE((centre.state & cKT_NG_Base::STATE_NEEDS_REPAIR) != 0);
    cKT_NG_Facility cleared;
    EXPECT_EQ(cleared.Process(Now()), cKT_NG_Base::RESULT_INACTIVE);
}

TEST_F(FacilityDay, AChangeReachesTheCataloguesLastEntryButNotOnePast) {
    cKT_NG_Facility& centre = facilities().training_centre;
    // The catalogue's entries run from 1 to 7 here: 0 and -1 lie below them, 8 is one past the end
    // and 60000 far beyond.
    for (int32_t k : {0, -1, 8, 60000}) EXPECT_EQ(centre.Start_Change(k), 0) << k;
    EXPECT_FALSE(centre.Is_Change_Pending());

    ASSERT_EQ(centre.Start_Change(7), 1);
    EXPECT_EQ(centre.Start_Change(3), 0) << "one change at a time";
    EXPECT_EQ(centre.Get_Time_Left(Now()), 60u * KT_MINUTES_PER_DAY);
    // Entry 7 takes 60 days, so 15 days in gives 15 / 60 = 25 percent.
    EXPECT_EQ(centre.Get_Progress_Percent(Now() + 15 * KT_MINUTES_PER_DAY), 25);
    ASSERT_EQ(centre.Cancel_Change(), 1);
    EXPECT_EQ(centre.Cancel_Change(), 0);
    EXPECT_EQ(centre.Get_Progress_Percent(Now()), 100);

    ASSERT_EQ(centre.Start_Change(3), 1);
    const KT_GameTime end = centre.end_time;
    // One minute before the end the change is still running; at the end time itself it completes.
    // The mask leaves out other bits, such as a request for repair, that the same call may set.
    int32_t result = centre.cKT_NG_Facility::Process(end - 1);
    EXPECT_EQ(result & (cKT_NG_Base::RESULT_CHANGING | cKT_NG_Base::RESULT_CHANGE_COMPLETE), cKT_NG_Base::RESULT_CHANGING);
    result = centre.cKT_NG_Facility::Process(end);
    EXPECT_NE(result & cKT_NG_Base::RESULT_CHANGE_COMPLETE, 0);
    EXPECT_EQ(centre.catalogue_index, 3);
    EXPECT_EQ(centre.Get_Level(), 6);
    EXPECT_EQ(centre.level_before, 2);
    EXPECT_EQ(centre.owner, club().id) << "the club stays the owner";
    EXPECT_EQ(centre.last_finished, end);
    EXPECT_FALSE(centre.Is_Change_Pending());
    EXPECT_EQ(centre.target, cID());
}

TEST_F(FacilityDay, SetUpTakesTheEntrysValuesAndTheLevelValueScalesByLevel) {
    cKT_NG_Facility centre;
    EXPECT_EQ(centre.Set_Up_From_Catalogue(8, club().id), 0);
    EXPECT_FALSE(centre.Is_Active());
    ASSERT_EQ(centre.Set_Up_From_Catalogue(4, club().id), 1);
    // The object is a plain cKT_NG_Facility, so the kind in its id comes from the catalogue entry
    // and not from its C++ class.
    EXPECT_EQ(centre.id, cID(KTCORE_TYPEID_MedicalCentre, CLUB));
    EXPECT_EQ(centre.price, 1000000);
    EXPECT_EQ(centre.Get_Level(), 3);
    EXPECT_FLOAT_EQ(centre.Get_Value(0), 0.0f);
    EXPECT_FLOAT_EQ(centre.Get_Level_Value(0), 0.5f * 5 / 6);
    EXPECT_FLOAT_EQ(centre.Get_Level_Value(1), 0.5f * 5 / 6 * 3 / 8);
    // One to eleven years back.
    EXPECT_LE(centre.last_finished, Now() - 525600u);
    EXPECT_GE(centre.last_finished, Now() - 11u * 525600u);
    centre.condition = 0.5f;
    EXPECT_FLOAT_EQ(centre.Get_Values_Factor(1, 2), 0.25f);
    EXPECT_FLOAT_EQ(centre.Get_Values_Factor(0, 6), 0.0f);
}

// --- The record.

std::vector<uint8_t> Record_Of(const cKT_NG_Facility& facility) {
    std::vector<uint8_t> record(cKT_NG_Facility::RECORD_SIZE, 0);
    // EXPECT and not ASSERT, because ASSERT can only be used in a function returning void.
    EXPECT_EQ(facility.Write_Record(record.data()), BPC_ERR_OK);
    return record;
}

TEST_F(FacilityDay, TheRecordKeepsEveryFieldButTheLevelBefore) {
    cKT_NG_Stadium& stadium = facilities().stadium;
    ASSERT_EQ(stadium.Start_Change(7), 1);
    // 0xFE00 sets bits 9 to 15, which must be missing from the state word at offset 8.
    stadium.state |= cKT_NG_Base::STATE_NEEDS_REPAIR | 0xFE00u;  // bits above 8 are not kept
    stadium.display_value = 2.5f;
    stadium.repair_cost_total = 77.0f;
    stadium.level_before = 3;
    const std::vector<uint8_t> record = Record_Of(stadium);
    EXPECT_EQ(BPC_GetU32(record.data() + 8), cKT_NG_Base::STATE_NEEDS_REPAIR);
    EXPECT_EQ(BPC_GetU32(record.data() + 92), cID(KTCORE_TYPEID_Stadium, GROUND).GetValue());
    EXPECT_EQ(BPC_GetI32(record.data() + 96), 21000);

    cKT_NG_Stadium copy;
    ASSERT_EQ(copy.Read_Record(record.data()), BPC_ERR_OK);
    // Writing the copy again and comparing all the bytes checks every stored field at once.
    // level_before is not in the record, so it needs its own check.
    EXPECT_EQ(Record_Of(copy), record);
    EXPECT_EQ(copy.level_before, 0);
    EXPECT_TRUE(copy.Is_Change_Pending());
    EXPECT_EQ(copy.target, cID(KTCORE_TYPEID_CatalogueFacility, 7));
}

TEST_F(FacilityDay, ARecordNoFacilityCouldHoldIsRefusedAndLeavesItCleared) {
    const std::vector<uint8_t> good = Record_Of(facilities().training_centre);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const uint32_t player = cID(KTCORE_TYPEID_Player, 3).GetValue();
    // Each row overwrites one 32-bit word of a good record, so a refusal can be laid to that
    // field. As signed numbers 0xFFFFFFFF is -1, 0x80000000 the lowest int32_t and 0xFFFFFFF0 is
    // -16; as a float 0x7F800000 is infinity.
    struct Case {
        const char* what;
        int32_t offset;
        uint32_t word;
    } cases[] = {
        {"value NaN", 24, Float_Bits(nan)}, {"wear NaN", 48, Float_Bits(nan)},
        {"wear above 1", 48, Float_Bits(1.5f)}, {"condition below 0", 52, Float_Bits(-0.25f)},
        {"negative price", 44, 0xFFFFFFFFu}, {"negative duration", 60, 0x80000000u},
        {"target of another kind", 76, player}, {"id of another kind", 12, player},
        {"owner not a club", 88, player}, {"link not a stadium", 92, cID(KTCORE_TYPEID_Club, 3).GetValue()},
        {"negative capacity", 96, 0xFFFFFFF0u}, {"display value infinite", 84, 0x7F800000u},
        {"display value NaN", 84, Float_Bits(nan)},
    };
    DebugCapture quiet;
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        BPC_PutU32(bad.data() + c.offset, c.word);
        BPC_Error().ResetForTests();
        cKT_NG_Training_Centre centre;
        // The centre starts out active with entry 2, so finding it inactive with index 0 proves
        // that a refused load wipes what was there.
        ASSERT_EQ(centre.Set_Up_From_Catalogue(2, club().id), 1);
        EXPECT_EQ(centre.Read_Record(bad.data()), BPC_ERR_SS_CORRUPT_LOAD) << c.what;
        EXPECT_FALSE(centre.Is_Active()) << c.what;
        EXPECT_EQ(centre.catalogue_index, 0) << c.what;
    }
}

// A facility holding what its load would refuse is not written: the save fails, as the load would.
TEST_F(FacilityDay, AFacilityTheLoadWouldRefuseIsNotSaved) {
    const struct {
        const char* what;
        void (*spoil)(cKT_NG_Facility&);
    } cases[] = {
        {"wear above 1", [](cKT_NG_Facility& f) { f.wear = 1.5f; }},
        {"negative price", [](cKT_NG_Facility& f) { f.price = -1; }},
        {"owner not a club", [](cKT_NG_Facility& f) { f.owner = cID(KTCORE_TYPEID_Player, 3); }},
        {"display value NaN", [](cKT_NG_Facility& f) { f.display_value = std::numeric_limits<float>::quiet_NaN(); }},
    };
    DebugCapture quiet;
    for (const auto& c : cases) {
        BPC_Error().ResetForTests();
        cKT_NG_Training_Centre centre;
        ASSERT_EQ(centre.Set_Up_From_Catalogue(2, club().id), 1);
        std::vector<uint8_t> record(cKT_NG_Facility::RECORD_SIZE, 0);
        // The write succeeds before the field is spoiled, so the later failure comes from that
        // field alone.
        ASSERT_EQ(centre.Write_Record(record.data()), BPC_ERR_OK) << c.what;
        c.spoil(centre);
        EXPECT_EQ(centre.Write_Record(record.data()), BPC_ERR_SS_CORRUPT_SAVE) << c.what;
    }
    BPC_Error().ResetForTests();
}

TEST_F(FacilityDay, ANullRecordIsReportedWithItsSource) {
    // The base and facility versions are called separately, the base ones by qualified name, and
    // each of the four paths reports its own source and line.
    struct Case {
        bool read;
        bool base;
        const char* source;
        int32_t line;
    } cases[] = {{false, true, "cKT_NG_Base", 632}, {true, true, "cKT_NG_Base", 680},
                 {false, false, "cKT_NG_Facility", 432}, {true, false, "cKT_NG_Facility", 466}};
    DebugCapture quiet;
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        cKT_NG_Medical_Centre centre;
        ASSERT_EQ(centre.Set_Up_From_Catalogue(4, club().id), 1);
        if (c.read)
            c.base ? centre.cKT_NG_Base::Read_Record(nullptr) : centre.Read_Record(nullptr);
        else
            c.base ? centre.cKT_NG_Base::Write_Record(nullptr) : centre.Write_Record(nullptr);
        EXPECT_TRUE(BPC_ISFATAL()) << c.source << c.line;
        EXPECT_STREQ(BPC_Error().GetFile().c_str(), c.source);
        EXPECT_EQ(BPC_Error().GetLine(), c.line);
        // Clearing on null is checked for the facility's own load and not for the other three
        // paths.
        if (c.read && !c.base) {
            EXPECT_FALSE(centre.Is_Active());
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
