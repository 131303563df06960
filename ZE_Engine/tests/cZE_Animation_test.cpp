/** @file cZE_Animation_test.cpp Animation keys, files from the writer, drivers bound to scene nodes, bad files. */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "RecordingGL.h"
#include "TestFolder.h"
#include "WB_AnimationWriter.h"
#include "WB_SceneWriter.h"
#include "ZE_Time.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cZE_AniDriver.h"
#include "cZE_AniKey.h"
#include "cZE_Animation.h"
#include "cZE_GL.h"
#include "cZE_Node.h"
#include "cZE_Scene.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// A value that no case can produce, which tells an output left alone apart from one that was set
// to 0.
constexpr float UNTOUCHED = -999.0f;

// Builds one key with the caller as owner. Tangents default to zero, which is enough for step and
// linear keys because those modes do not use them.
std::unique_ptr<cZE_AniKeyRotation> Rotation(uint32_t mode, float time, float angle, ZE_KeyTangent h = {}) {
    auto key = std::make_unique<cZE_AniKeyRotation>();
    key->modes = mode;
    key->time = time;
    key->angle = angle;
    key->tangent = h;
    return key;
}

// Two rotation keys, (1 s, 10 degrees) and (3 s, 50 degrees), in every pairing of modes.
TEST(AniKeyTest, RotationKeysInterpolateByTheModesOfBothKeys) {
    // Handles a third of the way along the straight line, and handles that ease in and out.
    const ZE_KeyTangent line0{0, 0, 1 + 2 / 3.0f, 10 + 40 / 3.0f}, line1{3 - 2 / 3.0f, 50 - 40 / 3.0f, 0, 0};
    // A tangent holds the handle before the key and then the handle after it, each as an absolute
    // time and angle. A segment uses the second pair of its first key and the first pair of its
    // second key, and the unused pairs stay 0. Both easing handles keep the angle of their own
    // key, which makes the curve flat at either end.
    const ZE_KeyTangent ease0{0, 0, 1 + 2 / 3.0f, 10}, ease1{3 - 2 / 3.0f, 50, 0, 0};
    struct Case {
        const char* what;
        uint32_t mode0, mode1;
        ZE_KeyTangent h0, h1;
        float t, want;
        float tolerance;
    };
    // The first key's mode decides, and only a Bezier key also looks at its partner: followed by
    // step or linear, it takes that mode. Linear before step therefore stays linear. Linear at 1.5
    // s is 10 + 40 * 0.5 / 2 = 20, and the eased value is 10 + 40 * 0.15625 = 16.25.
    const Case cases[] = {
        {"step holds the first key", 1, 2, {}, {}, 2.9f, 10, 0},
        {"step at the first key", 1, 1, {}, {}, 1.0f, 10, 0},
        {"linear halfway", 2, 1, {}, {}, 2.0f, 30, 1e-5f},
        {"linear a quarter along", 2, 2, {}, {}, 1.5f, 20, 1e-5f},
        {"linear before Bezier stays linear", 2, 3, {}, {}, 2.5f, 40, 1e-5f},
        {"Bezier before linear takes linear", 3, 2, ease0, ease1, 1.5f, 20, 1e-5f},
        {"Bezier before step takes step", 3, 1, ease0, ease1, 2.9f, 10, 0},
        {"Bezier on the straight line is linear", 3, 3, line0, line1, 1.5f, 20, 0.05f},
        // Time handles at thirds make s = 0.25 at 1.5 s; the eased value is 10 + 40 (3 s^2 - 2 s^3).
        {"Bezier eases", 3, 3, ease0, ease1, 1.5f, 16.25f, 0.05f},
        {"unknown mode leaves the output", 0, 2, {}, {}, 2.0f, UNTOUCHED, 0},
        {"unknown mode 7 leaves the output", 7, 7, {}, {}, 2.0f, UNTOUCHED, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float out = UNTOUCHED;
        // Both keys are temporaries that live until the end of this statement, so the result has
        // to be a plain number and must not refer to either of them.
        Rotation(c.mode0, 1, 10, c.h0)->InterpolateFloat(*Rotation(c.mode1, 3, 50, c.h1), c.t, out);
        EXPECT_NEAR(out, c.want, c.tolerance);
    }
    // Bezier between equal values is exactly that value, and two keys at one time hold the first.
    float out = 0;
    Rotation(3, 1, 25, ease0)->InterpolateFloat(*Rotation(3, 3, 25, ease1), 2.2f, out);
    EXPECT_EQ(out, 25.0f);
    // Equal times would make the linear formula divide by zero, so the first key's value is
    // returned instead.
    Rotation(2, 1, 10)->InterpolateFloat(*Rotation(2, 1, 50), 1.0f, out);
    EXPECT_EQ(out, 10.0f);
}

TEST(AniKeyTest, VectorKeysTakeAModePerComponentAndMatrixKeysOneForAll) {
    cZE_AniKeyTranslation k0, k1;
    k0.time = 0, k1.time = 4;
    k0.value = {0, 0, 0}, k1.value = {8, 8, 8};
    // Each component has three bits of its own: x the lowest three, y the next three and z the
    // three after those.
    k0.modes = ZE_KEY_STEP | ZE_KEY_LINEAR << 3 | 0u << 6;  // x step, y linear, z unknown
    k1.modes = ZE_KEY_LINEAR | ZE_KEY_LINEAR << 3 | ZE_KEY_LINEAR << 6;
    ZVec3f out{UNTOUCHED, UNTOUCHED, UNTOUCHED};
    // At a quarter of the way x holds 0, y reaches 8 * 1 / 4 = 2, and z, whose mode is unknown, is
    // not written.
    k0.InterpolateVector(k1, 1.0f, out);
    EXPECT_EQ(out, (ZVec3f{0, 2, UNTOUCHED}));

    cZE_AniKeyMatrix m0, m1;
    m0.time = 2, m1.time = 4;
    m0.modes = m1.modes = ZE_KEY_LINEAR;
    // The first matrix keeps its default, the identity, so the midpoint is the mean of the
    // identity and the element's index. Element 5, for example, is (1 + 5) / 2 = 3.
    for (int i = 0; i < 16; ++i) m1.matrix.m[i] = static_cast<float>(i);
    Zmat4f mid;
    m0.InterpolateMatrix(m1, 3.0f, mid);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(mid.m[i], (Zmat4f{}.m[i] + static_cast<float>(i)) / 2) << i;

    // A key of another kind is no segment partner: nothing changes.
    float angle = UNTOUCHED;
    // The partner here is a translation key. The rotation key has to notice the different kind
    // before it reads an angle from it, and then leaves the output alone.
    Rotation(2, 0, 0)->InterpolateFloat(k1, 1.0f, angle);
    EXPECT_EQ(angle, UNTOUCHED);
}

TEST(AniKeyTest, KindsResetsAndTheBaseKeyRefusesARecord) {
    BPC_Error().ResetForTests();
    // The kinds have a gap at 4, for which Make returns null just as it does for 0. Code that
    // reads a kind from data has to allow for that.
    for (int32_t kind : {1, 2, 3, 5}) {
        std::unique_ptr<cZE_AniKey> key(cZE_AniKey::Make(kind));
        ASSERT_NE(key, nullptr) << kind;
        EXPECT_EQ(key->GetKind(), kind);
    }
    EXPECT_EQ(cZE_AniKey::Make(4), nullptr);
    EXPECT_EQ(cZE_AniKey::Make(0), nullptr);
    cZE_AniKeyScale scale;
    EXPECT_EQ(scale.modes, 1u | 1u << 3 | 1u << 6) << "step in each component";
    Zmat4f m;
    // A stray value placed beforehand shows that GetMatrix overwrites the whole matrix and does
    // not merely leave it untouched.
    m.m[3] = 5;
    scale.GetMatrix(m);
    EXPECT_EQ(m.m[3], 0.0f) << "keys without a matrix give the identity";

    // The base class has no record layout of its own, so Read raises an error that carries the
    // class name where a file name would stand.
    cZE_AniKey base;
    cBPC_Reader record;
    base.Read(record);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_ANIM_KEYFRAME);
    EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cZE_AniKey");
}

