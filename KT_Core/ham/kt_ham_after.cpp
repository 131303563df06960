/** @file kt_ham_after.cpp The quick result's penalty shoot-out and its after-match updates of players and their records. */
#include <algorithm>
#include <cstdlib>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_Squad_Lookup.h"
#include "cKT_Accounts.h"
#include "cKT_Ban.h"
#include "cKT_Club.h"
#include "cKT_Competition.h"
#include "cKT_Fix.h"
#include "cKT_PlayerStats.h"
#include "kt_ham.h"
#include "kt_ham_draws.h"

using namespace kt_ham;

namespace {
constexpr int32_t TURNS = 5;
// Keeps five bits of the season counter: 31 plus 1 is 32, and masked it goes back to 0.
constexpr int32_t SEASON_COUNTER_MASK = 0x1F;
constexpr float FULL_MATCH = 90.0f;
constexpr float FULL_MATCH_FATIGUE = 15.0f;

// Every named entry of a line-up: starters, then bench.
template <typename Visit>
void For_Each_Named(cKT_HAM_Lineup& lineup, Visit visit) {
    // Empty slots are skipped, so a visitor may take the player's ID as set, but it must still
    // cope with one that does not resolve.
    for (cKT_HAM_Entry& entry : lineup.starters)
        if (entry.Has_Player()) visit(entry);
    for (cKT_HAM_Entry& entry : lineup.bench)
        if (entry.Has_Player()) visit(entry);
}
}  // namespace

int32_t cKT_HAM::Cup_Favourite() const { return Get_Cup_Favourite(fixture); }

// Weighs the taker's two skills against the keeper's value, each with a random swing, the keeper's
// twice as wide. Skills of 80 and 60 give a shot of 72; with both draws at 0.5 that is 77 against
// 80 for a keeper of 70, a miss. Equal sums are a miss too. A taker who does not resolve uses no
// draws.
int32_t cKT_HAM::Shootout_Kick(cID taker_id, float keeper) {
    const cKT_Player* taker = cKT_Player::Resolve(taker_id);
    if (taker == nullptr) {
        BPC_ErrorPrintf("Bad player for taking a shoot out ");
        return -1;
    }
    const float shot = 0.6f * Skill(*taker, 17) + 0.4f * Skill(*taker, 10);
    // The two draws are taken in separate statements because C++ leaves the order of calls within
    // one expression open: the keeper's is first, and swapping them would change the outcome for
    // the same seed.
    const float keeper_draw = Signed_Draw();
    const float taker_draw = Signed_Draw();
    return shot + 10.0f * taker_draw > keeper + 20.0f * keeper_draw ? 1 : 0;
}

// Sets the fields rather than adding to them, so Shootout can call this again for the same kick to
// turn a miss into a goal or a goal into a miss.
void cKT_HAM::Mark_Kick(cID taker, bool scored) {
    cKT_HAM_Entry* entry = result.Find_Lineup_Entry(taker);
    if (entry == nullptr) return;
    entry->record.Set(P::SHOOTOUT_TAKEN, 1);
    entry->record.Set(P::SHOOTOUT_SCORED, scored ? 1u : 0u);
}

