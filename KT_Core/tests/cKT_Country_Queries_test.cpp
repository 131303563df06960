/** @file cKT_Country_Queries_test.cpp A country's competitions and clubs, the user's job search and filter searches. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BPC_Time.h"
#include "KT_StringFixtures.h"
#include "KT_WorldFakes.h"
#include "KT_WorldTest.h"
#include "cFS_Form.h"
#include "cKT_Countries.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace world_test;

namespace {

// Only the item index is kept, so a league and a cup with the same index look alike here. A test
// that cares about the type compares the whole ID, as the cup check does.
std::vector<uint16_t> Indexes(const cBPC_Filter<cID>& list) {
    std::vector<uint16_t> out;
    for (int32_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetItems()[i].GetItemIndex());
    return out;
}

// Fixture with faked competitions and clubs and three real country records, 29, 34 and 50. A test
// fills the fakes' maps directly and then asks a country, which reaches them through the pointers
// registered in SetUp.
class CountryQueries : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        KT_Set_Comp_Queries(&comps);
        KT_Set_Club_Queries(&clubs);
        // An ASSERT, not an EXPECT: if the load fails, SetUp ends here, before the lines below
        // dereference the countries it should have brought.
        ASSERT_EQ(countries.Load_File(folder.Write("countries.bin", world_files::CountriesFile({{29}, {34}, {50}})).c_str()),
                  BPC_ERR_OK);
        // Only 29 and 34 are made active. Country 50 stays loaded but inactive, which the job
        // search tests rely on.
        countries.Get(29)->Set_Active(true);
        countries.Get(34)->Set_Active(true);
        clubs.user_country = CountryID(29);
    }

    // Dereferences without a check, so it may be used only for the three loaded countries.
    cKT_Country& Country(int32_t index) { return *countries.Get(index); }

    cFakeComps comps;
    cFakeClubs clubs;
    cKT_Countries countries;
};

TEST_F(CountryQueries, LeaguesAndCupsOfACountry) {
    // After the country, Comp takes whether it is a cup, whether it is running, and its table.
    // Country 29 thus has league 1, the idle league 3 and cup 40.
    comps.definitions[1] = Comp(CountryID(29));
    comps.definitions[3] = Comp(CountryID(29), false, false);  // not running
    comps.definitions[4] = Comp(CountryID(34));
    comps.definitions[40] = Comp(CountryID(29), true);
    cBPC_Filter<cID> list;
    EXPECT_EQ(Country(29).Get_Leagues(&list, false), 2);
    // The test never allocated this list, so the room for 20 comes from the query itself.
    EXPECT_EQ(list.GetCapacity(), 20);
    EXPECT_EQ(Indexes(list), (std::vector<uint16_t>{1, 3}));
    EXPECT_EQ(Country(29).Get_Leagues(&list, true), 1);
    EXPECT_EQ(Country(29).Get_Cups(&list), 1);
    // The list still held a league from the call before. Finding the cup in the first place shows
    // that the query starts the list afresh instead of adding to it.
    EXPECT_EQ(list.GetItems()[0], Cup(40));
    EXPECT_EQ(Country(50).Get_Leagues(&list, false), 0);
}

TEST_F(CountryQueries, ClubsOfACountry) {
    clubs.clubs[4].country = CountryID(29);
    clubs.clubs[5].country = CountryID(34);
    clubs.clubs[6].country = CountryID(29);
    clubs.clubs[9].country = CountryID(29);
    clubs.has_user = true;
    clubs.user.club = Club(6);
    cBPC_Filter<cID> list;
    // Room for two only, while three clubs belong to country 29, so the return value and the
    // number of stored entries must differ.
    list.Allocate(nullptr, 2);
    EXPECT_EQ(Country(29).Get_Clubs(&list, false), 3);  // counted past the list's room
    EXPECT_EQ(Indexes(list), (std::vector<uint16_t>{4, 6}));
    // Emptied first, so that the entries compared below come from the second call alone.
    list.Reset();
    // With true the user's own club, 6, is left out: 4, 6 and 9 become 4 and 9.
    EXPECT_EQ(Country(29).Get_Clubs(&list, true), 2);
    EXPECT_EQ(Indexes(list), (std::vector<uint16_t>{4, 9}));
    // A null list is allowed when only the number is wanted.
    EXPECT_EQ(Country(50).Get_Clubs(nullptr, false), 0);
}

TEST_F(CountryQueries, NonLeagueClubsAreThoseOutsideEveryLeague) {
    comps.definitions[1] = Comp(CountryID(29));
    comps.definitions[40] = Comp(CountryID(29), true);
    // A club is in a league only if its competition ID has a usable type and index and resolves to
    // a competition that is not a cup. League(40) fails because definition 40 is a cup, League(77)
    // because nothing is defined there.
    const struct {
        uint16_t club;
        cID competition;
        bool league;
    } cases[] = {
        {1, cID(), false},
        {2, League(1), true},
        {3, Cup(1), true},  // a Cup ID is still asked of the League resolver
        {4, League(40), false},
        {5, League(77), false},  // resolves to nothing
        {6, cID(KTCORE_TYPEID_Player, 1), false},
        {7, cID(KTCORE_TYPEID_League, 0), false},
    };
    // Built from the same table in ascending club order, the order the query must give: clubs 1,
    // 4, 5, 6 and 7, so five.
    std::vector<uint16_t> expected;
    for (const auto& c : cases) {
        clubs.clubs[c.club].country = CountryID(29);
        clubs.clubs[c.club].competition = c.competition;
        if (!c.league) expected.push_back(c.club);
    }
    // This club has no league either, so it would be counted if the query forgot to compare the
    // country.
    clubs.clubs[20].country = CountryID(34);  // another country's
    cBPC_Filter<cID> list;
    list.Allocate(nullptr, 10);
    EXPECT_EQ(Country(29).Count_Non_League_Clubs(&list), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(Indexes(list), expected);
    EXPECT_EQ(Country(29).Count_Non_League_Clubs(nullptr), static_cast<int32_t>(expected.size()));
}

TEST_F(CountryQueries, AverageClubStatIsTheMeanOverTheCountrysClubs) {
    // Clubs 1 and 2 go to country 29 and club 3 to country 34, where its low value must not pull
    // the mean down.
    for (uint16_t index : {1, 2, 3}) clubs.clubs[index].country = CountryID(index == 3 ? 34 : 29);
    clubs.clubs[1].strength[2] = 60.0f;
    clubs.clubs[2].strength[2] = 71.0f;
    clubs.clubs[3].strength[2] = 5.0f;
    clubs.clubs[1].strength[5] = 10.0f;
    // (60 + 71) / 2 = 65.5.
    EXPECT_FLOAT_EQ(Country(29).Average_Club_Stat(2), 65.5f);
    // Club 2 never had this stat set. It still counts in the divisor, so the mean is (10 + 0) / 2
    // = 5 and not 10.
    EXPECT_FLOAT_EQ(Country(29).Average_Club_Stat(5), 5.0f);
    // A country without clubs gives 0 instead of a division by zero.
    EXPECT_FLOAT_EQ(Country(50).Average_Club_Stat(2), 0.0f);
}

TEST_F(CountryQueries, SeasonDateTextsAreThoseOfTheTableLeader) {
    // Paired with Free_Year_Table at the end of the test. The calendar conversions below come
    // between the two.
    ASSERT_EQ(Initialise_Time(), 1);
    kt_test::CoreStrings strings({{1, "January"}});  // month names: "#8" (January) to "#19" (December)
    comps.definitions[7] = Comp(CountryID(29), false, true, {Club(3), Club(4)});
    comps.definitions[8] = Comp(CountryID(34), false, true, {cID(KTCORE_TYPEID_Player, 3)});
    comps.definitions[9] = Comp(CountryID(34));
    comps.main_leagues[29] = League(7);
    const uint32_t months[4] = {3, 7, 1, 8};
    for (int32_t i = 0; i < 4; ++i) {
        const BPC_PackedTime date = Make_Packed_Time(15, months[i], 2012);
        clubs.clubs[3].dates[i] = Recompose_Time(&date);
        // The second club in the table gets a different time, so reading any club but the leader
        // would give other months.
        clubs.clubs[4].dates[i] = 5;
    }
    // Month m has text number 7 + m: March (3) gives #10, July (7) #14, January (1) #8 and August
    // (8) #15.
    const std::vector<std::string> expected{"#10", "#14", "#8", "#15"};
    // A given league wins over the country, which is why the first case can name country 50. Only
    // an empty definition falls back on the country's main league, here league 7 for country 29.
    const struct {
        const char* what;
        cID definition;
        cID country;
        bool dated;
    } cases[] = {
        {"the given league", League(7), CountryID(50), true},
        {"the country's main league", cID(), CountryID(29), true},
        {"a country without one", cID(), CountryID(34), false},
        {"a leader that is no club", League(8), CountryID(34), false},
        {"an empty table", League(9), CountryID(34), false},
    };
    for (const auto& c : cases) {
        // The texts start out filled, so the undated cases also prove that the query empties them
        // instead of leaving them untouched.
        cBPC_String texts[4] = {"old", "old", "old", "old"};
        cKT_Country::Get_Season_Date_Texts(c.definition, c.country, &texts[0], &texts[1], &texts[2], &texts[3]);
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(std::string(texts[i].c_str()), c.dated ? expected[i] : "") << c.what;
    }
    Free_Year_Table();
}

// Adds a user with experience 100 and a fixed clock. No club is set, so he is out of work unless a
// test gives him one, and that decides whether tolerance, noted clubs and managed clubs play a
// part.
class JobSearch : public CountryQueries {
protected:
    void SetUp() override {
        CountryQueries::SetUp();
        clubs.has_user = true;
        clubs.user.id = cID(KTCORE_TYPEID_User, 1);
        clubs.user.experience = 100.0f;
        // Set anew for each test because the variable is static and outlives the fixture object.
        now = 50000;
        ESYS_SetClock([] { return now; });
    }
    void TearDown() override {
        ESYS_SetClock(nullptr);
        CountryQueries::TearDown();
    }
    // A league of the country with these clubs in table order, each a plain candidate.
    void AddLeague(uint16_t definition, uint16_t country, std::vector<uint16_t> table) {
        // The subscript creates the competition if needed, but the clubs are appended to its
        // table. Using a definition again without clearing it first would lengthen the old table.
        cFakeComps::Competition& comp = comps.definitions[definition];
        comp.country = CountryID(country);
        for (uint16_t index : table) {
            comp.table.push_back(Club(index));
            cFakeClubs::Club& club = clubs.clubs[index];
            club.country = CountryID(country);
            // Equal to the user's experience, so the gap is 0 and the club passes at the starting
            // tolerance.
            club.job.squad_average = 100.0f;
        }
    }
    cKT_Club_Job_Facts& Job(uint16_t club) { return clubs.clubs[club].job; }
    // Each search gets a new list, as one that already holds entries is handed back unsearched.
    // The returned count must agree with the list.
    std::vector<uint16_t> Find() {
        cBPC_Filter<cID> list;
        const int32_t count = countries.Find_Job_Clubs(&list);
        EXPECT_EQ(count, list.GetCount());
        return Indexes(list);
    }

    // Static because the clock is a lambda without captures, which cannot reach members of the
    // fixture object.
    static inline KT_GameTime now = 0;
};

TEST_F(JobSearch, NoUserFindsNothing) {
    // Both clubs would qualify, so the empty result can come only from the missing user.
    AddLeague(1, 29, {1, 2});
    clubs.has_user = false;
    EXPECT_TRUE(Find().empty());
}

TEST_F(JobSearch, AUserOutOfWorkIsShownHisNotedClubs) {
    AddLeague(1, 29, {1, 2});
    // These clubs are in no league, so they can reach the result only through the user's notes,
    // and clubs 1 and 2 must not join them.
    clubs.user.noted_clubs = {Club(7), Club(8)};
    EXPECT_EQ(Find(), (std::vector<uint16_t>{7, 8}));
    // With a club the noted clubs are left out instead.
    clubs.user.club = Club(99);
    EXPECT_EQ(Find(), (std::vector<uint16_t>{1, 2}));
}

TEST_F(JobSearch, AListThatHoldsEntriesIsReturnedUnchanged) {
    AddLeague(1, 29, {1, 2});
    cBPC_Filter<cID> list;
    // There is room for five more clubs, so the list stays as it is because it is not empty, not
    // because it is full.
    list.Allocate(nullptr, 6);
    list.Add(Club(42));
    EXPECT_EQ(countries.Find_Job_Clubs(&list), 1);
    EXPECT_EQ(Indexes(list), (std::vector<uint16_t>{42}));
}

// Each case excludes club 2 of two candidates; the user has a club, so the tolerance plays no part.
TEST_F(JobSearch, ClubsTheFirstSearchLeavesOut) {
    const struct {
        const char* what;
        void (*exclude)(cKT_Club_Job_Facts& job, cKT_User_Facts& user);
    } cases[] = {
        {"managed by a user", [](cKT_Club_Job_Facts& j, cKT_User_Facts&) { j.flags |= 1u << 14; }},
        {"locked", [](cKT_Club_Job_Facts& j, cKT_User_Facts&) { j.lock = 1; }},
        {"state 2", [](cKT_Club_Job_Facts& j, cKT_User_Facts&) { j.flags = (j.flags & ~(3u << 21)) | (2u << 21); }},
        {"has a manager", [](cKT_Club_Job_Facts& j, cKT_User_Facts&) { j.manager = cID(KTCORE_TYPEID_Manager, 3); }},
        {"has a user", [](cKT_Club_Job_Facts& j, cKT_User_Facts&) { j.manager = cID(KTCORE_TYPEID_User, 2); }},
        {"noted", [](cKT_Club_Job_Facts&, cKT_User_Facts& u) { u.noted_clubs = {Club(2)}; }},
        {"approached lately", [](cKT_Club_Job_Facts& j, cKT_User_Facts&) { j.next_approach = 50000; }},
    };
    for (const auto& c : cases) {
        // Clubs, leagues and user are all reset, as table entries, flags and notes from one case
        // would otherwise spoil the next.
        clubs.clubs.clear();
        comps.definitions.clear();
        clubs.user = {};
        clubs.user.club = Club(99);
        AddLeague(1, 29, {1, 2});
        Job(1).squad_average = 5000.0f;  // far from the user's experience: ignored for a user with a club
        // Both state bits are set here, so the "state 2" case has to clear them before it sets its
        // own value: 3 | 2 would still be 3 and exclude nothing.
        Job(2).flags = 3u << 21;  // state 3 and the neighbouring bits do not exclude
        Job(2).manager = cID(KTCORE_TYPEID_Player, 3);
        // One minute before now, so the club is free to be approached. The last case moves it to
        // exactly now, which already excludes it.
        Job(2).next_approach = 49999;
        // Applied after the baseline, which would otherwise overwrite the one fact the case
        // changes.
        c.exclude(Job(2), clubs.user);
        EXPECT_EQ(Find(), (std::vector<uint16_t>{1})) << c.what;
    }
}

TEST_F(JobSearch, TheBottomThirdOfMinorLeaguesIsLeftOut) {
    // Nine clubs: places above 9 - 3 = 6 are left out, except in the leagues the game treats as open.
    const std::vector<uint16_t> table{1, 2, 3, 4, 5, 6, 7, 8, 9};
    clubs.user.club = Club(99);
    AddLeague(30, 29, table);
    EXPECT_EQ(Find(), (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
    // The result above has six clubs, which is also the most a search returns. Locking four leaves
    // room, so if only 5 and 6 are found, places 7 to 9 are missing because of the rule and not
    // the limit.
    for (uint16_t index = 1; index <= 4; ++index) Job(index).lock = 1;
    EXPECT_EQ(Find(), (std::vector<uint16_t>{5, 6}));
    comps.definitions.clear();
    // The locks are kept with the clubs and survive this, so 1 to 4 stay out while 7 to 9 now come
    // in.
    AddLeague(20, 29, table);
    EXPECT_EQ(Find(), (std::vector<uint16_t>{5, 6, 7, 8, 9}));
    // A club the table does not place stays in.
    comps.definitions.clear();
    AddLeague(30, 29, {5, 6, 7});
    comps.extra_clubs = 6;
    // Copies the country and job facts of an unlocked candidate, so club 50 fails no other test.
    clubs.clubs[50] = clubs.clubs[5];
    comps.definitions[30].table.push_back(Club(50));
    EXPECT_EQ(Find(), (std::vector<uint16_t>{5, 6, 7, 50}));
}

TEST_F(JobSearch, OnlyActiveCountriesRunningLeaguesAndSixClubsAtMost) {
    clubs.user.club = Club(99);
    AddLeague(1, 50, {40, 41});                 // an inactive country
    AddLeague(2, 34, {1, 2, 3});
    AddLeague(3, 29, {4, 5, 6, 7});
    comps.definitions[4] = Comp(CountryID(29), false, false, {Club(8)});  // not running
    clubs.clubs[8] = clubs.clubs[4];
    // Without this, country 29 would be the user's country. Now the three clubs of 34 come first,
    // and the first three of 29 fill the six places.
    clubs.user_country = CountryID(34);  // its country is searched first
    EXPECT_EQ(Find(), (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
    // The limit of six would hide club 8 anyway, so what the search asked of the fake is checked
    // as well.
    EXPECT_TRUE(comps.last_only_running);
}

TEST_F(JobSearch, AUserWithAClubIsNotWidenedToManagedClubs) {
    clubs.user.club = Club(99);
    AddLeague(1, 29, {1, 2});
    // The second pass, which accepts managed clubs, is for users out of work only, so nothing
    // remains for this one.
    Job(1).manager = Job(2).manager = cID(KTCORE_TYPEID_Manager, 1);
    EXPECT_TRUE(Find().empty());
}

TEST_F(JobSearch, AUserOutOfWorkWidensTheToleranceThenTakesManagedClubs) {
    // Experience 100: tolerance 10, doubled while nothing is found, up to 500,000.
    AddLeague(1, 29, {1, 2, 3});
    Job(1).squad_average = 135.0f;  // found once the tolerance reaches 40
    // The gap is 61, which would need a tolerance of 80. The search stops at 40, where clubs 1
    // (gap 35) and 3 (gap 39) are found.
    Job(2).squad_average = 161.0f;
    Job(3).squad_average = 139.0f;
    EXPECT_EQ(Find(), (std::vector<uint16_t>{1, 3}));
    // All managed: the first pass finds nothing at any tolerance, the second takes them.
    for (uint16_t index : {1, 2, 3}) Job(index).manager = cID(KTCORE_TYPEID_Manager, index);
    EXPECT_EQ(Find(), (std::vector<uint16_t>{1, 3}));
    // Beyond the widest tolerance nothing is found, and the search still ends.
    for (uint16_t index : {1, 2, 3}) Job(index).squad_average = 700000.0f;
    EXPECT_TRUE(Find().empty());
}

TEST_F(JobSearch, AUserOutOfWorkGetsNotedAndApproachedClubsWhenNothingElseIsLeft) {
    AddLeague(1, 29, {1, 2});
    // Neither time lies before now, 50000, so the ordinary passes refuse both clubs. They come
    // back only because those passes end empty.
    Job(1).next_approach = 60000;
    Job(2).next_approach = 50000;
    EXPECT_EQ(Find(), (std::vector<uint16_t>{1, 2}));
}

// The tolerance is a tenth of the experience. Doubling 0 gives 0 and doubling a negative number
// moves away from the limit, so a loop that waits only for the limit would never end.
TEST_F(JobSearch, ANonPositiveToleranceStillEnds) {
    AddLeague(1, 29, {1, 2});
    Job(1).squad_average = 3.0f;
    Job(2).squad_average = 0.0f;
    clubs.user.experience = 0.0f;  // tolerance 0: only an exact match, and no widening
    EXPECT_EQ(Find(), (std::vector<uint16_t>{2}));
    Job(2).squad_average = 1.0f;
    EXPECT_TRUE(Find().empty());
    clubs.user.experience = -40.0f;  // a negative tolerance matches nothing
    // An exact match, but its gap of 0 is still greater than the tolerance of -4.
    Job(2).squad_average = -40.0f;
    EXPECT_TRUE(Find().empty());
}

// A searchable thing behind a type's resolver that records the searches that reach it.
class cSearchedThing : public cFS_Searchable {
public:
    // Leaves the form alone, so whatever the tests find in the result list was put there by a
    // country.
    int32_t FS_Search(cFS_Form* /*form*/) override {
        ++searches;
        return 1;
    }
    int32_t searches = 0;
};

