/** @file cUIP_Box_test.cpp Boxes: their record, piece counts and geometry, colour blending, outline, focus and accept. */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "RecordingGL.h"
#include "UI_Fakes.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cRM_System.h"
#include "cUIP_Box.h"
#include "cUIP_ColourRect.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_ToolTipLink.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// An expected piece in the box's own coordinates, with the origin at its top-left; tabs and
// outline pieces may lie outside it, so x and y can be negative.
struct Rect {
    float x, y, w, h;
};

// One quad read back from a vertex buffer by Quads(). The colours stay in vertex order, which runs
// round the quad: vertex 1 is the top right and vertex 2 the bottom right, opposite vertex 0.
struct DrawnQuad {
    float x, y, w, h;
    float rgba[4][4];
};

// Raised by each BoxTip constructor and lowered by its destructor. TearDown expects zero after the
// scene is reset, so a pop-up that nobody deletes fails the test that opened it.
int g_box_tips_alive = 0;

class BoxTip : public cUI_Base {
public:
    BoxTip() { ++g_box_tips_alive; }
    ~BoxTip() override { --g_box_tips_alive; }
    // Counts the call and returns whatever the test put in answer: 0 stands for an accept the
    // pop-up does not take, 1 for one it takes, after which the box closes it.
    int32_t OnAccept(int32_t, float) override {
        ++accepts;
        return answer;
    }
    int32_t answer = 0;
    int accepts = 0;
};

// Stands in for the tool-tip system: every request gets a fresh BoxTip, handed over as a raw
// pointer that this class never deletes. last only observes the newest one, so it must not be
// followed once the box has closed that pop-up.
class BoxTips : public cUI_ToolTipLink {
public:
    bool UserHasClub() override { return true; }
    cUI_Base* ShowForElement(cID, cUI_Base& element) override {
        auto* tip = new BoxTip();
        // The tip joins the scene of the element it was asked for, as a new one has not been given
        // any.
        tip->SetScene(element.GetScene());
        last = tip;
        return tip;
    }
    void Place(cUI_Base&) override {}
    BoxTip* last = nullptr;
};

// The settings of one box record that these tests vary. The defaults give a dynamic box with all
// kinds 0, and cases that leave outline_key out get 0, which puts the outline in the box's own
// layer.
struct BoxShape {
    bool plain = false;
    int32_t kinds[5] = {};
    bool band = false;
    bool outlined = false;
    uint32_t outline_key = 0;
};

// A menu on layer 10 with one box per shape, items 1, 2, ..., each 200 x 100 centred at (400, 300); layers 10 and
// 12 have free batches for the outline's pictures.
WB_Menu BoxMenu(const std::vector<BoxShape>& shapes) {
    WB_Menu menu;
    menu.strings = {""};
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.dynamic_capacity = layer.static_capacity = 64;
    layer.batches = {{11001, 64, 64}, {11002, 64, 64}, {11003, 64, 64}, {11004, 64, 64}};
    menu.layers.push_back(layer);
    // push_back copied the layer, so the same object is reused for the second one: the capacities
    // of 64 carry over and only the number and the batches are replaced.
    layer.layer = 12;
    layer.batches = {{13001, 64, 64}, {13002, 64, 64}, {13003, 64, 64}};
    menu.layers.push_back(layer);
    uint16_t item = 1;
    for (const BoxShape& s : shapes) {
        WB_MenuNode n;
        // Numbering starts at 1, so shapes[i] becomes item i + 1; the tests look their boxes up by
        // that rule.
        n.id = cID(K::PCBox, item++).GetValue();
        n.x = 400;
        n.y = 300;
        n.width = 200;
        n.height = 100;
        WB_MenuBox box;
        box.plain = s.plain;
        std::copy(s.kinds, s.kinds + 5, box.pieces);
        box.band = s.band;
        box.outlined = s.outlined;
        box.outline_plane_key = s.outline_key;
        n.body = WB_BuildMenuBoxBlock(WB_MenuFrameBlock{}, box);
        menu.nodes.push_back(n);
    }
    return menu;
}

