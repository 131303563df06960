/** @file cUI_ToolTip_test.cpp Tool tips of texts and pictures: opened by the info key, passed the keys, closed. */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "UI_Fakes.h"
#include "UI_TypeIDs.h"
#include "cBPC_Error.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_Text.h"
#include "cUI_Texture.h"
#include "cUI_ToolTipLink.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Raised and lowered by TestTip's constructor and destructor, so a value above 0 after a scene
// reset means that an element left its tip behind.
int g_tips_alive = 0;

// A tool tip whose answers to the keys the test sets.
class TestTip : public cUI_Base {
public:
    TestTip() { ++g_tips_alive; }
    ~TestTip() override { --g_tips_alive; }
    int32_t OnLeft(int32_t, float) override { return answer; }
    int32_t OnRight(int32_t, float) override { return answer; }
    int32_t OnUp(int32_t, float) override { return answer; }
    int32_t OnDown(int32_t, float) override { return answer; }
    int32_t OnAccept(int32_t, float) override { return answer; }
    // Returned for all five keys whatever their arguments. A test sets it to see how the element
    // treats a tip that takes the key (not 0) or refuses it (0).
    int32_t answer = 1;
};

// A text that gives no information.
class QuietText : public cUI_Text {
public:
    QuietText() { SetStateBit(SF_NO_INFO, 1); }
};

// Records each item asked for and each tip placed, so the tests can check which item the element
// chose and whether it asked at all.
class FakeToolTips : public cUI_ToolTipLink {
public:
    bool UserHasClub() override { return club; }
    cUI_Base* ShowForElement(cID item, cUI_Base& element) override {
        shown.push_back(item);
        // An item without a kind is recorded but gets no tip, so callers must cope with null.
        if (item.GetTypeIndex() == 0) return nullptr;
        // The link keeps no hold on the new tip: the element that asked for it has to delete it,
        // which TearDown() checks through g_tips_alive.
        auto* tip = new TestTip();
        tip->SetScene(element.GetScene());
        return tip;
    }
    void Place(cUI_Base& tip) override { placed.push_back(&tip); }
    bool club = true;
    std::vector<cID> shown;
    std::vector<cUI_Base*> placed;
};

class ToolTips : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        UI_SetSceneLink(&link);
        UI_SetToolTipLink(&tips);
        ui.SetFlow(&flow);
        ui.SetReadyCheck(&ready);
        ui.SetCurrentScene(&scene);
        // Starts from 0 again, so a tip left over by one test does not fail the next.
        g_tips_alive = 0;
    }
    void TearDown() override {
        // Deletes the elements while the links are still installed; their open tips must go with
        // them and clear UI_OpenToolTip.
        scene.Reset();
        EXPECT_EQ(g_tips_alive, 0) << "every tip is deleted with its element";
        EXPECT_EQ(UI_OpenToolTip, nullptr);
        ui.SetCurrentScene(nullptr);
        ui.SetFlow(nullptr);
        ui.SetReadyCheck(nullptr);
        UI_SetToolTipLink(nullptr);
        UI_SetSceneLink(nullptr);
    }
    // A text (kind 0) or picture (kind 1) element of the scene showing `item`.
    cUI_Base* Make(int kind, uint16_t number, cID item = cID(6, 9)) {
        cUI_Base* e = kind == 0 ? static_cast<cUI_Base*>(new cUI_Text()) : new cUI_Texture();
        e->SetElementID(cID(kind == 0 ? UILIB_TYPEID::Text : UILIB_TYPEID::Texture, number));
        e->SetScene(&scene);
        e->SetLinkedField(item);
        // Elements 12 and 13 of the matrix are its x and y translation. A tip opened later is
        // expected at this place, 300, 200.
        e->GetTransform()[12] = 300;
        e->GetTransform()[13] = 200;
        // The scene owns the element from here on; the tests free it through scene.Reset().
        scene.GetElements().push_back(e);
        return e;
    }
    // Both classes have their own GetToolTip(), so the element is cast to find the right one. It
    // must be a text or a picture, as Make() builds them.
    static cUI_Base* Tip(cUI_Base* e) {
        auto* text = dynamic_cast<cUI_Text*>(e);
        return text != nullptr ? text->GetToolTip() : dynamic_cast<cUI_Texture*>(e)->GetToolTip();
    }

    FakeSceneLink link;
    FakeToolTips tips;
    FakeFlow flow;
    FakeReadyCheck ready;
    cUI_System ui;
    cUI_Scene scene;
};
}  // namespace

