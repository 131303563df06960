/** @file KT_UnityWorld.h Players at clubs the test builds, the user's team and the fixtures on fakes, characteristics and the Lua VM, for unity and morale tests. */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "KT_LuaFolder.h"
#include "KT_PlayerLife.h"
#include "TestFolder.h"
#include "cKT_Club.h"
#include "cKT_Fixture_Result_Queries.h"
#include "cKT_PlayerUnity.h"
#include "cKT_UnityFactory.h"
#include "cKT_UnityRegistry.h"
#include "cKT_User_Team_Queries.h"

namespace unity_test {

using people_test::Club_ID;
using people_test::Player_ID;

// Answers the unity code's questions about the user's team and the fixtures from plain data, with
// a base fixture that installs both fakes. UnityWorld hands its team and fixtures members to the
// global query seams in SetUp and takes them back in TearDown, since the members die with the test
// while the seams live on. Between the two, a test fills the public fields and the code under test
// reads them through the query interfaces. Lookups use an ID's full value, and an unknown fixture
// or player gets a neutral answer.
class cFakeUserTeam : public cKT_User_Team_Queries {
public:
    // A null facts pointer is accepted, so a caller can ask only whether there is a user. Without
    // a user, facts is left untouched.
    bool Get_User_Team(cKT_User_Team_Facts* facts) override {
        if (!has_user) return false;
        if (facts != nullptr) *facts = team;
        return true;
    }
    // The club is ignored: a wage in demands applies wherever the player is asked for, and a
    // player without an entry demands 0.
    int32_t Get_Demanded_Wage(cID player, cID) override {
        auto it = demands.find(player.GetValue());
        return it == demands.end() ? 0 : it->second;
    }
    // The same list answers for whichever club and number are passed, replacing what out held.
    void Get_Club_Fixtures(cID, int32_t, std::vector<cID>& out) override { out = club_fixtures; }
    // The player starts in the slot at that position.
    void Start(int32_t slot, cID player, uint8_t position) {
        // Sets has_tactic along with the slot, so one call is enough to give the team a lineup.
        // The slot indexes both arrays and must lie within them.
        team.has_tactic = true;
        team.starters[slot] = player;
        team.slot_positions[slot] = position;
    }

