/** @file cZE_SceneManager.h The engine's scene manager: 100 slots of owned scenes, index 0 never used. */
#pragma once

#include <cstdint>

#include "ZE_ResetStamp.h"
#include "cBPC_UIDSystem.h"
#include "cZE_Base.h"

class cZE_Scene;

class cZE_SceneManager : public cZE_Base {
public:
    static constexpr int32_t SLOTS = 100;

    cZE_SceneManager();
    ~cZE_SceneManager() override;

    // Deletes every scene in the slots and frees their indexes.
    void Clear();
    // Takes the scene into the lowest free slot: its index (1 to 99), or 0 when every slot is used (the scene
    // is then not taken) or there is no scene.
    int32_t Add(cZE_Scene* scene);
    cZE_Scene* Get(int32_t index) const;
    int32_t GetCount() const { return scene_ids.GetUsed(); }

    void Reset() { reset_stamp = ZE_NextResetStamp(); }
    int32_t GetResetStamp() const { return reset_stamp; }

private:
    cZE_Scene* slots[SLOTS] = {};
    cBPC_UIDSystem scene_ids;
    int32_t reset_stamp = 0;
};
