/** @file KT_Name_Overlay_test.cpp The base overlay and the user's overlay renaming the game's records at start-up. */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_CoreWorld.h"
#include "KT_Name_Overlay.h"
#include "KT_SavedHooks.h"
#include "cBPC_Paths.h"
#include "cDBSystem.h"
#include "cKT_TypeInfo.h"
#include "cKT_TypeInfo_Lookups.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Stands in for the club lookups and answers for club 2 alone, with a handle the test owns. A club
// rename can then be checked without creating a club record, and every other club gets nullptr, as
// if it had no name to rename.
class ClubNames : public cKT_TypeInfo_Lookups {
public:
    cDBString* Get_Club_Name_Handle(cID club) override {
        return club == cID(KTCORE_TYPEID_Club, 2) ? &name : nullptr;
    }
    cDBString name;
};

// Fixture for the start-up renames. It sets up the folders the two overlay files are saved in and
// puts the ClubNames fake behind the lookups. Records are created by each test itself, because
// which records exist decides which entries take effect.
class NameOverlays : public core_test::CoreWorld {
protected:
    void SetUp() override {
        core_test::CoreWorld::SetUp();
        folder.Write("work/paths.txt", "[DATA] <DATA> /data/\n[ENGLISH] <ENGLISH> /english/\n[SYSTEM] <SYSTEM> /system/\n");
        ASSERT_EQ(BPC_Paths().Initialise("paths.txt"), BPC_ERR_OK);
        // Both folders are made up front because the tests save base.db in the first and ktdb.db
        // in the second before anything is loaded.
        std::filesystem::create_directories(BPC_Paths().GetPath("<SYSTEM>", "[SYSTEM]"));
        std::filesystem::create_directories(BPC_Paths().GetDbFolder().c_str());
        KT_Set_TypeInfo_Lookups(&clubs);
    }
    void TearDown() override {
        // The fake is a member of this fixture, so the global pointer to it is dropped before the
        // fixture goes.
        KT_Set_TypeInfo_Lookups(nullptr);
        // The overlay system is shared by the whole process. Entries left in it would show up in
        // the next test, such as the one that expects a count of 0.
        DB_System().Clear();
        core_test::CoreWorld::TearDown();
    }
    // Saves the entries through a separate cDBSystem, not the shared DB_System(), so the renames
    // can reach the game only by being loaded from the file. A failed save ends this helper but
    // not the calling test, as an ASSERT returns from its own function only.
    static void Write_Overlay(const std::string& path, const std::vector<std::tuple<cID, int32_t, const char*>>& entries) {
        cDBSystem overlay;
        for (const auto& [id, kind, text] : entries) overlay.SetOverlayEntry(id, kind, text);
        ASSERT_EQ(overlay.SaveOverlay(path.c_str()), BPC_ERR_OK);
    }

    kt_test::SavedHooks hooks;
    ClubNames clubs;
};

