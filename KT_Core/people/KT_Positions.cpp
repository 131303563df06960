/** @file KT_Positions.cpp Position codes 1-18: groups, pitch columns, texts, icons, colours, suitability and wages. */
#include "KT_Positions.h"

#include <array>
#include <cstring>

#include "BPC_Debug.h"
#include "kt_strings.h"

namespace {

// COLUMN_NONE belongs to row 0 alone, so a code that is no position answers false to all three
// column questions. The goalkeeper's row carries COLUMN_CENTRE.
enum : uint8_t { COLUMN_NONE = 0, COLUMN_A = 1, COLUMN_B = 2, COLUMN_CENTRE = 3 };

// One row of facts per position code. The single-code lookups below go through Info() to reach it,
// so a changed row reaches the group, column, text and suitability answers together.
struct PositionInfo {
    uint8_t group;
    uint8_t column;
    // Row and column in both suitability tables. Codes 1-18 use each of 0..17 exactly once; row 0
    // repeats the goalkeeper's 0 because the tables have no line for "no position".
    uint8_t table_index;
    int16_t name;        // core string
    int16_t short_name;  // core string
};

// Indexed by position code; row 0 is "no position".
constexpr PositionInfo POSITIONS[KT_POSITION_COUNT + 1] = {
    {KT_POSITION_GROUP_NONE, COLUMN_NONE, 0, 0, 0},
    {KT_POSITION_GROUP_DEFENCE, COLUMN_A, 1, 388, 43},
    {KT_POSITION_GROUP_DEFENCE, COLUMN_A, 3, 387, 47},
    {KT_POSITION_GROUP_DEFENCE, COLUMN_B, 2, 390, 42},
    {KT_POSITION_GROUP_DEFENCE, COLUMN_B, 4, 391, 48},
    {KT_POSITION_GROUP_GOALKEEPER, COLUMN_CENTRE, 0, 143, 41},
    {KT_POSITION_GROUP_ATTACK, COLUMN_CENTRE, 16, 146, 75},
    {KT_POSITION_GROUP_DEFENCE, COLUMN_CENTRE, 6, 259, 53},
    {KT_POSITION_GROUP_DEFENCE, COLUMN_CENTRE, 5, 389, 50},
    {KT_POSITION_GROUP_MIDFIELD, COLUMN_A, 11, 392, 63},
    {KT_POSITION_GROUP_MIDFIELD, COLUMN_B, 12, 398, 63},
    {KT_POSITION_GROUP_MIDFIELD, COLUMN_CENTRE, 10, 395, 63},
    {KT_POSITION_GROUP_MIDFIELD, COLUMN_A, 8, 394, 54},
    {KT_POSITION_GROUP_MIDFIELD, COLUMN_B, 9, 400, 55},
    {KT_POSITION_GROUP_MIDFIELD, COLUMN_CENTRE, 7, 397, 57},
    {KT_POSITION_GROUP_ATTACK, COLUMN_CENTRE, 17, 146, 75},
    {KT_POSITION_GROUP_MIDFIELD, COLUMN_A, 14, 393, 71},
    {KT_POSITION_GROUP_MIDFIELD, COLUMN_B, 15, 399, 72},
    {KT_POSITION_GROUP_MIDFIELD, COLUMN_CENTRE, 13, 396, 68},
};

// Display data shared by all positions of a group, so a position finds its text, icon and colour
// by way of its group.
struct GroupInfo {
    int16_t text;  // core string; 0: the buffer is left as it was
    uint32_t icon;
    uint8_t red, green, blue;
};

// Indexed directly by the KT_POSITION_GROUP_ values, so the rows must stay in the order none,
// defence, midfield, attack, goalkeeper. A new group needs a row here and a larger array.
constexpr GroupInfo POSITIONS_GROUPS[5] = {
    {0, 207032, 155, 155, 155},
    {144, 207340, 0, 0, 255},
    {145, 207341, 255, 255, 0},
    {146, 207342, 255, 0, 0},
    {143, 207339, 0, 255, 0},
};

// 18 lines for 18 positions, with none for "no position"; a code has to go through
// Position_Table_Index before it is used here.
constexpr int32_t TABLE_SIZE = KT_POSITION_COUNT;
// Wrapping the array in a struct lets a whole table be copied with one assignment, which a bare
// array does not allow; Reset_Position_Suitability depends on that.
struct SuitabilityTable {
    uint8_t entries[TABLE_SIZE][TABLE_SIZE];
};

// Rows and columns in table order: positions 5, 1, 3, 2, 4, 8, 7, 14, 12, 13, 11, 9, 10, 18, 16, 17, 6, 15.
constexpr SuitabilityTable SHIPPED_POSITION_TABLE = {{
    /*  5 */ {100,  10,  10,  10,  10,  10,  10,  10,  10,  10,  10,  10,  10,  10,  10,  10,  10,  10},
    /*  1 */ { 10, 100,  70,  90,  60,  80,  70,  40,  50,  30,  60,  80,  50,  50,  70,  50,  20,  20},
    /*  3 */ { 10,  70, 100,  60,  90,  80,  70,  40,  30,  50,  60,  50,  80,  50,  50,  70,  20,  20},
    /*  2 */ { 10,  90,  60, 100,  70,  70,  60,  50,  70,  50,  70,  90,  60,  60,  80,  60,  30,  30},
    /*  4 */ { 10,  60,  90,  70, 100,  70,  60,  50,  50,  70,  50,  60,  90,  60,  60,  80,  30,  30},
    /*  8 */ { 10,  80,  80,  70,  70, 100,  90,  30,  30,  30,  70,  50,  50,  50,  30,  30,  20,  20},
    /*  7 */ { 10,  70,  70,  60,  60,  90, 100,  30,  30,  30,  70,  50,  50,  50,  30,  30,  20,  20},
    /* 14 */ { 10,  40,  40,  50,  50,  30,  30, 100,  70,  70,  80,  70,  70,  90,  70,  70,  80,  80},
    /* 12 */ { 10,  50,  30,  70,  50,  30,  30,  70, 100,  70,  70,  80,  60,  70,  90,  70,  70,  70},
    /* 13 */ { 10,  30,  50,  50,  70,  30,  30,  90,  70, 100,  70,  60,  80,  70,  70,  90,  60,  60},
    /* 11 */ { 10,  60,  60,  70,  50,  70,  70,  80,  70,  70, 100,  70,  70,  90,  70,  70,  50,  50},
    /*  9 */ { 10,  80,  50,  90,  60,  50,  50,  70,  80,  60,  80, 100,  70,  70,  80,  60,  30,  30},
    /* 10 */ { 10,  50,  80,  60,  90,  50,  50,  70,  60,  80,  80,  70, 100,  70,  60,  80,  30,  30},
    /* 18 */ { 10,  50,  50,  60,  60,  50,  50,  90,  70,  70,  90,  70,  70, 100,  70,  70,  60,  60},
    /* 16 */ { 10,  70,  50,  80,  60,  30,  30,  70,  90,  70,  70,  80,  60,  70, 100,  70,  60,  60},
    /* 17 */ { 10,  50,  70,  60,  80,  30,  30,  70,  70,  90,  70,  60,  80,  70,  70, 100,  60,  60},
    /*  6 */ { 10,  20,  20,  30,  30,  20,  20,  80,  70,  60,  50,  30,  30,  60,  60,  60, 100, 100},
    /* 15 */ { 10,  20,  20,  30,  30,  20,  20,  80,  70,  60,  50,  30,  30,  60,  60,  60, 100, 100},
}};

// Same line order as the shipped position table, with the row for the first code and the column
// for the second. It is not symmetric: position 1 against 3 reads 95, while 3 against 1 reads 90,
// so swapping the arguments changes the answer.
constexpr SuitabilityTable ROLE_TABLE = {{
    /*  5 */ {100,  10,  10,  10,  10,  10,  10,  15,  15,  15,  10,  10,  10,  20,  20,  20,  10,  10},
    /*  1 */ { 10, 100,  95,  99,  95,  95,  95,  50,  80,  80,  50,  99,  50,  20,  30,  20,  10,  10},
    /*  3 */ { 10,  90, 100,  85,  99,  90,  85,  15,  15,  20,  50,  50,  99,  20,  20,  30,  10,  10},
    /*  2 */ { 10,  99,  85, 100,  90,  85,  85,  15,  20,  15,  50,  99,  60,  20,  40,  20,  10,  10},
    /*  4 */ { 10,  85,  99,  90, 100,  85,  85,  15,  15,  20,  50,  60,  99,  20,  20,  40,  10,  10},
    /*  8 */ { 10,  90,  90,  85,  85, 100,  99,  15,  15,  15,  50,  10,  10,  20,  20,  20,  10,  10},
    /*  7 */ { 10,  85,  85,  85,  85,  99, 100,  15,  15,  15,  80,  10,  10,  20,  20,  20,  10,  10},
    /* 14 */ { 10,  15,  15,  15,  15,  15,  15, 100,  90,  90,  99,  85,  85,  99,  90,  90,  70,  70},
    /* 12 */ { 10,  20,  15,  20,  15,  15,  15,  90, 100,  90,  85, 100,  80,  85,  99,  85,  60,  60},
    /* 13 */ { 10,  15,  20,  15,  20,  15,  15,  90,  90, 100,  85,  80, 100,  85,  85,  99,  60,  60},
    /* 11 */ { 10,  50,  50,  50,  50,  50,  80,  99,  85,  85, 100,  90,  90,  99,  90,  90,  30,  30},
    /*  9 */ { 10,  99,  50,  99,  60,  10,  10,  90, 100,  80,  90, 100,  85,  90,  90,  85,  20,  20},
    /* 10 */ { 10,  50,  99,  60,  99,  10,  10,  85,  80, 100,  90,  85, 100,  90,  85,  90,  20,  20},
    /* 18 */ { 10,  20,  20,  20,  20,  20,  20,  99,  85,  85,  99,  90,  90, 100,  90,  90,  50,  50},
    /* 16 */ { 10,  30,  20,  40,  20,  20,  20,  95,  99,  85,  90,  90,  85,  90, 100,  90,  40,  40},
    /* 17 */ { 10,  20,  30,  20,  40,  20,  20,  90,  85, 100,  90,  85,  90,  90,  90, 100,  40,  40},
    /*  6 */ { 10,  10,  10,  10,  10,  10,  10,  70,  60,  60,  30,  20,  20,  50,  40,  40, 100, 100},
    /* 15 */ { 10,  10,  10,  10,  10,  10,  10,  70,  60,  60,  30,  20,  20,  50,  40,  40, 100, 100},
}};

// A table entry as a fraction, worked out once: the role suitability is read in the clubs' daily loops.
constexpr std::array<float, 101> HUNDREDTHS = [] {
    // The array covers 0 to 100 inclusive, hence 101 places, and a table entry is itself the
    // index: 85 gives 0.85. Dividing as double and then narrowing matches
    // Get_Position_Suitability, so equal entries give equal floats from either table.
    std::array<float, 101> fractions{};
    for (size_t value = 0; value < fractions.size(); ++value)
        fractions[value] = static_cast<float>(static_cast<double>(value) / 100.0);
    return fractions;
}();

// An entry above 100 would index past the end of HUNDREDTHS, so a mistyped role table stops the
// build here.
static_assert([] {
    for (const auto& row : ROLE_TABLE.entries)
        for (const uint8_t value : row)
            if (value >= HUNDREDTHS.size()) return false;
    return true;
}());

// The role table never changes, so each pair of codes has its fraction worked out once.
constexpr KT_Role_Fits Make_Role_Fits() {
    // Both loops start at 0, so "no position" gets its own row and column, filled from the
    // goalkeeper's line. For codes 2 and 9 the table indices are 3 and 11, the entry there is 99,
    // and at[2][9] becomes 0.99.
    KT_Role_Fits fits{};
    for (size_t a = 0; a <= KT_POSITION_COUNT; ++a)
        for (size_t b = 0; b <= KT_POSITION_COUNT; ++b)
            fits.at[a][b] = HUNDREDTHS[ROLE_TABLE.entries[POSITIONS[a].table_index][POSITIONS[b].table_index]];
    return fits;
}

// The scripts may change the position table.
SuitabilityTable& Position_Table() {
    // The one changeable copy, shared by the reader, the entry functions and the reset.
    // SHIPPED_POSITION_TABLE itself stays constant, so the original values are there to copy back.
    static SuitabilityTable table = SHIPPED_POSITION_TABLE;
    return table;
}

// Every byte value gets a row: 19 to 255 fall back to row 0, so callers need no range check of
// their own.
const PositionInfo& Info(uint8_t position) {
    return position <= KT_POSITION_COUNT ? POSITIONS[position] : POSITIONS[0];
}

// Guards the two entry functions, which take raw indices from outside. Negative values are tested
// as well because the parameters are signed.
bool Is_Table_Cell(int32_t row, int32_t column) {
    return row >= 0 && row < TABLE_SIZE && column >= 0 && column < TABLE_SIZE;
}

}  // namespace

