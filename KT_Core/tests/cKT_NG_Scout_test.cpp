/** @file cKT_NG_Scout_test.cpp Scouts: task slots by level, judgement and estimates, the day's work and the SCOUT record. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "KT_InformerFake.h"
#include "KT_PersonWorld.h"
#include "KT_SaveHarness.h"
#include "cKT_CV.h"
#include "cKT_NG_Scout.h"
#include "cKT_NG_Scout_System.h"
#include "cKT_Player.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace person_test;
using world_test::Club;

namespace {

constexpr uint16_t OWN_CLUB = 1;
constexpr uint16_t OTHER_CLUB = 2;
// The two clubs sit in different countries: SetUp puts OWN_CLUB in HOME and OTHER_CLUB in AWAY.
// That split decides whether a task counts as home work (key 57) or work abroad (key 56).
constexpr uint16_t HOME = 10;
constexpr uint16_t AWAY = 20;
constexpr int32_t REAL_PLAYERS = 10950;  // full knowledge at 10 points, one level 2 points

cID Country(uint16_t i) { return cID(KTCORE_TYPEID_Country, i); }
cID Scout_ID(uint16_t i) { return cID(KTCORE_TYPEID_Scout, i); }
cID League(uint16_t i) { return cID(KTCORE_TYPEID_League, i); }
cID Task_ID(uint16_t i) { return cID(KTCORE_TYPEID_ScoutTask, i); }

// Leagues whose clubs the test names.
class cFakeLeagues : public cKT_Scout_Leagues {
public:
    // A league exists for the scout only if the test gave it an entry in clubs. A league with
    // clubs but no entry in countries still resolves, and its country then comes back as an empty
    // ID.
    bool Resolves(cID league) override { return clubs.count(league.GetValue()) != 0; }
    cID Get_Country(cID league) override { return Resolves(league) ? countries[league.GetValue()] : cID(); }
    void Get_Clubs(cID league, std::vector<cID>& out) override {
        out = Resolves(league) ? clubs[league.GetValue()] : std::vector<cID>();
    }
    // The country is ignored, so one list answers for each country a test asks about; it is empty
    // unless a test fills it.
    void Get_Non_League_Clubs(cID /*country*/, std::vector<cID>& out) override { out = non_league; }
    std::string Get_Name(cID /*league*/) override { return "First Division"; }

    std::map<uint32_t, std::vector<cID>> clubs;
    std::map<uint32_t, cID> countries;
    std::vector<cID> non_league;
};

// Base fixture: one scout employed by a user's club at home, a second club abroad, and recording
// fakes for messages and leagues. Tests add players and tasks, run the day's work, then read the
// slots, the CV points, the players' scouting progress and the posted messages.
class ScoutWorld : public PersonWorld {
protected:
    // The order matters. The base world must exist before skills and players are added, and keys
    // 50-60 must be registered as scout skills before Make_Scout, which asserts that the assigned
    // CV has exactly those 11 entries. The two clubs need their facts before a task asks which
    // country they are in or whether a user manages them.
    void SetUp() override {
        PersonWorld::SetUp();
        for (int32_t key = 50; key <= 60; ++key) Add_Skill(key, cKT_Skill::FLAG_SCOUTS);
        KT_Set_Informer_Queries(&inbox);
        KT_Set_Scout_Leagues(&leagues);
        ASSERT_EQ(core->players.Create(), BPC_ERR_OK);
        core->players.real_players = REAL_PLAYERS;
        clubs.clubs[OWN_CLUB].country = Country(HOME);
        clubs.clubs[OWN_CLUB].player_facts.user_club = true;
        clubs.clubs[OTHER_CLUB].country = Country(AWAY);
        Make_Scout(scout, 400000.0f);
    }
    // Takes things down in the reverse direction: the scout is reset while the world is still up,
    // then the global pointers to inbox and leagues are cleared because those members die with the
    // fixture, and the base goes last.
    void TearDown() override {
        scout.Reset();
        KT_Set_Informer_Queries(nullptr);
        KT_Set_Scout_Leagues(nullptr);
        PersonWorld::TearDown();
    }

    // A scout at the user's club whose CV holds keys 50-60, key k at a fraction (k - 49) / 20 of its cap.
    void Make_Scout(cKT_NG_Scout& s, float experience) {
        // Assign_CV comes before the loop because Find_CV_Entry has nothing to return until the CV
        // exists. The loop then overwrites whatever points and ratings the assignment gave, so the
        // results depend only on the key. A rating of 10 is half of the 20 that the gain formula
        // divides by.
        s.Set_ID(Scout_ID(3));
        for (int32_t t = 1; t <= 5; ++t) s.Set_Trait(t, 50);
        s.Set_Experience(experience);
        s.Set_Club_ID(Club(OWN_CLUB));
        ASSERT_EQ(s.Assign_CV(), 1);
        ASSERT_EQ(s.Get_CV()->Get_Entry_Count(), 11);
        for (int32_t key = 50; key <= 60; ++key) {
            cKT_CV_Entry* e = s.Find_CV_Entry(key);
            e->points = e->cap * Fraction(key);
            e->rating = 10.0f;
        }
    }
    // Every key gets its own share of its cap: 50 gives 0.05, 56 gives 0.35 and 60 gives 0.55. An
    // average over the wrong keys therefore tends to show up as a wrong number.
    static float Fraction(int32_t key) { return static_cast<float>(key - 49) / 20.0f; }
    // The expected plain average, without weights. Keys 57 and 58 give (0.40 + 0.45) / 2 = 0.425.
    // The list must not be empty, since its size is the divisor.
    static float Mean(const std::vector<int32_t>& keys) {
        float sum = 0.0f;
        for (int32_t k : keys) sum += Fraction(k);
        return sum / static_cast<float>(keys.size());
    }

