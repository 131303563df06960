/** @file NDS_Career_Primers.h The manager record, the user's career, the stadium and the club chairman. */
#pragma once

#include "cID.h"

class cKT_Club;
class cKT_NG_Manager;
class cNDS_System;

// Step 21: a manager's record (context 2).
void NDS_Register_Manager_Record_Primers(cNDS_System& nds);
// Step 5: the user's career (context 17).
void NDS_Register_User_Career_Primers(cNDS_System& nds);
// Step 22: the stadium (context 22).
void NDS_Register_Stadium_Primers(cNDS_System& nds);
// Step 23: the chairman (context 3).
void NDS_Register_Chairman_Primers(cNDS_System& nds);

// The manager an ID gives: the Manager type's converter, else the manager or user the ID names, else the manager
// of the club the ID names; null when there is none.
cKT_NG_Manager* NDS_Resolve_Manager(cID id);
// The club of an ID's item index; null when there is none.
cKT_Club* NDS_Resolve_Club_Index(cID id);
