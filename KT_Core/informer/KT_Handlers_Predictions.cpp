/** @file KT_Handlers_Predictions.cpp League predictions: a club's place in its table against the place its strength promises. */
#include "KT_Handlers_Predictions.h"

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Handler_Blocks.h"
#include "cKT_Club.h"
#include "cKT_Comp_System.h"
#include "cKT_Comp_Table.h"
#include "cKT_Competition.h"
#include "cKT_Text_Context.h"
#include "cKT_TransferList.h"

namespace {

using namespace kt_handler;

using Out = cKT_ISMessageTemplate**;

enum Manager_Use { MANAGER_UNUSED, MANAGER_SHOWN, MANAGER_REQUIRED };

// One member of the family; its 27 templates run from `first` by outcome group, kind and variant.
struct Prediction {
    int32_t first;
    int32_t place_base;  // the place is place_base + R mod place_span in league order; span 0: near the bottom
    int32_t place_span;
    int32_t below_place;  // the strength place is compared with the place less this
    Manager_Use manager;
    int32_t number_offset;  // shown as d plus this; -1: not shown
    int32_t delay_span;     // the template's delay becomes 1 + R mod this; 0: untouched
};

constexpr Prediction TOP_THREE{1232, 1, 3, 1, MANAGER_UNUSED, -1, 0};
constexpr Prediction FIFTH_SIXTH{1259, 5, 2, 1, MANAGER_UNUSED, -1, 7};
constexpr Prediction SEVENTH_TO_NINTH{1286, 7, 3, 1, MANAGER_SHOWN, -1, 14};
constexpr Prediction TOP_FOUR{1313, 1, 4, 1, MANAGER_REQUIRED, 1, 3};
constexpr Prediction FOURTH_TO_EIGHTH{1340, 4, 5, 4, MANAGER_REQUIRED, 4, 4};
constexpr Prediction NEAR_BOTTOM{1367, 0, 0, 0, MANAGER_REQUIRED, -1, 5};

constexpr int32_t GROUP_RUN = 9;
constexpr int32_t KIND_RUN = 3;
constexpr int32_t BOTTOM_DRAW_SPAN = 6;

cKT_Competition* Competition_Of(cID id) {
    if (!Is_Typed(id, KTCORE_TYPEID_PDQCompetition) || KT_Comp_Sys == nullptr) return nullptr;
    return KT_Comp_Sys->Get_Competition(id.GetItemIndex());
}

// Near the bottom: a place from the end of the competition's own table, as many places up as a draw says.
// False for a table of one club, which has no place above its last.
bool Bottom_Place(int32_t clubs, int32_t* place) {
    const int32_t first_draw = Random_Next();
    int32_t up = 1 + first_draw % BOTTOM_DRAW_SPAN;
    if (clubs <= BOTTOM_DRAW_SPAN) {
        if (clubs <= 1) return false;
        up = 1 + Random_Next() % (clubs - 1);
    }
    *place = clubs - up;
    return true;
}

int32_t Kind_Offset(int32_t kind) { return kind == 0 ? 0 : kind == 1 ? KIND_RUN : 2 * KIND_RUN; }

int32_t Group_Of(int32_t d) { return d > 0 ? 0 : d <= -2 ? 1 : 2; }

template <const Prediction& TYPE>
int32_t Predict(const KT_MessageArgs& args, Out out) {
    const cKT_Competition* competition = Competition_Of(Argument(args, 1));
    if (competition == nullptr) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    const int32_t league = competition->Get_PnP_ID().GetItemIndex();
    tokens.league_1 = league;
    const cKT_Comp_Table& own = competition->Get_Table();
    if (own.GetCount() <= 0) return REFUSE_DERIVED;

    // The copy is sorted in league order as it is made.
    cKT_Comp_Table by_league;
    by_league.Copy(own);
    int32_t place = 0;
    cID club;
    if (TYPE.place_span > 0) {
        place = TYPE.place_base + Random_Next() % TYPE.place_span;
        club = by_league.Get_Club_At(place);
    } else {
        if (!Bottom_Place(by_league.GetCount(), &place)) return REFUSE_DERIVED;
        club = own.Get_Club_At(place);
    }
    const cKT_Club* object = Is_Club(club) ? KT_Find_Club(club) : nullptr;
    if (object == nullptr) return REFUSE_DERIVED;

    cKT_Comp_Table by_rating;
    by_rating.Copy(own);
    by_rating.Sort(cKT_Comp_Table::SORT_RATING);
    const int32_t d = by_rating.Get_Position(club) - (place - TYPE.below_place);
    const int32_t offset = GROUP_RUN * Group_Of(d) + Kind_Offset(Argument_Value(args, 2));

    tokens.clubs[0] = club;
    tokens.league_1 = league;
    const cID manager = object->staff.manager;
    const bool managed = Is_Manager(manager);
    if (TYPE.manager != MANAGER_UNUSED) tokens.manager = manager;
    if (TYPE.manager == MANAGER_REQUIRED && !managed) return REFUSE_DERIVED;
    if (TYPE.number_offset >= 0) {
        tokens.numbers[0] = d + TYPE.number_offset;
        tokens.ordinal = d + TYPE.number_offset;
    }

    int32_t line = TYPE.first + offset + Random_Next() % KIND_RUN;
    // The last wording of the seventh-to-ninth family speaks to the club's manager.
    if (&TYPE == &SEVENTH_TO_NINTH && !managed && line == TYPE.first + 26) line = TYPE.first + 25;
    cKT_ISMessageTemplate* drawn = Fixed(line);
    // Written onto the template itself: later messages drawn from it keep this delay.
    if (TYPE.delay_span > 0) {
        const int32_t delay = 1 + Random_Next() % TYPE.delay_span;
        if (drawn != nullptr) drawn->Delay_Days = delay;
    }
    return Accept(drawn, out);
}

}  // namespace

void KT_Register_Prediction_Handlers() {
    cKT_InformerSystem::Set_Handler(1232, Predict<TOP_THREE>);
    cKT_InformerSystem::Set_Handler(1259, Predict<FIFTH_SIXTH>);
    cKT_InformerSystem::Set_Handler(1286, Predict<SEVENTH_TO_NINTH>);
    cKT_InformerSystem::Set_Handler(1313, Predict<TOP_FOUR>);
    cKT_InformerSystem::Set_Handler(1340, Predict<FOURTH_TO_EIGHTH>);
    cKT_InformerSystem::Set_Handler(1367, Predict<NEAR_BOTTOM>);
}
