/** @file NDS_PrimerHarness.cpp The harness's record, binding, store and stand-in element. */
#include "NDS_PrimerHarness.h"

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "cNDS_ID.h"
#include "cUI_Base.h"
#include "cUI_System.h"

namespace {
// The channel the harness's binding listens to: the source reaches the primer with or without an element.
constexpr uint8_t kHarnessChannel = 99;

// Answers a primer's questions about its element from fields that Run fills in. It holds the store
// pointer without owning it, so the store must outlive the element's use.
class NDS_HarnessElement : public cUI_Base {
public:
    cNDS_Store* GetStore() override { return store; }
    cID GetContextID(uint16_t type) override {
        // The single context wins over the list, so a case that sets both for one type gets this
        // one. Type 0 is not answered from here and goes on to the list and then the base class.
        if (context.GetTypeIndex() == type && type != 0) return context;
        for (cID id : contexts)
            if (id.GetTypeIndex() == type) return id;
        return cUI_Base::GetContextID(type);
    }
    cNDS_Store* store = nullptr;
    cID context;
    std::vector<cID> contexts;
};

// The output hook receives nothing but the text, so the collected lines need storage outside the
// harness object. All harnesses share this list, so CheckRegistrar empties it before a run and
// copies it afterwards.
std::vector<std::string>& Harness_Lines() {
    static std::vector<std::string> lines;
    return lines;
}
void Harness_Collect(const char* text) {
    const std::string line = text != nullptr ? text : "";
    // The search finds nothing in an empty line or one made of dashes alone, so such separators
    // are dropped. "-----" is skipped, while "Register: x" is kept whole.
    if (line.find_first_not_of('-') != std::string::npos) Harness_Lines().push_back(line);
}

// Turns the flat word list of a case into items of the store's kind. The kind is not switched on:
// each typed getter is tried in turn and the first that returns a list decides how the words are
// read.
void Harness_FillStore(cNDS_Store& store, const NDS_HarnessCase& c) {
    if (c.store_kind <= 0 || store.Create_Store(c.store_kind) == 0) return;
    const int32_t n = static_cast<int32_t>(c.items.size());
    if (auto* ids = store.Get_ID_List()) {
        ids->Resize(n);
        for (uint32_t v : c.items) ids->Add(cID::FromValue(v));
    } else if (auto* ints = store.Get_INT_List()) {
        ints->Resize(n);
        for (uint32_t v : c.items) ints->Add(static_cast<int32_t>(v));
    } else if (auto* words = store.Get_MEL_List()) {
        words->Resize(n);
        for (uint32_t v : c.items) words->Add(v);
    } else if (auto* rows = store.Get_GS_List()) {
        rows->Resize(n / 5);
        // A row needs five words, and an incomplete tail is dropped. With 12 words, rows start at
        // 0 and 5; at 10 the test 14 < 12 fails, which agrees with the 12 / 5 = 2 rows asked for
        // above.
        for (size_t i = 0; i + 4 < c.items.size(); i += 5)
            rows->Add(cNDS_Stat_Row{cID::FromValue(c.items[i]), static_cast<int32_t>(c.items[i + 1]),
                                    static_cast<int32_t>(c.items[i + 2]), static_cast<int32_t>(c.items[i + 3]),
                                    static_cast<int32_t>(c.items[i + 4])});
    } else if (auto* pairs = store.Get_MREP_List()) {
        pairs->Resize(n / 2);
        // Two words make a pair and an odd last word is ignored: 5 words give pairs at 0 and 2.
        for (size_t i = 0; i + 1 < c.items.size(); i += 2)
            pairs->Add(cNDS_MREP_Pair{c.items[i], static_cast<int32_t>(c.items[i + 1])});
    }
}
}  // namespace

NDS_PrimerHarness::NDS_PrimerHarness() : ui(std::make_unique<cUI_System>()) {}

NDS_PrimerHarness::~NDS_PrimerHarness() = default;

cNDS_System& NDS_PrimerHarness::System() { return *ui->GetNDS(); }

