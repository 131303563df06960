/** @file cKT_HAM_Engine.cpp The quick-result engine seam: the base that plays nothing, and the installed engine. */
#include "cKT_HAM_Engine.h"

namespace {
cKT_HAM_Engine& HAM_Engine_Empty() {
    static cKT_HAM_Engine none;
    return none;
}
cKT_HAM_Engine* g_ham_engine_installed = nullptr;
}  // namespace

int32_t cKT_HAM_Engine::Setup(cKT_Fix* /*fixture*/) { return 0; }
int32_t cKT_HAM_Engine::Play_Match() { return 0; }

cKT_HAM_Engine& KT_HAM_Engine() { return g_ham_engine_installed != nullptr ? *g_ham_engine_installed : HAM_Engine_Empty(); }
void KT_Set_HAM_Engine(cKT_HAM_Engine* engine) { g_ham_engine_installed = engine; }
bool KT_HAM_Engine_Installed() { return g_ham_engine_installed != nullptr; }
