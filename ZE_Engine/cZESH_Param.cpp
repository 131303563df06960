/** @file cZESH_Param.cpp Shader parameters: registration, copies for programs and upload when changed. */
#include "cZESH_Param.h"

#include "cBPC_Error.h"

// Bits other than these two survive a reset. The constructor, Register and Assign all start here,
// so a parameter without an apply method is simply skipped by ApplyIfChanged.
void cZESH_Param::Reset() {
    index = 0;
    value.reset();
    uniform = 0;
    name.clear();
    flags |= FLAG_NOT_SET_UP | FLAG_PROGRAM_LEVEL;
    apply = nullptr;
    source = nullptr;
}

cZESH_Param* cZESH_Param::Clone() const {
    auto* copy = new cZESH_Param();
    copy->Assign(*this);
    // Must follow Assign, whose Reset clears source. The pointer is not owned, so the original has
    // to outlive the copy.
    copy->source = this;
    return copy;
}

int32_t cZESH_Param::Register(const char* param_name, ZESH_ParamHandle handle, int32_t type_id, int32_t param_index,
                              ZESH_ApplyMethod method) {
    Reset();
    if (param_name == nullptr || method == nullptr)
        return BPC_Error().SetError(BPC_ERR_BAD_PARAMS, "cZESH_Param", 120);
    value.reset(cZESH_Setting::Create(type_id));
    index = param_index;
    name = param_name;
    uniform = handle;
    apply = method;
    flags = (flags & ~FLAG_NOT_SET_UP) | FLAG_PROGRAM_LEVEL;
    return BPC_Error().GetCurrent();
}

void cZESH_Param::Assign(const cZESH_Param& other) {
    // Without this test, Reset would wipe the value before it could be cloned.
    if (&other == this) return;
    Reset();
    const int32_t both = FLAG_NOT_SET_UP | FLAG_PROGRAM_LEVEL;
    // Takes these two bits from the other parameter and keeps this one's remaining bits.
    flags = (flags & ~both) | (other.flags & both);
    name = other.name;
    index = other.index;
    uniform = other.uniform;
    apply = other.apply;
    if (other.value) value.reset(other.value->Clone());
}

void cZESH_Param::ApplyIfChanged() {
    if (apply == nullptr || !value || !value->IsChanged()) return;
    apply(*this);
    // Any other error stays set for the caller to see.
    if (BPC_Error().GetCurrent() == BPC_ERR_SHADER_NO_PARAM) BPC_Error().ClearError();
    value->ClearChanged();
}
