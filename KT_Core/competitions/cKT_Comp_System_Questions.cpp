/** @file cKT_Comp_System_Questions.cpp The competition questions: which clubs a draw plug's source offers are taken into the destination. */
#include "cKT_Comp_System.h"

#include <algorithm>
#include <initializer_list>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cKT_Club.h"
#include "cKT_Competition.h"
#include "cKT_Country.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {

// The world's fixed places the questions look at; a world without them answers as if they were empty.
constexpr int32_t HOLDERS_POOL_NODE = 2010;   // last season's cup winners
constexpr int32_t EXCLUDED_POOL_NODE = 468;   // clubs that question 16 passes over
constexpr uint16_t CUP_WINNER_DEFINITION = 29;  // question 6 keeps a place of its own for this cup's winner
constexpr uint16_t HOME_COUNTRY = 29;          // question 21 counts this country's clubs in the destination
constexpr int32_t HOME_COUNTRY_LIMIT = 4;
constexpr uint32_t TITLE_HOLDER_FORMAT = 16;   // the stage of definition EUROPEAN_B whose winner holds the title
// Serves as a mark as much as a number: First_13_If_Europe_In_Div_18 compares the limit with it
// for equality and then never stops the count, so a count past 999 would not end the draw either.
constexpr int32_t NO_LIMIT = 999;
constexpr uint16_t LOWER_DIVISIONS_45[] = {17, 18};
constexpr uint16_t LOWER_DIVISIONS_29[] = {2, 3, 4, 5};
constexpr uint16_t DIVISION_18 = 18;
// Countries whose title holder never takes a place through question 14.
constexpr uint16_t HOLDER_EXCLUDED_COUNTRIES[] = {9, 25, 26, 38, 61, 65, 69, 73, 83, 88};

// Per main country: its top league and the table places its rules look at.
struct Country_Rules {
    uint16_t country;
    // A definition index; Main_Competition turns it into the competition whose table is read.
    uint16_t top_league;
    int32_t cup_first, cup_last;  // question 6: league places that qualify already
    int32_t last_place_11;        // question 11: the holder below this place takes this place
    int32_t min_holder_12;        // question 12: the holder at or below this place ...
    int32_t last_place_12;        // ... takes this place
    int32_t holder_limit;         // question 17: the holder must stand at or above this place
};
// The rows are filled by position, so the order of the fields is part of the data. Country 29
// reads: top league definition 1, league places 5 to 6 for question 6, place 6 for question 11,
// holder from 9 down and place 8 for question 12, limit 6 for question 17.
constexpr Country_Rules COUNTRY_RULES[] = {
    {29, 1, 5, 6, 6, 9, 8, 6},  {34, 13, 4, 5, 5, 7, 6, 5}, {36, 10, 4, 5, 5, 7, 6, 5},
    {45, 16, 5, 6, 6, 8, 7, 6}, {76, 6, 3, 5, 5, 6, 5, 5},  {82, 19, 5, 6, 6, 8, 7, 6},
};
constexpr uint16_t COUNTRY_82 = 82;  // its holder rule applies only once its top league has ended

// Answers null for a country without a row, and the callers choose what that means:
// Passes_Cup_Winner_Test falls back on places 5 to 6, Top_League on definition 1, and the holder
// questions 11, 12 and 17 accept the club.
const Country_Rules* Rules_Of(uint16_t country) {
    for (const Country_Rules& rules : COUNTRY_RULES)
        if (rules.country == country) return &rules;
    return nullptr;
}

