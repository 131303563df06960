/** @file LS_Groups_pending.cpp The groups whose bindings are not written yet: none of their functions is installed.
 * A group's own source file takes its function here over when its bindings land. */
#include "LS_Groups.h"

LS_FunctionList LS_Functions_Core_Country() { return {}; }
LS_FunctionList LS_Functions_Core_Competition() { return {}; }
LS_FunctionList LS_Functions_Core_Club() { return {}; }
LS_FunctionList LS_Functions_Core_Player() { return {}; }
LS_FunctionList LS_Functions_Core_Physio() { return {}; }
LS_FunctionList LS_Functions_Core_Scout() { return {}; }
LS_FunctionList LS_Functions_Core_Coach() { return {}; }
LS_FunctionList LS_Functions_Core_Fix() { return {}; }
LS_FunctionList LS_Functions_Core_Manager() { return {}; }
LS_FunctionList LS_Functions_Core_Tactic() { return {}; }
LS_FunctionList LS_Functions_Core_Facility() { return {}; }
LS_FunctionList LS_Functions_Core() { return {}; }

