/** @file cUIP_TickBox_test.cpp The tick box: its record, the accept key and its submission, its looks and caption. */
#include <gtest/gtest.h>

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
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cNDS_Prime.h"
#include "cRM_System.h"
#include "cUIP_TickBox.h"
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

// One quad read back from a vertex buffer. Centre and size are in the primitive's own space,
// before its transform, and u0, v0 are the texture coordinates of vertex 0.
struct DrawnQuad {
    float centre_x, centre_y, width, height, u0, v0;
};

// The two halves of item 1's binding key: the context fills the low six bits and the field sits
// above them, so the key is 3 | (40 << 6) = 2563.
constexpr uint32_t kContext = 3;
constexpr uint32_t kField = 40;

// Two tick boxes on layer 10 at (400, 300): item 1 "Tick" (bound, font `font_id`), item 2 silent.
WB_Menu TickMenu(int32_t place, uint32_t font_id) {
    // Everything not set here keeps the writer's defaults. The tests rely on one of them: both
    // boxes load ticked.
    WB_Menu menu;
    menu.strings = {""};
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.dynamic_capacity = layer.static_capacity = 4;
    layer.batches = {{11001, 8, 8}, {11002, 8, 8}};
    menu.layers.push_back(layer);
    WB_MenuFrameBlock frame;
    frame.columns = 1;
    WB_MenuTickBoxBlock box;
    box.caption = "Tick";
    box.caption_place = place;
    box.caption_colour[1] = 200;
    box.font_id = font_id;
    // Both nodes share place, size and record, so the tests can tell bound from unbound and
    // sounding from silent by item number alone.
    for (uint16_t item : {1, 2}) {
        WB_MenuNode n;
        n.id = cID(K::PCTickBox, item).GetValue();
        n.x = 400;
        n.y = 300;
        // Corner 0's first byte is its alpha. CaptionPlaces expects it to scale the caption's
        // alpha from 255 down to 128.
        n.colours[0][0] = 128;
        n.width = n.height = 30;
        if (item == 1) {
            n.binding.key = kContext | (kField << 6);
            // The slot under which the scene's context gives the box back, read with
            // GetContextElement(5) after a submission.
            n.binding.context_slot = 5;
        }
        if (item == 2) n.flags |= 1u << 29;  // silent
        n.body = WB_BuildMenuTickBoxBlock(frame, box);
        menu.nodes.push_back(n);
    }
    return menu;
}

// The fixture joins a resource system, a scene and fake stores to the default font. A test calls
// Page() before LoadMenu(), since a menu with tick boxes is refused without their texture page.
class TickBox : public UI_DefaultFontTest {
protected:
    void SetUp() override {
        UI_DefaultFontTest::SetUp();
        // A fatal assertion in the base only returns from the base's SetUp, so the check is
        // repeated here before the font is used.
        if (HasFatalFailure()) return;
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        UI_SetSceneLink(&link);
        ui.SetDataStores(&stores);
        // A second font, at index 2: captions beside the box drop in it.
        second = font->fonts.AddFont("ui.met", 12, false, ZE_TYPEID_Font_Bitmap);
        // The low 16 bits of the returned number are the font's index, the same index that cID(7,
        // 2) carries in the tests.
        ASSERT_EQ(second & 0xFFFFu, 2u);
    }
    // Undoes SetUp from the user down to the used: the elements go first, while their link, kinds
    // and resources still stand, and the base with its font goes last.
    void TearDown() override {
        scene.Reset();
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        rm.Reset();
        UI_DefaultFontTest::TearDown();
    }
    // Registers the fixture's own texture as the loaded page. A failed assertion leaves only this
    // helper, and the test that called it goes on.
    void Page() {
        page.AdoptGLName(77, 512, 512);
        cRM_Resource* r = rm.CreateResource(1, 2, RESOURCE_TEXPAGE, "t2.tpg");
        ASSERT_NE(r, nullptr);
        r->SetLoaded(&page);
    }
    int32_t LoadMenu(const std::vector<uint8_t>& image) { return scene.LoadMenuImage(image.data(), image.size(), "ticks.mnb"); }
    cUIP_TickBox* Box(uint16_t item) { return dynamic_cast<cUIP_TickBox*>(scene.FindElementByID(cID(K::PCTickBox, item))); }
    // Brings a loaded box to the point where Draw() can write its quads: its transform is updated,
    // the layers are laid out, then the box is given its batch. Returns null if the item is
    // missing or is no tick box.
    cUIP_TickBox* Placed(uint16_t item) {
        cUIP_TickBox* box = Box(item);
        if (box == nullptr) return nullptr;
        box->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
        scene.GetLayerSystem().RebuildStatic();
        scene.GetLayerSystem().AssignBatch(box);
        return box;
    }
    // Decodes what the primitive last sent to its buffer in the recording GL. A primitive that has
    // no buffer yet gives an empty list, and an incomplete quad at the end is left out.
    std::vector<DrawnQuad> Quads(const cZE_Primitive& p) {
        std::vector<DrawnQuad> out;
        if (p.GetDynamicBuffer() == 0) return out;
        const std::vector<uint8_t>& bytes = gl.buffers[p.GetDynamicBuffer()];
        constexpr size_t kQuad = 4 * ZE_ZPLANE_VERTEX_BYTES;
        for (size_t at = 0; at + kQuad <= bytes.size(); at += kQuad) {
            // Reads float k of a vertex: 0 and 1 are its position, 4 and 5 its texture
            // coordinates.
            const auto f = [&](size_t vertex, size_t k) { return BPC_GetF32(bytes.data() + at + vertex * ZE_ZPLANE_VERTEX_BYTES + 4 * k); };
            // Vertices 0 and 2 are opposite corners, so their mean is the centre and their
            // difference the size: x from -15 to 15 gives centre 0 and width 30.
            out.push_back({(f(0, 0) + f(2, 0)) / 2, (f(0, 1) + f(2, 1)) / 2, f(2, 0) - f(0, 0), f(2, 1) - f(0, 1), f(0, 4), f(0, 5)});
        }
        return out;
    }

