/** @file cSS_System_test.cpp Sections, chunking, block headers, refused reads and writes, atomic saves. */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "SS_TestSections.h"
#include "TestFolder.h"
#include "cBPC_Error.h"
#include "cBPC_File.h"
#include "cSS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace ss_test;

namespace {

// A section that writes raw pieces (no block header) and one that reads pieces of given sizes back.
std::vector<std::string> g_writes;
// Sizes of the reads ReadRaw makes, in order. A load succeeds only if they fit the chunks the
// writes produced.
std::vector<int32_t> g_reads;
// Grows with each ReadRaw call and is emptied only by SetUp or by the test itself, so a test that
// compares it after a second load must clear it first.
std::vector<std::string> g_read_back;
int32_t g_raise = BPC_ERR_OK;  // raised by RaiseSection
int g_raise_calls = 0;
// Is_Busy() as the last raw section saw it; -1 means that no raw section has run since the reset.
int g_busy_seen = -1;

// The results of the single writes are ignored on purpose: an error stays current until it is
// reset, so the value returned at the end still reports a refused write, even when later pieces
// followed it.
int32_t WriteRaw() {
    g_busy_seen = g_system->Is_Busy();
    for (const std::string& piece : g_writes) g_system->WriteBytes(piece.data(), static_cast<int32_t>(piece.size()));
    return BPC_Error().GetCurrent();
}
// Goes on after a refused read and keeps a piece for each attempt, so the size of g_read_back
// counts reads tried, not reads that succeeded.
int32_t ReadRaw() {
    g_busy_seen = g_system->Is_Busy();
    for (int32_t n : g_reads) {
        std::string piece(static_cast<size_t>(n), '\0');
        g_system->ReadBytes(piece.data(), n);
        g_read_back.push_back(piece);
    }
    return BPC_Error().GetCurrent();
}
// Serves as load and as save section. With g_raise at BPC_ERR_OK it only passes on the current
// error, so a test can let the save through and set g_raise before the load.
int32_t RaiseSection() {
    ++g_raise_calls;
    return g_raise == BPC_ERR_OK ? BPC_Error().GetCurrent() : BPC_SETERROR(g_raise);
}

// One chunk as it lies in the file: four bytes of packed size, four bytes of original size, then
// the packed bytes.
struct Chunk {
    uint32_t packed = 0;
    uint32_t original = 0;
    std::string data;  // unpacked with zlib directly
};

// Splits a save file into its chunks, independently of the serialiser.
std::vector<Chunk> ParseChunks(const std::string& bytes) {
    std::vector<Chunk> chunks;
    size_t at = 0;
    // Fewer than eight bytes left cannot hold the two sizes. The loop then ends with at short of
    // the file's end, which the check after it reports.
    while (at + 8 <= bytes.size()) {
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
        Chunk c;
        c.packed = BPC_GetU32(p);
        c.original = BPC_GetU32(p + 4);
        // Leaving before at moves on keeps it at the start of the broken chunk, so a chunk cut
        // short or one that does not unpack fails the check below instead of being dropped
        // silently.
        if (at + 8 + c.packed > bytes.size()) break;
        c.data.resize(c.original);
        // uncompress takes the room available in out and returns the size produced there;
        // comparing it afterwards catches a stream that yields fewer bytes than the chunk claims.
        uLongf out = c.original;
        if (uncompress(reinterpret_cast<Bytef*>(c.data.data()), &out, p + 8, c.packed) != Z_OK || out != c.original)
            break;
        chunks.push_back(c);
        at += 8 + c.packed;
    }
    EXPECT_EQ(at, bytes.size()) << "bytes after the last whole chunk";
    return chunks;
}

// Gives each test a fresh serialiser and folder, and resets the globals that the section functions
// share with the tests. Save keeps the serialiser's result in last and returns the file's bytes,
// so a test can look at both; after a failed save those bytes are whatever the path holds then.
// Load returns its result directly.
class Serialiser : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        g_blocks.clear();
        g_writes.clear();
        g_reads.clear();
        g_read_back.clear();
        g_raise = BPC_ERR_OK;
        g_raise_calls = 0;
        g_busy_seen = -1;
        g_system = &system;
    }
    void TearDown() override { BPC_Error().ResetForTests(); }
    void UseRawSection() { ASSERT_EQ(system.Register(ReadRaw, WriteRaw), BPC_ERR_OK); }
    std::string Save(int32_t buffer_size) { return Save("game.sav", buffer_size); }
    std::string Save(const std::string& name, int32_t buffer_size) {
        last = SaveTo(system, folder.Path(name), buffer_size);
        return TestFolder::Read(folder.Path(name));
    }
    int32_t Load(int32_t buffer_size, const std::string& name = "game.sav") {
        return LoadFrom(system, folder.Path(name), buffer_size);
    }
    // Counts entries without looking at names, so it is meant to follow a check that game.sav
    // itself is there. A second entry would be a temporary file that a failed save left behind.
    bool OnlyTheSaveInFolder() const {
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            (void)entry;
            ++n;
        }
        return n == 1;
    }

    TestFolder folder;
    cSS_System system;
    int32_t last = -1;
};

// A section with only one of its two functions could be saved but not loaded, or the reverse, so
// either null is refused.
TEST_F(Serialiser, RegisterNeedsBothFunctions) {
    EXPECT_EQ(system.Register(nullptr, WriteRaw), BPC_ERR_BAD_PARAMS);
    EXPECT_EQ(BPC_Error().GetFile(), "cSS_System");
    BPC_Error().ResetForTests();
    EXPECT_EQ(system.Register(ReadRaw, nullptr), BPC_ERR_BAD_PARAMS);
}

// One buffer size with the pieces written through it and the unpacked sizes of the chunks that
// must result.
struct ChunkCase {
    const char* name;
    int32_t buffer_size;
    std::vector<int32_t> writes;
    std::vector<uint32_t> originals;  // chunk sizes O expected in the file
};

