/** @file KT_Handlers_Player_Notes.cpp The messages about one player: bans, rank wordings, club and staff notes, moves, reports and injuries. */
#include "KT_Handlers_Player_Notes.h"

#include <cstddef>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_Handler_Blocks.h"
#include "cKT_Ban.h"
#include "cKT_Club.h"
#include "cKT_Competition.h"
#include "cKT_Fix.h"
#include "cKT_Fix_Day.h"
#include "cKT_Fix_System.h"
#include "cKT_InformerSystem.h"
#include "cKT_Player.h"
#include "cKT_Text_Context.h"
#include "cKT_TransferList.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {

using namespace kt_handler;

constexpr uint32_t STORED_NUMBER_MASK = 0x3FF;  // the inbox keeps ten bits of the number

uint32_t League_Matches_To_Serve(const cKT_Player& player) { return player.Get_Ban().Read(cKT_Ban::LOCAL_MATCHES); }

// The club's opponent on the first fixture day from today on, in the day's own order; none when the club
// does not play that day or there is no such day.
cID Opponent_On_Next_Day(cID club) {
    const KT_GameTime today = KT_Now() - KT_Now() % KT_MINUTES_PER_DAY;
    for (const auto& day : KT_Fixtures().Get_Days()) {
        if (day->time < today) continue;
        for (const cKT_Fix* fixture : day->fixtures)
            if (fixture->Has_Club(club)) return fixture->Get_Opponent_ID(club);
        return cID();
    }
    return cID();
}

// The club's next fixture from today whose competition is a cup: a cup ban is served in cup matches, which
// a league fixture coming first must not hide.
cKT_Fix* Next_Cup_Fixture(cID club) {
    const KT_GameTime today = KT_Now() - KT_Now() % KT_MINUTES_PER_DAY;
    for (const auto& day : KT_Fixtures().Get_Days()) {
        if (day->time < today) continue;
        cKT_Fix* fixture = day->Find_Club_Fixture(club, cID(), true);
        if (fixture != nullptr && Is_Cup(fixture->Get_Definition_ID())) return fixture;
    }
    return nullptr;
}

// Person1 from argument 1 whatever it is; the player it names, null for none.
const cKT_Player* Person_First(const KT_MessageArgs& args) {
    const cID player = Argument(args, 1);
    KT_Text_Context().players[0] = player;
    return Player_Object(player);
}

// Type 675: Person1 and Club1 kept when a later check refuses.
int32_t League_Yellow_Ban(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cKT_Player* object = Person_First(args);
    if (object == nullptr) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID player = Argument(args, 1);
    const cID club = Player_Club(player);
    tokens.clubs[0] = club;
    if (!Is_Club(club)) return REFUSE_DERIVED;
    const cID league = Club_League(club);
    tokens.league_1 = league.GetItemIndex();
    if (!Is_League(league)) return REFUSE_DERIVED;
    const cID opponent = Opponent_On_Next_Day(club);
    if (opponent.GetItemIndex() != 0) tokens.clubs[0] = opponent;
    const uint32_t matches = League_Matches_To_Serve(*object);
    tokens.numbers[0] = static_cast<int32_t>(matches);
    return Accept(matches == 1 ? Draw_Run(1229, 3) : Draw_Run(675, 3), out);
}

// Type 678: the opponent of the club's next fixture in its league's running competition.
int32_t League_Red_Card(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cKT_Player* object = Person_First(args);
    if (object == nullptr) return REFUSE_PLAYER;
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID player = Argument(args, 1);
    const cID club = Player_Club(player);
    if (!Is_Club(club) || KT_Find_Club(club) == nullptr) return REFUSE_CLUB;
    const cKT_Competition* running = Running_Competition(Club_League(club));
    const cKT_Fix* fixture = running != nullptr ? KT_Fixtures().Get_Next_Fixture(club, running->id) : nullptr;
    if (fixture == nullptr) return REFUSE_FIXTURE;
    tokens.clubs[0] = fixture->Get_Opponent_ID(club);
    const uint32_t matches = League_Matches_To_Serve(*object);
    tokens.numbers[0] = static_cast<int32_t>(matches);
    return Accept(matches == 1 ? Fixed(680) : Draw_Pair(678, 679), out);
}

