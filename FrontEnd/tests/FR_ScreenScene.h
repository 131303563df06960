/** @file FR_ScreenScene.h A scene of named elements for the screens' tests, its blocks counting their runs. */
#pragma once

#include <cstdint>
#include <string>

#include "UI_NameHash.h"
#include "cUI_Base.h"
#include "cUI_EVB_S.h"
#include "cUI_Event_Sys.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// A sequence block that counts its runs instead of playing commands.
class FR_RunCounter : public cUI_EVB_S {
public:
    int32_t Run(float time, float step) override {
        ++runs;
        last_time = time;
        last_step = step;
        return RUN_RUNNING;
    }
    int32_t runs = 0;
    float last_time = -1.0f;
    float last_step = 0.0f;
};

class FR_PlainElement : public cUI_Base {};

// The scene is the UI system's current scene; elements are shown, their IDs of the given type.
class FR_ScreenScene {
public:
    explicit FR_ScreenScene(uint16_t id_type) : type(id_type) { ui.SetCurrentScene(&scene); }

    template <typename T>
    T* Add(const std::string& name, cUI_Base* parent = nullptr) {
        auto* e = new T();
        e->SetElementID(cID(type, static_cast<uint16_t>(++items)));
        e->SetScene(&scene);
        e->SetElementFlags(cUI_Base::EF_ACTIVE | cUI_Base::EF_VISIBLE);
        e->SetNameHash(UI_NameHash(name.c_str()));
        if (parent != nullptr) {
            parent->AddChild(e, &scene);
        } else {
            scene.GetElements().push_back(e);
        }
        scene.MarkChanged();
        return e;
    }
    cUI_Base* Get(const char* name) { return scene.FindElementByName(name); }
    // The element's block with the id, made a counting one when it has none.
    FR_RunCounter* Block(const char* element, int32_t id) {
        cUI_Base* e = Get(element);
        if (!e->HasEvents()) e->SetEventSystem(new cUI_Event_Sys(e));
        if (cUI_EVB* found = e->FindEventBlock(id)) return dynamic_cast<FR_RunCounter*>(found);
        auto* block = new FR_RunCounter();
        block->SetID(id);
        static_cast<cUI_Event_Sys*>(e->GetEventSystem())->AddBlock(block);
        return block;
    }
    bool Active(const char* name) { return Get(name)->IsActive(); }

    cUI_System ui;
    cUI_Scene scene;
    cUI_Base* root = nullptr;

private:
    uint16_t type;
    int32_t items = 0;
};
