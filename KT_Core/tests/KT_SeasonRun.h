/** @file KT_SeasonRun.h A new game on the sample world, started through the core's own steps and played day by day by the tick. */
#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_BuiltWorld.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_MSA.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cFS_System.h"
#include "cLuaVM.h"
#include "cKT_Accounts.h"
#include "cKT_Comp_Table.h"
#include "cKT_Comp_Table_Entry.h"
#include "cKT_Competition.h"
#include "cBPC_Filter.h"
#include "cBPC_Logger.h"
#include "cKTT_Contract.h"
#include "cKT_Contract_Talks.h"
#include "cKT_Contracts.h"
#include "cKT_Fix.h"
#include "cKT_Fix_Day.h"
#include "cKT_Fix_System.h"
#include "cKT_IMBase.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_NG_Club_Facilities.h"
#include "cKT_UserList.h"
#include "cPnP_Comp_Sys.h"
#include "cSS_System.h"
#include "kt_core.h"

namespace season_test {

constexpr BPC_PackedTime START = Make_Packed_Time(20, 6, 2011);
// Past the roll-over of 20 June and the new season's draws in July.
constexpr BPC_PackedTime LAST_DAY = Make_Packed_Time(31, 7, 2012);
// The day the user goes through his squad's expiring contracts: before the mid-season saves, so that they carry
// what the talks agreed.
constexpr BPC_PackedTime TALKS_DAY = Make_Packed_Time(1, 12, 2011);
constexpr int32_t MESSAGE_EXPIRING_CONTRACTS = 840;  // the chairman on 1 January
constexpr int32_t MESSAGE_CONTRACT_TALKS = 3046;     // the player's answer to the user's call for talks
constexpr int32_t MAIN_COUNTRIES[] = {29, 34, 36, 76, 82, 45};
constexpr uint16_t HOME_FIRST_LEAGUE = 1;
// The leagues of the main countries: two divisions at home, one in each of the others.
constexpr uint16_t PLUGGED_LEAGUES[] = {1, 2, 3, 4, 8, 9, 11};
inline bool Is_Plugged_League(cID competition) {
    return competition.GetTypeIndex() == KTCORE_TYPEID_League &&
           std::find(std::begin(PLUGGED_LEAGUES), std::end(PLUGGED_LEAGUES), competition.GetItemIndex()) !=
               std::end(PLUGGED_LEAGUES);
}
// The front end clears these after each completed tick.
constexpr uint32_t ACKNOWLEDGED = KT_CLOCK_DAY_EVENT | KT_CLOCK_WEEK_EVENT | KT_CLOCK_MONTH_EVENT |
                                  KT_CLOCK_YEAR_EVENT | KT_CLOCK_EVENT_200 | KT_CLOCK_EVENT_400 |
                                  KT_CLOCK_DAY_COMPLETED;

struct Result {
    BPC_PackedTime date = 0;
    uint16_t competition = 0;  // the node
    uint16_t home = 0, away = 0;
    int32_t home_goals = 0, away_goals = 0;
    bool league = false;
    bool operator==(const Result&) const = default;
};

// A message as the user read it in his inbox.
struct Message_Note {
    BPC_PackedTime read = 0;  // the day he read it
    int32_t type = 0;
    int32_t template_index = 0;
    uint32_t source = 0;      // the sender's id
    uint32_t extra = 0;       // the object it is attached to
    std::string text;
    std::string title;        // its short text, the inbox list's title
    bool operator==(const Message_Note&) const = default;
    auto operator<=>(const Message_Note&) const = default;
};

// Where two runs' reading of the inbox first parts, for a failure message; empty when they agree.
inline std::string First_Difference(const std::vector<Message_Note>& a, const std::vector<Message_Note>& b) {
    const auto text = [](const std::vector<Message_Note>& notes, size_t i) {
        if (i >= notes.size()) return std::string("nothing");
        const Message_Note& m = notes[i];
        return std::to_string(m.read) + ":" + std::to_string(m.type) + ":" + std::to_string(m.template_index) + ":" +
               std::to_string(m.source) + ":" + std::to_string(m.extra) + ":" + m.text;
    };
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || !(a[i] == b[i]))
            return "message " + std::to_string(i) + ": " + text(a, i) + " against " + text(b, i);
    return "";
}

struct Table_Row {
    uint16_t club = 0;
    uint32_t points = 0, won = 0, drawn = 0, lost = 0, goals_for = 0, goals_against = 0;
    bool operator==(const Table_Row&) const = default;
};

// A player's contract as the season saw it.
struct Contract_Note {
    KT_GameTime end = 0;
    uint16_t club = 0;   // his club's index, 0 for none
    bool free = false;   // let go on the free list
};

// A contract of the user's own squad that ran out in the season: what his talks day made of it and how it stood
// on the last day.
struct User_Contract_Note {
    KT_GameTime end_before = 0;
    bool renewed = false;               // the user agreed terms, else he let the contract run out
    cKT_Contract_Talk_Terms agreed;     // what the player asked and was given
    int32_t answer = -1;                // the core's answer to the renewal
    uint16_t club_after = 0;            // his club on the last day, 0 for none
    KT_GameTime end_after = 0;          // his contract end then
    uint32_t wage_after = 0;            // the wage in his wage word
    bool contract_after = false;        // a live contract with the user's club
    uint32_t contract_wage = 0;
    KT_GameTime contract_end = 0;
};

