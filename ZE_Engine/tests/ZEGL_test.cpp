/** @file ZEGL_test.cpp The GL state layer against a recording GL: what reaches GL, and what is skipped. */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "RecordingGL.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"
#include "cZE_RenderDisplay.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Drives the GL state layer against a recording GL table and compares the calls that arrive, in
// order, with those expected, so a skipped call shows as a missing entry. The ZEGLTest fixture
// owns the recorder and the layer; Start initialises the layer and empties the log, after which a
// test acts on the layer and reads the log with Take. A table of short sequences covers caching,
// and separate tests cover render targets, the default state, driver limits and extensions.
// LoggingTarget and CountingDisplay take the places of the engine's target and display to make its
// calls on them visible.
const void* Address(uintptr_t a) { return reinterpret_cast<const void*>(a); }
GLCall C(const std::string& name, std::vector<double> args = {}) { return {name, std::move(args)}; }
// GLCall keeps its arguments as doubles, which hold every 32-bit enum value exactly.
double E(GLenum e) { return static_cast<double>(e); }

// A render target that writes its binds into the GL log, so their order shows among the GL calls.
class LoggingTarget : public cZE_RenderTarget {
public:
    LoggingTarget(int id, bool depth) : id(id), depth(depth) {}
    // Needs a live RecordingGL, since Current() is used without a null check; the fixture's member
    // provides it.
    void Bind() override { RecordingGL::Current()->Record("target.Bind", {double(id)}); }
    void Unbind() override { RecordingGL::Current()->Record("target.Unbind", {double(id)}); }
    bool HasDepthBuffer() const override { return depth; }

private:
    int id;
    bool depth;
};

// Makes itself the current display for its own lifetime and counts what it is asked to do. A test
// declares it before Start so that requests made during Initialise are counted too; the destructor
// clears the current display, so no pointer to a dead stack object remains.
class CountingDisplay : public cZE_RenderDisplay {
public:
    CountingDisplay() { SetCurrent(this); }
    ~CountingDisplay() override { SetCurrent(nullptr); }
    void RecreateFrameBuffer() override { ++recreated; }
    void ClearMultisample() override { ++multisample_cleared; }
    int recreated = 0;
    int multisample_cleared = 0;
};

class ZEGLTest : public ::testing::Test {
protected:
    // The error object is shared by all tests, so an error left by an earlier one has to be
    // cleared before codes are compared. The recorder is already installed here, because the
    // fixture's members are constructed before SetUp runs.
    void SetUp() override {
        BPC_Error().ResetForTests();
        gl.AnswerLikeMesa();
    }
    // Taking the log and dropping it removes the calls made by Initialise, so expected lists begin
    // with the test's own first call. Driver answers and extension lists must be set before this.
    // A failed ASSERT leaves only this function, not the test that called it.
    void Start() {
        ASSERT_EQ(layer.Initialise(), BPC_ERR_OK);
        gl.Take();
    }
    // Declared before the layer, so the recording table is in place before the layer is
    // constructed and stays until after it is destroyed.
    RecordingGL gl;
    ZEGL layer;
};

// One row of the table: a label for failure traces, the operations to run on the layer, and the
// exact calls GL should receive. An empty list means that nothing may be sent.
struct SequenceCase {
    const char* what;
    std::function<void(ZEGL&)> act;
    std::vector<GLCall> expected;
};

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// GL stores matrices by column, so 5, 6, 7 at indices 12 to 14 are a translation.
const float kShifted[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
std::vector<double> Values(const float* m, int n) { return std::vector<double>(m, m + n); }
}  // namespace

