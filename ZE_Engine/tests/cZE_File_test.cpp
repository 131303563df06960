/** @file cZE_File_test.cpp The engine file buffer: loads, reads up to and past the end, missing files. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cZE_File.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

class cZE_FileTest : public ::testing::Test {
protected:
    void SetUp() override { BPC_Error().ResetForTests(); }
    TestFolder folder;
};

TEST_F(cZE_FileTest, ReadsUpToTheEndAndRaisesEndOfFileOnlyWhenItIsReached) {
    const std::string path = folder.Write("four.bin", std::string("\x01\x02\x03\x04", 4));
    struct Case {
        int first;   // bytes read first
        int second;  // then these
        int copied;  // bytes the second read copies
        int error;   // current error after the last read
        int line;
    };
    const Case cases[] = {
        {3, 0, 0, BPC_ERR_OK, 0},        // three of four: not at the end
        {4, 0, 0, BPC_ERR_EOF, 268},     // exactly to the end
        {3, 2, 1, BPC_ERR_EOF, 268},     // one byte past the end
        {4, 1, 0, BPC_ERR_EOF, 260},     // nothing left at all
        {0, 9, 4, BPC_ERR_EOF, 268},     // asks for more than the file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        BPC_Error().ResetForTests();
        cZE_File file;
        ASSERT_EQ(file.LoadBinary(path.c_str()), BPC_ERR_OK);
        ASSERT_EQ(file.GetSize(), 4);
        char out[16];
        std::memset(out, 0x55, sizeof out);
        if (c.first) file.Read(out, c.first);
        char more[16];
        std::memset(more, 0x55, sizeof more);
        if (c.second) {
            BPC_Error().ResetForTests();  // the error of the last read is the one checked
            file.Read(more, c.second);
        }
        EXPECT_EQ(BPC_Error().GetCurrent(), c.error);
        if (c.error != BPC_ERR_OK) {
            EXPECT_EQ(BPC_Error().GetFile(), "cZE_File");
            EXPECT_EQ(BPC_Error().GetLine(), c.line);
        }
        for (int i = 0; i < c.first; ++i) EXPECT_EQ(out[i], "\x01\x02\x03\x04"[i]);
        for (int i = 0; i < c.second; ++i) EXPECT_EQ(more[i], i < c.copied ? "\x01\x02\x03\x04"[c.first + i] : 0x55) << i;
        EXPECT_EQ(more[c.second], 0x55);
        EXPECT_LE(file.GetPosition(), 4);
    }
}

TEST_F(cZE_FileTest, MissingOrEmptyFileLeavesNoData) {
    const std::string empty = folder.Write("empty.bin", "");
    struct Case {
        const char* what;
        int (cZE_File::*load)(const char*);
        std::string path;
        int line;
    };
    const std::string missing = folder.Path("missing.bin");
    const Case cases[] = {
        {"binary, missing", &cZE_File::LoadBinary, missing, 151},
        {"binary, empty", &cZE_File::LoadBinary, empty, 152},
        {"text, missing", &cZE_File::LoadText, missing, 174},
        {"named, missing", &cZE_File::LoadNamed, missing, 198},
        {"binary, no path", &cZE_File::LoadBinary, "", 151},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        cZE_File file;
        (file.*c.load)(c.path.c_str());
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE_LOAD);
        EXPECT_EQ(BPC_Error().GetLine(), c.line);
        EXPECT_EQ(file.GetData(), nullptr);
        EXPECT_EQ(file.GetSize(), 0);
    }
    BPC_Error().ResetForTests();
    cZE_File never_loaded;
    char out[4];
    EXPECT_EQ(never_loaded.Read(out, 4), BPC_ERR_FILE_LOAD);
    EXPECT_EQ(BPC_Error().GetLine(), 259);
}

TEST_F(cZE_FileTest, EveryLoadKindTakesTheWholeFileAndReleaseFreesItOnce) {
    const std::string text = "line one\nline two\n";
    const std::string path = folder.Write("notes.txt", text);
    for (auto load : {&cZE_File::LoadBinary, &cZE_File::LoadText, &cZE_File::LoadNamed}) {
        cZE_File file;
        ASSERT_EQ((file.*load)(path.c_str()), BPC_ERR_OK);
        ASSERT_EQ(file.GetSize(), static_cast<int>(text.size()));
        EXPECT_EQ(std::string(file.GetData(), static_cast<size_t>(file.GetSize())), text);
        EXPECT_TRUE(file.IsOwned());
        // A second load replaces the first buffer rather than leaking it.
        ASSERT_EQ((file.*load)(path.c_str()), BPC_ERR_OK);
        file.Release();
        EXPECT_EQ(file.GetData(), nullptr);
        EXPECT_EQ(file.GetSize(), 0);
        file.Release();
    }
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

}  // namespace KT_UNITY_FILE
}  // namespace
