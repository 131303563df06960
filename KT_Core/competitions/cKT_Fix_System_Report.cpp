/** @file cKT_Fix_System_Report.cpp The fixture system's report of a drawn competition's fixtures, day by day, on standard output. */
#include "cKT_Fix_System.h"

#include <cstdio>
#include <string>

#include "BPC_TypeIDs.h"
#include "cKT_Club.h"
#include "kt_core.h"

namespace {

// No running core, an index of 0 and a club the pool does not hold all give the same placeholder
// text, so the fixture lines need no checks of their own.
const char* Club_Name(uint16_t index) {
    const cKT_Club* club =
        KT_Game_Core != nullptr && index != 0 ? KT_Game_Core->clubs.Find(cID(KTCORE_TYPEID_Club, index)) : nullptr;
    return club != nullptr ? club->Get_Stored_Name() : "Not Defined";
}

}  // namespace

void cKT_Fix_System::Report_Fixtures(cID competition) const {
    const uint16_t index = competition.GetItemIndex();
    cKT_Fix_Comp_Facts facts;
    // The query fills facts, so facts.external may only be read after it has succeeded; the order
    // of the tests matters.
    if (index != REPORTED_COMPETITION || !KT_Comp_Queries().Get_Fix_Competition(index, &facts) || facts.external)
        return;
    cKT_Fix_Definition_Facts definition;
    // The full name is read below only when this is true; otherwise the heading prints empty inner
    // brackets followed by the index.
    const bool named = facts.definition.GetItemIndex() != 0 &&
                       KT_Comp_Queries().Get_Fix_Definition(facts.definition, &definition);
    std::printf("%s\n>>>>\n", std::string(58, '>').c_str());
    std::printf(">>>> Reporting on [%s[%d]] Fixtures\n", named ? definition.full_name : "", index);
    std::printf(">>>>\n");
    for (const auto& day : days) {
        std::printf(">>>> Date %d-%d-%d\n", static_cast<int>(Packed_Day(day->date)),
                    static_cast<int>(Packed_Month(day->date)), static_cast<int>(Packed_Year(day->date)));
        // The date line is already out by now, so a day without a fixture of this competition
        // still shows its date.
        for (const cKT_Fix* fixture : day->fixtures) {
            if (fixture->Get_Comp_Index() != index) continue;
            std::printf("--> Fixture --> [%s] v [%s]\n", Club_Name(fixture->Get_Home_Index()),
                        Club_Name(fixture->Get_Away_Index()));
        }
    }
}
