/** @file cUI_Refresh_test.cpp An element's data-binding refresh against a stand-in data-store system. */
#include <gtest/gtest.h>

#include "BPC_Bytes.h"
#include "UI_Fakes.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "cNDS_Store.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// A value-and-text element that keeps what the refresh gives it.
class BoundElement : public cUI_Base {
public:
    // The refresh reads the element's current value and text through these two pointers, so a test
    // sets the "before" state by assigning the fields. A null pointer stands for an element with
    // no value or no text.
    int32_t* GetValuePtr() override { return has_value ? &value : nullptr; }
    const char* GetTextPtr() override { return has_text ? text.c_str() : nullptr; }
    void SetDataText(const char* t) override { text = t; }
    void SetDataValue(int32_t v) override { value = v; }
    void SetDataValue2(int32_t v) override { value2 = v; }
    int32_t AcceptsData() override { return accepts; }
    // Keeps one word of the picture, the same word 2 that the primers fill with 10216, so a test
    // can tell that the picture arrived.
    int32_t OnSetBitmap(const cUI_Picture& picture) override {
        bitmap = picture.words[2];
        return 1;
    }
    // A non-zero pending count asks the refresh to carry a selection through. The refresh is
    // expected to clear it, even when the primer fails.
    int32_t GetPendingSelect() override { return pending; }
    void ClearPendingSelect() override { pending = 0; }
    // Null unless a test sets with_store, so by default the element takes the plain value path and
    // not the store path.
    cNDS_Store* GetStore() override { return with_store ? &store : nullptr; }

    bool has_value = true;
    bool has_text = true;
    int32_t value = 0;
    int32_t value2 = 0;
    std::string text;
    int32_t accepts = 1;
    int32_t bitmap = 0;
    int32_t pending = 0;
    bool with_store = false;
    cNDS_Store store;
};

// Both go into the first word of the binding header, the context in the low six bits and the field
// above it: 3 | (40 << 6) = 2563.
constexpr uint32_t kContext = 3;
constexpr uint32_t kField = 40;

// Joins a system, a scene and fake data stores. Tests call RefreshNDS on an element by hand, one
// call standing for one frame, then check what the primer was asked and what the element received.
class Refresh : public ::testing::Test {
protected:
    void SetUp() override {
        ui.SetDataStores(&stores);
        ui.SetFlow(&flow);
        ui.SetCurrentScene(&scene);
        // The default primer counts its calls in primes and reads primed_text, primed_value and
        // primer_result at call time, so a test can change the next answer without replacing the
        // primer.
        stores.primer = [this](cNDS_Prime& p) {
            ++primes;
            p.text = primed_text;
            p.sort_value = primed_value;
            p.second_value = 17;
            p.linked_id = cID(7001, 12);
            p.source_id = cID(7001, 99);
            p.picture.words[2] = 10216;
            p.selection_index = 4;
            return primer_result;
        };
    }
    // A bound element of the scene: context and field, refresh period, and the other binding words given.
    BoundElement* Make(uint16_t item, uint32_t field = kField, int32_t period = 0, uint16_t kind = RecordingElement::KIND) {
        // The new element goes into the scene's list, and tests keep only the raw pointer without
        // deleting it. It starts flagged for refresh, so its first RefreshNDS primes without any
        // trigger if it is bound.
        auto* e = new BoundElement();
        e->SetElementID(cID(kind, item));
        e->SetScene(&scene);
        // The block is shared by successive calls, but only these two words are ever written, and
        // both are rewritten each time. The rest stays zero: no linked element, no target.
        BPC_PutU32(block, kContext | (field << 6));
        BPC_PutI32(block + 32, period);
        e->GetNDSID().SetFromNodeHeader(block);
        scene.GetElements().push_back(e);
        return e;
    }

public:
    // True only when all the given bits are set, so a two-bit mask gives false if either one is
    // missing.
    static bool Flagged(const cUI_Base* e, uint32_t bits) { return (e->GetElementFlags() & bits) == bits; }
    // Brings an element to rest. Without this a fresh element would prime because of its starting
    // flag, and a test could not tell that from a period or a trigger.
    static void Unflag(cUI_Base* e) {
        e->SetElementFlags(e->GetElementFlags() & ~(cUI_Base::EF_NEEDS_REFRESH | cUI_Base::EF_PRIMED));
        e->SetChangeFlags(0);
    }

