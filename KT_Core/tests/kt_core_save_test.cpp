/** @file kt_core_save_test.cpp Whole games saved and loaded through the core's sections: round trips, the version and globals blocks, damaged saves. */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_Career_Save.h"
#include "KT_CoreWorld.h"
#include "KT_Name_Overlay.h"
#include "KT_SaveHarness.h"
#include "KT_SavedHooks.h"
#include "KT_StringFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_System.h"
#include "cDBSystem.h"
#include "cESYS_System.h"
#include "cKT_Contracts.h"
#include "cKT_StaffContract.h"
#include "cKT_TransferList.h"
#include "cKT_TypeInfo.h"
#include "cKT_Interface_User.h"
#include "cKT_LoanList.h"
#include "cKT_Player.h"
#include "cKT_UserList.h"
#include "cESYS_FSM_Factory.h"
#include "cESYS_FSM_Registry.h"
#include "cLuaProcess.h"
#include "cLuaProcessFactory.h"
#include "cLuaVM.h"
#include "lauxlib.h"
#include "cSS_BlockHeader.h"
#include "cSS_ChunkHeader.h"
#include "cSS_System.h"
#include "cSS_Zip.h"
#include "cKT_NG_User_Facilities.h"
#include "kt_core.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Reads the file as raw bytes. A file that cannot be opened gives an empty string rather than an
// error, because the stream iterator then equals the end at once, so a test comparing two files
// should first know that one of them is not empty.
std::string Read_File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The blocks of a save file: its chunks unpacked one after another.
std::string Unpacked(const std::string& file) {
    std::string out;
    size_t at = 0;
    // The loop steps from chunk header to chunk header. It ends when fewer bytes than one header
    // are left, so a shorter tail is passed over without an error.
    while (at + cSS_ChunkHeader::SIZE <= file.size()) {
        const cSS_ChunkHeader chunk = cSS_ChunkHeader::Decode(reinterpret_cast<const uint8_t*>(file.data() + at));
        at += cSS_ChunkHeader::SIZE;
        // The packed length comes straight from the chunk header and is not checked against the
        // file's size, so the argument must be a save that was written whole.
        std::vector<uint8_t> packed(file.begin() + static_cast<std::ptrdiff_t>(at),
                                    file.begin() + static_cast<std::ptrdiff_t>(at + chunk.packed_size));
        at += chunk.packed_size;
        cSS_Zip zip;
        zip.Reset();
        zip.AllocWork();
        // The header's original size goes in and the call may change it; the append below uses the
        // value as it stands afterwards. A chunk that does not unpack adds nothing to the result,
        // and the loop goes on with the next one.
        uint32_t length = chunk.original_size;
        uint8_t* unpacked = zip.Decompress(packed.data(), chunk.packed_size, &length);
        if (unpacked != nullptr) out.append(reinterpret_cast<const char*>(unpacked), length);
        cSS_Zip::FreeBlock(unpacked);
        zip.Release();
    }
    return out;
}

// What a hand-made save holds, and what the one section under test answered when it was read.
std::string g_stream;
// Section functions take no arguments, so what a test wants to pass to them travels through these
// file-level variables. Load_Section sets this pointer just before the load that calls
// Read_Under_Test.
SS_SectionFunction g_under_test = nullptr;
// Load_Section puts this back to -1 before each load, so that the answer of an earlier load cannot
// pass for that of a section that was not called.
int32_t g_result = -1;

// Hands g_stream to the serialiser in pieces of at most 4096 bytes: a stream of 10,000 bytes goes
// out as 4096, 4096 and 1808. A fatal error ends the loop early, and the current error is the
// section's answer. An empty stream writes nothing.
int32_t Write_Stream() {
    for (size_t at = 0; at < g_stream.size() && !BPC_ISFATAL(); at += 4096) {
        const size_t n = std::min<size_t>(4096, g_stream.size() - at);
        SS_System().WriteBytes(g_stream.data() + at, static_cast<int32_t>(n));
    }
    return BPC_Error().GetCurrent();
}
// Fills the half of a registered section that a helper does not use: the load half in Save_Stream
// and the save half in Load_Section. It leaves the data alone and passes on the error that stands.
int32_t Read_Nothing() { return BPC_Error().GetCurrent(); }
// Keeps the section's answer in g_result as well as returning it, since the serialiser's own
// result need not be the one the section gave.
int32_t Read_Under_Test() {
    g_result = g_under_test();
    return g_result;
}

// A table written in the former program's core-strings block.
std::string g_old_strings_path;
// Takes the place of the save half of the core strings section. The table comes from
// g_old_strings_path, which the test must set before it saves.
int32_t Write_Old_Core_Strings() {
    cKT_Strings old;
    old.Initialise(g_old_strings_path.c_str());
    return old.Serialise_Out("CORESTRINGS");
}

// The address that the tv_deal_find step set up in Fresh_Core gives to the core. The tests compare
// it and do not read through it, so any object's address will do.
void* g_tv_deal = nullptr;

// Squads name players of their club; a club has a user as its manager only when he is the current user and
// it is his club, which names him.
void Expect_Consistent_Clubs(const cKT_Core& c) {
    // With no current user, user_id keeps its default value, and any club that names a user as its
    // manager then fails the checks below.
    const cKT_User* user = c.users.current_user;
    cID user_id;
    if (user != nullptr) user->Get_ID(&user_id);
    // Lines count from 1 up to and including the highest one. Unused lines between them give null
    // and are skipped: in the small world that means every line but 2 and 9.
    for (int32_t line = 1; line <= c.clubs.GetHighest(); ++line) {
        const cKT_Club* club = c.clubs.Get(line);
        if (club == nullptr) continue;
        EXPECT_EQ(club->id, cID(KTCORE_TYPEID_Club, static_cast<uint16_t>(line)));
        for (cID id : club->staff.squad) {
            // Both sides of the link are checked: the squad's ID must lead to a player who exists,
            // and that player must name this club in return.
            const cKT_Player* player = c.players.Item_At(id.GetItemIndex());
            EXPECT_TRUE(player != nullptr && player->Get_Club_ID(nullptr) == club->id) << line;
        }
        const bool user_managed = club->staff.manager.GetTypeIndex() == KTCORE_TYPEID_User;
        // Compares the two answers instead of testing one, so a club that claims to be the user's
        // without having him as manager fails, and so does the reverse.
        EXPECT_EQ(club->Is_User_Club(), user_managed) << line;
        if (user_managed) {
            EXPECT_EQ(club->staff.manager, user_id) << line;
            EXPECT_TRUE(user != nullptr && user->Get_Club_ID(nullptr) == club->id) << line;
        }
    }
    // The loop starts from the clubs, so it would not notice a user whose club has forgotten him
    // or is gone. This check starts from the user; one without a club has nothing to check.
    if (user != nullptr && user->Get_Club_ID(nullptr) != cID()) {
        const cKT_Club* club = c.clubs.Find(user->Get_Club_ID(nullptr));
        EXPECT_TRUE(club != nullptr && club->staff.manager == user_id);
    }
}

// Fixture for saves of whole games and of single blocks. Small_World builds something to save,
// Fresh_Core replaces the running game with an empty one, and Save_To and Load_From go through the
// registered sections. Save_Stream and Load_Section register sections of their own and leave the
// list empty, so a test that wants a whole game after them must call Register_Save_Sections again.
class WholeSave : public core_test::CoreWorld {
protected:
    void SetUp() override {
        core_test::CoreWorld::SetUp();
        // The section list belongs to the shared serialiser, not to the core, so it is emptied
        // before the game's sections are added and again in TearDown.
        SS_System().Clear_Sections();
        ASSERT_EQ(cKT_Core::Register_Save_Sections(), BPC_ERR_OK);
        g_tv_deal = nullptr;
    }
    void TearDown() override {
        Forget_Games();
        SS_System().Clear_Sections();
        // One test switches to French. The language is held outside the core, so it has to be put
        // back here or the next test would start with it.
        BPC_System().SetLanguage(BPC_LANGUAGE_ENGLISH);
        core_test::CoreWorld::TearDown();
    }

    // The game's own steps clear what it keeps outside the core at each new start; the recording steps do not.
    // Left over, the contract list and the front end's record, which the user's arrival and each load fill,
    // would reach the next game.
    static void Forget_Games() {
        KT_Contracts().Clear();
        cKT_Interface_User::Reset(&KT_Interface_User());
    }

