/** @file cKT_Club_Results.cpp What a club makes of its booked matches, its players' appearances and the end of its league season. */
#include <algorithm>
#include <bit>
#include <vector>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "KT_Core_Helpers.h"
#include "KT_Squad_Lookup.h"
#include "cBPC_Error.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_Comp_Services.h"
#include "cKT_Competition.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_HAM_Match.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Player.h"
#include "cKT_User.h"
#include "cPnP_Competition.h"
#include "kt_core.h"

namespace {
// The standing is a field two bits wide in the club's flags, written through BPC_PutBits so that
// the bits around it survive.
constexpr uint32_t CLUB_RESULTS_STANDING_SHIFT = 21;
constexpr uint32_t STANDING_PROMOTED = 1;
constexpr uint32_t STANDING_RELEGATED = 2;
constexpr uint32_t TOP_DIVISION_LEVEL = 5;  // a definition of this level honours nobody
constexpr int32_t WIN_RUN = 5;
constexpr int32_t UNBEATEN_RUN = 12;
constexpr uint8_t NEWS_DELAY = 2;
constexpr int32_t CLUB_RESULTS_BEST_PLAYERS = 3;
constexpr int32_t CLUB_RESULTS_ALL_GROUPS = 5;
constexpr uint32_t LISTING_AGE = 18;
constexpr uint32_t LOAN_LISTING_AGE = 22;
constexpr uint16_t TS_NORMAL = cKT_Player::TS_NOT_LISTED;
constexpr uint16_t TS_UNHAPPY_APPEARANCES = cKT_Player::TS_CONTRACT_4;
constexpr uint16_t TS_LISTED_APPEARANCES = cKT_Player::TS_TRANSFER_32;
constexpr uint16_t TS_LOAN_LISTED = cKT_Player::TS_LOAN_128;

cID Club_Results_News() { return cID(KTCORE_TYPEID_News, 0); }
cID Fixture_ID(const cKT_Fix* fixture) {
    cID id;
    if (fixture != nullptr) fixture->Get_ID(&id);
    return id;
}

// Every id of the club's fixtures in the competition, in the fixture system's order, in `list`: one search
// both counts and lists them, as every booked league result asks for them.
void Club_Fixtures(cID club, cID competition, bool skip_friendlies, cBPC_Filter<cID>& list) {
    cKT_Fix_Filter filter;
    filter.club = club;
    filter.competition = competition;
    filter.skip_friendlies = skip_friendlies ? 1 : 0;
    filter.list = &list;
    KT_Fixtures().Find_Fixtures(filter);
}

// The average current rating of the side's resolvable line-up players; 0 without any.
float Lineup_Strength(const cKT_Fix& fixture, int32_t side) {
    int64_t sum = 0;
    int32_t n = 0;
    // Empty or unresolvable places are left out of both the sum and the count, so a side with ten
    // known players is averaged over ten and not dragged down.
    for (int32_t slot = 0; slot < cKT_Save_Result::LINEUP; ++slot) {
        if (const cKT_Player* player = cKT_Player::Resolve(fixture.result.Get_Lineup_Player(side, slot))) {
            sum += player->Calc_Current_Rating();
            ++n;
        }
    }
    return n == 0 ? 0.0f : static_cast<float>(sum) / static_cast<float>(n);
}

int32_t Reaction_Kind(const cKT_Fix& fixture) {
    // The European test comes first, so a European fixture played in a league format still counts
    // as European. A fixture without a competition counts as a cup match.
    if (fixture.Is_European_Fixture()) return cKT_Club::MATCH_EUROPEAN;
    const cKT_Competition* competition = fixture.Get_Competition();
    if (competition == nullptr || competition->Get_Format() != cKT_Competition::FORMAT_LEAGUE) return cKT_Club::MATCH_CUP;
    return cKT_Club::MATCH_LEAGUE;
}

}  // namespace

