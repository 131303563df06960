/** @file cZESH_Technique.cpp Techniques: passes appended in order and stepped through while drawing. */
#include "cZESH_Technique.h"

#include "cBPC_Error.h"
#include "cZESH_Manager.h"

void cZESH_Technique::Clear() {
    name.clear();
    passes.clear();
    pass_index = 0;
}

// Each pass has its own heap allocation, so a returned pointer stays valid while the list grows,
// until Clear.
cZESH_Pass* cZESH_Technique::AddPass() { return passes.emplace_back(std::make_unique<cZESH_Pass>()).get(); }

int32_t cZESH_Technique::Begin(cZESH_SceneView* object) {
    pass_index = 0;
    return cZESH_Pass::Apply(object, GetPass(0));
}

int32_t cZESH_Technique::NextPass(cZESH_SceneView* object) {
    // With two passes, Begin applied pass 0; the first call here applies pass 1 and returns 1, and
    // the second finds nothing at index 2, rewinds to 0 and returns 0.
    ++pass_index;
    if (cZESH_Pass* pass = GetPass(pass_index)) {
        cZESH_Pass::Apply(object, pass);
        return 1;
    }
    pass_index = 0;
    if (cZESH_Manager* manager = cZESH_Manager::GetCurrent()) manager->DisableProfiles();
    return 0;
}
