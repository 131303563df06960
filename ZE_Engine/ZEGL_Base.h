/** @file ZEGL_Base.h The remembered GL state and the operations that need no extension entry points. */
#pragma once

#include <cstdint>
#include <vector>

#include "ZE_GLDispatch.h"
#include "cBPC_UIDSystem.h"
#include "cZE_RenderTarget.h"

// Size, type, stride and pointer of a client array, with the array buffer bound when it was set.
// Every field -1 (all bits set) means unknown.
struct ZEGL_ArrayPointer {
    int32_t size;
    int32_t type;
    int32_t stride;
    uintptr_t pointer;
    int32_t buffer;
};

// One texture unit's remembered state; a new record is all bits set (every value unknown).
struct ZEGL_UnitRecord {
    int32_t enabled[4];  // GL_TEXTURE_1D, _2D, _3D, GL_TEXTURE_CUBE_MAP: -1 unknown, 0 off, 1 on
    int32_t spare[16];
    int32_t bound_texture;
    int32_t coord_array;
    ZEGL_ArrayPointer coord_pointer;
    int32_t env[15];  // in the order of ZEGL_Base::TexEnvSlot
    float env_colour[4];
};

struct ZEGL_LightRecord {
    int32_t word;
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float spare[4];
    float position[4];
    float spot_direction[3];
    float constant_attenuation;
    float linear_attenuation;
    float quadratic_attenuation;
    float spot_exponent;
    float spot_cutoff;
};

struct ZEGL_Material {
    float ambient[4];
    float diffuse[4];
    float specular[4];
    float emission[4];
    float shininess;
};

class ZEGL_Base {
public:
    static constexpr int32_t CAPABILITY_LIMIT = 67000;
    static constexpr int32_t CACHED_UNITS = 8;

    ZEGL_Base();
    virtual ~ZEGL_Base();
    ZEGL_Base(const ZEGL_Base&) = delete;
    ZEGL_Base& operator=(const ZEGL_Base&) = delete;

    virtual void ResetCache();
    bool IsInitialised() const { return initialised != 0; }
    // Sends the engine's default state under bypass, then has the display remake its frame buffer.
    void ApplyDefaults();
    // Base: there are no entry points to load (BPC_ERR_BAD_PARAMS).
    virtual int32_t LoadExtensions();

    void SetBypass(bool on) { bypass = on ? 1 : 0; }
    bool GetBypass() const { return bypass != 0; }

    // Operations that reach GL through extension entry points or limits; the base has none.
    virtual bool HasFramebuffers() const = 0;
    virtual bool HasMultitexture() const = 0;
    virtual int32_t GetTextureUnitCount() const = 0;
    virtual int32_t GetMaxLights() const = 0;
    virtual int32_t Enable(GLenum) { return 0; }
    virtual int32_t Disable(GLenum) { return 0; }
    virtual bool IsEnabled(GLenum) const { return false; }
    virtual void SetViewport(int32_t, int32_t, int32_t, int32_t) {}
    virtual void SetClearColour(float, float, float, float) {}
    virtual void SetBlendFunc(GLenum, GLenum) {}
    virtual void SetLineWidth(float) {}
    virtual void BindFramebuffer(GLenum, GLuint) {}
    virtual void BindRenderbuffer(GLenum, GLuint) {}
    virtual void SetActiveTexture(int32_t) {}
    virtual void SetClientActiveTexture(int32_t) {}
    virtual void DisableClientState(GLenum) {}
    virtual void SetLightv(GLenum, GLenum, const float*) {}
    virtual void SetLight(GLenum, GLenum, float) {}
    virtual void SetMaterialv(GLenum, GLenum, const float*) {}
    virtual void SetMaterial(GLenum, GLenum, float) {}

    void SetEnabled(GLenum cap, bool on);
    void SetDepthMask(bool on);
    void SetDepthFunc(GLenum func);
    void SetShadeModel(GLenum mode);
    void SetFrontFace(GLenum mode);
    void SetCullFace(GLenum mode);
    bool GetDepthMask() const { return depth_mask != 0; }

    GLuint GetBoundFramebuffer() const { return static_cast<GLuint>(bound_framebuffer); }
    GLuint GetBoundRenderbuffer() const { return static_cast<GLuint>(bound_renderbuffer); }

    // Render targets nest: push binds, pop unbinds the top and binds the one below (or the window).
    void PushRenderTarget(cZE_RenderTarget* target);
    void PopRenderTarget();
    cZE_RenderTarget* GetRenderTarget() const { return targets.empty() ? nullptr : targets.back(); }

    void ForgetBoundTexture();
    void InvalidateArrayPointers();
    void DisableTexCoordArrays();
    void DisableTextures();
    void DisableTexturesOnUnit(int32_t unit);

    void SetMatrixMode(GLenum mode);
    void MultMatrix(const float* m);
    void PushMatrix();
    void PopMatrix();
    void LoadMatrix(const float* m);
    // The next load in that mode always reaches GL.
    void ForgetMatrix(GLenum mode);
    void LoadIdentityModelView();
    void LoadIdentityProjection();
    void ResetTextureMatrix();
    void LoadModelViewMatrix(const float* m);
    void LoadProjectionMatrix(const float* m);
    void LoadTextureMatrix(const float* m);

    int32_t GetActiveTexture() const { return active_unit; }
    int32_t GetClientActiveTexture() const { return client_active_unit; }
    GLenum GetMatrixMode() const { return static_cast<GLenum>(matrix_mode); }
    const ZEGL_UnitRecord* GetUnitRecord(int32_t unit) const;
    int32_t GetUnitRecordCount() const { return static_cast<int32_t>(units.size()); }
    int32_t GetLightRecordCount() const { return static_cast<int32_t>(lights.size()); }

protected:
    static const ZE_GLDispatch& gl() { return ZE_GLCalls(); }
    // Allocates the unit and light records and sets the initialised flag.
    void InitialiseRecords(int32_t unit_count, int32_t light_count);
    ZEGL_UnitRecord* Unit(int32_t index);
    ZEGL_UnitRecord* ActiveUnit() { return Unit(active_unit); }
    ZEGL_UnitRecord* ClientUnit() { return Unit(client_active_unit); }
    // The remembered matrix of a mode; null for any other mode.
    float* RememberedMatrix(GLenum mode);
    void ForgetCurrentMatrix();
    bool Skip(bool same) const { return same && bypass == 0; }

    int32_t initialised = 0;
    int32_t bypass = 0;
    cBPC_UIDSystem capabilities;
    uint8_t depth_mask = 0;
    int32_t depth_func = -1;
    int32_t shade_model = -1;
    int32_t front_face = -1;
    int32_t cull_face = 0;
    int32_t active_unit = 0;
    int32_t client_active_unit = 0;
    std::vector<ZEGL_UnitRecord> units;
    int32_t bound_array_buffer = -1;
    int32_t bound_element_buffer = -1;
    int32_t bound_framebuffer = -1;
    int32_t bound_renderbuffer = -1;
    int32_t vertex_array = -1;
    int32_t normal_array = -1;
    int32_t colour_array = -1;
    ZEGL_ArrayPointer vertex_pointer;
    ZEGL_ArrayPointer normal_pointer;
    ZEGL_ArrayPointer colour_pointer;
    ZEGL_Material front_material;
    ZEGL_Material back_material;
    int32_t matrix_mode = -1;
    float modelview[16];
    float projection[16];
    float texture_matrix[16];
    std::vector<ZEGL_LightRecord> lights;
    std::vector<cZE_RenderTarget*> targets;
};
