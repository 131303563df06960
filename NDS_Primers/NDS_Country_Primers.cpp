/** @file NDS_Country_Primers.cpp The country context: names and flags, the main countries' numbers and tick boxes, cups,
 * best players, club strength and the country lists. */
#include "NDS_Country_Primers.h"

#include <cstdint>

#include "BPC_TypeIDs.h"
#include "NDS_Fixture_Common.h"
#include "NDS_Player_Common.h"
#include "cBPC_Filter.h"
#include "cKT_Countries.h"
#include "cKT_Country.h"
#include "cKT_Interface_User.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {

// Fills records of context 11 from the country that the record's source ID names. A primer
// resolves the country, writes text, number, link or picture into the record and returns 1, or
// returns 0 when it has nothing to work on; the list primers first turn the record's store into an
// ID store and fill that. Templates stamp out the fields that differ by one constant, and a table
// pairs field numbers with primers for the registrar. Submissions matter to two kinds of field:
// the nationality choice and the tick boxes, which change game or user state.
constexpr int32_t NDS_COUNTRY_CONTEXT = 11;
constexpr int32_t NDS_COUNTRY_STRING_NONE = 247;
constexpr uint16_t NDS_COUNTRY_SCENE_KIND = 1, NDS_COUNTRY_ANIMATION_KIND = 2, NDS_COUNTRY_TEXTURE_KIND = 3;
constexpr uint16_t NDS_COUNTRY_BANNER_SCENE = 7001, NDS_COUNTRY_BANNER_ANIMATION = 7501;
constexpr uint16_t NDS_COUNTRY_BANNER_TEXTURE = 7600;
constexpr uint16_t NDS_COUNTRY_CARD_SCENE = 9801, NDS_COUNTRY_CARD_ANIMATION = 9901;
constexpr uint16_t NDS_COUNTRY_ICON_BASE = 10500, NDS_COUNTRY_NO_ICON = 10424;
// The room given to the local league and cup lists before the competition system fills them.
constexpr int32_t NDS_COUNTRY_LIST = cKT_Country::LIST_SIZE;

cKT_Country* NDS_Country(const cNDS_Prime* p) { return NDS_Country_Of(p->source_id); }

void NDS_Country_Flag(cNDS_Prime* p, const cKT_Country& country) {
    int32_t kind = 0;
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    country.Get_Flag_UV(&kind, rect);
    p->picture.SetViewMode(kind);
    for (int i = 0; i < 4; ++i) p->picture.uv[i] = rect[i];
}

template <bool SHORT>
int32_t NDS_Country_Name(cNDS_Prime* p) {
    // The missing country counts as a shown result: the record gets a dash, no link and a blank
    // icon, and the answer is still 1.
    const cKT_Country* country = NDS_Country(p);
    if (country == nullptr) {
        p->text = "-";
        p->sort_value = 0;
        p->linked_id = cID();
        NDS_Set_Blank_Icon(p);
        return 1;
    }
    p->text = SHORT ? country->Get_Short_Name() : country->Get_Name();
    NDS_Country_Flag(p, *country);
    p->linked_id = country->id;
    return 1;
}

// Reuses the full-name primer for the display, then stores the country as the user's nationality
// on a submission. The country is tested first because the name primer would answer 1 with a dash,
// and there would be no ID to store.
int32_t NDS_Country_Choice(cNDS_Prime* p) {
    const cKT_Country* country = NDS_Country(p);
    if (country == nullptr) return 0;
    NDS_Country_Name<false>(p);
    if (p->IsSubmission()) KT_Interface_User().nationality = country->id;
    return 1;
}

// The scene and animation are the same for all records; the texture alone depends on the country.
// A main country with item index 29 takes texture 7600 + 29 = 7629.
int32_t NDS_Country_Banner(cNDS_Prime* p) {
    p->picture.SetSceneID(cID(NDS_COUNTRY_SCENE_KIND, NDS_COUNTRY_BANNER_SCENE));
    p->picture.SetAnimationID(cID(NDS_COUNTRY_ANIMATION_KIND, NDS_COUNTRY_BANNER_ANIMATION));
    const cKT_Country* country = NDS_Country(p);
    uint16_t texture = NDS_COUNTRY_BANNER_TEXTURE;
    if (country == nullptr) {
        p->linked_id = cID();
        p->text = NDS_Core_String(NDS_COUNTRY_STRING_NONE);
    } else {
        p->linked_id = country->id;
        p->text = country->Get_Short_Name();
        // Other countries keep the base texture, since the offset is applied to main countries
        // alone.
        if (Is_Main_Country_Index(country->Get_Index()))
            texture = static_cast<uint16_t>(texture + country->Get_Index());
    }
    p->picture.SetTextureID(0, cID(NDS_COUNTRY_TEXTURE_KIND, texture));
    return 1;
}

