/** @file cZE_FrameBuffer_GL_test.cpp Frame buffers and their pools against a recording GL. */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "RecordingGL.h"
#include "cBPC_Error.h"
#include "cZE_FBO_Heap.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_GL.h"
#include "cZE_RenderDisplay.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Creates, binds, resizes and pools frame buffers and compares the GL calls they cause, in order
// and with their arguments, with lists written out here. The fixture sets up ZE_GL() over a
// recorder; a test then acts and calls gl.Take(), which hands over the calls made since the last
// Take() and empties the log. Generated names count up from 10 across framebuffers, renderbuffers
// and textures alike, so the expected lists can name objects by number. The error state behind
// BPC_Error() is shared, so tests reset it between expected failures.
[[maybe_unused]] double E(GLenum e) { return static_cast<double>(e); }

// A display that says whether it drew on a multisample pixel format.
class SampleDisplay : public cZE_RenderDisplay {
public:
    // Being constructed makes this the current display and being destroyed clears it again. Tests
    // declare it before their buffers, so it is still there when those are destroyed.
    explicit SampleDisplay(bool multisample) : multisample(multisample) { SetCurrent(this); }
    ~SampleDisplay() override { SetCurrent(nullptr); }
    void RecreateFrameBuffer() override {}
    void ClearMultisample() override { multisample = false; }
    bool HasMultisampleFormat() const override { return multisample; }
    bool multisample;
};

class FrameBufferTest : public ::testing::Test {
protected:
    // The recorder's answers come before Initialise(), which reads the extensions. The 640 x 480
    // viewport is the one PopRenderTarget() must restore later. Take() discards the calls made
    // here, and the name counter is set last so that the first object a test makes is number 10.
    void SetUp() override {
        BPC_Error().ResetForTests();
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        ZE_GL().SetViewport(0, 0, 640, 480);
        gl.Take();
        gl.next_name = 10;
    }
    // ZE_GL() is not owned by the fixture, so the bindings it remembers from this test's GL are
    // dropped before the next test starts with a fresh recorder.
    void TearDown() override { ZE_GL().ResetCache(); }
    RecordingGL gl;
};

TEST_F(FrameBufferTest, CreateMakesFramebufferDepthAndColourTextureThenBindsTheWindowBack) {
    cZE_FrameBuffer_GL buffer;
    ASSERT_EQ(buffer.Create(64, 32, 4.0f), BPC_ERR_OK) << "no display: four samples are served with one";
    const double FB = E(GL_FRAMEBUFFER_EXT), RB = E(GL_RENDERBUFFER_EXT), T2 = E(GL_TEXTURE_2D);
    // Names follow creation order: 10 is the framebuffer, 11 the depth renderbuffer, 12 the colour
    // texture. The last 0 of glTexImage2D stands for no pixels, as storage is merely reserved. The
    // status is checked once both attachments are in place. The unbinding pair appears twice: one
    // ends the main buffer and one ends Create(), and a multisampled twin, when there is one, is
    // made between them.
    EXPECT_TRUE(SameCalls(gl.Take(), {
        C_("glGenFramebuffersEXT", {1}),
        C_("glBindFramebufferEXT", {FB, 10}),
        C_("glGenRenderbuffersEXT", {1}),
        C_("glBindRenderbufferEXT", {RB, 11}),
        C_("glRenderbufferStorageEXT", {RB, E(GL_DEPTH_COMPONENT), 64, 32}),
        C_("glFramebufferRenderbufferEXT", {FB, E(GL_DEPTH_ATTACHMENT_EXT), RB, 11}),
        C_("glGenTextures", {1}),
        C_("glBindTexture", {T2, 12}),
        C_("glTexImage2D", {T2, 0, E(GL_RGBA8), 64, 32, 0, E(GL_RGBA), E(GL_UNSIGNED_BYTE), 0}),
        C_("glTexParameteri", {T2, E(GL_TEXTURE_WRAP_S), E(GL_CLAMP_TO_EDGE)}),
        C_("glTexParameteri", {T2, E(GL_TEXTURE_WRAP_T), E(GL_CLAMP_TO_EDGE)}),
        C_("glTexParameteri", {T2, E(GL_TEXTURE_MIN_FILTER), E(GL_LINEAR)}),
        C_("glTexParameteri", {T2, E(GL_TEXTURE_MAG_FILTER), E(GL_LINEAR)}),
        C_("glFramebufferTexture2DEXT", {FB, E(GL_COLOR_ATTACHMENT0_EXT), T2, 12, 0}),
        C_("glCheckFramebufferStatusEXT", {FB}),
        C_("glBindFramebufferEXT", {FB, 0}),
        C_("glBindRenderbufferEXT", {RB, 0}),
        C_("glBindFramebufferEXT", {FB, 0}),
        C_("glBindRenderbufferEXT", {RB, 0}),
    }));
    EXPECT_TRUE(buffer.IsCreated());
    EXPECT_TRUE(buffer.HasDepthBuffer());
    EXPECT_EQ(buffer.GetFlags() & (cZE_FrameBuffer_GL::FLAG_MULTISAMPLE_ASKED | cZE_FrameBuffer_GL::FLAG_MULTISAMPLE), 0u);
    ASSERT_NE(buffer.GetTexture(), nullptr);
    EXPECT_EQ(buffer.GetTexture()->GetGLName(), 12u);
    EXPECT_TRUE(buffer.GetTexture()->IsLoaded());
    EXPECT_EQ(buffer.GetTexture()->GetWidth(), 64);
    EXPECT_EQ(buffer.GetTexture()->GetHeight(), 32);

    // Releasing deletes all three, and the colour texture with its object.
    buffer.Reset();
    EXPECT_TRUE(SameCalls(gl.Take(), {
        C_("glDeleteFramebuffersEXT", {1, 10}),
        C_("glDeleteRenderbuffersEXT", {1, 11}),
        C_("glDeleteTextures", {1, 12}),
    }));
    EXPECT_FALSE(buffer.IsCreated());
    EXPECT_EQ(buffer.GetTexture(), nullptr);
}

