/** @file cUIP_FreqBonus_test.cpp The frequency-bonus badge: its record and title, its tint bands, its icon quad and copies. */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "BPC_Bytes.h"
#include "RecordingGL.h"
#include "UI_Fakes.h"
#include "UI_MenuMutation.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cRM_System.h"
#include "cUIP_FreqBonus.h"
#include "cUIP_Title.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_TextList.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// Badges on layer 10 at (300, 200): item 1 titled "Bonus" with record word 7, item 2 untitled.
WB_Menu BadgeMenu() {
    WB_Menu menu;
    // A title holds an index into this table, and index 0 means no title, so item 2 loads with a
    // null title.
    menu.strings = {"", "Bonus"};
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.dynamic_capacity = layer.static_capacity = 4;
    layer.batches = {{11001, 8, 8}, {11002, 8, 8}};
    menu.layers.push_back(layer);
    for (uint16_t item : {1, 2}) {
        WB_MenuNode n;
        n.id = cID(K::PCFreqBonus, item).GetValue();
        n.x = 300;
        n.y = 200;
        // This is the one colour changed here, so the tint test can tell corner 1 from corner 0,
        // where the band's own colour comes through unscaled.
        n.colours[1][1] = 128;  // corner 1's red
        WB_MenuTitle title;
        title.string = item == 1 ? 1 : 0;
        n.body = WB_BuildMenuFreqBonusBlock(item == 1 ? 7u : 0u, title);
        menu.nodes.push_back(n);
    }
    return menu;
}

// Each test gets its own resource manager, scene and texture page on top of the base fixture's
// default font. The page is not registered in SetUp, because one test needs a menu load to fail
// without it.
class FreqBonuses : public UI_DefaultFontTest {
protected:
    void SetUp() override {
        UI_DefaultFontTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so its failure has
        // to be checked here before going on.
        if (HasFatalFailure()) return;
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        UI_SetSceneLink(&link);
    }
    void TearDown() override {
        // The scene is emptied first, while the scene link, the element kinds and the resource
        // manager its elements were loaded with are still in place.
        scene.Reset();
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        rm.Reset();
        UI_DefaultFontTest::TearDown();
    }
    // Registers the texture under the id the badge looks for and marks it loaded, so no page file
    // is needed. Call it before Load, or the menu is refused.
    void Page() {
        page.AdoptGLName(77, 512, 512);
        cRM_Resource* r = rm.CreateResource(1, cUIP_FreqBonus::PAGE, RESOURCE_TEXPAGE, "t2.tpg");
        ASSERT_NE(r, nullptr);
        r->SetLoaded(&page);
    }
    int32_t Load(const std::vector<uint8_t>& image) { return scene.LoadMenuImage(image.data(), image.size(), "badges.mnb"); }
    // Returns null if the item is absent or is not a badge. Otherwise the tree is updated first,
    // then the layers are rebuilt and the badge gets its batch, which leaves it ready to draw.
    cUIP_FreqBonus* Placed(uint16_t item) {
        auto* badge = dynamic_cast<cUIP_FreqBonus*>(scene.FindElementByID(cID(K::PCFreqBonus, item)));
        if (badge == nullptr) return nullptr;
        badge->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
        scene.GetLayerSystem().RebuildStatic();
        scene.GetLayerSystem().AssignBatch(badge);
        return badge;
    }

    QualitySettings settings;
    cRM_System rm;
    FakeSceneLink link;
    cUI_System ui;
    cUI_Scene scene;
    cZE_Texture page;
};
}  // namespace

TEST_F(FreqBonuses, RatingsTintByTheirBand) {
    Page();
    ASSERT_EQ(Load(WB_BuildMenuFile(BadgeMenu())), 1);
    cUIP_FreqBonus* badge = Placed(2);
    ASSERT_NE(badge, nullptr);
    const struct {
        // The pairs 60/61, 70/71 and 90/91 sit on either side of a band edge. Blue falls by 50
        // with each band, from 250 in band 0 to 50 in band 4. Ratings below the scale stay in band
        // 0 and those above it in band 4.
        int32_t rating, band;
        uint8_t blue;
    } cases[] = {{60, 0, 250}, {61, 1, 200}, {70, 1, 200}, {71, 2, 150}, {90, 3, 100}, {91, 4, 50}, {31268, 4, 50}, {-5, 0, 250}};
    for (const auto& c : cases) {
        EXPECT_EQ(cUIP_FreqBonus::BandOf(c.rating), c.band) << c.rating;
        uint8_t out[4];
        badge->TintFor(c.rating, 0, out);
        EXPECT_EQ(out[0], 255) << c.rating;
        EXPECT_EQ(out[1], 254) << c.rating;
        EXPECT_EQ(out[2], 252) << c.rating;
        EXPECT_EQ(out[3], c.blue) << c.rating;
        // Corner 1's red is 128: 128 / 255 x 254, truncated.
        badge->TintFor(c.rating, 1, out);
        EXPECT_EQ(out[1], 127) << c.rating;
    }
}

