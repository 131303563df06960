/** @file cUI_EVB_S.h The sequence block: an event block that plays an animation sequence. */
#pragma once

#include <memory>

#include "cUI_EVB.h"
#include "cUI_SequencePlayer.h"

// Passes the work of an event block on to a sequence player it owns: running, reading commands,
// remapping targets, sounds, aspect and clock. The block itself keeps only the base state, which
// Reset clears without touching the player.
class cUI_EVB_S : public cUI_EVB {
public:
    cUI_EVB_S();
    ~cUI_EVB_S() override;

    void CopyFrom(const cUI_EVB& other) override;
    cUI_EVB* Clone() const override;
    void Reset() override;
    bool IsSequence() const override { return true; }
    int32_t Run(float time, float step) override;
    void RemapTargets() override { player->RemapTargets(); }
    void StopSounds() override { player->StopSounds(); }
    void ReplaceID(cID from, cID to) override { player->ReplaceID(from, to); }
    void SetAspect(int32_t a, int32_t b) override { player->SetAspect(a, b); }
    void SetClock(float t) override { player->SetClock(t); }
    // The command count and the commands.
    bool Read(cBPC_Reader& file) override;
    void SetElement(cUI_Base* element) override { player->SetElement(element); }

    cUI_SequencePlayer& GetPlayer() { return *player; }

private:
    // Must never be null: the methods above use it unchecked, so a maker or a player's Clone has
    // to return an object.
    std::unique_ptr<cUI_SequencePlayer> player;
};
