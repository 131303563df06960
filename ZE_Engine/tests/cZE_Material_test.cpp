/** @file cZE_Material_test.cpp Materials and the material library: record rules, texture slots, hashes, reading and damaged files. */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "RecordingGL.h"
#include "TestFolder.h"
#include "WB_MaterialWriter.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"
#include "cZE_MatLib.h"
#include "cZE_Material.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// The type 0x4D41 fills the high 16 bits and the index the low 16, so index 7 gives 0x4D410007. A
// uint16_t index cannot spill into the type half.
WB_Material Plain(uint16_t index) {
    WB_Material m;
    m.id = (0x4D41u << 16) | index;
    return m;
}


// Every case goes through WB_BuildMaterialRecord and then ReadRecord, so the rules hold for the
// pair: a change on one side alone shows up here.
TEST(MaterialTest, RecordRulesForShininessAlphaSpecularAndSwitches) {
    const struct Case {
        const char* what;
        float shininess_percent, alpha_factor, specular;
        uint8_t alpha;
        float shininess;
        uint8_t stored_alpha;
        bool blended;
    } cases[] = {
        {"half shininess, opaque", 50, 1, 1, 255, 64, 255, false},
        {"shininess above the top", 150, 1, 1, 255, 128, 255, false},
        {"no shininess", 0, 1, 1, 255, 10, 255, false},
        {"negative shininess", -5, 1, 1, 255, 10, 255, false},
        {"a quarter", 25, 1, 1, 255, 32, 255, false},
        {"alpha below 255", 50, 1, 1, 200, 64, 200, true},
        {"alpha factor halves", 50, 0.5f, 1, 255, 64, 127, true},
    };
    // Shininess comes back as a share of 128: 50 percent gives 64, 25 gives 32, and 150 would give
    // 192 but stops at 128. Zero and below give 10, not 0. An alpha of 255 times 0.5 is 127.5 and
    // is stored as 127; any stored alpha below 255 makes the material blended.
    for (const Case& c : cases) {
        WB_Material in = Plain(1);
        in.shininess = c.shininess_percent;
        in.alpha_factor = c.alpha_factor;
        // Byte 0 of a colour is its alpha; the three colour components follow it.
        in.colour_a[0] = c.alpha;
        const std::vector<uint8_t> record = WB_BuildMaterialRecord(in);
        cZE_Material m;
        m.ReadRecord(record.data(), record.size());
        EXPECT_FLOAT_EQ(m.GetShininess(), c.shininess) << c.what;
        EXPECT_EQ(m.GetColour(0)[0], c.stored_alpha) << c.what;
        EXPECT_EQ(m.IsBlended(), c.blended) << c.what;
    }

    WB_Material in = Plain(1);
    // Level 2 doubles colour B: 100, 50 and 10 become 200, 100 and 20, while the leading 255 would
    // be 510 and must not wrap.
    in.specular_level = 2;
    const uint8_t b[4] = {255, 100, 50, 10};
    std::copy(b, b + 4, in.colour_b);
    in.colour_e[0] = 255;
    // Half of 255 is 127.5, and the fraction is dropped, so 127 is expected below.
    in.slots[2].intensity = 0.5f;
    in.switches[1] = 1;  // two-sided
    in.switches[5] = 3;  // bit 0 gives flag 7
    in.switches[3] = 2;  // only the lowest bit counts
    const std::vector<uint8_t> record = WB_BuildMaterialRecord(in);
    cZE_Material m;
    m.ReadRecord(record.data(), record.size());
    EXPECT_EQ(std::vector<uint8_t>(m.GetColour(1), m.GetColour(1) + 4), (std::vector<uint8_t>{255, 200, 100, 20}))
        << "specular scaling is capped at 255";
    EXPECT_EQ(m.GetColour(4)[0], 127) << "colour E's first byte times slot 2's intensity";
    // The whole flag word is compared, so it also proves that switch 3 with the value 2 sets
    // nothing and that the second bit of switch 5 is ignored.
    EXPECT_EQ(m.GetFlags(), cZE_Material::FLAG_TWO_SIDED | (1 << 7));
    for (int32_t i = 0; i < cZE_Material::SLOT_COUNT; ++i) EXPECT_EQ(m.GetSlot(i).GetSlotWord(), static_cast<uint32_t>(i));
}