// Position and rotation of "ball", a scale of "flag", a matrix of "post", and a node the scenes lack.
WB_Animation SampleAnimation() {
    WB_Animation a;
    // Four corners over 4 s become five keys one second apart, the last repeating the first so
    // that the loop closes. Several tests depend on these numbers.
    a.positions.push_back(WB_LoopingVector("ball", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, 4.0f));
    // This node is missing from the scene built further down, but it still gets a driver, so the
    // file yields four: ball, ghost, flag and post.
    a.positions.push_back(WB_LoopingVector("ghost", {{1, 1, 1}, {2, 2, 2}}, 1.0f));
    WB_AnimVectorCurve scale;
    scale.node = "flag";
    WB_AnimVectorKey s0, s1;
    s0.value[0] = s0.value[1] = s0.value[2] = 1;
    // This key sets the length of the whole animation to 6.5 s, longer than the ball's 4 s loop.
    // The playback test uses the gap between the two.
    s1.time = 6.5f;  // the latest key of the file
    s1.value[0] = 3, s1.value[1] = 2, s1.value[2] = 1;
    scale.keys = {s0, s1};
    a.scales.push_back(scale);
    // The last argument is what the closing key adds to the first angle. The curve ends at 360 and
    // not at 0, so the last quarter turns onwards and does not spin back.
    a.rotations.push_back(WB_LoopingRotation("ball", {0, 1, 0}, {0, 90, 180, 270}, 4.0f, 360.0f));
    a.rotations.push_back(WB_LoopingRotation("ball", {0, 0, -1}, {10}, 2.0f));
    WB_AnimMatrixCurve matrix;
    matrix.node = "post";
    WB_AnimMatrixKey m0, m1;
    m1.time = 2;
    m1.matrix[13] = 6;
    matrix.keys = {m0, m1};
    a.matrices.push_back(matrix);
    return a;
}

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Initialise returns whatever error is current, so one left by an earlier test would fail
        // the assertion below.
        BPC_Error().ResetForTests();
        ASSERT_EQ(animation.Initialise(), BPC_ERR_OK);
    }
    int32_t Load(const std::vector<uint8_t>& bytes) { return animation.LoadBytes(bytes.data(), bytes.size()); }
    cZE_Animation animation;
};

