/** @file cZE_Texture_test.cpp Texture resources against a recording GL: paths, filters, preparing, binding, sharing. */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "ImageFixtures.h"
#include "RecordingGL.h"
#include "TestFolder.h"
#include "ZE_TextureLoaders.h"
#include "cBPC_Error.h"
#include "cBPC_Paths.h"
#include "cBPC_Reader.h"
#include "cZE_GL.h"
#include "cZE_Texture.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Converts an enum to the double that recorded calls store, so that the two can be compared.
double E(GLenum e) { return static_cast<double>(e); }

// Picks the calls of one GL function in the order they were made, so a test can check their
// sequence without listing what lies between them.
std::vector<GLCall> Named(const std::vector<GLCall>& calls, const std::string& name) {
    std::vector<GLCall> out;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [&](const GLCall& c) { return c.name == name; });
    return out;
}

// Gives the tests a working folder with a paths file and two images: flag.png, 2 × 2 without
// mipmaps, and mipped.dds with them. Filter choice depends on that difference. Paths, working
// folder, error state and GL layer belong to the whole process, so what a test changes in them is
// put back.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        // Paths are looked up relative to the working folder, so the test moves into its own one
        // and remembers the old one for TearDown.
        old_cwd = std::filesystem::current_path();
        std::filesystem::create_directories(folder.Path("work/tex"));
        std::filesystem::current_path(folder.Path("work"));
        // Bare texture names are looked up in work/tex through this entry, so the images below
        // have to be written there.
        folder.Write("work/paths.txt", "[TEXTURES] <TEXTURE> /tex/\n");
        ASSERT_EQ(BPC_Paths().Initialise("paths.txt"), BPC_ERR_OK);
        // Only the first pixel is given: red 200, green 100, blue 50, alpha 128. The other three
        // are zero.
        const uint8_t pixels[16] = {200, 100, 50, 128};
        ASSERT_TRUE(WB_WritePNG(folder.Path("work/tex/flag.png").c_str(), pixels, 2, 2, 4));
        ASSERT_TRUE(WB_WriteDDS(folder.Path("work/tex/mipped.dds").c_str(),
                                CountingDDS(WB_DDSFormat::L8, 4, 4, 0, false, 3)));
        gl.Take();
    }
    void TearDown() override {
        BPC_Paths().Clear();
        // The working folder is restored before the fixture's members, and the test folder with
        // them, are destroyed.
        std::filesystem::current_path(old_cwd);
        // Makes the GL layer forget its remembered state, so the next test's recorder gets the
        // calls that set it.
        ZE_GL().ResetCache();
    }
    TestFolder folder;
    std::filesystem::path old_cwd;
    RecordingGL gl;
};

TEST_F(TextureTest, ANameWithoutAFolderIsLookedUpInTheTexturesFolder) {
    cZE_Texture texture;
    ASSERT_EQ(texture.LoadFromFile("flag.png", 0), BPC_ERR_OK);
    EXPECT_NE(texture.GetGLName(), 0u);
    EXPECT_EQ(texture.GetWidth(), 2);

    // With a folder part the name is opened as given (here relative to the working folder).
    const uint8_t pixel[4] = {1, 2, 3, 4};
    std::filesystem::create_directories(folder.Path("work/other"));
    ASSERT_TRUE(WB_WritePNG(folder.Path("work/other/one.png").c_str(), pixel, 1, 1, 4));
    cZE_Texture elsewhere;
    ASSERT_EQ(elsewhere.LoadFromFile("other/one.png", 0), BPC_ERR_OK);
    EXPECT_EQ(elsewhere.GetWidth(), 1);
    cZE_Texture not_in_textures;
    // The file exists, but in other/ and not in the textures folder, so a bare name must not find
    // it. The failure shows as a GL name of 0 and is not fatal.
    not_in_textures.LoadFromFile("one.png", 0);
    EXPECT_EQ(not_in_textures.GetGLName(), 0u);
    EXPECT_FALSE(BPC_ISFATAL());
}

