/** @file cKTME_Team_Texts.cpp The match team's score texts, statistics panel and the staff remarks of the user's side. */
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "BPC_TypeIDs.h"
#include "KT_Formations.h"
#include "cKTME_Control.h"
#include "cKTME_Core_Link.h"
#include "cKTME_Team.h"
#include "cKT_Club.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Injury.h"
#include "cKT_Player.h"
#include "kt_strings.h"

namespace {

// Writes the score, scorer and statistics texts into the buffers the team has been given, and
// picks the staff remarks for the user's side. Update_Score_Texts works from the goal and card
// lists and ends by refreshing the statistics panel. The remark methods weigh rating, goals,
// fitness and score, and pass a text number to the control's staff comment. Check_Staff_Remark and
// Check_Score_Remark hold back while a comment is still new, and each sets a mark so that its
// remark isn't repeated.
constexpr int32_t TEXT_OWN_GOAL = 250;
constexpr int32_t TEXT_SENT_OFF = 256;
constexpr int32_t REMARK_RATING = 95;
constexpr int32_t REMARK_TIRED = 65;
constexpr int32_t TEAM_TEXTS_MESSAGE_INJURY = 1749;

// A target without a buffer is skipped. Longer text is cut to the buffer's size and still
// terminated; the attribute lets the compiler check the arguments against the format.
__attribute__((format(printf, 2, 3))) void Put(const KTME_CardText& target, const char* format, ...) {
    if (target.text == nullptr || target.size == 0) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(target.text, target.size, format, args);
    va_end(args);
}

// Gives an empty string instead of null, because the result goes straight into a %s.
const char* Last_Name(uint16_t item) {
    const cKT_Player* p = cKT_Player::Resolve(cID(KTCORE_TYPEID_Player, item));
    const char* name = p != nullptr ? p->Get_Lastname_Text() : nullptr;
    return name != nullptr ? name : "";
}

// ", 30" for a further goal; the first goal's line starts with the name instead.
void Append_Minute(char* line, size_t size, uint32_t entry) {
    const size_t used = std::strlen(line);
    // Without room for at least one more character and the terminator, the line is left as it is.
    if (used + 1 >= size) return;
    if (cKTME_Team::Entry_Flag(entry))
        std::snprintf(line + used, size - used, ", %d %s", cKTME_Team::Entry_Minute(entry), KT_Get_Core_String(TEXT_OWN_GOAL));
    else
        std::snprintf(line + used, size - used, ", %d", cKTME_Team::Entry_Minute(entry));
}

}  // namespace

void cKTME_Team::Update_Score_Texts() {
    if (control == nullptr || goals_text.text == nullptr || first_half_goals_text.text == nullptr ||
        scorer_texts[0].text == nullptr)
        return;
    const int32_t n = Count_Goals_Scored();
    Put(goals_text, "%d", n);
    // The half-time score is written only once the displayed period is past the half-time whistle;
    // until then its text is left alone.
    if (control->cache.Displayed().period > KTME_PERIOD_HALF_TIME_WHISTLE) Put(first_half_goals_text, "%d", Count_First_Half_Goals());

    // listed[i] is the scorer who owns line i, in order of first goals, and scorers counts the
    // lines taken.
    uint16_t listed[GOALS] = {};
    int32_t scorers = 0;
    for (int32_t i = 0; i < n; ++i) {
        const KTME_CardText& line = scorer_texts[i];
        if (line.text == nullptr || line.size == 0) continue;
        // The single space clears old text and also marks the line as unclaimed for the comparison
        // further down.
        Put(line, " ");
        for (int32_t k = 0; k < n; ++k) {
            const uint16_t item = Entry_Player(goals[k]);
            if (item == 0) continue;
            bool further = false;
            for (int32_t j = 0; j < k && !further; ++j) further = Entry_Player(goals[j]) == item;
            if (further) {
                // A further goal is added only on the line its scorer owns; other lines pass over
                // it.
                if (i < scorers && listed[i] == item) Append_Minute(line.text, line.size, goals[k]);
                continue;
            }
            bool known = false;
            for (int32_t j = 0; j < scorers && !known; ++j) known = listed[j] == item;
            if (known || std::strcmp(line.text, " ") != 0) continue;
            if (Entry_Flag(goals[k]))
                Put(line, "%s %d %s", Last_Name(item), Entry_Minute(goals[k]), KT_Get_Core_String(TEXT_OWN_GOAL));
            else
                Put(line, "%s %d", Last_Name(item), Entry_Minute(goals[k]));
            listed[scorers++] = item;
        }
    }
    // Sendings-off use the lines left after the scorers, as far as TEXT_LINES allows. Yellow cards
    // don't carry the flag and are skipped.
    for (int32_t c = 0, line = scorers; c < CARDS && line < TEXT_LINES; ++c) {
        const uint16_t item = Entry_Player(cards[c]);
        if (item == 0 || !Entry_Flag(cards[c])) continue;
        Put(scorer_texts[line++], "%s %s %d", Last_Name(item), KT_Get_Core_String(TEXT_SENT_OFF), Entry_Minute(cards[c]));
    }
    Update_Stats_Panel();
}

