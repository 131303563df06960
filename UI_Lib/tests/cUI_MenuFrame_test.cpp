/** @file cUI_MenuFrame_test.cpp A poly's quad, and a menu drawing its subtree through a frame buffer and layers of its own. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "UI_Fakes.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "ZPlaneFixtures.h"
#include "cUI_ElementKinds.h"
#include "cUI_Menu.h"
#include "cUI_Poly.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// Frame buffers made on the recording GL, as the engine would make them.
class FrameBufferLink : public FakeSceneLink {
public:
    // Records the size asked for before the buffer is made, so `sizes` counts requests, whatever
    // New returns. The sample count is passed on but not recorded.
    cZE_FrameBuffer_GL* NewFrameBuffer(float w, float h, float samples) override {
        sizes.push_back({w, h});
        return cZE_FrameBuffer_GL::New(w, h, samples);
    }
    // As the engine link does it: the element into its scene's layers.
    void AssignToLayer(cUI_Scene& scene, cUI_Base& element) override { scene.GetLayerSystem().AssignBatch(&element); }
    // One width and height pair for each request, in order. Empty means no menu asked for a
    // buffer.
    std::vector<std::pair<float, float>> sizes;
};

// One vertex of a quad as the layer system wrote it.
struct Vertex {
    // The fields stand in the order in which Vertices() fills them, which is not the order of the
    // floats in the buffer: display_w is float 27 but comes after tx and ty, floats 32 and 33.
    float x, y, s, t, r, g, b, a, tx, ty, display_w;
};

// Fixture for the frame buffer tests: the scene, its system and the scene link live as members,
// while GL calls and buffer contents are read back through the base fixture's `gl`. A test calls
// Load() or LoadBuffered() before it uses menu_element or poly_element.
class MenuFrames : public zplane::RecordingTest {
protected:
    // The base fixture is set up first and torn down last, so what it provides is there for as
    // long as the scene has elements. The link must be installed before a menu is updated, because
    // the menu gets its frame buffer through it.
    void SetUp() override {
        zplane::RecordingTest::SetUp();
        UI_ClearElementKinds();
        UI_SetSceneLink(&link);
        ui.SetWindowSize(640, 480);
        ui.SetCurrentScene(&scene);
    }
    void TearDown() override {
        // The scene is emptied while the link and the recording GL are still in place, since its
        // elements may hold buffers and batch slots made through them.
        scene.Reset();
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        zplane::RecordingTest::TearDown();
    }
    // Builds one node of the file. The ID packs the kind into the upper 16 bits and the item into
    // the lower 16, matching cID(kind, item). A parent of 0 means top level, and any other parent
    // is taken to be a menu.
    static WB_MenuNode Node(uint16_t kind, uint16_t item, uint16_t parent, float x, float y, uint16_t w, uint16_t h) {
        WB_MenuNode n;
        n.id = (static_cast<uint32_t>(kind) << 16) | item;
        if (parent != 0) n.parent_id = (static_cast<uint32_t>(K::Menu) << 16) | parent;
        n.flags = (1u << 1) | (1u << 2) | (1u << 3);  // active, visible, inherits its parent's position
        n.x = x;
        n.y = y;
        n.width = w;
        n.height = h;
        n.update_mode = 2;  // drawn dynamically, so each draw leaves its own vertex buffer
        return n;
    }
    // Menu 1 (64 x 32 at 200, 100) holding poly 2 at (-10, 4) of it, red with a blue bottom-right corner.
    void Load(int32_t update_mode = 2) {
        WB_Menu file;
        WB_MenuLayer layer;
        // Layer 10 is the layer whose default batch the tests look up for the poly, both in the
        // scene's layers and in the menu's own. The extra batch with key 11001 is where the
        // buffered menu itself ends up.
        layer.layer = 10;
        layer.dynamic_capacity = 8;
        layer.static_capacity = 8;
        layer.batches = {{11001, 4, 4}};  // textured quads: the menu's own
        file.layers.push_back(layer);
        WB_MenuNode menu = Node(K::Menu, 1, 0, 200, 100, 64, 32);
        menu.update_mode = update_mode;
        menu.body = WB_BuildMenuMenuBlock(WB_MenuMenuBlock{});
        file.nodes.push_back(menu);
        WB_MenuNode poly = Node(K::Poly, 2, 1, -10, 4, 10, 6);
        const uint8_t red[4] = {255, 255, 0, 0};  // alpha, red, green, blue
        const uint8_t blue[4] = {255, 0, 0, 255};
        for (auto& c : poly.colours) std::memcpy(c, red, 4);
        // Corner 3 of the record comes out as vertex 2 of the drawn quad, as the first test
        // checks, so the two numberings must not be mixed up.
        std::memcpy(poly.colours[3], blue, 4);
        poly.update_mode = update_mode;
        file.nodes.push_back(poly);
        const std::vector<uint8_t> image = WB_BuildMenuFile(file);
        // Fatal assertions compile only in a function returning void, so the loaded elements are
        // handed over through members. A failure here leaves Load(), not the test that called it.
        ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "frame.mnb"), 1);
        menu_element = dynamic_cast<cUI_Menu*>(scene.FindElementByID(cID(K::Menu, 1)));
        poly_element = dynamic_cast<cUI_Poly*>(scene.FindElementByID(cID(K::Poly, 2)));
        ASSERT_NE(menu_element, nullptr);
        ASSERT_NE(poly_element, nullptr);
    }
    // Loaded, given its own buffer, and past the frame in which it joins the scene's layers.
    void LoadBuffered(int32_t update_mode) {
        Load(update_mode);
        menu_element->SetMenuFlags(menu_element->GetMenuFlags() | cUI_Menu::MF_OWN_FRAME_BUFFER);
        // The order matters: this draw makes the buffer and then submits the scene's layers, and
        // the menu enters its batch in the update that follows. Without the second step it would
        // have no quad slot yet.
        scene.Draw();
        scene.Update();
    }
    void Update() {
        // Updates the trees directly instead of through scene.Update(), so the tests that call
        // this rebuild the layers and assign the poly to its batch themselves.
        for (cUI_Base* e : scene.GetElements()) e->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
    }
    // The four vertices of the element's last dynamic quad.
    std::vector<Vertex> Vertices(cZE_Primitive* p) {
        std::vector<Vertex> out;
        auto found = gl.buffers.find(p->GetDynamicBuffer());
        // An element that drew nothing dynamic gives an empty result: no buffer name, a name the
        // recording does not know, or too few bytes for four vertices. Callers therefore check for
        // size 4 before they index.
        if (p->GetDynamicBuffer() == 0 || found == gl.buffers.end() || found->second.size() < 4u * ZE_ZPLANE_VERTEX_BYTES)
            return out;
        for (int k = 0; k < 4; ++k) {
            float v[ZE_ZPLANE_VERTEX_FLOATS];
            // Vertex k starts k strides into the bytes, so vertex 2 starts at 2 *
            // ZE_ZPLANE_VERTEX_BYTES. Copying into a float array avoids reading floats through a
            // byte pointer.
            std::memcpy(v, found->second.data() + static_cast<size_t>(k) * ZE_ZPLANE_VERTEX_BYTES, sizeof v);
            // Floats 0 and 1 are the corner, 4 and 5 the texture coordinates, 8 to 11 the colour,
            // 32 and 33 the position on screen, and 27 the display width at the time of drawing.
            out.push_back({v[0], v[1], v[4], v[5], v[8], v[9], v[10], v[11], v[32], v[33], v[27]});
        }
        return out;
    }

    zplane::SizedDisplay display{640, 480};
    FrameBufferLink link;
    cUI_System ui;
    cUI_Scene scene;
    // Both pointers are borrowed from the scene and set by Load(). After a scene.Reset() they must
    // not be used until the next Load().
    cUI_Menu* menu_element = nullptr;
    cUI_Poly* poly_element = nullptr;
};
}  // namespace

TEST_F(MenuFrames, APolyDrawsOneSolidQuadOnlyWhenSomethingChanged) {
    Load();
    Update();
    cZE_ZPlane_System& layers = scene.GetLayerSystem();
    layers.RebuildStatic();
    layers.AssignBatch(poly_element);
    // Both flags are raised so that this one draw has to write the corners and the colours checked
    // below.
    poly_element->SetChangeFlags(cUI_Base::CH_MATRIX | cUI_Base::CH_COLOUR);
    ASSERT_EQ(poly_element->Draw(), 1);
    const std::vector<Vertex> v = Vertices(poly_element);
    ASSERT_EQ(v.size(), 4u);
    // Untextured, the element's size about its centre, red corners but the bottom-right blue at the quad's corner 2.
    EXPECT_EQ(v[0].x, -5);
    // The poly is 10 by 6, so its corners lie at 5 and 3 from the centre.
    EXPECT_EQ(v[2].x, 5);
    EXPECT_EQ(v[2].y, 3);
    EXPECT_EQ(v[0].r, 1.0f);
    EXPECT_EQ(v[2].b, 1.0f);
    EXPECT_EQ(v[2].r, 0.0f);
    EXPECT_EQ(v[3].r, 1.0f);
    // On screen: the world position of its matrix, in whole pixels.
    EXPECT_EQ(v[0].tx, std::trunc(poly_element->GetMatrix().m[12]));
    EXPECT_EQ(v[0].ty, std::trunc(poly_element->GetMatrix().m[13]));
    EXPECT_EQ(poly_element->GetTexture(), nullptr);
    EXPECT_EQ(poly_element->GetEffectCode(), cUI_Poly::EFFECT_CODE);
    // The draw above used up the change flags, so a second one has nothing to write and answers 0.
    // The colour flag alone is then enough to make it write again.
    EXPECT_EQ(poly_element->Draw(), 0);
    poly_element->SetChangeFlags(cUI_Base::CH_COLOUR);
    EXPECT_EQ(poly_element->Draw(), 1);
}

TEST_F(MenuFrames, AStaticPolyOrBufferedMenuOwnsTheFirstVerticesOfItsBatchAndIsIndexed) {
    for (const bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "bit-6 menu" : "poly");
        // The second pass loads a menu with the same IDs, so the scene is emptied first.
        scene.Reset();
        cZE_ZPlane_Texture* batch = nullptr;
        cUI_Base* e = nullptr;
        if (menu) {
            // Update mode 0 makes the elements static: they get a slot in a batch's shared
            // vertices instead of a dynamic buffer of their own.
            LoadBuffered(0);
            e = menu_element;
        } else {
            Load(0);
            e = poly_element;
            Update();
            scene.GetLayerSystem().RebuildStatic();
            scene.GetLayerSystem().AssignBatch(poly_element);
        }
        ASSERT_EQ(e->IsDynamic(), 0);
        ASSERT_EQ(e->GetQuadSlotCount(), 1u);
        batch = e->GetQuadSlots()[0].batch;
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(e->GetQuadSlots()[0].first_vertex, 0u);
        EXPECT_EQ(batch->GetVertexCount(), 4u);

        // Drops the calls recorded so far, so the search below sees just the uploads of this one
        // draw.
        gl.Take();
        e->SetChangeFlags(cUI_Base::CH_MATRIX | cUI_Base::CH_COLOUR);
        ASSERT_EQ(e->Draw(), 1);
        bool written = false;
        // The arguments are target, offset and size, so the match is an upload of exactly one quad
        // at offset 0, in line with a first_vertex of 0.
        for (const GLCall& c : gl.Take())
            if (c.name == "glBufferSubDataARB" && c.args.size() >= 3 && c.args[1] == 0 && c.args[2] == ZE_ZPLANE_QUAD_BYTES)
                written = true;
        EXPECT_TRUE(written) << "its four vertices from the batch's start";
        batch->RebuildIndices();
        EXPECT_EQ(batch->GetIndexCount(), 4u);  // one quad's four indices
    }
}

TEST_F(MenuFrames, AMenuWithoutItsOwnBufferDrawsNothingOfItsOwn) {
    Load();
    scene.Update();
    EXPECT_EQ(menu_element->GetFrameBuffer(), nullptr);
    EXPECT_TRUE(link.sizes.empty());
    // Draw answers 1 here although no vertex buffer exists, so the return value alone does not
    // show that a quad was written.
    EXPECT_EQ(menu_element->Draw(), 1);
    EXPECT_EQ(menu_element->GetDynamicBuffer(), 0u);
    EXPECT_EQ(menu_element->GetBlendSrc(), static_cast<GLenum>(GL_SRC_ALPHA));
    EXPECT_EQ(poly_element->GetStateFlags() & cUI_Base::SF_KEEP_OUT_OF_PLANES, 0u);
}

TEST_F(MenuFrames, TheSubtreeIsDrawnIntoTheMenusBufferInTheBuffersOwnCoordinates) {
    Load();
    menu_element->SetMenuFlags(menu_element->GetMenuFlags() | cUI_Menu::MF_OWN_FRAME_BUFFER);
    // Calls made while loading are dropped, so the order checked below is that of the update
    // alone.
    gl.Take();
    scene.Update();

    ASSERT_NE(menu_element->GetFrameBuffer(), nullptr);
    // Exactly one request, of the menu's own 64 by 32.
    EXPECT_EQ(link.sizes, (std::vector<std::pair<float, float>>{{64, 32}}));
    EXPECT_TRUE(menu_element->ArePlanesBuilt());
    cZE_ZPlane_System* own = menu_element->GetOwnLayerSystem();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(poly_element->GetStateFlags() & cUI_Base::SF_KEEP_OUT_OF_PLANES, 0u);
    // The poly stops inheriting its parent's position while it is in the buffer. Otherwise the
    // menu's 200, 100 would be added and push it outside the 64 by 32 area.
    EXPECT_EQ(poly_element->GetElementFlags() & cUI_Base::EF_INHERIT_POSITION, 0u);
    EXPECT_EQ(poly_element->GetBatch(), own->GetDefaultBatch(10));
    EXPECT_EQ(menu_element->GetBlendSrc(), static_cast<GLenum>(GL_ONE));

    // Drawn into the buffer, cleared to transparent black first, with the display sized as the buffer.
    const std::vector<GLCall> calls = gl.Take();
    // Index of the first call equal to `wanted` at or after `from`, or -1. A missing call fails
    // the comparisons below, and a `from` of -1 turns into a huge index, so that search also ends
    // in -1.
    const auto at = [&](const GLCall& wanted, int from = 0) {
        for (size_t i = static_cast<size_t>(from); i < calls.size(); ++i)
            if (calls[i] == wanted) return static_cast<int>(i);
        return -1;
    };
    const double name = menu_element->GetFrameBuffer()->GetFramebufferName();
    const int bind = at(C_("glBindFramebufferEXT", {GL_FRAMEBUFFER_EXT, name}));
    const int clear_colour = at(C_("glClearColor", {0, 0, 0, 0}));
    // Searched from the clear onwards, because a bind to 0 earlier in the update would say nothing
    // about the end of the drawing.
    const int unbind = at(C_("glBindFramebufferEXT", {GL_FRAMEBUFFER_EXT, 0}), clear_colour);
    EXPECT_GE(bind, 0);
    EXPECT_GT(clear_colour, bind);
    EXPECT_GT(unbind, clear_colour);
    const std::vector<Vertex> v = Vertices(poly_element);
    ASSERT_EQ(v.size(), 4u);
    // Its own position taken from the buffer's centre: (-10, 4) + (32, 16), whatever the menu's place on screen.
    EXPECT_EQ(v[0].tx, 22);
    EXPECT_EQ(v[0].ty, 20);
    EXPECT_EQ(v[0].display_w, 64);
    // The vertex above saw a display 64 wide, yet afterwards the display is back at 640 and the
    // draw offset at 0, so elements drawn later are not shifted or scaled.
    EXPECT_EQ(display.GetWidth(), 640);
    EXPECT_EQ(UI_DrawOffset[0], 0);
}

TEST_F(MenuFrames, TheMenuShowsItsBufferAsOneQuadFlippedUpright) {
    Load();
    menu_element->SetMenuFlags(menu_element->GetMenuFlags() | cUI_Menu::MF_OWN_FRAME_BUFFER);
    scene.Update();
    ASSERT_NE(menu_element->GetFrameBuffer(), nullptr);
    menu_element->SetChangeFlags(cUI_Base::CH_MATRIX);
    scene.GetLayerSystem().RebuildStatic();
    // Assigned by hand, since this test makes no scene.Draw(), which has to come before the menu
    // joins its batch by itself.
    scene.GetLayerSystem().AssignBatch(menu_element);
    ASSERT_EQ(menu_element->Draw(), 1);
    EXPECT_EQ(menu_element->GetTexture(), menu_element->GetFrameBuffer()->GetTexture());
    const std::vector<Vertex> v = Vertices(menu_element);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[2].x, 32);
    EXPECT_EQ(v[2].y, 16);
    // s grows from vertex 0 to vertex 2 but t falls from 1 to 0. GL keeps a texture's first row at
    // the bottom, so the picture would stand on its head without this.
    EXPECT_EQ(v[0].t, 1);
    EXPECT_EQ(v[2].s, 1);
    EXPECT_EQ(v[2].t, 0);
    // On screen at its matrix, no origin taken off.
    EXPECT_EQ(v[0].tx, std::trunc(menu_element->GetMatrix().m[12]));
    EXPECT_EQ(menu_element->Draw(), 0);
}

TEST_F(MenuFrames, TheMenuJoinsTheScenesLayersOnceTheyAreSubmittedAndLeavesWithItsFlag) {
    Load();
    menu_element->SetMenuFlags(menu_element->GetMenuFlags() | cUI_Menu::MF_OWN_FRAME_BUFFER);
    scene.Draw();
    cZE_ZPlane_Texture* batch = scene.GetLayerSystem().FindBatchByKey(11001);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->GetDynamicCount(), 0u);  // the first draw submits the layers after the buffer is made
    scene.Update();
    EXPECT_EQ(batch->GetDynamicCount(), 1u);
    EXPECT_EQ(batch->GetDynamicMember(0), menu_element);
    // A further update must not add the menu a second time.
    scene.Update();
    EXPECT_EQ(batch->GetDynamicCount(), 1u);

    // Clearing the flag frees nothing at once: the next update drops the buffer and the own layers
    // and takes the menu out of the scene's batch.
    menu_element->SetMenuFlags(menu_element->GetMenuFlags() & ~cUI_Menu::MF_OWN_FRAME_BUFFER);
    scene.Update();
    EXPECT_EQ(menu_element->GetFrameBuffer(), nullptr);
    EXPECT_EQ(menu_element->GetOwnLayerSystem(), nullptr);
    EXPECT_FALSE(menu_element->ArePlanesBuilt());
    EXPECT_EQ(batch->GetDynamicMember(0), nullptr);
}

TEST_F(MenuFrames, ACopyOfABufferedMenuDoesNotKeepItsBufferTexture) {
    LoadBuffered(2);
    ASSERT_NE(menu_element->GetFrameBuffer(), nullptr);
    ASSERT_EQ(menu_element->GetTexture(), menu_element->GetFrameBuffer()->GetTexture());
    // Clone hands over ownership, so the copy is destroyed at the end of the test, before TearDown
    // empties the scene.
    std::unique_ptr<cUI_Base> copy(menu_element->Clone());
    // The texture belongs to the original's frame buffer, which can go while the copy lives on, so
    // the copy starts without it.
    EXPECT_EQ(copy->GetTexture(), nullptr);
}

TEST_F(MenuFrames, AChildLeavingTheMenuMakesItAttachItsSubtreeAgain) {
    Load();
    menu_element->SetMenuFlags(menu_element->GetMenuFlags() | cUI_Menu::MF_OWN_FRAME_BUFFER);
    scene.Update();
    cZE_ZPlane_Texture* own = menu_element->GetOwnLayerSystem()->GetDefaultBatch(10);
    ASSERT_EQ(own->GetDynamicCount(), 1u);
    // A detached child belongs to the caller, which is why the test deletes it. From then on
    // poly_element dangles and is not used again.
    cUI_Base* gone = menu_element->DetachChild(poly_element->GetElementID());
    ASSERT_EQ(gone, poly_element);
    delete gone;
    scene.Update();  // must not reach the deleted poly
    // The batch is looked up afresh instead of through `own`, because attaching again may replace
    // what the old pointer refers to.
    EXPECT_EQ(menu_element->GetOwnLayerSystem()->GetDefaultBatch(10)->GetDynamicCount(), 0u);
    EXPECT_EQ(menu_element->GetOwnLayerSystem()->GetDefaultBatch(10)->GetDynamicMember(0), nullptr);
}

TEST_F(MenuFrames, AnElementLeavingTheMenusOwnLayersIsDrawnThroughTheScenesAgain) {
    // Each case is a way for the poly to leave the menu's own layers, run on a freshly loaded
    // static scene.
    struct Case {
        const char* what;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"moved to the top level", [this] { poly_element->SetParent(nullptr, &scene, false); }},
        {"added under another element",
         [this] {
             // Pushed into the scene's element list, the new element belongs to the scene and goes
             // with the next Reset.
             auto* other = new cUI_Base();
             other->SetElementID(cID(K::Geometry, 9));
             other->SetScene(&scene);
             scene.GetElements().push_back(other);
             other->AddChild(poly_element, &scene);
         }},
        {"the menu drops its buffer",
         [this] {
             menu_element->SetMenuFlags(menu_element->GetMenuFlags() & ~cUI_Menu::MF_OWN_FRAME_BUFFER);
             scene.Update();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.Reset();
        LoadBuffered(0);
        cZE_ZPlane_Texture* own = menu_element->GetOwnLayerSystem()->GetDefaultBatch(10);
        ASSERT_EQ(poly_element->GetQuadSlotCount(), 1u);
        // Starting point for each case: the poly's quad lies in the menu's own batch, so finding
        // it in the outer batch later proves a move.
        ASSERT_EQ(poly_element->GetQuadSlots()[0].batch, own);

        c.leave();
        scene.Update();
        EXPECT_EQ(poly_element->GetStateFlags() & cUI_Base::SF_KEEP_OUT_OF_PLANES, 0u);
        // Null when the menu has dropped its buffer, as in the last case. Then no own batch is
        // left to search.
        if (menu_element->GetOwnLayerSystem() != nullptr) {
            own = menu_element->GetOwnLayerSystem()->GetDefaultBatch(10);
            // Searches the whole capacity and not just the used count, so a stale pointer in any
            // slot is found.
            for (uint32_t i = 0; i < own->GetStaticCapacity(); ++i) EXPECT_NE(own->GetStaticMember(i), poly_element);
        }
        cZE_ZPlane_Texture* outer = scene.GetLayerSystem().GetDefaultBatch(10);
        ASSERT_EQ(poly_element->GetQuadSlotCount(), 1u);
        EXPECT_EQ(poly_element->GetQuadSlots()[0].batch, outer);

        // The menu attaching again (its batches cleared) must leave the element's drawing untouched.
        scene.MarkStaticLayersForRebuild();
        scene.Update();
        // Without a change flag Draw would answer 0 and show nothing about the slot.
        poly_element->SetChangeFlags(cUI_Base::CH_COLOUR);
        EXPECT_EQ(poly_element->Draw(), 1);
        EXPECT_EQ(poly_element->GetQuadSlots()[0].batch, outer);
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