// Holds a scene, a resource manager and fake links for each test. The usual path is Page() to
// supply the texture page, Load() to build and read a menu, then Box() for an element as loaded or
// Placed() for one that is ready to draw.
class Boxes : public UI_DefaultFontTest {
protected:
    void SetUp() override {
        UI_DefaultFontTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so the failure has to be
        // checked here before going on.
        if (HasFatalFailure()) return;
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        UI_SetSceneLink(&link);
        UI_SetToolTipLink(&tips);
        // The counter is global and outlives a fixture, so each test starts it afresh.
        g_box_tips_alive = 0;
    }
    void TearDown() override {
        // The scene goes first, which destroys its elements and the pop-ups they hold, so that the
        // count below is final. The links are cleared next because they point at members of this
        // fixture, which die after TearDown.
        scene.Reset();
        EXPECT_EQ(g_box_tips_alive, 0);
        UI_SetToolTipLink(nullptr);
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        rm.Reset();
        UI_DefaultFontTest::TearDown();
    }
    // Registers a 512 x 512 page under the item a box looks for, with no file read: the texture
    // adopts a made-up GL name. It must run before Load(), as a menu whose box finds no page is
    // refused.
    void Page() {
        page.AdoptGLName(77, 512, 512);
        cRM_Resource* r = rm.CreateResource(1, cUIP_Box::DEFAULT_PAGE, RESOURCE_TEXPAGE, "t2.tpg");
        ASSERT_NE(r, nullptr);
        r->SetLoaded(&page);
    }
    // The outline's corner (32 x 32) and its edges across (32 x 8) and down (8 x 32).
    void Pictures() {
        const struct {
            cZE_Texture* picture;
            uint16_t item;
            GLuint name;
            int w, h;
            const char* file;
        } pictures[] = {{&corner, cUIP_BoxOutline::CORNER_ITEM, 81, 32, 32, "corner.tex"},
                        {&across, cUIP_BoxOutline::HORIZONTAL_ITEM, 82, 32, 8, "across.tex"},
                        {&down, cUIP_BoxOutline::VERTICAL_ITEM, 83, 8, 32, "down.tex"}};
        // Each picture is registered the same way as the page. A failed assertion here leaves only
        // this helper, and the test that called it goes on.
        for (const auto& p : pictures) {
            p.picture->AdoptGLName(p.name, p.w, p.h);
            cRM_Resource* r = rm.CreateResource(1, p.item, RESOURCE_ZTEXTURE, p.file);
            ASSERT_NE(r, nullptr);
            r->SetLoaded(p.picture);
        }
    }
    // Builds the menu file in memory and loads it, giving 1 when it is accepted and 0 when it is
    // refused. The image is freed on return, so nothing loaded may keep pointing into it.
    int32_t Load(const std::vector<BoxShape>& shapes) {
        const std::vector<uint8_t> image = WB_BuildMenuFile(BoxMenu(shapes));
        return scene.LoadMenuImage(image.data(), image.size(), "boxes.mnb");
    }
    // Null both when no element has the item and when the element is not a box, so tests assert on
    // it before use.
    cUIP_Box* Box(uint16_t item) { return dynamic_cast<cUIP_Box*>(scene.FindElementByID(cID(K::PCBox, item))); }
    // Takes a loaded box through the steps that come before Draw: the update works out its
    // placement, the layers are rebuilt, and the box is then given a batch. Null if the item is
    // missing.
    cUIP_Box* Placed(uint16_t item) {
        cUIP_Box* box = Box(item);
        if (box == nullptr) return nullptr;
        box->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
        scene.GetLayerSystem().RebuildStatic();
        scene.GetLayerSystem().AssignBatch(box);
        return box;
    }
    // Decodes what a primitive last put in its dynamic buffer, as kept by the recording GL. A
    // primitive without a buffer gives an empty list, and a trailing part of a quad is ignored.
    std::vector<DrawnQuad> Quads(const cZE_Primitive& p) {
        std::vector<DrawnQuad> out;
        if (p.GetDynamicBuffer() == 0) return out;
        const std::vector<uint8_t>& bytes = gl.buffers[p.GetDynamicBuffer()];
        constexpr size_t kQuad = 4 * ZE_ZPLANE_VERTEX_BYTES;
        for (size_t at = 0; at + kQuad <= bytes.size(); at += kQuad) {
            // Reads float k of a vertex of the current quad. Floats 0 and 1 are the position and 8
            // to 11 the colour, so a change to the vertex layout has to be followed here.
            const auto f = [&](size_t vertex, size_t k) { return BPC_GetF32(bytes.data() + at + vertex * ZE_ZPLANE_VERTEX_BYTES + 4 * k); };
            // Vertices 0 and 2 are opposite corners, so their difference is the size; a quad wound
            // another way would come out with a wrong width or height.
            DrawnQuad q{f(0, 0), f(0, 1), f(2, 0) - f(0, 0), f(2, 1) - f(0, 1), {}};
            for (size_t v = 0; v < 4; ++v)
                for (size_t k = 0; k < 4; ++k) q.rgba[v][k] = f(v, 8 + k);
            out.push_back(q);
        }
        return out;
    }

    QualitySettings settings;
    cRM_System rm;
    FakeSceneLink link;
    BoxTips tips;
    cUI_System ui;
    cUI_Scene scene;
    // These are handed to the resource manager by address, so they have to stay alive until
    // TearDown has reset it. Being declared last they are destroyed first, which is one reason the
    // resets are explicit.
    cZE_Texture page, corner, across, down;
};

// Compares in order, so the sequence in which pieces are produced is part of what is tested. The
// size check is fatal to keep the indexing below in range, but it ends only this function.
void ExpectRects(const std::vector<cUIP_Box::Piece>& pieces, const std::vector<Rect>& want) {
    ASSERT_EQ(pieces.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_FLOAT_EQ(pieces[i].x, want[i].x) << "piece " << i;
        EXPECT_FLOAT_EQ(pieces[i].y, want[i].y) << "piece " << i;
        EXPECT_FLOAT_EQ(pieces[i].w, want[i].w) << "piece " << i;
        EXPECT_FLOAT_EQ(pieces[i].h, want[i].h) << "piece " << i;
    }
}
}  // namespace

