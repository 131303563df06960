/** @file cFS_List.h A plain list of IDs that a filter form can search. */
#pragma once

#include <cstdint>
#include <vector>

#include "cFS_Searchable.h"
#include "cID.h"

class cFS_List : public cFS_Searchable {
public:
    ~cFS_List() override = default;
    int32_t FS_Search(cFS_Form* form) override;

    int32_t Add(cID id);
    cID GetAt(int32_t index) const;
    int32_t GetCount() const { return static_cast<int32_t>(ids.size()); }
    bool IsEmpty() const { return ids.empty(); }
    void Clear();

private:
    std::vector<cID> ids;
};
