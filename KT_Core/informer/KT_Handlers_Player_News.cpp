/** @file KT_Handlers_Player_News.cpp A single player's messages: form, goals, discipline, morale, development and the season's most promising players. */
#include "KT_Handlers_Player_News.h"

#include <algorithm>
#include <unordered_map>

#include "BPC_TypeIDs.h"
#include "KT_Handler_Blocks.h"
#include "cKT_Ban.h"
#include "cKT_Club.h"
#include "cKT_Fix_System.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Interface_User.h"
#include "cKT_Player.h"
#include "cKT_PlayerStats.h"
#include "cKT_Text_Context.h"
#include "kt_core.h"

namespace {

using namespace kt_handler;
using Out = cKT_ISMessageTemplate**;

// Builds the messages about a single player and the ranking behind 1611. The handlers check their
// arguments, look up the player's present club and manager, fill the shared text context and draw
// a wording, or return a refusal code. Development goes further: it can post a second message and
// change a skill, and so fills its slots last. The ranking first counts matches and appearances
// over all fixture days, then goes through the squads and keeps the best three.
constexpr int32_t KIND_LEAGUE = 1;
constexpr int32_t KIND_ALL_COMPETITIONS = 9;
constexpr int32_t PROMISING_POTENTIAL = 88;
constexpr int32_t SKILL_DEVELOPMENT = 22;
// The line itself counts as coming on: 59 is held back, 60 is not.
constexpr int32_t DEVELOPMENT_LINE = 60;
constexpr int32_t MESSAGE_HELD_BACK = 1666;
constexpr int32_t MESSAGE_COMING_ON = 1668;

cKT_Text_Context& Player_News_Tokens() { return KT_Text_Context(); }

int32_t Stored_Number() {
    const cKT_InformerSystem* inbox = KT_Handler_Inbox();
    // Without an inbox the number is 0, so a caller cannot tell that from a stored 0.
    return inbox != nullptr ? inbox->Get_Stored_Number() : 0;
}

// The user at his own club, else the manager of the club given.
cID Manager_For(const cKT_Player* player, cID club) {
    // The player's own club decides whether the user is named; the club passed in is used just for
    // the manager lookup. A player without a club therefore gets the manager of the club given.
    const cKT_Club* own = player != nullptr ? player->Get_Club() : nullptr;
    if (own != nullptr && own->Is_User_Club()) return Get_User_ID(nullptr);
    return Club_Manager(club);
}

// --- The player and his club: 1648-1656.

template <int32_t TYPE>
int32_t Player_And_Club(const KT_MessageArgs& args, Out out) {
    if (!Take_Person(args, 1)) return REFUSE_PLAYER;
    const cID player = Argument(args, 1);
    const cID club = Club_Of(player);
    cKT_Text_Context& tokens = Player_News_Tokens();
    tokens.clubs[0] = club;
    // The club object is needed for the league, so a player without a club is refused here, after
    // the club slot has been written.
    const cKT_Club* object = Club_Object_Of(player);
    if (object == nullptr) return REFUSE_DERIVED;
    tokens.league_1 = object->competition.GetItemIndex();
    // Type 1648 alone quotes a number, the league goals. The other types leave the number slot as
    // they found it.
    if constexpr (TYPE == 1648) {
        const cKT_Player* found = Player_Object(player);
        tokens.numbers[0] = found != nullptr ? static_cast<int32_t>(found->Get_Stats().Get_Goals(KIND_LEAGUE, cID())) : 0;
    }
    // These three have one wording, listed twice.
    if constexpr (TYPE == 1652 || TYPE == 1654 || TYPE == 1656) return Accept(Draw_Pair(TYPE, TYPE), out);
    // Reached by 1648 and 1650, which have a second wording at the next number.
    return Accept(Draw_Pair(TYPE, TYPE + 1), out);
}

// --- A player's development, told by four conversations: 1658.

int32_t Development(const KT_MessageArgs& args, Out out) {
    // The club comes first and the player second. Both are checked without touching the context,
    // because the nested message below would clear what was written.
    const cID club = Argument(args, 1);
    if (!Is_Club(club)) return REFUSE_CLUB;
    const cID player = Argument(args, 2);
    if (!Is_Player(player)) return REFUSE_PLAYER;
    cKT_Player* object = Player_Object(player);
    if (object == nullptr) return REFUSE_PLAYER;
    const int32_t kind = Argument_Value(args, 3);
    // These two kinds act before the manager is checked, so the nested message and the changed
    // skill stand even if this message is then refused.
    if (kind == 1 || kind == 2) {
        const int32_t shown = object->Get_Effective_Skill_22();
        // The nested message clears the slots; this one's are written after it.
        KT_Informer_Queries().Add_Message(player, shown < DEVELOPMENT_LINE ? MESSAGE_HELD_BACK : MESSAGE_COMING_ON,
                                          nullptr, 0);
        // Uses the value read before the nested message was posted, so the message and the skill
        // change follow from the same figure. At 60 or above the skill is left alone.
        if (shown < DEVELOPMENT_LINE) object->Set_Skill_Field(SKILL_DEVELOPMENT, object->Set_Skill_From_Display(shown));
    }
    const cID manager = Manager_For(object, club);
    if (!Is_Manager(manager)) return REFUSE_MANAGER_TYPE;
    // No wording exists for any other kind.
    if (kind < 1 || kind > 4) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = Player_News_Tokens();
    tokens.clubs[0] = club;
    tokens.players[0] = player;
    tokens.manager = manager;
    // Each kind has two wordings: kind 1 gives 1658 and 1659, kind 4 gives 1664 and 1665. A fifth
    // kind would run into 1666, which is the nested message.
    const int32_t first = 1658 + 2 * (kind - 1);
    return Accept(Draw_Pair(first, first + 1), out);
}

// --- Script messages about a club's player: 1507 by kind, 1515-1521.

template <int32_t TYPE>
int32_t Club_Player_Word(const KT_MessageArgs& args, Out out) {
    if (!Take_Club(args, 1)) return REFUSE_CLUB;
    if (!Take_Person(args, 2)) return REFUSE_PLAYER;
    // The user is named if the player is at his club, otherwise the manager of the club in
    // argument 1.
    const cID manager = Manager_For(Player_Object(Argument(args, 2)), Argument(args, 1));
    if constexpr (TYPE == 1507) {
        if (!Is_Manager(manager)) return REFUSE_MANAGER_TYPE;
        Player_News_Tokens().manager = manager;
        const int32_t kind = Argument_Value(args, 3);
        // No wording exists for any other kind.
        if (kind < 1 || kind > 4) return REFUSE_DERIVED;
        // Kind 3 gives 1511 and 1512, kind 4 gives 1513 and 1514, which ends just before the next
        // registered type, 1515.
        const int32_t first = 1507 + 2 * (kind - 1);
        return Accept(Draw_Pair(first, first + 1), out);
    } else {
        // The same missing manager that 1507 reports as REFUSE_MANAGER_TYPE is reported as derived
        // for these types.
        if (!Is_Manager(manager)) return REFUSE_DERIVED;
        Player_News_Tokens().manager = manager;
        return Accept(Draw_Pair(TYPE, TYPE + 1), out);
    }
}

// --- Awards and discipline.

template <bool CLUB_OF_PLAYER_ONLY>
int32_t Award_Player(const KT_MessageArgs& args, Out out) {  // 1616, 1618
    const cID player = Argument(args, 1);
    if (!Is_Player(player)) return REFUSE_PLAYER;
    cKT_Text_Context& tokens = Player_News_Tokens();
    if constexpr (CLUB_OF_PLAYER_ONLY) {
        // The flag chooses the wordings as well as the slots. This variant fills just the club,
        // and the player serves to find it.
        tokens.clubs[0] = Club_Of(player);
        return Accept(Draw_Pair(1618, 1619), out);
    } else {
        tokens.players[0] = player;
        tokens.clubs[0] = Player_Club(player);
        return Accept(Draw_Pair(1616, 1617), out);
    }
}

int32_t Cards(const KT_MessageArgs& args, Out out) {  // 1634
    if (!Take_Person(args, 1)) return REFUSE_PLAYER;
    const cKT_Player* object = Player_Object(Argument(args, 1));
    if (object == nullptr) return REFUSE_PLAYER;
    const cKT_Ban& ban = object->Get_Ban();
    cKT_Text_Context& tokens = Player_News_Tokens();
    // Red cards go to number 0 and yellow cards to number 1, each summed over the local and
    // external counters. RESERVED_2 belongs to the yellow sum, so leaving it out would lower the
    // quoted figure.
    tokens.numbers[0] = static_cast<int32_t>(ban.Read(cKT_Ban::LOCAL_RED_CARDS) + ban.Read(cKT_Ban::EXTERNAL_RED_CARDS));
    tokens.numbers[1] = static_cast<int32_t>(ban.Read(cKT_Ban::RESERVED_2) + ban.Read(cKT_Ban::LOCAL_YELLOW_CARDS) +
                                             ban.Read(cKT_Ban::EXTERNAL_YELLOW_CARDS));
    return Accept(Draw_Run(1634, 3), out);
}

int32_t Morale(const KT_MessageArgs& args, Out out) {  // 1640
    if (!Take_Person(args, 1)) return REFUSE_PLAYER;
    const cKT_Player* object = Player_Object(Argument(args, 1));
    const cKT_Club* club = object != nullptr ? object->Get_Club() : nullptr;
    if (club == nullptr) return REFUSE_DERIVED;
    cKT_Text_Context& tokens = Player_News_Tokens();
    tokens.clubs[0] = club->id;
    tokens.league_1 = club->competition.GetItemIndex();
    // The arguments cross over: argument 2 fills number 1 and argument 3 fills number 0.
    tokens.numbers[1] = Argument_Value(args, 2);
    tokens.numbers[0] = Argument_Value(args, 3);
    return Accept(Draw_Run(1640, 3), out);
}

int32_t Two_Players(const KT_MessageArgs& args, Out out) {  // 1646
    const cID second = Argument(args, 1);
    if (!Is_Player(second)) return REFUSE_PLAYER;
    cKT_Text_Context& tokens = Player_News_Tokens();
    // The first argument is the second player of the text. Take_Person then puts argument 2 in
    // slot 0, and the club and manager below are that player's.
    tokens.players[1] = second;
    if (!Take_Person(args, 2)) return REFUSE_PLAYER;
    const cKT_Player* object = Player_Object(Argument(args, 2));
    const cKT_Club* club = object != nullptr ? object->Get_Club() : nullptr;
    if (club == nullptr) return REFUSE_DERIVED;
    const cID manager = Club_Manager_Slot(club->id);
    if (!Is_Manager(manager)) return REFUSE_MANAGER_TYPE;
    tokens.manager = manager;
    tokens.clubs[0] = club->id;
    return Accept(Draw_Pair(1646, 1647), out);
}

template <int32_t TYPE>
int32_t Player_Number(const KT_MessageArgs& args, Out out) {  // 1719, 1721
    if (!Take_Person(args, 1)) return REFUSE_PLAYER;
    const cID club = Player_Club(Argument(args, 1));
    cKT_Text_Context& tokens = Player_News_Tokens();
    tokens.clubs[0] = club;
    // The club must have an object as well as a valid id. The manager found after this is stored
    // without a check, so a club without one does not stop the message.
    if (!Is_Club(club) || Club_Object_Of(club) == nullptr) return REFUSE_DERIVED;
    tokens.manager = Club_Manager_Slot(club);
    // The number comes from the inbox and not from the arguments, so it has to be stored there
    // before the message is posted.
    tokens.numbers[0] = Stored_Number();
    return Accept(Draw_Pair(TYPE, TYPE + 1), out);
}

// One of the season's most promising players: his id, his club and his performance per appearance.
struct Promising_Place {
    uint32_t player = 0;  // cID values; 0 for an empty place
    uint32_t club = 0;
    // Starts at 0, and a place is taken only by a higher value, so a player whose performance is 0
    // never fills an empty place.
    float performance = 0.0f;
};

// --- The most promising players: one pass over the fixture days counts each club's played matches and each
// listed player's appearances for both clubs of the match.

uint64_t Appearance_Key(uint32_t club, uint32_t player) { return static_cast<uint64_t>(club) << 32 | player; }

struct Appearances {
    std::unordered_map<uint32_t, int32_t> played;  // by club index
    // Keyed by club index in the upper 32 bits and player index in the lower: club 2 and player 5
    // give 8589934597. The same player has a separate count for each club.
    std::unordered_map<uint64_t, int32_t> appeared;
};

void Count_Appearances(Appearances& counts) {
    for (const auto& day : KT_Fixtures().Get_Days()) {
        for (const cKT_Fix* fixture : day->fixtures) {
            if (fixture == nullptr || !fixture->Has_Been_Played()) continue;
            const uint32_t sides[2] = {fixture->Get_Home_Index(), fixture->Get_Away_Index()};
            // A fixture with the same club on both sides counts as one match for it, not two.
            const int32_t clubs = sides[0] == sides[1] ? 1 : 2;
            for (int32_t c = 0; c < clubs; ++c) ++counts.played[sides[c]];
            // Holds both line-ups together, so a player entered on both sides is also counted
            // once.
            uint32_t listed[2 * cKT_Save_Result::LINEUP] = {};
            int32_t count = 0;
            for (int32_t side = 0; side < 2; ++side) {
                for (int32_t n = 0; n < cKT_Save_Result::LINEUP; ++n) {
                    const uint32_t player = fixture->result.Get_Lineup_Player(side, n).GetItemIndex();
                    // A match lists a player once however often his line-up entry repeats.
                    if (player == 0 || std::find(listed, listed + count, player) != listed + count) continue;
                    listed[count++] = player;
                }
            }
            // Each listed player is credited to both clubs, whichever side he was on. The ranking
            // later reads the count for the club whose squad he is in.
            for (int32_t i = 0; i < count; ++i)
                for (int32_t c = 0; c < clubs; ++c) ++counts.appeared[Appearance_Key(sides[c], listed[i])];
        }
    }
}

void Enter_Place(Promising_Place places[3], const Promising_Place& candidate) {
    // Keeps the places in falling order by moving the lower ones down. With 7.5, 7.0 and 6.5 held,
    // 7.2 gives 7.5, 7.2 and 7.0. The comparison is strict, so an equal candidate ranks behind the
    // one entered earlier.
    if (candidate.performance > places[0].performance) {
        places[2] = places[1];
        places[1] = places[0];
        places[0] = candidate;
    } else if (candidate.performance > places[1].performance) {
        places[2] = places[1];
        places[1] = candidate;
    } else if (candidate.performance > places[2].performance) {
        places[2] = candidate;
    }
}

// The three most promising players of the game, best first: players of potential 88 and over who appeared in
// more than half of their club's played matches.
void Most_Promising_Players(Promising_Place places[3]) {
    // Cleared before the core is tested, so the caller gets three empty places and not old values
    // when there is no game.
    for (int32_t i = 0; i < 3; ++i) places[i] = Promising_Place{};
    if (KT_Game_Core == nullptr) return;
    Appearances counts;
    Count_Appearances(counts);
    const cKT_Clubs& clubs = KT_Game_Core->clubs;
    // Lines run from 1 up to and including the highest, and a line may be empty.
    for (int32_t line = 1; line <= clubs.GetHighest(); ++line) {
        const cKT_Club* club = clubs.Item_At(line);
        if (club == nullptr) continue;
        const uint32_t club_index = club->id.GetItemIndex();
        const auto played_at = counts.played.find(club_index);
        // A club with no entry has played nothing, and then a single appearance would be enough to
        // pass the test below.
        const int32_t played = played_at != counts.played.end() ? played_at->second : 0;
        for (const cID& id : club->staff.squad) {
            const cKT_Player* player = Player_Object(id);
            if (player == nullptr) continue;
            const cKT_PlayerStats& stats = player->Get_Stats();
            float performance = stats.Get_Performance_Total(KIND_ALL_COMPETITIONS, cID());
            const uint32_t appearances = stats.Get_Appearances(KIND_ALL_COMPETITIONS, cID());
            // The total becomes an average per appearance. With no appearances it is left
            // undivided, which avoids a division by zero.
            if (appearances > 0) performance /= static_cast<float>(appearances);
            // The potential is scaled by the ability factor out of 255, and adding 0.5 before the
            // cut to an integer rounds it. Potential 90 with factor 250 gives 88.7, so 88 and in;
            // with factor 240 it gives 85.2, so 85 and out.
            const double scaled = player->Get_Ability_Factor() / 255.0 * player->Get_Potential() + 0.5;
            if (static_cast<int32_t>(scaled) < PROMISING_POTENTIAL) continue;
            const auto appeared_at = counts.appeared.find(Appearance_Key(club_index, id.GetItemIndex()));
            const int32_t appeared = appeared_at != counts.appeared.end() ? appeared_at->second : 0;
            // The halving drops the remainder, and the test still means more than half: of 7
            // matches he needs 4, of 8 he needs 5.
            if (appeared <= played / 2) continue;
            Enter_Place(places, {id.GetValue(), Club_Of(id).GetValue(), performance});
        }
    }
}

// --- The season's most promising players: 1611.

int32_t Most_Promising(const KT_MessageArgs& /*args*/, Out out) {
    // The ranking is worked out anew for each message, with a pass over all fixture days and
    // squads.
    Promising_Place places[3];
    Most_Promising_Players(places);
    cKT_Text_Context& tokens = Player_News_Tokens();
    for (int32_t i = 0; i < 3; ++i) {
        // An empty place is copied as an id of value 0. The message is not refused when fewer than
        // three players qualify.
        tokens.players[i] = cID::FromValue(places[i].player);
        tokens.clubs[i] = cID::FromValue(places[i].club);
    }
    return Accept(Draw_Run(1611, 3), out);
}

}  // namespace