// Fixture for filter searches. Type resolvers are plain functions that receive only an ID, so they
// find the running fixture through Self(), which SetUp must set before a search can use them.
class CountrySearch : public CountryQueries {
protected:
    void SetUp() override {
        CountryQueries::SetUp();
        Self() = this;
        types().SetResolver(KTCORE_TYPEID_Country, [](const cID* id) -> void* {
            return static_cast<void*>(Self()->countries.Get_By_ID(*id));
        });
        for (int32_t type : {KTCORE_TYPEID_League, KTCORE_TYPEID_Cup, KTCORE_TYPEID_Player, KTCORE_TYPEID_Manager})
            types().SetResolver(type, [](const cID* id) -> void* {
                // Looks up with find, because a subscript would create a thing for an unknown ID
                // instead of answering null.
                auto it = Self()->things.find(id->GetValue());
                // Converted to cFS_Searchable* before void*, since a void* may be turned back only
                // into the pointer type it was made from.
                return it == Self()->things.end() ? nullptr : static_cast<void*>(static_cast<cFS_Searchable*>(&it->second));
            });
        form.SetResult(&result);
    }
    void TearDown() override {
        // The resolvers sit in the shared type system and point into this fixture, so they must go
        // before its members do.
        for (int32_t type : {KTCORE_TYPEID_Country, KTCORE_TYPEID_League, KTCORE_TYPEID_Cup, KTCORE_TYPEID_Player,
                             KTCORE_TYPEID_Manager})
            types().SetResolver(type, nullptr);
        CountryQueries::TearDown();
    }
    static cBPC_TypeID_System& types() { return BPC_System().GetTypes(); }
    static CountrySearch*& Self() {
        static CountrySearch* self = nullptr;
        return self;
    }
    int32_t Searches(cID id) { return things[id.GetValue()].searches; }

