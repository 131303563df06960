/** @file cUI_SceneLink.cpp The scene's link to other systems, and the table of named screen callbacks. */
#include "cUI_SceneLink.h"

#include <cstring>
#include <vector>

#include "BPC_Debug.h"

#include "UI_NameHash.h"
#include "cUI_EngineLink.h"

int32_t UI_HitWords[2] = {0, 0};
float UI_DrawOffset[2] = {0, 0};

namespace {
cUI_SceneLink* g_scenelink_link = nullptr;

struct NamedCallback {
    int32_t hash;
    const char* name;  // the registered constant text, kept to tell names of one hash apart
    UI_ScreenCallback callback;
};
std::vector<NamedCallback>& Callbacks() {
    static std::vector<NamedCallback> table;
    return table;
}
}  // namespace

void UI_SetSceneLink(cUI_SceneLink* link) { g_scenelink_link = link; }
cUI_SceneLink& UI_GetSceneLink() { return g_scenelink_link != nullptr ? *g_scenelink_link : cUI_EngineLink::Get(); }

bool UI_RegisterScreenCallback(const char* name, UI_ScreenCallback callback) {
    const int32_t hash = UI_NameHash(name);
    if (hash == 0) return false;
    for (NamedCallback& c : Callbacks()) {
        if (c.hash != hash) continue;
        // The same screen registering again takes its entry; another name of the same hash would take a screen
        // that is not its own.
        if (std::strcmp(c.name, name) == 0) {
            c.callback = callback;
            return true;
        }
        BPC_ErrorPrintf("Callback [%s] has the hash of [%s]: not registered", name, c.name);
        return false;
    }
    if (Callbacks().size() >= UI_SCREEN_CALLBACK_LIMIT) {
        BPC_ErrorPrintf("Callback [%s]: the table of %d callbacks is full", name, UI_SCREEN_CALLBACK_LIMIT);
        return false;
    }
    Callbacks().push_back({hash, name, callback});
    return true;
}

UI_ScreenCallback UI_FindScreenCallback(const char* name) {
    const int32_t hash = UI_NameHash(name);
    if (hash == 0) return nullptr;
    for (const NamedCallback& c : Callbacks())
        if (c.hash == hash && std::strcmp(c.name, name) == 0) return c.callback;
    return nullptr;
}

void UI_ClearScreenCallbacks() { Callbacks().clear(); }
