/** @file cKT_NG_User_Facilities_test.cpp The user's facilities: taken over from his club, handed back, their blocks and damaged saves. */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_FacilityWorld.h"
#include "KT_SaveHarness.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace facility_test;

namespace {

// Fixture that adds a save harness to the facility world. Blocks writes each facility's record as
// reference bytes, and Load_Stream puts a block stream, changed or not, through the saved-game
// path. Together they let a test compare a round trip byte for byte or load a damaged stream into
// the live facilities.
class UserFacilities : public FacilityWorld {
protected:
    // The four blocks as the facilities write them.
    std::vector<kt_test::RawBlock> Blocks(const cKT_NG_User_Facilities& from) {
        std::vector<kt_test::RawBlock> blocks;
        const cKT_NG_Facility* each[] = {&from.training_centre, &from.medical_centre, &from.business_centre,
                                         &from.stadium};
        // Entry i here must name the facility at entry i of the pointer array. The same order
        // gives the kind numbers: block 0 is Get_Facility(1) and block 3, the stadium, is
        // Get_Facility(4).
        const char* tags[] = {"TRAININGCENTRE", "MEDICALCENTRE", "BUSCENTRE", "STADIUM"};
        for (int i = 0; i < 4; ++i) {
            // The buffer starts as zeros, so a byte that Write_Record leaves alone is the same in
            // two calls and cannot upset a comparison.
            std::vector<uint8_t> record(cKT_NG_Facility::RECORD_SIZE, 0);
            each[i]->Write_Record(record.data());
            blocks.push_back({tags[i], cKT_NG_Facility::RECORD_SIZE, 1, record});
        }
        return blocks;
    }
    // Returns the result recorded by the load callback and does not check it, because damaged
    // streams are expected to fail. Only the writing of the stream must succeed here.
    int32_t Load_Stream(const std::string& bytes) {
        EXPECT_EQ(save.SaveStream(bytes), BPC_ERR_OK);
        save.Load(KT_Load_User_Facilities);
        return kt_test::g_load_result;
    }

