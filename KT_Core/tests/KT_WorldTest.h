/** @file KT_WorldTest.h A fresh world for each test: error system, type registry, name tables, seams, saves. */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "KT_SaveHarness.h"
#include "KT_WorldFiles.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_MSA.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Club_Queries.h"
#include "cKT_Comp_Queries.h"
#include "cSS_System.h"

namespace world_test {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        // The type-index variables are set when the registry registers the built-in types.
        static const bool types = [] {
            BPC_System().GetTypes().Initialise();
            return true;
        }();
        (void)types;
        BPC_System().SetLanguage(1);
        ClearNames();
    }
    void TearDown() override {
        KT_Set_Comp_Queries(nullptr);
        KT_Set_Club_Queries(nullptr);
        ClearNames();
        BPC_System().SetLanguage(1);
        BPC_Error().ResetForTests();
    }

    static void ClearNames() {
        BPC_MSA_Countries().Clear();
        BPC_MSA_Cities().Clear();
        BPC_MSA_Stadiums().Clear();
    }

    template <typename Table>
    void LoadNames(Table& table, const std::string& file, const world_files::NameTable& names) {
        folder.Write(file + ".mss", names.strings);
        folder.Write(file + ".mso", names.offsets);
        ASSERT_EQ(table.Load(folder.Write(file + ".msa", names.msa).c_str()), BPC_ERR_OK);
    }

    int32_t Save(std::function<int32_t()> section) { return save.Save(std::move(section)); }
    // Runs the section on the saved game; returns what the section returned.
    int32_t Load(std::function<int32_t()> section) {
        save.Load(std::move(section));
        return kt_test::g_load_result;
    }
    // A hand-made block: its header, then the bytes as given.
    int32_t SaveBlock(const char* tag, int32_t record_size, int32_t count, const std::string& bytes) {
        return Save([=] {
            SS_System().WriteBlockHeader(record_size, tag, count);
            if (!bytes.empty()) SS_System().WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
            return BPC_Error().GetCurrent();
        });
    }

    TestFolder folder;
    kt_test::SaveHarness save;
};

}  // namespace world_test
