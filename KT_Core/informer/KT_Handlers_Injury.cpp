/** @file KT_Handlers_Injury.cpp The messages of a player's body and record: injuries, bans, awards, physio reports, retirements. */
#include "KT_Handlers_Injury.h"

#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_Handler_Blocks.h"
#include "cKT_Ban.h"
#include "cKT_Club.h"
#include "cKT_Competition.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_InformerSystem.h"
#include "cKT_Player.h"
#include "cKT_Text_Context.h"
#include "cKT_TransferList.h"
#include "kt_core.h"

namespace {

using namespace kt_handler;

// A day is 24 * 60 minutes, so 4320 remaining minutes are 3 days.
constexpr int32_t INJURY_MINUTES_PER_DAY = 1440;
constexpr int32_t MINUTES_PER_MONTH = 43200;  // whole 30-day months

// The values double as row numbers into the PAIRS tables of Match_Injury and Other_Injury and are
// what KT_Injury_Length_Class returns, so the order here and the order of those rows must change
// together.
enum Length : int32_t { IN_DAYS = 0, IN_WEEKS = 1, IN_MONTHS = 2 };

// Turns the stored float into whole minutes from 0 to INT32_MAX. The test is written as "not
// greater than zero" so that a NaN, which fails every such comparison, also ends as 0.
int32_t Remaining_Minutes(const cKT_Player& player) {
    const float remaining = player.Get_Injury().remaining;
    // A damaged record may hold anything; beyond the 32-bit range it is simply very long.
    if (!(remaining > 0.0f)) return 0;
    // 2147483520 is the largest float below 2^31. Casting a float beyond the int32_t range is
    // undefined, so anything from there up is pinned to INT32_MAX instead of being cast.
    return remaining >= 2147483520.0f ? INT32_MAX : static_cast<int32_t>(remaining);
}

// Gives the home club unless that is the club asked about, and then the away club. A club that
// plays on neither side therefore gets the home club back.
cID Opponent(const cKT_Fix& fixture, cID club) {
    const cID home = fixture.Get_Home_Club_ID();
    return home != club ? home : fixture.Get_Away_Club_ID();
}

// The token holds only the item index of the league, not its full cID.
void Set_League(cKT_Text_Context& tokens, cID league) { tokens.league_1 = league.GetItemIndex(); }

// The checks types 34 and 36 share; Person1, Club1, Manager and Number1 written when they pass.
int32_t Injured_Player(const KT_MessageArgs& args, int32_t* length) {
    const cID player = Argument(args, 1);
    if (!Is_Player(player)) return REFUSE_PLAYER;
    const cKT_Player* object = Player_Object(player);
    if (object == nullptr) return REFUSE_DERIVED;
    const cID club = Player_Club(player);
    if (!Is_Club(club)) return REFUSE_CLUB;
    const cID manager = Club_Manager(club);
    const uint16_t kind = manager.GetTypeIndex();
    // A club may be run by a computer manager or by the user, so both types pass. A wrong type has
    // its own refusal code, while a right type with index 0 is refused as derived.
    if (kind != KTCORE_TYPEID_Manager && kind != KTCORE_TYPEID_User) return REFUSE_MANAGER_TYPE;
    if (manager.GetItemIndex() == 0) return REFUSE_DERIVED;
    // Tokens are written only from here on, so a refusal above leaves the shared text context as
    // it was.
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.manager = manager;
    tokens.players[0] = player;
    tokens.clubs[0] = club;
    *length = KT_Injury_Length_Class(Remaining_Minutes(*object), &tokens.numbers[0]);
    return ACCEPTED;
}

int32_t Match_Injury(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    // Drawn before anything is checked: a refused message still moves the stream on.
    const int32_t r = Random_Next();
    // Injured_Player tests the player again, but testing here first makes a message with both a
    // bad player and a bad fixture report the player.
    if (!Is_Player(Argument(args, 1))) return REFUSE_PLAYER;
    // A missing second argument ends as a null fixture and is refused just like an unknown one.
    const cKT_Fix* fixture = Argument_Set(args, 2) ? KT_Fixtures().Get_Fixture(Argument(args, 2)) : nullptr;
    if (fixture == nullptr) return REFUSE_FIXTURE;
    int32_t length = IN_DAYS;
    if (const int32_t refused = Injured_Player(args, &length); refused != ACCEPTED) return refused;
    cKT_Text_Context& tokens = KT_Text_Context();
    // Needs Club1, which Injured_Player has just filled in.
    tokens.clubs[1] = Opponent(*fixture, tokens.clubs[0]);
    // An injury counted in months puts the opponent into Club1 as well, so both club tokens name
    // the same club. This has to follow the line above, which still reads the player's own club
    // from Club1.
    if (length == IN_MONTHS) tokens.clubs[0] = tokens.clubs[1];
    // The row is the length class and the column the parity of the number drawn at the top. With
    // 21 days left the class is weeks, so an even r fetches 94 and an odd r 97. The index needs r
    // to be non-negative.
    static constexpr int32_t PAIRS[3][2] = {{34, 35}, {94, 97}, {95, 98}};
    return Accept(Fetch(PAIRS[length][r % 2]), out);
}

// The counterpart of Match_Injury without a fixture: Club2 is not written, and the text is drawn
// only after the checks have passed.
int32_t Other_Injury(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    int32_t length = IN_DAYS;
    if (const int32_t refused = Injured_Player(args, &length); refused != ACCEPTED) return refused;
    static constexpr int32_t PAIRS[3][2] = {{36, 37}, {100, 103}, {101, 104}};
    return Accept(Draw_Pair(PAIRS[length][0], PAIRS[length][1]), out);
}

// Writes tokens as it goes, so a refusal can leave the player, the number and the club behind in
// the shared context.
int32_t Long_Injury(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID player = Argument(args, 1);
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = player;
    const cKT_Player* object = Player_Object(player);
    if (object == nullptr) return REFUSE_PLAYER;
    // Counts 30-day months, unlike KT_Injury_Length_Class, which counts four weeks to a month: 84
    // days are 2 months here and 3 there. Less than 30 days gives 0.
    tokens.numbers[0] = Remaining_Minutes(*object) / MINUTES_PER_MONTH;
    tokens.clubs[0] = Club_Of(player);
    if (!Is_Club(tokens.clubs[0])) return REFUSE_CLUB;
    const cKT_Club* club = Club_Object_Of(player);
    // Without a club object there is no manager to name, so the draw is skipped for the one text
    // 200 and the manager token is not written.
    if (club == nullptr) return Accept(Fixed(200), out);
    tokens.manager = club->staff.manager;
    if (!Is_Manager(tokens.manager)) return REFUSE_DERIVED;
    static constexpr int32_t LIST[] = {199, 200, 201};
    return Accept(Draw_List(LIST), out);
}

// TYPE is both the registered type and the text used, with no variants to draw from. All lookups
// come before the first token is written, so a refused ban leaves the context unchanged.
template <int32_t TYPE>
int32_t Ban(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID player = Argument(args, 1);
    const cKT_Player* object = Player_Object(player);
    if (object == nullptr) return REFUSE_PLAYER;
    const cID club = Player_Club(player);
    if (!Is_Club(club)) return REFUSE_DERIVED;
    const cID league = Club_League(club);
    const cID manager = Club_Manager(club);
    if (!Is_Manager(manager)) return REFUSE_DERIVED;
    // The league itself is not checked; a league without a running competition is refused here.
    const cKT_Competition* running = Running_Competition(league);
    if (running == nullptr) return REFUSE_DERIVED;
    cID competition;
    running->Get_ID(&competition);
    // The search is limited to the league's own competition, so Club2 is the next league opponent
    // even if a fixture in another competition comes sooner.
    const cKT_Fix* next = KT_Fixtures().Get_Next_Fixture(club, competition);
    if (next == nullptr) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.clubs[1] = Opponent(*next, club);
    tokens.players[0] = player;
    Set_League(tokens, league);
    tokens.manager = manager;
    tokens.clubs[0] = club;
    const cKT_Ban& ban = object->Get_Ban();
    // Number1 is the count of matches and Number2 the count of yellow cards, both from the local
    // part of the ban record.
    tokens.numbers[0] = static_cast<int32_t>(ban.Read(cKT_Ban::LOCAL_MATCHES));
    tokens.numbers[1] = static_cast<int32_t>(ban.Read(cKT_Ban::LOCAL_YELLOW_CARDS));
    return Accept(Fixed(TYPE), out);
}

// The month the monthly award is for: the one before the game date's.
int32_t Previous_Month() {
    const uint32_t month = KT_Game_Core != nullptr ? Packed_Month(KT_Game_Core->clock.packed_now) : 1;
    // May (5) gives 4 and January (1) wraps to 12. A month of 0 or above 12 also gives 12, as does
    // a missing game core, which stands in as January.
    return month <= 1 || month > 12 ? 12 : static_cast<int32_t>(month) - 1;
}

// Types 77 and 78: the month's player, and the month's player with his manager.
template <bool WITH_MANAGER>
int32_t Month_Award(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID player = Argument(args, 1);
    if (Player_Object(player) == nullptr) return REFUSE_PLAYER;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = player;
    // The two variants find the club by different helpers, so they should not be merged without
    // comparing what each helper returns.
    tokens.clubs[0] = WITH_MANAGER ? Player_Club(player) : Club_Of(player);
    if (!Is_Club(tokens.clubs[0])) return REFUSE_DERIVED;
    const cID league = Club_League(tokens.clubs[0]);
    // Written before the competition check, so a refusal on the next line leaves player, club and
    // league set.
    Set_League(tokens, league);
    if (Running_Competition(league) == nullptr) return REFUSE_DERIVED;
    if constexpr (WITH_MANAGER) {
        tokens.manager = Club_Manager(tokens.clubs[0]);
        if (!Is_Manager(tokens.manager)) return REFUSE_DERIVED;
    }
    tokens.month = Previous_Month();
    // The further texts for type 77 do not follow on from it, so they are listed one by one. The
    // list serves only the variant without a manager; the other picks from 78 and 79.
    static constexpr int32_t LIST[] = {77, 861, 862, 863, 864, 865};
    return Accept(WITH_MANAGER ? Draw_Pair(78, 79) : Draw_List(LIST), out);
}

// Types 82 and 84: the season's awards.
template <bool WITH_MANAGER>
int32_t Season_Award(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    // Follows Month_Award, but asks for no running competition and writes the league without
    // checking it.
    const cID player = Argument(args, 1);
    if (Player_Object(player) == nullptr) return REFUSE_PLAYER;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = player;
    tokens.clubs[0] = Player_Club(player);
    if (!Is_Club(tokens.clubs[0])) return REFUSE_DERIVED;
    if constexpr (WITH_MANAGER) {
        tokens.manager = Club_Manager(tokens.clubs[0]);
        if (!Is_Manager(tokens.manager)) return REFUSE_DERIVED;
    }
    Set_League(tokens, Club_League(tokens.clubs[0]));
    static constexpr int32_t PLAYER_LIST[] = {82, 83, 866, 867, 868, 869, 870};
    static constexpr int32_t MANAGER_LIST[] = {84, 85, 871, 872, 873};
    return Accept(WITH_MANAGER ? Draw_List(MANAGER_LIST) : Draw_List(PLAYER_LIST), out);
}

// Types 221 and 544 write nothing until every check has passed.
template <int32_t FIRST, int32_t COUNT, bool WITH_VALUE>
int32_t League_Player_Award(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID player = Argument(args, 1);
    if (Player_Object(player) == nullptr) return REFUSE_PLAYER;
    const cID club = Player_Club(player);
    if (!Is_Club(club)) return REFUSE_DERIVED;
    const cID league = Club_League(club);
    if (!Is_League(league)) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = player;
    tokens.clubs[0] = club;
    Set_League(tokens, league);
    // Only type 221 carries a second argument, which becomes Number1. Type 544 leaves that token
    // alone.
    if constexpr (WITH_VALUE) tokens.numbers[0] = Argument_Value(args, 2);
    int32_t list[COUNT];
    // The texts must be numbered without gaps from FIRST: 221 with a count of 4 draws from 221,
    // 222, 223 and 224.
    for (int32_t i = 0; i < COUNT; ++i) list[i] = FIRST + i;
    return Accept(Draw_List(list), out);
}

// Physio reports and the other player-only messages: the player, then a draw from T on.
template <int32_t FIRST, int32_t COUNT>
int32_t Player_Report(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID player = Argument(args, 1);
    if (Player_Object(player) == nullptr) return REFUSE_PLAYER;
    KT_Text_Context().players[0] = player;
    // Two texts go through Draw_Pair and longer runs through Draw_List, so FIRST 556 with COUNT 2
    // picks from 556 and 557, while 612 with COUNT 5 picks from 612 to 616.
    if constexpr (COUNT == 2) return Accept(Draw_Pair(FIRST, FIRST + 1), out);
    int32_t list[COUNT];
    for (int32_t i = 0; i < COUNT; ++i) list[i] = FIRST + i;
    return Accept(Draw_List(list), out);
}

int32_t Physio_Treatment(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    // The physio is the first argument and the player the second, the reverse of what the other
    // player messages might suggest. Both are checked before either token is written.
    const cID physio = Argument(args, 1);
    if (!Is_Typed(physio, KTCORE_TYPEID_Physio)) return REFUSE_DERIVED;
    const cID player = Argument(args, 2);
    if (Player_Object(player) == nullptr) return REFUSE_PLAYER;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.staff = physio;
    tokens.players[0] = player;
    static constexpr int32_t LIST[] = {736, 737, 738};
    return Accept(Draw_List(LIST), out);
}

// Serves types 44 and 3236 alike. The player's club, not the type that was asked for, decides
// which set of texts is used.
int32_t Player_Retires(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID player = Argument(args, 1);
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = player;
    const cKT_Player* object = Player_Object(player);
    if (object == nullptr) return REFUSE_PLAYER;
    tokens.clubs[0] = Player_Club(player);
    // The type is tested before the lookup, so only a real club ID reaches KT_Find_Club; either
    // failure gives the same refusal.
    const cKT_Club* club = Is_Club(tokens.clubs[0]) ? KT_Find_Club(tokens.clubs[0]) : nullptr;
    if (club == nullptr) return REFUSE_CLUB;
    if (club->Is_User_Club()) {
        static constexpr int32_t USER_LIST[] = {3236, 3237, 3238};
        return Accept(Draw_List(USER_LIST), out);
    }
    // The age is written only for clubs the user does not run; the user's texts return before it.
    tokens.numbers[0] = static_cast<int32_t>(object->Get_Age());
    static constexpr int32_t LIST[] = {44, 45, 46};
    return Accept(Draw_List(LIST), out);
}

template <int32_t FIRST>
int32_t Staff_Retires(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cID person = Argument(args, 1);
    KT_Text_Context().staff = person;
    // Only an empty type or index is refused. The kind of staff is not checked, so the caller must
    // pass a fitting person. The token is already written by then.
    if (person.GetTypeIndex() == 0 || person.GetItemIndex() == 0) return REFUSE_DERIVED;
    static constexpr int32_t LIST[] = {FIRST, FIRST + 1, FIRST + 2};
    return Accept(Draw_List(LIST), out);
}

}  // namespace