// What a season left to look at, gathered as it was played.
struct Season_Log {
    std::vector<Result> results;
    std::map<uint16_t, std::vector<Table_Row>> final_tables;  // league node -> its table just before the roll-over
    std::map<uint16_t, uint16_t> league_after;                // club -> its league definition after the roll-over
    std::map<uint16_t, uint16_t> league_before;               // club -> its league definition before it
    std::vector<Message_Note> inbox;                          // every message the user read, in order
    std::vector<int32_t> full_inbox_days;                     // days (counted from the start) that left it full
    int32_t inbox_peak = 0;                                   // the most messages it held after a day's stages
    int32_t inbox_carried = 0;                                // the most left on their way after his reading
    std::vector<std::string> problems;                        // errors logged or raised on the way
    std::vector<std::string> award_table_faults;              // where the awards' shared tables part from each kind's
    int32_t award_entries = 0;                                // the entries those tables compared
    std::vector<std::string> squad_faults;                    // a player in two squads, a squad too small
    std::map<uint16_t, int32_t> balance_start, balance_end;   // club -> its balance
    std::map<uint16_t, uint32_t> age_start, age_end;          // player -> his age
    std::map<uint16_t, uint16_t> club_start, club_end;        // player -> his club in a main league
    int32_t injuries = 0, healed = 0;                         // players falling injured, and getting over it
    int32_t days = 0;
    int32_t user_matches = 0;  // played on his match days after the rest of his competition
    int32_t user_fit_least = -1;  // the fewest fit players his squad had on a match day, -1 before the first
    int32_t templates = 0;     // the inbox's message templates in the world
    int32_t saved = -1;        // the mid-season save's result
    int32_t user_gate = 0, user_player_wages = 0;  // his club's season, booked in his accounts
    // The new game: its start-up's error code and logged problems, the user and his club as he took it.
    int32_t started = -1;
    std::vector<std::string> start_problems;
    cID user, user_club, club_manager, club_coach, club_physio;
    bool user_club_flag = false;
    // His squad as he took it, and how many of them had a contract with his club.
    size_t user_squad = 0, user_squad_contracts = 0;
    // Players of the computer clubs in the main leagues at the start -> their contract then and at the end.
    std::map<uint16_t, Contract_Note> contracts_start, contracts_end;
    std::vector<std::string> contract_faults;  // a contract that ran out with nobody acting on it
    // His own squad's contracts running out in the season, by player; the inbox's notes on them.
    std::map<uint16_t, User_Contract_Note> user_contracts;
    // His training, medical and business centres' condition as he took the club and on the last day.
    float centres_start[3] = {-1.0f, -1.0f, -1.0f}, centres_end[3] = {-1.0f, -1.0f, -1.0f};
};

// The user's training, medical and business centres' condition; -1 for a centre he has not.
inline void Note_Centres(float out[3]) {
    const cKT_NG_Facility* centres[3] = {Get_User_Training_Centre(), Get_User_Medical_Centre(),
                                         Get_User_Business_Centre()};
    for (int i = 0; i < 3; ++i) out[i] = centres[i] != nullptr ? centres[i]->condition : -1.0f;
}

// Below this a club could not field a side with its bench.
constexpr size_t SQUAD_MINIMUM = 16;

// Paths as the game's paths file gives them, below the built world's folder.
inline void Point_Paths_At(const std::string& root, const std::string& paths_file) {
    BPC_Paths().Initialise(paths_file.c_str());
    BPC_Paths().SetRoot((root + "/").c_str());
    const char* const rows[][3] = {
        {"[DATA]", "<DATA>", "data/"},         {"[ASSETS]", "<ASSETS>", "assets/"},
        {"[SYSTEM]", "<SYSTEM>", "system/"},   {"[LUA]", "<LUA>", "lua/"},
        {"[ENGLISH]", "<ENGLISH>", "assets/english/"}, {"[FRENCH]", "<FRENCH>", "assets/french/"},
        {"[GERMAN]", "<GERMAN>", "assets/german/"},    {"[ITALIAN]", "<ITALIAN>", "assets/italian/"},
        {"[SPANISH]", "<SPANISH>", "assets/spanish/"},
    };
    for (const auto& row : rows) BPC_Paths().AddPath(row[0], row[1], row[2]);
}

inline cKT_Core_Options English_Options() {
    static const char* const FOLDERS[] = {"", "english", "french", "german", "italian", "spanish", "russian", "dutch"};
    cKT_Core_Options options;
    options.Reset();
    options.language = KT_LANGUAGE_ENGLISH;
    options.currency = KT_CURRENCY_POUNDS;
    options.salary_period = KT_SALARY_PER_WEEK;
    for (int32_t language = KT_LANGUAGE_ENGLISH; language <= KT_LANGUAGE_DUTCH; ++language)
        options.Set_Language_Folder(language, (std::string("assets/") + FOLDERS[language]).c_str());
    return options;
}

// Lines the game logs as errors rather than progress or warnings; the script VM's problems are among them. A
// script that ran clean reports "No Errors".
inline bool Is_Problem(const std::string& line) {
    if (line.rfind("No Errors", 0) == 0) return false;
    return line.find("Error") != std::string::npos || line.find("ERROR") != std::string::npos ||
           line.find("Cant") != std::string::npos || line.find("Problem") != std::string::npos;
}

// The informer's report of a message whose template the world does not hold.
inline bool Is_Missing_Template(const std::string& line) { return line.find("[MesTempCOL]") != std::string::npos; }

