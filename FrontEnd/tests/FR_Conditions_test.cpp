/** @file FR_Conditions_test.cpp The flow-if table's entries and the rows that answer without a game, and the screens'
 * registry. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "FR_Conditions.h"
#include "NDS_Scout_Primers.h"
#include "FR_Screens.h"
#include "UI_NameHash.h"
#include "cBPC_System.h"
#include "cFR_Flow.h"
#include "cUI_SceneLink.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Checks the flow-if table as data, then the rows that can answer from an ID or a global word
// alone, and last the registry that finds a screen's function by name. Conditions are asked by
// table index, either through a flow or by the direct call. The toggle words, the scout form and
// the registry are global, so the tests that use them clear them when done, and the registry tests
// also clear it first.
TEST(FlowConditions, TheTableKeepsItsNumbersAndNames) {
    for (int32_t i = 0; i < FLOWIF_CONDITIONS; ++i) {
        // An entry's id equals its index except at 75, which carries 78. Two entries therefore
        // share that id, and a row must be picked by index.
        EXPECT_EQ(FlowIf_Condition_Table[i].id, i == 75 ? 78 : i) << i;
        EXPECT_NE(FlowIf_Condition_Table[i].function, nullptr) << i;
        EXPECT_LT(std::strlen(FlowIf_Condition_Table[i].name), 100u) << i;
    }
    // The match is exact, letter for letter, so the spelling at index 9 is part of what the table
    // must keep.
    const struct {
        int32_t index;
        const char* name;
    } names[] = {{0, "None"}, {9, "Enougn PNP Countries"}, {28, "Toggle 1"}, {37, "Toggle 10"},
                 {75, "Scout Form International"}, {98, "Is Message Dismissal"}};
    for (const auto& n : names) EXPECT_STREQ(FlowIf_Condition_Table[n.index].name, n.name);
}

TEST(FlowConditions, IndexZeroAndPastTheTableAskNothing) {
    BPC_System().GetTypes().Initialise();
    cFR_Flow flow;
    // Index 0 has an entry and a function in the table, yet counts as no condition. 99 is the
    // first index past the last entry, and -1 must be refused before it is used as an index.
    for (int32_t index : {0, 99, 250, -1}) {
        EXPECT_FALSE(flow.HasCondition(index)) << index;
        EXPECT_EQ(flow.CallCondition(index, cID(KTCORE_TYPEID_Player, 3), nullptr), 0) << index;
    }
    EXPECT_TRUE(flow.HasCondition(1));
}

TEST(FlowConditions, TypeRowsLookAtTheIdAlone) {
    BPC_System().GetTypes().Initialise();
    // Rows differ in how they treat item index 0: rows 1 and 58 need a non-zero index, while row
    // 17 accepts a scout or chairman at 0 because only the type matters to it.
    const struct {
        int32_t index;
        cID id;
        int32_t truth;
    } cases[] = {
        {1, cID(KTCORE_TYPEID_Player, 3), 1},  {1, cID(KTCORE_TYPEID_Player, 0), 0},
        {1, cID(KTCORE_TYPEID_Club, 3), 0},    {6, cID(KTCORE_TYPEID_Club, 3), 1},
        {10, cID(KTCORE_TYPEID_User, 1), 1},   {10, cID(KTCORE_TYPEID_Manager, 2), 1},
        {17, cID(KTCORE_TYPEID_Scout, 0), 1},  {17, cID(KTCORE_TYPEID_Chairman, 0), 1},
        {17, cID(KTCORE_TYPEID_Player, 4), 0}, {22, cID(KTCORE_TYPEID_Coach, 4), 1},
        {26, cID(KTCORE_TYPEID_League, 1), 1}, {27, cID(KTCORE_TYPEID_League, 1), 0},
        {58, cID(KTCORE_TYPEID_Cup, 1), 1},    {58, cID(KTCORE_TYPEID_Cup, 0), 0},
        {14, cID(KTCORE_TYPEID_Agent, 1), 0},  {2, cID(KTCORE_TYPEID_Player, 3), 0},  // no game: no player
    };
    for (const auto& c : cases) EXPECT_EQ(FR_Call_Condition(c.index, c.id, nullptr) != 0, c.truth != 0) << c.index;
}

TEST(FlowConditions, ToggleAndScoutFormRowsReadTheirWords) {
    BPC_System().GetTypes().Initialise();
    // Row 28 + n reads FE_Toggle[n], so word 3 is row 31; its neighbour, row 30, must stay false.
    FE_Toggle[3] = 1;
    EXPECT_TRUE(FR_Call_Condition(31, cID(), nullptr));
    EXPECT_FALSE(FR_Call_Condition(30, cID(), nullptr));
    FE_Toggle[3] = 0;
    EXPECT_FALSE(FR_Call_Condition(31, cID(), nullptr));

    // The most specific field wins: a named club hides the competition, and a competition hides
    // the country. With none named the form is international. The last form has IDs of the wrong
    // type in its fields, and these count as not named.
    const struct {
        cID club, competition, country;
        bool international, country_only, competition_only, club_named;
    } forms[] = {
        {cID(), cID(), cID(), true, false, false, false},
        {cID(), cID(), cID(KTCORE_TYPEID_Country, 29), false, true, false, false},
        {cID(), cID(KTCORE_TYPEID_Cup, 4), cID(KTCORE_TYPEID_Country, 29), false, false, true, false},
        {cID(KTCORE_TYPEID_Club, 2), cID(KTCORE_TYPEID_League, 1), cID(), false, false, false, true},
        {cID(KTCORE_TYPEID_Player, 2), cID(KTCORE_TYPEID_Club, 1), cID(), true, false, false, false},
    };
    for (size_t i = 0; i < std::size(forms); ++i) {
        // The form's words go in this order: club, competition, country.
        FE_Scout_Form[0] = forms[i].club;
        FE_Scout_Form[1] = forms[i].competition;
        FE_Scout_Form[2] = forms[i].country;
        EXPECT_EQ(FR_Call_Condition(75, cID(), nullptr) != 0, forms[i].international) << i;
        EXPECT_EQ(FR_Call_Condition(76, cID(), nullptr) != 0, forms[i].country_only) << i;
        EXPECT_EQ(FR_Call_Condition(77, cID(), nullptr) != 0, forms[i].competition_only) << i;
        EXPECT_EQ(FR_Call_Condition(78, cID(), nullptr) != 0, forms[i].club_named) << i;
    }
    for (cID& word : FE_Scout_Form) word = cID();
}

// The two functions return different values, so they cannot be merged into one, and comparing the
// pointers that Find returns shows which was registered.
int32_t ScreenA(cUI_Base*, int32_t) { return 7; }
int32_t ScreenB(cUI_Base*, int32_t) { return 8; }

TEST(ScreenRegistry, NamesAreFoundByHashAndNameAndACollisionIsRefused) {
    UI_ClearScreenCallbacks();
    EXPECT_EQ(UI_NameHash("a"), 97);
    EXPECT_EQ(UI_NameHash("ab"), 390);
    cCallback_Master& master = cCallback_Master::Get();
    ASSERT_TRUE(master.Register("ab", ScreenA));
    EXPECT_EQ(master.Find("ab"), ScreenA);
    EXPECT_EQ(master.Find("a"), nullptr);
    EXPECT_EQ(master.Find(nullptr), nullptr);
    // Another name of the same hash ("ab" = 97 * 3 + 98 + ... as the hash folds it) is refused; the first stays.
    std::string twin;
    // Tries the two-letter names until one shares the hash 390. The break leaves only the inner
    // loop; the outer one stops because twin is no longer empty. If there is no such name, the
    // collision check is skipped.
    for (char c = 'a'; c <= 'z' && twin.empty(); ++c)
        for (char d = 'a'; d <= 'z'; ++d) {
            const std::string probe{c, d};
            if (probe != "ab" && UI_NameHash(probe.c_str()) == 390) {
                twin = probe;
                break;
            }
        }
    if (!twin.empty()) {
        // Static, so that the characters outlive this block, since the registry is handed only a
        // pointer to them. The list of names below is static too.
        static std::string kept;
        kept = twin;
        EXPECT_FALSE(master.Register(kept.c_str(), ScreenB));
        EXPECT_EQ(master.Find("ab"), ScreenA);
        EXPECT_EQ(master.Find(kept.c_str()), nullptr);
    }
    // The same name again takes its entry.
    EXPECT_TRUE(master.Register("ab", ScreenB));
    EXPECT_EQ(master.Find("ab"), ScreenB);

    // Names of their own hashes fill the table to its limit; the next is refused.
    static std::vector<std::string> names;
    names.clear();
    std::set<int32_t> hashes{UI_NameHash("ab")};
    for (int32_t i = 0; names.size() < static_cast<size_t>(UI_SCREEN_CALLBACK_LIMIT); ++i) {
        std::string name = "screen" + std::to_string(i);
        // A name is kept only if its hash is new, so that the refusal below can come only from the
        // full table and not from a collision.
        if (hashes.insert(UI_NameHash(name.c_str())).second) names.push_back(name);
    }
    // "ab" already holds one entry, so all the names but the last fill the table exactly, and the
    // last is one too many.
    for (size_t i = 0; i + 1 < names.size(); ++i) EXPECT_TRUE(master.Register(names[i].c_str(), ScreenA)) << names[i];
    EXPECT_FALSE(master.Register(names.back().c_str(), ScreenA));
    EXPECT_EQ(master.Find(names.back().c_str()), nullptr);
    UI_ClearScreenCallbacks();
}

TEST(ScreenRegistry, TheTwelveScreensRegisterInOrder) {
    UI_ClearScreenCallbacks();
    ASSERT_TRUE(FR_Register_Screen_Callbacks());
    for (const char* name : FR_Screen_Names) EXPECT_NE(UI_FindScreenCallback(name), nullptr) << name;
    EXPECT_EQ(UI_FindScreenCallback("Options"), Options_Screen);
    EXPECT_EQ(Options_Screen(nullptr, 0), 0);
    EXPECT_EQ(RankGlobal_Screen(nullptr, 0), 0);
    EXPECT_EQ(RankFriends_Screen(nullptr, 5), 1);
    int32_t code = 11;
    // The global now points at a local variable, so it must be set back to null before the test
    // ends.
    FR_Frame_Input_Code = &code;
    // Without its menu active (here none) the click is not the screen's: under the hub it is the hub's.
    EXPECT_EQ(Options_Screen(nullptr, 1), 1);
    // The input code is unchanged, so the click is still there for another screen to take.
    EXPECT_EQ(code, 11);
    FR_Frame_Input_Code = nullptr;
    UI_ClearScreenCallbacks();
}

}  // namespace KT_UNITY_FILE
}  // namespace
