/** @file cUIP_ToolTip_test.cpp The text tool tip's box and cells, the pop-up kinds of game objects and their placement. */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "UI_Fakes.h"
#include "UI_TestFont.h"
#include "UI_TypeIDs.h"
#include "cUIP_Field_Text.h"
#include "cUIP_Frame.h"
#include "cUIP_GameLink.h"
#include "cUIP_ToolTip.h"
#include "cUIP_Tree.h"
#include "cUI_Scene.h"
#include "cUI_System.h"
#include "cUI_ToolTipLink.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
std::vector<int32_t> g_tip_kinds_filled;
int32_t g_tip_fill_answer = 1;
int32_t KindRecorder(cUIP_Tree& tree, cUI_Base*, const UIP_InfoItem& item) {
    g_tip_kinds_filled.push_back(tree.GetTreeKind());
    if (g_tip_fill_answer == 0 || item.enabled != 1) return 0;
    tree.AllocItems(1);
    tree.GetItem(0)->SetText("about");
    return 1;
}

// The core's kind tests as the front end answers them: a stadium is a facility type too, which the kind table
// must not reach first.
class KindsGame : public cUIP_GameLink {
public:
    bool IsUserSidePlaying() const override { return false; }
    UIP_SquadPlayerFacts FindSquadPlayer(cID) const override { return {}; }
    int32_t CountUserSubstitutions() const override { return 0; }
    bool IsFacilityType(cID id) const override {
        return id.GetTypeIndex() == KTCORE_TYPEID_Facility || id.GetTypeIndex() == KTCORE_TYPEID_Stadium;
    }
    bool IsChairman(cID id) const override { return id.GetTypeIndex() == KTCORE_TYPEID_Chairman; }
    bool IsLeagueOrCup(cID id) const override {
        return id.GetTypeIndex() == KTCORE_TYPEID_League || id.GetTypeIndex() == KTCORE_TYPEID_Cup;
    }
    bool IsClub(cID id) const override { return id.GetTypeIndex() == KTCORE_TYPEID_Club; }
    bool UserHasClub() const override { return club; }
    bool club = true;
};

class Tips : public UI_DefaultFontTest {
protected:
    void SetUp() override {
        UI_DefaultFontTest::SetUp();
        if (HasFatalFailure()) return;
        UI_SetSceneLink(&link);
        UI_SetGameLink(&game);
        ui.SetWindowSize(1024, 768);
        owner.SetScene(&scene);
        g_tip_kinds_filled.clear();
        g_tip_fill_answer = 1;
        for (int32_t kind = 1; kind < cUIP_Tree::KINDS; ++kind) cUIP_Tree::SetFiller(kind, KindRecorder);
    }
    void TearDown() override {
        UI_OpenToolTip = nullptr;
        for (int32_t kind = 1; kind < cUIP_Tree::KINDS; ++kind) cUIP_Tree::SetFiller(kind, nullptr);
        UI_SetToolTipLink(nullptr);
        UI_SetGameLink(nullptr);
        UI_SetSceneLink(nullptr);
        UI_DefaultFontTest::TearDown();
    }
    // The test font's lower-case letters are 10 pixels wide.
    static std::string Wide(int pixels) { return std::string(static_cast<size_t>(pixels / 10), 'a'); }

    FakeSceneLink link;
    KindsGame game;
    cUI_System ui;
    cUI_Scene scene;
    cUI_Base owner;
};

TEST_F(Tips, EachSceneHasItsOwnToolTipOfTheDefaultSizeAndAResetReplacesIt) {
    cUIP_ToolTip* tip = scene.GetToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetWidth(), cUIP_ToolTip::WIDTH);
    EXPECT_EQ(tip->GetHeight(), cUIP_ToolTip::HEIGHT);
    EXPECT_FALSE(tip->IsTextShown());
    EXPECT_EQ(tip->GetText(), nullptr);
    EXPECT_EQ(tip->GetTextWidth(), 1.0f);
    EXPECT_EQ(tip->GetScene(), nullptr) << "it joins no element tree";
    cUI_Scene other;
    EXPECT_NE(other.GetToolTip(), tip);
    scene.Reset();
    EXPECT_NE(scene.GetToolTip(), nullptr);
}

