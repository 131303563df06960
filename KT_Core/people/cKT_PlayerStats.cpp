/** @file cKT_PlayerStats.cpp A player's season statistics, one packed entry per kind of competition. */
#include "cKT_PlayerStats.h"

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "cKT_Club_Queries.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Match_Queries.h"

namespace {

// The entries a kind reads, one bit per entry.
uint32_t Kind_Mask(int32_t kind) {
    // The composite kinds read several entries at once: 0x0E is binary 1110, so KT_STATS_DOMESTIC
    // covers entries 1, 2 and 3. Even KT_STATS_ALL, 0x3E, starts at bit 1 and so leaves entry 0
    // out.
    switch (kind) {
    case KT_STATS_EUROPE_BOTH: return 0x30u;
    case KT_STATS_CUPS: return 0x0Cu;
    case KT_STATS_DOMESTIC: return 0x0Eu;
    case KT_STATS_ALL: return 0x3Eu;
    // A plain kind selects its own entry. Anything out of range gives an empty mask, so sums over
    // it come to 0 and Clear touches no entry.
    default: return kind >= 0 && kind < cKT_PlayerStats::KIND_COUNT ? 1u << kind : 0u;
    }
}

bool Is_Competition_Type(cID id) {
    return id.GetItemIndex() != 0 &&
           (id.GetTypeIndex() == KTCORE_TYPEID_League || id.GetTypeIndex() == KTCORE_TYPEID_Cup);
}

// The statistics kind of a competition ID through its plugged-in definition; -1 when it names none.
int32_t Competition_Kind(cID competition) {
    uint32_t flags = 0;
    if (competition.GetItemIndex() == 0 ||
        !KT_Comp_Queries().Get_PnP_Flags(competition.GetItemIndex(), &flags))
        return -1;
    return KT_Stats_Kind_Of(flags, competition.GetItemIndex());
}

}  // namespace

// The order of the tests matters: the league flag wins over the European one, and the index counts
// only after that. Index 31 is KT_STATS_EUROPE_31 with the European flag but a plain KT_STATS_CUP
// without it.
int32_t KT_Stats_Kind_Of(uint32_t pnp_flags, uint16_t index) {
    if (pnp_flags & KT_PNP_FLAG_LEAGUE) return KT_STATS_LEAGUE;
    if (pnp_flags & KT_PNP_FLAG_EUROPEAN) {
        if (index == 31) return KT_STATS_EUROPE_31;
        if (index == 32) return KT_STATS_EUROPE_32;
        return KT_STATS_EUROPEAN;
    }
    return index == 30 || index == 64 || index == 66 ? KT_STATS_CUP_SPECIAL : KT_STATS_CUP;
}

// A league or cup ID with a known definition overrides the kind passed in; otherwise that kind
// stands. Asking for KT_STATS_ALL with a cup's ID therefore reads just the one entry that cup
// belongs to.
int32_t cKT_PlayerStats::Resolve_Kind(int32_t kind, cID competition) const {
    if (Is_Competition_Type(competition)) {
        const int32_t own = Competition_Kind(competition);
        if (own >= 0) return own;
    }
    return kind;
}

uint32_t cKT_PlayerStats::Sum_All_Appearances() const {
    uint32_t total = 0;
    for (int32_t k = KT_STATS_LEAGUE; k <= KT_STATS_EUROPE_32; ++k) total += KT_Read_Field(entries[k].words, APPEARANCES);
    return total;
}

uint32_t cKT_PlayerStats::Read(int32_t kind, Field field) const {
    if (kind < 0 || kind >= KIND_COUNT) return 0;
    return KT_Read_Field(entries[kind].words, field);
}

// A kind out of range is dropped silently, and a composite kind is not spread over its entries.
// The test at the end compares words, not fields, so changing another field that shares the word
// with APPEARANCES also triggers a recount.
void cKT_PlayerStats::Add(int32_t kind, Field field, uint32_t amount) {
    if (kind < 0 || kind >= KIND_COUNT) return;
    // The sum is cut to the field, so a carry never reaches the neighbour.
    KT_Write_Field(entries[kind].words, field, KT_Read_Field(entries[kind].words, field) + amount);
    // Recounted rather than added: the field wraps within its width.
    if (field.word == APPEARANCES.word) Recount_Appearances();
}

