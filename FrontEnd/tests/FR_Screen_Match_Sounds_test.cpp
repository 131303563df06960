/** @file FR_Screen_Match_Sounds_test.cpp The built sample world holds every sound the match screen asks for: the
 * actions menu's, the crowd's streamed loop, each chant and each event's sounds, in both resource sets, as WAVs
 * that open and are not silent. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "BPC_Bytes.h"
#include "FR_Screen_Match.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cIPES_Format.h"
#include "cRM_Resource.h"
#include "cRM_Sound.h"
#include "cRM_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// The screen's sound numbers: the actions menu's and the crowd's loop, with the range its tables draw from.
constexpr uint16_t kActionsSound = 14006;
constexpr uint16_t kCrowdLoop = 14069;
constexpr uint16_t kFirstMatchSound = 14050;
constexpr uint16_t kLastMatchSound = 14069;

// Every sound the chant and event tables can choose, over every kind and enough draws to reach each entry.
std::set<uint16_t> Chosen_Sounds() {
    std::set<uint16_t> chosen;
    for (int32_t r = 0; r < 64; ++r) chosen.insert(Match_Screen_Chant_Sound(r));
    for (int32_t kind = 0; kind < 256; ++kind) {
        for (int32_t r = 0; r < 64; ++r) {
            const Match_Screen_Event_Sounds s = Match_Screen_Event_Sound(kind, r);
            for (uint16_t index : {s.first, s.second})
                if (index != 0) chosen.insert(index);
        }
    }
    return chosen;
}

class MatchSounds : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        cBPC_Paths& paths = BPC_Paths();
        ASSERT_EQ(paths.Initialise(folder.Write("root.txt", "[ROOT] <ROOT> /\n").c_str()), BPC_ERR_OK);
        paths.SetRoot(KT_BUILT_WORLD);
        ASSERT_EQ(paths.Load((std::string(KT_BUILT_WORLD) + "/paths.txt").c_str()), BPC_ERR_OK);
        rm = cRM_System::Get();
        rm->ResetForTests();
        ASSERT_EQ(rm->Initialise(), BPC_ERR_OK);
        for (int32_t set : {0, 1})
            ASSERT_EQ(rm->ParseResourceList(set == 0 ? "resource_list_low.txt" : "resource_list_medium.txt", set),
                      BPC_ERR_OK);
    }
    void TearDown() override {
        if (rm != nullptr) rm->ResetForTests();
        BPC_Paths().Clear();
        BPC_Error().ResetForTests();
    }

    TestFolder folder;
    cRM_System* rm = nullptr;
};

TEST_F(MatchSounds, EverySoundTheScreenAsksForIsBuiltInBothSetsAndAudible) {
    std::set<uint16_t> asked = Chosen_Sounds();
    // The tables choose from the screen's range alone.
    for (uint16_t index : asked) {
        EXPECT_GE(index, kFirstMatchSound);
        EXPECT_LE(index, kLastMatchSound);
    }
    for (uint16_t index = kFirstMatchSound; index <= kLastMatchSound; ++index) asked.insert(index);
    asked.insert(kActionsSound);
    for (uint16_t index : asked) {
        for (int32_t set : {0, 1}) {
            SCOPED_TRACE("sound " + std::to_string(index) + " in set " + std::to_string(set));
            const auto* sound = dynamic_cast<const cRM_Sound*>(rm->FindResourceInSet(cID(RESOURCE_SOUND, index), set));
            ASSERT_NE(sound, nullptr) << "not listed";
            // The crowd plays under the whole match: streamed from its file; the short sounds are held whole.
            EXPECT_EQ(sound->IsStreamed(), index == kCrowdLoop);
            const std::string path = sound->GetFileName().c_str();
            std::unique_ptr<cIPES_Format> wav(cIPES_Format::CreateFormat(path.c_str()));
            ASSERT_NE(wav, nullptr) << path;
            ASSERT_EQ(wav->Open(path.c_str(), 0), BPC_ERR_OK) << path;
            EXPECT_EQ(wav->GetRate(), 22050u);
            EXPECT_EQ(wav->GetBits(), 16);
            ASSERT_GE(wav->GetSize(), 2u * 22050u / 20u) << "shorter than a twentieth of a second";
            int32_t peak = 0;
            for (uint32_t at = 0; at + 1 < wav->GetSize(); at += 2)
                peak = std::max(peak, std::abs(static_cast<int32_t>(static_cast<int16_t>(BPC_GetU16(wav->GetData() + at)))));
            EXPECT_GT(peak, 32767 / 10) << "all but silent";
        }
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