// The running game: the core with the game's own steps, started as the front end starts it.
class Game {
public:
    Game() {
        BPC_DebugOutput = Collect;
        // The script VM logs its problems to its own file: a folder of the game's own keeps it for Take_Lua_Lines.
        if (cBPC_Logger::GetLogsFolder().IsEmpty()) {
            logs = std::make_unique<TestFolder>();
            cBPC_Logger::SetLogsFolder((logs->Path() + "/").c_str());
        }
        std::ifstream in(LUA_Log().GetPath().c_str(), std::ios::binary | std::ios::ate);
        if (in) lua_log_read = static_cast<size_t>(in.tellg());
    }
    ~Game() {
        if (logs) cBPC_Logger::SetLogsFolder("");
        if (core) core->comp_system.Clear();
        core.reset();
        cKT_Core::Unload_MSA_Tables();
        SS_System().Clear_Sections();
        // What a game keeps outside its core goes with it, so the next test of the program starts clean.
        KT_Contracts().Clear();
        cKT_Interface_User::Reset(&KT_Interface_User());
        BPC_DebugOutput = BPC_DefaultDebugOutput;
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The platform's part of start-up: the calendar, the filter system and Lua, as the game's main does them.
    static int32_t Start_Platform() {
        if (Get_Year_Table() == nullptr) Initialise_Time();
        if (cFS_System::Initialise() != BPC_ERR_OK) return BPC_Error().GetCurrent();
        return LUA_VM().Initialise();
    }

    // The world's main script, run as the game runs it once its core exists; the VM's error code.
    static int32_t Run_Main_Script() {
        const char* folder = BPC_Paths().GetPath("<LUA>", "[LUA]");
        return LUA_VM().RunFile((std::string(folder != nullptr ? folder : "") + "main.lua").c_str());
    }

    // Parts 1 and 2 of start-up with the main countries plugged in, then the main script; the core's error code.
    int32_t Start(int32_t seed) {
        if (Start_Platform() != BPC_ERR_OK) return BPC_Error().GetCurrent();
        core = std::make_unique<cKT_Core>(steps);
        const cKT_Core_Options options = English_Options();
        core->Initialise_Part1(&options, BPC_Paths().GetPath("<ROOT>", "[ROOT]"), START, seed);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        core->countries.Activate(MAIN_COUNTRIES, static_cast<int32_t>(std::size(MAIN_COUNTRIES)));
        core->Initialise_Part2(0);
        if (!BPC_ISFATAL()) Run_Main_Script();
        Take_Lua_Lines();
        return BPC_Error().GetCurrent();
    }

    // The script VM's log lines written since the last call, added to Lines().
    void Take_Lua_Lines() {
        std::ifstream in(LUA_Log().GetPath().c_str(), std::ios::binary);
        if (!in) return;
        in.seekg(static_cast<std::streamoff>(lua_log_read));
        std::string line;
        while (std::getline(in, line)) {
            lua_log_read += line.size() + 1;
            if (!line.empty()) Lines().push_back(line);
        }
    }

    // The problems logged since the last look, the informer's missing templates left out; the log emptied.
    static void Take_Problems(std::vector<std::string>& into) {
        for (const std::string& line : Lines())
            if (Is_Problem(line) && !Is_Missing_Template(line)) into.push_back(line);
        Lines().clear();
    }

    // A new game with its user, then its season; what it showed goes to the log.
    void Play_New_Game(int32_t seed, Season_Log& log) {
        log.started = Start(seed);
        for (const std::string& line : Lines())
            if (Is_Problem(line)) log.start_problems.push_back(line);
        Lines().clear();
        if (BPC_ISFATAL()) return;
        log.user = Take_Home_Club();
        if (const cKT_Club* club = core->clubs.Find(First_Club_Of(HOME_FIRST_LEAGUE))) {
            log.user_club = club->id;
            log.club_manager = club->staff.manager;
            log.club_coach = club->staff.coach;
            log.club_physio = club->staff.physio;
            log.user_club_flag = club->Is_User_Club();
            Note_User_Squad(*club, log);
        }
        Note_Centres(log.centres_start);
        Play_Season(log);
        Note_Centres(log.centres_end);
    }

    // The user takes the first club of the home country's first league; his id.
    cID Take_Home_Club() { return Take_Club(First_Club_Of(HOME_FIRST_LEAGUE)); }

    // The user, Sam Hale of the home country, takes the club; his id.
    cID Take_Club(cID club) {
        cKT_New_User details;
        std::string("Sam").copy(details.first_name, sizeof details.first_name - 1);
        std::string("Hale").copy(details.surname, sizeof details.surname - 1);
        details.nationality = cID(KTCORE_TYPEID_Country, 29);
        details.club = club;
        return cKT_UserList::Add_User(core->users, details);
    }

    cID First_Club_Of(uint16_t league) const {
        for (int32_t line = 1; line <= core->clubs.GetHighest(); ++line) {
            const cKT_Club* club = core->clubs.Get(line);
            if (club != nullptr && club->competition == cID(KTCORE_TYPEID_League, league)) return club->id;
        }
        return cID();
    }

    // One day by the tick, acknowledged as the front end does; on the user's match day the rest of his
    // competition is played by the deferred job before his own match. False when the day did not run.
    bool Play_Day() {
        const KT_GameTime before = core->clock.now;
        core->Tick(cKT_Core::DAY_MINUTES);
        Take_Lua_Lines();
        const bool ran = core->clock.now != before && (core->clock.flags & KT_CLOCK_DAY_COMPLETED) != 0;
        core->clock.flags &= ~ACKNOWLEDGED;
        if (!ran || BPC_ISFATAL()) return false;
        if (cKT_Fix* match = User_Match_Today()) {
            if (core->Request_Deferred_Job() == 0) return false;
            core->Tick(cKT_Core::DAY_MINUTES);
            if (core->request != KT_REQUEST_NONE || core->clock.now != before + cKT_Core::DAY_MINUTES) return false;
            const int32_t fit = Count_User_Fit(*match);
            user_fit_least = user_fit_least < 0 ? fit : std::min(user_fit_least, fit);
            // The quick-result engine plays his match unless the front end's own way is given.
            if (play_user_match) {
                if (!play_user_match(match)) return false;
            } else {
                match->Play();
            }
            ++user_matches;
            Take_Lua_Lines();
        }
        return !BPC_ISFATAL();
    }

    // The save's and the load's buffer of LOAD_LIMIT bytes, zeroed as a new one would be. Kept for the process:
    // a new block of that size for every save and load cost more in page faults than the days played.
    static std::vector<uint8_t>& Zeroed_Buffer() {
        static std::vector<uint8_t> buffer(cKT_Core::LOAD_LIMIT);
        std::fill(buffer.begin(), buffer.end(), uint8_t{0});
        return buffer;
    }

    // Saves the running game as the tick's save request does; the serialiser's result.
    int32_t Save_To(const std::string& path) const {
        // One work buffer for every save, as the game keeps one: a save touches only the bytes it uses.
        static std::vector<uint8_t> buffer(cKT_Core::LOAD_LIMIT);
        cBPC_File file;
        return SS_System().Save(&file, path.c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
    }

    // A fresh core given the world by part 1, then the save loaded by the tick as the front end asks for it;
    // the core's error code.
    int32_t Load_Game(const std::string& path) {
        if (Start_Platform() != BPC_ERR_OK) return BPC_Error().GetCurrent();
        core = std::make_unique<cKT_Core>(steps);
        const cKT_Core_Options options = English_Options();
        core->Initialise_Part1(&options, BPC_Paths().GetPath("<ROOT>", "[ROOT]"), START, 0);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        core->countries.Activate(MAIN_COUNTRIES, static_cast<int32_t>(std::size(MAIN_COUNTRIES)));
        // The game has run its main script before the player asks for a saved game.
        if (Run_Main_Script() != BPC_ERR_OK) return BPC_Error().GetCurrent();
        std::vector<uint8_t>& buffer = Zeroed_Buffer();
        cBPC_File file;
        if (file.Open(path.c_str(), BPC_FILE_READ_BINARY) == nullptr) return BPC_Error().GetCurrent();
        if (core->Request_Load("season.sav", &file, buffer.data(), nullptr) == 0) return BPC_ERR_GENERIC;
        core->Tick(0);
        Take_Lua_Lines();
        return BPC_Error().GetCurrent();
    }

    // The fixture the inbox's match day message offers once it has arrived; null without one.
    cKT_Fix* Offered_Match() const {
        const cKT_InformerSystem& inbox = core->informer;
        const cKT_IMBase* m = inbox.Get_Message(inbox.Find_Delivered_Message_By_Source_Type(KTCORE_TYPEID_Fixture));
        return m != nullptr ? KT_Fixtures().Get_Fixture(m->Source_ID) : nullptr;
    }

    // One step as the desk takes it: the match day its inbox offers (the rest of his competition's day by the
    // deferred job, then his match by the quick result, its message gone), else the day's inbox step and one day
    // by the tick. The offered fixture goes to `played`, null on a plain day; false when a step did not run.
    bool Desk_Step(cKT_Fix*& played) {
        played = Offered_Match();
        if (played != nullptr) {
            if (core->Request_Deferred_Job() == 0) return false;
            core->Tick(0);
            if (core->request != KT_REQUEST_NONE) return false;
            if (!played->Has_Been_Played()) {
                // A match day the window watches live is played as its match screen plays it.
                if (play_user_match && watched_live && watched_live(user_matches)) {
                    if (!play_user_match(played)) return false;
                } else {
                    played->Play();
                }
            }
            cID id;
            played->Get_ID(&id);
            core->informer.Remove_Messages_Of_Type_From_Source(cKT_Fix_System::MESSAGE_MATCH_DAY, id);
            ++user_matches;
            Take_Lua_Lines();
            return !BPC_ISFATAL();
        }
        core->informer.Run_Auto_Actions(true);
        core->informer.Remove_Delivered_Messages();
        const KT_GameTime before = core->clock.now;
        core->clock.target = before + cKT_Core::DAY_MINUTES;
        core->Tick(0);
        core->clock.flags &= ~ACKNOWLEDGED;
        Take_Lua_Lines();
        return core->clock.now == before + cKT_Core::DAY_MINUTES && !BPC_ISFATAL();
    }


    // The user's squad players who could play the match: active, not injured and not banned in its competition.
    int32_t Count_User_Fit(const cKT_Fix& match) const {
        const cKT_User* user = core->users.current_user;
        const cKT_Club* club = user != nullptr ? core->clubs.Find(user->Get_Club_ID(nullptr)) : nullptr;
        if (club == nullptr) return 0;
        const cID competition = match.Get_Comp_ID();
        int32_t fit = 0;
        for (cID id : club->staff.squad) {
            const cKT_Player* player = core->players.Item_At(id.GetItemIndex());
            fit += player != nullptr && player->Is_Active() != 0 && !player->Is_Unavailable() &&
                           (player->Get_Ban().Is_Banned(competition) & 1u) == 0
                       ? 1
                       : 0;
        }
        return fit;
    }
    cKT_Fix* User_Match_Today() const {
        const cKT_User* user = core->users.current_user;
        cKT_Fix_Day* day = KT_Fixtures().Find_Day(core->clock.packed_now);
        if (user == nullptr || day == nullptr) return nullptr;
        return day->Find_Club_Fixture(user->Get_Club_ID(nullptr), cID(), false);
    }
    int32_t user_matches = 0;
    int32_t user_fit_least = -1;
    BPC_PackedTime save_day = 0;  // the day after which Play_Season saves the game to save_path
    std::string save_path;
    BPC_PackedTime last_day = LAST_DAY;  // where Play_Season stops

    // Every day from the start to last_day; stops at the first day that does not run.
    void Play_Season(Season_Log& log) {
        log.templates = core->informer.Templates().GetCount();
        Note_Club_People(log.balance_start, log.age_start, log.club_start);
        Note_Contracts(log);
        for (;;) {
            const BPC_PackedTime today = core->clock.packed_now;
            if (Packed_Month(today) == 6 && Packed_Day(today) == 19 && Packed_Year(today) == Packed_Year(LAST_DAY))
                Note_Tables(log);
            if (today == last_day) break;
            if (!Play_Day()) {
                log.problems.push_back("the day after " + std::to_string(today) + " did not run: " +
                                       BPC_Error().GetMessage().c_str() + " busy " + std::to_string(core->busy) +
                                       " request " + std::to_string(core->request) + " flags " +
                                       std::to_string(core->clock.flags) + " initialised " +
                                       std::to_string(core->initialised));
                break;
            }
            ++log.days;
            Note_Results(log);
            Note_Inbox_Room(log);
            Note_Injuries(log);
            if (Packed_Day(core->clock.packed_now) == 1) Check_Squads(log);
            Check_Contracts(log);
            if (core->clock.packed_now == TALKS_DAY) Hold_Contract_Talks(log);
            Read_Inbox(log);
            if (core->clock.packed_now == save_day) log.saved = Save_To(save_path);
        }
        log.user_matches = user_matches;
        log.user_fit_least = user_fit_least;
        Note_Leagues(log.league_after);
        Note_Club_People(log.balance_end, log.age_end, log.club_end);
        Note_Contracts(log);
        Note_User_Contracts(log);
        for (const std::string& line : Lines())
            if (Is_Problem(line) && !(log.templates == 0 && Is_Missing_Template(line))) log.problems.push_back(line);
        Lines().clear();
    }

    void Note_Leagues(std::map<uint16_t, uint16_t>& leagues) const {
        for (int32_t line = 1; line <= core->clubs.GetHighest(); ++line) {
            const cKT_Club* club = core->clubs.Get(line);
            if (club != nullptr && club->competition.GetTypeIndex() == KTCORE_TYPEID_League)
                leagues[club->id.GetItemIndex()] = club->competition.GetItemIndex();
        }
    }

    void Note_Club_People(std::map<uint16_t, int32_t>& balances, std::map<uint16_t, uint32_t>& ages,
                          std::map<uint16_t, uint16_t>& clubs) const {
        for (int32_t line = 1; line <= core->clubs.GetHighest(); ++line) {
            const cKT_Club* club = core->clubs.Get(line);
            if (club == nullptr || !Is_Plugged_League(club->competition)) continue;
            balances[club->id.GetItemIndex()] = club->balance;
            for (cID id : club->staff.squad) {
                const cKT_Player* player = core->players.Item_At(id.GetItemIndex());
                if (player == nullptr) continue;
                ages[id.GetItemIndex()] = player->Get_Age();
                clubs[id.GetItemIndex()] = club->id.GetItemIndex();
            }
        }
    }

    // Every squad on the day: each player in one squad only, each league club's squad big enough.
    void Check_Squads(Season_Log& log) const {
        std::map<uint16_t, uint16_t> owner;
        const std::string day = std::to_string(log.days);
        for (int32_t line = 1; line <= core->clubs.GetHighest(); ++line) {
            const cKT_Club* club = core->clubs.Get(line);
            if (club == nullptr) continue;
            const uint16_t index = club->id.GetItemIndex();
            for (cID id : club->staff.squad)
                if (!owner.insert({id.GetItemIndex(), index}).second)
                    log.squad_faults.push_back(day + ": player " + std::to_string(id.GetItemIndex()) + " at " +
                                               std::to_string(owner[id.GetItemIndex()]) + " and " + std::to_string(index));
            if (Is_Plugged_League(club->competition) && club->staff.squad.size() < SQUAD_MINIMUM)
                log.squad_faults.push_back(day + ": club " + std::to_string(index) + " has " +
                                           std::to_string(club->staff.squad.size()) + " players");
        }
        // Each player of a club is in its squad, and in no other, unless it released him to the free list: a loaded
        // game puts him where his club word and his status say.
        for (int32_t line = 1; line <= core->players.GetHighest(); ++line) {
            const cKT_Player* player = core->players.Item_At(line);
            if (player == nullptr || player->Get_Club() == nullptr) continue;
            const bool released = (player->Get_Transfer_Status() & cKT_Player::TS_FREE_LIST) != 0;
            const uint16_t named = released ? uint16_t{0} : player->Get_Club_ID(nullptr).GetItemIndex();
            const auto found = owner.find(static_cast<uint16_t>(line));
            const uint16_t in = found != owner.end() ? found->second : uint16_t{0};
            if (in != named)
                log.squad_faults.push_back(day + ": player " + std::to_string(line) + " of club " +
                                           std::to_string(player->Get_Club_ID(nullptr).GetItemIndex()) + ", status " +
                                           std::to_string(player->Get_Transfer_Status()) + ", is in the squad of " +
                                           std::to_string(in));
        }
    }

    // Every line up to the highest in use, and any line above it that held an injured player (gone since, he
    // counts as healed): the collection's capacity is far above its players, and this runs every day.
    void Note_Injuries(Season_Log& log) {
        const size_t highest = static_cast<size_t>(std::max(core->players.GetHighest(), 0));
        if (injured.size() <= highest) injured.resize(highest + 1, false);
        for (size_t line = 1; line < injured.size(); ++line) {
            const cKT_Player* player = core->players.Item_At(static_cast<int32_t>(line));
            const bool now = player != nullptr && player->Is_Injured();
            if (now && !injured[line]) ++log.injuries;
            if (!now && injured[line]) ++log.healed;
            injured[line] = now;
        }
    }

    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }

    std::unique_ptr<cKT_Core> core;

private:
    std::unique_ptr<TestFolder> logs;
    size_t lua_log_read = 0;  // the bytes of the script VM's log already taken

    static void Collect(const char* text) {
        const std::string line = text != nullptr ? text : "";
        if (line.find_first_not_of('-') != std::string::npos) Lines().push_back(line);
    }

    void Note_Results(Season_Log& log) {
        for (const auto& day : KT_Fixtures().Get_Days()) {
            for (const cKT_Fix* fixture : day->fixtures) {
                if (!fixture->Has_Been_Played()) continue;
                cID id;
                fixture->Get_ID(&id);
                if (!noted.insert({id.GetValue(), day->date}).second) continue;
                Result r;
                r.date = day->date;
                r.competition = fixture->Get_Comp_Index();
                r.home = fixture->Get_Home_Index();
                r.away = fixture->Get_Away_Index();
                r.home_goals = fixture->result.Count_Goals(0);
                r.away_goals = fixture->result.Count_Goals(1);
                r.league = fixture->Is_League_Fixture();
                log.results.push_back(r);
            }
        }
    }

    // A full inbox takes no new message, and nobody is told: a day whose stages leave it full may have lost one.
    void Note_Inbox_Room(Season_Log& log) const {
        cKT_InformerSystem& inbox = core->informer;
        log.inbox_peak = std::max(log.inbox_peak, inbox.GetCount());
        if (inbox.Is_Full()) log.full_inbox_days.push_back(log.days);
    }

    void Note_Tables(Season_Log& log) {
        Note_Leagues(log.league_before);
        Compare_Award_Tables(log);
        if (const cKT_User* user = core->users.current_user) {
            log.user_gate = user->accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::GATE_RECEIPTS];
            log.user_player_wages = user->accounts.tallies[cKT_Accounts::THIS_SEASON][cKT_Accounts::PLAYER_WAGES];
        }
        for (int32_t node = 1; node <= core->comp_system.GetHighest(); ++node) {
            cKT_Competition* competition = core->comp_system.Get_Competition(node);
            if (competition == nullptr || competition->Get_PnP_ID().GetTypeIndex() != KTCORE_TYPEID_League) continue;
            std::vector<Table_Row>& rows = log.final_tables[static_cast<uint16_t>(node)];
            // Ended, the season's table is kept as last year's until the roll-over.
            const cKT_Comp_Table& table = competition->Get_Active_Table();
            for (int32_t position = 1; position <= table.GetHighest(); ++position) {
                const cKT_Comp_Table_Entry* entry = table.Find_Club_Entry(table.Get_Club_At(position));
                if (entry == nullptr) continue;
                rows.push_back({static_cast<uint16_t>(entry->Get_Club_Index()), entry->Get_Points(), entry->Get_Won(),
                                entry->Get_Drawn(), entry->Get_Lost(), entry->Get_Goals_For(),
                                entry->Get_Goals_Against()});
            }
        }
    }

