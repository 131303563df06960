/** @file NDS_Search_Form_Primers.cpp The search forms' option selectors and country pickers, and the transfer market's
 * player list. */
#include "NDS_Search_Form_Primers.h"

#include <cstdint>

#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "NDS_Club_Common.h"
#include "NDS_Player_Common.h"
#include "NDS_Search_Filters.h"
#include "cBPC_Filter.h"
#include "cKT_Club.h"
#include "cKT_Countries.h"
#include "cKT_Country.h"
#include "cKT_Locale.h"
#include "cKT_Player.h"
#include "cKT_Players.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "kt_core.h"

namespace {

// Fills display records for the search forms' fields and stores the chosen criteria in the shared
// state that NDS_Search() returns. A selector primer works in two ways. Asked without a store, it
// normally gives its option count and puts the saved option back in the record; otherwise it reads
// the record's selection index, remembers it in the selector's slot, and writes both the display
// text and the matching criterion. The market list primer later reads the criteria its selectors
// wrote, scans the players and sorts the matches by value. The tables near the end tie each primer
// to a context and field, and the three register functions hand them to the system.
constexpr int32_t NDS_FORM_ANY_TEXT = 224;
constexpr int32_t NDS_FORM_MARKET_ROOM = 2000;
// Players with fewer days than this to retirement are left out of the market list: 365 is skipped,
// 366 stays.
constexpr int32_t NDS_FORM_MARKET_DAYS = 366;
// One of these bits is enough to put a player on the market; NDS_Form_On_Market tests the whole
// mask at once.
constexpr uint16_t NDS_FORM_ON_MARKET = cKT_Player::TS_TRANSFER_8 | cKT_Player::TS_TRANSFER_16 |
                                        cKT_Player::TS_TRANSFER_32 | cKT_Player::TS_TRANSFER_0x2000 |
                                        cKT_Player::TS_OPEN_TO_APPROACHES;

// The text is a string ID for NDS_Core_String, the value the code stored in the criterion. The
// defaults only pad the unused tail of an options table.
struct NDS_Form_Option {
    int32_t text = NDS_FORM_ANY_TEXT;
    int32_t value = 0;
};
// Option n (1-based) is options[n - 1]; every other index gives the default.
struct NDS_Form_Options {
    // Counts option 0 as well, so a table with count 6 has five named options, and the entries
    // past them are never reached.
    int32_t count;
    NDS_Form_Option fallback;
    NDS_Form_Option options[7];
    // When true, a record with no store but with a linked ID is handled as a selection instead of
    // a range query.
    bool range_needs_unlinked;  // the range query also wants a record without a linked ID
};
// The options do not follow the order of their codes: index 1 stores 55, index 3 stores 52. Saved
// slots hold the index, so reordering a table changes what an already saved index selects.
constexpr NDS_Form_Options kNDS_Form_Transfer_Status{
    6, {224, 51}, {{171, 55}, {467, 54}, {170, 52}, {466, 53}, {176, 56}, {}, {}}, false};
// Leaves out 52 and 56, which NDS_Form_Market_Status does not test. Index 3 means 53 here but 52
// in the table above, so an index has meaning only together with its own table.
constexpr NDS_Form_Options kNDS_Form_Market_Status{4, {224, 51}, {{171, 55}, {467, 54}, {466, 53}, {}, {}, {}, {}}, false};
constexpr NDS_Form_Options kNDS_Form_Value_Band{
    8, {224, 43}, {{234, 44}, {235, 45}, {236, 46}, {237, 47}, {238, 48}, {239, 49}, {240, 50}}, false};
// Band 2 has no option here; the named options run from band 3 to band 7, and the fallback is band
// 1, any age.
constexpr NDS_Form_Options kNDS_Form_Age_Band{6, {224, 1}, {{226, 3}, {227, 4}, {228, 5}, {229, 6}, {230, 7}, {}, {}}, true};
constexpr NDS_Form_Options kNDS_Form_Column{4, {224, 32}, {{231, 33}, {232, 34}, {233, 35}, {}, {}, {}, {}}, false};
constexpr NDS_Form_Options kNDS_Form_Scouted{2, {321, 0}, {{429, 1}, {}, {}, {}, {}, {}, {}}, false};
constexpr NDS_Form_Options kNDS_Form_Experience{
    7, {224, 0}, {{140, 1}, {414, 2}, {138, 3}, {137, 4}, {136, 5}, {141, 6}, {}}, false};
constexpr NDS_Form_Options kNDS_Form_Staff_Age{5, {224, 61}, {{241, 62}, {242, 63}, {243, 64}, {244, 65}, {}, {}, {}}, false};

// The position selector's options 1-15; option 0 and any index past them mean any position.
constexpr uint8_t kNDS_Form_Positions[] = {5, 2, 1, 7, 8, 3, 4, 16, 12, 11, 18, 14, 17, 13, 15};
// The fifteen named positions plus option 0, so it must grow with the array above.
constexpr int32_t NDS_FORM_POSITION_COUNT = 16;

bool NDS_Form_Unset(cID id) { return id.GetItemIndex() == 0 || id.GetTypeIndex() == 0; }

// Each instantiation is a plain function without arguments, which lets a selector take it as a
// template argument and look up the criterion's address only when it runs.
template <NDS_Player_Criteria NDS_Search_State::*SET, int32_t NDS_Player_Criteria::*FIELD>
int32_t* NDS_Form_Player_Word() {
    return &(NDS_Search().*SET.*FIELD);
}
template <NDS_Player_Criteria NDS_Search_State::*SET, cID NDS_Player_Criteria::*FIELD>
cID* NDS_Form_Player_ID() {
    return &(NDS_Search().*SET.*FIELD);
}
template <int32_t NDS_Staff_Criteria::*FIELD>
int32_t* NDS_Form_Staff_Word() {
    return &(NDS_Search().staff.*FIELD);
}
cID* NDS_Form_Staff_Nationality() { return &NDS_Search().staff.nationality; }
cID* NDS_Form_Finder_Country() { return &NDS_Search().finder_country; }

// Shared body of the table-driven selectors. With the age table, index 2 reads options[1], so the
// record shows string 227 and the criterion becomes 4, ages 21-25. Index 6 is past the last named
// option and gives the fallback, 1.
template <const NDS_Form_Options& OPTIONS, int32_t* (*TARGET)(), int32_t SLOT>
int32_t NDS_Form_Select(cNDS_Prime* p) {
    NDS_Search_State& state = NDS_Search();
    // The range query returns before anything is stored, so asking for the count leaves the
    // criterion alone.
    if (p->store == nullptr && (!OPTIONS.range_needs_unlinked || NDS_Form_Unset(p->linked_id))) {
        p->selection_index = state.saved[SLOT];
        return OPTIONS.count;
    }
    const int32_t index = p->selection_index;
    state.saved[SLOT] = index;
    const NDS_Form_Option option =
        index >= 1 && index <= OPTIONS.count - 1 ? OPTIONS.options[index - 1] : OPTIONS.fallback;
    p->text = NDS_Core_String(option.text);
    p->sort_value = option.value;
    *TARGET() = option.value;
    return 1;
}

// Follows the same two steps as NDS_Form_Select, but takes its names from Get_Position_Name. Index
// 8 reads kNDS_Form_Positions[7] and so stores position 16.
template <int32_t* (*TARGET)(), int32_t SLOT>
int32_t NDS_Form_Position(cNDS_Prime* p) {
    NDS_Search_State& state = NDS_Search();
    if (p->store == nullptr) {
        p->selection_index = state.saved[SLOT];
        return NDS_FORM_POSITION_COUNT;
    }
    const int32_t index = p->selection_index;
    state.saved[SLOT] = index;
    // Index 0 and indexes outside the table become position 0, which the searches take as any
    // position.
    const bool named = index >= 1 && index < NDS_FORM_POSITION_COUNT;
    const uint8_t position = named ? kNDS_Form_Positions[index - 1] : 0;
    p->text = named ? Get_Position_Name(position) : NDS_Core_String(NDS_FORM_ANY_TEXT);
    // The sort value is the option index, not the position code that goes into the criterion.
    p->sort_value = index;
    *TARGET() = position;
    return 1;
}

// Picks the source of a picker's rows: nationality pickers use SORTED, club country pickers
// ACTIVE, and the finder's picker MAIN.
enum class NDS_Form_Countries { SORTED, ACTIVE, MAIN };

// Builds the list in a local filter first, because the final size is needed before the rows are
// added. Returns 0 without an ID list or a game core.
int32_t NDS_Form_Fill_Countries(cNDS_Store& store, NDS_Form_Countries which) {
    cBPC_Filter<cID>* list = store.Get_ID_List();
    if (list == nullptr || KT_Game_Core == nullptr) return 0;
    cBPC_Filter<cID> countries;
    if (which == NDS_Form_Countries::SORTED) KT_Game_Core->countries.Get_Sorted_Country_IDs(&countries);
    if (which == NDS_Form_Countries::ACTIVE) KT_Game_Core->countries.Get_Active_Country_IDs(&countries);
    if (which == NDS_Form_Countries::MAIN) {
        cBPC_Filter<int32_t> indexes;
        const int32_t count = Get_Main_Country_Indexes(&indexes);
        // Asks for at least one slot even when there are no main countries.
        countries.Allocate(nullptr, count > 0 ? count : 1);
        for (int32_t i = 0; i < count; ++i)
            if (const cKT_Country* country = KT_Game_Core->countries.Get(indexes.GetAt(i))) countries.Add(country->id);
    }
    list->Resize(countries.GetCount() + 1);
    // Row 0 is an empty ID standing for any country. NDS_Form_Country relies on it: without it
    // every country would move up a row and the first could not be chosen.
    list->Add(cID());
    for (int32_t i = 0; i < countries.GetCount(); ++i) list->Add(countries.GetAt(i));
    return 1;
}

// The range query fills the store of the record's element, and a later selection reads the chosen
// row from the record's store. The returned count includes the empty first row, so 20 countries
// give 21 rows.
template <cID* (*TARGET)(), NDS_Form_Countries WHICH, int32_t SLOT>
int32_t NDS_Form_Country(cNDS_Prime* p) {
    NDS_Search_State& state = NDS_Search();
    if (p->store == nullptr) {
        cNDS_Store* own = p->element != nullptr ? p->element->GetStore() : nullptr;
        if (own == nullptr || own->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
        // The main-country picker keeps the list it has.
        if (WHICH != NDS_Form_Countries::MAIN || own->GetCount() == 0) {
            if (NDS_Form_Fill_Countries(*own, WHICH) == 0) return 0;
        }
        p->selection_index = state.saved[SLOT];
        return own->GetCount();
    }
    const int32_t row = p->selection_index;
    state.saved[SLOT] = row;
    // Choosing row 0 clears both the criterion and the linked ID, so an earlier country does not
    // keep restricting the search.
    if (row == 0) {
        p->text = NDS_Core_String(NDS_FORM_ANY_TEXT);
        *TARGET() = cID();
        p->linked_id = cID();
        NDS_Set_Blank_Icon(p);
        return 1;
    }
    // The type is checked before the lookup. A row that yields no country returns 0 and leaves the
    // criterion, text and linked ID as they were.
    const cID id = cID::FromValue(p->store->GetAt(row));
    const cKT_Country* country = id.GetTypeIndex() == KTCORE_TYPEID_Country && KT_Game_Core != nullptr
                                     ? KT_Game_Core->countries.Get_By_ID(id)
                                     : nullptr;
    if (country == nullptr) return 0;
    p->text = country->Get_Name();
    *TARGET() = country->id;
    p->linked_id = country->id;
    NDS_Search_Flag(p, *country);
    return 1;
}

// Fields whose element keeps the reset text.
int32_t NDS_Form_Nothing(cNDS_Prime*) { return 1; }

// --- The transfer market (45/1148).

bool NDS_Form_On_Market(const cKT_Player& player) {
    // The three tests are alternatives: a player with none of the mask's bits still counts if he
    // is on the free list or loan listed.
    return (player.Get_Transfer_Status() & NDS_FORM_ON_MARKET) != 0 || player.Is_On_Free_List() ||
           player.Is_Loan_Listed();
}

// Codes other than 53, 54 and 55 pass, including 51 for any status. NDS_Form_Market_Takes has
// already required the player to be on the market.
bool NDS_Form_Market_Status(int32_t status, const cKT_Player& player) {
    if (status == 53) return player.Is_Transfer_Listed();
    if (status == 54) return player.Is_Loan_Listed();
    if (status == 55) return player.Is_On_Free_List();
    return true;
}

// Sort key for the market list. An ID that resolves to no player gets the largest key and
// therefore sorts to the top.
int64_t NDS_Form_Market_Value(cID id) {
    const cKT_Player* player = NDS_Resolve_Player_ID(id);
    return player != nullptr ? player->Calc_Value(0, 1) : INT64_MAX;
}

// A player must pass every test, and an unset criterion lets him through. With status 54 and age
// band 4, only loan-listed players aged 21-25 remain, subject to the other criteria.
bool NDS_Form_Market_Takes(const NDS_Player_Criteria& c, const cKT_Player& player) {
    if (c.nationality.GetItemIndex() != 0 && player.Get_Nationality_ID() != c.nationality) return false;
    if (c.club_country.GetItemIndex() != 0) {
        // Once a club country is chosen, a player whose club cannot be resolved is rejected.
        const cKT_Club* club = NDS_Resolve_Club_ID(player.Get_Club_ID(nullptr));
        if (club == nullptr || club->Get_Country_ID() != c.club_country) return false;
    }
    if (!NDS_Form_On_Market(player)) return false;
    if (!NDS_Form_Market_Status(c.status, player)) return false;
    if (!NDS_Search_Age_Band(c.age_band, player.Get_Age())) return false;
    if (c.position != 0 && player.Get_Position() != c.position) return false;
    return NDS_Search_Market_Value_Band(c.value_band, player);
}

int32_t NDS_Form_Market_List(cNDS_Prime* p) {
    if (p->store == nullptr || KT_Game_Core == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return 0;
    cBPC_Filter<cID>* list = p->store->Get_ID_List();
    if (list == nullptr) return 0;
    list->Resize(NDS_FORM_MARKET_ROOM);
    const NDS_Player_Criteria& c = NDS_Search().market;
    const cKT_Players& players = KT_Game_Core->players;
    // Lines start at 1 and include the highest one; empty lines come back null and are skipped.
    for (int32_t line = 1; line <= players.GetHighest(); ++line) {
        const cKT_Player* player = players.Item_At(line);
        if (player == nullptr || player->Get_Days_To_Retire() < NDS_FORM_MARKET_DAYS) continue;
        if (!NDS_Form_Market_Takes(c, *player)) continue;
        // A full list drops the rest.
        if (!list->Add(NDS_Player_ID(*player))) break;
    }
    // Sorting follows the scan, so when the list fills up it orders the first matches by player
    // line, not the most valuable of all matches.
    NDS_Search_Sort_Highest_First(list, NDS_Form_Market_Value);
    return 1;
}

// Selector primers by criteria set.
using NDS_S = NDS_Search_State;
using NDS_C = NDS_Player_Criteria;

// Binds one criteria set to its slots, so a selector cannot write one set's criterion while saving
// its index for another. status and market_status share a field and a slot, so a set registers one
// of them: the market uses market_status, the others status.
template <NDS_C NDS_S::*SET, int32_t POSITION, int32_t AGE, int32_t VALUE, int32_t STATUS, int32_t NATION,
          int32_t CLUB_COUNTRY>
struct NDS_Form_Set {
    static constexpr NDS_PrimerFunction position = NDS_Form_Position<NDS_Form_Player_Word<SET, &NDS_C::position>, POSITION>;
    static constexpr NDS_PrimerFunction age =
        NDS_Form_Select<kNDS_Form_Age_Band, NDS_Form_Player_Word<SET, &NDS_C::age_band>, AGE>;
    static constexpr NDS_PrimerFunction value =
        NDS_Form_Select<kNDS_Form_Value_Band, NDS_Form_Player_Word<SET, &NDS_C::value_band>, VALUE>;
    static constexpr NDS_PrimerFunction status =
        NDS_Form_Select<kNDS_Form_Transfer_Status, NDS_Form_Player_Word<SET, &NDS_C::status>, STATUS>;
    static constexpr NDS_PrimerFunction market_status =
        NDS_Form_Select<kNDS_Form_Market_Status, NDS_Form_Player_Word<SET, &NDS_C::status>, STATUS>;
    static constexpr NDS_PrimerFunction nationality =
        NDS_Form_Country<NDS_Form_Player_ID<SET, &NDS_C::nationality>, NDS_Form_Countries::SORTED, NATION>;
    static constexpr NDS_PrimerFunction club_country =
        NDS_Form_Country<NDS_Form_Player_ID<SET, &NDS_C::club_country>, NDS_Form_Countries::ACTIVE, CLUB_COUNTRY>;
};
using NDS_Form_A = NDS_Form_Set<&NDS_S::set_a, NDS_SLOT_A_POSITION, NDS_SLOT_A_AGE, NDS_SLOT_A_VALUE, NDS_SLOT_A_STATUS,
                                NDS_SLOT_A_NATIONALITY, NDS_SLOT_A_CLUB_COUNTRY>;
using NDS_Form_B = NDS_Form_Set<&NDS_S::set_b, NDS_SLOT_B_POSITION, NDS_SLOT_B_AGE, NDS_SLOT_B_VALUE, NDS_SLOT_B_STATUS,
                                NDS_SLOT_B_NATIONALITY, NDS_SLOT_B_CLUB_COUNTRY>;
using NDS_Form_H = NDS_Form_Set<&NDS_S::history, NDS_SLOT_H_POSITION, NDS_SLOT_H_AGE, NDS_SLOT_H_VALUE,
                                NDS_SLOT_H_STATUS, NDS_SLOT_H_NATIONALITY, NDS_SLOT_H_CLUB_COUNTRY>;
using NDS_Form_M = NDS_Form_Set<&NDS_S::market, NDS_SLOT_M_POSITION, NDS_SLOT_M_AGE, NDS_SLOT_M_VALUE,
                                NDS_SLOT_M_STATUS, NDS_SLOT_M_NATIONALITY, NDS_SLOT_M_CLUB_COUNTRY>;

struct NDS_Form_Entry {
    int32_t context, field;
    NDS_PrimerFunction primer;
};
// In context 12, fields 3-9 and 1143 write set A and fields 1245-1251 write set B. The column and
// scouted selectors exist only for set A. Context 13 writes the staff criteria.
constexpr NDS_Form_Entry kNDS_Form_Player_Entries[] = {
    {12, 2, NDS_Form_Nothing},
    {12, 3, NDS_Form_A::position},
    {12, 4, NDS_Form_Select<kNDS_Form_Column, NDS_Form_Player_Word<&NDS_S::set_a, &NDS_C::column>, NDS_SLOT_A_COLUMN>},
    {12, 5, NDS_Form_A::age},
    {12, 6, NDS_Form_A::nationality},
    {12, 7, NDS_Form_A::club_country},
    {12, 8, NDS_Form_A::value},
    {12, 9, NDS_Form_A::status},
    {12, 1143,
     NDS_Form_Select<kNDS_Form_Scouted, NDS_Form_Player_Word<&NDS_S::set_a, &NDS_C::scout_targets>, NDS_SLOT_A_SCOUTED>},
    {12, 1245, NDS_Form_B::position},
    {12, 1247, NDS_Form_B::age},
    {12, 1248, NDS_Form_B::nationality},
    {12, 1249, NDS_Form_B::club_country},
    {12, 1250, NDS_Form_B::value},
    {12, 1251, NDS_Form_B::status},
    {13, 11, NDS_Form_Nothing},
    {13, 12, NDS_Form_Select<kNDS_Form_Experience, NDS_Form_Staff_Word<&NDS_Staff_Criteria::experience>,
                             NDS_SLOT_S_EXPERIENCE>},
    {13, 13,
     NDS_Form_Select<kNDS_Form_Staff_Age, NDS_Form_Staff_Word<&NDS_Staff_Criteria::age_band>, NDS_SLOT_S_AGE>},
    {13, 14, NDS_Form_Country<NDS_Form_Staff_Nationality, NDS_Form_Countries::SORTED, NDS_SLOT_S_NATIONALITY>},
};
// Field 1148 is the player list; the other fields write the criteria it reads.
constexpr NDS_Form_Entry kNDS_Form_Market_Entries[] = {
    {45, 1145, NDS_Form_M::nationality}, {45, 1146, NDS_Form_M::position}, {45, 1147, NDS_Form_M::market_status},
    {45, 1148, NDS_Form_Market_List},    {45, 1258, NDS_Form_M::age},      {45, 1259, NDS_Form_M::value},
    {45, 1263, NDS_Form_M::club_country},
};
// Field 602 writes the finder's country, not the history criteria that the other fields here
// write.
constexpr NDS_Form_Entry kNDS_Form_History_Entries[] = {
    {33, 593, NDS_Form_H::position},
    {33, 594, NDS_Form_H::status},
    {33, 595, NDS_Form_H::nationality},
    {33, 602, NDS_Form_Country<NDS_Form_Finder_Country, NDS_Form_Countries::MAIN, NDS_SLOT_F_COUNTRY>},
    {33, 1260, NDS_Form_H::age},
    {33, 1261, NDS_Form_H::value},
    {33, 1262, NDS_Form_H::club_country},
};

// The array size is deduced, so a new table row is registered without any count to update.
template <size_t N>
void NDS_Form_Register(cNDS_System& nds, const NDS_Form_Entry (&entries)[N]) {
    for (const NDS_Form_Entry& e : entries) nds.Register_Primer(e.context, e.field, e.primer);
}

}  // namespace

void NDS_Search_Flag(cNDS_Prime* p, const cKT_Country& country) {
    int32_t kind = 0;
    // Starts as the full cell, which stays in force if Get_Flag_UV leaves the rectangle untouched.
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    country.Get_Flag_UV(&kind, rect);
    p->picture.SetViewMode(kind);
    for (int32_t i = 0; i < 4; ++i) p->picture.uv[i] = rect[i];
}

void NDS_Register_Search_Form_Primers(cNDS_System& nds) { NDS_Form_Register(nds, kNDS_Form_Player_Entries); }
void NDS_Register_Market_Search_Primers(cNDS_System& nds) { NDS_Form_Register(nds, kNDS_Form_Market_Entries); }
void NDS_Register_History_Filter_Primers(cNDS_System& nds) { NDS_Form_Register(nds, kNDS_Form_History_Entries); }
