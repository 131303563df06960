/** @file NDS_Search_Form_Primers.h The search screens' forms: option selectors, country pickers and the market list. */
#pragma once

class cKT_Country;
class cNDS_Prime;
class cNDS_System;

// The two player-search forms (context 12) and the staff-search form (context 13).
void NDS_Register_Search_Form_Primers(cNDS_System& nds);
// The transfer market's selectors and player list (context 45).
void NDS_Register_Market_Search_Primers(cNDS_System& nds);
// The completed-transfer browser's selectors and the club finder's country picker (context 33).
void NDS_Register_History_Filter_Primers(cNDS_System& nds);

// The country's flag cell as the record's picture.
void NDS_Search_Flag(cNDS_Prime* p, const cKT_Country& country);
