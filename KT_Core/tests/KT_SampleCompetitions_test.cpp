/** @file KT_SampleCompetitions_test.cpp The sample world's competitions built by the world builder and read back by the core. */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_CoreWorld.h"
#include "KT_BuiltWorld.h"
#include "cBPC_MSA.h"
#include "cBPC_Paths.h"
#include "cKT_Comp_Cup.h"
#include "cKT_Comp_League.h"
#include "cKT_TypeInfo.h"
#include "cWB_Builder.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Checks that the competitions of a built world agree with the in-memory description they were
// made from. The fixture points the global path tokens at the built data and loads the competition
// names. The tests then call the core's loaders in start-up order, definitions first and the nodes
// that refer to them second, and compare the result with fixed rows and with `world`. Two of the
// tests leave the core's loaders aside: the calendar rules are checked on the description itself,
// and the club folders on the raw bytes of each clubs.bin. The name tables and path tokens are
// global, so they are emptied after each test, while every test gets a core of its own.
cID Club_ID(uint32_t index) { return cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(index)); }

// The world is built once for the suite; each test reads it back through the core's loaders.
class SampleCompetitions : public world_test::DescribedWorld {
protected:
    // The base fixture comes first and the type resolvers next, before anything is loaded. An
    // ASSERT that fails here ends SetUp, and GoogleTest then skips the test body but still runs
    // TearDown.
    void SetUp() override {
        WorldTest::SetUp();
        KT_TypeInfo();
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
        // The path file is a minimal one that declares the root token alone; the real root and the
        // assets token are set by the calls that follow.
        folder.Write("paths.txt", "[ROOT] <ROOT> /\n");
        ASSERT_EQ(BPC_Paths().Initialise(folder.Path("paths.txt").c_str()), BPC_ERR_OK);
        BPC_Paths().SetRoot((built->Path("Data") + "/").c_str());
        BPC_Paths().AddPath("[ASSETS]", "<ASSETS>", "assets/");
        ASSERT_EQ(BPC_MSA_Competitions().Load(File("data/msa/competitions.msa").c_str()), BPC_ERR_OK);
    }
    // Clears the club, player and manager tables too, though just one test loads them, so that no
    // test depends on which one ran before it. The base fixture is torn down last, in the reverse
    // of SetUp.
    void TearDown() override {
        core.comp_system.Clear();
        core.pnp_comp_sys.Clear();
        BPC_MSA_Competitions().Clear();
        BPC_MSA_Clubs().Clear();
        BPC_MSA_Players().Clear();
        BPC_MSA_Managers().Clear();
        BPC_Paths().Clear();
        WorldTest::TearDown();
    }
    // Linear search by the node's own index, not by its place in the vector. The reference points
    // into `world`, so nothing is copied.
    const kt_comps::NodeDef& Node(uint32_t index) const {
        for (const kt_comps::NodeDef& n : world.competitions.nodes)
            if (n.index == index) return n;
        // An unknown index throws, which GoogleTest reports as a failure of the running test.
        throw std::runtime_error("no node " + std::to_string(index));
    }

    cKT_Core core{core_test::Recording_Steps()};
};

// Searches each captured line for four case-sensitive fragments, which is why both spellings of
// "error" are listed. A line with WARNING in it counts as well, so a true result means a warning
// or worse.
bool Logged_Above_Warning(const DebugCapture& capture) {
    return std::any_of(capture.Get().begin(), capture.Get().end(), [](const std::string& line) {
        return line.find("WARNING") != std::string::npos || line.find("Cant") != std::string::npos ||
               line.find("Error") != std::string::npos || line.find("ERROR") != std::string::npos;
    });
}

