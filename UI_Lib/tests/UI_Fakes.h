/** @file UI_Fakes.h Stand-ins for the front end's flow, the data stores, the engine's readiness and the clock's time. */
#pragma once

#include <cstdint>
#include <vector>

#include "cUI_CoreLink.h"
#include "cUI_DataStoreLink.h"
#include "cUI_FlowLink.h"
#include "cUI_ReadyCheck.h"

class FakeFlow : public cUI_FlowLink {
public:
    int32_t OpenMenuCount() const override { return open_menus; }
    bool HoldsUITime() const override { return holds; }
    bool IsInTransition() const override { return transition; }
    void Clear() override { ++clears; }
    void InstallAlertHooks() override { ++alert_hooks; }
    int32_t LoadQuestions() override {
        ++question_loads;
        return 0;
    }
    void StoreSelection(void* record) override { stored.push_back(record); }
    void LoadSelection(const void* record) override { loaded.push_back(record); }
    void StartFirstMenuTransition(void* node) override { transitions.push_back(node); }
    void* Find_Node_By_ID(cID) override { return nullptr; }
    void* Find_Node(cID) override { return nullptr; }
    cID Get_Forced_Context() const override { return forced; }
    void Set_Forced_Context(cID id) override { forced = id; }

    int32_t open_menus = 1;
    bool holds = false;
    bool transition = false;
    int clears = 0;
    int alert_hooks = 0;
    int question_loads = 0;
    std::vector<void*> stored;
    std::vector<const void*> loaded;
    std::vector<void*> transitions;
    cID forced;
};

class FakeDataStores : public cUI_DataStoreLink {
public:
    int32_t LoadContexts() override {
        ++context_loads;
        return 0;
    }
    void RegisterPrimers() override { ++primer_registrations; }
    void Clear() override { ++clears; }
    void SetRefreshBudget(int32_t limit) override {
        budget = limit;
        ++budget_resets;
    }
    void ClearContextSetFlags() override { ++context_flag_clears; }

    int context_loads = 0;
    int primer_registrations = 0;
    int clears = 0;
    int32_t budget = 0;
    int budget_resets = 0;
    int context_flag_clears = 0;
};

class FakeReadyCheck : public cUI_ReadyCheck {
public:
    bool EngineActive() const override { return engine; }
    bool SceneHasCamera(const cUI_Scene&) const override { return camera; }
    bool engine = true;
    bool camera = true;
};

// A time source the test moves by hand: milliseconds and seconds in step.
struct FakeTime {
    static inline uint32_t ms = 0;
    static inline double seconds = 0;
    static uint32_t Ticks() { return ms; }
    static double Stamp() { return seconds; }
    static void Advance(double s) {
        seconds += s;
        ms += static_cast<uint32_t>(s * 1000.0 + 0.5);
    }
    static void Zero() {
        ms = 0;
        seconds = 0;
    }
};

class FakeCore : public cUI_CoreLink {
public:
    bool IsAdvancingTime() const override { return advancing; }
    bool UserInConversation() const override { return conversation; }
    int32_t CountDelivered() const override { return delivered; }
    bool advancing = false;
    bool conversation = false;
    int32_t delivered = 0;
};
