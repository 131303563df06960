/** @file cKT_Tactic.h A tactic: a formation's eleven slots with their positions and players, substitutes and type. */
#pragma once

#include <cstdint>

#include "cID.h"

// Tactic types (the scripts name 4 as the goalkeeper's).
enum : int32_t {
    KT_TACTIC_TYPE_DEFENDING = 1,
    KT_TACTIC_TYPE_BALANCED = 2,
    KT_TACTIC_TYPE_ATTACKING = 3,
    KT_TACTIC_TYPE_GOALKEEPER = 4,
};

struct KT_Tactic_Slot {
    cID player;            // 0: empty
    uint8_t position = 0;  // position code
    uint8_t setting_1 = 0;
    uint8_t setting_2 = 0;
};

class cKT_Tactic {
public:
    static constexpr int32_t SLOT_COUNT = 11;
    static constexpr int32_t SUBSTITUTE_COUNT = 7;
    static constexpr int32_t FILE_RECORD_SIZE = 24;
    static constexpr int32_t SAVE_RECORD_SIZE = 92;

    cKT_Tactic() = default;
    virtual ~cKT_Tactic();

    cID Get_ID() const { return id; }
    void Set_ID(cID new_id) { id = new_id; }

    // Fills the tactic from a 24-byte tactics.bin record: ID, slot positions and settings, type, defined.
    // 0 when the record is missing or its formation id is 0.
    int32_t Unpack(const uint8_t* record);
    // The type from the slots' positions: midfield 5, attack 20; 80 or more attacking, under 60 defending.
    void Calc_Tactic_Type();
    // The 92-byte save record.
    void Serialise_Out(uint8_t* record) const;
    void Serialise_In(const uint8_t* record);
    // Whether every slot holds a known position (0 for none): a selection made from the tactic must save.
    bool Positions_Valid() const;
    // The same test on a save record before it is read.
    static bool Saved_Positions_Valid(const uint8_t* record);
    void Clear();
    // Every field of the line-up taken from another tactic (the match engine's live copy of the user's).
    void Copy(const cKT_Tactic& from);
    // The user's team selection checked for the club and competition: the first starter, then the first
    // substitute, that is not available decides (codes of Get_Player_Availability); 1 when all are.
    int32_t Check_Availability(cID club, cID competition) const;

    // --- Squads (cKT_Tactic_Squad.cpp).
    // Clears the first starting slot holding exactly that ID, else the first such substitute; 1 when found.
    int32_t Remove_Player(cID player);
    // The club's selected starters into the slots (positions kept) and its bench into the substitutes; 0 and
    // nothing changed for an ID that is empty, no club's or resolves to none.
    int32_t Copy_From_Club(cID club);
    // Averages over the occupied starting slots of the starters' unity values, as whole percentages
    // (trunc(mean x 100 + 0.5)); starters without a unity object are left out, 0 when none is counted.
    float Get_Style_Unity() const;
    float Get_Tactic_Unity() const;
    float Get_Positional_Unity() const;
    float Get_Time_At_Club_Unity() const;
    // The same over the starters' overall unity as the layers weigh it now (Calc_Overall_Unity).
    float Get_Overall_Unity() const;

    cID id;
    uint8_t defined = 0;  // unpacked from tactics.bin
    int32_t setting = 0;
    KT_Tactic_Slot slots[SLOT_COUNT];
    int32_t type = 0;
    cID substitutes[SUBSTITUTE_COUNT];
};

// The starting slot 0-10 whose player is exactly `player` (the null ID finds the first empty slot); -1 when
// none or for a null tactic.
int32_t LineUp_Find_Starter(cID player, const cKT_Tactic* tactic);
// The substitute place 0-6 holding exactly `player`; -1 when none or for a null tactic.
int32_t LineUp_Find_Substitute(cID player, const cKT_Tactic* tactic);