    // Creates the player in the core pool and links him both ways: his own club ID and the squad
    // list of the club. Club tasks find players through the squad, so setting the ID alone would
    // not be enough. Club 0 means no club; such a player gets the AWAY nationality and joins no
    // squad.
    cKT_Player& Add_Player(uint16_t index, uint16_t club, uint8_t position = 9, uint32_t born = 1990) {
        EXPECT_EQ(core->players.Create_Item(index), index);
        cKT_Player& p = *core->players.Item_At(index);
        p.Set_ID(Player(index));
        p.Set_Active(1);
        p.Set_Position(position);
        p.Set_DOB(Time_Of(1, 1, born));
        p.Set_Nationality_ID(Country(club == OWN_CLUB ? HOME : AWAY));
        if (club != 0) {
            p.Set_Club_ID(Club(club));
            clubs.clubs[club].squad.push_back(Player(index));
        }
        return p;
    }
    // Builds a task that accepts players of any age and value, and puts the target in the one
    // field its kind reads. The two country kinds share the country field. A country set on
    // another kind of task acts as a nationality filter instead, as the criteria test shows.
    static cKT_NG_Scout_Task Task(int32_t kind, cID target) {
        cKT_NG_Scout_Task t;
        t.kind = kind;
        t.age_band = cKT_NG_Scout_Task::AGE_ANY;
        t.value_band = cKT_NG_Scout_Task::VALUE_ANY;
        if (kind == KT_SCOUT_TASK_PLAYER) t.player = target;
        if (kind == KT_SCOUT_TASK_CLUB) t.club = target;
        if (kind == KT_SCOUT_TASK_LEAGUE) t.league = target;
        if (kind == KT_SCOUT_TASK_COUNTRY || kind == KT_SCOUT_TASK_ABROAD) t.country = target;
        return t;
    }
    // The message types in the order they were posted. Comparing the whole list also catches a
    // message that was sent twice or out of turn.
    std::vector<int32_t> Posted() const {
        std::vector<int32_t> out;
        for (const auto& call : inbox.calls) out.push_back(call.type);
        return out;
    }

    cKT_NG_Scout scout;
    informer_test::cRecordingInformer inbox;
    cFakeLeagues leagues;
};

// Fills the usable slots one by one and then tries one more, for four amounts of experience from
// none (one slot) to 1,000,000 (all eight).
TEST_F(ScoutWorld, HisLevelSetsTheSlotsHeMayUse) {
    const struct {
        float experience;
        int32_t usable;
    } cases[] = {{0.0f, 1}, {160000.0f, 2}, {560000.0f, 5}, {1000000.0f, 8}};
    for (const auto& c : cases) {
        cKT_NG_Scout s;
        s.Set_ID(Scout_ID(4));
        s.Set_Experience(c.experience);
        ASSERT_EQ(s.Get_Usable_Slots(), c.usable) << c.experience;
        EXPECT_TRUE(s.Is_Task_List_Empty());
        // Tasks go into the lowest free slot and the ID is the slot number plus one, so the first
        // task gets Task_ID(1). Each task needs its own player here to keep the targets distinct.
        for (int32_t i = 0; i < c.usable; ++i) {
            EXPECT_EQ(s.Add_Task(Task(KT_SCOUT_TASK_PLAYER, Player(static_cast<uint16_t>(i + 1)))),
                      Task_ID(static_cast<uint16_t>(i + 1)));
        }
        EXPECT_TRUE(s.Is_Task_List_Full()) << c.experience;
        // A refused task returns an empty ID and leaves the count of tasks given alone, which is
        // why the next line still expects only the usable number.
        EXPECT_EQ(s.Add_Task(Task(KT_SCOUT_TASK_PLAYER, Player(99))), cID()) << c.experience;
        EXPECT_EQ(s.Get_Tasks_Given(), c.usable);
        std::vector<cID> ids;
        EXPECT_EQ(s.List_Task_IDs(ids), c.usable);
    }
}

TEST_F(ScoutWorld, SlotsAboveHisLevelAreHiddenButStillCleared) {
    cKT_NG_Scout s;
    s.Set_ID(Scout_ID(4));  // level 1: slot 0 only
    // Written straight into the slot, because Add_Task would not place anything above slot 0 at
    // this level. The ID follows the same rule of slot plus one: slot 5 holds Task_ID(6).
    s.Get_Slot(5) = Task(KT_SCOUT_TASK_CLUB, Club(7));
    s.Get_Slot(5).id = Task_ID(6);
    EXPECT_EQ(s.Find_Task(Club(7)), nullptr);
    EXPECT_TRUE(s.Is_Task_List_Empty());
    // Searches and the empty check stop at the slots his level allows, but the count of active
    // work looks at the hidden slot as well.
    EXPECT_EQ(s.Count_Active_Work(), 1);
    // The hidden task for the same club does not block a new one; it lands in slot 0 and only that
    // one is found.
    ASSERT_NE(s.Add_Task(Task(KT_SCOUT_TASK_CLUB, Club(7))), cID());
    EXPECT_EQ(s.Find_Task(Club(7)), &s.Get_Slot(0));
    EXPECT_EQ(s.Find_Task(Player(7)), nullptr);  // another type of ID names nothing
    // One call clears both tasks for the club, the visible one in slot 0 and the hidden one in
    // slot 5. If it stopped at the usable slots, the count would stay at 1.
    s.Remove_Task(Club(7));
    EXPECT_EQ(s.Count_Active_Work(), 0);
    EXPECT_EQ(s.Get_Slot(5).id, Task_ID(6));  // the slot keeps its ID
    // Valid task IDs run from 1 to 8. Nine is past the last slot, zero would give index -1, and a
    // club ID with a fitting index is still the wrong type; all three must give null.
    EXPECT_EQ(s.Get_Task_Slot(Task_ID(9)), nullptr);
    EXPECT_EQ(s.Get_Task_Slot(Task_ID(0)), nullptr);
    EXPECT_EQ(s.Get_Task_Slot(Club(1)), nullptr);
}