    // A started core with a little of everything that saves.
    cKT_Core& Small_World() {
        // The steps below depend on their order: the clubs exist before the user joins one, the
        // players before a squad takes them, and the user arrives before any staff. Each kind of
        // object gets an index and values of its own, so that records mixed up by a load would
        // show.
        cKT_Core& c = Fresh_Core();
        EXPECT_EQ(c.countries.Create(cKT_Countries::NAME, 100), BPC_ERR_OK);
        for (uint16_t index : {29, 34}) {
            EXPECT_EQ(c.countries.Create_Item(index), index);
            c.countries.Item_At(index)->id = cID(KTCORE_TYPEID_Country, index);
            // Country 29 gets the lowest flag bit as well and country 34 does not, so the two
            // saved records differ in more than their ID.
            c.countries.Item_At(index)->flags = cKT_Country::FLAG_LOADED_1 | (index == 29 ? 1u : 0u);
        }
        EXPECT_EQ(c.stadiums.Create(), BPC_ERR_OK);
        EXPECT_EQ(c.stadiums.Create_Item(6), 6);
        c.stadiums.Item_At(6)->id = cID(KTCORE_TYPEID_Stadium, 6);
        c.stadiums.Item_At(6)->capacity = 41000;
        EXPECT_EQ(c.tactics.Create("Tactics"), BPC_ERR_OK);
        EXPECT_EQ(c.tactics.Create_Item(5), 5);
        c.tactics.Get_Tactic(5)->id = cID(KTCORE_TYPEID_Tactic, 5);
        c.tactics.Get_Tactic(5)->setting = 3;
        EXPECT_EQ(c.players.Create(), BPC_ERR_OK);
        for (uint16_t index : {3, 7}) {
            EXPECT_EQ(c.players.Create_Item(index), index);
            cKT_Player* player = c.players.Item_At(index);
            player->Set_ID(cID(KTCORE_TYPEID_Player, index));
            player->Set_Position(static_cast<uint8_t>(index));
            player->Set_Nationality_ID(cID(KTCORE_TYPEID_Country, 29));
            // Without a club a player is a free agent, as a loaded game makes him.
            player->Set_Transfer_Status(cKT_Player::TS_FREE_LIST);
        }
        // Club 2 is the user's, with player 3; club 9 has manager 4; one of each kind of staff.
        EXPECT_EQ(c.clubs.Create_Collection(), BPC_ERR_OK);
        for (uint16_t index : {2, 9}) {
            EXPECT_EQ(c.clubs.Create_Item(index), index);
            cKT_Club* club = c.clubs.Get(index);
            club->id = cID(KTCORE_TYPEID_Club, index);
            club->stadium = cID(KTCORE_TYPEID_Stadium, 6);
            club->tactic = cID(KTCORE_TYPEID_Tactic, 5);
            // Gives 62 for club 2 and 69 for club 9. The first is checked after the load, and the
            // second is the same number manager 4 holds as his club rating below.
            club->rating = static_cast<uint8_t>(60 + index);
            club->balance = 300000 + index;
        }
        // Squad and player must name each other, as Expect_Consistent_Clubs demands, so the two
        // calls belong together. Player 7 stays without a club and remains on the free list.
        c.clubs.Get(2)->Squad_Add(cID(KTCORE_TYPEID_Player, 3));
        c.players.Item_At(3)->Set_Club_ID(cID(KTCORE_TYPEID_Club, 2));
        // He arrives before the staff below exist, so his club's staffing takes none of them.
        EXPECT_EQ(c.users.Create_Collection(), BPC_ERR_OK);
        cKT_New_User user;
        // std::string::copy writes the three letters without a terminator, so the name ends
        // correctly only because the rest of first_name is zero.
        std::string("Ann").copy(user.first_name, 3);
        user.club = cID(KTCORE_TYPEID_Club, 2);
        EXPECT_EQ(cKT_UserList::Add_User(c.users, user), cID(KTCORE_TYPEID_User, 1));
        // This world has no string tables for the texts of his arrival: what they report is no concern here.
        if (!BPC_ISFATAL()) BPC_Error().ClearError();
        EXPECT_EQ(c.managers.Create(), BPC_ERR_OK);
        EXPECT_EQ(c.managers.Create_Item(4), 4);
        cKT_NG_Manager* boss = c.managers.Get_Manager(4);
        boss->Set_ID(cID(KTCORE_TYPEID_Manager, 4));
        boss->Set_Club_ID(cID(KTCORE_TYPEID_Club, 9));
        boss->Set_Reputation(55);
        boss->Set_Club_Rating(69);
        EXPECT_EQ(boss->Assign_CV(), 1);
        // Completes the link between manager 4 and club 9, whose other half is Set_Club_ID above.
        // Setting just one of them would save a world whose two records disagree.
        c.clubs.Get(9)->staff.manager = cID(KTCORE_TYPEID_Manager, 4);
        EXPECT_EQ(c.scouts.Create(cKT_NG_Scout_System::NAME), BPC_ERR_OK);
        EXPECT_EQ(c.scouts.Create_Item(3), 3);
        c.scouts.Item_At(3)->Set_ID(cID(KTCORE_TYPEID_Scout, 3));
        EXPECT_EQ(c.physios.Create(cKT_NG_Physio_System::NAME), BPC_ERR_OK);
        EXPECT_EQ(c.physios.Create_Item(5), 5);
        c.physios.Item_At(5)->Set_ID(cID(KTCORE_TYPEID_Physio, 5));
        c.physios.Item_At(5)->Set_Club_ID(cID(KTCORE_TYPEID_Club, 9));
        EXPECT_EQ(c.coaches.Create(cKT_NG_Coach_System::NAME), BPC_ERR_OK);
        EXPECT_EQ(c.coaches.Create_Item(6), 6);
        c.coaches.Item_At(6)->Set_ID(cID(KTCORE_TYPEID_Coach, 6));
        c.coaches.Item_At(6)->groups[3][1].skill = 12;
        EXPECT_EQ(c.busmen.Create(), BPC_ERR_OK);
        EXPECT_EQ(c.busmen.Create_Item(1), 1);
        c.busmen.Item_At(1)->Set_ID(cID(KTCORE_TYPEID_ComManager, 1));
        c.players.library[0] = 0x21;
        c.players.library_count = 40;
        c.ham_counter = 17;
        // Two separate seeds are saved: this one belongs to the core and Game_Random_Seed is
        // global. They get different values so that a load that swapped them would be noticed.
        c.seed = 4242;
        Game_Random_Seed = 777;
        // Moves the clock three days past the start, so that a core which merely kept its own
        // start time after a load would not match the saved one.
        c.clock.now += 3 * cKT_Core::DAY_MINUTES;
        c.Event_Add("SAVED_EVENT", 1440, "", 0);
        return c;
    }
    // Starts a new core and clears the records that live outside it, so that whatever a test finds
    // after a load came from the file. The fixture's `core` then means the new one, and pointers
    // into the former game must not be used any more.
    cKT_Core& Fresh_Core() {
        cKT_Core& c = Started_Core();
        Forget_Games();
        cKT_TypeInfo::Register_Resolvers();
        // A lambda without captures, since the step is a plain function; it reads the address from
        // g_tv_deal when it runs. A test can therefore set g_tv_deal before or after calling
        // Fresh_Core, as long as it does so before the load.
        c.steps.tv_deal_find = [](cKT_Core* found) {
            found->tv_contract = g_tv_deal;
            return BPC_Error().GetCurrent();
        };
        return c;
    }

