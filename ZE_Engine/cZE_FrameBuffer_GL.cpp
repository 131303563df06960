/** @file cZE_FrameBuffer_GL.cpp Frame buffers: making, binding, resolving and releasing their GL objects. */
#include "cZE_FrameBuffer_GL.h"

#include <algorithm>

#include "cBPC_Error.h"
#include "cZE_GL.h"
#include "cZE_RenderDisplay.h"

namespace {
// Builds an off-screen target from a GL framebuffer, a depth renderbuffer and a colour texture,
// plus a multisampled twin when two or more samples are wanted. Create makes the objects, Bind
// saves the viewport and sends drawing to the buffer, and Unbind restores the viewport and copies
// the twin's colour into the texture through Resolve. The flags word steers all of this: Bind and
// Unbind do nothing until the created flag is set, and the multisample flag decides which
// framebuffer is drawn into. GL names are 0 while not held, which lets the release methods run
// repeatedly.
int32_t Fail(int32_t code, int32_t line) { return BPC_Error().SetError(code, "cZE_FrameBuffer_GL", line); }

// Sizes and sample counts come from layouts as floats; anything outside a sane range is clamped first.
int32_t Truncate(float value, float most) { return static_cast<int32_t>(std::clamp(value, 0.0f, most)); }
}  // namespace

cZE_FrameBuffer_GL::cZE_FrameBuffer_GL() { ReleaseGL(); }

cZE_FrameBuffer_GL::~cZE_FrameBuffer_GL() { cZE_FrameBuffer_GL::Reset(); }

void cZE_FrameBuffer_GL::Reset() {
    // This has to come first: Unbind gives up once the created flag is gone, and it needs the
    // saved viewport that is zeroed below.
    if (IsBound()) Unbind();
    flags &= ~(FLAG_CREATED | FLAG_RESET_7);
    width = height = 0;
    std::fill(std::begin(saved_viewport), std::end(saved_viewport), 0.0f);
    ReleaseGL();
    flags &= ~FLAG_RESET_4;
}

// Sizes are cut to whole pixels, so 1023.9 becomes 1023. The result of Create is dropped here, and
// IsCreated tells the caller whether it worked.
cZE_FrameBuffer_GL* cZE_FrameBuffer_GL::New(float w, float h, float sample_count) {
    auto* buffer = new cZE_FrameBuffer_GL();
    buffer->Create(Truncate(w, 65535.0f), Truncate(h, 65535.0f), sample_count);
    return buffer;
}

