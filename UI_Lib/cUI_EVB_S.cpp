/** @file cUI_EVB_S.cpp The sequence block: its player, copies, reading its commands; a sequence without commands. */
#include "cUI_EVB_S.h"

#include "cBPC_Reader.h"
#include "cUI_Base.h"
#include "cUI_Event_Sys.h"
#include "cUI_Scene.h"
#include "cUI_SceneLink.h"

namespace {
UI_SequencePlayerMaker g_maker = nullptr;

// The sequence of no commands: its length is 0, so every run rewinds it, reports it finished and stops the block.
class EmptySequence : public cUI_SequencePlayer {
public:
    cUI_SequencePlayer* Clone() const override { return new EmptySequence(); }
    bool Read(cBPC_Reader& file, uint32_t count) override {
        // Commands have no size of their own: without their reader nothing after them can be found.
        if (count != 0) file.Fail("animation commands", "no command reader");
        return file.IsOK();
    }
    int32_t Run(cUI_EVB_S& block, float, float) override {
        cUI_Base* element = block.GetOwnerElement();
        if (element != nullptr && element->GetScene() != nullptr)
            UI_GetSceneLink().MessageDone(*element->GetScene(), block.GetID(), element->GetElementID());
        block.SetRunning(false);
        return cUI_EVB::RUN_REWOUND;
    }
    void SetClock(float) override {}
    void SetElement(cUI_Base*) override {}
    void ReplaceID(cID, cID) override {}
    void RemapTargets() override {}
    void SetAspect(int32_t, int32_t) override {}
};

cUI_SequencePlayer* MakePlayer() { return g_maker != nullptr ? g_maker() : new EmptySequence(); }
}  // namespace

void UI_SetSequencePlayerMaker(UI_SequencePlayerMaker maker) { g_maker = maker; }

cUI_EVB_S::cUI_EVB_S() : player(MakePlayer()) {}

cUI_EVB_S::~cUI_EVB_S() = default;

void cUI_EVB_S::Reset() { cUI_EVB::Reset(); }

void cUI_EVB_S::CopyFrom(const cUI_EVB& other) {
    if (&other == this) return;
    cUI_EVB::CopyFrom(other);
    const auto* sequence = dynamic_cast<const cUI_EVB_S*>(&other);
    if (sequence == nullptr) return;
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
