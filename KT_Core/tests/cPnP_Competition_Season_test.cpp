/** @file cPnP_Competition_Season_test.cpp Plugging in the definitions' clubs and players, and the definitions' season events. */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "KT_ClubWorld.h"
#include "KT_InformerFake.h"
#include "KT_PlayerFiles.h"
#include "KT_PnPFakes.h"
#include "cBPC_Paths.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Season_Services.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace pnp_test;
using club_test::Club_ID;
using club_test::League_ID;

namespace {

// Builds small asset folders on disk, loads competition definitions from them and checks which
// clubs and players get plugged in, then drives the definitions' stage events. The fixture
// installs fakes for stages, season services and the inbox, so the events show up as recorded
// calls instead of changes in the game. Definitions must be loaded before a test fetches one by
// index, and asset folders written before plugging starts. Order matters in the expectations: it
// decides which folder's player wins and how the season's end unfolds.
cID Country_ID(uint16_t index) { return cID(KTCORE_TYPEID_Country, index); }

// The season events' calls to the clubs, the user and the awards, in order.
class cRecordingSeason : public cPnP_Season_Services {
public:
    void Club_Season_Reset(cID club) override { calls.push_back("reset " + N(club)); }
    void Club_League_Season_End(cID club, cID definition) override {
        calls.push_back("season end " + N(club) + " of " + N(definition));
    }
    void Club_Players_Season_Update(cID club) override { calls.push_back("players " + N(club)); }
    void Set_Chairman_Expectations(cID club) override { calls.push_back("chairman " + N(club)); }
    void User_Coach_Season_Message(cID definition) override { calls.push_back("coach " + N(definition)); }
    void User_League_Ended(cID definition) override { calls.push_back("user awards " + N(definition)); }
    void Competition_Ended(cID definition, cID stage) override {
        calls.push_back("ended " + N(definition) + " stage " + N(stage));
    }
    // Only the item index is kept, so club 1 and definition 1 both print as 1; the words around
    // the number tell them apart, as in "season end 3 of 1".
    static std::string N(cID id) { return std::to_string(id.GetItemIndex()); }
    std::vector<std::string> calls;
};

class PnPWorld : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        // The services get pointers to members of this fixture, which is why TearDown sets them
        // back to null before the members are destroyed.
        KT_Set_PnP_Stage_Queries(&stages);
        KT_Set_PnP_Season_Services(&season);
        KT_Set_Informer_Queries(&inbox);
        // The path table starts with the root alone; the root is then pointed at the temporary
        // folder and the assets path hung below it, so loading reads only files written by the
        // test.
        folder.Write("paths.txt", "[ROOT] <ROOT> /\n");
        ASSERT_EQ(BPC_Paths().Initialise(folder.Path("paths.txt").c_str()), BPC_ERR_OK);
        BPC_Paths().SetRoot((folder.Path() + "/").c_str());
        BPC_Paths().AddPath("[ASSETS]", "<ASSETS>", "assets/");
        ASSERT_EQ(core().stadiums.Create(), BPC_ERR_OK);
        ASSERT_EQ(core().players.Create(), BPC_ERR_OK);
        ASSERT_EQ(core().countries.Create("Countries", 300), BPC_ERR_OK);
        // Both countries exist, but only 29 is made active below. Country 34 stays inactive so
        // that a definition belonging to it can be left out.
        for (uint16_t index : {29, 34}) {
            ASSERT_EQ(core().countries.Create_Item(index), index);
            core().countries.Get(index)->id = Country_ID(index);
        }
        core().countries.Get(29)->Set_Active(true);
        // Players find their clubs in the core, as after start-up part 1.
        BPC_System().GetTypes().SetResolver(KTCORE_TYPEID_Club, [](const cID* id) -> void* {
            return static_cast<void*>(static_cast<cESYS_Base*>(KT_Game_Core->clubs.Find(*id)));
        });
    }
    void TearDown() override {
        KT_Set_PnP_Stage_Queries(nullptr);
        KT_Set_PnP_Season_Services(nullptr);
        KT_Set_Informer_Queries(nullptr);
        // The name table and the paths are global and would otherwise carry this test's entries
        // into the next one.
        BPC_MSA_Competitions().Clear();
        BPC_Paths().Clear();
        ClubWorld::TearDown();
    }
    cPnP_Comp_Sys& sys() { return core().pnp_comp_sys; }

    // Definitions with their asset folders' names in the competitions name table.
    void Definitions(const std::vector<std::pair<DefinitionRecord, std::string>>& rows) {
        // Text 0 is a placeholder, so a column left at zero names no folder. The first row's
        // folder gets text 1, the next one text 2.
        std::vector<std::string> texts{"(none)"};
        std::vector<fixtures::Record> names;
        std::vector<std::string> records;
        for (const auto& [record, asset] : rows) {
            texts.push_back(asset);
            std::vector<uint32_t> columns(18, 0u);
            // The text was just appended, so its position is the size less one: after "(none)" and
            // "first" the size is 2 and the column holds 1.
            columns[3] = static_cast<uint32_t>(texts.size() - 1);
            columns[7] = columns[3];  // the English full name: the folder's name too
            // The name row carries the same index as the definition, which ties a competition to
            // its folder name.
            names.push_back({static_cast<int32_t>(record.index), columns});
            records.push_back(record.Bytes());
        }
        const auto [text, offsets] = fixtures::StringTable(texts);
        folder.Write("competitions.mss", text);
        folder.Write("competitions.mso", offsets);
        ASSERT_EQ(BPC_MSA_Competitions().Load(
                      folder.Write("competitions.msa", fixtures::MSA("Competitions", 80, names)).c_str()),
                  BPC_ERR_OK);
        ASSERT_EQ(sys().Load_File(folder.Write("competitions.bin", fixtures::AssetFile(records)).c_str()), BPC_ERR_OK);
    }
    // clubs.bin and players.bin of an asset folder ("" the world's own).
    void Assets(const std::string& name, const std::vector<uint32_t>& clubs,
                const std::vector<players_test::DataRecord>& players) {
        // An empty name leads to assets itself, the world's own folder; "cup" leads to assets/cup.
        const std::string dir = name.empty() ? "assets" : "assets/" + name;
        std::filesystem::create_directories(folder.Path(dir));
        std::vector<std::string> records;
        for (uint32_t index : clubs) {
            kt_clubs::ClubDef d;
            d.index = index;
            d.league = 1;
            d.balance = 400000;
            records.push_back(kt_clubs::ClubRecord(d));
        }
        folder.Write(dir + "/clubs.bin", fixtures::AssetFile(records));
        folder.Write(dir + "/players.bin", players_test::Players_File(players));
    }
    static players_test::DataRecord Player(uint32_t index, uint32_t club) {
        players_test::DataRecord r;
        r.index = index;
        r.dob = people_test::Date(5, 9, 1990);
        r.club = club;
        // Club 0 stands for no club, so Player(105, 0) becomes a free agent without a separate
        // argument.
        r.free_agent = club == 0;
        r.country = 29;
        r.position = 13;
        r.base_ability = 60;
        r.shirt = 7;
        // The bounds are inclusive: skills 3 to 22 get the same value and those outside keep the
        // record's defaults.
        for (int32_t f = 3; f <= 22; ++f) r.skills[f] = 40;
        return r;
    }
    // The folders overlap on purpose: club 10 is in both "first" and the world, and player 100 is
    // at club 10 in one and club 30 in the other. Definition 2 gets no folder at all, so trying to
    // read it would make the loading fail.
    void Standard_World() {
        Definitions({{League(1, 29), "first"}, {League(2, 34), "abroad"}, {Cup(40, 29), "cup"}, {Cup(31, 0), "euro"}});
        Assets("first", {10, 11}, {Player(100, 10), Player(101, 11)});
        Assets("cup", {12}, {Player(102, 12)});
        Assets("euro", {20}, {Player(103, 20)});
        Assets("", {10, 30}, {Player(100, 30), Player(104, 30), Player(105, 0)});
    }

    cFakeStages stages;
    cRecordingSeason season;
    informer_test::cRecordingInformer inbox;
    TestFolder folder;
};

