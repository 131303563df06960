/** @file cKT_Discloser_Queries.cpp The answers of a game without disclosers, and the installed instance. */
#include "cKT_Discloser_Queries.h"

namespace {
cKT_Discloser_Queries& Empty() {
    static cKT_Discloser_Queries none;
    return none;
}
cKT_Discloser_Queries* g_installed = nullptr;
}  // namespace

void cKT_Discloser_Queries::Scout_Report(cID /*player*/, float* known_percent, float* accuracy) {
    if (known_percent != nullptr) *known_percent = 0.0f;
    if (accuracy != nullptr) *accuracy = 0.0f;
}

cKT_Discloser_Queries& KT_Discloser_Queries() { return g_installed != nullptr ? *g_installed : Empty(); }
void KT_Set_Discloser_Queries(cKT_Discloser_Queries* queries) { g_installed = queries; }
