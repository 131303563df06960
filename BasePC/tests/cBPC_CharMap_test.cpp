/** @file cBPC_CharMap_test.cpp Character maps: decoding, code look-ups, case maps by language, refusals. */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "TestFolder.h"
#include "TextFixtures.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cBPC_String.h"
#include "cBPC_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using fixtures::Bytes;

namespace {
// The loaded maps, the current language and the current error are global, so they are reset both
// before and after each test. Without that, a map left by one test would change how the next one
// converts text.
class CharMap : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        cBPC_CharMap::Free();
        BPC_System().SetLanguage(1);
    }
    void TearDown() override {
        cBPC_CharMap::Free();
        BPC_System().SetLanguage(1);
        BPC_Error().ResetForTests();
    }

    // The code page picks the slot that is filled: 1252 goes to slot 1, 1251 to slot 2 and 437 to
    // slot 0.
    static bool LoadBytes(int32_t code_page, const std::string& bytes) {
        return cBPC_CharMap::LoadFromMemory(code_page, Bytes(bytes), bytes.size());
    }
};
}  // namespace

TEST_F(CharMap, SlotsAndFilesOfCodePages) {
    EXPECT_EQ(cBPC_CharMap::SlotOf(1251), 2);
    EXPECT_EQ(cBPC_CharMap::SlotOf(1252), 1);
    // A code page other than the two above, such as 437, shares slot 0, and the file name for 0
    // falls back to the western one.
    EXPECT_EQ(cBPC_CharMap::SlotOf(437), 0);
    EXPECT_STREQ(cBPC_CharMap::FileOf(1251), "kt_russ.chr");
    EXPECT_STREQ(cBPC_CharMap::FileOf(1252), "kt_euro.chr");
    EXPECT_STREQ(cBPC_CharMap::FileOf(0), "kt_euro.chr");
}

