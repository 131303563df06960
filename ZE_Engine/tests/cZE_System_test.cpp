/** @file cZE_System_test.cpp Engine root and GL interface on a recording GL: start-up, matrix stacks, scissor. */
#include <gtest/gtest.h>

#include <string>

#include "DebugCapture.h"
#include "FakeWindowHost.h"
#include "FakeShaderBackend.h"
#include "RecordingGL.h"
#include "ShaderPaths.h"
#include "cBPC_Error.h"
#include "ZE_GLInterfaceProcs.h"
#include "cZE_GL.h"
#include "cZE_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Gives each test its own engine on a GL that records calls instead of drawing, with temporary
// shader files and a fake window host. A test adjusts the settings or the GL's answers first, then
// starts the engine, acts on it and compares the recorded calls or the shared error state. Members
// are destroyed in reverse order, so the engine goes while the host, shader backend and recording
// GL still exist; keep it declared after them.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The error state is shared by all tests. A fatal error left by an earlier one would make
        // Initialise return at once.
        BPC_Error().ResetForTests();
        UseShaderFolder(folder, KT_SHADER_FOLDER);
        gl.AnswerLikeMesa();
        settings.flags = ZE_DISPLAY_HOSTED;
        settings.width = 1280;
        settings.height = 720;
    }
    // Starts the engine and drops the calls recorded so far, so that a later Take() holds only
    // what the test itself caused. Tests that examine start-up call Initialise directly.
    int32_t Start() {
        const int32_t result = engine.Initialise(settings);
        gl.Take();
        return result;
    }
    RecordingGL gl;
    TestFolder folder;
    FakeShaderBackend shaders;
    FakeWindowHost host;  // outlives the engine, which closes its context last
    cZE_System engine;
    cZE_DisplaySettings settings;
};

// Counts calls by name alone, whatever their arguments; each comparison adds 0 or 1.
int Count(const std::vector<GLCall>& calls, const std::string& name) {
    int n = 0;
    for (const GLCall& c : calls) n += c.name == name;
    return n;
}
}  // namespace

TEST_F(EngineTest, StartsHostedAndShutsDownInOrder) {
    ASSERT_EQ(Start(), BPC_ERR_OK);
    EXPECT_TRUE(engine.IsStarted());
    EXPECT_TRUE(engine.GetInterface().IsInitialised());
    EXPECT_TRUE(engine.GetFBOSystem().IsInitialised());
    EXPECT_TRUE(ZE_GL().IsInitialised());
    EXPECT_EQ(engine.GetInterface().GetSettings().width, 1280);
    EXPECT_EQ(engine.GetInterface().GetMaxDepth(GL_MODELVIEW), 32);
    EXPECT_NE(ZE_InterfaceProcs.glBlendFuncSeparate, nullptr);
    EXPECT_NE(ZE_InterfaceProcs.glBlitFramebufferEXT, nullptr);

    engine.Shutdown();
    EXPECT_FALSE(engine.IsStarted());
    EXPECT_FALSE(engine.GetInterface().IsInitialised());
    EXPECT_FALSE(engine.GetInterface().GetDisplay()->IsOpen());
    // A lower stamp means an earlier reset, so the comparisons fix the shutdown order: frame
    // buffers, fonts, shaders, then the interface.
    const int fbo = engine.GetFBOSystem().GetResetStamp();
    const int fonts = engine.GetFontManager().GetResetStamp();
    const int shaders = engine.GetShaderManager().GetResetStamp();
    const int interface = engine.GetInterface().GetResetStamp();
    EXPECT_LT(fbo, fonts);
    EXPECT_LT(fonts, shaders);
    EXPECT_LT(shaders, interface);
}

