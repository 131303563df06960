/** @file KT_StageWorld.h Leagues, cups and pools read from small structure files into the game's competition system, with their laid fixtures listed. */
#pragma once

#include <string>
#include <vector>

#include "KT_CompFakes.h"
#include "KT_DrawWorld.h"
#include "cKT_Fix_System.h"

namespace stage_test {

using comp_test::Competition_Node;
using comp_test::Cup;
using comp_test::Day_Def;
using comp_test::League;
using comp_test::Rules;
using comp_test::Rules_Def;
using comp_test::Structure_File;
using draw_test::cPrizeRecorder;
using people_test::Club_ID;

constexpr uint32_t LEAGUE_CLASS = 1;
constexpr uint32_t CUP_CLASS = 7;
constexpr uint32_t POOL_CLASS = 17;

// One laid fixture by club indexes.
struct Laid {
    uint16_t home = 0;
    uint16_t away = 0;
    uint32_t leg = 0;
    BPC_PackedTime date = 0;
    bool operator==(const Laid&) const = default;
};

// A calendar: the draw on cell 190, the start on 200, match days from cell 220 a week apart (their day
// types given), the end on 330.
inline std::vector<Day_Def> Calendar(const std::vector<uint32_t>& match_types) {
    std::vector<Day_Def> days = {{0, 190, KT_DAY_DRAW}, {0, 200, KT_DAY_START}};
    uint32_t cell = 220;
    for (const uint32_t type : match_types) {
        days.push_back({0, cell, type});
        cell += 7;
    }
    days.push_back({0, 330, KT_DAY_END});
    return days;
}
inline std::vector<uint32_t> Match_Days(int32_t count, uint32_t type = KT_DAY_MATCH) {
    return std::vector<uint32_t>(static_cast<size_t>(count), type);
}

class StageWorld : public draw_test::DrawWorld {
protected:
    void SetUp() override {
        DrawWorld::SetUp();
        KT_Set_Comp_Services(&prizes);
    }
    void TearDown() override {
        KT_Set_Comp_Services(nullptr);
        DrawWorld::TearDown();
    }

public:
    void Load(const std::vector<std::string>& records, uint32_t highest) {
        core().comp_system.Clear();
        const std::string file = Structure_File(records, highest);
        ASSERT_EQ(core().comp_system.Load_Bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "test"),
                  BPC_ERR_OK);
    }
    cKT_Competition& Comp(int32_t node) { return *core().comp_system.Get_Competition(node); }
    // Clubs from `first` on, each resolvable.
    std::vector<uint16_t> Make_Clubs(uint16_t first, int32_t count) {
        std::vector<uint16_t> made;
        for (int32_t i = 0; i < count; ++i) {
            const uint16_t index = static_cast<uint16_t>(first + i);
            if (core().clubs.Get(index) == nullptr) Add_Club(index);
            made.push_back(index);
        }
        return made;
    }
    // Every laid fixture in date order, each day's fixtures oldest first.
    static std::vector<Laid> Fixtures() {
        std::vector<Laid> out;
        for (const auto& day : KT_Fixtures().Get_Days()) {
            for (auto it = day->fixtures.rbegin(); it != day->fixtures.rend(); ++it) {
                const cKT_Fix* fixture = *it;
                out.push_back({fixture->Get_Home_Club_ID().GetItemIndex(), fixture->Get_Away_Club_ID().GetItemIndex(),
                               fixture->Get_Leg(), day->date});
            }
        }
        return out;
    }
    static int32_t Day_Count() { return static_cast<int32_t>(KT_Fixtures().Get_Days().size()); }

protected:
    cPrizeRecorder prizes;
};

}  // namespace stage_test
