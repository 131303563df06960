/** @file cKT_Club_Chairman.cpp The club's chairman: his identity from private seeds, his expectations and standing reviews, the board's funds and his moods. */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_Debug.h"
#include "BPC_Random.h"
#include "KT_Core_Helpers.h"
#include "KT_Script_Numbers.h"
#include "cKT_Accounts.h"
#include "cKT_Club.h"
#include "cBPC_MSA.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Locale.h"
#include "cKT_Name_Generator.h"
#include "cKT_User.h"
#include "cPnP_Competition.h"
#include "cPnP_Stage_Queries.h"
#include "kt_core.h"
#include "kt_strings.h"

namespace {

// The two offsets move the seed, so that temperament, value and age come from separate draws
// although they share one base.
constexpr uint32_t TEMPERAMENT_OFFSET = 87233512u;
constexpr uint32_t VALUE_OFFSET = 12285u;
constexpr size_t MOST_RANKED = 50;
constexpr int32_t FIRST_EXPECTATION_MESSAGE = 810;  // code 1; each further code three types on
constexpr int32_t SPECIAL_COUNTRY = 29;
// Values of chairman_status. The review of kind 1 gives the relegation zone 2, the one of kind 2
// gives it 1.
constexpr int32_t STATUS_RELEGATED = 1;
constexpr int32_t STATUS_RELEGATION_PLACES = 2;
constexpr int32_t STATUS_NEITHER = 3;
constexpr int32_t STATUS_BELOW_TOP = 4;
constexpr int32_t STATUS_TOP = 5;

// One Park-Miller step of a seed of the chairman's own, so the game's shared stream never moves.
uint32_t Club_Chairman_Draw(uint32_t seed) {
    // The sign bit is masked off, and 0 is replaced because a multiplicative generator would stay
    // at 0 for good. Seeds 0 and 1 therefore draw the same number.
    int32_t s = static_cast<int32_t>(seed & 0x7FFFFFFFu);
    if (s == 0) s = 1;
    return static_cast<uint32_t>(Random_Next_Seed(&s));
}

// The name mark of the user who manages the club (0 for other clubs).
uint32_t User_Mark(const cKT_Club& club) {
    if (!club.Is_User_Club() || KT_Game_Core == nullptr) return 0;
    const cKT_User* user = KT_Game_Core->users.Find_By_Club(club.id);
    return user != nullptr ? user->name_mark : 0u;
}
uint32_t Game_Seed() { return KT_Game_Core != nullptr ? static_cast<uint32_t>(KT_Game_Core->seed) : 0u; }
// The user's mark is part of the seed, so the chairman's drawn traits can change when a user takes
// the club over or leaves it.
uint32_t Club_Seed(const cKT_Club& club) { return club.id.GetItemIndex() + User_Mark(club); }

// A definition without a main competition counts as no league, since the table queries go by that
// id.
const cPnP_Competition* Running_League(const cKT_Club& club) {
    const cPnP_Competition* league = KT_League_Definition_Of(club);
    return league != nullptr && league->main_competition.GetItemIndex() != 0 ? league : nullptr;
}

// Narrower than Is_User_Club: the moods compare against the current user's accounts, so a club of
// another user must not pass.
bool Is_Current_Users_Club(const cKT_Club& club) {
    if (!club.Is_User_Club() || KT_Game_Core == nullptr || KT_Game_Core->users.current_user == nullptr) return false;
    return KT_Game_Core->users.current_user->Get_Club_ID(nullptr) == club.id;
}

constexpr int32_t CLUB_CHAIRMAN_FIRST_NAME_COLUMN = 12;
constexpr int32_t CLUB_CHAIRMAN_LAST_NAME_COLUMN = 16;
constexpr int32_t FIRST_PERSONALITY_STRING = 276;  // temperament 0; each further one a string lower
constexpr int32_t CLUB_CHAIRMAN_STRING_NONE = 159;
// Process_Day writes the same five bits of flags2, so the two shifts must stay equal.
constexpr uint32_t CLUB_CHAIRMAN_NOTED_POSITION_SHIFT = 15;

// A name-pool pick as the text of the players' name table; "Not Defined" when it names none.
std::string Club_Chairman_Name_Text(int32_t row, int32_t column) {
    const cBPC_MSA_Persons& table = BPC_MSA_Players();
    const cBPC_MSA_PersonRecord* record = row > 0 ? table.GetRecord(row) : nullptr;
    // A missing record takes the largest index, so it fails the same bounds test as a damaged one
    // and ends in the same error text.
    const uint32_t index = record != nullptr ? record->U32At(column) : UINT32_MAX;
    if (index >= table.GetStrings().GetCount()) {
        BPC_ErrorPrintf("cKT_Club - chairman's name [%d] not in the name table", row);
        return "Not Defined";
    }
    return table.GetString(index);
}

// First and last name share this seed. Nothing is stored: the name is worked out again on each
// call and stays the same while the seed does.
int32_t Name_Seed(const cKT_Club& club) { return static_cast<int32_t>(Club_Seed(club) + Game_Seed()); }

// Turns a rank by rating into a code from 1 to 9, with 0 for a division outside 1 to 5. For 20
// clubs the bounds are ranks 4, 6, 10 and 16, so rank 5 in division 1 gives code 3.
int32_t Expectation_Code(uint32_t division, int32_t country, int32_t rating, int32_t rank, int32_t n) {
    // The shares truncate, so a small table can lose its top group: with 4 clubs t20 is 0 and t30
    // is 1, and rank 1 in division 1 gets code 3.
    const int32_t t20 = n * 20 / 100, t30 = n * 30 / 100, t50 = n * 50 / 100, t80 = n * 80 / 100;
    if (division == 1) {
        if (rank <= t20) return rating >= 85 ? 1 : 2;
        if (rank <= t30) return 3;
        if (rank <= t50) return 4;
        return rank <= t80 ? 5 : 6;
    }
    if (division < 2 || division > 5) return 0;
    // This country has codes of its own for the upper half, 7 to 9; below that it shares 5 and 6
    // with the others.
    if (country == SPECIAL_COUNTRY) {
        if (rank <= t20) return 7;
        if (rank <= t30) return 8;
        if (rank <= t50) return 9;
        return rank <= t80 ? 5 : 6;
    }
    if (rank <= t20) return 2;
    if (rank <= t30) return 8;
    return rank <= t80 ? 5 : 6;
}

}  // namespace

