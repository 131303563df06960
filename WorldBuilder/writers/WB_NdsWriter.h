/** @file WB_NdsWriter.h Writes the data-store system's context and field tables with their name files. */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// n_cont.bin (8-byte entries: the context in bits 0-5 and its value in bits 6-21, a kept word, a spare word) and
// n_field.bin (12-byte entries: six kept bytes, the field number in bits 0-10 of the word at 6, the flag word at 8),
// both after the shared 16-byte header with the count at byte 8; the names of each as a .sin text file of
// NUL-terminated names and a .sof file of their u32 offsets, in entry order.
class WB_NdsWriter {
public:
    static constexpr const char* CONTEXT_FILE = "n_cont.bin";
    static constexpr const char* FIELD_FILE = "n_field.bin";
    static constexpr const char* FILE_NAMES[6] = {"n_cont.bin", "n_cont.sin", "n_cont.sof",
                                                  "n_field.bin", "n_field.sin", "n_field.sof"};

    // Numbers are written as given (the low 6 and 11 bits): tests write out-of-range entries on purpose.
    void Context(uint32_t number, const std::string& name, uint32_t value = 0, uint16_t kept = 0);
    void Field(uint32_t number, uint32_t flags, const std::string& name);

    std::string ContextFile() const;
    std::string FieldFile() const;
    // The six files by name (FILE_NAMES).
    std::map<std::string, std::string> Files() const;
    // Writes the six files into `folder` (ending with a separator); false when one cannot be written.
    bool Write(const std::string& folder) const;

private:
    struct ContextEntry {
        uint32_t number, value;
        uint16_t kept;
        std::string name;
    };
    struct FieldEntry {
        uint32_t number, flags;
        std::string name;
    };
    std::vector<ContextEntry> contexts;
    std::vector<FieldEntry> fields;
};
