/** @file cBPC_Collection.h A named, fixed-capacity table of owned items addressed by the item index of their ID. */
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "BPC_Debug.h"
#include "BPC_Memory.h"
#include "BPC_Random.h"
#include "cBPC_Error.h"
#include "cBPC_Filter.h"
#include "cBPC_List.h"
#include "cBPC_UIDSystem.h"
#include "cID.h"

// Line 0 never holds an item; a line L holds one exactly when its slot is set and L is marked used.
// Items are made with new and deleted with delete (virtual destructor, or plain records).
template <typename T>
class cBPC_Collection {
public:
    static constexpr int32_t NO_LINE = -999;
    static constexpr int32_t NAME_LENGTH = 15;
    static constexpr int32_t MIN_LINES = 32;

    enum : uint32_t {
        COLLECTION_OWNED_LIST = 0x1,
        COLLECTION_ALLOCATED = 0x2,
    };

    // Called for each item by Process; the result is the item's own (ignored here: errors go to the error system).
    using Process_Function = int32_t (*)(T* item, void* user);
    // Receives pointers to two slots; negative when the first sorts first.
    using Compare_Function = int32_t (*)(T* const* a, T* const* b);
    // Non-zero to accept an item.
    using Predicate_Function = int32_t (*)(void* user, T* item);

    cBPC_Collection() = default;
    virtual ~cBPC_Collection() {
        cBPC_Collection::Clear();
        lines.Free();
        item_lists.ClearBlocks();
    }
    cBPC_Collection(const cBPC_Collection&) = delete;
    cBPC_Collection& operator=(const cBPC_Collection&) = delete;

    // (Re)creates the collection with room for `count` items: count + 1 lines, at least 32.
    int32_t Create(const char* new_name, int32_t count) {
        Clear();
        const char* shown = new_name != nullptr ? new_name : "";
        if (count <= 0) BPC_ErrorPrintf("COLLECTION ERROR: [%s] - Cant Create Collection with %d Items", shown, count);
        std::strncpy(name, shown, NAME_LENGTH);
        name[NAME_LENGTH] = '\0';

        const int64_t wanted = static_cast<int64_t>(count) + 1;
        const int32_t capacity = wanted < MIN_LINES ? MIN_LINES : wanted > INT32_MAX ? 0 : static_cast<int32_t>(wanted);
        const int64_t bytes = static_cast<int64_t>(capacity) * static_cast<int64_t>(sizeof(T*));
        if (capacity > 0 && bytes <= INT32_MAX && lines.Initialise(capacity, false)) {
            slots = static_cast<T**>(
                BPC_HeapAlloc(BPC_CollectionHeap, static_cast<int32_t>(bytes), alignof(T*), "BPCCOL"));
            if (slots != nullptr) std::memset(static_cast<void*>(slots), 0, static_cast<std::size_t>(bytes));
        }
        if (slots == nullptr) {
            Clear();
            BPC_ErrorPrintf("COLLECTION ERROR: [%s] - Can't Allocate the array", shown);
            BPC_SETERROR(BPC_ERR_GENERIC);
        } else {
            flags |= COLLECTION_ALLOCATED;
        }
        return BPC_Error().GetCurrent();
    }

    virtual void Clear() {
        name[0] = '\0';
        Delete_All();
        BPC_HeapFree(BPC_CollectionHeap, slots, alignof(T*));
        slots = nullptr;
        flags &= ~COLLECTION_ALLOCATED;
        item_lists.ClearBlocks();
        if (owned_list != nullptr) {
            delete owned_list;
            flags &= ~COLLECTION_OWNED_LIST;
        }
        owned_list = nullptr;
        owned_value = 0;
        lines.Free();
    }

    int32_t Delete_All() {
        for (int32_t line = 1; slots != nullptr && line <= Highest(); ++line) {
            T* item = slots[line];
            if (item == nullptr) continue;
            slots[line] = nullptr;
            delete item;
            if (!lines.IsLocked()) lines.Release(line);
        }
        item_lists.ClearBlocks();
        return BPC_Error().GetCurrent();
    }

