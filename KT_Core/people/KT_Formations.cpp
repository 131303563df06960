/** @file KT_Formations.cpp Formation ids 1-25: their shapes, variants and texts. */
#include "KT_Formations.h"

#include "kt_strings.h"

namespace {

// Translates between formation ids, shapes and variants through one table, FORMATIONS. Lookups by
// id search the table, while Get_Formation_ID indexes it directly. Shape numbers handed out start
// at 1, but table rows and `shape_index` start at 0, so mixing them picks the neighbouring shape.
constexpr int32_t NO_FORMATION = -1;
constexpr int32_t UNKNOWN_TEXT = 159;

constexpr const char* SHAPE_TEXTS[KT_FORMATION_SHAPES] = {"4-4-2", "4-3-3", "3-5-2", "5-3-2",
                                                          "5-4-1", "4-2-4", "4-5-1"};

// Formation id of each shape's variants 0..5.
constexpr int32_t FORMATIONS[KT_FORMATION_SHAPES][KT_FORMATION_VARIANTS] = {
    {1, 2, 3, 4, 5, NO_FORMATION},
    {6, 7, 8, NO_FORMATION, NO_FORMATION, NO_FORMATION},
    {9, 11, 12, NO_FORMATION, NO_FORMATION, 10},
    {13, 15, 16, NO_FORMATION, NO_FORMATION, 14},
    {17, 18, 19, NO_FORMATION, NO_FORMATION, NO_FORMATION},
    {20, 21, 22, NO_FORMATION, NO_FORMATION, NO_FORMATION},
    {23, 24, 25, NO_FORMATION, NO_FORMATION, NO_FORMATION},
};

// Indexed by variant, and the string numbers are not in ascending order, so they can't be computed
// from the variant.
constexpr int32_t VARIANT_STRINGS[KT_FORMATION_VARIANTS] = {262, 257, 258, 261, 260, 259};

bool Is_Formation(int32_t formation) { return formation >= 1 && formation <= 25; }

}  // namespace

// Each id 1-25 stands in the table once, so a valid id returns from inside the loops. Id 10 is in
// row 2, which gives shape 3.
int32_t Get_Formation_Shape(int32_t formation) {
    if (!Is_Formation(formation)) return 1;
    for (int32_t shape = 0; shape < KT_FORMATION_SHAPES; ++shape)
        for (int32_t variant = 0; variant < KT_FORMATION_VARIANTS; ++variant)
            if (FORMATIONS[shape][variant] == formation) return shape + 1;
    return 1;
}

const char* Get_Formation_Name(int32_t formation) {
    // The range check comes first because Get_Formation_Shape answers 1 for a bad id, which would
    // then be named "4-4-2".
    return Is_Formation(formation) ? SHAPE_TEXTS[Get_Formation_Shape(formation) - 1] : KT_Get_Core_String(UNKNOWN_TEXT);
}

int32_t Get_Formation_Variant(int32_t formation) {
    if (!Is_Formation(formation)) return 0;
    // Column 0 is skipped because its ids get 0 from the final return: id 9 gives 0, id 10 gives
    // 5.
    for (int32_t shape = 0; shape < KT_FORMATION_SHAPES; ++shape)
        for (int32_t variant = 1; variant < KT_FORMATION_VARIANTS; ++variant)
            if (FORMATIONS[shape][variant] == formation) return variant;
    return 0;
}

const char* Get_Formation_Variant_Text(int32_t formation) { return Get_Variant_Text(Get_Formation_Variant(formation)); }

int32_t Get_Formation_ID(int32_t variant, int32_t shape_index) {
    if (variant < 0 || variant >= KT_FORMATION_VARIANTS) return NO_FORMATION;
    // Variant 5 of shape index 2 is formation 10. Shape index 9 falls back to row 0, where variant
    // 5 is empty, so the answer is -1.
    const int32_t shape = shape_index >= 1 && shape_index < KT_FORMATION_SHAPES ? shape_index : 0;
    return FORMATIONS[shape][variant];
}

// The lists must match the filled columns of FORMATIONS, or a picker would offer a variant whose
// id is -1. Entries of `kinds` past the returned count are not written.
int32_t Get_Shape_Variant_Kinds(int32_t shape, int32_t kinds[KT_FORMATION_VARIANTS]) {
    static constexpr int32_t kFirst[] = {0, 1, 2, 3, 4};
    static constexpr int32_t kSwept[] = {0, 5, 2, 1};
    static constexpr int32_t kOther[] = {0, 1, 2};
    const int32_t* from = shape == 1 ? kFirst : shape == 3 || shape == 4 ? kSwept : kOther;
    const int32_t count = shape == 1 ? 5 : shape == 3 || shape == 4 ? 4 : 3;
    for (int32_t i = 0; i < count; ++i) kinds[i] = from[i];
    return count;
}

int32_t Get_Variant_String(int32_t variant) {
    return variant >= 0 && variant < KT_FORMATION_VARIANTS ? VARIANT_STRINGS[variant] : UNKNOWN_TEXT;
}

const char* Get_Variant_Text(int32_t variant) { return KT_Get_Core_String(Get_Variant_String(variant)); }
