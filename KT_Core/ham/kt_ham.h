/** @file kt_ham.h The quick-result engine: sets a fixture up, plays it in stretches of simulation passes, writes it back. */
#pragma once

#include <cstdint>

#include "cKT_HAM_Engine.h"
#include "cKT_HAM_Match.h"

class cKT_Club;
namespace kt_ham {
class cPass_Players;
}
class cKT_Core;
class cKT_Fix;

// One engine serves every quick fixture in turn: Setup, then Play_Match; never re-entered.
class cKT_HAM : public cKT_HAM_Engine {
public:
    // Check_End's decisions.
    static constexpr int32_t END_NO_ENGINE = 0;
    static constexpr int32_t END_FINISHED = 7;
    static constexpr int32_t END_EXTRA_TIME = 8;
    static constexpr int32_t END_SHOOTOUT = 9;
    static constexpr int32_t END_LEVEL_RULE = 10;
    static constexpr int32_t END_NOT_FULL_TIME = 11;

    // In a domestic cup tie (a Cup definition without the European flag) where exactly one club plays in a top
    // division: 1 when that is the home club, 2 when the away club; else, and for no fixture, 0. That side
    // never scores from open play nor is given a penalty; every engine asks here.
    static int32_t Get_Cup_Favourite(const cKT_Fix* fixture);

    explicit cKT_HAM(cKT_Core* core);
    ~cKT_HAM() override;

    // Builds the result record and a working copy. A fixture whose clubs do not resolve, whose line-up cannot
    // be picked or whose side has fewer than 11 starters raises the fatal BPC_ERR_GENERIC (the fixture is then
    // skipped). 1 when prepared, 0 otherwise.
    int32_t Setup(cKT_Fix* fixture) override;
    // Plays the prepared fixture to its end and writes its saved result; 1 when played, 0 (nothing done)
    // without a successful Setup.
    int32_t Play_Match() override;

    // The result record's line-ups, clubs, managers, venue and competition rules; returns the current error.
    int32_t Build_Result_Record(cKT_Fix* fixture, cID fixture_id, cKT_HAM_Match& record);
    // Commits the working record's minutes start..end into the result record; always 0.
    int32_t Commit_Stretch(cKT_HAM_Match& result_record, cKT_HAM_Match& working_record, int32_t start, int32_t end);
    int32_t Check_End();

    int32_t Get_Match_Length() const { return result.Get_Match_Length(); }
    cKT_HAM_Match& Result() { return result; }
    cKT_HAM_Match& Working() { return working; }
    cKT_Fix* Get_Fixture() const { return fixture; }
    int32_t Get_Plays() const { return plays; }
    int32_t Get_Stretch() const { return stretch; }

    // The steps of one simulation pass over the working record, in the order Pass runs them.
    void Set_Balance();
    void Rate_Points(int32_t side);
    void Discipline(int32_t side);
    void Set_Passes();
    void Share_Passes(int32_t side);
    void Set_Pass_Completion(int32_t side);
    void Set_Pressure();
    void Penalties();
    void Set_Shots();
    void Share_Shots(int32_t side);
    void Analyse_Goals();
    void Sent_Off_Minutes();

    // An active, available player of a working line-up who has not left the pitch.
    bool Is_On_Pitch(cID player);
    // Mean build-up value (0..0.99) of the line-up's starters of a position group; 0 without one.
    static float Zone_Strength(const cKT_HAM_Lineup& lineup, uint8_t group);
    // Zone_Strength of the defence, midfield and attack at once.
    static void Zone_Strengths(const cKT_HAM_Lineup& lineup, float* defence, float* midfield, float* attack);
    // The passing quality of a side's outfield starters on the pitch; 0 without one.
    float Outfield_Quality(int32_t side);
    // An opponent on the pitch the offender's position can foul, drawn from the game's generator; null when none.
    cKT_HAM_Entry* Choose_Foul_Victim(uint8_t offender_position, cKT_HAM_Lineup& opponents);
    // Takes two draws when both keeper and taker are active players, none otherwise.
    bool Is_Penalty_Scored(int32_t keeper_side, cID taker);
    // Per cent, 10..50, for an attacker's value against a defence value.
    static int32_t Goal_Chance(float attack, float defence);

