/** @file NDS_Search_Filters.h The search screens' criteria and the tests the player and staff searches run. */
#pragma once

#include <cstdint>

#include "cID.h"
#include "BPC_Time.h"

class cKT_NG_Coach;
class cKT_NG_Physio;
class cKT_NG_Scout;
class cKT_Person;
class cKT_Player;
template <typename T>
class cBPC_Filter;

// One player search's criteria, as the search forms' selectors write them; 0 everywhere restricts nothing.
struct NDS_Player_Criteria {
    int32_t position = 0;    // 0 any, else the exact position 1-18
    int32_t age_band = 0;    // 1 any; 2 up to 16; 3 16-20; 4 21-25; 5 26-30; 6 30-35; 7 36 and over
    int32_t column = 0;      // 32 any; 33 centre; 34 and 35 the two side columns
    int32_t status = 0;      // 51 any; 52 not listed; 53 transfer, 54 loan, 55 scouted free, 56 contract list
    int32_t value_band = 0;  // 43 any; 44-50 the bands of the value range
    cID nationality;         // a Country ID, else any
    cID club_country;        // a Country ID, else any
    int32_t scout_targets = 0;  // non-zero: only players the user's scout has a task for
};

struct NDS_Staff_Criteria {
    int32_t experience = 0;  // 0 any, else the exact experience level 1-6
    int32_t age_band = 0;    // 61 any; 62 up to 30; 63 31-40; 64 41-50; 65 51-65
    cID nationality;
};

// The selectors' saved option indexes, one a selector.
enum NDS_Search_Slot : int32_t {
    NDS_SLOT_A_POSITION, NDS_SLOT_A_COLUMN, NDS_SLOT_A_AGE, NDS_SLOT_A_VALUE, NDS_SLOT_A_STATUS, NDS_SLOT_A_SCOUTED,
    NDS_SLOT_A_NATIONALITY, NDS_SLOT_A_CLUB_COUNTRY,
    NDS_SLOT_B_POSITION, NDS_SLOT_B_AGE, NDS_SLOT_B_VALUE, NDS_SLOT_B_STATUS, NDS_SLOT_B_NATIONALITY,
    NDS_SLOT_B_CLUB_COUNTRY,
    NDS_SLOT_H_POSITION, NDS_SLOT_H_AGE, NDS_SLOT_H_VALUE, NDS_SLOT_H_STATUS, NDS_SLOT_H_NATIONALITY,
    NDS_SLOT_H_CLUB_COUNTRY,
    NDS_SLOT_M_POSITION, NDS_SLOT_M_AGE, NDS_SLOT_M_VALUE, NDS_SLOT_M_STATUS, NDS_SLOT_M_NATIONALITY,
    NDS_SLOT_M_CLUB_COUNTRY,
    NDS_SLOT_S_EXPERIENCE, NDS_SLOT_S_AGE, NDS_SLOT_S_NATIONALITY,
    NDS_SLOT_F_COUNTRY,
    NDS_SLOT_COUNT
};

// Everything the search screens keep for the run (never saved, not reset by a new or loaded game).
struct NDS_Search_State {
    NDS_Player_Criteria set_a;    // the second player search
    NDS_Player_Criteria set_b;    // the first player search
    NDS_Player_Criteria history;  // the completed-transfer browser
    NDS_Player_Criteria market;   // the transfer market
    NDS_Staff_Criteria staff;
    cID finder_country;
    cID finder_competition;
    int32_t finder_row = 0;
    KT_GameTime event_date = 0;
    int32_t event_yes_no = 0;
    int32_t saved[NDS_SLOT_COUNT] = {};
};
NDS_Search_State& NDS_Search();

// The code meanings the searches and the lists share.
bool NDS_Search_Age_Band(int32_t band, uint32_t age);
// 44-50 over the range low..high (unsigned); any other band passes.
bool NDS_Search_Value_Band(int32_t band, uint32_t low, uint32_t high);
// The market's and the history's value band: a user club's player by his market value, any other by the user's
// estimate (none yet fails every band but 43).
bool NDS_Search_Market_Value_Band(int32_t band, const cKT_Player& player);
// 33-35 of the position; any other code passes.
bool NDS_Search_Column(int32_t column, uint8_t position);

// 1 when the player passes every rule with set B, the first also wanting the user's scouting to know him well.
int32_t NDS_Player_Search_Test_1(cID argument, const cKT_Player* player);
// The same with set A, without the knowledge rule.
int32_t NDS_Player_Search_Test_2(cID argument, const cKT_Player* player);

// 1 when the person passes the staff search's rules.
uint32_t Staff_Search_Filter(const cKT_Person* person);
// The staff search in the call shape of each staff collection's search.
int32_t Staff_Search_Coach_Test(cID argument, const cKT_NG_Coach* coach);
int32_t Staff_Search_Scout_Test(cID argument, const cKT_NG_Scout* scout);
int32_t Staff_Search_Physio_Test(cID argument, const cKT_NG_Physio* physio);

// Sorts the IDs by a key computed once for each (not once a comparison), the highest first; equal keys keep no
// defined order.
void NDS_Search_Sort_Highest_First(cBPC_Filter<cID>* list, int64_t (*key)(cID));
