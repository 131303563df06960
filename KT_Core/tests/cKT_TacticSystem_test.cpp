/** @file cKT_TacticSystem_test.cpp Tactics: tactics.bin records, types, formations, copies and the TACTICS save block. */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_AssetWorld.h"
#include "KT_AssetWriters.h"
#include "KT_Formations.h"
#include "KT_SaveHarness.h"
#include "TextFixtures.h"
#include "cKT_TacticSystem.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace kt_assets;

// Gives a view into the string, not a copy, so the string must outlive the pointer. A temporary
// passed straight into a call lives just long enough.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Distinct values in every slot field, each within its field's width.
TacticDef Distinct(uint32_t formation) {
    // Differing values make a swapped slot or a shifted field visible, which equal values would
    // hide.
    TacticDef d;
    d.formation = formation;
    const uint32_t positions[11] = {5, 1, 3, 2, 4, 12, 14, 16, 18, 9, 10};
    const uint32_t settings_1[11] = {6, 9, 10, 5, 11, 12, 13, 14, 15, 3, 2};
    const uint32_t settings_2[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int k = 0; k < 11; ++k) {
        d.position[k] = positions[k];
        d.setting_1[k] = settings_1[k];
        // Keeps setting_2 within one bit for slot 0, three bits for slots 1 to 4 and four bits for
        // the rest. The present numbers already fit, slot 0 giving 1 % 2 = 1 and slot 10 giving 11
        // % 16 = 11; the remainder guards later changes to the table.
        d.setting_2[k] = settings_2[k] % (k == 0 ? 2 : k < 5 ? 8 : 16);
    }
    return d;
}

// Fills each field with the largest number its width can hold, so a reader that masks too few bits
// or lets one field spill into the next is caught. A width of 4 bits gives 15. Positions are held
// to 18, because a 5-bit field would give 31 and the loader refuses anything above 18.
TacticDef AllOnes(uint32_t formation) {
    TacticDef d;
    d.formation = formation;
    for (int k = 0; k < 11; ++k) {
        int p = 0, s1 = 0, s2 = 0;
        TacticFieldWidths(k, &p, &s1, &s2);
        d.position[k] = std::min((1u << p) - 1, 18u);  // no position beyond the known ones
        d.setting_1[k] = (1u << s1) - 1;
        d.setting_2[k] = (1u << s2) - 1;
    }
    return d;
}

// Also demands that no slot has a player: a record of tactics.bin describes places and settings
// only.
void Expect_Slots(const cKT_Tactic& t, const TacticDef& d) {
    for (int k = 0; k < 11; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        EXPECT_EQ(t.slots[k].position, d.position[k]);
        EXPECT_EQ(t.slots[k].setting_1, d.setting_1[k]);
        EXPECT_EQ(t.slots[k].setting_2, d.setting_2[k]);
        EXPECT_EQ(t.slots[k].player, cID());
    }
}

class Tactics : public kt_test::AssetWorld {};

TEST_F(Tactics, UnpackReadsEverySlotFieldAndComputesTheType) {
    // The first set shows fields landing in the right slot, the second shows each field read at
    // its full width.
    for (const TacticDef& d : {Distinct(25), AllOnes(17)}) {
        SCOPED_TRACE(d.formation);
        const std::string record = TacticRecord(d);
        cKT_Tactic t;
        ASSERT_EQ(t.Unpack(Bytes(record)), 1);
        EXPECT_EQ(t.Get_ID(), cID(KTCORE_TYPEID_Tactic, static_cast<uint16_t>(d.formation)));
        EXPECT_EQ(t.defined, 1);
        Expect_Slots(t, d);
    }
    cKT_Tactic t;
    ASSERT_EQ(t.Unpack(Bytes(TacticRecord(Distinct(25)))), 1);
    // Midfield 12, 14, 16, 18, 9, 10: 30, no attack.
    EXPECT_EQ(t.type, KT_TACTIC_TYPE_DEFENDING);

    cKT_Tactic untouched;
    // Formation 0 marks a record without a tactic. Slot 0 of this record holds position 5, so a
    // position still at 0 proves that the formation is checked before anything is written.
    EXPECT_EQ(untouched.Unpack(Bytes(TacticRecord(Distinct(0)))), 0);
    EXPECT_EQ(untouched.defined, 0);
    EXPECT_EQ(untouched.slots[0].position, 0);
    EXPECT_EQ(untouched.Unpack(nullptr), 0);
}

