/** @file cPnP_Competition_Awards.cpp A definition's statistics of clubs, its monthly and season awards, the champions' news and the final prizes. */
#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cKT_Accounts.h"
#include "cKT_Club_Queries.h"
#include "cKT_Comp_Services.h"
#include "cKT_Comp_System.h"
#include "cKT_Competition.h"
#include "cKT_Fix_System.h"
#include "cKT_Informer_Queries.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Season_Services.h"
#include "cPnP_Stage_Queries.h"
#include "kt_core.h"

namespace {

// Informer message types.
constexpr int32_t MESSAGE_PLAYER_OF_MONTH = 77;
constexpr int32_t MESSAGE_YOUNG_PLAYER_OF_MONTH = 78;
constexpr int32_t MESSAGE_MANAGER_OF_MONTH = 80;
constexpr int32_t MESSAGE_USER_MANAGER_OF_MONTH = 528;
constexpr int32_t MESSAGE_CHAMPIONS = 55;
constexpr int32_t MESSAGE_PLAYER_DISCIPLINE = 544;
constexpr int32_t MESSAGE_CLUB_DISCIPLINE = 547;
constexpr int32_t MESSAGE_FINAL = 52;
constexpr int32_t MESSAGE_LEAGUE_WON = 626;
constexpr int32_t MESSAGE_LEAGUE_PLAYER = 1593;
constexpr int32_t MESSAGE_TITLE = 451;
constexpr int32_t MESSAGE_PLAYER_OF_SEASON = 82;
constexpr int32_t MESSAGE_YOUNG_PLAYER_OF_SEASON = 84;
constexpr int32_t MESSAGE_MANAGER_OF_SEASON = 217;
constexpr int32_t MESSAGE_USER_MANAGER_OF_SEASON = 533;
constexpr int32_t MESSAGE_TOP_SCORER = 221;
constexpr int32_t MESSAGE_NO_USER_PLAYER_IN_ELEVEN = 874;
constexpr int32_t MESSAGE_USER_PLAYER_IN_ELEVEN = 877;
constexpr int32_t MESSAGE_CLUB_PAIR_IN_ELEVEN = 880;
constexpr int32_t MESSAGE_DOMESTIC_CUP = 629;
constexpr int32_t MESSAGE_EUROPEAN_CUP = 632;
constexpr int32_t MESSAGE_CUP_PLAYER = 1596;

// The two European tournaments' finals: their messages, the best player's message and the prize.
struct Tournament_Final {
    uint16_t index;
    // Both are posted when the user's club wins, one after the other, to the winner's chairman.
    int32_t messages[2];
    int32_t player_message;
    int32_t prize;
};
constexpr Tournament_Final TOURNAMENT_FINALS[] = {
    {cPnP_Competition::EUROPEAN_B, {487, 644}, 1599, 2500000},
    {cPnP_Competition::EUROPEAN_A, {493, 641}, 1602, 5000000},
};
constexpr int32_t DOMESTIC_CUP_PRIZE = 1500000;
constexpr int32_t EUROPEAN_CUP_PRIZE = 750000;
constexpr int32_t EUROPEAN_CUP_TRANSACTION = 21;

// Same value as LAST_STAGE_FORMAT. Award_Competition takes a stage of this format as the one that
// decides a cup, with the winner at the head of its table.
constexpr int32_t FINAL_FORMAT = 16;
constexpr int32_t COMPETITION_AWARDS_LEAGUE_FORMAT = 1;
constexpr int32_t LAST_TABLE_FORMAT = 4;
constexpr int32_t COMPETITION_AWARDS_BEST_PLAYERS = 3;
constexpr int32_t COMPETITION_AWARDS_ALL_GROUPS = 5;
constexpr int32_t COMPETITION_AWARDS_TOP_CLUBS = 3;
// Room in each Stat_List. Most readers want just the first entry; the best eleven is the table
// read further down.
constexpr int32_t AWARD_LIST = 30;

cID Competition_Awards_News() { return cID(KTCORE_TYPEID_News, 0); }
// A chairman has the same item index as his club, so the club with index 12 has the chairman with
// index 12 and no lookup is needed.
cID Chairman(cID club) { return cID(KTCORE_TYPEID_Chairman, club.GetItemIndex()); }
// Message arguments are all IDs, so a plain number travels as an ID's raw value: 3 match days
// become the ID whose value is 3.
cID Number(int32_t value) { return cID::FromValue(static_cast<uint32_t>(value)); }

void Competition_Awards_Post(int32_t type, cID source, std::initializer_list<cID> args) {
    // The pointer leads into the caller's braced list, which lives until the end of the statement
    // that makes the post.
    KT_Informer_Queries().Add_Message(source, type, args.begin(), static_cast<int32_t>(args.size()));
}

cID Competition_Awards_User_Club() {
    cKT_User_Facts user;
    // Gives an empty ID when there is no current user. Callers test for item index 0 before
    // comparing, so that an empty winner does not equal an empty user club.
    return KT_Club_Queries().Get_Current_User(&user) ? user.club : cID();
}

// Item index 0 counts as nobody. This is what turns the blank entry of an empty table into "no
// award" in the methods below.
bool Is_Type(cID id, uint16_t type) { return id.GetItemIndex() != 0 && id.GetTypeIndex() == type; }
bool Competition_Awards_Is_Manager_Or_User(cID id) { return Is_Type(id, KTCORE_TYPEID_Manager) || Is_Type(id, KTCORE_TYPEID_User); }

cKT_Club* Competition_Awards_Club_Of(cID club) { return KT_Game_Core != nullptr ? KT_Game_Core->clubs.Find(club) : nullptr; }

// The player's club as his record names it; none when he does not resolve.
cID Player_Club(cID player) {
    if (KT_Game_Core == nullptr || !Is_Type(player, KTCORE_TYPEID_Player)) return cID();
    const cKT_Player* record = KT_Game_Core->players.Item_At(player.GetItemIndex());
    return record != nullptr ? record->Get_Club_ID(nullptr) : cID();
}

// The manager runs the user's club.
bool Manages_User_Club(cID manager, cID user_club) {
    const cKT_Club* club = Competition_Awards_Club_Of(user_club);
    return club != nullptr && club->staff.manager == manager;
}

// The first entry of a table of the definition, none when it is empty.
struct Stat_List {
    Stat_List() { list.Allocate(nullptr, AWARD_LIST); }
    // An empty list gives a blank entry instead of reading past its start, so callers have to
    // check the type of the ID before using it.
    cKT_Stat_Entry First() const { return list.GetCount() > 0 ? list.GetItems()[0] : cKT_Stat_Entry{}; }
    cBPC_Filter<cKT_Stat_Entry> list;
};

// The kinds' tables of the definition for the period, from one walk of its fixtures.
template <size_t N>
struct Period_Tables {
    Period_Tables(int32_t index, int32_t period, const std::array<int32_t, N>& kinds) {
        std::array<cPnP_Comp_Sys::Period_Request, N> requests;
        // Each request points at the list of its own table, so the walk fills the members directly
        // and the requests can go when the constructor ends. Table i belongs to kind i, and
        // callers index by the order in which they listed the kinds.
        for (size_t i = 0; i < N; ++i) requests[i] = {kinds[i], &tables[i].list, 0};
        // Without the competition system the lists stay empty and the row counts stay 0, which
        // callers see as no winners.
        if (KT_PnP_Comp_Sys != nullptr) KT_PnP_Comp_Sys->Build_Period_Stat_Tables(index, period, requests);
        for (size_t i = 0; i < N; ++i) rows[i] = requests[i].rows;
    }
    std::array<Stat_List, N> tables;
    std::array<int32_t, N> rows{};
};

// One of the club's three best players, drawn at random; none without players.
cID Random_Best_Player(cID club) {
    const cKT_Club* record = Competition_Awards_Club_Of(club);
    if (record == nullptr) return cID();
    std::array<cID, COMPETITION_AWARDS_BEST_PLAYERS> best;
    record->Get_Best_Players(best.data(), COMPETITION_AWARDS_BEST_PLAYERS, cID(), COMPETITION_AWARDS_ALL_GROUPS);
    int32_t count = 0;
    while (count < COMPETITION_AWARDS_BEST_PLAYERS && best[static_cast<size_t>(count)].GetItemIndex() != 0) ++count;
    // Also keeps the remainder below from dividing by 0.
    if (count == 0) return cID();
    return best[static_cast<size_t>(Random_Next() % count)];
}

// 64 bits wide, so that ratings and balances go through the same comparison. Kinds 0 and 1 read
// the same rating; the direction is chosen where the values are ranked.
int64_t Club_Value(int32_t kind, const cKT_Club& club) {
    switch (kind) {
        case 0:
        case 1: return club.rating;
        case 2: return club.balance;
        default: return 0;
    }
}

}  // namespace

