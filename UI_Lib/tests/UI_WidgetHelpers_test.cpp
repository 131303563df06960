/** @file UI_WidgetHelpers_test.cpp The binding's field, offset and flag operations, and what the 3D widgets share. */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "UI_WidgetHelpers.h"
#include "WB_SceneWriter.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_TypeID_System.h"
#include "cNDS_ID.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// A binding from the node header's first two words: context and field, then offset (bits 0-6) and flag (bit 7).
void SetBinding(cNDS_ID& binding, uint32_t context, uint32_t field, uint32_t offset, uint32_t flag) {
    uint8_t block[48] = {};
    BPC_PutU32(block, context | (field << 6));
    BPC_PutU32(block + 4, offset | (flag << 7));
    binding.SetFromNodeHeader(block);
}

// The context has six bits and the field eleven, filling bits 0-16 of the first word; 63 and 2047
// are the largest values that fit. In the second case the offsets 5 and 90 and the flags 1 and 0
// differ, yet the two bindings count as the same field.
TEST(BindingSlots, FieldsCompareByContextAndFieldAlone) {
    const struct {
        uint32_t context_a, field_a, offset_a, flag_a;
        uint32_t context_b, field_b, offset_b, flag_b;
        int32_t same;
    } cases[] = {
        {3, 200, 0, 0, 3, 200, 0, 0, 1},  {3, 200, 5, 1, 3, 200, 90, 0, 1},  {3, 200, 0, 0, 4, 200, 0, 0, 0},
        {3, 200, 0, 0, 3, 201, 0, 0, 0},  {0, 69, 0, 0, 0, 69, 127, 1, 1},    {63, 2047, 0, 0, 62, 2047, 0, 0, 0},
    };
    for (const auto& c : cases) {
        cNDS_ID a, b;
        SetBinding(a, c.context_a, c.field_a, c.offset_a, c.flag_a);
        SetBinding(b, c.context_b, c.field_b, c.offset_b, c.flag_b);
        EXPECT_EQ(a.Same_Field(b), c.same) << c.context_a << "/" << c.field_a << " " << c.context_b << "/" << c.field_b;
        EXPECT_EQ(a.Other_Field(b), 1 - c.same);
    }
}

// The key holds the offset in bits 17-23 and the flag in bit 24, unlike the header, which has them
// in bits 0-7 of its second word. Writes are cut to that width: 200 is 128 + 72 and reads back 72,
// flag 3 reads 1, and -1 fills the bits, giving 127 and 1.
TEST(BindingSlots, OffsetAndFlagKeepTheOtherKeyBits) {
    cNDS_ID binding;
    SetBinding(binding, 5, 300, 9, 1);
    binding.SetKeyBit(cNDS_ID::KEY_PRIMED, true);
    EXPECT_EQ(binding.Get_Offset(), 9);
    EXPECT_EQ(binding.Get_Flag(), 1);
    // Taken after the primed bit is set, so that bit belongs to what the later writes must leave
    // alone.
    const uint32_t others = binding.GetKey() & ~((0x7Fu << 17) | (1u << 24));
    const struct {
        int32_t offset, flag;
        int32_t read_offset, read_flag;
    } cases[] = {{0, 0, 0, 0}, {127, 1, 127, 1}, {128, 2, 0, 0}, {200, 3, 72, 1}, {-1, -1, 127, 1}};
    for (const auto& c : cases) {
        binding.Set_Offset(c.offset);
        binding.Set_Flag(c.flag);
        EXPECT_EQ(binding.Get_Offset(), c.read_offset) << c.offset;
        EXPECT_EQ(binding.Get_Flag(), c.read_flag) << c.flag;
        EXPECT_EQ(binding.GetKey() & ~((0x7Fu << 17) | (1u << 24)), others);
    }
    EXPECT_EQ(binding.GetContext(), 5u);
    EXPECT_EQ(binding.GetField(), 300u);
}

// Meshes upload their vertices on the recording GL.
class WidgetNodes : public zplane::RecordingTest {
protected:
    void SetUp() override {
        zplane::RecordingTest::SetUp();
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
    }
    // A root and one node for each name below it.
    std::unique_ptr<cZE_Scene> Scene(const std::vector<std::string>& names) {
        // Keys are numbered from 1 for the root and from 2 for the names, in the order given.
        // `names` must not be empty, or the mesh below would go to the root.
        WB_Scene file;
        WB_SceneNode root;
        root.name = "root";
        root.key = WB_SceneNodeKey(1);
        file.nodes.push_back(root);
        uint16_t n = 2;
        for (const std::string& name : names) {
            WB_SceneNode node;
            node.name = name;
            node.key = WB_SceneNodeKey(n++);
            node.parent = root.key;
            file.nodes.push_back(node);
        }
        WB_SceneMesh box;
        box.number = 1;
        box.key = 10;
        box.parts.push_back(WB_MeshBox(1, 1, 1));
        file.meshes = {box};
        file.nodes.back().meshes = {{10, {0}}};
        auto scene = std::make_unique<cZE_Scene>();
        scene->CreateDefaultCamera();
        const std::vector<uint8_t> bytes = WB_BuildScene(file);
        scene->LoadZEIOBytes(bytes.data(), bytes.size());
        EXPECT_TRUE(scene->IsFileRead());
        return scene;
    }
    cBPC_TypeID_System types;
};