// Type 1226: the competition token names the cup definition.
int32_t Cup_Red_Card(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cKT_Player* object = Person_First(args);
    if (object == nullptr) return REFUSE_PLAYER;
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID player = Argument(args, 1);
    const cID club = Player_Club(player);
    if (!Is_Club(club) || KT_Find_Club(club) == nullptr) return REFUSE_DERIVED;
    const cKT_Fix* fixture = Next_Cup_Fixture(club);
    if (fixture == nullptr) return REFUSE_DERIVED;
    tokens.competition = fixture->Get_Definition_ID().GetItemIndex();
    tokens.clubs[0] = fixture->Get_Opponent_ID(club);
    tokens.numbers[0] = static_cast<int32_t>(League_Matches_To_Serve(*object));
    return Accept(Draw_Run(1226, 3), out);
}

// Type 1223: the competition argument is only passed on.
int32_t Cup_Yellow_Ban(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    if (Person_First(args) == nullptr) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID competition = Argument(args, 2);
    tokens.competition = competition.GetItemIndex();
    tokens.league_1 = competition.GetItemIndex();
    return Accept(Draw_Run(1223, 3), out);
}

// The wording by the player's rank 0-3, no draw.
struct Player_Notes_Rank_Row {
    int32_t type;
    int32_t by_rank[4];
};
constexpr Player_Notes_Rank_Row PLAYER_NOTES_RANK_ROWS[] = {
    {3000, {3000, 3003, 3006, 3009}}, {3001, {3001, 3004, 3007, 3010}}, {3002, {3002, 3005, 3008, 3008}},
    {3011, {3011, 3013, 3016, 3019}}, {3012, {3018, 3012, 3015, 3018}}, {3014, {3017, 3017, 3014, 3017}},
    {3023, {3023, 3024, 3025, 3026}}, {3031, {3032, 3032, 3031, 3032}},
};

template <size_t ROW>
int32_t By_Rank(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cKT_Player* object = Person_First(args);
    if (object == nullptr) return REFUSE_PLAYER;
    const int32_t rank = object->Get_Squad_Role() & 3;
    return Accept(Fixed(PLAYER_NOTES_RANK_ROWS[ROW].by_rank[rank]), out);
}

// Types 1523, 1531, 1539 and 1547: a number outside 1-4 makes no message and no draw.
template <int32_t FIRST>
int32_t Numbered(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const int32_t number = Argument_Value(args, 1);
    if (number < 1 || number > 4) {
        if (out != nullptr) *out = nullptr;
        return ACCEPTED;
    }
    const int32_t pair = FIRST + 2 * (number - 1);
    return Accept(Draw_Pair(pair, pair + 1), out);
}

// Types 148-154: nothing is written until the manager has passed.
template <int32_t FIRST>
int32_t Player_Club_News(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    PCM_Facts facts;
    if (Check_Player_Club_Manager(args, &facts) != ACCEPTED || KT_Find_Club(facts.club) == nullptr)
        return REFUSE_DERIVED;
    cKT_Text_Context& tokens = KT_Text_Context();
    tokens.players[0] = facts.player;
    tokens.clubs[0] = facts.club;
    tokens.manager = facts.manager;
    return Accept(Draw_Pair(FIRST, FIRST + 1), out);
}

// Types 1555 and 1559. A club without a user keeps its own id in Manager: the Manager token names the
// manager whose index is the club's.
template <int32_t FIRST, bool NEEDS_STADIUM>
int32_t Club_Staff_Note(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    if (Person_First(args) == nullptr) return REFUSE_PLAYER;
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID player = Argument(args, 1);
    const cID club = Club_Of(player);
    tokens.clubs[0] = club;
    const cKT_Club* object = Club_Object_Of(player);
    tokens.manager = object != nullptr && object->Is_User_Club() ? Current_User_ID() : club;
    tokens.stadium = Club_Stadium(club);
    if (NEEDS_STADIUM && !Is_Typed(tokens.stadium, KTCORE_TYPEID_Stadium)) return 12;
    return Accept(Draw_Pair(FIRST, FIRST + 1), out);
}

// Type 1557: only for a user's club.
int32_t User_Club_Staff_Note(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    if (Person_First(args) == nullptr) return REFUSE_PLAYER;
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID player = Argument(args, 1);
    const cKT_Club* object = Club_Object_Of(player);
    if (object == nullptr) return REFUSE_DERIVED;
    tokens.clubs[0] = object->id;
    if (!Is_Club(object->id) || !object->Is_User_Club()) return REFUSE_DERIVED;
    tokens.manager = Current_User_ID();
    return Accept(Fixed(1557), out);
}

