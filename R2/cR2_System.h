/** @file cR2_System.h One loaded R2 data file: header, key and data string tables and the node store. */
#pragma once

#include <cstdint>
#include <memory>

#include "cR2_Data.h"
#include "cR2_Stoc.h"

class cR2_System {
public:
    static constexpr int32_t CURRENT_VERSION = 2;
    static constexpr int32_t DEFAULT_STORE_CAPACITY = 524288;
    static constexpr int32_t STOC_CAPACITY = 131072;
    static constexpr int32_t HEADER_SIZE = 20;

    cR2_System() { Clear(); }
    virtual ~cR2_System() = default;
    cR2_System(const cR2_System&) = delete;
    cR2_System& operator=(const cR2_System&) = delete;

    virtual void CopyTo(cR2_System& other) const;
    virtual cR2_System* Clone() const;
    virtual void Assign(const cR2_System& other);
    virtual void Clear();

    // New parts: a node store of `store_capacity` bytes (the default for 0) and two string tables.
    bool Create(int32_t store_capacity);
    // Loads a file image of `size` bytes; `path` names the file in the messages.
    bool LoadFromMemory(const void* data, int32_t size, const char* path);

    // True once a file with a node store end has been loaded.
    bool HasData() const { return header[4] != 0; }
    uint32_t GetHeader(int32_t word) const { return word >= 0 && word < 5 ? header[word] : 0; }
    const cR2_Stoc* GetKeyStoc() const { return key_stoc.get(); }
    const cR2_Stoc* GetDataStoc() const { return data_stoc.get(); }
    const cR2_Data* GetStore() const { return store.get(); }

private:
    std::unique_ptr<cR2_Stoc> key_stoc;
    std::unique_ptr<cR2_Stoc> data_stoc;
    std::unique_ptr<cR2_Data> store;
    uint32_t header[5] = {};
};