    // A default item at a free line; NO_LINE for line 0, a line past the end, a taken line or no memory.
    int32_t Create_Item(int32_t line) {
        if (!Is_Line(line)) return NO_LINE;
        T* item = slots[line] == nullptr ? new (std::nothrow) T() : nullptr;
        if (item == nullptr) {
            BPC_CollectionSlotError(name, line);
            return NO_LINE;
        }
        slots[line] = item;
        lines.Reserve(line);
        return line;
    }

    // A default item at the lowest free line.
    int32_t Create_Item_At() {
        const int32_t line = Alloc_Line();
        if (line <= 0) return NO_LINE;
        return Create_Item(line);
    }

    // Stores an existing item, which the collection then owns.
    int32_t Insert_At(T* item, int32_t line) {
        if (item == nullptr || !Is_Line(line)) return NO_LINE;
        if (slots[line] != nullptr) {
            BPC_CollectionSlotError(name, line);
            return NO_LINE;
        }
        slots[line] = item;
        lines.Reserve(line);
        return line;
    }

    // The lowest free line, left free; -1 or 0 when there is none.
    int32_t Alloc_Line() {
        if (slots == nullptr) return 0;
        const int32_t line = lines.Allocate();
        if (line > 0) lines.Release(line);
        return line;
    }

    // Inline and small: the daily passes index collections millions of times; the messages are out of line.
    T* operator[](int32_t line) const {
        if (Is_Line(line) && slots[line] != nullptr) [[likely]]
            return slots[line];
        Index_Message(line);
        return nullptr;
    }

    // The item at a line of a walk from 1 to GetHighest(), or null: what indexing answers for a used line
    // with its item and what Item_At answers for any other, without the range checks the walk's bound makes.
    // The daily walks ask it of every player.
    T* Walk_At(int32_t line) const {
        T* const item = slots[line];
        return item != nullptr && lines.IsUsed(line) ? item : nullptr;
    }
    int32_t Remove_Item(int32_t line) {
        if (!Is_Line(line) || slots[line] == nullptr) return BPC_SETERROR(BPC_ERR_NO_ITEM);
        T* item = slots[line];
        slots[line] = nullptr;
        delete item;
        lines.Release(line);
        return BPC_Error().GetCurrent();
    }

    int32_t Remove_Object(T* item) {
        const int32_t line = Find_Line(item);
        if (line > 0) Remove_Item(line);
        return BPC_Error().GetCurrent();
    }

    // Takes an item out without deleting it: the caller owns it afterwards.
    T* Detach_Object(T* item) {
        const int32_t line = Find_Line(item);
        if (line <= 0) return nullptr;
        slots[line] = nullptr;
        lines.Release(line);
        return item;
    }

    // Calls the function for every item in line order; stops at the first fatal error.
    virtual int32_t Process(Process_Function function, void* user) {
        if (function == nullptr) return BPC_Error().GetCurrent();
        for (int32_t line = 1; slots != nullptr && line <= Highest(); ++line) {
            if (slots[line] == nullptr) continue;
            function(slots[line], user);
            if (BPC_ISFATAL()) {
                BPC_WarningPrintf("COLLECTION ERROR: [%s] Processing item [%d]", name, line);
                BPC_SETERROR(BPC_ERR_GENERIC);
                break;
            }
        }
        return BPC_Error().GetCurrent();
    }

    // Reorders the pointers of lines 1 to the highest used line. Empty lines among them move too, so the
    // used-line marks follow the items: a filled line left unmarked would be skipped by every later walk.
    bool Sort(Compare_Function compare) {
        if (compare == nullptr || lines.GetUsed() == 0 || slots == nullptr) return false;
        const int32_t highest = Highest();
        // A stable merge sort never reads outside the range, whatever the comparator answers.
        std::stable_sort(slots + 1, slots + highest + 1, [compare](T* const& a, T* const& b) {
            return compare(&a, &b) < 0;
        });
        for (int32_t line = 1; line <= highest; ++line) {
            if (slots[line] != nullptr && !lines.IsUsed(line)) lines.Reserve(line);
        }
        for (int32_t line = 1; line <= highest; ++line) {
            if (slots[line] == nullptr && lines.IsUsed(line)) lines.Release(line);
        }
        return true;
    }

