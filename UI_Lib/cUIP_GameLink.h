/** @file cUIP_GameLink.h What the panels ask of the live match, through one narrow link the front end fills. */
#pragma once

#include <cstdint>

#include "cID.h"

// One player as the user's side in the live match knows him.
struct UIP_SquadPlayerFacts {
    bool found = false;        // one of the side's match records is his
    bool has_side = false;     // his match record names a side
    bool substituted = false;  // his number is in the substitution list of his record's side (up to its first empty entry)
};

class cUIP_GameLink {
public:
    virtual ~cUIP_GameLink() = default;
    // True while the match engine has a side of the user's club and its play state is above 1.
    virtual bool IsUserSidePlaying() const = 0;
    // The player among the user's side's match records; nothing found outside the user's match.
    virtual UIP_SquadPlayerFacts FindSquadPlayer(cID player) const = 0;
    // The substitutions the user's side has made (0-5); 0 outside the user's match.
    virtual int32_t CountUserSubstitutions() const = 0;

    // The kinds of game object the information pop-ups tell apart by the core's own tests, and whether the user
    // manages a club (no pop-up opens otherwise). None without a game.
    virtual bool IsFacilityType(cID) const { return false; }
    virtual bool IsChairman(cID) const { return false; }
    virtual bool IsLeagueOrCup(cID) const { return false; }
    virtual bool IsClub(cID) const { return false; }
    virtual bool UserHasClub() const { return false; }

    // --- the user's line-up, which the line-up sheet's swaps change (none without a game) ---
    // The user's club has a team selection.
    virtual bool HasTeamSelection() const { return false; }
    // The starter slot 0-10 (substitute slot 0-6) of the selection holding the player; -1 for none.
    virtual int32_t FindStarter(cID) const { return -1; }
    virtual int32_t FindSubstitute(cID) const { return -1; }
    virtual void SetStarter(int32_t, cID) {}
    virtual void SetSubstitute(int32_t, cID) {}
    // The selection written into the user club's tactic.
    virtual void CopySelectionToTactic() {}
    // The match control has a side of the user's club (before kick-off too), and the control's play state.
    virtual bool HasUserSide() const { return false; }
    virtual int32_t GetPlayState() const { return 0; }
    // The player of the user's side has been sent off; false without the side or the player in it.
    virtual bool IsSentOff(cID) const { return false; }
    // The user side's engine players at records a and b change places, each record keeping its slot number.
    virtual void SwapSidePlayers(int32_t, int32_t) {}
    // The substitute at bench index comes on at the starter slot; the side records the substitution.
    virtual void PlaceSubstitute(int32_t, int32_t) {}
    // The user's side set up again from the selection (before kick-off).
    virtual void SetUpUserSide() {}
    // A fixture that has not been played yet.
    virtual bool IsUnplayedFixture(cID) const { return false; }
};

// Not owned; null until the front end installs one. Without it no panel sees a live match.
void UI_SetGameLink(cUIP_GameLink* link);
cUIP_GameLink* UI_GetGameLink();
