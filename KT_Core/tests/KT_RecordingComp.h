/** @file KT_RecordingComp.h A running competition that records its calendar actions and fails those it is told to. */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "cBPC_Error.h"
#include "cKT_Competition.h"

namespace comp_test {

// Every action of the calendar day is logged by name (with the competition's index when `tagged`); an action
// named in `failing` answers 0, and one named in `fatal` raises a fatal error.
class cRecordingComp : public cKT_Competition {
public:
    int32_t Start(const cKT_Comp_Day_Entry*) override { return Act("start"); }
    int32_t Draw(const cKT_Comp_Day_Entry*) override { return Act("draw"); }
    int32_t Split(const cKT_Comp_Day_Entry*) override { return Act("split"); }
    int32_t End(const cKT_Comp_Day_Entry*) override { return Act("end"); }
    int32_t Match_Day_Tomorrow(const cKT_Comp_Day_Entry*) override { return Act("tomorrow"); }
    int32_t End_Of_Week() override { return Act("week"); }
    int32_t End_Of_Month() override { return Act("month"); }
    int32_t End_Of_Year() override { return Act("year"); }
    int32_t Calendar_Entry_Hook(const cKT_Comp_Day_Entry*) override { return Act("hook"); }

    int32_t Act(const std::string& what) {
        log->push_back(tagged ? what + " " + std::to_string(id.GetItemIndex()) : what);
        if (fatal.count(what) != 0) BPC_SETERROR(BPC_ERR_GENERIC);
        return failing.count(what) != 0 ? 0 : 1;
    }

    std::vector<std::string> own_log;
    std::vector<std::string>* log = &own_log;
    bool tagged = false;
    std::set<std::string> failing;
    std::set<std::string> fatal;
};

}  // namespace comp_test
