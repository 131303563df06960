/** @file KT_SeasonRun_Season_test.cpp A whole season of a new game on the sample world, played by the tick, and what it must show. */
#include <cctype>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "KT_SeasonRun.h"
#include "KT_Sent_Messages.h"
#include "KT_Used_Core_Strings.h"
#include "kt_strings.h"
#include "TestFolder.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using season_test::Message_Note;
using season_test::Result;
using season_test::Season_Log;
using season_test::Table_Row;

constexpr int32_t SEED = 4711;

// What the two games left, read by the checks below.
Season_Log* first = nullptr;
Season_Log* second = nullptr;

// The core strings the first game looked up.
std::set<int32_t>& Core_Strings_Looked_Up() {
    static std::set<int32_t> looked_up;
    return looked_up;
}
void Note_Core_String(int32_t index) { Core_Strings_Looked_Up().insert(index); }

// The same new game played twice over one built world.
class SeasonRun : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        first = new Season_Log;
        second = new Season_Log;
        for (Season_Log* log : {first, second}) {
            BPC_Error().ResetForTests();
            season_test::Game game;
            if (log == first) KT_Set_Core_String_Observer(&Note_Core_String);
            game.Play_New_Game(SEED, *log);
            KT_Set_Core_String_Observer(nullptr);
        }

    }
    static void TearDownTestSuite() {
        delete first;
        delete second;
        first = second = nullptr;
        Season_Suite::TearDownTestSuite();
    }
};

// Each distinct line once with how often it came.
std::string Joined(const std::vector<std::string>& lines) {
    std::map<std::string, int> counted;
    for (const std::string& line : lines) ++counted[line];
    std::string text;
    for (const auto& [line, count] : counted) text += std::to_string(count) + " x " + line + "\n";
    return text;
}
std::vector<Result> League_Results(uint16_t node) {
    std::vector<Result> out;
    for (const Result& r : first->results)
        if (r.league && r.competition == node) out.push_back(r);
    return out;
}

void The_New_Game_Starts_Clean_And_The_User_Takes_His_Club() {
    EXPECT_EQ(first->started, BPC_ERR_OK);
    EXPECT_TRUE(first->start_problems.empty()) << Joined(first->start_problems);
    ASSERT_EQ(first->user.GetTypeIndex(), KTCORE_TYPEID_User);
    ASSERT_NE(first->user_club.GetItemIndex(), 0);
    EXPECT_EQ(first->club_manager, first->user);
    EXPECT_TRUE(first->user_club_flag);
}

void Every_Day_Runs_Without_An_Error() {
    EXPECT_TRUE(first->problems.empty()) << Joined(first->problems);
    // 20 June 2011 to 31 July 2012.
    EXPECT_EQ(first->days, 407);
}

// Each league: every club meets every other once at home and once away, within the season.
void Every_League_Fixture_Is_Played_Once() {
    ASSERT_EQ(first->final_tables.size(), 7u);
    for (const auto& [node, table] : first->final_tables) {
        const std::vector<Result> results = League_Results(node);
        const size_t clubs = table.size();
        ASSERT_GE(clubs, 10u) << node;
        EXPECT_EQ(results.size(), clubs * (clubs - 1)) << node;
        std::set<std::pair<uint16_t, uint16_t>> pairs;
        std::set<uint16_t> members;
        for (const Table_Row& row : table) members.insert(row.club);
        for (const Result& r : results) {
            EXPECT_TRUE(pairs.insert({r.home, r.away}).second) << node << ": " << r.home << " v " << r.away;
            EXPECT_EQ(members.count(r.home) + members.count(r.away), 2u) << node;
            EXPECT_LE(r.date, Make_Packed_Time(31, 5, 2012)) << node;
        }
    }
}

// His match days: the rest of his league by the deferred job, then his own match.
void The_Users_Matches_Are_Played_On_His_Match_Days() {
    const uint16_t club = first->user_club.GetItemIndex();
    size_t league_games = 0;
    for (const Result& r : League_Results(1)) league_games += r.home == club || r.away == club ? 1 : 0;
    EXPECT_EQ(league_games, 22u);
    EXPECT_GE(first->user_matches, 22);
    // Injuries and bans of the quick results never leave him short of a side and its bench.
    EXPECT_GE(first->user_fit_least, static_cast<int32_t>(season_test::SQUAD_MINIMUM));
}