// The search writes through each entry's pointer. "Icon-node" is found inside both Icon-node_A and
// Icon-node_B, and the later one is kept. The result is 0 here although "Shadow" is absent,
// because its entry is not marked as a key node; the absent key node "Needle" makes it 1.
TEST_F(WidgetNodes, NamesAreFoundByTheirTextAndALaterMatchWins) {
    auto scene = Scene({"Icon-node_A", "Arrow", "Icon-node_B", "Glow"});
    cZE_Node* icon = nullptr;
    cZE_Node* glow = nullptr;
    cZE_Node* shadow = nullptr;
    const UI_WidgetNodeName names[] = {{"Icon-node", &icon, true}, {"Glow", &glow, false}, {"Shadow", &shadow, false}};
    EXPECT_EQ(UI_FindWidgetNodes(*scene, names, 3, "icon"), 0);
    ASSERT_NE(icon, nullptr);
    EXPECT_STREQ(icon->GetName().c_str(), "Icon-node_B");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(shadow, nullptr) << "not a key node: no warning";
    EXPECT_NE(scene->GetFlags() & cZE_Scene::FLAG_CLOCK_STOPPED, 0u) << "the widget drives the time itself";

    cZE_Node* missing = nullptr;
    const UI_WidgetNodeName key[] = {{"Needle", &missing, true}};
    EXPECT_EQ(UI_FindWidgetNodes(*scene, key, 1, "spinner"), 1);
    EXPECT_EQ(missing, nullptr);
}

// The root is the scene's one node and its exact name is asked for, yet the search reports the key
// node as not found and leaves the pointer null.
TEST_F(WidgetNodes, AFileOfOneNodeHoldsNoWidgetNodes) {
    auto scene = std::make_unique<cZE_Scene>();
    scene->CreateDefaultCamera();
    scene->GetRoot()->SetName("Icon-node");
    cZE_Node* icon = nullptr;
    const UI_WidgetNodeName names[] = {{"Icon-node", &icon, true}};
    EXPECT_EQ(UI_FindWidgetNodes(*scene, names, 1, "icon"), 1);
    EXPECT_EQ(icon, nullptr);
}

// The step is (target - value) * factor * scale: 0 to 10 at 0.1 and scale 4.9 gives 4.9. A scale
// of 0 or less, or of 5 and more, counts as 1, so scale 5 gives 1 and not 5.
TEST(WidgetValues, ValuesApproachTheirTargetsByTheFrameScale) {
    const struct {
        float value, target, factor, scale, expected;
    } cases[] = {
        {0, 10, 0.5f, 1, 5},   {0, 10, 0.5f, 2, 10},  {0, 10, 0.1f, 4.9f, 4.9f}, {0, 10, 0.1f, 5, 1},
        {0, 10, 0.1f, 0, 1},   {0, 10, 0.1f, -1, 1},  {10, 0, 0.25f, 1, 7.5f},   {3, 3, 0.5f, 1, 3},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(UI_Approach(c.value, c.target, c.factor, c.scale), c.expected) << c.scale;

    cZE_Node node;
    // Cleared first, so that the flag seen later can come from the setter alone; an equal value
    // must leave it down.
    node.SetFlag(cZE_Node::FLAG_DIRTY, false);
    float field = 1;
    EXPECT_FALSE(UI_SetNodeValue(&node, field, 1));
    EXPECT_EQ(node.GetFlags() & cZE_Node::FLAG_DIRTY, 0u);
    EXPECT_TRUE(UI_SetNodeValue(&node, field, 2));
    EXPECT_FLOAT_EQ(field, 2);
    EXPECT_NE(node.GetFlags() & cZE_Node::FLAG_DIRTY, 0u);
}

// Reaching the length sets the clock to 0 and drops the surplus: 1.9 + 3 with length 2 gives 0,
// not the remainder 0.9. A negative start counts as 0, so -4 and 0.25 give 0.25.
TEST(WidgetValues, TheLoopingClockStartsAgainAtItsLength) {
    const struct {
        double start, elapsed, length, expected;
    } cases[] = {{0, 0.5, 2, 0.5}, {1.5, 0.4, 2, 1.9}, {1.5, 0.5, 2, 0}, {1.9, 3, 2, 0}, {-4, 0.25, 2, 0.25}};
    for (const auto& c : cases) {
        cUI_LoopClock clock;
        clock.Set(c.start);
        clock.Advance(c.elapsed, c.length);
        EXPECT_DOUBLE_EQ(clock.Get(), c.expected) << c.start << " + " << c.elapsed;
    }
    cZE_Scene scene;
    cUI_LoopClock clock;
    clock.Advance(0.75, 2);
    clock.WriteTo(scene);
    EXPECT_DOUBLE_EQ(scene.GetAnimationTime(), 0.75);
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
