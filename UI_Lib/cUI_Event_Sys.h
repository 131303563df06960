/** @file cUI_Event_Sys.h An element's event system: its event blocks, run in list order each time step. */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cUI_EVB.h"
#include "cUI_EventSystem.h"

class cUI_Event_Sys : public cUI_EventSystem {
public:
    // Bit 0: the last step stopped; further steps are skipped until a first step.
    enum : uint32_t { SF_STOPPED = 1u << 0 };

    explicit cUI_Event_Sys(cUI_Base* owner) : owner(owner) {}
    ~cUI_Event_Sys() override;

    // The maker the UI system installs: every element with event blocks gets one.
    static cUI_EventSystem* Make(cUI_Base* owner) { return new cUI_Event_Sys(owner); }

    // --- what the element asks ---
    cUI_EventSystem* Clone(cUI_Base* new_owner) const override;
    // Every block deleted; the owner set again.
    void ResetBlocks(cUI_Base* new_owner) override;
    bool ReadBlocks(cBPC_Reader& file, int32_t count) override;
    void RunStep(float time, float step, int32_t first) override { RunBlocks(time, step, first); }
    void RestartBlock(int32_t id) override;
    void SetBlockClock(int32_t id, float t) override;
    void StopAll() override;
    void SetAllClocks(float value) override;
    void SetAspect(int32_t a, int32_t b) override;
    cUI_EVB* FindBlock(int32_t id) override;
    bool IsRunning(int32_t id) override;
    bool Restart(int32_t id, bool running) override;
    void Activate() override;
    void Rearm() override { SetOwner(owner); }
    void ReplaceID(cID from, cID to) override;

    // One time step: the running blocks in list order; 4 once a block answers 4 (then until a first step).
    int32_t RunBlocks(float time, float step, int32_t first);
    // Takes the block: 1; refused (0, the block deleted) for null and for an id of 1-999 already held.
    int32_t AddBlock(cUI_EVB* block);
    // Copies of the other system's blocks whose ids this one does not hold yet.
    void CopyFrom(const cUI_Event_Sys& other);
    void Clear();
    void SetOwner(cUI_Base* element);
    cUI_Base* GetOwner() const { return owner; }
    uint32_t GetFlags() const { return flags; }
    size_t GetBlockCount() const { return blocks.size(); }
    cUI_EVB* GetBlock(size_t i) const { return i < blocks.size() ? blocks[i].get() : nullptr; }

private:
    uint32_t flags = 0;
    std::vector<std::unique_ptr<cUI_EVB>> blocks;
    cUI_Base* owner = nullptr;
};