TEST_F(EngineTest, OpeningSendsTheWindowColourThenTheInterfaceDefaultsThenTheLayers) {
    // The colour is stored alpha first: 255, 51, 102, 0 becomes red 51/255 = 0.2, green 102/255 =
    // 0.4, blue 0 and alpha 1 in the expected glClearColor.
    settings.clear_colour[0] = 255, settings.clear_colour[1] = 51, settings.clear_colour[2] = 102;
    settings.clear_colour[3] = 0;
    ASSERT_EQ(engine.Initialise(settings), BPC_ERR_OK);
    std::vector<GLCall> calls = gl.Take();
    std::vector<GLCall> expected = {C_("glClearColor", {0.2f, 0.4f, 0, 1})};
    for (GLenum cap : {GL_ALPHA_TEST, GL_BLEND, GL_DEPTH_TEST, GL_DITHER, GL_FOG, GL_LIGHTING, GL_LOGIC_OP,
                       GL_STENCIL_TEST, GL_TEXTURE_1D, GL_TEXTURE_2D})
        expected.push_back(C_("glDisable", {double(cap)}));
    // Order matters here: depth test and blending are switched off in the loop above and on again
    // in this list, and the black clear colour replaces the window's colour sent first.
    for (const GLCall& c :
         {C_("glDepthMask", {0}), C_("glEnable", {GL_DEPTH_TEST}), C_("glShadeModel", {GL_SMOOTH}),
          C_("glEnable", {GL_CULL_FACE}), C_("glCullFace", {GL_BACK}), C_("glDepthMask", {1}),
          C_("glHint", {GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST}),
          C_("glColorMaterial", {GL_FRONT, GL_AMBIENT_AND_DIFFUSE}), C_("glDisable", {GL_RESCALE_NORMAL}),
          C_("glDisable", {GL_NORMALIZE}), C_("glEnable", {GL_BLEND}), C_("glEnable", {GL_MULTISAMPLE}),
          C_("glHint", {GL_POLYGON_SMOOTH_HINT, GL_NICEST}), C_("glHint", {GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST}),
          C_("glClearColor", {0, 0, 0, 1}), C_("glFogi", {GL_FOG_MODE, GL_EXP}), C_("glFogfv", {GL_FOG_COLOR, 0, 0, 0, 1}),
          C_("glFogf", {GL_FOG_DENSITY, 0.05f}), C_("glHint", {GL_FOG_HINT, GL_DONT_CARE}),
          C_("glFogf", {GL_FOG_START, 51}), C_("glFogf", {GL_FOG_END, 100}),
          // then the GL layer's own defaults, which begin with the viewport
          C_("glViewport", {0, 0, 320, 480})})
        expected.push_back(c);
    // Only the opening calls are compared, since more may follow. This check must stop the test
    // first, because resize would pad a shorter list with default calls.
    ASSERT_GE(calls.size(), expected.size());
    calls.resize(expected.size());
    EXPECT_TRUE(SameCalls(calls, expected));
}

TEST_F(EngineTest, AFatalErrorAlreadyCurrentChangesNothing) {
    // Raised before Initialise, which must hand back this same code without opening the display or
    // making a single GL call.
    BPC_SETERROR(BPC_ERR_GENERIC);
    EXPECT_EQ(engine.Initialise(settings), BPC_ERR_GENERIC);
    EXPECT_FALSE(engine.IsStarted());
    EXPECT_FALSE(engine.GetInterface().IsInitialised());
    EXPECT_FALSE(engine.GetInterface().GetDisplay()->IsOpen());
    EXPECT_TRUE(gl.Take().empty());
}

TEST_F(EngineTest, ADisplayThatCannotOpenLeavesTheRootStopped) {
    host.result = cZE_WindowHost::OPEN_NO_CONTEXT;
    // Clears the hosted flag set in SetUp, so the display is opened through the fake host, which
    // refuses.
    settings.flags = 0;
    settings.window = &host;
    EXPECT_EQ(engine.Initialise(settings), BPC_ERR_DISPLAY_DC);
    EXPECT_TRUE(BPC_ISFATAL());
    EXPECT_FALSE(engine.IsStarted());
    EXPECT_FALSE(engine.GetInterface().IsInitialised());
    // Nothing was drawn: no clear and no swap reached the window.
    const std::vector<GLCall> calls = gl.Take();
    // Host calls land in the same record as GL calls, so one list shows both.
    EXPECT_EQ(Count(calls, "glClear"), 0);
    EXPECT_EQ(Count(calls, "host.Swap"), 0);
}

