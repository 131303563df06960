/** @file cZE_Interface_GL_lines.cpp Single lines over the 2D layers, through the compatibility pipeline. */
#include "cZE_GL.h"
#include "cZE_Interface_GL.h"

namespace {
using InterfaceLines_UseProgram = void(APIENTRY*)(GLuint);

InterfaceLines_UseProgram InterfaceLines_Proc(const char* name) {
    const ZE_GLDispatch& calls = ZE_GLCalls();
    return reinterpret_cast<InterfaceLines_UseProgram>(calls.GetProcAddress ? calls.GetProcAddress(name) : nullptr);
}
}  // namespace

void cZE_Interface_GL::DrawLine(float x0, float y0, float x1, float y1, float width, const float* colour) {
    // The current display's size: a menu drawing into its own frame buffer sizes it to the buffer.
    const cZE_Display* target = cZE_Display::GetCurrent();
    if (target == nullptr || colour == nullptr || !ZE_GL().IsInitialised()) return;
    const auto w = static_cast<float>(target->GetWidth());
    const auto h = static_cast<float>(target->GetHeight());
    if (w <= 0 || h <= 0) return;
    // The layer program reads its own vertex layout; a line takes the fixed pipeline.
    static const InterfaceLines_UseProgram use = InterfaceLines_Proc("glUseProgram");
    if (use != nullptr) use(0);
    // A bound program pipeline (the shader stages' own) would still stand in for the fixed pipeline: set aside
    // for the line, and bound again after it.
    static const InterfaceLines_UseProgram bind_pipeline = InterfaceLines_Proc("glBindProgramPipeline");
    GLint pipeline = 0;
    if (bind_pipeline != nullptr) {
        glGetIntegerv(GL_PROGRAM_PIPELINE_BINDING, &pipeline);
        if (pipeline != 0) bind_pipeline(0);
    }
    // Pixels from the top left to clip space.
    const float ortho[16] = {2.0f / w, 0, 0, 0, 0, -2.0f / h, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
    PushProjection();
    LoadProjectionMatrix(ortho);
    PushModelView();
    LoadIdentityModelView();
    ZEGL& gl = ZE_GL();
    gl.DisableTextures();
    // Depth and lighting as the caller had them afterwards; blending stays on as the layers leave it.
    const bool depth = gl.IsEnabled(GL_DEPTH_TEST);
    const bool lighting = gl.IsEnabled(GL_LIGHTING);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_LIGHTING);
    gl.Enable(GL_BLEND);
    gl.SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.SetLineWidth(width >= 1.0f ? width : 1.0f);
    // Pixel centres, so a one-pixel line lands on the row it names.
    const float vertices[4] = {x0 + 0.5f, y0 + 0.5f, x1 + 0.5f, y1 + 0.5f};
    const float colours[8] = {colour[0], colour[1], colour[2], colour[3], colour[0], colour[1], colour[2], colour[3]};
    gl.BindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.EnableClientState(GL_COLOR_ARRAY);
    gl.SetVertexPointer(2, GL_FLOAT, 0, vertices);
    gl.SetColorPointer(4, GL_FLOAT, 0, colours);
    gl.DrawArrays(GL_LINES, 0, 2);
    gl.DisableClientState(GL_VERTEX_ARRAY);
    gl.DisableClientState(GL_COLOR_ARRAY);
    gl.InvalidateArrayPointers();
    if (depth) gl.Enable(GL_DEPTH_TEST);
    if (lighting) gl.Enable(GL_LIGHTING);
    if (pipeline != 0) bind_pipeline(static_cast<GLuint>(pipeline));
    PopModelView();
    PopProjection();
}
