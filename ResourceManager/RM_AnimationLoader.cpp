/** @file RM_AnimationLoader.cpp Loading an animation resource: made, initialised, read, tagged with its resource. */
#include "RM_AnimationLoader.h"

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cRM_Resource.h"
#include "cZE_Animation.h"

namespace {
// Turns an animation resource into a loaded object through a replaceable table of plain functions,
// g_ops, which starts out as the engine's own operations. Loading checks the table, then creates,
// initialises and reads the object, and only after that gives it the resource's ID; a failure once
// the object exists destroys it and yields null. Unloading goes through the same table, so
// operations should not be swapped while objects made by the earlier ones are still loaded.
RM_AnimationOps g_ops = RM_EngineAnimationOps();
}

RM_AnimationOps RM_EngineAnimationOps() {
    RM_AnimationOps ops;
    ops.create = []() -> void* { return new cZE_Animation(); };
    ops.initialise = [](void* a) { return static_cast<cZE_Animation*>(a)->Initialise(); };
    ops.load_file = [](void* a, const char* path) { return static_cast<cZE_Animation*>(a)->LoadFile(path); };
    ops.set_resource = [](void* a, cID id) { static_cast<cZE_Animation*>(a)->SetResourceID(id); };
    ops.destroy = [](void* a) { delete static_cast<cZE_Animation*>(a); };
    return ops;
}

void RM_SetAnimationOps(const RM_AnimationOps& ops) { g_ops = ops; }

void* RM_LoadAnimation(cRM_Resource* resource) {
    // set_resource is missing from this test because it is optional and checked on its own later.
    if (resource == nullptr || g_ops.create == nullptr || g_ops.initialise == nullptr || g_ops.load_file == nullptr ||
        g_ops.destroy == nullptr)
        return nullptr;
    const char* path = resource->GetFileName().c_str();
    void* animation = g_ops.create();
    if (animation == nullptr) return nullptr;
    // The returned index is not used; the shared error state tested next decides whether the load
    // goes on.
    g_ops.initialise(animation);
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("Problem Initialising Animation %s", path);
        g_ops.destroy(animation);
        return nullptr;
    }
    if (g_ops.load_file(animation, path) != BPC_ERR_OK) {
        BPC_ErrorPrintf("Problem Loading Animation %s", path);
        g_ops.destroy(animation);
        return nullptr;
    }
    if (g_ops.set_resource != nullptr) g_ops.set_resource(animation, resource->GetID());
    return animation;
}

void RM_UnloadAnimation(cRM_Resource* resource) {
    if (resource == nullptr) return;
    if (resource->GetLoaded() != nullptr && g_ops.destroy != nullptr) g_ops.destroy(resource->GetLoaded());
    resource->SetLoaded(nullptr);
}
