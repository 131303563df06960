/** @file cKTME_Control.cpp The match engine control: set-up, the per-frame update, pauses, the clock and the user's line-up. */
#include "cKTME_Control.h"

#include <cstdio>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "cKTME_Core_Link.h"
#include "cKTME_Match_Parts.h"
#include "cKTME_Player.h"
#include "cKTME_Team.h"

// Plays one match by computing steps ahead of the screen and showing them later from a queue.
// Setup_Match binds a fixture, Start_Play checks the line-ups and fills the queue, and Update then
// runs once a frame. It moves match_time through the oldest queued step and, once that ends, drops
// it from a full queue and computes one new step at the other end. The control's cache and those
// of the parts are pushed and consumed together so that they stay in step. KTME_Look_Ahead selects
// what Displayed() answers: the live state while computing, else the step on screen.
cKTME_Control* KTME_Game_Control = nullptr;

namespace {

cKTME_Match_Parts no_parts;

// Reset keeps these flags: refresh the sides, resumed, and the unused top bits.
constexpr uint16_t KEPT_FLAGS = 0x0001 | 0x0080 | 0xFE00;

}  // namespace

// The parts start as the part-less base because Reset already calls through the pointer. Reset
// also raises the cache limit from 1 to 25 through Clear_Cache; at limit 1 the queue would count
// as full after a single step.
cKTME_Control::cKTME_Control() : formations(std::make_unique<KTME_FormationTable>()), parts(&no_parts) {
    Free_Formations(*formations);
    if (KTME_Game_Control != nullptr)
        BPC_ErrorPrintf("cKTME_Control::cKTME_Control() - more than one instance of the matchengine");
    KTME_Game_Control = this;
    Reset();
    RegisterCurrentPlayFunction();
}

cKTME_Control::~cKTME_Control() {
    // Reset calls into the parts, so an object given to Set_Parts must still exist here or have
    // been replaced with null before.
    Reset();
    KTME_Game_Control = nullptr;
    Free_Formations(*formations);
    live_lineup.Clear();
}

// The pointer is borrowed and not deleted here. Null is never stored, which is why the other
// methods use parts without a check.
void cKTME_Control::Set_Parts(cKTME_Match_Parts* new_parts) { parts = new_parts ? new_parts : &no_parts; }

cKTME_Team* cKTME_Control::Get_Team(int32_t side) const {
    return side == 0 || side == 1 ? parts->Get_Team(side) : nullptr;
}

// Only the links are dropped; the figures themselves are not deleted here.
void cKTME_Control::Release_Scene_Nodes() {
    for (int32_t side = 0; side < 2; ++side) {
        cKTME_Team* team = Get_Team(side);
        if (team == nullptr) continue;
        for (cKTME_Player& record : team->players) {
            record.screen_slot = -1;
            record.figure = nullptr;
        }
    }
}

void cKTME_Control::Reset() {
    fixture = nullptr;
    home_club.Clear();
    away_club.Clear();
    competition.Clear();
    goal_mode = 0;
    parts->Reset();
    phase = KTME_PHASE_SET_UP;
    saved_phase = KTME_PHASE_SET_UP;
    half_flags[0] = half_flags[1] = 0;
    initiative_side = 1;
    match_time = 0.0f;
    // The influence map is rebuilt only once the match time passes the time it was built at: one kept from the
    // last match's end would stand for most of the next match.
    pitch.Clear_Influence(true);
    for (float& s : stoppage) s = 0.0f;
    frame_step = 256.0f;
    // Drops the last match's state flags: 0x0142 (extra time, full time shown, slow frame) becomes
    // 0x0001.
    flags = static_cast<uint16_t>((flags & KEPT_FLAGS) | KTME_FLAG_REFRESH_SIDES);
    user_tactic_id.Clear();
    live_lineup.Clear();
    Clear_Events();
    staff_comment = KTME_Staff_Comment();
    written_back = false;
    parts->Clear_Events();
    Clear_Cache();
}