TEST_F(CharMap, DecodesHeaderCodesPairsAndCaseMaps) {
    // The arguments are the version, the codes, the code-to-byte pairs, the upper and lower case
    // maps and the header word. Entry i of a case map is the byte that byte i turns into, so each
    // case map is as long as the list of codes.
    const std::string file = fixtures::CharMap(2, {0x41, 0x20AC, 0x62}, {{0x2019, 0x27}, {0x0152, 0x8C}},
                                               {0, 1, 0}, {2, 2, 2}, 0xCAFE);
    ASSERT_TRUE(LoadBytes(1252, file));
    const cBPC_CharMap& map = cBPC_CharMap::GetSlot(1);
    EXPECT_EQ(map.GetCount(), 3);
    EXPECT_EQ(map.GetHeaderWord(), 0xCAFEu);
    EXPECT_EQ(map.GetCodes(), (std::vector<uint16_t>{0x41, 0x20AC, 0x62}));
    ASSERT_EQ(map.GetPairs().size(), 2u);
    EXPECT_EQ(map.GetPairs()[1].code, 0x0152);
    EXPECT_EQ(map.GetPairs()[1].byte, 0x8C);
    EXPECT_EQ(map.GetUpper(), (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_EQ(map.GetLower(), (std::vector<uint8_t>{2, 2, 2}));
    // Loading one code page leaves the slots of the others alone.
    EXPECT_EQ(cBPC_CharMap::GetSlot(2).GetCount(), 0);
}

TEST_F(CharMap, VersionOneOrZeroHasIdentityCaseMaps) {
    for (uint32_t version : {0u, 1u}) {
        ASSERT_TRUE(LoadBytes(1252, fixtures::WesternMap(version)));
        // With these versions even plain ASCII letters keep their case. This differs from having
        // no map at all, where ASCII letters are still converted.
        char text[] = "abc Zoe \xE9t\xE9";
        cBPC_CharMap::MakeUpper(text);
        EXPECT_STREQ(text, "abc Zoe \xE9t\xE9") << version;
        cBPC_String s("mIxEd");
        s.MakeUpper(true);
        EXPECT_EQ(s, "mIxEd");
    }
}

// The position of a code in the code list is its byte: 0x20AC stands at 0x80. A code that is not
// in the list is looked up in the pairs, which turn 0x2019 into an apostrophe, and one found in
// neither becomes "?".
TEST_F(CharMap, CodeToByteUsesCodesThenPairsThenQuestionMark) {
    ASSERT_TRUE(LoadBytes(1252, fixtures::WesternMap()));
    struct Case {
        uint16_t code;
        uint8_t byte;
    };
    for (const Case& c : {Case{0x41, 0x41}, Case{0x20AC, 0x80}, Case{0x2019, '\''}, Case{0x201C, '"'},
                          Case{0x0416, '?'}, Case{0xFFFF, '?'}}) {
        EXPECT_EQ(cBPC_CharMap::CodeToByte(c.code), c.byte) << std::hex << c.code;
    }
    EXPECT_EQ(cBPC_CharMap::FindCode(0x0416), -1);
    // The pairs hold substitutes only, so a code the list already has, such as 0x41, is not found
    // among them.
    EXPECT_EQ(cBPC_CharMap::FindPair(0x41), nullptr);
    EXPECT_EQ(cBPC_CharMap::CodeToByteLow(0x1241), 0x41);  // only the low 8 bits count
}

TEST_F(CharMap, CurrentLanguagePicksTheMap) {
    ASSERT_TRUE(LoadBytes(1252, fixtures::WesternMap()));
    ASSERT_TRUE(LoadBytes(1251, fixtures::CyrillicMap()));
    // 0xE0 is a-grave in 1252 and the small letter a in 1251: both upper-case to 0xC0.
    // 0xFF is y-diaeresis in 1252 (no capital in the map) and small ya in 1251 (capital 0xDF).
    struct Case {
        int32_t language;
        const char* input;
        const char* upper;
        uint8_t byte_of_de;  // CodeToByte(U+0434)
    };
    // Both maps stay loaded and only the language changes: 1 and 3 use the 1252 map, 6 uses the
    // 1251 one. U+0434 therefore has a byte, 0xE4, in the last row alone.
    for (const Case& c : {Case{1, "a\xE0\xFF", "A\xC0\xFF", '?'}, Case{3, "a\xE0\xFF", "A\xC0\xFF", '?'},
                          Case{6, "a\xE0\xFF", "A\xC0\xDF", 0xE4}}) {
        BPC_System().SetLanguage(c.language);
        cBPC_String s(c.input);
        s.MakeUpper(true);
        EXPECT_EQ(s, c.upper) << c.language;
        // Lowering must give the input back. It does so for 0xFF in 1252 as well, because that
        // byte was left unchanged on the way up.
        s.MakeLower(true);
        EXPECT_EQ(s, c.input) << c.language;
        EXPECT_EQ(cBPC_CharMap::CodeToByte(0x0434), c.byte_of_de) << c.language;
        // With false, the byte 0xE0 must stay as it is even though a map that would change it is
        // loaded.
        cBPC_String ascii_only(c.input);
        ascii_only.MakeUpper(false);
        EXPECT_EQ(ascii_only.GetAt(1), c.input[1]);
    }
}

TEST_F(CharMap, ByteBeyondAShortMapAndNoMapKeepAsciiRules) {
    char none[] = "abc\xE9";
    cBPC_CharMap::MakeUpper(none);
    EXPECT_STREQ(none, "ABC\xE9");
    // This map covers bytes 0 and 1 only, so "x" (0x78) lies past its end and falls back to the
    // ASCII rule instead of reading beyond the table.
    ASSERT_TRUE(LoadBytes(1252, fixtures::CharMap(2, {0, 1}, {}, {0, 1}, {0, 1})));
    char text[] = "xyz";
    cBPC_CharMap::MakeUpper(text);
    EXPECT_STREQ(text, "XYZ");
    // A null text is accepted, and the call just has to return.
    cBPC_CharMap::MakeUpper(nullptr);
}

TEST_F(CharMap, CaseMapNeverCutsText) {
    std::vector<uint8_t> upper(256, 0);  // a broken map sending every byte to 0
    std::vector<uint16_t> codes(256, 0);
    // The same all-zero table serves as both case maps. A zero written into the text would end the
    // string early, so such an entry must leave the byte alone.
    ASSERT_TRUE(LoadBytes(1252, fixtures::CharMap(2, codes, {}, upper, upper)));
    cBPC_String s("name");
    s.MakeUpper(true);
    EXPECT_EQ(s, "name");
}

TEST_F(CharMap, DamagedFilesAreRefusedAndLeaveTheSlotEmpty) {
    const std::string good = fixtures::WesternMap();
    std::string too_many = good;
    // The character count starts at byte 4, low byte first: 0x01 0x01 is 257, one more than a byte
    // can number.
    too_many[4] = 0x01;
    too_many[5] = 0x01;  // 257 characters
    std::string huge_pairs = good;
    // Byte 11 is the top byte of the pair count, so the count becomes 0x7F000000 or more, far
    // beyond the bytes that follow.
    huge_pairs[11] = 0x7F;
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c : {Case{"header only part", good.substr(0, 100)}, Case{"cut in the codes", good.substr(0, 400)},
                          Case{"cut in the case maps", good.substr(0, good.size() - 1)},
                          Case{"more than 256 characters", too_many}, Case{"pair count past the end", huge_pairs}}) {
        BPC_Error().ResetForTests();
        // A good map goes in first, so that the checks below prove a refused load empties the slot
        // rather than keeping the earlier map.
        ASSERT_TRUE(LoadBytes(1252, good));
        EXPECT_FALSE(LoadBytes(1252, c.bytes)) << c.name;
        EXPECT_EQ(cBPC_CharMap::GetSlot(1).GetCount(), 0) << c.name;
        EXPECT_TRUE(cBPC_CharMap::GetSlot(1).GetUpper().empty()) << c.name;
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE_LOAD) << c.name;
        // A damaged map is reported as a load error, but the error must not count as fatal.
        EXPECT_FALSE(BPC_ISFATAL());
    }
}

