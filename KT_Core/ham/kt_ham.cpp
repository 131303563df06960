/** @file kt_ham.cpp The quick-result engine's set-up, match loop and end decision. */
#include "kt_ham.h"

#include <optional>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Fix.h"
#include "kt_core.h"
#include "kt_ham_draws.h"

namespace {
constexpr const char* HAM_SOURCE = "kt_ham";
constexpr int32_t HAM_LINE_NO_CLUB = 177;
constexpr int32_t LINE_HOME_SHORT = 205;
constexpr int32_t LINE_AWAY_SHORT = 211;
constexpr int32_t STARTERS_NEEDED = 11;

bool Ham_Is_Club_ID(cID id) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == KTCORE_TYPEID_Club; }
}  // namespace

int32_t cKT_HAM::Get_Cup_Favourite(const cKT_Fix* fixture) {
    if (fixture == nullptr) return 0;
    if (fixture->Get_Definition_ID().GetTypeIndex() != KTCORE_TYPEID_Cup || fixture->Is_European_Fixture()) return 0;
    const cKT_Club* home = fixture->Get_Home_Club();
    const cKT_Club* away = fixture->Get_Away_Club();
    const bool home_top = home != nullptr && home->Is_Top_Flight_League();
    const bool away_top = away != nullptr && away->Is_Top_Flight_League();
    if (home_top == away_top) return 0;
    return home_top ? 1 : 2;
}

cKT_HAM::cKT_HAM(cKT_Core* owner) : core(owner) {}

cKT_HAM::~cKT_HAM() = default;

int32_t cKT_HAM::Setup(cKT_Fix* fix) {
    prepared = false;
    fixture = fix;
    if (fix == nullptr || !Ham_Is_Club_ID(fix->Get_Home_Club_ID()) || !Ham_Is_Club_ID(fix->Get_Away_Club_ID()))
        BPC_ErrorPrintf("Bad inputs to the ham engine - team a or b has a ID of 0");
    cKT_Club* home = fix != nullptr ? fix->Get_Home_Club() : nullptr;
    cKT_Club* away = fix != nullptr ? fix->Get_Away_Club() : nullptr;
    if (home == nullptr || away == nullptr) {
        BPC_Error().SetError(BPC_ERR_GENERIC, HAM_SOURCE, HAM_LINE_NO_CLUB);
        return 0;
    }
    // The role choice asks for the club's line-up, which picks a new one when the last is no longer good; a
    // plain pick for the fixture's competition is the one the result record would pick again.
    cKT_Club* const sides[2] = {home, away};
    for (int32_t side = 0; side < 2; ++side) {
        cKT_Club* club = sides[side];
        picked_for_fixture[side] = false;
        if ((club->flags & cKT_Club::FLAG_USER_CLUB) != 0) continue;
        const uint32_t picks = club->selection.plain_picks;
        club->Clear_All_Special_Roles();
        club->Choose_All_Special_Role_Players();
        picked_for_fixture[side] = club->selection.plain_picks != picks && club->competition == fix->Get_Definition_ID();
    }
    cID fixture_id;
    fix->Get_ID(&fixture_id);
    Build_Result_Record(fix, fixture_id, result);
    if (BPC_ISFATAL()) return 0;
    // The copy writes every figure the working record has: only its events are emptied first.
    working.Clear_Events();
    result.Copy_To(working);
    // A line-up picked for this fixture has its eleven: only the others are counted.
    if (!eleven_picked[0] && home->selection.Count_Starters() < STARTERS_NEEDED)
        BPC_Error().SetError(BPC_ERR_GENERIC, HAM_SOURCE, LINE_HOME_SHORT);
    else if (!eleven_picked[1] && away->selection.Count_Starters() < STARTERS_NEEDED)
        BPC_Error().SetError(BPC_ERR_GENERIC, HAM_SOURCE, LINE_AWAY_SHORT);
    // The error system stays locked after its first fatal error, so the flag, not the error, guards the play.
    prepared = !BPC_ISFATAL();
    return prepared ? 1 : 0;
}

