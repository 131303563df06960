/** @file KT_SeasonRun_Start_test.cpp Start-up of a new game on the sample world through the core's own steps, and on a damaged world. */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KT_SeasonRun.h"
#include "cKT_Interface_User.h"
#include "TestFolder.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

namespace fs = std::filesystem;

void Put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class SeasonRunStart : public world_test::BuiltWorld {
protected:
    void SetUp() override {
        BuiltWorld::SetUp();
        season_test::Point_Paths_At(built->Path("Data"), folder.Write("paths.txt", "[ROOT] <ROOT> /\n"));
    }
    void TearDown() override {
        BPC_Paths().Clear();
        BuiltWorld::TearDown();
    }
    static std::string Problems() {
        std::string text;
        for (const std::string& line : season_test::Game::Lines())
            if (season_test::Is_Problem(line)) text += line + "\n";
        return text;
    }
    static std::string Tail() {
        const std::vector<std::string>& lines = season_test::Game::Lines();
        std::string text;
        for (size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i) text += lines[i] + "\n";
        return text;
    }
    // The first file of that name below the built world's assets.
    static std::string Asset(const std::string& name) {
        for (const auto& entry : fs::recursive_directory_iterator(built->Path("Data/assets")))
            if (entry.path().filename() == name) return entry.path().string();
        return "";
    }
};

TEST_F(SeasonRunStart, BothPartsStartTheSampleWorldWithTheMainCountriesPluggedIn) {
    season_test::Game game;
    season_test::Game::Lines().clear();
    KT_Interface_User().user_id = cID(KTCORE_TYPEID_User, 3);  // left by an earlier game
    KT_Interface_User().club = cID(KTCORE_TYPEID_Club, 5);
    ASSERT_EQ(game.Start(1234), BPC_ERR_OK) << BPC_Error().GetMessage().c_str() << " at " << BPC_Error().GetFile().c_str()
                                            << ":" << BPC_Error().GetLine() << "\n" << Tail();
    EXPECT_EQ(KT_Interface_User().user_id, cID()) << "a new game starts without the last one's user";
    EXPECT_EQ(KT_Interface_User().club, cID());
    EXPECT_EQ(Problems(), "");
    cKT_Core& core = *game.core;
    EXPECT_EQ(core.initialised, 1);
    EXPECT_EQ(core.busy, KT_CORE_IDLE);
    for (int32_t index : season_test::MAIN_COUNTRIES) {
        const cKT_Country* country = core.countries.Get(index);
        ASSERT_NE(country, nullptr) << index;
        EXPECT_TRUE(country->Is_Active()) << index;
    }
    // Every league kicked off with its clubs, each club staffed with a manager and a squad.
    for (uint16_t league : season_test::PLUGGED_LEAGUES) EXPECT_NE(game.First_Club_Of(league), cID()) << league;
    int32_t clubs = 0;
    for (int32_t line = 1; line <= core.clubs.GetHighest(); ++line) {
        const cKT_Club* club = core.clubs.Get(line);
        if (club == nullptr || !season_test::Is_Plugged_League(club->competition)) continue;
        ++clubs;
        EXPECT_EQ(club->staff.manager.GetTypeIndex(), KTCORE_TYPEID_Manager) << line;
        EXPECT_GE(club->staff.squad.size(), season_test::SQUAD_MINIMUM) << line;
    }
    EXPECT_EQ(clubs, 2 * 12 + 5 * 10);
    EXPECT_NE(core.ham, nullptr);
}

// A world file that is missing or cut short stops start-up with an error, and no day can run on what is left.
TEST_F(SeasonRunStart, ADamagedWorldFileStopsStartUp) {
    const char* const files[] = {"countries.bin", "cities.bin",   "stadiums.bin", "managers.bin", "clubs.bin",
                                 "players.bin",   "tactics.bin",  "competitions.bin", "kestrel.cob"};
    for (const char* name : files) {
        const std::string path = Asset(name);
        ASSERT_FALSE(path.empty()) << name;
        const std::string kept = TestFolder::Read(path);
        for (const bool missing : {true, false}) {
            SCOPED_TRACE(std::string(name) + (missing ? " missing" : " cut short"));
            if (missing) {
                fs::remove(path);
            } else {
                Put(path, kept.substr(0, kept.size() / 2));
            }
            BPC_Error().ResetForTests();
            {
                season_test::Game game;
                const int32_t started = game.Start(1234);
                EXPECT_NE(started, BPC_ERR_OK);
                EXPECT_TRUE(BPC_ISFATAL());
                const KT_GameTime before = game.core->clock.now;
                game.core->Tick(cKT_Core::DAY_MINUTES);
                EXPECT_EQ(game.core->clock.now, before) << "no day runs on a world that did not start";
            }
            Put(path, kept);
        }
    }
    // Put back, the same world starts: each refusal above was the damaged file's.
    BPC_Error().ResetForTests();
    season_test::Game game;
    EXPECT_EQ(game.Start(1234), BPC_ERR_OK);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
