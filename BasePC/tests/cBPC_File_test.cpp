/** @file cBPC_File_test.cpp Open modes, memory files, whole-file loading and the write hook. */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "PlantedFiles.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Debug and progress output both land here, one element per call. It is a global because the
// callbacks receive the text and nothing that could lead them to the fixture.
std::vector<std::string> g_out;
// A null text is stored as an empty string, since building a std::string from a null pointer is
// undefined.
void Capture(const char* text) { g_out.emplace_back(text ? text : ""); }
std::vector<std::string> g_hooked;
// Stores a copy, so the caller's path need not outlive the call.
void Hook(const char* path) { g_hooked.emplace_back(path); }

class File : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        g_out.clear();
        g_hooked.clear();
        // The previous callbacks have to be read before Capture replaces them, or TearDown would
        // reinstall Capture.
        saved_debug = BPC_DebugOutput;
        saved_progress = BPC_ProgressOutput;
        BPC_DebugOutput = Capture;
        BPC_ProgressOutput = Capture;
        BPC_FileWriteHook = Hook;
    }
    void TearDown() override {
        BPC_DebugOutput = saved_debug;
        BPC_ProgressOutput = saved_progress;
        // From here on the hook does nothing, so files written after the test no longer add to
        // g_hooked.
        BPC_FileWriteHook = [](const char*) {};
        BPC_Error().ResetForTests();
    }
    // Matches one whole output call exactly, the newline included: "Cannot Open File" messages end
    // with one, while others, such as the unknown mode message, do not.
    bool Printed(const std::string& text) const {
        for (const auto& line : g_out)
            if (line == text) return true;
        return false;
    }
    // Counts every directory entry, subfolders too, so a temporary file left by a write shows up
    // as one more than expected.
    size_t FilesInFolder() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) ++n;
        return n;
    }
    TestFolder folder;
    BPC_OutputFunction saved_debug = nullptr;
    BPC_OutputFunction saved_progress = nullptr;
};
}  // namespace

TEST_F(File, ReadAllPadsToMultipleOf64WithZeros) {
    // The sizes sit on both sides of each step. The results fit size + 5 rounded up to a multiple
    // of 64: 59 + 5 = 64 stays 64, while 60 + 5 = 65 becomes 128. Text therefore has a zero after
    // it even when the file nearly fills the block.
    const struct {
        int size;
        int padded;
    } cases[] = {{1, 64}, {59, 64}, {60, 128}, {123, 128}, {124, 192}};
    for (const auto& c : cases) {
        const std::string path = folder.Write("f.bin", std::string(static_cast<size_t>(c.size), 'x'));
        cBPC_File f;
        ASSERT_NE(f.Open(path.c_str(), BPC_FILE_READ_BINARY), nullptr);
        const char* data = f.ReadAll();
        ASSERT_NE(data, nullptr) << c.size;
        // GetSize reports the file's real length, not the padded one, and ReadAll has already
        // closed the file while its buffer stays readable.
        EXPECT_EQ(f.GetSize(), c.size);
        EXPECT_FALSE(f.IsOpen());
        for (int i = 0; i < c.size; ++i) ASSERT_EQ(data[i], 'x');
        // Reading up to the padded end is within the allocation (the sanitizer would object).
        for (int i = c.size; i < c.padded; ++i) ASSERT_EQ(data[i], 0) << c.size << " at " << i;
    }
}

TEST_F(File, ReadAllOfMissingOrEmptyFileIsNull) {
    cBPC_File f;
    // No Open here: ReadAll opens the stored path itself. A missing file and an empty one both
    // give null, and neither raises a fatal error, so callers have to test the pointer.
    f.SetPath(folder.Path("none.bin").c_str());
    EXPECT_EQ(f.ReadAll(), nullptr);
    const std::string empty = folder.Write("empty.bin", "");
    cBPC_File g;
    g.SetPath(empty.c_str());
    EXPECT_EQ(g.ReadAll(), nullptr);
    EXPECT_TRUE(BPC_Error().IsOK());
}

