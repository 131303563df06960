/** @file NDS_Player_Injury_Primers.h The player context's injury fields. */
#pragma once

#include <cstdint>

class cNDS_Prime;

int32_t NDS_Player_Injury_Text(cNDS_Prime* p);
int32_t NDS_Player_Injury_Name(cNDS_Prime* p);
int32_t NDS_Player_Injury_Grade(cNDS_Prime* p);
int32_t NDS_Player_Injury_Complication(cNDS_Prime* p);
int32_t NDS_Player_Injury_Start(cNDS_Prime* p);
int32_t NDS_Player_Injury_Duration(cNDS_Prime* p);
int32_t NDS_Player_Injury_Expected_End(cNDS_Prime* p);
int32_t NDS_Player_Injury_Time_Saved(cNDS_Prime* p);
int32_t NDS_Player_Injury_Fitness(cNDS_Prime* p);
int32_t NDS_Player_Injury_Estimated_Fitness(cNDS_Prime* p);
int32_t NDS_Player_Injury_Fitness_Change(cNDS_Prime* p);
int32_t NDS_Player_Injury_Return(cNDS_Prime* p);
int32_t NDS_Player_Injury_Days_Out(cNDS_Prime* p);
// A fresh injury of the kind the player last healed from, its duration rolled.
int32_t NDS_Player_Injury_Last_Kind(cNDS_Prime* p);
