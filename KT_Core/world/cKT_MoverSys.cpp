/** @file cKT_MoverSys.cpp The registry of pending player moves and its MOVERSYS block. */
#include "cKT_MoverSys.h"

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cSS_System.h"

namespace {
// The reports name the registry's source as they always have.
constexpr const char* MOVERSYS_SOURCE = "cKT_MoverSys";
constexpr int32_t MOVERSYS_LINE_NO_DATA = 351;
constexpr int32_t MOVERSYS_LINE_CORRUPT = 362;

// An ID counts as set only when both its type and its index are non-zero; Find reads an unset club
// as a wildcard.
bool MoverSys_Is_Set(cID id) { return id.GetTypeIndex() != 0 && id.GetItemIndex() != 0; }
}  // namespace

uint16_t cKT_MoverSys::GetTypeID() const { return KTCORE_TYPEID_Mover; }

cKT_Mover* cKT_MoverSys::Create(cID id) {
    cKT_Mover* mover = cBPC_Registry<cKT_Mover>::Create(id);
    // Taken from the finished mover, not from the argument, because an unset argument lets the
    // registry choose the index.
    if (mover != nullptr) mover->words[cKT_Mover::OWN_ID] = mover->id.GetValue();
    return mover;
}

int32_t cKT_MoverSys::Highest() const {
    const uint32_t highest = const_cast<cKT_MoverSys*>(this)->GetIDSystem()->GetHighest();
    // The result is an inclusive bound, so callers loop with <=. The comparison is unsigned and
    // comes before the cast, so a huge value ends as CAPACITY - 1 and not as a negative index.
    return highest < static_cast<uint32_t>(CAPACITY) ? static_cast<int32_t>(highest) : CAPACITY - 1;
}

cKT_Mover* cKT_MoverSys::Find(cID player, cID club_from, cID club_to) const {
    if (!MoverSys_Is_Set(player)) return nullptr;
    // With club_from unset and club_to set, the player's first mover to that club matches,
    // wherever he comes from.
    const bool any_from = !MoverSys_Is_Set(club_from);
    const bool any_to = !MoverSys_Is_Set(club_to);
    for (int32_t index = 0; index <= Highest(); ++index) {
        const cKT_Mover* mover = GetByID(index);
        if (mover == nullptr || mover->Get_ID_Word(cKT_Mover::PLAYER_ID) != player) continue;
        if (!any_from && mover->Get_ID_Word(cKT_Mover::CLUB_FROM_ID) != club_from) continue;
        if (!any_to && mover->Get_ID_Word(cKT_Mover::CLUB_TO_ID) != club_to) continue;
        return const_cast<cKT_Mover*>(mover);
    }
    return nullptr;
}

int32_t cKT_MoverSys::Count_Moves_To_Club(cID club) const {
    // A new mover's destination word is 0, so without this test an empty ID would count the movers
    // that have no destination yet.
    if (!MoverSys_Is_Set(club)) return 0;
    int32_t count = 0;
    for (int32_t index = 0; index <= Highest(); ++index) {
        const cKT_Mover* mover = GetByID(index);
        if (mover != nullptr && mover->Get_ID_Word(cKT_Mover::CLUB_TO_ID) == club) ++count;
    }
    return count;
}

int32_t cKT_MoverSys::Save() const {
    cSS_System& ss = SS_System();
    // The header announces GetCount records of 44 bytes (11 words of 4), so the loop has to write
    // one for each mover held.
    ss.WriteBlockHeader(cKT_Mover::RECORD_SIZE, SAVE_TAG, GetCount());
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (int32_t index = 0; index <= Highest(); ++index) {
        const cKT_Mover* mover = GetByID(index);
        if (mover == nullptr) continue;
        uint8_t record[cKT_Mover::RECORD_SIZE] = {};
        mover->Serialise_Out(record);
        ss.WriteBytes(record, cKT_Mover::RECORD_SIZE);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_MoverSys::Load() {
    // Movers of the game that was running must not outlive the load, whatever the block holds.
    Clear();
    cSS_System& ss = SS_System();
    // At most CAPACITY - 1 records fit, because index 0 is refused below.
    ss.ReadBlock(SAVE_TAG, cKT_Mover::RECORD_SIZE, CAPACITY - 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    if (ss.GetCount() == 0) return BPC_Error().SetError(BPC_ERR_SS_NO_DATA, MOVERSYS_SOURCE, MOVERSYS_LINE_NO_DATA);
    for (int32_t i = 0; i < ss.GetCount(); ++i) {
        uint8_t record[cKT_Mover::RECORD_SIZE] = {};
        ss.ReadBytes(record, cKT_Mover::RECORD_SIZE);
        if (BPC_ISFATAL()) {
            // Movers from the earlier records are already in the registry; a load that breaks off
            // must not leave them there.
            Clear();
            return BPC_Error().GetCurrent();
        }
        cKT_Mover saved;
        // The result needs no check: it is false only for a null or short buffer, and this one is
        // exactly RECORD_SIZE bytes. The scratch mover stays outside the registry, and only its
        // words are filled.
        saved.Serialise_In(record, sizeof record);
        const cID id = saved.Get_ID_Word(cKT_Mover::OWN_ID);
        // Scripts hold mover ids: a record must name a free Mover index of its own.
        if (id.GetTypeIndex() != KTCORE_TYPEID_Mover || id.GetItemIndex() == 0 || id.GetItemIndex() >= CAPACITY ||
            Exists(id.GetItemIndex())) {
            BPC_ErrorPrintf("MOVERSYS: record %d names no free mover id (%08x)\n", i, id.GetValue());
            Clear();
            return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, MOVERSYS_SOURCE, MOVERSYS_LINE_CORRUPT);
        }
        cKT_Mover* mover = Create(id);
        if (mover == nullptr) {
            Clear();
            return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, MOVERSYS_SOURCE, MOVERSYS_LINE_CORRUPT);
        }
        // Starts at 1 because Create has already written the own ID into word 0. The saved
        // payments replace the starting value of 1.
        for (int32_t word = 1; word < cKT_Mover::WORDS; ++word) mover->words[word] = saved.words[word];
    }
    return BPC_Error().GetCurrent();
}

cKT_MoverSys& KT_MoverSys() {
    static cKT_MoverSys movers;
    return movers;
}
