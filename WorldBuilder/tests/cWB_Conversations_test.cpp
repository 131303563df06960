/** @file cWB_Conversations_test.cpp Conversation scripts: the files written per language, and faults with their lines. */
#include "cWB_Conversations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KT_ScriptFiles.h"
#include "TestFolder.h"
#include "WB_EveryLanguage.h"
#include "cBPC_Error.h"
#include "cWB_Builder.h"
#include "cWB_Fault.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using kt_scripts::Script_Node;

// Two scripts: the first with wordings, feelings, an event and its triggers, a goto and a blank line; the second
// starting with a line of type 0. Line numbers matter to the faults below.
const char* const SCRIPTS = R"([[conversations]]
script = 40

[[conversations.nodes]]
id = "open"
type = 1
text = "Shall we talk?"
effects = [{ emotion = 5, change = -20 }]

[[conversations.nodes]]
id = "line"
parent = "open"
text = "Go on then."
wordings = ["If we must.", "Quickly, please."]

[[conversations.nodes]]
id = "yes"
parent = "line"
text = "Yes"
conditions = [{ emotion = 9, minimum = 30 }, { emotion = 1023, minimum = 127 }]

[[conversations.nodes]]
id = "check"
parent = "yes"
type = 6
event = 18

[[conversations.nodes]]
id = "won"
parent = "check"
trigger = 2
text = "You win."

[[conversations.nodes]]
id = "lost"
parent = "check"
trigger = 1
text = "You lose."
goto = "yes"

[[conversations.nodes]]
id = "done"
parent = "won"
type = 7
result = 255

[[conversations.nodes]]
id = "no"
parent = "line"
text = "No"

[[conversations.nodes]]
id = "bye"
parent = "no"
blank = true

[[conversations]]
script = 1

[[conversations.nodes]]
id = "only"
text = "Hi"

[[conversations.nodes]]
id = "reply"
parent = "only"
text = "Bye"

[[conversations.nodes]]
id = "stop"
parent = "reply"
type = 7
)";

// Script 40's records as the communicator reads them: the described nodes after the root, then the wordings.
std::vector<Script_Node> Script_40() {
    // Positions count from the empty root at 0, so "open" is 1, "line" 2, "yes" 3, "check" 4,
    // "won" 5, "lost" 6, "done" 7, "no" 8 and "bye" 9. Parents written as names in SCRIPTS become
    // these numbers, and the first node carries the script's number, 40, as its start key.
    Script_Node open{.text = "Shall we talk?", .type = 1, .start_key = 40};
    open.effects[0] = {5, -20};
    Script_Node yes{.text = "Yes", .parent = 2};
    yes.conditions[0] = {9, 30};
    yes.conditions[1] = {1023, 127};
    // The two wordings of "line" follow the nine described nodes as records 10 and 11, of type 3
    // and with parent 2, and "line" reaches them through its links. The goto of "lost" is 3, the
    // position of "yes". A node added to script 40 in SCRIPTS moves the positions after it, so the
    // numbers here must move with it.
    return {
        Script_Node{},
        open,
        Script_Node{.text = "Go on then.", .parent = 1, .links = {10, 11}},
        yes,
        Script_Node{.text = "", .parent = 3, .type = 6, .event = 18},
        Script_Node{.text = "You win.", .parent = 4, .trigger = 2},
        Script_Node{.text = "You lose.", .parent = 4, .goto_node = 3, .trigger = 1},
        Script_Node{.text = "", .parent = 5, .type = 7, .result = 255},
        Script_Node{.text = "No", .parent = 2},
        Script_Node{.text = "", .parent = 8, .blank = true},
        Script_Node{.text = "If we must.", .parent = 2, .type = 3},
        Script_Node{.text = "Quickly, please.", .parent = 2, .type = 3},
    };
}

// Numbering starts again at the root in each script: "only" is 1, "reply" 2 and "stop" 3, whatever
// script 40 holds.
std::vector<Script_Node> Script_1() {
    return {Script_Node{}, Script_Node{.text = "Hi", .start_key = 1}, Script_Node{.text = "Bye", .parent = 1},
            Script_Node{.text = "", .parent = 2, .type = 7}};
}