class Chunking : public Serialiser, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(Chunking, WritesNeverSpanChunksAndReadBack) {
    const ChunkCase& c = GetParam();
    // Each piece gets its own letter, so pieces that are swapped, lost or shifted across a
    // boundary change the joined text.
    for (size_t i = 0; i < c.writes.size(); ++i) g_writes.emplace_back(static_cast<size_t>(c.writes[i]), 'a' + i);
    UseRawSection();
    const std::string file = Save(c.buffer_size);
    ASSERT_EQ(last, BPC_ERR_OK);
    const std::vector<Chunk> chunks = ParseChunks(file);
    ASSERT_EQ(chunks.size(), c.originals.size());
    std::string joined;
    for (size_t i = 0; i < chunks.size(); ++i) {
        EXPECT_EQ(chunks[i].original, c.originals[i]) << "chunk " << i;
        joined += chunks[i].data;
    }
    std::string expected;
    for (const std::string& piece : g_writes) expected += piece;
    EXPECT_EQ(joined, expected);

    // Reading with the very sizes that were written keeps each read inside one chunk, as the
    // format requires.
    g_reads = c.writes;
    EXPECT_EQ(Load(c.buffer_size), BPC_ERR_OK);
    EXPECT_EQ(g_read_back, g_writes);
}

// A write flushes first when position + n reaches the buffer size. In ManyChunks with 64 bytes, 30
// + 30 makes 60 and a third 30 would make 90, so 60 is flushed; the same happens again before the
// 63. That piece fits an empty buffer, but 63 + 1 reaches 64, so the last byte gets a chunk of its
// own: 60, 60, 63, 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Chunking,
    ::testing::Values(ChunkCase{"OneChunk", 1000, {100, 150, 50}, {300}},
                      ChunkCase{"SixtyThenFifty", 100, {60, 50}, {60, 50}},
                      // position + n reaching the buffer size flushes first: O stays below the size
                      ChunkCase{"ExactFitFlushes", 100, {40, 59, 1}, {99, 1}},
                      ChunkCase{"ManyChunks", 64, {30, 30, 30, 30, 63, 1}, {60, 60, 63, 1}}),
    [](const ::testing::TestParamInfo<ChunkCase>& info) { return std::string(info.param.name); });

// A load buffer size and its expected result, with the choice between data that packs well and
// data that does not.
struct ReadBufferCase {
    const char* name;
    bool random;  // incompressible: packed sizes above 100
    int32_t load_size;
    int32_t result;
};

class ReadBuffers : public Serialiser, public ::testing::WithParamInterface<ReadBufferCase> {};

