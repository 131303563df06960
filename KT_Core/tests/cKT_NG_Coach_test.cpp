/** @file cKT_NG_Coach_test.cpp The coach: training groups and their band, arranging, friendlies, and his collection's COACH block. */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "DebugCapture.h"
#include "KT_SaveHarness.h"
#include "KT_StaffWorld.h"
#include "TextFixtures.h"
#include "cKT_CV.h"
#include "cKT_Skill.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace staff_test;

namespace {

// The tests build a small world of skills, a club and a coach, give him experience and a CV, and
// fill his training entries by hand or by automatic arrangement. Train, or Update for a whole day,
// then turns those entries into counters kept per kind of skill. Friendlies run against a fake set
// of fixtures registered for the length of one test. The COACH tests send filled coaches through
// the save harness, through single records damaged on purpose and through seeded mutations, and
// check what is kept, reset or refused. CoachBlock extends CoachWorld, so both use the same skills
// and world.
constexpr uint32_t KIND_1 = 0x10u | 0x10000u;    // a defenders' skill
constexpr uint32_t KIND_2 = 0x20u | 0x20000u;    // midfielders'
constexpr uint32_t KIND_3 = 0x40u | 0x40000u;    // attackers'
// Kinds and training groups are numbered differently. Goalkeepers are kind 4 but train in group 1,
// while kinds 1, 2 and 3 belong to groups 2, 3 and 4.
constexpr uint32_t KIND_4 = 0x80u | 0x8000u;     // goalkeepers'

// The id's number holds the group and the place as group * 100 + k, so Task(3, 2) is 302 and
// Task(4, 7) is 407.
cID Task(int32_t group, int32_t k) { return cID(KTCORE_TYPEID_CoachTask, static_cast<uint16_t>(group * 100 + k)); }

// Defenders have two skills, 21 and 22, and the other kinds one each. A draw therefore has a real
// choice in group 2 and a single possible answer in groups 1, 3 and 4.
class CoachWorld : public StaffCommon {
protected:
    void SetUp() override {
        StaffCommon::SetUp();
        Add_Skill(21, cKT_Skill::FLAG_COACHES | cKT_Skill::FLAG_PLAYERS | KIND_1);
        Add_Skill(22, cKT_Skill::FLAG_COACHES | cKT_Skill::FLAG_PLAYERS | KIND_1);
        Add_Skill(23, cKT_Skill::FLAG_COACHES | cKT_Skill::FLAG_PLAYERS | KIND_2);
        Add_Skill(24, cKT_Skill::FLAG_COACHES | cKT_Skill::FLAG_PLAYERS | KIND_3);
        Add_Skill(25, cKT_Skill::FLAG_COACHES | cKT_Skill::FLAG_PLAYERS | KIND_4);
        // Update trains only where the coach's centre has a level, so tests that go through Update
        // depend on this entry.
        centres.levels[KT_STAFF_COACH] = 2;
    }
    // A coach at the club with a CV at the band's experience.
    cKT_NG_Coach& Coach_At(cKT_Club& club, float experience) {
        cKT_NG_Coach& coach = Coach(1);
        coach.Set_Experience(experience);
        // This is an EXPECT because gtest's fatal ASSERT macros need a function that returns void,
        // and this one returns the coach. The experience is set first, since the CV is meant to
        // match it.
        EXPECT_EQ(coach.Assign_CV(), 1);
        // The link is made in both directions: the coach holds the club's id, and the club's staff
        // holds the coach's.
        coach.Set_Club_ID(club.id);
        club.staff.coach = cID(KTCORE_TYPEID_Coach, 1);
        return coach;
    }
};

// Runs Train at three bands with the same entries, so that the band alone decides how many of them
// are worked on.
TEST_F(CoachWorld, OnlyTheBandsFirstEntriesTrainAndIdleOnesKeepTheirSkills) {
    cKT_Club& club = User_Club();
    Squad_Player(club, 1, 1);  // a defender for group 2
    const struct {
        const char* what;
        float experience;
        int32_t band;
    } cases[] = {{"band 2", 200000.0f, 2}, {"band 1", 10000.0f, 1}, {"band 8", 1000000.0f, 8}};
    for (const auto& c : cases) {
        cKT_NG_Coach& coach = Coach_At(club, c.experience);
        ASSERT_EQ(coach.Get_Experience_Band(), c.band) << c.what;
        // All eight places are filled in each case. At band 2 the last six stay idle, at band 8
        // none do.
        for (int32_t k = 0; k < cKT_NG_Coach::ENTRIES; ++k) coach.groups[2][k].skill = 21;
        // Group 0 is in use too, and its entry is asked about before those of group 2.
        coach.groups[0][0].skill = 22;
        // The centres record the ids they are asked about, so an earlier case's ids would
        // otherwise be compared as well.
        centres.asked.clear();
        EXPECT_EQ(coach.Train(), 1) << c.what;
        std::vector<cID> want = {cID()};  // group 0's entry carries no id
        // For band 2 the list becomes the empty id, 200 and 201.
        for (int32_t k = 0; k < c.band; ++k) want.push_back(Task(2, k));
        EXPECT_EQ(centres.asked, want) << c.what;
        // Idle entries are not emptied, because the group does have a player; compare the next
        // test, where it has none.
        for (int32_t k = 0; k < cKT_NG_Coach::ENTRIES; ++k) EXPECT_EQ(coach.groups[2][k].skill, 21) << c.what << " " << k;
        // Skills 21 and 22 are both of kind 1, so at band 8 nine entries train and the counter
        // still moves by one day.
        EXPECT_EQ(coach.training_days[1], 1.0f) << c.what << ": one day of kind 1 however many entries";
        EXPECT_EQ(coach.trained_today[1], 1u) << c.what;
        core->coaches.Remove_Item(1);
    }
}

TEST_F(CoachWorld, AnEntryWhoseGroupHasNoPlayersIsEmptied) {
    cKT_Club& club = User_Club();
    Squad_Player(club, 1, 5);  // a goalkeeper: group 1 has a player, group 3 none
    cKT_NG_Coach& coach = Coach_At(club, 300000.0f);
    // The values are id, skill, group and flags in that order. Both entries are flagged as
    // changed, so the count below also shows that the emptied one adds nothing to this kind.
    coach.groups[1][0] = {Task(1, 0), 25, 1, sKT_Training_Entry::FLAG_CHANGED};
    coach.groups[3][1] = {Task(3, 1), 23, 3, sKT_Training_Entry::FLAG_CHANGED};
    ASSERT_EQ(coach.Train(), 1);
    EXPECT_EQ(coach.groups[1][0].skill, 25);
    EXPECT_EQ(coach.groups[3][1].skill, 0);
    EXPECT_EQ(coach.groups[3][1].group, 0);
    EXPECT_EQ(coach.groups[3][1].flags, 0u);
    EXPECT_EQ(coach.groups[3][1].id, Task(3, 1)) << "the entry keeps its place";
    // The index is the kind of the skill and not the group: skill 25 is of kind 4 though it trains
    // in group 1.
    EXPECT_EQ(coach.assignments[4], 1.0f) << "a changed entry counts once";
    EXPECT_EQ(coach.Count_Group_Entries(), 1);
    // Nothing filled, or no band: no training.
    coach.Reset_Groups();
    EXPECT_EQ(coach.Train(), 0);
}

// Checks the way back from an entry's id to its place, and the listing of one group's entries.
TEST_F(CoachWorld, EntryIdsNameTheirPlaceAndNothingElse) {
    cKT_NG_Coach& coach = Coach(2);
    // Task(2, 9) is 209, and 9 & 7 is 1, so it finds the entry at place 1. Groups 0 and 5 lie
    // outside 1 to 4. The last id has a number that would name group 1, place 1, but its type is
    // not that of a coach task.
    const struct {
        cID id;
        const sKT_Training_Entry* entry;
    } cases[] = {
        {Task(1, 0), &coach.groups[1][0]},   {Task(4, 7), &coach.groups[4][7]},
        {Task(2, 9), &coach.groups[2][1]},   // the position is masked to 0-7
        {Task(0, 3), nullptr},               {Task(5, 0), nullptr},
        {cID(KTCORE_TYPEID_Coach, 101), nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(coach.Get_Group_Entry(c.id), c.entry) << c.id.GetValue();
    coach.groups[3][2].skill = 23;
    cBPC_Filter<cID> list;
    // The last argument decides whether empty places are listed: false gives the one filled entry,
    // true all eight.
    EXPECT_EQ(coach.Get_Training_Group_Skills(3, &list, false), 1);
    EXPECT_EQ(list.GetAt(0), Task(3, 2));
    // The list still holds an id from the call before, yet the answer is 8 and not 9.
    EXPECT_EQ(coach.Get_Training_Group_Skills(3, &list, true), 8);
    EXPECT_EQ(coach.Get_Training_Group_Skills(0, &list, true), 0);
    EXPECT_EQ(coach.Get_Training_Group_Skills(5, &list, true), 0);
}

TEST_F(CoachWorld, AutomaticArrangementDrawsEachGroupsKindAndRepeatsForTheSameTime) {
    cKT_Club& club = User_Club();
    cKT_NG_Coach& coach = Coach_At(club, 400000.0f);
    const int32_t band = coach.Get_Experience_Band();
    // The band must lie between 2 and 7, so that each group has both filled places and idle ones.
    // At band 8 the check for cleared places would never run.
    ASSERT_GE(band, 2);
    ASSERT_LT(band, 8);
    coach.groups[2][7].skill = 24;  // an idle entry from before: the reset clears it
    coach.Auto_Arrange_Training();
    // Maps each training group to the skills it may draw, which also spells out the shift between
    // groups and kinds.
    const std::map<int32_t, std::vector<int32_t>> allowed = {{1, {25}}, {2, {21, 22}}, {3, {23}}, {4, {24}}};
    for (const auto& [g, skills] : allowed) {
        for (int32_t k = 0; k < cKT_NG_Coach::ENTRIES; ++k) {
            const sKT_Training_Entry& entry = coach.groups[g][k];
            if (k < band) {
                EXPECT_NE(std::find(skills.begin(), skills.end(), entry.skill), skills.end()) << g << " " << k;
                EXPECT_EQ(entry.group, g);
            } else {
                EXPECT_EQ(entry.skill, 0) << g << " " << k;
            }
            // A newly arranged entry is already counted in assignments and carries no changed
            // flag; with the flag set, Train would count it again.
            EXPECT_EQ(entry.flags, 0u);
        }
    }
    // Each of the four groups gets one assignment per place in the band, so a band of 3 would give
    // 12. The sum is used because the counters are kept by kind.
    EXPECT_EQ(coach.assignments[1] + coach.assignments[2] + coach.assignments[3] + coach.assignments[4],
              static_cast<float>(4 * band));
    std::vector<int32_t> first;
    for (int32_t g = 1; g < 5; ++g)
        for (int32_t k = 0; k < band; ++k) first.push_back(coach.groups[g][k].skill);
    // Nothing moves the game time between the two calls, so the second draw has to repeat the
    // first, also in group 2, where two skills compete.
    coach.Auto_Arrange_Training();
    std::vector<int32_t> again;
    for (int32_t g = 1; g < 5; ++g)
        for (int32_t k = 0; k < band; ++k) again.push_back(coach.groups[g][k].skill);
    EXPECT_EQ(again, first) << "the game time seeds the draw";
}

TEST_F(CoachWorld, AvailableSkillsAreHisEntriesOfTheKindInCVOrder) {
    // The skill is added before Coach_At because that call assigns the CV, which can only draw on
    // skills already in the table.
    Add_Skill(26, cKT_Skill::FLAG_COACHES | 0x100u);  // the goalkeepers' kind by its second flag
    cKT_NG_Coach& coach = Coach_At(User_Club(), 300000.0f);
    cBPC_Filter<cID> list;
    // The reference is const, but Get_Entry hands out entries that can be written, so the loop
    // below changes the coach's own CV.
    const cKT_CV& cv = *coach.Get_CV();
    ASSERT_GE(cv.Get_Entry_Count(), 6);
    // An entry whose skill left the table belongs to no kind; the in-use flag does not hide an entry.
    std::vector<int32_t> skills;
    for (int32_t i = 0; i < cv.Get_Entry_Count(); ++i) {
        cKT_CV_Entry* e = cv.Get_Entry(i);
        ASSERT_NE(e, nullptr);
        // The low byte of the word is the skill's key. The in-use flag sits beside it, so the
        // entry still reads as 22 and is still expected under kind 1.
        if ((e->skill & 0xFFu) == 22) e->skill |= cKT_CV::IN_USE;
        // 24 was the one attackers' skill. Replacing it with 60, which has no skill behind it, is
        // why kind 3 expects an empty list.
        if ((e->skill & 0xFFu) == 24) e->skill = 60;
        skills.push_back(static_cast<int32_t>(e->skill & 0xFFu));
    }
    // Kinds 0, 5 and -1 lie outside 1 to 4 and give an empty list.
    const struct {
        int32_t kind;
        std::vector<int32_t> skills;
    } cases[] = {{1, {21, 22}}, {2, {23}}, {3, {}}, {4, {25, 26}}, {0, {}}, {5, {}}, {-1, {}}};
    for (const auto& c : cases) {
        const int32_t n = coach.Get_Available_Skills(c.kind, &list);
        // The expected ids are gathered by walking the CV itself, so the test checks the order
        // without fixing where each skill stands.
        std::vector<cID> want;
        for (int32_t i = 0; i < cv.Get_Entry_Count(); ++i)
            if (std::find(c.skills.begin(), c.skills.end(), skills[static_cast<size_t>(i)]) != c.skills.end())
                want.push_back(cv.Get_Entry_ID(i));
        // Guards the expectation: a skill absent from the CV would shorten both lists alike and go
        // unnoticed.
        ASSERT_EQ(want.size(), c.skills.size()) << c.kind << ": every expected skill has one entry";
        std::vector<cID> got;
        for (int32_t i = 0; i < list.GetCount(); ++i) got.push_back(list.GetAt(i));
        EXPECT_EQ(n, static_cast<int32_t>(want.size())) << c.kind;
        EXPECT_EQ(got, want) << c.kind;
        // The list has room for the whole CV even when few entries or none match the kind.
        EXPECT_GE(list.GetCapacity(), cv.Get_Entry_Count()) << c.kind;
    }
    EXPECT_EQ(coach.Get_Available_Skills(1, nullptr), 0);
    cKT_NG_Coach& without_cv = Coach(2);
    EXPECT_EQ(without_cv.Get_Available_Skills(1, &list), 0);
    EXPECT_EQ(list.GetCount(), 0) << "the old list does not stay";
}

// Fixtures where the test decides which dates are free and who accepts.
class cFakeFixtures : public cKT_Coach_Friendlies {
public:
    void Get_Free_Dates(cID, std::vector<KT_GameTime>& out) override { out = dates; }
    void Get_Leagues(std::vector<cID>& out) override { out = leagues; }
    // The table is the same whichever league is asked for; with the single default league each
    // club is offered once.
    void Get_Table_Clubs(cID, std::vector<cID>& out) override { out = table; }
    bool Arrange_Friendly(cID club, cID opponent, KT_GameTime date, bool) override {
        // The request is recorded before it is answered, so refused ones count as tries too.
        asked.push_back({club, opponent, date});
        return accept;
    }
    struct Ask {
        cID club, opponent;
        KT_GameTime date;
    };
    std::vector<KT_GameTime> dates;
    std::vector<cID> leagues = {cID(KTCORE_TYPEID_League, 1)};
    std::vector<cID> table;
    bool accept = true;
    std::vector<Ask> asked;
};

// Each row gives the free dates, the clubs in the table and whether opponents accept, then the
// friendlies wanted, the friendlies made and the requests sent.
TEST_F(CoachWorld, FriendliesEndWhenNoOpponentIsFreeAndNeverAgainstHisOwnClub) {
    cKT_Club& club = User_Club();
    cKT_NG_Coach& coach = Coach_At(club, 300000.0f);
    cFakeFixtures fixtures;
    // The coach reaches the fixtures through this registered pointer to a local object, so it must
    // be taken back before the test ends.
    KT_Set_Coach_Friendlies(&fixtures);
    const cID own = club.id, other = world_test::Club(8);
    const struct {
        const char* what;
        std::vector<KT_GameTime> dates;
        std::vector<cID> table;
        bool accept;
        int32_t requested, made;
        size_t asked;
    } cases[] = {
        {"two wanted, one free date", {1000}, {own, other}, true, 2, 1, 1},
        {"three wanted, three dates", {1000, 2000, 3000}, {other}, true, 3, 3, 3},
        {"no one accepts: bounded tries per date", {1000, 2000}, {other}, false, 2, 0,
         2 * static_cast<size_t>(cKT_NG_Coach::FRIENDLY_ATTEMPTS)},
        {"only his own club in the table", {1000}, {own}, true, 1, 0, 0},
        {"no free dates", {}, {other}, true, 4, 0, 0},
    };
    for (const auto& c : cases) {
        fixtures.dates = c.dates;
        fixtures.table = c.table;
        fixtures.accept = c.accept;
        fixtures.asked.clear();
        // The free dates cap the result: two wanted with one date make 1. With nobody accepting,
        // each of the two dates uses up its attempts and the answer is 0.
        EXPECT_EQ(coach.Auto_Arrange_Friendlies(c.requested), c.made) << c.what;
        EXPECT_EQ(fixtures.asked.size(), c.asked) << c.what;
        for (const auto& ask : fixtures.asked) {
            EXPECT_EQ(ask.club, own) << c.what;
            // His own club is dropped before any request is made, which is why a table holding
            // only that club sends none.
            EXPECT_NE(ask.opponent, own) << c.what;
        }
    }
    fixtures.dates = {1000};
    fixtures.table = {other};
    // The date, the opponent and the accepting answer would be enough for one friendly, so the
    // cleared flag alone explains the 0.
    club.flags &= ~cKT_Club::FLAG_USER_CLUB;
    EXPECT_EQ(coach.Auto_Arrange_Friendlies(1), 0) << "a club no user manages";
    // The fixtures die with this scope, and a pointer left registered would dangle in later tests.
    KT_Set_Coach_Friendlies(nullptr);
}

TEST_F(CoachWorld, TheDayTrainsOnlyWithTheUsersCentreAndAClub) {
    cKT_Club& club = User_Club();
    Squad_Player(club, 1, 1);
    cKT_NG_Coach& coach = Coach_At(club, 300000.0f);
    coach.groups[2][0] = {Task(2, 0), 21, 2, 0};
    // Takes away the level given in SetUp; the entry, the player and the club are all in place, so
    // only the centre is lacking.
    centres.levels.clear();
    coach.Update();
    EXPECT_EQ(coach.training_days[1], 0.0f) << "no training centre";
    centres.levels[KT_STAFF_COACH] = 3;
    coach.Update();
    EXPECT_EQ(coach.training_days[1], 1.0f);
    // With the club gone, the third Update must leave the counter where the second one put it.
    coach.Set_Club_ID(cID());
    coach.Update();
    EXPECT_EQ(coach.training_days[1], 1.0f) << "no club: the day ends after retirement";
}

TEST_F(CoachWorld, ResetClearsEverythingButTheEntryIds) {
    cKT_NG_Coach& coach = Coach(3);
    coach.groups[4][3] = {Task(4, 3), 24, 4, 1};
    coach.rehabilitation[2] = 9;
    coach.experience_given[1] = 4.0f;
    coach.training_days[0] = 2.0f;
    coach.trained_today[3] = 1;
    // Sets bits 0 and 1. Reset clears bit 0 only, so 3 becomes 2.
    coach.coach_flags = 3;
    coach.Reset();
    EXPECT_EQ(coach.Count_Group_Entries(), 0);
    EXPECT_EQ(coach.groups[4][3].id, Task(4, 3));
    EXPECT_EQ(coach.rehabilitation[2], 0);
    EXPECT_EQ(coach.experience_given[1], 0.0f);
    EXPECT_EQ(coach.training_days[0], 0.0f);
    EXPECT_EQ(coach.trained_today[3], 0u);
    EXPECT_EQ(coach.coach_flags, 2u) << "only bit 0 is the coach's own";
}

// The COACH block: a new game's coaches, their round trip and damaged records.
class CoachBlock : public CoachWorld {
protected:
    // Fills the first place of group 1 and the last of group 4, and one value in each counter
    // array. None of these values is what Reset leaves, so the same coach serves to show both a
    // true round trip and a full reset.
    void Fill_Coach(cKT_NG_Coach& coach) {
        coach.groups[1][0] = {Task(1, 0), 25, 1, 1};
        coach.groups[4][7] = {Task(4, 7), 24, 4, 0};
        coach.rehabilitation[3] = -7;
        coach.experience_given[2] = 12.5f;
        coach.assignments[4] = 3.0f;
        coach.training_days[1] = 40.0f;
        coach.trained_today[1] = 1;
        coach.coach_flags = 1;
    }
    int32_t Save(cKT_NG_Coach_System& coaches) { return harness.Save([&] { return coaches.Save_Block(); }); }
    kt_test::SaveHarness harness;
};

TEST_F(CoachBlock, ANewGameRollsNinetyNineCoachesFromTheGamesStream) {
    // Coaches and registered persons are cleared together, so that Initialise starts from nothing.
    core->coaches.Clear();
    person_test::Registered().clear();
    Game_Random_Seed = 4242;
    ASSERT_EQ(core->coaches.Initialise(), BPC_ERR_OK);
    EXPECT_STREQ(core->coaches.GetName(), "NG Coaches");
    EXPECT_EQ(core->coaches.GetCount(), 99);
    // Lines run from 1 to 99, and each coach's person id carries his line number.
    EXPECT_EQ(core->coaches.Item_At(100), nullptr);
    for (uint16_t line : {1, 50, 99}) {
        const cKT_NG_Coach* coach = core->coaches.Item_At(line);
        ASSERT_NE(coach, nullptr);
        EXPECT_EQ(coach->Get_Person_ID(), cID(KTCORE_TYPEID_Coach, line));
        EXPECT_EQ(coach->Is_Active(), 1);
        EXPECT_EQ(coach->groups[3][5].id, Task(3, 5));
    }
    const int32_t trait = core->coaches.Item_At(7)->Get_Trait(2);
    // The first roll has drawn from the seed, so it is put back; the second set of coaches must
    // then come out the same.
    Game_Random_Seed = 4242;
    cKT_NG_Coach_System again;
    ASSERT_EQ(again.Initialise(), BPC_ERR_OK);
    EXPECT_EQ(again.Item_At(7)->Get_Trait(2), trait);
}

TEST_F(CoachBlock, SavingAndLoadingKeepsEntriesCountersAndFlagButNotTodaysMarks) {
    // One coach has a CV and the other has none, so the loader must tell from each record whether
    // a CV follows it.
    cKT_NG_Coach& with_cv = Coach(4);
    Fill_Coach(with_cv);
    with_cv.Set_Experience(300000.0f);
    ASSERT_EQ(with_cv.Assign_CV(), 1);
    cKT_NG_Coach& plain = Coach(9);
    plain.groups[2][2] = {Task(2, 2), 21, 2, 0};
    ASSERT_EQ(Save(core->coaches), BPC_ERR_OK);

    // Loading into a separate system makes sure that the values compared below come from the
    // block.
    cKT_NG_Coach_System loaded;
    harness.Load([&] { return loaded.Load_Block(); });
    ASSERT_EQ(kt_test::g_load_result, BPC_ERR_OK);
    // A loaded system is named differently from one made by Initialise, which is called NG
    // Coaches.
    EXPECT_STREQ(loaded.GetName(), "Coaches");
    ASSERT_EQ(loaded.GetCount(), 2);
    const cKT_NG_Coach& back = *loaded.Item_At(4);
    // Compares all 40 entries, group 0 and the empty places included, since ids are saved for
    // those too.
    for (int32_t g = 0; g < cKT_NG_Coach::GROUPS; ++g)
        for (int32_t k = 0; k < cKT_NG_Coach::ENTRIES; ++k) {
            EXPECT_EQ(back.groups[g][k].id, with_cv.groups[g][k].id);
            EXPECT_EQ(back.groups[g][k].skill, with_cv.groups[g][k].skill);
            EXPECT_EQ(back.groups[g][k].group, with_cv.groups[g][k].group);
            EXPECT_EQ(back.groups[g][k].flags, with_cv.groups[g][k].flags);
        }
    EXPECT_EQ(back.rehabilitation[3], -7);
    EXPECT_EQ(back.experience_given[2], 12.5f);
    EXPECT_EQ(back.assignments[4], 3.0f);
    EXPECT_EQ(back.training_days[1], 40.0f);
    EXPECT_EQ(back.trained_today[1], 0u) << "today's marks are not saved";
    EXPECT_EQ(back.coach_flags, 1u);
    ASSERT_NE(back.Get_CV(), nullptr);
    EXPECT_EQ(back.Get_CV()->Get_Entry_Count(), with_cv.Get_CV()->Get_Entry_Count());
    EXPECT_EQ(loaded.Item_At(9)->groups[2][2].skill, 21);
    EXPECT_EQ(loaded.Item_At(9)->Get_CV(), nullptr);
}

TEST_F(CoachBlock, DamagedRecordsAreRefusedAndLeaveTheCoachReset) {
    cKT_NG_Coach& coach = Coach(5);
    Fill_Coach(coach);
    uint8_t good[cKT_NG_Coach::SAVE_RECORD_SIZE];
    harness.Save([&] { return coach.Serialise_Out(good); });
    // Entries start 4 bytes in and take 16 bytes each, with the skill at 4 and the group at 8. So
    // 4 + 16 * 9 + 4 = 152 is the skill of group 1, place 1, and 4 + 16 * 39 + 8 = 636 the group
    // word of group 4, place 7. As floats, 0x7FC00000 is a NaN and 0xBF800000 is -1.
    const struct {
        const char* what;
        int32_t offset;
        uint32_t value;
        int32_t error;
    } cases[] = {
        {"check word", cKT_NG_Coach::CHECK_OFFSET, 3457, BPC_ERR_SS_BAD_SECTION},
        {"skill key past the skills", 4 + 16 * 9 + 4, 256, BPC_ERR_SS_CORRUPT_LOAD},
        {"negative skill key", 4 + 16 * 9 + 4, 0xFFFFFFFFu, BPC_ERR_SS_CORRUPT_LOAD},
        {"group word 5", 4 + 16 * 39 + 8, 5, BPC_ERR_SS_CORRUPT_LOAD},
        {"a counter that is no number", 684, 0x7FC00000u, BPC_ERR_SS_CORRUPT_LOAD},
        {"a negative training count", 700, 0xBF800000u, BPC_ERR_SS_CORRUPT_LOAD},
    };
    for (const auto& c : cases) {
        BPC_Error().ResetForTests();
        uint8_t record[cKT_NG_Coach::SAVE_RECORD_SIZE];
        // Each case damages a new copy of the good record, so exactly one word is wrong at a time.
        std::copy(std::begin(good), std::end(good), record);
        BPC_PutU32(record + c.offset, c.value);
        cKT_NG_Coach target;
        // The target is filled beforehand; the zeros checked below can then only come from the
        // reset that follows a refusal.
        Fill_Coach(target);
        EXPECT_EQ(target.Serialise_In(record), c.error) << c.what;
        EXPECT_EQ(target.Count_Group_Entries(), 0) << c.what;
        EXPECT_EQ(target.coach_flags, 0u) << c.what;
        EXPECT_EQ(target.rehabilitation[3], 0) << c.what;
    }
    BPC_Error().ResetForTests();
    cKT_NG_Coach target;
    EXPECT_EQ(target.Serialise_In(nullptr), BPC_ERR_BAD_PARAMS);
}

TEST_F(CoachBlock, SeededMutationsOfTheBlockAreRefusedOrWellFormed) {
    cKT_NG_Coach& first = Coach(2);
    Fill_Coach(first);
    first.Set_Experience(300000.0f);
    ASSERT_EQ(first.Assign_CV(), 1);
    Fill_Coach(Coach(3));
    // The records as they are saved: the block's bytes after its header.
    std::string records;
    for (cKT_NG_Coach* coach : {core->coaches.Item_At(2), core->coaches.Item_At(3)}) {
        uint8_t record[cKT_NG_Coach::SAVE_RECORD_SIZE] = {};
        harness.Save([&] { return coach->Serialise_Out(record); });
        records.append(reinterpret_cast<const char*>(record), sizeof record);
        // A CV record follows its coach's record directly, and only when he has one, so the two
        // coaches' records are not evenly spaced.
        if (coach->Get_CV() != nullptr) {
            uint8_t cv[cKT_CV::RECORD_SIZE];
            coach->Get_CV()->Serialise_Out(cv);
            records.append(reinterpret_cast<const char*>(cv), sizeof cv);
        }
    }
    Mutate_Block<cKT_NG_Coach_System>(harness, "COACH", records, 5022, [](const cKT_NG_Coach_System& back, int32_t round) {
        for (int32_t line = 1; line < back.GetCapacity(); ++line) {
            const cKT_NG_Coach* coach = back.Item_At(line);
            if (coach == nullptr) continue;
            for (const auto& group : coach->groups)
                for (const sKT_Training_Entry& entry : group) {
                    // These are the limits the damaged records above break with 256, -1 and group
                    // 5; whatever loads must lie within them.
                    EXPECT_GE(entry.skill, 0) << round;
                    EXPECT_LE(entry.skill, 255) << round;
                    EXPECT_GE(entry.group, 0) << round;
                    EXPECT_LT(entry.group, cKT_NG_Coach::GROUPS) << round;
                }
            // A NaN fails this comparison as well, so it covers both negative counts and values
            // that are no number.
            for (float v : coach->training_days) EXPECT_GE(v, 0.0f) << round;
        }
    });
}

TEST_F(CoachBlock, ABlockWithoutCoachesIsAnError) {
    // The block has the right name and record size but holds no records.
    ASSERT_EQ(harness.Save([&] { return kt_test::WriteRawBlocks({{"COACH", cKT_NG_Coach::SAVE_RECORD_SIZE, 0, {}}}); }),
              BPC_ERR_OK);
    cKT_NG_Coach_System back;
    harness.Load([&] { return back.Load_Block(); });
    EXPECT_EQ(kt_test::g_load_result, BPC_ERR_SS_NO_DATA);
    EXPECT_EQ(back.GetCount(), 0);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
