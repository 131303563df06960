/** @file KT_SaveReplay_test.cpp Games loaded in the middle of the season and played on, saved day by day and compared whole with the unbroken game's saves of the same days. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "KT_DayState.h"
#include "KT_SaveCompare.h"
#include "KT_SeasonRun.h"
#include "TestFolder.h"
#include "cKT_Club.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr int32_t SEED = 4711;
// A Friday: the next day is a league match day, which the user plays after the day's stages.
constexpr BPC_PackedTime SAVE_DAY = Make_Packed_Time(14, 10, 2011);
constexpr int DAYS = 11;

// A resumed game: its load, how far it played, and where its first save that differs from the unbroken
// game's of the same day differs (empty when all matched).
struct Replay {
    int32_t loaded = -1;
    int last_day = 0;
    std::string first_difference;
    std::string first_state_difference;  // from the game that never saved: "day N: section, record, field"
    int pending_matches = 0;  // clubs whose last league match was waiting for its history line just after the load
};

// A club whose history was made full, ending with the match it played on the evening of the save, after the load
// and after the next day.
struct Full_History {
    uint16_t club = 0;
    uint32_t fixture = 0;
    bool pending_after_load = true;
    int32_t lines_next_day = -1;
    uint32_t last_fixture_next_day = 0;
};

// One game played to the save day and then on for DAYS days without a save; the same game saved after each of
// those days; a game loaded from its save of the save day and played on beside it; and a game loaded from that
// game's save of the next day, a match day cut before the day's history was written. Every day's state of the
// last three is compared with the unsaved game's.
class SaveReplay : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        resumed = new Replay;
        reloaded = new Replay;
        saving = new Replay;
        states = new std::vector<day_state::State>;
        full = new Full_History;
        {
            season_test::Game game;
            if (game.Start(SEED) != BPC_ERR_OK) return;
            game.Take_Home_Club();
            while (game.core->clock.packed_now != SAVE_DAY)
                if (!game.Play_Day()) return;
            for (int day = 0; day <= DAYS; ++day) {
                if (day > 0 && !game.Play_Day()) return;
                states->push_back(day_state::Read(*game.core));
            }
        }
        BPC_Error().ResetForTests();
        {
            season_test::Game game;
            if (game.Start(SEED) != BPC_ERR_OK) return;
            game.Take_Home_Club();
            while (game.core->clock.packed_now != SAVE_DAY)
                if (!game.Play_Day()) return;
            for (int day = 0; day <= DAYS; ++day) {
                if (day > 0 && !game.Play_Day()) return;
                Compare_State(*game.core, day, *saving);
                if (game.Save_To(Saved("a", day)) != BPC_ERR_OK) return;
                unbroken_days = day;
            }
        }
        Play_On(Saved("a", 0), 0, "b", *resumed);
        Play_On(Saved("b", 1), 1, "c", *reloaded);
        Fill_History(Saved("a", 1), *full);
    }
    static void TearDownTestSuite() {
        delete resumed;
        delete reloaded;
        delete saving;
        delete states;
        delete full;
        resumed = reloaded = saving = nullptr;
        states = nullptr;
        full = nullptr;
        Season_Suite::TearDownTestSuite();
    }

    static std::string Saved(const std::string& game, int day) { return folder->Path(game + std::to_string(day) + ".sav"); }
    static std::string Unpacked(const std::string& path) {
        return save_compare::Joined(save_compare::Unpack_Chunks(save_compare::Read_File(path)));
    }

    // Notes the first day whose state is not the unsaved game's.
    static void Compare_State(cKT_Core& core, int day, Replay& replay) {
        if (!replay.first_state_difference.empty()) return;
        const std::string difference = static_cast<size_t>(day) < states->size()
                                           ? day_state::First_Difference((*states)[static_cast<size_t>(day)], day_state::Read(core))
                                           : "the unsaved game did not reach it";
        if (!difference.empty()) replay.first_state_difference = "day " + std::to_string(day) + ": " + difference;
    }

    // Loads the save of `day` into a fresh game and plays it to the last day, comparing each day's save.
    static void Play_On(const std::string& save, int day, const std::string& name, Replay& replay) {
        BPC_Error().ResetForTests();
        if (day > unbroken_days) return;
        season_test::Game game;
        replay.loaded = game.Load_Game(save);
        if (replay.loaded != BPC_ERR_OK) return;
        for (int32_t line = 1; line <= game.core->clubs.GetHighest(); ++line)
            if (const cKT_Club* club = game.core->clubs.Get(line); club != nullptr && club->last_opponent.GetItemIndex() != 0)
                ++replay.pending_matches;
        for (int next = day + 1; next <= unbroken_days; ++next) {
            if (!game.Play_Day()) return;
            Compare_State(*game.core, next, replay);
            if (game.Save_To(Saved(name, next)) != BPC_ERR_OK) return;
            replay.last_day = next;
            const std::string theirs = Unpacked(Saved("a", next)), ours = Unpacked(Saved(name, next));
            if (theirs.empty() || theirs != ours) {
                replay.first_difference = "day " + std::to_string(next) + ":\n" + save_compare::Differences(theirs, ours);
                return;
            }
        }
    }

    // Loads the match-day evening's save, fills the history of a club waiting for its line up to the last line,
    // which names today's match, saves that, loads it again and plays the next day.
    static void Fill_History(const std::string& save, Full_History& out) {
        BPC_Error().ResetForTests();
        if (unbroken_days < 1) return;
        {
            season_test::Game game;
            if (game.Load_Game(save) != BPC_ERR_OK) return;
            for (int32_t line = 1; line <= game.core->clubs.GetHighest() && out.club == 0; ++line) {
                cKT_Club* club = game.core->clubs.Get(line);
                if (club == nullptr || club->last_opponent.GetItemIndex() == 0) continue;
                for (int32_t i = 0; i < cKT_Club::HISTORY_SIZE; ++i)
                    club->history[i] = cKT_Club_History_Entry{1, club->last_opponent.GetItemIndex(), 1000u + static_cast<uint32_t>(i)};
                club->history[cKT_Club::HISTORY_SIZE - 1].fixture = club->last_fixture;
                club->history_count = cKT_Club::HISTORY_SIZE;
                out.club = static_cast<uint16_t>(line);
                out.fixture = club->last_fixture;
            }
            if (out.club == 0 || game.Save_To(Saved("d", 1)) != BPC_ERR_OK) return;
        }
        season_test::Game game;
        if (game.Load_Game(Saved("d", 1)) != BPC_ERR_OK) return;
        const cKT_Club* club = game.core->clubs.Get(out.club);
        if (club == nullptr) return;
        out.pending_after_load = club->last_opponent.GetItemIndex() != 0;
        if (!game.Play_Day()) return;
        out.lines_next_day = club->history_count;
        out.last_fixture_next_day = club->history[cKT_Club::HISTORY_SIZE - 1].fixture;
    }

    static inline int unbroken_days = -1;
    static inline Replay* resumed = nullptr;
    static inline Replay* reloaded = nullptr;
    static inline Replay* saving = nullptr;
    static inline std::vector<day_state::State>* states = nullptr;
    static inline Full_History* full = nullptr;
};

TEST_F(SaveReplay, AGameSavedEveryDayPlaysEachDayAsTheGameThatNeverSaves) {
    ASSERT_EQ(states->size(), static_cast<size_t>(DAYS + 1));
    ASSERT_EQ(unbroken_days, DAYS);
    EXPECT_EQ(saving->first_state_difference, "");
}

TEST_F(SaveReplay, AGameLoadedInTheSeasonSavesTheUnbrokenGamesBytesEveryDay) {
    ASSERT_EQ(unbroken_days, DAYS);
    ASSERT_EQ(resumed->loaded, BPC_ERR_OK);
    EXPECT_EQ(resumed->first_difference, "");
    EXPECT_EQ(resumed->first_state_difference, "");
    EXPECT_EQ(resumed->last_day, DAYS);
}

// The user's match is played after the clubs' day stage: a save of that evening holds its result but not yet
// the history lines it gives both clubs.
TEST_F(SaveReplay, ASaveOfAMatchDayEveningAfterALoadPlaysOnAsTheUnbrokenGame) {
    ASSERT_EQ(reloaded->loaded, BPC_ERR_OK);
    EXPECT_GT(reloaded->pending_matches, 0);
    EXPECT_EQ(reloaded->first_difference, "");
    EXPECT_EQ(reloaded->first_state_difference, "");
    EXPECT_EQ(reloaded->last_day, DAYS);
}

// Its history already ends with the match: the load does not note the match again, and the next day adds nothing.
TEST_F(SaveReplay, AFullHistoryEndingWithTheEveningsMatchIsNotNotedAgainAfterALoad) {
    ASSERT_NE(full->club, 0);
    EXPECT_FALSE(full->pending_after_load);
    EXPECT_EQ(full->lines_next_day, cKT_Club::HISTORY_SIZE);
    EXPECT_EQ(full->last_fixture_next_day, full->fixture);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