TEST_P(ReadBuffers, SmallerAndLargerThanTheWriters) {
    const ReadBufferCase& c = GetParam();
    // Long enough that the packer finds the runs: its fastest level stores inputs of a few dozen bytes as they are.
    std::string first(120, 'x');
    std::string second(100, 'y');
    if (c.random) {
        uint32_t state = 7;
        for (char& ch : first) ch = static_cast<char>(NextRandom(state));
        for (char& ch : second) ch = static_cast<char>(NextRandom(state));
    }
    g_writes = {first, second};
    UseRawSection();
    // 120 + 100 would pass the writer's 200 bytes, so each piece becomes one chunk, with original
    // sizes 120 and 100.
    const std::vector<Chunk> chunks = ParseChunks(Save(200));
    ASSERT_EQ(chunks.size(), 2u);
    // Makes sure each case meets the check it is meant for. Random data must stay above the load
    // buffer when packed; runs must pack to at most 100 bytes, so that with a buffer of 100 the
    // packed size passes and only the original 120 is too big.
    if (c.random) {
        ASSERT_GT(chunks[0].packed, 128u);
    } else {
        ASSERT_LE(std::max(chunks[0].packed, chunks[1].packed), 100u);
    }

    g_reads = {120, 100};
    EXPECT_EQ(Load(c.load_size), c.result);
    if (c.result == BPC_ERR_OK) {
        EXPECT_EQ(g_read_back, g_writes);
    } else {
        EXPECT_EQ(BPC_Error().GetCurrent(), c.result);
        EXPECT_EQ(system.GetLastResult(), c.result);
    }
    // A refused load must leave the busy state as a successful one does, or the system would look
    // busy from then on.
    EXPECT_EQ(system.Is_Busy(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadBuffers,
                         ::testing::Values(ReadBufferCase{"Smaller128", false, 128, BPC_ERR_OK},
                                           ReadBufferCase{"Larger", false, 1 << 20, BPC_ERR_OK},
                                           ReadBufferCase{"Hundred", false, 100, BPC_ERR_SS_ORIGINAL_TOO_BIG},
                                           ReadBufferCase{"HundredPacked", true, 100, BPC_ERR_SS_PACK_TOO_BIG}),
                         [](const ::testing::TestParamInfo<ReadBufferCase>& info) {
                             return std::string(info.param.name);
                         });

// Pins the header's bytes on disk, so that a change of field order, width or byte order shows up
// here rather than as unreadable saves.
TEST_F(Serialiser, BlockHeaderIsEightyFourLittleEndianBytes) {
    g_blocks = {{"USER", 5564, 1, 0, false}};
    // Only the header is written: the record is larger than the buffer.
    ASSERT_EQ(system.Register(RaiseSection, [] {
        return g_system->WriteBlockHeader(5564, "USER", 1);
    }), BPC_ERR_OK);
    const std::vector<Chunk> chunks = ParseChunks(Save(1000));
    ASSERT_EQ(last, BPC_ERR_OK);
    ASSERT_EQ(chunks.size(), 1u);
    // The length is given because the text holds zero bytes, and a plain C string would end after
    // the first character. The record size 5564 is 0x15BC, so its low byte BC comes first.
    std::string expected("\x01\x00\x00\x00\xBC\x15\x00\x00\x00\x00\x00\x00USER", 16);
    // The tag field starts at byte 12 and is 64 bytes wide, zero-filled to byte 76; two more
    // four-byte values bring the header to 84.
    expected.resize(76, '\0');
    expected += std::string("\x01\x00\x00\x00\x01\x00\x00\x00", 8);
    EXPECT_EQ(chunks[0].data, expected);
    EXPECT_EQ(system.GetVersionA(), 1);
    EXPECT_EQ(system.GetVersionB(), 1);
}

TEST_F(Serialiser, LongTagIsCutToSixtyThreeCharacters) {
    // Static, so the lambdas can use it without capturing anything.
    static const std::string kLong(70, 'T');
    ASSERT_EQ(system.Register([] { return g_system->ReadBlockHeader(kLong.c_str()); },
                              [] { return g_system->WriteBlockHeader(4, kLong.c_str(), 0); }),
              BPC_ERR_OK);
    const std::vector<Chunk> chunks = ParseChunks(Save(1000));
    ASSERT_EQ(chunks.size(), 1u);
    ASSERT_EQ(chunks[0].data.size(), 84u);
    // Of the field's 64 bytes the last stays zero, so the stored tag always has an end.
    EXPECT_EQ(chunks[0].data.substr(12, 64), std::string(63, 'T') + '\0');
    // The load section asks for the full 70 characters and is still accepted, although the file
    // holds only 63.
    ASSERT_EQ(Load(1000), BPC_ERR_OK);
    EXPECT_EQ(std::string(system.GetTag()), std::string(63, 'T'));
    EXPECT_EQ(system.GetRecordSize(), 4);
    EXPECT_EQ(system.GetCount(), 0);
}

// The sections differ in record size and count, with one block of no records among them, and go
// through small and large buffers. The largest record, 4000 bytes, still fits the smallest buffer,
// 4097.
TEST_F(Serialiser, SectionsOfDifferentRecordSizesRoundTrip) {
    g_blocks = {{"ALPHA", 12, 500, 1, false}, {"BETA", 1000, 40, 2, true},   {"EMPTY", 7, 0, 3, false},
                {"DELTA", 333, 77, 4, false}, {"ONE", 4, 1, 5, true},        {"WIDE", 4000, 3, 6, false}};
    RegisterSections(system);
    for (int32_t size : {4097, 65536, 1 << 20}) {
        SCOPED_TRACE(size);
        const std::vector<Chunk> chunks = ParseChunks(Save(size));
        ASSERT_EQ(last, BPC_ERR_OK);
        // The records alone come to 83,645 bytes, more than 65,536 and far less than 1 << 20, so
        // the first two sizes need several chunks and the last needs one.
        EXPECT_EQ(chunks.size() > 1, size < 65536 * 2);
        for (const Chunk& c : chunks) EXPECT_LT(c.original, static_cast<uint32_t>(size));
        // Any buffer at least as large as every chunk reads it, whatever the writer's was.
        EXPECT_EQ(Load(1 << 20), BPC_ERR_OK);
        EXPECT_TRUE(AllLoaded());
        EXPECT_EQ(Load(size), BPC_ERR_OK);
        EXPECT_TRUE(AllLoaded());
        EXPECT_EQ(system.Is_Busy(), 0);
    }
}

TEST_F(Serialiser, IsBusyDuringSaveAndLoadOnly) {
    UseRawSection();
    g_writes = {"abc"};
    EXPECT_EQ(system.Is_Busy(), 0);
    Save(100);
    EXPECT_EQ(g_busy_seen, 1);
    EXPECT_EQ(system.Is_Busy(), 0);
    // Set back so that the second check cannot pass on the value the save left.
    g_busy_seen = -1;
    g_reads = {3};
    EXPECT_EQ(Load(100), BPC_ERR_OK);
    EXPECT_EQ(g_busy_seen, 1);
    EXPECT_EQ(system.Is_Busy(), 0);
}

// Each bad call is made for a save and for a load. A null file has its own code; a null buffer and
// a size of zero share one.
TEST_F(Serialiser, BadArgumentsStopBeforeAnySection) {
    UseRawSection();
    std::vector<uint8_t> buffer(100);
    cBPC_File file;
    struct Case {
        cBPC_File* file;
        uint8_t* buffer;
        int32_t size;
        int32_t result;
    };
    for (const Case& c : {Case{nullptr, buffer.data(), 100, BPC_ERR_BAD_PARAMS}, Case{&file, nullptr, 100, BPC_ERR_GENERIC},
                          Case{&file, buffer.data(), 0, BPC_ERR_GENERIC}}) {
        BPC_Error().ResetForTests();
        g_busy_seen = -1;
        EXPECT_EQ(system.Save(c.file, folder.Path("game.sav").c_str(), c.buffer, c.size), c.result);
        EXPECT_EQ(system.GetLastResult(), c.result);
        EXPECT_EQ(system.IsSaving(), 0);
        BPC_Error().ResetForTests();
        EXPECT_EQ(system.Load(c.file, folder.Path("game.sav").c_str(), c.buffer, c.size), c.result);
        EXPECT_EQ(system.IsLoading(), 0);
        // Still -1, so neither call reached a section.
        EXPECT_EQ(g_busy_seen, -1);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path("game.sav")));
}

TEST_F(Serialiser, WriteTooLargeForTheBufferIsRefusedAndTheOldSaveKept) {
    UseRawSection();
    // 100 equals the buffer size and 150 exceeds it. Both are refused, because a write must stay
    // below the size even when the buffer is empty.
    for (size_t n : {100, 150}) {
        BPC_Error().ResetForTests();
        folder.Write("game.sav", "old save");
        // The buffer is sized exactly, so a copy past its end is caught by the sanitizer.
        g_writes = {std::string(10, 'a'), std::string(n, 'b'), std::string(5, 'c')};
        Save(100);
        // The small piece written after the refused one must not hide the error: a save that lacks
        // a piece cannot count as good.
        EXPECT_EQ(last, BPC_ERR_END_OF_BUFFER);
        EXPECT_EQ(system.GetLastResult(), BPC_ERR_END_OF_BUFFER);
        EXPECT_EQ(TestFolder::Read(folder.Path("game.sav")), "old save");
        EXPECT_TRUE(OnlyTheSaveInFolder());
    }
}

TEST_F(Serialiser, FailingSectionLeavesTheOldSaveIntact) {
    // ALPHA alone holds 30,000 record bytes, which a 4096-byte buffer has to split over several
    // chunks.
    g_blocks = {{"ALPHA", 100, 300, 1, true}, {"BETA", 50, 10, 2, false}};
    RegisterSections(system);
    const std::string good = Save(4096);
    ASSERT_EQ(last, BPC_ERR_OK);
    ASSERT_GT(ParseChunks(good).size(), 3u);

    // Several chunks of the new save have reached the disk when the last section fails.
    g_blocks[0].seed = 9;
    g_raise = BPC_ERR_SS_BAD_SECTION;
    // Registered last, so it runs after the other sections have written their data. Adding it only
    // now let the first save succeed and provide the bytes to compare with.
    system.Register(RaiseSection, RaiseSection);
    Save(4096);
    EXPECT_EQ(last, BPC_ERR_SS_BAD_SECTION);
    EXPECT_EQ(g_raise_calls, 1);
    EXPECT_EQ(system.IsSaving(), 0);
    // The old file can only be unchanged if the new data went elsewhere until the whole save had
    // succeeded.
    EXPECT_EQ(TestFolder::Read(folder.Path("game.sav")), good);
    EXPECT_TRUE(OnlyTheSaveInFolder());
}

TEST_F(Serialiser, DiskWriteFailureMidwayLeavesTheOldSaveIntact) {
    g_blocks = {{"ALPHA", 1000, 200, 1, true}};
    RegisterSections(system);
    folder.Write("game.sav", "old save");
    // The file size limit makes the writes fail once 64 KB are on disk (of about 200 KB).
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and that is the path under test.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    limited.rlim_cur = 65536;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    std::vector<uint8_t> buffer(16384);
    cBPC_File file;
    const int32_t result = system.Save(&file, folder.Path("game.sav").c_str(), buffer.data(), 16384);
    // The limit and the signal are put back before any result is checked, so the reads and reports
    // that follow run under normal conditions.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(result, BPC_ERR_FILE_WRITE);
    EXPECT_EQ(system.GetLastResult(), BPC_ERR_FILE_WRITE);
    EXPECT_EQ(TestFolder::Read(folder.Path("game.sav")), "old save");
    EXPECT_TRUE(OnlyTheSaveInFolder());
}

// A save creates no folders: it fails when the target's folder is missing, and leaves nothing
// there.
TEST_F(Serialiser, SaveIntoAMissingFolderFailsWithoutAFile) {
    UseRawSection();
    g_writes = {"abc"};
    Save("missing/game.sav", 100);
    EXPECT_EQ(last, BPC_ERR_FILE);
    EXPECT_EQ(system.IsSaving(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("missing")));
    // Also when no section wrote anything.
    BPC_Error().ResetForTests();
    // With no sections there is no chunk to write, so only creating the file can reveal the
    // missing folder. In an existing folder the same system makes a save of zero bytes.
    cSS_System empty;
    EXPECT_EQ(SaveTo(empty, folder.Path("missing/game.sav"), 100), BPC_ERR_FILE);
    EXPECT_EQ(empty.GetLastResult(), BPC_ERR_FILE);
    BPC_Error().ResetForTests();
    EXPECT_EQ(SaveTo(empty, folder.Path("empty.sav"), 100), BPC_ERR_OK);
    EXPECT_EQ(TestFolder::Read(folder.Path("empty.sav")), "");
}

// Saves come in shared packs unpacked into the save folder: whatever lies under the names a save uses, writing
// the save changes no other file, and reading one waits on nothing.
TEST_F(Serialiser, PlantedLinksAndFifosUnderSaveNamesChangeNothingAndBlockNothing) {
    g_blocks = {{"ALPHA", 100, 30, 1, true}};
    RegisterSections(system);
    const std::string victim = folder.Write("victim.txt", "precious");
    // Links under likely temporary names, both leading to the victim file. A save that simply
    // opened such a name for writing would follow the link and overwrite the victim.
    for (const char* planted : {"game.sav.tmp", "game.sav.tmp.XXXXXX"}) {
        std::filesystem::create_symlink(victim, folder.Path(planted));
    }
    const std::string saved = Save(4096);
    ASSERT_EQ(last, BPC_ERR_OK);
    EXPECT_EQ(TestFolder::Read(victim), "precious");
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(Load(4096), BPC_ERR_OK);

    // Opening a FIFO for reading normally waits until some process opens it for writing. None does
    // here, so a load that opened it that way would hang the test instead of failing.
    ASSERT_EQ(mkfifo(folder.Path("fifo.sav").c_str(), 0600), 0);
    // The link checks that the file type is judged at the end of the path, not on the link itself.
    std::filesystem::create_symlink(folder.Path("fifo.sav"), folder.Path("link.sav"));
    for (const char* name : {"fifo.sav", "link.sav"}) {
        BPC_Error().ResetForTests();
        EXPECT_EQ(Load(4096, name), BPC_ERR_FILE) << name;
        EXPECT_TRUE(BPC_ISFATAL()) << name;
    }
    EXPECT_FALSE(BPC_FileExists(folder.Path("fifo.sav").c_str()));
}

TEST_F(Serialiser, WrongLocaleStopsTheLoadAfterThatSection) {
    UseRawSection();
    // Sits between two raw sections, so the load has something to read before the error and
    // something to leave out after it.
    system.Register(RaiseSection, RaiseSection);
    system.Register(ReadRaw, WriteRaw);
    g_writes = {"abc"};
    Save(100);
    ASSERT_EQ(last, BPC_ERR_OK);
    g_read_back.clear();
    // Set only after the save, since the same function is the save section too and would have
    // spoiled the file.
    g_raise = BPC_ERR_WRONG_LOCALE;
    g_reads = {3};
    EXPECT_EQ(Load(100), BPC_ERR_WRONG_LOCALE);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_WRONG_LOCALE);
    EXPECT_EQ(system.GetLastResult(), BPC_ERR_WRONG_LOCALE);
    EXPECT_EQ(g_read_back.size(), 1u);  // the section after it did not run
    EXPECT_EQ(system.Is_Busy(), 0);
}

