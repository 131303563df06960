/** @file kt_cv_queries.cpp What the staff ask of a career history: the best and weakest skill, skills of a kind. */
#include "cKT_CV.h"
#include "cKT_Skill_System.h"

namespace {
// Searches a career history's entries by points or by the flags of the skill each one refers to.
// The kind lists turn a kind into a flag bit and share one filter that collects matching entry
// IDs. A separate helper places a points total within its experience band.
constexpr float WEAKEST_START = 1000000.0f;

// The low byte of the entry's skill is the skill index, so 0x0203 looks up skill 3. A skill that
// cannot be found has no flags and therefore matches no list.
uint32_t Skill_Flags(const cKT_CV_Entry& entry) {
    if (KT_Skills == nullptr) return 0;
    const cKT_Skill* skill = KT_Skills->Get_Skill(static_cast<int32_t>(entry.skill & 0xFFu));
    return skill != nullptr ? skill->flags : 0u;
}

int32_t List_With_Flag(const cKT_CV& cv, uint32_t flag, cBPC_Filter<cID>* out) {
    if (out == nullptr || !out->Reallocate(cv.Get_Entry_Count())) return 0;
    for (int32_t i = 0; i < cv.Get_Entry_Count(); ++i) {
        const cKT_CV_Entry* entry = cv.Get_Entry(i);
        if (entry != nullptr && (Skill_Flags(*entry) & flag) != 0) out->Add(entry->Get_ID());
    }
    return out->GetCount();
}
}  // namespace

cKT_CV_Entry* cKT_CV::Get_Best_Entry() const {
    cKT_CV_Entry* best = nullptr;
    for (int32_t i = 0; i < Get_Entry_Count(); ++i) {
        cKT_CV_Entry* entry = Get_Entry(i);
        // With equal points the later entry wins, whereas the weakest search keeps the earlier
        // one.
        if (entry != nullptr && (best == nullptr || entry->points >= best->points)) best = entry;
    }
    return best;
}

cKT_CV_Entry* cKT_CV::Get_Weakest_Entry() const {
    cKT_CV_Entry* weakest = nullptr;
    // Entries with this many points or more are never picked, so the result can be null even when
    // entries exist.
    float fewest = WEAKEST_START;
    for (int32_t i = 0; i < Get_Entry_Count(); ++i) {
        cKT_CV_Entry* entry = Get_Entry(i);
        if (entry != nullptr && entry->points < fewest) {
            weakest = entry;
            fewest = entry->points;
        }
    }
    return weakest;
}

uint32_t cKT_CV::Kind_Flag(int32_t kind) {
    switch (kind) {
        case 1: return 0x10000u;
        case 2: return 0x20000u;
        case 3: return 0x40000u;
        case 4: return 0x8000u;
        default: return 0u;
    }
}

int32_t cKT_CV::List_Entries_Of_Kind(int32_t kind, cBPC_Filter<cID>* out) const {
    const uint32_t flag = Kind_Flag(kind);
    // An unknown kind has no bit to test; the list is still given room for the entries, but none
    // is added.
    if (flag == 0) {
        if (out != nullptr) out->Reallocate(Get_Entry_Count());
        return 0;
    }
    return List_With_Flag(*this, flag, out);
}

// Tests bit 0x10, which is not the 0x10000 that Kind_Flag gives for kind 1.
int32_t cKT_CV::List_Entries_Of_Kind_1(cBPC_Filter<cID>* out) const { return List_With_Flag(*this, 0x10u, out); }

int32_t Copy_ID_List(const cBPC_Filter<cID>& from, cBPC_Filter<cID>* to) {
    if (to == nullptr || !to->Reallocate(from.GetCount())) return 0;
    for (int32_t i = 0; i < from.GetCount(); ++i) to->Add(from.GetAt(i));
    return to->GetCount();
}

// Points are scaled down by a million to match the thresholds. With thresholds 2 and 4, 3000000
// points give 1 - (4 - 3) / 2 = 0.5. Points outside the band give results outside 0 to 1.
float cKT_CV_Entry::Get_Band_Progress(int32_t band, float points) {
    if (band <= 0) return 0.0f;
    if (band >= 8) return 1.0f;
    const float next = KT_Experience_Threshold(band);
    const float width = next - KT_Experience_Threshold(band - 1);
    if (width == 0.0f) return 1.0f;
    return 1.0f - (next - points / 1000000.0f) / width;
}
