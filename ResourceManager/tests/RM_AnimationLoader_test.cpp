/** @file RM_AnimationLoader_test.cpp The animation kind's loader over stand-in animation operations. */
#include <gtest/gtest.h>

#include "DebugCapture.h"
#include "RM_AnimationLoader.h"
#include "RMTestSupport.h"
#include "WB_AnimationWriter.h"
#include "cZE_Animation.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// A stand-in animation: which step fails is told by the test.
struct FakeAnimation {
    // Creations minus destructions: 0 after a failed load shows that the loader destroyed what it
    // had created.
    static inline int alive = 0;
    static inline bool fail_initialise = false;
    static inline int32_t load_result = BPC_ERR_OK;
    uint32_t resource = 0;
    std::string path;
};

// The loader handles the animation as a void pointer, so each operation casts it back to
// FakeAnimation. The failure statics are read when an operation runs, which lets a test change
// them after the operations are installed.
RM_AnimationOps FakeOps() {
    RM_AnimationOps ops;
    ops.create = []() -> void* {
        ++FakeAnimation::alive;
        return new FakeAnimation();
    };
    // This failure also records its error through BPC_SETERROR, while load_file below only returns
    // its code.
    ops.initialise = [](void*) { return FakeAnimation::fail_initialise ? BPC_SETERROR(BPC_ERR_ANIM_ARRAYS) : BPC_ERR_OK; };
    ops.load_file = [](void* a, const char* path) {
        static_cast<FakeAnimation*>(a)->path = path;
        return FakeAnimation::load_result;
    };
    ops.set_resource = [](void* a, cID id) { static_cast<FakeAnimation*>(a)->resource = id.GetValue(); };
    ops.destroy = [](void* a) {
        --FakeAnimation::alive;
        delete static_cast<FakeAnimation*>(a);
    };
    return ops;
}
}  // namespace

TEST_F(ResourceTest, AnAnimationResourceLoadsTheEnginesAnimationFromItsFile) {
    WB_Animation file;
    // The 2.0f given here comes back as the animation's length below, and "ball" is the name its
    // driver is found by.
    file.positions.push_back(WB_LoopingVector("ball", {{0, 0, 0}, {1, 0, 0}}, 2.0f));
    const std::string path = folder.Path("kick.zan");
    ASSERT_TRUE(WB_WriteAnimation(path.c_str(), file));
    cRM_Resource* r = rm->CreateResource(1, 4, RESOURCE_ZANIMATION, path.c_str());
    ASSERT_NE(r, nullptr);
    r->SetLoaded(RM_LoadAnimation(r));
    auto* animation = static_cast<cZE_Animation*>(r->GetLoaded());
    ASSERT_NE(animation, nullptr);
    EXPECT_NE(animation->FindDriver("ball"), nullptr);
    EXPECT_EQ(animation->GetLength(), 2.0);
    // An ID holds the kind in its upper 16 bits and the number in the lower ones: kind 2, number 4
    // gives 2 << 16 | 4 = 131076.
    EXPECT_EQ(animation->GetResourceID().GetValue(), static_cast<uint32_t>(RESOURCE_ZANIMATION << 16 | 4));
    RM_UnloadAnimation(r);
    EXPECT_EQ(r->GetLoaded(), nullptr);

    // Five bytes are enough for the file to exist but not to be read as an animation, so the
    // failure comes from reading and not from a missing file.
    const std::string broken_path = folder.Write("broken.zan", "short");
    cRM_Resource* broken = rm->CreateResource(1, 5, RESOURCE_ZANIMATION, broken_path.c_str());
    DebugCapture debug;
    EXPECT_EQ(RM_LoadAnimation(broken), nullptr);
    EXPECT_TRUE(debug.Has("Problem Loading Animation " + broken_path));
}

TEST_F(ResourceTest, AnimationsLoadThroughTheirOperationsAndFailuresLeaveNothing) {
    cRM_Resource* r = rm->CreateResource(1, 3, RESOURCE_ZANIMATION, "walk.zan");
    ASSERT_NE(r, nullptr);
    // Default-constructed operations stand for a loader that has not been given its engine; the
    // load has to give null instead of calling them.
    RM_SetAnimationOps(RM_AnimationOps());
    EXPECT_EQ(RM_LoadAnimation(r), nullptr) << "without operations nothing loads";

    RM_SetAnimationOps(FakeOps());
    const struct {
        const char* what;
        bool fail_initialise;
        int32_t load_result;
        const char* message;
    } cases[] = {
        {"initialising fails", true, BPC_ERR_OK, "Problem Initialising Animation walk.zan"},
        {"reading fails", false, BPC_ERR_FILE_LOAD, "Problem Loading Animation walk.zan"},
        {"a warning while reading is a failure too", false, BPC_ERR_EOF, "Problem Loading Animation walk.zan"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The error state outlasts a case, so it is cleared to judge each failure by itself.
        BPC_Error().ResetForTests();
        FakeAnimation::fail_initialise = c.fail_initialise;
        FakeAnimation::load_result = c.load_result;
        DebugCapture debug;
        EXPECT_EQ(RM_LoadAnimation(r), nullptr);
        EXPECT_TRUE(debug.Has(c.message));
        // Checked after both kinds of failure, since an animation already exists when initialising
        // or reading fails.
        EXPECT_EQ(FakeAnimation::alive, 0);
    }

    BPC_Error().ResetForTests();
    FakeAnimation::fail_initialise = false;
    FakeAnimation::load_result = BPC_ERR_OK;
    // Called directly, the loader only returns the object; the test stores it, so that
    // RM_UnloadAnimation finds it and can clear it.
    r->SetLoaded(RM_LoadAnimation(r));
    auto* animation = static_cast<FakeAnimation*>(r->GetLoaded());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->path, "walk.zan");
    EXPECT_EQ(animation->resource, static_cast<uint32_t>(RESOURCE_ZANIMATION << 16 | 3));
    RM_UnloadAnimation(r);
    EXPECT_EQ(r->GetLoaded(), nullptr);
    EXPECT_EQ(FakeAnimation::alive, 0);
    // The operations outlast the fixture, and the test above loads a real cZE_Animation without
    // installing any, so the engine's have to be back.
    RM_SetAnimationOps(RM_EngineAnimationOps());
}

}  // namespace KT_UNITY_FILE
}  // namespace
