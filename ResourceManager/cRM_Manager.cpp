/** @file cRM_Manager.cpp One kind's resources in one set: numbering, look-up by name, the load pass, clearing. */
#include "cRM_Manager.h"

#include <new>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cRM_ZTexture.h"

// Owns the resources of one kind in one set, in a fixed array whose index is the resource's
// number. The pool tracks which numbers are taken, and its highest number bounds the scans.
// Initialise has to come before Add, and SetCallbacks after Initialise, which resets the callbacks
// to null. From then on Add takes ownership, LoadAll runs the load pass, and Clear, also run on
// destruction, unloads and deletes everything.
cRM_Manager::~cRM_Manager() { Clear(); }

void cRM_Manager::Reset() {
    // Runs before the callbacks are nulled, so the unload function is still installed while the
    // resources unload.
    Clear();
    kind = 0;
    load = nullptr;
    unload = nullptr;
    get_object = nullptr;
    flag = 0;
    set = 1;
}

int32_t cRM_Manager::Initialise(int32_t new_kind, int32_t new_set) {
    Reset();
    kind = new_kind;
    set = new_set;
    items.clear();
    try {
        // Gives the slots 0 to 20001, all empty.
        items.assign(CAPACITY, nullptr);
    } catch (const std::bad_alloc&) {
        return BPC_SETERROR(BPC_ERR_MEMORY);
    }
    if (!pool.Initialise(CAPACITY, false)) {
        // Emptying the array makes IsInitialised false and Add refuse, so a half-built manager is
        // not used.
        items.clear();
        return BPC_SETERROR(BPC_ERR_MEMORY);
    }
    return BPC_Error().GetCurrent();
}

cRM_Resource* cRM_Manager::GetAt(int32_t number) const {
    if (number < 0 || number >= static_cast<int32_t>(items.size())) return nullptr;
    return items[static_cast<size_t>(number)];
}

void cRM_Manager::SetCallbacks(RM_LoadFunction new_load, RM_UnloadFunction new_unload,
                               RM_GetObjectFunction new_get_object, uint32_t new_flag) {
    load = new_load;
    unload = new_unload;
    // A null getter is replaced here, so after this call GetGetObject does not return null.
    get_object = new_get_object ? new_get_object : DefaultGetObject;
    flag = new_flag;
}

void* cRM_Manager::DefaultGetObject(cRM_Resource* resource) { return resource ? resource->GetLoaded() : nullptr; }

bool cRM_Manager::Add(cRM_Resource* resource, int32_t number) {
    if (items.empty() || resource == nullptr) return false;
    // A file name may appear only once per manager, and a repeat is refused without raising an
    // error. Empty names are never matched, so they do not collide.
    if (FindIndexByName(resource->GetFileName().c_str()) >= 0) return false;
    if (number == -1) {
        number = pool.Allocate();
        // Automatic numbering treats 0 as a failure, whereas an explicit 0 is accepted by the
        // branches below.
        if (number <= 0) return false;
    } else if (number >= 0 && number < CAPACITY && pool.IsUsed(number)) {
        // Two entries under one number would hand out the wrong asset: start-up stops here.
        cBPC_String text;
        text.Format("Resource Manager ERROR: Duplicate ID [%d] --> %s\n", number, resource->GetFileName().c_str());
        BPC_Progress(text.c_str());
        BPC_ErrorPrintf("Resource Manager Cannot Continue - Duplicate Index");
        BPC_SETERROR(BPC_ERR_GENERIC);
        return false;
    } else if (number < 0 || number >= CAPACITY) {
        BPC_ErrorPrintf("ID is too high for the UID System [%d]", number);
        return false;
    } else {
        // Marks the explicit number as taken, so a later Add with the same number lands in the
        // duplicate branch.
        pool.Reserve(number);
    }
    items[static_cast<size_t>(number)] = resource;
    // Both halves of the ID are 16 bits wide; the highest number, 20001, fits without loss.
    resource->SetID(cID(static_cast<uint16_t>(kind), static_cast<uint16_t>(number)));
    resource->SetManager(this);
    return true;
}

int32_t cRM_Manager::FindIndexByName(const char* name) const {
    if (name == nullptr || name[0] == '\0' || items.empty()) return -1;
    const int32_t hash = cBPC_String::Hash(name);
    const uint32_t highest = pool.GetHighest();
    for (uint32_t i = 0; i <= highest && i < items.size(); ++i) {
        const cRM_Resource* r = items[i];
        // The hash rules out most names cheaply, and the full comparison settles names that share
        // a hash.
        if (r != nullptr && r->GetNameHash() == hash && r->GetFileName() == name) return static_cast<int32_t>(i);
    }
    return -1;
}

// Walks the numbers in ascending order. A load mode of 0 or a missing load function leaves the
// resources untouched and simply returns the current error index.
int32_t cRM_Manager::LoadAll() {
    cRM_System* system = cRM_System::Get();
    if (system->GetLoadMode() == 0 || load == nullptr) return BPC_Error().GetCurrent();
    const uint32_t highest = pool.GetHighest();
    // The highest number is included: with 5 as the highest, slots 0 to 5 are visited. The size
    // test covers an empty array.
    for (uint32_t i = 0; i <= highest && i < items.size(); ++i) {
        cRM_Resource* r = items[i];
        if (r == nullptr) continue;
        system->StepProgress();
        // A window into the default page has no file of its own.
        const bool windowed = (r->GetKind() == RESOURCE_ZTEXTURE || r->GetKind() == RESOURCE_TEXPAGE) &&
                              static_cast<cRM_ZTexture*>(r)->HasSubRect();
        if (!windowed) {
            cBPC_File probe;
            // Opened only to prove the file is there before the loader runs. A missing file ends
            // the pass, leaving later numbers unloaded and earlier ones loaded.
            if (probe.Open(r->GetFileName().c_str(), BPC_FILE_READ_BINARY) == nullptr) {
                BPC_Printf("Missing File %s\n", r->GetFileName().c_str());
                BPC_ErrorPrintf("Missing File %s\n", r->GetFileName().c_str());
                BPC_SETERROR(BPC_ERR_FILE);
                return BPC_Error().GetCurrent();
            }
            probe.Close();
        }
        r->LoadIfMode(system->GetLoadMode());
        if (BPC_ISFATAL()) {
            BPC_ErrorPrintf("Cannot Load Asset %s\n", r->GetFileName().c_str());
            return BPC_Error().GetCurrent();
        }
    }
    return BPC_Error().GetCurrent();
}

void cRM_Manager::Clear() {
    const uint32_t highest = pool.GetHighest();
    for (uint32_t i = 0; i <= highest && i < items.size(); ++i) {
        cRM_Resource* r = items[i];
        if (r == nullptr) continue;
        r->Unload();
        delete r;
        // Emptied so that GetAt cannot return a deleted resource.
        items[i] = nullptr;
    }
    // Comes after the loop, which relied on the pool's highest number.
    pool.Reset();
}

// The resource keeps its slot and number, so it can still be found; an unknown number does
// nothing.
void cRM_Manager::UnloadAt(int32_t number) {
    cRM_Resource* r = GetAt(number);
    if (r != nullptr) r->Unload();
}
