/** @file NDS_GameSuite.h Suites over one game on the sample world, with the user at his home club: started with
 * the suite's own seed, ended with the suite. */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "KT_SeasonRun.h"

namespace nds_test {

// The game of the suite that runs now; a suite's SetUpTestSuite starts it with Start_Game.
class OneGameSuite : public season_test::Season_Suite {
protected:
    static void Start_Game(uint32_t seed) {
        Season_Suite::SetUpTestSuite();
        game = new season_test::Game;
        ASSERT_EQ(game->Start(seed), BPC_ERR_OK);
        ASSERT_NE(game->Take_Home_Club().GetItemIndex(), 0);
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
        Season_Suite::TearDownTestSuite();
    }
    static inline season_test::Game* game = nullptr;
};

template <uint32_t SEED>
class GameSuite : public OneGameSuite {
protected:
    static void SetUpTestSuite() { Start_Game(SEED); }
};

}  // namespace nds_test
