/** @file KT_Handlers_Standing.cpp The board's and the league's word on where a club stands: expectations, praise by strength, league records and leaders. */
#include "KT_Handlers_Standing.h"

#include <cstddef>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Handler_Blocks.h"
#include "KT_PnP_Lookups.h"
#include "cKT_Club.h"
#include "cKT_Comp_Table.h"
#include "cKT_Competition.h"
#include "cKT_Fix_System.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Interface_User.h"
#include "cKT_NG_Manager.h"
#include "cKT_Text_Context.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {

using namespace kt_handler;
using Out = cKT_ISMessageTemplate**;

// Answers message types about a club's standing by choosing a template number and filling the
// shared text context with the clubs, league, manager and figures that go with it.
// KT_Register_Standing_Handlers binds message types to the handlers; a handler reads its
// arguments, looks up the club's object, competition or table, and leaves with a refusal code when
// a lookup fails or through Accept with the chosen template. Tokens are written along the way, so
// a refused message may leave some slots already changed. The strength praise first asks
// KT_User_Strength_Rank for the user's place, and Cup_Result posts a second message of its own
// before filling its slots.
constexpr int32_t REFUSE_NO_USER_CLUB = 6;
// Must stay equal to the type registered with Ranked_Praise<3>, because Cup_Result posts this
// number to reach that handler.
constexpr int32_t CUP_PRAISE = 481;

cKT_Text_Context& Tokens() { return KT_Text_Context(); }

// Gives back a default ID when the club has no manager object; callers test for item index 0 to
// detect that case.
cID Manager_Object_ID(cID club) {
    cID id;
    if (const cKT_NG_Manager* manager = Club_Manager_Object(club)) manager->Get_ID(&id);
    return id;
}

bool Standing_Is_League_Or_Cup(cID id) { return Is_League(id) || Is_Cup(id); }

// --- Praise measured against the club's strength.

struct Standing_Rank_Row {
    // The message type of the row. Ranked_Praise also compares it with 451, 481 and 507 to decide
    // which extra tokens to fill.
    int32_t type;
    int32_t top;  // ranks 1..top take the first set
    // Only the first first_count entries are real template numbers. The 451 row lists two, so its
    // third slot is zero and must stay outside the draw.
    int32_t first_set[3];
    int32_t first_count;
    int32_t second_set[3];
    int32_t second_count;
};

// The position of a row is its identity: Ranked_Praise<3> uses the fourth row, which is type 481.
// A row inserted in the middle would shift the later ones away from their registrations, so add
// new rows at the end or renumber the registrations too.
constexpr Standing_Rank_Row STANDING_RANK_ROWS[] = {
    {451, 3, {451, 452}, 2, {454, 455, 456}, 3}, {469, 4, {469, 470, 471}, 3, {472, 473, 474}, 3},
    {475, 6, {475, 476, 477}, 3, {478, 479, 480}, 3}, {481, 4, {481, 482, 483}, 3, {484, 485, 486}, 3},
    {487, 6, {487, 488, 489}, 3, {490, 491, 492}, 3}, {493, 6, {493, 494, 495}, 3, {496, 497, 498}, 3},
    {507, 4, {507, 508, 509}, 3, {510, 511, 512}, 3},
};

// Draws from the first set when the user's club ranks from 1 to the row's top, otherwise from the
// second. With row 0 (type 451, top 3), rank 3 draws from 451 and 452, while rank 4 draws from
// 454, 455 and 456.
template <size_t ROW>
int32_t Ranked_Praise(const KT_MessageArgs& args, Out out) {
    const Standing_Rank_Row& row = STANDING_RANK_ROWS[ROW];
    int32_t rank = -1;
    // A nonzero answer is a refusal code and is passed on unchanged, before any token has been
    // written.
    if (const int32_t refused = KT_User_Strength_Rank(&rank)) return refused;
    const cID user_club = Get_User_Club_ID(nullptr);
    cKT_Text_Context& tokens = Tokens();
    // Just three types need more than the rank: 451 names the user's own league and club, while
    // 481 and 507 take a competition from argument 1 and insist that it is a cup or a league
    // respectively.
    if (row.type == 451) {
        tokens.league_1 = Club_League(user_club).GetItemIndex();
        tokens.clubs[0] = user_club;
    } else if (row.type == 481) {
        tokens.competition = Argument(args, 1).GetItemIndex();
        if (!Is_Cup(Argument(args, 1))) return REFUSE_CUP;
    } else if (row.type == 507) {
        tokens.league_1 = Argument(args, 1).GetItemIndex();
        if (!Is_League(Argument(args, 1))) return REFUSE_LEAGUE;
    }
    // The lower bound matters: a club absent from the ranking has -1, which would otherwise pass
    // the test against top and earn the first set.
    if (rank >= 1 && rank <= row.top) return Accept(Draw_List(row.first_set, row.first_count), out);
    return Accept(Draw_List(row.second_set, row.second_count), out);
}

