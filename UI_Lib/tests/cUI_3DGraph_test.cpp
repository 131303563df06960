/** @file cUI_3DGraph_test.cpp The 3D graph: its record, node look-up, targets from the store, bars, zones, labels, camera. */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "UI_TestElements.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "UI_WidgetFixture.h"
#include "WB_SceneWriter.h"
#include "cBPC_Error.h"
#include "cNDS_Prime.h"
#include "cUI_3DGraph.h"
#include "cUI_DataStoreLink.h"
#include "cUI_GraphLink.h"
#include "cUI_Menu.h"
#include "cUI_Text.h"
#include "cZE_Camera.h"
#include "cZE_Font.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;
constexpr uint16_t kGraphScene = 90;
constexpr uint16_t kBaselessScene = 91;
// SetUp adds resources for scenes 90 and 91 only, so a graph that names 92 finds no scene.
constexpr uint16_t kMissingScene = 92;
constexpr float kSpacing = 0.03f;

// The graph scene as the world has it: bars on a scaler under the base node, with info nodes above them, axes, label
// anchors, zone bands, a focus node and a camera. Without `with_master` the base node is left out.
WB_Scene GraphScene(bool with_master) {
    // Builds a small node tree in which parents are named by key, so a parent has to be added
    // before its children. The bars hang under the scaler, which lets one x scale on that node
    // squeeze the whole row, while axes, anchors and zones hang beside it and keep their places.
    WB_Scene file;
    WB_SceneCamera camera;
    file.cameras.push_back(camera);
    WB_SceneMesh bar;
    bar.number = 1;
    bar.key = 10;
    WB_SceneSubMesh box = WB_MeshBox(0.025f, 1.0f, 0.025f);
    // Steps through the y values, elements 1, 4, 7 and so on, and raises them by half the box's
    // height of 1.0. With its foot at the node's origin, a bar grows upwards when its node is
    // scaled in y.
    for (size_t i = 1; i < box.positions.size(); i += 3) box.positions[i] += 0.5f;
    bar.parts.push_back(box);
    file.meshes.push_back(bar);
    uint16_t n = 0;
    // Returns a reference into the node vector, which the next call may move. A caller takes what
    // it needs, such as the key, before adding another node.
    auto add = [&](const std::string& name, uint32_t parent, float x, float y, float z) -> WB_SceneNode& {
        WB_SceneNode node;
        node.name = name;
        node.key = WB_SceneNodeKey(++n);
        node.parent = parent;
        node.matrix[12] = x, node.matrix[13] = y, node.matrix[14] = z;
        file.nodes.push_back(node);
        return file.nodes.back();
    };
    const uint32_t root = add("Graph_Root", 0, 0, 0, 0).key;
    // The node is present either way and only its name differs, so the children still have a
    // parent and the look-up by name is the one thing that fails.
    const uint32_t master = add(with_master ? "Master-node" : "Frame-node", root, -1.05f, -0.6f, 0.25f).key;
    const uint32_t scaler = add("X_Scaler-node", master, 0, 0, 0).key;
    // Names run from Box_1 to Box_70 while the graph's indices start at 0, so index i belongs to
    // Box_(i + 1). Bar i is placed at i times the spacing before the scaler acts.
    for (int i = 1; i <= cUI_3DGraph::BARS; ++i) {
        WB_SceneNode& b = add("Box_" + std::to_string(i) + "-node", scaler, kSpacing * static_cast<float>(i - 1), 0, 0);
        b.meshes.push_back({10, {0}});
        // The key is copied before the info node is added, because adding it may move the vector
        // and leave `b` dangling.
        const uint32_t key = b.key;
        add("Box_" + std::to_string(i) + "_InfoNode-node", key, 0, 1.0f, 0);
    }
    add("X_Axis-node", master, 1.05f, 0, 0);
    add("Y_Axis-node", master, 0, 0.6f, 0);
    add("X_Min_Node-node", master, 0, 0, 0);
    add("X_Max_Node-node", master, 2.1f, 0, 0);
    add("Y_Min_Node-node", master, 0, 0, 0);
    add("Y_Max_Node-node", master, 0, 1.2f, 0);
    add("Promotion_Zone-node", master, 0, 1.1f, 0);
    add("Relegation_Zone-node", master, 0, 0.1f, 0);
    add("Focus_Node-node", master, 1.05f, 0.6f, 0);
    add("Camera-node", root, 0, 0, 3.2f).cameras.push_back(camera.key);
    return file;
}

// The core's competition records as the league resolver hands them out: item n is records[n], for leagues and cups.
UI_CompetitionFacts records[8];
// Leagues and cups share the same records, so League 1 and Cup 1 resolve to one entry. Item 0,
// items from 8 up and other types give null.
void* ResolveCompetition(const cID* id) {
    const uint16_t type = id->GetTypeIndex();
    if (type != UI_KTCORE_TYPEID_League && type != UI_KTCORE_TYPEID_Cup) return nullptr;
    return id->GetItemIndex() != 0 && id->GetItemIndex() < 8 ? static_cast<void*>(&records[id->GetItemIndex()]) : nullptr;
}

// Stands in for the core in two ways: it copies competition facts out of the test's records and
// formats amounts in a predictable way.
class FakeGraphLink : public cUI_GraphLink {
public:
    // Relies on the record pointer coming from ResolveCompetition, which hands out addresses of
    // UI_CompetitionFacts; a pointer to something else would be misread.
    bool ReadCompetition(const void* record, UI_CompetitionFacts& out) const override {
        out = *static_cast<const UI_CompetitionFacts*>(record);
        return true;
    }
    // Groups of three with ",", as in English; `fixed` instead when set.
    std::string FormatMoneyText(int32_t value, bool with_currency) const override {
        if (!fixed.empty()) return fixed;
        // Widened before the sign is changed, because the negative of the smallest 32-bit value
        // does not fit in 32 bits.
        const long long whole = value < 0 ? -static_cast<long long>(value) : value;
        std::string digits = std::to_string(whole);
        // Works from the right so that earlier insertions do not shift later positions: 1234567
        // has seven digits, so commas go in at 4 and then at 1, giving 1,234,567.
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
        return (value < 0 ? "-" : "") + digits + (with_currency ? " $" : "");
    }
    std::string fixed;
};

// Packs the facts as the graph unpacks them: promoted places from bit 20, relegated places from
// bit 25 and teams from bit 10 of another word. Promoted places have five bits, so 31 is the
// largest count that does not spill into the relegated ones.
UI_CompetitionFacts League(uint32_t promoted, uint32_t relegated, uint32_t teams) {
    UI_CompetitionFacts f;
    f.flag_word = 1u << 10;
    f.table_word = (promoted << 20) | (relegated << 25);
    f.running = true;
    f.size_word = teams << 10;
    return f;
}