    int32_t Save_To(const std::string& name) {
        // The serialiser works in a buffer that the caller provides, here of one mebibyte. The
        // name is taken within the test's own folder, and the answer is the serialiser's error
        // code.
        std::vector<uint8_t> buffer(1 << 20);
        cBPC_File file;
        return SS_System().Save(&file, folder.Path(name).c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
    }
    // The load as the game serves it: asked for, then done by the next tick.
    int32_t Load_From(const std::string& name) {
        // Request_Load is given no length for the buffer, so it is made as long as the core's own
        // limit. Buffer and file are locals here: they have to live until Tick has finished,
        // because the request by itself does not yet read the game.
        std::vector<uint8_t> buffer(cKT_Core::LOAD_LIMIT);
        cBPC_File file;
        file.Open(folder.Path(name).c_str(), BPC_FILE_READ_BINARY);
        EXPECT_EQ(core->Request_Load(name.c_str(), &file, buffer.data(), nullptr), 1);
        // Cleared between the request and the tick, so that the list afterwards holds just the
        // steps this load ran. An empty list means that part 2 did not run.
        core_test::Calls().clear();
        return core->Tick(0);
    }
    // Loads the save `name` with only this section registered; what it answered is in g_result.
    void Load_Section(const std::string& name, SS_SectionFunction section) {
        // Reads the save through the serialiser directly, without the core's request, tick or part
        // 2. The section list must be empty on entry, which Save_Stream sees to; otherwise the
        // other sections would read the stream first. The list is empty again on return.
        g_under_test = section;
        g_result = -1;
        SS_System().Register(Read_Under_Test, Read_Nothing);
        std::vector<uint8_t> buffer(1 << 20);
        cBPC_File file;
        file.Open(folder.Path(name).c_str(), BPC_FILE_READ_BINARY);
        SS_System().Load(&file, folder.Path(name).c_str(), buffer.data(), static_cast<int32_t>(buffer.size()));
        SS_System().Clear_Sections();
    }
    // A save holding exactly these bytes after the serialiser's chunking.
    int32_t Save_Stream(const std::string& name, const std::string& stream) {
        // With Write_Stream as the one registered section, the file holds the given bytes, chunked
        // and packed by the serialiser like a real save. This lets a test make blocks that the
        // game's own sections would not write. The game's sections are no longer registered
        // afterwards.
        SS_System().Clear_Sections();
        g_stream = stream;
        SS_System().Register(Read_Nothing, Write_Stream);
        const int32_t result = Save_To(name);
        SS_System().Clear_Sections();
        return result;
    }

    kt_test::SavedHooks hooks;
};

// Round trip in two stages: chosen values are compared after loading into an empty core, then the
// loaded game is saved again. The second save must equal the first byte for byte, which also
// covers saved fields that are not named here.
TEST_F(WholeSave, ASmallWorldLoadsIntoAFreshCoreAndSavesTheSameBytes) {
    Small_World();
    ASSERT_EQ(Save_To("first.sav"), BPC_ERR_OK);
    const KT_GameTime now = core->clock.now;

    // Static so that its address outlives the call and differs from null, the value that SetUp
    // gives g_tv_deal.
    static int tv_deal = 0;
    g_tv_deal = &tv_deal;
    Fresh_Core();
    // Shows that the new core starts without the players, so those found below can only have come
    // from the file.
    EXPECT_EQ(core->players.Item_At(3), nullptr);
    ASSERT_EQ(Load_From("first.sav"), BPC_ERR_OK);
    EXPECT_EQ(core->clock.now, now);
    EXPECT_EQ(Game_Random_Seed, 777);
    EXPECT_EQ(core->seed, 4242);
    EXPECT_EQ(core->ham_counter, 17);
    EXPECT_EQ(core->players.library_count, 40);
    EXPECT_EQ(core->players.library[0], 0x21u);
    ASSERT_NE(core->players.Item_At(7), nullptr);
    EXPECT_EQ(core->players.Item_At(7)->Get_Position(), 7);
    ASSERT_NE(core->tactics.Get_Tactic(5), nullptr);
    EXPECT_EQ(core->tactics.Get_Tactic(5)->setting, 3);
    ASSERT_NE(core->stadiums.Item_At(6), nullptr);
    EXPECT_EQ(core->stadiums.Item_At(6)->capacity, 41000u);
    ASSERT_NE(core->event_system, nullptr);
    EXPECT_NE(core->event_system->FindEvent("SAVED_EVENT"), nullptr);
    EXPECT_EQ(core->tv_contract, &tv_deal);
    const cKT_Club* users_club = core->clubs.Get(2);
    ASSERT_NE(users_club, nullptr);
    EXPECT_EQ(users_club->staff.manager, cID(KTCORE_TYPEID_User, 1));
    EXPECT_TRUE(users_club->Is_User_Club());
    EXPECT_EQ(users_club->staff.squad, std::vector<cID>{cID(KTCORE_TYPEID_Player, 3)});
    EXPECT_EQ(users_club->rating, 62);
    ASSERT_NE(core->users.current_user, nullptr);
    EXPECT_EQ(core->users.current_user->Get_Club_ID(nullptr), cID(KTCORE_TYPEID_Club, 2));
    EXPECT_STREQ(core->users.current_user->first_name, "Ann");
    ASSERT_NE(core->clubs.Get(9), nullptr);
    EXPECT_EQ(core->clubs.Get(9)->staff.manager, cID(KTCORE_TYPEID_Manager, 4));
    const cKT_NG_Manager* boss = core->managers.Get_Manager(4);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->Get_Club_ID(nullptr), cID(KTCORE_TYPEID_Club, 9));
    EXPECT_EQ(boss->Get_Reputation(), 55);
    EXPECT_EQ(boss->Get_Club_Rating(), 69);
    EXPECT_NE(boss->Get_CV(), nullptr);
    EXPECT_NE(core->scouts.Item_At(3), nullptr);
    ASSERT_NE(core->physios.Item_At(5), nullptr);
    EXPECT_EQ(core->physios.Item_At(5)->Get_Club_ID(nullptr), cID(KTCORE_TYPEID_Club, 9));
    ASSERT_NE(core->coaches.Item_At(6), nullptr);
    EXPECT_EQ(core->coaches.Item_At(6)->groups[3][1].skill, 12);
    EXPECT_NE(core->busmen.Item_At(1), nullptr);
    EXPECT_FLOAT_EQ(KT_Version.loaded_version, 1.0f);
    EXPECT_EQ(KT_Version.saved_time, now);
    // Part 2 after a load: the short form.
    EXPECT_NE(std::find(core_test::Calls().begin(), core_test::Calls().end(), "players_count_real"),
              core_test::Calls().end());
    // This step must be absent: a load runs the short form of part 2, and a full start of the
    // assets here would mean the core took the long way.
    EXPECT_EQ(std::find(core_test::Calls().begin(), core_test::Calls().end(), "pnp_assets_initialise"),
              core_test::Calls().end());

    ASSERT_EQ(Save_To("second.sav"), BPC_ERR_OK);
    EXPECT_EQ(Read_File(folder.Path("first.sav")), Read_File(folder.Path("second.sav")));
}

// A game the loader would refuse, reached around Add_Contract's check, is not committed: the save fails naming the
// block and the slot keeps the previous save byte for byte, which still loads.
TEST_F(WholeSave, ARefusedSaveLeavesThePreviousSaveInTheSlotAsItWas) {
    Small_World();
    ASSERT_EQ(Save_To("slot.sav"), BPC_ERR_OK);
    const std::string previous = Read_File(folder.Path("slot.sav"));
    ASSERT_FALSE(previous.empty());
    // Counts the entries of the folder. The number is taken before and after the refused save, so
    // a temporary file left beside the slot would raise it by one.
    const auto Files = [this] {
        return std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator());
    };
    const auto files = Files();

    const auto add = [] {
        std::unique_ptr<cKT_Contract> contract = std::make_unique<cKT_StaffContract>();
        contract->person = cID(KTCORE_TYPEID_Coach, 6);
        contract->club = cID(KTCORE_TYPEID_Club, 9);
        // The plain pointer is taken before the contract is handed over, because `contract` may be
        // empty after Add_Contract. It stays good for as long as the list holds the contract, and
        // the test uses it to change the flags later.
        cKT_Contract* held = contract.get();
        EXPECT_EQ(KT_Contracts().Add_Contract(contract), 1);
        return held;
    };
    cKT_Contract* first = add();
    // While the first contract counts as ended, a second one for the same coach and club is
    // accepted. Clearing the flag afterwards leaves two live ones, a state that Add_Contract would
    // not have allowed.
    first->flags |= cKT_Contract::FLAG_ENDED;
    add();
    first->flags &= ~cKT_Contract::FLAG_ENDED;  // two live contracts of one coach at one club

    {
        DebugCapture log;
        EXPECT_EQ(Save_To("slot.sav"), BPC_ERR_SS_CORRUPT_SAVE);
        std::string said;
        for (const std::string& line : log.Get()) said += line;
        EXPECT_NE(said.find("Save block CONSTAFF: a contract twice"), std::string::npos) << said;
    }
    // The refused save leaves its error standing, and a load that starts under a fatal error ends
    // at once. Without the reset, the load below would say nothing about the file.
    BPC_Error().ResetForTests();
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
    // binary files.
    EXPECT_TRUE(Read_File(folder.Path("slot.sav")) == previous) << "the slot was replaced";
    EXPECT_EQ(Files(), files) << "a temporary file was left beside the slot";

    // The two contracts are forgotten with the old game. Saving the loaded one must give the
    // previous bytes again, so nothing of the refused game has reached the slot.
    Fresh_Core();
    ASSERT_EQ(Load_From("slot.sav"), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    ASSERT_EQ(Save_To("again.sav"), BPC_ERR_OK);
    EXPECT_TRUE(Read_File(folder.Path("again.sav")) == previous);
}

// A training centre at each of levels 2 and 5, and two catalogue stadiums.
void Fill_Facility_Catalogue(cKT_Core& c) {
    // ASSERT leaves this helper but not the test that called it; a failure here is recorded while
    // the test runs on with a partly filled catalogue.
    ASSERT_EQ(c.facilities.Create(), BPC_ERR_OK);
    struct Row {
        int32_t index;
        uint32_t kind, level, capacity;
    } rows[] = {{1, 1, 2, 0}, {2, 1, 5, 0}, {3, 4, 3, 40000}, {4, 4, 5, 52000}};
    for (const Row& row : rows) {
        ASSERT_EQ(c.facilities.Create_Item(row.index), row.index);
        cKT_NG_Cat_Facility& item = *c.facilities.Item_At(row.index);
        item.index = static_cast<uint32_t>(row.index);
        item.kind = row.kind;
        item.level = row.level;
        item.capacity = row.capacity;
        item.cost = 1000;
        item.value_a = 5;
        item.daily_rate = 0.01f;
    }
}