// Seven is the base count: four corners, the top and bottom edges and the middle. A tab (kind 3 or
// 4) adds one, so four tabs give 7 + 4 = 11; a row whose corners differ in height adds one filler.
// A plain box is one piece whatever its kinds.
TEST_F(Boxes, LoadsItsRecordAndCountsItsPieces) {
    Page();
    struct Case {
        BoxShape shape;
        int32_t count;
    } const cases[] = {
        {{false, {0, 0, 0, 0, 0}, false, false}, 7},
        {{false, {3, 0, 0, 0, 0}, false, false}, 8},
        {{false, {3, 3, 3, 3, 0}, false, false}, 11},
        {{false, {1, 0, 0, 0, 0}, false, false}, 8},   // unequal top corners: one filler
        {{false, {0, 0, 2, 1, 0}, false, false}, 8},   // unequal bottom corners
        {{false, {0, 0, 0, 0, 0}, true, false}, 8},    // the band, its top corners then kind 1
        {{false, {3, 4, 0, 0, 0}, true, true}, 8},     // the band replaces the tabs at the top
        {{true, {3, 3, 3, 3, 4}, false, false}, 1},
    };
    std::vector<BoxShape> shapes;
    for (const Case& c : cases) shapes.push_back(c.shape);
    ASSERT_EQ(Load(shapes), 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE("box " + std::to_string(i + 1));
        cUIP_Box* box = Box(static_cast<uint16_t>(i + 1));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->IsPlain(), cases[i].shape.plain);
        EXPECT_EQ((box->GetBoxFlags() & cUIP_Box::BF_TITLE_BAND) != 0, cases[i].shape.band);
        EXPECT_EQ((box->GetBoxFlags() & cUIP_Box::BF_ALWAYS_OUTLINED) != 0, cases[i].shape.outlined);
        EXPECT_EQ(box->GetTexture(), &page);
        EXPECT_EQ(box->CountPieces(), cases[i].count);
        // The pieces drawn are the pieces counted.
        EXPECT_EQ(box->Pieces(200, 100).size(), static_cast<size_t>(cases[i].count));
        // The band overrides the kinds in the record: box 7 asks for 3 and 4 at the top, yet both
        // read 1.
        if (cases[i].shape.band) {
            EXPECT_EQ(box->GetPieceKind(0), 1);
            EXPECT_EQ(box->GetPieceKind(1), 1);
        }
        // A dynamic box starts dimmed.
        uint8_t c[4];
        box->GetCornerColour(2, c);
        EXPECT_EQ(c[0], 200);
    }
    // Once the outline has drawn, the four corners are kind 1: seven pieces (eight with the band).
    for (int item : {3, 7}) {
        cUIP_Box* box = Box(static_cast<uint16_t>(item));
        // Making every corner kind 1 drops the tabs and leaves no unequal pair, so box 3 goes from
        // 11 pieces to 7. Box 7 keeps its eighth piece, which comes from the band.
        for (int32_t side = 0; side < 4; ++side) box->SetPieceKind1(side);
        EXPECT_EQ(box->CountPieces(), item == 7 ? 8 : 7);
    }
}

// A kind outside 0 to 4 does not refuse the menu; it is read as 0. The values try the first number
// past the end, a negative one and the largest int32_t, at the first, fourth and fifth sides.
TEST_F(Boxes, PieceKindsOutsideTheTableAreKindZero) {
    Page();
    BoxShape s;
    s.kinds[0] = 5;
    s.kinds[3] = -1;
    s.kinds[4] = 0x7FFFFFFF;
    ASSERT_EQ(Load({s}), 1);
    cUIP_Box* box = Box(1);
    ASSERT_NE(box, nullptr);
    for (int32_t side = 0; side < cUIP_Box::SIDES; ++side) EXPECT_EQ(box->GetPieceKind(side), 0) << side;
    EXPECT_EQ(box->CountPieces(), 7);
}

TEST_F(Boxes, SideAndTabRectangles) {
    cUIP_Box box;
    // Half a texel of the 512-wide page: 0.5 / 512 = 1 / 1024. Added to a texel's index it gives
    // the texel's centre.
    const float h = 1.0f / 1024;
    struct Case {
        int32_t side, kind;
        float uv[4];
        float w, h;
    } const cases[] = {
        {0, 0, {0 / 512.f + h, 12 / 512.f + h, 7 / 512.f + h, 19 / 512.f + h}, 8, 8},
        {1, 1, {45 / 512.f + h, 0 + h, 30 / 512.f + h, 15 / 512.f + h}, 16, 16},
        {2, 2, {113 / 512.f + h, 60 / 512.f + h, 174 / 512.f + h, 0 + h}, 62, 61},
        {3, 3, {26 / 512.f + h, 15 / 512.f + h, 11 / 512.f + h, 0 + h}, 16, 16},
        {4, 4, {49 / 512.f + h, 0 + h, 110 / 512.f + h, 59 / 512.f + h}, 62, 60},
    };
    // The coordinates run from the first texel's centre to the last one's, so a size is the
    // difference plus one: texels 30 to 45 are 16 wide. Odd sides are mirrored left to right by
    // swapping the u ends (45 before 30), side 2 top to bottom by swapping the v ends, and side 3
    // both ways.
    for (const Case& c : cases) {
        SCOPED_TRACE("side " + std::to_string(c.side));
        box.SetPieceKind(c.side, c.kind);
        const cUIP_Box::SideRect r = box.SideUV(c.side);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r.uv[i], c.uv[i]) << i;
        EXPECT_FLOAT_EQ(r.w, c.w);
        EXPECT_FLOAT_EQ(r.h, c.h);
    }
    // The tab corner is kind 0 whatever the side's kind, mirrored for its side.
    const cUIP_Box::SideRect tab = box.TabUV(3);
    EXPECT_FLOAT_EQ(tab.uv[0], 7 / 512.f + h);
    EXPECT_FLOAT_EQ(tab.uv[1], 19 / 512.f + h);
    EXPECT_FLOAT_EQ(tab.w, 8);
    EXPECT_FLOAT_EQ(tab.h, 8);
}

