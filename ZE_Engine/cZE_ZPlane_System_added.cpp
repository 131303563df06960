/** @file cZE_ZPlane_System_added.cpp A plane made at run time for a layer the menu's block does not hold. */
#include <memory>

#include "cZE_ZPlane.h"
#include "cZE_ZPlane_System.h"
#include "cZE_ZPlane_Texture.h"

cZE_ZPlane* cZE_ZPlane_System::AddDynamicPlane(int32_t layer, uint32_t batch_key, uint32_t dynamic_capacity) {
    if (layer < 0 || layer >= LAYER_COUNT) return nullptr;
    if (plane_table[layer] != nullptr) return plane_table[layer];
    auto plane = std::make_unique<cZE_ZPlane>();
    plane->Load(layer, 0, 0, 1);
    plane->GetBatch(0)->Load(batch_key, 0, dynamic_capacity, layer);
    plane_table[layer] = plane.get();
    planes.push_back(std::move(plane));
    return plane_table[layer];
}