    // The awards' tables of each plugged league, month and season, built from one walk and by each kind's own
    // walk: every entry where they part, and how many were compared. Both ways mark the same regulars.
    void Compare_Award_Tables(Season_Log& log) {
        constexpr int32_t KINDS[] = {KT_STAT_RATING, KT_STAT_YOUNG_RATING, KT_STAT_MANAGER, KT_STAT_GOALS,
                                     KT_STAT_BEST_ELEVEN};
        constexpr int32_t ROWS = 200;
        const auto entries = [](const cBPC_Filter<cKT_Stat_Entry>& table) {
            std::vector<std::vector<int64_t>> out;
            for (int32_t i = 0; i < table.GetCount(); ++i) {
                const cKT_Stat_Entry& e = table.GetItems()[i];
                out.push_back({e.id.GetValue(), e.count, e.value_a, e.value_b, e.value_c});
            }
            return out;
        };
        for (uint16_t league : PLUGGED_LEAGUES) {
            for (int32_t period : {KT_STAT_MONTH, KT_STAT_SEASON}) {
                std::vector<std::unique_ptr<cBPC_Filter<cKT_Stat_Entry>>> tables;
                std::vector<cPnP_Comp_Sys::Period_Request> requests;
                for (int32_t kind : KINDS) {
                    tables.push_back(std::make_unique<cBPC_Filter<cKT_Stat_Entry>>());
                    tables.back()->Allocate(nullptr, ROWS);
                    requests.push_back({kind, tables.back().get(), 0});
                }
                core->pnp_comp_sys.Build_Period_Stat_Tables(league, period, requests);
                for (size_t k = 0; k < requests.size(); ++k) {
                    cBPC_Filter<cKT_Stat_Entry> alone;
                    alone.Allocate(nullptr, ROWS);
                    const int32_t rows = core->pnp_comp_sys.Build_Period_Stat_Table(league, KINDS[k], &alone, period);
                    const std::string where = "league " + std::to_string(league) + " period " +
                                              std::to_string(period) + " kind " + std::to_string(KINDS[k]);
                    if (rows != requests[k].rows)
                        log.award_table_faults.push_back(where + ": " + std::to_string(requests[k].rows) +
                                                         " rows, alone " + std::to_string(rows));
                    const auto own = entries(alone);
                    const auto shared = entries(*tables[k]);
                    for (size_t i = 0; i < std::max(own.size(), shared.size()); ++i)
                        if (i >= own.size() || i >= shared.size() || own[i] != shared[i])
                            log.award_table_faults.push_back(where + ": entry " + std::to_string(i));
                    log.award_entries += static_cast<int32_t>(own.size());
                }
            }
        }
    }

