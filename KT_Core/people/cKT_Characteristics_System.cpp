/** @file cKT_Characteristics_System.cpp The characteristics, their texts and the character-type table, loaded at start-up. */
#include "cKT_Characteristics_System.h"

#include <string>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Asset_Files.h"
#include "cBPC_AssetFile.h"
#include "cBPC_Error.h"
#include "kt_strings.h"

// Loads the characteristics, their blend weights and the character-type table from record files,
// and answers lookups by index or by a person's type index. The constructor publishes the object
// through this pointer, which other code tests for null before use. Characteristics have to be
// applied before blenders, because that step creates the items the blenders fill; the type table
// depends on neither. Start-up and the loaders that take bytes from memory share the same Apply
// steps.
cKT_Characteristics_System* KT_Characteristics = nullptr;

namespace {

constexpr const char* CHARACTERISTICS_SYSTEM_WHO = "cKT_Characteristics_System::PNP_Initialise";

// The type index each row records when loaded; read at call time, as the registry sets the variables.
uint16_t Row_Person_Type(int32_t row) {
    // Not the reverse of Get_Character_Type: rows 1, 2 and 9 all record the player type, and that
    // function never yields rows 2, 4 or 11.
    switch (row) {
        case 1: case 2: case 9: return KTCORE_TYPEID_Player;
        case 3: return KTCORE_TYPEID_Scout;
        case 4: case 11: return KTCORE_TYPEID_Chairman;
        case 5: return KTCORE_TYPEID_ComManager;
        case 6: return KTCORE_TYPEID_Manager;
        case 7: return KTCORE_TYPEID_Coach;
        case 8: return KTCORE_TYPEID_Physio;
        case 10: return KTCORE_TYPEID_Press;
        default: return 0;
    }
}

// Reads the whole file; a missing or damaged one is reported and refused (the caller raises).
int32_t Read_File(cBPC_AssetFile& file, const std::string& path, int32_t record_size) {
    const std::string missing = std::string(CHARACTERISTICS_SYSTEM_WHO) + " - unable to get file size " + path;
    return KT_Read_Asset_File(file, path, static_cast<size_t>(record_size), CHARACTERISTICS_SYSTEM_WHO, missing.c_str(), BPC_ERR_NO_ITEM);
}

// A null output pointer is skipped, so a caller can ask for some of the five values and leave out
// the rest.
void Copy_Traits(const float* values, float* t1, float* t2, float* t3, float* t4, float* t5) {
    float* out[cKT_Characteristic::TRAIT_COUNT] = {t1, t2, t3, t4, t5};
    for (int32_t i = 0; i < cKT_Characteristic::TRAIT_COUNT; ++i)
        if (out[i] != nullptr) *out[i] = values[i];
}

const uint8_t* Record_Bytes(const cBPC_AssetFile& file, uint32_t index) {
    cBPC_Reader record = file.Record(index);
    // Callers use this pointer after the local reader is gone, so it has to point into the file's
    // own data, and the file has to outlive its use.
    return record.Bytes("record", file.GetRecordSize());
}

}  // namespace

KT_Character_Type Get_Character_Type(uint16_t type_id) {
    // Tested first so that a type variable still at 0 cannot match. The rest is a chain of
    // comparisons because the type variables are set at run time and cannot be case labels.
    if (type_id == 0) return 0;
    if (type_id == KTCORE_TYPEID_Player) return 1;
    if (type_id == KTCORE_TYPEID_Scout) return 3;
    if (type_id == KTCORE_TYPEID_ComManager) return 5;
    if (type_id == KTCORE_TYPEID_Manager || type_id == KTCORE_TYPEID_AssManager || type_id == KTCORE_TYPEID_User) return 6;
    if (type_id == KTCORE_TYPEID_Coach || type_id == KTCORE_TYPEID_GoalKeeperTrainer) return 7;
    if (type_id == KTCORE_TYPEID_Physio) return 8;
    if (type_id == KTCORE_TYPEID_Agent) return 9;
    if (type_id == KTCORE_TYPEID_Press) return 10;
    return 0;
}

uint16_t Get_Character_Type_Person_Type(int32_t row) { return Row_Person_Type(row); }

cKT_Characteristics_System::cKT_Characteristics_System() { KT_Characteristics = this; }

