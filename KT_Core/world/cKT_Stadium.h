/** @file cKT_Stadium.h A stadium, the ground that clubs play at: its capacity, owner and overlay-aware name. */
#pragma once

#include <cstdint>

#include "cDBString.h"
#include "cESYS_Base.h"
#include "cID.h"

class cKT_Stadium : public cESYS_Base {
public:
    static constexpr int32_t MAX_INDEX = 2047;
    static constexpr uint32_t MAX_CAPACITY = 131071;  // 17 bits in the file

    cKT_Stadium() = default;
    ~cKT_Stadium() override;

    void Get_ID(cID* out) const override;
    void Set_ID(cID new_id) override;

    // The stadium's daily step: nothing to do. Returns the current error.
    virtual int32_t Update(int32_t argument);
    virtual int32_t Reset();
    // Forgets the name's overlay entry.
    virtual void Clear_Name_Link();
    virtual cDBString* Get_DB_Name();
    virtual int32_t Skip_Update() const;

    cID Get_Club_ID() const { return club; }
    bool Set_Capacity(uint32_t value) {
        capacity = value;
        return true;
    }
    uint32_t Get_Capacity() const { return capacity; }
    void Set_Owner(cID owner) { club = owner; }
    // The name's overlay index is the stadium's one link.
    void Clear_Link() { Clear_Name_Link(); }
    // Sets its changed flag (flag E) and the world stadiums' mark that one changed.
    void Mark_Changed();
    // The wrapping sum of its ID, capacity, owner and four byte values.
    uint32_t Get_Checksum() const;
    // The overlay's name when the stadium was renamed, else the stadium name table's.
    const char* Get_Name() const;
    // The stadium name table's text, whatever the overlay says.
    const char* Get_Stored_Name() const;

    cID id;
    uint8_t plugged_in = 0;  // came from the asset file
    uint32_t capacity = 0;   // places: the ceiling of any attendance
    cID club;                // the owner, set when the clubs load
    uint8_t flag_c = 0;
    uint8_t flag_d = 0;
    uint8_t flag_e = 0;
    cDBString name;
};
