/** @file cKT_PlayerUnity.cpp How well a player at the user's club has settled: positional, tactic, style and time-at-club values drifting to their targets, and his overall unity. */
#include "cKT_PlayerUnity.h"

#include <cmath>
#include <limits>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "cBPC_Error.h"
#include "cBPC_Reader.h"
#include "cBPC_Writer.h"
#include "cKT_Person_Services.h"
#include "cKT_Player.h"
#include "cKT_UnityRegistry.h"
#include "cKT_User_Team_Queries.h"
#include "cLuaVM.h"
#include "kt_core.h"

namespace {
constexpr const char* PLAYERUNITY_SOURCE = "cKT_PlayerUnity";
constexpr int32_t LINE_NO_PLAYER = 200;
constexpr int32_t PLAYERUNITY_LINE_CORRUPT = 412;
constexpr const char* ADJUSTER = "core.unity.gUnityPlayerOverallAdjuster";
// Marks the adjuster as not yet read. Apply_Overall_Adjuster compares with it exactly, so a script
// value of -1.0 would be fetched again on each call.
constexpr float NOT_READ = -1.0f;

// Characteristics that settle a player in.
constexpr int32_t WILLPOWER = 2;
constexpr int32_t CONFIDENCE = 8;
constexpr int32_t PLAYERUNITY_VANITY = 12;
constexpr int32_t SOCIAL = 13;

// The four durations are shared by every player's object, so a setter changes the pace for the
// whole squad. At 300 a positional value moves by 1/300 per Update_Positional; at 50 a tactic
// value moves by 0.02 per Update.
float g_positional_duration = 300.0f;
float g_tactic_duration = 50.0f;
float g_style_duration = 30.0f;
float g_time_at_club_duration = 100.0f;
float g_adjuster = NOT_READ;

// Unity values lie in 0..1; a saved game holding another is refused.
float Unit(float value) { return std::fmin(1.0f, std::fmax(0.0f, value)); }

// One day's step of x towards t over a duration of d days. A negative duration (the scripts may set one)
// moves away from the target, never out of 0..1.
float Step(float x, float t, float d) {
    // The step cannot overshoot: with d = 50, 0.50 heading for 1.0 becomes 0.52, while 0.99 stops
    // at 1.0. d must not be 0, which Set_Duration ensures. A negative d makes step negative, so
    // the inner fmin or fmax picks the value further from the target and Unit holds it at the
    // edge.
    const float step = 1.0f / d;
    if (t > x) return Unit(std::fmin(t, x + step));
    if (t < x) return Unit(std::fmax(t, x - step));
    return x;
}

bool Get_Team(cKT_User_Team_Facts* team) { return KT_User_Team_Queries().Get_User_Team(team); }

// A null player gives a default ID, so callers need no check of their own.
cID Id_Of(const cKT_Player* player) {
    cID id;
    if (player != nullptr) player->Get_ID(&id);
    return id;
}

// Drops the time of day, so two moments on the same day compare as equal.
int32_t Day_Of(KT_GameTime t) { return static_cast<int32_t>(t / KT_MINUTES_PER_DAY); }

// NaN or an infinity would reach every value it moves.
void Set_Duration(float& duration, float days) {
    // Zero is refused because Step and Update_Time_At_Club divide by the duration; a negative
    // value passes.
    if (days != 0.0f && std::isfinite(days)) duration = days;
}
}  // namespace

// The member initialisers have already set owner to null when Reset runs, so nothing is detached
// here.
cKT_PlayerUnity::cKT_PlayerUnity() { Reset(); }

// Reset clears the player's pointer to this object, which would otherwise dangle.
cKT_PlayerUnity::~cKT_PlayerUnity() { Reset(); }

void cKT_PlayerUnity::Reset() {
    // The player's pointer is cleared only if it still leads here; one that has since been set to
    // another unity object is left alone. This has to come before owner is forgotten.
    if (owner != nullptr && owner->Get_Unity_Object() == this) owner->Set_Unity(nullptr);
    owner = nullptr;
    for (float& v : positional) v = 0.0f;
    for (float& v : style) v = 0.0f;
    for (float& v : tactic) v = 0.0f;
    time_at_club = 1.0f;
    id = cID();
    overall = 0.0f;
}

// Sets only this side of the link; the player's own pointer is not touched. A fatal error after
// any step ends the set-up before the next one. The closing Update leaves freshly copied tactic
// and style rows where they are, since they already equal their targets, but time at club takes
// its first step and the overall value is worked out.
int32_t cKT_PlayerUnity::Initialise(cKT_Player* player) {
    if (player == nullptr) return BPC_Error().SetError(BPC_ERR_BAD_PARAMS, PLAYERUNITY_SOURCE, LINE_NO_PLAYER);
    owner = player;
    Init_Positional();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    Init_Tactic();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    Init_Time_At_Club();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    Init_Style();
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    Update();
    return BPC_Error().GetCurrent();
}

