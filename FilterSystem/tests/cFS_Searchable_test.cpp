/** @file cFS_Searchable_test.cpp The searchable base passes and adds nothing; derived classes override. */
#include <gtest/gtest.h>

#include "cFS_Searchable.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

class cCountingSearchable : public cFS_Searchable {
public:
    int32_t FS_Search(cFS_Form* /*form*/) override { ++calls; return 0; }
    int calls = 0;
};

TEST(cFS_Searchable, BaseSearchPasses) {
    cFS_Searchable base;
    EXPECT_EQ(base.FS_Search(nullptr), 1);
}

TEST(cFS_Searchable, SearchDispatchesThroughBase) {
    cCountingSearchable derived;
    cFS_Searchable* as_base = &derived;
    EXPECT_EQ(as_base->FS_Search(nullptr), 0);
    EXPECT_EQ(derived.calls, 1);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
