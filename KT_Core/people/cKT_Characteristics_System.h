/** @file cKT_Characteristics_System.h The characteristics a person is described by, and the character-type table. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "cKT_Characteristic.h"
#include "cKT_Collection.h"
#include "kt_strings.h"

class cBPC_AssetFile;

// Rows of the character-type table: which kind of person a set of trait parameters and salaries is for.
using KT_Character_Type = int32_t;
constexpr int32_t KT_CHARACTER_TYPE_COUNT = 12;

struct KT_Character_Type_Row {
    static constexpr int32_t SALARY_BANDS = 8;

    int32_t row = 0;           // the row's own number, 0 until loaded
    uint16_t person_type = 0;  // type index of the row's kind of person
    float scales[cKT_Characteristic::TRAIT_COUNT] = {};    // 0.00..1.27
    float minimums[cKT_Characteristic::TRAIT_COUNT] = {};  // whole numbers 0..63
    uint32_t salaries[SALARY_BANDS] = {};                  // base salary of experience bands 1..8
};

// The row of a person's type index (the high half of the person's ID); 0 for every type without a row.
KT_Character_Type Get_Character_Type(uint16_t type_id);
// The type index a row stands for when loaded (0 for row 0 and for rows outside the table).
uint16_t Get_Character_Type_Person_Type(int32_t row);

class cKT_Characteristics_System;
// The core's characteristics; set by its constructor, cleared by its destructor.
extern cKT_Characteristics_System* KT_Characteristics;

class cKT_Characteristics_System : public cKT_Collection<cKT_Characteristic> {
public:
    static constexpr const char* NAME = "Characteristics";
    static constexpr int32_t ITEM_COUNT = 31;
    static constexpr int32_t CHARACTERISTIC_RECORD_SIZE = 8;
    static constexpr int32_t BLENDER_RECORD_SIZE = 8;
    static constexpr int32_t CHARACTER_TYPE_RECORD_SIZE = 36;

    cKT_Characteristics_System();
    ~cKT_Characteristics_System() override;

    // (Re)creates the empty collection; the string table is kept.
    int32_t Create();
    // The core's reset: frees the string table only; the definitions and the type table stay.
    void Clear() override;
    void Release_Strings() { strings.reset(); }

    // Loads characteristics.sin and characteristics.bin from the language's folder, char_blenders.bin and
    // character_types.bin from the assets folder. Returns the current error.
    int32_t PNP_Initialise();
    // The three data files' steps on bytes already read (a damaged file is refused whole).
    int32_t Load_Characteristics(const uint8_t* data, size_t size, const char* path);
    int32_t Load_Blenders(const uint8_t* data, size_t size, const char* path);
    int32_t Load_Character_Types(const uint8_t* data, size_t size, const char* path);

    // The definition with this number, or null.
    cKT_Characteristic* Get_Characteristic(int32_t index) const;
    const cKT_Strings* Get_Strings() const { return strings.get(); }
    // Takes ownership of a loaded table (the old one is freed).
    void Set_Strings(cKT_Strings* table) {
        if (table != strings.get()) strings.reset(table);
    }

    const KT_Character_Type_Row& Get_Character_Type_Row(uint16_t type_id) const;
    const KT_Character_Type_Row& Get_Row(KT_Character_Type row) const;
    void Get_Trait_Scales(uint16_t type_id, float* s1, float* s2, float* s3, float* s4, float* s5) const;
    void Get_Trait_Minimums(uint16_t type_id, float* m1, float* m2, float* m3, float* m4, float* m5) const;

    // A char_blenders.bin record's invert flags and weights into a definition; the second form first
    // applies a characteristics.bin record (index, name, primary flag).
    static void Unpack_Characteristic(const uint8_t* blender, cKT_Characteristic* item);
    static void Unpack_Characteristic(const uint8_t* record, const uint8_t* blender, cKT_Characteristic* item);
    static void Unpack_Character_Type(const uint8_t* record, KT_Character_Type_Row* row);

private:
    // Each returns non-zero when it stopped on an error.
    int32_t Apply_Characteristics(const cBPC_AssetFile& file);
    int32_t Apply_Blenders(const cBPC_AssetFile& file);
    int32_t Apply_Character_Types(const cBPC_AssetFile& file);
    int32_t Load_Bytes(const uint8_t* data, size_t size, const char* path, int32_t record_size,
                       int32_t (cKT_Characteristics_System::*apply)(const cBPC_AssetFile&));

    std::unique_ptr<cKT_Strings> strings;
    bool creating = false;
    KT_Character_Type_Row rows[KT_CHARACTER_TYPE_COUNT];
};