TEST_F(Boxes, PieceGeometry) {
    cUIP_Box box;
    // All kinds 0: 8 x 8 corners.
    ExpectRects(box.Pieces(200, 100), {{0, 0, 8, 8}, {8, 0, 184, 8}, {192, 0, 8, 8}, {0, 8, 200, 84}, {0, 92, 8, 8},
                                       {8, 92, 184, 8}, {192, 92, 8, 8}});
    // A tab on the top left (kind 3, 16 x 16) and the bottom right (kind 4, 62 x 60): the corners are the kind-0
    // tab corners, the tab pieces outside the box.
    box.SetPieceKind(0, 3);
    box.SetPieceKind(3, 4);
    // The upper tab comes first and the lower one last. The first sits above the box at y = -16;
    // the last starts at the bottom edge, y = 100, and is flush right at x = 200 - 62 = 138.
    ExpectRects(box.Pieces(200, 100), {{0, -16, 16, 16}, {0, 0, 8, 8}, {8, 0, 184, 8}, {192, 0, 8, 8}, {0, 8, 200, 84},
                                       {0, 92, 8, 8}, {8, 92, 184, 8}, {192, 92, 8, 8}, {138, 100, 62, 60}});
    // Unequal corners get fillers: top-right kind 1 (16 x 16) beside a kind-0 top-left.
    cUIP_Box unequal;
    unequal.SetPieceKind(1, 1);
    unequal.SetPieceKind(2, 2);
    // A row is as high as its taller corner, and a filler completes the shorter one. At the top
    // that is 16, so 8 x 8 is added below the left corner. At the bottom it is 61, so the row
    // starts at y = 39 and the right corner, 8 high at y = 92, gets 100 - 61 to 92 = 53 above it.
    ExpectRects(unequal.Pieces(200, 100),
                {{0, 0, 8, 8}, {0, 8, 8, 8}, {8, 0, 176, 16}, {184, 0, 16, 16}, {0, 16, 200, 23}, {0, 39, 62, 61},
                 {62, 39, 130, 61}, {192, 92, 8, 8}, {192, 39, 8, 53}});
    // The band: caps, middle and strip first, then the middle from y 32.
    cUIP_Box banded;
    banded.SetBoxFlags(cUIP_Box::BF_TITLE_BAND);
    // 205 holds 25 whole eights, and 25 x 8 = 200, so a width that is not a multiple of 8
    // exercises the rounding.
    banded.SetWidth(205);  // the band is 200 wide: whole 8s of the element's width
    banded.CountPieces();
    ExpectRects(banded.Pieces(200, 100), {{0, 0, 16, 16}, {16, 0, 168, 16}, {184, 0, 16, 16}, {0, 16, 200, 16},
                                          {0, 32, 200, 60}, {0, 92, 8, 8}, {8, 92, 184, 8}, {192, 92, 8, 8}});
    // The flag separates the band's first four pieces from the ordinary ones that follow.
    EXPECT_TRUE(banded.Pieces(200, 100)[0].band);
    EXPECT_FALSE(banded.Pieces(200, 100)[4].band);
}

