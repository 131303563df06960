/** @file cNDS_System_test.cpp The data-store system: its six files, the primer table, Submit, lists, budget, channels. */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "DebugCapture.h"
#include "TestFolder.h"
#include "TextFixtures.h"
#include "UIP_ValueFormat.h"
#include "UI_Fakes.h"
#include "UI_Questions.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "WB_NdsWriter.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cNDS_ID.h"
#include "cNDS_Prime.h"
#include "cNDS_Store.h"
#include "cNDS_System.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// A value-and-text element with an optional store; counts the primings it receives.
class NdsElement : public cUI_Base {
public:
    int32_t* GetValuePtr() override { return &value; }
    const char* GetTextPtr() override { return text.c_str(); }
    // Counting here makes `primed` the number of texts handed over; a refresh that skips priming
    // leaves it unchanged.
    void SetDataText(const char* t) override {
        text = t;
        ++primed;
    }
    void SetDataValue(int32_t v) override { value = v; }
    int32_t OnSetBitmap(const cUI_Picture& p) override {
        picture = p;
        ++bitmaps;
        return 1;
    }
    // Null until a test sets with_store, so an element can be tried with and without a list behind
    // it. The store is a member and goes with the element.
    cNDS_Store* GetStore() override { return with_store ? &store : nullptr; }

    int32_t value = 0;
    std::string text;
    int primed = 0;
    int bitmaps = 0;
    cUI_Picture picture;
    bool with_store = false;
    cNDS_Store store;
};

constexpr uint32_t kContext = 4;
constexpr uint32_t kField = 77;

// The primers of the tests see what they were given through these.
struct Seen {
    cID source;
    int32_t row = -1;
    cNDS_Store* store = nullptr;
    int32_t calls = 0;
};
Seen g_seen;
int32_t g_result = 1;
int32_t g_value = 5;

// Primers are plain function pointers and cannot capture, so this one takes its result and number
// from g_result and g_value and leaves what it saw in g_seen. The row is recorded before
// selection_index is overwritten with 6; the 6 then shows whether the caller's record gets the row
// back.
int32_t RecordingPrimer(cNDS_Prime* p) {
    ++g_seen.calls;
    g_seen.source = p->source_id;
    g_seen.row = p->selection_index;
    g_seen.store = p->store;
    p->text = "primed";
    p->sort_value = g_value;
    p->selection_index = 6;
    p->picture.SetSceneID(cID(1, 40));
    p->picture.SetTextureID(4, cID(3, 9));
    p->picture.uv[0] = 0.5f;
    return g_result;
}
int32_t OtherPrimer(cNDS_Prime*) { return 2; }
int32_t ListPrimer(cNDS_Prime* p) {
    ++g_seen.calls;
    // `row` carries the item count here, not a row, and -1 when there was no store.
    g_seen.row = p->store != nullptr ? p->store->GetCount() : -1;  // the store is empty when the primer runs
    cBPC_Filter<cID>* ids = p->store != nullptr ? p->store->Get_ID_List() : nullptr;
    if (ids == nullptr) return 0;
    ids->Resize(3);
    for (uint16_t i = 1; i <= 3; ++i) ids->Add(cID(7001, i));
    p->picture.SetSceneID(cID(1, 12));
    p->picture.SetAnimationID(cID(2, 13));
    // Prime_Element is expected to pass the scene and animation IDs on but not this 0.25.
    p->picture.uv[2] = 0.25f;
    return 3;
}

class NdsTest : public ::testing::Test {
protected:
    // The step registrars and the error state are global and outlive a test, and the g_ variables
    // do too, so each test starts them from known values.
    void SetUp() override {
        BPC_Error().ResetForTests();
        cNDS_System::Clear_Step_Registrars();
        g_seen = Seen();
        g_result = 1;
        g_value = 5;
        ui.SetCurrentScene(&scene);
    }
    // A test may leave the core link pointing at a local that is already gone by now, so it is
    // dropped here along with the paths and steps that were set.
    void TearDown() override {
        cNDS_System::Clear_Step_Registrars();
        UI_SetCoreLink(nullptr);
        BPC_Paths().Clear();
        BPC_Error().ResetForTests();
    }
    cNDS_System& nds() { return *ui.GetNDS(); }
    // Appends an element that the scene's list holds as a raw pointer. Tests that make a
    // short-lived one must take it off the list before they delete it. Bytes 40 and 41 are the
    // channel to listen to and the one to write; left at 0 they would name channel 0, so 255
    // stands for none.
    NdsElement* Make(uint16_t item, uint32_t field = kField) {
        auto* e = new NdsElement();
        e->SetElementID(cID(RecordingElement::KIND, item));
        e->SetScene(&scene);
        uint8_t block[48] = {};
        BPC_PutU32(block, kContext | (field << 6));
        block[40] = block[41] = 255;  // no channels
        e->GetNDSID().SetFromNodeHeader(block);
        scene.GetElements().push_back(e);
        return e;
    }
    // Points "[UIEDITOR]" at the folder's "editor/" and writes the files given.
    void WriteFiles(const std::map<std::string, std::string>& files) {
        folder.Write("paths.txt", "[ROOT] <ROOT> /\n");
        ASSERT_EQ(BPC_Paths().Initialise(folder.Path("paths.txt").c_str()), BPC_ERR_OK);
        BPC_Paths().SetRoot((folder.Path() + "/").c_str());
        BPC_Paths().AddPath("[UIEDITOR]", "<UIEDITOR>", "editor/");
        // A test may call this again with fewer files; without the removal, a file left from the
        // call before would still be found in place of the absent one.
        std::filesystem::remove_all(folder.Path("editor"));
        std::filesystem::create_directories(folder.Path("editor"));
        for (const auto& [name, bytes] : files) folder.Write("editor/" + name, bytes);
    }
    static WB_NdsWriter SmallTables() {
        WB_NdsWriter w;
        w.Context(0, "unbound");
        w.Context(4, "club", 0xBEEF, 77);
        w.Field(12, 1u << 12, "squad");
        w.Field(13, 1u << 10, "position");
        return w;
    }

