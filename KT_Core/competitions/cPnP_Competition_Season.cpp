/** @file cPnP_Competition_Season.cpp A definition's season events: stages starting and ending, and the user's club drawn. */
#include <vector>

#include "cBPC_Error.h"
#include "cKT_Club_Queries.h"
#include "cKT_Informer_Queries.h"
#include "cPnP_Competition.h"
#include "cPnP_Season_Services.h"
#include "cPnP_Stage_Queries.h"

namespace {

// Informer message types.
constexpr int32_t MESSAGE_STAGE_15 = 1439;
constexpr int32_t MESSAGE_FORMAT_4_ENTRY = 516;
constexpr int32_t MESSAGES_TOURNAMENT_A[] = {469, 635};  // definition 31
constexpr int32_t MESSAGES_TOURNAMENT_B[] = {475, 638};  // definition 32

constexpr int32_t COMPETITION_SEASON_LEAGUE_FORMAT = 1;
constexpr int32_t DRAWN_EVERY_SEASON_FORMAT = 16;
constexpr int32_t ENTRY_MESSAGE_FORMAT = 4;
constexpr int32_t MESSAGE_FORMAT = 15;

// The empty ID stands for no user and for a user without a club, so callers must test for item
// index 0 before they use the result.
cID Competition_Season_User_Club() {
    cKT_User_Facts user;
    return KT_Club_Queries().Get_Current_User(&user) ? user.club : cID();
}

// Add_Message takes the source first and the type second, the reverse of this helper's order.
void Competition_Season_Post(int32_t type, cID source, cID about) { KT_Informer_Queries().Add_Message(source, type, &about, 1); }

}  // namespace

// No stage is passed in, so each call resets the clubs of every table of a league-level
// definition; a club in two of the tables is reset twice.
void cPnP_Competition::On_Stage_Start() {
    flags_b &= ~(B_STAGE_BITS | B_CHAMPIONS);
    flags_a |= A_STARTED | A_IN_SEASON;
    if (!Is_League_Level()) return;
    std::vector<cPnP_Stage_Facts> stages;
    KT_PnP_Stage_Queries().Get_Stages(id, &stages);
    for (const cPnP_Stage_Facts& stage : stages) {
        std::vector<cID> clubs;
        KT_PnP_Stage_Queries().Get_Table_Clubs(stage.id, &clubs);
        for (cID club : clubs) KT_PnP_Season_Services().Club_Season_Reset(club);
    }
}

void cPnP_Competition::Set_Current_Stage(int32_t format) {
    // A repeated format ends here, so the messages below go out once for each change and not on
    // every call.
    if (format == current_stage) return;
    current_stage = format;
    // A format outside the range, such as 0, moves current_stage but leaves last_stage at the
    // latest one inside it.
    if (format >= 1 && format <= LAST_STAGE_FORMAT) last_stage = format;
    if (format == MESSAGE_FORMAT) Competition_Season_Post(MESSAGE_STAGE_15, id, id);
    if (Is_Title_Race_League()) KT_PnP_Season_Services().User_Coach_Season_Message(id);
}

// Handles the ended stage first, then closes the season once enough stages have ended. The awards
// must stay ahead of the closing loop, which empties the tables.
void cPnP_Competition::On_Stage_End(cID stage) {
    cPnP_Stage_Facts ended;
    // The facts start with format 0, which matches neither format test below; the end of such a
    // stage is still counted.
    if (!KT_PnP_Stage_Queries().Get_Stage(stage, &ended)) ended.id = stage;
    const bool league_stage = Is_League_Level() && stage == main_competition;

    const cID user_club = Competition_Season_User_Club();
    if (ended.format == COMPETITION_SEASON_LEAGUE_FORMAT && user_club.GetItemIndex() != 0 &&
        KT_Club_Queries().Get_Club_Competition(user_club) == id) {
        KT_PnP_Season_Services().User_League_Ended(id);
    }
    if (league_stage || (ended.format == DRAWN_EVERY_SEASON_FORMAT && Is_Cup_Type())) {
        KT_PnP_Season_Services().Competition_Ended(id, stage);
    }

    // With a stage_count of 3, the calls that bring this to 1 and 2 return; the third closes the
    // season and sets the counter back to 0.
    ++stages_ended;
    if (stages_ended < stage_count) return;
    // Lets On_User_Club_Drawn act again next season.
    flags_b &= ~B_USER_TOLD;
    flags_a = (flags_a & ~A_IN_SEASON) | A_SEASON_ENDED;
    stages_ended = 0;
    current_stage = 0;
    last_stage = 0;
    std::vector<cPnP_Stage_Facts> stages;
    KT_PnP_Stage_Queries().Get_Stages(id, &stages);
    for (const cPnP_Stage_Facts& running : stages) {
        std::vector<cID> clubs;
        KT_PnP_Stage_Queries().Get_Table_Clubs(running.id, &clubs);
        for (cID club : clubs) {
            if (Is_League_Level() && running.play_amount != 0) {
                KT_PnP_Season_Services().Club_League_Season_End(club, id);
            }
            // league_stage speaks of the stage whose end closed the season, not of the one in this
            // loop.
            if (league_stage) KT_PnP_Season_Services().Club_Players_Season_Update(club);
            // Stopping here leaves this table and the later ones filled, though the flags and
            // counters are already reset.
            if (BPC_ISFATAL()) return;
        }
        KT_PnP_Stage_Queries().Clear_Table(running.id);
    }
}

void cPnP_Competition::On_User_Club_Drawn(cID stage) {
    if ((flags_b & B_USER_TOLD) != 0) return;
    // Set before the lookup, so a stage that isn't found also uses up the season's one turn.
    flags_b |= B_USER_TOLD;
    cPnP_Stage_Facts drawn;
    if (!KT_PnP_Stage_Queries().Get_Stage(stage, &drawn)) return;
    const cID user_club = Competition_Season_User_Club();
    if (drawn.format == ENTRY_MESSAGE_FORMAT && user_club.GetItemIndex() != 0) {
        Competition_Season_Post(MESSAGE_FORMAT_4_ENTRY, id, user_club);
    }
    // The format 4 message above doesn't need the ended bit; the expectations and tournament
    // messages do.
    if ((drawn.rules & KT_STAGE_RULE_ENDED) == 0 || user_club.GetItemIndex() == 0) return;
    if (Is_League_Level()) KT_PnP_Season_Services().Set_Chairman_Expectations(user_club);
    if (Get_Index() == EUROPEAN_B) {
        for (int32_t type : MESSAGES_TOURNAMENT_B) Competition_Season_Post(type, id, user_club);
    } else if (Get_Index() == EUROPEAN_A) {
        for (int32_t type : MESSAGES_TOURNAMENT_A) Competition_Season_Post(type, id, user_club);
    }
}
