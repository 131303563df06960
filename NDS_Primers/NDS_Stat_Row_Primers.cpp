/** @file NDS_Stat_Row_Primers.cpp One row of a statistics table: the ID it describes and its four numbers. */
#include <cstdint>
#include <cstdio>

#include "NDS_Career_Entry_Primers.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"

namespace {

constexpr int32_t NDS_STAT_ROW_CONTEXT = 24;

void NDS_Stat_Row_Number(cNDS_Prime* p, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    p->text = text;
    p->sort_value = value;
}

// Row `Row` of the element's statistics store; null outside its rows or without one.
const cNDS_Stat_Row* NDS_Stat_Row_Of(const cNDS_Prime* p) {
    const cNDS_Base_Store* typed = p->store != nullptr ? p->store->GetTyped() : nullptr;
    return typed != nullptr ? typed->Get_GS_At(p->selection_index) : nullptr;
}

// The numbers N1-N4 of the row, for a row that names something.
template <int32_t cNDS_Stat_Row::*NUMBER>
int32_t NDS_Stat_Row_Value(cNDS_Prime* p) {
    const cNDS_Stat_Row* row = NDS_Stat_Row_Of(p);
    if (row == nullptr || row->id.GetValue() == 0) return 0;
    NDS_Stat_Row_Number(p, row->*NUMBER);
    return 1;
}

// N2 / N1.
int32_t NDS_Stat_Row_Ratio(cNDS_Prime* p) {
    const cNDS_Stat_Row* row = NDS_Stat_Row_Of(p);
    if (row == nullptr) return 0;
    // INT32_MIN / -1 does not fit: it reads as no ratio.
    const bool ratio = row->count != 0 && row->value_a != 0 && !(row->count == -1 && row->value_a == INT32_MIN);
    NDS_Stat_Row_Number(p, ratio ? row->value_a / row->count : 0);
    return 1;
}

// N2 / N1 read as hundredths: "2.57" for 257.
int32_t NDS_Stat_Row_Hundredths(cNDS_Prime* p) {
    const cNDS_Stat_Row* row = NDS_Stat_Row_Of(p);
    if (row == nullptr) return 0;
    p->sort_value = row->value_a;
    if (row->count == 0) {
        p->text = " ";
        return 1;
    }
    const int64_t a = static_cast<int64_t>(row->value_a) / row->count;
    const long long whole = static_cast<long long>(a < 0 ? -a : a);
    char text[32];
    std::snprintf(text, sizeof text, "%s%lld.%02lld", a < 0 ? "-" : "", whole / 100, whole % 100);
    p->text = text;
    return 1;
}

struct NDS_Stat_Row_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};
const NDS_Stat_Row_Entry kNDS_Stat_Row_Entries[] = {
    {259, NDS_Stat_Row_Value<&cNDS_Stat_Row::count>},   {261, NDS_Stat_Row_Value<&cNDS_Stat_Row::value_a>},
    {263, NDS_Stat_Row_Value<&cNDS_Stat_Row::value_a>}, {264, NDS_Stat_Row_Value<&cNDS_Stat_Row::value_b>},
    {265, NDS_Stat_Row_Value<&cNDS_Stat_Row::value_b>}, {266, NDS_Stat_Row_Value<&cNDS_Stat_Row::value_c>},
    {262, NDS_Stat_Row_Ratio},                          {260, NDS_Stat_Row_Hundredths},
};

}  // namespace

void NDS_Register_Stat_Row_Primers(cNDS_System& nds) {
    for (const NDS_Stat_Row_Entry& e : kNDS_Stat_Row_Entries) nds.Register_Primer(NDS_STAT_ROW_CONTEXT, e.field, e.primer);
}
