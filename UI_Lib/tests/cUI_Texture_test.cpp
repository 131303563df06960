/** @file cUI_Texture_test.cpp The picture element: loading from a menu file, sizes, pictures from the data stores, its quad. */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "BPC_Bytes.h"
#include "RecordingGL.h"
#include "UI_Fakes.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cNDS_Prime.h"
#include "cRM_Resource.h"
#include "cRM_Settings.h"
#include "cRM_System.h"
#include "cUI_System.h"
#include "cUI_Texture.h"
#include "cUI_WidgetView.h"
#include "cZE_GL.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// A widget view whose answers are its public fields, so a test can make the widget ready, or take
// its frame away, between two draws.
class StubWidget : public cUI_WidgetView {
public:
    void MarkShownByTexture() override { ++marks; }
    bool IsReady() const override { return ready; }
    cZE_Texture* GetColourTexture() override { return frame; }
    // Counts the calls of MarkShownByTexture(), which shows whether a draw told the widget that a
    // picture wants it.
    int marks = 0;
    bool ready = false;
    cZE_Texture* frame = nullptr;
};

// The widget the pictures of the widget tests show, as widget 4.
StubWidget g_widget;

// Loads menus of one picture from memory against a resource system that holds two textures: `wide`
// as resource (3, 700) and `page` as (6, 2). The sizes the tests expect are worked out from their
// 256 x 128 and 512 x 512.
class Picture : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        UI_SetSceneLink(&link);
        Texture(3, 700, wide, 256, 128);
        Texture(6, 2, page, 512, 512);  // texture page 2
    }
    // The scene link and the widget finder are globals that outlast a test, while `link` dies with
    // the fixture, so both are set back to null here.
    void TearDown() override {
        UI_SetSceneLink(nullptr);
        UI_SetWidgetFinder(nullptr);
        UI_ClearElementKinds();
        rm.Reset();
        BPC_Error().ResetForTests();
    }
    // Resource (kind, number) of the current set, loaded as `t` of the given size.
    void Texture(int32_t kind, int32_t number, cZE_Texture& t, int32_t w, int32_t h, int32_t set = 1) {
        t.AdoptGLName(static_cast<GLuint>(number), w, h);
        // A failed assertion in this helper returns from the helper only; the calling test runs
        // on.
        cRM_Resource* r = rm.CreateResource(set, number, kind, ("t" + std::to_string(number) + (kind == 6 ? ".tpg" : ".dds")).c_str());
        ASSERT_NE(r, nullptr);
        // The resource hands out this very address, which the tests compare with
        // GetShownTexture(), so `t` has to live for as long as the resource is used.
        r->SetLoaded(&t);
    }
    // Writes a menu with a single texture node, loads it into `scene` and looks the element up by
    // its ID. The result is null if the load is refused or the element is not a cUI_Texture, so
    // callers check it first.
    cUI_Texture* Loaded(uint32_t resource, const float uv[4], uint32_t options = 0, float x = 0, float y = 0) {
        WB_Menu menu;
        WB_MenuNode n;
        n.x = x;
        n.y = y;
        n.id = cID(UILIB_TYPEID::Texture, 1).GetValue();
        n.resource_id = resource;
        // No texture in these tests measures 10 x 10, so a size taken from the file cannot be
        // mistaken for one taken from the texture.
        n.width = 10;
        n.height = 10;
        n.body = WB_BuildMenuTextureBlock(uv, options);
        menu.nodes.push_back(n);
        const std::vector<uint8_t> image = WB_BuildMenuFile(menu);
        if (scene.LoadMenuImage(image.data(), image.size(), "picture.mnb") == 0) return nullptr;
        return dynamic_cast<cUI_Texture*>(scene.FindElementByID(cID(UILIB_TYPEID::Texture, 1)));
    }
    // A picture element showing widget 4 (a fresh g_widget), or null.
    cUI_Texture* WidgetPicture() {
        // The widget is shared by all tests of this file, so marks, readiness and frame left by an
        // earlier test are cleared first.
        g_widget = StubWidget();
        // The lambda captures nothing and can reach the widget only because g_widget is a global.
        UI_SetWidgetFinder([](int32_t number) -> cUI_WidgetView* { return number == 4 ? &g_widget : nullptr; });
        cUI_Texture* e = Loaded(0, whole);
        cUI_Picture p;
        // The second word carries a complete ID, here that of widget 4; a page number would go
        // into the first word.
        p.words[1] = static_cast<int32_t>(cID(UILIB_TYPEID::Widget, 4).GetValue());
        return e != nullptr && e->OnSetBitmap(p) == 1 ? e : nullptr;
    }
    static void Update(cUI_Base* e) { e->UpdateTree(0, nullptr, nullptr, nullptr, nullptr); }

    // Members are destroyed in reverse order, so the recorder, declared first, is still there when
    // the textures and the scene go.
    RecordingGL gl;
    QualitySettings settings;
    cZE_Texture wide, page;
    cRM_System rm;
    FakeSceneLink link;
    cUI_System ui;
    cUI_Scene scene;
    const float whole[4] = {0, 0, 1, 1};
};
}  // namespace

