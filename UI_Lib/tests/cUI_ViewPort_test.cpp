/** @file cUI_ViewPort_test.cpp Viewports: their record, scene instance, state nodes, bitmap hand-over, rendering and turns. */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RM_SceneLoaders.h"
#include "UI_Fakes.h"
#include "UI_SceneFixtures.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "UI_WidgetFixture.h"
#include "WB_AniStreamWriter.h"
#include "WB_MenuWriter.h"
#include "WB_SceneWriter.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cBPC_TypeID_System.h"
#include "cNDS_Prime.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cUI_Ani_Sys.h"
#include "cUI_Ani_VP_Animate.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cUI_ViewPort.h"
#include "cZE_Animation.h"
#include "cZE_Camera.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_Instance.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;
// Resource numbers that the fixture registers. Tests that need a missing scene use numbers outside
// this set, such as 99 and 77.
constexpr uint16_t kSceneNumber = 40;
constexpr uint16_t kOtherSceneNumber = 41;
constexpr uint16_t kAnimationNumber = 50;
constexpr uint16_t kTextureNumber = 60;

// A viewport that counts its renders and, when idle, waits for its turn as a 3D widget does.
class CountingViewport : public cUI_ViewPort {
public:
    // True makes the viewport render in each pass. False leaves it to wait for its turn, unless it
    // has no frame buffer yet.
    bool NeedsRender() override { return !idle; }
    void Render() override {
        // Counted before the base class runs, so a call that returns early without drawing still
        // counts as a render.
        ++renders;
        cUI_ViewPort::Render();
    }
    // Passed to the element kind table by the test of turns, so that loading a menu builds this
    // class for its viewport records. The new object belongs to whoever calls it.
    static cUI_Base* Create() { return new CountingViewport(); }
    bool idle = false;
    int renders = 0;
};

// A scene holds at least one mesh below its root: a small box.
void AddBox(WB_Scene& file, WB_SceneNode& on) {
    // The mesh is tied to its node by the key 10, which both entries have to share. Both lists are
    // assigned, not appended to, so a second call on the same scene still leaves one box.
    WB_SceneMesh box;
    box.number = 1;
    box.key = 10;
    box.parts.push_back(WB_MeshBox(1, 1, 1));
    file.meshes = {box};
    on.meshes = {{10, {0}}};
}

// A scene whose nodes carry the state names, and one camera of its own on the last node.
WB_Scene StateScene() {
    // Six nodes: a root, four with state names and "eye". "State_1_State_3" holds two state texts
    // on purpose, so that a test can see one node listed twice.
    WB_Scene file;
    WB_SceneCamera camera;
    camera.key = 7;
    camera.fov = 30;
    file.cameras = {camera};
    const char* names[] = {"root", "State_0", "State_1", "State_2", "State_1_State_3", "eye"};
    // Node keys count from 1. The first node gets key 1 and no parent, and the other five name
    // that key as their parent, so the tree is one level deep.
    uint16_t n = 1;
    for (const char* name : names) {
        WB_SceneNode node;
        node.name = name;
        node.key = WB_SceneNodeKey(n);
        if (n > 1) node.parent = WB_SceneNodeKey(1);
        ++n;
        file.nodes.push_back(node);
    }
    // Has to follow the loop, because it picks the last node pushed, "eye". The key 7 is the one
    // given to the camera above.
    file.nodes.back().cameras = {7};
    AddBox(file, file.nodes.back());
    return file;
}