TEST_F(AnimationTest, AWrittenFileReadsBackIntoOneDriverPerNode) {
    ASSERT_EQ(Load(WB_BuildAnimation(SampleAnimation())), BPC_ERR_OK);
    EXPECT_EQ(animation.GetDriverCount(), 4);
    EXPECT_FLOAT_EQ(static_cast<float>(animation.GetLength()), 6.5f);

    cZE_AniDriver* ball = animation.FindDriver("ball");
    ASSERT_NE(ball, nullptr);
    // The id has the type in its upper 16 bits and the driver's index in the lower 16, which is 1
    // for this driver.
    EXPECT_EQ(ball->GetID().GetValue(), static_cast<uint32_t>(ZE_TYPEID_AniDriver) << 16 | 1u);
    EXPECT_EQ(ball->GetOwner(), &animation);
    ASSERT_NE(ball->Position(), nullptr);
    EXPECT_EQ(ball->Position()->GetCurve().GetKeyCount(), 5);
    ASSERT_NE(ball->Rotation(cZE_AniDriver::AXIS_Y), nullptr);
    ASSERT_NE(ball->Rotation(cZE_AniDriver::AXIS_Z), nullptr) << "the axis's sign does not matter";
    EXPECT_EQ(ball->Rotation(cZE_AniDriver::AXIS_X), nullptr);
    EXPECT_FLOAT_EQ(ball->Rotation(cZE_AniDriver::AXIS_Z)->axis.z, -1.0f);
    EXPECT_EQ(ball->Scale(), nullptr);

    ZVec3f at;
    // Halfway between the third key, (4, 0, 4) at 2 s, and the fourth, (0, 0, 4) at 3 s.
    ball->Position()->GetCurve().EvaluateVector(2.5f, at);
    EXPECT_EQ(at, (ZVec3f{2, 0, 4}));
    float angle = 0;
    ball->Rotation(cZE_AniDriver::AXIS_Y)->GetCurve().EvaluateFloat(3.5f, angle);
    EXPECT_FLOAT_EQ(angle, 315.0f) << "the loop closes at a whole turn";
    Zmat4f post;
    // A quarter of the way from 0 to 6 over two seconds gives 1.5.
    animation.FindDriver("post")->Matrix()->GetCurve().EvaluateMatrix(0.5f, post);
    EXPECT_FLOAT_EQ(post.m[13], 1.5f);
    EXPECT_EQ(animation.FindDriver("nobody"), nullptr);
}