// The final tables as the results make them: games, wins, draws, losses, goals and three points a win.
void The_Tables_Agree_With_The_Results() {
    for (const auto& [node, table] : first->final_tables) {
        std::map<uint16_t, Table_Row> made;
        const auto add = [&](uint16_t club, int32_t scored, int32_t conceded) {
            Table_Row& row = made[club];
            row.club = club;
            row.goals_for += static_cast<uint32_t>(scored);
            row.goals_against += static_cast<uint32_t>(conceded);
            if (scored > conceded) ++row.won, row.points += 3;
            if (scored == conceded) ++row.drawn, row.points += 1;
            if (scored < conceded) ++row.lost;
        };
        for (const Result& r : League_Results(node)) {
            add(r.home, r.home_goals, r.away_goals);
            add(r.away, r.away_goals, r.home_goals);
        }
        uint32_t previous_points = ~0u;
        for (const Table_Row& row : table) {
            EXPECT_EQ(row, made[row.club]) << "node " << node << " club " << row.club;
            EXPECT_LE(row.points, previous_points) << "node " << node << ": the table is in points order";
            previous_points = row.points;
        }
    }
}

// The home country's two divisions swap two clubs each way; the others keep their clubs.
void Promotion_And_Relegation_Follow_The_Plugs() {
    ASSERT_EQ(first->final_tables.count(1), 1u);
    ASSERT_EQ(first->final_tables.count(2), 1u);
    const std::vector<Table_Row>& top = first->final_tables.at(1);
    const std::vector<Table_Row>& second_division = first->final_tables.at(2);
    ASSERT_EQ(top.size(), 12u);
    ASSERT_EQ(second_division.size(), 12u);
    const auto league_after = [&](uint16_t club) {
        const auto found = first->league_after.find(club);
        return found != first->league_after.end() ? found->second : uint16_t{0};
    };
    for (size_t place = 0; place < 12; ++place) {
        EXPECT_EQ(league_after(top[place].club), place < 10 ? 1 : 2) << "first division place " << place + 1;
        EXPECT_EQ(league_after(second_division[place].club), place < 2 ? 1 : 2) << "second division place " << place + 1;
    }
    for (const auto& [club, league] : first->league_before) {
        if (league != 1 && league != 2) {
            EXPECT_EQ(league_after(club), league) << club;
        }
    }
}

// The cup's four rounds, 16 clubs down to the final, each tie with a winner.
void The_Cup_Is_Decided() {
    const std::map<uint16_t, size_t> rounds = {{3, 8}, {4, 4}, {5, 2}, {6, 1}};
    for (const auto& [node, ties] : rounds) {
        size_t played = 0;
        for (const Result& r : first->results) played += r.competition == node ? 1 : 0;
        EXPECT_EQ(played, ties) << "cup node " << node;
    }
}

void Accounts_Move_Players_Age_And_Injuries_Heal() {
    // The user's club books its gates; the others' banks see only prizes and fees.
    EXPECT_GT(first->user_gate, 0);
    size_t moved = 0;
    for (const auto& [club, balance] : first->balance_start) moved += first->balance_end[club] != balance ? 1 : 0;
    EXPECT_GT(moved, 0u);

    // 407 days: a year older, two for a birthday in the last six weeks; a man who retired at the roll-over
    // left his place to a young one.
    size_t both = 0, aged = 0, replaced = 0;
    for (const auto& [player, age] : first->age_start) {
        const auto found = first->age_end.find(player);
        if (found == first->age_end.end()) continue;
        ++both;
        aged += found->second == age + 1 || found->second == age + 2 ? 1 : 0;
        replaced += found->second < age ? 1 : 0;
    }
    ASSERT_GT(both, 0u);
    EXPECT_EQ(aged + replaced, both);
    EXPECT_GT(aged, both * 3 / 4);
    EXPECT_GT(replaced, 0u);

    EXPECT_GT(first->injuries, 0);
    EXPECT_GT(first->healed, first->injuries / 2);
}

void Some_Players_Move_Between_Computer_Clubs() {
    const uint16_t user_club = first->user_club.GetItemIndex();
    int32_t moves = 0;
    for (const auto& [player, club] : first->club_start) {
        const auto found = first->club_end.find(player);
        if (found != first->club_end.end() && found->second != club && club != user_club && found->second != user_club)
            ++moves;
    }
    EXPECT_GT(moves, 0);
}

