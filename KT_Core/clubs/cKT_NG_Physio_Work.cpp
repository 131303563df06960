/** @file cKT_NG_Physio_Work.cpp A physio's day: his slots at work, assessing the injured, recovery and the weekly records. */
#include <algorithm>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Staff_Common.h"
#include "cBPC_Error.h"
#include "cKT_CV.h"
#include "cKT_Club.h"
#include "cKT_Informer_Queries.h"
#include "cKT_NG_Physio.h"
#include "cKT_Player.h"

namespace {
// Runs a physio's day. Update works the occupied slots first, then fills free ones for a user's
// hire, assesses one injured player, lets untreated players at the user's club recover, and
// records squad averages last so that they include the day's changes. Each occupied slot gets an
// equal share of its capacity and either treats one player or runs a squad routine. Only a
// treatment can finish; its slot is then emptied, while a routine goes on until something clears
// it. Player injuries, condition and skills are changed directly.
constexpr const char* PHYSIO_WORK_WHO = "cKT_NG_Physio";
constexpr float PHYSIO_WORK_MINUTES_PER_DAY = 1440.0f;
constexpr uint32_t TWO_DAYS = 2880;
constexpr uint32_t PHYSIO_WORK_WEEK_MINUTES = 10080;
constexpr int32_t SHORT_INJURY_WEEKS = 9;
constexpr int32_t SKILL_22 = 22;
constexpr float LEARN_MARGIN = 0.4f;
constexpr int32_t FIRST_SPECIALISATION = 48;

constexpr int32_t MESSAGE_REGENERATED = 556;
constexpr int32_t MESSAGE_SHORT_INJURY_HEALED = 612;
constexpr int32_t MESSAGE_LEARNED = 736;
constexpr int32_t MESSAGE_LONG_INJURY_HEALED = 757;
constexpr int32_t MESSAGE_ABSENCE_OVER = 1682;
constexpr int32_t MESSAGE_ASSESSED = 1754;
constexpr int32_t MESSAGE_ASSESSED_SHORT = 1822;



void Physio_Work_Post(int32_t type, cID source, cID about) { KT_Informer_Queries().Add_Message(source, type, &about, 1); }

// The message of an injury that is over: an absence, a short injury, or a long one.
int32_t Healed_Message(const cKT_Injury& injury) {
    if (injury.Is_Absence_Kind()) return MESSAGE_ABSENCE_OVER;
    // Whole weeks are compared, so the limit is 9 x 10080 = 90720 minutes: 90719 divides to 8 and
    // is short, 90720 divides to 9 and is long.
    return injury.duration / PHYSIO_WORK_WEEK_MINUTES < static_cast<uint32_t>(SHORT_INJURY_WEEKS) ? MESSAGE_SHORT_INJURY_HEALED
                                                                                     : MESSAGE_LONG_INJURY_HEALED;
}

// A missing club means no visits, and IDs that resolve to no player are skipped, so a visitor that
// counts players counts only those found.
template <typename Visit>
void For_Each_Squad_Player(const cKT_Club* club, Visit visit) {
    if (club == nullptr) return;
    for (cID id : club->staff.squad)
        if (cKT_Player* player = cKT_Player::Resolve(id)) visit(*player);
}
}  // namespace

int32_t cKT_NG_Physio::Update() {
    const int32_t result = KT_Staff_Day_Start(*this, PHYSIO_WORK_WHO);
    if (!KT_Staff_Ready_For_Work(KT_STAFF_PHYSIO, *this, result)) return result;
    Run_Slots();
    if (BPC_ISFATAL()) return result;
    // Comes after the slot pass, so a player taken in here gets his first slot work at the next
    // update.
    if (Is_User_Hire()) Auto_Assign();
    Assess_One();
    KT_Staff_Usage_Memory(*this, &KT_Physio_Used_Today);
    Recovery_Pass();
    Record_Week();
    return result;
}