// The definitions as the world is meant to hold them, whatever the description's wording.
TEST_F(SampleCompetitions, DefinitionsReadBackAsDescribed) {
    ASSERT_EQ(core.pnp_comp_sys.PnP_Initialise(), BPC_ERR_OK);
    // One expected definition. `top` and `bottom` are small numbers packed into `flags_a`, and the
    // two links are item indices of other definitions, with 0 for no link.
    struct Row {
        uint16_t index;
        bool cup;
        uint16_t country;
        uint32_t level, top, bottom;
        uint16_t first_link, second_link;
    };
    // Definitions 1 and 2 are the two levels of country 29 and point at each other: 1 has 2 as its
    // second link, and 2 has 1 as its first. Row 23 is the one cup, with level 0 and no links.
    const Row rows[] = {
        {1, false, 29, 1, 1, 2, 0, 2}, {2, false, 29, 2, 2, 0, 1, 0}, {3, false, 34, 1, 1, 0, 0, 0},
        {4, false, 36, 1, 1, 0, 0, 0}, {8, false, 45, 1, 1, 0, 0, 0}, {9, false, 76, 1, 1, 0, 0, 0},
        {11, false, 82, 1, 1, 0, 0, 0}, {23, true, 29, 0, 0, 0, 0, 0},
    };
    // Comparing the count with the table makes an additional definition fail, which the loop over
    // the rows would not notice.
    EXPECT_EQ(core.pnp_comp_sys.GetCount(), static_cast<int32_t>(std::size(rows)));
    for (const Row& row : rows) {
        const cPnP_Competition* definition = core.pnp_comp_sys.Get(row.index);
        ASSERT_NE(definition, nullptr) << row.index;
        EXPECT_EQ(definition->Is_Cup_Type(), row.cup) << row.index;
        EXPECT_EQ(definition->country, cID(KTCORE_TYPEID_Country, row.country)) << row.index;
        EXPECT_EQ(definition->Get_Level(), row.level) << row.index;
        // Three-bit fields: `top` lies in bits 20-22 and `bottom` in bits 25-27. For definition 1
        // that means 1 << 20 and 2 << 25, or 0x00100000 and 0x04000000.
        EXPECT_EQ((definition->flags_a >> 20) & 7u, row.top) << row.index;
        EXPECT_EQ((definition->flags_a >> 25) & 7u, row.bottom) << row.index;
        EXPECT_EQ(definition->first_link.GetItemIndex(), row.first_link) << row.index;
        EXPECT_EQ(definition->second_link.GetItemIndex(), row.second_link) << row.index;
    }
    // Definitions the game keeps for its own competitions are not used.
    for (int32_t index : {6, 12, 30, 31, 32, 64, 66}) EXPECT_EQ(core.pnp_comp_sys.Get(index), nullptr) << index;

    // Names per language (1 English, 2 French, 3 German, 4 Italian, 5 Spanish, 6 Russian) and the folder.
    ASSERT_EQ(world.competitions.names.size(), std::size(rows));
    for (const kt_comps::DefinitionNames& names : world.competitions.names) {
        const cPnP_Competition* definition = core.pnp_comp_sys.Get(names.index);
        ASSERT_NE(definition, nullptr) << names.index;
        ASSERT_FALSE(names.short_name[kt_comps::NAMES_RUSSIAN].empty()) << "the sample world names it in Russian";
        for (int32_t language = 1; language <= 6; ++language) {
            // The getters take no language argument and answer in the one set here. Languages
            // count from 1 and the described names from 0, hence `language - 1` in the
            // comparisons.
            BPC_System().SetLanguage(language);
            EXPECT_STREQ(definition->Get_Short_Name(), names.short_name[language - 1].c_str()) << language;
            EXPECT_STREQ(definition->Get_Full_Name(), names.full_name[language - 1].c_str()) << language;
        }
        EXPECT_STREQ(definition->Get_Asset_Name(), names.folder.c_str());
    }
}

