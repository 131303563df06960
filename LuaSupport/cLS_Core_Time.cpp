/** @file cLS_Core_Time.cpp The game clock as the scripts read it: date parts, names, date texts, transfer windows. */
#include "BPC_Time.h"
#include "LS_Arguments.h"
#include "LS_Groups.h"
#include "LS_Report.h"
#include "cKT_Clock.h"
#include "cKT_Locale.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {

// Days before the last day of a window that a deal can still be made in safely.
constexpr KT_GameTime kLS_TimeWindowMargin = 4 * KT_MINUTES_PER_DAY;

// The running core's clock; without a core the functions answer nothing.
cKT_Clock* LS_Time_Clock() { return KT_Game_Core != nullptr ? &KT_Game_Core->clock : nullptr; }

void LS_Time_PushDate(lua_State* L, KT_GameTime time) {
    char text[128] = "";
    KT_Locale().Format_Date(15, time, nullptr, text, sizeof text);
    lua_pushstring(L, text);
}

// Day, month (1 to 12) and year at arguments 1-3, truncated, checked as a whole date; 00:00 of it, or false
// with the script's slip recorded.
bool LS_Time_ReadDate(lua_State* L, int32_t first_year, KT_GameTime* out) {
    const int32_t day = LS_CheckTruncated(L, 1);
    const int32_t month = LS_CheckTruncated(L, 2);
    const int32_t year = LS_CheckTruncated(L, 3);
    if (year < first_year || year > 2400 || month < 1 || month > 12 || day < 1 ||
        day > Get_Days_In_Month_MY(month, year)) {
        LS_Report_Script_Slip(L, "cLS_Core_Time", __LINE__);
        return false;
    }
    const BPC_PackedTime packed =
        Make_Packed_Time(static_cast<uint32_t>(day), static_cast<uint32_t>(month), static_cast<uint32_t>(year));
    *out = Recompose_Time(&packed);
    return true;
}

template <uint32_t (*PART)(BPC_PackedTime)>
int LS_Time_Part(lua_State* L) {
    const cKT_Clock* clock = LS_Time_Clock();
    if (clock == nullptr) return 0;
    lua_pushnumber(L, PART(clock->packed_now));
    return 1;
}

int LS_Time_DayOfWeek(lua_State* L) {
    const cKT_Clock* clock = LS_Time_Clock();
    if (clock == nullptr) return 0;
    lua_pushnumber(L, Get_Day_Of_Week(&clock->packed_now));
    return 1;
}

// Sunday (0) is core string 7, Monday to Saturday 1 to 6.
int LS_Time_GAS_DayOfWeek(lua_State* L) {
    const cKT_Clock* clock = LS_Time_Clock();
    if (clock == nullptr) return 0;
    const int32_t weekday = Get_Day_Of_Week(&clock->packed_now);
    lua_pushstring(L, KT_Get_Core_String(weekday == 0 ? 7 : weekday));
    return 1;
}

int LS_Time_GAS_Month(lua_State* L) {
    const cKT_Clock* clock = LS_Time_Clock();
    if (clock == nullptr) return 0;
    const uint32_t month = Packed_Month(clock->packed_now);
    if (month < 1 || month > 12) {
        lua_pushnil(L);
    } else {
        lua_pushstring(L, KT_Get_Core_String(7 + static_cast<int32_t>(month)));
    }
    return 1;
}

int LS_Time_GAS_Date(lua_State* L) {
    const cKT_Clock* clock = LS_Time_Clock();
    if (lua_gettop(L) >= 1) {
        // Minutes are a 32-bit unsigned count: the word's bits of the truncated number.
        LS_Time_PushDate(L, static_cast<KT_GameTime>(LS_CheckTruncated(L, 1)));
        return 1;
    }
    if (clock == nullptr) return 0;
    LS_Time_PushDate(L, clock->now);
    return 1;
}

// A test hook: the clock jumps without running the days between; the packed date follows at the next advance.
int LS_Time_DEBUGForce(lua_State* L) {
    cKT_Clock* clock = LS_Time_Clock();
    if (clock == nullptr) return 0;
    char old_text[128] = "";
    KT_Locale().Format_Date(15, clock->now, nullptr, old_text, sizeof old_text);
    KT_GameTime time = 0;
    if (!LS_Time_ReadDate(L, 1990, &time)) return 0;
    clock->previous = clock->now;
    clock->now = time;
    lua_pushstring(L, old_text);
    return 1;
}

