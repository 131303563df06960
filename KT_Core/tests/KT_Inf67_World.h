/** @file KT_Inf67_World.h The small league of the standing, draw, fixture and player messages: managed clubs, a user and the real inbox behind nested posts. */
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "KT_HandlerLeagueWorld.h"
#include "cKT_Club.h"
#include "cKT_IMBase.h"
#include "cKT_TypeInfo.h"
#include "cKT_User.h"
#include "kt_core.h"

namespace inf67_test {

using club_test::Club_ID;
using club_test::Manager_ID;
using club_test::Player_ID;
using club_test::User_ID;
using handler_test::Outcome;

inline cID Stadium_ID(uint16_t index) { return cID(KTCORE_TYPEID_Stadium, index); }

// StatsWorld's league of clubs 11-14 with a manager object, post and stadium at each club's own index; nested
// posts go into the world's inbox.
class Inf67World : public handler_test::LeagueHandlerWorld {
protected:
    void SetUp() override {
        LeagueHandlerWorld::SetUp();
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
        KT_Set_Informer_Queries(&inbox);
        ASSERT_EQ(core().managers.Create(), BPC_ERR_OK);
        for (uint16_t club : clubs) Managed(club);
    }
    void TearDown() override {
        core().users.current_user = nullptr;
        KT_Set_Informer_Queries(nullptr);
        LeagueHandlerWorld::TearDown();
    }

    void Managed(uint16_t club) {
        Club(club).staff.manager = Manager_ID(club);
        Club(club).stadium = Stadium_ID(club);
        if (core().managers.Item_At(club) == nullptr) {
            ASSERT_EQ(core().managers.Create_Item(club), club);
        }
        core().managers.Item_At(club)->Set_ID(Manager_ID(club));
    }
    // The current user, now managing the club (and no longer his last one).
    void User_At(uint16_t club) {
        if (core().users.Item_At(1) == nullptr) {
            ASSERT_EQ(core().users.Create_Item(1), 1);
        }
        cKT_User* user = core().users.Item_At(1);
        user->Set_User_ID(User_ID(1));
        const cID old = user->Get_Club_ID(nullptr);
        if (cKT_Club* previous = old.GetItemIndex() != 0 ? core().clubs.Item_At(old.GetItemIndex()) : nullptr) {
            previous->flags &= ~cKT_Club::FLAG_USER_CLUB;
            previous->staff.manager = Manager_ID(old.GetItemIndex());
        }
        user->Set_Club_ID(Club_ID(club));
        Club(club).flags |= cKT_Club::FLAG_USER_CLUB;
        Club(club).staff.manager = User_ID(1);
        core().users.current_user = user;
    }
    // As the league world's call; the stream never answers 0, so a draw of 0 stands for 30, which is 0 modulo 2,
    // 3 and 5.
    static Outcome Call(int32_t type, const std::vector<cID>& ids, int32_t r = -1) {
        return LeagueHandlerWorld::Call(type, ids, r == 0 ? 30 : r);
    }
    cKT_Player& Player(uint16_t index) { return *core().players.Item_At(index); }
    static const cKT_Text_Context& Tokens() { return KT_Text_Context(); }
    // The types of the inbox's messages in line order.
    std::vector<int32_t> Inbox_Types() const {
        std::vector<int32_t> types;
        for (int32_t line = 1; line <= static_cast<int32_t>(inbox.GetLines().GetHighest()); ++line)
            if (const cKT_IMBase* message = inbox.Item_At(line)) types.push_back(message->Type);
        return types;
    }
};

}  // namespace inf67_test