TEST_F(Picture, LoadsItsTextureAndFollowsItsSize) {
    const float uv[4] = {0.25f, 0, 0.75f, 1};
    // Option value 2 sets the second bit alone, so option 0 reads false and option 1 true.
    cUI_Texture* e = Loaded(cID(3, 700).GetValue(), uv, 2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetShownTexture(), &wide);
    EXPECT_EQ(e->GetUV()[0], 0.25f);
    EXPECT_EQ(e->GetUV()[2], 0.75f);
    EXPECT_FALSE(e->GetTextureOption0());
    EXPECT_TRUE(e->GetTextureOption1());
    // The rectangle covers half the texture across, 0.75 - 0.25 = 0.5, yet the width is the full
    // 256 and not 128: a picture with a texture resource takes the size of the whole texture.
    EXPECT_EQ(e->GetWidth(), 256);
    EXPECT_EQ(e->GetHeight(), 128);
    e->SetScale(ZVec3f{2, 2, 1});
    Update(e);
    // The scale of 2 doubles the scaled size, 256 x 2 = 512 and 128 x 2 = 256, after the tree
    // update.
    EXPECT_EQ(e->GetScaledWidth(), 512);
    EXPECT_EQ(e->GetScaledHeight(), 256);
    // Whatever the size is set to, the next draw takes the texture's again.
    e->SetWidth(40);
    e->SetHeight(40);
    EXPECT_EQ(e->Draw(), 1);
    EXPECT_EQ(e->GetWidth(), 256);
    EXPECT_EQ(e->GetHeight(), 128);
    EXPECT_EQ(e->Draw(), 0);  // nothing changed since
}

TEST_F(Picture, AMissingResourceLeavesItWithoutTexture) {
    // No resource 701 is registered, so the menu still loads and the element exists, but it has
    // neither texture nor size.
    cUI_Texture* e = Loaded(cID(3, 701).GetValue(), whole);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetShownTexture(), nullptr);
    EXPECT_EQ(e->GetScaledWidth(), 0);
    EXPECT_EQ(e->Draw(), 1);  // nothing to show
    EXPECT_EQ(e->GetShownTexture(), nullptr);
}

TEST_F(Picture, TheQuadTakesTheCornersInTheLayersOrder) {
    cUI_Texture* e = Loaded(cID(3, 700).GetValue(), whole);
    ASSERT_NE(e, nullptr);
    cZE_QuadColours c;
    // Each corner gets its own red value, so a swapped pair shows up in the quad.
    for (uint8_t k = 0; k < 4; ++k) c.corner[k][1] = static_cast<uint8_t>(10 * (k + 1));  // red 10, 20, 30, 40
    // The colours are written behind the element's back, so the change flag has to be set by hand
    // or the draw might find nothing to do.
    const_cast<cZE_QuadColours&>(e->GetColourBlock()) = c;
    e->SetChangeFlags(cUI_Base::CH_COLOUR);
    ASSERT_EQ(e->Draw(), 1);
    const cZE_ZPlane_Quad& q = e->GetLastQuad();
    EXPECT_EQ(q.colours.corner[0][1], 10);
    EXPECT_EQ(q.colours.corner[1][1], 20);
    // The element lists its corners row by row and the quad goes round the rectangle, so the last
    // two change places: the element's corner 3 (40) becomes the quad's corner 2, and its corner 2
    // (30) the quad's corner 3.
    EXPECT_EQ(q.colours.corner[2][1], 40);  // bottom-right
    EXPECT_EQ(q.colours.corner[3][1], 30);  // bottom-left
    // The element sits at 0, 0, so these two are simply the width and height of `wide`.
    EXPECT_EQ(q.position[2], 256);
    EXPECT_EQ(q.position[3], 128);
    EXPECT_EQ(q.texture, &wide);
}