// Without the game's seed, so it is the same in every game for the same club and mark. The range
// is 5000 to 24,999, and Get_Chairman_Fortune_Text uses the number as an amount of money.
int32_t cKT_Club::Get_Chairman_Face_Seed() const { return static_cast<int32_t>(Club_Chairman_Draw(Club_Seed(*this)) % 20000u) + 5000; }
int32_t cKT_Club::Get_Chairman_Age() const {
    // Ages run from 40 to 79 and stay fixed through a game, as no date enters the draw.
    return static_cast<int32_t>(Club_Chairman_Draw(Club_Seed(*this) + Game_Seed()) % 40u) + 40;
}
int32_t cKT_Club::Get_Chairman_Personality() const {
    // Gives 0 to 4, the range that Get_Personality_Text has strings for.
    return static_cast<int32_t>(Club_Chairman_Draw(Club_Seed(*this) + Game_Seed() + TEMPERAMENT_OFFSET) % 5u);
}
int32_t cKT_Club::Get_Chairman_Value() const {
    return static_cast<int32_t>(Club_Chairman_Draw(Club_Seed(*this) + Game_Seed() + VALUE_OFFSET) % 100u);
}

// Ranks the clubs of the league by rating, not by results, and lets Expectation_Code judge the
// place. The code is returned whether or not a message is posted.
int32_t cKT_Club::Get_Chairmans_Expectations(bool post_message) {
    const cPnP_Competition* league = Running_League(*this);
    // Without a league there is nothing to expect.
    if (league == nullptr) {
        BPC_ErrorPrintf("cKT_Club :: Get_Chairmans_Expectations - unrecognised league");
        return 0;
    }
    std::vector<cID> table;
    KT_PnP_Stage_Queries().Get_Table_Clubs(league->main_competition, &table);
    if (std::find(table.begin(), table.end(), id) == table.end()) return 5;
    // Cut before the sort, so the first 50 in table order are ranked, not the 50 best rated.
    if (table.size() > MOST_RANKED) table.resize(MOST_RANKED);
    const auto rating_of = [](cID club) {
        const cKT_Club* c = KT_Club_Of(club);
        // A club that does not resolve rates 0 and sinks to the end instead of breaking the sort.
        return c != nullptr ? c->rating : uint8_t{0};
    };
    // Stable, so clubs of equal rating keep their table order and repeated calls on the same table
    // agree on the rank.
    std::stable_sort(table.begin(), table.end(), [&](cID a, cID b) { return rating_of(a) > rating_of(b); });
    const auto at = std::find(table.begin(), table.end(), id);
    // Cut off among the first 50: a rank of -1 would read as the top, so it answers as outside the table.
    if (at == table.end()) {
        BPC_ErrorPrintf("kt_clubs - Get Chairmans Expectations - club not in team list");
        return 5;
    }
    const int32_t rank = static_cast<int32_t>(at - table.begin()) + 1;
    const int32_t code = Expectation_Code(Get_Level(), Get_Country_ID().GetItemIndex(), Get_Rating(), rank,
                                          static_cast<int32_t>(table.size()));
    if (post_message && code != 0) {
        // Codes 7 and 8 name the competition linked first from the league; the others name the
        // league itself.
        const cID argument = code == 7 || code == 8 ? league->first_link : league->id;
        // Code 3, for example, posts type 810 + 3 * 2 = 816.
        KT_Informer_Queries().Add_Message(Get_Chairman_ID_Of(this), FIRST_EXPECTATION_MESSAGE + 3 * (code - 1),
                                          &argument, 1);
    }
    return code;
}