// Type 1643: the user at his own club, the club's manager elsewhere.
int32_t Club_Manager_Note(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    if (Person_First(args) == nullptr) return REFUSE_PLAYER;
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID player = Argument(args, 1);
    const cID club = Club_Of(player);
    tokens.clubs[0] = club;
    if (Is_User_Club(club)) {
        tokens.manager = Current_User_ID();
        if (!Is_Typed(tokens.manager, KTCORE_TYPEID_User)) return 6;
    } else {
        tokens.manager = Club_Manager(club);
        if (!Is_Manager(tokens.manager)) return REFUSE_MANAGER_TYPE;
    }
    return Accept(Draw_Run(1643, 3), out);
}

// Type 1637: the number is also kept by the inbox for the scripts.
int32_t Stored_Number_Note(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    if (Person_First(args) == nullptr) return REFUSE_PLAYER;
    cKT_Text_Context& tokens = KT_Text_Context();
    const cID player = Argument(args, 1);
    const cKT_Club* object = Club_Object_Of(player);
    if (object == nullptr) return REFUSE_DERIVED;
    tokens.league_1 = object->competition.GetItemIndex();
    const int32_t number = Argument_Value(args, 2);
    tokens.numbers[0] = number;
    if (cKT_InformerSystem* inbox = KT_Handler_Inbox())
        inbox->Set_Stored_Number(static_cast<int32_t>(static_cast<uint32_t>(number) & STORED_NUMBER_MASK));
    return Accept(Draw_Run(1637, 3), out);
}

// Person1 (Club1) from an argument that names a player (club) of the game; nothing written otherwise.
bool Take_Known_Player(const KT_MessageArgs& args, int32_t n) {
    return Player_Object(Argument(args, n)) != nullptr && Take_Person(args, n);
}
bool Take_Known_Club(const KT_MessageArgs& args, int32_t n) {
    return KT_Find_Club(Argument(args, n)) != nullptr && Take_Club(args, n);
}

// A player, refused with its own code, then a draw from FIRST on.
template <int32_t REFUSAL, int32_t FIRST, int32_t COUNT>
int32_t Known_Player(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    if (!Take_Known_Player(args, 1)) return REFUSAL;
    return Accept(Draw_Run(FIRST, COUNT), out);
}

// A player and a club, each refused with its own code.
template <int32_t PLAYER_REFUSAL, int32_t CLUB_REFUSAL, int32_t FIRST, int32_t COUNT>
int32_t Known_Player_And_Club(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    if (!Take_Known_Player(args, 1)) return PLAYER_REFUSAL;
    if (!Take_Known_Club(args, 2)) return CLUB_REFUSAL;
    return Accept(Draw_Run(FIRST, COUNT), out);
}

// Type 681: the club's next unplayed fixture, of a plugged-in competition, names its away club.
int32_t Before_Next_Match(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    if (!Take_Known_Player(args, 1)) return REFUSE_DERIVED;
    const cID club = Argument(args, 2);
    if (KT_Find_Club(club) == nullptr || !Is_Club(club)) return REFUSE_DERIVED;
    const cKT_Fix* fixture = KT_Fixtures().Get_Next_Unplayed_Fixture(club, cID(), 0, 0);
    if (fixture == nullptr || fixture->Is_European_Fixture() ||
        Active_Definition(fixture->Get_Definition_ID().GetItemIndex()) == nullptr)
        return REFUSE_DERIVED;
    const cID away = fixture->Get_Away_Club_ID();
    if (!Is_Club(away)) return REFUSE_DERIVED;
    KT_Text_Context().clubs[0] = away;
    return Accept(Draw_Run(681, 3), out);
}

// Type 566: without a club the middle wording, which names it, is never drawn.
int32_t Player_Maybe_Club(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    if (!Take_Known_Player(args, 1)) return REFUSE_DERIVED;
    const cID club = Argument(args, 2);
    KT_Text_Context().clubs[0] = club;
    return Accept(Is_Club(club) ? Draw_Run(566, 3) : Draw_Pair(566, 568), out);
}

