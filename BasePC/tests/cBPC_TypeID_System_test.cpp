/** @file cBPC_TypeID_System_test.cpp The type registry: built-in indexes, refusals and resolving IDs. */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "BPC_Identifiers.h"
#include "BPC_Memory.h"
#include "DebugCapture.h"
#include "cBPC_Error.h"
#include "cBPC_Heap.h"
#include "cBPC_TypeID_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Each fixture test gets a freshly initialised registry and probes it from outside, through return
// values, entries, the ID bitmap and captured prints. Resolve and Resolve2 play the part of the
// type owners' resolvers: they count their calls and return the addresses of two different
// objects, so a test can tell which one ran, or that none did. The type-index variables are shared
// by the whole program: Initialise fills them and Shutdown sets them back to 0. The start-up
// failure and the name look-ups run without the fixture, since one needs Initialise to fail and
// the other needs no registry.
int g_calls = 0;
const cID* g_last = nullptr;
int g_object = 0;
int g_other = 0;

// Keeps the pointer itself, so a test can check that the caller's own ID was handed on.
void* Resolve(const cID* id) {
    ++g_calls;
    g_last = id;
    return &g_object;
}
void* Resolve2(const cID*) {
    ++g_calls;
    return &g_other;
}

// Error state, call counters and type-index variables outlive a test, so both ends of the fixture
// put them back.
class TypeRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        g_calls = 0;
        g_last = nullptr;
        // Made before the assertion below: gtest runs TearDown even after a fatal failure in
        // SetUp, and TearDown dereferences this pointer.
        registry = std::make_unique<cBPC_TypeID_System>();
        ASSERT_EQ(registry->Initialise(), BPC_ERR_OK);
    }
    void TearDown() override {
        registry->Shutdown();
        // Comes after Shutdown, so an error raised there cannot leak into the next test.
        BPC_Error().ResetForTests();
    }
    std::unique_ptr<cBPC_TypeID_System> registry;
};
}  // namespace