TEST_F(TextureTest, FilterKindsAndAnisotropy) {
    // The expected glTexParameterf value of 8 comes straight from this driver limit.
    gl.floats[GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT] = 8.0f;
    // The same kind gives different filters for the two ways of loading. Kind 1 with mipmaps is
    // GL_LINEAR_MIPMAP_NEAREST from a file but GL_LINEAR_MIPMAP_LINEAR from memory, and without
    // mipmaps the memory load minifies with GL_NEAREST. Kind 2 from memory asks for a mipmap
    // filter even for flag.png. Kind 7 behaves like 0. Anisotropy goes with the image having
    // mipmaps, not with the filter.
    const struct {
        const char* file;
        int32_t kind;
        bool from_memory;
        GLenum min, mag;
        bool anisotropic;
    } cases[] = {
        {"mipped.dds", 1, false, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, true},
        {"flag.png", 1, false, GL_LINEAR, GL_LINEAR, false},
        {"mipped.dds", 2, false, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, true},
        {"flag.png", 2, false, GL_LINEAR, GL_LINEAR, false},
        {"mipped.dds", 0, false, GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST, true},
        {"flag.png", 7, false, GL_NEAREST, GL_NEAREST, false},
        {"mipped.dds", 1, true, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, true},
        {"flag.png", 1, true, GL_NEAREST, GL_LINEAR, false},
        {"flag.png", 2, true, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, false},
        {"flag.png", 0, true, GL_NEAREST, GL_NEAREST, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " kind " + std::to_string(c.kind) + (c.from_memory ? " memory" : " file"));
        // The texture lives for one round, so calls from its destructor land in the next round's
        // record. The checks pick calls by name and are not disturbed by them.
        cZE_Texture texture;
        if (c.from_memory) {
            const std::string bytes = TestFolder::Read(folder.Path(std::string("work/tex/") + c.file));
            ASSERT_EQ(texture.LoadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()), c.file, c.kind),
                      BPC_ERR_OK);
        } else {
            ASSERT_EQ(texture.LoadFromFile(c.file, c.kind), BPC_ERR_OK);
        }
        const std::vector<GLCall> calls = gl.Take();
        const std::vector<GLCall> parameters = Named(calls, "glTexParameteri");
        // The order is fixed too: both wraps first, then the minifying and the magnifying filter.
        ASSERT_EQ(parameters.size(), 4u);
        EXPECT_EQ(parameters[0], C_("glTexParameteri", {E(GL_TEXTURE_2D), E(GL_TEXTURE_WRAP_S), E(GL_REPEAT)}));
        EXPECT_EQ(parameters[1], C_("glTexParameteri", {E(GL_TEXTURE_2D), E(GL_TEXTURE_WRAP_T), E(GL_REPEAT)}));
        EXPECT_EQ(parameters[2], C_("glTexParameteri", {E(GL_TEXTURE_2D), E(GL_TEXTURE_MIN_FILTER), E(c.min)}));
        EXPECT_EQ(parameters[3], C_("glTexParameteri", {E(GL_TEXTURE_2D), E(GL_TEXTURE_MAG_FILTER), E(c.mag)}));
        const std::vector<GLCall> anisotropy = Named(calls, "glTexParameterf");
        if (c.anisotropic) {
            EXPECT_TRUE(SameCalls(anisotropy, {C_("glTexParameterf", {E(GL_TEXTURE_2D), E(GL_TEXTURE_MAX_ANISOTROPY_EXT), 8})}));
        } else {
            EXPECT_TRUE(anisotropy.empty());
        }
        // The file load unbinds at the end; the memory load leaves the texture bound.
        const std::vector<GLCall> binds = Named(calls, "glBindTexture");
        ASSERT_FALSE(binds.empty());
        // The second argument of glBindTexture is the texture name, and 0 is the unbinding.
        EXPECT_EQ(binds.back().args[1], c.from_memory ? double(texture.GetGLName()) : 0.0);
        gl.uploads.clear();
    }

    // Same file and kind as the first case above, so the lower driver limit is the only reason for
    // the missing call.
    gl.floats[GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT] = 2.0f;
    cZE_Texture weak;
    ASSERT_EQ(weak.LoadFromFile("mipped.dds", 1), BPC_ERR_OK);
    EXPECT_TRUE(Named(gl.Take(), "glTexParameterf").empty()) << "anisotropy below 4 is not used";
}

