/** @file KTME_EventWorld.h A live match of the real sides whose core keeps a saved result, records remarks and knows its staff, with a recording inbox. */
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "KTME_MatchWorld.h"
#include "cKT_IMBase.h"
#include "cKT_Informer_Queries.h"
#include "cKT_Fix.h"
#include "cKT_Save_Result.h"

namespace ktme_test {

// The fixture's saved result, the remark texts and the staff known by id.
class ResultCore : public MatchCore {
public:
    // A real fixture keeps its own result; the other tests' fixtures are only addresses.
    cKT_Save_Result* Get_Saved_Result(cKT_Fix* fixture) override {
        if (fixture == nullptr) return nullptr;
        return fixture == real_fixture ? &fixture->result : &saved;
    }
    bool Build_Remark_Text(int32_t type, cID subject, std::string* text) override {
        remarks.push_back({type, subject.GetValue()});
        *text = "remark " + std::to_string(type);
        return true;
    }
    bool Staff_Exists(cID id) override { return staff.count(id.GetValue()) != 0; }

    struct Remark {
        int32_t type;
        uint32_t subject;
        bool operator==(const Remark&) const = default;
    };
    cKT_Save_Result saved;
    cKT_Fix* real_fixture = nullptr;
    std::vector<Remark> remarks;
    std::set<uint32_t> staff;
};

// Records what is removed and posted; each posted message is kept so its delay can be read.
class RecordingInbox : public cKT_Informer_Queries {
public:
    RecordingInbox() { KT_Set_Informer_Queries(this); }
    ~RecordingInbox() override {
        KT_Set_Informer_Queries(nullptr);
        for (cKT_IMBase* m : posted) delete m;
    }
    cKT_IMBase* Add_Message(cID source, int32_t type, const cID* args, int32_t count) override {
        auto* m = new cKT_IMBase();
        m->Source_ID = source;
        m->Type = type;
        std::vector<uint32_t> ids;
        for (int32_t i = 0; i < count; ++i) ids.push_back(args[i].GetValue());
        arguments.push_back(ids);
        posted.push_back(m);
        return m;
    }
    void Remove_Messages_Of_Type(int32_t type) override { removed.push_back(type); }

    std::vector<cKT_IMBase*> posted;
    std::vector<std::vector<uint32_t>> arguments;
    std::vector<int32_t> removed;
};

class EventWorld : public MatchWorld {
protected:
    void SetUp() override {
        MatchWorld::SetUp();
        results.fixtures = core_link.fixtures;
        KTME_Fixture_Facts& facts = results.fixtures[Fixture(0)];
        facts.fixture = cID(KTCORE_TYPEID_Fixture, 40);
        facts.has_definition = true;
        results.user = core_link.user;
        results.user_club = core_link.user_club;
        control->Set_Parts(&real);
    }
    void TearDown() override {
        control->Set_Parts(nullptr);
        MatchWorld::TearDown();
    }
    // The step on screen (the queue is empty, so its first entry) and its ball.
    KTME_PlayState& Shown() { return control->cache.Get_At(0); }
    KTME_BallState& Shown_Ball() { return real.ball.cache.Get_At(0); }
    void Show(int32_t play, int32_t minute = 30, int32_t period = 8) {
        Shown().current_play = play;
        Shown().period = period;
        control->match_time = static_cast<float>(minute - 1) * KTME_UNITS_PER_MINUTE;
    }
    std::vector<int32_t> Kinds() const {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < control->event_count; ++i) out.push_back(control->events[i].Kind());
        return out;
    }
    cKTME_Team& Home() { return real.teams[0]; }
    cKTME_Team& Away() { return real.teams[1]; }

    ResultCore results;  // constructed after the world's core: the installed one
    RecordingInbox inbox;
    cKTME_Match real;
};

}  // namespace ktme_test