TEST_F(AnimationTest, CurvesHoldBeforeTheirFirstAndAfterTheirLastKey) {
    WB_Animation a;
    WB_AnimRotationCurve turn;
    turn.node = "gate";
    // Both components are written so that x alone is left to choose the channel.
    turn.axis[0] = 1, turn.axis[2] = 0;
    WB_AnimRotationKey k0, k1, k2;
    k0.mode = 1, k0.time = 1, k0.angle = 5;  // step
    k1.time = 2, k1.angle = 15;
    k2.time = 4, k2.angle = 35;
    turn.keys = {k0, k1, k2};
    a.rotations.push_back(turn);
    ASSERT_EQ(Load(WB_BuildAnimation(a)), BPC_ERR_OK);
    const cZE_AniCurve& curve = animation.FindDriver("gate")->Rotation(cZE_AniDriver::AXIS_X)->GetCurve();
    // The times probe each region: before the first key at 1 s, inside the step segment, exactly
    // on a key, and past the end. Time 2.0 already belongs to the second key, so the held 5 jumps
    // to 15 there, and 3.0 is halfway from 15 to 35.
    const struct {
        float t, want;
    } cases[] = {{0.0f, 5}, {1.5f, 5}, {2.0f, 15}, {3.0f, 25}, {4.0f, 35}, {9.0f, 35}};
    for (const auto& c : cases) {
        float out = UNTOUCHED;
        curve.EvaluateFloat(c.t, out);
        EXPECT_FLOAT_EQ(out, c.want) << "at " << c.t;
    }
}

TEST_F(AnimationTest, NamesAreCutAt63BytesAndAnAxislessRotationIsPassedOver) {
    WB_Animation a;
    const std::string long_name(80, 'n');
    a.positions.push_back(WB_LoopingVector(long_name, {{1, 2, 3}}, 1.0f));
    // The largest component is below the 0.0001 that picks an axis, so this block gets no channel.
    // The loader still has to step over its keys, or the valid block that follows would be read
    // from the wrong position.
    a.rotations.push_back(WB_LoopingRotation("spinner", {0.00005f, 0, 0}, {0, 90}, 9.0f));
    a.rotations.push_back(WB_LoopingRotation("spinner", {0, 0.5f, 0}, {0, 90}, 2.0f));
    // Has to exist before the load, as the message it looks for is written while the file is read.
    DebugCapture debug;
    ASSERT_EQ(Load(WB_BuildAnimation(a)), BPC_ERR_OK);
    EXPECT_TRUE(debug.Has("Cannot Identify Axis for Rotation Transformer"));
    EXPECT_NE(animation.FindDriver(std::string(63, 'n').c_str()), nullptr);
    const cZE_AniDriver* spinner = animation.FindDriver("spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->Rotation(cZE_AniDriver::AXIS_X), nullptr);
    ASSERT_NE(spinner->Rotation(cZE_AniDriver::AXIS_Y), nullptr);
    EXPECT_EQ(spinner->Rotation(cZE_AniDriver::AXIS_Y)->GetCurve().GetKeyCount(), 3);
    EXPECT_FLOAT_EQ(static_cast<float>(animation.GetLength()), 2.0f) << "the skipped block's keys count for nothing";
}

TEST_F(AnimationTest, BadFilesAreRefusedWholeWithAFileError) {
    std::vector<uint8_t> good = WB_BuildAnimation(SampleAnimation());
    std::vector<uint8_t> more_positions = good;
    // The file begins with the count of position blocks. Raising it from 2 to 3 makes the loader
    // take the bytes that follow for another position block.
    more_positions[0] = 3;
    std::vector<uint8_t> huge_keys = good;
    // The first block starts after the 24-byte header with a 64-byte name, and its key count comes
    // next. The loader must weigh the count against the bytes that are left before it trusts it.
    BPC_PutU32(huge_keys.data() + 24 + 64, 0x7FFFFFFF);
    WB_Animation crowd;
    // A hundred different names are one more than an animation has room for, so the file is
    // refused even though its bytes are well formed.
    for (int i = 0; i < 100; ++i) crowd.positions.push_back(WB_LoopingVector("node" + std::to_string(i), {{0, 0, 0}}, 1));
    WB_Animation ninety_nine = crowd;
    ninety_nine.positions.resize(99);
    // A name already in use shares its driver, so this extra block does not push the count beyond
    // 99.
    ninety_nine.scales.push_back(WB_LoopingVector("node7", {{1, 1, 1}}, 1));
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t want;
    } cases[] = {
        {"empty", {}, BPC_ERR_FILE_LOAD},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 20), BPC_ERR_FILE_LOAD},
        {"cut inside a key", std::vector<uint8_t>(good.begin(), good.end() - 10), BPC_ERR_FILE_LOAD},
        {"more blocks than the file holds", more_positions, BPC_ERR_FILE_LOAD},
        {"a key count beyond the file", huge_keys, BPC_ERR_FILE_LOAD},
        {"a hundred nodes", WB_BuildAnimation(crowd), BPC_ERR_FILE_LOAD},
        {"ninety-nine nodes, one named twice", WB_BuildAnimation(ninety_nine), BPC_ERR_OK},
        {"nothing at all", std::vector<uint8_t>(24, 0), BPC_ERR_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        ASSERT_EQ(animation.Initialise(), BPC_ERR_OK);
        EXPECT_EQ(Load(c.bytes), c.want);
        if (c.want != BPC_ERR_OK) {
            // Drivers made before the fault was found must be gone as well, and the length must be
            // back at 0, so a caller cannot play part of a file.
            EXPECT_EQ(animation.GetDriverCount(), 0) << "nothing half-read stays";
            EXPECT_EQ(animation.GetLength(), 0.0);
        }
    }
    // The last row was a bare header with all counts at zero. It loads without error and simply
    // has no drivers.
    EXPECT_EQ(animation.GetDriverCount(), 0);
    // After a refused file the pool has its indexes back.
    BPC_Error().ResetForTests();
    // Ninety-nine drivers fit only if the earlier loads, refused ones included, gave back all the
    // slots they had taken.
    EXPECT_EQ(Load(WB_BuildAnimation(ninety_nine)), BPC_ERR_OK);
    EXPECT_EQ(animation.GetDriverCount(), 99);
}

