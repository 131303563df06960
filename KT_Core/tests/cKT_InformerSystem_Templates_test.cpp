/** @file cKT_InformerSystem_Templates_test.cpp The message templates read from messages.bin, .sof and .sin. */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "KT_MessageFolder.h"
#include "KT_WorldTest.h"
#include "cKT_InformerSystem.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using informer_test::MessageRecord;

namespace {

// The tests describe their template files in code, have them written to the test's folder and load
// them into a new informer. A record names its texts by number, and in the files made by Load that
// number is a position in the texts vector.
class InformerTemplates : public world_test::WorldTest {
protected:
    // Passes on the loader's return code, so a test can assert it before it looks at any template.
    int32_t Load(const std::string& bin, const std::vector<std::string>& texts) {
        const std::string path = informer_test::Write_Message_Files(folder, "english", bin, texts);
        return informer.Load_Templates_From(path.c_str());
    }
    // A missing template or a null text comes back as a marker string. A std::string made from a
    // null pointer would be undefined behaviour; the marker makes the comparison fail with a
    // readable value instead.
    std::string Text(int32_t line, int32_t which) {
        const cKT_ISMessageTemplate* t = informer.Get_Template(line);
        if (t == nullptr) return "<no template>";
        const char* text = which == 0 ? t->Text : which == 1 ? t->Short_Text : t->Extra_Text;
        return text != nullptr ? text : "<null>";
    }
    cKT_InformerSystem informer;
    // Five texts, so 0 to 4 are the valid numbers; the bad records below use 5, 9 and 60000 to go
    // past the end.
    const std::vector<std::string> texts{"", "first %b", "second", "third", "other"};
};

TEST_F(InformerTemplates, RecordsBecomeTemplatesOnTheirLinesAndTheFirstRecordForALineWins) {
    ASSERT_EQ(Load(informer_test::Messages_Bin({
                       {.line = 38, .kind = 1, .delay = 7, .first = 1, .second = 2, .third = 3, .value = 0xBEEF},
                       {.line = 38, .kind = 3, .first = 4, .second = 4},
                       {.line = 3294, .kind = 3, .first = 4, .second = 2, .bots = true},
                   }),
                   texts),
              BPC_ERR_OK);
    const cKT_ISMessageTemplate* t = informer.Get_Template(38);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Index, 38);
    EXPECT_EQ(t->Get_Kind(), KT_MESSAGE_NEWS);
    EXPECT_EQ(t->Delay_Days, 7);
    // The mask picks the record's own value out of a word that also holds the kind and the option
    // bits.
    EXPECT_EQ(t->Flags & KT_TEMPLATE_FILE_VALUE, 0xBEEFu);
    EXPECT_EQ(t->Flags & KT_TEMPLATE_BOTS_ALLOWED, 0u);
    EXPECT_EQ(Text(38, 0), "first %b");
    EXPECT_EQ(Text(38, 1), "second");
    EXPECT_EQ(Text(38, 2), "third");

    const cKT_ISMessageTemplate* last = informer.Get_Template(3294);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Get_Kind(), KT_MESSAGE_ACCEPT_REJECT);
    EXPECT_EQ(last->Extra_Text, nullptr) << "third text id 0: no extra text";
    EXPECT_NE(last->Flags & KT_TEMPLATE_BOTS_ALLOWED, 0u);
    EXPECT_EQ(informer.Templates().GetLines().GetUsed(), 2);
    EXPECT_EQ(informer.Get_Template(0), nullptr);
    EXPECT_EQ(informer.Get_Template(3295), nullptr);
    EXPECT_EQ(informer.Get_Template(-4), nullptr);
}

