/** @file cAPP_PC_Resources_test.cpp The engine and resource start-up on a recording GL and OpenAL's null device. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FakeShaderBackend.h"
#include "FakeWindowHost.h"
#include "RMTestSupport.h"
#include "RecordingGL.h"
#include "WB_ResourceListWriter.h"
#include "WB_SoundWriters.h"
#include "cAPP_PC_Resources.h"
#include "cBPC_System.h"
#include "cIPES_Format.h"
#include "cIPES_System.h"
#include "cZE_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Runs the application's whole resource start-up and exit against a recording GL, a null sound
// device and marker loaders. SetUp fills a temporary data folder, a test writes a resource list
// into it, and Init_Resources reads that list and runs the load passes. Textures, pages and scenes
// are markers that only log their step here, while sound goes through the real reader. The step
// log is static, so SetUp clears it.
std::vector<std::string>& Steps() {
    static std::vector<std::string> steps;
    return steps;
}

// Stand-ins of the kinds whose systems come later: each load records itself and hands out a marker object.
void* Marker(cRM_Resource* r, const char* what) {
    Steps().push_back(std::string(what) + " " + std::to_string(r->GetID().GetItemIndex()));
    // The marker is an int, which DeleteMarker relies on when it casts the loaded pointer back.
    return new int(r->GetID().GetItemIndex());
}
void* LoadPage(cRM_Resource* r) { return Marker(r, "page"); }
void* LoadTexture(cRM_Resource* r) { return Marker(r, "texture"); }
void* LoadScene(cRM_Resource* r) { return Marker(r, "scene"); }
void DeleteMarker(cRM_Resource* r) {
    delete static_cast<int*>(r->GetLoaded());
    r->SetLoaded(nullptr);
}
int32_t StartMaterials() {
    Steps().push_back("materials");
    // Adds no error of its own, but passes on one that is already recorded.
    return BPC_Error().GetCurrent();
}

class StartUpTest : public ResourceTest {
protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 1);  // OpenAL's null device, whatever the environment says
        ResourceTest::SetUp();
        Steps().clear();
        gl.AnswerLikeMesa();
        app.view.flags = ZE_DISPLAY_HOSTED;
        app.settings = &settings;
        app.hooks.scenes = {LoadScene, DeleteMarker, nullptr};
        app.hooks.textures = {LoadTexture, DeleteMarker, nullptr};
        app.hooks.pages = {LoadPage, DeleteMarker, nullptr};
        app.hooks.start_materials = StartMaterials;
        // One byte will do, because the marker loaders do not open the file; it only has to exist,
        // since a load pass stops at a missing one.
        for (const char* file : {"page.dds", "p1.dds", "p2.dds", "s.zxp"}) folder.Write(std::string("Data/") + file, "x");
        // Copies the shader files to where the <SHADER> path added below points; tests compare
        // program paths below this folder.
        for (const auto& entry : std::filesystem::directory_iterator(KT_SHADER_FOLDER))
            folder.Write("shaders/" + entry.path().filename().string(), TestFolder::Read(entry.path().string()));
        BPC_Paths().AddPath("[SHADER]", "<SHADER>", "/shaders/");
        WB_Wav wav;
        // The sample has to be a real WAV, as sounds are loaded by the actual reader; 64 zero
        // samples are silence.
        wav.samples.assign(64, 0);
        ASSERT_TRUE(WB_WriteWav((Data() + "click.wav").c_str(), wav));
    }
    void TearDown() override {
        // Also runs after a test that has already called Exit_Resources, so a second exit has to
        // be harmless. It comes before the base class clears the paths and the manager.
        app.Exit_Resources();
        ResourceTest::TearDown();
    }
    // Handed out without its end line so that a test can add entries first. A list left like this
    // makes the start-up fail.
    WB_ResourceListWriter List() {
        WB_ResourceListWriter list;
        list.Entry("texture page", 1, "page.dds");
        list.Entry("texture", 10192, "p1.dds");
        list.Entry("texture", 10193, "p2.dds");
        list.Entry("mesh", 4, "s.zxp");
        list.Entry("sample", 7, "click.wav");
        return list;
    }
    void WriteList(const WB_ResourceListWriter& list, const char* name = "resource_list_medium.txt") {
        std::filesystem::create_directories(folder.Path("system"));
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(list.Write(folder.Path(std::string("system/") + name).c_str()));
    }

    RecordingGL gl;
    FakeShaderBackend shaders;
    FakeWindowHost host;
    // Declared last and so destroyed first, while gl, shaders and host still exist.
    cAPP_PC_Resources app;
};
}  // namespace

TEST_F(StartUpTest, StartsInItsOrderAndEndsWithTheStreamThread) {
    WB_ResourceListWriter list = List();
    list.End();
    WriteList(list);
    ASSERT_EQ(app.Init_Resources(), BPC_ERR_OK);
    // The materials come after the textures and before the scenes, although the list has no entry
    // for them. Sample 7 is missing here because its loader is not one of the markers.
    EXPECT_EQ(Steps(), (std::vector<std::string>{"page 1", "texture 10192", "texture 10193", "materials", "scene 4"}));

    cZE_System* engine = cZE_System::GetCurrent();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->IsStarted());
    const cZE_DisplaySettings& shown = engine->GetInterface().GetSettings();
    EXPECT_EQ(shown.flags & 7u, 7u);
    EXPECT_EQ(shown.width, 200);
    EXPECT_STREQ(shown.text[0], "ZE_Paths.txt");
    EXPECT_EQ(engine->GetShaderManager().FindProgram("FP_ZPHub")->GetPath(), folder.Path("shaders/zphub.cgf"));
    const uint8_t clear[4] = {255, 200, 200, 200};
    EXPECT_EQ(std::memcmp(shown.clear_colour, clear, 4), 0);

    EXPECT_EQ(engine->GetInterface().GetPanelTexture1(), rm->GetObjectByID(cID(RESOURCE_ZTEXTURE, 10192)));
    EXPECT_EQ(engine->GetInterface().GetPanelTexture2(), rm->GetObjectByID(cID(RESOURCE_ZTEXTURE, 10193)));
    // Two null pointers would also pass the comparisons above, so the panel texture is checked by
    // itself.
    EXPECT_NE(engine->GetInterface().GetPanelTexture1(), nullptr);
    auto* reader = static_cast<cIPES_Format*>(rm->GetObjectByID(cID(RESOURCE_SOUND, 7)));
    ASSERT_NE(reader, nullptr);
    EXPECT_NE(reader->GetALBuffer(), 0u) << "the sample was uploaded";

    cIPES_System& sound = cIPES_System::Get();
    EXPECT_TRUE(sound.IsEnabled());
    EXPECT_NE(sound.GetThread().GetHandle(), 0u);
    EXPECT_EQ(sound.GetThread().GetState(), BPC_THREAD_WORK);
    EXPECT_GT(sound.PlaySound(cID(RESOURCE_SOUND, 7), false, 1.0f, 1.0f), 0);

    // The sound system is still reachable through the reference afterwards, which lets the test
    // see that the thread, the playing sounds, the resources and the engine are all gone.
    app.Exit_Resources();
    EXPECT_EQ(sound.GetThread().GetHandle(), 0u) << "exit joined the thread";
    EXPECT_EQ(sound.GetPlayingCount(), 0u);
    EXPECT_EQ(rm->GetResourceCount(), 0);
    EXPECT_EQ(cZE_System::GetCurrent(), nullptr);
}

TEST_F(StartUpTest, FontsFindTheCurrentSetsDefaultPageAsTheirAtlas) {
    folder.Write("Data/atlas.dds", "x");
    WB_ResourceListWriter list = List();
    list.Entry("texture", 10000, "atlas.dds");
    list.End();
    WriteList(list);
    ASSERT_EQ(app.Init_Resources(), BPC_ERR_OK);
    void* page = rm->GetObjectByID(cID(RESOURCE_ZTEXTURE, 10000));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(cZE_System::GetCurrent()->GetFontManager().GetAtlas(), page);
    // Empties the manager while the engine stays up: the atlas has to follow the manager and must
    // not remain as a pointer to a deleted page.
    rm->ResetForTests();
    EXPECT_EQ(cZE_System::GetCurrent()->GetFontManager().GetAtlas(), nullptr) << "no page, no atlas";
}

TEST_F(StartUpTest, LowQualityReadsTheLowListIntoSetZero) {
    // Has to be set before Init_Resources, which picks the list, the set and the shader variant by
    // it: zphublow.cgf here, zphub.cgf at quality 1.
    settings.quality = 0;
    WB_ResourceListWriter list;
    list.Entry("mesh", 4, "s.zxp");
    list.End();
    WriteList(list, "resource_list_low.txt");
    ASSERT_EQ(app.Init_Resources(), BPC_ERR_OK);
    EXPECT_EQ(cZE_System::GetCurrent()->GetShaderManager().FindProgram("FP_ZPHub")->GetPath(),
              folder.Path("shaders/zphublow.cgf"));
    EXPECT_NE(rm->FindResourceInSet(cID(RESOURCE_ZSCENE, 4), 0), nullptr);
    EXPECT_EQ(rm->GetResourceCount(), 1);
}

// The cases fail at different stages. Without an end line the list is read but the load passes
// refuse to run; a second mesh 4 stops the reading itself; mesh 5 is read properly and its load
// pass then finds no gone.zxp. The result tells a file error from a generic one, and in each case
// the error is fatal and no stream thread exists.
TEST_F(StartUpTest, AFaultyListStopsTheStartUpBeforeTheStreamThread) {
    struct Case {
        const char* what;
        std::string list;
        int32_t result;
    } cases[] = {
        {"no list", "", BPC_ERR_FILE},
        {"no end line", List().Text(), BPC_ERR_GENERIC},
        {"a duplicate number", List().Text() + "[mesh] 4 t.zxp\n[end]\n", BPC_ERR_GENERIC},
        {"a missing file", List().Text() + "[mesh] 5 gone.zxp\n[end]\n", BPC_ERR_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What the case before started is shut down first; then its resources and its fatal error
        // are cleared, so that neither affects this result.
        app.Exit_Resources();
        rm->ResetForTests();
        BPC_Error().ResetForTests();
        // An empty text stands for no list at all, so a file left from an earlier run of the loop
        // is removed instead of being written empty.
        if (c.list.empty())
            std::remove(folder.Path("system/resource_list_medium.txt").c_str());
        else
            folder.Write("system/resource_list_medium.txt", c.list);
        EXPECT_EQ(app.Init_Resources(), c.result);
        EXPECT_TRUE(BPC_Error().IsFatal());
        EXPECT_EQ(cIPES_System::Get().GetThread().GetHandle(), 0u);
    }
}

TEST_F(StartUpTest, NoSoundStillStarts) {
    settings.no_sound = true;
    WB_ResourceListWriter list = List();
    list.End();
    WriteList(list);
    ASSERT_EQ(app.Init_Resources(), BPC_ERR_OK);
    EXPECT_FALSE(cIPES_System::Get().IsInitialised());
    EXPECT_EQ(cIPES_System::Get().GetThread().GetHandle(), 0u);
    // The list still names sample 7, yet playing it only gives -1; with sound on, the same call
    // gives a positive value.
    EXPECT_EQ(cIPES_System::Get().PlaySound(cID(RESOURCE_SOUND, 7), false, 1.0f, 1.0f), -1);
}

// "nosound" on the command line sets the platform's flag, which the platform's settings answer.
TEST_F(StartUpTest, ThePlatformsNoSoundFlagKeepsSoundOff) {
    // Without settings of its own the application falls back to the platform's, so quality and the
    // sound flag are set there; quality 1 selects the medium list that WriteList writes.
    app.settings = nullptr;
    BPC_System().SetQuality(1);
    BPC_System().SetSoundDisabled(true);
    EXPECT_TRUE(RM_PlatformSettings().IsSoundDisabled());
    WB_ResourceListWriter list = List();
    list.End();
    WriteList(list);
    const int32_t result = app.Init_Resources();
    // The flag is global, so it is put back before the result is asserted: a failing ASSERT would
    // leave the test with sound still off for later ones.
    BPC_System().SetSoundDisabled(false);
    ASSERT_EQ(result, BPC_ERR_OK);
    EXPECT_FALSE(cIPES_System::Get().IsInitialised());
    EXPECT_FALSE(RM_PlatformSettings().IsSoundDisabled());
}

}  // namespace KT_UNITY_FILE
}  // namespace
