/** @file KT_PersonWorld.h A core with characteristics, character types and skills for person tests, and fakes of the clubs' side. */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_AssetWorld.h"
#include "KT_AssetWriters.h"
#include "KT_WorldFakes.h"
#include "TextFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Person.h"
#include "cKT_Person_Services.h"
#include "kt_core.h"

namespace person_test {

// What the persons asked of the clubs' side.
class cFakeServices : public cKT_Person_Services {
public:
    // Returns -1 for a club that was not entered. The same map decides whether Add_Staff and
    // Remove_Staff succeed.
    int32_t Get_Club_Reputation(cID club) override {
        auto it = reputation.find(club.GetValue());
        return it == reputation.end() ? -1 : it->second;
    }
    bool Find_Contract(cID club, cID person, sKT_Contract_Facts* out) override {
        auto it = contracts.find({club.GetValue(), person.GetValue()});
        if (it == contracts.end()) return false;
        // A caller that only wants to know whether there is a contract may pass null.
        if (out != nullptr) *out = it->second;
        return true;
    }
    bool Add_Staff_Contract(cID club, cID person, int32_t salary, KT_GameTime end) override {
        Log("contract", person);
        // Stores the contract as well as logging it, so a later Find_Contract sees its end and
        // salary. A second contract for the same club and person replaces the first.
        contracts[{club.GetValue(), person.GetValue()}] = {0, end, salary};
        return true;
    }
    // Only logged: the contracts map keeps its entries, so Find_Contract still finds them
    // afterwards. Tests check the call list for the removal.
    void Remove_Person_Contracts(cID person) override { Log("remove contracts", person); }
    bool Add_Staff(cID club, cID person) override {
        Log("add staff", person);
        // The call is logged first, so an attempt on an unknown club is visible even though it
        // fails.
        return reputation.count(club.GetValue()) != 0;
    }
    bool Remove_Staff(cID club, cID person) override {
        Log("remove staff", person);
        return reputation.count(club.GetValue()) != 0;
    }
    void Notify_Staff_Person_Removed(cID, cID person) override { Log("notify staff", person); }
    void Remove_From_User_Shortlist(cID player) override { Log("shortlist", player); }
    void Reset_Player_Stats_For_Move(cID player, cID, cID) override { Log("stats", player); }
    void Post_Message(int32_t type, cID person) override { Log("message " + std::to_string(type), person); }
    void Remove_Messages_Of(cID person) override { Log("remove messages", person); }

    void Log(const std::string& what, cID person) {
        calls.push_back(what + " " + std::to_string(person.GetItemIndex()));
    }

    std::map<uint32_t, int32_t> reputation;  // club ID -> reputation bits; clubs here resolve
    std::map<std::pair<uint32_t, uint32_t>, sKT_Contract_Facts> contracts;  // (club, person)
    std::vector<std::string> calls;
};

// A person who holds a job at a club.
class cStaff : public cKT_Person {
public:
    int32_t Is_Staff() const override { return 1; }
};

// Persons the type registry resolves while a test runs.
inline std::map<uint32_t, cKT_Person*>& Registered() {
    static std::map<uint32_t, cKT_Person*> persons;
    return persons;
}
// The pointer is turned into a cESYS_Base before it becomes void, because the type is lost at that
// point and reading it back as another class of the hierarchy could give a wrong address.
inline void* Resolve(const cID* id) {
    auto it = Registered().find(id->GetValue());
    return it == Registered().end() ? nullptr : static_cast<cESYS_Base*>(it->second);
}

inline cID Coach(uint16_t i) { return cID(KTCORE_TYPEID_Coach, i); }
inline cID Player(uint16_t i) { return cID(KTCORE_TYPEID_Player, i); }
inline cID Manager(uint16_t i) { return cID(KTCORE_TYPEID_Manager, i); }

// Fixture for person tests: a real core with characteristics, character types and an empty set of
// skills, and fakes for the services and clubs. A test adds the skills it needs with Add_Skill and
// makes its persons resolvable with Register.
class PersonWorld : public kt_test::AssetWorld {
protected:
    void SetUp() override {
        kt_test::AssetWorld::SetUp();
        // The calendar comes before the core and the date, since Set_Today turns a day, month and
        // year into game time.
        ASSERT_EQ(Initialise_Time(), 1);
        core = std::make_unique<cKT_Core>(cKT_Core_Steps{});
        Set_Today(1, 8, 2011);
        Build_Characteristics();
        ASSERT_EQ(core->skills.Create(), BPC_ERR_OK);
        ASSERT_EQ(core->skills.Get_Pool().Create_Collection(), BPC_ERR_OK);
        KT_Set_Person_Services(&services);
        KT_Set_Club_Queries(&clubs);
        for (uint16_t type : {KTCORE_TYPEID_Coach, KTCORE_TYPEID_Player, KTCORE_TYPEID_Manager})
            BPC_System().GetTypes().SetResolver(type, Resolve);
    }
    void TearDown() override {
        for (uint16_t type : {KTCORE_TYPEID_Coach, KTCORE_TYPEID_Player, KTCORE_TYPEID_Manager})
            BPC_System().GetTypes().SetResolver(type, nullptr);
        // The map is static and holds plain pointers to persons owned by the tests, so it must not
        // carry them into the next test.
        Registered().clear();
        KT_Set_Person_Services(nullptr);
        KT_Set_Club_Queries(nullptr);
        // The core is dropped before the calendar is freed, the reverse of the order in SetUp.
        core.reset();
        Free_Year_Table();
        kt_test::AssetWorld::TearDown();
    }

