/** @file cIPES_System.h The sound system: OpenAL device, the playing sounds by handle, volume groups, stream thread. */
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "cBPC_Thread_PC.h"
#include "cID.h"

class cIPES_Base;

class cIPES_System {
public:
    static constexpr int32_t HANDLE_LIMIT = 99999999;

    cIPES_System();
    // Stops and joins the stream thread before any sound is freed.
    ~cIPES_System();
    cIPES_System(const cIPES_System&) = delete;
    cIPES_System& operator=(const cIPES_System&) = delete;

    // The program's one sound system.
    static cIPES_System& Get();

    // Opens the default device unless sound is disabled; no device leaves sound off without an error.
    int32_t Initialise();
    int32_t OpenDevice();
    int32_t StartStreamThread();
    // Handles of started sounds, or -1 when sound is off or the resource does not exist.
    int32_t PlaySound(cID resource, bool loop, float volume, float target);
    int32_t PlayMusic(cID resource, bool loop, float volume, float target);
    int32_t PlaySoundByID(uint16_t kind, uint16_t number, bool loop, float volume, float target);
    int32_t PlayMusicByID(uint16_t kind, uint16_t number, bool loop, float volume, float target);
    void StopSound(int32_t handle);
    void FadeOut(int32_t handle, float step);
    // The sound is the stream thread's too: hold Lock() while using it.
    cIPES_Base* FindSound(int32_t handle);
    // 1 while the sound plays; 0 once it has finished or when there is no such sound.
    int32_t GetSoundState(int32_t handle);
    int32_t NextHandle();
    // One pass over the playing sounds (the stream thread's work).
    void Update();
    void StopAll();
    void Disable();
    // The exit's work: thread stopped and joined, sounds freed, context and device closed.
    void Shutdown();

    // "nosound" on the command line: Initialise opens nothing.
    void SetCommandLineDisabled(bool on) { command_line_disabled = on; }
    bool IsEnabled() const { return (flags & FLAG_ENABLED) != 0; }
    bool IsInitialised() const { return (flags & FLAG_INITIALISED) != 0; }
    // Group 0 sounds, group 1 music; 0 to 1.
    float GetMasterVolume(uint32_t group) const { return group < 2 ? master[group].load() : 0.0f; }
    void SetMasterVolume(uint32_t group, float value) {
        if (group < 2) master[group].store(value);
    }
    int32_t GetHandleCounter() const { return handle_counter; }
    void SetHandleCounter(int32_t value) { handle_counter = value; }
    size_t GetPlayingCount();
    cBPC_Thread_PC& GetThread() { return thread; }
    std::recursive_mutex& Lock() { return lock; }

private:
    static constexpr uint32_t FLAG_ENABLED = 1;
    static constexpr uint32_t FLAG_INITIALISED = 2;

    int32_t Play(cID resource, bool loop, float volume, float target, uint32_t group);
    cIPES_Base* Find(int32_t handle);
    static void ThreadUpdate(cBPC_Thread_PC* record);

    uint32_t flags = 0;
    std::vector<cIPES_Base*> playing;
    std::atomic<float> master[2] = {0.5f, 0.5f};
    int32_t handle_counter = 0;
    void* device = nullptr;
    void* context = nullptr;
    cBPC_Thread_PC thread;
    std::recursive_mutex lock;
    bool command_line_disabled = false;
};
