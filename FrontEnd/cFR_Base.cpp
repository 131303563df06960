/** @file cFR_Base.cpp The common node: flags, copies, outputs and the keys every kind reads. */
#include "cFR_Base.h"

#include <strings.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "BPC_Debug.h"
#include "UI_TypeIDs.h"
#include "cR2_Data.h"
#include "cR2_Section.h"
#include "cR2_System.h"

namespace {
// What Clear leaves: return, active, entry pending, allow blur, allow re-entry.
constexpr uint32_t kFRBaseCleared = cFR_Base::FR_RETURN | cFR_Base::FR_ACTIVE | cFR_Base::FR_ENTRY_PENDING |
                                    cFR_Base::FR_ALLOW_BLUR | cFR_Base::FR_ALLOW_REENTRY;

// Every section is a begin and an end node: a file can hold no more sections than this.
int32_t FRBase_SectionRoom(const cR2_Section& section) {
    // Without a system or a store the room is 0, which makes Read_Outputs refuse any positive
    // count.
    const cR2_System* system = section.GetSystem();
    const cR2_Data* store = system != nullptr ? system->GetStore() : nullptr;
    // A section costs at least two node headers, so a store with ten headers' worth of bytes in
    // use can hold five sections at the very most.
    return store != nullptr ? store->GetUsed() / (2 * R2_NODE_HEADER_SIZE) : 0;
}
}  // namespace

int32_t FR_ReadInt(cR2_Section& section, const char* name, int32_t default_value) {
    cR2_Key key(section.GetSystem());
    if (!section.FindKey(name, key)) return default_value;
    int32_t value = default_value;
    key.GetInt(default_value, &value);  // leaves the default for a key of another type
    return value;
}

// With prefix "out_" and an empty suffix, "OUT_12" gives 12, while "out_", "out_012" and "out_1x"
// give 0.
int32_t FR_NumberedName(const char* name, const char* prefix, const char* suffix) {
    if (name == nullptr) return 0;
    const size_t lead = std::strlen(prefix), tail = std::strlen(suffix), length = std::strlen(name);
    // The length must exceed both parts together, which leaves at least one digit and keeps the
    // suffix pointer inside the name.
    if (length <= lead + tail || strncasecmp(name, prefix, lead) != 0 || strcasecmp(name + length - tail, suffix) != 0)
        return 0;
    int64_t n = 0;
    for (size_t i = lead; i < length - tail; ++i) {
        const char c = name[i];
        // Refusing a leading zero also rules out the number 0, so 0 can stand for no match.
        if (c < '0' || c > '9' || (i == lead && c == '0')) return 0;
        n = n * 10 + (c - '0');
        // Tested after each digit, so the 64-bit sum stays below about ten times INT32_MAX and
        // cannot overflow itself.
        if (n > INT32_MAX) return 0;
    }
    return static_cast<int32_t>(n);
}

std::string FR_ReadString(cR2_Section& section, const char* name) {
    cR2_Key key(section.GetSystem());
    if (!section.FindKey(name, key)) return "";
    cBPC_String text;
    // The key's text is copied out because the local string ends with this call.
    return key.GetString(text) != nullptr ? std::string(text.c_str()) : std::string();
}

// Named with its class because a kind's override is not reachable while the base is being built.
cFR_Base::cFR_Base() { cFR_Base::Clear(); }

cFR_Base::~cFR_Base() { cFR_Base::Clear(); }

void cFR_Base::Copy_To(const cFR_Base& src, cFR_Base& dst) {
    if (&src == &dst) return;
    dst.id = src.id;
    // Bit 31 stays the target's own: 0x80000001 receiving 0x00000006 becomes 0x80000006.
    dst.flags = (dst.flags & ~FR_COPIED) | (src.flags & FR_COPIED);
    dst.source = src.source;
    dst.outputs = src.outputs;
}

// Clear is virtual, so a kind's own fields are reset too, but only the common part is copied back.
// Assign_Kind is the one that carries the kind's fields.
void cFR_Base::Assign(const cFR_Base& other) {
    if (&other == this) return;
    outputs.clear();
    Clear();
    Copy_To(other, *this);
}

void cFR_Base::Assign_Kind(const cFR_Base& other) {
    // Clearing first would wipe the source if both were the same node.
    if (&other == this) return;
    Clear();
    other.Copy_Kind_To(*this);
}

// Only FR_KEPT survives; the other flags return to their starting values. The source element is
// let go, not deleted.
void cFR_Base::Clear() {
    flags = (flags & FR_KEPT) | kFRBaseCleared;
    id = cID();
    context = cID();
    source = nullptr;
    outputs.clear();
}

bool cFR_Base::Is_IF() const { return id.GetTypeIndex() == UILIB_TYPEID::FlowIf; }

int32_t cFR_Base::Process(cFR_Base*&) {
    // Finished comes first: a node that is both finished and active answers FR_FINISHED.
    if (Is_Finished()) return FR_FINISHED;
    return Is_Active() ? FR_RUNNING : FR_INACTIVE;
}

// Runs the kind's own Process and drops the node it may have opened.
int32_t cFR_Base::Process() {
    cFR_Base* opened = nullptr;
    return Process(opened);
}

const FR_Output* cFR_Base::Find_Output(int32_t plug) const {
    for (const FR_Output& o : outputs)
        if (o.plug == plug) return &o;
    return nullptr;
}