// A constexpr object at namespace scope would normally be private to this file; the extern
// declaration in the header gives it external linkage, which the inline Get_Role_Suitability
// needs. Keep that header included above.
constexpr KT_Role_Fits KT_ROLE_FITS = Make_Role_Fits();

uint8_t Get_Position_Group(uint8_t position) { return Info(position).group; }
// The goalkeeper has a group of his own, so position 5 is neither defence, midfield nor attack.
bool Is_Defence_Position(uint8_t position) { return Get_Position_Group(position) == KT_POSITION_GROUP_DEFENCE; }
bool Is_Midfield_Position(uint8_t position) { return Get_Position_Group(position) == KT_POSITION_GROUP_MIDFIELD; }
bool Is_Attack_Position(uint8_t position) { return Get_Position_Group(position) == KT_POSITION_GROUP_ATTACK; }

bool Is_Centre_Position(uint8_t position) { return Info(position).column == COLUMN_CENTRE; }
// The cast drops everything above the low byte before the lookup: 261 is 256 + 5 and is answered
// as position 5. The two side forms below do the same.
bool Is_Centre_Position_Word(int32_t value) { return Is_Centre_Position(static_cast<uint8_t>(value)); }
bool Is_Side_Position_A(uint8_t position) { return Info(position).column == COLUMN_A; }
bool Is_Side_Position_A_Word(int32_t value) { return Is_Side_Position_A(static_cast<uint8_t>(value)); }
bool Is_Side_Position_B(uint8_t position) { return Info(position).column == COLUMN_B; }
bool Is_Side_Position_B_Word(int32_t value) { return Is_Side_Position_B(static_cast<uint8_t>(value)); }

