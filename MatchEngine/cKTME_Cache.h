/** @file cKTME_Cache.h The look-ahead queue of one object's step states: 26 entries, newest first, and a live state. */
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "BPC_Debug.h"
#include "KTME_States.h"

// A state type S is cleared by KTME_Clear_State(S&) and copied into the queue by KTME_Copy_Appended(S&, const S&)
// (a whole copy unless the type declares its own). States are plain records: no allocation after construction.
template <class S>
void KTME_Copy_Appended(S& entry, const S& state) {
    entry = state;
}

template <class S>
class cKTME_Cache {
public:
    static_assert(std::is_trivially_copyable_v<S>, "cached states are moved by block copies");
    static constexpr int32_t ENTRIES = 26;
    static constexpr int32_t LIMIT = 25;

    // Built with the limit 1, as an object that is never cleared keeps it.
    cKTME_Cache() {
        for (S& e : entries) KTME_Clear_State(e);
        KTME_Clear_State(live);
        KTME_Clear_State(outside);
    }

    // Entry i. A position at or beyond the limit is reported and still read; one outside the 26 entries is
    // reported and answers a cleared state instead.
    S& Get_At(int32_t i) {
        if (!Check_Index(i)) {
            KTME_Clear_State(outside);
            return outside;
        }
        return entries[i];
    }
    void Set_At(int32_t i, const S& state) {
        if (Check_Index(i)) entries[i] = state;
    }
    // What the accessors read: the live state while the engine looks ahead, else the oldest entry (the one on
    // screen), entry 0 when the queue is empty.
    const S& Displayed() {
        if (KTME_Look_Ahead != 0) return live;
        return Get_At(index > 0 ? index - 1 : 0);
    }
    // The state of the newest completed step: entry 0 while the engine computes (live is then being changed),
    // else the live state.
    const S& Newest_Completed() {
        if (KTME_Look_Ahead != 0) return Get_At(0);
        return live;
    }
    // Appending to a full queue drops the oldest usable entry.
    void Append(const S& state) {
        std::memmove(&entries[1], &entries[0], sizeof(S) * (ENTRIES - 1));
        for (int32_t i = limit < 0 ? 0 : limit; i < ENTRIES; ++i) KTME_Clear_State(entries[i]);
        KTME_Copy_Appended(entries[0], state);
        int32_t next = index + 1;
        if (next > ENTRIES) next = ENTRIES;
        if (next > limit) next = limit;
        index = next;
    }
    void Consume() {
        if (index > 0) --index;
    }
    void Clear() {
        for (S& e : entries) KTME_Clear_State(e);
        index = 0;
        limit = LIMIT;
        KTME_Clear_State(live);
    }
    void Copy(const cKTME_Cache& other) {
        std::memcpy(entries, other.entries, sizeof entries);
        index = other.index;
        limit = other.limit;
    }

    int32_t Get_Index() const { return index; }
    int32_t Get_Limit() const { return limit; }
    bool Is_Full() const { return index >= limit; }
    S& Live() { return live; }
    const S& Live() const { return live; }

private:
    bool Check_Index(int32_t i) const {
        if (i >= 0 && i < limit && i < ENTRIES) return true;
        BPC_ErrorPrintf("cKTME_Cache::GetAt - invalid index %d", i);
        return i >= 0 && i < ENTRIES;
    }

    S entries[ENTRIES];
    int32_t index = 0;
    int32_t limit = 1;
    S live;
    S outside;  // answered for a position outside the entries
};
