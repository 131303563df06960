/** @file cZE_SceneManager.cpp Scene slots of the engine root. */
#include "cZE_SceneManager.h"

#include "cZE_Scene.h"

// Owns scenes in a fixed array whose indexes come from an id allocator, so the array and the ids
// change together: Add takes an id and fills its slot, and Clear deletes the scenes before it
// resets the ids.
cZE_SceneManager::cZE_SceneManager() { scene_ids.Initialise(SLOTS, false); }

cZE_SceneManager::~cZE_SceneManager() { Clear(); }

void cZE_SceneManager::Clear() {
    for (cZE_Scene*& scene : slots) {
        delete scene;
        scene = nullptr;
    }
    scene_ids.Reset();
}

int32_t cZE_SceneManager::Add(cZE_Scene* scene) {
    if (scene == nullptr) return 0;
    const int32_t index = scene_ids.Allocate();
    if (index <= 0 || index >= SLOTS) {
        if (index > 0) scene_ids.Release(index);
        return 0;
    }
    slots[index] = scene;
    return index;
}

cZE_Scene* cZE_SceneManager::Get(int32_t index) const { return index > 0 && index < SLOTS ? slots[index] : nullptr; }
