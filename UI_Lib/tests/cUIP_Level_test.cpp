/** @file cUIP_Level_test.cpp The level bar: its record, its number, its strip and icons, its caption, damaged menus. */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "RecordingGL.h"
#include "UI_Fakes.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cBPC_TypeID_System.h"
#include "cRM_System.h"
#include "cUIP_Level.h"
#include "cUIP_Title.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_TextList.h"
#include "cZE_Font.h"
#include "cZE_GL.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// One quad decoded from the vertex buffer. Width and height are signed, vertex 2 minus vertex 0,
// so a flipped quad shows up as a negative size. The left texture coordinate u0 tells the strip
// from an icon.
struct DrawnQuad {
    float centre_x, centre_y, width, height, u0;
};

// A menu of two level bars on layer 10: item 1 with the caption "Form", item 2 without a caption.
WB_Menu LevelMenu(bool strip) {
    WB_Menu menu;
    menu.strings = {"", "Form"};
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.dynamic_capacity = layer.static_capacity = 4;
    layer.batches = {{11001, 8, 8}, {11002, 8, 8}};
    menu.layers.push_back(layer);
    WB_MenuFrameBlock frame;
    // Sets both option bits, which the record test reads back as smooth scrolling and FF_OPTION2.
    frame.options = 3;
    frame.columns = 2;
    frame.rows = 5;
    frame.column_limit = 1;
    WB_MenuTitle title;
    title.colour[1] = 40;
    // The offset and the corner colour below are values the tests look for again: -120 in the
    // caption's layout, and 90 in the caption's colour once the bar has drawn.
    title.offset[0] = -120;
    title.string = 1;
    for (uint16_t item : {1, 2}) {
        WB_MenuNode n;
        n.id = cID(K::PCLevel, item).GetValue();
        n.x = 400;
        n.y = 300;
        n.colours[0][2] = 90;
        title.string = item == 1 ? 1 : 0;
        n.body = WB_BuildMenuLevelBlock(frame, strip, title);
        menu.nodes.push_back(n);
    }
    return menu;
}

