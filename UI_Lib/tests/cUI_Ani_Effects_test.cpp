/** @file cUI_Ani_Effects_test.cpp The sound and effect commands, run by a sequence block over a stand-in sound system. */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "UI_Fakes.h"
#include "UI_TestElements.h"
#include "UI_TypeIDs.h"
#include "WB_AniStreamWriter.h"
#include "WB_MenuWriter.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cUI_Ani_FX.h"
#include "cUI_Ani_Sound.h"
#include "cUI_Ani_Sys.h"
#include "cUI_Base.h"
#include "cUI_EVB_S.h"
#include "cUI_ElementKinds.h"
#include "cUI_Event_Sys.h"
#include "cUI_Menu.h"
#include "cUI_Scene.h"
#include "cUI_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
using K = UILIB_TYPEID;

// Hands out handles while sound is on; -1 while it is off.
class SoundLink : public FakeSceneLink {
public:
    // The request is recorded before `on` is looked at, so a test can tell a sound that was asked
    // for and stayed silent from one never asked for.
    int32_t StartSound(cID sound) override {
        started.push_back(sound);
        return on ? next_handle++ : -1;
    }
    void StopSound(int32_t handle) override { stopped.push_back(handle); }
    bool on = true;
    // Handles count up from 7, so the first sound started gets 7 and the second 8, neither of
    // which can be mistaken for 0 or for the -1 of a failed start.
    int32_t next_handle = 7;
    std::vector<cID> started;
    std::vector<int32_t> stopped;
};

// Fixture that runs commands the way a menu does: Run() packs them into an event block, has the
// element's event system read it back and starts it, and StepTo() then drives the clock. What the
// commands ask of the sound system ends up in `link`, what they do to the element is read from the
// element.
class EffectCommands : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        UI_SetSceneLink(&link);
        ui.SetCurrentScene(&scene);
    }
    // Clears the library's pointer before `link` is destroyed along with the fixture.
    void TearDown() override { UI_SetSceneLink(nullptr); }
    // The element's block 70 made of `commands`, running from clock 0.
    void Run(cUI_Base* e, cID id, const std::vector<std::vector<uint8_t>>& commands) {
        e->SetElementID(id);
        e->SetScene(&scene);
        // The element joins the scene's list and the tests never delete it; scene.Reset() is what
        // clears it away between cases.
        scene.GetElements().push_back(e);
        e->SetEventSystem(new cUI_Event_Sys(e));
        const std::vector<uint8_t> bytes = WB_BuildMenuEventBlock(70, 0, WB_BuildAniStream(commands));
        cBPC_Reader file(bytes.data(), bytes.size());
        // The block count of 1 matches the one block built above; a refused read reports the
        // reader's reason and ends the helper early, leaving `block` as it was.
        ASSERT_TRUE(static_cast<cUI_Event_Sys*>(e->GetEventSystem())->ReadBlocks(file, 1)) << file.Why();
        block = dynamic_cast<cUI_EVB_S*>(e->FindEventBlock(70));
        ASSERT_NE(block, nullptr);
        // Points at the player inside the block, so it is valid only as long as the block. A
        // second Run() moves both pointers to the new element.
        sequence = dynamic_cast<cUI_Ani_Sys*>(&block->GetPlayer());
        block->SetClock(0);
        block->SetRunning(true);
    }
    // Steps of 1 until the clock has passed `t` (the step that reaches it included).
    void StepTo(float t) {
        while (block->IsRunning() && sequence->GetTime() <= t) block->Run(0, 1);
    }
    static std::vector<uint8_t> At(int16_t start, int16_t end, uint32_t code, const std::vector<uint8_t>& payload = {}) {
        return WB_BuildAniCommand(start, end, 4, code, payload);
    }

    SoundLink link;
    cUI_System ui;
    cUI_Scene scene;
    // Borrowed from the element set up last; null until Run() has succeeded.
    cUI_EVB_S* block = nullptr;
    cUI_Ani_Sys* sequence = nullptr;
};
}  // namespace

