/** @file cUIP_Scaler_test.cpp The slider: its record, its fill, track and number, its bar colour, caption and copies. */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "RecordingGL.h"
#include "UI_Fakes.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_FontWriters.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cRM_System.h"
#include "cUIP_Scaler.h"
#include "cUIP_Title.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_TextList.h"
#include "cZE_Font.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// Position and size are in the primitive's own pixels, and u0 is the first vertex's horizontal
// texture coordinate. The colour is red, green, blue, alpha, unlike GetBarColour() and the corner
// colours, which put alpha first.
struct DrawnQuad {
    float left, top, width, height, u0;
    uint8_t colour[4];
};

// Sliders on layer 10 at (400, 300), 100 x 12: item 1 with the caption "Pace", item 2 without.
WB_Menu GaugeMenu(uint32_t gauge_flags, int32_t range) {
    // The colours differ on purpose: number alpha 10 and red 20, caption red 40, corner alpha 200.
    // A test can tell from the value alone which source a drawn colour came from.
    WB_Menu menu;
    menu.strings = {"", "Pace"};
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.dynamic_capacity = layer.static_capacity = 4;
    layer.batches = {{11001, 8, 8}, {11002, 8, 8}};
    menu.layers.push_back(layer);
    WB_MenuFrameBlock frame;
    WB_MenuScalerBlock gauge;
    gauge.number_colour[0] = 10;
    gauge.number_colour[1] = 20;
    gauge.gauge_flags = gauge_flags;
    gauge.range = range;
    WB_MenuTitle title;
    title.offset[0] = -90;
    title.colour[1] = 40;
    for (uint16_t item : {1, 2}) {
        WB_MenuNode n;
        n.id = cID(K::PCScaler, item).GetValue();
        n.x = 400;
        n.y = 300;
        n.width = 100;
        n.height = 12;
        n.colours[0][0] = 200;  // corner 0's alpha
        // Index 1 is "Pace". Index 0 stands for no caption, and the element then gets no title at
        // all.
        title.string = item == 1 ? 1 : 0;
        n.body = WB_BuildMenuScalerBlock(frame, gauge, title);
        menu.nodes.push_back(n);
    }
    return menu;
}

