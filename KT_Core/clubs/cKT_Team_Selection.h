/** @file cKT_Team_Selection.h A club's team selector: the eleven starters with their positions and the substitutes. */
#pragma once

#include <cstdint>

#include "cBPC_Filter.h"
#include "cID.h"

class cKT_Club;
class cKT_Tactic;

// One place of the selection: the player (none when empty) and the tactic position he fills.
struct cKT_Selection_Slot {
    cID player;
    uint8_t position = 0;
};

class cKT_Team_Selection {
public:
    static constexpr int32_t STARTERS = 11;
    static constexpr int32_t BENCH = 11;
    static constexpr int32_t BENCH_PICKED = 7;    // the substitutes a selection fills
    static constexpr int32_t BENCH_SETTABLE = 8;  // the places Set_Bench may fill
    static constexpr int32_t PERSONS = 4;
    static constexpr int32_t SAVE_SIZE = 204;
    static constexpr int32_t SQUAD_WANTED = 18;  // available players a selection needs
    static constexpr int32_t WORK_LIST = 100;    // at most a whole squad is listed

    // Every slot empty, no club, no tactic, unchanged; the four person IDs are null IDs of the manager,
    // coach, physio and scout types.
    cKT_Team_Selection();

    // Stores the club; "Team Selection - Setting club with bad type" when the ID is not a club's (stored anyway).
    void Set_Club(cID club_id);
    // Empties the starters and the picked substitutes' players (positions stay); always true.
    bool Clear();
    // The starter (bench) slot 0-10 holding exactly the player; -1 when none.
    int32_t Find_Starter_Slot(cID player) const;
    int32_t Find_Bench_Slot(cID player) const;
    // Puts the player into starter slot 0-10 (bench slot 0-7) without touching the position; a bad index is
    // reported ("Bad index setting the player to the lineup" / "... to the bench"), nothing changes, false.
    bool Set_Starter(int32_t index, cID player);
    bool Set_Bench(int32_t index, cID player);
    // Starters that resolve to an active player.
    int32_t Count_Starters() const;
    // Takes the player out of the first starter and the first bench slot holding him and out of the
    // selection's tactic; the selection must be rebuilt.
    void Remove_Player(cID player);
    // True when the selection must be rebuilt before a match of the competition: changed, the club not
    // set up ("Club is not setup in the team selector"), a starter missing, inactive, of another club,
    // injured or banned, a listed substitute of another club, injured or banned, or fewer than seven
    // substitutes.
    bool Validate(cID competition) const;
    // Count_Starters() > 0 && !Validate(competition), reported alike, in one walk over the places: the
    // selection stands for a match of the competition as it is.
    bool Stands_For(cID competition) const;
    // Picks the starters for the tactic's positions (role suitability x current rating; the first of equals
    // keeps the slot) and seven substitutes (a goalkeeper, a defender, a midfielder, an attacker, then any);
    // a squad short of 18 available players is topped up with bots once. False for a null tactic, a squad
    // still short after the top-up ("Cant get the lineup for this manager / Tactic" follows from Get_Lineup)
    // or a slot nobody can fill ("Cant find a suitable player for the new player lineup").
    bool Auto_Select(cKT_Tactic* with, cID competition);
    // Fills the list with the club's available players in no particular competition; their number, 0
    // without a list or a club.
    int32_t Count_Available(cBPC_Filter<cID>* list) const;
    // The tactic's starters with their positions and its substitutes (position 0), then the club's special
    // roles are checked; nothing for a null tactic. Always false.
    bool Copy_From_Tactic(const cKT_Tactic* from);
    // The starters' players into the tactic's slots (its positions kept) and the seven picked substitutes into
    // its substitutes (cKT_Team_Selection_tactic.cpp). A slot holding an ID that is no player's is reported
    // ("Bad Squad Index %d" / "Bad Bench Index %d") and the tactic is left as it was: false, as for a null tactic.
    bool Copy_To_Tactic(cKT_Tactic* to) const;
    // Chooses a new holder for every special role held by a player outside the starters; true when any was
    // chosen again, false when the club does not exist.
    bool Check_Special_Roles();

    // The SAVE_SIZE-byte form kept in the user's record (cleared by the caller: unwritten bytes stay 0).
    void Serialise_Out(uint8_t* record) const;
    // Reads the form back: the tactic by its saved index (none when out of range), the reserved word 0. A slot
    // holding an ID that is no player's, a position word beyond the positions, a club ID of another kind or
    // a changed byte above 1 is damage: BPC_ERR_SS_CORRUPT_LOAD and the selection left as it was. Returns
    // the current error.
    int32_t Serialise_In(const uint8_t* record);

    cKT_Tactic* tactic = nullptr;  // not owned: the core's or the user's
    cID club;
    uint32_t reserved = 0;
    cKT_Selection_Slot starters[STARTERS];
    cKT_Selection_Slot bench[BENCH];
    cID persons[PERSONS];
    uint8_t changed = 0;  // 1 when the selection must be rebuilt
    // Picks by Auto_Select that succeeded without topping the squad up; never saved. A pick that follows one
    // for the same tactic and competition, with nothing changed between, would choose the very same players.
    uint32_t plain_picks = 0;

private:
    cKT_Club* Find_Club() const;
    bool Owner_Plugged_In() const;
    // Validate's walk over the players, for a plugged-in club's unchanged selection.
    bool Players_Need_Rebuild(cID competition) const;
};