    bool has_user = true;
    cKT_User_Team_Facts team;
    std::map<uint32_t, int32_t> demands;
    std::vector<cID> club_fixtures;
};

// One fixture's answers. An entry left at its defaults counts as played and not excluded, and the
// three maps are keyed by the player's full ID value.
struct cFakeFixture {
    bool played = true;
    bool excluded = false;
    cID competition;
    std::map<uint32_t, int32_t> involvement;
    std::map<uint32_t, int32_t> positions;
    std::map<uint32_t, float> ratings;
    std::vector<cKT_Result_Lineup_Entry> lineups[2];
    cID home;
    cID away;
};

// Serves the fixtures a test puts in the map. Each query goes through Find, so an ID that was not
// added gives false, 0, -1 or a null ID instead of failing.
class cFakeFixtures : public cKT_Fixture_Result_Queries {
public:
    bool Is_Played(cID fixture) override { return Find(fixture) != nullptr && Find(fixture)->played; }
    bool Is_Excluded(cID fixture) override { return Find(fixture) != nullptr && Find(fixture)->excluded; }
    // The map's operator[] gives 0 for a player without an entry, and adds that zero entry to the
    // fixture as it does so.
    int32_t Get_Player_Involvement(cID fixture, cID player) override {
        return Find(fixture) != nullptr ? Find(fixture)->involvement[player.GetValue()] : 0;
    }
    int32_t Get_Player_Position(cID fixture, cID player) override {
        return Find(fixture) != nullptr ? Find(fixture)->positions[player.GetValue()] : 0;
    }
    cID Get_PnP_Competition(cID fixture) override { return Find(fixture) != nullptr ? Find(fixture)->competition : cID(); }
    // Searches side 0 only: a player found there gives 0 and anyone else gives 1, even one in
    // neither lineup. An unknown fixture or a player ID with item index 0 gives -1.
    int32_t Get_Player_Team(cID fixture, cID player) override {
        cFakeFixture* f = Find(fixture);
        if (f == nullptr || player.GetItemIndex() == 0) return -1;
        for (const cKT_Result_Lineup_Entry& entry : f->lineups[0])
            if (entry.player == player) return 0;
        return 1;
    }
    // The side is ignored, as ratings are kept per player for the whole fixture.
    float Get_Player_Rating(cID fixture, int32_t, cID player) override {
        return Find(fixture) != nullptr ? Find(fixture)->ratings[player.GetValue()] : 0.0f;
    }
    bool Get_Lineup(cID fixture, int32_t side, cKT_Result_Lineup_Entry entries[LINEUP_ENTRIES]) override {
        // The base call comes first so that the listed entries overwrite its result. With 11
        // entries in the lineup, places 0 to 10 are replaced and the later ones keep what the base
        // left there.
        cKT_Fixture_Result_Queries::Get_Lineup(fixture, side, entries);
        cFakeFixture* f = Find(fixture);
        if (f == nullptr) return false;
        for (size_t i = 0; i < f->lineups[side].size() && i < LINEUP_ENTRIES; ++i) entries[i] = f->lineups[side][i];
        return true;
    }
    // A club that is not the away side's opponent by being at home gets the home club back,
    // including one that does not play in the fixture.
    cID Get_Opponent_ID(cID fixture, cID club) override {
        cFakeFixture* f = Find(fixture);
        if (f == nullptr) return cID();
        return f->home == club ? f->away : f->home;
    }
    // The pointer stays good while further fixtures are added, because a std::map does not move
    // its elements.
    cFakeFixture* Find(cID fixture) {
        auto it = fixtures.find(fixture.GetValue());
        return it == fixtures.end() ? nullptr : &it->second;
    }
    std::map<uint32_t, cFakeFixture> fixtures;
};

inline cID Fixture_ID(uint16_t index) { return cID(KTCORE_TYPEID_Fixture, index); }

// Clubs 2 (an AI club) and 3 (the user's) exist as club objects; the user's team and fixtures are fakes.
class UnityWorld : public people_test::PlayerLife {
protected:
    // The base world must be up before the clubs can enter it. An ASSERT that fails here leaves
    // SetUp at once, so the clubs are not built.
    void SetUp() override {
        PlayerLife::SetUp();
        KT_Set_User_Team_Queries(&team);
        KT_Set_Fixture_Result_Queries(&fixtures);
        lua.Start(folder);
        ASSERT_EQ(world.core.characteristics.Create(), BPC_ERR_OK);
        // Dropped here and again in TearDown, so no adjuster passes from one test into the next.
        cKT_PlayerUnity::Forget_Overall_Adjuster();
        for (uint16_t index : {AI_CLUB, USER_CLUB}) {
            // game_clubs owns the club, and Enter gets a raw pointer to it. The ID and rating are
            // set before the club is entered.
            auto& club = game_clubs[index];
            club = std::make_unique<cKT_Club>();
            club->id = Club_ID(index);
            club->rating = 50;
            Enter(club.get(), Club_ID(index));
        }
        // The club's flag and the fake team's club must name the same club, or the code would see
        // two different user clubs.
        game_clubs[USER_CLUB]->flags |= cKT_Club::FLAG_USER_CLUB;
        team.team.user = cID(KTCORE_TYPEID_User, 1);
        team.team.club = Club_ID(USER_CLUB);
    }
    // Undoes SetUp from the players outward: the unity objects are released before the factory and
    // registry are emptied, and the base world goes last.
    void TearDown() override {
        players.clear();  // they let go of their unity objects
        KT_UnityFactory().Reset();
        KT_UnityRegistry().Clear();
        cKT_PlayerUnity::Forget_Overall_Adjuster();
        lua.Stop();
        KT_Set_User_Team_Queries(nullptr);
        KT_Set_Fixture_Result_Queries(nullptr);
        PlayerLife::TearDown();
    }
    cKT_Club& Club(uint16_t index) { return *game_clubs[index]; }
    // Fills the club's squad with `count` IDs (the players named in it first).
    void Fill_Squad(uint16_t index, int32_t count, std::vector<cID> named = {}) {
        // Replaces the old squad. A count of 3 with one named player adds IDs 900 and 901, while a
        // count below the named number adds nothing and removes nothing. Named IDs should stay
        // below 900 to avoid duplicates.
        Club(index).staff.squad = named;
        for (uint16_t extra = 900; static_cast<int32_t>(Club(index).staff.squad.size()) < count; ++extra)
            Club(index).staff.squad.push_back(Player_ID(extra));
    }
    // Characteristic n reads `value` for every player (trait 1 at 0, inverted, weighted by `value`).
    void Set_Characteristic(int32_t n, float value) {
        cKT_Characteristics_System& all = world.core.characteristics;
        if (all.Get_Characteristic(n) == nullptr) {
            ASSERT_EQ(all.Create_Item(n), n);
        }
        cKT_Characteristic& c = *all.Get_Characteristic(n);
        // Resetting the whole item first keeps weights from an earlier call from adding to the new
        // value.
        c = cKT_Characteristic();
        c.weights[0] = value;
        c.invert = 0x01;
    }

    // Declared before lua, so it is destroyed after the VM that was started on it.
    TestFolder folder;
    kt_test::LuaFolder lua;
    cFakeUserTeam team;
    cFakeFixtures fixtures;
    std::map<uint16_t, std::unique_ptr<cKT_Club>> game_clubs;
};

}  // namespace unity_test
