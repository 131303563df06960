/** @file UI_MenuResource.cpp Menu resources own one scene each, made from their menu file. */
#include "UI_MenuResource.h"

#include "cRM_Resource.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

namespace {
// Builds a scene from a menu resource's file and later deletes the scene the resource holds.
// Creation only returns the scene, so it must be stored as the resource's loaded object for the
// unload to find it.
bool IsMenu(const cRM_Resource* resource) { return resource != nullptr && resource->GetKind() == RESOURCE_UIMENU; }
}  // namespace

void* Create_Menu_Scene(cRM_Resource* resource) {
    cUI_System* ui = cUI_System::Get();
    if (ui == nullptr || !IsMenu(resource)) return nullptr;
    auto* scene = new cUI_Scene();
    // The scene is already the current one while its file is read.
    ui->SetCurrentScene(scene);
    scene->LoadMenuFile(resource->GetFileName().c_str());
    return scene;
}

void UI_UnloadMenuScene(cRM_Resource* resource) {
    if (!IsMenu(resource)) return;
    delete static_cast<cUI_Scene*>(resource->GetLoaded());
    // Clearing the pointer makes a second unload delete null, which does nothing.
    resource->SetLoaded(nullptr);
}