// Works like the banner but gives the country's own index an icon whether or not it is a main
// country: index 34 takes 10500 + 34 = 10534. Without a country the icon is 10424.
int32_t NDS_Country_Card(cNDS_Prime* p) {
    p->picture.SetSceneID(cID(NDS_COUNTRY_SCENE_KIND, NDS_COUNTRY_CARD_SCENE));
    p->picture.SetAnimationID(cID(NDS_COUNTRY_ANIMATION_KIND, NDS_COUNTRY_CARD_ANIMATION));
    const cKT_Country* country = NDS_Country(p);
    cID icon(NDS_COUNTRY_TEXTURE_KIND, NDS_COUNTRY_NO_ICON);
    if (country == nullptr) {
        p->sort_value = 0;
        p->text = "-";
        p->linked_id = cID();
    } else {
        p->text = country->Get_Name();
        p->linked_id = country->id;
        // Item indexes stop at 255, so the icon's index stays inside its half of the ID.
        icon = cID(NDS_COUNTRY_TEXTURE_KIND, static_cast<uint16_t>(NDS_COUNTRY_ICON_BASE + country->Get_Index()));
    }
    p->picture.SetIconID(icon);
    // The same resource serves as the icon and as texture 0 of the card's scene, so the two must
    // be set together.
    p->picture.SetTextureID(0, icon);
    return 1;
}

// The fixed numbers of the main countries, by item index; every other country shows "0".
struct NDS_Country_Figure {
    int32_t index, value;
};
// The two tables differ in three rows: index 45 has 3 here and 4 below, index 76 has 3 and 2, and
// index 82 has 3 and 4. They are passed as template arguments by reference, which needs constant
// objects with static storage.
constexpr NDS_Country_Figure kNDS_Country_Figures_85[] = {{29, 4}, {34, 3}, {36, 3}, {45, 3}, {76, 3}, {82, 3}};
constexpr NDS_Country_Figure kNDS_Country_Figures_84[] = {{29, 4}, {34, 3}, {36, 3}, {45, 4}, {76, 2}, {82, 4}};

template <const auto& FIGURES>
int32_t NDS_Country_Fixed_Number(cNDS_Prime* p) {
    // The template parameter keeps the table's array type, so the loop below knows its length and
    // a row can be added without touching this code.
    const cKT_Country* country = NDS_Country(p);
    if (country == nullptr) return 0;
    p->linked_id = country->id;
    // Starts at 0, which is what a country outside the table shows.
    int32_t value = 0;
    for (const NDS_Country_Figure& f : FIGURES)
        if (f.index == country->Get_Index()) value = f.value;
    NDS_Fixture_Number(p, value);
    return 1;
}

// The tick box of the main country at a fixed item index, whatever the record's source.
template <int32_t INDEX>
int32_t NDS_Country_Tick(cNDS_Prime* p) {
    cKT_Country* country = KT_Game_Core != nullptr ? KT_Game_Core->countries.Get(INDEX) : nullptr;
    // A world with fewer countries than the index has no box to tick.
    if (country == nullptr) return 0;
    // The flip comes before the state is read, so the record shows the new state in the same call:
    // an active country submitted here ends with sort value 0.
    if (p->IsSubmission()) country->Set_Active(!country->Is_Active());
    p->sort_value = country->Is_Active() ? 1 : 0;
    p->linked_id = country->id;
    return 1;
}

template <int32_t NTH>
int32_t NDS_Country_Cup(cNDS_Prime* p) {
    // NTH counts from 1, so the second cup is item 1 of the list. A country with too few cups
    // still answers 1 and leaves the record's text and link as they were.
    const cKT_Country* country = NDS_Country(p);
    if (country == nullptr || KT_Game_Core == nullptr) return 0;
    cBPC_Filter<cID> cups;
    cups.Resize(NDS_COUNTRY_LIST);
    // This test also guards the GetAt below, which reads item NTH - 1.
    if (KT_Game_Core->pnp_comp_sys.Get_Cups(&cups, country->id) < NTH) return 1;
    const cPnP_Competition* cup = NDS_Competition_Of(cups.GetAt(NTH - 1));
    if (cup == nullptr) return 1;
    p->text = cup->Get_Full_Name();
    p->linked_id = cup->id;
    return 1;
}

// Passes the country's ID as the finder's filter. When no player is found the shared function
// writes a dash, and the field still answers 1.
template <NDS_Country_Find FIND>
int32_t NDS_Country_Player(cNDS_Prime* p) {
    const cKT_Country* country = NDS_Country(p);
    if (country == nullptr) return 0;
    NDS_Country_Show_Player(p, FIND, country->id);
    return 1;
}

// GROUP picks the club statistic to average over the country. The cast drops a fraction instead of
// rounding it, so 71.9 would show as 71.
template <int32_t GROUP>
int32_t NDS_Country_Strength(cNDS_Prime* p) {
    const cKT_Country* country = NDS_Country(p);
    if (country == nullptr) return 0;
    NDS_Fixture_Number(p, static_cast<int32_t>(country->Average_Club_Stat(GROUP)));
    p->linked_id = country->id;
    return 1;
}

