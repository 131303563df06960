/** @file cKTE_Search_test.cpp The name search on the sample world: what is found, in which order, the rows' texts,
 * and the texts that find nothing. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "BuiltWorldCopy.h"
#include "TestFolder.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cDBSystem.h"
#include "cKTE_Editor.h"
#include "cKTE_Search.h"
#include "cSS_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace fs = std::filesystem;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Full_Name(const cKT_Person& person) {
    char name[256] = {};
    person.Get_Full_Name(name, sizeof name);
    return name;
}

class EditorSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = new TestFolder;
        Copy_Built_World(KT_BUILT_WORLD, world->Path("Data"));
        user = new TestFolder;
        saved_folder = fs::current_path();
        fs::current_path(world->Path("Data"));
        BPC_Error().ResetForTests();
        editor = new cKTE_Editor;
        const char* words[] = {"KTEditor"};
        editor->ParseCommandLine(1, words);
        editor->SelectLocale();
        started = editor->StartPlatformAndCore() && !editor->IsReadOnly();
    }
    static void TearDownTestSuite() {
        delete editor;
        editor = nullptr;
        SS_System().Clear_Sections();
        fs::current_path(saved_folder);
        delete user;
        delete world;
        BPC_Error().ResetForTests();
    }
    void SetUp() override { ASSERT_TRUE(started) << editor->StartupMessage(); }

    // Every person of the collection whose full name holds `text` (lower case), in collection order.
    template <typename Collection>
    static std::vector<cID> Holding(const Collection& people, const std::string& text) {
        std::vector<cID> ids;
        for (int32_t line = 1; line < people.GetCapacity(); ++line) {
            const auto* person = people.Item_At(line);
            if (person == nullptr || Lower(Full_Name(*person)).find(text) == std::string::npos) continue;
            cID id;
            person->Get_ID(&id);
            ids.push_back(id);
        }
        return ids;
    }

    // Every club whose displayed name holds `text` (lower case), in collection order.
    static std::vector<cID> Clubs_Holding(const std::string& text) {
        std::vector<cID> ids;
        for (int32_t line = 1; line < KT_Game_Core->clubs.GetCapacity(); ++line) {
            const cKT_Club* club = KT_Game_Core->clubs.Item_At(line);
            if (club != nullptr && Lower(club->Get_Short_Name()).find(text) != std::string::npos)
                ids.push_back(cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(line)));
        }
        return ids;
    }
    static const cKT_Club* First_Club() {
        for (int32_t line = 1; line < KT_Game_Core->clubs.GetCapacity(); ++line) {
            if (const cKT_Club* club = KT_Game_Core->clubs.Item_At(line)) return club;
        }
        return nullptr;
    }

    static inline TestFolder* world = nullptr;
    static inline TestFolder* user = nullptr;
    static inline fs::path saved_folder;
    static inline cKTE_Editor* editor = nullptr;
    static inline bool started = false;
};

// Three letters taken from the start and from inside a club's, a manager's and a player's name, typed in lower and
// in upper case: every club, manager and player holding them is found, clubs first, then managers, then players.
TEST_F(EditorSearch, ThreeLettersFindEveryNameHoldingThemInAnyCase) {
    const cKT_NG_Manager* manager = nullptr;
    for (int32_t line = 1; line < KT_Game_Core->managers.GetCapacity() && manager == nullptr; ++line)
        manager = KT_Game_Core->managers.Item_At(line);
    const cKT_Player* player = nullptr;
    for (int32_t line = 1; line < KT_Game_Core->players.GetCapacity() && player == nullptr; ++line) {
        const cKT_Player* p = KT_Game_Core->players.Item_At(line);
        if (p != nullptr && std::strlen(p->Get_Lastname_Text()) >= 5) player = p;
    }
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(player, nullptr);
    const std::string manager_last = manager->Get_Lastname_Text();
    const std::string player_last = player->Get_Lastname_Text();
    ASSERT_GE(manager_last.size(), 3u);
    const std::string club_name = First_Club()->Get_Short_Name();
    ASSERT_GE(club_name.size(), 5u);
    const std::string texts[] = {Lower(club_name.substr(0, 3)), Lower(club_name.substr(2, 3)),
                                 Lower(manager_last.substr(0, 3)), Lower(player_last.substr(2, 3)),
                                 manager_last.substr(0, 3), std::string(1, static_cast<char>(std::toupper(player_last[2]))) +
                                 Lower(player_last.substr(3, 2))};
    for (const std::string& text : texts) {
        std::vector<cID> found;
        const int32_t players_found = KTE_SearchNames(text, &found);
        const std::string lowered = Lower(text);
        std::vector<cID> expected = Clubs_Holding(lowered);
        const std::vector<cID> managers = Holding(KT_Game_Core->managers, lowered);
        const std::vector<cID> players = Holding(KT_Game_Core->players, lowered);
        expected.insert(expected.end(), managers.begin(), managers.end());
        expected.insert(expected.end(), players.begin(), players.end());
        EXPECT_EQ(found, expected) << text;
        EXPECT_FALSE(expected.empty()) << text;
        EXPECT_EQ(players_found, static_cast<int32_t>(players.size())) << text;
    }
}

// An empty text, a text of spaces that no name holds, a character the code page cannot hold (which would otherwise
// stand as "?"), and a very long text find nothing.
TEST_F(EditorSearch, TextsThatFindNothing) {
    const std::string texts[] = {"", "   ", "\xE5\x90\x8D", std::string(5000, 'a')};
    for (const std::string& text : texts) {
        std::vector<cID> found{cID(KTCORE_TYPEID_Player, 1)};
        EXPECT_EQ(KTE_SearchNames(text, &found), 0) << text.substr(0, 10);
        EXPECT_TRUE(found.empty()) << text.substr(0, 10);
    }
    // A name holding a character outside ASCII is found by it.
    const int32_t index = DB_System().SetOverlayEntry(cID(KTCORE_TYPEID_Player, 1), DB_KIND_LAST_NAME,
                                                      cBPC_CharMap::FromUTF8("M\xC3\xBCllerstein").c_str());
    cKT_Player* player = KT_Game_Core->players.Item_At(1);
    ASSERT_NE(player, nullptr);
    player->Get_Lastname_DBString()->SetOverlayIndex(index);
    std::vector<cID> found;
    EXPECT_EQ(KTE_SearchNames("\xC3\xBCllerst", &found), 1);
    EXPECT_EQ(found, std::vector<cID>{cID(KTCORE_TYPEID_Player, 1)});
    KTE_RevertDatabase();
    EXPECT_EQ(KTE_SearchNames("\xC3\xBCllerst", &found), 0);
}

// A renamed club is found by its new name and no longer by its old one; reverted, the other way round.
TEST_F(EditorSearch, ARenamedClubIsFoundByItsNewName) {
    cKT_Club* club = KT_Game_Core->clubs.Item_At(1);
    ASSERT_NE(club, nullptr);
    const cID id(KTCORE_TYPEID_Club, 1);
    const std::string old_name = Lower(club->Get_Short_Name());
    club->Get_DB_Name()->SetOverlayIndex(DB_System().SetOverlayEntry(id, DB_KIND_CLUB_NAME, "Quexford Wanderers"));
    const auto finds = [&](const std::string& text) {
        std::vector<cID> found;
        KTE_SearchNames(text, &found);
        return std::find(found.begin(), found.end(), id) != found.end();
    };
    EXPECT_TRUE(finds("quexf"));
    EXPECT_TRUE(finds("WANDERERS"));
    EXPECT_FALSE(finds(old_name));
    cKTE_RecordRow row;
    ASSERT_TRUE(KTE_MakeRecordRow(id, &row));
    EXPECT_EQ(row.name, "Quexford Wanderers");
    EXPECT_EQ(row.club, "Quexford Wanderers");
    EXPECT_EQ(row.type, "KTCORE_TYPEID_Club");
    KTE_RevertDatabase();
    EXPECT_FALSE(finds("quexf"));
    EXPECT_TRUE(finds(old_name));
}

// The rows: index, registered type name, displayed name (a player's known-as name first) and club, " " for none.
TEST_F(EditorSearch, RowsNameTheRecordAndItsClub) {
    const cKT_Player* free_player = nullptr;
    const cKT_Player* club_player = nullptr;
    for (int32_t line = 1; line < KT_Game_Core->players.GetCapacity(); ++line) {
        const cKT_Player* p = KT_Game_Core->players.Item_At(line);
        if (p == nullptr) continue;
        cID club;
        p->Get_Club_ID(&club);
        (club.GetItemIndex() == 0 ? free_player : club_player) = p;
    }
    ASSERT_NE(free_player, nullptr);
    ASSERT_NE(club_player, nullptr);
    cID id;
    free_player->Get_ID(&id);
    cKTE_RecordRow row;
    ASSERT_TRUE(KTE_MakeRecordRow(id, &row));
    char short_name[256] = {};
    free_player->Get_Short_Name(short_name, sizeof short_name);
    EXPECT_EQ(row.index, std::to_string(id.GetItemIndex()));
    EXPECT_EQ(row.type, "KTCORE_TYPEID_Player");
    EXPECT_EQ(row.name, cBPC_CharMap::ToUTF8(short_name).c_str());
    EXPECT_EQ(row.club, " ");

    // A player of a club shows its name.
    club_player->Get_ID(&id);
    cID club;
    club_player->Get_Club_ID(&club);
    ASSERT_TRUE(KTE_MakeRecordRow(id, &row));
    EXPECT_EQ(row.club, cBPC_CharMap::ToUTF8(KT_Game_Core->clubs.Item_At(club.GetItemIndex())->Get_Short_Name()).c_str());
    EXPECT_NE(row.club, " ");

    const cID nothing[] = {cID(), cID(KTCORE_TYPEID_Player, 0), cID(0, 5)};
    for (cID none : nothing) EXPECT_FALSE(KTE_MakeRecordRow(none, &row)) << none.GetValue();
    // A record that does not resolve still has its index and type.
    ASSERT_TRUE(KTE_MakeRecordRow(cID(KTCORE_TYPEID_Player, 65000), &row));
    EXPECT_EQ(row.name, " ");
    EXPECT_EQ(row.club, " ");
}

TEST(EditorSearchWithoutCore, NothingIsFound) {
    ASSERT_EQ(KT_Game_Core, nullptr);
    std::vector<cID> found;
    EXPECT_EQ(KTE_SearchNames("abc", &found), 0);
    EXPECT_TRUE(found.empty());
}

}  // namespace KT_UNITY_FILE
}  // namespace
