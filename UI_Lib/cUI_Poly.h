/** @file cUI_Poly.h The poly element: one plain rectangle of its corner colours, and the simplest pressable element. */
#pragma once

#include "cUI_Base.h"

class cBPC_Reader;

class cUI_Poly : public cUI_Base {
public:
    static constexpr uint16_t KIND = UILIB_TYPEID::Poly;
    static constexpr uint16_t ACCEPT_SOUND = 14002;
    static constexpr int32_t EFFECT_CODE = 13;

    cUI_Poly();
    cUI_Base* Clone() const override;
    void ReleaseMembers() override;
    int32_t Tick(int32_t) override { return 1; }
    // One untextured quad of the element's size and corner colours; 0 when nothing changed.
    int32_t Draw() override;
    // Its one quad needs its vertices reserved when it joins a batch as a static member.
    int32_t GetQuadCount() override { return 1; }
    int32_t GetPendingSelect() override { return pressed; }
    void ClearPendingSelect() override { pressed = 0; }
    // On release: the accept sound (unless silent), pressed, then the focus to the binding's target or the exit.
    int32_t OnAccept(int32_t state, float amount) override;

    static cUI_Base* Create() { return new cUI_Poly(); }
    // The node header, the event blocks, one quad.
    static int32_t Load(cUI_Base* element, cUI_Scene* scene, const uint8_t* node, cBPC_Reader& file);

private:
    int32_t pressed = 0;
};
