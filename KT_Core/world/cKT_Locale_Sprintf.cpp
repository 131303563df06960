/** @file cKT_Locale_Sprintf.cpp Game texts from templates with percent tokens, filled from the text context. */
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cBPC_String.h"
#include "cKT_Locale.h"
#include "cKT_Text_Context.h"
#include "cKT_Text_Queries.h"
#include "kt_strings.h"

namespace {

// Expands game-text templates: plain characters are copied and each percent token is replaced by a
// value from the text context. The three Sprintf entry points choose the context and hand over to
// Expand, which wraps the caller's buffer in an Output and runs an Expander over the template.
// Expander::Run has Parse turn the characters after a percent sign into a Token, and Write appends
// the text for it, so a new code needs a case in both. Names come from KT_Text_Queries, fixed
// words from the core strings, and money, dates and numbers from the locale's formatters.
constexpr int32_t kDaysWord = 151;
constexpr int32_t kWeeksWord = 152;
constexpr int32_t kMonthsWord = 153;
constexpr int32_t kYearsWord = 154;
// Base of three consecutive strings: kSalaryPeriod adds the salary period to it, so 160, 161 and
// 162 must stay in the order week, month, year.
constexpr int32_t kWeekWord = 160;

enum class Code {
    kUnknown,
    kFirstName,
    kLastName,
    kPositionGroup,
    kInjuryName,
    kInjuryText,
    kClub,
    kStadium,
    kStaffFirst,
    kStaffLast,
    kManagerFirst,
    kManagerLast,
    kLeague1,
    kLeague2,
    kCompetition,
    kCountry,
    kWeekday,
    kMonthName,
    kDate,
    kNumber,
    kMoney,
    kSalary,
    kSalaryPeriod,
    kOrdinal,
    kCoreString,
};

// A default Token carries kUnknown, so Parse rejects a sequence simply by returning {}.
struct Token {
    Code code = Code::kUnknown;
    int32_t length = 1;  // template characters, the percent sign included
    int32_t which = 0;   // player, club or number slot, date style or core string
};

bool Is_Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// `s` points after the percent sign; a template ends with NUL, so looking one past a letter is safe.
Token Parse(const char* s) {
    // Characters are read strictly left to right, and s[2] is looked at only once b has matched a
    // letter, so parsing stops at the NUL of a template that ends in the middle of a token.
    const char a = s[0];
    const char b = a != '\0' ? s[1] : '\0';
    switch (a) {
        case 'p': {
            Code code = Code::kUnknown;
            if (b == 'f') code = Code::kFirstName;
            else if (b == 's') code = Code::kLastName;
            else if (b == 'p') code = Code::kPositionGroup;
            else return {};
            // Slots count from 0: "%pf2" gives '2' - '1' = 1 with length 4. Any other character
            // after the two letters stays in the template as ordinary text, and slot 0 is used.
            if (s[2] == '2' || s[2] == '3') return {code, 4, s[2] - '1'};
            return {code, 3, 0};
        }
        case 'i':
            // Only 'f' is special here; before any other character the injury name is written and
            // that character remains as text.
            return b == 'f' ? Token{Code::kInjuryText, 3, 0} : Token{Code::kInjuryName, 2, 0};
        case 'c':
            if (b >= '1' && b <= '4') return {Code::kClub, 3, b - '1'};
            if (b == 'n') return {Code::kCompetition, 3, 0};
            if (b == 'o') return {Code::kCountry, 3, 0};
            // The bare form is accepted only when no letter follows, so a mistyped "%cx" is
            // reported as unknown instead of showing a club followed by "x". The bare "%m" and
            // "%d" keep the same rule.
            if (!Is_Letter(b)) return {Code::kClub, 2, 0};
            return {};
        case 's':
            if (b == 'f') return {Code::kStaffFirst, 3, 0};
            if (b == 's') return {Code::kStaffLast, 3, 0};
            // Unlike "%c", the stadium accepts any following character except 'f' and 's', which
            // are tested first because they select the staff names.
            return {Code::kStadium, 2, 0};
        case 'm':
            if (b == 'f') return {Code::kManagerFirst, 3, 0};
            if (b == 's') return {Code::kManagerLast, 3, 0};
            if (!Is_Letter(b)) return {Code::kCoreString, 2, kMonthsWord};
            return {};
        case 'l':
            if (b != 'n') return {};
            if (s[2] == '1') return {Code::kLeague1, 4, 0};
            if (s[2] == '2') return {Code::kLeague2, 4, 0};
            return {Code::kLeague1, 3, 0};
        case 't':
            return {Code::kWeekday, 2, 0};
        case 'z':
            return {Code::kMonthName, 2, 0};
        case 'd':
            // The digit is the date style itself, and only one is read: "%d7" is style 7, while
            // "%d12" is style 1 followed by the text "2". Styles from 10 upwards cannot be reached
            // from a template.
            if (Is_Digit(b)) return {Code::kDate, 3, b - '0'};
            if (b == 'a') return {Code::kCoreString, 3, kDaysWord};
            if (!Is_Letter(b)) return {Code::kNumber, 2, 0};
            return {};
        case 'b':
            // "%b1" to "%b5" select number slots 0 to 4. A bare "%b" shows slot 0, the same number
            // as "%b1" and a bare "%d".
            if (b >= '1' && b <= '5') return {Code::kNumber, 3, b - '1'};
            return {Code::kNumber, 2, 0};
        case 'x':
            return {Code::kMoney, 2, 0};
        case 'g':
            if (b == 'x') return {Code::kSalary, 3, 0};
            if (b == 't') return {Code::kSalaryPeriod, 3, 0};
            return {};
        case 'a':
            return {Code::kOrdinal, 2, 0};
        case 'y':
            return {Code::kCoreString, 2, kYearsWord};
        case 'w':
            return {Code::kCoreString, 2, kWeeksWord};
        default:
            return {};
    }
}

// Appends while there is room; the text is always terminated.
class Output {
public:
    Output(char* buffer, size_t size) : buffer(buffer), size(size) {
        // With a size of 0 not even the terminator fits, so the buffer stays untouched; Put then
        // refuses every character as well.
        if (size != 0) buffer[0] = '\0';
    }
    void Put(char c) {
        // One byte is held back for the NUL: a buffer of 4 takes three characters, and whatever
        // follows is dropped silently.
        if (length + 1 >= size) return;
        buffer[length++] = c;
        buffer[length] = '\0';
    }
    void Put(const char* text) {
        if (text == nullptr) return;
        for (; *text != '\0' && length + 1 < size; ++text) Put(*text);
    }
    void Put(const std::string& text) { Put(text.c_str()); }
    // Counts what was stored, not what the full text would have needed, so a cut text cannot be
    // recognised as snprintf's result would allow.
    int32_t Length() const { return static_cast<int32_t>(length); }

private:
    char* buffer;
    size_t size;
    size_t length = 0;
};

// The amount as shown: in euros the options' factor applies, truncated and held to the range of KT_Money.
KT_Money Display_Amount(KT_Money amount, const KT_MoneyOptions& options) {
    if (options.currency != 2) return amount;
    // Worked out in double so that a large amount cannot overflow before it is limited:
    // 2,000,000,000 at 1.5 is 3,000,000,000 and is held at 2,147,483,647.
    const double value = static_cast<double>(amount) * static_cast<double>(options.euro_factor);
    // Only NaN differs from itself. It would pass both range tests below, and converting it to an
    // integer is undefined, so it becomes 0.
    if (!(value == value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<KT_Money>::max())) return std::numeric_limits<KT_Money>::max();
    if (value <= static_cast<double>(std::numeric_limits<KT_Money>::min())) return std::numeric_limits<KT_Money>::min();
    return static_cast<KT_Money>(value);
}

std::string Lower_With_Capital(const std::string& text) {
    // An empty text has no first character to raise, and one that starts with a space counts as no
    // name at all.
    if (text.empty() || text[0] == ' ') return "";
    std::string out = text;
    BPC_StrToLower(out.data());
    // The case helpers change a terminated string in place, so the first character goes through a
    // two-byte string of its own and is then put back.
    char first[2] = {out[0], '\0'};
    BPC_StrToUpper(first);
    out[0] = first[0];
    return out;
}

std::string Capital_Initial(const std::string& text) {
    if (text.empty()) return "";
    char first[2] = {text[0], '\0'};
    BPC_StrToUpper(first);
    return first;
}

// Holds references only, so the locale, options, context and Output must outlive it; Expand
// creates it as a temporary for a single Run.
class Expander {
public:
    Expander(const cKT_Locale& locale, const KT_MoneyOptions& options, const cKT_Text_Context& context, Output& out)
        : locale(locale), options(options), context(context), out(out) {}

