/** @file KT_Career_Save.cpp The career block: each manager's won/drawn/lost counters and the user's earnings. */
#include "KT_Career_Save.h"

#include <climits>
#include <cstring>
#include <set>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Block_Records.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cKT_User.h"
#include "cSS_System.h"
#include "kt_core.h"

namespace {

// Packs career results into fixed-size records for one save block, and puts them back into the
// running game on load. Saving walks the managers, then adds the current user; loading zeroes
// every counter and earning, checks the whole block, and only then copies it in. Both directions
// share one layout, so the order written and the order read must change together: owner ID at byte
// 0, counters from byte 4, then the earnings as two 32-bit halves. Loading finds owners by ID, so
// the managers and users must already be in the core.
constexpr int32_t OFF_OUTCOMES = 4;
constexpr int32_t OFF_EARNINGS = OFF_OUTCOMES + 4 * cKT_NG_Manager::RESULT_COUNTERS;

// One nonzero counter is enough; a manager with none gets no record, since loading starts everyone
// at zero.
bool Career_Counted(const cKT_NG_Manager& m) {
    for (int32_t i = 0; i < cKT_NG_Manager::RESULT_COUNTERS; ++i)
        if (m.Get_Outcome_Count(i) != 0) return true;
    return false;
}

void Career_Fill(const cKT_NG_Manager& m, int64_t earnings, uint8_t* record) {
    // Clears what an earlier manager left, as the saving loop reuses one buffer.
    std::memset(record, 0, KT_CAREER_RECORD_SIZE);
    cID id;
    m.Get_ID(&id);
    BPC_PutU32(record, id.GetValue());
    for (int32_t i = 0; i < cKT_NG_Manager::RESULT_COUNTERS; ++i)
        BPC_PutI32(record + OFF_OUTCOMES + 4 * i, m.Get_Outcome_Count(i));
    // Low half first: earnings of 5,000,000,000 are stored as 705,032,704 and then 1.
    BPC_PutU32(record + OFF_EARNINGS, static_cast<uint32_t>(static_cast<uint64_t>(earnings)));
    BPC_PutU32(record + OFF_EARNINGS + 4, static_cast<uint32_t>(static_cast<uint64_t>(earnings) >> 32));
}

// Holds a decoded record until the whole block has passed; user stays null for a computer manager,
// which marks that there are no earnings to set.
struct Career_Read {
    cKT_NG_Manager* manager = nullptr;
    cKT_User* user = nullptr;
    int32_t outcomes[cKT_NG_Manager::RESULT_COUNTERS] = {};
    int64_t earnings = 0;
};

// Logs the record's index and the reason, then sets the corrupt-load error and returns its result,
// so a caller can refuse in one statement.
int32_t Career_Refuse(int32_t i, const char* why) {
    BPC_ErrorPrintf("Save block %s: record %d %s\n", KT_CAREER_TAG, i, why);
    return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
}

// The manager or user the record's ID names in the running game, or null.
cKT_NG_Manager* Career_Owner(cKT_Core& core, cID id) {
    if (id.GetItemIndex() == 0) return nullptr;
    cKT_NG_Manager* found = nullptr;
    if (id.GetTypeIndex() == KTCORE_TYPEID_Manager) found = core.managers.Item_At(id.GetItemIndex());
    else if (id.GetTypeIndex() == KTCORE_TYPEID_User) found = core.users.Item_At(id.GetItemIndex());
    if (found == nullptr) return nullptr;
    cID own;
    found->Get_ID(&own);
    // The slot's occupant must carry the very same ID; a matching type and index alone do not
    // suffice.
    return own == id ? found : nullptr;
}

template <typename Collection>
void Career_Clear(Collection& collection) {
    const int32_t none[cKT_NG_Manager::RESULT_COUNTERS] = {};
    // Lines count from 1, and an empty slot gives null and is skipped.
    for (int32_t line = 1; line <= collection.GetHighest(); ++line)
        if (cKT_NG_Manager* m = collection.Item_At(line)) m->Set_Outcome_Counts(none);
}

}  // namespace

