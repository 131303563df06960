/** @file cKT_TransferList_Save.cpp The transfer list's blocks: TRANSFERS (the offers) and COMP_TRANS (the completed transfers). */
#include <cstring>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cBPC_Writer.h"
#include "cKT_Player.h"
#include "cKT_TransferList.h"
#include "cSS_System.h"

namespace {
constexpr const char* TRANSFERLIST_SAVE_SOURCE = "cKT_TransferList";
constexpr int32_t LINE_OFFERS = 2570;
constexpr int32_t LINE_COMPLETED = 2628;
constexpr const char* OFFERS_TAG = "TRANSFERS";
constexpr const char* COMPLETED_TAG = "COMP_TRANS";
constexpr uint8_t SAVED_MARK = 211;  // byte 22 of a saved completed record

int32_t Corrupt(const char* tag, const char* what, int32_t line) {
    BPC_ErrorPrintf("Save block %s: %s\n", tag, what);
    return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, TRANSFERLIST_SAVE_SOURCE, line);
}

// Why a loaded offer cannot stand, or null.
const char* Refusal(const cKT_TransOffer& offer) {
    // Offer numbers wrap through 0, so the type alone tells an offer id from the empty one.
    if (offer.offer_id.GetTypeIndex() != KTCORE_TYPEID_TransOffer) return "an offer without an offer id";
    if (offer.player.GetTypeIndex() != KTCORE_TYPEID_Player || KT_Find_Player(offer.player) == nullptr)
        return "an offer for an unknown player";
    if (KT_Find_Club(offer.bidding_club) == nullptr) return "an offer by an unknown club";
    // A clubless player's offer has no seller.
    if (offer.selling_club.GetValue() != 0 && KT_Find_Club(offer.selling_club) == nullptr)
        return "an offer to an unknown club";
    // The upfront and conditional shares are parts of one fee: more than all of it splits into negative amounts.
    if (offer.upfront_percent + offer.clause_a_share + offer.clause_b_share > 100)
        return "an offer's shares above the whole fee";
    return nullptr;
}

// Why the offer in slot `i` cannot stand beside the slots before it, or null.
const char* Slot_Refusal(const cKT_TransOffer* slots, int32_t i) {
    if (const char* why = Refusal(slots[i])) return why;
    // The messages name their offer by id: a repeated one would answer for the wrong offer.
    for (int32_t j = 0; j < i; ++j)
        if (slots[j].Is_In_Use() && slots[j].offer_id == slots[i].offer_id) return "two offers with one id";
    return nullptr;
}
}  // namespace

