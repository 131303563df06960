/** @file cKT_NG_Club_Facilities_test.cpp The user's club's facilities: the board's approval, their day's messages and the stadium link. */
#include <gtest/gtest.h>

#include <vector>

#include "KT_FacilityWorld.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace facility_test;

namespace {

// Follows the facilities of the user's club from a requested change to its end. Start_Change sets
// the target, Request_Approval puts it to the board, and Process moves it on day by day, asking
// the board on the way where the facility needs it. The tests set the club's balance, staff, crowd
// and dates directly, then compare result bits and the message types gathered in the inbox. Other
// tests cover repairs, the getters for the user's facilities, the catalogue on sale and the world
// stadium that a finished change resizes.
class ClubFacilities : public FacilityWorld {
protected:
    cID Coach() { return cID(KTCORE_TYPEID_Coach, 3); }
    cID Physio() { return cID(KTCORE_TYPEID_Physio, 4); }
    // The chairman's id carries the club's own index, and the board's answers are expected from
    // him.
    cID Chairman() { return cID(KTCORE_TYPEID_Chairman, CLUB); }
};

TEST_F(ClubFacilities, TheBoardRefusesByEachRuleInTurnAndTellsWhy) {
    enum Which { STADIUM, TRAINING, MEDICAL };
    struct Case {
        const char* what;
        Which which;
        int32_t target;
        // The wait between changes is 180 whole days: 179 is refused, 180 passes.
        int32_t days_since_change;
        int32_t band;  // the coach's or physio's; 0: none at the club
        // The board counts a quarter on top of the balance: 800000 becomes 1000000 and reaches the
        // price, while 799999 stays just below it.
        int32_t balance;
        // The ground has 21000 places and 80 % of that is 16800, so 16799 is refused and 16800
        // passes.
        int64_t attendance;  // -1: no league row
        int32_t approved;
        int32_t message;  // 0: none
    } cases[] = {
        {"179 days after the last change", STADIUM, 7, 179, 0, 9000000, 30000, 0, 1827},
        {"180 days after it", STADIUM, 7, 180, 0, 9000000, 30000, 1, 751},
        {"coach of band 5 for a level-6 target", TRAINING, 3, 400, 5, 90000000, -1, 0, 1839},
        {"no coach", TRAINING, 2, 400, 0, 90000000, -1, 0, 1839},
        {"a quarter more than the balance reaches the price", TRAINING, 3, 400, 6, 800000, -1, 1, 745},
        {"one short of the price", MEDICAL, 4, 400, 3, 799999, -1, 0, 742},
        {"physio of the target's level", MEDICAL, 4, 400, 3, 800000, -1, 1, 739},
        {"stadium money short", STADIUM, 7, 400, 0, 2399999, 30000, 0, 1824},
        {"crowd below 80 % of the ground", STADIUM, 7, 400, 0, 9000000, 16799, 0, 754},
        {"crowd of 80 %", STADIUM, 7, 400, 0, 9000000, 16800, 1, 751},
    };
    for (const Case& c : cases) {
        // The three facilities are of different types, so each branch is cast to the common base
        // to give the conditional one type.
        cKT_NG_Club_Facility* facility = c.which == STADIUM    ? static_cast<cKT_NG_Club_Facility*>(&facilities().stadium)
                                         : c.which == TRAINING ? static_cast<cKT_NG_Club_Facility*>(&facilities().training_centre)
                                                               : static_cast<cKT_NG_Club_Facility*>(&facilities().medical_centre);
        // Clears the change left by an earlier case on the same facility, so each case starts its
        // own.
        facility->Cancel_Change();
        ASSERT_EQ(facility->Start_Change(c.target), 1) << c.what;
        // Set after Start_Change, so the wait is measured from the date of the case.
        facility->last_finished = Now() - static_cast<KT_GameTime>(c.days_since_change) * KT_MINUTES_PER_DAY;
        // One band serves both posts, and 0 leaves both empty; each case looks at one of them at
        // most.
        club().staff.coach = c.band != 0 ? Coach() : cID();
        club().staff.physio = c.band != 0 ? Physio() : cID();
        staff.bands = {{Coach().GetValue(), c.band}, {Physio().GetValue(), c.band}};
        club().balance = c.balance;
        staff.attendance = c.attendance;
        // Emptied for each case, so the comparisons below see only this request's answer.
        inbox.types.clear();
        inbox.senders.clear();

        EXPECT_EQ(facility->Request_Approval(), c.approved) << c.what;
        EXPECT_EQ(facility->Is_Approved(), c.approved == 1) << c.what;
        // Exactly one message is expected even when refused, so the board stops at the first rule
        // that fails.
        EXPECT_EQ(inbox.types, std::vector<int32_t>{c.message}) << c.what;
        EXPECT_EQ(inbox.senders, std::vector<cID>{Chairman()}) << c.what;
    }
}

TEST_F(ClubFacilities, WithoutALeagueRowTheFanBaseStandsForTheCrowd) {
    cKT_NG_Stadium& stadium = facilities().stadium;
    ASSERT_EQ(stadium.Start_Change(7), 1);
    stadium.last_finished = 0;
    club().support = 16000;  // the top division draws all of it
    club().Set_Division(1);
    // 16000 supporters are fewer than the 16800 the ground asks for, so the request fails on the
    // crowd and gives the same message as a low attendance.
    ASSERT_EQ(club().Get_Effective_Fan_Base(), 16000u);
    EXPECT_EQ(stadium.Request_Approval(), 0);
    EXPECT_EQ(inbox.types, std::vector<int32_t>{754});
}

TEST_F(ClubFacilities, WithoutAUserNoChangeIsApprovedAndNothingIsSaid) {
    cKT_NG_Training_Centre centre;
    ASSERT_EQ(centre.Set_Up_From_Catalogue(1, club().id), 1);
    ASSERT_EQ(centre.Start_Change(2), 1);
    // The user loses his club only after the change has started, so the refusal comes from the
    // approval and not from Start_Change.
    user().Set_Club(cID());
    EXPECT_EQ(centre.Request_Approval(), 0);
    EXPECT_TRUE(inbox.types.empty());
    EXPECT_EQ(Get_User_Training_Centre(), nullptr);
}

TEST_F(ClubFacilities, AnUnapprovedChangeIsCancelledOnItsFirstDay) {
    cKT_NG_Training_Centre& centre = facilities().training_centre;
    ASSERT_EQ(centre.Start_Change(3), 1);  // no coach: refused
    // No approval is asked for by hand here; the first day's Process does it. It still reports a
    // change under way although the refusal has just cancelled it.
    const int32_t result = centre.Process(Now() + KT_MINUTES_PER_DAY);
    EXPECT_NE(result & cKT_NG_Base::RESULT_CHANGING, 0);
    EXPECT_FALSE(centre.Is_Change_Pending());
    EXPECT_EQ(centre.target, cID());
    EXPECT_EQ(inbox.types, std::vector<int32_t>{1839});
}

TEST_F(ClubFacilities, TheBusinessCentresChangeRunsToItsEndWithoutTheBoard) {
    cKT_NG_Business_Centre& centre = facilities().business_centre;
    // An empty account would fail the money rule, so a finished change shows that the board was
    // not asked.
    club().balance = 0;
    ASSERT_EQ(centre.Start_Change(5), 1);
    const KT_GameTime end = centre.end_time;
    // Stops short of the end, so the completing call below is made at exactly the end time.
    for (KT_GameTime t = Now() + KT_MINUTES_PER_DAY; t < end; t += KT_MINUTES_PER_DAY) {
        ASSERT_NE(centre.Process(t) & cKT_NG_Base::RESULT_CHANGING, 0);
    }
    EXPECT_NE(centre.Process(end) & cKT_NG_Base::RESULT_CHANGE_COMPLETE, 0);
    EXPECT_TRUE(inbox.types.empty());
}

TEST_F(ClubFacilities, ACompletedStadiumChangeResizesTheWorldStadiumAndFlagsTheUser) {
    cKT_NG_Stadium& stadium = facilities().stadium;
    EXPECT_EQ(stadium.catalogue_index, 6) << "the entry nearest 21,000 places";
    EXPECT_EQ(stadium.capacity, 21000);
    EXPECT_EQ(stadium.owner, club().id);
    // 20000 is above the 16800 needed, so the crowd rule passes.
    staff.attendance = 20000;
    ASSERT_EQ(stadium.Start_Change(7), 1);
    const KT_GameTime end = stadium.end_time;
    // The first day brings the approval; without it the change would be cancelled here.
    EXPECT_NE(stadium.Process(Now() + KT_MINUTES_PER_DAY) & cKT_NG_Base::RESULT_CHANGING, 0);
    EXPECT_TRUE(stadium.Is_Approved());
    // Drops the approval message, so only the one for completion is left to compare.
    inbox.types.clear();
    EXPECT_NE(stadium.Process(end) & cKT_NG_Base::RESULT_CHANGE_COMPLETE, 0);
    EXPECT_EQ(inbox.types, std::vector<int32_t>{1833});
    // The new size has reached the stadium in the world's list too, not just the club's facility.
    EXPECT_EQ(core().stadiums.Get(GROUND)->Get_Capacity(), 35000u);
    EXPECT_EQ(stadium.Get_Level(), 4);
    EXPECT_NE(user().flags & (1u << 18), 0u);
    // Approval belongs to one change and ends with it; the next has to be asked for again.
    EXPECT_FALSE(stadium.Is_Approved());
}

TEST_F(ClubFacilities, RepairAndDecayAreToldOnceUntilRepaired) {
    cKT_NG_Medical_Centre& centre = facilities().medical_centre;
    centre.wear = 0.05f;
    centre.condition = 0.45f;
    std::vector<int32_t> results;
    // The time stays the same, so it is the calls that count as days here. Each one reports the
    // need for repair, but only the first sends a message.
    for (int day = 0; day < 3; ++day) results.push_back(centre.Process(Now()));
    for (int32_t r : results) EXPECT_NE(r & cKT_NG_Base::RESULT_NEEDS_REPAIR, 0);
    EXPECT_EQ(inbox.types, std::vector<int32_t>{3208});
    EXPECT_TRUE(centre.Is_Repair_Warned());
    ASSERT_EQ(centre.Start_Work(), 1);
    int32_t result = 0;
    // The limit of ten days ends the loop if the repair never completes; the message check below
    // would then fail.
    for (int day = 0; day < 10 && (result & cKT_NG_Base::RESULT_REPAIR_COMPLETE) == 0; ++day)
        result = centre.Process(Now());
    EXPECT_EQ(inbox.types, (std::vector<int32_t>{3208, 1810}));
    // With the mark gone, a later decay can be told again.
    EXPECT_FALSE(centre.Is_Repair_Warned());
}

TEST_F(ClubFacilities, TheUsersFacilitiesAnswerOnlyWhileHeHasAClub) {
    EXPECT_EQ(Get_User_Stadium(), &facilities().stadium);
    EXPECT_EQ(Get_User_Training_Centre(), &facilities().training_centre);
    EXPECT_EQ(Get_User_Medical_Centre(), &facilities().medical_centre);
    EXPECT_EQ(Get_User_Business_Centre(), &facilities().business_centre);
    // The accounts read the level value through the user's medical centre, so it falls to 0 once
    // he has no club.
    EXPECT_FLOAT_EQ(KT_Accounts_Services().Get_Medical_Level_Value(), facilities().medical_centre.Get_Level_Value(1));
    user().Set_Club(cID());
    EXPECT_EQ(Get_User_Stadium(), nullptr);
    EXPECT_EQ(Get_User_Business_Centre(), nullptr);
    EXPECT_FLOAT_EQ(KT_Accounts_Services().Get_Medical_Level_Value(), 0.0f);
}

TEST_F(ClubFacilities, TheCatalogueOnSaleLeavesOutTheUsersTrainingAndMedicalCentres) {
    // Reduces the list to catalogue indices, so each kind can be compared with plain numbers.
    auto on_sale = [&](uint32_t kind) {
        std::vector<cID> list;
        core().facilities.List_Available(list, kind, -1);
        std::vector<uint16_t> out;
        for (cID id : list) out.push_back(id.GetItemIndex());
        return out;
    };
    // Entry 1 is the one his training centre uses. It is back in the list below once he has no
    // club, as is entry 4 of kind 2.
    EXPECT_EQ(on_sale(1), (std::vector<uint16_t>{2, 3}));
    EXPECT_EQ(on_sale(2), (std::vector<uint16_t>{}));
    EXPECT_EQ(on_sale(3), (std::vector<uint16_t>{5}));
    user().Set_Club(cID());
    EXPECT_EQ(on_sale(1), (std::vector<uint16_t>{1, 2, 3})) << "without a club he holds nothing";
    EXPECT_EQ(on_sale(2), (std::vector<uint16_t>{4}));
}

TEST_F(ClubFacilities, TheScreensReadTheFiguresOfTheFacilitysCatalogueEntry) {
    cKT_NG_Cat_Facility& item = *core().facilities.Item_At(2);
    item.rate_a = 1250.0f;
    item.value_b = 7;
    item.flag_f = 35;
    item.reference_a = (1u << 16) | 42u;
    cKT_NG_Training_Centre& centre = facilities().training_centre;
    ASSERT_EQ(centre.Set_Up_From_Catalogue(2, Club_ID(CLUB)), 1);
    EXPECT_EQ(centre.Get_Catalogue_Reference(), (1u << 16) | 42u);
    EXPECT_EQ(centre.Get_Rate_Whole(), 1250);
    // The share is the rate over 100: 1250 gives 12.5, just as the 35 below gives 0.35.
    EXPECT_FLOAT_EQ(centre.Get_Rate_Share(), 12.5f);
    EXPECT_EQ(centre.Get_Value_B(), 7);
    EXPECT_EQ(centre.Get_Flag_F(), 35);
    EXPECT_FLOAT_EQ(centre.Get_Flag_F_Share(), 0.35f);
    // Without a catalogue entry the getters answer 0 instead of failing.
    centre.Clear();
    EXPECT_EQ(centre.Get_Catalogue_Reference(), 0u) << "no entry";
    EXPECT_EQ(centre.Get_Rate_Whole(), 0);
    EXPECT_EQ(centre.Get_Flag_F(), 0);
}

TEST_F(ClubFacilities, AWorldStadiumChangedIsMarkedAndCountsItsFieldsInItsChecksum) {
    cKT_Stadium& ground = *core().stadiums.Get(GROUND);
    EXPECT_TRUE(ground.Set_Capacity(30000));
    ground.Set_Owner(Club_ID(9));
    ground.plugged_in = 1;
    ground.flag_c = 2;
    ground.flag_d = 3;
    // The checksum is a plain sum of id, capacity, owner and flags; the last 6 is 1 + 2 + 3 from
    // the three fields set above.
    EXPECT_EQ(ground.Get_Checksum(), cID(KTCORE_TYPEID_Stadium, GROUND).GetValue() + 30000u + Club_ID(9).GetValue() + 6u);
    // Setting fields does not mark the collection; only Mark_Changed does.
    EXPECT_EQ(core().stadiums.flags, 0u);
    ground.Mark_Changed();
    EXPECT_EQ(ground.flag_e, 1);
    EXPECT_EQ(core().stadiums.flags, cKT_Stadiums::FLAG_SOME_CHANGED);
    EXPECT_NE(core().stadiums.GetFlags() & cKT_Stadiums::COLLECTION_ALLOCATED, 0u) << "the collection's own flags";
    // One more than before, because Mark_Changed set flag_e to 1 and that field is summed too.
    EXPECT_EQ(ground.Get_Checksum(), cID(KTCORE_TYPEID_Stadium, GROUND).GetValue() + 30000u + Club_ID(9).GetValue() + 7u);
    ground.name.SetOverlayIndex(5);
    ground.Clear_Link();
    EXPECT_FALSE(ground.name.HasOverlay());
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