struct Edit {
    std::string from, to;
    int64_t line;
    const char* message;
};

// Only the first match is replaced, so `from` must be a text whose first occurrence is the place
// meant. The parent line naming "check", for example, would reach "won" and never "lost".
std::string Apply(std::string text, const Edit& edit) {
    const size_t at = text.find(edit.from);
    // This check does not stop the function, because a fatal gtest assertion cannot stand in a
    // function that returns a value. Without a match the text comes back unchanged, and the case
    // then fails a second time because the undamaged scripts are accepted.
    EXPECT_NE(at, std::string::npos) << edit.from;
    if (at != std::string::npos) text.replace(at, edit.from.size(), edit.to);
    return text;
}

// Nothing is put between the copies, so a piece must bring its own separator, such as the ", "
// after a list entry or the blank line after a node.
std::string Repeat(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// GoogleTest makes a new fixture for each test, so the folder member is not shared between tests.
// Within one test the files stay, which lets Build run twice over the same description.
class Conversations : public ::testing::Test {
protected:
    void SetUp() override { BPC_Error().ResetForTests(); }
    // Runs the whole builder on a small world and returns the output folder. A test must write its
    // conversation files under text/ before the call. Only the output folder differs between two
    // calls.
    std::string Build(const std::string& out) {
        folder.Write("paths.txt", "[ROOT] <ROOT> /\n[ASSETS] <ASSETS> /assets/\n");
        WB_Word_Every_Language(folder.Path("text"));
        // Write returns the path of the file it wrote, and arguments are evaluated before the
        // call, so world.toml is in place when the builder starts.
        cWB_Builder::Build(folder.Write("world.toml", R"(seed = 7
paths = "paths.txt"

[[countries]]
index = 29
first = 3
second = 40
third = 1200
english = "Norvania"
short = "NOR"
french = "Norvanie"
german = "Norwanien"
italian = "Norvania"
spanish = "Norvania"
cities = ["Altburg", "Brenmouth", "Calder"]
)"),
                           folder.Path(out));
        return folder.Path(out);
    }
    TestFolder folder;
};

TEST_F(Conversations, EachScriptIsWrittenInItsLanguagesFolder) {
    folder.Write("text/english/conversations.toml", SCRIPTS);
    folder.Write("text/french/conversations.toml", SCRIPTS);
    const std::string out = Build("out");
    // The number in a file name is the script's plus one: script 40 is in 00000041 and script 1 in
    // 00000002.
    const struct {
        const char* file;
        std::vector<Script_Node> nodes;
    } cases[] = {
        {"assets/english/scripts/00000041.esc", Script_40()},
        {"assets/english/scripts/00000002.esc", Script_1()},
        {"assets/french/scripts/00000041.fsc", Script_40()},
    };
    // The expected bytes come from the records numbered by hand above, not from the builder, so a
    // parent, link or goto that lands on the wrong position shows up as a difference here.
    for (const auto& c : cases) EXPECT_EQ(TestFolder::Read(out + "/" + c.file), kt_scripts::Script_File(c.nodes)) << c.file;
    // The languages worded as English have its two scripts, each with the language's extension.
    for (const char* file : {"german/scripts/00000041.gsc", "italian/scripts/00000002.isc", "spanish/scripts/00000041.ssc",
                             "russian/scripts/00000002.rsc"})
        EXPECT_TRUE(std::filesystem::exists(out + "/assets/" + file)) << file;
    // Six languages with two scripts each make 12. Counting the entries that lie directly in a
    // folder named "scripts" also catches a surplus file, which the existence checks above would
    // let through.
    size_t scripts = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out))
        scripts += entry.path().parent_path().filename() == "scripts" ? 1 : 0;
    EXPECT_EQ(scripts, 12u);

    // A second build gives the same bytes.
    const std::string again = Build("again");
    for (const auto& c : cases)
        EXPECT_EQ(TestFolder::Read(again + "/" + c.file), TestFolder::Read(out + "/" + c.file)) << c.file;
}

