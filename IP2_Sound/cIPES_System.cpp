/** @file cIPES_System.cpp The sound system: device start, plays by resource, handles, the pass the stream thread runs. */
#include "cIPES_System.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "cBPC_Error.h"
#include "cIPES_Sample.h"
#include "cIPES_Stream.h"
#include "cRM_Sound.h"
#include "cRM_System.h"

// Turns resource ids into playing sounds and keeps them in one list, found by handle. Initialise
// opens the device and sets the flags that the other calls test; Play creates a sample or a stream
// and lists it; Update gives each listed sound a pass and deletes those no longer active.
// StartStreamThread makes a thread run Update, so access to the list goes through the recursive
// lock. The list owns its sounds, and Shutdown takes everything down in a fixed order.
cIPES_System::cIPES_System() = default;

cIPES_System::~cIPES_System() { Shutdown(); }

cIPES_System& cIPES_System::Get() {
    static cIPES_System system;
    return system;
}

void cIPES_System::Shutdown() {
    // Comes first and without holding the lock: the thread's pass takes that lock, so joining it
    // while holding it could wait forever.
    thread.Stop();
    flags = 0;
    handle_counter = 0;
    // Sounds release their OpenAL sources and buffers here, which needs the context that is
    // destroyed below.
    StopAll();
    if (context != nullptr) {
        // A context must not be current when it is destroyed.
        if (alcGetCurrentContext() == static_cast<ALCcontext*>(context)) alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context));
        context = nullptr;
    }
    if (device != nullptr) {
        alcCloseDevice(static_cast<ALCdevice*>(device));
        device = nullptr;
    }
}

int32_t cIPES_System::Initialise() {
    // Only the flags are cleared; a device and context left from before are kept and reused by
    // OpenDevice.
    flags = 0;
    handle_counter = 0;
    StopAll();
    if (command_line_disabled) return BPC_Error().GetCurrent();
    OpenDevice();
    if (!BPC_ISFATAL() && IsInitialised()) {
        flags |= FLAG_ENABLED;
        // Both groups return to half volume, so a master volume set before Initialise is lost.
        master[0].store(0.5f);
        master[1].store(0.5f);
    }
    return BPC_Error().GetCurrent();
}

int32_t cIPES_System::OpenDevice() {
    if (IsInitialised()) return BPC_Error().GetCurrent();
    if (device == nullptr) {
        device = alcOpenDevice(nullptr);
        if (device == nullptr) return BPC_Error().GetCurrent();  // no device: sound stays off, quietly
    }
    if (context == nullptr) {
        context = alcCreateContext(static_cast<ALCdevice*>(device), nullptr);
        if (context == nullptr) {
            // Closed again so that a later call starts over with a new device.
            alcCloseDevice(static_cast<ALCdevice*>(device));
            device = nullptr;
            return BPC_SETERROR(BPC_ERR_SOUND_CONTEXT);
        }
    }
    alcMakeContextCurrent(static_cast<ALCcontext*>(context));
    flags |= FLAG_INITIALISED;
    return BPC_Error().GetCurrent();
}

// A plain static function for the thread to call; it reaches the system through Get.
void cIPES_System::ThreadUpdate(cBPC_Thread_PC*) { Get().Update(); }

int32_t cIPES_System::StartStreamThread() {
    if (!IsEnabled()) return BPC_Error().GetCurrent();
    // The thread is created once; later calls only set it to work again.
    if (thread.GetHandle() == 0) thread.Start(ThreadUpdate);
    thread.SetState(BPC_THREAD_WORK);
    return BPC_Error().GetCurrent();
}

int32_t cIPES_System::NextHandle() {
    // Handles run from 0 to 99999998, so -1 stays free for failure. After 99999998 comes 0, while
    // the first handle after a reset is 1.
    handle_counter = (handle_counter + 1) % HANDLE_LIMIT;
    return handle_counter;
}

