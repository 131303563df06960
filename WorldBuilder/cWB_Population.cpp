/** @file cWB_Population.cpp Clubs by country and tier, each with its stadium, manager and squad; free people after. */
#include "cWB_Population.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "KT_Badge_Scenes.h"

namespace {

// Position codes each group's players get in turn (codes that stay as they are when the game reads them).
constexpr uint32_t GOALKEEPER = 5;
// Callers index these lists modulo their size: eight defenders get 1, 3, 7, 8, 2, 4, 1, 3.
// Reordering a list changes the positions of existing worlds.
const std::vector<uint32_t> DEFENCE = {1, 3, 7, 8, 2, 4};
const std::vector<uint32_t> MIDFIELD = {11, 12, 13, 14, 16, 17, 18};
const std::vector<uint32_t> ATTACK = {15};

// Days since 1 March of year 0 in the Gregorian calendar. Only the difference of two results is
// used, so the odd starting day cancels out.
int64_t Days_From_Civil(int64_t y, int64_t m, int64_t d) {
    // January and February count with the year before, which puts the leap day at the end of the
    // counted year.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day within the year that starts in March, from 0: 20 June has month 3, (153 * 3 + 2) / 5 =
    // 92 days before June, plus 19 gives 111.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy;
}

// Needs a pattern that holds "{city}", as the name pool's check ensures; 6 is the length of that
// mark.
std::string With_City(const std::string& pattern, const std::string& city) {
    std::string out = pattern;
    out.replace(out.find("{city}"), 6, city);
    return out;
}

uint32_t Draw(cWB_Random& random, const uint32_t range[2]) {
    return static_cast<uint32_t>(random.Range(static_cast<int32_t>(range[0]), static_cast<int32_t>(range[1])));
}

// A pool's names handed out in a shuffled order, round and round: any run of 60 names is 60 distinct ones.
class Names {
public:
    // Shuffles indices from the back, swapping each place with a random one at or before it. This
    // takes one draw fewer than there are names, so a changed pool size shifts every later draw of
    // the stream.
    Names(const std::vector<std::string>& names, cWB_Random& random) : names(names) {
        for (size_t i = 0; i < names.size(); ++i) order.push_back(i);
        for (size_t i = order.size(); i > 1; --i)
            std::swap(order[i - 1], order[static_cast<size_t>(random.Range(0, static_cast<int32_t>(i) - 1))]);
    }
    const std::string& Next() { return names[order[next++ % order.size()]]; }

private:
    // Refers to the pool inside the world and copies nothing, so the world's pools must stay
    // unchanged while the names are handed out.
    const std::vector<std::string>& names;
    std::vector<size_t> order;
    size_t next = 0;
};

// First and last names run through separate orders, so a pair of names recurs later than either
// name alone.
struct Pool_Names {
    Names first, last;
};

class Maker {
public:
    // One shuffled order per pool, shared by the countries that use it. The braces evaluate left
    // to right, so first names are shuffled before last names and the draws keep a fixed order.
    Maker(WB_World& world, cWB_Random& random) : world(world), random(random) {
        for (const auto& [name, pool] : world.pools)
            names.emplace(name, Pool_Names{{pool.first, random}, {pool.last, random}});
    }

