/** @file cKTME_Control_Finish.cpp The write-back at full time: the saved result, injury messages, contracts, statistics and bans. */
#include <algorithm>

#include "BPC_TypeIDs.h"
#include "cKTME_Control.h"
#include "cKTME_Core_Link.h"
#include "cKTME_Team.h"
#include "cKTT_Contract.h"
#include "cKT_Ban.h"
#include "cKT_Club.h"
#include "cKT_Contracts.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Player.h"
#include "cKT_PlayerStats.h"
#include "cKT_Save_Result.h"

namespace {

// Bounds each walk over a team's players here, so the team's array must hold at least as many
// places as the saved result has line-up entries.
constexpr int32_t LINES = cKT_Save_Result::LINEUP;
constexpr int32_t MESSAGE_RESERVED_LINE = 1670;
constexpr int32_t CONTROL_FINISH_MESSAGE_INJURY = 34;
constexpr int32_t CLEAN_SHEET_MINUTES = 70;
// Five bits: the counter runs from 0 to 31, and the appearance after 31 brings it back to 0.
constexpr int32_t SEASON_COUNTER_MASK = 0x1F;
constexpr int32_t LINE_MINUTES_MAX = 127;  // the line's seven bits

cID Player_ID(uint16_t item) { return cID(KTCORE_TYPEID_Player, item); }

// Cuts the fraction off, so 69.9 minutes count as 69 and miss the 70 a clean sheet needs. Zero or
// negative time gives 0, which keeps the later cast to unsigned in range.
int32_t Whole_Minutes(const cKTME_Player& record) {
    const float minutes = record.time_played / KTME_UNITS_PER_MINUTE;
    return minutes > 0.0f ? static_cast<int32_t>(minutes) : 0;
}

// The player's transfer contract with his club, whose counters the bonuses are paid from; null when none.
cKTT_Contract* Counted_Contract(cID player) {
    // The kind has to be tested before the cast, because static_cast checks nothing and the search
    // may answer a contract of another kind.
    cKT_Contract* found = KT_Contracts().Find_Person_Contract(player);
    return found != nullptr && found->Get_Kind() == cKT_Contract::KIND_TRANSFER ? static_cast<cKTT_Contract*>(found) : nullptr;
}

// Adds within the field's width, as the contract's own counters wrap.
uint32_t Bump(uint32_t word, int32_t shift, int32_t width, uint32_t amount) {
    // With shift 7 and width 3 the mask is 0x380: a field at 7 plus 1 becomes 8, whose bit falls
    // outside the mask, so the field returns to 0 and the neighbouring bits stay as they were. The
    // width must stay below 32 for the first shift to be valid.
    const uint32_t mask = ((1u << width) - 1u) << shift;
    return (word & ~mask) | ((((word & mask) >> shift) + amount) << shift & mask);
}

// A friendly leaves contracts, statistics and bans alone.
bool Counts_For_Players(const cKT_Fix* fixture, KTME_Fixture_Facts* facts) {
    // A null fixture is refused before the link is asked. Callers may use the facts only after a
    // true answer.
    return fixture != nullptr && KTME_Core_Link().Get_Fixture_Facts(fixture, facts) && !facts->friendly;
}

cKT_Result_Entry Line_Of(const cKTME_Player& record) {
    cKT_Result_Entry line;
    // Only the low 15 bits of the item index are kept in the line.
    line.player = record.player.GetItemIndex() & 0x7FFFu;
    line.shootout = record.Get_Stat(KTME_Stat::SHOOT_OUT_KICK);
    // The five counts are not stored in the line one by one; the line holds the single descriptor
    // answered for their combination.
    line.descriptor = Find_Or_Add_Pattern(record.Get_Stat(KTME_Stat::FOULS), record.Get_Stat(KTME_Stat::SHOTS),
                                          record.Get_Stat(KTME_Stat::SHOTS_ON_TARGET), record.Get_Stat(KTME_Stat::SAVES),
                                          record.Get_Stat(KTME_Stat::OFFSIDES));
    line.counter_j = record.Get_Stat(KTME_Stat::PLAY_50);
    line.position = static_cast<int8_t>(record.position_played);
    const uint32_t attempted = record.Get_Stat(KTME_Stat::PASSES_ATTEMPTED);
    const uint32_t completed = record.Get_Stat(KTME_Stat::PASSES_COMPLETED);
    // Kept modulo 256, so 300 attempts are stored as 44. The percentage further down is worked out
    // from the full counts and is not affected.
    line.counter_a = attempted & 0xFFu;
    // Extra time with long stoppages can pass 127 minutes, which the seven bits would wrap to a minute or two.
    line.minutes = static_cast<uint32_t>(std::min(Whole_Minutes(record), LINE_MINUTES_MAX));
    // The two counters wrap apart: a percent above 100 would not fit its seven bits.
    const uint32_t percent = attempted != 0 ? completed * 100u / attempted : 0u;
    // 38 completed of 45 attempted gives 3800 / 45 = 84. No attempts gives 0, which also avoids
    // the division by zero.
    line.completion = percent < 100u ? percent : 100u;
    return line;
}

}  // namespace