// Every division drops the remainder. Up to 13 days are counted in days, 14 to 55 days in weeks,
// and from 56 days in months of four weeks. So 20160 minutes are 14 days, or 2 weeks; 55 days are
// 7 weeks; 56 days are 8 weeks, or 2 months. Less than a day counts as 0 days. A null count is
// allowed when only the class is wanted.
int32_t KT_Injury_Length_Class(int32_t remaining_minutes, int32_t* count) {
    const int32_t days = remaining_minutes / INJURY_MINUTES_PER_DAY;
    int32_t length = IN_DAYS;
    int32_t number = days;
    if (days >= 14) {
        const int32_t weeks = days / 7;
        length = weeks < 8 ? IN_WEEKS : IN_MONTHS;
        number = weeks < 8 ? weeks : weeks / 4;
    }
    if (count != nullptr) *count = number;
    return length;
}

// Ties each type number to its handler. Where a handler is a template, its first number repeats
// the type and fixes which texts it draws, so the two must be changed together. Variants such as
// 35 or 557 are reached through a draw and are not registered here.
void KT_Register_Injury_Handlers() {
    cKT_InformerSystem::Set_Handler(34, Match_Injury);
    cKT_InformerSystem::Set_Handler(36, Other_Injury);
    cKT_InformerSystem::Set_Handler(199, Long_Injury);
    cKT_InformerSystem::Set_Handler(68, Ban<68>);
    cKT_InformerSystem::Set_Handler(69, Ban<69>);
    cKT_InformerSystem::Set_Handler(77, Month_Award<false>);
    cKT_InformerSystem::Set_Handler(78, Month_Award<true>);
    cKT_InformerSystem::Set_Handler(82, Season_Award<false>);
    cKT_InformerSystem::Set_Handler(84, Season_Award<true>);
    cKT_InformerSystem::Set_Handler(221, League_Player_Award<221, 4, true>);
    cKT_InformerSystem::Set_Handler(544, League_Player_Award<544, 3, false>);
    cKT_InformerSystem::Set_Handler(556, Player_Report<556, 2>);
    cKT_InformerSystem::Set_Handler(1682, Player_Report<1682, 2>);
    cKT_InformerSystem::Set_Handler(612, Player_Report<612, 5>);
    cKT_InformerSystem::Set_Handler(757, Player_Report<757, 3>);
    cKT_InformerSystem::Set_Handler(736, Physio_Treatment);
    cKT_InformerSystem::Set_Handler(44, Player_Retires);
    cKT_InformerSystem::Set_Handler(3236, Player_Retires);
    cKT_InformerSystem::Set_Handler(3196, Staff_Retires<3196>);
    cKT_InformerSystem::Set_Handler(3199, Staff_Retires<3199>);
}
