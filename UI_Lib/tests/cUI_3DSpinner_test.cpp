/** @file cUI_3DSpinner_test.cpp The 3D spinner: the skill entry's colour and stars, the housing, the spin and its clock. */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "UI_WidgetFixture.h"
#include "cBPC_Error.h"
#include "cUI_3DSpinner.h"
#include "cUI_CVEntryLink.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;
// Number under which SetUp registers the full scene; the 81 below stands for a scene with a
// housing and one star but no spinner node. A menu node picks its scene by this number.
constexpr uint16_t kSpinnerScene = 80;
constexpr uint16_t kNoSpinnerScene = 81;
// Depth given to the spinner node when the scene is built. It comes back in the tests as the
// node's z translation, as GetBase() and as the housing's first target.
constexpr float kBase = 0.3f;
constexpr uint16_t kEntry = 5;
constexpr float kPi = 3.14159265f;

// The core's skill entries, as the type registry hands them out: item n is entries[n].
UI_CVEntryFacts entries[8];
// Items 0 and 8 upwards resolve to null, so entries[0] is never handed out and an ID with item 9
// behaves like an entry that does not exist.
void* ResolveEntry(const cID* id) {
    return id->GetItemIndex() < 8 && id->GetItemIndex() != 0 ? static_cast<void*>(&entries[id->GetItemIndex()]) : nullptr;
}
class FakeEntryLink : public cUI_CVEntryLink {
public:
    // The cast holds because ResolveEntry hands out addresses inside `entries`, whose items
    // already are UI_CVEntryFacts. The whole struct is copied, so a test changes what the spinner
    // sees by writing to `entries` before the next Render().
    bool ReadCVEntry(const void* entry, UI_CVEntryFacts& out) const override {
        out = *static_cast<const UI_CVEntryFacts*>(entry);
        return true;
    }
};

// Fixture that joins three parts: two registered scenes, a resolver turning a skill entry ID into
// an address in `entries`, and a link reading the facts at that address. A test loads a menu,
// binds the spinner to an ID, sets the entry and the display time, then calls Render(), which
// looks up the nodes and applies the facts to them.
class Spinners3D : public UI_WidgetTest {
protected:
    void SetUp() override {
        UI_WidgetTest::SetUp();
        std::vector<std::string> names = {"root", "Case_Housing-node", "Badge_Icon-node", "Wheel_Spinner-node"};
        // Node names count from 1 while GetStarNode() counts from 0, so "Star_1-node" is star 0.
        for (int i = 1; i <= cUI_3DSpinner::STARS; ++i) names.push_back("Star_" + std::to_string(i) + "-node");
        AddSceneResource(rm, kSpinnerScene, NamedWidgetScene(names, "Spinner-node", kBase));
        AddSceneResource(rm, kNoSpinnerScene, NamedWidgetScene({"root", "Case_Housing-node", "Star_1-node"}));
        ASSERT_TRUE(types.SetResolver(UI_KTCORE_TYPEID_CVEntry, ResolveEntry));
        UI_SetCVEntryLink(&entry_link);
        // The entries outlive a single test, so they are cleared here; otherwise values written by
        // one test would reach the next.
        for (UI_CVEntryFacts& e : entries) e = UI_CVEntryFacts{};
    }
    void TearDown() override {
        // The link is a member of this fixture and dies with it, so the library's pointer to it
        // has to be cleared first.
        UI_SetCVEntryLink(nullptr);
        UI_WidgetTest::TearDown();
    }
    static WB_MenuNode SpinnerNode(uint16_t item, uint16_t scene_number) {
        return WidgetNode(K::Spinner3D, item, scene_number, WB_BuildMenuSpinnerBlock({}));
    }
    // Gives null both when no element has the ID and when the element found is not a spinner.
    cUI_3DSpinner* Spinner(uint16_t item) {
        return dynamic_cast<cUI_3DSpinner*>(scene.FindElementByID(cID(K::Spinner3D, item)));
    }
    // A spinner of the full scene showing entry `kEntry`, its nodes looked up.
    cUI_3DSpinner* Shown() {
        // Loading the menu again yields a fresh spinner, which is why a loop may call this once
        // per case. The node pointers are filled by Render(), so the lookup is checked after it;
        // callers must stop on a null result.
        LoadMenu({SpinnerNode(1, kSpinnerScene)});
        cUI_3DSpinner* s = Spinner(1);
        EXPECT_NE(s, nullptr);
        if (s == nullptr) return nullptr;
        s->SetLinkedField(cID(UI_KTCORE_TYPEID_CVEntry, kEntry));
        s->Render();
        EXPECT_NE(s->GetSpinnerNode(), nullptr);
        return s->GetSpinnerNode() != nullptr ? s : nullptr;
    }
    static int LitStars(const cUI_3DSpinner& s) {
        int lit = 0;
        // Dereferences the star nodes without a check, so the spinner must have rendered a scene
        // that holds them.
        for (int i = 0; i < cUI_3DSpinner::STARS; ++i) lit += s.GetStarNode(i)->IsVisible() ? 1 : 0;
        return lit;
    }
    static float TurnDegrees(const cUI_3DSpinner& s) {
        const Zmat4f& m = s.GetSpinnerNode()->GetLocalMatrix();
        // The angle is read back from the rotation part of the matrix and lies between -180 and
        // 180 degrees, so a test has to keep its turn below half a circle to compare it directly.
        return std::atan2(m[1], m[0]) * 180.0f / kPi;
    }

