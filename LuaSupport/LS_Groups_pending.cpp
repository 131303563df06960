/** @file LS_Groups_pending.cpp The groups whose bindings are not written yet: none of their functions is installed.
 * A group's own source file takes its function here over when its bindings land. */
#include "LS_Groups.h"

LS_FunctionList LS_Functions_Core() { return {}; }

