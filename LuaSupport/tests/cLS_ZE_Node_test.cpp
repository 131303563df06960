/** @file cLS_ZE_Node_test.cpp The scripts' texts, pictures, viewport nodes and maths: strings, textures, node scaler, colour,
 * place, visibility, animation clock, forced aspect, random numbers and interpolation. */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BPC_Random.h"
#include "LS_UIScene.h"
#include "cUI_Text.h"
#include "cUI_Texture.h"
#include "cUI_ViewPort.h"
#include "cZE_AniDriver.h"
#include "cZE_Animation.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using ls_test::LS_ScriptRow;
using namespace ls_test;

// Drives the script bindings for texts, pictures, viewport nodes, random numbers and interpolation
// against a live interface scene, then compares what the script returns with what the C++ objects
// hold. Script calls go in singly through Run or as a table through RunTable, and the checks after
// them read the same elements through Element, View and Node. Rows share the fixture's state, so a
// row can depend on what an earlier one set. Node goes through the viewport's scene, which
// therefore has to exist whenever it is called.
class LSUIElements : public LS_UISession {
protected:
    cUI_ViewPort* View() { return dynamic_cast<cUI_ViewPort*>(Element(kView)); }
    // Gives null for an unknown name, but needs View() and its scene to be present, since neither
    // is checked here.
    cZE_Node* Node(const char* name) { return View()->Get3DScene()->FindNode(name); }
};

TEST_F(LSUIElements, TextsAndPicturesOnlyAnswerForTheirKind) {
    auto* label = dynamic_cast<cUI_Text*>(Element(kLabel));
    auto* picture = dynamic_cast<cUI_Texture*>(Element(kPicture));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(picture, nullptr);
    // An empty string reads back as a single space, both at the start and after setting ''. A
    // number is taken as its text, so 7 reads back as "7", while a missing string raises an error.
    const LS_ScriptRow rows[] = {
        {.call = "cUI_Text_GetString(label)", .results = "\" \""},
        {.call = "after(cUI_Text_SetString(label, 'ab'), cUI_Text_GetString(label), cUI_Text_GetStringWidth(label))",
         .results = "\"ab\", 20"},
        {.call = "after(cUI_Text_SetString(label, ''), cUI_Text_GetString(label))", .results = "\" \""},
        {.call = "after(cUI_Text_SetString(label, 7), cUI_Text_GetString(label))", .results = "\"7\""},
        {.call = "cUI_Text_SetString(label)", .raises = "string expected"},
        {.call = "cUI_Text_GetString(picture)"},
        {.call = "cUI_Text_SetString(picture, 'x')"},
        {.call = "cUI_Text_GetStringWidth(kid_a)"},
        {.call = "after(cUI_Text_SetWrappable(label), cUI_Text_GetWrapHeight(label) > 0)", .results = "true"},
        {.call = "cUI_Texture_SetTexture(label, cID_MakeID(3, 60))"},
        {.call = "cUI_Texture_SetTexture(picture)"},
        {.call = "cUI_Texture_SetTexture(picture, cID_MakeID(3, 0))"},
        {.call = "cUI_Texture_SetTexture(picture, cID_MakeID(3, 61))"},
        {.call = "cUI_Texture_SetTexture(picture, cID_MakeID(1, 40))"},
    };
    RunTable(rows);
    // The mode is left over from the SetWrappable row of the table, so no later row may change it.
    EXPECT_EQ(label->GetTextMode(), cUI_Text::MODE_WRAP);
    Run("cUI_Text_SetNormal(label)");
    EXPECT_EQ(label->GetTextMode(), cUI_Text::MODE_NORMAL);
    // Still null after the rows above: a missing ID, number 0, number 61 and an ID of type 1 all
    // leave the picture without a texture.
    EXPECT_EQ(picture->GetShownTexture(), nullptr);
    Run("cUI_Texture_SetTexture(picture, cID_MakeID(3, 60))");
    // Compares addresses: the picture shows the fixture's own texture object and takes its size,
    // 32 x 16, from it.
    EXPECT_EQ(picture->GetShownTexture(), &texture);
    EXPECT_EQ(picture->GetWidth(), 32.0f);
    EXPECT_EQ(picture->GetHeight(), 16.0f);
}

