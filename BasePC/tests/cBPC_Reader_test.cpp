/** @file cBPC_Reader_test.cpp Bounded reader: every kind at the edge of its span, the first failure named, ranges. */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "cBPC_Reader.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Drives cBPC_Reader over small byte arrays and checks the value, the position and the exact
// failure text of each read. A table of Kind entries runs every listed read through the same two
// spans, one that just fits and one a byte short; the other tests cover ranges, floats, counts,
// sub-spans and seeking. A failure sticks to its reader: later reads give zeros and do not move,
// so callers may read a whole record and test IsOK once at the end.
struct Kind {
    const char* name;
    size_t width;
    // Reads one field of the kind and returns it as a number (texts and spans by their first byte).
    std::function<uint64_t(cBPC_Reader&)> read;
};

// Built once, on the first call. Each read must give a non-zero number on success and 0 on
// failure, as the test relies on that to tell them apart. Width is the number of bytes the read
// consumes.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"U8", 1, [](cBPC_Reader& r) { return uint64_t{r.U8("field")}; }},
        {"U16", 2, [](cBPC_Reader& r) { return uint64_t{r.U16("field")}; }},
        {"U32", 4, [](cBPC_Reader& r) { return uint64_t{r.U32("field")}; }},
        {"I32", 4, [](cBPC_Reader& r) { return static_cast<uint64_t>(static_cast<uint32_t>(r.I32("field"))); }},
        {"F32", 4, [](cBPC_Reader& r) { return r.F32("field") == 0.0f ? uint64_t{0} : uint64_t{1}; }},
        {"Text", 5,
         [](cBPC_Reader& r) {
             const std::string t = r.Text("field", 5);
             return t.empty() ? uint64_t{0} : static_cast<uint64_t>(static_cast<uint8_t>(t[0]));
         }},
        {"Bytes", 3,
         [](cBPC_Reader& r) {
             const uint8_t* p = r.Bytes("field", 3);
             return p ? uint64_t{p[0]} : uint64_t{0};
         }},
        {"Skip", 6,
         [](cBPC_Reader& r) {
             r.Skip("field", 6);
             return uint64_t{r.Failed() ? 0u : 1u};
         }},
        {"Sub", 7,
         [](cBPC_Reader& r) {
             cBPC_Reader sub = r.Sub("field", 7);
             return sub.Size() == 7 && sub.IsOK() ? uint64_t{sub.U8("first")} : uint64_t{0};
         }},
    };
    return kinds;
}
}  // namespace

TEST(Reader, EachKindReadsAtTheEdgeOfItsSpanAndFailsOneByteShort) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // Two leading bytes so positions in messages are not all 0.
        std::vector<uint8_t> bytes = {0xEE, 0xEE};
        // Filling from 0x41 upwards keeps each byte non-zero, so a successful read cannot look
        // like a failed one. The text field gets no terminator and must use its full width.
        for (size_t i = 0; i < kind.width; ++i) bytes.push_back(static_cast<uint8_t>(0x41 + i));

        cBPC_Reader exact(bytes.data(), bytes.size());
        exact.Skip("lead", 2);
        EXPECT_NE(kind.read(exact), 0u);
        EXPECT_TRUE(exact.IsOK()) << exact.Why();
        EXPECT_TRUE(exact.AtEnd());

        // The missing byte is still in the vector, so a read past the span would give a non-zero
        // value and be noticed. For U32 the span is 5 bytes: 2 are skipped, 4 needed and 3 left.
        cBPC_Reader shorter(bytes.data(), bytes.size() - 1);
        shorter.Skip("lead", 2);
        EXPECT_EQ(kind.read(shorter), 0u);
        EXPECT_TRUE(shorter.Failed());
        EXPECT_STREQ(shorter.FailedField(), "field");
        EXPECT_EQ(std::string(shorter.Why()), "\"field\" at byte 2: needs " + std::to_string(kind.width) +
                                                  " bytes, " + std::to_string(kind.width - 1) + " left");
        // The failed read leaves the position at the start of the field.
        EXPECT_EQ(shorter.Position(), 2u);
    }
}