    // Public because the trigger table's lambdas reach these through a Refresh reference, which a
    // derived test class may not do with protected members. The fakes come before ui, which holds
    // pointers to them, so they are destroyed after it.
    FakeDataStores stores;
    FakeFlow flow;
    cUI_System ui;
    cUI_Scene scene;
    uint8_t block[48] = {};
    int primes = 0;
    std::string primed_text = "Leeds";
    int32_t primed_value = 5;
    int32_t primer_result = 1;
};
}  // namespace

TEST_F(Refresh, APrimedValueReachesTheElement) {
    BoundElement* e = Make(1);
    // With this flag set the primer's colour is copied too; the checks below look for it in corner
    // 2 of the colour block.
    e->SetElementFlags(e->GetElementFlags() | cUI_Base::EF_PRIMER_COLOUR);
    ASSERT_TRUE(Flagged(e, cUI_Base::EF_NEEDS_REFRESH));  // every element starts flagged
    // Replaces the counting primer, so primes stays 0 in this test and calls are counted through
    // stores.submits instead.
    stores.primer = [](cNDS_Prime& p) {
        EXPECT_EQ(p.previous_value, 0);
        p.text = "Leeds";
        p.sort_value = 5;
        p.second_value = 17;
        p.linked_id = cID(7001, 12);
        p.source_id = cID(7001, 99);
        p.picture.words[2] = 10216;
        p.colour[0] = 128;
        p.colour[1] = 10;
        return 1;
    };
    EXPECT_EQ(e->RefreshNDS(), 1);
    // One entry means one request, and its 0 marks a plain value; a submission field records 1.
    EXPECT_EQ(stores.submits, (std::vector<int32_t>{0}));
    EXPECT_EQ(e->text, "Leeds");
    EXPECT_EQ(e->value, 5);
    EXPECT_EQ(e->value2, 17);
    EXPECT_EQ(e->GetLinkedField(), cID(7001, 12));
    EXPECT_EQ(e->GetNDSID().GetSourceID(), cID(7001, 99));
    EXPECT_EQ(e->bitmap, 10216);
    EXPECT_EQ(e->GetColourBlock().corner[2][0], 128);
    EXPECT_EQ(e->GetColourBlock().corner[2][1], 10);
    EXPECT_FALSE(Flagged(e, cUI_Base::EF_NEEDS_REFRESH));
    EXPECT_TRUE(Flagged(e, cUI_Base::EF_PRIMED));
    EXPECT_EQ(ui.GetRefreshCount(), 1);
    // Nothing triggers it again.
    EXPECT_EQ(e->RefreshNDS(), 1);
    // The first refresh cleared the flag and no period or trigger is set, so the second call
    // succeeds without asking the store again.
    EXPECT_EQ(stores.submits.size(), 1u);
}

TEST_F(Refresh, TextsAndRedrawDecisions) {
    struct Case {
        const char* what;
        uint32_t field_flags;
        std::string before;
        int32_t value_before;
        std::string primed;
        int32_t value;
        std::string shown;
        bool redraw;
    };
    // Flag 0x80 makes the redraw depend on the text and 0x200 on the value. In "same value" the
    // text changes from a to b and is still stored, but 5 against 5 asks for no redraw.
    const Case cases[] = {
        {"empty text shows a blank", 0, "x", 0, "", 0, " ", true},
        {"unwatched field always redraws", 0, "Leeds", 5, "Leeds", 5, "Leeds", true},
        {"same text", 0x80, "Leeds", 5, "Leeds", 5, "Leeds", false},
        {"new text", 0x80, "Leeds", 5, "Hull", 5, "Hull", true},
        {"first text", 0x80, "", 5, "Leeds", 5, "Leeds", true},
        {"same value", 0x200, "a", 5, "b", 5, "b", false},
        {"new value", 0x200, "a", 5, "a", 6, "a", true},
    };
    uint16_t item = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stores.field_flags[kField] = c.field_flags;
        // A new element per case starts flagged, so each case primes on its single refresh.
        BoundElement* e = Make(item++);
        e->text = c.before;
        e->value = c.value_before;
        // Clears earlier change bits, so a redraw bit seen afterwards can only come from this
        // refresh.
        e->SetChangeFlags(0);
        primed_text = c.primed;
        primed_value = c.value;
        EXPECT_EQ(e->RefreshNDS(), 1);
        EXPECT_EQ(e->text, c.shown);
        EXPECT_EQ((e->GetChangeFlags() & cUI_Base::CH_REDRAW) != 0, c.redraw);
    }
}

