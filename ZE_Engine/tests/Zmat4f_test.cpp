/** @file Zmat4f_test.cpp Matrix products, inverses and rotations against hand-computed matrices; curves. */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "ZE_Curves.h"
#include "ZVec3f.h"
#include "Zmat4f.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Checks the matrix, vector and curve helpers against results worked out by hand. Make and
// Translation build matrices as four rows of four with the translation in elements 12 to 14, and
// Near compares two of them element by element. Most matrix tests walk a table of cases under
// SCOPED_TRACE, so a failure names its row. The expected products follow the row-vector
// convention, in which the left factor acts first, and a default Zmat4f serves as the identity.
constexpr float kPi = std::numbers::pi_v<float>;

// Fills the elements in list order, four to a row. The list must hold no more than 16 values, as
// the index is not checked.
Zmat4f Make(std::initializer_list<float> values) {
    Zmat4f m;
    int i = 0;
    for (float v : values) m.m[i++] = v;
    return m;
}

Zmat4f Translation(float x, float y, float z) { return Make({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}); }

::testing::AssertionResult Near(const Zmat4f& got, const Zmat4f& want) {
    // The tolerance absorbs float rounding: the cosine of a rounded kPi / 2 is a tiny number, not
    // 0. The first element that differs is the one reported.
    for (int i = 0; i < 16; ++i)
        if (std::fabs(got.m[i] - want.m[i]) > 1e-5f)
            return ::testing::AssertionFailure() << "element " << i << ": " << got.m[i] << " != " << want.m[i];
    return ::testing::AssertionSuccess();
}
}  // namespace

