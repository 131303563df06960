/** @file cKT_Country.cpp A country of the world: its names, flag cell, competitions and clubs. */
#include "cKT_Country.h"

#include <vector>

#include "BPC_TypeIDs.h"
#include "cBPC_MSA.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cFS_Form.h"
#include "cKT_Club_Queries.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Locale.h"

namespace {

constexpr const char* kNotDefined = "Not Defined";

constexpr int32_t kRussianColumn = 8;
constexpr int32_t kSpanishColumn = 32;

// Byte offset of the name column of each language in the country name table's records.
int32_t NameColumn(int32_t language) {
    // The columns are byte offsets four apart. English and any language without a case, Dutch (7)
    // included, read column 12.
    switch (language) {
        case 2: return 20;  // French
        case 3: return 24;  // German
        case 4: return 28;  // Italian
        case 5: return kSpanishColumn;
        case 6: return kRussianColumn;
        default: return 12;
    }
}

// The column holds a reference that GetString turns into text. An index without a record gives
// kNotDefined, so the name getters have text to return for an unknown country.
const char* CountryString(int32_t index, int32_t column) {
    const cBPC_MSA_Countries& table = BPC_MSA_Countries();
    const cBPC_MSA_CountryRecord* record = table.GetRecord(index);
    if (record == nullptr) return kNotDefined;
    // A world built without Russian names leaves their column 0: the Spanish name stands in.
    if (column == kRussianColumn && record->U32At(column) == 0) column = kSpanishColumn;
    return table.GetString(record->U32At(column));
}

// Every club of the country, in line order.
std::vector<cID> Country_Clubs(cID country) {
    // Scans every club of the world on each call and returns a new vector, so fetch it once rather
    // than inside a loop.
    cKT_Club_Queries& clubs = KT_Club_Queries();
    std::vector<cID> all;
    clubs.Get_Club_IDs(all);
    std::vector<cID> mine;
    for (cID club : all)
        if (clubs.Get_Club_Country(club) == country) mine.push_back(club);
    return mine;
}

}  // namespace

cKT_Country::cKT_Country() = default;

cKT_Country::~cKT_Country() {
    id.Clear();
    first_attribute = second_attribute = third_attribute = 0;
    flags &= ~SAVED_FLAGS;
}

const char* cKT_Country::Get_Name() const { return CountryString(Get_Index(), NameColumn(BPC_System().GetLanguage())); }

const char* cKT_Country::Get_Short_Name() const { return CountryString(Get_Index(), 16); }

// The flag sheet is a grid of 25 by 15 cells, ten to a row, and rect receives left, top, right and
// bottom as fractions of 256. Country 34 gives n = 33, column 3, row 3: 75/256, 45/256, 100/256,
// 60/256. Both outputs may be null.
int32_t cKT_Country::Get_Flag_UV(int32_t* kind, float rect[4]) const {
    if (kind != nullptr) *kind = 3;
    if (rect == nullptr) return 1;
    // Countries count from 1 but cells from 0; an index of 0 or less falls back to the first cell.
    const int32_t n = Get_Index() > 0 ? Get_Index() - 1 : 0;
    const int32_t column = n % 10;
    const int32_t row = n / 10;
    rect[0] = static_cast<float>(25 * column) / 256.0f;
    rect[1] = static_cast<float>(15 * row) / 256.0f;
    rect[2] = static_cast<float>(25 * column + 25) / 256.0f;
    rect[3] = static_cast<float>(15 * row + 15) / 256.0f;
    return 1;
}

bool cKT_Country::Is_Main_Country() const { return Is_Main_Country_Index(Get_Index()); }

namespace {
constexpr int32_t kMainCountries[] = {29, 34, 36, 45, 76, 82};
}

int32_t Get_Main_Country_Indexes(cBPC_Filter<int32_t>* list) {
    // The room of 6 matches the entries of kMainCountries and has to grow with them.
    if (list == nullptr || !list->Allocate(nullptr, 6)) return 0;
    for (int32_t index : kMainCountries) list->Add(index);
    return list->GetCount();
}

bool Is_Main_Country_Index(int32_t index) {
    for (int32_t main : kMainCountries)
        if (main == index) return true;
    return false;
}

int32_t cKT_Country::Get_Leagues(cBPC_Filter<cID>* list, bool only_running) const {
    if (list == nullptr || !list->Allocate(nullptr, LIST_SIZE)) return 0;
    KT_Comp_Queries().Get_Leagues(list, id, only_running);
    return list->GetCount();
}

int32_t cKT_Country::Get_Cups(cBPC_Filter<cID>* list) const {
    if (list == nullptr || !list->Allocate(nullptr, LIST_SIZE)) return 0;
    KT_Comp_Queries().Get_Cups(list, id);
    return list->GetCount();
}

