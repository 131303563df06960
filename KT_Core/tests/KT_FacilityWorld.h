/** @file KT_FacilityWorld.h A running core with a small facility catalogue, a user at his club and the facilities' seams on fakes. */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "KT_ClubWorld.h"
#include "cKT_Informer_Queries.h"
#include "cKT_NG_Cat_Facility.h"
#include "cKT_NG_Club_Facilities.h"
#include "cKT_NG_Fac_Sys.h"
#include "cKT_NG_User_Facilities.h"
#include "cKT_UserList.h"
#include "cKT_Users.h"

namespace facility_test {

using club_test::Club_ID;

// The chairman's messages, in order.
class cPostedMessages : public cKT_Informer_Queries {
public:
    // The attached and second ids are dropped. Both lists grow by one for each message, so the
    // same position in types and senders describes one message.
    void Post_Message(int32_t type, cID from, cID /*attached*/, cID /*second*/) override {
        types.push_back(type);
        senders.push_back(from);
    }
    std::vector<int32_t> types;
    std::vector<cID> senders;
};

// Staff bands by person, and a league attendance when one is set.
class cFakeFacilityServices : public cKT_Facility_Services {
public:
    // A person the test gave no band answers 0. The lookup uses find, so asking never adds an
    // entry to the map.
    int32_t Staff_Experience_Band(cID person) override {
        auto it = bands.find(person.GetValue());
        return it != bands.end() ? it->second : 0;
    }
    cESYS_Base* Staff_Entity(cID /*person*/) override { return nullptr; }
    // An attendance of 0 is a real answer; a negative one returns false and leaves the caller's
    // mean unwritten.
    bool Season_Home_Attendance(const cKT_Club& /*club*/, uint32_t* mean) override {
        if (attendance < 0) return false;
        *mean = static_cast<uint32_t>(attendance);
        return true;
    }
    // Keyed by the id's whole value, not its item index alone.
    std::map<uint32_t, int32_t> bands;
    int64_t attendance = -1;  // -1: the club has no row
};

// Rows may stop early: {1, 1, 2, 500000, 10} keeps capacity 0, wear 0.05 and value 0.5.
struct EntryDef {
    int32_t index;
    uint32_t kind;
    uint32_t level;
    uint32_t cost = 1000000;
    uint32_t days = 10;
    uint32_t capacity = 0;
    float wear = 0.05f;
    float value = 0.5f;  // all five quality values
};

class FacilityWorld : public club_test::ClubWorld {
protected:
    static constexpr uint16_t CLUB = 7;
    static constexpr uint16_t GROUND = 6;

    void SetUp() override {
        ClubWorld::SetUp();
        KT_Set_Informer_Queries(&inbox);
        KT_Set_Facility_Services(&staff);
        ASSERT_EQ(core().facilities.Create(), BPC_ERR_OK);
        // Training 1-3 at levels 2, 5, 6; medical 4; business 5; stadiums 6 and 7.
        for (const EntryDef& e : std::vector<EntryDef>{{1, 1, 2, 500000, 10},
                                                       {2, 1, 5, 900000, 20},
                                                       {3, 1, 6, 1000000, 30},
                                                       {4, 2, 3, 1000000, 15},
                                                       {5, 3, 4, 400000, 12},
                                                       {6, 4, 3, 2000000, 40, 20000},
                                                       {7, 4, 4, 3000000, 60, 35000, 0.02f, 0.8f}})
            Entry(e);
        ASSERT_EQ(core().stadiums.Create(), BPC_ERR_OK);
        ASSERT_EQ(core().stadiums.Create_Item(GROUND), GROUND);
        cKT_Stadium* ground = core().stadiums.Get(GROUND);
        ground->id = cID(KTCORE_TYPEID_Stadium, GROUND);
        // Differs from the 20000 of catalogue entry 6, so a figure shows which of the two it was
        // read from.
        ground->capacity = 21000;
        ground->club = Club_ID(CLUB);
        cKT_Club& club = Add_Club(CLUB);
        // Club and ground are linked both ways: the stadium's club was set above, and this is the
        // way back.
        club.stadium = ground->id;
        club.balance = 5000000;
        // The slot is the kind and the value a catalogue index: slot 2 holds entry 4, whose kind
        // is 2. Slot 4 is not set here; the ground hangs on club.stadium.
        club.facility[1] = 1;
        club.facility[2] = 4;
        club.facility[3] = 5;
        cKT_New_User details;
        std::strcpy(details.first_name, "Ann");
        details.club = club.id;
        ASSERT_EQ(cKT_UserList::Add_User(core().users, details), club_test::User_ID(1));
        world.Set_Now(club_test::Date(1, 7, 2011));
        // He is made the club's manager without arriving, as a loaded game has him.
        ASSERT_EQ(facilities().Attach_To_Club(club.id), 1);
    }
    // The seams point at members of this fixture, so they are emptied before it is destroyed;
    // otherwise the next test could call into a dead object.
    void TearDown() override {
        KT_Set_Facility_Services(nullptr);
        KT_Set_Informer_Queries(nullptr);
        ClubWorld::TearDown();
    }

    // The index is both the item's place in the catalogue and its own field. Days go into value_a
    // and wear into daily_rate.
    void Entry(const EntryDef& e) {
        ASSERT_EQ(core().facilities.Create_Item(e.index), e.index);
        cKT_NG_Cat_Facility& item = *core().facilities.Item_At(e.index);
        item.index = static_cast<uint32_t>(e.index);
        item.kind = e.kind;
        item.level = e.level;
        item.cost = e.cost;
        item.value_a = e.days;
        item.capacity = e.capacity;
        item.daily_rate = e.wear;
        for (float& value : item.percentages) value = e.value;
    }

    // Needs a current user: the pointer is dereferenced unchecked, here and through facilities().
    cKT_User& user() { return *core().users.current_user; }
    cKT_Club& club() { return *core().clubs.Get(CLUB); }
    cKT_NG_User_Facilities& facilities() { return user().facilities; }
    // Moves clock.now alone; no daily processing is called and packed_now is not written, so a
    // test runs any update itself.
    void Advance_Days(int32_t days) { core().clock.now += static_cast<KT_GameTime>(days) * KT_MINUTES_PER_DAY; }
    KT_GameTime Now() { return core().clock.now; }

    // Each test gets a new fixture object, so the recordings start empty, but anything posted
    // during SetUp is already in them when the test body begins.
    cPostedMessages inbox;
    cFakeFacilityServices staff;
};

}  // namespace facility_test
