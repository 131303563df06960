/** @file cUI_Base_refresh.cpp An element's data-binding refresh: triggers, budget, primers and what their results change. */
#include "UI_TypeIDs.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cUI_Base.h"
#include "cUI_DataStoreLink.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

namespace {
bool Base_Refresh_Complete(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }
// Elements of this field keep the text they have.
constexpr uint32_t kFieldKeepsText = 1158;
}  // namespace

// First collects the reasons to refresh, then runs the path that suits the field: submit, store or
// plain primer. It returns 0 only when the refresh budget is spent. EF_NEEDS_REFRESH then stays
// set, so a later call tries again.
int32_t cUI_Base::RefreshNDS() {
    cUI_System* ui = cUI_System::Get();
    cUI_DataStoreLink* stores = ui != nullptr ? ui->GetDataStores() : nullptr;

    const uint8_t watch = binding.GetWatchContext();
    if (watch < 100 && ui != nullptr && ui->IsContextSet(watch)) element_flags |= EF_NEEDS_REFRESH;
    if (binding.GetWatchIndex() == 1 && ui != nullptr && ui->IsGameDataChanged()) element_flags |= EF_NEEDS_REFRESH;
    if (scene != nullptr) {
        // An element does not react to its own report, which would otherwise make it refresh
        // because of itself.
        cUI_Base* reported = scene->GetContextElement(binding.GetContextSlot());
        if (reported != nullptr && reported != this) element_flags |= EF_NEEDS_REFRESH;
    }
    // Spreadsheets refresh by their own rows, never by period.
    if (GetKind() != UILIB_TYPEID::PCSpreadSheet && binding.GetRefreshPeriod() != 0 && binding.CountRefreshFrame())
        element_flags |= EF_NEEDS_REFRESH | EF_PRIMED;
    // EF_PRIMED on the linked element passes a refresh along the link, so this element follows
    // once the other has been primed.
    if (cUI_Base* linked = binding.GetLinkedElement(scene)) {
        if ((linked->element_flags & EF_PRIMED) != 0) element_flags |= EF_NEEDS_REFRESH;
    }
    if ((element_flags & EF_NEEDS_REFRESH) == 0) return 1;
    // Without a data-store system nothing is bound.
    if (binding.GetContext() == 0 || binding.GetField() == 0 || stores == nullptr) {
        element_flags &= ~EF_NEEDS_REFRESH;
        return 1;
    }
    // Counted before the budget is asked, so a refresh that is then put off is included.
    if (ui != nullptr) ui->CountRefresh();
    const uint32_t field_flags = stores->GetFieldFlags(binding.GetField());
    const bool budgeted = !IsRefreshUnbudgeted();

    // Submit fields take only the result and the list selection from the primer. The text, value
    // and colour steps further down are not reached.
    if ((field_flags & cUI_DataStoreLink::FIELD_SUBMIT) != 0) {
        // The order of the test matters: an unbudgeted element must not use up a unit.
        if (budgeted && !stores->TakeRefreshUnit()) return 0;
        cNDS_Prime prime;
        prime.element = this;
        prime.data_parameter = static_cast<int32_t>(data_parameter);
        data_result = stores->Submit(binding, 1, prime);
        element_flags = (element_flags & ~EF_NEEDS_REFRESH) | EF_PRIMED;
        SetListData(prime.selection_index);
        change_flags |= CH_REDRAW;
        return 1;
    }

    if (cNDS_Store* store = GetStore()) {
        if ((field_flags & cUI_DataStoreLink::FIELD_STORE) == 0) return 1;
        if (stores->Prime_Element(binding, store, this) != 0) {
            data_result = store->GetCount();
            change_flags |= CH_REDRAW;
            element_flags = (element_flags & ~EF_NEEDS_REFRESH) | EF_PRIMED;
            data_id = cID::FromValue(store->GetAt(data_index));
            if (store->GetTyped() == nullptr) {
                data_index = 0;
            } else if (store->GetTyped()->Get_Select_Row() > 0) {
                data_index = store->GetTyped()->Get_Select_Row();
            }
            // Read again because the index may just have moved. With index 5 and selected row 2
            // the element ends on 2, a selected row of 0 or less leaves 5, and a store without a
            // typed part goes back to 0.
            data_id = cID::FromValue(store->GetAt(data_index));
        }
    }

    if (GetValuePtr() == nullptr && GetTextPtr() == nullptr && AcceptsBitmap() != 1 && AcceptsData() != 1) return 1;
    // Past this point the field is neither a submit nor a store field, and the element has no
    // store of its own.
    if ((field_flags & cUI_DataStoreLink::FIELD_STORE) != 0) return 1;
    if (budgeted && !stores->TakeRefreshUnit()) return 0;

    cNDS_Prime prime;
    prime.element = this;
    prime.flags = GetPendingSelect() != 0 ? 1u : 0u;
    prime.data_parameter = static_cast<int32_t>(data_parameter);
    const int32_t* value = GetValuePtr();
    // The sentinel keeps "no value before" apart from a real previous value, which the redraw
    // choice below depends on.
    const int32_t previous_value = value != nullptr ? *value : cNDS_Prime::NO_PREVIOUS_VALUE;
    const char* own_text = GetTextPtr();
    // Copied because SetDataText replaces the element's text before the comparison is made.
    const std::string previous_text = own_text != nullptr ? own_text : "";
    prime.previous_value = previous_value;
    prime.previous_text = previous_text;
    if (stores->Submit(binding, 0, prime) == 0) {
        // Stays flagged: the element tries again next frame.
        ClearPendingSelect();
        return 1;
    }

    // An empty result becomes one space before it is stored and compared, so two empty results in
    // a row count as unchanged text.
    if (prime.text.empty()) prime.text = " ";
    element_flags |= EF_PRIMED;
    binding.SetSourceID(prime.source_id);
    if (binding.GetField() != kFieldKeepsText) SetDataText(prime.text.c_str());
    SetDataValue(prime.sort_value);
    SetDataValue2(prime.second_value);
    SetLinkedField(prime.linked_id);
    const uint8_t write = binding.GetWriteContext();
    // A write context of 255 means none. This has to run before ClearPendingSelect, since only a
    // pending selection writes the context.
    if (GetPendingSelect() == 1 && write != 255 && ui != nullptr) ui->SetContext(write, prime.linked_id);
    if ((element_flags & EF_PRIMER_COLOUR) != 0) {
        // The first byte goes lowest: bytes 0x11, 0x22, 0x33, 0x44 pack to 0x44332211.
        SetColour(static_cast<uint32_t>(prime.colour[0]) | (static_cast<uint32_t>(prime.colour[1]) << 8) |
                  (static_cast<uint32_t>(prime.colour[2]) << 16) | (static_cast<uint32_t>(prime.colour[3]) << 24));
    }
    OnSetBitmap(prime.picture);
    element_flags &= ~EF_NEEDS_REFRESH;

    // A field that watches its value redraws only on a difference, so 7 followed by 7 draws
    // nothing new. Without a previous value the text rule applies: redraw unless the field watches
    // its text and the same non-empty text came back.
    if ((field_flags & cUI_DataStoreLink::FIELD_CHANGED_VALUE) != 0 && previous_value != cNDS_Prime::NO_PREVIOUS_VALUE) {
        if (prime.sort_value != previous_value) change_flags |= CH_REDRAW;
    } else if ((field_flags & cUI_DataStoreLink::FIELD_CHANGED_TEXT) == 0 || previous_text.empty() || prime.text != previous_text) {
        change_flags |= CH_REDRAW;
    }

    const cID target_id = binding.GetTargetID();
    const uint16_t kind = GetKind();
    // Both IDs must be complete. Spreadsheets and select boxes drive their target by kind, and
    // other elements need KEY_DRIVES_TARGET.
    if (Base_Refresh_Complete(prime.linked_id) && Base_Refresh_Complete(target_id) && scene != nullptr &&
        (kind == UILIB_TYPEID::PCSpreadSheet || kind == UILIB_TYPEID::PCSelectBox || binding.HasKeyBit(cNDS_ID::KEY_DRIVES_TARGET))) {
        if (cUI_Base* target = scene->FindElementByID(target_id)) {
            target->SetLinkedField(prime.linked_id);
            target->binding.SetLinkedValue(prime.linked_id.GetValue());
            target->binding.SetSourceID(prime.linked_id);
            // The target only gets flagged here and fetches its data in its own refresh. EF_PRIMED
            // also wakes the elements linked to it.
            target->element_flags |= EF_NEEDS_REFRESH | EF_PRIMED;
        }
    }
    ClearPendingSelect();
    return 1;
}
