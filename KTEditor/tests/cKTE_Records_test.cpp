/** @file cKTE_Records_test.cpp The browse tree's items, the grid's layouts and the name edits on the sample world,
 * changed by the tests where they need a bot, a club without players or free managers of equal rating. */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "BuiltWorldCopy.h"
#include "KT_Name_Overlay.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_Filter.h"
#include "cBPC_System.h"
#include "cDBSystem.h"
#include "cKTE_Editor.h"
#include "cKTE_Records.h"
#include "cKTE_Search.h"
#include "cSS_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace fs = std::filesystem;

// Turns Get_ID's out-parameter into a return value, so an ID can be used inside an expression.
cID Id_Of(const cESYS_Base& record) {
    cID id;
    record.Get_ID(&id);
    return id;
}

// Starts the editor once and shares it, with its world, among all the tests here. SetUp and
// TearDown reset only the overlay, the name links and the language; a test that changes a record
// in another way, such as a squad, a bot flag or a manager's experience, has to restore it itself.
class EditorRecords : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = new TestFolder;
        Copy_Built_World(KT_BUILT_WORLD, world->Path("Data"));
        user = new TestFolder;
        saved_folder = fs::current_path();
        fs::current_path(world->Path("Data"));
        // Clears an error that tests run earlier in the same process may have left, before the
        // editor starts.
        BPC_Error().ResetForTests();
        editor = new cKTE_Editor;
        const char* words[] = {"KTEditor"};
        editor->ParseCommandLine(1, words);
        editor->SelectLocale();
        // The start also returns true when the editor opens read-only, and the core can then be
        // null, so both conditions are needed. The result is only stored here; SetUp asserts it,
        // so each test fails with the start-up message instead of using a missing core.
        started = editor->StartPlatformAndCore() && !editor->IsReadOnly();
    }
    // The editor goes first, while its world and user folder still exist; the current folder is
    // moved out of the world before that is deleted.
    static void TearDownTestSuite() {
        delete editor;
        editor = nullptr;
        SS_System().Clear_Sections();
        fs::current_path(saved_folder);
        delete user;
        delete world;
        BPC_Error().ResetForTests();
    }
    void SetUp() override {
        ASSERT_TRUE(started) << editor->StartupMessage();
        // Saved before the test body runs, because a test may switch the language and the platform
        // object is shared with the tests after it.
        language = BPC_System().GetLanguage();
        // The entries go first and the records' name links are reverted after them, so each test
        // begins with the names of the world's own tables.
        DB_System().RemoveAll();
        Revert_Name_Links();
    }
    void TearDown() override {
        BPC_System().SetLanguage(language);
        DB_System().RemoveAll();
        Revert_Name_Links();
    }

    // The first club with a manager, a stadium, a league and at least two players.
    static cKT_Club* Full_Club() {
        // Lines are counted from 1, and an index of 0 in a stadium or competition ID means there
        // is none. Item_At may return null for an unused line, so each club is checked before use.
        for (int32_t line = 1; line < KT_Game_Core->clubs.GetCapacity(); ++line) {
            cKT_Club* club = KT_Game_Core->clubs.Item_At(line);
            if (club != nullptr && club->staff.manager.GetTypeIndex() == KTCORE_TYPEID_Manager &&
                club->stadium.GetItemIndex() != 0 && club->competition.GetItemIndex() != 0 && club->staff.squad.size() >= 2)
                return club;
        }
        // Callers must check for null: it means the sample world has no club that fits.
        return nullptr;
    }
    // Does not check the ID's type. The tests pass IDs taken from a squad, whose lines hold
    // players.
    static cKT_Player* Player(cID id) { return KT_Game_Core->players.Item_At(id.GetItemIndex()); }

    static inline TestFolder* world = nullptr;
    static inline TestFolder* user = nullptr;
    static inline fs::path saved_folder;
    static inline cKTE_Editor* editor = nullptr;
    static inline bool started = false;
    int32_t language = 1;
};

