/** @file cKT_NG_Manager_System_test.cpp Managers: managers.bin, preparing them for a new game, their reputation and the free managers. */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_Asset_Files.h"
#include "KT_ClubFiles.h"
#include "KT_PersonWorld.h"
#include "TextFixtures.h"
#include "cKT_NG_Manager_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using kt_clubs::ManagerDef;
using kt_clubs::ManagerRecord;
using person_test::Manager;

namespace {

// Loads managers from built asset bytes, then checks preparing them for a game, updating their
// reputation and searching the free ones. Def describes a manager, ManagerRecord encodes him and
// AssetFile packs the records; Load writes managers.bin and has the system read it, while the
// mutation test hands bytes straight to Load_Managers. Tests that need no file build managers with
// Add. Ratings, salaries and squad averages belong to the clubs of PersonWorld, so a test sets
// them there before calling the method that uses them.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

ManagerDef Def(uint32_t index, uint32_t reputation, uint32_t tactic = 3) {
    ManagerDef d;
    d.index = index;
    d.reputation = reputation;
    d.tactic = tactic;
    d.dob = 1000000u + index;
    d.country = 29;
    return d;
}

class Managers : public person_test::PersonWorld {
protected:
    int32_t Load(const std::vector<ManagerDef>& defs, int64_t count = -1) {
        std::vector<std::string> records;
        for (const ManagerDef& d : defs) records.push_back(ManagerRecord(d));
        WriteAsset("managers.bin", fixtures::AssetFile(records, count));
        return managers.PnP_Initialise();
    }
    // Puts a manager on the line given by index, creating the collection if it has no capacity
    // yet, so that several calls fill the same one. With no club argument he is free. The pointer
    // leads into the collection and must not be deleted.
    cKT_NG_Manager* Add(uint16_t index, float experience, cID club = cID()) {
        if (managers.GetCapacity() == 0) {
            EXPECT_EQ(managers.Create(), BPC_ERR_OK);
        }
        EXPECT_EQ(managers.Create_Item(index), index);
        cKT_NG_Manager* m = managers.Get_Manager(index);
        m->Set_ID(Manager(index));
        m->Set_Experience(experience);
        m->Set_Club_ID(club);
        return m;
    }
    static std::vector<uint16_t> Indexes(const cBPC_Filter<cID>& list) {
        std::vector<uint16_t> out;
        for (int32_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i).GetItemIndex());
        return out;
    }

    cKT_NG_Manager_System managers;
};

TEST_F(Managers, EveryFieldOfTheFileIsRead) {
    // Each value has all its bits set: 4095 is twelve bits, 127 seven, 31 five, the birth date
    // thirty-one and the country eight. A field read one bit too narrow would come out smaller.
    ManagerDef full = Def(4095, 127, 31);
    full.dob = 0x7FFFFFFFu;
    full.country = 255;
    ASSERT_EQ(Load({Def(7, 50, 0), full, Def(0, 90), Def(12, 0, 2)}), BPC_ERR_OK);
    // Four records give three managers: index 0 is accepted but creates nobody.
    EXPECT_EQ(managers.GetCount(), 3);

    const cKT_NG_Manager* seven = managers.Get_Manager(7);
    ASSERT_NE(seven, nullptr);
    cID id;
    seven->Get_ID(&id);
    EXPECT_EQ(id, Manager(7));
    EXPECT_EQ(seven->Get_Tactic_ID(), cID(KTCORE_TYPEID_Tactic, 1));  // tactic 0 is taken as 1
    EXPECT_EQ(seven->Get_Reputation(), 50);
    EXPECT_EQ(seven->Get_Reputation_At_Check(), 50);
    // Experience is rolled and not read from the record, so only its range is checked.
    EXPECT_GT(seven->Get_Experience(), 0.0f);
    EXPECT_LE(seven->Get_Experience(), 1000000.0f);
    EXPECT_EQ(seven->Get_DOB(), 1000007u);
    EXPECT_EQ(seven->Get_Nationality_ID(), cID(KTCORE_TYPEID_Country, 29));
    EXPECT_EQ(seven->Get_Firstname(), 0);
    EXPECT_EQ(seven->Get_Lastname(), 0);
    EXPECT_EQ(seven->Is_Active(), 1);
    EXPECT_EQ(seven->Get_Club_ID(nullptr), cID());

    const cKT_NG_Manager* last = managers.Get_Manager(4095);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Get_Tactic_ID(), cID(KTCORE_TYPEID_Tactic, 31));
    EXPECT_EQ(last->Get_Reputation(), 127);
    EXPECT_EQ(last->Get_DOB(), 0x7FFFFFFFu);
    EXPECT_EQ(last->Get_Nationality_ID(), cID(KTCORE_TYPEID_Country, 255));
    EXPECT_EQ(managers.Get_Manager(12)->Get_Tactic_ID(), cID(KTCORE_TYPEID_Tactic, 2));

    // The same roll from the same record: the character depends on the ID alone.
    cKT_NG_Manager_System again;
    WriteAsset("managers.bin", fixtures::AssetFile({ManagerRecord(Def(7, 50, 0))}));
    ASSERT_EQ(again.PnP_Initialise(), BPC_ERR_OK);
    for (int32_t t = 1; t <= 5; ++t) EXPECT_EQ(again.Get_Manager(7)->Get_Trait(t), seven->Get_Trait(t)) << t;
}

