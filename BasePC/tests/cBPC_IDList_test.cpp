/** @file cBPC_IDList_test.cpp IDs of the list type, capacity, ownership and look-up of ID-list entries. */
#include <gtest/gtest.h>

#include "cBPC_Error.h"
#include "cBPC_IDList.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
int32_t g_alive = 0;
struct Section {
    Section() { ++g_alive; }
    ~Section() { --g_alive; }
    int32_t value = 0;
};
}  // namespace

TEST(IDList, HandsOutIDsOfTypeTwoFiftyFive) {
    BPC_Error().ResetForTests();
    g_alive = 0;
    {
        cBPC_IDList<Section> list;
        Section* early = new Section;
        EXPECT_EQ(list.Add(early), cID());  // not initialised: refused, and the caller keeps it
        EXPECT_EQ(list.New(), nullptr);
        delete early;
        EXPECT_EQ(g_alive, 0);
        ASSERT_EQ(list.Initialise(), BPC_ERR_OK);
        EXPECT_EQ(list.GetType(), 255);
        for (int32_t i = 1; i <= 511; ++i) {
            const cID id = list.Add(new Section);
            ASSERT_EQ(id, cID(255, static_cast<uint16_t>(i)));
        }
        Section* extra = new Section;
        EXPECT_EQ(list.Add(extra), cID());  // the 512th
        delete extra;
        EXPECT_EQ(list.New(), nullptr);  // full: the new entry is not kept
        EXPECT_EQ(g_alive, 511);
        EXPECT_EQ(list.Add(nullptr), cID());

        ASSERT_NE(list.GetEntry(cID(255, 7)), nullptr);
        EXPECT_EQ(list.GetEntry(cID(254, 7)), nullptr);
        EXPECT_EQ(list.GetEntry(cID(255, 0)), nullptr);
        EXPECT_EQ(list.GetEntry(cID(255, 512)), nullptr);

        list.DeleteAll();
        EXPECT_EQ(g_alive, 0);
        Section* made = list.New();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(list.GetEntry(cID(255, 1)), made);
        list.Initialise();  // re-initialising frees what it held
        EXPECT_EQ(g_alive, 0);
        list.New();
        list.New();
    }
    EXPECT_EQ(g_alive, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
