/** @file cKT_Characteristics_System_test.cpp Characteristics, blenders and character types: evaluation, loading and damaged files. */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_AssetWorld.h"
#include "KT_AssetWriters.h"
#include "TextFixtures.h"
#include "cKT_Characteristics_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace kt_assets;

// Checks how five character traits are blended into one score, and how the definitions behind that
// score are loaded from three binary files. The first tests call the evaluation, the trait
// unpacking and the type mapping directly. The Characteristics fixture keeps encoded records in
// vectors; a test edits them, then Load writes the files and runs the loader, which takes
// characteristics first, blenders second and type rows last. The failure tests rest on that order,
// and the closing test feeds seeded mutations to the loaders.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

KT_Traits Traits(uint8_t t1, uint8_t t2, uint8_t t3, uint8_t t4, uint8_t t5) {
    KT_Traits t;
    const uint8_t values[5] = {t1, t2, t3, t4, t5};
    for (int i = 0; i < 5; ++i) t.traits[i] = values[i];
    return t;
}

// Bit i of invert belongs to weights[i], so 0x02 turns trait 2 around and 0x10 trait 5.
cKT_Characteristic Blend(float w1, float w2, float w3, float w4, float w5, uint8_t invert = 0) {
    cKT_Characteristic c;
    const float w[5] = {w1, w2, w3, w4, w5};
    for (int i = 0; i < 5; ++i) c.weights[i] = w[i];
    c.invert = invert;
    return c;
}

