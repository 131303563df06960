/** @file KT_StatsWorld.h A league definition with its running league and played fixtures laid by hand, for statistics and awards. */
#pragma once

#include <vector>

#include "KT_StageWorld.h"
#include "cKT_Comp_System.h"
#include "cKT_Fix_System.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Competition.h"

namespace stats_test {

using people_test::Club_ID;
using stage_test::LEAGUE_CLASS;

constexpr uint16_t DEFINITION = 3;
constexpr uint16_t OTHER_DEFINITION = 4;
constexpr uint16_t LEAGUE_NODE = 1;
constexpr uint16_t OTHER_NODE = 2;

inline cID Player(uint16_t index) { return cID(KTCORE_TYPEID_Player, index); }

// One line-up place of a fixture: the player, his side and minutes.
struct Place {
    uint16_t player;
    int32_t side;
    uint32_t minutes = 90;
    int32_t position = 4;
};

// Definition 3 (league level) runs the league at node 1 with clubs 11-14, its table stage under way from
// 1 August 2011; definition 4 runs node 2. Fixtures are made on the days the tests name.
class StatsWorld : public stage_test::StageWorld {
protected:
    void SetUp() override {
        StageWorld::SetUp();
        definition = Define(cID(KTCORE_TYPEID_League, DEFINITION), 1u << cPnP_Competition::A_LEVEL_SHIFT,
                            cPnP_Competition::B_LEAGUE_LEVEL);
        Define(cID(KTCORE_TYPEID_League, OTHER_DEFINITION), 1u << cPnP_Competition::A_LEVEL_SHIFT,
               cPnP_Competition::B_LEAGUE_LEVEL);
        const std::vector<uint32_t> days = stage_test::Match_Days(2);
        Load({stage_test::Competition_Node(LEAGUE_NODE, LEAGUE_CLASS, stage_test::Rules(1, 4, DEFINITION), {}, {},
                                           stage_test::Calendar(days)),
              stage_test::Competition_Node(OTHER_NODE, LEAGUE_CLASS, stage_test::Rules(1, 4, OTHER_DEFINITION), {},
                                           {}, stage_test::Calendar(days))},
             2);
        clubs = Make_Clubs(11, 4);
        for (uint16_t node : {LEAGUE_NODE, OTHER_NODE}) {
            cKT_Competition& league = Comp(node);
            Fill(league.Get_Table(), league, clubs);
            Start_Table_Stage(league, true);
        }
        definition->main_competition = cID(KTCORE_TYPEID_PDQCompetition, LEAGUE_NODE);
        BPC_PackedTime start = Make_Packed_Time(1, 8, 2011);
        definition->season_start = Recompose_Time(&start);
        Today(Make_Packed_Time(20, 9, 2011));
    }

public:
    static void Start_Table_Stage(cKT_Competition& league, bool on) {
        league.Set_Rule(cKT_Competition::PLAY_AMOUNT, 1);
        league.flags = on ? league.flags | cKT_Competition::FIXTURES_SCHEDULED
                          : league.flags & ~cKT_Competition::FIXTURES_SCHEDULED;
    }
    void Today(BPC_PackedTime date) {
        core().clock.packed_now = date;
        core().clock.now = Recompose_Time(&date);
    }
    // A fixture of the node on the day; played before the attendance when it is not 0.
    cKT_Fix* Fixture(BPC_PackedTime date, uint16_t home, uint16_t away, uint32_t attendance,
                     const std::vector<Place>& places = {}, uint16_t node = LEAGUE_NODE) {
        cKT_Fix_Day* day = KT_Fixtures().Get_Or_Create_Day(date);
        cKT_Fix* fixture = KT_Fixtures().Create_Fixture(0, node, day, cID(KTCORE_TYPEID_Fixture, next_fixture++),
                                                        Club_ID(home), Club_ID(away));
        EXPECT_NE(fixture, nullptr);
        if (fixture == nullptr) return nullptr;
        int32_t used[2] = {0, 0};
        for (const Place& place : places) {
            cKT_Result_Entry entry;
            entry.player = place.player;
            entry.minutes = place.minutes;
            entry.position = place.position;
            fixture->result.Set_Entry(place.side, used[place.side]++, entry);
        }
        if (attendance != 0) fixture->result.Mark_Played(attendance);
        return fixture;
    }
    // A player of the club, counted as having played this month.
    cKT_Player& Squad_Player(uint16_t club, uint16_t index, uint8_t position = 4, bool bot = false) {
        cKT_Player& player = Add_Player(Club(club), index, 60, bot);
        player.Set_Position(position);
        player.Set_Wage_Word(player.Get_Wage_Word() | (1u << 20));
        Enter(&player, Player(index));
        return player;
    }

    cPnP_Competition* definition = nullptr;
    std::vector<uint16_t> clubs;
    uint16_t next_fixture = 1;
};

// A list of statistic entries with room for `capacity`.
struct Stat_Table {
    explicit Stat_Table(int32_t capacity = 50) { list.Allocate(nullptr, capacity); }
    std::vector<cKT_Stat_Entry> Entries() const {
        return std::vector<cKT_Stat_Entry>(list.GetItems(), list.GetItems() + list.GetCount());
    }
    cBPC_Filter<cKT_Stat_Entry> list;
};

}  // namespace stats_test
