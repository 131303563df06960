/** @file KT_SavedHooks.h The type registry's resolvers and converters as a test found them, put back when it ends. */
#pragma once

#include <utility>
#include <vector>

#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"

namespace kt_test {

// Walks the registry's type numbers once on construction and once on destruction, with a pair's
// index in the vector as its type number, so whatever is set between the two is overwritten.
class SavedHooks {
public:
    SavedHooks() {
        for (int32_t type = 0; type < cBPC_TypeID_System::MAX_TYPES; ++type) {
            const cBPC_TypeID_Entry* entry = Types().GetEntry(type);
            // A type without an entry still gets a pair of nulls; skipping it would shift later
            // pairs onto the wrong types.
            hooks.emplace_back(entry != nullptr ? entry->resolver : nullptr, entry != nullptr ? entry->resolver2 : nullptr);
        }
    }
    ~SavedHooks() {
        for (int32_t type = 0; type < cBPC_TypeID_System::MAX_TYPES; ++type) {
            Types().SetResolver(type, hooks[static_cast<size_t>(type)].first);
            Types().SetResolver2(type, hooks[static_cast<size_t>(type)].second);
        }
    }
    // A copy's destructor would write the hooks back a second time.
    SavedHooks(const SavedHooks&) = delete;
    SavedHooks& operator=(const SavedHooks&) = delete;

private:
    static cBPC_TypeID_System& Types() { return BPC_System().GetTypes(); }
    std::vector<std::pair<BPC_TypeResolver, BPC_TypeResolver>> hooks;
};

}  // namespace kt_test
