/** @file KT_HandlerLeagueWorld.h A league with fixtures, an inbox holding a template on every line, and calls straight into a type's handler. */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BPC_Random.h"
#include "KT_HandlerWorld.h"
#include "KT_MessageFolder.h"
#include "KT_StatsWorld.h"
#include "cKT_InformerSystem.h"
#include "cKT_Text_Context.h"

namespace handler_test {

// What one handler call gave: its result, the drawn template's line (0 for none) and how far the stream moved.
struct Outcome {
    int32_t result = -1;
    int32_t drawn = 0;
    int32_t steps = -1;
};

// StatsWorld's league (definition 3 at node 1, clubs 11-14) with an inbox whose every line has a template.
class LeagueHandlerWorld : public stats_test::StatsWorld {
protected:
    void SetUp() override {
        StatsWorld::SetUp();
        std::vector<informer_test::MessageRecord> records;
        for (uint32_t line = 1; line < static_cast<uint32_t>(cKT_InformerSystem::TYPE_COUNT); ++line)
            records.push_back({.line = line, .kind = 0, .first = 1, .second = 1, .byte12_bits = 1u << 3 | 1u << 11});
        const std::string path =
            informer_test::Write_Message_Files(folder, "english", informer_test::Messages_Bin(records), {"", "text"});
        ASSERT_EQ(inbox.Create(), BPC_ERR_OK);
        ASSERT_EQ(inbox.Load_Templates_From(path.c_str()), BPC_ERR_OK);
        inbox.Register_Message_Handlers();
        for (uint16_t club : clubs) Club(club).competition = cID(KTCORE_TYPEID_League, stats_test::DEFINITION);
        Game_Random_Seed = 12345;
    }

    cKT_Club& Club(uint16_t index) { return *core().clubs.Get(index); }

    // Calls the type's handler on a cleared token context with the ids; r forces the first draw when not -1.
    static Outcome Call(int32_t type, const std::vector<cID>& ids, int32_t r = -1) {
        KT_Text_Context() = cKT_Text_Context();
        Outcome outcome;
        const KT_MessageHandlerFunction handler = cKT_InformerSystem::Get_Handler(type);
        if (handler == nullptr) return outcome;
        if (r >= 0) Game_Random_Seed = Seed_Before(r);
        int32_t seed = Game_Random_Seed;
        cKT_ISMessageTemplate* drawn = nullptr;
        outcome.result = handler(KT_MessageArgs{ids.data(), static_cast<int32_t>(ids.size())}, &drawn);
        outcome.drawn = drawn != nullptr ? drawn->Index : 0;
        for (outcome.steps = 0; outcome.steps <= 4 && seed != Game_Random_Seed; ++outcome.steps) Random_Next_Seed(&seed);
        if (seed != Game_Random_Seed) outcome.steps = -1;
        return outcome;
    }

    cKT_InformerSystem inbox;
};

}  // namespace handler_test
