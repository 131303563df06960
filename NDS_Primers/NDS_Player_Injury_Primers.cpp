/** @file NDS_Player_Injury_Primers.cpp The player's injury: its text and icon, kind, grade, times and fitness. */
#include "NDS_Player_Injury_Primers.h"

#include <cstdio>
#include <string>

#include "BPC_Time.h"
#include "NDS_Player_Common.h"
#include "cKT_Injury.h"
#include "cKT_Player.h"
#include "cNDS_Prime.h"

namespace {

// Fills a record from the injury its source player carries: a text, a number to sort by, a link
// and, for one field, an icon. Each primer resolves the player first and returns 0 without
// touching the record when there is none. Some then link to the player's own ID, set by
// NDS_Injury_Player, while others copy the source ID or clear the link. Several write just the
// sort value and leave the text as it came.
constexpr int32_t NDS_INJURY_STRING_DAYS = 151;
constexpr int32_t NDS_INJURY_STRING_DAY = 155;
constexpr int32_t NDS_INJURY_STRING_YES = 199;
constexpr int32_t NDS_INJURY_STRING_NO = 200;

// 24 bytes are enough: the longest 64-bit value takes 20 characters with its sign, plus the
// terminator. The cast matches %lld where int64_t is a plain long.
std::string NDS_Injury_Number(int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    return text;
}

// The primer's player and his injury, the link set to the player when `link_player`; null without a player.
cKT_Player* NDS_Injury_Player(cNDS_Prime* p, bool link_player) {
    cKT_Player* player = NDS_Resolve_Player(p);
    if (player != nullptr && link_player) p->linked_id = NDS_Player_ID(*player);
    return player;
}

}  // namespace

// The name stands alone unless the player is both injured and treated; then the recovery time
// follows in brackets. The link is cleared, so this field leads nowhere, unlike the other injury
// fields.
int32_t NDS_Player_Injury_Text(cNDS_Prime* p) {
    cKT_Player* player = NDS_Injury_Player(p, false);
    if (player == nullptr) return 0;
    const cKT_Injury& injury = player->Get_Injury();
    p->sort_value = injury.kind;
    p->linked_id = cID();
    p->picture.SetViewMode(0);
    const char* name = injury.Get_Text();
    const bool injured = injury.remaining > 0.0f;
    if (!injured || !injury.Is_Treated()) {
        p->text = name;
    } else {
        // Days are whole and rounded down, and the plural starts at two full days: two and a half
        // days read 2 with the plural word, one and a half read 1 with the singular, and less than
        // a day reads 0 with the singular.
        const uint32_t minutes = injury.Get_Recovery_Time(player);
        const char* unit = NDS_Core_String(minutes >= 2 * KT_MINUTES_PER_DAY ? NDS_INJURY_STRING_DAYS : NDS_INJURY_STRING_DAY);
        p->text = std::string(name) + " (" + NDS_Injury_Number(minutes / KT_MINUTES_PER_DAY) + " " + unit + ")";
    }
    // One of three cells is chosen: blank when nothing remains of the injury, one cell for a
    // treated injury and another for an untreated one. Each goes through NDS_Set_Icon, which
    // replaces the view mode set above.
    if (!injured) {
        NDS_Set_Blank_Icon(p);
    } else if (injury.Is_Treated()) {
        NDS_Set_Icon(p, 126, 856, 160, 890);
    } else {
        NDS_Set_Icon(p, 126, 814, 160, 848);
    }
    return 1;
}

