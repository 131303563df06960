/** @file KT_LargeWorld_test.cpp The large world read back through the core's loaders: every club and player, full tables. */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "DebugCapture.h"
#include "KT_CoreWorld.h"
#include "KT_LargeWorld.h"
#include "KT_WorldTest.h"
#include "cKT_Competition.h"
#include "cKT_TypeInfo.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Reads the built large world through the core's loaders and holds the result against the
// description it was loaded from. The copied folder and that description are set up once for the
// suite and shared, while each test gets a fresh core. The loaders also fill tables outside the
// core, so each test must unload them before it ends.
class LargeWorld : public world_test::WorldTest {
protected:
    static void SetUpTestSuite() { data = new large_world::Data; }
    static void TearDownTestSuite() {
        delete data;
        data = nullptr;
    }
    void SetUp() override {
        WorldTest::SetUp();
        KT_TypeInfo();
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
    }
    void TearDown() override {
        // Runs even when a loader failed half way, so a partly filled table or path can't reach
        // the next test.
        large_world::Unload(core);
        WorldTest::TearDown();
    }

    static inline large_world::Data* data = nullptr;
    cKT_Core core{core_test::Recording_Steps()};
};

TEST_F(LargeWorld, LoadsWholeWithNothingAboveAWarning) {
    // Must exist before the load, or the loaders' lines would be missed.
    DebugCapture capture;
    ASSERT_TRUE(large_world::Load(core, *data));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    const auto above = std::find_if(capture.Get().begin(), capture.Get().end(), [](const std::string& line) {
        return line.find("WARNING") != std::string::npos || line.find("Cant") != std::string::npos ||
               line.find("Error") != std::string::npos || line.find("ERROR") != std::string::npos;
    });
    // The message is evaluated only on failure, so the end iterator is never dereferenced.
    EXPECT_TRUE(above == capture.Get().end()) << *above;
    // The expected counts come from the world description, not from the files just read.
    EXPECT_EQ(core.clubs.GetCount(), static_cast<int32_t>(data->world.clubs.size()));
    EXPECT_EQ(core.players.GetCount(), static_cast<int32_t>(data->world.players.size()));
    for (const kt_comps::NodeDef& n : data->world.competitions.nodes) {
        if (n.class_code != 1) continue;
        const cKT_Competition* league = core.comp_system.Get_Competition(static_cast<int32_t>(n.index));
        // Stops the test here, as the table check below dereferences the pointer.
        ASSERT_NE(league, nullptr) << n.index;
        EXPECT_EQ(league->Get_Table().GetCount(), 20) << n.index;
    }
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
