/** @file NDS_GameSuite.h A suite that starts one game on the sample world, with the user at his home club. */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "KT_SeasonRun.h"

namespace nds_test {

template <uint32_t SEED>
class GameSuite : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        game = new season_test::Game;
        ASSERT_EQ(game->Start(SEED), BPC_ERR_OK);
        ASSERT_NE(game->Take_Home_Club().GetItemIndex(), 0);
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
        Season_Suite::TearDownTestSuite();
    }
    static inline season_test::Game* game = nullptr;
};

}  // namespace nds_test