    std::set<std::pair<uint32_t, BPC_PackedTime>> noted;
    std::vector<bool> injured;  // by player line

public:
    // The steps the core is built with: the game links other systems' steps in (the match engine's).
    cKT_Core_Steps steps = KT_Core_Default_Steps();
    // How the user's match is played on his match day, as the front end will; false stops the day.
    std::function<bool(cKT_Fix*)> play_user_match;
    // For the desk's steps: which of his match days (counted from 0) are watched live, by play_user_match; none
    // without it.
    std::function<bool(int32_t)> watched_live;

    // A club of a main league that the computer runs.
    bool Is_Computer_League_Club(const cKT_Club& club) const {
        const cKT_User* user = core->users.current_user;
        return Is_Plugged_League(club.competition) && !club.Is_User_Club() &&
               (user == nullptr || user->Get_Club_ID(nullptr) != club.id);
    }

    void Note_User_Squad(const cKT_Club& club, Season_Log& log) const {
        log.user_squad = club.staff.squad.size();
        for (cID id : club.staff.squad)
            log.user_squad_contracts += KT_Contracts().Find_Contract(club.id, id) != nullptr ? 1 : 0;
    }

    // First the computer clubs' players with their contracts; at the end the same players again, wherever
    // they are.
    void Note_Contracts(Season_Log& log) const {
        if (log.contracts_start.empty()) {
            for (int32_t line = 1; line <= core->clubs.GetHighest(); ++line) {
                const cKT_Club* club = core->clubs.Get(line);
                if (club == nullptr || !Is_Computer_League_Club(*club)) continue;
                for (cID id : club->staff.squad)
                    if (const cKT_Player* player = core->players.Item_At(id.GetItemIndex()))
                        log.contracts_start[id.GetItemIndex()] = Contract_Of(*player);
            }
            return;
        }
        for (const auto& [index, note] : log.contracts_start)
            if (const cKT_Player* player = core->players.Item_At(index))
                log.contracts_end[index] = Contract_Of(*player);
    }

