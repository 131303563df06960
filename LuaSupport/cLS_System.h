/** @file cLS_System.h The system bindings' process-wide path caches. */
#pragma once

// Test support: the root and Lua path caches are filled again from the path system at their next use.
void LS_Forget_Path_Caches();
