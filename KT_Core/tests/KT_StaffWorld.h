/** @file KT_StaffWorld.h A core with skills, clubs, a user and the staff collections, scripts and an inbox that records. */
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <map>
#include <string>

#include "KT_InformerFake.h"
#include "KT_LuaFolder.h"
#include "KT_PersonWorld.h"
#include "KT_SaveHarness.h"
#include "TextFixtures.h"
#include "KT_Staff_Common.h"
#include "cKT_Club.h"
#include "cKT_NG_Coach.h"
#include "cKT_NG_Physio.h"
#include "cKT_NG_Scout.h"
#include "cKT_Player.h"

namespace staff_test {

// The user's centres, their level bytes and capacities by kind.
class cFakeCentres : public cKT_Staff_Facilities {
public:
    bool Get_User_Centre(eKT_Staff_Kind kind, uint32_t* level_byte) override {
        auto it = levels.find(kind);
        if (it == levels.end()) return false;
        *level_byte = it->second;
        return true;
    }
    float Get_Task_Capacity(eKT_Staff_Kind kind, cID task) override {
        asked.push_back(task);
        return levels.count(kind) != 0 ? capacity : 0.0f;
    }
    std::map<int32_t, uint32_t> levels;  // a kind's centre exists when it has a level byte
    float capacity = 1.0f;
    std::vector<cID> asked;
};

class StaffCommon : public person_test::PersonWorld {
protected:
    static constexpr uint16_t USER_CLUB = 3;

    void SetUp() override {
        PersonWorld::SetUp();
        // The scripts' string table lives in the language folder the path tokens name.
        WriteLanguageFile("l_string.sin", std::string("Zero\0", 5));
        WriteLanguageFile("l_string.sof", std::string(4, '\0'));
        lua.Start(folder);
        KT_Set_Informer_Queries(&inbox);
        KT_Set_Staff_Facilities(&centres);
        ASSERT_EQ(core->clubs.Create_Collection(), BPC_ERR_OK);
        ASSERT_EQ(core->users.Create_Collection(), BPC_ERR_OK);
        ASSERT_EQ(core->coaches.Create(cKT_NG_Coach_System::NAME), BPC_ERR_OK);
        ASSERT_EQ(core->physios.Create(cKT_NG_Physio_System::NAME), BPC_ERR_OK);
        ASSERT_EQ(core->scouts.Create(cKT_NG_Scout_System::NAME), BPC_ERR_OK);
        KT_Physio_Used_Today = 0;
        KT_Coach_Used_Today = 0;
    }
    void TearDown() override {
        core->users.current_user = nullptr;
        KT_Set_Staff_Facilities(nullptr);
        KT_Set_Informer_Queries(nullptr);
        lua.Stop();
        PersonWorld::TearDown();
    }

    cKT_Club& Add_Club(uint16_t index) {
        EXPECT_EQ(core->clubs.Create_Item(index), index);
        cKT_Club& club = *core->clubs.Get(index);
        club.id = world_test::Club(index);
        return club;
    }
    // A user at a club of his own (the club marked as a user's).
    cKT_Club& User_Club() {
        cKT_Club& club = Add_Club(USER_CLUB);
        club.flags |= cKT_Club::FLAG_USER_CLUB;
        EXPECT_EQ(core->users.Create_Item(1), 1);
        core->users.current_user = core->users.Item_At(1);
        core->users.current_user->Set_Club_ID(club.id);
        return club;
    }
    template <typename Collection>
    auto& Hire(Collection& collection, uint16_t type, uint16_t index) {
        EXPECT_EQ(collection.Create_Item(index), index);
        auto& person = *collection.Item_At(index);
        person.Set_ID(cID(type, index));
        return person;
    }
    // A player of the test's own at the club's squad, in the position (5 goalkeeper, 1 defender, 9
    // midfielder, 6 attacker).
    cKT_Player& Squad_Player(cKT_Club& club, uint16_t index, uint8_t position = 9) {
        cKT_Player& player = players.emplace_back();
        player.Set_ID(person_test::Player(index));
        player.Set_Position(position);
        player.Set_Contract_Club_ID(club.id);
        player.Set_Club_ID(club.id);
        Register(player);
        club.Squad_Add(person_test::Player(index));
        return player;
    }
    cKT_NG_Coach& Coach(uint16_t index) { return Hire(core->coaches, KTCORE_TYPEID_Coach, index); }
    cKT_NG_Physio& Physio(uint16_t index) { return Hire(core->physios, KTCORE_TYPEID_Physio, index); }
    cKT_NG_Scout& Scout(uint16_t index) { return Hire(core->scouts, KTCORE_TYPEID_Scout, index); }

    std::deque<cKT_Player> players;
    kt_test::LuaFolder lua;
    informer_test::cRecordingInformer inbox;
    cFakeCentres centres;
};

// Rounds of seeded damage to a block of records: each load is refused or leaves staff that `check` accepts.
// Every loaded collection is kept to the end, as loaded histories name the originals' pool entries.
template <typename Collection>
void Mutate_Block(kt_test::SaveHarness& harness, const char* tag, const std::string& records, uint32_t seed,
                  const std::function<void(const Collection&, int32_t round)>& check) {
    using Item = typename Collection::Item;
    std::mt19937 rng(seed);
    int32_t refused = 0, loaded = 0;
    std::vector<std::unique_ptr<Collection>> kept;
    for (int32_t round = 0; round < 150; ++round) {
        const std::string bytes = fixtures::Mutate(records, rng);
        const int32_t claimed = rng() % 5 == 0 ? static_cast<int32_t>(rng() % 102) : 2;
        BPC_Error().ResetForTests();
        ASSERT_EQ(harness.Save([&] {
            return kt_test::WriteRawBlocks(
                {{tag, Item::SAVE_RECORD_SIZE, claimed, std::vector<uint8_t>(bytes.begin(), bytes.end())}});
        }),
                  BPC_ERR_OK);
        kept.push_back(std::make_unique<Collection>());
        Collection& back = *kept.back();
        harness.Load([&] { return back.Load_Block(); });
        if (kt_test::g_load_result == -1) continue;  // refused before the block
        if (kt_test::g_load_result != BPC_ERR_OK) {
            ++refused;
            continue;
        }
        ++loaded;
        check(back, round);
    }
    EXPECT_GT(refused, 10) << tag;
    EXPECT_GT(loaded, 10) << tag;
}

}  // namespace staff_test