// The items under the item at `at` one level down.
std::vector<size_t> Children(const std::vector<cKTE_TreeItem>& tree, size_t at) {
    std::vector<size_t> children;
    // The tree is a flat list in which an item's descendants follow it directly with higher
    // levels, so the first item that is not deeper ends the search. With levels 1, 2, 3, 3, 2 and
    // `at` 1, items 2 and 3 are returned and item 4 stops the loop.
    for (size_t i = at + 1; i < tree.size() && tree[i].level > tree[at].level; ++i)
        if (tree[i].level == tree[at].level + 1) children.push_back(i);
    return children;
}

// Returns the position of the first item with this ID, or tree.size() when there is none, so a
// caller must compare the result with the size before indexing. Headings without a record share
// the empty ID and cannot be told apart this way.
size_t Find(const std::vector<cKTE_TreeItem>& tree, cID id) {
    for (size_t i = 0; i < tree.size(); ++i)
        if (tree[i].id == id) return i;
    return tree.size();
}

TEST_F(EditorRecords, TheTreeListsCountriesWithLeagueClubsTheirLeaguesClubsManagersAndPlayers) {
    cKT_Club* club = Full_Club();
    ASSERT_NE(club, nullptr);
    // One squad player made a bot, and a second club's squad emptied for the test.
    const cID bot = club->staff.squad[1];
    Player(bot)->Set_Bot(true);
    cKT_Club* other = nullptr;
    // Takes the first other club that has players and a competition: it needs players for the
    // emptying to matter, and a competition to be found in the tree.
    for (int32_t line = 1; line < KT_Game_Core->clubs.GetCapacity() && other == nullptr; ++line) {
        cKT_Club* c = KT_Game_Core->clubs.Item_At(line);
        if (c != nullptr && c != club && !c->staff.squad.empty() && c->competition.GetItemIndex() != 0) other = c;
    }
    ASSERT_NE(other, nullptr);
    // The squad is copied, emptied only while the tree is built, and put back before the tree is
    // checked. A failing assertion below therefore cannot leave the shared world changed.
    const std::vector<cID> kept_squad = other->staff.squad;
    other->staff.squad.clear();
    const std::vector<cKTE_TreeItem> tree = KTE_BuildTree();
    other->staff.squad = kept_squad;
    Player(bot)->Set_Bot(false);

    ASSERT_GE(tree.size(), 3u);
    EXPECT_EQ(tree[0].level, 1);
    EXPECT_EQ(tree[0].label, KTE_CoreText(519));
    // The root is a heading and no record, so its ID is the empty one.
    EXPECT_EQ(tree[0].id, cID());
    EXPECT_EQ(tree[1].level, 2);
    EXPECT_EQ(tree[1].label, KTE_CoreText(526));
    // A level may rise by one at most from one item to the next, or an item would have no parent;
    // it may fall by any amount when branches end.
    for (size_t i = 1; i < tree.size(); ++i) EXPECT_LE(tree[i].level, tree[i - 1].level + 1) << i;

    // Countries: in the sorted order, exactly those with a league that has clubs, each with every league listed.
    cBPC_Filter<cID> sorted;
    KT_Game_Core->countries.Get_Sorted_Country_IDs(&sorted);
    std::vector<cID> expected_countries;
    int32_t empty_leagues_listed = 0;
    for (int32_t c = 0; c < sorted.GetCount(); ++c) {
        const cID country = sorted.GetItems()[c];
        cBPC_Filter<cID> leagues;
        KT_Game_Core->pnp_comp_sys.Get_Leagues(&leagues, country, false);
        bool has_clubs = false;
        // No more than the first 20 leagues of a country count, both for deciding whether it is
        // listed and for the expected list below: of 23 leagues, 20 are looked at.
        for (int32_t l = 0; l < std::min(leagues.GetCount(), 20); ++l) {
            std::vector<cID> clubs;
            const cPnP_Competition* league = KT_Game_Core->pnp_comp_sys.Get(leagues.GetItems()[l].GetItemIndex());
            has_clubs = has_clubs || (league != nullptr && league->Get_All_Clubs(&clubs) > 0);
        }
        const size_t at = Find(tree, country);
        // Checks both directions: a country with clubs must be found and one without must be
        // absent. It is an ASSERT because `at` is used as an index next.
        ASSERT_EQ(at < tree.size(), has_clubs) << country.GetItemIndex();
        if (!has_clubs) continue;
        expected_countries.push_back(country);
        const std::vector<size_t> groups = Children(tree, at);
        // A country has a single child, a heading, and its leagues hang one level below that.
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(tree[groups[0]].label, KTE_CoreText(521));
        std::vector<cID> listed;
        for (size_t league_at : Children(tree, groups[0])) {
            listed.push_back(tree[league_at].id);
            // A league without clubs is still listed when another league of its country has some;
            // such leagues have no children.
            if (Children(tree, league_at).empty()) ++empty_leagues_listed;
        }
        std::vector<cID> expected(leagues.GetItems(), leagues.GetItems() + std::min(leagues.GetCount(), 20));
        EXPECT_EQ(listed, expected) << country.GetItemIndex();
    }
    std::vector<cID> countries;
    // The root's children include headings as well as countries, so the type filters them.
    // Comparing whole lists then checks the sorted order too.
    for (size_t at : Children(tree, 0))
        if (tree[at].id.GetTypeIndex() == KTCORE_TYPEID_Country) countries.push_back(tree[at].id);
    EXPECT_EQ(countries, expected_countries);
    // One listed country is enough to pass, so the sample world need not contain an empty league.
    // The check fails when nothing was listed and the loop above had nothing to compare.
    EXPECT_GT(empty_leagues_listed + static_cast<int32_t>(countries.size()), 0);

    // The club: its short name, its manager, a players group without the bot.
    const size_t club_at = Find(tree, Id_Of(*club));
    ASSERT_LT(club_at, tree.size());
    EXPECT_EQ(tree[club_at].label, KTE_ToUTF8(club->Get_Short_Name()));
    const std::vector<size_t> under = Children(tree, club_at);
    // The manager stands directly under the club, ahead of the players' heading, and nothing else
    // may be there.
    ASSERT_EQ(under.size(), 2u);
    EXPECT_EQ(tree[under[0]].id, club->staff.manager);
    EXPECT_EQ(tree[under[1]].label, KTE_CoreText(520));
    std::vector<cID> players;
    for (size_t at : Children(tree, under[1])) players.push_back(tree[at].id);
    std::vector<cID> expected_players = club->staff.squad;
    // Erasing only the bot keeps the rest in squad order, which the tree must follow. The find
    // cannot miss, because `bot` was taken from this squad.
    expected_players.erase(std::find(expected_players.begin(), expected_players.end(), bot));
    EXPECT_EQ(players, expected_players);
    char short_name[1024] = {};
    Player(expected_players[0])->Get_Short_Name(short_name, sizeof short_name);
    // Tree labels are UTF-8 while the record gives its name in the language's code page, so the
    // expected text is converted first.
    EXPECT_EQ(tree[Find(tree, expected_players[0])].label, KTE_ToUTF8(short_name));
    // The emptied club has no players group.
    const size_t other_at = Find(tree, Id_Of(*other));
    ASSERT_LT(other_at, tree.size());
    // The club itself must still be in the tree; only the heading is left out when there is no
    // player to put under it.
    for (size_t at : Children(tree, other_at)) EXPECT_NE(tree[at].label, KTE_CoreText(520));
}

