/** @file cZE_ZPlane_Texture.cpp A texture batch: members, the static index list, buffers and the batch's draw. */
#include "cZE_ZPlane_Texture.h"

#include <algorithm>
#include <cstring>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"
#include "cZE_Primitive.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"

namespace {
// Each 4-float group of a staging vertex starts as (0, 0, 0, 1).
void ResetStaging(float (&staging)[4][ZE_ZPLANE_VERTEX_FLOATS]) {
    for (auto& vertex : staging)
        for (int32_t i = 0; i < ZE_ZPLANE_VERTEX_FLOATS; ++i) vertex[i] = (i % 4 == 3) ? 1.0f : 0.0f;
}

const char* const kZPlane = "ZPLANE";

// A technique that cannot begin is recorded as an error, but the caller still goes on to draw.
// Without shading installed nothing is done.
void BeginPassOrReport(const char* technique) {
    cZE_ZPlane_Shading* shading = ZE_GetZPlaneShading();
    if (shading != nullptr && !shading->BeginTechnique(technique))
        BPC_Error().SetError(BPC_ERR_CGFX_TECHNIQUE, "cZESH_Shader", 259);
}

void NextPass(const char* technique) {
    if (cZE_ZPlane_Shading* shading = ZE_GetZPlaneShading()) shading->NextPass(technique);
}

// While a buffer is bound, GL reads the pointer arguments as byte offsets into it.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

// The capacities become the fixed lengths of the member lists; a null entry is a free place.
cZE_ZPlane_Texture::cZE_ZPlane_Texture(uint32_t static_capacity, uint32_t dynamic_capacity)
    : static_members(static_capacity, nullptr), dynamic_members(dynamic_capacity, nullptr) {
    ResetStaging(staging);
}

cZE_ZPlane_Texture::cZE_ZPlane_Texture() { ResetStaging(staging); }

// The qualified name fixes which Clear runs, since a derived override is already out of reach
// during destruction.
cZE_ZPlane_Texture::~cZE_ZPlane_Texture() { cZE_ZPlane_Texture::Clear(); }

void cZE_ZPlane_Texture::UnmapIndices() {
    if (mapped == nullptr) return;
    // GL unmaps whatever buffer is bound to the target, so this batch's index buffer must be bound
    // first.
    ZE_GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, index_buffer);
    ZE_GL().UnmapBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB);
    mapped = nullptr;
}

// The names are set to zero afterwards because zero is what makes SubmitStatic and AddQuadIndices
// create new buffers.
void cZE_ZPlane_Texture::DeleteBuffers() {
    UnmapIndices();
    if (vertex_buffer != 0) ZE_GL().DeleteBuffers(1, &vertex_buffer);
    if (index_buffer != 0) ZE_GL().DeleteBuffers(1, &index_buffer);
    vertex_buffer = index_buffer = 0;
}

// Empties the batch down to zero capacity: joins are refused and Draw returns at once until Load
// gives it lists again. The layer number is kept.
void cZE_ZPlane_Texture::Clear() {
    static_members.clear();
    dynamic_members.clear();
    static_count = dynamic_count = 0;
    rebuild = 1;
    DeleteBuffers();
    vertex_count = vertex_cursor = index_count = dynamic_quads = 0;
    staging_flag = dynamic_begun = drawn_over = 0;
    texture = nullptr;
    key = 0;
    changed = 1;
}

// Fills both lists with free places. Buffers and vertex counters are left alone, so this belongs
// on a new or cleared batch.
void cZE_ZPlane_Texture::Load(uint32_t batch_key, uint32_t static_capacity, uint32_t dynamic_capacity,
                              int32_t plane_layer) {
    key = batch_key;
    layer = plane_layer;
    static_members.assign(static_capacity, nullptr);
    dynamic_members.assign(dynamic_capacity, nullptr);
    static_count = dynamic_count = 0;
}

// dynamic_count marks the end of the used entries, not the number of live members. With entries A,
// null, C and a count of 3, a new member takes index 1 and the count stays 3. When no hole is left
// and the list is full, the join is refused.
bool cZE_ZPlane_Texture::JoinDynamic(cZE_Primitive* primitive) {
    // An entry emptied by a removal is taken before a new one; a live member's entry never is.
    auto hole = std::find(dynamic_members.begin(), dynamic_members.begin() + dynamic_count, nullptr);
    if (hole != dynamic_members.begin() + dynamic_count) {
        *hole = primitive;
    } else {
        if (dynamic_count + 1 > dynamic_members.size()) return false;
        dynamic_members[dynamic_count++] = primitive;
    }
    changed = 1;
    return true;
}

