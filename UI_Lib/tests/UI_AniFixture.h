/** @file UI_AniFixture.h A sequence on one element of a scene, for the animation commands' tests. */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "UI_Fakes.h"
#include "UI_TypeIDs.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cUI_Ani_Sys.h"
#include "cUI_Base.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// Puts one geometry element at the top level of a scene and ties an animation sequence to it, so a
// test can turn record bytes into a command and examine it. SetUp links the fakes and makes the
// scene current before it adds the element and hands it to the sequence. Records built with Floats
// go through ReadOne into that one sequence.
class AniCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        UI_SetSceneLink(&link);
        ui.SetFlow(&flow);
        ui.SetReadyCheck(&ready);
        ui.SetCurrentScene(&scene);
        element = Add(new cUI_Base(), cID(UILIB_TYPEID::Geometry, 5));
        sequence.SetElement(element);
    }
    // The link is a member of the fixture, so the global pointer to it is dropped before the
    // member is destroyed.
    void TearDown() override { UI_SetSceneLink(nullptr); }
    // A top-level element of the scene.
    template <class T>
    T* Add(T* e, cID id) {
        e->SetElementID(id);
        e->SetScene(&scene);
        scene.GetElements().push_back(e);
        return e;
    }
    // Reads one command record through the stream.
    cUI_Ani* ReadOne(const std::vector<uint8_t>& record) {
        const std::vector<uint8_t> stream = WB_BuildAniStream({record});
        cBPC_Reader file(stream.data(), stream.size());
        // The count stands in front of the records and has to be taken off the stream before Read
        // sees them.
        const uint32_t count = file.U32("count");
        EXPECT_TRUE(sequence.Read(file, count)) << file.Why();
        return sequence.GetCommand(sequence.GetCommandCount() - 1);
    }
    static std::vector<uint8_t> Floats(std::initializer_list<float> values, std::vector<uint8_t> tail = {}) {
        std::vector<uint8_t> out;
        for (float v : values) {
            uint8_t b[4];
            std::memcpy(b, &v, 4);
            out.insert(out.end(), b, b + 4);
        }
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    }

    FakeSceneLink link;
    FakeFlow flow;
    FakeReadyCheck ready;
    cUI_System ui;
    cUI_Scene scene;
    cUI_Base* element = nullptr;
    cUI_Ani_Sys sequence;
};
