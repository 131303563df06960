/** @file cZE_FrameBuffer_GL.h An off-screen render target: framebuffer, depth buffer and colour texture, with a multisampled twin. */
#pragma once

#include <cstdint>
#include <memory>

#include "ZE_GLDispatch.h"
#include "cZE_Base.h"
#include "cZE_RenderTarget.h"
#include "cZE_Texture.h"

class cZE_FrameBuffer_GL : public cZE_Base, public cZE_RenderTarget {
public:
    enum : uint32_t {
        FLAG_CREATED = 1u << 0,
        FLAG_DEPTH = 1u << 1,
        FLAG_RELEASED_WITH_DEPTH = 1u << 2,
        FLAG_BOUND = 1u << 3,
        FLAG_RESET_4 = 1u << 4,
        FLAG_MULTISAMPLE_ASKED = 1u << 5,
        FLAG_MULTISAMPLE = 1u << 6,
        FLAG_RESET_7 = 1u << 7,
    };

    cZE_FrameBuffer_GL();
    ~cZE_FrameBuffer_GL() override;

    // Unbinds, releases every GL object and forgets the size.
    virtual void Reset();
    // Makes the framebuffer at this size; samples of 2 or more add a multisampled twin when the display has a
    // multisample format. Returns the current error index; every failure is fatal.
    int32_t Create(int32_t width, int32_t height, float samples);
    // A new frame buffer owned by the caller, returned even when making it recorded an error.
    static cZE_FrameBuffer_GL* New(float width, float height, float samples);
    // Remakes the buffer only when the size changes.
    void Resize(int32_t width, int32_t height, float samples);

    // Drawing goes into the buffer (its twin when multisampled) with a viewport of its own size; the layer's
    // viewport is saved and put back by Unbind. Nothing happens to a buffer never created.
    void Bind() override;
    // Restores the viewport, resolves the twin into the texture and binds the window's framebuffer.
    void Unbind() override;
    bool HasDepthBuffer() const override { return (flags & (FLAG_DEPTH | FLAG_MULTISAMPLE)) != 0; }
    // Copies the twin's colour into the main framebuffer (and so the texture).
    void Resolve();
    void ReleaseGL();
    void ReleaseMultisample();

    bool IsCreated() const { return (flags & FLAG_CREATED) != 0; }
    bool IsBound() const { return (flags & FLAG_BOUND) != 0; }
    uint32_t GetFlags() const { return flags; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    float GetSamples() const { return samples; }
    GLuint GetFramebufferName() const { return framebuffer; }
    GLuint GetDepthName() const { return depth; }
    GLuint GetMultisampleFramebufferName() const { return ms_framebuffer; }
    // The colour texture, drawn like any other; null until created.
    cZE_Texture* GetTexture() const { return texture.get(); }
    // The framebuffer drawing goes into: the twin when there is one.
    GLuint GetDrawFramebufferName() const { return (flags & FLAG_MULTISAMPLE) ? ms_framebuffer : framebuffer; }

    cZE_FrameBuffer_GL* next = nullptr;
    cZE_FrameBuffer_GL* previous = nullptr;

private:
    int32_t CreateMultisample(float samples, int32_t width, int32_t height);
    int32_t StatusError(GLenum status) const;

    uint32_t flags = 0;
    int32_t width = 0;
    int32_t height = 0;
    GLuint framebuffer = 0;
    GLuint depth = 0;
    std::unique_ptr<cZE_Texture> texture;
    float saved_viewport[4] = {0, 0, 0, 0};
    GLuint ms_framebuffer = 0;
    GLuint ms_colour = 0;
    GLuint ms_depth = 0;
    float samples = 1.0f;
};
