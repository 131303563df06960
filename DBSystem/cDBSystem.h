/** @file cDBSystem.h The name overlay: users' renames of names from the name tables, kept in overlay files. */
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "cBPC_Reader.h"
#include "cBPC_String.h"
#include "cBPC_Writer.h"
#include "cID.h"

// Kinds of name an entry replaces; 0 and 8 or above are not valid.
enum : int32_t {
    DB_KIND_CLUB_NAME = 1,
    DB_KIND_STADIUM_NAME = 2,
    DB_KIND_COMPETITION_NAME = 3,
    DB_KIND_FIRST_NAME = 4,
    DB_KIND_LAST_NAME = 5,
    DB_KIND_KNOWN_AS = 6,
    DB_KIND_COMPETITION_SHORT_NAME = 7,
    DB_KIND_COUNT = 8,
};

// One entry as it is stored in an overlay file: 264 bytes.
struct cDBEntryRecord {
    static constexpr size_t SIZE = 264;
    static constexpr size_t TEXT_SIZE = 256;

    cID id;
    uint32_t kind = 0;
    char text[TEXT_SIZE] = {};  // always NUL-terminated

    // Reads or writes SIZE bytes; the text is cut at its 255th character when it has no terminator.
    void Decode(cBPC_Reader& in);
    void Encode(cBPC_Writer& out) const;
};

class cDBEntry {
public:
    cDBEntry() = default;
    cDBEntry(const cDBEntry&) = default;
    cDBEntry(cDBEntry&&) = default;
    cDBEntry& operator=(const cDBEntry&) = default;
    cDBEntry& operator=(cDBEntry&&) = default;
    virtual ~cDBEntry() = default;
    virtual void init();

    int32_t kind = 0;
    cID id;
    cBPC_String text;
};

class cDBSystem {
public:
    static constexpr size_t HEADER_SIZE = 12;
    static constexpr float VERSION = 0.01f;
    // The file holds at most this many characters of a text (and a terminator).
    static constexpr int32_t MAX_TEXT = 255;

    // Called for each loaded entry with the entry as read and its overlay index.
    using ApplyFunction = int32_t (*)(const cDBEntryRecord* record, int32_t overlay_index);

    cDBSystem();
    virtual ~cDBSystem();
    cDBSystem(const cDBSystem&) = delete;
    cDBSystem& operator=(const cDBSystem&) = delete;

    // Appends the entries of an overlay file (after removing all when `clear_first`). A missing file
    // is only a message; a file of a newer version, another magic or no entries loads nothing.
    int32_t LoadOverlay(const char* path, bool clear_first);
    // Writes every entry to `path` through a temporary file, so a failed save keeps the old file.
    int32_t SaveOverlay(const char* path);
    // Saves to the user's db folder when an entry changed since the last save.
    int32_t SaveOverlayIfDirty();
    // Whether the last write SaveOverlayIfDirty attempted failed (the changes are still marked). Read under the
    // same lock as the save, so an edit made meanwhile cannot be taken for a failure.
    bool LastSaveFailed() const;
    // Sets (id, kind)'s text, appending an entry when there is none; an empty text removes it (-1).
    int32_t SetOverlayEntry(cID id, int32_t kind, const char* text);
    bool RemoveOverlayEntry(cID id, int32_t kind);
    int32_t FindOverlayEntry(cID id, int32_t kind) const;
    // Removes every entry and marks the overlay changed (Clear removes them as if none had been loaded).
    void RemoveAll();
    virtual void Clear();

    // The entry's text; null for an index outside the entries. Valid until that entry changes.
    const char* GetText(int32_t index) const;
    bool IsValidIndex(int32_t index) const;
    int32_t GetCount() const;
    bool IsDirty() const;
    void SetApplyFunction(ApplyFunction function);
    // Passes every entry with its present index to the apply function: after a removal moved later entries
    // down, the records linked to them are linked again.
    int32_t ApplyAll();

    // Builds the file image of the entries / loads one from memory (as LoadOverlay does after reading).
    std::vector<uint8_t> BuildImage() const;
    int32_t LoadImage(const uint8_t* data, size_t size);

    static bool IsValidKind(uint32_t kind) { return kind >= 1 && kind < static_cast<uint32_t>(DB_KIND_COUNT); }

private:
    int32_t FindUnlocked(cID id, int32_t kind) const;
    bool RemoveUnlocked(cID id, int32_t kind);
    void RemoveAllUnlocked();
    int32_t LoadImageUnlocked(const uint8_t* data, size_t size, const char* label = "(memory)");
    bool SaveUnlocked(const char* path);

    std::vector<cDBEntry> entries;
    ApplyFunction apply = nullptr;
    int32_t dirty = 0;
    int32_t save_failed = 0;
    // Held for the whole of every operation: the editor saves from a worker thread while its UI
    // thread edits. Re-entrant, so an apply function may read the database.
    mutable std::recursive_mutex busy;
};

// The program's one overlay database; inline, as every shown name asks it for an overlay.
inline cDBSystem& DB_System() {
    static cDBSystem system;
    return system;
}