TEST_F(CharMap, FreeEmptiesEverySlot) {
    ASSERT_TRUE(LoadBytes(1252, fixtures::WesternMap()));
    ASSERT_TRUE(LoadBytes(1251, fixtures::CyrillicMap()));
    // 437 lands in slot 0, so slots 0, 1 and 2 are all filled before Free.
    ASSERT_TRUE(LoadBytes(437, fixtures::WesternMap()));
    cBPC_CharMap::Free();
    for (int slot = 0; slot < cBPC_CharMap::SLOT_COUNT; ++slot) {
        EXPECT_EQ(cBPC_CharMap::GetSlot(slot).GetCount(), 0);
        EXPECT_TRUE(cBPC_CharMap::GetSlot(slot).GetPairs().empty());
    }
    // Without a map CodeToByte has no table to search, so even the letter A comes back as "?".
    EXPECT_EQ(cBPC_CharMap::CodeToByte(0x41), '?');
}

TEST_F(CharMap, SeededMutationsAreRefusedOrWellFormed) {
    const std::string valid = fixtures::CharMap(2, {0x41, 0x42, 0x43, 0x20AC}, {{0x2019, 0x27}, {0x0152, 0x8C}},
                                                {0x41, 0x42, 0x43, 0x80}, {0x61, 0x62, 0x63, 0x80});
    std::mt19937 rng(1251);
    for (int i = 0; i < 3000; ++i) {
        BPC_Error().ResetForTests();
        const std::string bytes = fixtures::Mutate(valid, rng);
        const bool loaded = LoadBytes(1252, bytes);
        // Slot 1 may still hold the map of an earlier round, so a count of 0 after a refusal shows
        // that the slot was cleared.
        const cBPC_CharMap& map = cBPC_CharMap::GetSlot(1);
        if (!loaded) {
            EXPECT_EQ(map.GetCount(), 0);
            continue;
        }
        ASSERT_LE(map.GetCount(), 256);
        ASSERT_EQ(map.GetCodes().size(), static_cast<size_t>(map.GetCount()));
        ASSERT_EQ(map.GetUpper().size(), static_cast<size_t>(map.GetCount()));
        ASSERT_EQ(map.GetLower().size(), static_cast<size_t>(map.GetCount()));
        char all[256];
        // Each byte from 1 to 255 appears once, followed by the terminator. If upper-casing turned
        // one of them into 0, strlen would come out below 255.
        for (int b = 1; b < 256; ++b) all[b - 1] = static_cast<char>(b);
        all[255] = '\0';
        cBPC_CharMap::MakeUpper(all);
        EXPECT_EQ(std::strlen(all), 255u);
        // The result is not compared; a random code only has to be looked up without harm. The
        // call also advances rng, so taking it out would change the mutations that follow.
        cBPC_CharMap::CodeToByte(static_cast<uint16_t>(rng()));
    }
}

