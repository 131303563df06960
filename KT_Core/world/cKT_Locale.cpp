/** @file cKT_Locale.cpp Money and number texts by language and currency, money steps and salary periods. */
#include "cKT_Locale.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "BPC_Debug.h"
#include "cKT_Core_Options.h"
#include "kt_strings.h"

namespace {

// Turns money and numbers into text for a language and currency, and holds the small tables for
// price steps, salary periods and names. Follow copies the game's settings into the shared locale;
// until money is set, the short money format works with default options. The full format takes its
// options from the caller and prints the amount as given, while the short one converts it with the
// euro factor first. Both also read the locale's own language, so the two language settings have
// to agree for a consistent text. The functions at the end need no locale object and pick their
// result from the arguments alone.
constexpr int32_t kEnglish = 1;
constexpr int32_t kLocaleFrench = 2;
constexpr int32_t kItalian = 4;
constexpr int32_t kLocaleRussian = 6;

// Each symbol is one byte of an 8-bit code page, not UTF-8, which is why %c can print it.
// Windows-1251 has the euro at 0x88 where Windows-1252 has it at 0x80, so Russian needs its own
// values.
constexpr char kPound = static_cast<char>(0xA3);
constexpr char kEuro = static_cast<char>(0x80);
constexpr char kEuroRussian = static_cast<char>(0x88);
constexpr char kPoundRussian = static_cast<char>(0xCC);

// These are numbers in the core string table. The word is printed whole, but only the first
// character of the two letter strings is used.
constexpr int32_t kMillionsWord = 196;
constexpr int32_t kThousandLetter = 299;
constexpr int32_t kMillionLetter = 300;

// Where the symbol goes.
enum class Placement { kSpacedBefore, kBefore, kAfter };

// An unknown currency is logged and then treated like currency 2, so the caller still gets a
// usable text.
char Separator(int32_t currency) {
    if (currency == 1) return ',';
    if (currency != 2) BPC_Printf("Unrecognised currency type - %i", currency);
    return '.';
}

// A fraction of a million or a thousand: "2.5" where "." does not group thousands, "2,5" where it does.
char Decimal_Mark(char separator) { return separator == '.' ? ',' : '.'; }

// The one decimal of a short amount ("%.01f"), with the running language's mark: "," in all but English.
void One_Decimal(char* out, size_t size, double value, int32_t language) {
    // The format rounds and does not cut off: 1.96 becomes "2.0", or "2,0" outside English.
    std::snprintf(out, size, "%.01f", value);
    if (language == kEnglish) return;
    for (char* p = out; *p != '\0'; ++p)
        if (*p == '.') *p = ',';
}

// An amount without its sign; the most negative KT_Money has no positive twin in 32 bits.
int64_t Magnitude(int64_t value) { return value < 0 ? -value : value; }

// Digit groups of a: "1,234,567" with `sep`, the first group unpadded.
void Groups(char* out, size_t size, int64_t a, char sep) {
    // Groups after the first are padded with zeros to three digits: 1005000 gives "1,005,000",
    // where unpadded groups would read "1,5,0". The amount must not be negative; callers pass the
    // magnitude and add the sign themselves.
    if (a >= 1000000000)
        std::snprintf(out, size, "%d%c%03d%c%03d%c%03d", static_cast<int>(a / 1000000000), sep,
                      static_cast<int>(a / 1000000 % 1000), sep, static_cast<int>(a / 1000 % 1000), sep,
                      static_cast<int>(a % 1000));
    else if (a >= 1000000)
        std::snprintf(out, size, "%d%c%03d%c%03d", static_cast<int>(a / 1000000), sep,
                      static_cast<int>(a / 1000 % 1000), sep, static_cast<int>(a % 1000));
    else if (a >= 1000)
        std::snprintf(out, size, "%d%c%03d", static_cast<int>(a / 1000), sep, static_cast<int>(a % 1000));
    else if (a >= 100)
        std::snprintf(out, size, "%3d", static_cast<int>(a));
    else
        std::snprintf(out, size, "%d", static_cast<int>(a));
}

// Sign, symbol and number in the order of `placement`.
void Place(KT_FormattedText& out, char sign, char symbol, const char* number, Placement placement) {
    // The sign is always printed, and Format_Money passes a blank for amounts of zero or more, so
    // such texts begin with a space.
    switch (placement) {
        case Placement::kSpacedBefore:
            std::snprintf(out.text, sizeof out.text, "%c%c %s", sign, symbol, number);
            break;
        case Placement::kBefore:
            std::snprintf(out.text, sizeof out.text, "%c%c%s", sign, symbol, number);
            break;
        case Placement::kAfter:
            std::snprintf(out.text, sizeof out.text, "%c%s%c", sign, number, symbol);
            break;
    }
}

}  // namespace