TEST_F(Serialiser, SuccessfulLoadClearsWarnings) {
    UseRawSection();
    // Both functions raise the same warning, by writing from a null pointer, so the save and the
    // load each meet it on their own.
    system.Register([] { return g_system->WriteBytes(nullptr, 4); }, [] { return g_system->WriteBytes(nullptr, 4); });
    g_writes = {"abc"};
    Save(100);
    // A warning does not stop or spoil the save: it is returned, but the save stands.
    EXPECT_EQ(last, BPC_ERR_SS_NO_DATA);
    // Save's return value carries the warning, while GetLastResult tells whether the save itself
    // worked. The two differ here, so callers cannot use one for the other.
    EXPECT_EQ(system.GetLastResult(), BPC_ERR_OK);
    EXPECT_EQ(ParseChunks(TestFolder::Read(folder.Path("game.sav"))).size(), 1u);
    // Without this the save's warning would still be current, and the final check could not tell
    // which warning the load had cleared.
    BPC_Error().ResetForTests();
    g_reads = {3};
    EXPECT_EQ(Load(100), BPC_ERR_OK);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

// A change to the bytes of a good save, and the code the load must answer with.
struct CorruptCase {
    const char* name;
    // Changes the bytes of a valid save of two chunks.
    void (*mutate)(std::string& bytes);
    int32_t result;
};

class CorruptFiles : public Serialiser, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptFiles, AreRefusedWithTheirCode) {
    // Each block holds 1,600 record bytes, so the two cannot share a 2,048-byte buffer and the
    // second chunk exists for the cases to damage.
    g_blocks = {{"ALPHA", 40, 40, 1, false}, {"BETA", 40, 40, 2, false}};
    RegisterSections(system);
    std::string bytes = Save(2048);
    ASSERT_EQ(ParseChunks(bytes).size(), 2u);
    GetParam().mutate(bytes);
    folder.Write("game.sav", bytes);
    EXPECT_EQ(Load(2048), GetParam().result);
    EXPECT_EQ(system.GetLastResult(), GetParam().result);
    // The refusal has to come from the serialiser itself.
    EXPECT_EQ(BPC_Error().GetFile(), "cSS_System");
    EXPECT_EQ(system.Is_Busy(), 0);
}

