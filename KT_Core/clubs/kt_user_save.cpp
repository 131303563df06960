/** @file kt_user_save.cpp The user's USER record and his checksum (reports name this file as their source). */
#include <algorithm>
#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cKT_User.h"
#include "cKT_User_Services.h"
#include "kt_core.h"

namespace {
constexpr const char* USER_SAVE_WHO = "kt_user";
constexpr int32_t TACTICS_ERROR_LINE = 3697;

constexpr int32_t USER_SAVE_OFF_FIRST_NAME = 40;
constexpr int32_t USER_SAVE_OFF_SURNAME = 104;
constexpr int32_t OFF_ACCOUNTS = 168;
static_assert(cKT_User::ACCOUNTS_SIZE == cKT_Accounts::IMAGE_SIZE, "the record keeps the accounts' whole image");
constexpr int32_t OFF_NOTED_CLUBS = 560;
constexpr int32_t OFF_CLUBS_JOINED = 624;
constexpr int32_t OFF_OFFER_PLAYERS = 628;
constexpr int32_t OFF_OFFER_REPLIES = 668;
constexpr int32_t OFF_OFFER_MARKS = 678;
constexpr int32_t OFF_WINDOW = 688;
constexpr int32_t OFF_PURCHASE = 692;
constexpr int32_t OFF_SALE = 716;
constexpr int32_t OFF_SHORTLIST = 740;
constexpr int32_t OFF_RESERVED_COUNTER = 1148;
constexpr int32_t OFF_COUNTDOWN = 1152;
constexpr int32_t OFF_FLAG_0 = 1153;
constexpr int32_t OFF_NAME_MARK = 1154;
constexpr int32_t OFF_BOARD_FUNDS = 1156;
constexpr int32_t OFF_FUNDS_REQUEST = 1160;
constexpr int32_t OFF_CHAIRMAN_REQUEST = 1164;
constexpr int32_t OFF_REQUEST_VALUE = 1168;
constexpr int32_t USER_SAVE_OFF_FLAGS = 1172;
constexpr int32_t OFF_TRANSFER_MARK = 1176;
constexpr int32_t USER_SAVE_OFF_RESERVED_WORD = 1180;
constexpr int32_t OFF_RESERVED_SHORT = 1184;
constexpr int32_t OFF_COMPETITIONS_WON = 3968;
constexpr int32_t OFF_PLAY_VALUES = 5220;
constexpr int32_t OFF_PLAY_REALS = 5228;
constexpr int32_t OFF_PENALTY_ORDER = 5244;
constexpr int32_t OFF_RESERVED_VALUE = 5284;
constexpr int32_t OFF_RESERVED_REAL = 5288;
constexpr uint8_t TRANSFER_CHECK_BYTE = 211;
constexpr uint16_t MAX_CLUB_INDEX = 2047;

bool User_Save_Is_Club(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }

void Put_Transfer(uint8_t* at, const cKT_User_Transfer_Record& r) {
    BPC_PutU32(at, r.player.GetValue());
    BPC_PutU32(at + 4, r.buying_club.GetValue());
    BPC_PutU32(at + 8, r.selling_club.GetValue());
    BPC_PutU32(at + 12, r.time);
    BPC_PutU32(at + 16, r.fee);
    BPC_PutU16(at + 20, r.transfer_status);
    at[22] = TRANSFER_CHECK_BYTE;
}
cKT_User_Transfer_Record Get_Transfer(const uint8_t* at) {
    cKT_User_Transfer_Record r;
    r.player = Saved_ID_Of_Type(BPC_GetU32(at), KTCORE_TYPEID_Player);
    r.buying_club = Saved_ID_Of_Type(BPC_GetU32(at + 4), KTCORE_TYPEID_Club);
    r.selling_club = Saved_ID_Of_Type(BPC_GetU32(at + 8), KTCORE_TYPEID_Club);
    r.time = BPC_GetU32(at + 12);
    r.fee = BPC_GetU32(at + 16);
    r.transfer_status = BPC_GetU16(at + 20);
    return r;
}
uint32_t Sum_Transfer(const cKT_User_Transfer_Record& r) {
    return r.player.GetValue() + r.buying_club.GetValue() + r.selling_club.GetValue() + r.time + r.fee +
           r.transfer_status;
}

// A name of the record, cut at its field's last character whatever the bytes say.
void Take_Name(char* out, const uint8_t* at) {
    std::memset(out, 0, cKT_User::NAME_SIZE);
    std::memcpy(out, at, cKT_User::NAME_SIZE - 1);
}
}  // namespace

