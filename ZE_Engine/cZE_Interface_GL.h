/** @file cZE_Interface_GL.h The GL interface: owns the display, starts the GL layer, counts matrix stacks. */
#pragma once

#include "cZE_Display_GL.h"
#include "cZE_Interface.h"

class cZE_Interface_GL : public cZE_Interface {
public:
    cZE_Interface_GL();
    ~cZE_Interface_GL() override;

    // Closes the display and its context.
    void Reset() override;
    // Display, stack limits, default GL state, GL layer, shader manager; returns the current error index.
    int32_t Initialise(const cZE_DisplaySettings& settings) override;
    // Does nothing while any error is current.
    int32_t Shutdown() override;
    int32_t ApplyDefaultGLState() override;
    cZE_Display* GetDisplay() override { return &display; }
    cZE_Display_GL& GetDisplayGL() { return display; }
    int32_t OpenDisplay() override;
    void DisableAllLights() override;
    void LightingOff() override;
    void LightingOn() override;

    void PushProjection() override { Push(GL_PROJECTION); }
    void PopProjection() override { Pop(GL_PROJECTION); }
    void LoadIdentityProjection() override { LoadIdentity(GL_PROJECTION); }
    void LoadProjectionMatrix(const float* m) override { LoadMatrix(GL_PROJECTION, m); }
    void PushModelView() override { Push(GL_MODELVIEW); }
    void PopModelView() override { Pop(GL_MODELVIEW); }
    void LoadIdentityModelView() override { LoadIdentity(GL_MODELVIEW); }
    void LoadModelViewMatrix(const float* m) override { LoadMatrix(GL_MODELVIEW, m); }
    void PushTexture() override { Push(GL_TEXTURE); }
    void PopTexture() override { Pop(GL_TEXTURE); }
    void LoadIdentityTexture() override { LoadIdentity(GL_TEXTURE); }
    void LoadTextureMatrix(const float* m) override { LoadMatrix(GL_TEXTURE, m); }
    // Odd push counts at the end of a frame are fatal: projection first, then modelview (parity only).
    int32_t CheckMatrixStacks() override;

    // The same rectangle twice reaches GL once; without scissoring allowed the scissor is switched off.
    void SetScissorRect(float x0, float y0, float x1, float y1) override;
    void DisableScissor() override;
    // One line in the current display's pixels from the top left, over what the layers drew (fixed pipeline).
    void DrawLine(float x0, float y0, float x1, float y1, float width, const float* colour) override;

    const cZE_DisplaySettings& GetSettings() const { return settings; }
    int32_t GetPushCount(GLenum mode) const;
    int32_t GetMaxDepth(GLenum mode) const;

private:
    int32_t LoadInterfaceExtensions();
    int32_t* Counter(GLenum mode);
    void Push(GLenum mode);
    void Pop(GLenum mode);
    void LoadIdentity(GLenum mode);
    void LoadMatrix(GLenum mode, const float* m);

    int32_t six_bits = 0;
    cZE_DisplaySettings settings;
    cZE_Display_GL display;
    int32_t projection_pushes = 0;
    int32_t modelview_pushes = 0;
    int32_t texture_pushes = 0;
    int32_t max_projection_depth = 0;
    int32_t max_modelview_depth = 0;
    int32_t max_texture_depth = 0;
};
