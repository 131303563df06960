/** @file cZE_Instance.cpp Cloning and rendering of mesh, light and camera instances. */
#include "cZE_Instance.h"

#include "cBPC_Error.h"
#include "cZE_Camera.h"
#include "cZE_Light.h"
#include "cZE_Mesh.h"

// Copies what a node shows and passes drawing on. A cloned mesh instance shares the mesh and
// material pointers, while light and camera clones get their own object. This base Render draws
// nothing and returns the current error index.
int32_t cZE_Instance::Render(int32_t, cZE_Scene*) { return BPC_Error().GetCurrent(); }

cZE_Instance* cZE_InstanceMesh::Clone() const {
    auto* clone = new cZE_InstanceMesh(mesh);
    CopyInto(*clone);
    clone->materials = materials;
    clone->node = node;
    return clone;
}

int32_t cZE_InstanceMesh::Render(int32_t pass, cZE_Scene* scene) {
    // Without a mesh nothing is drawn, and the error index is returned unchanged.
    if (mesh == nullptr) return BPC_Error().GetCurrent();
    return mesh->Render(node, pass, scene, materials);
}

cZE_InstanceLight::~cZE_InstanceLight() { delete light; }

void cZE_InstanceLight::Reset() {
    delete light;
    // Null keeps a second Reset or the destructor from deleting the light twice.
    light = nullptr;
}

cZE_Instance* cZE_InstanceLight::Clone() const {
    auto* clone = new cZE_InstanceLight(light != nullptr ? light->Copy() : nullptr);
    CopyInto(*clone);
    clone->node = node;
    return clone;
}

cZE_InstanceCamera::~cZE_InstanceCamera() { delete camera; }

void cZE_InstanceCamera::Reset() {
    delete camera;
    camera = nullptr;
}

cZE_Instance* cZE_InstanceCamera::Clone() const {
    // Each instance deletes its camera, so sharing one pointer would free it twice.
    auto* clone = new cZE_InstanceCamera(camera != nullptr ? camera->Clone() : nullptr);
    CopyInto(*clone);
    clone->node = node;
    return clone;
}

int32_t cZE_InstanceCamera::Render(int32_t, cZE_Scene*) { return BPC_Error().GetCurrent(); }

void cZE_InstanceCamera::SetNode(cZE_Node* value) {
    node = value;
    if (camera != nullptr) camera->SetNode(value);
}
