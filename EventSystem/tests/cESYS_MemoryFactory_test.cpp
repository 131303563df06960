/** @file cESYS_MemoryFactory_test.cpp The "MEMFAC" save section: round trips, empty and damaged blocks, lost owners. */
#include <gtest/gtest.h>

#include <vector>

#include "ESYS_SaveWorld.h"
#include "cESYS_MemorySystem.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace esys_test;

namespace {

// Builds "MEMFAC" blocks, either by saving live entities or by laying out records by hand, loads
// them, and checks what the entities hold afterwards. Set-up registers one memory type for each
// numeric value kind, and the tests use those ids both in live memories and in raw records.
// Hand-made blocks go through AppendRecord and then SaveBlock, whose header values can be made to
// disagree with the bytes. Tests that loop over cases reset the error state first, because a
// refused load leaves an error behind.
class MemFacTest : public SaveTest {
protected:
    void SetUp() override {
        SaveTest::SetUp();
        z32 = RegisterType("z32", ESYS_MEMVALUE_Z32, 100);
        zu32 = RegisterType("zu32", ESYS_MEMVALUE_ZU32, 100);
        zfloat = RegisterType("zfloat", ESYS_MEMVALUE_FLOAT, 100);
    }
    // One 28-byte record.
    static void AppendRecord(std::vector<uint8_t>& out, cID owner, cID type, KT_GameTime time, int32_t code,
                             float modifier, uint32_t value_bits) {
        // Zero-filled because the extra id at offset 8 is not written below, so hand-made records
        // carry an extra id of 0.
        uint8_t r[ESYS_MEMORY_RECORD_SIZE] = {};
        BPC_PutU32(r + 0, owner.GetValue());
        BPC_PutU32(r + 4, type.GetValue());
        BPC_PutU32(r + 12, time);
        BPC_PutI32(r + 16, code);
        BPC_PutF32(r + 20, modifier);
        BPC_PutU32(r + 24, value_bits);
        out.insert(out.end(), r, r + ESYS_MEMORY_RECORD_SIZE);
    }
    cID z32, zu32, zfloat;
};

// Morale gives a second check on the restored modifiers: it starts from 100, so a ends at 100 - 20
// + 5 = 85 and b at 100 - 50 = 50.
TEST_F(MemFacTest, RoundTripKeepsTypeTimeValueAndModifier) {
    cTestEntity a(1);
    cTestEntity b(2);
    Now() = 5000;
    a.Memory_AddZ32(z32, -7, -20.0f);
    Now() = 6000;
    // 4000000000 is above INT32_MAX (2147483647), so passing it through a signed value on the way
    // would show.
    a.Memory_AddU32(zu32, 4000000000u, 5.0f);
    b.Memory_AddFloat(zfloat, 2.25f, -50.0f);
    // Both fields get values other than their defaults, so the checks after the load can tell a
    // restored field from one left alone.
    a.memory_system->memories[0]->considered = 1;
    a.memory_system->memories[0]->extra_id = cID(7014, 3);

    ASSERT_EQ(Save(cESYS_MemoryFactory::Serialise_Out), BPC_ERR_OK);
    // Emptying both entities first means that whatever they hold after the load came from the
    // block.
    a.ESYS_Reset();
    b.ESYS_Reset();
    cTestEntity untouched(3);  // no memories: gets no memory system
    // The clock moves past both timestamps; a load that stamped memories with the current time
    // would give 9000 instead of 5000 and 6000.
    Now() = 9000;
    ASSERT_EQ(Load(cESYS_MemoryFactory::Serialise_In), BPC_ERR_OK);

    ASSERT_NE(a.memory_system, nullptr);
    ASSERT_EQ(a.memory_system->memories.size(), 2u);
    const cESYS_MemoryBase* m0 = a.memory_system->memories[0];
    EXPECT_EQ(m0->type, z32);
    EXPECT_EQ(m0->timestamp, 5000u);
    EXPECT_EQ(m0->GetValue_Z32(), -7);
    EXPECT_FLOAT_EQ(m0->modifier, -20.0f);
    EXPECT_EQ(m0->considered, 0);       // not saved
    EXPECT_EQ(m0->extra_id, cID());     // saved but not restored
    const cESYS_MemoryBase* m1 = a.memory_system->memories[1];
    EXPECT_EQ(m1->type, zu32);
    EXPECT_EQ(m1->timestamp, 6000u);
    EXPECT_EQ(m1->GetValue_Zu32(), 4000000000u);
    EXPECT_EQ(a.memory_system->owner, a.own_id);
    EXPECT_NE(a.memory_system->id, cID());
    EXPECT_FLOAT_EQ(a.GetMorale(), 85.0f);

    ASSERT_NE(b.memory_system, nullptr);
    ASSERT_EQ(b.memory_system->memories.size(), 1u);
    EXPECT_FLOAT_EQ(b.memory_system->memories[0]->GetValue_Float(), 2.25f);
    EXPECT_FLOAT_EQ(b.GetMorale(), 50.0f);
    EXPECT_EQ(untouched.memory_system, nullptr);
    // One memory system each for a and b; the entity without records adds none.
    EXPECT_EQ(ESYS_MemoryFactory().GetCount(), 2);
}

TEST_F(MemFacTest, BadBlocksAreRefusedAndEmptyBlockKeepsMemories) {
    struct Case {
        const char* tag;
        int32_t record_size;
        int32_t count;
        int32_t result;
    };
    // The first row is well formed but empty and has its own result code. The others each break
    // one thing, the tag or the record size, and must be refused as corrupt.
    const Case cases[] = {
        {"MEMFAC", 28, 0, BPC_ERR_SS_NO_DATA},
        {"MEMFAX", 28, 1, BPC_ERR_SS_CORRUPT_LOAD},
        {"ESYSFAC", 28, 1, BPC_ERR_SS_CORRUPT_LOAD},
        {"MEMFAC", 27, 1, BPC_ERR_SS_CORRUPT_LOAD},
        {"MEMFAC", 296, 1, BPC_ERR_SS_CORRUPT_LOAD},
    };
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        cTestEntity a(1);
        a.Memory_AddZ32(z32, 1, -10.0f);
        std::vector<uint8_t> bytes;
        // The record's modifier is -1, unlike the -10 already held, so a record that slipped
        // through would show in the checks below.
        for (int32_t i = 0; i < c.count; ++i) AppendRecord(bytes, a.own_id, z32, 0, 5, -1.0f, 1);
        // Cuts or pads the data to the size the header states: 27 drops the last byte, 296 adds
        // 268 zero bytes, and a count of 0 stays empty. The refusal therefore can't come from a
        // block that is too short.
        bytes.resize(static_cast<size_t>(c.count) * static_cast<size_t>(c.record_size));
        ASSERT_EQ(SaveBlock(c.tag, c.record_size, c.count, bytes), BPC_ERR_OK);
        EXPECT_EQ(Load(cESYS_MemoryFactory::Serialise_In), c.result) << c.tag << " " << c.record_size;
        ASSERT_NE(a.memory_system, nullptr) << c.tag;  // nothing was cleared
        ASSERT_EQ(a.memory_system->memories.size(), 1u);
        EXPECT_FLOAT_EQ(a.memory_system->memories[0]->modifier, -10.0f);
    }
}

