/** @file RM_AnimationLoader.h The 3D-animation kind's loader callbacks, over the animation class's few operations. */
#pragma once

#include <cstdint>

#include "cID.h"

class cRM_Resource;

// What the loader needs of an animation: the engine's animation class unless a test puts others in.
struct RM_AnimationOps {
    void* (*create)() = nullptr;
    int32_t (*initialise)(void* animation) = nullptr;  // the current error index
    int32_t (*load_file)(void* animation, const char* path) = nullptr;
    void (*set_resource)(void* animation, cID resource) = nullptr;
    void (*destroy)(void* animation) = nullptr;
};

// The engine's animations (cZE_Animation).
RM_AnimationOps RM_EngineAnimationOps();
// Replaces the operations the loader uses (empty operations load nothing).
void RM_SetAnimationOps(const RM_AnimationOps& ops);
// A new, initialised animation read from the resource's file, or null after a framed error print.
void* RM_LoadAnimation(cRM_Resource* resource);
// Deletes the animation and clears the resource's loaded object.
void RM_UnloadAnimation(cRM_Resource* resource);
