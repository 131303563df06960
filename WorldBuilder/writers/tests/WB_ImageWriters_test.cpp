/** @file WB_ImageWriters_test.cpp The image writers: header fields where readers look, refusals, files on disk. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "TestFolder.h"
#include "WB_ImageWriters.h"
#include "cBPC_Error.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Checks the DDS and PNG writers by what they produce: header words and level data at fixed
// offsets, an empty result for input that does not fit together, and the success or failure of
// saving to a temporary folder.
TEST(WBImageWriters, DDSHeaderFieldsAndLevelsInFileOrder) {
    WB_DDSImage image;
    image.format = WB_DDSFormat::DXT5;
    image.width = 8;
    image.height = 4;
    image.mipmap_count = 2;
    // DXT5 stores each 4 x 4 block in 16 bytes: 8 x 4 is two blocks, and the 4 x 2 level still
    // takes a whole one.
    image.levels = {std::vector<uint8_t>(32, 1), std::vector<uint8_t>(16, 2)};
    const std::vector<uint8_t> file = WB_EncodeDDS(image);
    ASSERT_EQ(file.size(), 4u + 124u + 48u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "DDS ");
    // Offsets count from the start of the file, including the four letters. The last value is
    // "DXT5" read as a little-endian word.
    const struct {
        size_t at;
        uint32_t value;
    } fields[] = {{4, 124}, {12, 4}, {16, 8}, {28, 2}, {76, 32}, {80, 0x4}, {84, 0x35545844}};
    for (const auto& f : fields) EXPECT_EQ(BPC_GetU32(file.data() + f.at), f.value) << "byte " << f.at;
    EXPECT_EQ(file[128], 1);
    EXPECT_EQ(file[128 + 32], 2);
}

TEST(WBImageWriters, ImagesThatDoNotAddUpAreNotWritten) {
    WB_DDSImage wrong_size;
    wrong_size.format = WB_DDSFormat::BGR24;
    wrong_size.width = 3;
    wrong_size.height = 1;
    // Three pixels of three bytes need 9, so this is one short.
    wrong_size.levels = {std::vector<uint8_t>(8, 0)};
    EXPECT_TRUE(WB_EncodeDDS(wrong_size).empty());
    WB_DDSImage missing_faces = wrong_size;
    // The size is now right for one face, which leaves the cube flag as the reason for refusal.
    missing_faces.levels = {std::vector<uint8_t>(9, 0)};
    missing_faces.cube = true;
    EXPECT_TRUE(WB_EncodeDDS(missing_faces).empty());
    const uint8_t pixel[4] = {};
    EXPECT_TRUE(WB_EncodePNG(pixel, 1, 1, 5).empty());
    EXPECT_TRUE(WB_EncodePNG(nullptr, 1, 1, 4).empty());
}

TEST(WBImageWriters, FilesAreWrittenWholeOrNotAtAll) {
    BPC_Error().ResetForTests();
    TestFolder folder;
    const uint8_t pixels[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(WB_WritePNG(folder.Path("two.png").c_str(), pixels, 2, 1, 3));
    // A PNG starts with a non-text byte, so its letters are at 1 to 3.
    EXPECT_EQ(TestFolder::Read(folder.Path("two.png")).substr(1, 3), "PNG");
    EXPECT_FALSE(WB_WritePNG(folder.Path("no/such/folder/x.png").c_str(), pixels, 2, 1, 3));
    EXPECT_FALSE(WB_WriteDDS(folder.Path("empty.dds").c_str(), WB_DDSImage{}));
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
