/** @file KT_Handlers_Cup_Draw.cpp The draw messages: the user's opponent, the pairings of a stage, the semi-finals and a final's favourite. */
#include "KT_Handlers_Cup_Draw.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Handler_Blocks.h"
#include "cBPC_Filter.h"
#include "cKT_Club.h"
#include "cKT_Comp_Table.h"
#include "cKT_Competition.h"
#include "cKT_Interface_User.h"
#include "cKT_Text_Context.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {

using namespace kt_handler;
using Out = cKT_ISMessageTemplate**;

// Final_Pairing returns this when the id has the right type but no running competition stands
// behind it; an id of another type gets REFUSE_CUP.
constexpr int32_t REFUSE_NO_COMPETITION = 11;
// Length of one row of wordings in Final_Pairing: three situations with three wordings each.
constexpr int32_t NINE = 9;

// The stage codes the draws name.
constexpr int32_t STAGE_LEAGUE = 1;
// These names and the bare 14, 15 and 16 in the other stage tables are the same codes, so a change
// here must be made there too.
constexpr int32_t STAGE_QUARTER = 14;
constexpr int32_t STAGE_SEMI_FINAL = 15;
constexpr int32_t STAGE_FINAL = 16;

cKT_Text_Context& Cup_Draw_Tokens() { return KT_Text_Context(); }

// A club without an object rates 0, so it sorts behind every club with a positive rating instead
// of failing.
uint32_t Cup_Draw_Rating_Of(cID club) {
    const cKT_Club* object = Club_Object_Of(club);
    return object != nullptr ? object->rating : 0u;
}

// Strongest first by the stored rating; equals keep their order.
void Sort_By_Rating(std::vector<cID>& clubs) {
    std::stable_sort(clubs.begin(), clubs.end(), [](cID a, cID b) { return Cup_Draw_Rating_Of(a) > Cup_Draw_Rating_Of(b); });
}

cPnP_Competition* Definition_Of(const cKT_Competition& running) {
    return Definition_At(running.Get_PnP_ID().GetItemIndex());
}

// A null definition counts as domestic. A true result therefore also guarantees that the pointer
// may be dereferenced, which Drawn_Against relies on.
bool Is_International(const cPnP_Competition* definition) {
    return definition != nullptr && definition->Is_European_Tournament();
}

// --- 1030: the user's club drawn against a club.

struct Stage_Row {
    int32_t stage;
    // Domestic rows fill only the first entry and leave the second 0; the rows of the two
    // tournaments use both as a list of separate wordings.
    int32_t list[2];  // a domestic row runs list[0]..list[0]+2
};

// Each entry starts three consecutive ids, so stage 14 draws from 1048, 1049 and 1050.
constexpr Stage_Row DOMESTIC_ROWS[] = {{5, {1030}},  {6, {1033}},  {7, {1036}},  {8, {1039}},  {9, {1042}},
                                       {10, {1045}}, {14, {1048}}, {15, {1051}}, {16, {1054}}};
// Stages without a row, such as 6 here, make Drawn_Against refuse the message.
constexpr Stage_Row SECOND_ROWS[] = {{STAGE_LEAGUE, {1732, 1733}}, {5, {1057, 1058}},  {7, {1061, 1062}},
                                     {8, {1063, 1064}},            {14, {1065, 1066}}, {15, {1067, 1068}},
                                     {16, {1069, 1070}}};
constexpr Stage_Row FIRST_ROWS[] = {{STAGE_LEAGUE, {1073, 1074}},
                                    {6, {1075, 1076}},
                                    {STAGE_QUARTER, {1077, 1078}},
                                    {STAGE_SEMI_FINAL, {1079, 1079}},
                                    {STAGE_FINAL, {1081, 1082}}};

// The table's length is deduced from the array, so rows can be added without touching a count.
// Null means the stage has no wording, and the caller must test for it.
template <size_t N>
const Stage_Row* Row_For(const Stage_Row (&rows)[N], int32_t stage) {
    for (const Stage_Row& row : rows)
        if (row.stage == stage) return &row;
    return nullptr;
}

