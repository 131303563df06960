/** @file cWB_LargeWorld_test.cpp The large world: its counts within what the game can index, built whole. */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "cBPC_Error.h"
#include "cWB_Builder.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Indexes the game's ids and files can hold.
constexpr uint32_t MOST_CLUBS = 2047, MOST_PLAYERS = 32767, MOST_MANAGERS = 4095, MOST_FIXTURES = 8190;

TEST(LargeWorld, FitsTheGamesLimits) {
    BPC_Error().ResetForTests();
    const WB_World world = cWB_Description::Load(KT_WORLD_FILE, WB_Size::Large);
    // 20 players a club, so that a season's stand-ins for injuries and bans stay under the game's bot limit.
    EXPECT_GE(world.clubs.size(), 1600u);
    EXPECT_LE(world.clubs.size(), MOST_CLUBS);
    for (const WB_Club& c : world.clubs) EXPECT_LE(c.index, MOST_CLUBS);
    // Crests have badge scenes up to 384, below the badge of no club's 2384: the first clubs wear one each, the
    // others none, and each crest worn has its badge.
    std::set<uint32_t> crests;
    for (const WB_Club& c : world.clubs) {
        EXPECT_EQ(c.badge, c.index <= 384 ? c.index : 0u) << c.index;
        if (c.badge != 0) crests.insert(c.badge);
    }
    EXPECT_EQ(crests.size(), 384u);
    ASSERT_EQ(world.scenes.crests.size(), crests.size());
    EXPECT_EQ(world.scenes.crests.back().crest, 384u);
    EXPECT_GE(world.players.size(), 31000u);
    EXPECT_LE(world.players.size(), MOST_PLAYERS);
    EXPECT_LE(world.managers.size(), MOST_MANAGERS);

    // Leagues of 20 on their definitions, a cup on each of 22-27; a season's fixtures: each pair of a league
    // meets once per leg, each cup tie is one match.
    std::set<uint32_t> leagues, cups;
    uint32_t fixtures = 0;
    for (const kt_comps::NodeDef& n : world.competitions.nodes) {
        if (n.class_code == 1) {
            EXPECT_EQ(n.teams, 20u) << n.index;
            EXPECT_EQ(n.first_year.size(), 20u) << n.index;
            leagues.insert(n.definition);
            fixtures += n.teams * (n.teams - 1) / 2 * n.legs;
        } else {
            cups.insert(n.definition);
            fixtures += n.teams / 2 * n.legs;
        }
    }
    EXPECT_EQ(leagues, (std::set<uint32_t>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 14, 16, 17, 19, 20}));
    EXPECT_EQ(cups, (std::set<uint32_t>{22, 23, 24, 25, 26, 27}));
    EXPECT_LT(fixtures, MOST_FIXTURES);
    // Every competition's trophy has its scene word, within the 13 bits the definitions keep.
    for (const kt_comps::DefinitionDef& d : world.competitions.definitions) {
        EXPECT_GE(d.scene, 1u) << d.index;
        EXPECT_LE(d.scene, 0x1FFFu) << d.index;
    }
}

// The whole folder is written, the sample's own files beside the large world's competitions: the folder the build
// wrote with ktworld --size large, the builder the tests run.
TEST(LargeWorld, BuildsWhole) {
    for (const char* file : {"paths.txt", "assets/clubs.bin", "assets/players.bin", "assets/competitions.bin",
                             "assets/kestrel.cob", "assets/alb_league3/clubs.bin", "assets/lus_league2/players.bin",
                             "assets/442n.for", "assets/english/messages.bin", "lua/main.lua"})
        EXPECT_TRUE(std::filesystem::exists(KT_LARGE_WORLD "/" + std::string(file))) << file;
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
