/** @file KT_SeasonRun_Saves_test.cpp A new game on the sample world saved in the middle of its season, loaded into a fresh core and played on. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "KT_DayState.h"
#include "KT_SaveCompare.h"
#include "KT_SeasonRun.h"
#include "TestFolder.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using season_test::Message_Note;
using season_test::Result;
using season_test::Season_Log;

constexpr int32_t SEED = 4711;
constexpr BPC_PackedTime SAVE_DAY = Make_Packed_Time(9, 12, 2011);

[[maybe_unused]] BPC_PackedTime Played_On(BPC_PackedTime day, int days) {
    for (int i = 0; i < days; ++i) Increment_Day(&day);
    return day;
}

// What a game left at its end beyond the season's log.
struct Ending {
    std::vector<std::string> inbox;  // the informer's messages as they stand
    int32_t saved = -1;              // the game saved once more at its end
};

std::vector<std::string> Inbox_Of(cKT_Core& core) {
    std::vector<std::string> out;
    for (int32_t line = 1; line <= static_cast<int32_t>(core.informer.GetLines().GetHighest()); ++line) {
        const cKT_IMBase* message = core.informer.Item_At(line);
        if (message == nullptr) continue;
        out.push_back(std::to_string(line) + ":" + std::to_string(message->Type) + ":" +
                      std::to_string(message->Template_Index) + ":" + std::to_string(message->Source_ID.GetValue()) +
                      ":" + std::to_string(message->Extra_ID) + ":" + message->Text);
    }
    return out;
}

std::string Unpacked_Save(const std::string& path) {
    return save_compare::Joined(save_compare::Unpack_Chunks(save_compare::Read_File(path)));
}

// One game played through, saved in the middle of its season; then that save loaded into a fresh core, saved
// again at once, and played on to the same last day.
class SeasonRunSaves : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        unbroken = new Season_Log;
        resumed = new Season_Log;
        unbroken_end = new Ending;
        resumed_end = new Ending;
        {
            season_test::Game game;
            game.save_day = SAVE_DAY;
            game.save_path = folder->Path("middle.sav");
            game.Play_New_Game(SEED, *unbroken);
            End(game, "unbroken_end.sav", *unbroken_end);
        }
        BPC_Error().ResetForTests();
        {
            season_test::Game game;
            loaded = game.Load_Game(folder->Path("middle.sav"));
            if (loaded != BPC_ERR_OK) return;
            saved_again = game.Save_To(folder->Path("again.sav"));
            game.Play_Season(*resumed);
            End(game, "resumed_end.sav", *resumed_end);
        }
    }
    static void TearDownTestSuite() {
        delete unbroken;
        delete resumed;
        delete unbroken_end;
        delete resumed_end;
        unbroken = resumed = nullptr;
        unbroken_end = resumed_end = nullptr;
        Season_Suite::TearDownTestSuite();
    }
    static void End(season_test::Game& game, const std::string& name, Ending& ending) {
        ending.inbox = Inbox_Of(*game.core);
        ending.saved = game.Save_To(folder->Path(name));
    }
    static std::string Unpacked(const std::string& name) { return Unpacked_Save(folder->Path(name)); }

    static inline Season_Log* unbroken = nullptr;
    static inline Season_Log* resumed = nullptr;
    static inline Ending* unbroken_end = nullptr;
    static inline Ending* resumed_end = nullptr;
    static inline int32_t loaded = -1;
    static inline int32_t saved_again = -1;
};

TEST_F(SeasonRunSaves, TheMiddleOfTheSeasonLoadsAndSavesTheSameBytes) {
    ASSERT_EQ(unbroken->saved, BPC_ERR_OK);
    ASSERT_EQ(loaded, BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    ASSERT_EQ(saved_again, BPC_ERR_OK);
    const std::string first = Unpacked("middle.sav"), second = Unpacked("again.sav");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << save_compare::Differences(first, second);
    EXPECT_TRUE(save_compare::Read_File(folder->Path("middle.sav")) == save_compare::Read_File(folder->Path("again.sav")));
}

TEST_F(SeasonRunSaves, TheLoadedGameEndsItsSeasonAsTheUnbrokenOne) {
    ASSERT_EQ(loaded, BPC_ERR_OK);
    EXPECT_TRUE(resumed->problems.empty());
    std::vector<Result> after;
    for (const Result& r : unbroken->results)
        if (r.date > SAVE_DAY) after.push_back(r);
    std::vector<Result> resumed_after;
    for (const Result& r : resumed->results)
        if (r.date > SAVE_DAY) resumed_after.push_back(r);
    ASSERT_FALSE(after.empty());
    EXPECT_TRUE(resumed_after == after);
    EXPECT_TRUE(resumed->final_tables == unbroken->final_tables);
    EXPECT_EQ(resumed->league_after, unbroken->league_after);
    EXPECT_EQ(resumed->balance_end, unbroken->balance_end);
    // The save held the messages still on their way; the user reads the same messages, in the same words, from
    // the same senders on the same days.
    const auto read_after_save = [](const std::vector<Message_Note>& notes) {
        std::vector<Message_Note> out;
        for (const Message_Note& note : notes)
            if (note.read > SAVE_DAY) out.push_back(note);
        return out;
    };
    const std::vector<Message_Note> read_after = read_after_save(unbroken->inbox);
    ASSERT_FALSE(read_after.empty());
    EXPECT_EQ(season_test::First_Difference(read_after_save(resumed->inbox), read_after), "");
    EXPECT_EQ(resumed_end->inbox, unbroken_end->inbox);
    EXPECT_EQ(resumed_end->saved, BPC_ERR_OK);
}

// A game saved on a day, loaded into a fresh core and played on three weeks: each day the same as the game that
// never stopped, fixture by fixture and record by record; its save made at once is the save it came from, and the
// user reads the same messages in the same order. 30 July: the summer's transfers before the first match; 9 December:
// the middle of the season.
class SeasonRunResumed : public season_test::Season_Suite {};

TEST_F(SeasonRunResumed, AGameLoadedOnItsSaveDayPlaysOnAsTheUnbrokenOne) {
    constexpr int DAYS = 21;
    for (const BPC_PackedTime day : {Make_Packed_Time(30, 7, 2011), SAVE_DAY}) {
        SCOPED_TRACE(day_state::Date_Text(day));
        BPC_Error().ResetForTests();
        const day_state::Resumed r =
            day_state::Play_Resumed(SEED, day, DAYS, folder->Path("resumed.sav"), folder->Path("resumed_again.sav"));
        ASSERT_EQ(r.loaded, BPC_ERR_OK) << r.first_difference << " " << BPC_Error().GetMessage().c_str();
        EXPECT_EQ(r.bytes_difference, "");
        EXPECT_EQ(r.first_difference, "");
        EXPECT_EQ(r.played, DAYS);
        EXPECT_EQ(r.inbox_difference, "");
    }
    BPC_Error().ResetForTests();
}

#ifdef NDEBUG
// Every day of a stretch saved on the sample world, each save played on beside the unbroken game as the large
// world's are (LargeSeason). Long: run by scripts/save-days, which names the stretches in KT_SAVE_DAYS.
class SeasonRunEachDay : public season_test::Season_Suite {};

TEST_F(SeasonRunEachDay, EveryDaysSaveOfAStretchPlaysOnAsTheUnbrokenGame) {
    const char* asked = std::getenv("KT_SAVE_DAYS");
    if (asked == nullptr) GTEST_SKIP() << "run by scripts/save-days";
    int run = 0;
    const std::string report = day_state::Play_Stretches(SEED, asked, run, [](BPC_PackedTime day) {
        return folder->Path("day-" + std::to_string(day) + ".sav");
    });
    EXPECT_GT(run, 0) << "no stretch named " << asked;
    EXPECT_EQ(report, "");
}
#endif

// The same game three ways: played through without a save; played through with saves on several days; and
// loaded from each of those saves and played on. Each day's state is compared with the unsaved game's. Two
// seasons' play: too long for the checked builds, so built only where it takes seconds.
#ifdef NDEBUG
constexpr BPC_PackedTime FIRST_COMPARED = Make_Packed_Time(1, 8, 2011);
constexpr BPC_PackedTime LAST_COMPARED = Make_Packed_Time(31, 5, 2012);
constexpr int LOADED_DAYS = 3;  // days a game loaded in the season plays before it is left

// One game of the suite: how it went, and where its state first parted from the unsaved game's.
struct Game_Run {
    int32_t result = -1;                     // the start's or the load's
    std::vector<BPC_PackedTime> saved_days;  // the days it saved on, each saved cleanly
    BPC_PackedTime last_day = 0;
    std::string first_difference;            // "day: section, record, field", empty while the same
    Season_Log log;
};

class SavingLeavesTheGame : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        unsaved = new Game_Run;
        saving = new Game_Run;
        loaded = new std::vector<Game_Run>;
        states = new std::map<BPC_PackedTime, day_state::State>;
        Play_Through(*unsaved, {});
        if (states->empty()) return;
        Find_Days();
        Play_Through(*saving, save_days);
        for (BPC_PackedTime day : saving->saved_days) {
            loaded->emplace_back();
            Play_Loaded(day, loaded->back());
        }
    }
    static void TearDownTestSuite() {
        delete unsaved;
        delete saving;
        delete loaded;
        delete states;
        unsaved = saving = nullptr;
        loaded = nullptr;
        states = nullptr;
        Season_Suite::TearDownTestSuite();
    }
    static std::string Saved(const std::string& name, BPC_PackedTime day) {
        return folder->Path(name + std::to_string(day) + ".sav");
    }
    static std::string Unpacked(const std::string& path) { return Unpacked_Save(path); }

    // The end of the user's day as the front end has it (he reads his messages), then the day's state: kept
    // from the unsaved game, compared in the others.
    static bool End_Of_Day(season_test::Game& game, Game_Run& run) {
        game.Read_Inbox(run.log);
        const BPC_PackedTime today = game.core->clock.packed_now;
        run.last_day = today;
        if (today < FIRST_COMPARED) return true;
        day_state::State state = day_state::Read(*game.core);
        if (&run == unsaved) {
            (*states)[today] = std::move(state);
            return true;
        }
        const auto theirs = states->find(today);
        const std::string difference =
            theirs == states->end() ? "not in the unsaved game" : day_state::First_Difference(theirs->second, state);
        if (!difference.empty()) run.first_difference = std::to_string(today) + ": " + difference;
        return difference.empty();
    }

    // A new game to the last compared day, saving after each of `days`; it saves at its end too.
    static void Play_Through(Game_Run& run, const std::vector<BPC_PackedTime>& days) {
        BPC_Error().ResetForTests();
        season_test::Game game;
        run.result = game.Start(SEED);
        if (run.result != BPC_ERR_OK) return;
        game.Take_Home_Club();
        while (game.core->clock.packed_now != LAST_COMPARED) {
            if (!game.Play_Day()) return;
            if (&run == unsaved && game.user_matches > static_cast<int32_t>(match_days.size()))
                match_days.push_back(game.core->clock.packed_now);
            if (!End_Of_Day(game, run)) return;
            const BPC_PackedTime today = game.core->clock.packed_now;
            if (std::find(days.begin(), days.end(), today) != days.end() &&
                game.Save_To(Saved("saving", today)) == BPC_ERR_OK)
                run.saved_days.push_back(today);
        }
        Note_Problems(run);
        game.Save_To(Saved(&run == unsaved ? "unsaved" : "saving", LAST_COMPARED));
    }

    // The game loaded from the saving game's save of the day: a few days, or to the end from the last save.
    static void Play_Loaded(BPC_PackedTime day, Game_Run& run) {
        BPC_Error().ResetForTests();
        season_test::Game game;
        run.result = game.Load_Game(Saved("saving", day));
        if (run.result != BPC_ERR_OK) return;
        const bool to_the_end = day == save_days.back();
        for (int played = 0; to_the_end ? game.core->clock.packed_now != LAST_COMPARED : played < LOADED_DAYS; ++played) {
            if (!game.Play_Day() || !End_Of_Day(game, run)) return;
        }
        Note_Problems(run);
        if (to_the_end) game.Save_To(Saved("loaded", LAST_COMPARED));
    }

    static void Note_Problems(Game_Run& run) {
        for (const std::string& line : season_test::Game::Lines())
            if (season_test::Is_Problem(line)) run.log.problems.push_back(line);
        season_test::Game::Lines().clear();
    }

    // From the unsaved game: the evening of the user's first match day of the season, the middle of the
    // season, and the day before his last match of the season.
    static void Find_Days() {
        const auto first_match = std::find_if(match_days.begin(), match_days.end(),
                                              [](BPC_PackedTime day) { return day >= FIRST_COMPARED; });
        if (first_match == match_days.end()) return;
        const BPC_PackedTime season_end = match_days.back();
        BPC_PackedTime day_before = 0;
        for (const auto& [date, state] : *states)
            if (date < season_end) day_before = date;
        if (*first_match < SAVE_DAY && SAVE_DAY < day_before) save_days = {*first_match, SAVE_DAY, day_before};
    }

    static inline Game_Run* unsaved = nullptr;
    static inline Game_Run* saving = nullptr;
    static inline std::vector<Game_Run>* loaded = nullptr;
    static inline std::map<BPC_PackedTime, day_state::State>* states = nullptr;
    static inline std::vector<BPC_PackedTime> match_days;
    static inline std::vector<BPC_PackedTime> save_days;
};

TEST_F(SavingLeavesTheGame, AGameThatSavesPlaysEachDayAsTheGameThatNeverSaves) {
    ASSERT_EQ(unsaved->result, BPC_ERR_OK);
    ASSERT_EQ(unsaved->last_day, LAST_COMPARED);
    EXPECT_TRUE(unsaved->log.problems.empty()) << unsaved->log.problems.front();
    ASSERT_EQ(save_days.size(), 3u) << match_days.size() << " league match days, the first "
                                    << (match_days.empty() ? 0 : match_days.front()) << ", the last "
                                    << (match_days.empty() ? 0 : match_days.back()) << "; " << states->size()
                                    << " days of " << (states->empty() ? 0 : states->begin()->second.size()) << " records";
    EXPECT_EQ(saving->saved_days, save_days);
    EXPECT_EQ(saving->first_difference, "");
    EXPECT_EQ(saving->last_day, LAST_COMPARED);
    EXPECT_EQ(season_test::First_Difference(saving->log.inbox, unsaved->log.inbox), "");
    // Saved at the end, both games write the same bytes.
    const std::string theirs = Unpacked(Saved("unsaved", LAST_COMPARED)), ours = Unpacked(Saved("saving", LAST_COMPARED));
    ASSERT_FALSE(theirs.empty());
    EXPECT_TRUE(theirs == ours) << save_compare::Differences(theirs, ours);
}

TEST_F(SavingLeavesTheGame, AGameLoadedFromEachSavePlaysOnAsTheGameThatNeverSaves) {
    ASSERT_EQ(loaded->size(), 3u);
    for (size_t i = 0; i < loaded->size(); ++i) {
        const Game_Run& run = (*loaded)[i];
        SCOPED_TRACE(save_days[i]);
        ASSERT_EQ(run.result, BPC_ERR_OK);
        EXPECT_EQ(run.first_difference, "");
        EXPECT_TRUE(run.log.problems.empty()) << run.log.problems.front();
        EXPECT_EQ(run.last_day, i + 1 < loaded->size() ? Played_On(save_days[i], LOADED_DAYS) : LAST_COMPARED);
    }
    // The season's end saved from the game loaded the day before its last match.
    const std::string theirs = Unpacked(Saved("unsaved", LAST_COMPARED)), ours = Unpacked(Saved("loaded", LAST_COMPARED));
    ASSERT_FALSE(theirs.empty());
    EXPECT_TRUE(theirs == ours) << save_compare::Differences(theirs, ours);
}

#endif

// The same game as SeasonRunSaves' played only to its save of the middle of the season, whose cut and damaged
// copies are loaded: a suite of its own, as the whole season and all the loads took over a minute together.
class SeasonRunSaveDamage : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        season_test::Season_Log log;
        season_test::Game game;
        game.save_day = SAVE_DAY;
        game.save_path = folder->Path("middle.sav");
        game.last_day = SAVE_DAY;
        game.Play_New_Game(SEED, log);
        saved = log.saved;
        BPC_Error().ResetForTests();
    }
    static std::string Unpacked(const std::string& name) { return Unpacked_Save(folder->Path(name)); }

    static inline int32_t saved = -1;
};

// A save cut where a block starts is refused; the sections before the cut were taken, so no day may run on
// the game, even once the error is cleared.
TEST_F(SeasonRunSaveDamage, ASaveCutShortIsRefusedAndNoDayRunsAfterIt) {
    ASSERT_EQ(saved, BPC_ERR_OK);
    const std::string stream = Unpacked("middle.sav");
    const std::vector<save_compare::Block> blocks = save_compare::Blocks_Of(stream);
    for (const char* tag : {"COMP_SYS", "PLAYER", "INFORMER", "CHECKSUM"}) {
        SCOPED_TRACE(tag);
        const auto block = std::find_if(blocks.begin(), blocks.end(), [&](const save_compare::Block& b) { return b.tag == tag; });
        ASSERT_NE(block, blocks.end());
        BPC_Error().ResetForTests();
        ASSERT_TRUE(save_compare::Write_File(folder->Path("cut.sav"),
                                             save_compare::Pack_Chunks({stream.substr(0, block->body - cSS_BlockHeader::SIZE)})));
        season_test::Game game;
        EXPECT_NE(game.Load_Game(folder->Path("cut.sav")), BPC_ERR_OK);
        EXPECT_TRUE(BPC_ISFATAL());
        const KT_GameTime before = game.core->clock.now;
        BPC_Error().ResetForTests();
        game.core->Tick(cKT_Core::DAY_MINUTES);
        EXPECT_EQ(game.core->clock.now, before);
        EXPECT_EQ(game.core->initialised, 0);
    }
    BPC_Error().ResetForTests();
}

// Where a seeded damage lands: anywhere in one block picked at random, so that every section's loader meets it
// and not only the largest.
size_t Somewhere_In(const std::vector<save_compare::Block>& blocks, std::mt19937& random) {
    const auto below = [&random](size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    const save_compare::Block& block = blocks[below(blocks.size())];
    const size_t start = block.body - cSS_BlockHeader::SIZE;
    // Headers and the first records hold the counts and sizes: they are hit as often as the rest.
    const size_t span = below(2) == 0 ? std::min<size_t>(block.size, 128) : block.size;
    return start + below(cSS_BlockHeader::SIZE + span);
}

// One damaged copy of the save: a cut file, or its stream with bytes flipped, a word replaced, bytes removed or
// bytes put in, then packed again.
std::string Damaged(const std::string& file, const std::string& stream, std::mt19937& random, int round) {
    const auto below = [&random](size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    if (round % 6 == 0) return file.substr(0, below(file.size()));
    std::string bytes = stream;
    const size_t at = Somewhere_In(save_compare::Blocks_Of(stream), random);
    switch (round % 6) {
        case 1:
            for (size_t n = 1 + below(3); n > 0; --n) bytes[std::min(at + below(8), bytes.size() - 1)] ^= static_cast<char>(1 << below(8));
            break;
        case 2: {
            static const uint32_t WORDS[] = {0, 1, 2, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 65535, 65536, 1000000,
                                             cID(KTCORE_TYPEID_Player, 1).GetValue(), cID(KTCORE_TYPEID_Club, 9999).GetValue()};
            uint8_t word[4];
            BPC_PutU32(word, WORDS[below(std::size(WORDS))]);
            const size_t aligned = std::min(at & ~size_t{3}, bytes.size() - 4);
            bytes.replace(aligned, 4, reinterpret_cast<const char*>(word), 4);
            break;
        }
        case 3:
            bytes.erase(at, 1 + below(40));
            break;
        case 4:
            bytes.insert(at, std::string(1 + below(40), static_cast<char>(below(256))));
            break;
        default:
            bytes[at] = static_cast<char>(below(256));
            break;
    }
    return save_compare::Pack_Chunks({bytes});
}

// Every damaged save is refused with the core's error, and then no day runs on what was half read; or it loads
// into a game that plays on and saves again.
TEST_F(SeasonRunSaveDamage, DamagedMidSeasonSavesAreRefusedOrPlayOn) {
    ASSERT_EQ(saved, BPC_ERR_OK);
    const std::string file = save_compare::Read_File(folder->Path("middle.sav"));
    const std::string stream = Unpacked("middle.sav");
    ASSERT_FALSE(stream.empty());
    ASSERT_GT(save_compare::Blocks_Of(stream).size(), 37u);
    std::mt19937 random(71);
    int refused = 0;
    for (int round = 0; round < 36; ++round) {
        SCOPED_TRACE(round);
        BPC_Error().ResetForTests();
        ASSERT_TRUE(save_compare::Write_File(folder->Path("damaged.sav"), Damaged(file, stream, random, round)));
        season_test::Game game;
        const int32_t result = game.Load_Game(folder->Path("damaged.sav"));
        ASSERT_NE(game.core, nullptr);
        cKT_Core& core = *game.core;
        if (BPC_ISFATAL()) {
            ++refused;
            EXPECT_NE(result, BPC_ERR_OK);
            const KT_GameTime before = core.clock.now;
            // Even with the error cleared, nothing may run on a game the load left half read.
            BPC_Error().ResetForTests();
            core.Tick(cKT_Core::DAY_MINUTES);
            EXPECT_EQ(core.clock.now, before);
            EXPECT_EQ(core.initialised, 0);
            continue;
        }
        for (int day = 0; day < 3 && game.Play_Day(); ++day) {
        }
        if (!BPC_ISFATAL()) {
            EXPECT_EQ(game.Save_To(folder->Path("damaged_again.sav")), BPC_ERR_OK);
        }
    }
    EXPECT_GT(refused, 0);
    BPC_Error().ResetForTests();
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
