/** @file KT_FixFakes.h Competitions, calendar entries and a quick-result engine behind the fixtures' seams. */
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "BPC_TypeIDs.h"
#include "KT_ClubFakes.h"
#include "KT_WorldFakes.h"
#include "cBPC_Error.h"
#include "cKT_Calendar_Entry.h"
#include "cKT_Fix.h"
#include "cKT_HAM_Engine.h"
#include "cKT_HAM_Match.h"
#include "cKT_Player.h"

namespace fix_test {

inline cID Comp_ID(uint16_t index) { return cID(KTCORE_TYPEID_PDQCompetition, index); }
inline cID Fixture_ID(uint16_t index) { return cID(KTCORE_TYPEID_Fixture, index); }

// A fixture 7 of no day between two club indexes.
inline std::unique_ptr<cKT_Fix> Between(uint16_t home, uint16_t away, uint16_t competition = 0) {
    auto fixture = std::make_unique<cKT_Fix>();
    fixture->Set_ID(Fixture_ID(7));
    fixture->Set_Home_Index(home);
    fixture->Set_Away_Index(away);
    fixture->Set_Comp_Index(competition);
    return fixture;
}

// Running competitions by index and definitions by id, with calendar entries the test lays out. Reschedule
// hands out the competition's next entry from its queue of spare entries, or none.
class cFakeFixComps : public world_test::cFakeComps {
public:
    // A competition at the index of the definition (League type for format 1, else Cup) with a priority.
    cKT_Fix_Comp_Facts& Add_Competition(uint16_t index, uint16_t definition, uint32_t format = 1,
                                        int32_t priority = 50) {
        cKT_Fix_Comp_Facts& facts = competitions[index];
        facts.id = Comp_ID(index);
        if (definition != 0)
            facts.definition = format == 1 ? world_test::League(definition) : world_test::Cup(definition);
        facts.round_type = format;
        facts.play_amount = 1;
        facts.priority = priority;
        facts.name = "Comp";
        facts.first_date = facts.season_start = Make_Packed_Time(1, 7, 2002);
        if (definition != 0) {
            cKT_Fix_Definition_Facts& def = definitions[facts.definition.GetValue()];
            def.flags_a = static_cast<uint32_t>(priority & 0xFF) << 6;
            def.full_name = "Definition";
        }
        return facts;
    }
    cKT_Fix_Definition_Facts& Definition_Of(uint16_t competition) {
        return definitions[competitions[competition].definition.GetValue()];
    }

    bool Get_Fix_Competition(uint16_t index, cKT_Fix_Comp_Facts* facts) override {
        auto it = competitions.find(index);
        if (it == competitions.end()) return false;
        *facts = it->second;
        return true;
    }
    bool Get_Fix_Definition(cID definition, cKT_Fix_Definition_Facts* facts) override {
        auto it = definitions.find(definition.GetValue());
        if (it == definitions.end()) return false;
        *facts = it->second;
        return true;
    }
    cKT_Calendar_Entry* Reschedule(uint16_t competition, const cKT_Calendar_Entry* /*entry*/, cID club_a,
                                   cID club_b) override {
        reschedules.push_back(std::to_string(competition) + ":" + std::to_string(club_a.GetItemIndex()) + "-" +
                              std::to_string(club_b.GetItemIndex()));
        if (always_reschedule != nullptr) return always_reschedule;
        auto& queue = spares[competition];
        if (queue.empty()) return nullptr;
        cKT_Calendar_Entry* next = queue.front();
        queue.pop_front();
        return next;
    }
    cKT_Calendar_Entry* Find_Calendar_Entry(int32_t day_index, cID competition) override {
        for (cKT_Calendar_Entry* entry : calendar)
            if (entry->day_index == day_index && entry->competition == competition) return entry;
        return nullptr;
    }

