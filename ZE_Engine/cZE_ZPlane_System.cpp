/** @file cZE_ZPlane_System.cpp The layer block of a menu file, batch look-ups, joining and leaving, drawing. */
#include "cZE_ZPlane_System.h"

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"
#include "cZE_Primitive.h"
#include "cZE_Texture.h"

namespace {
// Borrowed, never deleted here, and shared with the batches through the getter. While it is null,
// Draw skips the matrix step and the batches draw without beginning a technique.
cZE_ZPlane_Shading* g_shading = nullptr;

// Every technique the layer system draws with takes the 2D matrix.
const char* const kTechniques[] = {"ZPLANE",           "ZPLANESOLID",     "ZPLANETEXTURED", "ZPLANETILEDTEXTURED",
                                   "ZPLANETILEDSOLID", "ZPLANEHUB",       "ZPLANE_MFX_SEPIA"};
// Texture-coordinate arrays the ZPlane vertex feeds.
const int32_t kCoordUnits[] = {0, 1, 2, 3, 4, 6, 7};
// Four 32-bit values: layer, dynamic capacity, static capacity and batch count. A batch record
// below has three: key, static capacity and dynamic capacity.
constexpr uint32_t kPlaneRecordBytes = 16;
constexpr uint32_t kBatchRecordBytes = 12;
// Member arrays are made at load: one batch's capacity and the whole block's are bounded.
constexpr uint32_t kMaxCapacity = 65535;
// Sixteen full capacities of 65535 make 1,048,560 and still fit under 1,048,576; a seventeenth
// full one is refused.
constexpr uint64_t kMaxBlockMembers = 1u << 20;

// The running total is passed by reference through the whole block, so many modest capacities are
// bounded as well as one large one. Passing the limit puts the cursor into its failed state, which
// Load tests before it makes anything from the numbers.
uint32_t Capacity(cBPC_Reader& cursor, const char* field, uint64_t& total) {
    const uint32_t n = cursor.U32In(field, 0, kMaxCapacity);
    total += n;
    if (cursor.IsOK() && total > kMaxBlockMembers) cursor.Fail(field, "the block holds too many members");
    return n;
}
}  // namespace

void ZE_SetZPlaneShading(cZE_ZPlane_Shading* shading) { g_shading = shading; }
cZE_ZPlane_Shading* ZE_GetZPlaneShading() { return g_shading; }

// The table borrows pointers that the plane list owns, so both must be emptied together or
// look-ups would reach deleted planes.
void cZE_ZPlane_System::Clear() {
    for (auto& entry : plane_table) entry = nullptr;
    planes.clear();
}

// Reads plane records, each followed by its batch records, and checks the cursor after each group
// before using the values. A plane enters the table and the list only once all its batches were
// read; any failure ends in one common exit that empties the system.
int32_t cZE_ZPlane_System::Load(cBPC_Reader& cursor) {
    Clear();
    const uint32_t plane_count = cursor.U32("plane count");
    uint64_t members = 0;
    // Every plane needs its 16-byte record: a count beyond the bytes left is refused before anything is made.
    if (cursor.IsOK() && plane_count > cursor.Remaining() / kPlaneRecordBytes)
        cursor.Bytes("plane records", static_cast<size_t>(plane_count) * kPlaneRecordBytes);
    for (uint32_t p = 0; p < plane_count && cursor.IsOK(); ++p) {
        // The range check matters because the layer is used below as an index into plane_table.
        const int32_t layer = cursor.I32In("plane layer", 0, LAYER_COUNT - 1);
        const uint32_t default_dynamic = Capacity(cursor, "default dynamic capacity", members);
        const uint32_t default_static = Capacity(cursor, "default static capacity", members);
        const uint32_t batch_count = cursor.U32("batch count");
        if (cursor.Failed()) break;
        // Dividing the bytes left avoids a product that could overflow. With 30 bytes left two
        // records fit, so a count of 3 asks the cursor for 36 bytes and is refused there.
        if (batch_count > cursor.Remaining() / kBatchRecordBytes) {
            cursor.Bytes("batch records", static_cast<size_t>(batch_count) * kBatchRecordBytes);
            break;
        }
        auto plane = std::make_unique<cZE_ZPlane>();
        plane->Load(layer, default_dynamic, default_static, batch_count);
        for (uint32_t b = 0; b < batch_count; ++b) {
            const uint32_t key = cursor.U32("batch key");
            // A batch record stores the static capacity first, while the plane record above stores
            // the dynamic one first. The order of these reads is the file format.
            const uint32_t static_capacity = Capacity(cursor, "batch static capacity", members);
            const uint32_t dynamic_capacity = Capacity(cursor, "batch dynamic capacity", members);
            if (cursor.Failed()) break;
            plane->GetBatch(b)->Load(key, static_capacity, dynamic_capacity, layer);
        }
        if (cursor.Failed()) break;
        // The raw pointer stays valid after the move below, since the plane itself does not move
        // in memory. If two records name the same layer, look-ups reach the later plane while both
        // stay in the draw list.
        plane_table[layer] = plane.get();
        planes.push_back(std::move(plane));
    }
    if (cursor.Failed()) {
        // Planes finished before the failure are dropped too, so a half-read block is never drawn.
        Clear();
        BPC_ErrorPrintf("ZPlane block refused: %s", cursor.Why());
        return BPC_Error().SetError(BPC_ERR_FILE_LOAD, "cZE_ZPlane_System", __LINE__);
    }
    return BPC_Error().GetCurrent();
}

