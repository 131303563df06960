/** @file KT_PeopleFakes.h The match engines and the inbox behind their seams, and a test with every people seam installed. */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "KT_WorldFakes.h"
#include "KT_WorldTest.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Match_Queries.h"

namespace people_test {

using world_test::Club;
using world_test::Cup;
using world_test::League;

class cFakeMatch : public cKT_Match_Queries {
public:
    bool Get_Quick_Performance(cID player, int32_t home, float* value) override {
        if (!has_context) return false;
        asked.push_back({player, home});
        *value = home ? home_performance : away_performance;
        return true;
    }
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

class cFakeInformer : public cKT_Informer_Queries {
public:
    struct Post {
        int32_t type;
        cID from, attached, second;
    };
    bool Has_Message(int32_t type, cID attached) override {
        for (const Post& post : posts)
            if (post.type == type && post.attached == attached) return true;
        return false;
    }
    void Post_Message(int32_t type, cID from, cID attached, cID second) override {
        posts.push_back({type, from, attached, second});
    }
    std::vector<int32_t> Types() const {
        std::vector<int32_t> types;
        for (const Post& post : posts) types.push_back(post.type);
        return types;
    }

    std::vector<Post> posts;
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

}  // namespace people_test
