/** @file cKT_NG_Disclosers_Facts.cpp The 91 facts about a player that scouting discloses, each one function in its slot. */
#include <iterator>
#include <limits>

#include "cKT_Club_Queries.h"
#include "cKT_NG_Disclosers.h"
#include "cKT_Player.h"

namespace {

// Drops the fraction; values beyond the 32-bit range stop at its limits, NaN reads 0.
int32_t Truncate(double value) {
    // NaN is the one value unequal to itself. It has to be caught first, because both limit tests
    // are false for it and the cast would then be undefined.
    if (!(value == value)) return 0;
    // Casting a double outside the target's range is undefined, so both ends are cut off before
    // the cast. Inside the range the cast drops the fraction towards zero: -3.9 gives -3.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Serves results worked out in 64 bits: a salary of 50000000 times 52 is 2600000000, which stops
// at 2147483647.
int32_t Clamp_To_Int(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The fact functions share one signature so that they fit the slot table; those without use for
// the argument leave it unnamed.
int32_t Experience_Level(cKT_Player* p, int32_t) { return p->Get_Experience_Level(); }
// Keeps the low eight bits, so the answer lies within 0-255.
int32_t Rating(cKT_Player* p, int32_t) { return p->Get_Rating() & 0xFF; }
// The only fact that changes the player: a wage never worked out is worked out and kept.
int32_t Yearly_Wage(cKT_Player* p, int32_t) { return Clamp_To_Int(static_cast<int64_t>(p->Get_Contract_Salary()) * 52); }
int32_t Contract_End(cKT_Player* p, int32_t) { return static_cast<int32_t>(p->Get_Contract_End()); }
int32_t Morale(cKT_Player* p, int32_t) { return Truncate(p->morale); }
int32_t Hundred(cKT_Player*, int32_t) { return 100; }
int32_t Time_At_Club(cKT_Player* p, int32_t) {
    // Both times are widened before the subtraction, so a joining time later than now gives a
    // negative number and does not wrap. The answer is in clock minutes.
    return Clamp_To_Int(static_cast<int64_t>(KT_Now()) - static_cast<int64_t>(p->Get_Joined()));
}
// The number is a template parameter because a slot holds a plain function pointer with no room
// for data; each trait thus gets a function of its own.
template <int32_t Trait>
int32_t Trait_Of(cKT_Player* p, int32_t) {
    return p->Get_Trait(Trait);
}
int32_t Recorded_Band(cKT_Player* p, int32_t) {
    // The status word holds the band less one, so a stored 2 reads as band 3 and the range is 1-8.
    // This is the band as last recorded by the person, whereas Experience_Band asks for it anew.
    return static_cast<int32_t>((p->Get_Status() >> cKT_Person::STATUS_BAND_SHIFT) & 0x7u) + 1;
}
int32_t Experience(cKT_Player* p, int32_t) { return Truncate(p->Get_Experience()); }
int32_t Experience_Percent(cKT_Player* p, int32_t) {
    // A million counts as 100 percent: an experience of 250000 gives 25.
    return Truncate(static_cast<double>(p->Get_Experience()) / 1000000.0 * 100.0);
}
int32_t Experience_Band(cKT_Player* p, int32_t) { return p->Get_Experience_Band(); }
template <int32_t Characteristic>
int32_t Characteristic_Of(cKT_Player* p, int32_t) {
    // Scaled before the fraction is dropped, so 0.5 gives 50 and not 0.
    return Truncate(static_cast<double>(p->Get_Characteristic(Characteristic)) * 100.0);
}
int32_t Fitness(cKT_Player* p, int32_t) { return p->Get_Skill_Field_1(); }
template <int32_t Field>
int32_t Skill(cKT_Player* p, int32_t) {
    return p->Get_Effective_Skill(Field);
}

int32_t Average_Performance(const cKT_Player* p, int32_t kind, cID competition) {
    // Keeps three decimals in an integer: an average of 7.25 gives 7250.
    return Truncate(static_cast<double>(p->Get_Stats().Get_Average_Performance(kind, competition)) * 1000.0);
}

// One of the eleven statistics of a block, for the block's kind.
template <int32_t Kind, int32_t Offset>
int32_t Statistic(cKT_Player* p, int32_t) {
    const cKT_PlayerStats& s = p->Get_Stats();
    const cID none;
    // Offset is fixed for each instantiation, so every function built from this template answers a
    // single statistic.
    switch (Offset) {
        case 0: return static_cast<int32_t>(s.Get_Goals(Kind, none));
        case 1: return static_cast<int32_t>(s.Get_Appearances(Kind, none));
        case 2: return Average_Performance(p, Kind, none);
        case 3: return static_cast<int32_t>(s.Get_Yellow_Cards(Kind, none));
        case 4: return static_cast<int32_t>(s.Get_Red_Cards(Kind, none));
        case 5: return static_cast<int32_t>(s.Get_Average_Rating(Kind, none));
        case 6: return static_cast<int32_t>(s.Get_Stat_Total(Kind, none));
        case 7: return static_cast<int32_t>(s.Get_Shots_On_Target(Kind, none));
        case 8: return static_cast<int32_t>(s.Get_Shots_Off_Target(Kind, none));
        // Offsets 9 and 10 both arrive here, so the last two slots of a block answer the same
        // total.
        default: return static_cast<int32_t>(s.Get_Shots_On_Target(Kind, none) + s.Get_Shots_Off_Target(Kind, none));
    }
}

int32_t Competition_Performance(cKT_Player* p, int32_t argument) {
    // The argument carries the raw value of a competition ID, whereas the block statistics pass a
    // default ID.
    return Average_Performance(p, KT_STATS_EUROPEAN, cID::FromValue(static_cast<uint32_t>(argument)));
}

int32_t Contract_Bonus(cKT_Player* p, bool attacking) {
    cID player;
    p->Get_ID(&player);
    int32_t attack = 0;
    int32_t defence = 0;
    // -1 tells missing bonuses from a bonus of 0. Disclose still reports the fact as disclosed,
    // with -1 as its value.
    if (!KT_Club_Queries().Get_Player_Contract_Bonuses(player, &attack, &defence)) return -1;
    return attacking ? attack : defence;
}
int32_t Attacking_Bonus(cKT_Player* p, int32_t) { return Contract_Bonus(p, true); }
int32_t Defending_Bonus(cKT_Player* p, int32_t) { return Contract_Bonus(p, false); }

// Fills eleven slots in a row, from first to first + 10, so blocks must start at least eleven
// apart.
template <int32_t Kind>
void Statistics_Block(KT_Fact_Slot* table, int32_t first) {
    table[first + 0].function = Statistic<Kind, 0>;
    table[first + 1].function = Statistic<Kind, 1>;
    table[first + 2].function = Statistic<Kind, 2>;
    table[first + 3].function = Statistic<Kind, 3>;
    table[first + 4].function = Statistic<Kind, 4>;
    table[first + 5].function = Statistic<Kind, 5>;
    table[first + 6].function = Statistic<Kind, 6>;
    table[first + 7].function = Statistic<Kind, 7>;
    table[first + 8].function = Statistic<Kind, 8>;
    table[first + 9].function = Statistic<Kind, 9>;
    table[first + 10].function = Statistic<Kind, 10>;
}

}  // namespace

// The table needs room for 92 slots because the last write goes to index 91. The position of a
// function is its fact number, which also picks the record with that fact's limits, so reordering
// entries would pair functions with the wrong limits.
KT_Fact_Slot* cKT_NG_Disclosers::Register_Functions(KT_Fact_Slot* table) {
    if (table == nullptr) return table;
    const KT_Fact_Function person_facts[] = {
        Experience_Level, Rating, Yearly_Wage, Contract_End, Morale, Hundred, Time_At_Club,  // 1-7
        Trait_Of<1>, Trait_Of<2>, Trait_Of<3>, Trait_Of<4>, Trait_Of<5>,                     // 8-12
        Recorded_Band, Experience, Experience_Percent, Experience_Band,                      // 13-16
        Characteristic_Of<6>, Characteristic_Of<7>, Characteristic_Of<8>, Characteristic_Of<9>,
        Characteristic_Of<10>, Characteristic_Of<12>, Characteristic_Of<13>,  // 17-23
        Fitness,                                                                // 24
        Skill<19>, Skill<18>, Skill<20>, Skill<22>, Skill<21>, Skill<13>, Skill<12>, Skill<14>, Skill<6>,
        Skill<8>, Skill<4>, Skill<9>, Skill<10>, Skill<17>, Skill<3>, Skill<16>, Skill<11>, Skill<7>, Skill<5>,
        Skill<15>,  // 25-44
    };
    // Stops a build in which an entry was added or dropped, which would shift the fact numbers or
    // send the loop past the array's end. Two swapped entries would go unnoticed.
    static_assert(std::size(person_facts) == 44);
    // The array counts from 0 and the slots from 1: entry 23, Fitness, lands in slot 24.
    for (int32_t n = 1; n <= 44; ++n) table[n].function = person_facts[n - 1];
    // The four blocks cover 45-55, 56-66, 67-77 and 78-88, and so meet the single facts at 89
    // without a gap.
    Statistics_Block<KT_STATS_ALL>(table, 45);
    Statistics_Block<KT_STATS_LEAGUE>(table, 56);
    Statistics_Block<KT_STATS_CUPS>(table, 67);
    Statistics_Block<KT_STATS_EUROPE_BOTH>(table, 78);
    table[89].function = Competition_Performance;
    table[90].function = Attacking_Bonus;
    table[91].function = Defending_Bonus;
    return table;
}