// The score is the sum of weight times trait / 100, where an inverted trait counts as 1 - trait /
// 100. In the second case trait 2 is 20 with weight 0.25, so inverting it turns 0.05 into 0.25 *
// 0.8 = 0.2 and the total from 0.4 into 0.55. The sum is capped at 1 but has no floor: 127
// inverted gives 1 - 1.27 = -0.27.
TEST(Characteristic, EvaluateBlendsTheTraitsInvertedOrNot) {
    struct Case {
        const char* what;
        cKT_Characteristic c;
        KT_Traits person;
        float value;
        int percent;
    } cases[] = {
        {"plain weighted sum", Blend(0.5f, 0.25f, 0, 0, 1.0f), Traits(50, 20, 0, 100, 10), 0.25f + 0.05f + 0.1f, 40},
        {"trait 2 inverted", Blend(0.5f, 0.25f, 0, 0, 1.0f, 0x02), Traits(50, 20, 0, 100, 10), 0.25f + 0.2f + 0.1f, 55},
        {"all traits 0: the inverted weights count whole", Blend(0.3f, 0.9f, 0.4f, 0.9f, 0.2f, 0x05),
         Traits(0, 0, 0, 0, 0), 0.3f + 0.4f, 70},
        {"all traits 0, inverted weights above 1: capped", Blend(0.7f, 0, 0, 0.6f, 0, 0x09), Traits(0, 0, 0, 0, 0), 1.0f,
         100},
        {"weights above 1, strong person: exactly 1", Blend(1.27f, 1.27f, 0, 0, 0), Traits(100, 90, 0, 0, 0), 1.0f, 100},
        {"just under 1 truncates to 99", Blend(0.999f, 0, 0, 0, 0), Traits(100, 0, 0, 0, 0), 0.999f, 99},
        {"no lower bound: a trait above 100 inverted", Blend(0, 0, 0, 0, 1.0f, 0x10), Traits(0, 0, 0, 0, 127), -0.27f,
         -27},
        {"trait 5 alone", Blend(0, 0, 0, 0, 0.5f), Traits(100, 100, 100, 100, 60), 0.3f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(c.c.Evaluate(c.person), c.value);
        // The percentage is cut, not rounded, and compared exactly; the float above may differ by
        // a few units in the last place.
        EXPECT_EQ(c.c.Evaluate_Percent(c.person), c.percent);
    }
}

// Traits are 7-bit fields: four in the first word from bit 0 upwards, the fifth in the low bits of
// the second. Values above 100 are not clamped.
TEST(Characteristic, TraitsComeFromTheCharactersPackedWords) {
    // The top four bits are noise, as are the upper bits of the second word. Without a mask, trait
    // 4 would come out as 255 instead of 127.
    const uint32_t first = 0xF0000000u | 100u | 1u << 7 | 64u << 14 | 127u << 21;
    const KT_Traits t = KT_Traits::From_Words(first, 0xFFFFFF80u | 33u);
    const uint8_t expected[5] = {100, 1, 64, 127, 33};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(t.traits[i], expected[i]) << i;
}

class Types : public kt_test::AssetWorld {};

// Several types share a row, such as Manager, AssManager and User on row 6, and types without a
// row give 0. The mapping is many to one, so it cannot simply be reversed.
TEST_F(Types, PersonTypesMapToTheirCharacterTypeRows) {
    struct Case {
        uint16_t type;
        KT_Character_Type row;
    } cases[] = {
        {KTCORE_TYPEID_Player, 1},  {KTCORE_TYPEID_Scout, 3},     {KTCORE_TYPEID_ComManager, 5},
        {KTCORE_TYPEID_Manager, 6}, {KTCORE_TYPEID_AssManager, 6}, {KTCORE_TYPEID_User, 6},
        {KTCORE_TYPEID_Coach, 7},   {KTCORE_TYPEID_GoalKeeperTrainer, 7}, {KTCORE_TYPEID_Physio, 8},
        {KTCORE_TYPEID_Agent, 9},   {KTCORE_TYPEID_Press, 10},    {KTCORE_TYPEID_Chairman, 0},
        {KTCORE_TYPEID_Club, 0},    {KTCORE_TYPEID_Fixture, 0},   {0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get_Character_Type(c.type), c.row) << c.type;
    }
    // The way back is a table of its own: row 9 records the player, rows 4 and 11 the chairman.
    const uint16_t back[13] = {0,
                               KTCORE_TYPEID_Player,
                               KTCORE_TYPEID_Player,
                               KTCORE_TYPEID_Scout,
                               KTCORE_TYPEID_Chairman,
                               KTCORE_TYPEID_ComManager,
                               KTCORE_TYPEID_Manager,
                               KTCORE_TYPEID_Coach,
                               KTCORE_TYPEID_Physio,
                               KTCORE_TYPEID_Player,
                               KTCORE_TYPEID_Press,
                               KTCORE_TYPEID_Chairman,
                               0};
    // Row 12 is one past the last row and must answer 0, like row 0.
    for (int row = 0; row < 13; ++row) EXPECT_EQ(Get_Character_Type_Person_Type(row), back[row]) << row;
    // Zero means "no person type" in the table above; if Player were 0 too, rows 1, 2 and 9 could
    // not be told from the empty ones.
    EXPECT_NE(KTCORE_TYPEID_Player, 0);
}

// A world with all three files; each test changes what it needs before loading.
class Characteristics : public kt_test::AssetWorld {
protected:
    // The text files are written at once, but the binary files stay plain records until Load, so a
    // test can still add or drop some. The characteristic record numbered 0 creates nothing, which
    // is why four records give a count of 3.
    void SetUp() override {
        AssetWorld::SetUp();
        const auto [text, offsets] = fixtures::StringTable({"Perception", "Greed", "Social"});
        WriteLanguageFile("characteristics.sin", text);
        WriteLanguageFile("characteristics.sof", offsets);
        characteristics = {CharacteristicRecord({1, 0, 0xFFFFFFFu}), CharacteristicRecord({10, 1, 0}),
                           CharacteristicRecord({0, 2, 0x5555u}), CharacteristicRecord({15, 2, 0xFFFFFFFu})};
        // The first number picks the characteristic to blend; a second number of 0 makes the
        // loader pass over the record. Weights are stored in hundredths, so 11 loads as 0.11, and
        // the five flags become bits 0 to 4 of invert.
        BlenderDef distinct{1, 1, {11, 22, 33, 44, 55}, {true, false, true, false, true}, 0x7};
        BlenderDef ones{10, 15, {127, 127, 127, 127, 127}, {true, true, true, true, true}, 0x1FFF};
        BlenderDef ignored{7, 0, {1, 2, 3, 4, 5}, {}, 0};  // no characteristic 7, but element 0
        blenders = {BlenderRecord(distinct), BlenderRecord(ones), BlenderRecord(ignored)};
        CharacterTypeDef scout{3, {101, 102, 103, 104, 105}, {61, 62, 63, 1, 2},
                               {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000}};
        // Salary bands widen by one bit each: band 0 holds up to 0xFFFF, band 7 up to 0x7FFFFF.
        // With the fields at their limits, a mask that is too narrow shows as a smaller value.
        CharacterTypeDef full{11, {127, 127, 127, 127, 127}, {63, 63, 63, 63, 63},
                              {0xFFFF, 0x1FFFF, 0x3FFFF, 0x7FFFF, 0xFFFFF, 0x1FFFFF, 0x3FFFFF, 0x7FFFFF}};
        types = {CharacterTypeRecord(scout), CharacterTypeRecord(full)};
    }

    // The files are built from the vectors here, so a test must change its records before this
    // call. A second call writes the files again and reloads the same system.
    int32_t Load() {
        WriteLanguageFile("characteristics.bin", fixtures::AssetFile(characteristics));
        WriteAsset("char_blenders.bin", fixtures::AssetFile(blenders));
        WriteAsset("character_types.bin", fixtures::AssetFile(types));
        return system.PNP_Initialise();
    }

    std::vector<std::string> characteristics, blenders, types;
    cKT_Characteristics_System system;
};

TEST_F(Characteristics, LoadsDefinitionsBlendsAndTypeRows) {
    DebugCapture debug;
    ASSERT_EQ(Load(), BPC_ERR_OK);
    // The characteristic numbered 0 and the blender with second number 0 are passed over without a
    // message.
    EXPECT_TRUE(debug.Get().empty());
    EXPECT_EQ(KT_Characteristics, &system);
    EXPECT_STREQ(system.GetName(), "Characteristics");
    EXPECT_EQ(system.GetCapacity(), 32);
    EXPECT_EQ(system.GetCount(), 3);

    const cKT_Characteristic* perception = system.Get_Characteristic(1);
    ASSERT_NE(perception, nullptr);
    EXPECT_EQ(perception->index, 1);
    EXPECT_EQ(perception->primary, 1);
    EXPECT_STREQ(perception->Get_Name(), "Perception");
    const float weights[5] = {0.11f, 0.22f, 0.33f, 0.44f, 0.55f};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(perception->weights[i], weights[i]) << i;
    // Flags 1, 3 and 5 are set: 1 + 4 + 16 = 0x15.
    EXPECT_EQ(perception->invert, 0x15);

    const cKT_Characteristic* greed = system.Get_Characteristic(10);
    ASSERT_NE(greed, nullptr);
    EXPECT_EQ(greed->primary, 0);
    EXPECT_STREQ(greed->Get_Name(), "Greed");
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(greed->weights[i], 1.27f) << i;
    EXPECT_EQ(greed->invert, 0x1F);

    const cKT_Characteristic* fifteen = system.Get_Characteristic(15);
    ASSERT_NE(fifteen, nullptr);
    EXPECT_STREQ(fifteen->Get_Name(), "Social");
    EXPECT_EQ(fifteen->invert, 0);
    EXPECT_EQ(system.Get_Characteristic(7), nullptr);
    EXPECT_STREQ(greed->Get_Text(), "Perception");  // no file sets the second text: string 0

    const KT_Character_Type_Row& scout = system.Get_Character_Type_Row(KTCORE_TYPEID_Scout);
    EXPECT_EQ(scout.row, 3);
    EXPECT_EQ(scout.person_type, KTCORE_TYPEID_Scout);
    float s[5], m[5];
    system.Get_Trait_Scales(KTCORE_TYPEID_Scout, &s[0], &s[1], &s[2], &s[3], &s[4]);
    system.Get_Trait_Minimums(KTCORE_TYPEID_Scout, &m[0], &m[1], &m[2], &m[3], &m[4]);
    const float scales[5] = {1.01f, 1.02f, 1.03f, 1.04f, 1.05f};
    const float minimums[5] = {61, 62, 63, 1, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(s[i], scales[i]) << i;
        EXPECT_EQ(m[i], minimums[i]) << i;
    }
    for (int band = 0; band < 8; ++band) EXPECT_EQ(scout.salaries[band], 1000u * (band + 1)) << band;

    // Get_Row takes the row number itself, while Get_Character_Type_Row first maps a person type
    // to its row.
    const KT_Character_Type_Row& full = system.Get_Row(11);
    EXPECT_EQ(full.row, 11);
    EXPECT_EQ(full.person_type, KTCORE_TYPEID_Chairman);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(full.scales[i], 1.27f);
        EXPECT_EQ(full.minimums[i], 63.0f);
    }
    // A band's largest value is 2 to the power (16 + band), less 1: 65535 for band 0 and 8388607
    // for band 7.
    for (int band = 0; band < 8; ++band) EXPECT_EQ(full.salaries[band], (1u << (16 + band)) - 1u) << band;
    // Rows not in the file stay zero; a type without a row reads row 0.
    EXPECT_EQ(system.Get_Character_Type_Row(KTCORE_TYPEID_Player).row, 0);
    EXPECT_EQ(system.Get_Character_Type_Row(KTCORE_TYPEID_Player).salaries[7], 0u);
}

