/** @file cZE_GL.h The GL state layer: every GL state change of the engine passes through one ZEGL. */
#pragma once

#include "ZEGL_Base.h"
#include "ZE_GLExtensions.h"

// One list entry becomes one function-pointer member of an extension table. It starts null, so an
// entry point that was not loaded can be told apart by testing the pointer. APIENTRY has to stay
// in the type: the call must use the driver's calling convention.
#define ZEGL_ENTRY_POINTER(kind, ret, op, name, params, args) ret(APIENTRY* name) params = nullptr;
// Writes the public method `op` that calls through the table pointer `name`. With the flag at 0 or
// the pointer null it makes no GL call and returns zero converted to the return type; the cast
// also works when `ret` is void. Callers can therefore use a forwarder without asking for the
// extension first, but must not take a zero result as proof that GL ran.
#define ZEGL_FORWARD_F(flag, ret, op, name, params, args) \
    ret op params {                                       \
        if (!flag || name == nullptr) return static_cast<ret>(0); \
        return name args;                                 \
    }
// Kind H yields no method, only the table pointer from ZEGL_ENTRY_POINTER. A method for such an
// entry has to be declared by hand in the class; changing the kind to F would then declare the
// same method twice.
#define ZEGL_FORWARD_H(flag, ret, op, name, params, args)

class ZEGL : public ZEGL_Base {
public:
    // A compile-time bound, separate from texture_unit_count, which is a run-time value and may
    // differ from it.
    static constexpr int32_t MAX_CACHED_TEXTURE_UNITS = 8;

    ZEGL();
    ~ZEGL() override;

    void ResetCache() override;
    // Driver version and limits, extensions, unit and light records; returns the current error index.
    int32_t Initialise();
    // True when `name` is one whole space-separated word of the GL extension string.
    bool IsExtensionSupported(const char* name) const;
    int32_t LoadExtensions() override;

    // This and the five queries below read the flag of one extension table. The flags start at 0,
    // so the answer is false until something sets them.
    bool HasVertexBuffers() const { return vbo.available != 0; }
    bool HasFramebuffers() const override { return fbo.available != 0; }
    // Blitting has a table of its own: framebuffer support does not imply it, so code that needs
    // both has to ask both.
    bool HasFramebufferBlit() const { return blit.available != 0; }
    bool HasMultitexture() const override { return multitexture.available != 0; }
    bool HasTextureCompression() const { return compression.available != 0; }
    bool HasTexture3D() const { return texture3d.available != 0; }

    // Array and element-array bindings are remembered; 1 when the call was made.
    int32_t BindBuffer(GLenum target, GLuint name);
    void DeleteBuffers(GLsizei n, const GLuint* names);
    GLboolean IsBuffer(GLuint name);
    void BindRenderbuffer(GLenum target, GLuint name) override;
    void DeleteRenderbuffers(GLsizei n, const GLuint* names);
    void BindFramebuffer(GLenum target, GLuint name) override;
    void DeleteFramebuffers(GLsizei n, const GLuint* names);
    void TexImage3D(GLenum, GLint, GLenum, GLsizei, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) {}
    void TexSubImage3D(GLenum, GLint, GLint, GLint, GLint, GLsizei, GLsizei, GLsizei, GLenum, GLenum, const void*) {}
    void DrawRangeElements(GLenum mode, GLuint start, GLuint end, GLsizei count, GLenum type, const void* indices);
    void DrawArrays(GLenum mode, GLint first, GLsizei count);
    void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices);
    void SetSwapInterval(int32_t n);
    int32_t GetSwapInterval();

// Each wrapper ties one entry list to its table. The kind is pasted onto ZEGL_FORWARD_, which
// picks the F or the H form, and the table name is put before both the flag and the pointer. An F
// entry of the blit list, for example, tests blit.available and calls through blit.name.
#define ZEGL_VBO_FORWARD(kind, ret, op, name, params, args) ZEGL_FORWARD_##kind(vbo.available, ret, op, vbo.name, params, args)
#define ZEGL_FBO_FORWARD(kind, ret, op, name, params, args) ZEGL_FORWARD_##kind(fbo.available, ret, op, fbo.name, params, args)
#define ZEGL_BLIT_FORWARD(kind, ret, op, name, params, args) \
    ZEGL_FORWARD_##kind(blit.available, ret, op, blit.name, params, args)
#define ZEGL_MT_FORWARD(kind, ret, op, name, params, args) \
    ZEGL_FORWARD_##kind(multitexture.available, ret, op, multitexture.name, params, args)
#define ZEGL_TC_FORWARD(kind, ret, op, name, params, args) \
    ZEGL_FORWARD_##kind(compression.available, ret, op, compression.name, params, args)
    // The lists expand here, in the public part, so the forwarders become public while the tables
    // stay private. The bodies may use tables declared further down because member function bodies
    // are compiled as if the class were complete. The texture3d and other lists are not expanded
    // here, so those two tables get no generated methods.
    ZE_GL_VBO_ENTRIES(ZEGL_VBO_FORWARD)
    ZE_GL_FBO_ENTRIES(ZEGL_FBO_FORWARD)
    ZE_GL_BLIT_ENTRIES(ZEGL_BLIT_FORWARD)
    ZE_GL_MULTITEXTURE_ENTRIES(ZEGL_MT_FORWARD)
    ZE_GL_COMPRESSION_ENTRIES(ZEGL_TC_FORWARD)
