/** @file cKT_Players_test.cpp The player collection: players.bin files, data loans, bots, the day stage and the save blocks. */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "KT_PeopleWorld.h"
#include "KT_PlayerFiles.h"
#include "KT_SaveHarness.h"
#include "TestFolder.h"
#include "TextFixtures.h"
#include "cKT_Club.h"
#include "cKT_Clock.h"
#include "cFS_Form.h"
#include "cKT_Name_Generator.h"
#include "cKT_Players.h"
#include "cSS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace people_test;
using players_test::DataRecord;
using players_test::Players_File;

namespace {

// Drives a player collection through loading players.bin folders, settling loans, creating bots,
// the day stage, searches, and saving and loading. The first fixture builds a world with two clubs
// and an empty collection; tests then write records to a temporary folder, load it and check which
// lines were filled. A second fixture adds a save harness, so that one collection is written and
// another reads it back. Errors go to one shared error object, so tests that provoke a refusal
// reset it before the next load.
constexpr uint16_t CLUB = 7;
constexpr uint16_t OTHER_CLUB = 8;

using cSquadClubs = cRecordingClubs;

class Players : public PeopleWorld {
protected:
    // The base set-up comes first, because the later steps replace its club queries with the
    // recording ones and fill its core's clubs. Clubs 7 and 8 are created here; the 9 and 33 used
    // below are unknown clubs.
    void SetUp() override {
        PeopleWorld::SetUp();
        KT_Set_Club_Queries(&squads);
        ASSERT_EQ(world.core.clubs.Create("Clubs"), BPC_ERR_OK);
        for (uint16_t index : {CLUB, OTHER_CLUB}) {
            ASSERT_EQ(world.core.clubs.Create_Item(index), index);
            clubs_seen[index].id = Club_ID(index);
            Enter(&clubs_seen[index], Club_ID(index));
        }
        ASSERT_EQ(players.Create(), BPC_ERR_OK);
    }
    // Builds a record that is entered as it stands if its club exists. A test that wants a free
    // agent sets the flag on the returned copy; without it, a club of 0 or an unknown club keeps
    // the record out.
    static DataRecord Record(uint32_t index, uint32_t club, uint32_t shirt = 10, uint32_t position = 13) {
        DataRecord r;
        r.index = index;
        r.dob = Date(5, 9, 1988);
        r.club = club;
        r.country = 2;
        r.position = position;
        r.base_ability = 60;
        r.shirt = shirt;
        for (int32_t f = 3; f <= 22; ++f) r.skills[f] = 40;
        return r;
    }
    std::string Folder(const std::string& name, const std::vector<DataRecord>& records) {
        std::filesystem::create_directories(folder.Path(name));
        folder.Write(name + "/players.bin", Players_File(records));
        return folder.Path(name);
    }