// --- The club in its competition.

enum Season_Kind : int32_t { LEAGUE_ENDED = 60, PLACED = 63, POINTS = 64 };

// Runs the checks common to types 60, 63 and 64 (club, its object, the competition's definition,
// the running competition, a linked league or cup, a manager), then compiles in just the branch
// for KIND. The enum values equal the message types.
template <Season_Kind KIND>
int32_t Club_In_Competition(const KT_MessageArgs& args, Out out) {
    const cID club = Argument(args, 1);
    if (!Is_Club(club)) return REFUSE_CLUB;
    cKT_Text_Context& tokens = Tokens();
    tokens.clubs[0] = club;
    const cKT_Club* object = Club_Object_Of(club);
    if (object == nullptr) return REFUSE_DERIVED;
    const int32_t index = object->competition.GetItemIndex();
    const cPnP_Competition* definition = Definition_At(index);
    if (definition == nullptr) return REFUSE_DERIVED;
    const cKT_Competition* running = KT_Get_Running_Competition(index);
    if (running == nullptr) return REFUSE_DERIVED;
    // The ended-league message follows the definition's second link and the other two its first.
    // The link must be a league or cup even where the chosen template ends up not naming it, as
    // with 60, 61 and 115.
    const cID linked = KIND == LEAGUE_ENDED ? definition->second_link : definition->first_link;
    if (!Standing_Is_League_Or_Cup(linked)) return REFUSE_DERIVED;
    const cID manager = Manager_Object_ID(club);
    if (manager.GetItemIndex() == 0) return REFUSE_DERIVED;
    tokens.manager = manager;
    // This is the club's own competition; template 62 and the PLACED branch overwrite it with the
    // linked one further down.
    tokens.league_1 = object->competition.GetItemIndex();
    const cKT_Comp_Table& table = running->Get_Table();
    if constexpr (KIND == LEAGUE_ENDED) {
        const cKT_Comp_Table_Entry* entry = table.Find_Entry(club);
        if (entry == nullptr) return REFUSE_DERIVED;
        // Drawn before the winless test on purpose of order: the random stream moves on by one
        // whether or not the value is used. Moving it below the test would change later draws for
        // winless clubs.
        const int32_t r = Random_Next();
        // A club without a win gets 115 with no figure set, whatever was drawn.
        if (entry->Get_Won() == 0) return Accept(Fixed(115), out);
        // The remainder picks both the template and its figures: a draw of 7 leaves 1, so template
        // 61 goes out with the number of wins.
        switch (r % 3) {
            case 0: tokens.numbers[0] = static_cast<int32_t>(entry->Get_Points()); return Accept(Fixed(60), out);
            case 1: tokens.numbers[0] = static_cast<int32_t>(entry->Get_Won()); return Accept(Fixed(61), out);
            default:
                // Template 62 speaks of the linked competition and carries two figures, defeats
                // first and matches played second.
                tokens.league_1 = linked.GetItemIndex();
                tokens.numbers[0] = static_cast<int32_t>(entry->Get_Lost());
                tokens.numbers[1] = static_cast<int32_t>(entry->Get_Played());
                return Accept(Fixed(62), out);
        }
    } else if constexpr (KIND == PLACED) {
        tokens.league_1 = linked.GetItemIndex();
        const int32_t position = table.Get_Position(club);
        // The place goes into two slots, as a plain number and as an ordinal, and both come from
        // the same table lookup.
        tokens.numbers[0] = position;
        tokens.ordinal = position;
        const cKT_Comp_Table_Entry* entry = table.Find_Entry(club);
        if (entry == nullptr) return REFUSE_DERIVED;
        tokens.numbers[1] = static_cast<int32_t>(entry->Get_Points());
        // Without a place or a point there is nothing to say.
        if (position == 0 || entry->Get_Points() == 0) return Accept(nullptr, out);
        return Accept(Fixed(63), out);
    } else {
        // Here league_1 keeps the club's own competition and the linked one takes the second slot,
        // unlike the PLACED branch, which replaces the first.
        tokens.league_2 = linked.GetItemIndex();
        const cKT_Comp_Table_Entry* entry = table.Find_Entry(club);
        if (entry == nullptr) return REFUSE_DERIVED;
        tokens.numbers[0] = static_cast<int32_t>(entry->Get_Points());
        return Accept(Fixed(64), out);
    }
}