TEST_F(AnimationTest, AnEarlierErrorDoesNotRefuseAGoodFileAndAMissingFileIsAnError) {
    BPC_SETERROR(BPC_ERR_FILE_LOAD);
    // The result speaks for this load alone: an error that was current beforehand does not turn it
    // into a failure. Initialise below behaves differently and returns the old error.
    EXPECT_EQ(Load(WB_BuildAnimation(SampleAnimation())), BPC_ERR_OK);
    EXPECT_EQ(animation.GetDriverCount(), 4);
    TestFolder folder;
    const std::string path = folder.Path("walk.zan");
    ASSERT_TRUE(WB_WriteAnimation(path.c_str(), SampleAnimation()));
    EXPECT_EQ(animation.Initialise(), BPC_ERR_FILE_LOAD) << "the earlier error is still the current one";
    EXPECT_EQ(animation.LoadFile(path.c_str()), BPC_ERR_OK);
    // Still four and not eight, because a load replaces the drivers of the one before it.
    EXPECT_EQ(animation.GetDriverCount(), 4);
    EXPECT_NE(animation.LoadFile(folder.Path("missing.zan").c_str()), BPC_ERR_OK);
}

TEST_F(AnimationTest, SeededMutationsNeverReadOutsideTheFileOrLeaveHalfAnAnimation) {
    const std::vector<uint8_t> good = WB_BuildAnimation(SampleAnimation());
    // The seed is fixed and the C++ standard defines the sequence of mt19937, so the round number
    // in a failure message is enough to reproduce its bytes.
    std::mt19937 random(20261214);
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes = good;
        // The four kinds of damage take turns, a hundred rounds each.
        switch (round % 4) {
            case 0: bytes.resize(random() % bytes.size()); break;
            case 1:
                for (int i = 0; i < 6; ++i) bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
                break;
            case 2: {
                // A count or key field made large, small or not a number.
                const uint32_t values[] = {0xFFFFFFFFu, 0x7FC00000u, 2u, 100u, 0u};
                // Rounded down to a multiple of four, so the new value covers one whole 32-bit
                // field and the write stays inside the buffer.
                const size_t at = (random() % (bytes.size() / 4)) * 4;
                BPC_PutU32(bytes.data() + at, values[random() % 5]);
                break;
            }
            default: {
                // Part of the file again at a random place.
                const size_t from = random() % bytes.size();
                // Ninety bytes take in the header, the first name and the start of its key count.
                // Inserted in the middle, they shift everything behind them and break the block
                // boundaries.
                const std::vector<uint8_t> copy(good.begin(), good.begin() + 90);
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(from), copy.begin(), copy.end());
            }
        }
        SCOPED_TRACE(round);
        BPC_Error().ResetForTests();
        ASSERT_EQ(animation.Initialise(), BPC_ERR_OK);
        const int32_t result = Load(bytes);
        // A mutation may leave a readable file, so success is allowed. Any other result would mean
        // that the damage surfaced as something other than a file error.
        ASSERT_TRUE(result == BPC_ERR_OK || result == BPC_ERR_FILE_LOAD) << result;
        if (result != BPC_ERR_OK) {
            ASSERT_EQ(animation.GetDriverCount(), 0);
            continue;
        }
        // Whatever was read plays without hanging or faulting, NaN times and all.
        cZE_Node node;
        // Walks the raw slots, since a damaged name could not be looked up, and skips the empty
        // ones.
        for (int32_t i = 0; i < cZE_Animation::DRIVER_SLOTS; ++i)
            if (cZE_AniDriver* driver = animation.GetDriver(i))
                for (float t : {-1.0f, 0.0f, 0.7f, 2.5f, 100.0f}) cZE_Node::ApplyAnimation(&node, driver, t);
    }
}

