/** @file cBPC_String_test.cpp String operations as tables of cases. */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "cBPC_String.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// A null string has no text pointer, and std::string must not be built from null. The marker also
// keeps a null string apart from an empty one in the comparisons.
std::string Text(const cBPC_String& s) { return s.GetText() ? s.GetText() : "<null>"; }

struct EditCase {
    const char* name;
    const char* input;
    // Makes the change and, in many rows, also checks the return value of the call.
    std::function<void(cBPC_String&)> edit;
    const char* expected;  // nullptr: the string is null
};
}  // namespace

// There are two ways to be empty. Set("") leaves a null text pointer, while the constructor keeps
// a real empty text. Both report IsEmpty and are equal as strings, but a comparison with a char
// pointer tells them apart: the null one equals nullptr and not "".
TEST(String, EmptyAndNullTexts) {
    cBPC_String set;
    set.Set("");
    EXPECT_EQ(set.GetText(), nullptr);
    cBPC_String built("");
    ASSERT_NE(built.GetText(), nullptr);
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_TRUE(built.IsEmpty());
    EXPECT_EQ(built.Length(), 0);
    EXPECT_TRUE(set == built);
    EXPECT_FALSE(set == "");
    EXPECT_TRUE(set == static_cast<const char*>(nullptr));
    EXPECT_FALSE(cBPC_String("a") == static_cast<const char*>(nullptr));
    EXPECT_TRUE(cBPC_String("ab") == "ab");
    EXPECT_TRUE(cBPC_String("ab") != cBPC_String("abc"));
    EXPECT_EQ(cBPC_String().GetAt(0), 0);
    EXPECT_EQ(cBPC_String("xyz").GetAt(2), 'z');
    // Valid positions in "xyz" are 0 to 2; a position on either side of that range gives 0 instead
    // of a read outside the text.
    EXPECT_EQ(cBPC_String("xyz").GetAt(3), 0);
    EXPECT_EQ(cBPC_String("xyz").GetAt(-1), 0);
    // Of the five characters the two spaces are skipped, but the tab counts: a, tab and b make 3.
    EXPECT_EQ(cBPC_String(" a\tb ").CountNonSpace(), 3);
}

TEST(String, Hash) {
    // The running value is multiplied by 128 before the next character is added: "AB" gives 65 *
    // 128 + 66 = 8386. Characters count as signed, so \xff gives -1. Null and empty texts both
    // give 0.
    const struct {
        const char* text;
        int32_t hash;
    } cases[] = {
        {nullptr, 0}, {"", 0}, {"A", 65}, {"AB", 8386}, {"PLAYER", -935959854}, {"\xff", -1},
        // Texts whose running value passes the modulus, above and below zero.
        {"GOALKEEPER", 204507361}, {"COUNTRY", -215507653},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "<null>");
        // The static function and the method must agree for the same text, null included.
        EXPECT_EQ(cBPC_String::Hash(c.text), c.hash);
        EXPECT_EQ(cBPC_String(c.text).Hash(), c.hash);
    }
}