int32_t cKT_User::Serialise_Out(uint8_t* record) {
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_GENERIC, USER_SAVE_WHO, __LINE__);
    Fill_Record(record);
    return Serialise_Out_Inside(record + MANAGER_OFFSET, record, SAVE_RECORD_SIZE);
}

void cKT_User::Fill_Record(uint8_t* record) const {
    std::memcpy(record + USER_SAVE_OFF_FIRST_NAME, first_name, NAME_SIZE - 1);
    std::memcpy(record + USER_SAVE_OFF_SURNAME, surname, NAME_SIZE - 1);
    accounts.Serialise_Out(record + OFF_ACCOUNTS);
    for (size_t i = 0; i < noted_clubs.size() && i < static_cast<size_t>(NOTED_CLUBS); ++i)
        BPC_PutU32(record + OFF_NOTED_CLUBS + 4 * static_cast<int32_t>(i), noted_clubs[i]);
    BPC_PutU32(record + OFF_CLUBS_JOINED, clubs_joined);
    for (int32_t i = 0; i < OFFERS; ++i) {
        BPC_PutU32(record + OFF_OFFER_PLAYERS + 4 * i, offer_players[i].GetValue());
        record[OFF_OFFER_REPLIES + i] = offer_replies[i];
        record[OFF_OFFER_MARKS + i] = offer_day_marks[i];
    }
    BPC_PutU32(record + OFF_WINDOW, window_status);
    Put_Transfer(record + OFF_PURCHASE, record_purchase);
    Put_Transfer(record + OFF_SALE, record_sale);
    for (int32_t i = 0; i < SHORTLIST; ++i) BPC_PutU32(record + OFF_SHORTLIST + 4 * i, shortlist[i].GetValue());
    BPC_PutU32(record + OFF_RESERVED_COUNTER, reserved_counter);
    record[OFF_COUNTDOWN] = expectation_countdown;
    record[OFF_FLAG_0] = static_cast<uint8_t>(flags & FLAG_0);
    record[OFF_NAME_MARK] = name_mark;
    BPC_PutI32(record + OFF_BOARD_FUNDS, board_funds);
    BPC_PutU32(record + OFF_FUNDS_REQUEST, funds_request_time);
    BPC_PutU32(record + OFF_CHAIRMAN_REQUEST, chairman_request_time);
    BPC_PutU32(record + OFF_REQUEST_VALUE, request_value);
    BPC_PutU32(record + USER_SAVE_OFF_FLAGS, flags >> 1);
    record[OFF_TRANSFER_MARK] = transfer_mark;
    BPC_PutU32(record + USER_SAVE_OFF_RESERVED_WORD, reserved_word);
    BPC_PutU16(record + OFF_RESERVED_SHORT, static_cast<uint16_t>(reserved_short));
    if (const cKT_Club* own = KT_Game_Core != nullptr && User_Save_Is_Club(club) ? KT_Game_Core->clubs.Find(club) : nullptr)
        own->selection.Serialise_Out(record + SELECTION_OFFSET);
    for (int32_t k = 1; k < TACTIC_SLOTS; ++k) {
        const cKT_Tactic* t = tactics.Get_Tactic(k);
        if (t == nullptr) continue;
        uint8_t* slot = record + TACTICS_OFFSET + cKT_Tactic::SAVE_RECORD_SIZE * k;
        t->Serialise_Out(slot);
        slot[82] = static_cast<uint8_t>(k);  // the slot names the index it came from
    }
    std::memcpy(record + OFF_COMPETITIONS_WON, competitions_won, COMPETITIONS_WON_SIZE);
    for (int32_t i = 0; i < 2; ++i) BPC_PutI32(record + OFF_PLAY_VALUES + 4 * i, play_values[i]);
    for (int32_t i = 0; i < 4; ++i) BPC_PutF32(record + OFF_PLAY_REALS + 4 * i, play_reals[i]);
    for (int32_t i = 0; i < PENALTY_TAKERS; ++i) BPC_PutU32(record + OFF_PENALTY_ORDER + 4 * i, penalty_order[i].GetValue());
    BPC_PutU32(record + OFF_RESERVED_VALUE, reserved_value);
    BPC_PutF32(record + OFF_RESERVED_REAL, reserved_real);
    Fill_Manager_Part(record + MANAGER_OFFSET);
    BPC_PutU32(record + MANAGER_OFFSET + CHECK_OFFSET, CHECK_WORD);
    Fill_Person_Part(record + SAVE_ID_OFFSET);
}

