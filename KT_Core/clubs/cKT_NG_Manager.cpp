/** @file cKT_NG_Manager.cpp A club manager: his managers.bin record, his save record, his reputation and his results. */
#include "cKT_NG_Manager.h"

#include <algorithm>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Club_Queries.h"
#include "cKT_Club_Services.h"
#include "cKT_IMBase.h"
#include "KT_Staff_Common.h"
#include "cKT_Informer_Queries.h"
#include "cKT_User.h"
#include "kt_core.h"

namespace {
constexpr const char* MANAGER_WHO = "cKT_NG_Manager";
// Serialise_In reports these two fixed numbers for a null record and a wrong check word, where the
// other errors pass __LINE__; they stay the same when the code moves.
constexpr int32_t NULL_RECORD_IN_LINE = 1009;
constexpr int32_t MANAGER_BAD_CHECK_LINE = 1011;

// The manager part of the save record.
constexpr int32_t OFF_SALARY = 0;
constexpr int32_t MANAGER_OFF_TACTIC = 4;
constexpr int32_t OFF_CLUB_RATING = 8;
constexpr int32_t OFF_GOALS_FOR = 12;
constexpr int32_t OFF_GOALS_AGAINST = 16;
constexpr int32_t OFF_REPUTATION = 20;
// Two reference points are saved. The one at check also moves when he joins a club or is sacked,
// and the job risk is measured from it; the one at update serves the last change.
constexpr int32_t OFF_AT_CHECK = 24;
constexpr int32_t OFF_LAST_CHANGE = 28;
constexpr int32_t OFF_AT_UPDATE = 32;
constexpr int32_t OFF_SPARE_1 = 36;
constexpr int32_t OFF_SPARE_2 = 40;
// Twelve counters of 4 bytes fill bytes 44 to 91, so the next field starts at 92 and ends the
// 96-byte part exactly. Another counter would run into the check word.
constexpr int32_t OFF_RESULTS = 44;
constexpr int32_t OFF_SPARE_3 = 92;

constexpr int32_t MANAGER_RATING_MAX = 100;
constexpr uint8_t MESSAGE_DELAY = 2;
constexpr int32_t DIRTY_DRAW = 20;  // one match in twenty looks at the bookings

// Reputation changes: rows stronger, similar, weaker opponent; columns home win, draw, loss, away win, draw, loss.
constexpr int32_t CHANGE_TABLE[3][6] = {
    {4, 2, -1, 5, 3, 0},
    {4, 1, -2, 5, 2, -1},
    {4, 1, -3, 5, 2, -2},
};
// The fall since the last update that puts a job at risk, by (club rating - reputation at check + 99) / 10.
constexpr int32_t RISK_TABLE[20] = {-30, -29, -28, -27, -25, -24, -23, -21, -20, -18,
                                    -17, -16, -15, -13, -12, -10, -9,  -8,  -7,  -6};
// Taken off every row of RISK_TABLE, so the limits in force run from -35 to -11.
constexpr int32_t MANAGER_RISK_MARGIN = 5;

// The guard used before each club look-up: an ID of the club type with index 0 is an empty one and
// means no club.
bool Manager_Is_Club(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }

// The club's rating byte, 0 when the club does not answer.
int32_t Manager_Rating_Of(cID club) {
    // The facts are read only when the query succeeds.
    cKT_Club_Player_Facts facts;
    return KT_Club_Queries().Get_Player_Facts(club, &facts) ? facts.rating : 0;
}
bool Manager_Is_User_Club(cID club) {
    cKT_Club_Player_Facts facts;
    // A club that does not answer counts as a computer club, so news about it is still told.
    return KT_Club_Queries().Get_Player_Facts(club, &facts) && facts.user_club;
}
cID Manager_News() { return cID(KTCORE_TYPEID_News, 0); }
cKT_IMBase* Manager_Post(int32_t type, std::initializer_list<cID> args) {
    // The ID array belongs to the caller's braced list and lives only until the calling expression
    // ends.
    return KT_Informer_Queries().Add_Message(Manager_News(), type, args.begin(), static_cast<int32_t>(args.size()));
}
}  // namespace