// A failed Open returns null and prints a message but records no error code, so the pointer is
// what callers must check.
TEST_F(File, OpenFailuresOnlyPrint) {
    cBPC_File f;
    const std::string missing = folder.Path("missing.txt");
    EXPECT_EQ(f.Open(missing.c_str(), BPC_FILE_READ_TEXT), nullptr);
    EXPECT_TRUE(Printed("Cannot Open File " + missing + "\n"));
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);

    g_out.clear();
    const std::string there = folder.Write("there.txt", "abc");
    // The file exists, so the mode is the one thing that can make this fail.
    EXPECT_EQ(f.Open(there.c_str(), 7), nullptr);
    EXPECT_TRUE(Printed("BPC_SYSTEM Unknown File Open Mode"));
    EXPECT_FALSE(f.IsOpen());
    EXPECT_STREQ(cBPC_File::GetModeString(0), "");

    EXPECT_EQ(f.Open(nullptr, BPC_FILE_READ_BINARY), nullptr);  // no path at all
}

// Names from resource lists and saves reach the message: no byte of theirs may drive the terminal.
TEST_F(File, OpenFailuresShowControlBytesEscaped) {
    // Escape and bell appear in the message as \x1B and \x07, while the line feed inside the name
    // is dropped. The newline at the end of the expected message is the message's own.
    const std::string name = "a\x1b[2J\x07\nb.txt";
    const std::string shown = folder.Path("a\\x1B[2J\\x07b.txt");
    cBPC_File f;
    EXPECT_EQ(f.Open(folder.Path(name).c_str(), BPC_FILE_READ_BINARY), nullptr);
    EXPECT_TRUE(Printed("Cannot Open File " + shown + "\n"));

    g_out.clear();
    // Now something exists under the name but is no regular file. That takes another path through
    // Open with an extra message, and both messages must show the escaped name.
    ASSERT_TRUE(Plant(Planted::Fifo, folder.Path(name), ""));
    EXPECT_EQ(f.Open(folder.Path(name).c_str(), BPC_FILE_READ_BINARY), nullptr);
    EXPECT_TRUE(Printed("Not A Regular File --> " + shown));
    EXPECT_TRUE(Printed("Cannot Open File " + shown + "\n"));
}

// Appending (the logs) goes only to a regular file of one name: never through a link planted under the name, never
// into a FIFO, and never waiting on one.
TEST_F(File, AppendingRefusesLinksAndFIFOsWithoutWaiting) {
    const struct {
        const char* what;
        Planted kind;
    } cases[] = {
        {"link to a file of the user's", Planted::SymlinkToFile},
        {"second name of a file of the user's", Planted::HardLinkToFile},
        {"FIFO", Planted::Fifo},
        {"link to a FIFO", Planted::SymlinkToFifo},
        {"link to a device", Planted::SymlinkToDevice},
    };
    const std::string victim = folder.Write("victim.txt", "user data\n");
    // Gives every attempt its own name: five kinds by two ways of opening makes planted0.txt to
    // planted9.txt.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Appending can start from cBPC_File or from BPC_OpenAppend, and both must refuse.
        for (const bool through_file : {false, true}) {
            const std::string path = folder.Path("planted" + std::to_string(n++) + ".txt");
            ASSERT_TRUE(Plant(c.kind, path, victim));
            cBPC_File f;
            FILE* stream = through_file ? f.Open(path.c_str(), BPC_FILE_APPEND) : BPC_OpenAppend(path.c_str());
            EXPECT_EQ(stream, nullptr);
            // A stream from BPC_OpenAppend belongs to the caller; one opened through `f` is left
            // for `f` to close.
            if (stream != nullptr && !through_file) BPC_CloseStream(stream);
        }
    }
    EXPECT_EQ(TestFolder::Read(victim), "user data\n");

    // The ordinary case, so that refusing everything would not pass: the first open creates the
    // file and the second adds to its end.
    const std::string fresh = folder.Path("fresh.txt");
    for (const char* line : {"one\n", "two\n"}) {
        FILE* stream = BPC_OpenAppend(fresh.c_str());
        ASSERT_NE(stream, nullptr);
        std::fputs(line, stream);
        BPC_CloseStream(stream);
    }
    EXPECT_EQ(TestFolder::Read(fresh), "one\ntwo\n");
}

