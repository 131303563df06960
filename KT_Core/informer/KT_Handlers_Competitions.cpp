/** @file KT_Handlers_Competitions.cpp Competition and award messages: a title decided, the manager of the month, season awards and competition notices. */
#include "KT_Handlers_Competitions.h"

#include "KT_Handler_Blocks.h"
#include "KT_PnP_Lookups.h"
#include "cKT_Club.h"
#include "cKT_Competition.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_InformerSystem.h"
#include "cKT_Text_Context.h"
#include "cKT_TransferList.h"
#include "kt_core.h"

namespace {

using namespace kt_handler;

// Type 55: the leader can no longer be caught. With one match left the wording names his last opponent.
int32_t Title_Decided(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID leader = Argument(args, 1);
    const cID second = Argument(args, 2);
    // Both clubs are looked up before any slot is written, so this refusal leaves the text context
    // untouched.
    const cKT_Club* leader_club = KT_Find_Club(leader);
    if (leader_club == nullptr || KT_Find_Club(second) == nullptr) return REFUSE_CLUB;
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID league = Argument(args, 5);
    tokens.league_1 = league.GetItemIndex();
    if (!Is_League(league)) return REFUSE_LEAGUE;
    tokens.clubs[0] = leader;
    tokens.clubs[1] = second;
    const int32_t matches_left = Argument_Value(args, 3);
    tokens.numbers[0] = matches_left;
    tokens.numbers[1] = Argument_Value(args, 4);
    // The club's own manager post is tested first and replaced by the current user afterwards. A
    // user's club whose post names no manager is therefore still refused.
    tokens.manager = leader_club->staff.manager;
    if (!Is_Manager(tokens.manager)) return REFUSE_DERIVED;
    if (leader_club->Is_User_Club()) tokens.manager = Current_User_ID();
    // Argument 6 is read only when exactly one match is left; for any other count it may be
    // absent.
    if (matches_left != 1) return Accept(Fixed(55), out);
    const cID opponent = Argument(args, 6);
    if (KT_Find_Club(opponent) == nullptr) return REFUSE_CLUB;
    // Replaces the second-placed club written above, so template 56 names the opponent where 55
    // names the runner-up.
    tokens.clubs[1] = opponent;
    return Accept(Fixed(56), out);
}

// Type 80: the manager of the month, his club's place and its next opponent.
int32_t Manager_Of_Month(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    cKT_Text_Context& tokens = KT_Text_Context();
    // Written before anything is checked; a manager without a club to be found is refused just
    // below.
    tokens.manager = Argument(args, 1);
    const cID club = Club_Of(tokens.manager);
    tokens.clubs[0] = club;
    const cKT_Club* object = KT_Find_Club(club);
    if (object == nullptr) return REFUSE_DERIVED;
    const cID league = object->competition;
    tokens.league_1 = league.GetItemIndex();
    // The running competition is asked for only when the league's definition is plugged in. A
    // missing definition and one that runs nothing end in the same refusal.
    const cKT_Competition* running = Active_Definition(league.GetItemIndex()) != nullptr
                                         ? KT_Get_Running_Competition(league.GetItemIndex())
                                         : nullptr;
    if (running == nullptr) return REFUSE_DERIVED;
    // One table position fills two slots, the plain number and the ordinal, so a wording can use
    // either form.
    const int32_t place = running->Get_Table().Get_Position(club);
    tokens.numbers[0] = place;
    tokens.ordinal = place;
    // The search is limited to this competition. A club with no unplayed fixture left in it gets
    // no message, though the manager, club, league and place are already written.
    const cKT_Fix* fixture = KT_Fixtures().Get_Next_Unplayed_Fixture(club, running->id, 0, 0);
    if (fixture == nullptr) return REFUSE_DERIVED;
    tokens.clubs[1] = fixture->Get_Opponent_ID(club);
    tokens.month = Last_Month();
    return Accept(Draw_Pair(80, 81), out);
}

// Type 528: the user's club's league; Club1 stays empty.
int32_t User_Manager_Of_Month(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID club = Argument(args, 1);
    // The club serves only to find the league, and an unknown one refuses as a derived value
    // rather than with REFUSE_CLUB.
    if (KT_Find_Club(club) == nullptr) return REFUSE_DERIVED;
    KT_Text_Context().league_1 = Club_League(club).GetItemIndex();
    // Five wordings, 528 to 532.
    return Accept(Draw_Run(528, 5), out);
}

// A league argument written after its check.
template <int32_t FIRST>
int32_t League_Notice(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID league = Argument(args, 1);
    // Refuses with REFUSE_DERIVED, unlike Competition_Award, which reports a bad league as
    // REFUSE_LEAGUE.
    if (!Is_League(league)) return REFUSE_DERIVED;
    KT_Text_Context().league_1 = league.GetItemIndex();
    return Accept(Draw_Run(FIRST, 3), out);
}

// Types 877 and 880: the player's club and its league; 880 leaves the player out.
template <int32_t FIRST, int32_t REFUSAL, bool NAME_PLAYER>
int32_t Player_In_Eleven(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID player = Argument(args, 1);
    // The code for a missing player differs by type, hence the template argument: 877 answers
    // REFUSE_DERIVED, 880 answers REFUSE_PLAYER.
    if (Player_Object(player) == nullptr) return REFUSAL;
    cKT_Text_Context& tokens = KT_Text_Context();
    if (NAME_PLAYER) tokens.players[0] = player;
    // A player without a club does not refuse the message; the club and league slots are simply
    // not written.
    if (const cKT_Club* club = Club_Object_Of(player)) {
        tokens.clubs[0] = club->id;
        tokens.league_1 = club->competition.GetItemIndex();
    }
    return Accept(Draw_Run(FIRST, 3), out);
}

// Types 1593, 1596 and 1605: the competition written before its kind is checked.
template <int32_t FIRST, bool CUP>
int32_t Competition_Award(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID competition = Argument(args, 1);
    cKT_Text_Context& tokens = KT_Text_Context();
    // CUP chooses the slot together with the test: a cup's index goes to competition, a league's
    // to league_1. On a refusal the index stays in its slot.
    if (CUP) {
        tokens.competition = competition.GetItemIndex();
        if (!Is_Cup(competition)) return REFUSE_CUP;
    } else {
        tokens.league_1 = competition.GetItemIndex();
        if (!Is_League(competition)) return REFUSE_LEAGUE;
    }
    return Accept(Draw_Run(FIRST, 3), out);
}

}  // namespace

// Only the type a message is sent under is registered. Templates such as 56 and 81 are further
// wordings chosen inside the handlers for 55 and 80.
void KT_Register_Competition_Handlers() {
    cKT_InformerSystem::Set_Handler(55, Title_Decided);
    cKT_InformerSystem::Set_Handler(80, Manager_Of_Month);
    cKT_InformerSystem::Set_Handler(528, User_Manager_Of_Month);
    cKT_InformerSystem::Set_Handler(547, League_Notice<547>);
    cKT_InformerSystem::Set_Handler(874, League_Notice<874>);
    cKT_InformerSystem::Set_Handler(877, Player_In_Eleven<877, REFUSE_DERIVED, true>);
    cKT_InformerSystem::Set_Handler(880, Player_In_Eleven<880, REFUSE_PLAYER, false>);
    cKT_InformerSystem::Set_Handler(1593, Competition_Award<1593, false>);
    cKT_InformerSystem::Set_Handler(1596, Competition_Award<1596, true>);
    cKT_InformerSystem::Set_Handler(1605, Competition_Award<1605, false>);
}
