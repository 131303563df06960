/** @file cUI_Ani_Log.h The message commands: end the sequence, send or post a message, set the clocks a message would. */
#pragma once

#include "cUI_Ani.h"
#include "cUI_Ani_Targeted.h"

// Defines three commands that act only while menus run: one ends the sequence by its result, one
// sends or posts a message, and one sets block clocks for a message without sending it. The last
// two share a target from cUI_Ani_Targeted, and their Read fills the fields that Run later uses.
class cUI_Ani_Log_NOP : public cUI_Ani {
public:
    static constexpr uint8_t CODE = 16;

    cUI_Ani_Log_NOP() : cUI_Ani(CODE, 9) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    int32_t Run(float time, float step) override;
};

class cUI_Ani_Log_Send : public cUI_Ani_Targeted {
public:
    static constexpr uint8_t CODE = 17;
    static constexpr uint32_t SEND_AT_ONCE = 1u << 10;

    cUI_Ani_Log_Send() : cUI_Ani_Targeted(CODE, 8) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;

    // Low 10 bits of the word. A word of 0x1C05 holds message 5, the SEND_AT_ONCE bit and routing
    // type 3.
    int32_t MessageID() const { return static_cast<int32_t>(word & 0x3FFu); }
    uint16_t RoutingType() const { return static_cast<uint16_t>((word >> 11) & 0xFFFFu); }

    int16_t unused = -1;  // kept and copied
    // Negative means the event block's clock is not touched.
    int16_t block_time = -1;
    uint32_t word = 0;
};

class cUI_Ani_Log_Ext_Set_Time : public cUI_Ani_Targeted {
public:
    static constexpr uint8_t CODE = 18;

    cUI_Ani_Log_Ext_Set_Time() : cUI_Ani_Targeted(CODE, 9) {}
    cUI_Ani* Clone() const override { return CloneAs(*this); }
    void CopyFrom(const cUI_Ani& other) override;
    void Reset() override;
    void Read(const cUI_AniHeader& header, cBPC_Reader& payload) override;
    int32_t Run(float time, float step) override;

    // Only 0 lets an empty target mean the command's own element.
    int16_t self_switch = -1;
    int16_t time = 0;
    uint16_t routing_type = 0;
    int32_t message_id = 0;
    uint32_t bit26 = 0;  // read, never used or copied
};