TEST(Reader, ValuesAreLittleEndianWhateverTheHost) {
    // In order: 01 02 03 04 is 0x04030201, FE FF FF FF is 0xFFFFFFFE or -2, 00 00 C0 3F is
    // 0x3FC00000 or 1.5, and 34 12 is 0x1234. The text fills the last 4 of 18 bytes.
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 0x34, 0x12,
                             'a',  'b',  0,    'z'};
    cBPC_Reader r(bytes, sizeof bytes);
    EXPECT_EQ(r.U32("a"), 0x04030201u);
    EXPECT_EQ(r.I32("b"), -2);
    EXPECT_EQ(r.F32("c"), 1.5f);
    EXPECT_EQ(r.U16("d"), 0x1234u);
    EXPECT_EQ(r.Text("e", 4), "ab");  // up to the terminator; the byte after it is skipped with the field
    EXPECT_TRUE(r.AtEnd());
    EXPECT_TRUE(r.IsOK());
}

TEST(Reader, FirstFailureIsKeptAndLaterReadsGiveZerosWithoutMoving) {
    const uint8_t bytes[] = {1, 0, 0, 0, 9, 9, 9, 9, 9};
    // The reader is told of 6 of the 9 bytes. The nines beyond would show up as non-zero values if
    // a read passed the end.
    cBPC_Reader r(bytes, 6);
    EXPECT_EQ(r.U32("count"), 1u);
    EXPECT_EQ(r.U32("flags"), 0u);  // 2 bytes left
    EXPECT_EQ(r.U8("kind"), 0u);    // would fit, but the record is already refused
    EXPECT_EQ(r.I32In("range", 0, 0), 0);
    EXPECT_EQ(r.Text("name", 1), "");
    // Starts non-zero to show that a refused copy clears the destination instead of leaving it as
    // it was.
    uint8_t copy[2] = {7, 7};
    r.CopyBytes("copy", copy, sizeof copy);
    EXPECT_EQ(copy[0], 0u);
    EXPECT_EQ(copy[1], 0u);
    // A failure reported by hand does not replace the first one either.
    r.Fail("later", "ignored");
    EXPECT_STREQ(r.FailedField(), "flags");
    EXPECT_STREQ(r.Why(), "\"flags\" at byte 4: needs 4 bytes, 2 left");
    EXPECT_EQ(r.Position(), 4u);
    EXPECT_EQ(r.Remaining(), 2u);

    cBPC_Reader none(nullptr, 100);  // no bytes, whatever size is claimed
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_EQ(none.U8("any"), 0u);
    EXPECT_TRUE(none.Failed());
}

