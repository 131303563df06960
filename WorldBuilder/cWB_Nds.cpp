/** @file cWB_Nds.cpp Contexts and fields read and checked, then written by the data-store writer. */
#include "cWB_Nds.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "WB_NdsWriter.h"
#include "cWB_Table.h"

namespace {
// Takes the first line whose first two words are [UIEDITOR] and <UIEDITOR> and returns its third
// word without leading slashes, so "/ui/editor/" gives "ui/editor/". A path of slashes alone gives
// an empty folder, the root itself. Add joins the folder to file names as it stands, so the
// closing separator has to come from paths.txt.
std::string Nds_Folder(const std::string& paths_text, const WB_Value& where) {
    std::istringstream lines(paths_text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string section, entry, path;
        if (!(words >> section >> entry >> path) || section != "[UIEDITOR]" || entry != "<UIEDITOR>") continue;
        const size_t start = path.find_first_not_of("/\\");
        return start == std::string::npos ? "" : path.substr(start);
    }
    WB_Fail(where, "paths.txt has no <UIEDITOR> in [UIEDITOR]");
}

// Each name gives one bit and the caller joins them with OR: list and ranged together are 4096 +
// 1024 = 5120.
uint32_t Nds_Flag(const WB_Value& v) {
    if (!v.is_string()) WB_Fail(v, "a flag must be a string");
    const std::string& name = v.as_string().str;
    if (name == "list") return cWB_Nds::FLAG_LIST;
    if (name == "ranged") return cWB_Nds::FLAG_RANGED;
    if (name == "compare_value") return cWB_Nds::FLAG_COMPARE_VALUE;
    if (name == "compare_text") return cWB_Nds::FLAG_COMPARE_TEXT;
    WB_Fail(v, "unknown flag \"" + name + "\" (list, ranged, compare_value, compare_text)");
}
}  // namespace

// A missing file is no fault: the result keeps `present` false, and Add then writes nothing.
WB_Nds cWB_Nds::Read(const std::filesystem::path& file, const std::string& paths_text) {
    WB_Nds out;
    if (!std::filesystem::exists(file)) return out;
    const WB_Value root = WB_Parse(file.string());
    const cWB_Table top(root, "nds.toml", {"contexts", "fields"});
    out.present = true;
    out.folder = Nds_Folder(paths_text, root);
    const auto& contexts = top.Array("contexts");
    // A context's number is its position in the array, so the count must be exact for the last one
    // to be 45.
    if (contexts.size() != static_cast<size_t>(CONTEXTS))
        WB_Fail(top.At("contexts"), "\"contexts\" must name the " + std::to_string(CONTEXTS) + " contexts 0-45");
    for (const WB_Value& c : contexts) out.contexts.push_back(cWB_Table::Encoded(c, "contexts", 1252));
    if (!top.Has("fields")) return out;
    std::set<uint32_t> numbers;
    for (const WB_Value& item : top.Array("fields")) {
        const cWB_Table t(item, "a field", {"number", "name", "flags"});
        WB_NdsField field;
        field.number = static_cast<uint32_t>(t.Int("number", 1, FIELDS - 1));
        // An insert that adds nothing means an earlier field took this number, whatever its name.
        if (!numbers.insert(field.number).second)
            WB_Fail(t.At("number"), "field " + std::to_string(field.number) + " is named twice");
        field.name = t.Text("name", 1252);
        if (t.Has("flags"))
            for (const WB_Value& flag : t.Array("flags")) field.flags |= Nds_Flag(flag);
        out.fields.push_back(field);
    }
    // The description may list fields in any order; the numbers are distinct by now, so the sorted
    // order is unique.
    std::sort(out.fields.begin(), out.fields.end(),
              [](const WB_NdsField& a, const WB_NdsField& b) { return a.number < b.number; });
    return out;
}

void cWB_Nds::Add(std::map<std::string, std::string>& files, const WB_Nds& nds) {
    if (!nds.present) return;
    WB_NdsWriter writer;
    for (size_t i = 0; i < nds.contexts.size(); ++i) writer.Context(static_cast<uint32_t>(i), nds.contexts[i]);
    for (const WB_NdsField& f : nds.fields) writer.Field(f.number, f.flags, f.name);
    // An entry already in the map under the same path is replaced.
    for (const auto& [name, bytes] : writer.Files()) files[nds.folder + name] = bytes;
}
