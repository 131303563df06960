/** @file cKT_Name_Generator.cpp Name pools per country built from its players, random names, look-alike surnames. */
#include "cKT_Name_Generator.h"

#include <cstring>
#include <string>

#include "BPC_Random.h"
#include "BPC_TypeIDs.h"
#include "cBPC_CharMap.h"
#include "cBPC_MSA.h"
#include "kt_core.h"

// Builds pools of first names and surnames for each country from its players, then draws random
// names from them. Initialise sizes the pools, gets every country's players in one pass, adds them
// one by one and lists the countries with enough names. The pools hold row numbers of the players
// name table, not texts, so callers look the text up themselves. Drawing uses the country's own
// pools or falls back to a listed country at random. Alter_Name stands apart and only rewrites the
// string it is given.
cKT_Name_Generator* KT_Name_Generator = nullptr;

namespace {
constexpr int32_t NAME_GENERATOR_FIRST_NAME_COLUMN = 12;
constexpr int32_t NAME_GENERATOR_LAST_NAME_COLUMN = 16;
constexpr int32_t MARK_COLUMN = 20;

cKT_Name_Players* Name_Generator_Installed = nullptr;

const char* Name_Generator_Name_Text(int32_t row, int32_t column) {
    const cBPC_MSA_Persons& table = BPC_MSA_Players();
    const cBPC_MSA_PersonRecord* record = table.GetRecord(row);
    return table.GetString(record != nullptr ? record->U32At(column) : UINT32_MAX);
}

bool Marked(int32_t row) {
    const cBPC_MSA_PersonRecord* record = BPC_MSA_Players().GetRecord(row);
    return record != nullptr && record->U16At(MARK_COLUMN) != 0;
}

}  // namespace

// Appends the row when the pool has room and holds no name of the same text.
void cKT_Name_Generator::Pool_Name(std::vector<uint32_t>& pool, std::vector<Name_Key>& keys, int32_t& count,
                                   int32_t row, int32_t column) {
    // A full pool takes no more names, so the players who come first in a country's list decide
    // its contents.
    if (count >= POOL_SIZE) return;
    const char* text = Name_Generator_Name_Text(row, column);
    const size_t length = std::strlen(text);
    // Empty names and names over 10 bytes are left out. The upper limit also keeps the copy below
    // inside the 16-byte key.
    if (length < 1 || length > static_cast<size_t>(MAX_NAME_LENGTH)) return;
    // The pool's texts are kept as keys: a country's thousands of players are each checked against its names.
    Name_Key key;
    std::memcpy(key.words, text, length);
    for (const Name_Key& pooled : keys)
        if (pooled == key) return;
    keys.push_back(key);
    // The pool already has its full size, so names are written by index, and count marks where the
    // used part ends.
    pool[static_cast<size_t>(count++)] = static_cast<uint32_t>(row);
}

// Until something is installed, or after null is set, a shared base instance answers, so callers
// need no null check.
cKT_Name_Players& KT_Name_Players() {
    static cKT_Name_Players none;
    return Name_Generator_Installed != nullptr ? *Name_Generator_Installed : none;
}
// The pointer is kept without taking ownership: the object must outlive its use here, or be
// replaced by null before it goes.
void KT_Set_Name_Players(cKT_Name_Players* players) { Name_Generator_Installed = players; }

