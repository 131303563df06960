/** @file cNDS_System.cpp The data-store system's tables and start-up, the primer calls, channels and budget. */
#include "cNDS_System.h"

#include <cstring>
#include <string>

#include "BPC_Debug.h"
#include "UIP_ValueFormat.h"
#include "UI_TypeIDs.h"
#include "cBPC_AssetFile.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_Paths.h"
#include "cNDS_ID.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cUI_Base.h"
#include "cUI_System.h"

namespace {
// Connects a binding's context and field to the primer function that supplies an element's data.
// Load_Contexts reads the descriptive tables and name files, while Register_Primers runs the step
// registrars, which fill a table of functions by context and field. Prime_Element and Submit
// resolve the binding's source, look the primer up and call it with a cNDS_Prime record. The
// registrars sit outside the object, so clearing or destroying a system leaves them ready for the
// next registration. Channels are handed on to cUI_System, and a small counter rations refreshes.
cNDS_System* g_nds_system = nullptr;
NDS_StepRegistrar g_nds_steps[cNDS_System::STEPS] = {};

// The whole file into `out`; false (with a message naming it) when it cannot be read.
bool NDS_System_LoadWhole(const std::string& path, std::vector<uint8_t>& out) {
    if (BPC_LoadFileBytes(path.c_str(), out)) return true;
    out.clear();
    BPC_ErrorPrintf("NDS System: cannot read \"%s\"", path.c_str());
    return false;
}
}  // namespace

// The primer table gets its full size here and keeps it, since look-ups index it directly. The
// system built last becomes the one Get returns.
cNDS_System::cNDS_System() : primers(static_cast<size_t>(CONTEXTS) * FIELDS, nullptr) {
    Clear();
    g_nds_system = this;
}

cNDS_System::~cNDS_System() {
    Clear();
    // Destroying an older system must not unhook a newer one that has since taken its place.
    if (g_nds_system == this) g_nds_system = nullptr;
}

cNDS_System* cNDS_System::Get() { return g_nds_system; }

// Empties the primer slots without shrinking the table. Afterwards the files must be loaded and
// the primers registered again before bindings work.
void cNDS_System::Clear() {
    for (NDS_PrimerFunction& p : primers) p = nullptr;
    for (cNDS_Context_Entry& c : contexts) c = cNDS_Context_Entry();
    for (cNDS_Field_Entry& f : fields) f = cNDS_Field_Entry();
    context_names = {};
    context_offsets = {};
    field_names = {};
    field_offsets = {};
    last_selected.Clear();
    budget_limit = REFRESH_BUDGET;
    budget_count = 0;
}

// Stops at the first file that fails; what was read before it stays loaded. The file names are
// appended directly to the folder, so its path must already end in a separator.
int32_t cNDS_System::Load_Contexts() {
    const std::string folder = BPC_Paths().GetPath("<UIEDITOR>", "[UIEDITOR]");
    if (Load_Context_Table(folder.c_str()) != 0) return BPC_Error().GetCurrent();
    if (!NDS_System_LoadWhole(folder + "n_cont.sin", context_names) ||
        !NDS_System_LoadWhole(folder + "n_cont.sof", context_offsets)) {
        BPC_SETERROR(BPC_ERR_FILE);
        return BPC_Error().GetCurrent();
    }
    if (Load_Field_Table(folder.c_str()) != 0) return BPC_Error().GetCurrent();
    if (!NDS_System_LoadWhole(folder + "n_field.sin", field_names) ||
        !NDS_System_LoadWhole(folder + "n_field.sof", field_offsets)) {
        BPC_SETERROR(BPC_ERR_FILE);
    }
    return BPC_Error().GetCurrent();
}

int32_t cNDS_System::Load_Context_Table(const char* folder) {
    const std::string path = std::string(folder) + "n_cont.bin";
    cBPC_AssetFile file;
    // A count the file cannot hold refuses it whole, as a missing file.
    if (!file.Load(path.c_str(), CONTEXT_RECORD_SIZE)) {
        BPC_ErrorPrintf("NDS System: n_cont.bin refused: %s", file.Why());
        BPC_SETERROR(BPC_ERR_FILE);
        return 1;
    }
    uint32_t skipped = 0;
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        cBPC_Reader record = file.Record(i);
        const uint32_t word = record.U32("context key");
        const uint16_t value = record.U16("context value");
        // The low six bits select the context and bits 6-21 are kept as the rest of the key;
        // higher bits are dropped. For example, 0x00400045 goes to context 5 with key 0x45. If a
        // context occurs twice, the later record wins.
        const uint32_t context = word & 0x3Fu;
        if (context >= static_cast<uint32_t>(CONTEXTS)) {
            // Six bits can name contexts up to 63, more than the table holds. One such entry is
            // passed over and counted, and the rest of the file still loads.
            ++skipped;
            continue;
        }
        contexts[context].key = (word & 0x3FFFC0u) | context;
        contexts[context].value = value;
    }
    if (skipped != 0) BPC_WarningPrintf("NDS System: n_cont.bin: %u entries name a context above 45, skipped", skipped);
    return 0;
}

