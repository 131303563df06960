/** @file cUIP_SpreadSheet_lineup_test.cpp The line-up sheet's swaps against a game holding a team selection and a
 * side in the match engine. */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cNDS_Store.h"
#include "cUIP_GameLink.h"
#include "cUIP_SpreadSheet.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
constexpr uint16_t kPlayerType = 7003;
constexpr int32_t kRows = 18;

// Item indices start at 100, so no player has index 0, which Name prints as "-". Name takes the
// 100 off again: Player(12) is item 112 and prints as "12".
cID Player(int32_t n) { return cID(kPlayerType, static_cast<uint16_t>(100 + n)); }
std::string Name(cID id) { return id.GetItemIndex() == 0 ? "-" : std::to_string(id.GetItemIndex() - 100); }

// Rows 0-10 the starters, 11-16 six of the seven substitutes, row 17 a squad player outside the selection.
class LineUpGame : public cUIP_GameLink {
public:
    // The stage decides what the game answers: the user's side exists from BEFORE_KICK_OFF on, but
    // squad facts and substitutions are given only in PLAYING.
    enum Stage { NO_MATCH, BEFORE_KICK_OFF, PLAYING };
    LineUpGame() {
        for (int32_t i = 0; i < 11; ++i) starters[i] = Player(i);
        // The seventh bench slot keeps its default ID. Player 17 gets no slot in the selection but
        // does belong to the match side below.
        for (int32_t i = 0; i < 6; ++i) bench[i] = Player(11 + i);
        for (int32_t i = 0; i < kRows; ++i) side[i] = Player(i);
    }
    bool IsUserSidePlaying() const override { return stage == PLAYING; }
    // Before play nobody is found. In play a player is found if he is in the side and is not the
    // one a test named as missing; the other facts depend on that.
    UIP_SquadPlayerFacts FindSquadPlayer(cID player) const override {
        UIP_SquadPlayerFacts facts;
        if (stage != PLAYING) return facts;
        facts.found = std::find(std::begin(side), std::end(side), player) != std::end(side) && player != missing;
        facts.has_side = facts.found;
        facts.substituted = facts.found && player == substituted;
        return facts;
    }
    int32_t CountUserSubstitutions() const override { return stage == PLAYING ? substitutions : 0; }
    bool HasTeamSelection() const override { return has_selection; }
    int32_t FindStarter(cID player) const override { return Find(starters, 11, player); }
    int32_t FindSubstitute(cID player) const override { return Find(bench, 7, player); }
    // Each call that changes something adds a line to the log, so a test can compare which calls
    // were made and in what order.
    void SetStarter(int32_t slot, cID player) override {
        starters[slot] = player;
        log.push_back("starter " + std::to_string(slot) + " = " + Name(player));
    }
    void SetSubstitute(int32_t slot, cID player) override {
        bench[slot] = player;
        log.push_back("bench " + std::to_string(slot) + " = " + Name(player));
    }
    void CopySelectionToTactic() override { log.push_back("tactic"); }
    bool HasUserSide() const override { return stage != NO_MATCH; }
    int32_t GetPlayState() const override { return stage == PLAYING ? 4 : stage == BEFORE_KICK_OFF ? 1 : 0; }
    // Unlike the substituted flag, a sending-off is also reported before kick-off, which one of
    // the refused cases relies on.
    bool IsSentOff(cID player) const override { return stage != NO_MATCH && player == sent_off; }
    void SwapSidePlayers(int32_t a, int32_t b) override {
        std::swap(side[a], side[b]);
        log.push_back("engine " + std::to_string(a) + " <> " + std::to_string(b));
    }
    // Only logged: the side array stays as it was, so a test sees this call in the log alone.
    void PlaceSubstitute(int32_t bench_index, int32_t slot) override {
        log.push_back("on " + std::to_string(bench_index) + " at " + std::to_string(slot));
    }
    void SetUpUserSide() override { log.push_back("set up"); }

    Stage stage = NO_MATCH;
    bool has_selection = true;
    int32_t substitutions = 0;
    // Left at their defaults, these match none of the players, whose item indices start at 100. A
    // test sets one to make a swap fail.
    cID missing, substituted, sent_off;
    cID starters[11], bench[7], side[kRows];
    std::vector<std::string> log;

private:
    // Answers the slot, or -1 for a player who is in none. This is how a squad player such as
    // number 17 is told from a starter or substitute.
    static int32_t Find(const cID* slots, int32_t count, cID player) {
        for (int32_t i = 0; i < count; ++i)
            if (slots[i] == player) return i;
        return -1;
    }
};

