/** @file cUI_SceneControl_test.cpp The scene-control element: activating its hosted scene, drawing its buffer, messages passed on. */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "UI_Fakes.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "ZPlaneFixtures.h"
#include "cUI_Ani_Sys.h"
#include "cUI_EVB_S.h"
#include "cUI_Event_Sys.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"
#include "cUI_SceneControl.h"
#include "cUI_System.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;
// Event id of the create block, the 101 of the comments below, typed int32_t to match the id lists
// that Element takes.
constexpr int32_t kCreate = cUI_Message::MESSAGE_ON_CREATE;

// Fixture with an outer scene that holds one scene control, id 1. Tests call Host to give it a
// second scene, or ReloadWithLayer to start over with a layer whose batch can draw it. The raw
// pointers are borrowed: control belongs to the outer scene's element list, while hosted_scene,
// root and child are valid only until the next Attach or ReleaseMembers.
class SceneControls : public zplane::RecordingTest {
protected:
    void SetUp() override {
        zplane::RecordingTest::SetUp();
        // The link is a global pointer to a member of this fixture, which is why TearDown sets it
        // back to null before the member is destroyed.
        UI_SetSceneLink(&link);
        ui.SetCurrentScene(&scene);
        control = new cUI_SceneControl();
        control->SetElementID(cID(K::PCSceneControl, 1));
        control->SetScene(&scene);
        scene.GetElements().push_back(control);
    }
    void TearDown() override {
        // Emptied while the link and the base class's set-up are still in place, in the reverse
        // order of SetUp.
        scene.Reset();
        UI_SetSceneLink(nullptr);
        zplane::RecordingTest::TearDown();
    }
    // A top-level element of `in` with empty sequence blocks of the ids.
    static cUI_Base* Element(cUI_Scene& in, cUI_Base* parent, uint16_t item, const std::vector<int32_t>& ids) {
        auto* e = new cUI_Base();
        e->SetElementID(cID(K::Geometry, item));
        e->SetScene(&in);
        if (parent != nullptr)
            parent->AddChild(e, &in);
        else
            in.GetElements().push_back(e);
        // Set even when ids is empty; the element then has an event system without a single block.
        e->SetEventSystem(new cUI_Event_Sys(e));
        for (int32_t id : ids) {
            const std::vector<uint8_t> bytes =
                WB_BuildMenuEventBlock(static_cast<uint32_t>(id), 0, WB_BuildAniStream({WB_BuildAniCommand(0, 50, 9, 5, {})}));
            cBPC_Reader file(bytes.data(), bytes.size());
            // One block is read per id, each from its own buffer, so two ids make two ReadBlocks
            // calls on the same event system. EXPECT and not ASSERT, since a fatal assertion can't
            // be used in a function that returns a value.
            EXPECT_TRUE(static_cast<cUI_Event_Sys*>(e->GetEventSystem())->ReadBlocks(file, 1)) << file.Why();
        }
        return e;
    }
    // A hosted scene with root 1 (blocks 101 and 40) and its child 2 (block 101), attached with a 32 x 16 buffer.
    void Host() {
        auto hosted = std::make_unique<cUI_Scene>();
        root = Element(*hosted, nullptr, 1, {kCreate, 40});
        child = Element(*hosted, root, 2, {kCreate});
        // The raw pointer has to be taken before the move below, which empties the unique_ptr.
        // Calling Host again points hosted_scene, root and child at the new scene.
        hosted_scene = hosted.get();
        control->Attach(std::move(hosted), "hosted", std::unique_ptr<cZE_FrameBuffer_GL>(cZE_FrameBuffer_GL::New(32, 16, 1)));
    }