// Index 0 means no definition, so an unset id ends in null here without a lookup.
cPnP_Competition* Definition_At(uint16_t index) {
    return KT_PnP_Comp_Sys != nullptr && index != 0 ? KT_PnP_Comp_Sys->Get(index) : nullptr;
}
cPnP_Competition* Definition_Of(const cKT_Competition* competition) {
    return competition != nullptr ? Definition_At(competition->definition.GetItemIndex()) : nullptr;
}
cKT_Competition* Node(int32_t index) { return KT_Comp_Sys != nullptr ? KT_Comp_Sys->Get_Competition(index) : nullptr; }
// Goes in two steps, from the definition to its main competition's id and from there to the
// running competition; null when either step finds nothing.
cKT_Competition* Main_Competition(uint16_t definition) {
    const cPnP_Competition* found = Definition_At(definition);
    return found != nullptr ? Node(found->main_competition.GetItemIndex()) : nullptr;
}
// The top league of a country; definition 1's for a country without rules.
cKT_Competition* Top_League(uint16_t country) {
    const Country_Rules* rules = Rules_Of(country);
    return Main_Competition(rules != nullptr ? rules->top_league : 1);
}
// Answers 0 without a definition. No row of COUNTRY_RULES has country 0, so Rules_Of then answers
// null as well.
uint16_t Country_Of(const cPnP_Competition* definition) {
    return definition != nullptr ? definition->country.GetItemIndex() : 0;
}
cKT_Club* Club(cID id) { return KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(id) : nullptr; }
// Without a current user this is the empty id. Its item index of 0 is what Quota_With_User_Club
// tests before it compares clubs.
cID Comp_System_Questions_User_Club() {
    if (KT_Game_Core == nullptr || KT_Game_Core->users.current_user == nullptr) return cID();
    return KT_Game_Core->users.current_user->Get_Club_ID(nullptr);
}

// Reads the destination's table as it stands at the moment of the call. Neither pointer is checked
// here, so a question must refuse null arguments before it calls this.
bool In_Destination(const cKT_Competition* destination, const cKT_Club* club) {
    return destination->Get_Table().Has_Club(club->id) != 0;
}
bool In_Europe(const cKT_Club* club) {
    return KT_PnP_Comp_Sys != nullptr && KT_PnP_Comp_Sys->Is_Club_In_European_Tournament(club->id) != 0;
}
// Asks the club list of the definition, not the table of a running competition; without the
// definition no club counts as being in it.
bool In_Tournament_A(cID club) {
    const cPnP_Competition* tournament = Definition_At(cPnP_Competition::EUROPEAN_A);
    return tournament != nullptr && tournament->Has_Club(club);
}
bool In_This_Year(const cKT_Competition* competition, cID club) {
    return competition != nullptr && competition->Get_Table().Has_Club(club) != 0;
}
// Goes through this season's table of each definition's main competition. Definitions without one
// are skipped, as are lines whose club is not found. A club standing in two of the tables would
// count twice.
int32_t Count_In_Europe(std::initializer_list<uint16_t> definitions) {
    int32_t count = 0;
    for (uint16_t definition : definitions) {
        const cKT_Competition* main = Main_Competition(definition);
        if (main == nullptr) continue;
        const cKT_Comp_Table& table = main->Get_Table();
        for (int32_t line = 1; line <= table.GetHighest(); ++line) {
            const cKT_Club* club = Club(table.Get_Club_At(line));
            if (club != nullptr && In_Europe(club)) ++count;
        }
    }
    return count;
}

// Last season's winner of the title stage of definition EUROPEAN_B; none when it cannot be told.
cID Title_Holder() {
    const cPnP_Competition* tournament = Definition_At(cPnP_Competition::EUROPEAN_B);
    if (tournament == nullptr || KT_Comp_Sys == nullptr) return cID();
    cBPC_Filter<cID> stages;
    // Needs at least one stage of this format. When several are found, the first in the list
    // decides and the others are not looked at.
    if (KT_Comp_Sys->Get_Stage_Competitions(TITLE_HOLDER_FORMAT, tournament->id, &stages) <= 0) return cID();
    const cKT_Competition* stage = Node(stages.GetAt(0).GetItemIndex());
    return stage != nullptr ? stage->Get_Last_Year_Table().Get_Club_At(1) : cID();
}

