/** @file cUI_Ani_VP_Animate.h The viewport command: its scene's animation, camera and field of view driven by the sequence's clock. */
#pragma once

#include "cUI_Ani.h"

class cZE_Animation;

// Only on a viewport: the scene's animation time follows the clock from an offset, forwards or backwards.
class cUI_Ani_VP_Animate : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 36;

    cUI_Ani_VP_Animate() : cUI_Ani(CODE, 6) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;

    cID animation_id;
    cZE_Animation* animation = nullptr;  // the animation resource's loaded object, looked up when read
    bool reverse = false;
    float offset = 0.0f;  // UI time units
    cID camera;
    float field_of_view = 45.0f;
};