TEST_F(MemFacTest, StrengthsThatAreNotNumbersAndOverlongBlocksAreRefused) {
    // IEEE 754 single precision bit patterns. Setting the top bit of INF gives minus infinity, and
    // 0x3F800000 in the rows below is 1.0f.
    constexpr uint32_t NaN = 0x7FC00000u, INF = 0x7F800000u;
    struct Case {
        const char* what;
        int32_t code;
        uint32_t modifier_bits, value_bits;
        int32_t count;  // claimed by the header; the block holds one record
        int32_t result;
    };
    // The value bits are checked as a float only for float records: as a Z32 the NaN pattern is
    // the ordinary number 2143289344 and loads. The modifier is a float for each kind, so it is
    // refused there whatever the value code.
    const Case cases[] = {
        {"modifier NaN", ESYS_MEMVALUE_Z32, NaN, 1, 1, BPC_ERR_SS_CORRUPT_LOAD},
        {"modifier -inf", ESYS_MEMVALUE_ZU32, INF | 0x80000000u, 1, 1, BPC_ERR_SS_CORRUPT_LOAD},
        {"float value NaN", ESYS_MEMVALUE_FLOAT, 0x3F800000u, NaN, 1, BPC_ERR_SS_CORRUPT_LOAD},
        {"float value inf", ESYS_MEMVALUE_FLOAT, 0x3F800000u, INF, 1, BPC_ERR_SS_CORRUPT_LOAD},
        {"whole value with NaN bits", ESYS_MEMVALUE_Z32, 0x3F800000u, NaN, 1, BPC_ERR_OK},
        {"more records than a game holds", ESYS_MEMVALUE_Z32, 0x3F800000u, 1,
         cESYS_MemoryFactory::MAX_SAVED_MEMORIES + 1, BPC_ERR_SS_CORRUPT_LOAD},
    };
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        cTestEntity a(1);
        // The type is matched to the value code, so that the strength, the value or the count is
        // the one thing wrong with a refused row.
        const cID type = c.code == ESYS_MEMVALUE_FLOAT ? zfloat : c.code == ESYS_MEMVALUE_ZU32 ? zu32 : z32;
        std::vector<uint8_t> bytes;
        AppendRecord(bytes, a.own_id, type, 10, c.code, 0.0f, c.value_bits);
        // Overwrites the modifier at offset 20 with raw bits, so the NaN or infinity pattern
        // reaches the block exactly as given.
        BPC_PutU32(bytes.data() + 20, c.modifier_bits);
        ASSERT_EQ(SaveBlock("MEMFAC", 28, c.count, bytes), BPC_ERR_OK);
        EXPECT_EQ(Load(cESYS_MemoryFactory::Serialise_In), c.result) << c.what;
        if (c.result == BPC_ERR_OK) {
            ASSERT_NE(a.memory_system, nullptr);
            EXPECT_EQ(a.memory_system->memories.size(), 1u);
        } else {
            // The entity had no memories before the load, so either no system or an empty one
            // shows that nothing was taken in.
            EXPECT_TRUE(a.memory_system == nullptr || a.memory_system->memories.empty()) << c.what;
        }
    }
}