TEST_F(File, OpenNormalisesSeparatorsAndReusesStoredPath) {
    folder.Write("sub/a.txt", "hello");
    const std::string back = folder.Path() + "\\sub\\a.txt";
    cBPC_File f;
    ASSERT_NE(f.Open(back.c_str(), BPC_FILE_READ_BINARY), nullptr);
    // The stored path has forward slashes, whatever was passed in.
    EXPECT_EQ(std::string(f.GetPath().c_str()), folder.Path("sub/a.txt"));
    EXPECT_EQ(f.GetSize(), 5);
    // Finding the size must leave the position at the start, or the first Read would miss data.
    EXPECT_EQ(f.Tell(), 0);
    f.Close();
    // An empty path means the one already stored, here with the separators converted.
    ASSERT_NE(f.Open("", BPC_FILE_READ_TEXT), nullptr);
    char got[8] = {};
    // Eight bytes are asked for and five come back, the count actually read. `got` starts zeroed,
    // which ends the string for the comparison.
    EXPECT_EQ(f.Read(got, 1, 8), 5);
    EXPECT_STREQ(got, "hello");
}

// Modes 1 and 2 read, and 3, 4 and 5 write or append; the hook must be called once for each of the
// latter. IsWritable has to agree with it.
TEST_F(File, WriteHookSeesEveryWritingOpen) {
    const std::string path = folder.Write("w.txt", "x");
    const struct {
        int mode;
        bool hooked;
    } cases[] = {{1, false}, {2, false}, {3, true}, {4, true}, {5, true}};
    for (const auto& c : cases) {
        g_hooked.clear();
        cBPC_File f;
        ASSERT_NE(f.Open(path.c_str(), c.mode), nullptr) << c.mode;
        EXPECT_EQ(g_hooked.size(), c.hooked ? 1u : 0u) << c.mode;
        EXPECT_EQ(f.IsWritable(), c.hooked) << c.mode;
    }
    g_hooked.clear();
    // BPC_OpenAppend bypasses cBPC_File yet must report the path to the hook as well.
    BPC_CloseStream(BPC_OpenAppend(path.c_str()));
    EXPECT_EQ(g_hooked, std::vector<std::string>{path});
    EXPECT_EQ(BPC_OpenAppend(""), nullptr);
}

TEST_F(File, DiskWriteReplacesTheFileOnlyWhenClosed) {
    const std::string path = folder.Write("save.bin", "old contents");
    cBPC_File f;
    ASSERT_NE(f.Open(path.c_str(), BPC_FILE_WRITE_BINARY), nullptr);
    EXPECT_EQ(f.Write("new", 1, 3), BPC_ERR_OK);
    EXPECT_EQ(f.Write("!", 1, 0), BPC_ERR_OK);  // nothing to write
    // The new bytes are not under the final name until Close, so a reader still finds the complete
    // old file.
    EXPECT_EQ(TestFolder::Read(path), "old contents");
    f.Close();
    EXPECT_EQ(TestFolder::Read(path), "new");
    EXPECT_EQ(FilesInFolder(), 1u);  // no temporary file left behind

    // Writing without opening first opens the stored path "wb".
    cBPC_File g;
    g.SetPath(folder.Path("fresh.bin").c_str());
    EXPECT_EQ(g.Write("abcd", 2, 2), BPC_ERR_OK);
    // Clear finishes a pending write just as Close does. The four bytes come from two elements of
    // size two.
    g.Clear();
    EXPECT_EQ(TestFolder::Read(folder.Path("fresh.bin")), "abcd");
}

// Close answers for its own file. A disk file is closed even when the write fails, so a second
// Close has nothing to do and answers true. A memory file stays open after a failure and can be
// closed again under another path.
TEST_F(File, CloseTellsWhetherTheWrittenBytesReachedTheFile) {
    // An error of the same severity is already current, so the error code cannot tell.
    BPC_SETERROR(BPC_ERR_FILE_WRITE);
    cBPC_File f;
    ASSERT_NE(f.Open(folder.Path("ok.bin").c_str(), BPC_FILE_WRITE_BINARY), nullptr);
    f.Write("abc", 1, 3);
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(TestFolder::Read(folder.Path("ok.bin")), "abc");

    std::filesystem::create_directories(folder.Path("dir.bin/inner"));  // the rename cannot replace a folder
    ASSERT_NE(f.Open(folder.Path("dir.bin").c_str(), BPC_FILE_WRITE_BINARY), nullptr);
    f.Write("abc", 1, 3);
    EXPECT_FALSE(f.Close());
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(f.Close()) << "nothing left to write";

    cBPC_File memory;
    memory.OpenMemory(4, BPC_FILE_MEMORY_WRITE, nullptr);
    ASSERT_TRUE(memory.IsOpen());
    memory.SetPath(folder.Path("missing/out.bin").c_str());
    EXPECT_FALSE(memory.Close());
    memory.SetPath(folder.Path("out.bin").c_str());
    EXPECT_TRUE(memory.Close());
}

