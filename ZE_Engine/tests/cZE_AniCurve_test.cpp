/** @file cZE_AniCurve_test.cpp Segment search of animation curves and the channels that move nodes. */
#include <gtest/gtest.h>

#include "cZE_AniCurve.h"
#include "cZE_Node.h"
#include "cZE_Transformer.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// A key whose value is `value` in every form and that interpolates linearly by time.
class LineKey : public cZE_AniKey {
public:
    // The time belongs to the base class, so it is assigned in the body and cannot stand in the
    // initialiser list.
    LineKey(float t, float v) : value(v) { time = t; }
    float value;
    void GetMatrix(Zmat4f& out) const override { out.m[12] = value; }
    float GetFloat() const override { return value; }
    void GetVector(ZVec3f& out) const override { out = ZVec3f{value, value, value}; }
    // Plain linear blend: between (1, 10) and (2, 20), time 1.5 gives 10 + 10 * 0.5 / 1 = 15. The
    // next key must be a LineKey, because the cast is unchecked, and must have a different time,
    // because the difference is the divisor.
    float At(const cZE_AniKey& next, float t) const {
        const auto& n = static_cast<const LineKey&>(next);
        return value + (n.value - value) * (t - time) / (n.time - time);
    }
    void InterpolateMatrix(const cZE_AniKey& next, float t, Zmat4f& out) const override { out.m[12] = At(next, t); }
    void InterpolateFloat(const cZE_AniKey& next, float t, float& out) const override { out = At(next, t); }
    void InterpolateVector(const cZE_AniKey& next, float t, ZVec3f& out) const override {
        const float v = At(next, t);
        out = ZVec3f{v, v, v};
    }
};

// Each value is ten times its time, so an expected result can be read straight off the time. The
// raw pointers go to the curve, and the helper does not delete them.
void Fill(cZE_AniCurve& curve, const std::vector<float>& times) {
    for (float t : times) curve.AddKey(new LineKey(t, t * 10));
}

// The result is the index of the last key at or before the time. It is held at 0 ahead of the
// first key, reaches the last index at or past the end, and is -1 for a curve without keys.
TEST(AniCurveTest, FindSegmentAtAndBetweenKeys) {
    struct Case {
        std::vector<float> times;
        float at;
        int32_t index;
    };
    const std::vector<Case> cases = {
        {{}, 1.0f, -1},
        {{0, 1, 2}, 0.5f, 0},
        {{0, 1, 2}, 1.5f, 1},  // three keys: the second segment starts at the middle key
        {{0, 1, 2}, 1.0f, 1},
        {{0, 1, 2}, 2.0f, 2},
        {{0, 1, 2, 3}, 1.5f, 1},
        {{0, 1, 2, 3}, 2.0f, 2},
        {{0, 1, 2, 3}, -4.0f, 0},
        {{0, 1, 2, 3}, 9.0f, 3},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 6.5f, 6},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 0.5f, 0},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 3.0f, 3},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 7.25f, 7},
    };
    for (const Case& c : cases) {
        cZE_AniCurve curve;
        Fill(curve, c.times);
        EXPECT_EQ(curve.FindSegment(c.at), c.index) << c.times.size() << " keys at " << c.at;
    }
}

TEST(AniCurveTest, EvaluationInterpolatesAndHoldsTheLastKey) {
    cZE_AniCurve curve;
    float out = -1.0f;
    // Null tells the caller that there were no keys, and the output keeps whatever the caller put
    // there beforehand.
    EXPECT_EQ(curve.EvaluateFloat(1.0f, out), nullptr);
    EXPECT_EQ(out, -1.0f) << "untouched without keys";
    Fill(curve, {0, 1, 2, 3});
    EXPECT_NE(curve.EvaluateFloat(1.5f, out), nullptr);
    EXPECT_FLOAT_EQ(out, 15.0f);
    curve.EvaluateFloat(8.0f, out);
    EXPECT_FLOAT_EQ(out, 30.0f);
    EXPECT_EQ(curve.GetFirstKey()->time, 0.0f);
    EXPECT_EQ(curve.GetLastKey()->time, 3.0f);
}

TEST(AniCurveTest, ChannelsMoveTheLocalMatrixAndMarkTheNode) {
    cZE_Node node;
    // Brings the node up to date first, so that a dirty flag seen later can only come from a
    // channel.
    node.UpdateTransform(0, false);
    cZE_Transformer_Position position;
    EXPECT_EQ(position.Apply(&node, 0.5f), 0.0f);
    EXPECT_FALSE(node.GetFlags() & cZE_Node::FLAG_DIRTY) << "no key: nothing happens";
    Fill(position.GetCurve(), {0, 1, 2, 3});
    position.Apply(&node, 2.5f);
    EXPECT_FLOAT_EQ(node.GetLocalMatrix().m[13], 25.0f);
    EXPECT_TRUE(node.GetFlags() & cZE_Node::FLAG_DIRTY);

    cZE_Transformer_Scale scale;
    // The scale channel builds on the bind matrix: this 7 reappears in the local matrix, next to
    // 0.2 * 10 = 2 on the diagonal.
    node.GetBindMatrix().m[12] = 7.0f;
    Fill(scale.GetCurve(), {0, 1, 2, 3});
    scale.Apply(&node, 0.2f);
    EXPECT_FLOAT_EQ(node.GetLocalMatrix().m[0], 2.0f);
    EXPECT_FLOAT_EQ(node.GetLocalMatrix().m[10], 2.0f);
    EXPECT_FLOAT_EQ(node.GetLocalMatrix().m[12], 7.0f);

    cZE_Transformer_Rotation rotation;
    Fill(rotation.GetCurve(), {0, 1, 2, 3});
    EXPECT_FLOAT_EQ(rotation.Apply(&node, 1.0f), 10.0f);
    // A null node is tolerated and returns 0 instead of the angle.
    EXPECT_FLOAT_EQ(rotation.Apply(nullptr, 1.0f), 0.0f);
    EXPECT_EQ(rotation.axis.z, 1.0f);
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