TEST_F(NameOverlays, TheUsersRenamesFollowTheBaseOnesAndWin) {
    cKT_Core& c = Make_Core();
    ASSERT_EQ(c.stadiums.Create(), BPC_ERR_OK);
    ASSERT_EQ(c.stadiums.Create_Item(6), 6);
    c.stadiums.Item_At(6)->id = cID(KTCORE_TYPEID_Stadium, 6);
    ASSERT_EQ(c.players.Create(), BPC_ERR_OK);
    ASSERT_EQ(c.players.Create_Item(3), 3);
    cKT_Player* player = c.players.Item_At(3);
    player->Set_ID(cID(KTCORE_TYPEID_Player, 3));
    // The resolvers lead from an entry's ID to the live record, so they are registered before the
    // overlays are loaded.
    cKT_TypeInfo::Register_Resolvers();

    const cID stadium(KTCORE_TYPEID_Stadium, 6);
    const cID player_id(KTCORE_TYPEID_Player, 3);
    const cID club(KTCORE_TYPEID_Club, 2);
    // The base file holds four entries. Player 9 is never created, so "Nobody" has no record to
    // land on and must be passed over without failing the load.
    Write_Overlay(std::string(BPC_Paths().GetPath("<SYSTEM>", "[SYSTEM]")) + "base.db",
                  {{stadium, DB_KIND_STADIUM_NAME, "Base Park"}, {player_id, DB_KIND_KNOWN_AS, "Basey"},
                   {club, DB_KIND_CLUB_NAME, "Base Club"}, {cID(KTCORE_TYPEID_Player, 9), DB_KIND_FIRST_NAME, "Nobody"}});
    Write_Overlay(std::string(BPC_Paths().GetDbFolder().c_str()) + "ktdb.db",
                  {{stadium, DB_KIND_STADIUM_NAME, "User Park"}, {player_id, DB_KIND_LAST_NAME, "Smith"},
                   {player_id, DB_KIND_FIRST_NAME, "Ann"}});
    // What an earlier overlay left behind goes first.
    DB_System().SetOverlayEntry(club, DB_KIND_CLUB_NAME, "Left Behind");

    ASSERT_EQ(KT_Load_Name_Overlays(), BPC_ERR_OK);
    // Four base entries and three user entries make 7. The stadium name is in both files and
    // counts twice, so an override adds an entry and does not replace one. The entry set by hand
    // before the load is not among them.
    EXPECT_EQ(DB_System().GetCount(), 7);
    // Both files name this stadium, and the text from the user's file is the one that shows.
    EXPECT_STREQ(c.stadiums.Item_At(6)->Get_Name(), "User Park");
    // Overriding works by kind of name, not by whole record: the user's file gives this player a
    // first and a last name, yet the known-as text from the base file stays.
    EXPECT_STREQ(player->Get_Known_As_DBString()->GetOverlayText(), "Basey");
    EXPECT_STREQ(player->Get_Lastname_DBString()->GetOverlayText(), "Smith");
    EXPECT_STREQ(player->Get_Firstname_DBString()->GetOverlayText(), "Ann");
    // "Left Behind" was set for the same club and kind, so this also shows that the old entry no
    // longer counts.
    EXPECT_STREQ(clubs.name.GetOverlayText(), "Base Club");
}

TEST_F(NameOverlays, MissingOverlaysRenameNothing) {
    cKT_Core& c = Make_Core();
    ASSERT_EQ(c.stadiums.Create(), BPC_ERR_OK);
    ASSERT_EQ(c.stadiums.Create_Item(6), 6);
    c.stadiums.Item_At(6)->id = cID(KTCORE_TYPEID_Stadium, 6);
    cKT_TypeInfo::Register_Resolvers();
    // Checked before the load as well, so that a fatal error found afterwards can only have come
    // from the load. Neither overlay file is written in this test, and the result of the load is
    // deliberately not compared.
    EXPECT_FALSE(BPC_Error().IsFatal());
    KT_Load_Name_Overlays();
    EXPECT_FALSE(BPC_Error().IsFatal());
    EXPECT_EQ(DB_System().GetCount(), 0);
    EXPECT_FALSE(c.stadiums.Item_At(6)->Get_DB_Name()->HasOverlay());
}

