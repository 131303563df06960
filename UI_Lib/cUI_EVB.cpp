/** @file cUI_EVB.cpp The event block base: reset, copy, reading a block's header and making the block of its kind. */
#include "cUI_EVB.h"

#include <memory>

#include "cBPC_Reader.h"
#include "cUI_Base.h"
#include "cUI_EVB_L.h"
#include "cUI_EVB_S.h"
#include "cUI_Event_Sys.h"

// Holds what both kinds of event block share and builds the right kind from a file.
// CreateFromStream reads the header, picks the Lua or sequence class and lets its Read take the
// body; the owner is reached through the block's system.
void cUI_EVB::Reset() {
    flags &= ~(BF_RUNNING | BF_NOT_IMMEDIATE | BF_COPIED);
    id = 0;
    params[0] = params[1] = 0;
    params[2] = -1;
}

void cUI_EVB::CopyFrom(const cUI_EVB& other) {
    if (&other == this) return;
    // Flag bits outside these three stay as the target had them.
    flags = (flags & ~(BF_RUNNING | BF_NOT_IMMEDIATE | BF_COPIED)) | (other.flags & (BF_RUNNING | BF_NOT_IMMEDIATE));
    id = other.id;
    for (int i = 0; i < 3; ++i) params[i] = other.params[i];
}

bool cUI_EVB::Read(cBPC_Reader& file) { return file.IsOK(); }

cUI_EVB* cUI_EVB::CreateFromStream(cBPC_Reader& file, cUI_Event_Sys* system) {
    const uint32_t id_word = file.U32("event block id");
    const uint32_t kind = file.U32("event block kind");
    if (!file.IsOK()) return nullptr;
    std::unique_ptr<cUI_EVB> block;
    if (kind != 0) block = std::make_unique<cUI_EVB_L>();
    else block = std::make_unique<cUI_EVB_S>();
    block->SetSystem(system);
    // Only the low 16 bits count: 0x00010005 gives id 5.
    block->SetID(static_cast<int32_t>(id_word & 0xFFFFu));
    if (!block->Read(file)) return nullptr;
    // The caller owns the block; a failed Read frees it instead.
    return block.release();
}

cUI_Base* cUI_EVB::GetOwnerElement() const { return system != nullptr ? system->GetOwner() : nullptr; }

cID cUI_EVB::GetOwnerID() const {
    const cUI_Base* owner = GetOwnerElement();
    return owner != nullptr ? owner->GetElementID() : cID();
}