// Some expected numbers are derived. A 90 degree perspective with aspect 2 and near plane 1 has
// top = tan(45) * 1 = 1 and right = 1 * 2 = 2, hence the frustum -2, 2, -1, 1. Looking from (5, 0,
// 0) to the origin, forward is (-1, 0, 0) and side = forward x up = (0, 0, -1); the rows side, up
// and -forward, stored by column, give the matrix 0 0 1 0, 0 1 0 0, -1 0 0 0, and the eye is then
// moved by -5 along X.
TEST_F(ZEGLTest, CallSequencesReachGLOnlyWhenTheStateChanges) {
    const float red[4] = {1, 0, 0, 1};
    std::vector<double> load_identity = Values(kIdentity, 16);
    std::vector<double> load_shifted = Values(kShifted, 16);
    // Bypass makes the layer send a capability even when its record already matches, but texture
    // targets are kept per unit and stay cached under bypass, which is why GL_TEXTURE_2D arrives
    // once and GL_BLEND twice.
    const std::vector<SequenceCase> cases = {
        {"capability enabled twice", [](ZEGL& z) { z.Enable(GL_BLEND), z.Enable(GL_BLEND); },
         {C("glEnable", {E(GL_BLEND)})}},
        {"capability enabled twice under bypass",
         [](ZEGL& z) { z.SetBypass(true), z.Enable(GL_BLEND), z.Enable(GL_BLEND); },
         {C("glEnable", {E(GL_BLEND)}), C("glEnable", {E(GL_BLEND)})}},
        {"disabling what was never enabled is skipped", [](ZEGL& z) { z.Disable(GL_FOG); }, {}},
        {"texture target twice under bypass",
         [](ZEGL& z) { z.SetBypass(true), z.Enable(GL_TEXTURE_2D), z.Enable(GL_TEXTURE_2D); },
         {C("glEnable", {E(GL_TEXTURE_2D)})}},
        {"array buffer bound twice, element buffer once",
         [](ZEGL& z) {
             // BindBuffer returns 1 when it sent the bind and 0 when it skipped it. The two
             // targets have separate records, so name 5 on the element target is still sent.
             EXPECT_EQ(z.BindBuffer(GL_ARRAY_BUFFER_ARB, 5), 1);
             EXPECT_EQ(z.BindBuffer(GL_ARRAY_BUFFER_ARB, 5), 0);
             EXPECT_EQ(z.BindBuffer(GL_ELEMENT_ARRAY_BUFFER_ARB, 5), 1);
         },
         {C("glBindBufferARB", {E(GL_ARRAY_BUFFER_ARB), 5}), C("glBindBufferARB", {E(GL_ELEMENT_ARRAY_BUFFER_ARB), 5})}},
        {"an unknown buffer target is bound every time",
         [](ZEGL& z) {
             // Only the array and element targets have a record to compare with, so a repeat on
             // this one cannot be recognised and is sent again.
             EXPECT_EQ(z.BindBuffer(GL_PIXEL_PACK_BUFFER_ARB, 3), 1);
             EXPECT_EQ(z.BindBuffer(GL_PIXEL_PACK_BUFFER_ARB, 3), 1);
         },
         {C("glBindBufferARB", {E(GL_PIXEL_PACK_BUFFER_ARB), 3}), C("glBindBufferARB", {E(GL_PIXEL_PACK_BUFFER_ARB), 3})}},
        {"viewport after a cache reset",
         [](ZEGL& z) { z.SetViewport(0, 0, 64, 32), z.SetViewport(0, 0, 64, 32), z.ResetCache(), z.SetViewport(0, 0, 64, 32); },
         {C("glViewport", {0, 0, 64, 32}), C("glViewport", {0, 0, 64, 32})}},
        {"perspective then an identity load in projection mode",
         [](ZEGL& z) { z.SetPerspective(90.0, 2.0, 1.0, 100.0), z.LoadProjectionMatrix(kIdentity); },
         {C("glMatrixMode", {E(GL_PROJECTION)}), C("glLoadIdentity"), C("glFrustum", {-2, 2, -1, 1, 1, 100}),
          C("glLoadMatrixf", load_identity)}},
        {"the matrix loaded last is skipped until an identity load",
         [](ZEGL& z) {
             // The second load matches the remembered matrix and is dropped. Loading the identity
             // changes what GL holds, so the record must be replaced or the third load would be
             // skipped wrongly. The matrix mode is sent once because it stays the same throughout.
             z.LoadModelViewMatrix(kShifted), z.LoadModelViewMatrix(kShifted);
             z.LoadIdentityModelView(), z.LoadModelViewMatrix(kShifted);
         },
         {C("glMatrixMode", {E(GL_MODELVIEW)}), C("glLoadMatrixf", load_shifted), C("glLoadIdentity"),
          C("glLoadMatrixf", load_shifted)}},
        {"a matrix multiplied into GL is no longer the remembered one",
         [](ZEGL& z) { z.LoadModelViewMatrix(kShifted), z.MultMatrix(kShifted), z.LoadModelViewMatrix(kShifted); },
         {C("glMatrixMode", {E(GL_MODELVIEW)}), C("glLoadMatrixf", load_shifted), C("glMultMatrixf", load_shifted),
          C("glLoadMatrixf", load_shifted)}},
        {"matrices of other modes are remembered apart",
         [](ZEGL& z) { z.LoadModelViewMatrix(kShifted), z.LoadTextureMatrix(kShifted), z.LoadModelViewMatrix(kShifted); },
         {C("glMatrixMode", {E(GL_MODELVIEW)}), C("glLoadMatrixf", load_shifted), C("glMatrixMode", {E(GL_TEXTURE)}),
          C("glLoadMatrixf", load_shifted), C("glMatrixMode", {E(GL_MODELVIEW)})}},
        {"deleting the bound framebuffer binds framebuffer 0 first",
         [](ZEGL& z) {
             // Only 7 is bound, and it is second in the list, so every name has to be checked and
             // not just the first. Binding 0 goes out before the delete, and the record then reads
             // 0.
             const GLuint names[2] = {3, 7};
             z.BindFramebuffer(GL_FRAMEBUFFER_EXT, 7), z.DeleteFramebuffers(2, names);
             EXPECT_EQ(z.GetBoundFramebuffer(), 0u);
         },
         {C("glBindFramebufferEXT", {E(GL_FRAMEBUFFER_EXT), 7}), C("glBindFramebufferEXT", {E(GL_FRAMEBUFFER_EXT), 0}),
          C("glDeleteFramebuffersEXT", {2, 3, 7})}},
        {"deleting another framebuffer leaves the binding",
         [](ZEGL& z) {
             // The repeated bind of 7 is sent both times: framebuffer binds are not skipped,
             // although the bound name is recorded for deletion.
             const GLuint names[1] = {3};
             z.BindFramebuffer(GL_FRAMEBUFFER_EXT, 7), z.BindFramebuffer(GL_FRAMEBUFFER_EXT, 7), z.DeleteFramebuffers(1, names);
         },
         {C("glBindFramebufferEXT", {E(GL_FRAMEBUFFER_EXT), 7}), C("glBindFramebufferEXT", {E(GL_FRAMEBUFFER_EXT), 7}),
          C("glDeleteFramebuffersEXT", {1, 3})}},
        {"deleting the bound renderbuffer binds renderbuffer 0 first",
         [](ZEGL& z) {
             const GLuint names[1] = {4};
             z.BindRenderbuffer(GL_RENDERBUFFER_EXT, 4), z.DeleteRenderbuffers(1, names);
         },
         {C("glBindRenderbufferEXT", {E(GL_RENDERBUFFER_EXT), 4}), C("glBindRenderbufferEXT", {E(GL_RENDERBUFFER_EXT), 0}),
          C("glDeleteRenderbuffersEXT", {1, 4})}},
        {"deleting a bound texture switches its unit off and keeps the active unit",
         [](ZEGL& z) {
             // The texture sits on unit 2 while unit 0 is active. Deleting it has to select unit
             // 2, switch its target off, delete, and select unit 0 again so that the caller's
             // active unit is unchanged.
             z.SetActiveTexture(2), z.Enable(GL_TEXTURE_2D), z.BindTexture(GL_TEXTURE_2D, 9), z.SetActiveTexture(0);
             const GLuint names[1] = {9};
             z.DeleteTextures(1, names);
             z.SetActiveTexture(2);
             // GL may hand out a deleted name again, so the unit's record must have forgotten 9;
             // the 1 shows that the bind was sent.
             EXPECT_EQ(z.BindTexture(GL_TEXTURE_2D, 9), 1);
         },
         {C("glActiveTextureARB", {E(GL_TEXTURE2)}), C("glEnable", {E(GL_TEXTURE_2D)}),
          C("glBindTexture", {E(GL_TEXTURE_2D), 9}), C("glActiveTextureARB", {E(GL_TEXTURE0)}),
          C("glActiveTextureARB", {E(GL_TEXTURE2)}), C("glDisable", {E(GL_TEXTURE_2D)}), C("glDeleteTextures", {1, 9}),
          C("glActiveTextureARB", {E(GL_TEXTURE0)}), C("glActiveTextureARB", {E(GL_TEXTURE2)}),
          C("glBindTexture", {E(GL_TEXTURE_2D), 9})}},
        {"texture bindings are remembered per unit",
         [](ZEGL& z) {
             // The same name is sent once for each unit. Back on unit 0 the record from the first
             // bind still holds, so the last bind returns 0 and sends nothing.
             z.BindTexture(GL_TEXTURE_2D, 9), z.SetActiveTexture(1), z.BindTexture(GL_TEXTURE_2D, 9);
             z.SetActiveTexture(0);
             EXPECT_EQ(z.BindTexture(GL_TEXTURE_2D, 9), 0);
         },
         {C("glBindTexture", {E(GL_TEXTURE_2D), 9}), C("glActiveTextureARB", {E(GL_TEXTURE1)}),
          C("glBindTexture", {E(GL_TEXTURE_2D), 9}), C("glActiveTextureARB", {E(GL_TEXTURE0)})}},
        {"texture environment: cached names, an unknown name sends nothing",
         [](ZEGL& z) {
             // Of four calls one reaches GL: the second repeats the first, the third uses a
             // parameter name the layer has no record for, and the fourth uses a target other than
             // GL_TEXTURE_ENV.
             z.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
             z.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
             z.TexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 2);
             z.TexEnvi(GL_TEXTURE_FILTER_CONTROL, GL_TEXTURE_ENV_MODE, GL_REPLACE);
         },
         {C("glTexEnvi", {E(GL_TEXTURE_ENV), E(GL_TEXTURE_ENV_MODE), E(GL_MODULATE)})}},
        {"both faces must match to skip a material",
         [red](ZEGL& z) {
             // After the front face alone is set, the back is still unknown, so setting both must
             // be sent. From then on both faces hold red, and setting both again or only the back
             // is skipped.
             z.SetMaterialv(GL_FRONT, GL_DIFFUSE, red), z.SetMaterialv(GL_FRONT_AND_BACK, GL_DIFFUSE, red);
             z.SetMaterialv(GL_FRONT_AND_BACK, GL_DIFFUSE, red), z.SetMaterialv(GL_BACK, GL_DIFFUSE, red);
         },
         {C("glMaterialfv", {E(GL_FRONT), E(GL_DIFFUSE), 1, 0, 0, 1}),
          C("glMaterialfv", {E(GL_FRONT_AND_BACK), E(GL_DIFFUSE), 1, 0, 0, 1})}},
        {"a vertex pointer is sent again once another array buffer is bound",
         [](ZEGL& z) {
             // GL ties a vertex pointer to the array buffer bound when the pointer is set. The
             // same 64 is a client address with no buffer bound and an offset into buffer 4
             // afterwards, so equal arguments are not enough to skip the call.
             z.SetVertexPointer(3, GL_FLOAT, 12, Address(64)), z.SetVertexPointer(3, GL_FLOAT, 12, Address(64));
             z.BindBuffer(GL_ARRAY_BUFFER_ARB, 4), z.SetVertexPointer(3, GL_FLOAT, 12, Address(64));
         },
         {C("glVertexPointer", {3, E(GL_FLOAT), 12, 64}), C("glBindBufferARB", {E(GL_ARRAY_BUFFER_ARB), 4}),
          C("glVertexPointer", {3, E(GL_FLOAT), 12, 64})}},
        {"deleting an array buffer switches off the arrays that used it",
         [](ZEGL& z) {
             // An enabled array whose buffer is gone would leave draws reading from nothing, so
             // the layer disables it right after the delete. The binding record is dropped too,
             // which is why the final bind of name 4 is sent.
             z.BindBuffer(GL_ARRAY_BUFFER_ARB, 4), z.SetVertexPointer(3, GL_FLOAT, 12, Address(0));
             z.EnableClientState(GL_VERTEX_ARRAY);
             const GLuint names[1] = {4};
             z.DeleteBuffers(1, names);
             z.BindBuffer(GL_ARRAY_BUFFER_ARB, 4);
         },
         {C("glBindBufferARB", {E(GL_ARRAY_BUFFER_ARB), 4}), C("glVertexPointer", {3, E(GL_FLOAT), 12, 0}),
          C("glEnableClientState", {E(GL_VERTEX_ARRAY)}), C("glDeleteBuffersARB", {1, 4}),
          C("glDisableClientState", {E(GL_VERTEX_ARRAY)}), C("glBindBufferARB", {E(GL_ARRAY_BUFFER_ARB), 4})}},
        {"a null light position means the origin, w = 1",
         [](ZEGL& z) {
             // The null form is stored as 0, 0, 0, 1, so passing those four values afterwards
             // counts as a repeat and is skipped. Single-value light parameters are cached in the
             // same way.
             const float origin[4] = {0, 0, 0, 1};
             z.SetLightv(GL_LIGHT1, GL_POSITION, nullptr), z.SetLightv(GL_LIGHT1, GL_POSITION, origin);
             z.SetLight(GL_LIGHT1, GL_SPOT_CUTOFF, 30.0f), z.SetLight(GL_LIGHT1, GL_SPOT_CUTOFF, 30.0f);
         },
         {C("glLightfv", {E(GL_LIGHT1), E(GL_POSITION), 0, 0, 0, 1}), C("glLightf", {E(GL_LIGHT1), E(GL_SPOT_CUTOFF), 30})}},
        {"a capability above the bitmap is sent every time and never remembered",
         [](ZEGL& z) {
             // There is no bit to hold 70000, so IsEnabled answers false even after it has been
             // enabled and repeats cannot be skipped. The last test in this file finds the exact
             // limit.
             z.Enable(70000), z.Enable(70000);
             EXPECT_FALSE(z.IsEnabled(70000));
         },
         {C("glEnable", {70000}), C("glEnable", {70000})}},
        {"clearing depth turns the depth test on for the clear only",
         [](ZEGL& z) {
             // Setting the mask first makes its state known to be on, so the clear needs to switch
             // only the depth test. The colour-only clear that follows touches no switch.
             z.SetDepthMask(true);
             z.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT), z.Clear(GL_COLOR_BUFFER_BIT);
         },
         {C("glDepthMask", {1}), C("glEnable", {E(GL_DEPTH_TEST)}),
          C("glClear", {E(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)}),
          C("glDisable", {E(GL_DEPTH_TEST)}), C("glClear", {E(GL_COLOR_BUFFER_BIT)})}},
        {"clearing depth while depth writes are off turns them on for the clear only",
         [](ZEGL& z) {
             // GL's depth clear obeys the depth mask: with the mask off it would leave the depth
             // buffer as it was. The layer therefore turns the mask on around the clear and puts
             // it back, as GetDepthMask confirms.
             z.SetDepthMask(true), z.SetDepthMask(false);
             z.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT), z.Clear(GL_COLOR_BUFFER_BIT);
             EXPECT_FALSE(z.GetDepthMask());
         },
         {C("glDepthMask", {1}), C("glDepthMask", {0}), C("glEnable", {E(GL_DEPTH_TEST)}), C("glDepthMask", {1}),
          C("glClear", {E(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)}), C("glDisable", {E(GL_DEPTH_TEST)}),
          C("glDepthMask", {0}), C("glClear", {E(GL_COLOR_BUFFER_BIT)})}},
        {"clearing the window while depth writes are off turns them on for the clear only",
         [](ZEGL& z) {
             // With no render target pushed, ClearRenderTarget clears the window. Unlike Clear it
             // leaves the depth test alone, and only the mask is switched on and back.
             z.SetDepthMask(true), z.SetDepthMask(false);
             z.ClearRenderTarget();
             EXPECT_FALSE(z.GetDepthMask());
         },
         {C("glDepthMask", {1}), C("glDepthMask", {0}), C("glDepthMask", {1}),
          C("glClear", {E(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)}), C("glDepthMask", {0})}},
        {"clearing the window clears colour, depth and stencil and touches no switch",
         [](ZEGL& z) { z.SetDepthMask(true), z.ClearRenderTarget(); },
         {C("glDepthMask", {1}), C("glClear", {E(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)})}},
        {"scissor and blend are cached",
         [](ZEGL& z) {
             z.SetScissor(1, 2, 3, 4), z.SetScissor(1, 2, 3, 4);
             z.SetBlendFunc(GL_ONE, GL_ZERO), z.SetBlendFunc(GL_ONE, GL_ZERO), z.SetLineWidth(2), z.SetLineWidth(2);
         },
         {C("glScissor", {1, 2, 3, 4}), C("glBlendFunc", {E(GL_ONE), E(GL_ZERO)}), C("glLineWidth", {2})}},
        {"look-at along Z is a plain translation",
         [](ZEGL& z) { z.LookAt(0, 0, 5, 0, 0, 0, 0, 1, 0); },
         {C("glMultMatrixf", Values(kIdentity, 16)), C("glTranslatef", {0, 0, -5})}},
        {"look-at from +X turns the view",
         [](ZEGL& z) { z.LookAt(5, 0, 0, 0, 0, 0, 0, 1, 0); },
         {C("glMultMatrixf", {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}), C("glTranslatef", {-5, 0, 0})}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The layer is shared by all rows and the bypass rows leave bypass on, so it has to be
        // turned off here or later rows would see repeats sent.
        layer.SetBypass(false);
        // Initialising again sets the records to unknown, so no row depends on the one before;
        // this is why each matrix row expects its own first glMatrixMode.
        Start();
        c.act(layer);
        EXPECT_TRUE(SameCalls(gl.Take(), c.expected));
    }
}

