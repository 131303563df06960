/** @file KT_WorldFakes.h Competitions, clubs and users behind the world's query seams, set up by each test. */
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "BPC_TypeIDs.h"
#include "cKT_Club_Queries.h"
#include "cKT_Comp_Queries.h"

namespace world_test {

// Stands in for the game's competitions and clubs with maps that a test fills, so code using the
// query seams runs without the real systems. The ID helpers build the keys, and Comp builds a
// competition for cFakeComps. Queries look up the maps and give a neutral answer when nothing is
// found, while requests for action on clubs and users are mostly just recorded for the test to
// check. Some maps are keyed by item index and others by full ID value, so each must be filled
// with the matching key.
inline cID League(uint16_t index) { return cID(KTCORE_TYPEID_League, index); }
inline cID Cup(uint16_t index) { return cID(KTCORE_TYPEID_Cup, index); }
inline cID Club(uint16_t index) { return cID(KTCORE_TYPEID_Club, index); }
inline cID CountryID(uint16_t index) { return cID(KTCORE_TYPEID_Country, index); }

// Holds competitions by definition index, with separate maps for fixtures, flags and counts. These
// maps are not derived from one another: adding a fixture, for instance, does not change a club's
// fixture count.
class cFakeComps : public cKT_Comp_Queries {
public:
    // By default a running league with an empty table. The order of the table is what decides a
    // club's position.
    struct Competition {
        cID country;
        bool cup = false;
        bool running = true;
        std::vector<cID> table;  // in table order
    };

    // Notes the call and its flag before filling the list. Get_Cups does not go through here, so
    // league_calls counts league queries alone.
    int32_t Get_Leagues(cBPC_Filter<cID>* list, cID country, bool only_running) override {
        ++league_calls;
        last_only_running = only_running;
        return Fill(list, country, false, only_running);
    }
    // Passes false for only_running, so cups that are not running are listed too.
    int32_t Get_Cups(cBPC_Filter<cID>* list, cID country) override { return Fill(list, country, true, false); }
    // Looks at the item index and not the ID's type. League(5) and Cup(5) therefore reach the same
    // definition, and a test must give leagues and cups different indices.
    bool Is_League(cID competition) override {
        auto it = definitions.find(competition.GetItemIndex());
        return it != definitions.end() && !it->second.cup;
    }
    // Adds the clubs in table order and returns the list's own count, not the table's size. An
    // unknown definition returns 0 and leaves the list alone.
    int32_t Get_Table_Club_IDs(cID definition, cBPC_Filter<cID>* list) override {
        auto it = definitions.find(definition.GetItemIndex());
        if (it == definitions.end()) return 0;
        for (cID club : it->second.table) list->Add(club);
        return list->GetCount();
    }
    // Positions start at 1: a club at place 2 in the vector is third. A club outside the table and
    // an unknown definition both give -1.
    int32_t Get_Table_Position(cID definition, cID club) override {
        auto it = definitions.find(definition.GetItemIndex());
        if (it == definitions.end()) return -1;
        for (size_t i = 0; i < it->second.table.size(); ++i)
            if (it->second.table[i] == club) return static_cast<int32_t>(i) + 1;
        return -1;
    }
    // A table of 20 with extra_clubs at 4 gives 24. The extra applies to every known definition
    // but not to an unknown one, which gives 0.
    int32_t Get_Club_Count(cID definition) override {
        auto it = definitions.find(definition.GetItemIndex());
        return it == definitions.end() ? 0 : static_cast<int32_t>(it->second.table.size()) + extra_clubs;
    }
    cID Get_Main_League(cID country) override {
        auto it = main_leagues.find(country.GetItemIndex());
        return it == main_leagues.end() ? cID() : it->second;
    }
    // On a miss the caller's flags stay unchanged, so the return value must be checked first.
    bool Get_PnP_Flags(uint16_t index, uint32_t* flags) override {
        auto it = pnp_flags.find(index);
        if (it == pnp_flags.end()) return false;
        *flags = it->second;
        return true;
    }
    // Reads a map of its own, so flags set for a plugged-in definition do not show up here under
    // the same index.
    bool Get_Competition_Flags(uint16_t index, uint32_t* flags) override {
        auto it = competition_flags.find(index);
        if (it == competition_flags.end()) return false;
        *flags = it->second;
        return true;
    }
    // Keyed by the full ID value, unlike the competitions, so the index alone will not find a
    // fixture.
    bool Get_Fixture(cID fixture, cKT_Fixture_Facts* facts) override {
        auto it = fixtures.find(fixture.GetValue());
        if (it == fixtures.end()) return false;
        *facts = it->second;
        return true;
    }
    // Fixture, side and player must all match. A player saved on side 0 is not found when side 1
    // is asked for.
    bool Find_Saved_Player_Entry(cID fixture, int32_t side, cID player, cKT_Saved_Player_Entry* entry) override {
        auto it = saved_entries.find({fixture.GetValue(), side, player.GetValue()});
        if (it == saved_entries.end()) return false;
        *entry = it->second;
        return true;
    }
    int32_t Count_Club_Fixtures(cID club, cID competition) override {
        auto it = club_fixtures.find({club.GetValue(), competition.GetValue()});
        return it == club_fixtures.end() ? 0 : it->second;
    }
    // The mask is recorded even when the league is unknown, and it does not filter the count. An
    // unknown league gives -1, which sets it apart from a league with 0 fixtures left.
    int32_t Count_Fixtures_Left(cID league, uint32_t kind_mask) override {
        fixture_masks.push_back(kind_mask);
        auto it = fixtures_left.find(league.GetValue());
        return it == fixtures_left.end() ? -1 : it->second;
    }
    int32_t Is_Club_Qualified_For_Europe(cID club) override {
        auto it = qualified.find(club.GetValue());
        return it == qualified.end() ? 0 : it->second;
    }
    // Counts from 1 like Get_Table_Position, but searches the entry lists, which are independent
    // of the tables.
    int32_t Get_Entry_Position(int32_t index, cID club) override {
        auto it = entries.find(index);
        if (it == entries.end()) return -1;
        for (size_t i = 0; i < it->second.size(); ++i)
            if (it->second[i] == club) return static_cast<int32_t>(i) + 1;
        return -1;
    }

