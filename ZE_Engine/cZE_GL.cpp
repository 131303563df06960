/** @file cZE_GL.cpp The GL state layer: start-up, extension groups and every cached GL setter. */
#include "cZE_GL.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cZE_RenderDisplay.h"

namespace {
// Stands between the engine and GL, remembering the state it sets so that a repeated value need
// not reach the driver. Initialise clears this memory, reads the driver's limits, looks up
// extension entry points and then prepares the records for texture units and lights. A typical
// setter compares the new value with the remembered one, asks Skip whether to drop the call,
// stores the value and calls GL. The memory must match what GL holds, so deleting a buffer or
// texture also updates the records that refer to it. Texture state belongs to the active unit, and
// texture coordinate arrays to the client active unit.
constexpr GLenum kTexEnvNames[15] = {
    GL_TEXTURE_ENV_MODE, GL_COMBINE_RGB,     GL_SOURCE0_RGB,     GL_SOURCE1_RGB,    GL_SOURCE2_RGB,
    GL_OPERAND0_RGB,     GL_OPERAND1_RGB,    GL_OPERAND2_RGB,    GL_COMBINE_ALPHA,  GL_SOURCE0_ALPHA,
    GL_SOURCE1_ALPHA,    GL_SOURCE2_ALPHA,   GL_OPERAND0_ALPHA,  GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA,
};

// These four targets are switched separately on each texture unit, so their state lives in the
// unit's record. The result -1 sends Switch and IsEnabled to the shared capability set.
int32_t TextureTargetSlot(GLenum cap) {
    switch (cap) {
        case GL_TEXTURE_1D: return 0;
        case GL_TEXTURE_2D: return 1;
        case GL_TEXTURE_3D: return 2;
        case GL_TEXTURE_CUBE_MAP: return 3;
        default: return -1;
    }
}

// The comparison is exact, with no tolerance. A NaN never equals itself, so such a value does not
// count as unchanged.
bool Same(const float* a, const float* b, int n) { return std::equal(a, a + n, b); }

// A zero-length vector is left as it is.
void Normalise(double v[3]) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0.0) return;
    for (int i = 0; i < 3; ++i) v[i] /= length;
}

// The order of the arguments sets the sign: x cross y gives z. The output must not be one of the
// inputs, because components are written while the inputs are still being read.
void Cross(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

template <typename T>
void GL_Load(T& pointer, const char* name) {
    // An entry point that cannot be looked up ends up null, which is why callers such as
    // BindBuffer test the pointer as well as the group's flag.
    pointer = reinterpret_cast<T>(ZE_GLCalls().GetProcAddress ? ZE_GLCalls().GetProcAddress(name) : nullptr);
}
}  // namespace

// The layer is built on the first call and shared by all callers afterwards.
ZEGL& ZE_GL() {
    static ZEGL layer;
    return layer;
}

ZEGL::ZEGL() { ZEGL::ResetCache(); }

ZEGL::~ZEGL() = default;

// Also empties the extension groups, so after a reset the calls that depend on them do nothing
// until LoadExtensions has run again.
void ZEGL::ResetCache() {
    ZEGL_Base::ResetCache();
    max_modelview_depth = max_projection_depth = max_texture_depth = 0;
    fixed_limit = 16;
    texture_unit_count = 2;
    spare_words[0] = spare_words[1] = 0;
    max_lights = 0;
    // GL accepts no negative width or height, so -1 matches no real rectangle and the first
    // SetViewport reaches the driver. The scissor box below uses the same marker.
    std::fill(std::begin(viewport), std::end(viewport), -1.0f);
    const float grey[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    std::copy(std::begin(grey), std::end(grey), clear_colour);
    std::fill(std::begin(scissor), std::end(scissor), -1);
    blend_src = blend_dst = 0;
    // GL takes only widths above 0, so the first valid width always differs from this one.
    line_width = 0.0f;
    vbo = {};
    fbo = {};
    blit = {};
    multitexture = {};
    compression = {};
    texture3d = {};
    other = {};
}

int32_t ZEGL::Initialise() {
    // The reset must come before the queries and LoadExtensions, since it clears the very members
    // they fill.
    ResetCache();
    const GLubyte* version = gl().GetString(GL_VERSION);
    BPC_Printf("******** OpenGL Version --> %s", version ? reinterpret_cast<const char*>(version) : "");
    gl().GetIntegerv(GL_MAX_PROJECTION_STACK_DEPTH, &max_projection_depth);
    gl().GetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &max_modelview_depth);
    gl().GetIntegerv(GL_MAX_TEXTURE_STACK_DEPTH, &max_texture_depth);
    gl().GetIntegerv(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, &texture_unit_count);
    GLint fixed_units = 999;  // kept when the driver does not answer
    gl().GetIntegerv(GL_MAX_TEXTURE_UNITS, &fixed_units);
    // The larger of the two driver answers is used, but at least 8: answers of 0 and 4 give 8, and
    // answers of 16 and 4 give 16.
    texture_unit_count = std::max({texture_unit_count, static_cast<int32_t>(fixed_units), 8});
    BPC_Printf("******** GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS_ARB --> %d", texture_unit_count);
    BPC_Printf("******** GL_MAX_TEXTURE_UNITS_ARB --> %d", static_cast<int32_t>(fixed_units));
    gl().GetIntegerv(GL_MAX_LIGHTS, &max_lights);

    LoadExtensions();
    // A fatal error leaves before the records are set up for units and lights.
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    InitialiseRecords(texture_unit_count, max_lights);
    return BPC_Error().GetCurrent();
}

