/** @file KTME_MatchWorld.h Two small clubs of the running core, a 4-4-2 formation table and a control whose sides play them. */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KTME_ControlFakes.h"
#include "KTME_Four_Four_Two.h"
#include "KT_SelectionWorld.h"
#include "cKTME_Control.h"
#include "cKTME_Match.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

namespace ktme_test {

using club_test::Club_ID;
using club_test::Player_ID;

// Records what the sides ask of the rest of the match.
class RecordingMatch : public cKTME_Match {
public:
    cKTME_Player* Get_Ball_Holder() override { return holder; }
    void Add_Event(int32_t kind, int32_t minute, uint16_t player, bool team_b) override {
        events.push_back({kind, minute, player, team_b ? 1 : 0});
    }
    void Build_Score_Texts() override { ++score_texts; }
    void Move_Default(cKTME_Player& p) override { ran.push_back(p.slot); }
    bool Pause_Allowed(cKTME_Control&) override { return pause_allowed; }
    // Off, the play stays as the test set it.
    void Choose_Next_Play(cKTME_Control& control) override {
        if (choose) cKTME_Match::Choose_Next_Play(control);
    }
    int32_t Ball_Out_Check(KTME_BallState& state) override {
        if (out_kind != KTME_BALL_IN_PLAY) state.aim = crossing;
        return out_kind;
    }

    struct Event {
        int32_t kind, minute, player, team_b;
        bool operator==(const Event&) const = default;
    };
    cKTME_Player* holder = nullptr;
    std::vector<Event> events;
    std::vector<int32_t> ran;
    int32_t score_texts = 0;
    bool pause_allowed = true;
    bool choose = true;
    int32_t out_kind = KTME_BALL_IN_PLAY;
    ZVec3f crossing;
};

// A core link that also answers the user's instructions and penalty takers.
class MatchCore : public FakeCore {
public:
    bool Get_User_Match_Setup(KTME_User_Match_Setup* out) override {
        if (!has_setup) return false;
        *out = setup;
        return true;
    }
    int32_t Get_Kit_Colour(const cKT_Fix*, int32_t side) override { return 20 + side; }
    bool Allows_Extra_Time(const cKT_Fix*) override { return extra_time_allowed; }
    bool Need_Extra_Time(const cKT_Fix*, int32_t home, int32_t away) override {
        asked.push_back({home, away});
        return extra_time_needed;
    }
    bool Need_Penalties(const cKT_Fix*, int32_t home, int32_t away) override {
        asked.push_back({home, away});
        return penalties_needed;
    }
    void Store_Attendance(cKT_Fix*) override { ++attendances; }
    // The test's fixtures are only addresses: the core's own rule runs only for real ones, else the test's pick.
    int32_t Get_Cup_Favourite(const cKT_Fix* fixture) override {
        return real_fixtures ? cKTME_Core_Link::Get_Cup_Favourite(fixture) : favourite;
    }
    bool real_fixtures = false;
    int32_t favourite = 0;
    bool extra_time_allowed = false;
    bool extra_time_needed = false;
    bool penalties_needed = false;
    int32_t attendances = 0;
    std::vector<std::pair<int32_t, int32_t>> asked;
    bool has_setup = false;
    KTME_User_Match_Setup setup;
};

// A point on the ground.
inline ZVec3f At(float x, float z) { return ZVec3f{x, 0.0f, z}; }
inline bool Finite(float f) { return std::isfinite(f); }
inline bool Finite(const ZVec3f& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

constexpr uint16_t HOME = 1;
constexpr uint16_t AWAY = 2;
constexpr uint16_t AWAY_FIRST_PLAYER = 101;

// Home club 1 (players 1-18) and away club 2 (players 101-118), both on the selection fixture's tactic; the
// control's fixture between them in league 1; the user, when wanted, manages the home club.
class MatchWorld : public selection_test::Selection {
protected:
    void SetUp() override {
        Selection::SetUp();
        Squad(selection_test::SQUAD);
        away = &Add_Club(AWAY);
        away->flags |= cKT_Club::FLAG_PLUGGED_IN;
        away->tactic = cID(KTCORE_TYPEID_Tactic, selection_test::TACTIC);
        away->selection.Set_Club(away->id);
        Squad_For(*away, selection_test::SQUAD, AWAY_FIRST_PLAYER);
        core_link.user = club_test::User_ID(1);
        core_link.user_club = Club_ID(HOME);
        core_link.fixtures[Fixture(0)] = {Club_ID(HOME), Club_ID(AWAY), cID(KTCORE_TYPEID_Stadium, 3),
                                          club_test::League_ID(1)};
        control = std::make_unique<cKTME_Control>();
        control->Set_Parts(&match);
        control->formations->records = std::make_unique<KTME_FormationRecord[]>(KTME_FormationTable::FORMATIONS);
        control->formations->count = KTME_FormationTable::FORMATIONS;
        for (int32_t i = 0; i < KTME_FormationTable::FORMATIONS; ++i) control->formations->records[i] = Four_Four_Two();
    }
    void TearDown() override {
        control.reset();
        KTME_Look_Ahead = 0;
        Selection::TearDown();
    }
    void Squad_For(cKT_Club& owner, const std::vector<selection_test::Member>& members, uint16_t first) {
        uint16_t index = first;
        for (const selection_test::Member& m : members) Add_Player(owner, index++, m.rating).Set_Position(m.position);
    }
    // The fixture set up on the control: both sides initialised from their clubs.
    bool Set_Up(bool user_at_home = false) {
        if (user_at_home) club->flags |= cKT_Club::FLAG_USER_CLUB;
        return control->Setup_Match(Fixture(0));
    }
    // The control knows the fixture and its clubs, the sides are tied to it, and nothing else is set up.
    void Bind() {
        control->fixture = Fixture(0);
        control->home_club = Club_ID(HOME);
        control->away_club = Club_ID(AWAY);
        control->competition = club_test::League_ID(1);
        home().control = control.get();
        visitors().control = control.get();
    }
    cKTME_Team& home() { return match.teams[0]; }
    cKTME_Team& visitors() { return match.teams[1]; }

    MatchCore core_link;
    RecordingMatch match;
    std::unique_ptr<cKTME_Control> control;
    cKT_Club* away = nullptr;
};

}  // namespace ktme_test