TEST_F(Refresh, OneFieldKeepsItsOwnText) {
    // Field 1158 is an exception in the refresh: the primed text is dropped while the value 5 is
    // still taken.
    BoundElement* e = Make(1, 1158);
    e->text = "mine";
    primed_text = "theirs";
    EXPECT_EQ(e->RefreshNDS(), 1);
    EXPECT_EQ(e->text, "mine");
    EXPECT_EQ(e->value, 5);
}

TEST_F(Refresh, NoContextOrFieldNeverPrimes) {
    // The context is still 3 here, so a zero field alone is enough to stop priming. The refresh
    // still returns 1 and clears the flag, so the element does not stay waiting.
    BoundElement* e = Make(1, 0);
    EXPECT_EQ(e->RefreshNDS(), 1);
    EXPECT_FALSE(Flagged(e, cUI_Base::EF_NEEDS_REFRESH));
    EXPECT_EQ(primes, 0);
    // Without a data-store system nothing is bound either.
    ui.SetDataStores(nullptr);
    BoundElement* f = Make(2);
    EXPECT_EQ(f->RefreshNDS(), 1);
    EXPECT_FALSE(Flagged(f, cUI_Base::EF_NEEDS_REFRESH));
    ui.SetDataStores(&stores);
}

TEST_F(Refresh, PeriodsCountFramesButNotForSpreadsheets) {
    BoundElement* e = Make(1, kField, 3);
    BoundElement* sheet = Make(2, kField, 3, UILIB_TYPEID::PCSpreadSheet);
    // Both must start at rest, or the starting flag would prime them in frame 1.
    Unflag(e);
    Unflag(sheet);
    std::vector<int> frames;
    for (int frame = 1; frame <= 9; ++frame) {
        // Comparing the count around the call finds the frames that primed. With period 3 the
        // count restarts after each prime, giving 3, 6 and 9.
        const int before = primes;
        e->RefreshNDS();
        if (primes != before) frames.push_back(frame);
    }
    EXPECT_EQ(frames, (std::vector<int>{3, 6, 9}));
    primes = 0;
    for (int frame = 1; frame <= 9; ++frame) sheet->RefreshNDS();
    EXPECT_EQ(primes, 0);
}

TEST_F(Refresh, TriggersFlagTheElement) {
    BoundElement* e = Make(1);
    // Uses up the starting flag before the triggers are tried.
    e->RefreshNDS();
    // The lambdas capture nothing so that they convert to plain function pointers; the fixture and
    // the element are passed in instead. Each one writes a whole header, because the loop resets
    // the binding after every pass.
    const struct {
        const char* what;
        void (*arm)(Refresh&, BoundElement*);
    } triggers[] = {
        {"watched context slot", [](Refresh& t, BoundElement* x) {
             // Byte 40 names the context slot to watch, here 17. Setting that slot is what makes
             // the next refresh prime.
             uint8_t b[48] = {};
             BPC_PutU32(b, kContext | (kField << 6));
             b[40] = 17;
             b[41] = 255;
             x->GetNDSID().SetFromNodeHeader(b);
             t.ui.SetContext(17, cID(7001, 3));
         }},
        {"game data changed while watched", [](Refresh& t, BoundElement* x) {
             // The word at offset 44 turns on watching of game data; the system's changed flag
             // then triggers the prime.
             uint8_t b[48] = {};
             BPC_PutU32(b, kContext | (kField << 6));
             BPC_PutU32(b + 44, 1);
             x->GetNDSID().SetFromNodeHeader(b);
             t.ui.SetGameDataChanged(true);
         }},
        {"another element in its context slot", [](Refresh& t, BoundElement* x) {
             // Offset 28 holds the scene's context slot, 4. Putting a different element in that
             // slot is the trigger.
             uint8_t b[48] = {};
             BPC_PutU32(b, kContext | (kField << 6));
             BPC_PutI32(b + 28, 4);
             x->GetNDSID().SetFromNodeHeader(b);
             auto* other = new cUI_Base();
             other->SetElementID(cID(RecordingElement::KIND, 50));
             t.scene.GetElements().push_back(other);
             t.scene.SetContextElement(4, other);
         }},
        {"a primed linked element", [](Refresh& t, BoundElement* x) {
             // The linked element is named by id at offset 12, so it must be in the scene's list
             // to be found. Its primed flag passes the refresh on to the bound element.
             auto* source = new cUI_Base();
             source->SetElementID(cID(RecordingElement::KIND, 60));
             source->SetScene(&t.scene);
             source->SetElementFlags(source->GetElementFlags() | cUI_Base::EF_PRIMED);
             t.scene.GetElements().push_back(source);
             uint8_t b[48] = {};
             BPC_PutU32(b, kContext | (kField << 6));
             BPC_PutU32(b + 12, cID(RecordingElement::KIND, 60).GetValue());
             x->GetNDSID().SetFromNodeHeader(b);
         }},
    };
    for (const auto& trigger : triggers) {
        SCOPED_TRACE(trigger.what);
        Unflag(e);
        primes = 0;
        // A quiet refresh first shows that nothing is left over, so the prime counted after arming
        // comes from this trigger alone.
        e->RefreshNDS();
        EXPECT_EQ(primes, 0);
        trigger.arm(*this, e);
        e->RefreshNDS();
        EXPECT_EQ(primes, 1);
        // The context and game data flags outlast a refresh, so they are cleared here; otherwise
        // they could set off the next case before it is armed.
        ui.ClearContextSetFlags();
        ui.SetGameDataChanged(false);
        e->GetNDSID().Reset();
    }
}