// Nodes, rules, first-year lists, draw lists and day entries; the calendar has nothing to warn of.
TEST_F(SampleCompetitions, StructureReadsBackWithoutCalendarWarnings) {
    // The capture has to exist before the first load, or messages from reading the definitions
    // would be missed.
    DebugCapture capture;
    ASSERT_EQ(core.pnp_comp_sys.PnP_Initialise(), BPC_ERR_OK);
    ASSERT_EQ(core.comp_system.Load(), BPC_ERR_OK);
    // On failure the first captured line is printed as a hint. The empty case is handled apart
    // because front() needs at least one element.
    EXPECT_FALSE(Logged_Above_Warning(capture)) << (capture.Get().empty() ? "" : capture.Get().front());

    struct Row {
        uint16_t node;
        bool cup;
        uint32_t format, teams, legs;
        uint16_t definition;
        size_t first_year;
    };
    // Nodes 3 to 6 are the rounds of cup 23, halving from 16 teams to 2. Each league node has as
    // many first-year clubs as teams, and the cup rounds have none.
    const Row rows[] = {
        {1, false, 1, 12, 2, 1, 12}, {2, false, 1, 12, 2, 2, 12}, {3, true, 5, 16, 1, 23, 0},
        {4, true, 5, 8, 1, 23, 0},    {5, true, 5, 4, 1, 23, 0},    {6, true, 5, 2, 1, 23, 0},
        {7, false, 1, 10, 2, 3, 10}, {8, false, 1, 10, 2, 4, 10}, {9, false, 1, 10, 2, 8, 10},
        {10, false, 1, 10, 2, 9, 10}, {11, false, 1, 10, 2, 11, 10},
    };
    EXPECT_EQ(core.comp_system.GetCount(), static_cast<int32_t>(std::size(rows)));
    for (const Row& row : rows) {
        const cKT_Competition* node = core.comp_system.Get_Competition(row.node);
        ASSERT_NE(node, nullptr) << row.node;
        // The two casts together demand exactly the expected class: a node that is neither a cup
        // nor a league fails one of them.
        EXPECT_EQ(dynamic_cast<const cKT_Comp_Cup*>(node) != nullptr, row.cup) << row.node;
        EXPECT_EQ(dynamic_cast<const cKT_Comp_League*>(node) != nullptr, !row.cup) << row.node;
        EXPECT_EQ(node->Get_Format(), row.format) << row.node;
        EXPECT_EQ(node->Get_Team_Amount(), row.teams) << row.node;
        EXPECT_EQ(node->Get_Play_Amount(), row.legs) << row.node;
        EXPECT_EQ(node->Get_Points_Win(), 3u) << row.node;
        EXPECT_EQ(node->Get_Points_Draw(), 1u) << row.node;
        EXPECT_EQ(node->Get_Rule(cKT_Competition::BENCH_SUBS), 7u) << row.node;
        EXPECT_EQ(node->Get_Rule(cKT_Competition::MAX_SUBS), 3u) << row.node;
        EXPECT_EQ(node->Get_Rule(cKT_Competition::EXTRA_TIME), row.cup ? 1u : 0u) << row.node;
        EXPECT_EQ(node->Get_Rule(cKT_Competition::PENALTIES), row.cup ? 1u : 0u) << row.node;
        EXPECT_EQ(node->Get_PnP_ID(), cID(row.cup ? KTCORE_TYPEID_Cup : KTCORE_TYPEID_League, row.definition));
        // The list may be null, and null counts as size 0 here, which is what the cup rows expect.
        const std::vector<cID>* first_year = node->Get_Table().Get_First_Year_Clubs();
        EXPECT_EQ(first_year != nullptr ? first_year->size() : 0u, row.first_year) << row.node;
        if (first_year != nullptr) {
            for (cID club : *first_year) {
                // Goes from the loaded ID back to the described club, to prove that the club
                // belongs to this league and not just that the number of clubs is right.
                const auto described = std::find_if(world.clubs.begin(), world.clubs.end(),
                                                    [&](const WB_Club& c) { return Club_ID(c.index) == club; });
                ASSERT_NE(described, world.clubs.end());
                EXPECT_EQ(described->league, row.definition) << row.node;
            }
        }
    }
    // Each league is its definition's main competition.
    for (uint16_t definition : {1, 2, 3, 4, 8, 9, 11})
        EXPECT_NE(core.pnp_comp_sys.Get(definition)->main_competition.GetItemIndex(), 0) << definition;

    // Draw lists: who each node takes from, with the positions.
    struct Draw {
        uint16_t node, from;
        uint32_t first, last;
    };
    // The position ranges add up to the node's team count. Node 1 takes places 1-10 of itself and
    // 1-2 of node 2, so 10 + 2 = 12; node 3 takes 12 from node 1 and 4 from node 2, which makes
    // 16.
    const Draw draws[] = {{1, 1, 1, 10}, {1, 2, 1, 2},  {2, 1, 11, 12}, {2, 2, 3, 12}, {3, 1, 1, 12},
                          {3, 2, 1, 4},  {4, 3, 1, 8},  {5, 4, 1, 4},   {6, 5, 1, 2},  {7, 7, 1, 10}};
    for (const Draw& d : draws) {
        const cKT_Competition* node = core.comp_system.Get_Competition(d.node);
        ASSERT_NE(node, nullptr);
        bool found = false;
        for (int32_t p = 0; p < node->Get_Plug_Count(); ++p) {
            const cKT_Comp_Plug& plug = node->Get_Plugs()[p];
            // Any plug of the node may match, so the order of the draw list does not matter. A
            // plug marked as second pass is not accepted.
            found = found || (plug.Get_Node().GetItemIndex() == d.from && plug.Get_First() == d.first &&
                              plug.Get_Last() == d.last && !plug.Is_Second_Pass());
        }
        EXPECT_TRUE(found) << d.node << " from " << d.from;
    }
    // The search above proves that the expected plugs are there; the counts prove that nodes 1 and
    // 3 have no others.
    EXPECT_EQ(core.comp_system.Get_Competition(1)->Get_Plug_Count(), 2);
    EXPECT_EQ(core.comp_system.Get_Competition(3)->Get_Plug_Count(), 2);

    // Every described day lies on its cell with its type.
    const cKT_Comp_Calendar& calendar = core.comp_system.Get_Calendar();
    for (const kt_comps::NodeDef& described : world.competitions.nodes) {
        const cID id(KTCORE_TYPEID_PDQCompetition, static_cast<uint16_t>(described.index));
        for (const kt_comps::DayDef& day : described.days) {
            // Several nodes can have an entry on the same cell, so the lookup needs the node's ID
            // as well as the cell.
            const cKT_Comp_Day_Entry* entry = calendar.Find_In_Cell(static_cast<int32_t>(day.cell), id);
            ASSERT_NE(entry, nullptr) << described.index << " cell " << day.cell;
            EXPECT_EQ(entry->day_type, day.type) << described.index << " cell " << day.cell;
        }
    }
}

