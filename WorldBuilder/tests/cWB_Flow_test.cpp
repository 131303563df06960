/** @file cWB_Flow_test.cpp The flow project's description: its faults at the right line, and the IDs it links by. */
#include "cWB_Flow.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "FR_Hub_Table.h"
#include "TestFolder.h"
#include "cR2_Section.h"
#include "cR2_System.h"
#include "cWB_Fault.h"
#include "cWB_Menus.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Only "start" and "home" write a number; the other three nodes are left to be numbered. The menu
// of "home" is written with a folder, a capital and another extension, and must still find the
// menu named "home". The tests below expect fixed lines of this text, counted from its first
// [[nodes]] as 1, so a line added here shifts them.
const char* const FLOW = R"([[nodes]]
name = "start"
kind = "start"
number = 1
outputs = [{ to = "ask" }]

[[nodes]]
name = "ask"
kind = "if"
question = 2
outputs = [{ to = "home", result = 1 }, { to = "title" }]

[[nodes]]
name = "home"
kind = "menu"
number = 6
menu = "menus\\Home.MNU"
bookmark = true
title_string = 4001
flags = { dialog = 1, m_allow_blur = 0 }

[[nodes]]
name = "title"
kind = "menu"
menu = "frontend_title"

[[nodes]]
name = "busy"
kind = "exception"
title = "CoreBusy"
outputs = [{ to = "title", plug = 3 }]
)";

// Supplies the two menus that FLOW names as ready structures, so that these tests need no menu
// files.
class Flow : public ::testing::Test {
protected:
    void SetUp() override {
        // A menu is tied to its file through the resource name: "home" has the resource
        // "menu_home", whose entry gives "home.mnb". The two lists are therefore filled together.
        for (const char* name : {"home", "frontend_title"}) {
            WB_MenuDef def;
            def.name = name;
            def.resource = std::string("menu_") + name;
            menus.menus.push_back(def);
            WB_UiResource r;
            r.name = def.resource;
            r.file = std::string(name) + ".mnb";
            menus.context.resources.entries.push_back(r);
        }
    }
    // Overwrites flow.toml on each call and returns the built image. A refused description leaves
    // as a cWB_Fault exception, which the tests catch.
    std::string Make(const std::string& text) { return cWB_Flow::Make(folder.Write("flow.toml", text), menus); }
    // The description with `from` replaced by `to`; `line` gets the line the replacement starts on.
    static std::string Edit(const std::string& from, const std::string& to, int64_t& line) {
        std::string text = FLOW;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // Without a match `line` keeps the caller's value and the text stays unedited; the check
        // above has already recorded the failure.
        if (at == std::string::npos) return text;
        line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
        return text.replace(at, from.size(), to);
    }

    TestFolder folder;
    WB_Menus menus;
};

