/** @file FE_ToolTips.h The game's side of the information pop-ups: the fillers by kind and the numbered item actions. */
#pragma once

#include <cstdint>

#include "cID.h"
#include "cUIP_Tree.h"

// Flow boxes the pop-ups' links open.
inline constexpr uint16_t FE_TIP_FIXTURE_SCREEN = 981;
inline constexpr uint16_t FE_TIP_PLAYER_SCREEN = 113;
inline constexpr uint16_t FE_TIP_OTHER_PLAYER_SCREEN = 114;
inline constexpr uint16_t FE_TIP_USER_SCREEN = 1447;
inline constexpr uint16_t FE_TIP_COACH_SCREEN = 245;
inline constexpr uint16_t FE_TIP_PHYSIO_SCREEN = 246;
inline constexpr uint16_t FE_TIP_SCOUT_SCREEN = 247;
inline constexpr uint16_t FE_TIP_OWN_CLUB_SCREEN = 144;
inline constexpr uint16_t FE_TIP_CLUB_SCREEN = 145;
inline constexpr uint16_t FE_TIP_CUP_CLUB_SCREEN = 6023;
// Core strings of the items.
inline constexpr int32_t FE_TIP_TEXT_RESULT = 191;
inline constexpr int32_t FE_TIP_TEXT_DETAILS = 426;
inline constexpr int32_t FE_TIP_TEXT_SHORTLIST = 496;
inline constexpr int32_t FE_TIP_TEXT_UNSHORTLIST = 497;
// The staff member's release item (action 22): its message asks before he goes.
inline constexpr int32_t FE_TIP_TEXT_RELEASE = 552;
// The player items: his own club takes him off the transfer list or offers him on loan; another club's player
// is asked for on loan.
inline constexpr int32_t FE_TIP_TEXT_UNLIST = 470;
inline constexpr int32_t FE_TIP_TEXT_LOAN_LIST = 471;
inline constexpr int32_t FE_TIP_TEXT_ASK_LOAN = 472;

// The filler table and the action dispatcher, set once as the UI starts.
void Install_Tool_Tip_Fillers();
// At most 63 characters of core string `index` ("***NOT LOCALISED***" past the table), terminated.
void Tool_Tip_Item_SetText(UIP_InfoItem& item, int32_t index);
// The accepted item's action: 0 refused, 1 done, 999 done and the shown data changed.
int32_t ToolTip_Run_Action(int32_t action, UIP_InfoItem& item);

// Actions on the fixture the engine plays (0 for any other), working the match screen's play flags
// (`Match_Screen_State`): 17 asks for changes at the next stoppage, 18 is the play button, 19 answers whether it is
// the one in play.
int32_t ToolTip_Match_Action(int32_t action, const UIP_InfoItem& item);
// Actions on a player in the current scene's list (elements 86, 38, 33; 0 without one): 28 edits it, 29 lets its
// held row go.
int32_t ToolTip_Sheet_Action(int32_t action, const UIP_InfoItem& item);

// Fillers: 1 when the pop-up is to be shown.
int32_t ToolTip_Empty(cUIP_Tree& tree, cUI_Base* owner, const UIP_InfoItem& item);
int32_t ToolTip_Fixture(cUIP_Tree& tree, cUI_Base* owner, const UIP_InfoItem& item);
// A league or cup: the user's scout's item for it (0 without his scout).
int32_t ToolTip_Competition(cUIP_Tree& tree, cUI_Base* owner, const UIP_InfoItem& item);
// A player: his club's actions for the user's own, else the shortlist, offer, approach and scout items; and his
// link. During a match only the link.
int32_t ToolTip_Player(cUIP_Tree& tree, cUI_Base* owner, const UIP_InfoItem& item);
// The player's one link to his screen; 0 without a user, or while the player's screen is about him already.
int32_t ToolTip_Player_Link(cUIP_Tree& tree, cUI_Base* owner, const UIP_InfoItem& item);
// The user: the board's three requests and his link.
int32_t ToolTip_User(cUIP_Tree& tree, cUI_Base* owner, const UIP_InfoItem& item);
// A staff member or a chairman: another club's person can be appointed; the user's physio, scout and coach have
// their reports, contract and automatic items and a link; his chairman the board's requests; a stadium nothing.
int32_t ToolTip_Person(cUIP_Tree& tree, cUI_Base* owner, const UIP_InfoItem& item);
// A club: the user's own gives its link and the board's requests, another the scout's item and its link.
int32_t ToolTip_Club(cUIP_Tree& tree, cUI_Base* owner, const UIP_InfoItem& item);
