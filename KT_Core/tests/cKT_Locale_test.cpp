/** @file cKT_Locale_test.cpp Money, number, ordinal, step, salary, date and duration texts across languages. */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_Time.h"
#include "KT_StringFixtures.h"
#include "cBPC_Error.h"
#include "cKT_Communicator.h"
#include "cKT_Core_Options.h"
#include "cKT_Locale.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace kt_test;

namespace {

// The short month names start at 27 but leave out May, which sits at 344, so June is 31 and
// December 37. The experience bands are scattered as well: band 1 is 140, band 2 is 414, and bands
// 3 to 5 run downwards from 138 to 136.
const std::map<int, std::string> kEnglish = {
    {1, "Monday"}, {2, "Tuesday"}, {3, "Wednesday"}, {4, "Thursday"}, {5, "Friday"}, {6, "Saturday"}, {7, "Sunday"},
    {8, "January"}, {13, "June"}, {19, "December"}, {20, "Mon"}, {25, "Sat"}, {26, "Sun"}, {27, "Jan"}, {31, "Jun"},
    {37, "Dec"}, {344, "May"}, {38, "rd"}, {39, "th"}, {40, "nd"}, {76, "st"}, {151, "days"}, {152, "weeks"},
    {153, "months"}, {154, "years"}, {155, "day"}, {158, "year"}, {196, "million"}, {299, "Kilo"}, {300, "Mega"}, {136, "band5"},
    {137, "band4"}, {138, "band3"}, {140, "band1"}, {141, "band6"}, {414, "band2"}, {159, "none"}};
// The French and Russian tables hold just what Monday 20 June needs. French has a suffix at 39
// although no expected French date shows one, which proves that it is left out on purpose.
const std::map<int, std::string> kFrench = {{1, "lundi"}, {13, "juin"}, {20, "lun"}, {31, "jui"}, {39, "e"}};
const std::map<int, std::string> kRussian = {{1, "Ponedelnik"}, {13, "Iyun"}, {20, "Pn"}, {31, "Iyn"}, {39, "-go"}};

std::vector<std::string> g_prints;
// Null becomes an empty entry, since a std::string can't be built from a null pointer.
void Capture(const char* text) { g_prints.emplace_back(text ? text : ""); }

// Gives each test a locale tied to its own options, plus the year table that date conversions
// need. Speak picks language and currency; reports printed on the way are kept in g_prints.
class Locale : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_EQ(Initialise_Time(), 1);
        g_prints.clear();
        saved_output = BPC_DebugOutput;
        BPC_DebugOutput = Capture;
        locale.money = &options;
    }
    void TearDown() override {
        BPC_DebugOutput = saved_output;
        Free_Year_Table();
    }
    // The language is held twice, in the locale and in the money options, and Format_Money is
    // handed the options separately, so both must change together.
    void Speak(int32_t language, int32_t currency) {
        locale.language = language;
        options.language = language;
        options.currency = currency;
    }
    // Uses whatever language and options Speak set last. The result is copied into a string, so it
    // outlives the local buffer.
    std::string Short(KT_Money amount) {
        char buffer[64];
        locale.Format_Money_Short(buffer, sizeof buffer, amount);
        return buffer;
    }

    cKT_Locale locale;
    KT_MoneyOptions options;
    BPC_OutputFunction saved_output = nullptr;
};

}  // namespace

