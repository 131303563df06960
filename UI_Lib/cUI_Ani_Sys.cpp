/** @file cUI_Ani_Sys.cpp The animation sequence: reading the command stream, the update step, copying, target upkeep. */
#include "cUI_Ani_Sys.h"

#include "BPC_Debug.h"
#include "cBPC_Reader.h"
#include "cUI_Ani_Activate.h"
#include "cUI_Ani_ActivatePos.h"
#include "cUI_Ani_Add_Delta_Angle.h"
#include "cUI_Ani_Add_Delta_Pos.h"
#include "cUI_Ani_Clickable.h"
#include "cUI_Ani_Colour.h"
#include "cUI_Ani_Colour_Single.h"
#include "cUI_Ani_Exit.h"
#include "cUI_Ani_FX.h"
#include "cUI_Ani_GlobalClickable.h"
#include "cUI_Ani_Index.h"
#include "cUI_Ani_Log.h"
#include "cUI_Ani_Move.h"
#include "cUI_Ani_Rotate_To.h"
#include "cUI_Ani_Scale_To.h"
#include "cUI_Ani_SetFocus.h"
#include "cUI_Ani_Set_BMP.h"
#include "cUI_Ani_Set_Char.h"
#include "cUI_Ani_Set_Child.h"
#include "cUI_Ani_Set_Colour.h"
#include "cUI_Ani_Set_Colour_Single.h"
#include "cUI_Ani_Set_Layer.h"
#include "cUI_Ani_Set_Parent.h"
#include "cUI_Ani_Set_Pos.h"
#include "cUI_Ani_Set_Rotation.h"
#include "cUI_Ani_Set_Scale.h"
#include "cUI_Ani_Sound.h"
#include "cUI_Ani_Text_Set.h"
#include "cUI_Ani_Time.h"
#include "cUI_Ani_VP_Animate.h"
#include "cUI_Base.h"
#include "cUI_EVB_S.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"
#include "cUI_System.h"

namespace {
// Payload bytes by type code; -1 where no command has the code.
constexpr int8_t PAYLOAD_SIZES[41] = {
    -1, 28, 12, 28, 12, 0,  28, 12, 32, 24, 44,  // 0-10
    4,  4,  4,  8,  12, 0,  12, 12, 4,  4,       // 11-20
    4,  4,  16, 8,  -1, 8,  4,  0,  8,  12,      // 21-30
    -1, 16, 4,  0,  20, 20, 48, 32, 8,  4,       // 31-40
};

// A command whose effect this build does not have yet: its record is read and kept, and it runs as the base does.
class cUI_Ani_Inert final : public cUI_Ani {
public:
    // The real type code is kept, so GetTypeCode still tells which command the record held.
    explicit cUI_Ani_Inert(uint8_t code) : cUI_Ani(code, 0) {}
    cUI_Ani* Clone() const override {
        // The constructor needs the code, so it is handed over here before CopyFrom fills in the
        // rest.
        auto* copy = new cUI_Ani_Inert(GetTypeCode());
        copy->CopyFrom(*this);
        return copy;
    }
};
}  // namespace

// The bound is tested before the table is indexed, so any 32-bit code may be passed.
int32_t cUI_Ani_Sys::PayloadSize(uint32_t code) { return code < 41 ? PAYLOAD_SIZES[code] : -1; }