// Fixture with two scenes, an animation and a texture held as loaded resources. Its link notes
// each frame buffer asked for in `link.asked`, which lets the tests count requests without a
// window.
class ViewPorts : public UI_WidgetTestOf<FakeBufferLink> {
protected:
    void SetUp() override {
        // The base fixture is set up first, since the menu scene and resource manager used below
        // come from it.
        UI_WidgetTestOf<FakeBufferLink>::SetUp();
        AddSceneResource(rm, kSceneNumber, StateScene());
        WB_Scene plain;
        WB_SceneNode only;
        only.name = "only";
        only.key = WB_SceneNodeKey(1);
        WB_SceneNode part;
        part.name = "part";
        part.key = WB_SceneNodeKey(2);
        part.parent = only.key;
        // The box is added before the nodes are copied into `plain`. Added afterwards, it would
        // reach only the local `part` and the scene would have no mesh.
        AddBox(plain, part);
        plain.nodes = {only, part};
        AddSceneResource(rm, kOtherSceneNumber, plain);
        animation.Initialise();
        // The driver carries a node name of the first scene, so a bound animation shows up as a
        // driver on "State_0". The second scene has no node of that name.
        animation.AddDriver("State_0");
        cRM_Resource* a = rm.CreateResource(1, kAnimationNumber, RESOURCE_ZANIMATION, "spin.zan");
        ASSERT_NE(a, nullptr);
        // The resource gets the address of a fixture member and not a heap object, so the pointer
        // has to be taken back before the manager frees what it holds.
        a->SetLoaded(&animation);
        cRM_Resource* t = rm.CreateResource(1, kTextureNumber, RESOURCE_ZTEXTURE, "shirt.dds");
        ASSERT_NE(t, nullptr);
        t->SetLoaded(&shirt);
    }
    void TearDown() override {
        // The elements go first, while the animation and texture they may point to are still
        // registered.
        scene.Reset();
        // The test's own objects: the resource manager must not free them.
        for (uint16_t n : {kAnimationNumber, kTextureNumber}) {
            const int32_t kind = n == kAnimationNumber ? RESOURCE_ZANIMATION : RESOURCE_ZTEXTURE;
            // The check for null matters when SetUp stopped at one of its assertions: the
            // tear-down still runs, and a resource may not have been created.
            if (cRM_Resource* r = rm.FindResource(cID(static_cast<uint16_t>(kind), n))) r->SetLoaded(nullptr);
        }
        UI_WidgetTestOf<FakeBufferLink>::TearDown();
    }
    // Builds the menu record of one viewport. Item 3, for example, stands at x 300, y 100 and is
    // 48 high; the width stays as WidgetNode leaves it, and the tests expect 64.
    static WB_MenuNode ViewNode(uint16_t item, uint16_t scene_number, const WB_MenuViewportBlock& block = {}) {
        WB_MenuNode n = WidgetNode(K::PCViewPort, item, scene_number, WB_BuildMenuViewportBlock(block));
        n.x = 100.0f * item;
        n.y = 100;
        n.height = 48;
        return n;
    }
    // One viewport command read from its record into a sequence on `element`.
    cUI_Ani_VP_Animate* ReadAnimate(cUI_Ani_Sys& sequence, cUI_Base* element, int16_t start, int16_t end, bool reverse,
                                    float offset, uint32_t camera, float fov) {
        sequence.SetElement(element);
        const uint32_t animation_id = cID(RESOURCE_ZANIMATION, kAnimationNumber).GetValue();
        const std::vector<uint8_t> stream = WB_BuildAniStream(
            {WB_BuildAniCommand(start, end, 6, 36, WB_AniVPAnimatePayload(animation_id, reverse, offset, camera, fov))});
        cBPC_Reader file(stream.data(), stream.size());
        // The stream opens with its command count, which has to be taken off the reader before the
        // sequence reads the commands themselves.
        const uint32_t count = file.U32("count");
        EXPECT_TRUE(sequence.Read(file, count)) << file.Why();
        // The command just read is the last in the sequence. The cast gives null for a command of
        // another kind, so callers assert on the result before using it.
        return dynamic_cast<cUI_Ani_VP_Animate*>(sequence.GetCommand(sequence.GetCommandCount() - 1));
    }
    // Null both when no element has this ID and when the element is not a viewport.
    cUI_ViewPort* View(uint16_t item) { return dynamic_cast<cUI_ViewPort*>(scene.FindElementByID(cID(K::PCViewPort, item))); }
    // The resource's own scene, for comparison with a viewport's instance. The number has to be a
    // registered one, because the lookup is not checked for null.
    const cZE_Scene* Loaded(uint16_t number) {
        return static_cast<const cZE_Scene*>(rm.FindResource(cID(RESOURCE_ZSCENE, number))->GetLoaded());
    }

    // Both objects are lent to the resource manager by address, and TearDown takes them back
    // before they are destroyed.
    cZE_Animation animation;
    cZE_Texture shirt;
};

TEST_F(ViewPorts, TheRecordFillsTheFieldsAndTheSceneIsAnInstanceNamedAfterTheElement) {
    // Record options against the view flags they give. Options 0 still set the empty scene and
    // aspect divide flags, and bit 1 adds the transparent clear. The row with all bits set shows
    // that unknown option bits bring in no further flags.
    const struct {
        uint32_t options;
        uint32_t flags;
    } cases[] = {
        {0, cUI_ViewPort::VF_EMPTY_SCENE | cUI_ViewPort::VF_CAMERA_ASPECT_DIVIDE},
        {1, cUI_ViewPort::VF_RESET & ~cUI_ViewPort::VF_CLEAR_TRANSPARENT},
        {2, cUI_ViewPort::VF_EMPTY_SCENE | cUI_ViewPort::VF_CLEAR_TRANSPARENT | cUI_ViewPort::VF_CAMERA_ASPECT_DIVIDE},
        {0xFFFFFFFFu, cUI_ViewPort::VF_RESET | cUI_ViewPort::VF_INTERFACE_OVERRIDE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        WB_MenuViewportBlock block;
        block.spare_value = 0.5f;
        block.line_width = 3;
        block.field_of_view = 60;
        block.camera_id = 0x43410007u;
        block.state_index = 2;
        block.options = c.options;
        LoadMenu({ViewNode(3, kSceneNumber, block)});
        // Looked up again after each load, since every pass of the loop loads a new menu with new
        // elements.
        cUI_ViewPort* v = View(3);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetViewFlags(), c.flags);
        EXPECT_FLOAT_EQ(v->GetSpareValue(), 0.5f);
        EXPECT_FLOAT_EQ(v->GetLineWidth(), 3);
        EXPECT_FLOAT_EQ(v->GetFieldOfView(), 60);
        EXPECT_EQ(v->GetCameraID().GetValue(), 0x43410007u);
        EXPECT_EQ(v->GetStateIndex(), 2);
        EXPECT_EQ(v->GetWidth(), 64);
        ASSERT_NE(v->Get3DScene(), nullptr);
        EXPECT_NE(v->Get3DScene(), Loaded(kSceneNumber)) << "its own instance, not the resource's scene";
        EXPECT_EQ(v->Get3DScene()->GetNodeCount(), Loaded(kSceneNumber)->GetNodeCount());
        // The ID is printed as a signed number, so an ID with its top bit set would give a name
        // with a minus sign.
        const std::string name = "ZEScene " + std::to_string(static_cast<int32_t>(cID(K::PCViewPort, 3).GetValue()));
        EXPECT_STREQ(v->Get3DScene()->GetName().c_str(), name.c_str());
        EXPECT_NE(v->Get3DScene()->GetFlags() & cUI_ViewPort::SCENE_IN_VIEWPORT, 0u);
        EXPECT_EQ(v->Get3DScene()->GetFlags() & cZE_Scene::FLAG_EXTRA_STEP, 0u);
        EXPECT_EQ(v->GetAnimation(), nullptr);
        EXPECT_EQ(v->IsEnabled(), 1);
        EXPECT_EQ(v->IsViewport(), 1);
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    }
}