TEST_F(Locale, MoneyInFullAndAbbreviatedForms) {
    CoreStrings core(kEnglish);
    // The first character is the sign's place, a space or a minus. Abbreviation starts at a
    // million with at most two decimals, cut rather than rounded: 2,345,678 gives 2.34. Ending
    // zeros go, so 2,500,000 gives 2.5, but an inner zero stays in 2.05. INT32_MIN needs care, as
    // its magnitude does not fit in 32 bits.
    const struct {
        int32_t language;
        int32_t currency;
        KT_Money amount;
        int32_t full;
        // Literals are split after a byte such as \xA3 because a hex escape takes in every hex
        // digit that follows. \xA3 is the pound and \x80 the euro in code page 1252; in code page
        // 1251 the euro is \x88.
        const char* expected;
    } cases[] = {
        {1, 1, 1234567, 1, " \xA3" "1,234,567"},
        {1, 1, 0, 1, " \xA3" "0"},
        {1, 1, 99, 1, " \xA3" "99"},
        {1, 1, 100, 1, " \xA3" "100"},
        {1, 1, 1000, 1, " \xA3" "1,000"},
        {1, 1, 1000000000, 1, " \xA3" "1,000,000,000"},
        {1, 1, INT32_MAX, 1, " \xA3" "2,147,483,647"},
        {1, 1, INT32_MIN, 1, "-\xA3" "2,147,483,648"},
        {1, 1, -50, 1, "-\xA3" "50"},
        {3, 2, -50, 1, "-50\x80"},
        {3, 2, 1234567, 1, " 1.234.567\x80"},
        {4, 2, 1234, 1, " \x80" "1.234"},
        {2, 2, 1234, 1, " 1.234\x80"},
        {6, 2, 1234, 1, " \x88 1.234"},
        {6, 1, 500, 1, " \x88 500"},
        // Abbreviated.
        {1, 1, 2500000, 0, " \xA3" "2.5 million"},
        {1, 1, 2000000, 0, " \xA3" "2 million"},
        {1, 1, 2345678, 0, " \xA3" "2.34 million"},
        {1, 1, 2050000, 0, " \xA3" "2.05 million"},
        {1, 1, -2500000, 0, "-\xA3" "2.5 million"},
        {1, 1, 999999, 0, " \xA3" "999,999"},
        {1, 1, 500, 0, " \xA3" "500"},
        {3, 2, 2500000, 0, " 2,5 million \x80"},
        {3, 2, 2000000, 0, " 2 million \x80"},
        {3, 2, 29365000, 0, " 29,36 million \x80"},
        {5, 2, 2050000, 0, " 2,05 million \x80"},
        {4, 2, 3000000, 0, " \x80" "3 million"},
        {2, 2, 2500000, 0, " 2,5 M de \x80"},
        {2, 2, 2345678, 0, " 2,34 M de \x80"},
        {2, 2, 7000000, 0, " 7 M de \x80"},
        {6, 2, 2500000, 0, " \x88 2,5 million"},
        {4, 2, 2500000, 0, " \x80" "2,5 million"},
        {1, 2, 2500000, 0, " \xA3" "2,5 million"},  // euros group by ".": the decimal is ","
        {6, 2, 500, 0, " \x88 500"},
        {6, 1, 500, 0, " \xCC 500"},
        {6, 1, 12000, 0, " \xCC 12,000"},
        // A billion or more is written in full: a decimal among separators could be misread.
        {1, 1, 1500000000, 0, " \xA3" "1,500,000,000"},
        {3, 2, INT32_MIN, 0, "-2.147.483.648\x80"},
    };
    for (const auto& c : cases) {
        Speak(c.language, c.currency);
        EXPECT_EQ(locale.Format_Money(c.amount, options, c.full).c_str(), std::string(c.expected))
            << "language " << c.language << " amount " << c.amount << " full " << c.full;
    }
    // Both currencies are known, so not one row may have printed a report.
    EXPECT_TRUE(g_prints.empty());
}

TEST_F(Locale, MoneyResultsAreTheCallersAndAnUnknownCurrencyTakesPoints) {
    Speak(1, 7);
    // Both results are held at once before either is read: if they shared one buffer, the first
    // would now show the second amount.
    const KT_FormattedText first = locale.Format_Money(1234, options, 1);
    const KT_FormattedText second = locale.Format_Money(5, options, 1);
    EXPECT_STREQ(first.c_str(), " \xA3" "1.234");
    EXPECT_STREQ(second.c_str(), " \xA3" "5");
    // One report per call. The unknown currency does not stop the text: the pound sign stays and
    // the groups are split by points.
    EXPECT_EQ(g_prints, (std::vector<std::string>(2, "Unrecognised currency type - 7")));
}

TEST_F(Locale, ShortMoneyConvertsToEurosAndAbbreviates) {
    // The thousand and million words here are "Kilo" and "Mega", and the short form takes only
    // their first letter.
    CoreStrings core(kEnglish);
    options.euro_factor = 1.5f;
    // Euro rows are multiplied by 1.5 first: 1000 becomes 1500. Thousands lose their fraction,
    // giving "1K", except in Russian, which shows "1,5K". Millions keep one rounded decimal, so
    // the limit 2,147,483,647 reads "2147,5M". Unlike Format_Money, this form has no leading space
    // for the sign.
    const struct {
        int32_t language;
        int32_t currency;
        KT_Money amount;
        const char* expected;
    } cases[] = {
        {1, 1, 999, "\xA3" "999"},
        {1, 1, 1500, "\xA3" "1K"},
        {1, 1, 2000, "\xA3" "2K"},
        {1, 1, 2000000, "\xA3" "2M"},
        {1, 1, 2500000, "\xA3" "2.5M"},
        {6, 1, 1500, "\xCC 1,5K"},
        {6, 1, 2000, "\xCC 2K"},
        {6, 1, 5, "\xCC 5"},
        {3, 2, 100, "150\x80"},
        {3, 2, 1000, "1K\x80"},
        {3, 2, 2000000, "3M\x80"},
        {3, 2, 1000000, "1,5M\x80"},
        {2, 2, 1000000, "1,5M\x80"},
        {5, 2, 1000000, "1,5M\x80"},
        {6, 2, 1000, "\x88 1,5K"},
        {4, 2, 1000000, "\x80" "1,5M"},
        {1, 2, 1000000, "\x80" "1.5M"},
        {3, 2, INT32_MAX, "2147,5M\x80"},  // beyond the range of an amount after conversion: its limit
    };
    for (const auto& c : cases) {
        Speak(c.language, c.currency);
        EXPECT_EQ(Short(c.amount), c.expected) << "language " << c.language << " amount " << c.amount;
    }
    // Without the core's options: pounds, nothing converted.
    locale.money = nullptr;
    // The language is the locale's own field, so it still counts without options; the factor of
    // 1.5 no longer does, and one million stays one million.
    locale.language = 1;
    EXPECT_EQ(Short(1000000), "\xA3" "1M");
    // Room for the currency sign, one digit and the terminator: "1K" loses its letter.
    char tiny[3];
    locale.Format_Money_Short(tiny, sizeof tiny, 1500);
    EXPECT_STREQ(tiny, "\xA3" "1");
}