TEST_F(TypeRegistry, BuiltInIndexesAndNames) {
    // Built inside the body, after SetUp, because the variables are copied here by value and get
    // their indexes from Initialise.
    const struct {
        uint16_t variable;
        int32_t index;
        const char* name;
        const char* label;
        int32_t group;
        int32_t searchable;
    } cases[] = {
        {BPC_TYPEID_cID, 1, "cID", "cID", 1, 0},
        {BPC_TYPEID_String, 2, "String", "String", 1, 0},
        {BPC_TYPEID_Error, 6, "Error", "Error", 1, 0},
        {BPC_TYPEID_World, 7, "World", "World", 2, 0},
        {BPC_TYPEID_DB_Comp, 12, "DB Comp", "DB Comp", 2, 0},
        {BPC_TYPEID_Flow_Plug, 21, "Flow Plug", "Flow Plug", 2, 0},
        {ZEIO_TYPEID_Light, 22, "ZEIO_Light", "ZEIO Light", 4, 0},
        {ZEIO_TYPEID_Camera, 23, "ZEIO_Camera", "ZEIO Camera", 4, 0},
        {ZEIO_TYPEID_Clump, 24, "ZEIO_Clump", "ZEIO_TYPEID_Clump", 4, 0},
        {ZEIO_TYPEID_Effect, 31, "ZEIO_TYPEID_Effect", "ZEIO_TYPEID_Effect", 4, 0},
        {ZE_TYPEID_Vector, 32, "ZE_TYPEID_Vector", "ZE_TYPEID_Vector", 5, 0},
        {ZE_TYPEID_Font_Poly, 55, "ZE_TYPEID_Font_Poly", "ZE_TYPEID_Font_Poly", 5, 0},
        {UILIB_TYPEID_Global, 6001, "UILIB_TYPEID_Global", "UILIB_TYPEID_Global", 6, 0},
        {UILIB_TYPEID_Texture, 6008, "UILIB_TYPEID_Texture", "UILIB_TYPEID_Texture", 6, 0},
        {UILIB_TYPEID_TickBox, 6010, "UILIB_TYPEID_TickBox", "UILIB_TYPEID_TickBox", 6, 0},
        {UILIB_TYPEID_Sound, 6040, "UILIB_TYPEID_Sound", "UILIB_TYPEID_Sound", 6, 0},
        {UILIB_TYPEID_PCFrame, 6042, "UILIB_TYPEID_PCFrame", "UILIB_TYPEID_PCFrame", 6, 0},
        {UILIB_TYPEID_3DIcon, 6103, "UILIB_TYPEID_3DIcon", "UILIB_TYPEID_3DIcon", 6, 0},
        {UILIB_TYPEID_EV_GlobalClickable, 6110, "UILIB_TYPEID_EV_GlobalClickable", "UILIB_TYPEID_EV_GlobalClickable", 6, 0},
        {KTCORE_TYPEID_Comm, 7001, "KTCORE_TYPEID_Comm", "KTCORE_TYPEID_Comm", 7, 0},
        {KTCORE_TYPEID_Player, 7003, "KTCORE_TYPEID_Player", "KTCORE_TYPEID_Player", 7, 1},
        {KTCORE_TYPEID_Club, 7014, "KTCORE_TYPEID_Club", "KTCORE_TYPEID_Club", 7, 1},
        {KTCORE_TYPEID_Stadium, 7015, "KTCORE_TYPEID_Stadium", "KTCORE_TYPEID_Stadium", 7, 0},
        {KTCORE_TYPEID_PhysioHistory, 7070, "KTCORE_TYPEID_PhysioHistory", "KTCORE_TYPEID_PhysioHistory", 7, 0},
        {KTCORE_TYPEID_Agent, 7072, "KTCORE_TYPEID_Agent", "KTCORE_TYPEID_Agent", 7, 0},
        {KTCORE_TYPEID_CompStage, 7074, "KTCORE_TYPEID_CompStage", "KTCORE_TYPEID_CompStage", 7, 0},
        {KTCORE_TYPEID_Core, 7077, "KTCORE_TYPEID_Core", "KTCORE_TYPEID_Core", 7, 1},
        {KTCORE_TYPEID_Score, 7083, "KTCORE_TYPEID_Score", "KTCORE_TYPEID_Score", 7, 0},
        {KTCORE_TYPEID_UnityRegistry, 7085, "KTCORE_TYPEID_UnityRegistry", "KTCORE_TYPEID_UnityRegistry", 7, 0},
        {KTCORE_TYPEID_Mover, 7088, "KTCORE_TYPEID_Mover", "KTCORE_TYPEID_Mover", 7, 0},
        {SER_TYPEID_cSDomain, 8001, "SER_TYPEID_cSDomain", "SER_TYPEID_cSDomain", 8, 0},
        {SRDB_TYPEID_cSRDB_Table, 9003, "SRDB_TYPEID_cSRDB_Table", "SRDB_TYPEID_cSRDB_Table", 9, 0},
        {ESYS_TYPEID_MemorySystem, 10007, "ESYS_TYPEID_MemorySystem", "ESYS_TYPEID_MemorySystem", 10, 0},
        {FS_TYPEID_Searchable, 11002, "FS_TYPEID_Searchable", "FS_TYPEID_Searchable", 11, 0},
        {MS_TYPEID_Mission, 12001, "MS_TYPEID_Mission", "MS_TYPEID_Mission", 12, 0},
        {LUA_TYPEID_SS_Mission, 13004, "LUA_TYPEID_SS_Mission", "LUA_TYPEID_SS_Mission", 13, 0},
        {FSM_TYPEID_Opinion, 14002, "FSM_TYPEID_Opinion", "FSM_TYPEID_Opinion", 14, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.variable, c.index);
        const cBPC_TypeID_Entry* entry = registry->GetEntry(c.index);
        // Fatal, because the checks below dereference the entry.
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->name, c.name);
        EXPECT_STREQ(entry->label, c.label);
        EXPECT_EQ(entry->index, c.index);
        EXPECT_EQ(entry->group, c.group);
        EXPECT_EQ(entry->searchable, c.searchable);
    }
    // Gaps inside the table give a blank entry, not null; null is for indexes past the table's
    // end, such as 16002.
    for (const int32_t unused : {6009, 6041, 7071, 7075, 7076, 7084, 56, 3000})
        EXPECT_EQ(registry->GetEntry(unused)->name[0], '\0') << unused;
}

