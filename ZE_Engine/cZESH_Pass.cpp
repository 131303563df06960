/** @file cZESH_Pass.cpp Passes: set-up by program names, routing of values, lights and materials, binding. */
#include "cZESH_Pass.h"

#include <cmath>

#include "ZE_Time.h"
#include "cBPC_Error.h"
#include "cZESH_Manager.h"
#include "cZESH_Program.h"
#include "cZE_GL.h"
#include "cZE_Interface.h"
#include "cZE_Texture.h"

namespace {
int32_t Pass_Raise(int32_t code, int32_t line) { return BPC_Error().SetError(code, "cZESH_Pass", line); }

constexpr float kPi = 3.14159265358979f;

// Code 0 and any code outside 1 to 5 fall back to GL_NEAREST, which needs no mipmaps.
GLint MinFilter(int32_t code) {
    switch (code) {
        case 1: return GL_LINEAR;
        case 2: return GL_NEAREST_MIPMAP_NEAREST;
        case 3: return GL_LINEAR_MIPMAP_NEAREST;
        case 4: return GL_NEAREST_MIPMAP_LINEAR;
        case 5: return GL_LINEAR_MIPMAP_LINEAR;
        default: return GL_NEAREST;
    }
}

// Parameter indexes of the two scene lights' fields.
struct LightIndexes {
    int32_t use_attenuation, light_type, position, colour, kc, kl, kq, direction, inner, outer;
};
// The second row is the first plus 10: light_type is parameter 13 for the first light and 23 for
// the second. The initialiser order must match the field order of LightIndexes.
constexpr LightIndexes kLights[2] = {{12, 13, 14, 15, 16, 17, 18, 19, 20, 21}, {22, 23, 24, 25, 26, 27, 28, 29, 30, 31}};

// Copies one light's inputs into the ten parameters listed in its row. Nothing is uploaded here;
// the values wait in the parameter copies that Route picks.
void UploadLight(cZESH_Pass* pass, const LightIndexes& at, const ZESH_LightInputs& light) {
    cZESH_Pass::SetFloatParam(at.light_type, pass, static_cast<float>(light.type));
    cZESH_Pass::SetFloatParam(at.use_attenuation, pass, light.switched ? 1.0f : 0.0f);
    cZESH_Pass::SetFloat3Param(at.position, pass, light.position);
    cZESH_Pass::SetFloat3Param(at.direction, pass, light.direction);
    float colour[4];
    ZESH_ArgbToRgba(light.colour, colour);
    cZESH_Pass::SetColourParam(at.colour, pass, colour);
    cZESH_Pass::SetFloatParam(at.kc, pass, light.d);
    cZESH_Pass::SetFloatParam(at.kl, pass, light.e);
    cZESH_Pass::SetFloatParam(at.kq, pass, light.f);
    // The angles arrive in degrees and are passed on as cosines, so 60 becomes 0.5 and a wider
    // angle gives a smaller number. The inner value comes from field c, the outer from field b.
    cZESH_Pass::SetFloatParam(at.inner, pass, std::cos(light.c * kPi / 180.0f));
    cZESH_Pass::SetFloatParam(at.outer, pass, std::cos(light.b * kPi / 180.0f));
}
}  // namespace

void cZESH_Pass::Reset() {
    vertex = fragment = nullptr;
    current_object = nullptr;
    name.clear();
    flags &= ~FLAG_LIGHTS;
    // The list owns the copies and destroys them here; the local array merely points at them by
    // index, so its entries must be nulled as well or they would dangle.
    local_list.Clear();
    for (cZESH_Param*& p : local) p = nullptr;
}

// Finds where a value for this index is kept and hands it to the setter. A copy held by the pass
// takes precedence and the programs are then left alone, even if that copy has no value. Otherwise
// both the vertex and the fragment program get it, since each may hold its own copy. Index 0 and
// indexes out of range are ignored.
template <typename F>
void cZESH_Pass::Route(int32_t index, F set) {
    if (index <= 0 || index >= PARAM_COUNT) return;
    if (local[index] != nullptr) {
        if (local[index]->GetValue()) set(*local[index]->GetValue());
        return;
    }
    for (cZESH_Program* program : {vertex, fragment}) {
        cZESH_Param* copy = program ? program->GetParam(index) : nullptr;
        if (copy != nullptr && copy->GetValue()) set(*copy->GetValue());
    }
}

