/** @file cWB_Table.h Reading the description's TOML: located faults, tables whose keys are all known. */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <toml.hpp>
#include <vector>

#include "cWB_Fault.h"
#include "cWB_Text.h"

using WB_Value = toml::basic_value<toml::discard_comments, std::map, std::vector>;

[[noreturn]] inline void WB_Fail(const WB_Value& where, const std::string& message) {
    const toml::source_location loc = where.location();
    throw cWB_Fault(loc.file_name(), loc.line(), message);
}

// A table whose keys are all known; a missing required key is reported at the table.
class cWB_Table {
public:
    cWB_Table(const WB_Value& v, const char* what, std::initializer_list<const char*> keys) : value(v) {
        if (!v.is_table()) WB_Fail(v, std::string(what) + " must be a table");
        std::set<std::string> known(keys.begin(), keys.end());
        for (const auto& [key, item] : v.as_table())
            if (!known.count(key)) WB_Fail(item, "unknown key \"" + key + "\" in " + what);
    }
    bool Has(const char* key) const { return value.as_table().count(key) != 0; }
    const WB_Value& At(const char* key) const {
        auto it = value.as_table().find(key);
        if (it == value.as_table().end()) WB_Fail(value, std::string("missing key \"") + key + "\"");
        return it->second;
    }
    int64_t Int(const char* key, int64_t lo, int64_t hi) const {
        const WB_Value& v = At(key);
        if (!v.is_integer()) WB_Fail(v, std::string("\"") + key + "\" must be an integer");
        const int64_t n = v.as_integer();
        if (n < lo || n > hi)
            WB_Fail(v, std::string("\"") + key + "\" is " + std::to_string(n) + ", outside " + std::to_string(lo) + "-" +
                        std::to_string(hi));
        return n;
    }
    std::string Text(const char* key, int32_t code_page) const { return Encoded(At(key), key, code_page); }
    static std::string Encoded(const WB_Value& v, const std::string& key, int32_t code_page) {
        if (!v.is_string()) WB_Fail(v, "\"" + key + "\" must be a string");
        const std::string& utf8 = v.as_string().str;
        if (utf8.empty()) WB_Fail(v, "\"" + key + "\" is empty");
        const auto text = cWB_Text::Encode(utf8, code_page);
        if (!text) WB_Fail(v, "\"" + key + "\" has a character outside code page " + std::to_string(code_page));
        return *text;
    }
    const WB_Value::array_type& Array(const char* key) const {
        const WB_Value& v = At(key);
        if (!v.is_array()) WB_Fail(v, std::string("\"") + key + "\" must be an array");
        return v.as_array();
    }

    const WB_Value& value;
};

inline std::string WB_ReadFile(const std::filesystem::path& path, const WB_Value& where) {
    std::ifstream in(path, std::ios::binary);
    if (!in) WB_Fail(where, "cannot read " + path.filename().string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's TOML; a syntax fault is a cWB_Fault at its line. Defined in one source: the parser's templates cost a
// large part of a batch's compile time wherever they were instantiated.
WB_Value WB_Parse(const std::string& file);