TEST_F(FreqBonuses, OnlyIconsOneToEightAreDrawnAndAMissingIconKeepsTheLastBuffer) {
    Page();
    ASSERT_EQ(Load(WB_BuildMenuFile(BadgeMenu())), 1);
    cUIP_FreqBonus* badge = Placed(2);
    ASSERT_NE(badge, nullptr);
    // The first value is the rating, which sets the tint and the text; the second picks the icon.
    // 75 falls in band 2, hence the blue of 150 below.
    badge->SetDataValue(75);
    badge->SetDataValue2(3);
    ASSERT_EQ(badge->Draw(), 1);
    const GLuint drawn = badge->GetDynamicBuffer();
    ASSERT_NE(drawn, 0u);
    const std::vector<uint8_t>& bytes = gl.buffers[drawn];
    ASSERT_EQ(bytes.size(), 4 * ZE_ZPLANE_VERTEX_BYTES);
    // Icon 3 is 29 x 30 texels at (0, 306), centred; blue by the 71-80 band.
    const auto f = [&](size_t vertex, size_t k) { return BPC_GetF32(bytes.data() + vertex * ZE_ZPLANE_VERTEX_BYTES + 4 * k); };
    // Vertices 0 and 2 are opposite corners, so their differences give the quad's size. The
    // absolute value keeps the check independent of which corner comes first.
    EXPECT_FLOAT_EQ(std::abs(f(2, 0) - f(0, 0)), 29.0f);
    EXPECT_FLOAT_EQ(std::abs(f(2, 1) - f(0, 1)), 30.0f);
    EXPECT_FLOAT_EQ(f(0, 0) + f(2, 0), 0.0f) << "centred";
    // The smaller v is the icon's top edge on the 512-texel page, whichever of the two corners
    // holds it.
    EXPECT_FLOAT_EQ(std::min(f(0, 5), f(2, 5)), 306.0f / 512.0f);
    EXPECT_EQ(std::lround(f(0, 10) * 255), 150);
    EXPECT_EQ(badge->GetText(), "75");

    // 0 and 9 lie just outside the icon range and -1 is negative. Draw still reports 1, but the
    // buffer name must stay the one icon 3 was drawn into.
    for (int32_t missing : {0, 9, -1}) {
        badge->SetDataValue2(missing);
        badge->Invalidate();
        EXPECT_EQ(badge->Draw(), 1) << missing;
        EXPECT_EQ(badge->GetDynamicBuffer(), drawn) << missing;
    }
    // The icon index is still -1 from the loop, so this also shows that the text is renewed when
    // there is no icon to draw.
    badge->SetDataValue(cUIP_FreqBonus::NO_NUMBER);
    badge->Invalidate();
    badge->Draw();
    EXPECT_EQ(badge->GetText(), std::string(1, cUIP_FreqBonus::UNKNOWN_CHARACTER));
}

TEST_F(FreqBonuses, RecordsTitlesAndCopies) {
    Page();
    ASSERT_EQ(Load(WB_BuildMenuFile(BadgeMenu())), 1);
    cUIP_FreqBonus* titled = Placed(1);
    cUIP_FreqBonus* plain = Placed(2);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(titled->GetRecordWord(), 7);
    ASSERT_NE(titled->GetTitle(), nullptr);
    EXPECT_EQ(titled->GetTitle()->GetText(), "Bonus");
    EXPECT_EQ(plain->GetTitle(), nullptr);
    // Nothing has set an icon on this badge, so 4 is the index it starts with.
    EXPECT_EQ(plain->GetIconIndex(), 4);
    EXPECT_EQ(cUIP_FreqBonus().GetWidth(), 200.0f);

    // Both values are moved off their defaults so that the copy can show it does not take them: it
    // comes back with value 0 and icon 4, while the record word and the title text carry over.
    titled->SetDataValue(88);
    titled->SetDataValue2(2);
    std::unique_ptr<cUI_Base> copy(titled->Clone());
    auto* c = dynamic_cast<cUIP_FreqBonus*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetValue(), 0);
    EXPECT_EQ(c->GetIconIndex(), 4);
    EXPECT_EQ(c->GetRecordWord(), 7);
    ASSERT_NE(c->GetTitle(), nullptr);
    // The copy must own a separate title, since sharing the pointer would tie it to the life of
    // the original's.
    EXPECT_NE(c->GetTitle(), titled->GetTitle());
    EXPECT_EQ(c->GetTitle()->GetText(), "Bonus");

    cUI_TextList texts(4);
    EXPECT_EQ(titled->CollectTexts(texts), 1);
    EXPECT_EQ(plain->CollectTexts(texts), 0);
    EXPECT_EQ(titled->DropTextPrimitive(), 1);
    EXPECT_EQ(titled->GetTitle(), nullptr);
}

TEST_F(FreqBonuses, NoPageRefusesTheMenuAndMutationsLoadWellFormed) {
    const std::vector<uint8_t> good = WB_BuildMenuFile(BadgeMenu());
    // This load has to come before Page(), as it is the absence of the texture page that makes a
    // well-formed menu fail.
    EXPECT_EQ(Load(good), 0);
    Page();
    // A fixed seed gives the same mutations on each run, so a failing round can be repeated.
    std::mt19937 random(118);
    int loaded = 0;
    for (int round = 0; round < 1000; ++round) {
        std::vector<uint8_t> bad = good;
        UI_MutateMenuImage(bad, random);
        // The error state and the elements of the previous round are cleared, so that each result
        // depends on this round's image alone.
        BPC_Error().ResetForTests();
        scene.Reset();
        if (Load(bad) == 0) {
            EXPECT_TRUE(scene.GetElements().empty());
            continue;
        }
        ++loaded;
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* badge = dynamic_cast<cUIP_FreqBonus*>(e);
            if (badge == nullptr) continue;
            // The icon index can be any 32-bit value here, negative ones included. No result is
            // checked; the draw only has to cope with it.
            badge->SetDataValue2(static_cast<int32_t>(random()));
            badge->Draw();
        }
    }
    // Without this the test would also pass if each mutated image were refused and no badge were
    // ever drawn.
    EXPECT_GT(loaded, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
