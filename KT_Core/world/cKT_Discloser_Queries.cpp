/** @file cKT_Discloser_Queries.cpp The game's disclosure table's answers, and the installed instance. */
#include "cKT_Discloser_Queries.h"

#include "cKT_NG_Disclosers.h"

namespace {
// Answers scout-report questions through one replaceable instance: the getter hands out the object
// last installed, or a function-local default whose method reads the disclosure table. The
// installed pointer is only borrowed, so its owner must reset it to null before the object dies.
cKT_Discloser_Queries& Discloser_Queries_Empty() {
    static cKT_Discloser_Queries none;
    return none;
}
cKT_Discloser_Queries* g_discloser_queries_installed = nullptr;
}  // namespace

void cKT_Discloser_Queries::Scout_Report(cID player, float* known_percent, float* accuracy) {
    // These starting values stand when there is no table: hidden 100 gives 100 - 100 = 0 percent
    // known, with accuracy 0.
    int32_t accurate = 0;
    int32_t hidden = 100;
    const cKT_NG_Disclosers* table = KT_Disclosers();
    if (table != nullptr) table->Scout_Report(0, player, &accurate, &hidden);
    if (known_percent != nullptr) *known_percent = static_cast<float>(100 - hidden);
    if (accuracy != nullptr) *accuracy = static_cast<float>(accurate);
}

cKT_Discloser_Queries& KT_Discloser_Queries() { return g_discloser_queries_installed != nullptr ? *g_discloser_queries_installed : Discloser_Queries_Empty(); }
void KT_Set_Discloser_Queries(cKT_Discloser_Queries* queries) { g_discloser_queries_installed = queries; }
