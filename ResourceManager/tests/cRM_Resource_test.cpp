/** @file cRM_Resource_test.cpp Resource objects: reading their file, their reset values and the kept-loaded mark. */
#include <gtest/gtest.h>

#include <cstring>

#include "RMTestSupport.h"
#include "cRM_Font.h"
#include "cRM_Material.h"
#include "cRM_TexPage.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

TEST_F(ResourceTest, OpenFileReadsTheWholeFileOrRefuses) {
    cRM_Resource* r = rm->CreateResource(1, 2, RESOURCE_ZSCENE, (Data() + "s.zxp").c_str());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->OpenFile(), BPC_ERR_FILE) << "missing";
    BPC_Error().ResetForTests();
    folder.Write("Data/s.zxp", "ZEIO scene");
    ASSERT_EQ(r->OpenFile(), BPC_ERR_OK);
    ASSERT_NE(r->GetFile().GetBuffer(), nullptr);
    EXPECT_EQ(std::memcmp(r->GetFile().GetBuffer(), "ZEIO scene", 10), 0);

    cRM_Material unnamed;
    EXPECT_EQ(unnamed.OpenFile(), BPC_ERR_FILE) << "no path";
}

TEST_F(ResourceTest, KindsStartWithTheirResetValues) {
    const cRM_Font font;
    const cRM_TexPage page;
    for (const float* rect : {font.GetSubRect(), page.GetSubRect()}) {
        EXPECT_EQ(rect[0], 0.0f);
        EXPECT_EQ(rect[1], 0.0f);
        EXPECT_EQ(rect[2], 1.0f);
        EXPECT_EQ(rect[3], 1.0f);
    }
    EXPECT_FALSE(font.HasSubRect());
    EXPECT_FALSE(page.HasSubRect());
    EXPECT_EQ(page.GetKind(), RESOURCE_TEXPAGE);
    EXPECT_STREQ(page.GetKindName(), "RESOURCE_TEXPAGE");
    EXPECT_EQ(cRM_Material().GetPrime(), -1);
    EXPECT_EQ(font.GetState(), 1u);

    cRM_Font kept;
    kept.SetKeptLoaded(true);
    kept.SetSubRect(1, 2, 3, 4);
    EXPECT_TRUE(kept.IsKeptLoaded());
    kept.Reset();
    EXPECT_FALSE(kept.HasSubRect());
    EXPECT_TRUE(kept.IsKeptLoaded()) << "reset clears only the first flag bit";
}

}  // namespace KT_UNITY_FILE
}  // namespace
