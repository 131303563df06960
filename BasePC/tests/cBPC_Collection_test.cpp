/** @file cBPC_Collection_test.cpp Lines, ownership, messages, processing, sorting and filtering of collections. */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "DebugCapture.h"
#include "cBPC_Collection.h"
#include "cBPC_Error.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Counts the Items that exist at the moment. The tests compare it with what they expect to show
// when a collection deletes an item and when it leaves one alone.
int32_t g_alive = 0;

struct Item {
    Item() { ++g_alive; }
    virtual ~Item() { --g_alive; }
    // The ID follows the value, cut to 16 bits, so an item must be given its value before its ID
    // is collected.
    cID Get_ID() const { return cID(7003, static_cast<uint16_t>(value)); }
    int32_t value = 0;
};

struct Record {  // a plain record without a virtual destructor
    int32_t a = 5;
    int32_t b = 6;
};

// The error state and the random seed are global, so each test starts and ends with known ones;
// the fixed seed also makes the random draws repeat. The capture is a member, so it is in place
// before SetUp runs and collects messages throughout the test.
class Collection : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        g_alive = 0;
        Game_Random_Seed = BPC_RANDOM_START_SEED;
    }
    void TearDown() override {
        BPC_Error().ResetForTests();
        Game_Random_Seed = BPC_RANDOM_START_SEED;
    }
    DebugCapture prints;
};

// The tests compare this text through Has, which wants the whole printed line, so it must match
// the collection's message to the letter.
std::string Bad(const char* name, int32_t line) {
    return "COLLECTION ERROR: [" + std::string(name) + "] Indexing with Bad ID [" + std::to_string(line) + "]";
}
// Looked for through Mentions, so the printed line may hold more text around it.
std::string SlotTaken(const char* name, int32_t line) {
    return "COLLECTION ERROR: [" + std::string(name) + "] - Cant Add Item in slot [" + std::to_string(line) +
           "] - As one already exists";
}
bool Mentions(const DebugCapture& prints, const std::string& text) {
    for (const std::string& line : prints.Get()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}
}  // namespace

TEST_F(Collection, LinesFollowTheRequestedCount) {
    const struct {
        int32_t count;
        int32_t lines;
        bool message;
    } cases[] = {{0, 32, true}, {-5, 32, true}, {1, 32, false}, {30, 32, false}, {31, 32, false},
                 {32, 33, false}, {100, 101, false}, {60000, 60001, false}};
    for (const auto& c : cases) {
        prints.Clear();
        cBPC_Collection<Item> col;
        EXPECT_EQ(col.Create("Clubs", c.count), BPC_ERR_OK);
        EXPECT_EQ(col.GetCapacity(), c.lines) << c.count;
        EXPECT_EQ(prints.Has("COLLECTION ERROR: [Clubs] - Cant Create Collection with " + std::to_string(c.count) +
                             " Items"),
                  c.message);
        // The last usable line is the capacity less one, and the capacity itself is refused.
        EXPECT_EQ(col.Create_Item(c.lines - 1), c.lines - 1);
        EXPECT_EQ(col.Create_Item(c.lines), cBPC_Collection<Item>::NO_LINE);
        EXPECT_TRUE(col.GetFlags() & cBPC_Collection<Item>::COLLECTION_ALLOCATED);
    }
    // Each round made one item, and the collection deleted it when it went out of scope.
    EXPECT_EQ(g_alive, 0);
}

