/** @file cKT_Country.h A country of the world: its names, flag cell, active state, competitions and clubs. */
#pragma once

#include <cstdint>

#include "cBPC_Filter.h"
#include "cBPC_String.h"
#include "cESYS_Base.h"
#include "cID.h"

class cFS_Form;

class cKT_Country : public cESYS_Base {
public:
    enum : uint32_t {
        FLAG_ACTIVE = 0x1,  // one of the countries the game is played in
        FLAG_LOADED_1 = 0x2,
        FLAG_LOADED_2 = 0x4,
        SAVED_FLAGS = 0x7,
    };
    static constexpr int32_t MAX_INDEX = 255;
    static constexpr int32_t LIST_SIZE = 20;

    cKT_Country();
    ~cKT_Country() override;

    void Get_ID(cID* out) const override {
        if (out != nullptr) *out = id;
    }
    void Set_ID(cID new_id) override { id = new_id; }
    int32_t FS_Search(cFS_Form* form) override;

    int32_t Get_Index() const { return id.GetItemIndex(); }
    bool Is_Active() const { return (flags & FLAG_ACTIVE) != 0; }
    void Set_Active(bool on) { flags = on ? (flags | FLAG_ACTIVE) : (flags & ~FLAG_ACTIVE); }

    // The name in the game's language, and the language-independent short name; "Not Defined" without one.
    const char* Get_Name() const;
    const char* Get_Short_Name() const;
    // The country's cell on the 256 x 256 flag sheet (left, top, right, bottom); the kind is always 3.
    int32_t Get_Flag_UV(int32_t* kind, float rect[4]) const;
    bool Is_Main_Country() const;

    // Lists are sized here for 20 entries; each returns the list's length.
    int32_t Get_Leagues(cBPC_Filter<cID>* list, bool only_running) const;
    int32_t Get_Cups(cBPC_Filter<cID>* list) const;
    // The country's clubs in line order, appended while the caller's list has room; returns how many there are.
    int32_t Get_Clubs(cBPC_Filter<cID>* list, bool without_user_club) const;
    // The country's clubs outside every league (no competition, or one that is no league); the list may be null.
    int32_t Count_Non_League_Clubs(cBPC_Filter<cID>* list) const;
    // Mean group strength (groups 1-4, 5 for all) over the country's clubs; 0 without clubs.
    float Average_Club_Stat(int32_t group) const;

    // The four season dates of the club that leads the definition's table (without a definition: the main
    // league's of the country), as dates; all four empty when there is no such club.
    static void Get_Season_Date_Texts(cID definition, cID country, cBPC_String* text1, cBPC_String* text2,
                                      cBPC_String* text3, cBPC_String* text4);

    cID id;
    uint32_t first_attribute = 0;   // 5 bits in the file
    uint32_t second_attribute = 0;  // 7 bits
    uint32_t third_attribute = 0;   // 16 bits
    uint32_t flags = 0;
};

// The six countries the game is played in: 29, 34, 36, 45, 76, 82 (the list is sized for six).
int32_t Get_Main_Country_Indexes(cBPC_Filter<int32_t>* list);
bool Is_Main_Country_Index(int32_t index);
