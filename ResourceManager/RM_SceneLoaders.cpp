/** @file RM_SceneLoaders.cpp Scene resources: loading through the scene reader, instances and unloading. */
#include "RM_SceneLoaders.h"

#include "cBPC_Error.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cZE_Camera.h"
#include "cZE_Instance.h"
#include "cZE_Scene.h"

namespace {
// Loads, copies and frees the scenes behind scene resources. ZScene_Load keeps a new scene only if
// its file was read without a fatal error, ZScene_CreateInstance copies that loaded scene into a
// fresh one, and ZScene_Unload deletes the loaded one. All three pass through IsScene first, since
// the loaded object is an untyped pointer.
bool IsScene(const cRM_Resource* resource) { return resource != nullptr && resource->GetKind() == RESOURCE_ZSCENE; }
}  // namespace

cZE_Material* RM_FindSceneMaterial(uint32_t resource_id) {
    const cRM_System* system = cRM_System::GetCurrent();
    const cRM_Resource* found = system != nullptr ? system->FindResource(cID::FromValue(resource_id)) : nullptr;
    if (found == nullptr || found->GetKind() != RESOURCE_MATERIAL) return nullptr;
    return static_cast<cZE_Material*>(found->GetLoaded());
}

void* ZScene_Load(cRM_Resource* resource) {
    if (!IsScene(resource)) return nullptr;
    // Set ahead of LoadZEIO so that the look-up is in place while the file is read. It returns
    // null for a material resource that holds nothing yet.
    cZE_Scene::SetMaterialLookup(RM_FindSceneMaterial);
    auto* scene = new cZE_Scene();
    if (scene->CreateDefaultCamera() != BPC_ERR_OK) {
        delete scene;
        return nullptr;
    }
    scene->GetDefaultCamera()->GetCamera()->SetColour(255, 50, 50, 50);
    scene->SetFlag(cZE_Scene::FLAG_EXTRA_STEP, true);
    scene->SetName(resource->GetFileName().c_str());
    scene->SetHandle(static_cast<int32_t>(resource->GetID().GetValue()));
    scene->LoadZEIO(resource->GetFileName().c_str());
    // Either test alone can refuse the scene: a file that was not read without any fatal error, or
    // a fatal error although the file was read.
    if (!scene->IsFileRead() || BPC_ISFATAL()) {
        delete scene;
        return nullptr;
    }
    return scene;
}

void* ZScene_CreateInstance(cRM_Resource* resource) {
    if (!IsScene(resource) || resource->GetLoaded() == nullptr) return nullptr;
    auto* scene = new cZE_Scene();
    scene->CreateDefaultCamera();
    // The copy is not stored in the resource, so each call gives a separate scene that
    // ZScene_Unload does not free.
    scene->CopyFrom(static_cast<const cZE_Scene*>(resource->GetLoaded()));
    return scene;
}

void ZScene_Unload(cRM_Resource* resource) {
    if (!IsScene(resource)) return;
    delete static_cast<cZE_Scene*>(resource->GetLoaded());
    resource->SetLoaded(nullptr);
}
