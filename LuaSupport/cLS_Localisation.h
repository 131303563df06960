/** @file cLS_Localisation.h The values the scripts' sentences are formatted with, kept apart from the game's own. */
#pragma once

#include "cKT_Text_Context.h"

// The scripts' value bank: what the LUALOC_Set_ functions store and LUALOC_Format reads. It lives for the run
// and is never saved; the inbox and the screens format with the game's KT_Text_Context().
cKT_Text_Context& LS_Text_Context();
