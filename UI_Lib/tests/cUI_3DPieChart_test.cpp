/** @file cUI_3DPieChart_test.cpp The 3D pie chart: its fixed scene, segments kept within range and eased towards their values. */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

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
#include "cUI_3DPieChart.h"
#include "cUI_ChartTargets.h"
#include "cZE_Animation.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;
// An offset other than zero shows whether stretching a segment also moves it.
constexpr float kBindY = -0.5f;  // the segments' bind matrices move them down

// The chart's scene: the base and the five segments, leaving out the names in `without`; "Chart01-node_old" is no
// segment, its name only holds one.
WB_Scene PieScene(const std::vector<std::string>& without = {}) {
    // The misleading name stands before the real Chart01-node, so a search that accepts a partial
    // match would stop at the wrong node.
    std::vector<std::string> names = {"root", "Chart01-node_old"};
    for (const char* n : {"ChartBase-node", "Chart01-node", "Chart02-node", "Chart03-node", "Chart04-node", "Chart05-node"}) {
        bool left_out = false;
        for (const std::string& w : without) left_out = left_out || w == n;
        if (!left_out) names.emplace_back(n);
    }
    WB_Scene file = NamedWidgetScene(names);
    for (WB_SceneNode& node : file.nodes) {
        // Searching backwards from position 0 tests the start of the name alone. It matches the
        // segments and also Chart01-node_old, but not ChartBase-node.
        if (node.name.rfind("Chart0", 0) != 0) continue;
        node.matrix[13] = kBindY;
        node.matrix[0] = 0.5f;
    }
    return file;
}

