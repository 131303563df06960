/** @file cBPC_List.h A doubly linked list of small nodes pointing at their data, with a stable merge sort. */
#pragma once

#include <cstdint>

#include "cBPC_Filter.h"

struct cBPC_ListNode {
    cBPC_ListNode* next = nullptr;
    cBPC_ListNode* prev = nullptr;
    void* data = nullptr;
};

// Data that DeleteNode and ClearObjects destroy: deleted through its virtual destructor. Insert it through the
// cBPC_ListObject* overloads so the stored pointer is the base pointer.
class cBPC_ListObject {
public:
    virtual ~cBPC_ListObject() = default;
};

class cBPC_List {
public:
    // Negative when a sorts before b; the comparator reads the nodes' data itself.
    using Compare_Function = int32_t (*)(cBPC_ListNode* a, cBPC_ListNode* b);

    cBPC_List() = default;
    // Frees the nodes that are left, never their data: only the owner knows what the data is.
    ~cBPC_List();
    cBPC_List(const cBPC_List&) = delete;
    cBPC_List& operator=(const cBPC_List&) = delete;

    // Links a new node after the tail; null data is refused.
    cBPC_ListNode* InsertAfter(void* data);
    cBPC_ListNode* InsertAfter(cBPC_ListObject* data) { return InsertAfter(static_cast<void*>(data)); }
    // Links a new node in front of the head.
    cBPC_ListNode* InsertBefore(void* data);
    cBPC_ListNode* InsertBefore(cBPC_ListObject* data) { return InsertBefore(static_cast<void*>(data)); }
    // Links an existing node after the tail.
    void LinkBack(cBPC_ListNode* node);
    // Unlinks a node of this list, deletes its data (a cBPC_ListObject) and frees the node.
    void DeleteNode(cBPC_ListNode* node);

    // Empty the list, freeing every node and its data. Clear: the data are records made with a plain new
    // that need no destructor. ClearObjects: the data are cBPC_ListObjects. ClearBlocks: the data are
    // heap-allocated cBPC_Filter<T> lists, deleted with their arrays.
    void Clear();
    void ClearObjects();
    template <typename T = int32_t>
    void ClearBlocks() {
        Empty([](void* data) { delete static_cast<cBPC_Filter<T>*>(data); });
    }

    int32_t Count() const;
    // Merge-sorts the nodes with the comparator; ties keep their order. False without comparator or nodes.
    bool List_Sort();

    void SetCompare(Compare_Function function) { compare = function; }
    Compare_Function GetCompare() const { return compare; }
    cBPC_ListNode* GetHead() const { return head; }
    cBPC_ListNode* GetTail() const { return tail; }

private:
    void Empty(void (*free_data)(void* data));

    cBPC_ListNode* head = nullptr;
    cBPC_ListNode* tail = nullptr;
    int32_t spare = 0;
    Compare_Function compare = nullptr;
};