// The counters a source keeps between the positions a draw asks: the limit, then the count.
int32_t& Limit(cKT_Competition* source) { return source->question_counters[0]; }
int32_t& Count(cKT_Competition* source) { return source->question_counters[1]; }
// Takes the club while the count is below the limit; at the limit both are reset and the club refused.
int32_t Count_Or_Reset(cKT_Competition* source) {
    // With a limit of 2 three calls in a row answer 1, 1 and 0, and the third sets both counters
    // to 0. From then on 0 < 0 fails, so the source stays refused until a question sets a new
    // limit.
    if (Count(source) < Limit(source)) {
        ++Count(source);
        return 1;
    }
    Limit(source) = 0;
    Count(source) = 0;
    return 0;
}

// Like the other questions it answers 1 to take the club and 0 to pass it over. The unnamed last
// parameter is the position, kept because all questions share one signature for Register_Question.
int32_t Is_In_Europe(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t) {
    if (destination == nullptr || source == nullptr || club == nullptr) return 0;
    return !In_Destination(destination, club) && In_Europe(club) ? 1 : 0;
}

// Not the plain opposite of Is_In_Europe: a club already in the destination gets 0 from both.
int32_t Is_Not_In_Europe(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t) {
    if (destination == nullptr || source == nullptr || club == nullptr) return 0;
    return !In_Destination(destination, club) && !In_Europe(club) ? 1 : 0;
}

// The first `base` + 1 clubs, the user's club among them wherever it stands.
int32_t Quota_With_User_Club(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t position,
                             int32_t base) {
    if (destination == nullptr || source == nullptr || club == nullptr) return 0;
    const cID user = Comp_System_Questions_User_Club();
    // Position 1 starts a new count for this source, so a draw has to ask from the first position
    // on, or the counters left by an earlier question stay in force.
    if (position == 1) {
        // When the user's club stands in the source, its place is left out of the limit, because
        // it is taken without being counted. With base 11 that makes 11 counted clubs and the
        // user's club, otherwise 12 counted clubs: 12 in both cases.
        Limit(source) = source->Get_Table().Has_Club(user) != 0 ? base : base + 1;
        Count(source) = 0;
    }
    // Comes before the count, so the user's club is taken even when the limit was reached further
    // up the table.
    if (user.GetItemIndex() != 0 && club->id == user) return 1;
    return Count_Or_Reset(source);
}
// Registered under two question numbers, so a change here alters both. Base 11 gives 12 clubs.
int32_t First_12_With_User_Club(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t position) {
    return Quota_With_User_Club(destination, source, club, position, 11);
}
// Base 13 gives 14 clubs by the same rule.
int32_t First_14_With_User_Club(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t position) {
    return Quota_With_User_Club(destination, source, club, position, 13);
}

// Refuses a club that is in definition EUROPEAN_A, in last season's table of the holders' pool or
// in the destination, or that finished last season on one of the country's cup places. It changes
// no counters, so Is_Cup_Winner_Not_Qualified can call it before it marks a place as used.
bool Passes_Cup_Winner_Test(const cKT_Competition* destination, const cPnP_Competition* definition, const cKT_Club* club) {
    const uint16_t country = Country_Of(definition);
    const Country_Rules* rules = Rules_Of(country);
    // A country without rules is judged by places 5 to 6 of definition 1's league, since
    // Top_League falls back in the same case.
    const int32_t first = rules != nullptr ? rules->cup_first : 5;
    const int32_t last = rules != nullptr ? rules->cup_last : 6;
    const cKT_Competition* pool = Node(HOLDERS_POOL_NODE);
    // A missing pool is reported but does not refuse the club; the pool test below is simply
    // skipped.
    if (pool == nullptr) BPC_WarningPrintf("Question Needs Direct Ref to World - Continental Cup Winner - Was 22494 - then 2010");
    if (In_Tournament_A(club->id)) return false;
    if (pool != nullptr && pool->Get_Last_Year_Table().Has_Club(club->id) != 0) return false;
    if (In_Destination(destination, club)) return false;
    const cKT_Competition* top = Top_League(country);
    const int32_t place = top != nullptr ? top->Get_Last_Year_Table().Get_Position(club->id) : -1;
    // For country 29 the places 5 and 6 fail, while 4 and 7 pass. A club missing from the table,
    // or a missing league, gives -1, which lies below the range and passes too.
    return place < first || place > last;
}