TEST_F(CharMap, UTF8AtTheEdgeFollowsTheCurrentCodePage) {
    ASSERT_TRUE(LoadBytes(1252, fixtures::WesternMap()));
    ASSERT_TRUE(LoadBytes(1251, fixtures::CyrillicMap()));
    struct Case {
        int32_t language;
        const char* held;   // in the language's code page
        const char* utf8;
    };
    // The same text goes both ways: 0x80 in 1252 is U+20AC, three bytes in UTF-8, and each
    // Cyrillic byte of 1251 becomes two.
    for (const Case& c : {Case{1, "Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC"},
                          Case{6, "\xCC\xEE\xF1\xEA\xE2\xE0", "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0"}}) {
        BPC_System().SetLanguage(c.language);
        EXPECT_EQ(cBPC_CharMap::ToUTF8(c.held), c.utf8) << c.language;
        EXPECT_EQ(cBPC_CharMap::FromUTF8(c.utf8), c.held) << c.language;
    }
    BPC_System().SetLanguage(1);
    // A pair stands in for its code; characters the map lacks and broken sequences become "?".
    EXPECT_EQ(cBPC_CharMap::FromUTF8("it\xE2\x80\x99s"), "it's");
    // One "?" stands for each whole character the map lacks and for each sequence that is taken as
    // a unit, such as the three bytes of the surrogate ED A0 80. C0 cannot start a sequence, so C0
    // and AF give one "?" each.
    EXPECT_EQ(cBPC_CharMap::FromUTF8("\xD0\x96|\xF0\x9F\x98\x80|\xC3|\x80|\xC0\xAF|\xED\xA0\x80"), "?|?|?|?|??|?");
    // Overlong forms of "A" are not the letter they spell.
    EXPECT_EQ(cBPC_CharMap::FromUTF8("\xE0\x81\x81|\xF0\x80\x81\x81|A"), "?|?|A");
    EXPECT_TRUE(cBPC_CharMap::FromUTF8(nullptr).IsEmpty());
    cBPC_CharMap::Free();
    EXPECT_EQ(cBPC_CharMap::ToUTF8("\xE9"), "\xC3\xA9");  // no map: the byte's own number
    // Without a map U+00E9 fits in a byte and is kept, while U+20AC does not and becomes "?".
    EXPECT_EQ(cBPC_CharMap::FromUTF8("\xC3\xA9\xE2\x82\xAC"), "\xE9?");
}

TEST_F(CharMap, LoadReadsTheCodePagesFileFromTheRootFolder) {
    TestFolder folder;
    cBPC_Paths& paths = BPC_System().GetPaths();
    // The fixture does not reset the root folder, so this test puts it back itself at the end. The
    // checks in between are EXPECTs, which carry on after a failure and so still reach that step.
    const cBPC_String saved_root = paths.GetRoot();
    paths.SetRoot((folder.Path() + "/").c_str());
    folder.Write("kt_euro.chr", fixtures::WesternMap());

    EXPECT_TRUE(cBPC_CharMap::Load(1252));
    EXPECT_EQ(cBPC_CharMap::GetSlot(1).GetCount(), 256);
    EXPECT_FALSE(cBPC_CharMap::Load(1251));  // kt_russ.chr absent: no error, the slot stays empty
    EXPECT_EQ(cBPC_CharMap::GetSlot(2).GetCount(), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);

    // A file that is present but cut short raises an error and empties the slot, where an absent
    // one only returns false.
    folder.Write("kt_euro.chr", fixtures::WesternMap().substr(0, 300));
    EXPECT_FALSE(cBPC_CharMap::Load(1252));
    EXPECT_EQ(cBPC_CharMap::GetSlot(1).GetCount(), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE_LOAD);

    // The loader must add the separator itself when the root lacks one. The error of the refused
    // load is still current here and must not stop this one.
    paths.SetRoot(folder.Path().c_str());  // without the trailing separator
    folder.Write("kt_russ.chr", fixtures::CyrillicMap());
    EXPECT_TRUE(cBPC_CharMap::Load(1251));
    paths.SetRoot(saved_root.GetText());
}

}  // namespace KT_UNITY_FILE
}  // namespace
