/** @file cKT_Players_Save.cpp The players' save blocks: bot and player counts, every player's record, and the shot library. */
#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "cBPC_Error.h"
#include "cKT_Players.h"
#include "cSS_System.h"

namespace {

constexpr const char* PLAYERS_SAVE_SOURCE = "kt_playerlist";
constexpr uint8_t GOALKEEPER_CODE = 5;

// The value goes out as a block of its own with one 4-byte record, the form Read_Count insists on.
int32_t Write_Count(const char* tag, int32_t value) {
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(4, tag, 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    uint8_t bytes[4];
    BPC_PutU32(bytes, static_cast<uint32_t>(value));
    ss.WriteBytes(bytes, 4);
    return BPC_Error().GetCurrent();
}

// A one-record count block; a block of any other count is refused.
int32_t Read_Count(const char* tag, int32_t* value) {
    cSS_System& ss = SS_System();
    ss.ReadBlock(tag, 4, 1);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // The count is checked before the bytes are read, and the caller's value is written only once
    // they have arrived, so a failed read leaves it untouched.
    if (ss.GetCount() != 1) return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, PLAYERS_SAVE_SOURCE, __LINE__);
    uint8_t bytes[4];
    ss.ReadBytes(bytes, 4);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    *value = static_cast<int32_t>(BPC_GetU32(bytes));
    return BPC_Error().GetCurrent();
}

}  // namespace

int32_t cKT_Players::Serialise_Out() {
    // Real players are counted afresh from the lines, while the bot count comes from the kept
    // bot_count.
    int32_t real = 0;
    for (int32_t line = 1; line < GetCapacity(); ++line) {
        const cKT_Player* player = Item_At(line);
        if (player != nullptr && !player->Is_Bot()) ++real;
    }
    // Only a fatal error stops the save; a lesser error code lets the remaining blocks be written.
    // Serialise_In must read the blocks in this same order: bots, real players, records.
    if (Write_Count(BOT_TAG, bot_count) != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
    if (Write_Count(REAL_TAG, real) != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // The header announces GetCount() records, so the loop below must write exactly one for each
    // occupied line.
    SS_System().WriteBlockHeader(cKT_Player::SAVE_RECORD_SIZE, PLAYER_TAG, GetCount());
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (int32_t line = 1; line < GetCapacity(); ++line) {
        cKT_Player* player = Item_At(line);
        if (player == nullptr) continue;
        // Zeroed for each player, so bytes that his Serialise_Out does not set cannot carry over
        // from an earlier record.
        uint8_t record[cKT_Player::SAVE_RECORD_SIZE] = {};
        player->Serialise_Out(record);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_Players::Serialise_In() {
    int32_t saved_bots = 0;
    int32_t saved_real = 0;
    if (Read_Count(BOT_TAG, &saved_bots) != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
    if (Read_Count(REAL_TAG, &saved_real) != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // A save without real players is refused here, while the present players are still untouched.
    // Past the deletions below, a failure leaves the collection only partly filled.
    if (saved_real <= 0) return BPC_Error().SetError(BPC_ERR_SS_NO_DATA, PLAYERS_SAVE_SOURCE, 1309);

    cSS_System& ss = SS_System();
    ss.ReadBlock(PLAYER_TAG, cKT_Player::SAVE_RECORD_SIZE, ITEM_COUNT);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const int32_t count = ss.GetCount();
    Delete_All_Bots();
    if (GetCapacity() <= 0) Create();
    Delete_All();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // The bot and group counts restart from zero and are rebuilt from the records as they are
    // loaded; the saved bot count is not copied into bot_count.
    bot_count = 0;
    for (int32_t& group : group_counts) group = 0;

    for (int32_t i = 0; i < count; ++i) {
        uint8_t record[cKT_Player::SAVE_RECORD_SIZE];
        ss.ReadBytes(record, sizeof record);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        // The ID is taken from the raw record first, because its index decides the line on which
        // the player has to be created.
        const cID id = cID::FromValue(BPC_GetU32(record + cKT_Player::PERSON_PART_OFFSET));
        const int32_t line = id.GetItemIndex();
        // The load stops for an ID that is no player's, an index outside the lines, a line already
        // filled by an earlier record, or a failed creation. Is_Line is tested before Item_At, so
        // an out-of-range index is never looked up.
        if (id.GetTypeIndex() != KTCORE_TYPEID_Player || !Is_Line(line) || Item_At(line) != nullptr ||
            Create_Item(line) == NO_LINE) {
            // The CV after the record is still taken, so what follows stays in step for the report.
            cKT_Player scratch;
            scratch.Serialise_In(record);
            BPC_ErrorPrintf("Cant Create Player [%d]", line);
            return BPC_Error().SetError(BPC_ERR_SS_BAD_SECTION, PLAYERS_SAVE_SOURCE, 1362);
        }
        cKT_Player* player = Item_At(line);
        // The qualified call resets the person part alone, before the record is read into the
        // player.
        player->cKT_Person::Reset();
        player->Serialise_In(record);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        // A free agent keeps his club word and the day he left as saved: joining no club would stamp today on him.
        // A player released to the free list still names the club that let him go, out of its squad.
        if (player->Get_Club_ID(nullptr).GetItemIndex() != 0 &&
            (player->Get_Transfer_Status() & cKT_Player::TS_FREE_LIST) == 0)
            player->Join_Data_Club(nullptr);
        const uint8_t position = player->Get_Position();
        // Goalkeepers are counted in group 4 directly; other position codes get their group from
        // Get_Position_Group.
        Count_Group_Of(position == GOALKEEPER_CODE ? 4 : Get_Position_Group(position));
        if (player->Is_Bot()) ++bot_count;
    }
    // What was derived from the previous players is dropped last, once every line holds its loaded
    // player.
    Forget_Injury_States();
    Forget_Bots();
    Forget_Clubless();
    return BPC_Error().GetCurrent();
}

int32_t cKT_Players::Library_Serialise_Out() {
    cSS_System& ss = SS_System();
    // The count is held between 0 and LIBRARY_SIZE, so a count of -1 writes an empty block and one
    // that is too large cannot carry the loop past the last entry. Header and loop share the
    // limited value and so always agree.
    const int32_t count = library_count < 0 ? 0 : (library_count > LIBRARY_SIZE ? LIBRARY_SIZE : library_count);
    ss.WriteBlockHeader(4, LIBRARY_TAG, count);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (int32_t i = 0; i < count; ++i) {
        uint8_t bytes[4];
        BPC_PutU32(bytes, library[i]);
        ss.WriteBytes(bytes, 4);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_Players::Library_Serialise_In() {
    cSS_System& ss = SS_System();
    // LIBRARY_SIZE is passed as the largest count for the block. Any result other than BPC_ERR_OK
    // returns before library_count changes, so the present library survives a block that cannot be
    // opened.
    const int32_t result = ss.ReadBlock(LIBRARY_TAG, 4, LIBRARY_SIZE);
    if (result != BPC_ERR_OK) return result;
    library_count = ss.GetCount();
    for (int32_t i = 0; i < library_count; ++i) {
        uint8_t bytes[4];
        const int32_t read = ss.ReadBytes(bytes, 4);
        if (read != BPC_ERR_OK) return read;
        library[i] = BPC_GetU32(bytes);
    }
    return BPC_Error().GetCurrent();
}