    // The order of steps fixes the indices and the draws: clubs with their managers and squads
    // first, then rivals, which need the full club list, then people without a club.
    void Make() {
        for (const WB_Country& country : world.countries) {
            // Counts on across the country's tiers, because Club derives the city and the name
            // pattern from it.
            uint32_t k = 0;
            for (const WB_Tier& tier : country.tiers)
                for (uint32_t c = 0; c < tier.clubs; ++c, ++k) Club(country, tier, k);
        }
        Rivals();
        std::vector<const WB_Country*> peopled;
        // Names come from a pool, so countries without one supply no free people; the others take
        // turns.
        for (const WB_Country& country : world.countries)
            if (!country.pool.empty()) peopled.push_back(&country);
        for (uint32_t i = 0; i < world.squad.free_managers; ++i) {
            const WB_Country& country = *peopled[i % peopled.size()];
            const uint32_t reputation[2] = {20, 60};
            Manager(country, 0, reputation);
        }
        for (uint32_t i = 0; i < world.squad.free_agents; ++i) {
            const WB_Country& country = *peopled[i % peopled.size()];
            const uint32_t ability[2] = {35, 65};
            // Numbers 0, 5, 10 and so on are goalkeepers, one in five.
            WB_Player& player = Player(country, 0, ability, i % 5 == 0 ? GOALKEEPER : Outfield(i), 0);
            player.free_agent = true;
        }
    }

private:
    // Born on a day that makes him `age` on the start date.
    uint32_t Birth(int32_t age) {
        // For age 20 the first day is 21 June 1990, when he turns 21 the day after the start; 364
        // days later, on 20 June 1991, he turns 20 on the start date itself.
        return cWB_Population::Game_Minutes(cWB_Population::START_YEAR - 1 - age, cWB_Population::START_MONTH,
                                            cWB_Population::START_DAY + 1) +
               static_cast<uint32_t>(random.Range(0, 364)) * 1440u;
    }

    // The remainder by 3 picks the group and the remainder by its size the code: 4 gives midfield,
    // place 4, code 16.
    uint32_t Outfield(uint32_t i) {
        const std::vector<uint32_t>& group = i % 3 == 0 ? DEFENCE : i % 3 == 1 ? MIDFIELD : ATTACK;
        return group[i % group.size()];
    }

    // Cities change fastest, and the pattern moves on once all have had a club: with 4 cities, k =
    // 5 takes city 1 and pattern 1. No pair repeats within a country, but the pool needs a pattern
    // for every started round of cities.
    void Club(const WB_Country& country, const WB_Tier& tier, uint32_t k) {
        const WB_NamePool& pool = world.pools.at(country.pool);
        const WB_City& city = country.cities[k % country.cities.size()];
        // Club and stadium share this 1-based index, as each call adds exactly one of both.
        const uint32_t index = static_cast<uint32_t>(world.clubs.size()) + 1;
        world.stadiums.push_back(
            {index, With_City(pool.stadiums[k / country.cities.size()], city.name), Draw(random, tier.capacity)});
        WB_Club club;
        club.index = index;
        club.name = With_City(pool.clubs[k / country.cities.size()], city.name);
        club.country = country.index;
        club.city = city.index;
        club.league = tier.league;
        club.balance = Draw(random, tier.balance);
        club.support = Draw(random, tier.support);
        club.level = Draw(random, tier.level);
        const auto colour = [&] {
            return country
                .colours[static_cast<size_t>(random.Range(0, static_cast<int32_t>(country.colours.size()) - 1))];
        };
        club.colours[0] = colour();
        club.colours[1] = colour();
        // Draws again until it differs from colour 0, so the country needs at least two different
        // colours or this would not end.
        do club.colours[2] = colour();
        while (club.colours[2] == club.colours[0]);
        club.colours[3] = colour();
        // Crests past the last badge scene would take the number of the badge of no club: those clubs wear none.
        club.badge = index <= KT_BADGE_LAST_CREST ? index : 0;
        club.stadium = index;
        club.manager = Manager(country, index, tier.reputation).index;
        world.clubs.push_back(club);

        const WB_Squad& squad = world.squad;
        // Shirts run on through the groups: with 2 goalkeepers and 6 defenders, the defenders wear
        // 3 to 8.
        uint32_t shirt = 1;
        const auto group = [&](uint32_t count, const std::vector<uint32_t>& codes) {
            for (uint32_t i = 0; i < count; ++i) Player(country, index, tier.ability, codes[i % codes.size()], shirt++);
        };
        group(squad.goalkeepers, {GOALKEEPER});
        group(squad.defenders, DEFENCE);
        group(squad.midfielders, MIDFIELD);
        group(squad.attackers, ATTACK);
    }