// Club1-Club3 from the group's table in its order, the user's club and (for the first tournament) ids that are
// no club's left out; a short group leaves the slots after it empty.
void Name_Group(const cKT_Competition& running, cID user_club, bool clubs_only) {
    cBPC_Filter<cID> ids;
    running.Get_Table().Get_Club_IDs(&ids);
    cKT_Text_Context& tokens = Cup_Draw_Tokens();
    int32_t named = 0;
    // For a table of X, the user's club, an id that is no club's, and Y, the slots become X, Y and
    // empty with clubs_only, but X, that id and Y without it.
    for (int32_t i = 0; i < ids.GetCount() && named < 3; ++i) {
        const cID id = ids.GetItems()[i];
        if (id == user_club || (clubs_only && !Is_Club(id))) continue;
        tokens.clubs[named++] = id;
    }
    // Clearing the rest keeps clubs from an earlier message out of a short group's text.
    for (; named < 3; ++named) tokens.clubs[named] = cID();
}

// Argument 1 is the opponent and argument 2 the running competition. Tokens are written as the
// checks proceed, so a refused message can leave some of them changed.
int32_t Drawn_Against(const KT_MessageArgs& args, Out out) {  // 1030
    const cID user_club = Get_User_Club_ID(nullptr);
    if (!Is_Club(user_club)) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = Cup_Draw_Tokens();
    tokens.clubs[1] = user_club;
    const cID opponent = Argument(args, 1);
    if (!Is_Club(opponent)) return REFUSE_DERIVED;
    tokens.clubs[0] = opponent;
    const cKT_Club* other = Club_Object_Of(opponent);
    if (other == nullptr) return REFUSE_DERIVED;
    const cID competition = Argument(args, 2);
    // The type is tested first because the item index alone does not tell a running competition
    // from another kind of object.
    const cKT_Competition* running = competition.GetTypeIndex() == KTCORE_TYPEID_PDQCompetition
                                         ? Running_Competition_At(competition.GetItemIndex())
                                         : nullptr;
    if (running == nullptr) return REFUSE_DERIVED;
    const cKT_Club* mine = Club_Object_Of(user_club);
    if (mine == nullptr) return REFUSE_DERIVED;
    tokens.competition = running->Get_PnP_ID().GetItemIndex();
    // The league and country are the opponent's, while the stadium is that of the user's club.
    tokens.league_1 = other->competition.GetItemIndex();
    tokens.stadium = mine->stadium;
    tokens.country = other->Get_Country_ID();

    const cPnP_Competition* definition = Definition_Of(*running);
    // The running competition's format doubles as the stage code that the row tables are searched
    // by.
    const int32_t stage = static_cast<int32_t>(running->Get_Format());
    if (!Is_International(definition)) {
        const Stage_Row* row = Row_For(DOMESTIC_ROWS, stage);
        if (row == nullptr) return REFUSE_DERIVED;
        return Accept(Draw_Run(row->list[0], 3), out);
    }
    const uint16_t index = definition->Get_Index();
    // Only the two international tournaments have wordings of their own.
    if (index != cPnP_Competition::EUROPEAN_A && index != cPnP_Competition::EUROPEAN_B) return REFUSE_DERIVED;
    const bool second = index == cPnP_Competition::EUROPEAN_B;
    const Stage_Row* row = second ? Row_For(SECOND_ROWS, stage) : Row_For(FIRST_ROWS, stage);
    if (row == nullptr) return REFUSE_DERIVED;
    // Name_Group overwrites all three club slots, so at this stage the opponent and the user's
    // club written above give way to the group's other clubs. Only the EUROPEAN_A tournament skips
    // ids that are no club's.
    if (stage == STAGE_LEAGUE) Name_Group(*running, user_club, !second);
    return Accept(Draw_List(row->list, 2), out);
}

// --- 1430 and 1439: the clubs of a definition's current stage.

struct Nine {
    // Each field is the first of nine consecutive ids, laid out as three rows of three wordings.
    int32_t domestic;
    int32_t first;   // tournament 31
    int32_t second;  // tournament 32
};