cKT_Characteristics_System::~cKT_Characteristics_System() {
    Release_Strings();
    // The pointer is cleared just when it still refers to this object, so a system constructed
    // later stays published.
    if (KT_Characteristics == this) KT_Characteristics = nullptr;
}

int32_t cKT_Characteristics_System::Create() {
    // Steers Clear() to the items while the collection is built. PNP_Initialise sets the string
    // table before this runs, and a Clear() in the other mode would release those texts again. The
    // flag is put back afterwards so that a later reset leaves the items alone.
    creating = true;
    const int32_t result = Create_Fixed(NAME, ITEM_COUNT);
    creating = false;
    return result;
}

void cKT_Characteristics_System::Clear() {
    // Creating clears the items; the core's reset frees only the texts.
    if (creating)
        cBPC_Collection<cKT_Characteristic>::Clear();
    else
        Release_Strings();
}

cKT_Characteristic* cKT_Characteristics_System::Get_Characteristic(int32_t index) const { return Item_At(index); }

const KT_Character_Type_Row& cKT_Characteristics_System::Get_Row(KT_Character_Type row) const {
    // A row number out of range falls back to row 0, so the returned reference is valid for any
    // input; a person type without a row of its own ends up there too.
    return rows[row >= 0 && row < KT_CHARACTER_TYPE_COUNT ? row : 0];
}

const KT_Character_Type_Row& cKT_Characteristics_System::Get_Character_Type_Row(uint16_t type_id) const {
    return Get_Row(Get_Character_Type(type_id));
}

void cKT_Characteristics_System::Get_Trait_Scales(uint16_t type_id, float* s1, float* s2, float* s3, float* s4,
                                                  float* s5) const {
    Copy_Traits(Get_Character_Type_Row(type_id).scales, s1, s2, s3, s4, s5);
}

void cKT_Characteristics_System::Get_Trait_Minimums(uint16_t type_id, float* m1, float* m2, float* m3, float* m4,
                                                    float* m5) const {
    Copy_Traits(Get_Character_Type_Row(type_id).minimums, m1, m2, m3, m4, m5);
}

void cKT_Characteristics_System::Unpack_Characteristic(const uint8_t* blender, cKT_Characteristic* item) {
    if (blender == nullptr || item == nullptr) return;
    const uint32_t a = BPC_GetU32(blender);
    const uint32_t b = BPC_GetU32(blender + 4);
    // The fields are not stored in trait order: trait 2 comes from the second word, the other four
    // from the first. Each is a whole percentage, so a stored 35 becomes a weight of 0.35.
    const uint32_t percent[cKT_Characteristic::TRAIT_COUNT] = {BPC_Bits(a, 22, 7), BPC_Bits(b, 4, 7),
                                                               BPC_Bits(a, 15, 7), BPC_Bits(a, 8, 7),
                                                               BPC_Bits(a, 1, 7)};
    for (int32_t i = 0; i < cKT_Characteristic::TRAIT_COUNT; ++i)
        item->weights[i] = static_cast<float>(percent[i]) / 100.0f;
    // Gathers scattered single bits into trait order, bit 0 for trait 1 up to bit 4 for trait 5.
    // If bit 16 of the second word is the one bit set, the result is 4, which inverts trait 3.
    item->invert = static_cast<uint8_t>(BPC_Bits(b, 17, 1) | BPC_Bits(b, 18, 1) << 1 | BPC_Bits(b, 16, 1) << 2 |
                                        BPC_Bits(b, 15, 1) << 3 | BPC_Bits(a, 0, 1) << 4);
}

void cKT_Characteristics_System::Unpack_Characteristic(const uint8_t* record, const uint8_t* blender,
                                                       cKT_Characteristic* item) {
    // The blender may be null: index, name and the primary mark are still set, and the weights
    // stay as they were.
    if (record == nullptr || item == nullptr) return;
    item->index = static_cast<uint8_t>(BPC_Bits(BPC_GetU32(record), 0, 4));
    item->name = static_cast<uint16_t>(BPC_Bits(BPC_GetU32(record + 4), 0, 16));
    item->primary = item->index >= 1 && item->index <= 5 ? 1 : 0;
    Unpack_Characteristic(blender, item);
}

