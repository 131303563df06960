/** @file cWB_Conversations.cpp Conversation scripts: their nodes by name, checked as the communicator walks them. */
#include "cWB_Conversations.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <span>

#include "cKT_Event_Functions.h"
#include "cWB_Table.h"

namespace {

using kt_scripts::Script_Node;

// Turns a language's conversations.toml into node records that refer to each other by 16-bit
// index. Read parses the file and hands each conversation to Conv_Read, which first gives every
// node name its index, then fills the records and settles each node's role from its parent's. Once
// the children are counted it checks for too many answers and dead ends, and last it appends the
// extra wordings. The steps depend on that order: a goto needs the full name map, and a role needs
// its parent's role. A fault ends the reading through WB_Fail at the value that caused it.
constexpr uint32_t CONV_TYPE_ANSWERS_NOT_FOLLOWED = 1;
// A node of this type has a parent but is left out of the parent's child count. The nodes made
// from "wordings" get it too.
constexpr uint32_t CONV_TYPE_UNLINKED = 3;
constexpr uint32_t CONV_TYPE_EVENT = 6;
constexpr uint32_t CONV_TYPE_END = 7;
constexpr size_t CONV_MOST_NODES = 65536;  // node indexes and text ids have 16 bits

// What a node is to the user: a line the person says (its children are the answers offered) or an answer (its
// children are the replies the conversation draws from). Event nodes pass their parent's role on.
enum class Conv_Role { Line, Answer };

const std::initializer_list<const char*> CONV_NODE_KEYS = {"id",     "parent",  "goto",     "text",  "wordings",
                                                           "type",   "result",  "event",    "trigger", "deferred",
                                                           "blank",  "conditions", "effects"};

std::string Conv_Quoted(const std::string& id) { return "\"" + id + "\""; }

std::string Conv_Name(const cWB_Table& t, const char* key) {
    const WB_Value& v = t.At(key);
    if (!v.is_string() || v.as_string().str.empty()) WB_Fail(v, std::string("\"") + key + "\" must name a node");
    return v.as_string().str;
}

// A missing key counts as false, but a value of another type, such as 1, is a fault and is not
// converted.
bool Conv_Flag(const cWB_Table& t, const char* key) {
    if (!t.Has(key)) return false;
    const WB_Value& v = t.At(key);
    if (!v.is_boolean()) WB_Fail(v, std::string("\"") + key + "\" must be true or false");
    return v.as_boolean();
}

// The limit applies to the text after it is encoded for the code page, so it counts the bytes that
// are stored.
std::string Conv_Text(const WB_Value& v, const char* key, int32_t code_page) {
    std::string text = cWB_Table::Encoded(v, key, code_page);
    if (text.size() > cWB_Conversations::LONGEST_TEXT)
        WB_Fail(v, std::string("\"") + key + "\" is longer than " + std::to_string(cWB_Conversations::LONGEST_TEXT) +
                       " characters");
    return text;
}

// Conditions {emotion, minimum} or effects {emotion, change}: at most three.
void Conv_Emotions(const cWB_Table& t, const char* key, const char* value_key, int64_t lo, int64_t hi,
              kt_scripts::Emotion_Use* out) {
    if (!t.Has(key)) return;
    const WB_Value::array_type& list = t.Array(key);
    // The loop below writes out[i] with no bound of its own, so a longer list has to be refused
    // before it starts.
    if (list.size() > 3) WB_Fail(t.At(key), std::string("\"") + key + "\" holds at most three entries");
    for (size_t i = 0; i < list.size(); ++i) {
        const cWB_Table e(list[i], key, {"emotion", value_key});
        out[i].id = static_cast<uint32_t>(e.Int("emotion", 1, 1023));
        out[i].value = static_cast<int32_t>(e.Int(value_key, lo, hi));
    }
}

// An event node names a row the game fills: a condition, or for a deferred event an action and an answer.
uint32_t Conv_Event(const cWB_Table& t, bool deferred) {
    // The deferred flag chooses the lists to search, so the same event number can be accepted for
    // a plain node and refused for a deferred one.
    const int64_t event = t.Int("event", 1, 511);
    const std::span<const int32_t> rows =
        deferred ? std::span<const int32_t>(KT_CORE_DEFERRED_ROWS) : std::span<const int32_t>(KT_CORE_CONDITION_ROWS);
    const std::span<const int32_t> talk_rows = deferred ? std::span<const int32_t>(KT_TRANSFER_TALK_DEFERRED_ROWS)
                                                        : std::span<const int32_t>(KT_TRANSFER_TALK_ROWS);
    const bool talk_row = std::find(talk_rows.begin(), talk_rows.end(), event) != talk_rows.end();
    // Sale rows exist for plain events alone: a deferred event found in no other list than this
    // one is refused.
    const bool sale_row = !deferred && std::find(std::begin(KT_SALE_TALK_ROWS), std::end(KT_SALE_TALK_ROWS), event) !=
                                           std::end(KT_SALE_TALK_ROWS);
    if (!talk_row && !sale_row && std::find(rows.begin(), rows.end(), event) == rows.end())
        WB_Fail(t.At("event"), "event " + std::to_string(event) +
                                   (deferred ? " is no deferred event of the game" : " has no condition in the game"));
    return static_cast<uint32_t>(event);
}

WB_Conversation Conv_Read(const WB_Value& item, int32_t code_page) {
    const cWB_Table c(item, "a conversation", {"script", "nodes"});
    WB_Conversation out;
    // Caught before the range check below so that the message can tell why 0 is refused.
    if (c.Has("script") && c.At("script").is_integer() && c.At("script").as_integer() == 0)
        WB_Fail(c.At("script"), "script 0 cannot start: its start key is the root's; scripts are numbered 1-" +
                                    std::to_string(cWB_Conversations::LAST_SCRIPT));
    out.script = static_cast<int32_t>(c.Int("script", cWB_Conversations::FIRST_SCRIPT, cWB_Conversations::LAST_SCRIPT));
    const WB_Value::array_type& list = c.Array("nodes");
    if (list.empty()) WB_Fail(c.At("nodes"), "a conversation needs nodes");
    // Node i of the description is record i + 1; names first, as a goto may name a later node.
    std::map<std::string, uint16_t> index_of;
    std::vector<cWB_Table> tables;
    tables.reserve(list.size());
    std::vector<std::string> names;
    for (const WB_Value& v : list) {
        const cWB_Table& t = tables.emplace_back(v, "a node", CONV_NODE_KEYS);
        const std::string name = Conv_Name(t, "id");
        // size() + 1 is the index this node is about to get. The last one accepted is 65535, the
        // highest that 16 bits hold.
        if (index_of.size() + 1 >= CONV_MOST_NODES) WB_Fail(t.At("id"), "more nodes than a script's indexes reach");
        // The index is worked out before the insertion, so the first node gets 1. A repeated name
        // ends the reading, which keeps the map's size equal to the nodes read and node i at
        // record i + 1.
        if (!index_of.emplace(name, static_cast<uint16_t>(index_of.size() + 1)).second)
            WB_Fail(t.At("id"), "node " + Conv_Quoted(name) + " twice");
        names.push_back(name);
    }
    // One more record than the description has nodes: record 0 stays a default Script_Node, and
    // parent 0 therefore means "no parent".
    out.nodes.assign(list.size() + 1, Script_Node{});
    // A node outside the first node's tree keeps an empty role, and the checks on answers pass it
    // by.
    std::vector<std::optional<Conv_Role>> roles(list.size() + 1);
    std::vector<size_t> children(list.size() + 1, 0);
    std::vector<std::vector<std::string>> wordings(list.size() + 1);
    for (size_t i = 0; i < list.size(); ++i) {
        const cWB_Table& t = tables[i];
        const size_t at = i + 1;
        Script_Node& n = out.nodes[at];
        n.type = t.Has("type") ? static_cast<uint32_t>(t.Int("type", 0, 7)) : 0u;
        // The first node alone carries the script's number as its start key; the others keep the
        // default.
        if (i == 0) n.start_key = static_cast<uint32_t>(out.script);
        if (t.Has("parent")) {
            const std::string parent = Conv_Name(t, "parent");
            if (i == 0) WB_Fail(t.At("parent"), "the first node starts the conversation and hangs under none");
            const auto found = index_of.find(parent);
            // A parent must stand earlier in the file: for record 4 only 1-3 will do. This rules
            // out loops among parents and means the parent's role is settled before its children
            // ask for it.
            if (found == index_of.end() || found->second >= at)
                WB_Fail(t.At("parent"), "parent " + Conv_Quoted(parent) + " is no node above this one");
            n.parent = found->second;
            // The count goes up only when the type test passes, so nodes of type 3 are free. With
            // a limit of 20 the twentieth child passes and the next one faults.
            if (n.type != CONV_TYPE_UNLINKED && ++children[n.parent] > cWB_Conversations::MOST_CHILDREN)
                WB_Fail(t.At("parent"), "node " + Conv_Quoted(parent) + " has more than " +
                                            std::to_string(cWB_Conversations::MOST_CHILDREN) + " children");
        }
        if (t.Has("goto")) {
            const std::string target = Conv_Name(t, "goto");
            const auto found = index_of.find(target);
            // Unlike a parent, the target may be a later node, as all names are known by now.
            if (found == index_of.end()) WB_Fail(t.At("goto"), "goto " + Conv_Quoted(target) + " names no node");
            n.goto_node = found->second;
        }
        n.blank = Conv_Flag(t, "blank");
        n.deferred = Conv_Flag(t, "deferred");
        if (n.type == CONV_TYPE_EVENT) {
            n.event = Conv_Event(t, n.deferred);
        } else if (t.Has("event") || n.deferred) {
            WB_Fail(t.At(t.Has("event") ? "event" : "deferred"), "only an event node (type 6) has an event");
        }
        if (t.Has("trigger")) n.trigger = static_cast<uint32_t>(t.Int("trigger", 0, 63));
        if (t.Has("result")) n.result = static_cast<uint32_t>(t.Int("result", 0, 255));
        Conv_Emotions(t, "conditions", "minimum", 0, 127, n.conditions);
        Conv_Emotions(t, "effects", "change", -100, 155, n.effects);
        // Event nodes, end nodes and blank nodes may go without a text; if one is given it is
        // still read and checked.
        if (t.Has("text"))
            n.text = Conv_Text(t.At("text"), "text", code_page);
        else if (n.type != CONV_TYPE_EVENT && n.type != CONV_TYPE_END && !n.blank)
            WB_Fail(t.value, "node " + Conv_Quoted(names[i]) + " has no \"text\"");
        if (t.Has("wordings")) {
            const WB_Value::array_type& more = t.Array("wordings");
            if (more.size() > cWB_Conversations::MOST_WORDINGS)
                WB_Fail(t.At("wordings"), "\"wordings\" holds at most " +
                                              std::to_string(cWB_Conversations::MOST_WORDINGS) + " texts");
            // Kept aside for now: n refers into out.nodes, and appending there could move the
            // records while n is still in use below.
            for (const WB_Value& w : more) wordings[at].push_back(Conv_Text(w, "wordings", code_page));
        }
        // The first node is shown as the user's opening; one of type 1 then draws the person's first line.
        if (i == 0) {
            roles[at] = n.type == CONV_TYPE_ANSWERS_NOT_FOLLOWED ? Conv_Role::Answer : Conv_Role::Line;
        } else if (n.parent != 0 && roles[n.parent]) {
            // Roles alternate down the tree: under a Line comes an Answer, under that a Line. An
            // event under an Answer is itself a Line by this rule and hands Line on to its
            // children unchanged, so it sits between the two without upsetting the order.
            const Conv_Role above = *roles[n.parent];
            const bool passes_on = out.nodes[n.parent].type == CONV_TYPE_EVENT;
            roles[at] = passes_on ? above : (above == Conv_Role::Line ? Conv_Role::Answer : Conv_Role::Line);
        }
    }
    for (size_t at = 1; at < out.nodes.size(); ++at) {
        const Script_Node& n = out.nodes[at];
        const cWB_Table& t = tables[at - 1];
        // A line's children are the answers it offers; an event's children take the event's own role.
        const bool event = n.type == CONV_TYPE_EVENT;
        const bool offers = roles[at] == (event ? Conv_Role::Answer : Conv_Role::Line);
        // This can only run after the pass above has counted all children. A line may offer four
        // answers, while the replies under an answer may go up to MOST_CHILDREN.
        if (offers && children[at] > cWB_Conversations::MOST_ANSWERS)
            WB_Fail(t.value, "node " + Conv_Quoted(names[at - 1]) + " offers more than " +
                                 std::to_string(cWB_Conversations::MOST_ANSWERS) + " answers");
        // An answer without a node under it would leave its lines on the screen with nothing to go on to.
        const bool answer = roles[at] == Conv_Role::Answer && !event && n.type != CONV_TYPE_END;
        // Only counted children satisfy this; a goto does not. The first node needs one whatever
        // its type or role, while other event and end nodes are exempt.
        if ((answer || at == 1) && children[at] == 0)
            WB_Fail(t.value, "node " + Conv_Quoted(names[at - 1]) + " leads nowhere: it needs a reply or an end under it");
    }
    // The other wordings follow as nodes of their own, hung under their node but not among its children.
    for (size_t at = 1; at < wordings.size(); ++at) {
        for (const std::string& text : wordings[at]) {
            if (out.nodes.size() >= CONV_MOST_NODES) WB_Fail(tables[at - 1].At("wordings"), "more nodes than a script's indexes reach");
            // The link is stored before the push, when size() is still the index the new node will
            // get. With 5 described nodes the records are 0-5, so the first extra wording becomes
            // record 6.
            out.nodes[at].links.push_back(static_cast<uint16_t>(out.nodes.size()));
            Script_Node w;
            w.text = text;
            w.parent = static_cast<uint16_t>(at);
            w.type = CONV_TYPE_UNLINKED;
            out.nodes.push_back(std::move(w));
        }
    }
    return out;
}

}  // namespace

