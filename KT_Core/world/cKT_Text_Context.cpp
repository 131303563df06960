/** @file cKT_Text_Context.cpp The game's one text context. */
#include "cKT_Text_Context.h"

cKT_Text_Context& KT_Text_Context() {
    static cKT_Text_Context context;
    return context;
}