int32_t cPnP_Competition::Stats_Get_Generic_Team_Stat(int32_t kind, cBPC_Filter<cKT_Stat_Entry>* table) const {
    if (table == nullptr) return 0;
    // An unknown kind is logged but still carried through: its values are all 0 and the insert
    // below then just appends, so the result is the first three distinct clubs met.
    const bool known = kind >= 0 && kind <= 2;
    if (!known) {
        BPC_ErrorPrintf("cPnP_Competition :: Stats_Get_Generic_Team_Stat - unhandled stat");
        BPC_ErrorPrintf("cPnP_Competition :: Stats_Get_Generic_Team_Stat - unhandled stat for comparison");
    }
    struct Ranked {
        cID club;
        int64_t value;
    };
    std::vector<Ranked> best;
    std::vector<cPnP_Stage_Facts> stages;
    KT_PnP_Stage_Queries().Get_Stages(id, &stages);
    for (const cPnP_Stage_Facts& stage : stages) {
        // Pools and stages without a play amount have no place in the ranking, and their clubs may
        // still come in through another stage.
        if (stage.format == POOL_FORMAT || stage.play_amount == 0) continue;
        std::vector<cID> clubs;
        KT_PnP_Stage_Queries().Get_Table_Clubs(stage.id, &clubs);
        for (cID club : clubs) {
            const cKT_Club* record = Competition_Awards_Club_Of(club);
            if (record == nullptr) continue;
            bool listed = false;
            // A club can stand in the tables of several stages. One that was pushed off the list
            // earlier is not found here and is tried again, but it loses again, since the entries
            // kept only get better.
            for (const Ranked& r : best) listed = listed || r.club == club;
            if (listed) continue;
            const Ranked candidate{club, Club_Value(kind, *record)};
            auto at = best.begin();
            // Walks to the first entry the candidate strictly beats, so on equal values the club
            // met first stays ahead. For kind 0, ratings 70, 80, 70 and 75 in that order build 80,
            // 70, 70; then 75 goes in second and the later 70 drops off.
            while (at != best.end() && !(known && (kind == 1 ? candidate.value < at->value : candidate.value > at->value)))
                ++at;
            best.insert(at, candidate);
            // The list is cut back after each insert, so it holds four entries at most, and for no
            // longer than this step.
            if (best.size() > COMPETITION_AWARDS_TOP_CLUBS) best.pop_back();
        }
    }
    // Emptied only now, after the ranking, and before the entries go in from best to worst. A
    // refused Add ends the filling, so the returned count is what the table really holds.
    table->Reset();
    for (const Ranked& r : best) {
        cKT_Stat_Entry entry;
        entry.id = r.club;
        entry.value_a = static_cast<int32_t>(r.value);
        if (!table->Add(entry)) break;
    }
    return table->GetCount();
}

