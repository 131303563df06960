/** @file UI_EventFixture.h One element of a scene with an event system of its own, for the event block and sequence tests. */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "UI_Fakes.h"
#include "UI_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cUI_Base.h"
#include "cUI_Event_Sys.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

class EventElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        UI_SetSceneLink(&link);
        element = new cUI_Base();
        element->SetElementID(cID(UILIB_TYPEID::Geometry, 3));
        element->SetScene(&scene);
        scene.GetElements().push_back(element);
        events = new cUI_Event_Sys(element);
        element->SetEventSystem(events);
    }
    void TearDown() override {
        UI_SetSceneLink(nullptr);
        BPC_Error().ResetForTests();
    }
    // `count` blocks read from `bytes` into the element's system.
    bool Read(const std::vector<uint8_t>& bytes, int32_t count) {
        cBPC_Reader file(bytes.data(), bytes.size());
        return events->ReadBlocks(file, count);
    }

    FakeSceneLink link;
    cUI_System ui;
    cUI_Scene scene;
    cUI_Base* element = nullptr;
    cUI_Event_Sys* events = nullptr;
};
