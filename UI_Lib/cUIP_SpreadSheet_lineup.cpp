/** @file cUIP_SpreadSheet_lineup.cpp The list widget accepting and leaving through a column, picking up, dropping
 * and swapping rows (the user's line-up through the game link), dragging a row and the information pop-up. */
#include <algorithm>

#include "cUIP_DragIcon.h"
#include "cUIP_GameLink.h"
#include "cUIP_SpreadSheet.h"
#include "cUI_SceneLink.h"

namespace {
// An id with either part zero names no item, so callers treat it as nothing there.
bool SheetLineUp_Complete(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }

// The type part of the sound's id; PlaySelectSound pairs it with SELECT_SOUND.
constexpr uint16_t kSheetLineUpSoundKind = 4;
// A live match takes no more than three substitutions.
constexpr int32_t kSheetLineUpSubstitutions = 3;

// Where a player stands in the user's selection: among the starters, on the bench, or in neither.
enum SheetLineUp_Kind { SHEETLINEUP_NONE, SHEETLINEUP_STARTER, SHEETLINEUP_BENCH };

// The starters are searched first, so bench_slot is a real slot for a bench player and -1 in the
// two other cases.
SheetLineUp_Kind SheetLineUp_KindOf(const cUIP_GameLink& game, cID player, int32_t& bench_slot) {
    bench_slot = -1;
    if (game.FindStarter(player) >= 0) return SHEETLINEUP_STARTER;
    bench_slot = game.FindSubstitute(player);
    return bench_slot >= 0 ? SHEETLINEUP_BENCH : SHEETLINEUP_NONE;
}

// The user's side plays its match and has made its three substitutions.
bool SheetLineUp_SubstitutionsDone(const cUIP_GameLink* game) {
    // Without a game link the answer is false, so SwapHeldRows can pass the link on unchecked.
    return game != nullptr && game->IsUserSidePlaying() && game->CountUserSubstitutions() >= kSheetLineUpSubstitutions;
}
}  // namespace

void cUIP_SpreadSheet::PlaySelectSound() const {
    if ((state_flags & SF_SILENT) == 0) UI_GetSceneLink().PlaySound(cID(kSheetLineUpSoundKind, SELECT_SOUND));
}

void cUIP_SpreadSheet::ClosePopup() { info_popup.Close(); }

// Takes a row of the list, not of the page: with data_index 10, list row 13 is visible row 3.
// Columns that have no cell there are passed over.
void cUIP_SpreadSheet::MarkRowCells(int32_t list_row) {
    const int32_t visible = list_row - data_index;
    for (int32_t c = 0; c < GetColumnCount(); ++c) {
        if (cUIP_Field* cell = GetCell(c, visible)) {
            cell->SetNeedsRebuild(true);
            cell->SetNeedsPriming(true);
        }
    }
}

// cursor_from is the store cursor whose row becomes the selection in cursor 0. OnEdit and OnBack
// pass 1; SwapHeldRows passes 2. It has to be read before cursors 1 and 2 are cleared, and
// held_row is saved first because it is the fallback when that cursor is empty.
void cUIP_SpreadSheet::ReleaseHold(int32_t cursor_from) {
    const int32_t held = held_row;
    held_row = -1;
    if (cNDS_Base_Store* typed = store.GetTyped()) {
        // A drag holds its row without the store's cursors: the selection goes to the held row all the same.
        const int32_t from = typed->Get_Cursor(cursor_from);
        typed->Set_Cursor(0, from != -1 ? from : held);
        typed->Clear_Cursor(1);
        typed->Clear_Cursor(2);
    }
}

int32_t cUIP_SpreadSheet::SwapStoreRows(cNDS_Store& in, int32_t a, int32_t b) {
    cNDS_Base_Store* typed = in.GetTyped();
    if (typed == nullptr || !typed->Can_Swap()) return 0;
    return typed->Swap(a, b);
}

