/** @file NDS_Player_Scouting_Primers.cpp How well the user knows a player, his scout report, the user's scout's watch
 * list and the scouting facts that knowledge discloses. */
#include "NDS_Player_Scouting_Primers.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "BPC_TypeIDs.h"
#include "KT_PlayerValues.h"
#include "KT_Staff_Common.h"
#include "NDS_Player_Common.h"
#include "cKT_Club.h"
#include "cKT_Locale.h"
#include "cKT_NG_Disclosers.h"
#include "cKT_NG_Scout.h"
#include "cKT_Player.h"
#include "cNDS_Prime.h"
#include "cNDS_System.h"
#include "kt_core.h"

namespace {

// Each row of kNDS_Scouting_Entries is registered under this one context, so a field number there
// has to be unique within the player context.
constexpr int32_t NDS_SCOUTING_CONTEXT = 1;
constexpr int32_t NDS_SCOUTING_STRING_YES = 199;
constexpr int32_t NDS_SCOUTING_STRING_NO = 200;
constexpr int32_t NDS_SCOUTING_STRING_UNWATCH = 312;
constexpr int32_t NDS_SCOUTING_STRING_WATCH = 360;
// Taken from the discloser's own constant, because the value a fact returns is compared with it to
// tell a hidden fact from a known one.
constexpr int32_t NDS_SCOUTING_HIDDEN = cKT_NG_Disclosers::HIDDEN_VALUE;
constexpr int32_t NDS_SCOUTING_BADGE_SCENE = 75336;
constexpr int32_t NDS_SCOUTING_BADGE_ANIMATION = 140972;

// A player without a club counts as not the user's. Level, percent and progress ask this first and
// skip the scouting arithmetic for the user's own players.
bool NDS_Scouting_User_Player(const cKT_Player& player) {
    const cKT_Club* club = player.Get_Club();
    return club != nullptr && club->Is_User_Club();
}

// Text and sort value are set together, so a list orders by the number and not by its digits.
// Sixteen bytes hold the longest 32-bit number, 11 characters with its sign, and the terminator.
void NDS_Scouting_Number(cNDS_Prime* p, int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    p->text = text;
    p->sort_value = value;
}

// The hidden-fact mark as a one-character text.
void NDS_Scouting_Hidden(cNDS_Prime* p) {
    p->text = std::string(1, cKT_NG_Disclosers::HIDDEN_MARK);
    // The sort value doubles as the hidden flag: NDS_Scouting_Skill_Fact reads it back to decide
    // whether a coaching bonus applies.
    p->sort_value = NDS_SCOUTING_HIDDEN;
}

// The fact's value and text, or the hidden-fact mark when the game has no table.
int32_t NDS_Scouting_Disclose(int32_t fact, const cKT_Player& player, cNDS_Prime* p) {
    const cKT_NG_Disclosers* table = KT_Disclosers();
    if (table == nullptr) {
        NDS_Scouting_Hidden(p);
        return NDS_SCOUTING_HIDDEN;
    }
    // Buffer and value start cleared, so a lookup that writes nothing still yields an empty text
    // and 0 and not stack contents.
    char text[32] = {};
    int32_t value = 0;
    table->Disclose_Text(fact, NDS_Player_ID(player), 0, text, sizeof text, &value);
    p->text = text;
    p->sort_value = value;
    return value;
}

// --- Knowledge.

template <int32_t (*VALUE)(const cKT_Player&)>
int32_t NDS_Scouting_Knowledge_Field(cNDS_Prime* p) {
    // VALUE is a template argument, so each instantiation is a plain function with the primer
    // signature and fits a table row. An unresolved player returns 0 before this function writes
    // to the prime.
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    NDS_Scouting_Number(p, VALUE(*player));
    p->linked_id = p->source_id;
    return 1;
}

// The user's own players are fully known at 5. For others the level is not capped: progress 150
// over a reference of 100 gives a ratio of 1.5 and level 7.
int32_t NDS_Scouting_Level(const cKT_Player& player) {
    return NDS_Scouting_User_Player(player) ? 5 : NDS_Player_Knowledge(player).level;
}

int32_t NDS_Scouting_To_Next_Level(const cKT_Player& player) {
    if (NDS_Scouting_User_Player(player)) return 5;
    const NDS_Scout_Knowledge k = NDS_Player_Knowledge(player);
    // Without a reference no level can be reached, so none is still to come.
    if (k.level >= 5 || !(k.reference > 0.0f)) return 0;
    // Level n starts at n fifths of the reference, so this is the distance to the next threshold;
    // the added 0.5 makes the truncation round. With reference 200 and progress 90 the level is 2,
    // and 3 x 40 - 90 + 0.5 = 30.5 gives 30.
    const float next = static_cast<float>(k.level + 1) * (k.reference / 5.0f) - k.progress + 0.5f;
    return NDS_Player_Truncate(next);
}

// Truncated, not rounded, and not capped: progress 99.9 over a reference of 100 shows 99, and
// progress 150 shows 150.
int32_t NDS_Scouting_Percent(const cKT_Player& player) {
    return NDS_Scouting_User_Player(player) ? 100 : NDS_Player_Truncate(NDS_Player_Knowledge(player).ratio * 100.0f);
}

int32_t NDS_Scouting_Progress(const cKT_Player& player) {
    return NDS_Scouting_User_Player(player) ? 100 : NDS_Player_Truncate(NDS_Player_Knowledge(player).progress + 0.5f);
}

// The stored estimate is passed on for every player; unlike its neighbours it makes no exception
// for the user's own club.
int32_t NDS_Scouting_Estimate(const cKT_Player& player) { return player.Get_Scout_Estimate(); }

// --- The scout report: the known share or the accuracy of a group of facts.

template <int32_t GROUP, bool ACCURACY>
int32_t NDS_Scouting_Report(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    // These starting values are the answer when there is no discloser table: accuracy 0 and, with
    // everything hidden, a known share of 100 - 100 = 0. A group that is 35 percent hidden shows
    // 65.
    int32_t accuracy = 0;
    int32_t hidden = 100;
    if (const cKT_NG_Disclosers* table = KT_Disclosers())
        table->Scout_Report(GROUP, NDS_Player_ID(*player), &accuracy, &hidden);
    NDS_Scouting_Number(p, ACCURACY ? accuracy : 100 - hidden);
    p->linked_id = NDS_Player_ID(*player);
    return 1;
}

// --- The watch list of the user's scout.

bool NDS_Scouting_Is_Watched(const cKT_NG_Scout* scout, cID player) {
    // Without a user scout nobody is watched, so the primers may pass the pointer on unchecked.
    if (scout == nullptr) return false;
    for (cID id : scout->Get_Scouted_Players())
        if (id == player) return true;
    return false;
}

int32_t NDS_Scouting_Watched(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    const bool watched = NDS_Scouting_Is_Watched(Get_User_Scout(), NDS_Player_ID(*player));
    p->text = NDS_Core_String(watched ? NDS_SCOUTING_STRING_YES : NDS_SCOUTING_STRING_NO);
    p->sort_value = watched ? 1 : 0;
    return 1;
}

int32_t NDS_Scouting_Watch(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    // A submission is the click and not the drawing pass: it changes the watch list and returns
    // before any text is written. Without a user scout it changes nothing and still returns 1.
    // NDS_Scouting_Unwatch follows the same two paths.
    if (p->IsSubmission()) {
        if (cKT_NG_Scout* scout = Get_User_Scout()) scout->Add_Scouted_Player(NDS_Player_ID(*player));
        return 1;
    }
    p->text = NDS_Core_String(NDS_SCOUTING_STRING_WATCH);
    p->sort_value = 0;
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Scouting_Unwatch(cNDS_Prime* p) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    if (p->IsSubmission()) {
        if (cKT_NG_Scout* scout = Get_User_Scout()) scout->Remove_Scouted_Player(NDS_Player_ID(*player));
        return 1;
    }
    p->text = NDS_Core_String(NDS_SCOUTING_STRING_UNWATCH);
    p->sort_value = 0;
    p->linked_id = p->source_id;
    return 1;
}

// --- Disclosed facts.

template <int32_t FACT>
int32_t NDS_Scouting_Fact(cNDS_Prime* p) {
    // Cleared before the player is resolved, so a missing player leaves 0 and not an older sort
    // value. The text is not touched on that path, which NDS_Scouting_Zero_Fact relies on.
    p->sort_value = 0;
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    p->linked_id = NDS_Player_ID(*player);
    NDS_Scouting_Disclose(FACT, *player, p);
    return 1;
}

// Fitness: its second value is cleared too.
int32_t NDS_Scouting_Fitness_Fact(cNDS_Prime* p) {
    p->second_value = 0;
    return NDS_Scouting_Fact<24>(p);
}

// A list cell whose player is missing shows "0".
template <int32_t FACT>
int32_t NDS_Scouting_Zero_Fact(cNDS_Prime* p) {
    // Must be set before the call: NDS_Scouting_Fact overwrites it for a resolved player and
    // leaves it standing when it returns 0 for a missing one.
    p->text = "0";
    return NDS_Scouting_Fact<FACT>(p);
}

// Kept in thousandths; shown with one decimal and a point whatever the C library's locale.
template <int32_t FACT>
int32_t NDS_Scouting_Thousandths_Fact(cNDS_Prime* p) {
    p->sort_value = 0;
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    p->linked_id = NDS_Player_ID(*player);
    const int32_t value = NDS_Scouting_Disclose(FACT, *player, p);
    // The text already holds what the discloser wrote, so a hidden fact must leave here before the
    // division turns its sentinel into a number.
    if (value == NDS_SCOUTING_HIDDEN) return 1;
    if (value == 0) {
        p->text = "0";
        return 1;
    }
    char text[32];
    // A value of 6480 shows as "6.5", while the sort value stays 6480, so players with the same
    // shown figure still order by the exact one.
    std::snprintf(text, sizeof text, "%.01f", static_cast<double>(value) / 1000.0);
    for (char* c = text; *c != '\0'; ++c)
        if (*c == ',') *c = '.';
    p->text = text;
    return 1;
}

// An amount of the player's contract: hidden for bots and players without a club.
template <int32_t FACT>
int32_t NDS_Scouting_Money_Fact(cNDS_Prime* p) {
    p->sort_value = 0;
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player == nullptr) return 0;
    p->linked_id = NDS_Player_ID(*player);
    const cID club = player->Get_Club_ID(nullptr);
    // Both parts of the ID are tested, since a club ID may carry the right type and still have
    // index 0, which means no club here.
    if (player->Is_Bot() || club.GetTypeIndex() != KTCORE_TYPEID_Club || club.GetItemIndex() == 0) {
        NDS_Scouting_Hidden(p);
        return 1;
    }
    const int32_t amount = NDS_Scouting_Disclose(FACT, *player, p);
    if (amount == NDS_SCOUTING_HIDDEN) {
        NDS_Scouting_Hidden(p);
        return 1;
    }
    // The dash replaces the text only; the sort value stays -1 and so lies below an amount of 0.
    if (amount == -1) {
        p->text = "-";
        return 1;
    }
    const cKT_Locale& locale = KT_Locale();
    const KT_MoneyOptions options = locale.money != nullptr ? *locale.money : KT_MoneyOptions{};
    int32_t shown = amount;
    // Only the shown amount is converted; the sort value keeps the unconverted one. An amount of
    // 1000 with a factor of 0.5 shows 500 and still sorts as 1000.
    if (options.currency == 2)
        shown = NDS_Player_Truncate(static_cast<double>(amount) * static_cast<double>(options.euro_factor));
    p->text = locale.Format_Money(shown, options, 1).c_str();
    return 1;
}