    cUI_System ui;
    // Declared after ui, so it is destroyed before the system whose current scene it is.
    cUI_Scene scene;
    TestFolder folder;
};

// The files load in the order of FILE_NAMES, and a missing one ends the loading. The context table
// is number 0, the field table number 3 and the field names number 4. A missing field table gives
// BPC_ERR_FILE_NOT_OPEN and a debug print, any other a fatal BPC_ERR_FILE.
TEST_F(NdsTest, LoadsTheSixFilesAndStopsAtTheFirstMissing) {
    WB_NdsWriter tables = SmallTables();
    WriteFiles(tables.Files());
    EXPECT_EQ(nds().Load_Contexts(), BPC_ERR_OK);
    EXPECT_EQ(nds().Get_Context_Entry(4)->key, 4u | (0xBEEFu << 6));
    EXPECT_EQ(nds().Get_Context_Entry(4)->value, 77);
    EXPECT_EQ(nds().GetFieldFlags(12), 1u << 12);
    EXPECT_EQ(nds().GetFieldFlags(13), 1u << 10);
    EXPECT_EQ(nds().Get_Field_Entry(13)->Number(), 13u);
    // Each name costs one byte beyond its letters: 5 + 8 + 2 = 15.
    EXPECT_EQ(nds().Get_Field_Names().size(), std::string("squad").size() + std::string("position").size() + 2);

    for (int missing = 0; missing < 6; ++missing) {
        const std::string name = WB_NdsWriter::FILE_NAMES[missing];
        SCOPED_TRACE(name);
        BPC_Error().ResetForTests();
        // Without this the tables of the round before would remain and hide what this load did not
        // read.
        nds().Clear();
        std::map<std::string, std::string> files = tables.Files();
        files.erase(name);
        WriteFiles(files);
        DebugCapture capture;
        const int32_t code = nds().Load_Contexts();
        const bool field_table = missing == 3;
        EXPECT_EQ(code, field_table ? BPC_ERR_FILE_NOT_OPEN : BPC_ERR_FILE);
        EXPECT_EQ(BPC_ISFATAL(), !field_table);
        EXPECT_EQ(capture.Has("Cant Load the NDS Contexts"), field_table);
        // What came before the missing file stays; nothing after it is read.
        EXPECT_EQ(nds().Get_Context_Entry(4)->value, missing > 0 ? 77 : 0);
        EXPECT_EQ(nds().GetFieldFlags(12), missing > 3 ? 1u << 12 : 0u);
        EXPECT_EQ(nds().Get_Field_Names().empty(), missing <= 4);
    }
}

TEST_F(NdsTest, ACountBeyondTheFileRefusesTheTableWhole) {
    const struct {
        const char* file;
        int32_t code;
    } cases[] = {{"n_cont.bin", BPC_ERR_FILE}, {"n_field.bin", BPC_ERR_FILE_NOT_OPEN}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        BPC_Error().ResetForTests();
        nds().Clear();
        std::map<std::string, std::string> files = SmallTables().Files();
        // The count is the word at byte 8. Raised to 3 over two held entries, it makes the loader
        // refuse the table without storing even the two good ones. With the field table damaged,
        // the context read earlier keeps its 77.
        BPC_PutU32(reinterpret_cast<uint8_t*>(files[c.file].data()) + 8, 3);  // two entries held
        WriteFiles(files);
        DebugCapture capture;
        EXPECT_EQ(nds().Load_Contexts(), c.code);
        bool named = false;
        for (const std::string& line : capture.Get()) named = named || line.find(c.file) != std::string::npos;
        EXPECT_TRUE(named);
        EXPECT_EQ(nds().Get_Context_Entry(4)->value, std::string(c.file) == "n_cont.bin" ? 0 : 77);
        EXPECT_EQ(nds().GetFieldFlags(12), 0u);
        EXPECT_EQ(nds().GetFieldFlags(13), 0u);
    }
}