// Two rows hand the string its own buffer: "append self" and "set own tail". The edit must not
// free or overwrite the old text before it has been copied, or these rows would read lost data.
TEST(String, Edits) {
    // Replaced text is not scanned again: "aaaa" with "aa" to "a" makes two replacements and gives
    // "aa", not "a". An edit that leaves nothing gives a null string. Slash conversion also merges
    // runs of separators into one. Where both kinds of separator occur, the backslash decides,
    // even if a slash comes later: "a\b/c" without its file name is "a". A dot in a folder name is
    // not an extension, so "/tmp/t.x/names" gets ".sav" appended.
    const EditCase cases[] = {
        {"replace all overlapping", "aaaa", [](cBPC_String& s) { EXPECT_EQ(s.ReplaceAll("aa", "a"), 2); }, "aa"},
        {"replace all to nothing", "abc", [](cBPC_String& s) { EXPECT_EQ(s.ReplaceAll("abc", ""), 1); }, nullptr},
        {"replace all grows", "a.b.c", [](cBPC_String& s) { EXPECT_EQ(s.ReplaceAll(".", "::"), 2); }, "a::b::c"},
        {"replace all same", "aa", [](cBPC_String& s) { EXPECT_EQ(s.ReplaceAll("a", "a"), 0); }, "aa"},
        {"replace all null to", "aa", [](cBPC_String& s) { EXPECT_EQ(s.ReplaceAll("a", nullptr), 0); }, "aa"},
        {"replace char first only", "a-b-c", [](cBPC_String& s) { EXPECT_TRUE(s.ReplaceChar('-', '+')); }, "a+b-c"},
        {"replace char absent", "abc", [](cBPC_String& s) { EXPECT_FALSE(s.ReplaceChar('x', 'y')); }, "abc"},
        {"forward slashes", "C:\\data\\\\x//y", [](cBPC_String& s) { s.ToForwardSlashes(); }, "C:/data/x/y"},
        {"back slashes", "a//b/c\\\\d", [](cBPC_String& s) { s.ToBackSlashes(); }, "a\\b\\c\\d"},
        {"tabs", "a\tb\t", [](cBPC_String& s) { EXPECT_EQ(s.TabsToSpaces(), 2); }, "a b "},
        {"trim right spaces", "   ", [](cBPC_String& s) { s.TrimRight(); }, nullptr},
        {"trim right mixed", "ab \r\n", [](cBPC_String& s) { s.TrimRight(); }, "ab"},
        {"trim left", "\t x", [](cBPC_String& s) { s.TrimLeft(); }, "x"},
        {"upper ascii", "aBc\xe9", [](cBPC_String& s) { s.MakeUpper(false); }, "ABC\xe9"},
        {"lower ascii", "AbC", [](cBPC_String& s) { s.MakeLower(false); }, "abc"},
        {"append", "ab", [](cBPC_String& s) { s.Append("cd"); s.AppendChar('e'); s.Append(nullptr); }, "abcde"},
        {"append self", "ab", [](cBPC_String& s) { s.AppendString(s); }, "abab"},
        {"set own tail", "abcdef", [](cBPC_String& s) { s.Set(s.GetText() + 3); }, "def"},
        {"set char", "abc", [](cBPC_String& s) { s.SetChar('z'); }, "z"},
        {"strip path backslash last", "a/b\\c", [](cBPC_String& s) { EXPECT_TRUE(s.StripPath()); }, "c"},
        {"strip path slash", "dir/file.txt", [](cBPC_String& s) { s.StripPath(); }, "file.txt"},
        {"strip path trailing sep", "dir/", [](cBPC_String& s) { s.StripPath(); }, "dir/"},
        {"strip file name backslash wins", "a\\b/c", [](cBPC_String& s) { s.StripFileName(); }, "a"},
        {"strip file name slash", "a/b/c", [](cBPC_String& s) { s.StripFileName(); }, "a/b"},
        {"strip file name none", "abc", [](cBPC_String& s) { s.StripFileName(); }, nullptr},
        {"remove extension", "a/b.c.txt", [](cBPC_String& s) { s.RemoveExtension(); }, "a/b.c"},
        {"remove extension folder dot", "/tmp/t.x/file", [](cBPC_String& s) { s.RemoveExtension(); }, "/tmp/t.x/file"},
        {"get extension", "a/b.mss", [](cBPC_String& s) { EXPECT_TRUE(s.GetExtension()); }, "mss"},
        {"get extension none", "file", [](cBPC_String& s) { EXPECT_FALSE(s.GetExtension()); }, nullptr},
        {"get extension last dot", "file.", [](cBPC_String& s) { EXPECT_TRUE(s.GetExtension()); }, "file."},
        {"file title", "x\\y/name.sin", [](cBPC_String& s) { s.GetFileTitle(); }, "name"},
        {"set extension replace", "names.mss", [](cBPC_String& s) { EXPECT_TRUE(s.SetExtension("mso")); }, "names.mso"},
        {"set extension append", "names", [](cBPC_String& s) { s.SetExtension("mso"); }, "names.mso"},
        {"set extension dot backslash", ".\\data\\names", [](cBPC_String& s) { s.SetExtension("mso"); }, ".\\data\\names.mso"},
        {"set extension dot slash", "./data/names", [](cBPC_String& s) { s.SetExtension("mso"); }, "./data/names.mso"},
        {"set extension dotted folder", "/tmp/t.x/names", [](cBPC_String& s) { s.SetExtension("sav"); }, "/tmp/t.x/names.sav"},
        {"set extension empty", "", [](cBPC_String& s) { EXPECT_FALSE(s.SetExtension("mso")); }, nullptr},
        {"keep drive", "C:\\x", [](cBPC_String& s) { EXPECT_TRUE(s.KeepDrive()); }, "C:"},
        {"keep drive none", "/x", [](cBPC_String& s) { EXPECT_FALSE(s.KeepDrive()); }, nullptr},
        {"format", "", [](cBPC_String& s) { EXPECT_EQ(s.Format("%d-%s", 7, "x"), 3); }, "7-x"},
    };
    for (const EditCase& c : cases) {
        // Names the row in a failure message, since all rows share the same check.
        SCOPED_TRACE(c.name);
        cBPC_String s;
        // Set is used and not the constructor, so a row with an empty input starts from a null
        // string.
        s.Set(c.input);
        c.edit(s);
        EXPECT_EQ(Text(s), c.expected ? c.expected : "<null>");
    }
}