// Takes the next static entry and reserves four vertices per quad in the batch's shared buffer.
// Unlike the dynamic list, entries emptied by a removal are not reused. Both refusals come before
// anything is changed, so a failed join leaves the batch as it was.
bool cZE_ZPlane_Texture::JoinStatic(cZE_Primitive* primitive, uint32_t quad_count) {
    if (static_count + 1 > static_members.size()) return false;
    // Indices are written as 16-bit values, so the number of vertices has to stay bounded. The
    // 64-bit sum keeps a large quad count from wrapping past the test.
    if (static_cast<uint64_t>(vertex_cursor) + 4ull * quad_count > MAX_VERTICES) {
        BPC_ErrorPrintf("ZPlane batch %u: a member of %u quads would pass %u vertices and is left out", key,
                        quad_count, MAX_VERTICES);
        return false;
    }
    static_members[static_count++] = primitive;
    primitive->AllocQuads(quad_count);
    if (ZE_QuadSlot* slots = primitive->GetQuadSlots()) {
        // Slots get consecutive ranges: with the cursor at 8, two quads receive first vertices 8
        // and 12 and leave the cursor at 16. SubmitStatic later writes each quad at its slot's
        // position.
        for (uint32_t i = 0; i < primitive->GetQuadSlotCount(); ++i) {
            slots[i].first_vertex = vertex_cursor;
            slots[i].batch = this;
            vertex_cursor += 4;
        }
    }
    vertex_count = vertex_cursor;
    changed = 1;
    rebuild = 1;
    return true;
}

// The entry is emptied rather than erased, so other members keep their places, and the vertex
// range of a static member stays reserved. The list is chosen by the primitive's present kind, so
// that must still be the kind it joined with.
void cZE_ZPlane_Texture::RemovePrimitive(cZE_Primitive* primitive) {
    if (static_members.empty() && dynamic_members.empty()) return;
    auto& members = primitive->IsDynamic() ? dynamic_members : static_members;
    auto found = std::find(members.begin(), members.end(), primitive);
    if (found == members.end()) return;
    *found = nullptr;
    changed = 1;
    rebuild = 1;
}

// Appends one quad's four indices, mapping the index buffer on the first call after it was
// unmapped. The mapping then stays open across calls until DrawStatic or UnmapIndices closes it.
// If mapping fails, the quad is left out.
void cZE_ZPlane_Texture::AddQuadIndices(uint32_t first) {
    if (mapped == nullptr) {
        if (index_buffer == 0) {
            ZE_GL().GenBuffers(1, &index_buffer);
            ZE_GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, index_buffer);
            // Quads share no vertices, so one index of two bytes per vertex is enough: 400
            // vertices need 800 bytes.
            ZE_GL().BufferData(GL_ELEMENT_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(vertex_count) * 2, nullptr,
                               GL_STATIC_DRAW_ARB);
        } else {
            ZE_GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, index_buffer);
        }
        mapped = static_cast<uint16_t*>(ZE_GL().MapBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, GL_WRITE_ONLY_ARB));
        if (mapped == nullptr) return;
    }
    // The index buffer holds one index per reserved vertex; a slot outside that range is not indexed.
    if (first + 4 > vertex_count || index_count + 4 > vertex_count) return;
    // These bounds become the vertex range of the draw call. Quads starting at 8 and 20 give
    // lowest 8 and highest 24, one past the last vertex.
    lowest = std::min(lowest, first);
    highest = std::max(highest, first + 4);
    for (uint32_t k = 0; k < 4; ++k) mapped[index_count + k] = static_cast<uint16_t>(first + k);
    index_count += 4;
}

// Collects the indices of the static members that are enabled and shown; hidden ones keep their
// vertices but are not drawn. The list is reused until rebuild is raised again, so a change of
// visibility has no effect on it before then.
void cZE_ZPlane_Texture::RebuildIndices() {
    if (!rebuild) return;
    rebuild = 0;
    index_count = 0;
    // The bounds start reversed so that the first quad added replaces both.
    lowest = MAX_VERTICES;
    highest = 0;
    for (uint32_t i = 0; i < static_members.size(); ++i) {
        cZE_Primitive* p = static_members[i];
        if (p != nullptr && p->IsEnabled() && p->IsShown()) p->AppendQuadIndices();
    }
}

// Lets members refresh themselves before the batch issues its own draw calls. Static members
// update their visibility first, so the test that follows, and the index list built afterwards,
// use the current state.
void cZE_ZPlane_Texture::PrepareMembers() {
    for (cZE_Primitive* p : dynamic_members)
        if (p != nullptr && p->IsShown() && p->IsEnabled()) p->Draw();
    for (cZE_Primitive* p : static_members) {
        if (p == nullptr) continue;
        p->UpdateVisibility();
        if (p->IsShown() && p->IsEnabled()) p->Draw();
    }
}