// Item index 0 means no object. The fixture goes to the core link without a null check here, so
// callers test it first, as Setup_Match does.
bool cKTME_Control::CheckValidFixture(cKT_Fix* fix) {
    cKTME_Core_Link& core = KTME_Core_Link();
    KTME_Fixture_Facts facts;
    core.Get_Fixture_Facts(fix, &facts);
    if (facts.home_club.GetItemIndex() == 0) {
        BPC_ErrorPrintf("cKTME_Control::CheckValidFixture - Home Team is invalid %d", facts.home_club.GetItemIndex());
        return false;
    }
    if (facts.away_club.GetItemIndex() == 0) {
        BPC_ErrorPrintf("cKTME_Control::CheckValidFixture - Away Team is invalid %d", facts.away_club.GetItemIndex());
        return false;
    }
    const cID user = core.Get_User_ID();
    if (user.GetItemIndex() == 0 || user.GetTypeIndex() != KTCORE_TYPEID_User) {
        BPC_ErrorPrintf("cKTME_Control::CheckValidFixture - No user setup");
        return false;
    }
    const cID club = core.Get_User_Club_ID();
    if (club.GetItemIndex() == 0 || club.GetTypeIndex() != KTCORE_TYPEID_Club) {
        BPC_ErrorPrintf("cKTME_Control::CheckValidFixture - User has no club");
        return false;
    }
    if (facts.venue.GetItemIndex() == 0) {
        BPC_ErrorPrintf("cKTME_Control::CheckValidFixture - Invalid Stadium %d", facts.venue.GetItemIndex());
        return false;
    }
    return true;
}

bool cKTME_Control::Setup_Match(cKT_Fix* fix) {
    // Resetting before the checks means a refused fixture leaves no trace of the previous match.
    Reset();
    if (fix == nullptr || !CheckValidFixture(fix)) return false;
    KTME_Fixture_Facts facts;
    KTME_Core_Link().Get_Fixture_Facts(fix, &facts);
    fixture = fix;
    home_club = facts.home_club;
    away_club = facts.away_club;
    competition = facts.competition;
    phase = KTME_PHASE_SET_UP;
    KTME_PlayState& live = cache.Live();
    live.period = KTME_PERIOD_BEFORE_KICK_OFF;
    half_flags[0] = half_flags[1] = 0;
    // The clubs and the live period are set before this call because the parts receive the control
    // itself. The times written afterwards override anything set during it.
    parts->Initialise(fix, *this);
    match_time = 0.0f;
    live.start_time = 0.0f;
    live.duration = 0.0f;
    stoppage[0] = stoppage[1] = 0.0f;
    frame_step = 256.0f;
    return true;
}

int32_t cKTME_Control::Start_Play(float step) {
    // Both sides are checked before anything changes, so a refused start can be tried again.
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t ready = parts->Check_Lineup(side);
        if (ready != 1) return ready;
    }
    Load_User_Tactic();
    Clear_Events();
    parts->Clear_Events();
    phase = KTME_PHASE_PLAYING;
    Fill_Cache();
    parts->Build_Score_Texts();
    // Set after the fill because each Update there writes its own step of 1 into frame_step.
    frame_step = step;
    return 1;
}

void cKTME_Control::Update(float step) {
    if (cache.Displayed().period == KTME_PERIOD_FULL_TIME) {
        flags |= KTME_FLAG_FULL_TIME_SHOWN;
        Hold_Final_State();
        return;
    }
    // Until the parts allow the pause, the request stays pending and frames go on playing.
    if (phase == KTME_PHASE_PAUSE_REQUESTED && parts->Pause_Allowed(*this)) {
        phase = KTME_PHASE_PAUSED;
        return;
    }
    // Written as a negated comparison so that a NaN step is turned away along with zero and
    // negative ones.
    if (phase == KTME_PHASE_PAUSED || !(step > 0.0f)) return;

    const bool full = cache.Get_Index() >= cache.Get_Limit();
    if (full) {
        // While the shown step ends soon, every other frame runs at the slowest step so the display does not
        // run past the engine.
        if (cache.Displayed().End_Time() - match_time > 500.0f || (flags & KTME_FLAG_SLOW_FRAME) != 0) {
            flags &= static_cast<uint16_t>(~KTME_FLAG_SLOW_FRAME);
        } else {
            // The flag alternates slow and normal frames: with 300 units left and a step of 40,
            // the frames advance by 1, 40, 1, 40 until the step ends.
            flags |= KTME_FLAG_SLOW_FRAME;
            step = 1.0f;
        }
    }
    match_time += step;
    frame_step = step;
    const float shown_end = cache.Displayed().End_Time();
    // Stops one unit past the end whatever the step, so the test below still holds and a long
    // frame cannot skip a queued step. With an end of 500, a time of 490 and a step of 40, 530
    // becomes 501.
    if (match_time > shown_end) match_time = shown_end + 1.0f;
    if ((flags & KTME_FLAG_REFRESH_SIDES) != 0) {
        parts->Refresh_Statistics();
        flags &= static_cast<uint16_t>(~KTME_FLAG_REFRESH_SIDES);
    }
    if (full) parts->Update_Displays();
    if (match_time > shown_end) {
        parts->Apply_Play_Events(*this);
        parts->Clear_Ball_Flags();
        // From here to the reset below, accessors built on Displayed() read the live state that
        // the engine is changing, not the step on screen.
        KTME_Look_Ahead = 1;
        // Consuming makes room for the push: index 25 drops to 24, the append shifts the entries
        // by one and brings it back to 25, and the next older step is now on screen. While the
        // queue is still filling nothing is consumed, so it grows by one.
        if (full) {
            cache.Consume();
            parts->Consume_Caches();
        }
        parts->Step_Engine(*this);
        parts->Step_Period(*this);
        Push_Cache();
        KTME_Look_Ahead = 0;
        // Must follow the clearing of KTME_Look_Ahead, otherwise this would read the start of the
        // newly computed step instead of the one now shown.
        match_time = cache.Displayed().start_time;
        parts->Record_Display_Events(*this);
    }
}

