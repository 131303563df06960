/** @file cWB_Names.cpp Name pools: every name in code page 1252, 1-10 characters, at least 60 of each kind. */
#include "cWB_Names.h"

#include <set>

namespace {

// The texts of an optional array, each encoded; whole names longer than the limit are refused.
std::vector<std::string> Texts(const cWB_Table& t, const char* key, size_t longest) {
    std::vector<std::string> out;
    if (!t.Has(key)) return out;
    for (const WB_Value& v : t.Array(key)) {
        std::string text = cWB_Table::Encoded(v, key, 1252);
        if (text.size() > longest)
            WB_Fail(v, "\"" + v.as_string().str + "\" is longer than " + std::to_string(longest) + " characters");
        out.push_back(std::move(text));
    }
    return out;
}

// Whole names, then every start joined to every end that stays within the limit; each name once.
std::vector<std::string> Pool(const cWB_Table& t, const std::string& kind) {
    const std::string starts_key = kind + "_starts", ends_key = kind + "_ends";
    std::vector<std::string> names = Texts(t, kind.c_str(), cWB_Names::MAX_LENGTH);
    const std::vector<std::string> starts = Texts(t, starts_key.c_str(), cWB_Names::MAX_LENGTH);
    const std::vector<std::string> ends = Texts(t, ends_key.c_str(), cWB_Names::MAX_LENGTH);
    for (const std::string& s : starts)
        for (const std::string& e : ends)
            if (s.size() + e.size() <= cWB_Names::MAX_LENGTH) names.push_back(s + e);
    std::set<std::string> seen;
    std::vector<std::string> pool;
    for (const std::string& n : names)
        if (seen.insert(n).second) pool.push_back(n);
    if (pool.size() < cWB_Names::MIN_POOL) {
        const char* key = t.Has(starts_key.c_str()) ? starts_key.c_str() : kind.c_str();
        WB_Fail(t.Has(key) ? t.At(key) : t.value, "the " + kind + " names pool holds " + std::to_string(pool.size()) +
                                                      " names, under " + std::to_string(cWB_Names::MIN_POOL));
    }
    return pool;
}

// Patterns of club or stadium names: each holds "{city}" once, so names of different cities differ.
std::vector<std::string> Patterns(const cWB_Table& t, const char* key) {
    std::vector<std::string> out;
    for (const WB_Value& v : t.Array(key)) {
        std::string text = cWB_Table::Encoded(v, key, 1252);
        const size_t at = text.find("{city}");
        if (at == std::string::npos || text.find("{city}", at + 1) != std::string::npos)
            WB_Fail(v, "\"" + std::string(key) + "\" names need \"{city}\" once");
        for (const std::string& other : out)
            if (other == text) WB_Fail(v, "\"" + v.as_string().str + "\" twice");
        out.push_back(std::move(text));
    }
    if (out.empty()) WB_Fail(t.At(key), "\"" + std::string(key) + "\" is empty");
    return out;
}

}  // namespace

WB_NamePool cWB_Names::Read(const std::filesystem::path& file, const WB_Value& where) {
    if (!std::filesystem::exists(file)) WB_Fail(where, "cannot read names/" + file.filename().string());
    const WB_Value root = WB_Parse(file.string());
    const cWB_Table t(root, "a name pool",
                      {"first", "first_starts", "first_ends", "last", "last_starts", "last_ends", "clubs", "stadiums"});
    WB_NamePool pool;
    pool.first = Pool(t, "first");
    pool.last = Pool(t, "last");
    pool.clubs = Patterns(t, "clubs");
    pool.stadiums = Patterns(t, "stadiums");
    return pool;
}