// Type 851: a scout's report names the player's club.
int32_t Scout_Report(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    if (!Take_Known_Player(args, 1)) return REFUSE_PLAYER;
    const cID club = Player_Club(Argument(args, 1));
    if (!Is_Club(club) || KT_Find_Club(club) == nullptr) return REFUSE_DERIVED;
    KT_Text_Context().clubs[0] = club;
    return Accept(Draw_Run(851, 5), out);
}

// Type 801: the player's country.
int32_t Player_Country(const KT_MessageArgs& args, cKT_ISMessageTemplate** out) {
    const cKT_Player* object = Player_Object(Argument(args, 1));
    if (object == nullptr || !Take_Person(args, 1)) return REFUSE_PLAYER;
    KT_Text_Context().country = object->Get_Nationality_ID();
    return Accept(Draw_Run(801, 3), out);
}

}  // namespace

void KT_Register_Player_Note_Handlers() {
    cKT_InformerSystem::Set_Handler(KT_MSG_LOCAL_YELLOW_BAN, League_Yellow_Ban);
    cKT_InformerSystem::Set_Handler(KT_MSG_LOCAL_RED_CARD, League_Red_Card);
    cKT_InformerSystem::Set_Handler(KT_MSG_EXTERNAL_RED_CARD, Cup_Red_Card);
    cKT_InformerSystem::Set_Handler(KT_MSG_EXTERNAL_YELLOW_BAN, Cup_Yellow_Ban);
    cKT_InformerSystem::Set_Handler(3000, By_Rank<0>);
    cKT_InformerSystem::Set_Handler(3001, By_Rank<1>);
    cKT_InformerSystem::Set_Handler(3002, By_Rank<2>);
    cKT_InformerSystem::Set_Handler(3011, By_Rank<3>);
    cKT_InformerSystem::Set_Handler(3012, By_Rank<4>);
    cKT_InformerSystem::Set_Handler(3014, By_Rank<5>);
    cKT_InformerSystem::Set_Handler(3023, By_Rank<6>);
    cKT_InformerSystem::Set_Handler(3031, By_Rank<7>);
    cKT_InformerSystem::Set_Handler(1523, Numbered<1523>);
    cKT_InformerSystem::Set_Handler(1531, Numbered<1531>);
    cKT_InformerSystem::Set_Handler(1539, Numbered<1539>);
    cKT_InformerSystem::Set_Handler(1547, Numbered<1547>);
    cKT_InformerSystem::Set_Handler(148, Player_Club_News<148>);
    cKT_InformerSystem::Set_Handler(150, Player_Club_News<150>);
    cKT_InformerSystem::Set_Handler(152, Player_Club_News<152>);
    cKT_InformerSystem::Set_Handler(154, Player_Club_News<154>);
    cKT_InformerSystem::Set_Handler(1555, Club_Staff_Note<1555, false>);
    cKT_InformerSystem::Set_Handler(1559, Club_Staff_Note<1559, true>);
    cKT_InformerSystem::Set_Handler(1557, User_Club_Staff_Note);
    cKT_InformerSystem::Set_Handler(1643, Club_Manager_Note);
    cKT_InformerSystem::Set_Handler(1637, Stored_Number_Note);
    cKT_InformerSystem::Set_Handler(266, Known_Player_And_Club<REFUSE_DERIVED, REFUSE_DERIVED, 266, 5>);
    cKT_InformerSystem::Set_Handler(681, Before_Next_Match);
    cKT_InformerSystem::Set_Handler(399, Known_Player<REFUSE_DERIVED, 399, 3>);
    cKT_InformerSystem::Set_Handler(1852, Known_Player<REFUSE_PLAYER, 1852, 2>);
    cKT_InformerSystem::Set_Handler(3279, Known_Player_And_Club<REFUSE_PLAYER, REFUSE_CLUB, 3279, 2>);
    cKT_InformerSystem::Set_Handler(566, Player_Maybe_Club);
    cKT_InformerSystem::Set_Handler(851, Scout_Report);
    cKT_InformerSystem::Set_Handler(798, Known_Player<REFUSE_PLAYER, 798, 3>);
    cKT_InformerSystem::Set_Handler(801, Player_Country);
    cKT_InformerSystem::Set_Handler(1744, Known_Player<REFUSE_PLAYER, 1744, 5>);
    cKT_InformerSystem::Set_Handler(1749, Known_Player_And_Club<REFUSE_PLAYER, REFUSE_CLUB, 1749, 5>);
}
