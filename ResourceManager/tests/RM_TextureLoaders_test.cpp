/** @file RM_TextureLoaders_test.cpp Texture resources loaded by the engine's loaders: whole files and windows into the page. */
#include <gtest/gtest.h>

#include <string>

#include "BPC_Bytes.h"
#include "RMTestSupport.h"
#include "RM_TextureLoaders.h"
#include "RecordingGL.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// An 8 x 4 luminance DDS.
std::string LuminanceDDS() {
    std::string bytes(128 + 32, '\0');
    auto* p = reinterpret_cast<uint8_t*>(bytes.data());
    BPC_PutU32(p, 0x20534444u);  // "DDS "
    BPC_PutU32(p + 4, 124);
    BPC_PutU32(p + 12, 4);   // height
    BPC_PutU32(p + 16, 8);   // width
    BPC_PutU32(p + 76, 32);  // pixel format size
    BPC_PutU32(p + 80, 0x20000u);  // luminance
    BPC_PutU32(p + 88, 8);   // bits
    return bytes;
}
}  // namespace

TEST_F(ResourceTest, TexturesAreWholeFilesOrWindowsIntoTheDefaultPage) {
    RecordingGL gl;
    gl.AnswerLikeMesa();
    for (const char* name : {"page.dds", "plain.dds", "sheet.dds"}) folder.Write(std::string("Data/") + name, LuminanceDDS());
    rm->SetCallbacks(RESOURCE_ZTEXTURE, RM_LoadTextureResource, RM_UnloadTextureResource, nullptr, 1);
    rm->SetCallbacks(RESOURCE_TEXPAGE, RM_LoadTexturePageResource, RM_UnloadTextureResource, nullptr, 0);
    ASSERT_EQ(Parse("[texture] 10000 page.dds\n[subtex] 2 1 4 2\n[texture2d] 5 win.dds\n[premult]\n[texture] 6 plain.dds\n"
                    "[texture page] 3 sheet.dds\n[end]\n"),
              BPC_ERR_OK);
    const auto* page = static_cast<const cZE_Texture*>(rm->GetObjectByID(cID(RESOURCE_ZTEXTURE, 10000)));
    ASSERT_NE(page, nullptr) << "the page is loaded while the list is read";
    EXPECT_NE(page->GetGLName(), 0u);
    EXPECT_EQ(page->GetWidth(), 8);

    ASSERT_EQ(rm->LoadResources(1, RESOURCE_TEXPAGE), BPC_ERR_OK);
    ASSERT_EQ(rm->LoadResources(1, RESOURCE_ZTEXTURE), BPC_ERR_OK);
    const auto* window = static_cast<const cZE_Texture*>(rm->GetObjectByID(cID(RESOURCE_ZTEXTURE, 5)));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsShared());
    EXPECT_EQ(window->GetGLName(), page->GetGLName());
    EXPECT_EQ(window->GetWidth(), 4);
    EXPECT_EQ(window->GetHeight(), 2);
    EXPECT_FLOAT_EQ(window->GetRectangle()[0], 0.25f);
    EXPECT_FLOAT_EQ(window->GetRectangle()[1], 0.25f);
    EXPECT_FLOAT_EQ(window->GetRectangle()[2], 0.5f);
    EXPECT_FLOAT_EQ(window->GetRectangle()[3], 0.5f);
    EXPECT_FALSE(window->IsLinear()) << "a texture2d entry filters as 2D";

    const auto* plain = static_cast<const cZE_Texture*>(rm->GetObjectByID(cID(RESOURCE_ZTEXTURE, 6)));
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->IsPremultiplied());
    EXPECT_FALSE(plain->IsShared());
    EXPECT_NE(plain->GetGLName(), page->GetGLName());
    const auto* sheet = static_cast<const cZE_Texture*>(rm->GetObjectByID(cID(RESOURCE_TEXPAGE, 3)));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetHeight(), 4);

    rm->ResetForTests();  // unloads every texture while the GL table is still the recording one
    EXPECT_EQ(rm->GetDefaultTextureOfSet(1), nullptr);
}

}  // namespace KT_UNITY_FILE
}  // namespace