// Like the setters below, does nothing for a null pass, which is why ApplyMaterial and
// BindTextureLayer can run without one.
void cZESH_Pass::SetTextureParam(int32_t index, cZESH_Pass* pass, cZE_Texture* texture) {
    if (pass) pass->Route(index, [&](cZESH_Setting& s) { s.SetTexture(texture); });
}
void cZESH_Pass::SetMatrixParam(int32_t index, cZESH_Pass* pass, const float* m) {
    if (pass) pass->Route(index, [&](cZESH_Setting& s) { s.SetMatrix(m); });
}
void cZESH_Pass::SetFloat4Param(int32_t index, cZESH_Pass* pass, const float* v) {
    if (pass) pass->Route(index, [&](cZESH_Setting& s) { s.SetFloat4(v); });
}
void cZESH_Pass::SetColourParam(int32_t index, cZESH_Pass* pass, const float* rgba) {
    if (pass) pass->Route(index, [&](cZESH_Setting& s) { s.SetColour(rgba); });
}
void cZESH_Pass::SetFloat3Param(int32_t index, cZESH_Pass* pass, const float* v) {
    if (pass) pass->Route(index, [&](cZESH_Setting& s) { s.SetFloat3(v); });
}
void cZESH_Pass::SetFloat2Param(int32_t index, cZESH_Pass* pass, const float* v) {
    if (pass) pass->Route(index, [&](cZESH_Setting& s) { s.SetFloat2(v); });
}
void cZESH_Pass::SetFloatParam(int32_t index, cZESH_Pass* pass, float value) {
    if (pass) pass->Route(index, [&](cZESH_Setting& s) { s.SetFloat(value); });
}

// Looks up both programs by name in the current manager, then gives the pass its own copy of a
// parameter if the first entry of indices names one that is not program-level. Entries after the
// first are not read, and a null indices means no such parameter.
int32_t cZESH_Pass::Setup(const char* pass_name, cZESH_Pass* pass, const char* vertex_name, const char* fragment_name,
                          const int32_t* indices) {
    if (pass == nullptr || pass_name == nullptr || (vertex_name == nullptr && fragment_name == nullptr))
        return Pass_Raise(BPC_ERR_BAD_PARAMS, 136);
    pass->name = pass_name;
    cZESH_Manager* manager = cZESH_Manager::GetCurrent();
    pass->vertex = manager ? manager->FindProgram(vertex_name) : nullptr;
    if (pass->vertex == nullptr) return Pass_Raise(BPC_ERR_SHADER_PASS, 143);
    // The manager cannot be null here: without one the vertex program would be null and the method
    // would have returned.
    pass->fragment = manager->FindProgram(fragment_name);
    if (pass->fragment == nullptr) return Pass_Raise(BPC_ERR_SHADER_PASS, 149);
    const int32_t first = indices ? indices[0] : 0;
    if (first > 0 && first < PARAM_COUNT && !manager->GetParam(first).IsProgramLevel()) {
        cZESH_Param* copy = manager->GetParam(first).Clone();
        // The array gives Route quick access by index, while the list takes ownership. The clone
        // remembers the manager's parameter as its source, which ApplyParams relies on.
        pass->local[first] = copy;
        pass->local_list.Append(copy);
    }
    return BPC_Error().GetCurrent();
}

// Order matters: the light values are routed first so that ApplyParams sees them, and the programs
// are bound last. A null object skips the lights, and a pass with no program at all does nothing.
// A fatal error stops the sequence before the next bind.
int32_t cZESH_Pass::Apply(cZESH_SceneView* object, cZESH_Pass* pass) {
    if (pass == nullptr || (pass->vertex == nullptr && pass->fragment == nullptr)) return BPC_Error().GetCurrent();
    if (object != nullptr) {
        if (object != pass->current_object) {
            pass->flags &= ~FLAG_LIGHTS;
            pass->current_object = object;
        }
        ApplySceneLights(pass, object);
    }
    pass->ApplyParams();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    if (pass->vertex) pass->vertex->Bind();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    if (pass->fragment) pass->fragment->Bind();
    return BPC_Error().GetCurrent();
}

