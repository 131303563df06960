/** @file kt_ham_pass.cpp The simulation pass: balance, points, discipline, passes, completion and pressure. */
#include <algorithm>
#include <cmath>
#include <optional>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Positions.h"
#include "cKT_Club.h"
#include "cKT_Fix.h"
#include "kt_ham.h"
#include "kt_ham_draws.h"

using namespace kt_ham;

namespace {
// With BOOKING_SHARE at 0.4 the largest figure Discipline can draw is 0.4 * (2 * 4 + 4) + 0.5 =
// 5.3, cut to 5, so this cap only starts to bite if the share or the factors are raised.
constexpr int32_t MAX_BOOKINGS = 5;
// The share of the drawn discipline figure that becomes bookings: taken whole it gave about eight a game.
constexpr float BOOKING_SHARE = 0.4f;
// Duel points the home side is given in each of its three duels. Without them the truncated home duel, whose
// away partner takes the remainder, left the away side half a point ahead in every duel, and so in the shots.
// 3 (was 0) left the away side 37.6 % of the shots where real leagues give it about 45 %; 2.5 gives it 42.2 %,
// with home / draw / away at 43.9 / 26.4 / 29.6 % (49.0 / 24.5 / 26.4 at 3).
constexpr float HOME_EDGE = 2.5f;
// Counted for the victim's side, and checked before a foul adds another injury.
constexpr int32_t MAX_INJURIES = 3;
constexpr int32_t INJURY_EXTRA = 4;
constexpr uint32_t SECOND_BOOKING = 1;
constexpr int32_t PASS_REACHED_SLOTS_END = 10;  // Random_Outfield_Entry reaches slot 10 only with a draw of exactly 1

// A time share of the match for a count still to hand out; early ones get a random push.
float Share_Of_Match(int32_t left, int32_t total) {
    // The callers count left down to 1, so the times run from late to early. With 6 of 12 left the
    // share is 0.5 plus a push of up to 0.2; from 0.8 upwards no draw is made, which keeps the
    // share within the match. The total must not be zero.
    float t = static_cast<float>(left) / static_cast<float>(total);
    if (t < 0.8f) t += 0.2f * Draw();
    return t;
}

bool Club_Can_Foul(const cKT_Club* club) {
    // Discipline asks this of both clubs, and one refusal leaves both sides without fouls and
    // cards. The const is cast away only to make the call to Has_Enough_Players.
    return club != nullptr && (club->flags & cKT_Club::FLAG_PLUGGED_IN) != 0 && const_cast<cKT_Club*>(club)->Has_Enough_Players();
}

// The pass-share group of a position: 0 attack, 1 midfield, 2 defence, 3 goalkeeper, -1 none.
int32_t Pass_Group(uint8_t position) {
    // The numbers index the shares array in Share_Passes, so the two orders must be changed
    // together.
    switch (Get_Position_Group(position)) {
        case KT_POSITION_GROUP_ATTACK: return 0;
        case KT_POSITION_GROUP_MIDFIELD: return 1;
        case KT_POSITION_GROUP_DEFENCE: return 2;
        case KT_POSITION_GROUP_GOALKEEPER: return 3;
        default: return -1;
    }
}
}  // namespace

// Runs one simulation from the line-ups to the goals, and the order of the steps carries data. The
// balance comes before the passes and the pressure that read it, and a side's pass total is set,
// then shared among its starters, then used to decide whose completion counts. The steps draw from
// one generator, so moving, adding or skipping a draw changes what the later steps get from the
// same seed.
void cKT_HAM::Pass() {
    // Every step checks for the line-ups too: they are callable on their own.
    if (!Has_Lineups()) return;
    // Play_Match keeps one cache for all its passes; a pass run on its own makes its own.
    std::optional<cPass_Players> own;
    // A shared cache keeps its players and skills and forgets only their fitness. Otherwise the
    // local cache makes itself current when emplaced and gives way to the previous one when Pass
    // returns, so it covers all the steps below.
    if (match_players != nullptr && cPass_Players::Current() == match_players) match_players->New_Pass();
    else own.emplace();
    // This has to be the first step to look players up: in a fresh cache the number of known
    // players then equals the number of different players named.
    Mark_Fit_Entries();
    favourite = Cup_Favourite();
    Set_Balance();
    Rate_Points(0);
    Rate_Points(1);
    Discipline(0);
    Discipline(1);
    Set_Passes();
    Share_Passes(0);
    Share_Passes(1);
    Set_Pass_Completion(0);
    Set_Pass_Completion(1);
    Set_Pressure();
    Penalties();
    Set_Shots();
    Share_Shots(0);
    Share_Shots(1);
    Analyse_Goals();
    Sent_Off_Minutes();
    // The flag describes the line-ups as Mark_Fit_Entries saw them, so it is withdrawn once the
    // pass is over.
    names_unique = false;
}

