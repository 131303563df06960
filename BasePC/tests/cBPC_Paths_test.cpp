/** @file cBPC_Paths_test.cpp The paths.txt grammar, token look-ups and the per-user folders. */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "ScopedEnv.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Exercises cBPC_Paths against real files and folders: parsing a paths file, looking paths up by
// token and subclass, and creating or refusing the per-user folders. The fixture moves the process
// into a work folder and points XDG_DATA_HOME into the same test folder, so bare file names and
// user folders both resolve there. Debug output is redirected into g_out, which the tests search
// for messages and clear to tell later ones from earlier ones. The error object, output hook and
// working directory are shared by the whole process, so SetUp and TearDown handle them in pairs.
std::vector<std::string> g_out;
// The output hook is a plain function pointer with no room for a context, hence the global list.
// Null text is stored as an empty string, because building a std::string from null is undefined.
void Capture(const char* text) { g_out.emplace_back(text ? text : ""); }

class Paths : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        g_out.clear();
        // The old hook is saved before it is replaced, so TearDown can put it back.
        saved_debug = BPC_DebugOutput;
        BPC_DebugOutput = Capture;
        old_cwd = std::filesystem::current_path();
        std::filesystem::create_directories(folder.Path("work"));
        // Initialise is given bare file names and no root here, so the working directory decides
        // both which file is read and what GetRoot answers.
        std::filesystem::current_path(folder.Path("work"));
    }
    void TearDown() override {
        // Runs before the members are destroyed, so the process has left the test folder by the
        // time that object goes.
        std::filesystem::current_path(old_cwd);
        BPC_DebugOutput = saved_debug;
        BPC_Error().ResetForTests();
    }
    std::string Work(const std::string& name) const { return folder.Path("work/" + name); }
    // Matches a whole captured line, so an expected message must be spelled out in full.
    bool Printed(const std::string& text) const {
        for (const auto& line : g_out)
            if (line == text) return true;
        return false;
    }
    TestFolder folder;
    // Members are initialised in declaration order, and this one calls folder.Path, so it must
    // stay below folder.
    ScopedEnv xdg{"XDG_DATA_HOME", (folder.Path("xdg")).c_str()};
    std::filesystem::path old_cwd;
    BPC_OutputFunction saved_debug = nullptr;
};

// One file with good and bad lines, ended by CRLF, LF, a lone CR or the end of the text. The sizes
// count the whole line without its ending: "[EXACT] <EXACT> /" is 17 characters, so 17 + 2030
// makes 2047, while "[OVER] <OVER> /" is 15, so 15 + 2033 makes 2048. Changing a token's length
// means changing the number subtracted.
const std::string kPaths =
    "  \t#;[DATA] <DATA> /Data/\r\n"
    "[DATA] <DATA> /Other/\n"
    "\n\n-- a comment line without brackets\n"
    "[ASSETS]\t<ASSETS>   Assets/   \t\r\n"
    "[DRIVE] <D> C:\\Games\\KT\\\n"
    "[BROKEN] <NOCLOSE /broken/\n"
    "[ONLYTOKEN] /only/\n"
    "<NOTOKEN> /none/\n"
    "[FONT] <BITMAPFONT> /Fonts/Bitmap/\r"
    "[FONT] <POLYFONT> /Fonts/Poly/\n"
    "[MENU] <MENU> /Menu/\n"
    "[lower] <x> /y/\n"
    "[LONG] <LONG> /" + std::string(2100, 'a') + "\n"
    "[EXACT] <EXACT> /" + std::string(2047 - 17, 'e') + "\n"  // exactly the line limit
    "[OVER] <OVER> /" + std::string(2048 - 15, 'o') + "\n"    // one past it
    "[LAST] <LAST> /no/newline/at/end";
}  // namespace

TEST_F(Paths, BeforeInitialiseEverythingAnswersNotInitialised) {
    cBPC_Paths paths;
    // An uninitialised lookup answers this marker text rather than null, so a null check alone
    // does not detect it.
    EXPECT_STREQ(paths.GetPath("<DATA>", "[DATA]"), "PATHSYSTEMNOTINITIALISED");
    char buffer[64] = "untouched";
    EXPECT_FALSE(paths.GetMenuPath(buffer, sizeof buffer));
    EXPECT_TRUE(Printed("cBPC_Paths::GetPath --> Trying to get a path without the Path System being initialised!!"));
    EXPECT_EQ(paths.GetAssetsFolder(), nullptr);
}

