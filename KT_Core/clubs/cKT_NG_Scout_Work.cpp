/** @file cKT_NG_Scout_Work.cpp A scout's day: his ability and judgement, value estimates and the work of each task kind. */
#include <algorithm>
#include <cmath>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "KT_PlayerValues.h"
#include "KT_Staff_Common.h"
#include "cKT_CV.h"
#include "cKT_Club_Queries.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"
#include "cKT_NG_Scout.h"
#include "cKT_Player.h"
#include "kt_core.h"

// Runs a scout's working day: it turns his CV skills into an ability from 0 to 1, spends a budget
// of knowledge points on players and reports the outcome through the informer. Update does the
// shared staff day start and, at a user club, calls Process_Tasks, which splits the points among
// the active tasks and trains the skills they use. A player task studies its one target; the other
// kinds build a Pool afresh for the day, draw from it into the task's under_study list and spend
// the budget there in order. A work method that returns 1 has its task cleared.
struct cKT_NG_Scout::Pool {
    // For a club task this is the whole squad, criteria or not; for the other kinds it counts the
    // players who pass the task's test.
    int32_t total = 0;
    int32_t known = 0;
    std::vector<cID> candidates;
};

namespace {

// Skill keys of the scout's CV.
constexpr int32_t KEY_YOUNG = 50;
// Wider than the key above: it applies to age bands 3 and 4 and to players under 26, while
// KEY_YOUNG needs band 3 or an age under 21.
constexpr int32_t KEY_YOUNGER = 51;
constexpr int32_t KEY_GOALKEEPERS = 52;
constexpr int32_t KEY_DEFENDERS = 53;
constexpr int32_t KEY_MIDFIELDERS = 54;
constexpr int32_t KEY_ATTACKERS = 55;
constexpr int32_t KEY_ABROAD = 56;
constexpr int32_t KEY_HOME = 57;
constexpr int32_t KEY_CLUBS_LEAGUES = 58;
constexpr int32_t KEY_CLUBS = 59;
constexpr int32_t KEY_COUNTRIES = 60;

// Finish messages by kind (2-5): nobody completed, players completed.
constexpr int32_t FINISH_NONE[] = {0, 0, 1851, 1850, 1849, 1848};
constexpr int32_t FINISH_SOME[] = {0, 0, 1786, 1783, 1780, 1777};

// Redraws of a candidate already under study: a pool that names a player twice could otherwise never end.
constexpr int32_t MAX_REDRAWS = 64;

cKT_Player* Scout_Work_Find_Player(cID id) {
    if (KT_Game_Core == nullptr || !Is_ID_Of_Type(id, KTCORE_TYPEID_Player)) return nullptr;
    return KT_Game_Core->players.Item_At(id.GetItemIndex());
}

cID Scout_Work_Club_Of(const cKT_Player& player) {
    cID club;
    player.Get_Club_ID(&club);
    return Is_ID_Of_Type(club, KTCORE_TYPEID_Club) ? club : cID();
}

cID Country_Of_Club(cID club) { return club.GetItemIndex() != 0 ? KT_Club_Queries().Get_Club_Country(club) : cID(); }

bool Scout_Work_Is_User_Club(cID club) {
    cKT_Club_Player_Facts facts;
    return club.GetItemIndex() != 0 && KT_Club_Queries().Get_Player_Facts(club, &facts) && facts.user_club;
}

// Returns 0 for a position outside the groups. The callers then add no key, so the mean is taken
// over fewer skills instead of being pulled down by a missing one.
int32_t Position_Key(uint8_t position) {
    switch (position) {
        case 5: return KEY_GOALKEEPERS;
        case 1: case 2: case 3: case 4: case 7: case 8: return KEY_DEFENDERS;
        case 9: case 10: case 11: case 12: case 13: case 14: case 16: case 17: case 18: return KEY_MIDFIELDERS;
        case 6: case 15: return KEY_ATTACKERS;
        default: return 0;
    }
}

// An entry's points over its points for the next level, at most 1.
float Entry_Fraction(const cKT_CV_Entry* entry) {
    // Written as negated comparisons so that a not-a-number value fails too, which leaves the
    // division below with a positive divisor.
    if (entry == nullptr || !(entry->points > 0.0f) || !(entry->cap > 0.0f)) return 0.0f;
    return std::min(entry->points / entry->cap, 1.0f);
}

// The mean fraction of the keys; a key the CV lacks counts 0.
float Mean_Fraction(const cKT_Character& scout, const std::vector<int32_t>& keys, std::vector<int32_t>* out) {
    float sum = 0.0f;
    for (int32_t key : keys) {
        sum += Entry_Fraction(scout.Find_CV_Entry(key));
        if (out != nullptr) out->push_back(key);
    }
    return keys.empty() ? 1.0f : sum / static_cast<float>(keys.size());
}

bool Knows_Fully(const cKT_Player& player) { return player.Is_Above_Reference_Level(); }

// The number of players a day's budget reaches, one knowledge level each.
int32_t Players_To_Study(float budget, float full) {
    const float level = full / 5.0f;
    if (!(level > 0.0f)) return 1;
    // With full at 1000 a level is 200, so a budget of 500 gives 2.5, rounded up to three players.
    const float k = std::ceil(std::max(1.0f, budget / level));
    return k < 1000000.0f ? static_cast<int32_t>(k) : 1000000;
}

// A percentage as the task's progress byte; a damaged (not a number) knowledge from a save reads as 0.
uint8_t Progress_Byte(float percent) {
    // The cast cuts the fraction, so 99.9 stays at 99 and a pool task, which ends at 100, does not
    // end early.
    return percent >= 0.0f ? static_cast<uint8_t>(std::min(percent, 100.0f)) : uint8_t{0};
}

}  // namespace