TEST_F(Flow, NodesAreNumberedAndLinkedByTheirIDs) {
    const std::string image = Make(FLOW);
    // The image is loaded with the R2 reader and not compared as bytes, so the checks rest on the
    // names and values a reader finds in it.
    cR2_System r2;
    r2.Create(0);
    ASSERT_TRUE(r2.LoadFromMemory(image.data(), static_cast<int32_t>(image.size()), "flow"));
    cR2_Section root(&r2), objects(&r2);
    root.SetToRoot();
    root.FindSection(objects, "objects");
    ASSERT_FALSE(objects.IsNotFound());
    // Sections are named object_1 onwards in the order of the description, whatever the nodes'
    // numbers are: "home" is object_3 but has number 6. The ID lies one level further down, in the
    // section "object".
    const auto id_of = [&](int object) {
        cR2_Section node(&r2), inner(&r2);
        objects.FindSection(node, ("object_" + std::to_string(object)).c_str());
        node.FindSection(inner, "object");
        cR2_Key key(&r2);
        EXPECT_TRUE(inner.FindKey("id", key)) << object;
        return static_cast<uint32_t>(key.GetInt(0, nullptr));
    };
    // The upper 16 bits of an ID depend on the node's kind, the lower 16 are its number. The kinds
    // give 6026 for start, 6024 for if, 6023 for menu and 6027 for exception.
    EXPECT_EQ(id_of(1), (6026u << 16) | 1u);
    // 1 and 6 are taken by the description, so the nodes without a number get 2, 3 and 4 in their
    // order: "ask", "title" and "busy".
    EXPECT_EQ(id_of(2), (6024u << 16) | 2u) << "the lowest free number";
    EXPECT_EQ(id_of(3), (6023u << 16) | 6u);
    EXPECT_EQ(id_of(4), (6023u << 16) | 3u);
    EXPECT_EQ(id_of(5), (6027u << 16) | 4u);
    // The second output of "ask" leads to "title", the fourth object. The link must hold that
    // node's full ID, kind included, and not just its number 3.
    cR2_Section ask(&r2), outputs(&r2), second(&r2), plug(&r2);
    objects.FindSection(ask, "object_2");
    ask.FindSection(outputs, "outputs");
    outputs.FindSection(second, "out_2");
    second.FindSection(plug, "plug");
    cR2_Key key(&r2);
    ASSERT_TRUE(plug.FindKey("con_id", key));
    EXPECT_EQ(static_cast<uint32_t>(key.GetInt(0, nullptr)), id_of(4));
    ASSERT_TRUE(plug.FindKey("index", key));
    EXPECT_EQ(key.GetInt(-1, nullptr), 1) << "the second output's plug";
}

TEST_F(Flow, FaultsNameTheirLine) {
    const struct {
        std::string from, to;
        int64_t line;  // 0: the edit's line
        std::string message;
    } cases[] = {
        {"kind = \"start\"", "kind = \"menu\"\nmenu = \"home\"", 1, "no start node"},
        {"kind = \"if\"\nquestion = 2", "kind = \"start\"", 7, "a second start node"},
        {"{ to = \"title\" }]", "{ to = \"nobody\" }]", 0, "an output to \"nobody\", which is no node"},
        {"outputs = [{ to = \"title\", plug = 3 }]", "outputs = [{ to = \"ask\" }]", 27,
         "an exception node must lead straight to a menu node"},
        {"menu = \"frontend_title\"", "menu = \"missing.mnb\"", 22, "menu \"missing.mnb\" is built by no menu of menus/"},
        {"question = 2", "question = 69", 0, "\"question\" is 69, outside 1-68"},
        {"question = 2", "question = 0", 0, "\"question\" is 0, outside 1-68"},
        {"number = 6", "number = 1", 13, "node number 1 twice"},
        {"number = 6", "number = 9999", 0, "\"number\" 9999 marks a node the game read without its ID"},
        {"name = \"title\"", "name = \"home\"", 22, "a second node named \"home\""},
        {"kind = \"if\"", "kind = \"plug\"", 0, "\"kind\" is \"plug\", not one of menu, if, start, exception"},
        {"dialog = 1", "dialog = 2", 0, "\"dialog\" is 2, outside 0-1"},
        {"bookmark = true", "bookmark = 1", 0, "\"bookmark\" must be true or false"},
        {"question = 2", "question = 2\nmenu = \"home\"", 11, "\"menu\" belongs to menu nodes"},
        {"title = \"CoreBusy\"", "", 27, "an exception node names its exception in \"title\""},
        {"number = 1\noutputs = [{ to = \"ask\" }]", "number = 1", 1, "the start node leads nowhere"},
    };
    for (const auto& c : cases) {
        int64_t line = 0;
        const std::string text = Edit(c.from, c.to, line);
        try {
            Make(text);
            ADD_FAILURE() << c.to << ": compiled";
        } catch (const cWB_Fault& fault) {
            EXPECT_EQ(fault.Message(), c.message) << c.to;
            EXPECT_EQ(fault.Line(), c.line != 0 ? c.line : line) << c.to << ": " << fault.what();
        }
    }
}