    std::map<uint16_t, Competition> definitions;  // by definition index
    std::map<std::pair<uint32_t, uint32_t>, int32_t> club_fixtures;  // club, competition: fixture count
    std::map<uint16_t, cID> main_leagues;        // by country index
    std::map<uint16_t, uint32_t> pnp_flags;  // plugged-in definitions by item index
    std::map<uint16_t, uint32_t> competition_flags;  // running competitions by index
    std::map<uint32_t, cKT_Fixture_Facts> fixtures;  // by fixture ID
    std::map<std::tuple<uint32_t, int32_t, uint32_t>, cKT_Saved_Player_Entry> saved_entries;  // fixture, side, player
    std::map<uint32_t, int32_t> fixtures_left;  // by league ID
    std::vector<uint32_t> fixture_masks;        // the kind masks asked for
    std::map<uint32_t, int32_t> qualified;      // by club ID
    std::map<int32_t, std::vector<cID>> entries;  // entry lists by plugged-in index
    int32_t extra_clubs = 0;  // clubs a competition counts beyond its table
    int32_t league_calls = 0;
    bool last_only_running = false;

private:
    // Walks the map in rising index order, so the result does not depend on the order in which a
    // test added competitions. A null list is allowed and gives just the count. Each ID gets its
    // type from cups, since the map holds only the index.
    int32_t Fill(cBPC_Filter<cID>* list, cID country, bool cups, bool only_running) {
        int32_t count = 0;
        for (const auto& [index, comp] : definitions) {
            if (comp.country != country || comp.cup != cups || (only_running && !comp.running)) continue;
            ++count;
            if (list != nullptr) list->Add(cups ? Cup(index) : League(index));
        }
        return count;
    }
};

// The result has no index of its own; its key in definitions supplies it. With definitions[4] =
// Comp(CountryID(1), true), Get_Cups for country 1 lists Cup(4).
inline cFakeComps::Competition Comp(cID country, bool cup = false, bool running = true, std::vector<cID> table = {}) {
    cFakeComps::Competition comp;
    comp.country = country;
    comp.cup = cup;
    comp.running = running;
    comp.table = std::move(table);
    return comp;
}

// Keeps clubs by item index and the current user beside them. Queries read this state, while
// requests such as sacking a user or changing a squad go into vectors. The exceptions that feed
// later answers are the club user lists and the pending appointment.
class cFakeClubs : public cKT_Club_Queries {
public:
    // Inside cFakeClubs this name hides the ID helper Club, which is why the helper is called
    // there with its namespace.
    struct Club {
        cID country;
        cID competition;
        // Groups run from 1 to 5 and index the array directly, so element 0 is not used.
        float strength[6] = {};
        KT_GameTime dates[4] = {};
        cKT_Club_Job_Facts job;
        cKT_Club_Player_Facts player_facts;
        std::set<uint32_t> lineup;  // players among the starters or on the bench, in every competition
        cKT_Character* physio = nullptr;
        bool medical_centre = false;
        float medical_effect = 0.0f;
        uint32_t manager_salary = 0;  // what the club pays any manager
        std::vector<cID> squad;
        bool has_chairman = false;
        cKT_Chairman_Facts chairman;
        cKT_Club_User_List users;
    };