// Adds to the font fixture what a slider needs: a resource system for its texture page, a scene
// link and the font of its number. Tests call Page() first, then LoadMenu() and Placed(), and only
// then Draw().
class Slider : public UI_DefaultFontTest {
protected:
    void SetUp() override {
        UI_DefaultFontTest::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so the failure
        // has to be asked for here before going on.
        if (HasFatalFailure()) return;
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        UI_SetSceneLink(&link);
        // The number's font: digits, the minus and the character 182, each 10 wide.
        std::vector<WB_MetGlyph> glyphs;
        // The equal advance of 10 makes a number's width easy to work out: "42" is 20 wide, which
        // the placement test relies on.
        for (int c = '0'; c <= '9'; ++c) glyphs.push_back({c, 0, 0, 8, 12, 10.0f, 0.0f, 0.0f});
        glyphs.push_back({'-', 0, 0, 8, 12, 10.0f, 0.0f, 0.0f});
        glyphs.push_back({182, 0, 0, 8, 12, 10.0f, 0.0f, 0.0f});
        // The font file has to exist before AddFont asks for it. The names differ in case, so the
        // lookup must match them regardless of case.
        font->folder.Write("kt_arial_18.met", WB_MetText("ui.png", 0, 0, glyphs));
        ASSERT_NE(font->fonts.AddFont("KT_ARIAL_18.MET", 18, false, ZE_TYPEID_Font_Bitmap), 0u);
    }
    // Set-up is undone from the end, with the base last. The page is the last member and so is
    // destroyed first, which is why the scene and the resource system that point at it are reset
    // here, while it still exists.
    void TearDown() override {
        scene.Reset();
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        rm.Reset();
        UI_DefaultFontTest::TearDown();
    }
    // Registers the fixture's own texture as the loaded page the slider looks for, with no image
    // file behind it. One call serves a whole test, since resetting the scene leaves the resource
    // system as it is.
    void Page() {
        page.AdoptGLName(77, 512, 512);
        cRM_Resource* r = rm.CreateResource(1, cUIP_Scaler::PAGE, RESOURCE_TEXPAGE, "t2.tpg");
        ASSERT_NE(r, nullptr);
        r->SetLoaded(&page);
    }
    int32_t LoadMenu(const std::vector<uint8_t>& image) { return scene.LoadMenuImage(image.data(), image.size(), "gauges.mnb"); }
    cUIP_Scaler* Gauge(uint16_t item) { return dynamic_cast<cUIP_Scaler*>(scene.FindElementByID(cID(K::PCScaler, item))); }
    // Brings a loaded slider to the state in which the tests draw it: its tree is updated, then
    // the static part of the layers is rebuilt, then the slider is given its batch. Null if the
    // item is not in the scene.
    cUIP_Scaler* Placed(uint16_t item) {
        cUIP_Scaler* gauge = Gauge(item);
        if (gauge == nullptr) return nullptr;
        gauge->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
        scene.GetLayerSystem().RebuildStatic();
        scene.GetLayerSystem().AssignBatch(gauge);
        return gauge;
    }
    // Quads of a primitive's last dynamic buffer, by their top-left corner in the primitive's own pixels.
    std::vector<DrawnQuad> Quads(const cZE_Primitive& p) {
        std::vector<DrawnQuad> out;
        // A primitive that has no dynamic buffer yet gives an empty list, so tests check for that
        // before they take the last quad.
        if (p.GetDynamicBuffer() == 0) return out;
        const std::vector<uint8_t>& bytes = gl.buffers[p.GetDynamicBuffer()];
        constexpr size_t kQuad = 4 * ZE_ZPLANE_VERTEX_BYTES;
        // Steps by whole quads of four vertices, so an incomplete quad at the end of the buffer
        // would be left out.
        for (size_t at = 0; at + kQuad <= bytes.size(); at += kQuad) {
            const uint8_t* v = bytes.data() + at;
            const auto f = [&](size_t vertex, size_t k) { return BPC_GetF32(v + vertex * ZE_ZPLANE_VERTEX_BYTES + 4 * k); };
            // Vertices 0 and 2 are opposite corners. Taking the smaller coordinate and the
            // absolute difference gives the same rectangle whichever of the two comes first.
            DrawnQuad q{std::min(f(0, 0), f(2, 0)), std::min(f(0, 1), f(2, 1)), std::abs(f(2, 0) - f(0, 0)),
                        std::abs(f(2, 1) - f(0, 1)), f(0, 4), {}};
            // The vertex colour follows the position and the texture coordinates, as four floats red, green, blue, alpha.
            for (int k = 0; k < 4; ++k) q.colour[k] = static_cast<uint8_t>(std::lround(f(0, 8 + k) * 255));
            out.push_back(q);
        }
        return out;
    }

    QualitySettings settings;
    cRM_System rm;
    FakeSceneLink link;
    cUI_System ui;
    cUI_Scene scene;
    cZE_Texture page;
};
}  // namespace

TEST_F(Slider, LoadsItsRecordAndResetsToTheDefaults) {
    Page();
    // Bits 4 and 7 of the record are not taken; 0-2, 3, 5 and 6 are.
    ASSERT_EQ(LoadMenu(WB_BuildMenuFile(GaugeMenu(0xFFu, 250))), 1);
    cUIP_Scaler* gauge = Gauge(1);
    ASSERT_NE(gauge, nullptr);
    // Of 0xFF, bit 4 (0x10) and bit 7 (0x80) drop out, which leaves 0x6F.
    EXPECT_EQ(gauge->GetGaugeFlags(), 0x6Fu);
    EXPECT_EQ(gauge->GetRange(), 250);
    EXPECT_EQ(gauge->GetNumberColour()[0], 10);
    EXPECT_EQ(gauge->GetNumberColour()[1], 20);
    // Compared by address: the slider must use the very page that was registered, not a copy.
    EXPECT_EQ(gauge->GetTexture(), &page);
    ASSERT_NE(gauge->GetTitle(), nullptr);
    EXPECT_EQ(gauge->GetTitle()->GetText(), "Pace");
    EXPECT_EQ(gauge->GetTextPrimitive(), gauge->GetTitle());
    ASSERT_NE(Gauge(2), nullptr);
    EXPECT_EQ(Gauge(2)->GetTitle(), nullptr);
    cUI_TextList texts(4);
    EXPECT_EQ(gauge->CollectTexts(texts), 1);
    EXPECT_TRUE(texts.Contains("Pace"));
    // The gauge takes no moves.
    EXPECT_EQ(gauge->MoveRight(1, 1), 1);
    EXPECT_EQ(gauge->MoveLeft(1, 1), 1);

    // Releasing also returns the settings to their defaults, and the title is gone, so the earlier
    // title pointer must not be used after this. The value is 100 but the shown value 0, because
    // the hold flag is set again.
    gauge->ReleaseMembers();
    EXPECT_EQ(gauge->GetTitle(), nullptr);
    EXPECT_EQ(gauge->GetGaugeFlags(), cUIP_Scaler::GF_BANDS | cUIP_Scaler::GF_HOLD);
    EXPECT_EQ(gauge->GetRange(), 100);
    EXPECT_EQ(gauge->GetValue(), 100);
    EXPECT_FLOAT_EQ(gauge->GetShownValue(), 0);
    EXPECT_FLOAT_EQ(gauge->GetWidth(), 100);
    EXPECT_FLOAT_EQ(gauge->GetHeight(), 12);
    uint8_t c[4];
    gauge->GetCornerColour(0, c);
    // Alpha comes first, so corner 0 is alpha 255, red 254, green 253 and blue 160. Corner 1
    // differs, which gives the bar a gradient.
    EXPECT_EQ(std::vector<uint8_t>(c, c + 4), (std::vector<uint8_t>{255, 254, 253, 160}));
    gauge->GetCornerColour(1, c);
    EXPECT_EQ(std::vector<uint8_t>(c, c + 4), (std::vector<uint8_t>{255, 254, 179, 0}));
}

