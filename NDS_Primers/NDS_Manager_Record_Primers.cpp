/** @file NDS_Manager_Record_Primers.cpp A manager's match record and standing, a stadium, and a club's chairman. */
#include <cstdio>
#include <string>

#include "BPC_TypeIDs.h"
#include "NDS_Career_Common.h"
#include "NDS_Career_Primers.h"
#include "NDS_Player_Common.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Club.h"
#include "cKT_Country.h"
#include "cKT_NG_Manager.h"
#include "cKT_Stadium.h"
#include "cKT_TypeInfo.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "kt_core.h"

namespace {

// Primes three groups of fields: a manager's match record, a stadium, and a club's chairman, each
// under its own context. A primer resolves the record's source ID to an object, writes a count or
// text, and links the record to what it found. The resolvers try the type system first; those for
// managers and stadiums then fall back on the game's own tables. An unresolved manager makes a
// primer return 1, while the stadium and chairman primers return 0.
constexpr int32_t NDS_RECORD_CONTEXT = 2;
constexpr int32_t NDS_STADIUM_CONTEXT = 22;
constexpr int32_t NDS_CHAIRMAN_CONTEXT = 3;
constexpr int32_t NDS_RECORD_STRING_UNKNOWN = 159;

template <typename T>
T* NDS_Record_Object(void* object) {
    // An untyped pointer has to become a cESYS_Base before dynamic_cast can check it; an object of
    // the wrong class comes out as null.
    return object != nullptr ? dynamic_cast<T*>(static_cast<cESYS_Base*>(object)) : nullptr;
}

// The record's rows: 0 all matches, 1 league, 2 cup, 3 European and international; won, drawn and lost each.
int32_t NDS_Record_Counter(const cKT_NG_Manager& m, int32_t row, int32_t column) {
    // The counters lie in one run, three to a row: league lost is row 1, column 2, so 1 * 3 + 2 =
    // 5, and the last is 3 * 3 + 2 = 11. Nothing checks the range here; the template arguments in
    // the table keep to it.
    return m.Get_Outcome_Count(row * 3 + column);
}

// Row and column are template arguments, so each table entry is a plain function of the primer
// type. Without a manager the record is left as it was.
template <int32_t ROW, int32_t COLUMN>
int32_t NDS_Record_Count_Field(cNDS_Prime* p) {
    cKT_NG_Manager* m = NDS_Resolve_Manager(p->source_id);
    if (m == nullptr) return 1;
    NDS_Show_Count(p, NDS_Record_Counter(*m, ROW, COLUMN));
    p->linked_id = NDS_ID_Of(*m);
    return 1;
}

template <int32_t ROW>
int32_t NDS_Record_Played_Field(cNDS_Prime* p) {
    cKT_NG_Manager* m = NDS_Resolve_Manager(p->source_id);
    if (m == nullptr) return 1;
    // Summed in 64 bits so that adding three 32-bit counters cannot overflow on the way. A row of
    // 10 won, 4 drawn and 6 lost shows 20.
    int64_t sum = 0;
    for (int32_t c = 0; c < 3; ++c) sum += NDS_Record_Counter(*m, ROW, c);
    NDS_Show_Count(p, static_cast<int32_t>(sum));
    p->linked_id = NDS_ID_Of(*m);
    return 1;
}

template <int32_t ROW, int32_t COLUMN>
int32_t NDS_Record_Percent_Field(cNDS_Prime* p) {
    // Zero is written first, so each early return below already shows a proper value. Those
    // returns leave linked_id as it was, even when a manager was found.
    p->text = "0";
    p->sort_value = 0;
    cKT_NG_Manager* m = NDS_Resolve_Manager(p->source_id);
    if (m == nullptr) return 1;
    float played = 0.0f;
    for (int32_t c = 0; c < 3; ++c) played += static_cast<float>(NDS_Record_Counter(*m, ROW, c));
    const int32_t counter = NDS_Record_Counter(*m, ROW, COLUMN);
    // A row without matches would divide by zero, so it stops here with the "0" set above.
    if (played <= 0.0f || counter <= 0) return 1;
    // The cast drops the fraction: 2 of 3 shows 66. A row's three percentages can therefore add up
    // to less than 100, as 33, 33 and 33 do for one match each.
    NDS_Show_Count(p, static_cast<int32_t>(static_cast<float>(counter) / played * 100.0f));
    p->linked_id = NDS_ID_Of(*m);
    return 1;
}

int32_t NDS_Record_Name(cNDS_Prime* p) {
    cKT_NG_Manager* m = NDS_Resolve_Manager(p->source_id);
    if (m == nullptr) return 1;
    char name[256] = {};
    m->Get_Short_Name(name, sizeof name);
    p->text = name;
    p->linked_id = NDS_ID_Of(*m);
    return 1;
}

int32_t NDS_Record_Competitions_Won(cNDS_Prime* p) {
    cKT_NG_Manager* m = NDS_Resolve_Manager(p->source_id);
    if (m == nullptr) return 1;
    NDS_Show_Count(p, m->Get_Competitions_Won_Count());
    p->linked_id = NDS_ID_Of(*m);
    return 1;
}

int32_t NDS_Record_Percentile(cNDS_Prime* p) {
    cKT_NG_Manager* m = NDS_Resolve_Manager(p->source_id);
    if (m == nullptr) return 1;
    NDS_Show_Count(p, m->Get_Experience_Percentile());
    p->linked_id = NDS_ID_Of(*m);
    return 1;
}

// A field number and its primer. The chairman's registration at the end uses the same type for its
// own table.
struct NDS_Record_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

// Won, drawn and lost of the four rows, the rows' played and percentages.
const NDS_Record_Entry kNDS_Record_Entries[] = {
    {558, NDS_Record_Count_Field<0, 0>},   {559, NDS_Record_Count_Field<0, 1>},   {560, NDS_Record_Count_Field<0, 2>},
    {549, NDS_Record_Count_Field<1, 0>},   {550, NDS_Record_Count_Field<1, 1>},   {551, NDS_Record_Count_Field<1, 2>},
    {552, NDS_Record_Count_Field<2, 0>},   {553, NDS_Record_Count_Field<2, 1>},   {554, NDS_Record_Count_Field<2, 2>},
    {555, NDS_Record_Count_Field<3, 0>},   {556, NDS_Record_Count_Field<3, 1>},   {557, NDS_Record_Count_Field<3, 2>},
    {564, NDS_Record_Played_Field<0>},     {561, NDS_Record_Played_Field<1>},     {562, NDS_Record_Played_Field<2>},
    {563, NDS_Record_Played_Field<3>},
    {574, NDS_Record_Percent_Field<0, 0>}, {575, NDS_Record_Percent_Field<0, 1>}, {576, NDS_Record_Percent_Field<0, 2>},
    {565, NDS_Record_Percent_Field<1, 0>}, {566, NDS_Record_Percent_Field<1, 1>}, {567, NDS_Record_Percent_Field<1, 2>},
    {568, NDS_Record_Percent_Field<2, 0>}, {569, NDS_Record_Percent_Field<2, 1>}, {570, NDS_Record_Percent_Field<2, 2>},
    {571, NDS_Record_Percent_Field<3, 0>}, {572, NDS_Record_Percent_Field<3, 1>}, {573, NDS_Record_Percent_Field<3, 2>},
    {72, NDS_Record_Name},                 {577, NDS_Record_Competitions_Won},    {578, NDS_Record_Percentile},
};

// --- The stadium.

cKT_Stadium* NDS_Stadium_Of(cID id) {
    // Takes a stadium's ID or a club's. The type system is asked first, and what it cannot turn
    // into a stadium is tried as a club below.
    if (id.GetTypeIndex() == 0 || id.GetItemIndex() == 0) return nullptr;
    if (const cBPC_TypeID_System* types = BPC_TypeIDSystem(); types != nullptr && KTCORE_TYPEID_Stadium != 0) {
        // The cast makes sure of the class; a null result does not end the search but lets it go
        // on to the club.
        if (cKT_Stadium* s = NDS_Record_Object<cKT_Stadium>(types->GetObject2(KTCORE_TYPEID_Stadium, &id))) return s;
    }
    if (KT_Game_Core == nullptr) return nullptr;
    // The converter reaches a club's ground through lookups the game may not install: the club is asked itself.
    const cKT_Club* club = id.GetTypeIndex() == KTCORE_TYPEID_Club ? KT_Game_Core->clubs.Find(id) : nullptr;
    // The club's stadium ID must really be of the stadium type, because the next line uses its
    // item index alone and would otherwise pick an unrelated stadium.
    if (club == nullptr || club->stadium.GetTypeIndex() != KTCORE_TYPEID_Stadium) return nullptr;
    return KT_Game_Core->stadiums.Get(club->stadium.GetItemIndex());
}

int32_t NDS_Stadium_Name(cNDS_Prime* p) {
    cKT_Stadium* s = NDS_Stadium_Of(p->source_id);
    if (s == nullptr) return 0;
    p->text = s->Get_Name();
    p->linked_id = NDS_ID_Of(*s);
    return 1;
}

int32_t NDS_Stadium_Capacity(cNDS_Prime* p) {
    cKT_Stadium* s = NDS_Stadium_Of(p->source_id);
    if (s == nullptr) return 0;
    // This is a bitwise mask and not a clamp: bits outside MAX_CAPACITY are dropped before the
    // value becomes signed.
    NDS_Show_Count(p, static_cast<int32_t>(s->Get_Capacity() & cKT_Stadium::MAX_CAPACITY));
    p->linked_id = NDS_ID_Of(*s);
    return 1;
}

// --- The chairman: worked out from the club of the source's index.

cID NDS_Chairman_ID(const cKT_Club& club) { return cID(KTCORE_TYPEID_Chairman, club.id.GetItemIndex()); }

// Accepts a chairman's own ID with an item index; a club's ID fails here, although the club-based
// primers below take it.
bool NDS_Chairman_Is_Own(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Chairman && id.GetItemIndex() != 0; }

int32_t NDS_Chairman_Percent(cNDS_Prime* p) {
    if (!NDS_Chairman_Is_Own(p->source_id)) return 0;
    // The value is fixed. The ID alone decides whether it is shown, and no club is looked up.
    NDS_Show_Count(p, 100);
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Chairman_Type_Name(cNDS_Prime* p) {
    // The club is looked up just to prove that one exists for this index; the name shown is that
    // of the source ID's own type.
    if (NDS_Resolve_Club_Index(p->source_id) == nullptr) return 0;
    p->text = cKT_TypeInfo::Get_Type_Name(p->source_id);
    p->linked_id = p->source_id;
    return 1;
}

const char* NDS_Chairman_Temperament_Text(int32_t temperament) {
    // The strings run downwards: temperament 0 takes string 276 and 4 takes 272. Anything outside
    // 0 to 4 takes the unknown string, 159.
    return NDS_Core_String(temperament >= 0 && temperament <= 4 ? 276 - temperament : NDS_RECORD_STRING_UNKNOWN);
}

int32_t NDS_Chairman_Temperament(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club_Index(p->source_id);
    if (club == nullptr) return 0;
    const int32_t temperament = club->Get_Chairman_Personality();
    p->text = NDS_Chairman_Temperament_Text(temperament);
    // The raw value is kept for sorting, even when it is out of range and the text says unknown.
    p->sort_value = temperament;
    // The link is built from the club, so a source of club 12 leads to chairman 12.
    p->linked_id = NDS_Chairman_ID(*club);
    return 1;
}

int32_t NDS_Chairman_Age(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club_Index(p->source_id);
    if (club == nullptr) return 0;
    NDS_Show_Count(p, club->Get_Chairman_Age());
    p->linked_id = NDS_Chairman_ID(*club);
    return 1;
}

int32_t NDS_Chairman_Fortune(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club_Index(p->source_id);
    if (club == nullptr) return 0;
    p->text = club->Get_Chairman_Fortune_Text();
    p->sort_value = club->Get_Chairman_Face_Seed();
    // Keeps the source ID as it came, whereas name, age and temperament link to a chairman's ID
    // built from the club.
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Chairman_Personality(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club_Index(p->source_id);
    if (club == nullptr) return 0;
    p->text = club->Get_Chairman_Personality_Text();
    p->sort_value = club->Get_Chairman_Value();
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Chairman_Country(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club_Index(p->source_id);
    if (club == nullptr) return 0;
    const cID country_id = club->Get_Chairman_Country_ID();
    // The type is checked before the lookup, so an ID that names something other than a country
    // never reaches the country table.
    cKT_Country* country = KT_Game_Core != nullptr && country_id.GetTypeIndex() == KTCORE_TYPEID_Country
                               ? KT_Game_Core->countries.Get_By_ID(country_id)
                               : nullptr;
    // Cleared before the test, so a chairman without a known country does not keep a link from an
    // earlier priming. That case shows "-" and still returns 1, with the picture untouched.
    p->linked_id = cID();
    if (country == nullptr) {
        p->text = "-";
        return 1;
    }
    p->text = country->Get_Short_Name();
    p->linked_id = country_id;
    int32_t mode = 0;
    // Mode 0 and the full 0 to 1 square are set before the country is asked for its flag's part of
    // the picture. The four numbers are then copied into the record one by one.
    float rect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    country->Get_Flag_UV(&mode, rect);
    p->picture.SetViewMode(mode);
    for (int32_t i = 0; i < 4; ++i) p->picture.uv[i] = rect[i];
    return 1;
}

int32_t NDS_Chairman_Name(cNDS_Prime* p) {
    cKT_Club* club = NDS_Resolve_Club_Index(p->source_id);
    if (club == nullptr) return 0;
    const std::string first = club->Get_Chairman_Firstname();
    char text[256];
    // The initial and the last name: "Adam" and "Berg" give "A Berg". An empty first name puts a
    // space in the initial's place, since first[0] would be a terminator and end the text there.
    // Longer names are cut at 255 characters.
    std::snprintf(text, sizeof text, "%c %s", first.empty() ? ' ' : first[0], club->Get_Chairman_Lastname().c_str());
    p->text = text;
    p->linked_id = NDS_Chairman_ID(*club);
    return 1;
}

}  // namespace

// Finds a manager by three routes, and the first hit wins: the type system's conversion, then the
// ID taken directly as a manager's, then, for a club's ID, the manager named in its staff. Null
// comes back when the ID is empty or no route succeeds.
cKT_NG_Manager* NDS_Resolve_Manager(cID id) {
    if (id.GetTypeIndex() == 0 || id.GetItemIndex() == 0) return nullptr;
    if (const cBPC_TypeID_System* types = BPC_TypeIDSystem(); types != nullptr && KTCORE_TYPEID_Manager != 0) {
        // The conversion lets the ID of something related, not just a manager's own, lead to him;
        // the cast then confirms the class.
        if (cKT_NG_Manager* m = NDS_Record_Object<cKT_NG_Manager>(types->GetObject2(KTCORE_TYPEID_Manager, &id)))
            return m;
    }
    if (cKT_NG_Manager* m = KT_Manager_Of(id)) return m;
    // A user manages his club as a User: the converter, which gives Managers only, does not find him.
    const cKT_Club* club = KT_Game_Core != nullptr && id.GetTypeIndex() == KTCORE_TYPEID_Club
                               ? KT_Game_Core->clubs.Find(id)
                               : nullptr;
    return club != nullptr ? KT_Manager_Of(club->staff.manager) : nullptr;
}

// Uses the item index alone and puts the club type in front of it, so chairman 12 and club 12 both
// reach club 12. The chairman primers depend on this shared numbering. There is no second route
// here: without a game or a type system the result is null.
cKT_Club* NDS_Resolve_Club_Index(cID id) {
    if (KT_Game_Core == nullptr || id.GetItemIndex() == 0) return nullptr;
    const cBPC_TypeID_System* types = BPC_TypeIDSystem();
    // If the club type is zero, the source's own type is used instead; the cast below still lets
    // nothing but a club through.
    const int32_t type = KTCORE_TYPEID_Club != 0 ? KTCORE_TYPEID_Club : id.GetTypeIndex();
    const cID club_id(static_cast<uint16_t>(type), id.GetItemIndex());
    return types != nullptr ? NDS_Record_Object<cKT_Club>(types->GetObject(type, &club_id)) : nullptr;
}

// The record fields go in under context 2. A new one needs just a row in the table above.
void NDS_Register_Manager_Record_Primers(cNDS_System& nds) {
    for (const NDS_Record_Entry& e : kNDS_Record_Entries) nds.Register_Primer(NDS_RECORD_CONTEXT, e.field, e.primer);
}

void NDS_Register_Stadium_Primers(cNDS_System& nds) {
    nds.Register_Primer(NDS_STADIUM_CONTEXT, 23, NDS_Stadium_Name);
    nds.Register_Primer(NDS_STADIUM_CONTEXT, 24, NDS_Stadium_Capacity);
}

// The table is local, as nothing else reads it after registration. Fields 587 and 444 share one
// primer and so show the same value.
void NDS_Register_Chairman_Primers(cNDS_System& nds) {
    const NDS_Record_Entry entries[] = {
        {587, NDS_Chairman_Percent},     {444, NDS_Chairman_Percent},   {442, NDS_Chairman_Type_Name},
        {445, NDS_Chairman_Temperament}, {439, NDS_Chairman_Age},       {443, NDS_Chairman_Fortune},
        {441, NDS_Chairman_Personality}, {440, NDS_Chairman_Country},   {76, NDS_Chairman_Name},
    };
    for (const NDS_Record_Entry& e : entries) nds.Register_Primer(NDS_CHAIRMAN_CONTEXT, e.field, e.primer);
}