// Returns the count even with a null list. Unlike Get_Leagues it does not allocate, so the caller
// brings a list with room. When there is no current user, user_club stays empty and no club is
// left out.
int32_t cKT_Country::Get_Clubs(cBPC_Filter<cID>* list, bool without_user_club) const {
    cID user_club;
    cKT_User_Facts user;
    if (without_user_club && KT_Club_Queries().Get_Current_User(&user)) user_club = user.club;
    int32_t count = 0;
    for (cID club : Country_Clubs(id)) {
        if (without_user_club && club == user_club) continue;
        ++count;
        if (list != nullptr) list->Add(club);
    }
    return count;
}

int32_t cKT_Country::Count_Non_League_Clubs(cBPC_Filter<cID>* list) const {
    int32_t count = 0;
    for (cID club : Country_Clubs(id)) {
        const cID competition = KT_Club_Queries().Get_Club_Competition(club);
        const uint16_t type = competition.GetTypeIndex();
        // The type alone does not settle it: Is_League has the last word on League and Cup IDs
        // alike. A club without a competition, or in one that Is_League denies, is counted.
        const bool in_league = competition.GetItemIndex() != 0 &&
                               (type == KTCORE_TYPEID_League || type == KTCORE_TYPEID_Cup) &&
                               KT_Comp_Queries().Is_League(competition);
        if (in_league) continue;
        ++count;
        if (list != nullptr) list->Add(club);
    }
    return count;
}

float cKT_Country::Average_Club_Stat(int32_t group) const {
    const std::vector<cID> clubs = Country_Clubs(id);
    // A country without clubs averages 0 instead of dividing by zero. Strengths of 60, 70 and 80
    // give 210 / 3 = 70.
    if (clubs.empty()) return 0.0f;
    float total = 0.0f;
    for (cID club : clubs) total += KT_Club_Queries().Get_Group_Strength(club, group);
    return total / static_cast<float>(clubs.size());
}

// Adds the country itself to the form's result if it matches, then passes the same form down to
// its leagues and free people. When the form's Check refuses the country, the answer is 0 and
// everything below it is skipped; 1 does not mean that something was found.
int32_t cKT_Country::FS_Search(cFS_Form* form) {
    if (form == nullptr || form->Check(id) == 0) return 0;
    cBPC_TypeID_System* types = BPC_TypeIDSystem();
    if (types == nullptr) return 1;
    if (form->GetResult() != nullptr && types->GetObject(form->GetWhat(), &id) != nullptr) form->GetResult()->Add(id);

    // Leagues only: the cups are not searched.
    cBPC_Filter<cID> leagues;
    Get_Leagues(&leagues, false);
    for (int32_t i = 0; i < leagues.GetCount(); ++i) {
        const cID league = leagues.GetItems()[i];
        if (cFS_Searchable* searchable = types->GetSearchableObject(&league)) searchable->FS_Search(form);
    }

    const int32_t what = form->GetWhat();
    // Free people are fetched only when the form asks for players or managers, which spares other
    // searches the query.
    if (what != 0 && (what == KTCORE_TYPEID_Player || what == KTCORE_TYPEID_Manager)) {
        std::vector<cID> people;
        KT_Club_Queries().Get_Free_People(id, what, people);
        for (const cID& person : people)
            if (cFS_Searchable* searchable = types->GetSearchableObject(&person)) searchable->FS_Search(form);
    }
    return 1;
}

// Finds the dates through a club: the league, then the first club of its table, then that club's
// four dates. A definition with an item index wins; otherwise the country's main league is used.
void cKT_Country::Get_Season_Date_Texts(cID definition, cID country, cBPC_String* text1, cBPC_String* text2,
                                        cBPC_String* text3, cBPC_String* text4) {
    cBPC_String* texts[4] = {text1, text2, text3, text4};
    // Clearing comes first so that each early return below leaves empty texts instead of old ones.
    for (cBPC_String* text : texts)
        if (text != nullptr) text->Clear();
    cKT_Comp_Queries& comps = KT_Comp_Queries();
    const cID league = definition.GetItemIndex() != 0 ? definition : comps.Get_Main_League(country);
    if (league.GetItemIndex() == 0) return;
    cBPC_Filter<cID> leader;
    if (!leader.Allocate(nullptr, 1) || comps.Get_Table_Club_IDs(league, &leader) <= 0) return;
    const cID club = leader.GetItems()[0];
    KT_GameTime dates[4] = {};
    if (club.GetItemIndex() == 0 || club.GetTypeIndex() != KTCORE_TYPEID_Club) return;
    if (!KT_Club_Queries().Get_Season_Dates(club, dates)) return;
    for (int32_t i = 0; i < 4; ++i) {
        if (texts[i] == nullptr) continue;
        char buffer[64] = {};
        KT_Locale().Format_Date(11, dates[i], nullptr, buffer, sizeof buffer);
        texts[i]->Set(buffer);
    }
}