// One cup winner per destination from definition 29's sources and one from all others.
int32_t Is_Cup_Winner_Not_Qualified(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t) {
    if (destination == nullptr || source == nullptr || club == nullptr) return 0;
    const cPnP_Competition* definition = Definition_Of(source);
    if (definition == nullptr) return 0;
    // In this question the destination's first counter is a bit mask, not a limit: 2 for
    // definition 29, 1 for any other. Taking one winner of each kind brings it from 0 to 3, after
    // which both kinds are refused. The question never clears the mask, so it must be 0 again
    // before a new draw.
    const int32_t bit = definition->Get_Index() == CUP_WINNER_DEFINITION ? 2 : 1;
    if ((destination->question_counters[0] & bit) != 0 || !Passes_Cup_Winner_Test(destination, definition, club))
        return 0;
    // Set only when a club is taken, so a refused club leaves the place open for the next one.
    destination->question_counters[0] |= bit;
    return 1;
}

// The source decides, not the club: clubs not yet drawn from one source all get the same answer. A
// source without a definition is refused by both questions built on this.
int32_t From_Plugged(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, bool plugged) {
    if (destination == nullptr || source == nullptr || club == nullptr || In_Destination(destination, club)) return 0;
    const cPnP_Competition* definition = Definition_Of(source);
    return definition != nullptr && definition->Is_Plugged_In() == plugged ? 1 : 0;
}
int32_t Is_From_Unplugged_Comp(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t) {
    return From_Plugged(destination, source, club, false);
}
int32_t Is_From_Plugged_Comp(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t) {
    return From_Plugged(destination, source, club, true);
}

int32_t Is_Not_In_Tournament_A(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t) {
    if (destination == nullptr || source == nullptr || club == nullptr) return 0;
    return !In_Destination(destination, club) && !In_Tournament_A(club->id) ? 1 : 0;
}

// The club itself is checked only against the destination. The rest of the answer is about the
// title holder, so either every undrawn club of the source qualifies or none does; an unknown
// holder means none.
int32_t Is_Holder_In_Tournament_A(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t) {
    if (destination == nullptr || source == nullptr || club == nullptr || In_Destination(destination, club)) return 0;
    const cID holder = Title_Holder();
    return holder.GetItemIndex() != 0 && In_Tournament_A(holder) ? 1 : 0;
}

