/** @file ZEGL_Base.cpp Remembered GL state: reset, default state, render targets, texture units, matrices. */
#include "ZEGL_Base.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "cBPC_Error.h"
#include "cZE_RenderDisplay.h"

namespace {
// Keeps a copy of GL state so that a setting equal to the remembered one need not be sent again.
// Each cached setter here asks Skip, records the new value and then calls GL through the dispatch
// table; bypass turns the skipping off. ResetCache puts the records back to their starting values
// and empties the unit and light lists, and InitialiseRecords must run before those lists can be
// used. Matrices are remembered per mode, and a change whose result is not computed here marks the
// copy as unknown. Render targets form a stack of borrowed pointers.
constexpr float kBaseIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// Same order as ZEGL_UnitRecord::enabled, since one index is used for both.
constexpr GLenum kTextureTargets[4] = {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP};

// All bits set turns each int32_t field into -1, the mark for unknown.
void Unknown(ZEGL_ArrayPointer& p) { std::memset(static_cast<void*>(&p), 0xFF, sizeof p); }

void ResetMaterial(ZEGL_Material& m) {
    std::fill(std::begin(m.ambient), std::end(m.ambient), 1.0f);
    std::fill(std::begin(m.diffuse), std::end(m.diffuse), 1.0f);
    std::fill(std::begin(m.specular), std::end(m.specular), 1.0f);
    std::fill(std::begin(m.emission), std::end(m.emission), 1.0f);
    m.shininess = 0.0f;
}
}  // namespace

ZEGL_Base::ZEGL_Base() {
    // The capability set is sized before ResetCache, which resets it.
    capabilities.Initialise(CAPABILITY_LIMIT, false);
    // The qualified name states what happens in a constructor anyway: the base version runs,
    // because no derived part exists yet.
    ZEGL_Base::ResetCache();
}

ZEGL_Base::~ZEGL_Base() {
    units.clear();
    lights.clear();
    targets.clear();
    capabilities.Free();
}

// Leaves bypass and the render target stack as they are. With the unit list emptied, Unit returns
// null for every index until InitialiseRecords runs again.
void ZEGL_Base::ResetCache() {
    initialised = 0;
    capabilities.Reset();
    depth_mask = 0;
    depth_func = -1;
    shade_model = -1;
    front_face = -1;
    // Zero is not a face GL accepts, so it serves as unknown here and the first valid SetCullFace
    // gets through.
    cull_face = 0;
    active_unit = 0;
    client_active_unit = 0;
    units.clear();
    bound_array_buffer = -1;
    bound_element_buffer = -1;
    bound_framebuffer = -1;
    bound_renderbuffer = -1;
    vertex_array = normal_array = colour_array = -1;
    Unknown(vertex_pointer);
    Unknown(normal_pointer);
    Unknown(colour_pointer);
    ResetMaterial(front_material);
    ResetMaterial(back_material);
    matrix_mode = -1;
    std::memcpy(modelview, kBaseIdentity, sizeof kBaseIdentity);
    std::memcpy(projection, kBaseIdentity, sizeof kBaseIdentity);
    std::memcpy(texture_matrix, kBaseIdentity, sizeof kBaseIdentity);
    lights.clear();
}

int32_t ZEGL_Base::LoadExtensions() { return BPC_Error().SetError(BPC_ERR_BAD_PARAMS, "cZE_GL", __LINE__); }

void ZEGL_Base::InitialiseRecords(int32_t unit_count, int32_t light_count) {
    // There are at least CACHED_UNITS records, however few units the driver has: a count of 2
    // gives 8 records, a count of 16 gives 16.
    units.assign(static_cast<size_t>(std::max(unit_count, CACHED_UNITS)), ZEGL_UnitRecord{});
    // The float fields become NaN under this fill, so they compare unequal to every colour.
    for (ZEGL_UnitRecord& u : units) std::memset(static_cast<void*>(&u), 0xFF, sizeof u);
    // Values no real call sends, so the first real setting of each always reaches GL.
    ZEGL_LightRecord placeholder{};
    std::fill(std::begin(placeholder.ambient), std::end(placeholder.ambient), 2.0f);
    std::fill(std::begin(placeholder.diffuse), std::end(placeholder.diffuse), 2.0f);
    std::fill(std::begin(placeholder.specular), std::end(placeholder.specular), 2.0f);
    std::fill(std::begin(placeholder.spare), std::end(placeholder.spare), 2.0f);
    std::fill(std::begin(placeholder.position), std::end(placeholder.position), 9999.0f);
    std::fill(std::begin(placeholder.spot_direction), std::end(placeholder.spot_direction), 2.0f);
    placeholder.constant_attenuation = 1.5f;
    placeholder.linear_attenuation = 0.5f;
    placeholder.quadratic_attenuation = 0.2f;
    placeholder.spot_exponent = 2.0f;
    placeholder.spot_cutoff = 45.0f;
    // A negative light count is raised to 0 and gives an empty list.
    lights.assign(static_cast<size_t>(std::max(light_count, 0)), placeholder);
    initialised = 1;
}