TEST_F(LSUIElements, NodesAreFoundByNameInTheViewportsScene) {
    ASSERT_NE(View()->Get3DScene(), nullptr);
    // The order matters. Clearing through the label must leave the view's scene alone, which the
    // next lookup proves; clearing through the view then removes it, so the last lookup reports
    // the missing scene. Lookups that need the scene have to stand before that row.
    const LS_ScriptRow rows[] = {
        {.call = "cZE_Node_GetByName(view, 'spot')", .results = "handle"},
        {.call = "cZE_Node_GetByName(view, '')", .prints = "cZE_Node_GetByName --> Missing the name off of command"},
        {.call = "cZE_Node_GetByName(view)", .prints = "cZE_Node_GetByName --> Missing the name off of command"},
        {.call = "cZE_Node_GetByName(view, 'nowhere %s')", .prints = "cZE_Node_GetByName --> Cannot Find Node --> nowhere %s"},
        {.call = "cZE_Node_GetByName(label, 'spot')"},
        {.call = "cZE_Node_GetByName(view, {})", .raises = "string expected"},
        // Releasing the scene through the viewport's data leaves it without one.
        {.call = "cUI_ViewportSet(label, 0, 0)"},
        {.call = "cZE_Node_GetByName(view, 'spot') ~= nil", .results = "true"},
        {.call = "cUI_ViewportSet(view, 0, 0)"},
        {.call = "cZE_Node_GetByName(view, 'spot')", .prints = "cZE_Node_GetByName --> Viewport does not have a ZE_Scene"},
    };
    RunTable(rows);
    // A valid scene ID builds its scene again.
    Run("cUI_ViewportSet(view, cID_MakeID(1, 40), 0)");
    EXPECT_NE(Node("spot"), nullptr);
}

TEST_F(LSUIElements, NodeScalerColourAndPlace) {
    // A script global, so that the separate Run calls and table rows below can all reach the node.
    Run("gSpot = cZE_Node_GetByName(view, 'spot')");
    cZE_Node* spot = Node("spot");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->GetScaler(), 1.0f);
    // The script passes alpha first, then red, green and blue, while these fields hold alpha last.
    // A value above 1 is divided by 255 and one up to 1 is kept: 51 gives 0.2, but 0.25 stays
    // 0.25. A missing or nil value becomes 1.
    const struct {
        const char* call;
        float red, green, blue, alpha;
    } colours[] = {
        {"cZE_Node_SetColour(gSpot, 128)", 1, 1, 1, 128.0f / 255},
        {"cZE_Node_SetColour(gSpot)", 1, 1, 1, 1},
        {"cZE_Node_SetColour(gSpot, 0.5, 255, 0, 1)", 1, 0, 1, 0.5f},
        {"cZE_Node_SetColour(gSpot, nil, 51, nil, 0.25)", 0.2f, 1, 0.25f, 1},
    };
    // Each call replaces all four channels: the second row expects alpha 1 although the first left
    // it at 128/255.
    for (const auto& c : colours) {
        SCOPED_TRACE(c.call);
        Run(c.call);
        EXPECT_FLOAT_EQ(spot->GetColour()[0], c.red);
        EXPECT_FLOAT_EQ(spot->GetColour()[1], c.green);
        EXPECT_FLOAT_EQ(spot->GetColour()[2], c.blue);
        EXPECT_FLOAT_EQ(spot->GetColour()[3], c.alpha);
    }
    // In Lua 0/0 is NaN, which has to pass through to alpha unchanged. NaN equals nothing, itself
    // included, so only isnan can check it.
    Run("cZE_Node_SetColour(gSpot, 0/0)");
    EXPECT_TRUE(std::isnan(spot->GetColour()[3]));
    // A marker outside the position part of the matrix; it has to survive the SetPos calls in the
    // table.
    spot->GetLocalMatrix()[0] = 3;
    // Coordinates left out count as 0 rather than keeping their old value, so SetPos with only 4
    // turns 1, 2, 3 into 4, 0, 0. The node has no driver here, which makes both its time and its
    // duration 0.
    const LS_ScriptRow rows[] = {
        {.call = "after(cZE_Node_SetScaler(gSpot, 2.5), cZE_Node_GetPos(gSpot))", .results = "0, 0, 0"},
        {.call = "cZE_Node_SetScaler(gSpot)", .prints = "LS_ZE_Node_SetScaler --> Missing the Scaler Value"},
        {.call = "cZE_Node_SetScaler(gSpot, 'x')", .raises = "number expected"},
        {.call = "after(cZE_Node_SetPos(gSpot, 1, 2, 3), cZE_Node_GetPos(gSpot))", .results = "1, 2, 3"},
        {.call = "after(cZE_Node_SetPos(gSpot, 4), cZE_Node_GetPos(gSpot))", .results = "4, 0, 0"},
        {.call = "after(cZE_Node_SetPos(gSpot), cZE_Node_GetPos(gSpot))", .results = "0, 0, 0"},
        {.call = "cZE_Node_SetPos(gSpot, {})", .raises = "number expected"},
        {.call = "cZE_Node_GetAniTime(gSpot), cZE_Node_GetAniDuration(gSpot)", .results = "0, 0"},
    };
    RunTable(rows);
    // The value from the first row: neither the call without a number nor the one with 'x' changed
    // it.
    EXPECT_EQ(spot->GetScaler(), 2.5f);
    EXPECT_EQ(spot->GetLocalMatrix()[0], 3.0f) << "the rest of the matrix stays";
    EXPECT_NE(spot->GetFlags() & cZE_Node::FLAG_DIRTY, 0u);
}