    QualitySettings settings;
    cRM_System rm;
    FakeSceneLink link;
    FakeDataStores stores;
    cUI_System ui;
    cUI_Scene scene;
    // Members are destroyed in reverse order, so the page goes before the scene and the resource
    // system. TearDown has reset both by then.
    cZE_Texture page;
    uint32_t second = 0;
};
}  // namespace

TEST_F(TickBox, LoadsItsRecordAndResetsToTheDefaults) {
    Page();
    ASSERT_EQ(LoadMenu(WB_BuildMenuFile(TickMenu(2, cID(7, 2).GetValue()))), 1);
    cUIP_TickBox* box = Box(1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetCaption(), "Tick");
    EXPECT_EQ(box->GetCaptionPlace(), 2);
    EXPECT_EQ(box->GetCaptionColour()[1], 200);
    EXPECT_EQ(box->GetFontID().GetItemIndex(), 2);
    EXPECT_FLOAT_EQ(box->GetCaptionWidth(), 50);  // "T" 20 and three letters of 10
    EXPECT_EQ(box->GetTexture(), &page);
    EXPECT_EQ(box->GetTicked(), 1);
    cUI_TextList texts(4);
    EXPECT_EQ(box->CollectTexts(texts), 1);
    EXPECT_TRUE(texts.Contains("Tick"));

    // Back to the defaults: the caption, place and font of the record must not survive into the
    // element's next use.
    box->ReleaseMembers();
    EXPECT_EQ(box->GetCaption(), "Tick Box");
    EXPECT_EQ(box->GetCaptionPlace(), 1);
    EXPECT_FLOAT_EQ(box->GetWidth(), 30);
    EXPECT_FLOAT_EQ(box->GetHeight(), 30);
    EXPECT_TRUE(box->IsFocusable());
    EXPECT_EQ(box->GetPageIndex(), 2);
    // Without a font ID the default font is taken and its ID kept.
    EXPECT_EQ(box->GetFont(), font->fonts.GetDefaultFont());
    EXPECT_EQ(box->GetFontID().GetItemIndex(), font->number & 0xFFFFu);
    // A font ID naming no loaded font leaves the caption unmeasured.
    box->SetFontID(cID(7, 40));
    // The caption set next therefore measures 0, not the width of the caption before it.
    EXPECT_EQ(box->GetFont(), nullptr);
    box->SetCaption("Again");
    EXPECT_FLOAT_EQ(box->GetCaptionWidth(), 0);
}

// Page() is left out on purpose. The refusal must cover the whole menu and leave no element
// behind.
TEST_F(TickBox, WithoutItsTexturePageTheMenuIsRefused) {
    EXPECT_EQ(LoadMenu(WB_BuildMenuFile(TickMenu(1, 0))), 0);
    EXPECT_TRUE(scene.GetElements().empty());
}

