/** @file cKT_NG_Coach_Training.cpp A coach's day: his training groups at work, their arrangement, friendlies and unity. */
#include <algorithm>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Staff_Common.h"
#include "cBPC_Error.h"
#include "cESYS_Base.h"
#include "cKT_CV.h"
#include "cKT_Clock.h"
#include "cKT_Club.h"
#include "cKT_NG_Coach.h"
#include "cKT_Player.h"
#include "cKT_Tactic.h"
#include "kt_core.h"

namespace {
constexpr const char* COACH_TRAINING_WHO = "cKT_NG_Coach";
// Room set aside in the player filter before a training group is read.
constexpr int32_t GROUP_PLAYERS = 100;
// Size of the per-group mark table, so only skill keys 0 to 60 can be marked; a key outside that
// range is skipped.
constexpr int32_t MARKED_KEYS = 61;
// Divisor that turns a coach's rating into a fraction: a rating of 10 counts as 0.5.
constexpr float COACH_TRAINING_MAX_RATING = 20.0f;
// Training group to the skill kind it draws on.
constexpr int32_t GROUP_KIND[cKT_NG_Coach::GROUPS] = {0, 4, 1, 2, 3};

cKT_Coach_Friendlies Default_Friendlies;
// While this is null, the default object serves the friendlies.
cKT_Coach_Friendlies* Installed_Friendlies = nullptr;


// Searches by entry ID from the front; null when no entry carries it, so callers must check the
// result.
const cKT_CV_Entry* Entry_With_ID(const cKT_CV& cv, cID id) {
    for (int32_t i = 0; i < cv.Get_Entry_Count(); ++i)
        if (cv.Get_Entry_ID(i) == id) return cv.Get_Entry(i);
    return nullptr;
}

// The mark is ORed into the entry's skill word, so the bits already there stay. A missing CV or a
// skill not listed in it is passed over.
void Flag_In_Use(const cKT_CV* cv, int32_t skill) {
    if (cv == nullptr) return;
    if (cKT_CV_Entry* entry = cv->Find_Entry(skill)) entry->skill |= cKT_CV::IN_USE;
}
}  // namespace

cKT_Coach_Friendlies& KT_Coach_Friendlies() {
    return Installed_Friendlies != nullptr ? *Installed_Friendlies : Default_Friendlies;
}
// Keeps only the pointer, so the object must outlive its use here. Passing null brings the default
// back.
void KT_Set_Coach_Friendlies(cKT_Coach_Friendlies* friendlies) { Installed_Friendlies = friendlies; }

// The cap at ENTRIES keeps every loop over k inside a group's array, however high the experience
// band is.
int32_t cKT_NG_Coach::Band_Entries() const { return std::min(Get_Experience_Band(), ENTRIES); }

// On the week mark a user's hire gets new groups first, so the same day's training already works
// on them. The day-start result is what the caller receives, whatever the training does. A fatal
// error after Train skips the usage memory and the unity adjusters.
int32_t cKT_NG_Coach::Update() {
    const bool week_mark = KT_Game_Core != nullptr && (KT_Game_Core->clock.flags & KT_CLOCK_WEEK_MARK) != 0;
    if (week_mark && Is_User_Hire()) Auto_Arrange_Training();
    const int32_t result = KT_Staff_Day_Start(*this, COACH_TRAINING_WHO);
    if (!KT_Staff_Ready_For_Work(KT_STAFF_COACH, *this, result)) return result;
    Train();
    if (BPC_ISFATAL()) return result;
    KT_Staff_Usage_Memory(*this, &KT_Coach_Used_Today);
    Apply_Unity_Adjusters();
    return result;
}

// Shares a day's 1000 points over the filled entries, scaled by each entry's task capacity. With 4
// filled entries the share is 250, and a capacity of 0.5 gives a budget of 125. Returns 1 when
// training took place.
int32_t cKT_NG_Coach::Train() {
    const int32_t band = Band_Entries();
    const int32_t filled = Count_Group_Entries();
    // Also guards the division by filled below.
    if (band <= 0 || filled == 0) return 0;
    std::fill(std::begin(trained_today), std::end(trained_today), uint8_t{0});
    // Fixed before the loop: when Train_Group empties an entry on the way, the others do not get a
    // larger share that day.
    const float share = 1000.0f / static_cast<float>(filled);
    for (int32_t g = 0; g < GROUPS; ++g)
        for (int32_t k = 0; k < band; ++k) {
            sKT_Training_Entry& entry = groups[g][k];
            if (entry.skill == 0) continue;
            const float budget = KT_Staff_Facilities().Get_Task_Capacity(KT_STAFF_COACH, entry.id) * share;
            const int32_t kind = Skill_Kind(entry.skill);
            // Several entries of one kind count as a single training day for it; trained_today
            // remembers that the kind has been counted.
            if (trained_today[kind] == 0) {
                trained_today[kind] = 1;
                training_days[kind] += 1.0f;
            }
            if ((entry.flags & sKT_Training_Entry::FLAG_CHANGED) != 0) assignments[kind] += 1.0f;
            const cKT_CV_Entry* own = cv != nullptr ? cv->Find_Entry(entry.skill) : nullptr;
            const float q = KT_Staff_Skill_Fraction(own);
            const float r = own != nullptr ? own->rating : 0.0f;
            // The coach learns from his own work, with a bonus from his rating and skill fraction.
            // Budget 125, rating 10 and q 0.8 give 125 x (1 + 0.5 x 0.5 x 0.8) = 150.
            Add_Skill_Experience(entry.skill, budget * (1.0f + 0.5f * (r / COACH_TRAINING_MAX_RATING) * q));
            // Group 0 trains the coach alone. The other groups pass on the budget scaled by q, in
            // the same example 0.8 x 125 = 100.
            if (g >= 1) Train_Group(g, entry, q * budget, kind);
        }
    return 1;
}