void cKT_Characteristics_System::Unpack_Character_Type(const uint8_t* record, KT_Character_Type_Row* row) {
    if (record == nullptr || row == nullptr) return;
    uint32_t d[9];
    for (int32_t i = 0; i < 9; ++i) d[i] = BPC_GetU32(record + 4 * i);
    row->row = static_cast<int32_t>(BPC_Bits(d[0], 0, 4));
    // Looked up while loading, so the person types have to be registered before the table is read;
    // a later change to a type variable does not reach the stored row.
    row->person_type = Row_Person_Type(row->row);
    const uint32_t scales[cKT_Characteristic::TRAIT_COUNT] = {BPC_Bits(d[7], 18, 7), BPC_Bits(d[8], 17, 7),
                                                              BPC_Bits(d[4], 0, 7), BPC_Bits(d[3], 21, 7),
                                                              BPC_Bits(d[2], 0, 7)};
    // Minimums are six bits wide, so at most 63. They stay in trait points, while the scales
    // become fractions; Roll_Traits relies on this when it takes the minimum away from 100.
    const uint32_t minimums[cKT_Characteristic::TRAIT_COUNT] = {BPC_Bits(d[7], 25, 6), BPC_Bits(d[8], 24, 6),
                                                                BPC_Bits(d[5], 0, 6), BPC_Bits(d[2], 7, 6),
                                                                BPC_Bits(d[1], 0, 6)};
    for (int32_t i = 0; i < cKT_Characteristic::TRAIT_COUNT; ++i) {
        row->scales[i] = static_cast<float>(scales[i]) / 100.0f;
        row->minimums[i] = static_cast<float>(minimums[i]);
    }
    // Each band's field is one bit wider than the one before, from 16 bits for the first (up to
    // 65,535) to 23 bits for the eighth (up to 8,388,607). Offsets and widths have to change
    // together with the file's layout.
    const uint32_t salaries[KT_Character_Type_Row::SALARY_BANDS] = {
        BPC_Bits(d[6], 0, 16), BPC_Bits(d[8], 0, 17), BPC_Bits(d[7], 0, 18), BPC_Bits(d[5], 6, 19),
        BPC_Bits(d[4], 7, 20), BPC_Bits(d[3], 0, 21), BPC_Bits(d[1], 6, 22), BPC_Bits(d[0], 4, 23)};
    for (int32_t band = 0; band < KT_Character_Type_Row::SALARY_BANDS; ++band) row->salaries[band] = salaries[band];
}

int32_t cKT_Characteristics_System::PNP_Initialise() {
    cKT_Strings* table = new cKT_Strings();
    table->Initialise(KT_Language_File("characteristics.sin").c_str());
    Set_Strings(table);

    cBPC_AssetFile characteristics;
    int32_t code = Read_File(characteristics, KT_Language_File("characteristics.bin"), CHARACTERISTIC_RECORD_SIZE);
    if (code != BPC_ERR_OK) return BPC_SETERROR(code);
    // The Apply steps raise their own error, so the current code is passed on here, whereas a
    // failed read just returns a code that still has to be raised.
    if (Apply_Characteristics(characteristics) != 0) return BPC_Error().GetCurrent();

    cBPC_AssetFile blenders;
    code = Read_File(blenders, KT_Assets_File("char_blenders.bin"), BLENDER_RECORD_SIZE);
    if (code != BPC_ERR_OK) return BPC_SETERROR(code);
    // Blenders refer to characteristics by number, so this can succeed just after the items have
    // been created above.
    if (Apply_Blenders(blenders) != 0) return BPC_Error().GetCurrent();

    cBPC_AssetFile types;
    code = Read_File(types, KT_Assets_File("character_types.bin"), CHARACTER_TYPE_RECORD_SIZE);
    if (code != BPC_ERR_OK) return BPC_SETERROR(code);
    Apply_Character_Types(types);
    return BPC_Error().GetCurrent();
}

int32_t cKT_Characteristics_System::Load_Characteristics(const uint8_t* data, size_t size, const char* path) {
    return Load_Bytes(data, size, path, CHARACTERISTIC_RECORD_SIZE, &cKT_Characteristics_System::Apply_Characteristics);
}

int32_t cKT_Characteristics_System::Load_Blenders(const uint8_t* data, size_t size, const char* path) {
    // Load_Characteristics has to come first: a blender in use whose characteristic does not exist
    // gets the whole file refused.
    return Load_Bytes(data, size, path, BLENDER_RECORD_SIZE, &cKT_Characteristics_System::Apply_Blenders);
}