    static Contract_Note Contract_Of(const cKT_Player& player) {
        const cID club = player.Get_Club_ID(nullptr);
        const uint16_t index = club.GetTypeIndex() == KTCORE_TYPEID_Club ? club.GetItemIndex() : uint16_t{0};
        return {player.Get_Contract_End(), index, (player.Get_Transfer_Status() & cKT_Player::TS_FREE_LIST) != 0};
    }

    // A computer club's player whose contract has ended is renewed or let go by his next day; one who came
    // without a contract gets his first by then.
    void Check_Contracts(Season_Log& log) {
        const KT_GameTime now = core->clock.now;
        std::set<uint16_t> ended;
        for (int32_t line = 1; line <= core->clubs.GetHighest(); ++line) {
            const cKT_Club* club = core->clubs.Get(line);
            if (club == nullptr || !Is_Computer_League_Club(*club)) continue;
            for (cID id : club->staff.squad) {
                const cKT_Player* player = core->players.Item_At(id.GetItemIndex());
                if (player == nullptr || (player->Get_Transfer_Status() & cKT_Player::TS_FREE_LIST) != 0 ||
                    player->Get_Contract_End() >= now)
                    continue;
                ended.insert(id.GetItemIndex());
                if (contracts_ended.count(id.GetItemIndex()) != 0)
                    log.contract_faults.push_back(std::to_string(log.days) + ": player " +
                                                  std::to_string(id.GetItemIndex()) + " at " + std::to_string(line) +
                                                  " ended " + std::to_string(player->Get_Contract_End()));
            }
        }
        contracts_ended = std::move(ended);
    }
    std::set<uint16_t> contracts_ended;  // yesterday's

