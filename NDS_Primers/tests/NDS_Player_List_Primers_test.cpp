/** @file NDS_Player_List_Primers_test.cpp The player context's list fields over a game on the sample world. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "KT_Staff_Common.h"
#include "NDS_PrimerGame.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Search_Filters.h"
#include "cKT_Club.h"
#include "cKT_Player.h"
#include "cKT_Players.h"
#include "cKT_User.h"
#include "cNDS_Prime.h"
#include "cUI_3DGraph.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Checks the player context's list fields, and its rating graph, against lists and orders worked
// out straight from the game. The fixture picks the user's club and one other club with a big
// enough squad, and keeps the status words of that squad so tests can mark players as scouted. The
// game is started once for the suite, so changes outlast a test: TearDown restores the status
// words and the search criteria, while a test that alters scouting progress, the shortlist or the
// offers puts them back itself. List checks look at the count or members and at the order
// separately.
class PlayerLists : public nds_primer_test::PrimerGameSuite {
protected:
    static void SetUpTestSuite() { Start_Game(9182); }
    void SetUp() override {
        PrimerGameSuite::SetUp();
        // The search criteria are global, so they start from their defaults here and are reset
        // again in TearDown.
        NDS_Search() = NDS_Search_State{};
        cKT_Core& core = *game->core;
        user_club = KT_Staff_User_Club();
        ASSERT_NE(user_club, nullptr);
        // Lines count from 1 up to and including the highest, and a line may be empty. The search
        // stops at the first fit; more than three players are wanted because tests pick squad
        // members by position.
        for (int32_t line = 1; line <= core.clubs.GetHighest() && other == nullptr; ++line) {
            cKT_Club* club = core.clubs.Get(line);
            if (club != nullptr && !club->Is_User_Club() && club->staff.squad.size() > 3) other = club;
        }
        ASSERT_NE(other, nullptr);
        for (cID id : other->staff.squad)
            if (cKT_Player* p = cKT_Player::Resolve(id)) saved_words.push_back({p, p->Get_Status_Word()});
    }
    void TearDown() override {
        // The whole word goes back, so scouting marks set or cleared by a test vanish together.
        for (const auto& [p, word] : saved_words) p->Set_Status_Word(word);
        NDS_Search() = NDS_Search_State{};
        cNDS_System::Clear_Step_Registrars();
    }
    NDS_HarnessResult Prime(uint32_t field, cID source = cID(), int32_t store_kind = cNDS_Base_Store::ID) {
        NDS_HarnessCase c;
        c.context = 1;
        c.field = field;
        c.source = source;
        // The default gives the primer an id store to fill; tests pass 0 to check that a list
        // field without a store answers 0.
        c.store_kind = store_kind;
        return harness.Run(c);
    }
    static const cKT_Player* At(uint32_t item) { return cKT_Player::Resolve(cID::FromValue(item)); }
    template <typename Key>
    static void Expect_Highest_First(const std::vector<uint32_t>& items, Key key, const char* what) {
        // Neighbours are compared and ties pass, so an empty or single list passes too and its
        // count needs its own check. A negated key turns this into a lowest first check, as the
        // position order uses.
        for (size_t i = 1; i < items.size(); ++i) {
            const cKT_Player* a = At(items[i - 1]);
            const cKT_Player* b = At(items[i]);
            // A fatal check leaves only this helper, so the calling test still goes on to its own
            // clean-up.
            ASSERT_NE(a, nullptr) << what;
            ASSERT_NE(b, nullptr) << what;
            EXPECT_GE(key(*a), key(*b)) << what << " " << i;
        }
    }

    NDS_PrimerHarness harness;
    cKT_Club* user_club = nullptr;
    cKT_Club* other = nullptr;
    std::vector<std::pair<cKT_Player*, uint32_t>> saved_words;
};

TEST_F(PlayerLists, ASquadWithNoScoutedPlayerListsNoneWhileTheSquadListHasAll) {
    // Every saved player loses the mark, so the scouted list must be empty yet still answer 1 and
    // link the club: an empty list is not a failure.
    for (const auto& [p, word] : saved_words) p->Set_Status_Bit(cKT_Player::STATUS_SCOUTED_A, false);
    const NDS_HarnessResult scouted = Prime(873, other->id);
    EXPECT_EQ(scouted.result, 1);
    EXPECT_EQ(scouted.store_count, 0);
    EXPECT_EQ(scouted.linked_id, other->id);
    const NDS_HarnessResult squad = Prime(81, other->id);
    EXPECT_EQ(squad.result, 1);
    EXPECT_EQ(squad.store_count, static_cast<int32_t>(other->staff.squad.size()));
    std::vector<uint32_t> expected;
    for (cID id : other->staff.squad) expected.push_back(id.GetValue());
    // Sorted as a copy to compare members alone; the store's own order is kept for the check that
    // follows.
    std::vector<uint32_t> got = squad.store_items;
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    // Ordered by the short names' place in the string table.
    Expect_Highest_First(
        squad.store_items, [](const cKT_Player& p) { return -Get_Position_Short_Name_String(p.Get_Position()); },
        "position");
    // Two scouted: only they, dearest first.
    saved_words[0].first->Set_Status_Bit(cKT_Player::STATUS_SCOUTED_A, true);
    // Positions 0 and 2 leave an unmarked player between them, who must not be listed.
    saved_words[2].first->Set_Status_Bit(cKT_Player::STATUS_SCOUTED_A, true);
    const NDS_HarnessResult two = Prime(873, other->id);
    ASSERT_EQ(two.store_count, 2);
    Expect_Highest_First(two.store_items, [](const cKT_Player& p) { return p.Get_Base_Value(); }, "value");
    // A source that is no club fills nothing.
    EXPECT_EQ(Prime(873, cID(KTCORE_TYPEID_Player, 1)).result, 0);
    EXPECT_EQ(Prime(81, cID()).result, 0);
    // The same club answered 1 above, so only the missing store can cause this 0.
    EXPECT_EQ(Prime(81, other->id, 0).result, 0) << "no store";
}

TEST_F(PlayerLists, TheSearchesListThoseTheirTestTakesInTheirOrder) {
    // Scout the other club's squad well enough for both searches.
    const int32_t saved_real = game->core->players.real_players;
    game->core->players.real_players = 10950;
    std::vector<std::pair<cKT_Player*, float>> progress;
    for (const auto& [p, word] : saved_words) {
        // TearDown restores status words but not scouting progress, so each old value is kept here
        // and written back at the end of the test.
        progress.push_back({p, p->Get_Scouting_Progress()});
        p->Set_Status_Bit(cKT_Player::STATUS_SCOUTED_A | cKT_Player::STATUS_SCOUTED_B, true);
        p->Set_Scouting_Progress(8.0f);
    }
    NDS_Search().set_a.value_band = 43;
    NDS_Search().set_b.value_band = 43;
    // Both searches go through the same steps; they differ in the test that takes a player and in
    // the order of the result.
    for (uint32_t field : {10u, 1252u}) {
        const NDS_HarnessResult r = Prime(field);
        EXPECT_EQ(r.result, 1) << field;
        cBPC_Filter<cID> expected;
        const int32_t count =
            game->core->players.Find_All(&expected, field == 10 ? NDS_Player_Search_Test_2 : NDS_Player_Search_Test_1);
        // The expected count comes from running the same test over all players directly. The list
        // is capped, so 20000 matches would show as 14999.
        EXPECT_EQ(r.store_count, std::min(count, 14999)) << field;
        for (const auto& [p, word] : saved_words) {
            // Bots and inactive players are not required in the result, even though they were
            // marked as scouted above.
            if (p->Is_Bot() || p->Is_Active() == 0) continue;
            cID id;
            p->Get_ID(&id);
            EXPECT_TRUE(std::find(r.store_items.begin(), r.store_items.end(), id.GetValue()) != r.store_items.end())
                << field;
        }
        // Field 10 is ordered by the player's base value, field 1252 by the scout's estimate of
        // him.
        if (field == 10)
            Expect_Highest_First(r.store_items, [](const cKT_Player& p) { return p.Get_Base_Value(); }, "base value");
        else
            Expect_Highest_First(r.store_items, [](const cKT_Player& p) { return p.Get_Scout_Estimate(); }, "estimate");
    }
    // A criterion nobody meets empties the list that was there.
    NDS_Search().set_a.position = 99;
    // Field 10 reads the first set of criteria. Its result was full of scouted players before, so
    // a count of 0 shows that the position took effect.
    EXPECT_EQ(Prime(10).store_count, 0);
    EXPECT_EQ(Prime(10, cID(), 0).result, 0) << "no store";
    // Reached even after a failed check, since this test's own checks are all non-fatal.
    for (const auto& [p, value] : progress) p->Set_Scouting_Progress(value);
    game->core->players.real_players = saved_real;
}

TEST_F(PlayerLists, OnOfferExpiringAndTheShortlist) {
    const NDS_HarnessResult available = Prime(1138);
    EXPECT_EQ(available.result, 1);
    // Called without a list, List_Available still returns the number of players, which is all that
    // is needed here.
    EXPECT_EQ(available.store_count, game->core->players.List_Available(nullptr));
    Expect_Highest_First(available.store_items, [](const cKT_Player& p) { return p.Get_Base_Value(); }, "available");

    cBPC_Filter<cID> expiring;
    expiring.Resize(101);
    user_club->staff.Get_Expiring_Contracts(&expiring);
    const NDS_HarnessResult soon = Prime(620);
    EXPECT_EQ(soon.result, 1);
    // Fatal on purpose: the loop below indexes the store by the expected count and would run past
    // its end if the store were shorter.
    ASSERT_EQ(soon.store_count, expiring.GetCount());
    for (int32_t i = 0; i < expiring.GetCount(); ++i)
        EXPECT_EQ(soon.store_items[static_cast<size_t>(i)], expiring.GetAt(i).GetValue()) << "squad order";

    cKT_User* user = KT_Current_User();
    ASSERT_NE(user, nullptr);
    // The user's shortlist is copied out, emptied for the test and written back on the last line.
    std::vector<cID> saved_list(std::begin(user->shortlist), std::end(user->shortlist));
    for (cID& id : user->shortlist) id = cID();
    const NDS_HarnessResult empty = Prime(536);
    EXPECT_EQ(empty.result, 1);
    EXPECT_EQ(empty.store_count, 0);
    // Add_To_Shortlist answers a negative number when it fails. The order of adding does not
    // matter, because the field sorts by base value.
    ASSERT_GE(user->Add_To_Shortlist(other->staff.squad[0]), 0);
    ASSERT_GE(user->Add_To_Shortlist(other->staff.squad[1]), 0);
    const NDS_HarnessResult two = Prime(536);
    EXPECT_EQ(two.store_count, 2);
    Expect_Highest_First(two.store_items, [](const cKT_Player& p) { return p.Get_Base_Value(); }, "shortlist");
    std::copy(saved_list.begin(), saved_list.end(), std::begin(user->shortlist));
}

// His players other clubs bid for: slot order, a cleared slot skipped, an empty list with nothing under offer.
TEST_F(PlayerLists, TheUsersPlayersUnderOfferInSlotOrder) {
    cKT_User* user = KT_Current_User();
    ASSERT_NE(user, nullptr);
    ASSERT_GE(user_club->staff.squad.size(), 3u);
    const std::vector<cID> saved(std::begin(user->offer_players), std::end(user->offer_players));
    // Players and replies are two arrays kept side by side, so both are saved and both restored;
    // putting back only one would pair players with the wrong replies.
    const std::vector<uint8_t> replies(std::begin(user->offer_replies), std::end(user->offer_replies));
    for (const cID& id : user->offer_players) user->Remove_Transfer_Target(id);
    const NDS_HarnessResult none = Prime(1198);
    EXPECT_EQ(none.result, 1);
    EXPECT_EQ(none.store_count, 0);
    const std::vector<cID>& squad = user_club->staff.squad;
    // Each call must return the next slot, 0, 1 and 2, which also proves the slots were empty to
    // begin with.
    for (size_t i = 0; i < 3; ++i) ASSERT_EQ(user->Add_Offer_Player(squad[i]), static_cast<int32_t>(i));
    // Removing the middle player leaves a gap at slot 1. The field must step over it and give
    // slots 0 and 2, neither stopping at the gap nor listing an empty id.
    ASSERT_EQ(user->Remove_Transfer_Target(squad[1]), 1);
    const NDS_HarnessResult two = Prime(1198);
    EXPECT_EQ(two.result, 1);
    EXPECT_EQ(two.store_items, (std::vector<uint32_t>{squad[0].GetValue(), squad[2].GetValue()}));
    EXPECT_EQ(Prime(1198, cID(), 0).result, 0) << "no store";
    std::copy(saved.begin(), saved.end(), std::begin(user->offer_players));
    std::copy(replies.begin(), replies.end(), std::begin(user->offer_replies));
}

TEST_F(PlayerLists, ThePlayerGraphShowsHisRatingInEachCompetitionOfHisClub) {
    cKT_Player* player = saved_words[0].first;
    cID id;
    player->Get_ID(&id);
    // Two league appearances rated 6 and 8: 7.0, shown x 10.
    player->Get_Stats().Clear_All();
    player->Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::APPEARANCES, 2);
    player->Get_Stats().Add(KT_STATS_LEAGUE, cKT_PlayerStats::RATING_SUM, 14);
    std::vector<int32_t> values;
    std::vector<cID> ids;
    std::vector<std::string> labels;
    // The player's own lists give the expected result. The primer must later put the same ids and
    // the same number of bars into the graph.
    const int32_t count = player->Fill_Graph_Lists(&values, &ids, &labels, 0);
    ASSERT_GE(count, 1);
    EXPECT_EQ(ids[0], other->competition);
    // A rating sum of 14 over 2 appearances is 7.0, kept as the whole number 70.
    EXPECT_EQ(values[0], 70);
    EXPECT_FALSE(labels[0].empty());

    cNDS_System& nds = harness.System();
    nds.Clear();
    // After the clear, only this one registrar runs, so the primer looked up next must come from
    // it.
    cNDS_System::Get_Step_Registrar(20)(nds);
    const NDS_PrimerFunction primer = nds.Get_Primer(1, 1038);
    ASSERT_NE(primer, nullptr);
    cUI_3DGraph graph;
    // Set to a different label flag beforehand, so the later check shows that the primer replaces
    // the flags instead of adding to them.
    graph.SetGraphFlags(cUI_3DGraph::GF_X_LABELS);
    cNDS_Prime p;
    // The prime is built by hand because the primer needs the graph itself as its element, along
    // with the graph's own store.
    p.element = &graph;
    p.store = graph.GetStore();
    p.source_id = id;
    ASSERT_EQ(primer(&p), 1);
    EXPECT_EQ(p.linked_id, id);
    EXPECT_EQ(p.picture.SceneID(), cID::FromValue(75342));
    // Ratings are shown times ten, so a scale of 100 stands for a rating of 10.0 and the bar of 70
    // reaches seven tenths of it.
    EXPECT_EQ(graph.GetScale(), 100);
    EXPECT_EQ(graph.GetGraphFlags(), static_cast<uint32_t>(cUI_3DGraph::GF_Y_LABELS));
    EXPECT_EQ(graph.GetBarIDs(), ids);
    ASSERT_EQ(graph.GetStore()->GetCount(), count);
    EXPECT_EQ(graph.GetStore()->Get_Int(0), 70);
    player->Get_Stats().Clear_All();
    // Not a graph, or a player who is none.
    p.Reset();
    p.store = graph.GetStore();
    // The store and the player are both valid this time, so the missing graph element alone makes
    // the primer answer 0.
    p.source_id = id;
    EXPECT_EQ(primer(&p), 0);
    p.Reset();
    // The graph is back in place, which leaves the player who does not resolve as the only cause
    // of failure.
    p.element = &graph;
    p.store = graph.GetStore();
    p.source_id = cID(KTCORE_TYPEID_Player, 65000);
    EXPECT_EQ(primer(&p), 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
