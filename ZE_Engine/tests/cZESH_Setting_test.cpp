/** @file cZESH_Setting_test.cpp Shader values: change reporting, colour order, clones, assignment and hashes. */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "FakeShaderBackend.h"
#include "RecordingGL.h"
#include "cBPC_Error.h"
#include "cZESH_Param.h"
#include "cZESH_Setting.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Create hands back a raw pointer that the caller owns, and null for an id without a type, as 0
// and 11 show below. The unique_ptr frees it at the end of each test.
std::unique_ptr<cZESH_Setting> Make(int32_t type) { return std::unique_ptr<cZESH_Setting>(cZESH_Setting::Create(type)); }
}  // namespace

// Each row takes a new object through one cycle: changed at birth, set to a new value (1), set to
// the same value (0), reset, set again (1). A row's value therefore has to differ from its type's
// default, or the first and last set would return 0.
TEST(ZESHSetting, SettersReportAChangeOnlyForADifferentValue) {
    // The arrays are static because the lambdas in the table must convert to plain function
    // pointers, which rules out captures. A local with static storage can be used without one.
    static const float m[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1};
    static const float v4[4] = {1, 2, 3, 4};
    struct Case {
        int32_t type;
        int (*set)(cZESH_Setting&);
    } cases[] = {
        {ZESH_SETTING_Z32, [](cZESH_Setting& s) { return s.SetInt(7); }},
        {ZESH_SETTING_ZU32, [](cZESH_Setting& s) { return s.SetU32(7u); }},
        {ZESH_SETTING_ZFLOAT, [](cZESH_Setting& s) { return s.SetFloat(0.5f); }},
        {ZESH_SETTING_ZFLOAT2, [](cZESH_Setting& s) { return s.SetFloat2(1.0f, 2.0f); }},
        {ZESH_SETTING_ZFLOAT3, [](cZESH_Setting& s) { return s.SetFloat3(1.0f, 2.0f, 3.0f); }},
        {ZESH_SETTING_ZFLOAT4, [](cZESH_Setting& s) { return s.SetFloat4(1.0f, 2.0f, 3.0f, 4.0f); }},
        {ZESH_SETTING_ZRECTF, [](cZESH_Setting& s) { return s.SetRect(v4); }},
        {ZESH_SETTING_ZCOLF, [](cZESH_Setting& s) { return s.SetColour(v4); }},
        {ZESH_SETTING_ZMAT4F, [](cZESH_Setting& s) { return s.SetMatrix(m); }},
        {ZESH_SETTING_TEXTURE,
         [](cZESH_Setting& s) { return s.SetTexture(reinterpret_cast<cZE_Texture*>(uintptr_t{0x40})); }},
    };
    for (const Case& c : cases) {
        auto s = Make(c.type);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetTypeID(), c.type);
        EXPECT_TRUE(s->IsChanged()) << c.type;  // new values upload once
        // Without this, the bit left over from creation would hide a setter that reports a change
        // but does not raise the bit.
        s->ClearChanged();
        EXPECT_EQ(c.set(*s), 1) << c.type;
        EXPECT_TRUE(s->IsChanged()) << c.type;
        s->ClearChanged();
        EXPECT_EQ(c.set(*s), 0) << c.type;
        EXPECT_FALSE(s->IsChanged()) << c.type;
        // The reset raises the bit by itself, so a value that falls back to its default is
        // uploaded too.
        s->ResetValue();
        EXPECT_TRUE(s->IsChanged()) << c.type;
        EXPECT_EQ(c.set(*s), 1) << c.type;  // back at the default, the value differs again
    }
    // An unknown id yields null instead of some fallback type, so code that takes ids from
    // elsewhere has to test the result.
    EXPECT_EQ(cZESH_Setting::Create(0), nullptr);
    EXPECT_EQ(cZESH_Setting::Create(11), nullptr);
}

// A setter of another type does not convert. SetFloat on an integer weighs its argument against
// the float default 0.0: 0.0 returns 0 and leaves the bit alone, while 2.0 returns 1 and raises
// it. Both getters still give 0 afterwards, so a raised bit does not prove that a value was
// stored.
TEST(ZESHSetting, ForeignSettersCompareWithTheDefaultAndStoreNothing) {
    auto integer = Make(ZESH_SETTING_Z32);
    integer->ClearChanged();
    EXPECT_EQ(integer->SetFloat(0.0f), 0);
    EXPECT_FALSE(integer->IsChanged());
    EXPECT_EQ(integer->SetFloat(2.0f), 1);
    EXPECT_TRUE(integer->IsChanged());
    EXPECT_EQ(integer->GetFloat(), 0.0f);
    EXPECT_EQ(integer->GetInt(), 0);
}