    // As the front end would on his squad screen: every other player on the expiring-contracts list is called to
    // talks (his answer comes to the inbox) and renewed on what he asks; the rest are left to run out.
    void Hold_Contract_Talks(Season_Log& log) const {
        cKT_User* user = core->users.current_user;
        cKT_Club* club = user != nullptr ? core->clubs.Find(user->Get_Club_ID(nullptr)) : nullptr;
        if (club == nullptr) return;
        cBPC_Filter<cID> expiring;
        expiring.Resize(static_cast<int32_t>(club->staff.squad.size()) + 1);
        const int32_t count = club->staff.Get_Expiring_Contracts(&expiring);
        std::vector<cID> players;
        for (int32_t i = 0; i < count; ++i) players.push_back(expiring.GetAt(i));
        std::sort(players.begin(), players.end(),
                  [](cID a, cID b) { return a.GetItemIndex() < b.GetItemIndex(); });
        bool renew = true;
        for (cID id : players) {
            cKT_Player* player = core->players.Item_At(id.GetItemIndex());
            if (player == nullptr) continue;
            User_Contract_Note& note = log.user_contracts[id.GetItemIndex()];
            note.end_before = player->Get_Contract_End();
            note.renewed = renew;
            renew = !renew;
            if (!note.renewed) continue;
            if (user->Is_Negotiation_Pending(id, MESSAGE_CONTRACT_TALKS) == 0) player->Post_Status_Message();
            if (!cKT_Contract_Talks::Get_Contract_Wanted(id, club->id, &note.agreed)) continue;
            note.answer = cKT_Contract_Talks::Renew_Contract(id, note.agreed);
        }
    }