int32_t cKT_TransferList::Save_Offers() const {
    // Every slot up to the last in use, an empty one as a record of zeros: a loaded list keeps each offer in its
    // slot, so new offers take the same free slots and the day walks them in the same order.
    int32_t count = 0;
    for (int32_t i = 0; i < SLOTS; ++i) {
        if (!slots[i].Is_In_Use()) continue;
        count = i + 1;
        // Nothing the load would refuse is written.
        if (const char* why = Slot_Refusal(slots, i)) {
            BPC_ErrorPrintf("Save block %s: %s\n", OFFERS_TAG, why);
            return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_SAVE, TRANSFERLIST_SAVE_SOURCE, LINE_OFFERS);
        }
    }
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(cKT_TransOffer::RECORD_SIZE, OFFERS_TAG, count);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (int32_t i = 0; i < count; ++i) {
        uint8_t record[cKT_TransOffer::RECORD_SIZE] = {};
        if (slots[i].Is_In_Use()) slots[i].Write_Record(record);
        ss.WriteBytes(record, cKT_TransOffer::RECORD_SIZE);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_TransferList::Load_Offers() {
    Clear_Slots();
    cSS_System& ss = SS_System();
    ss.ReadBlockHeader(OFFERS_TAG);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const int32_t count = ss.GetCount();
    if (std::strcmp(ss.GetTag(), OFFERS_TAG) != 0) return Corrupt(OFFERS_TAG, "another block", LINE_OFFERS);
    // Refused before anything is read: only SLOTS offers can stand.
    if (count < 0 || count > SLOTS) return Corrupt(OFFERS_TAG, "bad count", LINE_OFFERS);
    if (count > 0 && ss.GetRecordSize() != cKT_TransOffer::RECORD_SIZE)
        return Corrupt(OFFERS_TAG, "bad record size", LINE_OFFERS);
    uint32_t largest = 0;
    bool any = false;
    static constexpr uint8_t EMPTY[cKT_TransOffer::RECORD_SIZE] = {};
    for (int32_t i = 0; i < count; ++i) {
        uint8_t record[cKT_TransOffer::RECORD_SIZE] = {};
        ss.ReadBytes(record, cKT_TransOffer::RECORD_SIZE);
        if (BPC_ISFATAL()) {
            Clear_Slots();
            return BPC_Error().GetCurrent();
        }
        // A free slot between offers; saves made before slots were kept hold none.
        if (std::memcmp(record, EMPTY, sizeof record) == 0) continue;
        cKT_TransOffer& slot = slots[i];
        const char* why = slot.Read_Record(record) ? Slot_Refusal(slots, i) : "an offer in an unknown state";
        if (why != nullptr) {
            Clear_Slots();
            return Corrupt(OFFERS_TAG, why, LINE_OFFERS);
        }
        if (!any || slot.offer_id.GetItemIndex() > largest) largest = slot.offer_id.GetItemIndex();
        any = true;
    }
    // The list ends at its last offer.
    if (count > 0 && !slots[count - 1].Is_In_Use()) {
        Clear_Slots();
        return Corrupt(OFFERS_TAG, "an empty last slot", LINE_OFFERS);
    }
    const uint32_t next = any ? largest + 1 : 1;
    next_offer_number = next > LAST_OFFER_NUMBER ? 0 : static_cast<uint16_t>(next);
    return BPC_Error().GetCurrent();
}

int32_t cKT_TransferList::Save_Completed() const {
    int32_t count = 0;
    for (const cKT_Completed_Transfer& record : completed)
        count += record.player.GetTypeIndex() != 0 && record.player.GetItemIndex() != 0 ? 1 : 0;
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(COMPLETED_RECORD_SIZE, COMPLETED_TAG, count);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    for (const cKT_Completed_Transfer& record : completed) {
        if (record.player.GetTypeIndex() == 0 || record.player.GetItemIndex() == 0) continue;
        uint8_t bytes[COMPLETED_RECORD_SIZE] = {};
        cBPC_Writer out(bytes, sizeof bytes);
        out.PutU32("player", record.player.GetValue());
        out.PutU32("buying club", record.buying_club.GetValue());
        out.PutU32("selling club", record.selling_club.GetValue());
        out.PutU32("time", record.time);
        out.PutU32("fee", record.fee);
        out.PutU16("transfer status", record.transfer_status);
        out.PutU8("mark", SAVED_MARK);
        out.PutU8("spare", 0);
        ss.WriteBytes(bytes, COMPLETED_RECORD_SIZE);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_TransferList::Load_Completed() {
    for (cKT_Completed_Transfer& record : completed) Clear_Completed_Record(record);
    cSS_System& ss = SS_System();
    ss.ReadBlockHeader(COMPLETED_TAG);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const int32_t count = ss.GetCount();
    if (std::strcmp(ss.GetTag(), COMPLETED_TAG) != 0) return Corrupt(COMPLETED_TAG, "another block", LINE_COMPLETED);
    if (count < 0 || count > COMPLETED) return Corrupt(COMPLETED_TAG, "bad count", LINE_COMPLETED);
    if (count > 0 && ss.GetRecordSize() != COMPLETED_RECORD_SIZE)
        return Corrupt(COMPLETED_TAG, "bad record size", LINE_COMPLETED);
    for (int32_t i = 0; i < count; ++i) {
        uint8_t bytes[COMPLETED_RECORD_SIZE] = {};
        ss.ReadBytes(bytes, COMPLETED_RECORD_SIZE);
        if (BPC_ISFATAL()) {
            for (cKT_Completed_Transfer& record : completed) Clear_Completed_Record(record);
            return BPC_Error().GetCurrent();
        }
        cBPC_Reader in(bytes, sizeof bytes);
        cKT_Completed_Transfer& record = completed[i];
        record.player = cID::FromValue(in.U32("player"));
        record.buying_club = cID::FromValue(in.U32("buying club"));
        record.selling_club = cID::FromValue(in.U32("selling club"));
        record.time = in.U32("time");
        record.fee = in.U32("fee");
        record.transfer_status = in.U16("transfer status");
        record.spare = 0;
    }
    return BPC_Error().GetCurrent();
}