TEST_F(Boxes, DrawsItsPiecesAtItsTopLeftWithBlendedColours) {
    Page();
    BoxShape plain;
    plain.plain = true;
    ASSERT_EQ(Load({BoxShape{}, plain}), 1);
    cUIP_Box* box = Placed(1);
    ASSERT_NE(box, nullptr);
    cZE_QuadColours c;
    // The bytes of a corner are alpha, red, green, blue, whereas the vertices carry red, green,
    // blue, alpha; hence byte 1 here is checked as rgba[..][0] below. Corners 2 and 3 are the
    // bottom ones.
    const uint8_t corners[4][4] = {{255, 0, 0, 0}, {255, 200, 0, 0}, {255, 0, 0, 100}, {255, 200, 0, 100}};
    for (int i = 0; i < 4; ++i) std::copy(corners[i], corners[i] + 4, c.corner[i]);
    box->SetCornerColours(c);
    ASSERT_EQ(box->Draw(), 1);
    // Centred at (400, 300): its top-left is (300, 250).
    EXPECT_FLOAT_EQ(box->GetTransform()[12], 300);
    EXPECT_FLOAT_EQ(box->GetTransform()[13], 250);
    const std::vector<DrawnQuad> quads = Quads(*box);
    ASSERT_EQ(quads.size(), 7u);
    // The top edge (8, 0, 184, 8): red grows left to right, blue top to bottom.
    const DrawnQuad& top = quads[1];
    EXPECT_FLOAT_EQ(top.x, 8);
    EXPECT_FLOAT_EQ(top.w, 184);
    // Truncated in floats: 8 may come out a step lower.
    constexpr float kStep = 1.0f / 255 + 1e-6f;
    EXPECT_NEAR(top.rgba[0][0], 7.5f / 255, kStep / 2);  // red 200 x 8 / 200
    EXPECT_NEAR(top.rgba[1][0], 192.0f / 255, 1e-6);   // (192, 0)
    EXPECT_NEAR(top.rgba[2][2], 7.5f / 255, kStep / 2);  // (192, 8): blue 100 x 8 / 100
    EXPECT_NEAR(top.rgba[0][3], 1.0f, 1e-6);
    // Nothing has changed since the first draw, so there is nothing to rebuild and the second
    // returns 0.
    EXPECT_EQ(box->Draw(), 0);
    // The outline is marked once the box has drawn.
    EXPECT_NE(box->GetOutline().GetFlags() & cZE_Primitive::FLAG_REBUILD, 0u);

    cUIP_Box* flat = Placed(2);
    ASSERT_NE(flat, nullptr);
    // All four corners are alike, so the blend is constant and only the plain box's own tint
    // shows: red and blue are scaled by 253 / 255, and green becomes 0 although 180 was given.
    for (int i = 0; i < 4; ++i) c.corner[i][0] = 255, c.corner[i][1] = 255, c.corner[i][2] = 180, c.corner[i][3] = 120;
    flat->SetCornerColours(c);
    ASSERT_EQ(flat->Draw(), 1);
    const std::vector<DrawnQuad> one = Quads(*flat);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(one[0].w, 200);
    EXPECT_FLOAT_EQ(one[0].h, 100);
    for (int v = 0; v < 4; ++v) {
        EXPECT_NEAR(one[0].rgba[v][0], 253.0f / 255, 1e-6);
        EXPECT_FLOAT_EQ(one[0].rgba[v][1], 0);
        EXPECT_NEAR(one[0].rgba[v][2], 119.0f / 255, 1e-6);  // 120 x 253 / 255 = 119.05
    }
}

// Page() is left out on purpose. The refusal must also leave the scene empty, with no half-built
// box behind.
TEST_F(Boxes, WithoutItsTexturePageTheMenuIsRefused) {
    EXPECT_EQ(Load({BoxShape{}}), 0);
    EXPECT_TRUE(scene.GetElements().empty());
}

// Halfway results are truncated: at (50, 25) each corner weighs a quarter, so the first channel is
// (255 + 255) / 4 = 127.5, giving 127, and the last is 200 / 4 = 50.
TEST(BoxColourRect, BlendsBilinearly) {
    cUIP_ColourRect rect;
    const uint8_t c00[4] = {255, 0, 0, 0}, c10[4] = {255, 255, 0, 0}, c01[4] = {0, 0, 255, 0}, c11[4] = {0, 255, 255, 200};
    rect.Set(0, 0, 100, 50, c00, c10, c01, c11);
    struct Case {
        float x, y;
        uint8_t want[4];
    } const cases[] = {
        {0, 0, {255, 0, 0, 0}},      {100, 0, {255, 255, 0, 0}},   {0, 50, {0, 0, 255, 0}},
        {100, 50, {0, 255, 255, 200}}, {50, 25, {127, 127, 127, 50}}, {50, 0, {255, 127, 0, 0}},
        {100, 25, {127, 255, 127, 100}},
    };
    for (const Case& c : cases) {
        uint8_t got[4];
        rect.ColourAt(c.x, c.y, got);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(got[k], c.want[k]) << c.x << ", " << c.y << " channel " << k;
    }
    cZE_QuadColours quad;
    quad.flags = 0;
    // The two corner orders differ. Set takes them row by row, with the bottom left third, while
    // Paint fills the quad going round, with the bottom right third. The flags were cleared above,
    // so CHANGED can only come from this call.
    rect.Paint(quad, 0, 0, 100, 50);
    EXPECT_EQ(quad.corner[1][1], 255);  // (x + w, y)
    EXPECT_EQ(quad.corner[2][3], 200);  // (x + w, y + h)
    EXPECT_EQ(quad.corner[3][2], 255);  // (x, y + h)
    EXPECT_EQ(quad.flags & cZE_QuadColours::CHANGED, cZE_QuadColours::CHANGED);
}

