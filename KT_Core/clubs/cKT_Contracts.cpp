/** @file cKT_Contracts.cpp The game's one list of contracts: the kinds' factory, look-ups, removals and the day's trigger. */
#include "cKT_Contracts.h"

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKTT_Contract.h"
#include "cKT_Player.h"
#include "cKT_Sponsor_Contract.h"
#include "cKT_StaffContract.h"
#include "cKT_TV_Deal_Contract.h"
#include "cKT_User_Contract.h"
#include "kt_core.h"

namespace {
// Owns the contracts in one list, kept in runs by kind, and runs their daily updates. Insert and
// Erase keep `run_last` in step with the list, so a new contract finds its place without a walk;
// code that links or unlinks one must go through them. Adding refuses duplicates, the look-ups
// return pointers that the list still owns, and the removals share Remove_If. The trigger lets
// each contract decide by its Update whether it is paid, kept or deleted, and stops at a fatal
// error.
constexpr uint32_t CONTRACT_STATE_BITS = 0x3u << 18;

// A kind's place in the save's order of blocks; a kind outside it runs last.
size_t Run_Of(const cKT_Contract& contract) {
    // These numbers index `run_last` and must follow the order of SAVED_KINDS in the save code.
    // With SAVE_KINDS at 5, transfer contracts fall to the default, 4.
    switch (contract.Get_Kind()) {
        case cKT_Contract::KIND_USER: return 0;
        case cKT_Contract::KIND_STAFF: return 1;
        case cKT_Contract::KIND_SPONSOR: return 2;
        case cKT_Contract::KIND_TV: return 3;
        default: return cKT_Contracts::SAVE_KINDS - 1;
    }
}

cKT_Player* Contracts_Player_Of(cID id) {
    if (KT_Game_Core == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Player || id.GetItemIndex() == 0) return nullptr;
    return KT_Game_Core->players.Item_At(id.GetItemIndex());
}
}  // namespace

void KT_Clear_Player_Contract_State(cID player) {
    // The mask is 0xC0000 (3 << 18); the word's other bits are written back as they were.
    if (cKT_Player* found = Contracts_Player_Of(player)) found->Set_Wage_Word(found->Get_Wage_Word() & ~CONTRACT_STATE_BITS);
}

cKT_Contracts::~cKT_Contracts() { Clear(); }

std::unique_ptr<cKT_Contract> cKT_Contracts::Create_Contract(int32_t kind) {
    switch (kind) {
        case cKT_Contract::KIND_USER: return std::make_unique<cKT_User_Contract>();
        case cKT_Contract::KIND_SPONSOR: return std::make_unique<cKT_Sponsor_Contract>();
        case cKT_Contract::KIND_TV: return std::make_unique<cKT_TV_Deal_Contract>();
        case cKT_Contract::KIND_TRANSFER: return std::make_unique<cKTT_Contract>();
        case cKT_Contract::KIND_STAFF: return std::make_unique<cKT_StaffContract>();
        // An unknown kind gives null, so a caller that has not fixed the kind must test the
        // result.
        default: return nullptr;
    }
}

std::pair<uint32_t, uint32_t> KT_Contract_Deal_Key(const cKT_Contract& contract) {
    switch (contract.Get_Kind()) {
        // One constant key for TV deals makes any two live ones clash, whoever their parties are.
        case cKT_Contract::KIND_TV: return {0, 0};
        case cKT_Contract::KIND_SPONSOR:
            // A sponsor deal is told apart by its own club ID alone, so a second sponsor for the
            // same club clashes too.
            return {static_cast<const cKT_Sponsor_Contract&>(contract).Get_Club_ID().GetValue(), 0};
        default: return {contract.person.GetValue(), contract.club.GetValue()};
    }
}