TEST_F(TickBox, ACaptionWithoutItsZeroStopsAt63Characters) {
    Page();
    WB_Menu menu = TickMenu(1, 0);
    // Bytes 24 to 87 of the body are the 64-byte caption field. Filling all of them removes the
    // closing zero, so the loader has to stop by itself at 63 letters, which at 10 each measure
    // 630.
    for (size_t i = 24; i < 88; ++i) menu.nodes[0].body[i] = 'a';
    ASSERT_EQ(LoadMenu(WB_BuildMenuFile(menu)), 1);
    ASSERT_NE(Box(1), nullptr);
    EXPECT_EQ(Box(1)->GetCaption(), std::string(63, 'a'));
    EXPECT_FLOAT_EQ(Box(1)->GetCaptionWidth(), 630);
}

TEST_F(TickBox, TheReleaseFlipsTheStateAndSubmitsIt) {
    Page();
    ASSERT_EQ(LoadMenu(WB_BuildMenuFile(TickMenu(1, 0))), 1);
    cUIP_TickBox* box = Box(1);
    ASSERT_NE(box, nullptr);
    std::vector<std::pair<uint32_t, int32_t>> seen;  // the submission flag and the state the primer was given
    // Stands in for the data store: it notes what it was handed, gives the state back as the value
    // and returns 1 for taken, which clears the pending submission.
    stores.primer = [&](cNDS_Prime& p) {
        seen.emplace_back(p.flags, p.previous_value);
        p.sort_value = p.previous_value;
        return 1;
    };

    // The key going down alone changes nothing.
    EXPECT_EQ(box->OnAccept(1, 0), 1);
    EXPECT_EQ(box->GetTicked(), 1);
    EXPECT_TRUE(link.sounds.empty());
    EXPECT_TRUE(seen.empty());

    // Cleared so that the redraw mark checked below can only come from the release.
    box->SetChangeFlags(0);
    EXPECT_EQ(box->OnAccept(0, 0), 1);
    EXPECT_EQ(box->GetTicked(), 0);
    EXPECT_EQ(link.sounds, std::vector<uint16_t>{cUIP_TickBox::CLICK_SOUND});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, 1u) << "submitted";
    EXPECT_EQ(seen[0].second, 0) << "the new state";
    EXPECT_EQ(box->GetPendingSelect(), 0) << "taken by the primer";
    EXPECT_EQ(scene.GetContextElement(5), box);
    EXPECT_NE(box->GetChangeFlags() & cUI_Base::CH_REDRAW, 0u);

    // Back again; priming sets the state without a submission.
    box->OnAccept(1, 0);
    box->OnAccept(0, 0);
    EXPECT_EQ(box->GetTicked(), 1);
    // The data path sets the state directly, so no submission may be left pending, or a value from
    // the store would be sent back to it.
    box->SetDataValue(0);
    EXPECT_EQ(box->GetTicked(), 0);
    EXPECT_EQ(box->GetPendingSelect(), 0);

    // A silent, unbound box flips and keeps its submission for the binding.
    cUIP_TickBox* silent = Box(2);
    ASSERT_NE(silent, nullptr);
    silent->OnAccept(1, 0);
    silent->OnAccept(0, 0);
    EXPECT_EQ(silent->GetTicked(), 0);
    EXPECT_EQ(silent->GetPendingSelect(), 1);
    // The two clicks are the bound box's two releases; the silent box added none.
    EXPECT_EQ(link.sounds.size(), 2u);
    silent->ClearPendingSelect();
    EXPECT_EQ(silent->GetPendingSelect(), 0);
}