TEST_F(ScoutWorld, ScoutedPlayersAreUniqueAndAtMostAHundred) {
    for (uint16_t i = 1; i <= 100; ++i) ASSERT_EQ(scout.Add_Scouted_Player(Player(i)), 1);
    // A duplicate counts as success even with the list full, so the check for an existing entry
    // has to come before the check for room. The size below proves that nothing was added.
    EXPECT_EQ(scout.Add_Scouted_Player(Player(50)), 1);  // already listed
    EXPECT_EQ(scout.Add_Scouted_Player(Player(101)), 0);
    EXPECT_EQ(scout.Get_Scouted_Players().size(), 100u);

    scout.Add_Task(Task(KT_SCOUT_TASK_PLAYER, Player(50)));
    // The player now stands in three places: the scouted list, the target of slot 0 and that
    // slot's study list. Removing him from the world has to clear all three, or a later day would
    // work on an ID that names nobody.
    scout.Get_Slot(0).under_study = {Player(50)};
    EXPECT_EQ(scout.On_Person_Removed(Player(50)), 1);
    EXPECT_EQ(scout.Get_Scouted_Players().size(), 99u);
    EXPECT_EQ(scout.Get_Slot(0).kind, KT_SCOUT_TASK_NONE);
    EXPECT_TRUE(scout.Get_Slot(0).under_study.empty());
    EXPECT_EQ(scout.Add_Scouted_Player(Player(101)), 1);
}

TEST_F(ScoutWorld, RemovingAScoutedPlayerKeepsTheOthersInOrder) {
    for (uint16_t i = 1; i <= 100; ++i) ASSERT_EQ(scout.Add_Scouted_Player(Player(i)), 1);
    EXPECT_EQ(scout.Remove_Scouted_Player(Player(1)), 1);
    EXPECT_EQ(scout.Remove_Scouted_Player(Player(50)), 1);
    EXPECT_EQ(scout.Remove_Scouted_Player(Player(50)), 0);  // no longer listed
    EXPECT_EQ(scout.Remove_Scouted_Player(Player(101)), 0);
    const std::vector<cID>& listed = scout.Get_Scouted_Players();
    ASSERT_EQ(listed.size(), 98u);
    EXPECT_EQ(listed.front(), Player(2));
    // With 1 and 50 gone, players 2-49 fill indexes 0-47, so 51 stands at index 48. Filling a gap
    // with the last entry would put 100 near the front and fail here.
    EXPECT_EQ(listed[48], Player(51));
    EXPECT_EQ(listed.back(), Player(100));
    // The room a removal makes takes a new player.
    EXPECT_EQ(scout.Add_Scouted_Player(Player(101)), 1);
    // Two removals make room for exactly two additions, 101 and 102; the third is refused because
    // the list is back at a hundred.
    EXPECT_EQ(scout.Add_Scouted_Player(Player(102)), 1);
    EXPECT_EQ(scout.Add_Scouted_Player(Player(103)), 0);
}

TEST_F(ScoutWorld, CriteriaOfAgeValueCountryAndPosition) {
    cKT_Player& p = Add_Player(5, OTHER_CLUB, 9, 1990);  // 21 on 1 August 2011
    // Both ends of the estimate lie inside the band from 0.5m to 1m, so the neighbouring bands on
    // either side must reject him.
    p.Set_Value_Estimate(600000, 900000);
    // Each row changes one criterion and leaves the others open, so a wrong answer points at a
    // single check. Age band 1 and value band 43 accept anyone, and 0 for position or country
    // means no limit. Bands 99 and 51 lie outside the tables and must widen the search, not reject
    // everybody.
    const struct {
        const char* what;
        int32_t age_band;
        int32_t value_band;
        uint8_t position;
        uint16_t country;
        int32_t fits;
    } cases[] = {
        {"anyone", 1, 43, 0, 0, 1},
        {"age 21-25", 4, 43, 0, 0, 1},
        {"age 16-20", 3, 43, 0, 0, 0},
        {"age band out of range counts as any", 99, 43, 0, 0, 1},
        {"value 0.5m-1m", 1, 45, 0, 0, 1},
        {"value up to 0.5m", 1, 44, 0, 0, 0},
        {"value 1m-2.5m", 1, 46, 0, 0, 0},
        {"value band out of range counts as any", 1, 51, 0, 0, 1},
        {"his position", 1, 43, 9, 0, 1},
        {"another position", 1, 43, 5, 0, 0},
        {"his nationality", 1, 43, 0, AWAY, 1},
        {"another nationality", 1, 43, 0, HOME, 0},
    };
    for (const auto& c : cases) {
        cKT_NG_Scout_Task t = Task(KT_SCOUT_TASK_CLUB, Club(OTHER_CLUB));
        t.age_band = c.age_band;
        t.value_band = c.value_band;
        t.position = c.position;
        // Country stays an empty ID for the rows with 0. Setting Country(0) instead would give the
        // task a typed ID and so a possible filter.
        if (c.country != 0) t.country = Country(c.country);
        EXPECT_EQ(t.Matches_Criteria(p), c.fits) << c.what;
    }
}

