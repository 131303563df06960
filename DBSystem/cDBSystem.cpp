/** @file cDBSystem.cpp The name overlay: loading, saving and editing its entries under one lock. */
#include "cDBSystem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cBPC_Reader.h"
#include "cBPC_Writer.h"
#include "cBPC_System.h"

void cDBEntryRecord::Decode(cBPC_Reader& in) {
    id = cID::FromValue(in.U32("id"));
    kind = in.U32("kind");
    in.CopyBytes("text", text, TEXT_SIZE);
    text[TEXT_SIZE - 1] = '\0';
}

void cDBEntryRecord::Encode(cBPC_Writer& out) const {
    out.PutU32("id", id.GetValue());
    out.PutU32("kind", kind);
    out.PutText("text", TEXT_SIZE - 1, text);
    out.PutZeros("terminator", 1);
}

void cDBEntry::init() {
    kind = 0;
    id.Clear();
    text.Clear();
}

cDBSystem::cDBSystem() { Clear(); }

cDBSystem::~cDBSystem() { Clear(); }

void cDBSystem::RemoveAllUnlocked() {
    entries.clear();
    entries.shrink_to_fit();
}

void cDBSystem::RemoveAll() {
    std::lock_guard<std::recursive_mutex> lock(busy);
    RemoveAllUnlocked();
    // An emptied overlay is a change: the next save writes a file without entries.
    dirty = 1;
}

void cDBSystem::Clear() {
    std::lock_guard<std::recursive_mutex> lock(busy);
    apply = nullptr;
    RemoveAllUnlocked();
    dirty = 0;
    save_failed = 0;
}

void cDBSystem::SetApplyFunction(ApplyFunction function) {
    std::lock_guard<std::recursive_mutex> lock(busy);
    apply = function;
}

int32_t cDBSystem::ApplyAll() {
    std::lock_guard<std::recursive_mutex> lock(busy);
    if (apply == nullptr) return BPC_Error().GetCurrent();
    for (size_t i = 0; i < entries.size(); ++i) {
        cDBEntryRecord record;
        record.id = entries[i].id;
        record.kind = static_cast<uint32_t>(entries[i].kind);
        const cBPC_String kept = entries[i].text.Left(MAX_TEXT);
        std::memcpy(record.text, kept.c_str(), std::strlen(kept.c_str()));
        apply(&record, static_cast<int32_t>(i));
    }
    return BPC_Error().GetCurrent();
}

int32_t cDBSystem::GetCount() const {
    std::lock_guard<std::recursive_mutex> lock(busy);
    return static_cast<int32_t>(entries.size());
}

bool cDBSystem::IsDirty() const {
    std::lock_guard<std::recursive_mutex> lock(busy);
    return dirty != 0;
}

bool cDBSystem::IsValidIndex(int32_t index) const {
    std::lock_guard<std::recursive_mutex> lock(busy);
    return index >= 0 && static_cast<size_t>(index) < entries.size();
}

const char* cDBSystem::GetText(int32_t index) const {
    std::lock_guard<std::recursive_mutex> lock(busy);
    if (index < 0 || static_cast<size_t>(index) >= entries.size()) return nullptr;
    return entries[static_cast<size_t>(index)].text.c_str();
}

int32_t cDBSystem::FindUnlocked(cID id, int32_t kind) const {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].id == id && entries[i].kind == kind) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t cDBSystem::FindOverlayEntry(cID id, int32_t kind) const {
    std::lock_guard<std::recursive_mutex> lock(busy);
    return FindUnlocked(id, kind);
}

bool cDBSystem::RemoveUnlocked(cID id, int32_t kind) {
    const int32_t index = FindUnlocked(id, kind);
    if (index < 0) return false;
    entries.erase(entries.begin() + index);
    dirty = 1;
    return true;
}

bool cDBSystem::RemoveOverlayEntry(cID id, int32_t kind) {
    std::lock_guard<std::recursive_mutex> lock(busy);
    return RemoveUnlocked(id, kind);
}