TEST_F(EditorRecords, FreeManagersAreListedByRatingEqualRatingsInCollectionOrder) {
    std::vector<cKT_NG_Manager*> free;
    for (int32_t line = 1; line < KT_Game_Core->managers.GetCapacity(); ++line) {
        cKT_NG_Manager* m = KT_Game_Core->managers.Item_At(line);
        // A manager is free when the ID of his club is not of the club type.
        if (m != nullptr && m->Get_Club_ID(nullptr).GetTypeIndex() != KTCORE_TYPEID_Club) free.push_back(m);
    }
    // With three or more, one can be rated highest while at least two others tie, which the order
    // check needs.
    if (free.size() < 3) GTEST_SKIP() << "the sample world has fewer than three free managers";
    std::vector<float> kept;
    for (cKT_NG_Manager* m : free) kept.push_back(m->Get_Experience());
    // The last one rated highest; the others all of one rating (1,000 apart on the scale, the same whole number).
    for (cKT_NG_Manager* m : free) m->Set_Experience(500000.0f);
    // Sorting by raw experience would put free[1] ahead of free[0]. Both rate 70, so the
    // collection order has to decide and free[0] stays first.
    free[1]->Set_Experience(501000.0f);
    free.back()->Set_Experience(1000000.0f);
    // Guards the premise of the test: if the two values ever rated differently, the expected order
    // below would be wrong.
    ASSERT_EQ(KTE_ExperienceRating(500000.0f), KTE_ExperienceRating(501000.0f));
    const std::vector<cKTE_TreeItem> tree = KTE_BuildTree();
    // The experience values go back as soon as the tree is built, before its contents are
    // asserted.
    for (size_t i = 0; i < free.size(); ++i) free[i]->Set_Experience(kept[i]);

    ASSERT_GE(tree.size(), 3u);
    EXPECT_EQ(tree[2].label, KTE_CoreText(522));
    const std::vector<size_t> listed = Children(tree, 2);
    ASSERT_EQ(listed.size(), free.size());
    EXPECT_EQ(tree[listed[0]].id, Id_Of(*free.back()));
    // The last manager has moved to the front, so the others follow one place later: free[0] is at
    // listed[1], free[1] at listed[2].
    for (size_t i = 0; i + 1 < free.size(); ++i) EXPECT_EQ(tree[listed[i + 1]].id, Id_Of(*free[i])) << i;
}