bool Is_Position_7(uint8_t position) { return position == 7; }
bool Is_Position_2_Or_4(uint8_t position) { return position == 2 || position == 4; }
bool Is_Position_12_Or_13(uint8_t position) { return position == 12 || position == 13; }

// The answer 0 does not tell the goalkeeper from "no position"; test the code itself where that
// matters.
int32_t Position_Table_Index(uint8_t position) { return Info(position).table_index; }

// The row comes from a and the column from b, and the order matters: with the shipped values 13
// against 14 gives 0.9, but 14 against 13 gives 0.7. The division is done on each call because the
// entries can change while the game runs.
float Get_Position_Suitability(uint8_t a, uint8_t b) {
    const uint8_t value = Position_Table().entries[Position_Table_Index(a)][Position_Table_Index(b)];
    return static_cast<float>(static_cast<double>(value) / 100.0);
}


uint8_t Get_Position_Suitability_Entry(int32_t row, int32_t column) {
    return Is_Table_Cell(row, column) ? Position_Table().entries[row][column] : 0;
}

// The value is checked as a full integer before it is narrowed, otherwise 256 would be stored as
// 0. One cell is written and its mirror cell is left alone, so a two-way change takes two calls.
// The role table is not affected.
bool Set_Position_Suitability_Entry(int32_t row, int32_t column, int32_t value) {
    if (!Is_Table_Cell(row, column) || value < 0 || value > 100) return false;
    Position_Table().entries[row][column] = static_cast<uint8_t>(value);
    return true;
}