void KT_Register_Player_News_Handlers() {
    // The number is given twice and must agree, since the handler works out its wordings from the
    // template argument and not from the posted type.
    cKT_InformerSystem::Set_Handler(1648, Player_And_Club<1648>);
    cKT_InformerSystem::Set_Handler(1650, Player_And_Club<1650>);
    cKT_InformerSystem::Set_Handler(1652, Player_And_Club<1652>);
    cKT_InformerSystem::Set_Handler(1654, Player_And_Club<1654>);
    cKT_InformerSystem::Set_Handler(1656, Player_And_Club<1656>);
    cKT_InformerSystem::Set_Handler(1611, Most_Promising);
    cKT_InformerSystem::Set_Handler(1658, Development);
    cKT_InformerSystem::Set_Handler(331, kt_handler::Run_Only<331, 3>);
    cKT_InformerSystem::Set_Handler(1507, Club_Player_Word<1507>);
    cKT_InformerSystem::Set_Handler(1515, Club_Player_Word<1515>);
    cKT_InformerSystem::Set_Handler(1517, Club_Player_Word<1517>);
    cKT_InformerSystem::Set_Handler(1519, Club_Player_Word<1519>);
    cKT_InformerSystem::Set_Handler(1521, Club_Player_Word<1521>);
    cKT_InformerSystem::Set_Handler(1614, kt_handler::Run_Only<1614, 2>);
    // These two are told apart by a flag and not by a number, so swapping the flags would give
    // each type the other's wordings.
    cKT_InformerSystem::Set_Handler(1616, Award_Player<false>);
    cKT_InformerSystem::Set_Handler(1618, Award_Player<true>);
    cKT_InformerSystem::Set_Handler(1634, Cards);
    cKT_InformerSystem::Set_Handler(1640, Morale);
    cKT_InformerSystem::Set_Handler(1646, Two_Players);
    cKT_InformerSystem::Set_Handler(1719, Player_Number<1719>);
    cKT_InformerSystem::Set_Handler(1721, Player_Number<1721>);
}
