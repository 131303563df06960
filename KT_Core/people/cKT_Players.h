/** @file cKT_Players.h The players of the world: read from players.bin, bots, the day stage, save blocks and the shot library. */
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "cID.h"
#include "cKT_Collection.h"
#include "cKT_NG_Disclosers.h"
#include "cKT_Player_Day_Pass.h"
#include "cKT_Player.h"

// Loads the scouting-disclosure table when the players are pre-initialised in place of the collection's own.
using KT_Disclosers_Hook = int32_t (*)();
void KT_Set_Disclosers_Initialise(KT_Disclosers_Hook hook);

class cFS_Form;
template <typename T>
class cBPC_Filter;

// A search's test of one player (called with an empty ID): non-zero takes him.
using KT_Player_Test = int32_t (*)(cID argument, const cKT_Player* player);

// Comparisons of the ranked lists, over the competition of the last list built: the higher value first; an ID
// that is no player's sorts after the players.
int32_t Compare_Players_By_Discipline(cID a, cID b);
int32_t Compare_Players_By_Goals(cID a, cID b);
int32_t Compare_Players_By_Performance(cID a, cID b);

// 1 for a player who is not a bot and has the nationality; the name generator's collection test.
int32_t Is_Player_Of_Nationality(cID nationality, const cKT_Player* player);

class cKT_Players : public cKT_Collection<cKT_Player> {
public:
    static constexpr const char* NAME = "Players";
    static constexpr int32_t ITEM_COUNT = 62001;
    static constexpr int32_t BOT_LIMIT = 2000;
    static constexpr int32_t LIBRARY_SIZE = 2000;
    static constexpr int32_t LIBRARY_RESET_COUNT = 32;
    static constexpr int32_t GROUP_COUNT = 4;  // goalkeepers, defenders, midfielders, attackers
    static constexpr const char* BOT_TAG = "BOT_AM";
    static constexpr const char* REAL_TAG = "PL_AM";
    static constexpr const char* PLAYER_TAG = "PLAYER";
    static constexpr const char* LIBRARY_TAG = "PLRLIB";

    cKT_Players() { Reset(); }
    ~cKT_Players() override { Reset(); }

    int32_t Create();
    // Empties the collection and zeroes every count.
    void Reset();
    // The empty collection, then the disclosure table from disclosers.bin (a hook installed in its place).
    int32_t PnP_Pre_Initialise();
    // Reads <folder>/players.bin; the first file to name an item index keeps it. Without a folder: 0.
    int32_t PnP_Initialise(const char* folder);
    // After the world's players: a data loan whose loan club exists starts, else it is dropped.
    int32_t Settle_Data_Loan(cKT_Player* player);
    // A player without a club object gets the empty club; one on loan is marked so.
    static void Release_Clubless_Player(cKT_Player* player);
    // Both passes over every player.
    int32_t Settle_Data_Players();
    // A new bot for the club; the empty ID at the limit or when no line is free.
    cID Create_Bot(cID club);
    // Deletes one bot (or player) with his squad places; 0 for an ID that is no full player ID.
    int32_t Remove_From_Club_Squad(cID player);
    void Delete_All_Bots();
    // Counts the players who are not bots into real_players and answers it: the same as a walk that asks every
    // player, but only the lines marked as maybe holding a bot are asked (the day's count would otherwise fetch
    // every player). Every writer that can set a player's bot bit, and a bot taking a line's ID, marks his line;
    // a bot without a line's ID (other than one Create_Bot is making) forgets the marks. The marks are worked out by that walk when first counted
    // after a load, a new collection or a forget, and are kept only for the game's own players.
    int32_t Count_Real_Players();
    void Note_Bot_Line(int32_t line) {
        if (bots_known && line >= 1 && line < static_cast<int32_t>(bot_marks.size()))
            bot_marks[static_cast<size_t>(line)] = 1;
    }
    // A player's bot bit set: his ID's line marked (the line of a bot being made, before his ID), else forgotten.
    void Note_Bot_Of(const cKT_Player* player, cID id);
    void Forget_Bots() { bots_known = false; }
    bool Bots_Kept() const { return bots_known; }
    void Clear() override;
    // Day stage 9: on a new day the real players are counted.
    int32_t Process_Day(int32_t argument, uint32_t clock_flags);
    // Whether today is the first day of a transfer window (1 June or 1 January); false without a game.
    static bool Window_Opens_Today();
    // Every player's arrival marks cleared.
    void Clear_Arrivals();
    // The number of players the form's search accepts.
    int32_t FS_Count(cFS_Form* form);
    // The season's end for every player whose club's league has finished its season.
    void Season_End();
    // Every player warned of his retirement retires and comes back as a young player.
    void Process_Retirements();
    // Season statistics of every competition kind cleared for every player.
    void Clear_Season_Stats();