namespace {
// Writes beyond `limit` bytes fail for the rest of the scope, as on a full disk (EFBIG instead of ENOSPC).
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops: by default SIGXFSZ ends the process, whereas
    // ignored it lets the write fail with an error the code can report.
    explicit FileSizeLimit(rlim_t limit) {
        old_handler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_limit);
        rlimit lowered = old_limit;
        // Lowers the soft limit alone. The hard limit stays, so the destructor can raise the soft
        // one again without privileges.
        lowered.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undone in reverse order, so the low limit is never in force with the old signal handling
    // back.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_limit);
        std::signal(SIGXFSZ, old_handler);
    }
    // A copy would restore limit and handler a second time, possibly in the middle of another
    // scope.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_limit{};
    void (*old_handler)(int) = nullptr;
};
}  // namespace

TEST_F(File, AFailedDiskWriteKeepsTheOldFileAndIsReported) {
    const struct {
        const char* what;
        int32_t mode;
        size_t bytes;
        int32_t write_result;  // what Write answers: a small write fails only when it is flushed
    } cases[] = {
        {"large write", BPC_FILE_WRITE_BINARY, 100000, BPC_ERR_FILE_WRITE},
        {"small write", BPC_FILE_WRITE_BINARY, 100, BPC_ERR_OK},
        {"text write", BPC_FILE_WRITE_TEXT, 100, BPC_ERR_OK},
        {"memory file", BPC_FILE_MEMORY_WRITE, 100, BPC_ERR_OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        const std::string path = folder.Write("save.bin", "old contents");
        const std::string bytes(c.bytes, 'n');
        // Starts as true so that the false expected below has to come from Close.
        bool closed = true;
        {
            // Declared before `f`, so `f` is destroyed while the limit still holds, and the checks
            // after the block run without it. With 16 bytes allowed, 100 and 100000 both go over;
            // the smaller amount is buffered, so its failure appears at Close and not at Write.
            const FileSizeLimit limit(16);
            cBPC_File f;
            if (c.mode == BPC_FILE_MEMORY_WRITE) {
                ASSERT_EQ(f.OpenMemory(static_cast<int32_t>(c.bytes), BPC_FILE_MEMORY_WRITE, nullptr), BPC_ERR_OK);
                f.SetPath(path.c_str());
            } else {
                ASSERT_NE(f.Open(path.c_str(), c.mode), nullptr);
            }
            EXPECT_EQ(f.Write(bytes.data(), 1, static_cast<int32_t>(c.bytes)), c.write_result);
            closed = f.Close();
            // A memory file whose Close failed is still open and would be written again when
            // destroyed; an empty path prevents that.
            if (c.mode == BPC_FILE_MEMORY_WRITE) f.SetPath("");  // nothing written when it is cleared
        }
        EXPECT_FALSE(closed);
        if (c.mode != BPC_FILE_MEMORY_WRITE) {
            EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE_WRITE);
        }
        EXPECT_EQ(TestFolder::Read(path), "old contents");
        EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file left behind";
    }
}

TEST_F(File, WriteErrors) {
    cBPC_File f;
    EXPECT_EQ(f.Write(nullptr, 1, 1), BPC_ERR_FILE);
    // BPC_ERR_FILE is fatal and locks the error system, so it is reset between the cases to let
    // each one start clean.
    BPC_Error().ResetForTests();
    f.SetPath(folder.Path("no/such/folder/x.bin").c_str());
    EXPECT_EQ(f.Write("a", 1, 1), BPC_ERR_FILE);
    BPC_Error().ResetForTests();
    cBPC_File reader;
    reader.SetPath(folder.Path("absent.bin").c_str());
    char b[4];
    // Read tries to open the stored path by itself; when that fails it answers with the error code
    // in place of a count.
    EXPECT_EQ(reader.Read(b, 1, 4), BPC_ERR_FILE);
}

