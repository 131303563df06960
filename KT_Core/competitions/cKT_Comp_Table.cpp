/** @file cKT_Comp_Table.cpp A competition table (this season's or last), or a statistics form. */
#include "cKT_Comp_Table.h"

#include <algorithm>
#include <string>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Club.h"
#include "cKT_Competition.h"

namespace {
bool Comp_Table_Is_Club_ID(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }
}  // namespace

cKT_Comp_Table::~cKT_Comp_Table() = default;

// Goes through Make_Room so that creating the collection again keeps the owner and the first-year
// list.
int32_t cKT_Comp_Table::Create(const char* new_name, int32_t count) { return Make_Room(new_name, count); }

int32_t cKT_Comp_Table::Make_Room(const char* new_name, int32_t count) {
    // The collection's Create clears through the virtual Clear, which would drop the owner and the list.
    cKT_Competition* owner = competition;
    std::vector<cID> list = first_year;
    const int32_t list_capacity = first_year_capacity;
    const bool had_list = has_first_year;
    // A copy, so that the name stays usable through the clearing even if the caller's pointer
    // leads into this collection's own name. Null becomes an empty name.
    const std::string kept_name = new_name != nullptr ? new_name : "";
    const int32_t result = Create_Named(kept_name.c_str(), count);
    // Put back whatever the result was, so a failed creation does not cost the table its owner or
    // list.
    competition = owner;
    first_year = std::move(list);
    first_year_capacity = list_capacity;
    has_first_year = had_list;
    return result;
}

void cKT_Comp_Table::Clear() {
    competition = nullptr;
    // The collection's Clear also frees the lines, as its Create expects of every Clear.
    cKT_Collection<cKT_Comp_Table_Entry>::Clear();
    first_year.clear();
    first_year_capacity = 0;
    has_first_year = false;
}

// Meant for the lines alone: unlike Clear, this method does not itself reset the owner or the
// first-year list.
void cKT_Comp_Table::Empty() { Delete_All(); }

// Makes the table ready for an owner. A table that already has its room is only emptied and keeps
// its size; otherwise it gets one line per team, and at least one when the owner is missing or has
// no teams.
int32_t cKT_Comp_Table::Prepare(cKT_Competition* owner) {
    competition = owner;
    if ((GetFlags() & COLLECTION_ALLOCATED) != 0) return Delete_All();
    const int32_t teams = owner != nullptr ? static_cast<int32_t>(owner->Get_Team_Amount()) : 0;
    if (Make_Room(NAME, teams > 0 ? teams : 1) != BPC_ERR_OK || (GetFlags() & COLLECTION_ALLOCATED) == 0) {
        BPC_ErrorPrintf("Comp Table Error: Cant initialise the Collection");
        BPC_SETERROR(BPC_ERR_GENERIC);
    }
    return BPC_Error().GetCurrent();
}

// The text in `what` selects the message: "twice" reports a duplicate, any other text a lack of
// space. It works without an owner too, with empty names and index 0.
void cKT_Comp_Table::Report_Add_Failure(const char* what, cID club) const {
    const std::string owner = competition != nullptr ? competition->Get_Name() : std::string();
    const std::string format = competition != nullptr ? competition->Get_Format_Name() : std::string();
    const int32_t index = competition != nullptr ? competition->id.GetItemIndex() : 0;
    const std::string name = KT_Comp_Services().Get_Club_Name(club);
    if (std::string(what) == "twice") {
        BPC_ErrorPrintf("ERROR - Comp - [%s-%s-%d] - Adding [%s] to the table more than once - ILLEGAL", owner.c_str(),
                        format.c_str(), index, name.c_str());
    } else {
        BPC_ErrorPrintf("ERROR - Comp - [%s-%s-%d] - Run out of Space Adding [%s] to the table", owner.c_str(),
                        format.c_str(), index, name.c_str());
    }
}

cKT_Comp_Table_Entry* cKT_Comp_Table::Add_Club(cID club) {
    // An index above MAX_CLUB_INDEX is refused before an entry is made for it. This refusal
    // returns null without a report, unlike the two below.
    if (!Comp_Table_Is_Club_ID(club) || club.GetItemIndex() > cKT_Comp_Table_Entry::MAX_CLUB_INDEX) return nullptr;
    // The duplicate check comes before a line is allotted, so a club listed twice uses no space.
    if (Find_Entry(club) != nullptr) {
        Report_Add_Failure("twice", club);
        return nullptr;
    }
    const int32_t line = Alloc_Line();
    if (line <= 0 || Create_Item(line) != line) {
        Report_Add_Failure("space", club);
        return nullptr;
    }
    cKT_Comp_Table_Entry* entry = Item_At(line);
    entry->Set_Club_Index(club.GetItemIndex());
    return entry;
}

// Goes line by line and skips empty ones, so gaps in the table do no harm. Null means the club is
// not there.
cKT_Comp_Table_Entry* cKT_Comp_Table::Find_Entry(cID club) const {
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        cKT_Comp_Table_Entry* entry = Item_At(line);
        if (entry != nullptr && entry->Get_Club_ID() == club) return entry;
    }
    return nullptr;
}

