/** @file cKT_ISMessageTemplate.cpp A message template the inbox builds its messages from. */
#include "cKT_ISMessageTemplate.h"

cKT_ISMessageTemplate::~cKT_ISMessageTemplate() = default;
