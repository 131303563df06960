/** @file cKT_Comp_Queries.h What the world asks of the competitions: a country's leagues and cups and their tables. */
#pragma once

#include <cstdint>

#include "cBPC_Filter.h"
#include "BPC_Time.h"
#include "cID.h"

// Flags of a plugged-in competition definition.
constexpr uint32_t KT_PNP_FLAG_LEAGUE = 0x400;
constexpr uint32_t KT_PNP_FLAG_EUROPEAN = 0x4000;

// What the player statistics read of a fixture.
struct cKT_Fixture_Facts {
    cID competition;
    cID home;
    cID away;
    uint32_t result_flags = 0;  // 0x8000 and above: a saved result exists
    KT_GameTime date = 0;       // the fixture's day
};

// One player's entry in a fixture's saved result, with what the result answers about him.
struct cKT_Saved_Player_Entry {
    uint32_t words[3] = {};
    float rating = 0.0f;  // the result's rating of the player
    uint32_t goals = 0;   // statistic 2
    uint32_t yellow_cards = 0;  // statistic 17
    uint32_t red_cards = 0;     // statistic 18
};

struct cKT_Calendar_Entry;

// What a fixture reads of its running competition (the competition system's node at the fixture's index).
struct cKT_Fix_Comp_Facts {
    cID id;          // its own id (KTCORE_TYPEID_PDQCompetition)
    cID definition;  // its plugged-in definition (League or Cup type); none without one
    uint32_t round_type = 0;  // the format code: 1 a league season
    uint32_t play_amount = 0;  // legs of a tie
    uint32_t extra_time = 0;
    uint32_t penalties = 0;
    uint32_t away_goals = 0;
    uint32_t replay_allowed = 0;
    int32_t priority = 50;  // which of two clashing competitions keeps its date
    bool external = false;  // a European competition
    BPC_PackedTime first_date = 0;    // the first date of its calendar
    BPC_PackedTime season_start = 0;  // the start of its current season
    const char* name = "";
};

// What a fixture reads of a plugged-in competition definition.
struct cKT_Fix_Definition_Facts {
    uint32_t flags_a = 0;  // bits 6-13 priority, bit 14 European tournament
    uint32_t flags_b = 0;  // bit 10 league level
    int32_t country = 0;   // country index
    KT_GameTime season_start = 0;
    const char* full_name = "";
};

// The competition system answers through the installed instance; until one is installed this base answers
// as a world without competitions.
class cKT_Comp_Queries {
public:
    cKT_Comp_Queries() = default;
    virtual ~cKT_Comp_Queries() = default;
    cKT_Comp_Queries(const cKT_Comp_Queries&) = delete;
    cKT_Comp_Queries& operator=(const cKT_Comp_Queries&) = delete;

    // The plugged-in leagues of the country (only those whose running competition is in progress when asked)
    // appended while the list has room; returns how many there are.
    virtual int32_t Get_Leagues(cBPC_Filter<cID>* list, cID country, bool only_running);
    virtual int32_t Get_Cups(cBPC_Filter<cID>* list, cID country);
    // True when the ID resolves through the League resolver to a league definition.
    virtual bool Is_League(cID competition);
    // The clubs of the definition's running competition's table in use, in table order, while the list has room;
    // returns how many it holds.
    virtual int32_t Get_Table_Club_IDs(cID definition, cBPC_Filter<cID>* list);
    // 1-based place of the club in that table, -1 when it is not in it.
    virtual int32_t Get_Table_Position(cID definition, cID club);
    // The number of clubs of the definition's running competition.
    virtual int32_t Get_Club_Count(cID definition);
    // The fixed main league of a main country; none for the others.
    virtual cID Get_Main_League(cID country);
    // The flags of the plugged-in competition at an item index; false when there is none.
    virtual bool Get_PnP_Flags(uint16_t index, uint32_t* flags);
    // The flag word of the running competition at an index of the competition system; false for an empty slot.
    virtual bool Get_Competition_Flags(uint16_t index, uint32_t* flags);
    // False when the ID names no fixture.
    virtual bool Get_Fixture(cID fixture, cKT_Fixture_Facts* facts);
    // The player's entry in the side's line-up (0 home, 1 away) of the fixture's saved result; false when the
    // fixture, its result or the entry is missing.
    virtual bool Find_Saved_Player_Entry(cID fixture, int32_t side, cID player, cKT_Saved_Player_Entry* entry);
    // The number of the club's fixtures in the competition.
    virtual int32_t Count_Club_Fixtures(cID club, cID competition);
    // The league's fixtures from today on whose kind flags meet the mask; -1 without a running competition.
    virtual int32_t Count_Fixtures_Left(cID league, uint32_t kind_mask);
    // 2 and 1 for the two ways a club qualifies for a continental competition, anything else when it does not.
    virtual int32_t Is_Club_Qualified_For_Europe(cID club);
    // The club's 1-based place in the entry list of the plugged-in competition at the index; -1 when absent.
    virtual int32_t Get_Entry_Position(int32_t index, cID club);

    // The running competition at an index of the competition system; false for an empty slot.
    virtual bool Get_Fix_Competition(uint16_t index, cKT_Fix_Comp_Facts* facts);
    // The definition of the running competition at an index, as Get_Fix_Competition gives it; false for an empty
    // slot. A fixture asks for it often, so the game answers without filling the whole facts.
    virtual bool Get_Fix_Definition_ID(uint16_t index, cID* definition);
    // A plugged-in definition by its id; false when there is none.
    virtual bool Get_Fix_Definition(cID definition, cKT_Fix_Definition_Facts* facts);
    // Another calendar entry of the competition for a fixture between the two clubs that cannot stay on the
    // entry's day; null (reported) when there is none.
    virtual cKT_Calendar_Entry* Reschedule(uint16_t competition, const cKT_Calendar_Entry* entry, cID club_a,
                                           cID club_b);
    // The competition's calendar entry in a calendar cell; null when none.
    virtual cKT_Calendar_Entry* Find_Calendar_Entry(int32_t day_index, cID competition);
};

class cKT_Core;
extern cKT_Core* KT_Game_Core;
// The installed instance, and the game's own once first asked for; kept by the functions below only.
inline cKT_Comp_Queries* g_KT_Comp_Queries_Installed = nullptr;
inline cKT_Comp_Queries* g_KT_Comp_Queries_Game = nullptr;
// The answer of KT_Comp_Queries when nothing installed is known: the game's (made now) or the empty one.
cKT_Comp_Queries& KT_Comp_Queries_First_Use();
// The installed instance (never null); without one, the running core's competitions, else the empty answers.
// Inline: the fixtures ask it millions of times a season.
inline cKT_Comp_Queries& KT_Comp_Queries() {
    if (g_KT_Comp_Queries_Installed != nullptr) return *g_KT_Comp_Queries_Installed;
    if (KT_Game_Core != nullptr && g_KT_Comp_Queries_Game != nullptr) return *g_KT_Comp_Queries_Game;
    return KT_Comp_Queries_First_Use();
}
// Installs an instance, or the empty answers again with null; the caller keeps ownership.
void KT_Set_Comp_Queries(cKT_Comp_Queries* queries);