// Matches whole names in the space-separated list. A search for GL_EXT_texture also hits the start
// of GL_EXT_texture3D, but the character after the hit is then "3", so the search moves on.
bool ZEGL::IsExtensionSupported(const char* name) const {
    if (name == nullptr || name[0] == '\0') return false;
    const GLubyte* raw = gl().GetString(GL_EXTENSIONS);
    if (raw == nullptr) return false;
    const char* list = reinterpret_cast<const char*>(raw);
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
        // The test for the start of the list comes first, so the character before the buffer is
        // never read.
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) return true;
    }
    return false;
}

int32_t ZEGL::LoadExtensions() {
    gl().GetString(GL_VENDOR);
    gl().GetString(GL_RENDERER);
    gl().GetString(GL_VERSION);
    gl().GetString(GL_EXTENSIONS);
// Each macro is handed to a list of entry points and expands to one lookup per entry, using the
// entry's name both as the member and as the text to look up. A function added to a list is
// therefore loaded without a change here.
#define ZEGL_LOAD_VBO(kind, ret, op, name, params, args) GL_Load(vbo.name, #name);
#define ZEGL_LOAD_FBO(kind, ret, op, name, params, args) GL_Load(fbo.name, #name);
#define ZEGL_LOAD_BLIT(kind, ret, op, name, params, args) GL_Load(blit.name, #name);
#define ZEGL_LOAD_MT(kind, ret, op, name, params, args) GL_Load(multitexture.name, #name);
#define ZEGL_LOAD_TC(kind, ret, op, name, params, args) GL_Load(compression.name, #name);
#define ZEGL_LOAD_T3(kind, ret, op, name, params, args) GL_Load(texture3d.name, #name);
    // No swap control in a GL extension string means no swap-interval entry points are touched.
    if (IsExtensionSupported("GLX_MESA_swap_control")) {
        GL_Load(other.glXSwapIntervalMESA, "glXSwapIntervalMESA");
        GL_Load(other.glXGetSwapIntervalMESA, "glXGetSwapIntervalMESA");
    }
    // Looked up without asking for an extension, so the pointer may be null; DrawRangeElements
    // tests it on each call.
    GL_Load(other.glDrawRangeElements, "glDrawRangeElements");
    if (IsExtensionSupported("GL_ARB_vertex_buffer_object")) {
        ZE_GL_VBO_ENTRIES(ZEGL_LOAD_VBO)
        vbo.available = 1;
    }
    if (IsExtensionSupported("GL_EXT_framebuffer_object")) {
        ZE_GL_FBO_ENTRIES(ZEGL_LOAD_FBO)
        fbo.available = 1;
        // Multisampled storage cannot be allocated without this function, so the display is told
        // to give up multisampling. Frame buffers ask the display about it before they make a
        // twin.
        if (fbo.glRenderbufferStorageMultisampleEXT == nullptr)
            if (cZE_RenderDisplay* display = cZE_RenderDisplay::GetCurrent()) display->ClearMultisample();
    }
    if (IsExtensionSupported("GL_EXT_framebuffer_blit")) {
        ZE_GL_BLIT_ENTRIES(ZEGL_LOAD_BLIT)
        blit.available = 1;
    }
    if (IsExtensionSupported("GL_ARB_multitexture")) {
        ZE_GL_MULTITEXTURE_ENTRIES(ZEGL_LOAD_MT)
        multitexture.available = 1;
    }
    if (IsExtensionSupported("GL_EXT_texture3D")) {
        ZE_GL_TEXTURE3D_ENTRIES(ZEGL_LOAD_T3)
        texture3d.available = 1;
    }
    if (IsExtensionSupported("GL_ARB_texture_compression")) {
        ZE_GL_COMPRESSION_ENTRIES(ZEGL_LOAD_TC)
        compression.available = 1;
    }
#undef ZEGL_LOAD_VBO
#undef ZEGL_LOAD_FBO
#undef ZEGL_LOAD_BLIT
#undef ZEGL_LOAD_MT
#undef ZEGL_LOAD_TC
#undef ZEGL_LOAD_T3
    return BPC_Error().GetCurrent();
}