    // The game option that completes invalid user selections; on from start-up.
    bool complete_user_selections = true;

protected:
    // One simulation pass over the working record.
    virtual void Pass();
    virtual void Shootout();
    // After-match updates: before the final line-ups are built, and after.
    virtual void Clean_Sheets();
    virtual void Goal_Bonuses();
    virtual void Book_Discipline();
    virtual void Match_Fatigue();
    virtual void Player_Statistics();

private:
    bool Get_Club_Info(cKT_Fix* fixture, cKT_HAM_Match& record);
    // Picks the club's line-up for the fixture unless it was just picked; *eleven is set when the line-up was
    // picked now or just before, so that its eleven starters are known to be active players.
    int32_t Prepare_Club_Lineup(cKT_Club& club, cKT_Fix* fixture, bool picked, bool* eleven);
    void Fill_Lineup(int32_t side, cKT_Club& club, cKT_HAM_Match& record);
    void Commit_Team_Stats(cKT_HAM_Match& result_record, const cKT_HAM_Match& working_record, float fraction);
    // unique: the working line-up names nobody twice (cKT_HAM_Lineup::Names_Unique).
    void Commit_Lineup_Stats(cKT_HAM_Lineup& into, const cKT_HAM_Lineup& from, float fraction, bool unique);
    void Commit_Sending_Off(cKT_HAM_Match& result_record, cKT_HAM_Match& working_record, const cKT_HAM_Event& cut);
    void Commit_Injury(cKT_HAM_Match& result_record, const cKT_HAM_Match& working_record, const cKT_HAM_Event& foul);
    void Commit_Events(cKT_HAM_Match& result_record, const cKT_HAM_Match& working_record, int32_t start, int32_t end,
                       const bool unique[2]);
    void Count_Card();
    // The side (1 home, 2 away) that may not score in this fixture; 0 for none.
    int32_t Cup_Favourite() const;
    cKT_HAM_Lineup& Side(int32_t side) { return *working.Get_Lineup(side); }
    bool Has_Lineups() const { return working.Get_Lineup(0) != nullptr && working.Get_Lineup(1) != nullptr; }
    void Hand_Out_Fouls(int32_t side, int32_t fouls);
    void Hand_Out_Cards(int32_t side, int32_t fouls, int32_t bookings, int32_t reds);
    void Take_Penalties(int32_t conceding, int32_t count);
    void Share_Leftover_Shots(int32_t side, int32_t left);
    // Is_On_Pitch of the entry's player. While a pass runs with every player named once in the working
    // line-ups, an entry of theirs is the one the look-up by id would find, and is read directly: the entry
    // is found among them by its address.
    bool On_Pitch(const cKT_HAM_Entry& entry) {
        if (names_unique) {
            const uintptr_t at = reinterpret_cast<uintptr_t>(&entry);
            for (int32_t side = 0; side < 2; ++side) {
                const cKT_HAM_Lineup& lineup = *pass_lineups[side];
                int32_t k = -1;
                if (const uintptr_t d = at - reinterpret_cast<uintptr_t>(lineup.starters); d < sizeof lineup.starters)
                    k = static_cast<int32_t>(d / sizeof(cKT_HAM_Entry));
                else if (const uintptr_t b = at - reinterpret_cast<uintptr_t>(lineup.bench); b < sizeof lineup.bench)
                    k = cKT_HAM_Lineup::STARTERS + static_cast<int32_t>(b / sizeof(cKT_HAM_Entry));
                if (k >= 0)
                    return entry_fit[side][k] && entry.record.Get(cKT_HAM_PlayerRec::SUB_MINUTE) == 0 &&
                           entry.record.Get(cKT_HAM_PlayerRec::OFF_THE_PITCH) == 0;
            }
        }
        return Is_On_Pitch(entry.Player_ID());
    }
    // On_Pitch of starter k of the side's working line-up, found by its place rather than its address.
    bool Starter_On_Pitch(int32_t side, int32_t k) {
        const cKT_HAM_Entry& entry = Side(side).starters[k];
        if (names_unique && pass_lineups[side] == &Side(side))
            return entry_fit[side][k] && entry.record.Get(cKT_HAM_PlayerRec::SUB_MINUTE) == 0 &&
                   entry.record.Get(cKT_HAM_PlayerRec::OFF_THE_PITCH) == 0;
        return On_Pitch(entry);
    }
    // At a pass's start: each working entry's player fit or not, and whether every player is named once.
    void Mark_Fit_Entries();
    // A shoot-out kick against a keeper's value: 1 scored, 0 missed, -1 not taken (the taker does not resolve).
    int32_t Shootout_Kick(cID taker, float keeper);
    // The kick marked in the taker's entry of the result record.
    void Mark_Kick(cID taker, bool scored);

    cKT_Fix* fixture = nullptr;
    cKT_Core* core = nullptr;
    cKT_HAM_Match result;
    cKT_HAM_Match working;
    int32_t stretch = 0;
    int32_t plays = 0;
    bool prepared = false;  // Play_Match plays only after a Setup that succeeded
    // Per side, whether Setup's role choice has just picked the club's line-up for the fixture's competition.
    bool picked_for_fixture[2] = {false, false};
    // Per side, whether the result record's line-up was picked for this fixture: Setup need not count its starters.
    bool eleven_picked[2] = {false, false};
    int32_t favourite = 0;  // Cup_Favourite of the fixture, read once a pass
    int8_t records_unique = -1;  // the result's Records_Unique while Play_Match books its records; -1 otherwise
    bool names_unique = false;  // for the pass running: no player named twice in the working line-ups
    kt_ham::cPass_Players* match_players = nullptr;  // Play_Match's cache for its passes, while it plays
    const cKT_HAM_Lineup* pass_lineups[2] = {};  // the working line-ups the running pass marked
    bool entry_fit[2][cKT_HAM_Lineup::STARTERS + cKT_HAM_Lineup::BENCH] = {};  // by side, starters then bench
};