int32_t cKT_User::Serialise_In(const uint8_t* record) {
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_GENERIC, USER_SAVE_WHO, __LINE__);
    cBPC_Reader floats(record, SAVE_RECORD_SIZE);
    for (int32_t i = 0; i < 4; ++i) floats.F32At("play value", OFF_PLAY_REALS + 4 * i);
    floats.F32At("reserved value", OFF_RESERVED_REAL);
    if (floats.Failed()) {
        BPC_ErrorPrintf("Serialise In: User refused: %s", floats.Why());
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, USER_SAVE_WHO, __LINE__);
    }
    // The accounts check their image before taking any of it, so a refused record leaves the user as he was.
    if (!accounts.Serialise_In(record + OFF_ACCOUNTS)) {
        BPC_ErrorPrintf("Serialise In: User - damaged accounts");
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, USER_SAVE_WHO, __LINE__);
    }
    Take_Name(first_name, record + USER_SAVE_OFF_FIRST_NAME);
    Take_Name(surname, record + USER_SAVE_OFF_SURNAME);
    noted_clubs.clear();
    for (int32_t i = 0; i < NOTED_CLUBS; ++i) {
        const uint32_t entry = BPC_GetU32(record + OFF_NOTED_CLUBS + 4 * i);
        const uint32_t index = entry & 0xFFFFu;
        // Only club indexes join the list; a damaged entry is dropped.
        if (index != 0 && index <= MAX_CLUB_INDEX)
            Club_List_Add(cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(index)), (entry >> 16) & 1u);
    }
    clubs_joined = BPC_GetU32(record + OFF_CLUBS_JOINED);
    for (int32_t i = 0; i < OFFERS; ++i) {
        offer_players[i] = Saved_ID_Of_Type(BPC_GetU32(record + OFF_OFFER_PLAYERS + 4 * i), KTCORE_TYPEID_Player);
        offer_replies[i] = record[OFF_OFFER_REPLIES + i];
        offer_day_marks[i] = record[OFF_OFFER_MARKS + i];
    }
    for (int32_t i = 0; i < SHORTLIST; ++i)
        shortlist[i] = Saved_ID_Of_Type(BPC_GetU32(record + OFF_SHORTLIST + 4 * i), KTCORE_TYPEID_Player);
    flags = (BPC_GetU32(record + USER_SAVE_OFF_FLAGS) << 1) | (record[OFF_FLAG_0] & FLAG_0);
    window_status = BPC_GetU32(record + OFF_WINDOW);
    reserved_counter = BPC_GetU32(record + OFF_RESERVED_COUNTER);
    expectation_countdown = record[OFF_COUNTDOWN];
    name_mark = record[OFF_NAME_MARK];
    board_funds = BPC_GetI32(record + OFF_BOARD_FUNDS);
    funds_request_time = BPC_GetU32(record + OFF_FUNDS_REQUEST);
    chairman_request_time = BPC_GetU32(record + OFF_CHAIRMAN_REQUEST);
    request_value = BPC_GetU32(record + OFF_REQUEST_VALUE);
    transfer_mark = record[OFF_TRANSFER_MARK];
    reserved_word = BPC_GetU32(record + USER_SAVE_OFF_RESERVED_WORD);
    reserved_short = static_cast<int16_t>(BPC_GetU16(record + OFF_RESERVED_SHORT));

    if (tactics.GetCapacity() == 0) tactics.Create(cKT_TacticSystem::SAVE_NAME);
    tactics.Delete_All();
    for (int32_t k = 0; k < TACTIC_SLOTS; ++k) {
        const uint8_t* slot = record + TACTICS_OFFSET + cKT_Tactic::SAVE_RECORD_SIZE * k;
        const int32_t index = slot[82];
        if (index == 0) continue;
        // Only the slots' own indexes exist in a record; another, or one taken twice, is a damaged table.
        if (index >= TACTIC_SLOTS || !cKT_Tactic::Saved_Positions_Valid(slot) ||
            tactics.Create_Item(index) == cKT_TacticSystem::NO_LINE) {
            BPC_ErrorPrintf("USER TACTICS ERROR: Can't create an item");
            return BPC_Error().SetError(BPC_ERR_GENERIC, USER_SAVE_WHO, TACTICS_ERROR_LINE);
        }
        tactics.Get_Tactic(index)->Serialise_In(slot);
    }
    std::memcpy(competitions_won, record + OFF_COMPETITIONS_WON, COMPETITIONS_WON_SIZE);
    for (int32_t i = 0; i < 2; ++i) play_values[i] = BPC_GetI32(record + OFF_PLAY_VALUES + 4 * i);
    for (int32_t i = 0; i < 4; ++i) play_reals[i] = BPC_GetF32(record + OFF_PLAY_REALS + 4 * i);
    for (int32_t i = 0; i < PENALTY_TAKERS; ++i)
        penalty_order[i] = Saved_ID_Of_Type(BPC_GetU32(record + OFF_PENALTY_ORDER + 4 * i), KTCORE_TYPEID_Player);
    reserved_value = BPC_GetU32(record + OFF_RESERVED_VALUE);
    reserved_real = BPC_GetF32(record + OFF_RESERVED_REAL);
    record_purchase = Get_Transfer(record + OFF_PURCHASE);
    record_sale = Get_Transfer(record + OFF_SALE);

    cKT_NG_Manager::Serialise_In(record + MANAGER_OFFSET);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // His accounts keep the books of his own club or of none; another club's would move that club's money.
    if (accounts.club != cID() && accounts.club != club) {
        BPC_ErrorPrintf("Serialise In: User - accounts of another club");
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, USER_SAVE_WHO, __LINE__);
    }
    own_id = id;
    // The selection is his club's, so it is read once the manager record has given him his club, and only
    // into a club that names him as its manager: another club's selection is its own.
    cKT_Club* own = KT_Game_Core != nullptr && User_Save_Is_Club(club) ? KT_Game_Core->clubs.Find(club) : nullptr;
    if (own == nullptr || own->staff.manager != id) return BPC_Error().GetCurrent();
    if (own->selection.Serialise_In(record + SELECTION_OFFSET) != BPC_ERR_OK && BPC_ISFATAL())
        return BPC_Error().GetCurrent();
    // A club's selection is always that club's, as when the club is read: one naming another club, or none
    // that exists, is pointed back at his and rebuilt before its next match.
    if (own->selection.club != club) {
        BPC_WarningPrintf("Serialise In: User - the selection named club %08X, reset to his own",
                          own->selection.club.GetValue());
        own->selection.Set_Club(club);
        own->selection.changed = 1;
    }
    return BPC_Error().GetCurrent();
}

