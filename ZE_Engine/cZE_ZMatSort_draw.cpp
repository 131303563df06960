/** @file cZE_ZMatSort_draw.cpp Depth sorting of a scene's render list and its two-pass draw with material binds. */
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "cBPC_Error.h"
#include "cZESH_Manager.h"
#include "cZE_Camera.h"
#include "cZE_GL.h"
#include "cZE_Instance.h"
#include "cZE_Interface.h"
#include "cZE_Material.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"
#include "cZE_SceneView.h"
#include "cZE_SubMesh.h"
#include "cZE_ZMatSort.h"

namespace {
// Keys that are not numbers (a degenerate camera) sort after every other key.
float Comparable(float key) { return std::isnan(key) ? std::numeric_limits<float>::infinity() : key; }

void ComputeKeys(cZE_ZMatEntry* entries, int32_t count) {
    if (count <= 0 || entries[0].node == nullptr) return;
    float eye[3] = {0, 0, 0};
    cZE_Scene* scene = entries[0].node->GetScene();
    cZE_InstanceCamera* instance = scene != nullptr ? scene->GetActiveCamera() : nullptr;
    if (const cZE_Camera* camera = instance != nullptr ? instance->GetCamera() : nullptr)
        for (int c = 0; c < 3; ++c) eye[c] = camera->GetPlacement().m[12 + c];
    for (int32_t i = 0; i < count; ++i) {
        cZE_ZMatEntry& e = entries[i];
        if (e.node == nullptr) continue;
        const float* at = &e.node->GetWorldViewProjection().m[12];
        const float d0 = at[0] - eye[0], d1 = at[1] - eye[1], d2 = at[2] - eye[2];
        const float d = d0 == 0.0f && d1 == 0.0f && d2 == 0.0f ? 1.0f : std::sqrt(d0 * d0 + d1 * d1 + d2 * d2);
        e.key = d - (e.sub_mesh != nullptr ? e.sub_mesh->GetDepthBias() : 0.0f);
    }
}

uint32_t IndexOf(const cZE_ZMatEntry& e) { return e.material != nullptr ? e.material->GetIndex() : 0u; }

// Whatever an entry holds this stays a strict weak order, so the sort never leaves the list.
bool OpaqueBefore(const cZE_ZMatEntry& x, const cZE_ZMatEntry& y) {
    const uint32_t ix = IndexOf(x), iy = IndexOf(y);
    if (ix != iy) return ix > iy;
    return Comparable(x.key) < Comparable(y.key);
}

bool BlendedBefore(const cZE_ZMatEntry& x, const cZE_ZMatEntry& y) { return IndexOf(x) > IndexOf(y); }

// The shader a material draws with: its own kind, or in the override pass the manager's override shader.
cZESH_Shader* ShaderOf(const cZE_Material* material, bool override_pass) {
    const cZESH_Manager* shaders = cZESH_Manager::GetCurrent();
    if (shaders == nullptr || material == nullptr) return nullptr;
    return override_pass ? shaders->GetOverrideShader() : shaders->GetShader(material->GetTechnique());
}

cZESH_Technique* TechniqueOf(const cZE_Material* material, bool override_pass) {
    const cZESH_Shader* shader = ShaderOf(material, override_pass);
    return shader != nullptr ? shader->GetCurrentTechnique() : nullptr;
}

cZESH_Pass* CurrentPass(const cZESH_Technique* technique) {
    return technique != nullptr ? technique->GetPass(technique->GetPassIndex()) : nullptr;
}

// Script and widgets may set any number as a colour; outside 0..1 (or not a number) it would wreck the lighting.
float TintComponent(float value) { return value >= 0.0f ? std::min(value, 1.0f) : 0.0f; }

// The tint a node is drawn with. Its alpha fades only materials the list blends: an opaque one would
// otherwise write a see-through alpha into a buffer that is composited later.
void TintOf(const cZE_Node* node, const cZE_Material* material, float tint[4]) {
    for (int32_t i = 0; i < 4; ++i) tint[i] = node != nullptr ? TintComponent(node->GetColour()[i]) : 1.0f;
    if (!material->IsBlended()) tint[3] = 1.0f;
}

// The scaler travels with the tint: a node scaled otherwise needs the material bound again.
float ScalerOf(const cZE_Node* node) { return node != nullptr ? node->GetScaler() : 1.0f; }

bool SameTint(const cZE_Node* a, const cZE_Node* b, const cZE_Material* material) {
    float ta[4], tb[4];
    TintOf(a, material, ta);
    TintOf(b, material, tb);
    return std::equal(ta, ta + 4, tb) && std::bit_cast<uint32_t>(ScalerOf(a)) == std::bit_cast<uint32_t>(ScalerOf(b));
}

void Bind(const cZE_Material* material, cZESH_Pass* pass) {
    ZESH_MaterialInputs inputs = material->GetShaderInputs();
    inputs.face_sign = cZE_ZMatSort::GetFaceSign();
    const cZE_Node* node = material->GetCurrentNode();
    TintOf(node, material, inputs.tint);
    inputs.scaler = ScalerOf(node);
    cZESH_Pass::ApplyMaterial(pass, &inputs);
}

bool OverridePass() {
    const cZE_Interface* ui = cZE_Interface::GetCurrent();
    return ui != nullptr && ui->IsOverrideOn();
}

// A node as the shader system draws it: its scene and matrices.
class NodeDrawObject : public cZESH_DrawObject {
public:
    explicit NodeDrawObject(cZE_Node& node) : node(node) {}
    cZESH_SceneView* GetScene() override {
        return node.GetScene() != nullptr ? node.GetScene()->GetView() : nullptr;
    }
    Zmat4f GetWorldViewProj() const override { return node.GetWorldViewProjection(); }
    Zmat4f GetModel() const override { return node.GetWorldMatrix(); }
    Zmat4f GetInverseModel() const override {
        Zmat4f inverse;
        if (!Zmat4f::Invert(node.GetWorldMatrix(), inverse)) inverse.SetIdentity();
        return inverse;
    }

private:
    cZE_Node& node;
};
}  // namespace