// Stores fitness under one index per side, the starters first and the bench from STARTERS on. An
// entry without a player is marked unfit without a look-up, so it adds neither to the named count
// nor to the known one. If 36 entries are named and one player appears twice, the cache knows 35
// and names_unique stays false.
void cKT_HAM::Mark_Fit_Entries() {
    int32_t named = 0;
    for (int32_t side = 0; side < 2; ++side) {
        const cKT_HAM_Lineup& lineup = Side(side);
        for (int32_t k = 0; k < cKT_HAM_Lineup::STARTERS + cKT_HAM_Lineup::BENCH; ++k) {
            const cKT_HAM_Entry& entry = k < cKT_HAM_Lineup::STARTERS ? lineup.starters[k] : lineup.bench[k - cKT_HAM_Lineup::STARTERS];
            entry_fit[side][k] = entry.Has_Player() && cPass_Players::Resolve_Fit(entry.Player_ID()) != nullptr;
            named += entry.Has_Player() ? 1 : 0;
        }
    }
    // The pass's look-ups count each player once: as many as named, and nobody is named twice.
    names_unique = cPass_Players::Known_Count() == named;
    pass_lineups[0] = &Side(0);
    pass_lineups[1] = &Side(1);
}

// The cheap id tests come first, then fitness, then the search of the line-ups. A fit player with
// no line-up entry counts as off the pitch, and so does one whose record holds a substitution
// minute or the off-the-pitch mark.
bool cKT_HAM::Is_On_Pitch(cID id) {
    if (id.GetTypeIndex() != KTCORE_TYPEID_Player || id.GetItemIndex() == 0) return false;
    if (cPass_Players::Resolve_Fit(id) == nullptr) return false;
    const cKT_HAM_Entry* entry = working.Find_Lineup_Entry(id);
    return entry != nullptr && entry->record.Get(P::SUB_MINUTE) == 0 && entry->record.Get(P::OFF_THE_PITCH) == 0;
}

// The five weights add up to 1, so starters with 80 in all these skills give 0.8. The mean is
// taken over the active starters of the group only: a missing one does not pull it down, and a
// group with none gives 0 instead of dividing by zero.
float cKT_HAM::Zone_Strength(const cKT_HAM_Lineup& lineup, uint8_t group) {
    float sum = 0.0f;
    int32_t count = 0;
    for (const cKT_HAM_Entry& entry : lineup.starters) {
        if (Get_Position_Group(entry.position) != group) continue;
        const cKT_Player* player = Active_Player(entry);
        if (player == nullptr) continue;
        sum += 0.6f * Skill(*player, 14) + 0.2f * Skill(*player, 6) + 0.05f * Skill(*player, 18) + 0.05f * Skill(*player, 9) +
               0.1f * Skill(*player, 4);
        ++count;
    }
    return count == 0 ? 0.0f : sum / static_cast<float>(count) / 100.0f;
}