TEST(MaterialTest, HashesTellMaterialsApartAndAreStable) {
    WB_Material a = Plain(1), b = Plain(1);
    // A single colour byte differs, so the hash has to take in colour C as well as the id.
    b.colour_c[2] = 7;
    const std::vector<uint8_t> ra = WB_BuildMaterialRecord(a), rb = WB_BuildMaterialRecord(b);
    cZE_Material ma, ma2, mb;
    const uint32_t ha = ma.ReadRecord(ra.data(), ra.size());
    EXPECT_NE(ha, 0u);
    // A second object reads the same bytes, which ties the hash to the record and not to the
    // object that holds it.
    EXPECT_EQ(ma2.ReadRecord(ra.data(), ra.size()), ha);
    EXPECT_EQ(ma.GetHash(), ha);
    EXPECT_NE(mb.ReadRecord(rb.data(), rb.size()), ha);
}

// Points at a local texture of the running test, which must set it back to null before that
// texture goes away.
cZE_Texture* g_texture = nullptr;
// The texture lookup given to ReadRecord. Only id 0x00030005 finds anything; other ids give null,
// as for a texture that does not exist.
cZE_Texture* FindTexture(uint32_t id) { return id == ((3u << 16) | 5u) ? g_texture : nullptr; }

TEST(MaterialTest, TextureSlotsBindTheirTextureWithTheSlotsWrapModes) {
    BPC_Error().ResetForTests();
    RecordingGL gl;
    gl.AnswerLikeMesa();
    ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
    cZE_Texture texture;
    g_texture = &texture;
    const struct Case {
        uint32_t code;
        double mode;
    } cases[] = {{1, GL_MIRRORED_REPEAT}, {2, GL_CLAMP}, {3, GL_REPEAT}, {0, GL_REPEAT}};
    // S takes each code in turn while T stays at 2, so swapped axes would show up for codes 0, 1
    // and 3.
    for (const Case& c : cases) {
        WB_Material in = Plain(1);
        in.slots[0].texture = (3u << 16) | 5u;
        in.slots[0].wrap_s = c.code;
        in.slots[0].wrap_t = 2;
        in.slots[1].texture = (3u << 16) | 6u;  // no such texture: nothing bound
        const std::vector<uint8_t> record = WB_BuildMaterialRecord(in);
        // Emptied just before the read, so that only the parameters this record sets are compared.
        gl.calls.clear();
        cZE_Material m;
        m.ReadRecord(record.data(), record.size(), FindTexture);
        EXPECT_EQ(m.GetSlot(0).GetTexture(), &texture);
        EXPECT_EQ(m.GetSlot(1).GetTexture(), nullptr);
        // The texture keeps the raw code although GL gets the mode: codes 0 and 3 both repeat but
        // stay distinct here.
        EXPECT_EQ(texture.GetWrapS(), static_cast<int32_t>(c.code));
        std::vector<std::vector<double>> parameters;
        for (const GLCall& call : gl.calls)
            if (call.name == "glTexParameteri") parameters.push_back(call.args);
        // An exact match of the list: S before T, each sent once, and nothing for the slot whose
        // texture was not found.
        EXPECT_EQ(parameters, (std::vector<std::vector<double>>{{GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, c.mode},
                                                                {GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP}}))
            << "code " << c.code;
    }
    g_texture = nullptr;
    // ZE_GL() outlives this test's recorder, so state remembered from it must not carry over to
    // the next one.
    ZE_GL().ResetCache();
}

// The resource manager's part: declared material resources 1 to 9 take their materials.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        held.clear();
    }
    // Returning true takes ownership of the material; on false it stays with the library, which
    // has to release it. Id 0x00080003 gives index 3 and the value 30, while index 12 is refused.
    static bool Adopt(uint32_t id, cZE_Material* material, int32_t& value) {
        const uint32_t index = id & 0xFFFFu;
        // Refusal comes before held is touched, because held[index] would create an empty entry
        // and spoil the size checks.
        if ((id >> 16) != 8 || index == 0 || index > 9) return false;
        // A second material with the same index frees the first, so duplicates leave one entry.
        held[index].reset(material);
        value = static_cast<int32_t>(index) * 10;
        return true;
    }
    static ZE_MaterialResources Resources() {
        ZE_MaterialResources r;
        r.adopt = Adopt;
        return r;
    }
    // Static because Adopt is static and has no fixture object to reach; SetUp therefore empties
    // it for each test.
    static inline std::map<uint32_t, std::unique_ptr<cZE_Material>> held;
};