cZE_ZPlane_Texture* cZE_ZPlane_System::FindBatch(cZE_ZPlane* plane, uint32_t key) {
    if (plane == nullptr || key == 0) return nullptr;
    // Keys ending in 999 mean the plane's default batch, which may be null when the plane was
    // loaded without one.
    if (key % 1000 == 999) return plane->GetDefaultBatch();
    for (uint32_t i = 0; i < plane->GetBatchCount(); ++i)
        if (plane->GetBatch(i)->GetKey() == key) return plane->GetBatch(i);
    return nullptr;
}

// Textures are matched by GL name, so two texture objects with the same name share a batch. This
// look-up can change the plane: an unmatched texture claims the first batch that has none. Null
// comes back when all batches are taken.
cZE_ZPlane_Texture* cZE_ZPlane_System::FindBatchForTexture(cZE_ZPlane* plane, cZE_Texture* texture) {
    if (plane == nullptr) return nullptr;
    if (texture == nullptr || texture->GetGLName() == 0) return plane->GetDefaultBatch();
    for (uint32_t i = 0; i < plane->GetBatchCount(); ++i) {
        cZE_Texture* own = plane->GetBatch(i)->GetTexture();
        if (own != nullptr && own->GetGLName() == texture->GetGLName()) return plane->GetBatch(i);
    }
    // Claiming waits until the whole list has been searched; otherwise a free batch early in the
    // list could take a texture that a later batch already holds.
    for (uint32_t i = 0; i < plane->GetBatchCount(); ++i) {
        cZE_ZPlane_Texture* batch = plane->GetBatch(i);
        if (batch->GetTexture() == nullptr) {
            batch->SetTexture(texture);
            batch->SetLayer(plane->GetLayer());
            return batch;
        }
    }
    return nullptr;
}

cZE_ZPlane_Texture* cZE_ZPlane_System::FindBatchByKey(uint32_t key) const {
    if (key < 1000) return nullptr;
    // Thousands encode the layer plus one: key 6003 leads to layer 5, and 1999 to the default
    // batch of layer 0. Keys below 1000 are turned away above because the unsigned subtraction
    // would wrap.
    return FindBatch(GetPlaneOfLayer(static_cast<int32_t>((key - 1000) / 1000)), key);
}

cZE_ZPlane_Texture* cZE_ZPlane_System::GetDefaultBatch(int32_t layer) const {
    return FindBatchForTexture(GetPlaneOfLayer(layer), nullptr);
}

cZE_ZPlane_Texture* cZE_ZPlane_System::GetBatchForTexture(int32_t layer, cZE_Texture* texture) const {
    return FindBatchForTexture(GetPlaneOfLayer(layer), texture);
}

void cZE_ZPlane_System::AssignBatch(cZE_Primitive* primitive) {
    if (primitive == nullptr) return;
    cZE_ZPlane_Texture* batch = nullptr;
    if (primitive->GetPlaneKey() != 0) batch = FindBatchByKey(primitive->GetPlaneKey());
    // A key that leads nowhere falls back to the layer and texture, as does a primitive without a
    // key.
    if (batch == nullptr) batch = GetBatchForTexture(primitive->GetLayer(), primitive->GetTexture());
    if (batch != nullptr) primitive->AttachToBatch(batch);
}

void cZE_ZPlane_System::RemovePrimitive(cZE_Primitive* primitive) {
    if (primitive == nullptr) return;
    primitive->DetachFromPlanes(this);
    if (cZE_ZPlane* plane = GetPlaneOfLayer(primitive->GetLayer())) plane->RemovePrimitive(primitive);
    // A key can attach a primitive to a batch outside the plane of its own layer, so its batch is
    // asked as well. Asking the same batch twice is harmless, as the second search finds nothing.
    if (cZE_ZPlane_Texture* own = primitive->GetBatch()) own->RemovePrimitive(primitive);
}

void cZE_ZPlane_System::MarkAllDirty() {
    for (auto& plane : planes) plane->MarkDirty();
}

void cZE_ZPlane_System::RebuildStatic() {
    for (auto& plane : planes) plane->ResetForLayout();
}

void cZE_ZPlane_System::ReleaseBuffers() {
    for (auto& plane : planes) plane->ReleaseBuffers();
}

void cZE_ZPlane_System::Draw() {
    ZEGL& gl = ZE_GL();
    current_texture = nullptr;
    shader_kind = 0;
    if (gl.GetBypass()) {
        gl.DisableTexCoordArrays();
        gl.DisableTextures();
    }
    if (g_shading != nullptr)
        for (const char* technique : kTechniques) g_shading->SetPassMatrix2D(technique);
    // The enable calls act on the selected client unit, so each unit is selected first and unit 0
    // is selected again afterwards.
    for (int32_t unit : kCoordUnits) {
        gl.SetClientActiveTexture(unit);
        gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    gl.SetClientActiveTexture(0);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.EnableClientState(GL_COLOR_ARRAY);
    gl.DisableClientState(GL_NORMAL_ARRAY);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    shader_kind = SHADER_KIND_ZPLANE;
    // Planes are drawn in list order, that is the order of the file and then of later additions,
    // not by layer number.
    for (auto& plane : planes)
        if (plane->GetDefaultBatch() != nullptr || plane->GetBatchCount() > 0) plane->Draw(this);
    gl.DisableTexCoordArrays();
    gl.DisableTextures();
    gl.DisableClientState(GL_VERTEX_ARRAY);
    gl.DisableClientState(GL_COLOR_ARRAY);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    gl.BindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    // Dynamic members set their own blend factors, so the usual alpha blend is put back for
    // whatever draws next.
    gl.SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.InvalidateArrayPointers();
}