int32_t cNDS_System::Load_Field_Table(const char* folder) {
    const std::string path = std::string(folder) + "n_field.bin";
    cBPC_AssetFile file;
    if (!file.Load(path.c_str(), cNDS_Field_Entry::SIZE)) {
        BPC_ErrorPrintf("Cant Load the NDS Contexts");
        BPC_ErrorPrintf("NDS System: n_field.bin refused: %s", file.Why());
        BPC_SETERROR(BPC_ERR_FILE_NOT_OPEN);
        return 1;
    }
    uint32_t skipped = 0;
    for (uint32_t i = 0; i < file.GetCount(); ++i) {
        cBPC_Reader record = file.Record(i);
        cNDS_Field_Entry entry;
        record.CopyBytes("field entry", entry.bytes, cNDS_Field_Entry::SIZE);
        if (entry.Number() >= static_cast<uint32_t>(FIELDS)) {
            ++skipped;
            continue;
        }
        // The slot comes from the number inside the entry, not from its position in the file, so
        // records may come in any order and a repeated number keeps the last one.
        fields[entry.Number()] = entry;
    }
    if (skipped != 0) BPC_WarningPrintf("NDS System: n_field.bin: %u entries name a field above 1277, skipped", skipped);
    return 0;
}

// Returns 1 when the function is stored. A refusal logs its reason, is counted and returns 0; a
// slot already taken keeps its first function.
int32_t cNDS_System::Register_Primer(int32_t context, int32_t field, NDS_PrimerFunction function) {
    const char* refused = nullptr;
    // The order of these tests matters: the last one indexes the table, which is valid only once
    // context and field have passed their range checks.
    if (context < 0 || context >= CONTEXTS)
        refused = "Register: Bad Primer Context";
    else if (field < 0 || field >= FIELDS)
        refused = "Register: Bad Primer Field";
    else if (function == nullptr)
        refused = "Register: Bad Primer Function";
    else if (primers[static_cast<size_t>(context) * FIELDS + static_cast<size_t>(field)] != nullptr)
        refused = "Register: Primer Function already exists";
    if (refused != nullptr) {
        BPC_ErrorPrintf("%s", refused);
        ++refused_registrations;
        return 0;
    }
    primers[static_cast<size_t>(context) * FIELDS + static_cast<size_t>(field)] = function;
    return 1;
}

// Success is judged by whether the refusal count grew, so one refused primer does not stop the
// remaining registrars. Running it again without Clear makes repeated registrations fail as
// duplicates.
int32_t cNDS_System::Register_Primers() {
    const int32_t refused_before = refused_registrations;
    for (NDS_StepRegistrar registrar : g_nds_steps)
        if (registrar != nullptr) registrar(*this);
    return refused_registrations == refused_before ? 1 : 0;
}

// Steps count from 1, so step 1 uses slot 0; numbers outside 1 to STEPS are ignored. A null
// registrar empties the step.
void cNDS_System::Set_Step_Registrar(int32_t step, NDS_StepRegistrar registrar) {
    if (step >= 1 && step <= STEPS) g_nds_steps[step - 1] = registrar;
}

NDS_StepRegistrar cNDS_System::Get_Step_Registrar(int32_t step) {
    return step >= 1 && step <= STEPS ? g_nds_steps[step - 1] : nullptr;
}

void cNDS_System::Clear_Step_Registrars() {
    for (NDS_StepRegistrar& r : g_nds_steps) r = nullptr;
}

NDS_PrimerFunction cNDS_System::Get_Primer(uint32_t context, uint32_t field) const {
    // Bindings and cells carry room for contexts up to 63 and fields up to 2047: checked before the index.
    if (context >= static_cast<uint32_t>(CONTEXTS) || field >= static_cast<uint32_t>(FIELDS)) return nullptr;
    // Each context owns a run of FIELDS slots. With 1278 fields, context 2 and field 10 land on
    // slot 2 * 1278 + 10 = 2566.
    return primers[static_cast<size_t>(context) * FIELDS + field];
}

NDS_PrimerFunction cNDS_System::Get_Primer(const cNDS_ID& binding) const {
    return Get_Primer(binding.GetContext(), binding.GetField());
}

// Fills a store through the binding's primer and returns the primer's result, or 0 when none is
// registered. The store is emptied before the look-up, so an unregistered binding leaves no old
// rows behind.
int32_t cNDS_System::Prime_Element(cNDS_ID& binding, cNDS_Store* store, cUI_Base* element) {
    cNDS_Prime record;
    record.element = element;
    if (store != nullptr) store->Clear();
    const cID source = binding.ResolveSourceID(&record);
    const NDS_PrimerFunction primer = Get_Primer(binding);
    if (primer == nullptr) return 0;
    record.store = store;
    record.source_id = source;
    if (element != nullptr) {
        // The resolved source is written back before the primer runs, so the binding already
        // carries it during the call.
        binding.SetSourceID(source);
        element->SetListData(record.selection_index);
    }
    const int32_t result = primer(&record);
    if (element != nullptr && element->GetKind() == UILIB_TYPEID::Graph3D) {
        // The graph takes the resources only: its view rectangle is its own.
        cUI_Picture picture = record.picture;
        for (int32_t i = 0; i < 4; ++i) picture.uv[i] = cUI_Picture().uv[i];
        element->OnSetBitmap(picture);
    }
    return result;
}

