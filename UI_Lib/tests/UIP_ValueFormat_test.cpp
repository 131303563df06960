/** @file UIP_ValueFormat_test.cpp Money texts by language and currency, money steps and the display kinds. */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>

#include "TestFolder.h"
#include "UIP_ValueFormat.h"
#include "cUI_LocaleLink.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Checks the money, rounding and display-kind formatters against exact expected bytes, using a
// replaceable locale. The fixture installs its own locale object as the UI's global link before a
// test and clears the link afterwards. Tests change that object's language, currency, rate or
// words, then call the formatters through small helpers that return the written text. The C
// library's numeric locale is a second shared state: one test switches it to a decimal comma and
// has to put it back.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The numbers a locale link reports as its language. They run from 1 to 6 without gaps, so 0, 7
// and -1 serve as values outside the set.
enum : int32_t { ENGLISH = 1, FRENCH = 2, GERMAN = 3, ITALIAN = 4, SPANISH = 5, RUSSIAN = 6 };

// A locale with texts of its own; duration and date texts say what they were asked.
class FakeLocale : public cUI_LocaleLink {
public:
    int32_t language = ENGLISH;
    // With 1 the expected amounts stay as given; with 2 they are multiplied by the rate.
    int32_t currency = 1;
    // 1.5 is exact in binary, so a dropped fraction in an expected text comes from truncation and
    // not from an inexact rate.
    float rate = 1.5f;
    // Plural unit words sit at 151 to 154 and their singulars four higher, so "days" is 151 and
    // "day" 155. Entries 299 and 300 supply the letters of the short money form, "t" and "M".
    // Tests may erase or change entries, since each test gets a fresh fixture.
    std::map<int32_t, std::string> strings = {{151, "days"},   {152, "weeks"},   {153, "months"}, {154, "years"},
                                              {155, "day"},    {156, "week"},    {157, "month"},  {158, "year"},
                                              {299, "thou"},   {300, "Mill"}};

    int32_t Language() const override { return language; }
    int32_t Currency_Kind() const override { return currency; }
    float Exchange_Rate() const override { return rate; }
    // The pointer returned for a found word belongs to the map entry, so it is good only until a
    // test erases or changes that entry. An unknown index gives the marker text, whose first
    // character is the "*" that the short form then shows.
    const char* Core_String(int32_t index) const override {
        auto it = strings.find(index);
        return it != strings.end() ? it->second.c_str() : "***NOT LOCALISED***";
    }
    void Format_Duration(int32_t minutes, char* buffer, size_t size) const override {
        std::snprintf(buffer, size, "for %d minutes", minutes);
    }
    void Format_Date(int32_t style, int32_t time, char* buffer, size_t size) const override {
        std::snprintf(buffer, size, "date %d of %d", style, time);
    }
};

class ValueFormat : public ::testing::Test {
protected:
    // The link points at a member of the fixture, so TearDown must clear it before the fixture is
    // destroyed, or it would dangle into the next test.
    void SetUp() override { UI_SetLocaleLink(&locale); }
    void TearDown() override { UI_SetLocaleLink(nullptr); }

    // A money argument of 1 asks for the currency sign and conversion, 0 for a plain grouped
    // number.
    std::string Money(int32_t amount, int32_t money) {
        char buffer[64];
        // Filling with 'x' keeps a formatter that writes nothing from passing as one that writes
        // an empty text. The string built on return relies on the formatter ending its text with a
        // zero.
        std::memset(buffer, 'x', sizeof buffer);
        FormatMoneyText(amount, buffer, sizeof buffer, money);
        return buffer;
    }
    std::string Short(int32_t amount) {
        char buffer[64];
        std::memset(buffer, 'x', sizeof buffer);
        FormatMoneyShort(amount, buffer, sizeof buffer);
        return buffer;
    }
    std::string Value(int32_t value, int32_t kind) {
        char buffer[1024];
        std::memset(buffer, 'x', sizeof buffer);
        FormatValueText(buffer, sizeof buffer, value, kind);
        return buffer;
    }

    FakeLocale locale;
};