// Divides the experience evenly over the n players of the group's position: 100 points over 20
// players is 5 each. An injured player still counts in n, so his part is lost and not spread over
// the rest.
void cKT_NG_Coach::Train_Group(int32_t group, sKT_Training_Entry& entry, float experience, int32_t kind) {
    const cKT_Club* own = KT_Staff_Club_Of(club);
    cBPC_Filter<cID> players;
    players.Reallocate(GROUP_PLAYERS);
    // A club that cannot be resolved counts as having no players, which empties the entry below.
    const int32_t n = own != nullptr ? own->staff.Get_Players_In_Group(&players, static_cast<uint8_t>(Position_Group_Of(group))) : 0;
    if (n == 0) {
        // A group without players keeps nothing to train.
        entry.skill = 0;
        entry.group = 0;
        entry.flags &= ~sKT_Training_Entry::FLAG_CHANGED;
        return;
    }
    for (int32_t i = 0; i < players.GetCount(); ++i) {
        cKT_Player* player = cKT_Player::Resolve(players.GetAt(i));
        if (player == nullptr) continue;
        if (player->Is_Injured()) {
            // An injured player's monitor still receives a value for the entry, a zero.
            if (player->Get_CV() != nullptr) player->Get_CV()->Get_Monitor().Add(0.0f);
            continue;
        }
        // Sums what the player's method returns, which need not equal the amount offered.
        experience_given[kind] += player->Add_Skill_Experience(entry.skill, experience / static_cast<float>(n));
    }
}

// Rewrites the in-use marks of the user's club's players from groups 1 and up; group 0 has no
// players to mark.
void cKT_NG_Coach::Mark_Player_Skills_In_Use() const {
    const cKT_Club* user_club = KT_Staff_User_Club();
    const int32_t band = Band_Entries();
    for (int32_t g = 1; g < GROUPS; ++g) {
        bool marked[MARKED_KEYS] = {};
        for (int32_t k = 0; k < band; ++k) {
            const int32_t key = groups[g][k].skill;
            if (key >= 0 && key < MARKED_KEYS) marked[key] = true;
        }
        if (user_club == nullptr) continue;
        cBPC_Filter<cID> players;
        players.Reallocate(GROUP_PLAYERS);
        user_club->staff.Get_Players_In_Group(&players, static_cast<uint8_t>(Position_Group_Of(g)));
        for (int32_t i = 0; i < players.GetCount(); ++i) {
            const cKT_Player* player = cKT_Player::Resolve(players.GetAt(i));
            if (player == nullptr || player->Get_CV() == nullptr) continue;
            // Old marks go first, so a skill that has left the group does not stay marked.
            player->Get_CV()->Clear_Skills_In_Use();
            // Starts at 1 because key 0 stands for an empty entry.
            for (int32_t key = 1; key < MARKED_KEYS; ++key)
                if (marked[key]) Flag_In_Use(player->Get_CV(), key);
        }
    }
}

// The coach's own CV is marked from all groups, group 0 included, while the players are marked
// from their own group only.
void cKT_NG_Coach::Refresh_Skills_In_Use() {
    if (KT_Staff_User_Club() == nullptr) return;
    if (cv != nullptr) {
        cv->Clear_Skills_In_Use();
        const int32_t band = Band_Entries();
        for (const auto& group : groups)
            for (int32_t k = 0; k < band; ++k)
                if (group[k].skill != 0) Flag_In_Use(cv, group[k].skill);
    }
    Mark_Player_Skills_In_Use();
}

