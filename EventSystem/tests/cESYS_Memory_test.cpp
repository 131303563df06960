/** @file cESYS_Memory_test.cpp Memory types, value conversions, single types, save records and the diagnostic line. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_Bytes.h"
#include "ESYS_TestWorld.h"
#include "cESYS_Memory.h"
#include "cESYS_MemorySystem.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace esys_test;

namespace {

// Checks memories from type registration to output: which types are accepted, how an added number
// is stored and read back, and how the results are summed, saved and printed. Most tests register
// a type, pass its id to an Add method of a local cESYS_MemorySystem, and examine the memory it
// returns. The type decides how a value is kept and whether a second add makes a new memory or
// updates the first. The memory system here stands alone, without an entity.
class MemoryTest : public EntityTest {};

TEST_F(MemoryTest, RegisterRefusesBadArguments) {
    struct Case {
        const char* name;
        int32_t value_type;
        uint32_t duration;
        bool accepted;
    };
    // Durations from 1 to 50000 are accepted, and the rows sit on both sides of each limit: 0 and
    // 50001 are refused. A null name and a value type of 0 are refused too.
    const Case cases[] = {
        {"ok", ESYS_MEMVALUE_FLOAT, 1, true},
        {"longest", ESYS_MEMVALUE_Z32, 50000, true},
        {"text memories register too", 13, 10, true},
        {nullptr, ESYS_MEMVALUE_FLOAT, 10, false},
        {"no duration", ESYS_MEMVALUE_FLOAT, 0, false},
        {"too long", ESYS_MEMVALUE_FLOAT, 50001, false},
        {"no value type", 0, 10, false},
    };
    for (const Case& c : cases) {
        // The error is sticky across calls, so each row starts clean and has to raise its own.
        BPC_Error().ResetForTests();
        cESYS_MemoryReg* reg = ESYS_MemoryRegistry().Register(c.name, c.value_type, c.duration, 0);
        EXPECT_EQ(reg != nullptr, c.accepted) << (c.name ? c.name : "(null)");
        if (c.accepted) {
            EXPECT_EQ(reg->id.GetTypeIndex(), ESYS_TYPEID_MemoryReg);
            EXPECT_NE(reg->id.GetItemIndex(), 0);
            EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
        } else {
            EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
        }
    }
}

TEST_F(MemoryTest, ValuesConvertByTheKindOfTheAdd) {
    enum Kind { FLOAT, Z32, U32 };
    struct Case {
        int32_t value_type;
        Kind kind;
        // A double holds each int32_t, uint32_t and float value exactly, so one column can serve
        // all three kinds of add; a float could not hold 4294967295.
        double input;
        int32_t z32;
        uint32_t zu32;
        float as_float;
    };
    // Fractions are cut towards zero, so -2.9 is stored as -2, which reads as 0xFFFFFFFE unsigned.
    // Signed and unsigned reads share the same bits, so 4294967295 in a Z32 memory is -1. Read as
    // a float, 4294967295 rounds to 4294967296, the nearest value a float can hold. A float too
    // large for Z32, such as 1e20, stops at INT32_MAX.
    const Case cases[] = {
        {ESYS_MEMVALUE_Z32, FLOAT, 2.9, 2, 2u, 2.0f},
        {ESYS_MEMVALUE_Z32, FLOAT, -2.9, -2, 0xFFFFFFFEu, -2.0f},
        {ESYS_MEMVALUE_FLOAT, Z32, 5, 0, 0u, 0.0f},  // an int added to a float type leaves 0
        {ESYS_MEMVALUE_FLOAT, U32, 7, 7, 7u, 7.0f},
        {ESYS_MEMVALUE_FLOAT, FLOAT, -3.75, -3, 0xFFFFFFFDu, -3.75f},
        {ESYS_MEMVALUE_ZU32, FLOAT, -1.5, -1, 0xFFFFFFFFu, 4294967296.0f},
        {ESYS_MEMVALUE_Z32, U32, 4294967295.0, -1, 0xFFFFFFFFu, -1.0f},
        {ESYS_MEMVALUE_ZU32, Z32, -1, -1, 0xFFFFFFFFu, 4294967296.0f},
        {ESYS_MEMVALUE_Z32, FLOAT, 1e20, INT32_MAX, 0x7FFFFFFFu, 2147483648.0f},  // no overflow
    };
    cESYS_MemorySystem system;
    for (const Case& c : cases) {
        const cID type = RegisterType("t", c.value_type, 10);
        cESYS_MemoryBase* m = nullptr;
        switch (c.kind) {
            case FLOAT: m = system.AddFloat(type, 0, static_cast<float>(c.input), 1.0f); break;
            case Z32: m = system.AddZ32(type, 0, static_cast<int32_t>(c.input), 1.0f); break;
            case U32: m = system.AddU32(type, 0, static_cast<uint32_t>(c.input), 1.0f); break;
        }
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->GetValue_Z32(), c.z32) << c.value_type << " " << c.input;
        EXPECT_EQ(m->GetValue_Zu32(), c.zu32) << c.value_type << " " << c.input;
        EXPECT_FLOAT_EQ(m->GetValue_Float(), c.as_float) << c.value_type << " " << c.input;
        // Numeric memories have no text, and say so with null rather than an empty string.
        EXPECT_EQ(m->GetValue_String(), nullptr);
    }
}

// A text type can be registered, but the numeric adds make nothing for it. Callers must test the
// returned pointer, since neither this nor an unknown type id raises an error.
TEST_F(MemoryTest, UnknownOrTextTypesMakeNoMemory) {
    cESYS_MemorySystem system;
    const cID text_type = RegisterType("text", 13, 10);
    EXPECT_EQ(system.AddFloat(text_type, 0, 1.0f, 1.0f), nullptr);
    EXPECT_EQ(system.AddZ32(cID(ESYS_TYPEID_MemoryReg, 999), 0, 1, 1.0f), nullptr);
    EXPECT_TRUE(system.memories.empty());
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(MemoryTest, SingleTypeUpdatesInPlaceOrdinaryTypeAppends) {
    cESYS_MemorySystem system;
    const cID single = RegisterType("single", ESYS_MEMVALUE_Z32, 10, 1);
    const cID ordinary = RegisterType("ordinary", ESYS_MEMVALUE_Z32, 10, 0);
    system.AddZ32(single, 100, 1, -1.0f);
    system.AddZ32(ordinary, 100, 1, -1.0f);
    // The list holds one single and one ordinary memory here. This add rewrites the first slot,
    // and the ordinary add after it appends, which gives three memories rather than four.
    cESYS_MemoryBase* again = system.AddZ32(single, 200, 2, -2.0f);
    system.AddZ32(ordinary, 200, 2, -2.0f);

    ASSERT_EQ(system.memories.size(), 3u);
    EXPECT_EQ(system.memories[0], again);  // keeps its place
    EXPECT_EQ(again->timestamp, 200u);
    EXPECT_EQ(again->GetValue_Z32(), 2);
    EXPECT_FLOAT_EQ(again->modifier, -2.0f);
    EXPECT_EQ(system.memories[1]->type, ordinary);
    EXPECT_EQ(system.memories[2]->type, ordinary);
    EXPECT_EQ(system.memories[2]->timestamp, 200u);
}

// The list receives the memories that change the sum, in their stored order; null slots and
// modifiers of 0 are left out.
TEST_F(MemoryTest, SumModifiersListsWhatItAdds) {
    cESYS_MemorySystem system;
    std::vector<cESYS_MemoryBase*> out = {nullptr, nullptr, nullptr};
    EXPECT_EQ(system.SumModifiers(&out), 0.0f);
    EXPECT_TRUE(out.empty()) << "emptied first";
    const cID kind = RegisterType("kind", ESYS_MEMVALUE_Z32, 10, 0);
    cESYS_MemoryBase* a = system.AddZ32(kind, 100, 1, 0.1f);
    system.AddZ32(kind, 110, 1, 0.0f);
    cESYS_MemoryBase* c = system.AddZ32(kind, 120, 1, 0.2f);
    cESYS_MemoryBase* d = system.AddZ32(kind, 130, 1, -0.7f);
    // The slots are now a, null, the zero modifier, c and d, so the sum has to step over a null in
    // the middle.
    system.memories.insert(system.memories.begin() + 1, nullptr);
    // Starts with a stale entry; without emptying the list first, a would appear twice.
    out = {a};
    // Repeats the running sum step by step: each addition is done in double and rounded back to
    // float before the next. The comparison is exact, so summing in another order or with other
    // rounding can fail it.
    const float expected = static_cast<float>(
        static_cast<double>(static_cast<float>(static_cast<double>(static_cast<float>(0.1f)) + 0.2f)) + -0.7f);
    EXPECT_EQ(system.SumModifiers(&out), expected);
    EXPECT_EQ(out, (std::vector<cESYS_MemoryBase*>{a, c, d}));
    EXPECT_EQ(system.SumModifiers(nullptr), expected);
    // Takes out the null put in by hand, so the system is destroyed holding only memories it made
    // itself.
    system.memories.erase(system.memories.begin() + 1);
}

TEST_F(MemoryTest, SaveRecordLayout) {
    cESYS_MemorySystem system;
    const cID type = RegisterType("float", ESYS_MEMVALUE_FLOAT, 10);
    // The four bytes of the timestamp all differ, so the checks on bytes 12 and 15 show that the
    // lowest byte is stored first.
    cESYS_MemoryBase* m = system.AddFloat(type, 0x01020304u, 2.5f, -7.25f);
    m->extra_id = cID(7001, 9);
    m->considered = 1;
    uint8_t record[ESYS_MEMORY_RECORD_SIZE] = {};
    m->Serialise_Out(record);
    EXPECT_EQ(BPC_GetU32(record + 0), 0u);  // the owner is the caller's
    EXPECT_EQ(BPC_GetU32(record + 4), type.GetValue());
    EXPECT_EQ(BPC_GetU32(record + 8), cID(7001, 9).GetValue());
    EXPECT_EQ(record[12], 0x04);
    EXPECT_EQ(record[15], 0x01);
    EXPECT_EQ(BPC_GetI32(record + 16), ESYS_MEMVALUE_FLOAT);
    EXPECT_FLOAT_EQ(BPC_GetF32(record + 20), -7.25f);
    EXPECT_FLOAT_EQ(BPC_GetF32(record + 24), 2.5f);

    // The bare memory has a float type but writes value code 0, so the code comes from the
    // memory's own class and not from its registered type.
    cESYS_MemoryBase bare;
    bare.type = type;
    uint8_t bare_record[ESYS_MEMORY_RECORD_SIZE] = {};
    bare.Serialise_Out(bare_record);
    EXPECT_EQ(BPC_GetI32(bare_record + 16), 0);
}

std::string g_dumped;
// Copies the text, so it can be compared after the call returns; each line replaces the one
// before.
void Capture(const char* text) {
    g_dumped = text;
}

TEST_F(MemoryTest, DumpWritesOneDiagnosticLine) {
    const cID z32 = RegisterType("Coach_Praise", ESYS_MEMVALUE_Z32, 10);
    const cID zu32 = RegisterType("Wage_Rise", ESYS_MEMVALUE_ZU32, 10);
    const cID zfloat = RegisterType("Fans", ESYS_MEMVALUE_FLOAT, 10);
    cESYS_MemorySystem system;
    const BPC_OutputFunction old = BPC_DebugOutput;
    BPC_DebugOutput = Capture;

    // Without a year table a timestamp can't be turned into a date, and the line shows 0-0-0 even
    // for a time other than 0.
    Free_Year_Table();
    system.AddZ32(z32, 1440, -4, 1.5f)->Dump();
    EXPECT_EQ(g_dumped, "Mem --> Z32 --> [Coach_Praise] --> 0-0-0 --> V[-4] --> MM[1.500000]");

    // Built before the dates below are made, because the same table is needed to print them back
    // as 15-3-2012.
    ASSERT_TRUE(Initialise_Year_Table(600));
    const BPC_PackedTime date = Make_Packed_Time(15, 3, 2012);
    system.AddU32(zu32, Recompose_Time(&date), 12, -2.0f)->Dump();
    EXPECT_EQ(g_dumped, "Mem --> Zu32 --> [Wage_Rise] --> 15-3-2012 --> V[12] --> MM[-2.000000]");
    // Float values and modifiers are printed with six decimals, while the whole-number kinds above
    // print their value without any.
    system.AddFloat(zfloat, Recompose_Time(&date), 0.5f, 0.0f)->Dump();
    EXPECT_EQ(g_dumped, "Mem --> Zfloat --> [Fans] --> 15-3-2012 --> V[0.500000] --> MM[0.000000]");
    Free_Year_Table();

    // The output function is global, so the old one is put back for the tests that follow.
    BPC_DebugOutput = old;
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
