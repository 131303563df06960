/** @file cBPC_List.cpp Linking, unlinking, clearing and merge-sorting the nodes of a cBPC_List. */
#include "cBPC_List.h"

#include <new>

namespace {
// Chains small nodes that point at their data, keeping head and tail in step through each
// insertion and removal. LinkBack does the appending for InsertAfter, while Clear and ClearObjects
// hand Empty the right way to free the data. Sorting follows the next links alone: Merge_Sort
// halves the chain, Merge joins the sorted halves behind a temporary stack node, and List_Sort
// then rebuilds prev and tail. Nothing here takes a lock.
cBPC_ListNode* Merge(cBPC_ListNode* a, cBPC_ListNode* b, cBPC_List::Compare_Function compare) {
    cBPC_ListNode start;
    cBPC_ListNode* last = &start;
    while (a != nullptr && b != nullptr) {
        // Only a node of the second half that sorts strictly before goes first: equal keys keep their order.
        if (compare(b, a) < 0) {
            last->next = b;
            b = b->next;
        } else {
            last->next = a;
            a = a->next;
        }
        last = last->next;
    }
    last->next = a != nullptr ? a : b;
    return start.next;
}

// Halves the chain with two cursors, fast moving two nodes for each one of slow. Five nodes split
// 3 and 2; two split 1 and 1 because fast starts one ahead.
cBPC_ListNode* Merge_Sort(cBPC_ListNode* first, cBPC_List::Compare_Function compare) {
    if (first == nullptr || first->next == nullptr) return first;
    cBPC_ListNode* slow = first;
    cBPC_ListNode* fast = first->next;
    while (fast != nullptr && fast->next != nullptr) {
        slow = slow->next;
        fast = fast->next->next;
    }
    cBPC_ListNode* second = slow->next;
    // Ends the first half here; otherwise it would still run through the second and the recursion
    // would not shrink.
    slow->next = nullptr;
    return Merge(Merge_Sort(first, compare), Merge_Sort(second, compare), compare);
}
}  // namespace

cBPC_List::~cBPC_List() {
    while (head != nullptr) {
        cBPC_ListNode* next = head->next;
        delete head;
        head = next;
    }
}

cBPC_ListNode* cBPC_List::InsertAfter(void* data) {
    if (data == nullptr) return nullptr;
    cBPC_ListNode* node = new (std::nothrow) cBPC_ListNode;
    if (node == nullptr) return nullptr;
    node->data = data;
    LinkBack(node);
    return node;
}

// Null data is accepted here, unlike in InsertAfter, so null comes back only when the node cannot
// be allocated.
cBPC_ListNode* cBPC_List::InsertBefore(void* data) {
    cBPC_ListNode* node = new (std::nothrow) cBPC_ListNode;
    if (node == nullptr) return nullptr;
    node->data = data;
    node->prev = nullptr;
    node->next = head;
    if (head != nullptr) {
        head->prev = node;
    } else {
        tail = node;
    }
    head = node;
    return node;
}

void cBPC_List::LinkBack(cBPC_ListNode* node) {
    if (node == nullptr) return;
    if (head == nullptr) {
        node->next = nullptr;
        node->prev = nullptr;
        head = node;
        tail = node;
        return;
    }
    // The node must not be linked already: its old links are overwritten without telling its
    // neighbours.
    node->prev = tail;
    node->next = tail->next;
    if (tail->next != nullptr) tail->next->prev = node;
    tail->next = node;
    tail = node;
}

void cBPC_List::DeleteNode(cBPC_ListNode* node) {
    if (node == nullptr) return;
    if (node == tail) tail = node->prev;
    if (node == head) head = node->next;
    if (node->prev != nullptr) node->prev->next = node->next;
    if (node->next != nullptr) node->next->prev = node->prev;
    delete static_cast<cBPC_ListObject*>(node->data);
    delete node;
}

void cBPC_List::Empty(void (*free_data)(void* data)) {
    spare = 0;
    // The comparator goes too, so List_Sort returns false until SetCompare is called again.
    compare = nullptr;
    tail = nullptr;
    while (head != nullptr) {
        cBPC_ListNode* node = head;
        // The head moves on before the data is freed, so a destructor that looks at the list finds
        // only the remaining nodes.
        head = node->next;
        if (head != nullptr) head->prev = nullptr;
        if (node->data != nullptr) free_data(node->data);
        delete node;
    }
}

void cBPC_List::Clear() {
    Empty([](void* data) { ::operator delete(data); });
}

void cBPC_List::ClearObjects() {
    Empty([](void* data) { delete static_cast<cBPC_ListObject*>(data); });
}

int32_t cBPC_List::Count() const {
    int32_t n = 0;
    for (const cBPC_ListNode* node = head; node != nullptr; node = node->next) ++n;
    return n;
}

bool cBPC_List::List_Sort() {
    if (compare == nullptr || head == nullptr) return false;
    head = Merge_Sort(head, compare);
    cBPC_ListNode* previous = nullptr;
    // The prev links still describe the old order; the last node visited becomes the tail.
    for (cBPC_ListNode* node = head; node != nullptr; node = node->next) {
        node->prev = previous;
        previous = node;
    }
    tail = previous;
    return true;
}