TEST_F(ToolTips, InfoOpensATipForWhatTheElementShowsAndClosesIt) {
    FakeFlowNode menu(cID(4000, 1));
    // The last resort in the search for an item: it is used when an element has neither an item of
    // its own nor a linked element.
    menu.context = cID(8, 3);
    scene.SetFlowNode(&menu);
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "text" : "picture");
        tips.shown.clear();
        cUI_Base* e = Make(kind, 1);
        EXPECT_EQ(e->OnInfo(1, 0), 1);  // a key released does nothing
        EXPECT_TRUE(tips.shown.empty());
        EXPECT_EQ(e->OnInfo(0, 0), 1);
        cUI_Base* tip = Tip(e);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(UI_OpenToolTip, tip);
        ASSERT_EQ(tips.shown.size(), 1u);
        EXPECT_EQ(tips.shown[0], cID(6, 9));
        EXPECT_EQ(tips.placed.back(), tip);
        EXPECT_TRUE(tip->IsFocused());
        EXPECT_FLOAT_EQ(tip->GetPosition().x, 300);
        EXPECT_FLOAT_EQ(tip->GetPosition().y, 200);
        EXPECT_FLOAT_EQ(tip->GetPosition().z, -0.5f);
        // The key again closes it.
        EXPECT_EQ(e->OnInfo(0, 0), 1);
        EXPECT_EQ(Tip(e), nullptr);
        EXPECT_EQ(UI_OpenToolTip, nullptr);
        EXPECT_EQ(g_tips_alive, 0);

        // Without an item of its own: its linked element's, else the menu's context.
        cUI_Base* linked = Make(kind, 2, cID(9, 4));
        cUI_Base* plain = Make(kind, 3, cID());
        uint8_t block[48] = {};
        // The node header holds the ID of the linked element at byte 12; the rest of the block
        // stays zero.
        BPC_PutU32(block + 12, linked->GetElementID().GetValue());
        plain->GetNDSID().SetFromNodeHeader(block);
        plain->OnInfo(0, 0);
        EXPECT_EQ(tips.shown.back(), cID(9, 4));
        // Closes this tip before the next element opens its own.
        plain->OnInfo(0, 0);
        cUI_Base* bare = Make(kind, 4, cID());
        bare->OnInfo(0, 0);
        EXPECT_EQ(tips.shown.back(), cID(8, 3));
        scene.Reset();
    }
    // `menu` is a local, so the scene lets go of it before it is destroyed.
    scene.SetFlowNode(nullptr);
}

TEST_F(ToolTips, NoTipWithoutAClubOrForAnElementThatGivesNoInformation) {
    cUI_Base* e = Make(0, 1);
    tips.club = false;
    // The three refusals return 0, so the key counts as not taken, and none of them gets as far as
    // asking for a tip: `shown` is still empty at the end.
    EXPECT_EQ(e->OnInfo(0, 0), 0);
    tips.club = true;
    UI_SetToolTipLink(nullptr);
    EXPECT_EQ(e->OnInfo(0, 0), 0);
    UI_SetToolTipLink(&tips);
    auto* quiet = new QuietText();
    quiet->SetElementID(cID(UILIB_TYPEID::Text, 2));
    quiet->SetScene(&scene);
    // The text does have an item to show, so only its SF_NO_INFO bit can be the reason for the
    // refusal.
    quiet->SetLinkedField(cID(6, 9));
    scene.GetElements().push_back(quiet);
    EXPECT_EQ(quiet->OnInfo(0, 0), 0);
    EXPECT_TRUE(tips.shown.empty());
    // An item whose kind has no tip opens nothing.
    cUI_Base* nothing = Make(1, 3, cID());
    // Unlike the refusals above, the key is taken (1) although no tip appears: the link was asked
    // and returned null.
    EXPECT_EQ(nothing->OnInfo(0, 0), 1);
    EXPECT_EQ(Tip(nothing), nullptr);
    EXPECT_EQ(UI_OpenToolTip, nullptr);
}