// Uploads just the copies held by the pass; values that Route put into the programs' own copies
// are not handled here.
void cZESH_Pass::ApplyParams() {
    for (int32_t i = 0; i < local_list.GetCount(); ++i) {
        cZESH_Param* copy = local_list.Get(i);
        if (copy->IsProgramLevel()) {
            copy->ApplyIfChanged();
            continue;
        }
        // A copy that is not program-level goes through the manager's parameter it was cloned
        // from, which other passes may share. The const_cast is needed because Clone keeps its
        // source as a const pointer, while here the source's value is overwritten.
        auto* model = const_cast<cZESH_Param*>(copy->GetSource());
        if (model == nullptr || model->GetValue() == nullptr || copy->GetValue() == nullptr) continue;
        model->GetValue()->Assign(*copy->GetValue());
        // The changed state of the shared parameter decides the upload, not that of the copy, so
        // this test must come after the Assign.
        if (!model->GetValue()->IsChanged()) continue;
        if (model->GetApplyMethod()) model->GetApplyMethod()(*model);
        if (BPC_Error().GetCurrent() == BPC_ERR_SHADER_NO_PARAM) BPC_Error().ClearError();
        model->GetValue()->ClearChanged();
    }
}

// Routes the camera position, ambient colour and up to two lights of the scene. It needs a camera:
// the active one, or else the default one; with neither it raises an error before any value is
// set.
int32_t cZESH_Pass::ApplySceneLights(cZESH_Pass* pass, cZESH_SceneView* scene) {
    if (scene == nullptr) return Pass_Raise(BPC_ERR_BAD_PARAMS, 1008);
    cZESH_CameraView* camera = scene->GetActiveCamera();
    if (camera == nullptr) camera = scene->GetDefaultCamera();
    if (camera == nullptr) return Pass_Raise(BPC_ERR_BAD_PARAMS, 1014);
    const Zmat4f world = camera->GetWorldMatrix();
    // Passes three floats starting at element 12, where a matrix in OpenGL's layout keeps its
    // translation.
    SetFloat3Param(6, pass, &world.m[12]);
    SetFloatParam(23, pass, 0.0f);

    ZESH_LightInputs lights[2];
    int32_t found = 0;
    // Lights are packed without gaps: if slots 1 and 3 are the filled ones and ZESH_LightCount is
    // 2, they become lights 0 and 1. An empty slot leaves found as it is, so the same entry is
    // tried again. The fixed limit of 2 protects the array should the count be larger.
    for (int32_t slot = 0; slot < scene->GetLightSlotCount() && found < ZESH_LightCount && found < 2; ++slot)
        if (scene->GetLight(slot, lights[found])) ++found;

    float ambient[4];
    ZESH_ArgbToRgba(scene->GetAmbient(), ambient);
    SetColourParam(11, pass, ambient);
    // A light that was not found gets just its type set to 0; its other parameters keep their
    // earlier values.
    for (int32_t i = 0; i < 2; ++i) {
        if (i < found)
            UploadLight(pass, kLights[i], lights[i]);
        else
            SetFloatParam(kLights[i].light_type, pass, 0.0f);
    }
    if (pass) pass->flags |= FLAG_LIGHTS;
    return BPC_Error().GetCurrent();
}

// Binds the texture to the unit, or disables texturing there when it is null. The pass serves only
// to record the texture for units 0 and 4, as parameters 7 and 8; a null texture is recorded too,
// replacing the previous one.
void cZESH_Pass::BindTextureLayer(cZESH_Pass* pass, cZE_Texture* texture, int32_t unit) {
    ZEGL& layer = ZE_GL();
    layer.SetActiveTexture(unit);
    if (texture != nullptr) {
        const GLenum target = texture->GetTarget();
        layer.BindTexture(target, texture->GetGLName());
        layer.Enable(GL_TEXTURE_2D);
        // Filters belong to the texture object bound to the target, so they have to be set after
        // the bind.
        ZE_GLCalls().TexParameteri(target, GL_TEXTURE_MIN_FILTER, MinFilter(texture->GetFilterCode()));
        ZE_GLCalls().TexParameteri(target, GL_TEXTURE_MAG_FILTER, texture->IsLinear() ? GL_LINEAR : GL_NEAREST);
    } else {
        layer.DisableTexturesOnUnit(unit);
    }
    if (unit == 0) SetTextureParam(7, pass, texture);
    if (unit == 4) SetTextureParam(8, pass, texture);
}