uint32_t cKT_User::Get_Checksum() const {
    uint32_t sum = cKT_NG_Manager::Get_Checksum();
    for (const char* name : {first_name, surname})
        for (size_t i = 0; i < static_cast<size_t>(NAME_SIZE) && name[i] != '\0'; ++i)
            sum += static_cast<uint8_t>(name[i]);
    sum += KT_User_Services().Accounts_Checksum(*this);
    for (uint32_t entry : noted_clubs) sum += (entry & 0xFFFFu) + ((entry >> 16) & 1u);
    for (int32_t i = 0; i < OFFERS; ++i) sum += offer_players[i].GetValue() + offer_replies[i] + offer_day_marks[i];
    for (const cID& entry : shortlist) sum += entry.GetValue() & 0xFFFFu;
    sum += (flags & 1u) + ((flags >> 1) & 3u) + ((flags >> 4) & 1u);
    for (int32_t bit = 18; bit <= 23; ++bit) sum += (flags >> bit) & 1u;
    sum += flags >> 24;
    sum += expectation_countdown + static_cast<uint32_t>(board_funds) + reserved_counter + window_status;
    for (int32_t i = 0; i < COMPETITIONS_WON_SIZE; i += 4) sum += BPC_GetU32(competitions_won + i);
    sum += transfer_mark + reserved_word;
    sum += Sum_Transfer(record_purchase) + Sum_Transfer(record_sale);
    for (const cID& entry : penalty_order) sum += entry.GetValue();
    return sum;
}
