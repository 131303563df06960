/** @file KT_SeasonResults.h A season's results and tables as lines, for comparing a season the window played with
 * the one played headless: each played fixture "date competition home away goals goals", noted day by day so that
 * the roll-over, which clears the calendar, and a load keep them, and each league table's lines at the end. */
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "BPC_TypeIDs.h"
#include "cKT_Comp_Table.h"
#include "cKT_Comp_Table_Entry.h"
#include "cKT_Competition.h"
#include "cKT_Fix.h"
#include "cKT_Fix_Day.h"
#include "cKT_Fix_System.h"
#include "cPnP_Comp_Sys.h"
#include "kt_core.h"

namespace season_results {

// Each line of every league's table as it stands, by the competition's node and the line's position.
template <typename Visit>
void For_Each_League_Line(Visit visit) {
    cKT_Comp_System& comps = KT_Game_Core->comp_system;
    for (int32_t node = 1; node <= comps.GetHighest(); ++node) {
        cKT_Competition* competition = comps.Get_Competition(node);
        if (competition == nullptr || competition->Get_PnP_ID().GetTypeIndex() != KTCORE_TYPEID_League) continue;
        const cKT_Comp_Table& table = competition->Get_Table();
        for (int32_t position = 1; position <= table.GetHighest(); ++position)
            if (const cKT_Comp_Table_Entry* e = table.Find_Club_Entry(table.Get_Club_At(position))) visit(node, position, *e);
    }
}

class Season_Results {
public:
    // The calendar's played fixtures added to those noted before.
    void Note() {
        for (const auto& day : KT_Fixtures().Get_Days())
            for (const cKT_Fix* f : day->fixtures)
                if (f->Has_Been_Played())
                    played[{day->date, f->Get_Comp_Index(), f->Get_Home_Index(), f->Get_Away_Index()}] = {
                        f->result.Count_Goals(0), f->result.Count_Goals(1)};
    }

    // The results by date, competition and clubs, then "table competition position club played points for against"
    // for every league's line as it stands now.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& [key, goals] : played) {
            const auto& [date, competition, home, away] = key;
            lines.push_back(std::to_string(date) + " " + std::to_string(competition) + " " + std::to_string(home) + " " +
                            std::to_string(away) + " " + std::to_string(goals.first) + " " + std::to_string(goals.second));
        }
        For_Each_League_Line([&](int32_t node, int32_t position, const cKT_Comp_Table_Entry& e) {
            lines.push_back("table " + std::to_string(node) + " " + std::to_string(position) + " " +
                            std::to_string(e.Get_Club_Index()) + " " + std::to_string(e.Get_Played()) + " " +
                            std::to_string(e.Get_Points()) + " " + std::to_string(e.Get_Goals_For()) + " " +
                            std::to_string(e.Get_Goals_Against()));
        });
        return lines;
    }

private:
    std::map<std::tuple<uint32_t, uint32_t, uint32_t, uint32_t>, std::pair<int32_t, int32_t>> played;
};

// What the window's scripted season wrote: "season seed club last-date", a line "live n" for each of his match days
// (counted from 0) watched live, then the results and tables as Season_Results::Lines gives them.
struct Window_Season {
    int32_t seed = 0;
    int32_t club = 0;
    uint32_t last = 0;
    std::set<int32_t> live;
    std::vector<std::string> lines;
};

// False when the file cannot be read or lacks its first line.
inline bool Read_Window_Season(const std::string& path, Window_Season& into) {
    std::ifstream in(path);
    std::string word;
    if (!(in >> word >> into.seed >> into.club >> into.last) || word != "season") return false;
    for (std::string line; std::getline(in >> std::ws, line);) {
        if (line.rfind("live ", 0) == 0)
            into.live.insert(std::stoi(line.substr(5)));
        else
            into.lines.push_back(line);
    }
    return true;
}

// The first line where the window's season and the one played here differ, with both sides; empty when none.
inline std::string First_Difference(const std::vector<std::string>& window, const std::vector<std::string>& here) {
    for (size_t i = 0; i < std::max(here.size(), window.size()); ++i) {
        const std::string a = i < window.size() ? window[i] : "nothing";
        const std::string b = i < here.size() ? here[i] : "nothing";
        if (a != b)
            return "line " + std::to_string(i) +
                   " (date competition home away goals, or table competition position club played points for "
                   "against): the window " + a + ", headless " + b;
    }
    return "";
}

}  // namespace season_results
