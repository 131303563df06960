/** @file cZE_Text3D.h Text placed in a view by the shader system: where and how, and the passes that draw it. */
#pragma once

#include <cstdint>
#include <functional>

#include "ZE_GLDispatch.h"

class cZE_Font;
class cZE_Texture;
class cZESH_Pass;

struct cZE_Text3D {
    float position[3] = {0.0f, 0.0f, 0.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    // Point size; -1 draws at the font's own.
    float size = -1.0f;
    // Alpha, red, green, blue from the lowest byte.
    uint32_t colour = 0xFFFFFFFFu;
    // The fade zone's inner and outer rectangles; without both the text does not fade.
    const float* zone_inner = nullptr;
    const float* zone_outer = nullptr;
};

// The ZPLANE technique draws the text: `draw` runs once per pass with the text's parameters on that pass, the
// GL state for text around it (blending on, no depth, front face as given, multisampling only while drawing).
// A technique without passes records BPC_ERR_CGFX_TECHNIQUE. Returns the current error index.
int32_t ZE_DrawTextPasses(const cZE_Font& font, const char* text, const cZE_Text3D& how, cZE_Texture* texture,
                          GLenum front_face, const std::function<void(cZESH_Pass&)>& draw);
// Moves the text's pen on the pass (uploaded at once).
void ZE_SetTextAdvance(cZESH_Pass& pass, float pen);
// The matrix the text is drawn with: the scale (size ÷ font size times the caller's), the position moved to the
// aligned start, then the 2D matrix.
void ZE_TextMatrix(const cZE_Font& font, const char* text, const cZE_Text3D& how, float out[16]);
