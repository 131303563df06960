/** @file cBPC_Registry_test.cpp Creating, adopting, detaching and deleting registry items by their full IDs. */
#include <gtest/gtest.h>

#include <memory>

#include "cBPC_Error.h"
#include "cBPC_Registry.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Checks how cBPC_Registry stores items by index, gives them IDs and owns them. Create makes an
// item and Add adopts one; Remove hands it back to the caller, while Delete, Clear, Reset and the
// destructor destroy what is held. g_alive counts living items, so leaks and early deletes show up
// as a wrong number. Two item types cover the two ways an ID can be reached, a public member or a
// pair of operations.
int32_t g_alive = 0;

// An item that keeps its ID in a public member.
struct Unit {
    Unit() { ++g_alive; }
    virtual ~Unit() { --g_alive; }
    cID id;
};

// An item that answers its ID through its own operations.
class Entity {
public:
    Entity() { ++g_alive; }
    virtual ~Entity() { --g_alive; }
    cID Get_ID() const { return own; }
    void Set_ID(cID id) { own = id; }

private:
    cID own;
};

// The tests need two different types, neither of them 0, because a type of 0 in a given ID counts
// as no ID.
constexpr uint16_t kType = 7087;
constexpr uint16_t kOtherType = 7003;

template <typename T>
class TestRegistry : public cBPC_Registry<T> {
public:
    uint16_t GetTypeID() const override { return kType; }
};

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        // Zeroed after the fixture has built reg, which starts out empty for each test.
        g_alive = 0;
    }
    void TearDown() override { BPC_Error().ResetForTests(); }
    std::unique_ptr<TestRegistry<Unit>> reg = std::make_unique<TestRegistry<Unit>>();
};
}  // namespace

TEST_F(Registry, CreateHandsOutTheLowestFreeIndex) {
    Unit* a = reg->Create(cID());
    Unit* b = reg->Create(cID());
    ASSERT_NE(a, nullptr);
    // Indices start at 1. An index of 0 asks for a new one, and AllocateID returns 0 on failure.
    EXPECT_EQ(a->id, cID(kType, 1));
    EXPECT_EQ(b->id, cID(kType, 2));
    EXPECT_EQ(reg->GetCount(), 2);
    EXPECT_EQ(reg->GetByID(2), b);
    reg->Clear();
    EXPECT_EQ(g_alive, 0);
    EXPECT_EQ(reg->GetCount(), 0);
    // Clear gives the indices back too, so numbering starts again at 1.
    EXPECT_EQ(reg->Create(cID())->id, cID(kType, 1));
}

// One table of Create(id) cases: what is stored where, and what is refused.
TEST_F(Registry, CreateWithAGivenID) {
    // Occupies index 9 for the clash below. The cases share one registry and run in order: the two
    // that ask for a new index get 1 and then 2 because nothing before them took those.
    ASSERT_NE(reg->Create(cID(kType, 9)), nullptr);
    const struct {
        const char* what;
        cID id;
        bool stored;
        int32_t index;
        cID kept;
        int32_t error;
    } cases[] = {
        {"own type keeps its index", cID(kType, 500), true, 500, cID(kType, 500), BPC_ERR_OK},
        {"other type keeps the whole ID", cID(kOtherType, 77), true, 77, cID(kOtherType, 77), BPC_ERR_OK},
        {"last index", cID(kType, 59999), true, 59999, cID(kType, 59999), BPC_ERR_OK},
        {"index 0 takes a new one", cID(kType, 0), true, 1, cID(kType, 1), BPC_ERR_OK},
        {"type 0 takes a new one", cID(0, 400), true, 2, cID(kType, 2), BPC_ERR_OK},
        {"occupied index", cID(kType, 9), false, 9, cID(), BPC_ERR_GENERIC},
        {"index past the array", cID(kType, 60000), false, 0, cID(), BPC_ERR_GENERIC},
        {"highest 16-bit index", cID(kType, 65535), false, 0, cID(), BPC_ERR_GENERIC},
    };
    for (const auto& c : cases) {
        BPC_Error().ResetForTests();
        // Read before Create, so that a refused call can be shown to leave the slot as it was.
        Unit* before = reg->GetAt(c.index);
        Unit* item = reg->Create(c.id);
        EXPECT_EQ(item != nullptr, c.stored) << c.what;
        EXPECT_EQ(BPC_Error().GetCurrent(), c.error) << c.what;
        if (item != nullptr) {
            EXPECT_EQ(item->id, c.kept) << c.what;
            EXPECT_EQ(reg->GetAt(c.index), item) << c.what;
            EXPECT_EQ(reg->GetByID(c.index), item) << c.what;
        } else {
            EXPECT_EQ(reg->GetAt(c.index), before) << c.what;  // the item already there is untouched
        }
    }
    // Index 9 plus the five stored cases: 500, 77, 59999, 1 and 2.
    EXPECT_EQ(reg->GetCount(), 6);
    EXPECT_FALSE(reg->IsValidID(cID(kOtherType, 77)));  // used index, other type
    // True although the item at 77 was stored under the other type: the check looks at the type
    // asked for and whether the index is used, not at the item's own ID.
    EXPECT_TRUE(reg->IsValidID(cID(kType, 77)));
    EXPECT_FALSE(reg->IsValidID(cID(kType, 60000)));
}