// Returns 1 when the call reached GL and 0 when it was dropped or buffers are unavailable. An
// unknown target is reported and still passed on, but nothing is remembered for it.
int32_t ZEGL::BindBuffer(GLenum target, GLuint name) {
    if (!vbo.available || vbo.glBindBufferARB == nullptr) return 0;
    int32_t* remembered = nullptr;
    if (target == GL_ARRAY_BUFFER_ARB)
        remembered = &bound_array_buffer;
    else if (target == GL_ELEMENT_ARRAY_BUFFER_ARB)
        remembered = &bound_element_buffer;
    else
        BPC_Printf("Unknow Buffer Target");
    if (remembered != nullptr) {
        if (Skip(*remembered == static_cast<int32_t>(name))) return 0;
        *remembered = static_cast<int32_t>(name);
    }
    vbo.glBindBufferARB(target, name);
    return 1;
}

// GL may hand out a deleted name again for a new buffer. A pointer record or binding that still
// held the old name would then look unchanged, and a needed call would be skipped.
void ZEGL::DeleteBuffers(GLsizei n, const GLuint* names) {
    if (n <= 0 || names == nullptr) return;
    if (vbo.available && vbo.glDeleteBuffersARB != nullptr) vbo.glDeleteBuffersARB(n, names);
    const int32_t name = static_cast<int32_t>(names[0]);
    const struct {
        ZEGL_ArrayPointer* pointer;
        GLenum array;
    } arrays[3] = {{&colour_pointer, GL_COLOR_ARRAY}, {&normal_pointer, GL_NORMAL_ARRAY}, {&vertex_pointer, GL_VERTEX_ARRAY}};
    for (const auto& a : arrays) {
        if (a.pointer->buffer != name) continue;
        DisableClientState(a.array);
        // Filling with 0xFF turns the integer fields into -1, which matches no real type or
        // stride, so the next pointer call is sent to GL.
        std::memset(static_cast<void*>(a.pointer), 0xFF, sizeof *a.pointer);
    }
    // The value -1 means unknown, so the next bind goes through, even a bind of buffer 0.
    if (bound_array_buffer == name) bound_array_buffer = -1;
    if (bound_element_buffer == name) bound_element_buffer = -1;
    for (int32_t i = 0; i < MAX_CACHED_TEXTURE_UNITS; ++i) {
        ZEGL_UnitRecord* u = Unit(i);
        if (u == nullptr || u->coord_pointer.buffer != name) continue;
        // Texture coordinate arrays are switched on the client active unit, so the unit has to be
        // selected before its array is turned off.
        SetClientActiveTexture(i);
        DisableClientState(GL_TEXTURE_COORD_ARRAY);
        std::memset(static_cast<void*>(&u->coord_pointer), 0xFF, sizeof u->coord_pointer);
    }
}

GLboolean ZEGL::IsBuffer(GLuint name) {
    // Asked whatever the group's flag says, but never through an entry point that was not found.
    return vbo.glIsBufferARB ? vbo.glIsBufferARB(name) : GL_FALSE;
}

// Every bind is passed on, even a repeated one. The name is remembered so that DeleteRenderbuffers
// can tell whether it is deleting the bound one.
void ZEGL::BindRenderbuffer(GLenum target, GLuint name) {
    bound_renderbuffer = static_cast<int32_t>(name);
    if (fbo.glBindRenderbufferEXT) fbo.glBindRenderbufferEXT(target, name);
}

void ZEGL::DeleteRenderbuffers(GLsizei n, const GLuint* names) {
    if (n <= 0 || names == nullptr || names[0] == 0) return;
    // Binding 0 before the delete keeps the remembered name from pointing at a renderbuffer that
    // no longer exists.
    if (std::find(names, names + n, static_cast<GLuint>(bound_renderbuffer)) != names + n)
        BindRenderbuffer(GL_RENDERBUFFER_EXT, 0);
    if (fbo.available && fbo.glDeleteRenderbuffersEXT) fbo.glDeleteRenderbuffersEXT(n, names);
}