// The calendar's shape: a league draws from 1 July at least 16 days ahead, plays (n - 1) x legs Saturdays and
// ends by 31 May; cup rounds play on Wednesdays; no club plays twice on one day.
TEST_F(SampleCompetitions, TheCalendarKeepsItsRules) {
    std::map<uint32_t, std::set<uint32_t>> playing;  // cell -> nodes with a match
    for (const kt_comps::NodeDef& node : world.competitions.nodes) {
        uint32_t draws = 0, starts = 0, ends = 0, matches = 0, last = 0, first_match = 0, draw_cell = 0;
        for (const kt_comps::DayDef& day : node.days) {
            // The comma keeps both steps under the one `if`. `draw_cell` holds the last draw
            // found, which is the sole one once `draws` is checked to be 1.
            if (day.type & kt_comps::DAY_DRAW) ++draws, draw_cell = day.cell;
            starts += (day.type & kt_comps::DAY_START) != 0;
            ends += (day.type & kt_comps::DAY_END) != 0;
            // Cell 516 is 31 May 2003: 2003 starts at cell 366, and 31 May comes 150 days after 1
            // January.
            if (day.type & kt_comps::DAY_END) {
                EXPECT_LE(day.cell, 516u) << node.index;
            }
            if (day.type & kt_comps::DAY_MATCH) {
                // The post-increment makes this true for the first match day alone, while `last`
                // is overwritten by each later one. Both rely on the days being listed in calendar
                // order.
                if (matches++ == 0) first_match = day.cell;
                last = day.type;
                playing[day.cell].insert(node.index);
                // Cells count from Tuesday 1 January 2002; 2003 starts at cell 366.
                const uint32_t days = day.cell > 365 ? day.cell - 1 : day.cell;
                // Adding 2 makes Sunday 0, since cell 0 is a Tuesday; Wednesday is then 3 and
                // Saturday 6. Cell 366 gives 365 days, and (365 + 2) % 7 = 3, so 1 January 2003 is
                // a Wednesday.
                EXPECT_EQ((days + 2) % 7, node.class_code == 1 ? 6u : 3u) << node.index << " cell " << day.cell;
            }
        }
        EXPECT_EQ(draws, 1u) << node.index;
        EXPECT_EQ(starts, 1u) << node.index;
        EXPECT_EQ(ends, 1u) << node.index;
        // Cell 181 is 1 July 2002, as the first six months have 181 days. The bound holds for the
        // cup rounds as well as the leagues.
        EXPECT_GE(draw_cell, 181u) << node.index;
        // A league of 12 with two legs has 11 x 2 = 22 match days, one of 10 has 18, and a cup
        // round has one for each leg.
        EXPECT_EQ(matches, (node.class_code == 1 ? node.teams - 1 : 1u) * node.legs) << node.index;
        EXPECT_TRUE(last & kt_comps::DAY_LAST_MATCH) << node.index;
        if (node.class_code == 1) {
            EXPECT_GE(first_match, draw_cell + 16) << node.index;
        }
    }
    // Leagues of one country never meet a cup round of the same day.
    for (const auto& [cell, nodes] : playing) {
        // Compares all nodes that play on a cell, whatever their country, so a league and a cup
        // round sharing a day fail even when they are from different countries.
        const bool league = std::any_of(nodes.begin(), nodes.end(), [&](uint32_t n) { return Node(n).class_code == 1; });
        const bool cup = std::any_of(nodes.begin(), nodes.end(), [&](uint32_t n) { return Node(n).class_code != 1; });
        EXPECT_FALSE(league && cup) << cell;
    }
}

