/** @file cZE_Image_test.cpp Images from DDS and PNG bytes: layouts, refusals, flips, uploads and damaged files. */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "ImageFixtures.h"
#include "RecordingGL.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cZE_GL.h"
#include "cZE_Image.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Loads DDS and PNG images from bytes built in memory and checks the decoded levels, the refusal
// of damaged input, flipping and the upload to GL. CountingDDS() describes an image,
// WB_EncodeDDS() turns it into file bytes, and the same description then supplies the expected
// pixels. Decoding is tested on ImageTest, which just clears the error state; upload tests add a
// recorder and an initialised ZE_GL(). Uploading frees an image's pixels, so what was sent is
// compared through gl.uploads, which keeps a copy of each level sent.
double E(GLenum e) { return static_cast<double>(e); }

int32_t Load(cZE_Image& image, const std::string& name, const std::vector<uint8_t>& bytes) {
    return image.LoadFromMemory(name.c_str(), bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Copies the pixels, so a result stays as it was through later flips. A surface without pixels
// gives an empty vector, which turns a missing level into a failed comparison and not a null read.
std::vector<uint8_t> Pixels(const cZE_ImageSurface& s) {
    return s.GetPixels() ? std::vector<uint8_t>(s.GetPixels(), s.GetPixels() + s.GetSize()) : std::vector<uint8_t>();
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override { BPC_Error().ResetForTests(); }
};

// One file and what must come out of it. The file serves as input and also as the source of the
// expected bytes, face after face.
struct LayoutCase {
    const char* what;
    WB_DDSImage file;
    GLenum format;
    int32_t components;
    int32_t kind;
    bool has_mipmaps;
    // Width, height and depth of face 0's levels, main level first.
    std::vector<std::vector<int32_t>> levels;
};

TEST_F(ImageTest, EachDDSLayoutDecodesToItsLevelsAndBytes) {
    // CountingDDS() takes format, width, height, depth, cube flag and level count. Depth 0 means
    // no volume, and level count 0 a file that declares no mipmaps. DXT1 reports three components
    // even though its GL format is an RGBA one.
    const std::vector<LayoutCase> cases = {
        {"BGRA 32-bit with a mipmap", CountingDDS(WB_DDSFormat::BGRA32, 2, 2, 0, false, 2), GL_BGRA_EXT, 4,
         cZE_Image::KIND_FLAT, true, {{2, 2, 1}, {1, 1, 1}}},
        {"BGR 24-bit, 3 wide", CountingDDS(WB_DDSFormat::BGR24, 3, 1, 0, false, 0), GL_BGR_EXT, 3,
         cZE_Image::KIND_FLAT, false, {{3, 1, 1}}},
        {"luminance, three levels", CountingDDS(WB_DDSFormat::L8, 4, 2, 0, false, 3), GL_LUMINANCE, 1,
         cZE_Image::KIND_FLAT, true, {{4, 2, 1}, {2, 1, 1}, {1, 1, 1}}},
        {"DXT1 8x4", CountingDDS(WB_DDSFormat::DXT1, 8, 4, 0, false, 0), GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 3,
         cZE_Image::KIND_FLAT, false, {{8, 4, 1}}},
        {"DXT3 with a 2x2 mipmap", CountingDDS(WB_DDSFormat::DXT3, 4, 4, 0, false, 2),
         GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 4, cZE_Image::KIND_FLAT, true, {{4, 4, 1}, {2, 2, 1}}},
        {"DXT5 5x5 (partial blocks)", CountingDDS(WB_DDSFormat::DXT5, 5, 5, 0, false, 0),
         GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 4, cZE_Image::KIND_FLAT, false, {{5, 5, 1}}},
        {"cube map of BGRA", CountingDDS(WB_DDSFormat::BGRA32, 1, 1, 0, true, 0), GL_BGRA_EXT, 4,
         cZE_Image::KIND_CUBE, false, {{1, 1, 1}}},
        {"volume of luminance", CountingDDS(WB_DDSFormat::L8, 2, 2, 2, false, 2), GL_LUMINANCE, 1,
         cZE_Image::KIND_VOLUME, true, {{2, 2, 2}, {1, 1, 1}}},
        {"mipmap count 1: flagged, no further level", CountingDDS(WB_DDSFormat::L8, 4, 4, 0, false, 1), GL_LUMINANCE,
         1, cZE_Image::KIND_FLAT, true, {{4, 4, 1}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        cZE_Image image;
        ASSERT_EQ(Load(image, "t.dds", WB_EncodeDDS(c.file)), BPC_ERR_OK);
        EXPECT_TRUE(image.IsLoaded());
        EXPECT_EQ(image.GetFormat(), c.format);
        EXPECT_EQ(image.GetComponents(), c.components);
        EXPECT_EQ(image.GetKind(), c.kind);
        EXPECT_EQ(image.HasMipmaps(), c.has_mipmaps);
        const int32_t faces = c.file.cube ? 6 : 1;
        ASSERT_EQ(image.GetFaceCount(), faces);
        // The file lists its levels face by face, so level l of face f is at f * per_face + l. The
        // cube of 1 x 1 faces has six entries, one per face.
        const size_t per_face = c.file.levels.size() / static_cast<size_t>(faces);
        for (int32_t f = 0; f < faces; ++f) {
            const cZE_ImageTex& face = image.GetFace(f);
            ASSERT_EQ(static_cast<size_t>(face.GetMipmapCount()) + 1, c.levels.size());
            for (size_t l = 0; l < c.levels.size(); ++l) {
                // Level 0 is the face itself, seen as its base surface; level 1 is GetMipmap(0).
                const cZE_ImageSurface& s = l == 0 ? static_cast<const cZE_ImageSurface&>(face)
                                                   : face.GetMipmap(static_cast<int32_t>(l - 1));
                // Sizes are in pixels even for block formats: the 5 x 5 DXT5 level reports 5,
                // though its bytes hold 2 x 2 whole blocks, 64 bytes.
                EXPECT_EQ(s.GetWidth(), c.levels[l][0]);
                EXPECT_EQ(s.GetHeight(), c.levels[l][1]);
                EXPECT_EQ(s.GetDepth(), c.levels[l][2]);
                EXPECT_EQ(Pixels(s), c.file.levels[static_cast<size_t>(f) * per_face + l]) << "face " << f << " level " << l;
            }
        }
    }
}

TEST_F(ImageTest, PNGDecodesToRGBAWhateverItsChannels) {
    const uint8_t rgba[] = {10, 20, 30, 40, 50, 60, 70, 80};
    const uint8_t rgb[] = {1, 2, 3, 4, 5, 6};
    const uint8_t grey[] = {7, 9};
    // Each file holds two pixels. Missing alpha becomes 255 and a grey value is repeated, so 7
    // turns into 7, 7, 7, 255. The bits are those of the file, not of the 32-bit result.
    const struct {
        const uint8_t* pixels;
        int32_t channels;
        int32_t bits;
        std::vector<uint8_t> expected;
    } cases[] = {
        {rgba, 4, 32, {10, 20, 30, 40, 50, 60, 70, 80}},
        {rgb, 3, 24, {1, 2, 3, 255, 4, 5, 6, 255}},
        {grey, 1, 8, {7, 7, 7, 255, 9, 9, 9, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channels);
        cZE_Image image;
        ASSERT_EQ(Load(image, "Kit.PNG", WB_EncodePNG(c.pixels, 2, 1, c.channels)), BPC_ERR_OK);
        EXPECT_EQ(image.GetFormat(), static_cast<GLenum>(GL_RGBA));
        EXPECT_EQ(image.GetComponents(), 4);
        EXPECT_EQ(image.GetKind(), cZE_Image::KIND_FLAT);
        EXPECT_EQ(image.GetPNGBitsPerPixel(), c.bits);
        ASSERT_EQ(image.GetFaceCount(), 1);
        EXPECT_EQ(image.GetFace(0).GetWidth(), 2);
        EXPECT_EQ(Pixels(image.GetFace(0)), c.expected);
    }
}

TEST_F(ImageTest, TheNameChoosesTheLoaderAndDamageIsRefused) {
    const uint8_t pixel[] = {1, 2, 3, 4};
    const std::vector<uint8_t> png = WB_EncodePNG(pixel, 1, 1, 4);
    const std::vector<uint8_t> dds = WB_EncodeDDS(CountingDDS(WB_DDSFormat::BGRA32, 4, 4, 0, false, 0));
    // Copies the good DDS and overwrites four bytes at one offset with a value, low byte first as
    // DDS stores its header words.
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> copy = dds;
        for (int i = 0; i < 4; ++i) copy[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
        return copy;
    };
    constexpr size_t kHeight = 12, kWidth = 16, kMips = 28, kPFFlags = 80, kFourCC = 84, kBits = 88;
    std::vector<uint8_t> dxt2 = WB_EncodeDDS(CountingDDS(WB_DDSFormat::DXT1, 4, 4, 0, false, 0));
    dxt2[kFourCC + 3] = '2';
    std::vector<uint8_t> palette = patched(kPFFlags, 0x20);
    palette[kBits] = 8;
    // The extension decides and the content is not consulted, so PNG bytes under a .dds name fail
    // as a DDS. A readable header with a layout that is not handled gives the unsupported error;
    // sizes that do not fit the data give the load error. The three-level case is allowed by its 4
    // x 4 size and fails for want of bytes. A width of 0x10000000 makes 4 rows of 4-byte pixels
    // come to 2^32 bytes, which is 0 in 32 bits.
    const struct {
        const char* what;
        std::string name;
        std::vector<uint8_t> bytes;
        int32_t error;
    } cases[] = {
        {"upper-case PNG name", "FLAG.PNG", png, BPC_ERR_OK},
        {"a 0-pixel level is no fault", "a.dds", patched(kWidth, 0), BPC_ERR_OK},
        {"both extensions: PNG wins", "a.dds.png", png, BPC_ERR_OK},
        {"PNG bytes named .dds", "a.dds", png, BPC_ERR_DDS_LOAD},
        {"neither extension", "a.tga", png, BPC_ERR_FILE_LOAD},
        {"DXT2", "a.dds", dxt2, BPC_ERR_DDS_UNSUPPORTED},
        {"16-bit", "a.dds", patched(kBits, 16), BPC_ERR_DDS_UNSUPPORTED},
        {"palette", "a.dds", palette, BPC_ERR_DDS_UNSUPPORTED},
        {"header cut", "a.dds", std::vector<uint8_t>(dds.begin(), dds.begin() + 100), BPC_ERR_DDS_LOAD},
        {"last byte missing", "a.dds", std::vector<uint8_t>(dds.begin(), dds.end() - 1), BPC_ERR_DDS_LOAD},
        {"mip chain past the end", "a.dds", patched(kMips, 3), BPC_ERR_DDS_LOAD},
        {"width beyond the limit", "a.dds", patched(kWidth, 0x10000000), BPC_ERR_DDS_LOAD},
        {"height overflowing the level size", "a.dds", patched(kHeight, 0xFFFFFFFF), BPC_ERR_DDS_LOAD},
        {"PNG cut", "a.png", std::vector<uint8_t>(png.begin(), png.end() - 5), BPC_ERR_PNG_LOAD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        cZE_Image image;
        EXPECT_EQ(Load(image, c.name, c.bytes), c.error);
        EXPECT_EQ(image.IsLoaded(), c.error == BPC_ERR_OK);
        if (c.error != BPC_ERR_OK) {
            EXPECT_EQ(image.GetFaceCount(), 0);
        }
    }
    BPC_Error().ResetForTests();
    cZE_Image image;
    // A size of 0 is reported as a bad parameter, not as a damaged PNG, although pointer and name
    // are good.
    EXPECT_EQ(image.LoadFromMemory("a.png", png.data(), 0), BPC_ERR_BAD_PARAMS);
}

// Each level halves the sides down to 1, so a side of s has at most 1 + log2(s) levels; a header asking for more
// (a million 1 x 1 levels in a small file) is refused before any level is made.
TEST_F(ImageTest, MoreMipmapLevelsThanTheLargestSideHalvesToAreRefused) {
    // The cases sit on both sides of the limit. 1024 halves to 1 in eleven levels; 1023 rounds
    // down to 511, 255 and so on and has ten. In a volume the depth counts as a side: 8, 4, 2, 1
    // allows four levels where 2 x 2 alone would allow two.
    const struct {
        const char* what;
        uint32_t width, height, depth, levels;
        int32_t error;
    } cases[] = {
        {"1 x 1, one level", 1, 1, 0, 1, BPC_ERR_OK},
        {"1 x 1, two levels", 1, 1, 0, 2, BPC_ERR_DDS_LOAD},
        {"1024 x 1, eleven levels", 1024, 1, 0, 11, BPC_ERR_OK},
        {"1 x 1024, twelve levels", 1, 1024, 0, 12, BPC_ERR_DDS_LOAD},
        {"1023 x 3, ten levels", 1023, 3, 0, 10, BPC_ERR_OK},
        {"1023 x 3, eleven levels", 1023, 3, 0, 11, BPC_ERR_DDS_LOAD},
        {"volume 2 x 2 x 8, four levels", 2, 2, 8, 4, BPC_ERR_OK},
        {"volume 2 x 2 x 8, five levels", 2, 2, 8, 5, BPC_ERR_DDS_LOAD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        cZE_Image image;
        const auto bytes = WB_EncodeDDS(CountingDDS(WB_DDSFormat::L8, c.width, c.height, c.depth, false, c.levels));
        EXPECT_EQ(Load(image, "m.dds", bytes), c.error);
        EXPECT_EQ(image.IsLoaded(), c.error == BPC_ERR_OK);
        if (c.error == BPC_ERR_OK) {
            EXPECT_EQ(image.GetFace(0).GetMipmapCount(), static_cast<int32_t>(c.levels) - 1);
        }
    }

    // A 1 x 1 image whose header asks for a million levels, with a byte for each.
    constexpr uint32_t kMillion = 1000000;
    std::vector<uint8_t> huge = WB_EncodeDDS(CountingDDS(WB_DDSFormat::L8, 1, 1, 0, false, 1));
    constexpr size_t kMips = 28;
    for (int i = 0; i < 4; ++i) huge[kMips + static_cast<size_t>(i)] = static_cast<uint8_t>(kMillion >> (8 * i));
    // The file already has one pixel byte, so 999999 more give each claimed level its byte. With
    // enough data present, the refusal has to come from the level limit.
    huge.resize(huge.size() + kMillion - 1, 7);
    BPC_Error().ResetForTests();
    cZE_Image image;
    EXPECT_EQ(Load(image, "huge.dds", huge), BPC_ERR_DDS_LOAD);
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_EQ(image.GetFaceCount(), 0);
}

TEST_F(ImageTest, APNGLargerThanTheTextureLimitIsRefusedBeforeDecoding) {
    std::vector<uint8_t> big(64 * 2 * 4, 200);
    const std::vector<uint8_t> png = WB_EncodePNG(big.data(), 64, 2, 4);
    cZE_Image image;
    // The limit is set on the image and has to be there before loading. The 64-pixel width breaks
    // it; the height of 2 does not.
    image.SetSizeLimit(32);
    EXPECT_EQ(Load(image, "wide.png", png), BPC_ERR_PNG_LOAD);
    EXPECT_FALSE(image.IsLoaded());
}

TEST_F(ImageTest, ImagesLoadFromFilesByPath) {
    TestFolder folder;
    const uint8_t pixel[] = {9, 8, 7, 6};
    ASSERT_TRUE(WB_WritePNG(folder.Path("one.png").c_str(), pixel, 1, 1, 4));
    cZE_Image image;
    ASSERT_EQ(image.LoadFromFile(folder.Path("one.png").c_str()), BPC_ERR_OK);
    EXPECT_EQ(Pixels(image.GetFace(0)), std::vector<uint8_t>({9, 8, 7, 6}));
    cZE_Image missing;
    EXPECT_NE(missing.LoadFromFile(folder.Path("none.png").c_str()), BPC_ERR_OK);
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_FALSE(BPC_ISFATAL());
}

TEST_F(ImageTest, FlipVerticalTurnsRowsAndBlocksUpsideDown) {
    cZE_Image grey;
    ASSERT_EQ(Load(grey, "g.dds", WB_EncodeDDS(CountingDDS(WB_DDSFormat::L8, 2, 3, 0, false, 0))), BPC_ERR_OK);
    grey.FlipVertical(0);
    EXPECT_EQ(Pixels(grey.GetFace(0)), std::vector<uint8_t>({4, 5, 2, 3, 0, 1}));

    // One DXT1 block: colours stay, the four rows of indices reverse.
    WB_DDSImage dxt1 = CountingDDS(WB_DDSFormat::DXT1, 4, 4, 0, false, 0);
    cZE_Image block;
    ASSERT_EQ(Load(block, "b.dds", WB_EncodeDDS(dxt1)), BPC_ERR_OK);
    block.FlipVertical(0);
    // Bytes 0 to 3 are the block's two colours, and bytes 4 to 7 hold one row of indices each, so
    // turning the block over means reversing the last four.
    EXPECT_EQ(Pixels(block.GetFace(0)), std::vector<uint8_t>({0, 1, 2, 3, 7, 6, 5, 4}));

    // DXT3 and DXT5 with three block rows: flipping twice gives the image back, once changes it.
    for (WB_DDSFormat format : {WB_DDSFormat::DXT3, WB_DDSFormat::DXT5}) {
        // 8 x 12 pixels are two blocks across and three down. The middle row has no partner to
        // swap with, so it is turned within itself.
        const WB_DDSImage file = CountingDDS(format, 8, 12, 0, false, 0);
        cZE_Image image;
        ASSERT_EQ(Load(image, "c.dds", WB_EncodeDDS(file)), BPC_ERR_OK);
        image.FlipVertical(0);
        const std::vector<uint8_t> once = Pixels(image.GetFace(0));
        EXPECT_NE(once, file.levels[0]);
        // The bottom block row now leads, its 8 colour-index bytes reversed.
        const size_t row = 2 * 16;
        // These blocks are 16 bytes, with the colour indices in the last four. Byte 12 is the top
        // index row of the first block, and it must come from byte 2 * 32 + 15 = 79, the lowest
        // index row of the bottom-left block.
        EXPECT_EQ(once[8 + 4], file.levels[0][2 * row + 8 + 7]);
        image.FlipVertical(0);
        EXPECT_EQ(Pixels(image.GetFace(0)), file.levels[0]);
    }
}

class ImageUploadTest : public ImageTest {
protected:
    void SetUp() override {
        ImageTest::SetUp();
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        gl.Take();
    }
    void TearDown() override { ZE_GL().ResetCache(); }
    RecordingGL gl;
};

TEST_F(ImageUploadTest, RowsThatAreNotWholeWordsUploadWithByteAlignmentRestoredAfter) {
    // 8 is not GL's default of 4, so getting it back shows that the old value was asked for and
    // not assumed.
    gl.integers[GL_UNPACK_ALIGNMENT] = 8;
    cZE_Image image;
    // Three 24-bit pixels make rows of 9 bytes. Under a larger alignment GL would skip padding
    // after each row and read past the packed pixels, so the alignment is 1 during the upload.
    ASSERT_EQ(Load(image, "a.dds", WB_EncodeDDS(CountingDDS(WB_DDSFormat::BGR24, 3, 2, 0, false, 0))), BPC_ERR_OK);
    EXPECT_EQ(image.Upload2D(0, GL_TEXTURE_2D), 1);
    EXPECT_TRUE(SameCalls(gl.Take(), {
        C_("glPixelStorei", {E(GL_UNPACK_ALIGNMENT), 1}),
        C_("glTexImage2D", {E(GL_TEXTURE_2D), 0, 3, 3, 2, 0, E(GL_BGR_EXT), E(GL_UNSIGNED_BYTE), 1}),
        C_("glPixelStorei", {E(GL_UNPACK_ALIGNMENT), 8}),
    }));
    ASSERT_EQ(gl.uploads.size(), 1u);
    EXPECT_EQ(gl.uploads[0].size(), 18u);
    EXPECT_FALSE(image.GetFace(0).HasPixels()) << "pixels are freed once sent";

    // A 4-wide 24-bit image has whole-word rows, but its 2-wide mipmap does not.
    cZE_Image mipped;
    ASSERT_EQ(Load(mipped, "m.dds", WB_EncodeDDS(CountingDDS(WB_DDSFormat::BGR24, 4, 4, 0, false, 2))), BPC_ERR_OK);
    mipped.Upload2D(0, GL_TEXTURE_2D);
    const std::vector<GLCall> calls = gl.Take();
    // The switch to 1 and the return to 8 enclose both levels: 12-byte rows first, then 6-byte
    // rows.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls.front(), C_("glPixelStorei", {E(GL_UNPACK_ALIGNMENT), 1}));
    EXPECT_EQ(calls.back(), C_("glPixelStorei", {E(GL_UNPACK_ALIGNMENT), 8}));

    // Whole-word rows leave the alignment alone.
    cZE_Image wide;
    ASSERT_EQ(Load(wide, "w.dds", WB_EncodeDDS(CountingDDS(WB_DDSFormat::BGRA32, 3, 1, 0, false, 0))), BPC_ERR_OK);
    wide.Upload2D(0, GL_TEXTURE_2D);
    EXPECT_TRUE(SameCalls(gl.Take(), {
        C_("glTexImage2D", {E(GL_TEXTURE_2D), 0, 4, 3, 1, 0, E(GL_BGRA_EXT), E(GL_UNSIGNED_BYTE), 1}),
    }));
}

TEST_F(ImageUploadTest, PremultiplyTouchesOnlyTheMainLevelOfFourComponentImages) {
    const uint8_t pixels[] = {200, 100, 50, 128, 255, 255, 255, 0};
    cZE_Image png;
    ASSERT_EQ(Load(png, "p.png", WB_EncodePNG(pixels, 2, 1, 4)), BPC_ERR_OK);
    png.SetPremultiply(true);
    png.Upload2D(0, GL_TEXTURE_2D);
    ASSERT_EQ(gl.uploads.size(), 1u);
    // Colour is scaled by alpha, 200 * 128 / 255 giving 100, and alpha is then replaced by 255.
    // With alpha 0 the colour is lost altogether.
    EXPECT_EQ(gl.uploads[0], std::vector<uint8_t>({100, 50, 25, 255, 0, 0, 0, 255}));

    gl.uploads.clear();
    cZE_Image mipped;
    const WB_DDSImage file = CountingDDS(WB_DDSFormat::BGRA32, 2, 2, 0, false, 2);
    ASSERT_EQ(Load(mipped, "m.dds", WB_EncodeDDS(file)), BPC_ERR_OK);
    mipped.SetPremultiply(true);
    mipped.Upload2D(0, GL_TEXTURE_2D);
    ASSERT_EQ(gl.uploads.size(), 2u);
    EXPECT_EQ(gl.uploads[0][3], 255);
    EXPECT_NE(gl.uploads[0], file.levels[0]);
    EXPECT_EQ(gl.uploads[1], file.levels[1]) << "mipmaps are not premultiplied";

    gl.uploads.clear();
    cZE_Image three;
    const WB_DDSImage rgb = CountingDDS(WB_DDSFormat::BGR24, 4, 1, 0, false, 0);
    ASSERT_EQ(Load(three, "t.dds", WB_EncodeDDS(rgb)), BPC_ERR_OK);
    three.SetPremultiply(true);
    three.Upload2D(0, GL_TEXTURE_2D);
    ASSERT_EQ(gl.uploads.size(), 1u);
    EXPECT_EQ(gl.uploads[0], rgb.levels[0]) << "three components have no alpha to multiply by";
}

TEST_F(ImageUploadTest, CompressedLevelsCubeFacesAndVolumes) {
    cZE_Image dxt;
    const WB_DDSImage file = CountingDDS(WB_DDSFormat::DXT5, 8, 8, 0, false, 2);
    ASSERT_EQ(Load(dxt, "d.dds", WB_EncodeDDS(file)), BPC_ERR_OK);
    dxt.Upload2D(0, GL_TEXTURE_2D);
    const double dxt5 = E(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT);
    // Sizes follow from 16-byte blocks: 8 x 8 pixels are four blocks or 64 bytes, and 4 x 4 is one
    // block.
    EXPECT_TRUE(SameCalls(gl.Take(), {
        C_("glCompressedTexImage2DARB", {E(GL_TEXTURE_2D), 0, dxt5, 8, 8, 0, 64, 1}),
        C_("glCompressedTexImage2DARB", {E(GL_TEXTURE_2D), 1, dxt5, 4, 4, 0, 16, 1}),
    }));
    EXPECT_EQ(gl.uploads[1], file.levels[1]);

    cZE_Image cube;
    ASSERT_EQ(Load(cube, "c.dds", WB_EncodeDDS(CountingDDS(WB_DDSFormat::L8, 4, 4, 0, true, 0))), BPC_ERR_OK);
    cube.UploadCubeMap();
    const std::vector<GLCall> calls = gl.Take();
    // Each of the six faces takes three calls, the first a wrap mode and the third the image. Rows
    // of 4 bytes need no alignment change.
    ASSERT_EQ(calls.size(), 18u);
    for (int face = 0; face < 6; ++face) {
        EXPECT_EQ(calls[static_cast<size_t>(face) * 3], C_("glTexParameteri", {E(GL_TEXTURE_CUBE_MAP), E(GL_TEXTURE_WRAP_S), E(GL_MIRRORED_REPEAT)}));
        EXPECT_EQ(calls[static_cast<size_t>(face) * 3 + 2],
                  C_("glTexImage2D", {E(GL_TEXTURE_CUBE_MAP_POSITIVE_X) + face, 0, 1, 4, 4, 0, E(GL_LUMINANCE),
                                      E(GL_UNSIGNED_BYTE), 1}));
    }

    cZE_Image volume;
    ASSERT_EQ(Load(volume, "v.dds", WB_EncodeDDS(CountingDDS(WB_DDSFormat::DXT1, 4, 4, 2, false, 0))), BPC_ERR_OK);
    volume.UploadVolume();
    // Two slices of one 8-byte DXT1 block each come to 16 bytes.
    EXPECT_TRUE(SameCalls(gl.Take(), {
        C_("glCompressedTexImage3DARB", {E(GL_TEXTURE_3D), 0, E(GL_COMPRESSED_RGBA_S3TC_DXT1_EXT), 4, 4, 2, 0, 16, 1}),
    }));
    cZE_Image plain_volume;
    ASSERT_EQ(Load(plain_volume, "p.dds", WB_EncodeDDS(CountingDDS(WB_DDSFormat::L8, 2, 2, 2, false, 0))), BPC_ERR_OK);
    plain_volume.UploadVolume();
    EXPECT_TRUE(gl.Take().empty()) << "uncompressed volumes are not sent";
    EXPECT_FALSE(plain_volume.GetFace(0).HasPixels());
}

TEST_F(ImageUploadTest, WithoutTheCompressionGroupCompressedLevelsAreOnlyFreed) {
    gl.SetExtensions("GL_ARB_multitexture GL_EXT_framebuffer_object");
    ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
    gl.Take();
    cZE_Image dxt;
    ASSERT_EQ(Load(dxt, "d.dds", WB_EncodeDDS(CountingDDS(WB_DDSFormat::DXT1, 4, 4, 0, false, 2))), BPC_ERR_OK);
    dxt.Upload2D(0, GL_TEXTURE_2D);
    EXPECT_TRUE(gl.Take().empty());
    // Freeing does not depend on the upload having happened; both levels are empty afterwards.
    EXPECT_FALSE(dxt.GetFace(0).HasPixels());
    EXPECT_FALSE(dxt.GetFace(0).GetMipmap(0).HasPixels());
}

// Damaged files from the writers: every one is refused through the error system or loads well-formed.
TEST_F(ImageTest, SeededMutationsAreRefusedOrWellFormed) {
    const uint8_t rgba[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } samples[] = {
        {"a.dds", WB_EncodeDDS(CountingDDS(WB_DDSFormat::DXT1, 8, 8, 0, false, 4))},
        {"a.dds", WB_EncodeDDS(CountingDDS(WB_DDSFormat::DXT3, 4, 4, 0, false, 0))},
        {"a.dds", WB_EncodeDDS(CountingDDS(WB_DDSFormat::DXT5, 8, 4, 0, true, 2))},
        {"a.dds", WB_EncodeDDS(CountingDDS(WB_DDSFormat::BGRA32, 4, 4, 0, false, 3))},
        {"a.dds", WB_EncodeDDS(CountingDDS(WB_DDSFormat::BGR24, 3, 3, 0, true, 0))},
        {"a.dds", WB_EncodeDDS(CountingDDS(WB_DDSFormat::L8, 4, 4, 4, false, 3))},
        {"a.png", WB_EncodePNG(rgba, 2, 2, 4)},
    };
    // A fixed seed and plain remainders give the same damage on any platform, since the standard
    // fixes this generator's output but not that of its distributions.
    std::mt19937 random(20121106u);
    int refused = 0, loaded = 0;
    for (int round = 0; round < 4000; ++round) {
        const auto& sample = samples[static_cast<size_t>(round) % std::size(samples)];
        std::vector<uint8_t> bytes = sample.bytes;
        // The seven samples alternate with the round and the damage changes after seven rounds, so
        // 21 rounds pair each sample with each kind of damage.
        switch ((round / 7) % 3) {
            // The length is at least 1, as 0 would be refused as a bad parameter; it can also
            // equal the full size and leave the file whole.
            case 0: bytes.resize(1 + random() % bytes.size()); break;
            case 1:
                for (unsigned flips = 1 + random() % 4; flips > 0; --flips)
                    bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
                break;
            default: {  // an oversized size field: a header word
                // About half the values lie within 64 of the top of 32 bits, where they are small
                // negatives if read as signed. The others run from 0x10000 to 0x10FFFF.
                const uint32_t big = random() % 2 ? 0xFFFFFFFFu - random() % 64 : 0x10000u + random() % 0x100000u;
                const size_t at = 4 * (random() % std::min<size_t>(32, bytes.size() / 4));
                for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<uint8_t>(big >> (8 * i));
            }
        }
        BPC_Error().ResetForTests();
        cZE_Image image;
        const int32_t result = Load(image, sample.name, bytes);
        if (!image.IsLoaded()) {
            ++refused;
            EXPECT_NE(result, BPC_ERR_OK) << "round " << round;
            EXPECT_EQ(image.GetFaceCount(), 0);
            continue;
        }
        ++loaded;
        for (int32_t f = 0; f < image.GetFaceCount(); ++f) {
            const cZE_ImageTex& face = image.GetFace(f);
            EXPECT_LE(face.GetWidth(), cZE_Image::DEFAULT_SIZE_LIMIT);
            // Null pixels and a size of 0 go together: a header with a zero side loads as an empty
            // level.
            EXPECT_EQ(face.GetPixels() == nullptr, face.GetSize() == 0);
            // Mipmaps come straight from the file, so none can be larger than it. The main level
            // is left out because a decoded PNG may outgrow its compressed bytes.
            for (int32_t m = 0; m < face.GetMipmapCount(); ++m)
                EXPECT_LE(face.GetMipmap(m).GetSize(), static_cast<int32_t>(bytes.size()));
        }
        // Nothing is checked on the result; flipping walks the pixel rows, so a size that did not
        // match its buffer could fault here.
        image.FlipVertical(0);
    }
    // Lower bounds on both outcomes keep the test from passing with one of its two branches hardly
    // run.
    EXPECT_GT(refused, 500);
    EXPECT_GT(loaded, 100);
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