int32_t cKT_Characteristics_System::Load_Character_Types(const uint8_t* data, size_t size, const char* path) {
    return Load_Bytes(data, size, path, CHARACTER_TYPE_RECORD_SIZE, &cKT_Characteristics_System::Apply_Character_Types);
}

int32_t cKT_Characteristics_System::Load_Bytes(const uint8_t* data, size_t size, const char* path, int32_t record_size,
                                               int32_t (cKT_Characteristics_System::*apply)(const cBPC_AssetFile&)) {
    cBPC_AssetFile file;
    const int32_t code = KT_Open_Asset_Bytes(file, data, size, path, static_cast<size_t>(record_size), CHARACTERISTICS_SYSTEM_WHO);
    if (code != BPC_ERR_OK) return BPC_SETERROR(code);
    (this->*apply)(file);
    // The step's own return value is dropped, because a failing step has already raised its error
    // and the current code carries it.
    return BPC_Error().GetCurrent();
}

int32_t cKT_Characteristics_System::Apply_Characteristics(const cBPC_AssetFile& file) {
    // Builds the collection anew, so weights from an earlier blender load are lost and the
    // blenders have to be applied again afterwards.
    Create();
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("PNP CHARACTERISTIC ERROR: Cant initialise the Collection");
        BPC_SETERROR(BPC_ERR_GENERIC);
        return 1;
    }
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        const uint8_t* record = Record_Bytes(file, i);
        const int32_t index = static_cast<int32_t>(BPC_Bits(BPC_GetU32(record), 0, 4));
        // The number is four bits wide, 0 to 15, and 0 names no item, so such a record is passed
        // over without an error.
        if (index == 0) continue;
        // A number already taken keeps its item: the later record overwrites it.
        if (Item_At(index) == nullptr) Create_Item(index);
        cKT_Characteristic* item = Item_At(index);
        if (item == nullptr) continue;
        item->index = static_cast<uint8_t>(index);
        item->name = static_cast<uint16_t>(BPC_Bits(BPC_GetU32(record + 4), 0, 16));
        item->primary = index <= 5 ? 1 : 0;
    }
    return 0;
}

int32_t cKT_Characteristics_System::Apply_Blenders(const cBPC_AssetFile& file) {
    // Every record is checked before any is applied, so a refused file changes nothing.
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        const uint32_t b = BPC_GetU32(Record_Bytes(file, i) + 4);
        // A 0 here marks a record that both passes skip. The target item comes from the low four
        // bits of the same word; a nonzero element is otherwise used just in the error message.
        const uint32_t element = BPC_Bits(b, 11, 4);
        if (element == 0 || Item_At(static_cast<int32_t>(BPC_Bits(b, 0, 4))) != nullptr) continue;
        BPC_ErrorPrintf("PNP CHARACTERISTIC BLENDER ERROR: Cant initialise Characteristic array element [%d]",
                        static_cast<int32_t>(element));
        BPC_SETERROR(BPC_ERR_GENERIC);
        return 1;
    }
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        const uint8_t* record = Record_Bytes(file, i);
        const uint32_t b = BPC_GetU32(record + 4);
        // The same skip test as in the first pass. The two have to stay alike, or a record that
        // was never checked could be applied.
        if (BPC_Bits(b, 11, 4) == 0) continue;
        Unpack_Characteristic(record, Item_At(static_cast<int32_t>(BPC_Bits(b, 0, 4))));
    }
    return 0;
}

int32_t cKT_Characteristics_System::Apply_Character_Types(const cBPC_AssetFile& file) {
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        const uint8_t* record = Record_Bytes(file, i);
        KT_Character_Type_Row row;
        Unpack_Character_Type(record, &row);
        // Four bits allow rows up to 15, more than the table may hold. Such a row is dropped with
        // a warning and loading goes on, so one odd record does not stop start-up.
        if (row.row >= KT_CHARACTER_TYPE_COUNT) {
            BPC_WarningPrintf("cKT_Characteristics_System::PNP_Initialise - character type row %d skipped: rows are 0 to %d",
                              row.row, KT_CHARACTER_TYPE_COUNT - 1);
            continue;
        }
        // A later record for the same row replaces the earlier one, and rows the file does not
        // mention keep what they held.
        rows[row.row] = row;
    }
    return 0;
}
