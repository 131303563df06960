/** @file NDS_Player_Value_Primers.cpp What a player is worth to the user, the working offer amount, the end of his loan,
 * his competition statistics, his ban for the next match and his unity with the user's team. */
#include "NDS_Player_Value_Primers.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "NDS_Player_Common.h"
#include "NDS_Player_Scouting_Primers.h"
#include "UIP_ValueFormat.h"
#include "cKTME_Control.h"
#include "cKTME_Player.h"
#include "cKT_Club.h"
#include "cKT_Fix.h"
#include "cKT_Fix_System.h"
#include "cKT_LoanList.h"
#include "cKT_Locale.h"
#include "cKT_Mover.h"
#include "cKT_MoverSys.h"
#include "cKT_Player.h"
#include "cKT_PlayerUnity.h"
#include "cKT_User.h"
#include "cNDS_ID.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "cUI_Base.h"
#include "kt_core.h"

namespace {

constexpr int32_t NDS_VALUE_CONTEXT = 1;
constexpr int32_t NDS_VALUE_STRING_NO_CLUB = 171;
constexpr int32_t NDS_VALUE_STRING_STORE = 319;
constexpr int32_t NDS_VALUE_STRING_RESET = 340;
// A low estimate under this amount is shown as 0.
constexpr int32_t NDS_VALUE_ESTIMATE_FLOOR = 2000;
// Any one of these status bits is enough for NDS_Value_Estimate to show the exact value in place
// of a range.
constexpr uint16_t NDS_VALUE_LISTED = cKT_Player::TS_TRANSFER_8 | cKT_Player::TS_TRANSFER_16 |
                                      cKT_Player::TS_TRANSFER_32 | cKT_Player::TS_TRANSFER_0x2000;

// An ID of the club type with index 0 stands for no club, so the type alone is not enough.
bool NDS_Value_Is_Club(cID id) { return id.GetTypeIndex() == KTCORE_TYPEID_Club && id.GetItemIndex() != 0; }

bool NDS_Value_User_Player(const cKT_Player& player) {
    const cKT_Club* club = player.Get_Club();
    return club != nullptr && club->Is_User_Club();
}

// An estimate from a save may exceed the 32-bit money range: held at its top.
int32_t NDS_Value_Money(uint32_t amount) {
    // The minimum is taken while the amount is still unsigned. Cast directly, 3000000000 would
    // turn into -1294967296; here it becomes 2147483647.
    return static_cast<int32_t>(std::min<uint32_t>(amount, static_cast<uint32_t>(std::numeric_limits<int32_t>::max())));
}

// Writes the text only; each caller sets the sort value itself, since the shortened text is no use
// for ordering.
void NDS_Value_Short_Money(cNDS_Prime* p, int32_t amount) {
    char text[64] = {};
    KT_Locale().Format_Money_Short(text, sizeof text, amount);
    p->text = text;
}

// One decimal with a point, whatever the C library's locale.
void NDS_Value_Decimal(cNDS_Prime* p, double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.01f", value);
    for (char* c = text; *c != '\0'; ++c)
        if (*c == ',') *c = '.';
    p->text = text;
}

// --- Value.

int32_t NDS_Value_Base(cNDS_Prime* p) {
    // Serves two fields directly and is also the exact-value path of NDS_Value_Estimate, so a
    // change here shows in all three.
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    const int32_t value = player->Get_Base_Value();
    p->sort_value = value;
    NDS_Value_Short_Money(p, value);
    p->linked_id = NDS_Player_ID(*player);
    return 1;
}

// The player's rating (1-99), as the squad's lists show and sort it.
int32_t NDS_Value_Rating(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    // Only the low byte of the rating is kept, so the shown and sorted number lies between 0 and
    // 255 at the outside.
    p->sort_value = player->Get_Rating() & 0xFF;
    p->text = std::to_string(p->sort_value);
    p->linked_id = NDS_Player_ID(*player);
    return 1;
}

int32_t NDS_Value_Estimate(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    const bool with_club = NDS_Value_Is_Club(player->Get_Club_ID(nullptr));
    // Listed players, the user's own, bots and players known to the full reference show their
    // exact value. The full-knowledge case also asks for a club: without one the player goes on to
    // the checks below and does not get a price.
    if ((player->Get_Transfer_Status() & NDS_VALUE_LISTED) != 0 || NDS_Value_User_Player(*player) || player->Is_Bot() ||
        (NDS_Player_Knowledge(*player).ratio >= 1.0f && with_club)) {
        return NDS_Value_Base(p);
    }
    const float progress = NDS_Player_Knowledge(*player).progress;
    // The scouted status bit and some progress are both required; with either missing only a dash
    // is shown. The negated comparison also sends NaN to the dash.
    if ((player->Get_Status_Word() & cKT_Player::STATUS_SCOUTED_A) == 0 || !(progress > 0.0f)) {
        p->text = "-";
        p->sort_value = 0;
        return 1;
    }
    if (!with_club) {
        p->text = NDS_Core_String(NDS_VALUE_STRING_NO_CLUB);
        p->sort_value = 0;
        return 1;
    }
    p->linked_id = p->source_id;
    // A range sorts by the base value and not by either of its ends. The single-figure case below
    // replaces this with the figure it shows.
    p->sort_value = player->Get_Base_Value();
    int32_t low = NDS_Value_Money(player->Get_Value_Estimate_Low());
    const int32_t high = NDS_Value_Money(player->Get_Value_Estimate_High());
    // The floor applies to the low end alone and before the comparison, so an estimate of 1500 to
    // 1500 becomes 0 to 1500 and is shown as a range.
    if (low < NDS_VALUE_ESTIMATE_FLOOR) low = 0;
    if (low == high) {
        p->sort_value = low;
        NDS_Value_Short_Money(p, low);
        return 1;
    }
    // A low end above the high one is shown as stored.
    char low_text[64] = {}, high_text[64] = {}, text[160] = {};
    FormatMoneyShort(RoundToMoneyStep(low), low_text, sizeof low_text);
    FormatMoneyShort(RoundToMoneyStep(high), high_text, sizeof high_text);
    // Two texts of at most 63 characters, the dash and the terminator need 128 bytes, so the
    // 160-byte buffer never cuts the range short.
    std::snprintf(text, sizeof text, "%s-%s", low_text, high_text);
    p->text = text;
    return 1;
}

// --- The working offer amount.

int32_t NDS_Value_Offer(cNDS_Prime* p) {
    const cID source = p->source_id;
    // Unlike the other value primers, this one returns 1 when there is no player; the prime and
    // the shared amount stay as they were.
    if (source.GetTypeIndex() != KTCORE_TYPEID_Player || source.GetItemIndex() == 0) return 1;
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 1;
    NDS_Offer_State& offer = NDS_Offer();
    const bool primed = p->element != nullptr && p->element->GetNDSID().HasKeyBit(cNDS_ID::KEY_PRIMED);
    // An element that is not yet primed, or no element at all, loads the starting amount from the
    // player. Once the key bit is set the shared amount is kept, so that repeated steps add up and
    // are not reset on each pass.
    if (!primed) {
        // A positive cached amount is used as it is, and -1 means none is stored and the base
        // value serves. Zero and other negative numbers pass through and are left to the clamp
        // below.
        const int32_t cached = player->Get_Value_Cache();
        offer.amount = cached > 0 ? cached : cached == -1 ? player->Get_Base_Value() : cached;
    }
    // Without a store the pass ends here: the amount has been loaded but is neither stepped,
    // clamped nor shown.
    if (p->store == nullptr) return 1;
    // Held in 64 bits so that a step at the edge of the 32-bit range cannot overflow before the
    // clamp brings it back.
    int64_t amount = offer.amount;
    // An amount of 0 is not stepped; it goes straight to the clamp. The step size is taken from
    // the amount before the change.
    if (amount != 0) {
        const int32_t step = Money_Step_For(offer.amount);
        if (p->step == cNDS_Prime::STEP_FORWARD) amount += step;
        if (p->step == cNDS_Prime::STEP_BACK) amount -= step;
    }
    amount = std::clamp<int64_t>(amount, NDS_Offer_State::MINIMUM, NDS_Offer_State::MAXIMUM);
    offer.amount = static_cast<int32_t>(amount);
    p->sort_value = offer.amount;
    NDS_Value_Short_Money(p, offer.amount);
    return 1;
}

int32_t NDS_Value_Offer_Store(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    // The working amount carries no player ID: it is whatever NDS_Value_Offer last left there, so
    // that field has to be primed for this same player before the store. The sort value below is
    // read afterwards and shows the new cache.
    if (p->IsSubmission()) player->Set_Value_Cache(NDS_Offer().amount);
    p->text = NDS_Core_String(NDS_VALUE_STRING_STORE);
    p->sort_value = player->Get_Value_Cache();
    return 1;
}

int32_t NDS_Value_Offer_Reset(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    if (p->IsSubmission()) {
        // Cache value -1 marks that no offer is stored. The next unprimed pass of NDS_Value_Offer
        // therefore starts again from the base value.
        player->Set_Value_Cache(-1);
        NDS_Offer().amount = -1;
    }
    p->text = NDS_Core_String(NDS_VALUE_STRING_RESET);
    p->sort_value = player->Get_Value_Cache();
    return 1;
}

// --- The loan's end.

int32_t NDS_Value_Loan_End(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    const cID id = NDS_Player_ID(*player);
    p->linked_id = id;
    // The mover entry comes first, and the loan list is asked only when there is none. With
    // neither, the sort value stays as it came and the primer still returns 1; no text is written
    // in any case.
    if (const cKT_Mover* mover = KT_MoverSys().Find(id, cID(), player->Get_Loan_Club_ID(nullptr))) {
        p->sort_value = static_cast<int32_t>(mover->words[cKT_Mover::LOAN_END_TIME]);
    } else if (const cKT_LoanOffer* loan = KT_LoanList().Find(id, player->Get_Club_ID(nullptr))) {
        p->sort_value = static_cast<int32_t>(loan->stamp);
    }
    return 1;
}

// --- Statistics in the element's competition: a League, else a Cup.

using NDS_Value_Stat = void (*)(const cKT_PlayerStats& stats, cID competition, cNDS_Prime* p);

// GET is a member pointer fixed at compile time, so one body serves appearances, cards and goals.
// The result is signed for the text.
template <uint32_t (cKT_PlayerStats::*GET)(int32_t, cID) const>
void NDS_Value_Count(const cKT_PlayerStats& stats, cID competition, cNDS_Prime* p) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int32_t>((stats.*GET)(0, competition)));
    p->text = text;
}

