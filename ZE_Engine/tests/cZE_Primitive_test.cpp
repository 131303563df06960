/** @file cZE_Primitive_test.cpp The drawable base: defaults, reset, quad slots, visibility and its batch. */
#include <gtest/gtest.h>

#include "RecordingGL.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using zplane::QuadStrip;

namespace {
using PrimitiveTest = zplane::RecordingTest;

// The values set in the middle fall into two groups: layer, plane key and effect code survive
// Reset, while effect values, transform, buffer and vertex count do not.
TEST_F(PrimitiveTest, ConstructedAndResetStatesKeepLayerKeyAndEffectCode) {
    QuadStrip p;
    EXPECT_EQ(p.GetLayer(), 10);
    EXPECT_EQ(p.GetFlags(), static_cast<uint32_t>(cZE_Primitive::FLAG_VERTICES_DIRTY));
    EXPECT_EQ(p.NeedsRebuild(), 0);
    EXPECT_EQ(p.GetQuadSlots(), nullptr);
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix, so this checks for the
    // identity.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p.GetTransform()[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    EXPECT_EQ(p.GetEffectColour(1)[3], 1.0f);

    p.SetLayer(3);
    p.SetPlaneKey(4005);
    p.SetEffectCode(cZE_Primitive::EFFECT_SEPIA);
    p.SetEffectValue(0, 0.5f);
    p.GetTransform()[12] = 7.0f;
    p.SetFlags(0x3F);
    p.SetDynamicBuffer(42);
    p.SetVertexCount(8);
    EXPECT_EQ(p.NeedsRebuild(), 0) << "bit 0 switches bit 1 off";
    p.SetFlags(0x02);
    EXPECT_EQ(p.NeedsRebuild(), 1);
    p.SetFlags(0x3F);
    p.Reset();
    // 0x3F has bits 0 to 5 set; taking away bits 1, 2, 4 and 5 (0x36) leaves 0x09, so bit 0
    // survives a reset.
    EXPECT_EQ(p.GetFlags(), 0x09u) << "bits 1, 2, 4 and 5 cleared, 3 set";
    EXPECT_EQ(p.GetLayer(), 3);
    EXPECT_EQ(p.GetPlaneKey(), 4005u);
    EXPECT_EQ(p.GetEffectCode(), cZE_Primitive::EFFECT_SEPIA);
    EXPECT_EQ(p.GetEffectValue(0), 0.0f);
    EXPECT_EQ(p.GetTransform()[12], 0.0f);
    EXPECT_EQ(p.GetDynamicBuffer(), 0u);
    EXPECT_EQ(p.GetVertexCount(), 0);
    // One buffer is deleted, the one named 42. Reset also zeroes the name, which is why the second
    // Reset makes no call.
    EXPECT_TRUE(SameCalls(gl.Take(), {C_("glDeleteBuffersARB", {1, 42})}));
    p.Reset();
    EXPECT_TRUE(gl.Take().empty()) << "nothing left to free the second time";
}

TEST_F(PrimitiveTest, InvalidateDeletesTheDynamicBufferOrMarksTheVerticesDirty) {
    QuadStrip p;
    // A new primitive already has the dirty bit, so it is cleared first; otherwise the two
    // outcomes could not be told apart.
    p.SetFlags(0);
    p.SetDynamicBuffer(9);
    p.InvalidateVertexBuffer();
    EXPECT_EQ(p.GetDynamicBuffer(), 0u);
    EXPECT_EQ(p.GetFlags(), 0u) << "a deleted buffer leaves bit 3 as it was";
    p.InvalidateVertexBuffer();
    EXPECT_EQ(p.GetFlags(), static_cast<uint32_t>(cZE_Primitive::FLAG_VERTICES_DIRTY));
}

TEST_F(PrimitiveTest, AllocQuadsRemakesDropsOrKeepsItsSlots) {
    cZE_ZPlane_Texture batch(4, 0);
    QuadStrip p(2);
    // Set directly instead of through AttachToBatch, so that any change mark on the batch comes
    // from AllocQuads.
    p.batch = &batch;
    struct Case {
        bool dynamic;
        uint32_t n;
        int32_t result;
        uint32_t slots;
        bool batch_changed;
    };
    const Case cases[] = {
        {false, 2, 1, 2, true},   // made
        {false, 2, 0, 2, false},  // same count with an array: nothing
        {false, 3, 1, 3, true},   // remade
        {false, 0, 1, 0, true},   // dropped
        {true, 3, 1, 0, false},   // a dynamic primitive never has slots
    };
    // The rows share one primitive and each starts from the slots the row before left, so their
    // order matters.
    for (const Case& c : cases) {
        p.dynamic = c.dynamic;
        ZE_QuadSlot* before = p.GetQuadSlots();
        batch.ClearChanged();
        EXPECT_EQ(p.AllocQuads(c.n), c.result) << c.n;
        EXPECT_EQ(p.GetQuadSlotCount(), c.slots) << c.n;
        EXPECT_EQ(p.GetQuadSlots() != nullptr, c.slots > 0) << c.n;
        EXPECT_EQ(batch.IsChanged(), c.batch_changed) << c.n;
        if (c.result == 0) {
            // The address is compared only where nothing was done, since a remade array may happen
            // to land at the old address.
            EXPECT_EQ(p.GetQuadSlots(), before);
        }
    }
}

TEST_F(PrimitiveTest, VisibilityChangesAloneRaiseTheRebuild) {
    cZE_ZPlane_Texture batch(4, 0);
    QuadStrip p;
    p.batch = &batch;
    struct Step {
        bool dynamic, shown, rebuild;
    };
    // Each step is judged against the visibility left by the one before. The last goes from hidden
    // to shown, yet asks for no rebuild because the primitive is dynamic.
    const Step steps[] = {{false, true, true}, {false, true, false}, {false, false, true},
                          {false, false, false}, {true, true, false}};
    for (const Step& s : steps) {
        p.dynamic = s.dynamic;
        p.shown = s.shown;
        // Rebuilding settles any open request, so a request seen afterwards comes from this step's
        // UpdateVisibility.
        batch.RebuildIndices();
        ASSERT_FALSE(batch.IsRebuildRequested());
        p.UpdateVisibility();
        EXPECT_EQ(batch.IsRebuildRequested(), s.rebuild) << s.dynamic << s.shown;
    }
}

TEST_F(PrimitiveTest, AppendQuadIndicesSkipsUnattachedSlots) {
    QuadStrip none;
    EXPECT_EQ(none.AppendQuadIndices(), 0);
    QuadStrip dynamic(1, true);
    EXPECT_EQ(dynamic.AppendQuadIndices(), 1);

    cZE_ZPlane_Texture batch(2, 0);
    QuadStrip p(2);
    p.AttachToBatch(&batch);
    // Detached after attaching, so slot 0 still exists but must add nothing. Only the second
    // quad's four indices remain, starting at 4.
    p.GetQuadSlots()[0].batch = nullptr;
    batch.RebuildIndices();
    EXPECT_EQ(batch.GetIndexCount(), 4u);
    EXPECT_EQ(batch.GetLowestIndex(), 4u);
    EXPECT_EQ(batch.GetHighestIndex(), 8u);
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
