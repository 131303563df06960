/** @file cKT_Locale.h Money, number, date and duration texts of the running language, and core-string lookups. */
#pragma once

#include <cstddef>
#include <cstdint>

#include "BPC_Time.h"
#include "cID.h"

struct cKT_Text_Context;
class cKT_Core_Options;

// Whole pounds.
using KT_Money = int32_t;

// What the formatters read from the core's options (the core points the locale at it at start-up).
struct KT_MoneyOptions {
    int32_t language = 1;     // the options' language, 1 English .. 7 Dutch
    float euro_factor = 1.5f;  // amounts are multiplied by it before they are shown in euros
    int32_t currency = 1;      // 1 pounds, 2 euros
    int32_t salary_period = 0;
};

// A formatted text that belongs to the caller: no later call overwrites it.
struct KT_FormattedText {
    char text[256] = {};
    const char* c_str() const { return text; }
};

class cKT_Locale {
public:
    int32_t language = 1;                    // the running language, 1 English .. 7 Dutch
    const KT_MoneyOptions* money = nullptr;  // the core's options; defaults without a core

    // Start-up points the locale at the core's options: their language becomes the running one and the money
    // texts take their currency, euro factor and salary period (copied: the options do not change after).
    void Follow(const cKT_Core_Options& options);

    // Sign, symbol and digit groups; `full` 0 gives the abbreviated form with the millions word.
    // The amount is shown as given: callers convert to euros.
    KT_FormattedText Format_Money(KT_Money amount, const KT_MoneyOptions& options, int32_t full) const;
    // The short text of lists (1K, 2.5M), converted to euros when the options' currency is 2.
    void Format_Money_Short(char* buffer, size_t size, KT_Money amount) const;
    // A date in one of the styles 0-20 (others as 4); from `packed` when given, else from `time`. Returns 1.
    int32_t Format_Date(int32_t style, KT_GameTime time, const BPC_PackedTime* packed, char* buffer,
                        size_t size) const;
    // "<n> <unit>": days under two weeks, weeks under eight, months under twelve, then years.
    void Format_Duration(KT_GameTime minutes, char* buffer, size_t size) const;
    // The word of `count` days (unit 0), weeks (1), months (2) or years (3) as the running language says it:
    // the singular after 1 (and 0 in French), Russian's three forms after 1, 2-4 and 5-20.
    const char* Unit_Word(int64_t count, int32_t unit) const;
    // Expands the template's percent tokens (%pf, %c1, %x ...) with the game's text context into `buffer`,
    // cut to `size` bytes and always NUL-terminated; answers the length written. A template reading
    // "not defined" in any case gives a single space; an unknown token is reported and its percent sign dropped.
    int32_t Sprintf(char* buffer, size_t size, const char* format) const;
    // The same with a context of the caller's (the scripts keep their own, apart from the game's).
    int32_t Sprintf(char* buffer, size_t size, const char* format, const cKT_Text_Context& context) const;
    // The inbox's twin: the three players come from the message, the rest from the text context.
    int32_t Sprintf_Message(char* buffer, size_t size, const char* format, cID player_1, cID player_2,
                            cID player_3) const;

private:
    const KT_MoneyOptions& Options() const;

    KT_MoneyOptions core_money;
};

// The game's one locale.
cKT_Locale& KT_Locale();

// Digit groups separated by "," (locale 1) or "." (2-7; any other is reported and takes ".").
KT_FormattedText Format_Number(int32_t locale, int32_t value);
// The ordinal suffix of n ("st", "nd", "rd", "th" in English) from the core strings.
void Ordinal_Suffix(int32_t n, char* buffer, size_t size);
// The step by which the user changes an amount in its band; 0 outside every band.
int32_t Money_Step_For(KT_Money amount);
// Between periods 0 week, 1 month, 2 year (a month is 4 weeks, a year 52 weeks or 12 months); 0 for any
// other period. Results beyond the range of KT_Money stop at its limits.
KT_Money Convert_Salary(int32_t from, KT_Money amount, int32_t to);
// Bands 1-6 of experience (and ratings); any other band gives the "none" text.
const char* Experience_Band_Name(int32_t band);
// Weekday 0 Sunday .. 6 Saturday: its full name; any other number: "".
const char* Get_Core_String_By_Kind(int32_t weekday);
// Month 1-12: its full name; any other number: "".
const char* Get_Month_Name(int32_t month);