float cKT_NG_Scout::Get_Full_Knowledge() {
    return KT_Game_Core != nullptr ? KT_Scout_Reference(KT_Game_Core->players.real_players) : 0.0f;
}

cID cKT_NG_Scout::Own_Club() const {
    cID at;
    Get_Club_ID(&at);
    return Is_ID_Of_Type(at, KTCORE_TYPEID_Club) ? at : cID();
}

cID cKT_NG_Scout::Own_Country() const { return Country_Of_Club(Own_Club()); }

// Collects the skill keys the task calls for and returns their mean fraction. A club task in the
// home country for position 5 and age band 3 uses keys 57, 52, 51, 50, 58 and 59. Without a club
// or a task the result is 1 and `skills` gets nothing, which Process_Tasks has to allow for.
float cKT_NG_Scout::Get_Task_Ability(const cKT_NG_Scout_Task* task, std::vector<int32_t>* skills) const {
    const cID own = Own_Club();
    if (own.GetItemIndex() == 0 || task == nullptr) return 1.0f;
    cID target;
    switch (task->kind) {
        case KT_SCOUT_TASK_PLAYER:
            if (const cKT_Player* p = Scout_Work_Find_Player(task->player)) target = Country_Of_Club(Scout_Work_Club_Of(*p));
            break;
        case KT_SCOUT_TASK_CLUB: target = Country_Of_Club(task->club); break;
        case KT_SCOUT_TASK_LEAGUE:
            target = task->Is_Non_League() ? task->country : KT_Scout_Leagues().Get_Country(task->league);
            break;
        case KT_SCOUT_TASK_COUNTRY: target = task->country; break;
        default: break;
    }
    const cID home = Own_Country();
    std::vector<int32_t> keys;
    // An empty target counts as abroad; without the index test two empty countries would compare
    // equal and count as home.
    keys.push_back(target.GetItemIndex() != 0 && target == home ? KEY_HOME : KEY_ABROAD);
    if (const int32_t key = Position_Key(task->position)) keys.push_back(key);
    if (task->age_band == 3 || task->age_band == 4) keys.push_back(KEY_YOUNGER);
    if (task->age_band == 3) keys.push_back(KEY_YOUNG);
    if (task->kind == KT_SCOUT_TASK_CLUB || task->kind == KT_SCOUT_TASK_LEAGUE) keys.push_back(KEY_CLUBS_LEAGUES);
    if (task->kind == KT_SCOUT_TASK_CLUB) keys.push_back(KEY_CLUBS);
    if (task->kind == KT_SCOUT_TASK_COUNTRY || task->kind == KT_SCOUT_TASK_ABROAD) keys.push_back(KEY_COUNTRIES);
    return Mean_Fraction(*this, keys, skills);
}