// One remembered name serves all targets, so after separate read and draw binds it holds whichever
// came last.
void ZEGL::BindFramebuffer(GLenum target, GLuint name) {
    bound_framebuffer = static_cast<int32_t>(name);
    if (fbo.glBindFramebufferEXT) fbo.glBindFramebufferEXT(target, name);
}

void ZEGL::DeleteFramebuffers(GLsizei n, const GLuint* names) {
    if (n <= 0 || names == nullptr || names[0] == 0) return;
    if (std::find(names, names + n, static_cast<GLuint>(bound_framebuffer)) != names + n)
        BindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    if (fbo.available && fbo.glDeleteFramebuffersEXT) fbo.glDeleteFramebuffersEXT(n, names);
}

void ZEGL::DrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices) {
    // A driver without the entry point draws nothing rather than jumping through a null pointer.
    if (other.glDrawRangeElements) other.glDrawRangeElements(mode, start, end, count, type, indices);
}

void ZEGL::DrawArrays(GLenum mode, GLint first, GLsizei count) { gl().DrawArrays(mode, first, count); }

void ZEGL::DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    gl().DrawElements(mode, count, type, indices);
}

void ZEGL::SetSwapInterval(int32_t n) {
    // The entry point takes an unsigned number, so a negative interval would turn into a huge one;
    // it is ignored instead.
    if (other.glXSwapIntervalMESA && n >= 0) other.glXSwapIntervalMESA(static_cast<unsigned int>(n));
}

int32_t ZEGL::GetSwapInterval() { return other.glXGetSwapIntervalMESA ? other.glXGetSwapIntervalMESA() : 0; }

int32_t ZEGL::Enable(GLenum cap) { return Switch(cap, true); }
int32_t ZEGL::Disable(GLenum cap) { return Switch(cap, false); }

// Returns 1 when GL was called and 0 when the state already matched. Texture targets are compared
// in the active unit's record, other capabilities in one set indexed by the GL number itself.
int32_t ZEGL::Switch(GLenum cap, bool on) {
    const int32_t slot = TextureTargetSlot(cap);
    if (slot >= 0) {
        if (ZEGL_UnitRecord* u = ActiveUnit()) {
            if (u->enabled[slot] == (on ? 1 : 0)) return 0;
            u->enabled[slot] = on ? 1 : 0;
        }
    } else if (cap >= static_cast<GLenum>(CAPABILITY_LIMIT)) {
        // Such a capability does not fit the set, so it is passed to GL each time without being
        // remembered.
        BPC_Printf("ID is too high for the UID System [%d]", static_cast<int32_t>(cap));
    } else {
        const int32_t index = static_cast<int32_t>(cap);
        if (Skip(capabilities.IsUsed(index) == on)) return 0;
        if (on)
            capabilities.Reserve(index);
        else
            capabilities.Release(index);
    }
    if (on)
        gl().Enable(cap);
    else
        gl().Disable(cap);
    return 1;
}

// Answers from the remembered state and does not ask the driver. For a texture target the answer
// concerns the active unit, and a capability too high for the set reads as off.
bool ZEGL::IsEnabled(GLenum cap) const {
    const int32_t slot = TextureTargetSlot(cap);
    if (slot >= 0) {
        const ZEGL_UnitRecord* u = GetUnitRecord(active_unit);
        return u != nullptr && u->enabled[slot] == 1;
    }
    return cap != 0 && cap < static_cast<GLenum>(CAPABILITY_LIMIT) && capabilities.IsUsed(static_cast<int32_t>(cap));
}

void ZEGL::SetViewportRect(const float* rect) {
    if (rect == nullptr || Skip(Same(rect, viewport, 4))) return;
    // The record keeps fractions while GL gets whole numbers, so a rectangle starting at 10.5 is
    // stored as 10.5 and sent as 10.
    std::copy(rect, rect + 4, viewport);
    gl().Viewport(static_cast<GLint>(rect[0]), static_cast<GLint>(rect[1]), static_cast<GLsizei>(rect[2]),
                  static_cast<GLsizei>(rect[3]));
}

void ZEGL::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    // The remembered floats are cut to whole numbers before comparing, because that is what GL
    // received: a stored 10.5 counts as equal to 10.
    const bool same = static_cast<int32_t>(viewport[0]) == x && static_cast<int32_t>(viewport[1]) == y &&
                      static_cast<int32_t>(viewport[2]) == width && static_cast<int32_t>(viewport[3]) == height;
    if (Skip(same)) return;
    viewport[0] = static_cast<float>(x);
    viewport[1] = static_cast<float>(y);
    viewport[2] = static_cast<float>(width);
    viewport[3] = static_cast<float>(height);
    gl().Viewport(x, y, width, height);
}