TEST_F(EffectCommands, ASoundPlaysOverItsWindowAndStopsWhenTheClockReachesItsEnd) {
    const cID sound(4, 300);
    // An inert command keeps the sequence going past the sound's end.
    Run(new cUI_Base(), cID(K::Geometry, 1), {At(10, 60, 32, WB_AniSoundPayload(sound.GetValue(), 2, 3, 1)), At(0, 80, 5)});
    StepTo(9);
    EXPECT_TRUE(link.started.empty());
    StepTo(10);
    EXPECT_EQ(link.started, std::vector<cID>{sound});
    StepTo(58);
    // The step at 58 is still inside the window; the calls for 59 and 60 come with the next
    // StepTo().
    EXPECT_TRUE(link.stopped.empty());
    StepTo(60);
    EXPECT_EQ(link.stopped, std::vector<int32_t>{7});
    StepTo(70);
    EXPECT_EQ(link.stopped.size(), 1u) << "a stopped sound is not stopped again";
    EXPECT_EQ(link.started.size(), 1u);
}

TEST_F(EffectCommands, SoundsThatCannotPlay) {
    struct Case {
        const char* what;
        uint32_t sound;
        bool on;
        size_t started;
    };
    // In the third row the start is requested once but answered with -1. That value marks a
    // command with nothing to stop, so no stop request may follow it.
    const Case cases[] = {
        {"sound ID 0: nothing plays", 0, true, 0},
        {"half an ID: nothing plays", cID(4, 0).GetValue(), true, 0},
        {"sound off: handle -1, never stopped", cID(4, 300).GetValue(), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the element of the previous case; its block goes out of use with it, and Run()
        // sets `block` and `sequence` anew.
        scene.Reset();
        // Assigning over the object empties its lists and restarts the handles at 7, while its
        // address, which the library holds, stays the same.
        link = SoundLink();
        link.on = c.on;
        Run(new cUI_Base(), cID(K::Geometry, 1), {At(0, 20, 32, WB_AniSoundPayload(c.sound, 1, 1, 0))});
        // Goes well past the window's end at 20, where a sound that had really started would be
        // stopped.
        StepTo(30);
        EXPECT_EQ(link.started.size(), c.started);
        EXPECT_TRUE(link.stopped.empty());
    }
}

TEST_F(EffectCommands, StopSoundsStopsWhatTheSequenceStartedAndNothingElse) {
    Run(new cUI_Base(), cID(K::Geometry, 1),
        {At(0, 50, 32, WB_AniSoundPayload(cID(4, 1).GetValue(), 1, 1, 0)), At(5, 50, 32, WB_AniSoundPayload(cID(4, 2).GetValue(), 1, 1, 0)),
         At(20, 50, 32, WB_AniSoundPayload(cID(4, 3).GetValue(), 1, 1, 0))});
    // By now the sounds at 0 and 5 hold handles 7 and 8; the one at 20 has not started, so it has
    // no handle to pass on.
    StepTo(6);
    block->StopSounds();
    EXPECT_EQ(link.stopped, (std::vector<int32_t>{7, 8}));
}

TEST_F(EffectCommands, StopSoundOnlyMovesTheClockToItsEnd) {
    // The sound runs to 40 and the stop command covers 5 to 30, so the sound is in mid-window when
    // the clock jumps. The stream sound up to 90 keeps the sequence from ending there.
    Run(new cUI_Base(), cID(K::Geometry, 1), {At(0, 40, 32, WB_AniSoundPayload(cID(4, 1).GetValue(), 1, 1, 0)), At(5, 30, 34), At(0, 90, 33, WB_AniStreamSoundPayload(0, 0, 0))});
    StepTo(5);
    EXPECT_EQ(sequence->GetTime(), 31.0f);  // 30 by the stop, then the step
    EXPECT_TRUE(link.stopped.empty());
}

TEST_F(EffectCommands, SepiaValuesAcrossTheWindow) {
    struct Case {
        float time;
        float first, second;
    };
    // Defaults: value 1 from 0 to 1, value 2 from 0 to 0.5, over [10, 30].
    const Case cases[] = {{5, 0, 0}, {10, 0, 0}, {20, 0.5f, 0.25f}, {30, 1, 0.5f}, {40, 1, 0.5f}};
    auto* e = new cUI_Base();
    Run(e, cID(K::Geometry, 1), {});
    cUI_Ani_FX_Sepia sepia;
    // The command is run directly, without being added to the sequence; it needs the link to the
    // sequence to find the element it writes to.
    sepia.SetSequence(sequence);
    sepia.SetTimes(10, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Cleared for each time, so the code 12 below proves that the command sets it again even
        // before and after its window.
        e->SetEffectCode(0);
        sepia.Run(c.time, 1);
        // At 20 the share is (20 - 10) / (30 - 10) = 0.5, which gives 0.5 of value 1 and 0.25 of
        // value 2. Outside the window the values hold at the nearer end.
        EXPECT_FLOAT_EQ(e->GetEffectValue(0), c.first);
        EXPECT_FLOAT_EQ(e->GetEffectValue(1), c.second);
        EXPECT_EQ(e->GetEffectCode(), 12);
        EXPECT_FLOAT_EQ(e->GetEffectColour(0)[1], 0.9f);
        EXPECT_FLOAT_EQ(e->GetEffectColour(1)[0], 0.2f);
    }
}

TEST_F(EffectCommands, SepiaReadsItsValuesAndColoursInThePayloadsOrder) {
    const float second[2] = {0.1f, 0.2f}, first[2] = {0.3f, 0.4f};
    const float one[4] = {1, 2, 3, 4}, two[4] = {5, 6, 7, 8};
    // The pair named `second` comes first in the payload. All the numbers differ, so two fields
    // read in the wrong order would show.
    Run(new cUI_Base(), cID(K::Geometry, 1), {At(0, 10, 37, WB_AniSepiaPayload(second, first, one, two))});
    auto* sepia = dynamic_cast<cUI_Ani_FX_Sepia*>(sequence->GetCommand(0));
    ASSERT_NE(sepia, nullptr);
    EXPECT_EQ(sepia->second[1], 0.2f);
    EXPECT_EQ(sepia->first[0], 0.3f);
    EXPECT_EQ(sepia->colours[0][3], 4.0f);
    EXPECT_EQ(sepia->colours[1][0], 5.0f);
}

TEST_F(EffectCommands, ZoneFadeMovesAMenusInsetsAndLeavesOtherElementsAlone) {
    const float from[4] = {0, 10, 20, 30}, to[4] = {100, 110, 120, 130};
    auto* menu = new cUI_Menu();
    Run(menu, cID(K::Menu, 1), {At(10, 20, 38, WB_AniZoneFadePayload(from, to))});
    // Clears what loading and setup left behind, so that the redraw flag checked below can only
    // come from the fade.
    menu->SetChangeFlags(0);
    StepTo(15);
    const float* insets = menu->GetInsets();
    // The last step ran at 15, a share of 5 / 10: the first inset goes from 0 to 100 and stands at
    // 50, the second from 10 to 110 and stands at 60.
    EXPECT_FLOAT_EQ(insets[0], 50);  // at 15: halfway
    EXPECT_FLOAT_EQ(insets[1], 60);
    EXPECT_FLOAT_EQ(insets[3], 80);
    EXPECT_NE(menu->GetChangeFlags() & cUI_Base::CH_PARENT_REDRAW, 0u);
    StepTo(40);
    // Long after the end at 20 the inset still has its final value.
    EXPECT_FLOAT_EQ(insets[2], 120);

    // Not a menu: no change, and the clock goes on as it would without the command.
    auto* plain = new cUI_Base();
    Run(plain, cID(K::Geometry, 2), {At(0, 1, 38, WB_AniZoneFadePayload(from, to)), At(0, 50, 5)});
    plain->SetChangeFlags(0);
    // A single step of 1. A jump to the window's end at 1 followed by the step would leave the
    // clock on 2, so the 1 below shows that no jump took place.
    block->Run(0, 1);
    EXPECT_EQ(plain->GetChangeFlags(), 0u);
    EXPECT_EQ(sequence->GetTime(), 1.0f) << "an instant zone fade off a menu leaves the clock alone";
}

TEST_F(EffectCommands, ZoneFadeScalesItsZonesForTheNarrowLayout) {
    const float from[4] = {100, 100, 100, 100}, to[4] = {200, 200, 200, 200};
    cUI_Ani_FX_ZoneFade fade;
    fade.Reset();
    std::copy(from, from + 4, fade.from);
    std::copy(to, to + 4, fade.to);
    // Scales the stored zones in place: items 0 and 2 by 0.5625, items 1 and 3 by 0.8, so 100
    // becomes 56.25 and 80.
    fade.SetAspect(1, 0);
    EXPECT_FLOAT_EQ(fade.from[0], 56.25f);
    EXPECT_FLOAT_EQ(fade.from[1], 80);
    EXPECT_FLOAT_EQ(fade.to[2], 112.5f);
    EXPECT_FLOAT_EQ(fade.to[3], 160);
    // Aspect 0 changes nothing, and it does not undo the scaling done before.
    fade.SetAspect(0, 0);
    EXPECT_FLOAT_EQ(fade.to[3], 160);
}

TEST_F(EffectCommands, CopiesCarryTheFieldsButNotAPlayingHandle) {
    Run(new cUI_Base(), cID(K::Geometry, 1), {At(0, 10, 32, WB_AniSoundPayload(cID(4, 9).GetValue(), 2, 3, 0xFF)), At(0, 10, 33, WB_AniStreamSoundPayload(0, 4, 5))});
    // One step is enough to start the sound, so the original holds a live handle when it is
    // cloned.
    block->Run(0, 1);
    auto* played = dynamic_cast<cUI_Ani_Sound*>(sequence->GetCommand(0));
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->handle, 7);
    // The payload carried 0xFF; the option is kept as 1.
    EXPECT_EQ(played->option, 1u);
    std::unique_ptr<cUI_Ani> copy(played->Clone());
    auto* sound = dynamic_cast<cUI_Ani_Sound*>(copy.get());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->sound, cID(4, 9));
    EXPECT_EQ(sound->values[1], 3.0f);
    // Two commands with the same handle would both try to stop the one sound, so a copy begins
    // with none.
    EXPECT_EQ(sound->handle, -1);
    std::unique_ptr<cUI_Ani> stream(sequence->GetCommand(1)->Clone());
    auto* s = dynamic_cast<cUI_Ani_StreamSound*>(stream.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bytes[0], 4);
    EXPECT_EQ(s->bytes[1], 5);
    EXPECT_FALSE(s->has_name);
}

