/** @file cDBString.h The name handle inside game records: a name-table string index or an overlay entry. */
#pragma once

#include <cstdint>

class cDBString {
public:
    static constexpr int32_t SAVE_SIZE = 8;

    cDBString() = default;
    virtual ~cDBString() = default;
    cDBString(const cDBString&) = default;
    cDBString& operator=(const cDBString&) = default;

    virtual void Reset();
    void SetStringIndex(int32_t index) { string_index = index; }
    void SetOverlayIndex(int32_t index) { overlay_index = index; }
    int32_t GetStringIndex() const { return string_index; }
    int32_t GetOverlayIndex() const { return overlay_index; }

    // The overlay text from the global database; null without an overlay entry.
    const char* GetOverlayText() const;
    bool HasOverlay() const;

    // The 8-byte save record: i32 string index, then i32 overlay index, little-endian.
    void Serialise_Out(uint8_t* record) const;
    void Serialise_In(const uint8_t* record);
    uint32_t GetChecksum() const;

private:
    int32_t overlay_index = -1;
    int32_t string_index = 0;
};