TEST_F(ValueFormat, MoneyTextsOfEachLanguage) {
    const struct {
        int32_t language;
        int32_t currency;
        int32_t amount;
        int32_t money;
        std::string text;
    } cases[] = {
        {ENGLISH, 1, -2500, 1, "-\xA3" "2,500"},
        {ENGLISH, 1, 999, 1, "\xA3" "999"},
        {ENGLISH, 1, 1000, 1, "\xA3" "1,000"},
        {ENGLISH, 1, 1234567, 1, "\xA3" "1,234,567"},
        {ENGLISH, 1, 1000000000, 1, "\xA3" "1,000,000,000"},
        {ENGLISH, 1, kMax, 1, "\xA3" "2,147,483,647"},
        {ENGLISH, 1, kMin, 1, "-\xA3" "2,147,483,648"},
        {ENGLISH, 1, 1234, 0, "1,234"},
        {ENGLISH, 1, -7, 0, "-7"},
        {ENGLISH, 2, 1001, 1, "\xA3" "1,501"},  // 1,501.5 truncated
        {ENGLISH, 2, -1001, 1, "-\xA3" "1,501"},
        {ENGLISH, 2, 2000000000, 1, "\xA3" "3,000,000,000"},
        {ENGLISH, 2, 1001, 0, "1,001"},  // a plain number is never converted
        {FRENCH, 1, -2500, 1, "-2 500\x80"},
        {FRENCH, 1, 999, 1, "999\x80"},
        {FRENCH, 1, 1234, 0, "1 234"},
        {FRENCH, 1, 1234567, 1, "1 234 567\x80"},
        {FRENCH, 1, 1000000001, 1, "1 000 000 001\x80"},
        {FRENCH, 2, 2000, 1, "3 000\x80"},
        {GERMAN, 1, -2500, 1, "-2.500\x80"},
        {GERMAN, 1, 999, 1, "999\x80"},
        {GERMAN, 1, 1000, 1, "1.000\x80"},
        {GERMAN, 1, 12345678, 1, "12.345.678\x80"},
        {GERMAN, 1, 1500000000, 0, "1.500.000.000"},
        {GERMAN, 2, 1000000, 1, "1.500.000\x80"},
        {ITALIAN, 1, -2500, 1, "-\x80" "2.500"},
        {ITALIAN, 1, 999, 1, "\x80" "999"},
        {ITALIAN, 1, 1234567, 1, "\x80" "1.234.567"},
        {ITALIAN, 1, 2000000000, 1, "\x80" "2.000.000.000"},
        {ITALIAN, 2, 10, 1, "\x80" "15"},
        {SPANISH, 1, -2500, 1, "-2.500\x80"},
        {SPANISH, 1, 5, 1, "5\x80"},
        {SPANISH, 1, 100000, 1, "100.000\x80"},
        {SPANISH, 1, 1000000, 1, "1.000.000\x80"},
        {SPANISH, 1, kMax, 1, "2.147.483.647\x80"},
        {SPANISH, 2, 999, 1, "1.498\x80"},
        {RUSSIAN, 1, -2500, 1, "-\x88" "2 500"},
        {RUSSIAN, 1, 999, 1, "\x88" "999"},
        {RUSSIAN, 1, 7654321, 1, "\x88" "7 654 321"},
        {RUSSIAN, 1, 1000000000, 1, "\x88" "1 000 000 000"},
        {RUSSIAN, 2, -3, 1, "-\x88" "4"},
        {RUSSIAN, 1, 1234, 0, "1 234"},
    };
    for (const auto& c : cases) {
        // Both settings are written for each row because the rows share one locale object.
        locale.language = c.language;
        locale.currency = c.currency;
        EXPECT_EQ(Money(c.amount, c.money), c.text) << c.language << " " << c.amount << " money " << c.money;
    }
}

TEST_F(ValueFormat, ConvertedAmountsBeyond32BitsAreShownWhole) {
    locale.currency = 2;
    locale.rate = 1.5f;
    EXPECT_EQ(Money(kMax, 1), "\xA3" "3,221,225,470");
    EXPECT_EQ(Money(kMin, 1), "-\xA3" "3,221,225,472");
    locale.language = GERMAN;
    EXPECT_EQ(Money(kMin, 1), "-3.221.225.472\x80");
    // The longest text fits the smallest buffer callers are asked to pass.
    EXPECT_LT(Money(kMin, 1).size(), 32u);
}