std::vector<WB_Conversation> cWB_Conversations::Read(const std::filesystem::path& file, int32_t code_page) {
    std::vector<WB_Conversation> scripts;
    if (!std::filesystem::exists(file)) return scripts;
    const WB_Value root = WB_Parse(file.string());
    const cWB_Table top(root, "conversations.toml", {"conversations"});
    // The map sorts by script number, so the result is in script order whatever the order in the
    // file.
    std::map<int32_t, WB_Conversation> by_number;
    for (const WB_Value& item : top.Array("conversations")) {
        WB_Conversation c = Conv_Read(item, code_page);
        // Copied out first, because c is moved from in the next statement and the message still
        // needs the number.
        const int32_t number = c.script;
        if (!by_number.emplace(number, std::move(c)).second)
            WB_Fail(item.as_table().at("script"), "script " + std::to_string(number) + " twice");
    }
    for (auto& [number, c] : by_number) scripts.push_back(std::move(c));
    return scripts;
}

std::string cWB_Conversations::File_Name(int32_t script, const char* extension) {
    char name[32];
    // Script 1 with ".esc" gives "scripts/00000002.esc". The buffer has room for the prefix and
    // any int, as the extension is added outside it.
    std::snprintf(name, sizeof name, "scripts/%08d", script + 1);
    return name + std::string(extension);
}