int32_t cIPES_System::Play(cID id, bool loop, float volume, float target, uint32_t group) {
    if (!IsEnabled()) return -1;
    cRM_System* resources = cRM_System::GetCurrent();
    cRM_Resource* found = resources ? resources->FindResource(id) : nullptr;
    // The kind check is what makes the downcast below valid.
    if (found == nullptr || found->GetKind() != RESOURCE_SOUND) return -1;
    cRM_Sound* resource = static_cast<cRM_Sound*>(found);
    cIPES_Base* sound = resource->IsStreamed() ? static_cast<cIPES_Base*>(new cIPES_Stream())
                                               : static_cast<cIPES_Base*>(new cIPES_Sample());
    std::lock_guard<std::recursive_mutex> hold(lock);
    // The sound is listed even if it could not start. Its caller gets a handle, and the next
    // Update finds it inactive and deletes it.
    sound->Play(resource, loop, volume, target, group);
    sound->SetHandle(NextHandle());
    playing.push_back(sound);
    return sound->GetHandle();
}

int32_t cIPES_System::PlaySound(cID id, bool loop, float volume, float target) {
    return Play(id, loop, volume, target, 0);
}

int32_t cIPES_System::PlayMusic(cID id, bool loop, float volume, float target) {
    // Music volumes are clamped, so 2.0 becomes 1.0 and -1.0 becomes 0.0; PlaySound passes its
    // values on as given.
    return Play(id, loop, std::clamp(volume, 0.0f, 1.0f), std::clamp(target, 0.0f, 1.0f), 1);
}

int32_t cIPES_System::PlaySoundByID(uint16_t kind, uint16_t number, bool loop, float volume, float target) {
    return PlaySound(cID(kind, number), loop, volume, target);
}

int32_t cIPES_System::PlayMusicByID(uint16_t kind, uint16_t number, bool loop, float volume, float target) {
    return PlayMusic(cID(kind, number), loop, volume, target);
}

// Callers hold the lock while they search and while they use the result.
cIPES_Base* cIPES_System::Find(int32_t handle) {
    for (cIPES_Base* s : playing)
        if (s->GetHandle() == handle) return s;
    return nullptr;
}

void cIPES_System::StopSound(int32_t handle) {
    if (!IsEnabled()) return;
    std::lock_guard<std::recursive_mutex> hold(lock);
    // The stopped sound stays in the list until the next Update deletes it, so pointers to it
    // remain valid until then.
    if (cIPES_Base* s = Find(handle)) s->Stop();
}

void cIPES_System::FadeOut(int32_t handle, float step) {
    if (!IsInitialised()) return;
    std::lock_guard<std::recursive_mutex> hold(lock);
    if (cIPES_Base* s = Find(handle)) {
        // Only records the goal and the step; any change of volume is left to later Update passes.
        s->SetTarget(0.0f);
        s->SetFadeStep(step);
    }
}

cIPES_Base* cIPES_System::FindSound(int32_t handle) {
    if (!IsInitialised()) return nullptr;
    std::lock_guard<std::recursive_mutex> hold(lock);
    return Find(handle);
}

int32_t cIPES_System::GetSoundState(int32_t handle) {
    if (!IsInitialised()) return 0;
    std::lock_guard<std::recursive_mutex> hold(lock);
    const cIPES_Base* s = Find(handle);
    return s != nullptr && s->IsActive() ? 1 : 0;
}

size_t cIPES_System::GetPlayingCount() {
    std::lock_guard<std::recursive_mutex> hold(lock);
    return playing.size();
}

void cIPES_System::Update() {
    if (!IsInitialised()) return;
    std::lock_guard<std::recursive_mutex> hold(lock);
    for (size_t i = 0; i < playing.size();) {
        cIPES_Base* s = playing[i];
        s->Update();
        if (s->IsActive()) {
            ++i;
            continue;
        }
        // Erasing moves the next sound into slot i, so i is not advanced: with A, B, C and B
        // finished, C is updated next in the same pass.
        playing.erase(playing.begin() + static_cast<std::ptrdiff_t>(i));
        delete s;
    }
}

void cIPES_System::StopAll() {
    std::lock_guard<std::recursive_mutex> hold(lock);
    // The destructors of samples and streams call Stop, so deleting also silences them.
    for (cIPES_Base* s : playing) delete s;
    playing.clear();
}

void cIPES_System::Disable() {
    // The device, context and thread stay; with the flags cleared, Update returns at once until
    // Initialise runs again.
    flags = 0;
    handle_counter = 0;
    StopAll();
}
