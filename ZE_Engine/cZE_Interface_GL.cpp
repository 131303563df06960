/** @file cZE_Interface_GL.cpp The GL interface: start-up, default state, extensions, matrix stacks, scissor. */
#include "cZE_Interface_GL.h"

#include <cstring>
#include <string>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cZESH_Manager.h"
#include "ZE_GLInterfaceProcs.h"
#include "cZE_GL.h"

// Starts the OpenGL side of the engine and then carries matrix, lighting and scissor changes to
// it. Initialise stores the settings and has OpenDisplay open the display and fill this shared
// table of extension entry points, then reads the stack limits, applies the default state and
// starts the shader manager. Start-up state goes straight to the driver through ZE_GLCalls(),
// while the later matrix, light and scissor calls go through ZE_GL(). Failures are kept in
// BPC_Error(), so a returned number is usually the current error and not the result of one step.
// Reset undoes all of this and also runs from the constructor and destructor.
ZE_GLInterfaceProcs ZE_InterfaceProcs;

namespace {
const ZE_GLDispatch& gl() { return ZE_GLCalls(); }

// The pointer ends up null when the dispatch has no GetProcAddress or the lookup finds nothing.
// Nothing is reported here, so code that calls an optional entry has to test it first.
template <typename T>
void Interface_GL_Load(T& pointer, const char* name) {
    pointer = reinterpret_cast<T>(gl().GetProcAddress ? gl().GetProcAddress(name) : nullptr);
}

// Backslashes become slashes and doubled slashes single ones.
std::string ShaderFolder() {
    const char* path = BPC_Paths().GetPath("<SHADER>", "[SHADER]");
    // Building a std::string from a null pointer is undefined, so a missing path becomes an empty
    // folder.
    std::string folder = path ? path : "";
    for (char& c : folder)
        if (c == '\\') c = '/';
    // The search resumes at the same position after an erase, so longer runs shrink too: "a///b"
    // becomes "a//b", is found again at index 1 and ends as "a/b".
    for (size_t at = folder.find("//"); at != std::string::npos; at = folder.find("//", at)) folder.erase(at, 1);
    return folder;
}
}  // namespace

cZE_Interface_GL::cZE_Interface_GL() { cZE_Interface_GL::Reset(); }

cZE_Interface_GL::~cZE_Interface_GL() { cZE_Interface_GL::Reset(); }

void cZE_Interface_GL::Reset() {
    cZE_Interface::Reset();
    settings = cZE_DisplaySettings{};
    std::memset(static_cast<void*>(settings.clear_colour), 0, sizeof settings.clear_colour);
    settings.colour_depth = 0;
    display.Reset();
    // The entry points were fetched for the display that has just been reset, so the table goes
    // back to its initial state with it.
    ZE_InterfaceProcs = ZE_GLInterfaceProcs{};
    six_bits = 0;
    projection_pushes = modelview_pushes = texture_pushes = 0;
    max_projection_depth = max_modelview_depth = max_texture_depth = 0;
    panel_textures[0] = panel_textures[1] = nullptr;
    reset_stamp = ZE_NextResetStamp();
}

int32_t cZE_Interface_GL::Initialise(const cZE_DisplaySettings& new_settings) {
    if (!BPC_ISFATAL()) {
        settings = new_settings;
        OpenDisplay();
    }
    // These limits can only be read with a current context, hence after OpenDisplay. Push compares
    // its counters with them.
    gl().GetIntegerv(GL_MAX_PROJECTION_STACK_DEPTH, &max_projection_depth);
    gl().GetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &max_modelview_depth);
    gl().GetIntegerv(GL_MAX_TEXTURE_STACK_DEPTH, &max_texture_depth);
    if (!BPC_ISFATAL())
        flags |= FLAG_INITIALISED;
    else
        Shutdown();
    ApplyDefaultGLState();
    cZESH_Manager* shaders = cZESH_Manager::GetCurrent();
    // Without a shader manager the result is the current error. The folder string is a temporary
    // that lives until this call returns, so its pointer is good only during Initialise.
    return shaders ? shaders->Initialise(ShaderFolder().c_str()) : BPC_Error().GetCurrent();
}

int32_t cZE_Interface_GL::Shutdown() {
    if (BPC_Error().GetCurrent() == BPC_ERR_OK) {
        flags &= ~FLAG_INITIALISED;
        Reset();
    }
    return BPC_Error().GetCurrent();
}

int32_t cZE_Interface_GL::OpenDisplay() {
    if (settings.flags & ZE_DISPLAY_HOSTED)
        display.OpenHosted(static_cast<float>(settings.width), static_cast<float>(settings.height), settings.swap,
                           settings.swap_user);
    else
        display.OpenOnWindow((settings.flags & ZE_DISPLAY_HAS_FORMAT) != 0, settings.window, settings.instance,
                             settings.device_context);
    // The size is read back from the display because a window may dictate its own. SetMode and
    // readers of the settings then work with the size actually in use.
    settings.width = display.GetWidth();
    settings.height = display.GetHeight();
    display.SetMode({settings.width, settings.height, settings.colour_depth, 0},
                    (settings.flags & ZE_DISPLAY_RESIZE_WINDOW) != 0);
    // The clear colour, the rectangle and the extension lookups are all left out after a fatal
    // error.
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    display.SetClearColourBytes(settings.clear_colour[0], settings.clear_colour[1], settings.clear_colour[2],
                                settings.clear_colour[3]);
    std::memcpy(rect, settings.rect, sizeof rect);
    return LoadInterfaceExtensions();
}