TEST_F(ZEGLTest, RenderTargetsNestAndAnUnpairedPopIsRefused) {
    Start();
    // The two targets differ in having a depth buffer, which decides the bits that
    // ClearRenderTarget clears: colour and depth for the viewport, colour only for the menu.
    LoggingTarget menu(1, false), viewport(2, true);
    EXPECT_EQ(layer.GetRenderTarget(), nullptr);
    layer.PushRenderTarget(&menu);
    // Pushing on top of another target binds the new one without unbinding the old.
    layer.PushRenderTarget(&viewport);
    EXPECT_EQ(layer.GetRenderTarget(), &viewport);
    layer.ClearRenderTarget();
    // Popping unbinds the top target first and then binds the one below it again. The last pop
    // further down has nothing to go back to, so it only unbinds.
    layer.PopRenderTarget();
    EXPECT_EQ(layer.GetRenderTarget(), &menu);
    layer.ClearRenderTarget();
    layer.PopRenderTarget();
    EXPECT_EQ(layer.GetRenderTarget(), nullptr);
    EXPECT_TRUE(SameCalls(gl.Take(), {C("target.Bind", {1}), C("target.Bind", {2}),
                                      // a target with depth: depth test and mask on for the clear, then put back
                                      C("glEnable", {E(GL_DEPTH_TEST)}), C("glDepthMask", {1}),
                                      C("glClear", {E(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)}),
                                      C("glDisable", {E(GL_DEPTH_TEST)}), C("glDepthMask", {0}),
                                      C("target.Unbind", {2}), C("target.Bind", {1}),
                                      C("glClear", {E(GL_COLOR_BUFFER_BIT)}), C("target.Unbind", {1})}));
    // Checked before the extra pop, so the error found afterwards can only come from that pop.
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);

    // With the stack empty the pop sends nothing and reports BPC_ERR_NO_ITEM.
    layer.PopRenderTarget();
    EXPECT_TRUE(gl.Take().empty());
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_NO_ITEM);
}