// Fills the saved result first, then lets the four counting methods update the players' lasting
// records. False means full time is not displayed yet, or there is no fixture or result; nothing
// has been changed then, so the call can be repeated. After a completed write-back, further calls
// answer true without doing anything, as long as the first checks still pass.
bool cKTME_Control::Finish_Match() {
    if (cache.Displayed().period != KTME_PERIOD_FULL_TIME || fixture == nullptr) return false;
    // The messages, contracts, statistics and bans are counted into, not rebuilt: a second write-back would
    // count the match twice.
    if (written_back) return true;
    cKTME_Core_Link& core = KTME_Core_Link();
    cKT_Save_Result* result = core.Get_Saved_Result(fixture);
    if (result == nullptr) return false;
    KTME_Fixture_Facts facts;
    // Here only the fixture's id is used, as an argument of the injury message. The friendly flag
    // is not tested, so friendlies get a saved result and injury messages too.
    core.Get_Fixture_Facts(fixture, &facts);
    // Written whole from the live match over whatever the result held; the attendance was stored at half-time.
    const uint32_t attendance = result->Get_Attendance();
    result->Clear();
    result->Set_Attendance(attendance);

    cKT_Informer_Queries& informer = KT_Informer_Queries();
    informer.Remove_Messages_Of_Type(MESSAGE_RESERVED_LINE);
    for (int32_t side = 0; side < 2; ++side) {
        const cKTME_Team* team = Get_Team(side);
        if (team == nullptr) continue;
        // Places without a player are skipped and stay as Clear left them.
        for (int32_t i = 0; i < LINES; ++i)
            if (team->players[i].Get_Player() != nullptr) result->Set_Entry(side, i, Line_Of(team->players[i]));
        result->Set_Counter_D_Total(side, static_cast<uint32_t>(team->Total_Set_Play_Count()));
    }
    for (int32_t side = 0; side < 2; ++side) {
        const cKTME_Team* team = Get_Team(side);
        if (team == nullptr) continue;
        // A card is one packed word with player, minute and flag, taken apart by the Entry_
        // helpers. Player 0 marks an unused place; the goals below follow the same rule.
        for (uint32_t card : team->cards)
            if (cKTME_Team::Entry_Player(card) != 0)
                result->Result_Add_Booking(static_cast<uint32_t>(cKTME_Team::Entry_Minute(card)), cKTME_Team::Entry_Player(card),
                                           side, cKTME_Team::Entry_Flag(card) ? 1u : 0u);
        for (uint32_t goal : team->goals)
            if (cKTME_Team::Entry_Player(goal) != 0)
                result->Result_Add_Goal(cKTME_Team::Entry_Player(goal), cKTME_Team::Entry_Flag(goal) ? 1u : 0u, side,
                                        static_cast<uint32_t>(cKTME_Team::Entry_Minute(goal)));
        for (int32_t n = 0; n < cKT_Save_Result::SUBS; ++n) {
            const KTME_Substitution& sub = team->substitutions[n];
            // An unused substitution place is recognised by the player going off, not by the one
            // coming on.
            if (sub.off != 0) result->Result_Add_Sub(sub.on, sub.off, side, sub.minute);
        }
        for (int32_t n = 0; n < cKTME_Team::INJURIES; ++n) {
            const KTME_Injury_Entry& injury = team->injuries[n];
            cKT_Result_Injury entry;
            entry.player = injury.player;
            entry.kind = static_cast<uint8_t>(injury.kind);
            entry.minute = injury.minute;
            // Set for unused places too, which writes player 0 into the result; only the message
            // below needs a real player.
            result->Set_Injury(side, n, entry);
            if (injury.player == 0) continue;
            const cID args[2] = {Player_ID(injury.player), facts.fixture};
            // The delay is set only when a message was really made, since the call may answer
            // null.
            if (cKT_IMBase* message = informer.Add_Message(cID(KTCORE_TYPEID_News, 0), CONTROL_FINISH_MESSAGE_INJURY, args, 2)) message->Delay = 1;
        }
    }
    result->Set_Extra_Time((flags & KTME_FLAG_EXTRA_TIME) != 0);
    result->Set_Shootout((flags & KTME_FLAG_SHOOT_OUT) != 0);

    // Each of these four asks for the fixture facts again and leaves by itself for a friendly, so
    // they need no test here.
    Count_Clean_Sheets();
    Count_Goal_Bonuses();
    Count_Appearances();
    Book_Discipline();
    // Set last, after the counting is done; the early false returns above leave it unset so that a
    // later call can still write the match.
    written_back = true;
    return true;
}

