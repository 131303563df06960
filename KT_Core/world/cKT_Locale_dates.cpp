/** @file cKT_Locale_dates.cpp Date texts in the numbered styles, and lengths of time in days, weeks, months, years. */
#include <cstdio>

#include "cKT_Locale.h"
#include "kt_strings.h"

namespace {

// Writes dates in numbered styles and lengths of time as a count with its unit. Format_Date first
// prepares every piece a style might use, such as date fields, names and the day suffix, and its
// switch then only arranges them. Names are reached through tables of core-string indexes.
// Format_Duration chooses the unit and leaves the grammar to Unit_Word. Format_Date follows the
// language in the options, whereas Unit_Word follows the locale's running language.
constexpr int32_t kLocaleDatesFrench = 2;
constexpr int32_t kLocaleDatesRussian = 6;

// Core-string indexes, January first and Sunday first.
constexpr int32_t kMonthNames[12] = {8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
// May stands apart at 344 and June continues at 31, so a short name's index cannot be computed
// from the month number.
constexpr int32_t kShortMonthNames[12] = {27, 28, 29, 30, 344, 31, 32, 33, 34, 35, 36, 37};
// The strings run from Monday at 1 to Sunday at 7, while the tables are read with Sunday as 0;
// hence the 7 in front.
constexpr int32_t kWeekdayNames[7] = {7, 1, 2, 3, 4, 5, 6};
constexpr int32_t kShortWeekdayNames[7] = {26, 20, 21, 22, 23, 24, 25};

// A month outside 1-12 (an unset date) names nothing.
const char* MonthString(const int32_t (&table)[12], uint32_t month) {
    return month >= 1 && month <= 12 ? KT_Get_Core_String(table[month - 1]) : "";
}

const char* DaySuffix(uint32_t day, int32_t language) {
    // An empty suffix lets the styles share one "%d%s" pattern with the other languages.
    if (language == kLocaleDatesFrench) return "";
    // Whole days are listed instead of last digits, so 11, 12 and 13 take the default suffix.
    switch (day) {
        case 1: case 21: case 31: return KT_Get_Core_String(76);
        case 2: case 22: return KT_Get_Core_String(40);
        case 3: case 23: return KT_Get_Core_String(38);
        default: return KT_Get_Core_String(39);
    }
}

}  // namespace

int32_t cKT_Locale::Format_Date(int32_t style, KT_GameTime time, const BPC_PackedTime* packed, char* buffer,
                                size_t size) const {
    if (buffer == nullptr || size == 0) return 1;
    BPC_PackedTime date = 0;
    if (packed != nullptr)
        date = *packed;
    else if (Get_Year_Table() != nullptr)
        Decompose_Time(time, &date);
    const int32_t core_language = Options().language;
    // Day 0 of the game's clock is a Wednesday, index 3; day 4 gives (4 + 3) % 7 = 0, a Sunday.
    // The weekday is worked out from `time` alone.
    const uint32_t weekday = (time / KT_MINUTES_PER_DAY + 3) % 7;
    const int d = static_cast<int>(Packed_Day(date));
    const int m = static_cast<int>(Packed_Month(date));
    const int y = static_cast<int>(Packed_Year(date));
    const int yy = y % 100;
    const int hh = static_cast<int>(Packed_Hour(date));
    const int mm = static_cast<int>(Packed_Minute(date));
    const char* W = KT_Get_Core_String(kWeekdayNames[weekday]);
    const char* w = KT_Get_Core_String(kShortWeekdayNames[weekday]);
    const char* M = MonthString(kMonthNames, Packed_Month(date));
    const char* s = MonthString(kShortMonthNames, Packed_Month(date));
    const char* o = DaySuffix(Packed_Day(date), core_language);
    const bool russian = core_language == kLocaleDatesRussian;

    switch (style) {
        // "%02d" sets only a minimum width, so y still prints in full: 1 August 2005 is
        // 01/08/2005. Styles 12, 13 and 19 use yy and show 05.
        case 0: std::snprintf(buffer, size, "%02d/%02d/%02d", d, m, y); break;
        case 1: std::snprintf(buffer, size, "%s %d%s %s", W, d, o, M); break;
        case 2: std::snprintf(buffer, size, "%02d:%02d", hh, mm); break;
        case 3: std::snprintf(buffer, size, "%02d/%02d/%02d %02d:%02d", d, m, y, hh, mm); break;
        case 5: std::snprintf(buffer, size, "%s %d%s %s %02d:%02d", w, d, o, s, hh, mm); break;
        case 6: std::snprintf(buffer, size, "%s %d%s %s %d %02d:%02d", w, d, o, s, y, hh, mm); break;
        case 7: std::snprintf(buffer, size, "%s %d%s %s %d", W, d, o, M, y); break;
        case 8: std::snprintf(buffer, size, "%s %d", M, y); break;
        case 9: std::snprintf(buffer, size, "%s %d%s %s %d", w, d, o, s, y); break;
        case 10: std::snprintf(buffer, size, "%s %d%s %s", w, d, o, s); break;
        case 11: std::snprintf(buffer, size, "%s", M); break;
        case 12: std::snprintf(buffer, size, "%s %d, %02d", s, d, yy); break;
        case 13: std::snprintf(buffer, size, "%s %s %d, %02d", w, s, d, yy); break;
        // Russian separates numeric dates with dashes, here and in style 19: 07-03-2004 instead of
        // 07/03/2004.
        case 14: std::snprintf(buffer, size, russian ? "%02d-%02d-%4d" : "%02d/%02d/%4d", d, m, y); break;
        case 15: std::snprintf(buffer, size, "%s. %02d.%s.%02d", w, d, s, y); break;
        case 16: std::snprintf(buffer, size, "%s.%02d.%s.%02d (%02d:%02d)", w, d, s, y, hh, mm); break;
        case 17:
            if (russian)
                std::snprintf(buffer, size, "%s %d", s, d);
            else
                std::snprintf(buffer, size, "%s %d%s", s, d, o);
            break;
        case 18: std::snprintf(buffer, size, "%02d %s %02d", d, s, y); break;
        case 19: std::snprintf(buffer, size, russian ? "%02d-%02d-%02d" : "%02d/%02d/%02d", d, m, yy); break;
        case 20: std::snprintf(buffer, size, "%s", s); break;
        default: std::snprintf(buffer, size, "%s %d%s %s %02d:%02d", W, d, o, M, hh, mm); break;  // 4 and beyond 20
    }
    return 1;
}

const char* cKT_Locale::Unit_Word(int64_t count, int32_t unit) const {
    // An unknown unit counts as days, which keeps the index inside the four words of its form.
    if (unit < 0 || unit > 3) unit = 0;
    // Each form starts a run of four strings in the order days, weeks, months, years, and the unit
    // is added at the end: the plural of years is 151 + 3 = 154.
    constexpr int32_t kPlural = 151, kSingular = 155, kTwoToFour = 438;
    // The sign does not affect the grammar, so -1 takes the same word as 1.
    const int64_t n = count < 0 ? -count : count;
    int32_t first = n == 1 ? kSingular : kPlural;
    if (language == 6) {
        // One form after 1, 21, 31 ...; another after 2-4, 22-24 ...; the plural after 5-20, 25-30 ...
        const int64_t last = n % 10, tens = n % 100;
        if (last == 1 && tens != 11)
            first = kSingular;
        else if (last >= 2 && last <= 4 && (tens < 12 || tens > 14))
            first = kTwoToFour;
        else
            first = kPlural;
    } else if (language == 2) {
        first = n < 2 ? kSingular : kPlural;  // "0 jour"
    }
    return KT_Get_Core_String(first + unit);
}

void cKT_Locale::Format_Duration(KT_GameTime minutes, char* buffer, size_t size) const {
    if (buffer == nullptr || size == 0) return;
    // Each division drops its remainder, and a month is four weeks, so a year here begins at 336
    // days. 400 days are 57 weeks, 14 months and finally 1 year.
    const uint32_t days = minutes / KT_MINUTES_PER_DAY;
    const uint32_t weeks = days / 7;
    const uint32_t months = weeks / 4;
    uint32_t value = months / 12;
    int32_t unit = 3;
    // The limits are tested from the smallest unit up: 13 days stay days, 14 become 2 weeks, 55
    // are 7 weeks and 56 become 2 months. A count of 1 therefore occurs only for days and years.
    if (days < 14) {
        value = days;
        unit = 0;
    } else if (weeks < 8) {
        value = weeks;
        unit = 1;
    } else if (months < 12) {
        value = months;
        unit = 2;
    }
    // The word is chosen from the same rounded-down value that is printed, so number and grammar
    // agree.
    std::snprintf(buffer, size, "%d %s", static_cast<int>(value), Unit_Word(value, unit));
}