TEST_F(PnPWorld, PluggedCountriesAndTheTournamentsLoadTheirFoldersThenTheWorld) {
    Standard_World();
    // Clubs 10 and 30 come from a definition's folder and the world's folder, so these ratings
    // check both routes.
    services.ratings[10] = 77;
    services.ratings[30] = 12;
    ASSERT_EQ(sys().Initialise_PnP_Assets(), BPC_ERR_OK);

    for (int32_t index : {1, 31, 40}) {
        EXPECT_TRUE(sys().Is_Marked(index)) << index;
        EXPECT_TRUE(sys().Get(index)->Is_Plugged_In()) << index;
    }
    EXPECT_FALSE(sys().Is_Marked(2));  // its country is not plugged in, and its folder was never read
    EXPECT_FALSE(sys().Get(2)->Is_Plugged_In());
    // Club 30 is only in the world's folder and the other four are in definition folders, so both
    // kinds of folder must have been read.
    for (int32_t index : {10, 11, 12, 20, 30}) EXPECT_NE(core().clubs.Get(index), nullptr) << index;
    // The competition's folder comes before the world's: player 100 stays at club 10.
    ASSERT_NE(core().players.Item_At(100), nullptr);
    EXPECT_EQ(core().players.Item_At(100)->Get_Contract_Club_ID(nullptr), Club_ID(10));
    for (int32_t index : {101, 102, 103, 104, 105}) EXPECT_NE(core().players.Item_At(index), nullptr) << index;
    // Every club's rating is stored twice; the clubless player has the empty club.
    EXPECT_EQ(core().clubs.Get(10)->rating, 77);
    // The second copy of the rating sits in the low eight bits of flags2, so the mask keeps other
    // flags out of the comparison.
    EXPECT_EQ(core().clubs.Get(10)->flags2 & 0xFFu, 77u);
    EXPECT_EQ(core().clubs.Get(30)->flags2 & 0xFFu, 12u);
    EXPECT_EQ(core().players.Item_At(105)->Get_Club_ID(nullptr), Club_ID(0));
}

