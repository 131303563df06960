/** @file cUI_Ani_Time.cpp The time commands. */
#include "cUI_Ani_Time.h"

#include "cBPC_Reader.h"
#include "cUI_Ani_Sys.h"
#include "cUI_Base.h"
#include "cUI_EVB.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"

void cUI_Ani_Time_Goto::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Time_Goto*>(&other)) target_time = set->target_time;
}

void cUI_Ani_Time_Goto::Reset() {
    cUI_Ani::Reset();
    target_time = 0;
}

void cUI_Ani_Time_Goto::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    // Read as 16 unsigned bits and reinterpreted as signed, so 0xFFFF becomes -1.
    target_time = static_cast<int16_t>(payload.U16("goto target time"));
}

int32_t cUI_Ani_Time_Goto::Run(float, float) {
    if (!MenusRun()) return RESULT_GO_ON;
    if (GetSequence() != nullptr) GetSequence()->SetClock(static_cast<float>(target_time));
    return RESULT_GO_ON;
}

void cUI_Ani_Time_Stop::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    // CopyTarget accepts any command that names a target, while event_id is copied from another
    // time stop alone.
    CopyTarget(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Time_Stop*>(&other)) event_id = set->event_id;
}

void cUI_Ani_Time_Stop::Reset() {
    cUI_Ani::Reset();
    // Cleared here because cUI_Ani_Targeted has no Reset of its own.
    target = cID();
    event_id = 0;
}

void cUI_Ani_Time_Stop::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    target = cID::FromValue(payload.U32("time stop target"));
    event_id = static_cast<int16_t>(payload.U16("time stop event id"));
}

int32_t cUI_Ani_Time_Stop::Run(float, float) {
    if (!MenusRun()) return RESULT_GO_ON;
    // A target that is not valid ends in RESULT_STOP. A valid target whose scene or block cannot
    // be found still goes on, with nothing stopped.
    if (!IsValidTarget(target)) {
        ApplyInstant();
        return RESULT_STOP;
    }
    cUI_Base* own = GetElement();
    cUI_Scene* scene = own != nullptr ? own->GetScene() : nullptr;
    if (scene != nullptr) {
        if (cUI_EVB* block = scene->FindEventBlock(event_id, target)) {
            // The block is rewound and halted before the scene link is told that the event is
            // done, so whatever MessageDone sets off finds the block already at rest.
            block->SetClock(0);
            block->SetRunning(false);
            UI_GetSceneLink().MessageDone(*scene, event_id, target);
        }
    }
    ApplyInstant();
    return RESULT_GO_ON;
}