    // A calendar entry of the competition on the date, kept for the test's life.
    cKT_Calendar_Entry* Entry(uint16_t competition, uint32_t day, uint32_t month, uint32_t year, uint32_t type = 0x002,
                              int32_t day_index = 1) {
        auto entry = std::make_unique<cKT_Calendar_Entry>();
        const BPC_PackedTime packed = Make_Packed_Time(day, month, year);
        entry->date = Recompose_Time(&packed);
        entry->day_type = type;
        entry->day_index = day_index;
        entry->competition = Comp_ID(competition);
        calendar.push_back(entry.get());
        owned.push_back(std::move(entry));
        return calendar.back();
    }

    std::map<uint16_t, cKT_Fix_Comp_Facts> competitions;
    std::map<uint32_t, cKT_Fix_Definition_Facts> definitions;
    std::map<uint16_t, std::deque<cKT_Calendar_Entry*>> spares;
    cKT_Calendar_Entry* always_reschedule = nullptr;
    std::vector<std::string> reschedules;
    std::vector<cKT_Calendar_Entry*> calendar;
    std::vector<std::unique_ptr<cKT_Calendar_Entry>> owned;
};

// What the fake engine's match ends with: goals by scorer and minute, the named players with their
// minutes, and the match flags. Built into a finished quick-result record through its own operations.
struct cFakeResult {
    struct Goal {
        uint16_t scorer;
        uint8_t minute;
    };
    struct Place {
        int32_t side;
        uint16_t player;
        uint8_t minutes;
        uint8_t shootout = 0;  // bit 0 took a kick, bit 1 scored it
        uint8_t sent_off_minute = 0;  // 0: stayed on
    };
    std::vector<Goal> goals[2];
    std::vector<Place> places;  // per side the first eleven start
    uint32_t attendance = 20000;
    bool extra_time = false;
    bool shootout = false;

    void Build(cKT_HAM_Match& match) const {
        using P = cKT_HAM_PlayerRec;
        for (int32_t side = 0; side < 2; ++side) {
            auto lineup = std::make_unique<cKT_HAM_Lineup>(7, 3, 0);
            int32_t named = 0;
            for (const Place& p : places) {
                if (p.side != side || named >= 18) continue;
                cKT_HAM_Entry& entry = named < 11 ? lineup->starters[named] : lineup->bench[named - 11];
                entry.position = 4;
                entry.record.player = p.player;
                entry.record.Set(P::MINUTES, p.minutes);
                entry.record.Set(P::SHOOTOUT_TAKEN, p.shootout & 1u);
                entry.record.Set(P::SHOOTOUT_SCORED, (p.shootout >> 1) & 1u);
                entry.record.Set(P::SENT_OFF_MINUTE, p.sent_off_minute);
                ++named;
            }
            match.Set_Lineup(side, std::move(lineup));
            cKT_HAM_SideRec& team = match.Team(side);
            int32_t slot = 0;
            for (const Goal& g : goals[side]) {
                if (slot >= cKT_HAM_SideRec::GOALS_USED) break;
                team.goals[slot++] = cKT_HAM_SideRec::Goal{cID(KTCORE_TYPEID_Player, g.scorer), 0, 0, g.minute};
            }
            team.Set(cKT_HAM_SideRec::GOALS, static_cast<uint32_t>(slot));
        }
        match.Generate_Final_Lineup();
        match.stats.attendance = static_cast<int32_t>(attendance);
        if (extra_time) match.flags |= cKT_HAM_Match::FLAG_EXTRA_TIME;
        if (shootout) match.flags |= cKT_HAM_Match::FLAG_SHOOTOUT;
    }
};

// A quick-result engine that writes the given result into the fixture it plays: the `result` match, or the
// one given for the fixture's index. Setup refuses a side without a club as the engine does.
class cFakeHAM : public cKT_HAM_Engine {
public:
    int32_t Setup(cKT_Fix* fixture) override {
        prepared = fixture;
        if (fixture == nullptr || fixture->Get_Home_Index() == 0 || fixture->Get_Away_Index() == 0 ||
            fail_setup.count(fixture->Get_Index()) != 0 || Short_Side(fixture)) {
            BPC_Printf("Bad inputs to the ham engine - team a or b has a ID of 0");
            BPC_SETERROR(BPC_ERR_GENERIC);
            return 0;
        }
        return 1;
    }
    int32_t Play_Match() override {
        if (prepared == nullptr) return 0;
        auto it = results.find(prepared->Get_Index());
        cKT_HAM_Match match;
        (it != results.end() ? it->second : result).Build(match);
        prepared->result.Build_From_Match(&match);
        played.push_back(prepared->Get_Index());
        prepared = nullptr;
        return 1;
    }