    // Club 0 means without a club. The returned reference holds only until the next manager is
    // added, so callers use it at once.
    WB_Manager& Manager(const WB_Country& country, uint32_t club, const uint32_t reputation[2]) {
        WB_Manager manager;
        manager.index = static_cast<uint32_t>(world.managers.size()) + 1;
        Pool_Names& pool = names.at(country.pool);
        manager.first = pool.first.Next();
        manager.last = pool.last.Next();
        // A world without tactics gives everyone formation 1 and takes no draw.
        manager.tactic =
            world.tactics.empty()
                ? 1
                : world.tactics[static_cast<size_t>(random.Range(0, static_cast<int32_t>(world.tactics.size()) - 1))]
                      .formation;
        manager.dob = Birth(random.Range(38, 62));
        manager.country = country.index;
        manager.reputation = Draw(random, reputation);
        manager.club = club;
        world.managers.push_back(manager);
        return world.managers.back();
    }

    // Draws age, birthday, ability, skills and form in this order; moving one changes everything
    // made after it from the same seed. The reference is good until the next player is added.
    WB_Player& Player(const WB_Country& country, uint32_t club, const uint32_t ability[2], uint32_t position,
                      uint32_t shirt) {
        WB_Player player;
        player.index = static_cast<uint32_t>(world.players.size()) + 1;
        Pool_Names& pool = names.at(country.pool);
        player.first = pool.first.Next();
        player.last = pool.last.Next();
        player.club = club;
        player.country = country.index;
        player.dob = Birth(random.Range(17, 35));
        player.position = position;
        player.shirt = shirt;
        const int32_t level = static_cast<int32_t>(Draw(random, ability));
        player.base_ability = static_cast<uint32_t>(level);
        // Each skill strays up to 12 from the level and is held in 1-99: level 95 with +12 gives
        // 107, kept as 99.
        for (int32_t f = 3; f <= 21; ++f)
            player.skills[f] = static_cast<uint32_t>(std::clamp(level + random.Range(-12, 12), 1, 99));
        player.skills[22] = static_cast<uint32_t>(random.Range(40, 80));  // form
        world.players.push_back(player);
        return world.players.back();
    }

    // Up to three rivals of the same country: clubs of the same city first, then of the same league, then the
    // nearest by index.
    void Rivals() {
        for (WB_Club& club : world.clubs) {
            std::vector<std::tuple<bool, bool, uint32_t, uint32_t>> candidates;
            for (const WB_Club& other : world.clubs) {
                if (other.index == club.index || other.country != club.country) continue;
                const uint32_t distance =
                    other.index > club.index ? other.index - club.index : club.index - other.index;
                // False sorts before true, so "other city" and "other league" stored as true push
                // a club back. A same-city club of another league still precedes a league mate
                // from elsewhere; equal distances go to the lower index.
                candidates.emplace_back(other.city != club.city, other.league != club.league, distance, other.index);
            }
            std::sort(candidates.begin(), candidates.end());
            // With fewer than three candidates the remaining rival entries keep their initial
            // value.
            for (size_t r = 0; r < 3 && r < candidates.size(); ++r) club.rivals[r] = std::get<3>(candidates[r]);
        }
    }

    WB_World& world;
    cWB_Random& random;
    std::map<std::string, Pool_Names> names;
};

}  // namespace

uint32_t cWB_Population::Game_Minutes(int32_t year, int32_t month, int32_t day) {
    // The start date is 77236 days after 1 January 1800, which gives 111219840 minutes.
    const int64_t days = Days_From_Civil(year, month, day) - Days_From_Civil(1800, 1, 1);
    return static_cast<uint32_t>(days * 1440);
}

void cWB_Population::Populate(WB_World& world, cWB_Random& random) { Maker(world, random).Make(); }