// Hidden members are unbound too, as long as they are enabled.
void cZE_ZPlane_Texture::UnbindMembers() {
    for (cZE_Primitive* p : static_members)
        if (p != nullptr && p->IsEnabled()) p->Unbind();
    for (cZE_Primitive* p : dynamic_members)
        if (p != nullptr && p->IsEnabled()) p->Unbind();
}

// Drops the GL buffers but keeps members and their reserved vertex ranges, so the batch can be
// filled again without new joins. ResetForLayout goes further and forgets the members.
void cZE_ZPlane_Texture::ReleaseBuffers() {
    DeleteBuffers();
    for (cZE_Primitive* p : static_members)
        if (p != nullptr) p->InvalidateVertexBuffer();
    for (cZE_Primitive* p : dynamic_members)
        if (p != nullptr) p->InvalidateVertexBuffer();
    // The index buffer is gone, so the indices of static members have to be written again before
    // the next draw.
    if (static_count > 0) rebuild = 1;
    changed = 1;
}

// Returns the batch to its loaded state with key, layer and capacities kept. Members must join
// again afterwards, which hands out vertex ranges from 0, and the batch is free to be claimed by
// another texture.
void cZE_ZPlane_Texture::ResetForLayout() {
    DeleteBuffers();
    vertex_cursor = index_count = vertex_count = dynamic_quads = 0;
    texture = nullptr;
    staging_flag = dynamic_begun = drawn_over = 0;
    changed = rebuild = 1;
    // Members release their buffers while the lists still point to them; the entries are emptied
    // only after that.
    for (cZE_Primitive* p : static_members)
        if (p != nullptr) p->ReleaseVertexBuffer();
    for (cZE_Primitive* p : dynamic_members)
        if (p != nullptr) p->ReleaseVertexBuffer();
    std::fill(static_members.begin(), static_members.end(), nullptr);
    std::fill(dynamic_members.begin(), dynamic_members.end(), nullptr);
    static_count = dynamic_count = 0;
}

// Refreshes members, rebuilds indices, binds the batch texture, then draws the static part in one
// call and the dynamic members one by one on top. A batch with zero capacity in both lists returns
// before touching any GL state.
void cZE_ZPlane_Texture::Draw(cZE_ZPlane_System* system) {
    if (static_members.empty() && dynamic_members.empty()) return;
    PrepareMembers();
    // This must follow PrepareMembers, where visibility may still change.
    RebuildIndices();
    if (cZE_ZPlane_Shading* shading = ZE_GetZPlaneShading()) {
        shading->SetDiffuseTexture(texture);
        // A shader without the texture parameter is tolerated, so just that error is cleared;
        // other errors stay set.
        if (BPC_Error().GetCurrent() == BPC_ERR_SHADER_NO_PARAM) BPC_Error().ClearError();
    }
    ZEGL& gl = ZE_GL();
    if (texture != nullptr && texture->GetGLName() != 0) {
        gl.SetActiveTexture(0);
        gl.BindTexture(GL_TEXTURE_2D, texture->GetGLName());
        gl.Enable(GL_TEXTURE_2D);
    } else {
        gl.DisableTextures();
    }
    if (system != nullptr) system->SetCurrentTexture(texture);
    if (!static_members.empty()) DrawStatic();
    if (!dynamic_members.empty()) DrawDynamic();
    UnbindMembers();
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    gl.BindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    gl.SetActiveTexture(0);
    gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.Disable(GL_TEXTURE_2D);
}

// Draws all static members with one indexed call, using the batch's own buffers and the plain
// alpha blend.
void cZE_ZPlane_Texture::DrawStatic() {
    BeginPassOrReport(kZPlane);
    // Nothing to draw still ends the pass begun, so its programs do not stay bound for whatever draws next.
    if (vertex_buffer == 0 || index_buffer == 0 || index_count <= 3) {
        NextPass(kZPlane);
        return;
    }
    ZEGL& gl = ZE_GL();
    ZE_GLCalls().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    ZE_GLCalls().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.BindBuffer(GL_ARRAY_BUFFER_ARB, vertex_buffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, index_buffer);
    // GL does not allow drawing from a buffer that is still mapped, so the mapping left open by
    // AddQuadIndices is closed here.
    if (mapped != nullptr) {
        gl.UnmapBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB);
        mapped = nullptr;
    }
    gl.SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawVertices(static_cast<int32_t>(index_count), true);
    NextPass(kZPlane);
}