// The expected values are 100 times the sine of a quarter turn scaled by experience / 1,000,000,
// cut to a whole number rather than rounded: 500,000 gives 70.71 and so 70, 10,000 gives 1.57 and
// so 1, 6,000 gives 0.94 and so 0.
TEST_F(EditorRecords, RatingsAreWholeNumbersOfTheSineCurve) {
    const struct {
        float experience;
        int32_t rating;
    } cases[] = {{0.0f, 0}, {1000000.0f, 100}, {500000.0f, 70}, {10000.0f, 1}, {9000.0f, 1}, {6000.0f, 0}};
    for (const auto& c : cases) EXPECT_EQ(KTE_ExperienceRating(c.experience), c.rating) << c.experience;
}

TEST_F(EditorRecords, LayoutsShowTheEditGroupFirstThenTheStoredNamesAndFacts) {
    cKT_Club* club = Full_Club();
    ASSERT_NE(club, nullptr);
    // One layout object serves all the calls, so the exact sizes checked below also require each
    // call to replace what the previous one left.
    cKTE_GridLayout layout;
    ASSERT_TRUE(KTE_MakeLayout(Id_Of(*club), &layout));
    EXPECT_EQ(layout.edit_caption, KTE_CoreText(541));
    EXPECT_EQ(layout.read_caption, KTE_CoreText(540));
    ASSERT_EQ(layout.edit.size(), 2u);
    EXPECT_EQ(layout.edit[0].kind, DB_KIND_CLUB_NAME);
    EXPECT_EQ(layout.edit[1].kind, DB_KIND_STADIUM_NAME);
    ASSERT_EQ(layout.read_only.size(), 4u);

    // A renamed club shows its new name to edit and its table name among the stored ones.
    ASSERT_EQ(KTE_EditName(Id_Of(*club), DB_KIND_CLUB_NAME, "Renamed Town", nullptr), cKTE_EditResult::ACCEPTED);
    // The layout holds the values of the moment it was made, so it is made again to see the
    // rename.
    ASSERT_TRUE(KTE_MakeLayout(Id_Of(*club), &layout));
    EXPECT_EQ(layout.edit[0].value, "Renamed Town");
    EXPECT_EQ(layout.read_only[0].value, KTE_ToUTF8(club->Get_Stored_Name()));
    EXPECT_NE(layout.read_only[0].value, "Renamed Town");

    const cID player = club->staff.squad[0];
    // The club is still renamed at this point, which is what the check of the player's club row
    // relies on.
    ASSERT_TRUE(KTE_MakeLayout(player, &layout));
    EXPECT_EQ(layout.edit_caption, KTE_CoreText(538));
    EXPECT_EQ(layout.read_caption, KTE_CoreText(537));
    ASSERT_EQ(layout.edit.size(), 3u);
    ASSERT_EQ(layout.read_only.size(), 7u);
    EXPECT_EQ(layout.read_only[3].value, "Renamed Town") << "the club row shows the displayed club name";
    EXPECT_EQ(layout.read_only[5].value, std::to_string(Player(player)->Get_Age()));

    ASSERT_TRUE(KTE_MakeLayout(club->staff.manager, &layout));
    EXPECT_EQ(layout.edit_caption, KTE_CoreText(536));
    EXPECT_EQ(layout.edit.size(), 2u);
    EXPECT_EQ(layout.read_only.size(), 6u);
    ASSERT_TRUE(KTE_MakeLayout(club->competition, &layout));
    EXPECT_EQ(layout.edit_caption, KTE_CoreText(545));
    EXPECT_EQ(layout.read_only.size(), 3u);

    const cID others[] = {cID(), club->Get_Country_ID(), club->stadium,
                          cID(KTCORE_TYPEID_Player, 60000), cID(KTCORE_TYPEID_League, 0)};
    for (cID id : others) EXPECT_FALSE(KTE_MakeLayout(id, &layout)) << id.GetValue();
}