TEST_F(ViewPorts, AMissingSceneResourceDrawsNothingAndIsNotEnabledWithoutAnError) {
    // No scene is registered under 99, so the record names a resource that cannot be found.
    LoadMenu({ViewNode(1, 99)});
    cUI_ViewPort* v = View(1);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Get3DScene(), nullptr);
    EXPECT_EQ(v->IsEnabled(), 0);
    // Two frames are run, so that a buffer request made only in the second one would be noticed
    // too.
    scene.Update();
    scene.Update();
    EXPECT_TRUE(link.asked.empty()) << "no frame buffer without a scene";
    EXPECT_EQ(v->GetFrameBuffer(), nullptr);
    EXPECT_EQ(v->GetTexture(), nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(ViewPorts, AFullyTransparentViewportIsNotEnabledAndDoesNotRender) {
    LoadMenu({ViewNode(1, kSceneNumber)});
    cUI_ViewPort* v = View(1);
    ASSERT_NE(v, nullptr);
    cZE_QuadColours clear = v->GetColourBlock();
    // Component 0 of a corner is its alpha. The other components stay as they were, so
    // transparency alone decides the outcome.
    for (auto& corner : clear.corner) corner[0] = 0;
    v->SetCornerColours(clear);
    EXPECT_EQ(v->IsEnabled(), 0);
    // The camera's field of view serves as a marker: a value of 1 that survives Render shows that
    // the scene was not drawn.
    cZE_Camera* camera = v->Get3DScene()->GetActiveCamera()->GetCamera();
    camera->SetFieldOfView(1);  // a render gives it the viewport's 45
    v->Render();
    EXPECT_EQ(v->GetFrameBuffer(), nullptr);
    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 1);
    // One corner seen again is enough.
    clear.corner[2][0] = 1;
    v->SetCornerColours(clear);
    EXPECT_EQ(v->IsEnabled(), 1);
    v->Render();
    EXPECT_NE(v->GetFrameBuffer(), nullptr);
    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 45);
}

