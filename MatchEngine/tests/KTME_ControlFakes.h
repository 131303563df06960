/** @file KTME_ControlFakes.h A scripted core (fixture, user and his tactics) and recording match parts for control tests. */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cKTME_Control.h"
#include "cKTME_Core_Link.h"
#include "cKTME_Match_Parts.h"
#include "cKT_Tactic.h"

namespace ktme_test {

// Fixtures are told apart by address; the fake never reads them.
inline cKT_Fix* Fixture(int n) {
    // Only the addresses of these bytes are used, as keys, so n must stay within 0 to 7 and the
    // result must never be dereferenced.
    static char slots[8];
    return reinterpret_cast<cKT_Fix*>(&slots[n]);
}

// Installs itself as the global core link for as long as it lives. The destructor sets the link to
// null rather than back to an earlier one, so keep one instance alive at a time.
class FakeCore : public cKTME_Core_Link {
public:
    FakeCore() { KTME_Set_Core_Link(this); }
    ~FakeCore() override { KTME_Set_Core_Link(nullptr); }

    bool Get_Fixture_Facts(const cKT_Fix* fixture, KTME_Fixture_Facts* facts) override {
        // An unlisted fixture still overwrites *facts with default values before false is
        // returned, so no facts from an earlier call survive.
        const auto it = fixtures.find(fixture);
        *facts = it == fixtures.end() ? KTME_Fixture_Facts() : it->second;
        return it != fixtures.end();
    }
    cID Get_User_ID() override { return user; }
    cID Get_User_Club_ID() override { return user_club; }
    cID Get_User_Tactic_ID() override { return tactic_id; }
    void Set_User_Tactic_ID(cID tactic) override { tactic_id = tactic; }
    const cKT_Tactic* Get_User_Tactic_Item(int32_t index) override {
        // Indices count from 1: with two tactics, 1 gives collection[0], 2 gives collection[1],
        // and 0 or 3 gives null. The pointer goes stale if the vector reallocates.
        return index >= 1 && index <= static_cast<int32_t>(collection.size()) ? &collection[index - 1] : nullptr;
    }
    cKT_Tactic* Get_User_Tactic() override {
        const int32_t index = tactic_id.GetItemIndex();
        // The const lookup serves as the range check; the element is then taken again from the
        // collection to return it as mutable.
        return Get_User_Tactic_Item(index) ? &collection[index - 1] : nullptr;
    }
    cID Get_Person_Club_ID(cID person) override {
        const auto it = person_clubs.find(person.GetValue());
        return it == person_clubs.end() ? cID() : it->second;
    }

    std::map<const cKT_Fix*, KTME_Fixture_Facts> fixtures;
    cID user, user_club, tactic_id;
    std::vector<cKT_Tactic> collection;
    std::map<uint32_t, cID> person_clubs;
};

// Records the control's calls; each engine step starts where the step before ended and lasts `duration`, and
// the period moves to full time after `steps_to_full_time` steps (0: never).
class FakeParts : public cKTME_Match_Parts {
public:
    void Reset() override { calls.push_back("Reset"); }
    void Initialise(cKT_Fix*, cKTME_Control&) override { calls.push_back("Initialise"); }
    int32_t Check_Lineup(int32_t side) override { return lineup[side]; }
    cKTME_Team* Get_Team(int32_t side) override { return reinterpret_cast<cKTME_Team*>(&teams[side]); }
    // Logs the lookup and returns the same placeholder address as Get_Team for that side, never
    // null. It can be compared but not read through.
    cKTME_Player* Find_Player(int32_t side, cID person) override {
        found.emplace_back(side, person.GetValue());
        return reinterpret_cast<cKTME_Player*>(&teams[side]);
    }
    void Init_Special_Roles(int32_t side) override { calls.push_back("Roles " + std::to_string(side)); }
    void Build_Score_Texts() override { calls.push_back("Texts"); }
    void Refresh_Statistics() override { ++refreshes; }
    void Push_Caches() override { ++pushes; }
    void Clear_Caches() override { ++clears; }
    void Consume_Caches() override { ++consumes; }
    void Update_Displays() override { ++displays; }
    void Clear_Events() override { calls.push_back("Clear_Events"); }
    void Step_Engine(cKTME_Control& control) override {
        EXPECT_EQ(KTME_Look_Ahead, 1);
        KTME_PlayState& live = control.cache.Live();
        // Must come before duration is overwritten, since it needs the length of the step just
        // ended: from start 300 and length 100, a new duration of 50 gives start 400, and the step
        // after that starts at 450.
        live.start_time = live.start_time + live.duration;
        live.duration = duration;
        live.current_play = 5;
        ++steps;
    }
    void Step_Period(cKTME_Control& control) override {
        KTME_PlayState& live = control.cache.Live();
        // Relies on the count kept by Step_Engine: with steps_to_full_time at 3, calls after the
        // third engine step give full time. Until then the period is set to 4 each time, replacing
        // what a test had put there.
        live.period = steps_to_full_time != 0 && steps >= steps_to_full_time ? KTME_PERIOD_FULL_TIME : 4;
    }
    bool Pause_Allowed(cKTME_Control&) override { return pause_allowed; }

    std::vector<std::string> calls;
    std::vector<std::pair<int32_t, uint32_t>> found;
    int32_t lineup[2] = {1, 1};
    char teams[2] = {};
    int refreshes = 0, pushes = 0, clears = 0, consumes = 0, displays = 0, steps = 0;
    float duration = 100.0f;
    int steps_to_full_time = 0;
    bool pause_allowed = true;
};

}  // namespace ktme_test
