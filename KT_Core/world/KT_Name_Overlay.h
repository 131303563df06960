/** @file KT_Name_Overlay.h The users' renames applied to the game's records: the base overlay, then the user's own. */
#pragma once

#include <cstdint>

struct cDBEntryRecord;

// Links the name handle of the record that the entry renames (by its kind) to the entry; returns the current
// error code. Entries for records the game does not have are passed over.
int32_t KT_Apply_Name_Overlay_Entry(const cDBEntryRecord* record, int32_t overlay_index);
// Loads base.db from the system folder (after clearing the overlay), then ktdb.db from the user's db folder, each
// entry applied as it loads; returns the current error code.
int32_t KT_Load_Name_Overlays();
// Unlinks every name of the running core from the overlay (players, stadiums, managers, clubs, then the plugged-in
// competitions), so each reads its table text again; returns the current error code. Nothing without a core.
int32_t Revert_Name_Links();
// Links every name of the running core to the overlay as it is now: all links dropped, then each entry applied at
// its present index. A loaded game's saved links index whatever overlay was there when it was saved (another
// player's, or this one's before the user's later renames); returns the current error code.
int32_t KT_Relink_Name_Overlay();