// Gives the graph tests the two scene resources, a resolver for leagues and the fake core link.
// Most tests follow one path: Shown loads a graph, a Fill call puts items in its store, RefreshNDS
// turns them into targets, and Render moves the scene towards those targets.
class Graphs3D : public UI_WidgetTest {
protected:
    void SetUp() override {
        UI_WidgetTest::SetUp();
        // Elements turn and move only in a ready UI.
        ui.SetReadyCheck(&ready);
        ui.SetFlow(&flow);
        AddSceneResource(rm, kGraphScene, GraphScene(true));
        AddSceneResource(rm, kBaselessScene, GraphScene(false));
        ASSERT_TRUE(types.SetResolver(UI_KTCORE_TYPEID_League, ResolveCompetition));
        UI_SetGraphLink(&graph_link);
        // The records are a global shared by the tests, so they are emptied here and no league is
        // left over from the test before.
        for (UI_CompetitionFacts& r : records) r = UI_CompetitionFacts{};
    }
    // Takes back the pointers to this fixture's members before the base fixture tears down the UI
    // that holds them.
    void TearDown() override {
        UI_SetGraphLink(nullptr);
        ui.SetReadyCheck(nullptr);
        ui.SetFlow(nullptr);
        UI_WidgetTest::TearDown();
    }
    static WB_MenuNode GraphNode(uint16_t item, uint16_t scene_number, const WB_MenuGraphBlock& block = {}) {
        WB_MenuViewportBlock viewport;
        viewport.options = 0;  // drawn onto the screen, so the recording GL shows the scene's calls
        return WidgetNode(K::Graph3D, item, scene_number, WB_BuildMenuGraphBlock(viewport, block));
    }
    // Gives null both when the element is missing and when it is of another type.
    cUI_3DGraph* Graph(uint16_t item) {
        return dynamic_cast<cUI_3DGraph*>(scene.FindElementByID(cID(K::Graph3D, item)));
    }
    // A graph of the full scene, its nodes looked up.
    cUI_3DGraph* Shown(const WB_MenuGraphBlock& block = {}) {
        LoadMenu({GraphNode(1, kGraphScene, block)});
        cUI_3DGraph* g = Graph(1);
        EXPECT_NE(g, nullptr);
        if (g == nullptr) return nullptr;
        // The nodes are looked up while rendering, not while loading, so one frame is needed
        // before a test can read them. The checks are non-fatal because a fatal one cannot be used
        // in a function that returns a value; callers test for null instead.
        g->Render();
        EXPECT_NE(g->GetMasterNode(), nullptr);
        return g->GetMasterNode() != nullptr ? g : nullptr;
    }
    template <class Item>
    static void Fill(cBPC_Filter<Item>* list, const std::vector<Item>& items) {
        ASSERT_NE(list, nullptr);
        // The list is sized for the items before they are added. Items go in by order, so list
        // index i becomes bar i.
        list->Resize(static_cast<int32_t>(items.size()));
        for (Item v : items) list->Add(v);
    }
    // Selects the integer store and empties it, so a second fill in the same test replaces the
    // items of the first.
    static void FillInts(cUI_3DGraph& g, const std::vector<int32_t>& items) {
        g.GetStore()->Create_Store(cNDS_Base_Store::INT);
        g.GetStore()->Clear();
        Fill(g.GetStore()->Get_INT_List(), items);
    }
    // The same for floats; the kind of store chosen here also decides how wide the x scaler
    // spreads the bars.
    static void FillFloats(cUI_3DGraph& g, const std::vector<float>& items) {
        g.GetStore()->Create_Store(cNDS_Base_Store::FLOAT);
        g.GetStore()->Clear();
        Fill(g.GetStore()->Get_FLOAT_List(), items);
    }
    // Gives 1, 2, up to n, so with autoscale item i has the target i / n; n = 0 gives an empty
    // list.
    static std::vector<int32_t> Count(int32_t n) {
        std::vector<int32_t> items;
        for (int32_t i = 1; i <= n; ++i) items.push_back(i);
        return items;
    }

    FakeGraphLink graph_link;
    FakeReadyCheck ready;
    FakeFlow flow;
};

// Each block lists the pop-up menu, the text, four plane keys, the fixed colour and the options.
// Option bit 1 is the scaling, 2 the zones and 4 the fixed colour, so 7 sets all three. The
// elements are numbered from 1 in the order of the cases.
TEST_F(Graphs3D, TheRecordGivesIDsPlaneKeysColourAndOptions) {
    const struct {
        WB_MenuGraphBlock block;
        uint32_t flags;
    } cases[] = {
        {{0, 0, {0, 0, 0, 0}, {255, 255, 0, 0}, 0}, 0},
        {{cID(K::Menu, 4).GetValue(), cID(K::Text, 5).GetValue(), {1000, 21999, 11999, 0}, {9, 8, 7, 6}, 1},
         cUI_3DGraph::GF_SCALE_TO_MAX},
        {{1, 2, {21000, 1000, 0, 5999}, {0, 0, 0, 0}, 2}, cUI_3DGraph::GF_ZONES},
        {{0, 0, {0, 0, 0, 0}, {1, 2, 3, 4}, 7},
         cUI_3DGraph::GF_SCALE_TO_MAX | cUI_3DGraph::GF_ZONES | cUI_3DGraph::GF_FIXED_COLOUR},
    };
    uint16_t item = 0;
    std::vector<WB_MenuNode> nodes;
    for (const auto& c : cases) nodes.push_back(GraphNode(++item, kGraphScene, c.block));
    LoadMenu(nodes);
    item = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(item + 1);
        cUI_3DGraph* g = Graph(++item);
        ASSERT_NE(g, nullptr);
        // The two label bits are the reset's and stay.
        EXPECT_EQ(g->GetGraphFlags(), c.flags | cUI_3DGraph::GF_X_LABELS | cUI_3DGraph::GF_Y_LABELS);
        EXPECT_EQ(g->GetPopupMenuID().GetValue(), c.block.popup_menu_id);
        EXPECT_EQ(g->GetTextID().GetValue(), c.block.text_id);
        // The four keys are stored in the order x-max, y-max, x-min, y-min, so slot 2 of the
        // record belongs to x-min and not to y-max.
        EXPECT_EQ(g->GetLabel(cUI_3DGraph::LABEL_X_MAX).GetPlaneKey(), c.block.plane_keys[0]);
        EXPECT_EQ(g->GetLabel(cUI_3DGraph::LABEL_Y_MAX).GetPlaneKey(), c.block.plane_keys[1]);
        EXPECT_EQ(g->GetLabel(cUI_3DGraph::LABEL_X_MIN).GetPlaneKey(), c.block.plane_keys[2]);
        EXPECT_EQ(g->GetLabel(cUI_3DGraph::LABEL_Y_MIN).GetPlaneKey(), c.block.plane_keys[3]);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(g->GetFixedColour()[i], c.block.fixed_colour[i]);
        // The scale is not part of the record; a loaded graph starts at 100, so without autoscale
        // a value of 50 means half height.
        EXPECT_EQ(g->GetScale(), 100);
        EXPECT_EQ(g->GetLabel(0).GetOwner(), g);
    }
}

// A plane key must be 0 or lie in 1000 to 21999, and only the lowest three option bits may be set.
// The keys 999 and 22000 sit just outside the range and are tried in each of the four slots,
// giving 16 key cases beside the four for the options.
TEST_F(Graphs3D, ARecordWithAValueOutOfRangeRefusesTheMenu) {
    struct Bad {
        const char* what;
        WB_MenuGraphBlock block;
    };
    std::vector<Bad> cases;
    for (uint32_t key : {1u, 999u, 22000u, 0xFFFFFFFFu}) {
        for (int slot = 0; slot < 4; ++slot) {
            Bad b{"plane key", {}};
            b.block.plane_keys[slot] = key;
            cases.push_back(b);
        }
    }
    for (uint32_t options : {8u, 0x10u, 0x80000000u, 0xFFFFFFFFu}) {
        Bad b{"options", {}};
        b.block.options = options;
        cases.push_back(b);
    }
    for (const Bad& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " " << c.block.options);
        WB_Menu file;
        WB_MenuLayer layer;
        layer.layer = 10;
        file.layers.push_back(layer);
        // The good graph comes first, so by the time the bad one is met there is something to
        // throw away; the test then expects the element table to be empty.
        file.nodes = {GraphNode(1, kGraphScene), GraphNode(2, kGraphScene, c.block)};
        const std::vector<uint8_t> bad = WB_BuildMenuFile(file);
        // Clears the error of the previous case, so the error checked below comes from this load.
        BPC_Error().ResetForTests();
        EXPECT_EQ(scene.LoadMenuImage(bad.data(), bad.size(), "bad.mnb"), 0);
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE_LOAD);
        EXPECT_TRUE(scene.GetElements().empty()) << "nothing of the menu is kept";
        EXPECT_GT(UI_CountCaught("graph"), 0u) << "the refusal names the graph's field";
    }
}