// Null means the index is out of range or the records do not exist yet, so callers must check. The
// pointer goes stale when InitialiseRecords or ResetCache changes the list.
ZEGL_UnitRecord* ZEGL_Base::Unit(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(units.size())) return nullptr;
    return &units[static_cast<size_t>(index)];
}

const ZEGL_UnitRecord* ZEGL_Base::GetUnitRecord(int32_t unit) const {
    if (unit < 0 || unit >= static_cast<int32_t>(units.size())) return nullptr;
    return &units[static_cast<size_t>(unit)];
}

void ZEGL_Base::ApplyDefaults() {
    // Makes Skip answer false, so a default is sent even when the record already holds that value;
    // the records are still updated on the way.
    bypass = 1;
    SetViewport(0, 0, 320, 480);

    Enable(GL_CULL_FACE);
    Disable(GL_ALPHA_TEST);
    Disable(GL_BLEND);
    Enable(GL_DEPTH_TEST);
    for (GLenum cap : {GL_DITHER, GL_FOG, GL_STENCIL_TEST, GL_RESCALE_NORMAL, GL_NORMALIZE, GL_MULTISAMPLE}) Disable(cap);

    SetDepthMask(true);
    SetDepthFunc(GL_LEQUAL);
    SetShadeModel(GL_SMOOTH);
    SetFrontFace(GL_CCW);
    SetCullFace(GL_BACK);
    SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SetLineWidth(1.0f);

    // Framebuffer binding is an extension here, so it is attempted only where the derived class
    // reports it. Name 0 selects the window's own framebuffer.
    if (HasFramebuffers()) {
        BindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
        BindRenderbuffer(GL_RENDERBUFFER_EXT, 0);
    }
    DisableTexCoordArrays();
    DisableTextures();
    SetClearColour(0.3f, 0.3f, 0.3f, 1.0f);

    gl().Hint(GL_POINT_SMOOTH_HINT, GL_FASTEST);
    gl().Hint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    gl().Hint(GL_FOG_HINT, GL_FASTEST);
    gl().Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);

    Disable(GL_LIGHTING);
    const float model_ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    gl().LightModelfv(GL_LIGHT_MODEL_AMBIENT, model_ambient);

    const float ambient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // The fourth component is 0, which GL takes as a directional light: x, y and z give a
    // direction, not a place.
    const float position[4] = {0.0f, 0.5f, -1.0f, 0.0f};
    const float direction[3] = {0.0f, -0.5f, 1.0f};
    for (int32_t i = 0; i < GetMaxLights(); ++i) {
        const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
        Disable(light);
        SetLightv(light, GL_AMBIENT, ambient);
        SetLightv(light, GL_DIFFUSE, white);
        SetLightv(light, GL_SPECULAR, white);
        SetLightv(light, GL_POSITION, position);
        SetLightv(light, GL_SPOT_DIRECTION, direction);
        SetLight(light, GL_SPOT_EXPONENT, 2.0f);
        SetLight(light, GL_SPOT_CUTOFF, 45.0f);
        SetLight(light, GL_CONSTANT_ATTENUATION, 1.5f);
        SetLight(light, GL_LINEAR_ATTENUATION, 0.5f);
        SetLight(light, GL_QUADRATIC_ATTENUATION, 0.2f);
    }

    const float emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    SetMaterialv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    SetMaterialv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    SetMaterialv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    SetMaterialv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    SetMaterial(GL_FRONT_AND_BACK, GL_SHININESS, 1.0f);
    // Skipping is on again before the display remakes its frame buffer. Bypass always ends off,
    // even if the caller had switched it on before this call.
    bypass = 0;

    if (cZE_RenderDisplay* display = cZE_RenderDisplay::GetCurrent()) display->RecreateFrameBuffer();
}