void NDS_Value_Performance(const cKT_PlayerStats& stats, cID competition, cNDS_Prime* p) {
    NDS_Value_Decimal(p, static_cast<double>(stats.Get_Average_Performance(0, competition)));
}

template <NDS_Value_Stat STAT>
int32_t NDS_Value_Statistic(cNDS_Prime* p) {
    // The player comes from the prime's typed IDs, because the element also has to name a
    // competition.
    const cID player_id = p->Get_Typed_ID(static_cast<uint16_t>(KTCORE_TYPEID_Player));
    if (player_id.GetTypeIndex() != KTCORE_TYPEID_Player || player_id.GetItemIndex() == 0) return 0;
    cID competition = p->Get_Typed_ID(static_cast<uint16_t>(KTCORE_TYPEID_League));
    // A league wins over a cup when the prime carries both; the cup is looked up only if no usable
    // league is found. With neither, the primer returns 0 and writes nothing.
    if (competition.GetTypeIndex() != KTCORE_TYPEID_League || competition.GetItemIndex() == 0)
        competition = p->Get_Typed_ID(static_cast<uint16_t>(KTCORE_TYPEID_Cup));
    if (competition.GetItemIndex() == 0) return 0;
    const cKT_Player* player = NDS_Resolve_Player_ID(player_id);
    if (player == nullptr) return 0;
    p->sort_value = 0;
    p->linked_id = player_id;
    STAT(player->Get_Stats(), competition, p);
    return 1;
}

