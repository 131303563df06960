/** @file cKT_NG_Facility_Effects.cpp What a facility gives its skills and staff tasks, and its catalogue figures. */
#include <algorithm>

#include "BPC_TypeIDs.h"
#include "KT_Staff_Common.h"
#include "cKT_CV.h"
#include "cKT_Characteristic.h"
#include "cKT_NG_Cat_Facility.h"
#include "cKT_NG_Club_Facilities.h"
#include "cKT_NG_Fac_Sys.h"
#include "cKT_NG_Coach.h"
#include "cKT_NG_Physio.h"
#include "cKT_Skill.h"
#include "cKT_Skill_Ref.h"

namespace {

// A skill's two characteristics are the facility values its work draws on.
float Skill_Factor(const cKT_NG_Facility& facility, int32_t skill) {
    // The test for a positive index comes before the cast, because a negative one would turn into
    // a huge unsigned number: -1 would look up skill 4294967295. Such an index counts as no skill
    // and gives 0.
    const cKT_Skill* record = skill > 0 ? cKT_Skill_Ref::Skill_Of(static_cast<uint32_t>(skill)) : nullptr;
    if (record == nullptr) return 0.0f;
    return facility.Get_Values_Factor(record->characteristic_a, record->characteristic_b);
}

float Characteristic_Effect(const cKT_NG_Facility& facility, const cKT_Characteristic* kind) {
    if (kind == nullptr) return 0.0f;
    float sum = 0.0f;
    // Facility values are numbered from 1 while the weights start at 0, hence the i + 1.
    for (int32_t i = 0; i < cKT_Characteristic::TRAIT_COUNT; ++i) sum += facility.Get_Value(i + 1) * kind->weights[i];
    // Only the top is capped: a weighted sum of 1.3 counts as 1.0, and a sum below zero would pass
    // as it is.
    return std::min(sum, 1.0f);
}

}  // namespace

float cKT_NG_Facility::Get_Average_Skill_Effect(const cKT_CV_Entry* entry) const {
    // A missing entry gives the full 1, but an entry whose skill is not found gives 0, so a caller
    // must not treat the two alike.
    if (entry == nullptr) return 1.0f;
    const cKT_Skill* skill = cKT_Skill_Ref::Skill_Of(entry->skill);
    if (skill == nullptr) return 0.0f;
    // Each characteristic is capped before the mean is taken, so a surplus in one cannot make up
    // for the other: sums of 1.3 and 0.4 give (1.0 + 0.4) x 0.5 = 0.7, not 0.85.
    return (Characteristic_Effect(*this, skill->Get_Characteristic_A()) +
            Characteristic_Effect(*this, skill->Get_Characteristic_B())) *
           0.5f;
}

uint32_t cKT_NG_Facility::Get_Catalogue_Reference() const { return Record_Get_ID16(Catalogue_Entry(catalogue_index)); }

int32_t cKT_NG_Facility::Get_Rate_Whole() const {
    const cKT_NG_Cat_Facility* item = Catalogue_Entry(catalogue_index);
    return item != nullptr ? static_cast<int32_t>(item->rate_a) : 0;
}

float cKT_NG_Facility::Get_Rate_Share() const {
    const cKT_NG_Cat_Facility* item = Catalogue_Entry(catalogue_index);
    // The same rate_a as Get_Rate_Whole, as a fraction with nothing cut off first: 45 becomes
    // 0.45.
    return item != nullptr ? item->rate_a / 100.0f : 0.0f;
}

int32_t cKT_NG_Facility::Get_Value_B() const {
    const cKT_NG_Cat_Facility* item = Catalogue_Entry(catalogue_index);
    return item != nullptr ? static_cast<int32_t>(item->value_b) : 0;
}

int32_t cKT_NG_Facility::Get_Flag_F() const {
    const cKT_NG_Cat_Facility* item = Catalogue_Entry(catalogue_index);
    return item != nullptr ? static_cast<int32_t>(item->flag_f) : 0;
}

// Goes through Get_Flag_F, so a missing catalogue item gives 0 here too; 50 becomes 0.5.
float cKT_NG_Facility::Get_Flag_F_Share() const { return static_cast<float>(Get_Flag_F()) / 100.0f; }

float cKT_NG_Training_Centre::Get_Task_Factor(cID coach_task) const {
    cKT_NG_Coach* coach = Get_User_Coach();
    // Without a coach, or with a task of index 0, the entry stays null and the factor is 0.
    const sKT_Training_Entry* entry =
        coach != nullptr && coach_task.GetItemIndex() != 0 ? coach->Get_Group_Entry(coach_task) : nullptr;
    return entry != nullptr ? Skill_Factor(*this, entry->skill) : 0.0f;
}

float cKT_NG_Medical_Centre::Get_Task_Factor(cID physio_task) const {
    // Task indexes start at 1 and slots at 0, so task 1 reads slot 0; an index of 0 gives slot -1,
    // which the check below turns away.
    const int32_t slot = physio_task.GetItemIndex() - 1;
    const cKT_NG_Physio* physio = Get_User_Physio();
    if (physio == nullptr || physio_task.GetTypeIndex() != KTCORE_TYPEID_PhysioTask || slot < 0) return 0.0f;
    return Skill_Factor(*this, physio->Get_Slot_Skill(slot));
}

int32_t KT_User_Held_Facilities(int32_t held[2]) {
    const cKT_NG_Training_Centre* training = Get_User_Training_Centre();
    const cKT_NG_Medical_Centre* medical = Get_User_Medical_Centre();
    // Both centres must exist before anything is written, so on a return of 0 the caller's array
    // is as he left it.
    if (training == nullptr || medical == nullptr) return 0;
    held[0] = training->catalogue_index;
    held[1] = medical->catalogue_index;
    return 1;
}
