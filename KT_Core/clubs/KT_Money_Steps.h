/** @file KT_Money_Steps.h Amounts of money rounded to the step their size calls for. */
#pragma once

#include <cstdint>

// Table 0 steps amounts up to a million and more in 250 .. 25,000; table 1 in 500 .. 500,000. Any other table
// reads as table 0. An amount's step is that of the first band, from the top, whose threshold lies below it.

// The nearest step; 0 counts as the table's smallest step.
int32_t Step_Money(int32_t table, int32_t amount);
// One step more than Step_Money.
int32_t Step_Money_Up(int32_t table, int32_t amount);

// The nearest step (half a step rounds up); 0 stays 0. Results beyond the word stop at its top.
uint32_t Round_To_Step(int32_t table, uint32_t amount);
// One step above the nearest step.
uint32_t Step_Up(int32_t table, uint32_t amount);
// One step below the nearest step, never below 0.
uint32_t Step_Down(int32_t table, uint32_t amount);
// Step_Down, where 0 counts as the table's smallest step.
uint32_t Dec_Value(int32_t table, uint32_t amount);
// The table's smallest step (250 or 500): what an amount of 0 counts as where a caller maps it.
uint32_t Smallest_Step(int32_t table);
