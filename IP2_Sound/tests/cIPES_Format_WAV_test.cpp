/** @file cIPES_Format_WAV_test.cpp WAV files read chunk by chunk: formats, skipped chunks, refusals, seeded damage. */
#include <gtest/gtest.h>

#include <random>

#include "BPC_Bytes.h"
#include "SoundTestSupport.h"
#include "cIPES_Format_WAV.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Checks the WAV reader on files written to the test folder. A table of well-formed and
// unsupported files is opened both whole and streaming, one good file is damaged at chosen bytes,
// and a seeded loop damages another thousands of times. Each opened reader must describe data that
// lies inside its file, and each refused one must be left empty. The error state outlives a
// reader, so the tests reset it before each expectation that depends on it.
struct WavCase {
    // Shown by SCOPED_TRACE, so a failure names its case.
    const char* what;
    WB_Wav wav;
    int32_t result;
    // The OpenAL format the reader should report, or 0 where OpenAL has none for the layout.
    int32_t al_format;
    // Where the samples should start, counted from the start of the file.
    uint32_t offset;
};

// Takes a copy, changes it and returns it, so a case fits in one expression. A plain function
// pointer accepts only lambdas without captures.
WB_Wav With(WB_Wav wav, void (*change)(WB_Wav&)) {
    change(wav);
    return wav;
}

// Offsets are sums of the parts before the samples: 12 bytes of RIFF header, 8 of fmt chunk
// header, 16 of fmt data and 8 of data chunk header give 44. Two extra fmt bytes make it 46. The
// LIST chunk adds 8 + 4, and the odd junk chunk 8 + 3 plus one pad byte, so the samples start at
// 68. With 24 extra bytes the fmt data is exactly 40, which is still read; 26 make 42, which is
// not.
std::vector<WavCase> Cases() {
    return {
        {"mono 8-bit with an 18-byte fmt chunk", With(MakeWav(11, 1, 8), [](WB_Wav& w) { w.fmt_extra = 2; }),
         BPC_ERR_OK, 0x1100, 12 + 8 + 18 + 8},
        {"mono 16-bit", MakeWav(64, 1, 16), BPC_ERR_OK, 0x1101, 44},
        {"stereo 8-bit", MakeWav(64, 2, 8), BPC_ERR_OK, 0x1102, 44},
        {"stereo 16-bit after a LIST chunk and an odd chunk with its pad byte",
         With(MakeWav(64), [](WB_Wav& w) { w.before_data = {{"LIST", {1, 2, 3, 4}}, {"junk", {9, 9, 9}}}; }),
         BPC_ERR_OK, 0x1103, 36 + 12 + 12 + 8},
        {"extensible", With(MakeWav(64), [](WB_Wav& w) { w.format_tag = 0xFFFE, w.fmt_extra = 24; }), BPC_ERR_OK, 0x1103,
         12 + 8 + 40 + 8},
        {"24-bit has no OpenAL format", MakeWav(60, 1, 24), BPC_ERR_OK, 0, 44},
        {"a fmt chunk over 40 bytes is skipped: no format",
         With(MakeWav(64), [](WB_Wav& w) { w.format_tag = 1, w.fmt_extra = 26; }), BPC_ERR_SOUND, 0, 0},
        {"float samples are not PCM", With(MakeWav(64), [](WB_Wav& w) { w.format_tag = 3; }), BPC_ERR_SOUND, 0, 0},
        {"no samples", MakeWav(0), BPC_ERR_SOUND, 0, 0},
    };
}
}  // namespace

TEST_F(SoundTest, WavFilesGiveTheirFormatAndData) {
    for (const WavCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        BPC_Error().ResetForTests();
        const std::string path = folder.Path("t.wav");
        ASSERT_TRUE(WB_WriteWav(path.c_str(), c.wav));
        // Each file is opened whole (0) and streaming (1); the verdict and the header values must
        // agree, and only the samples in memory differ.
        for (int32_t streaming : {0, 1}) {
            cIPES_Format_WAV reader;
            EXPECT_EQ(reader.Open(path.c_str(), streaming), c.result);
            EXPECT_EQ(reader.IsOpen(), c.result == BPC_ERR_OK);
            if (c.result != BPC_ERR_OK) {
                EXPECT_EQ(reader.GetSize(), 0u) << "a refused reader is reset";
                // The refusal has set an error, which would carry over into the second mode.
                BPC_Error().ResetForTests();
                continue;
            }
            EXPECT_EQ(reader.GetALFormat(), c.al_format);
            EXPECT_EQ(reader.GetChannels(), c.wav.channels);
            EXPECT_EQ(reader.GetRate(), c.wav.rate);
            EXPECT_EQ(reader.GetBits(), c.wav.bits);
            EXPECT_EQ(reader.GetSize(), c.wav.samples.size());
            EXPECT_EQ(reader.GetDataOffset(), c.offset);
            EXPECT_EQ(reader.IsStreaming(), streaming == 1);
            if (streaming) {
                EXPECT_EQ(reader.GetData(), nullptr) << "a stream keeps its samples in the file";
            } else {
                ASSERT_NE(reader.GetData(), nullptr);
                EXPECT_EQ(std::vector<uint8_t>(reader.GetData(), reader.GetData() + reader.GetSize()), c.wav.samples);
            }
        }
    }
}