int32_t cKT_NG_Manager::Saturate(int64_t v) {
    // Stops at the nearest 32-bit limit instead of wrapping: 2147483647 + 4 stays 2147483647.
    // Callers must widen one operand before they add, or the overflow happens before this is
    // reached.
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

cKT_NG_Manager::cKT_NG_Manager() { tactic = cID(KTCORE_TYPEID_Tactic, 1); }

cKT_NG_Manager::~cKT_NG_Manager() = default;

int32_t cKT_NG_Manager::Is_Staff() const { return 1; }

void cKT_NG_Manager::Reset() {
    cKT_Person::Reset();
    salary = 0;
    // Tactic 1 is the default here, in the constructor and in Read_PnP_Record, so that Get_Tactic
    // has an index to look up; with index 0 it returns null.
    tactic = cID(KTCORE_TYPEID_Tactic, 1);
    reputation = 0;
    goals_for = 0;
    goals_against = 0;
    club_rating = 0;
    last_change = 0;
    reputation_at_update = 0;
    spare_1 = 0;
    spare_2 = 0;
    std::fill(std::begin(results), std::end(results), 0);
    spare_3 = 0;
    std::fill(std::begin(outcomes), std::end(outcomes), 0);
}

void cKT_NG_Manager::Set_Club(cID new_club) {
    // Only a real club restarts the measure of his job risk and takes his tactic. An empty ID, as
    // when he leaves, skips both but still reaches the base class and marks the managers changed.
    if (Manager_Is_Club(new_club)) {
        reputation_at_check = reputation;
        if (KT_Game_Core != nullptr) {
            if (cKT_Club* joined_club = KT_Game_Core->clubs.Find(new_club)) joined_club->Sync_Manager_Tactic();
        }
    }
    cKT_Person::Set_Club(new_club);
    if (KT_Game_Core != nullptr) KT_Game_Core->managers.Mark_Changed();
}

int32_t cKT_NG_Manager::Get_Salary() const { return salary; }

void cKT_NG_Manager::Set_Tactic(cID tactic_id) {
    tactic = tactic_id;
    Set_Initialised(1);
    cKT_Club* own = KT_Game_Core != nullptr && Manager_Is_Club(club) ? KT_Game_Core->clubs.Find(club) : nullptr;
    // The manager keeps the new tactic in any case. The club part stops here when he has no club
    // or it already plays this tactic, which spares a needless line-up rebuild.
    if (own == nullptr || own->tactic == tactic_id) return;
    // The club must hold the new tactic before the rebuild, which is handed only the club.
    own->tactic = tactic_id;
    own->Mark_Changed();
    KT_Club_Services().Rebuild_Lineup(*own);
}

cKT_Tactic* cKT_NG_Manager::Get_Tactic() const {
    if (KT_Game_Core == nullptr || tactic.GetItemIndex() == 0) return nullptr;
    return KT_Game_Core->tactics.Get_Tactic(tactic.GetItemIndex());
}

int32_t cKT_NG_Manager::Get_Reputation() const { return reputation; }

void cKT_NG_Manager::Update_Reputation() {
    // The lower bound of 1 also covers a club that does not answer, whose rating comes back as 0.
    // Without a club the old copy stays.
    if (Manager_Is_Club(club)) club_rating = std::clamp(Manager_Rating_Of(club), 1, MANAGER_RATING_MAX);
    reputation = std::clamp(reputation, REPUTATION_MIN, REPUTATION_MAX);
    reputation_at_check = reputation;
    // Measured after the clamp and before the reference is overwritten: with 100 at the last
    // update and 115 now, the reputation becomes 110 and the change 10. Swapping this line with
    // the next would always give 0.
    last_change = Saturate(static_cast<int64_t>(Get_Reputation()) - reputation_at_update);
    reputation_at_update = Get_Reputation();
}

int32_t cKT_NG_Manager::Is_Job_At_Risk() const {
    // The higher the club's rating against his reputation at check, the smaller the fall allowed.
    // Rating 60 and reputation 50 give (10 + 99) / 10 = 10, so the limit is -17 - 5 = -22: a fall
    // of 22 is still accepted, 23 is not. The clamp keeps indexes such as -1 or 20 inside the
    // table.
    const int64_t index = (static_cast<int64_t>(club_rating) - reputation_at_check + 99) / 10;
    const int32_t limit = RISK_TABLE[std::clamp<int64_t>(index, 0, 19)] - MANAGER_RISK_MARGIN;
    return static_cast<int64_t>(reputation) - reputation_at_check < limit ? 1 : 0;
}

int32_t cKT_NG_Manager::Would_Be_At_Risk(int32_t amount) {
    const int32_t kept = reputation;
    // Is_Job_At_Risk reads the member, so the lower value is put in for the call and the kept one
    // restored afterwards. That is why this method cannot be const, though nothing changes for the
    // caller.
    reputation = Saturate(static_cast<int64_t>(reputation) - amount);
    const int32_t answer = Is_Job_At_Risk();
    reputation = kept;
    return answer;
}

int32_t cKT_NG_Manager::Calc_Reputation_Change(cID club_id, const cKT_Manager_Match& match) {
    if (!Manager_Is_Club(club_id) || match.friendly) return 0;
    int32_t own_goals = 0;
    int32_t other_goals = 0;
    cID opponent;
    if (club_id == match.home) {
        own_goals = match.home_goals;
        other_goals = match.away_goals;
        opponent = match.away;
    } else if (club_id == match.away) {
        own_goals = match.away_goals;
        other_goals = match.home_goals;
        opponent = match.home;
    } else {
        BPC_ErrorPrintf("cKT_NG_Manager::Calc_Reputation_Change match not the manager's club\n");
        return 0;
    }
    // Positive when the opponent is rated higher. Only his own club's rating is raised to at least
    // 1; an opponent that does not answer counts as 0.
    const int32_t d = Manager_Rating_Of(opponent) - std::clamp(Manager_Rating_Of(club_id), 1, MANAGER_RATING_MAX);
    int32_t column = own_goals > other_goals ? 0 : own_goals == other_goals ? 1 : 2;
    // Any ground but his own uses the away columns, a neutral one included.
    if (match.venue != club_id) column += 3;
    // A gap of 5 either way already leaves the middle row. Example: own rating 60, opponent 66 and
    // a 2-1 win away give row 0, column 3, a change of +5; a home loss to a club rated 55 gives
    // row 2, column 2, a change of -3.
    const int32_t row = d >= 5 ? 0 : d <= -5 ? 2 : 1;
    return CHANGE_TABLE[row][column];
}

int32_t cKT_NG_Manager::Count_Result(const cKT_Manager_Match& match) {
    if (!Manager_Is_Club(club)) return -1;
    // A venue that is no club at all is neutral ground; any other club's ground counts as away,
    // even when he is the home side on paper.
    const int32_t venue = match.venue == club ? VENUE_HOME : Manager_Is_Club(match.venue) ? VENUE_AWAY : VENUE_NEUTRAL;
    // The European test comes first because a European club cup sets the cup flag as well; the
    // other way round it would count as a domestic cup.
    const int32_t kind = match.european_fixture ? KIND_EUROPEAN : match.cup ? KIND_CUP : KIND_LEAGUE;
    ++results[venue];
    // Each match moves two counters, the total of its venue and that of its kind: an away cup
    // match adds to results[2] and results[2 + 3 x 2 = 8]. The outcomes below work the same way.
    ++results[venue + 3 * kind];
    const bool home = match.home == club;
    const int32_t own_goals = home ? match.home_goals : match.away_goals;
    const int32_t other_goals = home ? match.away_goals : match.home_goals;
    const int32_t outcome = own_goals > other_goals ? OUTCOME_WON : own_goals == other_goals ? OUTCOME_DRAWN : OUTCOME_LOST;
    ++outcomes[outcome];
    ++outcomes[outcome + 3 * kind];
    return venue + 3 * kind;
}

int32_t cKT_NG_Manager::Process_Match_Result(const cKT_Manager_Match& match) {
    if (!Manager_Is_Club(club)) return BPC_Error().GetCurrent();
    Count_Result(match);
    const int32_t d = Calc_Reputation_Change(club, match);
    // The reputation moves before Is_Job_At_Risk is asked below, so the answer includes this
    // match. It is not held to -10..110 here; Update_Reputation does that.
    reputation = Saturate(static_cast<int64_t>(reputation) + d);
    const bool home = club == match.home;
    const bool away = club == match.away;
    // A match between other clubs leaves the goals alone.
    if (home || away) {
        goals_for = Saturate(static_cast<int64_t>(goals_for) + (home ? match.home_goals : match.away_goals));
        goals_against = Saturate(static_cast<int64_t>(goals_against) + (home ? match.away_goals : match.home_goals));
    }
    const cID opponent = home ? match.away : match.home;
    const bool at_risk = Is_Job_At_Risk() != 0;
    const bool user_club = Manager_Is_User_Club(club);
    // Needs a change of -2 or worse, so a draw or a mild loss tells no such news even when the job
    // is at risk.
    if (d < -1 && at_risk && !user_club) Manager_Post(MESSAGE_JOB_AT_RISK, {club, opponent});
    if (user_club) return BPC_Error().GetCurrent();
    if (Random_Next() % DIRTY_DRAW == 0) {
        // From 8 bookings on, the single dirty team message replaces the sending-off ones; below
        // that, each side with a sending-off gets its own.
        if (match.bookings < DIRTY_BOOKINGS) {
            if (match.home_sent_off) Manager_Post(MESSAGE_SENT_OFF, {match.home});
            if (match.away_sent_off) Manager_Post(MESSAGE_SENT_OFF, {match.away});
        } else {
            Manager_Post(MESSAGE_DIRTY_TEAM, {id});
        }
    }
    if (d < -4 && !at_risk) {
        if (cKT_IMBase* message = Manager_Post(MESSAGE_BAD_DEFEAT, {club, opponent})) message->Delay = MESSAGE_DELAY;
    }
    return BPC_Error().GetCurrent();
}

int32_t cKT_NG_Manager::Sack() {
    // Copied first, because the news still has to name the club after the staff record has let him
    // go.
    const cID old_club = club;
    cKT_Club* own = KT_Game_Core != nullptr && Manager_Is_Club(old_club) ? KT_Game_Core->clubs.Find(old_club) : nullptr;
    if (own == nullptr) return 0;
    own->staff.Remove_Person(id, 0);
    reputation = Saturate(static_cast<int64_t>(reputation) - SACK_PENALTY);
    // Taken after the penalty, so the sacking itself does not count as a fall when his job risk is
    // next measured.
    reputation_at_check = reputation;
    Manager_Post(MESSAGE_SACKED, {id, old_club});
    return 1;
}

uint32_t cKT_NG_Manager::Get_Checksum() const {
    uint32_t sum = id.GetItemIndex();
    sum += firstname.GetChecksum() + lastname.GetChecksum();
    // Only the low 12 bits of the birth date go into the sum.
    sum += dob & 0xFFFu;
    sum += tactic.GetItemIndex() + club.GetItemIndex() + nationality.GetItemIndex();
    const int32_t fields[] = {salary,      goals_for,   goals_against,        club_rating, reputation,
                              reputation_at_check, last_change, reputation_at_update, spare_1, spare_2, spare_3};
    // The unsigned cast makes the sum wrap instead of overflowing; a negative field simply
    // subtracts.
    for (int32_t v : fields) sum += static_cast<uint32_t>(v);
    return sum;
}

int32_t cKT_NG_Manager::Read_PnP_Record(const uint8_t* record) {
    if (record == nullptr) return 0;
    const uint16_t index = static_cast<uint16_t>(BPC_Bits(BPC_GetU16(record + 10), 0, 12));
    // Index 0 is refused before any member is touched.
    if (index == 0) return 0;
    // The ID must be set before the roll below, which takes its seed from it.
    Set_ID(cID(KTCORE_TYPEID_Manager, index));
    dob = BPC_Bits(BPC_GetU32(record + 4), 0, 31);
    // The names come from the managers' name table by his index.
    firstname.Reset();
    lastname.Reset();
    nationality = cID(KTCORE_TYPEID_Country, record[16]);
    const int32_t value = static_cast<int32_t>(BPC_Bits(record[17], 0, 7));
    reputation = value;
    // Both values start equal, so a freshly read manager has no fall behind him.
    reputation_at_check = value;
    uint32_t tactic_index = BPC_Bits(record[0], 0, 5);
    if (tactic_index == 0) tactic_index = 1;
    tactic = cID(KTCORE_TYPEID_Tactic, static_cast<uint16_t>(tactic_index));

    sKT_Roll_Record roll;
    roll.seed = id.GetValue();
    roll.type = KTCORE_TYPEID_Manager;
    roll.index = index;
    // Scales the reputation from hundredths to millionths: 50 gives 500,000 experience.
    roll.experience = static_cast<uint32_t>(static_cast<double>(value) / 100.0 * 1000000.0);
    roll.keep_identity = 1;
    if (Roll_Character(roll) == 0) BPC_ErrorPrintf("Cant CREATE the MANAGER CHARACTER");
    Set_Active(1);
    return 1;
}

void cKT_NG_Manager::Fill_Manager_Part(uint8_t* part) const {
    std::fill(part, part + PART_SIZE, uint8_t{0});
    BPC_PutI32(part + OFF_SALARY, salary);
    BPC_PutU32(part + MANAGER_OFF_TACTIC, tactic.GetValue());
    BPC_PutI32(part + OFF_CLUB_RATING, club_rating);
    BPC_PutI32(part + OFF_GOALS_FOR, goals_for);
    BPC_PutI32(part + OFF_GOALS_AGAINST, goals_against);
    BPC_PutI32(part + OFF_REPUTATION, reputation);
    BPC_PutI32(part + OFF_AT_CHECK, reputation_at_check);
    BPC_PutI32(part + OFF_LAST_CHANGE, last_change);
    BPC_PutI32(part + OFF_AT_UPDATE, reputation_at_update);
    BPC_PutI32(part + OFF_SPARE_1, spare_1);
    BPC_PutI32(part + OFF_SPARE_2, spare_2);
    for (int32_t i = 0; i < RESULT_COUNTERS; ++i) BPC_PutI32(part + OFF_RESULTS + 4 * i, results[i]);
    BPC_PutI32(part + OFF_SPARE_3, spare_3);
}

int32_t cKT_NG_Manager::Check_Manager_Part(const uint8_t* part) {
    // Reputations move freely between updates (results, sackings), so only the fields with fixed ranges are held.
    const int32_t rating = BPC_GetI32(part + OFF_CLUB_RATING);
    // A wholly empty tactic ID passes; any other value must be of the tactic type.
    const cID saved_tactic = cID::FromValue(BPC_GetU32(part + MANAGER_OFF_TACTIC));
    const bool tactic_ok = saved_tactic.GetValue() == 0 || saved_tactic.GetTypeIndex() == KTCORE_TYPEID_Tactic;
    if (rating < 0 || rating > MANAGER_RATING_MAX || BPC_GetI32(part + OFF_SALARY) < 0 || !tactic_ok)
        return BPC_ERR_SS_CORRUPT_LOAD;
    for (int32_t i = 0; i < RESULT_COUNTERS; ++i)
        if (BPC_GetI32(part + OFF_RESULTS + 4 * i) < 0) return BPC_ERR_SS_CORRUPT_LOAD;
    return BPC_ERR_OK;
}

// Takes the values unchecked, so Check_Manager_Part has to pass first. The outcome counters are
// not in the part and keep their values.
void cKT_NG_Manager::Take_Manager_Part(const uint8_t* part) {
    salary = BPC_GetI32(part + OFF_SALARY);
    tactic = cID::FromValue(BPC_GetU32(part + MANAGER_OFF_TACTIC));
    club_rating = BPC_GetI32(part + OFF_CLUB_RATING);
    goals_for = BPC_GetI32(part + OFF_GOALS_FOR);
    goals_against = BPC_GetI32(part + OFF_GOALS_AGAINST);
    reputation = BPC_GetI32(part + OFF_REPUTATION);
    reputation_at_check = BPC_GetI32(part + OFF_AT_CHECK);
    last_change = BPC_GetI32(part + OFF_LAST_CHANGE);
    reputation_at_update = BPC_GetI32(part + OFF_AT_UPDATE);
    spare_1 = BPC_GetI32(part + OFF_SPARE_1);
    spare_2 = BPC_GetI32(part + OFF_SPARE_2);
    for (int32_t i = 0; i < RESULT_COUNTERS; ++i) results[i] = BPC_GetI32(part + OFF_RESULTS + 4 * i);
    spare_3 = BPC_GetI32(part + OFF_SPARE_3);
}

// A plain manager is his own owner, so the same record is passed twice.
int32_t cKT_NG_Manager::Serialise_Out(uint8_t* record) { return Serialise_Out_Inside(record, record, SAVE_RECORD_SIZE); }

int32_t cKT_NG_Manager::Serialise_Out_Inside(uint8_t* record, const uint8_t* owner_record, int32_t owner_size) {
    if (record == nullptr || owner_record == nullptr) return BPC_Error().SetError(BPC_ERR_GENERIC, MANAGER_WHO, __LINE__);
    // The manager part and the check word go in before the person part is called, since that call
    // also gets the owner's record to write.
    Fill_Manager_Part(record);
    BPC_PutU32(record + CHECK_OFFSET, CHECK_WORD);
    return cKT_Person::Serialise_Out(record + PERSON_PART_OFFSET, owner_record, owner_size);
}

int32_t cKT_NG_Manager::Serialise_In(const uint8_t* record) {
    if (record == nullptr) return BPC_Error().SetError(BPC_ERR_GENERIC, MANAGER_WHO, NULL_RECORD_IN_LINE);
    if (BPC_GetU32(record + CHECK_OFFSET) != CHECK_WORD) {
        Reset();
        return BPC_Error().SetError(BPC_ERR_SS_BAD_SECTION, MANAGER_WHO, MANAGER_BAD_CHECK_LINE);
    }
    // Checked before the person part is read, so a corrupt manager part stops the load while he is
    // still unchanged.
    const int32_t part_check = Check_Manager_Part(record);
    if (part_check != BPC_ERR_OK) return BPC_Error().SetError(part_check, MANAGER_WHO, __LINE__);
    // The person part (and its history) first: refused, it leaves the manager as he was.
    cKT_Person::Serialise_In(record + PERSON_PART_OFFSET);
    if (BPC_ISFATAL()) return BPC_Error().GetCurrent();
    Take_Manager_Part(record);
    return BPC_Error().GetCurrent();
}

cKT_NG_Manager* KT_Manager_Of(cID id) {
    if (KT_Game_Core == nullptr || id.GetItemIndex() == 0) return nullptr;
    if (id.GetTypeIndex() == KTCORE_TYPEID_Manager) return KT_Game_Core->managers.Item_At(id.GetItemIndex());
    // A user is returned as a manager too, so callers reach his own versions of the virtual
    // methods.
    if (id.GetTypeIndex() == KTCORE_TYPEID_User) return KT_Game_Core->users.Item_At(id.GetItemIndex());
    return nullptr;
}

int32_t cKT_NG_Manager::FS_Search(cFS_Form* form) { return KT_Staff_FS_Search(id, form); }