// Joins the club's record so far with its next opponent in the same competition. It needs a table
// entry, a manager and a fixture still to come, and refuses when one of them is lacking.
int32_t Next_After_End(const KT_MessageArgs& args, Out out) {  // 57
    const cID club = Argument(args, 1);
    if (!Is_Club(club)) return REFUSE_CLUB;
    cKT_Text_Context& tokens = Tokens();
    tokens.clubs[0] = club;
    const cKT_Club* object = Club_Object_Of(club);
    // A missing club object is turned into a null running competition, so the single check below
    // covers both cases and object can be dereferenced later on.
    const cKT_Competition* running =
        object != nullptr ? KT_Get_Running_Competition(object->competition.GetItemIndex()) : nullptr;
    if (running == nullptr) return REFUSE_LEAGUE;
    const cKT_Comp_Table_Entry* entry = running->Get_Table().Find_Entry(club);
    if (entry == nullptr) return REFUSE_DERIVED;
    const cID manager = Manager_Object_ID(club);
    if (manager.GetItemIndex() == 0) return REFUSE_DERIVED;
    tokens.manager = manager;
    // The fixture search takes the competition's full ID from the running competition, which keeps
    // matches in other competitions out of the result.
    cID competition;
    running->Get_ID(&competition);
    const cKT_Fix* next = KT_Fixtures().Get_Next_Fixture(club, competition);
    if (next == nullptr) return REFUSE_FIXTURE;
    const cID opponent = next->Get_Opponent_ID(club);
    if (!Is_Club(opponent)) return REFUSE_FIXTURE;
    tokens.clubs[1] = opponent;
    tokens.league_1 = object->competition.GetItemIndex();
    // An unbeaten club gets 116 and returns before Random_Next, so this path skips the draw below.
    if (entry->Get_Lost() == 0) return Accept(Fixed(116), out);
    switch (Random_Next() % 3) {
        case 0: tokens.numbers[0] = static_cast<int32_t>(entry->Get_Lost()); return Accept(Fixed(57), out);
        case 1: tokens.numbers[0] = static_cast<int32_t>(entry->Get_Points()); return Accept(Fixed(58), out);
        // Template 59 is chosen for the remaining third and sets no number, so numbers[0] is not
        // written on this path.
        default: return Accept(Fixed(59), out);
    }
}

// Checks the poster's claim again when the message is made: the club must hold place 1 in its
// running competition's table at that moment, or the message is refused.
int32_t League_Leader(const KT_MessageArgs& args, Out out) {  // 70
    const cID club = Argument(args, 1);
    if (!Is_Club(club)) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = Tokens();
    tokens.clubs[0] = club;
    tokens.numbers[0] = Argument_Value(args, 2);
    const cKT_Club* object = Club_Object_Of(club);
    if (object == nullptr) return REFUSE_DERIVED;
    tokens.league_1 = object->competition.GetItemIndex();
    const cKT_Competition* running = Active_Running_Competition(object->competition.GetItemIndex());
    if (running == nullptr || running->Get_Table().Get_Position(club) != 1) return REFUSE_DERIVED;
    return Accept(Draw_Pair(70, 71), out);
}

// Starts from a competition instead of a club and reads the leader out of the table, so the club
// named is whichever holds first place when the handler runs.
int32_t Competition_Leader(const KT_MessageArgs& args, Out out) {  // 204
    const cID competition = Argument(args, 1);
    cKT_Text_Context& tokens = Tokens();
    tokens.league_1 = competition.GetItemIndex();
    const cKT_Competition* running = Active_Running_Competition(competition.GetItemIndex());
    if (running == nullptr) return REFUSE_DERIVED;
    // Table places count from 1, so 1 is the leader.
    const cID leader = running->Get_Table().Get_Club_At(1);
    if (!Is_Club(leader)) return REFUSE_DERIVED;
    tokens.clubs[0] = leader;
    const cID manager = Club_Manager(leader);
    if (!Is_Manager(manager)) return REFUSE_DERIVED;
    tokens.manager = manager;
    return Accept(Draw_Run(204, 5), out);
}