    // Gives the clubs in rising index order, as the map is sorted by key.
    void Get_Club_IDs(std::vector<cID>& out) override {
        out.clear();
        for (const auto& [index, club] : clubs) out.push_back(world_test::Club(index));
    }
    cID Get_Club_Country(cID id) override { return Find(id) ? Find(id)->country : cID(); }
    cID Get_Club_Competition(cID id) override { return Find(id) ? Find(id)->competition : cID(); }
    // The range check comes before the array access, so a group such as 0 or 6 reads 0.0f.
    float Get_Group_Strength(cID id, int32_t group) override {
        return Find(id) && group >= 1 && group <= 5 ? Find(id)->strength[group] : 0.0f;
    }
    // Writes all four dates even for an unknown club, as zeros, whereas the facts queries leave
    // their output untouched on a miss.
    bool Get_Season_Dates(cID id, KT_GameTime dates[4]) override {
        const Club* club = Find(id);
        for (int32_t i = 0; i < 4; ++i) dates[i] = club ? club->dates[i] : 0;
        return club != nullptr;
    }
    bool Get_Job_Facts(cID id, cKT_Club_Job_Facts* facts) override {
        const Club* club = Find(id);
        if (club == nullptr) return false;
        *facts = club->job;
        return true;
    }
    bool Get_Current_User(cKT_User_Facts* out) override {
        if (!has_user) return false;
        *out = user;
        return true;
    }
    // Independent of has_user: the country is returned even when there is no current user.
    cID Get_User_Country() override { return user_country; }
    // Filters the country's people by ID type, so one list can mix several kinds. The output is
    // cleared first and stays empty for a country without an entry.
    void Get_Free_People(cID country, int32_t type, std::vector<cID>& out) override {
        out.clear();
        auto it = free_people.find(country.GetItemIndex());
        if (it == free_people.end()) return;
        for (cID person : it->second)
            if (person.GetTypeIndex() == type) out.push_back(person);
    }

    bool Get_Player_Facts(cID id, cKT_Club_Player_Facts* facts) override {
        const Club* club = Find(id);
        if (club == nullptr) return false;
        *facts = club->player_facts;
        return true;
    }
    // The competition is ignored, as one lineup set serves them all.
    bool Is_In_Lineup(cID id, cID /*competition*/, cID player) override {
        const Club* club = Find(id);
        return club != nullptr && club->lineup.count(player.GetValue()) != 0;
    }
    bool Get_Player_Contract(cID player, KT_GameTime* end, int32_t* weekly_wage) override {
        auto it = contracts.find(player.GetValue());
        if (it == contracts.end()) return false;
        *end = it->second.first;
        *weekly_wage = it->second.second;
        return true;
    }
    // A scout who sees the number as it is, plus a fixed error.
    float Scout_Estimate(cID scout, float number, cID player, float upper_bound) override {
        // Recorded before the checks below, so a request that is answered with 0 still counts as
        // asked.
        estimates.push_back({scout, player});
        // A number of 0 stays 0 whatever the error. Otherwise the sum is kept within 0 and the
        // bound: with an error of 5 and a bound of 99, 60 gives 65 and 98 gives 99.
        if (scout.GetItemIndex() == 0 || player.GetItemIndex() == 0 || number == 0.0f) return 0.0f;
        const float e = number + scout_error;
        return e < 0.0f ? 0.0f : (e > upper_bound ? upper_bound : e);
    }