TEST_F(ScoutWorld, AbilityAndJudgementAverageTheSkillsThatApply) {
    Add_Player(5, OTHER_CLUB, 5, 1995);  // goalkeeper abroad, 16
    Add_Player(6, OWN_CLUB, 6, 1980);    // attacker at home, 31
    Add_Player(7, 0, 12, 1988);          // midfielder without a club, 23
    // The league belongs to the home country although its only club is abroad. The row for the
    // league expects key 57, so the league's own country decides between home and abroad, not that
    // of its clubs.
    leagues.clubs[League(4).GetValue()] = {Club(OTHER_CLUB)};
    leagues.countries[League(4).GetValue()] = Country(HOME);

    cKT_NG_Scout_Task young_keeper = Task(KT_SCOUT_TASK_CLUB, Club(OTHER_CLUB));
    young_keeper.age_band = 3;
    young_keeper.position = 5;
    // The keys each task should draw on, in the order they are reported. The row for young keepers
    // adds the age and position criteria to a club abroad: (0.35 + 0.15 + 0.10 + 0.05 + 0.45 +
    // 0.50) / 6 is about 0.267. Without those criteria a task uses one or two keys.
    const struct {
        const char* what;
        cKT_NG_Scout_Task task;
        std::vector<int32_t> keys;
    } abilities[] = {
        {"player abroad", Task(KT_SCOUT_TASK_PLAYER, Player(5)), {56}},
        {"player without a club", Task(KT_SCOUT_TASK_PLAYER, Player(7)), {56}},
        {"young keepers of a club abroad", young_keeper, {56, 52, 51, 50, 58, 59}},
        {"league at home", Task(KT_SCOUT_TASK_LEAGUE, League(4)), {57, 58}},
        {"home country", Task(KT_SCOUT_TASK_COUNTRY, Country(HOME)), {57, 60}},
        {"abroad", Task(KT_SCOUT_TASK_ABROAD, Country(HOME)), {56, 60}},
    };
    for (const auto& c : abilities) {
        std::vector<int32_t> used;
        // The value and the key list are checked separately, since two different sets of keys
        // could share an average.
        EXPECT_FLOAT_EQ(scout.Get_Task_Ability(&c.task, &used), Mean(c.keys)) << c.what;
        EXPECT_EQ(used, c.keys) << c.what;
    }

    // Judgement looks at the player himself, not at a task. The attacker at home gives (0.40 +
    // 0.30 + 0.45 + 0.50) / 4 = 0.4125. The player without a club uses neither 56 nor 57 here,
    // although a task aimed at him counts as work abroad and uses 56.
    const struct {
        uint16_t player;
        std::vector<int32_t> keys;
    } judgements[] = {
        {5, {56, 52, 51, 58, 59, 60, 50}},
        {6, {57, 55, 58, 59}},
        {7, {54, 51, 58, 59, 60}},
    };
    for (const auto& c : judgements) {
        std::vector<int32_t> used;
        EXPECT_FLOAT_EQ(scout.Get_Judgement(core->players.Item_At(c.player), &used), Mean(c.keys)) << c.player;
        EXPECT_EQ(used, c.keys) << c.player;
    }

    // This scout has no club and no CV, so there is nothing to average; both calls then answer
    // exactly 1. Passing null for the key list is allowed.
    cKT_NG_Scout free_agent;
    free_agent.Set_ID(Scout_ID(8));
    EXPECT_EQ(free_agent.Get_Task_Ability(&young_keeper, nullptr), 1.0f);
    EXPECT_EQ(free_agent.Get_Judgement(core->players.Item_At(5), nullptr), 1.0f);
}

TEST_F(ScoutWorld, EstimatesRepeatForAPlayerAndNarrowAsHeBecomesKnown) {
    cKT_Player& p = Add_Player(5, OTHER_CLUB);
    Add_Player(6, OTHER_CLUB);
    const float v = 1000000.0f;
    const float j = scout.Get_Judgement(&p, nullptr);
    // The last argument is an upper limit on the result, here set far too high to matter. Asking
    // twice must give the same figure, while another player must get a different one: the error is
    // tied to the player's ID, not drawn anew at each call.
    const float first = scout.Estimate_Value(v, Player(5), 1.0e9f);
    EXPECT_EQ(scout.Estimate_Value(v, Player(5), 1.0e9f), first);
    EXPECT_NE(scout.Estimate_Value(v, Player(6), 1.0e9f), first);
    // The error is at most a quarter of the value, widened by the judgement: with a judgement of
    // 0.3 the limit is 0.25 x 1,000,000 x 1.3 = 325,000 either way.
    EXPECT_LE(std::fabs(first - v), 0.25f * v * (1.0f + j));
    // An estimate that happened to be exact would make the halving check below pass without
    // proving anything.
    EXPECT_NE(first, v);

    p.Set_Scouting_Progress(5.0f);  // half known: half the error, the same draws
    const float half = scout.Estimate_Value(v, Player(5), 1.0e9f);
    // For example, a first estimate of 1,200,000 must become 1,100,000 at half knowledge. The
    // tolerance of 1 covers float rounding at this size.
    EXPECT_NEAR(half - v, (first - v) / 2.0f, 1.0f);
    p.Set_Scouting_Progress(10.0f);
    EXPECT_EQ(scout.Estimate_Value(v, Player(5), 1.0e9f), v);
    // The limit applies even when the player is fully known and the estimate would otherwise be
    // exact.
    EXPECT_EQ(scout.Estimate_Value(v, Player(5), 1000.0f), 1000.0f);

    p.Set_Scouting_Progress(std::nanf(""));  // damaged in a save: nothing counts as known
    EXPECT_EQ(scout.Estimate_Value(v, Player(5), 1.0e9f), first);

    // Three inputs that give 0: no value to estimate, an ID that is not a player's, and a player
    // index that is not in the pool.
    EXPECT_EQ(scout.Estimate_Value(0.0f, Player(5), 1.0e9f), 0.0f);
    EXPECT_EQ(scout.Estimate_Value(v, Club(5), 1.0e9f), 0.0f);
    EXPECT_EQ(scout.Estimate_Value(v, Player(77), 1.0e9f), 0.0f);
}

TEST_F(ScoutWorld, APlayerTaskGainsKnowledgeAndExperienceDayByDay) {
    cKT_Player& p = Add_Player(5, OTHER_CLUB);
    scout.Add_Task(Task(KT_SCOUT_TASK_PLAYER, Player(5)));
    // E = (1,000,000 / 11 entries) / 121 / n + 1 with n = 1; the task uses key 56 (abroad) alone.
    const float e = 1000000.0f / 11.0f / 121.0f + 1.0f;
    const float weighting = core->skills.Get_Skill_Weighting(56, &scout);
    ASSERT_GT(weighting, 0.0f);
    // Key 57 is the home counterpart of 56; its points are kept to show that work abroad leaves it
    // alone.
    const float other = scout.Find_CV_Entry(57)->points;

    int32_t day = 0;
    std::vector<int32_t> progress;
    // The limit of ten days ends the test with a failure instead of a hang if the task does not
    // finish.
    while (scout.Count_Active_Work() > 0 && day < 10) {
        // A copy, not a pointer, because Process_Tasks changes the entry and the expected gain
        // depends on its state before the day.
        const cKT_CV_Entry before = *scout.Find_CV_Entry(56);
        // On the first day this is 752.3 x (1 + 0.5 x 10/20 x 0.35) = about 818 points, then
        // multiplied by the skill's weighting. A higher share of the cap makes each day worth
        // slightly more; the share is held at 1 at most.
        const float gain = e * (1.0f + 0.5f * (before.rating / 20.0f) * std::min(before.points / before.cap, 1.0f));
        scout.Process_Tasks();
        ++day;
        progress.push_back(scout.Get_Slot(0).progress);
        EXPECT_NEAR(scout.Find_CV_Entry(56)->points, before.points + weighting * gain, 0.5f) << day;
    }
    EXPECT_EQ(scout.Find_CV_Entry(57)->points, other);  // a skill the task does not use
    // A budget of several levels, but one knowledge level a day: about 20% more each day, then known.
    ASSERT_EQ(day, 5);
    for (int32_t d = 0; d < 4; ++d) EXPECT_NEAR(progress[static_cast<size_t>(d)], 20 * (d + 1), 1) << d;
    EXPECT_EQ(progress[4], 0);  // the finished task's slot is empty again
    EXPECT_TRUE(p.Is_Above_Reference_Level());
    EXPECT_EQ(scout.Get_Days_Scouting(), 5);
    // Exactly one message over the whole task: nothing is posted on the four days before he is
    // known.
    ASSERT_EQ(Posted(), std::vector<int32_t>{cKT_NG_Scout::MESSAGE_PLAYER_KNOWN});
    EXPECT_EQ(inbox.calls[0].source, Scout_ID(3));
    ASSERT_NE(inbox.calls[0].message, nullptr);
    EXPECT_EQ(inbox.calls[0].message->Extra_ID, Player(5).GetValue());
}

