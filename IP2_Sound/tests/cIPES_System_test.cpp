/** @file cIPES_System_test.cpp Sounds on OpenAL's null device: plays by resource, handles, fades, streams, the thread. */
#include <gtest/gtest.h>

#include <cstdlib>

#include "SoundTestSupport.h"
#include "cIPES_Format.h"
#include "cIPES_Sample.h"
#include "cIPES_Stream.h"

#include <AL/al.h>

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Runs the sound system against OpenAL without needing audio hardware. The fixture opens the
// device before each test, and the inherited TearDown shuts it down. Most tests call Update
// themselves, directly or through RunUntil, so passes happen only when the test asks and sound
// pointers can be used between them. The last test starts the real stream thread, and from then on
// the list changes on its own.
class OpenALTest : public SoundTest {
protected:
    void SetUp() override {
        // Sound tests run on OpenAL's null device, also when started without the test script's environment.
        setenv("ALSOFT_DRIVERS", "null", 1);
        // Goes first: it switches sound back on after a test that disabled it and resets the error
        // state.
        SoundTest::SetUp();
        ASSERT_EQ(sound.Initialise(), BPC_ERR_OK);
        // A missing device leaves sound off without an error, so the result of Initialise alone
        // would not show it.
        ASSERT_TRUE(sound.IsEnabled());
    }
};
}  // namespace

TEST_F(SoundTest, NoSoundOpensNothingAndPlaysNothing) {
    // The resource exists, so the -1 results below come from sound being off and not from a failed
    // lookup.
    AddSound(1, MakeWav(64), false);
    sound.SetCommandLineDisabled(true);
    BPC_Error().ResetForTests();
    EXPECT_EQ(sound.Initialise(), BPC_ERR_OK);
    EXPECT_FALSE(sound.IsInitialised());
    EXPECT_FALSE(sound.IsEnabled());
    EXPECT_EQ(sound.PlaySound(cID(RESOURCE_SOUND, 1), false, 1.0f, 1.0f), -1);
    EXPECT_EQ(sound.PlayMusicByID(RESOURCE_SOUND, 1, true, 1.0f, 1.0f), -1);
    EXPECT_EQ(sound.GetPlayingCount(), 0u);
    EXPECT_EQ(sound.GetSoundState(1), 0);
    EXPECT_EQ(sound.FindSound(1), nullptr);
    EXPECT_EQ(sound.StartStreamThread(), BPC_ERR_OK);
    EXPECT_EQ(sound.GetThread().GetHandle(), 0u) << "no thread without sound";
}

TEST_F(OpenALTest, HandlesCountFromOneAndWrapToZero) {
    AddSound(1, MakeWav(64), false);
    EXPECT_EQ(sound.PlaySound(cID(RESOURCE_SOUND, 1), false, 1.0f, 1.0f), 1);
    EXPECT_EQ(sound.PlaySoundByID(RESOURCE_SOUND, 1, false, 1.0f, 1.0f), 2);
    // Sounds and music draw from the same counter.
    EXPECT_EQ(sound.PlayMusic(cID(RESOURCE_SOUND, 1), false, 1.0f, 1.0f), 3);
    EXPECT_EQ(sound.PlaySound(cID(RESOURCE_SOUND, 2), false, 1.0f, 1.0f), -1) << "no such resource";
    EXPECT_EQ(sound.PlaySound(cID(RESOURCE_ZTEXTURE, 1), false, 1.0f, 1.0f), -1);
    // The two refused plays added nothing to the list.
    EXPECT_EQ(sound.GetPlayingCount(), 3u);
    // Placed two steps before the limit of 99999999, so the first call gives the highest handle
    // and the second wraps.
    sound.SetHandleCounter(99999997);
    EXPECT_EQ(sound.NextHandle(), 99999998);
    EXPECT_EQ(sound.NextHandle(), 0);
    EXPECT_EQ(sound.NextHandle(), 1);
}

TEST_F(OpenALTest, APlayOfAnUnloadedResourceGetsAHandleAndIsRetiredByTheNextPass) {
    auto* r = AddSound(1, MakeWav(64), false);
    // The resource can still be found by its id, so Play goes through, but the sound has no data
    // to start with.
    r->Unload();
    const int32_t handle = sound.PlaySound(cID(RESOURCE_SOUND, 1), false, 1.0f, 1.0f);
    EXPECT_EQ(handle, 1);
    // The handle is valid, yet the sound was never active.
    EXPECT_EQ(sound.GetSoundState(handle), 0);
    sound.Update();
    EXPECT_EQ(sound.GetPlayingCount(), 0u);
}

