/** @file cWB_Flow.cpp Nodes by name with their kind, flags, menu file, question and outputs; numbered, linked by ID. */
#include "cWB_Flow.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <set>
#include <vector>

#include "FR_Hub_Table.h"
#include "R2Writer.h"
#include "cWB_Menus.h"
#include "cWB_Table.h"
#include "cWB_UiContentCommon.h"

namespace {
// The node kinds' type indexes, as the game's type registry fixes them.
struct WBFlow_Kind {
    const char* name;
    // Written as the record's "o_type" and packed into the upper half of the node's ID. No kind
    // may have type 0, because WBFlow_ReadNode takes 0 to mean that no kind matched.
    uint16_t type;
};
// The checks further down compare against these numbers as literals, and the message for an
// unknown kind lists these names, so a change here has to be made there as well.
constexpr WBFlow_Kind kWBFlow_Kinds[] = {{"menu", 6023}, {"if", 6024}, {"start", 6026}, {"exception", 6027}};
// The flags that WBFlow_ReadNode copies into a node. The same names are repeated where it opens
// the flags table; a name added only there would be read past and never reach the output.
constexpr const char* kWBFlow_FlagKeys[] = {"fade",       "ret",          "dialog",
                                            "canpurge",   "DisNonSys",    "ShowOnlyMe",
                                            "m_allow_blur", "m_allow_reentry_on_exit"};

// A link out of a node. The target stays a name until Make writes it, so an output may point to a
// node further down the description.
struct WBFlow_Output {
    std::string to;
    int32_t result = 0;
    int32_t plug = 0;
    // Kept so that a fault found after reading, such as an unknown target, can still point at its
    // place in the description.
    WB_Value where;
};

struct WBFlow_Node {
    std::string name;
    uint16_t type = 0;
    int32_t number = 0;  // 0: assigned
    // Holds just the flags the description gives: one given as 0 is written as 0, one left out is
    // not written at all.
    std::map<std::string, int32_t> flags;
    std::string menu, title;
    int32_t title_string = 0;
    bool bookmark = false;
    int32_t question = 0;
    std::vector<WBFlow_Output> outputs;
    WB_Value where;
};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// code page 1252 letters above 127 become where char is signed.
std::string WBFlow_Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The bare name the game looks the menu up by: no folders, no extension, any case.
std::string WBFlow_Stem(const std::string& file) {
    std::string stem = file;
    const size_t slash = stem.find_last_of("/\\");
    if (slash != std::string::npos) stem.erase(0, slash + 1);
    // Cuts at the last dot only, and after the folders are gone, so a dot in a folder name does no
    // harm: "UI/v1.2/Main.Hub.mnu" gives "main.hub".
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos) stem.erase(dot);
    return WBFlow_Lower(stem);
}

// Reads a text that must not be empty and returns it in code page 1252, one byte per character: an
// "é", two bytes in the TOML file's UTF-8, comes back as the single byte E9. Callers can therefore
// take an empty field to mean that the key was absent.
std::string WBFlow_Text(const cWB_Table& t, const char* key) {
    const WB_Value& v = t.At(key);
    if (!v.is_string() || v.as_string().str.empty()) WB_Fail(v, std::string("\"") + key + "\" must be a text");
    const auto text = cWB_Text::Encode(v.as_string().str, 1252);
    if (!text) WB_Fail(v, std::string("\"") + key + "\" has a character outside code page 1252");
    return *text;
}