TEST_F(ScoutWorld, NoWorkAwayFromAUserClubOrAtHisOwnClub) {
    Add_Player(5, OTHER_CLUB);
    Add_Player(6, OWN_CLUB);
    scout.Add_Task(Task(KT_SCOUT_TASK_PLAYER, Player(5)));
    // The task stays in its slot, but with no user managing the club the day must change nothing:
    // no days counted, no points for the scout, no knowledge of the player.
    clubs.clubs[OWN_CLUB].player_facts.user_club = false;
    const float before = scout.Find_CV_Entry(56)->points;
    scout.Process_Tasks();
    EXPECT_EQ(scout.Get_Days_Scouting(), 0);
    EXPECT_EQ(scout.Get_Slot(0).days_active, 0);
    EXPECT_EQ(scout.Find_CV_Entry(56)->points, before);
    EXPECT_EQ(core->players.Item_At(5)->Get_Scouting_Progress(), 0.0f);

    clubs.clubs[OWN_CLUB].player_facts.user_club = true;
    // This task is passed directly and sits in no slot. Even with a budget of 100, a player of the
    // scout's own club gains no knowledge.
    cKT_NG_Scout_Task own = Task(KT_SCOUT_TASK_PLAYER, Player(6));
    EXPECT_EQ(scout.Work_Player_Task(own, 100.0f), 0);
    EXPECT_EQ(core->players.Item_At(6)->Get_Scouting_Progress(), 0.0f);

    // No budget for a player whose knowledge a save damaged: the task stays at 0%.
    core->players.Item_At(5)->Set_Scouting_Progress(std::nanf(""));
    // Starts above zero so that the drop to 0 is visible; the NaN must not leave the old
    // percentage standing or turn into a number.
    scout.Get_Slot(0).progress = 30;
    EXPECT_EQ(scout.Work_Player_Task(scout.Get_Slot(0), 0.0f), 0);
    EXPECT_EQ(scout.Get_Slot(0).progress, 0);
}

// Runs the whole daily Update, where the other tests call Process_Tasks directly, for a scout at a
// user's club, at a club without a user and at no club.
TEST_F(ScoutWorld, HisDayClearsYesterdaysSkillsInUseAndWorksOnlyForAUserClub) {
    Add_Player(5, OTHER_CLUB);
    const struct {
        const char* what;
        uint16_t club;
        bool user_club;
        int32_t days;
    } cases[] = {
        {"at a user's club", OWN_CLUB, true, 1},
        {"at a club no user manages", OWN_CLUB, false, 0},
        {"at no club", 0, true, 0},
    };
    for (const auto& c : cases) {
        cKT_NG_Scout s;
        Make_Scout(s, 400000.0f);
        s.Set_DOB(Time_Of(1, 1, 1970));
        // Replaces the club Make_Scout gave him, after the CV has been assigned, so all three
        // cases start from the same skills.
        s.Set_Club_ID(c.club != 0 ? Club(c.club) : cID());
        clubs.clubs[OWN_CLUB].player_facts.user_club = c.user_club;
        s.Add_Task(Task(KT_SCOUT_TASK_PLAYER, Player(5)));
        // IN_USE is a bit inside the entry's skill word, so it is set with OR to keep the rest of
        // the word.
        s.Find_CV_Entry(57)->skill |= cKT_CV::IN_USE;  // used by yesterday's work
        s.Update();
        EXPECT_FALSE(BPC_ISFATAL()) << c.what;
        EXPECT_EQ(s.Get_Days_Scouting(), c.days) << c.what;
        EXPECT_EQ(s.Get_Slot(0).days_active, c.days) << c.what;
        const bool worked = c.days > 0;
        // The clearing belongs to a day of real work: when he works, 57 loses the mark and 56
        // gains it, because the player is abroad. On an idle day both marks stay as they were, so
        // yesterday's is still on 57.
        EXPECT_EQ((s.Find_CV_Entry(57)->skill & cKT_CV::IN_USE) != 0, !worked) << c.what;
        EXPECT_EQ((s.Find_CV_Entry(56)->skill & cKT_CV::IN_USE) != 0, worked) << c.what;
        // Each local scout is reset before he goes out of scope, as TearDown does for the
        // fixture's own.
        s.Reset();
    }
}

