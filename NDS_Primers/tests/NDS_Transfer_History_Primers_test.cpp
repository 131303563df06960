/** @file NDS_Transfer_History_Primers_test.cpp The completed-transfer browser, the club finder and a conversation
 * event's choices over a game on the sample world, with completed transfers the test writes. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_Staff_Common.h"
#include "NDS_Club_Primers.h"
#include "NDS_PrimerGame.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Search_Filters.h"
#include "cKT_Calendar_Entry.h"
#include "cKT_Club.h"
#include "cKT_Event_Functions.h"
#include "cKT_Fix_System.h"
#include "cKT_Locale.h"
#include "cKT_Player.h"
#include "cKT_TransferList.h"
#include "cKT_User.h"
#include "cPnP_Competition.h"
#include "kt_core.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Each test blanks the game's live table of completed transfers, plants its own records there and
// primes one UI field at a time through the harness, then checks the returned text, value, colour,
// linked ID or store items. The primers also read and write the global search state, so the order
// of calls inside a test matters: a submission in one step filters the list of the next. The game
// is started once for the suite and shared by its tests, so whatever a test changes outside the
// table and the search state it must put back itself.
class TransferHistory : public nds_primer_test::PrimerGameSuite {
protected:
    static void SetUpTestSuite() { Start_Game(3197); }
    void SetUp() override {
        PrimerGameSuite::SetUp();
        NDS_Search() = NDS_Search_State{};
        // The accessor hands out a const table; the cast lets the tests write records into the
        // very memory the primers read.
        table = const_cast<cKT_Completed_Transfer*>(KT_TransferList().Get_Completed());
        // The copy is taken before the first assertion below. A fatal failure in SetUp skips the
        // test body but still runs TearDown, which copies this back and would otherwise have
        // nothing to restore.
        saved.assign(table, table + cKT_TransferList::COMPLETED);
        for (int32_t i = 0; i < cKT_TransferList::COMPLETED; ++i) table[i] = cKT_Completed_Transfer{};
        user_club = KT_Staff_User_Club();
        ASSERT_NE(user_club, nullptr);
        cKT_Core& core = *game->core;
        // Takes the first club that fits each role, counting lines from 1 up to and including the
        // highest. Clubs with an empty squad are passed over, since the test player is drawn from
        // a squad. The two outsiders are different clubs but may share a league or a country, so
        // no test may rely on those differing.
        for (int32_t line = 1; line <= core.clubs.GetHighest(); ++line) {
            cKT_Club* club = core.clubs.Get(line);
            if (club == nullptr || club == user_club || club->staff.squad.empty()) continue;
            if (club->home_league == user_club->home_league) {
                if (mate == nullptr) mate = club;
            } else if (club->home_league.GetItemIndex() != 0) {
                if (outsider_a == nullptr) outsider_a = club;
                else if (outsider_b == nullptr) outsider_b = club;
            }
        }
        ASSERT_NE(mate, nullptr);
        ASSERT_NE(outsider_a, nullptr);
        ASSERT_NE(outsider_b, nullptr);
        // The first squad member who resolves and is not a bot becomes the subject of the planted
        // records, whichever clubs those records name.
        for (cID id : outsider_a->staff.squad) {
            if (cKT_Player* p = cKT_Player::Resolve(id); p != nullptr && !p->Is_Bot()) {
                player = p;
                break;
            }
        }
        ASSERT_NE(player, nullptr);
        player->Get_ID(&player_id);
    }
    void TearDown() override {
        std::copy(saved.begin(), saved.end(), table);
        NDS_Search() = NDS_Search_State{};
        cNDS_System::Clear_Step_Registrars();
    }

    // Overwrites one slot with a finished move of the shared player. Age is given in days and
    // turned into game minutes back from now, so 10 days ago is KT_Now() minus 10 *
    // KT_MINUTES_PER_DAY. Slot order carries no meaning; tests plant out of date order on purpose
    // to prove the sorting.
    void Plant(int32_t index, cID seller, cID buyer, uint32_t days_ago, uint16_t status = cKT_Player::TS_TRANSFER_8,
               uint32_t fee = 250000) {
        cKT_Completed_Transfer& r = table[index];
        r.player = player_id;
        r.selling_club = seller;
        r.buying_club = buyer;
        r.time = KT_Now() - days_ago * KT_MINUTES_PER_DAY;
        r.fee = fee;
        r.transfer_status = status;
    }
    // Store items number the records from 1, because item 0 stands for no record: slot 0 is item 1
    // and slot 5 is item 6.
    static uint32_t Record(int32_t index) { return cID(KTCORE_TYPEID_NDS, static_cast<uint16_t>(index + 1)).GetValue(); }

    // Runs one context and field through the harness with a fresh case. The defaults give a
    // display pass at row 0 with a base store; a store kind of 0 runs the primer without a store,
    // as a plain cell would be.
    NDS_HarnessResult Prime(uint32_t context, uint32_t field, cID source = cID(),
                            NDS_HarnessMode mode = NDS_HarnessMode::Display, int32_t store_kind = cNDS_Base_Store::ID,
                            int32_t row = 0) {
        NDS_HarnessCase c;
        c.context = context;
        c.field = field;
        c.source = source;
        c.mode = mode;
        c.store_kind = store_kind;
        c.row = row;
        return harness.Run(c);
    }

    NDS_PrimerHarness harness;
    // Points into the live game's table and is not owned here.
    cKT_Completed_Transfer* table = nullptr;
    std::vector<cKT_Completed_Transfer> saved;
    cKT_Club* user_club = nullptr;
    cKT_Club* mate = nullptr;        // in the user's league
    cKT_Club* outsider_a = nullptr;  // in another league
    cKT_Club* outsider_b = nullptr;
    cKT_Player* player = nullptr;
    cID player_id;
};

// Three of the six planted records survive, ordered by date and not by slot: slot 1 at 10 days,
// slot 7 at 50, slot 0 at 100. Slot 7 shows that a missing buyer is accepted, while slot 3 shows
// that a missing seller is not.
TEST_F(TransferHistory, TheFilteredHistoryKeepsTheYearNewestFirst) {
    NDS_Search().history.value_band = 43;
    Plant(0, outsider_b->id, outsider_a->id, 100, cKT_Player::TS_LOAN_64);
    Plant(1, outsider_b->id, outsider_a->id, 10);
    Plant(2, outsider_b->id, outsider_a->id, 400);  // older than a year
    Plant(3, cID(), outsider_a->id, 5);              // a clubless player's move
    Plant(7, outsider_a->id, cID(), 50, cKT_Player::TS_FREE_LIST);
    // A copy of a record that passes, so the player ID's type is the one thing that can keep it
    // out.
    table[4] = table[1];
    table[4].player = cID(KTCORE_TYPEID_Club, 3);  // a player ID of the wrong type
    EXPECT_EQ(Prime(33, 596).store_items, (std::vector<uint32_t>{Record(1), Record(7), Record(0)}));
    // Each status choice paired with the records it must leave: 54 keeps the loan, 53 the
    // transfer, 55 the free move, 52 and 56 match none of those planted, and 51 lets the three
    // through, as the initial 0 does.
    const struct {
        int32_t status;
        std::vector<uint32_t> expected;
    } statuses[] = {{54, {Record(0)}}, {53, {Record(1)}}, {55, {Record(7)}}, {52, {}}, {56, {}}, {51, {Record(1), Record(7), Record(0)}}};
    for (const auto& s : statuses) {
        NDS_Search().history.status = s.status;
        EXPECT_EQ(Prime(33, 596).store_items, s.expected) << s.status;
    }
    NDS_Search().history.status = 0;
    // The club country: either club's.
    NDS_Search().history.club_country = outsider_a->Get_Country_ID();
    EXPECT_EQ(Prime(33, 596).store_count, 3) << "the buyer's country for two, the seller's for the free move";
    NDS_Search().history.club_country = cID(KTCORE_TYPEID_Country, 250);
    EXPECT_EQ(Prime(33, 596).store_count, 0);
    NDS_Search().history.club_country = cID();
    // Nothing chosen: a player the user has not estimated is left out of the value band.
    NDS_Search().history.value_band = 0;
    // The player belongs to the shared game and TearDown does not restore him, so his progress is
    // saved here and set back after the check.
    const float progress = player->Get_Scouting_Progress();
    player->Set_Scouting_Progress(0.0f);
    EXPECT_EQ(Prime(33, 596).store_count, 0);
    player->Set_Scouting_Progress(progress);
    EXPECT_EQ(Prime(33, 596, cID(), NDS_HarnessMode::Display, 0).result, 0) << "no store";
}

// Covers two lists split by whether a move involves the user's league. Slots 0 to 24 run from 30
// days old down to 6, and slot 31 is 2 days old, so 26 moves compete for 20 places: slot 31 comes
// first, then slots 24 down to 6.
TEST_F(TransferHistory, RecentTransfersOfTheUsersLeagueAndOfTheOthers) {
    // 25 moves into the league, one a day; the newest 20 are kept.
    for (int32_t i = 0; i < 25; ++i) Plant(i, outsider_a->id, mate->id, static_cast<uint32_t>(30 - i));
    Plant(30, outsider_a->id, outsider_b->id, 3);
    Plant(31, outsider_a->id, user_club->id, 2);   // the user's club: in his league, never among the others
    Plant(32, outsider_b->id, outsider_a->id, 500);  // too old
    Plant(33, cID(), outsider_a->id, 1);             // no seller club
    const NDS_HarnessResult league = Prime(33, 1157);
    ASSERT_EQ(league.store_count, 20);
    EXPECT_EQ(league.store_items[0], Record(31));
    EXPECT_EQ(league.store_items[1], Record(24));
    EXPECT_EQ(league.store_items[19], Record(6));
    // Slot 33 is newer than slot 30 but has no seller, and slot 32 is past the age limit, so one
    // record remains. The moves into the user's league are absent although their seller plays
    // elsewhere.
    EXPECT_EQ(Prime(33, 1156).store_items, (std::vector<uint32_t>{Record(30)}));
}

// Primes the cells of a single history row, then alters that same live record in place and primes
// again, so later checks see the edits of earlier ones.
TEST_F(TransferHistory, TheRecordsRows) {
    Plant(5, outsider_a->id, user_club->id, 20, cKT_Player::TS_TRANSFER_8, 1250000);
    // Item 6 is slot 5, the one just planted.
    const cID record = cID(KTCORE_TYPEID_NDS, 6);
    char name[128] = {};
    player->Get_Short_Name(name, sizeof name);
    const NDS_HarnessResult shown = Prime(33, 597, record);
    EXPECT_EQ(shown.result, 1);
    EXPECT_EQ(shown.text, name);
    EXPECT_EQ(shown.linked_id, player_id);
    const NDS_HarnessResult age = Prime(33, 1226, record);
    EXPECT_EQ(age.value, static_cast<int32_t>(player->Get_Age()));
    EXPECT_EQ(age.text, std::to_string(player->Get_Age()));
    const NDS_HarnessResult seller = Prime(33, 599, record);
    EXPECT_EQ(seller.text, outsider_a->Get_Short_Name());
    EXPECT_EQ(seller.linked_id, outsider_a->id);
    // Plain white is the ordinary club colour; the buyer below must differ from it because it is
    // the user's own club.
    EXPECT_EQ(std::vector<int32_t>(seller.colour, seller.colour + 4), (std::vector<int32_t>{255, 255, 255, 255}));
    const NDS_HarnessResult buyer = Prime(33, 598, record);
    EXPECT_EQ(buyer.linked_id, user_club->id);
    EXPECT_NE(std::vector<int32_t>(buyer.colour, buyer.colour + 4), (std::vector<int32_t>{255, 255, 255, 255}))
        << "the user's club is highlighted";
    const NDS_HarnessResult date = Prime(33, 600, record);
    // The cell's value carries the raw game time, signed in the harness result, hence the cast
    // before comparing.
    EXPECT_EQ(static_cast<uint32_t>(date.value), table[5].time);
    char text[64] = {};
    KT_Locale().Format_Date(19, table[5].time, nullptr, text, sizeof text);
    EXPECT_EQ(date.text, text);
    EXPECT_EQ(Prime(33, 601, record).value, 1250000);
    // No buying club: a dash on the blank cell.
    table[5].buying_club = cID();
    const NDS_HarnessResult none = Prime(33, 598, record);
    EXPECT_EQ(none.result, 1);
    EXPECT_EQ(none.text, "-");
    EXPECT_EQ(none.picture.ViewMode(), 2);
    EXPECT_FLOAT_EQ(none.picture.uv[0], 0.986328125f);
    // Item 0 fills nothing; a record whose player is gone shows nothing; an item past the table neither.
    EXPECT_EQ(Prime(33, 597, cID(KTCORE_TYPEID_NDS, 0)).result, 1);
    EXPECT_EQ(Prime(33, 597, cID(KTCORE_TYPEID_NDS, 0)).text, "-");
    table[5].player = cID(KTCORE_TYPEID_Player, 65000);
    for (uint32_t field : {597u, 1225u, 1226u, 1227u}) EXPECT_EQ(Prime(33, field, record).result, 0) << field;
    // A save's record naming a club where the player stands is not read as a player.
    table[5].player = cID(KTCORE_TYPEID_Club, player_id.GetItemIndex());
    for (uint32_t field : {597u, 1225u, 1226u, 1227u}) EXPECT_EQ(Prime(33, field, record).result, 0) << field;
    EXPECT_EQ(Prime(33, 600, cID(KTCORE_TYPEID_NDS, 2501)).result, 0);
}

// Follows the finder's state through a chain of steps: a submitted competition narrows the club
// list, an unsuitable row clears it, and the country then decides which leagues are offered.
TEST_F(TransferHistory, TheClubFinderNarrowsByCountryAndCompetition) {
    const cID league = user_club->home_league;
    ASSERT_NE(league.GetItemIndex(), 0);
    // A competition row: chosen on submission, cleared by a row that is none.
    const NDS_HarnessResult row = Prime(33, 613, league, NDS_HarnessMode::Display, 0, 0);
    EXPECT_EQ(row.result, 1);
    EXPECT_EQ(row.linked_id, league);
    EXPECT_EQ(NDS_Search().finder_competition, cID()) << "only a submission chooses";
    // The submission stores both the competition and the row it was made from, so the list can
    // select that row again later.
    Prime(33, 613, league, NDS_HarnessMode::Submission, 0, 3);
    EXPECT_EQ(NDS_Search().finder_competition, league);
    EXPECT_EQ(NDS_Search().finder_row, 3);
    const NDS_HarnessResult clubs = Prime(33, 604);
    EXPECT_EQ(clubs.result, 1);
    ASSERT_GT(clubs.store_count, 1);
    // Store items are raw ID values and have to be turned back into IDs before the club can be
    // looked up.
    for (uint32_t item : clubs.store_items) {
        const cKT_Club* club = game->core->clubs.Get(cID::FromValue(item).GetItemIndex());
        ASSERT_NE(club, nullptr);
        EXPECT_EQ(club->home_league, league);
    }
    EXPECT_TRUE(std::find(clubs.store_items.begin(), clubs.store_items.end(), user_club->id.GetValue()) !=
                clubs.store_items.end());
    // A club ID is not a competition, so this row acts as the "none" choice. Unlike choosing,
    // clearing takes effect on a display pass.
    const NDS_HarnessResult cleared = Prime(33, 613, cID(KTCORE_TYPEID_Club, 1), NDS_HarnessMode::Display, 0, 0);
    EXPECT_EQ(cleared.result, 0);
    EXPECT_EQ(cleared.text, KT_Get_Core_String(224));
    EXPECT_EQ(NDS_Search().finder_competition, cID()) << "cleared without a submission";
    // The country's leagues: any first, the saved row selected; no country clears the competition.
    NDS_Search().finder_country = user_club->Get_Country_ID();
    NDS_Search().finder_row = 1;
    const NDS_HarnessResult leagues = Prime(33, 603);
    ASSERT_GE(leagues.store_count, 2);
    EXPECT_EQ(leagues.store_items[0], 0u);
    EXPECT_TRUE(std::find(leagues.store_items.begin(), leagues.store_items.end(), league.GetValue()) !=
                leagues.store_items.end());
    EXPECT_EQ(leagues.row, 1);
    NDS_Search().finder_country = cID();
    // A competition and row are set again without a country, so the reset to empty and 0 checked
    // below must come from priming the list.
    NDS_Search().finder_competition = league;
    NDS_Search().finder_row = 2;
    EXPECT_EQ(Prime(33, 603).store_items, (std::vector<uint32_t>{0}));
    EXPECT_EQ(NDS_Search().finder_competition, cID());
    EXPECT_EQ(NDS_Search().finder_row, 0);
    // Nothing chosen: the clubs of every running league of the active countries.
    EXPECT_GE(Prime(33, 604).store_count, clubs.store_count);
}

// Checks the yes/no and date pickers of an event, then the step that passes their results to the
// user's communicator. For these pickers a display pass is enough to store the date; the hand-over
// itself waits for a submission.
TEST_F(TransferHistory, TheEventChoicesReachTheUsersConversation) {
    const NDS_HarnessResult yes = Prime(20, 49, cID(), NDS_HarnessMode::Display, cNDS_Base_Store::ID, 1);
    EXPECT_EQ(yes.text, KT_Get_Core_String(198));
    EXPECT_EQ(yes.value, 1);
    EXPECT_EQ(Prime(20, 49, cID(), NDS_HarnessMode::Display, cNDS_Base_Store::ID, 0).text, KT_Get_Core_String(329));
    EXPECT_EQ(NDS_Search().event_yes_no, 0);
    // Row 5 lies beyond the two choices. The result is not examined; the call has to return and
    // leave the range at 2.
    Prime(20, 49, cID(), NDS_HarnessMode::Display, cNDS_Base_Store::ID, 5);
    EXPECT_EQ(Prime(20, 49, cID(), NDS_HarnessMode::Range).result, 2);

    cBPC_Filter<cKT_Calendar_Entry*> dates;
    // Asks the fixture system directly for the club's free dates, giving the count the primer must
    // match. It may be 0, which is why the first-row checks below are conditional.
    const int32_t count = KT_Fixtures().Get_Free_Dates(user_club->home_league, &dates, user_club->id, cID());
    EXPECT_EQ(Prime(20, 48, cID(), NDS_HarnessMode::Range).result, count);
    if (count > 0) {
        const NDS_HarnessResult first = Prime(20, 48, cID(), NDS_HarnessMode::Display, cNDS_Base_Store::ID, 0);
        EXPECT_EQ(first.result, 1);
        EXPECT_EQ(NDS_Search().event_date, static_cast<KT_GameTime>(first.value));
        EXPECT_NE(first.value, 0);
    }
    {
        DebugCapture capture;
        // Rows count from 0, so row count is the first one past the end. The capture's scope holds
        // just this call, so the message found must come from it.
        EXPECT_EQ(Prime(20, 48, cID(), NDS_HarnessMode::Display, cNDS_Base_Store::ID, count).result, 0);
        bool reported = false;
        for (const std::string& line : capture.Get())
            reported |= line.find("FILTER ERROR: Indexing with Bad ID [" + std::to_string(count) + "]") != std::string::npos;
        EXPECT_TRUE(reported);
    }
    cKT_User* user = KT_Current_User();
    ASSERT_NE(user, nullptr);
    // Recognisable values are written straight into the state, so their arrival in the buffer can
    // be told from anything already there.
    NDS_Search().event_date = 123456;
    NDS_Search().event_yes_no = 1;
    EXPECT_EQ(Prime(20, 51).result, 1);
    // A buffer may or may not exist at this point; either is fine so long as it does not hold the
    // date set above.
    EXPECT_TRUE(!user->communicator.Event_Buffer || user->communicator.Event_Buffer->words[1] != 123456)
        << "only a submission hands the choices over";
    EXPECT_EQ(Prime(20, 51, cID(), NDS_HarnessMode::Submission).result, 1);
    ASSERT_TRUE(user->communicator.Event_Buffer);
    // The buffer's layout is the chosen club's ID value in word 0, the date in word 1 and the
    // yes/no answer in word 2.
    EXPECT_EQ(user->communicator.Event_Buffer->words[0], static_cast<int32_t>(NDS_Club_Chosen().GetValue()));
    EXPECT_EQ(user->communicator.Event_Buffer->words[1], 123456);
    EXPECT_EQ(user->communicator.Event_Buffer->words[2], 1);
    // The user outlives this test, and TearDown does not touch the communicator, so the buffer is
    // dropped here.
    user->communicator.Event_Buffer.reset();
}

}  // namespace KT_UNITY_FILE
}  // namespace