TEST_F(Tactics, TypeFromMidfieldAndAttackPositions) {
    // The type does not follow from which count is larger: 4 and 2 is balanced, and so is 3 and 3,
    // while 3 and 2 is defending. With nobody in either group the result is defending.
    struct Case {
        int midfield, attack;
        int32_t type;
    } cases[] = {{4, 2, KT_TACTIC_TYPE_BALANCED},  {5, 1, KT_TACTIC_TYPE_DEFENDING}, {2, 4, KT_TACTIC_TYPE_ATTACKING},
                 {3, 3, KT_TACTIC_TYPE_BALANCED},  {0, 4, KT_TACTIC_TYPE_ATTACKING}, {3, 2, KT_TACTIC_TYPE_DEFENDING},
                 {0, 0, KT_TACTIC_TYPE_DEFENDING}, {10, 0, KT_TACTIC_TYPE_DEFENDING}};
    for (const Case& c : cases) {
        cKT_Tactic t;
        int k = 0;
        // One index runs on through all the loops, so midfield and attack together may be at most
        // 10. Positions 5 and 8 must count for neither group, or the numbers in the table would
        // not hold; 11 and 17 stand for midfield, 6 and 15 for attack.
        t.slots[k++].position = 5;
        for (int m = 0; m < c.midfield; ++m) t.slots[k++].position = m % 2 ? 11 : 17;
        for (int a = 0; a < c.attack; ++a) t.slots[k++].position = a % 2 ? 6 : 15;
        while (k < 11) t.slots[k++].position = 8;
        t.Calc_Tactic_Type();
        EXPECT_EQ(t.type, c.type) << c.midfield << " midfield, " << c.attack << " attack";
    }
}