// Four of the five records each have one fault, in the owner or the value code, and are dropped
// singly without failing the load. The good record comes last, so stopping at the first bad one
// would lose it.
TEST_F(MemFacTest, LostOwnersAreSkippedAndTheRestStillLoads) {
    cTestEntity a(1);
    std::vector<uint8_t> bytes;
    AppendRecord(bytes, cID(ENTITY_TYPE, 40), z32, 10, ESYS_MEMVALUE_Z32, -5.0f, 1);  // no such entity
    AppendRecord(bytes, cID(0, 1), z32, 10, ESYS_MEMVALUE_Z32, -5.0f, 1);              // no type
    AppendRecord(bytes, cID(7090, 1), z32, 10, ESYS_MEMVALUE_Z32, -5.0f, 1);           // type not registered
    AppendRecord(bytes, a.own_id, z32, 20, 7, -5.0f, 1);                               // unknown value code
    AppendRecord(bytes, a.own_id, zfloat, 30, ESYS_MEMVALUE_FLOAT, -40.0f, 0x40400000u);  // 3.0f
    ASSERT_EQ(SaveBlock("MEMFAC", 28, 5, bytes), BPC_ERR_OK);
    ASSERT_EQ(Load(cESYS_MemoryFactory::Serialise_In), BPC_ERR_OK);
    ASSERT_NE(a.memory_system, nullptr);
    ASSERT_EQ(a.memory_system->memories.size(), 1u);
    EXPECT_EQ(a.memory_system->memories[0]->timestamp, 30u);
    EXPECT_FLOAT_EQ(a.memory_system->memories[0]->GetValue_Float(), 3.0f);
    // 100 - 40 = 60. The record with the unknown value code has the same owner, and counting its
    // -5 would give 55.
    EXPECT_FLOAT_EQ(a.GetMorale(), 60.0f);
}

// The header promises 3 * 28 = 84 bytes and the block has 28. Unlike a bad owner, this is fatal;
// the test leaves open which error code is returned.
TEST_F(MemFacTest, ShortBlockStopsTheLoad) {
    cTestEntity a(1);
    std::vector<uint8_t> bytes;
    AppendRecord(bytes, a.own_id, z32, 10, ESYS_MEMVALUE_Z32, -5.0f, 1);
    ASSERT_EQ(SaveBlock("MEMFAC", 28, 3, bytes), BPC_ERR_OK);  // claims three, holds one
    const int32_t result = Load(cESYS_MemoryFactory::Serialise_In);
    EXPECT_NE(result, BPC_ERR_OK);
    EXPECT_TRUE(BPC_ISFATAL());
}

TEST_F(MemFacTest, EntityNotResetBeforeLoadIsDetached) {
    cTestEntity a(1);
    a.Memory_AddZ32(z32, 1, -10.0f);
    // Saved before b exists, so the block has a record for a alone.
    ASSERT_EQ(Save(cESYS_MemoryFactory::Serialise_Out), BPC_ERR_OK);
    cTestEntity b(2);
    b.Memory_AddZ32(z32, 2, -10.0f);  // b is not in the save and keeps no dangling system
    ASSERT_EQ(Load(cESYS_MemoryFactory::Serialise_In), BPC_ERR_OK);
    EXPECT_EQ(b.memory_system, nullptr);
    ASSERT_NE(a.memory_system, nullptr);
    // One memory, not two: the load replaces what a still held instead of adding to it.
    EXPECT_EQ(a.memory_system->memories.size(), 1u);
}

}  // namespace

