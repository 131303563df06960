/** @file Emotion_Table.h Feelings between pairs of people, fading day by day; not part of a saved game. */
#pragma once

#include <cstdint>

struct Emotion_Entry {
    static constexpr int32_t MAX_LEVEL = 150;
    static constexpr uint16_t DEFAULT_DECAY = 2;

    uint32_t emotion = 0;  // 0 marks a free entry
    uint32_t subject = 0;  // the ID the feeling belongs to
    int32_t level = 0;
    uint32_t target = 0;   // the ID the feeling is about
    uint16_t decay = DEFAULT_DECAY;

    // Capped at 150; 0 or less clears the entry.
    void Set_Level(int32_t value);
    void Clear() { *this = Emotion_Entry(); }
    bool In_Use() const { return emotion != 0; }
};

class Emotion_Table {
public:
    static constexpr int32_t SIZE = 500;
    static constexpr uint32_t NEW_DAY = 0x02;  // the clock's new-day flag

    // The entry of that subject and target, or -1.
    int32_t Find(uint32_t subject, uint32_t target) const;
    // Copies the entry into the first free one; its index, or -1 when all are used.
    int32_t Add(const Emotion_Entry& entry);
    void Reset();
    // One day's fading; only on a tick that starts a new day.
    void Process_Day(uint32_t clock_flags);

    Emotion_Entry& operator[](int32_t i) { return entries[i]; }
    const Emotion_Entry& operator[](int32_t i) const { return entries[i]; }

private:
    Emotion_Entry entries[SIZE];
};
