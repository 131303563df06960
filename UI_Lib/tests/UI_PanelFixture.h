/** @file UI_PanelFixture.h Panels of a menu on the recording GL: their texture pages, the scene, the quads drawn. */
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "UI_Fakes.h"
#include "UI_TestFont.h"
#include "WB_MenuWriter.h"
#include "cRM_System.h"
#include "cUI_Base.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"
#include "cZE_Texture.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

// One quad as drawn: its top-left corner and size in the element's own pixels, and its first texture corner.
struct UI_PanelQuad {
    float x0, y0, width, height, u0, v0;
};

// The file with one to four random edits: a byte changed, the tail cut off, or a word overwritten.
inline std::vector<uint8_t> UI_MutatedFile(const std::vector<uint8_t>& good, std::mt19937& random) {
    std::vector<uint8_t> bad = good;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < edits && !bad.empty(); ++i) {
        switch (random() % 3) {
            case 0: bad[random() % bad.size()] = static_cast<uint8_t>(random()); break;
            case 1: bad.resize(random() % bad.size()); break;
            default:
                if (bad.size() >= 4) BPC_PutU32(bad.data() + (random() % (bad.size() / 4)) * 4, static_cast<uint32_t>(random()));
        }
    }
    return bad;
}

// A menu with one layer (10) of three texture batches.
inline WB_Menu UI_PanelMenu() {
    WB_Menu menu;
    menu.strings = {""};
    WB_MenuLayer layer;
    layer.layer = 10;
    layer.dynamic_capacity = layer.static_capacity = 4;
    layer.batches = {{11001, 8, 8}, {11002, 8, 8}, {11003, 8, 8}};
    menu.layers.push_back(layer);
    return menu;
}

class UI_PanelTest : public UI_DefaultFontTest {
protected:
    void SetUp() override {
        UI_DefaultFontTest::SetUp();
        if (HasFatalFailure()) return;
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        UI_SetSceneLink(&link);
        ui.SetDataStores(&stores);
    }
    void TearDown() override {
        scene.Reset();
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        rm.Reset();
        UI_DefaultFontTest::TearDown();
    }
    // Texture page `number` of the current set, `size` pixels square.
    void Page(uint16_t number, cZE_Texture& texture, int32_t size) {
        texture.AdoptGLName(70u + number, size, size);
        cRM_Resource* r = rm.CreateResource(1, number, RESOURCE_TEXPAGE, ("t" + std::to_string(number) + ".tpg").c_str());
        ASSERT_NE(r, nullptr);
        r->SetLoaded(&texture);
    }
    int32_t LoadMenu(const WB_Menu& menu) {
        const std::vector<uint8_t> image = WB_BuildMenuFile(menu);
        return scene.LoadMenuImage(image.data(), image.size(), "panels.mnb");
    }
    // The element placed and in its batch, ready to draw.
    template <class T>
    T* Placed(T* e) {
        if (e == nullptr) return nullptr;
        e->UpdateTree(0, nullptr, nullptr, nullptr, nullptr);
        scene.GetLayerSystem().RebuildStatic();
        scene.GetLayerSystem().AssignBatch(e);
        return e;
    }
    std::vector<UI_PanelQuad> Quads(const cZE_Primitive& p) {
        std::vector<UI_PanelQuad> out;
        if (p.GetDynamicBuffer() == 0) return out;
        const std::vector<uint8_t>& bytes = gl.buffers[p.GetDynamicBuffer()];
        constexpr size_t kQuad = 4 * ZE_ZPLANE_VERTEX_BYTES;
        for (size_t at = 0; at + kQuad <= bytes.size(); at += kQuad) {
            const auto f = [&](size_t vertex, size_t k) {
                return BPC_GetF32(bytes.data() + at + vertex * ZE_ZPLANE_VERTEX_BYTES + 4 * k);
            };
            out.push_back({f(0, 0), f(0, 1), f(2, 0) - f(0, 0), f(2, 1) - f(0, 1), f(0, 4), f(0, 5)});
        }
        return out;
    }
    QualitySettings settings;
    cRM_System rm;
    FakeSceneLink link;
    FakeDataStores stores;
    cUI_System ui;
    cUI_Scene scene;
};