void Reset_Position_Suitability() { Position_Table() = SHIPPED_POSITION_TABLE; }

int32_t Get_Position_Name_String(uint8_t position) { return Info(position).name; }
int32_t Get_Position_Short_Name_String(uint8_t position) { return Info(position).short_name; }

const char* Get_Position_Name(uint8_t position) { return KT_Get_Core_String(Get_Position_Name_String(position)); }
const char* Get_Position_Name_Of(const uint8_t* position) {
    return Get_Position_Name(position != nullptr ? *position : KT_POSITION_NONE);
}
const char* Get_Position_Short_Name(uint8_t position) {
    return KT_Get_Core_String(Get_Position_Short_Name_String(position));
}
const char* Get_Position_Short_Name_Of(const uint8_t* position) {
    return Get_Position_Short_Name(position != nullptr ? *position : KT_POSITION_NONE);
}

void Get_Position_Group_Text(uint8_t position, char* buffer, size_t size) {
    const GroupInfo& group = POSITIONS_GROUPS[Get_Position_Group(position)];
    // The size test must come before the length is worked out, because size - 1 on an unsigned 0
    // would wrap to a huge limit.
    if (group.text == 0 || buffer == nullptr || size == 0) return;
    const char* text = KT_Get_Core_String(group.text);
    // Keeps one byte for the terminator: a 10-character text in a buffer of 8 is cut to 7
    // characters plus the zero.
    const size_t length = strnlen(text, size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

// Unlike the group text, "no position" does write something here: the icon of group row 0.
void Get_Position_Group_Icon_ID(uint32_t* id, uint8_t position) {
    if (id != nullptr) *id = POSITIONS_GROUPS[Get_Position_Group(position)].icon;
}

// Each output may be null and is then skipped. "No position" gives the grey of row 0, and alpha is
// 255 for every group.
void Get_Position_Group_Colour(uint8_t* red, uint8_t* green, uint8_t* blue, uint8_t position, uint8_t* alpha) {
    const GroupInfo& group = POSITIONS_GROUPS[Get_Position_Group(position)];
    if (red != nullptr) *red = group.red;
    if (green != nullptr) *green = group.green;
    if (blue != nullptr) *blue = group.blue;
    if (alpha != nullptr) *alpha = 255;
}

// The range is tested on the whole integer, not on its low byte as in the _Word functions: 257
// becomes the goalkeeper, not position 1.
void Normalise_Position(uint8_t* out, int32_t code) {
    if (out == nullptr) return;
    *out = code >= 1 && code <= KT_POSITION_COUNT ? static_cast<uint8_t>(code) : KT_POSITION_GOALKEEPER;
}

uint8_t Get_Position_By_Order(int32_t n) {
    // Place 0 is a filler so that n can index directly from 1. Positions 6, 9 and 10 have no place
    // in this order.
    static constexpr uint8_t ORDER[16] = {0, 5, 2, 1, 7, 8, 3, 4, 16, 12, 11, 18, 14, 17, 13, 15};
    return n >= 1 && n <= 15 ? ORDER[n] : 0;
}

// Switches on the raw code instead of the group, since weights differ within a group. The default
// covers positions 6 and 15 and also any code that is no position.
float Get_Position_Weight(uint8_t position) {
    switch (position) {
        case 1: case 3: case 7: case 8: return 0.1f;
        case 2: case 4: case 9: case 10: case 11: return 0.15f;
        case 5: return 0.0f;
        case 12: case 13: case 14: return 0.2f;
        case 16: case 17: case 18: return 0.175f;
        default: return 0.3f;
    }
}

float KT_Wage_Position_Mod(uint8_t position) {
    switch (Get_Position_Group(position)) {
        case KT_POSITION_GROUP_DEFENCE:
        case KT_POSITION_GROUP_GOALKEEPER: return 1.0f;
        case KT_POSITION_GROUP_MIDFIELD: return 1.1f;
        case KT_POSITION_GROUP_ATTACK: return 1.2f;
        default:
            // Only "no position" gets here. It is reported, and the factor 0 turns any wage
            // multiplied by it into 0.
            BPC_Printf("KT_Wage_Position_Mod:: passed unsupported position\n");
            return 0.0f;
    }
}

// The tests run from the top down, so each needs only its lower bound: 0-30 is band 1, 31-45 band
// 2, 46-60 band 3, 61-75 band 4, 76-90 band 5 and above that band 6. Band 0 is for negative values
// alone.
int32_t Get_Level_Band(int32_t value) {
    if (value < 0) return 0;
    if (value > 90) return 6;
    if (value > 75) return 5;
    if (value > 60) return 4;
    if (value >= 46) return 3;
    if (value > 30) return 2;
    return 1;
}