TEST_F(Refresh, BudgetAndFailuresLeaveTheElementFlagged) {
    BoundElement* e = Make(1);
    // With no units left the refresh returns 0 before calling the primer and keeps the flag, so
    // the element tries again in a later frame.
    stores.units_left = 0;
    EXPECT_EQ(e->RefreshNDS(), 0);
    EXPECT_EQ(primes, 0);
    EXPECT_TRUE(Flagged(e, cUI_Base::EF_NEEDS_REFRESH));
    // Unbudgeted elements go on.
    e->SetRefreshUnbudgeted(1);
    e->pending = 1;
    // The budget is still 0, yet the primer now runs. Its failure leaves the text alone and the
    // flag set for a retry, but the call returns 1 and the pending selection is dropped.
    primer_result = 0;
    EXPECT_EQ(e->RefreshNDS(), 1);
    EXPECT_EQ(primes, 1);
    EXPECT_TRUE(Flagged(e, cUI_Base::EF_NEEDS_REFRESH));
    EXPECT_EQ(e->pending, 0);
    EXPECT_EQ(e->text, "");
    primer_result = 1;
    EXPECT_EQ(e->RefreshNDS(), 1);
    EXPECT_FALSE(Flagged(e, cUI_Base::EF_NEEDS_REFRESH));
}

TEST_F(Refresh, PendingSelectionWritesTheContextSlot) {
    uint8_t b[48] = {};
    BPC_PutU32(b, kContext | (kField << 6));
    // Byte 41 names the slot to write, 21, while byte 40 is the slot to watch.
    b[40] = 255;
    b[41] = 21;
    BoundElement* e = Make(1);
    e->GetNDSID().SetFromNodeHeader(b);
    stores.primer = [&](cNDS_Prime& p) {
        // Bit 0 of the prime's flags tells the primer that a selection is pending.
        EXPECT_EQ(p.flags & 1u, 1u);
        p.linked_id = cID(7001, 8);
        // Since this sets the count again during priming, the final 0 shows that the refresh
        // clears it after the primer has returned.
        e->pending = 1;  // a primer may report the selection itself
        return 1;
    };
    e->pending = 1;
    e->RefreshNDS();
    EXPECT_EQ(ui.GetContext(21), cID(7001, 8));
    EXPECT_TRUE(ui.IsContextSet(21));
    EXPECT_EQ(e->pending, 0);
}

