/** @file cWB_Translations.cpp Each language's texts against English's, entry by entry, before anything is built. */
#include "cWB_Translations.h"

#include <map>
#include <set>

#include "cWB_Messages.h"
#include "cWB_Table.h"

namespace fs = std::filesystem;

namespace {

using Value = WB_Value;

// One file's entries: a name for each ("12", "line 25 short", "script 15 node open"), its text (empty for a node's
// shape) and where it stands.
struct Entry {
    std::string text;
    int64_t line = 0;
    bool formatted = false;  // a text the message formatter fills in
    std::string shape;       // a conversation node's keys other than its texts, which a translation keeps
};
using Entries = std::map<std::string, Entry>;

// A value written out plainly, to compare a node's keys between languages.
std::string Plain(const Value& v) {
    if (v.is_string()) return "\"" + v.as_string().str + "\"";
    if (v.is_integer()) return std::to_string(v.as_integer());
    if (v.is_boolean()) return v.as_boolean() ? "true" : "false";
    std::string out;
    if (v.is_array()) {
        for (const Value& item : v.as_array()) out += Plain(item) + ",";
        return "[" + out + "]";
    }
    if (v.is_table()) {
        for (const auto& [key, item] : v.as_table()) out += key + "=" + Plain(item) + ",";
        return "{" + out + "}";
    }
    return "?";
}

void Add(Entries& out, const std::string& name, const Value& v, bool formatted) {
    if (!v.is_string()) return;  // the file's own reader refuses it with its line
    out[name] = Entry{v.as_string().str, static_cast<int64_t>(v.location().line()), formatted, {}};
}

Entries Read(const fs::path& file, const std::string& stem) {
    Entries out;
    const Value root = WB_Parse(file.string());
    if (!root.is_table()) return out;
    if (stem == "messages") {
        if (!root.as_table().count("messages") || !root.at("messages").is_array()) return out;
        for (const Value& m : root.at("messages").as_array()) {
            if (!m.is_table() || !m.as_table().count("line") || !m.at("line").is_integer()) continue;
            const std::string line = "line " + std::to_string(m.at("line").as_integer());
            for (const auto& [key, v] : m.as_table())
                if (v.is_string()) Add(out, line + " " + key, v, true);
        }
    } else if (stem == "conversations") {
        if (!root.as_table().count("conversations") || !root.at("conversations").is_array()) return out;
        for (const Value& c : root.at("conversations").as_array()) {
            if (!c.is_table() || !c.as_table().count("script") || !c.as_table().count("nodes")) continue;
            const std::string script = "script " + Plain(c.at("script"));
            if (!c.at("nodes").is_array()) continue;
            for (const Value& n : c.at("nodes").as_array()) {
                if (!n.is_table() || !n.as_table().count("id")) continue;
                const std::string node = script + " node " + Plain(n.at("id"));
                Entry shape;
                shape.line = static_cast<int64_t>(n.location().line());
                for (const auto& [key, v] : n.as_table()) {
                    if (key == "text") {
                        Add(out, node + " text", v, false);
                    } else if (key == "wordings" && v.is_array()) {
                        for (size_t k = 0; k < v.as_array().size(); ++k)
                            Add(out, node + " wording " + std::to_string(k + 1), v.as_array()[k], false);
                    } else if (key != "id") {
                        shape.shape += (shape.shape.empty() ? "" : " ") + key + "=" + Plain(v);
                    }
                }
                out[node] = shape;
            }
        }
    } else {
        // The scripts' table is formatted like the messages; the others are the program's own texts.
        for (const auto& [key, v] : root.as_table()) Add(out, key, v, stem == "l_string");
    }
    return out;
}

// The placeholders of a text: the message formatter's tokens, in any order, or the program's printf conversions in
// their order (a "%" alone is a percent sign the text shows).
std::multiset<std::string> Tokens(const Entry& e) {
    std::multiset<std::string> out;
    size_t order = 0;
    for (size_t at = e.text.find('%'); at != std::string::npos; at = e.text.find('%', at + 1)) {
        if (e.formatted) {
            const size_t length = cWB_Messages::Token_Length(e.text, at);
            out.insert(e.text.substr(at, length == 0 ? 1 : length));
            at += length == 0 ? 0 : length - 1;
        } else {
            const char next = at + 1 < e.text.size() ? e.text[at + 1] : '\0';
            const bool conversion = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
            out.insert(std::to_string(order++) + (conversion ? e.text.substr(at, 2) : std::string("%")));
        }
    }
    if (e.formatted) {
        // A text may name a thing twice, or once where English names it twice: the set is what it must keep.
        std::multiset<std::string> once;
        for (const std::string& token : out)
            if (!once.count(token)) once.insert(token);
        return once;
    }
    return out;
}

std::string Shown(const std::multiset<std::string>& tokens, bool formatted) {
    std::string out;
    for (const std::string& token : tokens) out += (out.empty() ? "" : " ") + (formatted ? token : token.substr(token.find('%')));
    return out.empty() ? "none" : out;
}

// Names listed up to a few dozen, then how many more.
std::string Listed(const std::vector<std::string>& names) {
    constexpr size_t MOST = 24;
    std::string out;
    for (size_t k = 0; k < names.size() && k < MOST; ++k) out += (k ? ", " : "") + names[k];
    if (names.size() > MOST) out += " and " + std::to_string(names.size() - MOST) + " more";
    return out;
}

// Numbers in their order (p_string's 2 before 10), names after them.
struct ByNumber {
    bool operator()(const std::string& a, const std::string& b) const {
        const bool na = !a.empty() && a.find_first_not_of("0123456789") == std::string::npos;
        const bool nb = !b.empty() && b.find_first_not_of("0123456789") == std::string::npos;
        if (na != nb) return na;
        if (na && a.size() != b.size()) return a.size() < b.size();
        return a < b;
    }
};

}  // namespace

