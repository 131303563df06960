/** @file RM_MaterialLibrary_test.cpp The material library read into the declared material resources of the current set. */
#include <gtest/gtest.h>

#include "RMTestSupport.h"
#include "RM_MaterialLibrary.h"
#include "WB_MaterialWriter.h"
#include "WB_ResourceListWriter.h"
#include "cZE_Material.h"
#include "cZE_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
WB_Material Record(uint16_t index) {
    WB_Material m;
    m.id = (0x4D41u << 16) | index;
    m.colour_a[1] = static_cast<uint8_t>(index);
    return m;
}

TEST_F(ResourceTest, TheLibraryFillsDeclaredMaterialResourcesAndTheirUnloadFreesThem) {
    rm->SetCallbacks(RESOURCE_MATERIAL, nullptr, RM_UnloadMaterial, RM_GetMaterialObject, 0);
    WB_ResourceListWriter list;
    list.Entry("material", 3, "stone");
    list.PrimeMaterial(4, 7, "shiny");
    list.End();
    ASSERT_EQ(Parse(list.Text(), rm->GetCurrentSet()), BPC_ERR_OK);
    // Material 5 is not declared: read, then released.
    ASSERT_TRUE(WB_WriteMaterialLibrary(folder.Path("system/matlib.mtl").c_str(), {Record(3), Record(4), Record(5)}));
    EXPECT_EQ(RM_StartMaterials(), BPC_ERR_OK);

    cRM_Resource* stone = rm->FindResource(cID(RESOURCE_MATERIAL, 3));
    cRM_Resource* shiny = rm->FindResource(cID(RESOURCE_MATERIAL, 4));
    ASSERT_NE(stone, nullptr);
    ASSERT_NE(shiny, nullptr);
    const auto* a = static_cast<const cZE_Material*>(stone->GetLoadedObject());
    const auto* b = static_cast<const cZE_Material*>(shiny->GetLoadedObject());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetColour(0)[1], 3);
    EXPECT_EQ(a->GetResourceID(), cID(RESOURCE_MATERIAL, 3).GetValue());
    EXPECT_EQ(b->GetResourceValue(), 7);
    shiny->Unload();
    EXPECT_EQ(shiny->GetLoaded(), nullptr);
    stone->Unload();
    cZE_System::Destroy();
}

TEST_F(ResourceTest, AMissingLibraryIsAnErrorThatDoesNotStopStartUp) {
    EXPECT_EQ(RM_StartMaterials(), BPC_ERR_FILE_LOAD);
    EXPECT_FALSE(BPC_ISFATAL());
    cZE_System::Destroy();
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