void ZEGL::SetScissor(int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t box[4] = {x, y, width, height};
    if (Skip(std::equal(box, box + 4, scissor))) return;
    std::copy(box, box + 4, scissor);
    gl().Scissor(x, y, width, height);
}

void ZEGL::GetScissorRect(float* out) const {
    if (out == nullptr) return;
    for (int i = 0; i < 4; ++i) out[i] = static_cast<float>(scissor[i]);
}

void ZEGL::SetClearColour(const float* colour) {
    if (colour != nullptr) SetClearColour(colour[0], colour[1], colour[2], colour[3]);
}

void ZEGL::SetClearColour(float r, float g, float b, float a) {
    const float colour[4] = {r, g, b, a};
    if (Skip(Same(colour, clear_colour, 4))) return;
    std::copy(colour, colour + 4, clear_colour);
    gl().ClearColor(r, g, b, a);
}

// The caller's depth test and depth write settings are read first and put back afterwards, so
// clearing does not disturb the state of later drawing. A mask without the depth bit never touches
// the write setting.
void ZEGL::Clear(GLbitfield mask) {
    const bool depth_was_on = IsEnabled(GL_DEPTH_TEST);
    const bool writes_were_on = GetDepthMask();
    // The depth buffer clears only while depth writes are on, and the 2D state turns them off.
    const bool depth = (mask & GL_DEPTH_BUFFER_BIT) != 0;
    if (depth) {
        Enable(GL_DEPTH_TEST);
        SetDepthMask(true);
    }
    gl().Clear(mask);
    SetEnabled(GL_DEPTH_TEST, depth_was_on);
    if (depth) SetDepthMask(writes_were_on);
}

