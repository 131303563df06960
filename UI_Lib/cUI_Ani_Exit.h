/** @file cUI_Ani_Exit.h The flow commands: leave the menu along a plug, go back to the menu below, leave an exception menu. */
#pragma once

#include "cUI_Ani.h"

class cUI_FlowNode;

class cUI_Ani_Exit : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 20;

    cUI_Ani_Exit() : cUI_Ani(CODE, 9) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;
    cUI_FlowNode* GetPendingCondition() const { return pending; }

    uint32_t plug = 0;

private:
    // The condition node whose question has no answer yet; not owned, never copied.
    cUI_FlowNode* pending = nullptr;
};

class cUI_Ani_Nav_Back : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 27;

    cUI_Ani_Nav_Back() : cUI_Ani(CODE, 9) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;

    uint32_t reentry = 1;
};

class cUI_Ani_Exit_Exception : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 28;

    cUI_Ani_Exit_Exception() : cUI_Ani(CODE, 9) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    int32_t Run(float time, float step) override;
};