// Contexts end at 45 and fields at 1277. Both files hold two entries past that end, four in all,
// but each file warns once. The entries added after the bad ones must still arrive, so skipping
// does not stop the reading.
TEST_F(NdsTest, EntriesOutsideTheTablesAreSkippedWithOneWarningPerFile) {
    WB_NdsWriter w;
    w.Context(46, "beyond");
    w.Context(63, "beyond too");
    w.Context(5, "competition", 9);
    w.Field(1278, 1u << 12, "beyond");
    w.Field(2047, 1u << 12, "beyond too");
    w.Field(1277, 1u << 9, "last");
    WriteFiles(w.Files());
    DebugCapture capture;
    EXPECT_EQ(nds().Load_Contexts(), BPC_ERR_OK);
    int warnings = 0;
    for (const std::string& line : capture.Get()) warnings += line.find("skipped") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(nds().Get_Context_Entry(5)->key, 5u | (9u << 6));
    EXPECT_EQ(nds().GetFieldFlags(1277), 1u << 9);
    EXPECT_EQ(nds().Get_Field_Entry(1278), nullptr);
    EXPECT_EQ(nds().GetFieldFlags(2047), 0u);
}

// The seed is fixed, so a failing round can be repeated. Each round starts from the intact `valid`
// and changes one file, the context table on even rounds and the field table on odd ones, so
// damage does not add up.
TEST_F(NdsTest, MutatedTablesLoadOrAreRefusedCleanly) {
    WB_NdsWriter w = SmallTables();
    for (uint32_t f = 100; f < 140; ++f) w.Field(f, f * 37u, "f");
    const std::map<std::string, std::string> valid = w.Files();
    std::mt19937 rng(1230);
    for (int round = 0; round < 300; ++round) {
        std::map<std::string, std::string> files = valid;
        const char* target = round % 2 == 0 ? "n_cont.bin" : "n_field.bin";
        files[target] = fixtures::Mutate(valid.at(target), rng);
        BPC_Error().ResetForTests();
        WriteFiles(files);
        nds().Clear();
        DebugCapture quiet;
        const int32_t code = nds().Load_Contexts();
        EXPECT_TRUE(code == BPC_ERR_OK || code == BPC_ERR_FILE || code == BPC_ERR_FILE_NOT_OPEN) << code;
        // Whatever was read, every stored entry sits at its own number.
        for (uint32_t c = 0; c < cNDS_System::CONTEXTS; ++c) {
            // A key is 6 bits of number and 16 above them, 22 in all, so nothing may be set from
            // bit 22 up. A key of 0 is accepted as an empty slot.
            const uint32_t key = nds().Get_Context_Entry(c)->key;
            EXPECT_TRUE(key == 0 || (key & 0x3Fu) == c);
            EXPECT_EQ(key >> 22, 0u);
        }
        for (uint32_t f = 0; f < cNDS_System::FIELDS; ++f) {
            const cNDS_Field_Entry* e = nds().Get_Field_Entry(f);
            EXPECT_TRUE(e->Flags() == 0 || e->Number() == f);
        }
    }
}

