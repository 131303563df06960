/** @file cWB_Table.cpp Parsing a description file. */
#include "cWB_Table.h"

#include <stdexcept>

WB_Value WB_Parse(const std::string& file) {
    try {
        return toml::parse<toml::discard_comments, std::map, std::vector>(file);
    } catch (const toml::syntax_error& e) {
        // toml11 puts its own location lines after the first; the first says what is wrong.
        std::string what = e.what();
        what = what.substr(0, what.find('\n'));
        if (what.rfind("[error] ", 0) == 0) what = what.substr(8);
        throw cWB_Fault(file, e.location().line(), what);
    } catch (const std::runtime_error& e) {
        throw cWB_Fault(file, 0, e.what());
    }
}