// The overall value comes last, so that a layer reading the drifting values sees today's.
// Positional values are not moved here but by Update_Positional. Without a user team everything,
// the overall value included, keeps its last state.
void cKT_PlayerUnity::Update() {
    cKT_User_Team_Facts team;
    if (!Get_Team(&team)) return;
    Update_Tactic(team.formation);
    Update_Style(team.style);
    Update_Time_At_Club();
    overall = Calc_Overall_Unity();
}

// Takes the suitability row of his own position, the same row Update_Positional drifts towards
// when he plays there. No owner counts as position 0.
void cKT_PlayerUnity::Init_Positional() {
    const uint8_t own = owner != nullptr ? owner->Get_Position() : 0;
    for (int32_t i = 0; i < POSITIONS; ++i) positional[i] = Get_Position_Suitability(own, static_cast<uint8_t>(i));
}

// Zeroes first, so without a user team or with a formation out of range every value stays 0.
// Formation 0 does get its row here, although Update_Tactic ignores it.
void cKT_PlayerUnity::Init_Tactic() {
    for (float& v : tactic) v = 0.0f;
    cKT_User_Team_Facts team;
    if (!Get_Team(&team) || team.formation < 0 || team.formation >= FORMATIONS) return;
    for (int32_t i = 0; i < FORMATIONS; ++i) tactic[i] = TACTIC_TABLE[team.formation][i];
}

void cKT_PlayerUnity::Init_Time_At_Club() {
    const KT_GameTime now = KT_Now();
    const KT_GameTime game_start = KT_Game_Core != nullptr ? KT_Game_Core->clock.start : 0;
    // A player without a contract found at the user's club counts as there since the game began.
    KT_GameTime since = game_start;
    cKT_User_Team_Facts team;
    sKT_Contract_Facts contract;
    if (owner != nullptr && Get_Team(&team) && team.club.GetItemIndex() != 0 &&
        KT_Person_Services().Find_Contract(team.club, Id_Of(owner), &contract)) {
        since = contract.start;
    }
    // A player who joins the user's club today starts from nothing; everyone there when the game began is settled.
    const bool settled = Day_Of(now) == Day_Of(game_start) || Day_Of(since) < Day_Of(now);
    // If the game began on day 100 and it is now day 130, a contract from day 129 gives 1.0 and
    // one from day 130 gives 0.0. On day 100 itself everyone gets 1.0, whatever his contract says.
    time_at_club = settled ? 1.0f : 0.0f;
}

// Unlike the tactic values, these fall back to 1.0 when there is no user team or the style is out
// of range.
void cKT_PlayerUnity::Init_Style() {
    for (float& v : style) v = 1.0f;
    cKT_User_Team_Facts team;
    if (!Get_Team(&team) || team.style < 0 || team.style >= STYLES) return;
    for (int32_t i = 0; i < STYLES; ++i) style[i] = STYLE_TABLE[team.style][i];
}

// All formations move, not just the one in use: each heads for its column in the current
// formation's row, so practising one formation can lower the value of another. Formation 0 pauses
// the drift.
void cKT_PlayerUnity::Update_Tactic(int32_t formation) {
    if (formation <= 0 || formation >= FORMATIONS) return;
    for (int32_t i = 0; i < FORMATIONS; ++i) tactic[i] = Step(tactic[i], TACTIC_TABLE[formation][i], g_tactic_duration);
}

// Works as Update_Tactic does, with style 0 pausing the drift.
void cKT_PlayerUnity::Update_Style(int32_t style_of_play) {
    if (style_of_play <= 0 || style_of_play >= STYLES) return;
    for (int32_t i = 0; i < STYLES; ++i) style[i] = Step(style[i], STYLE_TABLE[style_of_play][i], g_style_duration);
}

void cKT_PlayerUnity::Update_Time_At_Club() {
    float v = 0.0f, s = 0.0f, c = 0.0f, w = 0.0f;
    if (owner != nullptr) {
        v = owner->Get_Characteristic(PLAYERUNITY_VANITY);
        s = owner->Get_Characteristic(SOCIAL);
        c = owner->Get_Characteristic(CONFIDENCE);
        w = owner->Get_Characteristic(WILLPOWER);
    }
    const float d = g_time_at_club_duration;
    // The four characteristics are multiplied, so a single 0 removes the whole bonus. At the
    // default 100, four values of 1.0 give 0.0025 + 0.0075 = 0.01 a day, or 100 days from 0 to 1;
    // without the bonus it takes 134. A missing owner gets the 0.0075 alone.
    time_at_club = Unit(time_at_club + v * s * c * w * 0.25f / d + 0.75f / d);
}