void cZE_ZMatSort::SortByDepth() {
    ComputeKeys(opaque.data(), opaque_count);
    ComputeKeys(blended.data(), blended_count);
    std::sort(opaque.begin(), opaque.begin() + opaque_count, OpaqueBefore);
    std::stable_sort(blended.begin(), blended.begin() + blended_count, BlendedBefore);
}

int32_t cZE_ZMatSort::Draw() {
    if (opaque_count == 0 && blended_count == 0) return BPC_Error().GetCurrent();
    ZEGL& layer = ZE_GL();
    layer.SetCullFace(GL_BACK);
    layer.SetDepthMask(true);
    layer.SetEnabled(GL_DEPTH_TEST, true);
    layer.SetFrontFace(GL_CCW);
    layer.SetEnabled(GL_CULL_FACE, true);
    layer.SetEnabled(GL_BLEND, false);
    face_sign = -1.0f;
    layer.SetCullFace(GL_FRONT);
    DrawList(opaque.data(), opaque_count, false);
    face_sign = 1.0f;
    layer.SetCullFace(GL_BACK);
    DrawList(opaque.data(), opaque_count, true);
    layer.SetEnabled(GL_BLEND, true);
    layer.SetCullFace(GL_FRONT);
    face_sign = -1.0f;
    DrawList(blended.data(), blended_count, false);
    face_sign = 1.0f;
    layer.SetCullFace(GL_BACK);
    DrawList(blended.data(), blended_count, true);
    layer.SetEnabled(GL_BLEND, true);
    return BPC_Error().GetCurrent();
}

void cZE_ZMatSort::DrawList(cZE_ZMatEntry* entries, int32_t count, bool all_faces) {
    auto takes_part = [all_faces](const cZE_ZMatEntry& e) {
        return e.material != nullptr && e.node != nullptr && e.sub_mesh != nullptr &&
               (all_faces || e.material->IsTwoSided());
    };
    if (entries == nullptr || count <= 0 || std::none_of(entries, entries + count, takes_part)) return;
    const bool override_pass = OverridePass();
    cZE_Material* current = entries[0].material;
    if (current == nullptr || entries[0].node == nullptr) return;
    uint32_t key = entries[0].node->GetColourKey();
    current->SetCurrentNode(entries[0].node);
    cZESH_Technique* technique = TechniqueOf(current, override_pass);
    cZESH_Pass* pass = CurrentPass(technique);
    if (pass == nullptr) return;
    const cZE_Node* bound = entries[0].node;
    if (!override_pass) {
        Bind(current, pass);
        material_switches = 1;
    }
    for (int32_t i = 0; i < count; ++i) {
        cZE_ZMatEntry& e = entries[i];
        if (!takes_part(e)) continue;
        current->SetCurrentNode(e.node);
        e.material->SetCurrentNode(e.node);
        const uint32_t node_key = e.node->GetColourKey();
        // Colours that differ can share a key (the flag and fade terms are added in), so the tint itself is
        // compared too: the node is drawn in its own colour, never the last bound one.
        if (!override_pass && (e.material != current || node_key != key || !SameTint(e.node, bound, current))) {
            current = e.material;
            if (cZESH_Pass* own = CurrentPass(TechniqueOf(current, false))) Bind(current, own);
            bound = e.node;
            ++material_switches;
        }
        current->DrawSubMesh(e.sub_mesh, e.node);
        key = node_key;
        if (BPC_ISFATAL()) return;
    }
}

void cZE_Material::DrawSubMesh(cZE_SubMesh* sub_mesh, cZE_Node* node) {
    if (sub_mesh == nullptr || node == nullptr) return;
    cZESH_Shader* shader = ShaderOf(this, OverridePass());
    cZESH_Technique* own = shader != nullptr ? shader->GetCurrentTechnique() : nullptr;
    if (own == nullptr || own->GetPassCount() == 0 || CurrentPass(own) == nullptr) return;
    NodeDrawObject object(*node);
    shader->Begin(&object);
    for (;;) {
        sub_mesh->GetVertexes().Draw();
        if (own->NextPass(object.GetScene()) == 0) break;
    }
}
