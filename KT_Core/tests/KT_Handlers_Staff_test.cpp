/** @file KT_Handlers_Staff_test.cpp Staff messages over a user's club and another club with their coach, physio and scout. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_HandlerWorld.h"
#include "KT_LuaFolder.h"
#include "KT_Person_Lookup.h"
#include "cKT_Person.h"
#include "cESYS_MemoryReg.h"
#include "cESYS_MemoryRegistry.h"
#include "cKT_NG_Coach_System.h"
#include "cKT_NG_Physio_System.h"
#include "cKT_NG_Scout_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

using namespace handler_test;

// Runs the staff message handlers over three clubs, one the user's, one with a manager and one
// without, and compares result, template, draws and text slots with tables of expected rows.
// Set-up links staff and clubs in both directions, because some types start from the user's club
// and its posts and others from the staff member passed in. Tests then break a post, take the
// user's club away or give a person a memory before running their rows. The memory's id is shared
// between the registry, the Lua table and the people, so it must be registered before the script
// that names it runs.
constexpr uint16_t USER_CLUB = 2, OTHER_CLUB = 5, UNMANAGED_CLUB = 6;

cID Coach(uint16_t i) { return cID(KTCORE_TYPEID_Coach, i); }
cID Physio(uint16_t i) { return cID(KTCORE_TYPEID_Physio, i); }
cID Scout(uint16_t i) { return cID(KTCORE_TYPEID_Scout, i); }
cID Country(uint16_t i) { return cID(KTCORE_TYPEID_Country, i); }
cID League(uint16_t i) { return cID(KTCORE_TYPEID_League, i); }
// Wraps a plain number as an id, for handlers that read an argument as a count and not as an
// object.
cID Value(uint32_t v) { return cID::FromValue(v); }

// The slots a staff handler writes.
struct Slots {
    // A slot that a row leaves out is expected to be empty or 0. Each row therefore also checks
    // that the handler wrote nothing beyond what it names.
    cID staff{}, person1{}, club1{}, manager{}, country{};
    int32_t league1 = 0, number1 = 0;
};

// The defaults let a refusal be written short: {1754, {Player_ID(9)}, 0, 1} expects result 1, no
// template, no draw and empty slots.
struct Case {
    int32_t type;
    std::vector<cID> args{};
    int32_t r = -1;
    int32_t result = 0;
    int32_t drawn = 0;
    Slots slots{};
    int32_t steps = -1;  // -1: one draw when a template came, none otherwise
    bool no_open_action = false;
};

// The user's club has coach 1, physio 1 and scout 1; the other club coach 2; the unmanaged club coach 3;
// coach 4 has no club.
class StaffHandlers : public HandlerWorld {
protected:
    void SetUp() override {
        HandlerWorld::SetUp();
        lua.Start(folder);
        // The registry hands out the id at run time, so the test keeps it in just_signed and uses
        // no fixed number.
        const cESYS_MemoryReg* reg = ESYS_MemoryRegistry().Register("Contract_Renew_Rej_Just_Signed", ESYS_MEMVALUE_Z32, 100, 0);
        ASSERT_NE(reg, nullptr);
        just_signed = reg->id;
        // Puts the same id into the script's memory table as text, so that scripts and the test's
        // own Remember mean the same memory.
        kt_test::LuaFolder::Run("gMemoryTable = {person = {Contract_Renew_Rej_Just_Signed = " +
                                std::to_string(just_signed.GetValue()) + "}}\n");
        // The three collections must be created before the first Hire, which adds its person to
        // one of them.
        ASSERT_EQ(core().coaches.Create(cKT_NG_Coach_System::NAME), BPC_ERR_OK);
        ASSERT_EQ(core().physios.Create(cKT_NG_Physio_System::NAME), BPC_ERR_OK);
        ASSERT_EQ(core().scouts.Create(cKT_NG_Scout_System::NAME), BPC_ERR_OK);
        cKT_Club& mine = Managed_Club(USER_CLUB);
        Managed_Club(OTHER_CLUB);
        Add_Club(UNMANAGED_CLUB);
        Make_User(USER_CLUB);
        // Only the user himself stands as the manager of his club.
        mine.staff.manager = cID();
        // Hire gives the person his club; storing the returned id gives the club its staff member.
        // Types such as 1754 read the club's post, types such as 420 read the person's club, so
        // both sides are needed.
        mine.staff.coach = Hire(core().coaches, Coach(1), USER_CLUB);
        mine.staff.physio = Hire(core().physios, Physio(1), USER_CLUB);
        mine.staff.scout = Hire(core().scouts, Scout(1), USER_CLUB);
        Club(OTHER_CLUB).staff.coach = Hire(core().coaches, Coach(2), OTHER_CLUB);
        Club(UNMANAGED_CLUB).staff.coach = Hire(core().coaches, Coach(3), UNMANAGED_CLUB);
        // Club 0 stands for no club here. Coach 4 exists but is unemployed, unlike coach 9, who is
        // never created.
        Hire(core().coaches, Coach(4), 0);
    }
    // The memory registry is reached through a global call and would carry its entry into the next
    // test, so it is cleared before the base world goes.
    void TearDown() override {
        ESYS_MemoryRegistry().Clear();
        lua.Stop();
        HandlerWorld::TearDown();
    }
    cKT_Club& Club(uint16_t index) { return *core().clubs.Get(index); }
    // Creates the person at the id's own index and sets id and club, but does not touch the club's
    // post. The caller has to store the returned id there.
    template <typename Collection>
    static cID Hire(Collection& collection, cID id, uint16_t club) {
        EXPECT_EQ(collection.Create_Item(id.GetItemIndex()), id.GetItemIndex());
        auto& person = *collection.Item_At(id.GetItemIndex());
        person.Set_ID(id);
        person.Set_Club_ID(club != 0 ? Club_ID(club) : cID());
        return id;
    }
    // Removes the memory before adding it, so repeated calls leave one at most, and false leaves
    // none. The person must exist, as the lookup is dereferenced unchecked.
    void Remember(cID person, bool remembers) {
        cKT_Person& object = *KT_Find_Person(person);
        object.Memory_RemoveAll(just_signed);
        if (remembers) {
            ASSERT_EQ(object.Memory_AddZ32(just_signed, 1, 1.0f), BPC_ERR_OK);
        }
    }

    // Calls each row in turn and compares all seven slots, whether the call succeeded or not, so
    // what was written before a refusal is checked too.
    void Run_Cases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE("type " + std::to_string(c.type) + " r " + std::to_string(c.r));
            const Outcome outcome = Call(c.type, c.args, c.r);
            EXPECT_EQ(outcome.result, c.result);
            EXPECT_EQ(outcome.drawn, c.drawn);
            // With steps left at -1 a row expects one draw if it names a template and none if it
            // does not. Rows such as 1848, which have a template but no choice of wording, give 0
            // explicitly.
            EXPECT_EQ(outcome.steps, c.steps >= 0 ? c.steps : (c.drawn != 0 ? 1 : 0));
            EXPECT_EQ(outcome.no_open_action, c.no_open_action);
            const cKT_Text_Context& tokens = Tokens();
            EXPECT_EQ(tokens.staff, c.slots.staff);
            EXPECT_EQ(tokens.players[0], c.slots.person1);
            EXPECT_EQ(tokens.clubs[0], c.slots.club1);
            EXPECT_EQ(tokens.manager, c.slots.manager);
            EXPECT_EQ(tokens.country, c.slots.country);
            EXPECT_EQ(tokens.league_1, c.slots.league1);
            EXPECT_EQ(tokens.numbers[0], c.slots.number1);
        }
    }

    kt_test::LuaFolder lua;
    cID just_signed;
};

}  // namespace

namespace {

// None of these calls passes the staff member: the handler finds him in the post at the user's
// club.
TEST_F(StaffHandlers, TheUserClubsStaffStandBehindTheirMessages) {
    const cID player = Player_ID(9), coach = Coach(1), physio = Physio(1), scout = Scout(1);
    // League 31268 is treated as no league of its own and takes the country's wording. With r 2,
    // type 1783 gives 1785 for league 7 but 1782 for this one, which is 1780 + 2; type 1850
    // likewise falls back to 1849. The league number is still written in both cases.
    Run_Cases({
        {1754, {player}, 3, 0, 1757, {.staff = physio, .person1 = player}},
        {1822, {player}, 1, 0, 1823, {.staff = physio, .person1 = player}},
        // The bands come as plain numbers.
        {1816, {Value(6)}, 2, 0, 1818, {.staff = physio, .number1 = 6}},
        {1813, {Value(4)}, 3, 0, 1813, {.staff = coach, .number1 = 4}},
        {1819, {Value(8)}, 4, 0, 1820, {.staff = scout, .number1 = 8}},
        {1777, {}, 5, 0, 1779, {.staff = scout}},
        {1848, {}, 5, 0, 1848, {.staff = scout}, 0},
        {1780, {Country(3)}, 1, 0, 1781, {.staff = scout, .country = Country(3)}},
        {1849, {Country(3)}, 1, 0, 1849, {.staff = scout, .country = Country(3)}, 0},
        {1783, {League(7), Country(3)}, 2, 0, 1785, {.staff = scout, .country = Country(3), .league1 = 7}},
        {1783, {League(31268), Country(3)}, 2, 0, 1782, {.staff = scout, .country = Country(3), .league1 = 31268}},
        {1850, {League(7), Country(3)}, 2, 0, 1850, {.staff = scout, .country = Country(3), .league1 = 7}, 0},
        {1850, {League(31268), Country(3)}, 2, 0, 1849, {.staff = scout, .country = Country(3), .league1 = 31268}, 0},
        {1786, {Club_ID(OTHER_CLUB)}, 3, 0, 1786, {.staff = scout, .club1 = Club_ID(OTHER_CLUB)}},
        {1851, {Club_ID(OTHER_CLUB)}, 3, 0, 1851, {.staff = scout, .club1 = Club_ID(OTHER_CLUB)}, 0},
        {1762, {}, 1, 0, 1763, {.staff = physio}},
        {1771, {}, 2, 0, 1771, {.staff = physio}},
        {295, {}, 2, 0, 297, {.staff = scout}},
        {307, {}, 3, 0, 307, {.staff = physio}},
        {343, {}, 1, 0, 344, {.staff = coach}},
    });
}

// Two kinds of outcome are kept apart: result 1 is a refusal, while result 0 with no template
// means the type stays silent. The types also differ in whether the wrong staff id is already
// written, as for 307, or not, as for 1754.
TEST_F(StaffHandlers, WithoutAStaffMemberTheUserClubsTypesRefuseOrStaySilent) {
    // A post holding another kind of staff, or a coach nobody employs.
    Club(USER_CLUB).staff.physio = Coach(1);
    // Coach 9 was never created, so this id has the right kind but no person behind it.
    Club(USER_CLUB).staff.coach = Coach(9);
    Club(USER_CLUB).staff.scout = Physio(1);
    Run_Cases({
        {1754, {Player_ID(9)}, 0, 1},
        {1813, {Value(3)}, 0, 1},
        {1777, {}, 0, 1},
        {1762, {}, 0, 0, 0, {.staff = Coach(1)}},
        {307, {}, 0, 1, 0, {.staff = Coach(1)}},
        // The id is of the coach kind: only the memories decide, and a coach nobody employs has none.
        {343, {}, 3, 0, 343, {.staff = Coach(9)}},
        {295, {}, 0, 1, 0, {.staff = Physio(1)}},
    });
    // An empty post makes the physio's type 1765 silent, not refused.
    Club(USER_CLUB).staff.physio = cID();
    Run_Cases({{1765, {}, 0, 0, 0}});

    // Taking away the user's club leaves the handlers no post to look in, whatever the arguments
    // are.
    core().users.current_user->Set_Club_ID(cID());
    std::vector<Case> no_club;
    // These types refuse with 1 when the user has no club. The player and country are passed so
    // that the argument list is not empty.
    for (int32_t type : {1754, 1822, 1816, 1813, 1819, 1777, 1848, 1780, 1849, 1783, 1850, 1786, 1851})
        no_club.push_back({type, {Player_ID(9), Country(3)}, 0, 1});
    // These seven types give result 0 without a message in the same situation.
    for (int32_t type : {295, 307, 343, 1762, 1765, 1768, 1771}) no_club.push_back({type, {}, 0, 0});
    Run_Cases(no_club);
}

// The memory replaces the usual choice of wording: type 295 with r 2 gives 297 without it and 3183
// with it, and type 343 with r 1 gives 3184 instead of 344. The physio has no such memory and
// keeps his normal message.
TEST_F(StaffHandlers, AStaffMemberWhoHasJustSignedAnswersWithoutTheOpenAction) {
    Remember(Scout(1), true);
    Remember(Coach(1), true);
    Run_Cases({
        {295, {}, 2, 0, 3183, {.staff = Scout(1)}, -1, true},
        {343, {}, 1, 0, 3184, {.staff = Coach(1)}, -1, true},
        {307, {}, 1, 0, 308, {.staff = Physio(1)}},
    });
    // Through the inbox the request goes with the message and leaves the template.
    cKT_IMBase* message = inbox.Add_Message(Scout(1), 295, nullptr, 0);
    ASSERT_NE(message, nullptr);
    // Bit 0 of the message carries the request. The template is shared by later messages, so its
    // own flag must stay clear.
    EXPECT_EQ(message->Flags & 1u, 1u);
    EXPECT_EQ(message->Template->Flags & KT_TEMPLATE_NO_OPEN_ACTION, 0u);
    // With the memory gone, the next message of the same type must come without the bit, which
    // shows that nothing was left over from the first.
    Remember(Scout(1), false);
    message = inbox.Add_Message(Scout(1), 295, nullptr, 0);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Flags & 1u, 0u);
}

// Types 416, 418 and 1203 are given club, manager and staff member; 420, 422 and 1205 get the
// staff member alone and work out the other two from his club.
TEST_F(StaffHandlers, FiredAndHiredStaffNameTheirClubAndItsManager) {
    const cID user = User_ID(1), other = Club_ID(OTHER_CLUB), mine = Club_ID(USER_CLUB);
    const cID other_manager = Manager_ID(OTHER_CLUB);
    // The successful rows of these six types fit first + r % 2: 416 with r 1 gives 417 and 1203
    // with r 3 gives 1204. Arguments are handled in order, so a wrong manager leaves the staff
    // slot empty and a wrong club leaves the manager empty as well. Coach 4, who has no club, ends
    // up with his own id in the club slot, and type 1714 accepts even a player as staff.
    Run_Cases({
        {416, {other, other_manager, Coach(2)}, 1, 0, 417, {.staff = Coach(2), .club1 = other, .manager = other_manager}},
        {418, {mine, user, Physio(1)}, 2, 0, 418, {.staff = Physio(1), .club1 = mine, .manager = user}},
        {1203, {mine, user, Scout(1)}, 3, 0, 1204, {.staff = Scout(1), .club1 = mine, .manager = user}},
        // Each argument is written before it is checked.
        {416, {other, other_manager, Physio(1)}, 0, 1, 0, {.staff = Physio(1), .club1 = other, .manager = other_manager}},
        {418, {mine, mine, Physio(1)}, 0, 1, 0, {.club1 = mine, .manager = mine}},
        {1203, {Player_ID(9), user, Scout(1)}, 0, 1, 0, {.club1 = Player_ID(9)}},
        {1203, {mine, user}, 0, 1, 0, {.club1 = mine, .manager = user}},

        {420, {Coach(2)}, 2, 0, 420, {.staff = Coach(2), .club1 = other, .manager = other_manager}},
        // At the user's club the user is the manager, whatever the club's post holds.
        {422, {Physio(1)}, 1, 0, 423, {.staff = Physio(1), .club1 = mine, .manager = user}},
        {1205, {Scout(1)}, 2, 0, 1205, {.staff = Scout(1), .club1 = mine, .manager = user}},
        // A wrong staff argument: 10 for the coach's message, 1 for the others.
        {420, {Physio(1)}, 0, 10, 0, {.staff = Physio(1)}},
        {420, {}, 0, 10},
        {422, {Coach(2)}, 0, 1, 0, {.staff = Coach(2)}},
        {1205, {Coach(2)}, 0, 1, 0, {.staff = Coach(2)}},
        {420, {Coach(4)}, 0, 1, 0, {.staff = Coach(4), .club1 = Coach(4)}},
        {420, {Coach(3)}, 0, 5, 0, {.staff = Coach(3), .club1 = Club_ID(UNMANAGED_CLUB)}},

        {760, {Coach(2)}, 2, 0, 762, {.staff = Coach(2)}},
        {760, {Physio(1)}, 2, 1, 0, {.staff = Physio(1)}},
        {1714, {Player_ID(9)}, 4, 0, 1718, {.staff = Player_ID(9)}},
    });
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