    kt_test::SaveHarness save;
};

TEST_F(UserFacilities, ArrivalSetsUpTheClubsCentresAndLinksItsGround) {
    // The user first leaves his club, so the next Set_Club is a real arrival from no club and has
    // to fill in every value checked below.
    user().Set_Club(cID());
    ASSERT_EQ(facilities().club, cID());
    user().Set_Club(club().id);
    const cKT_NG_User_Facilities& f = facilities();
    EXPECT_EQ(f.club, club().id);
    EXPECT_EQ(f.training_centre.catalogue_index, 1);
    EXPECT_EQ(f.medical_centre.catalogue_index, 4);
    EXPECT_EQ(f.business_centre.catalogue_index, 5);
    EXPECT_EQ(f.training_centre.owner, club().id);
    EXPECT_EQ(f.stadium.world_stadium, cID(KTCORE_TYPEID_Stadium, GROUND));
    // The stadium carries two IDs of the same type: its own uses the club's index, while
    // world_stadium links the ground itself.
    EXPECT_EQ(f.stadium.id, cID(KTCORE_TYPEID_Stadium, CLUB));
    EXPECT_EQ(facilities().Get_Facility(4), &facilities().stadium);
    EXPECT_EQ(facilities().Get_Facility(1), &facilities().training_centre);
    // Kinds run from 1 to 4; the numbers on either side, 0 and 5, give a null pointer and no
    // neighbouring facility.
    EXPECT_EQ(facilities().Get_Facility(5), nullptr);
    EXPECT_EQ(facilities().Get_Facility(0), nullptr);
}

TEST_F(UserFacilities, AClubWithoutCentresGivesThreeInactiveOnesAndAnUnknownClubNone) {
    cKT_Club& bare = Add_Club(9);
    // This club gets a ground but no centres, so attaching succeeds while the three centres stay
    // inactive and only the stadium is active.
    bare.stadium = cID(KTCORE_TYPEID_Stadium, GROUND);
    ASSERT_EQ(facilities().Attach_To_Club(bare.id), 1);
    EXPECT_FALSE(facilities().training_centre.Is_Active());
    EXPECT_FALSE(facilities().medical_centre.Is_Active());
    EXPECT_FALSE(facilities().business_centre.Is_Active());
    EXPECT_TRUE(facilities().stadium.Is_Active());
    // Attaching to an unknown club returns 0 and also drops the club attached before, so no stale
    // owner is left behind.
    EXPECT_EQ(facilities().Attach_To_Club(Club_ID(40)), 0);
    EXPECT_EQ(facilities().club, cID());
}

TEST_F(UserFacilities, LeavingAfterAnUpgradeLeavesTheNewCentreToTheClub) {
    cKT_NG_Training_Centre& centre = facilities().training_centre;
    centre.flags |= cKT_NG_Base::FLAG_APPROVED;
    ASSERT_EQ(centre.Start_Change(2), 1);
    // The approval flag is set again after Start_Change, so that the change counts as approved
    // when Process runs.
    centre.flags |= cKT_NG_Base::FLAG_APPROVED;
    // Process is called with exactly end_time, which shows that the change completes on that
    // minute and not one later. Its result is a set of flags, so one bit is tested.
    ASSERT_NE(centre.Process(centre.end_time) & cKT_NG_Base::RESULT_CHANGE_COMPLETE, 0);
    user().Set_Club(cID());
    // Leaving writes the catalogue indexes back to the club: the training centre went from 1 to 2
    // by the upgrade, while the medical centre keeps its 4.
    EXPECT_EQ(club().facility[1], 2);
    EXPECT_EQ(club().facility[2], 4);
    EXPECT_EQ(facilities().club, cID());
    EXPECT_FALSE(facilities().stadium.Is_Active());
    EXPECT_EQ(facilities().training_centre.owner, cID());
}

TEST_F(UserFacilities, TheDayRunsEveryFacility) {
    // Kept so that the end of the test can show that one day of processing did not finish the
    // stadium's change.
    const KT_GameTime before = facilities().stadium.last_finished;
    ASSERT_EQ(facilities().stadium.Start_Change(7), 1);
    staff.attendance = 21000;
    EXPECT_EQ(facilities().Process_All(Now() + KT_MINUTES_PER_DAY), BPC_ERR_OK);
    // A condition below 1.0 in each kind is the sign that Process_All reached that facility; the
    // kind is printed to tell which one was missed.
    for (int32_t kind = 1; kind <= 4; ++kind) EXPECT_LT(facilities().Get_Facility(kind)->condition, 1.0f) << kind;
    EXPECT_TRUE(facilities().stadium.Is_Approved());
    EXPECT_EQ(facilities().stadium.last_finished, before);
}

TEST_F(UserFacilities, TheFourBlocksComeBackInOrderAndTheClubFollowsTheUser) {
    // A running change and a condition of one half make these records differ from cleared ones, so
    // a load that restored nothing could not pass.
    ASSERT_EQ(facilities().training_centre.Start_Change(3), 1);
    facilities().medical_centre.condition = 0.5f;
    const std::vector<kt_test::RawBlock> written = Blocks(facilities());
    ASSERT_EQ(save.Save(KT_Save_User_Facilities), BPC_ERR_OK);
    // Clearing the facilities and the club means that what is compared below can only have come
    // from the load.
    facilities().Clear_All();
    facilities().club = cID();
    ASSERT_EQ(save.Load(KT_Load_User_Facilities), BPC_ERR_OK);
    EXPECT_EQ(kt_test::g_load_result, BPC_ERR_OK);
    EXPECT_EQ(Blocks(facilities())[0].bytes, written[0].bytes);
    EXPECT_EQ(Blocks(facilities())[1].bytes, written[1].bytes);
    EXPECT_EQ(Blocks(facilities())[2].bytes, written[2].bytes);
    EXPECT_EQ(Blocks(facilities())[3].bytes, written[3].bytes);
    EXPECT_EQ(facilities().club, club().id) << "restored from the user's club";
}

TEST_F(UserFacilities, ABlockOfTheWrongSizeCountOrPlaceIsRefusedAndItsFacilityLeftCleared) {
    // Taken once before the loads, since a refused load leaves facilities cleared and would spoil
    // records read later.
    const std::vector<kt_test::RawBlock> good = Blocks(facilities());
    struct Case {
        const char* what;
        // Index from 0 in stream order; the facility it belongs to is kind block + 1. The last
        // case puts the business centre's tag where the medical centre's is expected.
        int32_t block;
        int32_t record_size;
        int32_t count;
        const char* tag;
    } cases[] = {
        {"a world stadium's record size", 3, 32, 1, "STADIUM"},
        {"no record", 0, 100, 0, "TRAININGCENTRE"},
        {"two records", 2, 100, 2, "BUSCENTRE"},
        {"blocks swapped", 1, 100, 1, "BUSCENTRE"},
    };
    DebugCapture quiet;
    for (const Case& c : cases) {
        std::vector<kt_test::RawBlock> blocks = good;
        blocks[static_cast<size_t>(c.block)].record_size = c.record_size;
        blocks[static_cast<size_t>(c.block)].count = c.count;
        blocks[static_cast<size_t>(c.block)].tag = c.tag;
        // The bytes are cut or extended to match the changed header, giving 32, 0, 200 and 100
        // bytes. The stream thus stays consistent in itself, and the refusal comes from the header
        // values rather than from missing data.
        blocks[static_cast<size_t>(c.block)].bytes.resize(static_cast<size_t>(c.record_size * c.count));
        EXPECT_EQ(Load_Stream(kt_test::StreamOf(blocks)), BPC_ERR_SS_CORRUPT_LOAD) << c.what;
        cKT_NG_Facility* refused = facilities().Get_Facility(c.block + 1);
        EXPECT_FALSE(refused->Is_Active()) << c.what;
    }
}

TEST_F(UserFacilities, SeededMutationsOfTheFourBlocksAreRefusedOrWellFormed) {
    ASSERT_EQ(facilities().stadium.Start_Change(7), 1);
    const std::string good = kt_test::StreamOf(Blocks(facilities()));
    // Values chosen to strain the field checks: extremes, a NaN, a float barely out of range, and
    // well-typed IDs with other indexes.
    const std::vector<uint32_t> words = {0,
                                         1,
                                         0xFFFFFFFFu,
                                         100,
                                         0x7FC00000u,  // NaN
                                         0x3F800001u,  // just above 1.0
                                         cID(KTCORE_TYPEID_Club, 40).GetValue(),
                                         cID(KTCORE_TYPEID_CatalogueFacility, 99).GetValue()};
    // A fixed seed repeats the same damage in each run, so the round number printed on failure is
    // enough to reproduce it.
    std::mt19937 random(5132);
    DebugCapture quiet;
    for (int round = 0; round < 200; ++round) {
        const std::string damaged = kt_test::DamageStream(good, random, round, words);
        // The result is ignored on purpose: a round may be refused or accepted, and in both cases
        // the facilities must hold the rules checked below.
        Load_Stream(damaged);
        for (int32_t kind = 1; kind <= 4; ++kind) {
            const cKT_NG_Facility& f = *facilities().Get_Facility(kind);
            // Written as a range that must be true, because comparisons with NaN are false and a
            // NaN therefore fails here.
            EXPECT_TRUE(f.wear >= 0.0f && f.wear <= 1.0f) << round;
            EXPECT_TRUE(f.condition >= 0.0f && f.condition <= 1.0f) << round;
            for (int32_t v = 0; v < cKT_NG_Base::VALUES; ++v) EXPECT_TRUE(std::isfinite(f.Get_Value(v))) << round;
            EXPECT_GE(f.price, 0) << round;
            EXPECT_GE(f.duration, 0) << round;
            // Only the ID's type is required, so an owner naming some other club counts as well
            // formed.
            EXPECT_TRUE(f.owner == cID() || f.owner.GetTypeIndex() == KTCORE_TYPEID_Club) << round;
            EXPECT_TRUE(f.target == cID() || f.target.GetTypeIndex() == KTCORE_TYPEID_CatalogueFacility) << round;
            EXPECT_GE(f.Get_Repair_Days(), 0) << round;
            const int32_t progress = f.Get_Progress_Percent(Now());
            EXPECT_TRUE(progress >= 0 && progress <= 100) << round;
        }
        // Whatever loaded can live its day.
        BPC_Error().ResetForTests();
        // The result is not checked; the point is that processing copes with the values that were
        // loaded.
        facilities().Process_All(Now());
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