// The size table is the gate: codes 0, 25, 31 and those from 41 up give null. The caller owns the
// new command.
cUI_Ani* cUI_Ani_Sys::Binary_Create_Component(uint32_t code) {
    if (PayloadSize(code) < 0) {
        BPC_ErrorPrintf("cUI_Ani_Sys :: Binary_Create_Component - unhandled animation type");
        return nullptr;
    }
    switch (code) {
        case cUI_Ani_Move::CODE: return new cUI_Ani_Move();
        case cUI_Ani_Set_Pos::CODE: return new cUI_Ani_Set_Pos();
        case cUI_Ani_Add_Delta_Pos::CODE: return new cUI_Ani_Add_Delta_Pos();
        case cUI_Ani_Set_Rotation::CODE: return new cUI_Ani_Set_Rotation();
        case cUI_Ani_Add_Delta_Angle::CODE: return new cUI_Ani_Add_Delta_Angle();
        case cUI_Ani_Rotate_To::CODE: return new cUI_Ani_Rotate_To();
        case cUI_Ani_Set_Scale::CODE: return new cUI_Ani_Set_Scale();
        case cUI_Ani_Scale_To::CODE: return new cUI_Ani_Scale_To();
        case cUI_Ani_Set_Colour::CODE: return new cUI_Ani_Set_Colour();
        case cUI_Ani_Colour::CODE: return new cUI_Ani_Colour();
        case cUI_Ani_Set_Parent::CODE: return new cUI_Ani_Set_Parent();
        case cUI_Ani_Set_BMP::CODE: return new cUI_Ani_Set_BMP();
        case cUI_Ani_Text_Set::CODE: return new cUI_Ani_Text_Set();
        case cUI_Ani_Set_Layer::CODE: return new cUI_Ani_Set_Layer();
        case cUI_Ani_SetFocus::CODE: return new cUI_Ani_SetFocus();
        case cUI_Ani_Index::CODE: return new cUI_Ani_Index();
        case cUI_Ani_Set_Child::CODE: return new cUI_Ani_Set_Child();
        case cUI_Ani_Activate::CODE: return new cUI_Ani_Activate();
        case cUI_Ani_Set_Char::CODE: return new cUI_Ani_Set_Char();
        case cUI_Ani_Set_Colour_Single::CODE: return new cUI_Ani_Set_Colour_Single();
        case cUI_Ani_Colour_Single::CODE: return new cUI_Ani_Colour_Single();
        case cUI_Ani_ActivatePos::CODE: return new cUI_Ani_ActivatePos();
        case cUI_Ani_Clickable::CODE: return new cUI_Ani_Clickable();
        case cUI_Ani_GlobalClickable::CODE: return new cUI_Ani_GlobalClickable();
        case cUI_Ani_Time_Goto::CODE: return new cUI_Ani_Time_Goto();
        case cUI_Ani_Time_Stop::CODE: return new cUI_Ani_Time_Stop();
        case cUI_Ani_Log_NOP::CODE: return new cUI_Ani_Log_NOP();
        case cUI_Ani_Log_Send::CODE: return new cUI_Ani_Log_Send();
        case cUI_Ani_Log_Ext_Set_Time::CODE: return new cUI_Ani_Log_Ext_Set_Time();
        case cUI_Ani_Exit::CODE: return new cUI_Ani_Exit();
        case cUI_Ani_Nav_Back::CODE: return new cUI_Ani_Nav_Back();
        case cUI_Ani_Exit_Exception::CODE: return new cUI_Ani_Exit_Exception();
        case cUI_Ani_Sound::CODE: return new cUI_Ani_Sound();
        case cUI_Ani_StreamSound::CODE: return new cUI_Ani_StreamSound();
        case cUI_Ani_StopSound::CODE: return new cUI_Ani_StopSound();
        case cUI_Ani_VP_Animate::CODE: return new cUI_Ani_VP_Animate();
        case cUI_Ani_FX_Sepia::CODE: return new cUI_Ani_FX_Sepia();
        case cUI_Ani_FX_ZoneFade::CODE: return new cUI_Ani_FX_ZoneFade();
        // A code with a known payload size but no class of its own still gets an object, so the
        // reader can step over its payload and go on with the next record.
        default: return new cUI_Ani_Inert(static_cast<uint8_t>(code));
    }
}

// The caller owns the copy. Its element is not carried over, so SetElement must be called on it
// before its commands can rely on one.
cUI_SequencePlayer* cUI_Ani_Sys::Clone() const {
    auto* copy = new cUI_Ani_Sys();
    copy->CopyFrom(*this);
    return copy;
}