// Kind 1 is the review Daily_Management asks for on 25 December, kind 2 the one at the season's
// end. Another kind resets the status to neither, but without a league the old status stays.
void cKT_Club::Review_Chairman_Status(int32_t kind) {
    const cPnP_Competition* league = Running_League(*this);
    if (league == nullptr) return;
    if (kind != 1 && kind != 2) {
        chairman_status = STATUS_NEITHER;
        return;
    }
    // The December review cannot take a top status away; only the one at the season's end judges
    // it afresh.
    if (kind == 1 && chairman_status == STATUS_TOP) return;
    std::vector<cID> table;
    KT_PnP_Stage_Queries().Get_Table_Clubs(league->main_competition, &table);
    const int32_t n = static_cast<int32_t>(table.size());
    int32_t position = 0;
    const bool listed =
        KT_PnP_Stage_Queries().Get_League_Standing(league->main_competition, id, &position, nullptr, nullptr);
    const int32_t q = listed ? position + 1 : 0;
    // Two five-bit counts packed into flags_a: promotion places in bits 20 to 24, relegation
    // places in bits 25 to 29.
    const int32_t promotion = static_cast<int32_t>((league->flags_a >> 20) & 0x1Fu);
    const int32_t relegation = static_cast<int32_t>((league->flags_a >> 25) & 0x1Fu);
    // In December the club merely stands in the relegation places; at the season's end the same
    // place means it has gone down.
    const int32_t bottom = kind == 1 ? STATUS_RELEGATION_PLACES : STATUS_RELEGATED;
    int32_t status = STATUS_NEITHER;
    if (Get_Level() == 1) {
        const bool top = kind == 1 ? q <= 3 : (q >= 1 && q <= 3);
        if (top) {
            status = STATUS_TOP;
        } else if (q == 4 || q == 5) {
            status = STATUS_BELOW_TOP;
        } else if (q > n - relegation) {
            status = bottom;
        }
    } else if (q <= promotion) {
        status = STATUS_TOP;
    } else if (q > n - relegation) {
        status = bottom;
    }
    chairman_status = static_cast<uint32_t>(status);
}

// The divisor is a step from 1 to 5 that selects from DIVISORS, not the number divided by. Band 2
// with step 3 gives 2,500,000 / 10 = 250,000; arguments out of range give 0.
int32_t cKT_Club::Get_Funds_Band_Amount(int32_t band, int32_t divisor) {
    static constexpr int32_t AMOUNTS[] = {250000, 1000000, 2500000, 10000000, 20000000};
    static constexpr int32_t DIVISORS[] = {1, 4, 10, 20, 25};
    if (band < 0 || band > 4 || divisor < 1 || divisor > 5) return 0;
    return AMOUNTS[band] / DIVISORS[divisor - 1];
}