    FakeEntryLink entry_link;
};

TEST_F(Spinners3D, StarsFollowTheShareOfTheNextLevelAndTheFlagPicksTheColour) {
    // Bit 0x100 of the skill word picks green: 0x0FF and 0x200 stay red, 0x103 and 0x300 turn
    // green. At least one star is lit, even for negative points, and the eighth needs the full
    // amount: 99.9 of 100 gives 7, 100 gives 8. A next level of 0 points avoids a division: 10 of
    // 0 counts as full, 0 of 0 as empty.
    const struct {
        float points, next;
        uint32_t skill;
        int stars;
        bool green;
    } cases[] = {
        {0, 100, 0x03, 1, false},        {-5, 100, 0x103, 1, true},     {4, 100, 0x1FF, 1, true},
        {10, 100, 0x0FF, 1, false},      {15, 100, 0x100, 2, true},     {50, 100, 0x200, 4, false},
        {55, 100, 0x300, 5, true},       {79, 100, 0, 6, false},        {80, 100, 0x100, 7, true},
        {99.9f, 100, 0, 7, false},       {100, 100, 0x100, 8, true},    {250, 100, 0, 8, false},
        {10, 0, 0x100, 8, true},         {0, 0, 0, 1, false},
    };
    cUI_3DSpinner* s = Shown();
    ASSERT_NE(s, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " of " << c.next << ", skill word " << c.skill);
        entries[kEntry].points = c.points;
        entries[kEntry].next_level_points = c.next;
        entries[kEntry].skill_word = c.skill;
        s->Render();
        EXPECT_EQ(cUI_3DSpinner::StarCount(c.points, c.next), c.stars);
        EXPECT_EQ(LitStars(*s), c.stars);
        // The count alone would accept any stars; together with this loop it proves that the lit
        // ones are the first ones, without gaps.
        for (int i = 0; i < c.stars; ++i) EXPECT_TRUE(s->GetStarNode(i)->IsVisible()) << "the first stars light";
        const float* colour = s->GetSpinnerNode()->GetColour();
        EXPECT_EQ(colour[0], c.green ? 0.0f : 1.0f);
        EXPECT_EQ(colour[1], c.green ? 1.0f : 0.0f);
        EXPECT_EQ(colour[2], 0.0f);
        EXPECT_EQ(colour[3], 1.0f);
    }
}