TEST_F(Slider, WithoutTexturePage2TheMenuIsRefused) {
    // Page() is left out here, and the load as a whole fails: no slider is left in the scene
    // without its texture.
    EXPECT_EQ(LoadMenu(WB_BuildMenuFile(GaugeMenu(0, 100))), 0);
    EXPECT_TRUE(scene.GetElements().empty());
}

// The fill has the width less 2, here 98, to spread over the range: 50 of 100 is 49, and 51 of 100
// is 49.98, rounded to 50. Values above the range are not held back, so 150 gives 147. A negative
// value gives no fill. The value 31268 is special: no fill, and character 182 in place of digits.
// With bit 64 the fill starts from the right, at 98 - 49 = 49.
TEST_F(Slider, FillAndNumber) {
    Page();
    struct Case {
        int32_t value, range;
        uint32_t flags;
        float fill_left, fill_width;
        const char* number;
    } const cases[] = {
        {50, 100, 2, 0, 49, "50"},     {51, 100, 2, 0, 50, "51"},       {0, 100, 2, 0, 0, "0"},
        {100, 100, 2, 0, 98, "100"},   {150, 100, 2, 0, 147, "150"},    {31268, 100, 2, 0, 0, "\xB6"},
        {50, 100, 2 | 64, 49, 49, "50"}, {25, 50, 2 | 64, 49, 49, "25"},
        {-1000000, 100, 2, 0, 0, "-1000000"}, {2000000000, 100000000, 2, 0, 1960, "2000000000"},
        {INT_MAX, 1, 2, 0, 0, "2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.range));
        scene.Reset();
        ASSERT_EQ(LoadMenu(WB_BuildMenuFile(GaugeMenu(c.flags, c.range))), 1);
        cUIP_Scaler* gauge = Placed(2);
        ASSERT_NE(gauge, nullptr);
        gauge->SetDataValue(c.value);
        ASSERT_EQ(gauge->Draw(), 1);
        // Laid out from the top left corner.
        EXPECT_FLOAT_EQ(gauge->GetTransform()[12], 350);
        EXPECT_FLOAT_EQ(gauge->GetTransform()[13], 294);
        const std::vector<DrawnQuad> quads = Quads(*gauge);
        ASSERT_FALSE(quads.empty());
        // The track is the last quad and the fill, if there is one, comes before it. The last quad
        // is therefore the track in both cases.
        const DrawnQuad& track = quads.back();
        EXPECT_FLOAT_EQ(track.left, 0);
        EXPECT_FLOAT_EQ(track.top, 0);
        EXPECT_FLOAT_EQ(track.width, 100);
        EXPECT_FLOAT_EQ(track.height, 13);
        // For the largest integer over a range of 1 no fill is checked, just the track and the
        // number's text.
        if (c.value != INT_MAX) {
            if (c.fill_width > 0) {
                ASSERT_EQ(quads.size(), 2u);
                EXPECT_FLOAT_EQ(quads[0].left, c.fill_left);
                EXPECT_FLOAT_EQ(quads[0].top, 1);
                EXPECT_FLOAT_EQ(quads[0].width, c.fill_width);
                EXPECT_FLOAT_EQ(quads[0].height, 9);
                EXPECT_FLOAT_EQ(quads[0].u0, cUIP_Scaler::FILL_UV[0]);
            } else {
                EXPECT_EQ(quads.size(), 1u);
            }
        }
        EXPECT_EQ(gauge->GetNumberLine().GetText(), c.number);
        auto& line = const_cast<cUIP_TextLine&>(gauge->GetNumberLine());
        ASSERT_EQ(line.Draw(), 1);
        // One quad for each character, the minus included: "-1000000" needs 8.
        EXPECT_EQ(Quads(line).size(), std::string(c.number).size()) << "drawn whole";
    }
}

// Place 1 puts the number left of the slider, 6 clear of it: -20 - 6 = -26. Place 2 puts it 4 past
// the right edge, at 104. Place 3 centres it: (100 - 20) / 2 = 40. Place 7, with all three low
// bits set, gives the same as 3.
TEST_F(Slider, NumberPlaces) {
    Page();
    // "42" is 20 wide; the element 100 x 12.
    struct Case {
        uint32_t place;
        float x;
    } const cases[] = {{1, -26}, {2, 104}, {3, 40}, {7, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.place));
        scene.Reset();
        ASSERT_EQ(LoadMenu(WB_BuildMenuFile(GaugeMenu(c.place, 100))), 1);
        cUIP_Scaler* gauge = Placed(2);
        ASSERT_NE(gauge, nullptr);
        gauge->SetDataValue(42);
        ASSERT_EQ(gauge->Draw(), 1);
        const cUIP_TextLine& line = gauge->GetNumberLine();
        EXPECT_EQ(line.GetText(), "42");
        EXPECT_FLOAT_EQ(line.GetX(), c.x);
        // The packed colour has alpha in the lowest byte, then red, green and blue. The number's
        // own alpha of 10 is not used; the 200 comes from the corner.
        EXPECT_FLOAT_EQ(line.GetY(), 10);
        // The number colour (red 20) with corner 0's alpha.
        EXPECT_EQ(line.GetColour(), 200u | (20u << 8) | (255u << 16) | (255u << 24));
    }
    scene.Reset();
    ASSERT_EQ(LoadMenu(WB_BuildMenuFile(GaugeMenu(0, 100))), 1);
    cUIP_Scaler* gauge = Placed(2);
    ASSERT_NE(gauge, nullptr);
    ASSERT_EQ(gauge->Draw(), 1);
    EXPECT_TRUE(gauge->GetNumberLine().GetText().empty()) << "placement 0 shows no number";
}

