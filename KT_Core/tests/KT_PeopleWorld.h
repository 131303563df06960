/** @file KT_PeopleWorld.h A running core whose clock the test sets, clubs behind the club seam, and entities by ID. */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_CoreWorld.h"
#include "KT_WorldFakes.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Club_Queries.h"
#include "kt_core.h"

namespace people_test {

// A core over the recording steps (so nothing of the world is loaded) whose clock reads `now`.
class ClockCore {
public:
    ClockCore() : core(core_test::Recording_Steps()) {}
    void Set_Now(KT_GameTime now) { core.clock.now = now; }
    cKT_Core core;
};

// Restores a generator after a test that seeds it.
class Seeded {
public:
    Seeded(int32_t& generator, int32_t seed) : generator(generator), saved(generator) { generator = seed; }
    ~Seeded() { generator = saved; }
    Seeded(const Seeded&) = delete;
    Seeded& operator=(const Seeded&) = delete;

private:
    int32_t& generator;
    int32_t saved;
};
class SeededGame : public Seeded {
public:
    explicit SeededGame(int32_t seed) : Seeded(Game_Random_Seed, seed) {}
};

inline cID Club_ID(uint16_t index) { return cID(KTCORE_TYPEID_Club, index); }
inline cID Player_ID(uint16_t index) { return cID(KTCORE_TYPEID_Player, index); }

inline KT_GameTime Date(uint32_t day, uint32_t month, uint32_t year) {
    const BPC_PackedTime packed = Make_Packed_Time(day, month, year);
    return Recompose_Time(&packed);
}

// What the player code asked of the clubs' squads, selections, users and offers, as "verb club:player".
class cRecordingClubs : public world_test::cFakeClubs {
public:
    void Add_To_Squad(cID club, cID player) override { Log("add", club, player); }
    void Remove_From_Squad(cID club, cID player) override { Log("remove", club, player); }
    void Note_Loan_Player(cID club, cID player) override { Log("loan", club, player); }
    void Clear_Loan(cID player, cID club) override { Log("clear", club, player); }
    void Remove_From_Selection(cID club, cID player) override { Log("selection", club, player); }
    void Replace_Special_Role_Player(cID club, cID player) override { Log("roles", club, player); }
    void User_Drop_Player(cID club, cID player) override { Log("user", club, player); }
    void Withdraw_Player_Offers(cID player) override { Log("offers", cID(), player); }
    static std::string Key(cID club, cID player) {
        return std::to_string(club.GetItemIndex()) + ":" + std::to_string(player.GetItemIndex());
    }
    void Log(const char* verb, cID club, cID player) { calls.push_back(std::string(verb) + " " + Key(club, player)); }
    std::vector<std::string> calls;
};

// The clock, the club seam and the type registry's resolvers over the entities a test enters.
class PeopleWorld : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        static const bool ready = [] {
            BPC_System().GetTypes().Initialise();
            return true;
        }();
        (void)ready;
        // Other fixtures free the calendar when they end.
        if (Get_Year_Table() == nullptr) Initialise_Time();
        Self() = this;
        KT_Set_Club_Queries(&clubs);
        for (int32_t type : Types())
            BPC_System().GetTypes().SetResolver(type, [](const cID* id) -> void* {
                auto it = Self()->entities.find(id->GetValue());
                return it == Self()->entities.end() ? nullptr : static_cast<void*>(it->second);
            });
        world.Set_Now(Date(1, 7, 2011));
    }
    void TearDown() override {
        for (int32_t type : Types()) BPC_System().GetTypes().SetResolver(type, nullptr);
        KT_Set_Club_Queries(nullptr);
        BPC_Error().ResetForTests();
    }
    static std::vector<int32_t> Types() {
        return {KTCORE_TYPEID_Player, KTCORE_TYPEID_Club, KTCORE_TYPEID_Physio, KTCORE_TYPEID_Coach};
    }
    static PeopleWorld*& Self() {
        static PeopleWorld* self = nullptr;
        return self;
    }
    // The entity answers for `id` until the test ends.
    void Enter(cESYS_Base* entity, cID id) { entities[id.GetValue()] = entity; }

    ClockCore world;
    world_test::cFakeClubs clubs;
    std::map<uint32_t, cESYS_Base*> entities;
};

}  // namespace people_test
