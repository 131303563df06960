/** @file cFR_Overlay_capture.cpp The overlay's GL side: the captured picture's frame buffer at the display's size,
 * the capture that draws the menu into it, and the quad's vertex buffer. */
#include <algorithm>

#include "ZE_GLDispatch.h"
#include "cFR_Overlay.h"
#include "cZE_GL.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_Texture.h"

// Manages the GL objects behind the overlay: the frame buffer a menu is captured into and the
// vertex buffer of its quad. Both are made on first need and kept for later calls, and a failure
// is reported as false. The destructor releases the quad by hand, while the frame buffer goes with
// its unique_ptr.
cFR_Overlay::~cFR_Overlay() { Release_Quad(); }

bool cFR_Overlay::Create_Frame_Buffer() {
    if (frame_buffer != nullptr && frame_buffer->IsCreated()) return true;
    if (width == 0 || height == 0) return false;
    // A picture the driver cannot hold is never asked of it.
    GLint most = 0;
    // Without an initialised GL the limit stays 0 and the size check below is skipped.
    if (ZE_GL().IsInitialised()) ZE_GLCalls().GetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    if (most > 0 && std::max(width, height) > static_cast<uint32_t>(most)) return false;
    auto made = std::make_unique<cZE_FrameBuffer_GL>();
    made->Create(static_cast<int32_t>(width), static_cast<int32_t>(height), 1.0f);
    if (!made->IsCreated()) return false;
    frame_buffer = std::move(made);
    return true;
}

bool cFR_Overlay::Begin_Capture() {
    if (!Create_Frame_Buffer()) return false;
    ZE_GL().PushRenderTarget(frame_buffer.get());
    return true;
}

void cFR_Overlay::End_Capture() {
    // Pops just when the overlay's own frame buffer is the current target, so a target pushed by
    // other code stays in place.
    if (frame_buffer != nullptr && ZE_GL().GetRenderTarget() == frame_buffer.get()) ZE_GL().PopRenderTarget();
}

cZE_Texture* cFR_Overlay::Picture() const {
    if (texture != nullptr) return texture;
    return frame_buffer != nullptr ? frame_buffer->GetTexture() : nullptr;
}

bool cFR_Overlay::Build_Quad(float display_width, float display_height) {
    ZEGL& gl = ZE_GL();
    if (!gl.HasVertexBuffers()) return false;
    uint8_t vertices[QUAD_BYTES];
    Quad_Vertices(vertices, display_width, display_height);
    GLuint name = quad_buffer;
    if (name == 0) gl.GenBuffers(1, &name);
    if (name == 0) return false;
    quad_buffer = name;
    gl.BindBuffer(GL_ARRAY_BUFFER_ARB, name);
    gl.BufferData(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(QUAD_BYTES), vertices, GL_STATIC_DRAW_ARB);
    // Left bound, the buffer would make later array pointers count as offsets into it.
    gl.BindBuffer(GL_ARRAY_BUFFER_ARB, 0);
    quad_stale = false;
    // Draw compares this with mode and rebuilds the quad when they differ, since the vertices
    // carry the mode value.
    quad_mode = mode;
    return true;
}

void cFR_Overlay::Release_Quad() {
    if (quad_buffer == 0) return;
    const GLuint name = quad_buffer;
    ZE_GL().DeleteBuffers(1, &name);
    quad_buffer = 0;
    quad_stale = true;
}