TEST_F(TypeRegistry, EveryBuiltInRegisteredOnce) {
    // A set drops repeats, so two types sharing an index would leave it smaller than the built-in
    // count.
    std::set<uint16_t> indexes;
    int32_t searchable = 0;
    int32_t labelled = 0;
    int32_t next_free = 0;
// Expanded for each line of the built-in list. A listed index of 0 asks for the next free one, so
// those types must come out as 1, 2, 3 and so on in list order; any other index must be taken as
// it stands, as 7003 is for the player type. Adding or moving a type with index 0 shifts the ones
// after it.
#define COLLECT(var, name, label, group, index, flag)              \
    {                                                              \
        EXPECT_NE(var, 0) << #var;                                 \
        indexes.insert(var);                                       \
        if ((index) != 0) {                                        \
            EXPECT_EQ(var, index) << #var;                         \
        } else {                                                   \
            EXPECT_EQ(var, ++next_free) << #var; /* in order */    \
        }                                                          \
        const cID id(var, 1);                                      \
        searchable += registry->IsSearchableID(&id) ? 1 : 0;       \
        labelled += std::string(name) != (label) ? 1 : 0;          \
    }
    BPC_BUILTIN_TYPES(COLLECT)
#undef COLLECT
    EXPECT_EQ(indexes.size(), static_cast<size_t>(BPC_BUILTIN_TYPE_COUNT));
    // The set is sorted, so its last element is the highest built-in index.
    EXPECT_EQ(*indexes.rbegin(), 14002);
    EXPECT_EQ(searchable, 17);
    // The types whose label differs from their name: ZEIO_Light, ZEIO_Camera and ZEIO_Clump.
    EXPECT_EQ(labelled, 3);
    EXPECT_EQ(next_free, 55);
    // The bitmap must agree with the list: one index in use per type, none left over.
    EXPECT_EQ(registry->GetIDs().GetUsed(), BPC_BUILTIN_TYPE_COUNT);
}

