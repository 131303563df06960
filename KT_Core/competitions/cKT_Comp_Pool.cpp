/** @file cKT_Comp_Pool.cpp A pool: a node that plays no matches and gathers clubs for other competitions to draw from. */
#include "cKT_Comp_Pool.h"

#include "cKT_Comp_System.h"

namespace {
// The entry's date a year on, on the same weekday; 0 when the calendar cannot place it.
KT_GameTime A_Year_On(const cKT_Comp_Day_Entry& entry) {
    BPC_PackedTime packed = 0;
    Decompose_Time(entry.date, &packed);
    const KT_GameTime moved = Shift_Time_To_Year(&packed, static_cast<int32_t>(Packed_Year(packed)) + 1);
    return moved == BPC_TIME_OUT_OF_RANGE ? 0 : moved;
}
}  // namespace

cKT_Comp_Pool::~cKT_Comp_Pool() = default;

void cKT_Comp_Pool::Clear() {
    next_season_time = 0;
    reserved = 0;
    cKT_Competition::Clear();
}

int32_t cKT_Comp_Pool::Schedule_Fixtures() {
    flags &= ~FIXTURES_SCHEDULED;
    return 1;
}

int32_t cKT_Comp_Pool::Start_Pool(const cKT_Comp_Day_Entry* entry) {
    cKT_Competition::Start(entry);
    return 1;
}

int32_t cKT_Comp_Pool::Draw_Pool(const cKT_Comp_Day_Entry* entry) {
    cKT_Comp_Definition_Facts facts;
    if (definition.GetValue() != 0 && (!Get_Definition(&facts) || (facts.flags_a & 1u) == 0)) return 1;
    if (!Has_State(ENDED) && Get_Table().GetCount() > 0) {
        Get_Table().Shuffle();
        return 1;
    }
    return cKT_Competition::Draw(entry);
}

int32_t cKT_Comp_Pool::End_Pool(const cKT_Comp_Day_Entry* entry) {
    if (Has_State(NOT_RUNNING)) return 1;
    cKT_Competition::End(entry);
    if (KT_Comp_Sys == nullptr) return 1;
    const cKT_Comp_Calendar& calendar = KT_Comp_Sys->Get_Calendar();
    if (const cKT_Comp_Day_Entry* end = calendar.Find_Next_Entry(entry, id, KT_DAY_END)) next_season_time = A_Year_On(*end);
    if (const cKT_Comp_Day_Entry* start = calendar.Find_Next_Entry(entry, id, KT_DAY_START))
        next_season_time = A_Year_On(*start);
    return 1;
}