TEST_F(PnPWorld, TheTournamentsArePluggedInWithoutAnyCountry) {
    Standard_World();
    // With country 29 inactive no country is plugged in, yet definition 31, which has country 0,
    // must still load.
    core().countries.Get(29)->Set_Active(false);
    ASSERT_EQ(sys().Initialise_PnP_Assets(), BPC_ERR_OK);
    EXPECT_TRUE(sys().Is_Marked(31));
    EXPECT_FALSE(sys().Is_Marked(1));
    EXPECT_NE(core().clubs.Get(20), nullptr);
    // Club 11 is only in the folder of definition 1. Club 10 would prove nothing here, because the
    // world's folder holds it too.
    EXPECT_EQ(core().clubs.Get(11), nullptr);
}

TEST_F(PnPWorld, AFolderThatFailsStopsThePlugging) {
    // A file missing from a definition's folder gives the generic error, one missing from the
    // world's folder the file error. Each case removes a different file, so clubs and players are
    // both covered at both levels.
    const struct {
        const char* name;
        const char* missing;
        int32_t error;
    } cases[] = {
        {"definition clubs", "assets/cup/clubs.bin", BPC_ERR_GENERIC},
        {"definition players", "assets/euro/players.bin", BPC_ERR_GENERIC},
        {"world clubs", "assets/clubs.bin", BPC_ERR_FILE},
        {"world players", "assets/players.bin", BPC_ERR_FILE},
    };
    for (const auto& c : cases) {
        // Writing the whole world again brings back the file that the case before removed, so just
        // one is missing each time.
        Standard_World();
        std::filesystem::remove(folder.Path(c.missing));
        EXPECT_EQ(sys().Initialise_PnP_Assets(), c.error) << c.name;
        // The failure leaves an error behind, and the folders read before it may have filled the
        // pools. Both are cleared so that the next case starts empty.
        BPC_Error().ResetForTests();
        core().players.Delete_All();
        core().clubs.Delete_All();
    }
}