// Binds the material's two textures and routes its colours, factors and text settings into the
// pass. Texture binding takes effect in GL at once, while the other values wait for a later
// upload.
int32_t cZESH_Pass::ApplyMaterial(cZESH_Pass* pass, const ZESH_MaterialInputs* material) {
    if (material == nullptr) return Pass_Raise(BPC_ERR_BAD_PARAMS, 892);
    BindTextureLayer(pass, material->texture0, 0);
    BindTextureLayer(pass, material->texture4, 4);
    cZE_Interface* ui = cZE_Interface::GetCurrent();
    SetTextureParam(9, pass,
                    (material->flags & ZESH_MaterialInputs::FLAG_REFLECT) && ui ? ui->GetPanelTexture1() : nullptr);

    float colour[4];
    const float* tint = material->tint;
    const float untinted[4] = {1, 1, 1, 1};
    // Tints red, green and blue but leaves alpha alone. With a tint of 0.5 in all four components,
    // colour_a has its alpha halved, while colour_d keeps its own and only its colour is halved.
    const float shade[4] = {tint[0], tint[1], tint[2], 1};
    const struct {
        int32_t index;
        const uint8_t* bytes;
        const float* by;
    } colours[] = {{34, material->colour_a, tint},
                   {35, material->colour_b, untinted},
                   {32, material->colour_c, untinted},
                   {33, material->colour_d, shade}};
    for (const auto& c : colours) {
        ZESH_ArgbToRgba(c.bytes, colour);
        for (int32_t i = 0; i < 4; ++i) colour[i] *= c.by[i];
        SetColourParam(c.index, pass, colour);
    }
    SetFloatParam(38, pass, material->value_p);
    SetFloatParam(36, pass, material->shininess);
    SetFloatParam(37, pass, material->alpha_factor);

    // A texture that shares its page with others supplies its own rectangle; any other, or none,
    // uses the full 0 to 1 range.
    const float whole[4] = {0, 0, 1, 1};
    const cZE_Texture* page = material->texture0;
    SetFloat4Param(65, pass, page && page->IsShared() ? page->GetRectangle() : whole);

    const ZESH_AttachedInputs* attached = material->attached;
    // An attached input's scale replaces the material's scaler. Without one, parameters 40 and 52
    // are not touched and keep what an earlier call set.
    SetFloatParam(51, pass, attached != nullptr ? attached->scale : material->scaler);
    if (attached != nullptr) {
        SetColourParam(40, pass, attached->text_colour);
        SetFloatParam(52, pass, attached->selected ? 1.0f : 0.0f);
    }
    SetFloatParam(50, pass, material->face_sign);

    // Chosen by the exact pass name. Parameters 53 to 56 and 57 to 60 form two sets of the same
    // shape, three floats and a direction; these are constant, whereas 61 follows the engine time
    // and so needs setting again on each call.
    if (pass && pass->name == "FLAG") {
        const float dir0[2] = {0.5f, 0.0f}, dir1[2] = {-0.7f, 0.7f};
        SetFloatParam(53, pass, 2.5f);
        SetFloatParam(54, pass, 0.75f);
        SetFloatParam(55, pass, 0.5f);
        SetFloat2Param(56, pass, dir0);
        SetFloatParam(57, pass, 2.0f);
        SetFloatParam(58, pass, 0.375f);
        SetFloatParam(59, pass, 0.5f);
        SetFloat2Param(60, pass, dir1);
        SetFloatParam(61, pass, ZE_EngineTime);
    }
    return BPC_Error().GetCurrent();
}

// Uploads parameter 41 by itself, without the lights, other parameters or binds of a full Apply.
// The first copy found is used, in the order pass, vertex program, fragment program, and nothing
// is sent if its value has not changed.
void cZESH_Pass::ApplyTextAdvance() {
    cZESH_Param* copy = local[41];
    if (copy == nullptr && vertex) copy = vertex->GetParam(41);
    if (copy == nullptr && fragment) copy = fragment->GetParam(41);
    if (copy) copy->ApplyIfChanged();
}