TEST_F(TextureTest, AnImageLargerThanTheDriverTakesIsRefused) {
    gl.integers[GL_MAX_TEXTURE_SIZE] = 1;
    cZE_Texture texture;
    // The image is 2 × 2 against a limit of 1. It is refused before anything is uploaded, and the
    // refusal is reported as a PNG load error.
    EXPECT_EQ(texture.LoadFromFile("flag.png", 0), BPC_ERR_PNG_LOAD);
    EXPECT_EQ(texture.GetGLName(), 0u);
    EXPECT_TRUE(gl.uploads.empty());
    // The limit is asked for again on the next load, and an image exactly as large as the limit is
    // accepted.
    gl.integers[GL_MAX_TEXTURE_SIZE] = 2;
    // The load returns the current error and not its own outcome, so after an earlier error a good
    // load still returns that one. The GL name tells whether the texture is there.
    EXPECT_EQ(texture.LoadFromFile("flag.png", 0), BPC_ERR_PNG_LOAD) << "the earlier refusal stays current";
    EXPECT_NE(texture.GetGLName(), 0u);
}

TEST_F(TextureTest, LoadFromMemoryNamesTheTextureAndMarksItLoaded) {
    const std::string bytes = TestFolder::Read(folder.Path("work/tex/flag.png"));
    cZE_Texture texture;
    ASSERT_EQ(texture.LoadFromMemory(bytes.data(), static_cast<int32_t>(bytes.size()), "flag.png", 1), BPC_ERR_OK);
    EXPECT_TRUE(texture.IsLoaded());
    EXPECT_STREQ(texture.GetName().c_str(), "flag.png");
    // The hash is taken from the name as it was given, whereas Read upper-cases the name first.
    EXPECT_EQ(texture.GetNameHash(), cBPC_String::Hash("flag.png"));
    EXPECT_TRUE(SameCalls(Named(gl.Take(), "glTexEnvi"), {C_("glTexEnvi", {E(GL_TEXTURE_ENV), E(GL_TEXTURE_ENV_MODE), E(GL_MODULATE)})}));
    // A size of 0 is refused even though the pointer is good.
    EXPECT_EQ(texture.LoadFromMemory(bytes.data(), 0, "flag.png", 1), BPC_ERR_BAD_PARAMS);
}