void cKTME_Team::Update_Stats_Panel() {
    if (control == nullptr) return;
    // The panel is filled only when each text and bar is in place, so it is never partly updated.
    for (int32_t j = 0; j < TEXT_LINES; ++j)
        if (stat_texts[j].text == nullptr || stat_bars[j] == nullptr) return;
    const cKTME_Team* other = Get_Opponent();
    auto values = [](const cKTME_Team& t, int32_t* out) {
        int32_t yellow = 0;
        int32_t red = 0;
        for (uint32_t c : t.cards) {
            // Add_Card fills the list from the front, so the first empty entry ends it.
            if (Entry_Player(c) == 0) break;
            ++(Entry_Flag(c) ? red : yellow);
        }
        // The order here fixes which figure goes to which text and bar. Possession must stay last,
        // because the final bar is treated separately.
        const int32_t list[TEXT_LINES] = {t.Total_Shots(), t.Total_Shots_On_Target(), t.Total_Set_Play_Count(), t.Total_Offsides(),
                                          t.Total_Fouls(),  yellow, red, t.Get_Possession_Percent()};
        for (int32_t j = 0; j < TEXT_LINES; ++j) out[j] = list[j];
    };
    int32_t own[TEXT_LINES];
    int32_t theirs[TEXT_LINES] = {};
    values(*this, own);
    if (other != nullptr) values(*other, theirs);
    // A bar shows this side's share of both totals: 6 against 2 gives 0.75, and 0 against 0 gives
    // 0 without a division. The last bar is then overwritten, as possession is already a
    // percentage: 55 becomes 0.55.
    for (int32_t j = 0; j < TEXT_LINES; ++j) {
        Put(stat_texts[j], "%d", own[j]);
        const int32_t sum = own[j] + theirs[j];
        *stat_bars[j] = sum != 0 ? static_cast<float>(own[j]) / static_cast<float>(sum) : 0.0f;
    }
    *stat_bars[TEXT_LINES - 1] = static_cast<float>(own[TEXT_LINES - 1]) / 100.0f;
}

// Returns an empty ID when the club isn't the user's or its coach doesn't exist. Callers take item
// 0 as a sign to stay silent.
cID cKTME_Team::Remark_Coach() const {
    const cKT_Club* club = Get_Club();
    if (club == nullptr || !club->Is_User_Club()) return cID();
    const cID coach = club->staff.coach;
    return KTME_Core_Link().Staff_Exists(coach) ? coach : cID();
}

// Makes at most one remark for a record, marked by REMARK_MADE. High ratings with goals come
// first, then tiredness; if neither applies, the mark stays unset and a later call can try again.
void cKTME_Team::Check_Staff_Remark(cKTME_Player& record) {
    if (control == nullptr || record.Has_Flag(KTME_Stat::REMARK_MADE) || control->staff_comment.is_new != 0) return;
    const cID coach = Remark_Coach();
    if (coach.GetItemIndex() == 0 || control->Get_Match_Minute() < record.Get_Remark_Minute() ||
        Was_Substituted_Off(record.player))
        return;
    const int32_t rating = record.Get_Match_Rating();
    const int32_t scored = record.Get_Goals();
    if (rating >= REMARK_RATING && scored >= 1 && scored <= 3) {
        // Indexed by goals minus one, so two goals give 1105. The range test above keeps the index
        // within the table.
        static constexpr int32_t BY_GOALS[] = {1103, 1105, 1107};
        control->Set_Staff_Comment(BY_GOALS[scored - 1], &coach, &record.player);
        record.Set_Flag(KTME_Stat::REMARK_MADE, true);
        return;
    }
    const cKT_Player* p = record.Get_Player();
    if (p == nullptr || p->Get_Skill_Field_1() > REMARK_TIRED) return;
    // The rating's parity chooses between two kinds of remark: 72 gives the one passed with the
    // player alone, 71 the coach's, which depends on whether the side leads, is level or trails.
    if (rating % 2 == 0) {
        control->Set_Staff_Comment(1165, &record.player, nullptr);
    } else {
        const int32_t g = Count_Goals_Scored();
        const cKTME_Team* other = Get_Opponent();
        const int32_t h = other != nullptr ? other->Count_Goals_Scored() : 0;
        control->Set_Staff_Comment(g > h ? 1127 : g == h ? 1130 : 1133, &coach, &record.player);
    }
    record.Set_Flag(KTME_Stat::REMARK_MADE, true);
}