int32_t NDS_Player_Injury_Name(cNDS_Prime* p) {
    cKT_Player* player = NDS_Injury_Player(p, false);
    if (player == nullptr) return 0;
    const cKT_Injury& injury = player->Get_Injury();
    p->text = injury.Get_Text();
    p->sort_value = injury.kind;
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Player_Injury_Grade(cNDS_Prime* p) {
    cKT_Player* player = NDS_Injury_Player(p, false);
    if (player == nullptr) return 0;
    const cKT_Injury& injury = player->Get_Injury();
    p->text = injury.Get_Grade_Text();
    // Sorting goes by the grade of the injury's kind, so different kinds of equal grade rank
    // together.
    p->sort_value = cKT_Injury::Get_Kind(injury.kind).grade;
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Player_Injury_Complication(cNDS_Prime* p) {
    cKT_Player* player = NDS_Injury_Player(p, false);
    if (player == nullptr) return 0;
    const bool complication = player->Get_Injury().Has_Complication();
    p->text = NDS_Core_String(complication ? NDS_INJURY_STRING_YES : NDS_INJURY_STRING_NO);
    p->sort_value = complication ? 1 : 0;
    p->linked_id = p->source_id;
    return 1;
}

// The start goes out as a number alone; the text is not written here.
int32_t NDS_Player_Injury_Start(cNDS_Prime* p) {
    cKT_Player* player = NDS_Injury_Player(p, false);
    if (player == nullptr) return 0;
    p->sort_value = static_cast<int32_t>(player->Get_Injury().start);
    p->linked_id = p->source_id;
    return 1;
}

int32_t NDS_Player_Injury_Duration(cNDS_Prime* p) {
    cKT_Player* player = NDS_Injury_Player(p, true);
    if (player == nullptr) return 0;
    p->sort_value = static_cast<int32_t>(player->Get_Injury().duration);
    return 1;
}

int32_t NDS_Player_Injury_Expected_End(cNDS_Prime* p) {
    cKT_Player* player = NDS_Injury_Player(p, true);
    if (player == nullptr) return 0;
    p->sort_value = static_cast<int32_t>(player->Get_Injury().Get_Expected_End_Day());
    return 1;
}

// The text is made from the sort value, so what is shown and what is sorted by cannot differ. The
// two fitness fields below do the same.
int32_t NDS_Player_Injury_Time_Saved(cNDS_Prime* p) {
    cKT_Player* player = NDS_Injury_Player(p, true);
    if (player == nullptr) return 0;
    p->sort_value = player->Get_Injury().Get_Time_Saved();
    p->text = NDS_Injury_Number(p->sort_value);
    return 1;
}

int32_t NDS_Player_Injury_Fitness(cNDS_Prime* p) {
    cKT_Player* player = NDS_Injury_Player(p, true);
    if (player == nullptr) return 0;
    p->sort_value = player->Get_Injury().Get_Fitness_Percent(player);
    p->text = NDS_Injury_Number(p->sort_value);
    return 1;
}

int32_t NDS_Player_Injury_Estimated_Fitness(cNDS_Prime* p) {
    cKT_Player* player = NDS_Injury_Player(p, true);
    if (player == nullptr) return 0;
    p->sort_value = player->Get_Injury().Estimate_Fitness(player);
    p->text = NDS_Injury_Number(p->sort_value);
    return 1;
}

// The change is relative to the present fitness, not a difference in points: 80 now and 90
// estimated gives 10 / 80 * 100 = 12.5, cut to 12, and 50 falling to 40 gives -20. Doubles keep
// the fraction until that last cut.
int32_t NDS_Player_Injury_Fitness_Change(cNDS_Prime* p) {
    cKT_Player* player = NDS_Injury_Player(p, true);
    if (player == nullptr) return 0;
    const cKT_Injury& injury = player->Get_Injury();
    const double fitness = static_cast<double>(static_cast<uint32_t>(injury.Get_Fitness_Percent(player)));
    const double estimated = static_cast<double>(injury.Estimate_Fitness(player));
    // No fitness to compare with: no change rather than a division by 0.
    p->sort_value = fitness > 0.0 ? static_cast<int32_t>((estimated - fitness) / fitness * 100.0) : 0;
    return 1;
}

int32_t NDS_Player_Injury_Return(cNDS_Prime* p) {
    cKT_Player* player = NDS_Injury_Player(p, true);
    if (player == nullptr) return 0;
    p->sort_value = static_cast<int32_t>(player->Get_Injury().Estimate_Return(player));
    return 1;
}

int32_t NDS_Player_Injury_Days_Out(cNDS_Prime* p) {
    cKT_Player* player = NDS_Injury_Player(p, true);
    if (player == nullptr) return 0;
    const cKT_Injury& injury = player->Get_Injury();
    // Measured from the injury's start and not from the present, so time already served is
    // included.
    p->sort_value = static_cast<int32_t>(injury.Estimate_Return(player) - injury.start);
    return 1;
}

int32_t NDS_Player_Injury_Last_Kind(cNDS_Prime* p) {
    cKT_Player* player = NDS_Injury_Player(p, false);
    if (player == nullptr) return 0;
    const int32_t kind = player->Get_Attributes().last_injury_kind;
    // With kind 0 the record stays as it came, yet the primer still reports success.
    if (kind == 0) return 1;
    // A local injury is built for the purpose, so the player's own injury is not changed. The
    // order matters: a reset injury first, then its kind, then the roll, and only then the text
    // and the expected duration are read.
    cKT_Injury fresh;
    fresh.Reset();
    fresh.kind = kind;
    fresh.Roll_Duration();
    p->text = fresh.Get_Text();
    p->sort_value = static_cast<int32_t>(fresh.expected_duration);
    p->linked_id = p->source_id;
    return 1;
}
