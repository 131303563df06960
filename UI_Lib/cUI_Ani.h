/** @file cUI_Ani.h One animation command: its time window on the sequence's clock, channel, type code and its run. */
#pragma once

#include <cstdint>
#include <string>

#include "ZVec3f.h"
#include "cID.h"

class cBPC_Reader;
class cUI_Ani_Sys;
class cUI_Base;

// The 8-byte header in front of every command's payload in the command stream.
struct cUI_AniHeader {
    int16_t start = 0;
    int16_t end = 1;
    uint32_t flags = 0;  // bits 0-3 channel, bits 4-9 type code

    uint8_t Channel() const { return static_cast<uint8_t>(flags & 15u); }
    uint8_t Code() const { return static_cast<uint8_t>((flags >> 4) & 63u); }
};

class cUI_Ani {
public:
    // What a run answers: an error (tried again next step), go on, rewind to where the step began, stop here.
    enum : int32_t { RESULT_ERROR = 0, RESULT_GO_ON = 1, RESULT_REWIND = 2, RESULT_STOP = 3 };

    cUI_Ani(uint8_t code, uint8_t channel) : channel(channel), code(code) {}
    virtual ~cUI_Ani() = default;
    cUI_Ani(const cUI_Ani&) = delete;
    cUI_Ani& operator=(const cUI_Ani&) = delete;

    // A command of the same class with the same fields; its sequence is set by the copying sequence.
    virtual cUI_Ani* Clone() const = 0;
    // Channel, code, times and the class's own fields; nothing on itself.
    virtual void CopyFrom(const cUI_Ani& other) {
        if (&other != this) CopyBase(other);
    }
    virtual void Reset() { SetTimes(0, 1); }

    // Called for every command in every update step after its window test.
    virtual int32_t Tick(float) { return RESULT_GO_ON; }
    // The command's effect at the sequence's time.
    virtual int32_t Run(float, float) { return RESULT_GO_ON; }
    // The header's fields, then the class's fields from its payload.
    virtual void Read(const cUI_AniHeader& header, cBPC_Reader& payload);

    // Element references: an old ID replaced by a new one (the previous ID returned); item indexes translated.
    virtual cID SwapTarget(cID, cID) { return cID(); }
    virtual cID ReplaceTarget(cID, cID) { return cID(); }
    virtual void RemapTarget() {}
    // The element the command names, or an empty ID.
    virtual cID GetTargetID() const { return cID(); }
    // Screen positions authored for one layout scaled for another.
    virtual void SetAspect(int32_t, int32_t) {}

    int16_t GetStartTime() const { return start; }
    void SetStartTime(int16_t t) { start = t; }
    int16_t GetEndTime() const { return end; }
    void SetEndTime(int16_t t) { end = t; }
    int32_t GetDuration() const { return static_cast<int32_t>(end) - static_cast<int32_t>(start); }
    void SetTimes(int16_t s, int16_t e) {
        start = s;
        end = e;
    }
    uint8_t GetChannel() const { return channel; }
    uint8_t GetTypeCode() const { return code; }
    cUI_Ani_Sys* GetSequence() const { return sequence; }
    void SetSequence(cUI_Ani_Sys* value) { sequence = value; }

protected:
    void CopyBase(const cUI_Ani& other);
    // The instant rule: the sequence's clocks at the end of the window, so the command runs once per pass through it.
    void ApplyInstant();
    // The element the sequence acts on, or null.
    cUI_Base* GetElement() const;
    // A new command of the class with this one's fields.
    template <class T>
    static cUI_Ani* CloneAs(const T& self) {
        T* copy = new T();
        copy->CopyFrom(self);
        return copy;
    }
    // An ID of another element names one only with both halves set.
    static bool IsValidTarget(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }
    // The element with the ID in the scene of the sequence's element, or null.
    cUI_Base* FindTarget(cID id) const;
    // Menus run (UI state 3): the commands that act only then.
    static bool MenusRun();
    // A text given by its index in the string table of the element's scene: index 0, or no element yet (the menu
    // file is being read), keeps `text`.
    void ResolveText(uint32_t index, std::string& text, bool& has_text) const;
    static ZVec3f ReadVec3(cBPC_Reader& payload);
    // A layout authored for 1280x720 shown at 720x576 (a = 1, b = 0): screen x and y scaled, z kept.
    static void ScaleForAspect(ZVec3f& p, int32_t a, int32_t b);

private:
    cUI_Ani_Sys* sequence = nullptr;
    int16_t start = 0;
    int16_t end = 1;
    uint8_t channel;
    uint8_t code;
};