// The first of the nine wordings for the definition; 0 for an international one with none.
int32_t Nine_First(const cPnP_Competition& definition, const Nine& nine) {
    if (!definition.Is_European_Tournament()) return nine.domestic;
    if (definition.Get_Index() == cPnP_Competition::EUROPEAN_A) return nine.first;
    if (definition.Get_Index() == cPnP_Competition::EUROPEAN_B) return nine.second;
    return 0;
}

// The definition argument 1 names, with Competition written and the clubs of its current stage; null when it
// names none.
const cPnP_Competition* Stage_Of_Argument(const KT_MessageArgs& args, std::vector<cID>* clubs) {
    const cPnP_Competition* definition = Definition_At(Argument(args, 1).GetItemIndex());
    if (definition == nullptr) return nullptr;
    Cup_Draw_Tokens().competition = definition->Get_Index();
    // The list is filled in the definition's own order; both callers sort it before they pick by
    // position.
    definition->Get_Stage_Clubs(definition->current_stage, clubs);
    return definition;
}

int32_t Stage_Pairing(const KT_MessageArgs& args, Out out) {  // 1430
    std::vector<cID> clubs;
    const cPnP_Competition* definition = Stage_Of_Argument(args, &clubs);
    if (definition == nullptr) return REFUSE_DERIVED;
    Sort_By_Rating(clubs);
    cKT_Text_Context& tokens = Cup_Draw_Tokens();
    // The mask leaves only 0, 4, 8 or 12, so the club named is the strongest, fifth, ninth or
    // thirteenth by rating.
    const int32_t k = Random_Next() & 12;
    // A stage shorter than the drawn position ends in a refusal: with 8 clubs, 0 and 4 can be used
    // while 8 and 12 cannot.
    if (k >= static_cast<int32_t>(clubs.size())) {
        BPC_ErrorPrintf("FILTER ERROR: Indexing with Bad ID [%d]", k);
        return REFUSE_DERIVED;
    }
    const cID club = clubs[static_cast<size_t>(k)];
    tokens.clubs[0] = club;
    tokens.manager = Club_Manager(club);
    // Position 0 takes the first three wordings, 12 the last three, and 4 and 8 share the middle
    // ones. A domestic draw of 12 thus gives 1436 to 1438.
    const int32_t row = k == 0 ? 0 : (k == 12 ? 2 : 1);
    const int32_t first = Nine_First(*definition, {1430, 1394, 1412});
    if (first == 0) return REFUSE_DERIVED;
    return Accept(Fetch(first + 3 * row + Random_Next() % 3), out);
}

int32_t Semi_Final_Draw(const KT_MessageArgs& args, Out out) {  // 1439
    std::vector<cID> clubs;
    const cPnP_Competition* definition = Stage_Of_Argument(args, &clubs);
    if (definition == nullptr) return REFUSE_DERIVED;
    // The fixed positions below reach index 3, so anything but four clubs is refused before they
    // are used.
    if (clubs.size() != 4) return REFUSE_CUP;
    Sort_By_Rating(clubs);
    const int32_t first = Nine_First(*definition, {1439, 1403, 1421});
    if (first == 0) return REFUSE_DERIVED;
    // The same number picks the club and its row of wordings, which keeps the text matched to the
    // club's strength: row 2 names the weakest and, for a domestic cup, uses 1445 to 1447.
    const int32_t row = Random_Next() % 3;
    // The second strongest is never named.
    static constexpr size_t NAMED[] = {0, 2, 3};
    const cID club = clubs[NAMED[row]];
    const cKT_Club* object = Club_Object_Of(club);
    if (object == nullptr) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = Cup_Draw_Tokens();
    tokens.clubs[0] = club;
    tokens.manager = object->staff.manager;
    tokens.stadium = object->stadium;
    int32_t chosen = first + 3 * row + Random_Next() % 3;
    // These two wordings name the manager.
    if (!Is_Manager(tokens.manager)) {
        // Without a manager the choice moves to a neighbour in the same row, 1422 to 1423 and 1447
        // to 1446, so the wording still suits the club.
        if (chosen == 1422) ++chosen;
        if (chosen == 1447) --chosen;
    }
    return Accept(Fetch(chosen), out);
}

