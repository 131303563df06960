/** @file cKT_CV.cpp A person's career history. */
#include "cKT_CV.h"

int32_t KT_Experience_Level(float) { return 1; }
float KT_Experience_Threshold(int32_t) { return 0.0f; }
float KT_Cap_Experience(float points) { return points >= 999998.0f ? 1000000.0f : points; }

cKT_CV::~cKT_CV() { Clear(); }
cKT_CV_Entry* cKT_CV::Find_Entry(int32_t) const { return nullptr; }
cKT_CV_Entry* cKT_CV::Get_Entry(int32_t) const { return nullptr; }
float cKT_CV::Get_Total_Points() const { return 0.0f; }
float cKT_CV::Get_Total_Fraction() const { return 0.0f; }
int32_t cKT_CV::Get_Points_To_Next_Level() const { return 0; }
int32_t cKT_CV::Generate(cKT_Character*, float) { return 1; }
int32_t cKT_CV::Add_Skill_Points(int32_t, cKT_Character*, float) { return 0; }
int32_t cKT_CV::Reduce_Skill_Rating(int32_t) { return 0; }
int32_t cKT_CV::Update_Overall(cKT_Character*) { return 0; }
int32_t cKT_CV::Reserve(int32_t) { return 1; }
void cKT_CV::Clear() {
    entries.Clear();
    total = 0.0f;
}
void cKT_CV::Clear_Trained_Flags() {}
void cKT_CV::Serialise_Out(uint8_t*) const {}
int32_t cKT_CV::Serialise_In(const uint8_t*, cKT_Character*) { return 1; }
int32_t Get_Overall_Level(float, const cKT_CV*) { return 1; }
