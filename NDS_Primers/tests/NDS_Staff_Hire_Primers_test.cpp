/** @file NDS_Staff_Hire_Primers_test.cpp The staff-hiring fields over a game on the sample world: the kind the
 * user is hiring named, and its candidates listed. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "NDS_GameSuite.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Primers.h"
#include "NDS_Staff_Hire_Primers.h"
#include "NDS_System_Primers.h"
#include "cBPC_Filter.h"
#include "cKT_NG_Staff.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

class StaffHirePrimers : public nds_test::GameSuite<2473> {
protected:
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        NDS_InstallPrimers();
        NDS_Reset_System_Fields();
    }
    void TearDown() override {
        NDS_Reset_System_Fields();
        cNDS_System::Clear_Step_Registrars();
    }
    NDS_HarnessResult Run(uint32_t field, int32_t store_kind = 0) {
        NDS_HarnessCase c;
        c.context = 19;
        c.field = field;
        c.source = cID(KTCORE_TYPEID_Club, 3);
        c.store_kind = store_kind;
        return harness.Run(c);
    }
    NDS_PrimerHarness harness;
};

TEST_F(StaffHirePrimers, TheKindIsNamedForTheThreePostsAndForNothingElse) {
    const struct {
        uint16_t type;
        int32_t string;  // 0: no text
    } cases[] = {{KTCORE_TYPEID_Scout, 403}, {KTCORE_TYPEID_Coach, 402}, {KTCORE_TYPEID_Physio, 404},
                 {KTCORE_TYPEID_Club, 0},    {0, 0}};
    for (const auto& c : cases) {
        NDS_Choose_Staff_Type(c.type);
        const NDS_HarnessResult r = Run(1059);
        EXPECT_EQ(r.result, 1) << c.type;
        EXPECT_EQ(r.value, c.type);
        if (c.string != 0) {
            EXPECT_EQ(r.text, KT_Get_Core_String(c.string)) << c.type;
        } else {
            EXPECT_TRUE(r.text.empty() || r.text == " ") << c.type << ": " << r.text;
        }
    }
}

TEST_F(StaffHirePrimers, TheCandidatesAreThoseOfTheChosenKindForTheUsersClub) {
    for (uint16_t type : {KTCORE_TYPEID_Scout, KTCORE_TYPEID_Coach, KTCORE_TYPEID_Physio}) {
        NDS_Choose_Staff_Type(type);
        cBPC_Filter<cID> expected;
        cKT_NG_Staff::Get_Staff_Candidates(&expected, type);
        const NDS_HarnessResult r = Run(1060, 1);
        ASSERT_EQ(r.result, 1) << type;
        EXPECT_EQ(r.linked_id, cID(KTCORE_TYPEID_Club, 3)) << "the source handed on";
        ASSERT_EQ(r.store_count, expected.GetCount()) << type;
        EXPECT_GT(r.store_count, 0) << type;
        EXPECT_LE(r.store_count, 15);
        for (int32_t i = 0; i < r.store_count; ++i) {
            EXPECT_EQ(r.store_items[static_cast<size_t>(i)], expected.GetAt(i).GetValue());
            EXPECT_EQ(cID::FromValue(r.store_items[static_cast<size_t>(i)]).GetTypeIndex(), type);
        }
    }
    // No kind chosen lists nobody; without a store the field answers 0.
    NDS_Choose_Staff_Type(0);
    EXPECT_EQ(Run(1060, 1).store_count, 0);
    NDS_Choose_Staff_Type(KTCORE_TYPEID_Scout);
    EXPECT_EQ(Run(1060, 0).result, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
