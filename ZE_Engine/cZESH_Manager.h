/** @file cZESH_Manager.h The engine's shader manager: parameters, the 44 programs, the shader kinds, 2D and 3D set-up. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ZE_ResetStamp.h"
#include "ZESH_SceneInputs.h"
#include "Zmat4f.h"
#include "cZESH_Backend.h"
#include "cZESH_Param.h"
#include "cZESH_Program.h"
#include "cZESH_Shader.h"

// Scene lights uploaded per pass (1 or 2), set when the context is made; also the value of $Z_MAX_LIGHTS.
extern int32_t ZESH_LightCount;
// The resource manager's current resource set (1 is the full set, which takes the full hub program).
void ZESH_SetResourceSetSource(int32_t (*source)());

class cZESH_Manager {
public:
    static constexpr int32_t PARAM_COUNT = 71;
    static constexpr int32_t SHADER_KINDS = 24;
    static constexpr int32_t PROGRAM_COUNT = 44;

    cZESH_Manager();
    virtual ~cZESH_Manager();
    cZESH_Manager(const cZESH_Manager&) = delete;
    cZESH_Manager& operator=(const cZESH_Manager&) = delete;

    // Frees programs, shaders and the context; parameters back to empty, matrices identity.
    virtual void Reset();
    // Context, the 70 parameters, line width 1, the 44 programs, shader kinds 1 to 23; returns the current error.
    int32_t Initialise(const char* shader_folder);
    // Orthographic projection of the display (even sizes) and the 2D GL state; flip makes y grow upwards.
    void Begin2D(bool flip);
    int32_t BeginScene(cZESH_SceneView* scene, int32_t camera_flag);
    // Camera set-up, scene pass, ambient for the next frame, grid, visible nodes.
    int32_t RenderScene(cZESH_SceneView* scene, int32_t camera_flag);
    // Lines of the ground grid through the PHONG_COLREF technique.
    int32_t DrawGrid();
    int32_t ApplyDirtyParams();
    // A shader of that kind (1 to 23); kind 0 gives an empty shader, kinds above 23 null. The caller owns it.
    cZESH_Shader* CreateShader(int32_t kind);
    cZESH_Program* FindProgram(const char* name) const;
    // The shader kind of a 340-byte material record.
    static int32_t ChooseShaderKind(const uint8_t* record, size_t size);
    int32_t CheckCgError();
    int32_t DisconnectProgramParams(cZESH_Program* program);
    void DisableProfiles();

    // The next 2D pass rebuilds its projection (the display size changed).
    void Clear2DProjectionBuilt() { flags &= ~FLAG_2D_PROJECTION; }
    void Set2DProjectionBuilt() { flags |= FLAG_2D_PROJECTION; }
    bool Is2DProjectionBuilt() const { return (flags & FLAG_2D_PROJECTION) != 0; }
    const std::string& GetFolder() const { return folder; }
    int32_t GetResetStamp() const { return reset_stamp; }
    int32_t GetVertexProfile() const { return vertex_profile; }
    int32_t GetFragmentProfile() const { return fragment_profile; }
    ZESH_Context GetContext() const { return context; }
    cZESH_Param& GetParam(int32_t index) { return params[index > 0 && index < PARAM_COUNT ? index : 0]; }
    const cZESH_Param& GetParam(int32_t index) const { return params[index > 0 && index < PARAM_COUNT ? index : 0]; }
    cZESH_Shader* GetShader(int32_t kind) const {
        return kind > 0 && kind < SHADER_KINDS ? shaders[kind].get() : nullptr;
    }
    // What the render list draws every sub-mesh with while the interface's override (wireframe) flag is on: the
    // WIREFRAME kind, whatever the materials say.
    static constexpr int32_t OVERRIDE_KIND = 1;
    cZESH_Shader* GetOverrideShader() const { return GetShader(OVERRIDE_KIND); }
    cZESH_Technique* GetOverrideTechnique() const {
        const cZESH_Shader* shader = GetOverrideShader();
        return shader != nullptr ? shader->GetCurrentTechnique() : nullptr;
    }
    int32_t GetProgramCount() const { return static_cast<int32_t>(programs.size()); }
    cZESH_Program* GetProgram(int32_t i) const { return programs[static_cast<size_t>(i)].get(); }
    const Zmat4f& Get2DMatrix() const { return matrix_2d; }
    const Zmat4f& GetProjectionMatrix() const { return projection; }
    const Zmat4f& GetViewProjMatrix() const { return view_projection; }
    static cZESH_Manager* GetCurrent() { return current; }

private:
    static constexpr int32_t FLAG_2D_PROJECTION = 1 << 1;
    static inline cZESH_Manager* current = nullptr;

    int32_t CreateContext();
    void RegisterParams();
    int32_t LoadPrograms(const char* shader_folder);
    int32_t Begin3D(cZESH_SceneView* scene, int32_t camera_flag);
    cZESH_Setting& Template(int32_t index);

    int32_t flags = 0;
    cZESH_Param params[PARAM_COUNT];
    int32_t vertex_profile = 0;
    int32_t fragment_profile = 0;
    int32_t reserved = 0;
    ZESH_Context context = 0;
    std::string folder;
    Zmat4f matrix_2d;
    Zmat4f projection;
    Zmat4f view_projection;
    std::unique_ptr<cZESH_Shader> shaders[SHADER_KINDS];
    std::vector<std::unique_ptr<cZESH_Program>> programs;
    int32_t reset_stamp = 0;
};
