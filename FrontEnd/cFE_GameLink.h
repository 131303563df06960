/** @file cFE_GameLink.h The panels' view of the live match: the user's side and its players' match records. */
#pragma once

#include "cUIP_GameLink.h"

class cKTME_Control;
class cKTME_Team;

class cFE_GameLink : public cUIP_GameLink {
public:
    // `control` null: the game's match control, whichever is current when asked.
    explicit cFE_GameLink(cKTME_Control* control = nullptr) : given(control) {}

    bool IsUserSidePlaying() const override;
    UIP_SquadPlayerFacts FindSquadPlayer(cID player) const override;
    int32_t CountUserSubstitutions() const override;
    // The core's kind tests and the user's club (cFE_GameLink_kinds.cpp).
    bool IsFacilityType(cID id) const override;
    bool IsChairman(cID id) const override;
    bool IsLeagueOrCup(cID id) const override;
    bool IsClub(cID id) const override;
    bool UserHasClub() const override;

private:
    // The user's side while its match is played (play state above 1), else null.
    cKTME_Team* PlayingUserSide() const;

    cKTME_Control* given = nullptr;
};
