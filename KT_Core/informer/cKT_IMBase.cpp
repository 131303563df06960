/** @file cKT_IMBase.cpp A message in the inbox. */
#include "cKT_IMBase.h"

#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_LiveHandles.h"
#include "cKT_IMAcceptReject.h"
#include "cKT_IMAlert.h"
#include "cKT_IMNews.h"
#include "cKT_IMText.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_ISMessageTemplates.h"
#include "cKT_Locale.h"

namespace {

// Builds, empties and stores inbox messages, and makes the right object for each message kind.
// Build_Texts expands the drawn template's strings one after another through this single buffer,
// and each result is copied into the message before the next one overwrites it. Serialise_Out and
// Serialise_In convert between a message and a fixed-size record and must agree on its packing.
// The constructor and destructor keep the live handle list in step with the messages that exist.
char g_expansion[cKT_IMBase::EXPANSION_SIZE];

// The text expanded into the shared buffer; `upper_first` for the first text.
std::string Expand(const char* format, bool upper_first) {
    // Zeroed first, so a null format gives an empty string and not the text expanded before it.
    std::memset(g_expansion, 0, sizeof g_expansion);
    if (format != nullptr) KT_Locale().Sprintf(g_expansion, sizeof g_expansion, format);
    // Only plain a to z is raised; any other first character is left as it is.
    if (upper_first && g_expansion[0] >= 'a' && g_expansion[0] <= 'z') g_expansion[0] = static_cast<char>(g_expansion[0] - 'a' + 'A');
    return std::string(g_expansion);
}

void Put_Text(uint8_t* field, const std::string& text, size_t max) {
    // No terminator is written. The record is already zeroed and each maximum is below its field
    // size (348 of 350, 126 of 127), so a zero always follows the text.
    std::memcpy(field, text.data(), text.size() < max ? text.size() : max);
}

std::string Get_Text(const uint8_t* field, size_t max) {
    size_t n = 0;
    while (n < max && field[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(field), n);
}

}  // namespace

cKT_IMBase::cKT_IMBase() {
    // The derived kinds override Clear with an empty body, so this base version is what gives a
    // new message its empty state.
    cKT_IMBase::Clear();
    BPC_LiveHandles().Enter(BPC_HANDLE_MESSAGE, this);
}

// Pairs with the Enter in the constructor, so the list does not keep the address of a deleted
// message.
cKT_IMBase::~cKT_IMBase() { BPC_LiveHandles().Leave(this); }

int32_t cKT_IMBase::Update() { return BPC_Error().GetCurrent(); }

void cKT_IMBase::Clear() {
    id = cID();
    Source_ID = cID();
    Delay = 0;
    Type = 0;
    Text.clear();
    Short_Text.clear();
    Extra_Text.clear();
    Template = nullptr;
    Template_Index = 0;
    Extra_ID = 0;
    // Only bit 0 is reset; the other flag bits keep their values.
    Flags &= ~1u;
}

cKT_ISMessageTemplate* cKT_IMBase::Get_Type_Template(const cKT_ISMessageTemplates& templates) const {
    return templates[Type];
}

const char* cKT_IMBase::Get_Template_Text() const { return Template != nullptr ? Template->Text : nullptr; }
const char* cKT_IMBase::Get_Template_Short_Text() const {
    return Template != nullptr ? Template->Short_Text : nullptr;
}

void cKT_IMBase::Build_Texts() {
    Text.clear();
    Short_Text.clear();
    Extra_Text.clear();
    // The texts are emptied before this test, so a message without a template ends up with none
    // and not with old ones.
    if (Template == nullptr) return;
    Text = Expand(Template->Text, true);
    Short_Text = Expand(Template->Short_Text, false);
    if (Template->Extra_Text != nullptr) Extra_Text = Expand(Template->Extra_Text, false);
}

void cKT_IMBase::Serialise_Out(uint8_t* record) const {
    std::memset(record, 0, RECORD_SIZE);
    BPC_PutU32(record, Source_ID.GetValue());
    // The delay takes the low byte and the type bits 8-20: type 19 with delay 3 is stored as 19 *
    // 256 + 3 = 4867.
    BPC_PutU32(record + TYPE_OFFSET, (static_cast<uint32_t>(Type) & 0x1FFFu) << 8 | Delay);
    // The live template's own line wins; the kept index serves while the pointer is let go. Twelve
    // bits reach 4095, enough for the 3294 lines.
    const uint32_t index = static_cast<uint32_t>(Template != nullptr ? Template->Index : Template_Index) & 0xFFFu;
    BPC_PutU32(record + TEMPLATE_OFFSET, index | (Flags & 1u) << 12);
    BPC_PutU32(record + EXTRA_ID_OFFSET, Extra_ID);
    const bool too_long[] = {Text.size() > TEXT_MAX, Short_Text.size() > SHORT_MAX, Extra_Text.size() > SHORT_MAX};
    for (bool warn : too_long)
        if (warn) BPC_WarningPrintf("cKT_IMBase::Serialise_Out - Destination string not big enough!!!!!!");
    Put_Text(record + TEXT_OFFSET, Text, TEXT_MAX);
    Put_Text(record + SHORT_TEXT_OFFSET, Short_Text, SHORT_MAX);
    Put_Text(record + EXTRA_TEXT_OFFSET, Extra_Text, SHORT_MAX);
}

int32_t cKT_IMBase::Record_Type(const uint8_t* record) {
    return static_cast<int32_t>((BPC_GetU32(record + TYPE_OFFSET) >> 8) & 0x1FFFu);
}

int32_t cKT_IMBase::Record_Template_Index(const uint8_t* record) {
    return static_cast<int32_t>(BPC_GetU32(record + TEMPLATE_OFFSET) & 0xFFFu);
}

void cKT_IMBase::Serialise_In(const uint8_t* record, cKT_ISMessageTemplate* drawn) {
    // The record does not hold the message's own id, so that field is left untouched here.
    Source_ID = cID::FromValue(BPC_GetU32(record));
    const uint32_t type_word = BPC_GetU32(record + TYPE_OFFSET);
    Delay = static_cast<uint8_t>(type_word & 0xFFu);
    Type = Record_Type(record);
    Extra_ID = BPC_GetU32(record + EXTRA_ID_OFFSET);
    Template = drawn;
    Template_Index = Record_Template_Index(record);
    Text = Get_Text(record + TEXT_OFFSET, TEXT_MAX);
    Short_Text = Get_Text(record + SHORT_TEXT_OFFSET, SHORT_MAX);
    Extra_Text = Get_Text(record + EXTRA_TEXT_OFFSET, SHORT_MAX);
    // Undoes the packing of Serialise_Out: bit 12 of the template word returns to bit 0, and the
    // other flag bits stay.
    Flags = (Flags & ~1u) | ((BPC_GetU32(record + TEMPLATE_OFFSET) >> 12) & 1u);
}

cKT_IMBase* KT_New_Message(int32_t kind) {
    switch (kind) {
        case KT_MESSAGE_NEWS: return new cKT_IMNews();
        case KT_MESSAGE_ALERT: return new cKT_IMAlert();
        case KT_MESSAGE_ACCEPT_REJECT: return new cKT_IMAcceptReject();
        default: return new cKT_IMText();
    }
}