// Logs the text and reports success without touching the prime, so the retired fields keep a
// registered primer.
template <const char* TEXT>
int32_t NDS_Value_No_Longer_Used(cNDS_Prime*) {
    BPC_WarningPrintf("%s", TEXT);
    return 1;
}
// Named arrays are needed here because a string literal cannot be a template argument.
constexpr char kNDS_Value_Rating[] = "No longer Used NDS_LP_PLAYER_DISCLOSED_LEAGUE_RATING";
constexpr char kNDS_Value_Yellow[] = "No longer Used NDS_LP_PLAYER_DISCLOSED_LEAGUE_YELLOW_CARDS";
constexpr char kNDS_Value_Red[] = "No longer Used NDS_LP_PLAYER_DISCLOSED_LEAGUE_RED_CARDS";
constexpr char kNDS_Value_Goals[] = "No longer Used NDS_LP_PLAYER_DISCLOSED_LEAGUE_GOALS_SCORED";

// --- Banned for the next match.

int32_t NDS_Value_Banned(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    int32_t value = 0;
    const cID club_id = player->Get_Club_ID(nullptr);
    // Looked up again through the game core, so a club ID that no longer leads to a club ends as
    // not banned, with a blank icon.
    const cKT_Club* club =
        KT_Game_Core != nullptr && NDS_Value_Is_Club(club_id) ? KT_Game_Core->clubs.Find(club_id) : nullptr;
    if (club != nullptr) {
        cKTME_Control* control = KTME_Game_Control;
        cKT_Fix* live = control != nullptr ? control->fixture : nullptr;
        const uint16_t index = club_id.GetItemIndex();
        cKT_Fix* fixture = nullptr;
        // While the club is playing, the running match counts as the next one; otherwise the next
        // unplayed fixture is asked for. Only the item indices are compared, which is enough as
        // the club's index is known not to be 0.
        if (live != nullptr && (control->home_club.GetItemIndex() == index || control->away_club.GetItemIndex() == index))
            fixture = live;
        else
            fixture = KT_Fixtures().Get_Next_Unplayed_Fixture(club_id, cID(), 0, 0);
        if (fixture != nullptr) {
            // The fixture is not null here, so being equal to the live one also proves that the
            // match control exists.
            const cKTME_Player* in_match = fixture == live ? control->Get_Match_Player(NDS_Player_ID(*player)) : nullptr;
            // In the running match the red cards shown so far decide, so the value can be a count.
            // Otherwise bit 0 of the ban for that fixture's competition decides, giving 0 or 1.
            // Any value but 0 shows the icon.
            if (in_match != nullptr)
                value = in_match->Get_Red_Cards();
            else
                value = (player->Get_Ban().Is_Banned(fixture->Get_Definition_ID()) & 1u) != 0 ? 1 : 0;
        }
    }
    p->sort_value = value;
    if (value != 0)
        NDS_Set_Icon(p, 0, 814, 34, 848);
    else
        NDS_Set_Blank_Icon(p);
    return 1;
}