// Weighs the result against what the strengths promised and keeps it as a memory of the chairman.
// A message follows just for results that are large or against expectation.
void cKT_Club::Chairman_Match_Reaction(float own_strength, float opponent_strength, bool away, int32_t goals_for,
                                       int32_t goals_against, int32_t kind) {
    if (!Is_User_Club() || kind == MATCH_FRIENDLY) return;
    // Written as negated comparisons so that NaN is turned away too; past this point the division
    // is sound.
    if (!(own_strength > 0.0f) || !(opponent_strength > 0.0f)) return;
    float s = own_strength / opponent_strength;
    if (away) s *= KT_Script_Float("gAdjusters.morale.chairman.matchperf_ha_scaler");
    const char* type_name = "gMemoryTable.chairman.OP_MatchPerf_League";
    const char* adjuster_name = "gAdjusters.morale.chairman.matchperf_league";
    if (kind == MATCH_EUROPEAN) {
        type_name = "gMemoryTable.chairman.OP_MatchPerf_Europe";
        adjuster_name = "gAdjusters.morale.chairman.matchperf_europe";
    } else if (kind != MATCH_LEAGUE) {
        type_name = "gMemoryTable.chairman.OP_MatchPerf_Cup";
        adjuster_name = "gAdjusters.morale.chairman.matchperf_cup";
    }
    const cID type = KT_Script_Memory_Type(type_name);
    // Without a memory type there is nothing to file the reaction under, so the message is dropped
    // as well.
    if (type.GetValue() == 0) return;
    const float a = KT_Script_Float(adjuster_name);
    // One is added on both sides so that a clean sheet does not divide by zero: 2-0 gives 3, 0-2
    // gives a third.
    const float g = static_cast<float>(goals_for + 1) / static_cast<float>(goals_against + 1);
    const int32_t margin = goals_for - goals_against;
    const bool big = std::abs(margin) >= 4;
    // Rows: even match, favourite, outsider; columns: draw, win, defeat.
    const int32_t row = s > 0.95f && s < 1.05f ? 0 : s >= 1.05f ? 1 : 2;
    const int32_t column = margin == 0 ? 0 : margin > 0 ? 1 : 2;
    // A favourite gains nothing by winning and an outsider loses nothing by losing. A favourite's
    // draw costs half the adjuster, its defeat the whole.
    static constexpr float MODIFIERS[3][3] = {{0.0f, 0.5f, -0.5f}, {-0.5f, 0.0f, -1.0f}, {0.5f, 1.0f, 0.0f}};
    Memory_AddFloat(type, g, MODIFIERS[row][column] * a);
    int32_t message = 0;
    if (column == 1) {
        // Four goals or more are told in any case; a narrower win is told for an outsider, a
        // narrower defeat for a favourite.
        message = big ? MESSAGE_WON_BIG : row == 2 ? MESSAGE_WON : 0;
    } else if (column == 2) {
        message = big ? MESSAGE_LOST_BIG : row == 1 ? MESSAGE_LOST : 0;
    }
    if (message != 0) KT_Informer_Queries().Add_Message(Get_Chairman_ID_Of(this), message, &type, 1);
}

// Measures the change of the balance since the last call. Process_Day calls it when a new month
// begins.
void cKT_Club::Chairman_Finance_Mood() {
    if (!Is_Current_Users_Club(*this)) return;
    const cKT_Accounts* accounts = KT_Accounts_Services().Current_User_Accounts();
    const int64_t old_balance = opening_balance;
    if (old_balance == 0 || accounts == nullptr) return;
    // Moved on before the later exits, so the next call compares with this balance even if no
    // memory is added now.
    opening_balance = accounts->current_balance;
    const int64_t d = static_cast<int64_t>(accounts->current_balance) - old_balance;
    if (d == 0) return;
    const cID type = KT_Script_Memory_Type("gMemoryTable.chairman.OP_Finance");
    if (type.GetValue() == 0) return;
    // The change as a share of the old balance, at most 1: from 1,000,000 to 1,250,000 gives 0.25.
    // Absolute values keep a debt from turning the sign, which is put back below.
    const double share = std::min(1.0, static_cast<double>(std::llabs(d)) / static_cast<double>(std::llabs(old_balance)));
    const float e = static_cast<float>(share) * KT_Script_Float("gAdjusters.morale.chairman.finance");
    Memory_AddFloat(type, static_cast<float>(d), d > 0 ? e : -e);
}