// What gets cleared depends on the current target: colour alone when it has no depth buffer,
// colour and depth when it has one, and stencil as well when no target is set. The depth test and
// depth writes end up as they were in all three cases.
void ZEGL::ClearRenderTarget() {
    const bool depth_was_on = IsEnabled(GL_DEPTH_TEST);
    const bool mask_was_on = GetDepthMask();
    if (cZE_RenderTarget* target = GetRenderTarget()) {
        if (target->HasDepthBuffer()) {
            Enable(GL_DEPTH_TEST);
            SetDepthMask(true);
            gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            gl().Clear(GL_COLOR_BUFFER_BIT);
        }
    } else {
        SetDepthMask(true);
        gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    SetEnabled(GL_DEPTH_TEST, depth_was_on);
    SetDepthMask(mask_was_on);
}

// The field of view is the full vertical angle in degrees, and dividing by 360 gives half of it in
// radians. For 90 degrees, a near plane of 1 and an aspect of 1.5, top is about 1 and the right
// edge about 1.5. The near plane must be above 0, as glFrustum requires. The matrix mode is left
// on projection.
void ZEGL::SetPerspective(double fovy, double aspect, double near_plane, double far_plane) {
    SetMatrixMode(GL_PROJECTION);
    // glFrustum multiplies the current matrix instead of replacing it, so the identity has to be
    // loaded first.
    LoadIdentityProjection();
    const double top = std::tan(fovy * static_cast<double>(3.1415927f) / 360.0) * near_plane;
    gl().Frustum(-top * aspect, top * aspect, -top, top, near_plane, far_plane);
    // GL now holds the frustum: no remembered matrix may equal it, so the next load always reaches GL.
    ForgetMatrix(GL_PROJECTION);
}

void ZEGL::SetBlendFunc(GLenum src, GLenum dst) {
    // Both factors must match for the call to be dropped, as GL sets them together.
    if (Skip(blend_src == static_cast<int32_t>(src) && blend_dst == static_cast<int32_t>(dst))) return;
    blend_src = static_cast<int32_t>(src);
    blend_dst = static_cast<int32_t>(dst);
    gl().BlendFunc(src, dst);
}

void ZEGL::SetLineWidth(float width) {
    if (Skip(line_width == width)) return;
    line_width = width;
    gl().LineWidth(width);
}

// Selects the unit that later texture coordinate pointer and array calls apply to. It is separate
// from the unit chosen by SetActiveTexture, so changing one does not move the other.
void ZEGL::SetClientActiveTexture(int32_t unit) {
    if (!multitexture.available || multitexture.glClientActiveTextureARB == nullptr) return;
    if (Skip(client_active_unit == unit)) return;
    client_active_unit = unit;
    multitexture.glClientActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
}

void ZEGL::SetActiveTexture(int32_t unit) {
    if (!multitexture.available || multitexture.glActiveTextureARB == nullptr) return;
    if (Skip(active_unit == unit)) return;
    active_unit = unit;
    // GL numbers its units upwards from GL_TEXTURE0, so unit 3 is passed as GL_TEXTURE0 + 3.
    multitexture.glActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
}

void ZEGL::GenTextures(GLsizei n, GLuint* names) {
    if (n > 0 && names != nullptr) gl().GenTextures(n, names);
}

// Each unit that still has one of these textures bound is dealt with before the names go, so no
// record keeps a deleted name that GL may later reuse. The active unit is noted first and selected
// again at the end, since the walk over the units may change it.
void ZEGL::DeleteTextures(GLsizei n, const GLuint* names) {
    if (n <= 0 || names == nullptr) return;
    const int32_t was_active = active_unit;
    for (int32_t i = 0; i < GetUnitRecordCount(); ++i) {
        const GLuint bound = static_cast<GLuint>(units[static_cast<size_t>(i)].bound_texture);
        if (std::find(names, names + n, bound) != names + n) DisableTexturesOnUnit(i);
    }
    gl().DeleteTextures(n, names);
    SetActiveTexture(was_active);
}

void ZEGL::TexEnvi(GLenum target, GLenum name, GLint value) {
    if (target != GL_TEXTURE_ENV || !multitexture.available) return;
    const GLenum* slot = std::find(std::begin(kTexEnvNames), std::end(kTexEnvNames), name);
    if (slot == std::end(kTexEnvNames)) {
        BPC_Printf("Unknown State in TexEnvi");
        return;
    }
    if (ZEGL_UnitRecord* u = ActiveUnit()) {
        // The position in kTexEnvNames is also the position in the unit's env array, so
        // GL_COMBINE_RGB uses entry 1. Reordering the table moves what each entry means.
        int32_t& remembered = u->env[slot - std::begin(kTexEnvNames)];
        if (Skip(remembered == value)) return;
        remembered = value;
    }
    gl().TexEnvi(target, name, value);
}

void ZEGL::TexEnvfv(GLenum target, GLenum name, const GLfloat* values) {
    if (target != GL_TEXTURE_ENV || !multitexture.available || values == nullptr) return;
    // Only the environment colour is remembered; other names go straight to GL every time.
    if (name == GL_TEXTURE_ENV_COLOR) {
        if (ZEGL_UnitRecord* u = ActiveUnit()) {
            if (Skip(Same(values, u->env_colour, 4))) return;
            std::copy(values, values + 4, u->env_colour);
        }
    }
    gl().TexEnvfv(target, name, values);
}

// Returns 1 when GL was called and 0 when the bind was dropped. The record keeps one name per
// unit, not one per target; a texture name belongs to the target it was first bound to.
int32_t ZEGL::BindTexture(GLenum target, GLuint name) {
    if (ZEGL_UnitRecord* u = ActiveUnit()) {
        if (Skip(u->bound_texture == static_cast<int32_t>(name))) return 0;
        u->bound_texture = static_cast<int32_t>(name);
    }
    gl().BindTexture(target, name);
    return 1;
}

void ZEGL::ClientArraySwitch(GLenum array, bool on) {
    int32_t* remembered = nullptr;
    switch (array) {
        case GL_VERTEX_ARRAY: remembered = &vertex_array; break;
        case GL_NORMAL_ARRAY: remembered = &normal_array; break;
        case GL_COLOR_ARRAY: remembered = &colour_array; break;
        case GL_TEXTURE_COORD_ARRAY:
            // The coordinate array has a separate switch on each unit, so its state comes from the
            // client active unit's record. Without a record the call goes to GL unremembered.
            if (ZEGL_UnitRecord* u = ClientUnit()) remembered = &u->coord_array;
            break;
        default: break;
    }
    const int32_t value = on ? 1 : 0;
    if (remembered != nullptr) {
        if (Skip(*remembered == value)) return;
        *remembered = value;
    }
    if (on)
        gl().EnableClientState(array);
    else
        gl().DisableClientState(array);
}

void ZEGL::EnableClientState(GLenum array) { ClientArraySwitch(array, true); }
void ZEGL::DisableClientState(GLenum array) { ClientArraySwitch(array, false); }

// The bound buffer is part of the comparison because GL ties an array to the buffer bound at the
// time of the pointer call. Offset 0 in buffer 5 and offset 0 in buffer 6 look alike otherwise.
bool ZEGL::SamePointer(const ZEGL_ArrayPointer& p, GLint size, GLenum type, GLsizei stride, const void* pointer) const {
    return p.size == size && p.type == static_cast<int32_t>(type) && p.stride == stride &&
           p.pointer == reinterpret_cast<uintptr_t>(pointer) && p.buffer == bound_array_buffer;
}

// Must store every field that SamePointer compares. A field left out would make later comparisons
// use an old value.
void ZEGL::Remember(ZEGL_ArrayPointer& p, GLint size, GLenum type, GLsizei stride, const void* pointer) const {
    p.size = size;
    p.type = static_cast<int32_t>(type);
    p.stride = stride;
    p.pointer = reinterpret_cast<uintptr_t>(pointer);
    p.buffer = bound_array_buffer;
}

// With vertex buffers, BindBuffer has to be called before this, since the current array buffer
// decides what the pointer refers to.
void ZEGL::SetVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    if (Skip(SamePointer(vertex_pointer, size, type, stride, pointer))) return;
    Remember(vertex_pointer, size, type, stride, pointer);
    gl().VertexPointer(size, type, stride, pointer);
}

