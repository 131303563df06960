/** @file cLS_Localisation.cpp Localised sentences for the scripts: a value bank set slot by slot, and texts of the Lua string table formatted with it. */
#include "cLS_Localisation.h"

#include <cstdint>
#include <cstring>

#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Report.h"
#include "cKT_Locale.h"
#include "cLuaVM.h"

namespace {

// Size in bytes of the stack buffer in LS_Localisation_Format. The same number is passed to
// Sprintf as its limit, so a longer sentence needs a larger value here and no other change.
constexpr size_t kLS_LocalisationBufferSize = 2048;
// Reaches the script in two ways. With no argument, or when the string table gives no text, it is
// pushed word for word; for an index out of range it goes through Sprintf like any other text.
constexpr const char* kLS_LocalisationNotDefined = "Not Defined";

// The bank's slots, in the setters' order.
enum LS_LocalisationSlot : int32_t {
    // The enumerators serve as template arguments and as case labels, never as array positions, so
    // their numbers carry no meaning. A new one needs a case in LS_Localisation_Store as well as a
    // row in the function table, since that switch has no default and would drop the value
    // silently.
    kLS_LocPlayer1,
    kLS_LocPlayer2,
    kLS_LocPlayer3,
    kLS_LocClub1,
    kLS_LocClub2,
    kLS_LocClub3,
    kLS_LocClub4,
    kLS_LocStadium,
    kLS_LocManager,
    kLS_LocLeague,
    kLS_LocLeague2,
    kLS_LocCup,
    kLS_LocCountry,
    kLS_LocStaff,
    kLS_LocYears,
    kLS_LocMonths,
    kLS_LocWeeks,
    kLS_LocDays,
    kLS_LocOrdinal,
    kLS_LocTime,
    kLS_LocNumber1,
    kLS_LocNumber2,
    kLS_LocNumber3,
    kLS_LocNumber4,
    kLS_LocNumber5,
    kLS_LocMoney,
    kLS_LocWage,
    kLS_LocWageDuration,
};

// Years, weeks, days and the wage's duration: kept for the scripts, read by no placeholder.
struct LS_LocalisationUnread {
    int32_t years = 0;
    int32_t weeks = 0;
    int32_t days = 0;
    int32_t wage_duration = 0;
};

// Built with zeros on first use and then shared by every call, whichever Lua state makes it.
LS_LocalisationUnread& LS_Localisation_Unread() {
    static LS_LocalisationUnread unread;
    return unread;
}

// Single place where a setter's integer reaches the bank. IDs, competition indices and plain
// numbers all arrive as the same signed word, and the slot decides how it is read.
void LS_Localisation_Store(LS_LocalisationSlot slot, int32_t value) {
    cKT_Text_Context& bank = LS_Text_Context();
    // Scripts hold IDs as signed words, so one with its top bit set arrives negative. The cast
    // keeps the bits: -1 becomes 0xFFFFFFFF. Slots that take a plain number ignore this ID and use
    // the value itself.
    const cID id = cID::FromValue(static_cast<uint32_t>(value));
    switch (slot) {
        // Script names count from 1 and the arrays from 0, so Player1 is players[0] and Club4 is
        // clubs[3].
        case kLS_LocPlayer1: bank.players[0] = id; break;
        case kLS_LocPlayer2: bank.players[1] = id; break;
        case kLS_LocPlayer3: bank.players[2] = id; break;
        case kLS_LocClub1: bank.clubs[0] = id; break;
        case kLS_LocClub2: bank.clubs[1] = id; break;
        case kLS_LocClub3: bank.clubs[2] = id; break;
        case kLS_LocClub4: bank.clubs[3] = id; break;
        case kLS_LocStadium: bank.stadium = id; break;
        case kLS_LocManager: bank.manager = id; break;
        // The game holds competitions by their index.
        case kLS_LocLeague: bank.league_1 = id.GetItemIndex(); break;
        // As for the first league, the type half of the ID is dropped here and cannot be recovered
        // from the bank.
        case kLS_LocLeague2: bank.league_2 = id.GetItemIndex(); break;
        case kLS_LocCup: bank.competition = id.GetItemIndex(); break;
        case kLS_LocCountry: bank.country = id; break;
        case kLS_LocStaff: bank.staff = id; break;
        case kLS_LocYears: LS_Localisation_Unread().years = value; break;
        case kLS_LocMonths: bank.month = value; break;
        case kLS_LocWeeks: LS_Localisation_Unread().weeks = value; break;
        case kLS_LocDays: LS_Localisation_Unread().days = value; break;
        case kLS_LocOrdinal: bank.ordinal = value; break;
        case kLS_LocTime: bank.time = static_cast<KT_GameTime>(value); break;
        case kLS_LocNumber1: bank.numbers[0] = value; break;
        case kLS_LocNumber2: bank.numbers[1] = value; break;
        case kLS_LocNumber3: bank.numbers[2] = value; break;
        case kLS_LocNumber4: bank.numbers[3] = value; break;
        case kLS_LocNumber5: bank.numbers[4] = value; break;
        case kLS_LocMoney: bank.money = value; break;
        // Stored as a weekly figure whatever duration the script sets, because the duration goes
        // to the unread values and no conversion happens here.
        case kLS_LocWage: bank.weekly_salary = value; break;
        case kLS_LocWageDuration: LS_Localisation_Unread().wage_duration = value; break;
    }
}

// The slot takes argument 1, or 0 when there is none.
template <LS_LocalisationSlot SLOT>
int LS_Localisation_Set(lua_State* L) {
    // The count is tested first, so a bare call resets the slot to 0. An explicit nil still counts
    // as an argument and goes to LS_CheckInteger.
    LS_Localisation_Store(SLOT, lua_gettop(L) >= 1 ? LS_CheckInteger(L, 1) : 0);
    return 0;
}

// An index outside the table is the script's slip, not the string table's fatal error: the sentence is
// "Not Defined" formatted, a single space.
int LS_Localisation_Format(lua_State* L) {
    if (lua_gettop(L) == 0) {
        LS_Warning("LUALOC_Format --> Missing String Index on LUA Command");
        lua_pushstring(L, kLS_LocalisationNotDefined);
        return 1;
    }
    const int32_t index = LS_ToInteger(L, 1);
    const uint32_t count = LUA_VM().GetStringCount();
    // The range comes first: with no table loaded every index is outside it.
    const char* text = kLS_LocalisationNotDefined;
    // Valid indices run from 0 to count - 1: with 500 strings, 499 is looked up while 500 and -1
    // are reported. The sign is tested before the cast, which would turn -1 into 4294967295. After
    // a report the function carries on with the fallback text still in place.
    if (index < 0 || static_cast<uint32_t>(index) >= count) LS_Report_Script_Slip(L, "cLS_Localisation", __LINE__);
    else text = LUA_VM().GetString(static_cast<uint32_t>(index));
    // Only GetString can have produced a null here, as the fallback text is never null. Sprintf is
    // not reached without a text.
    if (text == nullptr) {
        LS_Warning("LUALOC_Format --> Cannot Get String by Index");
        lua_pushstring(L, kLS_LocalisationNotDefined);
        return 1;
    }
    char sentence[kLS_LocalisationBufferSize];
    // Zeroing first means the script receives an empty string, not stray stack bytes, should the
    // formatting write nothing.
    std::memset(sentence, 0, sizeof sentence);
    // Formatting does not clear the bank, so a slot keeps its value from earlier sentences. A
    // script must set each slot its text uses before asking for the sentence.
    KT_Locale().Sprintf(sentence, sizeof sentence, text, LS_Text_Context());
    // Lua makes its own copy of the string, so the local buffer may vanish on return.
    lua_pushstring(L, sentence);
    return 1;
}

}  // namespace

