/** @file cKTE_Editor_test.cpp The editor's start-up on a built world: folders, language, the user's overlay (kept
 * aside when refused, under seeded damage too), a missing character map, a missing paths.txt, and the exit. */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "BuiltWorldCopy.h"
#include "TestFolder.h"
#include "cBPC_CharMap.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cDBSystem.h"
#include "cKTE_Editor.h"
#include "cSS_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace fs = std::filesystem;

// Fixed type numbers: the fixtures are written before the core registers its types. Entries of types the world
// does not use are kept and passed over.
constexpr uint16_t kClubType = 12;
constexpr cID kClub(kClubType, 1);

// Builds the expected bytes in a cDBSystem of its own, so the shared DB_System() stays untouched
// and a test can compare a whole file byte for byte with the same entries set in the same order.
std::string Overlay_Image(const std::vector<std::pair<cID, const char*>>& names) {
    cDBSystem overlay;
    for (const auto& [id, text] : names) overlay.SetOverlayEntry(id, DB_KIND_CLUB_NAME, text);
    const std::vector<uint8_t> image = overlay.BuildImage();
    return std::string(image.begin(), image.end());
}

// Gives each test a fresh editor and a user folder of its own on one copied world that the whole
// suite shares. A test that changes the world must put it back, or later tests start on the
// changed copy.
class EditorStartup : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        world = new TestFolder;
        Copy_Built_World(KT_BUILT_WORLD, world->Path("Data"));
    }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }
    // The error state, the platform and the overlay are process-wide and outlive a test, so they
    // are cleared before the new editor starts.
    void SetUp() override {
        BPC_Error().ResetForTests();
        BPC_System().Shutdown();
        DB_System().Clear();
        saved_folder = fs::current_path();
        fs::current_path(world->Path("Data"));
    }
    // Exit() runs here even when the test has already called it, so it must stand a second call.
    // The old current folder returns before TearDownTestSuite deletes the world.
    void TearDown() override {
        editor.Exit();
        SS_System().Clear_Sections();
        fs::current_path(saved_folder);
        BPC_Error().ResetForTests();
    }
    // Starts as the program does, with the given words after the program's name.
    bool Start(std::vector<const char*> words = {}) {
        // ParseCommandLine takes the words as `argv` holds them, with the program's name at index
        // 0: Start({"-russian"}) passes a count of 2.
        words.insert(words.begin(), "KTEditor");
        editor.ParseCommandLine(static_cast<int>(words.size()), words.data());
        editor.SelectLocale();
        return editor.StartPlatformAndCore();
    }
    std::string UserFolder(const std::string& name = "") const { return user.Path("user/KT2012/" + name); }

    static inline TestFolder* world = nullptr;
    // Declared before `editor`, so it is destroyed after it.
    TestFolder user;  // XDG_DATA_HOME points into it
    fs::path saved_folder;
    cKTE_Editor editor{std::chrono::milliseconds(10)};
};

TEST_F(EditorStartup, FirstStartInRussianThenTheFirstRenameMakesTheOverlay) {
    ASSERT_TRUE(Start({"-russian"}));
    EXPECT_FALSE(editor.IsReadOnly()) << editor.StartupMessage();
    EXPECT_EQ(editor.GetLanguage(), 6);
    EXPECT_EQ(editor.GetMenuLanguage(), 1);
    ASSERT_NE(KT_Game_Core, nullptr);
    EXPECT_EQ(KT_Game_Core->options.language, 6);
    EXPECT_EQ(KT_Game_Core->options.currency, KT_CURRENCY_EUROS);
    for (const char* sub : {"save", "logs", "db"}) EXPECT_TRUE(fs::is_directory(UserFolder(sub))) << sub;
    const std::string overlay = UserFolder("db/ktdb.db");
    EXPECT_EQ(editor.OverlayPath(), overlay);
    EXPECT_FALSE(fs::exists(overlay));
    EXPECT_TRUE(editor.RefusedMessage().empty());

    ASSERT_TRUE(editor.StartSaveWorker(nullptr));
    DB_System().SetOverlayEntry(kClub, DB_KIND_CLUB_NAME, "Renamed FC");
    // The file is read straight after Exit(), so Exit() may return only once the rename is on
    // disk. It also frees the core and empties DB_System(), which leaves the file as the only
    // place to check the name.
    EXPECT_TRUE(editor.Exit());
    EXPECT_EQ(KT_Game_Core, nullptr);
    EXPECT_EQ(DB_System().GetCount(), 0);
    EXPECT_EQ(TestFolder::Read(overlay), Overlay_Image({{kClub, "Renamed FC"}}));
}