// The weights and the test for active players must stay the same as in Zone_Strength, or the two
// would give different values for one line-up.
void cKT_HAM::Zone_Strengths(const cKT_HAM_Lineup& lineup, float* defence, float* midfield, float* attack) {
    // Zone_Strength of the three groups in one walk: each group's sum takes its starters in the same order.
    float sum[3] = {};
    int32_t count[3] = {};
    for (const cKT_HAM_Entry& entry : lineup.starters) {
        const uint8_t group = Get_Position_Group(entry.position);
        // The zones are numbered in the order of the out pointers below, defence first, which is
        // not the order of Pass_Group. Goalkeepers and unknown positions get -1 and are left out.
        const int32_t zone = group == KT_POSITION_GROUP_DEFENCE    ? 0
                             : group == KT_POSITION_GROUP_MIDFIELD ? 1
                             : group == KT_POSITION_GROUP_ATTACK   ? 2
                                                                   : -1;
        if (zone < 0) continue;
        const cKT_Player* player = Active_Player(entry);
        if (player == nullptr) continue;
        sum[zone] += 0.6f * Skill(*player, 14) + 0.2f * Skill(*player, 6) + 0.05f * Skill(*player, 18) +
                     0.05f * Skill(*player, 9) + 0.1f * Skill(*player, 4);
        ++count[zone];
    }
    float* const out[3] = {defence, midfield, attack};
    for (int32_t zone = 0; zone < 3; ++zone)
        *out[zone] = count[zone] == 0 ? 0.0f : sum[zone] / static_cast<float>(count[zone]) / 100.0f;
}

void cKT_HAM::Set_Balance() {
    if (!Has_Lineups()) return;
    float defence[2], midfield[2], attack[2], mean[2];
    for (int32_t side = 0; side < 2; ++side) {
        float d = 0.0f, m = 0.0f, a = 0.0f;
        Zone_Strengths(Side(side), &d, &m, &a);
        // Each line borrows from the neighbouring zones with weights that add up to 1, so the
        // blended values stay on the scale of the zone strengths and can be compared between the
        // sides.
        defence[side] = 0.7f * d + 0.3f * m;
        midfield[side] = 0.7f * m + 0.15f * d + 0.15f * a;
        attack[side] = 0.7f * a + 0.3f * m;
        mean[side] = (defence[side] + midfield[side] + attack[side]) / 3.0f;
    }
    // The middle third gets 45 to 55. Half of the rest, rounded down, goes to the back and the
    // remainder to the front: 47 gives 26 and 27. The later shifts take from one end what they add
    // to the other, so the three keep adding up to 100.
    const int32_t middle = static_cast<int32_t>(10.0f * Draw() + 45.0f);
    int32_t back = (100 - middle) / 2;
    int32_t front = 100 - middle - back;
    // The thirds are seen from the home side: a stronger home team moves play to the front. A lead
    // of 0.1 with 26 at the back moves 2.
    if (mean[0] > mean[1]) {
        const int32_t k = static_cast<int32_t>((mean[0] - mean[1]) * static_cast<float>(back));
        front += k;
        back -= k;
    } else {
        const int32_t k = static_cast<int32_t>((mean[1] - mean[0]) * static_cast<float>(front));
        back += k;
        front -= k;
    }
    // Each home zone meets the away zone it faces, defence against attack. Equal zones give 52.5,
    // cut to 52, which leaves 48 for the away side; a lead of 0.2 gives 62.
    const int32_t home_defence = static_cast<int32_t>((defence[0] - attack[1]) * 50.0f + 50.0f + HOME_EDGE);
    const int32_t home_midfield = static_cast<int32_t>((midfield[0] - midfield[1]) * 50.0f + 50.0f + HOME_EDGE);
    const int32_t home_attack = static_cast<int32_t>((attack[0] - defence[1]) * 50.0f + 50.0f + HOME_EDGE);
    // The midfield duel pushes the territory towards the side that wins it.
    if (home_midfield > 50) {
        // A home midfield of 62 gives c = 38 and a push of 38 * 12 / 50 = 9; at 75 the push is 12.
        // The other branch mirrors this for a home value below 50, and at exactly 50 nothing
        // moves.
        const int32_t c = 100 - home_midfield;
        const int32_t k = c * (50 - c) / 50;
        front += k;
        back -= k;
    } else {
        const int32_t k = home_midfield * (50 - home_midfield) / 50;
        back += k;
        front -= k;
    }
    const int32_t overall = (home_defence + home_midfield + home_attack) / 3;
    // The loop copies by position, so this list must follow the order of the balance's value
    // indices. Taking each away value as 100 minus the home one makes both sides of a duel add up
    // to 100. The values are stored as int8_t and have to fit its range.
    const int32_t values[B::COUNT] = {overall, 100 - overall, home_defence, home_midfield, home_attack, 100 - home_defence,
                                      100 - home_midfield, 100 - home_attack, back, middle, front};
    for (int32_t i = 0; i < B::COUNT; ++i) working.balance.values[i] = static_cast<int8_t>(values[i]);
}

