/** @file NDS_Save_Slot_Primers.cpp The save-slot spinner, the slot information texts and the match clock. */
#include "NDS_Save_Slot_Primers.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "BPC_Debug.h"
#include "NDS_Player_Common.h"
#include "cBPC_File.h"
#include "cBPC_Paths.h"
#include "cBPC_Reader.h"
#include "cKT_Club.h"
#include "cKT_Interface_User.h"
#include "cKT_Locale.h"
#include "cKT_User.h"
#include "kt_core.h"
#include "cKTME_Control.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "cUI_FlowLink.h"
#include "cUI_System.h"

namespace {

// Feeds the save-slot screen and the match clock, and reads and writes the small information file
// that goes with a slot's save. The spinner primer records the slot it showed last in one shared
// state, and the three text primers read that slot's file, so the spinner has to run before them.
// On the writing side NDS_Note_Saved_Slot recognises a slot save by its file name, gathers the
// running game's texts, lays them out as a fixed block and writes it through a temporary file.
// NDS_Slot_Info_To and NDS_Slot_Info_From must agree on the layout of that block.
constexpr int32_t NDS_SAVE_SLOT_CONTEXT = 26;
constexpr int32_t NDS_SAVE_SLOT_CLOCK_CONTEXT = 32;
// Slots run from 0 to 19 in the code and in file names, while the spinner shows them as 1 to 20.
constexpr int32_t NDS_SAVE_SLOT_COUNT = 20;
constexpr int32_t NDS_SAVE_SLOT_STRING_TITLE = 294;
constexpr int32_t NDS_SAVE_SLOT_STRING_EMPTY = 249;

// Starts at slot 0, so the text fields describe slot 0 until the spinner has shown another.
NDS_Save_Slot_State g_nds_save_slots;

// Tells a question about the number of rows from the priming of one row: there is no store, and
// the linked ID lacks a type or an item.
bool NDS_Save_Slot_Range_Query(const cNDS_Prime* p) {
    return p->store == nullptr && (p->linked_id.GetTypeIndex() == 0 || p->linked_id.GetItemIndex() == 0);
}

int32_t NDS_Save_Slot_Title(cNDS_Prime* p) {
    p->text = NDS_Core_String(NDS_SAVE_SLOT_STRING_TITLE);
    return 1;
}

int32_t NDS_Save_Slot_Size(cNDS_Prime* p) {
    p->text = "0 KB";
    p->sort_value = 0;
    return 1;
}

int32_t NDS_Save_Slot_Spinner(cNDS_Prime* p) {
    // Answered before anything is stored, since asking for the count must not move current_slot.
    if (NDS_Save_Slot_Range_Query(p)) return NDS_SAVE_SLOT_COUNT;
    const int32_t slot = p->selection_index;
    // An index outside 0-19 leaves current_slot alone, so the text fields keep a valid slot.
    if (slot < 0 || slot >= NDS_SAVE_SLOT_COUNT) return 0;
    p->sort_value = slot;
    char text[16];
    std::snprintf(text, sizeof text, "%d", slot + 1);
    p->text = text;
    g_nds_save_slots.current_slot = slot;
    // A path in the save folder: a bare name would be looked up wherever the game was started.
    const std::string path = NDS_Slot_File_Path(slot, "SAV");
    const cUI_System* ui = cUI_System::Get();
    // Without a UI system or flow the slot is still shown and remembered; only the save name is
    // not set.
    if (cUI_FlowLink* flow = ui != nullptr ? ui->GetFlow() : nullptr) flow->Set_Save_Game_Name(path.c_str());
    return 1;
}

// The three texts of the current slot's information file; string 249 for all when it is missing or damaged.
template <std::string NDS_Slot_Info::*TEXT>
int32_t NDS_Save_Slot_Text(cNDS_Prime* p) {
    NDS_Slot_Info info;
    bool damaged = false;
    const std::string path = NDS_Slot_Info_Path(g_nds_save_slots.current_slot);
    if (!NDS_Read_Slot_Info(path.c_str(), &info, &damaged)) {
        // A file that does not open gives the same string 249 but no warning; only a short one is
        // reported.
        if (damaged) BPC_WarningPrintf("Save slot information %s is damaged", path.c_str());
        p->text = NDS_Core_String(NDS_SAVE_SLOT_STRING_EMPTY);
        return 1;
    }
    p->text = info.*TEXT;
    p->BoundText();
    return 1;
}

int32_t NDS_Save_Slot_Clock(cNDS_Prime* p) {
    cKTME_Control* control = KTME_Game_Control;
    // Without a match control the field still answers 1 and leaves text and sort value as they
    // were.
    if (control == nullptr) return 1;
    char clock[cKTME_Control::CLOCK_TEXT_SIZE] = {};
    control->Format_Match_Clock(clock);
    p->text = clock;
    p->sort_value = static_cast<int32_t>(control->match_time);
    return 1;
}

}  // namespace

