/** @file cRM_System.cpp The resource manager's life, its 27 managers, look-ups by ID and name, and load progress. */
#include "cRM_System.h"

#include <cstring>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cRM_Font.h"
#include "cRM_Material.h"
#include "cRM_Menu.h"
#include "cRM_Sound.h"
#include "cRM_TexPage.h"
#include "cRM_ZAnimation.h"
#include "cRM_ZScene.h"
#include "cRM_ZTexture.h"

namespace {
// Stores resources in one flat array of managers, where the manager for a set and kind sits at set
// * RM_KIND_COUNT + kind. Initialise prepares the managers, CreateResource then fills them, and
// LoadResources refuses to work until the initialised flag is up. A cID supplies the kind and the
// item number of a look-up, while the set comes from the settings at the moment of the call. A
// change of quality therefore redirects the same ID to another set without touching the resources
// already there.
class cRM_PlatformSettings : public cRM_Settings {
public:
    int32_t GetQuality() const override { return BPC_System().GetQuality(); }
    int32_t GetLanguage() const override { return BPC_System().GetLanguage(); }
    int32_t GetPlatform() const override { return BPC_System().GetPlatform(); }
    bool IsSoundDisabled() const override { return BPC_System().IsSoundDisabled(); }
};
}  // namespace

const cRM_Settings& RM_PlatformSettings() {
    // Built on the first call, which the cRM_System constructor makes, so the settings exist
    // before the shared manager is complete and are destroyed after it.
    static const cRM_PlatformSettings settings;
    return settings;
}

cRM_System::cRM_System() : settings(&RM_PlatformSettings()) {
    Reset();
    current = this;
}

cRM_System::~cRM_System() {
    Reset();
    // A manager constructed later has taken over current, and destroying this one must not clear
    // it.
    if (current == this) current = nullptr;
}

cRM_System* cRM_System::Get() {
    static cRM_System system;
    return &system;
}

void cRM_System::SetSettings(const cRM_Settings* new_settings) {
    settings = new_settings ? new_settings : &RM_PlatformSettings();
}

void cRM_System::Reset() {
    data_folder.Clear();
    current_directory.Clear();
    // The initialised flag survives a reset; ResetForTests is the call that drops it too.
    flags &= ~FLAG_RESERVED;
    progress = nullptr;
    progress_count = 0;
    progress_percent = 0.0f;
    for (int32_t set = 0; set < SET_COUNT; ++set)
        for (int32_t kind = 1; kind < RM_KIND_COUNT; ++kind) managers[set * RM_KIND_COUNT + kind].Clear();
    for (cRM_ZTexture*& t : default_textures) t = nullptr;
}

// Does not mark the system initialised: the end line of a resource list does that. Load mode 2 is
// the one in which cRM_Resource::LoadIfMode runs the load callback.
int32_t cRM_System::Initialise() {
    flags &= ~FLAG_RESERVED;
    load_mode = 2;
    for (int32_t set = 0; set < SET_COUNT; ++set) {
        for (int32_t kind = 1; kind < RM_KIND_COUNT; ++kind) {
            managers[set * RM_KIND_COUNT + kind].Initialise(kind, set);
            if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        }
    }
    return BPC_Error().GetCurrent();
}

void cRM_System::NormalisePath(cBPC_String& path) { path.ToForwardSlashes(); }

namespace {
cRM_Resource* NewOfKind(int32_t kind) {
    switch (kind) {
        case RESOURCE_ZSCENE: return new cRM_ZScene();
        case RESOURCE_ZANIMATION: return new cRM_ZAnimation();
        case RESOURCE_ZTEXTURE: return new cRM_ZTexture();
        case RESOURCE_SOUND: return new cRM_Sound();
        case RESOURCE_UIMENU: return new cRM_Menu();
        case RESOURCE_TEXPAGE: return new cRM_TexPage();
        case RESOURCE_FONT: return new cRM_Font();
        case RESOURCE_MATERIAL: return new cRM_Material();
        default: return nullptr;
    }
}
}  // namespace

// The returned resource may be an earlier entry with the same file name, so a caller must compare
// its number before writing values to it.
cRM_Resource* cRM_System::CreateResource(int32_t set, int32_t number, int32_t kind, const char* file_name) {
    if (!ValidSet(set) || kind <= 0 || kind >= RM_KIND_COUNT) return nullptr;
    cRM_Resource* resource = NewOfKind(kind);
    resource->SetFileName(file_name);
    cRM_Manager& manager = managers[set * RM_KIND_COUNT + kind];
    if (manager.Add(resource, number)) return resource;
    // The manager did not take the resource, so it is still owned here. It goes before the name
    // look-up, which can then only concern entries already in the manager.
    delete resource;
    const int32_t same = manager.FindIndexByName(file_name);
    if (same >= 0) {
        BPC_WarningPrintf("Resource Manager: [%d] %s is listed already as [%d]; the first entry is kept", number,
                          file_name ? file_name : "", same);
        return manager.GetAt(same);
    }
    return nullptr;
}

int32_t cRM_System::LoadResources(int32_t set, int32_t kind) {
    if (!IsInitialised()) return BPC_SETERROR(BPC_ERR_GENERIC);
    if (!ValidSet(set) || kind < 0 || kind >= RM_KIND_COUNT) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    return managers[set * RM_KIND_COUNT + kind].LoadAll();
}

