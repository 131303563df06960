/** @file UIP_ValueFormat.cpp Money and value texts: digit groups, currency signs, short money, display kinds. */
#include "UIP_ValueFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "cUI_LocaleLink.h"

namespace {

cUI_LocaleLink* valueformat_link = nullptr;

constexpr const char* kValueFormatNotLocalised = "***NOT LOCALISED***";

constexpr int32_t kValueFormatThousandWord = 299;
constexpr int32_t kValueFormatMillionWord = 300;

struct ValueFormatLanguage {
    char separator;
    char currency;
    bool sign_after;
    char decimal;  // the mark of a short amount's one decimal
};

// English, French, German, Italian, Spanish, Russian.
constexpr ValueFormatLanguage kValueFormatLanguages[] = {
    {',', static_cast<char>(163), false, '.'}, {' ', static_cast<char>(128), true, ','},
    {'.', static_cast<char>(128), true, ','},  {'.', static_cast<char>(128), false, ','},
    {'.', static_cast<char>(128), true, ','},  {' ', static_cast<char>(136), false, ','},
};

// A language outside the six takes the first row.
const ValueFormatLanguage& ValueFormat_Language() {
    const int32_t language = valueformat_link != nullptr ? valueformat_link->Language() : 1;
    return kValueFormatLanguages[language >= 1 && language <= 6 ? language - 1 : 0];
}

const char* ValueFormat_String(int32_t index) {
    const char* text = valueformat_link != nullptr ? valueformat_link->Core_String(index) : nullptr;
    return text != nullptr ? text : kValueFormatNotLocalised;
}

// The amount as shown: times the rate, truncated toward zero, when the currency kind is 2. Worked in 64 bits,
// so a converted 32-bit amount is never cut; a rate that gives no number shows the amount as stored.
int64_t ValueFormat_Convert(int64_t amount) {
    if (valueformat_link == nullptr || valueformat_link->Currency_Kind() != 2) return amount;
    const double shown = static_cast<double>(amount) * static_cast<double>(valueformat_link->Exchange_Rate());
    if (!std::isfinite(shown)) return amount;
    // Far beyond any amount the game keeps, and inside what 64 bits hold.
    constexpr double kLimit = 1e15;
    return static_cast<int64_t>(shown < -kLimit ? -kLimit : shown > kLimit ? kLimit : shown);
}

// Appends to the caller's buffer while there is room; the text is always terminated.
class ValueFormatText {
public:
    ValueFormatText(char* out, size_t size) : out(out), size(size) {
        if (size > 0) out[0] = '\0';
    }
    void Char(char c) {
        // A missing unit letter (an empty string) adds nothing rather than ending the text early.
        if (c == '\0' || length + 1 >= size) return;
        out[length++] = c;
        out[length] = '\0';
    }
    void Text(const char* text) {
        for (; *text != '\0'; ++text) Char(*text);
    }
    void Number(int64_t value) {
        char digits[24];
        const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
        for (const char* p = digits; p != r.ptr; ++p) Char(*p);
    }
    // One decimal with the language's mark, whatever the C locale says.
    void OneDecimal(double value, char mark) {
        char digits[48];
        const std::to_chars_result r =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 1);
        if (r.ec != std::errc()) return;
        for (const char* p = digits; p != r.ptr; ++p) Char(*p == '.' ? mark : *p);
    }
    // The first group as it is, then groups of three digits after the separator.
    void Grouped(int64_t value, char separator) {
        if (value < 1000) {
            Number(value);
            return;
        }
        Grouped(value / 1000, separator);
        const int64_t group = value % 1000;
        Char(separator);
        Char(static_cast<char>('0' + group / 100));
        Char(static_cast<char>('0' + group / 10 % 10));
        Char(static_cast<char>('0' + group % 10));
    }

private:
    char* out;
    size_t size;
    size_t length = 0;
};

// `unit` 0 days .. 3 years: the count and its word in the language's grammar.
void ValueFormat_Count(char* buffer, size_t size, int32_t count, int32_t unit) {
    ValueFormatText text(buffer, size);
    text.Number(count);
    text.Char(' ');
    const char* word = valueformat_link != nullptr ? valueformat_link->Count_Word(count, unit) : nullptr;
    text.Text(word != nullptr ? word : kValueFormatNotLocalised);
}

void ValueFormat_Plain(char* buffer, size_t size, int64_t value) {
    ValueFormatText text(buffer, size);
    text.Number(value);
}

}  // namespace

void UI_SetLocaleLink(cUI_LocaleLink* link) { valueformat_link = link; }
cUI_LocaleLink* UI_GetLocaleLink() { return valueformat_link; }