TEST_F(Tactics, FormationShapesAndVariants) {
    struct Case {
        int32_t id, shape, variant;
        const char* name;
    } cases[] = {{1, 1, 0, "4-4-2"},  {2, 1, 1, "4-4-2"},  {5, 1, 4, "4-4-2"},  {6, 2, 0, "4-3-3"},  {8, 2, 2, "4-3-3"},
                 {9, 3, 0, "3-5-2"},  {10, 3, 5, "3-5-2"}, {11, 3, 1, "3-5-2"}, {12, 3, 2, "3-5-2"}, {13, 4, 0, "5-3-2"},
                 {14, 4, 5, "5-3-2"}, {16, 4, 2, "5-3-2"}, {17, 5, 0, "5-4-1"}, {19, 5, 2, "5-4-1"}, {20, 6, 0, "4-2-4"},
                 {22, 6, 2, "4-2-4"}, {23, 7, 0, "4-5-1"}, {25, 7, 2, "4-5-1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Get_Formation_Shape(c.id), c.shape);
        EXPECT_EQ(Get_Formation_Variant(c.id), c.variant);
        EXPECT_STREQ(Get_Formation_Name(c.id), c.name);
        // Shapes are numbered from 1 when read but passed back from 0, hence the minus one.
        // Formation 10 has shape 3 and variant 5, and Get_Formation_ID(5, 2) leads back to 10.
        EXPECT_EQ(Get_Formation_ID(c.variant, c.shape - 1), c.id);
    }
    // Numbers outside 1 to 25 are not reported as errors; they are answered as formation 1 would
    // be.
    for (int32_t outside : {0, 26, -1, 31}) {
        EXPECT_EQ(Get_Formation_Shape(outside), 1);
        EXPECT_EQ(Get_Formation_Variant(outside), 0);
    }
    // An unknown variant and an unknown shape are treated differently. Variant 5 does not exist
    // for the first shape and gives -1, while shape 9 or -4 falls back to the first shape, so
    // variant 4 gives formation 5 and variant 2 gives formation 3.
    EXPECT_EQ(Get_Formation_ID(5, 0), -1);
    EXPECT_EQ(Get_Formation_ID(4, 9), 5);
    EXPECT_EQ(Get_Formation_ID(3, 1), -1);
    EXPECT_EQ(Get_Formation_ID(2, -4), 3);
    EXPECT_EQ(Get_Formation_ID(6, 0), -1);
    EXPECT_EQ(Get_Formation_ID(-1, 0), -1);
    const int32_t variant_strings[] = {262, 257, 258, 261, 260, 259, 159, 159};
    // The last round stands for variant -1. It shares string 159 with variant 6, so variants
    // outside 0 to 5 on either side get the same text.
    for (int v = 0; v < 8; ++v) EXPECT_EQ(Get_Variant_String(v == 7 ? -1 : v), variant_strings[v]) << v;
}

// Fixture for whole files. A test may add to or change the records before it calls Load, which
// writes the file from them at that moment and then reads it the normal way.
class TacticFile : public kt_test::AssetWorld {
protected:
    void SetUp() override {
        AssetWorld::SetUp();
        // The middle record has formation 0 and makes no tactic, so three records give two
        // tactics. It still takes up a number, so a record added by a test is record 3.
        records = {TacticRecord(Distinct(1)), TacticRecord(Distinct(0)), TacticRecord(AllOnes(25))};
    }
    int32_t Load() {
        WriteAsset("tactics.bin", fixtures::AssetFile(records));
        return system.PnP_Initialise();
    }
    std::vector<std::string> records;
    cKT_TacticSystem system;
};

TEST_F(TacticFile, LoadsTheTemplatesAtTheirFormationLines) {
    DebugCapture debug;
    ASSERT_EQ(Load(), BPC_ERR_OK);
    // The record with formation 0 is passed over silently, unlike formations above 25, which are
    // named in a warning.
    EXPECT_TRUE(debug.Get().empty());
    EXPECT_STREQ(system.GetName(), "Tactics");
    EXPECT_EQ(system.GetCapacity(), 1025);
    EXPECT_EQ(system.GetCount(), 2);
    ASSERT_NE(system.Get_Tactic(1), nullptr);
    Expect_Slots(*system.Get_Tactic(1), Distinct(1));
    ASSERT_NE(system.Get_Tactic(25), nullptr);
    Expect_Slots(*system.Get_Tactic(25), AllOnes(25));
    // Unused lines and a line past the capacity of 1025 all answer with null, so callers need no
    // range check of their own.
    EXPECT_EQ(system.Get_Tactic(0), nullptr);
    EXPECT_EQ(system.Get_Tactic(2), nullptr);
    EXPECT_EQ(system.Get_Tactic(5000), nullptr);
}

TEST_F(TacticFile, FormationsBeyondTheTablesAreSkippedWithAWarning) {
    // Both positions and settings are valid here, so the formation number alone is the reason for
    // skipping. The good records around it still load.
    records.push_back(TacticRecord(Distinct(26)));
    records.push_back(TacticRecord(AllOnes(31)));
    DebugCapture debug;
    ASSERT_EQ(Load(), BPC_ERR_OK);
    EXPECT_EQ(system.GetCount(), 2);
    EXPECT_EQ(system.Get_Tactic(26), nullptr);
    EXPECT_EQ(system.Get_Tactic(31), nullptr);
    const std::string path = std::string(BPC_Paths().GetRoot().c_str()) + "assets/tactics.bin";
    EXPECT_TRUE(debug.Has(path + ": record 3 skipped: formation 26 is not one of 1 to 25"));
    EXPECT_TRUE(debug.Has(path + ": record 4 skipped: formation 31 is not one of 1 to 25"));
}

TEST_F(TacticFile, AFormationGivenTwiceRefusesTheFileBeforeAnythingIsMade) {
    // Repeats formation 1, the first record. The count of 0 below shows that the whole file is
    // searched for repeats before the first tactic is made, so no half-loaded set remains.
    records.push_back(TacticRecord(AllOnes(1)));
    DebugCapture debug;
    EXPECT_EQ(Load(), BPC_ERR_GENERIC);
    EXPECT_TRUE(debug.Has("PNP TACTICS ERROR: Can't create an item"));
    EXPECT_EQ(system.GetCount(), 0);
}

TEST_F(TacticFile, ASlotPositionBeyondTheKnownOnesRefusesTheFileBeforeAnythingIsMade) {
    TacticDef fields = Distinct(7);
    // One above the highest known position. Unlike an unknown formation, which costs only its own
    // record, this refuses the entire file.
    fields.position[9] = 19;
    records.push_back(TacticRecord(fields));
    DebugCapture debug;
    EXPECT_EQ(Load(), BPC_ERR_FILE);
    EXPECT_TRUE(debug.Has(std::string(BPC_Paths().GetRoot().c_str()) +
                          "assets/tactics.bin: formation 7 has a slot position above 18"));
    EXPECT_EQ(system.GetCount(), 0);
}

TEST_F(TacticFile, AMissingOrDamagedFileIsRefused) {
    DebugCapture debug;
    // Called directly, without Load, so that no file has been written yet.
    EXPECT_EQ(system.PnP_Initialise(), BPC_ERR_FILE_NOT_OPEN);
    EXPECT_FALSE(BPC_ISFATAL());
    EXPECT_TRUE(debug.Has("cKT_Tactics::PnP_Initialise - unable to get file [" +
                          std::string(BPC_Paths().GetRoot().c_str()) + "assets/tactics.bin]"));

    BPC_Error().ResetForTests();
    // A good set is put in first; the damaged bytes below must leave its two tactics in place.
    ASSERT_EQ(Load(), BPC_ERR_OK);
    std::string claimed = fixtures::AssetFile(records);
    // The second-lowest byte of the record count: 3 + 1 * 256 = 259, far more than the bytes can
    // hold.
    claimed[9] = 1;  // 259 records
    // A 16-byte header and three records of 24 bytes make 88; five fewer end inside the last
    // record.
    std::string cut = fixtures::AssetFile(records).substr(0, 16 + 24 * 3 - 5);
    for (const std::string& bytes : {claimed, cut}) {
        BPC_Error().ResetForTests();
        EXPECT_EQ(system.Load_Tactics(Bytes(bytes), bytes.size(), "tactics.bin"), BPC_ERR_FILE_LOAD);
        EXPECT_EQ(system.GetCount(), 2);
    }
}

TEST_F(TacticFile, SeededMutationsAreRefusedOrWellFormed) {
    const std::string valid = fixtures::AssetFile(records);
    // A fixed seed gives the same mutations on each run, so a failure can be repeated.
    std::mt19937 rng(2412);
    for (int i = 0; i < 3000; ++i) {
        BPC_Error().ResetForTests();
        const std::string bytes = fixtures::Mutate(valid, rng);
        // A new system for each round: had it kept tactics from an earlier one, the count of 0
        // after a refusal would prove nothing.
        cKT_TacticSystem fresh;
        const int32_t result = fresh.Load_Tactics(Bytes(bytes), bytes.size(), "mutated");
        if (result != BPC_ERR_OK) {
            // Damage may surface at different checks: bytes that do not hold the counted records,
            // a formation given twice, or a position above 18.
            EXPECT_TRUE(result == BPC_ERR_FILE_LOAD || result == BPC_ERR_GENERIC || result == BPC_ERR_FILE) << result;
            EXPECT_EQ(fresh.GetCount(), 0);
            continue;
        }
        EXPECT_LE(fresh.GetHighest(), 25);
        for (int line = 1; line <= fresh.GetHighest(); ++line) {
            const cKT_Tactic* t = fresh.Get_Tactic(line);
            // Gaps are normal, since each tactic lies at the line of its formation and not at the
            // next free one.
            if (t == nullptr) continue;
            EXPECT_EQ(t->Get_ID().GetItemIndex(), line);
            EXPECT_TRUE(t->type >= 1 && t->type <= 3);
            EXPECT_TRUE(t->Positions_Valid());
        }
    }
}

// A tactic with every saved field set.
void Fill(cKT_Tactic* t, uint16_t formation, uint16_t seed) {
    t->Set_ID(cID(KTCORE_TYPEID_Tactic, formation));
    t->defined = static_cast<uint8_t>(seed & 1);
    // Negative, so that a setting saved or read without its sign would show.
    t->setting = -1000 - seed;
    t->type = 1 + seed % 3;
    for (int k = 0; k < 11; ++k) {
        // Indexes above 32767 show that a player's index is treated as unsigned 16-bit. Slot 3
        // stays empty so that an empty place is saved and loaded too.
        t->slots[k].player = k == 3 ? cID() : cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(60000 + seed + k));
        // Stays within 1 to 18 for any seed, so a filled tactic is accepted on loading. Slot 10
        // with seed 25 gives 1 + 35 % 18 = 18.
        t->slots[k].position = static_cast<uint8_t>(1 + (k + seed) % 18);
        // Larger than the packed fields of tactics.bin allow: a saved tactic keeps whole bytes.
        t->slots[k].setting_1 = static_cast<uint8_t>(200 + k);
        t->slots[k].setting_2 = static_cast<uint8_t>(100 + k + seed);
    }
    for (int s = 0; s < 7; ++s) t->substitutes[s] = s == 6 ? cID() : cID(KTCORE_TYPEID_Player, static_cast<uint16_t>(seed * 10 + s + 1));
}

