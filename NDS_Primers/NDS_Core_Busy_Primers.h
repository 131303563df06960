/** @file NDS_Core_Busy_Primers.h The core-busy menu's stop button: the request that ends a long advance. */
#pragma once

#include <cstdint>

class cNDS_Prime;
class cNDS_System;

// The element whose event blocks show the day running, and the blocks the stop request ends.
inline constexpr const char* NDS_CORE_BUSY_ELEMENT = "MENU_CORE_BUSY";
inline constexpr int NDS_CORE_BUSY_BLOCKS[2] = {101, 538};

// Context 19's field 438, an own entry of step 34: shows nothing (0); a submission while a user plays raises the
// front end's core-busy stop request and stops the busy element's two event blocks in the element's scene.
void NDS_Register_Core_Busy_Primer(cNDS_System& nds);
int32_t NDS_Core_Busy_Stop(cNDS_Prime* p);