// Each dynamic member has its own buffer, texture, blend and technique, so each takes a separate
// draw call, in list order.
void cZE_ZPlane_Texture::DrawDynamic() {
    ZEGL& gl = ZE_GL();
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    for (cZE_Primitive* p : dynamic_members) {
        // A member without a buffer or vertices has not had a successful flush, and one drawn
        // elsewhere is left to that other place.
        if (p == nullptr || !p->IsEnabled() || !p->IsShown() || !p->IsDynamic() || p->IsDrawnElsewhere() ||
            p->GetDynamicBuffer() == 0 || p->GetVertexCount() == 0)
            continue;
        gl.BindBuffer(GL_ARRAY_BUFFER_ARB, p->GetDynamicBuffer());
        gl.SetBlendFunc(p->GetBlendSrc(), p->GetBlendDst());
        if (gl.GetBypass()) {
            gl.SetFrontFace(GL_CW);
            gl.SetDepthMask(false);
            gl.Disable(GL_DEPTH_TEST);
        }
        cZE_Texture* own = p->GetTexture();
        if (own != nullptr) {
            gl.BindTexture(own->GetTarget(), own->GetGLName());
            ZE_GLCalls().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, p->GetTextureFilter());
            ZE_GLCalls().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, p->GetTextureFilter());
        }
        // The first matching case wins and solid is the fallback. The tiled tests come before the
        // plain texture test, so a tiled member that also has a texture gets the tiled technique.
        const char* technique = "ZPLANESOLID";
        if (p->UsesPlaneShader()) {
            technique = kZPlane;
        } else if (p->GetEffectCode() == cZE_Primitive::EFFECT_SEPIA) {
            technique = "ZPLANE_MFX_SEPIA";
            // The values are set before BeginTechnique below, so they are in place when the pass
            // is applied.
            if (cZE_ZPlane_Shading* shading = ZE_GetZPlaneShading())
                shading->SetEffectValues(p->GetEffectValue(0), p->GetEffectValue(1), p->GetEffectColour(0),
                                         p->GetEffectColour(1));
        } else if (p->NeedsRebuild()) {
            technique = kZPlane;
        } else if (p->IsTiledTextured()) {
            technique = "ZPLANETILEDTEXTURED";
        } else if (p->IsTiledSolid()) {
            technique = "ZPLANETILEDSOLID";
        } else if (own != nullptr) {
            technique = "ZPLANETEXTURED";
        }
        BeginPassOrReport(technique);
        DrawVertices(p->GetVertexCount(), false);
        NextPass(technique);
    }
    ZE_GLCalls().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    ZE_GLCalls().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// Points GL at the vertex layout and draws. The caller must bind the vertex buffer first, because
// each pointer call records the buffer bound at that moment; for an indexed draw the index buffer
// must be bound too.
void cZE_ZPlane_Texture::DrawVertices(int32_t count, bool indexed) {
    ZEGL& gl = ZE_GL();
    const GLsizei stride = ZE_ZPLANE_VERTEX_BYTES;
    // Byte offsets of the groups that BuildVertices writes, four bytes per float: group v + 20 is
    // offset 80 for unit 1, and v + 12 is offset 48 for unit 6. Offsets 0 and 32 are missing here
    // because they hold position and colour, set separately.
    const struct {
        int32_t unit;
        size_t offset;
    } coords[] = {{0, 16}, {1, 80}, {2, 96}, {3, 112}, {4, 128}, {6, 48}, {7, 64}};
    for (const auto& c : coords) {
        gl.SetClientActiveTexture(c.unit);
        gl.SetTexCoordPointer(4, GL_FLOAT, stride, Offset(c.offset));
        gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
        if (c.unit == 0) {
            gl.SetColorPointer(4, GL_FLOAT, stride, Offset(32));
            gl.EnableClientState(GL_COLOR_ARRAY);
        }
    }
    gl.SetClientActiveTexture(0);
    gl.SetVertexPointer(4, GL_FLOAT, stride, Offset(0));
    gl.EnableClientState(GL_VERTEX_ARRAY);
    // GL takes the end of the range as inclusive while highest is one past it, hence the minus
    // one. The null pointer means the start of the bound index buffer.
    if (indexed)
        gl.DrawRangeElements(GL_QUADS, lowest, highest - 1, count, GL_UNSIGNED_SHORT, nullptr);
    else
        gl.DrawArrays(GL_QUADS, 0, count);
    drawn_vertices += static_cast<uint32_t>(count);
}

// Reading also resets the count, so a second call returns 0 until something is drawn again.
uint32_t cZE_ZPlane_Texture::TakeDrawnVertices() {
    const uint32_t n = drawn_vertices;
    drawn_vertices = 0;
    return n;
}