// Works like Get_Task_Ability, but takes the keys from the player himself. A 19-year-old in
// position 5 at a club abroad uses 56, 52, 51, 58, 59, 60 and 50.
float cKT_NG_Scout::Get_Judgement(const cKT_Player* player, std::vector<int32_t>* skills) const {
    if (Own_Club().GetItemIndex() == 0 || player == nullptr) return 1.0f;
    const cID at = Country_Of_Club(Scout_Work_Club_Of(*player));
    const bool has_club = Scout_Work_Club_Of(*player).GetItemIndex() != 0;
    const bool home = has_club && at.GetItemIndex() != 0 && at == Own_Country();
    const uint32_t age = player->Get_Age();
    std::vector<int32_t> keys;
    if (has_club) keys.push_back(home ? KEY_HOME : KEY_ABROAD);
    if (const int32_t key = Position_Key(player->Get_Position())) keys.push_back(key);
    if (age < 26) keys.push_back(KEY_YOUNGER);
    keys.push_back(KEY_CLUBS_LEAGUES);
    keys.push_back(KEY_CLUBS);
    if (!home) keys.push_back(KEY_COUNTRIES);
    if (age < 21) keys.push_back(KEY_YOUNG);
    return Mean_Fraction(*this, keys, skills);
}

// Shifts the value by two pseudo-random steps that shrink as the player becomes known. The seed is
// made from the player's ID, so repeated calls give the same estimate while the inputs stay the
// same, and asking again does not average the error away.
float cKT_NG_Scout::Estimate_Value(float value, cID player_id, float cap) const {
    const cKT_Player* player = Scout_Work_Find_Player(player_id);
    if (player == nullptr || value == 0.0f) return 0.0f;
    const float full = Get_Full_Knowledge();
    float unknown = full > 0.0f ? 1.0f - player->Get_Scouting_Progress() / full : 0.0f;
    // Keeps the unknown share within 0 to 1; a not-a-number progress fails both comparisons and
    // counts as wholly unknown.
    unknown = unknown >= 0.0f ? std::min(unknown, 1.0f) : (unknown < 0.0f ? 0.0f : 1.0f);
    const float judgement = Get_Judgement(player, nullptr);
    const float spread = value * 0.25f;
    int32_t seed = static_cast<int32_t>(player_id.GetValue() & 0x7FFFFFFFu);
    if (seed == 0) seed = 1;
    const float r1 = Random_Signed_Unit(&seed);
    const float w = value + r1 * (unknown * judgement * spread);
    const float r2 = Random_Signed_Unit(&seed);
    // With a value of 1,000,000 and half unknown, an r2 of 0.4 adds 0.4 * 0.5 * 250,000 = 50,000.
    // The upper bound is held at 0 or more because std::clamp needs its bounds in order.
    return std::clamp(w + r2 * (unknown * spread), 0.0f, std::max(cap, 0.0f));
}

int32_t cKT_NG_Scout::Update() {
    const int32_t result = KT_Staff_Day_Start(*this, "cKT_NG_Scout");
    if (result == KT_CV_UPDATE_FAILED || !Scout_Work_Is_User_Club(Own_Club())) return result;
    KT_Staff_Level_News(KT_STAFF_SCOUT, *this, result);
    // The old marks go before Process_Tasks sets today's; the other way round the new ones would
    // be wiped.
    if (cv != nullptr) cv->Clear_Skills_In_Use();
    Process_Tasks();
    return result;
}

