/** @file cKT_Fix.h A fixture: one match between two clubs on a fixture day, with its saved result. */
#pragma once

#include <cstdint>

#include "BPC_Time.h"
#include "cESYS_Base.h"
#include "cID.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Save_Result.h"

class cFS_Form;
class cKT_Club;
class cKT_Competition;
class cKT_Fix_Day;
class cKT_Stadium;
class cPnP_Competition;
struct cKT_Calendar_Entry;

// Team A, the home club, is side 0. A fixture is played exactly when its result's attendance is not 0.
class cKT_Fix : public cESYS_Base {
public:
    static constexpr uint32_t MAX_INDEX = 8190;  // 13 bits, 8191 kept free

    // Involvement of a player in the result.
    static constexpr int32_t NOT_INVOLVED = 0;
    static constexpr int32_t NO_MINUTES = 1;
    static constexpr int32_t SUBSTITUTED_EARLY = 2;
    static constexpr int32_t PLAYED = 3;
    static constexpr uint32_t FULL_MATCH_MINUTES = 89;

    // Fixture kinds for attendance and morale.
    static constexpr int32_t KIND_LEAGUE = 0;
    static constexpr int32_t KIND_CUP = 1;
    static constexpr int32_t KIND_EUROPEAN = 3;
    static constexpr int32_t KIND_FRIENDLY = 5;

    cKT_Fix() = default;
    ~cKT_Fix() override = default;

    void Get_ID(cID* out) const override;
    // Keeps the index of a Fixture-type id.
    void Set_ID(cID id) override;
    // Zeroes the result and every packed field, and forgets the day and the calendar entry.
    void Clear();
    // Adds the fixture to the form's results when it passes and the form collects fixtures, then searches the
    // players of both line-ups; 0 when the fixture does not pass.
    int32_t FS_Search(cFS_Form* form) override;

    // First packed word: competition index bits 0-15, fixture index 16-28, leg 29-31.
    uint16_t Get_Comp_Index() const { return static_cast<uint16_t>(comp_word & 0xFFFFu); }
    void Set_Comp_Index(uint16_t index);
    uint32_t Get_Index() const { return (comp_word >> 16) & 0x1FFFu; }
    uint32_t Get_Leg() const { return comp_word >> 29; }
    void Set_Leg(uint32_t leg);
    // Second packed word: home club bits 0-10, away club 11-21, friendly 22.
    uint16_t Get_Home_Index() const { return static_cast<uint16_t>(club_word & 0x7FFu); }
    uint16_t Get_Away_Index() const { return static_cast<uint16_t>((club_word >> 11) & 0x7FFu); }
    void Set_Home_Index(uint16_t index);
    void Set_Away_Index(uint16_t index);
    bool Is_Friendly() const { return (club_word >> 22) & 1u; }
    void Set_Friendly(bool on);
    uint32_t Get_Comp_Word() const { return comp_word; }
    uint32_t Get_Club_Word() const { return club_word; }

    cID Get_Home_Club_ID() const;
    cID Get_Away_Club_ID() const;
    // The clubs from the game's clubs; null when the index is 0 or names no club.
    cKT_Club* Get_Home_Club() const;
    cKT_Club* Get_Away_Club() const;
    bool Has_Club(cID club) const;
    // The other club's id; none when the club does not play in the fixture.
    cID Get_Opponent_ID(cID club) const;

    // The day's date recomposed to game minutes; 0 without a day.
    KT_GameTime Get_Time() const;
    BPC_PackedTime Get_Day_Date() const;

    // The running competition at the fixture's index; null when the competition system holds none there.
    cKT_Competition* Get_Competition() const;
    // The plugged-in definition of the competition; null when any link is missing.
    cPnP_Competition* Get_PnP_Competition() const;
    // The competition's own id; none when the competition system has no competition at the index.
    cID Get_Comp_ID() const;
    // The competition's plugged-in definition; none when any link is missing.
    cID Get_Definition_ID() const;
    bool Get_Comp_Facts(cKT_Fix_Comp_Facts* facts) const;

