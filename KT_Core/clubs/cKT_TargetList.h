/** @file cKT_TargetList.h The market the computer clubs shop in: the clubless players and each due club's players it would let go. */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cID.h"

class cKT_Club;
class cKT_Player;

// One list of players, with the range of their current ratings.
class cKT_TargetList {
public:
    static constexpr int32_t NO_LOWEST = 99999999;

    cKT_TargetList() = default;
    ~cKT_TargetList() = default;

    // Empty, no owner, not the clubless list.
    void Clear();
    // Appends the player and widens the rating range by his current rating.
    void Add_Player(cKT_Player& player);
    // The player at the index; null past the end.
    cKT_Player* Get(int32_t index) const;
    int32_t Count() const { return static_cast<int32_t>(players.size()); }

    // Every clubless player who is no bot and back from injury within two weeks, in player order.
    void Build_Clubless();
    // The club's weakest share of a squad of at least 21 that are free to go, and its stronger players who are
    // listed or unhappy. `attached`, when given, is the sorted list of players in talks or in a loan record.
    void Build_For_Club(cKT_Club& club, const std::vector<uint32_t>* attached = nullptr);

    std::vector<cKT_Player*> players;
    int32_t lowest_rating = NO_LOWEST;
    int32_t highest_rating = 0;
    cID owner;
    uint8_t clubless = 0;
};

// A club's players sort weakest first: true when b's level is higher than a's.
bool Is_Weaker_Prospect(const cKT_Player* a, const cKT_Player* b);

// One target list as the clubs shop in it: its owner (none for the clubless list), its rating range, its players.
struct cKT_Market_Entry {
    cID club;
    int32_t low = 0;
    int32_t high = 0;
    std::vector<cID> players;
};

// The day's target lists: the clubless list first, then one for every due club with players to offer. The
// market holds the same lists by ID, made once with them for the day's many searches.
class cKT_TransferTargets {
public:
    std::vector<std::unique_ptr<cKT_TargetList>> lists;
    std::vector<cKT_Market_Entry> market;

    void Clear() {
        lists.clear();
        market.clear();
    }
    // The market made again from the lists.
    void Build_Market();
};

// The game's target lists.
cKT_TransferTargets& KT_TransferTargets();
// The daily rebuild, before the day's stages; returns the current error.
int32_t Build_AI_Transfer_Targets();
