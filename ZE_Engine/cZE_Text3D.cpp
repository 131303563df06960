/** @file cZE_Text3D.cpp The shader passes and GL state both font kinds draw 3D text with. */
#include "cZE_Text3D.h"

#include "Zmat4f.h"
#include "cBPC_Error.h"
#include "cZESH_Manager.h"
#include "cZESH_Pass.h"
#include "cZESH_Shader.h"
#include "cZE_Font.h"
#include "cZE_GL.h"
#include "cZE_ZPlane_System.h"

namespace {
// Draws text through the passes of the ZPLANE shader's current technique. ZE_DrawTextPasses builds
// one matrix with ZE_TextMatrix, sets the GL state, gives each pass its parameters before that
// pass begins, and leaves the glyph drawing to the caller's callback. Inside the callback,
// ZE_SetTextAdvance can move the pen without touching the other parameters.
enum : int32_t {
    PARAM_MATRIX_2D = 1,
    PARAM_DIFFUSE = 7,
    PARAM_TEXT_COLOUR = 40,
    PARAM_TEXT_ADVANCE = 41,
    PARAM_ZONE_FADE = 62,
    PARAM_ZONE_INNER = 63,
    PARAM_ZONE_OUTER = 64,
};

void SetPassParams(cZESH_Pass& pass, const cZE_Text3D& how, cZE_Texture* texture, const float* matrix) {
    const bool zones = how.zone_inner != nullptr && how.zone_outer != nullptr;
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The zone values are written even without zones, so a pass does not keep the fade of the text
    // drawn before.
    cZESH_Pass::SetFloatParam(PARAM_ZONE_FADE, &pass, zones ? 1.0f : 0.0f);
    cZESH_Pass::SetFloat4Param(PARAM_ZONE_INNER, &pass, zones ? how.zone_inner : none);
    cZESH_Pass::SetFloat4Param(PARAM_ZONE_OUTER, &pass, zones ? how.zone_outer : none);
    if (texture != nullptr) cZESH_Pass::SetTextureParam(PARAM_DIFFUSE, &pass, texture);
    const uint32_t c = how.colour;
    // Alpha is the lowest byte, so red starts at bit 8: 0xFF0000FF becomes 0, 0, 1, 1, an opaque
    // blue.
    const float rgba[4] = {static_cast<float>((c >> 8) & 0xFF) / 255.0f, static_cast<float>((c >> 16) & 0xFF) / 255.0f,
                           static_cast<float>((c >> 24) & 0xFF) / 255.0f, static_cast<float>(c & 0xFF) / 255.0f};
    cZESH_Pass::SetColourParam(PARAM_TEXT_COLOUR, &pass, rgba);
    const float start[2] = {0.0f, 0.0f};
    cZESH_Pass::SetFloat2Param(PARAM_TEXT_ADVANCE, &pass, start);
    cZESH_Pass::SetMatrixParam(PARAM_MATRIX_2D, &pass, matrix);
}
}  // namespace

void ZE_SetTextAdvance(cZESH_Pass& pass, float pen) {
    const float advance[2] = {pen, 0.0f};
    cZESH_Pass::SetFloat2Param(PARAM_TEXT_ADVANCE, &pass, advance);
    pass.ApplyTextAdvance();
}

void ZE_TextMatrix(const cZE_Font& font, const char* text, const cZE_Text3D& how, float out[16]) {
    const float font_size = static_cast<float>(font.GetSize());
    // Size 24 with a font of size 32 gives 0.75. A size of -1 or a font size of 0 gives 1, which
    // also avoids dividing by zero.
    const float k = how.size == -1.0f || font_size == 0.0f ? 1.0f : how.size / font_size;
    float offset[2] = {0.0f, 0.0f};
    // The offset is worked out for the requested size, so it is subtracted from the position below
    // without being multiplied by k.
    font.AlignOffsetInBox(offset, text, how.size);
    // Row vectors: scale first, then the move, then the 2D matrix.
    Zmat4f scale, move, scaled, result;
    scale.m[0] = how.scale[0] * k;
    scale.m[5] = how.scale[1] * k;
    scale.m[10] = how.scale[2] * k;
    move.m[12] = how.position[0] - offset[0];
    move.m[13] = how.position[1] - offset[1];
    move.m[14] = how.position[2];
    Zmat4f::Multiply(scaled, scale, move);
    const cZESH_Manager* shaders = cZESH_Manager::GetCurrent();
    Zmat4f matrix_2d;
    if (shaders != nullptr) matrix_2d = shaders->Get2DMatrix();
    Zmat4f::Multiply(result, scaled, matrix_2d);
    for (int i = 0; i < 16; ++i) out[i] = result.m[i];
}

int32_t ZE_DrawTextPasses(const cZE_Font& font, const char* text, const cZE_Text3D& how, cZE_Texture* texture,
                          GLenum front_face, const std::function<void(cZESH_Pass&)>& draw) {
    cZESH_Manager* shaders = cZESH_Manager::GetCurrent();
    cZESH_Shader* shader = shaders ? shaders->GetShader(cZE_ZPlane_System::SHADER_KIND_ZPLANE) : nullptr;
    cZESH_Technique* technique = shader ? shader->GetCurrentTechnique() : nullptr;
    // Checked before any GL state changes, so a refused draw leaves the state as it was.
    if (technique == nullptr || technique->GetPassCount() == 0)
        return BPC_Error().SetError(BPC_ERR_CGFX_TECHNIQUE, "cZESH_Shader", 259);
    float matrix[16];
    ZE_TextMatrix(font, text, how, matrix);
    ZEGL& gl = ZE_GL();
    gl.DisableClientState(GL_COLOR_ARRAY);
    gl.DisableClientState(GL_NORMAL_ARRAY);
    gl.Enable(GL_BLEND);
    gl.Disable(GL_DEPTH_TEST);
    gl.SetDepthMask(false);
    gl.SetFrontFace(front_face);
    gl.Enable(GL_MULTISAMPLE);
    SetPassParams(*technique->GetPass(0), how, texture, matrix);
    shader->Begin(nullptr);
    for (int32_t index = 0; !BPC_ISFATAL();) {
        draw(*technique->GetPass(index));
        ++index;
        // The next pass gets its parameters before NextPass moves on to it; past the last pass
        // GetPass gives null and nothing is set. A fatal error raised by the callback ends the
        // loop before another draw.
        if (cZESH_Pass* next = technique->GetPass(index)) SetPassParams(*next, how, texture, matrix);
        if (shader->NextPass() == 0) break;
    }
    // Both ways out of the loop reach this line. Blending, depth and front face stay as set above,
    // so later drawing must set its own.
    gl.Disable(GL_MULTISAMPLE);
    return BPC_Error().GetCurrent();
}