TEST_F(FrameBufferTest, EveryIncompleteStatusIsAFatalErrorOfItsOwn) {
    // A status outside the known set, here 0x1234, is reported as an incomplete attachment, so
    // that error code does not prove which status GL gave.
    const struct {
        GLenum status;
        int32_t error;
    } cases[] = {
        {GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT, BPC_ERR_FBO_ATTACHMENT},
        {GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT, BPC_ERR_FBO_MISSING_ATTACHMENT},
        {GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT, BPC_ERR_FBO_DIMENSIONS},
        {GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT, BPC_ERR_FBO_FORMATS},
        {GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT, BPC_ERR_FBO_DRAW_BUFFER},
        {GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT, BPC_ERR_FBO_READ_BUFFER},
        {GL_FRAMEBUFFER_UNSUPPORTED_EXT, BPC_ERR_FBO_UNSUPPORTED},
        {0x1234, BPC_ERR_FBO_ATTACHMENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        BPC_Error().ResetForTests();
        gl.framebuffer_status = c.status;
        cZE_FrameBuffer_GL buffer;
        EXPECT_EQ(buffer.Create(8, 8, 1.0f), c.error);
        EXPECT_TRUE(BPC_ISFATAL());
        EXPECT_FALSE(buffer.IsCreated());
        // A failed Create() returns without unbinding and keeps its framebuffer's name, which is
        // what lets a later attempt delete it.
        EXPECT_EQ(ZE_GL().GetBoundFramebuffer(), buffer.GetFramebufferName()) << "the new framebuffer stays bound";
    }
}

TEST_F(FrameBufferTest, NoNamesMeansNoFrameBuffer) {
    gl.refuse_buffer_names = true;
    cZE_FrameBuffer_GL buffer;
    EXPECT_EQ(buffer.Create(8, 8, 1.0f), BPC_ERR_FBO_HANDLE);
    EXPECT_FALSE(buffer.IsCreated());

    // A second attempt after an incomplete one first gives back the framebuffer it made (still bound).
    BPC_Error().ResetForTests();
    gl.refuse_buffer_names = false;
    gl.framebuffer_status = GL_FRAMEBUFFER_UNSUPPORTED_EXT;
    ASSERT_EQ(buffer.Create(8, 8, 1.0f), BPC_ERR_FBO_UNSUPPORTED);
    const GLuint failed = buffer.GetFramebufferName();
    BPC_Error().ResetForTests();
    gl.framebuffer_status = GL_FRAMEBUFFER_COMPLETE_EXT;
    gl.Take();
    ASSERT_EQ(buffer.Create(8, 8, 1.0f), BPC_ERR_OK);
    const std::vector<GLCall> again = gl.Take();
    ASSERT_GE(again.size(), 2u);
    // The failed framebuffer is still bound, so it is unbound first and deleted next; creation
    // starts after that.
    EXPECT_EQ(again[0], C_("glBindFramebufferEXT", {E(GL_FRAMEBUFFER_EXT), 0}));
    EXPECT_EQ(again[1], C_("glDeleteFramebuffersEXT", {1, double(failed)}));

    // Without the framebuffer extension nothing reaches GL and the name stays 0.
    BPC_Error().ResetForTests();
    gl.refuse_buffer_names = false;
    gl.SetExtensions("GL_ARB_multitexture GL_ARB_vertex_program");
    // Extensions are read at initialisation, so the shorter list takes effect when Initialise()
    // runs again.
    ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
    gl.Take();
    cZE_FrameBuffer_GL without;
    EXPECT_EQ(without.Create(8, 8, 1.0f), BPC_ERR_FBO_HANDLE);
    EXPECT_TRUE(gl.Take().empty());
}

TEST_F(FrameBufferTest, AMultisampledTwinTakesTheDrawingAndIsResolvedOnUnbind) {
    SampleDisplay display(true);
    cZE_FrameBuffer_GL buffer;
    ASSERT_EQ(buffer.Create(64, 32, 4.0f), BPC_ERR_OK);
    // The first 17 calls make the main buffer, up to and including its unbinding pair. The rest
    // belong to the twin, followed by the pair that ends Create().
    const std::vector<GLCall> calls = gl.Take();
    const double FB = E(GL_FRAMEBUFFER_EXT), RB = E(GL_RENDERBUFFER_EXT);
    // After the main buffer (10, 11, texture 12): the twin 13 with colour 14 and depth 15.
    const std::vector<GLCall> twin(calls.begin() + 17, calls.end());
    // Both twin attachments are renderbuffers with four samples. Its colour cannot be sampled like
    // a texture, so what is drawn there has to be copied to the main buffer before use.
    EXPECT_TRUE(SameCalls(twin, {
        C_("glGenFramebuffersEXT", {1}),
        C_("glBindFramebufferEXT", {FB, 13}),
        C_("glGenRenderbuffersEXT", {1}),
        C_("glBindRenderbufferEXT", {RB, 14}),
        C_("glRenderbufferStorageMultisampleEXT", {RB, 4, E(GL_RGBA8), 64, 32}),
        C_("glFramebufferRenderbufferEXT", {FB, E(GL_COLOR_ATTACHMENT0_EXT), RB, 14}),
        C_("glGenRenderbuffersEXT", {1}),
        C_("glBindRenderbufferEXT", {RB, 15}),
        C_("glRenderbufferStorageMultisampleEXT", {RB, 4, E(GL_DEPTH_COMPONENT24), 64, 32}),
        C_("glFramebufferRenderbufferEXT", {FB, E(GL_DEPTH_ATTACHMENT_EXT), RB, 15}),
        C_("glCheckFramebufferStatusEXT", {FB}),
        C_("glBindFramebufferEXT", {FB, 0}),
        C_("glBindRenderbufferEXT", {RB, 0}),
        C_("glBindFramebufferEXT", {FB, 0}),
        C_("glBindRenderbufferEXT", {RB, 0}),
    }));
    EXPECT_NE(buffer.GetFlags() & cZE_FrameBuffer_GL::FLAG_MULTISAMPLE, 0u);

    ZE_GL().PushRenderTarget(&buffer);
    EXPECT_TRUE(SameCalls(gl.Take(), {C_("glViewport", {0, 0, 64, 32}), C_("glBindFramebufferEXT", {FB, 13})}));
    EXPECT_TRUE(buffer.IsBound());
    ZE_GL().PopRenderTarget();
    // Resolving reads from 13 and draws into 10 with equal rectangles, as GL requires when the
    // source is multisampled. Just the colour is copied, so the main depth buffer gets nothing
    // from the twin. The viewport is the one from SetUp().
    EXPECT_TRUE(SameCalls(gl.Take(), {
        C_("glViewport", {0, 0, 640, 480}),
        C_("glBindFramebufferEXT", {E(GL_READ_FRAMEBUFFER_EXT), 13}),
        C_("glBindFramebufferEXT", {E(GL_DRAW_FRAMEBUFFER_EXT), 10}),
        C_("glBlitFramebufferEXT", {0, 0, 64, 32, 0, 0, 64, 32, E(GL_COLOR_BUFFER_BIT), E(GL_NEAREST)}),
        C_("glBindFramebufferEXT", {E(GL_READ_FRAMEBUFFER_EXT), 0}),
        C_("glBindFramebufferEXT", {E(GL_DRAW_FRAMEBUFFER_EXT), 0}),
        C_("glBindFramebufferEXT", {FB, 0}),
    }));
    EXPECT_FALSE(buffer.IsBound());

    // A twin that is not complete is fatal.
    BPC_Error().ResetForTests();
    // Each check uses up one status: the main buffer passes and the twin fails. The twin's failure
    // is reported as BPC_ERR_FBO_INCOMPLETE, though the same status on a main buffer gives
    // BPC_ERR_FBO_UNSUPPORTED.
    gl.queued_statuses = {GL_FRAMEBUFFER_COMPLETE_EXT, GL_FRAMEBUFFER_UNSUPPORTED_EXT};
    cZE_FrameBuffer_GL broken;
    EXPECT_EQ(broken.Create(8, 8, 2.0f), BPC_ERR_FBO_INCOMPLETE);
}

TEST_F(FrameBufferTest, WithoutAMultisampleDisplaySamplesAreDropped) {
    SampleDisplay display(false);
    cZE_FrameBuffer_GL buffer;
    ASSERT_EQ(buffer.Create(16, 16, 4.0f), BPC_ERR_OK);
    EXPECT_EQ(buffer.GetFlags() & (cZE_FrameBuffer_GL::FLAG_MULTISAMPLE_ASKED | cZE_FrameBuffer_GL::FLAG_MULTISAMPLE), 0u);
    for (const GLCall& c : gl.Take()) EXPECT_NE(c.name, "glRenderbufferStorageMultisampleEXT");
}

TEST_F(FrameBufferTest, BindNeedsACreatedBufferAndResizeOnlyActsOnChange) {
    cZE_FrameBuffer_GL never;
    never.Bind();
    never.Unbind();
    EXPECT_FALSE(never.IsBound());
    EXPECT_TRUE(gl.Take().empty());

    cZE_FrameBuffer_GL buffer;
    ASSERT_EQ(buffer.Create(32, 32, 1.0f), BPC_ERR_OK);
    gl.Take();
    // The same size and sample count cause no GL work, so repeated calls do not rebuild the
    // buffer.
    buffer.Resize(32, 32, 1.0f);
    EXPECT_TRUE(gl.Take().empty());
    buffer.Resize(48, 16, 1.0f);
    const std::vector<GLCall> calls = gl.Take();
    ASSERT_FALSE(calls.empty());
    // A change deletes the old framebuffer, 10 because the buffer above took no names, and builds
    // a new one, so a framebuffer name read before the resize is stale.
    EXPECT_EQ(calls.front(), C_("glDeleteFramebuffersEXT", {1, 10}));
    EXPECT_EQ(buffer.GetWidth(), 48);
    EXPECT_EQ(buffer.GetTexture()->GetWidth(), 48);
    EXPECT_TRUE(buffer.IsCreated());
}

TEST_F(FrameBufferTest, CreatingWhileAnotherTargetIsDrawnIntoLeavesThatTargetBound) {
    cZE_FrameBuffer_GL outer, inner;
    ASSERT_EQ(outer.Create(32, 32, 1.0f), BPC_ERR_OK);
    ZE_GL().PushRenderTarget(&outer);
    gl.Take();
    ASSERT_EQ(inner.Create(8, 8, 1.0f), BPC_ERR_OK);
    const std::vector<GLCall> calls = gl.Take();
    // With a target pushed, Create() ends by binding that target again in place of the window's 0.
    // Otherwise the rest of the outer drawing would land in the window.
    EXPECT_EQ(calls.back(), C_("glBindFramebufferEXT", {E(GL_FRAMEBUFFER_EXT), double(outer.GetFramebufferName())}));
    EXPECT_EQ(ZE_GL().GetBoundFramebuffer(), outer.GetFramebufferName());
    ZE_GL().PopRenderTarget();
}

TEST_F(FrameBufferTest, NewTruncatesItsSizeAndReturnsTheBufferEvenOnFailure) {
    std::unique_ptr<cZE_FrameBuffer_GL> made(cZE_FrameBuffer_GL::New(20.9f, 10.2f, 1.0f));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetWidth(), 20);
    EXPECT_EQ(made->GetHeight(), 10);
    gl.refuse_buffer_names = true;
    std::unique_ptr<cZE_FrameBuffer_GL> failed(cZE_FrameBuffer_GL::New(8, 8, 1.0f));
    // A returned pointer says nothing about success; callers check IsCreated(), and they own the
    // buffer in both cases.
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(failed->IsCreated());
}