// Overwrites four bytes in place, so the file keeps its length and only the chosen size field
// changes.
void PutU32At(std::string& bytes, size_t at, uint32_t value) {
    uint8_t raw[4];
    BPC_PutU32(raw, value);
    bytes.replace(at, 4, reinterpret_cast<const char*>(raw), 4);
}
// Offset of the second chunk: the eight bytes of sizes plus the first chunk's packed size. It
// reads that size from the bytes as they are now, so it must be called before the field is
// changed.
size_t SecondChunk(const std::string& bytes) {
    return 8 + BPC_GetU32(reinterpret_cast<const uint8_t*>(bytes.data()));
}

// Byte 20 lies in the first chunk's packed data, and the byte before the second chunk ends the
// first one's zlib checksum. Cutting at SecondChunk + 6 leaves six of the eight size bytes;
// cutting at SecondChunk leaves a well-formed file whose second block is missing. 0xFFFFFFFF would
// be -1 as a signed number and must still count as too big. An original size one too high or far
// too low fits the buffer, so only unpacking shows that it is wrong.
INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptFiles,
    ::testing::Values(
        CorruptCase{"FlippedPackedByte", [](std::string& b) { b[20] = static_cast<char>(b[20] ^ 0x10); },
                    BPC_ERR_FILE},
        CorruptCase{"FlippedChecksumByte",
                    [](std::string& b) { b[SecondChunk(b) - 1] = static_cast<char>(b[SecondChunk(b) - 1] ^ 0x01); },
                    BPC_ERR_FILE},
        CorruptCase{"TruncatedInsideAChunk", [](std::string& b) { b.resize(b.size() - 5); }, BPC_ERR_FILE},
        CorruptCase{"TruncatedInsideAHeader", [](std::string& b) { b.resize(SecondChunk(b) + 6); }, BPC_ERR_FILE},
        CorruptCase{"MissingLastChunk", [](std::string& b) { b.resize(SecondChunk(b)); }, BPC_ERR_FILE},
        CorruptCase{"Empty", [](std::string& b) { b.clear(); }, BPC_ERR_FILE},
        CorruptCase{"HugePackedSize", [](std::string& b) { PutU32At(b, 0, 0xFFFFFFFFu); }, BPC_ERR_SS_PACK_TOO_BIG},
        CorruptCase{"HugeOriginalSize", [](std::string& b) { PutU32At(b, 4, 0x7FFFFFFFu); },
                    BPC_ERR_SS_ORIGINAL_TOO_BIG},
        CorruptCase{"OriginalSizeTooLarge", [](std::string& b) { PutU32At(b, 4, BPC_GetU32(
                        reinterpret_cast<const uint8_t*>(b.data() + 4)) + 1); }, BPC_ERR_FILE},
        CorruptCase{"OriginalSizeTooSmall", [](std::string& b) { PutU32At(b, 4, 100); }, BPC_ERR_FILE},
        CorruptCase{"ZeroPackedSize", [](std::string& b) { PutU32At(b, 0, 0); }, BPC_ERR_FILE}),
    [](const ::testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

// What the load section asks for, held against a saved header of SCORES with records of 8 bytes
// and a count of 3.
struct BlockCheckCase {
    const char* name;
    const char* tag;
    int32_t record_size;
    int32_t max_count;
    int32_t result;
};

class BlockChecks : public Serialiser, public ::testing::WithParamInterface<BlockCheckCase> {};

TEST_P(BlockChecks, ReadBlockRefusesWhatTheSectionDoesNotExpect) {
    // Static, so the lambda can read it without a capture. The value is assigned on its own line
    // because a static initialiser runs only once and would keep the first case for all later
    // ones.
    static BlockCheckCase c;
    c = GetParam();
    system.Register(
        [] {
            g_system->ReadBlock(c.tag, c.record_size, c.max_count);
            return BPC_Error().GetCurrent();
        },
        [] { return g_system->WriteBlockHeader(8, "SCORES", 3); });
    Save(1000);
    ASSERT_EQ(last, BPC_ERR_OK);
    EXPECT_EQ(Load(1000), c.result);
    // An accepted header's count is the section's to read by; a refused one's never reaches it.
    EXPECT_EQ(system.GetCount(), c.result == BPC_ERR_OK ? 3 : 0);
}

// SCORE is the beginning of SCORES, so a comparison that stopped at the shorter name would let it
// through. A maximum of 3 accepts the count of 3, and 2 does not.
INSTANTIATE_TEST_SUITE_P(Cases, BlockChecks,
                         ::testing::Values(BlockCheckCase{"Matches", "SCORES", 8, 3, BPC_ERR_OK},
                                           BlockCheckCase{"OtherTag", "SCORE", 8, 3, BPC_ERR_SS_CORRUPT_LOAD},
                                           BlockCheckCase{"OtherRecordSize", "SCORES", 4, 3, BPC_ERR_SS_CORRUPT_LOAD},
                                           BlockCheckCase{"TooMany", "SCORES", 8, 2, BPC_ERR_SS_CORRUPT_LOAD}),
                         [](const ::testing::TestParamInfo<BlockCheckCase>& info) {
                             return std::string(info.param.name);
                         });

// A count of -1 passes a test against the maximum of 10, so the lower bound needs a check of its
// own.
TEST_F(Serialiser, NegativeCountIsRefused) {
    system.Register([] { return g_system->ReadBlock("NEG", 4, 10); },
                    [] { return g_system->WriteBlockHeader(4, "NEG", -1); });
    Save(1000);
    EXPECT_EQ(Load(1000), BPC_ERR_SS_CORRUPT_LOAD);
}

TEST_F(Serialiser, ReadsOutOfStepWithTheWritesAreRefused) {
    UseRawSection();
    // 60 + 50 would pass 100, so the pieces land in two chunks, of 60 and 50 bytes.
    g_writes = {std::string(60, 'a'), std::string(50, 'b')};
    Save(100);
    // 70 bytes would run past the first chunk's 60.
    g_reads = {70};
    EXPECT_EQ(Load(100), BPC_ERR_SS_CORRUPT_LOAD);
    // A read as large as the buffer is refused; the load does not report success.
    BPC_Error().ResetForTests();
    g_reads = {100};
    EXPECT_EQ(Load(100), BPC_ERR_END_OF_BUFFER);
    EXPECT_EQ(system.GetLastResult(), BPC_ERR_END_OF_BUFFER);
    // Reading beyond the last chunk finds no chunk.
    BPC_Error().ResetForTests();
    g_reads = {60, 50, 1};
    EXPECT_EQ(Load(100), BPC_ERR_FILE);
    // Reads of nothing never need a chunk.
    BPC_Error().ResetForTests();
    g_reads = {60, 50, 0};
    EXPECT_EQ(Load(100), BPC_ERR_OK);
}

// Calls with proper arguments fail for want of an open file, with a different code for the flush.
// The last two pass null and get the code for that, so the arguments are judged first. Each error
// is reset before the next call, so that every code comes from its own call.
TEST_F(Serialiser, BlockCallsOutsideASaveOrLoadAreRefused) {
    uint8_t data[4] = {};
    EXPECT_EQ(system.WriteBytes(data, 4), BPC_ERR_FILE_NOT_OPEN);
    BPC_Error().ResetForTests();
    EXPECT_EQ(system.ReadBytes(data, 4), BPC_ERR_FILE_NOT_OPEN);
    BPC_Error().ResetForTests();
    EXPECT_EQ(system.FlushChunk(), BPC_ERR_FILE);
    BPC_Error().ResetForTests();
    EXPECT_EQ(system.ReadBytes(nullptr, 4), BPC_ERR_SS_NO_LOAD_BUFFER);
    BPC_Error().ResetForTests();
    EXPECT_EQ(system.ReadBlockHeader(nullptr), BPC_ERR_SS_NO_BLOCK_NAME);
}

TEST_F(Serialiser, WritesSkippedForALingeringFileErrorSpoilTheSave) {
    UseRawSection();
    g_writes = {"abc"};
    folder.Write("game.sav", "old save");
    uint8_t stray[4] = {};
    // Deliberately not reset: the error is still current when the save starts, so the section's
    // writes are skipped. The save then has to fail with this code and not replace the old file
    // with one that lacks data.
    ASSERT_EQ(system.WriteBytes(stray, 4), BPC_ERR_FILE_NOT_OPEN);  // outside any save
    Save(100);
    EXPECT_EQ(last, BPC_ERR_FILE_NOT_OPEN);
    EXPECT_EQ(TestFolder::Read(folder.Path("game.sav")), "old save");
}

TEST_F(Serialiser, BadBlockHeadersSpoilTheSave) {
    struct Case {
        SS_SectionFunction save;
        int32_t result;
    };
    for (const Case& c : {Case{[] { return g_system->WriteBlockHeader(0, "ZERO", 1); }, BPC_ERR_SS_BAD_BLOCK_SIZE},
                          Case{[] { return g_system->WriteBlockHeader(4, nullptr, 1); }, BPC_ERR_SS_NO_BLOCK_NAME}}) {
        BPC_Error().ResetForTests();
        // A new system for each case, so the section of the case before does not run again. The
        // sections work through g_system, which therefore has to follow.
        cSS_System fresh;
        g_system = &fresh;
        folder.Write("game.sav", "old save");
        // Register insists on a load function; nothing is loaded here, so this one only fills the
        // place.
        fresh.Register(RaiseSection, c.save);
        EXPECT_EQ(SaveTo(fresh, folder.Path("game.sav"), 1000), c.result);
        EXPECT_EQ(TestFolder::Read(folder.Path("game.sav")), "old save");
        EXPECT_TRUE(OnlyTheSaveInFolder());
    }
}

TEST_F(Serialiser, SectionsAppendingToTheBufferThemselves) {
    // Appends 30-byte records directly, flushing whenever the next would reach the buffer's end.
    system.Register(
        [] {
            char record[30];
            for (int i = 0; i < 10; ++i) {
                g_system->ReadBytes(record, 30);
                // Checking both ends of the record catches a read that is shifted, not just one
                // from the wrong place altogether.
                if (record[0] != static_cast<char>('A' + i) || record[29] != static_cast<char>('A' + i))
                    return BPC_SETERROR(BPC_ERR_SS_CORRUPT_LOAD);
            }
            return BPC_Error().GetCurrent();
        },
        [] {
            for (int i = 0; i < 10; ++i) {
                // The same rule as for WriteBytes: with 100 bytes, records end at 30, 60 and 90,
                // and a fourth would reach 120, so the chunk is flushed at 90. The flush has to
                // come before GetPosition is used below, because it moves the position.
                if (g_system->GetPosition() + 30 >= g_system->GetBufferSize()) g_system->FlushChunk();
                std::memset(g_system->GetBuffer() + g_system->GetPosition(), 'A' + i, 30);
                // Bytes put into the buffer directly count only once the position has moved past
                // them.
                g_system->Advance(30);
            }
            return BPC_Error().GetCurrent();
        });
    const std::vector<Chunk> chunks = ParseChunks(Save(100));
    ASSERT_EQ(last, BPC_ERR_OK);
    EXPECT_EQ(chunks.size(), 4u);  // 90, 90, 90, 30
    EXPECT_EQ(Load(100), BPC_ERR_OK);
}

}  // namespace

