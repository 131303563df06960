/** @file KT_Pick_Only_Handlers.h The handlers that only choose a wording, and the fired-staff messages. */
#pragma once

#include <cstdint>

// Registers the argument-free types (they read nothing and never refuse; the match engine's staff remarks
// call them with no arguments) and the fired-staff types 519, 522 and 525.
void KT_Register_Pick_Only_Handlers();

// The templates an argument-free type draws from, in order (a template may be listed twice); 0 for a type that
// is not one of them.
int32_t KT_Pick_Only_List(int32_t type, const int32_t** list);
