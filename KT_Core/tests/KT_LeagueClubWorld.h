/** @file KT_LeagueClubWorld.h Clubs of one running league with a table, grounds, the user's accounts and an inbox behind fakes. */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "KT_AccountsFakes.h"
#include "KT_ClubWorld.h"
#include "KT_InformerFake.h"
#include "KT_PnPFakes.h"
#include "cKT_Accounts.h"
#include "cKT_Stadium.h"
#include "cPnP_Competition.h"

namespace club_test {

class LeagueClubWorld : public ClubWorld {
protected:
    static constexpr uint16_t LEAGUE = 1;
    static constexpr uint16_t STAGE_NODE = 7;

    void SetUp() override {
        ClubWorld::SetUp();
        KT_Set_Accounts_Services(&links);
        KT_Set_Informer_Queries(&inbox);
        KT_Set_PnP_Stage_Queries(&stages);
        ASSERT_EQ(core().pnp_comp_sys.Create(), BPC_ERR_OK);
        league = core().pnp_comp_sys.Create_Definition(League_ID(LEAGUE));
        ASSERT_NE(league, nullptr);
        league->main_competition = stages.Add(League_ID(LEAGUE), STAGE_NODE, 1);
        ASSERT_EQ(core().stadiums.Create(), BPC_ERR_OK);
    }
    void TearDown() override {
        KT_Set_Accounts_Services(nullptr);
        KT_Set_Informer_Queries(nullptr);
        KT_Set_PnP_Stage_Queries(nullptr);
        core().pnp_comp_sys.Clear();
        ClubWorld::TearDown();
    }

    // A club of the league in the division with its supporters.
    cKT_Club& League_Club(uint16_t index, uint32_t division, uint32_t support, uint8_t rating = 60) {
        cKT_Club& club = Add_Club(index, rating, LEAGUE);
        club.support = support;
        club.Set_Division(division);
        club.season_tickets = 0;
        return club;
    }
    cKT_Stadium& Ground(uint16_t index, uint32_t capacity) {
        EXPECT_EQ(core().stadiums.Create_Item(index), index);
        cKT_Stadium& ground = *core().stadiums.Get(index);
        ground.id = cID(KTCORE_TYPEID_Stadium, index);
        ground.capacity = capacity;
        return ground;
    }
    // The running table of `entries` clubs, the given clubs at their 1-based positions, others elsewhere.
    void Table(size_t entries, std::vector<std::pair<cID, size_t>> placed) {
        std::vector<cID> table;
        for (size_t i = 0; i < entries; ++i) table.push_back(Club_ID(static_cast<uint16_t>(1000 + i)));
        for (const auto& [club, position] : placed) table[position - 1] = club;
        stages.tables[league->main_competition.GetValue()] = table;
    }
    // The user manages the club, and his accounts are found by it.
    void User_Of(cKT_Club& club) {
        club.flags |= cKT_Club::FLAG_USER_CLUB;
        links.by_club[club.id.GetValue()] = &accounts;
        links.current = &accounts;
    }

    money_test::cFakeAccountsServices links;
    informer_test::cRecordingInformer inbox;
    pnp_test::cFakeStages stages;
    cKT_Accounts accounts;
    cPnP_Competition* league = nullptr;
};

}  // namespace club_test
