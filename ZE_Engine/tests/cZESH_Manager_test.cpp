/** @file cZESH_Manager_test.cpp The shader manager on a stand-in runtime: start-up, patching, kinds, uploads. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "DebugCapture.h"
#include "FakeScene.h"
#include "FakeShaderBackend.h"
#include "RecordingGL.h"
#include "ShaderPaths.h"
#include "ZE_Time.h"
#include "cBPC_Error.h"
#include "cZESH_Manager.h"
#include "cZE_Display_GL.h"
#include "cZE_FrameBuffer_GL.h"
#include "cZE_GL.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Runs the shader manager on a recording GL and a fake shader runtime, so that its compiles,
// uploads and GL calls can be read back as data. A typical test copies the shipped programs into
// its own folder, initialises a manager there, applies material or scene inputs to a pass, then
// begins the technique and inspects what reached the runtime. Other tests call the source patcher
// and the choice of shader kind directly, without a manager. The error state, light count, engine
// time and GL cache are shared by the whole process, so tests set or reset those they depend on.
class ShaderManagerTest : public ::testing::Test {
protected:
    // The GL answers come before Initialise, which works on them. The shader folder is set here as
    // well, so that tests which only call Patch can find their include files.
    void SetUp() override {
        BPC_Error().ResetForTests();
        gl.AnswerLikeMesa();
        ZE_GL().Initialise();
        UseShaderFolder(folder, folder.Path("shaders") + "/");
    }
    // Several tests end with a fatal error recorded on purpose, which must not reach the next
    // test.
    void TearDown() override { BPC_Error().ResetForTests(); }

    // The game's own program files copied into the test's folder, where they can be damaged.
    void CopyShippedPrograms() {
        for (const auto& entry : std::filesystem::directory_iterator(KT_SHADER_FOLDER))
            folder.Write("shaders/" + entry.path().filename().string(), TestFolder::Read(entry.path().string()));
    }
    // The trailing slash matters: the expected paths are formed by putting the file name straight
    // after this string.
    std::string Folder() const { return folder.Path("shaders") + "/"; }

    // Members are destroyed in reverse order, so the runtime goes first and the GL last. Managers
    // are locals of the test bodies and are gone before any of them.
    RecordingGL gl;
    TestFolder folder;
    FakeShaderBackend runtime;
};

// Puts the captured lines into one string, so that a failed start-up shows its whole output in the
// assertion message.
std::string Joined(const DebugCapture& prints) {
    std::string all;
    for (const std::string& line : prints.Get()) all += line + "\n";
    return all;
}
}  // namespace

TEST_F(ShaderManagerTest, StartsWithEveryProgramAndKindAndTheLightCountOfTheProfile) {
    CopyShippedPrograms();
    // The two profiles lie on either side of the limit: 7000 allows one light, 7001 two.
    for (const int32_t profile : {7000, 7001}) {
        BPC_Error().ResetForTests();
        runtime.fragment_profile = profile;
        // The runtime belongs to the fixture and serves both rounds. Without this, index 7 below
        // would still find the source compiled in the first round, with the wrong light count.
        runtime.compiled.clear();
        cZESH_Manager manager;
        // Has to exist before Initialise runs, as the messages checked below are printed during
        // start-up.
        DebugCapture prints;
        ASSERT_EQ(manager.Initialise(Folder().c_str()), BPC_ERR_OK) << Joined(prints);
        EXPECT_EQ(ZESH_LightCount, profile < 7001 ? 1 : 2);
        EXPECT_TRUE(prints.Has("ZI Zuzire --> FRAGMENT PROFILE " + std::to_string(profile) + "\n"));
        EXPECT_TRUE(prints.Has("Compiling VERTEX Program --> " + Folder() + "2D_Col.cgv\n"));
        EXPECT_TRUE(prints.Has("cZESH_Program::Patch --> Patching Shader --> FP_Phong_Col with File [ " + Folder() +
                               "ZESH_Lights.cgh ]"));
        // The light count reached the patched source.
        const std::string define = "#define ZESH_MAX_LIGHTS " + std::to_string(ZESH_LightCount) + "\n";
        EXPECT_NE(runtime.compiled[7].find(define), std::string::npos);  // FP_Phong_Col
        EXPECT_EQ(manager.GetProgramCount(), 44);
        EXPECT_EQ(manager.GetProgram(30)->GetName(), "VP_ZPlane");
        // Programs may share a name, and a search by name yields the lowest index. Index 30 above
        // has the same name but is reached only by number.
        EXPECT_EQ(manager.FindProgram("VP_ZPlane"), manager.GetProgram(28));  // the first of three
        EXPECT_EQ(manager.GetProgram(43)->GetPath(), Folder() + "zphublow.cgf");
        EXPECT_EQ(manager.GetParam(39).GetName(), "ZESH_Material_DoubleSided");
        EXPECT_EQ(manager.GetParam(28).GetName(), "ZESH_LightList[1].kQ");
        EXPECT_EQ(manager.GetParam(28).GetValue()->GetTypeID(), ZESH_SETTING_ZFLOAT);
        // Kind 0 is left out because it stands for a shader without techniques, as the
        // CreateShader test shows.
        for (int32_t kind = 1; kind <= 23; ++kind) EXPECT_EQ(manager.GetShader(kind)->GetShaderKind(), kind);
        EXPECT_EQ(manager.GetShader(18)->GetCurrentTechnique()->GetName(), "PHONG_COL");
        EXPECT_EQ(manager.GetShader(10)->GetCurrentTechnique()->GetPass(0)->GetName(), "FLAG");
        EXPECT_EQ(manager.GetShader(15)->GetCurrentTechnique()->GetPass(0)->GetFragmentProgram()->GetName(),
                  "FP_ZPlane_MFX_Blur");
    }
}

TEST_F(ShaderManagerTest, AMissingProgramStopsStartUpWithItsPath) {
    CopyShippedPrograms();
    // Removed from the copy only, after copying, so that everything else start-up needs is
    // present.
    std::filesystem::remove(Folder() + "Pin.cgf");
    cZESH_Manager manager;
    DebugCapture prints;
    EXPECT_EQ(manager.Initialise(Folder().c_str()), BPC_ERR_SHADER_LOAD);
    EXPECT_TRUE(BPC_ISFATAL());
    EXPECT_TRUE(prints.Has("Cannot Load Program " + Folder() + "Pin.cgf\n"));
    // Loading stops at the missing file. The 22 programs loaded ahead of it still count, but no
    // shader has been built, so asking for kind 1 gives null.
    EXPECT_EQ(manager.GetProgramCount(), 22);
    EXPECT_EQ(manager.GetShader(1), nullptr);
}

TEST_F(ShaderManagerTest, ACompileErrorPrintsTheListingAndIsFatal) {
    CopyShippedPrograms();
    // Overwrites one copied program with a source that cannot compile, while the others stay
    // intact.
    folder.Write("shaders/Phong_Tex.cgf", "#version 120\n#error broken on purpose\nvoid main() {}\n");
    cZESH_Manager manager;
    DebugCapture prints;
    EXPECT_EQ(manager.Initialise(Folder().c_str()), BPC_ERR_CGFX_COMPILE);
    EXPECT_TRUE(prints.Has("0:1(1): error: #error broken on purpose\n"));
    // The listing has more than one line, and the later ones must be printed too, not just the
    // first.
    EXPECT_TRUE(prints.Has("second line\n"));
    EXPECT_TRUE(prints.Has("Library.cgfx: compile failed\n"));
    EXPECT_TRUE(prints.Has(Folder() + "Phong_Tex.cgf: compile failed\n"));
    EXPECT_EQ(BPC_Error().GetFile(), "cZESH_Program");
    // The reported file and line are compared as literal values, here and in other tests, so a
    // change to the number the program class reports needs the same change here.
    EXPECT_EQ(BPC_Error().GetLine(), 347);
}

TEST_F(ShaderManagerTest, BadRequestsAreRefused) {
    cZESH_Program program;
    // The type is checked before the file is opened: a.cgv does not exist in the folder, yet the
    // result is a parameter error and not a load error.
    EXPECT_EQ(program.Load(3, "a.cgv", "VP", "main"), BPC_ERR_BAD_PARAMS);
    EXPECT_EQ(BPC_Error().GetLine(), 128);
    BPC_Error().ResetForTests();
    // The context is created before any program is loaded, so its failure leaves the count at 0.
    // That is also why the shipped programs need not be copied here.
    runtime.context_fails = true;
    cZESH_Manager manager;
    EXPECT_EQ(manager.Initialise(Folder().c_str()), BPC_ERR_CG_CONTEXT);
    EXPECT_EQ(manager.GetProgramCount(), 0);
}

TEST_F(ShaderManagerTest, CreateShaderCoversEveryKindAndNothingBeyond) {
    CopyShippedPrograms();
    cZESH_Manager manager;
    ASSERT_EQ(manager.Initialise(Folder().c_str()), BPC_ERR_OK);
    DebugCapture prints;
    // The kinds end at 23, so 24 is the first number past the range.
    EXPECT_EQ(manager.CreateShader(24), nullptr);
    // Kind 0 still yields an object, one without techniques, and the caller owns it. Begin on it
    // must report an error rather than use a technique that is not there.
    std::unique_ptr<cZESH_Shader> empty(manager.CreateShader(0));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetTechniqueCount(), 0);
    EXPECT_TRUE(prints.Has("Unknown Shader Type"));
    EXPECT_EQ(empty->Begin(nullptr), BPC_ERR_CGFX_TECHNIQUE);
}

TEST_F(ShaderManagerTest, PatchIncludesFilesSetsTheLightCountAndRefusesOtherTokens) {
    // Written with carriage returns, which the expected results no longer have: included text is
    // normalised, while a source without tokens keeps its \r\n, as the first case shows.
    folder.Write("shaders/inc.cgh", "line one\r\nline two\r\n");
    // Set by hand because no manager is initialised in this test to derive it from the profile.
    ZESH_LightCount = 2;
    // A replaced token brings a line break of its own, and the text after it, including its own
    // line break, follows. So "#define N $Z_MAX_LIGHTS\nx" becomes "#define N 2", an empty line,
    // then x, and two tokens on one line end up on two lines.
    const struct {
        const char* source;
        const char* expected;  // null: refused
    } cases[] = {
        {"plain text without tokens\r\n", "plain text without tokens\r\n"},
        {"a\n$FILE \"inc.cgh\"\nb\n", "a\n\n\nline one\nline two\n\nb\n\n"},
        {"a\n\t$FILE inc.cgh  \nb", "a\n\t\n\nline one\nline two\n\nb\n"},
        {"#define N $Z_MAX_LIGHTS\nx", "#define N 2\n\nx"},
        {"$Z_MAX_LIGHTS $Z_MAX_LIGHTS", "2\n 2\n"},
        {"x $UNKNOWN\n", nullptr},
        {"$FILE \"missing.cgh\"\n", nullptr},
        {"$FILE \"\"\n", nullptr},
    };
    for (const auto& c : cases) {
        // A refused case leaves its error behind, so each case starts from a clean state.
        BPC_Error().ResetForTests();
        DebugCapture prints;
        std::string out;
        const int32_t result = cZESH_Program::Patch(nullptr, c.source, out);
        if (c.expected) {
            EXPECT_EQ(result, BPC_ERR_OK) << c.source;
            EXPECT_EQ(out, c.expected) << c.source;
        } else {
            EXPECT_EQ(result, BPC_ERR_SHADER_PATCH) << c.source;
        }
    }
    BPC_Error().ResetForTests();
    DebugCapture prints;
    std::string out;
    cZESH_Program::Patch(nullptr, "x $UNKNOWN\n", out);
    EXPECT_TRUE(prints.Has("Cannot Patch Shader --> Unidentified Token $UNKNOWN"));
    BPC_Error().ResetForTests();
    cZESH_Program::Patch(nullptr, "$FILE \"missing.cgh\"\n", out);
    EXPECT_TRUE(prints.Has("Cannot Patch Shader --> Cannot Find Include missing.cgh"));
    EXPECT_EQ(BPC_Error().GetLine(), 533);
}

TEST_F(ShaderManagerTest, PatchSeededMutationsNeverFaultAndEitherRefuseOrPatchFully) {
    // This file includes itself, so each expansion brings the token back. Patch has to give up at
    // some point instead of recursing without end.
    folder.Write("shaders/self.cgh", "$FILE \"self.cgh\"\n");
    folder.Write("shaders/inc.cgh", "#define Q 1\n");
    const std::string base = "#version 120\n$FILE \"inc.cgh\"\n#define N $Z_MAX_LIGHTS\nvoid main() {}\n";
    // The seed is fixed and mt19937 gives the same sequence on every platform. Taking remainders
    // instead of using a library distribution keeps that true, so a failing text turns up again at
    // the same round.
    std::mt19937 random(20261213);
    // Built mostly from characters of the tokens and of the include name, so that edits often give
    // nearly valid tokens. The - 1 below leaves out the terminating zero.
    const char alphabet[] = "$FILEZ_MAX_LIGHTS\"\n\r .incgh";
    for (int round = 0; round < 3000; ++round) {
        // Round 0 tests the self-including source as it stands, since the edit loop runs only from
        // round 1 on.
        std::string text = round == 0 ? "$FILE \"self.cgh\"\n" : base;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits && round > 0; ++e) {
            // The position may equal the length. Inserting there appends and cutting there changes
            // nothing, but overwriting a character needs the bounds check below.
            const size_t at = random() % (text.size() + 1);
            switch (random() % 3) {
                case 0: text = text.substr(0, at); break;
                case 1:
                    if (at < text.size()) text[at] = alphabet[random() % (sizeof alphabet - 1)];
                    break;
                default: text.insert(at, 1, alphabet[random() % (sizeof alphabet - 1)]);
            }
        }
        BPC_Error().ResetForTests();
        DebugCapture quiet;
        std::string out;
        const int32_t result = cZESH_Program::Patch(nullptr, text.c_str(), out);
        // Success means that every token was replaced, so no $ may be left in the result. Any
        // other outcome must be the patch error.
        if (result == BPC_ERR_OK)
            EXPECT_EQ(out.find('$'), std::string::npos) << text;
        else
            EXPECT_EQ(result, BPC_ERR_SHADER_PATCH) << text;
    }
}

namespace {
// A 340-byte material record with the fields the kind is chosen from.
std::vector<uint8_t> Record(uint16_t material, bool w, bool a, bool b, std::vector<uint32_t> slots) {
    std::vector<uint8_t> r(340, 0);
    r[2] = w, r[4] = a, r[5] = b;
    // The ID has the resource type 8 in its upper 16 bits and the material number in the lower:
    // for 11090 it is 524288 + 11090 = 535378.
    const uint32_t id = (8u << 16) | material;
    std::memcpy(&r[12], &id, 4);
    // Slots are 56 bytes apart from byte 16, with the ID 4 bytes into each. Slot 0 has its ID at
    // byte 20 and slot 4 at 16 + 224 + 4 = 244, well within the 340 bytes.
    for (size_t i = 0; i < slots.size(); ++i) std::memcpy(&r[16 + 56 * i + 4], &slots[i], 4);
    return r;
}
}  // namespace

TEST_F(ShaderManagerTest, ChooseShaderKindFollowsTheMaterialSwitchesAndLayers) {
    const uint32_t T = (3u << 16) | 5u;  // a texture resource
    const uint32_t half = 5u;            // a resource ID without a type: not a layer
    // The special material numbers win over the switches: 11090 gives 10 even with the first
    // switch set, which gives 1 for material 7. With all switches off, the kind follows the slots
    // that hold a texture: slot 0 alone gives 3, slot 4 alone 6, both 7 and none 2. Some
    // combinations fall back to 2 without a message, and the row with a texture only in slot 2
    // also warns.
    const struct {
        std::vector<uint8_t> record;
        int32_t kind;
        bool warned;
    } cases[] = {
        {Record(11090, true, true, false, {T}), 10, false},
        {Record(11091, false, false, false, {}), 9, false},
        {Record(11094, false, true, true, {T, 0, 0, 0, T}), 9, false},
        {Record(7, true, false, false, {T}), 1, false},
        {Record(7, false, false, false, {}), 2, false},
        {Record(7, false, true, true, {T}), 2, false},
        {Record(7, false, false, false, {T}), 3, false},
        {Record(7, false, true, false, {T}), 5, false},
        {Record(7, false, true, false, {}), 4, false},
        {Record(7, false, true, false, {T, 0, 0, 0, T}), 2, false},
        {Record(7, false, false, false, {T, 0, 0, 0, T}), 7, false},
        {Record(7, false, true, false, {0, 0, 0, 0, T}), 8, false},
        {Record(7, false, false, false, {0, 0, 0, 0, T}), 6, false},
        {Record(7, false, true, true, {0, 0, 0, 0, T}), 4, false},
        {Record(7, false, false, true, {0, 0, T}), 2, true},
        {Record(7, false, false, false, {half}), 2, false},
    };
    for (const auto& c : cases) {
        DebugCapture prints;
        // The pointer difference is the row index, which identifies the failing case in the
        // message.
        EXPECT_EQ(cZESH_Manager::ChooseShaderKind(c.record.data(), c.record.size()), c.kind) << &c - cases;
        EXPECT_EQ(prints.Has("Cannot find Shader for this material"), c.warned) << &c - cases;
    }
    // One byte short of a full record. The same bytes gave 10 in the first row, so the result of 2
    // shows that the length is checked before the contents are used.
    EXPECT_EQ(cZESH_Manager::ChooseShaderKind(cases[0].record.data(), 339), 2);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
}

TEST_F(ShaderManagerTest, AMaterialReachesBothProgramsOfItsPassAtTheNextBind) {
    CopyShippedPrograms();
    cZESH_Manager manager;
    ASSERT_EQ(manager.Initialise(Folder().c_str()), BPC_ERR_OK);
    ZESH_MaterialInputs material;
    // Colours are stored alpha first but uploaded with alpha last. Colour a, {255, 255, 0, 0}, is
    // opaque red and arrives as (1, 0, 0, 1). Colour d has red 102 / 255 = 0.4 and alpha 51 / 255
    // = 0.2, checked below as elements 0 and 3.
    const uint8_t a[4] = {255, 255, 0, 0}, b[4] = {255, 0, 255, 0}, c[4] = {255, 0, 0, 255}, d[4] = {51, 102, 153, 204};
    std::memcpy(material.colour_a, a, 4), std::memcpy(material.colour_b, b, 4);
    std::memcpy(material.colour_c, c, 4), std::memcpy(material.colour_d, d, 4);
    material.shininess = 40.0f;
    cZESH_Technique* technique = manager.GetShader(2)->GetCurrentTechnique();
    cZESH_Pass* pass = technique->GetPass(0);
    ASSERT_EQ(cZESH_Pass::ApplyMaterial(pass, &material), BPC_ERR_OK);
    // Cleared between applying and binding, so the values found below must have been uploaded by
    // Begin itself.
    runtime.uploads.clear();
    runtime.events.clear();
    ASSERT_EQ(technique->Begin(nullptr), BPC_ERR_OK);
    EXPECT_EQ(runtime.Last("main", "ZESH_Material_Kd"), (std::vector<double>{1, 0, 0, 1}));
    EXPECT_EQ(runtime.Last("main", "ZESH_Material_Ks"), (std::vector<double>{0, 1, 0, 1}));
    EXPECT_EQ(runtime.Last("main", "ZESH_Material_Ke"), (std::vector<double>{0, 0, 1, 1}));
    const std::vector<double> ka = runtime.Last("main", "ZESH_Material_Ka");
    ASSERT_EQ(ka.size(), 4u);
    EXPECT_FLOAT_EQ(static_cast<float>(ka[0]), 0.4f);
    EXPECT_FLOAT_EQ(static_cast<float>(ka[3]), 0.2f);
    EXPECT_EQ(runtime.Last("main", "ZESH_Material_Shininess"), (std::vector<double>{40}));
    // The next bind uploads nothing that did not change.
    const size_t uploaded = runtime.uploads.size();
    // Zero means that no further pass follows. The technique is finished this way before it is
    // begun a second time.
    EXPECT_EQ(technique->NextPass(nullptr), 0);
    EXPECT_EQ(technique->Begin(nullptr), BPC_ERR_OK);
    EXPECT_EQ(runtime.uploads.size(), uploaded);
    // After the only pass both stages go back to the fixed function.
    runtime.events.clear();
    EXPECT_EQ(technique->NextPass(nullptr), 0);
    EXPECT_EQ(runtime.events, (std::vector<std::string>{"disable 7100", "disable 7101"}));
}

TEST_F(ShaderManagerTest, TheScalerIsTheNodesUnlessAUIElementIsAttached) {
    CopyShippedPrograms();
    cZESH_Manager manager;
    ASSERT_EQ(manager.Initialise(Folder().c_str()), BPC_ERR_OK);
    ZESH_AttachedInputs element;
    element.scale = 0.25f;
    // An attached element's scale replaces the node's scaler and is not multiplied with it: with
    // 2.5 on the node and 0.25 on the element, 0.25 is sent and not 0.625.
    const struct {
        float node_scaler;
        const ZESH_AttachedInputs* attached;
        double sent;
    } cases[] = {{1.0f, nullptr, 1.0}, {2.5f, nullptr, 2.5}, {2.5f, &element, 0.25}};
    cZESH_Technique* technique = manager.GetShader(11)->GetCurrentTechnique();
    for (const auto& c : cases) {
        ZESH_MaterialInputs material;
        material.scaler = c.node_scaler;
        material.attached = c.attached;
        ASSERT_EQ(cZESH_Pass::ApplyMaterial(technique->GetPass(0), &material), BPC_ERR_OK);
        ASSERT_EQ(technique->Begin(nullptr), BPC_ERR_OK);
        // An exact comparison works because 1, 2.5 and 0.25 have exact binary forms and survive
        // the conversion from float to double.
        EXPECT_EQ(runtime.Last("main", "ZESH_Scaler"), (std::vector<double>{c.sent})) << &c - cases;
        technique->NextPass(nullptr);
    }
}

TEST_F(ShaderManagerTest, TheFlagPassWavesWithTheEngineTime) {
    CopyShippedPrograms();
    cZESH_Manager manager;
    ASSERT_EQ(manager.Initialise(Folder().c_str()), BPC_ERR_OK);
    // A global, so it is set before the material is applied and put back to 0 at the end, where
    // later tests expect no leftover time.
    ZE_EngineTime = 12.5f;
    ZESH_MaterialInputs material;
    cZESH_Technique* technique = manager.GetShader(10)->GetCurrentTechnique();
    ASSERT_EQ(cZESH_Pass::ApplyMaterial(technique->GetPass(0), &material), BPC_ERR_OK);
    ASSERT_EQ(technique->Begin(nullptr), BPC_ERR_OK);
    EXPECT_EQ(runtime.Last("main", "ZESH_Wave0_Freq"), (std::vector<double>{2.5}));
    EXPECT_EQ(runtime.Last("main", "ZESH_Wave1_Amp"), (std::vector<double>{0.375}));
    const std::vector<double> dir = runtime.Last("main", "ZESH_Wave1_Dir");
    ASSERT_EQ(dir.size(), 2u);
    // Unlike the amplitude and frequency above, -0.7 has no exact binary form, so the uploaded
    // double is narrowed and compared as a float.
    EXPECT_FLOAT_EQ(static_cast<float>(dir[0]), -0.7f);
    EXPECT_EQ(runtime.Last("main", "ZESH_Timer"), (std::vector<double>{12.5}));
    ZE_EngineTime = 0.0f;
}

TEST_F(ShaderManagerTest, Begin2DProjectsTheEvenDisplaySizeEitherWayUp) {
    cZESH_Manager manager;
    cZE_Display_GL display;
    // A display of size 0 would mean dividing by zero in the projection. Begin2D then makes no GL
    // calls and leaves the matrix unbuilt.
    display.OpenHosted(0, 0, nullptr, nullptr);
    gl.Take();
    manager.Begin2D(false);
    EXPECT_TRUE(gl.Take().empty());
    EXPECT_FALSE(manager.Is2DProjectionBuilt());

    // Odd sizes are rounded down to even ones, so 641 x 361 is projected as 640 x 360.
    display.OpenHosted(641, 361, nullptr, nullptr);
    for (const bool flip : {false, true}) {
        manager.Begin2D(flip);
        const Zmat4f& m = manager.Get2DMatrix();
        // Together with the offset of -1 in element 12 this maps x = 0 to -1 and x = 640 to 640 *
        // 2 / 640 - 1 = 1.
        EXPECT_FLOAT_EQ(m[0], 2.0f / 640.0f);
        // Unflipped, y = 0 lands on +1, the top, and y = 360 on -1. Flipping changes the sign of
        // both the scale and the offset, so y = 0 lands at the bottom.
        EXPECT_FLOAT_EQ(m[5], flip ? 2.0f / 360.0f : -2.0f / 360.0f);
        EXPECT_FLOAT_EQ(m[10], -1.0f);
        EXPECT_FLOAT_EQ(m[12], -1.0f);
        EXPECT_FLOAT_EQ(m[13], flip ? -1.0f : 1.0f);
        EXPECT_TRUE(manager.Is2DProjectionBuilt());
        // Each matrix load overwrites the result, so it is the last one recorded that has to
        // match.
        bool loaded = false;
        for (const GLCall& call : gl.Take())
            if (call.name == "glLoadMatrixf") loaded = call.args == std::vector<double>(m.m, m.m + 16);
        EXPECT_TRUE(loaded) << flip;
        EXPECT_FALSE(ZE_GL().IsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(ZE_GL().IsEnabled(GL_BLEND));
        EXPECT_FALSE(ZE_GL().GetDepthMask());
    }
}

TEST_F(ShaderManagerTest, ScenePassesUploadTheLightsTheProfileAllowsAndTheNextFramesAmbient) {
    CopyShippedPrograms();
    // One profile below the two-light limit and one above it, so both light counts pass through
    // the same scene.
    for (const int32_t profile : {7000, 7101}) {
        BPC_Error().ResetForTests();
        runtime.fragment_profile = profile;
        cZESH_Manager manager;
        ASSERT_EQ(manager.Initialise(Folder().c_str()), BPC_ERR_OK);
        cZE_Display_GL display;
        display.OpenHosted(200, 100, nullptr, nullptr);
        FakeCamera camera;
        // The camera's position sits in the translation elements 12 to 14 and comes back below as
        // the eye position (3, 4, 5).
        camera.world[12] = 3.0f, camera.world[13] = 4.0f, camera.world[14] = 5.0f;
        // Without the pixel switch these are fractions, an origin and then a size. On the 200 x
        // 100 display they give 50, 50, 100, 50, with y counted from the bottom.
        camera.viewport[0] = 0.25f, camera.viewport[1] = 0.5f, camera.viewport[2] = 0.5f, camera.viewport[3] = 0.5f;
        FakeScene scene;
        scene.active = &camera;
        scene.flags = cZESH_SceneView::FLAG_GRID;
        scene.ambient[0] = 255, scene.ambient[1] = 51;
        ZESH_LightInputs first, second;
        first.type = 1, first.switched = true, first.d = 1.0f, first.c = 60.0f, first.b = 90.0f;
        second.type = 3;
        scene.AddLight(first);
        // The gap between the two lights must not use up an upload index: the second light is
        // expected at index 1 although it was added third.
        scene.AddEmptySlot();
        scene.AddLight(second);

        // Puts a different viewport in place first, so that the expected one is a real change and
        // has to be sent to GL even when repeated values are skipped.
        ZE_GL().SetViewport(0, 0, 1, 1);
        gl.Take();
        ASSERT_EQ(manager.RenderScene(&scene, 7), BPC_ERR_OK);
        EXPECT_EQ(camera.set_ups, (std::vector<int32_t>{7, 7}));
        EXPECT_EQ(scene.rendered, 1);
        EXPECT_EQ(scene.ambient[1], 20);  // what the next frame's passes upload
        EXPECT_EQ(manager.GetParam(6).GetValue()->GetFloat3Ptr()[2], 5.0f);
        bool viewport = false;
        for (const GLCall& call : gl.Take())
            if (call.name == "glViewport") viewport = call.args == std::vector<double>{50, 50, 100, 50};
        EXPECT_TRUE(viewport);
        // The grid lies in world space: its programs place it by the camera's view and projection alone.
        const Zmat4f& view_projection = manager.GetViewProjMatrix();
        // The view moves the world by the opposite of the camera's position, so the camera's z of
        // 5 appears as -5.
        EXPECT_EQ(view_projection.m[14], -5.0f);
        EXPECT_EQ(runtime.Last("main", "ZESH_Matrix_WorldViewProj"),
                  std::vector<double>(view_projection.m, view_projection.m + 16));

        // Drops what RenderScene uploaded, so the lookups below can only find values sent by this
        // Begin.
        runtime.uploads.clear();
        cZESH_Technique* technique = manager.GetShader(2)->GetCurrentTechnique();
        ASSERT_EQ(technique->Begin(&scene), BPC_ERR_OK);
        EXPECT_TRUE(technique->GetPass(0)->LightsUploaded());
        EXPECT_EQ(runtime.Last("main", "ZESH_LightList[0].light_type"), (std::vector<double>{1}));
        EXPECT_EQ(runtime.Last("main", "ZESH_LightList[0].use_attenuation"), (std::vector<double>{1}));
        EXPECT_EQ(runtime.Last("main", "ZESH_LightList[0].kC"), (std::vector<double>{1}));
        const std::vector<double> inner = runtime.Last("main", "ZESH_LightList[0].cosInnerCone");
        ASSERT_EQ(inner.size(), 1u);
        // The expected value is the cosine of 60 degrees, compared with a tolerance because it is
        // computed in floating point.
        EXPECT_NEAR(inner[0], 0.5, 1e-6);
        EXPECT_EQ(runtime.Last("main", "ZESH_EyePosition"), (std::vector<double>{3, 4, 5}));
        const std::vector<double> ambient = runtime.Last("main", "ZESH_GlobalAmbient");
        ASSERT_EQ(ambient.size(), 4u);
        // The ambient colour is stored alpha first as well, so the first uploaded component is the
        // stored element 1, which is 20 after the render, divided by 255.
        EXPECT_FLOAT_EQ(static_cast<float>(ambient[0]), 20.0f / 255.0f);
        // One light per pass below the two-light profile: the second stays off.
        const std::vector<double> type = runtime.Last("main", "ZESH_LightList[1].light_type");
        EXPECT_EQ(type, (std::vector<double>{profile < 7001 ? 0.0 : 3.0}));
        // Ends the pass before the manager of this round is destroyed.
        technique->NextPass(&scene);
    }
}

TEST_F(ShaderManagerTest, BeginSceneRefusesAMissingSceneOrCamera) {
    cZESH_Manager manager;
    EXPECT_EQ(manager.BeginScene(nullptr, 0), BPC_ERR_BAD_PARAMS);
    // The two refusals give the same error code, so the reported line is what tells the missing
    // scene from the missing camera. The state is reset in between so that the second report
    // stands on its own.
    EXPECT_EQ(BPC_Error().GetLine(), 1783);
    BPC_Error().ResetForTests();
    FakeScene scene;
    EXPECT_EQ(manager.BeginScene(&scene, 0), BPC_ERR_BAD_PARAMS);
    EXPECT_EQ(BPC_Error().GetLine(), 1807);
}

TEST_F(ShaderManagerTest, ASceneViewportInPixelsIsItsRectangleCountedFromTheTopLeft) {
    cZESH_Manager manager;
    cZE_Display_GL display;
    display.OpenHosted(200, 100, nullptr, nullptr);
    FakeCamera camera;
    camera.pixels = true;
    // In pixels the four values are edges, left, top, right and bottom, and not an origin and a
    // size: 180 - 20 gives the width of 160 and 74 - 10 the height of 64.
    camera.viewport[0] = 20, camera.viewport[1] = 10, camera.viewport[2] = 180, camera.viewport[3] = 74;
    FakeScene scene;
    scene.active = &camera;
    ZE_GL().SetViewport(0, 0, 1, 1);
    gl.Take();
    ASSERT_EQ(manager.BeginScene(&scene, 0), BPC_ERR_OK);
    bool viewport = false;
    for (const GLCall& call : gl.Take())
        if (call.name == "glViewport") viewport = call.args == std::vector<double>{20, 26, 160, 64};
    EXPECT_TRUE(viewport) << "x 20, y 100 - 74 from the bottom, 160 x 64";
}

TEST_F(ShaderManagerTest, TheSceneViewportScalesByTheFrameBufferItDrawsInto) {
    cZESH_Manager manager;
    cZE_Display_GL display;
    display.OpenHosted(200, 100, nullptr, nullptr);
    cZE_FrameBuffer_GL target;
    ASSERT_EQ(target.Create(400, 300, 1.0f), BPC_ERR_OK);
    FakeCamera camera;
    // On the 400 x 300 target these fractions give 200, 75, 200, 150. Scaled by the 200 x 100
    // display they would give 100, 25, 100, 50, so the check tells the two sizes apart.
    camera.viewport[0] = 0.5f, camera.viewport[1] = 0.25f, camera.viewport[2] = 0.5f, camera.viewport[3] = 0.5f;
    FakeScene scene;
    scene.active = &camera;
    ZE_GL().PushRenderTarget(&target);
    ZE_GL().SetViewport(0, 0, 1, 1);
    gl.Take();
    ASSERT_EQ(manager.BeginScene(&scene, 0), BPC_ERR_OK);
    bool viewport = false;
    for (const GLCall& call : gl.Take())
        if (call.name == "glViewport") viewport = call.args == std::vector<double>{200, 75, 200, 150};
    EXPECT_TRUE(viewport);
    // The target is a local of this test, so it has to leave the shared render target stack before
    // it is destroyed.
    ZE_GL().PopRenderTarget();
}

}  // namespace KT_UNITY_FILE
}  // namespace
