/** @file cZE_Camera.cpp Camera records of scene files and copies of cameras. */
#include "cZE_Camera.h"

#include <cmath>

#include "cBPC_Error.h"
#include "cBPC_Reader.h"

// Fills cameras from defaults, from a scene-file record or from another camera. The constructor
// runs Reset, so a record laid over it by Read and the copy made by Clone both start from a
// complete set of values. Read advances the caller's cursor by one record and reports through the
// shared error state.
void cZE_Camera::Reset() {
    ClearResource();
    camera_flags = (1 << 1) | (1 << 2) | (1 << 7);
    placement.SetIdentity();
    projection.SetIdentity();
    fov = 43.2f;
    second_angle = 36.0f;
    near_plane = 1.0f;
    far_plane = 10.0f;
    inv_tan[0] = inv_tan[1] = 0.0f;
    SetViewportRect(0, 0, 1, 1);
    values[0] = values[1] = values[2] = 0.0f;
    one = 1.0f;
    SetColour(255, 30, 30, 30);
    SetOrbitAngles(0, 0, 0);
    orbit_distance = 14.0f;
    SetPosition(0, 0, 15);
    SetAngles(0, 0, 0);
    for (float& f : spare) f = 0.0f;
    node = nullptr;
    aspect_override = -1.0f;
}

int32_t cZE_Camera::Read(cBPC_Reader& cursor) {
    cBPC_Reader r = cursor.Sub("camera record", RECORD_SIZE);
    if (r.Failed()) return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    // The record has no planes; these two fixed distances replace Reset's 1 and 10.
    near_plane = 0.01f;
    far_plane = 1000.0f;
    key = r.I32("camera key");
    // The ID keeps only the low 16 bits of the key: key 70000 gives 4464, while the key field
    // holds the full value.
    id = cID(TYPE_INDEX, static_cast<uint16_t>(key));
    fov = r.F32("camera field of view");
    second_angle = r.F32("camera second angle");
    // The record's angles are taken as radians here.
    inv_tan[0] = 1.0f / std::tan(fov / 2.0f);
    inv_tan[1] = 1.0f / std::tan(second_angle / 2.0f);
    SetViewportRect(0, 0, 1, 1);
    camera_flags = (camera_flags | FLAG_ACTIVE | (1 << 1) | (1 << 2)) & ~FLAG_ORBIT;
    r.Skip("camera spare", 20);
    for (float& v : values) v = r.F32("camera value");
    orbit_distance = 2.5f;
    // Just the value 1 selects the orthographic projection; anything else clears the flag.
    SetCameraFlag(FLAG_ORTHOGRAPHIC, r.U32("camera projection") == 1);
    return BPC_Error().GetCurrent();
}

cZE_Camera* cZE_Camera::Clone() const {
    cZE_Camera* camera = new cZE_Camera();
    // The mask 0x9F keeps bits 0 to 4 and 7, so FLAG_VIEWPORT_PIXELS and FLAG_NODE_TURNED do not
    // pass to the copy.
    camera->camera_flags = camera_flags & 0x9F;
    camera->placement = placement;
    camera->projection = projection;
    camera->fov = fov;
    camera->second_angle = second_angle;
    camera->near_plane = near_plane;
    camera->far_plane = far_plane;
    camera->inv_tan[0] = inv_tan[0];
    camera->inv_tan[1] = inv_tan[1];
    for (int i = 0; i < 4; ++i) camera->viewport[i] = viewport[i], camera->colour[i] = colour[i];
    for (int i = 0; i < 3; ++i) camera->values[i] = values[i];
    camera->one = one;
    for (int i = 0; i < 3; ++i)
        camera->orbit_angles[i] = orbit_angles[i], camera->position[i] = position[i], camera->angles[i] = angles[i];
    camera->orbit_distance = orbit_distance;
    // The copy points at the same node; the node itself is not duplicated.
    camera->node = node;
    camera->aspect_override = aspect_override;
    camera->id = id;
    camera->key = key;
    camera->SetName(name.c_str());
    return camera;
}
