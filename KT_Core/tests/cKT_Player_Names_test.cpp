/** @file cKT_Player_Names_test.cpp A player's names from the names table: known-as rows, short names, stored forms. */
#include <gtest/gtest.h>

#include <string>

#include "KT_PeopleWorld.h"
#include "KT_StringFixtures.h"
#include "TestFolder.h"
#include "TextFixtures.h"
#include "cBPC_MSA.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;

namespace {

// Names whose only vowel is y come through the name alteration as they are.
class PlayerNames : public PeopleWorld {
protected:
    // Builds a small names table on disk and loads it. In a row, the last three numbers are string
    // positions for first name, surname and known-as name, so {0, 0, 4, 5, 3} reads Myrry, Sylv
    // and Pyl. A known-as position of 0 means he has none.
    void SetUp() override {
        PeopleWorld::SetUp();
        folder.Write("players.msa", fixtures::MSA("players", 24,
                                                  {{1, {0, 0, 1, 2, 0}},      // Jyn Smyth
                                                   {2, {0, 0, 4, 5, 3}},      // Myrry Sylv, known as Pyl
                                                   {3, {0, 0, 99, 2, 0}},     // a first name beyond the strings
                                                   {4, {0, 0, 1, 6, 0}},      // Jyn Brook
                                                   {5, {0, 0, 1, 2, 7}}}));   // known as Moon
        // The positions in this list are what the rows refer to, so a new string belongs at the
        // end; inserting one would shift the names after it.
        const auto [text, offsets] =
            fixtures::StringTable({"none", "Jyn", "Smyth", "Pyl", "Myrry", "Sylv", "Brook", "Moon"});
        folder.Write("players.mss", text);
        folder.Write("players.mso", offsets);
        // Load is given just the .msa path, so the text and offset files must already lie beside
        // it under the same base name.
        ASSERT_EQ(BPC_MSA_Players().Load(folder.Path("players.msa").c_str()), BPC_ERR_OK);
    }
    void TearDown() override {
        // The table is shared by the whole program and would otherwise carry these rows into the
        // next test.
        BPC_MSA_Players().Clear();
        PeopleWorld::TearDown();
    }
    static std::string Short(const cKT_Player& p, bool stored = false) {
        char buffer[64] = {};
        if (stored) {
            p.Get_Stored_Short_Name(buffer, sizeof buffer);
        } else {
            p.Get_Short_Name(buffer, sizeof buffer);
        }
        return buffer;
    }
    TestFolder folder;
    // The text shown for a missing known-as name comes from here, with brackets, and not from the
    // "none" at position 0 of the names table.
    kt_test::CoreStrings strings{{{0, "(none)"}}};
};

}  // namespace

TEST_F(PlayerNames, APlayerWithoutAKnownAsRowShowsHisInitialAndSurname) {
    cKT_Player player;
    player.Set_ID(Player_ID(1));
    EXPECT_FALSE(player.Has_Known_As_Row());
    EXPECT_STREQ(player.Get_Firstname_Text(), "Jyn");
    EXPECT_STREQ(player.Get_Lastname_Text(), "Smyth");
    EXPECT_EQ(Short(player), "J Smyth");
    EXPECT_EQ(Short(player, true), "J Smyth");
    char full[64] = {};
    player.Get_Full_Name(full, sizeof full);
    // The full name also shortens the first name to its initial.
    EXPECT_STREQ(full, "J Smyth");
    EXPECT_STREQ(player.Get_Known_As_Text(), "(none)");
    EXPECT_STREQ(player.Get_Stored_Known_As_Text(), "(none)");
}

