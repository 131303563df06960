/** @file KT_LargeSeason.h A new game on the large world (ktworld --size large), started and played as the sample world's. */
#pragma once

#include <string>

#include "BuiltWorldCopy.h"
#include "KT_SeasonRun.h"
#include "TestFolder.h"

namespace large_season {

// A copy of the large world the build made, in its own folder; the game's paths point at it while it lives.
struct World {
    TestFolder folder;
    World() {
        Copy_Built_World(KT_LARGE_WORLD, folder.Path("DataLarge"));
        Point_Paths();
    }
    ~World() { BPC_Paths().Clear(); }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void Point_Paths() {
        season_test::Point_Paths_At(folder.Path("DataLarge"), folder.Write("paths.txt", "[ROOT] <ROOT> /\n"));
    }
};

// Lines logged as errors since the last call; the log is emptied, as a season's would grow without end. A
// missing template is no error while the world holds none.
inline std::string Take_Problems(const season_test::Game& game) {
    const bool templates = game.core != nullptr && game.core->informer.Templates().GetCount() > 0;
    std::string problems;
    for (const std::string& line : season_test::Game::Lines())
        if (season_test::Is_Problem(line) && (templates || !season_test::Is_Missing_Template(line)))
            problems += line + "\n";
    season_test::Game::Lines().clear();
    return problems;
}

}  // namespace large_season
