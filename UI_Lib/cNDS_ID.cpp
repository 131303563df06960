/** @file cNDS_ID.cpp The element's data binding: reset, copy, the node header's binding block, linked elements. */
#include "cNDS_ID.h"

#include <new>

#include "BPC_Bytes.h"
#include "UI_Questions.h"
#include "UI_TypeIDs.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "cUI_CoreLink.h"
#include "cUI_FlowLink.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"


// Keeps an element's data binding and works out which object and context it refers to. A binding
// is filled from a node header or by Assign, after which its element IDs can be translated or
// replaced. The resolving methods follow links through GetLinkedElement, which fills the cached
// pointer; BumpChainCounters follows only those cached pointers, so a link not yet looked up ends
// its walk. Chain walks stamp each binding they pass, which stops them when links form a circle.
int32_t cNDS_ID::Reset() {
    key = (key & KEY_KEPT) | KEY_DEFAULT;
    change_counter = 0;
    data_offset = 0;
    extra_offset = -1;
    linked_value = 0;
    linked_id.Clear();
    focus_target.Clear();
    target_id.Clear();
    selection_slot = 0;
    context_slot = -1;
    refresh_period = 0;
    refresh_counter = 0;
    watch_context = 255;
    write_context = 255;
    flow_if = 0;
    cached_linked = nullptr;
    source_id.Clear();
    return 0;
}

cNDS_ID& cNDS_ID::Assign(const cNDS_ID& other) {
    // Without this test, Reset would wipe the source before it is copied.
    if (&other == this) return *this;
    Reset();
    // Bit 31 stays the receiver's own; the other 31 bits come from the source.
    key = (key & KEY_KEPT) | (other.key & ~KEY_KEPT);
    data_offset = other.data_offset;
    extra_offset = other.extra_offset;
    linked_value = other.linked_value;
    flow_if = other.flow_if;
    linked_id = other.linked_id;
    target_id = other.target_id;
    context_slot = other.context_slot;
    source_id = other.source_id;
    refresh_period = other.refresh_period;
    watch_context = other.watch_context;
    write_context = other.write_context;
    return *this;
}

int32_t cNDS_ID::SetFromNodeHeader(const uint8_t* block) {
    const uint32_t word0 = BPC_GetU32(block);
    const uint32_t word4 = BPC_GetU32(block + 4);
    // The low 17 bits hold context and field; the next 10 give the fixed row, 0 to 1023.
    key = BPC_PutBits(key, 0, 17, BPC_Bits(word0, 0, 17));
    data_offset = static_cast<int32_t>(BPC_Bits(word0, 17, 10));
    key = BPC_PutBits(key, 17, 7, BPC_Bits(word4, 0, 7));
    // Bits 7 to 12 of the second word go to these key bits in turn, so bit 9 lands in key bit 27.
    // Bit 26, KEY_PRIMED, is left out and keeps its present value, as does bit 31.
    constexpr int32_t kKeyBits[] = {24, 25, 27, 28, 29, 30};
    for (int32_t i = 0; i < 6; ++i) key = BPC_PutBits(key, kKeyBits[i], 1, BPC_Bits(word4, 7 + i, 1));
    linked_value = BPC_GetU32(block + 8);
    linked_id = cID::FromValue(BPC_GetU32(block + 12));
    focus_target = cID::FromValue(BPC_GetU32(block + 16));
    target_id = cID::FromValue(BPC_GetU32(block + 20));
    selection_slot = BPC_GetI32(block + 24);
    context_slot = BPC_GetI32(block + 28);
    const int32_t period = BPC_GetI32(block + 32);
    // With a period of 0, CountRefreshFrame answers true on every call.
    refresh_period = period < 0 ? 0 : period;
    extra_offset = BPC_GetI32(block + 36);
    watch_context = block[40];
    write_context = block[41];
    const int32_t which = BPC_GetI32(block + 44);
    flow_if = which == 0 || which == 1 ? which : 0;
    return 1;
}

