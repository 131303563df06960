/** @file cKT_ISMessageTemplates.cpp The message templates the inbox builds its messages from. */
#include "cKT_ISMessageTemplates.h"

int32_t cKT_ISMessageTemplates::Create() { return Create_Fixed(NAME, ITEM_COUNT); }