    // As the front end at the end of the day: the user reads every delivered message, and the flow's clear-inbox
    // step then removes the read ones; those still on their way stay. A day's messages are noted in the inbox's
    // order, which a loaded game keeps.
    void Read_Inbox(Season_Log& log) const {
        cKT_InformerSystem& inbox = core->informer;
        cBPC_Filter<cID> delivered;
        delivered.Resize(inbox.GetCapacity());
        const int32_t count = inbox.List_Delivered(&delivered);
        std::vector<Message_Note> today;
        for (int32_t i = 0; i < count; ++i) {
            const cKT_IMBase* message = inbox.Get_Message(delivered.GetAt(i).GetItemIndex());
            if (message == nullptr) continue;
            today.push_back({core->clock.packed_now, message->Type, message->Template_Index,
                             message->Source_ID.GetValue(), message->Extra_ID, message->Text, message->Short_Text});
        }
        log.inbox.insert(log.inbox.end(), today.begin(), today.end());
        inbox.Remove_Delivered_Messages();
        log.inbox_carried = std::max(log.inbox_carried, inbox.GetCount());
    }

    void Note_User_Contracts(Season_Log& log) const {
        const cKT_User* user = core->users.current_user;
        const cID club = user != nullptr ? user->Get_Club_ID(nullptr) : cID();
        for (auto& [index, note] : log.user_contracts) {
            const cKT_Player* player = core->players.Item_At(index);
            if (player == nullptr) continue;
            note.club_after = Contract_Of(*player).club;
            note.end_after = player->Get_Contract_End();
            note.wage_after = player->Get_Wage_Word() & cKTT_Contract::WAGE_BITS;
            const cKT_Contract* found = KT_Contracts().Find_Contract(club, cID(KTCORE_TYPEID_Player, index));
            note.contract_after = found != nullptr && found->Get_Kind() == cKT_Contract::KIND_TRANSFER;
            if (!note.contract_after) continue;
            note.contract_wage = static_cast<const cKTT_Contract*>(found)->wage;
            note.contract_end = found->end;
        }
    }
};

// Plays the days up to `last`, the check after each; a day that did not run ends it with a problem noted.
template <typename Check>
bool Play_Checked_Days(Game& game, BPC_PackedTime last, int32_t& days, std::vector<std::string>& problems,
                       Check check) {
    while (game.core->clock.packed_now != last) {
        if (!game.Play_Day()) {
            problems.push_back("a day did not run: " + std::string(BPC_Error().GetMessage().c_str()));
            return false;
        }
        ++days;
        check();
    }
    return true;
}

// The check after each day up to `save_day`, the game saved to `path` and loaded into a fresh core, `on_load` on
// the loaded game, then the check after each day up to `last`. The load's result goes to `loaded`; false where a
// day, the save or the load failed.
template <typename Check, typename On_Load>
bool Play_Checked_Across_Load(Game& game, BPC_PackedTime save_day, BPC_PackedTime last, const std::string& path,
                              int32_t& days, std::vector<std::string>& problems, int32_t& loaded, Check check,
                              On_Load on_load) {
    if (!Play_Checked_Days(game, save_day, days, problems, check)) return false;
    if (game.Save_To(path) != BPC_ERR_OK) return false;
    loaded = game.Load_Game(path);
    if (loaded != BPC_ERR_OK) return false;
    on_load();
    return Play_Checked_Days(game, last, days, problems, check);
}

// A suite's start over the built world: the error state, the type registry and the language as the game sets
// them, and the game's paths kept in `folder`.
inline void Start_Suite(const std::string& world_data, const TestFolder& folder) {
    BPC_Error().ResetForTests();
    BPC_System().GetTypes().Initialise();
    BPC_System().SetLanguage(1);
    Point_Paths_At(world_data, folder.Write("paths.txt", "[ROOT] <ROOT> /\n"));
}

// The suites that play the sample world: built once for the suite, the game's paths in `folder`. A suite plays
// its games in its own SetUpTestSuite, after this one's.
class Season_Suite : public world_test::BuiltWorld {
protected:
    static void SetUpTestSuite() {
        BuiltWorld::SetUpTestSuite();
        folder = new TestFolder;
        Start_Suite(built->Path("Data"), *folder);
    }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
        // What the games logged (a refused load's errors too) would read as the next suite's start-up's.
        Game::Lines().clear();
        BPC_Paths().Clear();
        BuiltWorld::TearDownTestSuite();
    }

    static inline TestFolder* folder = nullptr;
};

}  // namespace season_test