namespace {
// Walks along linked elements share one count, so a stamp left by any walk never passes for another's.
uint32_t NextWalk() {
    static uint32_t walks = 0;
    if (++walks == 0) ++walks;  // 0 is the stamp of a binding no walk has reached
    return walks;
}
}  // namespace

int32_t cNDS_ID::FocusLinked(cUI_Base& element) { return UI_GetSceneLink().FocusLinked(*this, element); }

cUI_Base* cNDS_ID::GetLinkedElement(cUI_Scene* scene) {
    if (linked_id.GetTypeIndex() == 0 || linked_id.GetItemIndex() == 0) {
        cached_linked = nullptr;
        return nullptr;
    }
    // The ID test notices a changed link, but it reads through the cached pointer, so DropCache
    // must be called before the linked element is deleted.
    if (cached_linked != nullptr && cached_linked->GetElementID() == linked_id) return cached_linked;
    // A failed search leaves null in the cache, so the next call searches again.
    cached_linked = scene != nullptr ? scene->FindElementByID(linked_id) : nullptr;
    return cached_linked;
}

void cNDS_ID::BumpChainCounters() {
    // A chain that comes back on itself is walked once round: each binding remembers the walk that last visited it.
    const uint32_t walk = NextWalk();
    // Starts at the linked element, so this binding's own counter rises only when the chain leads
    // back to it: for A to B to A, a call on A raises B, then A, and stops.
    for (cUI_Base* e = cached_linked; e != nullptr; e = e->GetNDSID().cached_linked) {
        cNDS_ID& b = e->GetNDSID();
        if (b.walk_stamp == walk) break;
        b.walk_stamp = walk;
        b.AddChange();
    }
}

cNDS_ID& cNDS_ID::Rebind() {
    // The cached element is left as it is; GetLinkedElement compares IDs at its next call and
    // searches again if they differ.
    linked_id = UI_TranslateElementID(linked_id);
    focus_target = UI_TranslateElementID(focus_target);
    target_id = UI_TranslateElementID(target_id);
    return *this;
}

void cNDS_ID::ReplaceElementID(cID from, cID to) {
    for (cID* id : {&linked_id, &focus_target, &target_id})
        if (*id == from) *id = to;
}

cID cNDS_ID::ResolveContextID(uint16_t type, cUI_Base* element) {
    // Linked elements may link round in a circle: the walk ends at the first binding it has passed already.
    const uint32_t walk = NextWalk();
    cNDS_ID* binding = this;
    while (element != nullptr && binding->walk_stamp != walk) {
        binding->walk_stamp = walk;
        const cID own = element->GetLinkedField();
        // Only the type is compared, so an ID with item 0 is also returned.
        if (own.GetTypeIndex() == type) return own;
        cUI_Base* linked = binding->GetLinkedElement(element->GetScene());
        if (linked == nullptr) break;
        element = linked;
        binding = &linked->GetNDSID();
    }
    // This is the scene of the last element the walk reached, not necessarily that of the first.
    cUI_Scene* scene = element != nullptr ? element->GetScene() : nullptr;
    if (scene == nullptr) return cID();
    cID context;
    if (scene->GetFlowNode() != nullptr) context = scene->GetFlowNode()->Get_Context_ID();
    // Neither fallback is checked against `type`, so callers can receive an ID of another type.
    if (context.GetTypeIndex() == 0 || context.GetItemIndex() == 0) context = scene->GetSelectedID();
    return context;
}

namespace {
bool NDS_ID_Complete(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }
// A fallback may replace the ID: it is incomplete and not a plain number of the NDS type.
bool NDS_ID_Replaceable(cID id) { return !NDS_ID_Complete(id) && id.GetTypeIndex() != UI_KTCORE_TYPEID_NDS; }
cID NDS_ID_FlowContext(const cUI_Scene* scene) {
    return scene != nullptr && scene->GetFlowNode() != nullptr ? scene->GetFlowNode()->Get_Context_ID() : cID();
}
}  // namespace

