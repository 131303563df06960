/** @file LS_UIScene.h The game's VM with the bindings over a small menu the test writes: a parent with two children, a
 * text, a picture and a viewport showing a two-node scene, on the recording GL. */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LS_ScriptTable.h"
#include "RM_SceneLoaders.h"
#include "RecordingGL.h"
#include "UI_Fakes.h"
#include "UI_NameHash.h"
#include "UI_SceneFixtures.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cRM_System.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_GL.h"
#include "cZE_Texture.h"

namespace ls_test {

// Elements by item number; the scripts know them as globals of their names.
enum : uint16_t { kParent = 1, kKidA = 2, kKidB = 3, kLabel = 4, kPicture = 5, kView = 6 };
// The number ties two places together: SetUp adds the scene resource under it and the view node's
// resource_id asks for it, so both must use this constant.
constexpr uint16_t kSceneNumber = 40;
// Serves both as the texture's GL name and as its resource number, by which TearDown finds the
// resource again.
constexpr uint16_t kTextureNumber = 60;

// The base session supplies the VM, the print capture and the folder; this class adds GL, UI and
// resources around it, then puts each menu element's address into a Lua global, so that a row such
// as those RunTable takes can name it.
class LS_UISession : public LS_Session {
protected:
    void SetUp() override {
        LS_Session::SetUp();
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        gl.Take();
        // The font's page is a texture: it needs the GL first.
        font = std::make_unique<UI_TestFont>();
        UI_ClearElementKinds();
        UI_SetSceneLink(&link);
        ui.SetWindowSize(640, 480);
        flow.open_menus = 1;
        ui.SetFlow(&flow);
        ui.SetReadyCheck(&ready);
        ui.SetCurrentScene(&scene);
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        rm.SetCallbacks(RESOURCE_ZSCENE, nullptr, ZScene_Unload, ZScene_CreateInstance, 0);
        AddSceneResource(rm, kSceneNumber, NamedWidgetScene({"ball", "spot"}));
        texture.AdoptGLName(kTextureNumber, 32, 16);
        cRM_Resource* t = rm.CreateResource(1, kTextureNumber, RESOURCE_ZTEXTURE, "crest.dds");
        ASSERT_NE(t, nullptr);
        t->SetLoaded(&texture);
        // Kept before any script runs, because the flag is a process-wide global that would
        // otherwise carry a test's change into the next test.
        saved_clickable = UI_GlobalClickable;
        Initialise();
        // after(set(...), get(...)): the results of what follows the first call.
        Run("function after(_, ...) return ... end");
        LoadMenu();
    }
    // Undoes SetUp roughly backwards: the scene goes while its resources, link and font still
    // exist, and the base comes last because it resets the VM and expects the thread lock count to
    // be zero.
    void TearDown() override {
        UI_GlobalClickable = saved_clickable;
        scene.Reset();
        // The resource points at this fixture's own texture member, so the pointer is taken out
        // before the resources are reset. The lookup finds nothing if SetUp stopped before
        // creating it.
        if (cRM_Resource* t = rm.FindResource(cID(RESOURCE_ZTEXTURE, kTextureNumber))) t->SetLoaded(nullptr);
        rm.Reset();
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        font.reset();
        ZE_GL().ResetCache();
        LS_Session::TearDown();
    }

