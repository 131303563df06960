/** @file cKT_NG_Physio_test.cpp The physio: treatment slots, healing, squad routines, the history ring and his save record. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "KT_SaveHarness.h"
#include "KT_StaffWorld.h"
#include "TextFixtures.h"
#include "cKT_CV.h"
#include "cKT_Skill.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace staff_test;

namespace {

constexpr int32_t LONG_INJURY = 1;  // a kind of the table with a physio skill

// The base world is extended with sixteen physio skills, keys 34 to 49, and a medical centre at
// level 2, without which the physio's day does no work.
class PhysioWorld : public StaffCommon {
protected:
    void SetUp() override {
        StaffCommon::SetUp();
        for (int32_t key = 34; key <= 49; ++key) Add_Skill(key, cKT_Skill::FLAG_PHYSIOS);
        centres.levels[KT_STAFF_PHYSIO] = 2;
    }
    cKT_NG_Physio& Physio_At(cKT_Club& club) {
        cKT_NG_Physio& physio = Physio(1);
        physio.Set_Experience(300000.0f);
        // These are EXPECT and not ASSERT because a fatal assertion returns without a value, which
        // a function that returns a reference cannot do. Assign_CV comes first since the work
        // record exists only with a CV.
        EXPECT_EQ(physio.Assign_CV(), 1);
        EXPECT_NE(physio.Get_Work(), nullptr);
        physio.Set_Club_ID(club.id);
        // The link is made from both ends: the physio knows his club, and the club's staff names
        // him.
        club.staff.physio = cID(KTCORE_TYPEID_Physio, 1);
        return physio;
    }
    // Only the time left differs between tests. The start of 1000 is fixed, and together with the
    // player it is the key under which the injury is later found in the history.
    static void Injure(cKT_Player& player, float remaining) {
        cKT_Injury& injury = player.Get_Injury();
        injury.kind = LONG_INJURY;
        injury.start = 1000;
        injury.duration = 200000;
        injury.remaining = remaining;
    }
    static sKT_Physio_Slot Slot(int32_t kind, cID target = cID()) {
        sKT_Physio_Slot slot;
        slot.kind = kind;
        slot.target = target;
        return slot;
    }
};

// For the first case e = 0.4 and d = 0.8 / 1, so (1.2 / 4 + 1) x 1440 = 1872. In the second the
// capacity of 2 is shared by two slots: (1 + 1) / 4 + 1 = 1.5, which gives 2160. Even with no
// rating and no capacity a full day of 1440 minutes heals.
TEST_F(PhysioWorld, TreatmentHealsByEffectivenessAndBudget) {
    // Not yet assessed: the effectiveness is the club's rating over 100; the budget the centre's capacity over
    // the used slots. Healing minutes = ((e + d) / 4 + 1) x 1440.
    const struct {
        const char* what;
        uint8_t rating;
        float capacity;
        int32_t routines;  // other used slots
        float healed;
    } cases[] = {
        {"rating 40, capacity 0.8, one slot", 40, 0.8f, 0, 1872.0f},
        {"full rating, capacity 2 shared by two", 100, 2.0f, 1, 2160.0f},
        {"rating 0, no capacity", 0, 0.0f, 0, 1440.0f},
        {"rating 50, capacity 3 over three", 50, 3.0f, 2, 1980.0f},
    };
    for (const auto& c : cases) {
        cKT_Club& club = User_Club();
        club.rating = c.rating;
        cKT_Player& player = Squad_Player(club, 1, 1);
        Injure(player, 100000.0f);
        cKT_NG_Physio& physio = Physio_At(club);
        centres.capacity = c.capacity;
        // A slot number of -1 asks for the first free slot. The ID handed back counts from 1, so
        // slot 0 is answered as task 1.
        ASSERT_EQ(physio.Assign_Slot(-1, Slot(1, player.Get_Person_ID())), cID(KTCORE_TYPEID_PhysioTask, 1));
        // Routines of kind 3 leave the players alone; they are here only to take their share of
        // the centre's capacity.
        for (int32_t r = 0; r < c.routines; ++r) physio.Assign_Slot(-1, Slot(3));
        physio.Run_Slots();
        // Near 100000 a float moves in steps of about 0.008, so the difference is compared with a
        // tolerance rather than exactly.
        EXPECT_NEAR(100000.0f - player.Get_Injury().remaining, c.healed, 0.5f) << c.what;
        EXPECT_TRUE(player.Is_Under_Treatment()) << c.what;
        EXPECT_EQ(physio.Get_Work()->slots[0].days, 1) << c.what;
        EXPECT_EQ(physio.Get_Work()->slots[0].kind, 1) << c.what << ": not healed yet";
        // Fresh world for the next case.
        core->physios.Remove_Item(1);
        core->clubs.Remove_Item(USER_CLUB);
        core->users.Remove_Item(1);
        // current_user is a pointer of its own beside the list of users, so it is cleared by hand
        // when the user is removed.
        core->users.current_user = nullptr;
        players.clear();
        person_test::Registered().clear();
    }
}

TEST_F(PhysioWorld, AHealedPlayerEndsHisSlotWithAMessageAndAHistoryEntry) {
    cKT_Club& club = User_Club();
    club.rating = 60;
    cKT_Player& player = Squad_Player(club, 4, 1);
    // A day heals at least 1440 minutes, so with 100 left this injury is over within a single run.
    Injure(player, 100.0f);  // heals by other means before the day is out
    cKT_NG_Physio& physio = Physio_At(club);
    physio.Assign_Slot(-1, Slot(1, player.Get_Person_ID()));
    physio.Run_Slots();
    EXPECT_FALSE(player.Is_Injured());
    EXPECT_FALSE(player.Is_Under_Treatment());
    EXPECT_EQ(physio.Count_Used_Slots(), 0);
    // Ending the treatment empties the slot, sets its progress back to 0 and adds one to the count
    // of treated players; the injury goes into the history under its start.
    EXPECT_EQ(physio.Get_Work()->treated, 1);
    EXPECT_EQ(physio.Get_Work()->slots[0].progress, 0);
    EXPECT_NE(physio.Find_History(player.Get_Person_ID(), 1000).GetValue(), 0u);
    // The ending can be told by any of four message types. The test accepts whichever is chosen
    // but insists on exactly one.
    int32_t endings = 0;
    for (const auto& call : inbox.calls)
        if (call.type == 556 || call.type == 612 || call.type == 757 || call.type == 1682) ++endings;
    EXPECT_EQ(endings, 1);
}

// The ring needs only the work record, so this physio has no club. Entries are written at
// history_index, which steps on and returns to 0 after entry 99, while the IDs handed out run from
// 1 to 100.
TEST_F(PhysioWorld, TheHistoryRingWrapsAfterAHundredAndRefusesTheSameInjuryTwice) {
    cKT_NG_Physio& physio = Physio(2);
    physio.Set_Experience(300000.0f);
    ASSERT_EQ(physio.Assign_CV(), 1);
    cKT_Injury injury;
    for (uint16_t i = 0; i < 100; ++i) {
        injury.start = 5000u + i;
        EXPECT_EQ(physio.Add_History(person_test::Player(static_cast<uint16_t>(i + 1)), injury),
                  cID(KTCORE_TYPEID_PhysioHistory, static_cast<uint16_t>(i + 1)));
    }
    EXPECT_EQ(physio.Get_Work()->history_index, 0);
    // The injury still carries 5099, the start from the loop's last pass, which is the one stored
    // for player 100. The pair is already there, so a null ID comes back and the index stays at 0.
    EXPECT_EQ(physio.Add_History(person_test::Player(100), injury), cID()) << "the same player and start again";
    injury.start = 9999;
    EXPECT_EQ(physio.Add_History(person_test::Player(200), injury), cID(KTCORE_TYPEID_PhysioHistory, 1))
        << "entry 0 is written again";
    EXPECT_EQ(physio.Get_Work()->history_index, 1);
    EXPECT_EQ(physio.Find_History(person_test::Player(1), 5000).GetValue(), 0u) << "the oldest is gone";
    cBPC_Filter<cID> list;
    // The list goes by the start of the injury and not by place in the ring. Entry 1 now holds
    // start 9999 and comes first, followed by entry 100 with 5099.
    EXPECT_EQ(physio.List_History(&list), 100);
    EXPECT_EQ(list.GetAt(0), cID(KTCORE_TYPEID_PhysioHistory, 1)) << "latest start first";
    EXPECT_EQ(list.GetAt(1), cID(KTCORE_TYPEID_PhysioHistory, 100));
    EXPECT_EQ(physio.On_Person_Removed(person_test::Player(200)), 1);
    EXPECT_EQ(physio.Find_History(person_test::Player(200), 9999).GetValue(), 0u);
}

// Condition climbs towards 100, while fitness is drawn to 50 from either side. The step depends on
// the centre's capacity but is never below 1 while there is a way to go, and it stops at the limit
// instead of passing it.
TEST_F(PhysioWorld, SquadRoutinesHoldConditionAndFitnessToTheirLimits) {
    cKT_Club& club = User_Club();
    cKT_NG_Physio& physio = Physio_At(club);
    const struct {
        const char* what;
        int32_t kind;
        // Capacity 0 brings out the smallest step, as in 40 to 41. Capacity 50 makes the step
        // larger than the distance left, so the limit decides the result.
        float capacity;
        int32_t field;  // 1 condition, 22 fitness
        int32_t before, after;
    } cases[] = {
        {"condition below 100 rises at least 1", 4, 0.0f, 1, 40, 41},
        {"condition never past 100", 4, 50.0f, 1, 99, 100},
        {"fitness 49 with a large step ends at 50", 2, 50.0f, 22, 49, 50},
        {"fitness above 50 comes down to 50", 6, 50.0f, 22, 70, 50},
        {"fitness at 50 untouched", 2, 50.0f, 22, 50, 50},
        {"fitness moves at least 1", 2, 0.0f, 22, 30, 31},
        {"kind 3 leaves players alone", 3, 50.0f, 1, 40, 40},
    };
    for (const auto& c : cases) {
        players.clear();
        // The squad list is emptied along with the players, so that the club names only the player
        // made for this case.
        club.staff.squad.clear();
        cKT_Player& player = Squad_Player(club, 7, 9);
        for (int32_t t = 1; t <= 5; ++t) player.Set_Trait(t, 100);
        if (c.field == 1) {
            player.Set_Skill_Field_1(c.before);
        } else {
            player.Set_Skill_Field(22, c.before);
        }
        // A null target with kind 0 clears the lot. Routines never finish by themselves, so the
        // slot of the case before would otherwise go on working on the new player and take a share
        // of the capacity.
        physio.Clear_Slots(cID(), 0);
        physio.Assign_Slot(-1, Slot(c.kind));
        centres.capacity = c.capacity;
        physio.Run_Slots();
        EXPECT_EQ(c.field == 1 ? player.Get_Skill_Field_1() : player.Get_Skill_Field(22), c.after) << c.what;
        EXPECT_EQ(physio.Count_Used_Slots(), 1) << c.what << ": routines never finish";
    }
}

TEST_F(PhysioWorld, OnlyTheFirstUnassessedPlayerIsAssessedEachDay) {
    cKT_Club& club = User_Club();
    cKT_Player& first = Squad_Player(club, 1, 1);
    cKT_Player& second = Squad_Player(club, 2, 1);
    Injure(first, 50000.0f);
    Injure(second, 50000.0f);
    cKT_NG_Physio& physio = Physio_At(club);
    clubs.clubs[USER_CLUB].physio = &physio;  // the injury asks the clubs for the club's physio
    // One call assesses one player. The first is then marked as treated and is passed over, so the
    // second has to wait for the next call.
    physio.Assess_One();
    EXPECT_TRUE(first.Get_Injury().Is_Treated());
    EXPECT_FALSE(second.Get_Injury().Is_Treated());
    physio.Assess_One();
    EXPECT_TRUE(second.Get_Injury().Is_Treated());
}

TEST_F(PhysioWorld, SlotsAssignAndClearByTargetAndKind) {
    cKT_NG_Physio& physio = Physio(3);
    EXPECT_EQ(physio.Assign_Slot(-1, Slot(2)), cID()) << "no work record without a CV";
    physio.Set_Experience(300000.0f);
    ASSERT_EQ(physio.Assign_CV(), 1);
    const cID a = person_test::Player(1), b = person_test::Player(2);
    // The eight slots come out as kind 1 for player a in 0 and 4, kind 1 for player b in 2 and 6,
    // and kind 4 for player b in the four odd ones.
    for (int32_t i = 0; i < 8; ++i) physio.Assign_Slot(-1, Slot(i % 2 == 0 ? 1 : 4, i % 4 == 0 ? a : b));
    EXPECT_EQ(physio.First_Free_Slot(), -1);
    EXPECT_EQ(physio.Assign_Slot(-1, Slot(2)), cID()) << "all eight in use";
    // Slots run from 0 to 7, so a slot number of 8 is refused with a null ID, just as a full list
    // is.
    EXPECT_EQ(physio.Assign_Slot(8, Slot(2)), cID());
    // Target and kind must both match, so only slots 0 and 4 are emptied and six stay in use.
    // Clearing kind 4 for any target then takes the four odd ones and leaves slots 2 and 6.
    physio.Clear_Slots(a, 1);
    EXPECT_EQ(physio.Count_Used_Slots(), 6);
    physio.Clear_Slots(cID(KTCORE_TYPEID_Club, 1), 4);  // not a player: any target
    EXPECT_EQ(physio.Count_Used_Slots(), 2);
    EXPECT_EQ(physio.First_Free_Slot(), 0);
    physio.Clear_Slots(cID(), 0);
    EXPECT_EQ(physio.Count_Used_Slots(), 0);
    cBPC_Filter<cID> ids;
    // All slots are empty by now, so the list shows the slots his experience gives him and not
    // those in use.
    EXPECT_EQ(physio.List_Slot_IDs(&ids), physio.Get_Experience_Band());
    EXPECT_EQ(physio.Get_Rating_Cap(), 100);
    EXPECT_STREQ(Get_Staff_Slot_Text(9), "***NOT LOCALISED***");
    uint32_t icons[4];
    physio.Get_Slot_Icons(0, icons);
    EXPECT_EQ(icons[0], 207032u);
    EXPECT_EQ(icons[3], 75336u);
}

TEST_F(PhysioWorld, WithoutTheUsersMedicalCentreTheDayDoesNoWork) {
    cKT_Club& club = User_Club();
    club.rating = 50;
    cKT_Player& player = Squad_Player(club, 3, 1);
    Injure(player, 100000.0f);
    cKT_NG_Physio& physio = Physio_At(club);
    clubs.clubs[USER_CLUB].physio = &physio;
    physio.Assign_Slot(-1, Slot(1, player.Get_Person_ID()));
    centres.levels.clear();
    physio.Update();
    // The exact comparison is meant: without a centre nothing at all may be taken off the time
    // left.
    EXPECT_EQ(player.Get_Injury().remaining, 100000.0f);
    EXPECT_EQ(physio.Get_Work()->slots[0].days, 0);
    EXPECT_FALSE(player.Get_Injury().Is_Treated()) << "no assessment either";
    centres.levels[KT_STAFF_PHYSIO] = 1;
    // Treatment runs before the assessment, so on this first day the slot still works with the
    // club's rating. The assessment made afterwards counts from the next run.
    physio.Update();
    EXPECT_TRUE(player.Get_Injury().Is_Treated()) << "treated, then assessed";
    EXPECT_EQ(physio.Get_Work()->slots[0].days, 1);
    // Without a club the whole update is skipped, even though the centre is there and his slot is
    // still filled; the day count stays at 1.
    physio.Set_Club_ID(cID());
    physio.Update();
    EXPECT_EQ(physio.Get_Work()->slots[0].days, 1) << "no club: nothing after retirement";
}

// The PHYSIO record with and without his work, and damaged records.
TEST_F(PhysioWorld, CountersAtTheirTopStayThereThroughTheDay) {
    cKT_Club& club = User_Club();
    club.rating = 60;
    cKT_Player& long_injured = Squad_Player(club, 4, 1);
    cKT_Player& nearly_fit = Squad_Player(club, 5, 1);
    Injure(long_injured, 100000.0f);
    Injure(nearly_fit, 100.0f);
    cKT_NG_Physio& physio = Physio_At(club);
    physio.Assign_Slot(-1, Slot(1, long_injured.Get_Person_ID()));
    physio.Assign_Slot(-1, Slot(1, nearly_fit.Get_Person_ID()));
    // As a save may bring them: a record takes any count that is not negative.
    physio.Get_Work()->slots[0].days = INT32_MAX;
    physio.Get_Work()->slots[1].days = INT32_MAX;
    physio.Get_Work()->treated = INT32_MAX;
    // Both counters are pushed by this one run: the long injury adds a day to slot 0, and the
    // nearly healed player ends his treatment and adds to treated.
    physio.Run_Slots();
    EXPECT_FALSE(nearly_fit.Is_Injured());
    EXPECT_EQ(physio.Get_Work()->treated, INT32_MAX);
    EXPECT_EQ(physio.Get_Work()->slots[0].days, INT32_MAX);
    EXPECT_EQ(physio.Get_Work()->slots[0].kind, 1);
}

class PhysioRecord : public PhysioWorld {
protected:
    // He gets a value in each part of the record: two slots, progress, days, the treated count, a
    // history that has wrapped, the flags and a weekly value. A part lost on the way through a
    // save then shows.
    cKT_NG_Physio& Worked_Physio(uint16_t index) {
        cKT_NG_Physio& physio = Physio(index);
        physio.Set_Experience(300000.0f);
        EXPECT_EQ(physio.Assign_CV(), 1);
        cKT_NG_Physio_Data& w = *physio.Get_Work();
        physio.Assign_Slot(-1, Slot(1, person_test::Player(5)));
        // Slot 3 is named outright, so slots 1 and 2 stay empty and the record has a gap in the
        // middle.
        physio.Assign_Slot(3, Slot(6));
        w.slots[0].progress = 42;
        w.slots[0].days = 9;
        w.treated = 17;
        cKT_Injury injury;
        injury.kind = 3;
        injury.start = 777;
        injury.remaining = 12.0f;
        // With 103 entries in a ring of 100 the last three overwrite entries 0 to 2, and the index
        // ends at 3. Only seven players take turns, so the start moves on each time to keep an
        // entry from being refused as the same injury.
        for (int32_t i = 0; i < 103; ++i) {
            injury.start = 777u + static_cast<uint32_t>(i);
            physio.Add_History(person_test::Player(static_cast<uint16_t>(i % 7 + 1)), injury);
        }
        w.work_flags = 5;
        w.condition_week.Add(61.0f);
        return physio;
    }
    kt_test::SaveHarness harness;
};

TEST_F(PhysioRecord, RoundTripsWithAndWithoutHisWork) {
    cKT_NG_Physio& worked = Worked_Physio(4);
    // This physio never gets a CV and so has no work record. He must come back from the load that
    // way, with a null pointer and not an empty record.
    cKT_NG_Physio& idle = Physio(8);
    ASSERT_EQ(harness.Save([&] { return core->physios.Save_Block(); }), BPC_ERR_OK);
    cKT_NG_Physio_System loaded;
    harness.Load([&] { return loaded.Load_Block(); });
    ASSERT_EQ(kt_test::g_load_result, BPC_ERR_OK);
    ASSERT_EQ(loaded.GetCount(), 2);
    const cKT_NG_Physio_Data* a = worked.Get_Work();
    const cKT_NG_Physio_Data* b = loaded.Item_At(4)->Get_Work();
    ASSERT_NE(b, nullptr);
    // The loaded physio belongs to a system of his own, so each field is compared with the one
    // still living in the world that was saved.
    for (int32_t i = 0; i < cKT_NG_Physio_Data::SLOTS; ++i) {
        EXPECT_EQ(b->slots[i].id, a->slots[i].id);
        EXPECT_EQ(b->slots[i].kind, a->slots[i].kind);
        EXPECT_EQ(b->slots[i].target, a->slots[i].target);
        EXPECT_EQ(b->slots[i].progress, a->slots[i].progress);
        EXPECT_EQ(b->slots[i].days, a->slots[i].days);
    }
    EXPECT_EQ(b->word_b, a->word_b);
    EXPECT_EQ(b->treated, 17);
    EXPECT_EQ(b->history_index, 3);
    for (int32_t i = 0; i < cKT_NG_Physio_Data::HISTORY; ++i) {
        EXPECT_EQ(b->history[i].player, a->history[i].player);
        EXPECT_EQ(b->history[i].injury.start, a->history[i].injury.start);
    }
    EXPECT_EQ(b->work_flags, 5u);
    EXPECT_EQ(b->condition_week.Get_Count(), a->condition_week.Get_Count());
    EXPECT_EQ(loaded.Item_At(8)->Get_Work(), nullptr);
    EXPECT_EQ(loaded.Item_At(8)->Get_Person_ID(), idle.Get_Person_ID());
}

TEST_F(PhysioRecord, DamagedRecordsAreRefusedAndLeaveHimReset) {
    cKT_NG_Physio& physio = Worked_Physio(6);
    uint8_t good[cKT_NG_Physio::SAVE_RECORD_SIZE];
    physio.Release_CV();  // the record then carries no history to read
    physio.Assign_Slot(-1, Slot(2));
    harness.Save([&] { return physio.Serialise_Out(good); });
    // Without a CV he has no work to save: put a work record in by hand.
    BPC_PutU32(good + cKT_NG_Physio::FLAGS_OFFSET, cKT_NG_Physio::SAVED_WORK_RECORD);
    cKT_Weekly_History week;
    week.Start(1, 1);
    // The three weekly records follow one another from offset 4280, 488 bytes each, so they start
    // at 4280, 4768 and 5256. Each gets a properly started week.
    for (int32_t w = 0; w < 3; ++w) week.Serialise_Out(good + 4280 + w * cKT_Weekly_History::RECORD_SIZE);
    {
        // The undamaged record has to load first. Only then can each refusal below be put down to
        // the one field that was changed.
        cKT_NG_Physio back;
        BPC_Error().ResetForTests();
        EXPECT_EQ(back.Serialise_In(good), BPC_ERR_OK);
        EXPECT_NE(back.Get_Work(), nullptr);
    }
    const struct {
        const char* what;
        // Eight slots of 24 bytes start at 0, with progress at +0, kind at +12 and days at +20.
        // The treated count is at 200, a hundred history entries of 40 bytes follow from 204, and
        // the index sits at 204 + 4000 = 4204.
        int32_t offset;
        // Values are written as raw bits. 0xFFFFFFFF reads back as -1 in a signed field; as floats
        // 0x7FC00000 is not a number, 0xBF800000 is -1 and 0x7F800000 is infinity.
        uint32_t value;
        int32_t error;
    } cases[] = {
        {"check word", cKT_NG_Physio::CHECK_OFFSET, 3455, BPC_ERR_SS_BAD_SECTION},
        {"slot kind 8", 24 * 2 + 12, 8, BPC_ERR_SS_CORRUPT_LOAD},
        {"negative slot kind", 24 * 7 + 12, 0xFFFFFFFFu, BPC_ERR_SS_CORRUPT_LOAD},
        {"progress 101", 24 * 1, 101, BPC_ERR_SS_CORRUPT_LOAD},
        {"history index 100", 4204, 100, BPC_ERR_SS_CORRUPT_LOAD},
        {"negative history index", 4204, 0x80000000u, BPC_ERR_SS_CORRUPT_LOAD},
        {"negative days of a slot", 24 * 3 + 20, 0xFFFFFFFFu, BPC_ERR_SS_CORRUPT_LOAD},
        {"negative treated count", 200, 0x80000000u, BPC_ERR_SS_CORRUPT_LOAD},
        {"a weekly record past its slots", 4280 + 488 * 2 + 484, 53, BPC_ERR_SS_CORRUPT_LOAD},
        {"an injury time that is no number", 204 + 40 * 3 + 8 + 24, 0x7FC00000u, BPC_ERR_SS_CORRUPT_LOAD},
        {"a negative injury time", 204 + 8 + 24, 0xBF800000u, BPC_ERR_SS_CORRUPT_LOAD},
        {"an infinite weekly value", 4280 + 488 + 480, 0x7F800000u, BPC_ERR_SS_CORRUPT_LOAD},
    };
    for (const auto& c : cases) {
        uint8_t record[cKT_NG_Physio::SAVE_RECORD_SIZE];
        std::copy(std::begin(good), std::end(good), record);
        // Progress is a single byte. Writing four bytes there would change its neighbours too, and
        // the refusal could then come from one of them.
        if (c.offset == 24 * 1) {
            record[c.offset] = static_cast<uint8_t>(c.value);
        } else {
            BPC_PutU32(record + c.offset, c.value);
        }
        BPC_Error().ResetForTests();
        cKT_NG_Physio back;
        back.Set_Experience(300000.0f);
        // He is given a CV and a work record before the load, so the null pointers afterwards show
        // that the refusal took them away and did not merely fail to make new ones.
        ASSERT_EQ(back.Assign_CV(), 1);
        EXPECT_EQ(back.Serialise_In(record), c.error) << c.what;
        EXPECT_EQ(back.Get_Work(), nullptr) << c.what;
        EXPECT_EQ(back.Get_CV(), nullptr) << c.what;
    }
}

TEST_F(PhysioRecord, SeededMutationsOfTheBlockAreRefusedOrWellFormed) {
    // The body of the block is built by hand in the order it is read: each physio's record with
    // his CV record straight after it.
    std::string records;
    for (uint16_t index : {2, 3}) {
        cKT_NG_Physio& physio = Worked_Physio(index);
        uint8_t record[cKT_NG_Physio::SAVE_RECORD_SIZE];
        harness.Save([&] { return physio.Serialise_Out(record); });
        records.append(reinterpret_cast<const char*>(record), sizeof record);
        uint8_t cv[cKT_CV::RECORD_SIZE];
        physio.Get_CV()->Serialise_Out(cv);
        records.append(reinterpret_cast<const char*>(cv), sizeof cv);
    }
    // A changed block may be refused or may still load. The check looks at what did load, and
    // round goes into each message so that a failing change can be found again.
    Mutate_Block<cKT_NG_Physio_System>(harness, "PHYSIO", records, 5121, [](const cKT_NG_Physio_System& back, int32_t round) {
        for (int32_t line = 1; line < back.GetCapacity(); ++line) {
            const cKT_NG_Physio* physio = back.Item_At(line);
            // A physio may be absent after a change, or come back without his work; neither is an
            // error here.
            if (physio == nullptr || physio->Get_Work() == nullptr) continue;
            const cKT_NG_Physio_Data& w = *physio->Get_Work();
            EXPECT_GE(w.history_index, 0) << round;
            // The next history entry is written at this index, so a value outside 0 to 99 would
            // reach past the ring.
            EXPECT_LT(w.history_index, cKT_NG_Physio_Data::HISTORY) << round;
            for (const sKT_Physio_Slot& slot : w.slots) {
                EXPECT_GE(slot.kind, 0) << round;
                EXPECT_LT(slot.kind, cKT_NG_Physio_Data::KINDS) << round;
                EXPECT_LE(slot.progress, 100) << round;
            }
        }
    });
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