TEST_F(SoundTest, TheHeaderIsComparedWithoutCaseAndChunkSizesAgainstTheFile) {
    // 44 header bytes and 64 sample bytes, 108 in all. The damages rely on this layout: the fmt
    // size is at 16 and the data size at 40.
    const std::vector<uint8_t> good = WB_BuildWav(MakeWav(64));
    struct Damage {
        const char* what;
        void (*apply)(std::vector<uint8_t>&);
        int32_t result;
    } damages[] = {
        {"lower-case riff and wave", [](std::vector<uint8_t>& b) { b[0] = 'r', b[9] = 'a'; }, BPC_ERR_OK},
        {"not RIFF", [](std::vector<uint8_t>& b) { b[3] = 'X'; }, BPC_ERR_SOUND},
        {"not WAVE", [](std::vector<uint8_t>& b) { b[8] = 'X'; }, BPC_ERR_SOUND},
        {"a data chunk past the end", [](std::vector<uint8_t>& b) { BPC_PutU32(b.data() + 40, 65); }, BPC_ERR_SOUND},
        {"a huge data chunk", [](std::vector<uint8_t>& b) { BPC_PutU32(b.data() + 40, 0xFFFFFFF0u); }, BPC_ERR_SOUND},
        {"a huge fmt chunk", [](std::vector<uint8_t>& b) { BPC_PutU32(b.data() + 16, 0x7FFFFFFFu); }, BPC_ERR_SOUND},
        {"cut in the header", [](std::vector<uint8_t>& b) { b.resize(10); }, BPC_ERR_SOUND},
        {"cut inside the samples", [](std::vector<uint8_t>& b) { b.resize(60); }, BPC_ERR_SOUND},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        BPC_Error().ResetForTests();
        // A fresh copy each time, so damages do not add up.
        std::vector<uint8_t> bytes = good;
        d.apply(bytes);
        const std::string path = folder.Write("d.wav", std::string(bytes.begin(), bytes.end()));
        cIPES_Format_WAV reader;
        EXPECT_EQ(reader.Open(path.c_str(), 0), d.result);
    }
    BPC_Error().ResetForTests();
    cIPES_Format_WAV reader;
    // A file that is not there has its own error, apart from the one for a file that is not a
    // usable WAV.
    EXPECT_EQ(reader.Open(folder.Path("missing.wav").c_str(), 0), BPC_ERR_NO_FILE);
}

TEST_F(SoundTest, ReadersByExtension) {
    // The caller owns the reader that CreateFormat returns. The upper-case extension must be
    // recognised too.
    std::unique_ptr<cIPES_Format> wav(cIPES_Format::CreateFormat("a/b.WAV"));
    EXPECT_NE(wav, nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
    EXPECT_EQ(cIPES_Format::CreateFormat("a.ogg"), nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_SOUND);
    BPC_Error().ResetForTests();
    EXPECT_EQ(cIPES_Format::CreateFormat("wav"), nullptr) << "no extension";
    cIPES_Format_WAV closed;
    BPC_Error().ResetForTests();
    // Reading before a successful Open yields no bytes and sets the sound error.
    EXPECT_EQ(closed.Read(), 0u);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_SOUND);
}

TEST_F(SoundTest, SeededMutationsOfAWavAreRefusedOrWellFormed) {
    WB_Wav wav = MakeWav(301);
    // Three bytes and a pad byte, so this chunk takes 12 bytes and moves the data chunk header to
    // 48.
    wav.before_data = {{"LIST", {1, 2, 3}}};
    const std::vector<uint8_t> good = WB_BuildWav(wav);
    // A fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 random(19700101u);
    int opened = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> bytes = good;
        switch (round % 3) {
            // The new length is below the full one, down to an empty file.
            case 0: bytes.resize(random() % bytes.size()); break;
            case 1:
                // Flips one to four single bits anywhere in the file.
                for (unsigned flips = 1 + random() % 4; flips > 0; --flips) bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
                break;
            default: {  // an oversized size field at a chunk header
                // The size fields of the RIFF header, the fmt chunk, the LIST chunk and the data
                // chunk, in file order.
                static const size_t kSizes[] = {4, 16, 40, 52};
                const size_t at = kSizes[random() % 4];
                // Half the values lie between 0xFFFFFFF0 and 0xFFFFFFFF, where adding an offset
                // wraps in 32 bits; the others are spread over the whole range.
                BPC_PutU32(bytes.data() + at, random() % 2 ? 0xFFFFFFFFu - random() % 16 : static_cast<uint32_t>(random()));
                break;
            }
        }
        const std::string path = folder.Write("m.wav", std::string(bytes.begin(), bytes.end()));
        BPC_Error().ResetForTests();
        cIPES_Format_WAV reader;
        // The mode alternates by two and the damage by three, so within six rounds each kind of
        // damage meets both modes.
        if (reader.Open(path.c_str(), round % 2) == BPC_ERR_OK) {
            ++opened;
            EXPECT_TRUE(reader.IsOpen());
            EXPECT_GT(reader.GetSize(), 0u);
            // Summed in 64 bits, so an oversized value cannot wrap and pass the check.
            EXPECT_LE(uint64_t{reader.GetDataOffset()} + reader.GetSize(), bytes.size());
        } else {
            ++refused;
            EXPECT_FALSE(reader.IsOpen());
            EXPECT_EQ(reader.GetData(), nullptr);
        }
    }
    // Both outcomes must occur, or one branch above would have tested nothing.
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace KT_UNITY_FILE
}  // namespace
