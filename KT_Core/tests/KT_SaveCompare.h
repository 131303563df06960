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
#include "cKT_CV.h"
#include "cKT_Character.h"
#include "cKT_NG_BusMan.h"
#include "cKT_NG_Coach.h"
#include "cKT_NG_Manager.h"
#include "cKT_NG_Physio.h"
#include "cKT_NG_Scout.h"
#include "cKT_Person.h"
#include "cKT_Player.h"
#include "cKT_User.h"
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

// Blocks of people: a record is followed by a career history when the person part's flag says so.
struct Person_Block {
    const char* tag;
    int32_t record_size;
    int32_t person_offset;  // where the person part starts in the record
};
inline const Person_Block* Person_Block_Of(const std::string& tag, int32_t record_size) {
    static const Person_Block blocks[] = {
        {"PLAYER", cKT_Player::SAVE_RECORD_SIZE, cKT_Player::PERSON_PART_OFFSET},
        {"MANAGER", cKT_NG_Manager::SAVE_RECORD_SIZE, cKT_NG_Manager::PERSON_PART_OFFSET},
        {"USER", cKT_User::SAVE_RECORD_SIZE, cKT_User::MANAGER_OFFSET + cKT_NG_Manager::PERSON_PART_OFFSET},
        {"SCOUT", cKT_NG_Scout::SAVE_RECORD_SIZE, cKT_NG_Scout::PERSON_PART_OFFSET},
        {"COACH", cKT_NG_Coach::SAVE_RECORD_SIZE, cKT_NG_Coach::PERSON_PART_OFFSET},
        {"PHYSIO", cKT_NG_Physio::SAVE_RECORD_SIZE, cKT_NG_Physio::PERSON_PART_OFFSET},
        {"BUSMAN", cKT_NG_BusMan::SAVE_RECORD_SIZE, cKT_NG_BusMan::PERSON_PART_OFFSET},
    };
    for (const Person_Block& block : blocks)
        if (tag == block.tag && record_size == block.record_size) return &block;
    return nullptr;
}

// Where each of `count` records from `body` starts, and where the last ends (the last entry); empty when
// the records run past the stream.
inline std::vector<size_t> Record_Starts(const std::string& stream, const std::string& tag, int32_t count,
                                         int32_t record_size, size_t body) {
    std::vector<size_t> starts;
    if (count < 0 || record_size <= 0) return starts;
    const Person_Block* person = Person_Block_Of(tag, record_size);
    size_t at = body;
    for (int32_t i = 0; i < count; ++i) {
        if (at > stream.size() || stream.size() - at < static_cast<size_t>(record_size)) return {};
        starts.push_back(at);
        const auto* record = reinterpret_cast<const uint8_t*>(stream.data() + at);
        at += static_cast<size_t>(record_size);
        if (person != nullptr &&
            cKT_Character::Part_Has_CV(record + person->person_offset + cKT_Person::CHARACTER_PART_OFFSET))
            at += static_cast<size_t>(cKT_CV::RECORD_SIZE);
    }
    if (at > stream.size()) return {};
    starts.push_back(at);
    return starts;
}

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
        const std::vector<size_t> starts =
            Record_Starts(stream, block.tag, block.count, block.record_size, block.body);
        size_t next = starts.empty() ? stream.size() + 1 : starts.back();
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

// Where a block's records start, and its end; a block whose records do not fill it is cut in pieces of the
// record size.
inline std::vector<size_t> Slices_Of(const std::string& stream, const Block& block) {
    std::vector<size_t> starts = Record_Starts(stream, block.tag, block.count, block.record_size, block.body);
    if (!starts.empty() && starts.back() == block.body + block.size) return starts;
    const size_t width = block.record_size > 0 ? static_cast<size_t>(block.record_size) : block.size + 1;
    starts.clear();
    for (size_t at = 0; at < block.size; at += width) starts.push_back(block.body + at);
    starts.push_back(block.body + block.size);
    return starts;
}

// Where two saves differ: each block, and within it each offset of a record (a career history after a
// person's record counts on from the record's size), with how many records differ there and the first of
// them; at most `limit` lines.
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
        const std::vector<size_t> ls = Slices_Of(a, l), rs = Slices_Of(b, r);
        // Only a block of people may differ in length with the same header: some have a career history.
        const bool lengths_may_differ = Person_Block_Of(l.tag, l.record_size) != nullptr;
        if (l.tag != r.tag || l.count != r.count || l.record_size != r.record_size || ls.size() != rs.size() ||
            (l.size != r.size && !lengths_may_differ)) {
            out << name << ": header " << l.count << "x" << l.record_size << " (" << l.size << " bytes) against "
                << r.tag << " " << r.count << "x" << r.record_size << " (" << r.size << " bytes)\n";
            ++lines;
            continue;
        }
        std::map<size_t, std::tuple<size_t, size_t, int, int>> offsets;  // offset -> records, first, bytes
        size_t other_length = 0, first_other_length = 0;
        for (size_t k = 0; k + 1 < ls.size(); ++k) {
            const size_t l_length = ls[k + 1] - ls[k], r_length = rs[k + 1] - rs[k];
            if (l_length != r_length && other_length++ == 0) first_other_length = k;
            for (size_t at = 0; at < l_length && at < r_length; ++at) {
                const char x = a[ls[k] + at], y = b[rs[k] + at];
                if (x == y) continue;
                auto [found, fresh] = offsets.try_emplace(at, 0, k, static_cast<uint8_t>(x), static_cast<uint8_t>(y));
                ++std::get<0>(found->second);
            }
        }
        if (other_length > 0) {
            out << name << ": " << other_length << " record(s) of another length, first " << first_other_length << "\n";
            ++lines;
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