void cKT_NG_Scout::Process_Tasks() {
    if (!Scout_Work_Is_User_Club(Own_Club())) return;
    const int32_t n = Count_Active_Work();
    if (n < 1) return;
    KT_Count_Up(days_scouting);
    const float full = Get_Full_Knowledge();
    // The day's points are shared evenly: with full at 10 and two active tasks, one task gets 2 *
    // 20 / 2 = 20, before the scout's ability scales it.
    const float points = (full / 5.0f) * (full * 2.0f) / static_cast<float>(n);
    const int32_t entries = cv != nullptr ? cv->Get_Entry_Count() : 0;
    const float cap = entries > 0 ? 1000000.0f / static_cast<float>(entries) : 1.0f;
    float base = cap / 121.0f;
    // A non-empty `scouted` list takes one share as well. With 20 CV entries and two tasks the
    // base is then 50,000 / 121 / 3 + 1, about 138.7.
    base /= static_cast<float>(scouted.empty() ? n : n + 1);
    base += 1.0f;

    for (cKT_NG_Scout_Task& task : tasks) {
        if (task.kind == KT_SCOUT_TASK_NONE) continue;
        KT_Count_Up(task.days_active);
        std::vector<int32_t> skills;
        Get_Task_Ability(&task, &skills);
        const float share = skills.empty() ? 0.0f : base / static_cast<float>(skills.size());
        for (int32_t key : skills) {
            cKT_CV_Entry* entry = Find_CV_Entry(key);
            if (entry == nullptr) continue;
            entry->skill |= cKT_CV::IN_USE;
            // Better-rated and fuller skills learn faster: rating 10 at fraction 0.5 gives 1 + 0.5
            // * 0.5 * 0.5 = 1.125 times the share.
            Add_Skill_Experience(key, share * (1.0f + 0.5f * (entry->rating / 20.0f) * Entry_Fraction(entry)));
        }
        int32_t result = 0;
        switch (task.kind) {
            case KT_SCOUT_TASK_PLAYER: result = Work_Player_Task(task, points); break;
            case KT_SCOUT_TASK_CLUB: result = Work_Club_Task(task, points); break;
            case KT_SCOUT_TASK_LEAGUE: result = Work_League_Task(task, points); break;
            case KT_SCOUT_TASK_COUNTRY: result = Work_Country_Task(task, points); break;
            case KT_SCOUT_TASK_ABROAD: result = Work_Abroad_Task(task, points); break;
            default: break;
        }
        if (result == 1) {
            Mark_Skills_In_Use();
            Clear_Task(task.id);
        }
    }
}

// Returns 1 once the player is fully known. A target who has joined the scout's own club, or
// cannot be found, gives 0, so the task keeps its slot and its progress stands still.
int32_t cKT_NG_Scout::Work_Player_Task(cKT_NG_Scout_Task& task, float points) {
    cKT_Player* player = Scout_Work_Find_Player(task.player);
    const cID own = Own_Club();
    if (cv == nullptr || own.GetItemIndex() == 0 || player == nullptr || Scout_Work_Club_Of(*player) == own) return 0;
    float budget = Get_Task_Ability(&task, nullptr) * points;
    if (player->Add_Scout_Knowledge(&budget) == 1 && Knows_Fully(*player)) {
        if (cKT_IMBase* message = KT_Informer_Queries().Add_Message(id, MESSAGE_PLAYER_KNOWN, &task.player, 1))
            message->Extra_ID = task.player.GetValue();
        return 1;
    }
    const float full = Get_Full_Knowledge();
    const float percent = full > 0.0f ? player->Get_Scouting_Progress() / full * 100.0f : 100.0f;
    task.progress = Progress_Byte(percent);
    return 0;
}

// The four kinds differ in the pool built and the messages sent, both chosen by task.kind further
// down, so one method does the work.
int32_t cKT_NG_Scout::Work_Club_Task(cKT_NG_Scout_Task& task, float points) { return Work_Pool_Task(task, points); }
int32_t cKT_NG_Scout::Work_League_Task(cKT_NG_Scout_Task& task, float points) { return Work_Pool_Task(task, points); }
int32_t cKT_NG_Scout::Work_Country_Task(cKT_NG_Scout_Task& task, float points) { return Work_Pool_Task(task, points); }
int32_t cKT_NG_Scout::Work_Abroad_Task(cKT_NG_Scout_Task& task, float points) { return Work_Pool_Task(task, points); }

