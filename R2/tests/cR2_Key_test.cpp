/** @file cR2_Key_test.cpp Key values and names: integers, strings, defaults and the hashed name match. */
#include "R2TestSupport.h"
#include "R2Writer.h"
#include "cR2_Section.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Checks what a key cursor answers for an integer, a string, a missing key and no system at all,
// how names are matched, and where string table reads stop. The fixture loads one small image and
// leaves `info` on the section that holds its three keys, from which the tests fetch them with
// FindKey. SetUp runs the base first, so prints are captured during the load, and a failed load
// skips the test body.
class R2Key : public R2Test {
protected:
    void SetUp() override {
        R2Test::SetUp();
        r2.Create(0);
        ASSERT_TRUE(Load(r2, R2Writer()
                                 .Begin("root")
                                 .Begin("info")
                                 .Int("amount", -42)
                                 .Str("title", "Quiz night")
                                 .Str("empty", "")
                                 .End("info")
                                 .End("root")
                                 .Build()));
        cR2_Section root(&r2);
        root.SetToRoot();
        root.FindSection(info, "info");
    }
    cR2_System r2;
    cR2_Section info;
};
}  // namespace

TEST_F(R2Key, IntegerAndStringValues) {
    cR2_Key amount, title, missing;
    ASSERT_TRUE(info.FindKey("amount", amount));
    ASSERT_TRUE(info.FindKey("title", title));
    EXPECT_FALSE(info.FindKey("nothing", missing));

    int32_t out = 0;
    EXPECT_EQ(amount.GetInt(5, &out), -42);
    EXPECT_EQ(out, -42);
    // The return value and `out` differ here: a string key returns 0 but still writes the default
    // 5 to `out`.
    EXPECT_EQ(title.GetInt(5, &out), 0) << "a string key is not an integer";
    EXPECT_EQ(out, 5);
    EXPECT_EQ(missing.GetInt(5, &out), 5) << "a missing key gives the default";
    EXPECT_EQ(out, 5);
    EXPECT_EQ(cR2_Key().GetInt(9, &out), 9);

    cBPC_String text("old");
    EXPECT_STREQ(title.GetString(text), "Quiz night");
    EXPECT_STREQ(text.c_str(), "Quiz night");
    // The failed read also empties `text`, which still held "Quiz night".
    EXPECT_EQ(amount.GetString(text), nullptr);
    EXPECT_STREQ(text.c_str(), "");
    EXPECT_EQ(missing.GetString(text), nullptr);

    char buffer[32];
    EXPECT_EQ(title.GetStringBuffer("dflt", buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "Quiz night");
    EXPECT_EQ(amount.GetStringBuffer("dflt", buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "dflt");
    // Five bytes hold four letters and the NUL.
    char small[5];
    title.GetStringBuffer("dflt", small, sizeof small);
    EXPECT_STREQ(small, "Quiz");  // cut to the buffer, never past it
    // Without a system the default is still written, but the result is null; the integer key above
    // returned the buffer.
    EXPECT_EQ(cR2_Key().GetStringBuffer("dflt", buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(title.GetStringBuffer(nullptr, buffer, sizeof buffer), nullptr);
    cR2_Key empty;
    ASSERT_TRUE(info.FindKey("empty", empty));
    EXPECT_STREQ(empty.GetString(text), "");
}

TEST_F(R2Key, NamesMatchByStoredHash) {
    cR2_Key amount;
    ASSERT_TRUE(info.FindKey("amount", amount));
    EXPECT_STREQ(amount.GetName(), "amount");
    EXPECT_EQ(amount.GetNameHash(), cR2_HashName("amount"));
    EXPECT_TRUE(amount.IsNamed("amount"));
    EXPECT_FALSE(amount.IsNamed("AMOUNT")) << "another case hashes differently";
    EXPECT_FALSE(amount.IsNamed(nullptr));
    // FindKey does not find "AMOUNT", although FindSection takes a section name in any case.
    cR2_Key upper;
    EXPECT_FALSE(info.FindKey("AMOUNT", upper));
    // The hash forgets the first letter of a longer name, so its case does not count.
    EXPECT_TRUE(amount.IsNamed("Amount"));

    EXPECT_STREQ(cR2_Key().GetName(), "No System");
    EXPECT_STREQ(cR2_Key(&r2).GetName(), "No Data");
    EXPECT_EQ(cR2_Key().GetNameHash(), -1);
    EXPECT_EQ(cR2_HashName(""), 0);
    // 'A' is 65 and 'B' is 66: the first letter counts 128 times, which gives 8,386.
    EXPECT_EQ(cR2_HashName("AB"), 65 * 128 + 66);

    cR2_Key copy;
    copy.Assign(amount);
    EXPECT_EQ(copy.GetInt(0, nullptr), -42);
    copy.Clear();
    EXPECT_EQ(copy.GetInt(1, nullptr), 1);
}

TEST_F(R2Key, StocTextsStayInsideTheirTable) {
    const cR2_Stoc* keys = r2.GetKeyStoc();
    EXPECT_EQ(keys->GetText(-1), nullptr);
    EXPECT_EQ(keys->GetText(keys->GetUsed()), nullptr);
    // Two bytes before the end leave no room for a text, which starts 8 bytes in, nor for the
    // 4-byte hash.
    EXPECT_EQ(keys->GetText(keys->GetUsed() - 2), nullptr);
    EXPECT_EQ(keys->GetHash(keys->GetUsed() - 2), 0);
    EXPECT_STREQ(keys->GetText(0), "root");
    // The entries are root, info, amount, title and empty: closing a section adds no second entry
    // for its name.
    EXPECT_EQ(keys->GetEntryCount(), 5);

    cR2_Stoc stoc;
    // Hash 1, length 12 and four letters without a NUL: the entry fills the table, so GetHash
    // works and GetText gives null.
    const uint8_t unterminated[] = {1, 0, 0, 0, 12, 0, 0, 0, 'a', 'b', 'c', 'd'};
    EXPECT_FALSE(stoc.SetData(0, unterminated));
    ASSERT_TRUE(stoc.SetData(sizeof unterminated, unterminated));
    EXPECT_EQ(stoc.GetText(0), nullptr);
    EXPECT_EQ(stoc.GetHash(0), 1);
}

}  // namespace KT_UNITY_FILE
}  // namespace