// Checks what can be judged from one node alone. Whatever depends on other nodes or on the menus,
// such as duplicate names, output targets and built menu files, is left to Make once the whole
// list is read.
WBFlow_Node WBFlow_ReadNode(const WB_Value& item) {
    const cWB_Table t(item, "a flow node",
                      {"name", "kind", "number", "flags", "menu", "title", "title_string", "bookmark", "question", "outputs"});
    WBFlow_Node node;
    node.where = item;
    node.name = WBFlow_Text(t, "name");
    const std::string kind = WBFlow_Text(t, "kind");
    for (const WBFlow_Kind& k : kWBFlow_Kinds)
        if (kind == k.name) node.type = k.type;
    if (node.type == 0) WB_Fail(t.At("kind"), "\"kind\" is \"" + kind + "\", not one of menu, if, start, exception");
    const bool menu = node.type == 6023, question = node.type == 6024, exception = node.type == 6027;
    if (t.Has("number")) {
        node.number = static_cast<int32_t>(t.Int("number", 1, 65535));
        if (node.number == 9999) WB_Fail(t.At("number"), "\"number\" 9999 marks a node the game read without its ID");
    }
    if (t.Has("flags")) {
        const cWB_Table flags(t.At("flags"), "the flags",
                              {"fade", "ret", "dialog", "canpurge", "DisNonSys", "ShowOnlyMe", "m_allow_blur",
                               "m_allow_reentry_on_exit"});
        for (const char* key : kWBFlow_FlagKeys)
            if (flags.Has(key)) node.flags[key] = static_cast<int32_t>(flags.Int(key, 0, 1));
    }
    // Refuses a key on a kind of node that has no use for it, so that a misplaced setting is
    // reported rather than silently dropped. A start node, for example, may have none of the five
    // keys below.
    const auto only = [&](const char* key, bool allowed, const char* kinds) {
        if (t.Has(key) && !allowed) WB_Fail(t.At(key), std::string("\"") + key + "\" belongs to " + kinds);
    };
    only("menu", menu, "menu nodes");
    only("title_string", menu, "menu nodes");
    only("bookmark", menu, "menu nodes");
    only("title", menu || exception || question, "menu, if and exception nodes");
    only("question", question, "if nodes");
    if (menu) node.menu = WBFlow_Text(t, "menu");
    if (t.Has("title")) node.title = WBFlow_Text(t, "title");
    // WBFlow_Text refuses an empty title, so an empty one here means the key is absent.
    if (exception && node.title.empty()) WB_Fail(item, "an exception node names its exception in \"title\"");
    if (t.Has("title_string")) node.title_string = static_cast<int32_t>(t.Int("title_string", 0, 65535));
    if (t.Has("bookmark")) {
        const WB_Value& b = t.At("bookmark");
        if (!b.is_boolean()) WB_Fail(b, "\"bookmark\" must be true or false");
        node.bookmark = b.as_boolean();
    }
    if (question) node.question = static_cast<int32_t>(t.Int("question", 1, cWB_Flow::QUESTION_SLOTS));
    if (t.Has("outputs")) {
        int32_t position = 0;
        for (const WB_Value& o : t.Array("outputs")) {
            const cWB_Table out(o, "an output", {"to", "result", "plug"});
            WBFlow_Output output;
            output.where = o;
            output.to = WBFlow_Text(out, "to");
            if (out.Has("result")) output.result = static_cast<int32_t>(out.Int("result", INT32_MIN, INT32_MAX));
            // Without "plug" an output takes its place in the list, counted from 0. An explicit
            // plug does not shift the count: three outputs of which only the second gives plug 5
            // get 0, 5 and 2.
            output.plug = out.Has("plug") ? static_cast<int32_t>(out.Int("plug", 0, INT32_MAX)) : position;
            node.outputs.push_back(output);
            ++position;
        }
    }
    return node;
}

// The stems of the menu files the world's menus build.
std::set<std::string> WBFlow_BuiltMenus(const WB_Menus& menus) {
    // Joins each menu to its file through the resource name. Stems are stored so that Make can
    // compare them with a node's menu whatever its folder, extension or case.
    std::set<std::string> out;
    for (const WB_MenuDef& def : menus.menus) {
        for (const WB_UiResource& r : menus.context.resources.entries)
            if (r.name == def.resource) out.insert(WBFlow_Stem(r.file));
    }
    return out;
}

// The first language's text of a menu element's key; empty when it has none.
std::string WBFlow_Label(const WB_Menus& menus, const WB_MenuElement& e) {
    if (e.text_key.empty() || menus.context.languages.empty()) return {};
    const auto& texts = menus.context.languages.front().texts;
    const auto at = texts.find(e.text_key);
    return at != texts.end() ? at->second : std::string();
}