// Adds to Find_Entry the checks for an id that is not a club and a table that has no room yet.
cKT_Comp_Table_Entry* cKT_Comp_Table::Find_Club_Entry(cID club) const {
    if (!Comp_Table_Is_Club_ID(club) || (GetFlags() & COLLECTION_ALLOCATED) == 0) return nullptr;
    return Find_Entry(club);
}

// The position is the line number itself, so an empty line above the club still counts. Callers
// rely on -1 for a club that is not found.
int32_t cKT_Comp_Table::Get_Position(cID club) const {
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Comp_Table_Entry* entry = Item_At(line);
        if (entry != nullptr && entry->Get_Club_ID() == club) return line;
    }
    return -1;
}

// A position outside the table and an empty line both answer the empty id.
cID cKT_Comp_Table::Get_Club_At(int32_t position) const {
    if (position < 1 || position > GetHighest()) return cID();
    const cKT_Comp_Table_Entry* entry = Item_At(position);
    return entry != nullptr ? entry->Get_Club_ID() : cID();
}

int32_t cKT_Comp_Table::Get_Club_IDs(cBPC_Filter<cID>* list) const {
    if (list == nullptr) return 0;
    list->Reset();
    // Enlarged beforehand when the list is too small for the whole table; a larger list keeps its
    // capacity.
    if (list->GetCapacity() < GetCount()) list->Reallocate(GetCount());
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Comp_Table_Entry* entry = Item_At(line);
        if (entry != nullptr) list->Add(entry->Get_Club_ID());
    }
    return list->GetCount();
}

int32_t cKT_Comp_Table::Get_Leader_Margin() const {
    const cKT_Comp_Table_Entry* first = Item_At(1);
    const cKT_Comp_Table_Entry* second = Item_At(2);
    if (first == nullptr || second == nullptr) return 0;
    return static_cast<int32_t>(first->Get_Points()) - static_cast<int32_t>(second->Get_Points());
}

int32_t cKT_Comp_Table::Count_Country_Clubs() const {
    constexpr uint16_t COUNTRY = 29;
    int32_t count = 0;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        const cKT_Comp_Table_Entry* entry = Item_At(line);
        if (entry == nullptr) continue;
        const cKT_Club* club = dynamic_cast<const cKT_Club*>(ESYS_ResolveEntity(entry->Get_Club_ID()));
        if (club != nullptr && club->Get_Country_ID().GetItemIndex() == COUNTRY) ++count;
    }
    return count;
}

void cKT_Comp_Table::Split_Halves() {
    if (GetCount() == 0) return;
    // The marks go by line order, so the sort has to come first.
    Sort(SORT_LEAGUE);
    // Rounds down, so the upper half is the smaller one for an odd number: of 7 clubs the first 3
    // get mark 1 and the other 4 get mark 2.
    const int32_t half = GetCount() / 2;
    int32_t i = 0;
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        cKT_Comp_Table_Entry* entry = Item_At(line);
        if (entry == nullptr) continue;
        ++i;
        entry->Set_Split_Mark(i <= half ? 1 : 2);
    }
}

void cKT_Comp_Table::Clear_Split_Marks() {
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        if (cKT_Comp_Table_Entry* entry = Item_At(line)) entry->Set_Split_Mark(0);
    }
}

void cKT_Comp_Table::Shuffle() {
    const int32_t count = GetCount();
    if (count <= 1) return;
    Sort(SORT_STATURE);
    // Swapping a quarter as many pairs as there are clubs leaves much of the stature order in
    // place: 20 clubs get 5 swaps. Two or three clubs get none.
    for (int32_t swap = 0; swap < count / 4; ++swap) {
        const int32_t a = Random_Next() % (count - 1) + 1;
        int32_t b = Random_Next() % (count - 1) + 1;
        while (b == a) b = Random_Next() % (count - 1) + 1;
        cKT_Comp_Table_Entry* first = Item_At(a);
        cKT_Comp_Table_Entry* second = Item_At(b);
        if (first == nullptr || second == nullptr) continue;
        const cKT_Comp_Table_Entry kept = *first;
        *first = *second;
        *second = kept;
    }
}

int32_t cKT_Comp_Table::Add_Result(cKT_Competition* owner, const cKT_Table_Result& result) {
    cKT_Comp_Table_Entry* home = Find_Entry(result.home);
    if (home == nullptr) return 0;
    home->Add_Result(owner, result);
    cKT_Comp_Table_Entry* away = Find_Entry(result.away);
    if (away == nullptr) return 0;
    away->Add_Result(owner, result);
    // Sorted once both clubs have booked the result, so the order reflects the complete match.
    Sort(SORT_LEAGUE);
    // Held at the top: a loaded count may already stand there.
    if (owner != nullptr && owner->booked_results < INT32_MAX) ++owner->booked_results;
    return 1;
}