// Sorts today's players into known ones and candidates. False means that the target cannot be
// worked on; Work_Pool_Task then leaves the task as it is.
bool cKT_NG_Scout::Build_Pool(cKT_NG_Scout_Task& task, Pool& pool) const {
    const cID own = Own_Club();
    std::vector<cID> players;
    switch (task.kind) {
        case KT_SCOUT_TASK_CLUB: {
            if (!Is_ID_Of_Type(task.club, KTCORE_TYPEID_Club) || task.club == own) return false;
            KT_Club_Queries().Get_Squad(task.club, players);
            pool.total = static_cast<int32_t>(players.size());
            for (cID id_ : players) {
                const cKT_Player* p = Scout_Work_Find_Player(id_);
                if (p == nullptr) continue;
                if (Knows_Fully(*p)) {
                    ++pool.known;
                } else if (task.Matches_Criteria(*p) != 0) {
                    pool.candidates.push_back(id_);
                }
            }
            return true;
        }
        case KT_SCOUT_TASK_LEAGUE: {
            std::vector<cID> clubs;
            if (KT_Scout_Leagues().Resolves(task.league)) {
                KT_Scout_Leagues().Get_Clubs(task.league, clubs);
            } else if (task.Is_Non_League()) {
                KT_Scout_Leagues().Get_Non_League_Clubs(task.country, clubs);
            } else {
                return false;
            }
            for (cID club_ : clubs) {
                if (club_ == own) continue;
                const bool user_club = Scout_Work_Is_User_Club(club_);
                KT_Club_Queries().Get_Squad(club_, players);
                for (cID id_ : players) {
                    const cKT_Player* p = Scout_Work_Find_Player(id_);
                    if (p == nullptr || task.Matches_Criteria(*p) == 0) continue;
                    ++pool.total;
                    // Players of user clubs count as known: they stay in the total, so progress
                    // can still reach 100 without them being studied.
                    if (Knows_Fully(*p) || user_club) {
                        ++pool.known;
                    } else {
                        pool.candidates.push_back(id_);
                    }
                }
            }
            return true;
        }
        case KT_SCOUT_TASK_COUNTRY:
        case KT_SCOUT_TASK_ABROAD: {
            if (KT_Game_Core == nullptr) return false;
            cKT_User_Facts user;
            // The abroad test measures from the country of the current user's club; the scout's
            // own country serves when there is no current user.
            const cID home = KT_Club_Queries().Get_Current_User(&user) ? Country_Of_Club(user.club) : Own_Country();
            const cKT_Players& all = KT_Game_Core->players;
            // One pass serves the three counts: the mode only splits those who pass by their knowledge.
            for (int32_t line = 1; line <= all.GetHighest(); ++line) {
                const cKT_Player* p = all.Item_At(line);
                if (p == nullptr) continue;
                const int32_t pass = task.kind == KT_SCOUT_TASK_COUNTRY
                                         ? task.Is_Country_Candidate(*p, KT_SCOUT_CANDIDATES_ALL)
                                         : task.Is_Abroad_Candidate(*p, KT_SCOUT_CANDIDATES_ALL, home);
                if (pass == 0) continue;
                ++pool.total;
                if (Knows_Fully(*p)) {
                    ++pool.known;
                } else {
                    cID pid;
                    p->Get_ID(&pid);
                    pool.candidates.push_back(pid);
                }
            }
            return true;
        }
        default:
            return false;
    }
}

// Tops the study list up to `wanted` without repeats: with 5 wanted and 2 under study, up to 3 are
// drawn.
void cKT_NG_Scout::Draw_Candidates(cKT_NG_Scout_Task& task, const Pool& pool, int32_t wanted) const {
    const int32_t count = static_cast<int32_t>(pool.candidates.size());
    int32_t draws = wanted - static_cast<int32_t>(task.under_study.size());
    while (draws-- > 0 && count > static_cast<int32_t>(task.under_study.size())) {
        cID drawn;
        bool found = false;
        for (int32_t attempt = 0; attempt <= MAX_REDRAWS && !found; ++attempt) {
            drawn = pool.candidates[static_cast<size_t>(Random_Next() % count)];
            found = std::find(task.under_study.begin(), task.under_study.end(), drawn) == task.under_study.end();
        }
        if (!found) return;
        task.under_study.push_back(drawn);
    }
}

