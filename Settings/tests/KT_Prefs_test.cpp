/** @file KT_Prefs_test.cpp "prefs.bin": byte layout, short and long files, bad values, missing files, the store step. */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "KT_Prefs.h"
#include "TestFolder.h"
#include "TextFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// One record's fields as the file holds them, in order.
struct Fields {
    // The defaults here are the values KT_Prefs::Reset sets, so an untouched Fields describes a
    // freshly reset record.
    float volume1 = 0.5f;
    float volume2 = 0.5f;
    int32_t speed = 1;
    int32_t instant = 0;
    int32_t presentation = 1;
    int32_t popups = 1;
    // Raw id words; 0 is the null id, an empty hub slot.
    uint32_t widgets[4] = {0, 0, 0, 0};
    int32_t quality = 1;
};

// Appends the lowest byte first whatever the host's byte order: 0x00050003 becomes 03 00 05 00.
void Put32(std::string& out, uint32_t v) {
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((v >> (8 * b)) & 0xFFu));
}

// Builds the file's bytes without KT_Prefs::Encode, so a mistake made alike in Encode and Decode
// still shows. Two volumes, four options, four widgets and the quality are 11 words of 4 bytes, 44
// in all.
std::string Record(const Fields& f) {
    std::string out;
    Put32(out, std::bit_cast<uint32_t>(f.volume1));
    Put32(out, std::bit_cast<uint32_t>(f.volume2));
    for (int32_t v : {f.speed, f.instant, f.presentation, f.popups}) Put32(out, static_cast<uint32_t>(v));
    for (uint32_t w : f.widgets) Put32(out, w);
    Put32(out, static_cast<uint32_t>(f.quality));
    return out;
}

// The record's eleven words as the test reads them back (the four widget words as one field each).
std::vector<uint32_t> Words(const KT_Prefs& p) {
    // Volumes go in as their bits, so comparisons are exact. The order is the file's: word k
    // stands for bytes 4k to 4k+3, which the size and mutation tests rely on.
    return {std::bit_cast<uint32_t>(p.volume[0]),
            std::bit_cast<uint32_t>(p.volume[1]),
            static_cast<uint32_t>(p.match_speed),
            static_cast<uint32_t>(p.instant_result),
            static_cast<uint32_t>(p.match_presentation),
            static_cast<uint32_t>(p.event_popups),
            p.hub_widgets[0].GetValue(),
            p.hub_widgets[1].GetValue(),
            p.hub_widgets[2].GetValue(),
            p.hub_widgets[3].GetValue(),
            static_cast<uint32_t>(p.stored_quality)};
}

// Each field differs from its default except the second widget, which is null in both, so a field
// that was read can be told from one left at its default. In a widget word the first number of the
// id is the high half: 0x00050003 is cID(5, 3).
const Fields kSet = {0.25f, 1.0f, 2, 1, 0, 0, {0x00050003u, 0u, 0x00050007u, 0xFFFF0001u}, 2};