// With no link, the unit letter and the unit word come from the not-localised marker, while
// duration and date kinds give an empty text. The day count still works: 2880 minutes are 2 days.
TEST_F(ValueFormat, WithoutALinkMoneyIsEnglishAndUnconverted) {
    UI_SetLocaleLink(nullptr);
    EXPECT_EQ(Money(1234567, 1), "\xA3" "1,234,567");
    EXPECT_EQ(Short(1500000), "\xA3" "1.5*");
    EXPECT_EQ(Value(2880, 7), "2 ***NOT LOCALISED***");
    EXPECT_EQ(Value(2880, 6), "");
    EXPECT_EQ(Value(2880, 15), "");
}

TEST_F(ValueFormat, ALanguageOutsideTheSixTakesTheEnglishRow) {
    for (int32_t language : {0, 7, -1}) {
        locale.language = language;
        EXPECT_EQ(Money(-1234, 1), "-\xA3" "1,234") << language;
    }
}

// The byte just past the stated size acts as a guard: it must still be 'x' after each call. The
// full German text is longer than these sizes, so the money form must fill size - 1 characters;
// with size 1 that leaves only the terminator.
TEST_F(ValueFormat, EveryWriteStaysInsideTheBuffer) {
    locale.language = GERMAN;
    char buffer[8];
    for (size_t size : {1u, 2u, 5u}) {
        std::memset(buffer, 'x', sizeof buffer);
        FormatMoneyText(-1234567, buffer, size, 1);
        EXPECT_EQ(std::strlen(buffer), size - 1) << size;
        EXPECT_EQ(buffer[size], 'x') << size;
        std::memset(buffer, 'x', sizeof buffer);
        FormatMoneyShort(1500000, buffer, size);
        EXPECT_EQ(buffer[size], 'x') << size;
        EXPECT_LT(std::strlen(buffer), size);
        std::memset(buffer, 'x', sizeof buffer);
        FormatValueText(buffer, size, 2880, 7);
        EXPECT_EQ(buffer[size], 'x') << size;
        EXPECT_LT(std::strlen(buffer), size);
    }
    // Still holds the last pass of the loop, where size 5 cut "2 days" to four characters and a
    // terminator.
    EXPECT_EQ(std::string(buffer, 4), "2 da");
    // A null buffer or no room writes nothing.
    FormatMoneyText(5, nullptr, 32, 1);
    FormatMoneyShort(5, nullptr, 32);
    FormatValueText(nullptr, 1024, 5, 4);
    std::memset(buffer, 'x', sizeof buffer);
    FormatValueText(buffer, 0, 5, 4);
    FormatMoneyText(5, buffer, 0, 1);
    EXPECT_EQ(buffer[0], 'x');
}

// Rows sit in pairs on either side of a halfway point, which pins down the step in that range. For
// example 5124 falls to 5000 and 5125 rises to 5250, a step of 250, while 22499 and 22500 part at
// a step of 5000. Halves go away from zero, so -50 becomes -100. Results that would not fit are
// held at the int32_t limits, as with kMin + 1.
TEST_F(ValueFormat, RoundingToTheMoneyStep) {
    const struct {
        int32_t amount;
        int32_t rounded;
    } cases[] = {
        {0, 0},
        {49, 0},
        {50, 100},
        {-49, 0},
        {-50, -100},
        {999, 1000},
        {1049, 1000},
        {1050, 1100},
        {4949, 4900},
        {5000, 5000},
        {5124, 5000},
        {5125, 5250},
        {9999, 10000},
        {10000, 10000},
        {10499, 10000},
        {10500, 11000},
        {12499, 12000},
        {12500, 13000},
        {-12500, -13000},
        {20000, 20000},
        {22499, 20000},
        {22500, 25000},
        {104999, 100000},
        {105000, 110000},
        {512499, 500000},
        {512500, 525000},
        {1049999, 1000000},
        {1050000, 1100000},
        {10124999, 10000000},
        {10125000, 10250000},
        {89999999, 90000000},
        {95000000, 95000000},
        {95249999, 95000000},
        {95250000, 95500000},
        {-95250000, -95500000},
        {2147249999, 2147000000},
        {-2147249999, -2147000000},
        {2147250000, kMax},  // 2,147,500,000 does not fit
        {kMax, kMax},
        {kMin + 1, kMin},
        {kMin, kMin},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundToMoneyStep(c.amount), c.rounded) << c.amount;
}