// Created on first use, which avoids any dependence on start-up order between source files.
// Callers get the bank itself, not a copy, so a write through the reference shows in the next
// sentence.
cKT_Text_Context& LS_Text_Context() {
    static cKT_Text_Context bank;
    return bank;
}

// Binds the script names to their functions. LUALOC_Set_League and LUALOC_Set_League1 fill the
// same slot, so the later call of the two wins.
LS_FunctionList LS_Functions_Localisation() {
    static const LS_Function functions[] = {
        {"LUALOC_Format", LS_Localisation_Format},
        {"LUALOC_Set_Player1", LS_Localisation_Set<kLS_LocPlayer1>},
        {"LUALOC_Set_Player2", LS_Localisation_Set<kLS_LocPlayer2>},
        {"LUALOC_Set_Player3", LS_Localisation_Set<kLS_LocPlayer3>},
        {"LUALOC_Set_Club1", LS_Localisation_Set<kLS_LocClub1>},
        {"LUALOC_Set_Club2", LS_Localisation_Set<kLS_LocClub2>},
        {"LUALOC_Set_Club3", LS_Localisation_Set<kLS_LocClub3>},
        {"LUALOC_Set_Club4", LS_Localisation_Set<kLS_LocClub4>},
        {"LUALOC_Set_Stadium", LS_Localisation_Set<kLS_LocStadium>},
        {"LUALOC_Set_Manager", LS_Localisation_Set<kLS_LocManager>},
        {"LUALOC_Set_League", LS_Localisation_Set<kLS_LocLeague>},
        {"LUALOC_Set_League1", LS_Localisation_Set<kLS_LocLeague>},
        {"LUALOC_Set_League2", LS_Localisation_Set<kLS_LocLeague2>},
        {"LUALOC_Set_Cup", LS_Localisation_Set<kLS_LocCup>},
        {"LUALOC_Set_Country", LS_Localisation_Set<kLS_LocCountry>},
        {"LUALOC_Set_Staff", LS_Localisation_Set<kLS_LocStaff>},
        {"LUALOC_SetValue_Years", LS_Localisation_Set<kLS_LocYears>},
        {"LUALOC_SetValue_Months", LS_Localisation_Set<kLS_LocMonths>},
        {"LUALOC_SetValue_Weeks", LS_Localisation_Set<kLS_LocWeeks>},
        {"LUALOC_SetValue_Days", LS_Localisation_Set<kLS_LocDays>},
        {"LUALOC_SetValue_Ordinal", LS_Localisation_Set<kLS_LocOrdinal>},
        {"LUALOC_SetValue_Time", LS_Localisation_Set<kLS_LocTime>},
        {"LUALOC_SetValue_Number1", LS_Localisation_Set<kLS_LocNumber1>},
        {"LUALOC_SetValue_Number2", LS_Localisation_Set<kLS_LocNumber2>},
        {"LUALOC_SetValue_Number3", LS_Localisation_Set<kLS_LocNumber3>},
        {"LUALOC_SetValue_Number4", LS_Localisation_Set<kLS_LocNumber4>},
        {"LUALOC_SetValue_Number5", LS_Localisation_Set<kLS_LocNumber5>},
        {"LUALOC_SetValue_Money", LS_Localisation_Set<kLS_LocMoney>},
        {"LUALOC_SetValue_Wage", LS_Localisation_Set<kLS_LocWage>},
        {"LUALOC_SetValue_WageDuration", LS_Localisation_Set<kLS_LocWageDuration>},
    };
    return functions;
}