// Credits players of user clubs whose opponents have no goals counted and who played at least 70
// whole minutes. An absent opposing team counts as not having scored.
void cKTME_Control::Count_Clean_Sheets() {
    KTME_Fixture_Facts facts;
    if (!Counts_For_Players(fixture, &facts)) return;
    for (int32_t side = 0; side < 2; ++side) {
        const cKTME_Team* team = Get_Team(side);
        const cKTME_Team* other = Get_Team(1 - side);
        if (team == nullptr || !team->Is_User_Club() || (other != nullptr && other->Count_Goals_Scored() != 0)) continue;
        for (int32_t i = 0; i < LINES; ++i) {
            const cKTME_Player& record = team->players[i];
            if (record.Get_Player() == nullptr || Whole_Minutes(record) < CLEAN_SHEET_MINUTES) continue;
            // Bits 7 to 9 of the count word. The goals field follows at bits 10 to 16 and the
            // appearances at 17 to 23, so a change to one shift or width must respect the others.
            if (cKTT_Contract* contract = Counted_Contract(record.player)) contract->count_word = Bump(contract->count_word, 7, 3, 1);
        }
    }
}

// Works for both sides, not just user clubs, and adds a player's goals to his contract in one
// step.
void cKTME_Control::Count_Goal_Bonuses() {
    KTME_Fixture_Facts facts;
    if (!Counts_For_Players(fixture, &facts)) return;
    for (int32_t side = 0; side < 2; ++side) {
        const cKTME_Team* team = Get_Team(side);
        if (team == nullptr) continue;
        for (int32_t i = 0; i < LINES; ++i) {
            const cKTME_Player& record = team->players[i];
            const int32_t scored = record.Get_Goals();
            cKTT_Contract* contract = scored > 0 && record.Get_Player() != nullptr ? Counted_Contract(record.player) : nullptr;
            if (contract == nullptr) continue;
            const uint32_t goals = static_cast<uint32_t>(scored);
            // Four bits at the top of the word, raised with or without a goals clause: 14 plus 3
            // goals is 17, which is stored as 1.
            contract->clause_word = Bump(contract->clause_word, 28, 4, goals);
            if ((contract->term_flags & cKTT_Contract::TERM_GOALS_CLAUSE) != 0)
                contract->count_word = Bump(contract->count_word, 10, 7, goals);
        }
    }
}