TEST_F(LSUIElements, TheAnimationClockOfANodesDriver) {
    cZE_Animation animation;
    animation.Initialise();
    cZE_AniDriver* driver = animation.AddDriver("spot");
    ASSERT_NE(driver, nullptr);
    cZE_Node* spot = Node("spot");
    spot->SetDriver(driver);
    driver->SetTime(1.5f);
    Run("gSpot = cZE_Node_GetByName(view, 'spot')");
    const LS_ScriptRow rows[] = {{.call = "cZE_Node_GetAniTime(gSpot), cZE_Node_GetAniDuration(gSpot)", .results = "1.5, 0"}};
    RunTable(rows);
    // The time comes from the driver itself but the duration from its owner, so the duration reads
    // 0 until this call, even though AddDriver made the driver.
    driver->SetOwner(&animation);
    // The cast drops the decimals that to_string would add to a float, as the script prints whole
    // numbers without them. The string is named so that the pointer in the row below stays valid
    // while the table runs.
    const std::string both = "1.5, " + std::to_string(static_cast<int>(animation.GetLength()));
    const LS_ScriptRow owned[] = {{.call = "cZE_Node_GetAniTime(gSpot), cZE_Node_GetAniDuration(gSpot)", .results = both.c_str()}};
    RunTable(owned);
    // The animation is local and dies with this test, while the node belongs to the fixture's
    // scene, so the node must let go of the driver first.
    spot->SetDriver(nullptr);
}