// The resource and the ui hold plain pointers to the fixture's animation and stores, so TearDown
// must detach both before these members are destroyed.
class PieCharts3D : public UI_WidgetTest {
protected:
    void SetUp() override {
        UI_WidgetTest::SetUp();
        turn.Initialise();
        turn.AddDriver("ChartBase-node");
        ui.SetDataStores(&stores);
    }
    void TearDown() override {
        // The widgets go first, while what they point to still exists. The resource is looked up
        // under a guard, as some tests never add the animation.
        scene.Reset();
        if (cRM_Resource* r = rm.FindResource(cID(RESOURCE_ZANIMATION, cUI_3DPieChart::ANIMATION_ITEM))) r->SetLoaded(nullptr);
        ui.SetDataStores(nullptr);
        UI_WidgetTest::TearDown();
    }
    void AddFixedResources(const WB_Scene& file) {
        AddSceneResource(rm, cUI_3DPieChart::SCENE_ITEM, file);
        cRM_Resource* a = rm.CreateResource(1, cUI_3DPieChart::ANIMATION_ITEM, RESOURCE_ZANIMATION, "pie.zan");
        ASSERT_NE(a, nullptr);
        a->SetLoaded(&turn);
    }
    // A scene number of 0 leaves the menu without a scene of its own; another number puts one in
    // the header. The binding key is 3 + 41 * 64 = 2627, different from the pentagram's 2563.
    static WB_MenuNode PieNode(uint16_t item, uint16_t scene_number = 0) {
        WB_MenuNode n = WidgetNode(K::PieChart3D, item, scene_number, WB_BuildMenuPieBlock({}));
        n.binding.key = 3u | (41u << 6);
        return n;
    }
    cUI_3DPieChart* Pie(uint16_t item) {
        return dynamic_cast<cUI_3DPieChart*>(scene.FindElementByID(cID(K::PieChart3D, item)));
    }
    // The render makes the chart fetch its scene and nodes, so tests can read segments straight
    // away. The result may be null and is asserted by the caller.
    cUI_3DPieChart* Shown() {
        LoadMenu({PieNode(1)});
        cUI_3DPieChart* p = Pie(1);
        EXPECT_NE(p, nullptr);
        if (p != nullptr) p->Render();
        return p;
    }
    // The refresh with a primer that writes the five segment values and hands over `scene_item` (0: none).
    void Prime(cUI_3DPieChart& p, std::vector<float> values, uint16_t scene_item) {
        // The values are captured by copy because the primer stays stored after this call. They go
        // to set 0 by position, and a list shorter than five leaves the remaining segments
        // unwritten.
        stores.primer = [values, scene_item](cNDS_Prime& prime) {
            cUI_ChartTargets* chart = UI_ChartTargetsOf(prime.element);
            if (chart == nullptr) return 0;
            for (size_t i = 0; i < values.size(); ++i) chart->SetChartTarget(0, static_cast<int32_t>(i), values[i]);
            if (scene_item != 0)
                prime.picture.words[cUI_ViewPort::PICTURE_SCENE] = static_cast<int32_t>(cID(RESOURCE_ZSCENE, scene_item).GetValue());
            return 1;
        };
        p.SetElementFlags(p.GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
        EXPECT_EQ(p.RefreshNDS(), 1);
    }
    // Element 5 is the y scale. The node is used unchecked, so call this only for a segment that
    // exists in the scene and has been looked up.
    static float Length(const cUI_3DPieChart& p, int32_t i) { return p.GetSegment(i)->node->GetLocalMatrix()[5]; }

    cZE_Animation turn;
    FakeDataStores stores;
};

TEST_F(PieCharts3D, SegmentValuesAreKeptBetweenAThousandthAndOneAndDrawnSo) {
    AddFixedResources(PieScene());
    cUI_3DPieChart* p = Shown();
    ASSERT_NE(p, nullptr);
    // NaN fails every ordered comparison, so a plain pair of limit checks could let it through;
    // here it must end up at the lower bound like a value that is too small.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value, kept;
    } cases[] = {{1.7f, 1.0f}, {1.0f, 1.0f}, {0.42f, 0.42f}, {0.001f, 0.001f}, {0.0004f, 0.001f},
                 {0.0f, 0.001f}, {-3.0f, 0.001f}, {inf, 1.0f},   {-inf, 0.001f},  {nan, 0.001f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        for (int32_t i = 0; i < cUI_3DPieChart::SEGMENTS; ++i) {
            ASSERT_TRUE(p->SetSegmentValue(i, c.value));
            EXPECT_EQ(p->GetSegment(i)->target, c.kept);
        }
        // At a tenth of the gap per frame, 300 frames leave 0.9 to the power of 300, about 2e-14
        // of it, far below the tolerance. The drawn length can thus be compared with the target
        // itself.
        for (int frame = 0; frame < 300; ++frame) p->Render();
        for (int32_t i = 0; i < cUI_3DPieChart::SEGMENTS; ++i) EXPECT_NEAR(Length(*p, i), c.kept, 1e-4f);
    }
    for (int32_t index : {-1, 5, 1000}) {
        EXPECT_FALSE(p->SetSegmentValue(index, 0.5f));
        EXPECT_FALSE(p->SetChartTarget(0, index, 0.5f));
    }
    EXPECT_FALSE(p->SetChartTarget(1, 0, 0.5f)) << "a pie has one set";
    // The last case, NaN, left 0.001 behind, and the refused calls with 0.5 must not have changed
    // it.
    EXPECT_EQ(p->GetSegment(0)->target, 0.001f);
}

TEST_F(PieCharts3D, SegmentsAreFoundByTheirWholeNameAndStretchOnlyAlongY) {
    // Leaving out the third segment tests index 2, since indices count from 0 and names from 1.
    AddFixedResources(PieScene({"Chart03-node"}));
    cUI_3DPieChart* p = Shown();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetAnimation(), &turn);
    EXPECT_NE(p->Get3DScene()->GetFlags() & cZE_Scene::FLAG_CLOCK_STOPPED, 0u);
    ASSERT_NE(p->GetBaseNode(), nullptr);
    ASSERT_NE(p->GetSegment(0)->node, nullptr);
    EXPECT_EQ(p->GetSegment(0)->node->GetName(), cBPC_String("Chart01-node"));
    EXPECT_EQ(p->GetSegment(2)->node, nullptr) << "a missing segment stays without a node";
    // The targets are 0.2, 0.4, 0.6, 0.8 and 1.0, so a value that landed on the wrong segment
    // would show.
    for (int32_t i = 0; i < cUI_3DPieChart::SEGMENTS; ++i) p->SetSegmentValue(i, 0.2f * static_cast<float>(i + 1));
    for (int frame = 0; frame < 3; ++frame) {
        float before[cUI_3DPieChart::SEGMENTS];
        for (int32_t i = 0; i < cUI_3DPieChart::SEGMENTS; ++i) before[i] = p->GetSegment(i)->current;
        p->Render();
        for (int32_t i = 0; i < cUI_3DPieChart::SEGMENTS; ++i) {
            SCOPED_TRACE(i);
            const cUI_3DPieChart::Segment& s = *p->GetSegment(i);
            if (s.node == nullptr) {
                EXPECT_EQ(s.current, before[i]) << "nothing to ease";
                continue;
            }
            // Segment 0 starts at 0.001 with target 0.2, so its first frame gives 0.001 + 0.199 *
            // 0.1 = 0.0209. A segment without a node was skipped above because its current value
            // does not move.
            EXPECT_NEAR(s.current, before[i] + (s.target - before[i]) * 0.1f, 1e-6f);
            const Zmat4f& m = s.node->GetLocalMatrix();
            EXPECT_FLOAT_EQ(m[0], 0.5f) << "x as bound";
            EXPECT_NEAR(m[5], s.current, 1e-6f);
            EXPECT_FLOAT_EQ(m[10], 1.0f);
            EXPECT_FLOAT_EQ(m[13], kBindY) << "placed as bound";
        }
    }
    EXPECT_EQ(UI_CountCaught("3DPIECHART"), 0u);
}