TEST_F(ViewPorts, TheStateIndexHidesOneStateNodeAndAnIndexOutsideTheListHidesNone) {
    LoadMenu({ViewNode(1, kSceneNumber)});
    cUI_ViewPort* v = View(1);
    ASSERT_NE(v, nullptr);
    const cZE_Scene& s = *v->Get3DScene();
    cZE_Node* s0 = s.FindNode("State_0");
    cZE_Node* s1 = s.FindNode("State_1");
    cZE_Node* s2 = s.FindNode("State_2");
    cZE_Node* s13 = s.FindNode("State_1_State_3");
    // Listed in node order, once for each state text a name holds.
    ASSERT_EQ(v->GetStateNodes(), (std::vector<cZE_Node*>{s0, s1, s2, s13, s13}));
    // The index picks a place in the list {State_0, State_1, State_2, State_1_State_3,
    // State_1_State_3}, not the digit in a name. So 3 and 4 both hide the last node, while 5 is
    // one past the end and hides nothing.
    const struct {
        int32_t index;
        bool shown[4];  // State_0, State_1, State_2, State_1_State_3
    } cases[] = {
        {2, {true, true, false, true}},   {0, {false, true, true, true}}, {3, {true, true, true, false}},
        {4, {true, true, true, false}},   {5, {true, true, true, true}},  {-2, {true, true, true, true}},
        {1000, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // All four start hidden, so a node found visible afterwards was switched on by this render
        // and is not left over from the previous row.
        for (cZE_Node* n : {s0, s1, s2, s13}) n->SetFlag(cZE_Node::FLAG_VISIBLE, false);
        v->SetStateIndex(c.index);
        v->Render();
        const cZE_Node* nodes[] = {s0, s1, s2, s13};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(nodes[i]->IsVisible(), c.shown[i]) << nodes[i]->GetName().c_str();
    }
    // -1 leaves the nodes as they are.
    s1->SetFlag(cZE_Node::FLAG_VISIBLE, false);
    // Unlike -2 or 1000, which show every state node, -1 skips the step altogether: the node
    // hidden by hand stays hidden, and State_0 stays visible from the last row.
    v->SetStateIndex(-1);
    v->Render();
    EXPECT_FALSE(s1->IsVisible());
    EXPECT_TRUE(s0->IsVisible());
}

TEST_F(ViewPorts, TheCameraOverridesReachTheActiveCameraEachRender) {
    LoadMenu({ViewNode(1, kSceneNumber)});
    cUI_ViewPort* v = View(1);
    ASSERT_NE(v, nullptr);
    cZE_Scene& s = *v->Get3DScene();
    ASSERT_EQ(s.GetCameraInstances().size(), 1u);
    // The scene has two cameras to choose from: the one from its file, found by ID, and the
    // default one, used when the ID matches nothing.
    cZE_Camera* file_camera = s.GetCameraInstances()[0]->GetCamera();
    cZE_Camera* fallback = s.GetDefaultCamera()->GetCamera();
    const cID file_id = file_camera->GetID();
    // An empty ID, number 0 and number 99 all fall back to the default camera; only the file
    // camera's exact ID selects it. The rows without the transparent clear flag expect an opaque
    // clear, alpha 255.
    const struct {
        cID camera;
        uint32_t flags;
        float fov, aspect;
        cZE_Camera* active;
        uint8_t clear_alpha;
        bool aspect_divide;
    } cases[] = {
        {cID(), cUI_ViewPort::VF_RESET, 45, -1, fallback, 0, true},
        {file_id, cUI_ViewPort::VF_RESET, 20, 1.5f, file_camera, 0, true},
        {cID(file_id.GetTypeIndex(), 0), cUI_ViewPort::VF_OWN_BUFFER, 70, 2, fallback, 255, false},
        {cID(file_id.GetTypeIndex(), 99), cUI_ViewPort::VF_OWN_BUFFER | cUI_ViewPort::VF_CAMERA_ASPECT_DIVIDE, 10, -1,
         fallback, 255, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fov);
        // Each row starts from the default camera, so the file camera chosen in the second row
        // cannot carry over into the third.
        s.UseDefaultCamera();
        v->SetCameraID(c.camera);
        v->SetViewFlags(c.flags);
        v->SetFieldOfView(c.fov);
        v->SetAspectOverride(c.aspect);
        v->Render();
        ASSERT_NE(s.GetActiveCamera(), nullptr);
        cZE_Camera* active = s.GetActiveCamera()->GetCamera();
        EXPECT_EQ(active, c.active);
        EXPECT_FLOAT_EQ(active->GetFieldOfView(), c.fov);
        EXPECT_FLOAT_EQ(active->GetAspectOverride(), c.aspect);
        EXPECT_EQ(active->GetColour()[0], c.clear_alpha);
        // The three colour components are joined with OR, so the result is 0 only when each of
        // them is 0.
        EXPECT_EQ(active->GetColour()[1] | active->GetColour()[2] | active->GetColour()[3], 0);
        EXPECT_EQ((active->GetCameraFlags() & cZE_Camera::FLAG_ASPECT_DIVIDE) != 0, c.aspect_divide);
    }
}

TEST_F(ViewPorts, AnOwnBufferIsMadeOnceForEachSizeAndAScreenViewportMakesNone) {
    // The second block ends in options 0, which leave out the own buffer flag, so viewport 2 draws
    // straight to the screen.
    LoadMenu({ViewNode(1, kSceneNumber), ViewNode(2, kSceneNumber, {1, 1, 45, 0, -1, 0})});
    cUI_ViewPort* own = View(1);
    cUI_ViewPort* screen = View(2);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(screen, nullptr);
    own->Render();
    own->Render();
    // Two renders at the same size give one request: the buffer of the first is used again by the
    // second.
    ASSERT_EQ(link.asked.size(), 1u);
    EXPECT_FLOAT_EQ(link.asked[0].w, 64);
    EXPECT_FLOAT_EQ(link.asked[0].h, 48);
    EXPECT_FLOAT_EQ(link.asked[0].samples, 4);
    ASSERT_NE(own->GetFrameBuffer(), nullptr);
    EXPECT_EQ(own->GetTexture(), own->GetFrameBuffer()->GetTexture());
    EXPECT_EQ(own->Get3DScene()->GetRenderTarget(), own->GetFrameBuffer());
    // A new width makes the buffer unfit, so the next render asks for a second one at 80 by 48.
    own->SetWidth(80);
    own->Render();
    ASSERT_EQ(link.asked.size(), 2u);
    EXPECT_FLOAT_EQ(link.asked[1].w, 80);
    EXPECT_EQ(own->GetFrameBuffer()->GetWidth(), 80);
    // The scene's pass releases it: the texture goes too, and the next render makes it again.
    own->ReleaseFrameBuffer();
    EXPECT_EQ(own->GetFrameBuffer(), nullptr);
    EXPECT_EQ(own->GetTexture(), nullptr);
    own->Render();
    EXPECT_EQ(link.asked.size(), 3u);
    // Sized to nothing, it keeps no buffer, asks for none and draws nothing.
    own->SetHeight(0);
    cZE_Camera* own_camera = own->Get3DScene()->GetActiveCamera()->GetCamera();
    // The marker value again: a render would overwrite it with the viewport's own field of view.
    own_camera->SetFieldOfView(1);
    own->Render();
    EXPECT_EQ(own->GetFrameBuffer(), nullptr);
    EXPECT_EQ(own->Get3DScene()->GetRenderTarget(), nullptr) << "the released buffer is not left with the scene";
    EXPECT_FLOAT_EQ(own_camera->GetFieldOfView(), 1) << "nothing rendered";
    EXPECT_EQ(link.asked.size(), 3u);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);

    // Straight to the screen: the camera gets the element's rectangle in pixels, centred on its position as its
    // quad is.
    screen->Render();
    EXPECT_EQ(link.asked.size(), 3u);
    EXPECT_EQ(screen->GetFrameBuffer(), nullptr);
    EXPECT_FALSE(screen->HasReadyFrameBuffer());
    const cZE_Camera* camera = screen->Get3DScene()->GetActiveCamera()->GetCamera();
    EXPECT_NE(camera->GetCameraFlags() & cZE_Camera::FLAG_VIEWPORT_PIXELS, 0);
    const ZVec3f at = screen->GetPositionEx(false);
    // The rectangle is left, top, right, bottom. Half of the 64 by 48 element is 32 by 24, taken
    // off and added to the position.
    EXPECT_FLOAT_EQ(camera->GetViewportRect()[0], at.x - 32);
    EXPECT_FLOAT_EQ(camera->GetViewportRect()[1], at.y - 24);
    EXPECT_FLOAT_EQ(camera->GetViewportRect()[2], at.x + 32);
    EXPECT_FLOAT_EQ(camera->GetViewportRect()[3], at.y + 24);
}