const FR_Output* cFR_Base::Find_Output_By_Result(int32_t value) const {
    for (const FR_Output& o : outputs)
        if (o.result == value) return &o;
    return nullptr;
}

// Leaves `target` untouched when no output has the plug.
bool cFR_Base::Find_Output(int32_t plug, cID& target) const {
    const FR_Output* o = Find_Output(plug);
    if (o == nullptr) return false;
    target = o->target;
    return true;
}

int32_t cFR_Base::Read(cR2_Section& node) { return Read_Common(node); }

int32_t cFR_Base::Read_Common(cR2_Section& node) {
    cR2_Section object(node.GetSystem());
    node.FindSection(object, "object");
    // Returns before any field is changed, so a node without "object" keeps its flags, ID and
    // outputs.
    if (object.IsNotFound() || !object.IsFound()) return FR_READ_MISSING;
    Set_Fade(FR_ReadInt(object, "fade", 0));
    // The setters look at the lowest bit only: 1 is on, 0 and 2 are off.
    Set_Return(FR_ReadInt(object, "ret", 1));
    id = cID::FromValue(static_cast<uint32_t>(FR_ReadInt(object, "id", 0)));
    Set_Dialog(FR_ReadInt(object, "dialog", 0));
    Set_Can_Purge(FR_ReadInt(object, "canpurge", 0));
    Set_DisNonSys(FR_ReadInt(object, "DisNonSys", 0));
    Set_ShowOnlyMe(FR_ReadInt(object, "ShowOnlyMe", 0));
    Set_Allow_Blur(FR_ReadInt(object, "m_allow_blur", 1));
    Set_Allow_Reentry_On_Exit(FR_ReadInt(object, "m_allow_reentry_on_exit", 1));
    // Old outputs must not outlive a new read, so Read_Common has to run before Read_Outputs,
    // never after it.
    outputs.clear();
    return FR_READ_OK;
}

int32_t cFR_Base::Read_Outputs(cR2_Section& node) {
    cR2_Section list(node.GetSystem());
    node.FindSection(list, "outputs");
    if (list.IsNotFound() || !list.IsFound()) return FR_READ_MISSING;
    const int32_t amount = FR_ReadInt(list, "output_amount", 0);
    outputs.clear();
    if (amount <= 0) return FR_READ_OK;
    // The count comes from the file: no more entries than it could describe.
    if (amount > FRBase_SectionRoom(list)) {
        BPC_WarningPrintf("Flow node [ %s ] asks for %d outputs, more than its file can hold", node.GetName(), amount);
        return FR_READ_REFUSED;
    }
    // Sized in advance so that out_k lands at index k - 1 even with gaps. With three outputs and
    // no out_2, outputs[1] keeps its empty target and NO_RESULT.
    outputs.assign(static_cast<size_t>(amount), FR_Output());
    for (int32_t k = 1; k <= amount; ++k) {
        cR2_Section out(node.GetSystem());
        list.FindSection(out, ("out_" + std::to_string(k)).c_str());
        if (out.IsNotFound() || !out.IsFound()) continue;
        FR_Output& entry = outputs[static_cast<size_t>(k - 1)];
        // A section that is there but lacks r_index answers to result 0, unlike a missing section,
        // which keeps NO_RESULT.
        entry.result = FR_ReadInt(out, "r_index", 0);
        cR2_Section plug(node.GetSystem());
        out.FindSection(plug, "plug");
        if (plug.IsNotFound() || !plug.IsFound()) continue;
        entry.plug = FR_ReadInt(plug, "index", 0);
        entry.target = cID::FromValue(static_cast<uint32_t>(FR_ReadInt(plug, "con_id", 0)));
    }
    return FR_READ_OK;
}

// A refusal outweighs a missing section: missing common keys with refused outputs give -1, so the
// node is still dropped.
int32_t cFR_Base::Read_Result(int32_t common, int32_t outputs) {
    if (outputs == FR_READ_REFUSED) return FR_READ_REFUSED;
    return common == FR_READ_OK && outputs == FR_READ_OK ? FR_READ_OK : FR_READ_MISSING;
}

// The caller owns the new node.
cFR_Base* cFR_Start::Clone() const { return Clone_Of(*this); }

// Start and exception nodes read their own keys and the outputs even without "object".
int32_t cFR_Start::Read(cR2_Section& node) {
    // Kept in a variable to fix the order: as two arguments of one call the reads could run either
    // way round, and Read_Common would clear the outputs just read.
    const int32_t common = Read_Common(node);
    return Read_Result(common, Read_Outputs(node));
}

cFR_Base* cFR_Exception::Clone() const { return Clone_Of(*this); }

void cFR_Exception::Clear() {
    cFR_Base::Clear();
    title.clear();
}

int32_t cFR_Exception::Read(cR2_Section& node) {
    const int32_t common = Read_Common(node);
    // The title lies in the node's section itself, not in "object", so it is read even when
    // "object" is missing.
    title = FR_ReadString(node, "title");
    return Read_Result(common, Read_Outputs(node));
}

void cFR_Exception::Copy_Kind_To(cFR_Base& dst) const {
    Copy_To(*this, dst);
    // A target of another kind receives the common part only.
    if (auto* other = dynamic_cast<cFR_Exception*>(&dst)) other->title = title;
}