// Create_Store has to come before the list is fetched, as it makes the store hold IDs. Null covers
// both a record without a store and a store that could not be made, and callers turn it into 0.
cBPC_Filter<cID>* NDS_Country_ID_List(cNDS_Prime* p) {
    if (p->store == nullptr || p->store->Create_Store(cNDS_Base_Store::ID) == 0) return nullptr;
    return p->store->Get_ID_List();
}

// The sorted order comes from the countries' own function, so nothing is sorted here.
int32_t NDS_Country_All(cNDS_Prime* p) {
    cBPC_Filter<cID>* list = NDS_Country_ID_List(p);
    if (list == nullptr || KT_Game_Core == nullptr) return 0;
    KT_Game_Core->countries.Get_Sorted_Country_IDs(list);
    return 1;
}

// Keeps the order in which the main indexes are supplied.
int32_t NDS_Country_Main(cNDS_Prime* p) {
    cBPC_Filter<cID>* list = NDS_Country_ID_List(p);
    if (list == nullptr || KT_Game_Core == nullptr) return 0;
    cBPC_Filter<int32_t> indexes;
    const int32_t count = Get_Main_Country_Indexes(&indexes);
    // Sized for all the main countries, though the loop skips indexes the game has no country for,
    // so fewer IDs may be added.
    list->Resize(count);
    for (int32_t i = 0; i < count; ++i)
        if (const cKT_Country* country = KT_Game_Core->countries.Get(indexes.GetAt(i))) list->Add(country->id);
    return 1;
}

// Puts the country's leagues first and its cups after them in one list. The two are collected in
// local lists beforehand so the record's list can be sized for both.
int32_t NDS_Country_Competitions(cNDS_Prime* p) {
    const cKT_Country* country = NDS_Country(p);
    cBPC_Filter<cID>* list = NDS_Country_ID_List(p);
    if (country == nullptr || list == nullptr || KT_Game_Core == nullptr) return 0;
    cBPC_Filter<cID> leagues, cups;
    leagues.Resize(NDS_COUNTRY_LIST);
    cups.Resize(NDS_COUNTRY_LIST);
    const int32_t league_count = KT_Game_Core->pnp_comp_sys.Get_Leagues(&leagues, country->id, true);
    const int32_t cup_count = KT_Game_Core->pnp_comp_sys.Get_Cups(&cups, country->id);
    // The extra place keeps the requested size above zero when a country has neither: 3 leagues
    // and 2 cups ask for 6, none at all asks for 1.
    list->Resize(leagues.GetCount() + cups.GetCount() + 1);
    // Bounded by the reported count and by what the list holds, so a count larger than the list
    // cannot cause a read past its end.
    for (int32_t i = 0; i < league_count && i < leagues.GetCount(); ++i) list->Add(leagues.GetAt(i));
    for (int32_t i = 0; i < cup_count && i < cups.GetCount(); ++i) list->Add(cups.GetAt(i));
    return 1;
}

struct NDS_Country_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};
// Pairs field numbers with primers. The six tick boxes use the same item indexes as the two figure
// tables, so a change to the set of countries has to be made in both places.
constexpr NDS_Country_Entry kNDS_Country_Entries[] = {
    {86, NDS_Country_Name<true>},
    {83, NDS_Country_Name<false>},
    {224, NDS_Country_Banner},
    {1030, NDS_Country_Card},
    {85, NDS_Country_Fixed_Number<kNDS_Country_Figures_85>},
    {84, NDS_Country_Fixed_Number<kNDS_Country_Figures_84>},
    {161, NDS_Country_Tick<82>},
    {162, NDS_Country_Tick<76>},
    {163, NDS_Country_Tick<45>},
    {160, NDS_Country_Tick<36>},
    {159, NDS_Country_Tick<34>},
    {158, NDS_Country_Tick<29>},
    {29, NDS_Country_Cup<1>},
    {30, NDS_Country_Cup<2>},
    {1129, NDS_Country_Player<NDS_Country_Find::BEST>},
    {1128, NDS_Country_Player<NDS_Country_Find::SCORER>},
    {1127, NDS_Country_Player<NDS_Country_Find::DISCIPLINE>},
    {1166, NDS_Country_Player<NDS_Country_Find::NATIONALITY>},
    {902, NDS_Country_Strength<5>},
    {1123, NDS_Country_Strength<4>},
    {1124, NDS_Country_Strength<1>},
    {1125, NDS_Country_Strength<2>},
    {1126, NDS_Country_Strength<3>},
    {82, NDS_Country_All},
    {34, NDS_Country_Main},
    {1165, NDS_Country_Competitions},
};

}  // namespace

void NDS_Register_Country_Primers(cNDS_System& nds) {
    for (const NDS_Country_Entry& e : kNDS_Country_Entries) nds.Register_Primer(NDS_COUNTRY_CONTEXT, e.field, e.primer);
}

// Field 165 stays out of the table so that it can be registered at a different step from the other
// country fields.
void NDS_Register_Country_Choice_Primers(cNDS_System& nds) {
    nds.Register_Primer(NDS_COUNTRY_CONTEXT, 165, NDS_Country_Choice);
}