// The hold ends here whether or not the swap went through, and both rows are redrawn in either
// case.
int32_t cUIP_SpreadSheet::SwapHeldRows(int32_t a, int32_t b) {
    if (IsTeamLineUp())
        SwapTeamRows(a, b);
    else
        SwapStoreRows(store, a, b);
    MarkRowCells(a);
    MarkRowCells(b);
    ReleaseHold(2);
    element_flags |= EF_PRIMED;
    // After the last substitution the bench shows which players can no longer come on.
    if (SheetLineUp_SubstitutionsDone(UI_GetGameLink())) {
        // MarkRowCells subtracts data_index again, so this marks visible rows 11 to 15.
        for (int32_t row = FIRST_BENCH_ROW; row <= LAST_BENCH_ROW; ++row) MarkRowCells(data_index + row);
    }
    return 1;
}

// Acts on state 0 alone, and the first case that applies takes the accept: an open pop-up, a sheet
// that swaps rows, a held row, and last the cursor's cell.
int32_t cUIP_SpreadSheet::AcceptRow(int32_t state, bool by_pointer) {
    if (state != 0) return 0;
    if (info_popup.Get() != nullptr) {
        const int32_t answer = info_popup.Accept(0.0f);
        // A pop-up that answers 0 leaves the sheet untouched, and the 0 goes back to the caller.
        if (answer == 0) return 0;
        MarkCursorCells();
        if (answer == 999) element_flags |= EF_NEEDS_REFRESH;
        return answer;
    }
    const cNDS_Base_Store* typed = store.GetTyped();
    // In a sheet that can swap, accepting never submits a cell or exits; with no row held it only
    // redraws.
    if ((sheet_flags & SHEET_SWAP_ROWS) != 0 && typed != nullptr && typed->Can_Swap()) {
        if (held_row != -1) {
            const int32_t t = data_index + cursor_row;
            if (t == held_row)
                held_row = -1;
            else
                SwapHeldRows(held_row, t);
        }
        change_flags |= CH_REDRAW;
        return 1;
    }
    if (held_row != -1) {
        change_flags |= CH_REDRAW;
        return 1;
    }
    if (cUIP_Field* cell = GetCell(cursor_column, cursor_row)) {
        // The flag is up only for this one Update, so later updates of the cell do not submit
        // again. data_id is read after the Update, to take the link as the cell then has it.
        cell->SetFlag(cUIP_Field::FF_SUBMIT, true);
        cell->SetNeedsPriming(true);
        cell->Update(cursor_row, cursor_column);
        cell->SetFlag(cUIP_Field::FF_SUBMIT, false);
        data_id = cell->GetLinkedID();
    }
    // A pointer accept goes straight to the column's exit. A key accept first tries the linked
    // element and exits only when that gives 0.
    if (by_pointer || binding.FocusLinked(*this) == 0) return Exit();
    PlaySelectSound();
    return 1;
}

int32_t cUIP_SpreadSheet::Exit() {
    const cUIP_Column* column = GetColumnAt(cursor_column);
    if (column == nullptr) return 0;
    // Bit 0 of the options is not part of the exit number: options 7 give exit 3, and options 1
    // give 0, which means no exit.
    const auto plug = static_cast<int32_t>(column->GetOptions() >> 1);
    if (plug == 0 || column->GetTemplate() == nullptr || !column->GetTemplate()->ShowsSelection()) return 0;
    if (const cUIP_Field* cell = GetCell(cursor_column, cursor_row)) {
        const cID item = cell->GetLinkedID();
        const cUIP_GameLink* game = UI_GetGameLink();
        // A fixture still to be played has nothing to show behind the exit yet.
        if (SheetLineUp_Complete(item) && (game == nullptr || !game->IsUnplayedFixture(item))) {
            // The hold is given up only together with a new data_id; an incomplete item or an
            // unplayed fixture changes neither here.
            data_id = item;
            held_row = -1;
            if (cNDS_Base_Store* typed = store.GetTyped()) {
                typed->Clear_Cursor(1);
                typed->Clear_Cursor(2);
            }
        }
    }
    // The exit is taken even when the cell gave no usable item; data_id then goes along as it was.
    Flow_Exit(plug);
    return 0;
}