// Start-up parts 1-2 of the competitions with the six main countries plugged in: each folder's clubs, each
// with its stadium and manager, then both home tables filled.
TEST_F(SampleCompetitions, PluggedCountriesLoadTheirFoldersAndKickstart) {
    ASSERT_EQ(BPC_MSA_Clubs().Load(File("data/msa/clubs.msa").c_str()), BPC_ERR_OK);
    ASSERT_EQ(BPC_MSA_Players().Load(File("data/msa/players.msa").c_str()), BPC_ERR_OK);
    ASSERT_EQ(BPC_MSA_Managers().Load(File("data/msa/managers.msa").c_str()), BPC_ERR_OK);
    ASSERT_EQ(core.countries.Load_File(File("assets/countries.bin").c_str()), BPC_ERR_OK);
    // These six are the countries of all eight definitions, which is why every definition is
    // expected to be plugged in further down.
    for (uint16_t country : {29, 34, 36, 45, 76, 82}) core.countries.Get(country)->Set_Active(true);
    ASSERT_EQ(core.stadiums.Load_File(File("assets/stadiums.bin").c_str()), BPC_ERR_OK);
    const std::string managers = TestFolder::Read(File("assets/managers.bin"));
    ASSERT_EQ(core.managers.Load_Managers(fixtures::Bytes(managers), managers.size(), "managers.bin"), BPC_ERR_OK);
    // The club and player collections must exist before the competitions' folders are read into
    // them.
    ASSERT_EQ(core.clubs.Create_Collection(), BPC_ERR_OK);
    ASSERT_EQ(core.players.Create(), BPC_ERR_OK);

    // Starts after the general data is loaded, so that the check for warnings covers the
    // competitions' own start-up steps.
    DebugCapture capture;
    ASSERT_EQ(core.pnp_comp_sys.PnP_Initialise(), BPC_ERR_OK);
    ASSERT_EQ(core.comp_system.Load(), BPC_ERR_OK);
    ASSERT_EQ(core.pnp_comp_sys.Initialise_PnP_Assets(), BPC_ERR_OK);
    ASSERT_EQ(core.comp_system.Kickstart_Competitions(), BPC_ERR_OK);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_FALSE(Logged_Above_Warning(capture)) << (capture.Get().empty() ? "" : capture.Get().front());

    for (const kt_comps::DefinitionDef& d : world.competitions.definitions)
        EXPECT_TRUE(core.pnp_comp_sys.Get(static_cast<int32_t>(d.index))->Is_Plugged_In()) << d.index;
    EXPECT_EQ(core.clubs.GetCount(), static_cast<int32_t>(world.clubs.size()));
    EXPECT_EQ(core.players.GetCount(), static_cast<int32_t>(world.players.size()));
    for (const WB_Club& c : world.clubs) {
        const cKT_Club* club = core.clubs.Get(static_cast<int32_t>(c.index));
        ASSERT_NE(club, nullptr) << c.index;
        EXPECT_NE(core.stadiums.Get(static_cast<int32_t>(c.stadium)), nullptr) << c.index;
        EXPECT_NE(core.managers.Get_Manager(static_cast<int32_t>(c.manager)), nullptr) << c.index;
    }
    // Nodes 1 and 2 are checked club by club against their first-year lists; the 10-team leagues
    // below are checked by count.
    for (uint16_t node : {1, 2}) {
        const cKT_Comp_Table& table = core.comp_system.Get_Competition(node)->Get_Table();
        EXPECT_EQ(table.GetCount(), 12) << node;
        for (cID club : *table.Get_First_Year_Clubs()) EXPECT_EQ(table.Has_Club(club), 1) << node;
    }
    for (uint16_t node : {7, 8, 9, 10, 11})
        EXPECT_EQ(core.comp_system.Get_Competition(node)->Get_Table().GetCount(), 10) << node;
}

