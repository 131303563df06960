/** @file cKT_InformerSystem_Save.cpp The INFORMER save block: the inbox's words and one record per message. */
#include "cKT_InformerSystem.h"

#include <memory>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cSS_System.h"

namespace {
constexpr int32_t LINE_NO_COLLECTION = 2919;
constexpr int32_t LINE_NO_LINE = 2937;
constexpr int32_t INFORMERSYSTEM_SAVE_LINE_CORRUPT = 2900;
constexpr int32_t WORDS_SIZE = 12;
// A message's line in the top bits of its record's template word, above the template and its flag.
constexpr uint32_t LINE_SHIFT = 16;
}  // namespace

int32_t cKT_InformerSystem::Serialise_Out() const {
    cSS_System& ss = SS_System();
    ss.WriteBlockHeader(cKT_IMBase::RECORD_SIZE, TAG, GetLines().GetUsed());
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // Each message comes back on its own line, kept in its record's template word: the inbox lists by line and a
    // new message takes the lowest free one, so a loaded game orders its inbox as the saved one. The current one
    // is stored as its place in the order written.
    int32_t current_place = -1;
    for (int32_t line = 1, place = 0; line <= static_cast<int32_t>(GetLines().GetHighest()); ++line) {
        if (Item_At(line) == nullptr) continue;
        ++place;
        if (line == current_message) current_place = place;
    }
    uint8_t words[WORDS_SIZE] = {};
    BPC_PutI32(words, current_place);
    BPC_PutI32(words + 4, (flags & KT_INFORMER_RESET_REQUEST) != 0 ? 1 : 0);
    BPC_PutI32(words + 8, Get_Stored_Number());
    ss.WriteBytes(words, WORDS_SIZE);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    uint8_t record[cKT_IMBase::RECORD_SIZE];
    for (int32_t line = 1; line <= static_cast<int32_t>(GetLines().GetHighest()); ++line) {
        const cKT_IMBase* message = Item_At(line);
        if (message == nullptr) continue;
        message->Serialise_Out(record);
        BPC_PutU32(record + cKT_IMBase::TEMPLATE_OFFSET, BPC_GetU32(record + cKT_IMBase::TEMPLATE_OFFSET) |
                                                            static_cast<uint32_t>(line) << LINE_SHIFT);
        ss.WriteBytes(record, cKT_IMBase::RECORD_SIZE);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_InformerSystem::Serialise_In() {
    cSS_System& ss = SS_System();
    // A saved inbox never holds more than its 100 lines.
    ss.ReadBlock(TAG, cKT_IMBase::RECORD_SIZE, ITEM_COUNT);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    const int32_t count = ss.GetCount();
    uint8_t words[WORDS_SIZE] = {};
    ss.ReadBytes(words, WORDS_SIZE);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    cBPC_Reader in(words, sizeof words);
    const int32_t saved_current = in.I32("current message");
    const int32_t reset = in.I32("reset request");
    const int32_t number = in.I32In("stored number", 0, 1023);
    if (in.Failed()) {
        BPC_WarningPrintf("INFORMER refused: %s", in.Why());
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, SOURCE, INFORMERSYSTEM_SAVE_LINE_CORRUPT);
    }
    // Every record is read before the inbox changes: a damaged save leaves the inbox as it was.
    std::vector<uint8_t> records(static_cast<size_t>(count) * cKT_IMBase::RECORD_SIZE);
    for (int32_t i = 0; i < count; ++i) {
        ss.ReadBytes(records.data() + static_cast<size_t>(i) * cKT_IMBase::RECORD_SIZE, cKT_IMBase::RECORD_SIZE);
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }

    Create_From_Save(count);
    if (BPC_ISFATAL()) {
        BPC_ErrorPrintf("MESSAGES ERROR: Can't initialise the Collection");
        return BPC_Error().SetError(BPC_ERR_GENERIC, SOURCE, LINE_NO_COLLECTION);
    }
    flags = (flags & ~(KT_INFORMER_RESET_REQUEST | KT_INFORMER_NUMBER_MASK)) |
            (reset == 1 ? KT_INFORMER_RESET_REQUEST : 0u);
    Set_Stored_Number(number);
    current_message = -1;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* record = records.data() + static_cast<size_t>(i) * cKT_IMBase::RECORD_SIZE;
        const int32_t type = cKT_IMBase::Record_Type(record);
        const int32_t index = cKT_IMBase::Record_Template_Index(record);
        if (type >= TYPE_COUNT || index < 1 || index > TYPE_COUNT) {
            BPC_WarningPrintf("INFORMER: message %d dropped: type %d, template %d", i, type, index);
            continue;
        }
        // A save without lines, or with a line taken or out of range, puts the message on the lowest free one.
        const int32_t saved_line = static_cast<int32_t>(BPC_GetU32(record + cKT_IMBase::TEMPLATE_OFFSET) >> LINE_SHIFT);
        const int32_t line = saved_line > 0 && Is_Line(saved_line) && Item_At(saved_line) == nullptr ? saved_line
                                                                                                   : Alloc_Line();
        if (line <= 0) return BPC_Error().SetError(BPC_ERR_GENERIC, SOURCE, LINE_NO_LINE);
        cKT_ISMessageTemplate* drawn = templates[index];
        auto message = std::unique_ptr<cKT_IMBase>(KT_New_Message(drawn != nullptr ? drawn->Get_Kind() : KT_MESSAGE_TEXT));
        if (Insert_At(message.get(), line) != line) break;
        cKT_IMBase* placed = message.release();
        placed->Set_ID(cID(KTCORE_TYPEID_Message, static_cast<uint16_t>(line)));
        placed->Serialise_In(record, drawn);
        // A dropped current message leaves none current.
        if (i + 1 == saved_current) current_message = line;
    }
    return BPC_Error().GetCurrent();
}