NDS_Save_Slot_State& NDS_Save_Slots() { return g_nds_save_slots; }
void NDS_Reset_Save_Slots() { g_nds_save_slots = NDS_Save_Slot_State(); }

NDS_Slot_Info NDS_Slot_Info_From(const uint8_t* block) {
    NDS_Slot_Info info;
    // The reads follow the block's order, each starting where the last ended: 8 + 1024 = 1032 for
    // the name, 1032 + 128 = 1160 for the details, 1160 + 148 = 1308 for the end. Reordering them
    // would shift the texts.
    cBPC_Reader r(block, NDS_Slot_Info::BLOCK);
    r.Seek("header", 8);
    info.description = r.Text("description", 1024);
    info.name = r.Text("name", 128);
    info.details = r.Text("details", 148);
    return info;
}

bool NDS_Read_Slot_Info(const char* path, NDS_Slot_Info* info, bool* damaged) {
    *damaged = false;
    cBPC_File file;
    if (path == nullptr || file.Open(path, BPC_FILE_READ_BINARY) == nullptr) {
        file.Clear();
        return false;
    }
    uint8_t block[NDS_Slot_Info::BLOCK] = {};
    // Asks for one block at most, so a longer file is accepted and its tail ignored.
    const int32_t got = file.Read(block, 1, NDS_Slot_Info::BLOCK);
    file.Close();
    file.Clear();
    if (got != NDS_Slot_Info::BLOCK) {
        *damaged = true;
        // The caller's info is untouched on both failures; only a full block is decoded into it.
        return false;
    }
    *info = NDS_Slot_Info_From(block);
    return true;
}

std::string NDS_Slot_File_Path(int32_t slot, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "KT09_%d.%s", slot, extension);
    return std::string(BPC_Paths().GetSaveFolder().c_str()) + name;
}

int32_t NDS_Slot_Of_Save_Path(const std::string& save_path) {
    const size_t slash = save_path.find_last_of("/\\");
    std::string name = save_path.substr(slash == std::string::npos ? 0 : slash + 1);
    // The cast to unsigned char is needed because toupper is undefined for negative char values
    // other than EOF.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int32_t slot = -1;
    int consumed = 0;
    // The result 1 only says that the number was read, which "KT09_7.TXT" achieves too. The %n
    // count is written only after ".SAV" has matched, so there it stays 0 and differs from the
    // name's length.
    if (std::sscanf(name.c_str(), "KT09_%d.SAV%n", &slot, &consumed) != 1 || consumed != static_cast<int>(name.size()))
        return -1;
    // Only the spinner's own spelling: "KT09_07.SAV" names no slot.
    char own[32];
    std::snprintf(own, sizeof own, "KT09_%d.SAV", slot);
    return slot >= 0 && slot < NDS_SAVE_SLOT_COUNT && name == own ? slot : -1;
}

