/** @file KT_TransferWorld.h Clubs and users with the game's transfer list emptied and the inbox recorded. */
#pragma once

#include "KT_ClubWorld.h"
#include "KT_InformerFake.h"
#include "cKT_TransferList.h"

namespace transfer_test {

using club_test::Club_ID;
using club_test::Player_ID;

// A user at `user_club` is the current user; offers are added straight to the game's list.
class TransferWorld : public club_test::ClubWorld {
protected:
    void Set_Up_User(uint16_t user_club) {
        List().Reset();
        KT_Set_Informer_Queries(&inbox);
        Add_Club(user_club).flags |= cKT_Club::FLAG_USER_CLUB;
        ASSERT_EQ(core().users.Create_Item(1), 1);
        core().users.current_user = core().users.Item_At(1);
        core().users.current_user->Set_Club_ID(Club_ID(user_club));
    }
    void TearDown() override {
        List().Reset();
        core().users.current_user = nullptr;
        KT_Set_Informer_Queries(nullptr);
        ClubWorld::TearDown();
    }
    static cKT_TransferList& List() { return KT_TransferList(); }
    cKT_TransOffer* Add_Offer(uint16_t player, uint16_t club, int32_t state, KT_GameTime stamp) {
        cKT_TransOffer offer(Player_ID(player), Club_ID(club));
        offer.state = state;
        offer.stamp = stamp;
        if (List().AddTransOffer(&offer) != 1) return nullptr;
        return List().Find_Offer(Player_ID(player), Club_ID(club));
    }
    bool Posted(int32_t type) const {
        for (const auto& call : inbox.calls) {
            if (call.type == type) return true;
        }
        return false;
    }

    informer_test::cRecordingInformer inbox;
};

}  // namespace transfer_test
