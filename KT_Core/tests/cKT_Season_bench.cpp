/** @file cKT_Season_bench.cpp A whole season through the competition system: 20 leagues with promotion plugs and two cups of six rounds, kick-started, drawn and played day by day to the roll-over. */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_CompFakes.h"
#include "KT_FixFakes.h"
#include "KT_InformerFake.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Comp_Day_Entry.h"
#include "cKT_Comp_System.h"
#include "cKT_Fix_System.h"
#include "cKT_TypeInfo.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Competition.h"
#include "cSS_System.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using comp_test::Competition_Node;
using comp_test::Day_Def;
using comp_test::Plug_Def;
using comp_test::Rules_Def;

constexpr int32_t COUNTRIES = 4;
constexpr int32_t DIVISIONS = 5;
constexpr int32_t LEAGUES = COUNTRIES * DIVISIONS;
constexpr int32_t LEAGUE_CLUBS = 20;  // 380 fixtures each: with the cups the season fills 7,726 of the 8,190 slots
constexpr int32_t CLUBS = LEAGUES * LEAGUE_CLUBS;
constexpr int32_t UP_DOWN = 3;  // promoted and relegated places
constexpr int32_t CUPS = 2;
constexpr int32_t CUP_ROUNDS = 6;  // 64 clubs down to the final
constexpr int32_t CUP_CLUBS = 64;
constexpr uint16_t FIRST_LEAGUE_DEFINITION = 40;
constexpr uint16_t FIRST_CUP_DEFINITION = 70;
constexpr uint32_t LEAGUE_CLASS = 1;
constexpr uint32_t CUP_CLASS = 7;
constexpr uint32_t CUP_FORMAT = 5;
constexpr uint32_t REFERENCE_YEAR = 2002;

// The season runs from 1 July 2011 to the roll-over on 20 June 2012: cells of 2002 and 2003.
constexpr BPC_PackedTime SEASON_START = Make_Packed_Time(1, 7, 2011);
constexpr BPC_PackedTime ROLLOVER = Make_Packed_Time(20, 6, 2012);

uint32_t Cell_Of(BPC_PackedTime reference_date) {
    const uint32_t first = Packed_Year(reference_date) == REFERENCE_YEAR ? 0u : 366u;
    return first + static_cast<uint32_t>(Get_Day_Of_Year(&reference_date));
}
BPC_PackedTime Days_On(BPC_PackedTime date, int32_t days) {
    for (int32_t i = 0; i < days; ++i) Increment_Day(&date);
    return date;
}

uint16_t League_Node(int32_t country, int32_t division) { return static_cast<uint16_t>(1 + country * DIVISIONS + division); }
uint16_t Cup_Node(int32_t cup, int32_t round) { return static_cast<uint16_t>(1 + LEAGUES + cup * CUP_ROUNDS + round); }

// Every league: draw 20 July, start 27 July, 38 Saturdays from 3 August, end 31 May.
std::vector<Day_Def> League_Calendar() {
    std::vector<Day_Def> days = {{0, Cell_Of(Make_Packed_Time(20, 7, REFERENCE_YEAR)), KT_DAY_DRAW},
                                 {0, Cell_Of(Make_Packed_Time(27, 7, REFERENCE_YEAR)), KT_DAY_START}};
    BPC_PackedTime saturday = Make_Packed_Time(3, 8, REFERENCE_YEAR);
    for (int32_t round = 0; round < 2 * (LEAGUE_CLUBS - 1); ++round) {
        days.push_back({0, Cell_Of(saturday), round < LEAGUE_CLUBS - 1 ? KT_DAY_MATCH : KT_DAY_MATCH | KT_DAY_LATER_MATCH});
        saturday = Days_On(saturday, 7);
    }
    days.push_back({0, Cell_Of(Make_Packed_Time(31, 5, REFERENCE_YEAR + 1)), KT_DAY_END});
    return days;
}

// A cup round: drawn and started on a Monday, played on the Wednesday, ended on the Thursday; rounds five
// weeks apart from September, the second cup a week behind the first.
std::vector<Day_Def> Cup_Calendar(int32_t cup, int32_t round) {
    const BPC_PackedTime monday = Days_On(Make_Packed_Time(2, 9, REFERENCE_YEAR), 7 * (5 * round + cup));
    return {{0, Cell_Of(monday), KT_DAY_DRAW | KT_DAY_START},
            {0, Cell_Of(Days_On(monday, 2)), KT_DAY_MATCH},
            {0, Cell_Of(Days_On(monday, 3)), KT_DAY_END}};
}