// Takes keepers and takers from the working line-ups, but marks the kicks and writes the score in
// the result record. Without a keeper on either side it returns before any kick, and the shoot-out
// goals are left as they were.
void cKT_HAM::Shootout() {
    if (!Has_Lineups()) return;
    const cKT_HAM_Entry* keepers[2] = {Side(0).Find_Goalkeeper(), Side(1).Find_Goalkeeper()};
    if (keepers[0] == nullptr || !keepers[0]->Has_Player()) {
        BPC_ErrorPrintf("Cant find a goalkeeper for team A");
        return;
    }
    if (keepers[1] == nullptr || !keepers[1]->Has_Player()) {
        BPC_ErrorPrintf("Cant find a goalkeeper for team B");
        return;
    }
    const cKT_Competition* competition = fixture != nullptr ? fixture->Get_Competition() : nullptr;
    const int32_t n = competition != nullptr ? static_cast<int32_t>(competition->Get_Rule(cKT_Competition::NUM_PEN_TAKERS)) : 0;
    // There is room for eleven takers, but only the first five places are read below.
    cID takers[2][cKT_HAM_Lineup::STARTERS];
    Side(0).Choose_Shootout_Takers(n, takers[0]);
    Side(1).Choose_Shootout_Takers(n, takers[1]);
    float rating[2] = {};
    for (int32_t side = 0; side < 2; ++side)
        if (const cKT_Player* keeper = cKT_Player::Resolve(keepers[side]->Player_ID()); keeper != nullptr)
            rating[side] = Keeper_Value(*keeper);

    int32_t score[2] = {};
    int32_t kicks[2][TURNS];
    // -1 stands for a kick not taken, so the correction after the turns cannot mistake an unused
    // turn for a miss (0) or a goal (1).
    std::fill(&kicks[0][0], &kicks[0][0] + 2 * TURNS, -1);
    // Returns true only when a goal was struck out; that kick is then stored and marked as a miss.
    // An outcome of -1 leaves both the player's entry and the score alone.
    auto kick = [&](int32_t side, int32_t turn, bool void_goal) {
        int32_t outcome = Shootout_Kick(takers[side][turn], rating[1 - side]);
        const bool voided = void_goal && outcome == 1;
        if (voided) outcome = 0;
        kicks[side][turn] = outcome;
        if (outcome >= 0) Mark_Kick(takers[side][turn], outcome == 1);
        if (outcome == 1) ++score[side];
        return voided;
    };
    bool finished = false;
    bool five_four = false;
    for (int32_t turn = 0; turn < TURNS && !finished; ++turn) {
        // Without a home taker neither side kicks in this turn. Without an away taker the home
        // kick still counts, but the test for an early end is passed over.
        if (takers[0][turn].GetItemIndex() == 0) continue;
        kick(0, turn, false);
        if (takers[1][turn].GetItemIndex() == 0) continue;
        // The away side may not draw level at 5-5: that kick fails and an earlier away goal is voided.
        if (kick(1, turn, score[0] == 5 && score[1] == 4)) {
            five_four = true;
            break;
        }
        // Stops once the lead is greater than the turns left. At 3-0 after the third turn two are
        // left and 2 < 3 ends it; at 2-0 it goes on. The test comes after both kicks of a turn,
        // never between them.
        finished = TURNS - 1 - turn < std::abs(score[0] - score[1]) && score[0] != score[1];
    }
    // With fewer than five takers the turns run out early: a lead then stands, only a level score is settled.
    if (!finished && (five_four || score[0] == score[1])) {
        // A shoot-out still level after five turns is the home side's by one kick.
        const bool home_scorer = score[0] == 0 && score[1] == 0;
        // At 0-0 the home side's last miss becomes a goal, giving 1-0. At 3-3 the away side's last
        // goal becomes a miss, giving 3-2. After a voided fifth away kick the score is 5-4, and
        // the search passes that miss and strikes out the fourth kick, giving 5-3.
        const int32_t side = home_scorer ? 0 : 1;
        for (int32_t turn = TURNS - 1; turn >= 0; --turn) {
            if (takers[side][turn].GetItemIndex() == 0 || kicks[side][turn] != (home_scorer ? 0 : 1)) continue;
            // The player's mark is changed together with the score, so the kicks marked as scored
            // still add up to the side's total.
            Mark_Kick(takers[side][turn], home_scorer);
            score[side] += home_scorer ? 1 : -1;
            break;
        }
    }
    for (int32_t side = 0; side < 2; ++side) result.Team(side).Set(S::SHOOTOUT_GOALS, Count(score[side]));
}

// Contracts count goals, clean sheets and appearances once, from the played result (cKT_Fix::Play);
// counting them here as well would pay every bonus twice.
void cKT_HAM::Clean_Sheets() {}
void cKT_HAM::Goal_Bonuses() {}

