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
    // The user's line-up: his club's team selection, his tactic and his side in the match (cFE_GameLink_lineup.cpp).
    bool HasTeamSelection() const override;
    int32_t FindStarter(cID player) const override;
    int32_t FindSubstitute(cID player) const override;
    void SetStarter(int32_t slot, cID player) override;
    void SetSubstitute(int32_t slot, cID player) override;
    void CopySelectionToTactic() override;
    bool HasUserSide() const override;
    int32_t GetPlayState() const override;
    bool IsSentOff(cID player) const override;
    void SwapSidePlayers(int32_t a, int32_t b) override;
    void PlaceSubstitute(int32_t bench, int32_t slot) override;
    void SetUpUserSide() override;
    // The game's fixture of that id, not yet played (cFE_GameLink_fixtures.cpp).
    bool IsUnplayedFixture(cID id) const override;

private:
    cKTME_Control* Control() const;
    // The user's side in the match control, before kick-off too; null outside the user's match.
    cKTME_Team* UserSide() const;
    // The user's side while its match is played (play state above 1), else null.
    cKTME_Team* PlayingUserSide() const;

    cKTME_Control* given = nullptr;
};