// Only the node's own bit changes, and only when what is seen differs from what is wanted.
TEST_F(LSUIElements, VisibilityFollowsWhatIsSeen) {
    Run("gBall = cZE_Node_GetByName(view, 'ball') gSpot = cZE_Node_GetByName(view, 'spot')");
    cZE_Node* ball = Node("ball");
    cZE_Node* spot = Node("spot");
    ASSERT_EQ(spot->GetParent(), ball);
    // A node is seen only if its parent is visible too. With the ball hidden and the spot's bit
    // set, asking for false changes nothing, because the spot is already unseen, and the bit stays
    // true. Leaving the argument out means true, but an explicit nil means false.
    const struct {
        bool ball_before, spot_before;
        const char* call;
        bool spot_after;
    } cases[] = {
        {true, true, "cZE_Node_SetActive(gSpot, false)", false},
        {true, false, "cZE_Node_SetActive(gSpot)", true},
        {true, false, "cZE_Node_SetActive(gSpot, nil)", false},
        {false, true, "cZE_Node_SetActive(gSpot, false)", true},
        {false, true, "cZE_Node_SetActive(gSpot, true)", true},
        {false, false, "cZE_Node_SetActive(gSpot, true)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Both bits are set afresh for each row, so these rows don't depend on their order.
        ball->SetFlag(cZE_Node::FLAG_VISIBLE, c.ball_before);
        spot->SetFlag(cZE_Node::FLAG_VISIBLE, c.spot_before);
        Run(c.call);
        // IsVisible reports the node's own bit, not whether it is seen: the last row expects true
        // under a hidden ball.
        EXPECT_EQ(spot->IsVisible(), c.spot_after);
        EXPECT_EQ(ball->IsVisible(), c.ball_before);
    }
}

TEST_F(LSUIElements, TheForcedAspectOfAViewport) {
    // Rows run in order on one viewport. A missing number gives 1, text that is no number gives 0,
    // and '2' counts as 2. The last two rows pass something other than a viewport and expect the 2
    // left by the row before them.
    const struct {
        const char* call;
        float aspect;
    } cases[] = {
        {"cUI_ViewPort_ForceAspect(view, 1.5)", 1.5f},
        {"cUI_ViewPort_ForceAspect(view)", 1.0f},
        {"cUI_ViewPort_ForceAspect(view, 'x')", 0.0f},
        {"cUI_ViewPort_ForceAspect(view, '2')", 2.0f},
        {"cUI_ViewPort_ForceAspect(label, 3)", 2.0f},
        {"cUI_ViewPort_ForceAspect(nullh, 3)", 2.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Run(c.call);
        EXPECT_EQ(View()->GetAspectOverride(), c.aspect);
    }
}

TEST_F(LSUIElements, RandomNumbersAndInterpolation) {
    Game_Random_Seed = 777;
    // The second argument is a seed: 1 steps to 16807, and the result is the remainder by the
    // range, so range 6 gives 16807 - 6 * 2801 = 1. The range is rounded, not cut: 3.5 as 3 would
    // give 1 instead of 3. cLerp doesn't clamp, so 2 between 0 and 1 gives 2, and it works in
    // single precision, which shows in the digits for 0.1.
    const LS_ScriptRow seeded[] = {
        {.call = "cRand(6, 1), cRand(6, 1)", .results = "1, 1"},
        {.call = "cRand(-6, 1)", .results = "1"},
        {.call = "cRand(2.5, 1)", .results = "1"},
        {.call = "cRand(3.5, 1)", .results = "3"},  // range 4: 16807 mod 4
        {.call = "cRand('6', 1)", .results = "1"},
        {.call = "cRand(6, '1')", .results = "1"},
        {.call = "cRand(0, 1)", .results = "0", .prints = "ERROR IN cRand --> Range is ZERO --> ILLEGAL"},
        {.call = "cLerp(0.5, 10, 20), cLerp(2, 0, 1), cLerp(), cLerp(0.5, 'x', 4)", .results = "15, 2, 0, 2"},
        {.call = "cLerp(0.1, 0, 1)", .results = "0.10000000149012"},
    };
    RunTable(seeded);
    EXPECT_EQ(Game_Random_Seed, 777) << "a seed of the script's own leaves the game's sequence alone";

    // Steps a copy of the seed alongside the game's, so the expected number is worked out before
    // the script draws it.
    int32_t expected = 777;
    Random_Next_Seed(&expected);
    const std::string first = std::to_string(expected % 1000);
    const LS_ScriptRow global[] = {{.call = "cRand(1000)", .results = first.c_str()}};
    RunTable(global);
    EXPECT_EQ(Game_Random_Seed, expected);
    Random_Next_Seed(&expected);
    // Each row takes one step of the game's sequence, matched by one Random_Next_Seed on either
    // side of the table. A nil seed counts as none given, and a table as range counts as 0.
    const LS_ScriptRow zero[] = {
        {.call = "cRand(0)", .results = "0", .prints = "ERROR IN cRand --> Range is ZERO --> ILLEGAL"},
        {.call = "cRand({}, nil)", .results = "0", .prints = "Range is ZERO"},
    };
    RunTable(zero);
    Random_Next_Seed(&expected);
    EXPECT_EQ(Game_Random_Seed, expected) << "the generator steps even for a range of 0";
    // The seed is global and outlives this test, so it goes back to its starting value for the
    // tests that follow.
    Game_Random_Seed = BPC_RANDOM_START_SEED;
}

}  // namespace KT_UNITY_FILE
}  // namespace
