/** @file cBPC_LiveHandles_test.cpp Live handles: only an existing object of the asked kind answers. */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "cBPC_LiveHandles.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

TEST(LiveHandles, AnswersOnlyForAnEnteredAddressOfItsOwnKind) {
    cBPC_LiveHandles table;
    int element = 0, memory = 0, never = 0;
    table.Enter(BPC_HANDLE_UI_ELEMENT, &element);
    table.Enter(BPC_HANDLE_MEMORY, &memory);
    table.Enter(BPC_HANDLE_NONE, &never);
    table.Enter(BPC_HANDLE_ZE_NODE, nullptr);

    struct Case {
        int32_t kind;
        const void* address;
        bool live;
    };
    const Case cases[] = {
        {BPC_HANDLE_UI_ELEMENT, &element, true}, {BPC_HANDLE_MEMORY, &memory, true},
        {BPC_HANDLE_MEMORY, &element, false},    {BPC_HANDLE_UI_ELEMENT, &memory, false},
        {BPC_HANDLE_NONE, &never, false},        {BPC_HANDLE_ZE_NODE, nullptr, false},
        {BPC_HANDLE_NONE, nullptr, false},       {BPC_HANDLE_MESSAGE, &never, false},
    };
    for (const Case& c : cases) EXPECT_EQ(table.IsLive(c.kind, c.address), c.live) << c.kind;
    EXPECT_EQ(table.GetCount(), 2);

    table.Leave(&element);
    EXPECT_FALSE(table.IsLive(BPC_HANDLE_UI_ELEMENT, &element));
    EXPECT_TRUE(table.IsLive(BPC_HANDLE_MEMORY, &memory));
    // An address used again by an object of another kind answers for the new kind only.
    table.Enter(BPC_HANDLE_MESSAGE, &element);
    EXPECT_TRUE(table.IsLive(BPC_HANDLE_MESSAGE, &element));
    EXPECT_FALSE(table.IsLive(BPC_HANDLE_UI_ELEMENT, &element));
    table.Leave(nullptr);
    EXPECT_EQ(table.GetCount(), 2);
}

TEST(LiveHandles, ThreadsEnterAndLeaveWithoutLosingEntries) {
    cBPC_LiveHandles table;
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<char> objects(kThreads * kEach);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) table.Enter(BPC_HANDLE_MEMORY, &objects[t * kEach + i]);
            // Every second one leaves again.
            for (int i = 0; i < kEach; i += 2) table.Leave(&objects[t * kEach + i]);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(table.GetCount(), kThreads * kEach / 2);
    EXPECT_TRUE(table.IsLive(BPC_HANDLE_MEMORY, &objects[1]));
    EXPECT_FALSE(table.IsLive(BPC_HANDLE_MEMORY, &objects[0]));
}

}  // namespace KT_UNITY_FILE
}  // namespace