    cKT_Character* Get_Club_Physio(cID id) override { return Find(id) ? Find(id)->physio : nullptr; }
    // The flag decides and not the effect: a club with a centre whose effect is 0 still returns
    // true.
    bool Get_Medical_Centre_Effect(cID id, float* effect) override {
        const Club* club = Find(id);
        if (club == nullptr || !club->medical_centre) return false;
        *effect = club->medical_effect;
        return true;
    }
    void Count_Available_By_Group(cID id) override { recounted.push_back(id); }
    // Gives 0 unless the club is known and the ID is of the manager type; which manager it is
    // makes no difference.
    uint32_t Calc_Manager_Salary(cID manager, cID id) override {
        return Find(id) && manager.GetTypeIndex() == KTCORE_TYPEID_Manager ? Find(id)->manager_salary : 0;
    }
    int32_t Count_Squad_With_Status(cID /*club*/, uint16_t /*flags*/) override { return squad_listed; }
    void Consider_Listed_Player(cID player) override { considered.push_back(player); }
    bool Has_Locked_Offer(cID player) override { return locked_offers.count(player.GetValue()) != 0; }
    void Withdraw_Player_Offers(cID player) override { withdrawn.push_back(player); }
    void End_Player_Loans(cID player) override { loans_ended.push_back(player); }
    // Only notes the change. The club's squad vector stays as the test set it, so Get_Squad does
    // not show the player afterwards.
    void Add_To_Squad(cID id, cID player) override { squad_changes.push_back({id, player, true}); }
    void Remove_From_Squad(cID id, cID player) override { squad_changes.push_back({id, player, false}); }

    // Cleared before the lookup, so an unknown club gives an empty list and not the caller's old
    // one.
    void Get_Squad(cID id, std::vector<cID>& out) override {
        out.clear();
        if (const Club* club = Find(id)) out = club->squad;
    }
    bool Get_Player_Contract_Bonuses(cID player, int32_t* attacking, int32_t* defending) override {
        auto it = bonuses.find(player.GetValue());
        if (it == bonuses.end()) return false;
        *attacking = it->second.first;
        *defending = it->second.second;
        return true;
    }
    // A known club still returns false until has_chairman is set, even if its chairman facts are
    // filled in.
    bool Get_Chairman_Facts(cID id, cKT_Chairman_Facts* facts) override {
        const Club* club = Find(id);
        if (club == nullptr || !club->has_chairman) return false;
        *facts = club->chairman;
        return true;
    }
    // With risk_margin at 3, a margin of 2 is no risk and 3 is. The zero test keeps the default
    // from putting every margin of 0 or more at risk.
    bool Would_Be_At_Risk(cID /*user*/, int32_t margin) override { return risk_margin != 0 && margin >= risk_margin; }
    bool Find_Transfer_Offer(uint32_t reference, cKT_Offer_Facts* offer) override {
        auto it = offers.find(reference);
        if (it == offers.end()) return false;
        *offer = it->second;
        return true;
    }
    // Club and mode are ignored, so a player is equally interested in every club.
    int32_t Calc_Player_Interest_In_Club(cID player, cID /*club*/, int32_t /*mode*/) override {
        auto it = interest.find(player.GetValue());
        return it == interest.end() ? 0 : it->second;
    }
    cID Get_Pending_Appointment() override { return pending_appointment; }
    // Stored and not just recorded, so the next Get_Pending_Appointment returns this club.
    void Set_Pending_Appointment(cID club) override { pending_appointment = club; }
    void Sack_User(cID user) override { user_actions.push_back({"sack", user}); }
    void Resign_User(cID user) override { user_actions.push_back({"resign", user}); }
    bool Get_Club_User_List(cID id, cKT_Club_User_List* list) override {
        const Club* club = Find(id);
        if (club == nullptr) return false;
        *list = club->users;
        return true;
    }
    void Set_Club_User_List(cID id, const cKT_Club_User_List& list) override {
        // Find returns a const club, so the write goes through the map. Checking first matters
        // because operator[] would otherwise create a club for an unknown index.
        if (Find(id) != nullptr) clubs[id.GetItemIndex()].users = list;
    }
    // The action is noted with the club; the user is dropped.
    void Remove_Noted_Club(cID user, cID club) override { user_actions.push_back({"forget", club}); (void)user; }
    void Join_Club_Staff(cID user, cID club) override { user_actions.push_back({"join", club}); (void)user; }
    // Fails for an unknown club or when makes_offer is off, leaving offer untouched. Otherwise
    // every club makes the same offer.
    bool Create_Manager_Contract_Offer(cID id, cID /*user*/, cKT_Manager_Offer* offer) override {
        if (Find(id) == nullptr || !makes_offer) return false;
        *offer = manager_offer;
        return true;
    }
    // Keeps a copy of each offer in order, so a test can follow the terms over several rounds
    // while the answer stays fixed.
    int32_t Evaluate_Manager_Contract_Offer(cID /*club*/, cID /*user*/, const cKT_Manager_Offer& offer) override {
        evaluated.push_back(offer);
        return evaluation;
    }
    // Shares the contract field with Appoint_User, so after both calls it holds the later offer.
    // The user_actions entries tell which of them ran.
    void Replace_User_Contract(cID /*user*/, cID club, const cKT_Manager_Offer& offer) override {
        user_actions.push_back({"contract", club});
        contract = offer;
    }
    // Reads the same manager_salary as Calc_Manager_Salary, but without a check on a manager ID.
    int32_t Calc_Manager_Salary_Offer(cID id) override { return Find(id) ? static_cast<int32_t>(Find(id)->manager_salary) : 0; }
    // Noted before answering, so a refused user leaves an "add" entry as well.
    bool Add_User_To_Core(cID user) override {
        user_actions.push_back({"add", user});
        return adds_user;
    }
    void Appoint_User(cID /*user*/, cID club, const cKT_Manager_Offer& offer) override {
        user_actions.push_back({"appoint", club});
        contract = offer;
    }
    bool Is_Home_Nation(cID country) override { return home_nations.count(country.GetItemIndex()) != 0; }