TEST_F(TextureTest, PrepareFiltersAndItsRefusals) {
    // The filter code depends on mipmaps and filter: 5 for linear with mipmaps, 4 for nearest with
    // mipmaps, 0 without mipmaps. Kinds 1 and 2 end up the same here. IsLinear follows the
    // magnifying filter, so flag.png with kind 1 counts as linear although it minifies with
    // GL_NEAREST.
    const struct {
        const char* name;
        int32_t kind;
        int32_t error;
        int32_t filter_code;
        bool linear;
        GLenum min, mag;
    } cases[] = {
        {"mipped.dds", 1, BPC_ERR_OK, 5, true, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {"mipped.dds", 2, BPC_ERR_OK, 5, true, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {"mipped.dds", 0, BPC_ERR_OK, 4, false, GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST},
        {"flag.png", 1, BPC_ERR_OK, 0, true, GL_NEAREST, GL_LINEAR},
        {"flag.png", 0, BPC_ERR_OK, 0, false, GL_NEAREST, GL_NEAREST},
        // The file's error stays current: the bad handle that follows is no more severe.
        {"missing.png", 0, BPC_ERR_FILE_LOAD, 0, false, 0, 0},
        {"", 0, BPC_ERR_RESOURCE_UNDEFINED, 0, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(c.kind));
        // Errors stay current, so a refused case would otherwise change the result of the one
        // after it.
        BPC_Error().ResetForTests();
        cZE_Texture texture;
        texture.SetName(c.name);
        // The two wraps differ, so mixing up S and T would show in the last two parameters.
        texture.SetWrap(cZE_Texture::WRAP_REPEAT, cZE_Texture::WRAP_MIRRORED_REPEAT);
        gl.Take();
        EXPECT_EQ(texture.Prepare(c.kind), c.error);
        const std::vector<GLCall> calls = gl.Take();
        if (c.error != BPC_ERR_OK) {
            EXPECT_FALSE(texture.IsLoaded());
            EXPECT_EQ(texture.GetGLName(), 0u);
            EXPECT_TRUE(Named(calls, "glTexImage2D").empty());
            // A refused texture has no filters to check; the rest of the loop is for prepared
            // ones.
            continue;
        }
        EXPECT_TRUE(texture.IsLoaded());
        EXPECT_EQ(texture.GetFilterCode(), c.filter_code);
        EXPECT_EQ(texture.IsLinear(), c.linear);
        const std::vector<GLCall> parameters = Named(calls, "glTexParameteri");
        // Preparing loads the file by its name first, and the load sets its own wraps and filters.
        // The four calls after it override them, so mipped.dds with kind 1 goes from
        // GL_LINEAR_MIPMAP_NEAREST to GL_LINEAR_MIPMAP_LINEAR.
        ASSERT_EQ(parameters.size(), 8u) << "the load's four, then the preparation's four";
        EXPECT_EQ(parameters[4], C_("glTexParameteri", {E(GL_TEXTURE_2D), E(GL_TEXTURE_MIN_FILTER), E(c.min)}));
        EXPECT_EQ(parameters[5], C_("glTexParameteri", {E(GL_TEXTURE_2D), E(GL_TEXTURE_MAG_FILTER), E(c.mag)}));
        EXPECT_EQ(parameters[6], C_("glTexParameteri", {E(GL_TEXTURE_2D), E(GL_TEXTURE_WRAP_S), E(GL_REPEAT)}));
        EXPECT_EQ(parameters[7], C_("glTexParameteri", {E(GL_TEXTURE_2D), E(GL_TEXTURE_WRAP_T), E(GL_MIRRORED_REPEAT)}));
        // Prepared once: a second call sends nothing.
        EXPECT_EQ(texture.Prepare(c.kind), BPC_ERR_OK);
        EXPECT_TRUE(gl.Take().empty());
    }
}

TEST_F(TextureTest, BindPreparesOnceThenBindsOnTheUnit) {
    cZE_Texture texture;
    texture.SetName("flag.png");
    // No Prepare comes before this: Bind does the loading itself the first time, from the name
    // alone.
    ASSERT_EQ(texture.Bind(GL_TEXTURE0 + 1), BPC_ERR_OK);
    const GLuint name = texture.GetGLName();
    ASSERT_NE(name, 0u);
    const std::vector<GLCall> calls = gl.Take();
    EXPECT_EQ(Named(calls, "glGenTextures").size(), 1u);
    // Loading makes calls of its own, so only the last three belong to the bind. The unit has to
    // be selected first because binding and enabling act on the active unit.
    const std::vector<GLCall> tail(calls.end() - 3, calls.end());
    EXPECT_TRUE(SameCalls(tail, {C_("glActiveTextureARB", {E(GL_TEXTURE0 + 1)}),
                                 C_("glBindTexture", {E(GL_TEXTURE_2D), double(name)}),
                                 C_("glEnable", {E(GL_TEXTURE_2D)})}));
    EXPECT_EQ(texture.Bind(GL_TEXTURE0 + 1), BPC_ERR_OK);
    EXPECT_TRUE(gl.Take().empty()) << "the layer's cache already holds all three";
}

TEST_F(TextureTest, UnloadAndResetDeleteTheGLTexture) {
    cZE_Texture texture;
    texture.SetName("flag.png");
    ASSERT_EQ(texture.Prepare(0), BPC_ERR_OK);
    const GLuint name = texture.GetGLName();
    gl.Take();
    // Unload gives up the GL texture but keeps the name, which is why Prepare below can load it
    // again without a SetName. Reset also clears the name and puts the wrap back to clamp.
    texture.Unload();
    EXPECT_TRUE(SameCalls(Named(gl.Take(), "glDeleteTextures"), {C_("glDeleteTextures", {1, double(name)})}));
    EXPECT_EQ(texture.GetGLName(), 0u);
    EXPECT_FALSE(texture.IsLoaded());

    ASSERT_EQ(texture.Prepare(0), BPC_ERR_OK);
    const GLuint second = texture.GetGLName();
    gl.Take();
    texture.Reset();
    EXPECT_TRUE(SameCalls(Named(gl.Take(), "glDeleteTextures"), {C_("glDeleteTextures", {1, double(second)})}));
    EXPECT_TRUE(texture.GetName().IsEmpty());
    EXPECT_EQ(texture.GetWrapS(), cZE_Texture::WRAP_CLAMP);
}

TEST_F(TextureTest, SubTexturesAreWindowsIntoThePageAndNeverDeleteIt) {
    cZE_Texture page;
    // The page takes over GL name 77 as its own, together with its size, and deletes it on Reset.
    page.AdoptGLName(77, 256, 128);
    ZE_TextureSource source;
    source.file_name = "ball";
    source.has_rectangle = true;
    // The rectangle is x, y, width and height in texels. Divided by the page's 256 × 128 it
    // becomes 64 / 256 = 0.25, 32 / 128 = 0.25, 128 / 256 = 0.5 and 96 / 128 = 0.75, so the last
    // two are a size and not the far corner.
    source.rectangle[0] = 64;
    source.rectangle[1] = 32;
    source.rectangle[2] = 128;
    source.rectangle[3] = 96;
    source.page = &page;
    cZE_Texture* sub = RM_LoadTexture(source);
    ASSERT_NE(sub, nullptr);
    const float* r = sub->GetRectangle();
    EXPECT_FLOAT_EQ(r[0], 0.25f);
    EXPECT_FLOAT_EQ(r[1], 0.25f);
    EXPECT_FLOAT_EQ(r[2], 0.5f);
    EXPECT_FLOAT_EQ(r[3], 0.75f);
    EXPECT_EQ(sub->GetWidth(), 128);
    EXPECT_EQ(sub->GetHeight(), 96);
    // The window uses the page's GL texture and creates none, so it is usable only as long as the
    // page keeps it.
    EXPECT_EQ(sub->GetGLName(), 77u);
    EXPECT_TRUE(sub->IsShared());
    EXPECT_TRUE(sub->IsLoaded());
    EXPECT_TRUE(sub->IsLinear()) << "a \"texture\" entry filters linearly";
    // The same source marked as 2D gets nearest filtering.
    source.is_2d = true;
    cZE_Texture* flat = RM_LoadTexture(source);
    ASSERT_NE(flat, nullptr);
    EXPECT_FALSE(flat->IsLinear());
    gl.Take();
    // The loader's results belong to the caller. The windows are deleted while the page still
    // holds the texture, so a delete call here could only come from them.
    delete sub;
    delete flat;
    EXPECT_TRUE(Named(gl.Take(), "glDeleteTextures").empty()) << "the page keeps its texture";
    page.Reset();
    EXPECT_TRUE(SameCalls(Named(gl.Take(), "glDeleteTextures"), {C_("glDeleteTextures", {1, 77})}));

    // A rectangle with no page to look into leaves the texture empty.
    source.page = nullptr;
    cZE_Texture* orphan = RM_LoadTexturePage(source);
    // The page loader returns an object even when it fails, so the caller checks the GL name or
    // the error and still has to delete it.
    ASSERT_NE(orphan, nullptr);
    EXPECT_EQ(orphan->GetGLName(), 0u);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_RESOURCE_UNDEFINED);
    delete orphan;
}

TEST_F(TextureTest, TheTextureLoaderClearsAMissingFileButThePageLoaderKeepsIt) {
    ZE_TextureSource source;
    source.file_name = "missing.dds";
    source.premultiplied = true;
    cZE_Texture* texture = RM_LoadTexture(source);
    ASSERT_NE(texture, nullptr);
    // The texture loader takes a missing file as an empty texture and clears the error, leaving a
    // GL name of 0 as the sign.
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(texture->GetGLName(), 0u);
    EXPECT_TRUE(texture->IsPremultiplied());
    delete texture;

    cZE_Texture* page = RM_LoadTexturePage(source);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE_LOAD);
    // The page loader does not carry the source's premultiplied flag over to the texture.
    EXPECT_FALSE(page->IsPremultiplied());
    delete page;

    // The page loader left its file error current, which would otherwise still stand during the
    // next load.
    BPC_Error().ResetForTests();
    source.file_name = "flag.png";
    cZE_Texture* loaded = RM_LoadTexture(source);
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded->GetGLName(), 0u);
    EXPECT_EQ(loaded->GetFilterCode(), 0);
    EXPECT_TRUE(loaded->IsLinear());
    // The premultiplied flag reaches the upload.
    ASSERT_FALSE(gl.uploads.empty());
    // Red 200 times alpha 128 / 255 is about 100.4 and goes up as 100. The alpha itself is
    // uploaded as 255, not 128.
    EXPECT_EQ(gl.uploads.back()[0], 100);
    EXPECT_EQ(gl.uploads.back()[3], 255);
    delete loaded;

    // A fatal error on the way deletes the texture.
    BPC_Error().SetError(BPC_ERR_BAD_PARAMS, "test", 1);
    // The source still names flag.png, which loaded a moment ago, so the standing error alone
    // makes the result null.
    EXPECT_EQ(RM_LoadTexture(source), nullptr);
}