TEST(ZESHSetting, ColourTakesFourFloatsAsAlphaRedGreenBlue) {
    auto colour = Make(ZESH_SETTING_ZCOLF);
    float rgba[4];
    colour->GetColour(rgba);
    EXPECT_EQ(rgba[0] + rgba[1] + rgba[2] + rgba[3], 4.0f);  // white by default
    // The first argument is alpha, but GetColour writes red first. The arguments (1, 0.5, 0.25,
    // 0.125) thus come back as (0.5, 0.25, 0.125, 1).
    EXPECT_EQ(colour->SetFloat4(1.0f, 0.5f, 0.25f, 0.125f), 1);
    colour->GetColour(rgba);
    EXPECT_EQ(rgba[0], 0.5f);
    EXPECT_EQ(rgba[1], 0.25f);
    EXPECT_EQ(rgba[2], 0.125f);
    EXPECT_EQ(rgba[3], 1.0f);
    // The comparison has to use the same reordering as the store. Matching the first argument,
    // 1.0, against the stored red, 0.5, would report a change on each call.
    EXPECT_EQ(colour->SetFloat4(1.0f, 0.5f, 0.25f, 0.125f), 0);
}

TEST(ZESHSetting, ClonesKeepValueAndChangeBitButNotTheCubeFlag) {
    auto texture = Make(ZESH_SETTING_TEXTURE);
    // The address is made up and serves as an identity only. The test works as long as setting,
    // cloning and reading a texture do not dereference it.
    auto* page = reinterpret_cast<cZE_Texture*>(uintptr_t{0x80});
    texture->SetTexture(page);
    texture->SetCubeFlag(1);
    EXPECT_EQ(texture->GetCgType(), ZESH_TYPE_SAMPLERCUBE);
    // A new object starts out changed, so only a cleared bit can show that Clone copies the bit
    // and does not leave it at its initial state.
    texture->ClearChanged();
    std::unique_ptr<cZESH_Setting> copy(texture->Clone());
    EXPECT_EQ(copy->GetTexture(), page);
    // GetCgType follows the cube flag, so the copy of a cube sampler presents itself as a 2D
    // sampler until SetCubeFlag is called on it.
    EXPECT_EQ(copy->GetCubeFlag(), 0);
    EXPECT_EQ(copy->GetCgType(), ZESH_TYPE_SAMPLER2D);
    EXPECT_FALSE(copy->IsChanged());

    auto number = Make(ZESH_SETTING_ZFLOAT);
    number->SetFloat(3.0f);
    auto matrix = Make(ZESH_SETTING_ZMAT4F);
    // Cleared first, so that the mismatched Assign would be seen if it touched the bit. The value
    // check below relies on the default matrix having 1 as its first element.
    matrix->ClearChanged();
    matrix->Assign(*number);  // different types: nothing
    EXPECT_FALSE(matrix->IsChanged());
    EXPECT_EQ(matrix->GetMatrixData()[0], 1.0f);
    auto other = Make(ZESH_SETTING_ZFLOAT);
    other->Assign(*number);
    EXPECT_EQ(other->GetFloat(), 3.0f);
}

// The expected numbers pin the exact hashes, so a changed formula fails here. The sum for white is
// 0x7F8 + 0x7F800 + 0x7F80000 + 0xF8000000 = 0xFFFFFFF8, where alpha has lost its top bits to the
// wrap at 32 bits.
TEST(ZESHSetting, HashesFollowTheirFormulas) {
    // The setter parameter is generic because the rectangle's lambda captures a local array and so
    // cannot become a function pointer.
    auto value = [](int32_t type, auto set) {
        auto s = Make(type);
        set(*s);
        return s->Hash();
    };
    EXPECT_EQ(value(ZESH_SETTING_Z32, [](cZESH_Setting& s) { s.SetInt(-3); }), -939);
    EXPECT_EQ(value(ZESH_SETTING_ZU32, [](cZESH_Setting& s) { s.SetU32(2u); }), 29276);
    EXPECT_EQ(value(ZESH_SETTING_ZFLOAT, [](cZESH_Setting& s) { s.SetFloat(0.5f); }), 4565650 * 3);
    EXPECT_EQ(value(ZESH_SETTING_ZFLOAT2, [](cZESH_Setting& s) { s.SetFloat2(2.0f, 3.0f); }), 466200 * 4);
    EXPECT_EQ(value(ZESH_SETTING_ZFLOAT3, [](cZESH_Setting& s) { s.SetFloat3(1.0f, 2.0f, 0.5f); }), 17100 * 5);
    EXPECT_EQ(value(ZESH_SETTING_ZFLOAT4, [](cZESH_Setting& s) { s.SetFloat4(1.0f, 1.0f, 2.0f, 2.0f); }),
              266000 * 6);
    const float rect[4] = {1, 2, 3, 0.5f};
    EXPECT_EQ(value(ZESH_SETTING_ZRECTF, [&](cZESH_Setting& s) { s.SetRect(rect); }), 297300 * 7);
    // White packs 255 into every channel: blue x 8, green << 11, red << 19, alpha << 27 (wrapping).
    EXPECT_EQ(value(ZESH_SETTING_ZCOLF, [](cZESH_Setting&) {}), static_cast<int32_t>(0xFFFFFFF8u));
    EXPECT_EQ(value(ZESH_SETTING_ZMAT4F, [](cZESH_Setting&) {}), 6 * 400);
    EXPECT_EQ(value(ZESH_SETTING_TEXTURE,
                    [](cZESH_Setting& s) { s.SetTexture(reinterpret_cast<cZE_Texture*>(uintptr_t{0x10})); }),
              160);
    // Values too large for any integer hash to the saturated product, never a fault.
    EXPECT_NE(value(ZESH_SETTING_ZFLOAT, [](cZESH_Setting& s) { s.SetFloat(1e30f); }), 0);
}