TEST_F(ScoutWorld, AClubTaskStudiesItsSquadUntilKnown) {
    for (uint16_t i = 5; i <= 8; ++i) Add_Player(i, OTHER_CLUB);
    // One of the four needs no study, so the task has to finish on the work for the other three.
    core->players.Item_At(8)->Set_Scouting_Progress(10.0f);  // known already
    scout.Add_Task(Task(KT_SCOUT_TASK_CLUB, Club(OTHER_CLUB)));
    int32_t day = 0;
    while (scout.Count_Active_Work() > 0 && day < 40) {
        scout.Process_Tasks();
        ++day;
    }
    EXPECT_LT(day, 40);
    for (uint16_t i = 5; i <= 8; ++i) EXPECT_TRUE(core->players.Item_At(i)->Is_Above_Reference_Level()) << i;
    // One message for the whole club, sent when the task ends, and none for the single players
    // finished on the way.
    EXPECT_EQ(Posted(), std::vector<int32_t>{1786});

    // Nobody left to study: the next task ends at once, with the message of a task that completed nobody.
    inbox.calls.clear();
    scout.Add_Task(Task(KT_SCOUT_TASK_CLUB, Club(OTHER_CLUB)));
    scout.Process_Tasks();
    EXPECT_EQ(scout.Count_Active_Work(), 0);
    EXPECT_EQ(Posted(), std::vector<int32_t>{1851});
}

TEST_F(ScoutWorld, ALeagueTaskSkipsHisClubAndCountsUserClubsAsKnown) {
    // A second club with a user, so that the rule for user clubs is tested apart from the rule
    // that skips the scout's own club.
    clubs.clubs[4].country = Country(HOME);
    clubs.clubs[4].player_facts.user_club = true;
    Add_Player(5, OTHER_CLUB);
    Add_Player(6, OWN_CLUB);
    Add_Player(7, 4);
    // Player 6 of his own club drops out of the count altogether. If he were counted as unknown
    // the first day would show 33%, and as known 66%.
    leagues.clubs[League(4).GetValue()] = {Club(OWN_CLUB), Club(OTHER_CLUB), Club(4)};
    cKT_NG_Scout_Task task = Task(KT_SCOUT_TASK_LEAGUE, League(4));
    scout.Add_Task(task);
    scout.Process_Tasks();
    // Two counted (5 and 7), 7 known by his user club: 50% on the first day.
    EXPECT_EQ(scout.Get_Slot(0).progress, 50);
    // Only the player still unknown is picked for study. Counting player 7 as known is a matter of
    // the percentage alone: his scouting progress stays at 0, as checked below.
    EXPECT_EQ(scout.Get_Slot(0).under_study, std::vector<cID>{Player(5)});
    EXPECT_EQ(core->players.Item_At(6)->Get_Scouting_Progress(), 0.0f);
    EXPECT_EQ(core->players.Item_At(7)->Get_Scouting_Progress(), 0.0f);
}

TEST_F(ScoutWorld, APoolNamingAPlayerTwiceDoesNotDrawForever) {
    Add_Player(5, OTHER_CLUB);
    // The same club listed twice puts its one player in the pool twice. A loop that draws until it
    // has enough different players, trusting the size of the pool, would not end.
    leagues.clubs[League(4).GetValue()] = {Club(OTHER_CLUB), Club(OTHER_CLUB)};
    cKT_NG_Scout_Task task = Task(KT_SCOUT_TASK_LEAGUE, League(4));
    // A budget of many levels asks for several players; the pool holds one player twice.
    EXPECT_EQ(scout.Work_League_Task(task, 1000.0f), 0);
    // The call has to return, with the player listed for study once.
    EXPECT_EQ(task.under_study, std::vector<cID>{Player(5)});
}

TEST_F(ScoutWorld, ACountryTaskFinishesWhenItsPlayersAreKnown) {
    Add_Player(5, OTHER_CLUB);
    // He has no squad to be found through, so a country task must also look at clubless players by
    // nationality.
    Add_Player(6, 0);  // clubless, of the country's nationality
    Add_Player(7, OWN_CLUB);
    core->players.Item_At(6)->Set_Scouting_Progress(10.0f);
    scout.Add_Task(Task(KT_SCOUT_TASK_COUNTRY, Country(AWAY)));
    scout.Process_Tasks();
    // Players 5 and 6 are counted and 6 is known already: one of two is 50%. Player 7 belongs to
    // the scout's own club and has the other nationality, so he stays out of the count.
    EXPECT_EQ(scout.Get_Slot(0).progress, 50);
    EXPECT_EQ(Posted(), std::vector<int32_t>{1849});  // halfway with nobody completed
    for (int32_t day = 0; day < 10 && scout.Count_Active_Work() > 0; ++day) scout.Process_Tasks();
    EXPECT_EQ(scout.Count_Active_Work(), 0);
    // The halfway message is not repeated while the task stays at 50%; the only other message is
    // the one at the end.
    EXPECT_EQ(Posted(), (std::vector<int32_t>{1849, 1780}));
    EXPECT_EQ(core->players.Item_At(7)->Get_Scouting_Progress(), 0.0f);
}

// --- The save record.

class ScoutRecord : public ScoutWorld {
protected:
    // A scout with work in every part of his record.
    void Fill(cKT_NG_Scout& s) {
        s.Set_ID(Scout_ID(3));
        // This much experience opens all eight slots, so the five tasks below fit with three left
        // empty.
        s.Set_Experience(1000000.0f);
        s.Set_Club_ID(Club(OWN_CLUB));
        for (uint16_t i = 1; i <= 100; ++i) s.Add_Scouted_Player(Player(i));
        // The loop number doubles as the task kind, which gives one task of each. The other fields
        // get values derived from it, so a field saved in the wrong place or slot changes the
        // record. The negative criterion and group counter show that the sign survives.
        for (int32_t k = 1; k <= 5; ++k) {
            cKT_NG_Scout_Task t = Task(k, k == 1 ? Player(7) : k == 2 ? Club(OTHER_CLUB) : k == 3 ? League(4) : Country(AWAY));
            t.progress = static_cast<uint8_t>(10 * k);
            t.players_completed = k;
            t.days_active = 100 + k;
            t.criterion_a = -k;
            t.criterion_b = 1000 * k;
            t.position = static_cast<uint8_t>(k + 10);
            // The target is resolved before the task is added, since t is a local that ends with
            // this pass.
            t.Resolve_Target();
            s.Add_Task(t);
        }
        // Set so that the round trip can show it is not saved: after loading, the list of this
        // slot is empty.
        s.Get_Slot(1).under_study = {Player(9)};
        s.Set_Group_Counter(0, -3);
        s.Set_Group_Counter(3, 700);
        s.Set_Spare(77);
    }
    // Builds the whole record as the save does, in two parts in one buffer: the scout's own fields
    // from the start and the person's at PERSON_PART_OFFSET. The buffer starts at zero, so bytes
    // that neither part writes compare equal.
    static std::vector<uint8_t> Record(const cKT_NG_Scout& s) {
        std::vector<uint8_t> record(cKT_NG_Scout::SAVE_RECORD_SIZE, 0);
        s.Fill_Scout_Part(record.data());
        s.Fill_Person_Part(record.data() + cKT_NG_Scout::PERSON_PART_OFFSET);
        return record;
    }
};

