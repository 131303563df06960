/** @file KT_Handlers_Moods.cpp Player moods and transfer-status messages: grumbles, listings and morale notes. */
#include "KT_Handlers_Moods.h"

#include "BPC_TypeIDs.h"
#include "KT_Handler_Blocks.h"
#include "cKT_Interface_User.h"
#include "cKT_Player.h"
#include "cKT_Text_Context.h"

namespace {

using namespace kt_handler;

using Out = cKT_ISMessageTemplate**;

// Each handler here fills the shared text context with the ids and figures a message quotes, then
// draws one wording into the caller's slot; a missing id gives a refusal code instead. The local
// handlers serve types that need a stadium, a money value or a choice by club, and the
// registration at the end binds the other types to shared template blocks. The context is common
// to all handlers, so slots are written before the draw.
int32_t Contract_Listed(const KT_MessageArgs& args, Out out) {  // 1561
    PCM_Facts facts;
    if (const int32_t refused = Player_Club_Manager(args, &facts)) return refused;
    KT_Text_Context().stadium = Club_Stadium(facts.club);
    // Two of the wordings are no type of their own.
    constexpr int32_t LIST[] = {1561, 1562, 126, 127};
    return Accept(Draw_List(LIST), out);
}

// The run of three covers 184 to 186, which is why the next type registered after it is 187.
int32_t Listed_At_Value(const KT_MessageArgs& args, Out out) {  // 184
    PCM_Facts facts;
    if (const int32_t refused = Player_Club_Manager(args, &facts)) return refused;
    // A valid player id does not promise an object, so a missing one is quoted at 0 and the
    // message still goes out.
    const cKT_Player* player = Player_Object(facts.player);
    // The value as it stands now; the player keeps no copy of it.
    KT_Text_Context().money = player != nullptr ? player->Get_Base_Value() : 0;
    return Accept(Draw_Run(184, 3), out);
}

// One handler for 1677 and 1680: the club, not the type, decides the wording.
int32_t Club_Reaction(const KT_MessageArgs& args, Out out) {
    if (!Take_Person(args, 1)) return REFUSE_PLAYER;
    // The club comes from the player and not from an argument, so a player without one is refused
    // as derived.
    const cID club = Player_Club(KT_Text_Context().players[0]);
    if (!Is_Club(club)) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.clubs[0] = club;
    // Tested before the manager lookup: at the user's own club the user fills the manager slot and
    // the wordings are 1680 and 1681, even when the message was posted as 1677.
    if (Is_User_Club(club)) {
        const cID user = Get_User_ID(nullptr);
        if (!Is_Typed(user, KTCORE_TYPEID_User)) return REFUSE_DERIVED;
        tokens.manager = user;
        return Accept(Draw_Pair(1680, 1681), out);
    }
    const cID manager = Club_Manager(club);
    // With a manager stored, 1677 to 1679 can all be drawn. Without one the pair below leaves out
    // 1678, and the manager slot is not written.
    if (Is_Manager(manager)) {
        tokens.manager = manager;
        return Accept(Draw_Run(1677, 3), out);
    }
    return Accept(Draw_Pair(1677, 1679), out);
}

}  // namespace

void KT_Register_Mood_Handlers() {
    // The daily grumbles of unsettled players, each a pair of wordings.
    cKT_InformerSystem::Set_Handler(140, PCM_Run<140, 2>);
    cKT_InformerSystem::Set_Handler(142, PCM_Run<142, 2>);
    cKT_InformerSystem::Set_Handler(144, PCM_Run<144, 2>);
    cKT_InformerSystem::Set_Handler(146, PCM_Run<146, 2>);
    cKT_InformerSystem::Set_Handler(156, PCM_Run<156, 2>);
    cKT_InformerSystem::Set_Handler(158, PCM_Run<158, 2>);
    cKT_InformerSystem::Set_Handler(160, PCM_Run<160, 2>);
    cKT_InformerSystem::Set_Handler(162, PCM_Run<162, 2>);
    cKT_InformerSystem::Set_Handler(164, PCM_Run<164, 2>);
    cKT_InformerSystem::Set_Handler(166, PCM_Run<166, 2>);
    cKT_InformerSystem::Set_Handler(168, PCM_Run<168, 2>);
    cKT_InformerSystem::Set_Handler(170, PCM_Run<170, 2>);
    cKT_InformerSystem::Set_Handler(172, PCM_Run<172, 2>);
    cKT_InformerSystem::Set_Handler(174, PCM_Run<174, 2>);

    // The template arguments are the first wording and the length of the run, so 128, 131 and 134
    // with three each meet without overlapping.
    cKT_InformerSystem::Set_Handler(128, PCM_Run<128, 3>);
    cKT_InformerSystem::Set_Handler(131, PCM_Run<131, 3>);
    cKT_InformerSystem::Set_Handler(134, PCM_Run<134, 3>);
    cKT_InformerSystem::Set_Handler(1561, Contract_Listed);
    cKT_InformerSystem::Set_Handler(184, Listed_At_Value);
    cKT_InformerSystem::Set_Handler(187, PCM_Run<187, 3>);
    cKT_InformerSystem::Set_Handler(190, PCM_Run<190, 3>);
    cKT_InformerSystem::Set_Handler(227, PCM_Run<227, 2>);
    cKT_InformerSystem::Set_Handler(229, PCM_Run<229, 2>);
    // Both numbers must stay bound to the same handler, since a caller may post either without
    // knowing whose club the player is at.
    cKT_InformerSystem::Set_Handler(1677, Club_Reaction);
    cKT_InformerSystem::Set_Handler(1680, Club_Reaction);
    cKT_InformerSystem::Set_Handler(792, Club_Run<792, 3>);

    // Morale notes the scripts post; they read nothing.
    cKT_InformerSystem::Set_Handler(13, Run_Only<13, 3>);
    cKT_InformerSystem::Set_Handler(16, Run_Only<16, 3>);
    cKT_InformerSystem::Set_Handler(271, Run_Only<271, 5>);
    cKT_InformerSystem::Set_Handler(3129, Run_Only<3129, 5>);
    cKT_InformerSystem::Set_Handler(3113, Run_Only<3113, 3>);
    cKT_InformerSystem::Set_Handler(373, Run_Only<373, 3>);
}
