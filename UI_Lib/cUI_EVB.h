/** @file cUI_EVB.h An event block: an event id, its running state, the three parameters of the message that started it. */
#pragma once

#include <cstdint>

#include "cID.h"

class cBPC_Reader;
class cUI_Base;
class cUI_Event_Sys;

class cUI_EVB {
public:
    // Block flags.
    enum : uint32_t { BF_RUNNING = 1u << 0, BF_NOT_IMMEDIATE = 1u << 1, BF_COPIED = 1u << 2 };
    // What a run answers.
    enum : int32_t { RUN_FAILED = 0, RUN_RUNNING = 1, RUN_REWOUND = 2, RUN_FINISHED = 3, RUN_STOPPED = 4 };
    static constexpr int32_t MAX_ID = 999;
    static constexpr uint32_t HEADER_SIZE = 8;

    cUI_EVB() { cUI_EVB::Reset(); }
    virtual ~cUI_EVB() = default;
    cUI_EVB(const cUI_EVB&) = delete;
    cUI_EVB& operator=(const cUI_EVB&) = delete;

    // Running and immediate bits, id and parameters; the copied bit cleared.
    virtual void CopyFrom(const cUI_EVB& other);
    // A copy of the block, or null for a block of no kind.
    virtual cUI_EVB* Clone() const { return nullptr; }
    virtual void Reset();
    virtual bool IsLua() const { return false; }
    virtual bool IsSequence() const { return false; }
    virtual int32_t Run(float, float) { return RUN_STOPPED; }
    // The commands' element numbers as the element index pool now has them.
    virtual void RemapTargets() {}
    virtual void StopSounds() {}
    virtual void ReplaceID(cID, cID) {}
    virtual void SetAspect(int32_t, int32_t) {}
    virtual void SetClock(float) {}
    // The block's body at the file's position; false (the file's failure recorded) when it does not fit.
    virtual bool Read(cBPC_Reader& file);
    // The element whose system holds the block: it acts on it.
    virtual void SetElement(cUI_Base*) {}

    // The 8-byte header (id, kind: 0 a sequence, else Lua) and the body; null when the file fails.
    static cUI_EVB* CreateFromStream(cBPC_Reader& file, cUI_Event_Sys* system);

    // The owner of the block's system, or null; its ID, or the null ID.
    cUI_Base* GetOwnerElement() const;
    cID GetOwnerID() const;

    int32_t GetID() const { return id; }
    void SetID(int32_t value) { id = value; }
    uint32_t GetFlags() const { return flags; }
    bool IsRunning() const { return (flags & BF_RUNNING) != 0; }
    void SetRunning(bool on) { flags = on ? (flags | BF_RUNNING) : (flags & ~BF_RUNNING); }
    void SetFlags(uint32_t value) { flags = value; }
    cUI_Event_Sys* GetSystem() const { return system; }
    void SetSystem(cUI_Event_Sys* value) { system = value; }
    void SetParams(int32_t a, int32_t b, int32_t c) {
        params[0] = a;
        params[1] = b;
        params[2] = c;
    }
    const int32_t* GetParams() const { return params; }

protected:
    uint32_t flags = 0;
    int32_t id = 0;
    cUI_Event_Sys* system = nullptr;
    int32_t params[3] = {0, 0, -1};
};