// A skill with its 3D badge; a known skill carries the coaching bonus of its key.
template <int32_t FACT, int32_t KEY, int32_t BADGE>
int32_t NDS_Scouting_Skill_Fact(cNDS_Prime* p) {
    // The picture is filled before the fact is looked up, so the badge is there for a hidden skill
    // as well.
    const cID badge = cID::FromValue(static_cast<uint32_t>(BADGE));
    p->picture.SetIconID(badge);
    p->picture.SetTextureID(0, badge);
    p->picture.SetSceneID(cID::FromValue(static_cast<uint32_t>(NDS_SCOUTING_BADGE_SCENE)));
    p->picture.SetAnimationID(cID::FromValue(static_cast<uint32_t>(NDS_SCOUTING_BADGE_ANIMATION)));
    const int32_t result = NDS_Scouting_Fact<FACT>(p);
    if (result == 0) return 0;
    // The result cannot tell hidden from known, because NDS_Scouting_Fact returns 1 for both; only
    // the sort value can. The bonus goes into the second value and is not added to the skill
    // itself.
    if (p->sort_value != NDS_SCOUTING_HIDDEN) {
        if (const cKT_Player* player = NDS_Resolve_Player(p)) p->second_value = player->Get_Coaching_Bonus(KEY);
    }
    return result;
}

