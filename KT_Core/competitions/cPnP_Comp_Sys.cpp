/** @file cPnP_Comp_Sys.cpp The plugged-in competition definitions: competitions.bin, plugging in, the finders. */
#include "cPnP_Comp_Sys.h"

#include <algorithm>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Asset_Files.h"
#include "cBPC_AssetFile.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Comp_Table.h"
#include "cPnP_Stage_Queries.h"
#include "kt_core.h"

// Loads the competition definitions from fixed-size records into a collection keyed by definition
// index, and answers questions about them. Load_File clears everything, creates and fills one
// definition per record, and sets the loaded flag once the whole file has gone in. The finders
// then walk the indexes from 1 to the highest, pass over gaps and filter by type, country and
// plugged-in state. What is being played comes from the stage queries, which the finders ask about
// a definition's main competition or its stages. Two free functions at the end answer European
// questions about a club without using the collection.
cPnP_Comp_Sys* KT_PnP_Comp_Sys = nullptr;

namespace {

constexpr const char* FILE_NAME = "competitions.bin";

// An ID of another type, or a country with index 0, turns the filter off, so the finders then list
// the definitions of all countries.
bool Is_Country_Filter(cID country) {
    return country.GetItemIndex() != 0 && country.GetTypeIndex() == KTCORE_TYPEID_Country;
}

bool Main_Stage(const cPnP_Competition& definition, cPnP_Stage_Facts* facts) {
    return KT_PnP_Stage_Queries().Get_Stage(definition.main_competition, facts);
}

// The list sized for every definition; false when there is nothing to list.
bool Prepare(cBPC_Filter<cID>* list, int32_t count) {
    if (list == nullptr) return false;
    // Cleared before the count is tested, so a caller's old results do not survive a query that
    // finds nothing. The room asked for covers every definition, which no filtered result can
    // exceed.
    list->Clear();
    return count > 0 && list->Allocate(nullptr, count);
}

}  // namespace

cPnP_Comp_Sys::cPnP_Comp_Sys() : steps(KT_PnP_Default_Season_Steps()) {}

cPnP_Comp_Sys::~cPnP_Comp_Sys() {
    Clear();
    // Another collection may have become the shared one by now, so the pointer is reset only if it
    // still names this object.
    if (KT_PnP_Comp_Sys == this) KT_PnP_Comp_Sys = nullptr;
}

int32_t cPnP_Comp_Sys::Create() { return Create_Fixed(NAME, ITEM_COUNT); }

void cPnP_Comp_Sys::Clear() {
    loaded = 0;
    cKT_Collection<cPnP_Competition>::Clear();
    marks.clear();
    // Clearing a vector keeps its storage; the shrink asks for that memory to be given back too.
    marks.shrink_to_fit();
    work.clear();
    work.shrink_to_fit();
    form.reset();
}

int32_t cPnP_Comp_Sys::PnP_Initialise() { return Load_File(KT_Assets_File(FILE_NAME).c_str()); }