// Follows a facility from the catalogue through save and load to its owners. The world stadium and
// the user's facilities each write a block with the same tag, so the test first shows that both
// are in the file, then that each reached its own reader.
TEST_F(WholeSave, BothStadiumBlocksReachTheirOwnersAndAChangeAfterTheLoadReachesClubAndGround) {
    cKT_Core& c = Small_World();
    Fill_Facility_Catalogue(c);
    c.clubs.Get(2)->facility[1] = 1;
    c.stadiums.Get(6)->Set_Owner(cID(KTCORE_TYPEID_Club, 2));
    cKT_NG_User_Facilities& before = c.users.current_user->facilities;
    ASSERT_EQ(before.Attach_To_Club(cID(KTCORE_TYPEID_Club, 2)), 1);
    // The ground has 41,000 seats, and the catalogue's stadiums have 40,000 (row 3) and 52,000
    // (row 4). Attaching picks row 3, while the ground keeps its own 41,000, as the capacity
    // checked after the load shows.
    ASSERT_EQ(before.stadium.catalogue_index, 3);
    ASSERT_EQ(Save_To("facilities.sav"), BPC_ERR_OK);
    const std::string stream = Unpacked(Read_File(folder.Path("facilities.sav")));
    // Compares eight bytes, the terminating zero included, so a longer tag that merely begins with
    // the same letters is not counted. The search moves on by one byte after each find.
    size_t stadium_blocks = 0;
    for (size_t at = stream.find("STADIUM"); at != std::string::npos; at = stream.find("STADIUM", at + 1))
        stadium_blocks += stream.compare(at, 8, std::string("STADIUM\0", 8)) == 0 ? 1 : 0;
    EXPECT_EQ(stadium_blocks, 2u);

    Fresh_Core();
    // The saved facilities refer to catalogue rows by index, so the new core needs the same rows
    // before it loads.
    Fill_Facility_Catalogue(*core);
    ASSERT_EQ(Load_From("facilities.sav"), BPC_ERR_OK);
    ASSERT_NE(core->stadiums.Get(6), nullptr);
    EXPECT_EQ(core->stadiums.Get(6)->Get_Capacity(), 41000u);
    ASSERT_NE(core->users.current_user, nullptr);
    cKT_NG_User_Facilities& after = core->users.current_user->facilities;
    EXPECT_EQ(after.club, cID(KTCORE_TYPEID_Club, 2));
    EXPECT_EQ(after.stadium.world_stadium, cID(KTCORE_TYPEID_Stadium, 6));
    EXPECT_EQ(after.stadium.capacity, 41000);
    EXPECT_EQ(after.training_centre.catalogue_index, 1);

    for (cKT_NG_Facility* f : {static_cast<cKT_NG_Facility*>(&after.training_centre),
                               static_cast<cKT_NG_Facility*>(&after.stadium)}) {
        // The number is the catalogue row to change to: row 4 for the stadium and row 2 for the
        // training centre, both of level 5. The change must also be approved before Process is
        // given its end time, which completes it in a single call without running the days
        // between.
        ASSERT_EQ(f->Start_Change(f == &after.stadium ? 4 : 2), 1);
        f->flags |= cKT_NG_Base::FLAG_APPROVED;
        EXPECT_NE(f->Process(f->end_time) & cKT_NG_Base::RESULT_CHANGE_COMPLETE, 0);
    }
    // 52,000 is the capacity of row 4, so the finished change has reached the world's stadium and
    // not just the user's copy of it. The club's entry is checked after detaching, when it must
    // name row 2.
    EXPECT_EQ(core->stadiums.Get(6)->Get_Capacity(), 52000u);
    ASSERT_EQ(after.Detach_From_Club(), 1);
    EXPECT_EQ(core->clubs.Get(2)->facility[1], 2);
}

// The language is checked before anything is replaced. The refused load must leave clock, counter
// and events as they were, run none of the start steps and return the core to idle.
TEST_F(WholeSave, ASaveOfAnotherLanguageLeavesTheRunningGameAlone) {
    Small_World();
    ASSERT_EQ(Save_To("english.sav"), BPC_ERR_OK);
    BPC_System().SetLanguage(KT_LANGUAGE_FRENCH);
    // Clock and counter are moved away from the saved values (the counter from 17 to 5), so that a
    // load which took even part of the file would show.
    core->clock.now += cKT_Core::DAY_MINUTES;
    const KT_GameTime now = core->clock.now;
    core->ham_counter = 5;

    EXPECT_EQ(Load_From("english.sav"), BPC_ERR_WRONG_LOCALE);
    EXPECT_EQ(core->clock.now, now);
    EXPECT_EQ(core->ham_counter, 5);
    ASSERT_NE(core->event_system, nullptr);
    EXPECT_NE(core->event_system->FindEvent("SAVED_EVENT"), nullptr);
    EXPECT_TRUE(core_test::Calls().empty());
    EXPECT_EQ(core->busy, KT_CORE_IDLE);
}

// Writes a game whose core strings block holds a table of its own, using the game's section list
// with that one save function exchanged. It must load, and the texts shown must still be those of
// the language files.
TEST_F(WholeSave, ASaveWithTheFormerCoreStringsBlockStillLoads) {
    g_old_strings_path = kt_test::WriteTable(folder, "old/p_string.sin", {"Old", "Texts"});
    Small_World();
    int32_t count = 0;
    const cKT_Save_Section* sections = KT_Save_Sections(&count);
    SS_System().Clear_Sections();
    for (int32_t i = 0; i < count; ++i) {
        // A prefix test, since rfind from position 0 can match only at the start. The entry is
        // thus found even when its tags go on after this name.
        const bool core_strings = std::string(sections[i].tags).rfind("CORESTRINGS", 0) == 0;
        // The sections are registered in the table's order, so the blocks land in the file where
        // the game's load functions expect them. Only the writer of one block differs.
        SS_System().Register(sections[i].load, core_strings ? Write_Old_Core_Strings : sections[i].save);
    }
    ASSERT_EQ(Save_To("old.sav"), BPC_ERR_OK);
    const KT_GameTime now = core->clock.now;
    SS_System().Clear_Sections();
    ASSERT_EQ(cKT_Core::Register_Save_Sections(), BPC_ERR_OK);

    Fresh_Core();
    ASSERT_EQ(Load_From("old.sav"), BPC_ERR_OK);
    EXPECT_EQ(core->clock.now, now);
    // The saved table has "Texts" at index 1 and the language file has "One", so this tells which
    // of the two is in use.
    EXPECT_STREQ(KT_Get_Core_String(1), "One");
}

// The language files are the texts' authority: a game saved before lines were added shows them once loaded, and a
// game saved with lines the files lack keeps those.
TEST_F(WholeSave, ALoadedGameShowsTheLanguageFilesTextsAndTheSavedOnesOnlyWhereTheFilesEnd) {
    // Text and offset file are written as a pair, because the offsets are valid only for the text
    // they were made from. A core started later reads the new table.
    const auto rewrite_strings = [this](const std::vector<std::string>& texts) {
        const auto [text, offsets] = fixtures::StringTable(texts);
        folder.Write("work/english/p_string.sin", text);
        folder.Write("work/english/p_string.sof", offsets);
    };
    Small_World();
    ASSERT_EQ(Save_To("before.sav"), BPC_ERR_OK);  // {"Zero", "One"}

    rewrite_strings({"Zero", "One, reworded", "Added"});
    Fresh_Core();
    ASSERT_EQ(Load_From("before.sav"), BPC_ERR_OK);
    EXPECT_STREQ(KT_Get_Core_String(1), "One, reworded");
    EXPECT_STREQ(KT_Get_Core_String(2), "Added");
    // This save is made with three texts in use, which gives the last part of the test lines that
    // the shortened file no longer has.
    ASSERT_EQ(Save_To("after.sav"), BPC_ERR_OK);
    Fresh_Core();
    ASSERT_EQ(Load_From("after.sav"), BPC_ERR_OK);
    ASSERT_EQ(Save_To("again.sav"), BPC_ERR_OK);
    EXPECT_TRUE(Read_File(folder.Path("after.sav")) == Read_File(folder.Path("again.sav")));

    rewrite_strings({"Zero"});
    Fresh_Core();
    ASSERT_EQ(Load_From("after.sav"), BPC_ERR_OK);
    // With one line left in the file, index 0 comes from it, 1 and 2 come from the save, and index
    // 3 lies past both and gives the placeholder.
    EXPECT_STREQ(KT_Get_Core_String(0), "Zero");
    EXPECT_STREQ(KT_Get_Core_String(1), "One, reworded");
    EXPECT_STREQ(KT_Get_Core_String(2), "Added");
    EXPECT_STREQ(KT_Get_Core_String(3), "***NOT LOCALISED***");
}