// One key does three things: it picks up the cursor's row when none is held, lets it go on the
// held row, and on another row tries to swap the two.
int32_t cUIP_SpreadSheet::OnEdit(int32_t state) {
    if (state != 0 || (sheet_flags & SHEET_PICK_ROWS) == 0) return 1;
    const int32_t r = data_index + cursor_row;
    const cUIP_GameLink* game = UI_GetGameLink();
    if (IsTeamLineUp() && game != nullptr && game->IsUserSidePlaying()) {
        // Once the three substitutions are made, rows from 11 on cannot be picked up, while rows 0
        // to 10 still can, so players on the pitch may change places.
        if (game->CountUserSubstitutions() >= kSheetLineUpSubstitutions && r >= FIRST_BENCH_ROW) return 1;
        if (game->FindSquadPlayer(cID::FromValue(store.GetAt(r))).substituted) return 1;
    }
    cNDS_Base_Store* typed = store.GetTyped();
    if (r == held_row) {
        ReleaseHold(1);
    } else if (held_row == -1) {
        held_row = r;
        if (typed != nullptr) {
            // The selection leaves cursor 0 for the time of the hold. Cursors 1 and 2 both start
            // on the picked row; letting go reads cursor 1 and a swap reads cursor 2, so both must
            // be set.
            typed->Clear_Cursor(0);
            typed->Set_Cursor(1, r);
            typed->Set_Cursor(2, r);
        }
    } else {
        // In a sheet that cannot swap this changes nothing and the first row stays held.
        DropHeldRow();
    }
    element_flags |= EF_PRIMED;
    change_flags |= CH_REDRAW;
    return 1;
}

int32_t cUIP_SpreadSheet::DropHeldRow() {
    const cNDS_Base_Store* typed = store.GetTyped();
    if ((sheet_flags & SHEET_SWAP_ROWS) == 0 || typed == nullptr || !typed->Can_Swap()) return 0;
    PlaySelectSound();
    if (held_row == -1) return 0;
    const int32_t t = data_index + cursor_row;
    // OnEdit deals with the held row itself, so a call from there always has two different rows at
    // this point.
    if (t == held_row) {
        held_row = -1;
        return 1;
    }
    return SwapHeldRows(held_row, t);
}

int32_t cUIP_SpreadSheet::OnBack(int32_t state) {
    if (state != 0) return 1;
    // Letting go of a row does not count as handling the key: the answer is 1 only when a pop-up
    // was closed too.
    if ((sheet_flags & SHEET_SWAP_ROWS) != 0 && held_row != -1) ReleaseHold(1);
    if (info_popup.Get() == nullptr) return 0;
    ClosePopup();
    return 1;
}

int32_t cUIP_SpreadSheet::OnMouseMoveRow(float x, float y) {
    const int32_t r = data_index + cursor_row;
    // There is nothing to drag below the last item, and a row already held must be dropped first.
    if (r >= data_result || held_row != -1) return 0;
    // The store's cursors stay: the view starts no drag while the third one holds a player, and would stop the
    // icon following the pointer if the drag put the held player there.
    held_row = r;
    cUIP_DragIcon& icon = UI_DragIcon();
    icon.Show(this);
    icon.GetTransform()[12] = x;
    icon.GetTransform()[13] = y;
    change_flags |= CH_REDRAW;
    return 1;
}

