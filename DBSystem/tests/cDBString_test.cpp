/** @file cDBString_test.cpp Name handles: the overlay link through the global database and the save record. */
#include <gtest/gtest.h>

#include <cstring>

#include "cBPC_Error.h"
#include "cDBString.h"
#include "cDBSystem.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
constexpr cID kClubID(12, 7);
}  // namespace

TEST(DBString, HandleAndSaveRecord) {
    BPC_Error().ResetForTests();
    cDBString name;
    EXPECT_EQ(name.GetOverlayIndex(), -1);
    EXPECT_EQ(name.GetStringIndex(), 0);
    EXPECT_FALSE(name.HasOverlay());
    EXPECT_EQ(name.GetOverlayText(), nullptr);

    name.SetStringIndex(0x01020304);
    name.SetOverlayIndex(-2);
    uint8_t record[cDBString::SAVE_SIZE];
    name.Serialise_Out(record);
    const uint8_t expected[8] = {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(record, expected, 8));
    cDBString back;
    back.Serialise_In(record);
    EXPECT_EQ(back.GetStringIndex(), 0x01020304);
    EXPECT_EQ(back.GetOverlayIndex(), -2);
    EXPECT_EQ(back.GetChecksum(), name.GetChecksum());
    back.Reset();
    EXPECT_EQ(back.GetOverlayIndex(), -1);
    EXPECT_EQ(back.GetStringIndex(), 0);

    cDBSystem& global = DB_System();
    global.Clear();
    cDBString linked;
    linked.SetOverlayIndex(0);
    EXPECT_FALSE(linked.HasOverlay());  // no entries
    global.SetOverlayEntry(kClubID, 1, "Global Name");
    EXPECT_TRUE(linked.HasOverlay());
    EXPECT_STREQ(linked.GetOverlayText(), "Global Name");
    linked.SetOverlayIndex(1);
    EXPECT_FALSE(linked.HasOverlay());
    EXPECT_EQ(linked.GetOverlayText(), nullptr);
    global.Clear();
}

}  // namespace KT_UNITY_FILE
}  // namespace
