/** @file KTME_Choice.h The success table the challenges and shots read, and the open-play choice tables by style of play. */
#pragma once

#include <cstdint>

constexpr int32_t KTME_SUCCESS_ENTRIES = 201;

// Entry i of the success table (10 up to 71, rising by 1 every 3 entries to 50 from 189); an index outside
// 0-200 reads the nearest end.
int32_t KTME_Success(int32_t i);

// The holder's pass or carry by his side's style (1-3; 4 plays as 3) from the draw r (0-99), his skill k
// (effective skill 9) and whether a team-mate stands ahead to play to.
int32_t KTME_Open_Play_By_Style(int32_t style, int32_t r, int32_t k, bool target);