TEST_F(EngineTest, StartingTwiceReopensTheDisplayAndResetsTheFrameBuffers) {
    settings.flags = ZE_DISPLAY_RESIZE_WINDOW;
    settings.window = &host;
    ASSERT_EQ(Start(), BPC_ERR_OK);
    const int first_reset = engine.GetFBOSystem().GetResetStamp();
    ASSERT_EQ(engine.Initialise(settings), BPC_ERR_OK);
    EXPECT_GT(engine.GetFBOSystem().GetResetStamp(), first_reset);
    EXPECT_TRUE(engine.GetFBOSystem().IsInitialised());
    // Start() already dropped the first opening, so the one close and one open counted here belong
    // to the second Initialise.
    const std::vector<GLCall> calls = gl.Take();
    EXPECT_EQ(Count(calls, "host.Close"), 1);
    EXPECT_EQ(Count(calls, "host.Open"), 1);
    EXPECT_TRUE(engine.IsStarted());
}

TEST_F(EngineTest, MissingVertexProgramsIsAWarningAndStartUpGoesOn) {
    // Leaves out the vertex program extension and must come before Start(), which reads the list.
    // The result is then a warning code, so a return other than BPC_ERR_OK does not by itself mean
    // the engine stopped.
    gl.SetExtensions("GL_ARB_multitexture GL_EXT_framebuffer_object GL_EXT_framebuffer_blit");
    EXPECT_EQ(Start(), BPC_ERR_EXTENSION_SET);
    EXPECT_EQ(BPC_Error().GetSeverity(BPC_ERR_EXTENSION_SET), BPC_SEVERITY_WARNING);
    EXPECT_EQ(BPC_Error().GetFile(), "cZE_Interface_GL");
    EXPECT_TRUE(engine.IsStarted());
    // The table is not part of the fixture, so a pointer loaded by an earlier test must not
    // survive this start.
    EXPECT_EQ(ZE_InterfaceProcs.glBlendFuncSeparate, nullptr);
    EXPECT_NE(ZE_InterfaceProcs.glBlitFramebufferEXT, nullptr);
}

