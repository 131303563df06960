/** @file cKT_MissionReg.h One registered kind of mission: its name and the Lua function that is its main thread. */
#pragma once

#include "cBPC_String.h"
#include "cID.h"

struct cKT_MissionReg {
    cID id;
    cBPC_String name;
    cBPC_String main_function;
    cBPC_String extra_function;  // kept for the scripts; the core never calls it
};