void cKT_HAM::Rate_Points(int32_t side) {
    if (!Has_Lineups()) return;
    S& team = working.Team(side);
    for (int32_t k = 0; k < cKT_HAM_Lineup::STARTERS; ++k) {
        cKT_HAM_Entry& entry = Side(side).starters[k];
        if (Is_Keeper(entry) || !Starter_On_Pitch(side, k)) continue;
        // Keepers and absent starters are passed over before the draw, so the number of draws
        // depends on who is on the pitch.
        const float r = Draw();
        const cKT_Player& player = *Pass_Player(entry.Player_ID());
        // Dividing by 300 turns the three skills into one mean on a scale up to 1. With s = 0.7
        // and r = 0.6 an attacker gets 3.3, cut to 3, a defender 5.1 and the others 5.3, both cut
        // to 5. Luck weighs most for defenders, skill most for the others.
        const float s = (Skill(player, 20) + Skill(player, 21) + Skill(player, 22)) / 300.0f;
        int32_t points = 0;
        switch (Get_Position_Group(entry.position)) {
            case KT_POSITION_GROUP_ATTACK: points = static_cast<int32_t>(3.0f * s + 2.0f * r); break;
            case KT_POSITION_GROUP_DEFENCE: points = static_cast<int32_t>(3.0f * s + 5.0f * r); break;
            default: points = static_cast<int32_t>(5.0f * s + 3.0f * r); break;
        }
        entry.record.Set(P::POINTS, Count(points));
        // The player's figure is overwritten but the side's is added to, so a second call on the
        // same records would count the side's points twice.
        team.Add(S::POINTS, Count(points));
    }
}

void cKT_HAM::Discipline(int32_t side) {
    if (!Has_Lineups()) return;
    if (fixture == nullptr || !Club_Can_Foul(fixture->Get_Home_Club()) || !Club_Can_Foul(fixture->Get_Away_Club())) return;
    float aggression = 0.0f;
    int32_t outfield = 0;
    for (int32_t k = 0; k < cKT_HAM_Lineup::STARTERS; ++k) {
        const cKT_HAM_Entry& entry = Side(side).starters[k];
        if (Is_Keeper(entry) || !Starter_On_Pitch(side, k)) continue;
        aggression += Skill(*Pass_Player(entry.Player_ID()), 22) / 100.0f;
        ++outfield;
    }
    // With nobody to average there are no fouls or cards, and the division below is avoided.
    if (outfield == 0) return;
    const float a = aggression / static_cast<float>(outfield);
    // A mean of 0.6 gives 3 + 12 = 15 fouls. The base of 12 also keeps the total that
    // Share_Of_Match divides by above zero.
    const int32_t fouls = static_cast<int32_t>(6.0f * a) + 12;
    working.Team(side).Set(S::FOULS, Count(fouls));

    const float y = 4.0f * Draw();
    const float factor = a > 0.75f ? 4.0f : a > 0.5f ? 3.0f : a > 0.25f ? 2.0f : 1.0f;
    float b = 2.0f * Draw();
    if (b < 0.35f) b = 0.0f;
    else if (b > 1.65f) b = 2.0f;
    // With a = 0.6 the factor is 3; b = 1 and y = 2 then give 0.4 * 5 + 0.5 = 2.5, cut to 2. The
    // added 0.5 rounds to the nearest whole number.
    const int32_t bookings = std::min(MAX_BOOKINGS, static_cast<int32_t>(BOOKING_SHARE * (b * factor + y) + 0.5f));
    working.Team(side).Set(S::YELLOW_CARDS, Count(bookings));
    const float red = Draw();
    // The thresholds are nested, so one draw settles the number: 0.95 gives one red card, 0.987
    // two and 0.995 three.
    const int32_t reds = (red > 0.9f ? 1 : 0) + (red > 0.985f ? 1 : 0) + (red > 0.99f ? 1 : 0);
    working.Team(side).Set(S::RED_CARDS, Count(reds));

    Hand_Out_Fouls(side, fouls);
    Hand_Out_Cards(side, fouls, bookings, reds);
}