int LS_Time_GetAsNumber(lua_State* L) {
    KT_GameTime time = 0;
    if (!LS_Time_ReadDate(L, 1900, &time)) return 0;
    lua_pushnumber(L, time);
    return 1;
}

int LS_Time_PresentAsNumber(lua_State* L) {
    const cKT_Clock* clock = LS_Time_Clock();
    if (clock == nullptr) return 0;
    lua_pushnumber(L, clock->now);
    return 1;
}

// The window bounds of a year at the current time of day.
struct LS_TimeWindows {
    KT_GameTime january_first, january_last, july_first, august_last;
};
LS_TimeWindows LS_Time_Windows(BPC_PackedTime now, uint32_t year) {
    const uint32_t hour = Packed_Hour(now);
    const uint32_t minute = Packed_Minute(now);
    const auto at = [&](uint32_t day, uint32_t month) {
        const BPC_PackedTime packed = Make_Packed_Time(day, month, year, hour, minute);
        return Recompose_Time(&packed);
    };
    return {at(1, 1), at(31, 1), at(1, 7), at(31, 8)};
}

bool LS_Time_Within(KT_GameTime now, KT_GameTime from, KT_GameTime to) { return from <= now && now <= to; }

// From a week before a window opens to four days before it closes; in December, January's window is next year's.
int LS_Time_SafeTransferWindow(lua_State* L) {
    const cKT_Clock* clock = LS_Time_Clock();
    if (clock == nullptr) return 0;
    const uint32_t year = Packed_Year(clock->packed_now);
    const LS_TimeWindows summer = LS_Time_Windows(clock->packed_now, year);
    const LS_TimeWindows winter =
        Packed_Month(clock->packed_now) == 12 ? LS_Time_Windows(clock->packed_now, year + 1) : summer;
    const KT_GameTime now = clock->now;
    lua_pushboolean(L, LS_Time_Within(now, summer.july_first - KT_MINUTES_PER_WEEK, summer.august_last - kLS_TimeWindowMargin) ||
                           LS_Time_Within(now, winter.january_first - KT_MINUTES_PER_WEEK,
                                          winter.january_last - kLS_TimeWindowMargin));
    return 1;
}

// From a window's opening day to four days before it closes.
int LS_Time_SafeTransferWindowForTransfers(lua_State* L) {
    const cKT_Clock* clock = LS_Time_Clock();
    if (clock == nullptr) return 0;
    const LS_TimeWindows w = LS_Time_Windows(clock->packed_now, Packed_Year(clock->packed_now));
    const KT_GameTime now = clock->now;
    lua_pushboolean(L, LS_Time_Within(now, w.january_first, w.january_last - kLS_TimeWindowMargin) ||
                           LS_Time_Within(now, w.july_first, w.august_last - kLS_TimeWindowMargin));
    return 1;
}

}  // namespace

LS_FunctionList LS_Functions_Core_Time() {
    static const LS_Function functions[] = {
        {"cKT_Time_DayOfWeek", LS_Time_DayOfWeek},
        {"cKT_Time_DayOfMonth", LS_Time_Part<Packed_Day>},
        {"cKT_Time_Month", LS_Time_Part<Packed_Month>},
        {"cKT_Time_GAS_DayOfWeek", LS_Time_GAS_DayOfWeek},
        {"cKT_Time_GAS_Month", LS_Time_GAS_Month},
        {"cKT_Time_Year", LS_Time_Part<Packed_Year>},
        {"cKT_Time_GAS_Date", LS_Time_GAS_Date},
        {"cKT_Time_DEBUGForce", LS_Time_DEBUGForce},
        {"cKT_Time_GetAsNumber", LS_Time_GetAsNumber},
        {"cKT_Time_PresentAsNumber", LS_Time_PresentAsNumber},
        {"cKT_Time_SafeTransferWindow", LS_Time_SafeTransferWindow},
        {"cKT_Time_SafeTransferWindowForTransfers", LS_Time_SafeTransferWindowForTransfers},
    };
    return functions;
}
