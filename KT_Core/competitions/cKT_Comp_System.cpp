/** @file cKT_Comp_System.cpp The competition system: its lifetime, the day stage, the season end, the question table and the lookups. */
#include "cKT_Comp_System.h"

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cKT_Competition.h"
#include "cKT_Fix_System.h"
#include "kt_core.h"

cKT_Comp_System* KT_Comp_Sys = nullptr;
// A lambda without captures converts to this plain function pointer, so another function can
// replace it before a table is made. Create_Question_Table calls it and ignores its result.
int32_t (*KT_Comp_Question_Registrar)(cKT_Comp_System& system) = [](cKT_Comp_System& system) {
    return system.Register_Questions();
};

cKT_Comp_System::cKT_Comp_System() { KT_Comp_Sys = this; }

// The pointer is reset only while it still names this object, because a system constructed later
// takes it over and must keep it when this one goes.
cKT_Comp_System::~cKT_Comp_System() {
    Clear();
    if (KT_Comp_Sys == this) KT_Comp_Sys = nullptr;
}

int32_t cKT_Comp_System::Create(int32_t count) { return Create_Fixed(NAME, count); }

void cKT_Comp_System::Clear() {
    value = 0;
    cKT_Collection<cKT_Comp_Base>::Clear();
    // The fixture system is uninstalled before reset() deletes it, otherwise KT_Fixtures() would
    // go on answering with a destroyed object. One installed by someone else stays in place.
    if (fixtures != nullptr && &KT_Fixtures() == fixtures.get()) KT_Set_Fixtures(nullptr);
    fixtures.reset();
    questions.clear();
    calendar.Reset();
}

int32_t cKT_Comp_System::Kickstart_Competitions() {
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        cKT_Competition* competition = Get_Competition(index);
        if (competition == nullptr) continue;
        cKT_Comp_Table& table = competition->Get_Table();
        table.Set_Competition(competition);
        // An inactive competition skips the fill, so its last-year table below becomes a sorted
        // copy of whatever its table already holds.
        if (competition->Is_Active() != 0) table.Fill_From_First_Year_Clubs();
        cKT_Comp_Table& last = competition->Get_Last_Year_Table();
        last.Empty();
        last.Copy_And_Sort(table, cKT_Comp_Table::SORT_LEAGUE);
        last.Set_Competition(competition);
        // Tested after the copy, so the competition that met the fatal error has gone through
        // every step, while those at higher indexes stay untouched.
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_Comp_System::Process_Day() {
    const BPC_PackedTime today = KT_Game_Core != nullptr ? KT_Game_Core->clock.packed_now : 0;
    // The fixtures get their turn before any node does, and a fatal error here returns with no
    // node processed. Without a running core the day passed on is 0.
    KT_Fixtures().Prepare_Next_Day(today);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        cKT_Comp_Base* node = Item_At(index);
        if (node == nullptr) continue;
        node->Process_Day(today);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_Comp_System::Season_End() {
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        cKT_Competition* competition = Get_Competition(index);
        if (competition == nullptr) continue;
        competition->Get_Table().Empty();
        competition->Remove_Fixtures();
    }
    if (KT_Game_Core != nullptr) KT_Game_Core->players.Clear_Season_Stats();
    return 1;
}

int32_t cKT_Comp_System::Create_Question_Table(int32_t count) {
    // assign() drops every earlier entry, so the registrar meets only empty slots and a second
    // call does not trip over the first one's questions. A negative count gives an empty table.
    questions.assign(static_cast<size_t>(count > 0 ? count : 0), nullptr);
    if (KT_Comp_Question_Registrar != nullptr) KT_Comp_Question_Registrar(*this);
    return 1;
}

int32_t cKT_Comp_System::Register_Question(int32_t number, KT_Comp_Question question) {
    // With the usual 22 entries, 0 to 21 pass. The negative test has to come before the cast to
    // size_t, which would turn -1 into a huge index.
    if (number < 0 || number >= Get_Question_Count()) {
        BPC_ErrorPrintf("PDQ Question Sys:Trying to register Function with bad QUESTION_TYPE");
        return 0;
    }
    // The first function registered for a number stays; a later one is reported and dropped.
    if (questions[static_cast<size_t>(number)] != nullptr) {
        BPC_ErrorPrintf("PDQ Question Sys:Trying to register Function in an already taken slot");
        return 0;
    }
    questions[static_cast<size_t>(number)] = question;
    return 1;
}

KT_Comp_Question cKT_Comp_System::Get_Question(int32_t number) const {
    if (number < 0 || number >= Get_Question_Count()) return nullptr;
    return questions[static_cast<size_t>(number)];
}

// Walks the nodes upwards from 1, so ids are added in node index order. The walk ends at the first
// Add that returns false, and the result is the list's own count, not the number of matches.
template <typename Test>
int32_t cKT_Comp_System::List_Competitions(cBPC_Filter<cID>* list, Test test) const {
    for (int32_t index = 1; index <= GetHighest(); ++index) {
        const cKT_Competition* competition = Get_Competition(index);
        if (competition != nullptr && test(*competition) && !list->Add(competition->id)) break;
    }
    return list->GetCount();
}

int32_t cKT_Comp_System::Get_European_Competitions(cBPC_Filter<cID>* list) const {
    if (list == nullptr) return 0;
    // Each index yields at most one id, so a highest index of 200 asks for 203 places and the
    // matches cannot outnumber them.
    list->Reallocate(GetHighest() + 3);
    return List_Competitions(list, [](const cKT_Competition& c) { return c.Has_State(cKT_Competition::EUROPEAN); });
}

int32_t cKT_Comp_System::Get_Stage_Competitions(uint32_t format, cID definition, cBPC_Filter<cID>* list) const {
    if (list == nullptr || definition.GetTypeIndex() == 0 || definition.GetItemIndex() == 0) return 0;
    list->Reallocate(STAGE_LIST_SIZE);
    // Definitions are compared by item index alone; the type part of the id only has to be
    // non-zero.
    return List_Competitions(list, [&](const cKT_Competition& c) {
        return c.definition.GetItemIndex() == definition.GetItemIndex() && c.Get_Format() == format;
    });
}

int32_t cKT_Comp_System::Get_Competitions(cBPC_Filter<cID>* list, cID definition) const {
    if (list == nullptr || definition.GetTypeIndex() == 0 || definition.GetItemIndex() == 0) return 0;
    list->Reallocate(DEFINITION_LIST_SIZE);
    return List_Competitions(
        list, [&](const cKT_Competition& c) { return c.definition.GetItemIndex() == definition.GetItemIndex(); });
}