class LineUpSwaps : public ::testing::Test {
protected:
    void SetUp() override {
        UI_SetGameLink(&game);
        sheet.GetNDSID().SetContextField(3, cUIP_SpreadSheet::LINE_UP_FIELD);
        FillStore(cNDS_Base_Store::ID);
    }
    void TearDown() override { UI_SetGameLink(nullptr); }
    void FillStore(int32_t kind) {
        cNDS_Store& store = *sheet.GetStore();
        store.Create_Store(kind);
        store.Clear();
        // An INT store has no ID list and is left empty. The tests use that to show that such a
        // store is refused.
        if (store.GetTyped()->Get_ID_List() == nullptr) return;
        store.GetTyped()->Get_ID_List()->Resize(kRows);
        for (int32_t i = 0; i < kRows; ++i) store.GetTyped()->Get_ID_List()->Add(Player(i));
    }
    // Reads the rows back from the sheet's own store as player numbers, so the result shows what
    // the list would display.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (int32_t i = 0; i < kRows; ++i) out.push_back(Name(cID::FromValue(sheet.GetStore()->GetAt(i))));
        return out;
    }
    LineUpGame game;
    cUIP_SpreadSheet sheet;
};
}  // namespace

TEST_F(LineUpSwaps, EachKindOfSwapChangesTheSelectionTheMatchAndLastTheTactic) {
    using L = std::vector<std::string>;
    // Rows map to slots by subtracting 11 for the bench: row 12 is bench slot 1. The order of a
    // and b does not matter, as 5 and 2 log the same as 2 and 5, and a starter is written before a
    // substitute. With row 17 only one slot is written, since the squad player has none to give.
    const struct Case {
        const char* what;
        LineUpGame::Stage stage;
        int32_t a, b;
        L log;
    } cases[] = {
        {"two starters outside a match", LineUpGame::NO_MATCH, 2, 5, {"starter 2 = 5", "starter 5 = 2", "tactic"}},
        {"two starters before kick-off", LineUpGame::BEFORE_KICK_OFF, 5, 2,
         {"starter 2 = 5", "starter 5 = 2", "engine 2 <> 5", "set up", "tactic"}},
        {"two starters in play", LineUpGame::PLAYING, 2, 5, {"starter 2 = 5", "starter 5 = 2", "engine 2 <> 5", "tactic"}},
        {"two substitutes in play", LineUpGame::PLAYING, 12, 14, {"bench 1 = 14", "bench 3 = 12", "engine 12 <> 14", "tactic"}},
        {"a starter and a substitute before kick-off", LineUpGame::BEFORE_KICK_OFF, 3, 12,
         {"starter 3 = 12", "bench 1 = 3", "set up", "tactic"}},
        {"a substitute comes on in play", LineUpGame::PLAYING, 12, 3, {"starter 3 = 12", "bench 1 = 3", "on 1 at 3", "tactic"}},
        {"a starter and a squad player", LineUpGame::NO_MATCH, 4, 17, {"starter 4 = 17", "tactic"}},
        {"a substitute and a squad player", LineUpGame::NO_MATCH, 13, 17, {"bench 2 = 17", "tactic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The values are assigned into the same object, so the link set in SetUp still points at
        // the game while its log and slots start afresh.
        game = LineUpGame();
        game.stage = c.stage;
        FillStore(cNDS_Base_Store::ID);
        // The expected rows are taken before the call and swapped by hand, so a change to any
        // other row would show as well.
        L rows = Rows();
        std::swap(rows[static_cast<size_t>(c.a)], rows[static_cast<size_t>(c.b)]);
        EXPECT_EQ(sheet.SwapTeamRows(c.a, c.b), 1);
        EXPECT_EQ(game.log, c.log);
        EXPECT_EQ(Rows(), rows) << "the list shows the swap";
    }
}

TEST_F(LineUpSwaps, RefusedSwapsChangeNothing) {
    // The three player columns hold player numbers, with -1 for nobody. The answer is 0 when the
    // rows themselves are no pair to swap and 1 when the match forbids the swap.
    const struct Case {
        const char* what;
        LineUpGame::Stage stage;
        int32_t a, b;
        int32_t substitutions;
        int32_t missing, substituted, sent_off;
        int32_t answer;
    } cases[] = {
        {"no row", LineUpGame::NO_MATCH, -1, 4, 0, -1, -1, -1, 0},
        {"the same row", LineUpGame::NO_MATCH, 4, 4, 0, -1, -1, -1, 0},
        {"a player not in the match", LineUpGame::PLAYING, 2, 5, 0, 5, -1, -1, 1},
        {"a player who came off", LineUpGame::PLAYING, 2, 5, 0, -1, 2, -1, 1},
        {"a substitute for a player sent off", LineUpGame::PLAYING, 3, 12, 0, -1, -1, 3, 1},
        {"a substitute who was sent off", LineUpGame::PLAYING, 12, 13, 0, -1, -1, 13, 1},
        {"a substitute after three substitutions", LineUpGame::PLAYING, 3, 12, 3, -1, -1, -1, 1},
        {"a player sent off into goal", LineUpGame::PLAYING, 0, 5, 0, -1, -1, 5, 1},
        {"a player sent off into goal before kick-off", LineUpGame::BEFORE_KICK_OFF, 5, 0, 0, -1, -1, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = LineUpGame();
        game.stage = c.stage;
        game.substitutions = c.substitutions;
        if (c.missing >= 0) game.missing = Player(c.missing);
        if (c.substituted >= 0) game.substituted = Player(c.substituted);
        if (c.sent_off >= 0) game.sent_off = Player(c.sent_off);
        FillStore(cNDS_Base_Store::ID);
        const std::vector<std::string> rows = Rows();
        EXPECT_EQ(sheet.SwapTeamRows(c.a, c.b), c.answer);
        // An answer of 1 also stands for a swap that was made, so only the empty log and the
        // unchanged rows prove the refusal.
        EXPECT_TRUE(game.log.empty());
        EXPECT_EQ(Rows(), rows);
    }
    // Allowed: starters after three substitutions, and the goalkeeper sent off himself.
    game = LineUpGame();
    game.stage = LineUpGame::PLAYING;
    game.substitutions = 3;
    game.sent_off = Player(0);
    // Both rows are starters, so the limit of three substitutions does not apply. Row 0 is the
    // goal, and its sent-off player is leaving it, not entering it.
    EXPECT_EQ(sheet.SwapTeamRows(0, 5), 1);
    EXPECT_EQ(game.log.back(), "tactic");
    // Without a selection, without an ID list or without a game nothing is asked.
    game = LineUpGame();
    // Each condition is taken away alone and the one before it put back, so every 0 has a single
    // cause. The log checked at the end covers all three calls.
    game.has_selection = false;
    EXPECT_EQ(sheet.SwapTeamRows(1, 2), 0);
    game.has_selection = true;
    FillStore(cNDS_Base_Store::INT);
    EXPECT_EQ(sheet.SwapTeamRows(1, 2), 0);
    FillStore(cNDS_Base_Store::ID);
    UI_SetGameLink(nullptr);
    EXPECT_EQ(sheet.SwapTeamRows(1, 2), 0);
    EXPECT_TRUE(game.log.empty());
}

TEST_F(LineUpSwaps, OnlyAStoreThatMaySwapSwaps) {
    // The store function is static and needs no game: it exchanges the two rows in the list and
    // leaves the selection alone.
    EXPECT_EQ(cUIP_SpreadSheet::SwapStoreRows(*sheet.GetStore(), 1, 4), 1);
    EXPECT_EQ(Rows()[1], "4");
    // kRows is 18 and the last row is 17, so this is the first index past the end.
    EXPECT_EQ(cUIP_SpreadSheet::SwapStoreRows(*sheet.GetStore(), 1, kRows), 0) << "a row outside the items";
    FillStore(cNDS_Base_Store::INT);
    EXPECT_EQ(cUIP_SpreadSheet::SwapStoreRows(*sheet.GetStore(), 1, 4), 0);
    // A store on which Create_Store was never called holds no list at all and is refused in the
    // same way.
    cNDS_Store none;
    EXPECT_EQ(cUIP_SpreadSheet::SwapStoreRows(none, 1, 4), 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
