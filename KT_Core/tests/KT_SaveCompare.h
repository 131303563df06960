/** @file KT_SaveCompare.h Saved games opened chunk by chunk and compared block by block, naming where two differ. */
#pragma once

#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "BPC_Bytes.h"
#include "cSS_BlockHeader.h"
#include "cSS_ChunkHeader.h"
#include "cSS_Zip.h"

namespace save_compare {

inline std::string Read_File(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Write_File(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Each chunk's unpacked bytes, in file order; empty when any chunk is damaged.
inline std::vector<std::string> Unpack_Chunks(const std::string& file) {
    std::vector<std::string> chunks;
    size_t at = 0;
    while (at < file.size()) {
        if (file.size() - at < static_cast<size_t>(cSS_ChunkHeader::SIZE)) return {};
        const cSS_ChunkHeader header = cSS_ChunkHeader::Decode(reinterpret_cast<const uint8_t*>(file.data() + at));
        at += cSS_ChunkHeader::SIZE;
        if (header.packed_size > file.size() - at) return {};
        cSS_Zip zip;
        zip.AllocWork();
        uint32_t length = header.original_size;
        uint8_t* unpacked = zip.Decompress(reinterpret_cast<const uint8_t*>(file.data() + at), header.packed_size, &length);
        const bool good = unpacked != nullptr && zip.GetStatus() == cSS_Zip::STATUS_DONE;
        if (good) chunks.emplace_back(reinterpret_cast<const char*>(unpacked), length);
        cSS_Zip::FreeBlock(unpacked);
        if (!good) return {};
        at += header.packed_size;
    }
    return chunks;
}

// Chunks packed again as the serialiser writes them.
inline std::string Pack_Chunks(const std::vector<std::string>& chunks) {
    std::string file;
    for (const std::string& chunk : chunks) {
        cSS_Zip zip;
        zip.AllocWork();
        cSS_ChunkHeader header;
        uint8_t* packed =
            zip.Compress(reinterpret_cast<const uint8_t*>(chunk.data()), static_cast<uint32_t>(chunk.size()), &header.packed_size);
        if (packed == nullptr) return {};
        header.original_size = static_cast<uint32_t>(chunk.size());
        uint8_t raw[cSS_ChunkHeader::SIZE];
        header.Encode(raw);
        file.append(reinterpret_cast<const char*>(raw), sizeof raw);
        file.append(reinterpret_cast<const char*>(packed), header.packed_size);
        cSS_Zip::FreeBlock(packed);
    }
    return file;
}

inline std::string Joined(const std::vector<std::string>& chunks) {
    std::string out;
    for (const std::string& chunk : chunks) out += chunk;
    return out;
}

struct Block {
    std::string tag;
    int32_t count = 0;
    int32_t record_size = 0;
    size_t body = 0;  // where its records start in the joined stream
    size_t size = 0;  // the bytes up to the next block
};

// A header as the serialiser writes them: a short tag of capitals, digits and underscores in a zeroed field,
// sizes that are not negative.
inline bool Looks_Like_Header(const std::string& stream, size_t at) {
    if (at > stream.size() || stream.size() - at < static_cast<size_t>(cSS_BlockHeader::SIZE)) return false;
    const auto* raw = reinterpret_cast<const uint8_t*>(stream.data() + at);
    if (BPC_GetI32(raw) < 0 || BPC_GetI32(raw + 4) < 0 || BPC_GetI32(raw + 8) != 0) return false;
    const uint8_t* tag = raw + 12;
    int32_t length = 0;
    while (length < cSS_BlockHeader::TAG_SIZE && tag[length] != 0) {
        const char c = static_cast<char>(tag[length++]);
        if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_')) return false;
    }
    if (length < 2 || length == cSS_BlockHeader::TAG_SIZE) return false;
    for (int32_t i = length; i < cSS_BlockHeader::TAG_SIZE; ++i)
        if (tag[i] != 0) return false;
    return true;
}

// The blocks of a joined stream. A block whose records are not count times their size ends where the next
// header is found.
inline std::vector<Block> Blocks_Of(const std::string& stream) {
    std::vector<Block> blocks;
    size_t at = 0;
    while (Looks_Like_Header(stream, at)) {
        const cSS_BlockHeader header = cSS_BlockHeader::Decode(reinterpret_cast<const uint8_t*>(stream.data() + at));
        Block block{header.tag, header.count, header.record_size, at + cSS_BlockHeader::SIZE, 0};
        size_t next = block.body + static_cast<size_t>(header.count) * static_cast<size_t>(header.record_size);
        if (next != stream.size() && !Looks_Like_Header(stream, next)) {
            next = block.body;
            while (next < stream.size() && !Looks_Like_Header(stream, next)) ++next;
        }
        block.size = next - block.body;
        blocks.push_back(block);
        at = next;
    }
    return blocks;
}

// Where two saves differ: each block, and within it each offset of a record, with how many records differ
// there and the first of them; at most `limit` lines.
inline std::string Differences(const std::string& a, const std::string& b, size_t limit = 40) {
    const std::vector<Block> left = Blocks_Of(a), right = Blocks_Of(b);
    std::ostringstream out;
    size_t lines = 0;
    if (left.size() != right.size()) out << "blocks " << left.size() << " against " << right.size() << "\n";
    std::map<std::string, int32_t> seen;  // a tag met again is the next block of that name
    for (size_t i = 0; i < left.size() && i < right.size() && lines < limit; ++i) {
        const Block& l = left[i];
        const Block& r = right[i];
        const std::string name = l.tag + "#" + std::to_string(seen[l.tag]++);
        if (l.tag != r.tag || l.count != r.count || l.record_size != r.record_size || l.size != r.size) {
            out << name << ": header " << l.count << "x" << l.record_size << " (" << l.size << " bytes) against "
                << r.tag << " " << r.count << "x" << r.record_size << " (" << r.size << " bytes)\n";
            ++lines;
            continue;
        }
        const size_t width = l.record_size > 0 ? static_cast<size_t>(l.record_size) : l.size + 1;
        std::map<size_t, std::tuple<size_t, size_t, int, int>> offsets;  // offset -> records, first, bytes
        for (size_t k = 0; k < l.size; ++k) {
            const char x = a[l.body + k], y = b[r.body + k];
            if (x == y) continue;
            auto [found, fresh] = offsets.try_emplace(k % width, 0, k / width, static_cast<uint8_t>(x), static_cast<uint8_t>(y));
            ++std::get<0>(found->second);
        }
        for (const auto& [offset, what] : offsets) {
            if (lines++ >= limit) break;
            out << name << " offset " << offset << ": " << std::get<0>(what) << " record(s), first " << std::get<1>(what)
                << " (" << std::get<2>(what) << " against " << std::get<3>(what) << ")\n";
        }
    }
    return out.str();
}

}  // namespace save_compare
