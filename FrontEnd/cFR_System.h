/** @file cFR_System.h The menu stack as the flow needs it now: open nodes in a list, the run-time exceptions, and the
 * bookmark list. */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cID.h"
#include "cUI_FlowLink.h"

class cFR_Base;
class cUI_Base;

// Bookmarks: up to 12 pairs of a menu node's ID and the context it showed; pairs beyond the count are zero.
class cFR_Selection_List {
public:
    static constexpr int32_t CAPACITY = 12;
    struct Pair {
        cID id;
        cID context;
    };
    // As a saved record keeps it: the pairs and then the count.
    struct Record {
        Pair pairs[CAPACITY];
        int32_t count = 0;
    };

    // -1 for an ID with a zero half or when full; else the new pair's index.
    int32_t Add(cID id, cID context);
    int32_t Find(cID id, cID context) const;
    bool Remove(cID id, cID context);
    void Clear();
    int32_t Get_Count() const { return list.count; }
    const Pair& Get(int32_t i) const { return list.pairs[i]; }
    void Store(Record& out) const { out = list; }
    // A record from a save: a count outside 0-12 keeps no pairs, and pairs past the count are zeroed.
    void Load(const Record& in);

private:
    Record list;
};

// Holds the open nodes in opening order; Update processes each and closes those that finished (2) or routed (7).
class cFR_System {
public:
    cFR_System() = default;
    ~cFR_System() { Reset(); }
    cFR_System(const cFR_System&) = delete;
    cFR_System& operator=(const cFR_System&) = delete;

    // A clone of the node appended with the parent element and context (a menu loads its scene); the clone already
    // open when one of that ID is; null for no node.
    cFR_Base* Open_Menu(cFR_Base* node, cUI_Base* parent, cID context);
    void Update();
    // Every open clone and every exception deleted.
    void Reset();
    int32_t Count() const { return static_cast<int32_t>(open.size()); }
    cFR_Base* Get(int32_t i) const;
    // The last open node that is active, or null.
    cFR_Base* Get_Active_Menu() const;

    // Takes the menu node (already out of the flow's node list) as the named exception's menu and loads its scene;
    // 0 when the scene cannot be had.
    int32_t Register_Exception(const std::string& title, const std::string& file, cFR_Base* menu);
    bool Is_Exception_Node(cID id) const;
    int32_t Exception_Count() const { return static_cast<int32_t>(exceptions.size()); }
    cFR_Base* Get_Exception_Menu(int32_t i) const;
    // The event to every widget scene; the widget system joins the stack later.
    void Broadcast_Event(int32_t) {}

private:
    std::vector<cFR_Base*> open;
    std::vector<std::unique_ptr<cFR_RTException>> exceptions;
};