    // The item number gives both the id and the position: kLabel, 4, lands at x = 80. A parent of
    // 0 means none, and any other is taken to be a Poly, so an element of another kind can't be
    // named as parent here.
    static WB_MenuNode Node(uint16_t kind, uint16_t item, const char* name, uint16_t parent = 0) {
        WB_MenuNode n;
        n.id = cID(kind, item).GetValue();
        if (parent != 0) n.parent_id = cID(UILIB_TYPEID::Poly, parent).GetValue();
        n.flags = (1u << 1) | (1u << 2);  // active, visible
        n.x = 20.0f * item;
        n.y = 40;
        n.width = 100;
        n.height = 30;
        n.name_hash = UI_NameHash(name);
        return n;
    }
    // A Lua block of the id naming the function.
    static void AddLuaBlock(WB_MenuNode& n, uint32_t id, const char* function) {
        // The name sits in a fixed field of 128 zero bytes. The copy leaves out the terminator and
        // relies on the zeros behind it, so a name may have at most 127 characters.
        std::vector<uint8_t> name(128, 0);
        std::memcpy(name.data(), function, std::strlen(function));
        const std::vector<uint8_t> block = WB_BuildMenuEventBlock(id, 1, name);
        // Appended, so a body the node needs for its own kind must be set before this call; the
        // count has to rise with each block.
        n.body.insert(n.body.end(), block.begin(), block.end());
        ++n.event_blocks;
    }
    // With `block`, the parent, its children and the label carry a Lua block 305 that calls it.
    void LoadMenu(const char* block = nullptr) {
        std::vector<WB_MenuNode> nodes = {Node(UILIB_TYPEID::Poly, kParent, "parent"),
                                          Node(UILIB_TYPEID::Poly, kKidA, "kid_a", kParent),
                                          Node(UILIB_TYPEID::Poly, kKidB, "kid_b", kParent)};
        WB_MenuNode label = Node(UILIB_TYPEID::Text, kLabel, "label");
        WB_MenuTextBlock text;
        text.font_id = font->ID().GetValue();
        label.body = WB_BuildMenuTextBlock(text);
        nodes.push_back(label);
        // Done while the list holds just the four nodes meant to carry the block; the picture and
        // the view are pushed afterwards and stay without one.
        if (block != nullptr)
            for (WB_MenuNode& n : nodes) AddLuaBlock(n, 305, block);
        WB_MenuNode picture = Node(UILIB_TYPEID::Texture, kPicture, "picture");
        const float uv[4] = {0, 0, 1, 1};
        picture.body = WB_BuildMenuTextureBlock(uv, 0);
        nodes.push_back(picture);
        WB_MenuNode view = Node(UILIB_TYPEID::PCViewPort, kView, "view");
        view.resource_id = cID(RESOURCE_ZSCENE, kSceneNumber).GetValue();
        view.body = WB_BuildMenuViewportBlock({});
        nodes.push_back(view);
        WB_Menu file;
        WB_MenuLayer layer;
        layer.layer = 10;
        layer.dynamic_capacity = 16;
        layer.static_capacity = 16;
        file.layers.push_back(layer);
        file.nodes = nodes;
        image = WB_BuildMenuFile(file);
        ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "bindings.mnb"), 1);
        Printed().clear();
        // Indexed by item - 1, so the order must follow the enum.
        const char* names[] = {"parent", "kid_a", "kid_b", "label", "picture", "view"};
        for (uint16_t item = kParent; item <= kView; ++item) {
            ASSERT_NE(Element(item), nullptr) << names[item - 1];
            SetHandle(names[item - 1], Element(item));
        }
        // A null light userdata is not nil: Describe writes it as "null handle", which lets a row
        // test a null address apart from a missing argument.
        SetHandle("nullh", nullptr);
    }
    // Takes items 1 to 6 only. The kind is part of the id, so this table must agree with the kinds
    // LoadMenu gives: item 4 looks up Text 4, the label.
    cUI_Base* Element(uint16_t item) {
        const uint16_t kinds[] = {UILIB_TYPEID::Poly, UILIB_TYPEID::Poly, UILIB_TYPEID::Poly,
                                  UILIB_TYPEID::Text, UILIB_TYPEID::Texture, UILIB_TYPEID::PCViewPort};
        return scene.FindElementByID(cID(kinds[item - 1], item));
    }
    // Lua holds the bare address and neither owns the object nor keeps it alive.
    static void SetHandle(const char* name, void* address) {
        lua_pushlightuserdata(State(), address);
        lua_setglobal(State(), name);
    }
    // Values the chunk returns would stay on the Lua stack, so pass scripts that return nothing.
    static void Run(const char* script) {
        ASSERT_EQ(luaL_dostring(State(), script), 0) << lua_tostring(State(), -1);
    }

    // Declared first and so destroyed last, after the members below it.
    RecordingGL gl;
    std::unique_ptr<UI_TestFont> font;
    FakeSceneLink link;
    FakeFlow flow;
    FakeReadyCheck ready;
    cUI_System ui;
    QualitySettings settings;
    cRM_System rm;
    cZE_Texture texture;
    cUI_Scene scene;
    std::vector<uint8_t> image;
    // The 1 is what TearDown writes back if SetUp stops at a failed assertion before saving the
    // real value.
    uint32_t saved_clickable = 1;
};

}  // namespace ls_test
