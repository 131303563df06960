/** @file cKT_NG_Fac_Sys.cpp The facility catalogue: its file, texts and queries. */
#include "cKT_NG_Fac_Sys.h"

#include <cstdlib>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Asset_Files.h"
#include "cBPC_AssetFile.h"
#include "cBPC_Error.h"
#include "cKT_NG_Club_Facilities.h"
#include "kt_strings.h"

// Turns fixed 32-byte records into catalogue entries and answers queries about them by index. Both
// loaders, from the language folder and from memory, end in Apply, which unpacks each record and
// stores it under the index the record itself carries. Queries go through Get, which yields null
// for gaps, so scans over the indices must skip them. Texts are held in a separate table, and
// entries keep only their string numbers. The global pointer follows the most recently constructed
// catalogue.
cKT_NG_Fac_Sys* KT_Fac_Sys = nullptr;
// Replaceable source of the entries the user already holds; List_Available leaves those out and
// copes with a null pointer.
cKT_NG_Fac_Sys::User_Held_Entries cKT_NG_Fac_Sys::user_held_entries = KT_User_Held_Facilities;

namespace {
constexpr const char* FAC_SYS_WHO = "cKT_NG_Fac_Sys";
// One divided by 730, the days in two years of 365.
constexpr float DAYS_PER_TWO_YEARS = 0.001369863f;

// Seven bits hold 0 to 127, so the result runs from 0 to 1.27; 85 becomes 0.85.
float Fac_Sys_Percent(uint32_t word, int32_t first) { return static_cast<float>(BPC_Bits(word, first, 7)) / 100.0f; }
}  // namespace

cKT_NG_Fac_Sys::cKT_NG_Fac_Sys() { KT_Fac_Sys = this; }

cKT_NG_Fac_Sys::~cKT_NG_Fac_Sys() {
    // Clears the pointer only if it still names this object, so destroying an older catalogue does
    // not detach a newer one.
    if (KT_Fac_Sys == this) KT_Fac_Sys = nullptr;
}

int32_t cKT_NG_Fac_Sys::Create() { return Create_Fixed(NAME, ITEM_COUNT); }

// Takes ownership of the table and deletes the one held before. After a null, existing entries
// give KT_NOT_LOCALISED as their text.
void cKT_NG_Fac_Sys::Set_Strings(cKT_Strings* table) { strings.reset(table); }

// A raw rate of 200 gives 1 / 2.0 / 730, about 0.000685 a day, and 50 gives about 0.00274: the
// higher the raw rate, the slower the daily one. Zero is caught because it would divide by zero.
float cKT_NG_Fac_Sys::Daily_Rate(uint32_t raw_rate) {
    if (raw_rate == 0) {
        BPC_ErrorPrintf("cKT_NG_Fac_Sys - facility with a rate of 0: its daily rate is 0");
        return 0.0f;
    }
    return 1.0f / (static_cast<float>(raw_rate) / 100.0f) * DAYS_PER_TWO_YEARS;
}

// The entry is reset before anything is read, so an empty record leaves it with default values and
// not those of an earlier record.
uint32_t cKT_NG_Fac_Sys::Unpack(cKT_NG_Cat_Facility* entry, const uint8_t* record) {
    uint32_t w[8];
    for (int k = 0; k < 8; ++k) w[k] = BPC_GetU32(record + 4 * k);
    *entry = cKT_NG_Cat_Facility{};
    // Seven bits limit a catalogue index to 1 to 127; 0 marks an empty record.
    entry->index = BPC_Bits(w[7], 7, 7);
    if (entry->index == 0) return 0;
    entry->name = BPC_GetU16(record + 18);
    entry->description = BPC_GetU16(record + 16);
    entry->value_a = BPC_Bits(w[1], 22, 10);
    entry->level = BPC_Bits(w[0], 28, 4);
    entry->cost = BPC_Bits(w[0], 1, 27);
    entry->value_b = BPC_Bits(w[7], 14, 7);
    entry->flag_f = BPC_Bits(w[5], 13, 1);
    entry->kind = BPC_Bits(w[3], 0, 3);
    entry->value_c = BPC_Bits(w[1], 0, 4);
    entry->rate_a = Fac_Sys_Percent(w[7], 21);
    entry->raw_rate = BPC_Bits(w[7], 0, 7);
    entry->daily_rate = Daily_Rate(entry->raw_rate);
    entry->flag_g = BPC_Bits(w[0], 0, 1);
    // This number spans bits 7 to 22 of w[2]; the same word holds two of the percentages, in bits
    // 0 to 6 and 23 to 29.
    entry->text_3 = static_cast<uint16_t>(BPC_Bits(w[2], 7, 16));
    entry->text_4 = static_cast<uint16_t>(BPC_Bits(w[3], 3, 16));
    entry->capacity = BPC_Bits(w[1], 4, 18);
    // The upper half tells the two references apart, 1 here and 2 below. A 13-bit value of 5
    // becomes 65541 here and 131077 in reference_b.
    entry->reference_a = (1u << 16) | BPC_Bits(BPC_GetU16(record + 24), 0, 13);
    entry->reference_b = (2u << 16) | BPC_Bits(BPC_GetU16(record + 20), 0, 13);
    // The five columns lie scattered over three words, so their order here, not their place in the
    // record, decides which column a percentage belongs to.
    entry->percentages[0] = Fac_Sys_Percent(w[6], 13);
    entry->percentages[1] = Fac_Sys_Percent(w[6], 20);
    entry->percentages[2] = Fac_Sys_Percent(w[5], 14);
    entry->percentages[3] = Fac_Sys_Percent(w[2], 23);
    entry->percentages[4] = Fac_Sys_Percent(w[2], 0);
    return entry->index;
}