// Finds the menu a node's file name refers to, by the same stem comparison as WBFlow_BuiltMenus.
// The pointer leads into menus and is valid only as long as that is; null when no menu matches.
const WB_MenuDef* WBFlow_MenuOf(const WB_Menus& menus, const std::string& file) {
    for (const WB_MenuDef& def : menus.menus)
        for (const WB_UiResource& r : menus.context.resources.entries)
            if (r.name == def.resource && WBFlow_Stem(r.file) == WBFlow_Stem(file)) return &def;
    return nullptr;
}

// Every hub entry reads the title of the node it opens, and a menu node's screen shows that title: a label that
// names another screen than the one it opens is refused. The country entries show their country's name instead, and
// the desk, which the home entry returns to, has no title to show.
void WBFlow_Check_Hub(const WB_Menus& menus, const std::vector<WBFlow_Node>& nodes) {
    const auto hub = std::find_if(menus.menus.begin(), menus.menus.end(), [](const WB_MenuDef& m) { return m.name == "hub"; });
    // A world without a menu named "hub" has no entries to check.
    if (hub == menus.menus.end()) return;
    for (const Hub_Entry& entry : kHubEntries) {
        if (entry.context == Hub_Ctx::COUNTRY) continue;
        const auto element = std::find_if(hub->elements.begin(), hub->elements.end(),
                                          [&](const WB_MenuElement& e) { return e.name == entry.element; });
        if (element == hub->elements.end()) WB_FailAt(hub->where, std::string("the hub has no entry \"") + entry.element + "\"");
        const std::string label = WBFlow_Label(menus, *element);
        // Runs before Make hands out numbers, so a hub entry can only find a node whose number is
        // written in the description.
        const auto node = std::find_if(nodes.begin(), nodes.end(), [&](const WBFlow_Node& n) { return n.number == entry.node; });
        const std::string number = std::to_string(entry.node);
        if (node == nodes.end()) WB_FailAt(element->where, std::string("hub entry \"") + entry.element + "\" opens node " + number + ", which is no node");
        // An empty label is refused even if the node has no title either.
        if (label.empty() || label != node->title)
            WB_FailAt(element->where, std::string("hub entry \"") + entry.element + "\" reads \"" + label + "\", but node " + number +
                                          " it opens is titled \"" + node->title + "\"");
        // Only menu nodes have a screen to search. The home node is exempt from this last check
        // alone; its title has already been compared with the label.
        if (node->type != 6023 || entry.node == HUB_HOME_NODE) continue;
        const WB_MenuDef* screen = WBFlow_MenuOf(menus, node->menu);
        // One element whose whole text equals the label is enough; a label that is merely part of
        // a longer text does not count.
        const bool shown = screen != nullptr && std::any_of(screen->elements.begin(), screen->elements.end(),
                                                            [&](const WB_MenuElement& e) { return WBFlow_Label(menus, e) == label; });
        if (!shown)
            WB_FailAt(element->where, std::string("hub entry \"") + entry.element + "\" reads \"" + label + "\", which menu \"" +
                                          node->menu + "\" of node " + number + " shows nowhere");
    }
}

}  // namespace