    void Run(const char* format) {
        for (size_t i = 0; format[i] != '\0';) {
            if (format[i] != '%') {
                out.Put(format[i++]);
                continue;
            }
            const Token token = Parse(format + i + 1);
            // Only the percent sign is skipped, and the characters after it are read again as
            // template text: "%q" leaves "q", and in "%%x" the first sign is dropped while "%x"
            // still expands to the money amount. A lone sign at the end disappears.
            if (token.code == Code::kUnknown) {
                BPC_Printf("kt_locale - unrecoginsed format - %s", format + i);
                ++i;
                continue;
            }
            // Write gets the text just after the token and answers how much of that it used up
            // too, which is non-zero only for a first name that swallows the last-name token.
            i += static_cast<size_t>(token.length) + Write(token, format + i + token.length);
        }
    }

private:
    // Writes the token; answers how many template characters after it it also took.
    size_t Write(const Token& token, const char* rest) {
        // The slots index the context's arrays unchecked, relying on Parse to produce only 0-2 for
        // players, 0-3 for clubs and 0-4 for numbers.
        switch (token.code) {
            case Code::kFirstName:
                return Write_First_Name(token.which, rest);
            case Code::kLastName:
                out.Put(Person(context.players[token.which]).last);
                return 0;
            case Code::kPositionGroup:
                out.Put(KT_Text_Queries().Get_Position_Group_Text(context.players[token.which]));
                return 0;
            case Code::kInjuryName:
                out.Put(KT_Text_Queries().Get_Injury_Name(context.players[0]));
                return 0;
            case Code::kInjuryText:
                out.Put(KT_Text_Queries().Get_Injury_Text(context.players[0]));
                return 0;
            case Code::kClub:
                out.Put(KT_Text_Queries().Get_Club_Short_Name(context.clubs[token.which]));
                return 0;
            case Code::kStadium:
                Write_Stadium();
                return 0;
            case Code::kStaffFirst:
            case Code::kStaffLast:
                Write_Staff(token.code == Code::kStaffFirst);
                return 0;
            case Code::kManagerFirst:
            case Code::kManagerLast:
                Write_Manager(token.code == Code::kManagerFirst);
                return 0;
            case Code::kLeague1:
                out.Put(KT_Text_Queries().Get_Competition_Name(context.league_1));
                return 0;
            case Code::kLeague2:
                out.Put(KT_Text_Queries().Get_Competition_Name(context.league_2));
                return 0;
            case Code::kCompetition:
                out.Put(KT_Text_Queries().Get_Competition_Name(context.competition));
                return 0;
            case Code::kCountry:
                out.Put(KT_Text_Queries().Get_Country_Name(context.country));
                return 0;
            case Code::kWeekday: {
                // Outside the calendar there is no weekday to name.
                if (Get_Year_Table() == nullptr || context.time > Get_Last_Minute()) return 0;
                BPC_PackedTime packed{};
                Decompose_Time(context.time, &packed);
                out.Put(Get_Core_String_By_Kind(Get_Day_Of_Week(&packed)));
                return 0;
            }
            case Code::kMonthName:
                if (context.month >= 1) out.Put(Get_Month_Name(context.month));
                return 0;
            case Code::kDate: {
                char date[128] = {};
                // No packed date is passed, so Format_Date works everything out from the context's
                // time.
                locale.Format_Date(token.which, context.time, nullptr, date, sizeof date);
                out.Put(date);
                return 0;
            }
            case Code::kNumber:
                out.Put(Format_Number(locale.language, context.numbers[token.which]).c_str());
                return 0;
            case Code::kMoney:
                // Format_Money shows the amount as given, so the euro conversion has to happen
                // first; both calls get the same options so that the figure matches its currency.
                out.Put(locale.Format_Money(Display_Amount(context.money, options), options, 0).c_str());
                return 0;
            case Code::kSalary: {
                const int32_t period = options.salary_period;
                // The period is converted before the currency: 1000 a week with period 1 becomes
                // 4000, shown as 6000 in euros at a factor of 1.5. Any period other than 1 or 2
                // leaves the weekly figure.
                const KT_Money salary = period == 1 || period == 2 ? Convert_Salary(0, context.weekly_salary, period)
                                                                   : context.weekly_salary;
                out.Put(locale.Format_Money(Display_Amount(salary, options), options, 0).c_str());
                return 0;
            }
            case Code::kSalaryPeriod: {
                const int32_t period = options.salary_period;
                // Falls back to the week word for the same periods that leave the salary weekly,
                // so "%gx" and "%gt" agree with each other.
                out.Put(KT_Get_Core_String(kWeekWord + (period == 1 || period == 2 ? period : 0)));
                return 0;
            }
            case Code::kOrdinal:
                // Outside English the token is consumed but writes nothing, so a template may
                // contain it in any language.
                if (locale.language == 1) {
                    char suffix[64] = {};
                    Ordinal_Suffix(context.ordinal, suffix, sizeof suffix);
                    out.Put(suffix);
                }
                return 0;
            case Code::kCoreString:
                out.Put(KT_Get_Core_String(token.which));
                return 0;
            case Code::kUnknown:
                break;
        }
        return 0;
    }

