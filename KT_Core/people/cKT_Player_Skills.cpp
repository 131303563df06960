/** @file cKT_Player_Skills.cpp A player's effective skills: peak values scaled by the ability factor, coaching bonus, rating. */
#include "cKT_Player.h"

#include <array>
#include <utility>

#include "BPC_Random.h"
#include "KT_Core_Helpers.h"
#include "KT_Effective_Skills.h"
#include "cKT_CV.h"
#include "cKT_Club_Queries.h"

namespace {

// Coaching key of skill fields 0..22; 0 where a field has no bonus.
constexpr int32_t FIELD_KEYS[cKT_Player_Attributes::LAST_SKILL + 1] = {
    0, 0, 0, 7, 0, 8, 14, 9, 0, 15, 17, 4, 12, 13, 11, 5, 6, 16, 3, 1, 2, 10, 0};

constexpr float PLAYER_SKILLS_FULL_EXPERIENCE = 1000000.0f;
constexpr int32_t MAX_BONUS = 8;

int32_t Player_Skills_Hold(int32_t value, int32_t low, int32_t high) { return value < low ? low : (value > high ? high : value); }

}  // namespace

int32_t cKT_Player::Get_Coaching_Key(int32_t field) {
    return field >= 0 && field <= cKT_Player_Attributes::LAST_SKILL ? FIELD_KEYS[field] : 0;
}

namespace {
// The factor (0..1) of each stored ability factor, worked out once by the same float division and widened as
// the scaling widens it: every skill and rating read scales by one, and the division cost more than the rest.
constexpr int32_t ABILITY_FACTOR_VALUES = 256;  // the stored factor is a byte
constexpr std::array<double, ABILITY_FACTOR_VALUES> ABILITY_FACTORS = [] {
    std::array<double, ABILITY_FACTOR_VALUES> table{};
    for (int32_t f = 0; f < ABILITY_FACTOR_VALUES; ++f) table[f] = static_cast<double>(static_cast<float>(f) / 255.0f);
    return table;
}();

double Player_Skills_Factor(int32_t ability_factor) {
    return ability_factor >= 0 && ability_factor < ABILITY_FACTOR_VALUES
               ? ABILITY_FACTORS[ability_factor]
               : static_cast<double>(static_cast<float>(ability_factor) / 255.0f);
}

// A stored value scaled by the factor, plus the bonus, 1..99.
int32_t Player_Skills_Scaled(double factor, int32_t stored, int32_t bonus) {
    const double scaled = factor * stored + 0.5;
    // A stored field (0..127) times a factor of at most 1 always fits, and every skill read comes here.
    const int32_t base = stored >= 0 && stored <= 127 ? static_cast<int32_t>(scaled) : Trunc_To_I32(scaled);
    const int32_t result = base + bonus;
    return result < 1 ? 1 : (result >= 100 ? 99 : result);
}
}  // namespace

int32_t cKT_Player::Scale(int32_t stored, int32_t bonus) const {
    return Player_Skills_Scaled(Player_Skills_Factor(Get_Ability_Factor()), stored, bonus);
}

int32_t cKT_Player::Get_Effective_Skill(int32_t field) const {
    if (field < cKT_Player_Attributes::FIRST_SKILL || field > cKT_Player_Attributes::LAST_SKILL) return 1;
    const int32_t key = FIELD_KEYS[field];
    // Without a CV there is no bonus: most players have none, and their skills are read all the time.
    return Scale(attributes.Get_Field(field), key != 0 && cv != nullptr ? Get_Coaching_Bonus(key) : 0);
}

namespace {
// Each skill field spelled out, so that its word, bits and coaching key are known where it is read.
template <int32_t... OFFSET>
void Player_Skills_Fill(const cKT_Player& player, double factor, bool coached, uint8_t* skills,
                        std::integer_sequence<int32_t, OFFSET...>) {
    constexpr int32_t FIRST = cKT_Player_Attributes::FIRST_SKILL;
    ((skills[FIRST + OFFSET] = static_cast<uint8_t>(Player_Skills_Scaled(
          factor, player.Get_Skill_Field(FIRST + OFFSET),
          FIELD_KEYS[FIRST + OFFSET] != 0 && coached ? player.Get_Coaching_Bonus(FIELD_KEYS[FIRST + OFFSET]) : 0))),
     ...);
}
}  // namespace

