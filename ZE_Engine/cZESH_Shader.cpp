/** @file cZESH_Shader.cpp Shaders: the current technique, begun for an object and stepped pass by pass. */
#include "cZESH_Shader.h"

#include "cBPC_Error.h"

// The current technique pointer is dropped with the list, since it refers to an element the list
// owns; the destructor runs this too.
void cZESH_Shader::Reset() {
    current = nullptr;
    kind = 0;
    current_object = nullptr;
    techniques.clear();
    ClearResource();
}

// Consumes nothing from the reader and only passes on whatever error is already current.
int32_t cZESH_Shader::Read(cBPC_Reader&) { return BPC_Error().GetCurrent(); }

cZESH_Technique* cZESH_Shader::AddTechnique(const char* name) {
    cZESH_Technique* technique = techniques.emplace_back(std::make_unique<cZESH_Technique>(name)).get();
    if (current == nullptr) current = technique;
    return technique;
}

// The scene view is kept for NextPass, which takes no object of its own. A null object still
// starts the technique, but leaves the matrices on the pass as they were.
int32_t cZESH_Shader::Begin(cZESH_DrawObject* object) {
    if (current == nullptr) return BPC_Error().SetError(BPC_ERR_CGFX_TECHNIQUE, "cZESH_Shader", 259);
    current_object = object ? object->GetScene() : nullptr;
    cZESH_Pass* first = current->GetPass(0);
    // The matrices must be on the first pass before the technique's Begin applies it; later passes
    // receive none here.
    if (object != nullptr && first != nullptr) {
        const Zmat4f wvp = object->GetWorldViewProj();
        const Zmat4f inverse = object->GetInverseModel();
        const Zmat4f model = object->GetModel();
        cZESH_Pass::SetMatrixParam(4, first, wvp.m);
        cZESH_Pass::SetMatrixParam(5, first, inverse.m);
        cZESH_Pass::SetMatrixParam(3, first, model.m);
    }
    return current->Begin(current_object);
}

// Without a technique this returns 0, so a loop over the passes ends at once.
int32_t cZESH_Shader::NextPass() { return current ? current->NextPass(current_object) : 0; }
