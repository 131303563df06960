/** @file NDS_Club_Primers.h The club context's primers: identity, standing, squad figures, lists, charts and money. */
#pragma once

#include "cID.h"

class cNDS_System;

// Step 24: every primer of the club context but field 50.
void NDS_Register_Club_Primers(cNDS_System& nds);
// Step 5: the interface user's chosen club (context 17 field 164).
void NDS_Register_Club_Choice_Primers(cNDS_System& nds);
// Step 34: field 50, the club's own entry of the registrar.
void NDS_Register_Club_Own_Primers(cNDS_System& nds);

// The finance fields (NDS_Club_Finance_Primers.cpp), registered with the others.
void NDS_Register_Club_Finance_Primers(cNDS_System& nds);

// What the club fields record for other contexts: the club chosen on field 50 (handed to the core by context 20
// field 51), and the two clubs the fixture fields of context 6 compare.
cID NDS_Club_Chosen();
cID NDS_Club_Reference_A();
cID NDS_Club_Reference_B();
// Forgets the three.
void NDS_Club_Forget_References();
