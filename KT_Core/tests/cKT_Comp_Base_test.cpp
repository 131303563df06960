/** @file cKT_Comp_Base_test.cpp The competition flow: node records, plugs, linking through questions and draw lists. */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "KT_CompFakes.h"
#include "cKT_Comp_IF.h"
#include "cKT_Comp_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using namespace comp_test;

// Builds small graphs of competition and question nodes by hand and checks how places flow between
// them. Out-plugs are first linked onto the nodes they point at, then each target turns its
// collected incoming plugs into a draw list, so linking has to finish before building starts. The
// remaining tests load nodes from byte records through a reader and check what is taken over, what
// is refused and where the reader stops. The graph tests share one node table, filled by index,
// against which the plug targets are resolved.
class CompFlow : public CompWorld {
protected:
    void SetUp() override {
        CompWorld::SetUp();
        ASSERT_EQ(nodes.Create(10), BPC_ERR_OK);
    }
    // A node of the kind at its index, its out-plugs as given.
    template <typename Node>
    Node& Add(uint16_t index, std::vector<cKT_Comp_Plug> plugs, uint32_t flags = 0) {
        // The node goes into the table as a raw pointer and the tests do not delete it themselves.
        auto* node = new Node();
        node->Set_ID(std::is_same_v<Node, cKT_Comp_IF> ? If_ID(index) : Comp_ID(index));
        node->Set_Plugs(std::move(plugs));
        node->flags = flags;
        // Add returns a reference, so a fatal ASSERT cannot be used here; a failed insert is
        // reported and the test carries on.
        EXPECT_EQ(nodes.Insert_At(node, index), index);
        return *node;
    }
    static cKT_Comp_Plug Plug(cID target, uint32_t first, uint32_t last, uint32_t kind, uint32_t command = 0) {
        cKT_Comp_Plug plug;
        plug.Set_Node(target);
        plug.Set_First(first);
        plug.Set_Last(last);
        plug.Set_Kind(kind);
        plug.Set_Command(command);
        return plug;
    }
    cKT_Comp_Base& Node(uint16_t index) { return *nodes.Item_At(index); }
    // Matches a part of a line, so the wanted message may have other text around it.
    bool Has_Line(const DebugCapture& capture, const std::string& text) {
        return std::any_of(capture.Get().begin(), capture.Get().end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    cKT_Comp_System nodes;
};

TEST_F(CompFlow, LinkingBuildsDrawListsThroughAQuestionLastLinkedFirst) {
    // League 1 sends its top two straight to cup 5 and places 3-6 through question node 4 (question 17);
    // league 2 sends its winner to cup 5 on a second pass. Node 3 is fed by nobody.
    Add<cKT_Competition>(1, {Plug(Comp_ID(5), 1, 2, 3), Plug(If_ID(4), 3, 6, 5)});
    // Command 2 is what the draw list later shows as a second pass; the plugs of league 1 keep the
    // default 0 and do not.
    Add<cKT_Competition>(2, {Plug(Comp_ID(5), 1, 1, 2, 2)});
    Add<cKT_Competition>(3, {});
    // The high bits 0xFC00 are noise: the draw list must still show question 17. The second
    // out-plug points at node 3, yet node 3 ends up with an empty list, because linking follows
    // the first out-plug of a question node.
    Add<cKT_Comp_IF>(4, {Plug(Comp_ID(5), 0, 0, 0), Plug(Comp_ID(3), 0, 0, 0)}, 0xFC00u | 17u);
    Add<cKT_Competition>(5, {});
    // Each competition is linked before any list is built. Building the cup's list earlier would
    // miss plugs from sources not linked yet. Question node 4 gets no call of its own; it is
    // passed through when league 1 is linked.
    for (uint16_t i : {1, 2, 3, 5}) ASSERT_EQ(Node(i).Link_Plugs(nodes), 1) << i;
    for (uint16_t i : {1, 2, 3, 5}) ASSERT_EQ(Node(i).Build_Draw_List(), 1);

    EXPECT_EQ(Node(3).Get_Plug_Count(), 0);
    EXPECT_EQ(Node(3).Get_Plugs(), nullptr);
    const cKT_Comp_Base& cup = Node(5);
    ASSERT_EQ(cup.Get_Plug_Count(), 3);
    // Building uses up the incoming plugs: they have moved into the draw list, which Get_Plugs now
    // returns.
    EXPECT_TRUE(cup.Get_Incoming_Plugs().empty());
    const cKT_Comp_Plug* draw = cup.Get_Plugs();
    // Linking reached the cup in the order league 1 direct, league 1 through the question, league
    // 2, and the list holds them in reverse. The middle entry names league 1 as its source, not
    // node 4, and keeps the places 3-6 and kind 5 of the league's own plug.
    const struct {
        uint16_t source;
        uint32_t question, first, last, kind;
        bool second_pass;
    } expected[] = {{2, 0, 1, 1, 2, true}, {1, 17, 3, 6, 5, false}, {1, 0, 1, 2, 3, false}};
    for (int32_t i = 0; i < 3; ++i) {
        const auto& e = expected[i];
        EXPECT_EQ(draw[i].Get_Node(), Comp_ID(e.source)) << i;
        EXPECT_EQ(draw[i].Get_Question(), e.question) << i;
        EXPECT_EQ(draw[i].Get_First(), e.first) << i;
        EXPECT_EQ(draw[i].Get_Last(), e.last) << i;
        EXPECT_EQ(draw[i].Get_Kind(), e.kind) << i;
        EXPECT_EQ(draw[i].Is_Second_Pass(), e.second_pass) << i;
    }
    // The search is by kind: 5 matches the entry that came through the question, and no entry has
    // kind 9.
    EXPECT_EQ(cup.Find_Plug(5), &draw[1]);
    EXPECT_EQ(cup.Find_Plug(9), nullptr);
    EXPECT_EQ(Node(3).Find_Plug(0), nullptr);
}

// Each case puts a good plug to node 5 ahead of the broken one. Linking must return 0 at the
// broken plug, keep the good one already delivered and leave later plugs alone.
TEST_F(CompFlow, ABrokenLinkStopsTheNodeAndKeepsWhatItLinked) {
    const struct {
        const char* what;
        std::vector<cKT_Comp_Plug> plugs;
        const char* message;
    } cases[] = {
        {"missing target", {Plug(Comp_ID(5), 1, 1, 0), Plug(Comp_ID(9), 1, 1, 0), Plug(Comp_ID(5), 2, 2, 0)},
         "Cant find a destination from a draw"},
        {"index 0", {Plug(Comp_ID(5), 1, 1, 0), Plug(Comp_ID(0), 1, 1, 0)}, "Cant find a destination from a draw"},
        {"past the end", {Plug(Comp_ID(5), 1, 1, 0), Plug(Comp_ID(60000), 1, 1, 0)},
         "Cant find a destination from a draw"},
        {"question without out-plug", {Plug(Comp_ID(5), 1, 1, 0), Plug(If_ID(6), 1, 1, 0)},
         "Cant find a destination from a draw"},
        {"two questions", {Plug(Comp_ID(5), 1, 1, 0), Plug(If_ID(7), 1, 1, 0)}, "Cant have 2 questions in a row"},
    };
    for (const auto& c : cases) {
        // The cases reuse the same indices, so the table is emptied before the nodes are made
        // again.
        nodes.Delete_All();
        Add<cKT_Competition>(1, c.plugs);
        Add<cKT_Competition>(5, {});
        Add<cKT_Comp_IF>(6, {}, 3);
        // Node 7 leads on to question node 6, which makes the forbidden chain of two questions.
        // Node 6 itself has no out-plug and serves the case before.
        Add<cKT_Comp_IF>(7, {Plug(If_ID(6), 0, 0, 0)}, 4);
        DebugCapture capture;
        EXPECT_EQ(Node(1).Link_Plugs(nodes), 0) << c.what;
        EXPECT_TRUE(Has_Line(capture, c.message)) << c.what;
        // One plug has arrived in every case. In the first case a third, valid plug to node 5
        // follows the broken one, so a size of 2 would mean that linking had gone on after the
        // failure.
        EXPECT_EQ(Node(5).Get_Incoming_Plugs().size(), 1u) << c.what;
    }
}

// In the plug lists the numbers are first place, last place, kind, command, target type and target
// index. Type 1 gives a competition and type 4 a question node, so {2, 9, 5, 2, 1, 7} is places
// 2-9 to competition 7.
TEST_F(CompFlow, AQuestionRecordGivesPlugsAndTheQuestionNumber) {
    // The club count byte of a question node is not a club list.
    const std::string record = Question_Record(4, 0x3FF, {{2, 9, 5, 2, 1, 7}, {1, 1, 0, 0, 4, 8}}) + "tail";
    cBPC_Reader reader = Reader_Of(record);
    cKT_Comp_IF node;
    ASSERT_EQ(node.Load_Binary(reader), 1);
    // The four bytes of "tail" must stay unread, since in a longer stream they would belong to the
    // next record.
    EXPECT_EQ(reader.Position(), record.size() - 4);
    EXPECT_EQ(node.id, If_ID(4));
    EXPECT_EQ(node.Get_Question(), 0x3FFu);
    ASSERT_EQ(node.Get_Plug_Count(), 2);
    const cKT_Comp_Plug& first = node.Get_Plugs()[0];
    EXPECT_EQ(first.Get_Node(), Comp_ID(7));
    EXPECT_EQ(first.Get_First(), 2u);
    EXPECT_EQ(first.Get_Last(), 9u);
    EXPECT_EQ(first.Get_Kind(), 5u);
    EXPECT_EQ(first.Get_Command(), 2u);
    // A freshly loaded plug carries no question number; linking through a question node is what
    // fills it in.
    EXPECT_EQ(first.Get_Question(), 0u);
    EXPECT_EQ(node.Get_Plugs()[1].Get_Node(), If_ID(8));
    node.Clear();
    EXPECT_EQ(node.Get_Question(), 0u);
    EXPECT_EQ(node.Get_Plug_Count(), 0);
    EXPECT_EQ(node.Is_Active(), 1);
}

TEST_F(CompFlow, NodeRecordsCutShortOrDamagedAreRefusedWithoutReadingPastTheirEnd) {
    Rules_Def rules;
    const std::string competition = Competition_Record(3, rules, {7, 8, 9}, {{1, 2, 1, 0, 1, 5}}, {{0, 10, 0x103, 0}});
    const std::string question = Question_Record(4, 12, {{1, 2, 1, 0, 1, 5}});
    // Tries every cut from 0 bytes to one byte short. The id must still be the default one
    // afterwards, even where the cut falls behind the bytes that hold it.
    for (size_t size = 0; size < competition.size(); ++size) {
        cKT_Competition node;
        const std::string cut = competition.substr(0, size);
        cBPC_Reader reader = Reader_Of(cut);
        // Clears the error of the previous cut, so that the file error checked below comes from
        // this load.
        BPC_Error().ResetForTests();
        EXPECT_EQ(node.Load_Binary(reader), 0) << size;
        EXPECT_TRUE(reader.Failed()) << size;
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE) << size;
        EXPECT_EQ(node.id, cID()) << size;
    }
    for (size_t size = 0; size < question.size(); ++size) {
        cKT_Comp_IF node;
        const std::string cut = question.substr(0, size);
        cBPC_Reader reader = Reader_Of(cut);
        EXPECT_EQ(node.Load_Binary(reader), 0) << size;
        EXPECT_EQ(node.Get_Plug_Count(), 0) << size;
    }
    BPC_Error().ResetForTests();
    // Wrong kinds, negative counts, more teams or first-year clubs than a table record holds, a day off the calendar.
    auto with = [](std::string bytes, size_t at, std::string value) { return bytes.replace(at, value.size(), value); };
    Rules_Def too_many = rules;
    too_many.teams = 100;
    // Most entries damage one field of a good record: the two bytes at 36 are the plug count, the
    // byte at 38 the club count. 0xFFFF reads as -1, 0x80 as -128 and 0x64 as 100. Without plugs
    // and clubs the calendar count starts at 40; there 255 entries are announced with 80 bytes
    // behind them. The explicit length of that string keeps its zero bytes.
    const struct {
        const char* what;
        std::string bytes;
        // Chooses the class that does the loading, not the kind of the record; the first two cases
        // set the two against each other.
        bool question;
    } bad[] = {
        {"question read as a competition", question, false},
        {"competition read as a question", competition, true},
        {"negative plug count", with(competition, 36, std::string("\xFF\xFF", 2)), false},
        {"negative club count", with(competition, 38, "\x80"), false},
        {"100 first-year clubs", with(competition, 38, "\x64"), false},
        {"100 teams", Competition_Record(3, too_many, {}, {}, {}), false},
        {"calendar day 733", Competition_Record(3, rules, {}, {}, {{0, 733, 1, 0}}), false},
        {"calendar count past the end", Competition_Record(3, rules, {}, {}, {}).substr(0, 40) + std::string("\xFF\x00\x00\x00", 4) + std::string(80, '\0'), false},
    };
    for (const auto& b : bad) {
        cBPC_Reader reader = Reader_Of(b.bytes);
        std::unique_ptr<cKT_Comp_Base> node;
        if (b.question) node = std::make_unique<cKT_Comp_IF>();
        else node = std::make_unique<cKT_Competition>();
        EXPECT_EQ(node->Load_Binary(reader), 0) << b.what;
        EXPECT_TRUE(reader.Failed()) << b.what;
        BPC_Error().ResetForTests();
    }
}

// Three records lie back to back, so each load must stop exactly at the end of its own. One byte
// too many or too few would spoil the next node.
TEST_F(CompFlow, RecordsShareOneReadPlaceAcrossNodes) {
    Rules_Def rules;
    const std::string bytes = Competition_Record(1, rules, {7, 8, 9, 10}, {{1, 1, 0, 0, 4, 2}}, {}) +
                              Question_Record(2, 5, {{0, 0, 0, 0, 1, 3}}) +
                              Competition_Record(3, rules, {11}, {}, {{0, 20, 0x2, 0}});
    cBPC_Reader reader = Reader_Of(bytes);
    cKT_Competition first;
    cKT_Comp_IF second;
    cKT_Competition third;
    ASSERT_EQ(first.Load_Binary(reader), 1);
    ASSERT_EQ(second.Load_Binary(reader), 1);
    ASSERT_EQ(third.Load_Binary(reader), 1);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(first.Get_Plugs()[0].Get_Node(), If_ID(2));
    EXPECT_EQ(second.Get_Question(), 5u);
    // The club list is returned by pointer and may be null, so this check must stop the test
    // before the next line dereferences it.
    ASSERT_NE(third.Get_Table().Get_First_Year_Clubs(), nullptr);
    EXPECT_EQ(*third.Get_Table().Get_First_Year_Clubs(), std::vector<cID>{Club_ID(11)});
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