int32_t cDBSystem::SetOverlayEntry(cID id, int32_t kind, const char* text) {
    std::lock_guard<std::recursive_mutex> lock(busy);
    if (text == nullptr || text[0] == '\0') {
        RemoveUnlocked(id, kind);
        return -1;
    }
    // Kept as the file will hold it, so a reload gives the same text.
    const cBPC_String kept = cBPC_String(text).Left(MAX_TEXT);
    int32_t index = FindUnlocked(id, kind);
    if (index < 0) {
        cDBEntry entry;
        entry.kind = kind;
        entry.id = id;
        entries.push_back(entry);
        index = static_cast<int32_t>(entries.size()) - 1;
    }
    entries[static_cast<size_t>(index)].text = kept;
    dirty = 1;
    return index;
}

std::vector<uint8_t> cDBSystem::BuildImage() const {
    std::lock_guard<std::recursive_mutex> lock(busy);
    std::vector<uint8_t> image(HEADER_SIZE + entries.size() * cDBEntryRecord::SIZE, 0);
    cBPC_Writer out(image.data(), image.size());
    out.PutBytes("magic", "CDB", 4);
    out.PutF32("version", VERSION);
    out.PutU32("entry count", static_cast<uint32_t>(entries.size()));
    for (const cDBEntry& entry : entries) {
        cDBEntryRecord record;
        record.id = entry.id;
        record.kind = static_cast<uint32_t>(entry.kind);
        entry.text.CopyTo(record.text, static_cast<int32_t>(cDBEntryRecord::TEXT_SIZE));
        record.text[cDBEntryRecord::TEXT_SIZE - 1] = '\0';
        record.Encode(out);
    }
    return image;
}

namespace {
// Repeated entries named one by one in the log before only their total is.
constexpr uint32_t MAX_DUPLICATES_LOGGED = 8;
}  // namespace

int32_t cDBSystem::LoadImage(const uint8_t* data, size_t size) {
    std::lock_guard<std::recursive_mutex> lock(busy);
    return LoadImageUnlocked(data, size);
}

int32_t cDBSystem::LoadImageUnlocked(const uint8_t* data, size_t size, const char* label) {
    cBPC_Reader file(data, size);
    const uint8_t* magic = file.Bytes("magic", 4);
    const float version = file.F32("version");
    const uint32_t count = file.U32("entry count");
    // Another magic, a newer version or no entries: nothing to load, and not an error.
    if (file.Failed() || std::memcmp(magic, "CDB", 4) != 0) return BPC_Error().GetCurrent();
    if (!(version <= VERSION)) return BPC_Error().GetCurrent();
    if (count == 0 || BPC_ISFATAL()) return BPC_Error().GetCurrent();
    // A file that holds fewer entries than it counts is refused whole, before anything is applied.
    if (!file.Holds("entry count", count, cDBEntryRecord::SIZE)) {
        BPC_WarningPrintf("DBSystem overlay file is truncated: %llu entries counted, %llu present",
                          static_cast<unsigned long long>(count),
                          static_cast<unsigned long long>(file.Remaining() / cDBEntryRecord::SIZE));
        return BPC_SETERROR(BPC_ERR_FILE_LOAD);
    }
    // One entry per (id, kind) in a file: a later one replaces the text of the first in place, so that the text
    // the game shows (the last applied) is the one the editor finds and renames. A later file's entry stays its
    // own (the user's overlay over the base).
    const auto key = [](cID id, uint32_t kind) { return (uint64_t{id.GetValue()} << 32) | kind; };
    std::unordered_map<uint64_t, int32_t> first;
    uint32_t dropped = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (BPC_ISFATAL()) break;
        cDBEntryRecord record;
        record.Decode(file);
        if (!Is_Valid_ID(record.id) || !IsValidKind(record.kind)) continue;
        const auto [at, added] = first.emplace(key(record.id, record.kind), static_cast<int32_t>(entries.size()));
        if (added) {
            cDBEntry entry;
            entry.kind = static_cast<int32_t>(record.kind);
            entry.id = record.id;
            entries.push_back(entry);
        } else if (++dropped <= MAX_DUPLICATES_LOGGED) {
            BPC_WarningPrintf("DBSystem overlay %s: entry %u repeats ID %08X kind %u; the last is kept", label, i,
                              record.id.GetValue(), record.kind);
        }
        entries[static_cast<size_t>(at->second)].text.Set(record.text);
        if (apply) apply(&record, at->second);
    }
    if (dropped > MAX_DUPLICATES_LOGGED)
        BPC_WarningPrintf("DBSystem overlay %s: %u repeated entries in all; the last of each is kept", label, dropped);
    return BPC_Error().GetCurrent();
}

