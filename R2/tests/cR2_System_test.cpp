/** @file cR2_System_test.cpp Loading R2 images: versions, capacities, damaged headers and a seeded mutation run. */
#include <cstdlib>
#include <cstring>
#include <random>

#include "R2TestSupport.h"
#include "R2Writer.h"
#include "TestFolder.h"
#include "cBPC_File.h"
#include "cR2_Section.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Checks that R2 images load, are refused with the right message or are copied, and that what is
// left in a system can still be read. SampleFile builds a valid image, which tests use as it is or
// damage with PutWord and direct byte edits. Load then accepts or refuses it, and Exercise runs
// searches and reads over the result, also after a refusal. A system needs Create before Load, or
// it has no part to take the content.
std::string SampleFile(uint32_t version = 2) {
    return R2Writer(version)
        .Begin("root")
        .Begin("info")
        .Int("amount", 2)
        .Str("title", "Questions")
        .End("info")
        .Begin("q_1")
        .Str("text", "Who?")
        .Begin("answers")
        .Int("right", 3)
        .End("answers")
        .End("q_1")
        .End("root")
        .Build();
}

void PutWord(std::string& image, int word, uint32_t value) {
    std::string bytes;
    R2Writer::PutU32(bytes, value);
    image.replace(static_cast<size_t>(word) * 4, 4, bytes);
}

// Reads what a reader would; only the sanitizers and the bounds of each answer judge it.
void Exercise(cR2_System& r2) {
    cR2_Section root(&r2);
    root.SetToRoot();
    // The cast gives all items one type, without which the list would not compile; a null name
    // asks for the first sub-section.
    for (const char* name : {"info", "q_1", "answers", "root", static_cast<const char*>(nullptr)}) {
        cR2_Section section;
        root.FindSection(section, name);
        cR2_Section inner;
        section.FindSection(inner, nullptr);
        for (const char* key : {"amount", "title", "text", "right", "answers", "missing"}) {
            cR2_Key k;
            section.FindKey(key, k);
            int32_t out = 0;
            k.GetInt(-7, &out);
            cBPC_String s;
            if (const char* text = k.GetString(s)) {
                // The limit of 1,048,576 is far above the 131,072 bytes of a string table, so a
                // text this long must have left its table.
                EXPECT_LT(std::strlen(text), 1u << 20);
            }
            char buffer[16];
            k.GetStringBuffer("dflt", buffer, sizeof buffer);
            EXPECT_LT(std::strlen(buffer), sizeof buffer);
            if (const char* n = k.GetName()) {
                EXPECT_LT(std::strlen(n), 1u << 20);
            }
            k.IsNamed(key);
        }
    }
}
}  // namespace

TEST_F(R2Test, EmptyFileLoadsAndFindsNothing) {
    cR2_System r2;
    ASSERT_TRUE(r2.Create(0));
    ASSERT_TRUE(Load(r2, R2Writer().Build()));
    // The image is just the 20-byte header, so each part has length 0 and loads as empty.
    EXPECT_EQ(r2.GetHeader(4), 20u);
    cR2_Section root(&r2);
    root.SetToRoot();
    EXPECT_FALSE(root.IsFound());
    cR2_Section out;
    root.FindSection(out, "info");
    EXPECT_FALSE(out.IsFound());
    EXPECT_EQ(out.GetNode(), -1);
    cR2_Key key;
    EXPECT_FALSE(root.FindKey("amount", key));
    EXPECT_TRUE(R2Printed().empty());
}

TEST_F(R2Test, BothVersionsReadTheSame) {
    // Only version 1 prints the warning; 7 shows that another version number is accepted without a
    // message.
    for (uint32_t version : {2u, 1u, 7u}) {
        R2Printed().clear();
        cR2_System r2;
        r2.Create(0);
        ASSERT_TRUE(Load(r2, SampleFile(version), "data/quest.r2")) << version;
        EXPECT_EQ(Printed("Loading a NON ALIGNED R2 File - [ data/quest.r2 ] [ Version 1 ] [ Current Version 2 ] - It "
                          "needs resaving again"),
                  version == 1)
            << version;
        cR2_Section root(&r2), q1;
        root.SetToRoot();
        root.FindSection(q1, "q_1");
        cR2_Key right;
        // "right" lies in "answers", one level below "q_1", so this also covers a nested key in
        // both layouts.
        ASSERT_TRUE(q1.FindKey("right", right)) << version;
        EXPECT_EQ(right.GetInt(0, nullptr), 3);
        cBPC_String text;
        cR2_Key key;
        ASSERT_TRUE(q1.FindKey("text", key));
        EXPECT_STREQ(key.GetString(text), "Who?");
    }
    // The packed layout leaves the store at an offset that is not a multiple of four.
    EXPECT_NE(SampleFile(1).size() % 4, 0u);
}