std::string League_Record(int32_t country, int32_t division) {
    const uint16_t node = League_Node(country, division);
    Rules_Def rules;
    rules.format = 1;
    rules.teams = LEAGUE_CLUBS;
    rules.legs = 2;
    rules.definition = static_cast<uint32_t>(FIRST_LEAGUE_DEFINITION + node - 1);
    std::vector<uint16_t> clubs;
    for (int32_t i = 1; i <= LEAGUE_CLUBS; ++i) clubs.push_back(static_cast<uint16_t>((node - 1) * LEAGUE_CLUBS + i));
    // The top three go up, the bottom three down, the rest stay; the top four divisions feed the cups.
    const uint32_t last = LEAGUE_CLUBS;
    std::vector<Plug_Def> plugs;
    const uint32_t stay_first = division == 0 ? 1 : UP_DOWN + 1;
    const uint32_t stay_last = division == DIVISIONS - 1 ? last : last - UP_DOWN;
    plugs.push_back({stay_first, stay_last, 1, 0, 1, node});
    if (division > 0) plugs.push_back({1, UP_DOWN, 1, 0, 1, League_Node(country, division - 1)});
    if (division < DIVISIONS - 1) plugs.push_back({last - UP_DOWN + 1, last, 1, 0, 1, League_Node(country, division + 1)});
    if (country < CUPS && division < 4) plugs.push_back({1, CUP_CLUBS / 4, 1, 0, 1, Cup_Node(country, 0)});
    return Competition_Node(node, LEAGUE_CLASS, rules, clubs, plugs, League_Calendar());
}

std::string Cup_Record(int32_t cup, int32_t round) {
    Rules_Def rules;
    rules.format = CUP_FORMAT;
    rules.teams = static_cast<uint32_t>(CUP_CLUBS >> round);
    rules.legs = 1;
    rules.definition = static_cast<uint32_t>(FIRST_CUP_DEFINITION + cup);
    std::vector<Plug_Def> plugs;
    // The round's winners lead its final table.
    if (round + 1 < CUP_ROUNDS) plugs.push_back({1, rules.teams / 2, 1, 0, 1, Cup_Node(cup, round + 1)});
    return Competition_Node(Cup_Node(cup, round), CUP_CLASS, rules, {}, plugs, Cup_Calendar(cup, round));
}

std::string Structure() {
    std::vector<std::string> records;
    for (int32_t country = 0; country < COUNTRIES; ++country)
        for (int32_t division = 0; division < DIVISIONS; ++division) records.push_back(League_Record(country, division));
    for (int32_t cup = 0; cup < CUPS; ++cup)
        for (int32_t round = 0; round < CUP_ROUNDS; ++round) records.push_back(Cup_Record(cup, round));
    return comp_test::Structure_File(records, static_cast<uint32_t>(LEAGUES + CUPS * CUP_ROUNDS));
}

// No draws: the home side wins two matches in three, the away side the third.
class cSeasonHAM : public fix_test::cFakeHAM {
public:
    int32_t Play_Match() override {
        if (prepared == nullptr) return 0;
        const uint32_t turn = (prepared->Get_Home_Index() + prepared->Get_Away_Index() + prepared->Get_Index()) % 3;
        cKT_HAM_Match match;
        (turn != 0 ? Score(2, 1) : Score(0, 1)).Build(match);
        prepared->result.Build_From_Match(&match);
        ++matches;
        prepared = nullptr;
        return 1;
    }
    int64_t matches = 0;
};

// A core with 400 clubs, each with a stadium and a manager, the league and cup definitions, the fake engine
// and the recording inbox.
struct Season_World {
    std::unique_ptr<cKT_Core> core;
    cSeasonHAM ham;
    informer_test::cRecordingInformer inbox;
    std::string structure = Structure();