TEST_F(ViewPorts, IdleViewportsRenderInTurnAndANewlyShownOneRendersAtOnce) {
    // Viewports 1-3 are idle, as a 3D widget is between changes; viewport 4 renders every frame.
    UI_RegisterElementKind({K::PCViewPort, cUI_ViewPort::RECORD_SIZE, CountingViewport::Create, cUI_ViewPort::Load});
    // The load has to come after the registration above, since the elements are created during the
    // load. Otherwise the casts below would give null.
    LoadMenu({ViewNode(1, kSceneNumber), ViewNode(2, kSceneNumber), ViewNode(3, kOtherSceneNumber), ViewNode(4, kSceneNumber)});
    CountingViewport* views[4];
    for (uint16_t i = 0; i < 4; ++i) {
        views[i] = dynamic_cast<CountingViewport*>(View(static_cast<uint16_t>(i + 1)));
        ASSERT_NE(views[i], nullptr);
        views[i]->idle = i < 3;
    }
    EXPECT_TRUE(View(4)->NeedsRender());
    // Runs one viewport pass and returns the numbers of the viewports that rendered. The digits
    // are in viewport order, not in the order of rendering: "14" means that 1 and 4 rendered.
    auto frame = [&]() {
        std::string rendered;
        for (int i = 0; i < 4; ++i) views[i]->renders = 0;
        scene.ViewportPass();
        for (int i = 0; i < 4; ++i)
            if (views[i]->renders != 0) rendered += std::to_string(i + 1);
        return rendered;
    };
    // The first frame makes every buffer; then one idle viewport a frame, the least recently rendered first.
    EXPECT_EQ(frame(), "1234");
    // All buffers now exist, so having none is no longer a reason to render. Viewport 4 always
    // renders, and one of 1 to 3 joins it.
    EXPECT_EQ(frame(), "14");
    EXPECT_EQ(frame(), "24");
    EXPECT_EQ(frame(), "34");
    EXPECT_EQ(frame(), "14");
    EXPECT_EQ(views[3]->GetRenderStamp(), 0u) << "a viewport that always renders takes no turn";
    // A viewport whose buffer was given up renders in the next frame besides the one whose turn it is.
    views[0]->ReleaseFrameBuffer();
    // Viewport 2 has the turn, as 1 and 3 both rendered after it. Viewport 1 comes in only because
    // its buffer is missing, and does not use up the turn.
    EXPECT_EQ(frame(), "124");
    // Hidden, viewport 3 gives up its buffer; shown again, it renders.
    views[2]->SetVisible(0);
    // Viewport 3 has waited longest, but a hidden viewport takes no turn, so it passes to viewport
    // 1.
    EXPECT_EQ(frame(), "14");
    EXPECT_EQ(views[2]->GetFrameBuffer(), nullptr);
    views[2]->SetVisible(1);
    // Viewport 3 lacks a buffer and is also the least recently rendered, so both reasons fall on
    // it and no second idle viewport joins.
    EXPECT_EQ(frame(), "34");
    EXPECT_NE(views[2]->GetFrameBuffer(), nullptr);
    // Viewport 2 last rendered in the "124" frame, before the latest renders of 1 and 3, so it is
    // next.
    EXPECT_EQ(frame(), "24");
}