int32_t cKT_PlayerUnity::Update_Positional(int32_t position) {
    if (position <= 0 || position >= POSITIONS) return 0;
    for (int32_t i = 0; i < POSITIONS; ++i) {
        const float target = Get_Position_Suitability(static_cast<uint8_t>(position), static_cast<uint8_t>(i));
        positional[i] = Step(positional[i], target, g_positional_duration);
    }
    // Chosen after the drift, so this match can already tip the balance.
    const int32_t best = Get_Best_Position();
    if (owner != nullptr && best != 0) {
        const int32_t own = owner->Get_Position();
        const float own_value = own < POSITIONS ? positional[own] : 0.0f;
        // The comparison is strict because Get_Best_Position prefers the lowest code among equals:
        // a player at 9 with 0.8 must not be moved to 5 for also having 0.8.
        if (best != own && positional[best] > own_value) {
            owner->Set_Position(cKT_Player::Normalise_Position(static_cast<uint8_t>(best)));
        }
    }
    // This is the code as found in the table, not the normalised one handed to Set_Position.
    return best;
}

int32_t cKT_PlayerUnity::Starting_Slot(const cKT_User_Team_Facts& team) const {
    if (owner == nullptr || !team.has_tactic) return -1;
    const cID own = Id_Of(owner);
    for (int32_t slot = 0; slot < cKT_User_Team_Facts::STARTERS; ++slot) {
        // An owner with item index 0 matches no slot, not even one holding the same empty ID.
        if (team.starters[slot] == own && own.GetItemIndex() != 0) return slot;
    }
    return -1;
}

float cKT_PlayerUnity::Get_Positional_Unity() const {
    cKT_User_Team_Facts team;
    if (!Get_Team(&team)) return 0.0f;
    const int32_t slot = Starting_Slot(team);
    if (slot < 0) return 0.0f;
    // Uses the position of the slot he fills, not his own, so a player fielded out of position is
    // judged by what he is asked to play.
    const int32_t position = team.slot_positions[slot];
    return position < POSITIONS ? positional[position] : 0.0f;
}

float cKT_PlayerUnity::Get_Tactic_Unity() const {
    cKT_User_Team_Facts team;
    if (!Get_Team(&team) || team.formation < 0 || team.formation >= FORMATIONS) return 0.0f;
    return tactic[team.formation];
}

float cKT_PlayerUnity::Get_Style_Unity() const {
    cKT_User_Team_Facts team;
    if (!Get_Team(&team) || team.style < 0 || team.style >= STYLES) return 0.0f;
    return style[team.style];
}

// Starts from position 0 and replaces only on a strictly larger value: with 0.7 at both 4 and 9
// the answer is 4. A 0 can also mean that position 0 itself holds the largest value.
int32_t cKT_PlayerUnity::Get_Best_Position() const {
    int32_t best = 0;
    for (int32_t i = 1; i < POSITIONS; ++i) {
        if (positional[i] > positional[best]) best = i;
    }
    return positional[best] > 0.0f ? best : 0;
}

// Layer IDs may have gaps, which are skipped, and the walk includes the highest ID but stays below
// the registry's capacity. Each layer is evaluated with the player's ID value. The sum is not held
// to 0..1. Starting_Slot has already ruled out a null owner.
float cKT_PlayerUnity::Calc_Overall_Unity() const {
    cKT_User_Team_Facts team;
    if (!Get_Team(&team) || Starting_Slot(team) < 0) return 0.0f;
    cKT_UnityRegistry& layers = KT_UnityRegistry();
    const int32_t argument = static_cast<int32_t>(Id_Of(owner).GetValue());
    const int32_t highest = static_cast<int32_t>(layers.GetIDSystem()->GetHighest());
    float sum = 0.0f;
    for (int32_t index = 0; index <= highest && index < cKT_UnityRegistry::CAPACITY; ++index) {
        const cKT_UnityLayer* layer = layers.GetByID(index);
        if (layer != nullptr) sum += layer->weight * layer->Evaluate(argument);
    }
    return sum;
}