    Season_World() {
        BPC_Error().ResetForTests();
        BPC_System().GetTypes().Initialise();
        if (Get_Year_Table() == nullptr) Initialise_Time();
        cKT_Core_Steps steps = KT_Core_Default_Steps();
        steps.name_generator_build = nullptr;
        core = std::make_unique<cKT_Core>(steps);
        cKT_Core& c = *core;
        cKT_TypeInfo::Register_Resolvers();
        c.Start_Clock(SEASON_START);
        c.initialised = 1;
        c.stadiums.Create();
        c.managers.Create();
        c.clubs.Create_Collection();
        c.users.Create_Collection();
        c.players.Create();
        for (uint16_t index = 1; index <= CLUBS; ++index) {
            c.stadiums.Create_Item(index);
            c.stadiums.Item_At(index)->id = cID(KTCORE_TYPEID_Stadium, index);
            c.stadiums.Item_At(index)->capacity = 10000u + index * 50u;
            c.managers.Create_Item(index);
            c.managers.Get_Manager(index)->Set_ID(cID(KTCORE_TYPEID_Manager, index));
            c.managers.Get_Manager(index)->Set_Club_ID(cID(KTCORE_TYPEID_Club, index));
            c.clubs.Create_Item(index);
            cKT_Club* club = c.clubs.Get(index);
            club->id = cID(KTCORE_TYPEID_Club, index);
            club->stadium = cID(KTCORE_TYPEID_Stadium, index);
            club->staff.manager = cID(KTCORE_TYPEID_Manager, index);
            club->rating = static_cast<uint8_t>(1 + index % 100);
        }
        KT_Comp_Sys = &c.comp_system;
        KT_PnP_Comp_Sys = &c.pnp_comp_sys;
        c.pnp_comp_sys.Create();
        for (int32_t node = 1; node <= LEAGUES; ++node) {
            const int32_t division = (node - 1) % DIVISIONS + 1;
            cPnP_Competition* league =
                c.pnp_comp_sys.Create_Definition(cID(KTCORE_TYPEID_League, static_cast<uint16_t>(FIRST_LEAGUE_DEFINITION + node - 1)));
            league->flags_a = cPnP_Competition::A_PLUGGED_IN | (static_cast<uint32_t>(division) << cPnP_Competition::A_LEVEL_SHIFT) |
                              (50u << 6);
            league->flags_b = cPnP_Competition::B_LEAGUE_LEVEL;
        }
        for (int32_t cup = 0; cup < CUPS; ++cup) {
            cPnP_Competition* definition =
                c.pnp_comp_sys.Create_Definition(cID(KTCORE_TYPEID_Cup, static_cast<uint16_t>(FIRST_CUP_DEFINITION + cup)));
            definition->flags_a = cPnP_Competition::A_PLUGGED_IN | (40u << 6);
        }
        KT_Set_HAM_Engine(&ham);
        KT_Set_Informer_Queries(&inbox);
    }
    ~Season_World() {
        core->comp_system.Clear();
        KT_Set_HAM_Engine(nullptr);
        KT_Set_Informer_Queries(nullptr);
        core.reset();
        SS_System().Clear_Sections();
    }

    // The structure read, the tables kick-started.
    void Begin() {
        core->Start_Clock(SEASON_START);
        core->comp_system.Load_Bytes(reinterpret_cast<const uint8_t*>(structure.data()), structure.size(), "bench");
        core->comp_system.Kickstart_Competitions();
        inbox.calls.clear();
        inbox.lines.clear();
    }
    // Day stages 11 and 12 from today to the last day; the number of days run.
    int32_t Run_To(BPC_PackedTime last) {
        int32_t days = 0;
        for (BPC_PackedTime today = core->clock.packed_now;; Increment_Day(&today)) {
            core->Start_Clock(today);
            core->comp_system.Process_Day();
            core->pnp_comp_sys.Process_Day();
            ++days;
            if (today == last || BPC_ISFATAL()) break;
        }
        return days;
    }
};

// Read, kick-start and run every day up to the leagues' draw: 7,600 league fixtures laid.
void BM_Season_Draw(benchmark::State& state) {
    Season_World world;
    for (auto _ : state) {
        world.Begin();
        world.Run_To(Make_Packed_Time(20, 7, 2011));
    }
    state.counters["fixtures"] = KT_Fixtures().Count_Fixtures();
}
BENCHMARK(BM_Season_Draw)->Unit(benchmark::kMillisecond);

// The whole season: read, kick-start, every day to the roll-over with every fixture laid and played.
void BM_Season_Whole(benchmark::State& state) {
    Season_World world;
    int32_t days = 0;
    for (auto _ : state) {
        world.ham.matches = 0;
        world.Begin();
        days = world.Run_To(ROLLOVER);
    }
    state.counters["days"] = days;
    state.counters["played"] = static_cast<double>(world.ham.matches);
    state.counters["messages"] = static_cast<double>(world.inbox.calls.size());
    state.counters["error"] = BPC_Error().GetCurrent();
}
BENCHMARK(BM_Season_Whole)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