int32_t cDBSystem::LoadOverlay(const char* path, bool clear_first) {
    std::lock_guard<std::recursive_mutex> lock(busy);
    if (apply == nullptr) return BPC_Error().GetCurrent();
    if (path == nullptr) return BPC_SETERROR(BPC_ERR_FILE);
    if (path[0] == '\0') return BPC_SETERROR(BPC_ERR_FILE);
    if (clear_first) RemoveAllUnlocked();

    cBPC_String p(path);
    p.ToForwardSlashes();
    if (!BPC_FileExists(p.c_str())) {
        BPC_Printf("DB Overlay file [%s] --> does not exist", p.c_str());
        return BPC_Error().GetCurrent();
    }
    std::vector<uint8_t> bytes;
    if (!BPC_LoadFileBytes(p.c_str(), bytes)) {
        BPC_WarningPrintf("DBSystem Cannot Load file %s", p.c_str());
        return BPC_SETERROR(BPC_ERR_FILE);
    }
    return LoadImageUnlocked(bytes.data(), bytes.size(), p.c_str());
}

int32_t cDBSystem::SaveOverlay(const char* path) {
    std::lock_guard<std::recursive_mutex> lock(busy);
    SaveUnlocked(path);
    return BPC_Error().GetCurrent();
}

bool cDBSystem::SaveUnlocked(const char* path) {
    cBPC_String p(path);
    p.ToForwardSlashes();
    if (p.IsEmpty()) {
        BPC_WarningPrintf("DBSystem Cannot Save file %s", p.c_str());
        BPC_SETERROR(BPC_ERR_FILE);
        return false;
    }
    const std::vector<uint8_t> image = BuildImage();

    // The file layer writes a temporary file and renames it over the old one only when complete.
    cBPC_File file;
    if (file.Open(p.c_str(), BPC_FILE_WRITE_BINARY) == nullptr) {
        BPC_WarningPrintf("DBSystem Cannot Save file %s", p.c_str());
        BPC_SETERROR(BPC_ERR_FILE);
        return false;
    }
    file.Write(image.data(), 1, static_cast<int32_t>(image.size()));
    // Close tells whether the bytes reached the file; an earlier error of the same severity would
    // hide the write's own error from the error system.
    if (!file.Close()) {
        BPC_WarningPrintf("DBSystem Cannot Save file %s", p.c_str());
        return false;
    }
    return true;
}

int32_t cDBSystem::SaveOverlayIfDirty() {
    std::lock_guard<std::recursive_mutex> lock(busy);
    if (!dirty) return BPC_Error().GetCurrent();
    const cBPC_String& folder = BPC_System().GetPaths().GetDbFolder();
    if (folder.IsEmpty()) {
        // Without the user's folders there is nowhere the game would look for the file.
        BPC_WarningPrintf("DBSystem Cannot Save file %s", "ktdb.db");
        save_failed = 1;
        return BPC_SETERROR(BPC_ERR_FILE);
    }
    const cBPC_String path = folder.Concat("ktdb.db");
    // A failed save keeps the changes marked, so the next call tries again.
    save_failed = 1;
    if (SaveUnlocked(path.c_str())) {
        dirty = 0;
        save_failed = 0;
    }
    return BPC_Error().GetCurrent();
}

bool cDBSystem::LastSaveFailed() const {
    std::lock_guard<std::recursive_mutex> lock(busy);
    return save_failed != 0;
}