// Commands are appended to those already held. After a failure the ones read so far remain and the
// length is not recomputed.
bool cUI_Ani_Sys::Read(cBPC_Reader& file, uint32_t count) {
    if (count == 0) return file.IsOK();
    // Every record is at least its header: a count the stream cannot hold is refused before anything is made.
    if (!file.Holds("animation command count", count, HEADER_SIZE)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        cUI_AniHeader header;
        // Times are stored as 16-bit values and taken as signed: 0xFFFF becomes -1.
        header.start = static_cast<int16_t>(file.U16("animation command start time"));
        header.end = static_cast<int16_t>(file.U16("animation command end time"));
        header.flags = file.U32("animation command flags");
        if (file.Failed()) return false;
        std::unique_ptr<cUI_Ani> command(Binary_Create_Component(header.Code()));
        if (command == nullptr) {
            BPC_ErrorPrintf("Cant Create Animation of type [%d]", header.Code());
            // Its payload has no length of its own: nothing after it can be found.
            file.Fail("animation command type", "unknown type code");
            return false;
        }
        // The payload gets a reader of its own, so a command that reads fewer bytes than its size
        // does not shift the next record: code 19 reads one byte of its four.
        cBPC_Reader payload = file.Sub("animation command payload", static_cast<size_t>(PayloadSize(header.Code())));
        if (file.Failed()) return false;
        command->SetSequence(this);
        command->Read(header, payload);
        // Ownership passes to the sequence here; until then an early return frees the command.
        AddCommand(command.release());
    }
    ComputeLength();
    return true;
}

// Setting both times leaves no span behind the clock, so the next step does not run commands that
// lie wholly in the part jumped over.
void cUI_Ani_Sys::SetClock(float t) { time = previous_time = t; }

void cUI_Ani_Sys::SetElement(cUI_Base* value) {
    // Assigned before the loop, so a command that asks the sequence for its element sees the new
    // one.
    element = value;
    for (auto& command : commands) command->SetSequence(this);
}

void cUI_Ani_Sys::FinishReport(cUI_EVB_S& block) const {
    // The sequence's own element comes first, then the block's owner. With neither, or without a
    // scene, nothing is reported.
    cUI_Base* owner = element != nullptr ? element : block.GetOwnerElement();
    if (owner != nullptr && owner->GetScene() != nullptr)
        UI_GetSceneLink().MessageDone(*owner->GetScene(), block.GetID(), owner->GetElementID());
}

int32_t cUI_Ani_Sys::Update(cUI_EVB_S& block, float, float step) {
    // Clears running_block on each way out of the step, the early returns included.
    struct Running {
        cUI_EVB_S*& slot;
        ~Running() { slot = nullptr; }
    } running{running_block};
    running_block = &block;
    // Kept for a rewind, since commands may move the clock during the loop.
    const float t0 = time;
    float lo = previous_time;
    float hi = time;
    int32_t result = cUI_Ani::RESULT_GO_ON;
    // Indexed with the size read anew each time, so a command added by a Run call does not break
    // the loop.
    for (size_t i = 0; i < commands.size(); ++i) {
        cUI_Ani* command = commands[i].get();
        // An earlier command pulled the clock back: the rest see the narrower window.
        if (hi > time) {
            lo = previous_time;
            hi = time;
        }
        // The window runs from the previous time, exclusive, to the current one, inclusive. With
        // 10 and 12, a command of 11 to 12 runs although no step landed inside it, while one of 8
        // to 10 has ended and does not. Where start and end are equal, the command runs in the
        // step that reaches that time.
        if (static_cast<float>(command->GetStartTime()) <= hi && static_cast<float>(command->GetEndTime()) > lo) {
            const int32_t r = command->Run(time, step);
            // The loop goes on after a stop, rewind or error; the last such code wins.
            if (r != cUI_Ani::RESULT_GO_ON) result = r;
        }
        // Called for commands outside the window too: a sound command depends on this to notice
        // its end.
        command->Tick(time);
    }
    const cUI_System* ui = cUI_System::Get();
    const bool menus = ui != nullptr && ui->GetState() == cUI_System::STATE_MENUS;
    switch (result) {
        case cUI_Ani::RESULT_ERROR:
            BPC_WarningPrintf("Error in animation");
            return cUI_Ani::RESULT_ERROR;
        case cUI_Ani::RESULT_REWIND:
            // The clock returns to where it stood before this step's commands, whereas a stop
            // leaves it where they put it.
            SetClock(t0);
            if (menus) FinishReport(block);
            block.SetRunning(false);
            return cUI_Ani::RESULT_REWIND;
        case cUI_Ani::RESULT_STOP:
            if (menus) FinishReport(block);
            block.SetRunning(false);
            return cUI_Ani::RESULT_STOP;
        default:
            break;
    }
    // The length compared unsigned: a negative end time is never reached.
    const double end = static_cast<double>(static_cast<uint32_t>(length));
    const double now = static_cast<double>(time);
    // With length 30 and clock 30, menus finish in this step; otherwise the sequence ends in the
    // first step beyond 30.
    if (menus ? now >= end : now > end) {
        // Rewound before the block stops, so the next run begins at 0.
        SetClock(0);
        FinishReport(block);
        block.SetRunning(false);
        return cUI_Ani::RESULT_GO_ON;
    }
    // Taken after the commands ran, so the next window starts from any time they set.
    previous_time = time;
    time += step;
    // A negative step can run the clock backwards, but not below zero: 0.2 with a step of -1 gives
    // 0.
    if (time <= 0) time = 0;
    return cUI_Ani::RESULT_GO_ON;
}

