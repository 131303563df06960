/** @file cKT_UnityRegistry.cpp The unity layers the scripts register. */
#include "cKT_UnityRegistry.h"

#include "BPC_TypeIDs.h"

uint16_t cKT_UnityRegistry::GetTypeID() const { return KTCORE_TYPEID_UnityLayer; }

cKT_UnityLayer* cKT_UnityRegistry::Create_Layer(cID layer) {
    // Only IDs of this registry's own type: another type's index would be taken as ours.
    if (layer.GetTypeIndex() != 0 && layer.GetTypeIndex() != GetTypeID()) return nullptr;
    return Create(layer);
}

cKT_UnityRegistry& KT_UnityRegistry() {
    static cKT_UnityRegistry registry;
    return registry;
}