TEST_F(ViewPorts, TheBitmapHandOverSetsSceneAnimationAndTextures) {
    LoadMenu({ViewNode(1, kSceneNumber)});
    cUI_ViewPort* v = View(1);
    ASSERT_NE(v, nullptr);
    const cZE_Scene* first = v->Get3DScene();
    // The picture carries resource IDs in its words: one for the scene, one for the animation,
    // then one for each texture slot.
    cUI_Picture picture;
    picture.words[cUI_ViewPort::PICTURE_SCENE] = static_cast<int32_t>(cID(RESOURCE_ZSCENE, kSceneNumber).GetValue());
    picture.words[cUI_ViewPort::PICTURE_ANIMATION] = static_cast<int32_t>(cID(RESOURCE_ZANIMATION, kAnimationNumber).GetValue());
    // Only slot 2 is filled, so override 2 has to be the texture while override 0 stays null.
    picture.words[cUI_ViewPort::PICTURE_TEXTURES + 2] = static_cast<int32_t>(cID(RESOURCE_ZTEXTURE, kTextureNumber).GetValue());
    EXPECT_EQ(v->OnSetBitmap(picture), 1);
    EXPECT_EQ(v->Get3DScene(), first) << "the same scene ID keeps the instance";
    EXPECT_EQ(v->GetAnimation(), &animation);
    EXPECT_EQ(v->Get3DScene()->GetAnimation(), &animation);
    EXPECT_NE(v->Get3DScene()->FindNode("State_0")->GetDriver(), nullptr) << "bound to the scene's nodes";
    EXPECT_EQ(v->Get3DScene()->GetRenderList().GetTextureOverride(2), &shirt);
    EXPECT_EQ(v->Get3DScene()->GetRenderList().GetTextureOverride(0), nullptr);

    // Another scene: a new instance without the old animation's binding.
    picture.words[cUI_ViewPort::PICTURE_SCENE] = static_cast<int32_t>(cID(RESOURCE_ZSCENE, kOtherSceneNumber).GetValue());
    // The word is cleared so that the new scene comes without an animation; the old one must not
    // stay attached to the viewport.
    picture.words[cUI_ViewPort::PICTURE_ANIMATION] = 0;
    EXPECT_EQ(v->OnSetBitmap(picture), 1);
    ASSERT_NE(v->Get3DScene(), nullptr);
    EXPECT_NE(v->Get3DScene()->FindNode("only"), nullptr);
    EXPECT_EQ(v->GetAnimation(), nullptr);
    EXPECT_EQ(v->Get3DScene()->GetAnimation(), nullptr);
    // The nodes of this scene are "only" and "part". Neither holds a state text, so the list left
    // from the first scene has to be emptied.
    EXPECT_TRUE(v->GetStateNodes().empty());

    // No scene: nothing shown, the quad given back.
    picture.words[cUI_ViewPort::PICTURE_SCENE] = 0;
    EXPECT_EQ(v->OnSetBitmap(picture), 0);
    EXPECT_EQ(v->Get3DScene(), nullptr);
    EXPECT_EQ(v->IsEnabled(), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(ViewPorts, BoundToTheEmptySceneFieldItMakesAnEmptySceneWhenItRenders) {
    WB_MenuNode node = ViewNode(1, 0);
    // The field number goes above the low six bits of the binding key.
    node.binding.key = cUI_ViewPort::EMPTY_SCENE_FIELD << 6;
    LoadMenu({node});
    cUI_ViewPort* v = View(1);
    ASSERT_NE(v, nullptr);
    // Loading alone makes no scene here. It appears at the first Render, and a hand-over without a
    // scene does not make one either.
    EXPECT_EQ(v->Get3DScene(), nullptr);
    cUI_Picture none;
    EXPECT_EQ(v->OnSetBitmap(none), 0);
    v->Render();
    ASSERT_NE(v->Get3DScene(), nullptr);
    EXPECT_EQ(v->Get3DScene()->GetNodeCount(), 1) << "only the root its camera needs";
    const std::string name = "ZEScene " + std::to_string(static_cast<int32_t>(v->GetElementID().GetValue()));
    EXPECT_STREQ(v->Get3DScene()->GetName().c_str(), name.c_str());
    EXPECT_EQ(v->Get3DScene()->GetDefaultCamera()->GetCamera()->GetColour()[0], 255);
    // Without view flag 0 it stays empty.
    v->OnSetBitmap(none);
    // The hand-over just above takes away the scene made by the first render. With the flag
    // cleared as well, Render has no leave to make another.
    v->SetViewFlags(v->GetViewFlags() & ~cUI_ViewPort::VF_EMPTY_SCENE);
    v->Render();
    EXPECT_EQ(v->Get3DScene(), nullptr);
}

TEST_F(ViewPorts, UnbindDropsAFinishedAnimationUnlessAskedToKeepIt) {
    LoadMenu({ViewNode(1, kSceneNumber)});
    cUI_ViewPort* v = View(1);
    ASSERT_NE(v, nullptr);
    // An animation is dropped only when its clock is stopped and the keep flag is not set. The
    // third row has a running clock, so the animation stays even without the flag.
    const struct {
        bool keep, clock_stopped, kept;
    } cases[] = {{false, true, false}, {true, true, true}, {false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.keep) + std::to_string(c.clock_stopped));
        // Set again for each row, because the row before may have dropped it.
        v->SetAnimation(&animation, cID(RESOURCE_ZANIMATION, kAnimationNumber));
        v->SetViewFlags(c.keep ? (v->GetViewFlags() | cUI_ViewPort::VF_KEEP_ANIMATION)
                               : (v->GetViewFlags() & ~cUI_ViewPort::VF_KEEP_ANIMATION));
        v->Get3DScene()->SetFlag(cZE_Scene::FLAG_CLOCK_STOPPED, c.clock_stopped);
        v->Unbind();
        EXPECT_EQ(v->GetAnimation() != nullptr, c.kept);
        // The keep flag holds for one Unbind only: it is cleared whether or not it was needed, so
        // a later Unbind may drop the animation.
        EXPECT_EQ(v->GetViewFlags() & cUI_ViewPort::VF_KEEP_ANIMATION, 0u);
        // Dropping has to clear the ID and unbind the nodes too, or a node would go on holding a
        // driver of an animation the viewport no longer has.
        if (!c.kept) {
            EXPECT_FALSE(v->GetAnimationID().GetValue() != 0);
            EXPECT_EQ(v->Get3DScene()->FindNode("State_0")->GetDriver(), nullptr);
        }
    }
}

TEST_F(ViewPorts, ACopyHasItsOwnInstanceOfTheSameSceneAndTheSameAnimation) {
    WB_MenuViewportBlock block;
    block.line_width = 2;
    block.field_of_view = 33;
    block.state_index = 1;
    block.options = 2;
    LoadMenu({ViewNode(1, kSceneNumber, block)});
    cUI_ViewPort* v = View(1);
    ASSERT_NE(v, nullptr);
    v->SetAnimation(&animation, cID(RESOURCE_ZANIMATION, kAnimationNumber));
    // The aspect override has no field in the block filled above, so it is set by hand to check
    // that Clone carries it over.
    v->SetAspectOverride(1.25f);
    v->Render();
    // Clone returns a new object that the caller owns; `copy` below is only a typed view of it and
    // must not be deleted.
    std::unique_ptr<cUI_Base> copied(v->Clone());
    auto* copy = dynamic_cast<cUI_ViewPort*>(copied.get());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->Get3DScene(), nullptr);
    EXPECT_NE(copy->Get3DScene(), v->Get3DScene());
    EXPECT_EQ(copy->Get3DScene()->GetNodeCount(), v->Get3DScene()->GetNodeCount());
    EXPECT_EQ(copy->GetAnimation(), &animation);
    EXPECT_EQ(copy->GetAnimationID(), v->GetAnimationID());
    EXPECT_EQ(copy->GetFrameBuffer(), nullptr);
    EXPECT_EQ(copy->GetTexture(), nullptr) << "the source's buffer texture is not the copy's";
    // The copy takes the source's flags and has the empty scene flag set in any case.
    EXPECT_EQ(copy->GetViewFlags(), v->GetViewFlags() | cUI_ViewPort::VF_EMPTY_SCENE);
    EXPECT_NE(copy->GetChangeFlags() & cUI_Base::CH_SIZE, 0u);
    EXPECT_FLOAT_EQ(copy->GetLineWidth(), 2);
    EXPECT_FLOAT_EQ(copy->GetFieldOfView(), 33);
    EXPECT_EQ(copy->GetStateIndex(), 1);
    EXPECT_FLOAT_EQ(copy->GetAspectOverride(), 1.25f);
    // Five entries for four nodes, as "State_1_State_3" is listed twice.
    EXPECT_EQ(copy->GetStateNodes().size(), 5u);

    // A source without a scene gives a copy without one.
    cUI_Picture none;
    v->OnSetBitmap(none);
    std::unique_ptr<cUI_Base> empty(v->Clone());
    EXPECT_EQ(dynamic_cast<cUI_ViewPort*>(empty.get())->Get3DScene(), nullptr);
}