void ZEGL::SetNormalPointer(GLenum type, GLsizei stride, const void* pointer) {
    // Normals have three components by definition and glNormalPointer takes no size, so -1 fills
    // that field both here and when remembering.
    if (Skip(SamePointer(normal_pointer, -1, type, stride, pointer))) return;
    Remember(normal_pointer, -1, type, stride, pointer);
    gl().NormalPointer(type, stride, pointer);
}

void ZEGL::SetColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    if (Skip(SamePointer(colour_pointer, size, type, stride, pointer))) return;
    Remember(colour_pointer, size, type, stride, pointer);
    gl().ColorPointer(size, type, stride, pointer);
}

void ZEGL::SetTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
    // Each unit remembers its own pointer, so the same arguments are sent again after a switch to
    // a unit that has not had them.
    if (ZEGL_UnitRecord* u = ClientUnit()) {
        if (Skip(SamePointer(u->coord_pointer, size, type, stride, pointer))) return;
        Remember(u->coord_pointer, size, type, stride, pointer);
    }
    gl().TexCoordPointer(size, type, stride, pointer);
}

void ZEGL::SetMaterialv(GLenum face, GLenum name, const float* values) {
    if (values == nullptr) return;
    // Maps the parameter name to its four floats in a material. Null means the parameter is not
    // remembered, and the call then goes straight to GL.
    auto colour = [name](ZEGL_Material& m) -> float* {
        switch (name) {
            case GL_AMBIENT: return m.ambient;
            case GL_DIFFUSE: return m.diffuse;
            case GL_SPECULAR: return m.specular;
            case GL_EMISSION: return m.emission;
            default: return nullptr;
        }
    };
    float* front = face == GL_FRONT || face == GL_FRONT_AND_BACK ? colour(front_material) : nullptr;
    float* back = face == GL_BACK || face == GL_FRONT_AND_BACK ? colour(back_material) : nullptr;
    if (front != nullptr || back != nullptr) {
        // A face that is not addressed counts as matching. With GL_FRONT_AND_BACK, one differing
        // face is enough to send the call, and both records are then updated.
        const bool same = (front == nullptr || Same(values, front, 4)) && (back == nullptr || Same(values, back, 4));
        if (Skip(same)) return;
        if (front) std::copy(values, values + 4, front);
        if (back) std::copy(values, values + 4, back);
    }
    gl().Materialfv(face, name, values);
}

// Shininess is the one scalar kept per face; any other name is passed on unremembered.
void ZEGL::SetMaterial(GLenum face, GLenum name, float value) {
    if (name == GL_SHININESS) {
        float* front = face == GL_FRONT || face == GL_FRONT_AND_BACK ? &front_material.shininess : nullptr;
        float* back = face == GL_BACK || face == GL_FRONT_AND_BACK ? &back_material.shininess : nullptr;
        if (front != nullptr || back != nullptr) {
            const bool same = (front == nullptr || *front == value) && (back == nullptr || *back == value);
            if (Skip(same)) return;
            if (front) *front = value;
            if (back) *back = value;
        }
    }
    gl().Materialf(face, name, value);
}

// Turns a GL light number into an index, so GL_LIGHT0 + 2 gives record 2. The first test keeps the
// unsigned subtraction from wrapping. Null is returned for a light beyond the records, and the
// setters then call GL without remembering anything.
ZEGL_LightRecord* ZEGL::Light(GLenum light) {
    if (light < GL_LIGHT0) return nullptr;
    const size_t index = light - GL_LIGHT0;
    return index < lights.size() ? &lights[index] : nullptr;
}