cID cNDS_ID::ResolveSourceID(const cNDS_Prime* record) {
    // 255 means no channel. With a channel set, its value is final and neither the record nor the
    // links are looked at.
    if (watch_context != 255) {
        const cUI_System* ui = cUI_System::Get();
        return ui != nullptr ? ui->GetContext(watch_context) : cID();
    }
    if (record == nullptr || record->element == nullptr) return cID();
    cUI_Scene* scene = record->element->GetScene();
    if (cUI_Base* linked = GetLinkedElement(scene)) {
        const cNDS_Store* store = linked->GetStore();
        cID source;
        // The row offset goes before the selection slot, and the slot before the fixed row. An
        // offset without a typed store leaves the source null, so the flow's context may still
        // fill it.
        if (extra_offset != -1) {
            if (store != nullptr && store->GetTyped() != nullptr) {
                // No fallback: a row past the list shows nothing rather than the flow's object.
                const int64_t row = static_cast<int64_t>(linked->GetDataIndex()) + extra_offset;
                // The row is summed in 64 bits so that it cannot wrap before the range test.
                // Selected row 3 with offset 2 reads item 5; in a list of 5 items that is past the
                // end and gives a null ID.
                const cBPC_Filter<cID>* ids = store->Get_ID_List();
                if (ids == nullptr || row < 0 || row >= ids->GetCount()) return cID();
                const cID item = ids->GetItems()[row];
                return NDS_ID_Complete(item) ? item : cID();
            }
        } else if (selection_slot != -1) {
            // An empty or absent store falls back to the linked element's own field.
            source = store != nullptr && store->GetCount() > 0 ? cID::FromValue(store->GetSelectedAt(selection_slot))
                                                               : linked->GetLinkedField();
        } else if (store != nullptr && store->GetCount() > 0) {
            source = cID::FromValue(store->GetAt(data_offset));
        }
        // With a linked element the search ends here: the scene's selected ID and the current user
        // are not tried.
        if (NDS_ID_Replaceable(source) && scene != nullptr && scene->GetFlowNode() != nullptr)
            source = NDS_ID_FlowContext(scene);
        return source;
    }
    cID source = cID::FromValue(linked_value);
    // A plain number given to the element is never taken for the user.
    const bool number = source.GetTypeIndex() == UI_KTCORE_TYPEID_NDS;
    if (NDS_ID_Replaceable(source) && scene != nullptr && scene->GetFlowNode() != nullptr)
        source = NDS_ID_FlowContext(scene);
    // This tests completeness alone, so an NDS-type value with item 0 can be replaced here, though
    // not by the flow's context above.
    if (!NDS_ID_Complete(source) && scene != nullptr) source = scene->GetSelectedID();
    // `number` was taken from the given value because the source may have been replaced since; it
    // still keeps the user out.
    if (!number && NDS_ID_Replaceable(source)) {
        const cUI_CoreLink* core = UI_GetCoreLink();
        if (core != nullptr) source = core->GetCurrentUserID();
    }
    return source;
}

std::unique_ptr<cNDS_ID> cNDS_ID::Clone() const {
    std::unique_ptr<cNDS_ID> copy(new (std::nothrow) cNDS_ID());
    // The copy has no cached element and a walk stamp of 0, so it looks up its link for itself.
    if (copy != nullptr) copy->Assign(*this);
    return copy;
}

const cNDS_Field_Entry* cNDS_ID::Get_Field_Entry() const {
    const cNDS_System* nds = cNDS_System::Get();
    // The field is key bits 6 to 16: a key whose low bits are 0x102 has context 2 and field 4.
    return nds != nullptr ? nds->Get_Field_Entry(GetField()) : nullptr;
}