void cKT_HAM::Hand_Out_Fouls(int32_t side, int32_t fouls) {
    cKT_HAM_Lineup& lineup = Side(side);
    // Resolved once: the scan below may run through the starters many times for one foul.
    const cKT_Player* players[cKT_HAM_Lineup::STARTERS] = {};
    // Each starter's chance of the foul, worked out once by the same steps: the scan asks for it again and again.
    // The scan visits the resolved starters only, in slot order: they are listed once with their chances.
    int32_t slots[cKT_HAM_Lineup::STARTERS] = {};
    float chances[cKT_HAM_Lineup::STARTERS] = {};
    int32_t listed = 0;
    for (int32_t slot = 0; slot < cKT_HAM_Lineup::STARTERS; ++slot) {
        if (lineup.starters[slot].Has_Player()) players[slot] = Pass_Player(lineup.starters[slot].Player_ID());
        if (players[slot] == nullptr) continue;
        float p = Skill(*players[slot], 22) / 100.0f;
        // The factor is chosen by the value before scaling: 0.2 becomes 0.12, 0.4 becomes 0.22 and
        // 0.6 becomes 0.3.
        p *= p < 0.3f ? 0.6f : p < 0.5f ? 0.55f : 0.5f;
        slots[listed] = slot;
        chances[listed] = p;
        ++listed;
    }
    // The scan below wraps round the listed starters and needs at least one.
    if (listed == 0) return;
    const int32_t length = Get_Match_Length();
    for (int32_t left = fouls; left >= 1; --left) {
        cKT_HAM_Entry* offender = nullptr;
        uint32_t injury_draw = 0;
        {
            // Most fouls take several draws and nothing else: the generator stays in a register for them.
            cDraw_Run run;
            // Each foul starts again at the first listed starter, so earlier slots are favoured:
            // with chances of 0.3 and 0.2 the second player gets 0.7 * 0.2 = 0.14 in the first
            // round.
            for (int32_t i = 0;; i = i + 1 == listed ? 0 : i + 1)
                if (run.Draw() <= chances[i]) {
                    offender = &lineup.starters[slots[i]];
                    break;
                }
            // Drawn for each foul, used or not. The block must close right after it: the run
            // writes the seed back only when destroyed, and the draws for the time and the victim
            // read the game's seed.
            injury_draw = run.Raw_Draw();
        }
        offender->record.Add(P::FOULS, 1);
        // About one foul in a hundred goes on to an injury.
        if (injury_draw % 100 != 0) continue;
        const float t = Share_Of_Match(left, fouls);
        const int32_t other = 1 - side;
        const cKT_HAM_Entry* victim = Choose_Foul_Victim(offender->position, Side(other));
        // The victim is chosen before the limit is checked, so his draw is spent even when the
        // side already has its full number of injuries.
        if (victim == nullptr || working.Count_Injuries(static_cast<uint8_t>(other)) >= MAX_INJURIES) continue;
        const cKT_Player* hurt = Pass_Player(victim->Player_ID());
        if (hurt == nullptr || hurt->Is_Unavailable()) continue;
        const int32_t minute = static_cast<int32_t>(t * static_cast<float>(length));
        // The two events share a minute: the foul is filed under the offender's side, the injury
        // under the victim's.
        working.Add_Event(cKT_HAM_Event::INJURIOUS_FOUL, minute, offender->Player_ID(), static_cast<uint8_t>(side), INJURY_EXTRA);
        working.Add_Event(cKT_HAM_Event::INJURY, minute, victim->Player_ID(), static_cast<uint8_t>(other), INJURY_EXTRA);
    }
}

