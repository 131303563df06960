/** @file WB_SoundWriters_test.cpp WAV images laid out byte by byte, and resource-list lines as the game reads them. */
#include <gtest/gtest.h>

#include <string>

#include "BPC_Bytes.h"
#include "TestFolder.h"
#include "WB_ResourceListWriter.h"
#include "WB_SoundWriters.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Pins the exact output of the two writers the sound tests depend on. A WAV image is built in
// memory and checked field by field at fixed offsets, then written to a temporary folder and
// compared with the same bytes. The resource list is built up call by call and compared as one
// text, then read back from disk.
TEST(WBSoundWriters, WavLayoutWithAnOddChunkAndItsPad) {
    WB_Wav wav;
    wav.channels = 2;
    wav.bits = 16;
    wav.rate = 8000;
    wav.fmt_extra = 2;
    wav.before_data = {{"LIST", {1, 2, 3}}};
    wav.samples = {9, 8, 7, 6};
    const std::vector<uint8_t> b = WB_BuildWav(wav);
    // RIFF header 12, fmt header 8, fmt body 16 plus 2 extra, LIST header 8, its 3 bytes plus a
    // pad, data header 8, samples 4: 62 bytes, so the RIFF size field holds 54.
    ASSERT_EQ(b.size(), 12u + 8 + 18 + 8 + 4 + 8 + 4);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(BPC_GetU32(b.data() + 4), b.size() - 8);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(BPC_GetU32(b.data() + 16), 18u);
    EXPECT_EQ(BPC_GetU16(b.data() + 20), 1u);         // PCM
    EXPECT_EQ(BPC_GetU16(b.data() + 22), 2u);         // channels
    EXPECT_EQ(BPC_GetU32(b.data() + 24), 8000u);      // rate
    EXPECT_EQ(BPC_GetU32(b.data() + 28), 32000u);     // byte rate
    EXPECT_EQ(BPC_GetU16(b.data() + 32), 4u);         // block align
    EXPECT_EQ(BPC_GetU16(b.data() + 34), 16u);        // bits
    EXPECT_EQ(std::string(b.begin() + 38, b.begin() + 42), "LIST");
    EXPECT_EQ(BPC_GetU32(b.data() + 42), 3u);
    // The chunk's size field stays 3 without the pad: its bytes fill 46 to 48, the pad is 49, and
    // data starts on the even offset 50.
    EXPECT_EQ(b[49], 0) << "the pad byte of the odd chunk";
    EXPECT_EQ(std::string(b.begin() + 50, b.begin() + 54), "data");
    EXPECT_EQ(BPC_GetU32(b.data() + 54), 4u);

    TestFolder folder;
    const std::string path = folder.Path("a.wav");
    ASSERT_TRUE(WB_WriteWav(path.c_str(), wav));
    EXPECT_EQ(TestFolder::Read(path), std::string(b.begin(), b.end()));
    // The missing parent folder must make the write report failure.
    EXPECT_FALSE(WB_WriteWav(folder.Path("no/such/folder/a.wav").c_str(), wav));
}

TEST(WBSoundWriters, ResourceListLines) {
    WB_ResourceListWriter list;
    list.Comment("menus");
    list.Dir("ui/");
    list.SubTex(0, 0, 64, 32);
    list.Premult();
    list.Entry("texture", 12, "a.dds");
    // The optional last argument adds a trailing number; the entry above without it ends at the
    // name.
    list.Entry("stream", 9, "m.wav", 2);
    list.PrimeMaterial(7, 3, "pm");
    list.Keyword("texture");
    list.End();
    EXPECT_EQ(list.Text(),
              "# menus\n[dir] ui/\n[subtex] 0 0 64 32\n[premult]\n[texture] 12 a.dds\n[stream] 9 m.wav 2\n"
              "[prime_material] 7 3 pm\n[texture]\n[end]\n");
    TestFolder folder;
    const std::string path = folder.Path("list.txt");
    ASSERT_TRUE(list.Write(path.c_str()));
    EXPECT_EQ(TestFolder::Read(path), list.Text());
}

}  // namespace KT_UNITY_FILE
}  // namespace
