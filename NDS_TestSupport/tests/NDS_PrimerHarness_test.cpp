/** @file NDS_PrimerHarness_test.cpp The harness runs a primer in each mode and reports what a registrar fills. */
#include <gtest/gtest.h>

#include "NDS_PrimerHarness.h"
#include "UIP_ValueFormat.h"
#include "cBPC_Error.h"
#include "cNDS_Store.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Shows the source and store count; on submission marks the text; a range of 12 positions at 5.
int32_t TestPrimer(cNDS_Prime* p) {
    // Puts two inputs into one number so that a test can check both: source item 3 with a store of
    // 2 items gives 3 * 1000 + 2 = 3002, and item 2 with no store gives 2000.
    p->sort_value = static_cast<int32_t>(p->source_id.GetItemIndex()) * 1000 + (p->store != nullptr ? p->store->GetCount() : 0);
    p->text = p->IsSubmission() ? "submitted" : "shown";
    p->linked_id = p->source_id;
    // A row of 0 becomes 5 and other rows are kept, which lets the range test see that the
    // primer's choice came back.
    p->selection_index = p->selection_index == 0 ? 5 : p->selection_index;
    p->second_value = p->step;
    p->colour[1] = 7;
    p->picture.SetIconID(cID(3, 4));
    // The return value shows whether an element reached the primer: 12 with one, 1 without.
    return p->element != nullptr ? 12 : 1;
}

void GoodRegistrar(cNDS_System& n) {
    n.Register_Primer(18, 37, TestPrimer);
    n.Register_Primer(20, 48, TestPrimer);
}
// Fills one slot twice to provoke the duplicate message; the slot still counts once in the report.
void CollidingRegistrar(cNDS_System& n) {
    n.Register_Primer(18, 37, TestPrimer);
    n.Register_Primer(18, 37, TestPrimer);
}

class Harness : public ::testing::Test {
protected:
    // The step registrars and the error object are global, so without this reset a registrar set
    // by one test would still be there in the next.
    void TearDown() override {
        cNDS_System::Clear_Step_Registrars();
        BPC_Error().ResetForTests();
    }
    NDS_PrimerHarness harness;
};

TEST_F(Harness, RunsAPrimerInEachMode) {
    NDS_HarnessCase c;
    c.primer = TestPrimer;
    c.source = cID(7001, 3);
    c.store_kind = cNDS_Base_Store::ID;
    c.items = {cID(7001, 1).GetValue(), cID(7001, 2).GetValue()};
    c.step = 2;
    const NDS_HarnessResult shown = harness.Run(c);
    EXPECT_EQ(shown.result, 12);
    EXPECT_EQ(shown.text, "shown");
    EXPECT_EQ(shown.value, 3002);
    EXPECT_EQ(shown.value_2, 2);
    EXPECT_EQ(shown.linked_id, cID(7001, 3));
    EXPECT_EQ(shown.colour[1], 7);
    EXPECT_EQ(shown.picture.IconID(), cID(3, 4));
    // The case left primed false, so this bit was set on the binding by the run itself.
    EXPECT_TRUE(shown.primed);
    EXPECT_EQ(shown.store_items, (std::vector<uint32_t>{cID(7001, 1).GetValue(), cID(7001, 2).GetValue()}));

    // The same case goes on with its source, store and step, so the value is again 3002. Without
    // the element the primer returns 1.
    c.mode = NDS_HarnessMode::Submission;
    c.with_element = false;
    c.kind = UIP_VALUE_GROUPED;
    const NDS_HarnessResult submitted = harness.Run(c);
    EXPECT_EQ(submitted.result, 1);
    EXPECT_EQ(submitted.flags & 1u, 1u);
    char grouped[32];
    // The expected text comes from the formatter itself, so the test does not depend on how digits
    // are grouped. It also shows that the primer's own "submitted" text was replaced.
    FormatValueText(grouped, sizeof grouped, 3002, UIP_VALUE_GROUPED);
    EXPECT_EQ(submitted.text, grouped);  // the display kind rebuilds the text
    EXPECT_EQ(submitted.source_id, cID(7001, 3));

    c.mode = NDS_HarnessMode::Range;
    c.with_element = true;
    c.row = 0;
    const NDS_HarnessResult range = harness.Run(c);
    EXPECT_EQ(range.result, 12);
    EXPECT_EQ(range.row, 5);
}

TEST_F(Harness, FindsAPrimerByItsSlotThroughTheSteps) {
    // No primer function is set in this case, so Run installs the registered steps and the lookup
    // goes by context and field.
    cNDS_System::Set_Step_Registrar(1, GoodRegistrar);
    NDS_HarnessCase c;
    c.context = 20;
    c.field = 48;
    c.source = cID(7001, 2);
    EXPECT_EQ(harness.Run(c).value, 2000);
    // GoodRegistrar fills field 48 but not 49, so this run finds an empty slot and returns 0.
    c.field = 49;
    EXPECT_EQ(harness.Run(c).result, 0);
}

TEST_F(Harness, ChecksARegistrar) {
    const NDS_PrimerHarness::RegistrarReport good = harness.CheckRegistrar(GoodRegistrar);
    EXPECT_EQ(good.slots, (std::vector<std::pair<int32_t, int32_t>>{{18, 37}, {20, 48}}));
    EXPECT_TRUE(good.messages.empty());
    const NDS_PrimerHarness::RegistrarReport colliding = harness.CheckRegistrar(CollidingRegistrar);
    EXPECT_EQ(colliding.slots.size(), 1u);
    EXPECT_EQ(colliding.messages, std::vector<std::string>{"Register: Primer Function already exists"});
}

}  // namespace KT_UNITY_FILE
}  // namespace
