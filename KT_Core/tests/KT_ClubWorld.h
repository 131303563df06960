/** @file KT_ClubWorld.h A running core with its club and user collections, the club seams on fakes and a clubs name table. */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "KT_ClubFakes.h"
#include "KT_ClubFiles.h"
#include "KT_PeopleWorld.h"
#include "KT_SaveHarness.h"
#include "TextFixtures.h"
#include "cBPC_MSA.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Contracts.h"

namespace club_test {

using people_test::Club_ID;
using people_test::Date;
using people_test::Player_ID;

inline cID League_ID(uint16_t index) { return cID(KTCORE_TYPEID_League, index); }
inline cID Manager_ID(uint16_t index) { return cID(KTCORE_TYPEID_Manager, index); }
inline cID User_ID(uint16_t index) { return cID(KTCORE_TYPEID_User, index); }

// The game's own answers to the club queries (nothing installed), the club services and competitions on
// fakes, the club and user collections created.
class ClubWorld : public people_test::PeopleWorld {
protected:
    void SetUp() override {
        PeopleWorld::SetUp();
        KT_Set_Club_Queries(nullptr);
        KT_Set_Club_Services(&services);
        KT_Set_Comp_Queries(&comps);
        ASSERT_EQ(core().clubs.Create_Collection(), BPC_ERR_OK);
        ASSERT_EQ(core().users.Create_Collection(), BPC_ERR_OK);
    }
    void TearDown() override {
        // Contracts made while the world ran go with it.
        KT_Contracts().Clear();
        KT_Set_Club_Services(nullptr);
        KT_Set_Comp_Queries(nullptr);
        BPC_MSA_Clubs().Clear();
        PeopleWorld::TearDown();
    }
    cKT_Core& core() { return world.core; }

    // A competition folder holding clubs.bin of these records; `count` overrides the header's count.
    std::string Folder(const std::string& name, const std::vector<kt_clubs::ClubDef>& clubs, int64_t count = -1) {
        std::vector<std::string> records;
        for (const kt_clubs::ClubDef& club : clubs) records.push_back(kt_clubs::ClubRecord(club));
        return Folder_Bytes(name, fixtures::AssetFile(records, count));
    }
    std::string Folder_Bytes(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(folder.Path(name));
        folder.Write(name + "/clubs.bin", bytes);
        return folder.Path(name);
    }
    // A club made by hand at a line.
    cKT_Club& Add_Club(uint16_t index, uint8_t rating = 50, uint16_t league = 1) {
        EXPECT_EQ(core().clubs.Create_Item(index), index);
        cKT_Club& club = *core().clubs.Get(index);
        club.id = Club_ID(index);
        club.competition = club.home_league = League_ID(league);
        club.rating = rating;
        return club;
    }
    // The clock's window dates: the first window from day 100 to 191, the second from day 314 to 344, late
    // moves until day 400.
    void Set_Window_Dates() {
        constexpr KT_GameTime DAY = 1440;
        cKT_Clock& clock = core().clock;
        clock.june_first = 100 * DAY;
        clock.august_end = 191 * DAY;
        clock.january_start = 314 * DAY;
        clock.january_end = 344 * DAY;
        clock.march_deadline = 400 * DAY;
    }
    // A player at the club with the given current rating.
    cKT_Player& Add_Player(cKT_Club& club, uint16_t index, int32_t rating, bool bot = false) {
        if ((core().players.GetFlags() & cKT_Players::COLLECTION_ALLOCATED) == 0) {
            EXPECT_EQ(core().players.Create(), BPC_ERR_OK);
        }
        EXPECT_EQ(core().players.Create_Item(index), index);
        cKT_Player& player = *core().players.Item_At(index);
        player.Set_ID(Player_ID(index));
        player.Set_Ability_Factor(255);
        player.Set_Potential(rating);
        player.Set_Bot(bot);
        player.Set_Active(1);
        player.Set_Club_ID(club.id);
        club.Squad_Add(Player_ID(index));
        return player;
    }

    // A save whose one section is these bytes as they stand (a damaged stream of blocks).
    static void Save_Stream(kt_test::SaveHarness& save, const std::string& bytes) {
        ASSERT_EQ(save.Save([&bytes] {
            SS_System().WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
            return BPC_Error().GetCurrent();
        }),
                  BPC_ERR_OK);
    }

    cFakeClubServices services;
    world_test::cFakeComps comps;
    TestFolder folder;
};

}  // namespace club_test