// Adds the field over each entry in the mask. With KT_STATS_CUPS the mask is 0x0C, so the result
// is entry 2 plus entry 3.
uint32_t cKT_PlayerStats::Sum(int32_t kind, cID competition, Field field) const {
    const uint32_t mask = Kind_Mask(Resolve_Kind(kind, competition));
    uint32_t total = 0;
    for (int32_t k = 0; k < KIND_COUNT; ++k)
        if (mask & (1u << k)) total += Read(k, field);
    return total;
}

uint32_t cKT_PlayerStats::Get_Appearances(int32_t kind, cID competition) const {
    return Sum(kind, competition, APPEARANCES);
}
uint32_t cKT_PlayerStats::Get_Stat_Total(int32_t kind, cID competition) const { return Sum(kind, competition, POINTS); }
uint32_t cKT_PlayerStats::Get_Red_Cards(int32_t kind, cID competition) const {
    return Sum(kind, competition, RED_CARDS);
}
uint32_t cKT_PlayerStats::Get_Yellow_Cards(int32_t kind, cID competition) const {
    return Sum(kind, competition, YELLOW_CARDS);
}
uint32_t cKT_PlayerStats::Get_Goals(int32_t kind, cID competition) const { return Sum(kind, competition, GOALS); }
uint32_t cKT_PlayerStats::Get_Shots_On_Target(int32_t kind, cID competition) const {
    return Sum(kind, competition, SHOTS_ON_TARGET);
}
uint32_t cKT_PlayerStats::Get_Shots_Off_Target(int32_t kind, cID competition) const {
    return Sum(kind, competition, SHOTS_OFF_TARGET);
}
uint32_t cKT_PlayerStats::Get_Shots(int32_t kind, cID competition) const {
    return Get_Shots_On_Target(kind, competition) + Get_Shots_Off_Target(kind, competition);
}
uint32_t cKT_PlayerStats::Get_Rating_Sum(int32_t kind, cID competition) const {
    return Sum(kind, competition, RATING_SUM);
}

float cKT_PlayerStats::Get_Performance_Total(int32_t kind, cID competition) const {
    const uint32_t mask = Kind_Mask(Resolve_Kind(kind, competition));
    float total = 0.0f;
    for (int32_t k = 0; k < KIND_COUNT; ++k)
        if (mask & (1u << k)) total += entries[k].performance;
    return total;
}

// RATING_SUM holds ratings already divided by 10, and the factor here restores the scale. Ratings
// of 68 and 75 are stored as 6 + 7 = 13, and 13 * 10 / 2 gives 65; dividing before multiplying
// would give 60.
uint32_t cKT_PlayerStats::Get_Average_Rating(int32_t kind, cID competition) const {
    const uint32_t appearances = Get_Appearances(kind, competition);
    return appearances == 0 ? 0 : Get_Rating_Sum(kind, competition) * 10u / appearances;
}

// With no appearances the total is returned undivided, unlike the average rating, which is then 0.
float cKT_PlayerStats::Get_Average_Performance(int32_t kind, cID competition) const {
    const uint32_t appearances = Get_Appearances(kind, competition);
    const float total = Get_Performance_Total(kind, competition);
    return appearances == 0 ? total : total / static_cast<float>(appearances);
}

// The threshold must be exceeded, so a league needs 16 appearances and any other kind 7. There is
// no kind to fall back on here: an ID that names no known competition gives 0.
int32_t cKT_PlayerStats::Is_Regular(cID competition) const {
    if (!Is_Competition_Type(competition)) return 0;
    const int32_t kind = Competition_Kind(competition);
    if (kind < 0) return 0;
    const uint32_t needed = kind == KT_STATS_LEAGUE ? 15u : 6u;
    return Read(kind, APPEARANCES) > needed ? 1 : 0;
}