void cKTME_Control::Request_Pause() {
    // A repeated request must not save a pause phase, or Resume_Play would return to the pause.
    if (phase != KTME_PHASE_PAUSE_REQUESTED && phase != KTME_PHASE_PAUSED) saved_phase = phase;
    phase = KTME_PHASE_PAUSE_REQUESTED;
}

void cKTME_Control::Resume_Play() {
    // Needs an earlier Request_Pause; after a Reset alone saved_phase holds the set-up phase.
    phase = saved_phase;
    flags &= static_cast<uint16_t>(~KTME_FLAG_RESUMED);
    const int32_t side = Get_User_Side();
    if (side >= 0) parts->Init_Special_Roles(side);
    parts->Build_Score_Texts();
}

void cKTME_Control::Push_Cache() {
    cache.Append(cache.Live());
    parts->Push_Caches();
}

// Repeats the newest state without computing or consuming. On a full queue each call pushes out
// the oldest entry, so the display moves towards the final state and then stays on it.
void cKTME_Control::Hold_Final_State() {
    cache.Live() = cache.Get_At(0);
    Push_Cache();
}

void cKTME_Control::Clear_Cache() {
    cache.Clear();
    parts->Clear_Caches();
}

void cKTME_Control::Fill_Cache() {
    KTME_Look_Ahead = 1;
    parts->Next_Period(*this);
    // Each update computes one step while the queue fills; the bound keeps a step that computes nothing from
    // holding the screen.
    for (int32_t i = 0; i < LOOK_AHEAD && cache.Get_Index() < LOOK_AHEAD; ++i) {
        Update(1.0f);
        // Jumps to the end of the shown step so that the next Update passes it at once and
        // computes another. The first computed step stays the shown one, since nothing is consumed
        // before the queue is full.
        match_time = cache.Displayed().End_Time();
    }
    match_time = 0.0f;
    KTME_Look_Ahead = 0;
}

// Works on a copy, so changes during the match reach the stored tactic only through
// Store_User_Tactic.
void cKTME_Control::Load_User_Tactic() {
    cKTME_Core_Link& core = KTME_Core_Link();
    if (core.Get_User_ID().GetItemIndex() == 0) return;
    user_tactic_id = core.Get_User_Tactic_ID();
    const int32_t index = user_tactic_id.GetItemIndex();
    const cKT_Tactic* tactic = index != 0 ? core.Get_User_Tactic_Item(index) : nullptr;
    if (tactic != nullptr)
        live_lineup.Copy(*tactic);
    else
        live_lineup.Clear();
}

// Call it once for each load: it clears the id and the line-up at the end, and a second call would
// write those cleared values back.
void cKTME_Control::Store_User_Tactic() {
    cKTME_Core_Link& core = KTME_Core_Link();
    if (core.Get_User_ID().GetItemIndex() == 0) return;
    core.Set_User_Tactic_ID(user_tactic_id);
    if (cKT_Tactic* tactic = core.Get_User_Tactic()) tactic->Copy(live_lineup);
    user_tactic_id.Clear();
    live_lineup.Clear();
}

// Half time and full time count as in play here; only periods 0, 1 and 28 do not.
bool cKTME_Control::Is_In_Play() {
    const int32_t period = cache.Displayed().period;
    return period != KTME_PERIOD_NONE && period != KTME_PERIOD_BEFORE_KICK_OFF && period != KTME_PERIOD_NOT_IN_PLAY;
}

int32_t cKTME_Control::Get_Play_State() { return cache.Displayed().period; }

int32_t cKTME_Control::Get_Current_Play() { return cache.Displayed().current_play; }

int32_t cKTME_Control::Get_User_Side() {
    if (fixture == nullptr) return -1;
    const uint16_t club = KTME_Core_Link().Get_User_Club_ID().GetItemIndex();
    // Without this test a user with no club would match a cleared club id, whose index is also 0.
    if (club == 0) return -1;
    if (club == home_club.GetItemIndex()) return 0;
    if (club == away_club.GetItemIndex()) return 1;
    return -1;
}