// Saves two Lua coroutines in mid-run, one held by the core and one by a club's state machine, and
// shows that they go on behind their yield after a load. Each sets a global to 1 before yielding
// and to 2 after it, so the value tells how far it got.
TEST_F(WholeSave, AYieldedLuaProcessAndAStateMachineResumeAfterTheLoad) {
    folder.Write("work/english/l_string.sin", std::string("x\0", 2));
    folder.Write("work/english/l_string.sof", std::string(4, '\0'));
    // Saved coroutines find their functions by script file: the functions come from a file, as in the game.
    const std::string script = folder.Write("work/lua/walker.lua", R"(
        gSteps = 0
        function Walker() gSteps = 1 coroutine.yield() gSteps = 2 end
        gCount = 0
        function Count(owner, value) gCount = 1 coroutine.yield() gCount = 2 end
        function Go(owner, resuming) return 999 end
    )");
    ASSERT_EQ(LUA_VM().Initialise(), BPC_ERR_OK);
    // A local object, so its destructor also runs when an ASSERT leaves the test early. The order
    // inside matters: entities are reset first, then the machines, states and processes they point
    // to, and the VM last.
    struct Stop_VM {
        ~Stop_VM() {
            // The entities let go of their processes and machines before those go.
            if (KT_Game_Core != nullptr) KT_Game_Core->ESYS_Reset();
            ESYS_FSM_Factory().Clear();
            ESYS_FSM_Registry().Clear();
            LUA_ProcessFactory().Clear();
            LUA_VM().Reset();
        }
    } stop;
    ESYS_FSM_InstallHooks();
    cKT_Core& c = Small_World();
    ASSERT_EQ(LUA_VM().RunFile(script.c_str()), BPC_ERR_OK);
    cID own;
    c.Get_ID(&own);
    // The owner and the extra ID are how a loaded process finds its way back: owned by the core
    // and marked as the processor's, it is put into core->processes again by Patch_Lua_Process.
    cLuaProcess* process = LUA_ProcessFactory().Create(own, cID(LUA_TYPEID_SS_Processor, 1), cID());
    ASSERT_NE(process, nullptr);
    ASSERT_EQ(cLuaProcess::Create_V(process, &LUA_VM(), "Walker", ""), BPC_ERR_OK);
    ASSERT_EQ(cLuaProcess::Resume(process), LUA_YIELD);
    c.processes.push_back(process);
    // Club 9's machine moves from idle to counting, whose function yields.
    cESYS_FSM_StateReg* idle = ESYS_FSM_Registry().Register("Idle", nullptr, 0.9f);
    cESYS_FSM_StateReg* counting = ESYS_FSM_Registry().Register("Counting", "Count", 0.9f);
    ASSERT_NE(idle, nullptr);
    ASSERT_NE(counting, nullptr);
    // Go returns 999, and one call of ESYS_Process is then enough to bring the machine from Idle
    // to Counting and to run Count up to its yield, which leaves gCount at 1.
    idle->AddOpinion("Go", 1, counting->id, 10);
    cKT_Club* club = c.clubs.Get(9);
    club->FSM_SetState(idle->id);
    ASSERT_EQ(club->ESYS_Process(), BPC_ERR_OK);
    float count = 0.0f;
    LUA_VM().GetData_Float("gCount", count);
    ASSERT_EQ(count, 1.0f);
    ASSERT_EQ(Save_To("lua.sav"), BPC_ERR_OK);

    // Only the loaded coroutines can set these again.
    ASSERT_EQ(luaL_dostring(LUA_MainState(), "gSteps = 0 gCount = 0"), 0);
    Fresh_Core();
    // The saved game's processes must be gone before the load, or the ones found below might be
    // the old ones.
    ASSERT_EQ(LUA_ProcessFactory().GetCount(), 0);
    ASSERT_EQ(Load_From("lua.sav"), BPC_ERR_OK);
    ASSERT_EQ(core->processes.size(), 1u);
    cKT_Club* loaded = core->clubs.Get(9);
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->fsm, nullptr);
    // The stack holds Idle at the bottom and Counting at index 1, whose process must come back
    // yielded and not as a finished or newly started one.
    ASSERT_EQ(loaded->fsm->stack.size(), 2u);
    EXPECT_EQ(loaded->fsm->stack[1]->state, counting->id);
    ASSERT_NE(loaded->fsm->stack[1]->process, nullptr);
    EXPECT_EQ(loaded->fsm->stack[1]->process->GetStatus(), cLuaProcess::STATUS_YIELDED);

    // The core resumes the process in its own list and the club resumes the one in its machine, so
    // both calls are needed to bring the two globals to 2.
    EXPECT_EQ(core->ESYS_Process(), BPC_ERR_OK);
    EXPECT_EQ(loaded->ESYS_Process(), BPC_ERR_OK);
    float steps = 0.0f;
    LUA_VM().GetData_Float("gSteps", steps);
    EXPECT_EQ(steps, 2.0f);
    LUA_VM().GetData_Float("gCount", count);
    EXPECT_EQ(count, 2.0f);
}

