/** @file cKT_Fix_Ties.cpp A fixture as part of a tie: its first leg, the tie's winner, and whether extra time, a shoot-out or a replay is due. */
#include "cKT_Fix.h"

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cKT_Competition.h"
#include "cKT_Fix_System.h"

namespace {
constexpr uint32_t AWAY_GOALS_AFTER_NORMAL_TIME = 1;
constexpr uint32_t AWAY_GOALS_AFTER_EXTRA_TIME = 2;
}  // namespace

cKT_Fix* cKT_Fix::Find_First_Leg() const {
    if (!Is_Second_Leg()) return nullptr;
    cBPC_Filter<cID> found;
    cKT_Fix_Filter filter;
    filter.list = &found;
    filter.club = Get_Home_Club_ID();
    filter.competition = Get_Comp_ID();
    filter.leg = 0;
    if (filter.competition.GetItemIndex() == 0 || KT_Fixtures().Find_Fixtures(filter) == 0) return nullptr;
    const cID first = found.GetAt(0);
    return first.GetTypeIndex() == KTCORE_TYPEID_Fixture ? KT_Fixtures().Get_Fixture(first) : nullptr;
}

cID cKT_Fix::Get_Winning_Team_ID() const {
    int32_t home = result.Count_Goals(-1, 0, cKT_Save_Result::GOALS_ALL, -1);
    int32_t away = result.Count_Goals(-1, 1, cKT_Save_Result::GOALS_ALL, -1);
    const int32_t away_here = away;
    int32_t home_first_leg = 0;  // the first-leg goals credited to this home club

    // The competition's facts are fetched once, and only when a second leg or a level shoot-out can use them:
    // the form news asks this of every played fixture of a club after each of its matches.
    cKT_Fix_Comp_Facts facts;
    bool has_comp = false, fetched = false;
    const auto fetch = [&] {
        if (!fetched) has_comp = Get_Comp_Facts(&facts);
        fetched = true;
        return has_comp;
    };
    const bool second_leg = Is_Second_Leg() && fetch() && facts.round_type != cKT_Competition::FORMAT_LEAGUE &&
                            facts.play_amount > 1;
    if (second_leg) {
        if (const cKT_Fix* first = Find_First_Leg(); first != nullptr) {
            const int32_t first_a = first->result.Count_Goals(-1, 0, cKT_Save_Result::GOALS_ALL, -1);
            const int32_t first_b = first->result.Count_Goals(-1, 1, cKT_Save_Result::GOALS_ALL, -1);
            const bool same_home = first->Get_Home_Index() == Get_Home_Index();
            home_first_leg = same_home ? first_a : first_b;
            home += home_first_leg;
            away += same_home ? first_b : first_a;
        }
    }
    if (home > away) return Get_Home_Club_ID();
    if (away > home) return Get_Away_Club_ID();
    if (result.Get_Shootout() && fetch() && facts.penalties != 0)
        return result.Count_Shootout_Goals(1) < result.Count_Shootout_Goals(0) ? Get_Home_Club_ID() : Get_Away_Club_ID();
    if (second_leg) {
        // Away goals decide a level tie whatever the competition's away-goals rule says.
        if (away_here > home_first_leg) return Get_Away_Club_ID();
        return Get_Home_Club_ID();
    }
    return cID();
}

bool cKT_Fix::Need_Tie_Breaker(const cKT_Fix_Comp_Facts* facts, int32_t home_goals, int32_t away_goals,
                               bool penalties) const {
    if (facts == nullptr) return false;
    const bool allowed = penalties ? facts->penalties != 0 : facts->extra_time != 0;
    if (!Is_Multi_Leg(*facts)) return home_goals == away_goals && allowed;
    if (!Is_Second_Leg()) return false;
    const cKT_Fix* first = Find_First_Leg();
    if (first == nullptr) {
        BPC_ErrorPrintf("cKT_Fix :: Need_Extra_Time - can't find first leg fixture");
        return false;
    }
    const int32_t first_a = first->result.Count_Goals(-1, 0, cKT_Save_Result::GOALS_ALL, -1);
    const int32_t first_b = first->result.Count_Goals(-1, 1, cKT_Save_Result::GOALS_ALL, -1);
    if (home_goals + first_b != away_goals + first_a) return false;
    // This away club's goals here against the home club's goals away in the first leg.
    const bool away_goals_decide = facts->away_goals == AWAY_GOALS_AFTER_NORMAL_TIME ||
                                   (penalties && facts->away_goals == AWAY_GOALS_AFTER_EXTRA_TIME);
    if (away_goals_decide && away_goals != first_b) return false;
    return allowed;
}

bool cKT_Fix::Need_Extra_Time(int32_t home_goals, int32_t away_goals) const {
    cKT_Fix_Comp_Facts facts;
    return Need_Extra_Time(Get_Comp_Facts(&facts) ? &facts : nullptr, home_goals, away_goals);
}

bool cKT_Fix::Need_Penalties(int32_t home_goals, int32_t away_goals) const {
    cKT_Fix_Comp_Facts facts;
    return Need_Penalties(Get_Comp_Facts(&facts) ? &facts : nullptr, home_goals, away_goals);
}

bool cKT_Fix::Need_Replay(int32_t home_goals, int32_t away_goals) const {
    cKT_Fix_Comp_Facts facts;
    return Need_Replay(Get_Comp_Facts(&facts) ? &facts : nullptr, home_goals, away_goals);
}

bool cKT_Fix::Need_Extra_Time(const cKT_Fix_Comp_Facts* facts, int32_t home_goals, int32_t away_goals) const {
    return Need_Tie_Breaker(facts, home_goals, away_goals, false);
}

bool cKT_Fix::Need_Penalties(const cKT_Fix_Comp_Facts* facts, int32_t home_goals, int32_t away_goals) const {
    return Need_Tie_Breaker(facts, home_goals, away_goals, true);
}

bool cKT_Fix::Need_Replay(const cKT_Fix_Comp_Facts* facts, int32_t home_goals, int32_t away_goals) const {
    if (facts == nullptr || Is_Multi_Leg(*facts)) return false;
    return home_goals == away_goals && facts->replay_allowed != 0;
}