// Gives each test its own game and user folder. The error state, debug output, working directory,
// paths and quality belong to the whole process, so TearDown puts them back for the tests that
// follow.
class Prefs : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        saved_debug = BPC_DebugOutput;
        BPC_DebugOutput = BPC_NullOutput;
        // Must be taken before the change of directory below, as TearDown returns to it.
        old_cwd = std::filesystem::current_path();
        folder.Write("game/paths.txt", "[DATA] <DATA> /data/\n");
        std::filesystem::current_path(folder.Path("game"));
        // The name is relative, so the working directory has to be the game folder by now.
        ASSERT_EQ(BPC_Paths().Initialise("paths.txt"), BPC_ERR_OK);
        file = KT_Prefs::Path();
        // Stops the test here if the record would land outside the test's own folder, since the
        // tests delete and overwrite that path.
        ASSERT_EQ(file, folder.Path("user/KT2012/prefs.bin"));
    }
    void TearDown() override {
        BPC_Paths().Clear();
        // The store test changes the quality in use, and Store_From_Game drops the widgets when it
        // is low.
        BPC_System().SetQuality(BPC_QUALITY_MEDIUM);
        std::filesystem::current_path(old_cwd);
        BPC_DebugOutput = saved_debug;
        BPC_Error().ResetForTests();
    }
    void Write(const std::string& bytes) const { folder.Write("user/KT2012/prefs.bin", bytes); }
    // Writes go through a temporary file beside the record, gone once renamed or refused.
    void Expect_No_Temporary_File() const {
        // The trailing dot in the searched name keeps the record itself from matching. The
        // iterator throws when the folder is missing, so call this only while the user folder
        // exists.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path("user/KT2012")))
            EXPECT_EQ(entry.path().filename().string().find("prefs.bin."), std::string::npos) << entry.path();
    }

    TestFolder folder;
    std::string file;
    std::filesystem::path old_cwd;
    BPC_OutputFunction saved_debug = nullptr;
};

// The two volumes differ, so swapped groups would show. Slot 2 is empty and the others get
// distinct ids, from cID(61, 10) in slot 0 to cID(61, 13) in slot 3.
class FakeGame : public cKT_Prefs_Game {
public:
    float Get_Volume(int32_t group) const override { return group == 0 ? 0.3f : 0.8f; }
    cID Get_Hub_Widget(int32_t slot) const override {
        return slot == 2 ? cID() : cID(61, static_cast<uint16_t>(10 + slot));
    }
};
}  // namespace

TEST_F(Prefs, ARecordRoundTripsByteForByte) {
    const std::string bytes = Record(kSet);
    ASSERT_EQ(bytes.size(), KT_Prefs::SIZE);
    Write(bytes);
    KT_Prefs prefs;
    EXPECT_EQ(prefs.Load(), BPC_ERR_OK);
    EXPECT_EQ(prefs.loaded, 1);
    EXPECT_EQ(prefs.volume[0], 0.25f);
    EXPECT_EQ(prefs.volume[1], 1.0f);
    EXPECT_EQ(prefs.match_speed, 2);
    EXPECT_EQ(prefs.instant_result, 1);
    EXPECT_EQ(prefs.match_presentation, 0);
    EXPECT_EQ(prefs.event_popups, 0);
    EXPECT_EQ(prefs.hub_widgets[0], cID(5, 3));
    EXPECT_EQ(prefs.hub_widgets[1], cID());
    EXPECT_EQ(prefs.hub_widgets[3], cID(0xFFFF, 1));
    EXPECT_EQ(prefs.stored_quality, 2);

    // Without this the bytes read below could be those planted at the start rather than those Save
    // wrote.
    std::filesystem::remove(file);
    EXPECT_EQ(prefs.Save(), BPC_ERR_OK);
    EXPECT_EQ(TestFolder::Read(file), bytes);
    Expect_No_Temporary_File();
}

TEST_F(Prefs, OnlyWholeFieldsAreReadAndNothingPastTheRecord) {
    const std::string full = Record(kSet);
    KT_Prefs reference;
    ASSERT_EQ(Record(kSet), full);
    Write(full);
    ASSERT_EQ(reference.Load(), BPC_ERR_OK);
    const std::vector<uint32_t> set_words = Words(reference);
    reference.Reset();
    const std::vector<uint32_t> default_words = Words(reference);

    struct Size {
        size_t bytes;
        size_t whole_fields;
    };
    // 43 bytes hold ten whole fields and three bytes of the quality, which therefore keeps its
    // default of 1. Sizes 45 and 1 << 20 check that bytes beyond the 44th change nothing.
    const Size sizes[] = {{0, 0}, {1, 0}, {4, 1}, {20, 5}, {43, 10}, {44, 11}, {45, 11}, {1 << 20, 11}};
    for (const Size& s : sizes) {
        std::string bytes = full.substr(0, std::min(s.bytes, full.size()));
        // What follows the record is garbage that would fail every check if it were read.
        while (bytes.size() < s.bytes) bytes.push_back('\xFF');
        Write(bytes);
        KT_Prefs prefs;
        EXPECT_EQ(prefs.Load(), BPC_ERR_OK) << s.bytes;
        EXPECT_EQ(prefs.loaded, 1) << s.bytes;
        const std::vector<uint32_t> words = Words(prefs);
        // Fields below whole_fields must come from the file and the rest from Reset: with 20
        // bytes, the volumes, speed, instant result and presentation are read, while the pop-ups
        // stay at 1.
        for (size_t i = 0; i < words.size(); ++i)
            EXPECT_EQ(words[i], i < s.whole_fields ? set_words[i] : default_words[i]) << s.bytes << " bytes, field " << i;
    }
}