// With bit 8 set the blue falls as the value rises: 250 at 60, 100 at 85 and 50 at 95. Values
// outside the range take the colour of the nearer end, so 250 matches 95 and -20 matches 60.
// Without the bit, corner 0's blue of 255 stays.
TEST_F(Slider, BarColourByValueBands) {
    Page();
    struct Case {
        uint32_t flags;
        int32_t value;
        uint8_t blue;
    } const cases[] = {{8, 95, 50}, {8, 60, 250}, {8, 85, 100}, {8, 250, 50}, {8, -20, 250}, {0, 95, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + (c.flags != 0 ? " in bands" : ""));
        scene.Reset();
        ASSERT_EQ(LoadMenu(WB_BuildMenuFile(GaugeMenu(c.flags, 100))), 1);
        cUIP_Scaler* gauge = Placed(2);
        ASSERT_NE(gauge, nullptr);
        gauge->SetDataValue(c.value);
        uint8_t bar[4];
        gauge->GetBarColour(bar);
        EXPECT_EQ(bar[0], 200) << "corner 0's alpha";
        // Blue is at index 3 here, behind alpha, but at index 2 in the drawn quads below.
        EXPECT_EQ(bar[3], c.blue);
        ASSERT_EQ(gauge->Draw(), 1);
        const std::vector<DrawnQuad> quads = Quads(*gauge);
        ASSERT_FALSE(quads.empty());
        EXPECT_EQ(quads.back().colour[2], c.blue) << "every quad takes the bar colour";
    }
}

// A slider built on its own starts on hold: setting the data value leaves the shown value at 0
// until ShowValue() copies it over and clears the hold. The fill is then 60 * 98 / 100 = 58.8,
// rounded to 59.
TEST_F(Slider, TheShownValueHoldsUntilShown) {
    cUIP_Scaler gauge;
    gauge.SetDataValue(60);
    EXPECT_EQ(gauge.FillWidth(), 0) << "held at 0";
    gauge.ShowValue();
    EXPECT_FLOAT_EQ(gauge.GetShownValue(), 60);
    EXPECT_EQ(gauge.GetGaugeFlags() & cUIP_Scaler::GF_HOLD, 0u);
    EXPECT_EQ(gauge.FillWidth(), 59);
    gauge.SetDataValue(31268);
    // Unbind leaves a shown value of 1 after the special value, and Activate starts again from 0.
    gauge.Unbind();
    EXPECT_FLOAT_EQ(gauge.GetShownValue(), 1);
    gauge.Activate();
    EXPECT_FLOAT_EQ(gauge.GetShownValue(), 0);
}

