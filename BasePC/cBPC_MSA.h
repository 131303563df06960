/** @file cBPC_MSA.h MSA name tables: fixed-size records placed by ID, with their own string table. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "BPC_Bytes.h"
#include "cBPC_Error.h"
#include "cBPC_String.h"
#include "cBPC_StringTable.h"

// One record of SIZE bytes as stored; columns are decoded little-endian when read.
template <int32_t SIZE>
class cBPC_MSARecord {
public:
    static_assert(SIZE >= 4 && SIZE % 4 == 0, "records are whole 32-bit columns");
    static constexpr int32_t RECORD_SIZE = SIZE;

    void Decode(const uint8_t* source) { std::memcpy(bytes, source, SIZE); }
    int32_t ID() const { return I32At(0); }
    // A column outside the record reads as 0.
    uint32_t U32At(int32_t offset) const { return (offset < 0 || offset > SIZE - 4) ? 0 : BPC_GetU32(bytes + offset); }
    int32_t I32At(int32_t offset) const { return static_cast<int32_t>(U32At(offset)); }
    uint16_t U16At(int32_t offset) const { return (offset < 0 || offset > SIZE - 2) ? 0 : BPC_GetU16(bytes + offset); }
    const uint8_t* GetBytes() const { return bytes; }

private:
    uint8_t bytes[SIZE] = {};
};

using cBPC_MSA_CountryRecord = cBPC_MSARecord<36>;
using cBPC_MSA_CityRecord = cBPC_MSARecord<20>;
using cBPC_MSA_ClubRecord = cBPC_MSARecord<60>;
using cBPC_MSA_PersonRecord = cBPC_MSARecord<24>;  // players and managers
using cBPC_MSA_StadiumRecord = cBPC_MSARecord<20>;
using cBPC_MSA_TacticRecord = cBPC_MSARecord<16>;
using cBPC_MSA_CompetitionRecord = cBPC_MSARecord<80>;

// The decoded header and the records placed by ID: (max_id + 2) × record_size bytes.
struct cBPC_MSAImage {
    cBPC_String name;
    int32_t count = 0;
    int32_t max_id = 0;
    std::vector<uint8_t> placed;
};

// Reads a whole MSA file; false with BPC_ERR_FILE when it cannot be opened or holds nothing.
bool BPC_MSA_ReadFile(const char* path, std::vector<uint8_t>& out);
// Checks the header, every record and every ID against the bytes, then places the records by ID
// (a later record of the same ID wins); false with BPC_ERR_FILE for a file it refuses.
bool BPC_MSA_Decode(const uint8_t* data, size_t size, int32_t record_size, int32_t max_id_limit, cBPC_MSAImage& image);
// Loads the companion string table ("mss"/"mso") of the MSA file at `path`; false when that left
// a fatal error (then reported as the table's own failure too; the first error stays current).
bool BPC_MSA_LoadStrings(const char* path, cBPC_StringTable& strings);

template <class T>
class cBPC_MSA {
public:
    using AcceptFunction = bool (*)(const T* record);
    // Far above any table's rows; keeps a damaged ID from asking for gigabytes of records.
    static constexpr int32_t MAX_ID = (1 << 20) - 1;

    cBPC_MSA() = default;
    ~cBPC_MSA() { Clear(); }
    cBPC_MSA(const cBPC_MSA&) = delete;
    cBPC_MSA& operator=(const cBPC_MSA&) = delete;

    // Loads the table and its string table; returns the current error. A refused table is empty.
    int32_t Load(const char* file_path) {
        Clear();
        path.Set(file_path);
        std::vector<uint8_t> bytes;
        if (!BPC_MSA_ReadFile(file_path, bytes) || !Place(bytes.data(), bytes.size()) ||
            !BPC_MSA_LoadStrings(file_path, strings)) {
            Clear();
        }
        return BPC_Error().GetCurrent();
    }

    // The records only (no string table); returns the current error.
    int32_t LoadFromMemory(const uint8_t* data, size_t byte_count) {
        Clear();
        if (!Place(data, byte_count)) Clear();
        return BPC_Error().GetCurrent();
    }

    // Frees the records and the string table; the name, path and accept test stay.
    void Clear() {
        records.clear();
        records.shrink_to_fit();
        size = 0;
        count = 0;
        max_id = 0;
        strings.Clear();
    }

    // The record of `id`, all zeros when the file had none; null outside 0..max_id or when not loaded.
    const T* GetRecord(int32_t id) const {
        if (records.empty() || id < 0 || id > max_id) return nullptr;
        return &records[static_cast<size_t>(id)];
    }
    const char* GetString(uint32_t index) const { return strings.GetString(index); }
    bool Accepts(const T* record) const { return record != nullptr && (accept == nullptr || accept(record)); }

    bool IsLoaded() const { return !records.empty(); }
    const cBPC_String& GetName() const { return name; }
    const cBPC_String& GetPath() const { return path; }
    int32_t GetSize() const { return size; }
    int32_t GetCount() const { return count; }
    int32_t GetMaxID() const { return max_id; }
    const cBPC_StringTable& GetStrings() const { return strings; }
    // The table's texts in plain Latin (cBPC_StringTable::FoldToLatin).
    void FoldStringsToLatin() { strings.FoldToLatin(); }
    void SetAccept(AcceptFunction test) { accept = test; }
    AcceptFunction GetAccept() const { return accept; }

private:
    bool Place(const uint8_t* data, size_t byte_count) {
        cBPC_MSAImage image;
        if (!BPC_MSA_Decode(data, byte_count, T::RECORD_SIZE, MAX_ID, image)) return false;
        name = image.name;
        count = image.count;
        max_id = image.max_id;
        size = static_cast<int32_t>(byte_count);
        records.resize(static_cast<size_t>(max_id) + 2);
        for (size_t i = 0; i < records.size(); ++i) records[i].Decode(image.placed.data() + i * T::RECORD_SIZE);
        return true;
    }

    cBPC_String name;
    std::vector<T> records;
    int32_t size = 0;
    int32_t count = 0;
    cBPC_StringTable strings;
    int32_t max_id = 0;
    cBPC_String path;
    AcceptFunction accept = nullptr;
};

using cBPC_MSA_Countries = cBPC_MSA<cBPC_MSA_CountryRecord>;
using cBPC_MSA_Cities = cBPC_MSA<cBPC_MSA_CityRecord>;
using cBPC_MSA_Clubs = cBPC_MSA<cBPC_MSA_ClubRecord>;
using cBPC_MSA_Persons = cBPC_MSA<cBPC_MSA_PersonRecord>;
using cBPC_MSA_Stadiums = cBPC_MSA<cBPC_MSA_StadiumRecord>;
using cBPC_MSA_Tactics = cBPC_MSA<cBPC_MSA_TacticRecord>;
using cBPC_MSA_Competitions = cBPC_MSA<cBPC_MSA_CompetitionRecord>;

// The eight name tables of the game, built on first use and destroyed at exit.
// Inline: the name generator reads them for every name it draws.
inline cBPC_MSA_Countries& BPC_MSA_Countries() {
    static cBPC_MSA_Countries table;
    return table;
}
inline cBPC_MSA_Cities& BPC_MSA_Cities() {
    static cBPC_MSA_Cities table;
    return table;
}
inline cBPC_MSA_Clubs& BPC_MSA_Clubs() {
    static cBPC_MSA_Clubs table;
    return table;
}
inline cBPC_MSA_Persons& BPC_MSA_Players() {
    static cBPC_MSA_Persons table;
    return table;
}
inline cBPC_MSA_Persons& BPC_MSA_Managers() {
    static cBPC_MSA_Persons table;
    return table;
}
inline cBPC_MSA_Stadiums& BPC_MSA_Stadiums() {
    static cBPC_MSA_Stadiums table;
    return table;
}
inline cBPC_MSA_Tactics& BPC_MSA_Tactics() {
    static cBPC_MSA_Tactics table;
    return table;
}
inline cBPC_MSA_Competitions& BPC_MSA_Competitions() {
    static cBPC_MSA_Competitions table;
    return table;
}

// The players' and managers' record test: both name columns (bytes 12-15 and 16-19) set.
bool BPC_MSA_HasBothNames(const cBPC_MSA_PersonRecord* record);