void Expect_Same(const cKT_Tactic& got, const cKT_Tactic& want) {
    EXPECT_EQ(got.Get_ID(), want.Get_ID());
    EXPECT_EQ(got.defined, want.defined);
    EXPECT_EQ(got.setting, want.setting);
    EXPECT_EQ(got.type, want.type);
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(got.slots[k].player, want.slots[k].player) << k;
        EXPECT_EQ(got.slots[k].position, want.slots[k].position) << k;
        EXPECT_EQ(got.slots[k].setting_1, want.slots[k].setting_1) << k;
        EXPECT_EQ(got.slots[k].setting_2, want.slots[k].setting_2) << k;
    }
    for (int s = 0; s < 7; ++s) EXPECT_EQ(got.substitutes[s], want.substitutes[s]) << s;
}

// Fixture for the save block. The system holds formations 1, 14 and 25, each filled from its own
// number, and serves both as the source of a save and as the set that a refused block must not
// disturb.
class TacticBlock : public kt_test::AssetWorld {
protected:
    void SetUp() override {
        AssetWorld::SetUp();
        ASSERT_EQ(system.Create(cKT_TacticSystem::NAME), BPC_ERR_OK);
        for (uint16_t formation : {1, 14, 25}) {
            // Create_Item answers with the line it used, which has to be the formation number.
            ASSERT_EQ(system.Create_Item(formation), formation);
            Fill(system.Get_Tactic(formation), formation, formation);
        }
    }
    // A TACTICS block of hand-made 92-byte records.
    int32_t SaveRecords(int32_t count, const std::vector<std::vector<uint8_t>>& records) {
        // The count is passed on as given and not taken from the records, so it can be made to
        // disagree with them.
        std::vector<uint8_t> bytes;
        for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
        return harness.Save([&] { return kt_test::WriteRawBlocks({{"TACTICS", 92, count, bytes}}); });
    }
    int32_t LoadInto(cKT_TacticSystem& target) {
        // The result of Load_Block is picked up from the harness's shared variable, not from the
        // value that Load returns.
        harness.Load([&] { return target.Load_Block(); });
        return kt_test::g_load_result;
    }
    std::vector<uint8_t> Record(uint16_t formation_byte, uint16_t seed) {
        cKT_Tactic t;
        Fill(&t, formation_byte, seed);
        // Prefilled with 0xEE so that a byte Serialise_Out leaves unwritten stands out.
        std::vector<uint8_t> r(92, 0xEE);
        t.Serialise_Out(r.data());
        return r;
    }