TEST_F(EditorStartup, TheUsersOverlayIsLoadedAndKeptAsItIs) {
    // Club 60000 is not in the world, yet its entry must count among the two loaded and still be
    // in the file after the exit.
    const std::string image = Overlay_Image({{kClub, "Kept"}, {cID(kClubType, 60000), "No Such Club"}});
    user.Write("user/KT2012/db/ktdb.db", image);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(editor.RefusedMessage().empty()) << editor.RefusedMessage();
    EXPECT_EQ(DB_System().GetCount(), 2);
    EXPECT_FALSE(DB_System().IsDirty());
    EXPECT_TRUE(editor.Exit());
    EXPECT_EQ(TestFolder::Read(UserFolder("db/ktdb.db")), image);
}

// A file the overlay would refuse is moved aside before anything could overwrite it, replacing an older one.
TEST_F(EditorStartup, ARefusedOverlayIsKeptAside) {
    const std::string sound = Overlay_Image({{kClub, "A"}, {cID(kClubType, 2), "B"}});
    std::string other_magic = sound;
    other_magic[0] = 'X';
    std::string newer = sound;
    // The version is a float at offset 4, right after the magic; 0.5 is higher than the editor
    // accepts.
    const float version = 0.5f;
    std::memcpy(&newer[4], &version, 4);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Seven bytes end inside the version field, which takes offsets 4 to 7. The last case drops 10
    // bytes from the end and leaves the header as it was, so only the entries are incomplete.
    const Case cases[] = {
        {"shorter than its header", sound.substr(0, 7)},
        {"another magic", other_magic},
        {"a newer version", newer},
        {"an entry cut off", sound.substr(0, sound.size() - 10)},
    };
    const std::string overlay = UserFolder("db/ktdb.db");
    user.Write("user/KT2012/db/ktdb.db.refused", "an older refused file");
    // The first case is in place before the start, so start-up itself meets a refused file and
    // must still return true.
    user.Write("user/KT2012/db/ktdb.db", cases[0].bytes);
    ASSERT_TRUE(Start());
    for (const Case& c : cases) {
        user.Write("user/KT2012/db/ktdb.db", c.bytes);
        // Loads again on the running editor. Each case replaces the `.refused` file of the one
        // before, so its bytes show that this very case was moved aside.
        editor.LoadUserOverlay();
        EXPECT_FALSE(fs::exists(overlay)) << c.name;
        EXPECT_EQ(TestFolder::Read(overlay + ".refused"), c.bytes) << c.name;
        EXPECT_NE(editor.RefusedMessage().find(overlay + ".refused"), std::string::npos) << c.name;
        EXPECT_EQ(DB_System().GetCount(), 0) << c.name;
        EXPECT_FALSE(BPC_Error().IsFatal()) << c.name;
    }
    // The first rename then makes a new file; the refused one stays.
    ASSERT_TRUE(editor.StartSaveWorker(nullptr));
    DB_System().SetOverlayEntry(kClub, DB_KIND_CLUB_NAME, "New");
    EXPECT_TRUE(editor.Exit());
    EXPECT_EQ(TestFolder::Read(overlay), Overlay_Image({{kClub, "New"}}));
    EXPECT_EQ(TestFolder::Read(overlay + ".refused"), cases[std::size(cases) - 1].bytes);
}

// ktdb.db is shared between players: damaged copies either load (entries the world lacks passed over) or are kept
// aside whole, and the editor opens.
TEST_F(EditorStartup, SeededMutationsOfTheOverlayLoadOrAreKeptAside) {
    ASSERT_TRUE(Start());
    std::vector<std::pair<cID, const char*>> names;
    for (uint32_t i = 1; i <= 6; ++i) names.emplace_back(cID(kClubType, i), "Mutated Name");
    const std::string base = Overlay_Image(names);
    const std::string overlay = UserFolder("db/ktdb.db");
    // The fixed seed gives the same 400 damaged files each time, so a reported run number can be
    // reproduced.
    std::mt19937 random(162);
    int refused = 0;
    int loaded = 0;
    for (int run = 0; run < 400; ++run) {
        std::string bytes = base;
        // The kinds of damage take turns: run 0 cuts the file, run 1 flips one to four bits, run 2
        // falsifies the entry count, run 3 cuts again.
        switch (run % 3) {
            // The + 1 lets the length range from 0, an empty file, to the full size, an undamaged
            // one.
            case 0: bytes.resize(random() % (base.size() + 1)); break;
            case 1:
                for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips)
                    bytes[random() % bytes.size()] ^= static_cast<char>(1u << (random() % 8));
                break;
            default: {
                // Setting bit 8 makes the count at least 256, far above the six entries present: a
                // random 5 becomes 0x105, which is 261.
                const uint32_t count = static_cast<uint32_t>(random()) | 0x100u;
                std::memcpy(&bytes[8], &count, 4);
                break;
            }
        }
        // Removed first, so a `.refused` file found below comes from this run.
        fs::remove(overlay + ".refused");
        user.Write("user/KT2012/db/ktdb.db", bytes);
        editor.LoadUserOverlay();
        ASSERT_FALSE(BPC_Error().IsFatal()) << "run " << run;
        // A loaded file stays in place and a refused one is moved, so the file's presence tells
        // which checks apply.
        if (fs::exists(overlay)) {
            ++loaded;
            EXPECT_TRUE(editor.RefusedMessage().empty()) << "run " << run;
            EXPECT_FALSE(fs::exists(overlay + ".refused")) << "run " << run;
            EXPECT_LE(DB_System().GetCount(), 6) << "run " << run;
        } else {
            ++refused;
            EXPECT_EQ(TestFolder::Read(overlay + ".refused"), bytes) << "run " << run;
            EXPECT_EQ(DB_System().GetCount(), 0) << "run " << run;
        }
        BPC_Error().ClearError();
    }
    // Both outcomes must occur, or one of the branches above would go untested.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
    EXPECT_NE(KT_Game_Core, nullptr);
}