// The checks run context, field, function, then slot taken, and the first that fails is the one
// reported: context 46 with field 1278 and no function prints the context message alone. The slot
// 45/1277 is the table's last and is taken beforehand for the final case.
TEST_F(NdsTest, RegistrationChecksInOrderAndKeepsTheFirst) {
    const struct {
        int32_t context, field;
        NDS_PrimerFunction function;
        const char* message;
    } cases[] = {
        {46, 0, RecordingPrimer, "Register: Bad Primer Context"},
        {-1, 5, RecordingPrimer, "Register: Bad Primer Context"},
        {46, 1278, nullptr, "Register: Bad Primer Context"},
        {0, 1278, RecordingPrimer, "Register: Bad Primer Field"},
        {3, -2, nullptr, "Register: Bad Primer Field"},
        {3, 9, nullptr, "Register: Bad Primer Function"},
        {45, 1277, OtherPrimer, "Register: Primer Function already exists"},
    };
    ASSERT_EQ(nds().Register_Primer(45, 1277, RecordingPrimer), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        DebugCapture capture;
        EXPECT_EQ(nds().Register_Primer(c.context, c.field, c.function), 0);
        EXPECT_EQ(capture.Get(), std::vector<std::string>{c.message});
    }
    EXPECT_EQ(nds().Get_Primer(45, 1277), RecordingPrimer);
    EXPECT_EQ(nds().Get_Primer(3, 9), nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    // Bindings have room for contexts to 63 and fields to 2047: no primer, never a read past the table.
    EXPECT_EQ(nds().Get_Primer(63, 1277), nullptr);
    EXPECT_EQ(nds().Get_Primer(45, 2047), nullptr);
    // The first field past the table: never the next context's first slot, nor one past the last context.
    for (int32_t context = 0; context < cNDS_System::CONTEXTS; ++context)
        nds().Register_Primer(context, 0, OtherPrimer);
    // With 1278 fields a context, slot 3 * 1278 + 1278 in a flat table would be 4 * 1278 + 0, the
    // first slot of context 4, which the loop above has just filled. Get_Primer therefore has to
    // check the field against FIELDS by itself, not the combined index.
    for (int32_t context = 0; context < cNDS_System::CONTEXTS; ++context)
        EXPECT_EQ(nds().Get_Primer(static_cast<uint32_t>(context), cNDS_System::FIELDS), nullptr) << context;
}

// Step 34 is installed first, but step 1 registers first and wins the slot 18/37. Steps 0 and 35
// lie outside the range and are ignored, which slot 1/1 staying empty shows.
TEST_F(NdsTest, StepOrderWinsOverInstallationOrder) {
    cNDS_System::Set_Step_Registrar(34, [](cNDS_System& n) { n.Register_Primer(18, 37, OtherPrimer); });
    cNDS_System::Set_Step_Registrar(1, [](cNDS_System& n) { n.Register_Primer(18, 37, RecordingPrimer); });
    cNDS_System::Set_Step_Registrar(0, [](cNDS_System& n) { n.Register_Primer(1, 1, OtherPrimer); });
    cNDS_System::Set_Step_Registrar(35, [](cNDS_System& n) { n.Register_Primer(1, 1, OtherPrimer); });
    DebugCapture capture;
    // The slot taken twice is reported: the run answers 0.
    EXPECT_EQ(nds().Register_Primers(), 0);
    EXPECT_EQ(nds().Get_Primer(18, 37), RecordingPrimer);
    EXPECT_EQ(nds().Get_Primer(1, 1), nullptr);
    EXPECT_EQ(capture.Get(), std::vector<std::string>{"Register: Primer Function already exists"});
    // Every step registering a slot of its own answers 1.
    cNDS_System::Set_Step_Registrar(34, [](cNDS_System& n) { n.Register_Primer(18, 38, OtherPrimer); });
    // Clear empties the primer table and leaves the installed steps, so Register_Primers can fill
    // it again. Step 34 now has slot 18/38, set in place of its earlier function.
    nds().Clear();
    EXPECT_EQ(nds().Register_Primers(), 1);
    // The UI system's start-up registers through the same steps, and a reset empties the table.
    ui.Reset();
    EXPECT_EQ(nds().Get_Primer(18, 37), nullptr);
    ui.GetNDS()->RegisterPrimers();
    EXPECT_EQ(nds().Get_Primer(18, 37), RecordingPrimer);
}

// With 1 as its second argument, Submit runs the primer on a separate record and copies back the
// row. The caller sees selection_index 6, but its text stays "kept" although the primer wrote
// "primed"; the binding is marked as primed all the same.
TEST_F(NdsTest, RangeQueryRunsOnARecordOfItsOwn) {
    nds().Register_Primer(kContext, kField, RecordingPrimer);
    NdsElement* e = Make(1);
    e->GetNDSID().SetLinkedValue(cID(7001, 5).GetValue());
    cNDS_Prime caller;
    caller.element = e;
    caller.data_parameter = UIP_VALUE_GROUPED;
    caller.text = "kept";
    EXPECT_EQ(nds().Submit(e->GetNDSID(), 1, caller), 1);
    EXPECT_EQ(g_seen.source, cID(7001, 5));
    EXPECT_EQ(g_seen.store, nullptr);
    EXPECT_EQ(caller.selection_index, 6);
    EXPECT_EQ(caller.text, "kept");  // only Row comes back
    EXPECT_TRUE(e->GetNDSID().HasKeyBit(cNDS_ID::KEY_PRIMED));
}

// The row comes from bits 17 and up of the first header word, plus the offset at byte 36 when that
// is positive: 3 + 2 = 5. With bit 9 of the second word set, the row is the linked element's list
// data instead, and 9 comes back without the offset of 2.
TEST_F(NdsTest, ValueSubmitTakesItsRowFromTheBinding) {
    nds().Register_Primer(kContext, kField, RecordingPrimer);
    NdsElement* list = Make(2);
    list->SetListData(9);
    const struct {
        const char* what;
        uint32_t row_index;
        int32_t row_offset;
        bool from_linked;
        int32_t row;
    } cases[] = {
        {"fixed row", 3, -1, false, 3},
        {"row plus a positive offset", 3, 2, false, 5},
        {"a zero offset adds nothing", 3, 0, false, 3},
        {"the linked element's row", 3, 2, true, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NdsElement* e = Make(10);
        uint8_t block[48] = {};
        BPC_PutU32(block, kContext | (kField << 6) | (c.row_index << 17));
        BPC_PutU32(block + 4, c.from_linked ? 1u << 9 : 0u);
        BPC_PutU32(block + 12, list->GetElementID().GetValue());
        BPC_PutI32(block + 24, -1);
        BPC_PutI32(block + 36, c.row_offset);
        block[40] = block[41] = 255;
        e->GetNDSID().SetFromNodeHeader(block);
        cNDS_Prime record;
        record.element = e;
        EXPECT_EQ(nds().Submit(e->GetNDSID(), 0, record), 1);
        EXPECT_EQ(g_seen.row, c.row);
        // Make put `e` last in the list, so pop_back removes it and leaves `list`. The next case
        // makes another element with the same ID and must not find this one.
        scene.GetElements().pop_back();
        delete e;
    }
}

// A kind other than 0 makes Submit format sort_value over the primer's text, even when the primer
// answered 0. NO_NUMBER marks a record without a number, and its text is kept. The expected text
// comes from FormatValueText with the same kind.
TEST_F(NdsTest, KindRebuildsTheTextWhateverThePrimerReturned) {
    nds().Register_Primer(kContext, kField, RecordingPrimer);
    NdsElement* e = Make(1);
    char grouped[64];
    FormatValueText(grouped, sizeof grouped, 1234567, UIP_VALUE_GROUPED);
    const struct {
        int32_t kind, value, result;
        std::string text;
    } cases[] = {
        {0, 1234567, 1, "primed"},
        {UIP_VALUE_GROUPED, 1234567, 1, grouped},
        {UIP_VALUE_GROUPED, 1234567, 0, grouped},
        {UIP_VALUE_GROUPED, cNDS_Prime::NO_NUMBER, 1, "primed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        g_value = c.value;
        g_result = c.result;
        cNDS_Prime record;
        record.element = e;
        record.data_parameter = c.kind;
        EXPECT_EQ(nds().Submit(e->GetNDSID(), 0, record), c.result);
        EXPECT_EQ(record.text, c.text);
    }
    // Without a primer nothing runs and the binding stays unmarked.
    NdsElement* unbound = Make(2, kField + 1);
    cNDS_Prime record;
    record.element = unbound;
    EXPECT_EQ(nds().Submit(unbound->GetNDSID(), 0, record), 0);
    EXPECT_FALSE(unbound->GetNDSID().HasKeyBit(cNDS_ID::KEY_PRIMED));
}

// The store holds the old ID 7001/99, and the primer records a count of 0, so the clearing comes
// before the primer runs. The list row goes from 5 back to 0. The picture reaches the element of
// the Graph3D kind but not the other.
TEST_F(NdsTest, PrimeElementEmptiesTheStoreFirstAndFeedsA3DGraph) {
    nds().Register_Primer(kContext, kField, ListPrimer);
    for (const uint16_t kind : {RecordingElement::KIND, UILIB_TYPEID::Graph3D}) {
        SCOPED_TRACE(kind);
        auto* e = new NdsElement();
        e->SetElementID(cID(kind, 3));
        e->SetScene(&scene);
        uint8_t block[48] = {};
        BPC_PutU32(block, kContext | (kField << 6));
        BPC_PutU32(block + 8, cID(7001, 44).GetValue());
        block[40] = block[41] = 255;
        e->GetNDSID().SetFromNodeHeader(block);
        scene.GetElements().push_back(e);
        e->with_store = true;
        ASSERT_EQ(e->store.Create_Store(cNDS_Base_Store::ID), 1);
        e->store.Get_ID_List()->Resize(1);
        e->store.Get_ID_List()->Add(cID(7001, 99));
        e->SetListData(5);
        EXPECT_EQ(nds().Prime_Element(e->GetNDSID(), &e->store, e), 3);
        EXPECT_EQ(g_seen.row, 0);
        EXPECT_EQ(e->store.GetCount(), 3);
        EXPECT_EQ(e->GetDataIndex(), 0);
        EXPECT_EQ(e->GetNDSID().GetSourceID(), cID(7001, 44));
        const bool graph = kind == UILIB_TYPEID::Graph3D;
        EXPECT_EQ(e->bitmaps, graph ? 1 : 0);
        if (graph) {
            EXPECT_EQ(e->picture.SceneID(), cID(1, 12));
            EXPECT_EQ(e->picture.AnimationID(), cID(2, 13));
            EXPECT_EQ(e->picture.uv[2], 1.0f);  // no view floats
        }
    }
    // No primer: 0, and the store was still emptied.
    NdsElement* unbound = Make(4, kField + 1);
    unbound->with_store = true;
    unbound->store.Create_Store(cNDS_Base_Store::INT);
    unbound->store.Get_INT_List()->Resize(1);
    unbound->store.Get_INT_List()->Add(7);
    EXPECT_EQ(nds().Prime_Element(unbound->GetNDSID(), &unbound->store, unbound), 0);
    EXPECT_EQ(unbound->store.GetCount(), 0);
}

// Refreshing takes from a budget shared by the elements. The first frame primes 500 of the 600;
// the others stay due and are primed in the second, and the third finds none due. The clock's
// Update must run between frames, or the budget stays at 0.
TEST_F(NdsTest, TheBudgetPrimesFiveHundredAFrame) {
    nds().Register_Primer(kContext, kField, RecordingPrimer);
    std::vector<NdsElement*> elements;
    for (uint16_t i = 1; i <= 600; ++i) elements.push_back(Make(i));
    auto frame = [&] {
        int primed = 0;
        for (NdsElement* e : elements) {
            const int before = e->primed;
            e->RefreshNDS();
            primed += e->primed - before;
        }
        return primed;
    };
    int32_t advanced = 0;
    ui.GetClock().Update(nullptr, &advanced);  // the clock restores the budget each frame
    EXPECT_EQ(frame(), 500);
    EXPECT_EQ(nds().Take_Refresh_Budget(), 0);
    ui.GetClock().Update(nullptr, &advanced);
    EXPECT_EQ(frame(), 100);
    ui.GetClock().Update(nullptr, &advanced);
    EXPECT_EQ(frame(), 0);
}

// Both elements are refreshed once beforehand, as a new element primes on its first refresh and
// would hide the effect of the channel. Posting in frame 1 primes the element whose byte 40 names
// channel 7; Clear_Channels then lowers the mark, so frame 2 is quiet, while the posted ID stays
// readable.
TEST_F(NdsTest, AChannelRePrimesItsListenersInItsFrameOnly) {
    nds().Register_Primer(kContext, kField, RecordingPrimer);
    NdsElement* listener = Make(1);
    NdsElement* deaf = Make(2);
    uint8_t block[48] = {};
    BPC_PutU32(block, kContext | (kField << 6));
    block[40] = 7;
    block[41] = 255;
    listener->GetNDSID().SetFromNodeHeader(block);
    listener->RefreshNDS();
    deaf->RefreshNDS();
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const bool posted = frame == 1;
        if (posted) nds().Post_Channel(7, cID(7001, 21));
        listener->primed = deaf->primed = 0;
        listener->RefreshNDS();
        deaf->RefreshNDS();
        EXPECT_EQ(listener->primed, posted ? 1 : 0);
        EXPECT_EQ(deaf->primed, 0);
        nds().Clear_Channels();  // the scene's draw lowers the channels
    }
    EXPECT_EQ(g_seen.source, cID(7001, 21));
    EXPECT_EQ(nds().Get_Channel(7), cID(7001, 21));  // the value stays
    EXPECT_EQ(ui.GetContext(7), cID(7001, 21));     // one store: the UI's context slots
    // A channel number outside the slots is ignored when posted and reads as an empty ID, as 100
    // and -1 do here.
    nds().Post_Channel(100, cID(7001, 1));
    EXPECT_EQ(nds().Get_Channel(100), cID());
    EXPECT_EQ(nds().Get_Channel(-1), cID());
}

// The word at byte 44 makes the binding watch the game data. The first refresh is used up and the
// counters zeroed before the change, so the 1 counted afterwards comes from the flag.
TEST_F(NdsTest, ChangedGameDataRePrimesOnlyWatchingElements) {
    nds().Register_Primer(kContext, kField, RecordingPrimer);
    NdsElement* watching = Make(1);
    NdsElement* other = Make(2);
    uint8_t block[48] = {};
    BPC_PutU32(block, kContext | (kField << 6));
    BPC_PutU32(block + 44, 1);
    watching->GetNDSID().SetFromNodeHeader(block);
    watching->RefreshNDS();
    other->RefreshNDS();
    watching->primed = other->primed = 0;
    ui.SetGameDataChanged(true);
    watching->RefreshNDS();
    other->RefreshNDS();
    EXPECT_EQ(watching->primed, 1);
    EXPECT_EQ(other->primed, 0);
    // The scene update lowers the flag once its elements have refreshed.
    scene.Update();
    EXPECT_FALSE(ui.IsGameDataChanged());
}

// Bit 11 of the second header word lets the driver push the primer's linked_id into the element
// named at byte 20. An ID with type 0 or item 0 is not valid: 7001/0 and 0/5 leave the target at
// 1/1, 7001/5 replaces it.
TEST_F(NdsTest, OnlyAValidLinkedIDIsPushedIntoTheTarget) {
    nds().Register_Primer(kContext, kField, [](cNDS_Prime* p) {
        p->linked_id = cID::FromValue(static_cast<uint32_t>(g_value));
        return 1;
    });
    NdsElement* target = Make(9);
    NdsElement* driver = Make(1);
    uint8_t block[48] = {};
    BPC_PutU32(block, kContext | (kField << 6));
    BPC_PutU32(block + 4, 1u << 11);
    BPC_PutU32(block + 20, target->GetElementID().GetValue());
    driver->GetNDSID().SetFromNodeHeader(block);
    for (const cID linked : {cID(7001, 0), cID(0, 5), cID(7001, 5)}) {
        SCOPED_TRACE(linked.GetValue());
        g_value = static_cast<int32_t>(linked.GetValue());
        target->SetLinkedField(cID(1, 1));
        // The first refresh leaves the element up to date, so each round marks it again or the
        // primer would not run.
        driver->SetElementFlags(driver->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
        driver->RefreshNDS();
        EXPECT_EQ(target->GetLinkedField(), linked == cID(7001, 5) ? linked : cID(1, 1));
    }
}

// The listen channel comes first and needs no element; without one, nothing else is tried. Then
// come the linked element or the given ID, the flow's context, the scene's selected ID and last
// the user. A row offset past the linked list ends in an empty ID, while a fixed row past it falls
// on to the flow. An NDS-typed ID with number 0 skips both the flow and the user.
TEST_F(NdsTest, ResolveSourceIDCases) {
    FakeCore core;
    core.user = cID(7022, 1);
    UI_SetCoreLink(&core);
    FakeFlowNode flow(cID(9, 1));
    NdsElement* linked = Make(2);
    linked->with_store = true;
    ASSERT_EQ(linked->store.Create_Store(cNDS_Base_Store::ID), 1);
    cBPC_Filter<cID>* ids = linked->store.Get_ID_List();
    ids->Resize(3);
    // Rows 0, 1 and 2 hold 7001/11, 12 and 13. Row 1 plus offset 1 is row 2, hence 7001/13; cursor
    // 1 in slot 2 gives 7001/12.
    for (uint16_t i = 1; i <= 3; ++i) ids->Add(cID(7001, static_cast<uint16_t>(10 + i)));
    linked->SetLinkedField(cID(7001, 50));
    NdsElement* bare = Make(3);  // no store
    bare->SetLinkedField(cID(7001, 60));
    const cID nds_zero(UI_KTCORE_TYPEID_NDS, 0);

    const struct {
        const char* what;
        cUI_Base* link;
        int32_t selected_row, row_offset, selection_slot, cursor;
        uint32_t row_index;
        cID given, flow_context, scene_selected, channel;
        uint8_t listen;
        bool element;
        cID expected;
    } cases[] = {
        {"listen channel, linked element ignored", linked, 0, -1, -1, -1, 0, {}, {}, {}, cID(7001, 3), 3, true, cID(7001, 3)},
        {"listen channel without an element", nullptr, 0, -1, -1, -1, 0, {}, {}, {}, cID(7001, 4), 3, false, cID(7001, 4)},
        {"no element", nullptr, 0, -1, -1, -1, 0, cID(7001, 1), {}, {}, {}, 255, false, cID()},
        {"row offset", linked, 1, 1, -1, -1, 0, {}, cID(9, 9), {}, {}, 255, true, cID(7001, 13)},
        {"row offset past the list: no fallback", linked, 2, 1, -1, -1, 0, {}, cID(9, 9), {}, {}, 255, true, cID()},
        {"row offset without a store: flow", bare, 0, 1, -1, -1, 0, {}, cID(9, 9), {}, {}, 255, true, cID(9, 9)},
        {"selection slot", linked, 0, -1, 2, 1, 0, {}, {}, {}, {}, 255, true, cID(7001, 12)},
        {"selection slot, empty store: linked field", bare, 0, -1, 2, 1, 0, {}, {}, {}, {}, 255, true, cID(7001, 60)},
        {"row index", linked, 0, -1, -1, -1, 2, {}, {}, {}, {}, 255, true, cID(7001, 13)},
        {"row index past the list: flow", linked, 0, -1, -1, -1, 7, {}, cID(9, 9), {}, {}, 255, true, cID(9, 9)},
        {"given ID", nullptr, 0, -1, -1, -1, 0, cID(7001, 1), cID(9, 9), cID(8, 8), {}, 255, true, cID(7001, 1)},
        {"flow before the selected ID", nullptr, 0, -1, -1, -1, 0, {}, cID(9, 9), cID(8, 8), {}, 255, true, cID(9, 9)},
        {"selected ID", nullptr, 0, -1, -1, -1, 0, {}, {}, cID(8, 8), {}, 255, true, cID(8, 8)},
        {"the user last", nullptr, 0, -1, -1, -1, 0, {}, {}, {}, {}, 255, true, cID(7022, 1)},
        {"NDS number kept from the flow", nullptr, 0, -1, -1, -1, 0, cID(UI_KTCORE_TYPEID_NDS, 4), cID(9, 9), {}, {}, 255, true,
         cID(UI_KTCORE_TYPEID_NDS, 4)},
        {"NDS zero takes the selected ID", nullptr, 0, -1, -1, -1, 0, nds_zero, cID(9, 9), cID(8, 8), {}, 255, true, cID(8, 8)},
        {"NDS zero never takes the user", nullptr, 0, -1, -1, -1, 0, nds_zero, {}, {}, {}, 255, true, cID()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NdsElement* e = Make(20);
        uint8_t block[48] = {};
        BPC_PutU32(block, kContext | (kField << 6) | (c.row_index << 17));
        BPC_PutU32(block + 8, c.given.GetValue());
        BPC_PutU32(block + 12, c.link != nullptr ? c.link->GetElementID().GetValue() : 0u);
        BPC_PutI32(block + 24, c.selection_slot);
        BPC_PutI32(block + 36, c.row_offset);
        block[40] = c.listen;
        block[41] = 255;
        e->GetNDSID().SetFromNodeHeader(block);
        // `linked` and the scene serve all cases, so each case sets the row, the cursor, the flow
        // node and the selected ID anew, also when it does not use them.
        linked->SetListData(c.selected_row);
        linked->store.GetTyped()->Set_Cursor(c.selection_slot < 0 ? 0 : c.selection_slot, c.cursor);
        flow.context = c.flow_context;
        scene.SetFlowNode(c.flow_context.GetValue() != 0 ? &flow : nullptr);
        scene.SetSelectedID(c.scene_selected);
        if (c.listen != 255) ui.SetContext(c.listen, c.channel);
        cNDS_Prime record;
        record.element = c.element ? e : nullptr;
        EXPECT_EQ(e->GetNDSID().ResolveSourceID(&record), c.expected);
        scene.GetElements().pop_back();
        delete e;
    }
}

// Reset keeps the kind, the flags 0x6 and the texture IDs, and clears the submit flag, the step,
// the scene ID and the text, which becomes "-". BoundText cuts the 2000 characters to TEXT_LIMIT
// before that.
TEST_F(NdsTest, RecordResetKeepsKindAndTextures) {
    cNDS_Prime record;
    record.data_parameter = 4;
    record.flags = 0x6;
    record.flags |= cNDS_Prime::FLAG_SUBMIT;
    record.step = cNDS_Prime::STEP_FORWARD;
    record.picture.SetTextureID(2, cID(3, 7));
    record.picture.SetSceneID(cID(1, 7));
    record.text = std::string(2000, 'x');
    record.BoundText();
    EXPECT_EQ(record.text.size(), cNDS_Prime::TEXT_LIMIT);
    record.Reset();
    EXPECT_EQ(record.data_parameter, 4);
    EXPECT_EQ(record.flags, 0x6u);
    EXPECT_EQ(record.step, 0);
    EXPECT_EQ(record.picture.TextureID(2), cID(3, 7));
    EXPECT_EQ(record.picture.SceneID(), cID());
    EXPECT_EQ(record.text, "-");

    // Typed IDs: the source of that type, else the element's context ID, else none.
    NdsElement* e = Make(1);
    e->SetLinkedField(cID(7005, 2));
    record.source_id = cID(7001, 1);
    EXPECT_EQ(record.Get_Typed_ID(7001), cID(7001, 1));
    EXPECT_EQ(record.Get_Typed_ID(7005), cID());
    record.element = e;
    EXPECT_EQ(record.Get_Typed_ID(7005), cID(7005, 2));
    EXPECT_EQ(record.Get_Typed_ID(7006), cID());
}

// The copy keeps the field, the channels 8 and 9 and the target from byte 20. The selection slot 3
// reads 0 in the copy and the focus target is empty.
TEST_F(NdsTest, CloneKeepsTheBindingButNotItsPlace) {
    NdsElement* e = Make(1);
    uint8_t block[48] = {};
    BPC_PutU32(block, kContext | (kField << 6));
    BPC_PutU32(block + 16, cID(RecordingElement::KIND, 4).GetValue());
    BPC_PutU32(block + 20, cID(RecordingElement::KIND, 5).GetValue());
    BPC_PutI32(block + 24, 3);
    block[40] = 8;
    block[41] = 9;
    e->GetNDSID().SetFromNodeHeader(block);
    const std::unique_ptr<cNDS_ID> copy = e->GetNDSID().Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Same_Field(e->GetNDSID()), 1);
    EXPECT_EQ(copy->GetWatchContext(), 8);
    EXPECT_EQ(copy->GetWriteContext(), 9);
    EXPECT_EQ(copy->GetTargetID(), cID(RecordingElement::KIND, 5));
    EXPECT_EQ(copy->GetSelectionSlot(), 0);
    EXPECT_EQ(copy->GetFocusTarget(), cID());
    // The field entry comes from the system's table.
    WB_NdsWriter w;
    w.Field(kField, 1u << 7, "name");
    WriteFiles(w.Files());
    // The table is loaded after the clone was made, and the copy still sees the entry, so the
    // lookup happens when it is asked for.
    nds().Load_Contexts();
    ASSERT_NE(copy->Get_Field_Entry(), nullptr);
    EXPECT_EQ(copy->Get_Field_Entry()->Flags(), 1u << 7);
}

}  // namespace KT_UNITY_FILE
}  // namespace