void cKT_PlayerStats::Clear(int32_t kind, cID competition) {
    const uint32_t mask = Kind_Mask(Resolve_Kind(kind, competition));
    for (int32_t k = 0; k < KIND_COUNT; ++k)
        if (mask & (1u << k)) entries[k] = Entry{};
    // One recount after the loop is enough, as the total depends on the entries as a whole.
    Recount_Appearances();
}

void cKT_PlayerStats::Clear_All() {
    for (Entry& entry : entries) entry = Entry{};
    all_appearances = 0;
}

// Statistics survive a move only where both clubs share the competition: with the same league but
// a different cup_1, the league entry stays and the KT_STATS_CUP entry is emptied. If either ID is
// not a club or its facts can't be read, nothing can be compared and everything under KT_STATS_ALL
// goes.
void cKT_PlayerStats::Reset_For_Move(cID old_club, cID new_club) {
    cKT_Club_Player_Facts from;
    cKT_Club_Player_Facts to;
    if (old_club.GetTypeIndex() != KTCORE_TYPEID_Club || new_club.GetTypeIndex() != KTCORE_TYPEID_Club ||
        !KT_Club_Queries().Get_Player_Facts(old_club, &from) || !KT_Club_Queries().Get_Player_Facts(new_club, &to)) {
        Clear(KT_STATS_ALL, cID());
        return;
    }
    if (from.league != to.league) Clear(KT_STATS_LEAGUE, cID());
    if (from.cup_1 != to.cup_1) Clear(KT_STATS_CUP, cID());
    if (from.cup_2 != to.cup_2) Clear(KT_STATS_CUP_SPECIAL, cID());
    if (from.competition != to.competition) Clear(KT_STATS_EUROPE_BOTH, cID());
}

// Separate from the adding, so one lookup can serve many players of the same fixture. An unknown
// competition leaves kind at -1, which Add_Quick_Result turns down.
cKT_PlayerStats::Quick_Fixture cKT_PlayerStats::Find_Quick_Fixture(cID fixture) {
    Quick_Fixture found;
    cKT_Fixture_Facts facts;
    if (!KT_Comp_Queries().Get_Fixture(fixture, &facts)) return found;
    found.kind = Competition_Kind(facts.competition);
    found.home = facts.home;
    return found;
}

int32_t cKT_PlayerStats::Add_Quick_Result(cID fixture, cID player, cID club, const KT_Quick_Result_Entry* entry) {
    if (entry == nullptr || player.GetItemIndex() == 0) return 0;
    return Add_Quick_Result(Find_Quick_Fixture(fixture), player, club, entry);
}

// Returns 0 when the input is refused and 1 when the entry was dealt with, even if it added
// nothing. The null and player checks are repeated because callers can reach this overload
// directly.
int32_t cKT_PlayerStats::Add_Quick_Result(const Quick_Fixture& fixture, cID player, cID club,
                                          const KT_Quick_Result_Entry* entry) {
    if (entry == nullptr || player.GetItemIndex() == 0) return 0;
    const int32_t kind = fixture.kind;
    if (kind < 0 || kind >= KIND_COUNT) return 0;
    const uint32_t* w = entry->words;
    if (BPC_Bits(w[1], 0, 8) == 0) return 1;

    // Every match of every player is added here: the fields are added in place, each cut to its width.
    uint32_t* const words = entries[kind].words;
    // This bypasses Add and its recount, so the recount has to be called by hand once APPEARANCES
    // has changed. The later adds leave that field alone.
    const auto add = [words](Field field, uint32_t amount) {
        KT_Write_Field(words, field, KT_Read_Field(words, field) + amount);
    };
    add(APPEARANCES, 1);
    Recount_Appearances();
    add(POINTS, BPC_Bits(w[1], 8, 7));
    // The division drops the remainder for each match before summing, so a rating of 68 adds 6.
    add(RATING_SUM, BPC_Bits(w[0], 14, 7) / 10);
    float performance = 0.0f;
    // If the lookup fails the match still counts as an appearance, but performance stays as it
    // was.
    if (KT_Match_Queries().Get_Quick_Performance(player, club == fixture.home ? 1 : 0, &performance))
        entries[kind].performance += performance;
    add(RED_CARDS, BPC_Bits(w[3], 3, 3));
    add(YELLOW_CARDS, BPC_Bits(w[2], 29, 2));
    add(GOALS, BPC_Bits(w[2], 22, 4));
    // The five bits at 22 count all shots, those on target included: 7 shots with 3 on target add
    // 3 and 4.
    const uint32_t on_target = BPC_Bits(w[1], 27, 5);
    add(SHOTS_ON_TARGET, on_target);
    add(SHOTS_OFF_TARGET, BPC_Bits(w[1], 22, 5) - on_target);
    return 1;
}

