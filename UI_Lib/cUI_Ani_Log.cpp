/** @file cUI_Ani_Log.cpp The message commands. */
#include "cUI_Ani_Log.h"

#include "cBPC_Reader.h"
#include "cUI_Base.h"
#include "cUI_EVB.h"
#include "cUI_Message.h"
#include "cUI_Scene.h"

namespace {
// A routing type of 0 gives a forward the message system never uses.
cID Forward(uint16_t routing_type) { return cID(routing_type, 1); }
}  // namespace

// Asks for a rewind through its result alone, and only while menus run; it touches neither the
// element nor the clock.
int32_t cUI_Ani_Log_NOP::Run(float, float) { return MenusRun() ? RESULT_REWIND : RESULT_GO_ON; }

void cUI_Ani_Log_Send::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    // The target sits in the targeted base class and needs its own copy call beside CopyBase.
    CopyTarget(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Log_Send*>(&other)) {
        unused = set->unused;
        block_time = set->block_time;
        word = set->word;
    }
}

void cUI_Ani_Log_Send::Reset() {
    cUI_Ani::Reset();
    // The call above goes straight to cUI_Ani::Reset, so the target is cleared here by hand.
    target = cID();
    unused = -1;
    block_time = -1;
    word = 0;
}

void cUI_Ani_Log_Send::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    target = cID::FromValue(payload.U32("message target"));
    unused = static_cast<int16_t>(payload.U16("message spare word"));
    block_time = static_cast<int16_t>(payload.U16("message block time"));
    word = payload.U32("message word");
}

int32_t cUI_Ani_Log_Send::Run(float, float) {
    if (!MenusRun()) return RESULT_GO_ON;
    const int32_t id = MessageID();
    // Both a message ID and a target type are required; without either, nothing is sent and
    // ApplyInstant is not reached.
    if (id == 0 || target.GetTypeIndex() == 0) return RESULT_GO_ON;
    cUI_Base* own = GetElement();
    cUI_Scene* scene = own != nullptr ? own->GetScene() : nullptr;
    if (scene != nullptr) {
        // The default of -1 leaves the block's clock alone, while 0 is a real time and sets it.
        // The clock is set before the message goes out, so a message sent at once meets the block
        // with its new time.
        if (block_time >= 0) {
            if (cUI_EVB* block = scene->FindEventBlock(id, target)) block->SetClock(static_cast<float>(block_time));
        }
        cUI_Mess_Sys& messages = scene->GetMessages();
        // Bit 10 of the word chooses between SendMessage and PostMessage; the arguments are the
        // same. The element is known to exist here, because the scene was found through it.
        if ((word & SEND_AT_ONCE) != 0)
            messages.SendMessage(id, own->GetElementID(), target, Forward(RoutingType()), 0, 0, 0, 0);
        else
            messages.PostMessage(id, own->GetElementID(), target, Forward(RoutingType()), 0, 0, 0, 0);
    }
    // Reached without a scene as well, so a command that had nowhere to send is still marked by
    // this call.
    ApplyInstant();
    return RESULT_GO_ON;
}

void cUI_Ani_Log_Ext_Set_Time::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    CopyTarget(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Log_Ext_Set_Time*>(&other)) {
        self_switch = set->self_switch;
        time = set->time;
        routing_type = set->routing_type;
        message_id = set->message_id;
    }
}

void cUI_Ani_Log_Ext_Set_Time::Reset() {
    cUI_Ani::Reset();
    target = cID();
    self_switch = -1;
    time = 0;
    routing_type = 0;
    message_id = 0;
    bit26 = 0;
}

void cUI_Ani_Log_Ext_Set_Time::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    target = cID::FromValue(payload.U32("set time target"));
    self_switch = static_cast<int16_t>(payload.U16("set time self switch"));
    time = static_cast<int16_t>(payload.U16("set time time"));
    const uint32_t word = payload.U32("set time word");
    // The low 16 bits are the routing type and the next 10 the message ID: 0x00050003 gives
    // routing type 3 and message 5. The send command packs its word differently.
    routing_type = static_cast<uint16_t>(word & 0xFFFFu);
    message_id = static_cast<int32_t>((word >> 16) & 0x3FFu);
    bit26 = (word >> 26) & 1u;
}

int32_t cUI_Ani_Log_Ext_Set_Time::Run(float, float) {
    if (!MenusRun()) return RESULT_GO_ON;
    cUI_Base* own = GetElement();
    cUI_Scene* scene = own != nullptr ? own->GetScene() : nullptr;
    if (scene != nullptr) {
        // The element stands in for the target only when the target is empty and the switch is
        // exactly 0; with the default of -1 an empty target stays empty.
        const cID to = target.GetValue() == 0 && self_switch == 0 ? own->GetElementID() : target;
        // The message is built only to be matched by SetBlocksTime and is neither sent nor posted
        // here.
        const cUI_Message message(message_id, own->GetElementID(), to, Forward(routing_type), 0, 0, 0, 0);
        scene->SetBlocksTime(static_cast<float>(time), message, scene->GetElements());
    }
    ApplyInstant();
    return RESULT_GO_ON;
}