TEST_F(InformerTemplates, EachBitOfByteTwelveSetsItsOwnFlagBit) {
    const struct {
        uint32_t record_bit;
        uint32_t flag;
    } cases[] = {
        {2, KT_TEMPLATE_ACTION_ALERT},  {3, KT_TEMPLATE_USER_CLUB},      {4, KT_TEMPLATE_NEXT_OPPONENT},
        {5, KT_TEMPLATE_NEAR_RATING},   {6, KT_TEMPLATE_SAME_COUNTRY},   {7, KT_TEMPLATE_SAME_LEAGUE},
        {8, KT_TEMPLATE_SHORTLIST},     {9, KT_TEMPLATE_TOP_RATING},     {10, KT_TEMPLATE_ANY_USER_CLUB},
        {11, KT_TEMPLATE_NO_USER_CLUB},
    };
    std::vector<MessageRecord> records;
    for (uint32_t i = 0; i < std::size(cases); ++i)
        records.push_back({.line = 100 + i, .kind = 2, .first = 1, .second = 2, .byte12_bits = 1u << cases[i].record_bit});
    // Bits 12-31 of the word are not read.
    records.push_back({.line = 200, .first = 1, .second = 2, .byte12_bits = 0xFFFFF000u});
    ASSERT_EQ(Load(informer_test::Messages_Bin(records), texts), BPC_ERR_OK);
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        const cKT_ISMessageTemplate* t = informer.Get_Template(static_cast<int32_t>(100 + i));
        ASSERT_NE(t, nullptr);
        // The upper half of Flags also holds the kind, from bit 16 up. Kind 2 adds 2 << 16 =
        // 0x20000 to the expected flag; the mask leaves out the low half, where the file value
        // lies.
        EXPECT_EQ(t->Flags & 0xFFFF0000u, cases[i].flag | (2u << 16)) << "record bit " << cases[i].record_bit;
    }
    // The whole word is compared here, so the kind and the file value must be zero too.
    EXPECT_EQ(informer.Get_Template(200)->Flags, 0u);
}

TEST_F(InformerTemplates, BadRecordsAreSkippedAndTheRestLoad) {
    const std::string bin = informer_test::Messages_Bin({
        {.line = 0, .first = 1, .second = 2},
        {.line = 3295, .first = 1, .second = 2},
        {.line = 4095, .first = 1, .second = 2},
        {.line = 10, .first = 5, .second = 2},
        {.line = 11, .first = 1, .second = 60000},
        {.line = 12, .first = 1, .second = 2, .third = 9},
        {.line = 13, .first = 1, .second = 2},
    });
    ASSERT_EQ(Load(bin, texts), BPC_ERR_OK);
    // A bad record costs its own template and is not a fatal error, unlike the damaged files
    // tested further down.
    EXPECT_FALSE(BPC_ISFATAL());
    EXPECT_EQ(informer.Templates().GetLines().GetUsed(), 1);
    EXPECT_EQ(Text(13, 1), "second");
}

// Writes the offset and text files by hand, since the usual helper would make matching ones. The
// offsets are 0, 6 and 1000 into a text file of 10 bytes.
TEST_F(InformerTemplates, OffsetsPastTheTextFileAreSkippedAndAnUnterminatedLastTextEndsWithTheFile) {
    std::string offsets;
    fixtures::PutU32(offsets, 0);
    fixtures::PutU32(offsets, 6);
    fixtures::PutU32(offsets, 1000);
    folder.Write("english/messages.sof", offsets);
    // The length is given because the text holds a zero byte: "first" and its terminator take
    // bytes 0 to 5, and "tail" starts at 6 with no terminator after it.
    folder.Write("english/messages.sin", std::string("first\0tail", 10));
    folder.Write("english/messages.bin", informer_test::Messages_Bin({{.line = 5, .first = 0, .second = 1},
                                                                      {.line = 6, .first = 2, .second = 1}}));
    ASSERT_EQ(informer.Load_Templates_From(folder.Path("english").c_str()), BPC_ERR_OK);
    EXPECT_EQ(Text(5, 0), "first");
    EXPECT_EQ(Text(5, 1), "tail");
    EXPECT_EQ(informer.Get_Template(6), nullptr);
}

