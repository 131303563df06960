/** @file KT_ScriptFiles.h Writer of conversation script files: node records, text block and text offsets table. */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kt_scripts {

// Builds a whole conversation script file in memory from a list of nodes. Script_File turns each
// node into a 68-byte record through Node_Record, while collecting its text and that text's offset
// in parallel. A node's position in the list serves as its text id and so as its index in the
// offsets table, which means reordering nodes renumbers their texts. The header is filled last,
// once the block sizes are known.
struct Emotion_Use {
    uint32_t id = 0;     // 0: inactive
    int32_t value = 0;   // a condition's minimum or an effect's change
};

// One node record; its text gets the text id of the node's own position.
struct Script_Node {
    std::string text;
    uint16_t parent = 0;
    uint16_t goto_node = 0;
    uint32_t type = 0;
    uint32_t start_key = 0;
    uint32_t result = 0;
    uint32_t event = 0;
    uint32_t trigger = 0;
    bool deferred = false;
    bool blank = false;
    uint32_t display_1 = 0;
    uint32_t display_2 = 0;
    uint32_t display_flag = 0;
    std::vector<uint16_t> links = {};
    Emotion_Use conditions[3] = {};
    Emotion_Use effects[3] = {};
};

// Overwrites bytes in place, low byte first, so the string must already reach past `at`.
inline void Put16(std::string& out, size_t at, uint32_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, size_t at, uint32_t v) {
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

// The bias of 100 lets a negative change be stored unsigned: -20 becomes 80, and an active change
// of 0 becomes 100. Plain 0 is left for inactive slots.
inline uint32_t Stored_Change(const Emotion_Use& e) { return e.id != 0 ? static_cast<uint32_t>(e.value + 100) : 0u; }
inline uint32_t Minimum(const Emotion_Use& e) { return e.id != 0 ? static_cast<uint32_t>(e.value) : 0u; }

inline std::string Node_Record(const Script_Node& n, uint16_t text_id) {
    std::string r(68, '\0');
    // Links past the tenth are dropped, and unused slots stay 0.
    for (size_t i = 0; i < n.links.size() && i < 10; ++i) Put16(r, 2 * i, n.links[i]);
    Put16(r, 40, text_id);
    Put16(r, 42, n.parent);
    Put16(r, 44, n.goto_node);
    // Values are not masked here or in the words below, so each must fit below the next shift:
    // event under 512, trigger under 64.
    Put16(r, 46, n.event | (n.trigger << 9) | (n.deferred ? 1u << 15 : 0u));
    const Emotion_Use* c = n.conditions;
    const Emotion_Use* e = n.effects;
    Put32(r, 48, n.type | (n.display_1 << 3) | (n.display_2 << 8) | (n.display_flag << 13) | (n.result << 14) |
                     (c[0].id << 22));
    Put32(r, 52, n.start_key | (Minimum(c[0]) << 9) | (e[0].id << 16));
    // Both minimums have 7 bits here, and the first change has 8, so it may run from -100 to 155.
    Put32(r, 56, Stored_Change(e[0]) | (Minimum(c[1]) << 8) | (Minimum(c[2]) << 15) | (Stored_Change(e[1]) << 22));
    Put32(r, 60, e[2].id | (c[1].id << 10) | (c[2].id << 20));
    Put32(r, 64, e[1].id | (Stored_Change(e[2]) << 10) | (n.blank ? 1u << 18 : 0u));
    return r;
}

// Header of 24 bytes, the node records, the text block, then the text offsets table.
struct Script_Parts {
    size_t nodes = 24;
    size_t texts = 0;
    size_t table = 0;
};

inline std::string Script_File(const std::vector<Script_Node>& nodes, Script_Parts* parts = nullptr) {
    std::string records;
    std::string texts;
    std::string table;
    for (size_t i = 0; i < nodes.size(); ++i) {
        records += Node_Record(nodes[i], static_cast<uint16_t>(i));
        std::string offset(4, '\0');
        // The offset counts from the start of the text block and is taken before the text is
        // appended.
        Put32(offset, 0, static_cast<uint32_t>(texts.size()));
        table += offset;
        texts += nodes[i].text;
        texts += '\0';
    }
    std::string file(24, '\0');
    // One node with the text "Hi" puts the texts at 92 and the table at 95, as nothing is padded.
    const size_t texts_at = 24 + records.size();
    const size_t table_at = texts_at + texts.size();
    Put32(file, 12, 24);
    Put32(file, 16, static_cast<uint32_t>(texts_at));
    Put32(file, 20, static_cast<uint32_t>(table_at));
    if (parts != nullptr) *parts = {24, texts_at, table_at};
    return file + records + texts + table;
}

}  // namespace kt_scripts