TEST_F(PlayerNames, AKnownAsRowReplacesBothDisplayedNamesButNotTheStoredOnes) {
    cKT_Player player;
    player.Set_ID(Player_ID(2));
    EXPECT_TRUE(player.Has_Known_As_Row());
    EXPECT_STREQ(player.Get_Known_As_Text(), "Pyl");
    EXPECT_STREQ(player.Get_Firstname_Text(), "Pyl");
    EXPECT_STREQ(player.Get_Lastname_Text(), "Pyl");
    EXPECT_EQ(Short(player), "Pyl");
    EXPECT_STREQ(player.Get_Stored_Firstname_Text(), "Myrry");
    EXPECT_STREQ(player.Get_Stored_Lastname_Text(), "Sylv");
    // The stored short name still prefers the known-as name; being stored only spares it the
    // alteration.
    EXPECT_EQ(Short(player, true), "Pyl");

    // The name row follows the name's string index; the known-as row is always the player's own.
    player.Get_Firstname_DBString()->SetStringIndex(1);
    EXPECT_STREQ(player.Get_Stored_Firstname_Text(), "Jyn");
    EXPECT_STREQ(player.Get_Firstname_Text(), "Pyl");

    // A bot never uses a known-as row.
    player.Set_Bot(true);
    EXPECT_FALSE(player.Has_Known_As_Row());
    EXPECT_STREQ(player.Get_Known_As_Text(), "(none)");
    // The first name was pointed at Jyn above and the surname still comes from row 2, which gives
    // J and Sylv.
    EXPECT_EQ(Short(player), "J Sylv");
    EXPECT_EQ(Short(player, true), "J Sylv");
}

TEST_F(PlayerNames, DisplayedSurnamesAndKnownAsNamesAreAlteredStoredOnesAreNot) {
    cKT_Player player;
    player.Set_ID(Player_ID(4));
    // The alteration turns Brook into Breek and Moon into Meen, while the stored forms keep their
    // spelling.
    EXPECT_STREQ(player.Get_Lastname_Text(), "Breek");
    EXPECT_STREQ(player.Get_Stored_Lastname_Text(), "Brook");
    // Jyn has no vowel but y, so it reads the same altered or not.
    EXPECT_STREQ(player.Get_Firstname_Text(), "Jyn");
    EXPECT_EQ(Short(player), "J Breek");
    EXPECT_EQ(Short(player, true), "J Brook");
    cKT_Player known;
    known.Set_ID(Player_ID(5));
    EXPECT_STREQ(known.Get_Known_As_Text(), "Meen");
    EXPECT_STREQ(known.Get_Stored_Known_As_Text(), "Moon");
    EXPECT_EQ(Short(known), "Meen");
    EXPECT_EQ(Short(known, true), "Moon");
}

TEST_F(PlayerNames, ATextOrRowBeyondTheTableReadsNotDefined) {
    cKT_Player player;
    player.Set_ID(Player_ID(3));
    // Row 3 asks for string 99 while the table ends at 7. The reader gets a fixed text instead of
    // a null pointer, and the error is recorded.
    EXPECT_STREQ(player.Get_Stored_Firstname_Text(), "Not Defined");
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
    // The error has to be cleared here, or the check after the missing row 500 would pass on the
    // old one.
    BPC_Error().ResetForTests();
    cKT_Player stranger;
    stranger.Set_ID(Player_ID(500));
    EXPECT_STREQ(stranger.Get_Stored_Lastname_Text(), "Not Defined");
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
    EXPECT_FALSE(stranger.Has_Known_As_Row());
    // Initial, space and surname start as "N Not Defined"; four bytes hold three characters and
    // the terminator.
    char tiny[4] = {};
    stranger.Get_Short_Name(tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "N N");  // cut to the buffer, always terminated
}

TEST_F(PlayerNames, ResettingTheLinksForgetsEveryEdit) {
    cKT_Player player;
    // Three different values, so that a link left out of the reset would show its own number
    // instead of -1, the value for no edit.
    player.Get_Firstname_DBString()->SetOverlayIndex(4);
    player.Get_Lastname_DBString()->SetOverlayIndex(5);
    player.Get_Known_As_DBString()->SetOverlayIndex(6);
    player.Reset_DB_Links();
    EXPECT_EQ(player.Get_Firstname_DBString()->GetOverlayIndex(), -1);
    EXPECT_EQ(player.Get_Lastname_DBString()->GetOverlayIndex(), -1);
    EXPECT_EQ(player.Get_Known_As_DBString()->GetOverlayIndex(), -1);
}

}  // namespace KT_UNITY_FILE
}  // namespace
