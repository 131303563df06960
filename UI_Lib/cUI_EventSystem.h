/** @file cUI_EventSystem.h What an element asks of its event system (its event blocks); cUI_Event_Sys is the game's. */
#pragma once

#include <cstdint>

#include "cID.h"

class cBPC_Reader;
class cUI_Base;
class cUI_EVB;

class cUI_EventSystem {
public:
    virtual ~cUI_EventSystem() = default;
    // A new system with copies of this one's blocks, owned by `owner`.
    virtual cUI_EventSystem* Clone(cUI_Base* owner) const = 0;
    // Every block back to its reset state; the owner set again.
    virtual void ResetBlocks(cUI_Base* owner) = 0;
    // Reads `count` blocks at the file's position; false (the file's failure recorded) when they do not fit.
    virtual bool ReadBlocks(cBPC_Reader& file, int32_t count) = 0;
    // Runs the running blocks for one time step.
    virtual void RunStep(float time, float step, int32_t first) = 0;
    // Restarts the block with this id: clock 0, run once at time 0 with step 1.
    virtual void RestartBlock(int32_t id) = 0;
    // The block with this id: its clock set to t (t >= 0), or stopped (t = -1).
    virtual void SetBlockClock(int32_t id, float t) = 0;
    // Clears the running bit of every block.
    virtual void StopAll() = 0;
    // Every block's clock setter with this value.
    virtual void SetAllClocks(float value) = 0;
    // The element's aspect correction, passed on to the blocks.
    virtual void SetAspect(int32_t a, int32_t b) = 0;
    // The block with this id (1-999), or null.
    virtual cUI_EVB* FindBlock(int32_t id) = 0;
    // The block's running bit; false without the block.
    virtual bool IsRunning(int32_t id) = 0;
    // The block's time set to 0 and its running bit to `running`; false without the block.
    virtual bool Restart(int32_t id, bool running) = 0;
    // The blocks' Lua processes ended (the element activated).
    virtual void Activate() = 0;
    // Every block re-armed when its scene becomes current.
    virtual void Rearm() = 0;
    // Element IDs in the blocks equal to `from` become `to`.
    virtual void ReplaceID(cID from, cID to) = 0;
};

// Makes the event system of an element whose node header announces event blocks; null when none can be made.
using UI_EventSystemMaker = cUI_EventSystem* (*)(cUI_Base* owner);
void UI_SetEventSystemMaker(UI_EventSystemMaker maker);
UI_EventSystemMaker UI_GetEventSystemMaker();