// The number is raised by one and padded to eight digits. 511 is the highest script number that
// Read accepts, so 00000512 is the last name in use.
TEST_F(Conversations, FileNamesCountFromOne) {
    EXPECT_EQ(cWB_Conversations::File_Name(1, ".esc"), "scripts/00000002.esc");
    EXPECT_EQ(cWB_Conversations::File_Name(511, ".rsc"), "scripts/00000512.rsc");
}

TEST_F(Conversations, BadScriptsAreRefusedWithTheirLine) {
    // "no" already has the child "bye", so 20 more children make 21, one over the limit. The text
    // ends with the header of script 1 because a node belongs to the last [[conversations]] above
    // it: the new nodes must come before that header to join script 40.
    const std::string many_nodes =
        Repeat("[[conversations.nodes]]\nid = \"r\"\nparent = \"no\"\ntext = \"r\"\n\n", 20) + "[[conversations]]\nscript = 1";
    std::string numbered_nodes = many_nodes;
    // The ids must differ, since a repeated id is a fault of its own. Searching for the id
    // together with the parent line after it passes over the equal text values, and the three
    // characters replaced are the letter and its quotes, giving "r0" to "r19".
    for (size_t at = numbered_nodes.find("\"r\"\nparent"), k = 0; at != std::string::npos;
         at = numbered_nodes.find("\"r\"\nparent", at + 1), ++k)
        numbered_nodes.replace(at, 3, "\"r" + std::to_string(k) + "\"");
    const Edit cases[] = {
        {"script = 1", "script = 40", 58, "script 40 twice"},
        {"script = 40", "script = 512", 2, "\"script\" is 512, outside 1-511"},
        {"script = 40", "script = 0", 2, "script 0 cannot start: its start key is the root's; scripts are numbered 1-511"},
        {"script = 40", "script = -1", 2, "\"script\" is -1, outside 1-511"},
        {"id = \"no\"", "id = \"yes\"", 48, "node \"yes\" twice"},
        {"id = \"stop\"", "id = \"\"", 70, "\"id\" must name a node"},
        {"parent = \"won\"", "parent = \"nobody\"", 43, "parent \"nobody\" is no node above this one"},
        {"parent = \"open\"", "parent = \"yes\"", 12, "parent \"yes\" is no node above this one"},
        {"id = \"open\"\n", "id = \"open\"\nparent = \"line\"\n", 6,
         "the first node starts the conversation and hangs under none"},
        {"goto = \"yes\"", "goto = \"maybe\"", 39, "goto \"maybe\" names no node"},
        {"type = 7\nresult", "type = 8\nresult", 44, "\"type\" is 8, outside 0-7"},
        {"result = 255", "result = 256", 45, "\"result\" is 256, outside 0-255"},
        {"event = 18", "event = 8", 26, "event 8 has no condition in the game"},
        {"event = 18", "event = 18\ndeferred = true", 26, "event 18 is no deferred event of the game"},
        {"event = 18", "event = 512", 26, "\"event\" is 512, outside 1-511"},
        {"type = 6\n", "", 25, "only an event node (type 6) has an event"},
        {"text = \"No\"", "text = \"No\"\ndeferred = true", 51, "only an event node (type 6) has an event"},
        {"trigger = 2", "trigger = 64", 31, "\"trigger\" is 64, outside 0-63"},
        {"minimum = 127", "minimum = 128", 20, "\"minimum\" is 128, outside 0-127"},
        {"change = -20", "change = -101", 8, "\"change\" is -101, outside -100-155"},
        {"emotion = 5", "emotion = 0", 8, "\"emotion\" is 0, outside 1-1023"},
        {"{ emotion = 9, minimum = 30 }, ", Repeat("{ emotion = 9, minimum = 30 }, ", 3), 20,
         "\"conditions\" holds at most three entries"},
        {"text = \"Yes\"", "text = \"\"", 19, "\"text\" is empty"},
        {"text = \"Yes\"", "text = \"\xce\xa9\"", 19, "\"text\" has a character outside code page 1252"},
        {"text = \"Yes\"", "text = \"" + std::string(256, 'x') + "\"", 19, "\"text\" is longer than 255 characters"},
        {"\"Quickly, please.\"]", Repeat("\"x\", ", 9) + "\"Quickly, please.\"]", 14,
         "\"wordings\" holds at most 10 texts"},
        {"trigger = 2", "trigger = 2\ncolour = 1", 32, "unknown key \"colour\" in a node"},
        {"blank = true", "blank = 1", 55, "\"blank\" must be true or false"},
        {"[[conversations]]\nscript = 1", numbered_nodes, 154, "node \"no\" has more than 20 children"},
    };
    for (const Edit& c : cases) {
        // Each case starts from the unchanged SCRIPTS and overwrites the same file, so the damage
        // of one case does not reach the next.
        const std::string file = folder.Write("conversations.toml", Apply(SCRIPTS, c));
        try {
            cWB_Conversations::Read(file, 1252);
            // Reached only if Read throws nothing; without it a fault that goes unnoticed would
            // let the case pass.
            ADD_FAILURE() << "accepted: " << c.to;
        } catch (const cWB_Fault& fault) {
            EXPECT_EQ(fault.Line(), c.line) << c.to << ": " << fault.what();
            EXPECT_EQ(fault.Message(), c.message) << c.to;
        }
    }
}

