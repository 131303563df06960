/** @file kt_cv_entry_skill.cpp A skill entry's progress and the skill it names, as the interface shows them. */
#include "cKT_CV.h"
#include "cKT_CV_Entry.h"
#include "cKT_Skill_System.h"
#include "kt_strings.h"

namespace {
constexpr uint32_t DEFAULT_RESOURCE_2 = 140972;
constexpr uint32_t DEFAULT_RESOURCE_1 = 75336;
constexpr uint32_t DEFAULT_ICON = 207032;
constexpr int32_t STRING_NO_SKILL = 381;
// A code's hundreds (0-4) to the position group their players come from.
constexpr int32_t CV_ENTRY_SKILL_CATEGORY[5] = {0, 4, 1, 2, 3};

// The whole 32-bit word must lie between 1 and 255: 0x105 gives null and is not cut down to 5.
// Null also comes back while no skill system exists, so each getter below needs its own fallback.
const cKT_Skill* Whole_Word_Skill(uint32_t word) {
    if (word == 0 || word > 0xFFu || KT_Skills == nullptr) return nullptr;
    return KT_Skills->Get_Skill(static_cast<int32_t>(word));
}
}  // namespace

// Measures how far the share of the cap has moved through its current band. If a band ran from
// 0.25 to 0.5, a share of 0.3 would give 1 - 0.2 / 0.25 = 0.2.
float cKT_CV_Entry::Get_Progress() const {
    // Written as a negated test so that NaN points also end here with 0.
    if (!(points > 0.0f)) return 0.0f;
    const float share = points / cap;
    const float r = share < 1.0f ? share : 1.0f;
    const int32_t band = KT_Experience_Level(r);
    // From band 8 up the bar is full, and no threshold is looked up.
    if (band >= 8) return 1.0f;
    const float next = KT_Experience_Threshold(band);
    const float width = next - KT_Experience_Threshold(band - 1);
    if (width == 0.0f || next - r == 0.0f) return 1.0f;
    return 1.0f - (next - r) / width;
}

// Works in points, not shares: with a next threshold of 0.5, a cap of 200 and 60 points, the
// answer is 0.5 * 200 - 60 = 40.
float cKT_CV_Entry::Get_Points_To_Next_Band() const {
    float share = 0.0f;
    if (points > 0.0f) share = points / cap < 1.0f ? points / cap : 1.0f;
    // Band 1 reaches up to the second threshold, like the bands the progress is measured in.
    const int32_t band = KT_Experience_Level(share);
    if (band >= 8) return 0.0f;
    return KT_Experience_Threshold(band) * cap - points;
}

uint32_t cKT_CV_Entry::Get_Skill_Resource_2() const {
    const cKT_Skill* s = Whole_Word_Skill(skill);
    return s != nullptr ? s->resource_2 : DEFAULT_RESOURCE_2;
}

uint32_t cKT_CV_Entry::Get_Skill_Resource_1() const {
    const cKT_Skill* s = Whole_Word_Skill(skill);
    return s != nullptr ? s->resource_1 : DEFAULT_RESOURCE_1;
}

int32_t cKT_CV_Entry::Get_Skill_Kind() const {
    const cKT_Skill* s = Whole_Word_Skill(skill);
    if (s == nullptr) return 0;
    // The lowest set bit wins, so flags 0x30 give 1, not 2. Either bit of 0x180 gives 4.
    if ((s->flags & 0x10u) != 0) return 1;
    if ((s->flags & 0x20u) != 0) return 2;
    if ((s->flags & 0x40u) != 0) return 3;
    if ((s->flags & 0x180u) != 0) return 4;
    return 0;
}

int32_t cKT_CV_Entry::Get_Category(int32_t code) {
    // Negative codes must go first: -150 / 100 is -1, which would index before the table. Code 250
    // gives hundreds 2 and so group 1.
    if (code < 0) return 0;
    const int32_t hundreds = code / 100;
    return hundreds < 5 ? CV_ENTRY_SKILL_CATEGORY[hundreds] : 0;
}

const char* cKT_CV_Entry::Get_Skill_Name() const {
    const cKT_Skill* s = Whole_Word_Skill(skill);
    return s != nullptr ? s->Get_Name() : KT_Get_Core_String(STRING_NO_SKILL);
}

uint32_t cKT_CV_Entry::Get_Skill_Icon() const {
    uint32_t id = DEFAULT_ICON;
    if (const cKT_Skill* s = Whole_Word_Skill(skill)) s->Get_Icon(&id);
    return id;
}

uint32_t cKT_CV_Entry::Get_Skill_Icon_2() const {
    uint32_t id = DEFAULT_ICON;
    if (const cKT_Skill* s = Whole_Word_Skill(skill)) s->Get_Icon_2(&id);
    return id;
}