    bool Has_Been_Played() const { return result.Has_Been_Played(); }
    bool Is_Cup_Fixture() const;
    bool Is_PlayOff_Fixture() const;
    bool Is_Multi_Leg_Tie() const;
    bool Is_League_Fixture() const;
    bool Is_European_Fixture() const;
    // 5 friendly, 3 European tournament, 1 a Cup-type definition, 0 otherwise.
    int32_t Get_Fixture_Kind() const;
    // Whole weeks since the definition's season start, from 1; 0 without a definition.
    int32_t Get_Week() const;

    bool Has_Player(cID player) const { return result.Has_Player(player); }
    // The position he played when he played any minutes, else 0.
    int32_t Get_Player_Position(cID player) const;
    // NOT_INVOLVED, NO_MINUTES, SUBSTITUTED_EARLY (fewer than 89 minutes and taken off) or PLAYED.
    int32_t Get_Player_Involvement(cID player) const;

    // The shirt colour a side (0 home, 1 away) wears.
    uint32_t Get_Team_Kit_Colour(int32_t side) const;
    uint32_t Get_Home_Kit_Colour() const { return Get_Team_Kit_Colour(0); }
    uint32_t Get_Away_Kit_Colour() const { return Get_Team_Kit_Colour(1); }

    // --- Ties (cKT_Fix_Ties.cpp). A second leg has leg 1; a competition plays ties over legs when its format is
    // not a league season and it plays two or more legs.
    bool Is_Second_Leg() const { return Get_Leg() == 1; }
    // The first leg of a second leg: the lowest-indexed first-leg fixture of the competition in which this home
    // club plays; null otherwise.
    cKT_Fix* Find_First_Leg() const;
    // The winner over the tie (aggregate, shoot-out, away goals, then the second leg's home club); none for a draw.
    cID Get_Winning_Team_ID() const;
    // With the match so far at home_goals-away_goals: whether extra time, a shoot-out or a replay is due.
    bool Need_Extra_Time(int32_t home_goals, int32_t away_goals) const;
    bool Need_Penalties(int32_t home_goals, int32_t away_goals) const;
    bool Need_Replay(int32_t home_goals, int32_t away_goals) const;
    // The same answers from the competition's facts as Get_Comp_Facts gave them (null when it gave none): a
    // caller asking more than one question fetches the facts once rather than for each.
    bool Need_Extra_Time(const cKT_Fix_Comp_Facts* facts, int32_t home_goals, int32_t away_goals) const;
    bool Need_Penalties(const cKT_Fix_Comp_Facts* facts, int32_t home_goals, int32_t away_goals) const;
    bool Need_Replay(const cKT_Fix_Comp_Facts* facts, int32_t home_goals, int32_t away_goals) const;

    // The ground's stadium id: the home club's, or a neutral club's for some finals (the home club's when that
    // club is missing); none when the home club is missing.
    cID Get_Venue() const;
    // The stadium of the venue; null when the venue is no stadium of the game.
    cKT_Stadium* Get_Venue_Stadium() const;
    // Whether the live match engine holds this fixture.
    bool Is_Being_Played_Live() const;

    // The home club's gate for this fixture at its venue, with its season-ticket holders for a plain league
    // match; stored as the result's attendance (which marks the fixture played) and returned as stored. 0, with
    // nothing stored, without both clubs.
    uint32_t Calc_Attendance();

    // Plays the fixture with the quick-result engine and books it; 1, or 0 (nothing booked) when the engine
    // could not.
    int32_t Play();
    // Books a played fixture (an unplayed one is reported and left): this year's table of its competition (not for a friendly), both clubs' managers,
    // every player who played, then both clubs.
    void Book_Result();

    uint32_t Calc_Checksum() const;

    cKT_Save_Result result;
    cKT_Fix_Day* day = nullptr;                     // not owned
    cKT_Calendar_Entry* calendar_entry = nullptr;   // not owned

private:
    // Extra time (`penalties` false) or a shoot-out is due with a level score or aggregate.
    bool Need_Tie_Breaker(const cKT_Fix_Comp_Facts* facts, int32_t home_goals, int32_t away_goals, bool penalties) const;
    // Is_Multi_Leg_Tie from facts already fetched.
    static bool Is_Multi_Leg(const cKT_Fix_Comp_Facts& facts);

    uint32_t comp_word = 0;
    uint32_t club_word = 0;
};