// --- Unity with the user's team.

using NDS_Value_Unity_Of = bool (*)(const cKT_PlayerUnity& unity, float* value);

bool NDS_Value_Overall(const cKT_PlayerUnity& unity, float* value) {
    *value = unity.Calc_Overall_Unity();
    return true;
}
bool NDS_Value_Positional(const cKT_PlayerUnity& unity, float* value) {
    *value = unity.Get_Positional_Unity();
    return true;
}
// Returning false makes NDS_Value_Unity return 0 with the prime unwritten: there is no tactic to
// fit the player to. NDS_Value_Style treats a missing user differently, with a unity of 0 that is
// still shown.
bool NDS_Value_Tactic(const cKT_PlayerUnity& unity, float* value) {
    const cKT_User* user = KT_Current_User();
    if (user == nullptr || user->Get_Tactic() == nullptr) return false;
    *value = unity.Get_Tactic_Unity();
    return true;
}
bool NDS_Value_Style(const cKT_PlayerUnity& unity, float* value) {
    *value = KT_Current_User() != nullptr ? unity.Get_Style_Unity() : 0.0f;
    return true;
}
bool NDS_Value_Time_At_Club(const cKT_PlayerUnity& unity, float* value) {
    *value = unity.Get_Time_At_Club_Unity();
    return true;
}

// The overall rating rounds and shows one number; the others show the share of the rating over the rating.
template <NDS_Value_Unity_Of UNITY, bool OVERALL>
int32_t NDS_Value_Unity(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    const cKT_PlayerUnity* unity = player->Get_Unity_Object();
    if (unity == nullptr) return 0;
    float x = 0.0f;
    if (!UNITY(*unity, &x)) return 0;
    const int32_t rating = player->Calc_Current_Rating();
    // Lists order by the full current rating, not by the share of it that is shown.
    p->sort_value = rating;
    const double share = static_cast<double>(rating) * static_cast<double>(x);
    // With rating 70 and unity 0.75 the share is 52.5: the overall field rounds it and shows "53",
    // while the others truncate it and show "52 / 70".
    p->second_value = NDS_Player_Truncate(OVERALL ? share + 0.5 : share);
    char text[48];
    if (OVERALL)
        std::snprintf(text, sizeof text, "%d", p->second_value);
    else
        std::snprintf(text, sizeof text, "%d / %d", p->second_value, p->sort_value);
    p->text = text;
    p->linked_id = NDS_Player_ID(*player);
    // The colour follows the unity factor alone, so a weak and a strong player with the same
    // factor get the same colour.
    const NDS_Unity_Colour colour = NDS_Unity_Ramp(x);
    NDS_Set_Colour(p, static_cast<uint8_t>(colour.red), static_cast<uint8_t>(colour.green), 0);
    return 1;
}