TEST_F(Paths, InitialiseReadsTheGrammar) {
    folder.Write("work/paths.txt", kPaths);
    cBPC_Paths paths;
    ASSERT_EQ(paths.Initialise("paths.txt"), BPC_ERR_OK);
    ASSERT_TRUE(paths.IsInitialised());
    EXPECT_TRUE(Printed("cBPC_Paths::Load --> Line longer than 2047 characters ignored"));
    // Drops the messages from loading, so that the check for silence after the table concerns the
    // lookups alone.
    g_out.clear();
    const std::string root = folder.Path("work");
    EXPECT_EQ(std::string(paths.GetRoot().c_str()), root + "/");

    // An expected value of nullopt stands for a null answer. The root ends in a slash, yet
    // "/Data/" gives a single slash at the join, and "Assets/" follows the folder name directly:
    // with a root of /t/work/ the two become /t/work/Data/ and /t/workAssets/.
    const struct {
        const char* token;
        const char* subclass;
        std::optional<std::string> expected;
    } cases[] = {
        {"[DATA]", "<DATA>", root + "/Data/"},            // noise skipped, the first definition wins
        {"[data]", "<DATA>", root + "/Data/"},            // tokens are asked for in any case
        {"[ASSETS]", "<ASSETS>", root + "Assets/"},       // joined as written: no separator added
        {"[DRIVE]", "<D>", "C:\\Games\\KT\\"},            // a drive keeps the path as written
        {"[FONT]", "<BITMAPFONT>", root + "/Fonts/Bitmap/"},
        {"[FONT]", "<POLYFONT>", root + "/Fonts/Poly/"},  // a lone return ends a line too
        {"[LAST]", "<LAST>", root + "/no/newline/at/end"},
        {"[EXACT]", "<EXACT>", root + "/" + std::string(2047 - 17, 'e')},
        {"[DATA]", "<data>", std::nullopt},               // subclasses are compared exactly
        {"[FONT]", "<NONE>", std::nullopt},
    };
    for (const auto& c : cases) {
        const char* got = paths.GetPath(c.subclass, c.token);
        if (c.expected) {
            // Stops the test on null, since the next line would build a std::string from it.
            ASSERT_NE(got, nullptr) << c.token << c.subclass;
            EXPECT_EQ(std::string(got), *c.expected) << c.token << c.subclass;
        } else {
            EXPECT_EQ(got, nullptr) << c.token << c.subclass;
        }
    }
    EXPECT_TRUE(g_out.empty()) << "a missing subclass is silent";

    // None of these tokens has a stored section, and unlike a missing subclass that is reported.
    // [LOWER] fails although the file has "[lower]": the requested token is matched in upper case,
    // while the one in the file keeps its case.
    for (const char* token : {"[BROKEN]", "[ONLYTOKEN]", "[LOWER]", "[LONG]", "[OVER]", "[NOTOKEN]"}) {
        g_out.clear();
        EXPECT_EQ(paths.GetPath("<X>", token), nullptr) << token;
        EXPECT_TRUE(Printed(std::string("cBPC_Paths::GetPath --> Cannot Find path with tokens TOKEN ") + token +
                            " SUBCLASS <X>"))
            << token;
    }
    // The assets folder comes back as written in the file, without the root; the menu path below
    // does include the root.
    EXPECT_STREQ(paths.GetAssetsFolder(), "Assets/");
    char menu[256];
    ASSERT_TRUE(paths.GetMenuPath(menu, sizeof menu));
    EXPECT_EQ(std::string(menu), root + "/Menu/");
    // The path does not fit in 4 bytes. The call reports false and leaves an empty string, neither
    // the old "abc" nor a cut-off path.
    char small[4] = "abc";
    EXPECT_FALSE(paths.GetMenuPath(small, sizeof small));
    EXPECT_STREQ(small, "");
}

TEST_F(Paths, RootBeginningWithDotKeepsPathsRelative) {
    folder.Write("work/p.txt", "[DATA] <DATA> Data/\n[UI] <UI> C:/ui/\n");
    cBPC_Paths paths;
    paths.SetRoot(".");
    // Load is called directly with a root set by hand, the path that does without Initialise.
    ASSERT_EQ(paths.Load("p.txt"), BPC_ERR_OK);
    EXPECT_STREQ(paths.GetRoot().c_str(), "./");
    const cBPC_PathSection* data = paths.FindSection("[data]");
    ASSERT_NE(data, nullptr);
    // With the root "./" the full path equals the relative one: nothing is put in front of
    // "Data/".
    EXPECT_STREQ(data->entries.at(0).full_path.c_str(), "Data/");
    EXPECT_STREQ(data->entries.at(0).relative_path.c_str(), "Data/");
    // The hash is that of the upper-case token, although the section was asked for as "[data]".
    EXPECT_EQ(data->hash, cBPC_String::Hash("[DATA]"));
}

