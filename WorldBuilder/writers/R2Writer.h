/** @file R2Writer.h Builds R2 file images for the tests: sections, integer and string keys, either version. */
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "cBPC_String.h"

// Assembles an R2 image from chained calls, holding three growing sections: key strings, data
// strings and the node store. Each call appends one node in call order, and its name goes through
// Entry, which stores a repeated string once and returns its offset. Build then joins the sections
// behind a header of their start positions. It changes no state, so it can be called again after
// more nodes are added.
class R2Writer {
public:
    // Version 2 pads entries to four bytes; version 1 packs them.
    explicit R2Writer(uint32_t file_version = 2) : version(file_version) {}

    R2Writer& Begin(const std::string& name) { return Node(name, 2, 0, nullptr); }
    R2Writer& End(const std::string& name) { return Node(name, 3, 0, nullptr); }
    R2Writer& Int(const std::string& name, int32_t value) { return Node(name, 1 | (3 << 3), 16, &value); }
    // The node's value is the text's offset within the data section, not the text itself.
    R2Writer& Str(const std::string& name, const std::string& text) {
        const int32_t offset = Entry(data_stoc, data_offsets, text);
        return Node(name, 1, 16, &offset);
    }
    // A node with any size and flags (for damaged stores).
    R2Writer& Raw(const std::string& name, uint32_t size, uint16_t flags) {
        // Writes the size as given and no value word, so the stated size may disagree with the 12
        // bytes stored.
        PutU32(store, size);
        PutU32(store, static_cast<uint32_t>(Entry(key_stoc, key_offsets, name)));
        PutU16(store, flags);
        PutU16(store, 0);
        return *this;
    }

    std::string Build() const {
        std::string out;
        const uint32_t key_start = 20;
        const uint32_t data_start = key_start + static_cast<uint32_t>(key_stoc.size());
        const uint32_t store_start = data_start + static_cast<uint32_t>(data_stoc.size());
        const uint32_t end = store_start + static_cast<uint32_t>(store.size());
        // The fifth word is the total file length; with no nodes, all three starts and the end are
        // 20.
        for (uint32_t w : {version, key_start, data_start, store_start, end}) PutU32(out, w);
        return out + key_stoc + data_stoc + store;
    }

    static void PutU32(std::string& out, uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    static void PutU16(std::string& out, uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    }

private:
    R2Writer& Node(const std::string& name, uint16_t flags, uint32_t size, const int32_t* value) {
        // The size counts the 12-byte node head plus the 4-byte value if there is one; without a
        // value the size argument is ignored.
        PutU32(store, value ? size : 12);
        PutU32(store, static_cast<uint32_t>(Entry(key_stoc, key_offsets, name)));
        PutU16(store, flags);
        PutU16(store, 0);
        if (value) PutU32(store, static_cast<uint32_t>(*value));
        return *this;
    }
    int32_t Entry(std::string& stoc, std::map<std::string, int32_t>& offsets, const std::string& text) {
        if (auto it = offsets.find(text); it != offsets.end()) return it->second;
        const int32_t offset = static_cast<int32_t>(stoc.size());
        // Counts the 8-byte entry head, the text and its NUL. "Name" gives 13, which version 2
        // rounds up to 16.
        size_t length = 8 + text.size() + 1;
        if (version >= 2) length = (length + 3) & ~size_t{3};
        PutU32(stoc, static_cast<uint32_t>(cBPC_String::Hash(text.c_str())));
        PutU16(stoc, static_cast<uint16_t>(length));
        PutU16(stoc, 0);
        stoc += text;
        // The remainder covers the NUL and any padding: four zero bytes for "Name" in version 2,
        // one in version 1.
        stoc.append(length - 8 - text.size(), '\0');
        offsets[text] = offset;
        return offset;
    }

    uint32_t version;
    std::string key_stoc, data_stoc, store;
    // Kept apart because offsets are relative to their own section, so a text used as both key and
    // value is stored in each.
    std::map<std::string, int32_t> key_offsets, data_offsets;
};