    cSquadClubs squads;
    cKT_Club clubs_seen[OTHER_CLUB + 1];
    cKT_Players players;
    TestFolder folder;
};

// Index 100 is in both folders, and shirt 11 at club 7 must survive the second load's shirt 22 at
// club 8. Of the six records two are entered, 100 and the free agent 103; the one with index 0 is
// left out as well.
TEST_F(Players, TheFirstFolderToNameAnIndexKeepsIt) {
    const std::string world_folder = Folder("world", {Record(100, CLUB, 11), Record(101, 9), Record(102, 0, 4, 5)});
    DataRecord free_agent = Record(103, 9);
    free_agent.free_agent = true;
    const std::string comp = Folder("comp", {Record(100, OTHER_CLUB, 22), free_agent, Record(0, CLUB)});
    ASSERT_EQ(players.PnP_Initialise(world_folder.c_str()), BPC_ERR_OK);
    ASSERT_EQ(players.PnP_Initialise(comp.c_str()), BPC_ERR_OK);
    EXPECT_EQ(players.GetCount(), 2);
    ASSERT_NE(players.Item_At(100), nullptr);
    EXPECT_EQ(players.Item_At(100)->Get_Attributes().shirt, 11);
    EXPECT_EQ(players.Item_At(100)->Get_Contract_Club_ID(nullptr), Club_ID(CLUB));
    EXPECT_EQ(players.Item_At(101), nullptr);  // unknown club, not a free agent
    EXPECT_EQ(players.Item_At(102), nullptr);  // no club at all, not a free agent
    ASSERT_NE(players.Item_At(103), nullptr);
    // The file gave him the unknown club 9; as a free agent he is kept, but with club index 0.
    EXPECT_EQ(players.Item_At(103)->Get_Contract_Club_ID(nullptr).GetItemIndex(), 0);
    EXPECT_EQ(players.group_counts[2], 2);  // position 13 is a midfield place
    EXPECT_EQ(players.PnP_Initialise(nullptr), 0);
}

TEST_F(Players, AMissingOrDamagedFileIsRefusedWhole) {
    const std::string good = Folder("good", {Record(100, CLUB)});
    ASSERT_EQ(players.PnP_Initialise(good.c_str()), BPC_ERR_OK);
    std::filesystem::create_directories(folder.Path("none"));
    EXPECT_EQ(players.PnP_Initialise(folder.Path("none").c_str()), BPC_ERR_FILE_NOT_OPEN);
    BPC_Error().ResetForTests();

    std::string cut = Players_File({Record(200, CLUB), Record(201, CLUB), Record(202, CLUB)});
    // The file now ends five bytes too early, although its first records are untouched. The count
    // must stay at 1: nothing ahead of the damage is entered, and player 100 from the earlier load
    // remains.
    cut.resize(cut.size() - 5);
    std::filesystem::create_directories(folder.Path("cut"));
    folder.Write("cut/players.bin", cut);
    EXPECT_NE(players.PnP_Initialise(folder.Path("cut").c_str()), BPC_ERR_OK);
    BPC_Error().ResetForTests();
    EXPECT_EQ(players.GetCount(), 1);
    EXPECT_NE(players.Item_At(100), nullptr);
}

TEST_F(Players, SeededMutationsOfPlayersBinLoadWholeOrNotAtAll) {
    // Shirt 120 and position 0 lie outside the ranges checked below, 0 to 99 and 1 to 18, so
    // out-of-range values reach the loader even where the mutation hits something else.
    DataRecord free_agent = Record(300, 0, 120, 0);
    free_agent.free_agent = true;
    const std::string valid = Players_File({Record(100, CLUB), Record(200, OTHER_CLUB), free_agent});
    std::filesystem::create_directories(folder.Path("m"));
    std::mt19937 rng(4711);
    int32_t refused = 0, accepted = 0;
    for (int32_t round = 0; round < 300; ++round) {
        const std::string bytes = fixtures::Mutate(valid, rng);
        folder.Write("m/players.bin", bytes);
        BPC_Error().ResetForTests();
        cKT_Players loaded;
        ASSERT_EQ(loaded.Create(), BPC_ERR_OK);
        const int32_t result = loaded.PnP_Initialise(folder.Path("m").c_str());
        // A fatal error in the shared error object counts as a refusal even if the call returned
        // OK.
        if (result != BPC_ERR_OK || BPC_ISFATAL()) {
            EXPECT_EQ(loaded.GetCount(), 0) << round;
            ++refused;
            continue;
        }
        ++accepted;
        // Index 0 stands for no player, so lines start at 1. The ID must match the line, because
        // players are looked up by their ID's index.
        for (int32_t line = 1; line < loaded.GetCapacity(); ++line) {
            const cKT_Player* p = loaded.Item_At(line);
            if (p == nullptr) continue;
            EXPECT_EQ(p->Get_Person_ID(), Player_ID(static_cast<uint16_t>(line))) << round;
            EXPECT_LE(p->Get_Attributes().shirt, 99) << round;
            EXPECT_GE(p->Get_Position(), 1) << round;
            EXPECT_LE(p->Get_Position(), 18) << round;
            EXPECT_GE(p->Get_Base_Ability(), 30) << round;
        }
    }
    EXPECT_GT(refused, 20);
    EXPECT_GT(accepted, 20);
    BPC_Error().ResetForTests();
}

// Loan clubs are set by hand after loading, and settling then goes by whether that club exists: 8
// does, 33 does not. Player 102 has club 0 without the free-agent flag, so he is not entered.
TEST_F(Players, DataLoansStartAtAnExistingLoanClubAndAreDroppedOtherwise) {
    const std::string world_folder = Folder("world", {Record(100, CLUB), Record(101, CLUB), Record(102, 0)});
    DataRecord free_agent = Record(103, 0);
    free_agent.free_agent = true;
    Folder("world2", {free_agent});
    ASSERT_EQ(players.PnP_Initialise(world_folder.c_str()), BPC_ERR_OK);
    ASSERT_EQ(players.PnP_Initialise(folder.Path("world2").c_str()), BPC_ERR_OK);
    players.Item_At(100)->Set_Loan_Club(OTHER_CLUB);
    players.Item_At(101)->Set_Loan_Club(33);  // no such club
    squads.calls.clear();
    ASSERT_EQ(players.Settle_Data_Players(), BPC_ERR_OK);
    // Order counts here. Player 100 leaves squad 7 before he joins 8 and is marked as on loan; for
    // 101 the loan to 33 is cleared before he joins his contract club 7. The free agent 103 causes
    // no call.
    EXPECT_EQ(squads.calls, (std::vector<std::string>{"remove 7:100", "add 8:100", "loan 8:100", "clear 33:101", "add 7:101"}));
    EXPECT_EQ(players.Item_At(100)->Get_Loan_Club(), OTHER_CLUB);
    EXPECT_EQ(players.Item_At(100)->Get_Transfer_Status(), cKT_Player::TS_ON_LOAN);
    EXPECT_EQ(players.Item_At(101)->Get_Loan_Club(), 0);
    EXPECT_EQ(players.Item_At(101)->Get_Contract_Club_ID(nullptr), Club_ID(CLUB));
    EXPECT_EQ(players.Item_At(101)->Get_Transfer_Status(), cKT_Player::TS_NOT_LISTED);
    EXPECT_EQ(players.Item_At(103)->Get_Contract_Club_ID(nullptr), Club_ID(0));
}

TEST_F(Players, TheBotLimitRefusesOneMore) {
    ASSERT_EQ(players.Create_Item(7), 7);  // a player for the bot to copy
    // Set directly to one below the limit, so a single creation reaches it. The collection itself
    // holds just two players at that point, the copied one and the bot, while bot_count reads
    // BOT_LIMIT.
    players.bot_count = cKT_Players::BOT_LIMIT - 1;
    const cID last = players.Create_Bot(Club_ID(CLUB));
    ASSERT_NE(last.GetItemIndex(), 0);
    const cKT_Player* bot = players.Item_At(last.GetItemIndex());
    ASSERT_NE(bot, nullptr);
    EXPECT_TRUE(bot->Is_Bot());
    EXPECT_EQ(bot->Get_Person_ID(), last);
    EXPECT_NE(bot->Get_Status_Word() & cKT_Player::STATUS_SCOUTED_A, 0u);
    EXPECT_EQ(players.bot_count, cKT_Players::BOT_LIMIT);
    EXPECT_EQ(players.Create_Bot(Club_ID(CLUB)), cID());
    EXPECT_EQ(players.bot_count, cKT_Players::BOT_LIMIT);
    EXPECT_EQ(players.GetCount(), 2);
    // Removing a bot from his squad takes him out of the collection too, so the count falls from 2
    // to 1. A club's ID is answered with 0.
    EXPECT_EQ(players.Remove_From_Club_Squad(last), 1);
    EXPECT_EQ(players.GetCount(), 1);
    EXPECT_EQ(players.Remove_From_Club_Squad(Club_ID(CLUB)), 0);
}

TEST_F(Players, TheDayStageRunsOnlyOnANewDay) {
    players.Create_Bot(Club_ID(CLUB));
    ASSERT_EQ(players.PnP_Initialise(Folder("w", {Record(100, CLUB), Record(101, CLUB)}).c_str()), BPC_ERR_OK);
    // Zeroed by hand so that a recount shows: it stays 0 without KT_CLOCK_NEW_DAY and becomes 2,
    // the players from the file, once that flag is passed.
    players.real_players = 0;
    players.Process_Day(0, 0);
    EXPECT_EQ(players.real_players, 0);
    players.Process_Day(0, KT_CLOCK_NEW_DAY);
    EXPECT_EQ(players.real_players, 2);
}

// The first day of either transfer window clears last window's newcomers; any other day keeps them.
TEST_F(Players, AWindowOpeningClearsTheArrivals) {
    ASSERT_EQ(players.PnP_Initialise(Folder("w", {Record(100, CLUB), Record(101, CLUB)}).c_str()), BPC_ERR_OK);
    cKT_Clock& clock = world.core.clock;
    // Times are in minutes, 1440 to the day, so June starts at 216000 and January at 524160. The
    // whole first day counts: 216600 and 525599, its last minute in January, open a window, while
    // 215160, 217440 and 525605 do not.
    const KT_GameTime june = 150 * KT_MINUTES_PER_DAY, january = 364 * KT_MINUTES_PER_DAY;
    clock.june_first = june;
    clock.january_start = january;
    const struct {
        KT_GameTime now;
        bool cleared;
    } days[] = {{june - KT_MINUTES_PER_DAY + 600, false}, {june + 600, true}, {june + KT_MINUTES_PER_DAY, false},
                {january + 1439, true}, {january + KT_MINUTES_PER_DAY + 5, false}};
    for (const auto& d : days) {
        // Marked anew for each case, since an earlier one may have cleared them. The two players
        // cover both values of the argument.
        players.Item_At(100)->Mark_Arrival(false);
        players.Item_At(101)->Mark_Arrival(true);
        clock.now = d.now;
        EXPECT_EQ(cKT_Players::Window_Opens_Today(), d.cleared) << d.now;
        players.Process_Day(0, KT_CLOCK_NEW_DAY);
        EXPECT_EQ(players.Item_At(100)->Is_New_Arrival(), !d.cleared) << d.now;
        EXPECT_EQ(players.Item_At(101)->Is_New_Arrival(), !d.cleared) << d.now;
    }
}

// The records give all three players country 2. The bot is given country 2 as well, so his 0 below
// comes from being a bot and not from another nationality.
TEST_F(Players, NationalityTestAndSearchCount) {
    ASSERT_EQ(players.PnP_Initialise(Folder("w", {Record(100, CLUB), Record(101, CLUB), Record(102, OTHER_CLUB)}).c_str()),
              BPC_ERR_OK);
    const cID country(KTCORE_TYPEID_Country, 2);
    players.Item_At(101)->Set_Nationality_ID(cID(KTCORE_TYPEID_Country, 3));
    const cID bot = players.Create_Bot(Club_ID(CLUB));
    players.Item_At(bot.GetItemIndex())->Set_Nationality_ID(country);
    EXPECT_EQ(Is_Player_Of_Nationality(country, players.Item_At(100)), 1);
    EXPECT_EQ(Is_Player_Of_Nationality(country, players.Item_At(101)), 0);
    EXPECT_EQ(Is_Player_Of_Nationality(country, players.Item_At(bot.GetItemIndex())), 0);  // bots never
    EXPECT_EQ(Is_Player_Of_Nationality(country, nullptr), 0);

    cFS_Form form;  // no criteria: every player passes
    // Bots are counted here: three players from the file and one bot make 4.
    EXPECT_EQ(players.FS_Count(&form), 4);
    EXPECT_EQ(players.FS_Count(nullptr), 0);
}

TEST_F(Players, TheSeasonsStatisticsAreClearedButNotTheEuropeanEntry) {
    ASSERT_EQ(players.PnP_Initialise(Folder("w", {Record(100, CLUB), Record(101, CLUB)}).c_str()), BPC_ERR_OK);
    for (int32_t line : {100, 101})
        for (int32_t kind = KT_STATS_EUROPEAN; kind <= KT_STATS_EUROPE_32; ++kind)
            players.Item_At(line)->Get_Stats().Add(kind, cKT_PlayerStats::APPEARANCES, 3);
    players.Clear_Season_Stats();
    for (int32_t line : {100, 101}) {
        const cKT_PlayerStats& stats = players.Item_At(line)->Get_Stats();
        EXPECT_EQ(stats.Read(KT_STATS_EUROPEAN, cKT_PlayerStats::APPEARANCES), 3u) << line;
        // Starts at KT_STATS_LEAGUE and so leaves out the European entry, which must keep its 3.
        for (int32_t kind = KT_STATS_LEAGUE; kind <= KT_STATS_EUROPE_32; ++kind)
            EXPECT_EQ(stats.Read(kind, cKT_PlayerStats::APPEARANCES), 0u) << line << " kind " << kind;
    }
}

TEST_F(Players, TheNameGeneratorReadsTheGamesPlayers) {
    // The name source reads the game's own collection, not the fixture's, so its players are
    // created there.
    cKT_Players& game = world.core.players;
    ASSERT_EQ(game.Create(), BPC_ERR_OK);
    const cID country(KTCORE_TYPEID_Country, 4);
    for (int32_t line : {30, 10, 20}) {
        ASSERT_EQ(game.Create_Item(line), line);
        cKT_Player* p = game.Item_At(line);
        p->Set_ID(Player_ID(static_cast<uint16_t>(line)));
        p->Set_Nationality_ID(line == 20 ? cID(KTCORE_TYPEID_Country, 5) : country);
        p->Set_Firstname(line + 1);
        p->Set_lastname(line + 2);
    }
    game.Item_At(30)->Set_Bot(true);
    cKT_Name_Players source;
    // Six lists cover country indexes 0 to 5, and each holds a stale entry that must go. List 4
    // ends with player 10 alone, because 30, of the same country, is a bot.
    std::vector<std::vector<cID>> found(6, std::vector<cID>{Player_ID(99)});
    source.Get_Players_By_Country(found);
    EXPECT_EQ(found[4], std::vector<cID>{Player_ID(10)});
    EXPECT_EQ(found[5], std::vector<cID>{Player_ID(20)});
    EXPECT_TRUE(found[3].empty()) << "lists are cleared first";
    // Five lists end at country 4, so player 20 of country 5 has no list to go to.
    std::vector<std::vector<cID>> short_lists(5);
    source.Get_Players_By_Country(short_lists);
    EXPECT_EQ(short_lists[4], std::vector<cID>{Player_ID(10)}) << "nationalities past the lists are left out";
    sKT_Name_Source names;
    ASSERT_TRUE(source.Get_Name_Source(Player_ID(30), &names));
    EXPECT_EQ(names.nationality, country);
    EXPECT_EQ(names.first, 31);
    EXPECT_EQ(names.last, 32);
    EXPECT_TRUE(names.keep_marked);
    EXPECT_FALSE(source.Get_Name_Source(Player_ID(11), &names));
    EXPECT_FALSE(source.Get_Name_Source(Club_ID(10), &names));
}

// --- Save blocks.

class PlayersSave : public Players {
protected:
    // Writes the player blocks and then the library, the order in which Load_All reads them. A
    // result other than OK stops the save only if the error is fatal.
    int32_t Save_All(cKT_Players& from) {
        return harness.Save([&] {
            if (from.Serialise_Out() != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
            return from.Library_Serialise_Out();
        });
    }
    int32_t Load_All(cKT_Players& into) {
        harness.Load([&] {
            if (into.Serialise_In() != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
            return into.Library_Serialise_In();
        });
        return kt_test::g_load_result;
    }
    // Gives a player's save record as bytes, so two players can be compared whole. The buffer is
    // zeroed first, or bytes that Serialise_Out leaves alone could differ by chance, and it is
    // copied inside the callback while it still exists.
    static std::vector<uint8_t> Bytes_Of(cKT_Player& p) {
        std::vector<uint8_t> out;
        kt_test::SaveHarness h;
        h.Save([&] {
            uint8_t record[cKT_Player::SAVE_RECORD_SIZE] = {};
            const int32_t result = p.Serialise_Out(record);
            out.assign(record, record + sizeof record);
            return result;
        });
        return out;
    }
    void Fill_World() {
        ASSERT_EQ(players.PnP_Initialise(Folder("w", {Record(100, CLUB), Record(101, OTHER_CLUB, 1, 5)}).c_str()),
                  BPC_ERR_OK);
        players.Item_At(100)->Assign_CV();
        for (int32_t i = 0; i < 3; ++i) ASSERT_NE(players.Create_Bot(Club_ID(CLUB)).GetItemIndex(), 0);
        players.library_count = 40;
        for (int32_t i = 0; i < 40; ++i) players.library[i] = 0x100u * static_cast<uint32_t>(i) + 0x35u;
    }
    kt_test::SaveHarness harness;
};

TEST_F(PlayersSave, ACollectionWithBotsCVsAndTheLibraryComesBackWhole) {
    Fill_World();
    ASSERT_EQ(Save_All(players), BPC_ERR_OK);
    cKT_Players loaded;
    ASSERT_EQ(loaded.Create(), BPC_ERR_OK);
    // A wrong count is planted to show that loading replaces it with the 3 saved bots.
    loaded.bot_count = 55;
    ASSERT_EQ(Load_All(loaded), BPC_ERR_OK);
    EXPECT_EQ(loaded.GetCount(), players.GetCount());
    EXPECT_EQ(loaded.bot_count, 3);
    EXPECT_EQ(loaded.group_counts[0], 1);
    for (int32_t line = 1; line < players.GetCapacity(); ++line) {
        cKT_Player* before = players.Item_At(line);
        cKT_Player* after = loaded.Item_At(line);
        ASSERT_EQ(before == nullptr, after == nullptr) << line;
        if (before == nullptr) continue;
        EXPECT_EQ(Bytes_Of(*before), Bytes_Of(*after)) << line;
        EXPECT_EQ(before->Get_CV() == nullptr, after->Get_CV() == nullptr) << line;
    }
    EXPECT_EQ(loaded.library_count, 40);
    EXPECT_EQ(std::memcmp(loaded.library, players.library, 40 * sizeof(uint32_t)), 0);
}

TEST_F(PlayersSave, RefusedBlocks) {
    struct Case {
        const char* name;
        std::vector<kt_test::RawBlock> blocks;
        int32_t error;
    };
    auto count_block = [](const char* tag, uint32_t value) {
        kt_test::RawBlock b{tag, 4, 1, {}};
        kt_test::AppendU32(b.bytes, value);
        return b;
    };
    // A zeroed record with a club's ID in the place where the player's ID belongs.
    std::vector<uint8_t> stray(cKT_Player::SAVE_RECORD_SIZE, 0);
    BPC_PutU32(stray.data() + cKT_Player::PERSON_PART_OFFSET, cID(KTCORE_TYPEID_Club, 5).GetValue());
    // 0xFFFFFFFF reads as -1 when signed and is refused like 0. The two oversized blocks claim
    // 62002 records and 2001 words but carry no bytes; the load must fail and leave the collection
    // empty.
    const Case cases[] = {
        {"no real players", {count_block("BOT_AM", 0), count_block("PL_AM", 0)}, BPC_ERR_SS_NO_DATA},
        {"negative real players", {count_block("BOT_AM", 0), count_block("PL_AM", 0xFFFFFFFFu)}, BPC_ERR_SS_NO_DATA},
        {"a record of no player", {count_block("BOT_AM", 0), count_block("PL_AM", 1), {"PLAYER", 288, 1, stray}},
         BPC_ERR_SS_BAD_SECTION},
        {"too many records", {count_block("BOT_AM", 0), count_block("PL_AM", 1), {"PLAYER", 288, 62002, {}}},
         BPC_ERR_SS_CORRUPT_LOAD},
        {"library too long", {{"PLRLIB", 4, 2001, {}}}, BPC_ERR_SS_CORRUPT_LOAD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(harness.Save([&] { return kt_test::WriteRawBlocks(c.blocks); }), BPC_ERR_OK);
        cKT_Players loaded;
        ASSERT_EQ(loaded.Create(), BPC_ERR_OK);
        const bool library = c.blocks[0].tag == "PLRLIB";
        harness.Load([&] { return library ? loaded.Library_Serialise_In() : loaded.Serialise_In(); });
        EXPECT_EQ(kt_test::g_load_result, c.error);
        EXPECT_EQ(loaded.GetCount(), 0);
        BPC_Error().ResetForTests();
    }
}

TEST_F(PlayersSave, SeededMutationsOfThePlayerBlocks) {
    Fill_World();
    ASSERT_EQ(Save_All(players), BPC_ERR_OK);
    // Kept in memory so that each round damages the valid save afresh and mutations do not pile
    // up.
    const std::string valid = TestFolder::Read(harness.Path());
    std::mt19937 rng(90210);
    int32_t refused = 0, loaded_ok = 0;
    for (int32_t round = 0; round < 150; ++round) {
        folder.Write("damaged.sav", fixtures::Mutate(valid, rng));
        std::filesystem::copy_file(folder.Path("damaged.sav"), harness.Path(),
                                   std::filesystem::copy_options::overwrite_existing);
        BPC_Error().ResetForTests();
        cKT_Players loaded;
        ASSERT_EQ(loaded.Create(), BPC_ERR_OK);
        const int32_t result = harness.Load([&] {
            if (loaded.Serialise_In() != BPC_ERR_OK && BPC_ISFATAL()) return BPC_Error().GetCurrent();
            return loaded.Library_Serialise_In();
        });
        // A failure may show in the harness's result, the shared error or the recorded load
        // result; one of them is enough to make the round a refusal.
        if (result != BPC_ERR_OK || BPC_ISFATAL() || kt_test::g_load_result != BPC_ERR_OK) {
            ++refused;
            continue;
        }
        ++loaded_ok;
        EXPECT_GE(loaded.library_count, 0);
        EXPECT_LE(loaded.library_count, cKT_Players::LIBRARY_SIZE);
        for (int32_t line = 1; line < loaded.GetCapacity(); ++line) {
            const cKT_Player* p = loaded.Item_At(line);
            if (p != nullptr) {
                EXPECT_EQ(p->Get_Person_ID(), Player_ID(static_cast<uint16_t>(line))) << round;
            }
        }
    }
    EXPECT_GT(refused, 10);
    BPC_Error().ResetForTests();
}

}  // namespace

// A free agent loaded later than he was saved is saved again as he was: his club word and the day he left.
TEST_F(PlayersSave, AFreeAgentComesBackAsHeWasSaved) {
    world.Set_Now(Date(1, 7, 2011));
    Fill_World();
    cKT_Player* agent = players.Item_At(101);
    agent->Set_Club(Club_ID(0));
    ASSERT_EQ(agent->Get_Club(), nullptr);
    const std::vector<uint8_t> saved = Bytes_Of(*agent);
    ASSERT_EQ(Save_All(players), BPC_ERR_OK);
    // The clock moves on between saving and loading. If loading stamped the current day as the day
    // he left, his bytes would differ from those taken before the save.
    world.Set_Now(Date(9, 12, 2011));
    cKT_Players loaded;
    ASSERT_EQ(loaded.Create(), BPC_ERR_OK);
    ASSERT_EQ(Load_All(loaded), BPC_ERR_OK);
    ASSERT_NE(loaded.Item_At(101), nullptr);
    EXPECT_EQ(loaded.Item_At(101)->Get_Club_ID(nullptr), Club_ID(0));
    EXPECT_EQ(Bytes_Of(*loaded.Item_At(101)), saved);
}

}  // namespace KT_UNITY_FILE
}  // namespace
