/** @file cFR_Overlay_draw.cpp The overlay's picture drawn as one quad: plain or blurred through the textured-plane
 * program (which reads the mode value of the quad's first set), sepia through the sepia program. */
#include "ZE_GLDispatch.h"
#include "cBPC_Error.h"
#include "cFR_Overlay.h"
#include "cZE_Display.h"
#include "cZE_GL.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_Texture.h"
#include "cZESH_Manager.h"
#include "cZESH_Pass.h"
#include "cZESH_Shader.h"
#include "cZESH_Technique.h"

namespace {
// Texture units the quad's arrays feed: unit 0 the picture's coordinates, units 1 to 4 the four sets.
struct FROverlayDraw_Array {
    int32_t unit;
    size_t offset;
};
constexpr FROverlayDraw_Array kFROverlayDraw_Arrays[] = {{0, 16}, {1, 80}, {2, 96}, {3, 112}, {4, 128}};

// The shader set's parameters the picture's programs read: the 2D matrix and the sepia's two values.
constexpr int32_t FROverlayDraw_Matrix2D = 1;
constexpr int32_t FROverlayDraw_FX1 = 66;
constexpr int32_t FROverlayDraw_FX2 = 67;
// The shader set's kinds of the two programs.
constexpr int32_t FROverlayDraw_KindSepia = 14;
constexpr int32_t FROverlayDraw_KindTextured = 20;

const void* FROverlayDraw_At(size_t bytes) { return reinterpret_cast<const void*>(bytes); }
}  // namespace

int32_t cFR_Overlay::ShaderKind() const {
    return Is_On() && mode == MODE_SEPIA ? FROverlayDraw_KindSepia : FROverlayDraw_KindTextured;
}

int32_t cFR_Overlay::Draw() {
    cZE_Texture* image = texture;
    ZEGL& gl = ZE_GL();
    if (image == nullptr) {
        if (frame_buffer == nullptr || frame_buffer->GetTexture() == nullptr) return flip_state;
        image = frame_buffer->GetTexture();
    }
    const cZE_Display* display = cZE_Display::GetCurrent();
    const float dw = display != nullptr ? static_cast<float>(display->GetWidth()) : static_cast<float>(width);
    const float dh = display != nullptr ? static_cast<float>(display->GetHeight()) : static_cast<float>(height);
    // A mode set since the quad was built (a menu frozen blurred) changes the mode value it carries.
    if (quad_buffer == 0 || quad_stale || quad_mode != mode) {
        if (!Build_Quad(dw, dh)) return flip_state;
    }
    if (texture == nullptr) {
        // A turning picture is rebuilt at its new angle before it is drawn.
        Update_Flip();
        if (quad_stale && !Build_Quad(dw, dh)) return flip_state;
    }

    gl.SetActiveTexture(0);
    gl.Enable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, image->GetGLName());
    // Pixel for pixel: a captured picture has no mipmaps, and a program samples an incomplete texture as black.
    ZE_GLCalls().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    ZE_GLCalls().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
    gl.BindBuffer(GL_ARRAY_BUFFER_ARB, quad_buffer);
    for (const FROverlayDraw_Array& a : kFROverlayDraw_Arrays) {
        gl.SetClientActiveTexture(a.unit);
        gl.SetTexCoordPointer(4, GL_FLOAT, static_cast<GLsizei>(VERTEX_BYTES), FROverlayDraw_At(a.offset));
        gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    gl.SetClientActiveTexture(0);
    gl.SetColorPointer(4, GL_FLOAT, static_cast<GLsizei>(VERTEX_BYTES), FROverlayDraw_At(32));
    gl.EnableClientState(GL_COLOR_ARRAY);
    gl.SetVertexPointer(4, GL_FLOAT, static_cast<GLsizei>(VERTEX_BYTES), FROverlayDraw_At(0));
    gl.EnableClientState(GL_VERTEX_ARRAY);
    const bool blending = gl.IsEnabled(GL_BLEND);
    gl.Enable(GL_BLEND);
    // A captured picture holds the scene already blended over nothing (its colours carry their alpha): taken once
    // more by its alpha, every see-through part would come out darker than the live scene.
    gl.SetBlendFunc(texture == nullptr ? GL_ONE : GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The shader set's program for the picture, pass by pass. Without a shader set (or without that program) the
    // picture still shows, plain: a menu is never left undrawn for want of its effect.
    cZESH_Manager* shaders = cZESH_Manager::GetCurrent();
    cZESH_Shader* shader = shaders != nullptr ? shaders->GetShader(ShaderKind()) : nullptr;
    if (shader != nullptr && shader->GetCurrentTechnique() == nullptr) {
        BPC_Error().SetError(BPC_ERR_CGFX_TECHNIQUE, "cFR_Overlay", __LINE__);
        shader = nullptr;
    }
    if (shader != nullptr) {
        // Each program keeps its own copy of a value and uploads it when bound: the values go to the copies of
        // every pass (the shader set's shared copy never reaches a program). The effect's amounts follow the fade
        // (the sepia's tint, the blur's spread); a live picture has none.
        cZESH_Technique* technique = shader->GetCurrentTechnique();
        for (int32_t i = 0; i < technique->GetPassCount(); ++i) {
            cZESH_Pass* pass = technique->GetPass(i);
            cZESH_Pass::SetFloatParam(FROverlayDraw_FX1, pass, Is_On() ? fx1 : 0.0f);
            cZESH_Pass::SetFloatParam(FROverlayDraw_FX2, pass, Is_On() ? fx2 : 0.0f);
            cZESH_Pass::SetMatrixParam(FROverlayDraw_Matrix2D, pass, shaders->Get2DMatrix().m);
        }
        if (shader->Begin(nullptr) == BPC_ERR_OK) {
            do {
                gl.DrawArrays(GL_QUADS, 0, 4);
            } while (shader->NextPass() != 0);
        } else {
            gl.DrawArrays(GL_QUADS, 0, 4);
        }
    } else {
        gl.DrawArrays(GL_QUADS, 0, 4);
    }

    // Put back what the planes drawn next expect.
    for (const FROverlayDraw_Array& a : kFROverlayDraw_Arrays) {
        if (a.unit == 0) continue;
        gl.SetClientActiveTexture(a.unit);
        gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    gl.SetClientActiveTexture(0);
    gl.BindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    gl.SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (!blending) gl.Disable(GL_BLEND);
    return flip_state;
}