// The text table is replaced before the entries are read. If the binary file then fails, the
// entries are cleared but the new texts stay.
int32_t cKT_NG_Fac_Sys::PNP_Initialise() {
    cKT_Strings* table = new cKT_Strings();
    table->Initialise(KT_Language_File("ng_facilities.sin").c_str());
    Set_Strings(table);
    const std::string path = KT_Language_File("ng_facilities.bin");
    const std::string missing = "cKT_NG_Fac_Sys::PNP_Initialise - unable to get file size " + path;
    cBPC_AssetFile file;
    const int32_t code = KT_Read_Asset_File(file, path, RECORD_SIZE, FAC_SYS_WHO, missing.c_str(), BPC_ERR_NO_ITEM);
    if (code != BPC_ERR_OK) {
        Clear();
        return BPC_SETERROR(code);
    }
    return Apply(file);
}

// A failed open clears the old catalogue too, so callers never go on with entries from an earlier
// load.
int32_t cKT_NG_Fac_Sys::Load_Catalogue(const uint8_t* data, size_t size, const char* path) {
    cBPC_AssetFile file;
    const int32_t code = KT_Open_Asset_Bytes(file, data, size, path, RECORD_SIZE, FAC_SYS_WHO);
    if (code != BPC_ERR_OK) {
        Clear();
        return BPC_SETERROR(code);
    }
    return Apply(file);
}

// Builds the collection anew and fills it from the opened file. Records may come in any order,
// since each one names its own index.
int32_t cKT_NG_Fac_Sys::Apply(const cBPC_AssetFile& file) {
    // An error from Create stops the load only when it is fatal.
    if (Create() != BPC_ERR_OK && BPC_ISFATAL()) {
        BPC_ErrorPrintf("PNP FACILITIES SYSTEM ERROR: Cant initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        const uint8_t* record = file.Record(i).Bytes("record", RECORD_SIZE);
        cKT_NG_Cat_Facility entry;
        const int32_t index = static_cast<int32_t>(Unpack(&entry, record));
        if (index == 0) continue;
        if (Create_Item(index) == NO_LINE) {
            // The same index twice: the file is refused whole.
            BPC_ErrorPrintf("PNP FACILITIES SYSTEM ERROR: Cant create catalogue entry [%d]", index);
            // Entries already stored are dropped as well, so no half-filled catalogue remains.
            Clear();
            return BPC_SETERROR(BPC_ERR_GENERIC);
        }
        *Item_At(index) = entry;
    }
    return BPC_Error().GetCurrent();
}

// The tests against the highest index and the capacity both come before Item_At, so that it is not
// asked for a line outside the collection.
const cKT_NG_Cat_Facility* cKT_NG_Fac_Sys::Get(int32_t index) const {
    if (index < 1 || index > GetHighest() || index >= GetCapacity()) return nullptr;
    return Item_At(index);
}

// The member pointer selects which string number of the entry is looked up, letting the four text
// getters share the same fallbacks.
const char* cKT_NG_Fac_Sys::Text(int32_t index, uint16_t cKT_NG_Cat_Facility::*field) const {
    const cKT_NG_Cat_Facility* entry = Get(index);
    if (entry == nullptr) return "Unknown";
    if (!strings) return KT_NOT_LOCALISED;
    return strings->Get_String(entry->*field);
}

const char* cKT_NG_Fac_Sys::Get_Facility_Name(int32_t index) const { return Text(index, &cKT_NG_Cat_Facility::name); }
const char* cKT_NG_Fac_Sys::Get_Description(int32_t index) const {
    return Text(index, &cKT_NG_Cat_Facility::description);
}
const char* cKT_NG_Fac_Sys::Get_Text_3(int32_t index) const { return Text(index, &cKT_NG_Cat_Facility::text_3); }
const char* cKT_NG_Fac_Sys::Get_Text_4(int32_t index) const { return Text(index, &cKT_NG_Cat_Facility::text_4); }

uint32_t cKT_NG_Fac_Sys::Get_Level(int32_t index) const {
    const cKT_NG_Cat_Facility* entry = Get(index);
    return entry ? entry->level : 0;
}

uint32_t cKT_NG_Fac_Sys::Get_Capacity(int32_t index) const {
    const cKT_NG_Cat_Facility* entry = Get(index);
    return entry ? entry->capacity : 0;
}

float cKT_NG_Fac_Sys::Get_Rate_A(int32_t index) const {
    const cKT_NG_Cat_Facility* entry = Get(index);
    return entry ? entry->rate_a : 0.0f;
}

float cKT_NG_Fac_Sys::Get_Percentage(int32_t index, int32_t column) const {
    const cKT_NG_Cat_Facility* entry = Get(index);
    if (entry == nullptr || column < 1 || column > 5) return 0.0f;
    // Columns count from 1 and the array from 0: column 1 reads percentages[0].
    return entry->percentages[column - 1];
}

int32_t cKT_NG_Fac_Sys::Find_Nearest_Kind4(uint32_t capacity) const {
    int32_t best = -1;
    int64_t best_distance = 0;
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cKT_NG_Cat_Facility* entry = Get(index);
        if (entry == nullptr || entry->kind != KIND_WITH_CAPACITY) continue;
        // Signed 64-bit values are needed, as subtracting a larger unsigned capacity from a
        // smaller one would wrap round.
        const int64_t distance = std::llabs(static_cast<int64_t>(entry->capacity) - static_cast<int64_t>(capacity));
        // The strict comparison keeps the lower index on a tie: asked for 30000 with entries of
        // 20000 and 40000, the first one found stays.
        if (best < 0 || distance < best_distance) {
            best = index;
            best_distance = distance;
        }
    }
    return best;
}

