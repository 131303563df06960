/** @file cKT_Clubs.h The clubs of the world: clubs.bin, the CLUBS save block, the daily ranking and the start-up and season steps. */
#pragma once

#include <cstdint>

#include "cID.h"
#include "cKT_Club.h"
#include "cKT_Collection.h"

class cFS_Form;

class cKT_Clubs : public cKT_Collection<cKT_Club> {
public:
    static constexpr const char* NAME = "Clubs";
    static constexpr const char* SAVE_NAME = "CLUBS";
    static constexpr const char* SAVE_TAG = "CLUBS";
    static constexpr int32_t ITEM_COUNT = 60000;
    // Follows the CLUBS block: the computer clubs' selections (a user's is kept in his own record). A save
    // without it loads with every computer club's selection to be picked afresh.
    static constexpr const char* SELECTIONS_TAG = "CLUB_SELECTIONS";
    static constexpr int32_t SELECTION_RECORD_SIZE = 4 + cKT_Team_Selection::SAVE_SIZE;  // the club's ID first
    static constexpr int32_t TOP_DISTINCT_RATINGS = 10;
    static constexpr int32_t TOP_POSITIONS = 25;
    static constexpr int32_t SQUAD_KEEP = 40;  // players kept at start-up
    static constexpr int32_t TRIM_LIST = 100;  // players looked at when trimming
    static constexpr int32_t USER_SQUAD_FLOOR = 16;
    static constexpr uint32_t RECENT_MINUTES = 525600;  // one year

    // NAME, or SAVE_NAME when rebuilt from a save.
    int32_t Create(const char* new_name);
    // Also forgets the league ranking.
    void Clear() override;
    ~cKT_Clubs() override;

    // The empty collection (start-up part 1); returns the current error.
    int32_t Create_Collection();
    // Reads <folder>/clubs.bin; a club already loaded from an earlier folder keeps its data. Returns the
    // current error; a refused file creates no club.
    int32_t PnP_Initialise(const char* folder);
    int32_t Save_Block();
    int32_t Load_Block();
    // The selections block: written after Save_Block; read after Load_Block when the save holds one, and its
    // selections taken only when `take` (the clubs came from the save). A record of a club the save does not
    // hold, a club with a user in its manager post, a second record of one club or a selection of another
    // club refuses the block (BPC_ERR_SS_CORRUPT_LOAD) and no selection is taken.
    int32_t Save_Selections();
    int32_t Load_Selections(bool take);
    // Day stage 14 (every tick): each club's day, the recent transfers, the ranking. Returns the current error.
    int32_t Process_Day(int32_t argument);
    // Ranks the clubs that play in a league by rating; returns how many were ranked.
    int32_t Rank_League_Clubs();
    // 1 - rank / ranked count (0..1); 0 for an ID that is no club or when no club is ranked.
    float Get_Rank_Fraction(cID club_id);
    // Recounts every club's transfers of the last year from the transfer log.
    void Count_Recent_Transfers();
    // The season roll-over's clearing of the three season counters.
    void Reset_Counters();
    // Start-up part 2 for one club; returns the current error.
    int32_t Prepare_Club(cKT_Club* club);
    // The season roll-over: free bots leave their clubs (a user's club keeps at least 16 players).
    int32_t Release_Bots();
    // A club's answer to a newly listed player: an offer when it wants him. Returns the current error.
    int32_t Consider_Listed_Player(cKT_Club* club, cID player);

    // Runs every club's FS_Search; how many answered 1.
    int32_t FS_Search_All(cFS_Form* form);
    // Filter predicates; `id` points to a cID. In a competition: the club's competition, or any club for the
    // null ID. In a city: the club's city.
    static int32_t Is_In_Competition(void* id, cKT_Club* club);
    static int32_t Is_Club_In_City(void* id, cKT_Club* club);

    // The club at a line, null (no message) when the line holds none.
    cKT_Club* Get(int32_t line) const { return Item_At(line); }
    // The club of an ID of the club type, else null.
    cKT_Club* Find(cID club_id) const;
    // Takes a person out of a club's squad or manager post, clearing his club when he plays for it.
    void Remove_Person(cKT_Club& club, cID person);
    // After the players have loaded: each squad keeps the lines of players who play for the club, in their
    // order, then takes every other player of the club in line order, up to the squad's capacity.
    void Rebuild_Squads();
    // Every club's selection lets go of its tactic and asks to be rebuilt (the tactics are being replaced).
    void Release_Tactics();

    // How many clubs the league ranking holds.
    int32_t ranked_count = 0;

private:
    void Trim_Squad(cKT_Club& club);
    // Drops squad lines whose player is missing or plays for another club.
    static void Drop_Strangers(cKT_Club& club);
    // Clears the club's stadium-owner and manager links.
    static void Unlink(cKT_Club& club);
};