// A pitch with a ball under it and a flag beside it; "ghost" of the file is not in it.
class AnimatedSceneTest : public AnimationTest {
protected:
    void SetUp() override {
        AnimationTest::SetUp();
        // The recorder gets its answers before ZE_GL().Initialise runs against it.
        gl.AnswerLikeMesa();
        ASSERT_EQ(ZE_GL().Initialise(), BPC_ERR_OK);
        WB_Scene file;
        WB_SceneNode pitch, ball, flag, post;
        pitch.name = "pitch", pitch.key = WB_SceneNodeKey(1);
        pitch.matrix[12] = 100;
        ball.name = "ball", ball.key = WB_SceneNodeKey(2), ball.parent = pitch.key;
        flag.name = "flag", flag.key = WB_SceneNodeKey(3), flag.parent = pitch.key;
        flag.matrix[13] = 7;
        // The post hangs under the flag and not directly under the pitch, which lets a test show
        // that binding goes deeper than one level of children.
        post.name = "post", post.key = WB_SceneNodeKey(4), post.parent = flag.key;
        WB_SceneMesh box;
        box.parts = {WB_MeshBox(1, 1, 1)};
        file.meshes = {box};
        ball.meshes = {WB_SceneMeshInstance{box.key, {0}}};
        file.nodes = {pitch, ball, flag, post};
        const std::vector<uint8_t> bytes = WB_BuildScene(file);
        ASSERT_EQ(scene.CreateDefaultCamera(), BPC_ERR_OK);
        scene.LoadZEIOBytes(bytes.data(), bytes.size());
        // The load's return value is not looked at, so this check is what stops the test when the
        // scene was not read.
        ASSERT_TRUE(scene.IsFileRead());
        ASSERT_EQ(Load(WB_BuildAnimation(SampleAnimation())), BPC_ERR_OK);
    }
    void TearDown() override {
        // The time source outlives the fixture. Left in place, it would feed this fixture's clock
        // to whatever test asks for the time next.
        ZE_SetTimeSource(nullptr);
        ZE_GL().ResetCache();
    }
    // One frame's animation step at `clock` seconds.
    void Frame(double at) {
        clock = at;
        scene.UpdateAnimation();
    }
    // Static because the time source is installed as a lambda without captures, which cannot reach
    // a member of the fixture object.
    static inline double clock = 0.0;
    RecordingGL gl;
    // Members are destroyed in reverse order, so the scene goes before the recorder it draws on.
    // The inherited animation goes last, which matters because scene nodes hold pointers to its
    // drivers.
    cZE_Scene scene;
};