TEST_F(Slider, TheCaptionFollowsTheGauge) {
    Page();
    ASSERT_EQ(LoadMenu(WB_BuildMenuFile(GaugeMenu(2, 100))), 1);
    cUIP_Scaler* gauge = Placed(1);
    ASSERT_NE(gauge, nullptr);
    cUIP_Title* title = gauge->GetTitle();
    ASSERT_NE(title, nullptr);
    // The flags are cleared first, so that the dirty flag found afterwards must have been set by
    // drawing the slider.
    title->SetFlags(0);
    ASSERT_EQ(gauge->Draw(), 1);
    // The caption shares the slider's left edge. The -90 offset of its record does not show in the
    // transform.
    EXPECT_FLOAT_EQ(title->GetTransform()[12], 350);
    EXPECT_EQ(title->GetColour()[0], 200) << "the gauge's alpha";
    EXPECT_EQ(title->GetColour()[1], 40) << "its own red";
    EXPECT_NE(title->GetFlags() & cZE_Primitive::FLAG_VERTICES_DIRTY, 0u);

    // Copies: bit 5 cleared, a caption of their own.
    gauge->SetGaugeFlags(gauge->GetGaugeFlags() | cUIP_Scaler::GF_BIT5 | cUIP_Scaler::GF_FROM_RIGHT);
    std::unique_ptr<cUI_Base> clone(gauge->Clone());
    auto* copy = dynamic_cast<cUIP_Scaler*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetGaugeFlags(), 2u | cUIP_Scaler::GF_FROM_RIGHT);
    ASSERT_NE(copy->GetTitle(), nullptr);
    // The copy must have a title object of its own, or the two sliders would share one caption and
    // its lifetime.
    EXPECT_NE(copy->GetTitle(), title);
    EXPECT_EQ(copy->GetTitle()->GetText(), "Pace");
    EXPECT_EQ(copy->GetNumberColour()[1], 20);
}

TEST_F(Slider, SeededMutationsRefuseOrLoadWellFormed) {
    Page();
    const std::vector<uint8_t> good = WB_BuildMenuFile(GaugeMenu(3, 100));
    std::mt19937 random(108);
    int loaded = 0;
    for (int round = 0; round < 1200; ++round) {
        std::vector<uint8_t> bad = good;
        // One to four edits a round, each of which changes a byte, cuts the image short or
        // overwrites an aligned 32-bit word. A cut can leave nothing, so the loop stops on an
        // empty image before taking a remainder by its size.
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < edits && !bad.empty(); ++i) {
            switch (random() % 3) {
                case 0: bad[random() % bad.size()] = static_cast<uint8_t>(random()); break;
                case 1: bad.resize(random() % bad.size()); break;
                default:
                    // The offset is a whole word inside the image: with 10 bytes it is 0 or 4, and
                    // the write ends by byte 8. Under 4 bytes there is no such word, and the
                    // remainder would be by 0.
                    if (bad.size() >= 4) BPC_PutU32(bad.data() + (random() % (bad.size() / 4)) * 4, static_cast<uint32_t>(random()));
            }
        }
        BPC_Error().ResetForTests();
        scene.Reset();
        if (LoadMenu(bad) == 0) {
            EXPECT_TRUE(scene.GetElements().empty());
            continue;
        }
        ++loaded;
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* gauge = dynamic_cast<cUIP_Scaler*>(e);
            if (gauge == nullptr) continue;
            gauge->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
            scene.GetLayerSystem().RebuildStatic();
            scene.GetLayerSystem().AssignBatch(gauge);
            // The cast lets the random value be negative or huge, so the fill is tried far outside
            // the range as well.
            gauge->SetDataValue(static_cast<int32_t>(random()));
            gauge->Draw();
            // Whatever the record and the value, a slider draws at most its fill and its track.
            EXPECT_LE(Quads(*gauge).size(), 2u);
            const_cast<cUIP_TextLine&>(gauge->GetNumberLine()).Draw();
            if (cUIP_Title* title = gauge->GetTitle()) title->Draw();
        }
    }
    // At least one damaged image has to load, or the drawing above was not tried.
    EXPECT_GT(loaded, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