TEST(Reader, RangedValuesAreRefusedOutsideTheirBoundsByName) {
    struct Case {
        int32_t value;
        int32_t lo, hi;
        bool ok;
    };
    // Both bounds belong to the range, so 1 and 18 pass in 1..18 while 0 and 19 do not. The INT32
    // limits check that the comparison does not overflow.
    const Case cases[] = {
        {1, 1, 18, true},    {18, 1, 18, true},  {0, 1, 18, false},    {19, 1, 18, false},
        {-5, -5, -1, true},  {-6, -5, -1, false}, {INT32_MIN, INT32_MIN, 0, true},
        {INT32_MAX, 0, INT32_MAX, true}, {-1, 0, INT32_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        uint8_t bytes[8] = {};
        // The value sits after 4 bytes of padding, so the message must name byte 4 rather than 0.
        BPC_PutI32(bytes + 4, c.value);
        cBPC_Reader r(bytes, sizeof bytes);
        r.Skip("pad", 4);
        const int32_t got = r.I32In("position", c.lo, c.hi);
        EXPECT_EQ(r.IsOK(), c.ok);
        // A refused value reads as 0, which may itself lie outside the range: -6 in -5..-1 gives
        // 0. Callers must check IsOK, not the value.
        EXPECT_EQ(got, c.ok ? c.value : 0);
        if (!c.ok) {
            EXPECT_EQ(std::string(r.Why()), "\"position\" at byte 4: " + std::to_string(c.value) + " is outside " +
                                                std::to_string(c.lo) + ".." + std::to_string(c.hi));
        }
    }

    const uint8_t top[] = {0xFF, 0xFF, 0xFF, 0xFF};
    cBPC_Reader wide(top, sizeof top);
    // The bounds are compared as unsigned, so all bits set is the largest value and not -1.
    EXPECT_EQ(wide.U32In("word", 0, 0xFFFFFFFFu), 0xFFFFFFFFu);
    cBPC_Reader narrow(top, sizeof top);
    EXPECT_EQ(narrow.U32In("word", 0, 0xFFFFFFFEu), 0u);
    EXPECT_STREQ(narrow.Why(), "\"word\" at byte 0: 4294967295 is outside 0..4294967294");
}

TEST(Reader, FloatsThatAreNotFiniteOrOutOfTheirRangeAreRefusedByName) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value;
        bool ranged;  // read with F32In(0..1) rather than F32
        const char* why;  // null when the value is kept
    };
    // NaN and infinities are refused even by the plain F32 read, with the same text whatever their
    // sign. -3.0e38 is large but finite, so it is kept.
    const Case cases[] = {
        {0.25f, false, nullptr},
        {-3.0e38f, false, nullptr},
        {0.0f, true, nullptr},
        {1.0f, true, nullptr},
        {nan, false, "\"time\" at byte 4: NaN is not a number"},
        {-nan, true, "\"time\" at byte 4: NaN is not a number"},
        {inf, false, "\"time\" at byte 4: an infinite value is not a number"},
        {-inf, true, "\"time\" at byte 4: an infinite value is not a number"},
        {1.5f, true, "\"time\" at byte 4: 1.500000 is outside 0.000000..1.000000"},
        {-0.25f, true, "\"time\" at byte 4: -0.250000 is outside 0.000000..1.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        uint8_t bytes[12] = {};
        BPC_PutF32(bytes + 4, c.value);
        // A good value behind the tested one: it reads as 0.5 after a success and as 0 once the
        // reader has failed.
        BPC_PutF32(bytes + 8, 0.5f);
        cBPC_Reader r(bytes, sizeof bytes);
        r.Skip("pad", 4);
        const float got = c.ranged ? r.F32In("time", 0.0f, 1.0f) : r.F32("time");
        const float after = r.F32("after");
        EXPECT_EQ(r.IsOK(), c.why == nullptr);
        if (c.why == nullptr) {
            EXPECT_EQ(got, c.value);
            EXPECT_EQ(after, 0.5f);
        } else {
            EXPECT_EQ(got, 0.0f);
            EXPECT_EQ(after, 0.0f);
            EXPECT_STREQ(r.Why(), c.why);
        }
    }

    // A record laid out by offset reads its floats where they are.
    uint8_t record[16] = {};
    BPC_PutF32(record + 12, 0.75f);
    BPC_PutF32(record + 4, nan);
    cBPC_Reader by_offset(record, sizeof record);
    // Reading at byte 12 succeeds although a NaN lies at byte 4: a field is checked when it is
    // read, in whatever order.
    EXPECT_EQ(by_offset.F32InAt("morale", 12, 0.0f, 1.0f), 0.75f);
    EXPECT_EQ(by_offset.F32At("wear", 4), 0.0f);
    EXPECT_STREQ(by_offset.Why(), "\"wear\" at byte 4: NaN is not a number");
}

