/** @file KT_Positions.h Position codes 1-18: groups, pitch columns, texts, icons, colours, suitability and wages. */
#pragma once

#include <cstddef>
#include <cstdint>

// A position is one byte, 1..18; 0 and every other value mean no position.
constexpr uint8_t KT_POSITION_NONE = 0;
constexpr uint8_t KT_POSITION_GOALKEEPER = 5;
constexpr uint8_t KT_POSITION_COUNT = 18;

// Position groups.
constexpr uint8_t KT_POSITION_GROUP_NONE = 0;
constexpr uint8_t KT_POSITION_GROUP_DEFENCE = 1;
constexpr uint8_t KT_POSITION_GROUP_MIDFIELD = 2;
constexpr uint8_t KT_POSITION_GROUP_ATTACK = 3;
constexpr uint8_t KT_POSITION_GROUP_GOALKEEPER = 4;

uint8_t Get_Position_Group(uint8_t position);
bool Is_Defence_Position(uint8_t position);
bool Is_Midfield_Position(uint8_t position);
bool Is_Attack_Position(uint8_t position);

// Pitch columns; the _Word forms take the low byte of a whole integer.
bool Is_Centre_Position(uint8_t position);
bool Is_Centre_Position_Word(int32_t value);
bool Is_Side_Position_A(uint8_t position);
bool Is_Side_Position_A_Word(int32_t value);
bool Is_Side_Position_B(uint8_t position);
bool Is_Side_Position_B_Word(int32_t value);

bool Is_Position_7(uint8_t position);
bool Is_Position_2_Or_4(uint8_t position);
bool Is_Position_12_Or_13(uint8_t position);

// Row and column of a position in the suitability tables, 0..17; no position reads the goalkeeper's.
int32_t Position_Table_Index(uint8_t position);
// How well a player of position a fits position b, 0..1.
float Get_Position_Suitability(uint8_t a, uint8_t b);
// The role table by position code, read in the clubs' daily loops; any code beyond 18 reads as no position.
struct KT_Role_Fits {
    float at[KT_POSITION_COUNT + 1][KT_POSITION_COUNT + 1];
};
extern const KT_Role_Fits KT_ROLE_FITS;
inline float Get_Role_Suitability(uint8_t a, uint8_t b) {
    return KT_ROLE_FITS.at[a <= KT_POSITION_COUNT ? a : 0][b <= KT_POSITION_COUNT ? b : 0];
}
// The position table's raw entries, in table order; the scripts may change them (value 0..100).
// Out-of-range rows, columns or values change nothing and answer false / 0.
uint8_t Get_Position_Suitability_Entry(int32_t row, int32_t column);
bool Set_Position_Suitability_Entry(int32_t row, int32_t column, int32_t value);
// Puts back the shipped values (a new game starts from them).
void Reset_Position_Suitability();

// Core-string numbers of a position's texts (0 for no position).
int32_t Get_Position_Name_String(uint8_t position);
int32_t Get_Position_Short_Name_String(uint8_t position);
// The texts themselves; the _Of forms read the position byte (null reads as no position).
const char* Get_Position_Name(uint8_t position);
const char* Get_Position_Name_Of(const uint8_t* position);
const char* Get_Position_Short_Name(uint8_t position);
const char* Get_Position_Short_Name_Of(const uint8_t* position);
// Copies the group's text into `buffer` (always terminated); no position leaves the buffer as it was.
void Get_Position_Group_Text(uint8_t position, char* buffer, size_t size);
void Get_Position_Group_Icon_ID(uint32_t* id, uint8_t position);
void Get_Position_Group_Colour(uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t position, uint8_t* alpha);

// Stores the code when it is a position, else the goalkeeper.
void Normalise_Position(uint8_t* out, int32_t code);
// The position at place n (1..15) of the line-up order; 0 elsewhere.
uint8_t Get_Position_By_Order(int32_t n);
float Get_Position_Weight(uint8_t position);
// Wage factor of a position; 0 for no position.
float KT_Wage_Position_Mod(uint8_t position);
// Band 0..6 of a value 0..100 (the banding of a person's experience level).
int32_t Get_Level_Band(int32_t value);