// The unit is chosen before rounding, so 999999 reads 1000.0t and does not move up to 1M. Whole
// multiples drop the decimal, and conversion comes before shortening: 666 at 1.5 is 999 and keeps
// no unit. Negative amounts are neither shortened nor grouped, and their minus follows a leading
// currency sign. The 1050000 row depends on double precision: 1.05 lies just above the half there,
// but just below it in float.
TEST_F(ValueFormat, ShortMoneyByLanguage) {
    const struct {
        int32_t language;
        int32_t currency;
        int32_t amount;
        std::string text;
    } cases[] = {
        {ENGLISH, 1, 1500000, "\xA3" "1.5M"},
        {ENGLISH, 1, 2000000, "\xA3" "2M"},
        {ENGLISH, 1, 999, "\xA3" "999"},
        {ENGLISH, 1, 1000, "\xA3" "1t"},
        {ENGLISH, 1, 1500, "\xA3" "1.5t"},
        {ENGLISH, 1, 999999, "\xA3" "1000.0t"},
        {ENGLISH, 1, 1250000, "\xA3" "1.2M"},  // an exact half rounds to even, as "%.01f" does
        {ENGLISH, 1, 1050000, "\xA3" "1.1M"},
        {ENGLISH, 1, -5000000, "\xA3" "-5000000"},
        {ENGLISH, 1, kMax, "\xA3" "2147.5M"},
        {ENGLISH, 2, 1000000, "\xA3" "1.5M"},
        {ENGLISH, 2, 666, "\xA3" "999"},
        {ENGLISH, 2, kMax, "\xA3" "3221.2M"},
        {FRENCH, 1, 1500000, "1,5M\x80"},  // a decimal comma outside English
        {FRENCH, 1, 3000, "3t\x80"},
        {GERMAN, 1, 2500, "2,5t\x80"},
        {GERMAN, 1, -5, "-5\x80"},
        {GERMAN, 2, 2000000, "3M\x80"},
        {ITALIAN, 1, 7000000, "\x80" "7M"},
        {ITALIAN, 1, 12, "\x80" "12"},
        {SPANISH, 1, 123456, "123,5t\x80"},
        {RUSSIAN, 1, 1100000, "\x88" "1,1M"},
        {ITALIAN, 1, 2500000, "\x80" "2,5M"},
        {RUSSIAN, 1, 500, "\x88" "500"},
    };
    for (const auto& c : cases) {
        locale.language = c.language;
        locale.currency = c.currency;
        EXPECT_EQ(Short(c.amount), c.text) << c.language << " " << c.amount;
    }
    // Only the first letter of the unit words counts; a missing word shows its first character.
    locale.language = ENGLISH;
    locale.currency = 1;
    locale.strings.erase(300);
    EXPECT_EQ(Short(3000000), "\xA3" "3*");
    locale.strings[299] = "";
    EXPECT_EQ(Short(3000), "\xA3" "3");
}

// A C locale whose decimal point is a comma: an installed one, else one compiled into the test's folder.
class CommaLocale {
public:
    // Installed locales are tried first, and LOCPATH is set only if none of them works. On success
    // it stays set until the destructor; on failure it is removed here and active remains false.
    explicit CommaLocale(const TestFolder& folder) {
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "fr_FR.utf8"})
            if (Use(name)) return;
        folder.Write("comma.src",
                     "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                     "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3\nEND LC_NUMERIC\n");
        const std::string command = "localedef -i '" + folder.Path("comma.src") + "' -f ANSI_X3.4-1968 '" +
                                    folder.Path("kt_comma") + "' >/dev/null 2>&1";
        // localedef reports the categories the source leaves out, and still writes the locale.
        const int status = std::system(command.c_str());
        (void)status;
        ::setenv("LOCPATH", folder.Path().c_str(), 1);
        if (!Use("kt_comma")) ::unsetenv("LOCPATH");
    }
    // Puts numeric formatting back to "C", since the setting is process-wide and would change the
    // decimal point in later tests.
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
    }
    bool active = false;