// Checks fixed offsets first, then reads the record back and writes it again. The offsets matter
// by themselves: if reading and writing moved a field together, the round trip would still match.
TEST_F(ScoutRecord, RoundTripsEveryFieldAtItsPlace) {
    cKT_NG_Scout s;
    Fill(s);
    const std::vector<uint8_t> record = Record(s);
    // Listed players take four bytes each from offset 8, so the hundredth is at 8 + 4 x 99 = 404.
    // The eight slots take 124 bytes each from 416 and end at 416 + 992 = 1408, where the spare
    // word begins. The word at 1412 is a check value, and the person part starts at 1416 with the
    // ID.
    const std::pair<int32_t, uint32_t> fields[] = {
        {0, 0xFFFDu},  // group counter 0 as an i16
        {8, Player(1).GetValue()},
        {404, Player(100).GetValue()},
        {412, 5u},                              // tasks given
        {416 + 12, 1u},                         // slot 0: a player task
        {416 + 124 + 24, Club(OTHER_CLUB).GetValue()},
        {416 + 124 + 52, Task_ID(2).GetValue()},
        {416 + 124 * 2 + 56 + 4 * 2, League(4).GetValue()},  // its report's league
        {1408, 77u},
        {1412, 3456u},
        {1416, Scout_ID(3).GetValue()},
    };
    // Counter 0 is only two bytes wide and -3 is stored as 0xFFFD, so the upper half of the word
    // read at offset 0 is masked away. The other fields fill their four bytes.
    for (const auto& [offset, value] : fields) EXPECT_EQ(BPC_GetU32(record.data() + offset) & (offset == 0 ? 0xFFFFu : ~0u), value) << offset;

    cKT_NG_Scout back;
    ASSERT_EQ(back.Serialise_In(record.data()), BPC_ERR_OK);
    EXPECT_EQ(Record(back), record);
    EXPECT_TRUE(back.Get_Slot(1).under_study.empty());
    EXPECT_EQ(back.Get_Scouted_Players().size(), 100u);
    // The loaded list is full, so the limit of a hundred must apply to it just as it does to one
    // built by hand.
    EXPECT_EQ(back.Add_Scouted_Player(Player(101)), 0);
    EXPECT_EQ(back.Get_Group_Counter(0), -3);
    // Five slots hold a task, so this count takes in something besides the task slots.
    EXPECT_EQ(back.Count_Active_Work(), 6);
}

TEST_F(ScoutRecord, DamagedRecordsAreRefusedOrMended) {
    cKT_NG_Scout s;
    Fill(s);
    const std::vector<uint8_t> good = Record(s);
    // Each row damages one word of a valid record. A wrong check word is reported as a bad section
    // and a value out of range as a corrupt load. The limits are tested just past the edge: kind 6
    // where 5 is the last, position 19 where 18 is the last. Some rows use later slots, so
    // checking only the first would not pass.
    const struct {
        const char* what;
        int32_t offset;
        uint32_t value;
        int32_t expected;
    } cases[] = {
        {"check word", 1412, 3457, BPC_ERR_SS_BAD_SECTION},
        {"task kind", 416 + 12, 6, BPC_ERR_SS_CORRUPT_LOAD},
        {"negative task kind", 416 + 124 * 7 + 12, 0xFFFFFFFFu, BPC_ERR_SS_CORRUPT_LOAD},
        {"position", 416 + 48, 19, BPC_ERR_SS_CORRUPT_LOAD},
        {"task ID of another slot", 416 + 52, Task_ID(3).GetValue(), BPC_ERR_SS_CORRUPT_LOAD},
        {"task ID past the slots", 416 + 124 * 7 + 52, Task_ID(200).GetValue(), BPC_ERR_SS_CORRUPT_LOAD},
        {"person check word", 1416 + 32, 0, BPC_ERR_SS_BAD_SECTION},
        {"negative days scouting", 408, 0xFFFFFFFFu, BPC_ERR_SS_CORRUPT_LOAD},
        {"negative tasks given", 412, 0x80000000u, BPC_ERR_SS_CORRUPT_LOAD},
        {"negative players completed", 416 + 124 * 2 + 4, 0xFFFFFFFFu, BPC_ERR_SS_CORRUPT_LOAD},
        {"negative days of a task", 416 + 124 * 6 + 8, 0x80000000u, BPC_ERR_SS_CORRUPT_LOAD},
    };
    for (const auto& c : cases) {
        // The error state outlives a load, so it is cleared before each case to keep one failure
        // from colouring the next.
        BPC_Error().ResetForTests();
        std::vector<uint8_t> bad = good;
        BPC_PutU32(bad.data() + c.offset, c.value);
        cKT_NG_Scout back;
        // Gives the object some content first, so the load does not start from a fresh scout.
        back.Add_Scouted_Player(Player(1));
        EXPECT_EQ(back.Serialise_In(bad.data()), c.expected) << c.what;
        EXPECT_EQ(back.Count_Active_Work(), 0) << c.what;  // left reset
    }
    BPC_Error().ResetForTests();

    std::vector<uint8_t> mended = good;
    // Progress is the first byte of slot 0, and 250 is cut to 100 where other bad values refuse
    // the record.
    mended[416] = 250;                                                      // progress past 100
    BPC_PutU32(mended.data() + 8, Club(4).GetValue());                      // not a player
    BPC_PutU32(mended.data() + 12, Player(3).GetValue());                   // listed twice
    cKT_NG_Scout back;
    ASSERT_EQ(back.Serialise_In(mended.data()), BPC_ERR_OK);
    EXPECT_EQ(back.Get_Slot(0).progress, 100);
    // The first entry is dropped for its type. The second, once player 2, now names player 3, and
    // his old entry after it is dropped as a repeat. That leaves 100 - 2 = 98 with player 3 in
    // front.
    EXPECT_EQ(back.Get_Scouted_Players().size(), 98u);
    EXPECT_EQ(back.Get_Scouted_Players().front(), Player(3));
}

