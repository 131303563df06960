/** @file cKT_PlayerUnity.h How well a player at the user's club has settled: positional, tactic, style and time-at-club values drifting to their targets, and his overall unity. */
#pragma once

#include <cstddef>
#include <cstdint>

#include "cID.h"

class cKT_Player;
struct cKT_User_Team_Facts;

class cKT_PlayerUnity {
public:
    static constexpr int32_t POSITIONS = 19;   // position codes 0..18
    static constexpr int32_t FORMATIONS = 26;  // formation ids 0..25
    static constexpr int32_t STYLES = 5;       // styles of play 0..4
    static constexpr int32_t HEADER_SIZE = 28;
    static constexpr int32_t RECORD_SIZE = HEADER_SIZE + 4 * (POSITIONS + STYLES + FORMATIONS);

    // The constant tables: row = the user's formation id (style), column = the value that moves towards it.
    static const float TACTIC_TABLE[FORMATIONS][FORMATIONS];
    static const float STYLE_TABLE[STYLES][STYLES];

    cKT_PlayerUnity();
    virtual ~cKT_PlayerUnity();
    cKT_PlayerUnity(const cKT_PlayerUnity&) = delete;
    cKT_PlayerUnity& operator=(const cKT_PlayerUnity&) = delete;

    // Detaches the owner (both pointers), zeroes every value, time at club 1.0, ID and overall 0.
    void Reset();
    // Binds the owner and sets every value from his position, the user's tactic and style and his contract, then
    // updates; a null player raises BPC_ERR_BAD_PARAMS. Returns the current error code.
    int32_t Initialise(cKT_Player* player);
    // The day's drift (tactic, style, time at club) and the overall value; nothing without a current user.
    void Update();
    // After a match at position p (0: nothing): positional values drift towards p's suitability row, and a
    // position that has become strictly better than his own becomes his. Answers the best position (0: none).
    int32_t Update_Positional(int32_t position);

    void Init_Positional();
    void Init_Tactic();
    void Init_Time_At_Club();
    void Init_Style();
    void Update_Tactic(int32_t formation);
    void Update_Style(int32_t style_of_play);
    void Update_Time_At_Club();

    // The value of the owner's slot position in the user's starting eleven; 0 outside it or without a user.
    float Get_Positional_Unity() const;
    float Get_Tactic_Unity() const;
    float Get_Style_Unity() const;
    float Get_Time_At_Club_Unity() const { return time_at_club; }
    float Get_Overall_Unity() const { return overall; }
    // The position of the largest value (the lowest of equal ones); 0 when none is above 0.
    int32_t Get_Best_Position() const;
    // Sum of weight x value of every registered unity layer for a starter of the user's current tactic; 0 else.
    float Calc_Overall_Unity() const;
    // v scaled by the overall value as the script's adjuster says: trunc(a*v*overall + (1-a)*v + 0.5).
    int32_t Apply_Overall_Adjuster(int32_t value) const;
    // The adjuster is read from Lua once and kept; this forgets it (a new script state).
    static void Forget_Overall_Adjuster();

    // The save record (RECORD_SIZE bytes) inside the factory's UNIFAC block.
    void Serialise_Out(uint8_t* record) const;
    // Reads a record: the header's overall and time at club, then as many positional, style and tactic values
    // as its counts say. Counts above the tables' sizes, or values beyond `size`, raise
    // BPC_ERR_SS_CORRUPT_LOAD and change nothing. Returns the current error code.
    int32_t Serialise_In(const uint8_t* record, size_t size);

    // Days a value takes to move by 1.0; a new value of 0, NaN or an infinity is ignored (a negative one is kept).
    static float Get_Positional_Duration();
    static float Get_Tactic_Duration();
    static float Get_Style_Duration();
    static float Get_Time_At_Club_Duration();
    static void Set_Positional_Duration(float days);
    static void Set_Tactic_Duration(float days);
    static void Set_Style_Duration(float days);
    static void Set_Time_At_Club_Duration(float days);

    cID id;
    cKT_Player* owner = nullptr;  // not owned; he points back at this object
    float positional[POSITIONS] = {};
    float tactic[FORMATIONS] = {};
    float time_at_club = 1.0f;
    float style[STYLES] = {};
    float overall = 0.0f;

private:
    // Whether the owner starts in the user's tactic, and in which slot (-1: not).
    int32_t Starting_Slot(const cKT_User_Team_Facts& team) const;
};