void cKTME_Team::Check_Score_Remark() {
    if (control == nullptr || (match_word & MATCH_WORD_SCORE_REMARK) != 0 || control->staff_comment.is_new != 0) return;
    const cID coach = Remark_Coach();
    if (coach.GetItemIndex() == 0 || control->Get_Match_Minute() < Get_Remark_Minute()) return;
    const cKTME_Team* other = Get_Opponent();
    const int32_t g = Count_Goals_Scored();
    const int32_t h = other != nullptr ? other->Count_Goals_Scored() : 0;
    const cKT_Club* own_club = Get_Club();
    const cKT_Club* other_club = other != nullptr ? other->Get_Club() : nullptr;
    // True only when both clubs are known and this one is rated strictly higher; equal ratings
    // count as not above.
    const bool above = own_club != nullptr && other_club != nullptr && own_club->rating > other_club->rating;
    int32_t remark = 0;
    if (g > h) {
        // A lead is worth a remark only for a side that isn't rated higher than its opponent.
        remark = above ? 0 : 1142;
    } else if (g < h) {
        cKTME_Core_Link& core = KTME_Core_Link();
        const bool user = core.Get_User_ID().GetItemIndex() != 0;
        // When trailing, there is no remark without a user, or when the user's tactic already has
        // formation variant 2.
        remark = !user || Get_Formation_Variant(core.Get_User_Tactic_ID().GetItemIndex()) == 2 ? 0 : 1136;
    } else {
        remark = above ? 1139 : 1145;
    }
    // Leaves before the mark is set, so the remark can still come later if the score changes.
    if (remark == 0) return;
    control->Set_Staff_Comment(remark, &coach, nullptr);
    match_word |= MATCH_WORD_SCORE_REMARK;
}

// The first matching case decides, even if it yields no remark: a player rated 95 or more who
// leaves while his side is ahead gets none, although he may have scored twice.
void cKTME_Team::Remark_Substitution(int32_t rating, int32_t goals_scored, cID off) {
    if (control == nullptr) return;
    const cKTME_Team* other = Get_Opponent();
    const int32_t g = Count_Goals_Scored();
    const int32_t h = other != nullptr ? other->Count_Goals_Scored() : 0;
    int32_t remark = 0;
    if (rating >= REMARK_RATING) {
        remark = g <= h ? 1151 : 0;
    } else if (goals_scored == 2) {
        remark = 1154;
    } else if (control->cache.Displayed().period < KTME_PERIOD_HALF_TIME) {
        bool injured = false;
        // Someone taken off before half time because of an injury gets no remark about an early
        // change.
        for (const KTME_Injury_Entry& e : injuries) injured = injured || (e.player != 0 && e.player == off.GetItemIndex());
        remark = injured ? 0 : 1157;
    } else if (rating <= 55) {
        remark = 1160;
    }
    if (remark != 0) control->Set_Staff_Comment(remark, &off, nullptr);
}

void cKTME_Team::Remark_Injury(cKTME_Player& injured) {
    const cKT_Club* club = Get_Club();
    if (control == nullptr || club == nullptr) return;
    // The chairman, under the club's own item number, speaks when the club's physio doesn't exist.
    cID person(KTCORE_TYPEID_Chairman, Get_Club_Id().GetItemIndex());
    if (KTME_Core_Link().Staff_Exists(club->staff.physio)) person = club->staff.physio;
    const cKT_Player* p = injured.Get_Player();
    // Without a player the grade is 0, which leads to the same remark as grades other than A and
    // B.
    const uint8_t grade = p != nullptr ? cKT_Injury::Get_Kind(p->Get_Injury().kind).grade : 0;
    control->Set_Staff_Comment(grade == 'A' || grade == 'B' ? 1098 : 1093, &person, &injured.player);
    const cKTME_Team* other = Get_Opponent();
    // The second argument is an empty ID when there is no opponent, so the message still gets its
    // two arguments.
    const cID args[2] = {injured.player, other != nullptr ? other->Get_Club_Id() : cID()};
    KT_Informer_Queries().Add_Message(person, TEAM_TEXTS_MESSAGE_INJURY, args, 2);
}