void cKT_HAM::Hand_Out_Cards(int32_t side, int32_t fouls, int32_t bookings, int32_t reds) {
    cKT_HAM_Lineup& lineup = Side(side);
    const float length = static_cast<float>(Get_Match_Length());
    // Lowers reds through the reference capture, so both loops below work off the same remaining
    // number.
    auto send_off = [&](cKT_HAM_Entry& entry, float t) {
        const int32_t minute = static_cast<int32_t>(t * length);
        entry.record.Set(P::SENDING_OFF_REASON, SECOND_BOOKING);
        entry.record.Set(P::SENT_OFF_MINUTE, Count(minute));
        --reds;
        working.Add_Event(cKT_HAM_Event::SENDING_OFF, minute, entry.Player_ID(), static_cast<uint8_t>(side), SECOND_BOOKING);
    };
    // Only starters the draw reaches count: one sent off, or in slot 10 (drawn only by an exact 1), must not
    // keep the loop drawing for ever.
    auto all_drawable_booked = [&] {
        for (int32_t slot = 1; slot < PASS_REACHED_SLOTS_END; ++slot) {
            const cKT_HAM_PlayerRec& record = lineup.starters[slot].record;
            if (lineup.starters[slot].Has_Player() && record.Get(P::SENT_OFF_MINUTE) == 0 && record.Get(P::BOOKINGS) == 0)
                return false;
        }
        return true;
    };
    // A booked player drawn again is sent off while red cards remain, which uses up one booking
    // and one red. With no red left, or if he is already off, the draw is wasted and the loop goes
    // on until nobody who can be drawn is still free of a card.
    while (bookings > 0) {
        const float t = Share_Of_Match(bookings, fouls);
        cKT_HAM_Entry* entry = lineup.Random_Outfield_Entry();
        if (entry == nullptr) break;
        const bool booked = entry->record.Get(P::BOOKINGS) != 0;
        if (booked && !entry->record.Is_Sent_Off() && reds > 0) {
            send_off(*entry, t);
            --bookings;
        } else if (!booked) {
            entry->record.Set(P::BOOKINGS, 1);
            entry->record.Set(P::FIRST_BOOKING_MINUTE, Count(static_cast<int32_t>(t * length)));
            --bookings;
        } else if (all_drawable_booked()) {
            break;
        }
    }
    // The loop below sends off only players who resolve; without a single one the number of reds
    // could not fall.
    bool resolvable = false;
    for (int32_t slot = 1; slot < cKT_HAM_Lineup::STARTERS; ++slot)
        resolvable = resolvable || Pass_Player(lineup.starters[slot].Player_ID()) != nullptr;
    while (reds > 0 && resolvable) {
        const float t = Share_Of_Match(reds, fouls);
        cKT_HAM_Entry* entry = lineup.Random_Outfield_Entry();
        if (entry == nullptr) break;
        const cKT_Player* player = Pass_Player(entry->Player_ID());
        const float r = Draw();
        if (player != nullptr && Skill(*player, 22) / 100.0f <= r && !entry->record.Is_Sent_Off()) send_off(*entry, t);
    }
}

