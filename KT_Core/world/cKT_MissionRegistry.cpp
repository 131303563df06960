/** @file cKT_MissionRegistry.cpp The kinds of mission the scripts register. */
#include "cKT_MissionRegistry.h"

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"

namespace {
// Keeps the mission kinds as registry items: Register claims a free index, builds the item under a
// typed ID and fills in its strings, and Find turns such an ID back into the item.
constexpr const char* MISSIONREGISTRY_SOURCE = "cKT_MissionRegistry";
constexpr int32_t LINE_BAD_PARAMS = 136;
constexpr int32_t MISSIONREGISTRY_LINE_NO_ITEM = 153;
}  // namespace

uint16_t cKT_MissionRegistry::GetTypeID() const { return KTCORE_TYPEID_MissionReg; }

cKT_MissionReg* cKT_MissionRegistry::Register(const char* name, const char* main, const char* extra) {
    if (name == nullptr || main == nullptr) {
        BPC_Error().SetError(BPC_ERR_BAD_PARAMS, MISSIONREGISTRY_SOURCE, LINE_BAD_PARAMS);
        return nullptr;
    }
    const int32_t index = AllocateID();
    if (index == 0) return nullptr;
    cKT_MissionReg* kind = Create(cID(GetTypeID(), static_cast<uint16_t>(index)));
    if (kind == nullptr) {
        // AllocateID has already claimed the index; without this release it would stay taken with
        // no kind behind it.
        GetIDSystem()->Release(index);
        BPC_Error().SetError(BPC_ERR_MEMORY, MISSIONREGISTRY_SOURCE, MISSIONREGISTRY_LINE_NO_ITEM);
        return nullptr;
    }
    kind->name = name;
    kind->main_function = main;
    if (extra != nullptr) kind->extra_function = extra;
    return kind;
}

cKT_MissionReg* cKT_MissionRegistry::Find(cID kind) const {
    // Register treats index 0 as a failed allocation, so an ID with that index names no kind.
    if (!IsValidID(kind) || kind.GetItemIndex() == 0) return nullptr;
    return GetByID(kind.GetItemIndex());
}