TEST_F(ToolTips, KeysGoToTheOpenTip) {
    struct Case {
        const char* what;
        std::function<int32_t(cUI_Base&)> key;
        int32_t answer;   // the tip's
        int32_t result;   // the element's
        bool stays_open;
    };
    // Left, right, up, down and accept hand back the tip's own answer, for example 3 for right. A
    // refused left is the exception: the answer 0 closes the tip and the element returns 1. Accept
    // works the other way round, as a taken key (5) closes the tip and a refused one leaves it
    // open. Back and focus close it whatever the tip would answer.
    const Case cases[] = {
        {"left taken", [](cUI_Base& e) { return e.OnLeft(1, 0); }, 1, 1, true},
        {"left refused closes", [](cUI_Base& e) { return e.OnLeft(1, 0); }, 0, 1, false},
        {"right", [](cUI_Base& e) { return e.OnRight(1, 0); }, 3, 3, true},
        {"up", [](cUI_Base& e) { return e.OnUp(1, 0); }, 0, 0, true},
        {"down", [](cUI_Base& e) { return e.OnDown(1, 0); }, 2, 2, true},
        {"back closes", [](cUI_Base& e) { return e.OnBack(0); }, 0, 1, false},
        {"accept refused", [](cUI_Base& e) { return e.OnAccept(0, 0); }, 0, 0, true},
        {"accept taken closes", [](cUI_Base& e) { return e.OnAccept(0, 0); }, 5, 5, false},
        {"focus closes", [](cUI_Base& e) { return e.CanFocus(); }, 0, 1, false},
    };
    // Runs on through both kinds, so no two elements share a number.
    uint16_t number = 1;
    for (int kind = 0; kind < 2; ++kind) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind == 0 ? "text: " : "picture: ") + c.what);
            cUI_Base* e = Make(kind, number++);
            ASSERT_EQ(e->OnInfo(0, 0), 1);
            // FakeToolTips creates no other class of tip, so the cast holds.
            auto* tip = static_cast<TestTip*>(Tip(e));
            ASSERT_NE(tip, nullptr);
            tip->answer = c.answer;
            EXPECT_EQ(c.key(*e), c.result);
            EXPECT_EQ(Tip(e) != nullptr, c.stays_open);
            EXPECT_EQ(UI_OpenToolTip != nullptr, c.stays_open);
            // Deleting the element deletes an open tip.
        }
        // Nothing in the cases closes the tips that stay open, so deleting their elements has to
        // free them.
        scene.Reset();
        EXPECT_EQ(g_tips_alive, 0);
    }
}

TEST_F(ToolTips, WithoutATipTheKeysAnswerAsBefore) {
    struct Case {
        const char* what;
        std::function<int32_t(cUI_Base&)> key;
        int32_t text, picture;
    };
    // Text and picture differ in one case: a released left is 0 for a text and 1 for a picture. A
    // released back gives 0 here, against 1 when it has a tip to close.
    const Case cases[] = {
        {"left pressed", [](cUI_Base& e) { return e.OnLeft(1, 0); }, 0, 0},
        {"left released", [](cUI_Base& e) { return e.OnLeft(0, 0); }, 0, 1},
        {"right pressed", [](cUI_Base& e) { return e.OnRight(1, 0); }, 0, 0},
        {"up released", [](cUI_Base& e) { return e.OnUp(0, 0); }, 1, 1},
        {"down pressed", [](cUI_Base& e) { return e.OnDown(1, 0); }, 0, 0},
        {"back pressed", [](cUI_Base& e) { return e.OnBack(1); }, 1, 1},
        {"back released", [](cUI_Base& e) { return e.OnBack(0); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.key(*Make(0, 1)), c.text);
        EXPECT_EQ(c.key(*Make(1, 2)), c.picture);
        scene.Reset();
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