int32_t cZE_Interface_GL::LoadInterfaceExtensions() {
    gl().GetString(GL_VENDOR);
    gl().GetString(GL_RENDERER);
    gl().GetString(GL_VERSION);
    gl().GetString(GL_EXTENSIONS);
    ZEGL& layer = ZE_GL();
    ZE_GLInterfaceProcs& procs = ZE_InterfaceProcs;
    // Cleared before loading, so an entry whose extension is absent now cannot keep a pointer from
    // an earlier display.
    procs = ZE_GLInterfaceProcs{};
    if (layer.IsExtensionSupported("GL_EXT_framebuffer_blit")) Interface_GL_Load(procs.glBlitFramebufferEXT, "glBlitFramebufferEXT");
    if (layer.IsExtensionSupported("GL_EXT_framebuffer_object")) {
// The macro uses one name both as the table member and, through #name, as the string looked up, so
// the two cannot drift apart.
#define ZE_LOAD_FBO(kind, ret, op, name, params, args) Interface_GL_Load(procs.name, #name);
        ZE_GL_FBO_ENTRIES(ZE_LOAD_FBO)
#undef ZE_LOAD_FBO
    }
    // Blitting and frame buffer objects are optional and merely leave their entries unloaded, but
    // vertex programs are required: without them an error is set and the loading stops here.
    if (!layer.IsExtensionSupported("GL_ARB_vertex_program"))
        return BPC_Error().SetError(BPC_ERR_EXTENSION_SET, "cZE_Interface_GL", __LINE__);
#define ZE_LOAD_VP(name) Interface_GL_Load(procs.name, #name);
    ZE_GL_VERTEX_PROGRAM_NAMES(ZE_LOAD_VP)
#undef ZE_LOAD_VP
    Interface_GL_Load(procs.glBlendFuncSeparate, "glBlendFuncSeparate");
    return BPC_Error().GetCurrent();
}

int32_t cZE_Interface_GL::ApplyDefaultGLState() {
    // Everything is switched off first to give a known base. Depth testing and blending are in
    // this list too and are enabled again further down.
    for (GLenum cap : {GL_ALPHA_TEST, GL_BLEND, GL_DEPTH_TEST, GL_DITHER, GL_FOG, GL_LIGHTING, GL_LOGIC_OP,
                       GL_STENCIL_TEST, GL_TEXTURE_1D, GL_TEXTURE_2D})
        gl().Disable(cap);
    gl().DepthMask(GL_FALSE);
    gl().Enable(GL_DEPTH_TEST);
    gl().ShadeModel(GL_SMOOTH);
    gl().Enable(GL_CULL_FACE);
    gl().CullFace(GL_BACK);
    gl().DepthMask(GL_TRUE);
    gl().Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    gl().ColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    gl().Disable(GL_RESCALE_NORMAL);
    gl().Disable(GL_NORMALIZE);
    gl().Enable(GL_BLEND);
    gl().Enable(GL_MULTISAMPLE);
    gl().Hint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    gl().Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    gl().ClearColor(0, 0, 0, 1);
    gl().Fogi(GL_FOG_MODE, GL_EXP);
    const float fog_colour[4] = {0, 0, 0, 1};
    gl().Fogfv(GL_FOG_COLOR, fog_colour);
    // In GL_EXP mode the share of the fragment's own colour is e^(-density * distance): at
    // distance 20 that is e^-1, about 0.37. Fog itself was disabled above, so this matters only
    // once something enables it.
    gl().Fogf(GL_FOG_DENSITY, 0.05f);
    gl().Hint(GL_FOG_HINT, GL_DONT_CARE);
    // GL reads the start and end distances only in GL_LINEAR mode, so they have no effect while
    // the mode is GL_EXP.
    gl().Fogf(GL_FOG_START, 51.0f);
    gl().Fogf(GL_FOG_END, 100.0f);
    // The layer starts after the direct calls above, so where both set the same state, the layer's
    // defaults are the ones that remain.
    ZE_GL().Initialise();
    ZE_GL().ApplyDefaults();
    // The defaults bring a fixed viewport: the open display's own size takes its place, so that a draw that sets no
    // viewport of its own covers the display (the display was sized before the defaults came).
    if (display.IsOpen() && display.GetWidth() > 0 && display.GetHeight() > 0)
        ZE_GL().SetViewport(0, 0, display.GetWidth(), display.GetHeight());
    return BPC_Error().GetCurrent();
}

void cZE_Interface_GL::DisableAllLights() {
    // GL numbers its light constants consecutively and guarantees at least eight, so the loop can
    // count from one to the next.
    for (GLenum light = GL_LIGHT0; light <= GL_LIGHT7; ++light) ZE_GL().Disable(light);
}

