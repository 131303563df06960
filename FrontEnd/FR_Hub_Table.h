/** @file FR_Hub_Table.h The hub's entries: each toolbar column's elements and the flow node each opens. A header alone:
 * the world builder checks against it that every entry's label is the title of the node it opens. */
#pragma once

#include <cstdint>

// Which context an entry of the table takes.
enum class Hub_Ctx : uint8_t { USER, COACH, SCOUT, PHYSIO, COUNTRY };

// The toolbar's columns, in the toolbar's order.
enum Hub_Column_Index : int32_t {
    HUB_HOME = 0,
    HUB_MANAGER,
    HUB_COACH,
    HUB_SCOUT,
    HUB_PHYSIO,
    HUB_CLUB,
    HUB_COMPETITION,
    HUB_FAVOURITES,
    HUB_OPTIONS,
    HUB_COLUMNS,
};

struct Hub_Entry {
    int32_t column;
    const char* element;
    uint16_t node;
    Hub_Ctx context;
    int32_t country;  // the country collection's index for COUNTRY
};

// The desk the home entry returns to: it wears no title of its own.
inline constexpr uint16_t HUB_HOME_NODE = 6;
// The flow node every club entry but the user's opens, each for its country (the entry shows the country's name).
inline constexpr uint16_t HUB_COUNTRY_NODE = 1510;
// The staff search: each staff column's entry opens it for that column's post, filled or empty.
inline constexpr uint16_t HUB_STAFF_SEARCH_NODE = 177;

// Every entry but the favourites, in the order they are built.
inline constexpr Hub_Entry kHubEntries[] = {
    {HUB_HOME, "nhome1_1", HUB_HOME_NODE, Hub_Ctx::USER, 0},
    {HUB_MANAGER, "nmanager2_1", 110, Hub_Ctx::USER, 0},
    {HUB_MANAGER, "nmanager2_2", 1447, Hub_Ctx::USER, 0},
    {HUB_MANAGER, "nmanager2_3", 754, Hub_Ctx::USER, 0},
    {HUB_MANAGER, "nmanager2_4", 175, Hub_Ctx::USER, 0},
    {HUB_MANAGER, "nmanager2_5", 7310, Hub_Ctx::USER, 0},
    {HUB_MANAGER, "nmanager2_6", 1201, Hub_Ctx::USER, 0},
    {HUB_MANAGER, "nmanager2_7", 1444, Hub_Ctx::USER, 0},
    {HUB_MANAGER, "nmanager2_8", 1446, Hub_Ctx::USER, 0},
    {HUB_COACH, "ncoach3_1", 807, Hub_Ctx::COACH, 0},
    {HUB_COACH, "ncoach3_2", 245, Hub_Ctx::COACH, 0},
    {HUB_COACH, "ncoach3_3", HUB_STAFF_SEARCH_NODE, Hub_Ctx::COACH, 0},
    {HUB_SCOUT, "nscout4_1", 1203, Hub_Ctx::SCOUT, 0},
    {HUB_SCOUT, "nscout4_2", 247, Hub_Ctx::SCOUT, 0},
    {HUB_SCOUT, "nscout4_3", 1202, Hub_Ctx::SCOUT, 0},
    {HUB_SCOUT, "nscout4_4", HUB_STAFF_SEARCH_NODE, Hub_Ctx::SCOUT, 0},
    {HUB_PHYSIO, "nphysio5_1", 1382, Hub_Ctx::PHYSIO, 0},
    {HUB_PHYSIO, "nphysio5_2", 246, Hub_Ctx::PHYSIO, 0},
    {HUB_PHYSIO, "nphysio5_3", 176, Hub_Ctx::PHYSIO, 0},
    {HUB_PHYSIO, "nphysio5_4", 1442, Hub_Ctx::PHYSIO, 0},
    {HUB_PHYSIO, "nphysio5_5", HUB_STAFF_SEARCH_NODE, Hub_Ctx::PHYSIO, 0},
    {HUB_CLUB, "nclub6_1", HUB_COUNTRY_NODE, Hub_Ctx::COUNTRY, 29},
    {HUB_CLUB, "nclub6_2", 5668, Hub_Ctx::USER, 0},
    {HUB_CLUB, "nclub6_3", HUB_COUNTRY_NODE, Hub_Ctx::COUNTRY, 34},
    {HUB_CLUB, "nclub6_4", HUB_COUNTRY_NODE, Hub_Ctx::COUNTRY, 45},
    {HUB_CLUB, "nclub6_5", HUB_COUNTRY_NODE, Hub_Ctx::COUNTRY, 36},
    {HUB_CLUB, "nclub6_6", HUB_COUNTRY_NODE, Hub_Ctx::COUNTRY, 82},
    {HUB_CLUB, "nclub6_7", HUB_COUNTRY_NODE, Hub_Ctx::COUNTRY, 76},
    {HUB_COMPETITION, "ncomp7_1", 174, Hub_Ctx::USER, 0},
    {HUB_COMPETITION, "ncomp7_2", 172, Hub_Ctx::USER, 0},
    {HUB_COMPETITION, "ncomp7_3", 173, Hub_Ctx::USER, 0},
    {HUB_OPTIONS, "noption9_1", 2229, Hub_Ctx::USER, 0},
    {HUB_OPTIONS, "noption9_2", 2227, Hub_Ctx::USER, 0},
    {HUB_OPTIONS, "noption9_3", 2230, Hub_Ctx::USER, 0},
    {HUB_OPTIONS, "noption9_4", 2228, Hub_Ctx::USER, 0},
};