int32_t RoundToMoneyStep(int32_t amount) {
    static const struct {
        int64_t from;
        int64_t step;
    } bands[] = {{0, 100},          {1000, 100},       {5000, 250},         {10000, 1000},
                 {20000, 5000},     {100000, 10000},   {500000, 25000},     {1000000, 100000},
                 {10000000, 250000}, {90000000, 500000}};
    const int64_t m = std::llabs(static_cast<int64_t>(amount));
    int64_t step = bands[0].step;
    for (const auto& band : bands) {
        if (m < band.from) break;
        step = band.step;
    }
    const int64_t r = step * ((m + step / 2) / step);
    const int64_t shown = amount < 0 ? -r : r;
    if (shown > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (shown < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(shown);
}

void FormatMoneyText(int32_t amount, char* buffer, size_t size, int32_t money) {
    if (buffer == nullptr || size == 0) return;
    const ValueFormatLanguage& language = ValueFormat_Language();
    int64_t m = std::llabs(static_cast<int64_t>(amount));
    if (money != 0) m = std::llabs(ValueFormat_Convert(m));
    ValueFormatText text(buffer, size);
    if (amount < 0) text.Char('-');
    if (money != 0 && !language.sign_after) text.Char(language.currency);
    text.Grouped(m, language.separator);
    if (money != 0 && language.sign_after) text.Char(language.currency);
}

void FormatMoneyShort(int32_t amount, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return;
    const ValueFormatLanguage& language = ValueFormat_Language();
    const int64_t a = ValueFormat_Convert(amount);
    ValueFormatText text(buffer, size);
    if (!language.sign_after) text.Char(language.currency);
    const struct {
        int64_t unit;
        int32_t word;
    } units[] = {{1000000, kValueFormatMillionWord}, {1000, kValueFormatThousandWord}};
    bool written = false;
    for (const auto& unit : units) {
        if (a < unit.unit) continue;
        if (a % unit.unit == 0)
            text.Number(a / unit.unit);
        else
            text.OneDecimal(static_cast<double>(a) / static_cast<double>(unit.unit), language.decimal);
        text.Char(ValueFormat_String(unit.word)[0]);
        written = true;
        break;
    }
    // Below a thousand, and every negative amount, as a plain number.
    if (!written) text.Number(a);
    if (language.sign_after) text.Char(language.currency);
}

void FormatValueText(char* buffer, size_t size, int32_t value, int32_t kind) {
    if (buffer == nullptr || size == 0) return;
    if (kind == UIP_VALUE_ROUNDED || kind == UIP_VALUE_MONEY_SHORT) value = RoundToMoneyStep(value);
    // Minutes in a day, a week, a month of 30 days and a year of 365 days.
    static constexpr int32_t kUnits[] = {1440, 10080, 43200, 525600};
    switch (kind) {
        case UIP_VALUE_GROUPED:
        case UIP_VALUE_ROUNDED: FormatMoneyText(value, buffer, size, 0); return;
        case UIP_VALUE_PERCENT: {
            ValueFormatText text(buffer, size);
            text.Number(value);
            text.Char('%');
            return;
        }
        case UIP_VALUE_MONEY: FormatMoneyText(value, buffer, size, 1); return;
        case UIP_VALUE_MONEY_SHORT: FormatMoneyShort(value, buffer, size); return;
        case UIP_VALUE_DURATION:
            buffer[0] = '\0';
            if (valueformat_link != nullptr) valueformat_link->Format_Duration(value, buffer, size);
            buffer[size - 1] = '\0';
            return;
        case UIP_VALUE_DAYS_WORD:
        case UIP_VALUE_WEEKS_WORD:
        case UIP_VALUE_MONTHS_WORD:
        case UIP_VALUE_YEARS_WORD: {
            const int32_t unit = kind - UIP_VALUE_DAYS_WORD;
            ValueFormat_Count(buffer, size, value / kUnits[unit], unit);
            return;
        }
        case UIP_VALUE_DAYS:
        case UIP_VALUE_WEEKS:
        case UIP_VALUE_MONTHS:
        case UIP_VALUE_YEARS: ValueFormat_Plain(buffer, size, value / kUnits[kind - UIP_VALUE_DAYS]); return;
        case UIP_VALUE_DATE_19:
        case UIP_VALUE_DATE_14:
        case UIP_VALUE_DATE_17:
        case UIP_VALUE_DATE_15: {
            static constexpr int32_t kStyles[] = {19, 14, 17, 15};
            buffer[0] = '\0';
            if (valueformat_link != nullptr)
                valueformat_link->Format_Date(kStyles[kind - UIP_VALUE_DATE_19], value, buffer, size);
            buffer[size - 1] = '\0';
            return;
        }
        default: ValueFormat_Plain(buffer, size, value); return;
    }
}