TEST_F(Boxes, TheOutlineFadesAndTurns) {
    cUIP_Box box;
    cUIP_BoxOutline& outline = box.GetOutline();
    box.SetFocused(1);
    float last = 0;
    int steps = 0;
    // Each pulse covers a fifth of the distance left to the target. Within 0.01 of it the fade
    // jumps to the target and the target flips, which ends the loop: after 20 steps the fade is
    // about 0.9885, and step 21 passes 0.99. The limit of 100 stops a fade that never turns from
    // hanging the test.
    while (outline.GetFadeTarget() == 1.0f && steps < 100) {
        last = outline.GetFade();
        box.PulseOutline();
        ++steps;
    }
    EXPECT_GE(last, 0.0f);
    EXPECT_LT(last, 0.99f);
    EXPECT_FLOAT_EQ(outline.GetFade(), 1.0f);
    EXPECT_EQ(steps, 21);  // 1 - 0.8^n reaches 0.99 at n = 21
    // The way back to 0 works alike. The counter is not reset, so the limit of 200 includes the 21
    // steps already taken.
    while (outline.GetFadeTarget() == 0.0f && steps < 200) {
        box.PulseOutline();
        ++steps;
    }
    EXPECT_FLOAT_EQ(outline.GetFade(), 0.0f);
    EXPECT_FLOAT_EQ(outline.GetFadeTarget(), 1.0f);
    // Without the focus it holds still.
    box.SetFocused(0);
    box.PulseOutline();
    EXPECT_FLOAT_EQ(outline.GetFade(), 0.0f);
}

TEST_F(Boxes, TheOutlinesAlphaAndVisibility) {
    cUIP_Box box;
    cUIP_BoxOutline& outline = box.GetOutline();
    outline.SetFade(0.5f);
    struct Case {
        bool focused, dynamic, always;
        int32_t factor;
        bool visible;
    } const cases[] = {
        {true, true, false, 159, true},  // trunc((0.5 x 0.75 + 0.25) x 255)
        {false, true, false, 200, false}, {false, true, true, 200, true}, {true, false, false, 255, true},
        {false, false, true, 255, true},
    };
    // The fade counts only for a focused, dynamic box, where it moves the factor between a quarter
    // and the whole of 255; at 0.5 that is 0.625 x 255 = 159.375, cut to 159. An unfocused dynamic
    // box has the dimmed 200 and a static one 255. Visibility depends only on the focus or the
    // always-outlined flag.
    for (const Case& c : cases) {
        box.SetFocused(c.focused ? 1 : 0);
        box.SetDynamicDrawing(c.dynamic);
        box.SetBoxFlags(c.always ? uint32_t{cUIP_Box::BF_ALWAYS_OUTLINED} : 0u);
        EXPECT_EQ(outline.AlphaFactor(), c.factor) << c.focused << c.dynamic;
        EXPECT_EQ(outline.IsVisible(), c.visible) << c.focused << c.always;
    }
    // The eight pieces around a 200 x 100 box from a 20 x 24 corner, 6-wide and 5-high edges.
    const std::vector<cUIP_BoxOutline::Piece> p = cUIP_BoxOutline::Pieces(200, 100, 20, 24, 6, 5);
    ASSERT_EQ(p.size(), 8u);
    // The corners straddle the box's edge: the first spans x -12 to 8. The edges across overlap
    // each corner by one, from 7 to 193, while the edges down meet them exactly, from -13 + 24 =
    // 11 to 88. The right edge comes before the left one.
    const Rect want[8] = {{-12, -13, 20, 24}, {7, -1, 186, 5},  {192, -13, 20, 24}, {210, 11, 6, 77},
                          {0, 11, 6, 77},     {-12, 88, 20, 24}, {7, 106, 186, 5},  {192, 88, 20, 24}};
    // 1 mirrors left to right, 2 top to bottom and 3 both. The picture for the edges down is used
    // as it is on the right, so the left edge is the mirrored one.
    const uint32_t mirrors[8] = {0, 0, 1, 0, 1, 2, 2, 3};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(p[i].x, want[i].x) << i;
        EXPECT_FLOAT_EQ(p[i].y, want[i].y) << i;
        EXPECT_FLOAT_EQ(p[i].w, want[i].w) << i;
        EXPECT_FLOAT_EQ(p[i].h, want[i].h) << i;
        EXPECT_EQ(p[i].mirror, mirrors[i]) << i;
    }
}

