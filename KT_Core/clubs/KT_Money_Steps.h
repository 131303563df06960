/** @file KT_Money_Steps.h Amounts of money rounded to the step their size calls for. */
#pragma once

#include <cstdint>

// Table 0 steps amounts up to a million and more in 250 .. 25,000; table 1 in 500 .. 500,000. Any other table
// reads as table 0.
int32_t Step_Money(int32_t table, int32_t amount);
// One step more than Step_Money.
int32_t Step_Money_Up(int32_t table, int32_t amount);
