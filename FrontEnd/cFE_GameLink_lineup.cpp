/** @file cFE_GameLink_lineup.cpp The line-up sheet's swaps carried into the user's team selection, his tactic and
 * his side in the match engine. */
#include "BPC_TypeIDs.h"
#include "cBPC_TypeID_System.h"
#include "cFE_GameLink.h"
#include "cKTME_Control.h"
#include "cKTME_Core_Link.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"
#include "cKT_Club.h"
#include "cKT_Team_Selection.h"

namespace {
// Looks the user's club up afresh at each call, so nothing here goes stale when the club changes.
// Null when the user has no club or there is no type system.
cKT_Club* FELineUp_UserClub() {
    const cID id = KTME_Core_Link().Get_User_Club_ID();
    if (id.GetItemIndex() == 0 || id.GetTypeIndex() != KTCORE_TYPEID_Club) return nullptr;
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    // The cast rests on asking the type system for KTCORE_TYPEID_Club, the same type the ID was
    // just checked for.
    return types != nullptr ? static_cast<cKT_Club*>(types->GetObject(KTCORE_TYPEID_Club, &id)) : nullptr;
}

// Points into the club object itself, so a change made through it is a change to the club. Each
// caller must handle null.
cKT_Team_Selection* FELineUp_Selection() {
    cKT_Club* club = FELineUp_UserClub();
    return club != nullptr ? &club->selection : nullptr;
}

// The tactic the user's side is set up from: his own, else the one his selection was made for.
cKT_Tactic* FELineUp_Tactic(const cKT_Team_Selection& selection) {
    cKT_Tactic* tactic = KTME_Core_Link().Get_User_Tactic();
    return tactic != nullptr ? tactic : selection.tactic;
}

bool FELineUp_Someone(cID player) { return player.GetItemIndex() != 0; }
}  // namespace

// Settled at each call: with no given control, the link follows KTME_Game_Control as it changes.
cKTME_Control* cFE_GameLink::Control() const { return given != nullptr ? given : KTME_Game_Control; }

cKTME_Team* cFE_GameLink::UserSide() const {
    cKTME_Control* control = Control();
    return control != nullptr ? control->Get_User_Team() : nullptr;
}

bool cFE_GameLink::HasTeamSelection() const { return FELineUp_Selection() != nullptr; }

int32_t cFE_GameLink::FindStarter(cID player) const {
    const cKT_Team_Selection* selection = FELineUp_Selection();
    // The null ID would find an empty slot: nobody is in none.
    return selection != nullptr && FELineUp_Someone(player) ? selection->Find_Starter_Slot(player) : -1;
}

int32_t cFE_GameLink::FindSubstitute(cID player) const {
    const cKT_Team_Selection* selection = FELineUp_Selection();
    if (selection == nullptr || !FELineUp_Someone(player)) return -1;
    const int32_t slot = selection->Find_Bench_Slot(player);
    // A bench slot from BENCH_PICKED on counts as not being a substitute and gives the same -1 as
    // a player who is not found.
    return slot < cKT_Team_Selection::BENCH_PICKED ? slot : -1;
}

// Writes to the selection only through the club; carrying it on to the tactic is the separate step
// CopySelectionToTactic.
void cFE_GameLink::SetStarter(int32_t slot, cID player) {
    if (cKT_Team_Selection* selection = FELineUp_Selection()) selection->Set_Starter(slot, player);
}

void cFE_GameLink::SetSubstitute(int32_t slot, cID player) {
    if (cKT_Team_Selection* selection = FELineUp_Selection()) selection->Set_Bench(slot, player);
}

void cFE_GameLink::CopySelectionToTactic() {
    if (cKT_Team_Selection* selection = FELineUp_Selection()) selection->Copy_To_Tactic(FELineUp_Tactic(*selection));
}

bool cFE_GameLink::HasUserSide() const { return UserSide() != nullptr; }

int32_t cFE_GameLink::GetPlayState() const {
    cKTME_Control* control = Control();
    return control != nullptr ? control->Get_Play_State() : 0;
}

bool cFE_GameLink::IsSentOff(cID player) const {
    cKTME_Team* side = UserSide();
    // The null ID is kept out of the search, as in FindStarter, so an empty record cannot answer
    // for nobody.
    const cKTME_Player* record = side != nullptr && FELineUp_Someone(player) ? side->Find_Player(player) : nullptr;
    return record != nullptr && record->Get_Red_Cards() > 0;
}

// Exchanges two players' whole match records while each array position keeps its own slot number.
// If players[2] has slot 2 and players[12] has slot 14, the players trade places but the slots
// still read 2 and 14.
void cFE_GameLink::SwapSidePlayers(int32_t a, int32_t b) {
    cKTME_Team* side = UserSide();
    if (side == nullptr || a == b || a < 0 || b < 0 || a >= cKTME_Team::RECORDS || b >= cKTME_Team::RECORDS) return;
    cKTME_Player& first = side->players[a];
    cKTME_Player& second = side->players[b];
    // Read before the copies below, which overwrite the slot along with the rest of the record.
    const uint8_t first_slot = first.slot, second_slot = second.slot;
    cKTME_Player held;
    held.Assign(first);
    first.Assign(second);
    second.Assign(held);
    first.slot = first_slot;
    second.slot = second_slot;
}

// Acts on the match side alone; the team selection is changed by SetStarter and SetSubstitute.
void cFE_GameLink::PlaceSubstitute(int32_t bench, int32_t slot) {
    if (cKTME_Team* side = UserSide()) side->Place_Player(bench, slot);
}

void cFE_GameLink::SetUpUserSide() {
    cKTME_Team* side = UserSide();
    cKT_Team_Selection* selection = FELineUp_Selection();
    // Both are needed before anything is written, so outside a match the tactic stays as it was.
    if (side == nullptr || selection == nullptr) return;
    // The side is set up from the user's tactic: it must hold the new line-up first.
    selection->Copy_To_Tactic(FELineUp_Tactic(*selection));
    side->Initialise(Control());
}
