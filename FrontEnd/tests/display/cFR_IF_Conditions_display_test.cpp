/** @file cFR_IF_Conditions_display_test.cpp A menu element shown and hidden in a real window by its flow-if condition,
 * asked through the front end's flow about the ID its linked element shows. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "FR_Menu_Names.h"
#include "cBPC_Error.h"
#include "cFR_Flow.h"
#include "cUI_Base.h"
#include "cUI_Menu.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// Last: it brings in X11's headers.
#include "MenuPictures.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace menu_harness;

bool IsPageGreen(const Rgb& p) { return p.g > 150 && p.r < 100 && p.b < 110; }

// The panel screen's first tab page (its bar green) shown only while the details button shows a player: the
// page's condition is "Player", its binding links it to the button.
TEST(ConditionDisplay, AMenuShowsAndHidesAsItsLinkedIDChangesType) {
    BPC_Error().ResetForTests();
    Harness harness;
    ASSERT_TRUE(harness.Start(KT_DATA_FOLDER, false)) << harness.failed;
    harness.UI().GetClock().SetAveraging(false);
    {
        cFR_Flow flow;
        flow.Install(harness.UI());
        ASSERT_TRUE(harness.Enter("panels")) << harness.failed;
        harness.Frames(30);
        auto* page = dynamic_cast<cUI_Menu*>(harness.Scene()->FindElementByName("TabPage1"));
        cUI_Base* button = harness.Scene()->FindElementByName("DetailsButton");
        ASSERT_NE(page, nullptr);
        ASSERT_NE(button, nullptr);
        const MenuDescription description(KT_WORLD_FILE);
        const Rect bar = description.Of("panels", "TabPage1Bar").Inset(4);
        ASSERT_GT(bar.w, 0);
        const int area = bar.w * bar.h;
        {
            const Picture shown;
            ASSERT_GE(shown.Count(bar, IsPageGreen), area * 3 / 4) << "the page before any condition";
        }

        constexpr int32_t kPlayer = FR_Condition_Index("Player");
        static_assert(kPlayer > 0);
        uint8_t block[48] = {};
        BPC_PutU32(block + 12, button->GetElementID().GetValue());
        block[40] = block[41] = 255;
        page->GetNDSID().SetFromNodeHeader(block);
        page->SetCondition(kPlayer);
        page->SetMenuFlags(page->GetMenuFlags() | cUI_Menu::MF_SHOW_WHEN_TRUE);

        const struct {
            const char* what;
            cID shown_id;
            bool visible;
        } steps[] = {
            {"a club", cID(KTCORE_TYPEID_Club, 4), false},
            {"a player", cID(KTCORE_TYPEID_Player, 12), true},
            {"a player without an index", cID(KTCORE_TYPEID_Player, 0), false},
            {"a player again", cID(KTCORE_TYPEID_Player, 3), true},
            {"a staff member", cID(KTCORE_TYPEID_Coach, 3), false},
        };
        for (const auto& s : steps) {
            SCOPED_TRACE(s.what);
            button->SetLinkedField(s.shown_id);
            harness.Frames(12);
            EXPECT_EQ(page->IsActive(), s.visible);
            const Picture now;
            if (s.visible)
                EXPECT_GE(now.Count(bar, IsPageGreen), area * 3 / 4) << "the page drawn";
            else
                EXPECT_EQ(now.Count(bar, IsPageGreen), 0) << "the page hidden";
        }

        // The sense flag turns the same answers round.
        page->SetMenuFlags(page->GetMenuFlags() & ~cUI_Menu::MF_SHOW_WHEN_TRUE);
        harness.Frames(12);
        EXPECT_TRUE(page->IsActive()) << "a staff member, shown while false";
        button->SetLinkedField(cID(KTCORE_TYPEID_Player, 12));
        harness.Frames(12);
        EXPECT_FALSE(page->IsActive()) << "a player";
        harness.UI().SetFlow(&harness.flow);
    }
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace KT_UNITY_FILE
}  // namespace
