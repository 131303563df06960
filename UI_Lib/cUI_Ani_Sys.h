/** @file cUI_Ani_Sys.h An animation sequence: its commands in stream order, its own clock and length. */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cUI_Ani.h"
#include "cUI_SequencePlayer.h"

class cUI_Base;
class cUI_EVB_S;

class cUI_Ani_Sys : public cUI_SequencePlayer {
public:
    static constexpr uint32_t HEADER_SIZE = 8;
    // The largest payload: the header and it fit one record of 56 bytes.
    static constexpr uint32_t MAX_PAYLOAD = 48;

    cUI_Ani_Sys() = default;
    cUI_Ani_Sys(const cUI_Ani_Sys&) = delete;
    cUI_Ani_Sys& operator=(const cUI_Ani_Sys&) = delete;

    // The payload size of a type code, or -1 for a code of no command.
    static int32_t PayloadSize(uint32_t code);
    // A command of the code's class with its defaults, or null for a code of no command.
    static cUI_Ani* Binary_Create_Component(uint32_t code);

    // --- the sequence block's player ---
    cUI_SequencePlayer* Clone() const override;
    // `count` records; an unknown code or a short stream stops the read with the file's failure recorded.
    bool Read(cBPC_Reader& file, uint32_t count) override;
    // One update step of the sequence `block` embeds.
    int32_t Run(cUI_EVB_S& block, float time, float step) override { return Update(block, time, step); }
    void SetClock(float t) override;
    void SetElement(cUI_Base* value) override;
    void ReplaceID(cID from, cID to) override { ReplaceTargets(from, to); }
    void RemapTargets() override;
    // The sounds its sound commands started, stopped.
    void StopSounds() override;
    void SetAspect(int32_t a, int32_t b) override;

    // The step's result code; the time argument is not used: the sequence runs on its own clock.
    int32_t Update(cUI_EVB_S& block, float time, float step);
    // Time, previous time and length, then copies of `other`'s commands after those already held.
    void CopyFrom(const cUI_Ani_Sys& other);
    void Clear();
    // 0 for a null command; else the command joins the sequence at its end.
    int32_t AddCommand(cUI_Ani* command);
    // The largest end time, compared unsigned: a negative end time keeps the sequence running.
    int32_t ComputeLength();
    void ReplaceTargets(cID from, cID to);
    void SwapTargets(cID from, cID to);

    int32_t GetLength() const { return length; }
    void SetLength(int32_t n) { length = n; }
    float GetTime() const { return time; }
    float GetPreviousTime() const { return previous_time; }
    cUI_Base* GetElement() const { return element; }
    // The block whose update step runs the commands now; null outside a step.
    cUI_EVB_S* GetRunningBlock() const { return running_block; }
    size_t GetCommandCount() const { return commands.size(); }
    cUI_Ani* GetCommand(size_t i) const { return commands[i].get(); }

private:
    void FinishReport(cUI_EVB_S& block) const;

    std::vector<std::unique_ptr<cUI_Ani>> commands;
    float time = 0;
    float previous_time = 0;
    cUI_Base* element = nullptr;
    int32_t length = 0;
    cUI_EVB_S* running_block = nullptr;
};
