/** @file cZE_ZPlane_System_quads.cpp Quads into vertices: static writes, dynamic gathering and flushes, texture uses. */
#include <cstring>
#include <vector>

#include "BPC_Debug.h"
#include "cZE_Display.h"
#include "cZE_GL.h"
#include "cZE_Primitive.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"

namespace {
// While this is null, AddTextureUse counts texture names as they are given.
ZE_PanelTextureSource g_panel_source = nullptr;

// The one gathering buffer every dynamic submission shares.
std::vector<cZE_ZPlane_Quad>& DynamicQuads() {
    // Made on first use with its full 2000 entries and never resized. Each batch keeps its own
    // count but writes from entry 0 of this same store, so one batch must be flushed before
    // another starts submitting, or their quads overwrite each other.
    static std::vector<cZE_ZPlane_Quad> quads(cZE_ZPlane_System::DYNAMIC_QUADS);
    return quads;
}

// Without a current display both sizes are zero, and vertices are still built with those zeros.
void DisplaySize(float& width, float& height) {
    const cZE_Display* display = cZE_Display::GetCurrent();
    width = display ? static_cast<float>(display->GetWidth()) : 0.0f;
    height = display ? static_cast<float>(display->GetHeight()) : 0.0f;
}

void Set4(float* at, float a, float b, float c, float d) {
    at[0] = a;
    at[1] = b;
    at[2] = c;
    at[3] = d;
}
}  // namespace

void ZE_SetPanelTextureSource(ZE_PanelTextureSource source) { g_panel_source = source; }

// Writes each corner as nine groups of four floats, in the layout that DrawVertices of the batch
// describes to GL; a change here must be matched there. Corner positions are left untransformed:
// the matrix travels in the vertices instead, so quads with different transforms can share one
// buffer and one draw call.
void cZE_ZPlane_System::BuildVertices(const cZE_ZPlane_Quad& q, const float* m, bool dynamic,
                                      float out[4][ZE_ZPLANE_VERTEX_FLOATS]) {
    float display_w = 0, display_h = 0;
    DisplaySize(display_w, display_h);
    float x0, y0, x1, y1;
    q.GetCorners(x0, y0, x1, y1);
    const float corner_x[4] = {x0, x1, x1, x0};
    const float corner_y[4] = {y0, y0, y1, y1};
    float s0 = q.tex[0], t0 = q.tex[1], s1 = q.tex[2], t1 = q.tex[3];
    // A shared texture occupies a rectangle of a larger one, stored as offset and size. With
    // rectangle {0.5, 0.25, 0.25, 0.5}, coordinates 0 to 1 become 0.5 to 0.75 across and 0.25 to
    // 0.75 down.
    if (q.texture != nullptr && q.texture->IsShared()) {
        const float* r = q.texture->GetRectangle();
        s0 = s0 * r[2] + r[0];
        s1 = s1 * r[2] + r[0];
        t0 = t0 * r[3] + r[1];
        t1 = t1 * r[3] + r[1];
    }
    const float corner_s[4] = {s0, s1, s1, s0};
    const float corner_t[4] = {t0, t0, t1, t1};
    const float textured = q.texture != nullptr ? 1.0f : 0.0f;
    const float extra = (q.quad_flags & cZE_ZPlane_Quad::FLAG_EXTRA) ? q.extra : 0.0f;
    const float unit0_w = (q.quad_flags & cZE_ZPlane_Quad::FLAG_UNIT0_W) ? 1.0f : 0.0f;
    // Two flag bits form a number from 0 to 3: quad_flags of 0x40 gives 2.
    const float unit1_w =
        static_cast<float>((q.quad_flags & cZE_ZPlane_Quad::FLAG_UNIT1_MASK) >> cZE_ZPlane_Quad::FLAG_UNIT1_SHIFT);
    // An untextured quad carries the display height for its shader; the dynamic path measures from its top.
    const float solid_t = dynamic ? display_h - (m[13] + q.position[1]) : display_h;
    for (int k = 0; k < 4; ++k) {
        float* v = out[k];
        const uint8_t* c = q.colours.corner[k];
        Set4(v + 0, corner_x[k], corner_y[k], 0.0f, textured);
        // For an untextured dynamic quad, a display height of 720, a matrix offset of 100 and a
        // position of 20 send 600 as the second coordinate.
        Set4(v + 4, corner_s[k], q.texture != nullptr ? corner_t[k] : solid_t, extra, unit0_w);
        // Corner bytes are stored alpha first, while GL colours expect alpha last, so byte 0 moves
        // to the end. Byte values 0 to 255 become 0.0 to 1.0.
        Set4(v + 8, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f, c[0] / 255.0f);
        // The two middle values are exchanged on the way out, here and for param_b: {1, 2, 3, 4}
        // is sent as 1, 3, 2, 4.
        Set4(v + 12, q.param_a[0], q.param_a[2], q.param_a[1], q.param_a[3]);
        Set4(v + 16, q.param_b[0], q.param_b[2], q.param_b[1], q.param_b[3]);
        // Elements 0, 4 and 8 form one row of a column-major matrix. The fourth float of each row
        // is free for other values, and the translation follows in its own group.
        Set4(v + 20, m[0], m[4], m[8], unit1_w);
        Set4(v + 24, m[1], m[5], m[9], display_w);
        Set4(v + 28, m[2], m[6], m[10], display_h);
        Set4(v + 32, m[12], m[13], m[14], 1.0f);
    }
}