    // The scene again with one layer of a textured batch, and a new control in it.
    void ReloadWithLayer() {
        WB_Menu file;
        WB_MenuLayer layer;
        layer.layer = 10;
        layer.batches = {{11001, 0, 4}};
        file.layers.push_back(layer);
        // The earlier control goes with the old elements, so the pointer is stale from here until
        // the new control is made.
        scene.Reset();
        const std::vector<uint8_t> image = WB_BuildMenuFile(file);
        ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "control.mnb"), 1);
        control = new cUI_SceneControl();
        control->SetElementID(cID(K::PCSceneControl, 1));
        control->SetScene(&scene);
        scene.GetElements().push_back(control);
    }
    // glDrawArrays calls of the batch's dynamic pass.
    int DynamicDraws(cZE_ZPlane_Texture* batch) {
        // Throws away the calls recorded so far, so that the count covers DrawDynamic alone.
        gl.Take();
        batch->DrawDynamic();
        int n = 0;
        for (const GLCall& call : gl.Take()) n += call.name == "glDrawArrays" ? 1 : 0;
        return n;
    }

    // Reads the time of the block's animation player. A missing block, or a player of another
    // type, gives -99, which can't be mistaken for the 0 and 1 the tests expect.
    static float Clock(cUI_Base* e, int32_t id) {
        auto* block = dynamic_cast<cUI_EVB_S*>(e->FindEventBlock(id));
        auto* player = block != nullptr ? dynamic_cast<cUI_Ani_Sys*>(&block->GetPlayer()) : nullptr;
        return player != nullptr ? player->GetTime() : -99.0f;
    }

    // Declared before ui and scene, and so destroyed after them.
    FakeSceneLink link;
    cUI_System ui;
    cUI_Scene scene;
    cUI_SceneControl* control = nullptr;
    cUI_Scene* hosted_scene = nullptr;
    cUI_Base* root = nullptr;
    cUI_Base* child = nullptr;
};
}  // namespace

TEST_F(SceneControls, ActivatingStartsTheHostedSceneAsIfJustOpened) {
    // The result is 1 with no scene hosted as well, so it doesn't tell whether anything was
    // started.
    EXPECT_EQ(control->Activate(), 1);  // nothing hosted: nothing more
    Host();
    ASSERT_EQ(control->Activate(), 1);
    // Every create block from clock 0 one step on; other blocks left alone.
    EXPECT_EQ(Clock(root, kCreate), 1.0f);
    EXPECT_EQ(Clock(child, kCreate), 1.0f);
    // 0 and not -99: the block exists but was not stepped.
    EXPECT_EQ(Clock(root, 40), 0.0f);
    EXPECT_EQ(hosted_scene->GetMessages().GetQueueSize(), 1u);  // the create message, for the next frame
    EXPECT_EQ(scene.GetMessages().GetQueueSize(), 0u);
    // Again: a new create message each time.
    ASSERT_EQ(control->Activate(), 1);
    // No frame runs between the two calls, so the first message is still queued and the second
    // joins it.
    EXPECT_EQ(hosted_scene->GetMessages().GetQueueSize(), 2u);
}

TEST_F(SceneControls, AMessageForAControlWithoutBlocksReachesTheHostedRoot) {
    Host();
    scene.GetMessages().SendMessage(40, cID(K::User, 1), control->GetElementID(), cID(), 0, 0, 0, -1);
    // No update runs after SendMessage, so the message is passed on and starts the block within
    // the call.
    EXPECT_TRUE(root->FindEventBlock(40)->IsRunning());

    // With blocks of its own the control keeps its messages.
    root->FindEventBlock(40)->SetRunning(false);
    Element(scene, nullptr, 9, {});
    // An event system is enough to end the forwarding, even though no block has been read into it.
    control->SetEventSystem(new cUI_Event_Sys(control));
    scene.GetMessages().SendMessage(40, cID(K::User, 1), control->GetElementID(), cID(), 0, 0, 0, -1);
    EXPECT_FALSE(root->FindEventBlock(40)->IsRunning());
}

