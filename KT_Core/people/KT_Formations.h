/** @file KT_Formations.h Formation ids 1-25: their shapes ("4-4-2" ...), variants and texts. */
#pragma once

#include <cstdint>

constexpr int32_t KT_FORMATION_SHAPES = 7;
constexpr int32_t KT_FORMATION_VARIANTS = 6;

// Shape 1..7 of a formation id; 1 for an id outside 1..25.
int32_t Get_Formation_Shape(int32_t formation);
// The shape's text; core string 159 for an id outside 1..25.
const char* Get_Formation_Name(int32_t formation);
// Variant 0..5; 0 for every id not listed under variants 1-5.
int32_t Get_Formation_Variant(int32_t formation);
const char* Get_Formation_Variant_Text(int32_t formation);
// The formation of a variant of a shape (shape index = shape number - 1; outside 1..6 read as 0), or -1
// when the shape has no such variant.
int32_t Get_Formation_ID(int32_t variant, int32_t shape_index);
// The variant kinds a shape (1..7) offers, in the pickers' order, into `kinds` (room for KT_FORMATION_VARIANTS):
// shape 1 has 0-4, shapes 3 and 4 have 0, 5, 2, 1, every other shape 0, 1, 2. Answers how many.
int32_t Get_Shape_Variant_Kinds(int32_t shape, int32_t kinds[KT_FORMATION_VARIANTS]);
// Core-string number and text of a variant (159 for any other value).
int32_t Get_Variant_String(int32_t variant);
const char* Get_Variant_Text(int32_t variant);