// A section that skips bytes leaves the fill there, never what the caller's buffer or an earlier chunk held;
// neither a save nor a load leaves the game's bytes behind in the caller's buffer.
TEST_F(Serialiser, SkippedBytesHoldTheFillAndNoGameBytesOutliveTheCall) {
    system.Register(
        [] {
            char piece[60];
            // The reads follow the chunks, 60 bytes and then the gap of 20 with the 10 after it; a
            // single read of 90 would cross the boundary.
            g_system->ReadBytes(piece, 60);
            g_system->ReadBytes(piece, 30);
            return BPC_Error().GetCurrent();
        },
        [] {
            std::memset(g_system->GetBuffer(), 'X', 60);
            g_system->Advance(60);
            g_system->FlushChunk();
            g_system->Advance(20);  // a gap where the first chunk's bytes were
            std::memset(g_system->GetBuffer() + g_system->GetPosition(), 'Y', 10);
            g_system->Advance(10);
            return BPC_Error().GetCurrent();
        });
    constexpr int32_t SIZE = 100;
    // Z appears in none of the saved data, so any byte the serialiser left untouched can be told
    // from the fill and from the section's X and Y.
    std::vector<uint8_t> buffer(SIZE, 'Z');
    cBPC_File out;
    ASSERT_EQ(system.Save(&out, folder.Path("gaps.sav").c_str(), buffer.data(), SIZE), BPC_ERR_OK);
    // After a save the whole buffer holds the fill, including the part that no section used.
    EXPECT_EQ(buffer, std::vector<uint8_t>(SIZE, cSS_System::FILL_BYTE));
    const std::vector<Chunk> chunks = ParseChunks(TestFolder::Read(folder.Path("gaps.sav")));
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].data, std::string(60, 'X'));
    EXPECT_EQ(chunks[1].data, std::string(20, static_cast<char>(cSS_System::FILL_BYTE)) + std::string(10, 'Y'));

    std::fill(buffer.begin(), buffer.end(), 'Z');
    cBPC_File in;
    in.Open(folder.Path("gaps.sav").c_str(), BPC_FILE_READ_BINARY);
    ASSERT_EQ(system.Load(&in, folder.Path("gaps.sav").c_str(), buffer.data(), SIZE), BPC_ERR_OK);
    // A load may leave bytes it never used as the caller had them, so Z is allowed here. An X or Y
    // would be saved data left behind.
    for (uint8_t byte : buffer) EXPECT_TRUE(byte == 'Z' || byte == cSS_System::FILL_BYTE) << static_cast<int>(byte);
}

