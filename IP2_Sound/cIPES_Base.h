/** @file cIPES_Base.h One playing sound: volumes with a fade towards a target, its handle, reader and source. */
#pragma once

#include <cstdint>

class cIPES_Format;
class cRM_Sound;

class cIPES_Base {
public:
    static constexpr float DEFAULT_FADE_STEP = 0.001f;

    cIPES_Base() { cIPES_Base::Reset(); }
    virtual ~cIPES_Base() = default;
    cIPES_Base(const cIPES_Base&) = delete;
    cIPES_Base& operator=(const cIPES_Base&) = delete;

    virtual void Reset();
    // One pass of the stream thread; the system retires the sound once it is inactive.
    virtual void Update() {}
    virtual void Stop() {}
    // Starts the resource's sound; a resource it cannot play leaves the sound inactive.
    virtual void Play(cRM_Sound* resource, bool loop, float volume, float target, uint32_t group) = 0;

    bool IsActive() const { return active != 0; }
    int32_t GetHandle() const { return handle; }
    void SetHandle(int32_t value) { handle = value; }
    float GetVolume() const { return volume; }
    float GetTarget() const { return target; }
    void SetTarget(float value) { target = value; }
    float GetFadeStep() const { return fade_step; }
    void SetFadeStep(float value) { fade_step = value; }
    float GetAppliedGain() const { return applied_gain; }
    uint32_t GetGroup() const { return group; }
    uint32_t GetSource() const { return source; }
    bool IsLooping() const { return loop != 0; }

protected:
    // Nothing (false) unless the resource is of the streamed kind asked for and has its reader loaded.
    // Otherwise clamps and stores the play values, marks the sound active (the applied gain takes the
    // group's master) and generates its source.
    bool Start(cRM_Sound* resource, bool streamed, bool loop, float volume, float target, uint32_t group);
    // The master volume of this sound's group.
    float Master() const;

    uint32_t active = 0;
    uint32_t loop = 0;
    float volume = 1.0f;
    float target = 1.0f;
    float fade_step = DEFAULT_FADE_STEP;
    int32_t handle = -1;
    cIPES_Format* reader = nullptr;
    cRM_Sound* resource = nullptr;
    uint32_t group = 0;
    float applied_gain = 1.0f;
    uint32_t source = 0;
};
