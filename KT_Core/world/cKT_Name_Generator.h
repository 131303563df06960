/** @file cKT_Name_Generator.h Names of new people drawn from the names of each country's players, and look-alike surnames. */
#pragma once

#include <cstdint>
#include <vector>

#include "cBPC_String.h"
#include "cID.h"

// What the name pools read of a player.
struct sKT_Name_Source {
    cID nationality;
    int32_t first = 0;  // rows of the players name table
    int32_t last = 0;
    bool keep_marked = false;  // the player's flag 0x20: pooled even when his name row is marked
};

// The players answer through the installed instance; until one is installed this base answers from the
// core's players and countries (none without a core).
class cKT_Name_Players {
public:
    cKT_Name_Players() = default;
    virtual ~cKT_Name_Players() = default;
    cKT_Name_Players(const cKT_Name_Players&) = delete;
    cKT_Name_Players& operator=(const cKT_Name_Players&) = delete;

    // Players (not bots) by nationality: lists[i] gets those of country i in the collection's order, for every i
    // below lists.size(); other nationalities are left out.
    virtual void Get_Players_By_Country(std::vector<std::vector<cID>>& lists);
    // False when the ID is no player.
    virtual bool Get_Name_Source(cID player, sKT_Name_Source* out);
    // Whether the country exists in the country collection.
    virtual bool Country_Exists(cID country);
};

cKT_Name_Players& KT_Name_Players();
void KT_Set_Name_Players(cKT_Name_Players* players);

class cKT_Name_Generator;
// The core's generator; set by its constructor, cleared by its destructor.
extern cKT_Name_Generator* KT_Name_Generator;

class cKT_Name_Generator {
public:
    static constexpr int32_t GROUP_COUNT = 145;
    static constexpr int32_t POOL_SIZE = 100;
    static constexpr int32_t MIN_NAMES = 50;  // a country needs more than this many of each
    static constexpr int32_t MAX_NAME_LENGTH = 10;
    static constexpr int32_t MAX_PLAYERS = 2500;

    cKT_Name_Generator();
    ~cKT_Name_Generator();
    cKT_Name_Generator(const cKT_Name_Generator&) = delete;
    cKT_Name_Generator& operator=(const cKT_Name_Generator&) = delete;

    // Frees the pools.
    void Reset();
    // Builds the pools from the players of every country.
    int32_t Initialise();
    void Add_Person(cID player);
    // A country with full pools from the game's generator; none when no country qualifies.
    cID Random_Country();
    // A players-table row whose first name (surname) to use; 0 when no country has pools.
    int32_t Random_Firstname(cID country, int32_t seed);
    int32_t Random_Lastname(cID country, int32_t seed);
    bool Country_Has_Pools(cID country) const;
    // Alters a name in place into a look-alike.
    static void Alter_Name(cBPC_String& name);

    int32_t Get_First_Count(int32_t group) const;
    int32_t Get_Last_Count(int32_t group) const;
    int32_t Get_Country_Count() const { return static_cast<int32_t>(countries.size()); }

private:
    // A pooled name's text, NUL-padded to two words: names are at most MAX_NAME_LENGTH bytes, so two texts are
    // the same exactly when their keys are.
    struct Name_Key {
        uint64_t words[2] = {0, 0};
        bool operator==(const Name_Key&) const = default;
    };
    struct Group {
        int32_t first_count = 0;
        std::vector<uint32_t> first_names;
        std::vector<Name_Key> first_keys;  // one per pooled name, grown as they come
        int32_t last_count = 0;
        std::vector<uint32_t> last_names;
        std::vector<Name_Key> last_keys;
    };
    static_assert(MAX_NAME_LENGTH <= static_cast<int32_t>(sizeof(Name_Key::words)));
    static void Pool_Name(std::vector<uint32_t>& pool, std::vector<Name_Key>& keys, int32_t& count, int32_t row,
                          int32_t column);
    const Group* Group_Of(cID country) const;
    // The country itself when it has pools, else a random one (null when there is none).
    const Group* Pools_For(cID country);
    int32_t Draw(const std::vector<uint32_t>& pool, int32_t count, int32_t seed) const;

    std::vector<Group> groups;
    std::vector<cID> countries;
};