TEST_F(FrameBufferTest, PoolsNeedACountAndANameThenMakeAndClearEachBuffer) {
    cZE_FBO_Heap empty;
    EXPECT_EQ(empty.Initialise(0, "none", 8, 8, 1), BPC_ERR_GENERIC);
    EXPECT_FALSE(empty.IsInitialised());
    EXPECT_EQ(empty.GetCount(), 0);
    for (const char* name : {static_cast<const char*>(nullptr), ""}) {
        BPC_Error().ResetForTests();
        EXPECT_EQ(empty.Initialise(2, name, 8, 8, 1), BPC_ERR_GENERIC);
    }
    EXPECT_TRUE(gl.Take().empty());

    BPC_Error().ResetForTests();
    cZE_FBO_Heap pool;
    ASSERT_EQ(pool.Initialise(3, "icons", 16.5f, 8.0f, 1.0f), BPC_ERR_OK);
    EXPECT_TRUE(pool.IsInitialised());
    ASSERT_EQ(pool.GetCount(), 3);
    // The buffers form a doubly linked list in index order with a null end, and a new pool has
    // them all free from buffer 0 on.
    EXPECT_EQ(pool.GetFirstFree(), pool.GetBuffer(0));
    EXPECT_EQ(pool.GetInUse(), 0);
    EXPECT_EQ(pool.GetBuffer(0)->next, pool.GetBuffer(1));
    EXPECT_EQ(pool.GetBuffer(2)->previous, pool.GetBuffer(1));
    EXPECT_EQ(pool.GetBuffer(2)->next, nullptr);
    int clears = 0;
    for (const GLCall& c : gl.Take())
        if (c.name == "glClear") {
            ++clears;
            EXPECT_EQ(c.args[0], double(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
        }
    EXPECT_EQ(clears, 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(pool.GetBuffer(i)->IsCreated());
        EXPECT_EQ(pool.GetBuffer(i)->GetWidth(), 16);
    }
    // Clearing a buffer means drawing into it, so this checks that the pool leaves no target
    // behind.
    EXPECT_EQ(ZE_GL().GetRenderTarget(), nullptr);

    // A failing buffer is reported by size and the pool still comes up.
    BPC_Error().ResetForTests();
    gl.refuse_buffer_names = true;
    DebugCapture prints;
    // The same pool is initialised again with one buffer. The error is returned and the size
    // printed as whole numbers, yet the pool is not emptied by the failure; Reset() does that.
    EXPECT_EQ(pool.Initialise(1, "broken", 4, 2, 1), BPC_ERR_FBO_HANDLE);
    EXPECT_TRUE(prints.Has("Problem Initialising FBO in Allocator List [4] [2]\n"));
    pool.Reset();
    EXPECT_EQ(pool.GetCount(), 0);
    EXPECT_FALSE(pool.IsInitialised());
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
