/** @file UIP_ValueFormat.h Money and value texts of the fields: by language, currency and display kind. */
#pragma once

#include <cstddef>
#include <cstdint>

// The texts are single-byte text of the language's code page, written into the caller's buffer: every write is
// bounded by `size` and terminated; a null buffer or a size of 0 writes nothing. The language, money display
// and words come through the locale link (cUI_LocaleLink.h).

// The amount rounded to the nearest multiple of its band's step (halves away from zero), its sign kept; results
// beyond the 32-bit range stop at its limits.
int32_t RoundToMoneyStep(int32_t amount);
// Thousands groups; with `money` non-zero the amount is converted and shown with the currency sign.
void FormatMoneyText(int32_t amount, char* buffer, size_t size, int32_t money);
// The converted amount in short form: one decimal and the thousands or millions letter, with the currency sign.
void FormatMoneyShort(int32_t amount, char* buffer, size_t size);

// Display kinds of FormatValueText; any other kind writes the plain number.
enum : int32_t {
    UIP_VALUE_PLAIN = 0,
    UIP_VALUE_GROUPED = 1,
    UIP_VALUE_ROUNDED = 2,
    UIP_VALUE_PERCENT = 3,
    UIP_VALUE_MONEY = 4,
    UIP_VALUE_MONEY_SHORT = 5,
    UIP_VALUE_DURATION = 6,
    UIP_VALUE_DAYS_WORD = 7,
    UIP_VALUE_WEEKS_WORD = 8,
    UIP_VALUE_MONTHS_WORD = 9,
    UIP_VALUE_YEARS_WORD = 10,
    UIP_VALUE_DAYS = 11,
    UIP_VALUE_WEEKS = 12,
    UIP_VALUE_MONTHS = 13,
    UIP_VALUE_YEARS = 14,
    UIP_VALUE_DATE_19 = 15,
    UIP_VALUE_DATE_14 = 16,
    UIP_VALUE_DATE_17 = 17,
    UIP_VALUE_DATE_15 = 18,
};
// `value` as the display kind says: grouped or rounded numbers, percentages, money, durations of game minutes
// in whole days, weeks, months or years, or dates of a game time.
void FormatValueText(char* buffer, size_t size, int32_t value, int32_t kind);
