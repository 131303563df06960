/** @file KT_Handlers_Cup_Draw.h The draw messages: the user's opponent, the pairings of a stage, the semi-finals and a final's favourite. */
#pragma once

// Registers the draw types 1030, 1430, 1439 and 1466.
void KT_Register_Cup_Draw_Handlers();
