/** @file KT_Handler_Draws_test.cpp Every template any message handler draws lies on a line of the template table. */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "KT_Handler_Blocks.h"
#include "KT_Sent_Messages.h"
#include "KT_SeasonRun.h"
#include "TestFolder.h"
#include "cKT_TransOffer.h"
#include "cKT_TransferList.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

bool On_Table(int32_t line) { return line >= 1 && line <= cKT_InformerSystem::TYPE_COUNT; }

// Every draw any test of this program makes, whatever handler it runs, must ask for a line of the table.
void Check_Line(int32_t line) {
    if (!On_Table(line)) ADD_FAILURE() << "a handler drew template line " << line;
}

class Draw_Range_Check : public testing::Environment {
public:
    void SetUp() override { kt_handler::Set_Draw_Observer(&Check_Line); }
    void TearDown() override { kt_handler::Set_Draw_Observer(nullptr); }
};
[[maybe_unused]] testing::Environment* const g_range_check = testing::AddGlobalTestEnvironment(new Draw_Range_Check);

// What the observer saw during one handler call.
struct Draws {
    std::vector<int32_t> lines;
    static Draws& Current() {
        static Draws draws;
        return draws;
    }
    static void Note(int32_t line) { Current().lines.push_back(line); }
};

class HandlerDraws : public world_test::BuiltWorld {
protected:
    void SetUp() override {
        BuiltWorld::SetUp();
        season_test::Point_Paths_At(built->Path("Data"), folder.Write("paths.txt", "[ROOT] <ROOT> /\n"));
    }
    void TearDown() override {
        kt_handler::Set_Draw_Observer(&Check_Line);
        BPC_Paths().Clear();
        BuiltWorld::TearDown();
    }
};

void Add(std::vector<cID>& pool, cID id) {
    for (cID known : pool)
        if (known == id) return;
    pool.push_back(id);
}

// The ids a message can be about in a game a few weeks old: the user and his club's people, other clubs and
// their people at every level, competitions, offers, and plain numbers of every size the handlers read.
std::vector<cID> Argument_Pool(season_test::Game& game, cID user) {
    cKT_Core& core = *game.core;
    std::vector<cID> pool{cID()};
    Add(pool, user);
    std::set<uint32_t> leagues_seen;
    int32_t staffed_others = 0;
    for (int32_t line = 1; line <= core.clubs.GetHighest(); ++line) {
        const cKT_Club* club = core.clubs.Get(line);
        if (club == nullptr) continue;
        const bool user_club = club->Is_User_Club();
        // The user's club, and the first club of each competition (and of none).
        if (!user_club && !leagues_seen.insert(club->competition.GetValue()).second) continue;
        Add(pool, club->id);
        Add(pool, club->competition);
        Add(pool, club->staff.manager);
        Add(pool, kt_handler::Club_Stadium(club->id));
        // Staff of the user's club and of one other, whichever is staffed.
        if (user_club || staffed_others++ == 0)
            for (cID staff : {club->staff.coach, club->staff.physio, club->staff.scout})
                if (staff != cID()) Add(pool, staff);
        if (!club->staff.squad.empty()) {
            Add(pool, club->staff.squad.front());
            if (user_club) Add(pool, club->staff.squad.back());
        }
    }
    // A listed player and an injured one, wherever they are.
    bool listed = false;
    bool injured = false;
    for (int32_t line = 1; line < core.players.GetCapacity() && !(listed && injured); ++line) {
        const cKT_Player* player = core.players.Item_At(line);
        if (player == nullptr) continue;
        cID id;
        player->Get_ID(&id);
        if (!listed && (player->Get_Transfer_Status() & kt_handler::LISTED) != 0) {
            Add(pool, id);
            listed = true;
        }
        if (!injured && player->Is_Injured()) {
            Add(pool, id);
            injured = true;
        }
    }
    // The competitions that have fixtures, cups among them.
    for (const auto& day : KT_Fixtures().Get_Days())
        for (const cKT_Fix* fixture : day->fixtures) Add(pool, fixture->Get_Comp_ID());
    int32_t offers = 0;
    for (cKT_TransOffer* offer = KT_TransferList().First_Used(); offer != nullptr && offers < 3;
         offer = KT_TransferList().Next_Used(offer), ++offers)
        Add(pool, offer->offer_id);
    for (uint32_t value : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 9u, 12u, 20u, 100u, 3294u, 65535u, 0x7FFFFFFFu, 0xFFFFFFFFu})
        Add(pool, cID::FromValue(value));
    return pool;
}