// Call Clear first where the copy is meant to replace the held commands. The element stays as it
// was, and the length is taken over without counting commands held before.
void cUI_Ani_Sys::CopyFrom(const cUI_Ani_Sys& other) {
    if (&other == this) return;
    time = other.time;
    previous_time = other.previous_time;
    length = other.length;
    for (const auto& command : other.commands) {
        if (command == nullptr) continue;
        cUI_Ani* copy = command->Clone();
        if (copy != nullptr) AddCommand(copy);
    }
}

// The element stays set. StopSounds works through the commands, so it has to come before this call
// to have any effect.
void cUI_Ani_Sys::Clear() {
    commands.clear();
    time = previous_time = 0;
    length = 0;
}

// Takes ownership of the command. The length is not updated, so ComputeLength must follow once the
// commands are in.
int32_t cUI_Ani_Sys::AddCommand(cUI_Ani* command) {
    if (command == nullptr) return 0;
    command->SetSequence(this);
    commands.emplace_back(command);
    return 1;
}

int32_t cUI_Ani_Sys::ComputeLength() {
    uint32_t largest = 0;
    for (const auto& command : commands) {
        // Widened with its sign first, so -1 becomes the largest unsigned value: ends of 30 and -1
        // give a length of -1. An empty sequence gives 0.
        const auto end = static_cast<uint32_t>(static_cast<int32_t>(command->GetEndTime()));
        if (end > largest) largest = end;
    }
    length = static_cast<int32_t>(largest);
    return length;
}

// The cast picks out the commands that hold a handle; stream and stop commands are separate
// classes and are passed over.
void cUI_Ani_Sys::StopSounds() {
    for (auto& command : commands)
        if (auto* sound = dynamic_cast<cUI_Ani_Sound*>(command.get())) sound->StopSound();
}

void cUI_Ani_Sys::RemapTargets() {
    for (auto& command : commands) command->RemapTarget();
}

void cUI_Ani_Sys::ReplaceTargets(cID from, cID to) {
    for (auto& command : commands) command->ReplaceTarget(from, to);
}

// The IDs returned by SwapTarget are ignored. A command may decline the swap, as set-parent does.
void cUI_Ani_Sys::SwapTargets(cID from, cID to) {
    for (auto& command : commands)
        if (command != nullptr) command->SwapTarget(from, to);
}

// Position commands rescale their stored vectors in place, so the values read from the stream are
// overwritten.
void cUI_Ani_Sys::SetAspect(int32_t a, int32_t b) {
    for (auto& command : commands) command->SetAspect(a, b);
}
