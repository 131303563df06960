/** @file cWB_UiContentCommon.h Locations and faults shared by the readers of the engine content's descriptions. */
#pragma once

#include <sstream>
#include <string>

#include "cWB_Table.h"
#include "cWB_UiContentResources.h"

inline WB_Where WB_WhereOf(const WB_Value& v) {
    const toml::source_location loc = v.location();
    return {loc.file_name(), static_cast<int64_t>(loc.line())};
}

[[noreturn]] inline void WB_FailAt(const WB_Where& where, const std::string& message) {
    throw cWB_Fault(where.file, where.line, message);
}

// A number as a float, integers accepted.
inline double WB_Number(const WB_Value& v, const std::string& key, double lo, double hi) {
    double n = 0;
    if (v.is_floating())
        n = v.as_floating();
    else if (v.is_integer())
        n = static_cast<double>(v.as_integer());
    else
        WB_Fail(v, "\"" + key + "\" must be a number");
    if (!(n >= lo && n <= hi)) {
        std::ostringstream text;
        text << "\"" << key << "\" is " << n << ", outside " << lo << "-" << hi;
        WB_Fail(v, text.str());
    }
    return n;
}