const std::vector<std::string>& cWB_Translations::Files() {
    static const std::vector<std::string> files = {"p_string",      "l_string",         "characteristics",
                                                   "character_skills", "ng_facilities", "messages",
                                                   "menus",          "conversations"};
    return files;
}

void cWB_Translations::Check(const fs::path& text, const std::vector<std::string>& languages) {
    if (languages.empty()) return;
    const fs::path english = text / languages.front();
    for (size_t k = 1; k < languages.size(); ++k) {
        const fs::path folder = text / languages[k];
        // A folder counts once it holds one of the files.
        bool present = false;
        for (const std::string& stem : Files()) present = present || fs::exists(folder / (stem + ".toml"));
        if (!present) {
            if (fs::is_directory(english))
                throw cWB_Fault(folder.string(), 0, "no folder for " + languages[k] + ": the game starts in every language");
            continue;
        }
        for (const std::string& stem : Files()) {
            const fs::path original = english / (stem + ".toml");
            if (!fs::exists(original)) continue;
            const Entries theirs = Read(original, stem);
            const fs::path file = folder / (stem + ".toml");
            if (!fs::exists(file)) {
                if (theirs.empty()) continue;
                throw cWB_Fault(file.string(), 0, "missing: english/" + stem + ".toml has " +
                                                      std::to_string(theirs.size()) + " entries to word");
            }
            const Entries ours = Read(file, stem);
            std::vector<std::string> missing;
            std::set<std::string, ByNumber> names;
            for (const auto& [name, entry] : theirs) names.insert(name);
            for (const std::string& name : names)
                if (!ours.count(name)) missing.push_back(name);
            if (!missing.empty())
                throw cWB_Fault(file.string(), 1, "lacks what english/" + stem + ".toml has: " + Listed(missing));
            for (const std::string& name : names) {
                const Entry& e = theirs.at(name);
                const Entry& t = ours.at(name);
                if (e.shape != t.shape)
                    throw cWB_Fault(file.string(), t.line, name + " is shaped \"" + t.shape + "\" where english/" +
                                                               stem + ".toml has \"" + e.shape + "\"");
                const auto want = Tokens(e), have = Tokens(t);
                if (want != have)
                    throw cWB_Fault(file.string(), t.line, name + " has the placeholders " + Shown(have, e.formatted) +
                                                               " where english/" + stem + ".toml has " +
                                                               Shown(want, e.formatted));
            }
        }
    }
}
