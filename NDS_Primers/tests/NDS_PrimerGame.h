/** @file NDS_PrimerGame.h A suite over one game on the sample world whose user has taken a club, with the primers'
 * registration steps installed. */
#pragma once

#include <gtest/gtest.h>

#include "NDS_GameSuite.h"
#include "NDS_Primers.h"

namespace nds_primer_test {

// A suite starts its game with its own seed (Start_Game in its SetUpTestSuite).
class PrimerGameSuite : public nds_test::OneGameSuite {
protected:
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        NDS_InstallPrimers();
    }
};

}  // namespace nds_primer_test