    void Set_Today(uint32_t d, uint32_t m, uint32_t y) {
        const BPC_PackedTime p = Make_Packed_Time(d, m, y);
        core->clock.now = Recompose_Time(&p);
        // The clock keeps the date in two forms, and both are set from the same value so that code
        // reading either one sees the same day.
        core->clock.packed_now = p;
    }
    static KT_GameTime Time_Of(uint32_t d, uint32_t m, uint32_t y) {
        const BPC_PackedTime p = Make_Packed_Time(d, m, y);
        return Recompose_Time(&p);
    }

    // Characteristic n weighs trait ((n - 1) mod 5) + 1 alone; coaches' and players' rows roll traits
    // from a minimum of 20 with a scale of 1.
    void Build_Characteristics() {
        cKT_Characteristics_System& c = core->characteristics;
        ASSERT_EQ(c.Create(), BPC_ERR_OK);
        for (int32_t n = 1; n <= 13; ++n) {
            ASSERT_EQ(c.Create_Item(n), n);
            cKT_Characteristic* item = c.Get_Characteristic(n);
            item->index = static_cast<uint8_t>(n);
            // For n = 7, (7 - 1) % 5 is 1, so weights[1], trait 2, gets the weight.
            // Characteristics 2, 7 and 12 therefore all follow the same trait, and the expected
            // value of a skill can be worked out by hand.
            item->weights[(n - 1) % 5] = 1.0f;
        }
        std::vector<std::string> rows;
        for (uint32_t row : {1u, 6u, 7u}) {
            kt_assets::CharacterTypeDef def;
            def.row = row;
            for (int i = 0; i < 5; ++i) {
                // The record holds the scale in hundredths, so 100 is the scale of 1 mentioned
                // above.
                def.scales[i] = 100;
                def.minimums[i] = 20;
            }
            // Each salary tells where it came from: row 6 gives 10006 in the first band and 80006
            // in the last, so a test that reads the wrong row or band gets a visibly different
            // number.
            for (uint32_t b = 0; b < 8; ++b) def.salaries[b] = 10000 * (b + 1) + row;
            rows.push_back(kt_assets::CharacterTypeRecord(def));
        }
        const std::string file = fixtures::AssetFile(rows);
        ASSERT_EQ(c.Load_Character_Types(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "types"),
                  BPC_ERR_OK);
    }

    // A skill for the persons of the flag bits, weighted by two characteristics.
    void Add_Skill(int32_t key, uint32_t flags, int32_t a = 1, int32_t b = 2) {
        // The item is created on the line equal to its key, and the key is stored in it as well.
        // With the default arguments, characteristics 1 and 2 weigh traits 1 and 2.
        ASSERT_EQ(core->skills.Create_Item(key), key);
        cKT_Skill* skill = core->skills.Get_Skill(key);
        skill->key = key;
        skill->flags = flags;
        skill->characteristic_a = a;
        skill->characteristic_b = b;
    }

    // Takes the ID the person has now, so the ID must be set before this call. The map only
    // borrows the person, who has to live as long as anything may resolve him; a second person
    // with the same ID replaces the first.
    void Register(cKT_Person& person) {
        cID id;
        person.Get_ID(&id);
        Registered()[id.GetValue()] = &person;
    }

    // Held by pointer so that SetUp can build it after the calendar and TearDown can destroy it
    // before the calendar is freed.
    std::unique_ptr<cKT_Core> core;
    cFakeServices services;
    world_test::cFakeClubs clubs;
};

}  // namespace person_test