TEST_F(Paths, CreatesTheUserFoldersUnderXdgDataHome) {
    folder.Write("work/paths.txt", "[DATA] <DATA> /Data/\n");
    cBPC_Paths paths;
    ASSERT_EQ(paths.Initialise("paths.txt"), BPC_ERR_OK);
    // SetUp makes just the work folder, so Initialise has to create xdg and KT2012 as well as the
    // three folders below them.
    const std::string user = folder.Path("xdg/KT2012/");
    EXPECT_EQ(std::string(paths.GetUserFolder().c_str()), user);
    EXPECT_EQ(std::string(paths.GetSaveFolder().c_str()), user + "save/");
    EXPECT_EQ(std::string(paths.GetLogsFolder().c_str()), user + "logs/");
    EXPECT_EQ(std::string(paths.GetDbFolder().c_str()), user + "db/");
    for (const char* sub : {"save", "logs", "db"}) EXPECT_TRUE(std::filesystem::is_directory(user + sub)) << sub;
    // Clear forgets the folder names along with the initialised state, so callers must not rely on
    // GetUserFolder afterwards.
    paths.Clear();
    EXPECT_FALSE(paths.IsInitialised());
    EXPECT_TRUE(paths.GetUserFolder().IsEmpty());
}

// A shared or planted user folder that is a link (or a file, or another user's folder) is never written through:
// start-up fails naming it, and the place it points to gets nothing.
TEST_F(Paths, AUserFolderThatIsALinkOrNotTheUsersIsRefusedByName) {
    folder.Write("work/paths.txt", "[DATA] <DATA> /Data/\n");
    // No trailing slash, because GetRefusedFolder is compared exactly and reports the bare name.
    const std::string user = folder.Path("xdg/KT2012");
    const std::string elsewhere = folder.Path("elsewhere");
    const struct {
        const char* what;
        std::string refused;
        // A lambda without captures converts to this plain function pointer, so each plant
        // receives both paths as arguments.
        bool (*plant)(const std::string& user, const std::string& elsewhere);  // false: cannot be planted here
    } cases[] = {
        {"KT2012 a link", user,
         [](const std::string& u, const std::string& e) {
             std::filesystem::create_directory_symlink(e, u);
             return true;
         }},
        {"save a link", user + "/save",
         [](const std::string& u, const std::string& e) {
             // The parent must exist first, or the link below could not be made.
             std::filesystem::create_directories(u);
             std::filesystem::create_directory_symlink(e, u + "/save");
             return true;
         }},
        {"logs a file", user + "/logs",
         [](const std::string& u, const std::string&) {
             std::filesystem::create_directories(u);
             std::FILE* file = std::fopen((u + "/logs").c_str(), "w");
             if (file != nullptr) std::fclose(file);
             return file != nullptr;
         }},
        {"db another user's", user + "/db",
         [](const std::string& u, const std::string&) {
             std::filesystem::create_directories(u + "/db");
             // Only the superuser can give a folder away.
             return chown((u + "/db").c_str(), geteuid() + 1, static_cast<gid_t>(-1)) == 0;
         }},
    };
    for (const auto& c : cases) {
        // Each case starts from empty folders. remove_all deletes a link itself and not what it
        // points to, so elsewhere is cleared separately.
        std::filesystem::remove_all(folder.Path("xdg"));
        std::filesystem::remove_all(elsewhere);
        std::filesystem::create_directories(folder.Path("xdg"));
        std::filesystem::create_directories(elsewhere);
        if (!c.plant(user, elsewhere)) continue;
        BPC_Error().ResetForTests();
        g_out.clear();
        cBPC_Paths paths;
        EXPECT_EQ(paths.Initialise("paths.txt"), BPC_ERR_FILE) << c.what;
        EXPECT_EQ(std::string(paths.GetRefusedFolder().c_str()), c.refused) << c.what;
        // One bad folder withholds the others too: in the db case save and logs are fine, yet both
        // names stay empty.
        EXPECT_TRUE(paths.GetSaveFolder().IsEmpty() && paths.GetLogsFolder().IsEmpty()) << c.what;
        // Shows that nothing was created through the planted link.
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << c.what;
        bool named = false;
        // Looks for the folder name anywhere in a line, so the wording around it is free to
        // change.
        for (const auto& line : g_out) named = named || line.find(c.refused) != std::string::npos;
        EXPECT_TRUE(named) << c.what;
    }
    BPC_Error().ResetForTests();
}

