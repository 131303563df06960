/** @file SoundTestSupport.h Sound resources on a temporary folder, loaded as the game loads them, and a WAV maker. */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "RM_SoundLoader.h"
#include "TestFolder.h"
#include "WB_SoundWriters.h"
#include "cBPC_Error.h"
#include "cIPES_System.h"
#include "cRM_Settings.h"
#include "cRM_Sound.h"
#include "cRM_System.h"

class SoundSettings : public cRM_Settings {
public:
    int32_t GetQuality() const override { return 1; }
    int32_t GetLanguage() const override { return 1; }
    int32_t GetPlatform() const override { return 1; }
    bool IsSoundDisabled() const override { return false; }
};

// `bytes` of a quiet ramp, so every block differs from the next.
inline WB_Wav MakeWav(size_t bytes, uint16_t channels = 2, uint16_t bits = 16, uint32_t rate = 44100) {
    WB_Wav wav;
    wav.channels = channels;
    wav.bits = bits;
    wav.rate = rate;
    wav.samples.resize(bytes);
    for (size_t i = 0; i < bytes; ++i) wav.samples[i] = static_cast<uint8_t>(i * 7);
    return wav;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        rm = cRM_System::Get();
        rm->ResetForTests();
        rm->SetSettings(&settings);
        ASSERT_EQ(rm->Initialise(), BPC_ERR_OK);
        rm->SetCallbacks(RESOURCE_SOUND, RM_LoadSound, RM_UnloadSound, nullptr, 0);
        sound.SetCommandLineDisabled(false);
    }
    void TearDown() override {
        sound.Shutdown();
        rm->ResetForTests();
        rm->SetSettings(nullptr);
        BPC_Error().ResetForTests();
    }
    // A sound resource of the current set, loaded by the sound loader.
    cRM_Sound* AddSound(int32_t number, const WB_Wav& wav, bool streamed) {
        const std::string path = folder.Path("s" + std::to_string(number) + ".wav");
        EXPECT_TRUE(WB_WriteWav(path.c_str(), wav));
        auto* r = static_cast<cRM_Sound*>(rm->CreateResource(1, number, RESOURCE_SOUND, path.c_str()));
        r->SetStreamed(streamed);
        r->LoadIfMode(2);
        return r;
    }
    // Runs update passes until `done` holds or five seconds pass; returns the passes run.
    template <class Done>
    int RunUntil(Done done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int passes = 0;
        while (!done() && std::chrono::steady_clock::now() < limit) {
            sound.Update();
            ++passes;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return passes;
    }

    TestFolder folder;
    SoundSettings settings;
    cRM_System* rm = nullptr;
    cIPES_System& sound = cIPES_System::Get();
};