int32_t cKT_Contracts::Add_Contract(std::unique_ptr<cKT_Contract>& contract) {
    if (contract == nullptr) return 0;
    // Ended contracts and transfers skip this test; an ended deal may stand beside its live
    // successor.
    if (contract->Get_Kind() != cKT_Contract::KIND_TRANSFER && !contract->Is_Ended()) {
        const std::pair<uint32_t, uint32_t> key = KT_Contract_Deal_Key(*contract);
        for (const auto& held : contracts)
            if (held->Get_Kind() == contract->Get_Kind() && !held->Is_Ended() && KT_Contract_Deal_Key(*held) == key) {
                BPC_WarningPrintf("Adding a second live contract of kind %d\n", contract->Get_Kind());
                return 0;
            }
    }
    // Only the held contract has to be live here: a player's new contract is refused beside a live
    // one even if it has itself ended.
    if (contract->Is_Player_Contract() && Find_Contract(contract->club, contract->person) != nullptr) {
        char name[128] = "KTCORE_TYPEID_Player";
        if (const cKT_Player* player = Contracts_Player_Of(contract->person)) player->Get_Full_Name(name, sizeof name);
        BPC_WarningPrintf("Adding more than one contract for - %s-%d\n", name, contract->person.GetItemIndex());
        return 0;
    }
    // The caller's pointer is emptied only here; each refusal above returns with it still filled.
    Insert(std::move(contract));
    return 1;
}

void cKT_Contracts::Insert(std::unique_ptr<cKT_Contract> contract) {
    const size_t run = Run_Of(*contract);
    // After the last contract of its run, else after the nearest earlier run's last, else first.
    Place after = contracts.end();
    // Walks back from the contract's own run to the first. For a sponsor (run 2) with no sponsor
    // held, run 1 is tried, then run 0; if both are empty, `after` stays at the end and the
    // contract goes to the front.
    for (size_t r = run + 1; r-- > 0 && after == contracts.end();) after = run_last[r];
    const Place at = after == contracts.end() ? contracts.begin() : std::next(after);
    run_last[run] = contracts.insert(at, std::move(contract));
}

void cKT_Contracts::Erase(Place place) {
    const size_t run = Run_Of(**place);
    // Only the loss of a run's last contract moves its mark: back to the one before if that is of
    // the same run, else to the list's end, which means empty. This must come before the erase,
    // while `place` can still be read.
    if (run_last[run] == place) {
        const bool run_goes_on = place != contracts.begin() && Run_Of(**std::prev(place)) == run;
        run_last[run] = run_goes_on ? std::prev(place) : contracts.end();
    }
    contracts.erase(place);
}

cKT_Contract* cKT_Contracts::Find_Contract(cID club_id, cID person_id) const {
    cKT_Contract* found = nullptr;
    for (const auto& contract : contracts) {
        // Ended contracts are passed over, so null can also mean that only ended ones are left.
        if (contract->Is_Ended() || contract->club != club_id || contract->person != person_id) continue;
        if (found != nullptr) BPC_WarningPrintf("Duplicate Contracts Found!!!!\n");
        found = contract.get();
    }
    return found;
}

cKT_Contract* cKT_Contracts::Find_Person_Contract(cID person_id) const {
    const cKT_Player* player = KT_Game_Core != nullptr && person_id.GetItemIndex() != 0
                                   ? KT_Game_Core->players.Item_At(person_id.GetItemIndex())
                                   : nullptr;
    if (player == nullptr) return nullptr;
    // The club is the one the player names now, and ended contracts are not skipped, unlike in
    // Find_Contract.
    const cID current = player->Get_Club_ID(nullptr);
    for (const auto& contract : contracts)
        if (contract->person == person_id && contract->club == current) return contract.get();
    return nullptr;
}

cKT_Contract* cKT_Contracts::Find_By_Own_Type(uint16_t type) const {
    for (const auto& contract : contracts)
        if (contract->own_id.GetTypeIndex() == type) return contract.get();
    return nullptr;
}

cKT_Contract* cKT_Contracts::Find_By_Own_ID(cID id) const {
    for (const auto& contract : contracts)
        if (contract->own_id == id) return contract.get();
    return nullptr;
}

cKT_Contract* cKT_Contracts::Find_By_Party(cID id) const {
    for (const auto& contract : contracts)
        if (contract->club == id || contract->person == id) return contract.get();
    return nullptr;
}

cKT_Contract* cKT_Contracts::Find_Kind(int32_t kind) const {
    for (const auto& contract : contracts)
        if (contract->Get_Kind() == kind) return contract.get();
    return nullptr;
}