// The outline's corners and edges each sit in a batch of their own picture, in the plane of the outline's key or
// else of the box's layer, never in the page's batch, and each draws its own quads around the box.
TEST_F(Boxes, TheOutlinesPicturesDrawFromBatchesOfTheirOwn) {
    Page();
    Pictures();
    BoxShape own, keyed;
    own.outlined = keyed.outlined = true;
    // 13001 is a batch of layer 12 in BoxMenu, so this outline leaves the box's layer 10; the
    // other box keeps key 0 and stays there.
    keyed.outline_key = 13001;
    ASSERT_EQ(Load({own, keyed}), 1);
    const struct {
        uint16_t item;
        int32_t layer;
    } cases[] = {{1, 10}, {2, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        cUIP_Box* box = Placed(c.item);
        ASSERT_NE(box, nullptr);
        // The box is drawn first because its draw marks the outline for rebuilding.
        ASSERT_EQ(box->Draw(), 1);
        cUIP_BoxOutline& outline = box->GetOutline();
        ASSERT_EQ(outline.Draw(), 1);
        // The outline is itself the primitive for the corners; the two kinds of edge are separate
        // parts. Four corners and two edges of each kind make the eight pieces.
        cZE_Primitive* const parts[3] = {&outline, &outline.GetPart(cUIP_BoxOutline::HORIZONTAL),
                                         &outline.GetPart(cUIP_BoxOutline::VERTICAL)};
        const cZE_Texture* const pictures[3] = {&corner, &across, &down};
        const size_t quads[3] = {4, 2, 2};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            cZE_ZPlane_Texture* batch = parts[i]->GetBatch();
            ASSERT_NE(batch, nullptr);
            EXPECT_NE(batch, box->GetBatch());
            EXPECT_EQ(batch->GetTexture(), pictures[i]);
            EXPECT_EQ(batch->GetLayer(), c.layer);
            EXPECT_EQ(parts[i]->GetTexture(), pictures[i]);
            EXPECT_EQ(Quads(*parts[i]).size(), quads[i]);
        }
        EXPECT_EQ(box->GetBatch()->GetTexture(), &page);
        // Around the box's top-left (300, 250): the first corner 12 left and 13 up, the left edge 19 down.
        EXPECT_FLOAT_EQ(outline.GetTransform()[12], 300);
        EXPECT_FLOAT_EQ(outline.GetTransform()[13], 250);
        ASSERT_FALSE(Quads(outline).empty());
        EXPECT_FLOAT_EQ(Quads(outline)[0].x, -12);
        EXPECT_FLOAT_EQ(Quads(outline)[0].y, -13);
        const std::vector<DrawnQuad> down_edges = Quads(*parts[2]);
        ASSERT_EQ(down_edges.size(), 2u);
        // Index 1 is the left edge, as the right one is produced first. It begins where the
        // 32-high corner ends: -13 + 32 = 19.
        EXPECT_FLOAT_EQ(down_edges[1].x, 0);
        EXPECT_FLOAT_EQ(down_edges[1].y, 19);
    }
}

// Pictures missing when the planes are built: the outline waits in the page's batch and draws nothing, keeping its
// mark; once they are there its next draw takes them into their own batches.
TEST_F(Boxes, AnOutlineWithoutItsPicturesDrawsOnceTheyCome) {
    Page();
    BoxShape s;
    s.outlined = true;
    ASSERT_EQ(Load({s}), 1);
    cUIP_Box* box = Placed(1);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->Draw(), 1);
    cUIP_BoxOutline& outline = box->GetOutline();
    EXPECT_EQ(outline.GetBatch(), box->GetBatch());
    EXPECT_EQ(box->GetBatch()->GetTexture(), &page) << "the waiting outline leaves the page's batch as it was";
    EXPECT_EQ(outline.Draw(), 0);
    EXPECT_NE(outline.GetFlags() & cZE_Primitive::FLAG_REBUILD, 0u);
    EXPECT_EQ(outline.GetPart(cUIP_BoxOutline::VERTICAL).GetBatch(), nullptr);
    Pictures();
    // The box is not placed again: the outline's own draw finds the pictures and moves to the new
    // batches. That relies on the rebuild mark having survived the draw that returned 0.
    ASSERT_EQ(outline.Draw(), 1);
    EXPECT_EQ(outline.GetTexture(), &corner);
    EXPECT_EQ(Quads(outline).size(), 4u);
    cZE_ZPlane_Texture* down_batch = outline.GetPart(cUIP_BoxOutline::VERTICAL).GetBatch();
    ASSERT_NE(down_batch, nullptr);
    EXPECT_EQ(down_batch->GetTexture(), &down);
    EXPECT_EQ(Quads(outline.GetPart(cUIP_BoxOutline::VERTICAL)).size(), 2u);
}

TEST_F(Boxes, FocusSoundOnlyWhenNewlyFocused) {
    Page();
    ASSERT_EQ(Load({BoxShape{}}), 1);
    cUIP_Box* box = Box(1);
    ASSERT_NE(box, nullptr);
    // Cleared so that the colour flag checked below can only have been set by gaining the focus.
    box->SetChangeFlags(0);
    EXPECT_EQ(box->OnFocusGained(), 1);
    ASSERT_EQ(link.sounds.size(), 1u);
    EXPECT_EQ(link.sounds[0], cUIP_Box::FOCUS_SOUND);
    uint8_t c[4];
    box->GetCornerColour(3, c);
    EXPECT_EQ(c[0], 255);
    EXPECT_NE(box->GetChangeFlags() & cUI_Base::CH_COLOUR, 0u);
    // Marks the box as already focused, so the next gain must succeed without a second sound.
    box->SetFocused(1);
    EXPECT_EQ(box->OnFocusGained(), 1);
    EXPECT_EQ(link.sounds.size(), 1u);
    EXPECT_EQ(box->OnFocusLost(), 1);
    box->GetCornerColour(1, c);
    EXPECT_EQ(c[0], 200);
    EXPECT_EQ(c[1], 255);
}