// Covers what the first frame sets up besides the bars: anchors and the focus node serve as
// positions and are not drawn, both zone bands start hidden, the scene's clock is stopped, and the
// camera orbits the focus node.
TEST_F(Graphs3D, LookUpFindsEveryNamedNodeOfALargeSceneAndSetsUpTheOrbit) {
    cUI_3DGraph* g = Shown();
    ASSERT_NE(g, nullptr);
    for (int i = 0; i < cUI_3DGraph::BARS; ++i) {
        ASSERT_NE(g->GetBoxNode(i), nullptr) << i;
        EXPECT_STREQ(g->GetBoxNode(i)->GetName().c_str(), ("Box_" + std::to_string(i + 1) + "-node").c_str());
        ASSERT_NE(g->GetInfoNode(i), nullptr) << i;
        EXPECT_STREQ(g->GetInfoNode(i)->GetName().c_str(), ("Box_" + std::to_string(i + 1) + "_InfoNode-node").c_str());
    }
    EXPECT_STREQ(g->GetXAxisNode()->GetName().c_str(), "X_Axis-node");
    EXPECT_STREQ(g->GetYAxisNode()->GetName().c_str(), "Y_Axis-node");
    EXPECT_TRUE(g->GetMasterNode()->IsRenderable());
    EXPECT_TRUE(g->GetXScalerNode()->IsRenderable());
    EXPECT_FALSE(g->GetFocusNode()->IsRenderable());
    const std::pair<int, const char*> anchors[] = {{cUI_3DGraph::LABEL_X_MAX, "X_Max_Node-node"},
                                                   {cUI_3DGraph::LABEL_X_MIN, "X_Min_Node-node"},
                                                   {cUI_3DGraph::LABEL_Y_MAX, "Y_Max_Node-node"},
                                                   {cUI_3DGraph::LABEL_Y_MIN, "Y_Min_Node-node"}};
    for (const auto& [label, name] : anchors) {
        ASSERT_NE(g->GetLabel(label).GetAnchor(), nullptr) << name;
        EXPECT_STREQ(g->GetLabel(label).GetAnchor()->GetName().c_str(), name);
        EXPECT_FALSE(g->GetLabel(label).GetAnchor()->IsRenderable());
    }
    EXPECT_FALSE(g->GetPromotionNode()->IsVisible());
    EXPECT_FALSE(g->GetRelegationNode()->IsVisible());
    cZE_Scene* shown = g->Get3DScene();
    EXPECT_EQ(shown->GetLookAt(), g->GetFocusNode()->GetID());
    EXPECT_NE(shown->GetFlags() & cZE_Scene::FLAG_CLOCK_STOPPED, 0u);
    ASSERT_NE(g->GetCamera(), nullptr);
    EXPECT_NE(g->GetCamera()->GetCameraFlags() & cZE_Camera::FLAG_ORBIT, 0);
    EXPECT_FLOAT_EQ(g->GetCamera()->GetOrbitDistance(), cUI_3DGraph::ORBIT_DISTANCE);
    // 0.25 is the z at which the scene builder places the base node.
    EXPECT_FLOAT_EQ(g->GetBase(), 0.25f);
    EXPECT_EQ(UI_CountCaught("3DGRAPH"), 0u);
}

// Uses two broken graphs: one whose scene lacks the base node, and one whose scene does not exist
// at all. Both must accept data and render without an error.
TEST_F(Graphs3D, WithoutABaseNodeItWarnsOnceAndTheBarsStayStill) {
    LoadMenu({GraphNode(1, kBaselessScene), GraphNode(2, kMissingScene)});
    cUI_3DGraph* g = Graph(1);
    ASSERT_NE(g, nullptr);
    FillInts(*g, {5, 20, 10});
    // Filling the targets does not depend on the scene, so it succeeds here; what stops without a
    // base node is moving the bars.
    EXPECT_EQ(g->RefreshNDS(), 1);
    for (int frame = 0; frame < 5; ++frame) g->Render();
    // Five frames give one warning, so the graph must remember that it has already complained.
    EXPECT_EQ(UI_CountCaught("3DGRAPH --> Using a Scene without an Base Node"), 1u);
    ASSERT_NE(g->GetBoxNode(1), nullptr);
    EXPECT_EQ(g->GetCurrentHeight(1), cUI_3DGraph::START_HEIGHT);
    EXPECT_FLOAT_EQ(g->GetBoxNode(1)->GetLocalMatrix()[5], 1.0f) << "the bar keeps its bind pose";
    // With three items, bar 5 would normally be hidden. It stays visible because the step that
    // hides the bars beyond the items does not run without a base node.
    EXPECT_TRUE(g->GetBoxNode(5)->IsVisible());

    // A scene resource that is not there: nothing is looked up or drawn, and nothing fails.
    cUI_3DGraph* empty = Graph(2);
    ASSERT_NE(empty, nullptr);
    FillInts(*empty, {1, 2});
    EXPECT_EQ(empty->RefreshNDS(), 1);
    for (int frame = 0; frame < 3; ++frame) empty->Render();
    EXPECT_EQ(empty->Get3DScene(), nullptr);
    EXPECT_EQ(empty->GetBoxNode(0), nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// The largest item becomes the scale and each item is divided by it, so 5, 20, 10 gives 0.25, 1
// and 0.5. A negative item keeps its sign, as in -4 / 8 = -0.5. When the largest is 0 or below the
// targets are all 0, though the scale still records that largest value, such as -1.
TEST_F(Graphs3D, AutoscaleDividesByTheLargestItem) {
    const struct {
        std::vector<int32_t> items;
        std::vector<float> targets;
        int32_t scale;
    } cases[] = {
        {{5, 20, 10}, {0.25f, 1.0f, 0.5f}, 20},
        {{7}, {1.0f}, 7},
        {{-4, 8, 2}, {-0.5f, 1.0f, 0.25f}, 8},
        // Nothing above 0: no division, every bar down.
        {{0, 0, 0}, {0, 0, 0}, 0},
        {{-3, -1}, {0, 0}, -1},
        {{}, {}, 0},
    };
    cUI_3DGraph* g = Shown({0, 0, {}, {255, 255, 0, 0}, 1});
    ASSERT_NE(g, nullptr);
    // The axis minimum is not derived from the items: it must come out of each refresh unchanged
    // as the y-min label's value.
    g->SetAxisMin(-7);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items.size() << " items, largest " << c.scale);
        // Removes the primed mark so that each case shows its own refresh setting it again.
        g->SetElementFlags(g->GetElementFlags() & ~cUI_Base::EF_PRIMED);
        FillInts(*g, c.items);
        EXPECT_EQ(g->RefreshNDS(), 1);
        EXPECT_EQ(g->GetScale(), c.scale);
        EXPECT_EQ(g->GetLabelValue(cUI_3DGraph::LABEL_Y_MAX), c.scale);
        EXPECT_EQ(g->GetLabelValue(cUI_3DGraph::LABEL_Y_MIN), -7);
        EXPECT_NE(g->GetElementFlags() & cUI_Base::EF_PRIMED, 0u);
        for (size_t i = 0; i < c.targets.size(); ++i) EXPECT_FLOAT_EQ(g->GetTargetHeight(static_cast<int>(i)), c.targets[i]);
    }
    FillInts(*g, {5, 20, 10});
    ASSERT_EQ(g->RefreshNDS(), 1);
    EXPECT_EQ(g->GetLabel(cUI_3DGraph::LABEL_Y_MAX).GetText(), "20");

    // Floats: the same with a float division.
    FillFloats(*g, {0.5f, 2.0f, 1.5f});
    EXPECT_EQ(g->RefreshNDS(), 1);
    EXPECT_FLOAT_EQ(g->GetTargetHeight(0), 0.25f);
    EXPECT_FLOAT_EQ(g->GetTargetHeight(2), 0.75f);
    EXPECT_EQ(g->GetScale(), 2);
    // The largest float is 0, so there is again no division and both bars are given 0, the
    // negative one included.
    FillFloats(*g, {0.0f, -2.0f});
    EXPECT_EQ(g->RefreshNDS(), 1);
    EXPECT_EQ(g->GetTargetHeight(0), 0.0f);
    EXPECT_EQ(g->GetTargetHeight(1), 0.0f);
}