// Feeds hand-made blocks to one section at a time and compares its answer with the table. For
// globals it also checks that an accepted record changes just the words it contains and a refused
// one changes none.
TEST_F(WholeSave, VersionAndGlobalsBlocksAreChecked) {
    auto version = [](int32_t language, int32_t bytes, uint32_t saved_version = 0x3F800000u) {
        std::vector<uint8_t> record(static_cast<size_t>(bytes), 0);
        if (bytes >= 16) {
            BPC_PutF32(record.data(), 1.0f);
            // Written as raw bits so that a case can pass a value that is no ordinary number:
            // 0x3F800000 is 1.0, while 0x7FC00000 is a NaN and 0x7F800000 is infinity. The
            // language goes at byte 12, and the other bytes stay zero.
            BPC_PutU32(record.data() + 4, saved_version);
            BPC_PutI32(record.data() + 12, language);
        }
        return record;
    };
    // Builds a globals record of the wanted length and writes the later words only when they fit,
    // so a 20-byte record ends with the attribute seed and has no offer or loan number. The first
    // three words written need at least 12 bytes, the shortest length used below.
    auto globals = [](int32_t library_count, size_t bytes = 28, uint32_t next_offer = 300, uint32_t next_loan = 400) {
        std::vector<uint8_t> record(bytes, 0);
        BPC_PutI32(record.data() + 4, library_count);
        BPC_PutI32(record.data() + 8, 99);
        if (bytes >= 20) BPC_PutI32(record.data() + 16, 77);
        if (bytes >= 24) BPC_PutU32(record.data() + 20, next_offer);
        if (bytes >= 28) BPC_PutU32(record.data() + 24, next_loan);
        return record;
    };
    const struct {
        const char* what;
        SS_SectionFunction section;
        kt_test::RawBlock block;
        int32_t expected;
        bool numbers_in_use = false;  // an offer numbered 300 and a loan numbered 400 are loaded
    } cases[] = {
        {"a version", cKT_Core::Serialise_In_Version, {"VERSION_V1_0", 528, 1, version(1, 528)}, BPC_ERR_OK},
        {"no version record", cKT_Core::Serialise_In_Version, {"VERSION_V1_0", 528, 0, {}}, BPC_ERR_SS_NO_DATA},
        // The serialiser's own refusal of the short read stands.
        {"a short version", cKT_Core::Serialise_In_Version, {"VERSION_V1_0", 528, 1, version(1, 100)},
         BPC_ERR_SS_CORRUPT_LOAD},
        {"another block", cKT_Core::Serialise_In_Version, {"GLOBALS", 528, 1, version(1, 528)},
         BPC_ERR_SS_CORRUPT_SAVE},
        {"another language", cKT_Core::Serialise_In_Version, {"VERSION_V1_0", 528, 1, version(6, 528)},
         BPC_ERR_WRONG_LOCALE},
        // Without a record, a block of another kind is still no version.
        {"another block without a record", cKT_Core::Serialise_In_Version, {"GLOBALS", 528, 0, {}},
         BPC_ERR_SS_CORRUPT_SAVE},
        {"an empty version of another size", cKT_Core::Serialise_In_Version, {"VERSION_V1_0", 16, 0, {}},
         BPC_ERR_SS_CORRUPT_SAVE},
        {"two versions", cKT_Core::Serialise_In_Version, {"VERSION_V1_0", 528, 2, version(1, 528)},
         BPC_ERR_SS_CORRUPT_SAVE},
        {"a version that is no number", cKT_Core::Serialise_In_Version,
         {"VERSION_V1_0", 528, 1, version(1, 528, 0x7FC00000u)}, BPC_ERR_SS_CORRUPT_SAVE},
        {"an infinite version", cKT_Core::Serialise_In_Version, {"VERSION_V1_0", 528, 1, version(1, 528, 0x7F800000u)},
         BPC_ERR_SS_CORRUPT_SAVE},
        {"a version below 0", cKT_Core::Serialise_In_Version, {"VERSION_V1_0", 528, 1, version(1, 528, 0xBF800000u)},
         BPC_ERR_SS_CORRUPT_SAVE},
        {"a checksum", cKT_Core::Serialise_In_Checksum, {"CHECKSUM", 48, 1, std::vector<uint8_t>(48, 0)}, BPC_ERR_OK},
        {"another block of the checksum's size", cKT_Core::Serialise_In_Checksum,
         {"GLOBALS", 48, 1, std::vector<uint8_t>(48, 0)}, BPC_ERR_SS_BAD_SECTION},
        {"a checksum of another size", cKT_Core::Serialise_In_Checksum, {"CHECKSUM", 24, 2, std::vector<uint8_t>(48, 0)},
         BPC_ERR_SS_BAD_SECTION},
        {"no checksum record", cKT_Core::Serialise_In_Checksum, {"CHECKSUM", 48, 0, {}}, BPC_ERR_SS_BAD_SECTION},
        {"one shorter checksum record", cKT_Core::Serialise_In_Checksum, {"CHECKSUM", 24, 1, std::vector<uint8_t>(24, 0)},
         BPC_ERR_SS_BAD_SECTION},
        {"one longer checksum record", cKT_Core::Serialise_In_Checksum, {"CHECKSUM", 64, 1, std::vector<uint8_t>(64, 0)},
         BPC_ERR_SS_BAD_SECTION},
        {"globals", cKT_Core::Serialise_In_Globals, {"GLOBALS", 28, 1, globals(32)}, BPC_ERR_OK},
        // Older saves' shorter records: the words they lack keep their values.
        {"globals of four words", cKT_Core::Serialise_In_Globals, {"GLOBALS", 16, 1, globals(32, 16)}, BPC_ERR_OK},
        {"globals of five words", cKT_Core::Serialise_In_Globals, {"GLOBALS", 20, 1, globals(32, 20)}, BPC_ERR_OK},
        {"globals of six words", cKT_Core::Serialise_In_Globals, {"GLOBALS", 24, 1, globals(32, 24)}, BPC_ERR_OK},
        {"globals of eight words", cKT_Core::Serialise_In_Globals, {"GLOBALS", 32, 1, globals(32, 32)},
         BPC_ERR_SS_BAD_SECTION},
        {"globals of three words", cKT_Core::Serialise_In_Globals, {"GLOBALS", 12, 1, globals(32, 12)},
         BPC_ERR_SS_BAD_SECTION},
        {"globals cut inside a word", cKT_Core::Serialise_In_Globals, {"GLOBALS", 18, 1, globals(32, 18)},
         BPC_ERR_SS_BAD_SECTION},
        {"two globals records", cKT_Core::Serialise_In_Globals, {"GLOBALS", 28, 2, globals(32)},
         BPC_ERR_SS_BAD_SECTION},
        {"no globals record", cKT_Core::Serialise_In_Globals, {"GLOBALS", 28, 0, {}}, BPC_ERR_SS_BAD_SECTION},
        {"a library counter past the library", cKT_Core::Serialise_In_Globals, {"GLOBALS", 28, 1, globals(2001)},
         BPC_ERR_SS_BAD_SECTION},
        {"an offer number past the last", cKT_Core::Serialise_In_Globals,
         {"GLOBALS", 28, 1, globals(32, 28, cKT_TransferList::LAST_OFFER_NUMBER + 1)}, BPC_ERR_SS_BAD_SECTION},
        {"a loan number past the last", cKT_Core::Serialise_In_Globals,
         {"GLOBALS", 28, 1, globals(32, 28, 300, cKT_LoanList::LAST_LOAN_NUMBER + 1)}, BPC_ERR_SS_BAD_SECTION},
        {"the last numbers", cKT_Core::Serialise_In_Globals,
         {"GLOBALS", 28, 1, globals(32, 28, cKT_TransferList::LAST_OFFER_NUMBER, cKT_LoanList::LAST_LOAN_NUMBER)},
         BPC_ERR_OK},
        {"an offer number in use", cKT_Core::Serialise_In_Globals, {"GLOBALS", 28, 1, globals(32, 28, 300, 401)},
         BPC_ERR_SS_BAD_SECTION, true},
        {"a loan number in use", cKT_Core::Serialise_In_Globals, {"GLOBALS", 28, 1, globals(32, 28, 301, 400)},
         BPC_ERR_SS_BAD_SECTION, true},
        // Without the saved numbers, the ones the offers and loans gave stand.
        {"numbers in use in a record without them", cKT_Core::Serialise_In_Globals,
         {"GLOBALS", 20, 1, globals(32, 20)}, BPC_ERR_OK, true},
    };
    for (const auto& k : cases) {
        BPC_Error().ResetForTests();
        Fresh_Core();
        // These starting values (5 to 8) differ from what the records carry (99, 77 and numbers
        // from 300 up), so each word shows whether it was taken from the block or kept.
        Game_Random_Seed = 5;
        KT_Attribute_Seed = 6;
        KT_TransferList().Reset();
        KT_LoanList().Reset();
        KT_TransferList().next_offer_number = 7;
        KT_LoanList().next_loan_number = 8;
        if (k.numbers_in_use) {
            // The slot holds an offer numbered 300 and the record a loan numbered 400. A globals
            // block naming one of these as the next number must be refused, as the next offer or
            // loan would repeat an ID. A player is entered too, so that the entries are not empty.
            KT_TransferList().Slot(0).offer_id = cID(KTCORE_TYPEID_TransOffer, 300);
            KT_TransferList().Slot(0).player = cID(KTCORE_TYPEID_Player, 1);
            KT_LoanList().Record(0).loan_id = cID(KTCORE_TYPEID_LoanOffer, 400);
            KT_LoanList().Record(0).player = cID(KTCORE_TYPEID_Player, 1);
        }
        ASSERT_EQ(Save_Stream("block.sav", kt_test::StreamOf({k.block})), BPC_ERR_OK) << k.what;
        Load_Section("block.sav", k.section);
        EXPECT_EQ(g_result, k.expected) << k.what;
        // Globals are taken whole or not at all.
        if (k.section == cKT_Core::Serialise_In_Globals) {
            EXPECT_EQ(Game_Random_Seed, k.expected == BPC_ERR_OK ? 99 : 5) << k.what;
            const bool taken = k.expected == BPC_ERR_OK;
            const std::vector<uint8_t>& words = k.block.bytes;
            // The attribute seed is the fifth word, bytes 16 to 19, so a record must have at least
            // 20 bytes to change it. In the same way the offer number needs 24 bytes and the loan
            // number 28.
            EXPECT_EQ(KT_Attribute_Seed, taken && k.block.record_size >= 20 ? 77 : 6) << k.what;
            EXPECT_EQ(KT_TransferList().next_offer_number,
                      taken && k.block.record_size >= 24 ? BPC_GetU32(words.data() + 20) : 7u) << k.what;
            EXPECT_EQ(KT_LoanList().next_loan_number,
                      taken && k.block.record_size >= 28 ? BPC_GetU32(words.data() + 24) : 8u) << k.what;
        }
    }
    // The attribute seed and the two lists do not belong to the core, so they would keep the last
    // case's values for the tests that follow.
    KT_Attribute_Seed = BPC_RANDOM_START_SEED;
    KT_TransferList().Reset();
    KT_LoanList().Reset();
    BPC_Error().ResetForTests();
}

// Offer numbers that wrapped: the newest offer holds 0 and the oldest the last number. A loaded game numbers on
// from where it was, never with a number a loaded offer holds.
TEST_F(WholeSave, WrappedOfferNumbersGoOnWhereTheGameWas) {
    Small_World();
    KT_TransferList().Reset();
    // Two offers are made, the first with the last possible number for player 7 and the second
    // with 0 for player 3. The counter then stands at 1, although the highest number in use is the
    // last one.
    for (uint16_t number : {cKT_TransferList::LAST_OFFER_NUMBER, uint16_t{0}}) {
        KT_TransferList().next_offer_number = number;
        cKT_TransOffer offer(cID(KTCORE_TYPEID_Player, number == 0 ? 3 : 7), cID(KTCORE_TYPEID_Club, 9));
        ASSERT_EQ(KT_TransferList().AddTransOffer(&offer), 1);
    }
    ASSERT_EQ(KT_TransferList().next_offer_number, 1);
    ASSERT_EQ(Save_To("wrapped.sav"), BPC_ERR_OK);
    Fresh_Core();
    // Emptied before the load, so that the offers counted below come from the file.
    KT_TransferList().Reset();
    ASSERT_EQ(Load_From("wrapped.sav"), BPC_ERR_OK);
    EXPECT_EQ(KT_TransferList().next_offer_number, 1);
    cKT_TransOffer offer(cID(KTCORE_TYPEID_Player, 7), cID(KTCORE_TYPEID_Club, 2));
    // The new offer takes number 1, which neither loaded offer holds. Sorting the three IDs brings
    // equal ones next to each other, where adjacent_find would find them.
    ASSERT_EQ(KT_TransferList().AddTransOffer(&offer), 1);
    std::vector<uint32_t> ids;
    for (cKT_TransOffer* used = KT_TransferList().First_Used(); used != nullptr; used = KT_TransferList().Next_Used(used))
        ids.push_back(used->offer_id.GetValue());
    EXPECT_EQ(ids.size(), 3u);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "two offers with one id";
    KT_TransferList().Reset();
}