    // --- Rankings and searches (cKT_Players_Rankings.cpp). A filter selects every player (empty), a
    // nationality (Country ID) or the players of a league's or cup's clubs (whose statistics are then read for
    // that competition; otherwise over kinds 1-5). The single-best finders answer 1 with the player, else 0 with
    // an empty ID; ties stay with the lower line.
    int32_t Find_Worst_Disciplined(cID* out, cID filter) const;  // 3 x red cards + yellow cards
    int32_t Find_Best_Player(cID* out, cID filter) const;        // rating
    int32_t Find_Top_Scorer(cID* out, cID filter) const;         // goals
    // Among players with a club and the nationality, the best average performance.
    int32_t Find_Best_Of_Nationality(cID* out, cID nationality) const;
    // Up to n of the competition's players, best first (equal ones in line order); 0 without a list.
    int32_t List_Most_Disciplined(cBPC_Filter<cID>* out, cID competition, int32_t n) const;
    int32_t List_Top_Scorers(cBPC_Filter<cID>* out, cID competition, int32_t n) const;
    int32_t List_Best_Performers(cBPC_Filter<cID>* out, cID competition, int32_t n) const;
    // The mean knowledge (0..1) of the real players of the user's country (kind 1), of other countries (2) or
    // all, of one position group when `group` is not 0; 0 when none.
    float Get_Average_Scout_Knowledge(int32_t kind, int32_t group) const;
    // Players with a club, of the club's country or not, and how many of each are scouted; nothing unless all
    // four outs are given, zeros unless the club resolves.
    void Count_By_Nationality(cID club, int32_t* foreign, int32_t* foreign_scouted, int32_t* home,
                              int32_t* home_scouted) const;
    // Players without a club or on the free, loan or transfer list: counted, and listed when a list is given.
    int32_t List_Available(cBPC_Filter<cID>* out) const;
    // Players the test takes: counted, and listed when a list is given.
    int32_t Find_All(cBPC_Filter<cID>* out, KT_Player_Test test) const;

    // Each line's injury state, one byte a player beside the player objects: the squads' daily counts read these
    // rather than fetch every player. A state is worked out from the player when first asked after a change to
    // his injury (every writer of it notes the change); a line without a player reads 0.
    static constexpr uint8_t INJURY_STATE_INJURED = 1;
    static constexpr uint8_t INJURY_STATE_ABSENT = 2;  // injured by an absence of grade E
    uint8_t Injury_State(int32_t line) {
        if (line < 1 || line >= static_cast<int32_t>(injury_states.size())) return Work_Out_Injury_State(line);
        const uint8_t state = injury_states[static_cast<size_t>(line)];
        return state != INJURY_STATE_UNKNOWN ? state : Work_Out_Injury_State(line);
    }
    // The kept bytes by line, for a walk over many lines: a byte above INJURED | ABSENT is not worked out yet
    // (Injury_State answers it, and may move the bytes).
    std::span<const uint8_t> Kept_Injury_States() const { return injury_states; }
    // The player's own state, for the states' test and the first look at a line.
    static uint8_t Injury_State_Of(const cKT_Player* player);
    void Note_Injury_Change(int32_t line) {
        if (line >= 1 && line < static_cast<int32_t>(injury_states.size()))
            injury_states[static_cast<size_t>(line)] = INJURY_STATE_UNKNOWN;
    }
    // Every line's state worked out afresh when next asked (a load, a new world).
    void Forget_Injury_States() { injury_states.assign(injury_states.size(), INJURY_STATE_UNKNOWN); }

    // The lines whose player has no contract club, in line order: the same as a walk over every player. Kept
    // rather than walked: every writer of a player's club field notes his line, and a noted line stays while
    // its player has no contract club. Worked out by a walk when first asked after a load or a new world.
    const std::vector<int32_t>& Contract_Clubless_Lines();
    void Note_Club_Change(int32_t line);
    void Forget_Clubless() { clubless_known = false; }

    int32_t Serialise_Out();
    int32_t Serialise_In();
    int32_t Library_Serialise_Out();
    int32_t Library_Serialise_In();

    int32_t bot_count = 0;
    int32_t group_counts[GROUP_COUNT] = {};
    int32_t real_players = 0;  // non-bot players at the last count
    uint32_t library[LIBRARY_SIZE] = {};
    int32_t library_count = LIBRARY_RESET_COUNT;  // travels in the game's globals
    cKT_NG_Disclosers disclosers;  // the scouting-disclosure table

private:
    static constexpr uint8_t INJURY_STATE_UNKNOWN = 0xFF;
    uint8_t Work_Out_Injury_State(int32_t line);
    std::vector<uint8_t> injury_states;  // by line; empty until first asked
    std::vector<int32_t> clubless_lines;   // may hold lines whose player has a club since, until next asked
    std::vector<uint8_t> clubless_marks;   // by line: 1 while the line is in clubless_lines
    bool clubless_known = false;
    std::vector<uint8_t> bot_marks;  // by line: 1 when the line may hold a bot (every bot's line is marked)
    bool bots_known = false;
    const cKT_Player* bot_in_making = nullptr;  // Create_Bot's new bot until he has his ID, and his line
    int32_t bot_in_making_line = 0;
    bool clubless_sorted = true;
    cKT_Player_Day_Pass day_pass;  // what the day's pass keeps between players

    void Count_Group(const cKT_Player& player);
    // Group 4 the goalkeepers, 1-3 defence, midfield and attack; any other group is not counted.
    void Count_Group_Of(uint8_t group);
    int32_t Load_Records(const char* path);
    template <typename Score>
    int32_t Find_Best_By(cID* out, cID filter, Score score) const;
    template <typename Score, typename Qualifies>
    int32_t List_Ranked(cBPC_Filter<cID>* out, cID competition, int32_t n, Score score, Qualifies qualifies) const;
    template <typename Test>
    int32_t Collect(cBPC_Filter<cID>* out, Test test) const;
};