// Each kind at its limit is accepted, one character more refused; the overlay, the link and the label follow.
TEST_F(EditorRecords, NamesUpToTheirKindsLimitAreAcceptedLongerOnesRefused) {
    cKT_Club* club = Full_Club();
    ASSERT_NE(club, nullptr);
    const cID club_id = Id_Of(*club);
    const cID player = club->staff.squad[0];
    cKT_Stadium* stadium = KT_Game_Core->stadiums.Item_At(club->stadium.GetItemIndex());
    cPnP_Competition* league = KT_Game_Core->pnp_comp_sys.Get(club->competition.GetItemIndex());
    ASSERT_NE(stadium, nullptr);
    ASSERT_NE(league, nullptr);
    // The label functions below share this buffer; each copies it into a string before returning,
    // so a later call cannot change an earlier result.
    char full[1024] = {};
    // `record` is what the user has selected and `entry` the ID the overlay files the name under.
    // They differ only for the stadium name, which is edited on the club but stored for the
    // stadium. `shown` and `label` are functions because they must read the record after the edit,
    // not when the table is built.
    const struct {
        cID record;
        cID entry;
        int32_t kind;
        size_t limit;
        std::function<std::string()> shown;
        std::function<std::string()> label;
    } cases[] = {
        {club->staff.manager, club->staff.manager, DB_KIND_FIRST_NAME, 10,
         [&] { return std::string(KT_Game_Core->managers.Item_At(club->staff.manager.GetItemIndex())->Get_Firstname_Text()); },
         [&] { KT_Game_Core->managers.Item_At(club->staff.manager.GetItemIndex())->Get_Full_Name(full, sizeof full); return std::string(full); }},
        {player, player, DB_KIND_LAST_NAME, 20, [&] { return std::string(Player(player)->Get_Lastname_Text()); },
         [&] { Player(player)->Get_Full_Name(full, sizeof full); return std::string(full); }},
        {player, player, DB_KIND_KNOWN_AS, 20, [&] { return std::string(Player(player)->Get_Known_As_Text()); },
         [&] { Player(player)->Get_Full_Name(full, sizeof full); return std::string(full); }},
        {club_id, club_id, DB_KIND_CLUB_NAME, 20, [&] { return std::string(club->Get_Short_Name()); },
         [&] { return std::string(club->Get_Short_Name()); }},
        {club_id, club->stadium, DB_KIND_STADIUM_NAME, 30, [&] { return std::string(stadium->Get_Name()); },
         [] { return std::string(); }},
        {club->competition, club->competition, DB_KIND_COMPETITION_NAME, 30,
         [&] { return std::string(league->Get_Full_Name()); }, [&] { return std::string(league->Get_Full_Name()); }},
        {club->competition, club->competition, DB_KIND_COMPETITION_SHORT_NAME, 15,
         [&] { return std::string(league->Get_Short_Name()); }, [&] { return std::string(league->Get_Short_Name()); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KTE_NameLimit(c.kind), static_cast<int32_t>(c.limit));
        // The letter q takes one byte in UTF-8 and in the code page alike, so this text has
        // exactly as many characters as the limit.
        const std::string fits(c.limit, 'q');
        std::string message;
        ASSERT_EQ(KTE_EditName(c.record, c.kind, fits, &message), cKTE_EditResult::ACCEPTED) << c.kind;
        const int32_t entry = DB_System().FindOverlayEntry(c.entry, c.kind);
        ASSERT_GE(entry, 0) << c.kind;
        EXPECT_EQ(DB_System().GetText(entry), fits);
        EXPECT_EQ(c.shown(), fits) << c.kind << ": the record is linked to the entry";
        EXPECT_EQ(KTE_LabelAfterEdit(c.record, c.kind), c.label()) << c.kind;
        // Counted after the accepted edit, so that the refused one can be shown to add or remove
        // nothing.
        const int32_t count = DB_System().GetCount();

        // One more is refused with the limit in the message; the accepted text stays.
        EXPECT_EQ(KTE_EditName(c.record, c.kind, fits + "q", &message), cKTE_EditResult::TOO_LONG) << c.kind;
        EXPECT_EQ(message, KTE_TooLongMessage(static_cast<int32_t>(c.limit)));
        EXPECT_NE(message.find(std::to_string(c.limit)), std::string::npos) << message;
        EXPECT_EQ(DB_System().GetCount(), count);
        EXPECT_EQ(c.shown(), fits) << c.kind;
    }
    EXPECT_EQ(KTE_LabelAfterEdit(club_id, DB_KIND_STADIUM_NAME), "") << "stadiums have no tree label";
    // Kinds that are not the record's, and records that do not resolve, change nothing.
    const int32_t count = DB_System().GetCount();
    // A kind must belong to the type of the record: a club has no first name, a manager no
    // known-as name, and a player takes neither kind 0 nor kind 8. The IDs that lead to no record
    // give the same result.
    const struct {
        cID record;
        int32_t kind;
    } wrong[] = {{club_id, DB_KIND_FIRST_NAME}, {club->staff.manager, DB_KIND_KNOWN_AS}, {player, DB_KIND_CLUB_NAME},
                 {club->competition, DB_KIND_LAST_NAME}, {cID(KTCORE_TYPEID_Player, 60000), DB_KIND_LAST_NAME},
                 {cID(), DB_KIND_CLUB_NAME}, {player, 0}, {player, 8}};
    for (const auto& w : wrong)
        EXPECT_EQ(KTE_EditName(w.record, w.kind, "X", nullptr), cKTE_EditResult::NO_RECORD) << w.kind;
    EXPECT_EQ(DB_System().GetCount(), count);
}

// Clearing the middle one of three renames moves the last entry down; every other rename keeps its text, in the
// records and in the file saved next, loaded again from scratch.
TEST_F(EditorRecords, ClearingOneNameKeepsEveryOtherRename) {
    cKT_Club* club = Full_Club();
    ASSERT_NE(club, nullptr);
    const cID first = club->staff.squad[0];
    const cID second = club->staff.squad[1];
    // Copied into a string before the rename, since this is the text the player must show again
    // once the rename is cleared.
    const std::string second_shown = Player(second)->Get_Lastname_Text();
    ASSERT_EQ(KTE_EditName(first, DB_KIND_LAST_NAME, "Firstrename", nullptr), cKTE_EditResult::ACCEPTED);
    ASSERT_EQ(KTE_EditName(second, DB_KIND_LAST_NAME, "Secondrename", nullptr), cKTE_EditResult::ACCEPTED);
    ASSERT_EQ(KTE_EditName(Id_Of(*club), DB_KIND_CLUB_NAME, "Third Town", nullptr), cKTE_EditResult::ACCEPTED);

    // An empty text is accepted and removes the entry instead of storing an empty name. Three
    // entries become two: the club's moves from index 2 to index 1, so the club's link has to
    // follow it to go on showing "Third Town".
    ASSERT_EQ(KTE_EditName(second, DB_KIND_LAST_NAME, "", nullptr), cKTE_EditResult::ACCEPTED);
    EXPECT_EQ(DB_System().GetCount(), 2);
    EXPECT_TRUE(DB_System().IsDirty());
    // Run after the clear and again after the reload, so the same three names are required of the
    // live records and of the saved file.
    const auto check = [&](const char* when) {
        EXPECT_STREQ(Player(first)->Get_Lastname_Text(), "Firstrename") << when;
        EXPECT_EQ(Player(second)->Get_Lastname_Text(), second_shown) << when;
        EXPECT_STREQ(club->Get_Short_Name(), "Third Town") << when;
    };
    check("after the clear");
    cKTE_GridLayout layout;
    ASSERT_TRUE(KTE_MakeLayout(Id_Of(*club), &layout));
    EXPECT_EQ(layout.edit[0].value, "Third Town");

    TestFolder folder;
    const std::string path = folder.Path("ktdb.db");
    ASSERT_EQ(DB_System().SaveOverlay(path.c_str()), BPC_ERR_OK);
    // With the entries removed and the links reverted, the names checked after the load can come
    // only from the file. The test makes no linking call of its own, so the load has to connect
    // the records again.
    DB_System().RemoveAll();
    Revert_Name_Links();
    ASSERT_EQ(DB_System().LoadOverlay(path.c_str(), true), BPC_ERR_OK);
    check("after a reload");
}

// Names are stored in the language's code page; a character it cannot hold is refused, never stored as "?".
TEST_F(EditorRecords, NamesAreStoredInTheLanguagesCodePage) {
    cKT_Club* club = Full_Club();
    ASSERT_NE(club, nullptr);
    const cID player = club->staff.squad[0];
    const std::string cyrillic = "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD";  // four letters
    // The first two accepted cases show the conversion: the two UTF-8 bytes C3 BC become the
    // single byte FC in language 1, and four Cyrillic letters become four bytes in language 6. The
    // same letters are refused in language 1, and the message names the first one.
    const struct {
        int32_t language;
        std::string typed;
        cKTE_EditResult result;
        std::string stored;  // accepted: the entry's bytes; refused: the character the message names
    } cases[] = {
        {1, "M\xC3\xBCller", cKTE_EditResult::ACCEPTED, "M\xFCller"},
        {6, cyrillic, cKTE_EditResult::ACCEPTED, "\xC8\xE2\xE0\xED"},
        {1, cyrillic, cKTE_EditResult::BAD_CHARACTER, "\xD0\x98"},
        {1, "Ab\xE5\x90\x8D", cKTE_EditResult::BAD_CHARACTER, "\xE5\x90\x8D"},
        {1, "Ab\xE0\xA4\x85", cKTE_EditResult::BAD_CHARACTER, "\xE0\xA4\x85"},  // the lowest three-byte lead
        // Ten code-page characters fit a first name although they take twenty bytes of UTF-8.
        {1, "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         cKTE_EditResult::ACCEPTED, std::string(10, '\xE9')},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so finding no entry after a refusal proves that nothing was
        // stored, not even the part before the bad character, such as "Ab".
        DB_System().RemoveAll();
        // The language decides the code page that the typed UTF-8 is converted to; TearDown sets
        // the old one again.
        BPC_System().SetLanguage(c.language);
        std::string message;
        EXPECT_EQ(KTE_EditName(player, DB_KIND_FIRST_NAME, c.typed, &message), c.result) << c.typed;
        const int32_t entry = DB_System().FindOverlayEntry(player, DB_KIND_FIRST_NAME);
        if (c.result == cKTE_EditResult::ACCEPTED) {
            ASSERT_GE(entry, 0);
            EXPECT_EQ(std::string(DB_System().GetText(entry)), c.stored);
        } else {
            EXPECT_EQ(entry, -1);
            // The message quotes the refused character as the whole UTF-8 sequence, three bytes
            // for the last two refused cases, and not just its first byte.
            EXPECT_NE(message.find("\"" + c.stored + "\""), std::string::npos) << message;
        }
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