cKT_HAM_Entry* cKT_HAM::Choose_Foul_Victim(uint8_t offender, cKT_HAM_Lineup& opponents) {
    auto in = [](uint8_t q, std::initializer_list<uint8_t> codes) { return std::find(codes.begin(), codes.end(), q) != codes.end(); };
    auto suits = [&](uint8_t q) {
        const uint8_t group = Get_Position_Group(q);
        if (offender == 6 || offender == 15) return group == KT_POSITION_GROUP_DEFENCE;
        if (offender == cKT_HAM_Lineup::GOALKEEPER || offender < 1 || offender > 18)
            return in(q, {2, 4, 12, 13}) || group == KT_POSITION_GROUP_MIDFIELD;
        return q == 6 || (q >= 9 && q <= 18);
    };
    // Players of the offender's own column are not the ones he meets.
    auto column = [&](uint8_t q) {
        // An offender at 9, for example, is never paired with an opponent at 12, while one at 10
        // passes this test.
        if (in(offender, {1, 2, 9, 12, 16})) return !in(q, {1, 2, 9, 12, 16});
        if (in(offender, {3, 4, 10, 13, 17})) return !in(q, {3, 4, 10, 13, 17});
        return true;
    };
    cKT_HAM_Entry* kept[cKT_HAM_Lineup::STARTERS] = {};
    uint32_t count = 0;
    for (int32_t slot = 1; slot < cKT_HAM_Lineup::STARTERS; ++slot) {
        cKT_HAM_Entry& entry = opponents.starters[slot];
        if (suits(entry.position) && column(entry.position) && On_Pitch(entry)) kept[count++] = &entry;
    }
    // Each candidate is equally likely. With none, no draw is made and there is no remainder by
    // zero.
    return count == 0 ? nullptr : kept[Raw_Draw() % count];
}

float cKT_HAM::Outfield_Quality(int32_t side) {
    if (!Has_Lineups()) return 0.0f;
    float sum = 1.0f;
    int32_t count = 0;
    for (int32_t k = 0; k < cKT_HAM_Lineup::STARTERS; ++k) {
        const cKT_HAM_Entry& entry = Side(side).starters[k];
        if (Is_Keeper(entry) || !Starter_On_Pitch(side, k)) continue;
        const cKT_Player& player = *Pass_Player(entry.Player_ID());
        sum += 0.6f * Skill(player, 14) + 0.2f * Skill(player, 6) + 0.2f * Skill(player, 4);
        ++count;
    }
    return count == 0 ? 0.0f : sum / static_cast<float>(count) / 100.0f;
}

void cKT_HAM::Set_Passes() {
    if (!Has_Lineups()) return;
    // Each side starts from 225 to 247.5 passes. A quality lead of 0.1 turns 230 into about 253
    // for the better side and 207 for the other, and Count turns a negative result into 0.
    const float home = 225.0f * (1.0f + 0.1f * Draw());
    const float away = 225.0f * (1.0f + 0.1f * Draw());
    const float difference = Outfield_Quality(0) - Outfield_Quality(1);
    working.Team(0).Set(S::PASSES, Count(static_cast<int32_t>(home + home * difference)));
    working.Team(1).Set(S::PASSES, Count(static_cast<int32_t>(away - away * difference)));
}