// Faults the communicator would meet only while the conversation runs, reported at the node.
TEST_F(Conversations, ShapesTheConversationCannotWalkAreRefused) {
    const std::string extra_answers = Repeat("[[conversations.nodes]]\nid = \"a\"\nparent = \"line\"\ntext = \"a\"\n\n", 1);
    std::string three_more;
    // "line" already offers "yes" and "no", so a0, a1 and a2 bring it to five answers, one more
    // than allowed. They are renamed from one template because equal ids would be refused as
    // duplicates.
    for (int k = 0; k < 3; ++k) {
        std::string block = extra_answers;
        block.replace(block.find("\"a\"\nparent"), 3, "\"a" + std::to_string(k) + "\"");
        three_more += block;
    }
    std::string event_answers = "[[conversations.nodes]]\nid = \"ask\"\nparent = \"lost\"\ntype = 6\nevent = 18\n\n";
    for (int k = 0; k < 5; ++k)
        event_answers += "[[conversations.nodes]]\nid = \"e" + std::to_string(k) + "\"\nparent = \"ask\"\ntext = \"e\"\n\n";
    const Edit cases[] = {
        // An answer with nothing under it, and the first node without a node under it.
        {"parent = \"no\"\n", "", 47, "node \"no\" leads nowhere: it needs a reply or an end under it"},
        {"parent = \"only\"\n", "", 60, "node \"only\" leads nowhere: it needs a reply or an end under it"},
        // A line offering five answers.
        {"[[conversations]]\nscript = 1", three_more + "[[conversations]]\nscript = 1", 10,
         "node \"line\" offers more than 4 answers"},
        // An event under a line offers its children as the answers.
        {"[[conversations]]\nscript = 1", event_answers + "[[conversations]]\nscript = 1", 57,
         "node \"ask\" offers more than 4 answers"},
        // A line or answer without a text.
        {"text = \"Bye\"\n", "", 64, "node \"reply\" has no \"text\""},
    };
    for (const Edit& c : cases) {
        const std::string file = folder.Write("conversations.toml", Apply(SCRIPTS, c));
        try {
            cWB_Conversations::Read(file, 1252);
            ADD_FAILURE() << "accepted: " << c.from;
        } catch (const cWB_Fault& fault) {
            EXPECT_EQ(fault.Line(), c.line) << c.from << ": " << fault.what();
            EXPECT_EQ(fault.Message(), c.message) << c.from;
        }
    }
}

TEST_F(Conversations, AMissingFileHasNoScripts) {
    // A file that does not exist gives an empty result and no fault, unlike a file that exists and
    // has a damaged script.
    EXPECT_TRUE(cWB_Conversations::Read(folder.Path("none.toml"), 1252).empty());
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