void cPnP_Competition::Give_Monthly_Awards() {
    if (Is_Cup_Type()) return;
    // One walk of the month's fixtures serves all three awards; the table numbers below follow the
    // order of this list.
    const Period_Tables<3> month(Get_Index(), KT_STAT_MONTH, {KT_STAT_RATING, KT_STAT_YOUNG_RATING, KT_STAT_MANAGER});
    const cKT_Stat_Entry player = month.tables[0].First();
    // Each award is posted on its own, so a month without a young player still names its player
    // and manager.
    if (Is_Type(player.id, KTCORE_TYPEID_Player)) Competition_Awards_Post(MESSAGE_PLAYER_OF_MONTH, Competition_Awards_News(), {player.id});
    const cKT_Stat_Entry young = month.tables[1].First();
    if (Is_Type(young.id, KTCORE_TYPEID_Player)) Competition_Awards_Post(MESSAGE_YOUNG_PLAYER_OF_MONTH, Competition_Awards_News(), {young.id});
    const cKT_Stat_Entry manager = month.tables[2].First();
    // The best manager may be the user himself, whose ID has another type. The manager's award
    // comes last, so leaving here skips nothing else.
    if (!Competition_Awards_Is_Manager_Or_User(manager.id)) return;
    Competition_Awards_Post(MESSAGE_MANAGER_OF_MONTH, Competition_Awards_News(), {manager.id});
    const cID user_club = Competition_Awards_User_Club();
    // A second message, on top of the general one, when the winner is the manager on the staff of
    // the user's club.
    if (Manages_User_Club(manager.id, user_club)) Competition_Awards_Post(MESSAGE_USER_MANAGER_OF_MONTH, Competition_Awards_News(), {user_club});
}