// A longer result is cut to 10239 characters. The cut text stays in the string, and the negative
// return value reports that it did not fit.
TEST(String, FormatIsCutAtItsLimit) {
    cBPC_String s;
    EXPECT_LT(s.Format("%s", std::string(20000, 'q').c_str()), 0);
    EXPECT_EQ(s.Length(), 10239);
}

TEST(String, SearchingAndExtracting) {
    const cBPC_String s("one.two\\three.four");
    EXPECT_EQ(s.Find("two"), 4);
    EXPECT_EQ(s.Find("zzz"), -1);
    EXPECT_EQ(s.Find(nullptr), -1);
    EXPECT_EQ(cBPC_String().Find("a"), -1);
    EXPECT_EQ(s.FindChar('.'), 3);
    EXPECT_EQ(s.ReverseFindChar('.'), 13);
    // The last match counts: ".\" stands at 1 and at 4, and the result is 4.
    EXPECT_EQ(cBPC_String("a.\\b.\\c").FindDotBackslash(), 4);
    // The text holds dots and a backslash, but never side by side.
    EXPECT_EQ(s.FindDotBackslash(), -1);
    // A negative count, like one beyond the length, gives the whole text.
    EXPECT_EQ(Text(cBPC_String("abc").Left(-1)), "abc");
    EXPECT_EQ(Text(cBPC_String("abc").Right(100)), "abc");
    EXPECT_EQ(Text(cBPC_String("abc").Left(2)), "ab");
    EXPECT_EQ(Text(cBPC_String("abc").Right(1)), "c");
    EXPECT_EQ(Text(cBPC_String("ab").Concat("cd")), "abcd");

    cBPC_String line;
    // GetLine takes a character position, not a line number. The lines start at 0, 3 and 7, and
    // the text runs up to and including the first line-break character, so the second line keeps
    // its \r but not the \n after it. A start on a line break, as at 2, or past the end gives an
    // empty line.
    const cBPC_String lines("ab\ncd\r\nef");
    lines.GetLine(0, line);
    EXPECT_EQ(Text(line), "ab\n");
    lines.GetLine(3, line);
    EXPECT_EQ(Text(line), "cd\r");
    lines.GetLine(7, line);
    EXPECT_EQ(Text(line), "ef");
    lines.GetLine(2, line);
    EXPECT_TRUE(line.IsEmpty());
    lines.GetLine(99, line);
    EXPECT_TRUE(line.IsEmpty());
    cBPC_String long_line(std::string(5000, 'l').c_str());
    long_line.GetLine(0, line);
    // A line is cut at 4095 characters, even if the text goes on.
    EXPECT_EQ(line.Length(), 4095);
}

TEST(String, CopyTo) {
    char buffer[8];
    // The x filling shows which bytes a copy has written.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(cBPC_String("hello").CopyTo(buffer, -1), 5);
    EXPECT_STREQ(buffer, "hello");
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(cBPC_String("hello").CopyTo(buffer, 3), 3);
    // With a limit of 3 no terminator is added: the fourth byte is still the x from the filling.
    // With -1 above, the whole text and its terminator are written.
    EXPECT_EQ(std::string(buffer, 4), "helx");
    EXPECT_EQ(cBPC_String().CopyTo(buffer, 3), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(cBPC_String("a").CopyTo(nullptr, 3), 0);
}

TEST(String, CaseMapHooks) {
    // The map turns a into Z, which plain ASCII upper-casing would not do, so "ZZb" proves that
    // the map was used. The b stays as it is because the map replaces the ASCII rule and does not
    // add to it.
    cBPC_String::SetCaseMaps([](char c) { return c == 'a' ? 'Z' : c; }, nullptr);
    cBPC_String s("aab");
    s.MakeUpper(true);
    EXPECT_EQ(Text(s), "ZZb");
    s.MakeLower(true);  // no lower map: ASCII
    EXPECT_EQ(Text(s), "zzb");
    // The maps are shared by all strings, so they are removed here; otherwise they would change
    // the results of later tests.
    cBPC_String::SetCaseMaps(nullptr, nullptr);
    char raw[] = "MiXeD";
    EXPECT_STREQ(BPC_StrToLower(raw), "mixed");
    EXPECT_STREQ(BPC_StrToUpper(raw), "MIXED");
    EXPECT_EQ(BPC_StrToUpper(nullptr), nullptr);
}

}  // namespace KT_UNITY_FILE
}  // namespace