void cZE_ZPlane_System::SubmitStatic(const cZE_ZPlane_Quad& quad, cZE_ZPlane_Texture* batch, const float* transform) {
    if (batch == nullptr || transform == nullptr) return;
    // The slot's first vertex must lie in the range reserved by JoinStatic. With 8 vertices
    // reserved, first_vertex 4 is the last that fits. The sum is taken in 64 bits so that a huge
    // value cannot wrap and pass.
    if (static_cast<uint64_t>(quad.first_vertex) + 4 > batch->vertex_count) {
        BPC_ErrorPrintf("Adding too many vertices to the static ZPlane system");
        return;
    }
    ZEGL& gl = ZE_GL();
    // The buffer is sized from vertex_count at the first write and not resized here, so the
    // batch's static members need to have joined before that.
    if (batch->vertex_buffer == 0) {
        gl.GenBuffers(1, &batch->vertex_buffer);
        gl.BindBuffer(GL_ARRAY_BUFFER_ARB, batch->vertex_buffer);
        gl.BufferData(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(batch->vertex_count) * ZE_ZPLANE_VERTEX_BYTES,
                      nullptr, GL_STATIC_DRAW_ARB);
    }
    batch->staging_flag = 1;
    BuildVertices(quad, transform, false, batch->staging);
    gl.BindBuffer(GL_ARRAY_BUFFER_ARB, batch->vertex_buffer);
    gl.BufferSubData(GL_ARRAY_BUFFER_ARB, static_cast<GLintptrARB>(quad.first_vertex) * ZE_ZPLANE_VERTEX_BYTES,
                     ZE_ZPLANE_QUAD_BYTES, batch->staging);
    batch->staging_flag = 0;
}

void cZE_ZPlane_System::SubmitDynamic(const cZE_ZPlane_Quad& quad, cZE_ZPlane_Texture* batch) {
    if (batch == nullptr) return;
    // A submission that was not begun is reported and then begun here, so the quad is still kept.
    if (!batch->dynamic_begun) {
        BPC_ErrorPrintf("Submitting without starting the dynamic submission");
        batch->dynamic_begun = 1;
        batch->dropped_logged = 0;
    }
    // Entries 0 to 1999 exist, so the 2001st quad is dropped. The message appears once, until a
    // flush lowers dropped_logged again.
    if (batch->dynamic_quads >= DYNAMIC_QUADS) {
        if (!batch->dropped_logged)
            BPC_ErrorPrintf("ZPlane batch %u: more than %u dynamic quads in one submission; the rest are dropped",
                            batch->key, DYNAMIC_QUADS);
        batch->dropped_logged = 1;
        return;
    }
    DynamicQuads()[batch->dynamic_quads++] = quad;
}