std::string cWB_Flow::Make(const std::filesystem::path& description, const WB_Menus& menus,
                           std::span<const Required> required) {
    const WB_Value root = WB_Parse(description.string());
    const cWB_Table top(root, "the flow", {"nodes"});
    std::vector<WBFlow_Node> nodes;
    for (const WB_Value& item : top.Array("nodes")) nodes.push_back(WBFlow_ReadNode(item));

    std::map<std::string, size_t> by_name;
    std::set<int32_t> numbers;
    // Points into nodes, which must not grow or be reordered from here on; the indexes in by_name
    // depend on that too.
    const WBFlow_Node* start = nullptr;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const WBFlow_Node& n = nodes[i];
        if (!by_name.emplace(n.name, i).second) WB_Fail(n.where, "a second node named \"" + n.name + "\"");
        // Zero means not numbered yet, so any number of nodes may share it.
        if (n.number != 0 && !numbers.insert(n.number).second)
            WB_Fail(n.where, "node number " + std::to_string(n.number) + " twice");
        if (n.type == 6026) {
            if (start != nullptr) WB_Fail(n.where, "a second start node");
            start = &n;
        }
    }
    if (start == nullptr) WB_Fail(root, "no start node");
    if (start->outputs.empty()) WB_Fail(start->where, "the start node leads nowhere");
    const std::set<std::string> built = WBFlow_BuiltMenus(menus);
    for (const WBFlow_Node& n : nodes) {
        for (const WBFlow_Output& o : n.outputs)
            if (!by_name.count(o.to)) WB_Fail(o.where, "an output to \"" + o.to + "\", which is no node");
        // Only the first output counts here. The lookup cannot miss, since the loop above has
        // already refused unknown targets of this node.
        if (n.type == 6027 && (n.outputs.empty() || nodes[by_name.at(n.outputs.front().to)].type != 6023))
            WB_Fail(n.where, "an exception node must lead straight to a menu node");
        if (n.type == 6023 && !built.count(WBFlow_Stem(n.menu)))
            WB_Fail(n.where, "menu \"" + n.menu + "\" is built by no menu of menus/");
    }
    // Checked before free numbers are given out, so a node cannot meet a requirement by happening
    // to be assigned the number. The kind matters only where the requirement asks for a menu.
    for (const Required& r : required) {
        const auto menu_node = [&](const WBFlow_Node& n) { return n.number == r.number && (n.type == 6023 || !r.menu); };
        if (std::none_of(nodes.begin(), nodes.end(), menu_node))
            WB_Fail(root, std::string(r.menu ? "no menu node number " : "no node number ") + std::to_string(r.number) + " (" +
                              r.screen + ")");
    }
    WBFlow_Check_Hub(menus, nodes);
    // Nodes without a number take the lowest free ones in file order.
    int32_t next = 1;
    for (WBFlow_Node& n : nodes) {
        // The search never goes back, as numbers below next are already taken or skipped. With 1
        // and 3 given in the description, three unnumbered nodes get 2, 4 and 5.
        if (n.number != 0) continue;
        while (numbers.count(next) || next == 9999) ++next;
        if (next > 65535) WB_Fail(n.where, "no node number left");
        n.number = next;
        numbers.insert(next);
    }
    // Type in the upper 16 bits, number in the lower 16: menu node 1 becomes 6023 * 65536 + 1 =
    // 394723329. Numbers stay within 65535 so that they cannot spill into the type. Use it only
    // after numbering is complete.
    const auto id = [](const WBFlow_Node& n) {
        return static_cast<int32_t>((static_cast<uint32_t>(n.type) << 16) | static_cast<uint32_t>(n.number));
    };

    R2Writer w;
    w.Begin("root").Begin("general").Int("obj_amount", static_cast<int32_t>(nodes.size())).End("general");
    w.Begin("objects");
    for (size_t i = 0; i < nodes.size(); ++i) {
        const WBFlow_Node& n = nodes[i];
        // Sections count from 1 in file order, independent of the node's number.
        const std::string section = "object_" + std::to_string(i + 1);
        w.Begin(section).Int("o_type", n.type);
        w.Begin("object").Int("id", id(n));
        // The map yields the flags sorted by key, not in the order of the description.
        for (const auto& [key, value] : n.flags) w.Int(key, value);
        w.End("object");
        if (!n.title.empty()) w.Str("title", n.title);
        if (n.type == 6023) {
            // The menu's name goes out as the description spells it; the stem serves only for
            // comparing.
            w.Str("menu_filename", n.menu).Int("bookmark", n.bookmark ? 1 : 0).Int("pstring_id", n.title_string);
        }
        if (n.type == 6024) w.Int("q_index", n.question);
        w.Begin("outputs").Int("output_amount", static_cast<int32_t>(n.outputs.size()));
        for (size_t k = 0; k < n.outputs.size(); ++k) {
            const WBFlow_Output& o = n.outputs[k];
            const std::string out = "out_" + std::to_string(k + 1);
            w.Begin(out).Int("r_index", o.result);
            // The target's name becomes its ID here, which works for forward links and loops alike
            // because every node has its number by now.
            w.Begin("plug").Int("index", o.plug).Int("con_id", id(nodes[by_name.at(o.to)])).End("plug");
            w.End(out);
        }
        w.End("outputs").End(section);
    }
    w.End("objects").End("root");
    return w.Build();
}