// A repeated number replaces the whole entry and adds none, so the count stays 3. The second
// blender for characteristic 1 has only a fifth weight and no flags: weight 1 falls from 0.11 to 0
// and the mask from 0x15 to 0, so nothing is merged.
TEST_F(Characteristics, LaterRecordsForTheSameNumberOverwriteEarlierOnes) {
    characteristics.push_back(CharacteristicRecord({10, 2, 0}));
    BlenderDef again{1, 2, {0, 0, 0, 0, 100}, {}, 0};
    blenders.push_back(BlenderRecord(again));
    CharacterTypeDef scout_again{3, {}, {}, {9, 9, 9, 9, 9, 9, 9, 9}};
    types.push_back(CharacterTypeRecord(scout_again));
    ASSERT_EQ(Load(), BPC_ERR_OK);
    EXPECT_EQ(system.GetCount(), 3);
    EXPECT_STREQ(system.Get_Characteristic(10)->Get_Name(), "Social");
    EXPECT_FLOAT_EQ(system.Get_Characteristic(1)->weights[4], 1.0f);
    EXPECT_FLOAT_EQ(system.Get_Characteristic(1)->weights[0], 0.0f);
    EXPECT_EQ(system.Get_Characteristic(1)->invert, 0);
    EXPECT_EQ(system.Get_Row(3).salaries[0], 9u);
}