// --- 1466: two clubs paired, the favourite by rating.

int32_t Final_Pairing(const KT_MessageArgs& args, Out out) {  // 1466
    const cID competition = Argument(args, 1);
    if (competition.GetTypeIndex() != KTCORE_TYPEID_PDQCompetition) return REFUSE_CUP;
    const cKT_Competition* running = Running_Competition_At(competition.GetItemIndex());
    if (running == nullptr) return REFUSE_NO_COMPETITION;
    cKT_Text_Context& tokens = Cup_Draw_Tokens();
    tokens.competition = running->Get_PnP_ID().GetItemIndex();
    // Sorting works on a local table, so the running competition is read but its own order is not
    // rearranged.
    cKT_Comp_Table by_strength;
    by_strength.Copy_And_Sort(running->Get_Table(), cKT_Comp_Table::SORT_RATING);
    cBPC_Filter<cID> ids;
    if (by_strength.Get_Club_IDs(&ids) != 2) return REFUSE_DERIVED;
    const cID a = ids.GetItems()[0];
    const cID b = ids.GetItems()[1];
    // Both clubs need a manager, since either may be the one named first.
    if (Club_Manager(a).GetItemIndex() == 0 || Club_Manager(b).GetItemIndex() == 0) return REFUSE_DERIVED;
    const cID manager_a = Club_Manager_Slot(a);
    const cID manager_b = Club_Manager_Slot(b);
    // One line for each tournament and one for the rest. In a line, the first three wordings are
    // for close ratings, the next three name a first and the last three name b first.
    static constexpr int32_t NINES[3][NINE] = {
        {1454, 1455, 1456, 1448, 1449, 1450, 1451, 1452, 1453},
        {1463, 1464, 1465, 1457, 1458, 1459, 1460, 1461, 1462},
        {1472, 1473, 1474, 1466, 1467, 1468, 1469, 1470, 1471},
    };
    const uint16_t index = running->Get_PnP_ID().GetItemIndex();
    const int32_t* table = index == cPnP_Competition::EUROPEAN_A   ? NINES[0]
                           : index == cPnP_Competition::EUROPEAN_B ? NINES[1]
                                                                   : NINES[2];
    // The ratings are unsigned, so they are cast before subtracting; 77 minus 80 would otherwise
    // wrap to a huge number instead of -3.
    const int32_t difference = static_cast<int32_t>(Cup_Draw_Rating_Of(b)) - static_cast<int32_t>(Cup_Draw_Rating_Of(a));
    int32_t row = 0;
    // Ratings of 80 and 78 stay in row 0, while 80 and 77 go to row 1 or 2 by a second draw. That
    // extra number is used only when the gap exceeds 2.
    if (std::abs(difference) > 2) row = Random_Next() % 2 != 0 ? 1 : 2;
    // Row 2 swaps the clubs and takes the manager from b too, so the manager always belongs to the
    // club in the first slot.
    const bool b_first = row == 2;
    tokens.clubs[0] = b_first ? b : a;
    tokens.manager = b_first ? manager_b : manager_a;
    tokens.clubs[1] = b_first ? a : b;
    // For a domestic final in row 2, a draw of 1 reads entry 7, which is 1470.
    return Accept(Fetch(table[3 * row + Random_Next() % 3]), out);
}

}  // namespace

// The registered number is the message type, not necessarily the template sent: type 1430 can also
// produce 1394 to 1402 or 1412 to 1420.
void KT_Register_Cup_Draw_Handlers() {
    cKT_InformerSystem::Set_Handler(1030, Drawn_Against);
    cKT_InformerSystem::Set_Handler(1430, Stage_Pairing);
    cKT_InformerSystem::Set_Handler(1439, Semi_Final_Draw);
    cKT_InformerSystem::Set_Handler(1466, Final_Pairing);
}