// Chunks of any zlib level, and the stored form, load: saves made at other levels stay readable.
// Reads g_big_pieces pieces of g_piece bytes, then single bytes until a read is refused; counts what it got.
int32_t g_piece = 0;
int32_t g_big_pieces = 0;
// Large pieces read before the first refusal. ReadPieces sets it to zero itself, so it describes
// the latest load only.
int32_t g_pieces = 0;
int32_t g_bytes = 0;
// Single bytes are tried only when all the large pieces arrived, so an early refusal leaves
// g_bytes at zero. The reading ends with a refused read, so a load through this section reports an
// error even when the file is good; the tests look at the counts and at which error it was.
int32_t ReadPieces() {
    std::vector<uint8_t> piece(static_cast<size_t>(g_piece));
    g_pieces = 0;
    while (g_pieces < g_big_pieces && g_system->ReadBytes(piece.data(), g_piece) == BPC_ERR_OK) ++g_pieces;
    g_bytes = 0;
    while (g_pieces == g_big_pieces && g_system->ReadBytes(piece.data(), 1) == BPC_ERR_OK) ++g_bytes;
    return BPC_Error().GetCurrent();
}

TEST_F(Serialiser, ASaveThatUnpacksBeyondTheCapIsRefused) {
    // Chunks of zeros pack a thousandfold: a file of a few hundred kilobytes would fill the cap many times.
    constexpr int32_t CHUNK = 32 << 20;
    constexpr int32_t AT_CAP = static_cast<int32_t>(cSS_System::MAX_UNPACKED_TOTAL / CHUNK);
    // The cap must be a whole number of chunks; otherwise the file would stop short of it and one
    // more byte would not cross it.
    static_assert(cSS_System::MAX_UNPACKED_TOTAL % CHUNK == 0);
    // Builds one chunk by hand, sizes first and zlib data after, because saving this much through
    // the serialiser would need the cap's worth of input.
    const auto pack = [](int32_t original) {
        const std::vector<uint8_t> zeros(static_cast<size_t>(original), 0);
        // compressBound gives the worst-case packed size. compress2 then replaces size with the
        // real one, and the string is cut to it.
        std::string bytes(compressBound(static_cast<uLong>(original)), '\0');
        uLongf size = bytes.size();
        EXPECT_EQ(
            compress2(reinterpret_cast<Bytef*>(bytes.data()), &size, zeros.data(), static_cast<uLong>(original), 9),
            Z_OK);
        bytes.resize(size);
        uint8_t sizes[8];
        BPC_PutU32(sizes, static_cast<uint32_t>(bytes.size()));
        BPC_PutU32(sizes + 4, static_cast<uint32_t>(original));
        return std::string(reinterpret_cast<const char*>(sizes), 8) + bytes;
    };
    const std::string big = pack(CHUNK);
    const std::string one_byte = pack(1);
    std::string at_cap;
    for (int32_t i = 0; i < AT_CAP; ++i) at_cap += big;
    // Confirms that the file stays under 1 MiB, so its size on disk gives no hint of how much it
    // unpacks to.
    ASSERT_LT(at_cap.size(), size_t{1} << 20);

    // A read must be smaller than the work buffer.
    ASSERT_EQ(system.Register(ReadPieces, WriteRaw), BPC_ERR_OK);
    g_piece = CHUNK;
    g_big_pieces = AT_CAP;
    folder.Write("game.sav", at_cap);
    Load(CHUNK + 1);
    EXPECT_EQ(g_pieces, AT_CAP) << "every chunk up to the cap is read";
    // No single byte follows the last chunk, so the error below comes from the file's end and not
    // from the cap.
    EXPECT_EQ(g_bytes, 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_FILE) << "then the file ends";

    BPC_Error().ResetForTests();
    folder.Write("game.sav", at_cap + one_byte);
    EXPECT_EQ(Load(CHUNK + 1), BPC_ERR_SS_ORIGINAL_TOO_BIG);
    EXPECT_EQ(g_pieces, AT_CAP);
    EXPECT_EQ(g_bytes, 0) << "one byte past the cap is refused";

    // The count starts again with each load.
    BPC_Error().ResetForTests();
    // With no large pieces asked for, the first loop is skipped and the lone byte is read at once.
    // It would be refused if the total of the load before still counted.
    g_big_pieces = 0;
    folder.Write("game.sav", one_byte);
    Load(CHUNK + 1);
    EXPECT_EQ(g_bytes, 1);
}