void ZEGL_Base::SetEnabled(GLenum cap, bool on) {
    if (on)
        Enable(cap);
    else
        Disable(cap);
}

void ZEGL_Base::SetDepthMask(bool on) {
    const uint8_t value = on ? 1 : 0;
    // Under bypass Skip is false even for an equal value, so both the record and GL are written.
    // The other setters below follow the same pattern.
    if (Skip(depth_mask == value)) return;
    depth_mask = value;
    gl().DepthMask(on ? GL_TRUE : GL_FALSE);
}

void ZEGL_Base::SetDepthFunc(GLenum func) {
    if (Skip(depth_func == static_cast<int32_t>(func))) return;
    depth_func = static_cast<int32_t>(func);
    gl().DepthFunc(func);
}

void ZEGL_Base::SetShadeModel(GLenum mode) {
    if (Skip(shade_model == static_cast<int32_t>(mode))) return;
    shade_model = static_cast<int32_t>(mode);
    gl().ShadeModel(mode);
}

void ZEGL_Base::SetFrontFace(GLenum mode) {
    if (Skip(front_face == static_cast<int32_t>(mode))) return;
    front_face = static_cast<int32_t>(mode);
    gl().FrontFace(mode);
}

void ZEGL_Base::SetCullFace(GLenum mode) {
    if (Skip(cull_face == static_cast<int32_t>(mode))) return;
    cull_face = static_cast<int32_t>(mode);
    gl().CullFace(mode);
}

// The stack stores the bare pointer and never deletes it, so a target must stay alive until it is
// popped. Null is reported and leaves both the stack and the binding unchanged.
void ZEGL_Base::PushRenderTarget(cZE_RenderTarget* target) {
    if (target == nullptr) {
        BPC_SETERROR(BPC_ERR_NO_ITEM);
        return;
    }
    targets.push_back(target);
    target->Bind();
}

void ZEGL_Base::PopRenderTarget() {
    // An unpaired pop is a caller's fault; it must never unbind something that was not pushed.
    if (targets.empty()) {
        BPC_SETERROR(BPC_ERR_NO_ITEM);
        return;
    }
    cZE_RenderTarget* top = targets.back();
    // Taken off before Unbind, so GetRenderTarget already names the target below while the old one
    // unbinds. With A then B pushed, a pop unbinds B and binds A again; a second pop unbinds A and
    // binds nothing further.
    targets.pop_back();
    top->Unbind();
    if (!targets.empty()) targets.back()->Bind();
}

void ZEGL_Base::ForgetBoundTexture() {
    if (ZEGL_UnitRecord* u = ActiveUnit()) u->bound_texture = 0;
}

// Makes the next pointer setting of each array differ from its record. Before InitialiseRecords
// has run, Unit gives null and just the three shared arrays are marked.
void ZEGL_Base::InvalidateArrayPointers() {
    Unknown(vertex_pointer);
    Unknown(normal_pointer);
    Unknown(colour_pointer);
    for (int32_t i = 0; i < CACHED_UNITS; ++i)
        if (ZEGL_UnitRecord* u = Unit(i)) Unknown(u->coord_pointer);
}

