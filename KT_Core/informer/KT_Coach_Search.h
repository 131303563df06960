/** @file KT_Coach_Search.h The experience filter the staff search applies when it lists coaches for the user. */
#pragma once

#include <cstdint>

class cKT_Character;

// 1 keeps the coach: his experience lies between half the reference and a tenth above it; a reference of 0
// or less keeps everyone.
int32_t Coach_Experience_Filter(const float* reference, const cKT_Character* coach);