// The created flag is set only at the very end, so an attempt that stops halfway leaves a buffer
// that Bind ignores. Names it had already made stay in the members for the next Create or the
// destructor to release.
int32_t cZE_FrameBuffer_GL::Create(int32_t w, int32_t h, float sample_count) {
    if (IsCreated())
        Reset();
    else
        ReleaseGL();  // names left by a failed attempt
    const cZE_RenderDisplay* display = cZE_RenderDisplay::GetCurrent();
    // Without a multisample format the count falls to 1, which is below the threshold for the
    // twin.
    if (display == nullptr || !display->HasMultisampleFormat()) sample_count = 1.0f;
    width = w;
    height = h;
    ZEGL& layer = ZE_GL();
    const ZE_GLDispatch& gl = ZE_GLCalls();

    layer.GenFramebuffers(1, &framebuffer);
    if (framebuffer == 0) return Fail(BPC_ERR_FBO_HANDLE, __LINE__);
    cZE_RenderTarget* previous_target = layer.GetRenderTarget();
    layer.BindFramebuffer(GL_FRAMEBUFFER_EXT, framebuffer);

    layer.GenRenderbuffers(1, &depth);
    if (depth == 0) return Fail(BPC_ERR_FBO_DEPTH, __LINE__);
    layer.BindRenderbuffer(GL_RENDERBUFFER_EXT, depth);
    layer.RenderbufferStorage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT, width, height);
    layer.FramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depth);
    // HasDepthBuffer reads this flag, and ZEGL::ClearRenderTarget uses that answer to decide
    // whether to clear depth.
    flags |= FLAG_DEPTH;

    const int32_t previous_unit = layer.GetActiveTexture();
    layer.SetActiveTexture(0);
    GLuint colour = 0;
    layer.GenTextures(1, &colour);
    layer.BindTexture(GL_TEXTURE_2D, colour);
    // The null pixel pointer only allocates storage; the contents are undefined until something is
    // drawn or cleared.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The texture has a single level. GL's default minifying filter expects mipmaps and would
    // leave it incomplete for sampling.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    layer.FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, colour, 0);
    texture = std::make_unique<cZE_Texture>();
    // From here the texture object holds the GL name, so the release code resets that object
    // instead of deleting the name itself.
    texture->AdoptGLName(colour, width, height);

    const GLenum status = layer.CheckFramebufferStatus(GL_FRAMEBUFFER_EXT);
    if (status != GL_FRAMEBUFFER_COMPLETE_EXT) return StatusError(status);
    layer.BindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    layer.BindRenderbuffer(GL_RENDERBUFFER_EXT, 0);
    ReleaseMultisample();
    if (sample_count >= 2.0f) {
        flags |= FLAG_MULTISAMPLE_ASKED;
        CreateMultisample(sample_count, width, height);
        // This return skips the created flag, so a buffer whose twin failed is not drawn into.
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    // The target that was being drawn into stays bound.
    if (auto* below = dynamic_cast<cZE_FrameBuffer_GL*>(previous_target)) {
        // The draw name is the other buffer's twin when it has one, so its drawing carries on in
        // the multisampled framebuffer.
        layer.BindFramebuffer(GL_FRAMEBUFFER_EXT, below->GetDrawFramebufferName());
    } else {
        layer.BindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
        layer.BindRenderbuffer(GL_RENDERBUFFER_EXT, 0);
    }
    layer.SetActiveTexture(previous_unit);
    flags |= FLAG_CREATED;
    return BPC_Error().GetCurrent();
}

int32_t cZE_FrameBuffer_GL::StatusError(GLenum status) const {
    switch (status) {
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT: return Fail(BPC_ERR_FBO_MISSING_ATTACHMENT, __LINE__);
        case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT: return Fail(BPC_ERR_FBO_DIMENSIONS, __LINE__);
        case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT: return Fail(BPC_ERR_FBO_FORMATS, __LINE__);
        case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT: return Fail(BPC_ERR_FBO_DRAW_BUFFER, __LINE__);
        case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT: return Fail(BPC_ERR_FBO_READ_BUFFER, __LINE__);
        case GL_FRAMEBUFFER_UNSUPPORTED_EXT: return Fail(BPC_ERR_FBO_UNSUPPORTED, __LINE__);
        default: return Fail(BPC_ERR_FBO_ATTACHMENT, __LINE__);
    }
}

// Colour and depth storage get the same sample count and size, which GL requires for a complete
// framebuffer. The samples member keeps the value asked for, while GL gets a whole number of at
// most 64: a request for 100 stores 100 and allocates 64.
int32_t cZE_FrameBuffer_GL::CreateMultisample(float sample_count, int32_t w, int32_t h) {
    if ((flags & FLAG_MULTISAMPLE_ASKED) == 0) return BPC_Error().GetCurrent();
    ZEGL& layer = ZE_GL();
    width = w;
    height = h;
    samples = sample_count;
    layer.GenFramebuffers(1, &ms_framebuffer);
    if (ms_framebuffer == 0) return Fail(BPC_ERR_FBO_HANDLE, __LINE__);
    layer.BindFramebuffer(GL_FRAMEBUFFER_EXT, ms_framebuffer);
    layer.GenRenderbuffers(1, &ms_colour);
    if (ms_colour == 0) return Fail(BPC_ERR_FBO_COLOUR_BUFFER, __LINE__);
    const GLsizei count = Truncate(sample_count, 64.0f);
    layer.BindRenderbuffer(GL_RENDERBUFFER_EXT, ms_colour);
    layer.RenderbufferStorageMultisample(GL_RENDERBUFFER_EXT, count, GL_RGBA8, width, height);
    layer.FramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, ms_colour);
    layer.GenRenderbuffers(1, &ms_depth);
    if (ms_depth == 0) return Fail(BPC_ERR_FBO_DEPTH, __LINE__);
    layer.BindRenderbuffer(GL_RENDERBUFFER_EXT, ms_depth);
    layer.RenderbufferStorageMultisample(GL_RENDERBUFFER_EXT, count, GL_DEPTH_COMPONENT24, width, height);
    layer.FramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, ms_depth);
    if (layer.CheckFramebufferStatus(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT)
        return Fail(BPC_ERR_FBO_INCOMPLETE, __LINE__);
    layer.BindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    layer.BindRenderbuffer(GL_RENDERBUFFER_EXT, 0);
    // Set only after the completeness check, because GetDrawFramebufferName switches to the twin
    // as soon as this flag is on.
    flags |= FLAG_MULTISAMPLE;
    return BPC_Error().GetCurrent();
}