TEST_F(File, MemoryFileBoundsAndSeek) {
    cBPC_File f;
    ASSERT_EQ(f.OpenMemory(100, 0, nullptr), BPC_ERR_OK);
    const std::string sixty(60, 'a');
    EXPECT_EQ(f.Write(sixty.data(), 1, 60), BPC_ERR_OK);
    EXPECT_EQ(f.Tell(), 60);
    // 60 + 60 would pass the 100 bytes, so the whole write is refused: no part is stored and the
    // position stays at 60.
    EXPECT_EQ(f.Write(sixty.data(), 1, 60), BPC_ERR_FILE);
    EXPECT_EQ(f.Tell(), 60);
    BPC_Error().ResetForTests();
    EXPECT_EQ(f.Write(sixty.data(), 1, 40), BPC_ERR_OK);  // fills the buffer exactly
    EXPECT_EQ(f.Tell(), 100);

    // Each seek starts where the one before ended. A target at or past the end fails and leaves
    // the position on the last byte: from 95, an offset of 0 from the end aims at 100 and gives
    // 99. A target before the start fails too, but the position does not move: 99 - 200 stays at
    // 99.
    const struct {
        int offset, origin, result, position;
    } seeks[] = {
        {10, SEEK_SET, 0, 10},  {5, SEEK_CUR, 0, 15},    {-5, SEEK_END, 0, 95}, {0, SEEK_END, -1, 99},
        {100, SEEK_SET, -1, 99}, {-1, SEEK_SET, -1, 99}, {-200, SEEK_CUR, -1, 99}, {0, SEEK_SET, 0, 0},
    };
    for (const auto& s : seeks) {
        EXPECT_EQ(f.Seek(s.offset, s.origin), s.result) << s.offset << "/" << s.origin;
        EXPECT_EQ(f.Tell(), s.position) << s.offset << "/" << s.origin;
    }
    char got[128] = {};
    f.Seek(90, SEEK_SET);
    // Asks for 4 * 8 = 32 bytes at position 90 of 100. The answer counts bytes, not elements.
    EXPECT_EQ(f.Read(got, 4, 8), 10);  // cut to the bytes left
    EXPECT_EQ(f.Read(got, 1, 1), 0);
    // For a memory file ReadAll hands out the buffer itself, not a copy, and the file keeps owning
    // it.
    EXPECT_EQ(f.ReadAll(), f.GetBuffer());
}

TEST_F(File, MemoryFileOverCallerBufferAndBadSize) {
    char memory[8] = "abcdefg";
    cBPC_File f;
    EXPECT_EQ(f.OpenMemory(0, 0, memory), BPC_ERR_BAD_PARAMS);
    BPC_Error().ResetForTests();
    ASSERT_EQ(f.OpenMemory(8, 2, memory), BPC_ERR_OK);
    EXPECT_EQ(f.GetMode(), 2);
    // Mode 2 opens a disk file for reading, but a memory file opened with it is writable.
    EXPECT_TRUE(f.IsWritable());
    EXPECT_EQ(f.ReadChunk(), 8);
    // The chunk buffer is shared by the class, so another ReadChunk, on whichever file, may
    // overwrite it. The eighth byte read is the terminator of `memory`.
    EXPECT_STREQ(cBPC_File::GetChunkBuffer(), "abcdefg");
    EXPECT_EQ(f.ReadChunk(), 0);
    f.Clear();  // the caller's buffer is not freed (the sanitizer would object)
    EXPECT_STREQ(memory, "abcdefg");
}

TEST_F(File, ClosingMode6MemoryFileWritesExactlyItsSize) {
    cBPC_File f;
    ASSERT_EQ(f.OpenMemory(10, BPC_FILE_MEMORY_WRITE, nullptr), BPC_ERR_OK);
    f.Write("xyz", 1, 3);
    f.SetPath(folder.Path("out.bin").c_str());
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    // All 10 bytes are written, not just the 3 filled in; the rest are zeros. The length is passed
    // explicitly because the literal would otherwise end at its first zero.
    EXPECT_EQ(TestFolder::Read(folder.Path("out.bin")), std::string("xyz\0\0\0\0\0\0\0", 10));

    cBPC_File g;
    ASSERT_EQ(g.OpenMemory(4, BPC_FILE_MEMORY_WRITE, nullptr), BPC_ERR_OK);
    const std::string bad = folder.Path("missing/out.bin");
    g.SetPath(bad.c_str());
    g.Close();
    // The failed Close keeps the buffer, so Clear can still write it once the path is usable; all
    // 4 bytes then arrive.
    EXPECT_TRUE(g.IsOpen());
    EXPECT_TRUE(Printed("Cannot Close File " + bad));
    g.SetPath(folder.Path("late.bin").c_str());
    g.Clear();
    EXPECT_EQ(TestFolder::Read(folder.Path("late.bin")).size(), 4u);
}