TEST_F(OpenALTest, MusicIsGroupOneWithClampedVolumes) {
    AddSound(1, MakeWav(4096), false);
    // Set after the fixture's Initialise, which puts the master volumes back to 0.5.
    sound.SetMasterVolume(1, 0.25f);
    const int32_t handle = sound.PlayMusic(cID(RESOURCE_SOUND, 1), true, 2.0f, -1.0f);
    // The mutex is recursive, so FindSound can lock it again on this thread.
    std::lock_guard<std::recursive_mutex> hold(sound.Lock());
    cIPES_Base* s = sound.FindSound(handle);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetGroup(), 1u);
    EXPECT_FLOAT_EQ(s->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(s->GetTarget(), 0.0f);
    // Clamped volume 1.0 times master 0.25; the gain at the start follows the volume, not the
    // target of 0.
    EXPECT_FLOAT_EQ(s->GetAppliedGain(), 0.25f);
    EXPECT_NE(s->GetSource(), 0u);
}

TEST_F(OpenALTest, FadesTakeTheirNumberOfPasses) {
    AddSound(1, MakeWav(4096), false);
    // Looping keeps the short sample from running out while the passes are counted.
    const int32_t in = sound.PlaySound(cID(RESOURCE_SOUND, 1), true, 0.0f, 1.0f);
    cIPES_Base* s = sound.FindSound(in);
    ASSERT_NE(s, nullptr);
    int passes = 0;
    // The cap ends the test if the volume never reaches its target.
    while (s->GetVolume() != s->GetTarget() && passes < 5000) {
        s->Update();
        ++passes;
    }
    // From 0 to 1 in about 1000 passes, or 0.001 a pass; the margin allows for rounding in the
    // repeated additions.
    EXPECT_NEAR(passes, 1000, 5);
    EXPECT_FLOAT_EQ(s->GetAppliedGain(), 0.5f) << "master 0.5 times full volume";

    sound.FadeOut(in, 0.01f);
    passes = 0;
    while (s->IsActive() && passes < 5000) {
        s->Update();
        ++passes;
    }
    // From full volume in steps of 0.01, about 100 passes to silence, where the sound ends itself.
    EXPECT_NEAR(passes, 100, 2);
    EXPECT_EQ(s->GetSource(), 0u);
    // s->Update left the finished sound in the list. This pass deletes it, so s must not be used
    // afterwards.
    sound.Update();
    EXPECT_EQ(sound.GetPlayingCount(), 0u);
}

TEST_F(OpenALTest, ASampleHoldsItsDataInABufferAndAStreamOnlyItsHeader) {
    auto* sample = AddSound(1, MakeWav(1000), false);
    auto* stream = AddSound(2, MakeWav(1000), true);
    auto* sample_reader = static_cast<cIPES_Format*>(sample->GetLoaded());
    auto* stream_reader = static_cast<cIPES_Format*>(stream->GetLoaded());
    ASSERT_NE(sample_reader, nullptr);
    ASSERT_NE(stream_reader, nullptr);
    // A sample has its OpenAL buffer as soon as it is loaded, before any play.
    EXPECT_NE(sample_reader->GetALBuffer(), 0u);
    EXPECT_NE(sample_reader->GetData(), nullptr);
    EXPECT_EQ(stream_reader->GetALBuffer(), 0u);
    EXPECT_EQ(stream_reader->GetData(), nullptr);
    // The size comes from the header, although no samples are in memory.
    EXPECT_EQ(stream_reader->GetSize(), 1000u);
    stream->Unload();
    EXPECT_EQ(stream->GetLoaded(), nullptr);
}