    static cKT_Person_Texts Person(cID id) {
        cKT_Person_Texts texts;
        // A failed lookup may have filled part of the texts; resetting them makes an unknown
        // person blank.
        if (!KT_Text_Queries().Get_Person_Texts(id, &texts)) texts = cKT_Person_Texts{};
        return texts;
    }

    // A player known by one name shows it once: the separator and his last-name token after it go.
    size_t Write_First_Name(int32_t which, const char* rest) {
        const cKT_Person_Texts texts = Person(context.players[which]);
        out.Put(texts.first);
        // Checking for the end first keeps rest + 1 inside the template. With "%pf %ps", rest is "
        // %ps": the separator and a three-character token follow, so 4 is returned and Run skips
        // both. Any single character counts as the separator.
        if (!texts.known_as || rest[0] == '\0') return 0;
        const char* next = rest + 1;
        if (next[0] != '%') return 0;
        const Token following = Parse(next + 1);
        // Both tokens must name the same slot: in "%pf %ps2" the last name belongs to another
        // player and is kept.
        if (following.code != Code::kLastName || following.which != which) return 0;
        return 1 + static_cast<size_t>(following.length);
    }

    void Write_Stadium() {
        cID stadium = context.stadium;
        // The context's own stadium comes first; without one the ground of the club in slot 0 is
        // used, and without a club nothing is written.
        if (stadium.GetTypeIndex() != KTCORE_TYPEID_Stadium || stadium.GetItemIndex() == 0) {
            const cID club = context.clubs[0];
            if (club.GetTypeIndex() != KTCORE_TYPEID_Club || club.GetItemIndex() == 0) return;
            stadium = KT_Text_Queries().Get_Club_Stadium(club);
        }
        out.Put(KT_Text_Queries().Get_Stadium_Name(stadium));
    }