// Damage to the file as a whole is fatal and leaves no template, even when a complete record
// stands before the damage.
TEST_F(InformerTemplates, AMissingOrDamagedFileStopsWithAFatalErrorAndNoTemplates) {
    const std::string good = informer_test::Messages_Bin({{.line = 1, .first = 1, .second = 2}});
    const struct {
        const char* what;
        const char* missing;  // a file left out, or null
        std::string bin;
    } cases[] = {
        {"no messages.bin", "messages.bin", good},
        {"no messages.sof", "messages.sof", good},
        {"no messages.sin", "messages.sin", good},
        {"cut inside a record", nullptr, good.substr(0, good.size() - 3)},
        {"cut inside the header", nullptr, good.substr(0, 10)},
        {"a huge count", nullptr, informer_test::Messages_Bin({{.line = 1, .first = 1, .second = 2}}, 0xFFFFFFFFll)},
        {"one record more than the file holds", nullptr,
         informer_test::Messages_Bin({{.line = 1, .first = 1, .second = 2}}, 2)},
    };
    for (const auto& c : cases) {
        // The error state outlives a load. Without the reset, the fatal error of one case would
        // make the next case pass whatever its load did.
        BPC_Error().ResetForTests();
        // The loop variable is a reference into the array, so subtracting the array gives the
        // case's index and with it a separate folder.
        const std::string name = std::string("case") + std::to_string(&c - cases);
        const std::string path = informer_test::Write_Message_Files(folder, name, c.bin, texts);
        // The helper writes all three files, and the one under test is then taken away.
        if (c.missing != nullptr) std::filesystem::remove(path + "/" + c.missing);
        informer.Load_Templates_From(path.c_str());
        EXPECT_TRUE(BPC_ISFATAL()) << c.what;
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_GENERIC) << c.what;
        EXPECT_EQ(informer.Templates().GetLines().GetUsed(), 0) << c.what;
    }
}

// Damages one file per round in turn, 100 rounds for each, and leaves the other two intact.
TEST_F(InformerTemplates, SeededMutationsOfTheThreeFilesNeverReadOutsideThem) {
    const std::string bin = informer_test::Messages_Bin({
        {.line = 38, .kind = 1, .delay = 2, .first = 1, .second = 2, .third = 3},
        {.line = 39, .kind = 3, .first = 4, .second = 2, .byte12_bits = 0xFFC},
    });
    const auto [sin, sof] = fixtures::StringTable(texts);
    // A fixed seed repeats the same random sequence on every run, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 random(5813);
    for (int round = 0; round < 300; ++round) {
        BPC_Error().ResetForTests();
        const int which = round % 3;
        const std::string name = "m" + std::to_string(round);
        folder.Write(name + "/messages.bin", which == 0 ? fixtures::Mutate(bin, random) : bin);
        folder.Write(name + "/messages.sof", which == 1 ? fixtures::Mutate(sof, random) : sof);
        folder.Write(name + "/messages.sin", which == 2 ? fixtures::Mutate(sin, random) : sin);
        // The result is ignored because a damaged file may load in part or be refused. The checks
        // below hold for whatever templates are left.
        informer.Load_Templates_From(folder.Path(name).c_str());
        for (int32_t line = 1; line <= cKT_InformerSystem::TYPE_COUNT; ++line) {
            const cKT_ISMessageTemplate* t = informer.Templates().Item_At(line);
            if (t == nullptr) continue;
            EXPECT_EQ(t->Index, line);
            // The limits on kind and delay must hold for any bytes in the record, since later code
            // takes both from the template.
            EXPECT_LE(t->Get_Kind(), 3);
            EXPECT_LE(t->Delay_Days, 7);
            // Reading every text to its end stays inside the loaded block (the sanitizers watch).
            for (const char* text : {t->Text, t->Short_Text, t->Extra_Text}) {
                if (text != nullptr) {
                    // The limit catches a text that runs on far beyond the text data, even in a
                    // build without sanitizers.
                    EXPECT_LT(std::strlen(text), sin.size() + 40) << "round " << round;
                }
            }
        }
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