TEST_F(SceneControls, DrawsItsHostedBufferOnlyWithEverythingInPlace) {
    struct Case {
        const char* what;
        bool host;
        uint32_t flags;
        bool drawn;
        GLenum blend_src;
    };
    // The blend source separates the two undrawn rows: GL_ONE with nothing hosted, GL_SRC_ALPHA
    // with the show flag clear.
    const Case cases[] = {
        {"nothing hosted", false, cUI_SceneControl::CF_SHOW, false, GL_ONE},
        {"show flag clear", true, 0, false, GL_SRC_ALPHA},
        {"hosted and shown", true, cUI_SceneControl::CF_SHOW, true, GL_ONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new control for each row, so no buffer or blend state carries over from the row
        // before.
        ReloadWithLayer();
        if (c.host) Host();
        control->SetControlFlags(c.flags);
        control->SetChangeFlags(cUI_Base::CH_MATRIX);
        // The result is 1 in all three rows, drawn or not; the dynamic buffer is what tells them
        // apart.
        EXPECT_EQ(control->Draw(), 1);
        EXPECT_EQ(control->GetDynamicBuffer() != 0, c.drawn);
        EXPECT_EQ(control->GetBlendSrc(), c.blend_src);
        if (c.drawn) {
            EXPECT_EQ(control->GetTexture(), control->GetFrameBuffer()->GetTexture());
            EXPECT_EQ(control->Draw(), 0) << "nothing changed";
        }
    }
}

TEST_F(SceneControls, ResetFreesWhatWasAttachedAndCopiesTakeOnlyTheShowFlag) {
    Host();
    // Cleared so that the copy's flag can be told from the set flag that ReleaseMembers leaves,
    // checked further down.
    control->SetControlFlags(0);
    // The copy is put into no scene, so the unique_ptr owns it.
    std::unique_ptr<cUI_Base> copy(control->Clone());
    auto* c = dynamic_cast<cUI_SceneControl*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetControlFlags() & cUI_SceneControl::CF_SHOW, 0u);
    EXPECT_EQ(c->GetHostedScene(), nullptr);
    EXPECT_EQ(c->GetTexture(), nullptr) << "the original's buffer texture is not the copy's";
    control->ReleaseMembers();
    EXPECT_EQ(control->GetHostedScene(), nullptr);
    EXPECT_EQ(control->GetFrameBuffer(), nullptr);
    EXPECT_TRUE(control->GetSceneName().empty());
    EXPECT_NE(control->GetControlFlags() & cUI_SceneControl::CF_SHOW, 0u);
    EXPECT_EQ(control->GetWidth(), 500);
}

TEST_F(SceneControls, AttachingKeepsTheElementsOwnSizeAndShowFlag) {
    // 64 x 32 differs from the 32 x 16 buffer that Host attaches, so a size taken over from the
    // buffer would show.
    control->SetWidth(64);
    control->SetHeight(32);
    control->SetControlFlags(0);
    Host();
    EXPECT_EQ(control->GetWidth(), 64);
    EXPECT_EQ(control->GetHeight(), 32);
    EXPECT_EQ(control->GetControlFlags(), 0u);
    ASSERT_NE(control->GetFrameBuffer(), nullptr);
    EXPECT_EQ(control->GetTexture(), control->GetFrameBuffer()->GetTexture());
    // Attaching again frees what the first attach handed over and takes the new buffer's texture.
    Host();
    EXPECT_EQ(control->GetHostedScene(), hosted_scene);
    EXPECT_EQ(control->GetTexture(), control->GetFrameBuffer()->GetTexture());
    EXPECT_EQ(control->GetWidth(), 64);
}

TEST_F(SceneControls, AControlThatCanNoLongerShowItsSceneLeavesNothingForItsBatchToDraw) {
    struct Case {
        const char* what;
        // A plain function pointer; the lambdas in the table convert to it because they capture
        // nothing.
        void (*stop)(cUI_SceneControl&);
        bool shows_again;  // with the show flag back on
    };
    const Case cases[] = {
        {"show flag cleared", [](cUI_SceneControl& c) { c.SetControlFlags(0); }, true},
        {"members released", [](cUI_SceneControl& c) { c.ReleaseMembers(); }, false},
        {"attached again without a buffer", [](cUI_SceneControl& c) { c.Attach(nullptr, "none", nullptr); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReloadWithLayer();
        Host();
        scene.GetLayerSystem().AssignBatch(control);
        cZE_ZPlane_Texture* batch = control->GetBatch();
        ASSERT_NE(batch, nullptr);
        control->SetChangeFlags(cUI_Base::CH_MATRIX);
        ASSERT_EQ(control->Draw(), 1);
        // The batch has to draw the control once first, otherwise the zero counts below would
        // prove nothing.
        ASSERT_EQ(DynamicDraws(batch), 1);

        c.stop(*control);
        // No change flag is set after the stop: Draw finds out by itself that the control can't be
        // shown.
        control->Draw();
        EXPECT_EQ(DynamicDraws(batch), 0);
        control->Draw();  // still nothing, and no fault drawing again
        EXPECT_EQ(DynamicDraws(batch), 0);

        control->SetControlFlags(cUI_SceneControl::CF_SHOW);
        control->Draw();
        // Only the first row still has its scene and buffer, so setting the flag brings back 1
        // draw there and 0 in the other two.
        EXPECT_EQ(DynamicDraws(batch), c.shows_again ? 1 : 0) << "drawn afresh without being told";
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