TEST_F(ZEGLTest, ApplyDefaultsSendsTheWholeDefaultStateInOrder) {
    // Two lights keep the expected list short. Initialise reads the limit, so it is set before
    // Start.
    gl.integers[GL_MAX_LIGHTS] = 2;
    CountingDisplay display;
    Start();
    layer.ApplyDefaults();

    // The list is built in sending order because SameCalls compares by position. The disables are
    // expected even though nothing was enabled; an ordinary Disable would be skipped in that
    // state.
    std::vector<GLCall> expected = {C("glViewport", {0, 0, 320, 480}), C("glEnable", {E(GL_CULL_FACE)}),
                                    C("glDisable", {E(GL_ALPHA_TEST)}), C("glDisable", {E(GL_BLEND)}),
                                    C("glEnable", {E(GL_DEPTH_TEST)})};
    for (GLenum cap : {GL_DITHER, GL_FOG, GL_STENCIL_TEST, GL_RESCALE_NORMAL, GL_NORMALIZE, GL_MULTISAMPLE})
        expected.push_back(C("glDisable", {E(cap)}));
    for (const GLCall& c : {C("glDepthMask", {1}), C("glDepthFunc", {E(GL_LEQUAL)}), C("glShadeModel", {E(GL_SMOOTH)}),
                            C("glFrontFace", {E(GL_CCW)}), C("glCullFace", {E(GL_BACK)}),
                            C("glBlendFunc", {E(GL_SRC_ALPHA), E(GL_ONE_MINUS_SRC_ALPHA)}), C("glLineWidth", {1}),
                            C("glBindFramebufferEXT", {E(GL_FRAMEBUFFER_EXT), 0}),
                            C("glBindRenderbufferEXT", {E(GL_RENDERBUFFER_EXT), 0})})
        expected.push_back(c);
    // Each of the eight units is selected in turn to switch off its coordinate array, and then
    // unit 0 is selected again so that later calls act on the first unit.
    for (GLenum unit = 0; unit < 8; ++unit) {
        expected.push_back(C("glClientActiveTextureARB", {E(GL_TEXTURE0 + unit)}));
        expected.push_back(C("glDisableClientState", {E(GL_TEXTURE_COORD_ARRAY)}));
    }
    expected.push_back(C("glClientActiveTextureARB", {E(GL_TEXTURE0)}));
    // The server-side units are walked separately from the client-side ones, as GL keeps two
    // selectors. Nothing is bound or enabled on them yet, so only the selections appear.
    for (GLenum unit = 0; unit < 8; ++unit) expected.push_back(C("glActiveTextureARB", {E(GL_TEXTURE0 + unit)}));
    expected.push_back(C("glActiveTextureARB", {E(GL_TEXTURE0)}));
    for (const GLCall& c :
         {C("glClearColor", {0.3f, 0.3f, 0.3f, 1}), C("glHint", {E(GL_POINT_SMOOTH_HINT), E(GL_FASTEST)}),
          C("glHint", {E(GL_LINE_SMOOTH_HINT), E(GL_NICEST)}), C("glHint", {E(GL_FOG_HINT), E(GL_FASTEST)}),
          C("glHint", {E(GL_PERSPECTIVE_CORRECTION_HINT), E(GL_FASTEST)}), C("glDisable", {E(GL_LIGHTING)}),
          C("glLightModelfv", {E(GL_LIGHT_MODEL_AMBIENT), 0.1f, 0.1f, 0.1f, 1})})
        expected.push_back(c);
    // Eleven calls for each light, with the light itself off. The position has w = 0, which GL
    // takes as a direction, not a point; the spot direction has three values and no w.
    for (GLenum light : {GL_LIGHT0, GL_LIGHT1}) {
        for (const GLCall& c : {C("glDisable", {E(light)}), C("glLightfv", {E(light), E(GL_AMBIENT), 0.1f, 0.1f, 0.1f, 1}),
                                C("glLightfv", {E(light), E(GL_DIFFUSE), 1, 1, 1, 1}),
                                C("glLightfv", {E(light), E(GL_SPECULAR), 1, 1, 1, 1}),
                                C("glLightfv", {E(light), E(GL_POSITION), 0, 0.5, -1, 0}),
                                C("glLightfv", {E(light), E(GL_SPOT_DIRECTION), 0, -0.5, 1}),
                                C("glLightf", {E(light), E(GL_SPOT_EXPONENT), 2}),
                                C("glLightf", {E(light), E(GL_SPOT_CUTOFF), 45}),
                                C("glLightf", {E(light), E(GL_CONSTANT_ATTENUATION), 1.5}),
                                C("glLightf", {E(light), E(GL_LINEAR_ATTENUATION), 0.5}),
                                C("glLightf", {E(light), E(GL_QUADRATIC_ATTENUATION), 0.2f})})
            expected.push_back(c);
    }
    for (const GLCall& c : {C("glMaterialfv", {E(GL_FRONT_AND_BACK), E(GL_AMBIENT), 0.1f, 0.1f, 0.1f, 1}),
                            C("glMaterialfv", {E(GL_FRONT_AND_BACK), E(GL_DIFFUSE), 1, 1, 1, 1}),
                            C("glMaterialfv", {E(GL_FRONT_AND_BACK), E(GL_SPECULAR), 1, 1, 1, 1}),
                            C("glMaterialfv", {E(GL_FRONT_AND_BACK), E(GL_EMISSION), 0, 0, 0, 1}),
                            C("glMaterialf", {E(GL_FRONT_AND_BACK), E(GL_SHININESS), 1})})
        expected.push_back(c);

    EXPECT_TRUE(SameCalls(gl.Take(), expected));
    // Bypass must be off after the defaults, or the repeats below would be sent and caching would
    // be lost for the caller.
    EXPECT_FALSE(layer.GetBypass());
    // The display has existed since before Start, so this counts requests from Initialise and
    // ApplyDefaults together.
    EXPECT_EQ(display.recreated, 1);

    // The state it sent is remembered: sending it again costs nothing.
    layer.Enable(GL_CULL_FACE);
    layer.SetDepthFunc(GL_LEQUAL);
    layer.SetClearColour(0.3f, 0.3f, 0.3f, 1.0f);
    EXPECT_TRUE(gl.Take().empty());
}