// The number of used slots is taken once, so a slot that finishes early does not enlarge the share
// of those after it: a capacity of 1.0 over four slots stays 0.25 each. A non-zero count also
// proves that the work record exists.
int32_t cKT_NG_Physio::Run_Slots() {
    const int32_t used = Count_Used_Slots();
    if (used == 0) return 0;
    work->work_flags &= ~cKT_NG_Physio_Data::WORK_FLAGS;
    for (int32_t i = 0; i < cKT_NG_Physio_Data::SLOTS; ++i) {
        sKT_Physio_Slot& slot = work->slots[i];
        if (slot.kind == 0) continue;
        const float budget = KT_Staff_Facilities().Get_Task_Capacity(KT_STAFF_PHYSIO, slot.id) / static_cast<float>(used);
        KT_Count_Up(slot.days);
        if (Run_Slot(i, budget) == 1) {
            Mark_Skills_In_Use();
            // Target and kind are passed by value, which matters because the call empties the very
            // slot they come from. Any other treatment slot for the same player goes too, and the
            // loop then skips it as empty.
            Clear_Slots(slot.target, slot.kind);
        }
    }
    return 1;
}

int32_t cKT_NG_Physio::Run_Slot(int32_t slot, float budget) {
    if (work == nullptr || cv == nullptr || slot < 0 || slot >= cKT_NG_Physio_Data::SLOTS) return 0;
    if (work->slots[slot].kind == 1) return Treat(work->slots[slot], budget);
    return Squad_Routine(slot, budget);
}

// The slot must be an element of the work record's array, because its index is found by pointer
// subtraction. Effectiveness and skill are read before healing and reused afterwards, since the
// slot's skill lookup gives 0 once the player is fit.
int32_t cKT_NG_Physio::Treat(sKT_Physio_Slot& slot, float budget) {
    cKT_Player* player = cKT_Player::Resolve(slot.target);
    if (player == nullptr) return 0;
    const int32_t index = static_cast<int32_t>(&slot - work->slots);
    const float e = Get_Effectiveness(index);
    cKT_Injury& injury = player->Get_Injury();
    const int32_t skill = cKT_Injury::Get_Kind(injury.kind).physio_skill;
    player->Set_Status_Bit(IN_TREATMENT, true);
    // Treatment adds to a full day of natural healing: with e 0.8 and budget 0.4 the bonus is 1.2
    // x 0.25 = 0.3, so 1.3 x 1440 = 1872 minutes are healed.
    injury.Heal(((e + budget) * 0.5f * 0.5f + 1.0f) * PHYSIO_WORK_MINUTES_PER_DAY);
    slot.progress = static_cast<uint8_t>(std::clamp(static_cast<int32_t>(injury.Get_Recovery_Fraction() * 100.0f), 0, 100));
    Add_Skill_Experience(skill, budget * 1000.0f * e);
    if (injury.Is_Injured()) return 0;

    const float clearance = static_cast<float>(cKT_Injury::Get_Kind(injury.kind).clearance) / 100.0f;
    // A clearance of 90 becomes 0.9, so only a draw above 0.9 regenerates the player. Both
    // branches go on to the same closing steps.
    if (Random_Float(&Game_Random_Seed) > clearance) {
        const cID args[2] = {slot.target, id};
        KT_Informer_Queries().Add_Message(id, MESSAGE_REGENERATED, args, 2);
        player->Regenerate();
    } else {
        Physio_Work_Post(Healed_Message(injury), id, slot.target);
    }
    Learn_From(*player, skill);
    int32_t fitness = injury.Get_Fitness_Percent(player);
    // Closes a share e of the gap to full fitness: 60 percent with e 0.5 becomes 60 + 20 = 80.
    if (fitness < 100) fitness += static_cast<int32_t>(static_cast<float>(100 - fitness) * e);
    player->Set_Skill_Field_1(fitness);
    // Must be set before Add_History, which copies the injury, so that the entry holds the final
    // fitness.
    injury.base_fitness = fitness;
    Add_History(slot.target, injury);
    player->Set_Status_Bit(IN_TREATMENT, false);
    player->Heal_Injury(fitness);
    slot.progress = 0;
    KT_Count_Up(work->treated);
    return 1;
}