int32_t cKT_PlayerStats::Add_Match_Result(cID player, cID club, cID fixture) {
    if (player.GetItemIndex() == 0 || club.GetItemIndex() == 0) return 0;
    cKT_Fixture_Facts facts;
    // Only a fixture whose result_flags reach 0x8000 is counted; 0x7FFF is still refused.
    if (!KT_Comp_Queries().Get_Fixture(fixture, &facts) || facts.result_flags < 0x8000u) return 0;
    // Here 0 is home and 1 is away, the reverse of the flag passed to Get_Quick_Performance. A
    // club that played on neither side is refused.
    int32_t side = 0;
    if (facts.home == club)
        side = 0;
    else if (facts.away == club)
        side = 1;
    else
        return 0;
    const int32_t kind = Competition_Kind(facts.competition);
    if (kind < 0) return 0;
    cKT_Saved_Player_Entry found;
    // A player on neither line-up did not play.
    if (!KT_Comp_Queries().Find_Saved_Player_Entry(fixture, side, player, &found)) return 1;
    if (BPC_Bits(found.words[1], 21, 7) == 0) return 1;

    Add(kind, APPEARANCES, 1);
    Add(kind, POINTS, BPC_Bits(found.words[1], 0, 5));
    Add(kind, RATING_SUM, BPC_Bits(found.words[2], 0, 7) / 10);
    // Performance is a float kept outside the packed words, so it is added directly and not
    // through Add.
    entries[kind].performance += found.rating;
    Add(kind, RED_CARDS, found.red_cards);
    Add(kind, YELLOW_CARDS, found.yellow_cards);
    Add(kind, GOALS, found.goals);
    // The 11-bit index can name records past the library's end: those read as no shots.
    const uint32_t index = BPC_Bits(found.words[0], 17, 11);
    uint32_t record = 0;
    if (index < KT_PLAYER_LIBRARY_SIZE && KT_Match_Queries().Get_Shot_Record(index, &record)) {
        // The low four bits count all shots and the next four those on target: a record ending in
        // 0x37 gives 3 on target and 7 - 3 = 4 off.
        const uint32_t on_target = BPC_Bits(record, 4, 4);
        Add(kind, SHOTS_ON_TARGET, on_target);
        Add(kind, SHOTS_OFF_TARGET, BPC_Bits(record, 0, 4) - on_target);
    }
    return 1;
}

// Each entry takes two words and a float at offsets 0, 4 and 8. The appearance total is not
// written, since it follows from the entries.
void cKT_PlayerStats::Encode(uint8_t out[RECORD_SIZE]) const {
    for (int32_t k = 0; k < KIND_COUNT; ++k) {
        uint8_t* p = out + k * ENTRY_SIZE;
        BPC_PutU32(p, entries[k].words[0]);
        BPC_PutU32(p + 4, entries[k].words[1]);
        BPC_PutF32(p + 8, entries[k].performance);
    }
}

void cKT_PlayerStats::Decode(const uint8_t in[RECORD_SIZE]) {
    // Every bit of both words is some field's, so any stored words are well-formed.
    for (int32_t k = 0; k < KIND_COUNT; ++k) {
        const uint8_t* p = in + k * ENTRY_SIZE;
        entries[k].words[0] = BPC_GetU32(p);
        entries[k].words[1] = BPC_GetU32(p + 4);
        entries[k].performance = BPC_GetF32(p + 8);
    }
    // The total is not in the record, so it must be rebuilt once all entries are loaded.
    Recount_Appearances();
}