TEST_F(ZEGLTest, UnitCountIsTheLargerLimitAndAtLeastEight) {
    struct Case {
        int vertex_units;  // -1: the driver does not answer
        int fixed_units;
        int expected;
    };
    // The result is max(vertex, fixed, 8): 0 and 4 give 8, 4 and 16 give 16, 32 and 4 give 32. A
    // fixed limit the driver does not answer reads as 999 and so wins over 16, while an unanswered
    // vertex limit does not raise the count above 8.
    const Case cases[] = {{0, 4, 8}, {32, 4, 32}, {4, 16, 16}, {8, 8, 8}, {-1, 4, 8}, {16, -1, 999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vertex_units << " vertex units, " << c.fixed_units << " fixed units");
        // Both answers are erased first, so that -1 really leaves the query unanswered and no
        // value remains from AnswerLikeMesa or the row before.
        gl.integers.erase(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS);
        gl.integers.erase(GL_MAX_TEXTURE_UNITS);
        if (c.vertex_units >= 0) gl.integers[GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS] = c.vertex_units;
        if (c.fixed_units >= 0) gl.integers[GL_MAX_TEXTURE_UNITS] = c.fixed_units;
        DebugCapture prints;
        layer.Initialise();
        EXPECT_EQ(layer.GetTextureUnitCount(), c.expected);
        EXPECT_EQ(layer.GetUnitRecordCount(), c.expected);
        EXPECT_TRUE(prints.Has("******** OpenGL Version --> 2.1 Recording"));
        // This line prints the final count and not the driver's own answer: for 0 and 4 it shows
        // 8. The fixed limit in the next check is printed as it was read, or as 999.
        EXPECT_TRUE(prints.Has("******** GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS_ARB --> " + std::to_string(c.expected)));
        EXPECT_TRUE(prints.Has("******** GL_MAX_TEXTURE_UNITS_ARB --> " +
                               std::to_string(c.fixed_units >= 0 ? c.fixed_units : 999)));
    }
}