TEST_F(Prefs, ValuesOutsideTheirRangesTakeTheirDefaultsOrAreClamped) {
    const float inf = std::numeric_limits<float>::infinity();
    const float denormal = std::numeric_limits<float>::denorm_min();
    struct Case {
        const char* what;
        Fields fields;
        Fields expected;
    };
    // Starts from kSet and changes only what a case is about, so each case also proves that one
    // bad value leaves the other fields as the file had them.
    auto with = [](auto change) {
        Fields f = kSet;
        change(f);
        return f;
    };
    // Volumes are clamped but choices are not: 1.5 becomes 1.0, while speed 3 falls back to 1 and
    // not to the nearer 2, and quality -1 becomes medium and not low.
    const Case cases[] = {
        {"NaN volume", with([](Fields& f) { f.volume1 = std::nanf(""); }), with([](Fields& f) { f.volume1 = 0.5f; })},
        {"infinite volumes", with([&](Fields& f) { f.volume1 = inf, f.volume2 = -inf; }),
         with([](Fields& f) { f.volume1 = 1.0f, f.volume2 = 0.0f; })},
        {"volumes past the ends", with([](Fields& f) { f.volume1 = 1.5f, f.volume2 = -0.25f; }),
         with([](Fields& f) { f.volume1 = 1.0f, f.volume2 = 0.0f; })},
        {"denormal volumes", with([&](Fields& f) { f.volume1 = denormal, f.volume2 = -denormal; }),
         with([&](Fields& f) { f.volume1 = denormal, f.volume2 = 0.0f; })},
        {"speed 0", with([](Fields& f) { f.speed = 0; }), with([](Fields& f) { f.speed = 1; })},
        {"speed 3", with([](Fields& f) { f.speed = 3; }), with([](Fields& f) { f.speed = 1; })},
        {"options 2 and -1", with([](Fields& f) { f.instant = 2, f.presentation = -1, f.popups = INT32_MIN; }),
         with([](Fields& f) { f.instant = 0, f.presentation = 1, f.popups = 1; })},
        {"quality 3", with([](Fields& f) { f.quality = 3; }), with([](Fields& f) { f.quality = 1; })},
        {"quality -1", with([](Fields& f) { f.quality = -1; }), with([](Fields& f) { f.quality = 1; })},
        {"quality 0 kept", with([](Fields& f) { f.quality = 0; }), with([](Fields& f) { f.quality = 0; })},
        {"widget ids are not checked here", with([](Fields& f) { f.widgets[1] = 0xDEADBEEFu; }),
         with([](Fields& f) { f.widgets[1] = 0xDEADBEEFu; })},
    };
    for (const Case& c : cases) {
        Write(Record(c.fields));
        KT_Prefs prefs;
        EXPECT_EQ(prefs.Load(), BPC_ERR_OK) << c.what;
        EXPECT_EQ(prefs.loaded, 1) << c.what;
        uint8_t loaded[KT_Prefs::SIZE];
        prefs.Encode(loaded);
        // Comparing encoded bytes covers all fields at once and is stricter than comparing floats:
        // a volume of -0.0 would not pass for 0.0.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded), sizeof loaded), Record(c.expected)) << c.what;
    }
}