// The first-year list is not copied, and Clear has dropped this table's own. Lines keep their
// numbers until the final sort.
void cKT_Comp_Table::Copy(const cKT_Comp_Table& source) {
    Clear();
    competition = source.competition;
    if (source.GetCount() == 0) return;
    Make_Room(NAME, source.GetCapacity() - 1);
    for (int32_t line = 1; line <= source.GetHighest(); ++line) {
        const cKT_Comp_Table_Entry* from = source.Item_At(line);
        if (from == nullptr || Create_Item(line) != line) continue;
        Item_At(line)->Copy(*from);
    }
    Sort(SORT_LEAGUE);
}

void cKT_Comp_Table::Assign(const cKT_Comp_Table& source) {
    // Copy clears this table before it reads the source, so copying a table onto itself would lose
    // its lines.
    if (&source != this) Copy(source);
}

void cKT_Comp_Table::Copy_And_Sort(const cKT_Comp_Table& source, int32_t kind) {
    Assign(source);
    Sort(kind);
}

// Starts an empty list even with capacity 0. That differs from having no list: has_first_year is
// set, although no club fits.
void cKT_Comp_Table::Create_First_Year_List(int32_t capacity) {
    first_year.clear();
    first_year_capacity = capacity > 0 ? capacity : 0;
    has_first_year = true;
}

bool cKT_Comp_Table::Add_First_Year_Club(cID club) {
    if (!has_first_year || !Comp_Table_Is_Club_ID(club) || club.GetItemIndex() > cKT_Comp_Table_Entry::MAX_CLUB_INDEX) return false;
    // A club listed twice would take two lines of the table it fills.
    if (std::find(first_year.begin(), first_year.end(), club) != first_year.end()) return false;
    if (static_cast<int32_t>(first_year.size()) >= first_year_capacity) return false;
    first_year.push_back(club);
    return true;
}

// Without an owner, a list or an active competition there is nothing to do, which counts as
// success; 0 is kept for a line that cannot be created.
int32_t cKT_Comp_Table::Fill_From_First_Year_Clubs() {
    if (competition == nullptr || !has_first_year || competition->Is_Active() == 0) return 1;
    const int32_t teams = static_cast<int32_t>(competition->Get_Team_Amount());
    // The shorter of the two decides: 24 listed clubs for 20 teams use the first 20.
    const int32_t count = std::min(static_cast<int32_t>(first_year.size()), teams);
    if ((GetFlags() & COLLECTION_ALLOCATED) == 0) {
        Make_Room(NAME, teams > 0 ? teams : 1);
    } else {
        Delete_All();
    }
    cKT_Comp_Definition_Facts facts;
    const bool defined = competition->Get_Definition(&facts);
    const cID definition = competition->Get_PnP_ID();
    const int32_t format = static_cast<int32_t>(competition->Get_Format());
    for (int32_t i = 0; i < count; ++i) {
        const cID club = first_year[static_cast<size_t>(i)];
        if (!Comp_Table_Is_Club_ID(club)) continue;
        const int32_t line = Alloc_Line();
        if (line <= 0 || Create_Item(line) != line) {
            BPC_ErrorPrintf("Drawing Comp [%s] :: Cant Create Draw Element", competition->Get_Name().c_str());
            return 0;
        }
        Item_At(line)->Set_Club_Index(club.GetItemIndex());
        if (!defined) continue;
        // The order of these tests matters, because a club gets at most one slot from a draw. Bit
        // 14 of flags_a wins over the league, the league over the domestic cup and that over the
        // European cup. When none applies, the club still has its line in the table.
        if ((facts.flags_a & (1u << 14)) != 0) {
            KT_Comp_Services().Set_Club_Competition(club, cKT_Club_Comp_Slot::OTHER, definition, format, 0);
        } else if (format == static_cast<int32_t>(cKT_Competition::FORMAT_LEAGUE) && (facts.flags_b & (1u << 10)) != 0) {
            KT_Comp_Services().Set_Club_Competition(club, cKT_Club_Comp_Slot::LEAGUE, definition, format,
                                                    BPC_Bits(facts.flags_a, 3, 3));
        } else if (facts.domestic_cup) {
            KT_Comp_Services().Set_Club_Competition(club, cKT_Club_Comp_Slot::DOMESTIC_CUP, definition, format, 0);
        } else if (facts.european_cup) {
            KT_Comp_Services().Set_Club_Competition(club, cKT_Club_Comp_Slot::EUROPEAN_CUP, definition, format, 0);
        }
    }
    Sort(SORT_RANDOM);
    return 1;
}

// A plain sum, so the order in which the parts are added does not matter; it wraps around at 32
// bits.
uint32_t cKT_Comp_Table::Calc_Checksum() const {
    uint32_t sum = 0;
    for (const cID& club : first_year) sum += club.GetValue();
    for (int32_t line = 1; line <= GetHighest(); ++line) {
        if (const cKT_Comp_Table_Entry* entry = Item_At(line)) sum += entry->Calc_Checksum();
    }
    return sum;
}