// One table row: the field number and the primer that NDS_Register_Player_Scouting_Primers hands
// to the system for it.
struct NDS_Scouting_Entry {
    int32_t field;
    NDS_PrimerFunction primer;
};

// The four statistics blocks hold the same facts in steps of 11, starting at 45, 56, 67 and 78.
// The third fact of each block (47, 58, 69, 80) is kept in thousandths and the shots need a "0"
// fallback, so both stand in groups of their own below. A fact number moved within one block has
// to keep that step.
const NDS_Scouting_Entry kNDS_Scouting_Entries[] = {
    {872, NDS_Scouting_Knowledge_Field<NDS_Scouting_Level>},
    {871, NDS_Scouting_Knowledge_Field<NDS_Scouting_To_Next_Level>},
    {870, NDS_Scouting_Knowledge_Field<NDS_Scouting_Percent>},
    {869, NDS_Scouting_Knowledge_Field<NDS_Scouting_Progress>},
    {995, NDS_Scouting_Knowledge_Field<NDS_Scouting_Estimate>},
    {996, NDS_Scouting_Report<0, false>},
    {992, NDS_Scouting_Report<3, false>},
    {991, NDS_Scouting_Report<3, true>},
    {990, NDS_Scouting_Report<2, false>},
    {989, NDS_Scouting_Report<2, true>},
    {988, NDS_Scouting_Report<1, false>},
    {987, NDS_Scouting_Report<1, true>},
    {875, NDS_Scouting_Watched},
    {876, NDS_Scouting_Watch},
    {877, NDS_Scouting_Unwatch},
    // Plain facts.
    {89, NDS_Scouting_Fitness_Fact},
    {93, NDS_Scouting_Fact<28>},
    {99, NDS_Scouting_Fact<34>},
    {100, NDS_Scouting_Fact<35>},
    // Statistics of every competition, the league, the other club competitions and the international ones.
    {336, NDS_Scouting_Fact<45>},
    {334, NDS_Scouting_Fact<46>},
    {337, NDS_Scouting_Fact<48>},
    {338, NDS_Scouting_Fact<49>},
    {339, NDS_Scouting_Fact<50>},
    {340, NDS_Scouting_Fact<51>},
    {341, NDS_Scouting_Fact<52>},
    {342, NDS_Scouting_Fact<53>},
    {470, NDS_Scouting_Fact<56>},
    {468, NDS_Scouting_Fact<57>},
    {471, NDS_Scouting_Fact<59>},
    {472, NDS_Scouting_Fact<60>},
    {473, NDS_Scouting_Fact<61>},
    {474, NDS_Scouting_Fact<62>},
    {475, NDS_Scouting_Fact<63>},
    {476, NDS_Scouting_Fact<64>},
    {480, NDS_Scouting_Fact<67>},
    {478, NDS_Scouting_Fact<68>},
    {481, NDS_Scouting_Fact<70>},
    {482, NDS_Scouting_Fact<71>},
    {483, NDS_Scouting_Fact<72>},
    {484, NDS_Scouting_Fact<73>},
    {485, NDS_Scouting_Fact<74>},
    {486, NDS_Scouting_Fact<75>},
    {490, NDS_Scouting_Fact<78>},
    {488, NDS_Scouting_Fact<79>},
    {491, NDS_Scouting_Fact<81>},
    {492, NDS_Scouting_Fact<82>},
    {493, NDS_Scouting_Fact<83>},
    {494, NDS_Scouting_Fact<84>},
    {495, NDS_Scouting_Fact<85>},
    {496, NDS_Scouting_Fact<86>},
    // Shots, "0" without a player.
    {411, NDS_Scouting_Zero_Fact<54>},
    {689, NDS_Scouting_Zero_Fact<55>},
    {498, NDS_Scouting_Zero_Fact<65>},
    {487, NDS_Scouting_Zero_Fact<76>},
    {497, NDS_Scouting_Zero_Fact<87>},
    // Average performance in thousandths.
    {335, NDS_Scouting_Thousandths_Fact<47>},
    {469, NDS_Scouting_Thousandths_Fact<58>},
    {479, NDS_Scouting_Thousandths_Fact<69>},
    {489, NDS_Scouting_Thousandths_Fact<80>},
    // Contract amounts.
    {327, NDS_Scouting_Money_Fact<90>},
    {328, NDS_Scouting_Money_Fact<91>},
    // Skills with their badges: fact, coaching key, badge texture.
    {90, NDS_Scouting_Skill_Fact<25, 1, 206890>},
    {91, NDS_Scouting_Skill_Fact<26, 3, 206889>},
    {92, NDS_Scouting_Skill_Fact<27, 2, 206891>},
    {94, NDS_Scouting_Skill_Fact<29, 10, 206892>},
    {95, NDS_Scouting_Skill_Fact<30, 13, 206884>},
    {96, NDS_Scouting_Skill_Fact<31, 12, 206883>},
    {97, NDS_Scouting_Skill_Fact<32, 11, 206885>},
    {98, NDS_Scouting_Skill_Fact<33, 14, 207073>},
    {101, NDS_Scouting_Skill_Fact<36, 15, 207074>},
    {102, NDS_Scouting_Skill_Fact<37, 17, 206881>},
    {103, NDS_Scouting_Skill_Fact<38, 16, 206888>},
    {104, NDS_Scouting_Skill_Fact<39, 7, 206876>},
    {105, NDS_Scouting_Skill_Fact<40, 6, 206887>},
    {106, NDS_Scouting_Skill_Fact<41, 4, 206882>},
    {107, NDS_Scouting_Skill_Fact<42, 9, 206878>},
    {108, NDS_Scouting_Skill_Fact<43, 8, 206877>},
    {109, NDS_Scouting_Skill_Fact<44, 5, 206886>},
};

}  // namespace