TEST_F(Characteristics, TypeRowsAboveElevenAreSkippedWithAWarning) {
    CharacterTypeDef beyond{12, {50}, {5}, {77, 77, 77, 77, 77, 77, 77, 77}};
    CharacterTypeDef last{15, {50}, {5}, {77, 77, 77, 77, 77, 77, 77, 77}};
    types.push_back(CharacterTypeRecord(beyond));
    types.push_back(CharacterTypeRecord(last));
    DebugCapture debug;
    EXPECT_EQ(Load(), BPC_ERR_OK);
    EXPECT_TRUE(debug.Has("cKT_Characteristics_System::PNP_Initialise - character type row 12 skipped: rows are 0 to 11"));
    EXPECT_TRUE(debug.Has("cKT_Characteristics_System::PNP_Initialise - character type row 15 skipped: rows are 0 to 11"));
    // No valid record holds 77, so finding it would mean that a skipped row had been wrapped or
    // clamped into the table.
    for (int row = 0; row < KT_CHARACTER_TYPE_COUNT; ++row) EXPECT_NE(system.Get_Row(row).salaries[0], 77u) << row;
}

// The stray blender comes last, after usable ones. The targets must be checked for all records
// before a weight is written, or characteristic 1 would already hold 0.11 when the load stops.
TEST_F(Characteristics, ABlenderForAMissingCharacteristicIsFatalAndAppliesNothing) {
    BlenderDef stray{7, 9, {1, 2, 3, 4, 5}, {}, 0};
    blenders.push_back(BlenderRecord(stray));
    DebugCapture debug;
    EXPECT_EQ(Load(), BPC_ERR_GENERIC);
    EXPECT_TRUE(BPC_ISFATAL());
    EXPECT_TRUE(debug.Has("PNP CHARACTERISTIC BLENDER ERROR: Cant initialise Characteristic array element [9]"));
    // The good blenders before it are not applied either, and the type table is not read.
    EXPECT_EQ(system.GetCount(), 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(system.Get_Characteristic(1)->weights[i], 0.0f);
    EXPECT_EQ(system.Get_Row(3).row, 0);
}

// Each case removes one file and shows how far the load got: no characteristics, characteristics
// without weights, or blended characteristics without type rows. A missing file is an error but
// not a fatal one.
TEST_F(Characteristics, AMissingFileStopsTheLoadAndKeepsWhatCameBefore) {
    struct Case {
        const char* missing;
        const char* path;
        int loaded_count;
        bool blended;
    } cases[] = {
        {"characteristics.bin", "assets/english/characteristics.bin", 0, false},
        {"char_blenders.bin", "assets/char_blenders.bin", 3, false},
        {"character_types.bin", "assets/character_types.bin", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        BPC_Error().ResetForTests();
        cKT_Characteristics_System fresh;
        // All three files are written again, because the case before deleted one of them.
        WriteLanguageFile("characteristics.bin", fixtures::AssetFile(characteristics));
        WriteAsset("char_blenders.bin", fixtures::AssetFile(blenders));
        WriteAsset("character_types.bin", fixtures::AssetFile(types));
        std::filesystem::remove(folder.Path(c.path));
        DebugCapture debug;
        EXPECT_EQ(fresh.PNP_Initialise(), BPC_ERR_NO_ITEM);
        EXPECT_FALSE(BPC_ISFATAL());
        EXPECT_TRUE(debug.Has("cKT_Characteristics_System::PNP_Initialise - unable to get file size " +
                              std::string(BPC_Paths().GetRoot().c_str()) + c.path));
        EXPECT_EQ(fresh.GetCount(), c.loaded_count);
        const cKT_Characteristic* first = fresh.Get_Characteristic(1);
        // A characteristic that does not exist counts as not blended; the null test must stay
        // first, as the weights are read through the pointer.
        EXPECT_EQ(first != nullptr && first->weights[0] != 0.0f, c.blended);
        EXPECT_EQ(fresh.Get_Row(3).row, 0);
        if (first != nullptr) {
            EXPECT_STREQ(first->Get_Name(), "Perception");
        }
    }
}

// The loaders run on bytes in memory, over a system that is already filled. Each must judge its
// whole input before changing anything, or the checks on the old values would fail.
TEST_F(Characteristics, ADamagedFileIsRefusedWholeBeforeAnythingIsCreated) {
    ASSERT_EQ(Load(), BPC_ERR_OK);
    std::string longer = fixtures::AssetFile(characteristics);
    // Byte 8 is the low byte of the record count in the file header.
    longer[8] = 5;  // five records claimed, four there
    std::string short_header = fixtures::AssetFile({}).substr(0, 12);
    std::string cut_blenders = fixtures::AssetFile(blenders);
    cut_blenders.pop_back();
    // The huge count reads as 0x0FFFFFFF, low byte first. It must be held against the bytes really
    // present before it is used, since it claims over 268 million rows.
    struct Case {
        const char* what;
        std::string bytes;
        int32_t (cKT_Characteristics_System::*load)(const uint8_t*, size_t, const char*);
    } cases[] = {
        {"count beyond the records", longer, &cKT_Characteristics_System::Load_Characteristics},
        {"short header", short_header, &cKT_Characteristics_System::Load_Characteristics},
        {"truncated last record", cut_blenders, &cKT_Characteristics_System::Load_Blenders},
        {"type rows claimed by a huge count", std::string(fixtures::AssetFile(types)).replace(8, 4, "\xFF\xFF\xFF\x0F", 4),
         &cKT_Characteristics_System::Load_Character_Types},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        DebugCapture debug;
        // The parentheses around system.*c.load are needed, because a call binds tighter than the
        // .* operator.
        EXPECT_EQ((system.*c.load)(Bytes(c.bytes), c.bytes.size(), "damaged.bin"), BPC_ERR_FILE_LOAD);
        // This has to be an ASSERT: the next line reads element 0, which an empty log does not
        // have.
        ASSERT_FALSE(debug.Get().empty());
        EXPECT_NE(debug.Get()[0].find("damaged.bin refused: "), std::string::npos) << debug.Get()[0];
        // What the earlier, good load built is untouched.
        EXPECT_EQ(system.GetCount(), 3);
        EXPECT_FLOAT_EQ(system.Get_Characteristic(1)->weights[0], 0.11f);
        EXPECT_EQ(system.Get_Row(11).salaries[7], 0x7FFFFFu);
    }
}

// Clear is called through the base type, where only the collection is known. It drops the string
// table, so names fall back to a placeholder while the characteristics stay reachable.
TEST_F(Characteristics, TheCoresResetFreesTheTextsButKeepsTheDefinitions) {
    ASSERT_EQ(Load(), BPC_ERR_OK);
    cBPC_Collection<cKT_Characteristic>& as_collection = system;
    as_collection.Clear();
    EXPECT_EQ(system.Get_Strings(), nullptr);
    ASSERT_NE(system.Get_Characteristic(10), nullptr);
    EXPECT_STREQ(system.Get_Characteristic(10)->Get_Name(), "***NOT LOCALISED***");
    // Loading again replaces the definitions instead of adding to them.
    characteristics.pop_back();
    // Three records are left, numbered 1, 10 and 0; the last creates nothing, so the count becomes
    // 2.
    ASSERT_EQ(Load(), BPC_ERR_OK);
    EXPECT_EQ(system.GetCount(), 2);
    EXPECT_STREQ(system.Get_Characteristic(10)->Get_Name(), "Greed");
}

TEST_F(Characteristics, SeededMutationsAreRefusedOrWellFormed) {
    ASSERT_EQ(Load(), BPC_ERR_OK);
    const std::string files[3] = {fixtures::AssetFile(characteristics), fixtures::AssetFile(blenders), fixtures::AssetFile(types)};
    // The fixed seed makes each run produce the same mutations, so a failure can be repeated.
    std::mt19937 rng(20261213);
    for (int i = 0; i < 3000; ++i) {
        BPC_Error().ResetForTests();
        const int which = static_cast<int>(rng() % 3);
        const std::string bytes = fixtures::Mutate(files[which], rng);
        cKT_Characteristics_System fresh;
        // The intact characteristics go in first: they give a mutated blender its targets, and a
        // mutated characteristics file something to leave untouched when it is refused.
        fresh.Load_Characteristics(Bytes(files[0]), files[0].size(), "base");
        ASSERT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
        int32_t result = BPC_ERR_OK;
        if (which == 0) result = fresh.Load_Characteristics(Bytes(bytes), bytes.size(), "mutated");
        if (which == 1) result = fresh.Load_Blenders(Bytes(bytes), bytes.size(), "mutated");
        if (which == 2) result = fresh.Load_Character_Types(Bytes(bytes), bytes.size(), "mutated");
        // BPC_ERR_FILE_LOAD is a file refused for its layout, BPC_ERR_GENERIC a blender whose
        // characteristic does not exist. Both must leave no partial result.
        if (result == BPC_ERR_FILE_LOAD || result == BPC_ERR_GENERIC) {
            // Refused: the definitions are those of the base file, unblended; no row is set.
            EXPECT_EQ(fresh.GetCount(), 3);
            for (int line = 1; line < 32; ++line) {
                const cKT_Characteristic* c = fresh.Get_Characteristic(line);
                if (c != nullptr) {
                    // Loaded weights are never negative, so a sum of 0 means that both are 0.
                    EXPECT_EQ(c->weights[0] + c->weights[4], 0.0f);
                }
            }
            for (int row = 0; row < KT_CHARACTER_TYPE_COUNT; ++row) EXPECT_EQ(fresh.Get_Row(row).row, 0);
            continue;
        }
        ASSERT_EQ(result, BPC_ERR_OK);
        for (int line = 1; line < 32; ++line) {
            const cKT_Characteristic* c = fresh.Get_Characteristic(line);
            if (c == nullptr) continue;
            EXPECT_EQ(c->index, line);
            EXPECT_EQ(c->primary, line <= 5 ? 1 : 0);
            for (float w : c->weights) EXPECT_TRUE(w >= 0.0f && w <= 1.27f);
        }
        for (int row = 0; row < KT_CHARACTER_TYPE_COUNT; ++row) {
            const KT_Character_Type_Row& r = fresh.Get_Row(row);
            // A row is either filled and carries its own number, or still in its zero state; a mix
            // of the two would mean a half-written row.
            EXPECT_TRUE(r.row == row || (r.row == 0 && r.salaries[7] == 0 && r.scales[0] == 0.0f)) << row;
            for (int band = 0; band < 8; ++band) EXPECT_LT(r.salaries[band], 1u << (16 + band));
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