// The items reach the store through the element's data binding instead of being put there by the
// test. With the largest value 60 as the scale, 30, 60 and 15 become 0.5, 1 and 0.25.
TEST_F(Graphs3D, TheBoundFieldsPrimerFillsTheStoreThatGivesTheTargets) {
    FakeDataStores stores;
    stores.field_flags[12] = cUI_DataStoreLink::FIELD_STORE;
    // Plays the part of the field's primer: it chooses the kind of store, empties it, makes room
    // and adds the values, then returns 1 for success.
    stores.store_primer = [](cNDS_Store* store) {
        store->Create_Store(cNDS_Base_Store::INT);
        store->Clear();
        store->Get_INT_List()->Resize(3);
        for (int32_t v : {30, 60, 15}) store->Get_INT_List()->Add(v);
        return 1;
    };
    ui.SetDataStores(&stores);
    WB_MenuNode node = GraphNode(1, kGraphScene, {0, 0, {}, {255, 255, 0, 0}, 1});
    // The context sits in the low six bits and the field above them, so the key is 3 + 12 * 64 =
    // 771. Field 12 is the one marked as a store above.
    node.binding.key = 3u | (12u << 6);  // context 3, field 12
    LoadMenu({node});
    cUI_3DGraph* g = Graph(1);
    ASSERT_NE(g, nullptr);
    // Asks for a refresh, so that RefreshNDS has a reason to call the primer; the count of one
    // prime is checked below.
    g->SetElementFlags(g->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
    EXPECT_EQ(g->RefreshNDS(), 1);
    // The stores are a local object, so the UI lets go of them before the test ends.
    ui.SetDataStores(nullptr);
    EXPECT_EQ(stores.store_primes, 1);
    EXPECT_EQ(g->GetStore()->GetCount(), 3);
    EXPECT_FLOAT_EQ(g->GetTargetHeight(0), 0.5f);
    EXPECT_FLOAT_EQ(g->GetTargetHeight(1), 1.0f);
    EXPECT_FLOAT_EQ(g->GetTargetHeight(2), 0.25f);
    EXPECT_EQ(g->GetScale(), 60);
}

// The node pointers belong to the 3D scene, so when the scene goes they must go too, together with
// the heights, the camera and the pop-up side. A later frame without a scene must not bring them
// back.
TEST_F(Graphs3D, APictureWithoutASceneForgetsTheNodesAndHeights) {
    cUI_3DGraph* g = Shown();
    ASSERT_NE(g, nullptr);
    FillInts(*g, {10, 20});
    ASSERT_EQ(g->RefreshNDS(), 1);
    for (int frame = 0; frame < 10; ++frame) g->Render();
    // The target is 10 / 100 = 0.1. Ten frames that each close a twentieth of the gap cover about
    // 40 % of it, which puts the bar above 0.03 and clearly away from its start, so the reset
    // below can be seen.
    ASSERT_GT(g->GetCurrentHeight(0), 0.03f);
    cUI_Picture none;
    EXPECT_EQ(g->OnSetBitmap(none), 1);
    EXPECT_EQ(g->Get3DScene(), nullptr);
    EXPECT_EQ(g->GetMasterNode(), nullptr);
    EXPECT_EQ(g->GetBoxNode(0), nullptr);
    EXPECT_EQ(g->GetCamera(), nullptr);
    EXPECT_EQ(g->GetLabel(0).GetAnchor(), nullptr);
    EXPECT_EQ(g->GetCurrentHeight(0), cUI_3DGraph::START_HEIGHT);
    // Targets go back to 1.0 and not to 0, while the current heights go back to the starting
    // height.
    EXPECT_EQ(g->GetTargetHeight(0), 1.0f);
    EXPECT_EQ(g->GetPopupSide(), -1);
    g->Render();
    EXPECT_EQ(g->GetMasterNode(), nullptr);

    // The scene named again: looked up afresh.
    cUI_Picture again;
    // The picture keeps its words as signed numbers, so the scene's ID value is cast on its way
    // in.
    again.words[cUI_ViewPort::PICTURE_SCENE] = static_cast<int32_t>(cID(RESOURCE_ZSCENE, kGraphScene).GetValue());
    EXPECT_EQ(g->OnSetBitmap(again), 1);
    g->Render();
    ASSERT_NE(g->GetMasterNode(), nullptr);
    EXPECT_EQ(g->GetMasterNode()->GetScene(), g->Get3DScene());
}

// The fixed scale of 100 allows targets above 1: 250 gives 2.5. The y-max label's value stays 0,
// because it is the autoscale that sets it.
TEST_F(Graphs3D, WithoutAutoscaleTheScaleStaysAndTooManyItemsKeepThePreviousTargets) {
    cUI_3DGraph* g = Shown();
    ASSERT_NE(g, nullptr);
    FillInts(*g, {50, 100, 250});
    ASSERT_EQ(g->RefreshNDS(), 1);
    EXPECT_FLOAT_EQ(g->GetTargetHeight(0), 0.5f);
    EXPECT_FLOAT_EQ(g->GetTargetHeight(2), 2.5f);
    EXPECT_EQ(g->GetScale(), 100);
    EXPECT_EQ(g->GetLabelValue(cUI_3DGraph::LABEL_Y_MAX), 0);

    // There are 70 bars, so 71 items are refused as a whole: the call returns 0 and the targets of
    // the last good refresh stay. The float path is held to the same limit.
    FillInts(*g, Count(71));
    EXPECT_EQ(g->RefreshNDS(), 0);
    EXPECT_FLOAT_EQ(g->GetTargetHeight(0), 0.5f);
    FillFloats(*g, std::vector<float>(71, 1.0f));
    EXPECT_EQ(g->RefreshNDS(), 0);
    EXPECT_FLOAT_EQ(g->GetTargetHeight(2), 2.5f);
    // A store of another kind gives no targets either.
    g->GetStore()->Create_Store(cNDS_Base_Store::ID);
    EXPECT_EQ(g->RefreshNDS(), 0);
    FillInts(*g, Count(70));
    EXPECT_EQ(g->RefreshNDS(), 1);
    EXPECT_FLOAT_EQ(g->GetTargetHeight(69), 0.7f);
}

// The factor is 70 / items * 0.5714286 for integers and 66 / items * 0.5714286 for floats, so 35
// integers give twice the base factor and 70 give the base factor itself. No items count as one,
// which avoids a division by 0.
TEST_F(Graphs3D, TheXScalerSpreadsTheItemsAndHidesTheBarsBeyondThem) {
    const struct {
        int32_t items;
        bool floats;
        float factor;
    } cases[] = {
        {1, false, 70.0f * 0.5714286f}, {30, false, 70.0f / 30.0f * 0.5714286f}, {35, false, 2.0f * 0.5714286f},
        {70, false, 0.5714286f},        {0, false, 70.0f * 0.5714286f},          {1, true, 66.0f * 0.5714286f},
        {35, true, 66.0f / 35.0f * 0.5714286f}, {70, true, 66.0f / 70.0f * 0.5714286f},
    };
    cUI_3DGraph* g = Shown();
    ASSERT_NE(g, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.items << (c.floats ? " floats" : " integers"));
        EXPECT_FLOAT_EQ(cUI_3DGraph::XScale(c.items, c.floats), c.factor);
        if (c.floats) {
            FillFloats(*g, std::vector<float>(static_cast<size_t>(c.items), 1.0f));
        } else {
            FillInts(*g, Count(c.items));
        }
        ASSERT_EQ(g->RefreshNDS(), 1);
        g->Render();
        EXPECT_FLOAT_EQ(g->GetXScalerNode()->GetLocalMatrix()[0], c.factor);
        // Only x is stretched; the y scale of the scaler stays 1, or the bars' heights would
        // change with the number of items.
        EXPECT_FLOAT_EQ(g->GetXScalerNode()->GetLocalMatrix()[5], 1.0f);
        for (int i = 0; i < cUI_3DGraph::BARS; ++i) EXPECT_EQ(g->GetBoxNode(i)->IsVisible(), i < c.items) << i;
    }
    // The last bar of a full graph ends where the x axis does.
    FillInts(*g, Count(70));
    ASSERT_EQ(g->RefreshNDS(), 1);
    g->Render();
    g->Render();
    // Measured from the base node so that its own position drops out. The last bar sits at 69 *
    // 0.03 * 0.5714286, about 1.183.
    const float last_x = g->GetBoxNode(69)->GetWorldMatrix()[12] - g->GetMasterNode()->GetWorldMatrix()[12];
    EXPECT_NEAR(last_x, 69 * kSpacing * 0.5714286f, 1e-4f);
}