TEST_F(PnPWorld, AStageStartResetsTheClubsOfLeagueLevelDefinitions) {
    Definitions({{League(1, 29), "first"}, {Cup(40, 29), "cup"}});
    cPnP_Competition& league = *sys().Get(1);
    cPnP_Competition& cup = *sys().Get(40);
    stages.Add(league.id, 10, 1, 1, 0, {Club_ID(3), Club_ID(4)});
    stages.Add(league.id, 11, 2, 1, 0, {Club_ID(5)});
    stages.Add(cup.id, 12, 5, 1, 0, {Club_ID(6)});
    // Bits 0xF0 must be cleared by the start while the user-told bit survives; setting both first
    // makes each outcome visible.
    league.flags_b |= 0xF0u | cPnP_Competition::B_USER_TOLD;
    league.On_Stage_Start();
    cup.On_Stage_Start();
    // The clubs come stage by stage in the order added. Club 6 is missing because its definition
    // is a cup, not league level.
    EXPECT_EQ(season.calls, (std::vector<std::string>{"reset 3", "reset 4", "reset 5"}));
    EXPECT_EQ(league.flags_b & 0xF0u, 0u);
    EXPECT_NE(league.flags_b & cPnP_Competition::B_USER_TOLD, 0u);
    // The started and in-season bits are set for both definitions, so only the club reset depends
    // on league level.
    for (const cPnP_Competition* d : {&league, &cup}) {
        EXPECT_EQ(d->flags_a & (cPnP_Competition::A_STARTED | cPnP_Competition::A_IN_SEASON),
                  cPnP_Competition::A_STARTED | cPnP_Competition::A_IN_SEASON);
    }
}

TEST_F(PnPWorld, TheCurrentStageKeepsTheLastOfFormats1To16) {
    Definitions({{League(1, 29), "first"}, {League(12, 29), "other"}});
    cPnP_Competition& league = *sys().Get(1);
    const struct {
        // The message count is a running total, so the repeated 15 still expects 1: it adds
        // nothing to the message of the first change.
        int32_t format, current, last;
        std::vector<std::string> calls;
        size_t messages;
    } steps[] = {
        {3, 3, 3, {}, 0},  {17, 17, 3, {}, 0}, {0, 0, 3, {}, 0},
        {15, 15, 15, {}, 1}, {15, 15, 15, {}, 1},  // the same stage again does nothing
    };
    for (const auto& s : steps) {
        // Formats 17 and 0 become the current stage but leave the last one at 3; 15 lies within 1
        // to 16 and replaces both.
        league.Set_Current_Stage(s.format);
        EXPECT_EQ(league.current_stage, s.current) << s.format;
        EXPECT_EQ(league.last_stage, s.last) << s.format;
        EXPECT_EQ(inbox.calls.size(), s.messages) << s.format;
    }
    ASSERT_EQ(inbox.calls.size(), 1u);
    EXPECT_EQ(inbox.calls[0].type, 1439);
    EXPECT_EQ(inbox.calls[0].args, (std::vector<cID>{league.id}));

    // A title-race league tells the user's coach; definition 12 is league level but no such league.
    league.main_competition = stages.Add(league.id, 10, 1, 1, 0, {Club_ID(3)});
    sys().Get(12)->main_competition = stages.Add(sys().Get(12)->id, 11, 1, 1, 0, {Club_ID(4)});
    // The current stage is 15 at this point, so 1 is a real change; setting the same stage again
    // would do nothing.
    league.Set_Current_Stage(1);
    sys().Get(12)->Set_Current_Stage(1);
    EXPECT_EQ(season.calls, (std::vector<std::string>{"coach 1"}));
}