// The one locale is created on the first call and shared by all callers, so a change to it affects
// every later text.
cKT_Locale& KT_Locale() {
    static cKT_Locale locale;
    return locale;
}

const KT_MoneyOptions& cKT_Locale::Options() const {
    static const KT_MoneyOptions defaults;
    return money != nullptr ? *money : defaults;
}

// Takes copies, so a later change to the options shows only after another call. The language is
// stored twice because the formatting code reads it both from the locale and from the money
// options.
void cKT_Locale::Follow(const cKT_Core_Options& options) {
    core_money.language = options.language;
    core_money.euro_factor = options.floats[cKT_Core_Options::EURO_FACTOR];
    core_money.currency = options.currency;
    core_money.salary_period = options.salary_period;
    language = options.language;
    money = &core_money;
}

KT_FormattedText cKT_Locale::Format_Money(KT_Money amount, const KT_MoneyOptions& options, int32_t full) const {
    KT_FormattedText out;
    const char sign = amount < 0 ? '-' : ' ';
    const int64_t a = Magnitude(amount);
    const char sep = Separator(options.currency);
    char symbol = language == kEnglish ? kPound : language == kLocaleRussian ? kEuroRussian : kEuro;
    // The Russian layout follows the language in the caller's options, the other layouts the
    // locale's own language.
    const Placement placement = options.language == kLocaleRussian                    ? Placement::kSpacedBefore
                                : (language == kEnglish || language == kItalian) ? Placement::kBefore
                                                                                 : Placement::kAfter;
    char number[64];
    // The abbreviated form of a billion or more would need a decimal point among thousands separators:
    // such amounts are written in full, every digit, so they cannot be misread.
    if (full || a < 1000000 || a >= 1000000000) {
        if (!full && options.language == kLocaleRussian && a < 1000000)
            symbol = options.currency == 2 ? (language == kLocaleRussian ? kEuroRussian : kEuro)
                                           : (language == kLocaleRussian ? kPoundRussian : kPound);
        // For example, 1500000000 with currency 1 gives "1,500,000,000".
        Groups(number, sizeof number, a, sep);
        Place(out, sign, symbol, number, placement);
        return out;
    }

    const int millions = static_cast<int>(a / 1000000);
    const char* word = KT_Get_Core_String(kMillionsWord);
    const char mark = Decimal_Mark(sep);
    // Digits are cut off here, not rounded: 3,000,000 gives "3", 2,500,000 gives "2.5" and
    // 2,509,999 gives "2.50". The last form pads to two digits, as 2,050,000 must read "2.05" and
    // not "2.5". With currency 2 the mark is a comma.
    if (a % 1000000 == 0)
        std::snprintf(number, sizeof number, "%d", millions);
    else if (a % 100000 == 0)
        std::snprintf(number, sizeof number, "%d%c%1d", millions, mark, static_cast<int>(a / 100000 % 10));
    else
        std::snprintf(number, sizeof number, "%d%c%02d", millions, mark, static_cast<int>(a / 10000 % 100));
    // French has its own wording and does not use the word from the string table.
    if (options.language == kLocaleRussian)
        std::snprintf(out.text, sizeof out.text, "%c%c %s %s", sign, symbol, number, word);
    else if (options.language == kLocaleFrench)
        std::snprintf(out.text, sizeof out.text, "%c%s M de %c", sign, number, symbol);
    else if (placement == Placement::kBefore)
        std::snprintf(out.text, sizeof out.text, "%c%c%s %s", sign, symbol, number, word);
    else  // the symbol follows the whole amount, its word included: "29,36 Mio. €"
        std::snprintf(out.text, sizeof out.text, "%c%s %s %c", sign, number, word, symbol);
    return out;
}