TEST(Zmat4f, ProductsApplyTheLeftMatrixFirst) {
    // This quarter turn sends x to y, so a translation of (10, 0, 0) placed before it comes out as
    // (0, 10, 0), and placed after it stays (10, 0, 0).
    Zmat4f turn;
    turn.SetRotation(0, 0, kPi / 2);
    const Zmat4f scale = Make({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
    struct Case {
        const char* what;
        Zmat4f a, b, want;
    };
    const Case cases[] = {
        {"translate then turn moves the translation", Translation(10, 0, 0), turn,
         Make({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 10, 0, 1})},
        {"turn then translate keeps it", turn, Translation(10, 0, 0),
         Make({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1})},
        {"translate then scale", Translation(1, 1, 1), scale, Make({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 3, 4, 1})},
        {"general product", Make({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), Translation(1, 2, 3),
         Make({5, 10, 15, 4, 13, 22, 31, 8, 21, 34, 47, 12, 29, 46, 63, 16})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zmat4f product;
        // In the general case the first row 1, 2, 3, 4 times Translation(1, 2, 3) is 1 + 4 * 1, 2
        // + 4 * 2, 3 + 4 * 3, 4, which gives 5, 10, 15, 4.
        Zmat4f::Multiply(product, c.a, c.b);
        EXPECT_TRUE(Near(product, c.want));
    }
}

TEST(Zmat4f, InverseUndoesTheMatrix) {
    Zmat4f turn;
    turn.SetEulerXYZ(0.3f, -1.1f, 2.0f);
    Zmat4f moved;
    Zmat4f::Multiply(moved, turn, Translation(3, -4, 5));
    struct Case {
        const char* what;
        Zmat4f m;
    };
    // The first row starts with 0, so a pivot must be found below it.
    const Case cases[] = {{"translation", Translation(3, -4, 5)},
                          {"rotation and translation", moved},
                          {"needs a row swap", Make({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1})}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zmat4f inverse, product;
        ASSERT_TRUE(Zmat4f::Invert(c.m, inverse));
        Zmat4f::Multiply(product, c.m, inverse);
        EXPECT_TRUE(Near(product, Zmat4f{}));
    }
    // The loop only shows that the product is the identity. This compares the inverse's own
    // elements with the negated offsets.
    Zmat4f inverse;
    ASSERT_TRUE(Zmat4f::Invert(Translation(3, -4, 5), inverse));
    EXPECT_TRUE(Near(inverse, Translation(-3, 4, -5)));
}

TEST(Zmat4f, SingularMatrixLeavesTheDestinationUntouched) {
    Zmat4f zero_row = Translation(1, 2, 3);
    // Clears the whole second row, which makes the determinant 0 while the other rows stay valid.
    zero_row.m[4] = zero_row.m[5] = zero_row.m[6] = zero_row.m[7] = 0;
    const Zmat4f before = Translation(7, 8, 9);
    Zmat4f dst = before;
    EXPECT_FALSE(Zmat4f::Invert(zero_row, dst));
    EXPECT_TRUE(Near(dst, before));
    // The second row is twice the first, so no row is zero at the start; the matrix shows itself
    // singular only when elimination subtracts one from the other.
    const Zmat4f repeated = Make({1, 2, 3, 4, 2, 4, 6, 8, 0, 0, 1, 0, 0, 0, 0, 1});
    EXPECT_FALSE(Zmat4f::Invert(repeated, dst));
    EXPECT_TRUE(Near(dst, before));
}

TEST(Zmat4f, RotationBuildersTurnInTheirOrder) {
    const float h = kPi / 2;
    struct Case {
        const char* what;
        // A pointer to member lets one table run all the builders, as they share this signature.
        void (Zmat4f::*build)(float, float, float);
        float a, b, c;
        Zmat4f want;
    };
    // A later turn combines the rows built so far, so it ends up as the left factor. For "Z then
    // Y", Z gives rows (0, 1, 0), (-1, 0, 0), (0, 0, 1); Y then makes row 0 the negated old row 2
    // and row 2 the old row 0, giving (0, 0, -1), (-1, 0, 0), (0, 1, 0). SetEulerXYZ turns about Y
    // in the opposite sense to SetRotation, but about X in the same sense.
    const Case cases[] = {
        {"about Z", &Zmat4f::SetRotation, 0, 0, h, Make({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})},
        {"about Y", &Zmat4f::SetRotation, 0, h, 0, Make({0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1})},
        {"about X", &Zmat4f::SetRotation, h, 0, 0, Make({1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1})},
        // Z first (rows 0 and 1 turn), then Y (rows 2 and 0 turn).
        {"Z then Y", &Zmat4f::SetRotation, 0, h, h, Make({0, 0, -1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1})},
        // Y first, then Z.
        {"Y then Z", &Zmat4f::SetRotationYXZ, 0, h, h, Make({0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1})},
        // Z first, then X.
        {"Z then X", &Zmat4f::SetRotationZXY, h, 0, h, Make({0, 1, 0, 0, 0, 0, -1, 0, -1, 0, 0, 0, 0, 0, 0, 1})},
        {"Euler zero", &Zmat4f::SetEulerXYZ, 0, 0, 0, Zmat4f{}},
        {"Euler about Y", &Zmat4f::SetEulerXYZ, 0, h, 0, Make({0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1})},
        {"Euler about X", &Zmat4f::SetEulerXYZ, h, 0, 0, Make({1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from a translation of 9s, so a builder that leaves old elements in place fails
        // the comparison.
        Zmat4f m = Translation(9, 9, 9);
        (m.*c.build)(c.a, c.b, c.c);
        EXPECT_TRUE(Near(m, c.want));
    }
}

TEST(Zmat4f, RotateRowsUsesEachRowsOldValues) {
    Zmat4f turn;
    turn.SetRotation(0, 0, kPi / 2);
    // Four rows of three floats, without a fourth column. The last row (2, 3, 4) must become (-3,
    // 2, 4); if the new x were stored before y was computed, y would come out as -3 instead of 2.
    float block[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4};
    Zmat4f::RotateRows(block, turn);
    const float want[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, -3, 2, 4};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(block[i], want[i], 1e-6f) << i;
}

TEST(ZVec3f, NormalisingAZeroVectorLeavesItZero) {
    ZVec3f zero;
    // Dividing by the length would give 0 / 0, which is not a number.
    zero.Normalise();
    EXPECT_EQ(zero, (ZVec3f{0, 0, 0}));
    ZVec3f v{3, 0, 4};
    EXPECT_FLOAT_EQ(v.Length(), 5);
    v.Normalise();
    EXPECT_EQ(v, (ZVec3f{0.6f, 0, 0.8f}));
}

TEST(ZE_Curves, BezierValueAndSolve) {
    // The ends of the parameter range return the first and last control values exactly, here 2 and
    // 9.
    EXPECT_FLOAT_EQ(ZE_BezierValue(0, 2, 5, 7, 9), 2);
    EXPECT_FLOAT_EQ(ZE_BezierValue(1, 2, 5, 7, 9), 9);
    EXPECT_FLOAT_EQ(ZE_BezierValue(0.5f, 0, 0, 1, 1), 0.5f);
    struct Case {
        float guess, target, want;
    };
    // On the ease curve 0, 0, 1, 1: value(s) = 3 s^2 - 2 s^3.
    for (const Case& c : {Case{0.5f, 0.5f, 0.5f}, Case{0.05f, 0.0f, 0.0f}, Case{0.95f, 1.0f, 1.0f},
                          Case{0.3f, 0.104f, 0.2f}, Case{0.9f, 0.784f, 0.7f}}) {
        SCOPED_TRACE(testing::Message() << "guess " << c.guess << " target " << c.target);
        // The wanted parameters come from the formula above: 0.2 gives 0.12 - 0.016 = 0.104, and
        // 0.7 gives 1.47 - 0.686 = 0.784.
        const float s = ZE_BezierSolve(c.guess, 0, 0, 1, 1, c.target);
        // The solver is approximate. The curve is flat at its ends, where s = 0.018 already gives
        // a value of about 0.00096, so the parameter needs a much wider tolerance than the value.
        EXPECT_LE(std::fabs(ZE_BezierValue(s, 0, 0, 1, 1) - c.target), 0.0011f);
        EXPECT_NEAR(s, c.want, 0.03f);
    }
    // Guesses near the ends start at 0.1 and 0.9, where these straight curves already meet their targets.
    EXPECT_FLOAT_EQ(ZE_BezierSolve(0.05f, 0, 1 / 3.0f, 2 / 3.0f, 1, 0.1f), 0.1f);
    // These evenly spaced control values make the curve 0.9 * s, which is 0.81 at s = 0.9.
    EXPECT_FLOAT_EQ(ZE_BezierSolve(0.99f, 0, 0.3f, 0.6f, 0.9f, 0.81f), 0.9f);
    EXPECT_FLOAT_EQ(ZE_LerpStep(10, 5, 20, 8), 12);
    // A guess or target that is not a number (a damaged animation file's key time) still ends.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so neither a range check nor a convergence test can be
    // counted on to stop the search.
    EXPECT_FALSE(std::isnan(ZE_BezierSolve(nan, 0, 0, 1, 1, 0.5f)));
    EXPECT_FALSE(std::isnan(ZE_BezierSolve(nan, 0, 0, 1, 1, nan)));
}

}  // namespace KT_UNITY_FILE
}  // namespace