TEST_F(Registry, AddAdoptsItems) {
    auto* fresh = new Unit;
    // Add returns the index on success and writes the new ID into the item.
    EXPECT_EQ(reg->Add(fresh), 1);
    EXPECT_EQ(fresh->id, cID(kType, 1));

    auto* keeps = new Unit;
    keeps->id = cID(kType, 40);
    EXPECT_EQ(reg->Add(keeps), 40);
    EXPECT_TRUE(reg->Contains(keeps));

    auto* clash = new Unit;
    clash->id = cID(kType, 40);
    // A refusal returns an error code in place of an index, and the item stays with the caller,
    // who deletes it below.
    EXPECT_EQ(reg->Add(clash), BPC_ERR_GENERIC);
    EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cBPC_Registry");
    EXPECT_EQ(reg->GetAt(40), keeps);
    EXPECT_FALSE(reg->Contains(clash));
    BPC_Error().ResetForTests();

    // 61000 is beyond the 60000 slots, so it is refused like an occupied index.
    clash->id = cID(kType, 61000);
    EXPECT_EQ(reg->Add(clash), BPC_ERR_GENERIC);
    BPC_Error().ResetForTests();
    delete clash;

    EXPECT_EQ(reg->Add(nullptr), 0);
    EXPECT_EQ(reg->GetCount(), 2);
}

TEST_F(Registry, RemoveDetachesAndDeleteDestroys) {
    Unit* a = reg->Create(cID());
    Unit* b = reg->Create(cID());
    // Index 1 is in use, but the type must match as well before anything is detached.
    EXPECT_EQ(reg->Remove(cID(kOtherType, 1)), nullptr);  // not this registry's type
    EXPECT_EQ(reg->Remove(cID(kType, 3)), nullptr);       // empty
    EXPECT_EQ(reg->Remove(cID(kType, 1)), a);
    // A detached item loses its ID and belongs to the caller, who has to delete it.
    EXPECT_EQ(a->id, cID());
    EXPECT_EQ(reg->GetAt(1), nullptr);
    EXPECT_FALSE(reg->Contains(a));
    EXPECT_EQ(reg->GetCount(), 1);
    delete a;

    // Delete with a foreign type leaves the item alone, just as Remove does.
    reg->Delete(cID(kOtherType, 2));
    EXPECT_EQ(reg->GetAt(2), b);
    reg->Delete(cID(kType, 2));
    EXPECT_EQ(reg->GetAt(2), nullptr);
    EXPECT_EQ(reg->GetCount(), 0);
    EXPECT_EQ(g_alive, 0);
    reg->Delete(cID(kType, 65535));  // outside the array: nothing
}

TEST_F(Registry, QueriesOutsideTheArray) {
    reg->Create(cID());
    // 1 << 20 is 1048576, whose low 16 bits are 0, so cutting the index to 16 bits before the
    // check would turn it into slot 0.
    for (int32_t index : {-1, 60000, 65535, 1 << 20}) {
        EXPECT_EQ(reg->GetByID(index), nullptr) << index;
        EXPECT_EQ(reg->GetAt(index), nullptr) << index;
        EXPECT_FALSE(reg->Exists(index)) << index;
    }
    EXPECT_TRUE(reg->Exists(1));
    EXPECT_FALSE(reg->Exists(2));
    EXPECT_FALSE(reg->Contains(nullptr));
    EXPECT_EQ(reg->GetIDSystem()->GetCapacity(), 60000u);
}

TEST_F(Registry, AllocateIDAndALockedPool) {
    // Reserves index 1 without storing an item.
    EXPECT_EQ(reg->AllocateID(), 1);
    reg->GetIDSystem()->SetLocked(true);
    // A locked pool gives no new index: the answer is 0 and the memory error is raised.
    EXPECT_EQ(reg->AllocateID(), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_MEMORY);
    BPC_Error().ResetForTests();
    EXPECT_EQ(reg->Create(cID()), nullptr);
    auto refused = std::make_unique<Unit>();
    EXPECT_EQ(reg->Add(refused.get()), 0);  // not stored: still the caller's
    EXPECT_FALSE(reg->Contains(refused.get()));
    // A given ID is still stored while locked; Clear frees it even though its index is not marked.
    ASSERT_NE(reg->Create(cID(kType, 300)), nullptr);
    reg->GetIDSystem()->SetLocked(false);
    reg->Reset();
    // The Create call that returned null left no item behind either, or the count would be higher.
    EXPECT_EQ(g_alive, 1);  // only the refused one
}

// A plain TEST needs its own suite name, since GoogleTest does not allow TEST and TEST_F under the
// same one. It also has to reset the shared state itself.
TEST(RegistryItems, GetAndSetIDOperationsAreUsed) {
    BPC_Error().ResetForTests();
    g_alive = 0;
    {
        auto reg = std::make_unique<TestRegistry<Entity>>();
        Entity* e = reg->Create(cID());
        EXPECT_EQ(e->Get_ID(), cID(kType, 1));
        Entity* removed = reg->Remove(cID(kType, 1));
        EXPECT_EQ(removed->Get_ID(), cID());
        // Remove freed index 1 and cleared the ID, so adopting the same item again gives it 1 once
        // more.
        EXPECT_EQ(reg->Add(removed), 1);
        reg->Create(cID(kType, 5));
    }
    EXPECT_EQ(g_alive, 0);  // the destructor deletes what is left
}

}  // namespace KT_UNITY_FILE
}  // namespace
