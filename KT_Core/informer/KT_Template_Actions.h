/** @file KT_Template_Actions.h The open and accept actions message types carry into the game. */
#pragma once

class cKT_InformerSystem;

// Stores every type's open and accept actions on the type's own template; a type whose template is not loaded
// gets none.
void KT_Register_Template_Actions(cKT_InformerSystem& inbox);