// A competition's full and short names take their own renames; an ID of the other kind or a missing
// definition is passed over.
TEST_F(NameOverlays, CompetitionNamesTakeTheirRenames) {
    cKT_Core& c = Make_Core();
    ASSERT_EQ(c.pnp_comp_sys.Create(), BPC_ERR_OK);
    const cID league(KTCORE_TYPEID_League, 5);
    const cID cup(KTCORE_TYPEID_Cup, 40);
    ASSERT_NE(c.pnp_comp_sys.Create_Definition(league), nullptr);
    ASSERT_NE(c.pnp_comp_sys.Create_Definition(cup), nullptr);
    Write_Overlay(std::string(BPC_Paths().GetPath("<SYSTEM>", "[SYSTEM]")) + "base.db",
                  {{league, DB_KIND_COMPETITION_NAME, "Premier Renamed"},
                   {cup, DB_KIND_COMPETITION_SHORT_NAME, "Cup R"},
                   {cID(KTCORE_TYPEID_Cup, 5), DB_KIND_COMPETITION_NAME, "Wrong Kind"},
                   {cID(KTCORE_TYPEID_League, 9), DB_KIND_COMPETITION_NAME, "Nobody"}});
    ASSERT_EQ(KT_Load_Name_Overlays(), BPC_ERR_OK);
    // Get takes the index alone, so League 5 and Cup 5 both point at this definition. Only a check
    // of the ID's type keeps "Wrong Kind" off the league's name.
    EXPECT_STREQ(c.pnp_comp_sys.Get(5)->Get_Full_Name(), "Premier Renamed");
    EXPECT_STREQ(c.pnp_comp_sys.Get(40)->Get_Short_Name(), "Cup R");
    // Each definition was given just one of its two names. The other must stay without an overlay,
    // which would catch the full and short kinds being swapped or both being set from one entry.
    EXPECT_FALSE(c.pnp_comp_sys.Get(5)->Get_Short_Name_DBString()->HasOverlay());
    EXPECT_FALSE(c.pnp_comp_sys.Get(40)->Get_Full_Name_DBString()->HasOverlay());
}