    // A map keeps its elements in place when others are added, so pointers handed out by the
    // resolver stay valid.
    std::map<uint32_t, cSearchedThing> things;
    cFS_Form form;
    cFS_List result;
};

TEST_F(CountrySearch, ACountrySearchesItselfItsLeaguesAndItsFreePeople) {
    comps.definitions[1] = Comp(CountryID(29));
    comps.definitions[2] = Comp(CountryID(29), false, false);  // leagues are searched whether running or not
    comps.definitions[40] = Comp(CountryID(29), true);
    const cID player(KTCORE_TYPEID_Player, 5), manager(KTCORE_TYPEID_Manager, 6);
    clubs.free_people[29] = {player, manager};
    // The bare subscript creates the entry. Without it the resolver would answer null and no
    // search could be counted.
    for (cID id : {League(1), League(2), Cup(40), player, manager}) things[id.GetValue()];

    const struct {
        int32_t what;
        bool country_listed;
        int32_t player_searches, manager_searches;
    } cases[] = {
        {KTCORE_TYPEID_Country, true, 0, 0},
        {KTCORE_TYPEID_Player, false, 1, 0},
        {KTCORE_TYPEID_Manager, false, 0, 1},
    };
    for (const auto& c : cases) {
        result.Clear();
        // Counters and result list add up over calls, so both are cleared for each case.
        for (auto& entry : things) entry.second.searches = 0;
        form.SetWhat(c.what);
        EXPECT_EQ(Country(29).FS_Search(&form), 1);
        EXPECT_EQ(result.GetCount(), c.country_listed ? 1 : 0) << c.what;
        if (c.country_listed) {
            EXPECT_EQ(result.GetAt(0), CountryID(29));
        }
        // Leagues are searched whatever the form asks for, as they may hold matches themselves.
        // Only the free people are picked by type.
        EXPECT_EQ(Searches(League(1)), 1);
        EXPECT_EQ(Searches(League(2)), 1);
        EXPECT_EQ(Searches(Cup(40)), 0);
        EXPECT_EQ(Searches(player), c.player_searches) << c.what;
        EXPECT_EQ(Searches(manager), c.manager_searches) << c.what;
    }
}

TEST_F(CountrySearch, SearchAllCountsEveryCountryThatAnswered) {
    form.SetWhat(KTCORE_TYPEID_Country);
    // All three loaded countries answer, including 50, which is not active.
    EXPECT_EQ(countries.FS_Search_All(&form), 3);
    EXPECT_EQ(result.GetCount(), 3);
    EXPECT_EQ(countries.FS_Search_All(nullptr), 0);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