// Turns the gathered quads into a fresh vertex buffer and hands it to the primitive, which draws
// from it later in DrawDynamic. With no primitive given, the returned name is the caller's to keep
// and delete.
GLuint cZE_ZPlane_System::FlushDynamic(cZE_ZPlane_Texture* batch, const float* transform, cZE_Primitive* primitive) {
    if (batch == nullptr || transform == nullptr || batch->dynamic_quads == 0) return 0;
    ZEGL& gl = ZE_GL();
    const uint32_t quads = batch->dynamic_quads;
    GLuint name = 0;
    gl.GenBuffers(1, &name);
    gl.BindBuffer(GL_ARRAY_BUFFER_ARB, name);
    gl.BufferData(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(quads) * ZE_ZPLANE_QUAD_BYTES, nullptr,
                  GL_STATIC_DRAW_ARB);
    if (auto* out = static_cast<float(*)[ZE_ZPLANE_VERTEX_FLOATS]>(gl.MapBuffer(GL_ARRAY_BUFFER_ARB, GL_WRITE_ONLY_ARB))) {
        // Each quad fills four vertices, so quad 3 starts at vertex 12.
        for (uint32_t i = 0; i < quads; ++i) BuildVertices(DynamicQuads()[i], transform, true, out + 4 * i);
        gl.UnmapBuffer(GL_ARRAY_BUFFER_ARB);
    }
    if (primitive != nullptr) {
        // The old buffer goes before the new name is stored; in the other order the release would
        // act on the new buffer.
        primitive->ReleaseVertexBuffer();
        primitive->SetDynamicBuffer(name);
        primitive->SetVertexCount(static_cast<int32_t>(quads * 4));
    }
    // Resetting the count lets the next submission start at entry 0 of the shared store.
    batch->dynamic_quads = 0;
    batch->dynamic_begun = 0;
    batch->dropped_logged = 0;
    return name;
}

uint32_t cZE_ZPlane_System::AddTextureUse(ZE_TextureUseTable* table, int32_t layer, uint32_t gl_name, bool dynamic,
                                          cZE_Primitive* primitive) {
    if (table == nullptr || layer < 0 || layer >= ZE_TextureUseTable::LAYERS) return 0;
    // The panel texture of set 0 is counted under the name from set 1, so uses of either share one
    // entry.
    if (g_panel_source != nullptr && gl_name != 0 && gl_name == g_panel_source(0)) gl_name = g_panel_source(1);
    ZE_TextureUseTable::Layer& record = table->layers[layer];
    // Both totals rise before the entry is looked up, so they also include uses that a full table
    // turns away.
    table->grand_total++;
    record.total++;
    auto count_use = [dynamic](ZE_TextureUseTable::Entry& e) { (dynamic ? e.dynamic_uses : e.static_uses)++; };
    uint32_t key = 0;
    if (gl_name == 0) {
        count_use(record.untextured);
        key = record.untextured.key;
    } else {
        bool found = false;
        for (uint32_t i = 0; i < record.entry_count && !found; ++i) {
            if (record.entries[i].gl_name != gl_name) continue;
            count_use(record.entries[i]);
            key = record.entries[i].key;
            found = true;
        }
        if (!found) {
            // The test refuses at 299 entries, so the last array element is never filled. A
            // refused texture gets key 0.
            if (record.entry_count + 1 >= ZE_TextureUseTable::ENTRIES) {
                BPC_WarningPrintf("TOO MANY INDIVIDUAL TEXTURES ON ZPLANE");
                key = 0;
            } else {
                ZE_TextureUseTable::Entry& e = record.entries[record.entry_count++];
                e.gl_name = gl_name;
                count_use(e);
                key = e.key;
            }
        }
    }
    // Key 0 is stored as well; AssignBatch then chooses the batch by layer and texture instead.
    if (primitive != nullptr) primitive->SetPlaneKey(key);
    return key;
}
