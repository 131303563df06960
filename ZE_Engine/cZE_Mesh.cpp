/** @file cZE_Mesh.cpp Mesh records of scene files and the submission of their parts. */
#include "cZE_Mesh.h"

#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cZE_SubMesh.h"

// Builds a mesh's parts from a scene-file cursor, owns them through raw pointers and submits them
// for drawing, each with its own material. Read appends to the list without clearing it; Unload
// and the destructor free the parts.
cZE_Mesh::~cZE_Mesh() { DeleteSubMeshes(); }

void cZE_Mesh::DeleteSubMeshes() {
    for (cZE_SubMesh* part : sub_meshes) delete part;
    sub_meshes.clear();
}

void cZE_Mesh::Unload() {
    mesh_flags = 0;
    DeleteSubMeshes();
}

int32_t cZE_Mesh::Read(cBPC_Reader& cursor) {
    key = cursor.I32("mesh number");
    cursor.Skip("mesh word", 4);
    // Each sub-mesh record is at least 36 bytes.
    const uint32_t parts = cursor.CountOf("mesh sub-mesh count", 36);
    second_key = cursor.I32("mesh key");
    if (cursor.Failed()) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    for (uint32_t i = 0; i < parts; ++i) {
        auto* part = new cZE_SubMesh();
        part->SetOwner(this);
        // Stored before it is read, so a part whose record fails is still freed with the mesh.
        // Parts read before a failure stay listed, but SetLoaded is not reached.
        sub_meshes.push_back(part);
        part->ReadRecord(cursor);
        if (BPC_ISFATAL() || cursor.Failed()) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    }
    SetLoaded(true);
    return BPC_Error().GetCurrent();
}

int32_t cZE_Mesh::Render(cZE_Node* node, int32_t pass, cZE_Scene* scene, const std::vector<cZE_Material*>& materials) {
    if (scene == nullptr) return BPC_SETERROR(BPC_ERR_BAD_PARAMS);
    // The shorter list sets the limit: three parts with two materials submit two.
    if (pass == 4)
        for (size_t i = 0; i < sub_meshes.size() && i < materials.size(); ++i)
            sub_meshes[i]->Submit(node, 4, scene, materials[i]);
    return BPC_Error().GetCurrent();
}
