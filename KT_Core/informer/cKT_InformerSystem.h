/** @file cKT_InformerSystem.h The inbox: the messages delivered to the user. */
#pragma once

#include <cstdint>

#include "cKT_IMBase.h"
#include "cKT_Collection.h"

class cKT_InformerSystem : public cKT_Collection<cKT_IMBase> {
public:
    static constexpr const char* NAME = "MessageCOL";
    static constexpr int32_t ITEM_COUNT = 100;

    int32_t Create();
    // Room for at least ITEM_COUNT messages, more when the save held more.
    int32_t Create_From_Save(int32_t saved_count);
};
