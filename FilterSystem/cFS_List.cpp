/** @file cFS_List.cpp A list of IDs: appended in order, searched in order. */
#include "cFS_List.h"

#include "cFS_Form.h"

int32_t cFS_List::Add(cID id) {
    ids.push_back(id);  // by value, so adding an element of this same list is safe
    return 1;
}

cID cFS_List::GetAt(int32_t index) const {
    if (index < 0 || index >= GetCount()) return cID();
    return ids[static_cast<size_t>(index)];
}

void cFS_List::Clear() {
    ids.clear();
    ids.shrink_to_fit();
}

int32_t cFS_List::FS_Search(cFS_Form* form) {
    if (form == nullptr) return 1;
    cFS_List* result = form->GetResult();
    // Index loop: the result may be this very list.
    const int32_t count = GetCount();
    for (int32_t i = 0; i < count; ++i) {
        const cID id = ids[static_cast<size_t>(i)];
        if (form->Check(id) == 1 && result) result->Add(id);
    }
    return 1;
}
