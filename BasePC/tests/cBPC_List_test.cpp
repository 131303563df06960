/** @file cBPC_List_test.cpp Linking and unlinking nodes, the three clear operations and the stable sort. */
#include <gtest/gtest.h>

#include <vector>

#include "cBPC_List.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Plain data with no destructor of its own to watch. The sort test fills order with the input
// index, so equal keys can still be told apart after sorting.
struct Key {
    int32_t key;
    int32_t order;  // position before sorting
};

// Deaths are counted through a pointer to the test's own variable, which outlives the object. The
// destructor overrides a virtual one, so deleting through a cBPC_ListObject pointer is counted as
// well.
struct Counted : cBPC_ListObject {
    explicit Counted(int32_t* counter) : deaths(counter) {}
    ~Counted() override { ++*deaths; }
    int32_t* deaths;
};

// Negative, zero or positive by subtraction, so two keys must lie close enough for the difference
// to fit an int32_t; the inputs here run from 0 to 9. The node data must be a Key, as nothing
// checks the cast.
int32_t Ascending(cBPC_ListNode* a, cBPC_ListNode* b) {
    return static_cast<Key*>(a->data)->key - static_cast<Key*>(b->data)->key;
}

// Walks the list both ways and checks the links agree.
std::vector<Key> Keys(const cBPC_List& list) {
    std::vector<Key> forward;
    const cBPC_ListNode* last = nullptr;
    for (const cBPC_ListNode* n = list.GetHead(); n != nullptr; n = n->next) {
        // last is still null at the head, so this also demands that the head has no predecessor.
        EXPECT_EQ(n->prev, last);
        forward.push_back(*static_cast<Key*>(n->data));
        last = n;
    }
    // For an empty list the loop never runs and last stays null, so the tail must be null too.
    EXPECT_EQ(list.GetTail(), last);
    return forward;
}
}  // namespace

TEST(List, InsertsAtBothEnds) {
    cBPC_List list;
    Key a{1, 0}, b{2, 0}, c{3, 0};
    // Null data is refused: no node comes back and the count stays at 0.
    EXPECT_EQ(list.InsertAfter(static_cast<void*>(nullptr)), nullptr);
    EXPECT_EQ(list.Count(), 0);
    list.InsertAfter(&b);
    list.InsertAfter(&c);
    // Without a reference node, InsertAfter appends at the tail and InsertBefore puts in front of
    // the head, so b, c and then a end up as 1, 2, 3.
    list.InsertBefore(&a);
    const std::vector<Key> keys = Keys(list);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].key, 1);
    EXPECT_EQ(keys[2].key, 3);
    EXPECT_EQ(list.Count(), 3);

    cBPC_List other;
    // The same Key may sit in two lists at once, as the links live in the nodes and not in the
    // data.
    other.InsertBefore(&a);
    EXPECT_EQ(other.GetHead(), other.GetTail());
    // The destructors free the nodes and leave the data (on the stack here) alone.
}

TEST(List, LinkBackAppendsAnExistingNode) {
    cBPC_List list;
    Key a{1, 0}, b{2, 0};
    list.InsertAfter(&a);
    // Once linked, the node belongs to the list, whose destructor frees it, so the test must not
    // delete it.
    cBPC_ListNode* node = new cBPC_ListNode;
    node->data = &b;
    node->next = node;  // stale links are overwritten
    list.LinkBack(node);
    list.LinkBack(nullptr);
    EXPECT_EQ(list.GetTail(), node);
    EXPECT_EQ(node->next, nullptr);
    EXPECT_EQ(Keys(list).size(), 2u);
}

TEST(List, DeleteNodeRelinksAndDestroysTheData) {
    int32_t deaths = 0;
    cBPC_List list;
    cBPC_ListNode* first = list.InsertAfter(new Counted(&deaths));
    cBPC_ListNode* middle = list.InsertAfter(new Counted(&deaths));
    cBPC_ListNode* last = list.InsertAfter(new Counted(&deaths));
    list.DeleteNode(middle);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(first->next, last);
    EXPECT_EQ(last->prev, first);
    list.DeleteNode(last);
    EXPECT_EQ(list.GetTail(), first);
    list.DeleteNode(first);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(deaths, 3);
    list.DeleteNode(nullptr);
}

TEST(List, EachClearFreesItsKindOfData) {
    // LeakSanitizer and the new/delete checks of AddressSanitizer catch a wrong or missing free.
    cBPC_List records;
    records.InsertAfter(new Key{1, 0});
    records.InsertAfter(new Key{2, 0});
    // Set only so that the clear can be seen to reset it; the sort below then has neither nodes
    // nor a comparator.
    records.SetCompare(Ascending);
    records.Clear();
    EXPECT_EQ(records.GetHead(), nullptr);
    EXPECT_EQ(records.GetTail(), nullptr);
    EXPECT_EQ(records.GetCompare(), nullptr);
    EXPECT_FALSE(records.List_Sort());

    int32_t deaths = 0;
    cBPC_List objects;
    objects.InsertAfter(new Counted(&deaths));
    objects.InsertBefore(new Counted(&deaths));
    objects.SetCompare(Ascending);
    objects.ClearObjects();
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(objects.GetCompare(), nullptr);
    EXPECT_EQ(objects.Count(), 0);

    cBPC_List blocks;
    auto* lines = new cBPC_Filter<int32_t>;
    lines->Allocate(nullptr, 50);
    blocks.InsertAfter(lines);
    // One filter has had Allocate called and this one has not, so ClearBlocks has to cope with
    // both.
    blocks.InsertAfter(new cBPC_Filter<int32_t>);
    // Ascending would misread a filter as a Key. That does no harm here, because no sort runs on
    // this list.
    blocks.SetCompare(Ascending);
    blocks.ClearBlocks();
    EXPECT_EQ(blocks.GetHead(), nullptr);
    EXPECT_EQ(blocks.GetCompare(), nullptr);
}

TEST(List, SortIsStableAndRelinks) {
    const std::vector<std::vector<int32_t>> inputs = {
        {3, 1, 2, 1}, {5}, {2, 2, 2, 1, 1}, {9, 8, 7, 6, 5, 4, 3, 2, 1}, {1, 2, 3}, {4, 1, 4, 1, 4, 1, 0}};
    for (const auto& input : inputs) {
        std::vector<Key> data;
        for (size_t i = 0; i < input.size(); ++i) data.push_back({input[i], static_cast<int32_t>(i)});
        cBPC_List list;
        // The nodes point into the vector, so it must be complete before this loop; a later
        // push_back could move its elements.
        for (Key& k : data) list.InsertAfter(&k);
        EXPECT_FALSE(list.List_Sort());  // no comparator yet
        list.SetCompare(Ascending);
        ASSERT_TRUE(list.List_Sort());
        // Keys also checks prev, next and tail, so a sort that mended only the forward links would
        // fail here. For the input 3, 1, 2, 1 the original positions come out as 1, 3, 2, 0.
        const std::vector<Key> sorted = Keys(list);
        ASSERT_EQ(sorted.size(), input.size());
        for (size_t i = 1; i < sorted.size(); ++i) {
            ASSERT_LE(sorted[i - 1].key, sorted[i].key);
            if (sorted[i - 1].key == sorted[i].key) {
                EXPECT_LT(sorted[i - 1].order, sorted[i].order);  // equal keys keep their order
            }
        }
    }
    cBPC_List empty;
    empty.SetCompare(Ascending);
    // An empty list answers false even with a comparator, while the single-entry input above must
    // answer true.
    EXPECT_FALSE(empty.List_Sort());
}

}  // namespace KT_UNITY_FILE
}  // namespace
