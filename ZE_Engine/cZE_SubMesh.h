/** @file cZE_SubMesh.h One part of a mesh: a vertex set with its depth bias, drawn with one material. */
#pragma once

#include <cstdint>

#include "cZE_Base.h"
#include "cZE_Vertexes.h"

class cBPC_Reader;
class cZE_Material;
class cZE_Mesh;
class cZE_Node;
class cZE_Scene;

class cZE_SubMesh : public cZE_Base {
public:
    cZE_SubMesh() = default;

    void Reset();
    // One sub-mesh record; returns the error index.
    int32_t ReadRecord(cBPC_Reader& cursor);
    // Pass 4 with a scene and a material: the node's world-view-projection is set and the part joins the render list.
    void Submit(cZE_Node* node, int32_t pass, cZE_Scene* scene, cZE_Material* material);

    cZE_Mesh* GetOwner() const { return owner; }
    void SetOwner(cZE_Mesh* mesh) { owner = mesh; }
    float GetDepthBias() const { return depth_bias; }
    cZE_Vertexes& GetVertexes() { return vertexes; }
    const cZE_Vertexes& GetVertexes() const { return vertexes; }

private:
    int32_t flags = 0;
    cZE_Mesh* owner = nullptr;
    float depth_bias = 0.0f;
    cZE_Vertexes vertexes;
};
