/** @file NDS_Career_Primers_test.cpp The manager record, the user's career, the stadium and chairman fields on the sample world. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "KT_SeasonRun.h"
#include "NDS_Career_Primers.h"
#include "NDS_PrimerHarness.h"
#include "NDS_UserGame.h"
#include "NDS_Primers.h"
#include "TestFolder.h"
#include "cKT_Contracts.h"
#include "cKT_Club.h"
#include "cKT_NG_Manager.h"
#include "cKT_Stadium.h"
#include "cKT_Contract_Services.h"
#include "cKT_User.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Competition.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// The tests change the user, a manager and the list of competitions won inside a game the suite
// shares. SetUp copies what they may change and TearDown writes it back, so a test that alters
// anything else, such as a competition's tag, has to restore it itself.
class CareerPrimers : public NDS_User_Game_Suite {
protected:
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        user = KT_Current_User();
        ASSERT_NE(user, nullptr);
        club = game->core->clubs.Find(user->Get_Club_ID(nullptr));
        ASSERT_NE(club, nullptr);
        // A computer manager with a club of his own.
        for (int32_t line = 1; line <= game->core->managers.GetHighest() && manager == nullptr; ++line) {
            // A line may be empty, and a manager's club ID may lead to no club; the first manager
            // whose club is found is taken.
            cKT_NG_Manager* m = game->core->managers.Get_Manager(line);
            if (m != nullptr && game->core->clubs.Find(m->Get_Club_ID(nullptr)) != nullptr) manager = m;
        }
        ASSERT_NE(manager, nullptr);
        manager->Fill_Manager_Part(saved_manager);
        user->Fill_Manager_Part(saved_user);
        // The outcome counters are kept apart from the manager part, which has venue counters of
        // its own, so both need saving.
        for (int32_t i = 0; i < cKT_NG_Manager::RESULT_COUNTERS; ++i) {
            saved_manager_outcomes[i] = manager->Get_Outcome_Count(i);
            saved_user_outcomes[i] = user->Get_Outcome_Count(i);
        }
        saved_earnings = user->earnings;
        std::copy(std::begin(user->competitions_won), std::end(user->competitions_won), saved_wins);
        NDS_InstallPrimers();
    }
    void TearDown() override {
        // The pointers are tested because TearDown also runs after a failed SetUp, and because the
        // test that loads a game sets the manager to null.
        if (manager != nullptr) manager->Take_Manager_Part(saved_manager);
        if (user != nullptr) user->Take_Manager_Part(saved_user);
        if (manager != nullptr) manager->Set_Outcome_Counts(saved_manager_outcomes);
        if (user != nullptr) user->Set_Outcome_Counts(saved_user_outcomes);
        if (user != nullptr) user->earnings = saved_earnings;
        if (user != nullptr) std::copy(std::begin(saved_wins), std::end(saved_wins), user->competitions_won);
        // Drops the step registrars again, so that each test starts from its own
        // NDS_InstallPrimers call in SetUp.
        cNDS_System::Clear_Step_Registrars();
    }

    static cID Id_Of(const cESYS_Base& object) {
        cID id;
        object.Get_ID(&id);
        return id;
    }
    // Primes one field as the screen would show it; with submit set the same field runs in
    // submission mode, which for field 1053 is what takes the job.
    NDS_HarnessResult Prime(uint32_t context, uint32_t field, cID source, int32_t row = 0, bool submit = false) {
        NDS_HarnessCase c;
        c.context = context;
        c.field = field;
        c.source = source;
        c.row = row;
        if (submit) c.mode = NDS_HarnessMode::Submission;
        return harness.Run(c);
    }
    // One won, drawn or lost counter (row x 3 + column); the venue counters are set to other values, which the
    // record must not show.
    static void Set_Counter(cKT_NG_Manager& m, int32_t index, int32_t value) {
        // Set_Outcome_Counts takes the whole array, so all counters are read first and only the
        // one at index is replaced.
        int32_t counts[cKT_NG_Manager::RESULT_COUNTERS];
        for (int32_t i = 0; i < cKT_NG_Manager::RESULT_COUNTERS; ++i) counts[i] = m.Get_Outcome_Count(i);
        counts[index] = value;
        m.Set_Outcome_Counts(counts);
        uint8_t part[PART_SIZE] = {};
        m.Fill_Manager_Part(part);
        // Venue counters start at byte 44, four bytes each. Index 3 with value 33 puts 1033 at
        // byte 56, so a primer that reads the wrong set shows a number that is 1000 too high.
        BPC_PutI32(part + 44 + 4 * index, value + 1000);
        m.Take_Manager_Part(part);
    }
    // Row 1 fills the counters 3, 4 and 5: won, drawn and lost.
    void Set_Row(int32_t row, int32_t won, int32_t drawn, int32_t lost) {
        Set_Counter(*manager, row * 3, won);
        Set_Counter(*manager, row * 3 + 1, drawn);
        Set_Counter(*manager, row * 3 + 2, lost);
    }
    // Writes one record in place: the competition in byte 0, the club's ID from byte 4 and the
    // season in byte 8. The entry isn't checked against the array, so the caller has to keep it in
    // range. A record left all zero counts as free.
    void Set_Win(int32_t entry, uint8_t competition, cID won_with, uint8_t season) {
        uint8_t* record = user->competitions_won + entry * cKT_User::COMPETITION_RECORD_SIZE;
        record[0] = competition;
        BPC_PutU32(record + 4, won_with.GetValue());
        record[8] = season;
    }

    NDS_PrimerHarness harness;
    cKT_User* user = nullptr;
    cKT_Club* club = nullptr;
    cKT_NG_Manager* manager = nullptr;
    // Fill_Manager_Part is given no length, so the buffer must be large enough for all it writes.
    // The last venue counter the tests set, index 11, ends before byte 92.
    static constexpr size_t PART_SIZE = 96;
    uint8_t saved_manager[PART_SIZE] = {};
    uint8_t saved_user[PART_SIZE] = {};
    uint8_t saved_wins[sizeof(cKT_User::competitions_won)] = {};
    int32_t saved_manager_outcomes[cKT_NG_Manager::RESULT_COUNTERS] = {};
    int32_t saved_user_outcomes[cKT_NG_Manager::RESULT_COUNTERS] = {};
    int64_t saved_earnings = 0;
};

TEST_F(CareerPrimers, RegistrarsFillTheirContexts) {
    // Step -1 marks a registrar that isn't looked up by a step of its own; its fields are searched
    // for in step 5 further down.
    const struct {
        NDS_StepRegistrar registrar;
        int32_t step;
        int32_t context;
        size_t count;
    } cases[] = {{NDS_Register_Manager_Record_Primers, 21, 2, 31},
                 {NDS_Register_Context_17_Primers, -1, 17, 23},  // the career's 22 and the chosen club
                 {NDS_Register_Stadium_Primers, 22, 22, 2},
                 {NDS_Register_Chairman_Primers, 23, 3, 9}};
    for (const auto& c : cases) {
        const NDS_PrimerHarness::RegistrarReport report = harness.CheckRegistrar(c.registrar);
        size_t own = 0;
        for (const auto& slot : report.slots) {
            EXPECT_EQ(slot.first, c.context) << slot.second;
            ++own;
        }
        EXPECT_EQ(own, c.count) << c.context;
        EXPECT_TRUE(report.messages.empty()) << c.context;
        // Works only because SetUp has installed the primers, which puts the registrars at their
        // steps.
        if (c.step >= 0) {
            EXPECT_EQ(cNDS_System::Get_Step_Registrar(c.step), c.registrar) << c.step;
        }
    }
    // Step 5 holds the career's fields with the chosen country's.
    EXPECT_EQ(cNDS_System::Get_Step_Registrar(5), &NDS_Register_Step_5_Primers);
    const auto step_5 = harness.CheckRegistrar(NDS_Register_Step_5_Primers).slots;
    // Step 5 may hold more than these slots, so each one is looked up instead of comparing the two
    // lists.
    for (const auto& slot : harness.CheckRegistrar(NDS_Register_Context_17_Primers).slots)
        EXPECT_TRUE(std::find(step_5.begin(), step_5.end(), slot) != step_5.end()) << slot.second;
}

TEST_F(CareerPrimers, RecordRowsSumsAndPercentages) {
    // Clears all four rows first, as the manager brings counters from the sample world; rows 2 and
    // 3 stay empty for the zero cases.
    for (int32_t row = 0; row < 4; ++row) Set_Row(row, 0, 0, 0);
    Set_Row(0, 2, 1, 0);
    Set_Row(1, 33, 27, 40);
    const cID source = Id_Of(*manager);
    const cID linked = Id_Of(*manager);
    // Row 0 has 2 won and 1 drawn, a sum of 3; its percentages are 200 / 3 = 66 and 100 / 3 = 33,
    // cut and so adding up to 99. Row 1 sums to 100, so its percentages equal its counts. An empty
    // row gives 0 per cent without dividing by zero. A count of 0 still links to the manager, but
    // a percentage of 0 links to nothing.
    const struct {
        uint32_t field;
        std::string text;
        int32_t value;
        bool links;
    } cases[] = {
        {558, "2", 2, true},    {559, "1", 1, true},   {564, "3", 3, true},    {574, "66", 66, true},
        {575, "33", 33, true},  {576, "0", 0, false},  {549, "33", 33, true},  {561, "100", 100, true},
        {565, "33", 33, true},  {566, "27", 27, true}, {567, "40", 40, true},  {552, "0", 0, true},
        {562, "0", 0, true},    {568, "0", 0, false},  {571, "0", 0, false},   {573, "0", 0, false},
    };
    for (const auto& c : cases) {
        const NDS_HarnessResult r = Prime(2, c.field, source);
        EXPECT_EQ(r.result, 1) << c.field;
        EXPECT_EQ(r.text, c.text) << c.field;
        EXPECT_EQ(r.value, c.value) << c.field;
        EXPECT_EQ(r.linked_id, c.links ? linked : cID()) << c.field;
    }
    // The manager of a club's ID is its own manager; without one the percentages still read "0".
    EXPECT_EQ(Prime(2, 558, manager->Get_Club_ID(nullptr)).value, 2);
    // With no manager to be found a percentage still succeeds with "0", while a plain count falls
    // back to "-".
    const NDS_HarnessResult none = Prime(2, 574, cID());
    EXPECT_EQ(none.result, 1);
    EXPECT_EQ(none.text, "0");
    EXPECT_EQ(Prime(2, 558, cID()).text, "-");
    EXPECT_EQ(Prime(2, 578, source).value, manager->Get_Experience_Percentile());
}

TEST_F(CareerPrimers, TheUsersRecordThroughHisClub) {
    // Index 0 is the won counter of row 0, which field 558 shows. Given the ID of the user's club,
    // the primer must find the user himself as its manager.
    Set_Counter(*user, 0, 4);
    const NDS_HarnessResult r = Prime(2, 558, club->id);
    EXPECT_EQ(r.value, 4);
    EXPECT_EQ(r.linked_id, Id_Of(*user));
}

TEST_F(CareerPrimers, CompetitionsWonShowTheirSeasons) {
    ASSERT_NE(KT_PnP_Comp_Sys, nullptr);
    const cPnP_Competition* league = KT_PnP_Comp_Sys->Get(1);
    ASSERT_NE(league, nullptr);
    // Zeroing the whole list makes each entry free, so only the two wins set next can show.
    std::fill(std::begin(user->competitions_won), std::end(user->competitions_won), uint8_t{0});
    Set_Win(0, 1, club->id, 0);
    Set_Win(1, 1, club->id, 1);
    // The row picks the entry, since the source is an empty ID. The season is kept as an offset: 0
    // shows as 2011 and 1 as 2012.
    const struct {
        int32_t row;
        uint32_t field;
        std::string text;
    } cases[] = {{0, 545, "2011"}, {0, 546, "1"}, {1, 545, "2012"}, {1, 546, "2"},
                 {0, 544, league->Get_Full_Name()}, {1, 547, club->Get_Short_Name()}};
    for (const auto& c : cases) {
        const NDS_HarnessResult r = Prime(17, c.field, cID(), c.row);
        EXPECT_EQ(r.result, 1) << c.field << " row " << c.row;
        EXPECT_EQ(r.text, c.text) << c.field << " row " << c.row;
    }
    // A free entry and one past the list leave the field as it was.
    for (int32_t row : {2, 100, 1000}) {
        // Row 2 is inside the list but free, the others lie past its end; in both cases the primer
        // reports 1 yet writes neither text nor link.
        for (uint32_t field : {544u, 545u, 546u}) {
            const NDS_HarnessResult r = Prime(17, field, cID(), row);
            EXPECT_EQ(r.result, 1) << field << " row " << row;
            EXPECT_EQ(r.text, "-") << field << " row " << row;
            EXPECT_EQ(r.linked_id, cID()) << field << " row " << row;
        }
    }
    // The list names the used entries in the order they were won.
    NDS_HarnessCase list;
    list.context = 17;
    list.field = 542;
    list.store_kind = 1;
    const NDS_HarnessResult wins = harness.Run(list);
    // The items are NDS IDs whose index is the entry's place in the list, counted from 0. Such an
    // ID is also what field 548 takes as its source.
    EXPECT_EQ(wins.store_items, (std::vector<uint32_t>{cID(KTCORE_TYPEID_NDS, 0).GetValue(),
                                                       cID(KTCORE_TYPEID_NDS, 1).GetValue()}));
}

// The trophy of a competition won shows the scene word the world gives the competition; one without a word shows
// the trophy's animation without a scene. Every competition of the sample world has its word.
TEST_F(CareerPrimers, ATrophyShowsItsCompetitionsSceneWord) {
    ASSERT_NE(KT_PnP_Comp_Sys, nullptr);
    std::fill(std::begin(user->competitions_won), std::end(user->competitions_won), uint8_t{0});
    int32_t competitions = 0;
    for (int32_t index = 1; index <= cPnP_Competition::MAX_INDEX; ++index) {
        cPnP_Competition* competition = KT_PnP_Comp_Sys->Get(index);
        if (competition == nullptr) continue;
        SCOPED_TRACE(competition->Get_Full_Name());
        ++competitions;
        // Kept because the loop below overwrites the tag, and the world's own word has to go back
        // afterwards.
        const uint16_t word = competition->Get_Scene_Word();
        // The same entry 0 is rewritten for each competition. The cast fits the record, which has
        // a single byte for the competition.
        Set_Win(0, static_cast<uint8_t>(index), club->id, 0);
        const uint16_t words[] = {word, 0};
        for (const uint16_t shown : words) {
            // Changing the tag between two calls shows that the primer asks the competition for
            // its word each time; with 0 the scene is an empty ID, while the animation stays the
            // same.
            competition->tag = shown;
            const NDS_HarnessResult r = Prime(17, 548, cID(KTCORE_TYPEID_NDS, 0));
            EXPECT_EQ(r.result, 1);
            EXPECT_EQ(r.linked_id, competition->id);
            EXPECT_EQ(r.picture.SceneID(), shown != 0 ? cID(1, shown) : cID()) << shown;
            EXPECT_EQ(r.picture.AnimationID().GetValue(), 139572u);
        }
        // The competitions belong to the shared game and TearDown doesn't restore them, so the
        // word is put back here.
        competition->tag = word;
        EXPECT_NE(word, 0);
    }
    // Keeps the test from passing on a world where the loop found few competitions or none.
    EXPECT_GE(competitions, 8);
    // The words are the world's: the first league's trophy is scene 2401.
    EXPECT_EQ(KT_PnP_Comp_Sys->Get(1)->Get_Scene_Word(), 2401);
}

TEST_F(CareerPrimers, ClubSceneAndSeasonWithAndWithoutAClub) {
    // These fields get an empty source: they take the club from the user.
    const NDS_HarnessResult with = Prime(17, 735, cID());
    EXPECT_EQ(with.text, club->Get_Short_Name());
    EXPECT_EQ(with.linked_id, club->id);
    // The club's scene is its crest's badge, which the world makes for every crest its clubs wear.
    const uint32_t crest = club->Get_Badge_Number();
    ASSERT_GE(crest, 1u);
    // Crest 1 gives scene 2000, which is also the scene shown without a club, so a crest of 0
    // would fall outside the range.
    EXPECT_EQ(with.picture.SceneID(), cID(1, static_cast<uint16_t>(1999 + crest)));
    EXPECT_EQ(Prime(17, 539, cID()).value, 1);
    const cID own = user->Get_Club_ID(nullptr);
    // Without a club the fields still answer with defaults instead of failing: an empty link, "0",
    // or a core string.
    user->Set_Club_ID(cID());
    const NDS_HarnessResult without = Prime(17, 735, cID());
    EXPECT_EQ(without.picture.SceneID(), cID(1, 2000));
    EXPECT_EQ(without.linked_id, cID());
    EXPECT_EQ(Prime(17, 539, cID()).text, "0");
    EXPECT_EQ(Prime(17, 540, cID()).text, KT_Get_Core_String(159));
    EXPECT_EQ(Prime(17, 330, cID()).text, "0");
    // The club has to be back before field 541, whose link is a chairman ID made from the club's
    // index.
    user->Set_Club_ID(own);
    const NDS_HarnessResult chairman = Prime(17, 541, cID());
    EXPECT_EQ(chairman.value, 100);
    EXPECT_EQ(chairman.linked_id, cID(KTCORE_TYPEID_Chairman, club->id.GetItemIndex()));
}

TEST_F(CareerPrimers, EarningsShowTheKeptTotal) {
    // Earnings are kept in 64 bits but a field's value has 32, so a total of INT32_MAX + 5 must
    // stop at INT32_MAX and not wrap to a negative number.
    const struct {
        int64_t earnings;
        int32_t value;
    } cases[] = {{0, 0}, {125000, 125000}, {int64_t{INT32_MAX} + 5, INT32_MAX}};
    for (const auto& c : cases) {
        user->earnings = c.earnings;
        const NDS_HarnessResult r = Prime(17, 580, cID());
        EXPECT_EQ(r.result, 1) << c.earnings;
        EXPECT_EQ(r.value, c.value) << c.earnings;
        EXPECT_EQ(r.linked_id, Id_Of(*user)) << c.earnings;
        EXPECT_NE(r.text, "") << c.earnings;
    }
    // Paid through the contracts' seam: a month's salary and a bonus add up; another ID adds nothing.
    user->earnings = 0;
    // 10000 and 2500 make 12500. The two payments of 99 must not count: one goes to a manager's
    // ID, the other to a user's ID with another index.
    KT_Contract_Services().Add_User_Earnings(Id_Of(*user), 10000);
    KT_Contract_Services().Add_User_Earnings(Id_Of(*user), 2500);
    KT_Contract_Services().Add_User_Earnings(Id_Of(*manager), 99);
    KT_Contract_Services().Add_User_Earnings(cID(KTCORE_TYPEID_User, 900), 99);
    EXPECT_EQ(user->earnings, 12500);
    EXPECT_EQ(Prime(17, 580, cID()).value, 12500);
}

TEST_F(CareerPrimers, ChairmanFigures) {
    // A chairman's ID carries the index of his club, which is how the primers get from one to the
    // other.
    const cID chairman(KTCORE_TYPEID_Chairman, club->id.GetItemIndex());
    for (uint32_t field : {587u, 444u}) {
        EXPECT_EQ(Prime(3, field, chairman).value, 100) << field;
        // The club's own ID has the same index but the wrong type, and must be refused.
        EXPECT_EQ(Prime(3, field, club->id).result, 0) << field;
    }
    const NDS_HarnessResult age = Prime(3, 439, chairman);
    EXPECT_EQ(age.value, club->Get_Chairman_Age());
    EXPECT_EQ(age.linked_id, chairman);
    // The same club gives the same chairman every time.
    for (uint32_t field : {445u, 439u, 443u, 441u, 440u, 76u}) {
        const NDS_HarnessResult a = Prime(3, field, chairman), b = Prime(3, field, chairman);
        EXPECT_EQ(a.result, 1) << field;
        EXPECT_EQ(a.text, b.text) << field;
        EXPECT_EQ(a.value, b.value) << field;
    }
    const std::string first = club->Get_Chairman_Firstname();
    // The short name is the first letter, a space and the last name; an empty first name gives a
    // space in place of the letter.
    EXPECT_EQ(Prime(3, 76, chairman).text, std::string(1, first.empty() ? ' ' : first[0]) + " " +
                                               club->Get_Chairman_Lastname());
    const int32_t temperament = club->Get_Chairman_Personality();
    // The strings run backwards: temperament 1 reads core string 275, temperament 2 reads 274.
    EXPECT_EQ(Prime(3, 445, chairman).text, KT_Get_Core_String(276 - temperament));
    EXPECT_EQ(Prime(3, 440, chairman).linked_id, club->Get_Chairman_Country_ID());
    EXPECT_EQ(Prime(3, 445, cID(KTCORE_TYPEID_Chairman, 0)).result, 0);
}

TEST_F(CareerPrimers, StadiumOfAClubOrItsOwnID) {
    const cKT_Stadium* ground = game->core->stadiums.Get(club->stadium.GetItemIndex());
    ASSERT_NE(ground, nullptr);
    // Both kinds of ID must lead to the same ground, and the link is the stadium's ID in either
    // case.
    for (cID source : {club->id, club->stadium}) {
        const NDS_HarnessResult name = Prime(22, 23, source), size = Prime(22, 24, source);
        EXPECT_EQ(name.text, ground->Get_Name());
        EXPECT_EQ(name.linked_id, club->stadium);
        EXPECT_EQ(size.value, static_cast<int32_t>(ground->Get_Capacity()));
    }
    EXPECT_EQ(Prime(22, 23, cID()).result, 0);
}

TEST_F(CareerPrimers, TakingAJobClearsTheNotedClubsOnlyWhenTaken) {
    // Another club of the league: shown it keeps the offers; taken, he moves and they are gone.
    cKT_Club* other = nullptr;
    for (int32_t line = 1; line <= game->core->clubs.GetHighest() && other == nullptr; ++line) {
        cKT_Club* c = game->core->clubs.Get(line);
        // Has to be a different club in the same competition; comparing pointers is enough, as
        // both come from the game's own table.
        if (c != nullptr && c != club && c->competition == club->competition) other = c;
    }
    ASSERT_NE(other, nullptr);
    user->noted_clubs.clear();
    ASSERT_TRUE(user->Club_List_Add(other->id));
    // Priming without submission only shows the club's name, so the noted list must keep its one
    // club.
    const NDS_HarnessResult shown = Prime(17, 1053, other->id);
    EXPECT_EQ(shown.text, other->Get_Short_Name());
    EXPECT_EQ(user->noted_clubs.size(), 1u);
    // His own club first: nothing changes.
    const int32_t contracts = KT_Contracts().Get_Count();
    EXPECT_EQ(Prime(17, 1053, club->id, 0, true).result, 1);
    EXPECT_EQ(user->Get_Club_ID(nullptr), club->id);
    EXPECT_EQ(user->noted_clubs.size(), 1u);
    EXPECT_EQ(KT_Contracts().Get_Count(), contracts);
    EXPECT_EQ(Prime(17, 1053, other->id, 0, true).result, 1);
    EXPECT_EQ(user->Get_Club_ID(nullptr), other->id);
    EXPECT_TRUE(user->noted_clubs.empty());
    // Taken again before the screen closes: his new club is his own now.
    const int32_t taken = KT_Contracts().Get_Count();
    EXPECT_EQ(Prime(17, 1053, other->id, 0, true).result, 1);
    EXPECT_EQ(user->Get_Club_ID(nullptr), other->id);
    // The move is kept on both sides: the user names the club, and the club's staff names the user
    // as its manager.
    EXPECT_EQ(other->staff.manager, Id_Of(*user));
    EXPECT_EQ(KT_Contracts().Get_Count(), taken);

    // The ID is copied out before the load, because the club behind the pointer belongs to the
    // core that the load replaces.
    const cID taken_club = other->id;
    TestFolder folder;
    ASSERT_EQ(game->Save_To(folder.Path("job.sav")), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    ASSERT_EQ(game->Load_Game(folder.Path("job.sav")), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    manager = nullptr;  // of the core the load replaced
    // The user is fetched again for the same reason; TearDown writes the saved values through this
    // pointer.
    user = KT_Current_User();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->Get_Club_ID(nullptr), taken_club);
}

}  // namespace KT_UNITY_FILE
}  // namespace
