/** @file KT_BuiltWorld.h The sample world in World/, as the build made it, copied once per test suite for the core to read back, and its description. */
#pragma once

#include <string>

#include "BuiltWorldCopy.h"
#include "KT_WorldTest.h"
#include "TestFolder.h"
#include "cWB_Builder.h"

namespace world_test {

class BuiltWorld : public WorldTest {
protected:
    static void SetUpTestSuite() {
        built = new TestFolder;
        Copy_Built_World(KT_BUILT_WORLD, built->Path("Data"));
    }
    static void TearDownTestSuite() {
        delete built;
        built = nullptr;
    }
    static std::string File(const std::string& name) { return built->Path("Data/" + name); }

    static inline TestFolder* built = nullptr;
};

// The built world with its description beside it, for the suites that compare the two.
class DescribedWorld : public BuiltWorld {
protected:
    static void SetUpTestSuite() {
        BuiltWorld::SetUpTestSuite();
        described = new WB_World(cWB_Description::Load(KT_WORLD_FILE));
    }
    static void TearDownTestSuite() {
        delete described;
        described = nullptr;
        BuiltWorld::TearDownTestSuite();
    }

    static inline WB_World* described = nullptr;
    const WB_World& world = *described;
};

}  // namespace world_test