// A damaged globals block is refused and changes nothing, or every word it holds is taken as it stands.
TEST_F(WholeSave, SeededMutationsOfTheGlobalsBlock) {
    constexpr int WORDS = 7;
    std::vector<uint8_t> record(4 * WORDS, 0);
    // In the order of the record: ham counter, library count, game seed, core seed, attribute
    // seed, next offer number and next loan number. The arrays `before` and `now` below keep the
    // same order, so one index means the same word in all three.
    const int32_t words[WORDS] = {12, 40, 1234567, 4711, 7654321, 300, 400};
    for (int i = 0; i < WORDS; ++i) BPC_PutI32(record.data() + 4 * i, words[i]);
    const std::string good = kt_test::StreamOf({{"GLOBALS", 4 * WORDS, 1, record}});
    const std::vector<uint32_t> damage = {0,           1,           2,    12,   16,    20,    24,  28,
                                          0xFFFFFFFFu, 0x7FFFFFFFu, 2000, 2001, 65534, 65535, 400, 300};
    // A fixed seed, and a generator whose sequence the C++ standard lays down, give the same
    // damage on each run, so a failing round can be repeated by its number.
    std::mt19937 random(71);
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE(round);
        BPC_Error().ResetForTests();
        Fresh_Core();
        // Each value differs from the one at its place in the good record, so that kept and loaded
        // words can be told apart.
        const int32_t before[WORDS] = {-5, 33, 5, -6, 6, 7, 8};
        core->ham_counter = before[0];
        core->players.library_count = before[1];
        Game_Random_Seed = before[2];
        core->seed = before[3];
        KT_Attribute_Seed = before[4];
        KT_TransferList().next_offer_number = static_cast<uint16_t>(before[5]);
        KT_LoanList().next_loan_number = static_cast<uint16_t>(before[6]);
        const std::string damaged = kt_test::DamageStream(good, random, round, damage);
        ASSERT_EQ(Save_Stream("globals.sav", damaged), BPC_ERR_OK);
        Load_Section("globals.sav", cKT_Core::Serialise_In_Globals);
        const int32_t now[WORDS] = {core->ham_counter, core->players.library_count, Game_Random_Seed, core->seed,
                                    KT_Attribute_Seed,  KT_TransferList().next_offer_number,
                                    KT_LoanList().next_loan_number};
        if (g_result != BPC_ERR_OK) {
            // A refusal must come before the first word is stored: one changed value among the
            // seven means that the block was taken in part.
            for (int i = 0; i < WORDS; ++i) EXPECT_EQ(now[i], before[i]) << "word " << i;
            continue;
        }
        const auto* raw = reinterpret_cast<const uint8_t*>(damaged.data());
        // The size is read from the damaged header, four bytes in, because the damage may have
        // changed it. An accepted block can have 16, 20, 24 or 28 bytes per record.
        const int32_t size = BPC_GetI32(raw + 4);
        ASSERT_TRUE(size >= 16 && size <= 4 * WORDS && size % 4 == 0) << size;
        // Word i lies at byte 4 * i. With a size of 20, words 0 to 4 must equal the stream's, and
        // words 5 and 6, at bytes 20 and 24, must still be 7 and 8.
        for (int i = 0; i < WORDS; ++i)
            EXPECT_EQ(now[i], 4 * i < size ? BPC_GetI32(raw + cSS_BlockHeader::SIZE + 4 * i) : before[i]) << "word " << i;
        EXPECT_GE(now[1], 0);
        EXPECT_LE(now[1], cKT_Players::LIBRARY_SIZE);
        EXPECT_LE(now[5], cKT_TransferList::LAST_OFFER_NUMBER);
        EXPECT_LE(now[6], cKT_LoanList::LAST_LOAN_NUMBER);
    }
    KT_Attribute_Seed = BPC_RANDOM_START_SEED;
    Game_Random_Seed = BPC_RANDOM_START_SEED;
    KT_TransferList().Reset();
    KT_LoanList().Reset();
    BPC_Error().ResetForTests();
}

// Damages a whole game 64 times in a repeatable way. A load may refuse or accept the result; when
// no fatal error stands afterwards, the clubs must agree with their players and the user, and the
// game must save again.
TEST_F(WholeSave, SeededMutationsOfAWholeSave) {
    Small_World();
    ASSERT_EQ(Save_To("good.sav"), BPC_ERR_OK);
    // The damage is done to the unpacked blocks, and Save_Stream packs them again. It therefore
    // reaches the sections' own checks instead of being stopped by the unpacking.
    const std::string good = Unpacked(Read_File(folder.Path("good.sav")));
    ASSERT_GT(good.size(), 600u);
    std::mt19937 random(26);
    const std::vector<uint32_t> words = {0,   1,    2,     0xFFFFFFFFu, 0x7FFFFFFFu, 528,   16,  48,
                                         864, 5564, 164,   60000,       65535,       31268, 1111, 3456,
                                         cID(KTCORE_TYPEID_Club, 2).GetValue(), cID(KTCORE_TYPEID_User, 1).GetValue(),
                                         cID(KTCORE_TYPEID_Player, 7).GetValue()};
    for (int round = 0; round < 64; ++round) {
        SCOPED_TRACE(round);
        BPC_Error().ResetForTests();
        Fresh_Core();
        ASSERT_EQ(Save_Stream("damaged.sav", kt_test::DamageStream(good, random, round, words)), BPC_ERR_OK);
        // Save_Stream has emptied the section list, so the game's sections must be registered
        // again for the whole load. They are removed again at the end of the round.
        ASSERT_EQ(cKT_Core::Register_Save_Sections(), BPC_ERR_OK);
        // The answer is left unused on purpose: both outcomes are allowed, and the error state
        // read next decides whether there is a world to check.
        Load_From("damaged.sav");
        if (!BPC_ISFATAL()) {
            Expect_Consistent_Clubs(*core);
            // What was taken, or what was kept, is a world that saves again.
            BPC_Error().ResetForTests();
            EXPECT_EQ(Save_To("again.sav"), BPC_ERR_OK);
        }
        SS_System().Clear_Sections();
    }
    BPC_Error().ResetForTests();
}

// The unpacked stream with the block of this tag given `count` records of `size` bytes (zeros added or cut).
std::string With_Block_Count(std::string stream, const char* tag, int32_t count, int32_t size) {
    // The terminating zero is part of the search, so a longer tag with the same beginning does not
    // match. The tag lies 12 bytes into the block header, and the header starts with the record
    // count.
    const size_t at = stream.find(std::string(tag) + std::string(1, '\0'));
    EXPECT_NE(at, std::string::npos) << tag;
    const size_t header = at - 12;
    const auto old_count = static_cast<int32_t>(BPC_GetU32(reinterpret_cast<const uint8_t*>(stream.data() + header)));
    const size_t records = header + cSS_BlockHeader::SIZE;
    // `size` must be the record size that the block really has, for it decides how many bytes are
    // removed. A block of two records of 864 bytes loses 1728, and the new records are zeros put
    // in the same place. The header's count is rewritten to match, and its size field is left as
    // it is.
    stream.erase(records, static_cast<size_t>(old_count) * static_cast<size_t>(size));
    stream.insert(records, std::string(static_cast<size_t>(count) * static_cast<size_t>(size), '\0'));
    uint8_t word[4];
    BPC_PutU32(word, static_cast<uint32_t>(count));
    stream.replace(header, 4, reinterpret_cast<const char*>(word), 4);
    return stream;
}

// The tactics block replaces every tactic: a club that outlives the load (no CLUBS record, or a load refused
// after the tactics) must not keep the old one.
TEST_F(WholeSave, NoSelectionKeepsATacticTheLoadReplaced) {
    // The first case loads with no club record, so the running clubs stay. The second puts a
    // zeroed record into a block, which makes the load fail. Both must leave club 9 without its
    // old tactic.
    const struct {
        const char* tag;
        int32_t count;
        int32_t size;
        bool loads;
    } cases[] = {{"CLUBS", 0, 864, true}, {"COMP_SYS", 1, 2860, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        BPC_Error().ResetForTests();
        Fresh_Core();
        cKT_Core& world = Small_World();
        SS_System().Clear_Sections();
        ASSERT_EQ(cKT_Core::Register_Save_Sections(), BPC_ERR_OK);
        ASSERT_EQ(Save_To("good.sav"), BPC_ERR_OK);
        const std::string crafted = With_Block_Count(Unpacked(Read_File(folder.Path("good.sav"))), c.tag, c.count, c.size);
        ASSERT_EQ(Save_Stream("crafted.sav", crafted), BPC_ERR_OK);
        ASSERT_EQ(cKT_Core::Register_Save_Sections(), BPC_ERR_OK);
        // Set after the save and with no new core before the load, so the pointer exists only in
        // the running game and refers to a tactic that the load replaces.
        world.clubs.Get(9)->selection.tactic = world.tactics.Get_Tactic(5);  // a computer club, as a picked line-up leaves it
        EXPECT_EQ(Load_From("crafted.sav") == BPC_ERR_OK, c.loads);
        BPC_Error().ResetForTests();
        ASSERT_NE(world.clubs.Get(9), nullptr);
        EXPECT_EQ(world.clubs.Get(9)->selection.tactic, nullptr);
        EXPECT_EQ(world.clubs.Get(9)->selection.changed, 1);
        // Uses the selection once more after the load, changing it and writing it out, to show
        // that it still works with its tactic pointer cleared.
        world.clubs.Get(9)->selection.Remove_Player(cID(KTCORE_TYPEID_Player, 3));
        uint8_t form[cKT_Team_Selection::SAVE_SIZE] = {};
        world.clubs.Get(9)->selection.Serialise_Out(form);
        SS_System().Clear_Sections();
    }
    BPC_Error().ResetForTests();
}

// A save's name links index the overlay the saving game had. After the user cleared a rename (moving every later
// entry down), renamed again and added one, the loaded game shows this machine's overlay as it is now.
TEST_F(WholeSave, ALoadedGameShowsTheOverlayOfNowNotTheSavedLinks) {
    cKT_Core& c = Small_World();
    const cID club(KTCORE_TYPEID_Club, 2), stadium(KTCORE_TYPEID_Stadium, 6), player(KTCORE_TYPEID_Player, 3),
        other(KTCORE_TYPEID_Player, 7);
    // The overlay is kept outside the core, so it is emptied here and at the end. The club's
    // rename is entered first, Smith second and the stadium third, and that order gives the saved
    // links their meaning.
    DB_System().Clear();
    DB_System().SetOverlayEntry(club, DB_KIND_CLUB_NAME, "Saved Club");
    DB_System().SetOverlayEntry(player, DB_KIND_LAST_NAME, "Smith");
    DB_System().SetOverlayEntry(stadium, DB_KIND_STADIUM_NAME, "Saved Park");
    ASSERT_EQ(KT_Relink_Name_Overlay(), BPC_ERR_OK);
    ASSERT_STREQ(c.clubs.Get(2)->Get_DB_Name()->GetOverlayText(), "Saved Club");
    ASSERT_EQ(Save_To("names.sav"), BPC_ERR_OK);

    // An empty text takes the rename away, and the entries behind it move down. A club that still
    // followed its saved link would now show a name belonging to something else.
    DB_System().SetOverlayEntry(club, DB_KIND_CLUB_NAME, "");
    DB_System().SetOverlayEntry(stadium, DB_KIND_STADIUM_NAME, "Östervik Park");
    DB_System().SetOverlayEntry(other, DB_KIND_FIRST_NAME, "Eve");
    Fresh_Core();
    ASSERT_EQ(Load_From("names.sav"), BPC_ERR_OK);
    ASSERT_NE(core->players.Item_At(7), nullptr);
    const struct {
        const cDBString* handle;
        const char* text;  // null: no rename, the table's text
    } names[] = {
        {core->clubs.Get(2)->Get_DB_Name(), nullptr},
        {core->players.Item_At(3)->Get_Lastname_DBString(), "Smith"},
        {core->players.Item_At(3)->Get_Firstname_DBString(), nullptr},
        {core->stadiums.Item_At(6)->Get_DB_Name(), "Östervik Park"},
        {core->players.Item_At(7)->Get_Firstname_DBString(), "Eve"},
    };
    // The club and player 3's first name have no rename now and must report none. The others must
    // show the present text, including player 7's, which was added after the save.
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(i);
        if (names[i].text == nullptr) {
            EXPECT_FALSE(names[i].handle->HasOverlay());
        } else {
            EXPECT_STREQ(names[i].handle->GetOverlayText(), names[i].text);
        }
    }
    DB_System().Clear();
}

