/** @file cZE_RenderTarget.h What the GL state layer needs of a frame buffer it draws into. */
#pragma once

// Frame buffers implement this; the layer's render-target stack only binds, unbinds and asks for depth.
class cZE_RenderTarget {
public:
    virtual ~cZE_RenderTarget() = default;
    virtual void Bind() = 0;
    virtual void Unbind() = 0;
    virtual bool HasDepthBuffer() const = 0;
};