    // The type check is needed because the map is keyed by index alone; without it League(5) would
    // find club 5. Null here is what leads the queries to their neutral answers.
    const Club* Find(cID id) const {
        if (id.GetTypeIndex() != KTCORE_TYPEID_Club) return nullptr;
        auto it = clubs.find(id.GetItemIndex());
        return it == clubs.end() ? nullptr : &it->second;
    }

    std::map<uint16_t, Club> clubs;  // by club index, in line order
    bool has_user = false;
    cKT_User_Facts user;
    cID user_country;
    std::map<uint16_t, std::vector<cID>> free_people;  // by country index
    std::map<uint32_t, std::pair<KT_GameTime, int32_t>> contracts;  // by player: end, weekly wage
    std::vector<cID> recounted;  // clubs whose available players were recounted
    int32_t squad_listed = 0;  // the answer of Count_Squad_With_Status
    std::vector<cID> considered;  // players every club was asked to look at
    std::set<uint32_t> locked_offers;  // players with a locked transfer offer
    std::vector<cID> withdrawn;    // players whose offers were withdrawn
    std::vector<cID> loans_ended;  // players whose loan records were ended
    // One request to add a player to a squad or remove him, with added telling which.
    struct Squad_Change {
        cID club, player;
        bool added;
    };
    std::vector<Squad_Change> squad_changes;
    float scout_error = 0.0f;
    std::vector<std::pair<cID, cID>> estimates;  // scout, player of each estimate asked for
    std::map<uint32_t, std::pair<int32_t, int32_t>> bonuses;  // by player: attacking, defending contract bonus
    int32_t risk_margin = 0;  // the user's job is at risk for margins from this one on (0: never)
    std::map<uint32_t, cKT_Offer_Facts> offers;  // transfer offers by reference
    std::map<uint32_t, int32_t> interest;        // players' interest in any club
    cID pending_appointment;
    // The ID's kind depends on the action: "sack", "resign" and "add" carry the user, while
    // "forget", "join", "contract" and "appoint" carry the club.
    std::vector<std::pair<std::string, cID>> user_actions;  // what happened to the user, with the club or user
    bool makes_offer = true;
    cKT_Manager_Offer manager_offer;  // every club's offer
    int32_t evaluation = 1;           // every evaluation's answer
    std::vector<cKT_Manager_Offer> evaluated;
    cKT_Manager_Offer contract;  // the last contract given
    bool adds_user = true;
    std::set<uint16_t> home_nations;
};

}  // namespace world_test