bool cKT_Contracts::Contains(const cKT_Contract* contract) const {
    for (const auto& held : contracts)
        if (held.get() == contract) return true;
    return false;
}

template <typename Test, typename ClearBits>
int32_t cKT_Contracts::Remove_If(Test test, ClearBits clear_bits) {
    int32_t removed = 0;
    for (auto it = contracts.begin(); it != contracts.end();) {
        // Taken before the erase, which makes `it` unusable.
        auto next = std::next(it);
        if (test(**it)) {
            // The bits go first, because the person's ID is read from the contract that Erase
            // deletes.
            if (clear_bits(**it)) KT_Clear_Player_Contract_State((*it)->person);
            Erase(it);
            ++removed;
        }
        it = next;
    }
    return removed;
}

void cKT_Contracts::Remove_Contract(cID person_id, cID club_id) {
    Remove_If([&](const cKT_Contract& c) { return c.person == person_id && c.club == club_id; },
              [](const cKT_Contract& c) { return c.Is_Player_Contract(); });
}

int32_t cKT_Contracts::Remove_Person_Contracts(cID id) {
    // For a club's ID the contracts go but the players' state bits stay; only a player's own ID
    // clears them.
    const bool player = id.GetTypeIndex() == KTCORE_TYPEID_Player;
    return Remove_If([&](const cKT_Contract& c) { return c.club == id || c.person == id; },
                     [player](const cKT_Contract& c) { return player && c.Is_Player_Contract(); });
}

void cKT_Contracts::Remove_Type_Contracts(uint16_t person_type, cID club_id) {
    Remove_If([&](const cKT_Contract& c) { return c.person.GetTypeIndex() == person_type && c.club == club_id; },
              [](const cKT_Contract& c) { return c.Is_Player_Contract(); });
}

void cKT_Contracts::Remove_Player_Contracts() {
    Remove_If([](const cKT_Contract& c) { return c.Is_Player_Contract(); },
              [](const cKT_Contract&) { return true; });
}

uint32_t cKT_Contracts::Get_Checksum() const {
    uint32_t sum = 0;
    // A plain sum that wraps in 32 bits, so the order of the contracts does not affect it.
    for (const auto& contract : contracts) sum += contract->Get_Checksum();
    return sum;
}

int32_t cKT_Contracts::Clear() {
    contracts.clear();
    // Clearing the list leaves the old marks pointing at deleted entries; Insert would use them if
    // they were not reset.
    run_last.fill(contracts.end());
    purge = 0;
    return 1;
}

void cKT_Contracts::Mark_Ended(cKT_Contract& contract) {
    // Must be read before the flag is set below, or the purge would never be raised.
    if ((contract.flags & cKT_Contract::FLAG_END_NOTICED) == 0) purge = 1;
    contract.flags |= cKT_Contract::FLAG_END_NOTICED;
}

int32_t cKT_Contracts::Trigger_Contracts(int32_t argument) {
    for (auto it = contracts.begin(); it != contracts.end();) {
        // Taken first: deleting this contract must neither skip nor repeat the next.
        auto next = std::next(it);
        cKT_Contract& contract = **it;
        // Update's answer picks the branch; any result not named here keeps the contract without
        // paying.
        switch (contract.Update()) {
            case cKT_Contract::CANNOT_TRIGGER:
                BPC_Printf("Cant Trigger Contract - [ID %d] [From %d] [To %d]\n",
                           static_cast<int32_t>(contract.own_id.GetValue()),
                           static_cast<int32_t>(contract.club.GetValue()),
                           static_cast<int32_t>(contract.person.GetValue()));
                break;
            case cKT_Contract::PAY:
                contract.Pay(argument);
                break;
            case cKT_Contract::PAY_AND_DELETE:
                // Payment comes before the erase, since it runs on the contract about to be
                // deleted.
                contract.Pay(argument);
                Erase(it);
                break;
            case cKT_Contract::DELETE:
                Erase(it);
                break;
            default:
                break;
        }
        // A fatal error ends the day's run at once; the contracts after this one are not updated.
        if (BPC_ISFATAL()) break;
        it = next;
    }
    return BPC_Error().GetCurrent();
}

cKT_Contracts& KT_Contracts() {
    static cKT_Contracts contracts;
    return contracts;
}
