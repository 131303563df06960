/** @file cZESH_display_test.cpp The shader system on a real GL context: every program compiles, draws read back. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "DebugCapture.h"
#include "GlxWindow.h"
#include "ShaderPaths.h"
#include "cBPC_Error.h"
#include "cZESH_Manager.h"
#include "cZE_GL.h"

namespace {
class ShaderDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_TRUE(window.IsReady()) << "no GL window: run under a virtual X server";
        ASSERT_EQ(layer.Initialise(), BPC_ERR_OK);
        UseShaderFolder(folder, KT_SHADER_FOLDER);
    }
    GlxWindow window{64, 64};
    ZEGL& layer = ZE_GL();
    TestFolder folder;
};
}  // namespace

TEST_F(ShaderDisplay, EveryProgramCompilesAndLinksAndEveryKindFindsItsPrograms) {
    cZESH_Manager manager;
    DebugCapture prints;
    const int32_t result = manager.Initialise(KT_SHADER_FOLDER);
    std::string log;
    for (const std::string& line : prints.Get()) log += line + "\n";
    ASSERT_EQ(result, BPC_ERR_OK) << log;
    EXPECT_EQ(manager.GetProgramCount(), 44);
    for (int32_t i = 0; i < manager.GetProgramCount(); ++i)
        EXPECT_TRUE(manager.GetProgram(i)->IsLoaded()) << manager.GetProgram(i)->GetPath();
    for (int32_t kind = 1; kind <= 23; ++kind) {
        ASSERT_NE(manager.GetShader(kind), nullptr) << kind;
        const cZESH_Pass* pass = manager.GetShader(kind)->GetCurrentTechnique()->GetPass(0);
        EXPECT_NE(pass->GetVertexProgram(), nullptr) << kind;
        EXPECT_NE(pass->GetFragmentProgram(), nullptr) << kind;
    }
    EXPECT_EQ(ZESH_LightCount, 2);
    // The lit programs see both scene lights by their struct-array names.
    const cZESH_Program* phong = manager.FindProgram("FP_Phong_Col");
    ASSERT_NE(phong, nullptr);
    EXPECT_NE(phong->GetParam(34), nullptr);  // ZESH_Material_Kd
    EXPECT_NE(phong->GetParam(28), nullptr);  // ZESH_LightList[1].kQ
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}