TEST_F(Picture, PicturesFromTheDataStores) {
    cUI_Texture* e = Loaded(cID(3, 700).GetValue(), whole);
    ASSERT_NE(e, nullptr);
    cUI_Picture p;
    p.words[0] = 2;  // texture page 2
    p.uv[0] = 0;
    p.uv[1] = 0.25f;
    p.uv[2] = 0.5f;
    p.uv[3] = 0.5f;
    ASSERT_EQ(e->OnSetBitmap(p), 1);
    EXPECT_EQ(e->GetShownTexture(), &page);
    EXPECT_EQ(e->GetPageEntry(), 2);
    // Taking a picture from a page clears the resource ID that the menu file gave, so the element
    // no longer names texture 700.
    EXPECT_EQ(e->GetResourceID(), cID());
    // For a page the size is that of the rectangle: (0.5 - 0) x 512 = 256 across and (0.5 - 0.25)
    // x 512 = 128 down.
    EXPECT_EQ(e->GetWidth(), 256);
    EXPECT_EQ(e->GetHeight(), 128);
    EXPECT_EQ(e->GetScaledWidth(), 256);
    EXPECT_EQ(e->GetUV()[1], 0.25f);
    // The page rectangle keeps its size when drawn.
    EXPECT_EQ(e->Draw(), 1);
    EXPECT_EQ(e->GetWidth(), 256);
    EXPECT_EQ(e->GetLastQuad().position[2], 256);
    EXPECT_EQ(e->GetLastQuad().tex[3], 0.5f);

    // A complete texture ID gives the whole texture again.
    cUI_Picture whole_picture;
    whole_picture.words[1] = static_cast<int32_t>(cID(3, 700).GetValue());
    // This right edge must be ignored: with a complete texture ID the rectangle goes back to the
    // whole texture, so GetUV()[2] is 1 afterwards.
    whole_picture.uv[2] = 0.1f;
    ASSERT_EQ(e->OnSetBitmap(whole_picture), 1);
    EXPECT_EQ(e->GetShownTexture(), &wide);
    EXPECT_EQ(e->GetPageEntry(), 0);
    EXPECT_EQ(e->GetUV()[2], 1.0f);
    EXPECT_EQ(e->Draw(), 1);
    EXPECT_EQ(e->GetWidth(), 256);
    EXPECT_EQ(e->GetHeight(), 128);

    // Entry 0 without an ID changes nothing; a page that does not exist shows nothing.
    EXPECT_EQ(e->OnSetBitmap(cUI_Picture()), 1);
    EXPECT_EQ(e->GetShownTexture(), &wide);
    cUI_Picture missing;
    // Page 9 was never registered. The texture shown before must go as well, and the width falls
    // to 0.
    missing.words[0] = 9;
    EXPECT_EQ(e->OnSetBitmap(missing), 1);
    EXPECT_EQ(e->GetShownTexture(), nullptr);
    EXPECT_EQ(e->GetWidth(), 0);
    EXPECT_EQ(e->Draw(), 1);
    EXPECT_EQ(e->GetShownTexture(), nullptr);
}

