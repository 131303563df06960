/** @file KT_PeopleFakes.h The match engines and the inbox behind their seams, and a test with every people seam installed. */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "KT_WorldFakes.h"
#include "KT_WorldTest.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Match_Queries.h"
#include "cKT_Person.h"
#include "cKT_Player.h"
#include "kt_core.h"

namespace people_test {

using world_test::Club;
using world_test::Cup;
using world_test::League;

// Plays the match engine with answers set by the test, and keeps track of what was asked so that a
// test can check the questions as well as the results.
class cFakeMatch : public cKT_Match_Queries {
public:
    // Without a context the call fails before anything is recorded, so asked lists only the
    // questions that got an answer, and value is left as the caller had it.
    bool Get_Quick_Performance(cID player, int32_t home, float* value) override {
        if (!has_context) return false;
        asked.push_back({player, home});
        *value = home ? home_performance : away_performance;
        return true;
    }
    // An index with no entry reads as 0 and still succeeds. shot_reads goes up on every call, so a
    // test can tell a record that was read and empty from one that was never read.
    bool Get_Shot_Record(uint32_t index, uint32_t* record) override {
        ++shot_reads;
        auto it = shot_records.find(index);
        *record = it == shot_records.end() ? 0 : it->second;
        return true;
    }

    bool has_context = false;
    float home_performance = 0.0f;
    float away_performance = 0.0f;
    std::vector<std::pair<cID, int32_t>> asked;
    std::map<uint32_t, uint32_t> shot_records;
    int32_t shot_reads = 0;
};

// An inbox that only remembers. Each of the three ways to post adds a line to posts, so Types()
// gives the order across all of them, while numbers and value_posts keep the extra contents of
// their own kind.
class cFakeInformer : public cKT_Informer_Queries {
public:
    struct Post {
        int32_t type;
        cID from, attached, second;
    };
    // Matches on type and attached entity alone; the sender and the second entity play no part. A
    // numbers message is found by its subject, which is stored as attached, and a values message
    // only by an empty ID.
    bool Has_Message(int32_t type, cID attached) override {
        for (const Post& post : posts)
            if (post.type == type && post.attached == attached) return true;
        return false;
    }
    void Post_Message(int32_t type, cID from, cID attached, cID second) override {
        posts.push_back({type, from, attached, second});
    }
    bool Post_Numbers_Message(int32_t type, cID from, cID subject, int32_t first, int32_t second) override {
        // A refused message leaves no trace in either list, so posts and numbers stay in step.
        if (refuse) return false;
        posts.push_back({type, from, subject, cID()});
        numbers.push_back({first, second});
        return true;
    }
    bool Get_Current_Message(cKT_Message_Facts* out) override {
        if (!has_current) return false;
        *out = current;
        return true;
    }
    void Post_Values_Message(int32_t type, cID from, const int32_t* values, int32_t count, int32_t linked) override {
        posts.push_back({type, from, cID(), cID()});
        // The values are copied, since the caller's array need not exist any more when the test
        // looks at them.
        value_posts.push_back({type, std::vector<int32_t>(values, values + count), linked});
    }
    std::vector<int32_t> Types() const {
        std::vector<int32_t> types;
        for (const Post& post : posts) types.push_back(post.type);
        return types;
    }

    std::vector<Post> posts;
    std::vector<std::pair<int32_t, int32_t>> numbers;  // of each numbers message
    struct Values_Post {
        int32_t type;
        std::vector<int32_t> values;
        int32_t linked;
    };
    std::vector<Values_Post> value_posts;
    bool has_current = false;
    cKT_Message_Facts current;
    bool refuse = false;
};

// A fresh world (types registered, error system reset) with every people seam on its fake.
class PeopleTest : public world_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        KT_Set_Comp_Queries(&comps);
        KT_Set_Club_Queries(&clubs);
        KT_Set_Match_Queries(&match);
        KT_Set_Informer_Queries(&informer);
    }
    // The fakes are members of the fixture, so the seams let go of them here, before the fixture
    // is destroyed.
    void TearDown() override {
        KT_Set_Match_Queries(nullptr);
        KT_Set_Informer_Queries(nullptr);
        WorldTest::TearDown();
    }

    world_test::cFakeComps comps;
    world_test::cFakeClubs clubs;
    cFakeMatch match;
    cFakeInformer informer;
};

// A person whose activity and club the test sets.
class cFakePerson : public cKT_Person {
public:
    int32_t Is_Active() const override { return active ? 1 : 0; }
    // The ID is handed back both ways, and out may be null when the caller wants only the return
    // value.
    cID Get_Club_ID(cID* out) const override {
        if (out != nullptr) *out = club_id;
        return club_id;
    }

    bool active = true;
    cID club_id;
};

// A player whose rating the test sets.
class cRatedPlayer : public cKT_Player {
public:
    int32_t Get_Rating() const override { return rating; }
    int32_t rating = 0;
};

// Entities the type registry resolves for one type while a test runs.
inline std::map<uint16_t, cESYS_Base*>& Resolvable() {
    static std::map<uint16_t, cESYS_Base*> entities;
    return entities;
}
// Looks up the item index and ignores the type in the ID, which is why the map can serve one type
// at a time: a player 3 and a coach 3 would share one entry.
inline void* Resolve_Test_Entity(const cID* id) {
    auto it = Resolvable().find(id->GetItemIndex());
    return it == Resolvable().end() ? nullptr : it->second;
}

// A running core for the clock, and player 3 of club 1 resolving as a person.
class BanWorld : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        core = std::make_unique<cKT_Core>(cKT_Core_Steps{});
        // The map is static and outlives each test, so it is emptied before this test's person
        // goes in.
        Resolvable().clear();
        BPC_System().GetTypes().SetResolver(KTCORE_TYPEID_Player, &Resolve_Test_Entity);
        player_id = cID(KTCORE_TYPEID_Player, 3);
        person.club_id = Club(1);
        // The key 3 is the item index of player_id; the two must be changed together or the player
        // no longer resolves.
        Resolvable()[3] = &person;
        // The subscript is there for its side effect: it enters club 1 with default facts, so the
        // person's club exists.
        clubs.clubs[1];
    }
    void TearDown() override {
        // The resolver goes first, so nothing can look up the person while the map and the core
        // are being taken down.
        BPC_System().GetTypes().SetResolver(KTCORE_TYPEID_Player, nullptr);
        Resolvable().clear();
        core.reset();
        PeopleTest::TearDown();
    }
    void Set_Time(KT_GameTime now) { core->clock.now = now; }
    void Set_Active(bool on) { person.active = on; }

    std::unique_ptr<cKT_Core> core;
    cFakePerson person;
    cID player_id;
};

}  // namespace people_test