void cPnP_Competition::Check_Title_Race() {
    // B_CHAMPIONS is the latch that lets the news out once. It is one of the saved flags, so
    // loading a game does not repeat the message.
    if (!Is_League_Level() || (flags_b & B_CHAMPIONS) != 0 || KT_Game_Core == nullptr) return;
    if (main_competition.GetTypeIndex() != KTCORE_TYPEID_PDQCompetition) return;
    const cKT_Competition* main = KT_Game_Core->comp_system.Get_Competition(main_competition.GetItemIndex());
    if (main == nullptr) return;
    const cKT_Comp_Table& table = main->Get_Table();
    const cID leader = table.Get_Club_At(1);
    const cID second = table.Get_Club_At(2);
    const cKT_Comp_Table_Entry* first_entry = table.Find_Entry(leader);
    const cKT_Comp_Table_Entry* second_entry = table.Find_Entry(second);
    // Also covers a table with fewer than two clubs, where there is no one to compare the leader
    // with.
    if (first_entry == nullptr || second_entry == nullptr) return;
    const int64_t days = main->Get_Match_Days_Left();
    const int64_t lead = static_cast<int64_t>(first_entry->Get_Points()) - second_entry->Get_Points();
    // The lead must be larger than all the points still to be won, since an equal number would let
    // the second club draw level. With 3 match days left and 3 points for a win the limit is 9: a
    // lead of 9 is not enough, 10 is.
    if (lead <= days * main->Get_Points_Win()) return;
    flags_b |= B_CHAMPIONS;
    cID next;
    // A coming fixture of the leader is named when exactly one match day is left; in all other
    // cases the last argument of the message stays empty.
    if (days == 1) {
        if (const cKT_Fix* fixture = KT_Fixtures().Get_Next_Unplayed_Fixture(leader, main_competition, 0, 0)) {
            fixture->Get_ID(&next);
        }
    }
    Competition_Awards_Post(MESSAGE_CHAMPIONS, Competition_Awards_News(),
         {leader, second, Number(static_cast<int32_t>(days)), Number(static_cast<int32_t>(lead)), main_competition, next});
}

void cPnP_Competition::Give_League_Season_Awards() {
    if (KT_PnP_Comp_Sys == nullptr) return;
    const cID user_club = Competition_Awards_User_Club();
    // Limits both tables to this definition, as they can be built over a list of several indices.
    const std::vector<int32_t> own = {Get_Index()};
    Stat_List players;
    KT_PnP_Comp_Sys->Build_Stat_Table(KT_STAT_PLAYER_DISCIPLINE, &own, &players.list);
    const cID player = players.First().id;
    // Stays silent when the leader plays elsewhere: only a player of the user's club makes news
    // here.
    if (user_club.GetItemIndex() != 0 && Is_Type(player, KTCORE_TYPEID_Player) && Player_Club(player) == user_club)
        Competition_Awards_Post(MESSAGE_PLAYER_DISCIPLINE, Competition_Awards_News(), {player});
    Stat_List clubs;
    KT_PnP_Comp_Sys->Build_Stat_Table(KT_STAT_CLUB_DISCIPLINE, &own, &clubs.list);
    // The message carries the competition, not the club, which is known to be the user's by this
    // point.
    if (user_club.GetItemIndex() != 0 && clubs.First().id == user_club) Competition_Awards_Post(MESSAGE_CLUB_DISCIPLINE, Competition_Awards_News(), {id});
}

