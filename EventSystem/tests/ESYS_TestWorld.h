/** @file ESYS_TestWorld.h Test entities that resolve through the type registry, and a settable game clock. */
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cESYS_Base.h"
#include "cESYS_Master.h"
#include "cESYS_MemoryFactory.h"
#include "cESYS_MemoryRegistry.h"

namespace esys_test {

// Type index of the test entities (any type the registry resolves will do).
constexpr uint16_t ENTITY_TYPE = 7003;

inline KT_GameTime& Now() {
    static KT_GameTime now = 0;
    return now;
}

inline std::map<uint16_t, cESYS_Base*>& Entities() {
    static std::map<uint16_t, cESYS_Base*> entities;
    return entities;
}

inline void* ResolveEntity(const cID* id) {
    auto it = Entities().find(id->GetItemIndex());
    return it == Entities().end() ? nullptr : static_cast<void*>(it->second);
}

// The platform's type registry with every built-in type, as the program has it. The platform record
// is built first: building it later would clear the type-index variables.
inline cBPC_TypeID_System& TypeSystem() {
    static cBPC_TypeID_System* types = [] {
        cBPC_TypeID_System* made = &BPC_System().GetTypes();
        made->Initialise();
        return made;
    }();
    return *types;
}

class cTestEntity : public cESYS_Base {
public:
    explicit cTestEntity(uint16_t index) : own_id(ENTITY_TYPE, index) { Entities()[index] = this; }
    ~cTestEntity() override { Entities().erase(own_id.GetItemIndex()); }
    void Get_ID(cID* out) const override { *out = own_id; }
    void Set_ID(cID id) override { own_id = id; }

    cID own_id;
};

// Fresh registries, error system and clock for every test.
class EntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        TypeSystem();
        Now() = 0;
        ESYS_SetClock([] { return Now(); });
        TypeSystem().SetResolver(ENTITY_TYPE, ResolveEntity);
        ESYS_Master().Clear();
        ESYS_MemoryFactory().Clear();
        ESYS_MemoryRegistry().Clear();
    }
    void TearDown() override {
        ESYS_Master().Clear();
        ESYS_MemoryFactory().Clear();
        ESYS_MemoryRegistry().Clear();
        ESYS_SetClock(nullptr);
        BPC_Error().ResetForTests();
    }

    cID RegisterType(const char* name, int32_t value_type, uint32_t duration, int32_t single = 0) {
        cESYS_MemoryReg* reg = ESYS_MemoryRegistry().Register(name, value_type, duration, single);
        return reg != nullptr ? reg->id : cID();
    }
};

}  // namespace esys_test