TEST_F(EditorStartup, AMissingCharacterMapOpensReadOnlyWithTheMessage) {
    const std::string map = world->Path(std::string("Data/") + cBPC_CharMap::FileOf(1251));
    ASSERT_TRUE(fs::exists(map));
    // Renamed rather than deleted, because the suite shares the world. It is put back before
    // `started` is asserted, since a failed ASSERT leaves the test at once.
    fs::rename(map, map + ".away");
    const bool started = Start();
    fs::rename(map + ".away", map);
    // Start() returns true even so: the editor opens to show the message, with no core behind it.
    ASSERT_TRUE(started);
    EXPECT_TRUE(editor.IsReadOnly());
    EXPECT_NE(editor.StartupMessage().find("Character maps"), std::string::npos) << editor.StartupMessage();
    EXPECT_EQ(KT_Game_Core, nullptr);
    EXPECT_FALSE(editor.StartSaveWorker(nullptr)) << "nothing is edited, so nothing is saved";
}

TEST_F(EditorStartup, AMissingAssetFolderOpensReadOnlyWithTheMessage) {
    const std::string assets = world->Path("Data/assets");
    ASSERT_TRUE(fs::is_directory(assets));
    fs::rename(assets, assets + ".away");
    const bool started = Start();
    fs::rename(assets + ".away", assets);
    ASSERT_TRUE(started);
    EXPECT_TRUE(editor.IsReadOnly());
    EXPECT_NE(editor.StartupMessage().find("Game core"), std::string::npos) << editor.StartupMessage();
    EXPECT_FALSE(editor.StartSaveWorker(nullptr));
    EXPECT_EQ(DB_System().GetCount(), 0);
}

// The editor's copy of the command line: only the language is kept, and Russian has English menus.
TEST(EditorCommandLine, LanguageAndMenus) {
    struct Case {
        std::vector<const char*> words;
        int32_t language;
        int32_t menus;
    };
    // The cases cover a leading - or /, capitals, words that name no language, and two languages,
    // where the last wins: french then english gives 1.
    const Case cases[] = {
        {{}, 1, 1},
        {{"-french"}, 2, 2},
        {{"/GERMAN", "high"}, 3, 3},
        {{"italian", "nosound"}, 4, 4},
        {{"spanish"}, 5, 5},
        {{"-russian", "low"}, 6, 1},
        {{"french", "english"}, 1, 1},
    };
    for (const Case& c : cases) {
        std::vector<const char*> words = c.words;
        words.insert(words.begin(), "KTEditor");
        cKTE_Editor editor;
        editor.ParseCommandLine(static_cast<int>(words.size()), words.data());
        EXPECT_EQ(editor.SelectLocale(), 1);
        EXPECT_EQ(editor.GetLanguage(), c.language) << (words.size() > 1 ? words[1] : "");
        EXPECT_EQ(editor.GetMenuLanguage(), c.menus) << (words.size() > 1 ? words[1] : "");
        EXPECT_EQ(BPC_System().GetLanguage(), c.language);
        EXPECT_FALSE(BPC_System().IsSoundDisabled()) << "the editor's copy has no nosound";
    }
    // A plain TEST has no TearDown, so the shared system is shut down here rather than left with
    // the last case's language.
    BPC_System().Shutdown();
}

// A missing map or asset folder opens the editor read-only; without paths.txt the start itself
// returns false.
TEST_F(EditorStartup, WithoutPathsTxtTheEditorEnds) {
    TestFolder empty;
    fs::current_path(empty.Path());
    EXPECT_FALSE(Start());
    EXPECT_EQ(KT_Game_Core, nullptr);
    // Leaves `empty` before it goes out of scope, so that TearDown runs with the data folder
    // current.
    fs::current_path(world->Path("Data"));
}

}  // namespace KT_UNITY_FILE
}  // namespace