TEST_F(TickBox, LooksByFocusAndState) {
    Page();
    ASSERT_EQ(LoadMenu(WB_BuildMenuFile(TickMenu(1, 0))), 1);
    // Focus picks the box's picture and width, and the ticked state only adds a second quad. On
    // the 512-texel page the u0 values are columns 102 (unfocused), 69 (focused) and 135 (the
    // tick).
    struct Case {
        bool focused;
        int32_t ticked;
        float width, u0;
    } const cases[] = {{false, 1, 30, 0.19921875f}, {false, 0, 30, 0.19921875f}, {true, 1, 29, 0.134765625f},
                       {true, 0, 29, 0.134765625f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focused ? "focused" : "unfocused") + (c.ticked != 0 ? ", ticked" : ""));
        cUIP_TickBox* box = Placed(1);
        ASSERT_NE(box, nullptr);
        box->SetFocused(c.focused ? 1 : 0);
        box->SetDataValue(c.ticked);
        // Focus and state are set first, since the look is worked out from both.
        box->RefreshLook();
        ASSERT_EQ(box->Draw(), 1);
        // The position is held in the transform alone, which is why the quads below are centred on
        // 0 and not on 400.
        EXPECT_FLOAT_EQ(box->GetTransform()[12], 400);
        EXPECT_FLOAT_EQ(box->GetTransform()[13], 300);
        const std::vector<DrawnQuad> quads = Quads(*box);
        ASSERT_EQ(quads.size(), c.ticked != 0 ? 2u : 1u);
        EXPECT_FLOAT_EQ(quads[0].width, c.width);
        EXPECT_FLOAT_EQ(quads[0].height, 30);
        EXPECT_FLOAT_EQ(quads[0].centre_x, 0);
        // The extra 1/1024 is half a texel of the 512-wide page: the quad samples from the middle
        // of its first texel.
        EXPECT_FLOAT_EQ(quads[0].u0, c.u0 + 1.0f / 1024);
        if (c.ticked != 0) {
            EXPECT_FLOAT_EQ(quads[1].width, 30);
            EXPECT_FLOAT_EQ(quads[1].u0, 0.263671875f + 1.0f / 1024);
        }
        // Nothing has changed since the last draw, so there is nothing to write.
        EXPECT_EQ(box->Draw(), 0) << "drawn once";
    }
}

TEST_F(TickBox, CaptionPlaces) {
    Page();
    // The box is 30 x 30, "Tick" 50 wide, the font's line 12: the drop of 15 is for places 0 and 2 in font 2.
    struct Case {
        // Place 2 starts 8 past the right edge: 15 + 8 = 23. Place 0 starts at -77 and ends 50
        // later at -27, left of the box. Place 7 is not a listed place and lands where 0 does. In
        // font 2, places 0 and 2 go from y 12 to 12 + 15 = 27, while 1 and 3 stay.
        int32_t place;
        uint16_t font;
        float x, y;
    } const cases[] = {{1, 1, -27, 27}, {3, 1, -27, -18}, {2, 1, 23, 12}, {0, 1, -77, 12}, {7, 1, -77, 12},
                       {2, 2, 23, 27},  {0, 2, -77, 27},  {1, 2, -27, 27}, {3, 2, -27, -18}};
    for (const Case& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.place) + " in font " + std::to_string(c.font));
        // Each case loads the same element IDs again, so the menu of the case before has to go
        // first.
        scene.Reset();
        ASSERT_EQ(LoadMenu(WB_BuildMenuFile(TickMenu(c.place, cID(7, c.font).GetValue()))), 1);
        cUIP_TickBox* box = Placed(1);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->Draw(), 1);
        const cUIP_TextLine& line = box->GetCaptionLine();
        EXPECT_EQ(line.GetText(), "Tick");
        EXPECT_FLOAT_EQ(line.GetX(), c.x);
        EXPECT_FLOAT_EQ(line.GetY(), c.y);
        // Caption colour (alpha 255, red 200) times corner 0 (alpha 128, white).
        EXPECT_EQ(line.GetColour(), 128u | (200u << 8));
    }
}

TEST_F(TickBox, TheCaptionDrawsInABatchOfItsFontsPage) {
    Page();
    ASSERT_EQ(LoadMenu(WB_BuildMenuFile(TickMenu(2, 0))), 1);
    cUIP_TickBox* box = Placed(1);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->Draw(), 1);
    // The accessor is const, but the line is a primitive with its own buffer and its own Draw(),
    // separate from the box's.
    auto& line = const_cast<cUIP_TextLine&>(box->GetCaptionLine());
    ASSERT_EQ(line.Draw(), 1);
    const std::vector<DrawnQuad> glyphs = Quads(line);
    ASSERT_EQ(glyphs.size(), 4u);
    // Glyph quads are narrower than their advances: 16 against 20 for the capital, 8 against 10
    // for a small letter.
    EXPECT_FLOAT_EQ(glyphs[0].width, 16);  // "T"
    EXPECT_FLOAT_EQ(glyphs[1].width, 8);
    EXPECT_EQ(line.GetTexture(), font->fonts.GetDefaultFont()->GetTexture());
    EXPECT_EQ(line.Draw(), 0) << "drawn once";

    auto uses = std::make_unique<ZE_TextureUseTable>();
    box->RegisterTextures(uses.get());
    // The single entry on layer 10 is the font's page; the box's own page is not entered by this
    // call.
    ASSERT_EQ(uses->layers[10].entry_count, 1u);
    EXPECT_EQ(uses->layers[10].entries[0].gl_name, font->fonts.GetDefaultFont()->GetTexture()->GetGLName());

    // A font ID naming no loaded font: the box still draws, the caption does not.
    box->SetFontID(cID(7, 40));
    // Both were drawn once already, so without a refresh the next Draw() would return 0 and write
    // nothing.
    box->RefreshLook();
    ASSERT_EQ(box->Draw(), 1);
    EXPECT_FALSE(Quads(*box).empty());
    line.Draw();
    // The four glyphs drawn earlier must be gone too, not left standing in the buffer.
    EXPECT_TRUE(Quads(line).empty());
}

