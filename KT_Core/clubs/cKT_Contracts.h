/** @file cKT_Contracts.h The game's one list of contracts: adding, finding and removing them, the day's trigger and the five CON blocks. */
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <utility>

#include "cID.h"
#include "cKT_Contract.h"

class cKT_Contracts {
public:
    static constexpr int32_t SAVE_KINDS = 5;
    static constexpr int32_t MAX_SAVED = 1 << 20;  // records of one block
    static constexpr int32_t EMPTY_RECORD_SIZE = 1;  // the record size an empty kind's block names

    cKT_Contracts() = default;
    virtual ~cKT_Contracts();
    cKT_Contracts(const cKT_Contracts&) = delete;
    cKT_Contracts& operator=(const cKT_Contracts&) = delete;

    // An empty contract of a kind 1-5; null for any other kind.
    static std::unique_ptr<cKT_Contract> Create_Contract(int32_t kind);

    // Takes the contract over at the end of its kind's run: 1. The list keeps the kinds in the order a save writes
    // them (user, staff, sponsor, TV, transfer), so a loaded list runs its contracts in the saved game's order. A
    // player's second live contract with a club, and a second live deal of the other kinds (one TV deal, one sponsor
    // per club, one contract per person and club), are refused with a warning (0) and stay the caller's: the save
    // could not be loaded with them.
    int32_t Add_Contract(std::unique_ptr<cKT_Contract>& contract);
    // The live contract between the club and the person; of duplicates (each reported) the last.
    cKT_Contract* Find_Contract(cID club_id, cID person_id) const;
    // The player's first contract with his current club.
    cKT_Contract* Find_Person_Contract(cID person_id) const;
    // The first contract whose own id has the type; the first whose own id is the id.
    cKT_Contract* Find_By_Own_Type(uint16_t type) const;
    cKT_Contract* Find_By_Own_ID(cID id) const;
    // The first contract whose club or person is the id.
    cKT_Contract* Find_By_Party(cID id) const;
    bool Contains(const cKT_Contract* contract) const;
    // The first contract of the kind.
    cKT_Contract* Find_Kind(int32_t kind) const;

    // Removals delete the contracts; a player's contract-state bits are cleared first (see each).
    void Remove_Contract(cID person_id, cID club_id);
    // Every contract whose club or person is the id; the players' bits only when the id is a player's.
    int32_t Remove_Person_Contracts(cID id);
    void Remove_Type_Contracts(uint16_t person_type, cID club_id);
    void Remove_Player_Contracts();

    uint32_t Get_Checksum() const;
    // Deletes every contract and clears the purge flag. 1.
    int32_t Clear();
    // The contract's end is noticed: the purge flag rises the first time.
    void Mark_Ended(cKT_Contract& contract);
    // Day stage 5: every contract's update, then pay, keep or delete it. Returns the current error.
    int32_t Trigger_Contracts(int32_t argument);

    // Blocks CONUSER, CONSTAFF, CONSPONS, CONTV, CONTRANS. A load starts from an empty list; a damaged block
    // (BPC_ERR_SS_CORRUPT_LOAD) leaves it empty. Both return the current error.
    int32_t Save() const;
    int32_t Load();

    int32_t Get_Count() const { return static_cast<int32_t>(contracts.size()); }
    const std::list<std::unique_ptr<cKT_Contract>>& Get_List() const { return contracts; }

    uint8_t purge = 0;

private:
    // Unlinks and deletes the contracts the test picks, the players' bits cleared when `clear_bits` says so.
    template <typename Test, typename ClearBits>
    int32_t Remove_If(Test test, ClearBits clear_bits);
    // The pairs of player and club with a live contract among those loaded so far.
    using Player_Pairs = std::set<std::pair<uint32_t, uint32_t>>;
    // What a save and its load hold against the contracts met so far: a kind's live deals, every kind's players.
    struct Saved_Checks {
        std::set<std::pair<uint32_t, uint32_t>> live_deals;  // of the kind in hand
        Player_Pairs player_pairs;
    };
    // Why the contract cannot follow those met so far in a save (noted in `checks` when it can): null when it can.
    static const char* Saved_Refusal(const cKT_Contract& contract, Saved_Checks& checks);
    int32_t Load_Kind(int32_t kind, const char* tag, Saved_Checks* checks);
    // Links the contract in at the end of its kind's run, unchecked.
    void Insert(std::unique_ptr<cKT_Contract> contract);
    using Place = std::list<std::unique_ptr<cKT_Contract>>::iterator;
    // Unlinks and deletes one contract, keeping the runs' ends.
    void Erase(Place place);

    std::list<std::unique_ptr<cKT_Contract>> contracts;
    // The last contract of each kind's run (by save order), or the list's end when the run is empty.
    std::array<Place, SAVE_KINDS> run_last{contracts.end(), contracts.end(), contracts.end(), contracts.end(),
                                           contracts.end()};
};

// The game's contract list.
cKT_Contracts& KT_Contracts();
// What makes a live deal of a non-player kind one of a kind: one TV deal, one sponsor deal per club, one
// contract per person and club. A second copy would pay twice.
std::pair<uint32_t, uint32_t> KT_Contract_Deal_Key(const cKT_Contract& contract);
// The player's contract-state bits (18-19 of his wage word) are cleared; nothing for another id.
void KT_Clear_Player_Contract_State(cID player);