struct NDS_Value_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

// Two fields share NDS_Value_Base. The second argument of the unity rows must be true for the
// overall row alone, as it selects both the rounding and the single-number text.
const NDS_Value_Entry kNDS_Value_Entries[] = {
    {434, NDS_Value_Base},
    {110, NDS_Value_Base},
    {1063, NDS_Value_Estimate},
    {1069, NDS_Value_Rating},
    {645, NDS_Value_Offer},
    {647, NDS_Value_Offer_Store},
    {646, NDS_Value_Offer_Reset},
    {1107, NDS_Value_Loan_End},
    {505, NDS_Value_Statistic<NDS_Value_Count<&cKT_PlayerStats::Get_Appearances>>},
    {1169, NDS_Value_Statistic<NDS_Value_Count<&cKT_PlayerStats::Get_Yellow_Cards>>},
    {1170, NDS_Value_Statistic<NDS_Value_Count<&cKT_PlayerStats::Get_Red_Cards>>},
    {1171, NDS_Value_Statistic<NDS_Value_Count<&cKT_PlayerStats::Get_Goals>>},
    {1172, NDS_Value_Statistic<NDS_Value_Performance>},
    {1177, NDS_Value_No_Longer_Used<kNDS_Value_Rating>},
    {1174, NDS_Value_No_Longer_Used<kNDS_Value_Yellow>},
    {1175, NDS_Value_No_Longer_Used<kNDS_Value_Red>},
    {1176, NDS_Value_No_Longer_Used<kNDS_Value_Goals>},
    {324, NDS_Value_Banned},
    {1268, NDS_Value_Unity<NDS_Value_Overall, true>},
    {1265, NDS_Value_Unity<NDS_Value_Positional, false>},
    {1266, NDS_Value_Unity<NDS_Value_Tactic, false>},
    {1267, NDS_Value_Unity<NDS_Value_Style, false>},
    {1269, NDS_Value_Unity<NDS_Value_Time_At_Club, false>},
};

}  // namespace

// One instance for the whole program, created on the first call. The offer, store and reset
// primers all work through this reference and so see each other's changes.
NDS_Offer_State& NDS_Offer() {
    static NDS_Offer_State state;
    return state;
}

NDS_Unity_Colour NDS_Unity_Ramp(float unity) {
    const float over = unity - 0.5f;
    // Unity from 0.5 to 1 is stretched to 0 to 1; anything below 0.5 is treated as 0.5 and gets no
    // green.
    const float g = over < 0.0f ? 0.0f : over * 2.0f;
    // The three bands of 0.33 end at 0.99, so a full unity overshoots the last one: (1 - 0.66) /
    // 0.33 is about 1.03. Without this limit red would come out as -6 and wrap when it is cast to
    // a byte.
    const auto unit = [](double e) { return e < 0.0 ? 0.0 : e > 1.0 ? 1.0 : e; };
    NDS_Unity_Colour c;
    if (g < 0.33f) {
        c.green = NDS_Player_Truncate(100.0 * unit(static_cast<double>(g) / 0.33));
    } else if (g < 0.66f) {
        // The second band takes green from 100 to 200. Unity 0.75 gives g = 0.5, then 0.17 / 0.33
        // = 0.515, and green 151.
        c.green = NDS_Player_Truncate(100.0 + 100.0 * unit((static_cast<double>(g) - 0.33) / 0.33));
    } else {
        const double e = unit((static_cast<double>(g) - 0.66) / 0.33);
        // In the last band green is full and red falls from 200 to 0 as unity nears 1.
        c.red = NDS_Player_Truncate(200.0 - 200.0 * e);
        c.green = 200;
    }
    return c;
}

void NDS_Register_Player_Value_Primers(cNDS_System& nds) {
    for (const NDS_Value_Entry& e : kNDS_Value_Entries) nds.Register_Primer(NDS_VALUE_CONTEXT, e.field, e.primer);
}