TEST_F(Picture, AWidgetIsShownOnceReady) {
    StubWidget& widget = g_widget;
    cUI_Texture* e = WidgetPicture();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetWidget(), &widget);
    // With the flags cleared, the CH_REDRAW found after the draw can only have been set by the
    // draw itself.
    e->SetChangeFlags(0);
    EXPECT_EQ(e->Draw(), 0);
    EXPECT_EQ(widget.marks, 1);
    // While the widget is not ready the draw returns 0 but asks for another one, so the picture
    // appears without any further call once the widget is ready.
    EXPECT_NE(e->GetChangeFlags() & cUI_Base::CH_REDRAW, 0u);
    cZE_Texture frame;
    frame.AdoptGLName(900, 64, 32);
    widget.frame = &frame;
    widget.ready = true;
    EXPECT_EQ(e->Draw(), 1);
    EXPECT_EQ(e->GetShownTexture(), &frame);
    // The size is that of the widget's frame, 64 x 32, not that of the node in the menu.
    EXPECT_EQ(e->GetWidth(), 64);
    EXPECT_EQ(e->GetHeight(), 32);
    e->OnSetBitmap(cUI_Picture());  // the element lets go of the widget before the frame goes
}

TEST_F(Picture, AReadyWidgetWithoutAFrameShowsNothing) {
    StubWidget& widget = g_widget;
    cUI_Texture* e = WidgetPicture();
    ASSERT_NE(e, nullptr);
    cZE_Texture frame;
    frame.AdoptGLName(900, 64, 32);
    widget.frame = &frame;
    widget.ready = true;
    ASSERT_EQ(e->Draw(), 1);
    ASSERT_EQ(e->GetShownTexture(), &frame);
    // The widget drops its frame buffer: the element lets go of the old frame too.
    widget.frame = nullptr;
    // Changing the stub's field tells the element nothing, so the redraw is requested here to make
    // the draw ask the widget again.
    e->SetChangeFlags(cUI_Base::CH_REDRAW);
    EXPECT_EQ(e->Draw(), 1);
    EXPECT_EQ(e->GetShownTexture(), nullptr);
    e->OnSetBitmap(cUI_Picture());
}

TEST_F(Picture, OnlyTexturesAndTexturePagesAreTakenAsTextures) {
    // A sound and a font resource hold objects that are no textures.
    static uint32_t not_a_texture[4] = {7, 7, 7, 7};
    for (const int32_t kind : {4, 7}) {
        cRM_Resource* r = rm.CreateResource(1, 900, kind, kind == 4 ? "s900.wav" : "f900.fnt");
        ASSERT_NE(r, nullptr);
        r->SetLoaded(not_a_texture);
    }
    struct Case {
        cID id;
        cZE_Texture* shown;
    };
    const Case cases[] = {{cID(4, 900), nullptr}, {cID(7, 900), nullptr}, {cID(3, 700), &wide}, {cID(6, 2), &page}};
    // Each ID goes through three routes that must agree: loading from the menu, a forced redraw,
    // and OnSetBitmap().
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.GetTypeIndex());
        BPC_Error().ResetForTests();
        cUI_Texture* e = Loaded(c.id.GetValue(), whole);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetShownTexture(), c.shown);
        e->SetChangeFlags(cUI_Base::CH_REDRAW);
        EXPECT_EQ(e->Draw(), 1);
        EXPECT_EQ(e->GetShownTexture(), c.shown);
        cUI_Picture p;
        p.words[1] = static_cast<int32_t>(c.id.GetValue());
        ASSERT_EQ(e->OnSetBitmap(p), 1);
        EXPECT_EQ(e->GetShownTexture(), c.shown);
    }
    // Takes the plain array out of the two resources before TearDown() resets the resource system,
    // so that it finds no object there that is not a resource object.
    for (const int32_t kind : {4, 7}) rm.FindResourceInSet(cID(static_cast<uint16_t>(kind), 900), 1)->SetLoaded(nullptr);
}