void ZEGL::SetLightv(GLenum light, GLenum name, const float* values) {
    static constexpr float kDefaultPosition[4] = {0, 0, 0, 1};
    static constexpr float kDefaultDirection[3] = {0, 0, 0};
    // Null values stand for a default with position and spot direction; with any other name the
    // call is ignored.
    if (values == nullptr) {
        if (name == GL_POSITION)
            values = kDefaultPosition;
        else if (name == GL_SPOT_DIRECTION)
            values = kDefaultDirection;
        else
            return;
    }
    ZEGL_LightRecord* record = Light(light);
    float* remembered = nullptr;
    int count = 0;
    if (record != nullptr) {
        switch (name) {
            case GL_AMBIENT: remembered = record->ambient, count = 4; break;
            case GL_DIFFUSE: remembered = record->diffuse, count = 4; break;
            case GL_SPECULAR: remembered = record->specular, count = 4; break;
            case GL_POSITION: remembered = record->position, count = 4; break;
            // A direction has three floats, so comparing or copying four would run past both the
            // default above and a caller's array.
            case GL_SPOT_DIRECTION: remembered = record->spot_direction, count = 3; break;
            case GL_SPOT_EXPONENT: remembered = &record->spot_exponent, count = 1; break;
            case GL_SPOT_CUTOFF: remembered = &record->spot_cutoff, count = 1; break;
            case GL_CONSTANT_ATTENUATION: remembered = &record->constant_attenuation, count = 1; break;
            case GL_LINEAR_ATTENUATION: remembered = &record->linear_attenuation, count = 1; break;
            case GL_QUADRATIC_ATTENUATION: remembered = &record->quadratic_attenuation, count = 1; break;
            default: break;
        }
    }
    // Names not listed in the switch have no place in the record and reach GL on every call.
    if (remembered != nullptr) {
        if (Skip(Same(values, remembered, count))) return;
        std::copy(values, values + count, remembered);
    }
    gl().Lightfv(light, name, values);
}

// Shares its five fields with SetLightv, so a value set through either method is recognised by the
// other.
void ZEGL::SetLight(GLenum light, GLenum name, float value) {
    ZEGL_LightRecord* record = Light(light);
    float* remembered = nullptr;
    if (record != nullptr) {
        switch (name) {
            case GL_SPOT_EXPONENT: remembered = &record->spot_exponent; break;
            case GL_SPOT_CUTOFF: remembered = &record->spot_cutoff; break;
            case GL_CONSTANT_ATTENUATION: remembered = &record->constant_attenuation; break;
            case GL_LINEAR_ATTENUATION: remembered = &record->linear_attenuation; break;
            case GL_QUADRATIC_ATTENUATION: remembered = &record->quadratic_attenuation; break;
            default: break;
        }
    }
    if (remembered != nullptr) {
        if (Skip(*remembered == value)) return;
        *remembered = value;
    }
    gl().Lightf(light, name, value);
}

// Builds a camera matrix and multiplies it onto the current one. The eye and the centre must
// differ and the up vector must not lie along the view line, otherwise an axis comes out with zero
// length and the matrix flattens space.
void ZEGL::LookAt(float eye_x, float eye_y, float eye_z, float centre_x, float centre_y, float centre_z, float up_x,
                  float up_y, float up_z) {
    // The z axis points from the centre back to the eye, since a GL camera looks along -z. With
    // the eye at (0, 0, 5), the centre at the origin and up (0, 1, 0), z is (0, 0, 1), x is (1, 0,
    // 0) and y is (0, 1, 0).
    double z[3] = {double(eye_x) - centre_x, double(eye_y) - centre_y, double(eye_z) - centre_z};
    Normalise(z);
    const double up[3] = {up_x, up_y, up_z};
    double x[3];
    Cross(up, z, x);
    Normalise(x);
    double y[3];
    // The up vector need not be at right angles to the view. Crossing z with x gives a true y
    // axis, so a tilted up vector only sets the roll.
    Cross(z, x, y);
    Normalise(y);
    // Rows x, y, z of the rotation, in GL's column-major memory image.
    float m[16] = {};
    for (int i = 0; i < 3; ++i) {
        // Index i * 4 selects a column in GL's layout, so this fills row 0 with the x axis.
        m[i * 4 + 0] = static_cast<float>(x[i]);
        m[i * 4 + 1] = static_cast<float>(y[i]);
        m[i * 4 + 2] = static_cast<float>(z[i]);
    }
    m[15] = 1.0f;
    MultMatrix(m);
    // The translation is multiplied on after the rotation and therefore acts on points first,
    // moving the eye to the origin before they are turned. In the example above it shifts them by
    // -5 along z.
    gl().Translatef(-eye_x, -eye_y, -eye_z);
}
