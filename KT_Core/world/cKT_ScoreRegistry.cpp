/** @file cKT_ScoreRegistry.cpp The kinds of manager score the scripts register. */
#include "cKT_ScoreRegistry.h"

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"

namespace {
// Registers kinds of score under newly allocated IDs and finds them again by ID. Item index 0
// stands for no kind throughout: Register treats it as a failed allocation and Find refuses it.
constexpr const char* SCOREREGISTRY_SOURCE = "cKT_ScoreRegistry";
constexpr int32_t LINE_NO_NAME = 141;
constexpr int32_t SCOREREGISTRY_LINE_NO_ITEM = 158;
}  // namespace

uint16_t cKT_ScoreRegistry::GetTypeID() const { return KTCORE_TYPEID_ScoreReg; }

cKT_ScoreReg* cKT_ScoreRegistry::Register(const char* name, int32_t category, double points) {
    // A category outside the six sums would be written outside them by every award.
    if (name == nullptr || category < 0 || category >= cKT_ScoreReg::CATEGORIES) {
        BPC_Error().SetError(BPC_ERR_BAD_PARAMS, SCOREREGISTRY_SOURCE, LINE_NO_NAME);
        return nullptr;
    }
    const int32_t index = AllocateID();
    if (index == 0) return nullptr;
    cKT_ScoreReg* kind = Create(cID(GetTypeID(), static_cast<uint16_t>(index)));
    if (kind == nullptr) {
        // The index was already allocated, so it is given back when the item cannot be created;
        // otherwise each failure would use up one ID.
        GetIDSystem()->Release(index);
        BPC_Error().SetError(BPC_ERR_MEMORY, SCOREREGISTRY_SOURCE, SCOREREGISTRY_LINE_NO_ITEM);
        return nullptr;
    }
    kind->name = name;
    kind->points = points;
    kind->category = category;
    return kind;
}

cKT_ScoreReg* cKT_ScoreRegistry::Find(cID kind) const {
    // The ID's type is checked before its index, so an ID of another type cannot match a kind with
    // the same number.
    if (!IsValidID(kind) || kind.GetItemIndex() == 0) return nullptr;
    return GetByID(kind.GetItemIndex());
}