void cKT_Name_Players::Get_Players_By_Country(std::vector<std::vector<cID>>& lists) {
    for (std::vector<cID>& list : lists) list.clear();
    if (KT_Game_Core == nullptr) return;
    // One walk for every country: each player is of one nationality.
    const cKT_Players& players = KT_Game_Core->players;
    for (int32_t line = 1; line < players.GetCapacity(); ++line) {
        const cKT_Player* player = players.Item_At(line);
        if (player == nullptr) continue;
        const cID nationality = player->Get_Nationality_ID();
        // The index is checked against the caller's list count before it is used below, so a
        // nationality beyond the lists is skipped.
        if (nationality.GetTypeIndex() != KTCORE_TYPEID_Country || nationality.GetItemIndex() >= lists.size()) continue;
        if (Is_Player_Of_Nationality(nationality, player) == 1)
            lists[nationality.GetItemIndex()].push_back(player->Get_Person_ID());
    }
}
bool cKT_Name_Players::Get_Name_Source(cID id, sKT_Name_Source* out) {
    if (KT_Game_Core == nullptr || out == nullptr || id.GetTypeIndex() != KTCORE_TYPEID_Player) return false;
    const cKT_Player* player = KT_Game_Core->players.Item_At(id.GetItemIndex());
    if (player == nullptr) return false;
    out->nationality = player->Get_Nationality_ID();
    // A player read from players.bin keeps his names in the name-table row of his own index.
    const int32_t own_row = id.GetItemIndex();
    // Each name falls back separately. Player 812 with a first name of 0 and a surname of 40 gives
    // rows 812 and 40.
    out->first = player->Get_Firstname() != 0 ? player->Get_Firstname() : own_row;
    out->last = player->Get_Lastname() != 0 ? player->Get_Lastname() : own_row;
    out->keep_marked = player->Is_Bot();  // status flag 0x20
    return true;
}
bool cKT_Name_Players::Country_Exists(cID country) {
    return KT_Game_Core != nullptr && KT_Game_Core->countries.Item_At(country.GetItemIndex()) != nullptr;
}

cKT_Name_Generator::cKT_Name_Generator() { KT_Name_Generator = this; }

cKT_Name_Generator::~cKT_Name_Generator() {
    if (KT_Name_Generator == this) KT_Name_Generator = nullptr;
}

// With no groups left, Add_Person does nothing and the name draws return 0 until Initialise runs
// again.
void cKT_Name_Generator::Reset() {
    groups.clear();
    groups.shrink_to_fit();
    countries.clear();
}

int32_t cKT_Name_Generator::Initialise() {
    Reset();
    groups.resize(GROUP_COUNT);
    for (Group& g : groups) {
        // Every pool starts at its full 100 entries because Pool_Name writes by index and does not
        // grow it.
        g.first_names.assign(POOL_SIZE, 0);
        g.last_names.assign(POOL_SIZE, 0);
    }
    cKT_Name_Players& players = KT_Name_Players();
    std::vector<std::vector<cID>> lists(GROUP_COUNT);
    players.Get_Players_By_Country(lists);
    for (uint16_t i = 1; i < GROUP_COUNT; ++i) {
        const cID country(KTCORE_TYPEID_Country, i);
        if (!players.Country_Exists(country)) continue;
        std::vector<cID>& list = lists[i];
        // Only the first 2,500 players of a country are considered, which bounds the duplicate
        // checks.
        if (list.size() > static_cast<size_t>(MAX_PLAYERS)) list.resize(MAX_PLAYERS);
        for (cID player : list) Add_Person(player);
    }
    for (uint16_t i = 0; i < GROUP_COUNT; ++i) {
        const Group& g = groups[i];
        // Both pools must exceed 50 names: 51 first names with 50 surnames do not qualify.
        // Country_Has_Pools applies the same test, so the two must change together.
        if (g.first_count > MIN_NAMES && g.last_count > MIN_NAMES) countries.push_back(cID(KTCORE_TYPEID_Country, i));
    }
    return 1;
}

void cKT_Name_Generator::Add_Person(cID player) {
    if (player.GetTypeIndex() != KTCORE_TYPEID_Player || groups.empty()) return;
    sKT_Name_Source source;
    if (!KT_Name_Players().Get_Name_Source(player, &source)) return;
    // Nationalities past the last group have no pools.
    const uint16_t group = source.nationality.GetItemIndex();
    if (group >= GROUP_COUNT) return;
    // The mark on the first-name row decides for both names, even when the surname comes from
    // another row.
    if (!source.keep_marked && Marked(source.first)) return;
    Group& g = groups[group];
    Pool_Name(g.first_names, g.first_keys, g.first_count, source.first, NAME_GENERATOR_FIRST_NAME_COLUMN);
    Pool_Name(g.last_names, g.last_keys, g.last_count, source.last, NAME_GENERATOR_LAST_NAME_COLUMN);
}

cID cKT_Name_Generator::Random_Country() {
    // The early return also keeps the modulo below from dividing by zero.
    if (countries.empty()) return cID();
    // The unsigned cast keeps the remainder, and so the index, from being negative.
    const uint32_t r = static_cast<uint32_t>(Random_Next());
    return countries[r % countries.size()];
}