// A packed entry is 8 bytes of header, the text and a NUL, so 131,064 letters make 131,073 bytes.
// Each case overfills a different part, and since the parts load in order, the message names the
// first one that does not fit.
TEST_F(R2Test, PartsLargerThanTheirCapacityAreRefused) {
    // One packed key entry of 131,073 bytes: one more than the table holds.
    const std::string image = R2Writer(1).Begin(std::string(131073 - 9, 'k')).Build();
    const struct {
        std::string image;
        int32_t store_capacity;
        const char* message;
    } cases[] = {
        {image, 0, "Cant load key stoc in file - [ big.r2 ] - Too Big!"},
        {R2Writer().Begin("r").Str("s", std::string(131100, 'd')).End("r").Build(), 0,
         "Cant load data stoc in file - [ big.r2 ] - Too Big!"},
        {SampleFile(), 40, "Cant load Data Store in file - [ big.r2 ] - Too Big!"},
    };
    for (const auto& c : cases) {
        R2Printed().clear();
        cR2_System r2;
        r2.Create(c.store_capacity);
        EXPECT_FALSE(Load(r2, c.image, "big.r2"));
        EXPECT_TRUE(Printed(c.message)) << c.message;
    }
    // Bytes 8 to 10 are the low part of word 2, the key table's end: 20 + 131,073 = 131,093. The
    // casts keep bytes above 127 from turning negative.
    EXPECT_EQ(static_cast<uint8_t>(image[8]) | static_cast<uint8_t>(image[9]) << 8 | static_cast<uint8_t>(image[10]) << 16,
              131073 + 20);

    // LoadPart treats a null part like one without room, but only when the length is not 0.
    cR2_System uncreated;  // no parts: nothing fits
    EXPECT_FALSE(Load(uncreated, SampleFile(), "big.r2"));
    EXPECT_TRUE(Printed("Cant load key stoc in file - [ big.r2 ] - Too Big!"));
}

TEST_F(R2Test, DamagedHeadersAreRefused) {
    const std::string good = SampleFile();
    std::string past_end = good;
    // The store with 100 more bytes still fits its capacity, so the check against the image's size
    // is what refuses it.
    PutWord(past_end, 4, static_cast<uint32_t>(good.size()) + 100);
    std::string descending = good;
    PutWord(descending, 2, 10);
    std::string data_backwards = good;
    PutWord(data_backwards, 3, 21);
    std::string truncated = good.substr(0, good.size() - 5);
    std::string huge = good;
    // Capacity is checked before the image's size, so this one is reported as Too Big.
    PutWord(huge, 4, 0xFFFFFFF0u);
    const struct {
        std::string image;
        const char* message;
    } cases[] = {
        {past_end, "Cant load Data Store in file [ bad.r2 ]"},
        {truncated, "Cant load Data Store in file [ bad.r2 ]"},
        {descending, "Cant load key stoc in file [ bad.r2 ]"},
        {data_backwards, "Cant load data stoc in file [ bad.r2 ]"},
        {huge, "Cant load Data Store in file - [ bad.r2 ] - Too Big!"},
        {good.substr(0, 19), "Cant load header in file [ bad.r2 ]"},
    };
    for (const auto& c : cases) {
        R2Printed().clear();
        cR2_System r2;
        r2.Create(0);
        EXPECT_FALSE(Load(r2, c.image, "bad.r2")) << c.message;
        EXPECT_TRUE(Printed(c.message)) << c.message;
        Exercise(r2);  // what was kept stays safe to read
    }
    cR2_System r2;
    r2.Create(0);
    EXPECT_FALSE(r2.LoadFromMemory(nullptr, 100, "x"));
    EXPECT_FALSE(r2.LoadFromMemory(good.data(), static_cast<int32_t>(good.size()), nullptr));
}