TEST_F(ViewPorts, TheAnimateCommandSetsTheScenesTimeFromItsOffsetForwardsAndBackwards) {
    LoadMenu({ViewNode(1, kSceneNumber)});
    cUI_ViewPort* v = View(1);
    ASSERT_NE(v, nullptr);
    const uint32_t file_camera = v->Get3DScene()->GetCameraInstances()[0]->GetCamera()->GetID().GetValue();
    // The seconds are the offset plus the frames since the start, or minus them in reverse,
    // divided by 50. Row one: (25 + 50) / 50 = 1.5. Row two: (25 - 50) / 50 = -0.5. Last row: (-10
    // + 15) / 50 = 0.1. A negative time is passed on as it is, not clamped.
    const struct {
        int16_t start, end;
        bool reverse;
        float offset, time;
        double seconds;
    } cases[] = {
        {0, 100, false, 25, 50, 1.5}, {0, 100, true, 25, 50, -0.5}, {10, 60, false, 0, 10, 0},
        {10, 60, true, 100, 60, 1.0}, {20, 40, false, -10, 35, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.time) + (c.reverse ? " backwards" : " forwards"));
        cUI_Ani_Sys sequence;
        cUI_Ani_VP_Animate* command = ReadAnimate(sequence, v, c.start, c.end, c.reverse, c.offset, file_camera, 30);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->animation, &animation);
        // Cleared before the run, so that finding it set afterwards proves that this command set
        // it and not the row before.
        v->SetViewFlags(v->GetViewFlags() & ~cUI_ViewPort::VF_KEEP_ANIMATION);
        sequence.SetClock(c.time);
        EXPECT_EQ(command->Run(c.time, 1), cUI_Ani::RESULT_GO_ON);
        EXPECT_DOUBLE_EQ(v->Get3DScene()->GetAnimationTime(), c.seconds);
        EXPECT_EQ(v->GetAnimation(), &animation);
        EXPECT_EQ(v->GetCameraID().GetValue(), file_camera);
        EXPECT_FLOAT_EQ(v->GetFieldOfView(), 30);
        EXPECT_NE(v->GetViewFlags() & cUI_ViewPort::VF_KEEP_ANIMATION, 0u);
        EXPECT_NE(v->Get3DScene()->GetFlags() & cZE_Scene::FLAG_CLOCK_STOPPED, 0u);
        EXPECT_NE(v->Get3DScene()->GetFlags() & cUI_ViewPort::SCENE_ANIMATED, 0u);
        EXPECT_FLOAT_EQ(sequence.GetTime(), c.time) << "a window longer than 1 leaves the clock";
    }
    // The scene's clock stopped, the time set by the command holds through a render.
    v->Render();
    // The value is that of the last row, since nothing has set the time after it.
    EXPECT_DOUBLE_EQ(v->Get3DScene()->GetAnimationTime(), 0.1);
    // A reset unbinds the nodes from its animation.
    cUI_Ani_Sys sequence;
    cUI_Ani_VP_Animate* command = ReadAnimate(sequence, v, 5, 6, false, 0, 0, 45);
    ASSERT_NE(command, nullptr);
    // The window from 5 to 6 is one frame long, so running the command moves the sequence's clock
    // on to the window's end.
    command->Run(5, 1);
    EXPECT_FLOAT_EQ(sequence.GetTime(), 6) << "the instant rule";
    ASSERT_NE(v->Get3DScene()->FindNode("State_0")->GetDriver(), nullptr);
    command->Reset();
    EXPECT_EQ(v->Get3DScene()->FindNode("State_0")->GetDriver(), nullptr);
    EXPECT_EQ(command->animation, nullptr);
    EXPECT_EQ(command->animation_id.GetValue(), 0u);
}

