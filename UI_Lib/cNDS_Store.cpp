/** @file cNDS_Store.cpp The store of a data-bound element and its typed stores. */
#include "cNDS_Store.h"

void cNDS_Base_Store::Reset() {
    for (int32_t& c : cursors) c = -1;
    spare = 0;
}

int32_t cNDS_Store::Create_Store(int32_t kind) {
    if (kind < cNDS_Base_Store::ID || kind > cNDS_Base_Store::PTR) return 0;
    if (typed != nullptr && typed->GetKind() == kind) return 1;
    switch (kind) {
        case cNDS_Base_Store::ID: typed = std::make_unique<cNDS_ID_Store>(); break;
        case cNDS_Base_Store::GS: typed = std::make_unique<cNDS_GS_Store>(); break;
        case cNDS_Base_Store::COMP_TABLE: typed = std::make_unique<cNDS_Comp_Table_Store>(); break;
        case cNDS_Base_Store::INT: typed = std::make_unique<cNDS_INT_Store>(); break;
        case cNDS_Base_Store::MEL: typed = std::make_unique<cNDS_MEL_Store>(); break;
        case cNDS_Base_Store::MREP: typed = std::make_unique<cNDS_MREP_Store>(); break;
        case cNDS_Base_Store::CV_ENTRY: typed = std::make_unique<cNDS_CV_Entry_Store>(); break;
        case cNDS_Base_Store::FLOAT: typed = std::make_unique<cNDS_FLOAT_Store>(); break;
        default: typed = std::make_unique<cNDS_PtrStore>(); break;
    }
    return 1;
}

int32_t cNDS_Store::Get_Int(int32_t n) const {
    const auto* s = As<cNDS_INT_Store>();
    return s != nullptr && n >= 0 && n < s->Get_Count() ? s->GetItems()[static_cast<size_t>(n)] : 0;
}

float cNDS_Store::Get_Float(int32_t n) const {
    const auto* s = As<cNDS_FLOAT_Store>();
    return s != nullptr && n >= 0 && n < s->Get_Count() ? s->GetItems()[static_cast<size_t>(n)] : 0.0f;
}