// Each club lies in exactly one clubs.bin: its league's folder, or the world's when its league is not played.
TEST_F(SampleCompetitions, EveryClubIsInOneFolder) {
    std::map<uint32_t, std::string> league_folder;
    for (size_t i = 0; i < world.competitions.definitions.size(); ++i)
        if (!world.competitions.definitions[i].cup)
            league_folder[world.competitions.definitions[i].index] = world.competitions.names[i].folder;
    // The empty entry stands for the assets folder itself, where the clubs of leagues that are not
    // played are kept.
    std::vector<std::string> folders{""};
    for (const kt_comps::DefinitionNames& names : world.competitions.names) folders.push_back(names.folder + "/");
    std::map<uint32_t, std::string> found;
    for (const std::string& f : folders) {
        const std::string bytes = TestFolder::Read(File("assets/" + f + "clubs.bin"));
        ASSERT_GE(bytes.size(), 16u) << f;
        // A 16-byte header holds the club count at offset 8, and records of 40 bytes follow. The
        // exact size check rules out a cut-off file or trailing bytes before any record is read.
        const uint32_t count = BPC_GetU32(fixtures::Bytes(bytes) + 8);
        ASSERT_EQ(bytes.size(), 16u + 40u * count) << f;
        for (uint32_t i = 0; i < count; ++i) {
            // The club's index takes 11 bits from bit 7 of the word at offset 28 of its record.
            const uint32_t index = BPC_Bits(BPC_GetU32(fixtures::Bytes(bytes) + 16 + 40 * i + 28), 7, 11);
            // emplace keeps the first entry when the key exists, so a club found twice fails here
            // and the message can still name the first folder.
            EXPECT_TRUE(found.emplace(index, f).second) << "club " << index << " in " << f << " and " << found[index];
        }
    }
    EXPECT_EQ(found.size(), world.clubs.size());
    for (const WB_Club& c : world.clubs) {
        const auto league = league_folder.find(c.league);
        EXPECT_EQ(found[c.index], league != league_folder.end() ? league->second + "/" : "") << c.index;
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