    // The lines of the accepted items (all items without a predicate) go to `out` while it has room; an
    // unsized `out` is first sized to the number accepted. Returns the number accepted before a stop on a full list.
    int32_t Filter(void* user, cBPC_Filter<int32_t>* out, Predicate_Function predicate) {
        if (out != nullptr && out->GetCapacity() <= 0) {
            const int32_t wanted = Filter(user, nullptr, predicate);
            if (wanted == 0) return 0;
            if (!out->Reallocate(wanted)) return 0;
        }
        int32_t accepted = 0;
        for (int32_t line = 1; slots != nullptr && line <= Highest(); ++line) {
            T* item = slots[line];
            if (item == nullptr) continue;
            if (predicate != nullptr && predicate(user, item) == 0) continue;
            if (out != nullptr && !out->Add(line)) break;
            ++accepted;
        }
        return accepted;
    }

    // The IDs of the accepted items go to `out` while it has room; returns the number accepted.
    int32_t Collect_IDs_If(cBPC_Filter<cID>* out, Predicate_Function predicate, void* user) {
        if (out == nullptr || predicate == nullptr) return 0;
        int32_t accepted = 0;
        for (int32_t line = 1; slots != nullptr && line <= Highest(); ++line) {
            T* item = slots[line];
            if (item == nullptr || predicate(user, item) == 0) continue;
            ++accepted;
            // Entities hand their ID out through a pointer; plain items return it.
            if constexpr (requires(const T* i, cID* id) { i->Get_ID(id); }) {
                cID id;
                item->Get_ID(&id);
                out->Add(id);
            } else {
                out->Add(item->Get_ID());
            }
        }
        return accepted;
    }

    // A random item drawn from the game's random stream, or null when there is none.
    T* Get_Random() {
        if (lines.GetUsed() == 0 || slots == nullptr) return nullptr;
        const int32_t highest = Highest();
        // The draws below only end on a filled line.
        bool any = false;
        for (int32_t line = 1; line <= highest && !any; ++line) any = slots[line] != nullptr;
        if (!any) return nullptr;
        for (;;) {
            const int32_t line = Random_Range(1, &Game_Random_Seed, highest);
            if (line >= 1 && line <= highest && slots[line] != nullptr) return slots[line];
        }
    }

    const char* GetName() const { return name; }
    int32_t GetCapacity() const { return static_cast<int32_t>(lines.GetCapacity()); }
    int32_t GetCount() const { return lines.GetUsed(); }
    int32_t GetHighest() const { return Highest(); }
    uint32_t GetFlags() const { return flags; }
    cBPC_UIDSystem& GetLines() { return lines; }
    const cBPC_UIDSystem& GetLines() const { return lines; }
    cBPC_List& GetItemLists() { return item_lists; }

protected:
    bool Is_Line(int32_t line) const { return slots != nullptr && line >= 1 && line < GetCapacity(); }

private:
    [[gnu::cold, gnu::noinline]] void Index_Message(int32_t line) const {
        if (!Is_Line(line))
            BPC_ErrorPrintf("COLLECTION ERROR: [%s] Indexing with Bad ID [%d]", name, line);
        else
            BPC_ErrorPrintf("COLLECTION ERROR: [%s] Indexing NULL item with [] operator at index [%d]", name, line);
    }

    int32_t Highest() const {
        const int32_t highest = static_cast<int32_t>(lines.GetHighest());
        return highest < GetCapacity() ? highest : GetCapacity() - 1;
    }

    int32_t Find_Line(const T* item) const {
        if (item == nullptr || slots == nullptr || GetCapacity() < 2) return 0;
        for (int32_t line = 1; line < GetCapacity(); ++line) {
            if (slots[line] == item) return line;
        }
        return 0;
    }

    uint32_t flags = 0;
    char name[NAME_LENGTH + 1] = {};
    T** slots = nullptr;
    cBPC_List item_lists;  // cBPC_Filter<int32_t> blocks kept for the owner
    cBPC_Filter<int32_t>* owned_list = nullptr;
    int32_t owned_value = 0;
    cBPC_UIDSystem lines;
};
