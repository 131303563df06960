/** @file cKT_Weekly_History.cpp A year of weekly sums. */
#include "cKT_Weekly_History.h"

cKT_Weekly_History::cKT_Weekly_History() { Reset(); }
cKT_Weekly_History::~cKT_Weekly_History() = default;

int32_t cKT_Weekly_History::Start(int32_t v1, int32_t v2) {
    Reset();
    value1 = v1;
    value2 = v2;
    return 1;
}

void cKT_Weekly_History::Reset() {
    for (uint8_t& b : label) b = 0;
    value1 = 0;
    value2 = 0;
    start_time = 0;
    current_week = -1;
    extra = 0.0f;
    values.Reallocate(WEEKS);
}

void cKT_Weekly_History::Add(float) {}
int32_t cKT_Weekly_History::Copy_Values(cBPC_Filter<float>*, int32_t) const { return 0; }
float cKT_Weekly_History::Average() const { return 0.0f; }
float cKT_Weekly_History::Max_Value() const { return 0.0f; }
void cKT_Weekly_History::Serialise_Out(uint8_t*) const {}
int32_t cKT_Weekly_History::Serialise_In(const uint8_t*) { return 1; }