    kt_test::SaveHarness harness;
    cKT_TacticSystem system;
};

TEST_F(TacticBlock, SavedAndLoadedFieldByField) {
    ASSERT_EQ(harness.Save([&] { return system.Save_Block(); }), BPC_ERR_OK);
    cKT_TacticSystem other;
    ASSERT_EQ(other.Create(cKT_TacticSystem::SAVE_NAME), BPC_ERR_OK);
    // Formation 7 is not in the save, so it must be gone once the block has replaced the
    // collection.
    ASSERT_EQ(other.Create_Item(7), 7);
    ASSERT_EQ(LoadInto(other), BPC_ERR_OK);
    EXPECT_STREQ(other.GetName(), "Tactics");
    EXPECT_EQ(other.GetCapacity(), 1025);
    EXPECT_EQ(other.GetCount(), 3);
    EXPECT_EQ(other.Get_Tactic(7), nullptr);
    for (int formation : {1, 14, 25}) {
        SCOPED_TRACE(formation);
        ASSERT_NE(other.Get_Tactic(formation), nullptr);
        Expect_Same(*other.Get_Tactic(formation), *system.Get_Tactic(formation));
    }
}

TEST_F(TacticBlock, TheSaveRecordLayout) {
    cKT_Tactic t;
    Fill(&t, 14, 2);
    std::vector<uint8_t> r(92, 0xEE);
    t.Serialise_Out(r.data());
    // Each slot takes 6 bytes: player index, position, two settings and a zero byte. Only the
    // index of a player is stored, 60000 + 2 + 0 for slot 0, and an empty place is 0.
    EXPECT_EQ(BPC_GetU16(&r[0]), 60002);
    EXPECT_EQ(r[2], t.slots[0].position);
    EXPECT_EQ(r[3], 200);
    EXPECT_EQ(r[4], 102);
    EXPECT_EQ(r[5], 0);
    EXPECT_EQ(BPC_GetU16(&r[6 * 3]), 0);  // slot 3 is empty
    EXPECT_EQ(BPC_GetU16(&r[6 * 10]), 60012);
    EXPECT_EQ(r[6 * 10 + 4], 112);
    // Substitutes follow the eleven slots at 11 * 6 = 66, two bytes each. The first is 2 * 10 + 0
    // + 1 = 21, and the seventh, at 78, is empty.
    EXPECT_EQ(BPC_GetU16(&r[66]), 21);
    EXPECT_EQ(BPC_GetU16(&r[78]), 0);
    EXPECT_EQ(BPC_GetU16(&r[80]), 0);
    EXPECT_EQ(r[82], 14);
    EXPECT_EQ(r[83], 0);
    EXPECT_EQ(BPC_GetI32(&r[84]), -1002);
    EXPECT_EQ(BPC_GetI32(&r[88]), 3);
}