int32_t cUIP_SpreadSheet::SwapTeamRows(int32_t a, int32_t b) {
    cUIP_GameLink* game = UI_GetGameLink();
    cNDS_Base_Store* typed = store.GetTyped();
    if (a == -1 || b == -1 || a == b || typed == nullptr || typed->Get_ID_List() == nullptr) return 0;
    if (game == nullptr || !game->HasTeamSelection()) return 0;
    // Sorting the rows halves the cases below: a = 13 and b = 4 give lo 4 and hi 13, the same as
    // the other way round. The ids are read now because the store's swap exchanges them.
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    const cID id_lo = cID::FromValue(typed->GetAt(lo)), id_hi = cID::FromValue(typed->GetAt(hi));
    int32_t bench_lo = -1, bench_hi = -1;
    const SheetLineUp_Kind kind_lo = SheetLineUp_KindOf(*game, id_lo, bench_lo);
    const SheetLineUp_Kind kind_hi = SheetLineUp_KindOf(*game, id_hi, bench_hi);
    const bool bench_involved = kind_lo == SHEETLINEUP_BENCH || kind_hi == SHEETLINEUP_BENCH;
    if (game->IsUserSidePlaying()) {
        const UIP_SquadPlayerFacts lo_facts = game->FindSquadPlayer(id_lo), hi_facts = game->FindSquadPlayer(id_hi);
        if (!lo_facts.found || !hi_facts.found || lo_facts.substituted || hi_facts.substituted) return 1;
        // Sendings-off and the substitution limit matter only when the bench takes part; two
        // starters may still change places.
        if (bench_involved && (game->IsSentOff(id_lo) || game->IsSentOff(id_hi))) return 1;
        if (bench_involved && game->CountUserSubstitutions() >= kSheetLineUpSubstitutions) return 1;
    }
    const bool side = game->HasUserSide();
    // A player sent off stays off: he cannot be moved into the goalkeeper's place.
    if (lo == 0 && side && game->IsSentOff(id_hi)) return 1;
    // The store goes first: if it refuses, the game's selection has not been touched and the two
    // still agree.
    if (SwapStoreRows(store, lo, hi) == 0) return 1;
    const bool started = game->GetPlayState() > 1;
    if (kind_lo == SHEETLINEUP_STARTER && kind_hi == SHEETLINEUP_STARTER) {
        // A starter's place is the list row itself, while a bench player's is the slot that
        // SheetLineUp_KindOf found.
        game->SetStarter(lo, id_hi);
        game->SetStarter(hi, id_lo);
        if (side) game->SwapSidePlayers(lo, hi);
    } else if (kind_lo == SHEETLINEUP_BENCH && kind_hi == SHEETLINEUP_BENCH) {
        game->SetSubstitute(bench_lo, id_hi);
        game->SetSubstitute(bench_hi, id_lo);
        if (side) game->SwapSidePlayers(lo, hi);
    } else if (kind_lo == SHEETLINEUP_STARTER && kind_hi == SHEETLINEUP_BENCH) {
        game->SetStarter(lo, id_hi);
        game->SetSubstitute(bench_hi, id_lo);
        // Play states up to 1 are left to the SetUpUserSide call below.
        if (side && started) game->PlaceSubstitute(bench_hi, lo);
    } else if (kind_lo == SHEETLINEUP_STARTER && kind_hi == SHEETLINEUP_NONE) {
        // The player from outside the selection has no place to hand over, so only the starter's
        // place is written and id_lo drops out.
        game->SetStarter(lo, id_hi);
    } else if (kind_lo == SHEETLINEUP_BENCH && kind_hi == SHEETLINEUP_NONE) {
        game->SetSubstitute(bench_lo, id_hi);
    }
    if (side && !started) game->SetUpUserSide();
    // Comes last so that the copy has the changes made above.
    game->CopySelectionToTactic();
    return 1;
}

int32_t cUIP_SpreadSheet::OnInfo(int32_t state, float) {
    // While the drag icon shows, the key is swallowed.
    if (state != 0 || UI_DragIcon().IsShown() != 0) return 1;
    if (info_popup.Get() != nullptr) {
        ClosePopup();
        return 1;
    }
    cUIP_Field* cell = GetCell(cursor_column, cursor_row);
    if (cell == nullptr) return 1;
    // The pop-up explains the cursor cell's item.
    if (SheetLineUp_Complete(cell->GetLinkedID())) data_id = cell->GetLinkedID();
    const ZVec3f at = GetPositionEx(false);
    // The sheet's position is its centre and the cell's is counted from the top left corner:
    // centre 400, width 600 and a cell at 50 give 150.
    const float x = at.x - GetScaledWidth() / 2 + cell->GetDrawnX();
    const float y = at.y - GetScaledHeight() / 2 + cell->GetDrawnY();
    info_popup.Toggle(*this, x, y);
    // Asked again because Toggle may have left no pop-up.
    if (cUI_Base* popup = info_popup.Get()) {
        popup->SetFocusable(1);
        popup->SetChangeFlags(popup->GetChangeFlags() | CH_EVERYTHING);
    }
    return 1;
}
