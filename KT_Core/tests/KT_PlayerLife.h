/** @file KT_PlayerLife.h Players whose rating and age a test fixes, at clubs behind the club seam, with the inbox and competitions faked. */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "KT_PeopleFakes.h"
#include "KT_PeopleWorld.h"
#include "cKT_Clock.h"
#include "cKT_Player.h"

namespace people_test {

// A player whose rating and age the test sets (negative: as computed).
class cLifePlayer : public cKT_Player {
public:
    int32_t Get_Rating() const override { return rating >= 0 ? rating : cKT_Player::Get_Rating(); }
    uint32_t Get_Age() const override { return age >= 0 ? static_cast<uint32_t>(age) : cKT_Player::Get_Age(); }
    int32_t rating = -1;
    int32_t age = -1;
};

// Club 2 an AI club, club 3 the user's club, both known to the club seam; the clock on 1 July 2011.
class PlayerLife : public PeopleWorld {
protected:
    static constexpr uint16_t AI_CLUB = 2;
    static constexpr uint16_t USER_CLUB = 3;

    void SetUp() override {
        PeopleWorld::SetUp();
        saved_game_seed = Game_Random_Seed;
        saved_attribute_seed = KT_Attribute_Seed;
        KT_Set_Informer_Queries(&informer);
        KT_Set_Comp_Queries(&comps);
        clubs.clubs[AI_CLUB].player_facts.rating = 50;
        clubs.clubs[AI_CLUB].player_facts.available_players = 18;
        clubs.clubs[USER_CLUB].player_facts.rating = 50;
        clubs.clubs[USER_CLUB].player_facts.user_club = true;
        clubs.clubs[USER_CLUB].player_facts.chairman = cID(KTCORE_TYPEID_Chairman, 1);
        clubs.has_user = true;
        clubs.user.club = Club_ID(USER_CLUB);
    }
    void TearDown() override {
        KT_Set_Informer_Queries(nullptr);
        KT_Set_Comp_Queries(nullptr);
        // Later tests see the generators as if these had not run.
        Game_Random_Seed = saved_game_seed;
        KT_Attribute_Seed = saved_attribute_seed;
        PeopleWorld::TearDown();
    }

    // Player `index` of the club (0: none), active, his contract running three years.
    cLifePlayer& Make(uint16_t index, uint16_t club = AI_CLUB) {
        auto& slot = players[index];
        slot = std::make_unique<cLifePlayer>();
        cLifePlayer& player = *slot;
        player.Set_Base_Ability(60);
        player.Set_DOB(Date(5, 9, 1988));
        player.Set_ID(Player_ID(index));  // records his age
        player.Set_Active(1);
        player.Set_Contract_Club_ID(club != 0 ? Club_ID(club) : cID());
        player.Set_Contract_Expiry(KT_Now() + 3 * KT_MINUTES_PER_YEAR);
        Enter(&player, Player_ID(index));
        return player;
    }
    void Set_Clock(KT_GameTime now, uint32_t flags) {
        world.Set_Now(now);
        world.core.clock.flags = flags;
    }

    cFakeInformer informer;
    world_test::cFakeComps comps;
    std::map<uint16_t, std::unique_ptr<cLifePlayer>> players;
    int32_t saved_game_seed = 0;
    int32_t saved_attribute_seed = 0;
};

}  // namespace people_test