// Each frame moves a bar by a twentieth of what is left to its target, so the steps shrink and the
// target is approached without being passed. With 1000 as the scale, 4 becomes 0.004, which is
// under the limit of 0.01 for being drawn.
TEST_F(Graphs3D, BarsGrowTowardsTheirTargetsAndAreDrawnOnlyAboveAHundredth) {
    cUI_3DGraph* g = Shown({0, 0, {}, {255, 255, 0, 0}, 1});
    ASSERT_NE(g, nullptr);
    FillInts(*g, {1000, 4, 500});
    ASSERT_EQ(g->RefreshNDS(), 1);
    float expected[3] = {cUI_3DGraph::START_HEIGHT, cUI_3DGraph::START_HEIGHT, cUI_3DGraph::START_HEIGHT};
    const float targets[3] = {1.0f, 0.004f, 0.5f};
    for (int frame = 1; frame <= 40; ++frame) {
        SCOPED_TRACE(frame);
        g->Render();
        for (int i = 0; i < 3; ++i) {
            // Repeats the easing independently of the graph, starting from the same height, so a
            // change of the rate shows in the first frames.
            expected[i] += (targets[i] - expected[i]) * 0.05f;
            EXPECT_NEAR(g->GetCurrentHeight(i), expected[i], 1e-5f);
            // The height is the y scale of the bar's own node, element 5 of its matrix; the place
            // along the axis is element 12 and must not be touched by it.
            EXPECT_NEAR(g->GetBoxNode(i)->GetLocalMatrix()[5], expected[i], 1e-5f);
            EXPECT_EQ(g->GetBoxNode(i)->IsRenderable(), expected[i] > 0.01f);
        }
        // The bars keep their places along the axis.
        EXPECT_FLOAT_EQ(g->GetBoxNode(2)->GetLocalMatrix()[12], 2 * kSpacing);
    }
    EXPECT_FALSE(g->GetBoxNode(1)->IsRenderable()) << "a bar of 0.004 is never drawn";
    // After 40 frames the remaining gap is 0.95 to the 40th power, about 0.13, so a bar heading
    // for 1.0 has passed 0.85.
    EXPECT_GT(g->GetCurrentHeight(0), 0.85f);
    // The largest bar is the tallest in the scene too.
    const float top0 = g->GetBoxNode(0)->GetWorldMatrix()[5];
    const float top2 = g->GetBoxNode(2)->GetWorldMatrix()[5];
    EXPECT_GT(top0, top2);
}

