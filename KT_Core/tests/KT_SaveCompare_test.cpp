/** @file KT_SaveCompare_test.cpp Two saves compared block by block name the record and offset where they differ, across career histories. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KT_SaveCompare.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

constexpr size_t PLAYER = cKT_Player::SAVE_RECORD_SIZE;
constexpr size_t CV = cKT_CV::RECORD_SIZE;
constexpr size_t FLAG_WORD = cKT_Player::PERSON_PART_OFFSET + cKT_Person::CHARACTER_PART_OFFSET + 4;

std::string Header(const char* tag, int32_t record_size, int32_t count) {
    cSS_BlockHeader header;
    header.count = count;
    header.record_size = record_size;
    header.SetTag(tag);
    uint8_t raw[cSS_BlockHeader::SIZE];
    header.Encode(raw);
    return std::string(reinterpret_cast<const char*>(raw), sizeof raw);
}

// A player's record, marked by its number, with a career history after it when asked.
std::string Player(char mark, bool with_history) {
    std::string record(PLAYER, mark);
    record[FLAG_WORD] = static_cast<char>(with_history ? 0x80 : 0x00);
    EXPECT_EQ(cKT_Character::Part_Has_CV(reinterpret_cast<const uint8_t*>(record.data()) + FLAG_WORD - 4), with_history);
    return with_history ? record + std::string(CV, 'h') : record;
}

// Three players, the first with a history, then a block of two 4-byte records.
std::string Stream(const std::vector<std::string>& players, const std::string& tail = "abcdefgh") {
    std::string stream = Header("PLAYER", static_cast<int32_t>(PLAYER), static_cast<int32_t>(players.size()));
    for (const std::string& player : players) stream += player;
    return stream + Header("TAIL", 4, 2) + tail;
}

TEST(SaveCompare, RecordsAfterACareerHistoryAreNamedByTheirOwnNumberAndOffset) {
    const std::vector<std::string> players = {Player('0', true), Player('1', false), Player('2', false)};
    const std::string base = Stream(players);
    const std::vector<save_compare::Block> blocks = save_compare::Blocks_Of(base);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].size, 3 * PLAYER + CV);
    EXPECT_EQ(blocks[1].tag, "TAIL");

    auto changed = [&](size_t player, size_t offset) {
        std::vector<std::string> other = players;
        other[player][offset] = 'x';
        return Stream(other);
    };
    std::vector<std::string> with_history = players;
    with_history[1] = Player('1', true);
    const struct {
        const char* what;
        std::string other;
        std::string expected;
    } cases[] = {
        {"the same", base, ""},
        {"a record after the history", changed(2, 10), "PLAYER#0 offset 10: 1 record(s), first 2 (50 against 120)\n"},
        {"inside the history", changed(0, PLAYER + 5), "PLAYER#0 offset 293: 1 record(s), first 0 (104 against 120)\n"},
        {"a history on one side", Stream(with_history),
         "PLAYER#0: 1 record(s) of another length, first 1\nPLAYER#0 offset 276: 1 record(s), first 1 (0 against 128)\n"},
        {"the next block", Stream(players, "abcdefgX"), "TAIL#0 offset 3: 1 record(s), first 1 (104 against 88)\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(save_compare::Differences(base, c.other), c.expected) << c.what;
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
