/** @file KT_NameTables.h The players and managers name tables written by a test and loaded as the game loads them. */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFolder.h"
#include "TextFixtures.h"
#include "cBPC_Error.h"
#include "cBPC_MSA.h"

namespace kt_test {

// One name row: the first and last name texts and the marked column.
struct NameRow {
    int32_t row;
    std::string first;
    std::string last;
    uint32_t marked = 0;
};

// Writes an MSA table whose texts are numbered in row order (text 0 is "-") and loads it.
inline void Load_Name_Table(cBPC_MSA_Persons& table, TestFolder& folder, const std::string& name,
                            const std::vector<NameRow>& rows) {
    std::vector<std::string> texts{"-"};
    std::vector<fixtures::Record> records;
    for (const NameRow& r : rows) {
        const uint32_t first = static_cast<uint32_t>(texts.size());
        texts.push_back(r.first);
        texts.push_back(r.last);
        records.push_back({r.row, {0, 0, first, first + 1, r.marked}});
    }
    const auto strings = fixtures::StringTable(texts);
    folder.Write(name + ".mss", strings.first);
    folder.Write(name + ".mso", strings.second);
    const std::string path = folder.Write(name + ".msa", fixtures::MSA(name, 24, records));
    ASSERT_EQ(table.Load(path.c_str()), BPC_ERR_OK);
}

}  // namespace kt_test