int32_t KT_Save_Career_Records(cKT_Core& core) {
    std::vector<uint8_t> records;
    uint8_t record[KT_CAREER_RECORD_SIZE];
    for (int32_t line = 1; line <= core.managers.GetHighest(); ++line) {
        const cKT_NG_Manager* m = core.managers.Item_At(line);
        if (m == nullptr || !Career_Counted(*m)) continue;
        Career_Fill(*m, 0, record);
        records.insert(records.end(), record, record + KT_CAREER_RECORD_SIZE);
    }
    // The current user is written even with all counters at zero, because the record also carries
    // the earnings.
    if (const cKT_User* user = core.users.current_user) {
        Career_Fill(*user, user->earnings, record);
        records.insert(records.end(), record, record + KT_CAREER_RECORD_SIZE);
    }
    const int32_t count = static_cast<int32_t>(records.size() / KT_CAREER_RECORD_SIZE);
    // The header goes out even for a count of zero.
    SS_System().WriteBlockHeader(KT_CAREER_RECORD_SIZE, KT_CAREER_TAG, count);
    for (int32_t i = 0; i < count && !BPC_ISFATAL(); ++i)
        SS_System().WriteBytes(records.data() + static_cast<size_t>(i) * KT_CAREER_RECORD_SIZE, KT_CAREER_RECORD_SIZE);
    return BPC_Error().GetCurrent();
}

int32_t KT_Load_Career_Records(cKT_Core& core) {
    // Managers without a record must end at zero, so clearing comes first; it also stands when the
    // block is absent or refused.
    Career_Clear(core.managers);
    Career_Clear(core.users);
    for (int32_t line = 1; line <= core.users.GetHighest(); ++line)
        if (cKT_User* user = core.users.Item_At(line)) user->earnings = 0;

    cSS_BlockHeader next;
    SS_System().PeekBlockHeader(&next);
    // A different tag next means this save has no career block, which is accepted with everything
    // at zero.
    if (BPC_ISFATAL() || std::strcmp(next.tag, KT_CAREER_TAG) != 0) return BPC_Error().GetCurrent();
    std::vector<uint8_t> records;
    const int32_t count = KT_Read_Block_Records(KT_CAREER_TAG, KT_CAREER_RECORD_SIZE,
                                                cKT_NG_Manager_System::ITEM_COUNT + cKT_Users::SAVE_COUNT, records);
    if (count < 0) return BPC_Error().GetCurrent();
    // Every record is checked before any is taken.
    std::vector<Career_Read> read(static_cast<size_t>(count));
    std::set<uint32_t> seen;
    for (int32_t i = 0; i < count; ++i) {
        cBPC_Reader r(records.data() + static_cast<size_t>(i) * KT_CAREER_RECORD_SIZE, KT_CAREER_RECORD_SIZE);
        const cID id = cID::FromValue(r.U32("owner"));
        Career_Read& entry = read[static_cast<size_t>(i)];
        for (int32_t& counter : entry.outcomes) counter = r.I32In("result counter", 0, INT32_MAX);
        const uint32_t low = r.U32("earnings low");
        // Capping the high half at INT32_MAX keeps the sign bit clear, so the joined 64-bit
        // earnings cannot be negative.
        const uint32_t high = r.U32In("earnings high", 0, INT32_MAX);
        if (r.Failed()) {
            BPC_ErrorPrintf("Save block %s: record %d refused: %s\n", KT_CAREER_TAG, i, r.Why());
            return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
        }
        entry.manager = Career_Owner(core, id);
        if (entry.manager == nullptr) return Career_Refuse(i, "names no manager of the save");
        // A second record for one owner would overwrite the first, so it refuses the block.
        if (!seen.insert(id.GetValue()).second) return Career_Refuse(i, "names a manager twice");
        entry.earnings = static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
        // The downcast holds because an ID of the user type was looked up in the users' own
        // collection.
        if (id.GetTypeIndex() == KTCORE_TYPEID_User) entry.user = static_cast<cKT_User*>(entry.manager);
        else if (entry.earnings != 0) return Career_Refuse(i, "gives earnings to a computer manager");
    }
    for (const Career_Read& entry : read) {
        entry.manager->Set_Outcome_Counts(entry.outcomes);
        if (entry.user != nullptr) entry.user->earnings = entry.earnings;
    }
    return BPC_Error().GetCurrent();
}