TEST_F(TypeRegistry, RegisterTypeRefusals) {
    DebugCapture prints;
    // RegisterType answers 0 for every refusal, so the printed message is what tells the cases
    // apart.
    const struct {
        const char* what;
        const char* name;
        const char* label;
        int32_t group;
        int32_t index;
        const char* message;  // nullptr: refused silently
    } cases[] = {
        {"null name", nullptr, "L", 7, 0, nullptr},
        {"null label", "N", nullptr, 7, 0, nullptr},
        {"group 0", "N", "L", 0, 0, nullptr},
        {"empty name", "", "L", 7, 0, nullptr},
        {"used fixed index", "Again", "Again", 7, 7003, "User Trying to define an already used Type index --> Again"},
        {"past the table", "Far", "Far", 7, 16002, "User Trying to define a Type Index Out of Range --> Far 16002"},
        {"past the table, inside ids", "Farther", "Farther", 7, 200000,
         "User Trying to define a Type Index Out of Range --> Farther 200000"},
        {"negative", "Below", "Below", 7, -5, "User Trying to define a Type Index Out of Range --> Below -5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the previous case's lines, since the whole capture is compared below.
        prints.Clear();
        EXPECT_EQ(registry->RegisterType(c.name, c.label, c.group, c.index, 0), 0);
        if (c.message)
            EXPECT_EQ(prints.Get(), std::vector<std::string>{c.message});
        else
            EXPECT_TRUE(prints.Get().empty());
    }
    // The refused second use of 7003 must not have overwritten its first owner.
    EXPECT_STREQ(registry->GetEntry(7003)->name, "KTCORE_TYPEID_Player");
    // The bitmap reaches further than the type table, so 16002 and 200000 would fit in it; a
    // refusal must not leave them marked.
    EXPECT_FALSE(registry->GetIDs().IsUsed(16002));
    EXPECT_FALSE(registry->GetIDs().IsUsed(200000));
    // The last slot of the table works, which puts the limit exactly between 16001 and 16002.
    EXPECT_EQ(registry->RegisterType("Last", "Last", 3, 16001, 1), 16001);
    EXPECT_EQ(registry->GetEntry(16001)->searchable, 1);
    EXPECT_EQ(registry->GetEntry(16002), nullptr);
}

TEST_F(TypeRegistry, AllocatedIndexesStopAtTheTable) {
    const std::string long_name(200, 'x');
    // The built-ins fill 1 to 55, so the first free index is 56.
    EXPECT_EQ(registry->RegisterType(long_name.c_str(), "y", 3, 0, 0), 56);
    // A name of 200 characters is cut to its first 127, not refused.
    EXPECT_EQ(std::string(registry->GetEntry(56)->name), long_name.substr(0, 127));
    // Starts at 1 to count the long name registered above.
    int32_t registered = 1;
    uint16_t last = 56;
    for (;;) {
        const std::string name = "T" + std::to_string(registered);
        const uint16_t index = registry->RegisterType(name.c_str(), name.c_str(), 3, 0, 0);
        if (index == 0) break;
        // Indexes must keep rising; this also ends the loop if RegisterType never answers 0.
        ASSERT_GT(index, last);
        // Between 6001 and 14002 free gaps such as 6009 are handed out among the built-ins, so the
        // entry must carry the group 3 given here.
        ASSERT_TRUE(index < 6001 || index > 14002 || registry->GetEntry(index)->group == 3);
        last = index;
        ++registered;
    }
    // Every index below the table's end that the built-ins left free, and no more.
    EXPECT_EQ(registered, cBPC_TypeID_System::MAX_TYPES - 1 - BPC_BUILTIN_TYPE_COUNT);
    EXPECT_EQ(last, 16001);
    DebugCapture prints;
    // The next free bit is 16002, which the bitmap can hold but the table cannot. The refusal must
    // give that bit back and leave the highest index at 16001.
    EXPECT_EQ(registry->RegisterType("Over", "Over", 3, 0, 0), 0);
    EXPECT_TRUE(prints.Has("User Trying to define a Type Index Out of Range --> Over 16002"));
    EXPECT_FALSE(registry->GetIDs().IsUsed(16002));
    EXPECT_EQ(registry->GetIDs().GetHighest(), 16001u);
}

TEST_F(TypeRegistry, GetObject) {
    const cID player(KTCORE_TYPEID_Player, 12);
    const cID club(KTCORE_TYPEID_Club, 3);
    // Registered types resolve to null until their owner installs a resolver.
    EXPECT_EQ(registry->GetObject(0, &player), nullptr);
    ASSERT_TRUE(registry->SetResolver(KTCORE_TYPEID_Player, Resolve));
    ASSERT_TRUE(registry->SetResolver2(KTCORE_TYPEID_Player, Resolve2));
    EXPECT_EQ(registry->GetObject(0, &player), &g_object);
    EXPECT_EQ(g_last, &player);
    EXPECT_EQ(registry->GetObject(KTCORE_TYPEID_Player, &club), &g_object);  // a given type applies to any ID
    EXPECT_EQ(g_last, &club);
    EXPECT_EQ(registry->GetObject2(0, &player), &g_other);
    // Only the player type was given a second resolver; the club type's null comes without a call.
    EXPECT_EQ(registry->GetObject2(0, &club), nullptr);
    // Two calls to Resolve and one to Resolve2; the look-ups that gave null add nothing.
    EXPECT_EQ(g_calls, 3);

    // Nothing is called for type 0, unknown or out-of-table types, or a null ID.
    g_calls = 0;
    // Three bad types: none at all, a gap inside the table and one past its end.
    const cID none(0, 5);
    const cID unused(7071, 5);
    const cID far(60000, 5);
    EXPECT_EQ(registry->GetObject(0, &none), nullptr);
    EXPECT_EQ(registry->GetObject(0, &unused), nullptr);
    EXPECT_EQ(registry->GetObject(0, &far), nullptr);
    // A given type that is out of range is not replaced by the valid type inside the ID.
    EXPECT_EQ(registry->GetObject(20000, &player), nullptr);
    EXPECT_EQ(registry->GetObject(0, nullptr), nullptr);
    EXPECT_EQ(g_calls, 0);
    // Index 7071 has a slot in the table but no registered type, so it takes no resolver.
    EXPECT_FALSE(registry->SetResolver(7071, Resolve));
    EXPECT_FALSE(registry->SetResolver(60000, Resolve));
    EXPECT_EQ(registry->GetObject(7071, &player), nullptr);
    EXPECT_EQ(g_calls, 0);
}

TEST_F(TypeRegistry, SearchableObjects) {
    // The stadium type gets a resolver too, so its null below can only come from its searchable
    // flag being 0.
    for (const uint16_t type : {KTCORE_TYPEID_Player, KTCORE_TYPEID_Stadium}) registry->SetResolver(type, Resolve);
    const cID player(KTCORE_TYPEID_Player, 1);
    const cID stadium(KTCORE_TYPEID_Stadium, 1);
    const cID none(0, 1);
    EXPECT_TRUE(registry->IsSearchableID(&player));
    EXPECT_FALSE(registry->IsSearchableID(&stadium));
    // The result really points at an int, so it is compared as an address and never used as an
    // object.
    EXPECT_EQ(static_cast<void*>(registry->GetSearchableObject(&player)), &g_object);
    EXPECT_EQ(registry->GetSearchableObject(&stadium), nullptr);
    EXPECT_EQ(registry->GetSearchableObject(&none), nullptr);
    // The flag is tested before resolving: the stadium and the typeless ID never reached Resolve.
    EXPECT_EQ(g_calls, 1);
}

TEST_F(TypeRegistry, ShutdownClearsEverything) {
    EXPECT_EQ(BPC_TypeIDSystem(), registry.get());
    EXPECT_TRUE(registry->IsInitialised());
    registry->Shutdown();
    EXPECT_EQ(BPC_TypeIDSystem(), nullptr);
    EXPECT_EQ(KTCORE_TYPEID_Player, 0);
    EXPECT_EQ(BPC_TYPEID_String, 0);
    // The table can still be read after Shutdown, but its entries are blank.
    EXPECT_EQ(registry->GetEntry(7003)->name[0], '\0');
    EXPECT_FALSE(registry->IsInitialised());
    // Initialise runs again from nothing.
    ASSERT_EQ(registry->Initialise(), BPC_ERR_OK);
    EXPECT_EQ(KTCORE_TYPEID_Player, 7003);
    // An allocated index, unlike the fixed 7003: it is 55 again only if numbering restarted from
    // 1.
    EXPECT_EQ(ZE_TYPEID_Font_Poly, 55);
}

TEST(TypeRegistryStartUp, NoMemoryForTheIndexBitmap) {
    BPC_Error().ResetForTests();
    DebugCapture prints;
    // A heap far too small for a 256,000-index bitmap stands behind the collection heap pointer.
    cBPC_Heap tiny;
    // At one bit per index the bitmap needs 256,000 / 8 = 32,000 bytes, against 1,024 here.
    ASSERT_TRUE(tiny.Init(1024, "tiny", 0));
    BPC_CollectionHeap = &tiny;
    auto registry = std::make_unique<cBPC_TypeID_System>();
    EXPECT_EQ(registry->Initialise(), BPC_ERR_MEMORY);
    // Cleared before tiny goes out of scope, so later tests cannot allocate from a destroyed heap.
    BPC_CollectionHeap = nullptr;
    EXPECT_EQ(BPC_Error().GetFile(), "cBPC_TypeID_System");
    EXPECT_EQ(BPC_Error().GetLine(), 137);
    EXPECT_FALSE(registry->IsInitialised());
    // A failed Initialise must not leave type variables set.
    EXPECT_EQ(KTCORE_TYPEID_Player, 0);
    EXPECT_FALSE(prints.Get().empty());
    BPC_Error().ResetForTests();
}

TEST(Identifiers, PlatformAndLanguageNames) {
    // Both sides of the valid range 1 to 7 are tried. Index 0 differs between the two: no
    // platform, but the language "world".
    const struct {
        int32_t id;
        const char* platform;
        const char* language;
    } cases[] = {
        {-1, "UNKNOWN", "Unknown"}, {0, "UNKNOWN", "world"}, {1, "PC", "english"},  {2, "PS2", "french"},
        {3, "PSP", "german"},       {4, "PS3", "italian"},   {5, "XBX", "spanish"}, {6, "360", "russian"},
        {7, "WII", "dutch"},        {8, "UNKNOWN", "Unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_STREQ(Get_Platform_Name(c.id), c.platform);
        EXPECT_STREQ(Get_Language_Name(c.id), c.language);
    }
}

// A registry made and dropped while another lives hands resolving back to the other, in whatever order they go.
TEST_F(TypeRegistry, DroppingANewerRegistryHandsResolvingBack) {
    ASSERT_EQ(BPC_TypeIDSystem(), registry.get());
    const cID player(KTCORE_TYPEID_Player, 1);
    registry->SetResolver(KTCORE_TYPEID_Player, Resolve);
    {
        // Construction alone makes a registry the current one; Initialise is not needed.
        cBPC_TypeID_System inner;
        EXPECT_EQ(BPC_TypeIDSystem(), &inner);
    }
    EXPECT_EQ(BPC_TypeIDSystem(), registry.get()) << "the inner one went";
    auto second = std::make_unique<cBPC_TypeID_System>();
    auto third = std::make_unique<cBPC_TypeID_System>();
    // The second is not current when it goes, so it has to be taken out from the middle of the
    // order.
    second.reset();
    EXPECT_EQ(BPC_TypeIDSystem(), third.get()) << "an older one going changes nothing";
    third.reset();
    // Going back one step from the third would reach the destroyed second; the answer must be the
    // fixture's registry.
    EXPECT_EQ(BPC_TypeIDSystem(), registry.get()) << "never one already gone";
    // The resolver installed before the others existed still answers, so their destruction cleared
    // nothing here.
    EXPECT_EQ(BPC_TypeIDSystem()->GetObject(0, &player), static_cast<void*>(&g_object));
}

}  // namespace KT_UNITY_FILE
}  // namespace
