/** @file kt_ham_res.cpp The quick-result engine's result record: competition rules, clubs, managers and line-ups. */
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Competition.h"
#include "cKT_Fix.h"
#include "cKT_User.h"
#include "kt_core.h"
#include "kt_ham.h"

namespace {
constexpr const char* HAM_RES_SOURCE = "kt_ham_res";
constexpr int32_t LINE_NO_CLUBS = 381;
constexpr int32_t LINE_NO_LINEUP = 1004;
constexpr uint8_t DEFAULT_BENCH = 7;
constexpr uint8_t DEFAULT_SUBS = 3;

// The club's manager id when he resolves (a null id otherwise), and whether he is a user.
cID Resolve_Manager(const cKT_Club& club, bool* is_user) {
    const cID boss = club.staff.manager;
    *is_user = false;
    if (boss.GetItemIndex() == 0) return cID();
    if (boss.GetTypeIndex() == KTCORE_TYPEID_Manager) {
        // Only whether he is there counts: the look-up without the search of every club for his.
        cID tactic;
        return KT_Club_Services().Find_Manager_Tactic(boss.GetItemIndex(), &tactic) ? boss : cID();
    }
    if (boss.GetTypeIndex() == KTCORE_TYPEID_User && KT_Game_Core != nullptr &&
        KT_Game_Core->users.Item_At(boss.GetItemIndex()) != nullptr) {
        *is_user = true;
        return boss;
    }
    return cID();
}
}  // namespace

int32_t cKT_HAM::Build_Result_Record(cKT_Fix* fix, cID fixture_id, cKT_HAM_Match& record) {
    eleven_picked[0] = eleven_picked[1] = false;
    record.Free_Final_Lineups();
    const cKT_Competition* competition = fix != nullptr ? fix->Get_Competition() : nullptr;
    uint8_t bench = competition != nullptr ? static_cast<uint8_t>(competition->Get_Rule(cKT_Competition::BENCH_SUBS)) : 0;
    uint8_t allowed = competition != nullptr ? static_cast<uint8_t>(competition->Get_Rule(cKT_Competition::MAX_SUBS)) : 0;
    if (bench == 0) bench = DEFAULT_BENCH;
    if (allowed == 0) allowed = DEFAULT_SUBS;
    record.Reset_Lineup(0, bench, allowed, 0);
    record.Reset_Lineup(1, bench, allowed, 0);
    record.fixture = fixture_id;
    record.Clear_Events();
    record.stats.Clear_All();
    constexpr uint32_t match_flags = cKT_HAM_Match::FLAG_FULL_TIME | cKT_HAM_Match::FLAG_EXTRA_TIME | cKT_HAM_Match::FLAG_SHOOTOUT;
    record.flags = static_cast<uint8_t>(record.flags & ~match_flags);
    record.league = fix != nullptr ? fix->Get_Definition_ID().GetItemIndex() : 0;
    if (fix == nullptr || !Get_Club_Info(fix, record)) {
        BPC_WarningPrintf("Cant get the Home/Away clubs for this game");
        return BPC_Error().SetError(BPC_ERR_GENERIC, HAM_RES_SOURCE, LINE_NO_CLUBS);
    }
    record.stats.venue = fix->Get_Venue();
    record.stats.attendance = 0;
    cKT_Club* const clubs[2] = {fix->Get_Home_Club(), fix->Get_Away_Club()};
    for (int32_t side = 0; side < 2; ++side) {
        const bool picked = picked_for_fixture[side];
        picked_for_fixture[side] = false;
        if (Prepare_Club_Lineup(*clubs[side], fix, picked, &eleven_picked[side]) != BPC_ERR_OK && BPC_ISFATAL())
            return BPC_Error().GetCurrent();
    }
    // A club against itself has one selection, which either side's pick may have left: both are counted.
    if (clubs[0] == clubs[1]) eleven_picked[0] = eleven_picked[1] = false;
    for (int32_t side = 0; side < 2; ++side) Fill_Lineup(side, *clubs[side], record);
    return BPC_Error().GetCurrent();
}

bool cKT_HAM::Get_Club_Info(cKT_Fix* fix, cKT_HAM_Match& record) {
    cKT_Club* home = fix->Get_Home_Club();
    if (home == nullptr) {
        BPC_WarningPrintf("Cant find club with ID of %d", fix->Get_Home_Index());
        return false;
    }
    // Without the away club there is nobody to play: refused like a missing home club.
    cKT_Club* away = fix->Get_Away_Club();
    if (away == nullptr) {
        BPC_WarningPrintf("Cant find club with ID of %d", fix->Get_Away_Index());
        return false;
    }
    record.Team(0).club = fix->Get_Home_Club_ID();
    record.Team(1).club = fix->Get_Away_Club_ID();
    bool is_user = false;
    record.manager[0] = Resolve_Manager(*home, &is_user);
    record.manager[1] = Resolve_Manager(*away, &is_user);
    return true;
}

int32_t cKT_HAM::Prepare_Club_Lineup(cKT_Club& club, cKT_Fix* fix, bool picked, bool* eleven) {
    *eleven = false;
    bool is_user = false;
    Resolve_Manager(club, &is_user);
    const cID competition = fix->Get_Definition_ID();
    // A pick that succeeds fills every starting place with an active player. Just picked for this competition and tactic, nothing changed since: the same pick again is skipped.
    if (picked && !is_user && club.selection.tactic == club.Get_Tactic()) {
        *eleven = true;
        return BPC_ERR_OK;
    }
    const bool pick = !is_user || (complete_user_selections && club.selection.Validate(competition));
    if (!pick) return BPC_ERR_OK;
    if (!club.selection.Auto_Select(club.Get_Tactic(), competition)) {
        BPC_WarningPrintf("Can't get the lineup for this club");
        return BPC_Error().SetError(BPC_ERR_GENERIC, HAM_RES_SOURCE, LINE_NO_LINEUP);
    }
    *eleven = true;
    return BPC_ERR_OK;
}

void cKT_HAM::Fill_Lineup(int32_t side, cKT_Club& club, cKT_HAM_Match& record) {
    cKT_HAM_Lineup* lineup = record.Get_Lineup(side);
    if (lineup == nullptr) return;
    const cKT_Team_Selection& selection = club.selection;
    auto fill = [](cKT_HAM_Entry& entry, const cKT_Selection_Slot& slot) {
        entry = cKT_HAM_Entry{};
        entry.position = slot.position;
        if (slot.player.GetTypeIndex() == KTCORE_TYPEID_Player) entry.record.player = slot.player.GetItemIndex();
    };
    for (int32_t i = 0; i < cKT_HAM_Lineup::STARTERS; ++i) fill(lineup->starters[i], selection.starters[i]);
    for (int32_t i = 0; i < cKT_HAM_Lineup::BENCH; ++i) fill(lineup->bench[i], selection.bench[i]);
    lineup->club = club.id;
    for (int32_t i = 0; i < 3; ++i) lineup->header[i] = selection.persons[i].GetValue();
}