// The user's club hears its chairman's praise (481) first; that message clears the slots, so this one's are
// written only after it is made.
int32_t Cup_Result(const KT_MessageArgs& args, Out out) {  // 52
    const cID club = Argument(args, 1);
    if (!Is_Club(club)) return REFUSE_DERIVED;
    const cID competition = Argument(args, 2);
    if (Definition_At(competition.GetItemIndex()) == nullptr) return REFUSE_DERIVED;
    const cID other = Argument(args, 3);
    const cKT_NG_Manager* manager = Club_Manager_Object(club);
    if (manager == nullptr) return REFUSE_DERIVED;
    // The manager's ID is copied into a local here because the tokens can be filled only after the
    // praise has been posted.
    cID manager_id;
    manager->Get_ID(&manager_id);
    if (manager->Is_User() != 0) {
        // The praise handler reads this single entry as its argument 1 and refuses it unless it is
        // a cup.
        const cID praise_args[1] = {competition};
        KT_Informer_Queries().Add_Message(cID(KTCORE_TYPEID_Chairman, club.GetItemIndex()), CUP_PRAISE, praise_args, 1);
    }
    cKT_Text_Context& tokens = Tokens();
    tokens.clubs[0] = club;
    tokens.competition = competition.GetItemIndex();
    tokens.clubs[1] = other;
    tokens.manager = manager_id;
    return Accept(Draw_Run(52, 3), out);
}

// --- The other standing messages.

int32_t Club_Manager_League(const KT_MessageArgs& args, Out out) {  // 65
    const cID club = Argument(args, 1);
    if (!Is_Club(club)) return REFUSE_CLUB;
    cKT_Text_Context& tokens = Tokens();
    tokens.clubs[0] = club;
    const cID manager = Manager_Object_ID(club);
    if (manager.GetItemIndex() == 0) return REFUSE_DERIVED;
    tokens.manager = manager;
    tokens.league_1 = Club_League(club).GetItemIndex();
    return Accept(Fixed(65), out);
}

int32_t Club_Stepped(const KT_MessageArgs& args, Out out) {  // 66
    if (!Take_Club(args, 1)) return REFUSE_DERIVED;
    // The value is dropped, but the call advances the random stream before the pair is drawn;
    // removing it would change this draw and those after it.
    Random_Next();
    return Accept(Draw_Pair(66, 67), out);
}

int32_t Club_Country(const KT_MessageArgs& args, Out out) {  // 340
    if (!Take_Club(args, 1)) return REFUSE_DERIVED;
    const cKT_Club* object = Club_Object_Of(Argument(args, 1));
    // A missing club object yields a default ID, leaving the type check below to decide both
    // cases.
    const cID country = object != nullptr ? object->Get_Country_ID() : cID();
    if (!Is_Typed(country, KTCORE_TYPEID_Country)) return REFUSE_DERIVED;
    Tokens().country = country;
    return Accept(Draw_Run(340, 3), out);
}

// Needs no arguments, since club and league are both found from the user.
int32_t User_League_Ended(const KT_MessageArgs& /*args*/, Out out) {  // 516
    const cID club = Get_User_Club_ID(nullptr);
    if (!Is_Club(club)) return REFUSE_DERIVED;
    Tokens().clubs[0] = club;
    const cID league = Club_League(club);
    if (!Is_League(league)) return REFUSE_DERIVED;
    Tokens().league_1 = league.GetItemIndex();
    return Accept(Draw_Run(516, 3), out);
}

int32_t Club_Pair_Money(const KT_MessageArgs& args, Out out) {  // 553
    if (!Take_Club(args, 1)) return REFUSE_DERIVED;
    const cID other = Argument(args, 2);
    if (!Is_Club(other)) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = Tokens();
    tokens.clubs[1] = other;
    tokens.money = Argument_Value(args, 3);
    // The league named is that of the second club, not of the first.
    const cID league = Club_League(other);
    if (!Is_League(league)) return REFUSE_DERIVED;
    tokens.league_1 = league.GetItemIndex();
    return Accept(Draw_Run(553, 3), out);
}

// TYPE is both the message type and the first of its three templates. Registrations therefore go
// up in steps of 3: 810 covers 810 to 812, and 813 begins the next run.
template <int32_t TYPE>
int32_t Expected_Position(const KT_MessageArgs& args, Out out) {  // 810-834
    Tokens().league_1 = Argument(args, 1).GetItemIndex();
    return Accept(Draw_Run(TYPE, 3), out);
}

