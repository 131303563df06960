/** @file cLS_Core_Tactic.h Where the tactic bindings find the formation records that place a tactic's slots. */
#pragma once

struct KTME_FormationTable;

// The formation records GetXY reads; null (the default) takes the running match engine's.
void LS_Tactic_Use_Formations(const KTME_FormationTable* table);