TEST_F(TacticBlock, TheCountIsTheNumberOfRecordsEvenThree) {
    ASSERT_EQ(SaveRecords(3, {Record(2, 1), Record(3, 2), Record(4, 3)}), BPC_ERR_OK);
    // Create has not been called on this system; Load_Block sets up the collection itself.
    cKT_TacticSystem other;
    ASSERT_EQ(LoadInto(other), BPC_ERR_OK);
    EXPECT_EQ(other.GetCount(), 3);
}

TEST_F(TacticBlock, RecordsForNoFormationOrBeyondTheTablesAreSkipped) {
    std::vector<uint8_t> negative = Record(5, 1);
    // Byte 82 is the formation, read as a signed byte: 0x85 is 133 - 256 = -123, the number named
    // in the warning.
    negative[82] = 0x85;
    // Of five records one tactic remains. When formation 9 comes twice the first is kept, so the
    // result matches seed 3 and not seed 4; tactics.bin is refused for the same repeat.
    ASSERT_EQ(SaveRecords(5, {Record(0, 1), Record(26, 2), negative, Record(9, 3), Record(9, 4)}), BPC_ERR_OK);
    DebugCapture debug;
    cKT_TacticSystem other;
    ASSERT_EQ(LoadInto(other), BPC_ERR_OK);
    EXPECT_EQ(other.GetCount(), 1);
    EXPECT_TRUE(debug.Has("Serialise In: Tactics - record 1 skipped: formation 26 is not one of 1 to 25"));
    EXPECT_TRUE(debug.Has("Serialise In: Tactics - record 2 skipped: formation -123 is not one of 1 to 25"));
    cKT_Tactic want;
    Fill(&want, 9, 3);
    Expect_Same(*other.Get_Tactic(9), want);
}