int32_t cPnP_Comp_Sys::Load_File(const char* path) {
    // Starting from empty means a load that fails at the file leaves no definitions of an earlier
    // load behind and the loaded flag at 0.
    Clear();
    cBPC_AssetFile file;
    if (!file.Load(path, cPnP_Competition::RECORD_SIZE)) {
        if (file.IsMissing()) {
            BPC_ErrorPrintf("Cant load the binaries for the competition system");
            return BPC_SETERROR(BPC_ERR_GENERIC);
        }
        BPC_ErrorPrintf("Comp Sys Error: [%s] refused: %s", path != nullptr ? path : "", file.Why());
        return BPC_SETERROR(BPC_ERR_FILE);
    }
    if (Create() != BPC_ERR_OK && BPC_ISFATAL()) {
        BPC_ErrorPrintf("Comp Sys Error: Cant initialise the Collection");
        return BPC_SETERROR(BPC_ERR_GENERIC);
    }
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        cBPC_Reader reader = file.Record(i);
        uint8_t record[cPnP_Competition::RECORD_SIZE] = {};
        reader.CopyBytes("record", record, sizeof record);
        const uint32_t kind_word = BPC_GetU32(record + 16);
        // The low two bits give the type, where 2 is a cup and any other value a league, and the
        // next seven give the index, so it cannot pass 127. A kind word of 22 is binary 10110:
        // type 2 and index 5, hence cup 5.
        const uint16_t type = BPC_Bits(kind_word, 0, 2) == 2 ? KTCORE_TYPEID_Cup : KTCORE_TYPEID_League;
        const uint16_t index = static_cast<uint16_t>(BPC_Bits(kind_word, 2, 7));
        // Must be read before Create_Definition, which may fill the line itself. Afterwards a line
        // that was taken could not be told from one just filled.
        const bool taken = Item_At(index) != nullptr;
        cPnP_Competition* definition = reader.Failed() ? nullptr : Create_Definition(cID(type, index));
        if (definition == nullptr) {
            BPC_ErrorPrintf("Comp Sys Error: Cant create competition");
            Clear();
            return BPC_SETERROR(BPC_ERR_GENERIC);
        }
        // Compared by pointer, as the line may hold an earlier record's definition with the same
        // index.
        const bool stored = Item_At(index) == definition;
        if (definition->D32_Initialise(record) != BPC_ERR_OK && BPC_ISFATAL()) {
            BPC_ErrorPrintf("Comp Sys Error: Cant D32 Initialise the competition");
            // Clear reaches only what the collection holds, so a definition left outside it has to
            // be deleted separately.
            if (!stored) delete definition;
            Clear();
            return BPC_SETERROR(BPC_ERR_GENERIC);
        }
        if (stored) continue;
        // The collection does not own a definition it could not store.
        delete definition;
        // Two cases arrive here. If the index was already taken, the first definition stays, this
        // one is dropped and the load goes on. If the line was free and still did not take it, the
        // collection cannot hold that index and the whole load is given up.
        if (!taken) {
            BPC_ErrorPrintf("Comp Sys Error: record %u names definition %d, which the collection cannot hold", i,
                            index);
            Clear();
            return BPC_SETERROR(BPC_ERR_FILE);
        }
    }
    // Sized to the collection's capacity so that each index it can hold has a mark. Until then the
    // vector is empty and Is_Marked answers false.
    marks.assign(static_cast<size_t>(GetCapacity()), 0);
    loaded = 1;
    return BPC_Error().GetCurrent();
}

// Check whether the definition was stored by comparing it with Item_At, since a non-null result
// does not prove it. The report here covers a line that is already occupied; a definition refused
// with its line still empty is returned without one, and Load_File reports that case.
cPnP_Competition* cPnP_Comp_Sys::Create_Definition(cID id) {
    auto* definition = new (std::nothrow) cPnP_Competition();
    if (definition == nullptr) return nullptr;
    definition->Set_ID(id);
    const int32_t index = id.GetItemIndex();
    if (Insert_At(definition, index) == NO_LINE && Item_At(index) != nullptr) {
        BPC_ErrorPrintf("Cant add competition to the Comp System [%d]", index);
    }
    return definition;
}

bool cPnP_Comp_Sys::Is_Marked(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < marks.size() && marks[static_cast<size_t>(index)] != 0;
}

// Records the choice twice, as a flag in the definition and as a mark by index. An index beyond
// the marks, as before a load, still gets the flag.
void cPnP_Comp_Sys::Mark(cPnP_Competition* definition) {
    definition->flags_a |= cPnP_Competition::A_PLUGGED_IN;
    const size_t index = definition->Get_Index();
    if (index < marks.size()) marks[index] = 1;
}

// Goes by the plugged-in flag in the definition and not by the marks.
int32_t cPnP_Comp_Sys::FS_Search_All(cFS_Form* form) {
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        cPnP_Competition* definition = Get(index);
        if (definition != nullptr && definition->Is_Plugged_In()) definition->FS_Search(form);
    }
    return 1;
}

int32_t cPnP_Comp_Sys::Get_Cups(cBPC_Filter<cID>* list, cID country) {
    if (!Prepare(list, GetCount())) return 0;
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cPnP_Competition* definition = Get(index);
        if (definition == nullptr || !definition->Is_Cup_Type()) continue;
        if (Is_Country_Filter(country) && definition->country != country) continue;
        list->Add(definition->id);
    }
    return list->GetCount();
}

int32_t cPnP_Comp_Sys::Get_Leagues(cBPC_Filter<cID>* list, cID country, bool only_running) {
    if (!Prepare(list, GetCount())) return 0;
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cPnP_Competition* definition = Get(index);
        if (definition == nullptr || definition->Is_Cup_Type()) continue;
        if (Is_Country_Filter(country) && definition->country != country) continue;
        if (only_running) {
            cPnP_Stage_Facts main;
            // A league whose main competition cannot be found is left out along with those that
            // have no play amount or are not active.
            if (!Main_Stage(*definition, &main) || main.play_amount == 0 || !main.active) continue;
        }
        list->Add(definition->id);
    }
    return list->GetCount();
}