// Starts all the day and task counters at INT32_MAX and runs a task to its end. One more step
// would overflow a signed integer, so each counter must hold its value.
TEST_F(ScoutRecord, CountersSavedAtTheirTopStayThereThroughTheDays) {
    for (uint16_t i = 5; i <= 8; ++i) Add_Player(i, OTHER_CLUB);
    cKT_NG_Scout_Task club_task = Task(KT_SCOUT_TASK_CLUB, Club(OTHER_CLUB));
    club_task.players_completed = INT32_MAX;
    club_task.days_active = INT32_MAX;
    ASSERT_EQ(scout.Add_Task(club_task), Task_ID(1));
    scout.Release_CV();  // a CV comes back from its own block, not from this record
    std::vector<uint8_t> record = Record(scout);
    // Days scouting and tasks given are put straight into the bytes at their offsets, because
    // reaching these values by play is out of the question.
    BPC_PutI32(record.data() + 408, INT32_MAX);
    BPC_PutI32(record.data() + 412, INT32_MAX);
    cKT_NG_Scout back;
    ASSERT_EQ(back.Serialise_In(record.data()), BPC_ERR_OK);
    ASSERT_EQ(back.Get_Slot(0).players_completed, INT32_MAX);
    ASSERT_EQ(back.Get_Tasks_Given(), INT32_MAX);
    // Runs after the load: it gives the loaded scout a CV and sets ID, club and experience again,
    // but leaves the tasks and counters from the record in place.
    Make_Scout(back, 400000.0f);

    for (int32_t day = 0; day < 40 && back.Count_Active_Work() > 0; ++day) {
        back.Process_Tasks();
        EXPECT_EQ(back.Get_Days_Scouting(), INT32_MAX) << day;
        // When the task ends its slot is emptied, so the two slot counters no longer hold their
        // old values. The scout's own day counter is checked before this, as it outlasts the task.
        if (back.Get_Slot(0).kind == KT_SCOUT_TASK_NONE) break;
        EXPECT_EQ(back.Get_Slot(0).days_active, INT32_MAX) << day;
        EXPECT_EQ(back.Get_Slot(0).players_completed, INT32_MAX) << day;
    }
    // The work itself must go on while the counters stand still.
    for (uint16_t i = 5; i <= 8; ++i) EXPECT_TRUE(core->players.Item_At(i)->Is_Above_Reference_Level()) << i;
    // The new task is accepted even though the count of tasks given cannot rise.
    EXPECT_NE(back.Add_Task(Task(KT_SCOUT_TASK_PLAYER, Player(5))), cID());
    EXPECT_EQ(back.Get_Tasks_Given(), INT32_MAX);
    back.Reset();
}

// Damages a block of three valid records in 120 ways and loads each one. There are two allowed
// outcomes: a fatal error with no scouts left, or scouts whose fields all lie within their limits.
TEST_F(ScoutRecord, SeededMutationsOfTheBlockAreRefusedOrWellFormed) {
    std::vector<uint8_t> records;
    for (uint16_t line : {1, 2, 5}) {
        cKT_NG_Scout s;
        Fill(s);
        s.Set_ID(Scout_ID(line));
        const std::vector<uint8_t> one = Record(s);
        records.insert(records.end(), one.begin(), one.end());
    }
    const std::string good =
        kt_test::StreamOf({{cKT_NG_Scout_System::BLOCK_TAG, cKT_NG_Scout::SAVE_RECORD_SIZE, 3, records}});
    // Values at the edges of the checks, such as the last valid kind 5 and the first bad one 6,
    // position 19, progress 100 and 250, the check word 3456 and the signed extremes. Random words
    // alone would seldom hit them.
    const std::vector<uint32_t> words = {0, 1, 5, 6, 19, 100, 250, 3456, 0xFFFFFFFFu, 0x7FFFFFFFu,
                                         Task_ID(9).GetValue(), Player(4).GetValue(), Scout_ID(126).GetValue()};
    // The fixed seed gives the same damage on each run, so a failing round number can be repeated.
    std::mt19937 random(119);
    int32_t refused = 0, taken = 0;
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        kt_test::SaveHarness harness;
        ASSERT_EQ(harness.SaveStream(kt_test::DamageStream(good, random, round, words)), BPC_ERR_OK);
        cKT_NG_Scout_System scouts;
        harness.Load([&] { return scouts.Load_Block(); });
        if (BPC_ISFATAL()) {
            // A refused block must not leave behind the records that were read before the bad one.
            EXPECT_EQ(scouts.GetCount(), 0);
            ++refused;
        } else {
            ++taken;
        }
        for (int32_t line = 1; line <= scouts.GetHighest(); ++line) {
            const cKT_NG_Scout* s = scouts.Item_At(line);
            if (s == nullptr) continue;
            EXPECT_LE(s->Get_Scouted_Players().size(), 100u);
            for (int32_t slot = 0; slot < cKT_NG_Scout::TASK_SLOTS; ++slot) {
                const cKT_NG_Scout_Task& t = s->Get_Slot(slot);
                EXPECT_GE(t.kind, 0);
                EXPECT_LE(t.kind, 5);
                EXPECT_LE(t.progress, 100);
                EXPECT_LE(t.position, 18);
                // Even an empty slot must carry its own ID after loading.
                EXPECT_EQ(t.Get_ID(), Task_ID(static_cast<uint16_t>(slot + 1)));
            }
        }
        BPC_Error().ResetForTests();
    }
    // Shows that both outcomes really occurred. If the damage were refused every time, or not
    // noticed at all, the checks above would prove little.
    EXPECT_GT(refused, 10);
    EXPECT_GT(taken, 10);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