// Records the match in the player's statistics and season counter whether or not he has a transfer
// contract; just the contract's own counter depends on the appearances clause.
void cKTME_Control::Count_Appearances() {
    KTME_Fixture_Facts facts;
    if (!Counts_For_Players(fixture, &facts)) return;
    for (int32_t side = 0; side < 2; ++side) {
        const cKTME_Team* team = Get_Team(side);
        if (team == nullptr) continue;
        const cID club = team->Get_Club_Id();
        for (int32_t i = 0; i < LINES; ++i) {
            const cKTME_Player& record = team->players[i];
            cKT_Player* player = record.Get_Player();
            // Any time on the pitch counts, even less than a minute, unlike the whole minutes used
            // for clean sheets.
            if (player == nullptr || !(record.time_played != 0.0f)) continue;
            player->Get_Stats().Add_Match_Result(record.player, club, facts.fixture);
            player->Set_Season_Counter((player->Get_Season_Counter() + 1) & SEASON_COUNTER_MASK);
            cKTT_Contract* contract = Counted_Contract(record.player);
            if (contract != nullptr && (contract->term_flags & cKTT_Contract::TERM_APPEARANCES_CLAUSE) != 0)
                contract->count_word = Bump(contract->count_word, 17, 7, 1);
        }
    }
}

// Books into one of two sets of counters, external or local, chosen by the fixture's international
// flag. Each side first serves the match on existing bans and then books its new offences.
void cKTME_Control::Book_Discipline() {
    KTME_Fixture_Facts facts;
    if (!Counts_For_Players(fixture, &facts)) return;
    // Without a plugged-in competition there is no side of the ban record to book into.
    if (!facts.has_definition) return;
    const cID competition = facts.competition;
    for (int32_t side = 0; side < 2; ++side) {
        const cKTME_Team* team = Get_Team(side);
        if (team == nullptr) continue;
        // Goes through the club's whole squad, as a banned player need not be in the line-up. It
        // must come before the bookings below, or this match would be served against a ban it has
        // only just caused.
        if (const cKT_Club* club = team->Get_Club())
            for (const cID member : club->staff.squad)
                if (cKT_Player* p = cKT_Player::Resolve(member)) p->Get_Ban().Serve_Match(competition);
        for (int32_t i = 0; i < LINES; ++i) {
            const cKTME_Player& record = team->players[i];
            cKT_Player* player = record.Get_Player();
            if (player == nullptr) continue;
            cKT_Ban& ban = player->Get_Ban();
            const uint32_t fouls = record.Get_Stat(KTME_Stat::FOULS);
            const auto yellows = static_cast<uint32_t>(record.Get_Yellow_Cards());
            const bool sent_off = record.Get_Red_Cards() != 0;
            if (facts.international) {
                ban.Add(cKT_Ban::EXTERNAL_POINTS, fouls);
                if (yellows != 0) ban.Add(cKT_Ban::EXTERNAL_YELLOW_CARDS, yellows);
                if (sent_off) {
                    ban.Add_Red_Card(competition, record.player);
                    ban.Add(cKT_Ban::EXTERNAL_RED_CARDS, 1);
                }
                // Leaves the local counters and the league yellow check untouched for an
                // international match.
                continue;
            }
            ban.Add(cKT_Ban::LOCAL_POINTS, fouls);
            if (yellows != 0) {
                ban.Add(cKT_Ban::LOCAL_YELLOW_CARDS, yellows);
                // Runs after the yellows are added, so that the check sees the total including
                // this match.
                ban.Check_League_Yellow_Ban(record.player);
            }
            if (sent_off) {
                // Read after the yellow check, so a state in force by then is respected: a nonzero
                // state means no further red card ban is added, while the red card itself is still
                // counted below.
                if (ban.Read(cKT_Ban::LOCAL_STATE) == 0) ban.Add_Red_Card(competition, record.player);
                ban.Add(cKT_Ban::LOCAL_RED_CARDS, 1);
            }
        }
    }
}