TEST_F(Picture, PageEntriesAbove255NameNoPage) {
    cZE_Texture last, beyond;
    Texture(6, 255, last, 64, 64);
    // Page 256 really exists, so the null expected for entry 256 comes from the limit on entries
    // and not from a missing resource.
    Texture(6, 256, beyond, 128, 128);
    struct Case {
        // The entry given, the texture expected, and the entry the element reports afterwards. A
        // refused entry reads 0; cut to eight bits, 300 would have become 44 instead.
        int32_t entry;
        cZE_Texture* shown;
        int32_t kept;
    };
    const Case cases[] = {{255, &last, 255}, {256, nullptr, 0}, {300, nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // Every case starts from a picture showing `wide`, so a null afterwards means that the old
        // texture was dropped.
        cUI_Texture* e = Loaded(cID(3, 700).GetValue(), whole);
        ASSERT_NE(e, nullptr);
        cUI_Picture p;
        p.words[0] = c.entry;
        p.uv[2] = 0.5f;
        ASSERT_EQ(e->OnSetBitmap(p), 1);
        EXPECT_EQ(e->GetShownTexture(), c.shown);
        EXPECT_EQ(e->GetPageEntry(), c.kept);
        EXPECT_EQ(e->Draw(), 1);
        EXPECT_EQ(e->GetShownTexture(), c.shown);
        // Half of the 64 wide page is 0.5 x 64 = 32; a refused entry leaves no width.
        EXPECT_EQ(e->GetWidth(), c.shown != nullptr ? 32 : 0);
    }
}

TEST_F(Picture, AcceptPlaysItsSoundOnlyOnRelease) {
    cUI_Texture* e = Loaded(cID(3, 700).GetValue(), whole);
    ASSERT_NE(e, nullptr);
    // The first argument is 1 for a press and 0 for a release. The press must leave no trace: no
    // sound and no pending selection.
    EXPECT_EQ(e->OnAccept(1, 1), 0);
    EXPECT_TRUE(link.sounds.empty());
    EXPECT_EQ(e->GetPendingSelect(), 0);
    EXPECT_EQ(e->OnAccept(0, 1), 0);  // no exit plug: nothing to leave by
    EXPECT_EQ(link.sounds, (std::vector<uint16_t>{14002}));
    EXPECT_NE(e->GetElementFlags() & cUI_Base::EF_PRIMED, 0u);
}

TEST_F(Picture, NarrowScreensKeepOnePictureItsSize) {
    cZE_Texture fixed;
    Texture(3, cUI_Texture::FIXED_SIZE_RESOURCE, fixed, 100, 50);
    cUI_Texture* e = Loaded(cID(3, cUI_Texture::FIXED_SIZE_RESOURCE).GetValue(), whole, 0, 200, 100);
    ASSERT_NE(e, nullptr);
    e->SetAspect(1, 0);
    // The horizontal position shrinks by the same factor as the scale checked below: 200 x 0.5625
    // = 112.5. The width stays at 100.
    EXPECT_FLOAT_EQ(e->GetLocalPosition().x, 112.5f);
    EXPECT_FLOAT_EQ(e->GetLocalPosition().y, 80.0f);
    EXPECT_FLOAT_EQ(e->GetLocalScale().y, 0.5625f);
    EXPECT_EQ(e->GetWidth(), 100);
    // Any other picture takes the base's aspect, then the size of its resource in the asked set.
    cZE_Texture low;
    // The same resource number in set 0, at half the size of `wide` in set 1. The width tells
    // which set was used: 128 for set 0, 256 for set 1.
    Texture(3, 700, low, 128, 64, 0);
    cUI_Texture* other = Loaded(cID(3, 700).GetValue(), whole, 0, 200, 100);
    ASSERT_NE(other, nullptr);
    other->SetAspect(1, 0);
    EXPECT_FLOAT_EQ(other->GetLocalPosition().x, 112.5f);
    EXPECT_FLOAT_EQ(other->GetLocalScale().y, 1.0f);
    EXPECT_EQ(other->GetWidth(), 128);
    EXPECT_EQ(other->GetHeight(), 64);
    // `fixed` and `low` are locals that end with this function, so the resource system is cleared
    // while they still exist.
    rm.Reset();
}

TEST_F(Picture, CopiesTakeTextureOptionsAndRectangle) {
    const float uv[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    cUI_Texture* e = Loaded(cID(3, 700).GetValue(), uv, 1);
    ASSERT_NE(e, nullptr);
    // Gives the original a pending selection of 1, so the 0 read from the copy proves that this
    // state is not copied along.
    e->OnAccept(0, 0);
    ASSERT_EQ(e->GetPendingSelect(), 1);
    cUI_Base* copy = e->Clone();
    auto* t = dynamic_cast<cUI_Texture*>(copy);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetShownTexture(), &wide);
    EXPECT_EQ(t->GetWidth(), 256);
    EXPECT_TRUE(t->GetTextureOption0());
    EXPECT_EQ(t->GetUV()[3], 0.4f);
    EXPECT_EQ(t->GetPendingSelect(), 0);
    // The clone was not added to the scene, so the test deletes it.
    delete copy;
}

TEST_F(Picture, SeededMutationsOfAPictureFile) {
    WB_Menu menu;
    for (uint16_t item = 1; item <= 3; ++item) {
        WB_MenuNode n;
        n.id = cID(UILIB_TYPEID::Texture, item).GetValue();
        // Item 2 names a resource that does not exist, and the item number serves as option value,
        // so 1, 2 and 3 cover both option bits alone and together. Item 3 adds an event block and
        // a parent.
        n.resource_id = cID(3, item == 2 ? 701 : 700).GetValue();
        n.body = WB_BuildMenuTextureBlock(whole, item);
        if (item == 3) {
            AddEventBlock(n, 101);
            n.parent_id = cID(UILIB_TYPEID::Texture, 1).GetValue();
        }
        menu.nodes.push_back(n);
    }
    // Set before the first load, since item 3 carries an event block.
    UI_SetEventSystemMaker(MakeTestEventSystem);
    const std::vector<uint8_t> good = WB_BuildMenuFile(menu);
    // The unchanged file must load; otherwise refusals of its mutations would prove nothing.
    ASSERT_EQ(scene.LoadMenuImage(good.data(), good.size(), "pictures.mnb"), 1);
    int refused = 0, loaded = 0;
    LoadMutatedMenus(scene, good, 8604, 1500, [&]() {
        for (cUI_Base* e : scene.GetElementTable()) {
            if (auto* t = dynamic_cast<cUI_Texture*>(e)) {
                // Forces the draw past its check for changes, so the picture's texture is looked
                // up again for each menu that loads.
                t->SetChangeFlags(cUI_Base::CH_REDRAW);
                t->Draw();
            }
        }
    }, refused, loaded);
    UI_SetEventSystemMaker(nullptr);
    // Both outcomes have to occur: without a refusal no damage was noticed, and without a load no
    // damaged picture was ever drawn.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

namespace {
// The scene's layers laid out and joined as the engine link does it.
class LayerLink : public FakeSceneLink {
public:
    void PrepareLayers(cUI_Scene& scene) override {
        scene.GetLayerSystem().RebuildStatic();
        ++layouts;
    }
    void AssignToLayer(cUI_Scene& scene, cUI_Base& element) override { scene.GetLayerSystem().AssignBatch(&element); }
    // Number of layouts so far; the static picture test uses it to see that the layers come to
    // rest.
    int layouts = 0;
};

// A static picture in a scene whose layer 10 has a default batch and two batches for textures.
class StaticPicture : public Picture {
protected:
    void SetUp() override {
        Picture::SetUp();
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        // Picture::SetUp() has installed the plain link, so this one has to be set after it to
        // replace it.
        UI_SetSceneLink(&layer_link);
        ui.SetWindowSize(640, 480);
        ui.SetCurrentScene(&scene);
        Texture(3, 703, small, 100, 50);
        late_resource = rm.CreateResource(1, 702, 3, "t702.dds");  // not loaded yet
        ASSERT_NE(late_resource, nullptr);
    }
    void TearDown() override {
        // The scene is emptied while the layer link is still installed; the base then removes the
        // link.
        scene.Reset();
        ZE_GL().ResetCache();
        Picture::TearDown();
    }
    cUI_Texture* LoadStatic(uint32_t resource) {
        WB_Menu menu;
        WB_MenuLayer layer;
        layer.layer = 10;
        layer.dynamic_capacity = 4;
        layer.static_capacity = 4;
        // Two batches beside the layer's default one, so a picture can move to a batch of its own
        // texture while the default batch stays untextured.
        layer.batches = {{11001, 4, 4}, {11002, 4, 4}};
        menu.layers.push_back(layer);
        WB_MenuNode n;
        n.id = cID(UILIB_TYPEID::Texture, 1).GetValue();
        n.resource_id = resource;
        n.flags = (1u << 1) | (1u << 2);  // active, visible
        n.body = WB_BuildMenuTextureBlock(whole, 0);
        menu.nodes.push_back(n);
        const std::vector<uint8_t> image = WB_BuildMenuFile(menu);
        if (scene.LoadMenuImage(image.data(), image.size(), "static.mnb") == 0) return nullptr;
        return dynamic_cast<cUI_Texture*>(scene.FindElementByID(cID(UILIB_TYPEID::Texture, 1)));
    }
    // One frame as the engine draws it: the layers laid out when asked, then the members drawn.
    void Frame(cUI_Texture* e) {
        scene.Draw();
        e->Draw();
    }
    // The batch that holds the element's first quad, or null while it has no quad slot.
    cZE_ZPlane_Texture* SlotBatch(cUI_Texture* e) const {
        return e->GetQuadSlotCount() > 0 ? e->GetQuadSlots()[0].batch : nullptr;
    }

    LayerLink layer_link;
    cZE_Texture small, late;
    cRM_Resource* late_resource = nullptr;
};
}  // namespace

// A static member keeps the batch it joined; a picture whose texture comes or changes after that must move to the
// batch of its texture, or its quad is drawn with the texture of the batch it sits in.
TEST_F(StaticPicture, APictureWhoseTextureComesLaterIsDrawnWithIt) {
    const struct {
        const char* name;
        uint32_t resource;
        // The texture of the batch before the change and, below, the one expected after it. Null
        // stands for the picture whose resource is not loaded yet.
        cZE_Texture* before;
        std::function<void(cUI_Texture*)> change;
        cZE_Texture* texture;
    } cases[] = {
        {"its resource loads after the layout", cID(3, 702).GetValue(), nullptr,
         [&](cUI_Texture*) {
             late.AdoptGLName(702, 64, 32);
             late_resource->SetLoaded(&late);
         },
         &late},
        {"it is given another picture", cID(3, 703).GetValue(), &small,
         [&](cUI_Texture* e) {
             cUI_Picture p;
             p.words[0] = 2;  // texture page 2
             p.uv[2] = p.uv[3] = 0.25f;  // 128 x 128: small enough to stay static
             ASSERT_EQ(e->OnSetBitmap(p), 1);
         },
         &page},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene.Reset();
        cUI_Texture* e = LoadStatic(c.resource);
        ASSERT_NE(e, nullptr);
        Frame(e);
        // The rest of the case has meaning only for a static member, as that is the kind that
        // keeps its batch.
        ASSERT_EQ(e->IsDynamic(), 0);
        ASSERT_NE(SlotBatch(e), nullptr);
        EXPECT_EQ(SlotBatch(e)->GetTexture(), c.before);

        c.change(e);
        e->SetChangeFlags(e->GetChangeFlags() | cUI_Base::CH_REDRAW);
        // Frame() lays out before it draws the element, so a new texture noticed in the first draw
        // can move the quad to another batch in the second frame at the earliest.
        for (int frame = 0; frame < 2; ++frame) Frame(e);
        ASSERT_EQ(e->GetShownTexture(), c.texture);
        ASSERT_NE(SlotBatch(e), nullptr);
        EXPECT_EQ(SlotBatch(e)->GetTexture(), c.texture);
        EXPECT_EQ(e->GetLastQuad().batch, SlotBatch(e));
        // The quad must move to another batch; giving its old batch the new texture would change
        // every other quad in it.
        EXPECT_EQ(scene.GetLayerSystem().GetDefaultBatch(10)->GetTexture(), nullptr) << "untextured quads stay so";
        // Settled: later frames lay nothing out again.
        const int layouts = layer_link.layouts;
        e->SetChangeFlags(e->GetChangeFlags() | cUI_Base::CH_REDRAW);
        Frame(e);
        EXPECT_EQ(layer_link.layouts, layouts);
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