// Happens at most once per CV entry, as a non-zero reserved value blocks it. The player's points
// must lead the physio's skill by more than 0.4: 900000 points give 0.9, which is enough against a
// skill of 0.4 but not against 0.5 or more.
void cKT_NG_Physio::Learn_From(const cKT_Player& player, int32_t skill) {
    cKT_CV_Entry* entry = cv != nullptr ? cv->Find_Entry(skill) : nullptr;
    if (entry == nullptr || entry->reserved != 0 || player.Get_CV() == nullptr) return;
    if (player.Get_CV()->Get_Total_Points() / 1000000.0f - KT_Staff_Skill_Fraction(entry) <= LEARN_MARGIN) return;
    // The remainder adds at most 30, so the value is at most 78; a draw of 100 gives 48 + 7 = 55.
    entry->reserved = static_cast<uint16_t>(FIRST_SPECIALISATION + Random_Next() % 31);
    cID player_id;
    player.Get_ID(&player_id);
    const cID args[2] = {player_id, id};
    KT_Informer_Queries().Add_Message(id, MESSAGE_LEARNED, args, 2);
}

int32_t cKT_NG_Physio::Squad_Routine(int32_t slot, float budget) {
    struct Routine {
        uint32_t flag;
        float factor;
        int32_t effect;  // 0 none, 1 skill 22 towards 50, 2 condition by c9, 3 condition by c9 x c13
    };
    // Indexed directly by slot kind; the first two rows only hold the places of kinds 0 and 1,
    // which are turned away before the lookup.
    static constexpr Routine ROUTINES[8] = {
        {0, 0.0f, 0}, {0, 0.0f, 0},
        {cKT_NG_Physio_Data::FLAG_FITNESS, 0.4f, 1},    {cKT_NG_Physio_Data::FLAG_RECOVERY, 0.0f, 0},
        {cKT_NG_Physio_Data::FLAG_CONDITION, 0.75f, 2}, {cKT_NG_Physio_Data::FLAG_CONDITION, 0.25f, 3},
        {cKT_NG_Physio_Data::FLAG_FITNESS, 0.6f, 1},    {cKT_NG_Physio_Data::FLAG_RECOVERY, 0.0f, 0},
    };
    const int32_t kind = work->slots[slot].kind;
    if (kind < 2 || kind > 7) return 0;
    const Routine& r = ROUTINES[kind];
    Add_Skill_Experience(Get_Slot_Skill(slot), budget * 1000.0f);
    work->work_flags |= r.flag;
    // Kinds 3 and 7 stop here: they earn experience and set their flag but change no player
    // directly.
    if (r.effect == 0) return 0;
    // For kind 4 with effectiveness 1.0 and budget 0.5 this is 8 x 0.75 x 0.5 = 3.0, which each
    // player's own characteristics then scale.
    const float x = Get_Effectiveness(slot) * 8.0f * r.factor * budget;
    For_Each_Squad_Player(KT_Staff_Club_Of(club), [&](cKT_Player& player) {
        if (r.effect == 1) {
            const int32_t value = player.Get_Skill_Field(SKILL_22);
            if (value == 50) return;
            const int32_t step = std::max(1, static_cast<int32_t>(player.Get_Characteristic(6) * x));
            // The step is at least 1 but stops at 50 from either side: 48 with a step of 5 becomes
            // 50, not 53.
            player.Set_Skill_Field(SKILL_22, value < 50 ? std::min(50, value + step) : std::max(50, value - step));
            return;
        }
        const float c = r.effect == 2 ? player.Get_Characteristic(9) : player.Get_Characteristic(9) * player.Get_Characteristic(13);
        const int32_t step = std::max(1, static_cast<int32_t>(c * x));
        const int32_t condition = std::clamp(player.Get_Skill_Field_1(), 1, 100);
        player.Set_Skill_Field_1(std::min(100, condition + step));
    });
    return 0;
}