void cZE_Interface_GL::LightingOff() {
    DisableAllLights();
    ZE_GL().Disable(GL_LIGHTING);
    // With lighting on, material colours apply; with it off, colour material is enabled.
    // LightingOn reverses both switches but leaves the single lights disabled, so a caller has to
    // enable those it wants.
    ZE_GL().Enable(GL_COLOR_MATERIAL);
}

void cZE_Interface_GL::LightingOn() {
    ZE_GL().Enable(GL_LIGHTING);
    ZE_GL().Disable(GL_COLOR_MATERIAL);
}

int32_t* cZE_Interface_GL::Counter(GLenum mode) {
    switch (mode) {
        case GL_PROJECTION: return &projection_pushes;
        case GL_MODELVIEW: return &modelview_pushes;
        // Every mode other than projection and modelview counts as texture, here as in GetMaxDepth
        // and StackName.
        default: return &texture_pushes;
    }
}

// The cast lets this const getter share Counter's switch; the value is only read through the
// pointer.
int32_t cZE_Interface_GL::GetPushCount(GLenum mode) const { return *const_cast<cZE_Interface_GL*>(this)->Counter(mode); }

int32_t cZE_Interface_GL::GetMaxDepth(GLenum mode) const {
    switch (mode) {
        case GL_PROJECTION: return max_projection_depth;
        case GL_MODELVIEW: return max_modelview_depth;
        default: return max_texture_depth;
    }
}

namespace {
const char* StackName(GLenum mode) {
    switch (mode) {
        case GL_PROJECTION: return "Projection";
        case GL_MODELVIEW: return "ModelView";
        default: return "Texture";
    }
}
}  // namespace

// The mode is selected through the GL layer, so the layer and the interface never disagree about it.
void cZE_Interface_GL::Push(GLenum mode) {
    ZE_GL().SetMatrixMode(mode);
    ZE_GL().PushMatrix();
    int32_t* counter = Counter(mode);
    if (++*counter > GetMaxDepth(mode)) BPC_ErrorPrintf("To Many %s Matrix Pushes", StackName(mode));
}

void cZE_Interface_GL::Pop(GLenum mode) {
    ZE_GL().SetMatrixMode(mode);
    ZE_GL().PopMatrix();
    int32_t* counter = Counter(mode);
    // The count is not clamped: a pop without a push leaves -1, and the next push brings it back
    // to 0.
    if (--*counter < 0) BPC_ErrorPrintf("To Many %s Matrix Pops", StackName(mode));
}

void cZE_Interface_GL::LoadIdentity(GLenum mode) {
    ZEGL& layer = ZE_GL();
    if (mode == GL_PROJECTION)
        layer.LoadIdentityProjection();
    else if (mode == GL_MODELVIEW)
        layer.LoadIdentityModelView();
    else
        layer.ResetTextureMatrix();
}

void cZE_Interface_GL::LoadMatrix(GLenum mode, const float* m) {
    ZEGL& layer = ZE_GL();
    layer.ForgetMatrix(mode);  // always sent, as GL's own load would be
    layer.SetMatrixMode(mode);
    layer.LoadMatrix(m);
}

int32_t cZE_Interface_GL::CheckMatrixStacks() {
    // Compared with 0 and not 1 because C++ keeps the sign of a remainder: a surplus pop gives -1
    // % 2 == -1, which still counts as uneven.
    if (projection_pushes % 2 != 0) {
        BPC_ErrorPrintf("Uneven amount of Projection Pushes to Pops");
        return BPC_Error().SetError(BPC_ERR_MATRIX_STACK, "cZE_Interface_GL", __LINE__);
    }
    if (modelview_pushes % 2 != 0) {
        BPC_ErrorPrintf("Uneven amount of ModelView Pushes to Pops");
        return BPC_Error().SetError(BPC_ERR_MATRIX_STACK2, "cZE_Interface_GL", __LINE__);
    }
    return BPC_Error().GetCurrent();
}

void cZE_Interface_GL::SetScissorRect(float x0, float y0, float x1, float y1) {
    if (!(flags & FLAG_SCISSOR_ALLOWED)) {
        DisableScissor();
        return;
    }
    // The corners become an origin and a size, each truncated separately: x0 = 10.5 and x1 =
    // 110.25 give x 10 and width 99. The comparison needs the previous rectangle, so the base
    // class may store the new one only afterwards.
    if (x0 != scissor[0] || y0 != scissor[1] || x1 != scissor[2] || y1 != scissor[3])
        ZE_GL().SetScissor(static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
                           static_cast<int32_t>(y1 - y0));
    if (!(flags & FLAG_SCISSOR)) ZE_GL().Enable(GL_SCISSOR_TEST);
    cZE_Interface::SetScissorRect(x0, y0, x1, y1);
}

void cZE_Interface_GL::DisableScissor() {
    // FLAG_SCISSOR stands for the GL scissor test being on, so a repeated call ends here without
    // touching GL.
    if (!(flags & FLAG_SCISSOR)) return;
    cZE_Interface::DisableScissor();
    ZE_GL().Disable(GL_SCISSOR_TEST);
}