TEST_F(TextureTest, ReadTakesOneRecordAndUpperCasesItsName) {
    // Two records lie back to back, each with the key at byte 0 and the name in the 32 bytes from
    // byte 4.
    std::vector<uint8_t> records(2 * cZE_Texture::RECORD_SIZE, 0);
    BPC_PutI32(records.data(), 42);
    BPC_PutText(records.data() + 4, 32, "pitch/Grass.dds");
    BPC_PutI32(records.data() + cZE_Texture::RECORD_SIZE, 43);
    // The cursor is told of one byte less than there is, so the first record is whole and the
    // second is not.
    cBPC_Reader cursor(records.data(), records.size() - 1);
    cZE_Texture first, second;
    EXPECT_EQ(first.Read(cursor), BPC_ERR_OK);
    EXPECT_EQ(first.GetKey(), 42);
    EXPECT_STREQ(first.GetName().c_str(), "PITCH/GRASS.DDS");
    EXPECT_EQ(first.GetNameHash(), cBPC_String::Hash("PITCH/GRASS.DDS"));
    // A read moves on by the full record size, however short the name is, so the next record
    // starts in the right place.
    EXPECT_EQ(cursor.Position(), static_cast<size_t>(cZE_Texture::RECORD_SIZE));
    // A short record is refused as a whole: the name stays empty and is not filled from the bytes
    // that are there.
    EXPECT_EQ(second.Read(cursor), BPC_ERR_RESOURCE_UNDEFINED) << "a record one byte short";
    EXPECT_TRUE(second.GetName().IsEmpty());
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