TEST_F(EffectCommands, SeededMutationsOfAMenuWithSoundAndEffectCommands) {
    const float zone[4] = {1, 2, 3, 4}, values[2] = {0, 1}, colour[4] = {1, 1, 1, 1};
    WB_Menu file;
    file.strings = {"", "stream"};
    WB_MenuNode menu;
    menu.id = cID(K::Menu, 1).GetValue();
    menu.width = 100;
    menu.height = 100;
    menu.body = WB_BuildMenuMenuBlock(WB_MenuMenuBlock{});
    const std::vector<uint8_t> events = WB_BuildMenuEventBlock(
        70, 0,
        WB_BuildAniStream({At(0, 10, 32, WB_AniSoundPayload(cID(4, 1).GetValue(), 1, 1, 0)), At(0, 10, 33, WB_AniStreamSoundPayload(1, 2, 3)),
                           At(0, 10, 34), At(0, 10, 36, WB_AniVPAnimatePayload(cID(9, 1).GetValue(), true, 5, 0, 30)),
                           At(0, 10, 37, WB_AniSepiaPayload(values, values, colour, colour)),
                           At(0, 10, 38, WB_AniZoneFadePayload(zone, zone))}));
    // The event block's bytes follow the menu's own body directly, and `event_blocks` tells the
    // reader that one is there. Leaving out either of the two would make the image inconsistent.
    menu.body.insert(menu.body.end(), events.begin(), events.end());
    menu.event_blocks = 1;
    file.nodes.push_back(menu);
    const std::vector<uint8_t> good = WB_BuildMenuFile(file);
    // The unchanged image must load and contain block 70 first; otherwise the mutations below
    // would start from something already broken.
    ASSERT_EQ(scene.LoadMenuImage(good.data(), good.size(), "effects.mnb"), 1);
    cUI_Base* loaded_menu = scene.FindElementByID(cID(K::Menu, 1));
    ASSERT_NE(loaded_menu, nullptr);
    ASSERT_NE(loaded_menu->FindEventBlock(70), nullptr);
    int refused = 0, loaded = 0;
    LoadMutatedMenus(scene, good, 9127, 1500, [&]() {
        // Whatever was read runs through its window without harm.
        for (cUI_Base* e : scene.GetElementTable()) {
            // A mutation may have changed the block's number or removed it, so a menu that loads
            // need not have block 70.
            if (cUI_EVB* b = e->FindEventBlock(70)) {
                b->SetRunning(true);
                // Twelve steps lead past the windows, which end at 10 in the unchanged image, and
                // the limit also covers blocks whose mutated times would run on for long.
                for (int i = 0; i < 12 && b->IsRunning(); ++i) b->Run(0, 1);
                b->StopSounds();
            }
        }
    }, refused, loaded);
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