TEST_F(AnimatedSceneTest, BoundNodesFollowTheFileOverALoopAndUnboundOnesStayStill) {
    cZE_Node* ball = scene.FindNode("ball");
    cZE_Node* pitch = scene.FindNode("pitch");
    ASSERT_TRUE(ball && pitch);
    // Matches nodes to drivers by name through the whole tree. The nodes only point at the
    // drivers, which stay with the animation.
    animation.BindNodes(scene.GetRoot());
    EXPECT_EQ(ball->GetDriver(), animation.FindDriver("ball"));
    EXPECT_EQ(pitch->GetDriver(), nullptr) << "no curve names it";
    EXPECT_NE(scene.FindNode("post")->GetDriver(), nullptr) << "grandchildren are bound too";

    ZE_SetTimeSource([] { return clock; });
    scene.SetAnimation(&animation);
    // Sets the starting point for elapsed time, so the first frame at 0.5 advances the animation
    // by exactly 0.5 s.
    scene.SetLastClock(0.0);
    // The ball runs round a 4 x 4 square every 4 s under the pitch moved by 100 along x; it rests at the start
    // after 4 s until the file's length (6.5 s), when the clock goes back to 0.
    const struct {
        double clock;
        float x, z;
    } frames[] = {{0.5, 102, 0}, {1.0, 104, 0}, {2.5, 102, 4}, {3.5, 100, 2}, {6.0, 100, 0}, {6.6, 100, 0}, {7.1, 102, 0}};
    // At 2.5 s the ball is at (2, 4) on its square, and the pitch's 100 makes that x = 102. At 6.6
    // s the length is passed and the clock restarts at 0, without carrying over the extra 0.1 s.
    // The frame at 7.1 is therefore at 0.5 s and expects 102, where a carried remainder would give
    // 102.4.
    for (const auto& f : frames) {
        Frame(f.clock);
        SCOPED_TRACE(f.clock);
        EXPECT_NEAR(ball->GetWorldMatrix().m[12], f.x, 1e-4f);
        EXPECT_NEAR(ball->GetWorldMatrix().m[14], f.z, 1e-4f);
        EXPECT_FLOAT_EQ(pitch->GetWorldMatrix().m[12], 100.0f);
    }
    // The flag's scale curve grows x from 1 to 3 over 6.5 s and keeps the bind translation.
    cZE_Node* flag = scene.FindNode("flag");
    EXPECT_FLOAT_EQ(flag->GetLocalMatrix().m[13], 7.0f);
}

TEST_F(AnimatedSceneTest, ClearingTheBindingLeavesNodesWhereTheyWere) {
    animation.BindNodes(scene.GetRoot());
    ZE_SetTimeSource([] { return clock; });
    scene.SetAnimation(&animation);
    scene.SetLastClock(0.0);
    Frame(1.0);
    cZE_Node* ball = scene.FindNode("ball");
    const Zmat4f held = ball->GetWorldMatrix();
    cZE_Node::ClearBindingRecursive(scene.GetRoot());
    for (const char* name : {"pitch", "ball", "flag", "post"}) EXPECT_EQ(scene.FindNode(name)->GetDriver(), nullptr) << name;
    // With its driver the ball would now be at x = 102, z = 4. The comparison below is exact
    // because without a driver nothing recomputes its local matrix.
    Frame(2.5);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(ball->GetWorldMatrix().m[i], held.m[i]) << i;
}

TEST_F(AnimatedSceneTest, UnnamedNodesTakeTheUnnamedDriverAndUnmatchedNodesKeepTheirs) {
    cZE_Animation other;
    ASSERT_EQ(other.Initialise(), BPC_ERR_OK);
    cZE_AniDriver* unnamed = other.AddDriver(nullptr);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(other.AddDriver(""), unnamed) << "null and empty name one driver";
    cZE_Node* flag = scene.FindNode("flag");
    animation.BindNodes(scene.GetRoot());
    cZE_AniDriver* flag_driver = animation.FindDriver("flag");
    // This animation holds nothing but the unnamed driver. Binding a second animation adds to the
    // first and does not clear it, so to replace one fully the bindings have to be cleared
    // beforehand.
    other.BindNodes(scene.GetRoot());
    EXPECT_EQ(flag->GetDriver(), flag_driver) << "a node the other animation does not name keeps its driver";
    flag->SetName("");
    other.BindNodes(scene.GetRoot());
    EXPECT_EQ(flag->GetDriver(), unnamed);
    // The second animation is a local and dies before the fixture's scene. Without this the flag
    // would keep a pointer to a destroyed driver.
    cZE_Node::ClearBindingRecursive(scene.GetRoot());
}

