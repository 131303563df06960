/** @file cUI_Event_Sys.cpp An element's event blocks: reading, adding, copying, running each step, restarting. */
#include "cUI_Event_Sys.h"

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cUI_Base.h"
#include "cUI_EVB.h"
#include "cUI_EVB_L.h"
#include "cUI_Scene.h"

// Owns an element's event blocks and runs them in list order at each time step. Blocks enter
// through AddBlock, whether read from a file, copied from another system or added directly, and
// there they receive their back pointers to this system and its element. The owner must belong to
// a scene before a step can run anything. A block that answers RUN_STOPPED halts the whole system
// through a shared flag, and later steps are skipped until one is marked as first.
cUI_Event_Sys::~cUI_Event_Sys() { Clear(); }

void cUI_Event_Sys::Clear() {
    blocks.clear();
    flags = 0;
}

// Blocks hold their own pointers to system and element, so these are rewritten along with the
// owner; Rearm uses this with the unchanged owner.
void cUI_Event_Sys::SetOwner(cUI_Base* element) {
    owner = element;
    for (auto& block : blocks) {
        block->SetSystem(this);
        block->SetElement(element);
    }
}

cUI_EventSystem* cUI_Event_Sys::Clone(cUI_Base* new_owner) const {
    auto* copy = new cUI_Event_Sys(new_owner);
    copy->CopyFrom(*this);
    return copy;
}

void cUI_Event_Sys::ResetBlocks(cUI_Base* new_owner) {
    Clear();
    SetOwner(new_owner);
}

int32_t cUI_Event_Sys::AddBlock(cUI_EVB* block) {
    if (block == nullptr) return 0;
    // Ownership is taken before the duplicate test, so a refused block is freed on return and the
    // caller must not touch it again.
    std::unique_ptr<cUI_EVB> owned(block);
    // A second block of an id is refused (and freed): messages only ever reach the first.
    if (block->GetID() >= 1 && block->GetID() <= cUI_EVB::MAX_ID && FindBlock(block->GetID()) != nullptr) return 0;
    block->SetSystem(this);
    block->SetElement(owner);
    blocks.push_back(std::move(owned));
    return 1;
}

bool cUI_Event_Sys::ReadBlocks(cBPC_Reader& file, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        cUI_EVB* block = cUI_EVB::CreateFromStream(file, this);
        if (block == nullptr) return false;
        // A refused duplicate does not end the loop: its record has been read already, so reading
        // goes on with the next block.
        AddBlock(block);
    }
    return file.IsOK();
}

void cUI_Event_Sys::CopyFrom(const cUI_Event_Sys& other) {
    // Copying from itself would append to the list while the loop walks it.
    if (&other == this) return;
    for (const auto& block : other.blocks) {
        cUI_EVB* copy = block->Clone();
        if (copy != nullptr) AddBlock(copy);
    }
}

cUI_EVB* cUI_Event_Sys::FindBlock(int32_t id) {
    if (id < 1 || id > cUI_EVB::MAX_ID) return nullptr;
    for (auto& block : blocks)
        if (block->GetID() == id) return block.get();
    return nullptr;
}

// The result is that of the last block run, or RUN_RUNNING when none was running.
int32_t cUI_Event_Sys::RunBlocks(float time, float step, int32_t first) {
    if (first != 0) {
        flags &= ~SF_STOPPED;
    } else if ((flags & SF_STOPPED) != 0) {
        return cUI_EVB::RUN_STOPPED;
    }
    cUI_Scene* scene = owner != nullptr ? owner->GetScene() : nullptr;
    if (scene == nullptr) return cUI_EVB::RUN_STOPPED;
    int32_t result = cUI_EVB::RUN_RUNNING;
    // By index: a block may add blocks to its own system while it runs.
    for (size_t i = 0; i < blocks.size(); ++i) {
        cUI_EVB* block = blocks[i].get();
        if (!block->IsRunning()) continue;
        result = block->Run(time, step);
        // A dispatch stop ends this step only; the stopped flag is left alone, so the next step
        // runs the blocks again.
        if (scene->IsDispatchStopped()) return cUI_EVB::RUN_STOPPED;
        if (result == cUI_EVB::RUN_STOPPED) {
            flags |= SF_STOPPED;
            return cUI_EVB::RUN_STOPPED;
        }
    }
    return result;
}

void cUI_Event_Sys::RestartBlock(int32_t id) {
    cUI_EVB* block = FindBlock(id);
    if (block == nullptr) return;
    block->SetClock(0);
    // Runs the block directly, whatever its running bit or the system's stopped flag says.
    block->Run(0, 1);
}

void cUI_Event_Sys::SetBlockClock(int32_t id, float t) {
    cUI_EVB* block = FindBlock(id);
    if (block == nullptr) return;
    if (t >= 0) {
        // A t of 2.5 sets the clock to 2.5, -1 rewinds and stops the block, and another negative
        // such as -0.5 changes nothing.
        block->SetClock(t);
    } else if (t == -1) {
        block->SetClock(0);
        block->SetRunning(false);
    }
}

void cUI_Event_Sys::StopAll() {
    for (auto& block : blocks) block->SetRunning(false);
}

void cUI_Event_Sys::SetAllClocks(float value) {
    for (auto& block : blocks) block->SetClock(value);
}

void cUI_Event_Sys::SetAspect(int32_t a, int32_t b) {
    for (auto& block : blocks) block->SetAspect(a, b);
}

bool cUI_Event_Sys::IsRunning(int32_t id) {
    const cUI_EVB* block = FindBlock(id);
    return block != nullptr && block->IsRunning();
}

bool cUI_Event_Sys::Restart(int32_t id, bool running) {
    cUI_EVB* block = FindBlock(id);
    if (block == nullptr) return false;
    block->SetClock(0);
    // Written after the clock, so the caller's value is the one that remains.
    block->SetRunning(running);
    return true;
}

void cUI_Event_Sys::Activate() {
    // The cast relies on IsLua being true only for cUI_EVB_L blocks.
    for (auto& block : blocks)
        if (block->IsLua()) static_cast<cUI_EVB_L*>(block.get())->EndProcess();
}

void cUI_Event_Sys::ReplaceID(cID from, cID to) {
    for (auto& block : blocks) block->ReplaceID(from, to);
}