// Serves a user's club only and stops when the slots run out. The free slot is checked before each
// player, so the assignment below has a place to go.
void cKT_NG_Physio::Auto_Assign() {
    const cKT_Club* own = KT_Staff_Club_Of(club);
    if (own == nullptr || !own->Is_User_Club() || First_Free_Slot() < 0) return;
    cBPC_Filter<cID> injured;
    own->staff.Get_Injured_Players(&injured, false, 2);
    for (int32_t i = 0; i < injured.GetCount() && First_Free_Slot() >= 0; ++i) {
        cKT_Player* player = cKT_Player::Resolve(injured.GetAt(i));
        if (player == nullptr || player->Is_Under_Treatment()) continue;
        sKT_Physio_Slot treat;
        treat.kind = 1;
        treat.target = injured.GetAt(i);
        Assign_Slot(-1, treat);
        // Set at once, as Treat would set it only when the slot first runs.
        player->Set_Status_Bit(IN_TREATMENT, true);
    }
}

// Handles at most one player per call, the first in squad order who is injured and not yet
// treated; the others wait for later days.
void cKT_NG_Physio::Assess_One() {
    const cKT_Club* own = KT_Staff_Club_Of(club);
    if (own == nullptr) return;
    for (cID player_id : own->staff.squad) {
        cKT_Player* player = cKT_Player::Resolve(player_id);
        if (player == nullptr || !player->Is_Injured() || player->Get_Injury().Is_Treated()) continue;
        player->Get_Injury().Apply_Physio_Treatment(player);
        // Measured after the treatment is applied, so the message reflects the new remaining time;
        // exactly 2880 minutes still counts as short.
        const bool short_one = player->Get_Injury().remaining <= static_cast<float>(TWO_DAYS);
        Physio_Work_Post(short_one ? MESSAGE_ASSESSED_SHORT : MESSAGE_ASSESSED, id, player_id);
        return;
    }
}

// Needs the user's physio centre and leaves out players under treatment, whom Treat heals instead.
// They recover at the plain rate of one day per day, with no history entry and no rise in the
// treated count.
void cKT_NG_Physio::Recovery_Pass() {
    uint32_t level = 0;
    if (!KT_Staff_Facilities().Get_User_Centre(KT_STAFF_PHYSIO, &level)) return;
    For_Each_Squad_Player(KT_Staff_User_Club(), [&](cKT_Player& player) {
        if (!player.Is_Injured() || player.Is_Under_Treatment()) return;
        cKT_Injury& injury = player.Get_Injury();
        injury.Heal(PHYSIO_WORK_MINUTES_PER_DAY);
        if (injury.Is_Injured()) return;
        cID player_id;
        player.Get_ID(&player_id);
        // The message is chosen from the injury as it stands, so it is posted before Heal_Injury.
        Physio_Work_Post(Healed_Message(injury), id, player_id);
        player.Heal_Injury(-1);
    });
}

void cKT_NG_Physio::Record_Week() {
    if (work == nullptr) return;
    float condition = 0.0f, skill = 0.0f, morale_sum = 0.0f;
    int32_t n = 0;
    For_Each_Squad_Player(KT_Staff_Club_Of(club), [&](cKT_Player& player) {
        condition += static_cast<float>(std::clamp(player.Get_Skill_Field_1(), 1, 100));
        skill += static_cast<float>(player.Get_Effective_Skill(SKILL_22));
        morale_sum += player.GetMorale();
        ++n;
    });
    // With no player found there is nothing to average; returning here avoids a division by zero
    // and adds no entry.
    if (n == 0) return;
    work->condition_week.Add(condition / static_cast<float>(n));
    work->skill22_week.Add(skill / static_cast<float>(n));
    work->morale_week.Add(morale_sum / static_cast<float>(n));
}
