/** @file cWB_R2.cpp Sections and keys in the description's order of names; texts in code page 1252. */
#include "cWB_R2.h"

#include <limits>

#include "R2Writer.h"

namespace {

void Add(R2Writer& out, const WB_Value& table) {
    for (const auto& [name, value] : table.as_table()) {
        if (value.is_table()) {
            out.Begin(name);
            Add(out, value);
            out.End(name);
        } else if (value.is_integer()) {
            const int64_t n = value.as_integer();
            if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
                WB_Fail(value, "\"" + name + "\" is " + std::to_string(n) + ", outside a 32-bit integer");
            out.Int(name, static_cast<int32_t>(n));
        } else if (value.is_string()) {
            const auto text = cWB_Text::Encode(value.as_string().str, 1252);
            if (!text) WB_Fail(value, "\"" + name + "\" has a character outside code page 1252");
            out.Str(name, *text);
        } else {
            WB_Fail(value, "\"" + name + "\" must be a section, an integer or a text");
        }
    }
}

}  // namespace

std::string cWB_R2::Make(const std::filesystem::path& description, uint32_t version, const WB_Value& where) {
    if (!std::filesystem::exists(description)) WB_Fail(where, "cannot read " + description.filename().string());
    const WB_Value root = WB_Parse(description.string());
    // Everything sits in one root section, as the game's R2 files have it.
    R2Writer out(version);
    out.Begin("root");
    Add(out, root);
    out.End("root");
    return out.Build();
}