// Runs the primer in one of two ways. A non-zero `fresh` only asks for the current position;
// otherwise the caller's record is filled in full, text included. Both mark the binding as primed,
// but only when a primer exists.
int32_t cNDS_System::Submit(cNDS_ID& binding, int32_t fresh, cNDS_Prime& record) {
    const cID source = binding.ResolveSourceID(&record);
    const NDS_PrimerFunction primer = Get_Primer(binding);
    if (primer == nullptr) return 0;
    if (fresh != 0) {
        // A separate record keeps the caller's text and values untouched; only the selection index
        // is copied back. Its submission flag is clear, so the primer does not take this query for
        // a user action.
        cNDS_Prime range;
        range.element = record.element;
        range.source_id = source;
        const int32_t result = primer(&range);
        record.selection_index = range.selection_index;
        binding.SetKeyBit(cNDS_ID::KEY_PRIMED, true);
        return result;
    }
    if (record.element != nullptr) record.store = record.element->GetStore();
    record.source_id = source;
    record.selection_index = binding.GetDataOffset();
    // A linked element's row replaces the binding's own row, and the extra offset is then not
    // added. Finding it needs the element's scene, hence the null check.
    cUI_Base* linked = binding.HasKeyBit(cNDS_ID::KEY_SELECTION_FROM_LINKED) && record.element != nullptr
                           ? binding.GetLinkedElement(record.element->GetScene())
                           : nullptr;
    if (linked != nullptr) {
        record.selection_index = linked->GetDataIndex();
    } else if (binding.GetExtraOffset() > 0) {
        // Rows are 0-1023 and offsets a signed word: the sum saturates rather than wraps.
        const int64_t row = static_cast<int64_t>(record.selection_index) + binding.GetExtraOffset();
        // For example, data offset 12 with extra offset 3 selects row 15.
        record.selection_index = row > INT32_MAX ? INT32_MAX : static_cast<int32_t>(row);
    }
    const int32_t result = primer(&record);
    record.BoundText();
    // A display kind replaces the primer's text with the formatted number. NO_NUMBER is exempt, so
    // the text the primer left, such as "-", stays visible.
    if (record.data_parameter != 0 && record.sort_value != cNDS_Prime::NO_NUMBER) {
        char text[cNDS_Prime::TEXT_LIMIT + 1];
        FormatValueText(text, sizeof(text), record.sort_value, record.data_parameter);
        record.text = text;
    }
    binding.SetKeyBit(cNDS_ID::KEY_PRIMED, true);
    return result;
}

// The UI system holds the channel values; while there is none, a post is dropped and Get_Channel
// answers the null ID.
void cNDS_System::Post_Channel(int32_t channel, cID id) {
    if (cUI_System* ui = cUI_System::Get()) ui->SetContext(channel, id);
}

cID cNDS_System::Get_Channel(int32_t channel) const {
    const cUI_System* ui = cUI_System::Get();
    return ui != nullptr ? ui->GetContext(channel) : cID();
}

void cNDS_System::Clear_Channels() {
    if (cUI_System* ui = cUI_System::Get()) ui->ClearContextSetFlags();
}

// Grants one refresh per call until the limit is reached. With a limit of 2, the answers are 1, 1,
// then 0 until the count is reset; a limit of 0 or less grants nothing.
int32_t cNDS_System::Take_Refresh_Budget() {
    if (budget_count >= budget_limit) return 0;
    ++budget_count;
    return 1;
}

// Restores the default limit as well as the count, so a limit set through SetRefreshBudget lasts
// only until this call or Clear.
void cNDS_System::Reset_Refresh_Budget() {
    budget_limit = REFRESH_BUDGET;
    budget_count = 0;
}

void cNDS_System::SetRefreshBudget(int32_t limit) {
    budget_limit = limit;
    budget_count = 0;
}

uint32_t cNDS_System::GetFieldFlags(uint32_t field) {
    const cNDS_Field_Entry* entry = Get_Field_Entry(field);
    return entry != nullptr ? entry->Flags() : 0;
}

// Null means the number is out of range. A valid number that no record filled still answers an
// entry, in its default state.
const cNDS_Field_Entry* cNDS_System::Get_Field_Entry(uint32_t field) const {
    return field < static_cast<uint32_t>(FIELDS) ? &fields[field] : nullptr;
}

const cNDS_Context_Entry* cNDS_System::Get_Context_Entry(uint32_t context) const {
    return context < static_cast<uint32_t>(CONTEXTS) ? &contexts[context] : nullptr;
}