TEST_F(EngineTest, MatrixStacksAreCheckedByParity) {
    struct Case {
        const char* what;
        int projection_pushes;
        int modelview_pushes;
        int error;
    };
    // Only an odd surplus is noticed: two pushes left over pass as balanced. With 1 and 3 left
    // both stacks are odd, and projection is reported alone because it takes precedence.
    const Case cases[] = {
        {"balanced", 0, 0, BPC_ERR_OK},
        {"one modelview push left", 0, 1, BPC_ERR_MATRIX_STACK2},
        {"two modelview pushes left", 0, 2, BPC_ERR_OK},
        {"one projection push left", 1, 0, BPC_ERR_MATRIX_STACK},
        {"both odd: projection reported", 1, 3, BPC_ERR_MATRIX_STACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left a fatal error, which would make Start() fail.
        BPC_Error().ResetForTests();
        engine.Shutdown();  // counters live as long as the interface is not reset
        ASSERT_EQ(Start(), BPC_ERR_OK);
        cZE_Interface_GL& ui = engine.GetInterface();
        // A matched pair on each stack adds a push and a pop, so it must not alter the parity the
        // case sets up.
        ui.PushProjection(), ui.PopProjection(), ui.PushModelView(), ui.PopModelView();
        for (int i = 0; i < c.projection_pushes; ++i) ui.PushProjection();
        for (int i = 0; i < c.modelview_pushes; ++i) ui.PushModelView();
        DebugCapture prints;
        ui.CheckMatrixStacks();
        EXPECT_EQ(BPC_Error().GetCurrent(), c.error);
        EXPECT_EQ(prints.Has("Uneven amount of Projection Pushes to Pops"), c.error == BPC_ERR_MATRIX_STACK);
        EXPECT_EQ(prints.Has("Uneven amount of ModelView Pushes to Pops"), c.error == BPC_ERR_MATRIX_STACK2);
        EXPECT_EQ(BPC_ISFATAL(), c.error != BPC_ERR_OK);
    }
}

TEST_F(EngineTest, StackOverflowAndUnderflowArePrinted) {
    // Set before Start() so that the interface takes 2 as its modelview limit. Two pushes stay
    // silent and the third prints.
    gl.integers[GL_MAX_MODELVIEW_STACK_DEPTH] = 2;
    ASSERT_EQ(Start(), BPC_ERR_OK);
    cZE_Interface_GL& ui = engine.GetInterface();
    DebugCapture prints;
    ui.PushModelView(), ui.PushModelView();
    EXPECT_FALSE(prints.Has("To Many ModelView Matrix Pushes"));
    ui.PushModelView();
    EXPECT_TRUE(prints.Has("To Many ModelView Matrix Pushes"));
    ui.PopTexture();
    EXPECT_TRUE(prints.Has("To Many Texture Matrix Pops"));
    // The push beyond the limit is still counted, giving 3 rather than 2.
    EXPECT_EQ(ui.GetPushCount(GL_MODELVIEW), 3);
}

TEST_F(EngineTest, TheInterfaceAndTheLayerShareOneMatrixMode) {
    ASSERT_EQ(Start(), BPC_ERR_OK);
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    ZEGL& layer = ZE_GL();
    cZE_Interface_GL& ui = engine.GetInterface();
    layer.LoadModelViewMatrix(m);
    ui.PushProjection();  // must select the projection stack although the layer chose modelview
    // Only the matrix mode is sent: the projection push left the modelview matrix as it was, so
    // the layer does not load the same values again.
    layer.LoadModelViewMatrix(m);  // and the layer must select modelview again
    ui.PopProjection();
    ui.LoadIdentityModelView();
    // Modelview is already selected by the identity load, so this time the matrix goes out without
    // a mode change.
    layer.LoadModelViewMatrix(m);  // GL now holds the identity: the matrix is sent again
    const std::vector<double> values(m, m + 16);
    EXPECT_TRUE(SameCalls(gl.Take(), {C_("glMatrixMode", {GL_MODELVIEW}), C_("glLoadMatrixf", values),
                                      C_("glMatrixMode", {GL_PROJECTION}), C_("glPushMatrix"),
                                      C_("glMatrixMode", {GL_MODELVIEW}), C_("glMatrixMode", {GL_PROJECTION}),
                                      C_("glPopMatrix"), C_("glMatrixMode", {GL_MODELVIEW}), C_("glLoadIdentity"),
                                      C_("glLoadMatrixf", values)}));
}

TEST_F(EngineTest, ScissorRectangleReachesGLOncePerChange) {
    ASSERT_EQ(Start(), BPC_ERR_OK);
    cZE_Interface_GL& ui = engine.GetInterface();
    // The arguments are two corners, while GL takes a size: 110 - 10 = 100 wide and 70 - 20 = 50
    // high. The repeated call sends nothing.
    ui.SetScissorRect(10, 20, 110, 70);
    ui.SetScissorRect(10, 20, 110, 70);
    EXPECT_TRUE(ui.IsScissorActive());
    ui.DisableScissor();
    ui.DisableScissor();
    // While scissoring is disallowed, a new rectangle neither reaches GL nor makes the scissor
    // active.
    ui.SetScissorAllowed(false);
    ui.SetScissorRect(0, 0, 5, 5);
    EXPECT_FALSE(ui.IsScissorActive());
    EXPECT_TRUE(SameCalls(gl.Take(), {C_("glScissor", {10, 20, 100, 50}), C_("glEnable", {GL_SCISSOR_TEST}),
                                      C_("glDisable", {GL_SCISSOR_TEST})}));
}

TEST_F(EngineTest, FontsOfUnknownKindsAreNotMade) {
    ASSERT_EQ(Start(), BPC_ERR_OK);
    EXPECT_EQ(engine.GetInterface().CreateFont(0), nullptr);
    EXPECT_EQ(engine.GetInterface().CreateFont(0x12345), nullptr);
}

TEST_F(EngineTest, GetMakesOneRootAndDestroyFreesIt) {
    cZE_System* root = cZE_System::Get();
    EXPECT_EQ(cZE_System::Get(), root);
    EXPECT_EQ(cZE_System::GetCurrent(), root);
    cZE_System::Destroy();
    // GetCurrent only looks and does not create a root as Get does. The fixture's own engine still
    // exists here, yet it is not reported as current.
    EXPECT_EQ(cZE_System::GetCurrent(), nullptr);
}

}  // namespace KT_UNITY_FILE
}  // namespace