const cKT_Name_Generator::Group* cKT_Name_Generator::Group_Of(cID country) const {
    if (country.GetTypeIndex() != KTCORE_TYPEID_Country || country.GetItemIndex() >= groups.size()) return nullptr;
    return &groups[country.GetItemIndex()];
}

bool cKT_Name_Generator::Country_Has_Pools(cID country) const {
    const Group* g = Group_Of(country);
    return g != nullptr && g->first_count > MIN_NAMES && g->last_count > MIN_NAMES;
}

// The fallback takes a number from the game's generator even when the caller gave a seed, so a
// country without pools also moves that stream on.
const cKT_Name_Generator::Group* cKT_Name_Generator::Pools_For(cID country) {
    if (Country_Has_Pools(country)) return Group_Of(country);
    return Group_Of(Random_Country());
}

int32_t cKT_Name_Generator::Draw(const std::vector<uint32_t>& pool, int32_t count, int32_t seed) const {
    if (count <= 0) return 0;
    // The seed is raised by one and kept within 31 bits, with unsigned arithmetic so that the
    // largest value wraps without signed overflow: 7 becomes 8 and 0x7FFFFFFF becomes 0. A seed of
    // -1 would also become 0 and is set to 1 instead, so it draws like seed 0.
    int32_t s = seed == -1 ? 1 : static_cast<int32_t>((static_cast<uint32_t>(seed) + 1u) & 0x7FFFFFFFu);
    // The generator works on the local copy, so the caller's seed stays as it was.
    const uint32_t x = static_cast<uint32_t>(Random_Next_Seed(&s));
    // The remainder is taken by count, not by the pool's size, because the entries past count are
    // unused zeros.
    return static_cast<int32_t>(pool[x % static_cast<uint32_t>(count)]);
}

int32_t cKT_Name_Generator::Random_Firstname(cID country, int32_t seed) {
    const Group* g = Pools_For(country);
    return g != nullptr ? Draw(g->first_names, g->first_count, seed) : 0;
}

int32_t cKT_Name_Generator::Random_Lastname(cID country, int32_t seed) {
    const Group* g = Pools_For(country);
    return g != nullptr ? Draw(g->last_names, g->last_count, seed) : 0;
}

int32_t cKT_Name_Generator::Get_First_Count(int32_t group) const {
    return group >= 0 && static_cast<size_t>(group) < groups.size() ? groups[static_cast<size_t>(group)].first_count : 0;
}

int32_t cKT_Name_Generator::Get_Last_Count(int32_t group) const {
    return group >= 0 && static_cast<size_t>(group) < groups.size() ? groups[static_cast<size_t>(group)].last_count : 0;
}

// Lower-cases a copy, applies the first letter pair found or else the first single vowel found,
// and restores capitals. "Moore" becomes "Meere" through the first pair; "Banks" has no pair and
// becomes "Bonks". A name with neither is still trimmed and recapitalised.
void cKT_Name_Generator::Alter_Name(cBPC_String& name) {
    name.TrimLeft();
    name.TrimRight();
    if (name.IsEmpty()) return;
    cBPC_String work(name);
    work.MakeLower(true);
    static constexpr const char* PAIRS[][2] = {{"oo", "ee"}, {"ee", "oo"}, {"ou", "au"}, {"ei", "ee"},
                                               {"ie", "y"},  {"ii", "aa"}, {"uu", "ou"}};
    static constexpr char LETTERS[][2] = {{'a', 'o'}, {'e', 'i'}, {'i', 'e'}, {'o', 'a'}, {'u', 'a'}};
    bool changed = false;
    for (const auto& pair : PAIRS) {
        if (work.ReplaceAll(pair[0], pair[1]) > 0) {
            changed = true;
            // Stopping at the first hit matters because the next pair can undo it: "oo" turned
            // into "ee" would be turned straight back.
            break;
        }
    }
    for (size_t i = 0; !changed && i < sizeof LETTERS / sizeof LETTERS[0]; ++i) changed = work.ReplaceChar(LETTERS[i][0], LETTERS[i][1]);
    std::string text(work.c_str());
    // Every word gets a capital, whatever the input had: "van Hooft" becomes "Van Heeft".
    for (size_t i = 0; i < text.size(); ++i)
        if (i == 0 || text[i - 1] == ' ') text[i] = cBPC_CharMap::UpperChar(text[i]);
    name.Set(text.c_str());
}
