/** @file cNDS_ID.cpp The element's data binding: reset, copy, the node header's binding block, linked elements. */
#include "cNDS_ID.h"

#include "BPC_Bytes.h"
#include "cUI_Base.h"
#include "cUI_FlowLink.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"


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
    if (&other == this) return *this;
    Reset();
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
    key = BPC_PutBits(key, 0, 17, BPC_Bits(word0, 0, 17));
    data_offset = static_cast<int32_t>(BPC_Bits(word0, 17, 10));
    key = BPC_PutBits(key, 17, 7, BPC_Bits(word4, 0, 7));
    constexpr int32_t kKeyBits[] = {24, 25, 27, 28, 29, 30};
    for (int32_t i = 0; i < 6; ++i) key = BPC_PutBits(key, kKeyBits[i], 1, BPC_Bits(word4, 7 + i, 1));
    linked_value = BPC_GetU32(block + 8);
    linked_id = cID::FromValue(BPC_GetU32(block + 12));
    focus_target = cID::FromValue(BPC_GetU32(block + 16));
    target_id = cID::FromValue(BPC_GetU32(block + 20));
    selection_slot = BPC_GetI32(block + 24);
    context_slot = BPC_GetI32(block + 28);
    const int32_t period = BPC_GetI32(block + 32);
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
    if (cached_linked != nullptr && cached_linked->GetElementID() == linked_id) return cached_linked;
    cached_linked = scene != nullptr ? scene->FindElementByID(linked_id) : nullptr;
    return cached_linked;
}

void cNDS_ID::BumpChainCounters() {
    // A chain that comes back on itself is walked once round: each binding remembers the walk that last visited it.
    const uint32_t walk = NextWalk();
    for (cUI_Base* e = cached_linked; e != nullptr; e = e->GetNDSID().cached_linked) {
        cNDS_ID& b = e->GetNDSID();
        if (b.walk_stamp == walk) break;
        b.walk_stamp = walk;
        b.AddChange();
    }
}

cNDS_ID& cNDS_ID::Rebind() {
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
        if (own.GetTypeIndex() == type) return own;
        cUI_Base* linked = binding->GetLinkedElement(element->GetScene());
        if (linked == nullptr) break;
        element = linked;
        binding = &linked->GetNDSID();
    }
    cUI_Scene* scene = element != nullptr ? element->GetScene() : nullptr;
    if (scene == nullptr) return cID();
    cID context;
    if (scene->GetFlowNode() != nullptr) context = scene->GetFlowNode()->Get_Context_ID();
    if (context.GetTypeIndex() == 0 || context.GetItemIndex() == 0) context = scene->GetSelectedID();
    return context;
}