TEST_F(PnPWorld, TheLastStageEndsTheSeason) {
    Definitions({{League(1, 29), "first"}});
    cPnP_Competition& league = *sys().Get(1);
    const cID main = stages.Add(league.id, 10, 1, 1, 0, {Club_ID(3), Club_ID(4)});
    const cID cup_stage = stages.Add(league.id, 11, 2, 0, 0, {Club_ID(5)});
    league.main_competition = main;
    // The season ends when the number of ended stages reaches this count, so with 2 the first end
    // below may only be counted.
    league.stage_count = 2;
    league.flags_a |= cPnP_Competition::A_IN_SEASON;
    // Set beforehand so that the last check can show the season's end clearing it, which lets the
    // user be told again next season.
    league.flags_b |= cPnP_Competition::B_USER_TOLD;
    league.current_stage = league.last_stage = 2;
    KT_Set_Club_Queries(&clubs);
    clubs.has_user = true;
    clubs.user.club = Club_ID(3);
    clubs.clubs[3].competition = league.id;

    // One end out of two: the counter moves to 1, with no season call made and no stage cleared.
    league.On_Stage_End(cup_stage);
    EXPECT_EQ(league.stages_ended, 1);
    EXPECT_TRUE(season.calls.empty());
    EXPECT_TRUE(stages.cleared.empty());

    league.On_Stage_End(main);
    // The user's awards and the competition's end come before the clubs are handled. Clubs 3 and 4
    // of the main stage get a league season end and a player update; club 5 of the other stage
    // gets only the player update.
    EXPECT_EQ(season.calls, (std::vector<std::string>{"user awards 1", "ended 1 stage 10", "season end 3 of 1", "players 3",
                                                      "season end 4 of 1", "players 4", "players 5"}));
    // Both stages are cleared, including the one that ended earlier, and the counters return to
    // zero for the next season.
    EXPECT_EQ(stages.cleared, (std::vector<cID>{main, cup_stage}));
    EXPECT_EQ(league.stages_ended, 0);
    EXPECT_EQ(league.current_stage, 0);
    EXPECT_EQ(league.last_stage, 0);
    EXPECT_EQ(league.flags_a & (cPnP_Competition::A_IN_SEASON | cPnP_Competition::A_SEASON_ENDED),
              cPnP_Competition::A_SEASON_ENDED);
    EXPECT_EQ(league.flags_b & cPnP_Competition::B_USER_TOLD, 0u);
}

TEST_F(PnPWorld, TheUserHearsOfHisEntryOnceASeason) {
    Definitions({{Cup(31, 0), "euro"}, {Cup(32, 0), "euro2"}, {League(1, 29), "first"}});
    KT_Set_Club_Queries(&clubs);
    // The stage is built with the ended rule and no clubs, because the tests below only need
    // something to hand to the draw event.
    const cID ended = stages.Add(cID(KTCORE_TYPEID_Cup, 32), 10, 4, 1, KT_STAGE_RULE_ENDED, {});
    // Without a user nothing is posted, and the season's chance is used all the same.
    sys().Get(31)->On_User_Club_Drawn(ended);
    EXPECT_TRUE(inbox.calls.empty());
    EXPECT_NE(sys().Get(31)->flags_b & cPnP_Competition::B_USER_TOLD, 0u);
    clubs.has_user = true;
    clubs.user.club = Club_ID(7);
    // The second draw must add nothing: the first sets the user-told bit, so the three types
    // expected below come from one call.
    sys().Get(32)->On_User_Club_Drawn(ended);
    sys().Get(32)->On_User_Club_Drawn(ended);
    std::vector<int32_t> types;
    for (const auto& call : inbox.calls) types.push_back(call.type);
    EXPECT_EQ(types, (std::vector<int32_t>{516, 475, 638}));
    EXPECT_TRUE(season.calls.empty());  // a tournament is not league level: no chairman

    inbox.calls.clear();
    const cID league_stage = stages.Add(League_ID(1), 11, 1, 1, KT_STAGE_RULE_ENDED, {});
    sys().Get(1)->On_User_Club_Drawn(league_stage);
    // A league-level definition asks for the chairman's expectations of the user's club, here club
    // 7, and posts nothing to the inbox itself.
    EXPECT_EQ(season.calls, (std::vector<std::string>{"chairman 7"}));
    EXPECT_TRUE(inbox.calls.empty());
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
