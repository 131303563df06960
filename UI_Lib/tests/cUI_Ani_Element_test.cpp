/** @file cUI_Ani_Element_test.cpp Element and text commands: parents, activity, clicks, focus, list index, texts. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UI_AniFixture.h"
#include "WB_AniStreamWriter.h"
#include "cUI_Ani_Activate.h"
#include "cUI_Ani_ActivatePos.h"
#include "cUI_Ani_Clickable.h"
#include "cUI_Ani_GlobalClickable.h"
#include "cUI_Ani_Index.h"
#include "cUI_Ani_SetFocus.h"
#include "cUI_Ani_Set_BMP.h"
#include "cUI_Ani_Set_Char.h"
#include "cUI_Ani_Set_Child.h"
#include "cUI_Ani_Set_Layer.h"
#include "cUI_Ani_Set_Parent.h"
#include "cUI_Ani_Text_Set.h"
#include "cUI_Text.h"
#include "cUI_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Fixture on top of AniCommandTest with two more targets beside the base's `element`: a plain
// element and a text. A command is either read from bytes or built by hand and joined to the
// sequence, then run directly. The tests look at the target and at the clock, which tells whether
// the command acted: it jumps to the window's end if so and otherwise stays put.
class ElementCommands : public AniCommandTest {
protected:
    void SetUp() override {
        AniCommandTest::SetUp();
        // A library-wide switch that one of the commands clears, so it is set to 1 before the test
        // and again after it, to keep tests independent of their order.
        UI_GlobalClickable = 1;
        other = Add(new cUI_Base(), cID(UILIB_TYPEID::Geometry, 9));
        text = Add(new cUI_Text(), cID(UILIB_TYPEID::Text, 12));
    }
    void TearDown() override {
        UI_GlobalClickable = 1;
        AniCommandTest::TearDown();
    }
    // The command joins the sequence with its window; the clock stands at the window's start.
    template <class T>
    T* Join(T* command, int16_t start = 40, int16_t end = 60) {
        // Adding the command ties it to the sequence, through which it finds its element, the
        // scene and the clock. With the clock on the window's start, a later time of 40 means no
        // action and 60 means done.
        command->SetTimes(start, end);
        sequence.AddCommand(command);
        sequence.SetClock(static_cast<float>(start));
        return command;
    }
    // Positions on screen are worked out by the tree update and not by the setters, so it has to
    // run before GetPosition() is read.
    static void Update(cUI_Base* top) { top->UpdateTree(0, nullptr, nullptr, nullptr, nullptr); }

    // Belong to the scene once added; the tests find them by the IDs given in SetUp().
    cUI_Base* other = nullptr;
    cUI_Text* text = nullptr;
};
}  // namespace

TEST_F(ElementCommands, ReparentingKeepsTheScreenPlace) {
    other->SetLocalPositionIfChanged(ZVec3f{400, 300, 0});
    element->SetLocalPositionIfChanged(ZVec3f{150, 120, 0});
    // Both elements are still roots here and need their own update, since keeping the screen place
    // depends on where each of them stands before the change.
    Update(other);
    Update(element);
    auto* parent = dynamic_cast<cUI_Ani_Set_Parent*>(
        ReadOne(WB_BuildAniCommand(40, 60, 5, cUI_Ani_Set_Parent::CODE, WB_AniWordPayload(other->GetElementID().GetValue()))));
    ASSERT_NE(parent, nullptr);
    sequence.SetClock(40);
    parent->Run(40, 1);
    EXPECT_EQ(element->GetParent(), other);
    // Updating the new parent reaches the element too, now as its child. The unchanged 150, 120
    // proves that its local position was converted, not carried over.
    Update(other);
    EXPECT_FLOAT_EQ(element->GetPosition().x, 150.0f);
    EXPECT_FLOAT_EQ(element->GetPosition().y, 120.0f);
    EXPECT_FLOAT_EQ(sequence.GetTime(), 60.0f);

    // A parent that is not there: nothing, and the clock is left for the next step.
    parent->target = cID(UILIB_TYPEID::Geometry, 77);
    sequence.SetClock(41);
    parent->Run(41, 1);
    EXPECT_EQ(element->GetParent(), other);
    EXPECT_FLOAT_EQ(sequence.GetTime(), 41.0f);

    // A child is taken and placed at its local position.
    const float at[3] = {-20, 35, 1};
    auto* child = dynamic_cast<cUI_Ani_Set_Child*>(
        ReadOne(WB_BuildAniCommand(40, 60, 5, cUI_Ani_Set_Child::CODE, WB_AniSetChildPayload(text->GetElementID().GetValue(), at))));
    ASSERT_NE(child, nullptr);
    // The direction is reversed here: the sequence's own element becomes the parent, and the
    // payload's position is taken as local to it.
    child->Run(40, 1);
    EXPECT_EQ(text->GetParent(), element);
    EXPECT_EQ(text->GetLocalPosition(), (ZVec3f{-20, 35, 1}));
}

TEST_F(ElementCommands, IndexStepsAcrossBothEndsOfTheList) {
    struct Case {
        uint16_t kind;
        int32_t count, index;
        int16_t step;
        int32_t expected;
        bool wrapped;
    };
    // Count 4, index 3, step 1 runs off the end and lands on 0; index 0, step -1 lands on 3. Count
    // 3, index 1, step -6 gives 0 and not the 1 that a plain modulo would give. Step 999 goes to
    // the first item without counting as a wrap. An empty list stays at 0 and does count as one,
    // and an element that is no list keeps its index.
    const std::vector<Case> cases = {
        {UILIB_TYPEID::PCSpreadSheet, 4, 3, 1, 0, true},   {UILIB_TYPEID::PCSelectBox, 4, 1, 2, 3, false},
        {UILIB_TYPEID::PCScrollBar, 4, 0, -1, 3, true},    {UILIB_TYPEID::Graph3D, 4, 2, -2, 0, false},
        {UILIB_TYPEID::PCSpreadSheet, 4, 2, 999, 0, false}, {UILIB_TYPEID::PCSelectBox, 5, 4, 0, 4, false},
        {UILIB_TYPEID::PCSelectBox, 0, 0, 1, 0, true},     {UILIB_TYPEID::PCScrollBar, 3, 1, -6, 0, true},
        {UILIB_TYPEID::Geometry, 4, 2, 1, 2, false},
    };
    for (const Case& c : cases) {
        for (int16_t restart : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.kind << " " << c.index << "+" << c.step << " restart " << restart);
            cUI_Base* list = Add(new cUI_Base(), cID(c.kind, 30));
            // A sequence of its own for each list, because the command works on the element its
            // sequence belongs to.
            cUI_Ani_Sys local;
            local.SetElement(list);
            // For a list element the data result serves as the number of items, and the list data
            // as the current index.
            list->SetDataResult(c.count);
            list->SetListData(c.index);
            list->SetElementFlags(0);
            auto* index = new cUI_Ani_Index();
            index->step = c.step;
            index->restart = restart;
            index->SetTimes(40, 60);
            local.AddCommand(index);
            local.SetClock(40);
            index->Run(40, 1);
            EXPECT_EQ(list->GetDataIndex(), c.expected);
            // With the restart flag the sequence starts over until a pass wraps.
            const float clock = restart != 0 && !c.wrapped ? 0.0f : 60.0f;
            EXPECT_FLOAT_EQ(local.GetTime(), clock);
            // For an element that is no list the index never moves, yet with the restart flag it
            // is still primed.
            const bool moved = c.kind != UILIB_TYPEID::Geometry || restart != 0;
            EXPECT_EQ((list->GetElementFlags() & cUI_Base::EF_PRIMED) != 0, moved);
            // The 3D graph is refreshed for a step back or for 999 but not for an ordinary step
            // forward; the other list kinds are refreshed whatever the step.
            const bool refresh = moved && (c.kind != UILIB_TYPEID::Graph3D || c.step < 0 || c.step == 999);
            EXPECT_EQ((list->GetElementFlags() & cUI_Base::EF_NEEDS_REFRESH) != 0, refresh);
            // The list was added last, so pop_back() removes exactly this one. It must leave the
            // scene before it is deleted, or the scene would keep a pointer to freed memory.
            scene.GetElements().pop_back();
            delete list;
        }
    }
}

TEST_F(ElementCommands, SetCharAppendsDeletesAndClearsWithinItsLimits) {
    const std::string long_text(300, 'w');
    struct Case {
        const char* name;
        std::string before;
        bool has_text;
        std::string added;
        bool del, clear;
        std::string after;
    };
    // Appending cuts the result to 8 characters: 9876543 plus 21 becomes 98765432, and a text of
    // 300 is cut to its first 8. A text that was empty takes the addition whole, up to 263
    // characters. Clear wins over delete, and delete wins over append; clearing leaves a single
    // blank, not an empty text.
    const std::vector<Case> cases = {
        {"append", "9876543", true, "21", false, false, "98765432"},
        {"append at the limit", "98765432", true, "1", false, false, "98765432"},
        {"append to nothing", "", true, "abc", false, false, "abc"},
        {"append nothing", "abc", false, "", false, false, "abc"},
        {"long text appended to nothing", "", true, long_text, false, false, long_text.substr(0, 263)},
        {"append to a long text", long_text, true, "q", false, false, "wwwwwwww"},
        {"delete", "xyz", false, "", true, false, "xy"},
        {"delete on nothing", "", false, "", true, false, ""},
        {"delete wins over append", "xyz", true, "k", true, false, "xy"},
        {"clear", "hello", true, "k", true, true, " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cUI_Text* t = Add(new cUI_Text(), cID(UILIB_TYPEID::Text, 40));
        // With nothing to start from, the text is left as constructed instead of being set to an
        // empty string.
        if (!c.before.empty()) t->SetText(c.before.c_str());
        auto* set = Join(new cUI_Ani_Set_Char());
        set->target = t->GetElementID();
        set->text = c.added;
        set->has_text = c.has_text;
        set->delete_last = c.del;
        set->clear = c.clear;
        set->Run(40, 1);
        EXPECT_EQ(t->GetText(), c.after);
        // The window ends in each of these cases, even when the text did not change, as for a
        // delete on an empty text.
        EXPECT_FLOAT_EQ(sequence.GetTime(), 60.0f);
        scene.GetElements().pop_back();
        delete t;
    }
    // Only text IDs are taken; a missing text leaves the clock alone.
    auto* set = Join(new cUI_Ani_Set_Char());
    set->has_text = true;
    set->text = "z";
    set->target = cID(UILIB_TYPEID::Geometry, 9);
    set->Run(40, 1);
    set->target = cID(UILIB_TYPEID::Text, 99);
    set->Run(40, 1);
    EXPECT_FLOAT_EQ(sequence.GetTime(), 40.0f);
}

TEST_F(ElementCommands, ActivateAnswersStopOnlyForItsOwnElementByID) {
    struct Case {
        const char* name;
        cID target;
        int16_t value;
        int changed;  // 0 none, 1 own, 2 the other
        int32_t result;
    };
    const cID own = element->GetElementID();
    // An element switched by its own ID answers stop, while the same element reached through an
    // empty ID lets the sequence go on, although the effect on it is the same.
    const std::vector<Case> cases = {
        {"own by ID", own, 0, 1, cUI_Ani::RESULT_STOP},
        {"own by no ID", cID(), 0, 1, cUI_Ani::RESULT_GO_ON},
        {"another", cID(UILIB_TYPEID::Geometry, 9), 0, 2, cUI_Ani::RESULT_GO_ON},
        {"missing", cID(UILIB_TYPEID::Geometry, 55), 0, 0, cUI_Ani::RESULT_GO_ON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start switched on in each case, so whichever is off afterwards was changed by this
        // run.
        element->SetActive(1);
        other->SetActive(1);
        // Earlier commands stay in the sequence, but they do not interfere because Run() is called
        // on the new one directly.
        auto* activate = Join(new cUI_Ani_Activate());
        activate->target = c.target;
        activate->value = c.value;
        EXPECT_EQ(activate->Run(40, 1), c.result);
        EXPECT_EQ(element->IsActive(), c.changed != 1);
        EXPECT_EQ(other->IsActive(), c.changed != 2);
        // Instant in every case.
        EXPECT_FLOAT_EQ(sequence.GetTime(), 60.0f);
    }
    // At a position: switched on and placed on screen.
    const float at[3] = {320, 180, 0};
    auto* placed = dynamic_cast<cUI_Ani_ActivatePos*>(ReadOne(WB_BuildAniCommand(
        40, 60, 5, cUI_Ani_ActivatePos::CODE, WB_AniActivatePosPayload(other->GetElementID().GetValue(), 1, at))));
    ASSERT_NE(placed, nullptr);
    // Switched off first, so the check that it is on proves the command did it.
    other->SetActive(0);
    EXPECT_EQ(placed->Run(40, 1), cUI_Ani::RESULT_GO_ON);
    EXPECT_TRUE(other->IsActive());
    EXPECT_EQ(other->GetLocalPosition(), (ZVec3f{320, 180, 0}));
}

TEST_F(ElementCommands, OutsideMenusTheGatedCommandsDoNothingAtAll) {
    std::vector<cUI_Ani*> gated;
    // The value keeps its default, which switches the target off, as the run in the menu state at
    // the end shows.
    auto* activate = new cUI_Ani_Activate();
    activate->target = other->GetElementID();
    gated.push_back(activate);
    auto* placed = new cUI_Ani_ActivatePos();
    // Without a target ID the command means the sequence's own element, so a run outside menus
    // that slipped through would move `element` off 0, 0, 0.
    placed->position = ZVec3f{5, 5, 5};
    gated.push_back(placed);
    auto* clickable = new cUI_Ani_Clickable();
    clickable->value = 1;
    gated.push_back(clickable);
    gated.push_back(new cUI_Ani_GlobalClickable());
    auto* index = new cUI_Ani_Index();
    index->step = 1;
    index->restart = 1;
    gated.push_back(index);
    auto* set = new cUI_Ani_Set_Char();
    set->target = text->GetElementID();
    set->clear = true;
    gated.push_back(set);
    text->SetText("kept");
    // The index command needs a list kind to act on, so the element is turned into a select box
    // with three items, standing on item 1.
    element->SetElementID(cID(UILIB_TYPEID::PCSelectBox, 5));
    element->SetDataResult(3);
    element->SetListData(1);
    element->SetActive(1);
    other->SetActive(1);
    // Taken after the setup above, so that any difference later comes from the commands.
    const uint32_t flags = element->GetElementFlags();
    for (cUI_Ani* command : gated) Join(command);
    // State 0 and both neighbours of the menu state 3, which would expose a comparison by range
    // where an exact match is meant.
    for (uint32_t state : {0u, 2u, 4u}) {
        ui.SetState(state);
        for (cUI_Ani* command : gated) {
            SCOPED_TRACE(testing::Message() << "state " << state << " code " << int(command->GetTypeCode()));
            // Set again for each command, so that one moving the clock cannot hide behind the run
            // before it.
            sequence.SetClock(40);
            EXPECT_EQ(command->Run(40, 1), cUI_Ani::RESULT_GO_ON);
            EXPECT_FLOAT_EQ(sequence.GetTime(), 40.0f);
        }
    }
    EXPECT_TRUE(other->IsActive());
    EXPECT_EQ(element->GetLocalPosition(), (ZVec3f{0, 0, 0}));
    EXPECT_EQ(element->GetElementFlags(), flags);
    EXPECT_EQ(element->GetDataIndex(), 1);
    EXPECT_EQ(UI_GlobalClickable, 1u);
    EXPECT_EQ(text->GetText(), "kept");
    // In state 3 the same commands act.
    ui.SetState(cUI_System::STATE_MENUS);
    for (cUI_Ani* command : gated) command->Run(40, 1);
    EXPECT_FALSE(other->IsActive());
    EXPECT_EQ(UI_GlobalClickable, 0u);
    EXPECT_NE(element->GetElementFlags() & cUI_Base::EF_CLICKABLE, 0u);
    // From 1 a step of 1 leads to 2, still inside the three items, so nothing wraps.
    EXPECT_EQ(element->GetDataIndex(), 2);
    EXPECT_EQ(text->GetText(), " ");
}

TEST_F(ElementCommands, ClickableFocusLayerAndBitmap) {
    // The value 3 has bit 0 set and makes the element clickable; the 2 used afterwards has it
    // clear and takes the flag away, although it is not zero.
    auto* clickable = dynamic_cast<cUI_Ani_Clickable*>(ReadOne(WB_BuildAniCommand(
        40, 60, 5, cUI_Ani_Clickable::CODE, WB_AniTargetValuePayload(other->GetElementID().GetValue(), 3))));
    ASSERT_NE(clickable, nullptr);
    clickable->Run(40, 1);
    EXPECT_NE(other->GetElementFlags() & cUI_Base::EF_CLICKABLE, 0u);
    clickable->value = 2;  // bit 0 only
    clickable->Run(40, 1);
    EXPECT_EQ(other->GetElementFlags() & cUI_Base::EF_CLICKABLE, 0u);

    cUI_Ani* focus = ReadOne(WB_BuildAniCommand(40, 41, 4, cUI_Ani_SetFocus::CODE, WB_AniWordPayload(text->GetElementID().GetValue())));
    sequence.SetClock(40);
    focus->Run(40, 1);
    // The command does not move the focus itself: it passes a request for the element to the scene
    // link, and the window then ends at 41.
    ASSERT_EQ(link.focus_requests.size(), 1u);
    EXPECT_EQ(link.focus_requests[0], text);
    EXPECT_FLOAT_EQ(sequence.GetTime(), 41.0f);
    // An ID with item 0 names no element, so the number of requests stays at one.
    dynamic_cast<cUI_Ani_SetFocus*>(focus)->target = cID(UILIB_TYPEID::Text, 0);
    focus->Run(40, 1);
    EXPECT_EQ(link.focus_requests.size(), 1u);

    // The upper half of the word is filled to show that it is ignored: 0xFFFF0007 sets anchor 7.
    cUI_Ani* layer = ReadOne(WB_BuildAniCommand(40, 60, 1, cUI_Ani_Set_Layer::CODE, WB_AniWordPayload(0xFFFF0007u)));
    layer->Run(40, 1);
    EXPECT_EQ(element->GetAnchor(), 7u);
    EXPECT_EQ(cUI_Ani_Set_Layer().anchor, 5);

    // A bitmap only for pictures; a resource that is not there empties the picture and still ends the window.
    cUI_Ani* bitmap = ReadOne(WB_BuildAniCommand(40, 60, 6, cUI_Ani_Set_BMP::CODE, WB_AniWordPayload(0x00030063u)));
    sequence.SetClock(40);
    bitmap->Run(40, 1);
    // The sequence's element is not a picture, so the command does nothing and the clock stays.
    EXPECT_FLOAT_EQ(sequence.GetTime(), 40.0f);
    auto* picture = Add(new cUI_Texture(), cID(UILIB_TYPEID::Texture, 14));
    cUI_Ani_Sys own;
    own.SetElement(picture);
    // The command read above belongs to the fixture's sequence, so a clone is added to the
    // picture's sequence and not the same object to both.
    cUI_Ani* copy = bitmap->Clone();
    own.AddCommand(copy);
    own.SetClock(40);
    copy->Run(40, 1);
    EXPECT_FLOAT_EQ(own.GetTime(), 60.0f);
}

TEST_F(ElementCommands, TextSetBlanksWhatTheFileGaveAndWarnsOnOtherElements) {
    // The size is stored in hundredths, so 0.75 is read as 75 and handed to the text as 0.75
    // again.
    const std::vector<uint8_t> payload = WB_AniTextSetPayload(0.75f, 0, 0, 2, true, 1);
    auto* set = dynamic_cast<cUI_Ani_Text_Set*>(ReadOne(WB_BuildAniCommand(40, 41, 5, cUI_Ani_Text_Set::CODE, payload)));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->size_hundredths, 75u);
    EXPECT_EQ(set->text, "Not Def");
    // On an element that is no text: the warning, no change, no clock.
    sequence.SetClock(40);
    EXPECT_EQ(set->Run(40, 1), cUI_Ani::RESULT_GO_ON);
    EXPECT_FLOAT_EQ(sequence.GetTime(), 40.0f);

    cUI_Ani_Sys on_text;
    on_text.SetElement(text);
    cUI_Ani* copy = set->Clone();
    on_text.AddCommand(copy);
    text->SetText("Tuesday");
    // Cleared after SetText(), so that the matrix flag below comes from the command.
    text->SetChangeFlags(0);
    on_text.SetClock(40);
    EXPECT_EQ(copy->Run(40, 1), cUI_Ani::RESULT_GO_ON);
    // The text held by the command, "Not Def", does not reach the screen; a blank replaces the old
    // one, while alignment, mode and size are applied as given.
    EXPECT_EQ(text->GetText(), " ");
    EXPECT_EQ(text->GetAlignmentMode(), 2);
    EXPECT_NE(text->GetChangeFlags() & cUI_Base::CH_MATRIX, 0u);
    EXPECT_EQ(text->GetTextMode(), 1);
    EXPECT_FLOAT_EQ(text->GetTextSize(), 0.75f);
    EXPECT_FLOAT_EQ(on_text.GetTime(), 41.0f);
    // A single blank is the one text shown as given.
    dynamic_cast<cUI_Ani_Text_Set*>(copy)->text = " ";
    copy->Run(40, 1);
    EXPECT_EQ(text->GetText(), " ");
    // Without an element the sequence reports an error.
    cUI_Ani_Sys detached;
    cUI_Ani* lone = set->Clone();
    detached.AddCommand(lone);
    EXPECT_EQ(lone->Run(40, 1), cUI_Ani::RESULT_ERROR);
}

TEST_F(ElementCommands, TextsByIndexResolveOnlyWithAnElement) {
    cUI_Ani_Text_Set set;
    set.SetSequence(&sequence);
    const std::vector<uint8_t> payload = WB_AniTextSetPayload(1, 0, 200, 0, false, 0);
    cBPC_Reader reader(payload.data(), payload.size());
    // Here the sequence does have an element, so the index is looked up; as 200 is not in the
    // scene, a fixed replacement text is stored.
    set.Read(cUI_AniHeader{}, reader);
    // The scene has no such string.
    EXPECT_EQ(set.text, "Not Localised");
    // With no element behind the sequence the string index cannot be resolved, so the command ends
    // up without a text. The rest of the payload, such as the target, is still read.
    cUI_Ani_Sys detached;
    cUI_Ani_Set_Char append;
    append.SetSequence(&detached);
    const std::vector<uint8_t> word = WB_AniSetCharPayload(text->GetElementID().GetValue(), 3, false, false);
    cBPC_Reader second(word.data(), word.size());
    append.Read(cUI_AniHeader{}, second);
    EXPECT_FALSE(append.has_text);
    EXPECT_EQ(append.target, text->GetElementID());
}

TEST_F(ElementCommands, TargetUpkeepByClass) {
    const cID from(UILIB_TYPEID::Geometry, 9);
    const cID to(UILIB_TYPEID::Geometry, 10);
    struct Case {
        // Points at commands on the stack that belong to no sequence, so these three operations
        // must work on the target field alone.
        cUI_Ani* command;
        bool replaces, swaps;
    };
    cUI_Ani_Set_Parent parent;
    cUI_Ani_Set_Child child;
    cUI_Ani_Activate activate;
    cUI_Ani_ActivatePos placed;
    cUI_Ani_Clickable clickable;
    cUI_Ani_Set_Char set_char;
    cUI_Ani_SetFocus focus;
    // Replacing and swapping are separate abilities: the parent command follows a replaced ID but
    // ignores a swap, and the focus command ignores both.
    const std::vector<Case> cases = {
        {&parent, true, false}, {&child, true, true},     {&activate, true, true}, {&placed, true, true},
        {&clickable, true, true}, {&set_char, true, true}, {&focus, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.command->GetTypeCode()));
        // The focus command is not a cUI_Ani_Targeted and has a target field of its own, hence the
        // two casts, of which one applies to each command.
        auto set = [&](cID id) {
            if (auto* named = dynamic_cast<cUI_Ani_Targeted*>(c.command)) named->target = id;
            if (auto* f = dynamic_cast<cUI_Ani_SetFocus*>(c.command)) f->target = id;
        };
        set(from);
        // Replace and swap both start from `from`, so the target is set again in between; the
        // result of the first would otherwise decide the second.
        c.command->ReplaceTarget(from, to);
        EXPECT_EQ(c.command->GetTargetID(), c.replaces ? to : from);
        set(from);
        c.command->SwapTarget(from, to);
        EXPECT_EQ(c.command->GetTargetID(), c.swaps ? to : from);
        // Item indexes the pool has not handed out become 0; IDs without both halves stay.
        set(cID(UILIB_TYPEID::Geometry, 60000));
        c.command->RemapTarget();
        // Remapping follows the same split as replacing: commands that take part lose the unknown
        // item number, and the focus command keeps 60000.
        EXPECT_EQ(c.command->GetTargetID().GetItemIndex(), c.replaces ? 0 : 60000);
        set(cID(0, 60000));
        c.command->RemapTarget();
        // Here the type half is 0, so the ID is not a full one and is left alone, in contrast to
        // the same item number with a type.
        EXPECT_EQ(c.command->GetTargetID(), cID(0, 60000));
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