void ZEGL_Base::DisableTexCoordArrays() {
    for (int32_t i = 0; i < CACHED_UNITS; ++i) {
        SetClientActiveTexture(i);
        ZEGL_UnitRecord* u = ClientUnit();
        // Testing against 0 rather than for 1 also disables an array whose state is unknown (-1).
        if (u != nullptr && u->coord_array != 0) DisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    // The loop moves the client unit along, so it is put back to unit 0 rather than to the one the
    // caller had selected.
    SetClientActiveTexture(0);
}

void ZEGL_Base::DisableTextures() {
    for (int32_t i = 0; i < GetTextureUnitCount(); ++i) DisableTexturesOnUnit(i);
    SetActiveTexture(0);
}

// Leaves the given unit active; DisableTextures returns to unit 0 after its loop.
void ZEGL_Base::DisableTexturesOnUnit(int32_t unit) {
    // Must come first: ForgetBoundTexture and ActiveUnit work on the active unit, and GL applies a
    // texture target's disable to that unit too.
    SetActiveTexture(unit);
    ForgetBoundTexture();
    ZEGL_UnitRecord* u = ActiveUnit();
    if (u == nullptr) return;
    // Starts at 1, so the GL_TEXTURE_1D entry is not touched, and a target is disabled only when
    // its record says on.
    for (int32_t t = 1; t < 4; ++t)
        if (u->enabled[t] == 1) Disable(kTextureTargets[t]);
}

float* ZEGL_Base::RememberedMatrix(GLenum mode) {
    switch (mode) {
        case GL_MODELVIEW: return modelview;
        case GL_PROJECTION: return projection;
        case GL_TEXTURE: return texture_matrix;
        default: return nullptr;
    }
}

void ZEGL_Base::SetMatrixMode(GLenum mode) {
    if (Skip(matrix_mode == static_cast<int32_t>(mode))) return;
    matrix_mode = static_cast<int32_t>(mode);
    gl().MatrixMode(mode);
}

// Multiplying and popping change GL's matrix behind the remembered one: it is forgotten, so the next
// load of any matrix reaches GL.
void ZEGL_Base::MultMatrix(const float* m) {
    if (m == nullptr) return;
    ForgetCurrentMatrix();
    gl().MultMatrixf(m);
}
// Nothing is forgotten here: GL's push duplicates the top matrix, so the current one keeps its
// value.
void ZEGL_Base::PushMatrix() { gl().PushMatrix(); }
void ZEGL_Base::PopMatrix() {
    ForgetCurrentMatrix();
    gl().PopMatrix();
}

// NaN is unequal to everything, itself included, so the comparison in LoadMatrix fails until a
// real matrix is stored. A mode without a remembered matrix is ignored.
void ZEGL_Base::ForgetMatrix(GLenum mode) {
    if (float* remembered = RememberedMatrix(mode))
        std::fill(remembered, remembered + 16, std::numeric_limits<float>::quiet_NaN());
}

void ZEGL_Base::ForgetCurrentMatrix() {
    // With the mode unknown any of the three may be current.
    if (matrix_mode >= 0) return ForgetMatrix(static_cast<GLenum>(matrix_mode));
    for (GLenum m : {GL_MODELVIEW, GL_PROJECTION, GL_TEXTURE}) ForgetMatrix(m);
}

// Acts on the current matrix mode, so the mode must be set first. Null is ignored.
void ZEGL_Base::LoadMatrix(const float* m) {
    if (m == nullptr) return;
    // With the mode unknown, or one that has no copy, there is nothing to compare, and the matrix
    // goes straight to GL.
    float* remembered = matrix_mode < 0 ? nullptr : RememberedMatrix(static_cast<GLenum>(matrix_mode));
    if (remembered != nullptr) {
        if (Skip(std::equal(m, m + 16, remembered))) return;
        std::memcpy(remembered, m, 16 * sizeof(float));
    }
    gl().LoadMatrixf(m);
}

// Sends the identity every time without asking Skip, and records it, so a LoadMatrix of the
// identity straight afterwards can be skipped.
void ZEGL_Base::LoadIdentityModelView() {
    SetMatrixMode(GL_MODELVIEW);
    std::memcpy(modelview, kBaseIdentity, sizeof kBaseIdentity);
    gl().LoadIdentity();
}

void ZEGL_Base::LoadIdentityProjection() {
    SetMatrixMode(GL_PROJECTION);
    std::memcpy(projection, kBaseIdentity, sizeof kBaseIdentity);
    gl().LoadIdentity();
}

void ZEGL_Base::ResetTextureMatrix() {
    SetMatrixMode(GL_TEXTURE);
    std::memcpy(texture_matrix, kBaseIdentity, sizeof kBaseIdentity);
    gl().LoadIdentity();
}

// The mode is switched before LoadMatrix because that picks the copy by mode. A null matrix loads
// nothing but still leaves the mode changed.
void ZEGL_Base::LoadModelViewMatrix(const float* m) {
    SetMatrixMode(GL_MODELVIEW);
    LoadMatrix(m);
}

void ZEGL_Base::LoadProjectionMatrix(const float* m) {
    SetMatrixMode(GL_PROJECTION);
    LoadMatrix(m);
}

void ZEGL_Base::LoadTextureMatrix(const float* m) {
    SetMatrixMode(GL_TEXTURE);
    LoadMatrix(m);
}
