/** @file cKT_Communicator_test.cpp Script files, starting a conversation and its steps over scripts the tests write. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_ScriptFiles.h"
#include "KT_WorldTest.h"
#include "TestFolder.h"
#include "TextFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_System.h"
#include "cKT_Communicator.h"
#include "cKT_Communicator_Deals.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Locale.h"
#include "cKT_NG_Coach_System.h"
#include "cKT_User.h"
#include "cWB_Conversations.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using kt_scripts::Script_Node;

// The tests use this number twice: it picks the script file, and it is the start key that the
// opening node must carry.
constexpr int32_t SCRIPT = 10;
const cID PERSON(KTCORE_TYPEID_Player, 7);

// The stream's value after n more draws from a seed.
int32_t Seed_After(int32_t seed, int32_t draws) {
    // The seed was passed by value, so the game's own stream does not move while the expected
    // value is worked out.
    for (int32_t i = 0; i < draws; ++i) Random_Next_Seed(&seed);
    return seed;
}

// Fixture for the conversation tests. It gives each test a temporary script folder, a core that
// holds the person's feelings, and a communicator. A test writes a script, starts it and answers
// step by step, then reads the lines from the request. The language, paths, random seed and event
// function table are global, so they are set or saved here and put back afterwards.
class Communicator : public world_test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Language 1 selects the .esc extension, which Write_Script uses for its file names, so
        // another value would make the scripts impossible to find.
        KT_Locale().language = 1;
        folder.Write("paths.txt", "[ROOT] <ROOT> /\n");
        ASSERT_EQ(BPC_Paths().Initialise(folder.Path("paths.txt").c_str()), BPC_ERR_OK);
        BPC_Paths().SetRoot((folder.Path() + "/").c_str());
        BPC_Paths().AddPath("[ENGLISH]", "<ENGLISH>", "english/");
        core = std::make_unique<cKT_Core>(KT_Core_Default_Steps());
        saved_seed = Game_Random_Seed;
        // A fixed seed lets a test state exactly how many random numbers a step has drawn, down to
        // none at all.
        Game_Random_Seed = 4242;
        // Tests register their own event functions in this global table, so a full copy is taken
        // to undo that.
        saved_table.assign(KT_Event_Function_Table(), KT_Event_Function_Table() + KT_EVENT_FUNCTION_ROWS);
    }
    void TearDown() override {
        // The table goes back first, so the fakes registered by one test cannot be called in
        // another.
        std::copy(saved_table.begin(), saved_table.end(), KT_Event_Function_Table());
        Game_Random_Seed = saved_seed;
        core.reset();
        BPC_Paths().Clear();
        KT_Locale().language = 1;
        WorldTest::TearDown();
    }

    std::string Script_File_Path(int32_t number) const {
        return cKT_Communicator::Script_Path(BPC_Paths().GetLanguagePath(), 1, number);
    }
    void Write_Script(const std::string& bytes, int32_t number = SCRIPT) const {
        // The file number is the script number plus one, padded to eight digits. For script 10 the
        // sum is 100000011, and dropping its first character leaves 00000011.
        folder.Write("english/scripts/" + std::to_string(100000000 + number + 1).substr(1) + ".esc", bytes);
    }
    int32_t Start(const std::vector<Script_Node>& nodes) {
        // The file is written anew on each call, so a test may start different scripts one after
        // another under the same number.
        Write_Script(kt_scripts::Script_File(nodes));
        return comm.Start_Conversation(SCRIPT, &comm.Request, PERSON);
    }
    // Answers and continues; the request is the communicator's own.
    int32_t Answer(int32_t answer) {
        comm.Request.Chosen_Answer = answer;
        return comm.Continue_Conversation(&comm.Request);
    }
    std::string Line(int32_t i) const { return comm.Request.Lines[i]; }

    void Feel(uint32_t emotion, int32_t level) {
        // The record has the same shape as the conditions a script loads: emotion is 1 and the
        // subject holds the number of the feeling. The target ties it to PERSON, whom the
        // conversation is about.
        Emotion_Entry e;
        e.emotion = 1;
        e.subject = emotion;
        e.target = PERSON.GetValue();
        e.level = level;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_GE(core->emotions.Add(e), 0);
    }
    int32_t Felt(uint32_t emotion) const {
        // The result -1 tells a feeling that was never recorded from one recorded at level 0.
        const int32_t at = core->emotions.Find(emotion, PERSON.GetValue());
        return at >= 0 ? core->emotions[at].level : -1;
    }

    std::unique_ptr<cKT_Core> core;
    cKT_Communicator comm;
    int32_t saved_seed = 0;
    std::vector<KT_Event_Function_Row> saved_table;
};

// Node 0 stays out of every conversation; node 1 starts script SCRIPT.
Script_Node Root() { return Script_Node{.text = "root"}; }

TEST(CommunicatorScripts, PathByLanguage) {
    BPC_Error().ResetForTests();
    // The number is raised by one and padded, so 99 becomes 00000100. A slash at the end of the
    // folder is not doubled, and backslashes turn into slashes. Languages 4 and 7 share the
    // extension isc. Languages 0 and 8 lie outside the known range and give the scripts folder
    // without a file name.
    const struct {
        const char* folder;
        int32_t language;
        int32_t number;
        const char* path;
    } cases[] = {
        {"/data/english", 1, 10, "/data/english/scripts/00000011.esc"},
        {"/data/english/", 1, 0, "/data/english/scripts/00000001.esc"},
        {"/data/french", 2, 10, "/data/french/scripts/00000011.fsc"},
        {"/data/german", 3, 99, "/data/german/scripts/00000100.gsc"},
        {"/data/italian", 4, 10, "/data/italian/scripts/00000011.isc"},
        {"/data/spanish", 5, 10, "/data/spanish/scripts/00000011.ssc"},
        {"/data/russian", 6, 10, "/data/russian/scripts/00000011.rsc"},
        {"/data/dutch", 7, 10, "/data/dutch/scripts/00000011.isc"},
        {"C:\\game\\data\\", 1, 10, "C:/game/data/scripts/00000011.esc"},
        {"/data/english", 0, 10, "/data/english/scripts/"},
        {"/data/english", 8, 10, "/data/english/scripts/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cKT_Communicator::Script_Path(c.folder, c.language, c.number), c.path) << c.language;
}

TEST(CommunicatorScripts, RecordsUnpackBitByBit) {
    // Most fields hold the largest value their bits allow, such as 511 for nine bits or 63 for
    // six. A field read one bit too narrow, or one that spills into its neighbour, then gives a
    // wrong number.
    Script_Node full{.text = "x", .parent = 3, .goto_node = 2, .type = 7, .start_key = 511, .result = 255,
                     .event = 511, .trigger = 63, .deferred = true, .blank = true, .display_1 = 31, .display_2 = 17,
                     .display_flag = 1, .links = {1, 2, 3, 4, 5, 6, 7, 8, 9, 65535}};
    full.conditions[0] = {1023, 127};
    full.conditions[1] = {513, 64};
    full.conditions[2] = {2, 1};
    // The changes 155 and -100 are the two ends of a range of 256 values, which is what eight bits
    // can hold.
    full.effects[0] = {1022, 155};
    full.effects[1] = {5, -100};
    full.effects[2] = {1021, 0};
    // Only the middle condition and the last effect are filled, to show that entries keep their
    // slots and are not moved together.
    Script_Node sparse{.text = "y", .type = 3, .start_key = 1};
    sparse.conditions[1] = {9, 30};
    sparse.effects[2] = {4, -30};

    const std::string full_record = kt_scripts::Node_Record(full, 65535);
    cKT_Communicator_Node n;
    n.Load_From_Binary(reinterpret_cast<const uint8_t*>(full_record.data()));
    EXPECT_EQ(n.Text_Id, 65535);
    EXPECT_EQ(n.Parent, 3);
    EXPECT_EQ(n.Goto, 2);
    EXPECT_EQ(n.Type, 7);
    EXPECT_EQ(n.Start_Key, 511);
    EXPECT_EQ(n.Result, 255);
    EXPECT_EQ(n.Event, 511);
    EXPECT_EQ(n.Trigger, 63);
    EXPECT_EQ(n.Deferred, 1);
    EXPECT_EQ(n.Blank, 1);
    EXPECT_EQ(n.Display_Value_1, 31);
    EXPECT_EQ(n.Display_Value_2, 17);
    EXPECT_EQ(n.Display_Flag, 1);
    EXPECT_EQ(n.Links[9], 65535);
    EXPECT_EQ(n.Count_Links(), 10);
    const int32_t condition_ids[] = {1023, 513, 2}, minimums[] = {127, 64, 1};
    const int32_t effect_ids[] = {1022, 5, 1021}, changes[] = {155, -100, 0};
    for (int32_t i = 0; i < 3; ++i) {
        // The emotion and the decay are not part of the described node. The loader puts the same 1
        // and 2 into each condition in use.
        EXPECT_EQ(n.Conditions[i].emotion, 1u) << i;
        EXPECT_EQ(n.Conditions[i].subject, static_cast<uint32_t>(condition_ids[i])) << i;
        EXPECT_EQ(n.Conditions[i].level, minimums[i]) << i;
        EXPECT_EQ(n.Conditions[i].decay, 2) << i;
        EXPECT_EQ(n.Effects[i].subject, static_cast<uint32_t>(effect_ids[i])) << i;
        EXPECT_EQ(n.Effects[i].level, changes[i]) << i;
    }

    const std::string sparse_record = kt_scripts::Node_Record(sparse, 4);
    // The sparse record goes into the node that held the full one. Anything the loader failed to
    // overwrite, such as the ten links, would still show below.
    n.Load_From_Binary(reinterpret_cast<const uint8_t*>(sparse_record.data()));
    EXPECT_EQ(n.Count_Conditions(), 1);
    EXPECT_FALSE(n.Conditions[0].In_Use());
    EXPECT_EQ(n.Conditions[0].level, 0);
    EXPECT_EQ(n.Conditions[1].level, 30);
    EXPECT_FALSE(n.Effects[0].In_Use());
    EXPECT_EQ(n.Effects[0].level, 0);  // an inactive change is 0, not -100
    EXPECT_EQ(n.Effects[2].level, -30);
    EXPECT_EQ(n.Count_Links(), 0);
}

TEST_F(Communicator, NodesAreListedUnderTheirParentsUpToTwenty) {
    std::vector<Script_Node> nodes{Root(), Script_Node{.text = "parent"}};
    // These are nodes 2 to 23, two more than a parent can list. The node after them has type 3 and
    // belongs to the same parent, but the list is already full.
    for (int32_t i = 0; i < 22; ++i) nodes.push_back(Script_Node{.text = "c", .parent = 1});
    nodes.push_back(Script_Node{.text = "aside", .parent = 1, .type = 3});
    std::string records;
    // The text number is 0 in each record because only the nodes are loaded here, with no text
    // block behind them.
    for (size_t i = 0; i < nodes.size(); ++i) records += kt_scripts::Node_Record(nodes[i], 0);
    // Null data or a count of zero is refused with 0 before any node is built.
    EXPECT_EQ(comm.Load_Nodes(nullptr, 3), 0);
    EXPECT_EQ(comm.Load_Nodes(reinterpret_cast<const uint8_t*>(records.data()), 0), 0);
    ASSERT_EQ(comm.Load_Nodes(reinterpret_cast<const uint8_t*>(records.data()), static_cast<int32_t>(nodes.size())), 1);
    const cKT_Communicator_Node& parent = comm.Nodes[1];
    EXPECT_EQ(parent.Count_Children(), 20);
    // The root and the parent take indexes 0 and 1, so the first child is node 2 and the twentieth
    // is node 21.
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(parent.Children[i], i + 2);
    EXPECT_EQ(comm.Nodes[0].Count_Children(), 0);  // parent 0 is no parent
    // The limit applies to the parent's list only. Nodes beyond it are still loaded and keep their
    // own index.
    EXPECT_EQ(comm.Nodes[24].Index, 24);
}

TEST_F(Communicator, StartShowsTheStartNodeAndItsLinks) {
    // Node 1 carries start key 3 as a decoy. The start has to find the node whose key equals the
    // script number, which is node 2, and not take the first one with any key. The linked nodes
    // supply the two alternative texts.
    const std::vector<Script_Node> nodes{
        Root(),
        Script_Node{.text = "alt one", .start_key = 3},
        Script_Node{.text = "Good morning", .start_key = SCRIPT, .links = {1, 3}},
        Script_Node{.text = "alt two"},
    };
    ASSERT_EQ(Start(nodes), 1);
    EXPECT_EQ(comm.Current, 2);
    EXPECT_EQ(comm.Node_Count, 4);
    EXPECT_EQ(comm.Subject, PERSON);
    EXPECT_EQ(comm.Script_Number, SCRIPT);
    EXPECT_EQ(Line(0), "");
    EXPECT_EQ(Line(1), "Good morning");
    EXPECT_EQ(Line(2), "alt one");
    EXPECT_EQ(Line(3), "alt two");
    EXPECT_EQ(comm.Request.Line_Count, 3);
    EXPECT_EQ(comm.Nothing_To_Show, 0);
    EXPECT_EQ(Game_Random_Seed, 4242);  // starting draws nothing

    // While a conversation runs, a second start is refused with 0 and leaves the first one as it
    // was.
    EXPECT_EQ(comm.Start_Conversation(SCRIPT, &comm.Request, PERSON), 0);  // one at a time
    EXPECT_EQ(comm.Current, 2);
    // Ending frees the nodes and sets Current to 0, which is how an idle communicator is
    // recognised. Ending again finds nothing to do and returns 0.
    comm.End_Conversation();
    EXPECT_EQ(comm.Current, 0);
    EXPECT_TRUE(comm.Nodes.empty());
    EXPECT_EQ(comm.End_Conversation(), 0);
    EXPECT_EQ(comm.Subject, PERSON);  // the subject and the request stay
    EXPECT_EQ(Line(1), "Good morning");
}

TEST_F(Communicator, AMissingScriptOrStartKeyRunsNoConversation) {
    // No file was written for script 55, so the start fails and leaves no script data behind.
    EXPECT_EQ(comm.Start_Conversation(55, &comm.Request, PERSON), 0);
    EXPECT_EQ(comm.Current, 0);
    EXPECT_TRUE(comm.Script_Data.empty());

    // The English file does exist, but language 9 has no extension, so no path can lead to it.
    KT_Locale().language = 9;
    Write_Script(kt_scripts::Script_File({Root(), Script_Node{.text = "a", .start_key = SCRIPT}}));
    EXPECT_EQ(comm.Start_Conversation(SCRIPT, &comm.Request, PERSON), 0);
    KT_Locale().language = 1;

    // The file loads, yet no node has start key 10. The start still returns 1, so only Current
    // being 0 tells the caller that nothing runs, and the next answer is refused.
    ASSERT_EQ(Start({Root(), Script_Node{.text = "a", .start_key = 4}}), 1);
    EXPECT_EQ(comm.Current, 0);
    EXPECT_EQ(Answer(0), 0);
}

TEST_F(Communicator, AnswersFeelingsAndTheEndNodesResult) {
    // The talk runs from the opening in node 1 through answer 2, reply 3 and answer 4 to the end
    // in node 5. Nodes 6 and 7 are other wordings, reached only through links.
    const std::vector<Script_Node> nodes{
        Root(),
        Script_Node{.text = "Opening", .start_key = SCRIPT, .links = {6}},
        [] {
            Script_Node n{.text = "I am sorry", .parent = 1};
            // The change of a chosen answer is taken away from the feeling, so -30 raises it. A
            // reply's change, as in the next node, is added when the reply is shown.
            n.effects[0] = {5, -30};  // answering it raises emotion 5
            return n;
        }(),
        [] {
            Script_Node n{.text = "Fine", .parent = 2, .links = {7}};
            n.effects[0] = {8, 20};  // presenting it makes emotion 8 felt
            return n;
        }(),
        Script_Node{.text = "Goodbye", .parent = 3},
        Script_Node{.text = "end", .parent = 4, .type = 7, .result = 42},
        Script_Node{.text = "Opening, again"},
        Script_Node{.text = "Very well"},
    };
    Feel(5, 140);
    ASSERT_EQ(Start(nodes), 1);
    EXPECT_EQ(comm.Request.Line_Count, 2);
    EXPECT_EQ(Line(2), "Opening, again");

    // The expected draws are repeated on a copy of the seed, in the order in which the
    // conversation makes them. Choosing the node below the answer costs a draw even though there
    // is just one child.
    int32_t seed = 4242;
    Random_Next_Seed(&seed);                                  // the random step below the answer
    const int32_t line_draw = Random_Next_Seed(&seed) % 2;    // the reply's wording
    ASSERT_EQ(Answer(0), 1);
    EXPECT_EQ(Game_Random_Seed, seed);
    EXPECT_EQ(comm.Current, 3);
    EXPECT_EQ(Felt(5), 150);  // 140 + 30, capped
    // The feeling was not recorded before, so the reply's change of 20 starts from nothing and
    // becomes the whole level.
    EXPECT_EQ(Felt(8), 20);
    // An odd draw keeps the reply's own text and an even one takes the linked wording. The current
    // node is 3 either way.
    EXPECT_EQ(Line(0), line_draw == 1 ? "Fine" : "Very well");
    EXPECT_EQ(Line(1), "Goodbye");
    EXPECT_EQ(comm.Request.Line_Count, 1);
    EXPECT_EQ(comm.Nothing_To_Show, 0);

    ASSERT_EQ(Answer(0), 1);
    // Two draws were made by the first answer and this one adds a third, for the step to the end
    // node.
    EXPECT_EQ(Game_Random_Seed, Seed_After(4242, 3));
    EXPECT_EQ(comm.Current, 0);
    // The end node's result outlives the nodes, which are already freed, so the caller can read it
    // after the talk is over.
    EXPECT_EQ(comm.Result, 42);
    EXPECT_TRUE(comm.Nodes.empty());
    EXPECT_EQ(comm.Nothing_To_Show, 1);
    EXPECT_EQ(comm.Is_Idle(), 1);
    EXPECT_EQ(Answer(0), 0);  // nothing runs any more
}

TEST_F(Communicator, AnAnswerOutsideZeroToThreeFollowsTheFirst) {
    const std::vector<Script_Node> nodes{
        Root(),
        Script_Node{.text = "Opening", .start_key = SCRIPT},
        Script_Node{.text = "first", .parent = 1},
        Script_Node{.text = "second", .parent = 1},
        Script_Node{.text = "reply to first", .parent = 2},
        Script_Node{.text = "reply to second", .parent = 3},
        Script_Node{.text = "more", .parent = 4},
        Script_Node{.text = "more", .parent = 5},
    };
    // The values -1 and 4 lie just outside the range at either side and are treated like 0. Answer
    // 1 shows that a valid choice is still respected.
    for (const int32_t answer : {-1, 0, 4, 1}) {
        // Start refuses while a conversation runs, so the one from the round before has to be
        // cleared first.
        comm.Clear();
        ASSERT_EQ(Start(nodes), 1);
        ASSERT_EQ(Answer(answer), 1);
        EXPECT_EQ(Line(0), answer == 1 ? "reply to second" : "reply to first") << answer;
    }
}

// The answer leads to a node with a condition on emotion 9 whose children lie in severity bands.
TEST_F(Communicator, SeverityBandsPickFromTheLastChildUp) {
    // The range up to 100 is split evenly, and the last child takes the mildest band. With four
    // children, 1 to 25 gives child 3, 26 to 50 child 2, 51 to 75 child 1 and 76 to 100 child 0.
    // With six, the third boundary is 3 * 100 / 6 = 50 and not 3 * 16 = 48, so level 50 still
    // gives child 3. Above 100 no band fits, and a feeling that is absent counts as the mildest.
    const struct {
        int32_t children;
        int32_t level;  // 0: not felt
        int32_t chosen; // -1: stays on the checked node
    } cases[] = {
        {4, 60, 1},  {4, 0, 3},   {4, 1, 3},   {4, 25, 3},  {4, 26, 2},  {4, 75, 1},  {4, 76, 0},
        {4, 100, 0}, {4, 101, -1}, {3, 33, 2}, {3, 34, 1},  {3, 66, 1},  {3, 67, 0},  {6, 50, 3},
        {6, 51, 2},  {6, 16, 5},  {6, 17, 4},  {1, 100, 0}, {1, 150, -1}, {2, 50, 1}, {2, 51, 0},
    };
    for (const auto& c : cases) {
        std::vector<Script_Node> nodes{Root(), Script_Node{.text = "Opening", .start_key = SCRIPT}};
        Script_Node checked{.text = "checked", .parent = 1};
        checked.conditions[0] = {9, 1};
        nodes.push_back(checked);
        for (int32_t k = 0; k < c.children; ++k)
            nodes.push_back(Script_Node{.text = "child " + std::to_string(k), .parent = 2});
        // Feelings belong to the core and survive Clear on the communicator, so the level of the
        // case before must be removed here.
        core->emotions.Reset();
        if (c.level > 0) Feel(9, c.level);
        comm.Clear();
        ASSERT_EQ(Start(nodes), 1);
        ASSERT_EQ(Answer(0), 1);
        const std::string expected = c.chosen < 0 ? "checked" : "child " + std::to_string(c.chosen);
        EXPECT_EQ(Line(0), expected) << c.children << " children, level " << c.level;
        // A severity choice depends on the level alone, so the random stream must not move even
        // when there are several children.
        EXPECT_EQ(Game_Random_Seed, 4242);  // no draw
    }
}

TEST_F(Communicator, SeverityOverTwoConditionsTakesTheWholeMean) {
    std::vector<Script_Node> nodes{Root(), Script_Node{.text = "Opening", .start_key = SCRIPT}};
    Script_Node checked{.text = "checked", .parent = 1};
    checked.conditions[0] = {9, 1};
    // Slot 1 stays empty between the two conditions in use, so the mean has to be taken over slots
    // that are not adjacent.
    checked.conditions[2] = {10, 1};
    nodes.push_back(checked);
    nodes.push_back(Script_Node{.text = "severe", .parent = 2});
    nodes.push_back(Script_Node{.text = "mild", .parent = 2});
    Feel(9, 50);
    // The division matters here: the plain sum of 53 would lie above the boundary at 50 and pick
    // the severe child.
    Feel(10, 3);  // (50 + 3) / 2 = 26: the mild half
    ASSERT_EQ(Start(nodes), 1);
    ASSERT_EQ(Answer(0), 1);
    EXPECT_EQ(Line(0), "mild");
}

// The answer leads to a node whose children are chosen by the person's feelings.
TEST_F(Communicator, EmotionalChoiceByLevelThenMinimumThenChance) {
    // A child takes part only if its feeling reaches the minimum. Among those that do, the higher
    // level wins, then the higher minimum, then a draw. In the second case 90 beats 80 although b
    // asks for more. With both at 40 and a minimum of 50 neither takes part, so the child without
    // conditions is used.
    const struct {
        int32_t level_11, level_12, level_13;
        int32_t min_a, min_b;
        const char* chosen;  // null: drawn between "a" and "b"
    } cases[] = {
        {80, 90, 0, 50, 50, "b"},      // the higher level
        {90, 80, 0, 50, 70, "a"},      // the level before the minimum
        {80, 80, 0, 50, 60, "b"},      // equal levels: the higher minimum
        {80, 80, 0, 50, 50, nullptr},  // still equal: the generator
        {40, 40, 0, 50, 50, "default"},
        {0, 0, 0, 50, 50, "default"},
    };
    for (const auto& c : cases) {
        std::vector<Script_Node> nodes{Root(), Script_Node{.text = "Opening", .start_key = SCRIPT},
                                       Script_Node{.text = "choosing", .parent = 1}};
        Script_Node a{.text = "a", .parent = 2};
        a.conditions[0] = {11, c.min_a};
        Script_Node b{.text = "b", .parent = 2};
        b.conditions[0] = {12, c.min_b};
        nodes.push_back(a);
        // The default is recognised by having no conditions. It stands between the other two so
        // that its position cannot be what selects it.
        nodes.push_back(Script_Node{.text = "default", .parent = 2});
        nodes.push_back(b);
        core->emotions.Reset();
        if (c.level_11 > 0) Feel(11, c.level_11);
        if (c.level_12 > 0) Feel(12, c.level_12);
        comm.Clear();
        // The seed can be set before the start because starting draws nothing, so the first draw
        // belongs to the choice.
        Game_Random_Seed = 777;
        ASSERT_EQ(Start(nodes), 1);
        ASSERT_EQ(Answer(0), 1);
        if (c.chosen != nullptr) {
            EXPECT_EQ(Line(0), c.chosen) << c.level_11 << " " << c.level_12;
            EXPECT_EQ(Game_Random_Seed, 777);
        } else {
            // Only the tied children share the draw: 0 gives a and 1 gives b, with the default
            // between them left out.
            int32_t seed = 777;
            EXPECT_EQ(Line(0), Random_Next_Seed(&seed) % 2 == 0 ? "a" : "b");
            EXPECT_EQ(Game_Random_Seed, seed);
        }
    }
}

TEST_F(Communicator, EmotionalChoiceWithoutDefaultDrawsAChild) {
    std::vector<Script_Node> nodes{Root(), Script_Node{.text = "Opening", .start_key = SCRIPT},
                                   Script_Node{.text = "choosing", .parent = 1}};
    for (const char* text : {"a", "b", "c"}) {
        Script_Node n{.text = text, .parent = 2};
        // Feeling 11 is not recorded for the person, so no child reaches its minimum of 90, and
        // none is free of conditions to serve as the default.
        n.conditions[0] = {11, 90};
        nodes.push_back(n);
    }
    ASSERT_EQ(Start(nodes), 1);
    Game_Random_Seed = 99;
    ASSERT_EQ(Answer(0), 1);
    int32_t seed = 99;
    const char* texts[] = {"a", "b", "c"};
    // With nobody qualified and no default, a single draw chooses among all three children.
    EXPECT_EQ(Line(0), texts[Random_Next_Seed(&seed) % 3]);
    EXPECT_EQ(Game_Random_Seed, seed);
}

// Event functions are registered as plain function pointers that cannot carry state, so the fakes
// report to the tests and take their results through these globals.
int32_t g_action_calls = 0;
int32_t g_answer = 0;
int32_t g_condition = 0;
cID g_hook_user;
bool g_had_record = false;
void Fake_Action(KT_Conversation* c) {
    ++g_action_calls;
    g_hook_user = c->user;
    g_had_record = c->negotiation != nullptr;
    // The 5 is a mark left in the negotiation record. Fake_Answer looks for it to show that the
    // completion receives the same record the action filled.
    c->negotiation->words[0] = 5;
}
// The returned number acts as the event's result and is matched against the triggers of the event
// node's children.
int32_t Fake_Answer(KT_Conversation* c) {
    g_had_record = c->negotiation != nullptr && c->negotiation->words[0] == 5;
    return g_answer;
}
int32_t Fake_Condition(KT_Conversation*) { return g_condition; }

// Opening -> answer -> reply whose only child is the deferred event node 400 with children by trigger.
std::vector<Script_Node> Deferred_Script() {
    // The nodes are numbered by position, so the event is node 4, and its children 5 and 6 wait
    // for results 1 and 2. Each has an answer below it, which keeps the talk running after the
    // reply.
    return {
        Root(),
        Script_Node{.text = "Opening", .start_key = SCRIPT},
        Script_Node{.text = "answer", .parent = 1},
        Script_Node{.text = "Let me think", .parent = 2},
        Script_Node{.text = "event", .parent = 3, .type = 6, .event = 400, .deferred = true},
        Script_Node{.text = "yes", .parent = 4, .trigger = 1},
        Script_Node{.text = "no", .parent = 4, .trigger = 2},
        Script_Node{.text = "bye", .parent = 5},
        Script_Node{.text = "bye", .parent = 6},
    };
}

TEST_F(Communicator, ADeferredEventWaitsUntilItIsAnswered) {
    // No condition function is given, so the result has to come from the completion, once the
    // event has been dealt with.
    cKT_Communicator::Register_Event_Function(400, nullptr, Fake_Action, Fake_Answer);
    g_action_calls = 0;
    g_answer = 2;
    ASSERT_EQ(Start(Deferred_Script()), 1);
    // The owner is set after the start and has to reach the hooks as the user of the conversation.
    comm.Owner = cID(KTCORE_TYPEID_User, 1);
    // The first step only shows the reply. The deferred event below it is held back: there are no
    // answers to list, the action has not run, and Nothing_To_Show is 1.
    ASSERT_EQ(Answer(0), 1);
    EXPECT_EQ(Line(0), "Let me think");
    EXPECT_EQ(comm.Request.Line_Count, 0);
    EXPECT_EQ(comm.Nothing_To_Show, 1);
    EXPECT_EQ(g_action_calls, 0);

    // The next step runs the action once and stops at the event node. Pending_Event tells the
    // caller which event has to be finished before the talk can go on.
    ASSERT_EQ(Answer(0), 1);
    EXPECT_EQ(g_action_calls, 1);
    EXPECT_TRUE(g_had_record);
    EXPECT_EQ(g_hook_user, comm.Owner);
    EXPECT_EQ(comm.Request.Pending_Event, 400);
    EXPECT_EQ(comm.Request.Line_Count, 0);
    EXPECT_EQ(Line(1), "");
    EXPECT_EQ(comm.Current, 4);
    EXPECT_EQ(comm.Nothing_To_Show, 0);

    // The flag is cleared so that a true value below can only have been set by the completion.
    g_had_record = false;
    // The completion returns 2, so the child with trigger 2, node 6, becomes the reply. The record
    // is gone and no event is pending afterwards.
    ASSERT_EQ(comm.Continue_After_Event(&comm.Request), 1);
    EXPECT_TRUE(g_had_record);  // the record the action filled
    EXPECT_EQ(comm.Event_Buffer, nullptr);
    EXPECT_EQ(comm.Current, 6);
    EXPECT_EQ(Line(0), "no");
    EXPECT_EQ(Line(1), "bye");
    EXPECT_EQ(comm.Request.Pending_Event, 0);
}

// The answer's only child is event node 400: its condition's result picks the child by trigger.
TEST_F(Communicator, AnEventsResultPicksTheChildWithThatTrigger) {
    const std::vector<Script_Node> nodes{
        Root(),
        Script_Node{.text = "Opening", .start_key = SCRIPT},
        Script_Node{.text = "answer", .parent = 1},
        Script_Node{.text = "event", .parent = 2, .type = 6, .event = 400},
        Script_Node{.text = "yes", .parent = 3, .trigger = 1},
        Script_Node{.text = "no", .parent = 3, .trigger = 2},
        Script_Node{.text = "bye", .parent = 4},
        Script_Node{.text = "bye", .parent = 5},
    };
    // Results 1 and 2 match a trigger and move on to nodes 4 and 5. A result without a matching
    // trigger leaves the talk on event node 3, where the reply is a single space and not the
    // node's own text.
    const struct {
        bool registered;
        int32_t result;
        const char* line;
        int32_t current;
    } cases[] = {
        {true, 1, "yes", 4},
        {true, 2, "no", 5},
        {true, 3, " ", 3},   // no such trigger: stays on the event node
        {false, 0, " ", 3},  // unhandled: result 0, and no child has trigger 0
    };
    for (const auto& c : cases) {
        // Registering leaves earlier functions in place, so without this the unregistered case
        // would still find the condition from the rounds before.
        std::copy(saved_table.begin(), saved_table.end(), KT_Event_Function_Table());
        if (c.registered) cKT_Communicator::Register_Event_Function(400, Fake_Condition, nullptr, nullptr);
        g_condition = c.result;
        comm.Clear();
        ASSERT_EQ(Start(nodes), 1);
        ASSERT_EQ(Answer(0), 1);
        EXPECT_EQ(Line(0), c.line) << c.result;
        EXPECT_EQ(comm.Current, c.current) << c.result;
        // When the talk stays on the event node its two children are listed as the answers. After
        // a match only the one goodbye is left.
        EXPECT_EQ(comm.Request.Line_Count, c.current == 3 ? 2 : 1) << c.result;
        EXPECT_EQ(Game_Random_Seed, 4242);
    }
}

TEST_F(Communicator, RegisteringKeepsTheFunctionsNotGiven) {
    cKT_Communicator::Register_Event_Function(401, Fake_Condition, Fake_Action, nullptr);
    // Passing null means no change and does not erase: the condition and action from the first
    // call must still be there.
    cKT_Communicator::Register_Event_Function(401, nullptr, nullptr, Fake_Answer);
    // This index is one past the last row, and the call is made before the checks to show that it
    // does not disturb row 401.
    cKT_Communicator::Register_Event_Function(KT_EVENT_FUNCTION_ROWS, Fake_Condition, nullptr, nullptr);
    const KT_Event_Function_Row* row = KT_Get_Event_Function(401);
    EXPECT_EQ(row->condition, &Fake_Condition);
    EXPECT_EQ(row->action, &Fake_Action);
    EXPECT_EQ(row->completion, &Fake_Answer);
}

TEST_F(Communicator, ChildlessChoicesEndTheConversation) {
    // A node with conditions and no children; a node without and with no children behind an emotional test.
    std::vector<Script_Node> nodes{Root(), Script_Node{.text = "Opening", .start_key = SCRIPT}};
    Script_Node checked{.text = "checked", .parent = 1};
    // The condition makes this a severity choice, but there are no children to choose from. The
    // step itself succeeds with 1, and the talk is over with its nodes freed.
    checked.conditions[0] = {9, 1};
    nodes.push_back(checked);
    ASSERT_EQ(Start(nodes), 1);
    ASSERT_EQ(Answer(0), 1);
    EXPECT_EQ(comm.Current, 0);
    EXPECT_TRUE(comm.Nodes.empty());
}

// --- Damaged scripts.

std::vector<Script_Node> Good_Script() {
    // The script has links, parents, a goto, an effect, a condition and an end node, so each kind
    // of reference can be damaged. It has six nodes, numbered 0 to 5, which makes 6 the first
    // index out of range.
    std::vector<Script_Node> nodes{
        Root(),
        Script_Node{.text = "Opening", .start_key = SCRIPT, .links = {5}},
        Script_Node{.text = "answer", .parent = 1, .goto_node = 0},
        Script_Node{.text = "reply", .parent = 2},
        Script_Node{.text = "end", .parent = 3, .type = 7, .result = 3},
        Script_Node{.text = "alt"},
    };
    nodes[2].effects[0] = {5, -10};
    nodes[3].conditions[0] = {6, 10};
    return nodes;
}

TEST_F(Communicator, DamagedScriptsAreRefusedWhole) {
    kt_scripts::Script_Parts parts;
    const std::string good = kt_scripts::Script_File(Good_Script(), &parts);
    // A node record takes 68 bytes, so this is the start of the third one. The damages below add
    // the place of a field inside the record.
    const size_t node2 = parts.nodes + 2 * 68;
    // Each case breaks one rule of the file. The header gives the starts of the nodes, texts and
    // table at bytes 12, 16 and 20, and these must lie in that order inside the file. Moving the
    // texts back by one byte leaves a node block that is no multiple of 68, and starting the nodes
    // where the texts start leaves no records at all.
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"short header", [](std::string& f) { f.resize(20); }},
        {"nodes inside the header", [](std::string& f) { kt_scripts::Put32(f, 12, 20); }},
        {"nodes after texts", [&](std::string& f) { kt_scripts::Put32(f, 12, static_cast<uint32_t>(parts.texts + 68)); }},
        {"texts after table", [&](std::string& f) { kt_scripts::Put32(f, 16, static_cast<uint32_t>(parts.table + 4)); }},
        {"table outside", [&](std::string& f) { kt_scripts::Put32(f, 20, static_cast<uint32_t>(f.size() + 1)); }},
        {"broken record", [&](std::string& f) { kt_scripts::Put32(f, 16, static_cast<uint32_t>(parts.texts - 1)); }},
        {"no records", [&](std::string& f) { kt_scripts::Put32(f, 12, static_cast<uint32_t>(parts.texts)); }},
        {"link", [&](std::string& f) { kt_scripts::Put16(f, node2 + 18, 6); }},
        {"parent", [&](std::string& f) { kt_scripts::Put16(f, node2 + 42, 6); }},
        {"goto", [&](std::string& f) { kt_scripts::Put16(f, node2 + 44, 60000); }},
        {"text id", [&](std::string& f) { kt_scripts::Put16(f, node2 + 40, 6); }},
        {"text offset", [&](std::string& f) {
             // The offset equals the size of the text block, so it points at the first byte behind
             // it.
             kt_scripts::Put32(f, parts.table + 8, static_cast<uint32_t>(parts.table - parts.texts));
         }},
        {"empty file", [](std::string& f) { f.clear(); }},
    };
    for (const auto& c : cases) {
        // The damage is done to a fresh copy, so the cases do not add up.
        std::string bytes = good;
        c.damage(bytes);
        Write_Script(bytes);
        comm.Clear();
        EXPECT_EQ(comm.Start_Conversation(SCRIPT, &comm.Request, PERSON), 0) << c.what;
        EXPECT_EQ(comm.Current, 0) << c.what;
        EXPECT_TRUE(comm.Nodes.empty()) << c.what;
        // A refused script leaves neither nodes nor a pointer to its texts, so nothing of a
        // half-loaded file can be used later.
        EXPECT_EQ(comm.Texts, nullptr) << c.what;
    }
    // The undamaged bytes must still start on the same communicator. This shows that the refusals
    // came from the damage and leave no lasting effect.
    Write_Script(good);
    EXPECT_EQ(comm.Start_Conversation(SCRIPT, &comm.Request, PERSON), 1);
}

TEST_F(Communicator, AnUnterminatedLastTextEndsAtTheBlock) {
    kt_scripts::Script_Parts parts;
    std::string bytes = kt_scripts::Script_File(
        {Root(), Script_Node{.text = "Opening", .start_key = SCRIPT, .links = {2}}, Script_Node{.text = "tail"}},
        &parts);
    bytes[parts.table - 1] = 'X';  // the last text loses its NUL and would run into the table
    Write_Script(bytes);
    ASSERT_EQ(comm.Start_Conversation(SCRIPT, &comm.Request, PERSON), 1);
    // The text now has to end at the limit of its block. The X that took the place of the
    // terminator is shown, and nothing from the table follows it.
    EXPECT_EQ(Line(2), "tailX");
}

TEST_F(Communicator, SeededMutationsAreRefusedOrRunSafely) {
    const std::string good = kt_scripts::Script_File(Good_Script());
    // The fixed seed gives the same sequence of random numbers on each run, so a failing round can
    // be repeated.
    std::mt19937 rng(6301);
    int32_t refused = 0;
    for (int32_t round = 0; round < 1500; ++round) {
        BPC_Error().ResetForTests();
        Write_Script(fixtures::Mutate(good, rng));
        comm.Clear();
        core->emotions.Reset();
        // Levels from 1 to 150 are given to feeling 6, which the reply's condition tests, so the
        // rounds reach the bands and also the range above 100.
        Feel(6, static_cast<int32_t>(rng() % 150) + 1);
        if (comm.Start_Conversation(SCRIPT, &comm.Request, PERSON) == 0) {
            ++refused;
            EXPECT_TRUE(comm.Nodes.empty());
            EXPECT_EQ(comm.Current, 0);
            continue;
        }
        EXPECT_EQ(static_cast<size_t>(comm.Node_Count), comm.Nodes.size());
        // A mutation can change parents and jumps so that a talk goes round in circles, so the
        // number of steps is limited.
        for (int32_t step = 0; step < 6 && comm.Current != 0; ++step) {
            // The remainder runs from 0 to 5, so the answers run from -1 to 4 and include one
            // value beyond each end of the valid range.
            comm.Request.Chosen_Answer = static_cast<int32_t>(rng() % 6) - 1;
            // A pending event has to be finished with its own call before the talk can accept an
            // answer again.
            if (comm.Request.Pending_Event != 0)
                comm.Continue_After_Event(&comm.Request);
            else
                comm.Continue_Conversation(&comm.Request);
            // A length below the size of the line means that the text and its terminator both fit,
            // even when the script's text was damaged.
            for (const auto& line : comm.Request.Lines) EXPECT_LT(std::strlen(line), cKT_Communicator_Request::LINE_SIZE);
        }
    }
    // If no round were refused, the mutations would not be reaching the checks and the test would
    // prove little.
    EXPECT_GT(refused, 0);
}

// --- The deal the current message is about.

class cCurrentMessage : public cKT_Informer_Queries {
public:
    // Only the reference is filled in, as the raw value of the ID attached to the message.
    bool Get_Current_Message(cKT_Message_Facts* message) override {
        message->reference = reference;
        return true;
    }
    uint32_t reference = 0;
};

class cRecordingDeals : public cKT_Communicator_Deals {
public:
    // The call is written down as text, so one list shows the kind, the number and the count of
    // the calls. The result follows the known flag, which lets a test play an offer that cannot be
    // found.
    bool Mark_Offer_Talked_About(cID offer) override {
        marked.push_back("offer " + std::to_string(offer.GetItemIndex()));
        return known;
    }
    bool Mark_Loan_Talked_About(cID loan) override {
        marked.push_back("loan " + std::to_string(loan.GetItemIndex()));
        return known;
    }
    std::vector<std::string> marked;
    bool known = true;
};

TEST_F(Communicator, StartMarksTheOfferOrLoanOfTheCurrentMessage) {
    cCurrentMessage inbox;
    cRecordingDeals deals;
    // Both setters keep a pointer to a local object, so they are set back to null at the end,
    // before the objects go out of scope.
    KT_Set_Informer_Queries(&inbox);
    KT_Set_Communicator_Deals(&deals);
    // Only transfer and loan offers count as a deal. Item number 0 is the special case: the talk
    // keeps it as its deal but no mark is made. A player's ID or an empty one leaves the deal
    // empty.
    const struct {
        cID attached;
        const char* marked;
        bool kept;  // the talk keeps it as its deal
    } cases[] = {
        {cID(KTCORE_TYPEID_TransOffer, 12), "offer 12", true},
        {cID(KTCORE_TYPEID_LoanOffer, 4), "loan 4", true},
        // The first transfer offer is number 0: kept, though not marked.
        {cID(KTCORE_TYPEID_TransOffer, 0), nullptr, true},
        {cID(KTCORE_TYPEID_Player, 4), nullptr, false},
        {cID(), nullptr, false},
    };
    for (const auto& c : cases) {
        // The list is emptied for each case, and the comparison with a one-entry list also shows
        // that the mark is made exactly once.
        deals.marked.clear();
        inbox.reference = c.attached.GetValue();
        comm.Clear();
        ASSERT_EQ(Start({Root(), Script_Node{.text = "a", .start_key = SCRIPT}}), 1);
        if (c.marked == nullptr) {
            EXPECT_TRUE(deals.marked.empty());
        } else {
            EXPECT_EQ(deals.marked, std::vector<std::string>{c.marked});
        }
        EXPECT_EQ(comm.Deal, c.kept ? c.attached : cID()) << "the talk's deal";
    }
    // From here on the fake answers that the offer is unknown, and the conversation has to start
    // all the same.
    deals.known = false;  // a missing offer is only reported
    inbox.reference = cID(KTCORE_TYPEID_TransOffer, 12).GetValue();
    comm.Clear();
    EXPECT_EQ(Start({Root(), Script_Node{.text = "a", .start_key = SCRIPT}}), 1);
    KT_Set_Communicator_Deals(nullptr);
    KT_Set_Informer_Queries(nullptr);
}


TEST_F(Communicator, TheUsersConversationRunsOnHisOwnCommunicator) {
    Write_Script(kt_scripts::Script_File({Root(), Script_Node{.text = "hello", .start_key = SCRIPT}}));
    // The script file is already there, so the only reason for this refusal is that no user is
    // current.
    EXPECT_EQ(core->informer.Start_User_Conversation(SCRIPT, &PERSON), 0) << "no current user";
    ASSERT_EQ(core->users.Create(cKT_Users::START_COUNT), BPC_ERR_OK);
    ASSERT_EQ(core->users.Create_Item(1), 1);
    cKT_User* user = core->users.Item_At(1);
    core->users.current_user = user;
    user->communicator.Request.Set_Line(0, "left over");
    EXPECT_EQ(core->informer.Start_User_Conversation(SCRIPT, &PERSON), 1);
    // The talk's owner must be the user himself, as this is the ID that event functions receive.
    cID owner;
    user->Get_ID(&owner);
    EXPECT_EQ(user->communicator.Owner, owner);
    EXPECT_FALSE(user->communicator.Is_Idle());
    EXPECT_EQ(comm.Current, 0) << "the test's own communicator is untouched";
    EXPECT_EQ(core->informer.Start_User_Conversation(SCRIPT + 1, &PERSON), 0) << "a script that is not there";
    // The pointer refers to an item of the user collection, so it is dropped before the core and
    // its collections are destroyed.
    core->users.current_user = nullptr;
}

// --- Scripts the world builder compiles from their description.

int32_t Draws_Two(KT_Conversation*) { return 2; }

TEST_F(Communicator, DescribedScriptsRunAsDescribed) {
    const std::string description = folder.Write("conversations.toml", R"([[conversations]]
script = 10
[[conversations.nodes]]
id = "open"
type = 1
text = "A word?"
[[conversations.nodes]]
id = "line"
parent = "open"
text = "Go on."
wordings = ["Well?"]
[[conversations.nodes]]
id = "luck"
parent = "line"
text = "Feeling lucky?"
effects = [{ emotion = 6, change = -20 }]
[[conversations.nodes]]
id = "draw"
parent = "luck"
type = 6
event = 18
[[conversations.nodes]]
id = "lost"
parent = "draw"
trigger = 1
text = "Not today."
[[conversations.nodes]]
id = "won"
parent = "draw"
trigger = 2
text = "You win."
[[conversations.nodes]]
id = "done"
parent = "won"
type = 7
result = 9
[[conversations.nodes]]
id = "leave"
parent = "line"
text = "Never mind."
[[conversations.nodes]]
id = "bye"
parent = "leave"
text = "Bye then."
)");
    const std::vector<WB_Conversation> scripts = cWB_Conversations::Read(description, 1252);
    ASSERT_EQ(scripts.size(), 1u);
    // The described nodes are turned into the same binary form as the scripts written by hand, so
    // the normal loader reads them.
    Write_Script(kt_scripts::Script_File(scripts[0].nodes), scripts[0].script);
    // The event's condition is replaced by one that returns 2, so the draw leads to the child with
    // trigger 2 on each run.
    cKT_Communicator::Register_Event_Function(18, Draws_Two, nullptr, nullptr);

    ASSERT_EQ(comm.Start_Conversation(SCRIPT, &comm.Request, PERSON), 1);
    ASSERT_EQ(comm.Node_Count, 11);  // the root, nine described nodes, one other wording
    EXPECT_EQ(comm.Current, 1);
    EXPECT_EQ(comm.Nodes[1].Type, 1);
    // The extra wording is appended behind the described nodes as node 10, and the line it belongs
    // to links to it. Its type 3 keeps it out of the list of answers.
    EXPECT_EQ(comm.Nodes[2].Links[0], 10);
    EXPECT_EQ(comm.Nodes[10].Type, 3);
    EXPECT_EQ(comm.Nodes[2].Count_Children(), 2) << "the other wording is no answer";
    EXPECT_EQ(Line(1), "A word?");
    EXPECT_EQ(comm.Request.Line_Count, 1);

    ASSERT_EQ(Answer(0), 1);
    // The wording is picked at random, so either text is right here.
    EXPECT_TRUE(Line(0) == "Go on." || Line(0) == "Well?") << Line(0);
    EXPECT_EQ(Line(1), "Feeling lucky?");
    EXPECT_EQ(Line(2), "Never mind.");
    EXPECT_EQ(comm.Request.Line_Count, 2);

    ASSERT_EQ(Answer(0), 1);
    // The feeling was not recorded before, and taking away -20 from nothing gives 20.
    EXPECT_EQ(Felt(6), 20) << "answering takes the change away";
    EXPECT_EQ(Line(0), "You win.") << "the event's result picks its child";
    // One answer runs through several nodes: the event gives 2, the winning line is shown, and the
    // end node below it closes the talk with result 9. The reply can still be read after the end.
    EXPECT_EQ(comm.Current, 0);
    EXPECT_EQ(comm.Result, 9);

    comm.Clear();
    ASSERT_EQ(comm.Start_Conversation(SCRIPT, &comm.Request, PERSON), 1);
    ASSERT_EQ(Answer(0), 1);
    // The second answer leads to a line without children, which ends the talk without an end node.
    // The result is therefore 0, and the 9 from the first run has not survived.
    ASSERT_EQ(Answer(1), 1);
    EXPECT_EQ(Line(0), "Bye then.");
    EXPECT_EQ(comm.Request.Line_Count, 0);
    EXPECT_EQ(comm.Current, 0);
    EXPECT_EQ(comm.Result, 0);
}

// Every conversation of the sample world, as the build wrote it, runs from its opening through each answer to
// the person's reply and its end.
TEST_F(Communicator, EverySampleWorldConversationRunsToItsEnd) {
    const std::filesystem::path english = std::filesystem::path(KT_WORLD_FILE).parent_path() / "text" / "english";
    const std::vector<WB_Conversation> scripts = cWB_Conversations::Read(english / "conversations.toml", 1252);
    std::vector<int32_t> numbers;
    for (const WB_Conversation& c : scripts) {
        numbers.push_back(c.script);
        const std::string name = cWB_Conversations::File_Name(c.script, ".esc");
        const std::string bytes = TestFolder::Read(std::string(KT_BUILT_WORLD) + "/assets/english/" + name);
        // The built file must match the script compiled from the description byte for byte, which
        // ties the build's output to its source before it is played.
        ASSERT_EQ(bytes, kt_scripts::Script_File(c.nodes)) << name;
        Write_Script(bytes, c.script);
        // An event's result picks the reply: the talk takes the way its first trigger gives.
        g_condition = 1;
        for (const kt_scripts::Script_Node& node : c.nodes)
            if (node.type == 6) cKT_Communicator::Register_Event_Function(static_cast<int32_t>(node.event), Fake_Condition, nullptr, nullptr);
        // The number of answers is known only once the talk has been opened, so the loop has no
        // limit of its own. Each pass starts afresh and follows one answer, and the last pass
        // opens the talk, finds no answer left and stops.
        for (int32_t answer = 0;; ++answer) {
            comm.Clear();
            ASSERT_EQ(comm.Start_Conversation(c.script, &comm.Request, PERSON), 1) << name;
            EXPECT_FALSE(Line(1).empty()) << name;
            ASSERT_EQ(Answer(0), 1) << name;
            // The count is saved now because the steps that follow overwrite it in the request.
            const int32_t answers = comm.Request.Line_Count;
            EXPECT_FALSE(Line(0).empty()) << name;
            EXPECT_GE(answers, 2) << name;
            EXPECT_LE(answers, 4) << name;
            if (answer >= answers) break;
            EXPECT_FALSE(Line(answer + 1).empty()) << name << " answer " << answer;
            ASSERT_EQ(Answer(answer), 1) << name << " answer " << answer;
            // A deferred event waits for its screen: answered without one, the talk takes its first way.
            if (comm.Request.Pending_Event != 0) {
                ASSERT_EQ(comm.Continue_After_Event(&comm.Request), 1) << name;
            }
            EXPECT_FALSE(Line(0).empty()) << name << " answer " << answer << ": the reply";
            // A talk of several steps goes on by its first answer until it ends.
            for (int32_t step = 0; comm.Current != 0 && step < 8; ++step) {
                ASSERT_GE(comm.Request.Line_Count, 1) << name << " answer " << answer << " step " << step;
                EXPECT_FALSE(Line(1).empty()) << name << " answer " << answer << " step " << step;
                ASSERT_EQ(Answer(0), 1) << name << " answer " << answer << " step " << step;
                EXPECT_FALSE(Line(0).empty()) << name << " answer " << answer << " step " << step << ": the reply";
            }
            EXPECT_EQ(comm.Request.Line_Count, 0) << name << " answer " << answer;
            EXPECT_EQ(comm.Current, 0) << name << " answer " << answer << ": ended";
        }
    }
    // The scripts the inbox's messages start.
    for (int32_t wanted : {7, 10, 11, 12, 13, 15, 36, 40, 52, 53, 55, 56, 57, 67})
        EXPECT_NE(std::find(numbers.begin(), numbers.end(), wanted), numbers.end()) << wanted;
}

class cAnsweringCoach : public cKT_NG_Coach {
public:
    explicit cAnsweringCoach(int32_t answer) : answer(answer) {}
    // The form is ignored and a fixed number returned, so the test decides what each coach answers
    // and checks only how the collection counts.
    int32_t FS_Search(cFS_Form* /*form*/) override { return answer; }
    int32_t answer;
};

TEST(CoachSearch, CountsTheCoachesThatMatch) {
    BPC_Error().ResetForTests();
    cKT_NG_Coach_System coaches;
    ASSERT_EQ(coaches.Create(cKT_NG_Coach_System::NAME), BPC_ERR_OK);
    // With no coaches there is nobody to ask, so the search gives 0 even without a form.
    EXPECT_EQ(coaches.FS_Search(nullptr), 0);
    const struct {
        int32_t line;
        int32_t answer;
    } placed[] = {{1, 1}, {2, 0}, {4, 1}, {7, 2}, {9, 1}};
    // Insert_At returns the line it used, and the collection owns the coach from then on, so the
    // test deletes none of them.
    for (const auto& p : placed) ASSERT_EQ(coaches.Insert_At(new cAnsweringCoach(p.answer), p.line), p.line);
    EXPECT_EQ(coaches.FS_Search(nullptr), 3);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