TEST_F(PieCharts3D, ARecordWithoutASceneIDSwitchesTheChartOffAndAValidOneOnAgain) {
    AddFixedResources(PieScene());
    cUI_3DPieChart* p = Shown();
    ASSERT_NE(p, nullptr);
    // No resource 77 was added: the chart needs just a valid scene ID and does not load the scene
    // it names. The third value, 2.0, is cut to 1.0 on this path as well.
    Prime(*p, {0.9f, 0.5f, 2.0f, 0.3f, 0.1f}, 77);
    EXPECT_EQ(p->GetSegment(2)->target, 1.0f);
    // Four frames close 1 - 0.9^4 = 0.3439 of the gap, taking segment 0 from 0.001 to about 0.310;
    // three would reach only about 0.245 and miss the check below.
    for (int frame = 0; frame < 4; ++frame) p->Render();
    EXPECT_GT(p->GetSegment(0)->current, 0.3f);
    const cZE_Scene* fixed = p->Get3DScene();
    EXPECT_NE(fixed->FindNode("Chart05-node"), nullptr) << "any scene ID handed over shows the fixed scene";

    // The primer writes 0.9 to two segments, yet they read 0.001 afterwards, since the reset
    // follows the primer. Unlike the pentagram, the pie keeps its scene instance through this.
    Prime(*p, {0.9f, 0.9f}, 0);
    EXPECT_EQ(p->Get3DScene(), fixed) << "the fixed scene stays";
    for (int32_t i = 0; i < cUI_3DPieChart::SEGMENTS; ++i) {
        EXPECT_EQ(p->GetSegment(i)->current, 0.001f);
        EXPECT_EQ(p->GetSegment(i)->target, 0.001f);
    }
    EXPECT_EQ(p->GetClock(), 0.0);
    p->Render();
    ASSERT_NE(p->GetSegment(0)->node, nullptr) << "looked up again";
    EXPECT_NEAR(Length(*p, 0), 0.001f, 1e-7f) << "drawn empty";

    // The earlier targets were wiped, so the chart eases from 0.001 again; reaching 0.6 shows that
    // the switch-off does not last.
    Prime(*p, {0.6f}, cUI_3DPieChart::SCENE_ITEM);
    for (int frame = 0; frame < 300; ++frame) p->Render();
    EXPECT_NEAR(Length(*p, 0), 0.6f, 1e-4f) << "on again";
}