// The top of a table: two clubs; 1478 adds the number the poster left with the inbox.
template <int32_t TYPE>
int32_t Top_Of_Table(const KT_MessageArgs& args, Out out) {  // 1475, 1478
    if (!Take_Club(args, 1)) return REFUSE_CLUB;
    const cID other = Argument(args, 2);
    if (!Is_Club(other)) return REFUSE_CLUB;
    cKT_Text_Context& tokens = Tokens();
    tokens.clubs[1] = other;
    const cKT_Club* object = Club_Object_Of(Argument(args, 1));
    if (object == nullptr) return REFUSE_DERIVED;
    tokens.league_1 = object->competition.GetItemIndex();
    // Decided at compile time, so type 1475 never reads the inbox or writes numbers[0].
    if constexpr (TYPE == 1478) {
        const cKT_InformerSystem* inbox = KT_Handler_Inbox();
        // Without an inbox the number falls back to 0 and the message still goes ahead.
        tokens.numbers[0] = inbox != nullptr ? inbox->Get_Stored_Number() : 0;
    }
    return Accept(Draw_Run(TYPE, 3), out);
}

}  // namespace

// Also serves as a plain check that a ranking exists, because rank may be null. On a refusal *rank
// is left untouched, which is why a caller should set it beforehand.
int32_t KT_User_Strength_Rank(int32_t* rank) {
    const cID user_club = Get_User_Club_ID(nullptr);
    const cKT_Club* club = Club_Object_Of(user_club);
    if (club == nullptr) return REFUSE_NO_USER_CLUB;
    const cKT_Competition* running = Active_Running_Competition(club->competition.GetItemIndex());
    if (running == nullptr) return REFUSE_NO_USER_CLUB;
    // The competition's own table keeps its order; the ranking sorts a copy.
    cKT_Comp_Table by_strength;
    // Sorts the saved last-year table, not the current one, so results of the running season do
    // not enter the rank.
    by_strength.Copy_And_Sort(running->Get_Last_Year_Table(), cKT_Comp_Table::SORT_RATING);
    if (rank != nullptr) *rank = by_strength.Get_Position(user_club);
    return ACCEPTED;
}

// Binds message types to handlers. Where a handler is a template, its argument has to agree with
// the number beside it: a row index for Ranked_Praise, the type itself for Expected_Position and
// Top_Of_Table.
void KT_Register_Standing_Handlers() {
    cKT_InformerSystem::Set_Handler(451, Ranked_Praise<0>);
    cKT_InformerSystem::Set_Handler(469, Ranked_Praise<1>);
    cKT_InformerSystem::Set_Handler(475, Ranked_Praise<2>);
    cKT_InformerSystem::Set_Handler(481, Ranked_Praise<3>);
    cKT_InformerSystem::Set_Handler(487, Ranked_Praise<4>);
    cKT_InformerSystem::Set_Handler(493, Ranked_Praise<5>);
    cKT_InformerSystem::Set_Handler(507, Ranked_Praise<6>);
    cKT_InformerSystem::Set_Handler(60, Club_In_Competition<LEAGUE_ENDED>);
    cKT_InformerSystem::Set_Handler(63, Club_In_Competition<PLACED>);
    cKT_InformerSystem::Set_Handler(64, Club_In_Competition<POINTS>);
    cKT_InformerSystem::Set_Handler(57, Next_After_End);
    cKT_InformerSystem::Set_Handler(70, League_Leader);
    cKT_InformerSystem::Set_Handler(204, Competition_Leader);
    cKT_InformerSystem::Set_Handler(52, Cup_Result);
    cKT_InformerSystem::Set_Handler(65, Club_Manager_League);
    cKT_InformerSystem::Set_Handler(66, Club_Stepped);
    cKT_InformerSystem::Set_Handler(340, Club_Country);
    cKT_InformerSystem::Set_Handler(516, User_League_Ended);
    cKT_InformerSystem::Set_Handler(553, Club_Pair_Money);
    cKT_InformerSystem::Set_Handler(701, kt_handler::Club_Run<701, 3>);
    cKT_InformerSystem::Set_Handler(810, Expected_Position<810>);
    cKT_InformerSystem::Set_Handler(813, Expected_Position<813>);
    cKT_InformerSystem::Set_Handler(816, Expected_Position<816>);
    cKT_InformerSystem::Set_Handler(819, Expected_Position<819>);
    cKT_InformerSystem::Set_Handler(822, Expected_Position<822>);
    cKT_InformerSystem::Set_Handler(825, Expected_Position<825>);
    cKT_InformerSystem::Set_Handler(828, Expected_Position<828>);
    cKT_InformerSystem::Set_Handler(831, Expected_Position<831>);
    cKT_InformerSystem::Set_Handler(834, Expected_Position<834>);
    cKT_InformerSystem::Set_Handler(1475, Top_Of_Table<1475>);
    cKT_InformerSystem::Set_Handler(1478, Top_Of_Table<1478>);
}
