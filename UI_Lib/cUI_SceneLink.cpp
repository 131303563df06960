/** @file cUI_SceneLink.cpp The scene's link to other systems, and the table of named screen callbacks. */
#include "cUI_SceneLink.h"

#include <vector>

#include "UI_NameHash.h"
#include "cUI_EngineLink.h"

int32_t UI_HitWords[2] = {0, 0};
float UI_DrawOffset[2] = {0, 0};

namespace {
cUI_SceneLink* g_scenelink_link = nullptr;

struct NamedCallback {
    int32_t hash;
    UI_ScreenCallback callback;
};
std::vector<NamedCallback>& Callbacks() {
    static std::vector<NamedCallback> table;
    return table;
}
}  // namespace

void UI_SetSceneLink(cUI_SceneLink* link) { g_scenelink_link = link; }
cUI_SceneLink& UI_GetSceneLink() { return g_scenelink_link != nullptr ? *g_scenelink_link : cUI_EngineLink::Get(); }

void UI_RegisterScreenCallback(const char* name, UI_ScreenCallback callback) {
    const int32_t hash = UI_NameHash(name);
    if (hash == 0) return;
    for (NamedCallback& c : Callbacks()) {
        if (c.hash == hash) {
            c.callback = callback;
            return;
        }
    }
    Callbacks().push_back({hash, callback});
}

UI_ScreenCallback UI_FindScreenCallback(const char* name) {
    const int32_t hash = UI_NameHash(name);
    if (hash == 0) return nullptr;
    for (const NamedCallback& c : Callbacks())
        if (c.hash == hash) return c.callback;
    return nullptr;
}

void UI_ClearScreenCallbacks() { Callbacks().clear(); }