void cPnP_Competition::Award_Competition(cID stage) {
    if (!Is_Plugged_In()) return;
    cPnP_Stage_Facts ended;
    if (!KT_PnP_Stage_Queries().Get_Stage(stage, &ended)) return;
    std::vector<cID> table;
    KT_PnP_Stage_Queries().Get_Table_Clubs(stage, &table);
    // The table is read in order: first place is the winner, second the runner-up. Either may be
    // missing in a short table, and the ID is then empty.
    const cID winner = !table.empty() ? table[0] : cID();
    const cID runner_up = table.size() > 1 ? table[1] : cID();
    const cID user_club = Competition_Awards_User_Club();
    const bool user_won = user_club.GetItemIndex() != 0 && winner == user_club;

    // Stages split into two separate paths. A final hands out cup news and prizes and returns; a
    // stage of format 1 to 4 goes on to the season's awards.
    if (ended.format == FINAL_FORMAT) {
        if (winner.GetItemIndex() == 0) return;
        Competition_Awards_Post(MESSAGE_FINAL, Chairman(winner), {winner, id, runner_up});
        // The winner's message goes out whichever club won; everything from here to the end of
        // this branch is for the user's club alone.
        if (!user_won) return;
        int32_t player_message = MESSAGE_CUP_PLAYER;
        bool tournament = false;
        // At most one row matches, as the two indices differ. The match replaces the player's
        // message and pays the row's prize, for example 5000000 for EUROPEAN_A.
        for (const Tournament_Final& final : TOURNAMENT_FINALS) {
            if (Get_Index() != final.index) continue;
            tournament = true;
            for (int32_t type : final.messages) Competition_Awards_Post(type, Chairman(winner), {id});
            player_message = final.player_message;
            KT_Comp_Services().Post_Prize_Money(winner, final.prize, id);
        }
        // Tournaments have had their news and prize in the loop, so this keeps them from being
        // paid a second time.
        if (!tournament) {
            if (Is_Domestic_Cup()) {
                Competition_Awards_Post(MESSAGE_DOMESTIC_CUP, Chairman(winner), {id});
                KT_Comp_Services().Post_Prize_Money(winner, DOMESTIC_CUP_PRIZE, id);
            } else if (Is_European_Cup()) {
                Competition_Awards_Post(MESSAGE_EUROPEAN_CUP, Chairman(winner), {id});
                // European cups are booked straight into the accounts under their own transaction
                // type, while the other prizes go through Post_Prize_Money.
                cKT_Accounts::TransferMoney(winner, cID(), EUROPEAN_CUP_PRIZE, EUROPEAN_CUP_TRANSACTION);
            }
        }
        const cID player = Random_Best_Player(winner);
        // The message comes from the player himself, drawn among the club's best. A club without a
        // player to draw skips it, and the win is still recorded below.
        if (player.GetItemIndex() != 0) Competition_Awards_Post(player_message, player, {id});
        KT_PnP_Season_Services().User_Competition_Won(id);
        return;
    }
    // Formats above 4 that are not the final end without any award, and so do the table stages of
    // EUROPEAN_A.
    if (ended.format < COMPETITION_AWARDS_LEAGUE_FORMAT || ended.format > LAST_TABLE_FORMAT || Get_Index() == EUROPEAN_A) return;
    // Only the format 1 stage counts as winning the competition. A win in formats 2 to 4 brings
    // just the title message below, which a format 1 win gets as well.
    if (ended.format == COMPETITION_AWARDS_LEAGUE_FORMAT && user_won) {
        Competition_Awards_Post(MESSAGE_LEAGUE_WON, Chairman(winner), {id});
        const cID player = Random_Best_Player(winner);
        if (player.GetItemIndex() != 0) Competition_Awards_Post(MESSAGE_LEAGUE_PLAYER, player, {id});
        KT_PnP_Season_Services().User_Competition_Won(id);
    }
    if (user_won) Competition_Awards_Post(MESSAGE_TITLE, Chairman(winner), {id});

    // The posts and the manager's award between the leaders below change nothing the tables read.
    const Period_Tables<5> season(
        Get_Index(), KT_STAT_SEASON,
        {KT_STAT_RATING, KT_STAT_YOUNG_RATING, KT_STAT_MANAGER, KT_STAT_GOALS, KT_STAT_BEST_ELEVEN});
    const cKT_Stat_Entry best = season.tables[0].First();
    if (Is_Type(best.id, KTCORE_TYPEID_Player)) Competition_Awards_Post(MESSAGE_PLAYER_OF_SEASON, Competition_Awards_News(), {best.id});
    const cKT_Stat_Entry young = season.tables[1].First();
    if (Is_Type(young.id, KTCORE_TYPEID_Player)) Competition_Awards_Post(MESSAGE_YOUNG_PLAYER_OF_SEASON, Competition_Awards_News(), {young.id});
    const cKT_Stat_Entry manager = season.tables[2].First();
    if (Competition_Awards_Is_Manager_Or_User(manager.id)) {
        KT_PnP_Season_Services().Add_Manager_Award(manager.id);
        Competition_Awards_Post(MESSAGE_MANAGER_OF_SEASON, Competition_Awards_News(), {manager.id});
        if (Manages_User_Club(manager.id, user_club)) Competition_Awards_Post(MESSAGE_USER_MANAGER_OF_SEASON, Competition_Awards_News(), {user_club});
    }
    const cKT_Stat_Entry scorer = season.tables[3].First();
    // Sends the scorer's value from the table as a plain number beside his ID.
    if (Is_Type(scorer.id, KTCORE_TYPEID_Player)) Competition_Awards_Post(MESSAGE_TOP_SCORER, Competition_Awards_News(), {scorer.id, Number(scorer.value_a)});

    const Stat_List& eleven = season.tables[4];
    // The row count reported by the table builder, not the length of the list; the loop below also
    // stops at the number of slots in an eleven.
    const int32_t count = season.rows[4];
    std::vector<cID> chosen;
    std::vector<cID> clubs;
    for (int32_t i = 0; i < count && i < KT_BEST_ELEVEN_SLOTS; ++i) {
        chosen.push_back(eleven.list.GetItems()[i].id);
        // Both vectors grow together, so position i is the same player in each. A player who does
        // not resolve gets an empty club, which the pair search skips.
        clubs.push_back(Player_Club(chosen.back()));
    }
    std::vector<cID> user_players;
    for (size_t i = 0; i < chosen.size(); ++i) {
        const cKT_Club* club = Competition_Awards_Club_Of(clubs[i]);
        if (club != nullptr && club->Is_User_Club()) user_players.push_back(chosen[i]);
    }
    // The news that no user's player was chosen makes sense only in the competition the user's
    // club plays in; elsewhere an eleven without them is silent.
    const bool user_in_league = user_club.GetItemIndex() != 0 && KT_Club_Queries().Get_Club_Competition(user_club) == id;
    if (user_players.empty() && user_in_league) Competition_Awards_Post(MESSAGE_NO_USER_PLAYER_IN_ELEVEN, Competition_Awards_News(), {id});
    // A single user's player gets a message of his own, and the return then leaves out the search
    // for two players of one club.
    if (user_players.size() == 1) {
        Competition_Awards_Post(MESSAGE_USER_PLAYER_IN_ELEVEN, Competition_Awards_News(), {user_players[0]});
        return;
    }
    // Looks for two players of one club, the earliest slot first. With clubs A, B, B, A the pair
    // found is slots 0 and 3, not 1 and 2, because the outer loop stays on slot 0 until it has
    // tried all later ones.
    for (size_t i = 0; i < chosen.size(); ++i) {
        for (size_t j = i + 1; j < chosen.size(); ++j) {
            if (clubs[i].GetItemIndex() == 0 || clubs[i] != clubs[j]) continue;
            cID named = chosen[i];
            // With several user's players in the eleven, a pair from the user's club is named by
            // its second player, because the later match overwrites the first. A pair from another
            // club keeps the first player's name.
            if (user_players.size() > 1) {
                for (cID p : {chosen[i], chosen[j]})
                    if (std::find(user_players.begin(), user_players.end(), p) != user_players.end()) named = p;
            }
            Competition_Awards_Post(MESSAGE_CLUB_PAIR_IN_ELEVEN, Competition_Awards_News(), {named});
            // One pair is enough: leaving both loops here keeps the eleven to a single message of
            // this type.
            return;
        }
    }
}