// One record of each kind renamed by the user's overlay, then unlinked: each reads its table text again. Each sits
// on a line past its collection's count, where a walk over lines 1 to the count alone would miss it.
TEST_F(NameOverlays, RevertedNamesReadTheirTablesAgain) {
    KT_Set_TypeInfo_Lookups(nullptr);  // the clubs' own name handles
    cKT_Core& c = Make_Core();
    ASSERT_EQ(c.players.Create(), BPC_ERR_OK);
    ASSERT_EQ(c.players.Create_Item(3), 3);
    c.players.Item_At(3)->Set_ID(cID(KTCORE_TYPEID_Player, 3));
    ASSERT_EQ(c.stadiums.Create(), BPC_ERR_OK);
    ASSERT_EQ(c.stadiums.Create_Item(6), 6);
    c.stadiums.Item_At(6)->id = cID(KTCORE_TYPEID_Stadium, 6);
    ASSERT_EQ(c.managers.Create(), BPC_ERR_OK);
    ASSERT_EQ(c.managers.Create_Item(4), 4);
    c.managers.Item_At(4)->Set_ID(cID(KTCORE_TYPEID_Manager, 4));
    ASSERT_EQ(c.clubs.Create_Collection(), BPC_ERR_OK);
    ASSERT_EQ(c.clubs.Create_Item(2), 2);
    c.clubs.Item_At(2)->id = cID(KTCORE_TYPEID_Club, 2);
    ASSERT_EQ(c.pnp_comp_sys.Create(), BPC_ERR_OK);
    ASSERT_NE(c.pnp_comp_sys.Create_Definition(cID(KTCORE_TYPEID_League, 5)), nullptr);
    cKT_TypeInfo::Register_Resolvers();

    cKT_Player& player = *c.players.Item_At(3);
    cKT_NG_Manager& manager = *c.managers.Item_At(4);
    cPnP_Competition& league = *c.pnp_comp_sys.Get(5);
    // One rename to follow through the test: id, kind and text go into the overlay file, and
    // handle is where the text must appear after the load and be gone after the revert. The
    // handles point into the records, so the table is built once all records exist.
    struct Name {
        cID id;
        int32_t kind;
        const char* text;
        cDBString* handle;
    };
    const Name names[] = {
        {cID(KTCORE_TYPEID_Player, 3), DB_KIND_FIRST_NAME, "Ann", player.Get_Firstname_DBString()},
        {cID(KTCORE_TYPEID_Player, 3), DB_KIND_LAST_NAME, "Smith", player.Get_Lastname_DBString()},
        {cID(KTCORE_TYPEID_Player, 3), DB_KIND_KNOWN_AS, "Annie", player.Get_Known_As_DBString()},
        {cID(KTCORE_TYPEID_Stadium, 6), DB_KIND_STADIUM_NAME, "User Park", c.stadiums.Item_At(6)->Get_DB_Name()},
        {cID(KTCORE_TYPEID_Manager, 4), DB_KIND_FIRST_NAME, "Bob", manager.Get_Firstname_DBString()},
        {cID(KTCORE_TYPEID_Manager, 4), DB_KIND_LAST_NAME, "Jones", manager.Get_Lastname_DBString()},
        {cID(KTCORE_TYPEID_Club, 2), DB_KIND_CLUB_NAME, "User Club", c.clubs.Item_At(2)->Get_DB_Name()},
        {cID(KTCORE_TYPEID_League, 5), DB_KIND_COMPETITION_NAME, "User League", league.Get_Full_Name_DBString()},
        {cID(KTCORE_TYPEID_League, 5), DB_KIND_COMPETITION_SHORT_NAME, "UL", league.Get_Short_Name_DBString()},
    };
    std::vector<std::tuple<cID, int32_t, const char*>> entries;
    for (const Name& n : names) entries.emplace_back(n.id, n.kind, n.text);
    Write_Overlay(std::string(BPC_Paths().GetDbFolder().c_str()) + "ktdb.db", entries);
    ASSERT_EQ(KT_Load_Name_Overlays(), BPC_ERR_OK);
    for (const Name& n : names) EXPECT_STREQ(n.handle->GetOverlayText(), n.text) << n.text;
    // Copied into a string because the getter returns a pointer, and the text behind it may be
    // different once the names are unlinked.
    const std::string shown_renamed = c.stadiums.Item_At(6)->Get_Name();
    // The stored texts ignore the renames: they are what every record shows once unlinked.
    const std::string stadium_stored = c.stadiums.Item_At(6)->Get_Stored_Name();
    const std::string full_stored = league.Get_Stored_Full_Name();
    const std::string short_stored = league.Get_Stored_Short_Name();
    // The overlay is active at this point, so these two lines prove that the stored getters bypass
    // it. Without that, the comparisons after the revert would prove nothing.
    EXPECT_STRNE(league.Get_Stored_Full_Name(), "User League");
    EXPECT_STRNE(league.Get_Stored_Short_Name(), "UL");

    EXPECT_EQ(Revert_Name_Links(), BPC_ERR_OK);
    // Compared with the text read before the revert, so the name must be exactly the stored one
    // and not merely something other than the rename.
    EXPECT_EQ(c.stadiums.Item_At(6)->Get_Name(), stadium_stored);
    EXPECT_EQ(league.Get_Full_Name(), full_stored);
    EXPECT_EQ(league.Get_Short_Name(), short_stored);
    for (const Name& n : names) EXPECT_FALSE(n.handle->HasOverlay()) << n.text;
    EXPECT_NE(std::string(c.stadiums.Item_At(6)->Get_Name()), shown_renamed);
    EXPECT_STRNE(c.clubs.Item_At(2)->Get_Short_Name(), "User Club");
    EXPECT_STRNE(league.Get_Full_Name(), "User League");
    EXPECT_STRNE(league.Get_Short_Name(), "UL");
    // Three names for the player, one for the stadium, two for the manager, one for the club and
    // two for the league make 9 entries. Reverting cuts the records' links to them but does not
    // remove the entries.
    EXPECT_EQ(DB_System().GetCount(), static_cast<int32_t>(std::size(names))) << "the overlay itself is left alone";
}

// A plain TEST, so no fixture builds a core. The assertion first makes sure that no earlier test
// left one behind; the revert then has no records to walk and just returns the current error code.
TEST(NameOverlaysWithoutCore, RevertDoesNothing) {
    ASSERT_EQ(KT_Game_Core, nullptr);
    EXPECT_EQ(Revert_Name_Links(), BPC_Error().GetCurrent());
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