void No_Player_Is_In_Two_Squads_And_No_Squad_Falls_Short() {
    EXPECT_TRUE(first->squad_faults.empty()) << Joined(first->squad_faults);
}

void The_Same_Seed_Plays_The_Same_Season() {
    EXPECT_EQ(second->days, first->days);
    EXPECT_TRUE(second->results == first->results);
    EXPECT_TRUE(second->final_tables == first->final_tables);
    EXPECT_EQ(season_test::First_Difference(second->inbox, first->inbox), "");
    // A world without message templates gives the informer nothing to post.
    if (first->templates > 0) {
        EXPECT_FALSE(first->inbox.empty()) << "the informer filled the user's inbox";
    }
    EXPECT_EQ(second->balance_end, first->balance_end);
}


// He reads his inbox every day and clears what he read, so every day starts with room in it: a full inbox drops a
// new message without a word, so it must never fill.
void The_Inbox_Is_Read_And_Cleared_Every_Day() {
    EXPECT_LT(first->inbox_carried, cKT_InformerSystem::ITEM_COUNT / 4) << "messages left on their way at a day's end";
    EXPECT_GT(first->inbox_peak, 0);
    EXPECT_TRUE(first->full_inbox_days.empty())
        << "the inbox stood full at the end of day " << first->full_inbox_days.front() << " and "
        << first->full_inbox_days.size() - 1 << " other days";
}

// The chairman's word on 1 January on the contracts ending within a year, and the answer of every player he
// called to talks, reach his inbox.
void The_Contract_Messages_Reach_The_Users_Inbox() {
    ASSERT_GT(first->templates, 0) << "the sample world holds the inbox's templates";
    std::vector<Message_Note> notices;
    std::map<uint16_t, std::vector<Message_Note>> answers;  // player -> his answers from the talks day on
    for (const Message_Note& message : first->inbox) {
        const cID source = cID::FromValue(message.source);
        if (message.type == season_test::MESSAGE_EXPIRING_CONTRACTS) notices.push_back(message);
        if (message.type == season_test::MESSAGE_CONTRACT_TALKS && source.GetTypeIndex() == KTCORE_TYPEID_Player &&
            message.read >= season_test::TALKS_DAY)
            answers[source.GetItemIndex()].push_back(message);
    }
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].read, Make_Packed_Time(1, 1, 2012));
    EXPECT_EQ(cID::FromValue(notices[0].source).GetTypeIndex(), KTCORE_TYPEID_Chairman);
    size_t called = 0;
    for (const auto& [player, note] : first->user_contracts) {
        if (!note.renewed) continue;
        ++called;
        const auto found = answers.find(player);
        ASSERT_NE(found, answers.end()) << "player " << player << " answered the call for talks";
        EXPECT_EQ(found->second.front().read, season_test::TALKS_DAY) << "player " << player;
    }
    EXPECT_GT(called, 0u);
}

