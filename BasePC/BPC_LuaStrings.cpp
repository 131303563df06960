/** @file BPC_LuaStrings.cpp The Lua string table's names: numbered groups, then named entries. */
#include "BPC_LuaStrings.h"

#include <iterator>

namespace {
// A group's names carry its first number and count on (AF_1 ... AF_11); their entries follow one another.
struct BPC_LuaStringGroup {
    const char* prefix;
    int32_t first;
    int32_t count;
};
// The order fixes the entry numbers: a group inserted or lengthened here moves every entry after
// it.
constexpr BPC_LuaStringGroup kLuaStringGroups[] = {
    {"AF", 1, 11},       {"MCE", 100, 26},    {"MR", 200, 15},     {"PCE", 300, 12},    {"PCW", 400, 14},
    {"PCREN", 500, 16},  {"PCREQ", 600, 18},  {"PLREQ", 700, 18},  {"PTBC", 800, 32},   {"PTISDP", 900, 36},
    {"PTNP", 1000, 24},  {"PTNBC", 1100, 24}, {"PTNF", 1200, 24},  {"PTNL", 1300, 24},  {"PTNN", 1400, 24},
    {"PTNIS", 1500, 36}, {"PTPAS", 1600, 27}, {"RP", 1700, 43},    {"SCE", 1800, 12},   {"SCW", 1900, 12},
    {"SCREN", 2000, 12}, {"SCREQ", 2100, 19}, {"UBPA", 2200, 24},  {"UBPBC", 2300, 24}, {"UBPL", 2400, 20},
    {"UBPN", 2500, 28},  {"ULPLL", 2600, 24}, {"ULPN", 2700, 24},  {"ULCLL", 2800, 24}, {"ULCN", 2900, 24},
    {"USCA", 3000, 24},  {"USCBC", 3100, 24}, {"USCL", 3200, 28},  {"USCN", 3400, 28},
};
constexpr const char* kLuaStringNamed[] = {
    "SALARY_PA",     "FEE",          "INSTALLMENTS",   "INSTANT",    "SELL_ON_FEE_PERCENT", "TWELVE_MONTHS",
    "SIX_MONTHS",    "THREE_MONTHS", "TWENTYFOUR_MONTHS", "SALARY_PERCENT", "DURATION",       "END_OF_SEASON",
    "ONE_MONTH",     "SALARY_PW",    "FIVE_YEARS",     "FOUR_YEARS", "THREE_YEARS",         "TWO_YEARS",
    "ONE_YEAR",      "SIGNING_ON_FEE", "CLEANSHEET_BONUS", "GOAL_BONUS", "DUMMY",
};

constexpr int32_t LuaStringGroupTotal() {
    int32_t total = 0;
    for (const BPC_LuaStringGroup& group : kLuaStringGroups) total += group.count;
    return total;
}
// The closing lookup in BPC_LuaString_Name has no bounds check of its own and relies on this sum:
// 1 + 775 + 23 = 799.
static_assert(1 + LuaStringGroupTotal() + static_cast<int32_t>(std::size(kLuaStringNamed)) == BPC_LUA_STRING_COUNT);
}  // namespace

// Walks the groups with `next` as the entry number of the current group's first name. Index 20
// passes AF (entries 1 to 11), reaches MCE with next = 12 and gives 100 + 20 - 12, so "MCE_108".
std::string BPC_LuaString_Name(int32_t index) {
    if (index < 0 || index >= BPC_LUA_STRING_COUNT) return std::string();
    if (index == 0) return "UNKNOWN";
    int32_t next = 1;
    for (const BPC_LuaStringGroup& group : kLuaStringGroups) {
        if (index < next + group.count) return std::string(group.prefix) + "_" + std::to_string(group.first + index - next);
        next += group.count;
    }
    // Here next is 776, so 776 reads "SALARY_PA" and 798 reads "DUMMY".
    return kLuaStringNamed[index - next];
}

// The inverse of BPC_LuaString_Name, by the same walk: "MCE_108" gives 12 + 108 - 100 = 20. The
// match is case-sensitive.
int32_t BPC_LuaString_Index(const std::string& name) {
    if (name == "UNKNOWN") return 0;
    int32_t next = 1;
    for (const BPC_LuaStringGroup& group : kLuaStringGroups) {
        const std::string prefix = std::string(group.prefix) + "_";
        // The name must be longer than the prefix, so that std::stoi below never gets an empty
        // string, on which it throws.
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
            const std::string digits = name.substr(prefix.size());
            // Written as the names are: no sign, no leading zero, no more digits than a group number has.
            if (digits.size() <= 4 && digits[0] != '0' && digits.find_first_not_of("0123456789") == std::string::npos) {
                const int32_t number = std::stoi(digits);
                // A number outside the group, such as "AF_12", does not end the search; it matches
                // nothing further on and ends as -1.
                if (number >= group.first && number < group.first + group.count) return next + number - group.first;
            }
        }
        next += group.count;
    }
    // The groups have all been counted by now, so next starts at the first named entry.
    for (const char* named : kLuaStringNamed) {
        if (name == named) return next;
        ++next;
    }
    return -1;
}