int32_t cKT_NG_Fac_Sys::List_Available(std::vector<cID>& list, uint32_t kind, int32_t level) const {
    list.clear();
    list.reserve(static_cast<size_t>(GetCount()) + 1);
    int32_t held[2] = {0, 0};
    // When there is no user club, anything the call wrote is discarded. Zero excludes nothing,
    // because the indices below start at 1.
    if (user_held_entries == nullptr || user_held_entries(held) == 0) held[0] = held[1] = 0;
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cKT_NG_Cat_Facility* entry = Get(index);
        if (entry == nullptr || entry->kind != kind) continue;
        if (level != -1 && entry->level != static_cast<uint32_t>(level)) continue;
        if (index == held[0] || index == held[1]) continue;
        list.push_back(cID(KTCORE_TYPEID_CatalogueFacility, static_cast<uint16_t>(index)));
    }
    return static_cast<int32_t>(list.size());
}

int32_t cKT_NG_Fac_Sys::List_Next_Level(std::vector<cID>& list, int32_t own_index, uint32_t level_field) const {
    list.clear();
    list.reserve(static_cast<size_t>(GetCount()) + 1);
    // The field stores the level less one, so the first 1 restores the facility's own level and
    // the second moves to the next. A level 3 facility stores 2 and looks for level 4.
    const uint32_t next = (level_field & 7u) + 1u + 1u;
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cKT_NG_Cat_Facility* entry = Get(index);
        if (entry == nullptr || index == own_index || entry->level != next) continue;
        list.push_back(cID(KTCORE_TYPEID_CatalogueFacility, static_cast<uint16_t>(index)));
    }
    return static_cast<int32_t>(list.size());
}

// Draws from the same list as List_Available, so the entries the user holds cannot come up.
cID cKT_NG_Fac_Sys::Pick_Random_Available(int32_t seed, uint32_t kind, int32_t level) const {
    std::vector<cID> list;
    const int32_t length = List_Available(list, kind, level);
    if (length == 0) return cID();
    // The sign bit is dropped to start from a positive number. The lowest 32-bit integer would
    // become 0 that way, which the next line turns into 1.
    int32_t step = seed == 0 ? 1 : (seed & 0x7FFFFFFF);
    if (step == 0) step = 1;
    Random_Next_Seed(&step);
    return list[static_cast<size_t>(step % length)];
}

uint32_t cKT_NG_Fac_Sys::Get_Reference_B(const cKT_NG_Cat_Facility* entry) {
    return entry != nullptr ? entry->reference_b : 0;
}

uint32_t Record_Get_ID16(const cKT_NG_Cat_Facility* entry) { return entry != nullptr ? entry->reference_a : 0; }
