/** @file cUI_Ani_FX.cpp The effect commands. */
#include "cUI_Ani_FX.h"

#include <cstring>

#include "cBPC_Reader.h"
#include "cUI_Base.h"
#include "cUI_Menu.h"

namespace {
// `before` ahead of the window, `to` after it, in between along the line from `from`.
float Along(float time, float start, float end, float from, float to, float before) {
    // Before the window the caller's own value is used, which may differ from `from`; past the end
    // the result stays at `to`.
    if (time < start) return before;
    if (time > end) return to;
    const float duration = end - start;
    // A zero duration gets here only when time equals both start and end, and x = 1 then gives
    // `to` instead of dividing by zero. Otherwise x is the fraction done: window 10 to 20 at time
    // 15 gives 0.5, so 0 to 0.5 yields 0.25.
    const float x = duration != 0.0f ? (time - start) / duration : 1.0f;
    return from + (to - from) * x;
}
}  // namespace

// The arrays have no initialisers of their own, so the constructor relies on this as much as Reset
// does.
void cUI_Ani_FX_Sepia::Defaults() {
    first[0] = 0.0f;
    first[1] = 1.0f;
    second[0] = 0.0f;
    second[1] = 0.5f;
    const float tint[4] = {1.0f, 0.9f, 0.5f, 1.0f};
    const float shade[4] = {0.2f, 0.05f, 0.0f, 1.0f};
    std::memcpy(colours[0], tint, sizeof tint);
    std::memcpy(colours[1], shade, sizeof shade);
}

void cUI_Ani_FX_Sepia::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    // A command of another kind passes on its base part only, and the sepia values here stay as
    // they were.
    if (const auto* s = dynamic_cast<const cUI_Ani_FX_Sepia*>(&other)) {
        std::memcpy(first, s->first, sizeof first);
        std::memcpy(second, s->second, sizeof second);
        std::memcpy(colours, s->colours, sizeof colours);
    }
}

void cUI_Ani_FX_Sepia::Reset() {
    cUI_Ani::Reset();
    Defaults();
}

void cUI_Ani_FX_Sepia::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    // The payload stores the second pair ahead of the first, and each read moves on through it, so
    // this order has to stay.
    second[0] = payload.F32("sepia value 2 from");
    second[1] = payload.F32("sepia value 2 to");
    first[0] = payload.F32("sepia value 1 from");
    first[1] = payload.F32("sepia value 1 to");
    for (auto& colour : colours)
        for (float& c : colour) c = payload.F32("sepia colour");
}

int32_t cUI_Ani_FX_Sepia::Run(float time, float) {
    if (cUI_Base* e = GetElement()) {
        const auto start = static_cast<float>(GetStartTime());
        const auto end = static_cast<float>(GetEndTime());
        // Both values are 0 ahead of the window, not their from values, and hold their to values
        // after it.
        e->SetEffectValue(0, Along(time, start, end, first[0], first[1], 0.0f));
        e->SetEffectValue(1, Along(time, start, end, second[0], second[1], 0.0f));
        e->SetEffectColours(colours[0], colours[1]);
        e->SetEffectCode(12);
    }
    if (GetDuration() <= 1) ApplyInstant();
    return RESULT_GO_ON;
}

void cUI_Ani_FX_ZoneFade::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* z = dynamic_cast<const cUI_Ani_FX_ZoneFade*>(&other)) {
        std::memcpy(from, z->from, sizeof from);
        std::memcpy(to, z->to, sizeof to);
    }
}

void cUI_Ani_FX_ZoneFade::Reset() {
    cUI_Ani::Reset();
    for (int i = 0; i < 4; ++i) from[i] = to[i] = 0;
}

void cUI_Ani_FX_ZoneFade::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    // All four edges of `from` come first, then the four of `to`.
    for (float* zone : {from, to})
        for (int i = 0; i < 4; ++i) zone[i] = payload.F32("zone edge");
}

int32_t cUI_Ani_FX_ZoneFade::Run(float time, float) {
    // The cast also gives null for a null element, so this one test covers a missing element and
    // one that is not a menu.
    auto* menu = dynamic_cast<cUI_Menu*>(GetElement());
    if (menu == nullptr) return RESULT_GO_ON;
    const auto start = static_cast<float>(GetStartTime());
    const auto end = static_cast<float>(GetEndTime());
    float zone[4];
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        // The from edge doubles as the value before the window, so the menu already takes the from
        // zone before the fade starts.
        zone[i] = Along(time, start, end, from[i], to[i], from[i]);
        changed = changed || zone[i] != menu->GetInsets()[i];
    }
    // Insets that already match are not written again, which saves the parent a redraw on passes
    // where nothing moves.
    if (changed) {
        menu->SetInsets(zone);
        menu->SetChangeFlags(menu->GetChangeFlags() | cUI_Base::CH_PARENT_REDRAW);
    }
    if (GetDuration() <= 1) ApplyInstant();
    return RESULT_GO_ON;
}

void cUI_Ani_FX_ZoneFade::SetAspect(int32_t a, int32_t b) {
    // Only the pair 1, 0 scales. The stored edges themselves change, so later runs and copies use
    // the result: a left edge of 100 becomes 56.25, a top edge of 100 becomes 80.
    if (a != 1 || b != 0) return;
    for (float* zone : {from, to}) {
        zone[0] *= 0.5625f;
        zone[2] *= 0.5625f;
        zone[1] *= 0.8f;
        zone[3] *= 0.8f;
    }
}
