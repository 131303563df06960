/** @file cKT_Game_Stage_Queries.cpp The definitions' view of their running stages, answered by the game's competition system. */
#include "cKT_Game_Stage_Queries.h"

#include "BPC_TypeIDs.h"
#include "cKT_Comp_System.h"
#include "cKT_Competition.h"
#include "cKT_Fix_System.h"
#include "cKT_Game_Comp_Services.h"
#include "cPnP_Competition.h"

namespace {
void Table_Clubs(const cKT_Comp_Table& table, std::vector<cID>* out) {
    for (int32_t line = 1; line <= table.GetHighest(); ++line) {
        const cID club = table.Get_Club_At(line);
        if (club.GetValue() != 0) out->push_back(club);
    }
}
}  // namespace

// The id's type is checked before its item index is used, because the index alone would pick a
// competition slot for an id of any kind.
cKT_Competition* cKT_Game_Stage_Queries::Find(cID stage) {
    if (KT_Comp_Sys == nullptr || stage.GetTypeIndex() != KTCORE_TYPEID_PDQCompetition) return nullptr;
    return KT_Comp_Sys->Get_Competition(stage.GetItemIndex());
}

cPnP_Stage_Facts cKT_Game_Stage_Queries::Facts_Of(const cKT_Competition& competition) {
    cPnP_Stage_Facts facts;
    facts.id = competition.id;
    facts.definition = competition.definition;
    facts.format = static_cast<int32_t>(competition.Get_Format());
    facts.play_amount = competition.Get_Play_Amount();
    facts.rules = competition.flags;
    // Read from the definition itself: asking the competition would ask the definition for its stages again.
    const cPnP_Competition* definition = cKT_Game_Comp_Services::Find(competition.definition);
    // A pool stage counts as active whatever its definition says; the other formats need a
    // definition that is found and plugged in.
    facts.active = competition.Get_Format() == cKT_Competition::FORMAT_POOL ||
                   (definition != nullptr && definition->Is_Plugged_In());
    return facts;
}

int32_t cKT_Game_Stage_Queries::Get_Stages(cID definition, std::vector<cPnP_Stage_Facts>* out) {
    if (out == nullptr) return 0;
    out->clear();
    if (KT_Comp_Sys == nullptr) return 0;
    // A zero definition id asks for the stages of all definitions, in slot order.
    const bool all = definition.GetValue() == 0;
    for (int32_t index = 1; index <= KT_Comp_Sys->GetHighest(); ++index) {
        const cKT_Competition* competition = KT_Comp_Sys->Get_Competition(index);
        if (competition == nullptr) continue;
        if (all || competition->definition == definition) out->push_back(Facts_Of(*competition));
    }
    return static_cast<int32_t>(out->size());
}

// The return value alone tells whether the stage exists, so facts may be null; when it is false,
// facts is left untouched.
bool cKT_Game_Stage_Queries::Get_Stage(cID stage, cPnP_Stage_Facts* facts) {
    const cKT_Competition* competition = Find(stage);
    if (competition == nullptr) return false;
    if (facts != nullptr) *facts = Facts_Of(*competition);
    return true;
}

void cKT_Game_Stage_Queries::Get_Table_Clubs(cID stage, std::vector<cID>* out) {
    if (out == nullptr) return;
    out->clear();
    if (const cKT_Competition* competition = Find(stage)) Table_Clubs(competition->Get_Table(), out);
}

void cKT_Game_Stage_Queries::Get_First_Year_Clubs(cID stage, std::vector<cID>* out) {
    if (out == nullptr) return;
    out->clear();
    const cKT_Competition* competition = Find(stage);
    if (competition == nullptr) return;
    // A table without a first-year list gives null here, and the output then stays empty.
    if (const std::vector<cID>* first = competition->Get_Table().Get_First_Year_Clubs()) *out = *first;
}

void cKT_Game_Stage_Queries::Get_Active_Table_Clubs(cID stage, std::vector<cID>* out) {
    if (out == nullptr) return;
    out->clear();
    if (cKT_Competition* competition = Find(stage)) Table_Clubs(competition->Get_Active_Table(), out);
}

bool cKT_Game_Stage_Queries::Get_League_Standing(cID stage, cID club, int32_t* position, int32_t* entries,
                                                 int32_t* played) {
    const cKT_Competition* competition = Find(stage);
    if (competition == nullptr) return false;
    // Every match's attendance asks both clubs' places: counted on the table, not on a sorted copy of it.
    const cKT_Comp_Table& table = competition->Get_Table();
    if (!table.League_Place(club, position, entries)) return false;
    // The club's entry is looked up again only for its games: attendance asks the place alone.
    if (played != nullptr) {
        // Games played are not taken from a stored total but added up: 5 won, 2 drawn and 3 lost
        // give 10.
        const cKT_Comp_Table_Entry* entry = table.Find_Club_Entry(club);
        *played = static_cast<int32_t>(entry->Get_Won() + entry->Get_Drawn() + entry->Get_Lost());
    }
    return true;
}

void cKT_Game_Stage_Queries::Clear_Table(cID stage) {
    if (cKT_Competition* competition = Find(stage)) competition->Get_Table().Empty();
}

const char* cKT_Game_Stage_Queries::Get_Format_Name(int32_t format) {
    return cKT_Competition::Get_Format_Name(static_cast<uint32_t>(format));
}

int32_t cKT_Game_Stage_Queries::Get_Fixtures(cID definition, KT_GameTime from, KT_GameTime to, std::vector<cID>* out) {
    if (out == nullptr) return 0;
    out->clear();
    cKT_Fix_Filter filter;
    filter.competition = definition;
    filter.from = from;
    filter.to = to;
    // The filter only points at this local list, so the results must be copied into out before the
    // function returns.
    cBPC_Filter<cID> list;
    filter.list = &list;
    KT_Fixtures().Find_Fixtures(filter);
    out->assign(list.GetItems(), list.GetItems() + list.GetCount());
    return static_cast<int32_t>(out->size());
}

cKT_Game_Stage_Queries& KT_Game_Stage_Queries() {
    // Built on the first call and shared by later ones.
    static cKT_Game_Stage_Queries game;
    return game;
}