void cKT_HAM::Share_Passes(int32_t side) {
    if (!Has_Lineups()) return;
    const int32_t total = static_cast<int32_t>(working.Team(side).Get(S::PASSES));
    const float passes = static_cast<float>(total);
    int32_t back = static_cast<int32_t>(static_cast<float>(working.Get_Territory(0)) / 100.0f * passes);
    int32_t middle = static_cast<int32_t>(static_cast<float>(working.Get_Territory(1)) / 100.0f * passes);
    int32_t front = static_cast<int32_t>(static_cast<float>(working.Get_Territory(2)) / 100.0f * passes);
    // Cutting the three parts to whole numbers can lose a few passes, and the middle takes them.
    // For 253 passes at 26, 48 and 26 per cent the parts are 65, 121 and 65, so the middle becomes
    // 123.
    if (back + middle + front < total) middle = total - front - back;
    // Passes move between the thirds without changing the total. The 65, 123 and 65 above become
    // 39 in front, 120 in the middle and 94 at the back, of which the keeper takes 94 / 13 = 7 and
    // leaves 87.
    const int32_t forward = static_cast<int32_t>(0.4f * static_cast<float>(front));
    front -= forward;
    middle += forward;
    const int32_t backward = static_cast<int32_t>(0.2f * static_cast<float>(middle));
    middle -= backward;
    back += backward;
    const int32_t keeper = back / 13;
    back -= keeper;
    const int32_t shares[4] = {front, middle, back, keeper};

    cKT_HAM_Lineup& lineup = Side(side);
    // Each starter's group and presence, asked once for the four groups' walks.
    int32_t groups[cKT_HAM_Lineup::STARTERS];
    for (int32_t k = 0; k < cKT_HAM_Lineup::STARTERS; ++k) {
        const int32_t group = Pass_Group(lineup.starters[k].position);
        groups[k] = group >= 0 && Starter_On_Pitch(side, k) ? group : -1;
    }
    for (int32_t group = 0; group < 4; ++group) {
        cKT_HAM_Entry* members[cKT_HAM_Lineup::STARTERS] = {};
        int32_t counts[cKT_HAM_Lineup::STARTERS] = {};
        int32_t n = 0;
        for (int32_t k = 0; k < cKT_HAM_Lineup::STARTERS; ++k)
            if (groups[k] == group) members[n++] = &lineup.starters[k];
        // Avoids dividing by zero; the share of an empty group goes to nobody.
        if (n == 0) continue;
        for (int32_t i = 0; i < n; ++i) counts[i] = shares[group] / n;
        for (int32_t i = 1; i < n; ++i) {
            // Moves up to half an even share between neighbours, in either direction, so the
            // group's sum is kept. With 30 each and a draw of 0.4, 6 passes move and leave 36 and
            // 24. When its turn comes counts[i] is still the even share, so losing half here and
            // half in the next step cannot take it below zero.
            const int32_t moved = static_cast<int32_t>(0.5f * Signed_Draw() * static_cast<float>(counts[i]));
            counts[i] -= moved;
            counts[i - 1] += moved;
        }
        for (int32_t i = 0; i < n; ++i) members[i]->record.Set(P::PASSES, Count(counts[i]));
    }
}

void cKT_HAM::Set_Pass_Completion(int32_t side) {
    if (!Has_Lineups()) return;
    float sum = 0.0f;
    int32_t passers = 0;
    for (int32_t k = 0; k < cKT_HAM_Lineup::STARTERS; ++k) {
        cKT_HAM_Entry& entry = Side(side).starters[k];
        if (!Starter_On_Pitch(side, k)) continue;
        // A skill of 80 gives 76.8 plus up to 4. The draw comes before the test for passes, so a
        // starter without passes uses one too.
        const float c = 60.0f + 21.0f * Skill(*Pass_Player(entry.Player_ID()), 14) / 100.0f + 4.0f * Draw();
        if (entry.record.Get(P::PASSES) == 0) {
            entry.record.Set(P::COMPLETION, 0);
            continue;
        }
        entry.record.Set(P::COMPLETION, Count(static_cast<int32_t>(c)));
        // The side's figure is the plain mean of the starters with passes, not weighted by how
        // many each played. Share_Passes has to run first, or the test above would see old counts.
        sum += c;
        ++passers;
    }
    working.Team(side).Set(S::COMPLETION, passers == 0 ? 0u : Count(static_cast<int32_t>(sum / static_cast<float>(passers))));
}

void cKT_HAM::Set_Pressure() {
    if (!Has_Lineups()) return;
    const cKT_HAM_Balance& balance = working.balance;
    // A home attack of 52 with 30 in the front third gives 7.8, and the shift and the draw spread
    // that over 1.8 to 9.8. The away side uses the back third because the thirds are seen from the
    // home side.
    const float home = 0.5f * (static_cast<float>(balance.values[B::HOME_ATTACK]) / 100.0f * static_cast<float>(balance.values[B::FRONT_THIRD])) -
                       2.0f + 4.0f * Signed_Draw();
    const float away = 0.5f * (static_cast<float>(balance.values[B::AWAY_ATTACK]) / 100.0f * static_cast<float>(balance.values[B::BACK_THIRD])) -
                       2.0f + 4.0f * Signed_Draw();
    // Clamped while still a float, so a low draw ends at 0 and the result stays within 0 to 15.
    working.Team(0).Set(S::PRESSURE, Count(static_cast<int32_t>(std::clamp(home, 0.0f, 15.0f))));
    working.Team(1).Set(S::PRESSURE, Count(static_cast<int32_t>(std::clamp(away, 0.0f, 15.0f))));
}
