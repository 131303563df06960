/** @file KT_Core_Helpers_test.cpp The ID tests and builders, list removals and the random name-table row. */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_Core_Helpers.h"
#include "TextFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_MSA.h"
#include "cBPC_System.h"
#include "cKT_Club.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
class CoreHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        static const bool registered = [] {
            BPC_System().GetTypes().Initialise();
            return true;
        }();
        (void)registered;
    }
    // The managers table is shared by the whole process, so its rows and accept rule are dropped
    // here; otherwise a rule set by one test would govern the next.
    void TearDown() override {
        BPC_MSA_Managers().Clear();
        BPC_MSA_Managers().SetAccept(nullptr);
        BPC_Error().ResetForTests();
    }
};

// Copies up to the capacity, not the count, so the entries behind the last item can be checked
// too: three items in a list of five give 9, 4, 7, 0, 0.
std::vector<int32_t> Items(cBPC_Filter<int32_t>& list) {
    return std::vector<int32_t>(list.GetItems(), list.GetItems() + list.GetCapacity());
}
}  // namespace

TEST_F(CoreHelpers, IDTestsNeedTheirTypeAndAnItem) {
    using Test = bool (*)(cID);
    struct Case {
        const char* what;
        Test test;
        std::vector<uint16_t> accepted;
    };
    const Case cases[] = {
        {"user", Is_User_ID, {KTCORE_TYPEID_User}},
        {"manager or user", Is_Manager_Or_User_ID, {KTCORE_TYPEID_Manager, KTCORE_TYPEID_User}},
        {"physio", Is_Physio_ID, {KTCORE_TYPEID_Physio}},
        {"scout", Is_Scout_ID, {KTCORE_TYPEID_Scout}},
        {"coach", Is_Coach_ID, {KTCORE_TYPEID_Coach}},
        {"country", Is_Country_ID, {KTCORE_TYPEID_Country}},
    };
    // Player and City are in no accepted list, so they must fail every test.
    const uint16_t types[] = {KTCORE_TYPEID_User,  KTCORE_TYPEID_Manager, KTCORE_TYPEID_Physio, KTCORE_TYPEID_Scout,
                              KTCORE_TYPEID_Coach, KTCORE_TYPEID_Country, KTCORE_TYPEID_Player, KTCORE_TYPEID_City};
    for (const Case& c : cases) {
        for (uint16_t type : types) {
            const bool wanted = std::find(c.accepted.begin(), c.accepted.end(), type) != c.accepted.end();
            EXPECT_EQ(c.test(cID(type, 12)), wanted) << c.what << " type " << type;
            // Item index 0 means no item, so even the right type is refused.
            EXPECT_FALSE(c.test(cID(type, 0))) << c.what << " type " << type;
        }
    }
}

TEST_F(CoreHelpers, IDBuilders) {
    cKT_Club club;
    club.id = cID(KTCORE_TYPEID_Club, 41);
    // The chairman takes the club's own item index, 41, under another type; a null club gives an
    // empty ID.
    EXPECT_EQ(Get_Chairman_ID_Of(&club), cID(KTCORE_TYPEID_Chairman, 41));
    EXPECT_EQ(Get_Chairman_ID_Of(nullptr), cID());
    EXPECT_EQ(Get_League_ID_Of(7), cID(KTCORE_TYPEID_League, 7));
}

TEST_F(CoreHelpers, RemovingFromACountedList) {
    cBPC_Filter<int32_t> list;
    ASSERT_TRUE(list.Allocate(nullptr, 5));
    for (int32_t v : {4, 9, 4, 7}) list.Add(v);
    EXPECT_EQ(Int_List_Remove(4, &list), 1);  // the first occurrence only
    // From 4, 9, 4, 7 the first 4 goes and the rest move down one place in order, leaving the
    // second 4 at index 1 and zeros behind.
    EXPECT_EQ(Items(list), (std::vector<int32_t>{9, 4, 7, 0, 0}));
    EXPECT_EQ(list.GetCount(), 3);
    // A value that is not in the list returns 0 and changes nothing, as the next removal's result
    // shows.
    EXPECT_EQ(Int_List_Remove(5, &list), 0);
    EXPECT_EQ(Int_List_Remove(7, &list), 1);
    EXPECT_EQ(Items(list), (std::vector<int32_t>{9, 4, 0, 0, 0}));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(Int_List_Remove(0, nullptr), 0);
    // Never allocated, so it has no entries to search, even for 0, the value that vacated entries
    // hold.
    cBPC_Filter<int32_t> empty;
    EXPECT_EQ(Int_List_Remove(0, &empty), 0);
}

TEST_F(CoreHelpers, RemovingAtAnIndex) {
    cBPC_Filter<cID> list;
    // Four places for three items: index 3 is valid but empty, and 4 is the first index out of
    // range.
    ASSERT_TRUE(list.Allocate(nullptr, 4));
    for (uint16_t i : {3, 5, 8}) list.Add(cID(KTCORE_TYPEID_Player, i));
    EXPECT_TRUE(list.Remove_At(0));
    EXPECT_EQ(list.GetAt(0), cID(KTCORE_TYPEID_Player, 5));
    EXPECT_EQ(list.GetAt(1), cID(KTCORE_TYPEID_Player, 8));
    EXPECT_EQ(list.GetAt(2), cID());
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_FALSE(list.Remove_At(3));  // an empty entry
    EXPECT_EQ(list.GetCount(), 2);
    // Set up just before the two out-of-range calls, whose debug message is checked below. The
    // empty entry above only returns false.
    DebugCapture capture;
    EXPECT_FALSE(list.Remove_At(4));
    EXPECT_FALSE(list.Remove_At(-1));
    EXPECT_TRUE(capture.Has("Filter Index Error - Setting"));
    EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(CoreHelpers, RandomTableRowIsAnAcceptedRowAndTheSameEachCall) {
    std::vector<fixtures::Record> records;
    // Only rows divisible by 5 carry both names.
    for (int32_t id = 1; id <= 40; ++id) records.push_back({id, {0, 0, id % 5 == 0 ? 1u : 0u, 2}});
    const std::string image = fixtures::MSA("Managers", 24, records);
    cBPC_MSA_Persons& managers = BPC_MSA_Managers();
    ASSERT_EQ(managers.LoadFromMemory(fixtures::Bytes(image), image.size()), BPC_ERR_OK);
    managers.SetAccept(BPC_MSA_HasBothNames);
    const int32_t row = Pick_Random_Table_Record();
    // Row 0 is the answer for "none found", so a real pick must be above it.
    EXPECT_GT(row, 0);
    EXPECT_LT(row, managers.GetCount());
    // Takes the row number to be the record's id, so a multiple of 5 shows that the accept rule
    // was applied.
    EXPECT_EQ(row % 5, 0);
    EXPECT_EQ(Pick_Random_Table_Record(), row);

    // With every row refused the pick must end and give 0 rather than search on.
    managers.SetAccept([](const cBPC_MSA_PersonRecord*) { return false; });
    EXPECT_EQ(Pick_Random_Table_Record(), 0);

    // A table without rows past the first has none to give.
    const std::string single = fixtures::MSA("Managers", 24, {{1, {0, 0, 1, 2}}});
    ASSERT_EQ(managers.LoadFromMemory(fixtures::Bytes(single), single.size()), BPC_ERR_OK);
    // Lifts the rule that refuses everything, so the 0 below comes from the lack of rows and not
    // from the filter.
    managers.SetAccept(nullptr);
    EXPECT_EQ(Pick_Random_Table_Record(), 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