TEST_F(Serialiser, ChunksOfEveryZlibLevelLoad) {
    g_writes = {std::string(3000, 'a'), std::string(500, 'b')};
    g_reads = {3000, 500};
    UseRawSection();
    // Level 0 stores the data unpacked inside the zlib stream, and the default constant leaves the
    // choice to zlib.
    for (int level : {Z_DEFAULT_COMPRESSION, 0, 1, 6, 9}) {
        std::string stream = g_writes[0] + g_writes[1];
        uLongf packed_size = compressBound(static_cast<uLong>(stream.size()));
        // Room for the two sizes and the worst case; the real packed size is known only after
        // packing, so the sizes are filled in later and the unused tail is cut off.
        std::string file(8 + packed_size, '\0');
        auto* p = reinterpret_cast<Bytef*>(file.data());
        ASSERT_EQ(compress2(p + 8, &packed_size, reinterpret_cast<const Bytef*>(stream.data()), stream.size(), level), Z_OK);
        BPC_PutU32(p, static_cast<uint32_t>(packed_size));
        BPC_PutU32(p + 4, static_cast<uint32_t>(stream.size()));
        file.resize(8 + packed_size);
        folder.Write("level.sav", file);
        // ReadRaw appends, so without this the second level would be compared with the pieces of
        // two loads.
        g_read_back.clear();
        EXPECT_EQ(Load(4096, "level.sav"), BPC_ERR_OK) << level;
        EXPECT_EQ(g_read_back, g_writes) << level;
        BPC_Error().ResetForTests();
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