// Fills groups 1 and up with random skills from the coach's own CV, each group drawing on the kind
// GROUP_KIND gives it. Nothing prevents the same skill from being drawn twice in a group.
void cKT_NG_Coach::Auto_Arrange_Training() {
    Reset_Groups();
    Mark_Player_Skills_In_Use();
    if (cv == nullptr) return;
    const int32_t band = Band_Entries();
    for (int32_t g = 1; g < GROUPS; ++g) {
        cBPC_Filter<cID> listed;
        const int32_t n = cv->List_Entries_Of_Kind(GROUP_KIND[g], &listed);
        // Without a skill of this kind the group stays as Reset_Groups left it, and the modulo by
        // n is never reached.
        if (n == 0) continue;
        // The mask drops the sign bit and a zero becomes 1, so the seed starts between 1 and
        // 0x7FFFFFFF.
        const uint32_t now = static_cast<uint32_t>(KT_Now()) & 0x7FFFFFFFu;
        int32_t seed = static_cast<int32_t>(now == 0 ? 1u : now);
        for (int32_t k = 0; k < band; ++k) {
            Random_Next_Seed(&seed);
            const cKT_CV_Entry* chosen = Entry_With_ID(*cv, listed.GetAt(seed % n));
            sKT_Training_Entry& entry = groups[g][k];
            // Only the low byte is the skill key; the higher bits of the word must not reach the
            // entry.
            entry.skill = chosen != nullptr ? static_cast<int32_t>(chosen->skill & 0xFFu) : 0;
            entry.group = g;
            assignments[Skill_Kind(entry.skill)] += 1.0f;
            // The assignment has just been counted, so the flag is cleared to keep Train from
            // counting it again.
            entry.flags &= ~sKT_Training_Entry::FLAG_CHANGED;
        }
    }
}

// Tries at most n free dates, and a date that fails still uses up one of the n. With n = 3 and 5
// free dates, only the first three are tried; if one fails, the result is 2.
int32_t cKT_NG_Coach::Auto_Arrange_Friendlies(int32_t n) {
    const cKT_Club* own = KT_Staff_Club_Of(club);
    if (own == nullptr || !own->Is_User_Club()) return 0;
    cKT_Coach_Friendlies& fixtures = KT_Coach_Friendlies();
    std::vector<KT_GameTime> dates;
    fixtures.Get_Free_Dates(club, dates);
    n = std::min(n, static_cast<int32_t>(dates.size()));
    std::vector<cID> leagues;
    fixtures.Get_Leagues(leagues);
    if (leagues.empty()) return 0;
    int32_t arranged = 0;
    // A date on which no opponent accepts after the bounded tries goes without a friendly.
    for (size_t date = 0; date < dates.size() && n > 0; ++date, --n) {
        for (int32_t attempt = 0; attempt < FRIENDLY_ATTEMPTS; ++attempt) {
            // The cast to an unsigned type keeps the index in range even for a negative random
            // number.
            const cID league = leagues[static_cast<size_t>(Random_Next()) % leagues.size()];
            std::vector<cID> clubs;
            fixtures.Get_Table_Clubs(league, clubs);
            // The club must not draw itself. If nobody else is in the table, the attempt is spent
            // and another league is drawn.
            clubs.erase(std::remove(clubs.begin(), clubs.end(), club), clubs.end());
            if (clubs.empty()) continue;
            const cID opponent = clubs[static_cast<size_t>(Random_Next()) % clubs.size()];
            const bool home = (Random_Next() & 1) != 0;
            if (fixtures.Arrange_Friendly(club, opponent, dates[date], home)) {
                ++arranged;
                break;
            }
        }
    }
    return arranged;
}

// Reports four unity figures of the current user's tactic, each under its own memory name with a
// morale and a tolerance adjuster.
void cKT_NG_Coach::Apply_Unity_Adjusters() {
    if (cv == nullptr || KT_Game_Core == nullptr || KT_Game_Core->users.current_user == nullptr) return;
    const cKT_Tactic* tactic = KT_Game_Core->users.current_user->Get_Tactic();
    if (tactic == nullptr) return;
    const struct {
        const char* memory;
        const char* morale;
        const char* tolerance;
        float unity;
    } adjusters[] = {
        {"gMemoryTable.coach.OP_unity_positional", "gAdjusters.morale.coach.unity_positional",
         "gAdjusters.tolerance.coach.unity_positional", tactic->Get_Positional_Unity()},
        {"gMemoryTable.coach.OP_unity_styleofplay", "gAdjusters.morale.coach.unity_styleofplay",
         "gAdjusters.tolerance.coach.unity_styleofplay", tactic->Get_Style_Unity()},
        {"gMemoryTable.coach.OP_unity_tactic", "gAdjusters.morale.coach.unity_tactic",
         "gAdjusters.tolerance.coach.unity_tactic", tactic->Get_Tactic_Unity()},
        {"gMemoryTable.coach.OP_unity_timeatclub", "gAdjusters.morale.coach.unity_timeatclub",
         "gAdjusters.tolerance.coach.unity_timeatclub", tactic->Get_Time_At_Club_Unity()},
    };
    // The unity figures are divided by 100, so 75 is passed on as 0.75.
    for (const auto& a : adjusters) Memory_AddHelper(a.memory, this, a.morale, a.tolerance, a.unity / 100.0f, 0);
}

// Group 3 asks for the category of task 300. Group 0 and numbers out of range give 0.
int32_t cKT_NG_Coach::Position_Group_Of(int32_t group) {
    // A group's tasks are coded g * 100 + k: their category is the group's.
    return group >= 1 && group < GROUPS ? cKT_CV_Entry::Get_Category(group * 100) : 0;
}
