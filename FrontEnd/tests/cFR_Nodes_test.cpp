/*
 * Tests the flow's nodes and the routing between them. A node carries an ID, a context, a word of
 * flags and a list of outputs; an IF node asks the question at its index, looks for the output
 * whose result equals the answer and goes on to that output's target. Routing either opens a clone
 * of the target on the flow system or, in ProcessCondition, walks the chain of IF nodes and hands
 * back the node it reached. The rest covers the bookmark list with its save record, and the paths
 * and titles of menus.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "DebugCapture.h"
#include "TestFolder.h"
#include "UI_TypeIDs.h"
#include "cBPC_Error.h"
#include "cFR_Base.h"
#include "cFR_Flow.h"
#include "cFR_IF.h"
#include "cFR_Menu.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// The type halves of node IDs. Create_Node takes the same numbers to choose the class, which is
// why the casts further down hold.
constexpr uint16_t kMenu = UILIB_TYPEID::FlowBox;
constexpr uint16_t kIf = UILIB_TYPEID::FlowIf;
constexpr uint16_t kStart = UILIB_TYPEID::FlowStart;
constexpr uint16_t kException = UILIB_TYPEID::FlowException;

// The answers the question of these tests gives, front first; the last one stays.
std::vector<int32_t> g_answers;
// The nodes in the order they were asked, to show who was asked and how often.
std::vector<cFR_IF*> g_asked;
// With {31299, 31299, 3} the first two calls say pending and every later one says 3. An empty list
// answers 0.
int32_t Answer(void*, cFR_IF* node) {
    g_asked.push_back(node);
    const int32_t a = g_answers.empty() ? 0 : g_answers.front();
    if (g_answers.size() > 1) g_answers.erase(g_answers.begin());
    return a;
}

TEST(FlowNodes, ClearLeavesTheFlagsOfTheTableAndKeepsBit31) {
    cFR_IF node;
    // Starts with every bit set, so what Clear leaves standing is told apart from what it takes
    // away.
    node.SetFlags(0xFFFFFFFFu);
    node.Set_ID(cID(kIf, 5));
    node.Set_Context_ID(cID(3, 4));
    node.Set_Question_Index(2);
    node.Set_Flip(1);
    node.Set_Outputs({FR_Output{0, cID(kMenu, 1), 1}});
    node.Clear();
    // By the table of the next test, bits 1, 2, 4, 29 and 30 are return, active, entry pending,
    // blur allowed and re-entry on exit. Bit 31 has no setter there.
    EXPECT_EQ(node.Get_Flags(), (1u << 31) | (1u << 30) | (1u << 29) | (1u << 4) | (1u << 2) | (1u << 1));
    EXPECT_EQ(node.Get_ID(), cID());
    EXPECT_EQ(node.Get_Context_ID(), cID());
    EXPECT_EQ(node.Get_Output_Count(), 0);
    EXPECT_EQ(node.Get_Question_Index(), 0);
    EXPECT_EQ(node.Get_Flip(), 0);

    const FR_Output fresh;
    EXPECT_EQ(fresh.plug, 0);
    EXPECT_EQ(fresh.target, cID());
    // A default of 0 would make an unfilled output match a question that answers 0.
    EXPECT_EQ(fresh.result, -99999);
}

TEST(FlowNodes, SettersKeepTheLowestBitOfTheirOwnFlag) {
    struct Case {
        uint32_t bit;
        void (cFR_Base::*set)(int32_t);
        bool (cFR_Base::*get)() const;
    };
    const Case cases[] = {
        {0, &cFR_Base::Set_Fade, &cFR_Base::Get_Fade},
        {1, &cFR_Base::Set_Return, &cFR_Base::Get_Return},
        {2, &cFR_Base::Set_Active, &cFR_Base::Is_Active},
        {3, &cFR_Base::Set_Finished, &cFR_Base::Is_Finished},
        {4, &cFR_Base::Set_Entry_Pending, &cFR_Base::Is_Entry_Pending},
        {5, &cFR_Base::Set_Dialog, &cFR_Base::Is_Dialog},
        {6, &cFR_Base::Set_Can_Purge, &cFR_Base::Can_Purge},
        {26, &cFR_Base::Set_DisNonSys, &cFR_Base::Get_DisNonSys},
        {27, &cFR_Base::Set_Exception_Menu, &cFR_Base::Is_Exception_Menu},
        {28, &cFR_Base::Set_ShowOnlyMe, &cFR_Base::Get_ShowOnlyMe},
        {29, &cFR_Base::Set_Allow_Blur, &cFR_Base::Get_Allow_Blur},
        {30, &cFR_Base::Set_Allow_Reentry_On_Exit, &cFR_Base::Get_Allow_Reentry_On_Exit},
    };
    // 3 has two bits set. A setter that shifted the whole value would also set the neighbouring
    // flag, so the word must equal exactly one bit. 2 has its lowest bit clear and must clear the
    // flag although it is not zero.
    for (const Case& c : cases) {
        cFR_Start node;
        node.SetFlags(0);
        (node.*c.set)(3);
        EXPECT_EQ(node.Get_Flags(), 1u << c.bit) << c.bit;
        EXPECT_TRUE((node.*c.get)()) << c.bit;
        (node.*c.set)(2);  // even: the bit goes
        EXPECT_EQ(node.Get_Flags(), 0u) << c.bit;
        EXPECT_EQ(node.GetFlags(), node.Get_Flags()) << "the UI sees the same word";
    }
}

TEST(FlowNodes, CopiesTakeTheirKindsFieldsAndLeaveTheContext) {
    cFR_Menu menu;
    menu.Set_ID(cID(kMenu, 244));
    menu.Set_Context_ID(cID(9, 9));
    // Every flag but bit 31; the comparison with the copy masks that bit out as well.
    menu.SetFlags(0x7FFFFFFFu);
    menu.Set_File_Name("home.mnb");
    menu.Set_Menu_Flags(cFR_Menu::MF_RESTART | cFR_Menu::MF_BOOKMARK | (4001u << cFR_Menu::MF_TITLE_SHIFT));
    menu.Get_Overlay().flip_state = 3;
    menu.Get_Overlay().mode = 2;
    menu.Set_Outputs({FR_Output{0, cID(kIf, 7), 1}, FR_Output{1, cID(kMenu, 6), 2}});
    std::unique_ptr<cFR_Base> clone(menu.Clone());
    auto* copy = dynamic_cast<cFR_Menu*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Get_ID(), menu.Get_ID());
    EXPECT_EQ(copy->Get_Flags() & 0x7FFFFFFFu, 0x7FFFFFFFu);
    EXPECT_EQ(copy->Get_Context_ID(), cID()) << "the context is not copied";
    EXPECT_EQ(copy->Get_File_Name(), "home.mnb");
    EXPECT_EQ(copy->Get_Title(), "") << "nor the title";
    // The source was set without the capture bit and the copy has it: cloning adds it, so an
    // opened menu captures whatever its template says.
    EXPECT_EQ(copy->Get_Menu_Flags(), menu.Get_Menu_Flags() | cFR_Menu::MF_CAPTURE);
    EXPECT_EQ(copy->Get_Title_Number(), 4001u);
    EXPECT_EQ(copy->Get_Overlay().flip_state, 3);
    EXPECT_EQ(copy->Get_Overlay().mode, 2);
    EXPECT_EQ(copy->GetScene(), nullptr);
    ASSERT_EQ(copy->Get_Output_Count(), 2);
    // With a shared array, changing or deleting one node would reach into the other.
    EXPECT_NE(&copy->Get_Outputs()[0], &menu.Get_Outputs()[0]) << "its own array";
    EXPECT_EQ(copy->Get_Outputs()[1].target, cID(kMenu, 6));

    cFR_IF question;
    question.Set_ID(cID(kIf, 3));
    question.Set_Question_Index(12);
    question.Set_Flip(1);
    std::unique_ptr<cFR_Base> if_clone(question.Clone());
    auto* if_copy = dynamic_cast<cFR_IF*>(if_clone.get());
    ASSERT_NE(if_copy, nullptr);
    EXPECT_EQ(if_copy->Get_Question_Index(), 12);
    EXPECT_EQ(if_copy->Get_Flip(), 0) << "the flip flag stays";
    EXPECT_TRUE(if_copy->Is_IF());

    cFR_Exception exception;
    exception.Set_ID(cID(kException, 1));
    exception.Set_Title("CoreBusy");
    std::unique_ptr<cFR_Base> ex_clone(exception.Clone());
    EXPECT_EQ(dynamic_cast<cFR_Exception*>(ex_clone.get())->Get_Title(), "CoreBusy");
    EXPECT_FALSE(ex_clone->Is_IF());

    // Assign: cleared first, then the other's base fields; a self-assign changes nothing.
    cFR_Start start;
    start.Set_Context_ID(cID(1, 1));
    // Source and target are of different classes, so only what the base class holds can come
    // across.
    start.Assign(menu);
    EXPECT_EQ(start.Get_ID(), menu.Get_ID());
    EXPECT_EQ(start.Get_Context_ID(), cID());
    EXPECT_EQ(start.Get_Output_Count(), 2);
    // Assign clears its target first. Without a check for itself, the node would wipe its own
    // outputs before copying them.
    start.Assign(start);
    EXPECT_EQ(start.Get_Output_Count(), 2);

    // Is_IF goes by the ID's type half, whatever the class.
    cFR_Start pretender;
    pretender.Set_ID(cID(kIf, 1));
    EXPECT_TRUE(pretender.Is_IF());
}

TEST(FlowNodes, OutputsAreFoundByPlugAndByResultFirstInOrder) {
    cFR_Start node;
    // Plug 2 and result 5 each occur twice with different targets, so a search that did not stop
    // at the first match would return another entry. The last entry keeps its defaults.
    node.Set_Outputs({FR_Output{2, cID(kMenu, 1), 5}, FR_Output{0, cID(kMenu, 2), 5}, FR_Output{2, cID(kMenu, 3), 6},
                      FR_Output{}});
    EXPECT_EQ(node.Find_Output(2)->target, cID(kMenu, 1));
    EXPECT_EQ(node.Find_Output_By_Result(5)->target, cID(kMenu, 1));
    EXPECT_EQ(node.Find_Output_By_Result(-99999), &node.Get_Outputs()[3]) << "an entry never read";
    EXPECT_EQ(node.Find_Output(7), nullptr);
    // No entry has the result 0, and the unfilled one must not count as such.
    EXPECT_EQ(node.Find_Output_By_Result(0), nullptr);
    cID target;
    // This form copies the target out and reports by its return value whether the plug exists.
    EXPECT_TRUE(node.Find_Output(0, target));
    EXPECT_EQ(target, cID(kMenu, 2));
    EXPECT_FALSE(node.Find_Output(9, target));
}

// Nodes are made through the flow and found again by ID. The tests keep plain pointers to them and
// delete none.
class FlowRouting : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        // Answers and asked nodes are file-wide, so whatever an earlier test left there has to go.
        g_answers.clear();
        g_asked.clear();
    }
    void TearDown() override { EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK) << "the flow raises no error code"; }

    cFR_IF* If(uint16_t number, int32_t question, std::vector<FR_Output> outs) {
        auto* node = static_cast<cFR_IF*>(flow.Create_Node(kIf));
        node->Set_ID(cID(kIf, number));
        node->Set_Question_Index(question);
        node->Set_Outputs(std::move(outs));
        return node;
    }
    cFR_Base* Target(uint16_t kind, uint16_t number) {
        cFR_Base* node = flow.Create_Node(kind);
        node->Set_ID(cID(kind, number));
        return node;
    }
    // Slot 0 is never asked, because index 0 means that a node has no question. Slot 1 answers,
    // and slot 2 is empty to test a missing handler.
    void Questions() { flow.Set_Questions({nullptr, Answer, nullptr}); }

    DebugCapture console;
    cFR_Flow flow;
};

TEST_F(FlowRouting, TheAnswerPicksTheOutputAndOpensItsNode) {
    const char* kOkRoute = "Question has returned a result which is not supported by an IF statement - taking OK route";
    // Process answers 7 when the node has routed, 3 when it can't, and 31299 while the answer is
    // pending. Only a 7 opens a node. In the row "no match: the OK route" the answer 9 fits
    // neither 4 nor 5, so plug 0 is taken and start node 10 opens.
    struct Case {
        const char* what;
        bool table;
        int32_t question;
        std::vector<FR_Output> outs;
        int32_t answer;
        int32_t result;
        uint16_t opened;  // index of the start node opened, 0 none
        const char* printed;
    } cases[] = {
        {"the matching result", true, 1, {{0, cID(kStart, 10), 0}, {1, cID(kStart, 11), 4}}, 4, 7, 11, nullptr},
        {"first of equal results", true, 1, {{1, cID(kStart, 12), 4}, {2, cID(kStart, 11), 4}}, 4, 7, 12, nullptr},
        {"no match: the OK route", true, 1, {{1, cID(kStart, 11), 4}, {0, cID(kStart, 10), 5}}, 9, 7, 10, kOkRoute},
        {"no match and no OK route", true, 1, {{1, cID(kStart, 11), 4}}, 9, 3, 0,
         "Question cannot navigate as it has not got support for the returned result and it has not got an OK/Default "
         "handler either"},
        {"a target not in the system", true, 1, {{0, cID(kStart, 99), 4}}, 4, 3, 0,
         "Node has a connection ID which is not in the system"},
        {"pending", true, 1, {{0, cID(kStart, 10), 0}}, 31299, 31299, 0, nullptr},
        {"no question table yet", false, 1, {{0, cID(kStart, 10), 0}}, 0, 31299, 0, nullptr},
        {"no question index", true, 0, {{0, cID(kStart, 10), 0}}, 0, 3, 0, "Missing Question in Event"},
        {"an empty slot", true, 2, {{0, cID(kStart, 10), 0}}, 0, 3, 0, "cFR_IF :: Process - unhandled question [ 2 ]"},
        {"a slot past the table", true, 40, {{0, cID(kStart, 10), 0}}, 0, 3, 0,
         "cFR_IF :: Process - unhandled question [ 40 ]"},
    };
    for (const Case& c : cases) {
        // Clears nodes, opened menus and question table alike. The row without a table relies on
        // this, since the rows before it set one.
        flow.Clear();
        console.Clear();
        if (c.table) Questions();
        // Start nodes 10 to 12 exist in every row. Number 99 is never made, which gives the row
        // with a missing target.
        for (uint16_t n : {10, 11, 12}) Target(kStart, n);
        cFR_IF* node = If(1, c.question, c.outs);
        // Set on the IF node alone, so the opened node can only have it from there.
        node->Set_Context_ID(cID(50, 7));
        g_answers = {c.answer};
        cFR_Base* out = nullptr;
        EXPECT_EQ(node->Process(out), c.result) << c.what;
        if (c.opened != 0) {
            ASSERT_EQ(flow.Get_System().Count(), 1) << c.what;
            cFR_Base* open = flow.Get_System().Get(0);
            EXPECT_EQ(out, open) << c.what;
            EXPECT_EQ(open->Get_ID(), cID(kStart, c.opened)) << c.what;
            // The node found by ID is the template; opening it directly would let one visit change
            // the next.
            EXPECT_NE(open, flow.Find_Node_By_ID(open->Get_ID())) << c.what << ": a clone is opened";
            EXPECT_EQ(open->Get_Context_ID(), cID(50, 7)) << c.what << ": the IF node's context";
        } else {
            EXPECT_EQ(flow.Get_System().Count(), 0) << c.what;
            EXPECT_EQ(out, nullptr) << c.what;
        }
        if (c.printed != nullptr) {
            EXPECT_TRUE(console.Has(c.printed)) << c.what;
        }
    }
}

TEST_F(FlowRouting, FinishedAndInactiveNodesDoNotAsk) {
    Questions();
    Target(kStart, 10);
    cFR_IF* node = If(1, 1, {{0, cID(kStart, 10), 0}});
    cFR_Base* out = nullptr;
    node->Set_Active(0);
    EXPECT_EQ(node->Process(out), 6);
    // The node is still inactive, but the answer changes from 6 to 7: finished is looked at first.
    node->Set_Finished(1);
    EXPECT_EQ(node->Process(out), 7);
    EXPECT_TRUE(g_asked.empty());
}

TEST_F(FlowRouting, OnTheStackAnIfNodeWaitsWhilePendingThenRoutesAndLeaves) {
    Questions();
    Target(kStart, 10);
    cFR_IF* node = If(1, 1, {{0, cID(kStart, 10), 3}});
    // One answer for each Update: two pending, then 3, which is the result of the only output.
    g_answers = {31299, 31299, 3};
    ASSERT_NE(flow.Get_System().Open_Menu(node, nullptr, cID()), nullptr);
    flow.Get_System().Update();
    flow.Get_System().Update();
    ASSERT_EQ(flow.Get_System().Count(), 1) << "still asking";
    EXPECT_TRUE(flow.Get_System().Get(0)->Is_IF());
    flow.Get_System().Update();
    ASSERT_EQ(flow.Get_System().Count(), 1);
    EXPECT_EQ(flow.Get_System().Get(0)->Get_ID(), cID(kStart, 10)) << "the IF node left, its target opened";
    // Opening the node asks nothing by itself, so three updates make three questions.
    EXPECT_EQ(g_asked.size(), 3u);
}

TEST_F(FlowRouting, TheChainPassesContextAndFlipAndResumesAtThePendingNode) {
    Questions();
    // Built from the end, because each output needs the ID of its target: first leads to last, and
    // last to the menu.
    auto* menu = static_cast<cFR_Menu*>(Target(kMenu, 30));
    cFR_IF* last = If(2, 1, {{0, menu->Get_ID(), 1}});
    cFR_IF* first = If(1, 1, {{0, last->Get_ID(), 1}});
    first->Set_Context_ID(cID(40, 4));
    first->Set_Flip(1);

    // The first node gets 1 and leads on to the second, which gets 31299. The walk stops there and
    // reports pending.
    g_answers = {1, 31299};
    cUI_FlowNode* chosen = nullptr;
    EXPECT_EQ(flow.ProcessCondition(first, chosen), 31299);
    EXPECT_EQ(chosen, last) << "the caller asks the pending node next";
    // The chain opens no clones, so context and flip are written to the nodes of the flow
    // themselves.
    EXPECT_EQ(last->Get_Context_ID(), cID(40, 4));
    EXPECT_EQ(last->Get_Flip(), 1);

    g_answers = {1};
    g_asked.clear();
    // The pending node goes in and the result comes back through the same variable, as a caller
    // that repeats the call until it has an answer would do.
    EXPECT_EQ(flow.ProcessCondition(chosen, chosen), 7);
    EXPECT_EQ(chosen, menu);
    ASSERT_EQ(g_asked.size(), 1u);
    EXPECT_EQ(g_asked[0], last) << "resumed at the pending node, not the first";
    EXPECT_EQ(menu->Get_Context_ID(), cID(40, 4));
    // The flip set on the first node has passed through the second and starts the menu's overlay,
    // turned by 180 degrees.
    EXPECT_EQ(menu->Get_Overlay().flip_state, cFR_Overlay::FLIP_IN);
    EXPECT_EQ(menu->Get_Overlay().flip_angle, 180.0f);
    EXPECT_EQ(flow.Get_System().Count(), 0) << "the chain opens nothing";

    // Two IF nodes that lead to each other end the walk with an error instead of recursing for ever.
    cFR_IF* ping = If(5, 1, {{0, cID(kIf, 6), 1}});
    If(6, 1, {{0, cID(kIf, 5), 1}});
    console.Clear();
    EXPECT_EQ(flow.ProcessCondition(ping, chosen), 3);
    EXPECT_EQ(chosen, nullptr);
    EXPECT_FALSE(console.Get().empty());
    EXPECT_EQ(flow.ProcessCondition(menu, chosen), 3) << "a node that is no IF node";
}

TEST(FlowSelection, BookmarksGoIntoAndComeBackFromTheSaveRecord) {
    BPC_Error().ResetForTests();
    DebugCapture console;
    cFR_Flow flow;
    // The calls go through the base class, the side of the flow that the UI knows.
    cUI_FlowLink& link = flow;
    EXPECT_EQ(link.SelectionAdd(cID(kMenu, 0), cID(1, 1)), -1) << "an index half of 0";
    EXPECT_EQ(link.SelectionAdd(cID(0, 5), cID(1, 1)), -1) << "a type half of 0";
    // Add returns the position of the new pair, so pair i lands at i - 1 and the twelve fill
    // positions 0 to 11.
    for (uint16_t i = 1; i <= 12; ++i) EXPECT_EQ(link.SelectionAdd(cID(kMenu, i), cID(3, i)), i - 1);
    EXPECT_EQ(link.SelectionAdd(cID(kMenu, 13), cID(3, 13)), -1) << "a 13th pair";
    // Kept until the end of the test, where a full record is loaded and then given a count one too
    // high.
    cFR_Selection_List::Record full;
    link.StoreSelection(&full);
    ASSERT_EQ(full.count, 12);
    EXPECT_EQ(link.SelectionRemove(cID(kMenu, 2), cID(3, 2)), 1);
    EXPECT_EQ(link.SelectionRemove(cID(kMenu, 2), cID(3, 2)), 0);
    // Pair 3 stood at position 2; with pair 2 gone from position 1 it moves there.
    EXPECT_EQ(link.SelectionFind(cID(kMenu, 3), cID(3, 3)), 1) << "later pairs move down";

    cFR_Selection_List::Record saved;
    link.StoreSelection(&saved);
    EXPECT_EQ(saved.count, 11);
    EXPECT_EQ(saved.pairs[11].id, cID()) << "the freed slot is zero";
    // Emptied first, so that the pairs found afterwards can only have come from the record.
    flow.Get_Selection().Clear();
    link.LoadSelection(&saved);
    EXPECT_EQ(link.SelectionFind(cID(kMenu, 12), cID(3, 12)), 10);

    // A record from a damaged save: a count outside 0-12 brings no pairs and no read past the pairs.
    for (int32_t count : {-1, 13, 0x7FFFFFFF}) {
        saved.count = count;
        console.Clear();
        link.LoadSelection(&saved);
        EXPECT_EQ(flow.Get_Selection().Get_Count(), 0) << count;
        EXPECT_FALSE(console.Get().empty()) << count;
    }
    // A whole record loads every pair; one more than the list holds takes none.
    link.LoadSelection(&full);
    EXPECT_EQ(flow.Get_Selection().Get_Count(), 12);
    EXPECT_EQ(link.SelectionFind(cID(kMenu, 12), cID(3, 12)), 11);
    // The record is refused as a whole, not cut to the 12 pairs that would fit, and the pairs
    // loaded just before go too.
    full.count = 13;
    link.LoadSelection(&full);
    EXPECT_EQ(flow.Get_Selection().Get_Count(), 0);
    EXPECT_EQ(link.SelectionFind(cID(kMenu, 1), cID(3, 1)), -1);
    // Position 5 holds a valid pair, but a count of 1 ends the record before it.
    saved.count = 1;
    saved.pairs[5] = {cID(kMenu, 9), cID(1, 1)};
    link.LoadSelection(&saved);
    EXPECT_EQ(flow.Get_Selection().Get_Count(), 1);
    EXPECT_EQ(link.SelectionFind(cID(kMenu, 9), cID(1, 1)), -1) << "pairs past the count are not taken";
}

TEST(FlowMenu, ThePathIsBuiltFromTheSettingsInLowerCase) {
    // Folder names come from the three numbers, and a number without a name gives "unknown". Of
    // the menu name only the last part is kept, after a slash or a backslash, and its extension
    // gives way to .mnb: "C:\menus\Club_Select.MNU" becomes club_select.mnb.
    struct Case {
        int32_t platform, quality, language;
        const char* name;
        const char* path;
    } cases[] = {
        {6, 1, 1, "Home", "/game/ui/360/medium/english/home.mnb"},
        {1, 0, 0, "C:\\menus\\Club_Select.MNU", "/game/ui/pc/low/world/club_select.mnb"},
        {7, 2, 7, "sub/dir/Inbox.mnb", "/game/ui/wii/high/dutch/inbox.mnb"},
        {0, 5, 8, "x", "/game/ui/unknown/unknown/unknown/x.mnb"},
        {2, 1, 2, "a", "/game/ui/ps2/medium/french/a.mnb"},
        {3, 1, 3, "a", "/game/ui/psp/medium/german/a.mnb"},
        {4, 1, 4, "a", "/game/ui/ps3/medium/italian/a.mnb"},
        {5, 1, 5, "a", "/game/ui/xbx/medium/spanish/a.mnb"},
        {1, 1, 6, "a", "/game/ui/pc/medium/russian/a.mnb"},
    };
    // The root has capitals and a doubled slash on purpose; the path must come out in lower case
    // with single slashes.
    for (const Case& c : cases)
        EXPECT_EQ(cFR_Menu::Menu_Path("/Game//UI/", c.platform, c.quality, c.language, c.name), c.path) << c.name;
}

// A core string table of `count` texts "s<index>".
void WriteStrings(const TestFolder& folder, int32_t count) {
    // Two files make a table: the texts one after another, and a 32-bit offset for each. "s0" and
    // "s1" take three bytes each with their terminators, so the offsets begin 0, 3, 6.
    std::string text, offsets;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t word[4];
        BPC_PutU32(word, static_cast<uint32_t>(text.size()));
        // The length is given because an offset contains zero bytes, which would end a plain C
        // string early.
        offsets.append(reinterpret_cast<const char*>(word), 4);
        text += "s" + std::to_string(i) + '\0';
    }
    folder.Write("core.sin", text);
    folder.Write("core.sof", offsets);
}

TEST(FlowMenu, TitlesComeFromTheCoreStringsByTheTable) {
    BPC_Error().ResetForTests();
    // The tests put their own tables behind this global pointer, so the former one is put back
    // before the end.
    cKT_Strings* const saved = KT_CoreStrings;
    TestFolder folder;
    // Title 3015 is string 336. A table of 337 strings just holds it, while one of 336 ends at 335
    // and gives the placeholder. The titles expected as a single space are blank by choice, not
    // missing.
    const struct {
        int32_t strings;
        uint32_t title;
        const char* text;
    } cases[] = {
        {502, 3015, "s336"}, {502, 4008, "s447"}, {502, 4009, "s368"}, {502, 4022, "s435"}, {502, 5040, "s501"},
        {337, 3015, "s336"}, {336, 3015, "***NOT LOCALISED***"}, {502, 4016, " "}, {502, 4017, " "},
        {502, 4023, " "},
    };
    for (const auto& c : cases) {
        WriteStrings(folder, c.strings);
        cKT_Strings strings;
        ASSERT_EQ(strings.Initialise(folder.Path("core.sin").c_str()), 1);
        KT_CoreStrings = &strings;
        cFR_Menu menu;
        // The title number sits in the upper bits of the menu flags.
        menu.Set_Menu_Flags(c.title << cFR_Menu::MF_TITLE_SHIFT);
        EXPECT_STREQ(menu.Get_Title_Text(), c.text) << c.title << " of " << c.strings;
    }
    // The table of the last row is already destroyed, so the pointer has to be cleared before
    // another title is read.
    KT_CoreStrings = nullptr;
    // Blank titles and the unknown number 0 need no string table; only a title that names a string
    // can be reported as not localised.
    EXPECT_STREQ(cFR_Menu::Title_Text(4016), " ");
    EXPECT_STREQ(cFR_Menu::Title_Text(4017), " ");
    EXPECT_STREQ(cFR_Menu::Title_Text(0), " ");
    EXPECT_STREQ(cFR_Menu::Title_Text(3015), "***NOT LOCALISED***") << "no strings";
    KT_CoreStrings = saved;

    cFR_Menu menu;
    menu.Set_Menu_Flags(4016u << cFR_Menu::MF_TITLE_SHIFT);
    EXPECT_STREQ(menu.Get_Title_Text(), " ");
}

}  // namespace KT_UNITY_FILE
}  // namespace