TEST_F(Managers, TheFirstRecordOfAnIndexWins) {
    ASSERT_EQ(Load({Def(9, 20), Def(9, 80)}), BPC_ERR_OK);
    EXPECT_EQ(managers.GetCount(), 1);
    EXPECT_EQ(managers.Get_Manager(9)->Get_Reputation(), 20);
}

TEST_F(Managers, BadFilesCreateNoManager) {
    const std::string good = fixtures::AssetFile({ManagerRecord(Def(3, 40)), ManagerRecord(Def(4, 41))});
    struct Case {
        const char* what;
        std::string bytes;
    };
    // 0x80000000 is one above the largest int32_t, so a count narrowed to that type would turn
    // negative. The last two rows cut the file within its last record and within its header.
    const std::vector<Case> cases = {
        {"count beyond the records", fixtures::AssetFile({ManagerRecord(Def(3, 40))}, 2)},
        {"count far beyond the bytes", fixtures::AssetFile({ManagerRecord(Def(3, 40))}, 0x80000000LL)},
        {"truncated record", good.substr(0, good.size() - 3)},
        {"header only part", good.substr(0, 10)},
    };
    for (const Case& c : cases) {
        BPC_Error().ResetForTests();
        // A good manager is loaded first, so a count of 0 afterwards proves that a failed load
        // also removes those already present.
        ASSERT_EQ(Load({Def(5, 10)}), BPC_ERR_OK);
        WriteAsset("managers.bin", c.bytes);
        EXPECT_EQ(managers.PnP_Initialise(), BPC_ERR_FILE_LOAD) << c.what;
        EXPECT_EQ(managers.GetCount(), 0) << c.what;
    }
    BPC_Error().ResetForTests();
    std::filesystem::remove(KT_Assets_File("managers.bin"));
    DebugCapture log;
    EXPECT_EQ(managers.PnP_Initialise(), BPC_ERR_FILE_NOT_OPEN);
    EXPECT_TRUE(log.Has("cKT_NG_Manager_System::PnP_Initialise - unable to get file [" +
                        KT_Assets_File("managers.bin") + "]"));
    EXPECT_EQ(managers.GetCount(), 0);
}

