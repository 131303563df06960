/** @file UI_WidgetFixture.h A menu of 3D widgets on the recording GL, with their scene resources and a present clock. */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "RM_SceneLoaders.h"
#include "UI_Fakes.h"
#include "UI_SceneFixtures.h"
#include "WB_MenuWriter.h"
#include "ZPlaneFixtures.h"
#include "cBPC_TypeID_System.h"
#include "cRM_System.h"
#include "cUI_ElementKinds.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"

// A display whose present time the test moves.
class UI_ClockDisplay : public zplane::SizedDisplay {
public:
    UI_ClockDisplay() : SizedDisplay(640, 480) {}
    void PresentAt(double seconds) {
        previous_present = last_present;
        last_present = seconds;
    }
    void SetFrameTimeScale(float scale) { frame_time_scale = scale; }
};

// Warnings and debug prints, caught while a test runs.
inline std::vector<std::string>& UI_CaughtPrints() {
    static std::vector<std::string> prints;
    return prints;
}
inline size_t UI_CountCaught(const char* text) {
    size_t n = 0;
    for (const std::string& w : UI_CaughtPrints()) n += w.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// `Link` stands in for the scene link; a test that watches frame buffers being made brings its own.
template <class Link = FakeSceneLink>
class UI_WidgetTestOf : public zplane::RecordingTest {
protected:
    void SetUp() override {
        zplane::RecordingTest::SetUp();
        // Scene nodes take their IDs from the type registry.
        ASSERT_EQ(types.Initialise(), BPC_ERR_OK);
        UI_ClearElementKinds();
        UI_SetSceneLink(&link);
        ui.SetWindowSize(640, 480);
        ui.SetCurrentScene(&scene);
        rm.SetSettings(&settings);
        ASSERT_EQ(rm.Initialise(), BPC_ERR_OK);
        rm.SetCallbacks(RESOURCE_ZSCENE, nullptr, ZScene_Unload, ZScene_CreateInstance, 0);
        UI_CaughtPrints().clear();
        saved_output = BPC_DebugOutput;
        BPC_DebugOutput = [](const char* text) { UI_CaughtPrints().emplace_back(text); };
    }
    void TearDown() override {
        BPC_DebugOutput = saved_output;
        scene.Reset();
        rm.Reset();
        UI_SetSceneLink(nullptr);
        UI_ClearElementKinds();
        zplane::RecordingTest::TearDown();
    }
    // A widget node of `kind` showing the scene resource `scene_number` (0: none), with its record `body`.
    static WB_MenuNode WidgetNode(uint16_t kind, uint16_t item, uint16_t scene_number, std::vector<uint8_t> body) {
        WB_MenuNode n;
        n.id = cID(kind, item).GetValue();
        n.flags = (1u << 1) | (1u << 2);  // active, visible
        n.x = 70.0f * item;
        n.width = 64;
        n.height = 64;
        n.resource_id = scene_number != 0 ? cID(RESOURCE_ZSCENE, scene_number).GetValue() : 0;
        n.body = std::move(body);
        return n;
    }
    void LoadMenu(const std::vector<WB_MenuNode>& nodes) {
        WB_Menu file;
        WB_MenuLayer layer;
        layer.layer = 10;
        layer.dynamic_capacity = 8;
        layer.static_capacity = 8;
        file.layers.push_back(layer);
        file.nodes = nodes;
        image = WB_BuildMenuFile(file);
        ASSERT_EQ(scene.LoadMenuImage(image.data(), image.size(), "widgets.mnb"), 1);
    }

    cBPC_TypeID_System types;
    Link link;
    cUI_System ui;
    QualitySettings settings;
    cRM_System rm;
    cUI_Scene scene;
    UI_ClockDisplay display;
    std::vector<uint8_t> image;
    BPC_OutputFunction saved_output = nullptr;
};

using UI_WidgetTest = UI_WidgetTestOf<>;
