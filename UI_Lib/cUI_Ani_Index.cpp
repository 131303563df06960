/** @file cUI_Ani_Index.cpp The index command. */
#include "cUI_Ani_Index.h"

#include <cstdlib>

#include "cBPC_Reader.h"
#include "cUI_Ani_Sys.h"
#include "cUI_Base.h"

namespace {
// Run steps the index only for these kinds; on other elements the command can still restart the
// sequence.
bool HasList(const cUI_Base& e) {
    switch (e.GetKind()) {
        case UILIB_TYPEID::PCSpreadSheet:
        case UILIB_TYPEID::PCSelectBox:
        case UILIB_TYPEID::PCScrollBar:
        case UILIB_TYPEID::Graph3D: return true;
        default: return false;
    }
}

void Mark(cUI_Base& e, bool needs_refresh) {
    uint32_t flags = e.GetElementFlags() | cUI_Base::EF_PRIMED;
    // The graph draws from its store without the refresh.
    if (needs_refresh && e.GetKind() != UILIB_TYPEID::Graph3D) flags |= cUI_Base::EF_NEEDS_REFRESH;
    e.SetElementFlags(flags);
}
}  // namespace

void cUI_Ani_Index::CopyFrom(const cUI_Ani& other) {
    if (&other == this) return;
    CopyBase(other);
    if (const auto* set = dynamic_cast<const cUI_Ani_Index*>(&other)) {
        step = set->step;
        restart = set->restart;
    }
}

void cUI_Ani_Index::Reset() {
    cUI_Ani::Reset();
    step = restart = 0;
}

void cUI_Ani_Index::Read(const cUI_AniHeader& header, cBPC_Reader& payload) {
    cUI_Ani::Read(header, payload);
    // The payload word is unsigned, and the cast brings back backward steps: 0xFFFF becomes -1.
    step = static_cast<int16_t>(payload.U16("index step"));
    restart = static_cast<int16_t>(payload.U16("index restart flag"));
}

bool cUI_Ani_Index::StepIndex(cUI_Base& e) const {
    const int32_t n = e.GetDataResult();
    const int32_t i = e.GetDataIndex();
    // Tested before any arithmetic, since 999 is a marker and not a distance. It does not count as
    // a wrap, so with the restart flag the sequence starts over.
    if (step == TO_FIRST) {
        e.SetListData(0);
        e.SetElementFlags(e.GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH | cUI_Base::EF_PRIMED);
        return false;
    }
    int32_t j = i + step;
    if (step < 0) {
        // A backward wrap counts from the end of the list: with 5 items, index 0 and step -2 give
        // -2, which becomes 5 - 2 = 3.
        const bool wrapped = j < 0;
        // A step longer than the list still lands on an item.
        if (wrapped) j = n - std::abs(static_cast<int32_t>(step));
        if (j < 0) j = 0;
        e.SetListData(j);
        e.SetElementFlags(e.GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH | cUI_Base::EF_PRIMED);
        return wrapped;
    }
    // With 5 items, index 4 and step 1 give 5, which wraps to 0. An empty list wraps on a forward
    // step from index 0 too, which ends a restart loop.
    const bool wrapped = j >= n;
    e.SetListData(wrapped ? 0 : j);
    Mark(e, true);
    return wrapped;
}

int32_t cUI_Ani_Index::Run(float, float) {
    if (!MenusRun()) return RESULT_GO_ON;
    ApplyInstant();
    cUI_Base* own = GetElement();
    const bool wrapped = own != nullptr && HasList(*own) && StepIndex(*own);
    if (restart == 0) return RESULT_GO_ON;
    cUI_Ani_Sys* sequence = GetSequence();
    if (wrapped) {
        // The wrap ends the loop: the clock moves to this command's end time instead of back to 0.
        if (sequence != nullptr) sequence->SetClock(static_cast<float>(GetEndTime()));
        return RESULT_GO_ON;
    }
    // Without a wrap the sequence plays again from 0, also when there is no element or it has no
    // list.
    if (sequence != nullptr) sequence->SetClock(0);
    if (own != nullptr) Mark(*own, true);
    return RESULT_GO_ON;
}