TEST_F(ZEGLTest, InitialiseReadsLimitsAndSetsEveryRecordUnknown) {
    Start();
    EXPECT_TRUE(layer.IsInitialised());
    EXPECT_EQ(layer.GetMaxModelViewStackDepth(), 32);
    EXPECT_EQ(layer.GetMaxProjectionStackDepth(), 32);
    EXPECT_EQ(layer.GetMaxTextureStackDepth(), 10);
    EXPECT_EQ(layer.GetMaxLights(), 8);
    EXPECT_EQ(layer.GetLightRecordCount(), 8);
    // Eight units are numbered 0 to 7, so 7 is the last valid index and 8 gives null.
    const ZEGL_UnitRecord* unit = layer.GetUnitRecord(7);
    ASSERT_NE(unit, nullptr);
    // -1 means unknown. It has to differ from 0, which is a real GL state: no texture bound, or a
    // target switched off.
    EXPECT_EQ(unit->bound_texture, -1);
    EXPECT_EQ(unit->enabled[1], -1);
    EXPECT_EQ(layer.GetUnitRecord(8), nullptr);
    // A reset also drops what Initialise learned: the unit count falls back to 2 and the extension
    // groups are off until the layer is initialised again.
    layer.ResetCache();
    EXPECT_FALSE(layer.IsInitialised());
    EXPECT_EQ(layer.GetTextureUnitCount(), 2);
    EXPECT_FALSE(layer.HasFramebuffers());
}