TEST_F(File, ReadChunkWalksADiskFile) {
    const std::string path = folder.Write("big.bin", std::string(10000, 'q'));
    cBPC_File f;
    f.SetPath(path.c_str());
    // The first call opens the file, and each call goes on where the last one stopped: 8192 bytes,
    // then the remaining 1808, then 0.
    EXPECT_EQ(f.ReadChunk(), 8192);
    EXPECT_EQ(f.ReadChunk(), 10000 - 8192);
    EXPECT_EQ(f.ReadChunk(), 0);
    cBPC_File missing;
    missing.SetPath(folder.Path("none").c_str());
    EXPECT_EQ(missing.ReadChunk(), 0);
    // Zero is also the answer at the end of a file, so the error code is what sets a failed open
    // apart.
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE);
}

TEST_F(File, GetSizeOfClosedFileMeasuresIt) {
    const std::string path = folder.Write("m.bin", "12345");
    cBPC_File f;
    f.SetPath(path.c_str());
    EXPECT_FALSE(f.IsOpen());
    // The file is measured through its stored path without the caller opening it.
    EXPECT_EQ(f.GetSize(), 5);
    EXPECT_TRUE(f.IsWritable());
}

TEST_F(File, LoadFileHandsTheBufferOver) {
    EXPECT_EQ(BPC_LoadFile(nullptr), nullptr);
    EXPECT_EQ(BPC_LoadFile(folder.Path("none").c_str()), nullptr);
    EXPECT_EQ(BPC_LoadFile(folder.Write("empty", "").c_str()), nullptr);
    // Starts at -1 so that the size must come from the call: 8 + 1 + 8 = 17 characters, without
    // the padding zeros that let the text be compared as a string.
    int32_t size = -1;
    char* data = BPC_LoadFile(folder.Write("text.txt", "line one\nline two").c_str(), &size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 17);
    EXPECT_STREQ(data, "line one\nline two");
    // The caller owns the buffer and releases it with free, not delete.
    std::free(data);
}

TEST_F(File, ReadBlockAndExists) {
    char b[8];
    EXPECT_EQ(BPC_ReadBlock(nullptr, b, 4), 0u);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE);
    // Needed before the next check: BPC_ERR_FILE is fatal, so it would lock the system and keep
    // BPC_ERR_FILE_LOAD, severity 3, from being recorded.
    BPC_Error().ResetForTests();
    FILE* s = std::fopen(folder.Write("blk", "abcdef").c_str(), "rb");
    ASSERT_NE(s, nullptr);
    // The result counts whole blocks, not bytes: 1 when all 4 bytes came, 0 when fewer were left.
    EXPECT_EQ(BPC_ReadBlock(s, b, 4), 1u);
    EXPECT_EQ(BPC_ReadBlock(s, b, 4), 0u);  // only two bytes left
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE_LOAD);
    BPC_CloseStream(s);
    BPC_CloseStream(nullptr);

    // A null or empty path counts as existing, so a true answer alone does not mean there is a
    // file to open.
    EXPECT_TRUE(BPC_FileExists(nullptr));
    EXPECT_TRUE(BPC_FileExists(""));
    EXPECT_TRUE(BPC_FileExists(folder.Path("blk").c_str()));
    EXPECT_FALSE(BPC_FileExists(folder.Path("nope").c_str()));
}

TEST_F(File, DetachBufferGivesOwnership) {
    cBPC_File f;
    ASSERT_EQ(f.OpenMemory(16, 0, nullptr), BPC_ERR_OK);
    // After this the file has let go of the memory: its buffer is null, reads fail, and the free
    // at the end falls to the test. Were `f` to release it too, the block would be freed twice.
    char* taken = f.DetachBuffer();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(f.GetBuffer(), nullptr);
    char b[4];
    EXPECT_EQ(f.Read(b, 1, 4), BPC_ERR_FILE);  // nothing behind it any more
    std::free(taken);
}

}  // namespace KT_UNITY_FILE
}  // namespace