    // A match of `home` goals by player 1 and `away` goals by player 2 before `attendance`.
    static cFakeResult Score(int32_t home, int32_t away, uint32_t attendance = 20000) {
        cFakeResult match;
        for (int32_t side = 0; side < 2; ++side) {
            const int32_t goals = side == 0 ? home : away;
            for (int32_t g = 0; g < goals; ++g)
                match.goals[side].push_back({static_cast<uint16_t>(side + 1), static_cast<uint8_t>(10 + g)});
        }
        match.attendance = attendance;
        return match;
    }

    // With min_squad set, a side whose club has fewer squad players is refused (the engine wants 11 or more).
    bool Short_Side(const cKT_Fix* fixture) const {
        if (min_squad == 0) return false;
        for (const cKT_Club* club : {fixture->Get_Home_Club(), fixture->Get_Away_Club()})
            if (club == nullptr || static_cast<int32_t>(club->staff.squad.size()) < min_squad) return true;
        return false;
    }

    cFakeResult result = Score(1, 0);
    int32_t min_squad = 0;
    std::map<uint32_t, cFakeResult> results;  // by fixture index
    std::set<uint32_t> fail_setup;            // fixture indexes whose set-up fails
    std::vector<uint32_t> played;             // fixture indexes in playing order
    cKT_Fix* prepared = nullptr;
};

// The clubs' services with the result handlings of a booked fixture recorded in call order ("manager 5",
// "player 10", "club 1") and the attendance answered from `gate`.
class cBookingRecorder : public club_test::cFakeClubServices {
public:
    void Manager_Match_Result(cID manager, cKT_Fix& fixture) override { Log("manager", manager.GetItemIndex(), fixture); }
    void Player_After_Match(cKT_Player& player, cKT_Fix& fixture) override {
        cID id;
        player.Get_ID(&id);
        Log("player", id.GetItemIndex(), fixture);
    }
    void Club_Match_Result(cKT_Club& club, cKT_Fix& fixture) override { Log("club", club.id.GetItemIndex(), fixture); }
    uint32_t Calc_Attendance(cKT_Club& home, cID away, int32_t kind, cID stadium, bool warnings, bool book) override {
        attendance_calls.push_back(std::to_string(home.id.GetItemIndex()) + "v" + std::to_string(away.GetItemIndex()) +
                                   " kind " + std::to_string(kind) + " at " + std::to_string(stadium.GetItemIndex()) +
                                   (warnings ? " warn" : "") + (book ? " book" : ""));
        return gate;
    }

    void Log(const char* what, uint32_t index, const cKT_Fix& fixture) {
        booking.push_back(std::string(what) + " " + std::to_string(index));
        if (on_call) on_call(fixture);
    }

    std::vector<std::string> booking;
    std::vector<std::string> attendance_calls;
    std::function<void(const cKT_Fix&)> on_call;  // run at every recorded result handling
    uint32_t gate = 0;
};

// Installs the fakes for one test and removes them again.
class Installed {
public:
    Installed(cFakeFixComps& comps, cFakeHAM& ham) {
        KT_Set_Comp_Queries(&comps);
        KT_Set_HAM_Engine(&ham);
    }
    ~Installed() {
        KT_Set_Comp_Queries(nullptr);
        KT_Set_HAM_Engine(nullptr);
    }
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;
};

}  // namespace fix_test
