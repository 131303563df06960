/** @file NDS_PrimerGame.h A suite over one game on the sample world whose user has taken a club, with the primers'
 * registration steps installed. */
#pragma once

#include <gtest/gtest.h>

#include "KT_SeasonRun.h"
#include "NDS_Primers.h"

namespace nds_primer_test {

class PrimerGameSuite : public season_test::Season_Suite {
protected:
    // A suite starts its game with its own seed.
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
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        NDS_InstallPrimers();
    }
    static inline season_test::Game* game = nullptr;
};

}  // namespace nds_primer_test