void cZE_FrameBuffer_GL::Resize(int32_t w, int32_t h, float sample_count) {
    // A different sample count at the same size returns here too and changes nothing.
    if (w == width && h == height) return;
    if (!IsCreated()) Create(w, h, sample_count);
    Reset();
    Create(w, h, sample_count);
}

void cZE_FrameBuffer_GL::Bind() {
    if (!IsCreated()) return;
    ZEGL& layer = ZE_GL();
    // The copy must be taken before SetViewport, which overwrites the layer's remembered viewport.
    std::copy(layer.GetViewport(), layer.GetViewport() + 4, saved_viewport);
    layer.SetViewport(0, 0, width, height);
    layer.BindFramebuffer(GL_FRAMEBUFFER_EXT, GetDrawFramebufferName());
    flags |= FLAG_BOUND;
}

void cZE_FrameBuffer_GL::Unbind() {
    if (!IsCreated()) return;
    ZEGL& layer = ZE_GL();
    layer.SetViewport(static_cast<int32_t>(saved_viewport[0]), static_cast<int32_t>(saved_viewport[1]),
                      static_cast<int32_t>(saved_viewport[2]), static_cast<int32_t>(saved_viewport[3]));
    // Resolving leaves both framebuffer bindings at 0; the bind below is needed for a buffer
    // without a twin.
    if (flags & FLAG_MULTISAMPLE) Resolve();
    layer.BindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    flags &= ~FLAG_BOUND;
}

// Needs an existing twin, so Unbind checks the multisample flag first. Source and destination
// rectangles are equal because a multisampled blit cannot scale. Only colour is copied, and the
// twin's depth stays behind.
void cZE_FrameBuffer_GL::Resolve() {
    ZEGL& layer = ZE_GL();
    layer.BindFramebuffer(GL_READ_FRAMEBUFFER_EXT, ms_framebuffer);
    layer.BindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, framebuffer);
    layer.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    layer.BindFramebuffer(GL_READ_FRAMEBUFFER_EXT, 0);
    layer.BindFramebuffer(GL_DRAW_FRAMEBUFFER_EXT, 0);
}

// Keeps the size and the created flag, which Reset clears. Unbinding comes first because resolving
// still needs the names deleted below.
void cZE_FrameBuffer_GL::ReleaseGL() {
    if (IsBound()) Unbind();
    ZEGL& layer = ZE_GL();
    if (framebuffer != 0) layer.DeleteFramebuffers(1, &framebuffer);
    if (depth != 0) layer.DeleteRenderbuffers(1, &depth);
    // The colour texture's GL name goes with it.
    texture.reset();
    flags &= ~(FLAG_DEPTH | FLAG_RELEASED_WITH_DEPTH);
    framebuffer = depth = 0;
    ReleaseMultisample();
}

void cZE_FrameBuffer_GL::ReleaseMultisample() {
    ZEGL& layer = ZE_GL();
    if (ms_colour != 0) layer.DeleteRenderbuffers(1, &ms_colour);
    if (ms_depth != 0) layer.DeleteRenderbuffers(1, &ms_depth);
    if (ms_framebuffer != 0) layer.DeleteFramebuffers(1, &ms_framebuffer);
    flags &= ~(FLAG_MULTISAMPLE_ASKED | FLAG_MULTISAMPLE);
    ms_colour = ms_depth = ms_framebuffer = 0;
}
