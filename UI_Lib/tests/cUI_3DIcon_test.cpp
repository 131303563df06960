/** @file cUI_3DIcon_test.cpp The 3D icon: its record, node look-up, push and spring, the toggled value and the idle loop. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "RM_SceneLoaders.h"
#include "UI_Fakes.h"
#include "UI_SceneFixtures.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "WB_SceneWriter.h"
#include "UI_WidgetFixture.h"
#include "cBPC_Error.h"
#include "cBPC_TypeID_System.h"
#include "cNDS_Prime.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cUI_3DIcon.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_Animation.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;
// These four numbers are the scene and animation resources that SetUp registers. Tests use 99 and
// 77 for icons whose scene must be absent, so neither number may be registered here.
constexpr uint16_t kIconScene = 70;
constexpr uint16_t kBareScene = 71;
constexpr uint16_t kIdleAnimation = 72;
constexpr uint16_t kFlatScene = 73;
// Goes into the icon scene and comes back as GetBase(), which is also the target before any focus
// or push. The pushed target follows from it: 0.5 - 0.1 = 0.4.
constexpr float kBase = 0.5f;

// Fixture for the icon tests. SetUp registers the scenes and one animation with the resource
// manager, Load builds a menu from icon records, and Icon looks an element up by item number. The
// tests then send focus or accept events and call Render by hand, since the depth offset and the
// clock advance only with rendered frames.
class Icons3D : public UI_WidgetTest {
protected:
    void SetUp() override {
        UI_WidgetTest::SetUp();
        AddSceneResource(rm, kIconScene,
                         NamedWidgetScene({"root", "Tick_INACTIVE-node", "Glow_Area_Max-node", "Back_Area_Max-node",
                                           "Tick_Icon-node"},
                                          "Icon-node", kBase));
        AddSceneResource(rm, kBareScene, NamedWidgetScene({"root", "part"}));
        // The icon node at depth 0: an icon without focus is idle from its first frame.
        AddSceneResource(rm, kFlatScene, NamedWidgetScene({"root", "Tick_INACTIVE-node", "Tick_Icon-node"}));
        idle.Initialise();
        idle.AddDriver("Tick_Icon-node");
        cRM_Resource* a = rm.CreateResource(1, kIdleAnimation, RESOURCE_ZANIMATION, "idle.zan");
        // A fatal failure here skips the test body but still runs TearDown, which is why TearDown
        // checks that the resource exists before touching it.
        ASSERT_NE(a, nullptr);
        a->SetLoaded(&idle);
    }
    // The order matters. The scene is reset first, because its icons may still point at the idle
    // animation. The resource is then detached from that animation, which is a member of this
    // fixture and so is destroyed before anything the base fixture owns.
    void TearDown() override {
        scene.Reset();
        if (cRM_Resource* r = rm.FindResource(cID(RESOURCE_ZANIMATION, kIdleAnimation))) r->SetLoaded(nullptr);
        UI_WidgetTest::TearDown();
    }
    // Only the field of view is changed from the block's defaults; a test that needs other
    // viewport options has to build its own record. The option bits are passed raw, so a test can
    // also send undefined ones.
    static WB_MenuNode IconNode(uint16_t item, uint16_t scene_number, uint32_t options) {
        WB_MenuViewportBlock block;
        block.field_of_view = 39;
        return WidgetNode(K::Icon3D, item, scene_number, WB_BuildMenuIconBlock(block, options));
    }
    void Load(const std::vector<WB_MenuNode>& nodes) { LoadMenu(nodes); }
    cUI_3DIcon* Icon(uint16_t item) { return dynamic_cast<cUI_3DIcon*>(scene.FindElementByID(cID(K::Icon3D, item))); }
    static float OffsetZ(const cUI_3DIcon& icon) { return icon.GetIconNode()->GetPositionOffset().z; }
    // Renders until the icon stops asking for it, at most `limit` frames; answers the frames rendered.
    static int RenderWhileMoving(cUI_3DIcon& icon, int limit) {
        int frames = 0;
        // Renders at least once, so an event that came just before gets a frame to act in. A
        // result below the limit proves that the icon settled; a result equal to the limit does
        // not.
        do {
            icon.Render();
            ++frames;
        } while (icon.NeedsRender() && frames < limit);
        return frames;
    }

    cZE_Animation idle;
};

TEST_F(Icons3D, TheRecordSetsTheOptionBitsAndTheNodesAreLookedUpOnce) {
    const struct {
        uint32_t options;
        uint32_t flags;
    } cases[] = {
        {0, 0},
        {1, cUI_3DIcon::IF_ACCEPTS},
        {2, cUI_3DIcon::IF_ALWAYS_RENDER},
        {0xFFFFFFFFu, cUI_3DIcon::IF_ACCEPTS | cUI_3DIcon::IF_ALWAYS_RENDER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        // Every case loads a new menu, so the icon pointer has to be fetched again after it. With
        // all 32 bits set, only the two defined options may survive into the icon's flags.
        Load({IconNode(1, kIconScene, c.options)});
        cUI_3DIcon* icon = Icon(1);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->GetIconFlags(), c.flags);
        EXPECT_EQ(icon->NeedsRender(), (c.options & 2u) != 0);
        EXPECT_EQ(icon->GetValue(), 1);
        EXPECT_EQ(icon->GetPendingSelect(), 0);
        EXPECT_FLOAT_EQ(icon->GetFieldOfView(), 39);
        // The node checks come after a frame has been rendered. By then the inactive and area
        // nodes are hidden, while the icon node stays visible.
        icon->Render();
        ASSERT_NE(icon->GetIconNode(), nullptr);
        ASSERT_NE(icon->GetInactiveNode(), nullptr);
        EXPECT_FALSE(icon->GetInactiveNode()->IsVisible());
        cZE_Scene* shown = icon->Get3DScene();
        EXPECT_FALSE(shown->FindNode("Glow_Area_Max-node")->IsVisible());
        EXPECT_FALSE(shown->FindNode("Back_Area_Max-node")->IsVisible());
        EXPECT_TRUE(icon->GetIconNode()->IsVisible());
        EXPECT_FLOAT_EQ(icon->GetBase(), kBase);
        EXPECT_FLOAT_EQ(icon->GetTarget(), kBase);
        EXPECT_NE(shown->GetFlags() & cZE_Scene::FLAG_CLOCK_STOPPED, 0u) << "the widget drives the scene's time";
        // Shown again, the inactive node stays hidden even when something made it visible.
        icon->GetInactiveNode()->SetFlag(cZE_Node::FLAG_VISIBLE, true);
        // Hiding belongs to the single look-up, not to each frame: the flag set by hand survives
        // this second render.
        icon->Render();
        EXPECT_TRUE(icon->GetInactiveNode()->IsVisible()) << "looked up once";
    }
    EXPECT_EQ(UI_CountCaught("3DICON"), 0u);
}

TEST_F(Icons3D, ASceneWithoutTheNamedNodesWarnsOnceAndStaysStill) {
    Load({IconNode(1, kBareScene, 1), IconNode(2, 99, 1)});
    cUI_3DIcon* icon = Icon(1);
    ASSERT_NE(icon, nullptr);
    // Four frames but one warning of each kind: a failed look-up is remembered, not repeated on
    // each render.
    for (int frame = 0; frame < 4; ++frame) icon->Render();
    EXPECT_EQ(UI_CountCaught("3DICON --> Using a Scene without an INACTIVE Node"), 1u);
    EXPECT_EQ(UI_CountCaught("3DICON --> Using a Scene without an ICON Node"), 1u);
    EXPECT_EQ(icon->GetIconNode(), nullptr);
    // Focus is accepted even with no icon node to move, and the frame after it must cope with the
    // null node.
    EXPECT_EQ(icon->OnFocusGained(), 1);
    icon->Render();
    EXPECT_FALSE(icon->NeedsRender()) << "nothing moves";
    EXPECT_EQ(icon->GetAnimation(), nullptr);
    EXPECT_TRUE(icon->Get3DScene()->FindNode("part")->IsVisible());

    // A missing scene resource: nothing drawn, nothing looked up, no warning, no error.
    UI_CaughtPrints().clear();
    cUI_3DIcon* empty = Icon(2);
    ASSERT_NE(empty, nullptr);
    empty->Render();
    empty->Render();
    EXPECT_EQ(empty->Get3DScene(), nullptr);
    EXPECT_EQ(empty->IsEnabled(), 0);
    // Counts from zero only because the captured prints were emptied above; the bare scene had
    // already left its two warnings there.
    EXPECT_EQ(UI_CountCaught("3DICON"), 0u);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(Icons3D, FocusPushAndSpringMoveTheIconNodeWithTheirOwnFactors) {
    WB_MenuNode quiet = IconNode(2, kIconScene, 1);
    quiet.flags |= 1u << 29;  // silent
    Load({IconNode(1, kIconScene, 1), quiet});
    cUI_3DIcon* icon = Icon(1);
    ASSERT_NE(icon, nullptr);
    icon->Render();
    ASSERT_NE(icon->GetIconNode(), nullptr);
    // Starts the node at offset zero, so the first gap to the focus target is the full 0.2.
    icon->GetIconNode()->SetPositionOffset(ZVec3f{});

    // Each frame closes the stated share of the gap to the target.
    const auto step = [&](float factor, float expected_target) {
        // The start value is read from the node on each call, so a step is checked against the
        // real offset and rounding errors do not add up over several frames.
        const float before = OffsetZ(*icon);
        icon->Render();
        EXPECT_FLOAT_EQ(icon->GetTarget(), expected_target);
        EXPECT_NEAR(OffsetZ(*icon), before + (expected_target - before) * factor, 1e-6f);
    };
    icon->OnFocusGained();
    // Focus closes a quarter of the gap per frame: 0, then 0.05, 0.0875 and 0.115625.
    for (int i = 0; i < 3; ++i) step(0.25f, 0.2f);
    EXPECT_TRUE(icon->NeedsRender()) << "still moving";

    EXPECT_EQ(icon->OnAccept(1, 0), 0);
    EXPECT_EQ(icon->GetPushed(), 1);
    EXPECT_EQ(icon->GetValue(), 0) << "toggled as the key goes down";
    // The push is faster, closing 0.6 of the gap to 0.4: from 0.115625 to 0.28625, 0.3545 and
    // 0.3818. No sound is due while the key is held.
    for (int i = 0; i < 3; ++i) step(0.6f, kBase - 0.1f);
    EXPECT_TRUE(link.sounds.empty());

    // Release does not toggle the value again. It raises the pending select, plays the sound and
    // starts the spring back to the focus target.
    icon->OnAccept(0, 0);
    EXPECT_EQ(icon->GetPushed(), 0);
    EXPECT_EQ(icon->GetPendingSelect(), 1);
    EXPECT_EQ(icon->GetValue(), 0);
    EXPECT_EQ(link.sounds, std::vector<uint16_t>{cUI_3DIcon::ACCEPT_SOUND});
    EXPECT_NE(icon->GetIconFlags() & cUI_3DIcon::IF_SPRINGING, 0u);
    step(0.4f, 0.2f);
    // Springing snaps onto the target once within reach, then goes back to the slow approach.
    int frames = 0;
    // The frame limit keeps the test from hanging if the spring never ends. Closing 0.4 of the gap
    // each time only approaches the target, so the exact comparison below holds because of the
    // final snap.
    while ((icon->GetIconFlags() & cUI_3DIcon::IF_SPRINGING) != 0 && frames < 100) {
        icon->Render();
        ++frames;
    }
    EXPECT_LT(frames, 100);
    EXPECT_EQ(OffsetZ(*icon), 0.2f);
    icon->ClearPendingSelect();
    EXPECT_EQ(icon->GetPendingSelect(), 0);

    // A second press toggles back; a silent icon makes no sound.
    icon->OnAccept(1, 0);
    icon->OnAccept(0, 0);
    EXPECT_EQ(icon->GetValue(), 1);
    EXPECT_EQ(link.sounds.size(), 2u);
    cUI_3DIcon* silent = Icon(2);
    ASSERT_NE(silent, nullptr);
    silent->OnAccept(1, 0);
    // Silence affects the sound alone: value and pending select change as usual, and the sound
    // count stays at the two from the first icon.
    silent->OnAccept(0, 0);
    EXPECT_EQ(silent->GetValue(), 0);
    EXPECT_EQ(silent->GetPendingSelect(), 1);
    EXPECT_EQ(link.sounds.size(), 2u);
}

TEST_F(Icons3D, AnIconWithoutTheAcceptOptionIgnoresTheAcceptKey) {
    Load({IconNode(1, kIconScene, 2)});
    cUI_3DIcon* icon = Icon(1);
    ASSERT_NE(icon, nullptr);
    icon->Render();
    // Option value 2 sets only the always-render flag, so neither press nor release has an effect.
    for (int32_t state : {1, 0}) EXPECT_EQ(icon->OnAccept(state, 0), 0);
    EXPECT_EQ(icon->GetValue(), 1);
    EXPECT_EQ(icon->GetPushed(), 0);
    EXPECT_EQ(icon->GetPendingSelect(), 0);
    EXPECT_TRUE(link.sounds.empty());
    // The accept option guards the key, not the data: a value set from outside is still stored and
    // shows through the value pointer.
    icon->SetDataValue(0);
    EXPECT_EQ(*icon->GetValuePtr(), 0);
}

TEST_F(Icons3D, AfterFocusIsLostTheIconReturnsAndStopsAskingForRenders) {
    Load({IconNode(1, kIconScene, 1)});
    cUI_3DIcon* icon = Icon(1);
    ASSERT_NE(icon, nullptr);
    icon->Render();
    icon->GetIconNode()->SetPositionOffset(ZVec3f{});
    icon->OnFocusGained();
    // The slow approach has no exact snap to rely on, hence the tolerance. At a quarter of the gap
    // per frame, 0.2 shrinks below 0.01 on the eleventh frame.
    EXPECT_LT(RenderWhileMoving(*icon, 200), 200);
    EXPECT_NEAR(OffsetZ(*icon), 0.2f, 0.01f);
    icon->OnFocusLost();
    EXPECT_FLOAT_EQ(icon->GetTarget(), 0);
    const int frames = RenderWhileMoving(*icon, 200);
    // More than three frames shows that the icon glides back instead of jumping to zero.
    EXPECT_GT(frames, 3);
    EXPECT_LT(frames, 200);
    EXPECT_LE(std::fabs(OffsetZ(*icon)), 0.01f);
    EXPECT_FALSE(icon->NeedsRender());
}

TEST_F(Icons3D, TheIdleLoopStartsAtARandomPhaseAndWrapsAtItsLength) {
    Load({IconNode(1, kIconScene, 1), IconNode(2, kIconScene, 1)});
    cUI_Picture picture;
    // The picture carries its scene and animation as whole resource IDs, type included, stored in
    // signed words.
    picture.words[cUI_ViewPort::PICTURE_SCENE] = static_cast<int32_t>(cID(RESOURCE_ZSCENE, kIconScene).GetValue());
    picture.words[cUI_ViewPort::PICTURE_ANIMATION] = static_cast<int32_t>(cID(RESOURCE_ZANIMATION, kIdleAnimation).GetValue());
    display.PresentAt(100.0);
    double phases[2] = {};
    for (uint16_t item : {1, 2}) {
        cUI_3DIcon* icon = Icon(item);
        ASSERT_NE(icon, nullptr);
        // Rendering at present time 100 before the picture is set gives the clock its reference
        // time, so the first later frame at 102.5 adds exactly 2.5.
        icon->Render();
        EXPECT_EQ(icon->OnSetBitmap(picture), 1);
        ASSERT_EQ(icon->GetAnimation(), &idle);
        phases[item - 1] = icon->GetClock();
        EXPECT_GT(icon->GetClock(), 0.0);
        EXPECT_LE(icon->GetClock(), cUI_3DIcon::LOOP_LENGTH);
        EXPECT_EQ(icon->Get3DScene()->GetAnimationTime(), icon->GetClock());
    }
    EXPECT_NE(phases[0], phases[1]) << "icons shown together do not move in step";

    cUI_3DIcon* icon = Icon(1);
    ASSERT_NE(icon->GetIconNode(), nullptr) << "the same scene keeps its nodes";
    double now = 100.0, expected = icon->GetClock();
    bool wrapped = false;
    for (int frame = 0; frame < 12; ++frame) {
        now += 2.5;
        display.PresentAt(now);
        icon->Render();
        expected += 2.5;
        // Reaching the length sets the clock to zero; the excess is dropped, not carried into the
        // next round. Twelve frames advance 30 in total, which must be enough to wrap from any
        // starting phase.
        if (expected >= cUI_3DIcon::LOOP_LENGTH) {
            expected = 0.0;
            wrapped = true;
        }
        EXPECT_NEAR(icon->GetClock(), expected, 1e-9);
        EXPECT_EQ(icon->Get3DScene()->GetAnimationTime(), icon->GetClock());
    }
    EXPECT_TRUE(wrapped);

    // No scene: clock and nodes are cleared.
    picture.words[cUI_ViewPort::PICTURE_SCENE] = 0;
    // Only the scene word is cleared and the animation word stays set, so the missing scene alone
    // is enough to reset the icon.
    EXPECT_EQ(icon->OnSetBitmap(picture), 1);
    EXPECT_EQ(icon->Get3DScene(), nullptr);
    EXPECT_EQ(icon->GetIconNode(), nullptr);
    EXPECT_EQ(icon->GetClock(), 0.0);
}

TEST_F(Icons3D, TheIdleClockAddsNothingOnItsFirstFrameNorWhenThePresentTimeGoesBack) {
    Load({IconNode(1, kIconScene, 1)});
    cUI_3DIcon* icon = Icon(1);
    ASSERT_NE(icon, nullptr);
    const struct {
        double present;
        double clock;
    } frames[] = {{5.0, 0.0}, {7.0, 2.0}, {6.0, 2.0}, {8.5, 4.5}, {8.5, 4.5}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.present);
        display.PresentAt(f.present);
        icon->Render();
        EXPECT_DOUBLE_EQ(icon->GetClock(), f.clock);
        EXPECT_EQ(icon->Get3DScene()->GetAnimationTime(), f.clock);
    }
}

TEST_F(Icons3D, AnIdleIconDrawsItsSceneOnceAFrameAlsoOnItsFirstAndAfterAResize) {
    WB_MenuViewportBlock on_screen;
    // IconNode is not used here because it leaves the viewport options at their defaults, and this
    // test needs them at zero.
    on_screen.options = 0;
    Load({WidgetNode(K::Icon3D, 1, kFlatScene, WB_BuildMenuIconBlock(on_screen, 1))});
    cUI_3DIcon* icon = Icon(1);
    ASSERT_NE(icon, nullptr);
    // An idle viewport takes a new render stamp each time it draws.
    icon->Render();
    ASSERT_NE(icon->GetIconNode(), nullptr);
    ASSERT_FALSE(icon->NeedsRender());
    EXPECT_EQ(icon->GetRenderStamp(), 1u);
    icon->Render();
    EXPECT_EQ(icon->GetRenderStamp(), 2u);
    icon->SetWidth(96);
    // The resize must not cost a second draw: the stamp goes from 2 to 3, not to 4.
    icon->Render();
    EXPECT_EQ(icon->GetRenderStamp(), 3u);
}

TEST_F(Icons3D, ACopyKeepsValueAndOptionsButNotThePendingSelect) {
    Load({IconNode(1, kIconScene, 3)});
    cUI_3DIcon* icon = Icon(1);
    ASSERT_NE(icon, nullptr);
    icon->Render();
    icon->OnAccept(1, 0);
    icon->OnAccept(0, 0);
    ASSERT_EQ(icon->GetPendingSelect(), 1);
    // The caller owns the clone and deletes it at the end of the test.
    cUI_Base* made = icon->Clone();
    auto* copy = dynamic_cast<cUI_3DIcon*>(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetValue(), 0);
    EXPECT_EQ(copy->GetIconFlags(), cUI_3DIcon::IF_ACCEPTS | cUI_3DIcon::IF_ALWAYS_RENDER);
    EXPECT_EQ(copy->GetPendingSelect(), 0);
    ASSERT_NE(copy->Get3DScene(), nullptr);
    EXPECT_NE(copy->Get3DScene(), icon->Get3DScene());
    // The copy has a scene of its own, so it must look its nodes up there; a node pointer taken
    // over from the source would move the wrong icon.
    copy->Render();
    ASSERT_NE(copy->GetIconNode(), nullptr);
    EXPECT_EQ(copy->GetIconNode()->GetScene(), copy->Get3DScene()) << "its own scene's node";
    delete made;
}

TEST_F(Icons3D, SeededMutationsOfAMenuWithIconsRefuseOrLoadWellFormed) {
    // Three starting points: a full scene, one without the named nodes, and a scene number that is
    // not registered.
    Load({IconNode(1, kIconScene, 1), IconNode(2, kBareScene, 3), IconNode(3, 77, 2)});
    const std::vector<uint8_t> good = image;
    int refused = 0, loaded = 0;
    LoadMutatedMenus(scene, good, 6103, 1200, [&]() {
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* icon = dynamic_cast<cUI_3DIcon*>(e);
            if (icon == nullptr) continue;
            // Whatever the mutated option word holds, it must not set a run-time flag such as
            // IF_SPRINGING.
            EXPECT_EQ(icon->GetIconFlags() & ~(cUI_3DIcon::IF_ACCEPTS | cUI_3DIcon::IF_ALWAYS_RENDER), 0u);
            icon->Render();
            // A press without a release, then a frame, runs the push path on menus that loaded
            // despite their changes.
            icon->OnAccept(1, 0);
            icon->Render();
            if (icon->GetIconNode() != nullptr) {
                EXPECT_EQ(icon->GetIconNode()->GetScene(), icon->Get3DScene());
            }
        }
    }, refused, loaded);
    // Both counts must be above zero, otherwise the mutations would have exercised only the
    // refusing or only the loading path.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