// The pentagram's clock is the same chart clock.
TEST_F(PieCharts3D, TheClockLoopsAtItsLength) {
    AddFixedResources(PieScene());
    // The first render happens at time 3, not 0. The clock must count from that render, so the
    // expected value starts at 0 and the 3 seconds do not appear in it.
    display.PresentAt(3.0);
    cUI_3DPieChart* p = Shown();
    ASSERT_NE(p, nullptr);
    double now = 3.0, expected = 0.0;
    bool wrapped = false;
    for (int frame = 0; frame < 10; ++frame) {
        display.PresentAt(now += 5.0);
        p->Render();
        expected += 5.0;
        // The step that reaches or passes the length sets the clock to exactly 0; the surplus is
        // dropped, not carried over. The check after the loop makes sure the 50 seconds played do
        // include such a wrap.
        if (expected >= cUI_3DPieChart::LOOP_LENGTH) {
            expected = 0.0;
            wrapped = true;
        }
        EXPECT_NEAR(p->GetClock(), expected, 1e-9);
        // The scene's own clock is stopped, so its animation time has to be the one the chart
        // hands over.
        EXPECT_EQ(p->Get3DScene()->GetAnimationTime(), p->GetClock());
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(PieCharts3D, WithoutItsBaseNodeItWarnsOnceAndStaysStill) {
    AddFixedResources(PieScene({"ChartBase-node"}));
    cUI_3DPieChart* p = Shown();
    ASSERT_NE(p, nullptr);
    p->SetSegmentValue(0, 1.0f);
    // Time advances between frames, so a clock still at zero means the chart held it there and not
    // that no time had passed.
    for (int frame = 1; frame <= 4; ++frame) {
        display.PresentAt(frame);
        p->Render();
    }
    EXPECT_EQ(UI_CountCaught("3DPIECHART"), 1u);
    EXPECT_EQ(p->GetSegment(0)->current, 0.001f);
    // The segment's value is 0.001, yet its node still has length 1: without the base node the
    // matrix is not touched.
    EXPECT_FLOAT_EQ(Length(*p, 0), 1.0f) << "as the scene has it";
    EXPECT_EQ(p->GetClock(), 0.0);
}

TEST_F(PieCharts3D, WithoutItsAnimationTheSegmentsStillShowTheirValues) {
    // Just the scene is added here, not through AddFixedResources, which would bring the animation
    // along.
    AddSceneResource(rm, cUI_3DPieChart::SCENE_ITEM, PieScene());
    cUI_3DPieChart* p = Shown();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetAnimation(), nullptr);
    p->SetSegmentValue(3, 0.25f);
    for (int frame = 0; frame < 300; ++frame) p->Render();
    ASSERT_NE(p->GetSegment(3)->node, nullptr);
    EXPECT_NEAR(Length(*p, 3), 0.25f, 1e-4f);
}

TEST_F(PieCharts3D, WithoutItsFixedSceneItDrawsNothing) {
    cUI_3DPieChart* p = Shown();
    ASSERT_NE(p, nullptr);
    // A target is accepted even with no scene and no nodes, as values are kept in the segments and
    // not in the scene.
    EXPECT_TRUE(p->SetSegmentValue(0, 0.5f));
    p->Render();
    EXPECT_EQ(p->Get3DScene(), nullptr);
    EXPECT_EQ(p->IsEnabled(), 0);
    EXPECT_EQ(p->GetBaseNode(), nullptr);
    EXPECT_EQ(p->GetFrameBuffer(), nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// Both chart kinds in one menu, with scenes of their own in the headers, damaged byte by byte.
TEST_F(PieCharts3D, SeededMutationsOfAMenuWithChartsRefuseOrLoadWellFormed) {
    // Both scenes are incomplete on purpose: the pie lacks its second segment, and the pentagram's
    // has one flower and no Star_Bg_Cylinders-node. The damaged menus thus also run through the
    // paths for missing nodes.
    AddFixedResources(PieScene({"Chart02-node"}));
    AddSceneResource(rm, cUI_3DPent::SCENE_ITEM, NamedWidgetScene({"root", "Bg_Cylinders-node", "Flower_1a-node"}));
    WB_MenuNode pent = WidgetNode(K::Pent3D, 2, cUI_3DPent::SCENE_ITEM, WB_BuildMenuPentBlock({}));
    // The second pie names scene 88, for which no resource was added, while the pentagram names
    // its fixed scene.
    LoadMenu({PieNode(1), pent, PieNode(3, 88)});
    const std::vector<uint8_t> good = image;
    int refused = 0, loaded = 0;
    double now = 1.0;
    LoadMutatedMenus(scene, good, 6108, 1200, [&]() {
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* viewport = dynamic_cast<cUI_ViewPort*>(e);
            // Damage may change an element's type or remove it, so the loop takes whatever the
            // table holds and picks the widgets by cast instead of by ID.
            if (viewport == nullptr) continue;
            if (cUI_ChartTargets* chart = UI_ChartTargetsOf(e)) chart->SetChartTarget(0, 0, 0.5f);
            display.PresentAt(now += 0.5);
            // The second render follows at the same presentation time, which covers a frame in
            // which no time has passed.
            viewport->Render();
            viewport->Render();
            if (auto* pie = dynamic_cast<cUI_3DPieChart*>(e)) {
                for (int32_t i = 0; i < cUI_3DPieChart::SEGMENTS; ++i) {
                    const cUI_3DPieChart::Segment& s = *pie->GetSegment(i);
                    // Values start at 0.001, targets are kept between 0.001 and 1, and easing
                    // covers part of the gap, so the current value can never leave that range.
                    EXPECT_GE(s.current, 0.001f);
                    EXPECT_LE(s.current, 1.0f);
                    // A node may be missing, but one that is set must belong to the scene now
                    // shown; a pointer kept from a scene already replaced would fail here.
                    if (s.node != nullptr) {
                        EXPECT_EQ(s.node->GetScene(), pie->Get3DScene());
                    }
                }
            }
            if (auto* p = dynamic_cast<cUI_3DPent*>(e)) {
                if (p->GetFlowerNode(0, 0) != nullptr) {
                    EXPECT_EQ(p->GetFlowerNode(0, 0)->GetScene(), p->Get3DScene());
                }
            }
        }
    }, refused, loaded);
    // Both outcomes must occur, or the run would have tested only the refusal or only the loading
    // of damaged menus.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