TEST_F(TacticBlock, ABlockThatDoesNotHoldItsRecordsChangesNothing) {
    struct Case {
        const char* what;
        int32_t record_size, count, records;
    } cases[] = {{"fewer records than counted", 92, 4, 3},
                 {"more than the collection has lines", 92, 1025, 0},
                 {"a negative count", 92, -2, 0},
                 {"another record size", 28, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        std::vector<uint8_t> bytes;
        for (int i = 0; i < c.records; ++i) {
            const std::vector<uint8_t> r = Record(static_cast<uint16_t>(i + 2), 1);
            // The records are cut to the size under test, so the last case is a block that agrees
            // with itself and is wrong only in its record size.
            bytes.insert(bytes.end(), r.begin(), r.begin() + c.record_size);
        }
        ASSERT_EQ(harness.Save([&] { return kt_test::WriteRawBlocks({{"TACTICS", c.record_size, c.count, bytes}}); }),
                  BPC_ERR_OK);
        LoadInto(system);
        EXPECT_TRUE(BPC_ISFATAL());
        EXPECT_EQ(system.GetCount(), 3);
        EXPECT_NE(system.Get_Tactic(14), nullptr);
    }
}

TEST_F(TacticBlock, ASlotPositionBeyondTheKnownOnesRefusesTheBlockAndKeepsTheTactics) {
    for (uint8_t position : {19, 255}) {
        SCOPED_TRACE(position);
        BPC_Error().ResetForTests();
        std::vector<uint8_t> bad = Record(9, 3);
        // Slot 4 starts at byte 24, and its position is the third byte, 26.
        bad[6 * 4 + 2] = position;
        ASSERT_EQ(SaveRecords(2, {Record(5, 2), bad}), BPC_ERR_OK);
        DebugCapture debug;
        EXPECT_EQ(LoadInto(system), BPC_ERR_SS_CORRUPT_LOAD);
        EXPECT_TRUE(debug.Has("Serialise In: Tactics - record 1 has a slot position above 18"));
        EXPECT_EQ(system.GetCount(), 3);
        // Record 0 was sound, yet it was not taken in either: positions are checked for the whole
        // block before the old tactics are replaced.
        EXPECT_EQ(system.Get_Tactic(5), nullptr);
    }
}

TEST_F(TacticBlock, SeededMutationsAreRefusedOrWellFormed) {
    std::string valid;
    for (uint16_t f : {1, 2, 3, 20}) {
        const std::vector<uint8_t> r = Record(f, f);
        valid.append(r.begin(), r.end());
    }
    // Many mutated blocks in one save, each counting the whole records it holds, so the stream stays in step
    // (blocks whose count disagrees with their bytes are the table test's).
    std::mt19937 rng(92);
    std::vector<kt_test::RawBlock> blocks;
    for (int i = 0; i < 1000; ++i) {
        std::string bytes = fixtures::Mutate(valid, rng);
        // Rounds down to whole records: 300 bytes become 276, which is three records of 92.
        bytes.resize(bytes.size() / 92 * 92);
        blocks.push_back({"TACTICS", 92, static_cast<int32_t>(bytes.size() / 92),
                          std::vector<uint8_t>(bytes.begin(), bytes.end())});
    }
    ASSERT_EQ(harness.Save([&] { return kt_test::WriteRawBlocks(blocks); }), BPC_ERR_OK);
    harness.Load([&] {
        // The blocks lie one after another in the save, so Load_Block must run exactly once for
        // each, with a new target each time.
        for (size_t b = 0; b < blocks.size(); ++b) {
            cKT_TacticSystem target;
            const int32_t result = target.Load_Block();
            EXPECT_TRUE(result == BPC_ERR_OK || result == BPC_ERR_SS_CORRUPT_LOAD) << result;
            EXPECT_LE(target.GetHighest(), 25);
            for (int line = 1; line <= target.GetHighest(); ++line) {
                const cKT_Tactic* t = target.Get_Tactic(line);
                if (t == nullptr) continue;
                EXPECT_EQ(t->Get_ID().GetItemIndex(), line);
                EXPECT_EQ(t->Get_ID().GetTypeIndex(), KTCORE_TYPEID_Tactic);
                for (const KT_Tactic_Slot& slot : t->slots)
                    EXPECT_TRUE(slot.player == cID() || slot.player.GetTypeIndex() == KTCORE_TYPEID_Player);
                EXPECT_TRUE(t->Positions_Valid());
            }
            // A refused block leaves its error set; it is cleared here so that the next block is
            // judged on its own.
            BPC_Error().ResetForTests();
        }
        return BPC_Error().GetCurrent();
    });
}

TEST_F(TacticBlock, AssignCopiesEveryTacticAtItsLine) {
    cKT_TacticSystem user;
    ASSERT_EQ(user.Create(cKT_TacticSystem::SAVE_NAME), BPC_ERR_OK);
    // A tactic that the source does not have: Assign must drop it, not merge the two sets.
    ASSERT_EQ(user.Create_Item(2), 2);
    EXPECT_EQ(user.Assign(system), &user);
    EXPECT_STREQ(user.GetName(), "Tactics");
    EXPECT_EQ(user.GetCapacity(), system.GetCapacity());
    EXPECT_EQ(user.GetCount(), 3);
    EXPECT_EQ(user.Get_Tactic(2), nullptr);
    for (int formation : {1, 14, 25}) {
        ASSERT_NE(user.Get_Tactic(formation), nullptr);
        // The pointers must differ, as each system needs tactics of its own; changing one set may
        // not change the other.
        EXPECT_NE(user.Get_Tactic(formation), system.Get_Tactic(formation));
        Expect_Same(*user.Get_Tactic(formation), *system.Get_Tactic(formation));
    }
    // Assigning a system to itself must be noticed before the target is emptied, or its tactics
    // would be lost.
    EXPECT_EQ(system.Assign(system), &system);
    EXPECT_EQ(system.GetCount(), 3);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
