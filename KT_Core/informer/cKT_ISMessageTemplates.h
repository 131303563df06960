/** @file cKT_ISMessageTemplates.h The message templates the inbox builds its messages from. */
#pragma once

#include <cstdint>

#include "cKT_ISMessageTemplate.h"
#include "cKT_Collection.h"

class cKT_ISMessageTemplates : public cKT_Collection<cKT_ISMessageTemplate> {
public:
    static constexpr const char* NAME = "MesTempCOL";
    static constexpr int32_t ITEM_COUNT = 3294;

    int32_t Create();
};