void KT_Effective_Skills(const cKT_Player& player, uint8_t* skills) {
    for (int32_t field = 0; field < cKT_Player_Attributes::FIRST_SKILL; ++field) skills[field] = 1;
    Player_Skills_Fill(player, Player_Skills_Factor(player.Get_Ability_Factor()), player.Get_CV() != nullptr, skills,
                       std::make_integer_sequence<int32_t, cKT_Player_Attributes::LAST_SKILL -
                                                                cKT_Player_Attributes::FIRST_SKILL + 1>{});
}

int32_t cKT_Player::Get_Coaching_Bonus(int32_t key) const {
    if (key < 1 || key > COACHING_KEYS) return 0;
    // The player's own CV first: most players have no entry for the key, and the club's facts cost a look-up.
    if (cv == nullptr) return 0;
    const cKT_CV_Entry* entry = cv->Find_Entry(key);
    if (entry == nullptr) return 0;
    cKT_Club_Player_Facts facts;
    if (!KT_Club_Queries().Get_Player_Facts(Get_Club_ID(nullptr), &facts) || !facts.user_club) return 0;
    // The entry's owner is normally the player himself.
    const cKT_Character* owner = this;
    if (entry->owner != id.GetValue())
        owner = dynamic_cast<const cKT_Character*>(ESYS_ResolveEntity(cID::FromValue(entry->owner)));
    if (owner == nullptr || owner->Get_CV() == nullptr) return 0;
    const float total = owner->Get_CV()->Get_Total_Points();
    const double bonus = (static_cast<double>(total) / PLAYER_SKILLS_FULL_EXPERIENCE * MAX_BONUS) * (entry->rating / 20.0) + 0.5;
    return Player_Skills_Hold(Trunc_To_I32(bonus), 0, MAX_BONUS);
}

int32_t cKT_Player::Calc_Current_Rating() const {
    return Scale(attributes.Get_Field(cKT_Player_Attributes::POTENTIAL), 0);
}

int32_t cKT_Player::Get_Rating() const { return Calc_Current_Rating(); }

int32_t cKT_Player::Set_Skill_From_Display(int32_t shown) {
    const float x = static_cast<float>(Get_Ability_Factor()) / 255.0f;
    int32_t v = Trunc_To_I32(static_cast<double>(shown) / x);
    if (Trunc_To_I32(static_cast<double>(v) * x) < shown && v < INT32_MAX) ++v;
    if (v >= 100) return 99;
    if (v >= 1) return v;
    const int32_t g = Get_Base_Ability() / 5 + Trunc_To_I32(3.0 * Random_Signed_Unit(&KT_Attribute_Seed));
    const int32_t m = 5 + Random_Next() % 10;
    if (g >= m) return g > 99 ? 99 : g;
    return 5 + Random_Next() % 10;
}

int32_t cKT_Player::Get_Skill_Field_1() const {
    return Player_Skills_Hold(attributes.Get_Field(cKT_Player_Attributes::FITNESS), 1, 100);
}

void cKT_Player::Set_Skill_Field_1(int32_t value) {
    int32_t stored = value;
    if (value > 100) stored = 100;
    if (value <= 0) stored = 60 + Trunc_To_I32(35.0 * Random_Float(&KT_Attribute_Seed));
    attributes.Set_Field(cKT_Player_Attributes::FITNESS, stored);
}

void cKT_Player::Set_Potential(int32_t value) {
    int32_t stored = value;
    if (value == 0) {
        const int32_t base = Get_Base_Ability();
        const float u = Random_Float(&KT_Attribute_Seed);
        stored = base + Trunc_To_I32(static_cast<double>(u) * base * 0.1);
        if (stored > 100) stored = 100;
    }
    attributes.Set_Field(cKT_Player_Attributes::POTENTIAL, stored);
}