// The rotation channels turn the bind pose by the negated angle plus a half turn (minus one for z).
TEST(AniDriverTest, RotationsTurnTheBindPoseAndKeepTheTranslation) {
    BPC_Error().ResetForTests();
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        const char* what;
        // The node gets -(angle + 180) for x and y and -(angle - 180) for z. In the last row 30
        // becomes -210, -60 becomes -120 and 270 becomes -90. A channel that does not exist
        // contributes 0, not a half turn.
        float x, y, z;  // channel angles; NaN = no channel
        float rx, ry, rz;  // the Euler angles in radians the node must get
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"x at 0 is a half turn", 0, none, none, -pi, 0, 0},
        {"z at 0 is a half turn the other way", none, none, 0, 0, 0, pi},
        {"y at -90", none, -90, none, 0, -pi / 2, 0},
        {"all three", 30, -60, 270, -210 * pi / 180, -120 * pi / 180, -90 * pi / 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cZE_AniDriver driver;
        const ZVec3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        const float angles[3] = {c.x, c.y, c.z};
        for (int i = 0; i < 3; ++i) {
            // NaN compares unequal even to itself, so isnan is the test that works here. Asking
            // for the channel would create it, so the skip has to come first.
            if (std::isnan(angles[i])) continue;
            // Kind 3 makes a rotation key and kind 1 below a translation key, and the casts rely
            // on that. With a single key a channel gives the same value at any time.
            auto* key = static_cast<cZE_AniKeyRotation*>(driver.GetRotationChannel(axes[i])->GetCurve().AddKey(3));
            key->angle = angles[i];
        }
        cZE_AniKeyTranslation* at =
            static_cast<cZE_AniKeyTranslation*>(driver.GetPositionChannel()->GetCurve().AddKey(1));
        at->value = {5, 6, 7};
        cZE_Node node;
        Zmat4f& bind = node.GetBindMatrix();
        bind.m[0] = 2, bind.m[5] = 2, bind.m[10] = 2, bind.m[12] = 1;  // scaled by 2, moved
        // Updates the node before the animation is applied, so the dirty flag checked at the end
        // comes from ApplyAnimation.
        node.UpdateTransform(0, true);
        EXPECT_EQ(cZE_Node::ApplyAnimation(&node, &driver, 1.0f), BPC_ERR_OK);
        EXPECT_EQ(driver.GetTime(), 1.0f);
        Zmat4f turn, want;
        turn.SetEulerXYZ(c.rx, c.ry, c.rz);
        Zmat4f::Multiply(want, bind, turn);
        // Only the first twelve elements are compared with the product. The translation comes from
        // the position key, (5, 6, 7), and replaces the 1 in the bind matrix.
        for (int i = 0; i < 12; ++i) EXPECT_NEAR(node.GetLocalMatrix().m[i], want.m[i], 1e-5f) << i;
        EXPECT_EQ(node.GetLocalMatrix().m[12], 5.0f);
        EXPECT_EQ(node.GetLocalMatrix().m[13], 6.0f);
        EXPECT_EQ(node.GetLocalMatrix().m[14], 7.0f);
        EXPECT_TRUE(node.GetFlags() & cZE_Node::FLAG_DIRTY);
    }
    // A half turn about x sends y to -y and z to -z.
    cZE_AniDriver driver;
    // The new key keeps its default angle of 0, which the channel turns into -180 degrees. The
    // cosine of that is the -1 expected on the diagonal for y and z.
    driver.GetRotationChannel({1, 0, 0})->GetCurve().AddKey(3);
    cZE_Node node;
    cZE_Node::ApplyAnimation(&node, &driver, 0.0f);
    EXPECT_NEAR(node.GetLocalMatrix().m[5], -1.0f, 1e-6f);
    EXPECT_NEAR(node.GetLocalMatrix().m[10], -1.0f, 1e-6f);
    // A null node counts as nothing to do and not as an error.
    EXPECT_EQ(cZE_Node::ApplyAnimation(nullptr, &driver, 0.0f), BPC_ERR_OK);
}

TEST(AniDriverTest, ChannelsAreMadeOnceAndAnAxisNeedsAComponent) {
    cZE_AniDriver driver;
    EXPECT_EQ(driver.GetPositionChannel(), driver.GetPositionChannel());
    EXPECT_EQ(driver.GetScaleChannel(), driver.GetScaleChannel());
    EXPECT_EQ(driver.GetMatrixChannel(), driver.GetMatrixChannel());
    // x is too small to count, and y is taken by its absolute value. The larger z is not reached,
    // since the search stops at the first component that qualifies.
    cZE_Transformer_Rotation* y = driver.GetRotationChannel({0.00005f, -0.3f, 1});
    EXPECT_EQ(y, driver.Rotation(cZE_AniDriver::AXIS_Y)) << "the first component above 0.0001 decides";
    EXPECT_EQ(driver.GetRotationChannel({0, 0.9f, 0}), y);
    EXPECT_FLOAT_EQ(y->axis.y, -0.3f) << "made with the first axis it was asked for";
    DebugCapture debug;
    // The limit itself does not qualify: a component must be greater than 0.0001 in absolute
    // value. The caller gets null, with only a debug message to say why, and has to check for it.
    EXPECT_EQ(driver.GetRotationChannel({0.0001f, -0.0001f, 0}), nullptr);
    EXPECT_TRUE(debug.Has("Cannot Identify Axis for Rotation Transformer"));
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