int32_t cKT_Club::Process_Match_Result(cKT_Fix& fixture) {
    const cPnP_Competition* definition = fixture.Get_PnP_Competition();
    // Only a league match that is no friendly moves the last opponent and the form; attendance and
    // the user's reactions below are handled for other matches too.
    if (definition != nullptr && definition->Is_League_Level() && !fixture.Is_Friendly()) {
        last_opponent = fixture.Get_Opponent_ID(id);
        last_fixture = Fixture_ID(&fixture).GetValue();
        // Form is counted afresh from the fixture system, so this match must already be marked as
        // played there before this call to be part of the run.
        Form_News();
    }
    KT_Club_Services().Calc_Attendance(*this, fixture.Get_Away_Club_ID(), fixture.Get_Fixture_Kind(), cID(), false, true);
    if (Is_User_Club()) {
        if (!fixture.Is_Friendly()) {
            // Side 0 is home and side 1 is away, so 1 - own is the opponent in the line-up and
            // goal queries.
            const int32_t own = fixture.Get_Away_Club_ID() == id ? 1 : 0;
            const int32_t goals_for = fixture.result.Count_Goals(-1, own, cKT_Save_Result::GOALS_ALL, -1);
            const int32_t goals_against = fixture.result.Count_Goals(-1, 1 - own, cKT_Save_Result::GOALS_ALL, -1);
            Chairman_Match_Reaction(Lineup_Strength(fixture, own), Lineup_Strength(fixture, 1 - own), own == 1,
                                    goals_for, goals_against, Reaction_Kind(fixture));
        }
        // A reaction may move a player on; walk a copy.
        const std::vector<cID> squad = staff.squad;
        const cID fixture_id = Fixture_ID(&fixture);
        for (cID member : squad)
            if (cKT_Player* player = cKT_Player::Resolve(member)) player->Process_Match_Played(fixture_id);
    }
    return BPC_Error().GetCurrent();
}

// Adds one match to the runs; matches must come in playing order. wins and unbeaten are the live
// counters, while win_run and unbeaten_run keep the length of a run for one match after it ends,
// so that Post_Form_News can still report it.
void cKT_Club_Form::Add(Outcome outcome, cID fixture) {
    switch (outcome) {
        case DRAW:
            unbeaten_run = ++unbeaten;
            // After five wins the first draw leaves win_run at 5, because the match before was a
            // win; a second match without a win then sets it to 0.
            if (last_not_win) win_run = 0;
            last_not_win = true;
            last_loss = false;
            wins = 0;
            latest_draw = fixture;
            // Only the id of the newest outcome stays set, which lets the news pick its fixture by
            // seeing which one is filled.
            latest_win = latest_loss = cID();
            break;
        case WIN:
            win_run = ++wins;
            unbeaten_run = ++unbeaten;
            last_not_win = last_loss = false;
            latest_win = fixture;
            latest_draw = latest_loss = cID();
            break;
        case LOSS:
            // The first loss after 12 unbeaten matches keeps unbeaten_run at 12 for the news, and
            // a second loss in a row clears it.
            if (last_loss) unbeaten_run = 0;
            if (last_not_win) win_run = 0;
            last_loss = last_not_win = true;
            unbeaten = wins = 0;
            latest_loss = fixture;
            latest_win = latest_draw = cID();
            break;
    }
}

void cKT_Club::Form_News() {
    cKT_Club_Form form;
    cBPC_Filter<cID> fixtures;
    // The search is asked to include friendlies; the loop drops them together with the matches not
    // yet played.
    Club_Fixtures(id, competition, false, fixtures);
    for (int32_t i = 0; i < fixtures.GetCount(); ++i) {
        const cID fixture_id = fixtures.GetAt(i);
        const cKT_Fix* fixture = KT_Fixtures().Get_Fixture(fixture_id);
        if (fixture == nullptr || !fixture->Has_Been_Played() || fixture->Is_Friendly()) continue;
        const cID winner = fixture->Get_Winning_Team_ID();
        // A winner that is no club counts as a draw.
        if (winner.GetTypeIndex() != KTCORE_TYPEID_Club || winner.GetItemIndex() == 0) form.Add(cKT_Club_Form::DRAW, fixture_id);
        else form.Add(winner == id ? cKT_Club_Form::WIN : cKT_Club_Form::LOSS, fixture_id);
    }
    Post_Form_News(form);
}

void cKT_Club::Post_Form_News(const cKT_Club_Form& form) {
    cKT_IMBase* posted = nullptr;
    const auto post = [&](int32_t type, cID fixture, int32_t count) {
        // The message takes its arguments as ids, so the length of the run travels as the raw
        // value of one.
        const cID args[] = {fixture, cID::FromValue(static_cast<uint32_t>(count)), id};
        if (cKT_IMBase* message = KT_Informer_Queries().Add_Message(Club_Results_News(), type, args, 3)) posted = message;
    };
    bool unbeaten_news = true;
    // The random draw stands last in the condition, so no number is used up unless the run is long
    // enough. Five wins followed by a draw or a loss pass the first two tests, and one time in ten
    // the news goes out.
    if (form.last_not_win && form.win_run >= WIN_RUN && Random_Next() % 10 == 0) {
        post(MESSAGE_WIN_RUN_ENDED, form.latest_loss, form.win_run);
    } else {
        if (form.last_loss && form.unbeaten_run >= UNBEATEN_RUN && Random_Next() % 12 == 0)
            post(MESSAGE_UNBEATEN_RUN_ENDED, form.latest_loss, form.unbeaten_run);
        if (!form.last_not_win && form.win_run >= WIN_RUN && Random_Next() % 10 == 0) {
            post(MESSAGE_WIN_RUN, form.latest_win, form.win_run);
            // One match does not bring news of both a winning and an unbeaten run; the winning run
            // goes first.
            unbeaten_news = false;
        }
    }
    // After a draw latest_draw is set, and after a win it is empty and latest_win is used, so the
    // message names the match that extended the run.
    if (unbeaten_news && !form.last_loss && form.unbeaten_run >= UNBEATEN_RUN && Random_Next() % 12 == 0)
        post(MESSAGE_UNBEATEN_RUN, form.latest_draw.GetValue() != 0 ? form.latest_draw : form.latest_win,
             form.unbeaten_run);
    if (posted != nullptr && !Is_User_Club()) posted->Delay = NEWS_DELAY;
}