// Each handler is called with every pair of ids from the pool in its first two places and seeded picks in the
// next two; a computed line outside the table is named. Handlers whose draws need a moment the pool does not
// give (a cup draw, an offer between two particular clubs) are checked by their own tests under the range
// check above; most must draw here, or the pool has stopped reaching them.
TEST_F(HandlerDraws, EveryDrawnTemplateLiesInTheTable) {
    season_test::Game game;
    season_test::Game::Lines().clear();
    ASSERT_EQ(game.Start(1234), BPC_ERR_OK) << BPC_Error().GetMessage().c_str();
    const cID user = game.Take_Home_Club();
    ASSERT_NE(user, cID());
    // A few weeks in: offers made, players listed and injured, fixtures played.
    for (int32_t day = 0; day < 40; ++day) ASSERT_TRUE(game.Play_Day()) << day;
    const std::vector<cID> pool = Argument_Pool(game, user);
    ASSERT_GT(pool.size(), 30u);

    kt_handler::Set_Draw_Observer(&Draws::Note);
    uint32_t pick = 12345;
    const auto Next_Pick = [&pick, &pool] {
        pick = pick * 1103515245u + 12345u;
        return pool[(pick >> 8) % pool.size()];
    };
    std::string outside;
    std::map<int32_t, std::set<int32_t>> drawn_by;
    int32_t never_drawn = 0;
    int32_t handlers = 0;
    for (int32_t type = 0; type < cKT_InformerSystem::TYPE_COUNT; ++type) {
        const KT_MessageHandlerFunction handler = cKT_InformerSystem::Get_Handler(type);
        if (handler == nullptr) continue;
        ++handlers;
        bool drew = false;
        for (cID first : pool) {
            for (cID second : pool) {
                const cID ids[4] = {first, second, Next_Pick(), Next_Pick()};
                const KT_MessageArgs args{ids, 4};
                Draws::Current().lines.clear();
                cKT_ISMessageTemplate* drawn = nullptr;
                handler(args, &drawn);
                for (int32_t line : Draws::Current().lines) {
                    drew = true;
                    drawn_by[type].insert(line);
                    if (!On_Table(line) && outside.size() < 2000)
                        outside += "type " + std::to_string(type) + " drew line " + std::to_string(line) + "\n";
                }
            }
        }
        if (!drew) ++never_drawn;
    }
    kt_handler::Set_Draw_Observer(&Check_Line);
    EXPECT_GT(handlers, 400);
    EXPECT_EQ(outside, "");
    EXPECT_LT(never_drawn * 5, handlers) << "the pool reaches the draws of too few handlers";

    // The table of the types the game posts holds every line their handlers drew, so the world words them all.
    std::string unlisted;
    for (const KT_Sent_Run& row : KT_SENT_MESSAGES) {
        EXPECT_NE(cKT_InformerSystem::Get_Handler(row.type), nullptr) << "type " << row.type << " has no handler";
        EXPECT_LE(row.first, row.last) << row.type;
    }
    for (const auto& [type, lines] : drawn_by) {
        bool sent = false;
        for (const KT_Sent_Run& row : KT_SENT_MESSAGES) sent = sent || row.type == type;
        if (!sent) continue;
        for (int32_t line : lines) {
            bool listed = false;
            for (const KT_Sent_Run& row : KT_SENT_MESSAGES)
                listed = listed || (row.type == type && line >= row.first && line <= row.last);
            if (!listed) unlisted += " type " + std::to_string(type) + " line " + std::to_string(line);
        }
    }
    EXPECT_EQ(unlisted, "") << "drawn lines the sent table leaves out";
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
