/** @file KT_Staff_Common_test.cpp What the staff share: contract years, script demands, ratings, level news, usage memory, CV queries. */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "KT_Script_Functions.h"
#include "KT_StaffWorld.h"
#include "cESYS_Base.h"
#include "cESYS_MemoryReg.h"
#include "cESYS_MemoryRegistry.h"
#include "cKT_CV.h"
#include "cKT_NG_Scout.h"
#include "cKT_Skill.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace staff_test;

namespace {

// Traits 1..5 of a person; characteristic n is trait ((n - 1) mod 5) + 1 over 100.
void Set_Traits(cKT_Person& person, std::initializer_list<int32_t> traits) {
    // Traits are numbered from 1, so the list's first value goes to trait 1. A list of fewer than
    // five would leave the later traits at their old values; the cases below pass five each.
    int32_t t = 1;
    for (int32_t v : traits) person.Set_Trait(t++, v);
}

// Each row gives the years wanted for one set of traits by all three kinds. The mapping above puts
// c10 on trait 5, as (10 - 1) mod 5 is 4, and c12 on trait 2. Trait 2 therefore works both ways
// for the coach: it is his c2 and it also counts against him. The scout's row has traits 1 and 3
// full with 2 and 5 at zero, so nothing counts against him and he reaches 2.
TEST_F(StaffCommon, ContractYearsWeighModestyAndTheKindsTwoCharacteristics) {
    // Coach: c1, c2; physio: c3, c4; scout: c3, c1; c10 = trait 5 and c12 = trait 2 count against.
    const struct {
        const char* what;
        std::initializer_list<int32_t> traits;
        int32_t coach, physio, scout;
    } cases[] = {
        {"nothing at all: never below one year", {0, 0, 0, 0, 0}, 1, 1, 1},
        {"coach's two at full, greed half", {100, 100, 0, 0, 0}, 2, 1, 1},
        {"physio's two at full: 3 x 0.9999 stays under 3", {0, 0, 100, 100, 0}, 1, 2, 1},
        {"everything at full: modesty gone", {100, 100, 100, 100, 100}, 1, 1, 1},
        {"coach's first alone", {100, 0, 0, 0, 0}, 1, 1, 1},
        {"scout's two at full", {100, 0, 100, 0, 0}, 1, 1, 2},
    };
    // One person of each kind serves every row. That works because a row overwrites all five
    // traits, so nothing carries over from the row before.
    cKT_NG_Coach& coach = Coach(1);
    cKT_NG_Physio& physio = Physio(1);
    cKT_NG_Scout& scout = Scout(1);
    for (const auto& c : cases) {
        Set_Traits(coach, c.traits);
        Set_Traits(physio, c.traits);
        Set_Traits(scout, c.traits);
        EXPECT_EQ(coach.Get_Contract_Years_Wanted(), c.coach) << c.what;
        EXPECT_EQ(physio.Get_Contract_Years_Wanted(), c.physio) << c.what;
        EXPECT_EQ(scout.Get_Contract_Years_Wanted(), c.scout) << c.what;
    }
}

// A demand is whatever the kind's script function returns. With no function defined, or with one
// that raises an error, the demand is 0.
TEST_F(StaffCommon, SalaryDemandsComeFromTheScriptsAndAFailedCallAsksNothing) {
    cKT_NG_Coach& coach = Coach(4);
    cKT_NG_Physio& physio = Physio(6);
    cKT_NG_Scout& scout = Scout(7);
    const cID club = world_test::Club(9);
    EXPECT_EQ(coach.Get_Salary_Demand(club), 0u) << "no script yet";
    EXPECT_EQ(physio.Get_Salary_Demand(club), 0u);
    EXPECT_EQ(scout.Get_Salary_Demand(club), 0u);
    // The scripts get ids as plain numbers, and id % 65536 leaves the item index. Each kind has
    // its own multiplier, so a call that reached another kind's function would show: coach 4 at
    // club 9 gives 4 x 1000 + 9 = 4009, physio 6 gives 609 and scout 7 gives 79.
    kt_test::LuaFolder::Run(
        "core = {coach = {}, physio = {}, scout = {}}\n"
        "function core.coach.cKT_Coach_GetSalaryDemand(id, club) return (id % 65536) * 1000 + club % 65536 end\n"
        "function core.physio.cKT_Physio_GetSalaryDemand(id, club) return (id % 65536) * 100 + club % 65536 end\n"
        "function core.scout.cKT_Scout_GetSalaryDemand(id, club) return (id % 65536) * 10 + club % 65536 end\n");
    EXPECT_EQ(coach.Get_Salary_Demand(club), 4009u);
    // An empty club id still reaches the script and adds 0, which leaves 4 x 1000.
    EXPECT_EQ(coach.Get_Salary_Demand(cID()), 4000u);
    EXPECT_EQ(physio.Get_Salary_Demand(club), 609u);
    EXPECT_EQ(scout.Get_Salary_Demand(club), 79u);
    // This replaces the coach's function alone. The error must come back as 0, not as the 4009 of
    // the earlier successful call.
    kt_test::LuaFolder::Run("function core.coach.cKT_Coach_GetSalaryDemand(id, club) error('no money') end\n");
    EXPECT_EQ(coach.Get_Salary_Demand(club), 0u) << "a script that fails";
}

TEST_F(StaffCommon, PersonalRatingIsFixedForThePersonAndClub) {
    std::set<int32_t> seen;
    // Sixty coaches at three clubs make 180 pairs over the eleven values 55 to 65. More than five
    // different values must turn up, which a constant or nearly constant rating would fail.
    for (uint16_t index = 1; index <= 60; ++index) {
        cKT_NG_Coach& coach = Coach(index);
        cKT_NG_Physio& physio = Physio(index);
        for (uint16_t club : {1, 2, 7}) {
            coach.Set_Club_ID(world_test::Club(club));
            physio.Set_Club_ID(world_test::Club(club));
            const int32_t rating = coach.Get_Personal_Rating();
            EXPECT_GE(rating, 55);
            EXPECT_LE(rating, 65);
            EXPECT_EQ(coach.Get_Personal_Rating(), rating) << "the same on every call";
            // The free function sees nothing but the two ids and must agree with the coach's own
            // method, so no other state of the person may enter the rating.
            EXPECT_EQ(KT_Staff_Personal_Rating(cID(KTCORE_TYPEID_Coach, index), world_test::Club(club)), rating);
            EXPECT_GE(physio.Get_Personal_Rating(), 55);
            EXPECT_LE(physio.Get_Personal_Rating(), 65);
            seen.insert(rating);
        }
    }
    EXPECT_GT(seen.size(), 5u) << "the pair decides, so ratings spread";
    // Index 99 lies beyond the loop's 1 to 60, so the physio collection can still create it.
    EXPECT_EQ(Physio(99).Get_Rating_Cap(), 100);
    // A sum of 0 seeds with 1 rather than a stuck generator.
    EXPECT_GE(KT_Staff_Personal_Rating(cID(), cID()), 55);
}

// The lookup runs from the current user to his club, from the club's post to an id, and from the
// id to the person in the collection. The steps break that chain at different links, and every
// break must give null.
TEST_F(StaffCommon, TheUsersStaffAreThoseHisClubsPostsName) {
    EXPECT_EQ(Get_User_Coach(), nullptr) << "no user";
    cKT_Club& club = User_Club();
    cKT_NG_Coach& coach = Coach(5);
    cKT_NG_Physio& physio = Physio(7);
    EXPECT_EQ(Get_User_Coach(), nullptr) << "an empty post";
    EXPECT_EQ(Get_User_Physio(), nullptr);
    EXPECT_EQ(Get_User_Scout(), nullptr);
    // Hiring alone fills no post: the coach and the physio existed above while the lookups still
    // gave null. The posts hold ids, so the scout's can name someone who was never created.
    club.staff.coach = cID(KTCORE_TYPEID_Coach, 5);
    club.staff.physio = cID(KTCORE_TYPEID_Physio, 7);
    club.staff.scout = cID(KTCORE_TYPEID_Scout, 8);  // no such scout
    EXPECT_EQ(Get_User_Coach(), &coach);
    EXPECT_EQ(Get_User_Physio(), &physio);
    EXPECT_EQ(Get_User_Scout(), nullptr);
    // The club's posts still name coach 5. Just the link from the user to his club is cut.
    core->users.current_user->Set_Club_ID(cID());
    EXPECT_EQ(Get_User_Coach(), nullptr) << "a user out of work";
}

TEST_F(StaffCommon, TheScriptsReadTheUsersStaffIds) {
    // The table ends at an entry with a null name. The functions must be registered as globals
    // before the script below calls them.
    for (const luaL_Reg* f = KT_Staff_Script_Functions(); f->name != nullptr; ++f)
        lua_register(LUA_MainState(), f->name, f->func);
    const char* script =
        "gCoach = cKT_Coach_GetUserCoachID()\n"
        "gPhysio = cKT_Physio_GetUserPhysioID()\n"
        "gScout = cKT_Scout_GetUserScoutID()\n"
        "gMade = cKT_Coach_Auto_Arrange_2_Or_3_Friendlies()\n";
    // The same script runs twice, first without a user and then with one, and overwrites its
    // globals each time. They have to be read again after the second run.
    kt_test::LuaFolder::Run(script);
    // Starting at -1 keeps a global that was never read from passing as the expected 0.
    int32_t coach = -1, physio = -1, made = -1;
    LUA_VM().GetData_Z32("gCoach", coach);
    LUA_VM().GetData_Z32("gMade", made);
    EXPECT_EQ(coach, 0) << "no user";
    EXPECT_EQ(made, 0);
    cKT_Club& club = User_Club();
    Coach(5);
    Physio(6);
    club.staff.coach = cID(KTCORE_TYPEID_Coach, 5);
    club.staff.physio = cID(KTCORE_TYPEID_Physio, 6);
    kt_test::LuaFolder::Run(script);
    LUA_VM().GetData_Z32("gCoach", coach);
    LUA_VM().GetData_Z32("gPhysio", physio);
    // The id passes through a signed 32-bit read, so it is cast back to unsigned before it is
    // compared with the packed id value.
    EXPECT_EQ(static_cast<uint32_t>(coach), cID(KTCORE_TYPEID_Coach, 5).GetValue());
    EXPECT_EQ(static_cast<uint32_t>(physio), cID(KTCORE_TYPEID_Physio, 6).GetValue());
}

TEST_F(StaffCommon, LevelNewsRaisesTheNoticeAndComparesWithTheCentre) {
    User_Club();
    cKT_NG_Coach& coach = Coach(2);
    coach.Set_Experience(600000.0f);  // band 5
    const cID id(KTCORE_TYPEID_Coach, 2);
    // The coach is in band 5: a centre at level 3 brings the extra message 1795, while level 4 is
    // enough. The physio's byte 0x18 | 1 is 25 as a whole, yet 1807 is expected, so the 0x18 bits
    // must not count towards the level. The scout's row does supply a level byte, of 0, and still
    // expects no comparison message. Results other than the two named ones, here 0 and 5, must
    // post nothing and raise no notice.
    const struct {
        const char* what;
        eKT_Staff_Kind kind;
        int32_t result;
        int32_t centre;  // -1: none
        std::vector<int32_t> messages;
        uint32_t notice;
    } cases[] = {
        {"coach up a level, a small centre", KT_STAFF_COACH, KT_CV_LEVEL_CHANGED, 3, {1813, 1795}, KT_NOTICE_COACH_LEVEL},
        {"coach up a level, centre big enough", KT_STAFF_COACH, KT_CV_LEVEL_CHANGED, 4, {1813}, KT_NOTICE_COACH_LEVEL},
        {"coach up a level, no centre", KT_STAFF_COACH, KT_CV_LEVEL_CHANGED, -1, {1813}, KT_NOTICE_COACH_LEVEL},
        {"top level: only the comparison", KT_STAFF_COACH, KT_CV_TOP_LEVEL, 2, {1795}, 0},
        {"physio up a level, a small centre", KT_STAFF_PHYSIO, KT_CV_LEVEL_CHANGED, 0x18 | 1, {1816, 1807},
         KT_NOTICE_PHYSIO_LEVEL},
        {"scout: no centre to compare", KT_STAFF_SCOUT, KT_CV_LEVEL_CHANGED, 0, {1819}, KT_NOTICE_SCOUT_LEVEL},
        {"no change", KT_STAFF_COACH, 0, 0, {}, 0},
        {"trained nothing", KT_STAFF_COACH, 5, 0, {}, 0},
    };
    for (const auto& c : cases) {
        // The recorded calls, notice flags and centres all outlive a row, so they are cleared
        // before each one.
        inbox.calls.clear();
        core->users.notice_flags = 0;
        centres.levels.clear();
        // A kind without an entry in the map is what makes the fake report that there is no
        // centre; a level of 0 is a centre that exists.
        if (c.centre >= 0) centres.levels[c.kind] = static_cast<uint32_t>(c.centre);
        // The coach is passed for every kind. The kind argument picks the messages and the notice,
        // while the source and first argument remain the id of the person passed.
        KT_Staff_Level_News(c.kind, coach, c.result);
        std::vector<int32_t> types;
        for (const auto& call : inbox.calls) {
            types.push_back(call.type);
            EXPECT_EQ(call.source, id) << c.what;
            ASSERT_FALSE(call.args.empty()) << c.what;
            EXPECT_EQ(call.args[0], id) << c.what;
            // The three level messages carry the band as a second argument. For the comparison
            // messages 1795 and 1807 just the first argument is checked.
            if (call.type == 1813 || call.type == 1816 || call.type == 1819) {
                ASSERT_EQ(call.args.size(), 2u) << c.what;
                EXPECT_EQ(call.args[1].GetValue(), 5u) << c.what << ": his new band";
            }
        }
        EXPECT_EQ(types, c.messages) << c.what;
        EXPECT_EQ(core->users.notice_flags, c.notice) << c.what;
    }
}

// An unused day adds one memory. A used day adds none and also removes those already held, so the
// count falls from 1 to 0. A user's hire collects none even when unused.
TEST_F(StaffCommon, UsageMemoryCollectsOnUnusedDaysOnly) {
    const cESYS_MemoryReg* reg = ESYS_MemoryRegistry().Register("OP_Usage", ESYS_MEMVALUE_Z32, 100, 0);
    ASSERT_NE(reg, nullptr);
    const cID usage = reg->id;
    // The registered id is written into the Lua table as a number, so the script's OP_Usage and
    // the C++ queries below name the same memory type.
    kt_test::LuaFolder::Run("gMemoryTable = {person = {OP_Usage = " + std::to_string(usage.GetValue()) +
                            "}}\n"
                            "gAdjusters = {morale = {person = {Usage = -2.5}}}\n");
    cKT_NG_Physio& physio = Physio(3);
    const struct {
        const char* what;
        int32_t used_today;
        bool user_hire;
        int32_t memories;  // after the day, with one memory there before
    } cases[] = {
        {"not used today", 0, false, 2},
        {"used today", 1, false, 0},
        {"the user's hire", 0, true, 0},
    };
    for (const auto& c : cases) {
        // A new physio for each row starts without memories, so the counts are not mixed between
        // rows.
        cKT_NG_Physio fresh;
        fresh.Set_ID(cID(KTCORE_TYPEID_Physio, 3));
        if (c.user_hire) fresh.Set_User_Hire();
        int32_t flag = 0;
        // This first call, with the flag at 0, is an unused day that lays down the one memory the
        // second call then adds to or removes. The user's hire has none at this point.
        KT_Staff_Usage_Memory(fresh, &flag);
        ASSERT_EQ(Memory_QueryTotalOfType(nullptr, &fresh, usage), c.user_hire ? 0 : 1) << c.what;
        flag = c.used_today;
        KT_Staff_Usage_Memory(fresh, &flag);
        EXPECT_EQ(Memory_QueryTotalOfType(nullptr, &fresh, usage), c.memories) << c.what;
        EXPECT_EQ(flag, 0) << c.what << ": the flag is spent";
        EXPECT_EQ(fresh.Is_User_Hire(), c.user_hire) << c.what << ": nothing clears the marker";
    }
    (void)physio;
    // The next test registers OP_Usage again, so the registry is emptied here.
    ESYS_MemoryRegistry().Clear();
}

TEST_F(StaffCommon, TheClubsDailyStepRunsThePhysioAndTheCoach) {
    const cESYS_MemoryReg* reg = ESYS_MemoryRegistry().Register("OP_Usage", ESYS_MEMVALUE_Z32, 100, 0);
    ASSERT_NE(reg, nullptr);
    kt_test::LuaFolder::Run("gMemoryTable = {person = {OP_Usage = " + std::to_string(reg->id.GetValue()) +
                            "}}\n"
                            "gAdjusters = {morale = {person = {Usage = -2.5}}}\n");
    cKT_Club& club = User_Club();
    cKT_NG_Coach& coach = Coach(5);
    cKT_NG_Physio& physio = Physio(6);
    // The casts give both list elements the same pointer type, without which the braced list could
    // not be deduced.
    for (cKT_Person* staff : {static_cast<cKT_Person*>(&coach), static_cast<cKT_Person*>(&physio)}) {
        staff->Set_Club_ID(club.id);
        ASSERT_EQ(staff->Assign_CV(), 1);
    }
    club.staff.coach = cID(KTCORE_TYPEID_Coach, 5);
    club.staff.physio = cID(KTCORE_TYPEID_Physio, 6);
    centres.levels[KT_STAFF_COACH] = 3;
    centres.levels[KT_STAFF_PHYSIO] = 3;
    // The daily step is triggered by setting the new-day flag directly. SetUp left both used-today
    // flags at 0, so the day counts as unused for both. They work at the user's club but were
    // never marked with Set_User_Hire, so that exception does not apply to them.
    core->clock.flags = KT_CLOCK_NEW_DAY;
    ASSERT_EQ(club.staff.Update(), BPC_ERR_OK);
    // Neither was used today, so each collects his usage memory.
    EXPECT_EQ(Memory_QueryTotalOfType(nullptr, &physio, reg->id), 1);
    EXPECT_EQ(Memory_QueryTotalOfType(nullptr, &coach, reg->id), 1);
    ESYS_MemoryRegistry().Clear();
}

// Adds five coach skills to the staff world, so that an assigned CV has five entries with known
// keys. Skill 13 has two kind flags and must be listed under both kinds; skill 15 has none and
// must be listed under no kind.
class StaffCV : public StaffCommon {
protected:
    void SetUp() override {
        StaffCommon::SetUp();
        // Skills of the coaches with the kind flags: 11 kind 1, 12 kind 2, 13 kind 3 and 1, 14 kind 4, 15 none.
        Add_Skill(11, cKT_Skill::FLAG_COACHES | 0x10000u | 0x10u);
        Add_Skill(12, cKT_Skill::FLAG_COACHES | 0x20000u);
        Add_Skill(13, cKT_Skill::FLAG_COACHES | 0x40000u | 0x10000u);
        Add_Skill(14, cKT_Skill::FLAG_COACHES | 0x8000u);
        Add_Skill(15, cKT_Skill::FLAG_COACHES);
    }
    // A coach whose entries (skills 11..15 in order) hold these points.
    cKT_CV& CV_With(cKT_NG_Coach& coach, std::vector<float> points) {
        coach.Set_Experience(100000.0f);
        EXPECT_EQ(coach.Assign_CV(), 1);
        cKT_CV& cv = *coach.Get_CV();
        EXPECT_EQ(cv.Get_Entry_Count(), 5);
        // This relies on the count checked above: Find_Entry has to return an entry for each key
        // from 11 to 15, and the caller has to pass five points, as key 13 reads points[2].
        for (int32_t key = 11; key <= 15; ++key) cv.Find_Entry(key)->points = points[static_cast<size_t>(key - 11)];
        return cv;
    }
    // The low byte of the field is the skill number, and the mask drops any flags above it. A null
    // entry becomes 0, a number none of these skills has, so the tables can use 0 for "no entry".
    static int32_t Skill_Of(const cKT_CV_Entry* entry) {
        return entry != nullptr ? static_cast<int32_t>(entry->skill & 0xFFu) : 0;
    }
};

// In the second row skills 12 and 14 tie at 90 and the later one, 14, is best. In the last row
// 999,999 is the one value under the limit, so 13 is the weakest although four others sit at or
// above it.
TEST_F(StaffCV, BestAndWeakestBreakTiesOppositeWays) {
    const struct {
        const char* what;
        std::vector<float> points;
        int32_t best, weakest;
    } cases[] = {
        {"all equal: best the last, weakest the first", {10, 10, 10, 10, 10}, 15, 11},
        {"one above, one below", {5, 90, 1, 90, 5}, 14, 13},
        {"at 1,000,000 never the weakest", {1000000, 1000000, 1000000, 1000000, 1000000}, 15, 0},
        {"only one under 1,000,000", {1000000, 2000000, 999999, 1000000, 1000000}, 12, 13},
    };
    for (const auto& c : cases) {
        cKT_NG_Coach coach;
        coach.Set_ID(cID(KTCORE_TYPEID_Coach, 1));
        cKT_CV& cv = CV_With(coach, c.points);
        EXPECT_EQ(Skill_Of(cv.Get_Best_Entry()), c.best) << c.what;
        EXPECT_EQ(Skill_Of(cv.Get_Weakest_Entry()), c.weakest) << c.what;
    }
    // A CV that was never assigned has no entries, so both searches must return null.
    cKT_CV empty;
    EXPECT_EQ(empty.Get_Best_Entry(), nullptr);
    EXPECT_EQ(empty.Get_Weakest_Entry(), nullptr);
}

TEST_F(StaffCV, EntriesOfAKindAndTheirInUseFlags) {
    cKT_NG_Coach coach;
    coach.Set_ID(cID(KTCORE_TYPEID_Coach, 1));
    cKT_CV& cv = CV_With(coach, {1, 2, 3, 4, 5});
    // The lists hold entry ids, not skill numbers, so each id is matched back to its entry. The
    // result keeps the list's order, which means the comparisons below check order as well as
    // content.
    auto skills = [&](const cBPC_Filter<cID>& list) {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            for (int32_t e = 0; e < cv.Get_Entry_Count(); ++e)
                if (cv.Get_Entry_ID(e) == list.GetAt(i)) out.push_back(Skill_Of(cv.Get_Entry(e)));
        return out;
    };
    const struct {
        int32_t kind;
        std::vector<int32_t> skills;
    } kinds[] = {{1, {11, 13}}, {2, {12}}, {3, {13}}, {4, {14}}, {0, {}}, {5, {}}};
    for (const auto& k : kinds) {
        cBPC_Filter<cID> list;
        EXPECT_EQ(cv.List_Entries_Of_Kind(k.kind, &list), static_cast<int32_t>(k.skills.size())) << k.kind;
        EXPECT_EQ(skills(list), k.skills) << k.kind;
        // For kinds 1 to 4 the list has room for all five entries, even when one matches. For
        // kinds 0 and 5 the capacity is compared with itself, so nothing is demanded of it.
        EXPECT_EQ(list.GetCapacity(), k.kind >= 1 && k.kind <= 4 ? 5 : list.GetCapacity()) << "sized to the CV";
    }
    cBPC_Filter<cID> first;
    // This is narrower than List_Entries_Of_Kind(1), which also returns skill 13.
    EXPECT_EQ(cv.List_Entries_Of_Kind_1(&first), 1);
    EXPECT_EQ(skills(first), std::vector<int32_t>{11});
    cBPC_Filter<cID> copy;
    EXPECT_EQ(Copy_ID_List(first, &copy), 1);
    EXPECT_EQ(copy.GetAt(0), first.GetAt(0));

    // The in-use flag does not change which skill an entry is.
    for (int32_t e = 0; e < cv.Get_Entry_Count(); ++e) cv.Get_Entry(e)->skill |= cKT_CV::IN_USE;
    cBPC_Filter<cID> in_use;
    EXPECT_EQ(cv.List_Entries_Of_Kind(1, &in_use), 2);
    // Every entry was flagged above, not just the two of kind 1, so this must clear the flag
    // across the whole CV.
    cv.Clear_Skills_In_Use();
    for (int32_t e = 0; e < cv.Get_Entry_Count(); ++e) EXPECT_EQ(cv.Get_Entry(e)->skill & cKT_CV::IN_USE, 0u);
}

// Progress is the share of the band already covered. Band 1 runs from 50,000 to 150,000, so
// 100,000 gives 50,000 / 100,000 = 0.5. Bands of 0 and below give 0 and bands of 8 and above give
// 1, whatever the points. The function is static, so no fixture is needed.
TEST(BandProgress, RunsThroughEachBandsWidth) {
    const struct {
        int32_t band;
        float points;
        float progress;
    } cases[] = {
        {0, 500000.0f, 0.0f},  {-1, 0.0f, 0.0f},     {8, 0.0f, 1.0f},      {9, 0.0f, 1.0f},
        {1, 50000.0f, 0.0f},   {1, 100000.0f, 0.5f}, {1, 150000.0f, 1.0f}, {4, 465000.0f, 0.5f},
        {7, 1000000.0f, 1.0f}, {7, 900000.0f, 0.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(cKT_CV_Entry::Get_Band_Progress(c.band, c.points), c.progress, 1e-5f) << c.band << " " << c.points;
}

TEST_F(StaffCommon, StatusMessagesAndSearchNameTheStaffMember) {
    cKT_NG_Coach& coach = Coach(8);
    cKT_NG_Physio& physio = Physio(9);
    coach.Post_Status_Message();
    physio.Post_Status_Message();
    // The count is asserted first because the lines below index the calls, which are recorded in
    // the order they were posted: the coach, then the physio.
    ASSERT_EQ(inbox.calls.size(), 2u);
    EXPECT_EQ(inbox.calls[0].type, 343);
    EXPECT_EQ(inbox.calls[0].args, std::vector<cID>{cID(KTCORE_TYPEID_Coach, 8)});
    EXPECT_EQ(inbox.calls[1].type, 307);
    EXPECT_EQ(inbox.calls[1].args, std::vector<cID>{cID(KTCORE_TYPEID_Physio, 9)});
    EXPECT_EQ(coach.FS_Search(nullptr), 0);
    EXPECT_EQ(Scout(2).FS_Search(nullptr), 0);
    EXPECT_EQ(coach.Is_Staff(), 1);
    EXPECT_EQ(physio.Is_Staff(), 1);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