// Notes for each available squad member whether he played, then, for clubs not run by a user, lets
// the share of matches played change his transfer status. Without entries everybody available is
// recorded as not selected.
void cKT_Club::Record_Appearances(int32_t count, const cKT_HAM_Final_Entry* entries) {
    if (entries == nullptr) count = 0;
    // Both lists keep their room from match to match: a quick result's write-back allocates nothing.
    static thread_local std::vector<cID> played;
    played.clear();
    // Nothing here changes how players resolve: the walks read the game's collection straight.
    const cKT_Squad_Lookup resolve;
    for (int32_t i = 0; i < count; ++i) {
        const cKT_Player* player = resolve(entries[i].player);
        if (entries[i].player.GetItemIndex() != 0 && player != nullptr && player->Is_Active() != 0)
            played.push_back(entries[i].player);
    }
    for (cID member : staff.squad) {
        cKT_Player* player = resolve(member);
        if (player == nullptr) continue;
        cKT_Ban& ban = player->Get_Ban();
        // The injury is only read here.
        if (!player->Is_Injured() && ban.Read(cKT_Ban::LOCAL_MATCHES) == 0 && ban.Read(cKT_Ban::EXTERNAL_MATCHES) == 0 &&
            ban.Read(cKT_Ban::BAN_SERVED) == 0)
            player->Record_Selection(std::find(played.begin(), played.end(), member) != played.end());
        // The mark is cleared only after the test above has read it: it keeps the player out of
        // the count for this match, and the next one counts him again.
        ban.Write(cKT_Ban::BAN_SERVED, 0);
    }
    if (Is_User_Club()) return;

    // Whole-number arithmetic rounds down: a club rated 70 gets 59, so a player needs a current
    // rating of 60 or more to be considered below.
    const int32_t threshold = rating * 85 / 100;
    // A copy: a listing may change the squad.
    static thread_local std::vector<cID> squad;
    squad.assign(staff.squad.begin(), staff.squad.end());
    for (cID member : squad) {
        cKT_Player* player = resolve(member);
        if (player == nullptr || player->Get_Age() <= LISTING_AGE || player->Calc_Current_Rating() <= threshold) continue;
        // The number is drawn for each player who passes the filter, even if no rule uses it, so
        // moving this line changes the random sequence.
        const int32_t r = Random_Next() % 100;
        // A damaged save may count more matches than the history's bits.
        const uint32_t m = std::min<uint32_t>(player->Get_Matches_Counted(), 32);
        // The mask keeps the m lowest bits of the history: 10 matches give 0x3FF. Shifting a
        // 32-bit value by 32 is undefined, hence the separate case.
        const uint32_t mask = m >= 32 ? 0xFFFFFFFFu : (1u << m) - 1u;
        // Only a counted match gives a share; with none the rule for few matches applies.
        const int32_t p = m == 0 ? 0 : std::popcount(player->Get_Selection_History() & mask) * 100 / static_cast<int32_t>(m);
        const uint16_t status = player->Get_Transfer_Status();
        // A share of exactly 10 percent over ten or more matches meets neither this rule nor the
        // one below, so the status stays as it is.
        if (m >= 10 && p < 10) {
            const uint32_t age = player->Get_Age();
            // The chance per match is 2 percent up to age 21, 3 percent from 22 to 25 and 4
            // percent above that.
            const bool hit = age < 22 ? r < 2 : age <= 25 ? r < 3 : r < 4;
            if (!hit) continue;
            // The change takes two hits: the first marks the player as unhappy, and a later one
            // lists him, for loan up to age 22 and for transfer beyond.
            if ((status & TS_UNHAPPY_APPEARANCES) != 0)
                player->Set_Transfer_Status(age <= LOAN_LISTING_AGE ? TS_LOAN_LISTED : TS_LISTED_APPEARANCES);
            else if ((status & TS_LISTED_APPEARANCES) == 0)
                player->Set_Transfer_Status(TS_UNHAPPY_APPEARANCES);
        } else if (m < 10 || p > 10) {
            cID loan_club;
            player->Get_Loan_Club_ID(&loan_club);
            const bool on_loan = loan_club.GetTypeIndex() == KTCORE_TYPEID_Club && loan_club.GetItemIndex() != 0;
            // A player who plays enough, or has too few matches to judge, loses either listing.
            // One out on loan keeps his, and the unhappy mark alone is not taken back here.
            if ((status & (TS_LISTED_APPEARANCES | TS_LOAN_LISTED)) != 0 && !on_loan)
                player->Set_Transfer_Status_Word(TS_NORMAL);
        }
    }
}

