/** @file WB_NdsWriter.cpp The context and field tables in the layout the data-store system reads. */
#include "WB_NdsWriter.h"

#include "TextFixtures.h"
#include "cBPC_File.h"

// Collects contexts and fields in call order and turns them into file images: a record table, a
// name text and a name offset table for each of the two kinds. Numbers are kept as given and
// masked only when a table is built. Records and names are walked in the same order, so a record's
// position is also its name's position. Write saves what Files returns.
void WB_NdsWriter::Context(uint32_t number, const std::string& name, uint32_t value, uint16_t kept) {
    contexts.push_back({number, value, kept, name});
}

void WB_NdsWriter::Field(uint32_t number, uint32_t flags, const std::string& name) {
    fields.push_back({number, flags, name});
}

std::string WB_NdsWriter::ContextFile() const {
    std::vector<std::string> records;
    for (const ContextEntry& c : contexts) {
        std::string r;
        // Masking keeps one value out of the other's bits: number 3 with value 5 gives 3 | 320 =
        // 323, and number 64 is stored as 0.
        fixtures::PutU32(r, (c.number & 0x3Fu) | ((c.value & 0xFFFFu) << 6));
        fixtures::PutU16(r, c.kept);
        fixtures::PutU16(r, 0);
        records.push_back(r);
    }
    return fixtures::AssetFile(records);
}

std::string WB_NdsWriter::FieldFile() const {
    std::vector<std::string> records;
    for (const FieldEntry& f : fields) {
        std::string r(6, '\0');
        fixtures::PutU16(r, f.number & 0x7FFu);
        fixtures::PutU32(r, f.flags);
        records.push_back(r);
    }
    return fixtures::AssetFile(records);
}

std::map<std::string, std::string> WB_NdsWriter::Files() const {
    std::vector<std::string> context_names, field_names;
    for (const ContextEntry& c : contexts) context_names.push_back(c.name);
    for (const FieldEntry& f : fields) field_names.push_back(f.name);
    const auto [cont_sin, cont_sof] = fixtures::StringTable(context_names);
    const auto [field_sin, field_sof] = fixtures::StringTable(field_names);
    return {{"n_cont.bin", ContextFile()}, {"n_cont.sin", cont_sin},  {"n_cont.sof", cont_sof},
            {"n_field.bin", FieldFile()},  {"n_field.sin", field_sin}, {"n_field.sof", field_sof}};
}

bool WB_NdsWriter::Write(const std::string& folder) const {
    // The first failure ends the loop, so files already written before it stay in the folder.
    for (const auto& [name, bytes] : Files()) {
        const std::string path = folder + name;
        cBPC_File file;
        if (file.Open(path.c_str(), BPC_FILE_WRITE_BINARY) == nullptr) return false;
        file.Write(bytes.data(), 1, static_cast<int32_t>(bytes.size()));
        if (!file.Close()) return false;
    }
    return true;
}
