/** @file cZE_Mesh.h The drawable geometry of a scene: its sub-meshes, shared by every instance of the scene. */
#pragma once

#include <cstdint>
#include <vector>

#include "cZE_Resource.h"

class cZE_Material;
class cZE_Node;
class cZE_Scene;
class cZE_SubMesh;

class cZE_Mesh : public cZE_Resource {
public:
    cZE_Mesh() = default;
    ~cZE_Mesh() override;

    void Unload() override;
    bool IsReady() const override { return (mesh_flags & 2) != 0; }
    // One mesh record with its sub-meshes; resource key = mesh number, second key = the key instances name.
    int32_t Read(cBPC_Reader& cursor) override;
    // Pass 4 submits sub-mesh i with material i; other passes do nothing.
    int32_t Render(cZE_Node* node, int32_t pass, cZE_Scene* scene, const std::vector<cZE_Material*>& materials);

    const std::vector<cZE_SubMesh*>& GetSubMeshes() const { return sub_meshes; }

private:
    void DeleteSubMeshes();

    int32_t mesh_flags = 0;
    std::vector<cZE_SubMesh*> sub_meshes;
};
