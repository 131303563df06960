/** @file kt_core_tick.cpp The game core's tick: serves a request, or advances the clock and runs the day's stages. */
#include "BPC_Debug.h"
#include "KT_Name_Overlay.h"
#include "cBPC_Error.h"
#include "cSS_System.h"
#include "kt_core.h"

namespace {
constexpr const char* TICK_SOURCE = "kt_core";
constexpr int32_t LINE_PART2_AFTER_LOAD = 1346;

constexpr uint32_t EVENTS_PENDING = KT_CLOCK_DAY_EVENT | KT_CLOCK_WEEK_EVENT | KT_CLOCK_MONTH_EVENT |
                                    KT_CLOCK_YEAR_EVENT | KT_CLOCK_EVENT_200 | KT_CLOCK_EVENT_400;
}  // namespace

int32_t cKT_Core::Tick(int32_t minutes) {
    // Nothing can run on a world that was never built.
    if (initialised == 0) return BPC_Error().GetCurrent();
    if (busy != KT_CORE_IDLE) return BPC_Error().GetCurrent();
    if ((clock.flags & EVENTS_PENDING) != 0) return BPC_Error().GetCurrent();

    if (request == KT_REQUEST_LOAD) {
        // A leftover warning would hide a save of another language; a latched fatal error stays.
        if (!BPC_ISFATAL()) BPC_Error().ClearError();
        busy = KT_CORE_LOADING;
        const int32_t loaded = SS_System().Load(io_file, io_name, io_data, static_cast<int32_t>(io_limit));
        // A damaged save fails the load even when an earlier fatal error has locked the error system.
        const bool failed = BPC_ISFATAL() || (loaded != BPC_ERR_OK && loaded != BPC_ERR_WRONG_LOCALE);
        if (failed || BPC_Error().GetCurrent() == BPC_ERR_WRONG_LOCALE) {
            // The sections before the damage were taken: no day may run on a game read in part.
            if (failed) initialised = 0;
            request = KT_REQUEST_NONE;
            busy = KT_CORE_IDLE;
            return BPC_Error().GetCurrent();
        }
        // The save's name links index the overlay of the game that saved it: this machine's renames are linked anew.
        KT_Relink_Name_Overlay();
        Initialise_Part2(1);
        if (BPC_ISFATAL()) {
            initialised = 0;
            // The request is over: a game kept aside can still be read back over this one.
            io_file = nullptr;
            request = KT_REQUEST_NONE;
            busy = KT_CORE_IDLE;
            BPC_ErrorPrintf("Problem initialise Core in Part 2 - After Load");
            return BPC_Error().SetError(BPC_ERR_GENERIC, TICK_SOURCE, LINE_PART2_AFTER_LOAD);
        }
        io_file = nullptr;
        request = KT_REQUEST_NONE;
        busy = KT_CORE_IDLE;
        return BPC_Error().GetCurrent();
    }
    if (request == KT_REQUEST_SAVE) {
        busy = KT_CORE_SAVING;
        SS_System().Save(io_file, io_name, io_data, static_cast<int32_t>(io_limit));
        if (!BPC_ISFATAL()) io_file = nullptr;
        request = KT_REQUEST_NONE;
        busy = KT_CORE_IDLE;
        return BPC_Error().GetCurrent();
    }
    if ((clock.flags & KT_CLOCK_DAY_COMPLETED) != 0) return BPC_Error().GetCurrent();
    if (request == KT_REQUEST_DEFERRED_JOB) {
        busy = KT_CORE_TICKING;
        Run(&cKT_Core_Steps::fixtures_play_user_competition);
        request = KT_REQUEST_NONE;
        busy = KT_CORE_IDLE;
        return BPC_Error().GetCurrent();
    }

    if (clock.target != 0) {
        if (static_cast<uint32_t>(clock.target) > static_cast<uint32_t>(clock.now)) {
            const uint32_t ahead = static_cast<uint32_t>(clock.target) - static_cast<uint32_t>(clock.now);
            minutes = ahead > static_cast<uint32_t>(DAY_MINUTES) ? DAY_MINUTES : static_cast<int32_t>(ahead);
        } else {
            clock.target = 0;
        }
    }
    if (minutes <= 0) return BPC_Error().GetCurrent();

    busy = KT_CORE_TICKING;
    if (before_day_hook != nullptr) before_day_hook();
    // A clock that was reset and never started.
    if (clock.previous == clock.now) {
        busy = KT_CORE_IDLE;
        return BPC_Error().GetCurrent();
    }
    if (!BPC_ISFATAL()) {
        clock.Advance(static_cast<uint32_t>(minutes));
        Process_Day();
        // The core stays busy: nothing more may run on a day that broke.
        if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
        if (clock.target == clock.now) clock.target = 0;
    }

    if (after_day_hook != nullptr) after_day_hook();
    if (refresh_hook != nullptr) refresh_hook();
    if (done_marker != nullptr) {
        *done_marker = DONE_MARK;
        done_marker = nullptr;
    }
    if (hook_enable != 0 && flagged_hook != nullptr) flagged_hook();

    Raise_Time_Events();
    busy = KT_CORE_IDLE;
    clock.flags |= KT_CLOCK_DAY_COMPLETED;
    return BPC_Error().GetCurrent();
}

int32_t cKT_Core::Process_Day() {
    Run(&cKT_Core_Steps::missions_process);
    Run(&cKT_Core_Steps::ai_transfer_targets);

    int32_t count = 0;
    const cKT_Core_Day_Stage* stages = KT_Core_Day_Stages(&count);
    for (int32_t i = 0; i < count; ++i) {
        day_stage = stages[i].number;
        Run(stages[i].step);
        // The last stage's failure is left to the tick.
        if (i + 1 < count && BPC_ISFATAL()) return BPC_Error().GetCurrent();
    }
    day_stage = 0;
    return BPC_Error().GetCurrent();
}

int32_t cKT_Core::Raise_Time_Events() {
    if (initialised == 0) return BPC_Error().GetCurrent();
    cID own;
    Get_ID(&own);
    Event_Force("CORE_END_OF_DAY", own);
    if ((clock.flags & KT_CLOCK_WEEK_EVENT) != 0) Event_Force("CORE_END_OF_WEEK", own);
    if ((clock.flags & KT_CLOCK_MONTH_EVENT) != 0) Event_Force("CORE_END_OF_MONTH", own);
    if ((clock.flags & KT_CLOCK_YEAR_EVENT) != 0) Event_Force("CORE_END_OF_YEAR", own);
    if (clock.now == clock.christmas) Event_Force("CORE_CHRISTMAS_DAY", own);
    if (clock.now == clock.june_first) Event_Force("CORE_FIRST_OF_JUNE", own);
    ESYS_Process();
    return BPC_Error().GetCurrent();
}
