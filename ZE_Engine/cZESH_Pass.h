/** @file cZESH_Pass.h One pass: a vertex and a fragment program and the routing of parameter values to them. */
#pragma once

#include <cstdint>
#include <string>

#include "ZESH_SceneInputs.h"
#include "cZESH_Param.h"
#include "cZE_Base.h"

class cZESH_Program;

class cZESH_Pass : public cZE_Base {
public:
    static constexpr int32_t PARAM_COUNT = 71;

    cZESH_Pass() { Reset(); }
    ~cZESH_Pass() override { Reset(); }

    virtual void Reset();
    // Finds the two programs by name; the first index of `indices` (0-terminated) may get a pass-local copy.
    static int32_t Setup(const char* pass_name, cZESH_Pass* pass, const char* vertex_name, const char* fragment_name,
                         const int32_t* indices);
    // Uploads the scene's lights for a new object, the pass-local copies, then binds both programs.
    static int32_t Apply(cZESH_SceneView* object, cZESH_Pass* pass);
    void ApplyParams();
    static int32_t ApplySceneLights(cZESH_Pass* pass, cZESH_SceneView* scene);
    static int32_t ApplyMaterial(cZESH_Pass* pass, const ZESH_MaterialInputs* material);
    static void BindTextureLayer(cZESH_Pass* pass, cZE_Texture* texture, int32_t unit);
    void ApplyTextAdvance();

    // Setters by parameter index: the pass-local copy when there is one, else both programs' copies.
    static void SetTextureParam(int32_t index, cZESH_Pass* pass, cZE_Texture* texture);
    static void SetMatrixParam(int32_t index, cZESH_Pass* pass, const float* m);
    static void SetFloat4Param(int32_t index, cZESH_Pass* pass, const float* v);
    static void SetColourParam(int32_t index, cZESH_Pass* pass, const float* rgba);
    static void SetFloat3Param(int32_t index, cZESH_Pass* pass, const float* v);
    static void SetFloat2Param(int32_t index, cZESH_Pass* pass, const float* v);
    static void SetFloatParam(int32_t index, cZESH_Pass* pass, float value);

    const std::string& GetName() const { return name; }
    cZESH_Program* GetVertexProgram() const { return vertex; }
    cZESH_Program* GetFragmentProgram() const { return fragment; }
    cZESH_Param* GetLocalParam(int32_t index) const {
        return index > 0 && index < PARAM_COUNT ? local[index] : nullptr;
    }
    cZESH_SceneView* GetCurrentObject() const { return current_object; }
    bool LightsUploaded() const { return (flags & FLAG_LIGHTS) != 0; }

private:
    static constexpr int32_t FLAG_LIGHTS = 1 << 0;

    // Runs `set` on every copy the index routes to.
    template <typename F>
    void Route(int32_t index, F set);

    int32_t flags = 0;
    cZESH_Program* vertex = nullptr;
    cZESH_Program* fragment = nullptr;
    std::string name;
    cZESH_Param* local[PARAM_COUNT] = {};
    cZESH_ParamList local_list;
    cZESH_SceneView* current_object = nullptr;
};
