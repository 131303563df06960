/** @file cUIWGT_display_test.cpp A widget rendered into its frame buffer and shown by a picture, and the drag icon. */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TestFolder.h"
#include "UI_Fakes.h"
#include "UI_LanguageFolder.h"
#include "UI_NameHash.h"
#include "UI_TypeIDs.h"
#include "WB_ImageWriters.h"
#include "WB_MenuWriter.h"
#include "WB_WidgetWriter.h"
#include "ZPlaneFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cNDS_Prime.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cUIP_DragIcon.h"
#include "cUIWGT_CoreLink.h"
#include "cUIWGT_System.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Texture.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"

// X11's headers come last: they define macros (KeyPress, None) that clash with names of the UI.
#include <GL/glx.h>

#include "LayerShading.h"
#include "UI_DisplayWindow.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// Solid quads take their colour, textured ones the page times the colour.
const char* const kFragment =
    "#version 120\n"
    "uniform sampler2D page;\n"
    "void main() { gl_FragColor = gl_TexCoord[2].x > 0.5 ? texture2D(page, gl_TexCoord[0].xy) * gl_Color : gl_Color; }\n";

// The scene's layers on the window, as the engine's link draws them.
class LayerLink : public ScissorLink {
public:
    void PrepareLayers(cUI_Scene& scene) override {
        scene.GetLayerSystem().RebuildStatic();
        scene.GetLayerSystem().AssignBatch(&UI_DragIcon());
    }
    void AssignToLayer(cUI_Scene& scene, cUI_Base& element) override { scene.GetLayerSystem().AssignBatch(&element); }
    void DrawLayers(cUI_Scene& scene) override { scene.GetLayerSystem().Draw(); }
};

class NoStrings : public cUIWGT_Strings {
public:
    int32_t Initialise(const char*) override { return 1; }
    const char* Get_String(int32_t) const override { return UIWGT_NOT_LOCALISED; }
};

class UserCore : public cUIWGT_CoreLink {
public:
    bool HasCurrentUser() const override { return true; }
    std::unique_ptr<cUIWGT_Strings> NewStrings() override { return std::make_unique<NoStrings>(); }
};

constexpr uint16_t kWidgetMenu = 21;
// The widget's Master: a red 64 x 32 poly far from the layout's corner.
constexpr int kMasterX = 600, kMasterY = 400, kMasterW = 64, kMasterH = 32;
// Where the picture showing the widget stands, and where the pointer is while dragging.
constexpr int kPictureX = 300, kPictureY = 200;
constexpr int kPointerX = 900, kPointerY = 500;

const std::vector<int> kRed{255, 0, 0};
const std::vector<int> kBlue{0, 0, 255};

void ExpectNear(const std::vector<int>& seen, const std::vector<int>& wanted, const char* where) {
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], wanted[c], 8) << where << " channel " << c;
}

class WidgetDisplay : public UI_DisplayTest {
protected:
    void SetUp() override {
        UI_DisplayTest::SetUp();
        if (HasFatalFailure()) return;
        UI_SetSceneLink(&layer_link);
        BPC_System().SetQuality(BPC_QUALITY_MEDIUM);
        UI_UseLanguageFolder(folder);
        if (HasFatalFailure()) return;
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        cUIWGT_System::SetCoreLink(&core);
    }
    void TearDown() override {
        UI_DragIcon().Reset();
        system.reset();
        for (cUI_Scene* s : {&screen, &widget}) {
            s->GetLayerSystem().ReleaseBuffers();
            s->Reset();
        }
        cUIWGT_System::SetCoreLink(nullptr);
        rm.Reset();
        BPC_Paths().Clear();
        UI_DisplayTest::TearDown();
    }
    const char* Fragment() const override { return kFragment; }
    // Widget 1 is the menu whose Master is the red poly.
    void LoadWidget() {
        WB_MenuLayer solid;
        solid.layer = 10;
        solid.dynamic_capacity = 4;
        WB_MenuNode master = UI_ShownNode(cID(K::Poly, 1), kMasterX, kMasterY, kMasterW, kMasterH);
        master.name_hash = UI_NameHash("Master");
        master.update_mode = 2;
        for (auto& corner : master.colours) {
            corner[0] = 255;  // alpha, red, green, blue
            corner[1] = 255;
            corner[2] = 0;
            corner[3] = 0;
        }
        LoadNodes(widget, {master}, {solid}, "widget.mnb");
        if (HasFatalFailure()) return;
        cRM_Resource* r = rm.CreateResource(1, kWidgetMenu, RESOURCE_UIMENU, "widget.mnb");
        ASSERT_NE(r, nullptr);
        r->SetLoaded(&widget);
        WB_WidgetRecord record;
        record.number = 1;
        record.menu_item = kWidgetMenu;
        ASSERT_TRUE(WB_WriteWidgetFiles(folder.Path("english") + "/", {record}, {"none"}));
        system = std::make_unique<cUIWGT_System>();
        ASSERT_EQ(system->Initialise(), BPC_ERR_OK);
    }
    // The screen: a picture showing widget 1, and the drag icon's layer.
    void LoadMain() {
        WB_MenuLayer top;
        top.layer = cUIP_DragIcon::LAYER;
        top.batches = {{cUIP_DragIcon::PLANE_KEY, 0, 4}};
        WB_MenuNode shown = UI_ShownNode(cID(K::Texture, 1), kPictureX, kPictureY, 16, 16);
        const float whole[4] = {0, 0, 1, 1};
        shown.body = WB_BuildMenuTextureBlock(whole, 0);
        shown.update_mode = 2;  // drawn anew each frame, as a picture the data stores fill is
        shown.plane_key = 11001;
        LoadNodes(screen, {shown}, {UI_PictureLayer(), top}, "screen.mnb");
        if (HasFatalFailure()) return;
        picture = dynamic_cast<cUI_Texture*>(screen.FindElementByID(cID(K::Texture, 1)));
        ASSERT_NE(picture, nullptr);
        cUI_Picture widget_picture;
        widget_picture.words[1] = static_cast<int32_t>(cID(K::Widget, 1).GetValue());
        ASSERT_EQ(picture->OnSetBitmap(widget_picture), 1);
        ui.SetCurrentScene(&screen);
    }
    // One frame as the front end draws it: the screen, then the widgets that asked to be rendered.
    void Frame() {
        ClearView();
        screen.Draw();
        system->RenderDirtyWidgets();
        glFinish();
    }