TEST_F(OpenALTest, AShortStreamPrimesThreeBuffersEndsAndLeavesTheList) {
    // 300,000 bytes at 192 kHz stereo 16-bit: about 0.4 s of sound.
    AddSound(1, MakeWav(300000, 2, 16, 192000), true);
    const int32_t handle = sound.PlaySound(cID(RESOURCE_SOUND, 1), false, 1.0f, 1.0f);
    {
        // The block ends the lock and the pointer's use before the passes below, which delete the
        // stream.
        std::lock_guard<std::recursive_mutex> hold(sound.Lock());
        auto* stream = static_cast<cIPES_Stream*>(sound.FindSound(handle));
        ASSERT_NE(stream, nullptr);
        ASSERT_EQ(stream->GetBuffers().size(), 3u);
        EXPECT_EQ(stream->GetBuffers()[0]->GetCount(), 131072);
        EXPECT_EQ(stream->GetBuffers()[1]->GetCount(), 131072);
        // Two full blocks take 262144 bytes, and 300000 - 262144 leaves 37856.
        EXPECT_EQ(stream->GetBuffers()[2]->GetCount(), 37856);
        EXPECT_EQ(stream->GetBuffers()[2]->GetOffset(), 262144u);
        // Everything is read during priming, so later refills find no more data and the queue runs
        // out.
        EXPECT_EQ(stream->GetReadPosition(), 300000u);
        EXPECT_TRUE(stream->IsStreaming());
    }
    RunUntil([&] { return sound.GetPlayingCount() == 0; });
    EXPECT_EQ(sound.GetPlayingCount(), 0u) << "the stream ends after its last buffer and leaves the list";
    EXPECT_FALSE(BPC_Error().IsFatal());
}

TEST_F(OpenALTest, ALoopingStreamWrapsToTheStartOfItsData) {
    // Four blocks and a bit, so every refill after the first three reads on, and the wrap reads from 0.
    AddSound(1, MakeWav(4 * 131072 + 1000, 2, 16, 192000), true);
    const int32_t handle = sound.PlaySound(cID(RESOURCE_SOUND, 1), true, 1.0f, 1.0f);
    // The pointer stays valid through the passes: a looping stream does not finish by itself, and
    // no thread is running.
    auto* stream = static_cast<cIPES_Stream*>(sound.FindSound(handle));
    ASSERT_NE(stream, nullptr);
    bool wrapped = false;
    // Priming has read three blocks, so this starts at 393216. Refills take it to 524288 and
    // 525288, and the next one starts again at 0 and leaves 131072.
    uint32_t last = stream->GetReadPosition();
    RunUntil([&] {
        // The position only grows within one run through the data, so a drop means the wrap.
        if (stream->GetReadPosition() < last) wrapped = true;
        last = stream->GetReadPosition();
        return wrapped;
    });
    EXPECT_TRUE(wrapped);
    ALint queued = 0;
    alGetSourcei(stream->GetSource(), AL_BUFFERS_QUEUED, &queued);
    EXPECT_GE(queued, 2) << "the queue keeps going across the wrap";
    EXPECT_EQ(sound.GetSoundState(handle), 1);
    sound.StopSound(handle);
    // Stopped but still listed, as no pass has run since; the state is already 0.
    EXPECT_EQ(sound.GetSoundState(handle), 0);
}

TEST_F(OpenALTest, TheStreamThreadPlaysWhileTheUIThreadStopsAndExitJoinsIt) {
    AddSound(1, MakeWav(20000, 1, 16, 22050), false);
    AddSound(2, MakeWav(600000, 2, 16, 44100), true);
    ASSERT_EQ(sound.StartStreamThread(), BPC_ERR_OK);
    EXPECT_EQ(sound.GetThread().GetState(), BPC_THREAD_WORK);
    EXPECT_NE(sound.GetThread().GetHandle(), 0u);
    // Both sounds loop, so neither can end before the test stops it: the sample lasts about 0.45 s
    // and the stream about 3.4 s.
    const int32_t sample = sound.PlaySound(cID(RESOURCE_SOUND, 1), true, 1.0f, 1.0f);
    const int32_t stream = sound.PlayMusic(cID(RESOURCE_SOUND, 2), true, 1.0f, 1.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(sound.GetSoundState(sample), 1);
    EXPECT_EQ(sound.GetSoundState(stream), 1);
    sound.StopSound(stream);
    sound.StopSound(sample);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // This thread makes no passes here, so the count can fall only through the stream thread.
    while (sound.GetPlayingCount() != 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(sound.GetPlayingCount(), 0u) << "the thread retired both";

    // Left playing on purpose of the check: Shutdown must cope with a listed sound while the
    // thread is at work.
    sound.PlaySound(cID(RESOURCE_SOUND, 1), true, 1.0f, 1.0f);
    // TearDown calls Shutdown again, so a second call must find nothing left to close.
    sound.Shutdown();
    EXPECT_EQ(sound.GetThread().GetHandle(), 0u) << "exit joined the thread";
    EXPECT_EQ(sound.GetPlayingCount(), 0u);
    EXPECT_FALSE(sound.IsInitialised());
}

}  // namespace KT_UNITY_FILE
}  // namespace