void cKT_Locale::Format_Money_Short(char* buffer, size_t size, KT_Money amount) const {
    if (buffer == nullptr || size == 0) return;
    const KT_MoneyOptions& options = Options();
    double shown = amount;
    if (options.currency == 2) shown *= static_cast<double>(options.euro_factor);
    // Truncated like the game's own conversion, kept inside what the texts below can print.
    const double limit = static_cast<double>(std::numeric_limits<int32_t>::max());
    // The limit is applied before the cast because converting a double that is out of range is
    // undefined in C++. With a factor of 1.5, 2,000,000,000 would become 3,000,000,000 and is
    // shown as 2,147,483,647.
    const int64_t a = static_cast<int64_t>(shown < -limit ? -limit : shown > limit ? limit : shown);
    const char symbol = options.currency == 2 ? (language == kLocaleRussian ? kEuroRussian : kEuro)
                                              : (language == kLocaleRussian ? kPoundRussian : kPound);
    const char thousand = KT_Get_Core_String(kThousandLetter)[0];
    const char million = KT_Get_Core_String(kMillionLetter)[0];
    const bool russian = language == kLocaleRussian;

    // The number with its K or M first, then the symbol in the language's place.
    char number[64];
    if (a < 1000)
        std::snprintf(number, sizeof number, "%d", static_cast<int>(a));
    else if (a < 1000000 && russian && a % 1000 != 0) {
        // Only Russian keeps a decimal for thousands: 1,500 reads "1,5" and the letter, while
        // other languages drop the rest and show "1" and the letter. The size is one less than the
        // buffer to leave room for that letter.
        One_Decimal(number, sizeof number - 1, static_cast<double>(a) / 1000.0, language);
        std::snprintf(number + std::strlen(number), 2, "%c", thousand);
    } else if (a < 1000000)
        std::snprintf(number, sizeof number, "%d%c", static_cast<int>(a / 1000), thousand);
    else if (a % 1000000 == 0)
        std::snprintf(number, sizeof number, "%d%c", static_cast<int>(a / 1000000), million);
    else {
        // This decimal is rounded, so 2,960,000 shows as 3.0 million, while Format_Money would
        // print 2.96.
        One_Decimal(number, sizeof number - 1, static_cast<double>(a) / 1000000.0, language);
        std::snprintf(number + std::strlen(number), 2, "%c", million);
    }
    if (russian)
        std::snprintf(buffer, size, "%c %s", symbol, number);
    else if (language == kEnglish || language == kItalian)
        std::snprintf(buffer, size, "%c%s", symbol, number);
    else
        std::snprintf(buffer, size, "%s%c", number, symbol);
}

KT_FormattedText Format_Number(int32_t locale, int32_t value) {
    char sep = ',';
    // Locale 1 groups with a comma and 2 to 7 with a point; other values are logged and also get
    // the point.
    if (locale != 1) {
        if (locale < 2 || locale > 7) BPC_Printf("Unrecognised locale type - %i", locale);
        sep = '.';
    }
    KT_FormattedText out;
    const int64_t a = Magnitude(value);
    char number[64];
    // Negative numbers below 1,000 take the other branch and are padded to three places: -5 gives
    // "-  5", while -1234 gives "-1,234" in locale 1.
    if (value >= 0 || a >= 1000) {
        Groups(number, sizeof number, a, sep);
        std::snprintf(out.text, sizeof out.text, value < 0 ? "-%s" : "%s", number);
    } else {
        std::snprintf(out.text, sizeof out.text, "-%3d", static_cast<int>(a));
    }
    return out;
}