TEST_F(LibraryTest, DeclaredMaterialsAreHandedToTheirResourcesAndTheRestReleased) {
    WB_Material no_type = Plain(4);
    // Index 4 would be accepted by Adopt, so only the missing type in the high half can keep this
    // record out.
    no_type.id = 4;
    const std::vector<uint8_t> bytes =
        WB_BuildMaterialLibrary({Plain(3), Plain(0), no_type, Plain(12), Plain(7)});
    EXPECT_EQ(cZE_MatLib::ReadBytes(bytes.data(), bytes.size(), Resources()), BPC_ERR_OK);
    ASSERT_EQ(held.size(), 2u) << "index 0 and type 0 are skipped; 12 is not declared and is released";
    // The record's type 0x4D41 is replaced by resource type 8 and the index is kept; the record id
    // itself stays readable, as the check on material 7 shows.
    EXPECT_EQ(held[3]->GetResourceID(), (8u << 16) | 3u);
    EXPECT_EQ(held[3]->GetResourceValue(), 30);
    EXPECT_EQ(held[7]->GetRecordID(), (0x4D41u << 16) | 7u);
}

TEST_F(LibraryTest, MissingShortAndOvercountedLibrariesRaiseFileLoad) {
    TestFolder folder;
    EXPECT_EQ(cZE_MatLib::ReadFile(folder.Path("matlib.mtl").c_str(), Resources()), BPC_ERR_FILE_LOAD);
    EXPECT_FALSE(BPC_ISFATAL()) << "a missing library does not stop the game";

    std::vector<uint8_t> bytes = WB_BuildMaterialLibrary({Plain(1), Plain(2)});
    // Loading is not all or nothing: records read before the fault stay adopted. With the count
    // raised from 2 to 5 both real records arrive; with the last byte cut only the first does.
    const struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t adopted;
    } cases[] = {
        {"wrong magic", [&] { auto b = bytes; b[0] = 'X'; return b; }(), 0},
        {"header cut short", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20), 0},
        {"count beyond the file", [&] { auto b = bytes; b[8] = 5; return b; }(), 2},
        {"last record cut", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), 1},
    };
    for (const Case& c : cases) {
        // Without the reset, an error left by the previous case could satisfy the checks below.
        BPC_Error().ResetForTests();
        held.clear();
        // An exact-size copy: ASan catches any read past it.
        const auto exact = std::make_unique<uint8_t[]>(c.bytes.size());
        std::copy(c.bytes.begin(), c.bytes.end(), exact.get());
        EXPECT_EQ(cZE_MatLib::ReadBytes(exact.get(), c.bytes.size(), Resources()), BPC_ERR_FILE_LOAD) << c.what;
        EXPECT_EQ(BPC_Error().GetLine(), 340) << c.what;
        EXPECT_EQ(held.size(), c.adopted) << c.what;
    }
}

TEST_F(LibraryTest, SeededMutationsNeverCrashOrReadPastTheFile) {
    WB_Material textured = Plain(2);
    textured.slots[0].texture = (3u << 16) | 5u;
    // A finite percentage far beyond the cap, so the shininess rule also meets an extreme value.
    textured.shininess = 1e30f;
    const std::vector<uint8_t> good = WB_BuildMaterialLibrary({Plain(1), textured, Plain(9)});
    // A fixed seed gives the same sequence in each run, so the round number in a failure message
    // is enough to repeat it.
    std::mt19937 random(129);
    for (int round = 0; round < 300; ++round) {
        BPC_Error().ResetForTests();
        held.clear();
        std::vector<uint8_t> bytes = good;
        switch (round % 3) {
            // The remainder is at most size - 1, so at least one byte is lost, and an empty file
            // can come up too.
            case 0: bytes.resize(random() % bytes.size()); break;
            case 1:
                for (int flips = 0; flips < 8; ++flips) bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
                break;
            // Bytes 8 to 11 hold the record count; changing a high one claims far more records
            // than the file has.
            default: bytes[8 + random() % 4] = static_cast<uint8_t>(random()); break;
        }
        const auto exact = std::make_unique<uint8_t[]>(bytes.size() + 1);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        const int32_t result = cZE_MatLib::ReadBytes(exact.get(), bytes.size(), Resources());
        // Both results are allowed, because a flipped bit may land in a colour and leave a
        // readable library.
        EXPECT_TRUE(result == BPC_ERR_OK || result == BPC_ERR_FILE_LOAD) << "round " << round;
        EXPECT_LE(held.size(), 3u);
    }
    held.clear();
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