TEST_F(Prefs, AFileThatCannotBeOpenedIsNoError) {
    struct Case {
        const char* what;
        void (*plant)(const std::string& file);
    };
    const Case cases[] = {
        {"no file", [](const std::string&) {}},
        {"a folder in its place", [](const std::string& f) { std::filesystem::create_directories(f); }},
    };
    for (const Case& c : cases) {
        // Clears what the previous case planted; remove_all also takes a folder and accepts a path
        // that does not exist.
        std::filesystem::remove_all(file);
        c.plant(file);
        BPC_Error().ResetForTests();
        BPC_Error().DefineDefaultErrors();
        BPC_SETERROR(BPC_ERR_FILE_LOAD);  // as a failed open may leave it: cleared
        KT_Prefs prefs;
        // Values Reset would not leave, so the checks below show that Load goes back to the
        // defaults before it tries the file.
        prefs.volume[0] = 0.9f;
        prefs.loaded = 1;
        EXPECT_EQ(prefs.Load(), BPC_ERR_OK) << c.what;
        EXPECT_EQ(prefs.loaded, 0) << c.what;
        EXPECT_EQ(prefs.volume[0], 0.5f) << c.what;
    }
}

TEST_F(Prefs, SavingWhereNoFileCanBeWritten) {
    // A folder in the file's place: the record is written beside it, but the rename fails and says so.
    std::filesystem::create_directories(file);
    KT_Prefs prefs;
    // Unlike a failed open, a failed write is not cleared, so the caller sees it.
    EXPECT_EQ(prefs.Save(), BPC_ERR_FILE_WRITE);
    EXPECT_TRUE(std::filesystem::is_directory(file));
    Expect_No_Temporary_File();

    // No user folder: the open fails, which is no error, and nothing is written anywhere.
    BPC_Error().ResetForTests();
    // Save returns the current error, so the write error of the first half had to be reset before
    // this half can expect BPC_ERR_OK.
    BPC_Error().DefineDefaultErrors();
    // The path is still known here, so Save does attempt the open, and must not create the missing
    // folder to make it succeed.
    std::filesystem::remove_all(folder.Path("user"));
    EXPECT_EQ(prefs.Save(), BPC_ERR_OK);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("user")));
    // Nor while the user folder is unknown.
    BPC_Paths().Clear();
    EXPECT_EQ(KT_Prefs::Path(), "");
    EXPECT_EQ(prefs.Save(), BPC_ERR_OK);
    EXPECT_FALSE(std::filesystem::exists("prefs.bin"));
    // Joining an empty folder with "/prefs.bin" would name a file in the root; Path returns an
    // empty string instead and Save skips the open.
    EXPECT_FALSE(std::filesystem::exists("/prefs.bin"));
}

TEST_F(Prefs, AFatalErrorOutlivesAMissingFile) {
    BPC_Error().DefineDefaultErrors();
    // No record has been written in this test, so Load takes its failed-open branch, where only an
    // error that is not fatal is cleared.
    BPC_SETERROR(BPC_ERR_GENERIC);
    ASSERT_TRUE(BPC_Error().IsFatal());
    KT_Prefs prefs;
    EXPECT_EQ(prefs.Load(), BPC_ERR_GENERIC);
    EXPECT_TRUE(BPC_Error().IsFatal());
}

