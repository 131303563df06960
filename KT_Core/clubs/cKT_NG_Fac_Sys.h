/** @file cKT_NG_Fac_Sys.h The catalogue of facilities clubs can build: ng_facilities.bin and its texts. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cID.h"
#include "cKT_Collection.h"
#include "cKT_NG_Cat_Facility.h"

class cBPC_AssetFile;
class cKT_Strings;

class cKT_NG_Fac_Sys : public cKT_Collection<cKT_NG_Cat_Facility> {
public:
    static constexpr const char* NAME = "Facility_Sys";
    static constexpr int32_t ITEM_COUNT = 60000;
    static constexpr int32_t RECORD_SIZE = 32;
    static constexpr int32_t KIND_WITH_CAPACITY = 4;

    // The catalogue entries the current user's club holds in its two facility slots; 0 for none. Returns 0 when
    // the user has no club. Filled by the clubs' own facilities; null means no user club.
    using User_Held_Entries = int32_t (*)(int32_t held[2]);
    static User_Held_Entries user_held_entries;

    cKT_NG_Fac_Sys();
    ~cKT_NG_Fac_Sys() override;
    cKT_NG_Fac_Sys(const cKT_NG_Fac_Sys&) = delete;
    cKT_NG_Fac_Sys& operator=(const cKT_NG_Fac_Sys&) = delete;

    int32_t Create();
    // Loads ng_facilities.sin and ng_facilities.bin from the language folder; returns the current error.
    int32_t PNP_Initialise();
    // The catalogue from bytes the caller keeps alive (the texts stay as they are).
    int32_t Load_Catalogue(const uint8_t* data, size_t size, const char* path);
    void Set_Strings(cKT_Strings* table);

    // The entry at a catalogue index; null for 0, an index past the end or an empty line.
    const cKT_NG_Cat_Facility* Get(int32_t index) const;
    const char* Get_Facility_Name(int32_t index) const;
    const char* Get_Description(int32_t index) const;
    const char* Get_Text_3(int32_t index) const;
    const char* Get_Text_4(int32_t index) const;
    uint32_t Get_Level(int32_t index) const;
    uint32_t Get_Capacity(int32_t index) const;
    float Get_Rate_A(int32_t index) const;
    // Columns 1 to 5.
    float Get_Percentage(int32_t index, int32_t column) const;

    // The kind-4 entry whose capacity is nearest (the first of equals); -1 when there is none.
    int32_t Find_Nearest_Kind4(uint32_t capacity) const;
    // The entries of a kind (and level unless -1), without the user's held ones; returns the length.
    int32_t List_Available(std::vector<cID>& list, uint32_t kind, int32_t level) const;
    // The entries one level above a facility (its three-bit level field + 1), except its own entry.
    int32_t List_Next_Level(std::vector<cID>& list, int32_t own_index, uint32_t level_field) const;
    // One of the available entries by a step of the seed; the null ID when there is none.
    cID Pick_Random_Available(int32_t seed, uint32_t kind, int32_t level) const;

    // The daily rate of a raw rate: 1 / (raw / 100) / 730; 0 (with a warning) for a raw rate of 0.
    static float Daily_Rate(uint32_t raw_rate);
    // Fills an entry from one 32-byte record; returns its catalogue index (0 = empty record).
    static uint32_t Unpack(cKT_NG_Cat_Facility* entry, const uint8_t* record);

    // The entry's second reference word, (2 << 16) | its 13-bit value; 0 without an entry.
    static uint32_t Get_Reference_B(const cKT_NG_Cat_Facility* entry);

private:
    int32_t Apply(const cBPC_AssetFile& file);
    const char* Text(int32_t index, uint16_t cKT_NG_Cat_Facility::*field) const;

    std::unique_ptr<cKT_Strings> strings;
};

// The core's facility catalogue; set by its constructor, cleared by its destructor.
extern cKT_NG_Fac_Sys* KT_Fac_Sys;

// The entry's first reference word, (1 << 16) | its 13-bit value; 0 without an entry.
uint32_t Record_Get_ID16(const cKT_NG_Cat_Facility* entry);
