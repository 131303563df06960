/** @file cWB_Scouting.cpp Runs of facts with their scale, knowledge levels by position group, relevance and reports. */
#include "cWB_Scouting.h"

#include <string>

#include "cWB_Table.h"

namespace {

// The index is used directly as a subscript into needed and relevant of a fact's record.
struct Group {
    const char* name;
    int index;
};
// The file's numbering of the position groups.
const Group GROUPS[] = {{"defence", 1}, {"midfield", 2}, {"attack", 3}, {"goalkeeper", 4}};

// Turns a group's name into its index. Any other value ends in WB_Fail, which is relied on not to
// return.
int GroupIndex(const WB_Value& v) {
    if (v.is_string())
        for (const Group& g : GROUPS)
            if (v.as_string().str == g.name) return g.index;
    WB_Fail(v, "a position group is \"defence\", \"midfield\", \"attack\" or \"goalkeeper\"");
}

}  // namespace

// A missing file gives an empty list; otherwise the result holds one record for each fact from 1
// to FACTS.
std::vector<kt_assets::DiscloserDef> cWB_Scouting::Read(const std::filesystem::path& file) {
    std::vector<kt_assets::DiscloserDef> facts;
    if (!std::filesystem::exists(file)) return facts;
    const WB_Value root = WB_Parse(file.string());
    const cWB_Table top(root, "scouting.toml", {"facts"});
    facts.resize(FACTS);
    // Indexed by fact number, so slot 0 stays unused, while facts itself starts at 0.
    std::vector<bool> seen(FACTS + 1, false);
    for (const WB_Value& item : top.Array("facts")) {
        const cWB_Table t(item, "a run of facts", {"facts", "maximum", "levels", "relevant", "reports", "active"});
        const auto& run = t.Array("facts");
        // The size and type tests come first, so the later ones can read both numbers.
        if (run.size() != 2 || !run[0].is_integer() || !run[1].is_integer() || run[0].as_integer() < 1 ||
            run[1].as_integer() > FACTS || run[0].as_integer() > run[1].as_integer())
            WB_Fail(t.At("facts"), "\"facts\" is a first and last fact within 1-" + std::to_string(FACTS));
        kt_assets::DiscloserDef def;
        def.active = true;
        def.maximum = static_cast<uint32_t>(t.Int("maximum", 0, (1 << 23) - 1));
        const cWB_Table levels(t.At("levels"), "the levels", {"defence", "midfield", "attack", "goalkeeper"});
        for (const Group& g : GROUPS) def.needed[g.index] = static_cast<uint32_t>(levels.Int(g.name, 0, 5));
        if (t.Has("relevant")) {
            // Leaving "relevant" out marks all four groups; an empty list marks none.
            for (const WB_Value& v : t.Array("relevant")) def.relevant[GroupIndex(v)] = true;
        } else {
            for (const Group& g : GROUPS) def.relevant[g.index] = true;
        }
        if (t.Has("reports"))
            for (const WB_Value& v : t.Array("reports")) {
                // The kind is used as a subscript below, so its range is checked first.
                if (!v.is_integer() || v.as_integer() < 1 || v.as_integer() > 3)
                    WB_Fail(v, "\"reports\" holds report kinds 1-3");
                def.report_kind[v.as_integer()] = true;
            }
        if (t.Has("active")) {
            const WB_Value& v = t.At("active");
            if (!v.is_boolean()) WB_Fail(v, "\"active\" must be true or false");
            def.active = v.as_boolean();
        }
        for (int64_t n = run[0].as_integer(); n <= run[1].as_integer(); ++n) {
            // Runs may not overlap: 1-10 followed by 10-12 fails at fact 10.
            if (seen[static_cast<size_t>(n)]) WB_Fail(t.At("facts"), "fact " + std::to_string(n) + " twice");
            seen[static_cast<size_t>(n)] = true;
            facts[static_cast<size_t>(n - 1)] = def;
        }
    }
    // Catches gaps between runs. With the check for repeats above, each fact belongs to exactly
    // one run.
    for (uint32_t n = 1; n <= FACTS; ++n)
        if (!seen[n]) WB_Fail(top.At("facts"), "fact " + std::to_string(n) + " has no record");
    return facts;
}