TEST_F(Locale, NumbersInDigitGroups) {
    // Language 1 groups by commas, while 2 and 7 group by points. A negative number below a
    // thousand is padded to three places, so -5 gives "-  5"; from a thousand on the leading group
    // has no padding, as in "-1,000".
    const struct {
        int32_t locale;
        int32_t value;
        const char* expected;
    } cases[] = {
        {1, 0, "0"},
        {1, 999, "999"},
        {1, 1000, "1,000"},
        {1, 1234567, "1,234,567"},
        {1, 1000000000, "1,000,000,000"},
        {1, INT32_MAX, "2,147,483,647"},
        {2, 1234567, "1.234.567"},
        {7, 1005, "1.005"},
        {1, -5, "-  5"},
        {1, -999, "-999"},
        {1, -1000, "-1,000"},
        {1, INT32_MIN, "-2,147,483,648"},
    };
    for (const auto& c : cases) EXPECT_STREQ(Format_Number(c.locale, c.value).c_str(), c.expected) << c.value;
    // Checked before the unknown languages below add their reports.
    EXPECT_TRUE(g_prints.empty());
    // An unknown language still gives a usable number, grouped by points, and prints one report. 0
    // and 9 lie on either side of the known values.
    EXPECT_STREQ(Format_Number(9, 1000).c_str(), "1.000");
    EXPECT_STREQ(Format_Number(0, 1000).c_str(), "1.000");
    EXPECT_EQ(g_prints, (std::vector<std::string>{"Unrecognised locale type - 9", "Unrecognised locale type - 0"}));
}

TEST_F(Locale, OrdinalSuffixes) {
    CoreStrings core(kEnglish);
    // The last digit decides, except that 11, 12 and 13 take "th", also within a larger number
    // such as 111. The sign is ignored, so -21 goes like 21. INT32_MIN ends in 48 and takes "th",
    // though its magnitude does not fit in the type.
    const struct {
        int32_t n;
        const char* suffix;
    } cases[] = {{1, "st"},   {2, "nd"},   {3, "rd"},   {4, "th"},    {0, "th"},   {10, "th"},
                 {11, "th"},  {12, "th"},  {13, "th"},  {21, "st"},   {22, "nd"},  {23, "rd"},
                 {102, "nd"}, {111, "th"}, {113, "th"}, {1001, "st"}, {-21, "st"}, {INT32_MIN, "th"}};
    for (const auto& c : cases) {
        char buffer[16];
        Ordinal_Suffix(c.n, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.suffix) << c.n;
    }
    // A buffer of two bytes holds one letter and the terminator.
    char one[2];
    Ordinal_Suffix(2, one, sizeof one);
    EXPECT_STREQ(one, "n");
}

TEST_F(Locale, MoneyStepsByBand) {
    // Each band is tested at its first and last amount: 4999 still steps by 250 and 5000 already
    // by 1000. The top band ends just below INT32_MAX, where the step is 0, as it is for negative
    // amounts.
    const struct {
        KT_Money amount;
        int32_t step;
    } cases[] = {{0, 250},           {4999, 250},       {5000, 1000},       {49999, 1000},    {50000, 2500},
                 {74999, 2500},      {75000, 5000},     {99999, 5000},      {100000, 10000},  {499999, 10000},
                 {500000, 25000},    {999999, 25000},   {1000000, 100000},  {9999999, 100000}, {10000000, 250000},
                 {INT32_MAX - 1, 250000}, {INT32_MAX, 0}, {-1, 0},          {INT32_MIN, 0}};
    for (const auto& c : cases) EXPECT_EQ(Money_Step_For(c.amount), c.step) << c.amount;
}

