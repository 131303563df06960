/** @file cUI_3DPent_test.cpp The 3D pentagram: its fixed scene, the flower look-up, scales eased towards the primers' values. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "UI_Fakes.h"
#include "UI_SceneFixtures.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "UI_WidgetFixture.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cNDS_Prime.h"
#include "cRM_Resource.h"
#include "cUI_3DPent.h"
#include "cUI_ChartTargets.h"
#include "cZE_Animation.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;
// A bind scale other than 1 tells a scale multiplied onto the bind matrix from one written over
// it: at scale 0.5 x must read 1.0, not 0.5.
constexpr float kBindScale = 2.0f;  // the flowers' bind matrices stretch x
constexpr float kBindX = 0.3f;      // and move them along x

// Node names count the sets from 1 while the widget's calls count them from 0, so set 0 of the
// widget matches FlowerNames(1), which gives Flower_1a-node to Flower_1e-node.
std::vector<std::string> FlowerNames(int set) {
    std::vector<std::string> names;
    for (char c = 'a'; c <= 'e'; ++c) names.push_back("Flower_" + std::to_string(set) + c + "-node");
    return names;
}

// The pentagram's scene: base, two pentagrams and ten flowers (without the base when `with_base` is false).
WB_Scene PentScene(bool with_base) {
    std::vector<std::string> names = {"root", "Pentagram_1-node", "Pentagram_2-node"};
    if (with_base) names.push_back("Star_Bg_Cylinders-node");
    for (int set : {1, 2})
        for (const std::string& n : FlowerNames(set)) names.push_back(n);
    WB_Scene file = NamedWidgetScene(names);
    // Element 0 is the x scale and element 12 the x offset. The other nodes keep the matrix
    // NamedWidgetScene gave them.
    for (WB_SceneNode& node : file.nodes) {
        if (node.name.find("Flower") == std::string::npos) continue;
        node.matrix[0] = kBindScale;
        node.matrix[12] = kBindX;
    }
    return file;
}

// The animation and the data stores are members of this fixture, and the resource and the ui hold
// plain pointers to them. Whatever SetUp or a test lends out must therefore be taken back in
// TearDown, before the members go.
class Pents3D : public UI_WidgetTest {
protected:
    void SetUp() override {
        UI_WidgetTest::SetUp();
        spin.Initialise();
        spin.AddDriver("Pentagram_1-node");
        ui.SetDataStores(&stores);
    }
    void TearDown() override {
        // The scene is reset first, so its widgets go while the animation and the stores are still
        // in place. The look-up is guarded because a test may run without the fixed resources.
        scene.Reset();
        if (cRM_Resource* r = rm.FindResource(cID(RESOURCE_ZANIMATION, cUI_3DPent::ANIMATION_ITEM))) r->SetLoaded(nullptr);
        ui.SetDataStores(nullptr);
        UI_WidgetTest::TearDown();
    }
    // The fixed resources: the scene (with or without its base node) and the animation.
    void AddFixedResources(bool with_base) {
        AddSceneResource(rm, cUI_3DPent::SCENE_ITEM, PentScene(with_base));
        cRM_Resource* a = rm.CreateResource(1, cUI_3DPent::ANIMATION_ITEM, RESOURCE_ZANIMATION, "pent.zan");
        // A failed ASSERT leaves this helper, not the test that called it; the test goes on
        // without the animation.
        ASSERT_NE(a, nullptr);
        a->SetLoaded(&spin);
    }
    // A pent node bound to a primed field; the menu names no scene of its own.
    static WB_MenuNode PentNode(uint16_t item) {
        WB_MenuViewportBlock block;
        WB_MenuNode n = WidgetNode(K::Pent3D, item, 0, WB_BuildMenuPentBlock(block));
        // The key holds 3 in its low six bits and 40 above them: 3 + 40 * 64 = 2563.
        n.binding.key = 3u | (40u << 6);
        return n;
    }
    // The cast gives null both for a missing element and for one of another type, so callers check
    // the result before use.
    cUI_3DPent* Pent(uint16_t item) { return dynamic_cast<cUI_3DPent*>(scene.FindElementByID(cID(K::Pent3D, item))); }
    // Loads a menu with one pentagram and renders it once, since the render is what puts the fixed
    // scene in place. ASSERT needs a void function, so this one can only EXPECT; the tests assert
    // the returned pointer themselves.
    cUI_3DPent* Shown() {
        LoadMenu({PentNode(1)});
        cUI_3DPent* p = Pent(1);
        EXPECT_NE(p, nullptr);
        if (p != nullptr) p->Render();
        return p;
    }
    // The refresh with a primer that writes `values` (set, index, value) and hands over `scene_item`.
    void Prime(cUI_3DPent& p, std::vector<std::vector<float>> values, uint16_t scene_item) {
        // The primer is stored and outlives this call, so it captures its arguments by value. It
        // returns 0 for an element that takes no chart targets, which would fail the check on
        // RefreshNDS below.
        stores.primer = [values, scene_item](cNDS_Prime& prime) {
            cUI_ChartTargets* chart = UI_ChartTargetsOf(prime.element);
            if (chart == nullptr) return 0;
            for (const std::vector<float>& v : values)
                chart->SetChartTarget(static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), v[2]);
            // With scene_item 0 the picture word is left as it came, which is how the tests hand
            // over a record without a scene ID.
            if (scene_item != 0)
                prime.picture.words[cUI_ViewPort::PICTURE_SCENE] = static_cast<int32_t>(cID(RESOURCE_ZSCENE, scene_item).GetValue());
            return 1;
        };
        // The flag asks for a refresh and must be set before RefreshNDS; or-ing it in keeps the
        // element's other flags.
        p.SetElementFlags(p.GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
        EXPECT_EQ(p.RefreshNDS(), 1);
    }
    static float ScaleX(cZE_Node& n) { return n.GetLocalMatrix()[0]; }
    static float ScaleY(cZE_Node& n) { return n.GetLocalMatrix()[5]; }

    cZE_Animation spin;
    FakeDataStores stores;
};

TEST_F(Pents3D, ShowsItsFixedSceneAndAnimationAndFindsTheNamedNodes) {
    AddFixedResources(true);
    cUI_3DPent* p = Shown();
    ASSERT_NE(p, nullptr);
    // The defaults are read from a newly constructed widget, so nothing the menu block sets can
    // hide them.
    const cUI_3DPent fresh;
    EXPECT_EQ(fresh.GetWidth(), 256);
    EXPECT_EQ(fresh.GetHeight(), 256);
    EXPECT_FLOAT_EQ(fresh.GetFieldOfView(), 45);
    ASSERT_NE(p->Get3DScene(), nullptr);
    EXPECT_NE(p->Get3DScene(), rm.FindResource(cID(RESOURCE_ZSCENE, cUI_3DPent::SCENE_ITEM))->GetLoaded())
        << "an instance of its own";
    EXPECT_EQ(p->GetAnimation(), &spin);
    EXPECT_NE(p->Get3DScene()->GetFlags() & cZE_Scene::FLAG_CLOCK_STOPPED, 0u) << "the widget drives the time";
    ASSERT_NE(p->GetBaseNode(), nullptr);
    EXPECT_EQ(p->GetBaseNode()->GetName(), cBPC_String("Star_Bg_Cylinders-node"));
    for (int32_t set = 0; set < cUI_3DPent::SETS; ++set) {
        ASSERT_NE(p->GetPentagramNode(set), nullptr);
        for (int32_t i = 0; i < cUI_3DPent::FLOWERS; ++i) {
            SCOPED_TRACE(testing::Message() << "set " << set << " flower " << i);
            cZE_Node* flower = p->GetFlowerNode(set, i);
            ASSERT_NE(flower, nullptr);
            EXPECT_EQ(flower->GetName(), cBPC_String(FlowerNames(set + 1)[static_cast<size_t>(i)].c_str()));
            EXPECT_EQ(flower->GetScene(), p->Get3DScene());
            // Flowers a to e of the first set carry the palette in order, the second set red.
            const float* expected = set == 0 ? cUI_3DPent::PALETTE[i] : cUI_3DPent::SECOND_COLOUR;
            for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(flower->GetColour()[c], expected[c]);
            // No value has been primed yet, so the target is still HIDDEN and the first render has
            // no gap to ease.
            EXPECT_FLOAT_EQ(p->GetFlowerScale(set, i), cUI_3DPent::HIDDEN);
        }
    }
    EXPECT_EQ(UI_CountCaught("3DPENT"), 0u);
    const cZE_Scene* first = p->Get3DScene();
    p->Render();
    EXPECT_EQ(p->Get3DScene(), first) << "the fixed scene is set once and kept";
}

TEST_F(Pents3D, FlowersEaseTowardsThePrimersValuesByATenthOfTheGapAFrame) {
    AddFixedResources(true);
    cUI_3DPent* p = Shown();
    ASSERT_NE(p, nullptr);
    Prime(*p, {{0, 0, 0.9f}, {0, 4, 0.5f}, {1, 2, 2.5f}}, cUI_3DPent::SCENE_ITEM);
    EXPECT_FLOAT_EQ(p->GetFlowerTarget(0, 0), 0.9f);
    EXPECT_FLOAT_EQ(p->GetFlowerTarget(1, 2), 2.5f) << "taken as it stands";
    ASSERT_NE(p->GetFlowerNode(0, 0), nullptr) << "the primed scene is the fixed one: nodes kept";
    // The animation has moved a flower: it keeps that place.
    p->GetFlowerNode(1, 2)->GetLocalMatrix()[13] = 0.7f;
    // Three primed flowers and one that was not: the last must stay at HIDDEN while its neighbours
    // move.
    const struct {
        int32_t set, index;
        float target;
    } watched[] = {{0, 0, 0.9f}, {0, 4, 0.5f}, {1, 2, 2.5f}, {0, 1, cUI_3DPent::HIDDEN}};
    for (const float frame_scale : {1.0f, 1.0f, 2.0f, 9.0f}) {
        SCOPED_TRACE(frame_scale);
        display.SetFrameTimeScale(frame_scale);
        // The expected share of the gap grows with the frame scale, but a scale of 5 or more
        // counts as 1. The shares are thus 0.1, 0.1, 0.2 and 0.1, so a gap of 1.0 shrinks to 0.9,
        // 0.81, 0.648 and 0.5832; without the limit the last step would cover 0.9 of the gap at
        // once.
        const float share = 0.1f * (frame_scale < 5.0f ? frame_scale : 1.0f);
        float before[4];
        for (int w = 0; w < 4; ++w) before[w] = p->GetFlowerScale(watched[w].set, watched[w].index);
        p->Render();
        for (int w = 0; w < 4; ++w) {
            const auto& c = watched[w];
            const float s = p->GetFlowerScale(c.set, c.index);
            EXPECT_NEAR(s, before[w] + (c.target - before[w]) * share, 1e-6f);
            cZE_Node& flower = *p->GetFlowerNode(c.set, c.index);
            // Scales apply to the bind matrix afresh in each frame. Multiplying onto the previous
            // frame's matrix would compound them and fail here from the second frame on.
            EXPECT_NEAR(ScaleX(flower), kBindScale * s, 1e-6f);
            EXPECT_NEAR(ScaleY(flower), s, 1e-6f);
            EXPECT_FLOAT_EQ(flower.GetLocalMatrix()[10], 1.0f);
        }
    }
    // The y offset set by hand survives four renders, so scaling must leave the translation
    // elements alone.
    EXPECT_FLOAT_EQ(p->GetFlowerNode(1, 2)->GetLocalMatrix()[13], 0.7f);
    EXPECT_FLOAT_EQ(p->GetFlowerNode(1, 2)->GetLocalMatrix()[12], kBindX);
}

TEST_F(Pents3D, TargetsOutsideTheSetsAreRefusedAndAnInvalidSceneIDResetsTheChart) {
    AddFixedResources(true);
    cUI_3DPent* p = Shown();
    ASSERT_NE(p, nullptr);
    // Valid sets are 0 and 1, valid indices 0 to 4. The two accepted cases are opposite corners,
    // and the refused ones lie one step outside a bound.
    const struct {
        int32_t set, index;
        bool taken;
    } cases[] = {{0, 0, true}, {1, 4, true}, {2, 0, false}, {-1, 0, false}, {0, 5, false}, {1, -1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set << ", " << c.index);
        EXPECT_EQ(p->SetChartTarget(c.set, c.index, 0.6f), c.taken);
    }
    EXPECT_FLOAT_EQ(p->GetFlowerTarget(0, 0), 0.6f);
    EXPECT_FLOAT_EQ(p->GetFlowerTarget(1, 3), cUI_3DPent::HIDDEN);
    // These frames let the scale of flower (0, 0) ease towards 0.6; without them the later check
    // for HIDDEN would not show that the reset clears the current scale too.
    for (int i = 0; i < 5; ++i) p->Render();

    // A primed record without a scene ID drops the scene and every value; the next render shows the fixed one again.
    Prime(*p, {{0, 1, 0.8f}}, 0);
    // The primer did write 0.8 to flower (0, 1), yet its target reads HIDDEN below: the reset
    // comes after the primer and wipes what it wrote. Node pointers go with the scene, as they
    // would otherwise dangle.
    EXPECT_EQ(p->Get3DScene(), nullptr);
    EXPECT_EQ(p->GetFlowerNode(0, 0), nullptr);
    EXPECT_FLOAT_EQ(p->GetFlowerTarget(0, 1), cUI_3DPent::HIDDEN);
    EXPECT_FLOAT_EQ(p->GetFlowerScale(0, 0), cUI_3DPent::HIDDEN);
    EXPECT_EQ(p->GetClock(), 0.0);
    p->Render();
    ASSERT_NE(p->Get3DScene(), nullptr);
    ASSERT_NE(p->GetFlowerNode(0, 0), nullptr);
    EXPECT_EQ(p->GetFlowerNode(0, 0)->GetScene(), p->Get3DScene());

    // Another scene handed over is shown no longer than until the next render, and no node of it is kept.
    AddSceneResource(rm, 50, NamedWidgetScene({"root", "Bg_Cylinders-node"}));
    Prime(*p, {{0, 2, 0.4f}}, 50);
    // Scene 50 has a Bg_Cylinders-node but no Star_Bg_Cylinders-node, so there is no base node to
    // find. Its ID is valid, so unlike the reset above the primed 0.4 is kept.
    EXPECT_EQ(p->GetBaseNode(), nullptr);
    EXPECT_FLOAT_EQ(p->GetFlowerTarget(0, 2), 0.4f);
    p->Render();
    ASSERT_NE(p->GetFlowerNode(0, 2), nullptr);
    EXPECT_EQ(p->GetFlowerNode(0, 2)->GetScene(), p->Get3DScene());
    EXPECT_NE(p->Get3DScene()->FindNode("Flower_1c-node"), nullptr) << "the fixed scene again";
}

TEST_F(Pents3D, WithoutItsBaseNodeItWarnsOnceAndStaysStill) {
    AddFixedResources(false);
    cUI_3DPent* p = Shown();
    ASSERT_NE(p, nullptr);
    p->SetChartTarget(0, 0, 1.0f);
    // Presentation time moves on by a second per frame, so a clock that ran without the base node
    // would show. With the render in Shown that makes five renders for the one warning.
    for (int frame = 1; frame <= 4; ++frame) {
        display.PresentAt(frame);
        p->Render();
    }
    EXPECT_EQ(UI_CountCaught("3DPENT --> Using a Scene without a Base Node"), 1u);
    ASSERT_NE(p->GetFlowerNode(0, 0), nullptr);
    // The target is 1.0, but without a base node the easing stops along with the clock, and the
    // flower's matrix is not written.
    EXPECT_FLOAT_EQ(p->GetFlowerScale(0, 0), cUI_3DPent::HIDDEN);
    EXPECT_FLOAT_EQ(ScaleY(*p->GetFlowerNode(0, 0)), 1.0f) << "as the scene has it";
    EXPECT_EQ(p->GetClock(), 0.0);
}

TEST_F(Pents3D, WithoutItsFixedSceneItDrawsNothing) {
    cUI_3DPent* p = Shown();
    ASSERT_NE(p, nullptr);
    p->SetChartTarget(0, 0, 1.0f);
    p->Render();
    EXPECT_EQ(p->Get3DScene(), nullptr);
    EXPECT_EQ(p->IsEnabled(), 0);
    EXPECT_EQ(p->GetBaseNode(), nullptr);
    EXPECT_EQ(p->GetFrameBuffer(), nullptr);
    // A missing scene is passed over silently, with neither warning nor error, whereas a scene
    // without its base node is reported.
    EXPECT_EQ(UI_CountCaught("3DPENT"), 0u);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(Pents3D, ACopyShowsItsOwnInstanceOfTheFixedScene) {
    AddFixedResources(true);
    cUI_3DPent* p = Shown();
    ASSERT_NE(p, nullptr);
    cUI_Base* made = p->Clone();
    auto* copy = dynamic_cast<cUI_3DPent*>(made);
    ASSERT_NE(copy, nullptr);
    copy->Render();
    ASSERT_NE(copy->GetBaseNode(), nullptr);
    EXPECT_NE(copy->Get3DScene(), p->Get3DScene());
    // The copy must look up its nodes in its own scene; pointers taken over from the original
    // would lead into the other instance.
    EXPECT_EQ(copy->GetBaseNode()->GetScene(), copy->Get3DScene());
    // The clone was never added to the menu's scene, so the test deletes it itself.
    delete made;
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