TEST_F(ZEGLTest, ExtensionsAreWholeWords) {
    // The near misses carry extra letters after or before the wanted name, so a plain substring
    // search would accept them. Only the last entry is an exact match for a name the engine asks
    // for here.
    gl.SetExtensions("GL_EXT_texture3DX GL_ARB_multitexture_plus XGL_ARB_vertex_buffer_object GL_EXT_framebuffer_object");
    struct Case {
        const char* name;
        bool supported;
    };
    for (const Case& c : {Case{"GL_EXT_texture3D", false}, Case{"GL_ARB_multitexture", false},
                          Case{"GL_ARB_vertex_buffer_object", false}, Case{"GL_EXT_framebuffer_object", true},
                          Case{"GL_EXT_texture3DX", true}, Case{"", false}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.name ? c.name : "(null)");
        EXPECT_EQ(layer.IsExtensionSupported(c.name), c.supported);
    }
    // Without an extension string from the driver, even a name found a moment ago must give false.
    gl.strings.erase(GL_EXTENSIONS);
    EXPECT_FALSE(layer.IsExtensionSupported("GL_EXT_framebuffer_object"));
}

TEST_F(ZEGLTest, AMissingExtensionTurnsItsGroupOffSilently) {
    CountingDisplay display;
    gl.SetExtensions("GL_EXT_framebuffer_object GL_EXT_texture3D");
    // The framebuffer extension is listed but one of its functions cannot be found. The group
    // stays on, and only multisampling is given up, through the display.
    gl.missing_entry_points.insert("glRenderbufferStorageMultisampleEXT");
    Start();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_FALSE(layer.HasVertexBuffers());
    EXPECT_FALSE(layer.HasMultitexture());
    EXPECT_FALSE(layer.HasTextureCompression());
    EXPECT_TRUE(layer.HasFramebuffers());
    EXPECT_TRUE(layer.HasTexture3D());
    // Without multisampled render buffers the display stops asking for them.
    EXPECT_EQ(display.multisample_cleared, 1);

    // Operations of a missing group send nothing.
    layer.SetActiveTexture(3);
    layer.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // 0 here means that nothing was sent because the group is off, not that the buffer was already
    // bound.
    EXPECT_EQ(layer.BindBuffer(GL_ARRAY_BUFFER_ARB, 1), 0);
    GLuint name = 0;
    layer.GenBuffers(1, &name);
    layer.MultiTexCoord2f(GL_TEXTURE0, 1, 1);
    EXPECT_TRUE(gl.Take().empty());
    // The request for unit 3 must not be recorded either, or the layer would believe in a unit
    // that GL never selected.
    EXPECT_EQ(layer.GetActiveTexture(), 0);
}

TEST_F(ZEGLTest, TheBaseLayerHasNoExtensionsToLoad) {
    // Supplies just the overrides needed to create an object of the base class, leaving
    // LoadExtensions as the base defines it.
    struct Bare : ZEGL_Base {
        bool HasFramebuffers() const override { return false; }
        bool HasMultitexture() const override { return false; }
        int32_t GetTextureUnitCount() const override { return 0; }
        int32_t GetMaxLights() const override { return 0; }
    } bare;
    // The base version reports a bad-parameter error under the name cZE_GL, so a derived layer has
    // to bring its own.
    bare.LoadExtensions();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
    EXPECT_EQ(BPC_Error().GetFile(), "cZE_GL");
}

TEST_F(ZEGLTest, CapabilityAboveTheBitmapIsReported) {
    Start();
    DebugCapture prints;
    // 67000 is the first number without a bit and 66999 the last one with it, so the pair pins the
    // limit from both sides: the first prints a message, the second is remembered.
    layer.Disable(67000);
    EXPECT_TRUE(prints.Has("ID is too high for the UID System [67000]"));
    layer.Enable(66999);
    EXPECT_TRUE(layer.IsEnabled(66999));
}

}  // namespace KT_UNITY_FILE
}  // namespace