// A number the game's code opens must be a menu node's: missing, or an if node's, the flow is refused at its top.
TEST_F(Flow, EveryRequiredNumberHasItsMenuNode) {
    // FLOW gives number 6 to the menu node "home", so this list is met, and the same description
    // passes with it and without it. The refusals below therefore come from the second requirement
    // alone.
    const cWB_Flow::Required home_only[] = {{6, "the home screen"}};
    EXPECT_FALSE(Make(FLOW).empty());
    EXPECT_FALSE(cWB_Flow::Make(folder.Write("flow.toml", FLOW), menus, home_only).empty());
    // 7310 is not in FLOW, and 2 falls to the if node "ask", which is no menu node. With `false`
    // the message asks for a node of no particular kind. Number 3 is refused although "title"
    // receives it when nothing is required: being handed a free number does not meet a
    // requirement.
    const struct {
        cWB_Flow::Required required;
        const char* message;
    } cases[] = {
        {{7310, "the contract"}, "no menu node number 7310 (the contract)"},
        {{2, "the question"}, "no menu node number 2 (the question)"},
        {{3, "the exit", false}, "no node number 3 (the exit)"},
    };
    for (const auto& c : cases) {
        const cWB_Flow::Required required[] = {{6, "the home screen"}, c.required};
        try {
            cWB_Flow::Make(folder.Write("flow.toml", FLOW), menus, required);
            ADD_FAILURE() << c.message << ": compiled";
        } catch (const cWB_Fault& fault) {
            EXPECT_EQ(fault.Message(), c.message);
            EXPECT_EQ(fault.Line(), 1);
        }
    }
}

// A world whose hub opens every entry's node: each entry's label, the node's title and a text of the node's menu
// given apart, so that a case can make one of them differ.
class HubFlow : public ::testing::Test {
protected:
    // Menus and flow are both made from kHubEntries, so label, node title and heading agree for
    // each entry at the start, and a test has to change just one of them.
    void SetUp() override {
        // This has to come before the first call of Text, which takes the front of the language
        // list.
        menus.context.languages.push_back({"english", 1252, {}});
        flow = "[[nodes]]\nname = \"start\"\nkind = \"start\"\nnumber = 1\noutputs = [{ to = \"n6\" }]\n";
        // The hub must be the first menu made, because its entries are added, and later removed,
        // through the front of the menu list.
        Menu("hub");
        std::set<uint16_t> numbers;
        for (const Hub_Entry& e : kHubEntries) {
            WB_MenuElement element;
            element.name = e.element;
            element.text_key = std::string("k_") + e.element;
            menus.menus.front().elements.push_back(element);
            // The label is set before the check for a repeated node. Two entries may open the same
            // node: each needs its own label, while the node, its number and its menu may be
            // written only once.
            Text(element.text_key) = Title(e.node);
            if (!numbers.insert(e.node).second) continue;
            const std::string n = std::to_string(e.node);
            // This node is an if node and has no menu, so there is no heading for it; its title
            // alone is held against the hub's label.
            if (e.node == 2228) {
                flow += "[[nodes]]\nname = \"n2228\"\nkind = \"if\"\nnumber = 2228\ntitle = \"" + Title(e.node) +
                        "\"\nquestion = 67\noutputs = [{ to = \"n6\" }]\n";
                continue;
            }
            flow += "[[nodes]]\nname = \"n" + n + "\"\nkind = \"menu\"\nnumber = " + n + "\nmenu = \"s" + n +
                    "\"\ntitle = \"" + Title(e.node) + "\"\n";
            // For node 175 this gives the menu "s175" with an element whose key "title_175" reads
            // "Screen 175", the same text as the node's title and the hub's label.
            WB_MenuElement heading;
            heading.name = "Title";
            heading.text_key = "title_" + n;
            Menu("s" + n).elements.push_back(heading);
            Text(heading.text_key) = Title(e.node);
        }
    }
    static std::string Title(uint16_t node) { return "Screen " + std::to_string(node); }
    // A key that is not there yet is added with an empty text, so a misspelt key in a test changes
    // nothing the flow reads and raises no error.
    std::string& Text(const std::string& key) { return menus.context.languages.front().texts[key]; }
    // The reference points into the menu list and must be used at once: the next call may move the
    // list's elements and leave it dangling.
    WB_MenuDef& Menu(const std::string& name) {
        WB_MenuDef def;
        def.name = name;
        def.resource = "menu_" + name;
        WB_UiResource r;
        r.name = def.resource;
        r.file = name + ".mnb";
        menus.context.resources.entries.push_back(r);
        menus.menus.push_back(def);
        return menus.menus.back();
    }
    std::string Make(const std::string& text) { return cWB_Flow::Make(folder.Write("flow.toml", text), menus); }