// The holder playing in the source's league below its qualifying places takes the last of them.
int32_t Holder_Takes_Last_Place(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t position,
                                bool now) {
    if (destination == nullptr || source == nullptr || club == nullptr || In_Destination(destination, club)) return 0;
    const cPnP_Competition* definition = Definition_Of(source);
    // Question 11 passes false and so needs a plugged-in source, question 12 passes true and needs
    // one that is not. A source without a definition gets past this line and is accepted by the
    // next test.
    if (definition != nullptr && definition->Is_Plugged_In() == now) return 0;
    const cKT_Club* holder = Club(Title_Holder());
    // A holder who is unknown or plays in another competition costs this league no place, so the
    // club is accepted.
    if (holder == nullptr || definition == nullptr || holder->competition.GetItemIndex() != definition->Get_Index())
        return 1;
    // Question 11 judges the holder by last season's table, question 12 by the current one.
    const cKT_Comp_Table& table = now ? source->Get_Table() : source->Get_Last_Year_Table();
    const int32_t place = table.Get_Position(holder->id);
    const Country_Rules* rules = Rules_Of(Country_Of(definition));
    // A holder who is not in the table, or a country without rules, leaves the league's places as
    // they are.
    if (place < 1 || rules == nullptr) return 1;
    // For country 29 a holder standing 9th or lower makes position 8 answer 0, while a holder in
    // 8th changes nothing. The question only leaves that place free; it does not put the holder
    // there.
    if (now) return place >= rules->min_holder_12 && position == rules->last_place_12 ? 0 : 1;
    // For country 29 a holder who finished 9th makes position 6 answer 0, and one who finished 6th
    // or better does not. This comparison is strict, while the one for question 12 includes its
    // own limit.
    return place > rules->last_place_11 && position == rules->last_place_11 ? 0 : 1;
}
int32_t Holder_Takes_Last_Place_Before(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club,
                                       int32_t position) {
    return Holder_Takes_Last_Place(destination, source, club, position, false);
}
int32_t Holder_Takes_Last_Place_Now(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club,
                                    int32_t position) {
    return Holder_Takes_Last_Place(destination, source, club, position, true);
}

// The clubs asked about are not the lower division ones. Their number in Europe becomes the limit,
// and that many clubs of the source that are neither drawn nor in Europe are taken. With two such
// lower division clubs, the first two fitting clubs answer 1 and the next one resets the count.
int32_t Is_A_Lower_Div_Team_In_Europe(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club,
                                      int32_t position) {
    if (destination == nullptr || source == nullptr || club == nullptr) return 0;
    const uint16_t country = Country_Of(Definition_Of(source));
    // The limit is worked out once and kept in the source for the later positions. This step comes
    // before the destination test below, so it also runs when the club at the starting position is
    // already drawn.
    if (country == 45 && position == 1) {
        Limit(source) = Count_In_Europe({LOWER_DIVISIONS_45[0], LOWER_DIVISIONS_45[1]});
        Count(source) = 0;
    } else if (country == 29 && position == 16) {
        // For country 29 the count starts at position 16. Positions before it are refused as long
        // as the limit still stands at 0.
        const int32_t wanted = Count_In_Europe(
            {LOWER_DIVISIONS_29[0], LOWER_DIVISIONS_29[1], LOWER_DIVISIONS_29[2], LOWER_DIVISIONS_29[3]});
        // The warning does not cap the number: the value asked for becomes the limit as it is.
        if (wanted > 4) BPC_WarningPrintf("Comp Question: IS_A_LOWER_DIV_TEAM_IN_EUROPE: asking for %d teams - Max is 4", wanted);
        Limit(source) = wanted;
        Count(source) = 0;
    }
    if (In_Destination(destination, club)) return 0;
    // While places are open, a club in Europe is passed over without using one. At the limit it
    // goes on to Count_Or_Reset instead, so that any undrawn club can end the count.
    if (Count(source) < Limit(source) && In_Europe(club)) return 0;
    return Count_Or_Reset(source);
}

// Asks about the title holder's country and not the club's own, so the answer is the same for
// every club of the source that is not yet drawn.
int32_t Holder_From_Minor_Country(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t) {
    if (destination == nullptr || source == nullptr || club == nullptr || In_Destination(destination, club)) return 0;
    const cKT_Club* holder = Club(Title_Holder());
    if (holder == nullptr) return 0;
    const uint16_t country = holder->Get_Country_ID().GetItemIndex();
    if (Is_Main_Country_Index(country)) return 0;
    // Reaching the end of the list means the country is not excluded, which answers 1. A holder
    // from country 25 is found in it and answers 0.
    return std::find(std::begin(HOLDER_EXCLUDED_COUNTRIES), std::end(HOLDER_EXCLUDED_COUNTRIES), country) ==
                   std::end(HOLDER_EXCLUDED_COUNTRIES)
               ? 1
               : 0;
}