void cKT_Club::Chairman_Squad_Mood() {
    if (!Is_Current_Users_Club(*this)) return;
    // The first call sets its own starting point, so its difference comes from two readings taken
    // at once instead of from the NOT_MEASURED mark.
    if (chairman_squad_quality == NOT_MEASURED) chairman_squad_quality = Get_Squad_Quality();
    const float quality = Get_Squad_Quality();
    const float d = quality - chairman_squad_quality;
    chairman_squad_quality = quality;
    const cID type = KT_Script_Memory_Type("gMemoryTable.chairman.OP_PlayerQuality");
    if (type.GetValue() == 0) return;
    Memory_AddFloat(type, d, d * KT_Script_Float("gAdjusters.morale.chairman.player_quality"));
}

std::string cKT_Club::Get_Chairman_Firstname() const {
    // Row 0 stands for no pick, and Club_Chairman_Name_Text turns it into "Not Defined".
    const int32_t row = KT_Name_Generator != nullptr ? KT_Name_Generator->Random_Firstname(Get_Country_ID(), Name_Seed(*this)) : 0;
    return Club_Chairman_Name_Text(row, CLUB_CHAIRMAN_FIRST_NAME_COLUMN);
}

std::string cKT_Club::Get_Chairman_Lastname() const {
    const int32_t row = KT_Name_Generator != nullptr ? KT_Name_Generator->Random_Lastname(Get_Country_ID(), Name_Seed(*this)) : 0;
    return Club_Chairman_Name_Text(row, CLUB_CHAIRMAN_LAST_NAME_COLUMN);
}

std::string cKT_Club::Get_Chairman_Name() const { return Get_Chairman_Firstname() + " " + Get_Chairman_Lastname(); }

void cKT_Club::Get_Chairman_Short_Name(char* buffer, size_t size) const {
    if (buffer == nullptr || size == 0) return;
    const std::string first = Get_Chairman_Firstname();
    // An empty first name gives a space for the initial. A long name is cut to the buffer and
    // still terminated.
    std::snprintf(buffer, size, "%c %s", first.empty() ? ' ' : first[0], Get_Chairman_Lastname().c_str());
}

std::string cKT_Club::Get_Chairman_Fortune_Text() const {
    static const KT_MoneyOptions defaults;
    const KT_MoneyOptions& options = KT_Locale().money != nullptr ? *KT_Locale().money : defaults;
    KT_Money amount = Get_Chairman_Face_Seed();
    // At most 24,999 x the factor: a damaged factor is the only way out of range.
    if (options.currency == 2) amount = Trunc_To_I32(static_cast<double>(amount) * static_cast<double>(options.euro_factor));
    return KT_Locale().Format_Money(amount, options, 1).c_str();
}

const char* cKT_Club::Get_Personality_Text(int32_t kind) {
    // The strings run downwards: kind 0 is 276 and kind 4 is 272.
    return KT_Get_Core_String(kind >= 0 && kind <= 4 ? FIRST_PERSONALITY_STRING - kind : CLUB_CHAIRMAN_STRING_NONE);
}

// The board screen's further value changes nothing of the text.
const char* cKT_Club::Get_Chairman_Text() const { return Get_Chairman_Personality_Text(); }

// Each club has its status reviewed; the transfer mark and the noted position are kept for user
// clubs alone.
void cKT_Club::End_Season_Review() {
    Review_Chairman_Status(2);
    if (!Is_User_Club()) return;
    if (cKT_User* user = KT_Game_Core != nullptr ? KT_Game_Core->users.Find_By_Club(id) : nullptr) ++user->transfer_mark;
    const int32_t position = Get_Current_League_Pos();
    // Capped at 31 to fit the five bits. A club without a position stores 0, which lets
    // Process_Day note one later.
    flags2 = BPC_PutBits(flags2, CLUB_CHAIRMAN_NOTED_POSITION_SHIFT, 5, position > 0 ? static_cast<uint32_t>(std::min(position, 31)) : 0u);
}