cRM_Resource* cRM_System::FindResourceInSet(cID id, int32_t set) const {
    const int32_t kind = id.GetTypeIndex();
    const int32_t number = id.GetItemIndex();
    // Kind 0 and item number 0 both mean no resource, so an ID with either half zero finds
    // nothing.
    if (!ValidSet(set) || kind == 0 || number == 0 || kind >= RM_KIND_COUNT) return nullptr;
    return managers[set * RM_KIND_COUNT + kind].GetAt(number);
}

cRM_Resource* cRM_System::FindResource(cID id) const { return FindResourceInSet(id, GetCurrentSet()); }

cRM_Resource* cRM_System::FindResourceByName(int32_t kind, const char* file_name) const {
    if (file_name == nullptr) return nullptr;
    cBPC_String name(file_name);
    // Paths from the resource lists are stored normalised, so the name must take the same form to
    // match.
    NormalisePath(name);
    if (kind == 0) kind = GetKindFromFileName(name.c_str());
    const int32_t set = GetCurrentSet();
    if (kind <= 0 || kind >= RM_KIND_COUNT || !ValidSet(set)) return nullptr;
    const cRM_Manager& manager = managers[set * RM_KIND_COUNT + kind];
    return manager.GetAt(manager.FindIndexByName(name.c_str()));
}

int32_t cRM_System::GetKindFromFileName(const char* file_name) {
    if (file_name == nullptr || file_name[0] == '\0') return RESOURCE_UNKNOWN;
    cBPC_String name(file_name);
    name.MakeLower(false);
    // Tested before the extension, because a page file has a texture's extension:
    // "UI/TexPage1.png" is a page, "UI/Button.png" a texture. The word counts anywhere in the
    // path, folders included. Fonts and materials are not recognised by name.
    if (name.Find("texpage") >= 0) return RESOURCE_TEXPAGE;
    const int32_t dot = name.ReverseFindChar('.');
    if (dot < 0) return RESOURCE_UNKNOWN;
    const char* ext = name.c_str() + dot + 1;
    if (std::strcmp(ext, "png") == 0 || std::strcmp(ext, "dds") == 0) return RESOURCE_ZTEXTURE;
    if (std::strcmp(ext, "zxp") == 0) return RESOURCE_ZSCENE;
    if (std::strcmp(ext, "zan") == 0) return RESOURCE_ZANIMATION;
    if (std::strcmp(ext, "wav") == 0) return RESOURCE_SOUND;
    if (std::strcmp(ext, "mnb") == 0) return RESOURCE_UIMENU;
    return RESOURCE_UNKNOWN;
}

void* cRM_System::GetObjectByID(cID id) const {
    const cRM_Resource* r = FindResource(id);
    return r ? r->GetLoadedObject() : nullptr;
}

void cRM_System::SetCallbacks(int32_t kind, RM_LoadFunction load, RM_UnloadFunction unload,
                              RM_GetObjectFunction get_object, uint32_t flag) {
    if (kind <= 0 || kind >= RM_KIND_COUNT) return;
    // Every set gets the callbacks, so a later change of quality needs no new installation.
    for (int32_t set = 0; set < SET_COUNT; ++set)
        managers[set * RM_KIND_COUNT + kind].SetCallbacks(load, unload, get_object, flag);
}

// Quality serves directly as the set index and is not range-checked here; callers that index the
// array test it with ValidSet.
int32_t cRM_System::GetCurrentSet() const { return settings->GetQuality(); }

cRM_ZTexture* cRM_System::GetDefaultTextureOfSet(int32_t set) const {
    return ValidSet(set) ? default_textures[set] : nullptr;
}

cRM_ZTexture* cRM_System::GetDefaultTexture() const { return GetDefaultTextureOfSet(GetCurrentSet()); }

cRM_Manager* cRM_System::GetManagerOfSet(int32_t set, int32_t kind) {
    if (!ValidSet(set) || kind < 0 || kind >= RM_KIND_COUNT) return nullptr;
    return &managers[set * RM_KIND_COUNT + kind];
}

cRM_Manager* cRM_System::GetManager(int32_t kind) { return GetManagerOfSet(GetCurrentSet(), kind); }

int32_t cRM_System::GetResourceCount() const {
    const int32_t set = GetCurrentSet();
    if (!ValidSet(set)) return 0;
    int32_t count = 0;
    for (int32_t kind = 0; kind < RM_KIND_COUNT; ++kind) count += managers[set * RM_KIND_COUNT + kind].GetPool().GetUsed();
    return count;
}

int32_t cRM_System::StepProgress() {
    ++progress_count;
    const int32_t total = GetResourceCount();
    if (total > 0) {
        // Rounds to the nearest whole percent. With 8 resources the first three steps give 13, 25
        // and 38, reported as growths of 13, 12 and 13. With 1000 resources the first four steps
        // round to 0 and report nothing; the fifth reports 1.
        const float percent =
            static_cast<float>(static_cast<int32_t>(static_cast<float>(progress_count) * 100.0f / static_cast<float>(total) + 0.5f));
        const int32_t growth = static_cast<int32_t>(percent) - static_cast<int32_t>(progress_percent);
        progress_percent = percent;
        // The callback receives the difference, not the total, so a receiver adds the values up.
        // If resources added meanwhile lower the percentage, nothing is reported.
        if (progress != nullptr && growth > 0) progress(growth);
    }
    return progress_count;
}