    LayerLink layer_link;
    UserCore core;
    TestFolder folder;
    QualitySettings settings;
    cZE_Texture page;
    cRM_System rm;
    cUI_Scene widget;
    cUI_Scene screen;
    std::unique_ptr<cUIWGT_System> system;
    cUI_Texture* picture = nullptr;
};
}  // namespace

TEST_F(WidgetDisplay, MastersPolyFillsItsBufferAndThePictureShowsIt) {
    LoadWidget();
    LoadMain();
    Frame();  // the picture asks for the widget; the widgets render
    cUIWGT_Widget* w = system->FindWidget(cID(K::Widget, 1));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->IsReady());
    const cZE_FrameBuffer_GL* buffer = w->GetFrameBuffer();
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->GetWidth(), kMasterW);
    ASSERT_EQ(buffer->GetHeight(), kMasterH);
    EXPECT_EQ(display.GetWidth(), kWidth) << "the display's size comes back";
    EXPECT_EQ(display.GetHeight(), kHeight);

    // Drawn at its own size: the poly reaches every corner of the buffer, opaque.
    const std::vector<uint8_t> pixels = ReadBuffer(*buffer);
    const struct {
        int x, y;
        const char* where;
    } corners[] = {{0, 0, "first corner"},
                   {kMasterW - 1, 0, "second corner"},
                   {0, kMasterH - 1, "third corner"},
                   {kMasterW - 1, kMasterH - 1, "last corner"},
                   {kMasterW / 2, kMasterH / 2, "centre"}};
    for (const auto& c : corners) {
        const uint8_t* px = &pixels[static_cast<size_t>((c.y * kMasterW + c.x) * 4)];
        ExpectNear({px[0], px[1], px[2]}, kRed, c.where);
        EXPECT_NEAR(px[3], 255, 8) << c.where;
    }

    // The next frame the picture shows the buffer at the buffer's size.
    Frame();
    ExpectNear(Pixel(kPictureX, kPictureY), kRed, "the picture's centre");
    ExpectNear(Pixel(kPictureX - kMasterW / 2 + 1, kPictureY - kMasterH / 2 + 1), kRed, "its first corner");
    ExpectNear(Pixel(kPictureX + kMasterW / 2 - 2, kPictureY + kMasterH / 2 - 2), kRed, "its last corner");
    EXPECT_EQ(Pixel(kPictureX - kMasterW / 2 - 3, kPictureY), kBlack) << "beside the picture";
    EXPECT_EQ(Pixel(kPictureX, kPictureY + kMasterH / 2 + 3), kBlack) << "below the picture";
    EXPECT_EQ(Pixel(kMasterX, kMasterY), kBlack) << "the widget's own layout is not drawn on the screen";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(WidgetDisplay, TheDragIconShowsItsRegionOfPageTwoAtThePointer) {
    // Page 2: red, the icon's 33 x 33 region blue.
    constexpr int kPage = 512;
    std::vector<uint8_t> pixels(static_cast<size_t>(kPage * kPage * 4), 0);
    for (int y = 0; y < kPage; ++y)
        for (int x = 0; x < kPage; ++x) {
            uint8_t* p = &pixels[static_cast<size_t>((y * kPage + x) * 4)];
            const bool icon = x >= 182 && x <= 214 && y >= 286 && y <= 318;
            p[icon ? 2 : 0] = 255;
            p[3] = 255;
        }
    const std::string path = folder.Path() + "/page2.png";
    ASSERT_TRUE(WB_WritePNG(path.c_str(), pixels.data(), kPage, kPage, 4));
    ASSERT_EQ(page.LoadFromFile(path.c_str(), 0), BPC_ERR_OK);
    cRM_Resource* r = rm.CreateResource(1, cUIP_DragIcon::PAGE, RESOURCE_TEXPAGE, "page2.tpg");
    ASSERT_NE(r, nullptr);
    r->SetLoaded(&page);
    LoadWidget();
    LoadMain();
    Frame();

    cUIP_DragIcon& icon = UI_DragIcon();
    icon.Show(picture);
    icon.GetTransform()[12] = kPointerX;
    icon.GetTransform()[13] = kPointerY;
    Frame();
    ExpectNear(Pixel(kPointerX, kPointerY), kBlue, "at the pointer");
    ExpectNear(Pixel(kPointerX - 14, kPointerY - 14), kBlue, "near its first corner");
    ExpectNear(Pixel(kPointerX + 14, kPointerY + 14), kBlue, "near its last corner");
    EXPECT_EQ(Pixel(kPointerX - 20, kPointerY), kBlack) << "left of the icon";
    EXPECT_EQ(Pixel(kPointerX, kPointerY + 20), kBlack) << "below the icon";

    // Let go: the icon is gone the next frame.
    icon.Reset();
    Frame();
    EXPECT_EQ(Pixel(kPointerX, kPointerY), kBlack);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

}  // namespace KT_UNITY_FILE
}  // namespace
