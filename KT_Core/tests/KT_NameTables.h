/** @file KT_NameTables.h The players and managers name tables written by a test and loaded as the game loads them. */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFolder.h"
#include "KT_WorldFiles.h"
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
    std::vector<world_files::PersonName> names;
    for (const NameRow& r : rows) names.push_back({r.row, r.first, r.last, r.marked});
    const world_files::NameTable files = world_files::PersonNameTable(name.c_str(), names, "-");
    folder.Write(name + ".mss", files.strings);
    folder.Write(name + ".mso", files.offsets);
    const std::string path = folder.Write(name + ".msa", files.msa);
    ASSERT_EQ(table.Load(path.c_str()), BPC_ERR_OK);
}

}  // namespace kt_test
