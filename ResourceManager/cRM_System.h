/** @file cRM_System.h The resource manager: every asset of the resource lists, by kind and quality set. */
#pragma once

#include <cstdint>

#include "cBPC_String.h"
#include "cID.h"
#include "cRM_Manager.h"
#include "cRM_Resource.h"
#include "cRM_Settings.h"

class cRM_ZTexture;

// Receives each growth of the whole load percentage.
using RM_ProgressFunction = void (*)(int32_t growth);

class cRM_System {
public:
    static constexpr int32_t SET_COUNT = 3;
    static constexpr int32_t MANAGER_COUNT = SET_COUNT * RM_KIND_COUNT;
    static constexpr int32_t DEFAULT_TEXTURE = 10000;
    static constexpr int32_t NAME_LIMIT = 1023;
    static constexpr int32_t LINE_LIMIT = 2047;

    cRM_System();
    virtual ~cRM_System();
    cRM_System(const cRM_System&) = delete;
    cRM_System& operator=(const cRM_System&) = delete;

    // The one resource manager, made on first use and destroyed at exit.
    static cRM_System* Get();
    // The manager alive now, or null.
    static cRM_System* GetCurrent() { return current; }

    virtual void Reset();
    // Test support: Reset, and the initialised mark of an earlier list forgotten too.
    void ResetForTests() {
        Reset();
        flags = 0;
    }
    int32_t Initialise();
    // Reads one resource list from the system folder into a set; the end line marks the system initialised.
    int32_t ParseResourceList(const char* file_name, int32_t set);
    // A resource of the kind named `file_name`, added to the manager of (set, kind) under `number`
    // (-1: the lowest free one). A second entry with the same file name is refused and the one already
    // there is returned; any other refusal gives null (a number in use is fatal). Kind 0 gives null.
    cRM_Resource* CreateResource(int32_t set, int32_t number, int32_t kind, const char* file_name);
    int32_t LoadResources(int32_t set, int32_t kind);

    cRM_Resource* FindResource(cID id) const;
    cRM_Resource* FindResourceInSet(cID id, int32_t set) const;
    // Kind 0 takes the kind from the file name.
    cRM_Resource* FindResourceByName(int32_t kind, const char* file_name) const;
    static int32_t GetKindFromFileName(const char* file_name);
    // The loaded object of a resource; loads nothing.
    void* GetObjectByID(cID id) const;
    // Installs a kind's callbacks in all three sets; a null getter installs the default one.
    void SetCallbacks(int32_t kind, RM_LoadFunction load, RM_UnloadFunction unload, RM_GetObjectFunction get_object,
                      uint32_t flag);

    int32_t GetCurrentSet() const;
    cRM_ZTexture* GetDefaultTexture() const;
    cRM_ZTexture* GetDefaultTextureOfSet(int32_t set) const;
    cRM_Manager* GetManager(int32_t kind);
    cRM_Manager* GetManagerOfSet(int32_t set, int32_t kind);
    int32_t GetResourceCount() const;
    int32_t StepProgress();

    bool IsInitialised() const { return (flags & FLAG_INITIALISED) != 0; }
    uint32_t GetFlags() const { return flags; }
    int32_t GetLoadMode() const { return load_mode; }
    void SetLoadMode(int32_t mode) { load_mode = mode; }
    const cBPC_String& GetDataFolder() const { return data_folder; }
    const cBPC_String& GetCurrentDirectory() const { return current_directory; }
    void SetProgressCallback(RM_ProgressFunction callback) { progress = callback; }
    int32_t GetProgressCount() const { return progress_count; }
    float GetProgressPercent() const { return progress_percent; }

    // The settings the current set and menu paths come from; null restores the platform's.
    void SetSettings(const cRM_Settings* settings);
    const cRM_Settings& GetSettings() const { return *settings; }

    // "\" becomes "/" and "//" becomes "/".
    static void NormalisePath(cBPC_String& path);

private:
    static constexpr uint32_t FLAG_INITIALISED = 1;
    static constexpr uint32_t FLAG_RESERVED = 2;
    static inline cRM_System* current = nullptr;

    struct ListState;
    void ParseLine(ListState& state, char* line);
    void AddEntry(ListState& state, int32_t kind, const char* args, const char* keyword);
    void AddMaterial(ListState& state, const char* args, bool prime);
    bool ValidSet(int32_t set) const { return set >= 0 && set < SET_COUNT; }

    uint32_t flags = 0;
    cRM_Manager managers[MANAGER_COUNT];
    cBPC_String data_folder;
    cBPC_String current_directory;
    int32_t load_mode = 0;
    cRM_ZTexture* default_textures[SET_COUNT] = {};
    RM_ProgressFunction progress = nullptr;
    int32_t progress_count = 0;
    float progress_percent = 0.0f;
    const cRM_Settings* settings = nullptr;
};
