/** @file cUIP_CursorClump.h The sheet's small drawables: the cursor bar, the held-row marker and the header band. */
#pragma once

#include <cstdint>

#include "cZE_Primitive.h"

class cUIP_SpreadSheet;

class cUIP_CursorClump : public cZE_Primitive {
public:
    static constexpr float BAND_DEPTH = 0.13333334f;
    // One quad: its centre (the band: its top left from the origin), size, depth and colour (alpha low, blue high).
    struct Bar {
        float x = 0, y = 0, w = 0, h = 0, depth = 0;
        uint32_t colour = 0;
    };

    int32_t IsShown() override;
    int32_t NeedsRebuild() override;
    int32_t Draw() override;
    int32_t IsDynamic() override { return 1; }
    int32_t IsDynamicNow() override { return 1; }
    void GetID(cID& out) override;
    // True while the UI is in its menus' state, else the owner's answer; true without an owner.
    int32_t CanDrawNow();
    // The primitive's reset, and neither marker nor band.
    void ResetClump();
    // Where the clump's quad goes; false when there is nothing to draw (no owner, no row in view, no columns).
    bool Place(Bar& out) const;

    cUIP_SpreadSheet* GetOwner() const { return owner; }
    void SetOwner(cUIP_SpreadSheet* sheet) { owner = sheet; }
    bool IsHeldRowMarker() const { return held_row_marker != 0; }
    void SetHeldRowMarker(bool on) { held_row_marker = on ? 1 : 0; }
    bool IsHeaderBand() const { return header_band != 0; }
    void SetHeaderBand(bool on) { header_band = on ? 1 : 0; }

private:
    cUIP_SpreadSheet* owner = nullptr;
    int32_t held_row_marker = 0;
    int32_t header_band = 0;
};