// The user's record as saves wrote it before the career block followed it.
int32_t Save_Users_Before_Careers() { return KT_Game_Core->users.Save_Block(); }
// Gives the career loader the form of a section function without arguments, so that Load_Section
// can register it by itself.
int32_t Load_Careers() { return KT_Load_Career_Records(*KT_Game_Core); }

// The same game is saved twice, with and without the career block. The first save must bring back
// counters and earnings, and the second, loaded over that game, must set them to zero instead of
// leaving the running values.
TEST_F(WholeSave, CareerCountersAndEarningsComeBackAndAnOlderSaveStartsThemAtZero) {
    Small_World();
    const int32_t counts[cKT_NG_Manager::RESULT_COUNTERS] = {5, 2, 3, 4, 1, 1, 1, 1, 2, 0, 0, 0};
    core->managers.Get_Manager(4)->Set_Outcome_Counts(counts);
    core->users.current_user->Set_Outcome_Counts(counts);
    core->users.current_user->earnings = 5000000000LL;  // past 32 bits
    ASSERT_EQ(Save_To("career.sav"), BPC_ERR_OK);

    // The same game saved as before: the users' section without the career block.
    SS_System().Clear_Sections();
    int32_t count = 0;
    const cKT_Save_Section* sections = KT_Save_Sections(&count);
    for (int32_t i = 0; i < count; ++i) {
        // The tags are compared whole here, so only the entry that is exactly USER gets the
        // shorter save function. Its load function stays the game's own, which must cope with the
        // absent career block.
        const bool users = std::string(sections[i].tags) == "USER";
        SS_System().Register(sections[i].load, users ? Save_Users_Before_Careers : sections[i].save);
    }
    ASSERT_EQ(Save_To("older.sav"), BPC_ERR_OK);
    SS_System().Clear_Sections();
    ASSERT_EQ(cKT_Core::Register_Save_Sections(), BPC_ERR_OK);

    Fresh_Core();
    ASSERT_EQ(Load_From("career.sav"), BPC_ERR_OK);
    for (const cKT_NG_Manager* m : {static_cast<const cKT_NG_Manager*>(core->managers.Get_Manager(4)),
                                    static_cast<const cKT_NG_Manager*>(core->users.current_user)}) {
        ASSERT_NE(m, nullptr);
        for (int32_t i = 0; i < cKT_NG_Manager::RESULT_COUNTERS; ++i) EXPECT_EQ(m->Get_Outcome_Count(i), counts[i]) << i;
    }
    EXPECT_EQ(core->users.current_user->earnings, 5000000000LL);

    // Loaded over the game that has them, the older save leaves none of them behind.
    ASSERT_EQ(Load_From("older.sav"), BPC_ERR_OK);
    ASSERT_NE(core->managers.Get_Manager(4), nullptr);
    ASSERT_NE(core->users.current_user, nullptr);
    for (int32_t i = 0; i < cKT_NG_Manager::RESULT_COUNTERS; ++i) {
        EXPECT_EQ(core->managers.Get_Manager(4)->Get_Outcome_Count(i), 0) << i;
        EXPECT_EQ(core->users.current_user->Get_Outcome_Count(i), 0) << i;
    }
    EXPECT_EQ(core->users.current_user->earnings, 0);
}

// A career record of manager 4 (or of the ID given), its counters and its earnings as the block holds them.
std::vector<uint8_t> Career_Record(cID owner, int32_t counter, uint32_t low, uint32_t high) {
    // The record starts with the owner's ID at byte 0. The twelve counters, all given the same
    // value, fill bytes 4 to 51, and the low and high halves of the 64-bit earnings follow at 52
    // and 56.
    std::vector<uint8_t> record(KT_CAREER_RECORD_SIZE, 0);
    BPC_PutU32(record.data(), owner.GetValue());
    for (int32_t i = 0; i < cKT_NG_Manager::RESULT_COUNTERS; ++i) BPC_PutI32(record.data() + 4 + 4 * i, counter);
    BPC_PutU32(record.data() + 52, low);
    BPC_PutU32(record.data() + 56, high);
    return record;
}

// In most cases a good record for manager 4 stands beside a bad one. The block must then be
// refused as a whole, so the good record's counters must not reach him either.
TEST_F(WholeSave, DamagedCareerBlocksAreRefusedWhole) {
    Small_World();
    const cID boss(KTCORE_TYPEID_Manager, 4), user(KTCORE_TYPEID_User, 1);
    const std::vector<uint8_t> good = Career_Record(boss, 2, 0, 0);
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> records;
        int32_t record_size = KT_CAREER_RECORD_SIZE;
        int32_t want = BPC_ERR_SS_CORRUPT_LOAD;
    };
    const Case cases[] = {
        {"both owners", {good, Career_Record(user, 1, 7, 1)}, KT_CAREER_RECORD_SIZE, BPC_ERR_OK},
        {"no such manager", {good, Career_Record(cID(KTCORE_TYPEID_Manager, 5), 1, 0, 0)}},
        {"a player's ID", {good, Career_Record(cID(KTCORE_TYPEID_Player, 3), 1, 0, 0)}},
        {"the user twice", {Career_Record(user, 1, 0, 0), good, Career_Record(user, 1, 0, 0)}},
        {"a negative counter", {good, Career_Record(user, -1, 0, 0)}},
        {"negative earnings", {good, Career_Record(user, 1, 0, 0x80000000u)}},
        {"a computer manager's earnings", {Career_Record(boss, 1, 9, 0)}},
        {"a shorter record", {good}, KT_CAREER_RECORD_SIZE - 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = kt_test::Join(c.records);
        if (c.record_size != KT_CAREER_RECORD_SIZE) bytes.resize(static_cast<size_t>(c.record_size));
        // The case with a shorter record has its bytes cut to that length and is written as one
        // record, so that the header and the data still agree and the record size is the thing
        // refused.
        const int32_t records = c.record_size != KT_CAREER_RECORD_SIZE ? 1 : static_cast<int32_t>(c.records.size());
        const std::string stream = kt_test::StreamOf({{KT_CAREER_TAG, c.record_size, records, bytes}});
        ASSERT_EQ(Save_Stream("career.sav", stream), BPC_ERR_OK);
        // The counters at 9 and the earnings at 3 are neither a loaded nor a cleared value. After
        // a refusal they must read 0, so the block's reader clears the old careers even when it
        // takes nothing.
        core->managers.Get_Manager(4)->Set_Outcome_Counts(std::vector<int32_t>(12, 9).data());
        core->users.current_user->earnings = 3;
        BPC_Error().ResetForTests();
        Load_Section("career.sav", Load_Careers);
        EXPECT_EQ(g_result, c.want);
        const bool taken = c.want == BPC_ERR_OK;
        EXPECT_EQ(core->managers.Get_Manager(4)->Get_Outcome_Count(0), taken ? 2 : 0);
        EXPECT_EQ(core->users.current_user->Get_Outcome_Count(11), taken ? 1 : 0);
        // The user's record has 7 in the low half and 1 in the high half, which makes 4294967296 +
        // 7 = 4294967303. Reading just the low half would give 7.
        EXPECT_EQ(core->users.current_user->earnings, taken ? (int64_t{1} << 32) + 7 : 0);
        BPC_Error().ResetForTests();
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