// Morale is worked out once per owner after the block; it must be what the owner's memories give.
// Records of a single type update the one memory each owner holds, also when owners' records interleave.
TEST_F(MemFacTest, SingleTypeRecordsKeepOneMemoryPerOwnerWithTheLastValue) {
    const cID single = RegisterType("single", ESYS_MEMVALUE_Z32, 100, 1);
    cTestEntity a(1);
    cTestEntity b(2);
    std::vector<uint8_t> bytes;
    // An ordinary memory comes first for a, so its single memory is not the first in the list and
    // has to be found by type.
    AppendRecord(bytes, a.own_id, z32, 10, ESYS_MEMVALUE_Z32, 0.0f, 7);
    AppendRecord(bytes, a.own_id, single, 10, ESYS_MEMVALUE_Z32, 0.0f, 1);
    AppendRecord(bytes, b.own_id, single, 11, ESYS_MEMVALUE_Z32, 0.0f, 2);
    AppendRecord(bytes, a.own_id, single, 12, ESYS_MEMVALUE_Z32, 0.0f, 3);
    AppendRecord(bytes, b.own_id, single, 13, ESYS_MEMVALUE_Z32, 0.0f, 4);
    ASSERT_EQ(SaveBlock("MEMFAC", ESYS_MEMORY_RECORD_SIZE, 5, bytes), BPC_ERR_OK);
    ASSERT_EQ(Load(cESYS_MemoryFactory::Serialise_In), BPC_ERR_OK);
    ASSERT_NE(a.memory_system, nullptr);
    ASSERT_NE(b.memory_system, nullptr);
    // Three records for a make two memories, as the record at time 12 overwrites the single one
    // made at time 10. For b, the record at 13 overwrites the one at 11.
    EXPECT_EQ(a.memory_system->memories.size(), 2u);
    EXPECT_EQ(b.memory_system->memories.size(), 1u);
    ASSERT_NE(a.memory_system->Find(single), nullptr);
    ASSERT_NE(b.memory_system->Find(single), nullptr);
    EXPECT_EQ(a.memory_system->Find(single)->GetValue_Z32(), 3);
    EXPECT_EQ(a.memory_system->Find(single)->timestamp, 12u);
    EXPECT_EQ(b.memory_system->Find(single)->GetValue_Z32(), 4);
}

// The owners' records are mixed, so morale has to gather them all: a gets 100 - 20 + 5 - 50 = 35.
// The other two show the limits: b would be 100 - 140 = -40 and stops at 0, c would be 130 and
// stops at 100.
TEST_F(MemFacTest, MoraleAfterLoadComesFromAllOfAnOwnersMemories) {
    cTestEntity a(1);
    cTestEntity b(2);
    cTestEntity c(3);
    std::vector<uint8_t> bytes;
    const uint32_t one = 0x3F800000u;  // 1.0f
    AppendRecord(bytes, a.own_id, z32, 10, ESYS_MEMVALUE_Z32, -20.0f, 1);
    AppendRecord(bytes, b.own_id, zfloat, 10, ESYS_MEMVALUE_FLOAT, -70.0f, one);
    AppendRecord(bytes, a.own_id, zu32, 10, ESYS_MEMVALUE_ZU32, 5.0f, 2);
    AppendRecord(bytes, b.own_id, zfloat, 10, ESYS_MEMVALUE_FLOAT, -70.0f, one);
    AppendRecord(bytes, a.own_id, z32, 10, ESYS_MEMVALUE_Z32, -50.0f, 3);
    AppendRecord(bytes, c.own_id, z32, 10, ESYS_MEMVALUE_Z32, 30.0f, 3);
    // 50 is none of the expected results, and the checks read the field itself rather than
    // GetMorale, so the load must have written it.
    a.morale = b.morale = c.morale = 50.0f;
    ASSERT_EQ(SaveBlock("MEMFAC", ESYS_MEMORY_RECORD_SIZE, 6, bytes), BPC_ERR_OK);
    ASSERT_EQ(Load(cESYS_MemoryFactory::Serialise_In), BPC_ERR_OK);
    EXPECT_FLOAT_EQ(a.morale, 35.0f);
    EXPECT_FLOAT_EQ(b.morale, 0.0f);
    EXPECT_FLOAT_EQ(c.morale, 100.0f);
}

}  // namespace KT_UNITY_FILE
}  // namespace
