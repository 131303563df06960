/** @file cKT_Game_Comp_Services.cpp What running competitions ask of the definitions, fixtures and calendar, answered by the game. */
#include "cKT_Game_Comp_Services.h"

#include <algorithm>

#include "cKT_Comp_League.h"
#include "cKT_Comp_System.h"
#include "cKT_Competition.h"
#include "cKT_Fix_System.h"
#include "cPnP_Comp_Sys.h"

// The shared lookup for both the services and the queries. It checks only the index, not the ID's
// type, so callers that care about the type test it themselves, as Is_League does.
cPnP_Competition* cKT_Game_Comp_Services::Find(cID definition) {
    if (KT_PnP_Comp_Sys == nullptr || definition.GetItemIndex() == 0) return nullptr;
    return KT_PnP_Comp_Sys->Get(definition.GetItemIndex());
}

int32_t cKT_Game_Comp_Services::Get_Highest_Definition() {
    // 0 lets a loop that starts at index 1 end before its first step.
    return KT_PnP_Comp_Sys != nullptr ? KT_PnP_Comp_Sys->GetHighest() : 0;
}

bool cKT_Game_Comp_Services::Get_Definition(cID definition, cKT_Comp_Definition_Facts* facts) {
    if (!Get_Definition_Flags(definition, facts)) return false;
    // Must follow Get_Definition_Flags, which resets this field to false. Find needs no null test
    // here, as that call has just succeeded with the same ID.
    if (facts != nullptr) facts->table_stage_started = Find(definition)->Has_Table_Stage_Started();
    return true;
}

bool cKT_Game_Comp_Services::Get_Definition_Flags(cID definition, cKT_Comp_Definition_Facts* facts) {
    const cPnP_Competition* found = Find(definition);
    if (found == nullptr) return false;
    if (facts != nullptr) {
        facts->flags_a = found->flags_a;
        facts->flags_b = found->flags_b;
        facts->domestic_cup = found->Is_Domestic_Cup();
        facts->european_cup = found->Is_European_Cup();
        // Not worked out here: a caller that needs the real value has to use Get_Definition.
        facts->table_stage_started = false;
    }
    return true;
}

bool cKT_Game_Comp_Services::Get_Full_Name(cID definition, std::string* name) {
    const cPnP_Competition* found = Find(definition);
    if (found == nullptr) return false;
    // The text is copied into the caller's string, unlike the pointers handed out in the fixture
    // facts.
    if (name != nullptr) *name = found->Get_Full_Name();
    return true;
}

void cKT_Game_Comp_Services::On_Stage_Start(cID definition, cKT_Competition& /*stage*/) {
    if (cPnP_Competition* found = Find(definition)) found->On_Stage_Start();
}

void cKT_Game_Comp_Services::On_Stage_End(cID definition, cKT_Competition& stage) {
    // Only the stage's ID is passed on, so the definition receives no reference to the competition
    // itself.
    if (cPnP_Competition* found = Find(definition)) found->On_Stage_End(stage.id);
}

void cKT_Game_Comp_Services::Set_Main_Competition(cID definition, cID competition) {
    if (cPnP_Competition* found = Find(definition)) found->main_competition = competition;
}

void cKT_Game_Comp_Services::Count_Running_Competition(cID definition) {
    // Each call adds one, so it must be made once per competition; an unknown definition is
    // skipped silently.
    if (cPnP_Competition* found = Find(definition)) ++found->stage_count;
}

void cKT_Game_Comp_Services::Remove_Fixtures(cID competition) {
    // Fixtures are matched by the running competition's index, so a definition's ID would hit the
    // wrong ones.
    KT_Fixtures().Remove_Competition_Fixtures(competition.GetItemIndex());
}

int32_t cKT_Game_Comp_Services::Count_Calendar_Entries(BPC_PackedTime date, const cKT_Competition& competition,
                                                       uint32_t mask) {
    if (KT_Comp_Sys == nullptr) return 0;
    // The calendar takes the date by pointer; it points to this call's own copy.
    return KT_Comp_Sys->Get_Calendar().Count_Entries(&date, competition, mask);
}

int32_t cKT_Game_Comp_Services::Split_League(cKT_Competition& competition) {
    // The cast gives null for any other kind of competition, which then counts as having no split
    // fixtures.
    auto* league = dynamic_cast<cKT_Comp_League*>(&competition);
    return league != nullptr ? league->Split_Fixtures() : 0;
}

int32_t cKT_Game_Comp_Services::List_Replay_Days(cID definition, std::vector<cKT_Calendar_Entry*>* out) {
    if (KT_Comp_Sys == nullptr || out == nullptr || definition.GetItemIndex() == 0) return 0;
    // Entries already in out are kept and left unsorted. With 2 present and 3 found, sorting
    // starts at position 2 and the result is 3.
    const size_t first = out->size();
    for (int32_t index = 1; index <= KT_Comp_Sys->GetHighest(); ++index) {
        const cKT_Competition* competition = KT_Comp_Sys->Get_Competition(index);
        // The search goes on after a match, because several running competitions can share one
        // definition; empty slots are skipped.
        if (competition == nullptr || competition->definition != definition) continue;
        cBPC_Filter<cKT_Comp_Day_Entry*> days;
        KT_Comp_Sys->Get_Calendar().List_Replay_Days(&days, competition->id);
        for (int32_t n = 0; n < days.GetCount(); ++n) out->push_back(days.GetAt(n));
    }
    // Several competitions of the definition: calendar order over all of them.
    std::stable_sort(out->begin() + static_cast<std::ptrdiff_t>(first), out->end(),
                     [](const cKT_Calendar_Entry* a, const cKT_Calendar_Entry* b) { return a->day_index < b->day_index; });
    return static_cast<int32_t>(out->size() - first);
}

cKT_Game_Comp_Services& KT_Game_Comp_Services() {
    static cKT_Game_Comp_Services game;
    return game;
}