// Works in two rounds: first both squads serve this match, then the fouls and cards from the
// result line-ups are added. Merging the rounds would let Serve_Match run over points and yellow
// cards gained in this same match.
void cKT_HAM::Book_Discipline() {
    if (fixture == nullptr) return;
    const cID competition = fixture->Get_Definition_ID();
    for (int32_t side = 0; side < 2; ++side) {
        const cKT_HAM_Lineup* lineup = result.Get_Lineup(side);
        const cID club_id = lineup != nullptr ? lineup->club : cID();
        const cKT_Club* club = club_id.GetTypeIndex() == KTCORE_TYPEID_Club ? KT_Club_Of(club_id) : nullptr;
        if (club == nullptr || (club->flags & cKT_Club::FLAG_PLUGGED_IN) == 0) {
            BPC_ErrorPrintf("Bad Club in squad");
            continue;
        }
        // Serving a match changes no player's resolving: the walk reads the game's collection straight.
        const cKT_Squad_Lookup resolve;
        for (const cID member : club->staff.squad)
            if (cKT_Player* player = resolve(member); player != nullptr) player->Get_Ban().Serve_Match(competition);
    }
    const bool european = fixture->Is_European_Fixture();
    const bool friendly = fixture->Is_Friendly();
    for (int32_t side = 0; side < 2; ++side) {
        cKT_HAM_Lineup* lineup = result.Get_Lineup(side);
        if (lineup == nullptr) continue;
        const cKT_Squad_Lookup resolve;
        For_Each_Named(*lineup, [&](cKT_HAM_Entry& entry) {
            cKT_Player* player = resolve(entry.Player_ID());
            if (player == nullptr) return;
            cKT_Ban& ban = player->Get_Ban();
            const P& record = entry.record;
            const bool sent_off = record.Is_Sent_Off();
            // Two bookings count as one yellow card here, so a player sent off for a second
            // booking adds one red and one yellow.
            const bool booked = record.Get(P::BOOKINGS) != 0;
            if (european) {
                ban.Add(cKT_Ban::EXTERNAL_POINTS, record.Get(P::FOULS));
                if (sent_off) ban.Add(cKT_Ban::EXTERNAL_RED_CARDS, 1);
                if (booked) ban.Add(cKT_Ban::EXTERNAL_YELLOW_CARDS, 1);
                // European matches touch only the external counters; the return keeps them out of
                // the local ones and skips Add_Yellow_Card.
                return;
            }
            ban.Add(cKT_Ban::LOCAL_POINTS, record.Get(P::FOULS));
            if (sent_off) ban.Add(cKT_Ban::LOCAL_RED_CARDS, 1);
            // A friendly still adds foul points and red cards, but no yellow cards.
            if (booked && !friendly) {
                ban.Add(cKT_Ban::LOCAL_YELLOW_CARDS, 1);
                ban.Add_Yellow_Card(competition, entry.Player_ID());
            }
        });
    }
}

void cKT_HAM::Match_Fatigue() {
    for (int32_t side = 0; side < 2; ++side) {
        cKT_HAM_Lineup* lineup = result.Get_Lineup(side);
        if (lineup == nullptr) continue;
        const cKT_Club* club = KT_Club_Of(result.Team(side).club);
        // Only a club that resolves and is not the user's is passed over; a side whose club does
        // not resolve is still tired.
        if (club != nullptr && (club->flags & cKT_Club::FLAG_USER_CLUB) == 0) continue;
        For_Each_Named(*lineup, [&](cKT_HAM_Entry& entry) {
            cKT_Player* player = cKT_Player::Resolve(entry.Player_ID());
            const uint32_t minutes = entry.record.Get(P::MINUTES);
            if (player == nullptr || minutes == 0) return;
            const float fitness = static_cast<float>(std::clamp(player->Get_Skill_Field_1(), 1, 100));
            // The cost grows with the minutes and is at least half the full rate. For 90 minutes
            // and a draw of 0.5 it is 0.75 * 15 = 11.25, so fitness 80 becomes 68 after
            // truncation.
            const float cost = (0.5f * Draw() + 0.5f) * (static_cast<float>(minutes) / FULL_MATCH * FULL_MATCH_FATIGUE);
            // Fitness 0 or less would be stored as a fresh random fitness: a tired player stays at 1.
            player->Set_Skill_Field_1(std::max(1, static_cast<int32_t>(fitness - cost)));
        });
    }
}

// Needs the final line-ups, so Play_Match calls it after Generate_Final_Lineup. Players without
// minutes get neither a statistics entry nor a step of the season counter.
void cKT_HAM::Player_Statistics() {
    if (fixture == nullptr) return;
    // Nothing below changes the fixture: one look-up serves every player.
    const cKT_PlayerStats::Quick_Fixture facts = cKT_PlayerStats::Find_Quick_Fixture(result.fixture);
    // Play_Match has already stored the answer as 0 or 1; at -1 it is worked out here.
    const bool unique = records_unique >= 0 ? records_unique != 0 : result.stats.Records_Unique();
    for (int32_t side = 0; side < 2; ++side) {
        const cKT_HAM_Final_Entry* named = result.Get_Final_Lineup(side);
        if (named == nullptr) continue;
        // The smaller count keeps the index within both the player records and the final line-up.
        const int32_t count = std::min(result.Get_Player_Count(side), result.Get_Final_Count(side));
        const cKT_Squad_Lookup resolve;
        for (int32_t i = 0; i < count; ++i) {
            cKT_Player* player = resolve(named[i].player);
            if (player == nullptr || player->Is_Active() == 0) continue;
            const cKT_HAM_PlayerRec* record = result.stats.Find_Player_At(named[i].player.GetItemIndex(), side, i, unique);
            if (record == nullptr || record->Get(P::MINUTES) == 0) continue;
            KT_Quick_Result_Entry entry;
            std::copy(record->words, record->words + 4, entry.words);
            player->Get_Stats().Add_Quick_Result(facts, named[i].player, result.Team(side).club, &entry);
            player->Set_Season_Counter((player->Get_Season_Counter() + 1) & SEASON_COUNTER_MASK);
        }
    }
}