    void Write_Staff(bool first) {
        const cID staff = context.staff;
        cKT_Person_Texts texts;
        // A club ID in the staff slot stands for that club's chairman, who has a query of his own.
        if (staff.GetTypeIndex() == KTCORE_TYPEID_Club) {
            if (!KT_Text_Queries().Get_Chairman_Texts(staff, &texts)) return;
        } else {
            if (!KT_Text_Queries().Get_Person_Texts(staff, &texts)) return;
            // An inactive person is only reported; the name is still written below.
            if (!texts.active) BPC_Printf("ERROR!!! - Staff ID - In cKT_Locale::Sprintf");
        }
        out.Put(first ? texts.first : texts.last);
    }

    void Write_Manager(bool first) {
        const cID manager = context.manager;
        const cKT_Person_Texts texts = Person(manager);
        const cID user = KT_Text_Queries().Get_Current_User();
        const bool is_user = manager.GetTypeIndex() == KTCORE_TYPEID_User ||
                             (user.GetItemIndex() != 0 && manager == user);
        // The user's names are put in lower case with a capital, whatever way they were typed. For
        // other managers the first name shrinks to its initial, so "Paul" becomes "P", and the
        // last name is shown as stored.
        if (is_user) out.Put(Lower_With_Capital(first ? texts.first : texts.last));
        else out.Put(first ? Capital_Initial(texts.first) : texts.last);
    }

    const cKT_Locale& locale;
    const KT_MoneyOptions& options;
    const cKT_Text_Context& context;
    Output& out;
};

bool Is_Not_Defined(const char* format) {
    static constexpr char kNotDefined[] = "not defined";
    // A shorter template fails the comparison at its own NUL, so nothing past its end is read. The
    // final test demands the end right after the eleven characters, so "not defined yet" is
    // expanded normally.
    for (size_t i = 0; i < sizeof kNotDefined - 1; ++i) {
        char c = format[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kNotDefined[i]) return false;
    }
    return format[sizeof kNotDefined - 1] == '\0';
}

}  // namespace

namespace {
int32_t Expand(const cKT_Locale& locale, const KT_MoneyOptions& options, const cKT_Text_Context& context,
               char* buffer, size_t size, const char* format) {
    if (buffer == nullptr) return 0;
    // Built before the template is checked, because its constructor terminates the buffer: a null
    // template thus leaves an empty text rather than old contents.
    Output out(buffer, size);
    if (format == nullptr) return 0;
    if (Is_Not_Defined(format)) {
        out.Put(' ');
        return out.Length();
    }
    Expander(locale, options, context, out).Run(format);
    return out.Length();
}
}  // namespace

int32_t cKT_Locale::Sprintf(char* buffer, size_t size, const char* format) const {
    return Expand(*this, Options(), KT_Text_Context(), buffer, size, format);
}

int32_t cKT_Locale::Sprintf(char* buffer, size_t size, const char* format, const cKT_Text_Context& context) const {
    return Expand(*this, Options(), context, buffer, size, format);
}

int32_t cKT_Locale::Sprintf_Message(char* buffer, size_t size, const char* format, cID player_1, cID player_2,
                                    cID player_3) const {
    // A copy, so that putting in the message's players does not disturb the game's shared context.
    cKT_Text_Context context = KT_Text_Context();
    context.players[0] = player_1;
    context.players[1] = player_2;
    context.players[2] = player_3;
    return Expand(*this, Options(), context, buffer, size, format);
}