void cKT_NG_Scout::Finish_Message(const cKT_NG_Scout_Task& task) const {
    if (task.kind < KT_SCOUT_TASK_CLUB || task.kind > KT_SCOUT_TASK_ABROAD) return;
    const int32_t type = task.players_completed > 0 ? FINISH_SOME[task.kind] : FINISH_NONE[task.kind];
    const cID target = task.kind == KT_SCOUT_TASK_CLUB     ? task.club
                       : task.kind == KT_SCOUT_TASK_LEAGUE ? task.league
                                                           : task.country;
    KT_Informer_Queries().Add_Message(id, type, &target, 1);
}

// Does one day of a pool task: build the pool, top up the study list, spend the budget from the
// front of it, then work out the progress. Players under study are not tested against the criteria
// again. Returns 1 when the task is done, after sending its message.
int32_t cKT_NG_Scout::Work_Pool_Task(cKT_NG_Scout_Task& task, float points) {
    if (cv == nullptr || Own_Club().GetItemIndex() == 0) return 0;
    Pool pool;
    if (!Build_Pool(task, pool)) return 0;
    const float full = Get_Full_Knowledge();
    float budget = Get_Task_Ability(&task, nullptr) * points;

    // With no player in hand and nobody left to draw, the task ends at once at 100, whatever share
    // of the pool was known.
    if (task.under_study.empty() && pool.candidates.empty()) {
        Finish_Message(task);
        task.progress = cKT_NG_Scout_Task::MAX_PROGRESS;
        return 1;
    }
    Draw_Candidates(task, pool, Players_To_Study(budget, full));

    int32_t completed_today = 0;
    // The index moves on just for players who stay; erasing one brings the next to the same place.
    for (size_t i = 0; i < task.under_study.size() && budget > 0.0f;) {
        cKT_Player* p = Scout_Work_Find_Player(task.under_study[i]);
        if (p == nullptr) {
            task.under_study.erase(task.under_study.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (p->Add_Scout_Knowledge(&budget) == 1 && Knows_Fully(*p)) {
            KT_Count_Up(task.players_completed);
            ++completed_today;
            task.under_study.erase(task.under_study.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }

    float percent = 0.0f;
    // A club's squad is counted again after today's work, while the other kinds add today's
    // completions to the count taken beforehand.
    if (task.kind == KT_SCOUT_TASK_CLUB) {
        std::vector<cID> squad;
        KT_Club_Queries().Get_Squad(task.club, squad);
        int32_t known = 0;
        for (cID pid : squad)
            if (const cKT_Player* p = Scout_Work_Find_Player(pid); p != nullptr && Knows_Fully(*p)) ++known;
        if (!squad.empty()) percent = static_cast<float>(known) / static_cast<float>(squad.size()) * 100.0f;
    } else if (pool.total > 0) {
        // With 7 known, 1 completed today and a total of 16 this gives 50.
        percent = static_cast<float>(pool.known + completed_today) / static_cast<float>(pool.total) * 100.0f;
    }
    // Kept so that the halfway message goes out on the day progress crosses 50: 40 to 55 can send
    // it, 55 to 60 does not.
    const uint8_t before = task.progress;
    task.progress = Progress_Byte(percent);
    if (task.progress >= cKT_NG_Scout_Task::MAX_PROGRESS) {
        // A country task reports with the message for completed players even when
        // players_completed is 0, which Finish_Message would not do.
        if (task.kind == KT_SCOUT_TASK_COUNTRY) {
            KT_Informer_Queries().Add_Message(id, FINISH_SOME[KT_SCOUT_TASK_COUNTRY], &task.country, 1);
        } else {
            Finish_Message(task);
        }
        return 1;
    }
    if (task.kind == KT_SCOUT_TASK_COUNTRY && before < 50 && task.progress >= 50 && task.players_completed == 0)
        KT_Informer_Queries().Add_Message(id, MESSAGE_COUNTRY_HALFWAY, &task.country, 1);
    return 0;
}
