/** @file KT_BuiltWorld.h The sample world in World/, built once per test suite by the world builder for the core to read back. */
#pragma once

#include <string>

#include "KT_WorldTest.h"
#include "TestFolder.h"
#include "cWB_Builder.h"

namespace world_test {

class BuiltWorld : public WorldTest {
protected:
    static void SetUpTestSuite() {
        built = new TestFolder;
        described = new WB_World(cWB_Description::Load(KT_WORLD_FILE));
        cWB_Builder::Build(KT_WORLD_FILE, built->Path("Data"));
    }
    static void TearDownTestSuite() {
        delete described;
        delete built;
        described = nullptr;
        built = nullptr;
    }
    static std::string File(const std::string& name) { return built->Path("Data/" + name); }

    static inline TestFolder* built = nullptr;
    static inline WB_World* described = nullptr;
    const WB_World& world = *described;
};

}  // namespace world_test