// A text 100 pixels wide makes a box 140 wide; the box is kept in the 1024 x 768 view.
TEST_F(Tips, ShowTextKeepsTheBoxInsideTheView) {
    cUIP_ToolTip& tip = *scene.GetToolTip();
    const struct {
        float x, y;
        int width;
        float at_x, at_y;
    } cases[] = {{10, 300, 100, 70, 300},  {1000, 300, 100, 954, 300}, {500, 0, 100, 500, 20},
                 {500, 760, 100, 500, 748}, {500, 20, 100, 500, 20},    {512, 384, 200, 512, 384}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        cUIP_Field_Text cell;
        tip.ShowText(Wide(c.width).c_str(), &cell, c.x, c.y);
        EXPECT_TRUE(tip.IsTextShown());
        EXPECT_EQ(tip.GetTextWidth(), static_cast<float>(c.width));
        EXPECT_EQ(tip.GetOwnerCell(), &cell);
        EXPECT_EQ(tip.GetPosition().x, c.at_x);
        EXPECT_EQ(tip.GetPosition().y, c.at_y);
        EXPECT_EQ(tip.GetPosition().z, cUIP_ToolTip::DEPTH);
    }
    // A null text changes nothing; the members' reset hides the tip and keeps the text and the cell.
    cUIP_Field_Text last;
    tip.ShowText("abc", &last, 300, 300);
    tip.ShowText(nullptr, nullptr, 0, 0);
    EXPECT_STREQ(tip.GetText(), "abc");
    EXPECT_EQ(tip.GetOwnerCell(), &last);
    tip.ReleaseMembers();
    EXPECT_FALSE(tip.IsTextShown());
    EXPECT_STREQ(tip.GetText(), "abc");
    EXPECT_EQ(tip.GetOwnerCell(), &last);
    EXPECT_EQ(tip.GetWidth(), 100.0f);
    EXPECT_EQ(tip.GetHeight(), 40.0f);
}

// The cell offers its text when it is current, narrower than its reserved word allows, shows the selection and its
// list has the focus; otherwise it hides only a tip of its own.
TEST_F(Tips, ATextCellShowsItsTextAndHidesOnlyItsOwnTip) {
    cUIP_Frame list;
    list.SetScene(&scene);
    list.SetFocused(1);
    cUIP_ToolTip& tip = *scene.GetToolTip();
    const auto make = [&](float width) {
        auto cell = std::make_unique<cUIP_Field_Text>();
        cell->SetOwner(&list);
        cell->SetSize(width, 20);
        cell->SetText("player");
        cell->SetFlag(cUIP_Field::FF_CURRENT, true);
        cell->SetFlag(cUIP_Field::FF_SHOWS_SELECTION, true);
        return cell;
    };
    auto narrow = make(4);
    narrow->OfferToolTip(10, 30);
    ASSERT_TRUE(tip.IsTextShown());
    EXPECT_STREQ(tip.GetText(), "player");
    EXPECT_EQ(tip.GetOwnerCell(), narrow.get());

    // Another cell that needs no tip leaves this one's shown.
    auto wide = make(100);
    wide->OfferToolTip(10, 30);
    EXPECT_TRUE(tip.IsTextShown());
    EXPECT_EQ(tip.GetOwnerCell(), narrow.get());
    // Each failing condition hides the cell's own tip.
    const std::vector<std::function<void()>> breaks = {
        [&] { narrow->SetFlag(cUIP_Field::FF_CURRENT, false); },
        [&] { narrow->SetFlag(cUIP_Field::FF_SHOWS_SELECTION, false); },
        [&] { list.SetFocused(0); },
        [&] { narrow->SetSize(100, 20); },
    };
    for (size_t i = 0; i < breaks.size(); ++i) {
        SCOPED_TRACE(i);
        narrow = make(4);
        list.SetFocused(1);
        narrow->OfferToolTip(10, 30);
        ASSERT_TRUE(tip.IsTextShown());
        breaks[i]();
        narrow->OfferToolTip(10, 30);
        EXPECT_FALSE(tip.IsTextShown());
    }
}

TEST_F(Tips, EachKindOfObjectOpensItsPopupAndTheInformationSoundPlays) {
    const struct {
        cID item;
        int32_t kind;  // 0: none, and no sound
    } cases[] = {
        {cID(KTCORE_TYPEID_Player, 3), 1},   {cID(KTCORE_TYPEID_User, 1), 11},    {cID(KTCORE_TYPEID_Scout, 2), 3},
        {cID(KTCORE_TYPEID_Manager, 2), 3},  {cID(KTCORE_TYPEID_Stadium, 4), 3},  {cID(KTCORE_TYPEID_Facility, 4), 2},
        {cID(KTCORE_TYPEID_Chairman, 5), 3}, {cID(KTCORE_TYPEID_League, 1), 8},   {cID(KTCORE_TYPEID_Cup, 2), 8},
        {cID(KTCORE_TYPEID_Club, 7), 9},     {cID(KTCORE_TYPEID_Fixture, 9), 10}, {cID(KTCORE_TYPEID_City, 3), 0},
        {cID(KTCORE_TYPEID_Player, 0), 0},   {cID(0, 5), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.GetValue());
        g_tip_kinds_filled.clear();
        link.sounds.clear();
        UI_OpenToolTip = nullptr;
        const ZVec3f at{400, 300, 0};
        std::unique_ptr<cUIP_Tree> tree(cUIP_ToolTip::ShowForElement(c.item, &owner, &at));
        if (c.kind == 0) {
            EXPECT_EQ(tree, nullptr);
            EXPECT_TRUE(link.sounds.empty());
            EXPECT_TRUE(g_tip_kinds_filled.empty());
            continue;
        }
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->GetTreeKind(), c.kind);
        EXPECT_EQ(UI_OpenToolTip, tree.get());
        EXPECT_EQ(link.sounds, std::vector<uint16_t>{cUIP_ToolTip::INFO_SOUND});
        UI_OpenToolTip = nullptr;
    }
    // A filler that makes nothing: no pop-up, none current, and the sound played all the same.
    g_tip_fill_answer = 0;
    link.sounds.clear();
    cUI_Base previous;
    UI_OpenToolTip = &previous;
    EXPECT_EQ(cUIP_ToolTip::ShowForElement(cID(KTCORE_TYPEID_Stadium, 4), &owner, nullptr), nullptr);
    EXPECT_EQ(UI_OpenToolTip, nullptr);
    EXPECT_EQ(link.sounds, std::vector<uint16_t>{cUIP_ToolTip::INFO_SOUND});
    // No owner: nothing made.
    g_tip_fill_answer = 1;
    EXPECT_EQ(cUIP_ToolTip::ShowForElement(cID(KTCORE_TYPEID_Player, 3), nullptr, nullptr), nullptr);
}

