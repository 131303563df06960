/** @file cZE_SubMesh.cpp Sub-mesh records and their submission to the render list. */
#include "cZE_SubMesh.h"

#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cZESH_Manager.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// Reads a mesh part's depth bias and vertex groups, and at draw time queues the part in the
// scene's render list instead of drawing it.
void cZE_SubMesh::Reset() {
    owner = nullptr;
    depth_bias = 0.0f;
    vertexes.Reset();
}

int32_t cZE_SubMesh::ReadRecord(cBPC_Reader& cursor) {
    flags &= ~1;
    cursor.Skip("sub-mesh word", 4);
    depth_bias = cursor.F32("sub-mesh depth bias");
    const uint32_t groups = cursor.U32("sub-mesh group count");
    // Checked before Load, so a group count from a failed read is not used.
    if (cursor.Failed()) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    return vertexes.Load(cursor, groups);
}

void cZE_SubMesh::Submit(cZE_Node* node, int32_t pass, cZE_Scene* scene, cZE_Material* material) {
    if (pass != 4 || scene == nullptr || material == nullptr || node == nullptr) return;
    const cZESH_Manager* shaders = cZESH_Manager::GetCurrent();
    const Zmat4f view_projection = shaders != nullptr ? shaders->GetViewProjMatrix() : Zmat4f{};
    // The product is stored in the node and not in the list entry, so all parts of a node share
    // it.
    Zmat4f::Multiply(node->GetWorldViewProjection(), node->GetWorldMatrix(), view_projection);
    scene->GetRenderList().Add(material, this, node, depth_bias);
}