TEST_F(Managers, SeededMutationsAreRefusedOrWellFormed) {
    std::vector<std::string> records;
    // The remainders reach both ends of the ranges: index 4095 gets reputation 127 and tactic 31,
    // while 2048 gets tactic 0, which the loader takes as 1.
    for (uint32_t index : {1u, 4095u, 0u, 77u, 2048u}) records.push_back(ManagerRecord(Def(index, index % 128, index % 32)));
    const std::string valid = fixtures::AssetFile(records);
    std::mt19937 rng(2514);
    int32_t refused = 0, accepted = 0;
    for (int round = 0; round < 400; ++round) {
        BPC_Error().ResetForTests();
        const std::string bytes = fixtures::Mutate(valid, rng);
        cKT_NG_Manager_System fresh;
        const int32_t result = fresh.Load_Managers(Bytes(bytes), bytes.size(), "mutated");
        // A refusal must be total: no manager may remain, not even from records before the damage.
        if (result != BPC_ERR_OK) {
            EXPECT_EQ(result, BPC_ERR_FILE_LOAD) << round;
            EXPECT_EQ(fresh.GetCount(), 0) << round;
            ++refused;
            continue;
        }
        ++accepted;
        // A record's index is its line, so there are gaps to skip. A mutated record can still be
        // valid, so values are checked against limits and not against the originals.
        for (int32_t line = 1; line <= fresh.GetHighest(); ++line) {
            const cKT_NG_Manager* m = fresh.Get_Manager(line);
            if (m == nullptr) continue;
            cID id;
            m->Get_ID(&id);
            EXPECT_EQ(id, Manager(static_cast<uint16_t>(line))) << round;
            EXPECT_LE(line, 4095) << round;
            EXPECT_GE(m->Get_Tactic_ID().GetItemIndex(), 1) << round;
            EXPECT_LE(m->Get_Tactic_ID().GetItemIndex(), 31) << round;
            EXPECT_LE(m->Get_Reputation(), 127) << round;
            EXPECT_LE(m->Get_Experience(), 1000000.0f) << round;
        }
    }
    // Both outcomes must occur often in the 400 rounds, or the test could pass while hardly trying
    // one of the branches.
    EXPECT_GT(refused, 40);
    EXPECT_GT(accepted, 40);
}

TEST_F(Managers, PreparingTakesTheClubsRatingAndPayAndMarksOnlyManagersWithAClub) {
    clubs.clubs[3].player_facts.rating = 77;
    clubs.clubs[3].manager_salary = 123456;
    cKT_NG_Manager* hired = Add(1, 0.0f, world_test::Club(3));
    cKT_NG_Manager* free = Add(2, 0.0f);
    // Still finding 5 after preparing shows that a manager without a club is left alone.
    free->Set_Club_Rating(5);
    ASSERT_EQ(managers.Prepare_Managers(), BPC_ERR_OK);
    EXPECT_EQ(hired->Get_Club_Rating(), 77);
    EXPECT_EQ(hired->Get_Manager_Salary(), 123456u);
    EXPECT_EQ(hired->Is_Initialised(), 1);
    EXPECT_EQ(free->Get_Club_Rating(), 5);
    EXPECT_EQ(free->Get_Manager_Salary(), 0u);
    EXPECT_EQ(free->Is_Initialised(), 0);
}

TEST_F(Managers, PreparingHoldsTheClubsRatingToWhatHisSaveRecordKeeps) {
    // Ratings outside 1-100 would make his next MANAGER record one no load accepts.
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {1, 1}, {100, 100}, {101, 100}, {255, 100}};
    for (const auto& [rating, want] : cases) {
        clubs.clubs[3].player_facts.rating = rating;
        cKT_NG_Manager m;
        m.Set_ID(Manager(1));
        m.Set_Club_ID(world_test::Club(3));
        ASSERT_EQ(cKT_NG_Manager_System::Prepare_Manager(&m), BPC_ERR_OK);
        EXPECT_EQ(m.Get_Club_Rating(), want) << rating;
        uint8_t part[cKT_NG_Manager::PART_SIZE];
        m.Fill_Manager_Part(part);
        EXPECT_EQ(cKT_NG_Manager::Check_Manager_Part(part), BPC_ERR_OK) << rating;
    }
}