TEST_F(Tips, TwoPopupsWithoutACloseLeaveTheSecondCurrentAndRemovingTheFirstKeepsIt) {
    const ZVec3f at{400, 300, 0};
    cUIP_Tree* first = cUIP_ToolTip::ShowForElement(cID(KTCORE_TYPEID_Player, 3), &owner, &at);
    cUIP_Tree* second = cUIP_ToolTip::ShowForElement(cID(KTCORE_TYPEID_Club, 3), &owner, &at);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(UI_OpenToolTip, second);
    EXPECT_EQ(cUI_Base::RemoveFromPlanes(first), 1) << "the caller deletes it";
    delete first;
    EXPECT_EQ(UI_OpenToolTip, second);
    EXPECT_EQ(cUI_Base::RemoveFromPlanes(second), 0) << "the current one is deleted by its removal";
    EXPECT_EQ(UI_OpenToolTip, nullptr);
    EXPECT_EQ(cUI_Base::RemoveFromPlanes(nullptr), 0);
}

// The landed elements' info key opens a real pop-up through the installed link, only for a user with a club.
TEST_F(Tips, AnElementsInfoKeyOpensAPopupThroughThePanelLink) {
    cUIP_ToolTipPopups popups;
    UI_SetToolTipLink(&popups);
    cUI_Base element;
    element.SetScene(&scene);
    element.SetLinkedField(cID(KTCORE_TYPEID_Club, 6));
    cUI_ToolTipHolder holder;
    game.club = false;
    EXPECT_EQ(holder.Toggle(element, 200, 200), 0);
    EXPECT_EQ(holder.Get(), nullptr);
    game.club = true;
    EXPECT_EQ(holder.Toggle(element, 200, 200), 1);
    auto* tree = dynamic_cast<cUIP_Tree*>(holder.Get());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetTreeKind(), 9);
    EXPECT_EQ(UI_OpenToolTip, tree);
    EXPECT_EQ(holder.Toggle(element, 200, 200), 1) << "again: closed";
    EXPECT_EQ(holder.Get(), nullptr);
    EXPECT_EQ(UI_OpenToolTip, nullptr);
}

// Placement within 90% of the 1024-pixel display across and 92% of the 768 down.
TEST_F(Tips, PlaceKeepsAPopupOnTheDisplay) {
    const ZVec3f at{400, 300, 0};
    std::unique_ptr<cUIP_Tree> tree(cUIP_ToolTip::ShowForElement(cID(KTCORE_TYPEID_Player, 3), &owner, &at));
    UI_OpenToolTip = nullptr;
    ASSERT_NE(tree, nullptr);
    const float w = tree->GetScaledWidth(), h = tree->GetScaledHeight();
    const struct {
        float x, y;
        float to_x, to_y;
        bool left;
    } cases[] = {
        {-30.4f, 100, -0.4f, 100, false},
        {0, 100, 0, 100, true},  // not moved: the side stays as it was
        {900, 100, 921.6f - w, 100, true},
        {100, -5.5f, 100, -0.5f, true},
        {100, 700, 100, 706.56f - h, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        tree->SetPlacedLeft(true);
        tree->MoveTo(ZVec3f{c.x, c.y, 0});
        EXPECT_EQ(cUIP_ToolTip::Place(*tree), 1);
        EXPECT_NEAR(tree->GetPosition().x, c.to_x, 0.001f);
        EXPECT_NEAR(tree->GetPosition().y, c.to_y, 0.001f);
        EXPECT_EQ(tree->IsPlacedLeft(), c.left);
    }
    // Wider than 90% of the display: it ends left of the edge by its width's overrun, placed left.
    tree->SetWidth(1000);
    tree->SetPlacedLeft(false);
    tree->MoveTo(ZVec3f{50, 100, 0});
    cUIP_ToolTip::Place(*tree);
    EXPECT_NEAR(tree->GetPosition().x, 921.6f - 1000, 0.001f);
    EXPECT_TRUE(tree->IsPlacedLeft());
}

}  // namespace
}  // namespace KT_UNITY_FILE
}  // namespace