cKTME_Team* cKTME_Control::Get_User_Team() {
    const int32_t side = Get_User_Side();
    return side >= 0 ? parts->Get_Team(side) : nullptr;
}

// The side comes from the person's club in the core data, and only then is that side searched.
cKTME_Player* cKTME_Control::Get_Match_Player(cID person) {
    if (fixture == nullptr) return nullptr;
    const cID club = KTME_Core_Link().Get_Person_Club_ID(person);
    if (club.GetItemIndex() == 0) return nullptr;
    if (club == home_club) return parts->Find_Player(0, person);
    if (club == away_club) return parts->Find_Player(1, person);
    return nullptr;
}

// Counts the minute being played, so 1500 units give minute 2. Stoppage time is held at the end of
// its half: 69000 units give 47, capped to 45 up to period 6.
int32_t cKTME_Control::Get_Match_Minute() {
    const int32_t minute = 1 + KTME_Whole(match_time / KTME_UNITS_PER_MINUTE);
    const int32_t period = cache.Displayed().period;
    const int32_t cap = period <= 6 ? 45 : period <= 12 ? 90 : period <= 20 ? 105 : 120;
    return minute < cap ? minute : cap;
}

// Counts completed minutes, so 1500 units give 1, and stoppage time runs on up to 120 with no cap
// by period.
int32_t cKTME_Control::Get_Elapsed_Minutes() {
    const int32_t minutes = KTME_Whole(match_time / KTME_UNITS_PER_SECOND) / 60;
    return minutes < 120 ? minutes : 120;
}

// Before the opening play the clock shows 0:00, and at breaks it freezes at the nominal end plus
// the stoppage time. At half time with 3000 units of stoppage, 70500 units are 2820 seconds, shown
// as 47:00.
void cKTME_Control::Format_Match_Clock(char* text) {
    if (text == nullptr) return;
    const KTME_PlayState& shown = cache.Displayed();
    const int32_t period = shown.period;
    float t = match_time;
    if (shown.current_play <= 2 && period <= 3) {
        t = 0.0f;
    } else if (period == KTME_PERIOD_HALF_TIME_WHISTLE || period == KTME_PERIOD_HALF_TIME) {
        t = KTME_HALF_TIME + stoppage[0];
    } else if (period == KTME_PERIOD_FINAL_WHISTLE || period == KTME_PERIOD_FULL_TIME ||
               period > KTME_PERIOD_EXTRA_SECOND_STOPPAGE) {
        t = (flags & KTME_FLAG_EXTRA_TIME) != 0 ? KTME_EXTRA_FULL_TIME + stoppage[3] : KTME_FULL_TIME + stoppage[1];
    } else if (period == KTME_PERIOD_EXTRA_HALF_TIME_WHISTLE || period == KTME_PERIOD_EXTRA_HALF_TIME) {
        t = KTME_EXTRA_HALF_TIME + stoppage[2];
    }
    int32_t seconds = KTME_Whole(t / KTME_UNITS_PER_SECOND);
    if (seconds < 0) seconds = 0;  // keeps the text inside CLOCK_TEXT_SIZE
    int32_t minutes = seconds / 60;
    int32_t rest = seconds % 60;
    // Minute 120 still shows its seconds; from 121:00 on the text stays at 120:00, which keeps it
    // within the buffer.
    if (minutes > 120) {
        minutes = 120;
        rest = 0;
    }
    std::snprintf(text, CLOCK_TEXT_SIZE, "%d:%02d", minutes, rest);
}

void cKTME_Control::RegisterCurrentPlayFunction() {
    // Emptied first because Register_Play reports a slot that is already filled. The loop below
    // starts at 1, so code 0 keeps a null function.
    for (KTME_CurrentPlayFunction& slot : current_plays) slot = nullptr;
    const KTME_CurrentPlayFunction* list = KTME_Play_List();
    for (int32_t code = 1; code < KTME_PLAY_SLOTS; ++code) Register_Play(code, list[code]);
}

void cKTME_Control::Register_Play(int32_t code, KTME_CurrentPlayFunction function) {
    if (code < 0 || code >= KTME_PLAY_SLOTS) return;
    if (function == nullptr) BPC_ErrorPrintf("cKTME_Control::RegisterCurrentPlayFunction - no function");
    if (current_plays[code] != nullptr)
        BPC_ErrorPrintf("cKTME_Control::RegisterCurrentPlayFunction - already got a function for this");
    current_plays[code] = function;
}

KTME_CurrentPlayFunction cKTME_Control::Get_Play_Function(int32_t code) const {
    return code >= 0 && code < KTME_PLAY_SLOTS ? current_plays[code] : nullptr;
}