TEST_F(Paths, UserDataFolderFallsBackToHome) {
    {
        // A value ending in two slashes comes back with one. The inner block ends this override
        // before the HOME cases begin.
        ScopedEnv trailing("XDG_DATA_HOME", (folder.Path("x") + "//").c_str());
        EXPECT_EQ(std::string(BPC_GetUserDataFolder().c_str()), folder.Path("x") + "/");
    }
    ScopedEnv home("HOME", folder.Path("home").c_str());
    // The cast gives both elements the type const char*; a bare nullptr would stop the list's type
    // from being deduced. An unset variable and a relative path both lead to the folder under
    // HOME.
    for (const char* xdg_value : {static_cast<const char*>(nullptr), "relative/data"}) {
        ScopedEnv unset("XDG_DATA_HOME", xdg_value);
        EXPECT_EQ(std::string(BPC_GetUserDataFolder().c_str()), folder.Path("home") + "/.local/share");
    }
    ScopedEnv unset("XDG_DATA_HOME", nullptr);
    folder.Write("work/paths.txt", "[DATA] <DATA> /Data/\n");
    cBPC_Paths paths;
    ASSERT_EQ(paths.Initialise("paths.txt"), BPC_ERR_OK);
    // Initialise follows the same fallback and creates the whole chain of missing folders under
    // home.
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("home/.local/share/KT2012/db")));
}

TEST_F(Paths, LoadFailures) {
    const struct {
        const char* file;
        int32_t code;
    } cases[] = {{nullptr, BPC_ERR_BAD_PARAMS}, {"missing.txt", BPC_ERR_FILE}, {"empty.txt", BPC_ERR_FILE}};
    // This file exists but has no bytes, and is refused with the same code as a missing one.
    folder.Write("work/empty.txt", "");
    for (const auto& c : cases) {
        BPC_Error().ResetForTests();
        cBPC_Paths paths;
        EXPECT_EQ(paths.Initialise(c.file), c.code) << (c.file ? c.file : "null");
        EXPECT_TRUE(BPC_Error().IsFatal());
        EXPECT_FALSE(paths.IsInitialised());
        // After a failed start the lookup gives the same marker as before any start.
        EXPECT_STREQ(paths.GetPath("<DATA>", "[DATA]"), "PATHSYSTEMNOTINITIALISED");
        EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cBPC_Paths");
        // The user folders exist even so: the error log goes there.
        EXPECT_TRUE(std::filesystem::is_directory(folder.Path("xdg/KT2012/logs")));
    }
}

TEST_F(Paths, SectionLimitAndLongLineWarn) {
    std::string text;
    // Writes three sections more than the table holds. Numbering starts at 0, so [S511] is the
    // 512th and last one kept, and [S512] the first one refused.
    for (int i = 0; i < cBPC_Paths::MAX_SECTIONS + 3; ++i) text += "[S" + std::to_string(i) + "] <E> /p/\n";
    // The long line comes after the table is full, which shows that reading goes on past the
    // refused sections and still reports it.
    folder.Write("work/many.txt", text + "[LONG] <L> /" + std::string(3000, 'z') + "\n[AFTER] <A> /a/\n");
    cBPC_Paths paths;
    paths.SetRoot("");
    // Both overruns are warnings: Load still succeeds and keeps what fitted.
    ASSERT_EQ(paths.Load("many.txt"), BPC_ERR_OK);
    EXPECT_NE(paths.FindSection("[S511]"), nullptr);
    EXPECT_EQ(paths.FindSection("[S512]"), nullptr);
    EXPECT_TRUE(Printed("cBPC_Paths::AddPath --> No room for section [S512]"));
    EXPECT_TRUE(Printed("cBPC_Paths::Load --> Line longer than 2047 characters ignored"));
    EXPECT_EQ(paths.FindSection("[LONG]"), nullptr);
}

}  // namespace KT_UNITY_FILE
}  // namespace