// A template line the world leaves undescribed reads "#line", and so does a string a token expands to; every
// message of the season has the world's own title and text, its tokens' words too.
void Every_Message_Read_Has_A_Title_And_Text_Of_The_World() {
    ASSERT_GT(first->templates, 0) << "the sample world holds the inbox's templates";
    const auto placeholder = [](const std::string& text) {
        for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + 1))
            if (at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1])) != 0) return true;
        return false;
    };
    // A name the message's poster did not give leaves a gap where its token stood.
    const auto gap = [](const std::string& text) {
        if (text.empty() || text.front() == ' ' || text.back() == ' ' || text.find("  ") != std::string::npos ||
            text.find("()") != std::string::npos)
            return true;
        for (const char* before : {" .", " ,", " :", " ;", " )"})
            if (text.find(before) != std::string::npos) return true;
        return false;
    };
    std::map<std::string, int32_t> bare, gaps;  // the text -> the message type that showed it
    for (const Message_Note& message : first->inbox)
        for (const std::string* text : {&message.title, &message.text}) {
            if (placeholder(*text)) bare.emplace(*text, message.type);
            if (gap(*text)) gaps.emplace(*text, message.type);
        }
    const auto list = [](const std::map<std::string, int32_t>& texts) {
        std::string listed;
        for (const auto& [text, type] : texts) listed += " \"" + text + "\" (type " + std::to_string(type) + ")";
        return listed;
    };
    EXPECT_TRUE(bare.empty()) << "template lines without words:" << list(bare);
    EXPECT_TRUE(gaps.empty()) << "texts with a name missing:" << list(gaps);
    // The world builder holds the English file to the table of sent lines: every message a season shows is in it.
    std::set<std::pair<int32_t, int32_t>> unlisted;  // type, template line
    for (const Message_Note& message : first->inbox) {
        bool listed = false;
        for (const KT_Sent_Run& row : KT_SENT_MESSAGES)
            listed = listed || (row.type == message.type && message.template_index >= row.first && message.template_index <= row.last);
        if (!listed) unlisted.emplace(message.type, message.template_index);
    }
    std::string named;
    for (const auto& [type, line] : unlisted) named += " type " + std::to_string(type) + " line " + std::to_string(line);
    EXPECT_EQ(named, "") << "messages the sent table does not know";
    // The core strings the season looked up are on the list the world builder holds the English file to.
    ASSERT_FALSE(Core_Strings_Looked_Up().empty());
    std::string unlisted_strings;
    for (int32_t index : Core_Strings_Looked_Up())
        if (std::find(std::begin(KT_USED_CORE_STRINGS), std::end(KT_USED_CORE_STRINGS), index) ==
            std::end(KT_USED_CORE_STRINGS))
            unlisted_strings += " " + std::to_string(index);
    EXPECT_EQ(unlisted_strings, "") << "core strings the used list does not know";
}

// He arrives through his club change: the club is staffed for him, his squad is put on contracts with his club
// and their wages are booked in his accounts.
void The_User_Arrives_At_A_Staffed_Club_And_Pays_His_Squad() {
    EXPECT_EQ(first->club_coach.GetTypeIndex(), KTCORE_TYPEID_Coach);
    EXPECT_EQ(first->club_physio.GetTypeIndex(), KTCORE_TYPEID_Physio);
    EXPECT_GE(first->user_squad, season_test::SQUAD_MINIMUM);
    EXPECT_EQ(first->user_squad_contracts, first->user_squad);
    EXPECT_GT(first->user_player_wages, 0);
}

// At the computer clubs a contract running out in the season is renewed by the player's day, or he is let go;
// none is left run out.
void Contracts_Run_Out_And_Are_Renewed_Or_Let_Go() {
    EXPECT_TRUE(first->contract_faults.empty()) << Joined(first->contract_faults);
    const BPC_PackedTime last_day = season_test::LAST_DAY;
    const KT_GameTime season_end = Recompose_Time(&last_day);
    size_t running_out = 0, renewed = 0;
    for (const auto& [player, before] : first->contracts_start) {
        if (before.end >= season_end) continue;
        ++running_out;
        const auto found = first->contracts_end.find(player);
        ASSERT_NE(found, first->contracts_end.end()) << player;
        const season_test::Contract_Note& after = found->second;
        if (after.free || after.club == 0) continue;
        EXPECT_GT(after.end, season_end) << "player " << player << " at " << after.club;
        renewed += after.end > season_end ? 1 : 0;
    }
    EXPECT_GT(running_out, 0u);
    EXPECT_GT(renewed, 0u);
}

