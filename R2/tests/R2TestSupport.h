/** @file R2TestSupport.h Captures the debug prints and loads writer images for the R2 tests. */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "cBPC_Error.h"
#include "cR2_System.h"

/* Gives the R2 tests a fixture that collects debug prints in one shared list. SetUp clears the
   list and the error state before it redirects the output; TearDown puts the old output back and
   checks that no error was raised. Tests look up messages through Printed. */
inline std::vector<std::string>& R2Printed() {
    static std::vector<std::string> lines;
    return lines;
}

class R2Test : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        R2Printed().clear();
        saved = BPC_DebugOutput;
        BPC_DebugOutput = [](const char* text) { R2Printed().emplace_back(text ? text : ""); };
    }
    void TearDown() override {
        BPC_DebugOutput = saved;
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK) << "loading raises no error code";
        BPC_Error().ResetForTests();
    }
    /* Matches a whole line, not a part of one. */
    static bool Printed(const std::string& text) {
        for (const auto& line : R2Printed())
            if (line == text) return true;
        return false;
    }
    bool Load(cR2_System& r2, const std::string& image, const char* path = "test.r2") {
        return r2.LoadFromMemory(image.data(), static_cast<int32_t>(image.size()), path);
    }
    BPC_OutputFunction saved = nullptr;
};