int32_t cKT_HAM::Play_Match() {
    if (!prepared || fixture == nullptr) return 0;
    prepared = false;
    ++plays;
    stretch = 0;
    int32_t start = 0;
    bool done = false;
    // One cache of the players for every pass; it ends with the passes, before the after-match updates.
    std::optional<kt_ham::cPass_Players> players(std::in_place);
    match_players = &*players;
    while (!done) {
        Pass();
        const cKT_HAM_Event* cut = working.Find_Stretch_End(start);
        int32_t end = Get_Match_Length();
        if (cut != nullptr) end = cut->minute;
        // A cut at the last minute ends the match too: another pass would only replay its end (and its shoot-out).
        if (cut == nullptr || end >= Get_Match_Length()) done = true;
        // The commit leaves the working record cleared for the next pass.
        Commit_Stretch(result, working, start, end);
        if (end >= 90) {
            result.flags |= cKT_HAM_Match::FLAG_FULL_TIME;
            working.flags |= cKT_HAM_Match::FLAG_FULL_TIME;
        }
        if (end >= Get_Match_Length() || (result.flags & cKT_HAM_Match::FLAG_EXTRA_TIME) == 0) {
            switch (Check_End()) {
                case END_NO_ENGINE:
                    BPC_ErrorPrintf("Can't process the endtime of the match [%d]", plays);
                    break;
                case END_EXTRA_TIME:
                    result.flags |= cKT_HAM_Match::FLAG_EXTRA_TIME;
                    working.flags |= cKT_HAM_Match::FLAG_EXTRA_TIME;
                    done = false;
                    break;
                case END_SHOOTOUT:
                    result.flags |= cKT_HAM_Match::FLAG_SHOOTOUT;
                    Shootout();
                    break;
                default:
                    break;
            }
        }
        start = end;
        ++stretch;
    }
    match_players = nullptr;
    players.reset();

    Clean_Sheets();
    Goal_Bonuses();
    Book_Discipline();
    Match_Fatigue();
    cKT_HAM_Match::Assign(working, result);
    result.stats.attendance = static_cast<int32_t>(fixture->Calc_Attendance());
    result.Generate_Final_Lineup();
    // The records name the same players from here on: whether any is named twice is asked once for both.
    records_unique = result.stats.Records_Unique() ? 1 : 0;
    Player_Statistics();
    result.Recount_Team_Totals(records_unique != 0);
    records_unique = -1;
    cKT_Save_Result::Assign_Stat_Descriptors(&result);
    fixture->result.Build_From_Match(&result);
    cKT_Club* const clubs[2] = {fixture->Get_Home_Club(), fixture->Get_Away_Club()};
    for (int32_t side = 0; side < 2; ++side)
        if (clubs[side] != nullptr && result.Get_Final_Lineup(side) != nullptr)
            KT_Club_Services().Record_Appearances(*clubs[side], result.Get_Final_Count(side), result.Get_Final_Lineup(side));
    result.Clear();
    working.Clear();
    result.Free_Final_Lineups();
    working.Free_Final_Lineups();
    fixture = nullptr;
    return 1;
}

int32_t cKT_HAM::Check_End() {
    if (core == nullptr || core->ham == nullptr || fixture == nullptr) return END_NO_ENGINE;
    if ((result.flags & cKT_HAM_Match::FLAG_FULL_TIME) == 0) return END_NOT_FULL_TIME;
    const int32_t home = static_cast<int32_t>(result.Team(0).Get(cKT_HAM_SideRec::GOALS));
    const int32_t away = static_cast<int32_t>(result.Team(1).Get(cKT_HAM_SideRec::GOALS));
    // Every question below reads the competition's facts: fetched once for them all.
    cKT_Fix_Comp_Facts facts;
    const cKT_Fix_Comp_Facts* rules = fixture->Get_Comp_Facts(&facts) ? &facts : nullptr;
    if ((result.flags & cKT_HAM_Match::FLAG_EXTRA_TIME) != 0) {
        if (fixture->Need_Penalties(rules, home, away)) return END_SHOOTOUT;
    } else {
        if (fixture->Need_Extra_Time(rules, home, away)) return END_EXTRA_TIME;
        if (fixture->Need_Penalties(rules, home, away)) return END_SHOOTOUT;
    }
    return fixture->Need_Replay(rules, home, away) ? END_LEVEL_RULE : END_FINISHED;
}