TEST_F(Locale, SalariesBetweenPeriods) {
    // Periods are 0 week, 1 month and 2 year, at 4 weeks a month, 12 months a year and 52 weeks a
    // year. Going through months therefore differs: 100 a week is 5200 a year directly, but 400 x
    // 12 = 4800 by way of the month. Division drops the rest: 5251 / 52 gives 100. An unknown
    // period on either side gives 0, and overflow stops at the limit of the type.
    const struct {
        int32_t from;
        KT_Money amount;
        int32_t to;
        KT_Money expected;
    } cases[] = {
        {0, 100, 1, 400},    {0, 100, 2, 5200},    {1, 400, 0, 100},  {1, 403, 0, 100},
        {1, 100, 2, 1200},   {2, 5200, 0, 100},    {2, 5251, 0, 100}, {2, 1200, 1, 100},
        {1, 5, 1, 5},        {0, -100, 1, -400},   {3, 100, 0, 0},    {0, 100, 3, 0},
        {-1, 100, 0, 0},     {0, INT32_MAX, 2, INT32_MAX}, {0, INT32_MIN, 1, INT32_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Convert_Salary(c.from, c.amount, c.to), c.expected) << c.from << " " << c.amount << " " << c.to;
}

TEST_F(Locale, CoreStringLookupsByKind) {
    CoreStrings core(kEnglish);
    // Bands 0 and 7 lie outside the real range of 1 to 6 and read "none".
    const char* bands[] = {"none", "band1", "band2", "band3", "band4", "band5", "band6", "none"};
    for (int32_t band = 0; band <= 7; ++band) EXPECT_STREQ(Experience_Band_Name(band), bands[band]) << band;
    EXPECT_STREQ(Experience_Band_Name(-1), "none");
    // Kinds count from Sunday as 0, while the table starts with Monday at 1 and holds Sunday at 7,
    // so kind 0 needs its own mapping.
    EXPECT_STREQ(Get_Core_String_By_Kind(0), "Sunday");
    EXPECT_STREQ(Get_Core_String_By_Kind(1), "Monday");
    EXPECT_STREQ(Get_Core_String_By_Kind(6), "Saturday");
    EXPECT_STREQ(Get_Core_String_By_Kind(7), "");
    EXPECT_STREQ(Get_Core_String_By_Kind(-1), "");
    EXPECT_STREQ(Get_Month_Name(1), "January");
    // Months count from 1 and start at entry 8, so month 12 reads entry 19. 0 and 13 must give an
    // empty text, not a neighbouring entry.
    EXPECT_STREQ(Get_Month_Name(12), "December");
    EXPECT_STREQ(Get_Month_Name(0), "");
    EXPECT_STREQ(Get_Month_Name(13), "");

    // The table is taken away for two lookups to show that they return a marker text instead of
    // reading through a null pointer. It is put back before core goes out of scope.
    cKT_Strings* table = KT_CoreStrings;
    KT_CoreStrings = nullptr;
    EXPECT_STREQ(Experience_Band_Name(1), "***NOT LOCALISED***");
    EXPECT_STREQ(Get_Month_Name(6), "***NOT LOCALISED***");
    KT_CoreStrings = table;
}

TEST_F(Locale, EveryDateStyleInEnglishFrenchAndRussian) {
    const BPC_PackedTime date = Make_Packed_Time(20, 6, 2011, 14, 5);  // a Monday
    // The same moment in both forms, since Format_Date accepts a packed date beside the game time.
    const KT_GameTime time = Recompose_Time(&date);
    // Style 14 uses hyphens in Russian and slashes elsewhere, and so does style 19 with its
    // two-digit year. French never adds a suffix to the day, and Russian leaves it out in style
    // 17. The styles outside the range, 21 and -1, give the same text as style 4.
    const struct {
        int32_t style;
        const char* english;
        const char* french;
        const char* russian;
    } cases[] = {
        {0, "20/06/2011", "20/06/2011", "20/06/2011"},
        {1, "Monday 20th June", "lundi 20 juin", "Ponedelnik 20-go Iyun"},
        {2, "14:05", "14:05", "14:05"},
        {3, "20/06/2011 14:05", "20/06/2011 14:05", "20/06/2011 14:05"},
        {4, "Monday 20th June 14:05", "lundi 20 juin 14:05", "Ponedelnik 20-go Iyun 14:05"},
        {5, "Mon 20th Jun 14:05", "lun 20 jui 14:05", "Pn 20-go Iyn 14:05"},
        {6, "Mon 20th Jun 2011 14:05", "lun 20 jui 2011 14:05", "Pn 20-go Iyn 2011 14:05"},
        {7, "Monday 20th June 2011", "lundi 20 juin 2011", "Ponedelnik 20-go Iyun 2011"},
        {8, "June 2011", "juin 2011", "Iyun 2011"},
        {9, "Mon 20th Jun 2011", "lun 20 jui 2011", "Pn 20-go Iyn 2011"},
        {10, "Mon 20th Jun", "lun 20 jui", "Pn 20-go Iyn"},
        {11, "June", "juin", "Iyun"},
        {12, "Jun 20, 11", "jui 20, 11", "Iyn 20, 11"},
        {13, "Mon Jun 20, 11", "lun jui 20, 11", "Pn Iyn 20, 11"},
        {14, "20/06/2011", "20/06/2011", "20-06-2011"},
        {15, "Mon. 20.Jun.2011", "lun. 20.jui.2011", "Pn. 20.Iyn.2011"},
        {16, "Mon.20.Jun.2011 (14:05)", "lun.20.jui.2011 (14:05)", "Pn.20.Iyn.2011 (14:05)"},
        {17, "Jun 20th", "jui 20", "Iyn 20"},
        {18, "20 Jun 2011", "20 jui 2011", "20 Iyn 2011"},
        {19, "20/06/11", "20/06/11", "20-06-11"},
        {20, "Jun", "jui", "Iyn"},
        {21, "Monday 20th June 14:05", "lundi 20 juin 14:05", "Ponedelnik 20-go Iyun 14:05"},
        {-1, "Monday 20th June 14:05", "lundi 20 juin 14:05", "Ponedelnik 20-go Iyun 14:05"},
    };
    const struct {
        int32_t language;
        const std::map<int, std::string>* texts;
    } languages[] = {{1, &kEnglish}, {2, &kFrench}, {6, &kRussian}};
    for (const auto& language : languages) {
        // A new table for each pass, so the names of one language can't show up in the next.
        CoreStrings core(*language.texts);
        Speak(language.language, language.language == 1 ? 1 : 2);
        for (const auto& c : cases) {
            const char* expected = language.language == 1 ? c.english : language.language == 2 ? c.french : c.russian;
            char from_time[64];
            char from_packed[64];
            // With a null packed date the parts are worked out from the game time; the call below
            // passes them in. Both ways have to give the same text.
            EXPECT_EQ(locale.Format_Date(c.style, time, nullptr, from_time, sizeof from_time), 1);
            locale.Format_Date(c.style, time, &date, from_packed, sizeof from_packed);
            EXPECT_STREQ(from_time, expected) << "language " << language.language << " style " << c.style;
            EXPECT_STREQ(from_packed, expected) << "language " << language.language << " style " << c.style;
        }
    }
}

TEST_F(Locale, DaySuffixesInDatesAndCutTexts) {
    CoreStrings core(kEnglish);
    Speak(1, 1);
    // Days 11 to 13 take "th" although they end in 1 to 3, while 21 to 23 and 31 follow their last
    // digit.
    const struct {
        uint32_t day;
        const char* expected;
    } cases[] = {{1, "Jan 1st"},   {2, "Jan 2nd"},   {3, "Jan 3rd"},   {4, "Jan 4th"},   {11, "Jan 11th"},
                 {12, "Jan 12th"}, {13, "Jan 13th"}, {21, "Jan 21st"}, {22, "Jan 22nd"}, {23, "Jan 23rd"},
                 {30, "Jan 30th"}, {31, "Jan 31st"}};
    for (const auto& c : cases) {
        const BPC_PackedTime date = Make_Packed_Time(c.day, 1, 2012);
        char buffer[32];
        locale.Format_Date(17, Recompose_Time(&date), &date, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.expected);
    }
    const BPC_PackedTime date = Make_Packed_Time(20, 6, 2011, 14, 5);
    char cut[8];
    // Seven characters and the terminator fit, so the cut falls just before the day number.
    locale.Format_Date(4, Recompose_Time(&date), nullptr, cut, sizeof cut);
    EXPECT_STREQ(cut, "Monday ");
    // A date never set names no month.
    char unset[32];
    const BPC_PackedTime never = 0;
    // The packed date is the one used here: its month is 0, which has no name.
    locale.Format_Date(11, 0, &never, unset, sizeof unset);
    EXPECT_STREQ(unset, "");
}

TEST_F(Locale, DurationsInTheLargestFittingUnit) {
    CoreStrings core(kEnglish);
    const KT_GameTime day = KT_MINUTES_PER_DAY;
    // Weeks begin at 14 days, months at 56 and years at 336. A month counts as 28 days and a year
    // as twelve of those, always rounded down: 335 / 28 gives 11 months, and 336 is the first full
    // year. UINT32_MAX minutes are 2,982,616 days, and divided by 336 that is 8876 years. Because
    // of these limits the rows go from 13 days to 2 weeks and from 7 weeks to 2 months.
    const struct {
        KT_GameTime minutes;
        const char* expected;
    } cases[] = {
        {0, "0 days"},           {day, "1 day"},                   {13 * day + 23 * 60, "13 days"}, {14 * day, "2 weeks"},
        {49 * day, "7 weeks"},   {55 * day, "7 weeks"},           {56 * day, "2 months"},
        {335 * day, "11 months"}, {336 * day, "1 year"},          {UINT32_MAX, "8876 years"},
    };
    for (const auto& c : cases) {
        char buffer[32];
        locale.Format_Duration(c.minutes, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.expected) << c.minutes;
    }
}

// The word after a count: the singular after one (and none, in French), Russian's own three forms.
TEST_F(Locale, CountWordsFollowEachLanguagesGrammar) {
    // Three runs in the order day, week, month, year: the plural from 151, the singular from 155
    // and Russian's form after two from 438. The unit number is the offset into each, so unit 3
    // reads 154, 158 or 441.
    CoreStrings core({{151, "days"}, {152, "weeks"}, {153, "months"}, {154, "years"}, {155, "day"}, {156, "week"},
                      {157, "month"}, {158, "year"}, {438, "days2"}, {439, "weeks2"}, {440, "months2"},
                      {441, "years2"}},
                     560);
    // Without a loaded table each row below would fail for the same reason, so the test stops
    // here.
    ASSERT_TRUE(core.loaded);
    // Russian goes by the last digit: 1, 21 and 101 take the singular, 2 to 4 and 22 the second
    // form, and the others the plural. 11 to 14 and 111 are exceptions and take the plural too.
    // English ignores the sign, so -1 is singular, and French counts 0 as singular.
    const struct {
        int32_t language;
        int64_t count;
        int32_t unit;
        const char* expected;
    } cases[] = {
        {1, 1, 0, "day"},    {1, 0, 0, "days"},    {1, 2, 1, "weeks"},   {1, 21, 3, "years"},  {1, -1, 2, "month"},
        {2, 0, 0, "day"},    {2, 1, 3, "year"},    {2, 2, 0, "days"},    {3, 1, 1, "week"},    {3, 3, 1, "weeks"},
        {4, 1, 2, "month"},  {5, 1, 0, "day"},     {5, 11, 0, "days"},   {6, 1, 0, "day"},     {6, 21, 3, "year"},
        {6, 101, 3, "year"}, {6, 11, 0, "days"},   {6, 2, 1, "weeks2"},  {6, 4, 2, "months2"}, {6, 22, 3, "years2"},
        {6, 12, 0, "days"},  {6, 14, 3, "years"},  {6, 5, 0, "days"},    {6, 0, 0, "days"},    {6, 111, 3, "years"},
        {6, 3, 9, "days2"},  // an unknown unit is taken as days
    };
    for (const auto& c : cases) {
        locale.language = c.language;
        EXPECT_STREQ(locale.Unit_Word(c.count, c.unit), c.expected) << c.language << ": " << c.count << " " << c.unit;
    }
    // The lengths of time take the same words.
    const KT_GameTime day = KT_MINUTES_PER_DAY;
    // The number and its word come from the same rounded count: 21 days are 3 weeks, which in
    // Russian takes the form for 2 to 4. 365 days are more than a year of 336 and read "1 year";
    // seven times that is 2555 / 336, or 7 years.
    const struct {
        int32_t language;
        KT_GameTime minutes;
        const char* expected;
    } lengths[] = {{6, day, "1 day"},          {6, 3 * day, "3 days2"},     {6, 5 * day, "5 days"},
                   {6, 11 * day, "11 days"},   {6, 21 * day, "3 weeks2"},   {6, 56 * day, "2 months2"},
                   {6, 365 * day, "1 year"},   {6, 5 * 365 * day, "5 years"}, {2, 0, "0 day"},
                   {3, day, "1 day"},          {3, 7 * 365 * day, "7 years"}};
    for (const auto& c : lengths) {
        locale.language = c.language;
        char text[32];
        locale.Format_Duration(c.minutes, text, sizeof text);
        EXPECT_STREQ(text, c.expected) << c.language << ": " << c.minutes;
    }
}

// Each language the game starts in, through the options start-up hands over: its money, dates, lengths of time
// and conversation files. The names are the table's, tagged by language, as the world's text tables give them.
TEST_F(Locale, EachRunningLanguageFollowsTheCoresOptions) {
    const BPC_PackedTime date = Make_Packed_Time(20, 6, 2011, 14, 5);  // a Monday
    const KT_GameTime time = Recompose_Time(&date);
    const KT_GameTime day = KT_MINUTES_PER_DAY;
    // Expected texts carry the language's tag, as in "W1fr 20 M6fr", so a text taken from the
    // wrong entry shows at once: capital W1 and M6 are the full names, small w1 and s6 the short
    // ones.
    const struct {
        int32_t language;
        const char* tag;
        const char* style_1;
        const char* style_14;
        const char* style_15;
        const char* style_17;
        const char* full;       // 1,234,567 in full
        const char* abridged;   // 2,500,000 abbreviated
        const char* short_form; // 1,000 pounds in a list, in euros at 1.5 outside English
        const char* negative;   // -50 in full
        const char* script;
    } cases[] = {
        {1, "en", "W1en 20th M6en", "20/06/2011", "w1en. 20.s6en.2011", "s6en 20th", " \xA3" "1,234,567",
         " \xA3" "2.5 Men", "\xA3" "1K", "-\xA3" "50", "/w/scripts/00000008.esc"},
        {2, "fr", "W1fr 20 M6fr", "20/06/2011", "w1fr. 20.s6fr.2011", "s6fr 20", " 1.234.567\x80", " 2,5 M de \x80",
         "1K\x80", "-50\x80", "/w/scripts/00000008.fsc"},
        {3, "de", "W1de 20th M6de", "20/06/2011", "w1de. 20.s6de.2011", "s6de 20th", " 1.234.567\x80",
         " 2,5 Mde \x80", "1K\x80", "-50\x80", "/w/scripts/00000008.gsc"},
        {4, "it", "W1it 20th M6it", "20/06/2011", "w1it. 20.s6it.2011", "s6it 20th", " \x80" "1.234.567",
         " \x80" "2,5 Mit", "\x80" "1K", "-\x80" "50", "/w/scripts/00000008.isc"},
        {5, "es", "W1es 20th M6es", "20/06/2011", "w1es. 20.s6es.2011", "s6es 20th", " 1.234.567\x80",
         " 2,5 Mes \x80", "1K\x80", "-50\x80", "/w/scripts/00000008.ssc"},
        {6, "ru", "W1ru 20th M6ru", "20-06-2011", "w1ru. 20.s6ru.2011", "s6ru 20", " \x88 1.234.567",
         " \x88 2,5 Mru", "\x88 1,5K", "-\x88 50", "/w/scripts/00000008.rsc"},
    };
    for (const auto& c : cases) {
        const std::string t = c.tag;
        // "1d" is the singular day at 155 and "2w" the Russian week form at 439; their different
        // first characters show which entry was chosen.
        CoreStrings core({{1, "W1" + t}, {20, "w1" + t}, {13, "M6" + t}, {31, "s6" + t}, {39, "th"},
                          {151, "d" + t}, {152, "w" + t}, {155, "1d" + t}, {439, "2w" + t}, {196, "M" + t},
                          {299, "K"}, {300, "M"}},
                         560);
        ASSERT_TRUE(core.loaded);
        // Declared before the locale that follows it, so it is destroyed after it.
        cKT_Core_Options given;
        given.language = c.language;
        // English runs in pounds, every other language here in euros; this also decides how the
        // digit groups are split.
        given.currency = c.language == KT_LANGUAGE_ENGLISH ? KT_CURRENCY_POUNDS : KT_CURRENCY_EUROS;
        cKT_Locale running;
        // Follow takes over both the language and the money options, so neither field is set by
        // hand as in the tests above.
        running.Follow(given);
        // The pointer is dereferenced in the money checks below, so a null must end the test
        // first.
        ASSERT_NE(running.money, nullptr);
        EXPECT_EQ(running.language, c.language);

        const struct {
            int32_t style;
            const char* expected;
        } dates[] = {{1, c.style_1}, {14, c.style_14}, {15, c.style_15}, {17, c.style_17}};
        for (const auto& d : dates) {
            char text[64];
            running.Format_Date(d.style, time, nullptr, text, sizeof text);
            EXPECT_STREQ(text, d.expected) << c.tag << " style " << d.style;
        }
        EXPECT_STREQ(running.Format_Money(1234567, *running.money, 1).c_str(), c.full) << c.tag;
        EXPECT_STREQ(running.Format_Money(2500000, *running.money, 0).c_str(), c.abridged) << c.tag;
        EXPECT_STREQ(running.Format_Money(-50, *running.money, 1).c_str(), c.negative) << c.tag;
        char text[64];
        // Outside English 1000 x 1.5 = 1500, which is cut to "1K"; Russian keeps the decimal and
        // shows "1,5K".
        running.Format_Money_Short(text, sizeof text, 1000);
        EXPECT_STREQ(text, c.short_form) << c.tag;
        running.Format_Duration(day, text, sizeof text);
        EXPECT_EQ(std::string(text), "1 1d" + t);
        running.Format_Duration(14 * day, text, sizeof text);
        // Two is the smallest count that separates Russian's second form from the plural, and 14
        // days is the shortest length shown in weeks.
        EXPECT_EQ(std::string(text), (t == "ru" ? "2 2w" : "2 w") + t) << "Russian's own form after two";
        // The number in the file name is one higher than the number passed, padded to eight
        // digits: 7 gives 00000008. The language sets the first letter of the extension.
        EXPECT_EQ(cKT_Communicator::Script_Path("/w", running.language, 7), c.script) << c.tag;
    }
}

// Each world's own core texts, as the build wrote them: the dates of each style, money and lengths of time read
// as each language's game shows them.
TEST_F(Locale, EachWorldsOwnTextsWordDatesMoneyAndLengthsOfTime) {
    const BPC_PackedTime monday = Make_Packed_Time(20, 6, 2011, 14, 5);
    const BPC_PackedTime august = Make_Packed_Time(1, 8, 2011, 9, 0);     // a Monday
    const BPC_PackedTime christmas = Make_Packed_Time(25, 12, 2011, 9, 0);  // a Sunday
    const BPC_PackedTime february = Make_Packed_Time(3, 2, 2012, 9, 0);
    // The day suffix comes from each world's own table: a full stop in German, \xBA in Italian and
    // Spanish, and \xE9 after a hyphen in Russian. French has none, even on the first of the
    // month. The February and August dates bring in accented names and a day of one digit.
    const struct {
        int32_t language;
        const char* folder;
        struct {
            BPC_PackedTime date;
            int32_t style;
            const char* expected;
        } dates[7];
        const char* full;         // 1,234,567 in full
        const char* abridged;     // 2,500,000 abbreviated
        const char* negative;     // -1,234,567 in full
        const char* thousand;     // 1,000 pounds in a list, in euros at the options' rate
        const char* two_million;  // 2,000,000 pounds in a list
        const char* day;          // the lengths of a day, two weeks and sixty days
        const char* two_weeks;
        const char* sixty_days;
    } cases[] = {
        {KT_LANGUAGE_FRENCH, "french",
         {{monday, 1, "Lundi 20 juin"}, {august, 1, "Lundi 1 ao\xFBt"}, {monday, 14, "20/06/2011"},
          {monday, 15, "Lun. 20.juin.2011"}, {christmas, 15, "Dim. 25.d\xE9" "c.2011"}, {monday, 17, "juin 20"},
          {february, 17, "f\xE9vr 3"}},
         " 1.234.567\x80", " 2,5 M de \x80", "-1.234.567\x80", "1K\x80", "3M\x80", "1 jour", "2 semaines", "2 mois"},
        {KT_LANGUAGE_GERMAN, "german",
         {{monday, 1, "Montag 20. Juni"}, {august, 1, "Montag 1. August"}, {monday, 14, "20/06/2011"},
          {monday, 15, "Mo. 20.Jun.2011"}, {christmas, 15, "So. 25.Dez.2011"}, {monday, 17, "Jun 20."},
          {february, 17, "Feb 3."}},
         " 1.234.567\x80", " 2,5 Mio. \x80", "-1.234.567\x80", "1T\x80", "3M\x80", "1 Tag", "2 Wochen", "2 Monate"},
        {KT_LANGUAGE_ITALIAN, "italian",
         {{monday, 1, "luned\xEC 20\xBA giugno"}, {august, 1, "luned\xEC 1\xBA agosto"}, {monday, 14, "20/06/2011"},
          {monday, 15, "lun. 20.giu.2011"}, {christmas, 15, "dom. 25.dic.2011"}, {monday, 17, "giu 20\xBA"},
          {february, 17, "feb 3\xBA"}},
         " \x80" "1.234.567", " \x80" "2,5 milioni", "-\x80" "1.234.567", "\x80" "1K", "\x80" "3M", "1 giorno",
         "2 settimane", "2 mesi"},
        {KT_LANGUAGE_SPANISH, "spanish",
         {{monday, 1, "lunes 20\xBA junio"}, {august, 1, "lunes 1\xBA agosto"}, {monday, 14, "20/06/2011"},
          {monday, 15, "lun. 20.jun.2011"}, {christmas, 15, "dom. 25.dic.2011"}, {monday, 17, "jun 20\xBA"},
          {february, 17, "feb 3\xBA"}},
         " 1.234.567\x80", " 2,5 millones \x80", "-1.234.567\x80", "1K\x80", "3M\x80", "1 d\xED" "a", "2 semanas",
         "2 meses"},
        // Code page 1251: the euro is byte 136; a thousand is shown with its decimal.
        {KT_LANGUAGE_RUSSIAN, "russian",
         {{monday, 1, "\xEF\xEE\xED\xE5\xE4\xE5\xEB\xFC\xED\xE8\xEA 20-\xE9 \xE8\xFE\xED\xFF"},
          {august, 1, "\xEF\xEE\xED\xE5\xE4\xE5\xEB\xFC\xED\xE8\xEA 1-\xE9 \xE0\xE2\xE3\xF3\xF1\xF2\xE0"},
          {monday, 14, "20-06-2011"}, {monday, 15, "\xEF\xED. 20.\xE8\xFE\xED.2011"},
          {christmas, 15, "\xE2\xF1. 25.\xE4\xE5\xEA.2011"}, {monday, 17, "\xE8\xFE\xED 20"},
          {february, 17, "\xF4\xE5\xE2 3"}},
         " \x88 1.234.567", " \x88 2,5 \xEC\xEB\xED", "-\x88 1.234.567", "\x88 1,5\xD2", "\x88 3\xCC", "1 \xE4\xE5\xED\xFC",
         "2 \xED\xE5\xE4\xE5\xEB\xE8", "2 \xEC\xE5\xF1\xFF\xF6\xE0"},
    };
    // Each pass points the global table at a local object, so the former one is kept here to be
    // put back before that object is destroyed.
    cKT_Strings* const previous = KT_CoreStrings;
    for (const auto& c : cases) {
        // Adds the language's folder to any failure below, which is why the later messages don't
        // repeat it.
        SCOPED_TRACE(c.folder);
        cKT_Strings texts;
        // Loaded and checked before the global pointer changes, so a missing or unreadable file
        // ends the test with the former table still in place.
        ASSERT_EQ(texts.Initialise((std::string(KT_BUILT_WORLD) + "/assets/" + c.folder + "/p_string.sin").c_str()), 1);
        KT_CoreStrings = &texts;
        cKT_Core_Options given;
        given.language = c.language;
        // English is not among the rows, so all of them use euros.
        given.currency = KT_CURRENCY_EUROS;
        cKT_Locale running;
        running.Follow(given);
        ASSERT_NE(running.money, nullptr);
        for (const auto& d : c.dates) {
            char text[64];
            running.Format_Date(d.style, Recompose_Time(&d.date), nullptr, text, sizeof text);
            EXPECT_STREQ(text, d.expected) << "style " << d.style;
        }
        EXPECT_STREQ(running.Format_Money(1234567, *running.money, 1).c_str(), c.full);
        EXPECT_STREQ(running.Format_Money(2500000, *running.money, 0).c_str(), c.abridged);
        EXPECT_STREQ(running.Format_Money(-1234567, *running.money, 1).c_str(), c.negative);
        char text[64];
        // 1000 x 1.5 = 1500: the languages of code page 1252 drop the half, Russian shows it.
        running.Format_Money_Short(text, sizeof text, 1000);
        EXPECT_STREQ(text, c.thousand) << "the letter is the first of the language's word";
        // 2,000,000 x 1.5 = 3,000,000, a whole number of millions, so no decimal appears in any
        // language.
        running.Format_Money_Short(text, sizeof text, 2000000);
        EXPECT_STREQ(text, c.two_million) << "two million pounds at the options' rate";
        const KT_GameTime day = KT_MINUTES_PER_DAY;
        running.Format_Duration(day, text, sizeof text);
        EXPECT_STREQ(text, c.day);
        running.Format_Duration(14 * day, text, sizeof text);
        EXPECT_STREQ(text, c.two_weeks);
        // 60 days are past the limit of 56 where months begin, and 60 / 28 rounds down to 2.
        running.Format_Duration(60 * day, text, sizeof text);
        EXPECT_STREQ(text, c.sixty_days);
        // texts ends with this pass, so the global pointer must stop referring to it here.
        KT_CoreStrings = previous;
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