int32_t cPnP_Comp_Sys::Get_Country_Definitions(cID country, bool plugged_only, cBPC_Filter<cID>* list) {
    if (!Prepare(list, GetCount())) return 0;
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cPnP_Competition* definition = Get(index);
        if (definition == nullptr) continue;
        if (Is_Country_Filter(country) && definition->country != country) continue;
        if (plugged_only) {
            if (!definition->Is_Plugged_In()) continue;
            cPnP_Stage_Facts main;
            // Cups pass once they are plugged in, as the table test is for leagues. Unlike
            // Get_Leagues with `only_running`, this does not ask that the main competition be
            // active.
            if (!definition->Is_Cup_Type() && (!Main_Stage(*definition, &main) || main.play_amount == 0)) continue;
        }
        list->Add(definition->id);
    }
    return list->GetCount();
}

int32_t cPnP_Comp_Sys::Get_European_Tournaments(cBPC_Filter<cID>* list) {
    if (!Prepare(list, GetCount())) return 0;
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cPnP_Competition* definition = Get(index);
        if (definition != nullptr && definition->Is_European_Tournament()) list->Add(definition->id);
    }
    return list->GetCount();
}

// Leagues without an active table are skipped, so the answer is also 1 when no league is running.
// The first empty table settles it as 0.
int32_t cPnP_Comp_Sys::Are_League_Tables_Filled() {
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cPnP_Competition* definition = Get(index);
        if (definition == nullptr || definition->Is_Cup_Type()) continue;
        cPnP_Stage_Facts main;
        if (!Main_Stage(*definition, &main) || main.play_amount == 0 || !main.active) continue;
        std::vector<cID> clubs;
        KT_PnP_Stage_Queries().Get_Table_Clubs(main.id, &clubs);
        if (clubs.empty()) return 0;
    }
    return 1;
}

// Looks through the table clubs of each stage of every European definition and stops at the first
// match, whether or not the definition is plugged in or the stage active.
int32_t cPnP_Comp_Sys::Is_Club_In_European_Tournament(cID club) {
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cPnP_Competition* definition = Get(index);
        if (definition == nullptr || !definition->Is_European_Tournament()) continue;
        std::vector<cPnP_Stage_Facts> stages;
        KT_PnP_Stage_Queries().Get_Stages(definition->id, &stages);
        for (const cPnP_Stage_Facts& stage : stages) {
            std::vector<cID> clubs;
            KT_PnP_Stage_Queries().Get_Table_Clubs(stage.id, &clubs);
            if (std::find(clubs.begin(), clubs.end(), club) != clubs.end()) return 1;
        }
    }
    return 0;
}

// Goes by the stages' own European rule bit, not by the definitions, so it does not depend on
// competitions.bin having been loaded into the collection.
int32_t Is_Club_In_European_Competition(cID club) {
    if (club.GetTypeIndex() != KTCORE_TYPEID_Club || club.GetItemIndex() == 0) return 0;
    std::vector<cPnP_Stage_Facts> stages;
    KT_PnP_Stage_Queries().Get_Stages(cID(), &stages);
    for (const cPnP_Stage_Facts& stage : stages) {
        if ((stage.rules & KT_STAGE_RULE_EUROPEAN) != 0 && KT_PnP_Stage_Holds(stage, club)) return 1;
    }
    return 0;
}

// Looks the club's index up in two fixed lists and reads no results or tables, so the answer does
// not change as a season is played. Club 10 gives 2, club 43 gives 1 and club 4 gives 0. No index
// is in both lists; if one were added to both, the first search would win and return 2.
int32_t Is_Club_Qualified_For_Europe(cID club) {
    static constexpr uint16_t TWO[] = {1,   3,   10,  15,  99,  106, 142, 145, 150, 180,
                                       185, 186, 235, 239, 244, 263, 283, 294, 296, 297};
    static constexpr uint16_t ONE[] = {2,   6,   9,   43,  139, 140, 152, 189, 192,
                                       208, 236, 258, 282, 288, 308, 896, 943, 950};
    if (club.GetTypeIndex() != KTCORE_TYPEID_Club || club.GetItemIndex() == 0) return 0;
    const uint16_t index = club.GetItemIndex();
    if (std::find(std::begin(TWO), std::end(TWO), index) != std::end(TWO)) return 2;
    if (std::find(std::begin(ONE), std::end(ONE), index) != std::end(ONE)) return 1;
    return 0;
}