    TestFolder folder;
    WB_Menus menus;
    std::string flow;
};

// A hub label that names another screen than its entry opens is refused, and so is a screen that does not show the
// title its label promises; the country entries, named at run time, are left alone.
TEST_F(HubFlow, EveryEntryReadsTheTitleOfTheScreenItOpens) {
    EXPECT_FALSE(Make(flow).empty());
    // The changed label stays for the cases below too, as the copy of the texts they return to is
    // taken after this line.
    Text("k_nclub6_1") = "Clubs at Home";
    EXPECT_FALSE(Make(flow).empty()) << "a country entry";
    // Each case breaks one link between label, node and heading. A new label for nmanager2_4 no
    // longer matches the title of node 175; a new heading in "title_175" leaves those two equal,
    // but the menu then shows the promised text nowhere.
    const struct {
        const char* key;   // a text changed to "Job Offers"; empty: none
        const char* from;  // the flow's text replaced by `to`; empty: none
        const char* to;
        std::string message;
    } cases[] = {
        {"k_nmanager2_4", "", "", "hub entry \"nmanager2_4\" reads \"Job Offers\", but node 175 it opens is titled \"Screen 175\""},
        {"title_175", "", "", "hub entry \"nmanager2_4\" reads \"Screen 175\", which menu \"s175\" of node 175 shows nowhere"},
        {"k_noption9_4", "", "", "hub entry \"noption9_4\" reads \"Job Offers\", but node 2228 it opens is titled \"Screen 2228\""},
        {"", "number = 2228", "number = 2231", "hub entry \"noption9_4\" opens node 2228, which is no node"},
        {"", "title = \"Screen 7310\"\n", "", "hub entry \"nmanager2_5\" reads \"Screen 7310\", but node 7310 it opens is titled \"\""},
    };
    for (const auto& c : cases) {
        // The texts are changed in place and put back from this copy after each case, while the
        // flow is edited in a copy of its own.
        const std::map<std::string, std::string> texts = menus.context.languages.front().texts;
        if (c.key[0] != '\0') Text(c.key) = "Job Offers";
        std::string text = flow;
        if (c.from[0] != '\0') {
            const size_t at = text.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.from;
            text.replace(at, std::string(c.from).size(), c.to);
        }
        try {
            Make(text);
            ADD_FAILURE() << c.message << ": compiled";
        } catch (const cWB_Fault& fault) {
            EXPECT_EQ(fault.Message(), c.message);
        }
        menus.context.languages.front().texts = texts;
    }
    // Without the entry the hub's table names, the hub cannot be built.
    menus.menus.front().elements.pop_back();
    // The hub's elements follow the order of the table, so the one removed is the table's last
    // entry, noption9_4. Its label and its node are still there, so the fault can only come from
    // the missing element. Nothing runs after this, so the element is not put back.
    try {
        Make(flow);
        ADD_FAILURE() << "compiled without the last entry";
    } catch (const cWB_Fault& fault) {
        EXPECT_EQ(fault.Message(), "the hub has no entry \"noption9_4\"");
    }
}

// The game screens' numbers are one list the world's screens add to: a number listed twice hides a missing one.
TEST(FlowScreens, NoNumberIsRequiredTwice) {
    // The insertion tells whether the number was new, so the second of two equal numbers fails and
    // is printed.
    std::set<int32_t> seen;
    for (const cWB_Flow::Required& r : cWB_Flow::GameScreens()) EXPECT_TRUE(seen.insert(r.number).second) << r.number;
    // An empty list would pass the loop without a single check, so a lower bound on the distinct
    // numbers is needed as well.
    EXPECT_GE(seen.size(), 32u);
}

}  // namespace KT_UNITY_FILE
}  // namespace
