/** @file cFE_GameLink.cpp The panels' live-match link, answered from the match engine's control. */
#include "cFE_GameLink.h"

#include "cKTME_Control.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

// Every answer here starts from the user's side in a match under way, so without one the panels
// get false, 0 or empty facts. An explicitly given control takes precedence over the global one.
cKTME_Team* cFE_GameLink::PlayingUserSide() const {
    cKTME_Control* control = given != nullptr ? given : KTME_Game_Control;
    if (control == nullptr) return nullptr;
    cKTME_Team* side = control->Get_User_Team();
    // A play state of 1 or less counts as not playing, even when the user has a team; 2 is the
    // first that passes.
    return side != nullptr && control->Get_Play_State() > 1 ? side : nullptr;
}

bool cFE_GameLink::IsUserSidePlaying() const { return PlayingUserSide() != nullptr; }

UIP_SquadPlayerFacts cFE_GameLink::FindSquadPlayer(cID player) const {
    UIP_SquadPlayerFacts facts;
    cKTME_Team* side = PlayingUserSide();
    // An empty record slot holds the null ID: it is nobody.
    if (side == nullptr || player.GetItemIndex() == 0) return facts;
    const cKTME_Player* record = side->Find_Player(player);
    if (record == nullptr) return facts;
    facts.found = true;
    facts.has_side = record->side != nullptr;
    // A record without a side is still found, but is reported as not substituted; the test also
    // guards the call through the pointer.
    facts.substituted = record->side != nullptr && record->side->Listed_Off(player.GetItemIndex());
    return facts;
}

int32_t cFE_GameLink::CountUserSubstitutions() const {
    const cKTME_Team* side = PlayingUserSide();
    return side != nullptr ? side->Count_Substitutions() : 0;
}