NDS_HarnessResult NDS_PrimerHarness::Run(const NDS_HarnessCase& c) {
    cNDS_System& nds = System();
    // Registration starts afresh on each run, so a primer registered by an earlier case cannot
    // answer for this one.
    nds.Clear();
    uint32_t context = c.context, field = c.field;
    // A primer given by function takes the fixed harness slot, and the case's own context and
    // field are ignored.
    if (c.primer != nullptr) {
        context = NDS_HarnessCase::HARNESS_CONTEXT;
        field = NDS_HarnessCase::HARNESS_FIELD;
        nds.Register_Primer(static_cast<int32_t>(context), static_cast<int32_t>(field), c.primer);
    } else {
        nds.Register_Primers();
    }
    uint8_t block[48] = {};
    // Packs the slot into one word: context in bits 0 to 5, field in bits 6 to 16, row from bit
    // 17. Context 20, field 48, row 0 gives 20 + 48 * 64 = 3092. The masks cut larger values, so
    // row 1024 would become 0.
    BPC_PutU32(block, (context & 0x3Fu) | ((field & 0x7FFu) << 6) | ((static_cast<uint32_t>(c.row) & 0x3FFu) << 17));
    BPC_PutI32(block + 36, c.row_offset);
    block[40] = kHarnessChannel;
    block[41] = 255;
    cNDS_ID binding;
    binding.SetFromNodeHeader(block);
    nds.Post_Channel(kHarnessChannel, c.source);

    cNDS_Store store;
    Harness_FillStore(store, c);
    // Kind 0 hands the primer a null store, which differs from a store with no items. The local
    // store is still read for the result below.
    cNDS_Store* used = c.store_kind > 0 ? &store : nullptr;
    NDS_HarnessElement element;
    element.SetElementID(cID(c.element_type, 1));
    element.context = c.context_id;
    element.store = used;
    element.contexts = c.contexts;
    // This bit goes on the element's own binding. The primed flag reported in the result comes
    // from the local binding passed to Submit, which is a separate object.
    element.GetNDSID().SetKeyBit(cNDS_ID::KEY_PRIMED, c.primed);

    // The record points at the element and store on this stack frame, so what the result needs is
    // copied out before Run returns.
    cNDS_Prime record;
    record.element = c.with_element ? &element : nullptr;
    record.store = used;
    record.data_parameter = c.kind;
    record.step = c.step;
    record.previous_value = c.previous_value;
    record.flags = c.flags | (c.mode == NDS_HarnessMode::Submission ? cNDS_Prime::FLAG_SUBMIT : 0u);
    NDS_HarnessResult out;
    // Range is picked by this argument. Display and Submission both pass 0 and differ by the
    // submit flag set above.
    out.result = nds.Submit(binding, c.mode == NDS_HarnessMode::Range ? 1 : 0, record);
    out.text = record.text;
    out.value = record.sort_value;
    out.value_2 = record.second_value;
    out.linked_id = record.linked_id;
    out.source_id = record.source_id;
    for (int i = 0; i < 4; ++i) out.colour[i] = record.colour[i];
    out.picture = record.picture;
    out.row = record.selection_index;
    out.flags = record.flags;
    out.primed = binding.HasKeyBit(cNDS_ID::KEY_PRIMED);
    out.store_count = store.GetCount();
    // The store is read after the primer has run, so the lists show its contents as the primer
    // left them.
    for (int32_t i = 0; i < store.GetCount(); ++i) out.store_items.push_back(store.GetAt(i));
    if (const cNDS_Base_Store* typed = store.GetTyped()) {
        for (int32_t i = 0; i < store.GetCount(); ++i) {
            if (const uint32_t* word = typed->Get_MEL_At(i)) out.store_words.push_back(*word);
            // A pair adds two words, so for such a store store_words is twice as long as
            // store_count: 3 pairs give 6 words.
            if (const cNDS_MREP_Pair* pair = typed->Get_MREP_At(i)) {
                out.store_words.push_back(pair->players);
                out.store_words.push_back(static_cast<uint32_t>(pair->value));
            }
        }
    }
    for (int32_t i = 0; i < store.GetCount(); ++i) out.store_ints.push_back(store.Get_Int(i));
    return out;
}

NDS_PrimerHarness::RegistrarReport NDS_PrimerHarness::CheckRegistrar(NDS_StepRegistrar registrar) {
    cNDS_System& nds = System();
    nds.Clear();
    RegistrarReport report;
    // The debug output is a global hook. It is put back straight after the registrar, so later
    // messages do not land in the harness's list.
    const BPC_OutputFunction saved = BPC_DebugOutput;
    Harness_Lines().clear();
    BPC_DebugOutput = Harness_Collect;
    if (registrar != nullptr) registrar(nds);
    BPC_DebugOutput = saved;
    report.messages = Harness_Lines();
    // Context is the outer loop, so slots come out sorted by context and then field, whatever
    // order the registrar used: (18, 37) comes before (20, 48).
    for (uint32_t context = 0; context < static_cast<uint32_t>(cNDS_System::CONTEXTS); ++context)
        for (uint32_t field = 0; field < static_cast<uint32_t>(cNDS_System::FIELDS); ++field)
            if (nds.Get_Primer(context, field) != nullptr)
                report.slots.emplace_back(static_cast<int32_t>(context), static_cast<int32_t>(field));
    // The registrar's primers are removed again, so the check leaves the table empty.
    nds.Clear();
    return report;
}