// Three sources are tried in turn. The fixed colour wins over the table, the table wins over the
// palette, and the palette repeats every ten bars, so bar 19 looks like bar 9 and bar 21 takes
// entry 1.
TEST_F(Graphs3D, ColoursComeFromTheFixedColourTheTableOrThePalette) {
    cUI_3DGraph* g = Shown();
    ASSERT_NE(g, nullptr);
    FillInts(*g, Count(24));
    ASSERT_EQ(g->RefreshNDS(), 1);
    g->Render();
    // Copies the four floats out of the node, so colours of different bars and frames can be
    // compared as values.
    auto colour_of = [&](int i) { return std::vector<float>(g->GetBoxNode(i)->GetColour(), g->GetBoxNode(i)->GetColour() + 4); };
    // Palette entries (alpha, red, green, blue) i mod 10, as red, green, blue, alpha.
    EXPECT_EQ(colour_of(0), (std::vector<float>{0, 128 / 255.0f, 192 / 255.0f, 1}));
    EXPECT_EQ(colour_of(5), (std::vector<float>{128 / 255.0f, 0, 0, 1}));
    EXPECT_EQ(colour_of(9), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_EQ(colour_of(19), colour_of(9));
    EXPECT_EQ(colour_of(21), (std::vector<float>{1, 128 / 255.0f, 64 / 255.0f, 1}));

    // Two entries cover bars 0 and 1 only, which leaves bar 9 to the palette. Table colours are
    // already in red, green, blue, alpha order.
    g->GetColourTable() = {{0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f}};
    g->Render();
    EXPECT_EQ(colour_of(1), (std::vector<float>{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(colour_of(9), (std::vector<float>{0, 0, 1, 1})) << "bars beyond the table keep the palette";

    g->SetGraphFlags(g->GetGraphFlags() | cUI_3DGraph::GF_FIXED_COLOUR);
    g->Render();
    // Bar 1 has a table entry and bar 23 has none, yet both turn red. The fixed colour is stored
    // with alpha first, so 255, 255, 0, 0 comes out as 1, 0, 0, 1.
    for (int i : {0, 1, 23}) EXPECT_EQ(colour_of(i), (std::vector<float>{1, 0, 0, 1})) << i;
}

// Turning the element swings the camera round the focus node while the graph stays put. Only the y
// angle is passed on, so the eye stays level with the focus node and 3.2 away from it, whatever
// the angle.
TEST_F(Graphs3D, TheCameraOrbitsTheFocusNodeByTheElementsYRotation) {
    cUI_3DGraph* g = Shown();
    ASSERT_NE(g, nullptr);
    g->Render();
    const Zmat4f& focus = g->GetFocusNode()->GetWorldMatrix();
    // Without a renderer the frame sets no camera up: done here as the scene's drawing would.
    auto eye_from_focus = [&]() {
        g->GetCamera()->SetUp(true, nullptr, nullptr, false, g->Get3DScene());
        const Zmat4f& placement = g->GetCamera()->GetPlacement();
        return std::vector<float>{placement[12] - focus[12], placement[13] - focus[13], placement[14] - focus[14]};
    };
    std::vector<float> at_zero;
    // Zero comes first because the 180 degree case is compared with the eye position saved there.
    for (float degrees : {0.0f, 45.0f, 90.0f, 180.0f, -120.0f}) {
        SCOPED_TRACE(degrees);
        g->SetRotationF(0, degrees, 0);
        g->Render();
        const float* angles = g->GetCamera()->GetOrbitAngles();
        EXPECT_EQ(angles[0], 0.0f);
        // Compared with the rotation the element stores rather than with `degrees`, so the check
        // does not depend on how the element keeps the angle.
        EXPECT_FLOAT_EQ(angles[1], g->GetRotation().y);
        EXPECT_EQ(angles[2], 0.0f);
        EXPECT_FLOAT_EQ(g->GetCamera()->GetOrbitDistance(), cUI_3DGraph::ORBIT_DISTANCE);
        const std::vector<float> eye = eye_from_focus();
        EXPECT_NEAR(std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]), 3.2f, 1e-4f);
        EXPECT_NEAR(eye[1], 0.0f, 1e-4f);
        if (degrees == 0.0f) at_zero = eye;
        if (degrees == 180.0f) {
            // Half a turn puts the eye on the opposite side, so x and z change sign against the
            // first position.
            EXPECT_NEAR(eye[0], -at_zero[0], 1e-4f);
            EXPECT_NEAR(eye[2], -at_zero[2], 1e-4f);
        }
    }
}

// A share is places divided by teams: 3 of 20 gives 0.15 and 4 of 20 gives 0.2. No zones appear
// for a league without the flag, one that is not running, one with no teams, which would mean
// dividing by 0, an empty record, another type or an empty ID.
TEST_F(Graphs3D, ZonesShowTheLeaguesPromotionAndRelegationShares) {
    cUI_3DGraph* g = Shown({0, 0, {}, {255, 255, 0, 0}, 2});
    ASSERT_NE(g, nullptr);
    UI_CompetitionFacts not_shown = League(3, 4, 20);
    not_shown.flag_word = 0;
    UI_CompetitionFacts stopped = League(3, 4, 20);
    stopped.running = false;
    records[1] = League(3, 4, 20);
    records[2] = not_shown;
    records[3] = stopped;
    records[4] = League(2, 0, 0);
    records[5] = League(31, 31, 255);
    // The largest values the packed fields take here, 31 places each way, show that neighbouring
    // bits are kept apart: both shares must be 31 / 255.
    const struct {
        cID named;
        bool zones;
        float promotion, relegation;
    } cases[] = {
        {cID(UI_KTCORE_TYPEID_League, 1), true, 0.15f, 0.2f},
        {cID(UI_KTCORE_TYPEID_Cup, 1), true, 0.15f, 0.2f},
        {cID(UI_KTCORE_TYPEID_League, 5), true, 31 / 255.0f, 31 / 255.0f},
        {cID(UI_KTCORE_TYPEID_League, 2), false, 0, 0},
        {cID(UI_KTCORE_TYPEID_League, 3), false, 0, 0},
        {cID(UI_KTCORE_TYPEID_League, 4), false, 0, 0},
        {cID(UI_KTCORE_TYPEID_Club, 1), false, 0, 0},
        {cID(UI_KTCORE_TYPEID_League, 7), false, 0, 0},
        {cID(), false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.GetValue());
        g->SetLinkedField(c.named);
        // Starts from what the graph has now, because the shares carry over from the case before
        // and ease on from there.
        float promotion = g->GetPromotionShare(), relegation = g->GetRelegationShare();
        for (int frame = 0; frame < 30; ++frame) {
            g->Render();
            // Without zones only the visibility is checked, after the loop; the shares are not
            // followed.
            if (!c.zones) continue;
            promotion += (c.promotion - promotion) * 0.05f;
            relegation += (c.relegation - relegation) * 0.05f;
            EXPECT_NEAR(g->GetPromotionShare(), promotion, 1e-5f);
            EXPECT_NEAR(g->GetRelegationShare(), relegation, 1e-5f);
            EXPECT_NEAR(g->GetPromotionNode()->GetLocalMatrix()[5], promotion, 1e-5f);
        }
        // A band needs both a league that shows zones and a share above 0.
        EXPECT_EQ(g->GetPromotionNode()->IsVisible(), c.zones && c.promotion > 0);
        EXPECT_EQ(g->GetRelegationNode()->IsVisible(), c.zones && c.relegation > 0);
    }
    // Without the zone option nothing shows, whatever the league.
    g->SetLinkedField(cID(UI_KTCORE_TYPEID_League, 1));
    g->SetGraphFlags(g->GetGraphFlags() & ~cUI_3DGraph::GF_ZONES);
    g->Render();
    EXPECT_FALSE(g->GetPromotionNode()->IsVisible());
    // Without the core's link neither.
    g->SetGraphFlags(g->GetGraphFlags() | cUI_3DGraph::GF_ZONES);
    // Without the link the packed facts cannot be read, so the option alone shows nothing even for
    // a good league.
    UI_SetGraphLink(nullptr);
    g->Render();
    EXPECT_FALSE(g->GetPromotionNode()->IsVisible());
}

// The graph's own field names no competition, so the one named by its linked text element decides.
// Reached this way only a league gives zones: Cup 1 resolves to the same record and gives none,
// unlike a cup named on the graph itself.
TEST_F(Graphs3D, ZonesFollowTheLinkedElementsClubOrLeague) {
    WB_MenuGraphBlock zones;
    zones.options = 2;
    WB_MenuNode graph = GraphNode(1, kGraphScene, zones);
    graph.binding.linked_id = cID(K::Text, 2).GetValue();
    LoadMenu({graph, WidgetNode(K::Text, 2, 0, WB_BuildMenuTextBlock({}))});
    cUI_3DGraph* g = Graph(1);
    cUI_Base* source = scene.FindElementByID(cID(K::Text, 2));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(source, nullptr);
    records[1] = League(3, 4, 20);
    // An ID of the NDS type on the graph sends the look-up on to the linked element.
    g->SetLinkedField(cID(UI_KTCORE_TYPEID_NDS, 1));
    const struct {
        cID named;
        bool zones;
    } cases[] = {{cID(UI_KTCORE_TYPEID_League, 1), true},
                 {cID(UI_KTCORE_TYPEID_Cup, 1), false},
                 {cID(UI_KTCORE_TYPEID_Club, 1), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.GetValue());
        source->SetLinkedField(c.named);
        g->Render();
        g->Render();
        ASSERT_NE(g->GetPromotionNode(), nullptr);
        EXPECT_EQ(g->GetPromotionNode()->IsVisible(), c.zones);
    }
}

// Has two parts: first which text each label holds for the four settings of the label bits, then
// where the labels are placed on the screen. A label that is switched off holds a single blank
// instead of an empty text.
TEST_F(Graphs3D, LabelsShowTheirAmountsAndSitAtTheirAnchorsProjections) {
    cUI_3DGraph* g = Shown({0, 0, {}, {255, 255, 0, 0}, 1});
    ASSERT_NE(g, nullptr);
    g->SetLabelValue(cUI_3DGraph::LABEL_X_MIN, 1);
    g->SetLabelValue(cUI_3DGraph::LABEL_X_MAX, 1234567);
    g->SetAxisMin(-2500);
    const struct {
        uint32_t label_bits;
        const char* x_min;
        const char* x_max;
        const char* y_min;
        const char* y_max;
    } cases[] = {
        {cUI_3DGraph::GF_X_LABELS | cUI_3DGraph::GF_Y_LABELS, "1", "1,234,567", "-2,500", "12,000"},
        {cUI_3DGraph::GF_Y_LABELS, " ", " ", "-2,500", "12,000"},
        {cUI_3DGraph::GF_X_LABELS, "1", "1,234,567", " ", " "},
        {0, " ", " ", " ", " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label_bits);
        // Keeps the remaining flags, the autoscale among them, because the y-max text of 12,000
        // depends on the largest item being taken as the scale.
        const uint32_t others = g->GetGraphFlags() & ~(cUI_3DGraph::GF_X_LABELS | cUI_3DGraph::GF_Y_LABELS);
        g->SetGraphFlags(others | c.label_bits);
        FillInts(*g, {12000, 5});
        ASSERT_EQ(g->RefreshNDS(), 1);
        EXPECT_EQ(g->GetLabel(cUI_3DGraph::LABEL_X_MIN).GetText(), c.x_min);
        EXPECT_EQ(g->GetLabel(cUI_3DGraph::LABEL_X_MAX).GetText(), c.x_max);
        EXPECT_EQ(g->GetLabel(cUI_3DGraph::LABEL_Y_MIN).GetText(), c.y_min);
        EXPECT_EQ(g->GetLabel(cUI_3DGraph::LABEL_Y_MAX).GetText(), c.y_max);
    }
    // The last case switched both axes off, so this label holds a blank, which makes no quad.
    EXPECT_EQ(g->GetLabel(cUI_3DGraph::LABEL_X_MAX).GetQuadCount(), 0);

    g->SetGraphFlags(g->GetGraphFlags() | cUI_3DGraph::GF_X_LABELS | cUI_3DGraph::GF_Y_LABELS);
    ASSERT_EQ(g->RefreshNDS(), 1);
    // The nine characters of 1,234,567, commas included, get one quad each.
    EXPECT_EQ(g->GetLabel(cUI_3DGraph::LABEL_X_MAX).GetQuadCount(), 9) << "no blanks";
    g->Render();
    // The camera is set up between two frames: the first frame turns it to the graph's orbit, and
    // the second places the labels with a camera that can project.
    g->GetCamera()->SetUp(true, nullptr, nullptr, false, g->Get3DScene());
    g->Render();
    const float w = g->GetScaledWidth(), h = g->GetScaledHeight();
    for (int label = 0; label < cUI_3DGraph::LABELS; ++label) {
        SCOPED_TRACE(label);
        cUI_3DGraphText& text = g->GetLabel(label);
        EXPECT_NE(text.GetFlags() & cZE_Primitive::FLAG_REBUILD, 0u);
        const Zmat4f& world = text.GetAnchor()->GetWorldMatrix();
        const float point[3] = {world[12], world[13], world[14]};
        float projected[2];
        g->GetCamera()->ProjectPoint(point, projected);
        // Simplifies to w / 2 + w * projected x, so a projection of 0 is the middle of the element
        // and the range is half a width to either side. The label's own offset is added last.
        EXPECT_NEAR(text.GetScreenPosition()[0], w * (1 + projected[0]) - w / 2 + text.GetOffset()[0], 1e-3f);
        EXPECT_NEAR(text.GetScreenPosition()[1], h / 2 + h * projected[1] + text.GetOffset()[1], 1e-3f);
    }
    // The axis ends lie apart along their own axis only, the upright way: x-max right of x-min, y-max above y-min.
    const float* x_min = g->GetLabel(cUI_3DGraph::LABEL_X_MIN).GetScreenPosition();
    const float* x_max = g->GetLabel(cUI_3DGraph::LABEL_X_MAX).GetScreenPosition();
    const float* y_min = g->GetLabel(cUI_3DGraph::LABEL_Y_MIN).GetScreenPosition();
    const float* y_max = g->GetLabel(cUI_3DGraph::LABEL_Y_MAX).GetScreenPosition();
    EXPECT_GT(x_max[0] - x_min[0], w / 4);
    EXPECT_NEAR(x_max[1], x_min[1], 1e-3f);
    // Screen y grows downwards, so the label at the top of the axis has the smaller value.
    EXPECT_GT(y_min[1] - y_max[1], h / 4);
    EXPECT_NEAR(y_max[0], y_min[0], 1e-3f);
    EXPECT_FLOAT_EQ(x_min[1] - y_min[1], 20.0f) << "x labels sit 20 pixels below, y labels 20 to the left";
    EXPECT_FLOAT_EQ(y_min[0] - x_min[0], -20.0f);

    // Without the core's formatting the amounts are plain numbers.
    UI_SetGraphLink(nullptr);
    ASSERT_EQ(g->RefreshNDS(), 1);
    EXPECT_EQ(g->GetLabel(cUI_3DGraph::LABEL_X_MAX).GetText(), "1234567");
}

// The pop-up menu takes the ID of the selected bar, and the text shows scale - item + 1. With
// items 1 to 70 and scale 70, the first bar reads 70 and the last reads 1.
TEST_F(Graphs3D, ThePopUpFollowsTheSelectedBarAndShowsItsData) {
    WB_MenuGraphBlock block;
    block.popup_menu_id = cID(K::Menu, 3).GetValue();
    block.text_id = cID(K::Text, 4).GetValue();
    block.options = 1;
    LoadMenu({GraphNode(1, kGraphScene, block), WidgetNode(K::Menu, 3, 0, WB_BuildMenuMenuBlock({})),
              WidgetNode(K::Text, 4, 0, WB_BuildMenuTextBlock({}))});
    cUI_3DGraph* g = Graph(1);
    auto* popup = dynamic_cast<cUI_Menu*>(scene.FindElementByID(cID(K::Menu, 3)));
    auto* text = dynamic_cast<cUI_Text*>(scene.FindElementByID(cID(K::Text, 4)));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(text, nullptr);
    FillInts(*g, Count(70));
    ASSERT_EQ(g->RefreshNDS(), 1);
    for (uint16_t i = 1; i <= 70; ++i) g->GetBarIDs().push_back(cID(UI_KTCORE_TYPEID_Club, i));
    // The camera placed as the scene's drawing places it, which needs a renderer: the sides hold in a real frame.
    popup->SetActive(0);
    g->Render();
    g->GetCamera()->SetUp(true, nullptr, nullptr, false, g->Get3DScene());
    popup->SetActive(1);
    g->SetListData(5);
    g->Render();
    // The first frame starts at the first bar.
    EXPECT_EQ(g->GetDataIndex(), 0);
    EXPECT_NE(g->GetGraphFlags() & cUI_3DGraph::GF_POPUP_SHOWN, 0u);
    EXPECT_EQ(popup->GetLinkedField(), cID(UI_KTCORE_TYPEID_Club, 1));
    EXPECT_TRUE(popup->IsActive());
    EXPECT_EQ(text->GetText(), "70") << "scale 70 - item 1 + 1";
    EXPECT_EQ(g->GetPopupSide(), 2) << "the first bar is left of the middle";

    // Moving right across the middle switches the side once.
    std::vector<int32_t> sides;
    for (int32_t index = 0; index < 70; index += 3) {
        g->SetListData(index);
        g->Render();
        // Records a side only when it differs from the last one, so flickering near the middle
        // would add entries. Going from left to right must leave exactly 2 and then 1.
        if (sides.empty() || sides.back() != g->GetPopupSide()) sides.push_back(g->GetPopupSide());
    }
    EXPECT_EQ(sides, (std::vector<int32_t>{2, 1}));
    g->SetListData(69);
    g->Render();
    EXPECT_EQ(popup->GetLinkedField(), cID(UI_KTCORE_TYPEID_Club, 70));
    EXPECT_EQ(text->GetText(), "1");

    // Without bar IDs the pop-up goes; a pop-up that is not shown is left alone.
    g->GetBarIDs().clear();
    g->Render();
    EXPECT_FALSE(popup->IsActive());
    g->Render();
    EXPECT_EQ(g->GetGraphFlags() & cUI_3DGraph::GF_POPUP_SHOWN, 0u);
}

// A clone takes over the settings, such as scale, pop-up, colour and options, but not the node
// pointers, which belong to the original's scene. It gets a 3D scene of its own and finds its
// nodes there on its first frame.
TEST_F(Graphs3D, ACopyLooksUpTheNodesOfItsOwnScene) {
    cUI_3DGraph* g = Shown({cID(K::Menu, 3).GetValue(), 0, {}, {1, 2, 3, 4}, 5});
    ASSERT_NE(g, nullptr);
    g->SetScale(55);
    cUI_Base* made = g->Clone();
    auto* copy = dynamic_cast<cUI_3DGraph*>(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetMasterNode(), nullptr);
    EXPECT_EQ(copy->GetScale(), 55);
    EXPECT_EQ(copy->GetPopupMenuID(), g->GetPopupMenuID());
    EXPECT_EQ(copy->GetFixedColour()[3], 4);
    EXPECT_EQ(copy->GetGraphFlags() & (cUI_3DGraph::GF_SCALE_TO_MAX | cUI_3DGraph::GF_FIXED_COLOUR),
              cUI_3DGraph::GF_SCALE_TO_MAX | cUI_3DGraph::GF_FIXED_COLOUR);
    copy->Render();
    ASSERT_NE(copy->GetMasterNode(), nullptr);
    EXPECT_EQ(copy->GetMasterNode()->GetScene(), copy->Get3DScene());
    EXPECT_NE(copy->Get3DScene(), g->Get3DScene());
    // The clone belongs to the caller, so the test deletes it through the base pointer it was
    // given.
    delete made;
}

// The menu mixes a full graph, one without a base node and one whose scene is missing, so
// mutations start from several states. A mutated menu is either refused or must give graphs that
// take data and render.
TEST_F(Graphs3D, SeededMutationsOfAMenuWithGraphsRefuseOrLoadWellFormed) {
    WB_MenuGraphBlock full;
    full.popup_menu_id = cID(K::Menu, 3).GetValue();
    full.plane_keys[0] = 11000;
    full.options = 7;
    LoadMenu({GraphNode(1, kGraphScene, full), GraphNode(2, kBaselessScene), GraphNode(3, 77),
              WidgetNode(K::Menu, 3, 0, WB_BuildMenuMenuBlock({}))});
    const std::vector<uint8_t> good = image;
    records[1] = League(3, 4, 20);
    int refused = 0, loaded = 0;
    LoadMutatedMenus(scene, good, 6105, 1200, [&]() {
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* g = dynamic_cast<cUI_3DGraph*>(e);
            if (g == nullptr) continue;
            for (int i = 0; i < cUI_3DGraph::LABELS; ++i) {
                const uint32_t key = g->GetLabel(i).GetPlaneKey();
                // The same rule as for a direct load: 0, or 1000 to 21999.
                EXPECT_TRUE(key == 0 || (key >= 1000 && key <= 21999)) << key;
            }
            // Checks that no mutated option word gets flags past the loader beyond the lowest six
            // bits.
            EXPECT_EQ(g->GetGraphFlags() & ~0x3Fu, 0u);
            g->SetLinkedField(cID(UI_KTCORE_TYPEID_League, 1));
            FillInts(*g, {3, 9, 1});
            // The result is not checked; the point is that data and two frames can follow whatever
            // loaded, and that the nodes found belong to the graph's current scene.
            g->RefreshNDS();
            g->Render();
            g->Render();
            if (g->GetMasterNode() != nullptr) {
                EXPECT_EQ(g->GetMasterNode()->GetScene(), g->Get3DScene());
            }
        }
    }, refused, loaded);
    // Both counters must move, or the mutations would be testing only one of the two outcomes.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

// The labels in a font of their own: a graph without a scene, its labels placed by hand.
class GraphLabels : public zplane::RecordingTest {
protected:
    // The character map and the types come before the font, and the font becomes the default
    // before any menu loads, because the labels take its page during the load.
    void SetUp() override {
        zplane::RecordingTest::SetUp();
        ASSERT_TRUE(UI_LoadWesternMap());
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
        font = std::make_unique<UI_TestFont>();
        font->fonts.SetDefaultFont(font->fonts.GetFont(font->number));
        UI_ClearElementKinds();
        UI_SetSceneLink(&link);
        UI_SetGraphLink(&graph_link);
        ui.SetCurrentScene(&scene);
    }
    void TearDown() override {
        // The scene is emptied first, while the links and the font its elements use still exist;
        // the character map is freed only after the font.
        scene.Reset();
        UI_SetGraphLink(nullptr);
        UI_SetSceneLink(nullptr);
        font.reset();
        cBPC_CharMap::Free();
        zplane::RecordingTest::TearDown();
    }

    cBPC_TypeID_System types;
    std::unique_ptr<UI_TestFont> font;
    FakeSceneLink link;
    FakeGraphLink graph_link;
    cUI_System ui;
    cUI_Scene scene;
};

// Checks a label from its batch to its quads. The labels belong to the layer above the graph, so
// the menu needs that layer, 11 beside 10, with a batch for the font's page to take.
TEST_F(GraphLabels, LabelsDrawTheirGlyphsInTheLayerAboveTheGraphAtTheirPlaces) {
    WB_Menu file;
    for (int32_t number : {10, 11}) {
        WB_MenuLayer layer;
        layer.layer = number;
        layer.dynamic_capacity = 8;
        layer.static_capacity = 8;
        // A batch free for the font's page.
        layer.batches = {{1000u * (static_cast<uint32_t>(number) + 1u) + 1u, 8, 8}};
        file.layers.push_back(layer);
    }
    WB_MenuNode node;
    node.id = cID(K::Graph3D, 1).GetValue();
    node.flags = (1u << 1) | (1u << 2);
    node.x = 300;
    node.y = 200;
    node.width = 100;
    node.height = 80;
    node.body = WB_BuildMenuGraphBlock({}, {});
    file.nodes = {node};
    const std::vector<uint8_t> image = WB_BuildMenuFile(file);
    ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "graph.mnb"), 1);
    auto* g = dynamic_cast<cUI_3DGraph*>(scene.FindElementByID(cID(K::Graph3D, 1)));
    ASSERT_NE(g, nullptr);
    cZE_Texture* page = font->fonts.GetDefaultFont()->GetTexture();
    EXPECT_EQ(g->GetLabel(0).GetTexture(), page) << "the font's page from the load";
    // The fixed text makes all four labels alike: five characters, of which the blank makes no
    // quad.
    graph_link.fixed = "ab cd";
    g->GetStore()->Create_Store(cNDS_Base_Store::INT);
    // An integer store with nothing in it still succeeds and refreshes the label texts, which is
    // all this test needs.
    ASSERT_EQ(g->RefreshNDS(), 1);
    g->AttachSubPrimitives(nullptr);
    for (int label = 0; label < cUI_3DGraph::LABELS; ++label) {
        SCOPED_TRACE(label);
        cUI_3DGraphText& text = g->GetLabel(label);
        EXPECT_EQ(text.GetLayer(), g->GetLayer() + 1);
        ASSERT_NE(text.GetBatch(), nullptr);
        EXPECT_EQ(text.GetBatch()->GetTexture(), page);
        // Puts the four labels at projected x values of -0.5, -0.25, 0 and 0.25, so each has a
        // place of its own. No camera takes part.
        text.Place(0.25f * static_cast<float>(label) - 0.5f, 0.1f, g->GetScaledWidth(), g->GetScaledHeight());
        // Cleared for each label, so the count covers this label's first draw only.
        font->log.dynamic_quads.clear();
        EXPECT_EQ(text.Draw(), 1);
        EXPECT_EQ(font->log.dynamic_quads.size(), 4u) << "one quad for each letter, none for the blank";
        EXPECT_FLOAT_EQ(text.GetTransform()[12], g->GetLeft() + text.GetScreenPosition()[0]);
        EXPECT_FLOAT_EQ(text.GetTransform()[13], g->GetTop() + text.GetScreenPosition()[1]);
        // Inside a widget's buffer the label keeps its place against the buffer's origin.
        UI_DrawOffset[0] = 100, UI_DrawOffset[1] = 50;
        EXPECT_EQ(text.Draw(), 1);
        // The offset is global, and the next label's first draw expects it to be 0.
        UI_DrawOffset[0] = UI_DrawOffset[1] = 0;
        EXPECT_FLOAT_EQ(text.GetTransform()[12], g->GetLeft() + text.GetScreenPosition()[0] - 100);
        EXPECT_FLOAT_EQ(text.GetTransform()[13], g->GetTop() + text.GetScreenPosition()[1] - 50);
    }
    // A label showing a blank draws nothing.
    g->SetGraphFlags(g->GetGraphFlags() & ~cUI_3DGraph::GF_X_LABELS);
    // The label texts change on a refresh, not when the flag is cleared, so without this call the
    // old letters would still be drawn.
    ASSERT_EQ(g->RefreshNDS(), 1);
    font->log.dynamic_quads.clear();
    EXPECT_EQ(g->GetLabel(cUI_3DGraph::LABEL_X_MAX).Draw(), 0);
    EXPECT_TRUE(font->log.dynamic_quads.empty());
    // Takes the graph off the planes by hand, as it was attached by hand above, before the fixture
    // resets the scene.
    g->DetachFromPlanes(g->GetDrawingLayerSystem());
}
// The four labels share one texture, so they register as one entry with four dynamic uses in layer
// 11, and each label then takes that entry's plane key. The graph's own layer 10 must stay empty.
TEST_F(GraphLabels, LabelsRegisterTheFontPageInTheLayerAboveAndTakeItsPlaneKey) {
    WB_Menu file;
    WB_MenuLayer layer;
    layer.layer = 10;
    file.layers.push_back(layer);
    for (uint16_t item : {1, 2}) {
        WB_MenuNode node;
        node.id = cID(K::Graph3D, item).GetValue();
        node.flags = (1u << 1) | (1u << 2);
        node.width = node.height = 64;
        node.body = WB_BuildMenuGraphBlock({}, {});
        file.nodes.push_back(node);
    }
    const std::vector<uint8_t> image = WB_BuildMenuFile(file);
    ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "graph.mnb"), 1);
    auto* g = dynamic_cast<cUI_3DGraph*>(scene.FindElementByID(cID(K::Graph3D, 1)));
    auto* top = dynamic_cast<cUI_3DGraph*>(scene.FindElementByID(cID(K::Graph3D, 2)));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(top, nullptr);
    const GLuint page = font->fonts.GetDefaultFont()->GetTexture()->GetGLName();
    // A name of 0 would make the later comparison pass against an entry that was never filled.
    ASSERT_NE(page, 0u);

    auto table = std::make_unique<ZE_TextureUseTable>();
    // Gives the first entry a key of its own beforehand, so the labels can get 11005 only by
    // reading it from the entry they were registered in.
    table->layers[11].entries[0].key = 11005;
    g->SetLayer(10);
    g->RegisterTextures(table.get());
    EXPECT_EQ(table->layers[11].entry_count, 1u) << "one page for all four labels";
    EXPECT_EQ(table->layers[11].entries[0].gl_name, page);
    EXPECT_EQ(table->layers[11].entries[0].dynamic_uses, 4u);
    EXPECT_EQ(table->layers[11].entries[0].static_uses, 0u);
    EXPECT_EQ(table->layers[10].total, 0u) << "the graph's own layer holds none of them";
    for (int label = 0; label < cUI_3DGraph::LABELS; ++label) {
        EXPECT_EQ(g->GetLabel(label).GetLayer(), 11);
        EXPECT_EQ(g->GetLabel(label).GetPlaneKey(), 11005u);
    }

    // On the top layer there is no layer above: nothing is counted and the labels keep their keys.
    auto none = std::make_unique<ZE_TextureUseTable>();
    // Layer 20 is the highest, so its labels would need a layer 21 that the table does not have.
    // Registering must count nothing and must not write past the layers.
    top->SetLayer(20);
    // A known key is set first, to show that it is left alone and not cleared.
    top->GetLabel(0).SetPlaneKey(21001);
    top->RegisterTextures(none.get());
    EXPECT_EQ(none->grand_total, 0u);
    EXPECT_EQ(top->GetLabel(0).GetPlaneKey(), 21001u);
    // Without a font the labels draw nothing and register nothing.
    for (int label = 0; label < cUI_3DGraph::LABELS; ++label) g->GetLabel(label).SetTexture(nullptr);
    // Both sources of a page are removed, the labels' own texture and the default font, so a label
    // cannot fetch the page again while registering.
    font->fonts.SetDefaultFont(nullptr);
    g->RegisterTextures(none.get());
    EXPECT_EQ(none->grand_total, 0u);
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