TEST_F(Managers, ReputationUpdateClampsAndKeepsTheClampedReputationForTheJobCheck) {
    struct Case {
        int32_t reputation, rating, want_reputation, want_rating;
    };
    // Reputation is held to -10 to 110 and the club's rating to 1 to 100: 130 becomes 110 and -40
    // becomes -10, while a rating of 0 becomes 1 and 250 becomes 100.
    const Case cases[] = {{50, 60, 50, 60}, {130, 0, 110, 1}, {-40, 250, -10, 100}, {110, 1, 110, 1}};
    for (const Case& c : cases) {
        clubs.clubs[4].player_facts.rating = c.rating;
        cKT_NG_Manager m;
        m.Set_ID(Manager(1));
        m.Set_Club_ID(world_test::Club(4));
        m.Set_Reputation(c.reputation);
        m.Update_Reputation();
        // The value for the job check must be stored after the clamp; stored before it, the second
        // row would give 130.
        EXPECT_EQ(m.Get_Reputation_At_Check(), c.want_reputation);
        EXPECT_EQ(m.Get_Reputation(), c.want_reputation) << c.reputation;
        EXPECT_EQ(m.Get_Club_Rating(), c.want_rating) << c.rating;
    }
    cKT_NG_Manager out_of_work;
    out_of_work.Set_Club_Rating(33);
    out_of_work.Update_Reputation();
    EXPECT_EQ(out_of_work.Get_Club_Rating(), 33);
}

TEST_F(Managers, FreeManagersAreListedByExperienceAndTheCacheStaysUntilCleared) {
    Add(1, 100000.0f);
    Add(2, 900000.0f, world_test::Club(1));
    Add(3, 700000.0f);
    Add(4, 300000.0f);
    Add(5, 700000.0f, cID(KTCORE_TYPEID_League, 1));  // no club
    cBPC_Filter<cID> list;
    EXPECT_EQ(managers.List_Free_Managers(list), 4);
    // The highest experience comes first, and 3 and 5, equal at 700000, keep their line order.
    // Manager 2 has a club and is left out; 5 counts as free because a League id is not a club.
    EXPECT_EQ(Indexes(list), (std::vector<uint16_t>{3, 5, 4, 1}));

    // List_Free_Managers fills the caller's list and leaves the cache stale; Get_Free_Managers
    // builds the cache and ends that state.
    EXPECT_TRUE(managers.Is_Free_List_Stale());
    EXPECT_EQ(Indexes(managers.Get_Free_Managers()), (std::vector<uint16_t>{3, 5, 4, 1}));
    EXPECT_FALSE(managers.Is_Free_List_Stale());
    // Giving manager 3 a club does not mark the cache stale, so a caller cannot assume that
    // everyone in the cached list is still free.
    managers.Get_Manager(3)->Set_Club_ID(world_test::Club(2));
    EXPECT_EQ(managers.Get_Free_Managers().GetCount(), 4);  // stale until the collection is cleared
    managers.Clear();
    EXPECT_TRUE(managers.Is_Free_List_Stale());
    EXPECT_EQ(managers.Get_Free_Managers().GetCount(), 0);
}

TEST_F(Managers, AFreeManagerNearTheSquadAverageIsFound) {
    struct Case {
        const char* what;
        std::vector<float> experiences;  // managers 1.. in line order, all free
        float average;
        uint16_t want;
    };
    // The search takes free managers in line order and keeps the nearest so far. A distance of
    // 9999 ends it: in the second row manager 2 is taken although 3 matches exactly. At 10000 it
    // goes on and finds 3. Only a smaller distance replaces the best, so of two managers 20000
    // away the first stays.
    const std::vector<Case> cases = {
        {"nearest wins", {500000.0f, 300000.0f, 420000.0f}, 400000.0f, 3},
        {"first within 9,999 stops the search", {500000.0f, 409999.0f, 400000.0f}, 400000.0f, 2},
        {"10,000 away does not stop it", {500000.0f, 410000.0f, 400000.0f}, 400000.0f, 3},
        {"an equal distance later is not taken", {380000.0f, 420000.0f}, 400000.0f, 1},
        {"none", {}, 400000.0f, 0},
    };
    for (const Case& c : cases) {
        managers.Clear();
        ASSERT_EQ(managers.Create(), BPC_ERR_OK);
        for (size_t i = 0; i < c.experiences.size(); ++i) Add(static_cast<uint16_t>(i + 1), c.experiences[i]);
        // His experience equals the average, so he would win the first row and the last two if
        // managers with a club were not passed over. With nobody else to find, the result has
        // index 0.
        Add(40, 400000.0f, world_test::Club(9));  // has a club
        clubs.clubs[6].job.squad_average = c.average;
        EXPECT_EQ(managers.Find_Free_Manager_For(world_test::Club(6)).GetItemIndex(), c.want) << c.what;
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