int32_t cKT_PlayerUnity::Apply_Overall_Adjuster(int32_t value) const {
    // Read on first use and then shared by all players until Forget_Overall_Adjuster.
    if (g_adjuster == NOT_READ) LUA_VM().GetData_Float(ADJUSTER, g_adjuster);
    const double a = g_adjuster;
    const double v = value;
    // The adjuster blends the plain value with the scaled one: 0 leaves it alone, 1 multiplies it
    // fully by the overall value. With a = 0.5, overall = 0.8 and value = 70 this is 28 + 35 + 0.5
    // = 63.5, cut to 63.
    const double adjusted = std::trunc(a * v * overall + (1.0 - a) * v + 0.5);
    // A value out of reach of the integers (a damaged save's overall) leaves the value as it was.
    if (!std::isfinite(adjusted) || adjusted < std::numeric_limits<int32_t>::min() ||
        adjusted > std::numeric_limits<int32_t>::max()) {
        return value;
    }
    return static_cast<int32_t>(adjusted);
}

void cKT_PlayerUnity::Forget_Overall_Adjuster() { g_adjuster = NOT_READ; }

// The order must match Serialise_In: seven 4-byte header fields, then 19 positional, 5 style and
// 26 tactic floats, 228 bytes in all. The buffer must hold RECORD_SIZE bytes.
void cKT_PlayerUnity::Serialise_Out(uint8_t* record) const {
    cBPC_Writer out(record, RECORD_SIZE);
    out.PutU32("unity id", id.GetValue());
    out.PutU32("owner", Id_Of(owner).GetValue());
    out.PutF32("overall", overall);
    out.PutF32("time at club", time_at_club);
    out.PutU32("positional count", POSITIONS);
    out.PutU32("style count", STYLES);
    out.PutU32("tactic count", FORMATIONS);
    for (float v : positional) out.PutF32("positional", v);
    for (float v : style) out.PutF32("style", v);
    for (float v : tactic) out.PutF32("tactic", v);
}

int32_t cKT_PlayerUnity::Serialise_In(const uint8_t* record, size_t size) {
    cBPC_Reader in(record, size);
    // The saved ID and owner are passed over; this object keeps the ones it has.
    in.Skip("unity id", 4);
    in.Skip("owner", 4);
    // Every family of unity values lies in 0..1; the overall is a weighted sum of the script's layers.
    const float new_overall = in.F32("overall");
    const float new_time = in.F32In("time at club", 0.0f, 1.0f);
    const uint32_t positions = in.U32In("positional count", 0, POSITIONS);
    const uint32_t styles = in.U32In("style count", 0, STYLES);
    const uint32_t tactics = in.U32In("tactic count", 0, FORMATIONS);
    // Everything is read into locals and copied only after the check below, so a refused record
    // leaves the object untouched.
    float new_positional[POSITIONS] = {}, new_style[STYLES] = {}, new_tactic[FORMATIONS] = {};
    for (uint32_t i = 0; i < positions; ++i) new_positional[i] = in.F32In("positional", 0.0f, 1.0f);
    for (uint32_t i = 0; i < styles; ++i) new_style[i] = in.F32In("style", 0.0f, 1.0f);
    for (uint32_t i = 0; i < tactics; ++i) new_tactic[i] = in.F32In("tactic", 0.0f, 1.0f);
    if (in.Failed()) {
        BPC_ErrorPrintf("UNIFAC record refused: %s\n", in.Why());
        return BPC_Error().SetError(BPC_ERR_SS_CORRUPT_LOAD, PLAYERUNITY_SOURCE, PLAYERUNITY_LINE_CORRUPT);
    }
    overall = new_overall;
    time_at_club = new_time;
    // Entries beyond a smaller saved count keep their present values rather than becoming 0.
    for (uint32_t i = 0; i < positions; ++i) positional[i] = new_positional[i];
    for (uint32_t i = 0; i < styles; ++i) style[i] = new_style[i];
    for (uint32_t i = 0; i < tactics; ++i) tactic[i] = new_tactic[i];
    return BPC_Error().GetCurrent();
}

float cKT_PlayerUnity::Get_Positional_Duration() { return g_positional_duration; }
float cKT_PlayerUnity::Get_Tactic_Duration() { return g_tactic_duration; }
float cKT_PlayerUnity::Get_Style_Duration() { return g_style_duration; }
float cKT_PlayerUnity::Get_Time_At_Club_Duration() { return g_time_at_club_duration; }
void cKT_PlayerUnity::Set_Positional_Duration(float days) { Set_Duration(g_positional_duration, days); }
void cKT_PlayerUnity::Set_Tactic_Duration(float days) { Set_Duration(g_tactic_duration, days); }
void cKT_PlayerUnity::Set_Style_Duration(float days) { Set_Duration(g_style_duration, days); }
void cKT_PlayerUnity::Set_Time_At_Club_Duration(float days) { Set_Duration(g_time_at_club_duration, days); }
