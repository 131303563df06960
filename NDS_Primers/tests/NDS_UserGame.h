/** @file NDS_UserGame.h A suite's game on the sample world, its user at the first club of the home league. */
#pragma once

#include <gtest/gtest.h>

#include "KT_SeasonRun.h"

class NDS_User_Game_Suite : public season_test::Season_Suite {
protected:
    static void SetUpTestSuite() {
        Season_Suite::SetUpTestSuite();
        game = new season_test::Game;
        ASSERT_EQ(game->Start(1234), BPC_ERR_OK);
        game->Take_Home_Club();
    }
    static void TearDownTestSuite() {
        delete game;
        game = nullptr;
        Season_Suite::TearDownTestSuite();
    }

    static inline season_test::Game* game = nullptr;
};