TEST_F(Collection, NameKeepsFifteenCharacters) {
    cBPC_Collection<Item> col;
    // Twenty letters are cut to fifteen, and the messages carry the cut name too.
    col.Create("ABCDEFGHIJKLMNOPQRST", 10);
    EXPECT_STREQ(col.GetName(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(col[0], nullptr);
    EXPECT_TRUE(prints.Has(Bad("ABCDEFGHIJKLMNO", 0)));
    col.Create(nullptr, 10);
    EXPECT_STREQ(col.GetName(), "");
    // Clear gives up the lines as well as the items: the capacity falls to 0 and the allocated
    // flag goes.
    col.Clear();
    EXPECT_STREQ(col.GetName(), "");
    EXPECT_EQ(col.GetCapacity(), 0);
    EXPECT_FALSE(col.GetFlags() & cBPC_Collection<Item>::COLLECTION_ALLOCATED);
}

// One table of the line-returning operations and lookups at the edges.
TEST_F(Collection, EdgesAnswerWithoutTouchingTheArray) {
    cBPC_Collection<Item> col;
    col.Create("Players", 40);  // 41 lines
    ASSERT_EQ(col.Create_Item(5), 5);
    Item* spare = new Item;
    const int32_t NO = cBPC_Collection<Item>::NO_LINE;
    const struct {
        const char* what;
        int32_t result;
        int32_t expected;
        std::string message;  // "" for none
    } cases[] = {
        {"Create_Item(0)", col.Create_Item(0), NO, ""},
        {"Create_Item(-1)", col.Create_Item(-1), NO, ""},
        {"Create_Item(41)", col.Create_Item(41), NO, ""},
        {"Create_Item(taken)", col.Create_Item(5), NO, SlotTaken("Players", 5)},
        {"Insert_At(null)", col.Insert_At(nullptr, 6), NO, ""},
        {"Insert_At(0)", col.Insert_At(spare, 0), NO, ""},
        {"Insert_At(41)", col.Insert_At(spare, 41), NO, ""},
        {"Insert_At(taken)", col.Insert_At(spare, 5), NO, SlotTaken("Players", 5)},
        {"Insert_At(40)", col.Insert_At(spare, 40), 40, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.what;
        if (!c.message.empty()) {
            EXPECT_TRUE(Mentions(prints, c.message)) << c.what;
        }
    }
    // Drops the messages of the table above, so the ones found next can only come from the
    // lookups.
    prints.Clear();
    const struct {
        int32_t line;
        std::string message;
    } lookups[] = {{0, Bad("Players", 0)},
                   {41, Bad("Players", 41)},
                   {-3, Bad("Players", -3)},
                   {6, "COLLECTION ERROR: [Players] Indexing NULL item with [] operator at index [6]"}};
    // A line outside 1 to 40 and an empty line inside that range both give null, but with
    // different messages.
    for (const auto& l : lookups) {
        EXPECT_EQ(col[l.line], nullptr) << l.line;
        EXPECT_TRUE(prints.Has(l.message)) << l.line;
    }
    EXPECT_EQ(col[40], spare);
    EXPECT_EQ(col.GetCount(), 2);
    EXPECT_EQ(col.GetHighest(), 40);

    // An empty collection answers every operation without an array.
    cBPC_Collection<Item> none;
    EXPECT_EQ(none.Create_Item(1), NO);
    EXPECT_EQ(none.Create_Item_At(), NO);
    // With no lines at all the answer is 0, while a full collection answers -1.
    EXPECT_EQ(none.Alloc_Line(), 0);
    EXPECT_EQ(none[1], nullptr);
    EXPECT_EQ(none.Get_Random(), nullptr);
    // The spare belongs to the other collection, so it is not found here and stays where it is.
    EXPECT_EQ(none.Detach_Object(spare), nullptr);
}

TEST_F(Collection, LowestFreeLineIsReused) {
    cBPC_Collection<Item> col;
    col.Create("Cities", 3);  // 32 lines
    // Alloc_Line only tells which line is free and does not take it, so asking twice gives the
    // same line.
    EXPECT_EQ(col.Alloc_Line(), 1);
    EXPECT_EQ(col.Alloc_Line(), 1);  // left free
    EXPECT_EQ(col.Create_Item_At(), 1);
    EXPECT_EQ(col.Create_Item_At(), 2);
    EXPECT_EQ(col.Create_Item_At(), 3);
    EXPECT_EQ(col.Remove_Item(1), BPC_ERR_OK);
    EXPECT_EQ(col.Create_Item_At(), 1);
    EXPECT_EQ(col.Remove_Item(2), BPC_ERR_OK);
    EXPECT_EQ(col.Alloc_Line(), 2);
    for (int i = 0; i < 29; ++i) col.Create_Item_At();
    EXPECT_EQ(col.GetCount(), 31);
    EXPECT_EQ(col.Alloc_Line(), -1);  // lines 1..31 taken: the next would reach the capacity
    EXPECT_EQ(col.Create_Item_At(), cBPC_Collection<Item>::NO_LINE);
    EXPECT_EQ(g_alive, 31);
    col.Clear();
    EXPECT_EQ(g_alive, 0);
}

TEST_F(Collection, RemovingAndDetaching) {
    cBPC_Collection<Item> col;
    col.Create("Staff", 10);
    col.Create_Item(3);
    col.Create_Item(4);
    Item* three = col[3];
    Item* four = col[4];

    // Removing from an empty line returns the error and also sets it globally, so it has to be
    // reset before the later checks.
    EXPECT_EQ(col.Remove_Item(7), BPC_ERR_NO_ITEM);
    EXPECT_STREQ(BPC_Error().GetFile().c_str(), "cBPC_Collection");
    BPC_Error().ResetForTests();
    EXPECT_EQ(col.Remove_Item(0), BPC_ERR_NO_ITEM);
    EXPECT_EQ(col.Remove_Item(1000), BPC_ERR_NO_ITEM);
    BPC_Error().ResetForTests();

    // This item lives on the stack and was never inserted. If the collection deleted it by
    // mistake, it would be destroyed twice.
    Item stranger;
    EXPECT_EQ(col.Detach_Object(&stranger), nullptr);
    EXPECT_EQ(col.Detach_Object(nullptr), nullptr);
    // Detaching frees the line but does not delete the item; the caller owns it until it is
    // inserted again.
    EXPECT_EQ(col.Detach_Object(three), three);
    EXPECT_EQ(col.GetCount(), 1);
    EXPECT_EQ(col.Alloc_Line(), 1);
    EXPECT_EQ(col.Insert_At(three, 3), 3);  // the caller owned it; it can come back

    col.Remove_Object(&stranger);
    col.Remove_Object(nullptr);
    EXPECT_EQ(col.GetCount(), 2);
    // Three items are alive here: the two in the collection and the stranger. Removing one by its
    // pointer must delete it and no other.
    const int32_t before = g_alive;
    col.Remove_Object(four);
    EXPECT_EQ(g_alive, before - 1);
    EXPECT_EQ(col.GetHighest(), 3);
    // Unlike Remove_Item, Remove_Object sets no error for an item it does not know or for null.
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(Collection, AWalkSeesTheItemsThatIndexingFinds) {
    cBPC_Collection<Item> col;
    col.Create("Walked", 40);
    for (const int32_t line : {1, 2, 5, 9, 33}) col.Create_Item(line);
    col.Remove_Item(2);
    // A line marked used without its item, and an item whose line is no longer marked.
    col.GetLines().Reserve(7);
    col.GetLines().Release(9);
    int32_t seen = 0;
    for (int32_t line = 1; line <= col.GetHighest(); ++line) {
        Item* const expected = col.GetLines().IsUsed(line) && line != 7 ? col[line] : nullptr;
        EXPECT_EQ(col.Walk_At(line), expected) << "line " << line;
        if (expected != nullptr) ++seen;
    }
    EXPECT_EQ(seen, 3);  // lines 1, 5 and 33
    col.GetLines().Reserve(9);
    col.GetLines().Release(7);
}

TEST_F(Collection, DeleteAllAndDestructionFreeEverything) {
    {
        cBPC_Collection<Item> col;
        col.Create("Users", 5);
        for (int i = 0; i < 5; ++i) col.Create_Item_At();
        // The collection takes over this filter: the test does not delete it, and Delete_All must
        // leave the list empty.
        col.GetItemLists().InsertAfter(new cBPC_Filter<int32_t>);
        col.Delete_All();
        EXPECT_EQ(g_alive, 0);
        EXPECT_EQ(col.GetCount(), 0);
        EXPECT_EQ(col.GetItemLists().GetHead(), nullptr);
        EXPECT_EQ(col.Create_Item_At(), 1);
    }
    EXPECT_EQ(g_alive, 0);
    {
        cBPC_Collection<Record> records;  // plain records: LeakSanitizer checks they are freed
        records.Create("Skills", 3);
        records.Create_Item(2);
        EXPECT_EQ(records[2]->b, 6);
        records.Create("Skills", 3);  // re-creating clears first
        EXPECT_EQ(records.GetCount(), 0);
        records.Create_Item(1);
    }
}

namespace {
struct Visit {
    std::vector<int32_t> seen;
    // The visit that fails, counted from 1. A 0 never matches, because the count is at least 1
    // once an item is noted.
    int32_t fail_at = 0;
};
int32_t Visitor(Item* item, void* user) {
    auto* visit = static_cast<Visit*>(user);
    // The value is noted before the check, so the item that fails is part of the list too.
    visit->seen.push_back(item->value);
    if (static_cast<int32_t>(visit->seen.size()) == visit->fail_at) return BPC_SETERROR(BPC_ERR_MEMORY);
    return BPC_ERR_OK;
}
}  // namespace

TEST_F(Collection, ProcessStopsAtTheFirstFatalError) {
    cBPC_Collection<Item> col;
    col.Create("Clubs", 10);
    for (int32_t line : {2, 3, 5, 8, 9}) {
        col.Create_Item(line);
        col[line]->value = line;
    }
    Visit all;
    EXPECT_EQ(col.Process(Visitor, &all), BPC_ERR_OK);
    EXPECT_EQ(all.seen, (std::vector<int32_t>{2, 3, 5, 8, 9}));
    EXPECT_EQ(col.Process(nullptr, &all), BPC_ERR_OK);

    Visit failing;
    failing.fail_at = 3;
    EXPECT_EQ(col.Process(Visitor, &failing), BPC_ERR_MEMORY);
    EXPECT_EQ(failing.seen, (std::vector<int32_t>{2, 3, 5}));
    EXPECT_TRUE(prints.Has("COLLECTION ERROR: [Clubs] Processing item [5]"));
}

namespace {
// Reads both items without a null check, so it suits only a sort in which no empty line takes
// part.
int32_t ByValue(Item* const* a, Item* const* b) { return (*a)->value - (*b)->value; }
int32_t Even(void*, Item* item) { return item->value % 2 == 0; }
int32_t Everything(void*, Item*) { return 1; }
}  // namespace

TEST_F(Collection, SortReordersPointersOnly) {
    cBPC_Collection<Item> col;
    col.Create("Table", 10);
    // Sort returns false when there is nothing to sort and when no comparator is given.
    EXPECT_FALSE(col.Sort(ByValue));  // no items
    const int32_t values[] = {40, 10, 30, 20};
    for (int32_t v : values) col[col.Create_Item_At()]->value = v;
    EXPECT_FALSE(col.Sort(nullptr));
    ASSERT_TRUE(col.Sort(ByValue));
    for (int32_t line = 1; line <= 4; ++line) EXPECT_EQ(col[line]->value, line * 10);
    EXPECT_EQ(col.GetCount(), 4);
    EXPECT_EQ(col.GetHighest(), 4);
}

TEST_F(Collection, SortingAroundEmptyLinesKeepsLinesAndItemsTogether) {
    // Comparators see the empty slots too; wherever they put them, a line that holds an item must be
    // a used line afterwards, or the item is lost to every later walk of the collection.
    const auto empties_first = [](Item* const* a, Item* const* b) -> int32_t {
        const int32_t x = *a ? (*a)->value : -1;
        const int32_t y = *b ? (*b)->value : -1;
        return x - y;
    };
    // An empty slot counts as 1000 here, above the values used, so it sorts to the end; the other
    // comparator counts it as -1 to bring it to the front.
    const auto empties_last = [](Item* const* a, Item* const* b) -> int32_t {
        const int32_t x = *a ? (*a)->value : 1000;
        const int32_t y = *b ? (*b)->value : 1000;
        return x - y;
    };
    // The plus turns each lambda into a plain function pointer. The two lambdas have different
    // types, and the list needs one.
    for (const cBPC_Collection<Item>::Compare_Function compare : {+empties_first, +empties_last}) {
        {
            cBPC_Collection<Item> col;
            col.Create("Table", 10);
            for (int32_t v : {30, 20, 10, 40}) col[col.Create_Item_At()]->value = v;
            col.Remove_Item(2);  // lines 1, 3, 4 hold 30, 10, 40
            ASSERT_TRUE(col.Sort(compare));
            EXPECT_EQ(col.GetCount(), 3);
            for (int32_t line = 1; line < col.GetCapacity(); ++line) {
                const bool used = col.GetLines().IsUsed(line);
                // Checked in both directions: a marked line must hold an item and an unmarked one
                // must not.
                EXPECT_EQ(used, col[line] != nullptr) << "line " << line;
            }
            // Collects the values the way a later walk would, through the marks. An item moved to
            // an unmarked line would be missing here.
            std::vector<int32_t> order;
            for (int32_t line = 1; line <= col.GetHighest(); ++line)
                if (col.GetLines().IsUsed(line)) order.push_back(col[line]->value);
            EXPECT_EQ(order, (std::vector<int32_t>{10, 30, 40}));
            // The free line is the one the sort emptied, and removing the highest item forgets nothing.
            const int32_t free_line = col.Create_Item_At();
            ASSERT_GT(free_line, 0);
            EXPECT_EQ(col.GetCount(), 4);
            EXPECT_EQ(col.Remove_Item(col.GetHighest()), BPC_ERR_OK);
        }
        EXPECT_EQ(g_alive, 0);
    }
}

TEST_F(Collection, FilterAndCollect) {
    cBPC_Collection<Item> col;
    col.Create("Players", 20);
    for (int32_t line = 1; line <= 10; ++line) {
        col.Create_Item(line);
        col[line]->value = line;
    }
    col.Remove_Item(4);

    cBPC_Filter<int32_t> unsized;
    // A filter without room is given exactly as much as the matches need, here four entries.
    EXPECT_EQ(col.Filter(nullptr, &unsized, Even), 4);  // 2, 6, 8, 10
    EXPECT_EQ(unsized.GetCapacity(), 4);
    EXPECT_EQ(unsized.GetAt(0), 2);
    EXPECT_EQ(unsized.GetAt(3), 10);

    cBPC_Filter<int32_t> small;
    small.Allocate(nullptr, 3);
    EXPECT_EQ(col.Filter(nullptr, &small, nullptr), 3);  // stops when full
    EXPECT_EQ(small.GetAt(2), 3);
    // Without a filter to fill, the call only counts the matches.
    EXPECT_EQ(col.Filter(nullptr, nullptr, nullptr), 9);

    cBPC_Filter<int32_t> none;
    EXPECT_EQ(col.Filter(nullptr, &none, [](void*, Item*) { return 0; }), 0);
    // With no match the filter is left without any room.
    EXPECT_EQ(none.GetCapacity(), 0);

    cBPC_Filter<cID> ids;
    ids.Allocate(nullptr, 2);
    // Here the result goes on past the room there is, unlike Filter: four items match, but only
    // the IDs of 2 and 6 are stored. A result above the filter's count tells the caller that some
    // were left out.
    EXPECT_EQ(col.Collect_IDs_If(&ids, Even, nullptr), 4);  // counts those that no longer fit
    EXPECT_EQ(ids.GetCount(), 2);
    EXPECT_EQ(ids.GetAt(1), cID(7003, 6));
    // Without a list to fill, or without a test, nothing is collected and the answer is 0.
    EXPECT_EQ(col.Collect_IDs_If(nullptr, Everything, nullptr), 0);
    EXPECT_EQ(col.Collect_IDs_If(&ids, nullptr, nullptr), 0);
}

TEST_F(Collection, RandomItemsComeFromFilledLines) {
    cBPC_Collection<Item> col;
    col.Create("Scouts", 50);
    EXPECT_EQ(col.Get_Random(), nullptr);
    for (int32_t line : {3, 17, 30}) col.Create_Item(line);
    std::vector<Item*> seen;
    // The draws follow from the seed that SetUp sets, so these 200 give the same items in each
    // run.
    for (int i = 0; i < 200; ++i) {
        Item* item = col.Get_Random();
        ASSERT_NE(item, nullptr);
        if (std::find(seen.begin(), seen.end(), item) == seen.end()) seen.push_back(item);
    }
    EXPECT_EQ(seen.size(), 2u);  // the highest line comes only on a draw of exactly 1

    // Deterministic from the seed: the same seed gives the same item.
    Game_Random_Seed = 777;
    // The seed is set again before the second draw because drawing moves it on.
    Item* first = col.Get_Random();
    Game_Random_Seed = 777;
    EXPECT_EQ(col.Get_Random(), first);

    // A lone item on the highest line is still found.
    cBPC_Collection<Item> lone;
    lone.Create("Lone", 5);
    lone.Create_Item(2);
    EXPECT_EQ(lone.Get_Random(), lone[2]);
}

}  // namespace KT_UNITY_FILE
}  // namespace