TEST_F(TickBox, CopiesTakeTheStateAndCaptionButNoSubmission) {
    Page();
    ASSERT_EQ(LoadMenu(WB_BuildMenuFile(TickMenu(3, 0))), 1);
    // Item 2 is unbound, so its submission stays pending and the copy has something it could
    // wrongly take.
    cUIP_TickBox* box = Box(2);
    ASSERT_NE(box, nullptr);
    // A release without a press before it still flips the box, here from 1 to 0.
    box->OnAccept(0, 0);
    ASSERT_EQ(box->GetPendingSelect(), 1);
    // Clone() hands over a new object that the caller must delete, so it goes straight into a
    // unique_ptr.
    std::unique_ptr<cUI_Base> clone(box->Clone());
    auto* copy = dynamic_cast<cUIP_TickBox*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTicked(), 0);
    EXPECT_EQ(copy->GetCaption(), "Tick");
    EXPECT_FLOAT_EQ(copy->GetCaptionWidth(), 50);
    EXPECT_EQ(copy->GetCaptionPlace(), 3);
    EXPECT_EQ(copy->GetPendingSelect(), 0);
}

TEST_F(TickBox, SeededMutationsRefuseOrLoadWellFormed) {
    Page();
    const std::vector<uint8_t> good = WB_BuildMenuFile(TickMenu(2, 0));
    // A fixed seed gives the same edits on every run, so a failing round can be repeated.
    std::mt19937 random(140);
    int loaded = 0;
    for (int round = 0; round < 1200; ++round) {
        std::vector<uint8_t> bad = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        // A truncation can leave no bytes at all, and the next edit would then take a remainder by
        // zero.
        for (int i = 0; i < edits && !bad.empty(); ++i) {
            switch (random() % 3) {
                case 0: bad[random() % bad.size()] = static_cast<uint8_t>(random()); break;
                // The new size is below the old one, so this always shortens the image.
                case 1: bad.resize(random() % bad.size()); break;
                default:
                    // Overwrites one aligned 32-bit word, to hit whole counts, offsets and IDs.
                    // With 10 bytes left, 10 / 4 = 2 words can be chosen, at offsets 0 and 4.
                    if (bad.size() >= 4) BPC_PutU32(bad.data() + (random() % (bad.size() / 4)) * 4, static_cast<uint32_t>(random()));
            }
        }
        BPC_Error().ResetForTests();
        scene.Reset();
        // A refused image must leave nothing half loaded in the scene.
        if (LoadMenu(bad) == 0) {
            EXPECT_TRUE(scene.GetElements().empty());
            continue;
        }
        ++loaded;
        // Goes through the table and not by ID, because an edit may have changed the IDs. Entries
        // that are null or of another kind fall out at the cast.
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* box = dynamic_cast<cUIP_TickBox*>(e);
            if (box == nullptr) continue;
            EXPECT_LE(box->GetCaption().size(), 63u);
            // The same steps as Placed(), on the box at hand: a damaged record that loads must
            // also be placed and drawn without harm.
            box->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
            scene.GetLayerSystem().RebuildStatic();
            scene.GetLayerSystem().AssignBatch(box);
            box->Draw();
            // One quad for the box and one for the tick, whatever state the damaged record gave.
            EXPECT_LE(Quads(*box).size(), 2u);
            const_cast<cUIP_TextLine&>(box->GetCaptionLine()).Draw();
        }
    }
    // At least one damaged image has to load, or the checks on loaded boxes would never have been
    // reached.
    EXPECT_GT(loaded, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