TEST(ZESHParam, RegisteredParameterAppliesOnlyWhenChangedAndCopiesPointBack) {
    BPC_Error().ResetForTests();
    // Static so that the callback can count without a capture, and set to 0 again below because a
    // static keeps its count when the tests are repeated in one process.
    static int calls = 0;
    calls = 0;
    cZESH_Param model;
    EXPECT_EQ(model.GetFlags() & cZESH_Param::FLAG_NOT_SET_UP, cZESH_Param::FLAG_NOT_SET_UP);
    ASSERT_EQ(model.Register("ZESH_Timer", 0, ZESH_SETTING_ZFLOAT, 61, [](cZESH_Param&) { return ++calls, 0; }), 0);
    EXPECT_TRUE(model.IsProgramLevel());
    EXPECT_EQ(model.GetFlags() & cZESH_Param::FLAG_NOT_SET_UP, 0);
    std::unique_ptr<cZESH_Param> copy(model.Clone());
    EXPECT_EQ(copy->GetSource(), &model);
    EXPECT_EQ(copy->GetName(), "ZESH_Timer");
    EXPECT_EQ(copy->GetIndex(), 61);
    EXPECT_NE(copy->GetValue(), model.GetValue());
    // The clone inherits the raised bit of the new value, so the first call runs the callback.
    // ApplyIfChanged then clears the bit, since the callback does not, and the second call finds
    // nothing to do.
    copy->ApplyIfChanged();
    copy->ApplyIfChanged();
    EXPECT_EQ(calls, 1);
    copy->GetValue()->SetFloat(2.0f);
    copy->ApplyIfChanged();
    EXPECT_EQ(calls, 2);

    cZESH_Param broken;
    // A null name is refused before a value object exists, so GetValue stays null after a failed
    // Register.
    EXPECT_EQ(broken.Register(nullptr, 0, ZESH_SETTING_ZFLOAT, 1, [](cZESH_Param&) { return 0; }), BPC_ERR_BAD_PARAMS);
    EXPECT_EQ(broken.GetValue(), nullptr);
    BPC_Error().ResetForTests();
}

TEST(ZESHParam, AMissingUniformIsAWarningThatTheUploadClears) {
    BPC_Error().ResetForTests();
    RecordingGL gl;
    FakeShaderBackend runtime;
    cZESH_Param timer;
    ASSERT_EQ(timer.Register("ZESH_Timer", 0, ZESH_SETTING_ZFLOAT, 61, ZESH_ApplyMethods::ApplyFloat), BPC_ERR_OK);
    EXPECT_EQ(ZESH_ApplyMethods::ApplyFloat(timer), BPC_ERR_SHADER_NO_PARAM);
    EXPECT_EQ(BPC_Error().GetLine(), 65);
    BPC_Error().ResetForTests();
    // After this call no error is current and the bit is down, so a uniform the program lacks does
    // not leave an error behind for later code to trip over.
    timer.ApplyIfChanged();
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_FALSE(timer.GetValue()->IsChanged());

    // The diffuse sampler without a texture is handed GL name 0, and reports nothing missing.
    const ZESH_ProgramHandle program = runtime.CreateProgram(1, "uniform sampler2D ZESH_Texture_Diffuse;", 0, "x");
    cZESH_Param diffuse;
    diffuse.Register("ZESH_Texture_Diffuse", runtime.GetNamedParameter(program, "ZESH_Texture_Diffuse"),
                     ZESH_SETTING_TEXTURE, 7, ZESH_ApplyMethods::ApplyTextureUnit0);
    diffuse.ApplyIfChanged();
    EXPECT_EQ(runtime.Last("x", "ZESH_Texture_Diffuse"), (std::vector<double>{0}));
    cZESH_Param none;
    none.Register("ZESH_Texture_Diffuse", 0, ZESH_SETTING_TEXTURE, 7, ZESH_ApplyMethods::ApplyTextureUnit0);
    EXPECT_EQ(ZESH_ApplyMethods::ApplyTextureUnit0(none), BPC_ERR_OK);
    cZESH_Param bump;
    // Handle 0 is judged by the apply method and not by the parameter: unit 0 accepts it for the
    // diffuse sampler above, while unit 4 reports it as missing.
    bump.Register("ZESH_Texture_Bump", 0, ZESH_SETTING_TEXTURE, 8, ZESH_ApplyMethods::ApplyTextureUnit4);
    EXPECT_EQ(ZESH_ApplyMethods::ApplyTextureUnit4(bump), BPC_ERR_SHADER_NO_PARAM);
    BPC_Error().ResetForTests();
}

}  // namespace KT_UNITY_FILE
}  // namespace