// His own squad: on his talks day every other player of his expiring list was called to talks and renewed on
// what he asked; the others were left. The renewed stay on their new terms; nothing in the game acts for the
// user on the others, so they stay on their old terms past the end, their contracts standing (and paying) until
// he renews or releases them.
void The_Users_Expiring_Contracts_Are_Renewed_Or_Left_To_Run_Out() {
    const BPC_PackedTime last_day = season_test::LAST_DAY;
    const KT_GameTime season_end = Recompose_Time(&last_day);
    const uint16_t club = first->user_club.GetItemIndex();
    size_t renewed = 0, left = 0;
    for (const auto& [player, note] : first->user_contracts) {
        SCOPED_TRACE("player " + std::to_string(player));
        EXPECT_LT(note.end_before, season_end) << "his contract was to run out in the season";
        EXPECT_EQ(note.club_after, club);
        EXPECT_TRUE(note.contract_after) << "a live contract with the user's club";
        EXPECT_EQ(note.contract_end, note.end_after) << "the club's contract and his record agree";
        EXPECT_EQ(note.contract_wage, note.wage_after);
        if (note.renewed) {
            ++renewed;
            EXPECT_EQ(note.answer, cKT_Contract_Talks::RENEWED);
            const BPC_PackedTime june = Make_Packed_Time(30, 6, 2011 + static_cast<uint32_t>(note.agreed.seasons));
            EXPECT_EQ(note.end_after, Recompose_Time(&june));
            EXPECT_GT(note.end_after, season_end);
            EXPECT_EQ(note.wage_after, note.agreed.wage);
        } else {
            ++left;
            EXPECT_EQ(note.end_after, note.end_before) << "nobody renewed him";
            EXPECT_GT(note.wage_after, 0u);
        }
    }
    EXPECT_GT(renewed, 0u);
    EXPECT_GT(left, 0u);
    EXPECT_EQ(second->user_contracts.size(), first->user_contracts.size());
}

// Each of his centres wears day by day: after a season it is clearly worn, yet still above the 40% at which it
// asks for repair, which takes a few seasons.
void The_Users_Centres_Wear_Over_The_Season() {
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("centre " + std::to_string(i + 1));
        EXPECT_FLOAT_EQ(first->centres_start[i], 1.0f);
        EXPECT_LT(first->centres_end[i], 0.8f);
        EXPECT_GT(first->centres_end[i], 0.4f);
        EXPECT_EQ(second->centres_end[i], first->centres_end[i]);
    }
}

// The two seasons take minutes under the sanitizers: they are played once per process and every property
// is checked against them in its own section, named in any failure.
// Before the roll-over each award's table from the awards' one walk is the table of that kind's own walk.
TEST_F(SeasonRun, TheAwardsTablesFromOneWalkAreEachKindsOwn) {
    for (const Season_Log* log : {first, second}) {
        EXPECT_TRUE(log->award_table_faults.empty())
            << log->award_table_faults.size() << " faults, the first: " << log->award_table_faults.front();
        EXPECT_GT(log->award_entries, 500);
    }
}

TEST_F(SeasonRun, TwoNewGamesOnOneSeedPlaySoundAndEqualSeasons) {
    const struct {
        const char* property;
        void (*check)();
    } checks[] = {
        {"the new game starts clean", The_New_Game_Starts_Clean_And_The_User_Takes_His_Club},
        {"the user's club is staffed and pays", The_User_Arrives_At_A_Staffed_Club_And_Pays_His_Squad},
        {"every day runs without an error", Every_Day_Runs_Without_An_Error},
        {"every league fixture is played once", Every_League_Fixture_Is_Played_Once},
        {"the user's matches are played on his match days", The_Users_Matches_Are_Played_On_His_Match_Days},
        {"the tables agree with the results", The_Tables_Agree_With_The_Results},
        {"promotion and relegation follow the plugs", Promotion_And_Relegation_Follow_The_Plugs},
        {"the cup is decided", The_Cup_Is_Decided},
        {"accounts move, players age and injuries heal", Accounts_Move_Players_Age_And_Injuries_Heal},
        {"some players move between computer clubs", Some_Players_Move_Between_Computer_Clubs},
        {"no player is in two squads and no squad falls short", No_Player_Is_In_Two_Squads_And_No_Squad_Falls_Short},
        {"contracts run out and are renewed or let go", Contracts_Run_Out_And_Are_Renewed_Or_Let_Go},
        {"the user's own contracts are renewed or run out",
         The_Users_Expiring_Contracts_Are_Renewed_Or_Left_To_Run_Out},
        {"the inbox is read and cleared every day", The_Inbox_Is_Read_And_Cleared_Every_Day},
        {"the contract messages reach the user's inbox", The_Contract_Messages_Reach_The_Users_Inbox},
        {"every message has its own title and text", Every_Message_Read_Has_A_Title_And_Text_Of_The_World},
        {"the same seed plays the same season", The_Same_Seed_Plays_The_Same_Season},
        {"the user's centres wear", The_Users_Centres_Wear_Over_The_Season},
    };
    for (const auto& c : checks) {
        SCOPED_TRACE(c.property);
        c.check();
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