int32_t Is_Not_Yet_Drawn(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t) {
    if (destination == nullptr || source == nullptr || club == nullptr) return 0;
    return In_Destination(destination, club) ? 0 : 1;
}

int32_t First_12_Not_In_Europe(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t position) {
    if (destination == nullptr || source == nullptr || club == nullptr) return 0;
    if (position == 1) {
        Limit(source) = 12;
        Count(source) = 0;
    }
    // Tested before the club is looked at, so the first club after the twelfth resets the counters
    // whether or not it would have qualified.
    if (Count(source) >= Limit(source)) return Count_Or_Reset(source);
    // Clubs passed over here do not count, so the twelve may reach well below position 12.
    if (In_Destination(destination, club) || In_Europe(club) || In_This_Year(Node(EXCLUDED_POOL_NODE), club->id))
        return 0;
    return Count_Or_Reset(source);
}

// The title holder from the source's country must have qualified through its top league.
int32_t Holder_Qualified_By_League(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t) {
    if (destination == nullptr || source == nullptr || club == nullptr) return 0;
    const cPnP_Competition* definition = Definition_Of(source);
    // Refuses a source that is not plugged in. One without a definition gets past this test and is
    // accepted below, provided the club is not drawn yet.
    if ((definition != nullptr && !definition->Is_Plugged_In()) || In_Destination(destination, club)) return 0;
    const cKT_Club* holder = Club(Title_Holder());
    if (holder == nullptr || definition == nullptr) return 1;
    const uint16_t country = Country_Of(definition);
    const Country_Rules* rules = Rules_Of(country);
    // A holder from another country, or a country without rules, sets no condition on this source.
    if (holder->Get_Country_ID().GetItemIndex() != country || rules == nullptr) return 1;
    const cKT_Competition* top = Top_League(country);
    // Until country 82's league has ended, the holder's place is not examined. A missing league
    // also accepts the club here, while for the other countries it leads to place -1 and a
    // refusal.
    if (country == COUNTRY_82 && (top == nullptr || !top->Has_State(cKT_Competition::ENDED))) return 1;
    const int32_t place = top != nullptr ? top->Get_Last_Year_Table().Get_Position(holder->id) : -1;
    // With country 29's limit of 6 a holder who finished 6th answers 1; one who finished 7th or
    // was not in the table answers 0. The club's own place plays no part.
    return place < 1 || place > rules->holder_limit ? 0 : 1;
}

int32_t Is_Not_Last_Cup_Winner(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t) {
    if (destination == nullptr || source == nullptr || club == nullptr) return 0;
    const cPnP_Competition* definition = Definition_Of(source);
    if ((definition != nullptr && !definition->Is_Plugged_In()) || In_Destination(destination, club)) return 0;
    // The same pool that Passes_Cup_Winner_Test uses, but read from this year's table where that
    // test reads last season's.
    const cKT_Competition* pool = Node(HOLDERS_POOL_NODE);
    if (pool == nullptr) {
        BPC_WarningPrintf("Need the Proper ID of the LYCW Continental Cup pool - WORLD CONTINENTAL CUP WINNER");
        return 1;
    }
    return In_This_Year(pool, club->id) ? 0 : 1;
}

int32_t First_13_If_Europe_In_Div_18(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club,
                                     int32_t position) {
    if (destination == nullptr || source == nullptr || club == nullptr) return 0;
    if (position == 1) {
        // One club of definition 18 in Europe is enough to set the limit to 13; with none the
        // count has no end.
        Limit(source) = Count_In_Europe({DIVISION_18}) > 0 ? 13 : NO_LIMIT;
        Count(source) = 0;
    }
    if (Limit(source) != NO_LIMIT && Count(source) >= Limit(source)) return Count_Or_Reset(source);
    if (In_Destination(destination, club) || In_Europe(club)) return 0;
    // Counts directly and not through Count_Or_Reset, which would end the draw when the count
    // reached NO_LIMIT.
    ++Count(source);
    return 1;
}

