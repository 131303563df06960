/** @file cLS_Localisation_test.cpp The scripts' sentences: the value bank's slots, texts of the Lua string table formatted with it, apart from the game's own values. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "LS_ScriptTable.h"
#include "cKT_Locale.h"
#include "cKT_Text_Context.h"
#include "cKT_Text_Queries.h"
#include "cLS_Localisation.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;

std::string Number(uint32_t value) { return std::to_string(value); }

// Clubs and competitions named by their index.
class cNamesOfTheTest : public cKT_Text_Queries {
public:
    // An id of another type, such as the empty id of an unset slot, has no name here, so its
    // placeholder leaves nothing in the sentence.
    std::string Get_Club_Short_Name(cID club) override {
        return club.GetTypeIndex() == KTCORE_TYPEID_Club ? "Club" + std::to_string(club.GetItemIndex()) : "";
    }
    std::string Get_Competition_Name(int32_t index) override { return "League" + std::to_string(index); }
};

// The Lua string table's texts, by index.
const std::vector<std::string> kTexts = {
    "Zero",
    "%c1 v %c2",
    "%ln",
    "%b1|%b2|%b3|%b4|%b5|%c1|%c3|%c4|%ln|%ln2|%cn",
    "a %q b",
    std::string(),  // filled in: a text far beyond the buffer
    "%c",
    "not defined",
    "", "", "", "",
    "Twelve %b1",
};

// Starts the VM on a string table made from kTexts and gives the formatter names that can be
// worked out from the ids. The scripts' value bank and the game's own values outlive a test, so
// the one is emptied and the other put back around each test.
class LSLocalisation : public ls_test::LS_Session {
protected:
    void SetUp() override {
        LS_Session::SetUp();
        std::string block, offsets;
        std::vector<std::string> texts = kTexts;
        // With Number1 at 1234567 each of the 700 placeholders grows to the nine characters of
        // "1,234,567", 6,300 in all.
        for (int32_t k = 0; k < 700; ++k) texts[5] += "%b1";
        for (const std::string& text : texts) {
            const uint32_t at = static_cast<uint32_t>(block.size());
            // Each offset is written as four bytes, lowest first. "Zero" and its end byte fill 0
            // to 4, so the second text starts at 5 and is written as 05 00 00 00.
            for (int32_t b = 0; b < 4; ++b) offsets.push_back(static_cast<char>((at >> (8 * b)) & 0xFFu));
            block += text;
            block.push_back('\0');
        }
        Write("english/l_string.sin", block);
        Write("english/l_string.sof", offsets);
        // The base set-up comes before the table is written, so the VM is started again to read
        // the two files.
        LUA_VM().Reset();
        ASSERT_EQ(LUA_VM().Initialise(), BPC_ERR_OK);
        ASSERT_EQ(LUA_VM().GetStringCount(), texts.size());
        KT_Set_Text_Queries(&names);
        LS_Text_Context() = cKT_Text_Context();
        saved = KT_Text_Context();
        Initialise();
    }
    void TearDown() override {
        LS_Text_Context() = cKT_Text_Context();
        KT_Text_Context() = saved;
        // The formatter holds a pointer to a member of this fixture, which must be withdrawn
        // before the fixture is destroyed.
        KT_Set_Text_Queries(nullptr);
        LS_Session::TearDown();
    }
    std::string Log() const { return TestFolder::Read(folder.Path("LuaVMLog.txt")); }
    // A failed ASSERT returns from Run alone; the test that called it goes on.
    static void Run(const std::string& chunk) {
        lua_State* L = State();
        ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
    }

    cNamesOfTheTest names;
    cKT_Text_Context saved;
};

// The setters take an id as a number, so the helpers give its raw value as decimal text to paste
// into a call.
std::string Club(uint16_t index) { return Number(cID(KTCORE_TYPEID_Club, index).GetValue()); }
std::string League(uint16_t index) { return Number(cID(KTCORE_TYPEID_League, index).GetValue()); }

TEST_F(LSLocalisation, SlotsAreSetAndReadByTheirPlaceholders) {
    // The rows keep bare pointers into these strings, so they need names that live until RunTable
    // returns.
    const std::string set_clubs[] = {"LUALOC_Set_Club1(" + Club(7) + ")", "LUALOC_Set_Club2(" + Club(9) + ")"};
    const std::string set_league = "LUALOC_Set_League1(" + League(4) + ")";
    const std::string set_league_again = "LUALOC_Set_League(" + League(6) + ")";
    // The rows share one value bank and depend on their order: "Club7 v " comes from the Club1 set
    // in the first row after Club2 was emptied. 2^31 is one more than the largest signed 32-bit
    // number.
    const LS_ScriptRow rows[] = {
        {.call = set_clubs[0].c_str()},
        {.call = set_clubs[1].c_str()},
        {.call = "LUALOC_Format(1)", .results = "\"Club7 v Club9\""},
        {.call = set_league.c_str()},
        {.call = "LUALOC_Format(2)", .results = "\"League4\""},
        // League and League1 are one slot.
        {.call = set_league_again.c_str()},
        {.call = "LUALOC_Format(2)", .results = "\"League6\""},
        // Without an argument a setter empties its slot.
        {.call = "LUALOC_Set_Club2()"},
        {.call = "LUALOC_Format(1)", .results = "\"Club7 v \""},
        {.call = "LUALOC_SetValue_Number1(1234567)"},
        {.call = "LUALOC_Format(\"12\"), LUALOC_Format(12.4)", .results = "\"Twelve 1,234,567\", \"Twelve 1,234,567\""},
        {.call = "LUALOC_Format({})", .results = "\"Zero\""},
        {.call = "LUALOC_Format(7)", .results = "\" \""},
        {.call = "LUALOC_Format()", .results = "\"Not Defined\"",
         .prints = "LUALOC_Format --> Missing String Index on LUA Command"},
        {.call = "LUALOC_Format(4)", .results = "\"a q b\"", .prints = "kt_locale - unrecoginsed format"},
        // A text is never a format of the setters.
        {.call = "LUALOC_Set_Club1(\"%n%n%s\")", .raises = "number expected"},
        {.call = "LUALOC_SetValue_Money(2^31)", .raises = "number out of range"},
    };
    RunTable(rows);
    // One format function, 15 Set functions and 14 SetValue functions.
    EXPECT_EQ(LS_Group_Functions(LS_GROUP_LOCALISATION).size(), 30u);
}

TEST_F(LSLocalisation, TheFourUnreadValuesChangeNoSentence) {
    // Every slot gets a different value, so two slots read in each other's place would change the
    // sentence.
    Run("LUALOC_SetValue_Number1(1) LUALOC_SetValue_Number2(22) LUALOC_SetValue_Number3(333) "
        "LUALOC_SetValue_Number4(4444) LUALOC_SetValue_Number5(55555) LUALOC_Set_Club1(" + Club(1) + ") LUALOC_Set_Club3(" +
        Club(3) + ") LUALOC_Set_Club4(" + Club(4) + ") LUALOC_Set_League(" + League(1) + ") LUALOC_Set_League2(" +
        League(2) + ") LUALOC_Set_Cup(" + League(3) + ")");
    Run("before = LUALOC_Format(3)");
    Run("LUALOC_SetValue_Years(9) LUALOC_SetValue_Weeks(8) LUALOC_SetValue_Days(7) LUALOC_SetValue_WageDuration(6)");
    // The comparison shows that nothing changed; the second result pins the sentence itself, which
    // two equally wrong texts would fail.
    const LS_ScriptRow rows[] = {
        {.call = "LUALOC_Format(3) == before, before",
         .results = "true, \"1|22|333|4,444|55,555|Club1|Club3|Club4|League1|League2|League3\""},
    };
    RunTable(rows);
}

TEST_F(LSLocalisation, AnIndexOutsideTheTableIsTheScriptsSlip) {
    const LS_ScriptRow rows[] = {
        {.call = "LUALOC_Format(5000)", .results = "\" \"", .prints = "Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "LUALOC_Format(-1)", .results = "\" \"", .prints = "Script slip", .error = BPC_ERR_LUA_SYNTAX},
    };
    RunTable(rows);
    // The log names the group, the chunk and the line of the slip.
    EXPECT_NE(Log().find("cLS_Localisation --> Script slip in row at line 1"), std::string::npos) << Log();
}

// With no table every index is outside it: the slip of a bad index, then "Not Defined" formatted.
TEST_F(LSLocalisation, WithoutAStringTableEveryIndexIsOutOfRange) {
    Write("english/l_string.sin", "");
    Write("english/l_string.sof", "");
    LUA_VM().Reset();
    ASSERT_EQ(LUA_VM().Initialise(), BPC_ERR_OK);
    Initialise();
    ASSERT_EQ(LUA_VM().GetStringCount(), 0u);
    const LS_ScriptRow rows[] = {
        {.call = "LUALOC_Format(0)", .results = "\" \"", .prints = "Script slip", .error = BPC_ERR_LUA_SYNTAX},
        {.call = "LUALOC_Format(-1)", .results = "\" \"", .prints = "Script slip", .error = BPC_ERR_LUA_SYNTAX},
    };
    RunTable(rows);
}

TEST_F(LSLocalisation, ALongSentenceIsCutToTheBuffer) {
    // The cut leaves 2,047 of the 6,300 characters. The first ten are one whole number and the
    // leading 1 of the next.
    const LS_ScriptRow rows[] = {
        {.call = "LUALOC_SetValue_Number1(1234567)"},
        {.call = "#LUALOC_Format(5), LUALOC_Format(5):sub(1, 10)", .results = "2047, \"1,234,5671\""},
    };
    RunTable(rows);
}

// The inbox and the screens format with the game's values; the scripts' never leak into them, nor back.
TEST_F(LSLocalisation, TheScriptsValuesAreTheirOwn) {
    KT_Text_Context().clubs[0] = cID(KTCORE_TYPEID_Club, 2);
    const std::string set = "LUALOC_Set_Club1(" + Club(5) + ")";
    const LS_ScriptRow scripts[] = {{.call = set.c_str()}, {.call = "LUALOC_Format(6)", .results = "\"Club5\""}};
    RunTable(scripts);
    char text[64] = {};
    // This formats straight after a script did, so a bank left switched to the scripts' values
    // would give Club5.
    KT_Locale().Sprintf(text, sizeof text, "%c");
    EXPECT_STREQ(text, "Club2");
    EXPECT_EQ(KT_Text_Context().clubs[0], cID(KTCORE_TYPEID_Club, 2));
    KT_Text_Context().clubs[0] = cID(KTCORE_TYPEID_Club, 8);
    // Skipping the setter row shows that the scripts' slot still holds club 5 after the game's
    // value moved to 8.
    RunTable(std::span(scripts).subspan(1));
}

}  // namespace KT_UNITY_FILE
}  // namespace