TEST(Reader, CountsMustFitTheBytesAfterThem) {
    struct Case {
        uint32_t count;
        size_t each;
        size_t after;  // bytes after the count
        bool ok;
    };
    // Count times size must fit the bytes that follow: 3 * 8 = 24 fits 24 but not 23. 0x80000000 *
    // 2 would wrap to 0 in 32 bits and seem to fit, yet must be refused. A size of 0 needs no
    // bytes, so 5 of them fit into nothing.
    const Case cases[] = {
        {3, 8, 24, true},  {3, 8, 23, false}, {0, 8, 0, true},         {1, 8, 0, false},
        {0xFFFFFFFFu, 0x10000, 64, false},    {0x80000000u, 2, 8, false}, {5, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<uint8_t> bytes(4 + c.after, 0);
        BPC_PutU32(bytes.data(), c.count);
        cBPC_Reader r(bytes.data(), bytes.size());
        const uint32_t got = r.CountOf("entry count", c.each);
        EXPECT_EQ(r.IsOK(), c.ok);
        EXPECT_EQ(got, c.ok ? c.count : 0u);
        if (!c.ok) {
            EXPECT_STREQ(r.FailedField(), "entry count");
            // Searching from position 0 and expecting 0 tests for a prefix; the rest of the
            // message is left open.
            EXPECT_EQ(std::string(r.Why()).rfind("\"entry count\" at byte 0: ", 0), 0u) << r.Why();
        }

        // Holds puts the same question for a count that is already known, measured from the bytes
        // after the skipped count.
        cBPC_Reader h(bytes.data(), bytes.size());
        h.Skip("count", 4);
        EXPECT_EQ(h.Holds("entries", c.count, c.each), c.ok);
    }
}

TEST(Reader, SubSpansAreBoundedAndNumberBytesAsInTheWholeSpan) {
    uint8_t bytes[20] = {};
    // Each byte holds its own offset, so a value read shows where it came from.
    for (uint8_t i = 0; i < 20; ++i) bytes[i] = i;
    cBPC_Reader file(bytes, sizeof bytes);
    file.Skip("header", 4);
    cBPC_Reader record = file.Sub("record", 8);
    // Taking the sub-span moves the parent past it: 4 + 8 = 12.
    EXPECT_EQ(file.Position(), 12u);
    EXPECT_EQ(record.U32("a"), 0x07060504u);
    EXPECT_EQ(record.U32("b"), 0x0B0A0908u);
    EXPECT_EQ(record.U8("past the record"), 0u);  // byte 12 exists in the file, not in the record
    EXPECT_STREQ(record.Why(), "\"past the record\" at byte 12: needs 1 bytes, 0 left");
    EXPECT_TRUE(file.IsOK());  // the record's failure is its own

    cBPC_Reader whole(bytes, sizeof bytes);
    whole.Skip("header", 12);
    // The outer span covers bytes 12 to 19 and the inner one 12 and 13. After one skipped byte the
    // failure is numbered 13, counted from the start of the whole array through both levels.
    cBPC_Reader nested = whole.Sub("outer", 8).Sub("inner", 2);
    nested.Skip("x", 1);
    nested.U16("y");
    EXPECT_STREQ(nested.Why(), "\"y\" at byte 13: needs 2 bytes, 1 left");

    // A sub-span that does not fit fails the parent as well, and the empty reader returned carries
    // the same message.
    cBPC_Reader tooLong = file.Sub("block", 9);  // 8 left
    EXPECT_TRUE(tooLong.Failed());
    EXPECT_EQ(tooLong.Size(), 0u);
    EXPECT_STREQ(tooLong.Why(), file.Why());
    EXPECT_STREQ(file.Why(), "\"block\" at byte 12: needs 9 bytes, 8 left");

    cBPC_Reader seek(bytes, sizeof bytes);
    // Moving to the very end is allowed, and so is moving back. Offset 21 is refused, and the
    // message names the current position, 17, after the byte read at 16.
    seek.Seek("first record", 20);
    EXPECT_TRUE(seek.AtEnd());
    seek.Seek("first record", 16);
    EXPECT_EQ(seek.U8("byte"), 16u);
    seek.Seek("first record", 21);
    EXPECT_STREQ(seek.Why(), "\"first record\" at byte 17: cannot move to offset 21 of 20 bytes");
}

}  // namespace KT_UNITY_FILE
}  // namespace