TEST_F(Refresh, TargetsAreDriven) {
    BoundElement* target = Make(9);
    // Takes the target through its own first refresh, which also gives it the linked field (7001,
    // 12).
    target->RefreshNDS();
    for (const bool drive : {false, true}) {
        SCOPED_TRACE(drive);
        BoundElement* e = Make(drive ? 2 : 1);
        uint8_t b[48] = {};
        BPC_PutU32(b, kContext | (kField << 6));
        // Bit 11 of the word at offset 4 turns driving on; the target's id at offset 20 is not
        // enough by itself.
        BPC_PutU32(b + 4, drive ? 1u << 11 : 0u);  // key bit 29
        BPC_PutU32(b + 20, cID(RecordingElement::KIND, 9).GetValue());
        e->GetNDSID().SetFromNodeHeader(b);
        Unflag(target);
        // The target's own refresh left the same id that driving would write, so it must be
        // emptied for the check to mean anything.
        target->SetLinkedField(cID());
        e->RefreshNDS();
        EXPECT_EQ(target->GetLinkedField(), drive ? cID(7001, 12) : cID());
        EXPECT_EQ(Flagged(target, cUI_Base::EF_NEEDS_REFRESH | cUI_Base::EF_PRIMED), drive);
    }
    // Select boxes drive their target without the bit.
    BoundElement* box = Make(3, kField, 0, UILIB_TYPEID::PCSelectBox);
    uint8_t b[48] = {};
    BPC_PutU32(b, kContext | (kField << 6));
    BPC_PutU32(b + 20, cID(RecordingElement::KIND, 9).GetValue());
    box->GetNDSID().SetFromNodeHeader(b);
    Unflag(target);
    box->RefreshNDS();
    // The box's linked id replaces the source the target got from its own primer, (7001, 99), and
    // also becomes its linked value.
    EXPECT_EQ(target->GetNDSID().GetSourceID(), cID(7001, 12));
    EXPECT_EQ(target->GetNDSID().GetLinkedValue(), cID(7001, 12).GetValue());
}

TEST_F(Refresh, SubmissionFields) {
    // Flag 0x400 makes this a submission: the request carries 1, and the primer's selection index
    // 4 becomes the element's data index.
    stores.field_flags[kField] = 0x400;
    BoundElement* e = Make(1);
    EXPECT_EQ(e->RefreshNDS(), 1);
    EXPECT_EQ(stores.submits, (std::vector<int32_t>{1}));
    EXPECT_EQ(e->GetDataIndex(), 4);
    EXPECT_TRUE(Flagged(e, cUI_Base::EF_PRIMED));
    EXPECT_FALSE(Flagged(e, cUI_Base::EF_NEEDS_REFRESH));
    EXPECT_EQ(e->text, "");  // submissions set no text
}

TEST_F(Refresh, StoreFieldsFillTheStore) {
    stores.field_flags[kField] = 0x1000;
    BoundElement* e = Make(1);
    e->with_store = true;
    // The store has to be created before the refresh, since the primer below fills its id list and
    // typed part.
    ASSERT_EQ(e->store.Create_Store(cNDS_Base_Store::ID), 1);
    stores.store_primer = [](cNDS_Store* store) {
        store->Clear();
        cBPC_Filter<cID>* ids = store->Get_ID_List();
        ids->Resize(4);
        for (uint16_t i = 1; i <= 4; ++i) ids->Add(cID(7001, i));
        // Rows count from 0, so row 2 is the third id added. That is why the linked field becomes
        // (7001, 3) and the data index 2.
        store->GetTyped()->Set_Select_Row(2);
        return 1;
    };
    EXPECT_EQ(e->RefreshNDS(), 1);
    EXPECT_EQ(stores.store_primes, 1);
    EXPECT_TRUE(stores.submits.empty());  // store fields take no value
    EXPECT_EQ(e->GetDataIndex(), 2);
    EXPECT_EQ(e->GetLinkedField(), cID(7001, 3));
    EXPECT_FALSE(Flagged(e, cUI_Base::EF_NEEDS_REFRESH));
    // A store element of a plain field is left alone.
    stores.field_flags[kField] = 0;
    Unflag(e);
    // Only the refresh flag is set again, so the element is due; the unchanged store count shows
    // that a plain field does not fill the store.
    e->SetElementFlags(e->GetElementFlags() | cUI_Base::EF_NEEDS_REFRESH);
    EXPECT_EQ(e->RefreshNDS(), 1);
    EXPECT_EQ(stores.store_primes, 1);
}

}  // namespace KT_UNITY_FILE
}  // namespace
