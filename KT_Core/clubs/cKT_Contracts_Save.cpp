/** @file cKT_Contracts_Save.cpp The contract list's five blocks, one per kind, in their fixed order. */
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cKT_Contracts.h"
#include "cKT_Sponsor_Contract.h"
#include "cSS_System.h"

namespace {
// The reports name the list's source as they always have.
constexpr const char* CONTRACTS_SAVE_SOURCE = "kt_contracts";
// Writes the contract list as five blocks, one per kind, and rebuilds it from them. Save and Load
// walk the same table of kinds, and both pass each contract through Saved_Refusal, so a list that
// breaks its rules is refused on the way out as on the way in. The checks gather what has been met
// so far: live deals are forgotten between kinds, while player pairs last for the whole pass.
// Failures are reported through the shared error state, which the callers read.
constexpr int32_t CONTRACTS_SAVE_LINE_CORRUPT = 412;

struct Saved_Kind {
    int32_t kind;
    const char* tag;
};
// The order is part of the save format and matches Run_Of in the list's code; changing one without
// the other breaks the runs of a loaded list.
constexpr Saved_Kind SAVED_KINDS[cKT_Contracts::SAVE_KINDS] = {
    {cKT_Contract::KIND_USER, "CONUSER"},   {cKT_Contract::KIND_STAFF, "CONSTAFF"},
    {cKT_Contract::KIND_SPONSOR, "CONSPONS"}, {cKT_Contract::KIND_TV, "CONTV"},
    {cKT_Contract::KIND_TRANSFER, "CONTRANS"},
};

int32_t Refused(int32_t error, const char* tag, const char* what) {
    BPC_ErrorPrintf("Save block %s: %s\n", tag, what);
    return BPC_Error().SetError(error, CONTRACTS_SAVE_SOURCE, CONTRACTS_SAVE_LINE_CORRUPT);
}
int32_t Corrupt(const char* tag, const char* what) { return Refused(BPC_ERR_SS_CORRUPT_LOAD, tag, what); }
}  // namespace

const char* cKT_Contracts::Saved_Refusal(const cKT_Contract& contract, Saved_Checks& checks) {
    // The insert both tests and notes the deal: `second` is false when the key was already there.
    // Ended contracts and transfers stop before it and are not noted.
    if (contract.Get_Kind() != cKT_Contract::KIND_TRANSFER && !contract.Is_Ended() &&
        !checks.live_deals.insert(KT_Contract_Deal_Key(contract)).second)
        return "a contract twice";
    // As Add_Contract refuses a player's second live contract with a club, without walking the list for each.
    if (contract.Is_Player_Contract()) {
        const std::pair<uint32_t, uint32_t> pair{contract.person.GetValue(), contract.club.GetValue()};
        // Tested for ended contracts too, but only live ones are noted below. An ended contract
        // may thus come before a live one of the same pair, not after it.
        if (checks.player_pairs.count(pair) != 0) return "a player's contract twice";
        if (!contract.Is_Ended()) checks.player_pairs.insert(pair);
    }
    return nullptr;
}

int32_t cKT_Contracts::Save() const {
    cSS_System& ss = SS_System();
    Saved_Checks checks;
    for (const Saved_Kind& saved : SAVED_KINDS) {
        std::vector<const cKT_Contract*> of_kind;
        // A deal key has no kind in it, so keys left from the last kind could clash with this
        // one's.
        checks.live_deals.clear();
        for (const auto& contract : contracts) {
            if (contract->Get_Kind() != saved.kind) continue;
            // Nothing the load would refuse is written.
            if (const char* refusal = Saved_Refusal(*contract, checks))
                return Refused(BPC_ERR_SS_CORRUPT_SAVE, saved.tag, refusal);
            of_kind.push_back(contract.get());
        }
        // One size stands in the header for the whole block, so the contracts of a kind must share
        // it.
        const int32_t record_size = of_kind.empty() ? EMPTY_RECORD_SIZE : of_kind.front()->Get_Record_Size();
        ss.WriteBlockHeader(record_size, saved.tag, static_cast<int32_t>(of_kind.size()));
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        for (const cKT_Contract* contract : of_kind) {
            uint8_t buffer[cKT_Contract::MAX_RECORD_SIZE] = {};
            contract->Serialise_Out(buffer, sizeof buffer);
            ss.WriteBytes(buffer, record_size);
            if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        }
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_Contracts::Load_Kind(int32_t kind, const char* tag, Saved_Checks* checks) {
    // A throwaway contract is made just to ask its record size; `kind` must be one that
    // Create_Contract knows.
    const int32_t record_size = Create_Contract(kind)->Get_Record_Size();
    cSS_System& ss = SS_System();
    ss.ReadBlockHeader(tag);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const int32_t count = ss.GetCount();
    if (std::strcmp(ss.GetTag(), tag) != 0) return Corrupt(tag, "another block");
    // Bounds the loop below before any record is read; 1 << 20 allows 1,048,576.
    if (count < 0 || count > MAX_SAVED) return Corrupt(tag, "bad count");
    // An empty kind names record size 1.
    if (ss.GetRecordSize() != record_size && !(count == 0 && ss.GetRecordSize() == EMPTY_RECORD_SIZE))
        return Corrupt(tag, "bad record size");
    checks->live_deals.clear();
    for (int32_t i = 0; i < count; ++i) {
        uint8_t buffer[cKT_Contract::MAX_RECORD_SIZE] = {};
        ss.ReadBytes(buffer, record_size);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        std::unique_ptr<cKT_Contract> contract = Create_Contract(kind);
        // A record must take up exactly its size; any other result counts as damage.
        if (contract->Serialise_In(buffer, record_size) != record_size) return Corrupt(tag, "damaged record");
        if (const char* refusal = Saved_Refusal(*contract, *checks)) return Corrupt(tag, refusal);
        // Add_Contract's tests are not needed again, as Saved_Refusal has just made them without a
        // walk through the list.
        Insert(std::move(contract));
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_Contracts::Load() {
    Clear();
    Saved_Checks checks;
    for (const Saved_Kind& saved : SAVED_KINDS) {
        // The result is not used, because the test below reads the error state itself.
        Load_Kind(saved.kind, saved.tag, &checks);
        // No partial list: a damaged block leaves none.
        if (BPC_ISFATAL() || BPC_Error().GetCurrent() == BPC_ERR_SS_CORRUPT_LOAD) {
            Clear();
            break;
        }
    }
    return BPC_Error().GetCurrent();
}
