/** @file cBPC_SBase_test.cpp Reference counting of the platform's base object. */
#include <gtest/gtest.h>

#include "cBPC_SBase.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
int g_destroyed = 0;
struct Counted : cBPC_SBase {
    ~Counted() override { ++g_destroyed; }
};
}  // namespace

TEST(SBase, ReleasedWhenTheLastReferenceGoes) {
    g_destroyed = 0;
    auto* object = new Counted;
    EXPECT_EQ(object->GetRefCount(), 0);
    EXPECT_EQ(object->GetType(), 0);
    EXPECT_STREQ(object->GetName(), "MASTER");
    object->AddRef();
    object->AddRef();
    cBPC_SBase::Release(object);
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(object->GetRefCount(), 1);
    cBPC_SBase::Release(object);
    EXPECT_EQ(g_destroyed, 1);
    cBPC_SBase::Release(nullptr);

    cBPC_SBase::Release(new Counted);  // never referenced: a count of 0 or below releases it
    EXPECT_EQ(g_destroyed, 2);
}

}  // namespace KT_UNITY_FILE
}  // namespace
