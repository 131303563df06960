/** @file Emotion_Table.cpp Feelings between pairs of people, fading day by day. */
#include "Emotion_Table.h"

// Keeps feelings in a fixed array where emotion 0 marks a free entry, so clearing an entry frees
// it for Add. Add does not look for an existing pair; that is what Find is for. Process_Day fades
// used entries and frees those that reach 0.
void Emotion_Entry::Set_Level(int32_t value) {
    if (value <= 0) {
        Clear();
        return;
    }
    level = value > MAX_LEVEL ? MAX_LEVEL : value;
}

int32_t Emotion_Table::Find(uint32_t subject, uint32_t target) const {
    for (int32_t i = 0; i < SIZE; ++i)
        if (entries[i].In_Use() && entries[i].subject == subject && entries[i].target == target) return i;
    return -1;
}

int32_t Emotion_Table::Add(const Emotion_Entry& entry) {
    for (int32_t i = 0; i < SIZE; ++i) {
        if (entries[i].In_Use()) continue;
        entries[i] = entry;
        return i;
    }
    return -1;
}

void Emotion_Table::Reset() {
    for (Emotion_Entry& e : entries) e.Clear();
}

void Emotion_Table::Process_Day(uint32_t clock_flags) {
    if ((clock_flags & NEW_DAY) == 0) return;
    for (Emotion_Entry& e : entries) {
        if (!e.In_Use()) continue;
        if (e.level <= 0) {
            e.Clear();
            continue;
        }
        // With a decay of 2, 150 becomes 148, and a level of 2 reaches 0 and frees the entry.
        int32_t level = e.level - static_cast<int32_t>(e.decay);
        if (level > Emotion_Entry::MAX_LEVEL) level = Emotion_Entry::MAX_LEVEL;
        if (level < 1) e.Clear();
        else e.level = level;
    }
}
