/** @file cLS_UI_display_test.cpp A script colours and fills a text and hides a picture; one frame in a real window shows it. */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LS_ScriptTable.h"
#include "TestFolder.h"
#include "UI_Fakes.h"
#include "UI_NameHash.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_ImageWriters.h"
#include "WB_MenuWriter.h"
#include "cBPC_CharMap.h"
#include "cRM_Resource.h"
#include "cRM_System.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "cUI_Texture.h"
#include "cZE_Texture.h"
#include "UI_DisplayWindow.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// The game's VM with the bindings, started and stopped by the display fixture.
class LuaStarter : public ls_test::LS_Session {
public:
    // Test leaves this pure virtual; the empty body allows an object of this class to be a plain
    // member of another fixture.
    void TestBody() override {}
    // The test framework calls SetUp only on the test it runs, not on a member, so the owning
    // fixture has to call Start and Stop itself.
    void Start() {
        SetUp();
        Initialise();
    }
    void Stop() { TearDown(); }
    // On failure Lua leaves its message on top of the stack, which is what the assertion prints.
    static void Run(const char* script) { ASSERT_EQ(luaL_dostring(State(), script), 0) << lua_tostring(State(), -1); }
    // A light userdata is a bare pointer that Lua neither owns nor collects, so the object has to
    // outlive the scripts' use of the name.
    static void SetHandle(const char* name, void* address) {
        lua_pushlightuserdata(State(), address);
        lua_setglobal(State(), name);
    }
};

class ScriptedMenuDisplay : public UI_DisplayTest {
protected:
    void SetUp() override {
        UI_DisplayTest::SetUp();
        // A fatal assertion leaves only the function it stands in, so a failure inside the base
        // SetUp has to be looked for here.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(UI_LoadWesternMap());
        lua.Start();
        if (HasFatalFailure()) return;
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        font = std::make_unique<UI_TestFont>();
        // A 16 x 16 picture, all red.
        std::vector<uint8_t> pixels(16 * 16 * 4, 0);
        // Sets the first and fourth byte of each pixel, red and alpha, and leaves green and blue
        // at 0.
        for (size_t i = 0; i < pixels.size(); i += 4) pixels[i] = pixels[i + 3] = 255;
        const std::string path = folder.Path() + "/picture.png";
        ASSERT_TRUE(WB_WritePNG(path.c_str(), pixels.data(), 16, 16, 4));
        ASSERT_EQ(picture.LoadFromFile(path.c_str(), 0), BPC_ERR_OK);
        cRM_Resource* r = rm.CreateResource(1, 700, RESOURCE_ZTEXTURE, "picture.png");
        ASSERT_NE(r, nullptr);
        // The resource now points at a member of this fixture; TearDown takes it out again.
        r->SetLoaded(&picture);
    }
    void TearDown() override {
        UI_DisplayTest::TearDown();
        // Detaches the picture before the resource system is reset, as the fixture owns it. The
        // resource can be absent if SetUp stopped early, hence the test.
        if (cRM_Resource* r = rm.FindResource(cID(RESOURCE_ZTEXTURE, 700))) r->SetLoaded(nullptr);
        font.reset();
        rm.Reset();
        lua.Stop();
        cBPC_CharMap::Free();
    }
    // A white text of no string with a box 40 wide at (20, 14), and the picture at (44, 40).
    void LoadMenu() {
        WB_MenuLayer layer;
        layer.layer = 10;
        layer.batches = {{11001, 16, 0}, {11002, 16, 0}};
        WB_MenuNode text = UI_ShownNode(cID(UILIB_TYPEID::Text, 1), 20, 14, 40, 16);
        text.name_hash = UI_NameHash("label");
        WB_MenuTextBlock block;
        block.font_id = font->ID().GetValue();
        block.line_height = 12;
        text.body = WB_BuildMenuTextBlock(block);
        WB_MenuNode shown = UI_ShownNode(cID(UILIB_TYPEID::Texture, 2), 44, 40, 0, 0);
        // The script looks the picture up by this name, so the hash has to be made from the same
        // word.
        shown.name_hash = UI_NameHash("picture");
        shown.resource_id = cID(RESOURCE_ZTEXTURE, 700).GetValue();
        const float whole[4] = {0, 0, 1, 1};
        shown.body = WB_BuildMenuTextureBlock(whole, 0);
        LoadNodes(scene, {text, shown}, {layer});
        label = dynamic_cast<cUI_Text*>(scene.FindElementByID(cID(UILIB_TYPEID::Text, 1)));
        ASSERT_NE(label, nullptr);
        LuaStarter::SetHandle("label", label);
    }
    void DrawFrame() {
        AssignLayers(scene);
        // Without clearing, the red pixels of the previous frame would remain where the picture is
        // now hidden.
        ClearView();
        scene.GetLayerSystem().Draw();
        glFinish();
    }

    LuaStarter lua;
    QualitySettings settings;
    cRM_System rm;
    TestFolder folder;
    // Declared after rm and so destroyed before it, which is one more reason to detach it in
    // TearDown.
    cZE_Texture picture;
    std::unique_ptr<UI_TestFont> font;
    // Points into the scene and is not owned; null until LoadMenu has run.
    cUI_Text* label = nullptr;
};

TEST_F(ScriptedMenuDisplay, TheScriptsTextColourShowsAndTheHiddenPictureLeavesTheBackground) {
    LoadMenu();
    DrawFrame();
    // Proves the picture really was drawn, so that black at the same place later can only come
    // from hiding it.
    ASSERT_EQ(Pixel(44, 40), (std::vector<int>{255, 0, 0})) << "the picture shows before the script runs";
    // The colour here is red, green, blue, alpha, so 0, 255, 0, 255 is opaque green.
    LuaStarter::Run("local picture = cUI_GetItemByName(label, 'picture') "
                    "cUI_Text_SetString(label, 'ab') cUI_SetColour(label, 0, 255, 0, 255) cUI_SetActive(picture, false)");
    DrawFrame();
    // The glyphs stand on the text's origin: 'a' 8 wide, then a gap of 2 before 'b'.
    const int x = static_cast<int>(label->GetTransform()[12]);
    const int y = static_cast<int>(label->GetTransform()[13]);
    // Sample points, 5 pixels above the origin: 3 lies within the 8 of 'a', 13 is 3 into 'b',
    // which starts at 8 + 2 = 10, and 25 is past both glyphs.
    EXPECT_EQ(Pixel(x + 3, y - 5), kGreen) << "inside 'a' at " << x << ", " << y;
    EXPECT_EQ(Pixel(x + 13, y - 5), kGreen) << "inside 'b'";
    EXPECT_EQ(Pixel(x + 25, y - 5), kBlack) << "after the text";
    // The middle and two points 6 pixels off it both ways, all within the 8 pixels a 16 x 16
    // picture reaches from its centre.
    for (const auto& [px, py] : {std::pair{44, 40}, std::pair{38, 34}, std::pair{50, 46}})
        EXPECT_EQ(Pixel(px, py), kBlack) << "the hidden picture at " << px << ", " << py;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace
