/** @file cID_test.cpp Typed IDs: the two halves and the person and character predicates. */
#include <gtest/gtest.h>

#include "BPC_TypeIDs.h"
#include "cID.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

TEST(cID, HalvesAndValue) {
    cID id(7003, 42);
    EXPECT_EQ(id.GetValue(), (7003u << 16) | 42u);
    EXPECT_EQ(id.GetTypeIndex(), 7003);
    EXPECT_EQ(id.GetItemIndex(), 42);
    id.SetItemIndex(0xFFFF);
    EXPECT_EQ(id.GetTypeIndex(), 7003);
    id.SetTypeIndex(1);
    EXPECT_EQ(id.GetValue(), 0x0001FFFFu);
    EXPECT_EQ(cID::FromValue(0xABCD1234u), cID(0xABCD, 0x1234));
    id.Clear();
    EXPECT_EQ(id.GetValue(), 0u);
    EXPECT_EQ(cID().GetValue(), 0u);
    cID ids[3];
    for (const cID& each : ids) EXPECT_EQ(each.GetValue(), 0u);
}

TEST(cID, Predicates) {
    // The predicates compare through the type-index variables, so give them their registered values.
    struct Saved {
        uint16_t* var;
        uint16_t value;
    };
    const Saved types[] = {{&KTCORE_TYPEID_Person, 7002},  {&KTCORE_TYPEID_Player, 7003},
                           {&KTCORE_TYPEID_Manager, 7004}, {&KTCORE_TYPEID_AssManager, 7005},
                           {&KTCORE_TYPEID_Scout, 7006},   {&KTCORE_TYPEID_Coach, 7007},
                           {&KTCORE_TYPEID_Physio, 7008},  {&KTCORE_TYPEID_GoalKeeperTrainer, 7010},
                           {&KTCORE_TYPEID_User, 7022},    {&KTCORE_TYPEID_ComManager, 7025},
                           {&KTCORE_TYPEID_Club, 7014}};
    for (const Saved& t : types) *t.var = t.value;

    const struct {
        cID id;
        bool valid, person, character;
    } cases[] = {
        {cID(7003, 5), true, true, true},    // player
        {cID(7004, 5), true, true, true},    // manager
        {cID(7022, 1), true, true, true},    // user
        {cID(7025, 9), true, true, true},    // commercial manager
        {cID(7002, 5), true, false, true},   // plain person: a character, not a person
        {cID(7005, 5), true, false, true},   // assistant manager
        {cID(7010, 5), true, false, true},   // goalkeeper trainer
        {cID(7014, 5), true, false, false},  // club
        {cID(7003, 0), false, false, false}, // no item
        {cID(0, 5), false, false, false},    // no type
        {cID(), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.GetValue());
        EXPECT_EQ(Is_Valid_ID(c.id), c.valid);
        EXPECT_EQ(Is_Person_ID(c.id), c.person);
        EXPECT_EQ(Is_Character_ID(c.id), c.character);
    }

    // Before registration every variable is 0 and nothing matches, not even an ID of type 0.
    for (const Saved& t : types) *t.var = 0;
    EXPECT_FALSE(Is_Person_ID(cID(7003, 5)));
    EXPECT_FALSE(Is_Character_ID(cID(0, 5)));
}

}  // namespace KT_UNITY_FILE
}  // namespace