#undef ZEGL_VBO_FORWARD
#undef ZEGL_FBO_FORWARD
#undef ZEGL_BLIT_FORWARD
#undef ZEGL_MT_FORWARD
#undef ZEGL_TC_FORWARD

    int32_t GetMaxModelViewStackDepth() const { return max_modelview_depth; }
    int32_t GetMaxProjectionStackDepth() const { return max_projection_depth; }
    int32_t GetMaxTextureStackDepth() const { return max_texture_depth; }
    int32_t GetFixedLimit() const { return fixed_limit; }
    int32_t GetTextureUnitCount() const override { return texture_unit_count; }
    // Hands out a writable pointer to the two words inside this object; it is valid only as long
    // as the layer itself.
    int32_t* GetSpareWords() { return spare_words; }
    int32_t GetMaxCachedTextureUnits() const { return MAX_CACHED_TEXTURE_UNITS; }
    int32_t GetMaxLights() const override { return max_lights; }

    // The four texture targets are switches of the active unit and ignore bypass; the rest live in the bitmap.
    int32_t Enable(GLenum cap) override;
    int32_t Disable(GLenum cap) override;
    bool IsEnabled(GLenum cap) const override;

    void SetViewportRect(const float* rect);
    // The remembered viewport: x, y, width, height.
    const float* GetViewport() const { return viewport; }
    void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    void SetScissor(int32_t x, int32_t y, int32_t width, int32_t height);
    void GetScissorRect(float* out) const;
    void SetClearColour(const float* colour);
    void SetClearColour(float r, float g, float b, float a) override;
    // Clearing depth needs the depth test and depth writes on; both are put back afterwards.
    void Clear(GLbitfield mask);
    // The current target's buffers (the window's colour, depth and stencil), depth writes on while depth clears.
    void ClearRenderTarget();
    void SetPerspective(double fovy, double aspect, double near_plane, double far_plane);
    void SetBlendFunc(GLenum src, GLenum dst) override;
    void SetLineWidth(float width) override;
    void SetClientActiveTexture(int32_t unit) override;
    void SetActiveTexture(int32_t unit) override;
    void GenTextures(GLsizei n, GLuint* names);
    // Units holding a deleted texture are switched off first; the active unit is kept.
    void DeleteTextures(GLsizei n, const GLuint* names);
    void TexEnvi(GLenum target, GLenum name, GLint value);
    void TexEnvfv(GLenum target, GLenum name, const GLfloat* values);
    int32_t BindTexture(GLenum target, GLuint name);
    void EnableClientState(GLenum array);
    void DisableClientState(GLenum array) override;
    void SetVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
    void SetNormalPointer(GLenum type, GLsizei stride, const void* pointer);
    void SetColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
    void SetTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
    void SetMaterialv(GLenum face, GLenum name, const float* values) override;
    void SetMaterial(GLenum face, GLenum name, float value) override;
    void SetLightv(GLenum light, GLenum name, const float* values) override;
    void SetLight(GLenum light, GLenum name, float value) override;
    void LookAt(float eye_x, float eye_y, float eye_z, float centre_x, float centre_y, float centre_z, float up_x,
                float up_y, float up_z);

private:
    int32_t Switch(GLenum cap, bool on);
    void ClientArraySwitch(GLenum array, bool on);
    bool SamePointer(const ZEGL_ArrayPointer& p, GLint size, GLenum type, GLsizei stride, const void* pointer) const;
    // Can be const although it changes a record, because the record comes in as a non-const
    // reference.
    void Remember(ZEGL_ArrayPointer& p, GLint size, GLenum type, GLsizei stride, const void* pointer) const;
    ZEGL_LightRecord* Light(GLenum light);

    // The limits below hold placeholder values until they are filled in, so a caller that sizes
    // something from them has to do so after initialisation.
    int32_t max_modelview_depth = 0;
    int32_t max_projection_depth = 0;
    int32_t max_texture_depth = 0;
    int32_t fixed_limit = 16;
    int32_t texture_unit_count = 2;
    int32_t spare_words[2] = {0, 0};
    int32_t max_lights = 0;
    float viewport[4];
    float clear_colour[4];
    int32_t scissor[4];
    int32_t blend_src = 0;
    int32_t blend_dst = 0;
    float line_width = 0.0f;

    // The empty braces after the table name matter: `available` has no initialiser of its own and
    // gets its 0 from them. The flag being 0 and the pointers being null together make the
    // forwarders return zero before the extensions are loaded. The other tables with a flag follow
    // the same pattern.
    struct {
        int32_t available;
        ZE_GL_VBO_ENTRIES(ZEGL_ENTRY_POINTER)
    } vbo{};
    struct {
        int32_t available;
        ZE_GL_FBO_ENTRIES(ZEGL_ENTRY_POINTER)
    } fbo{};
    struct {
        int32_t available;
        ZE_GL_BLIT_ENTRIES(ZEGL_ENTRY_POINTER)
    } blit{};
    struct {
        int32_t available;
        ZE_GL_MULTITEXTURE_ENTRIES(ZEGL_ENTRY_POINTER)
    } multitexture{};
    struct {
        int32_t available;
        ZE_GL_COMPRESSION_ENTRIES(ZEGL_ENTRY_POINTER)
    } compression{};
    // Only HasTexture3D exposes this table in the class; its pointers have no forwarders.
    struct {
        int32_t available;
        ZE_GL_TEXTURE3D_ENTRIES(ZEGL_ENTRY_POINTER)
    } texture3d{};
    // There is no `available` flag here, as the entries are not tied to one extension. Whether one
    // of them can be called is shown only by its own pointer being non-null.
    struct {
        ZE_GL_OTHER_ENTRIES(ZEGL_ENTRY_POINTER)
    } other{};
};

// The program's one GL state layer, built on first use.
ZEGL& ZE_GL();
