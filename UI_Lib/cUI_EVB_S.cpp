/** @file cUI_EVB_S.cpp The sequence block: its player, copies, reading its commands; the animation sequence it plays. */
#include "cUI_EVB_S.h"

#include "cBPC_Reader.h"
#include "cUI_Ani_Sys.h"

namespace {
// Joins an event block to the player that does its work. Each block makes its player on
// construction, through the installed maker or else as a cUI_Ani_Sys, so a new maker affects only
// blocks built afterwards.
UI_SequencePlayerMaker g_evb_s_maker = nullptr;

cUI_SequencePlayer* MakePlayer() { return g_evb_s_maker != nullptr ? g_evb_s_maker() : new cUI_Ani_Sys(); }
}  // namespace

void UI_SetSequencePlayerMaker(UI_SequencePlayerMaker maker) { g_evb_s_maker = maker; }

cUI_EVB_S::cUI_EVB_S() : player(MakePlayer()) {}

cUI_EVB_S::~cUI_EVB_S() = default;

void cUI_EVB_S::Reset() { cUI_EVB::Reset(); }

void cUI_EVB_S::CopyFrom(const cUI_EVB& other) {
    if (&other == this) return;
    cUI_EVB::CopyFrom(other);
    const auto* sequence = dynamic_cast<const cUI_EVB_S*>(&other);
    if (sequence == nullptr) return;
    // The cloned player replaces the one made at construction and is then pointed at this block's
    // owner, which is why Clone sets the system before copying.
    player.reset(sequence->player->Clone());
    player->SetElement(GetOwnerElement());
}

cUI_EVB* cUI_EVB_S::Clone() const {
    auto* copy = new cUI_EVB_S();
    copy->SetSystem(system);
    copy->CopyFrom(*this);
    return copy;
}

int32_t cUI_EVB_S::Run(float time, float step) { return player->Run(*this, time, step); }

bool cUI_EVB_S::Read(cBPC_Reader& file) {
    const uint32_t count = file.U32("animation command count");
    return file.IsOK() && player->Read(file, count);
}
