/** @file cZESH_Shader.h A shader kind: its techniques (one in practice) and the object being drawn with it. */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cZESH_Technique.h"
#include "cZE_Resource.h"

class cZESH_Shader : public cZE_Resource {
public:
    cZESH_Shader() = default;
    ~cZESH_Shader() override { cZESH_Shader::Reset(); }

    // Techniques deleted, kind 0; the resource part released and cleared.
    void Reset() override;
    // A shader is built by the manager, never read from a scene file.
    int32_t Read(cBPC_Reader& cursor) override;
    // The first technique added becomes the current one.
    cZESH_Technique* AddTechnique(const char* name);
    // Puts the object's matrices on the current pass and applies it; BPC_ERR_CGFX_TECHNIQUE without a technique.
    int32_t Begin(cZESH_DrawObject* object);
    int32_t NextPass();

    int32_t GetShaderKind() const { return kind; }
    void SetShaderKind(int32_t value) { kind = value; }
    cZESH_Technique* GetCurrentTechnique() const { return current; }
    int32_t GetTechniqueCount() const { return static_cast<int32_t>(techniques.size()); }
    cZESH_SceneView* GetCurrentObject() const { return current_object; }

private:
    cZESH_Technique* current = nullptr;
    std::vector<std::unique_ptr<cZESH_Technique>> techniques;
    cZESH_SceneView* current_object = nullptr;
    int32_t kind = 0;
};