// The original is cleared before the copies are read, so a part still shared would show up as a
// missing key. `assigned` had no Create: its parts and their capacities come from the source.
TEST_F(R2Test, CopiesAreIndependent) {
    cR2_System r2;
    r2.Create(0);
    ASSERT_TRUE(Load(r2, SampleFile()));
    std::unique_ptr<cR2_System> clone(r2.Clone());
    cR2_System assigned;
    assigned.Assign(r2);
    assigned.Assign(assigned);  // no effect on itself
    r2.Clear();
    EXPECT_FALSE(r2.HasData());
    for (cR2_System* copy : {clone.get(), &assigned}) {
        cR2_Section root(copy), info;
        root.SetToRoot();
        root.FindSection(info, "INFO");
        cR2_Key amount;
        ASSERT_TRUE(info.FindKey("amount", amount));
        EXPECT_EQ(amount.GetInt(0, nullptr), 2);
        EXPECT_EQ(copy->GetKeyStoc()->GetCapacity(), cR2_System::STOC_CAPACITY);
    }
}

// Seeded damage to a valid image: every load either refuses or gives a result that reads safely.
TEST_F(R2Test, SeededMutationsNeverReadOutsideTheImage) {
    const std::string good = SampleFile();
    // A fixed seed gives the same images on each run, so a failing round can be repeated.
    std::mt19937 random(20120611u);
    int refused = 0, loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string image = good;
        // The damage goes by round % 4 and the store capacity by round % 3, so each kind of damage
        // meets both the 64-byte and the default store.
        switch (round % 4) {
            case 0: image.resize(random() % image.size()); break;  // truncation
            case 1:
                for (unsigned flips = 1 + random() % 4; flips > 0; --flips) {
                    const size_t at = random() % image.size();
                    image[at] = static_cast<char>(image[at] ^ (1 << (random() % 8)));
                }
                break;
            case 2: {  // an oversized length: a header word, a node size or an entry length
                // Either close to the 32-bit limit or from 65,536 to 1,114,111, where the smaller
                // values can pass the store's capacity check.
                const uint32_t big = random() % 2 ? 0xFFFFFFFFu - random() % 64 : 0x10000u + random() % 0x100000u;
                // Offsets are even, so the write can also start on a 2-byte entry length; near the
                // end it is cut so the image keeps its size.
                const size_t at = (random() % (image.size() / 2)) * 2;
                std::string word;
                R2Writer::PutU32(word, big);
                image.replace(at, std::min<size_t>(4, image.size() - at), word.substr(0, std::min<size_t>(4, image.size() - at)));
                break;
            }
            default: {  // a node size of 0 to 15 somewhere in the store
                // Word 3 is where the store starts; its low two bytes are enough for so small an
                // image.
                const uint32_t store = static_cast<uint32_t>(image[12] & 0xFF) | (image[13] & 0xFF) << 8;
                // Steps of 4 from the store's start can hit a size or another field, and the four
                // bytes written stay inside the image.
                const size_t at = store + 4 * (random() % ((image.size() - store) / 4));
                image[at] = static_cast<char>(random() % 16);
                image[at + 1] = image[at + 2] = image[at + 3] = 0;
                break;
            }
        }
        cR2_System r2;
        r2.Create(round % 3 == 0 ? 64 : 0);
        if (Load(r2, image, "mutated.r2")) {
            ++loaded;
        } else {
            ++refused;
            EXPECT_FALSE(R2Printed().empty()) << "a refusal always says why";
        }
        R2Printed().clear();
        Exercise(r2);
        // Exercise may print too; without this clear, its lines could pass for the next round's
        // refusal message.
        R2Printed().clear();
    }
    EXPECT_GT(refused, 100);
    EXPECT_GT(loaded, 100);
}

TEST_F(R2Test, LoadsAFileReadWhole) {
    TestFolder folder;
    const std::string path = folder.Write("quest.r2", SampleFile());
    int32_t size = 0;
    char* bytes = BPC_LoadFile(path.c_str(), &size);
    ASSERT_NE(bytes, nullptr);
    cR2_System r2;
    r2.Create(349525);
    // The result is kept so that the buffer is freed before ASSERT_TRUE can leave the test.
    const bool loaded = r2.LoadFromMemory(bytes, size, path.c_str());
    std::free(bytes);  // the parts hold copies
    ASSERT_TRUE(loaded);
    cR2_Section root(&r2), info;
    root.SetToRoot();
    root.FindSection(info, "info");
    cR2_Key amount;
    ASSERT_TRUE(info.FindKey("amount", amount));
    EXPECT_EQ(amount.GetInt(0, nullptr), 2);
}

}  // namespace KT_UNITY_FILE
}  // namespace