int32_t cKT_Club::On_Competition_End(cKT_Competition* stage, cID linked_definition) {
    // Both flag changes come before the returns below, so they hold even without a stage or for a
    // definition that honours nobody.
    flags2 &= ~FLAG2_NOT_IN_LEAGUE;
    flags = BPC_PutBits(flags, CLUB_RESULTS_STANDING_SHIFT, 2, STANDING_PROMOTED);
    if (stage == nullptr) return 1;
    cKT_Comp_Definition_Facts facts;
    stage->Get_Definition(&facts);
    if (BPC_Bits(facts.flags_a, 3, 3) == TOP_DIVISION_LEVEL) return 0;
    const int32_t position = stage->Get_Table().Get_Position(id);
    const bool league_season = stage->Get_Format() == cKT_Competition::FORMAT_LEAGUE;
    cKT_Informer_Queries& inbox = KT_Informer_Queries();
    // First place is left to the champions' news further down; these promotion messages are for a
    // user's club that finished elsewhere in a league stage.
    if (position != 1 && league_season && Is_User_Club()) {
        const cID chairman = Get_Chairman_ID_Of(this);
        inbox.Add_Message(chairman, MESSAGE_PROMOTED_CHAIRMAN, &linked_definition, 1);
        inbox.Add_Message(chairman, MESSAGE_PROMOTED_BOARD, nullptr, 0);
        cID best[CLUB_RESULTS_BEST_PLAYERS];
        Get_Best_Players(best, CLUB_RESULTS_BEST_PLAYERS, cID(), CLUB_RESULTS_ALL_GROUPS);
        const cID speaker = best[Random_Next() % CLUB_RESULTS_BEST_PLAYERS];
        // A squad of fewer than three leaves an empty place, and nobody speaks from it.
        if (speaker.GetItemIndex() != 0) inbox.Add_Message(speaker, MESSAGE_PROMOTED_PLAYER, &linked_definition, 1);
    }
    if (!league_season) return 1;
    int32_t news = 0;
    if (position != 1) news = MESSAGE_PROMOTED_NEWS;
    else if (stage->Get_Play_Amount() != 0) news = Get_Level() == 1 ? MESSAGE_CHAMPIONS_TOP : MESSAGE_CHAMPIONS;
    if (news != 0) inbox.Add_Message(Club_Results_News(), news, &id, 1);
    return 1;
}

int32_t cKT_Club::On_League_Season_End(cKT_Competition* stage, cID linked_definition) {
    const cPnP_Competition* lower = nullptr;
    if (KT_Game_Core != nullptr && linked_definition.GetItemIndex() != 0)
        lower = KT_Game_Core->pnp_comp_sys.Get(linked_definition.GetItemIndex());
    // A missing lower definition is treated like one that is no league, so the club is flagged as
    // outside the leagues in both cases.
    if (lower != nullptr && lower->Is_League()) flags2 &= ~FLAG2_NOT_IN_LEAGUE;
    else flags2 |= FLAG2_NOT_IN_LEAGUE;
    // The chairman's message needs more than the flag: the lower definition must exist and be no
    // league, so an unknown one changes the flag silently.
    if (Is_User_Club() && lower != nullptr && !lower->Is_League())
        KT_Informer_Queries().Add_Message(Get_Chairman_ID_Of(this), MESSAGE_OUT_OF_LEAGUES, nullptr, 0);
    flags = BPC_PutBits(flags, CLUB_RESULTS_STANDING_SHIFT, 2, STANDING_RELEGATED);
    if (stage != nullptr && stage->Get_Format() == cKT_Competition::FORMAT_LEAGUE)
        KT_Informer_Queries().Add_Message(Club_Results_News(), MESSAGE_RELEGATED_NEWS, &id, 1);
    if (cKT_User* user = KT_Current_User(); user != nullptr && user->Club_List_Contains(id)) {
        // A club that offered him the job itself does not say it passed him over.
        const uint32_t* entry = user->Club_List_Find(id);
        // The entry must be read before the removal below, as the pointer leads into the user's
        // list.
        if (entry != nullptr && (*entry & cKT_User::JOB_ENTRY_FLAG) == 0)
            KT_Informer_Queries().Add_Message(id, MESSAGE_NOT_APPOINTED, nullptr, 0);
        // The club leaves the list whether or not the message was sent.
        user->Club_List_Remove(id);
    }
    return 1;
}