int32_t NDS_Player_Truncate(double value) {
    // NaN is the one value unequal to itself. It has to be caught first, because both range tests
    // below are false for it and converting it to an integer is undefined.
    if (!(value == value)) return 0;
    // Both limits are exact in a double, so the tests miss no value. Converting a number outside
    // the range is undefined in C++; 3000000000.0 is held at 2147483647, while -2.7 passes through
    // and becomes -2.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

NDS_Scout_Knowledge NDS_Player_Knowledge(const cKT_Player& player) {
    NDS_Scout_Knowledge k;
    const float progress = player.Get_Scouting_Progress();
    k.progress = std::isfinite(progress) ? progress : 0.0f;
    // The reference is worked out from the current real players on each call, so a player's level
    // can change without any progress of his own.
    k.reference = KT_Game_Core != nullptr ? KT_Scout_Reference(KT_Game_Core->players.real_players) : 0.0f;
    // Without non-bot players there is nothing to measure against: nobody is known.
    if (!(k.reference > 0.0f)) return k;
    k.ratio = k.progress / k.reference;
    // The small addend lifts a product that float arithmetic left just under a whole level: 2.9998
    // becomes 3.0003 and counts as level 3, not 2.
    k.level = NDS_Player_Truncate(k.ratio * 5.0f + 0.0005f);
    return k;
}

// Runs over the whole table, so a new field needs only a row there.
void NDS_Register_Player_Scouting_Primers(cNDS_System& nds) {
    for (const NDS_Scouting_Entry& e : kNDS_Scouting_Entries)
        nds.Register_Primer(NDS_SCOUTING_CONTEXT, e.field, e.primer);
}