// Holds the resource manager, scene and texture page for one test. A test calls Page() itself
// before loading, so that the refusal without the page can be tested too.
class LevelBar : public UI_DefaultFontTest {
protected:
    void SetUp() override {
        UI_DefaultFontTest::SetUp();
        // The base SetUp may have failed fatally, which ends only that function; without this
        // check the set-up would carry on without its font.
        if (HasFatalFailure()) return;
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        UI_SetSceneLink(&link);
    }
    void TearDown() override {
        // Elements go before the link, the kinds and the resource manager, and the base fixture
        // with its font is torn down last.
        scene.Reset();
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        rm.Reset();
        UI_DefaultFontTest::TearDown();
    }
    // Makes the texture available under the bar's page id as an already loaded resource of 512 x
    // 512 texels. The bar's texture pointer is later compared with this very object.
    void Page() {
        page.AdoptGLName(77, 512, 512);
        cRM_Resource* r = rm.CreateResource(1, cUIP_Level::PAGE, RESOURCE_TEXPAGE, "t2.tpg");
        ASSERT_NE(r, nullptr);
        r->SetLoaded(&page);
    }
    // The name passed here is the one expected in the message printed when the menu is refused.
    int32_t LoadMenu(const std::vector<uint8_t>& image) { return scene.LoadMenuImage(image.data(), image.size(), "levels.mnb"); }
    cUIP_Level* Bar(uint16_t item) { return dynamic_cast<cUIP_Level*>(scene.FindElementByID(cID(K::PCLevel, item))); }
    // The bar placed and joined to the layers (its caption with it), ready to draw.
    cUIP_Level* Placed(uint16_t item) {
        cUIP_Level* bar = Bar(item);
        if (bar == nullptr) return nullptr;
        bar->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
        scene.GetLayerSystem().RebuildStatic();
        scene.GetLayerSystem().AssignBatch(bar);
        return bar;
    }
    // The quads of the bar's last dynamic buffer, in submission order.
    std::vector<DrawnQuad> Quads(const cUIP_Level& bar) {
        // Decodes the recorded buffer in steps of four vertices. A bar without a buffer gives an
        // empty list, and trailing bytes that do not fill a whole quad are ignored.
        std::vector<DrawnQuad> out;
        if (bar.GetDynamicBuffer() == 0) return out;
        const std::vector<uint8_t>& bytes = gl.buffers[bar.GetDynamicBuffer()];
        constexpr size_t kQuad = 4 * ZE_ZPLANE_VERTEX_BYTES;
        for (size_t at = 0; at + kQuad <= bytes.size(); at += kQuad) {
            // Reads float k of a vertex, counted from the start of the quad at hand: 0 and 1 are
            // the position, 4 is u.
            const auto f = [&](size_t vertex, size_t k) { return BPC_GetF32(bytes.data() + at + vertex * ZE_ZPLANE_VERTEX_BYTES + 4 * k); };
            // Corners (x0, y0) and (x1, y1) are vertices 0 and 2.
            out.push_back({(f(0, 0) + f(2, 0)) / 2, (f(0, 1) + f(2, 1)) / 2, f(2, 0) - f(0, 0), f(2, 1) - f(0, 1), f(0, 4)});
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

TEST_F(LevelBar, LoadsItsRecord) {
    Page();
    // The strip is turned off in the record because a released bar has it on; a cleared flag
    // therefore proves that the record was read.
    ASSERT_EQ(LoadMenu(WB_BuildMenuFile(LevelMenu(false))), 1);
    cUIP_Level* bar = Bar(1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetLevelFlags() & cUIP_Level::LF_STRIP, 0u);
    EXPECT_TRUE(bar->IsSmoothScroll());
    EXPECT_EQ(bar->GetFrameFlags() & cUIP_Frame::FF_OPTION2, cUIP_Frame::FF_OPTION2);
    EXPECT_EQ(bar->GetColumns(), 2);
    EXPECT_EQ(bar->GetRows(), 5);
    EXPECT_EQ(bar->GetColumnLimit(), 1);
    EXPECT_EQ(bar->GetTexture(), &page);
    ASSERT_NE(bar->GetTitle(), nullptr);
    EXPECT_EQ(bar->GetTitle()->GetText(), "Form");
    EXPECT_EQ(bar->GetTitle()->GetOwner(), bar);
    EXPECT_FLOAT_EQ(bar->GetTitle()->GetLayout()[0], -120);
    // The caption is also what the bar gives out as its text primitive, the same object and not a
    // second one.
    EXPECT_EQ(bar->GetTextPrimitive(), bar->GetTitle());
    // A caption of string 0 is no caption.
    ASSERT_NE(Bar(2), nullptr);
    EXPECT_EQ(Bar(2)->GetTitle(), nullptr);

    cUI_TextList texts(4);
    EXPECT_EQ(bar->CollectTexts(texts), 1);
    EXPECT_TRUE(texts.Contains("Form"));
    EXPECT_EQ(Bar(2)->CollectTexts(texts), 0);

    // Released: 100 x 35 with the strip, no caption.
    bar->ReleaseMembers();
    EXPECT_FLOAT_EQ(bar->GetWidth(), 100);
    EXPECT_FLOAT_EQ(bar->GetHeight(), 35);
    EXPECT_EQ(bar->GetLevelFlags() & cUIP_Level::LF_STRIP, cUIP_Level::LF_STRIP);
    EXPECT_EQ(bar->GetTitle(), nullptr);
    EXPECT_EQ(bar->GetLevel(), 0);
}

// The output hook is a plain function pointer, so the lambda assigned to it cannot capture a local
// string. This function-local static gives it somewhere to write, and it must be cleared before
// use because it outlives the test.
std::string& LevelPrints() {
    static std::string printed;
    return printed;
}

TEST_F(LevelBar, WithoutTexturePage2TheMenuIsRefused) {
    // The hook is global, so it is saved here and put back straight after the load, before the
    // checks run.
    const BPC_OutputFunction saved = BPC_DebugOutput;
    LevelPrints().clear();
    BPC_DebugOutput = [](const char* text) { LevelPrints() += text; };
    // Page() is left out on purpose. The refusal must leave no elements behind, and its message
    // must name both the menu file and the page.
    EXPECT_EQ(LoadMenu(WB_BuildMenuFile(LevelMenu(true))), 0);
    BPC_DebugOutput = saved;
    EXPECT_TRUE(scene.GetElements().empty());
    EXPECT_NE(LevelPrints().find("levels.mnb"), std::string::npos) << LevelPrints();
    EXPECT_NE(LevelPrints().find("texture page 2"), std::string::npos) << LevelPrints();
}

TEST_F(LevelBar, SetValue) {
    // 12 is held at the maximum of 8, yet 31268 gives 0 and not 8, and -4 is kept as it is. The
    // redraw mark depends on the level changing: 8 to 8 leaves it clear, 5 to 0 sets it.
    struct Case {
        int32_t before, value, level;
        bool marked;
    } const cases[] = {{0, 12, 8, true}, {5, 31268, 0, true}, {3, -4, -4, true}, {8, 8, 8, false},
                       {0, 0, 0, false}, {2, 7, 7, true}};
    for (const Case& c : cases) {
        cUIP_Level bar;
        bar.SetValue(c.before);
        // Setting the starting level may leave marks of its own, so they are cleared and only
        // those of SetDataValue are seen.
        bar.SetChangeFlags(0);
        bar.SetDataValue(c.value);
        EXPECT_EQ(bar.GetLevel(), c.level) << c.value;
        // The pointer must lead to the stored level after limiting, not to the value passed in.
        EXPECT_EQ(*bar.GetValuePtr(), c.level);
        EXPECT_EQ((bar.GetChangeFlags() & cUI_Base::CH_REDRAW) != 0, c.marked) << c.before << " -> " << c.value;
    }
}

TEST_F(LevelBar, StripAndIcons) {
    Page();
    struct Case {
        bool strip;
        int32_t level;
    } const cases[] = {{true, 0}, {true, 3}, {true, 8}, {false, 0}, {false, 3}, {false, 8}, {true, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.strip ? " with the strip" : " alone"));
        // Each case loads the menu again with the same ids, so the bars of the previous case have
        // to go first.
        scene.Reset();
        ASSERT_EQ(LoadMenu(WB_BuildMenuFile(LevelMenu(c.strip))), 1);
        cUIP_Level* bar = Placed(2);
        ASSERT_NE(bar, nullptr);
        bar->SetValue(c.level);
        ASSERT_EQ(bar->Draw(), 1);
        // The element is 104 wide, eight icons at a step of 13, while the strip's own quad is 105.
        EXPECT_FLOAT_EQ(bar->GetWidth(), 104);
        EXPECT_FLOAT_EQ(bar->GetHeight(), 13);
        // Placed at the element's position in whole pixels.
        EXPECT_FLOAT_EQ(bar->GetTransform()[12], 400);
        EXPECT_FLOAT_EQ(bar->GetTransform()[13], 300);
        const std::vector<DrawnQuad> quads = Quads(*bar);
        // A negative level counts as no icons. Testing the sign first also keeps the cast to an
        // unsigned size from wrapping, so level -2 with the strip expects just one quad.
        const size_t icons = c.level > 0 ? static_cast<size_t>(c.level) : 0;
        ASSERT_EQ(quads.size(), icons + (c.strip ? 1 : 0));
        size_t at = 0;
        // The strip has to be the first quad submitted, with the icons after it, so the icon
        // checks start one quad further on.
        if (c.strip) {
            EXPECT_FLOAT_EQ(quads[0].centre_x, 0);
            EXPECT_FLOAT_EQ(quads[0].width, 105);
            EXPECT_FLOAT_EQ(quads[0].height, 13);
            EXPECT_FLOAT_EQ(quads[0].u0, 0.43359375f);
            at = 1;
        }
        for (size_t i = 0; i < icons; ++i) {
            const DrawnQuad& q = quads[at + i];
            // The eight positions are centred on the element: icon 0 is at -45.5, icon 3 at -6.5
            // and icon 7 at 45.5. Fewer icons do not move the others; they fill up from the left.
            EXPECT_FLOAT_EQ(q.centre_x, -45.5f + 13.0f * static_cast<float>(i)) << "icon " << i;
            EXPECT_FLOAT_EQ(q.centre_y, 0);
            // An icon is 14 wide on a step of 13, so neighbours overlap by one pixel.
            EXPECT_FLOAT_EQ(q.width, 14);
            EXPECT_FLOAT_EQ(q.u0, 0.3984375f);
        }
        // Drawn once: unmarked, it draws nothing more.
        EXPECT_EQ(bar->Draw(), 0);
    }
}

TEST_F(LevelBar, FallingToNothingLeavesNoIcons) {
    Page();
    ASSERT_EQ(LoadMenu(WB_BuildMenuFile(LevelMenu(false))), 1);
    cUIP_Level* bar = Placed(2);
    ASSERT_NE(bar, nullptr);
    bar->SetValue(5);
    ASSERT_EQ(bar->Draw(), 1);
    EXPECT_EQ(Quads(*bar).size(), 5u);
    // This value sets the level to 0, and without a strip nothing is left to draw. Draw must still
    // return 1 and bring the vertex count to 0, or the five old icons would stay on show.
    bar->SetValue(31268);
    ASSERT_EQ(bar->Draw(), 1);
    EXPECT_EQ(bar->GetVertexCount(), 0);
    EXPECT_TRUE(Quads(*bar).empty());
}

TEST_F(LevelBar, TheCaptionFollowsTheBar) {
    Page();
    ASSERT_EQ(LoadMenu(WB_BuildMenuFile(LevelMenu(true))), 1);
    cUIP_Level* bar = Placed(1);
    ASSERT_NE(bar, nullptr);
    cUIP_Title* title = bar->GetTitle();
    ASSERT_NE(title, nullptr);
    // Joined with the bar, in a batch of the font's page.
    ASSERT_EQ(title->GetQuadSlotCount(), 4u);
    ASSERT_NE(title->GetQuadSlots()[0].batch, nullptr);
    EXPECT_EQ(title->GetQuadSlots()[0].batch->GetTexture(), font->fonts.GetDefaultFont()->GetTexture());
    // Clears the flags left from loading and placing, so the dirty flag checked below can only
    // come from the bar's own draw, which passes its position and colour on to the caption.
    title->SetFlags(0);
    ASSERT_EQ(bar->Draw(), 1);
    EXPECT_FLOAT_EQ(title->GetTransform()[12], 400);
    EXPECT_FLOAT_EQ(title->GetTransform()[13], 300);
    EXPECT_EQ(title->GetColour()[2], 90);  // the bar's corner 0
    EXPECT_NE(title->GetTitleFlags() & cUIP_Title::TF_COLOURS, 0u);
    EXPECT_NE(title->GetFlags() & cZE_Primitive::FLAG_VERTICES_DIRTY, 0u);
    // The caption's own draw uses up the dirty flag the bar has set.
    EXPECT_EQ(title->Draw(), 1);
    EXPECT_EQ(title->GetFlags() & cZE_Primitive::FLAG_VERTICES_DIRTY, 0u);

    // The caption counts one static use of the font's page on the bar's layer.
    auto uses = std::make_unique<ZE_TextureUseTable>();
    // Puts the caption on a wrong layer, so that the return to layer 10 shows that registering
    // carries the bar's layer over to it before the texture is counted.
    title->SetLayer(3);
    bar->RegisterTextures(uses.get());
    EXPECT_EQ(title->GetLayer(), 10);
    EXPECT_EQ(uses->layers[10].total, 1u);
    ASSERT_EQ(uses->layers[10].entry_count, 1u);
    EXPECT_EQ(uses->layers[10].entries[0].static_uses, 1u);
    EXPECT_EQ(uses->layers[10].entries[0].gl_name, font->fonts.GetDefaultFont()->GetTexture()->GetGLName());

    // Off the layers with the bar, and out of them when dropped.
    cZE_ZPlane_Texture* batch = title->GetQuadSlots()[0].batch;
    EXPECT_EQ(batch->GetStaticCount(), 1u);
    bar->DropTextPrimitive();
    EXPECT_EQ(bar->GetTitle(), nullptr);
    EXPECT_EQ(batch->GetStaticMember(0), nullptr);
}

TEST_F(LevelBar, CopiesTakeTheStripAndACaptionOfTheirOwn) {
    Page();
    ASSERT_EQ(LoadMenu(WB_BuildMenuFile(LevelMenu(false))), 1);
    cUIP_Level* bar = Bar(1);
    ASSERT_NE(bar, nullptr);
    bar->SetValue(6);
    std::unique_ptr<cUI_Base> clone(bar->Clone());
    auto* copy = dynamic_cast<cUIP_Level*>(clone.get());
    ASSERT_NE(copy, nullptr);
    // A new bar starts with the strip on, so the flag being off here shows that it was copied from
    // the source. The same holds for the assignment below.
    EXPECT_EQ(copy->GetLevelFlags() & cUIP_Level::LF_STRIP, 0u);
    EXPECT_EQ(copy->GetRows(), 5);
    ASSERT_NE(copy->GetTitle(), nullptr);
    EXPECT_NE(copy->GetTitle(), bar->GetTitle());
    EXPECT_EQ(copy->GetTitle()->GetText(), "Form");

    cUIP_Level assigned;
    assigned = *bar;
    EXPECT_EQ(assigned.GetLevelFlags() & cUIP_Level::LF_STRIP, 0u);
    ASSERT_NE(assigned.GetTitle(), nullptr);

    // Copying a bar onto itself must not release its caption first, so the pointer has to stay the
    // same and the level has to stay 6.
    const cUIP_Title* before = bar->GetTitle();
    bar->CopyFrom(*bar);
    EXPECT_EQ(bar->GetTitle(), before);
    EXPECT_EQ(bar->GetLevel(), 6);
}

TEST_F(LevelBar, SeededMutationsRefuseOrLoadWellFormed) {
    Page();
    const std::vector<uint8_t> good = WB_BuildMenuFile(LevelMenu(true));
    std::mt19937 random(125);
    int loaded = 0;
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> bad = good;
        // One to four edits a round, drawn from a fixed seed so that a failing round comes up
        // again. The loop stops once a cut has emptied the image, as the remainders below would
        // otherwise divide by zero.
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < edits && !bad.empty(); ++i) {
            switch (random() % 3) {
                case 0: bad[random() % bad.size()] = static_cast<uint8_t>(random()); break;
                // Cuts the image to a length shorter than it was, possibly to nothing.
                case 1: bad.resize(random() % bad.size()); break;
                default:
                    // Overwrites a whole word at an offset that is a multiple of 4. With fewer
                    // than 4 bytes there is no such word, and the remainder would be taken by
                    // zero.
                    if (bad.size() >= 4) BPC_PutU32(bad.data() + (random() % (bad.size() / 4)) * 4, static_cast<uint32_t>(random()));
            }
        }
        BPC_Error().ResetForTests();
        scene.Reset();
        if (LoadMenu(bad) == 0) {
            // A refused image must leave nothing half loaded in the scene.
            EXPECT_TRUE(scene.GetElements().empty());
            continue;
        }
        ++loaded;
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* bar = dynamic_cast<cUIP_Level*>(e);
            // A changed id can turn an element into another kind, and table entries that are not
            // level bars are passed over.
            if (bar == nullptr) continue;
            // Whatever the record said, the bar draws its strip and at most eight icons.
            bar->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
            scene.GetLayerSystem().RebuildStatic();
            scene.GetLayerSystem().AssignBatch(bar);
            // Any 32-bit value may arrive here, negative or far above 8, and the quad count below
            // must still hold.
            bar->SetValue(static_cast<int32_t>(random()));
            bar->Draw();
            EXPECT_LE(Quads(*bar).size(), 9u);
            if (cUIP_Title* title = bar->GetTitle()) {
                // String 0 makes no caption at all, so a caption that exists must have text.
                EXPECT_FALSE(title->GetText().empty());
                title->Draw();
            }
        }
    }
    // Guards against a run in which each image is refused and the checks on loaded bars never
    // happen.
    EXPECT_GT(loaded, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