NDS_Slot_Info NDS_Slot_Info_Of_Game() {
    NDS_Slot_Info info;
    const cKT_User* user = KT_Game_Core != nullptr ? KT_Game_Core->users.current_user : nullptr;
    if (user == nullptr) return info;
    char name[128] = {};
    user->Get_Full_Name(name, sizeof name);
    info.name = name;
    char date[128] = {};
    KT_Locale().Format_Date(18, KT_Game_Core->clock.now, nullptr, date, sizeof date);
    info.details = date;
    const cKT_Club* club = Get_User_Club();
    const char* club_name = club != nullptr ? club->Get_Short_Name() : nullptr;
    // Without a club, or with an empty club name, the description is the date alone and has no
    // leading comma.
    info.description = club_name != nullptr && club_name[0] != '\0' ? std::string(club_name) + ", " + date : date;
    return info;
}

void NDS_Slot_Info_To(const NDS_Slot_Info& info, uint8_t* block) {
    std::memset(block, 0, NDS_Slot_Info::BLOCK);
    const auto put = [block](const std::string& text, size_t offset, size_t span) {
        // Copies at most span - 1 bytes over the zeroed block, so each text keeps a terminating
        // zero: the 128-byte name takes 127 characters.
        std::memcpy(block + offset, text.data(), std::min(text.size(), span - 1));
    };
    put(info.description, 8, 1024);
    put(info.name, 1032, 128);
    put(info.details, 1160, 148);
}

bool NDS_Write_Slot_Info(const char* path, const NDS_Slot_Info& info) {
    uint8_t block[NDS_Slot_Info::BLOCK];
    NDS_Slot_Info_To(info, block);
    if (path == nullptr || path[0] == '\0') return false;
    const cBPC_String target(path);
    cBPC_String temp;
    FILE* stream = BPC_OpenTempBeside(target, "wb", temp);
    if (stream == nullptr) return false;
    const bool written = std::fwrite(block, 1, sizeof block, stream) == sizeof block;
    // A short write is reported to BPC_FinishTemp and also decides the result, so a partial block
    // cannot count as success.
    return BPC_FinishTemp(stream, temp, target, written) && written;
}

bool NDS_Note_Saved_Slot(const std::string& save_path) {
    const int32_t slot = NDS_Slot_Of_Save_Path(save_path);
    // A save under another name needs no information file, which counts as success.
    if (slot < 0) return true;
    const size_t slash = save_path.find_last_of("/\\");
    char name[32];
    std::snprintf(name, sizeof name, "KT09_%d.svi", slot);
    // Keeps the save's own folder, slash included; a bare file name gives a bare information name.
    const std::string path = (slash == std::string::npos ? std::string() : save_path.substr(0, slash + 1)) + name;
    return NDS_Write_Slot_Info(path.c_str(), NDS_Slot_Info_Of_Game());
}

std::string NDS_Slot_Info_Path(int32_t slot) { return NDS_Slot_File_Path(slot, "svi"); }

void NDS_Register_Save_Slot_Primers(cNDS_System& nds) {
    nds.Register_Primer(NDS_SAVE_SLOT_CONTEXT, 353, NDS_Save_Slot_Title);
    nds.Register_Primer(NDS_SAVE_SLOT_CONTEXT, 354, NDS_Save_Slot_Size);
    nds.Register_Primer(NDS_SAVE_SLOT_CONTEXT, 355, NDS_Save_Slot_Spinner);
    nds.Register_Primer(NDS_SAVE_SLOT_CONTEXT, 356, NDS_Save_Slot_Text<&NDS_Slot_Info::name>);
    nds.Register_Primer(NDS_SAVE_SLOT_CONTEXT, 357, NDS_Save_Slot_Text<&NDS_Slot_Info::description>);
    nds.Register_Primer(NDS_SAVE_SLOT_CONTEXT, 358, NDS_Save_Slot_Text<&NDS_Slot_Info::details>);
}

void NDS_Register_Match_Clock_Primer(cNDS_System& nds) {
    nds.Register_Primer(NDS_SAVE_SLOT_CLOCK_CONTEXT, 446, NDS_Save_Slot_Clock);
}