// Looks at the destination's definition, which must be plugged in. The club is compared with that
// definition's own club list, not with the table being filled.
int32_t Is_New_To_Competition(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t) {
    if (destination == nullptr || source == nullptr || club == nullptr) return 0;
    const cPnP_Competition* definition = Definition_Of(destination);
    if (definition == nullptr || !definition->Is_Plugged_In()) return 0;
    return definition->Has_Club(club->id) ? 0 : 1;
}

int32_t Is_Fewer_Than_4_Home_Clubs(cKT_Competition* destination, cKT_Competition* source, cKT_Club* club, int32_t) {
    if (destination == nullptr || source == nullptr || club == nullptr || In_Destination(destination, club)) return 0;
    const cKT_Comp_Table& table = destination->Get_Table();
    // Counted afresh on every call, so this question needs no stored counter and does not depend
    // on position 1 being asked first.
    int32_t home = 0;
    for (int32_t line = 1; line <= table.GetHighest(); ++line) {
        const cKT_Club* drawn = Club(table.Get_Club_At(line));
        if (drawn != nullptr && drawn->Get_Country_ID().GetItemIndex() == HOME_COUNTRY) ++home;
    }
    // Once four clubs of country 29 are in the destination, clubs of every country are refused,
    // not just those of country 29. With three, any club outside Europe is still taken.
    return home < HOME_COUNTRY_LIMIT && !In_Europe(club) ? 1 : 0;
}

}  // namespace

// Ties the question numbers to their functions. The number comes from the row itself and not from
// its place in the list, so a new question needs a row of its own with its number.
int32_t cKT_Comp_System::Register_Questions() {
    const struct {
        int32_t number;
        KT_Comp_Question question;
    } order[] = {
        {IS_IN_EUROPE, Is_In_Europe},
        {IS_NOT_IN_EUROPE, Is_Not_In_Europe},
        {IS_A_LOWER_DIV_TEAM_IN_EUROPE, Is_A_Lower_Div_Team_In_Europe},
        {IS_FROM_UNPLUGGED_COMP, Is_From_Unplugged_Comp},
        {IS_FROM_PLUGGED_COMP, Is_From_Plugged_Comp},
        {FIRST_12_WITH_USER_CLUB, First_12_With_User_Club},
        {FIRST_14_WITH_USER_CLUB, First_14_With_User_Club},
        {FIRST_12_WITH_USER_CLUB_B, First_12_With_User_Club},
        {IS_CUP_WINNER_NOT_QUALIFIED, Is_Cup_Winner_Not_Qualified},
        {IS_NOT_IN_TOURNAMENT_31, Is_Not_In_Tournament_A},
        {IS_HOLDER_IN_TOURNAMENT_31, Is_Holder_In_Tournament_A},
        {HOLDER_TAKES_LAST_PLACE, Holder_Takes_Last_Place_Before},
        {HOLDER_TAKES_LAST_PLACE_NOW, Holder_Takes_Last_Place_Now},
        {HOLDER_FROM_MINOR_COUNTRY, Holder_From_Minor_Country},
        {IS_NOT_YET_DRAWN, Is_Not_Yet_Drawn},
        {FIRST_12_NOT_IN_EUROPE, First_12_Not_In_Europe},
        {HOLDER_QUALIFIED_BY_LEAGUE, Holder_Qualified_By_League},
        {IS_NOT_LAST_CUP_WINNER, Is_Not_Last_Cup_Winner},
        {IS_NEW_TO_COMPETITION, Is_New_To_Competition},
        {FIRST_13_IF_EUROPE_IN_DIV_18, First_13_If_Europe_In_Div_18},
        {IS_FEWER_THAN_4_HOME_CLUBS, Is_Fewer_Than_4_Home_Clubs},
    };
    for (const auto& entry : order) Register_Question(entry.number, entry.question);
    return 1;
}
