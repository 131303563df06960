/** @file cUI_Scene_tick.cpp The elements' per-frame Tick, after the layers so what they draw lies on top. */
#include <cstdint>

#include "cUI_Base.h"
#include "cUI_Scene.h"

namespace {
bool SceneTick_ShownInTree(cUI_Base* e) {
    for (; e != nullptr; e = e->GetParent())
        if (e->IsShown() == 0) return false;
    return true;
}
}  // namespace

void cUI_Scene::TickElements() {
    // -1 tells an element to draw nothing: the count skips it when it wraps.
    tick_frame = tick_frame == INT32_MAX ? 0 : tick_frame + 1;
    RebuildElementTable();
    for (cUI_Base* e : table)
        if (SceneTick_ShownInTree(e)) e->Tick(tick_frame);
}