TEST_F(Spinners3D, BoundToAnythingButASkillEntryTheSceneStaysAsItIs) {
    LoadMenu({SpinnerNode(1, kSpinnerScene)});
    cUI_3DSpinner* s = Spinner(1);
    ASSERT_NE(s, nullptr);
    s->Render();
    ASSERT_NE(s->GetSpinnerNode(), nullptr);
    // A filled entry makes a wrong read visible: the star rule lights at least one star for
    // whatever points it gets, so zero lit stars below means that no entry was applied.
    entries[kEntry] = {0x100, 20, 100, 100};
    // Five ways to miss: no ID, an item of 0, an item past the table, and two IDs with a good item
    // number but a type that is not the skill entry.
    const cID others[] = {cID(), cID(UI_KTCORE_TYPEID_CVEntry, 0), cID(UI_KTCORE_TYPEID_CVEntry, 9),
                          cID(UI_KTCORE_TYPEID_NDS, kEntry), cID(K::Text, kEntry)};
    double now = 10;
    for (cID other : others) {
        SCOPED_TRACE(other.GetValue());
        s->SetLinkedField(other);
        display.PresentAt(now += 1);
        s->Render();
        EXPECT_EQ(LitStars(*s), 0);
        // Red and green both at 1 is the untouched colour; an applied entry would leave one of
        // them at 0.
        EXPECT_EQ(s->GetSpinnerNode()->GetColour()[0], 1.0f);
        EXPECT_EQ(s->GetSpinnerNode()->GetColour()[1], 1.0f);
        EXPECT_NEAR(TurnDegrees(*s), 0.0f, 1e-4f);
    }
    // Without the core's link no entry is read either.
    UI_SetCVEntryLink(nullptr);
    s->SetLinkedField(cID(UI_KTCORE_TYPEID_CVEntry, kEntry));
    s->Render();
    EXPECT_EQ(LitStars(*s), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(Spinners3D, TheSpinGrowsWithTheLevelAndTheClockLoops) {
    // Speed is 18 degrees a second per level, held between 3.6 and 360: level 10 gives 180, levels
    // 0 and -4 give the lower limit, level 35 gives the same as 20.
    const struct {
        float level;
        float degrees_a_second;
    } cases[] = {{20, 360}, {10, 180}, {1, 18}, {0, 3.6f}, {-4, 3.6f}, {35, 360}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_FLOAT_EQ(cUI_3DSpinner::SpinSpeed(c.level), c.degrees_a_second);
        // A new spinner for each case, so that the angle and the clock start from zero again.
        cUI_3DSpinner* s = Shown();
        ASSERT_NE(s, nullptr);
        entries[kEntry].level = c.level;
        display.PresentAt(50.0);
        s->Render();
        EXPECT_NEAR(TurnDegrees(*s), 0.0f, 1e-4f) << "the first frame turns nothing";
        display.PresentAt(50.25);
        s->Render();
        // A quarter of a second passes between the two frames, so level 20 turns 360 / 4 = 90
        // degrees and level 0 turns 0.9.
        EXPECT_NEAR(TurnDegrees(*s), c.degrees_a_second / 4, 1e-3f);
        EXPECT_FLOAT_EQ(s->GetSpinnerNode()->GetLocalMatrix()[14], kBase) << "turned about its own z axis";
        EXPECT_DOUBLE_EQ(s->GetClock(), 0.25);
        EXPECT_EQ(s->Get3DScene()->GetAnimationTime(), s->GetClock());
    }
    // Goes on with the spinner of the last case, whose clock stands at 0.25 when the loop begins.
    cUI_3DSpinner* s = Spinner(1);
    double now = 50.25, expected = s->GetClock();
    bool wrapped = false;
    for (int frame = 0; frame < 10; ++frame) {
        display.PresentAt(now += 3.0);
        s->Render();
        expected += 3.0;
        if (expected >= cUI_3DSpinner::LOOP_LENGTH) {
            // On reaching the loop length the clock falls back to 0 and the excess is dropped, not
            // carried over. Ten frames of 3 seconds bring it to 30.25 at most, so the loop must be
            // no longer than that for `wrapped` to be set.
            expected = 0;
            wrapped = true;
        }
        EXPECT_NEAR(s->GetClock(), expected, 1e-9);
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(Spinners3D, TheHousingSlidesForwardOnFocusAndBackWhenItIsLost) {
    cUI_3DSpinner* s = Shown();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->GetBase(), kBase);
    EXPECT_FLOAT_EQ(s->GetTarget(), kBase) << "the look-up aims at the spinner's own depth";
    cZE_Node* housing = s->GetHousingNode();
    ASSERT_NE(housing, nullptr);
    // Puts the housing on its target by hand, so that the slide starts from rest and not in the
    // middle of the approach begun by the look-up.
    housing->SetPositionOffset(ZVec3f{0, 0, kBase});
    s->Render();
    EXPECT_FALSE(s->NeedsRender()) << "at rest";
    // The order matters: losing focus has to start from where gaining it left the housing. The
    // value 0 also selects the branch below, so FOCUS_TARGET must differ from it.
    for (const float goal : {cUI_3DSpinner::FOCUS_TARGET, 0.0f}) {
        SCOPED_TRACE(goal);
        if (goal != 0.0f) {
            s->OnFocusGained();
        } else {
            s->OnFocusLost();
        }
        EXPECT_FLOAT_EQ(s->GetTarget(), goal);
        for (int i = 0; i < 3; ++i) {
            const float before = housing->GetPositionOffset().z;
            s->Render();
            // A render covers a quarter of the remaining way: of a distance of 1, 0.75 is left
            // after the first, 0.5625 after the second and about 0.42 after the third.
            EXPECT_NEAR(housing->GetPositionOffset().z, before + (goal - before) * 0.25f, 1e-6f);
            EXPECT_TRUE(s->NeedsRender());
        }
        int frames = 0;
        // The limit of 200 keeps a slide that never settles from hanging the test; the steps
        // shrink, so rest is declared within 0.01 of the goal and not on it.
        while (s->NeedsRender() && frames < 200) {
            s->Render();
            ++frames;
        }
        EXPECT_LT(frames, 200);
        EXPECT_LE(std::fabs(housing->GetPositionOffset().z - goal), 0.01f);
    }
}

TEST_F(Spinners3D, AnIdleSpinnerDrawsItsSceneOnceAFrameAlsoOnItsFirstAndAfterAResize) {
    WB_MenuViewportBlock on_screen;
    on_screen.options = 0;
    LoadMenu({WidgetNode(K::Spinner3D, 1, kSpinnerScene, WB_BuildMenuSpinnerBlock(on_screen))});
    cUI_3DSpinner* s = Spinner(1);
    ASSERT_NE(s, nullptr);
    // An idle viewport takes a new render stamp each time it draws.
    for (uint32_t frame = 1; frame <= 3; ++frame) {
        // The resize falls between two frames, so that a redraw it causes on top of the normal one
        // would push the stamp past 3.
        if (frame == 3) s->SetWidth(100);
        s->Render();
        ASSERT_NE(s->GetSpinnerNode(), nullptr);
        EXPECT_FALSE(s->NeedsRender());
        // The stamp equals the frame number only if a render draws exactly once: a skipped draw
        // would leave it behind, a double one would put it ahead.
        EXPECT_EQ(s->GetRenderStamp(), frame);
    }
}

TEST_F(Spinners3D, ASceneWithoutASpinnerNodeWarnsOnceAndHoldsNoNodes) {
    // The second spinner names a scene number that SetUp never registers, so it ends up without a
    // scene at all, which is a different case from a scene lacking the node.
    LoadMenu({SpinnerNode(1, kNoSpinnerScene), SpinnerNode(2, 99)});
    cUI_3DSpinner* s = Spinner(1);
    ASSERT_NE(s, nullptr);
    s->SetLinkedField(cID(UI_KTCORE_TYPEID_CVEntry, kEntry));
    for (int frame = 0; frame < 3; ++frame) s->Render();
    EXPECT_EQ(UI_CountCaught("3DSpinner --> Using a Scene without an Spinner Node"), 1u);
    // The scene does hold a housing and a first star; they are still not kept, because the look-up
    // yields nothing without the spinner node.
    EXPECT_EQ(s->GetHousingNode(), nullptr);
    EXPECT_EQ(s->GetStarNode(0), nullptr);
    EXPECT_FALSE(s->NeedsRender());
    cUI_3DSpinner* empty = Spinner(2);
    ASSERT_NE(empty, nullptr);
    empty->Render();
    EXPECT_EQ(empty->Get3DScene(), nullptr);
    EXPECT_EQ(empty->IsEnabled(), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(Spinners3D, ACopyKeepsTheValueAndLooksUpItsOwnNodes) {
    cUI_3DSpinner* s = Shown();
    ASSERT_NE(s, nullptr);
    s->SetDataValue(7);
    cUI_Base* made = s->Clone();
    auto* copy = dynamic_cast<cUI_3DSpinner*>(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(*copy->GetValuePtr(), 7);
    // Node pointers are not copied, since they would lead into the scene of the original; the
    // first render of the copy fills them from its own scene.
    EXPECT_EQ(copy->GetSpinnerNode(), nullptr);
    copy->Render();
    ASSERT_NE(copy->GetSpinnerNode(), nullptr);
    EXPECT_EQ(copy->GetSpinnerNode()->GetScene(), copy->Get3DScene());
    EXPECT_NE(copy->Get3DScene(), s->Get3DScene());
    // The clone was never put into the menu scene, so the test owns it and frees it.
    delete made;
}

TEST_F(Spinners3D, SeededMutationsOfAMenuWithSpinnersRefuseOrLoadWellFormed) {
    entries[kEntry] = {0x100, 12, 40, 100};
    LoadMenu({SpinnerNode(1, kSpinnerScene), SpinnerNode(2, kNoSpinnerScene), SpinnerNode(3, 77)});
    const std::vector<uint8_t> good = image;
    int refused = 0, loaded = 0;
    double now = 1;
    LoadMutatedMenus(scene, good, 6104, 1200, [&]() {
        for (cUI_Base* e : scene.GetElementTable()) {
            // The cast also turns a null table slot into null, so empty slots and elements of
            // other kinds are skipped by the same check.
            auto* s = dynamic_cast<cUI_3DSpinner*>(e);
            if (s == nullptr) continue;
            s->SetLinkedField(cID(UI_KTCORE_TYPEID_CVEntry, kEntry));
            display.PresentAt(now += 0.5);
            s->Render();
            // The second render takes the path where the nodes, or their absence, are already
            // known from the first.
            s->Render();
            if (s->GetSpinnerNode() != nullptr) {
                EXPECT_EQ(s->GetSpinnerNode()->GetScene(), s->Get3DScene());
            }
        }
    }, refused, loaded);
    // Both counts must be above zero, or the mutations would have tested just one of the two
    // outcomes.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
