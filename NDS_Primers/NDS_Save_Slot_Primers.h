/** @file NDS_Save_Slot_Primers.h The save-slot spinner and the chosen slot's information texts; the match clock. */
#pragma once

#include <cstdint>
#include <string>

class cNDS_System;

// What the save-slot fields keep: the slot (0-19) the spinner last showed. Not saved.
struct NDS_Save_Slot_State {
    int32_t current_slot = 0;
};
NDS_Save_Slot_State& NDS_Save_Slots();
void NDS_Reset_Save_Slots();

// A slot's information file: one 1,308-byte block with three texts. Saves are shared between players, so the
// file is read only to its block and each text stays inside its own span.
struct NDS_Slot_Info {
    static constexpr int32_t BLOCK = 1308;
    std::string name;         // bytes 1032-1159
    std::string description;  // bytes 8-1031
    std::string details;      // bytes 1160-1307
};
// False for a file that does not open (`damaged` false) or holds fewer than BLOCK bytes (`damaged` true).
bool NDS_Read_Slot_Info(const char* path, NDS_Slot_Info* info, bool* damaged);
// The texts of a block of BLOCK bytes.
NDS_Slot_Info NDS_Slot_Info_From(const uint8_t* block);
// "<save folder>KT09_<slot>.<extension>": the slot's save ("SAV") or its information file.
std::string NDS_Slot_File_Path(int32_t slot, const char* extension);
// "<save folder>KT09_<slot>.svi".
std::string NDS_Slot_Info_Path(int32_t slot);
// The slot (0-19) of a save whose file is named "KT09_<slot>.SAV" (any case), or -1.
int32_t NDS_Slot_Of_Save_Path(const std::string& save_path);
// The running game's texts for its slot: the manager (name), his club and the game's date (description), the date
// alone (details). Empty texts without a game or a manager.
NDS_Slot_Info NDS_Slot_Info_Of_Game();
// The block of BLOCK bytes: eight zero bytes, then each text NUL-terminated within its span (cut to fit).
void NDS_Slot_Info_To(const NDS_Slot_Info& info, uint8_t* block);
// Written whole through a temporary file; false when it could not be.
bool NDS_Write_Slot_Info(const char* path, const NDS_Slot_Info& info);
// After a save to `save_path`: a slot save gets its information file "KT09_<slot>.svi" beside it. False when the
// save is a slot's and its information could not be written.
bool NDS_Note_Saved_Slot(const std::string& save_path);

// Context 26 (step 15 of the registration order).
void NDS_Register_Save_Slot_Primers(cNDS_System& nds);
// Context 32's field 446, an own entry of step 6.
void NDS_Register_Match_Clock_Primer(cNDS_System& nds);
