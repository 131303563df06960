/** @file cUI_display_test.cpp A menu with a text and a picture, loaded from the writer's file and drawn in a real window. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RM_SceneLoaders.h"
#include "ShaderPaths.h"
#include "TestFolder.h"
#include "UI_Fakes.h"
#include "UI_SceneFixtures.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_ImageWriters.h"
#include "WB_MaterialWriter.h"
#include "WB_MenuWriter.h"
#include "WB_SceneWriter.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cRM_Resource.h"
#include "cRM_Settings.h"
#include "cRM_System.h"
#include "cUI_3DGraph.h"
#include "cUI_3DPieChart.h"
#include "cUI_Menu.h"
#include "cUI_Poly.h"
#include "cUI_Scene.h"
#include "cUI_SceneControl.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "cUI_Texture.h"
#include "cUI_ViewPort.h"
#include "cZESH_Manager.h"
#include "cZE_Camera.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_GL.h"
#include "cZE_Material.h"
#include "cZE_Node.h"
#include "cZE_RenderListRenderer.h"
#include "cZE_Scene.h"
#include "cZE_SceneView.h"
#include "cZE_Texture.h"

// X11's headers come last: they define macros (KeyPress, None) that clash with names of the UI.
#include <GL/glx.h>

#include "GlxWindow.h"
#include "LayerShading.h"
#include "UI_DisplayWindow.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
class MenuDisplay : public UI_DisplayTest {
protected:
    void SetUp() override {
        UI_DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(UI_LoadWesternMap());
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        font = std::make_unique<UI_TestFont>();
        // A 16 x 16 picture: red, its centre 4 x 4 blue.
        std::vector<uint8_t> pixels(16 * 16 * 4, 0);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uint8_t* p = &pixels[static_cast<size_t>((y * 16 + x) * 4)];
                const bool centre = x >= 6 && x < 10 && y >= 6 && y < 10;
                p[centre ? 2 : 0] = 255;
                p[3] = 255;
            }
        const std::string path = folder.Path() + "/picture.png";
        ASSERT_TRUE(WB_WritePNG(path.c_str(), pixels.data(), 16, 16, 4));
        ASSERT_EQ(picture.LoadFromFile(path.c_str(), 0), BPC_ERR_OK);
        cRM_Resource* r = rm.CreateResource(1, 700, 3, "picture.png");
        ASSERT_NE(r, nullptr);
        r->SetLoaded(&picture);
    }
    void TearDown() override {
        UI_DisplayTest::TearDown();
        font.reset();
        rm.Reset();
        cBPC_CharMap::Free();
    }
    // A text "ab" in green in a box of `width` at (20, 14), and the picture at (44, 24), both on layer 10.
    void LoadMenu(uint16_t width) {
        WB_Menu menu;
        menu.strings = {"", "ab"};
        WB_MenuLayer layer;
        layer.layer = 10;
        layer.batches = {{11001, 16, 0}, {11002, 16, 0}};
        menu.layers.push_back(layer);
        WB_MenuNode text = UI_ShownNode(cID(UILIB_TYPEID::Text, 1), 20, 14, width, 16);
        for (auto& corner : text.colours) {
            corner[0] = 255;  // alpha, red, green, blue
            corner[1] = 0;
            corner[2] = 255;
            corner[3] = 0;
        }
        WB_MenuTextBlock block;
        block.string_index = 1;
        block.font_id = font->ID().GetValue();
        block.line_height = 12;
        text.body = WB_BuildMenuTextBlock(block);
        menu.nodes.push_back(text);
        WB_MenuNode shown = UI_ShownNode(cID(UILIB_TYPEID::Texture, 2), 44, 24, 0, 0);
        shown.resource_id = cID(3, 700).GetValue();
        const float whole[4] = {0, 0, 1, 1};
        shown.body = WB_BuildMenuTextureBlock(whole, 0);
        menu.nodes.push_back(shown);
        const std::vector<uint8_t> image = WB_BuildMenuFile(menu);
        ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "display.mnb"), 1);
        text_element = dynamic_cast<cUI_Text*>(scene.FindElementByID(cID(UILIB_TYPEID::Text, 1)));
        picture_element = dynamic_cast<cUI_Texture*>(scene.FindElementByID(cID(UILIB_TYPEID::Texture, 2)));
        ASSERT_NE(text_element, nullptr);
        ASSERT_NE(picture_element, nullptr);
        AssignLayers(scene);
    }
    void DrawLayers() {
        ClearView();
        scene.GetLayerSystem().Draw();
        glFinish();
    }

    cBPC_TypeID_System types;
    QualitySettings settings;
    cRM_System rm;
    TestFolder folder;
    cZE_Texture picture;
    std::unique_ptr<UI_TestFont> font;
    cUI_Text* text_element = nullptr;
    cUI_Texture* picture_element = nullptr;
};
}  // namespace

TEST_F(MenuDisplay, TheTextsGlyphsAndThePicturesCentreShow) {
    LoadMenu(40);
    DrawLayers();
    EXPECT_EQ(font->log.GetStaticDropped(), 0u);
    // The glyphs stand on the text's origin: 'a' 8 wide, then a gap of 2 before 'b'.
    const int x = static_cast<int>(text_element->GetTransform()[12]);
    const int y = static_cast<int>(text_element->GetTransform()[13]);
    EXPECT_EQ(Pixel(x + 3, y - 5), kGreen) << "inside 'a' at " << x << ", " << y;
    EXPECT_EQ(Pixel(x + 9, y - 5), kBlack) << "between the glyphs";
    EXPECT_EQ(Pixel(x + 13, y - 5), kGreen) << "inside 'b'";
    EXPECT_EQ(Pixel(x + 25, y - 5), kBlack) << "after the text";
    // The picture is centred on its position: blue in the middle, red at its edge, nothing outside.
    EXPECT_EQ(picture_element->GetWidth(), 16);
    EXPECT_EQ(Pixel(44, 24), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(Pixel(38, 18), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(Pixel(44, 34), kBlack);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(MenuDisplay, AClippedTextLeavesThePixelsOutsideItsClipUntouched) {
    // A box 12 wide clips after the first letter.
    LoadMenu(12);
    text_element->SetClipping(1);
    ClearView();
    ASSERT_EQ(text_element->ApplyClip(), 1);
    scene.GetLayerSystem().Draw();
    glFinish();
    link.ScissorOff();
    const int x = static_cast<int>(text_element->GetTransform()[12]);
    const int y = static_cast<int>(text_element->GetTransform()[13]);
    EXPECT_EQ(Pixel(x + 3, y - 5), kGreen) << "inside the clip";
    EXPECT_EQ(Pixel(x + 13, y - 5), kBlack) << "'b' lies outside the clip";
    EXPECT_EQ(Pixel(20, 40), kBlack);
}

namespace {
// Fragments of a clipped quad outside its inner clip rectangle are dropped, as the layer technique does.
const char* const kClipFragment =
    "#version 120\n"
    "uniform sampler2D page;\n"
    "void main() {\n"
    "  vec4 c = gl_TexCoord[1];\n"
    "  if (gl_TexCoord[0].w > 0.5 && (gl_FragCoord.x < c.x || gl_FragCoord.x > c.y || gl_FragCoord.y > c.z ||\n"
    "                                 gl_FragCoord.y < c.w)) discard;\n"
    "  gl_FragColor = gl_TexCoord[2].x > 0.5 ? texture2D(page, gl_TexCoord[0].xy) * gl_Color : gl_Color;\n"
    "}\n";

class MenuFrameDisplay : public UI_DisplayTest {
protected:
    void SetUp() override {
        UI_DisplayTest::SetUp();
        ui.SetCurrentScene(&scene);
    }
    const char* Fragment() const override { return kClipFragment; }
};
}  // namespace

TEST_F(MenuFrameDisplay, AMenusOwnBufferShowsItsPolyOnlyInsideItsClipInsets) {
    // A 64 x 48 clipping menu centred at (300, 200), insets 8; a green poly fills it.
    WB_MenuLayer layer = UI_PictureLayer();
    layer.dynamic_capacity = 8;
    layer.static_capacity = 8;
    WB_MenuNode menu = UI_ShownNode(cID(UILIB_TYPEID::Menu, 1), 300, 200, 64, 48);
    menu.update_mode = 2;  // its quad goes through the dynamic path
    WB_MenuMenuBlock block;
    block.flags = 0x12;  // show when true, clip
    block.inset_left = block.inset_right = block.inset_top = block.inset_bottom = 8;
    menu.body = WB_BuildMenuMenuBlock(block);
    WB_MenuNode poly = UI_ShownNode(cID(UILIB_TYPEID::Poly, 2), 0, 0, 64, 48);
    poly.parent_id = menu.id;
    poly.flags |= 1u << 3;
    for (auto& corner : poly.colours) {
        corner[0] = 255;  // alpha, red, green, blue
        corner[1] = 0;
        corner[2] = 255;
        corner[3] = 0;
    }
    LoadNodes(scene, {menu, poly}, {layer}, "frame.mnb");
    if (HasFatalFailure()) return;
    auto* m = dynamic_cast<cUI_Menu*>(scene.FindElementByID(cID(UILIB_TYPEID::Menu, 1)));
    ASSERT_NE(m, nullptr);
    m->SetMenuFlags(m->GetMenuFlags() | cUI_Menu::MF_OWN_FRAME_BUFFER);

    // The first frame attaches the subtree and submits the layers; the next draws the buffer and shows it.
    ClearView();
    scene.Draw();
    scene.Update();
    ASSERT_NE(m->GetFrameBuffer(), nullptr);
    ASSERT_TRUE(m->GetFrameBuffer()->IsCreated());
    ClearView();
    scene.GetLayerSystem().Draw();
    glFinish();

    EXPECT_EQ(Pixel(300, 200), kGreen) << "the centre";
    EXPECT_EQ(Pixel(278, 186), kGreen) << "just inside the top-left inset";
    EXPECT_EQ(Pixel(322, 214), kGreen) << "just inside the bottom-right inset";
    EXPECT_EQ(Pixel(271, 200), kBlack) << "in the left inset";
    EXPECT_EQ(Pixel(329, 200), kBlack) << "in the right inset";
    EXPECT_EQ(Pixel(300, 179), kBlack) << "in the top inset";
    EXPECT_EQ(Pixel(300, 221), kBlack) << "in the bottom inset";
    EXPECT_EQ(Pixel(250, 200), kBlack) << "beside the menu";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(MenuFrameDisplay, ASceneControlShowsItsHostedScenesImage) {
    // The hosted scene: a red 16 x 8 poly in the middle of its 32 x 16 buffer.
    WB_MenuLayer solid;
    solid.layer = 10;
    solid.dynamic_capacity = 4;
    WB_MenuNode poly = UI_ShownNode(cID(UILIB_TYPEID::Poly, 1), 16, 8, 16, 8);
    poly.update_mode = 2;
    for (auto& corner : poly.colours) {
        corner[0] = 255;
        corner[1] = 255;
        corner[2] = 0;
        corner[3] = 0;
    }
    auto hosted = std::make_unique<cUI_Scene>();
    LoadNodes(*hosted, {poly}, {solid}, "hosted.mnb");
    if (HasFatalFailure()) return;
    cUI_Scene* hosted_scene = hosted.get();

    // The hosting scene: the control at (400, 300).
    LoadNodes(scene, {UI_ShownNode(cID(UILIB_TYPEID::PCSceneControl, 1), 400, 300, 32, 16)}, {UI_PictureLayer()}, "outer.mnb");
    if (HasFatalFailure()) return;
    auto* control = dynamic_cast<cUI_SceneControl*>(scene.FindElementByID(cID(UILIB_TYPEID::PCSceneControl, 1)));
    ASSERT_NE(control, nullptr);
    control->Attach(std::move(hosted), "hosted", std::unique_ptr<cZE_FrameBuffer_GL>(cZE_FrameBuffer_GL::New(32, 16, 1)));
    ASSERT_TRUE(control->GetFrameBuffer()->IsCreated());

    // The hosted scene drawn into the buffer, as the widget render does it.
    for (cUI_Scene* s : {hosted_scene, &scene}) AssignLayers(*s);
    ClearView();  // the window's viewport, which the buffer puts back
    ZE_GL().PushRenderTarget(control->GetFrameBuffer());
    display.SetSize(32, 16);
    ZE_GL().SetClearColour(0.0f, 0.0f, 0.0f, 0.0f);
    ZE_GL().Clear(GL_COLOR_BUFFER_BIT);
    hosted_scene->GetLayerSystem().Draw();
    ZE_GL().PopRenderTarget();
    display.SetSize(kWidth, kHeight);

    ClearView();
    scene.GetLayerSystem().Draw();
    glFinish();
    EXPECT_EQ(Pixel(400, 300), (std::vector<int>{255, 0, 0})) << "the hosted poly";
    EXPECT_EQ(Pixel(397, 298), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(Pixel(388, 300), kBlack) << "the buffer's empty edge";
    EXPECT_EQ(Pixel(400, 330), kBlack) << "below the control";
    hosted_scene->GetLayerSystem().ReleaseBuffers();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

namespace {
cZE_Material* g_plate_material = nullptr;
cZE_Material* PlateMaterial(uint32_t id) { return id == 101 ? g_plate_material : nullptr; }

// A viewport whose scene resource is a lit grey plate far wider than the default camera sees.
class ViewportDisplay : public UI_DisplayTest {
protected:
    void SetUp() override {
        UI_DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        // Smaller than the viewport's buffer: a viewport sized from the display instead of the buffer leaves edges
        // empty.
        display.SetSize(48, 48);
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
        UseShaderFolder(folder, KT_SHADER_FOLDER);
        ASSERT_EQ(shaders.Initialise(KT_SHADER_FOLDER), BPC_ERR_OK);
        cZE_SceneView::SetRenderer(&renderer);
        cZE_Scene::SetMaterialLookup(PlateMaterial);
        ui.SetCurrentScene(&scene);
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        rm.SetCallbacks(RESOURCE_ZSCENE, nullptr, ZScene_Unload, ZScene_CreateInstance, 0);
        WB_Material m;
        m.id = (0x4D41u << 16) | 101;
        const uint8_t grey[4] = {255, 230, 230, 230}, black[4] = {255, 0, 0, 0};
        std::copy(grey, grey + 4, m.colour_a);
        for (uint8_t* c : {m.colour_b, m.colour_c, m.colour_d}) std::copy(black, black + 4, c);
        const std::vector<uint8_t> record = WB_BuildMaterialRecord(m);
        material.ReadRecord(record.data(), record.size());
        g_plate_material = &material;
    }
    void TearDown() override {
        UI_DisplayTest::TearDown();
        rm.Reset();
        cZE_Scene::SetMaterialLookup(nullptr);
        cZE_SceneView::SetRenderer(nullptr);
        g_plate_material = nullptr;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        ZE_GL().ResetCache();
    }
    // A scene whose root carries an ambient light and a white light along -x, with one box mesh (key 10).
    static WB_Scene LitScene(float box_x, float box_y, float box_z) {
        WB_Scene file;
        WB_SceneLight ambient, sun;
        ambient.key = 1;
        sun.key = 2;
        sun.type = 2;
        sun.argb[1] = sun.argb[2] = sun.argb[3] = 255;
        sun.on = 0;
        sun.vector[0] = -1, sun.vector[1] = 0, sun.vector[2] = 0;
        file.lights = {ambient, sun};
        WB_SceneMesh box;
        box.number = 1;
        box.key = 10;
        box.parts.push_back(WB_MeshBox(box_x, box_y, box_z));
        file.meshes = {box};
        WB_SceneNode root;
        root.name = "root", root.key = WB_SceneNodeKey(1), root.lights = {1, 2};
        file.nodes = {root};
        return file;
    }
    // A child of the root showing the box in the plate material, 50 in front of the default camera and `x` beside
    // its axis, turned 15 degrees about the vertical, so the light reaches the face the camera sees.
    static WB_SceneNode FacingBox(const char* name, uint16_t number, float x) {
        WB_SceneNode shown;
        shown.name = name, shown.key = WB_SceneNodeKey(number), shown.parent = WB_SceneNodeKey(1);
        shown.meshes = {{10, {101}}};
        const float a = 15 * 3.14159265f / 180.0f;
        shown.matrix[0] = std::cos(a), shown.matrix[2] = -std::sin(a);
        shown.matrix[8] = std::sin(a), shown.matrix[10] = std::cos(a);
        shown.matrix[12] = x;
        shown.matrix[14] = -50;
        return shown;
    }
    static WB_Scene LitGraphScene(int bars);
    // The plate as resource 40: a thin box far wider than the camera sees.
    void AddPlate() {
        WB_Scene file = LitScene(400, 400, 1);
        file.nodes.push_back(FacingBox("plate", 2, 0));
        AddSceneResource(rm, 40, file);
    }
    // A menu of one 160 x 64 viewport of the plate, centred at (400, 300).
    cUI_ViewPort* LoadViewport(const WB_MenuViewportBlock& record) {
        WB_MenuNode node = UI_ShownNode(cID(UILIB_TYPEID::PCViewPort, 1), 400, 300, 160, 64);
        node.resource_id = cID(RESOURCE_ZSCENE, 40).GetValue();
        node.body = WB_BuildMenuViewportBlock(record);
        LoadNodes(scene, {node});
        return dynamic_cast<cUI_ViewPort*>(scene.FindElementByID(cID(UILIB_TYPEID::PCViewPort, 1)));
    }
    cBPC_TypeID_System types;
    TestFolder folder;
    cZESH_Manager shaders;
    cZE_RenderListRenderer renderer;
    cZE_Material material;
    QualitySettings settings;
    cRM_System rm;
};
}  // namespace

TEST_F(ViewportDisplay, ASceneFillsTheViewportsWideBufferToAllFourEdgesAndShowsInItsRectangle) {
    AddPlate();
    cUI_ViewPort* v = LoadViewport({});
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->Get3DScene(), nullptr);

    ZE_GL().SetViewport(0, 0, kWidth, kHeight);
    scene.Update();
    cZE_FrameBuffer_GL* buffer = v->GetFrameBuffer();
    ASSERT_NE(buffer, nullptr);
    ASSERT_TRUE(buffer->IsCreated());
    ASSERT_EQ(buffer->GetWidth(), 160);
    ASSERT_EQ(buffer->GetHeight(), 64);
    const std::vector<uint8_t> pixels = ReadBuffer(*buffer);
    const struct {
        int x, y;
        const char* where;
    } probes[] = {{1, 1, "bottom left"},   {158, 1, "bottom right"}, {1, 62, "top left"},  {158, 62, "top right"},
                  {80, 0, "bottom edge"},  {80, 63, "top edge"},     {0, 32, "left edge"}, {159, 32, "right edge"},
                  {80, 32, "centre"}};
    for (const auto& p : probes) {
        const uint8_t* px = &pixels[static_cast<size_t>((p.y * 160 + p.x) * 4)];
        // Grey 230 lit at 75 degrees (230 x sin 15 = 60); the buffer was cleared to black.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(px[c], 60, 8) << p.where << " channel " << c;
    }

    // Drawn through the layers at the window's size, the buffer shows as the viewport's 160 x 64 rectangle.
    display.SetSize(kWidth, kHeight);
    AssignLayers(scene);
    ClearView();
    scene.GetLayerSystem().Draw();
    glFinish();
    const std::vector<int> grey{60, 60, 60};
    for (const auto& at : {std::pair{400, 300}, std::pair{322, 270}, std::pair{477, 330}}) {
        const std::vector<int> seen = Pixel(at.first, at.second);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[static_cast<size_t>(c)], 60, 8) << at.first << "," << at.second;
    }
    EXPECT_EQ(Pixel(400, 340), kBlack) << "below the viewport";
    EXPECT_EQ(Pixel(300, 300), kBlack) << "left of the viewport";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// Two lit segments side by side in the pie chart's own scene: the full one stands tall, the nearly empty one is a sliver.
TEST_F(ViewportDisplay, APieChartDrawsEachSegmentAsTallAsItsValue) {
    WB_Scene file = LitScene(8, 30, 1);
    WB_SceneNode base;
    base.name = "ChartBase-node", base.key = WB_SceneNodeKey(2), base.parent = WB_SceneNodeKey(1);
    file.nodes.push_back(base);
    file.nodes.push_back(FacingBox("Chart01-node", 3, -10));
    file.nodes.push_back(FacingBox("Chart02-node", 4, 10));
    AddSceneResource(rm, cUI_3DPieChart::SCENE_ITEM, file);

    WB_MenuNode node = UI_ShownNode(cID(UILIB_TYPEID::PieChart3D, 1), 0, 0, 128, 128);
    node.body = WB_BuildMenuPieBlock({});
    LoadNodes(scene, {node});
    auto* pie = dynamic_cast<cUI_3DPieChart*>(scene.FindElementByID(cID(UILIB_TYPEID::PieChart3D, 1)));
    ASSERT_NE(pie, nullptr);
    ASSERT_TRUE(pie->SetSegmentValue(0, 1.0f));
    ASSERT_TRUE(pie->SetSegmentValue(1, 0.1f));

    ZE_GL().SetViewport(0, 0, kWidth, kHeight);
    for (int frame = 0; frame < 120; ++frame) pie->Render();
    ASSERT_NE(pie->GetSegment(1)->node, nullptr);
    EXPECT_NEAR(pie->GetSegment(0)->current, 1.0f, 1e-3f);
    cZE_FrameBuffer_GL* buffer = pie->GetFrameBuffer();
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->GetWidth(), 128);
    const std::vector<uint8_t> pixels = ReadBuffer(*buffer);
    // Red of the texel at (x, y), rows counted from the bottom; the buffer was cleared to black.
    const auto red = [&](int x, int y) { return static_cast<int>(pixels[static_cast<size_t>((y * 128 + x) * 4)]); };
    // The bars' centres stand at columns 33 and 95 and row 64; 10 above the axis is row 95.
    EXPECT_GT(red(33, 64), 30) << "the full bar's middle";
    EXPECT_GT(red(95, 64), 30) << "the sliver's middle";
    EXPECT_GT(red(33, 95), 30) << "the full bar reaches high";
    EXPECT_LT(red(95, 95), 10) << "the sliver does not";
    EXPECT_LT(red(95, 70), 10);
    EXPECT_LT(red(64, 64), 10) << "between the bars";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(ViewportDisplay, AViewportDrawnStraightToTheScreenCoversExactlyItsRectangle) {
    AddPlate();
    WB_MenuViewportBlock record;
    record.options = 0;  // no buffer of its own
    cUI_ViewPort* v = LoadViewport(record);
    ASSERT_NE(v, nullptr);

    display.SetSize(kWidth, kHeight);
    ClearView();
    scene.Update();
    glFinish();
    EXPECT_EQ(v->GetFrameBuffer(), nullptr);
    // The element's rectangle as its buffer would be shown (x 320 to 479, y 268 to 331 from the top left): the
    // plate fills it to each edge and nothing of it shows outside.
    const struct {
        int x, y;
        bool inside;
        const char* where;
    } probes[] = {{321, 269, true, "top left"},     {478, 269, true, "top right"},   {321, 330, true, "bottom left"},
                  {478, 330, true, "bottom right"}, {400, 300, true, "centre"},      {317, 300, false, "left"},
                  {482, 300, false, "right"},       {400, 265, false, "above"},      {400, 334, false, "below"}};
    for (const auto& p : probes) {
        const std::vector<int> seen = Pixel(p.x, p.y);
        const std::string text = std::string(p.where) + " " + std::to_string(seen[0]) + "," + std::to_string(seen[1]) +
                                 "," + std::to_string(seen[2]);
        if (p.inside) {
            // Grey 230 lit at 75 degrees, as in its own buffer.
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[static_cast<size_t>(c)], 60, 8) << text;
        } else {
            EXPECT_EQ(seen, kBlack) << text;
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

namespace {
// The graph's scene: `bars` boxes one unit tall standing on the scaler under the base node, the focus at the middle of
// the axes, label anchors at the axis ends, a camera, and the light turned to shine straight onto the faces seen.
WB_Scene ViewportDisplay::LitGraphScene(int bars) {
    WB_Scene file = LitScene(0.015f, 1.0f, 0.015f);
    WB_SceneLight& sun = file.lights[1];
    sun.vector[0] = 0, sun.vector[1] = 1, sun.vector[2] = 0;  // read as (x, z, -y): along -z
    std::vector<float>& corners = file.meshes[0].parts[0].positions;
    for (size_t i = 1; i < corners.size(); i += 3) corners[i] += 0.5f;
    WB_SceneCamera camera;
    file.cameras.push_back(camera);
    // Name, parent (1 the root, 2 the base, 3 the scaler) and place; bars follow.
    struct Placed {
        std::string name;
        uint16_t parent;
        float x, y, z;
    };
    std::vector<Placed> placed = {{"Master-node", 1, -1.05f, -0.6f, 0.25f}, {"X_Scaler-node", 2, 0, 0, 0},
                                  {"X_Min_Node-node", 2, 0, 0, 0},          {"X_Max_Node-node", 2, 2.1f, 0, 0},
                                  {"Y_Min_Node-node", 2, 0, 0, 0},          {"Y_Max_Node-node", 2, 0, 1.2f, 0},
                                  {"Focus_Node-node", 2, 1.05f, 0.6f, 0},   {"Camera-node", 1, 0, 0, 3.2f}};
    for (int i = 1; i <= bars; ++i) placed.push_back({"Box_" + std::to_string(i) + "-node", 3, 0.03f * static_cast<float>(i - 1), 0, 0});
    uint16_t number = 1;
    for (const Placed& p : placed) {
        WB_SceneNode node;
        node.name = p.name, node.key = WB_SceneNodeKey(++number), node.parent = WB_SceneNodeKey(p.parent);
        node.matrix[12] = p.x, node.matrix[13] = p.y, node.matrix[14] = p.z;
        if (p.name == "Camera-node") node.cameras.push_back(camera.key);
        if (p.name.starts_with("Box_")) node.meshes = {{10, {101}}};
        file.nodes.push_back(node);
    }
    return file;
}
}  // namespace

// Two bars in their fixed colour: the tall one shows at its top's projection, the short one ends well below it.
TEST_F(ViewportDisplay, AGraphDrawsItsBarsAsTallAsTheirValuesWhereItsLabelsAnchorsProject) {
    AddSceneResource(rm, 50, LitGraphScene(2));
    WB_MenuNode node = UI_ShownNode(cID(UILIB_TYPEID::Graph3D, 1), 0, 0, 128, 128);
    node.resource_id = cID(RESOURCE_ZSCENE, 50).GetValue();
    WB_MenuGraphBlock block;
    block.options = cUI_3DGraph::OPT_SCALE_TO_MAX | cUI_3DGraph::OPT_FIXED_COLOUR;
    node.body = WB_BuildMenuGraphBlock({}, block);
    LoadNodes(scene, {node});
    auto* graph = dynamic_cast<cUI_3DGraph*>(scene.FindElementByID(cID(UILIB_TYPEID::Graph3D, 1)));
    ASSERT_NE(graph, nullptr);
    graph->GetStore()->Create_Store(cNDS_Base_Store::INT);
    cBPC_Filter<int32_t>* items = graph->GetStore()->Get_INT_List();
    ASSERT_NE(items, nullptr);
    items->Resize(2);
    items->Add(10);
    items->Add(2);
    ASSERT_EQ(graph->RefreshNDS(), 1);

    ZE_GL().SetViewport(0, 0, kWidth, kHeight);
    for (int frame = 0; frame < 200; ++frame) graph->Render();
    ASSERT_NE(graph->GetMasterNode(), nullptr);
    EXPECT_NEAR(graph->GetCurrentHeight(0), 1.0f, 1e-3f);
    cZE_FrameBuffer_GL* buffer = graph->GetFrameBuffer();
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->GetWidth(), 128);
    const std::vector<uint8_t> pixels = ReadBuffer(*buffer);
    // Red of the texel at (x, y) counted from the top left, as the element shows the buffer.
    const auto red = [&](float x, float y) {
        const int column = static_cast<int>(x), row = 127 - static_cast<int>(y);
        if (column < 0 || column > 127 || row < 0 || row > 127) return -1;
        return static_cast<int>(pixels[static_cast<size_t>((row * 128 + column) * 4)]);
    };
    // The buffer position of a point of bar i, `up` of its drawn height above its foot.
    const auto on_bar = [&](int i, float up, float* at) {
        const float* w = graph->GetBoxNode(i)->GetWorldMatrix().m;
        const float point[3] = {w[12] + up * w[4], w[13] + up * w[5], w[14] + up * w[6]};
        float projected[2];
        graph->GetCamera()->ProjectPoint(point, projected);
        at[0] = 128 * (1 + projected[0]) - 64, at[1] = 64 + 128 * projected[1];
    };
    float tall_top[2], tall_middle[2], short_middle[2];
    on_bar(0, 0.9f, tall_top);
    on_bar(0, 0.5f, tall_middle);
    on_bar(1, 0.5f, short_middle);
    // The plate material's grey 230, lit head on.
    EXPECT_NEAR(red(tall_top[0], tall_top[1]), 230, 8) << "near the tall bar's top";
    EXPECT_NEAR(red(tall_middle[0], tall_middle[1]), 230, 8);
    EXPECT_NEAR(red(short_middle[0], short_middle[1]), 230, 8) << "the short bar's middle";
    EXPECT_LT(tall_top[1], short_middle[1] - 20) << "the tall bar stands higher on the screen";
    EXPECT_EQ(red(short_middle[0], tall_top[1]), 0) << "above the short bar, level with the tall one's top";
    EXPECT_EQ(red(tall_top[0], tall_top[1] - 8), 0) << "above the tall bar";

    // Each label sits at its anchor's place in the drawn picture: x-max right of x-min on the axis, y-max above y-min.
    const auto anchor = [&](int label) {
        const cUI_3DGraphText& text = graph->GetLabel(label);
        return std::pair{text.GetScreenPosition()[0] - text.GetOffset()[0], text.GetScreenPosition()[1] - text.GetOffset()[1]};
    };
    const auto [x_min_x, x_min_y] = anchor(cUI_3DGraph::LABEL_X_MIN);
    const auto [x_max_x, x_max_y] = anchor(cUI_3DGraph::LABEL_X_MAX);
    const auto [y_min_x, y_min_y] = anchor(cUI_3DGraph::LABEL_Y_MIN);
    const auto [y_max_x, y_max_y] = anchor(cUI_3DGraph::LABEL_Y_MAX);
    EXPECT_GT(x_max_x, x_min_x + 64) << "x-max to the right";
    EXPECT_NEAR(x_max_y, x_min_y, 0.5f);
    EXPECT_LT(y_max_y, y_min_y - 40) << "y-max above";
    EXPECT_NEAR(y_max_x, y_min_x, 0.5f);
    // The base's anchor is the tall bar's foot: lit just above it, dark just below.
    EXPECT_NEAR(red(x_min_x, x_min_y - 2), 230, 8) << x_min_x << "," << x_min_y;
    EXPECT_EQ(red(x_min_x, x_min_y + 2), 0);
    // The y-max anchor stands a fifth above the full bar's top, which is drawn one unit above the foot.
    float full_top[2];
    on_bar(0, 1.0f, full_top);
    EXPECT_NEAR(y_max_y - x_min_y, 1.2f * (full_top[1] - x_min_y), 1.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

}  // namespace KT_UNITY_FILE
}  // namespace