void Ordinal_Suffix(int32_t n, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return;
    const int64_t a = Magnitude(n);
    const int64_t d = a % 10;
    int32_t index = 39;
    // Numbers ending in 11 to 19 take the general ending whatever their last digit: 111 gets
    // string 39, but 21 gets 76 and 22 gets 40. What reaches the final branch ends in 3.
    if (d == 0 || d > 3 || (a % 100 >= 11 && a % 100 <= 19))
        index = 39;
    else if (d == 1)
        index = 76;
    else if (d == 2)
        index = 40;
    else
        index = 38;
    std::snprintf(buffer, size, "%s", KT_Get_Core_String(index));
}

int32_t Money_Step_For(KT_Money amount) {
    static const struct {
        uint32_t low, high;
        int32_t step;
    } bands[] = {
        {0, 5000, 250},
        {5000, 50000, 1000},
        {50000, 75000, 2500},
        {75000, 100000, 5000},
        {100000, 500000, 10000},
        {500000, 1000000, 25000},
        {1000000, 10000000, 100000},
        {10000000, 2147483647u, 250000},
    };
    // A negative amount becomes a huge unsigned number that no band contains, so its step is 0.
    // Each band includes its low end and excludes its high end: 4,999 steps by 250 and 5,000 by
    // 1,000.
    const uint32_t a = static_cast<uint32_t>(amount);
    for (const auto& band : bands)
        if (band.low <= a && a < band.high) return band.step;
    return 0;
}

// Periods are 0 for a week, 1 for a month and 2 for a year; others give 0. Going by way of months
// differs from the direct route, as a month counts as four weeks: 100 a week is 5,200 a year, but
// 400 a month is only 4,800.
KT_Money Convert_Salary(int32_t from, KT_Money amount, int32_t to) {
    if (from < 0 || from > 2 || to < 0 || to > 2) return 0;
    if (from == to) return amount;
    // Weeks in a period; a year is also twelve months.
    static const int64_t kMultiply[3][3] = {{1, 4, 52}, {1, 1, 12}, {1, 1, 1}};
    static const int64_t kDivide[3][3] = {{1, 1, 1}, {4, 1, 1}, {52, 12, 1}};
    // Multiplying in 64 bits keeps large salaries exact until the limits below are applied:
    // 50,000,000 a week makes 2,600,000,000 a year and is capped. Division drops the remainder, so
    // 1,000 a year is 19 a week.
    const int64_t value = static_cast<int64_t>(amount) * kMultiply[from][to] / kDivide[from][to];
    if (value > std::numeric_limits<KT_Money>::max()) return std::numeric_limits<KT_Money>::max();
    if (value < std::numeric_limits<KT_Money>::min()) return std::numeric_limits<KT_Money>::min();
    return static_cast<KT_Money>(value);
}

const char* Experience_Band_Name(int32_t band) {
    static const int32_t kBands[6] = {140, 414, 138, 137, 136, 141};
    // Bands count from 1, the table from 0. A band outside 1 to 6 gets string 159 and never reads
    // past the table.
    return KT_Get_Core_String(band >= 1 && band <= 6 ? kBands[band - 1] : 159);
}

const char* Get_Core_String_By_Kind(int32_t weekday) {
    if (weekday < 0 || weekday > 6) return "";
    // Day 0 is stored after the others, as string 7; days 1 to 6 are their own string numbers. A
    // day out of range gives an empty text, not null.
    return KT_Get_Core_String(weekday == 0 ? 7 : weekday);
}

const char* Get_Month_Name(int32_t month) {
    if (month < 1 || month > 12) return "";
    // Month names follow the seven day names in the string table, so month 1 is string 8 and month
    // 12 is string 19.
    return KT_Get_Core_String(7 + month);
}