private:
    // A name that can be set is not enough, so a printed 1.5 must really come out as "1,5". If it
    // does not, the numeric locale goes back to "C" before the next candidate is tried.
    bool Use(const char* name) {
        if (std::setlocale(LC_NUMERIC, name) == nullptr) return false;
        char probe[16];
        std::snprintf(probe, sizeof probe, "%.1f", 1.5);
        active = std::string(probe) == "1,5";
        if (!active) std::setlocale(LC_NUMERIC, "C");
        return active;
    }
};

// Under a comma locale, printf-style output of 1.5 is "1,5", so the English text shows that the
// mark follows the UI language and not the C library. The German case checks that a comma already
// there survives as a single comma.
TEST_F(ValueFormat, TheShortFormWritesItsLanguagesMarkWhateverTheCLocale) {
    TestFolder folder;
    // Declared after the folder so that it is destroyed first, while the folder its locale may
    // come from still exists.
    CommaLocale comma(folder);
    if (!comma.active) GTEST_SKIP() << "no locale with a decimal comma could be set";
    EXPECT_EQ(Short(1500000), "\xA3" "1.5M");
    EXPECT_EQ(Value(1500000, 5), "\xA3" "1.5M");
    locale.language = GERMAN;
    EXPECT_EQ(Short(2500), "2,5t\x80");
}

// Kinds 7 to 10 give a count with a unit word and 11 to 14 the bare count, in units of 1440,
// 10080, 43200 and 525600 minutes. Counts are cut, not rounded: 30239 minutes are 2 weeks. One
// takes the singular word, zero the plural. Kinds 15 to 18 differ only in the date style they pass
// to the locale, and kinds outside the known range print the plain number.
TEST_F(ValueFormat, DisplayKinds) {
    locale.language = GERMAN;
    locale.currency = 2;
    // Doubling makes the order of steps visible for kind 5: 1049 is rounded to 1000 and becomes
    // 2t, whereas converting first would give 2098 and show 2,1t. Kind 2 rounds without
    // converting.
    locale.rate = 2.0f;
    const struct {
        int32_t kind;
        int32_t value;
        std::string text;
    } cases[] = {
        {0, 1234567, "1234567"},
        {0, -5, "-5"},
        {1, 1234567, "1.234.567"},
        {1, -1234, "-1.234"},
        {2, 12500, "13.000"},
        {2, -1049, "-1.000"},
        {3, 45, "45%"},
        {3, -3, "-3%"},
        {4, 1234, "2.468\x80"},
        {4, -1000, "-2.000\x80"},
        {5, 1049, "2t\x80"},  // rounded to 1,000 before the conversion
        {5, 1240000, "2,4M\x80"},
        {6, 2880, "for 2880 minutes"},
        {7, 1439, "0 days"},
        {7, 1440, "1 day"},
        {7, 2879, "1 day"},
        {7, 2880, "2 days"},
        {8, 10080, "1 week"},
        {8, 20160, "2 weeks"},
        {9, 43200, "1 month"},
        {9, 129600, "3 months"},
        {10, 525600, "1 year"},
        {10, 1051200, "2 years"},
        {11, 2879, "1"},
        {12, 30239, "2"},
        {13, 86400, "2"},
        {14, 1576799, "2"},
        {15, 1000, "date 19 of 1000"},
        {16, 1000, "date 14 of 1000"},
        {17, 1000, "date 17 of 1000"},
        {18, 1000, "date 15 of 1000"},
        {19, 1234567, "1234567"},
        {-1, 42, "42"},
        {1000, kMin, "-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(Value(c.value, c.kind), c.text) << "kind " << c.kind << " " << c.value;
}

// Singular and plural are looked up separately, so losing "week" spoils the text for one week and
// leaves two weeks intact.
TEST_F(ValueFormat, UnitWordsThatAreMissingSayItIsNotLocalised) {
    locale.strings.erase(156);
    EXPECT_EQ(Value(10080, 8), "1 ***NOT LOCALISED***");
    EXPECT_EQ(Value(20160, 8), "2 weeks");
}
}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