TEST_F(Prefs, TheStoreStepTakesTheGameAndWritesTheFile) {
    struct Case {
        int32_t quality_in_use;
        int32_t graphics;
        int32_t stored_quality;
        bool widgets_kept;
    };
    // The quality in use decides the widgets, the graphics choice the stored quality. In the first
    // case the game runs at low with graphics set: medium is stored, yet the slots are emptied. In
    // the third, high in use is still stored as medium, because the choice yields only low or
    // medium.
    const Case cases[] = {{0, 1, 1, false}, {1, 1, 1, true}, {2, 1, 1, true}, {1, 0, 0, true}, {0, 0, 0, false}};
    const FakeGame game;
    for (const Case& c : cases) {
        BPC_System().SetQuality(c.quality_in_use);
        KT_Option_Graphics = c.graphics;
        // All four options are set away from their defaults, so a field the store step missed
        // would show.
        KT_Option_Match_Speed = 2;
        KT_Option_Instant_Result = 1;
        KT_Option_Staff_Alerts = 0;
        KT_Option_Event_Popups = 0;
        KT_Prefs prefs;
        EXPECT_EQ(prefs.Store_From_Game(game), 1);

        // A second object reads the file back, so the values checked have been through the disk
        // and not just copied in memory.
        KT_Prefs read;
        ASSERT_EQ(read.Load(), BPC_ERR_OK);
        EXPECT_EQ(read.volume[0], 0.3f);
        EXPECT_EQ(read.volume[1], 0.8f);
        EXPECT_EQ(read.match_speed, 2);
        EXPECT_EQ(read.instant_result, 1);
        EXPECT_EQ(read.match_presentation, 0);
        EXPECT_EQ(read.event_popups, 0);
        EXPECT_EQ(read.stored_quality, c.stored_quality) << c.quality_in_use << "/" << c.graphics;
        for (int32_t slot = 0; slot < KT_Prefs::HUB_SLOTS; ++slot)
            EXPECT_EQ(read.hub_widgets[slot], c.widgets_kept ? game.Get_Hub_Widget(slot) : cID())
                << c.quality_in_use << " slot " << slot;
    }
    // The options are globals that TearDown does not touch; these are their initial values.
    KT_Option_Match_Speed = 1;
    KT_Option_Instant_Result = 0;
    KT_Option_Staff_Alerts = 1;
    KT_Option_Event_Popups = 1;
    KT_Option_Graphics = 1;
}

TEST_F(Prefs, SeededMutationsLoadAsCheckedValues) {
    const std::string valid = Record(kSet);
    KT_Prefs reference;
    Write(valid);
    ASSERT_EQ(reference.Load(), BPC_ERR_OK);
    const std::vector<uint32_t> valid_words = Words(reference);
    // The fixed seed gives the same engine sequence on each run, so the mutation number in a
    // failure message can be found again.
    std::mt19937 rng(44);
    for (int i = 0; i < 1500; ++i) {
        // Each round mutates the valid record afresh, so damage does not build up.
        const std::string bytes = fixtures::Mutate(valid, rng);
        Write(bytes);
        KT_Prefs prefs;
        ASSERT_EQ(prefs.Load(), BPC_ERR_OK);
        // The flag tells that the file was opened, not that its contents were good.
        ASSERT_EQ(prefs.loaded, 1);
        for (float v : prefs.volume) {
            EXPECT_FALSE(std::isnan(v));
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
        EXPECT_TRUE(prefs.match_speed == 1 || prefs.match_speed == 2);
        for (int32_t option : {prefs.instant_result, prefs.match_presentation, prefs.event_popups})
            EXPECT_TRUE(option == 0 || option == 1);
        EXPECT_TRUE(prefs.stored_quality >= 0 && prefs.stored_quality <= 2);
        // A field whose four bytes came through unchanged reads as before.
        const std::vector<uint32_t> words = Words(prefs);
        for (size_t k = 0; k < words.size(); ++k) {
            // The size test comes first because compare throws when its start lies past the end of
            // the string. For the quality, k is 10: the file must have 44 bytes, and bytes 40 to
            // 43 are compared.
            if (bytes.size() >= 4 * (k + 1) && bytes.compare(4 * k, 4, valid, 4 * k, 4) == 0) {
                EXPECT_EQ(words[k], valid_words[k]) << "mutation " << i << ", field " << k;
            }
        }
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