TEST_F(ViewPorts, TheAnimateCommandLeavesOtherElementsAndTheClockAlone) {
    cUI_Base other;
    // A geometry element is no viewport, so the command has nothing it can act on.
    other.SetElementID(cID(K::Geometry, 3));
    cUI_Ani_Sys sequence;
    cUI_Ani_VP_Animate* command = ReadAnimate(sequence, &other, 5, 6, false, 0, 0, 30);
    ASSERT_NE(command, nullptr);
    sequence.SetClock(5);
    // The same window from 5 to 6 moves the clock to 6 when the element is a viewport. Here the
    // clock has to stay at 5.
    command->Run(5, 1);
    EXPECT_FLOAT_EQ(sequence.GetTime(), 5);
    // A missing animation resource gives the command none.
    rm.FindResource(cID(RESOURCE_ZANIMATION, kAnimationNumber))->SetLoaded(nullptr);
    command = ReadAnimate(sequence, &other, 0, 10, false, 0, 0, 30);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->animation, nullptr);
}

TEST_F(ViewPorts, SeededMutationsOfAMenuWithViewportsRefuseOrLoadWellFormed) {
    WB_MenuViewportBlock block;
    block.state_index = 3;
    // The starting menu covers three cases: a scene with state nodes, one without, and number 77,
    // which names no registered scene.
    LoadMenu({ViewNode(1, kSceneNumber, block), ViewNode(2, kOtherSceneNumber), ViewNode(3, 77)});
    // A copy of the image of the menu just loaded, so the mutations start from bytes known to
    // load.
    const std::vector<uint8_t> good = image;
    int refused = 0, loaded = 0;
    LoadMutatedMenus(scene, good, 6060, 1500, [&]() {
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* v = dynamic_cast<cUI_ViewPort*>(e);
            // Whatever the record held, a scene is either an instance of a listed resource or none.
            if (v != nullptr && v->Get3DScene() != nullptr) {
                EXPECT_NE(v->Get3DScene(), Loaded(kSceneNumber));
            }
        }
        // The updates let the loaded viewports go through their frames, so a bad value that got
        // past the loader would show up here.
        scene.Update();
        scene.Update();
    }, refused, loaded);
    // Both counts have to be above zero. Were every mutation refused, the checks on loaded menus
    // would never have run.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