TEST_F(Boxes, AcceptGoesToAnOpenPopupFirst) {
    Page();
    ASSERT_EQ(Load({BoxShape{}}), 1);
    cUIP_Box* box = Box(1);
    ASSERT_NE(box, nullptr);
    box->SetLinkedField(cID(6, 9));
    EXPECT_EQ(box->OnAccept(1, 0), 1);  // a press does nothing
    EXPECT_TRUE(link.sounds.empty());
    // Opens the pop-up through the BoxTips link, which is why tips.last is set afterwards.
    ASSERT_EQ(box->OnInfo(0, 0), 1);
    BoxTip* tip = tips.last;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(box->GetPopup(), tip);
    // The pop-up keeps a release it does not take; the box is not activated.
    EXPECT_EQ(box->OnAccept(0, 0), 1);
    EXPECT_EQ(tip->accepts, 1);
    EXPECT_EQ(link.latch_clears, 1);
    EXPECT_EQ(box->GetPopup(), tip);
    EXPECT_FALSE(box->IsActivated());
    ASSERT_EQ(link.sounds.size(), 1u);
    EXPECT_EQ(link.sounds[0], cUIP_Box::CLICK_SOUND);
    // Taken: closed.
    tip->answer = 1;
    // From here on tip must not be used, as the box has let go of it.
    EXPECT_EQ(box->OnAccept(0, 0), 1);
    EXPECT_EQ(box->GetPopup(), nullptr);
    EXPECT_FALSE(box->IsActivated());
    // Without a pop-up the accept submits.
    box->OnAccept(0, 0);
    EXPECT_TRUE(box->IsActivated());
}

TEST_F(Boxes, CopiesTakeTheLookNotTheState) {
    Page();
    BoxShape s;
    s.kinds[2] = 2;
    s.band = true;
    s.outlined = true;
    ASSERT_EQ(Load({s}), 1);
    cUIP_Box* box = Box(1);
    ASSERT_NE(box, nullptr);
    // With no pop-up open a release activates the box, so there is state for the clone to leave
    // behind.
    box->OnAccept(0, 0);
    ASSERT_TRUE(box->IsActivated());
    // The caller owns what Clone returns.
    std::unique_ptr<cUI_Base> clone(box->Clone());
    auto* copy = dynamic_cast<cUIP_Box*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetPieceKind(2), 2);
    EXPECT_EQ(copy->GetBoxFlags(), box->GetBoxFlags());
    EXPECT_FALSE(copy->IsActivated());
    EXPECT_EQ(copy->GetTexture(), nullptr);
    // The outline refers back to its box, so a copy must point at itself; keeping the source's
    // pointer would tie it to another element's lifetime.
    EXPECT_EQ(copy->GetOutline().GetOwner(), copy);
    // The size becomes 400 x 200, not the 200 x 100 of the record, and the flags and activation
    // are cleared.
    box->ReleaseMembers();
    EXPECT_FLOAT_EQ(box->GetWidth(), 400);
    EXPECT_FLOAT_EQ(box->GetHeight(), 200);
    EXPECT_EQ(box->GetBoxFlags(), 0u);
    EXPECT_FALSE(box->IsActivated());
}

// Damages a good menu file in 1500 ways. Each result must either be refused with an empty scene or
// load boxes whose kinds are in range and which can be placed and drawn.
TEST_F(Boxes, SeededMutationsRefuseOrLoadWellFormed) {
    Page();
    BoxShape tabbed;
    tabbed.kinds[1] = 4;
    tabbed.kinds[2] = 3;
    const std::vector<uint8_t> good = WB_BuildMenuFile(BoxMenu({tabbed, BoxShape{}}));
    // A fixed seed gives the same edits on every run, so a failing round can be repeated.
    std::mt19937 random(130);
    int loaded = 0;
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> bad = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        // Truncation can cut the file to nothing, and the modulo by its size would then divide by
        // zero, so the edits stop there.
        for (int i = 0; i < edits && !bad.empty(); ++i) {
            switch (random() % 3) {
                case 0: bad[random() % bad.size()] = static_cast<uint8_t>(random()); break;
                case 1: bad.resize(random() % bad.size()); break;
                default:
                    // Overwrites one whole aligned 32-bit word, which reaches counts and offsets
                    // better than single bytes do; a file under four bytes has none.
                    if (bad.size() >= 4) BPC_PutU32(bad.data() + (random() % (bad.size() / 4)) * 4, static_cast<uint32_t>(random()));
            }
        }
        // Errors and elements from the previous round are dropped first, so each round is judged
        // by itself.
        BPC_Error().ResetForTests();
        scene.Reset();
        if (scene.LoadMenuImage(bad.data(), bad.size(), "boxes.mnb") == 0) {
            EXPECT_TRUE(scene.GetElements().empty());
            continue;
        }
        ++loaded;
        for (cUI_Base* e : scene.GetElementTable()) {
            auto* box = dynamic_cast<cUIP_Box*>(e);
            // An edit may have changed an element's type, and such elements are passed over.
            if (box == nullptr) continue;
            for (int32_t side = 0; side < cUIP_Box::SIDES; ++side) {
                EXPECT_GE(box->GetPieceKind(side), 0);
                EXPECT_LE(box->GetPieceKind(side), 4);
            }
            box->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
            scene.GetLayerSystem().RebuildStatic();
            scene.GetLayerSystem().AssignBatch(box);
            box->Draw();
            // An upper bound, not an exact count: the largest in the record test is 11, for four
            // tabs.
            EXPECT_LE(Quads(*box).size(), 12u);
        }
    }
    // If every round were refused the checks on loaded boxes would never run, so at least one must
    // load.
    EXPECT_GT(loaded, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
