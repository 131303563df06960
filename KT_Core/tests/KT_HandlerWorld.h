/** @file KT_HandlerWorld.h Clubs, players, offers and loans with a real inbox whose handlers are called under a chosen draw. */
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "KT_ClubWorld.h"
#include "KT_MessageFolder.h"
#include "cKT_InformerSystem.h"
#include "cKT_LoanList.h"
#include "cKT_Text_Context.h"
#include "cKT_TransferList.h"
#include "cKT_TypeInfo.h"

namespace handler_test {

using club_test::Club_ID;
using club_test::Manager_ID;
using club_test::Player_ID;
using club_test::User_ID;

// The seed whose next step of the game stream answers r.
inline int32_t Seed_Before(int32_t r) {
    constexpr int64_t MODULUS = 2147483647;
    int64_t inverse = 1, base = 16807, exponent = MODULUS - 2;
    while (exponent > 0) {
        if ((exponent & 1) != 0) inverse = inverse * base % MODULUS;
        base = base * base % MODULUS;
        exponent >>= 1;
    }
    return static_cast<int32_t>(static_cast<int64_t>(r) * inverse % MODULUS);
}

// How far the game stream moved between two seeds (up to a few steps); -1 when further.
inline int32_t Steps_Between(int32_t from, int32_t to) {
    int32_t seed = from;
    for (int32_t steps = 0; steps <= 4; ++steps) {
        if (seed == to) return steps;
        Random_Next_Seed(&seed);
    }
    return -1;
}

// The inbox created with a template on every line, each passing the user filter, and the handlers registered.
inline void Start_With_Every_Template(cKT_InformerSystem& inbox, const TestFolder& folder) {
    constexpr uint32_t ALWAYS = 1u << 3 | 1u << 11;
    std::vector<informer_test::MessageRecord> records;
    for (uint32_t line = 1; line < static_cast<uint32_t>(cKT_InformerSystem::TYPE_COUNT); ++line)
        records.push_back({.line = line, .kind = 0, .first = 1, .second = 1, .byte12_bits = ALWAYS});
    const std::string path =
        informer_test::Write_Message_Files(folder, "english", informer_test::Messages_Bin(records), {"", "text"});
    ASSERT_EQ(inbox.Create(), BPC_ERR_OK);
    ASSERT_EQ(inbox.Load_Templates_From(path.c_str()), BPC_ERR_OK);
    inbox.Register_Message_Handlers();
}

inline cID Offer_ID(uint16_t number) { return cID(KTCORE_TYPEID_TransOffer, number); }
inline cID Stadium_ID(uint16_t index) { return cID(KTCORE_TYPEID_Stadium, index); }

// Every template line exists and passes the user filter; the game's transfer and loan lists start empty.
class HandlerWorld : public club_test::ClubWorld {
protected:
    void SetUp() override {
        ClubWorld::SetUp();
        ASSERT_EQ(cKT_TypeInfo::Register_Resolvers(), BPC_ERR_OK);
        Start_With_Every_Template(inbox, folder);
        KT_Set_Informer_Queries(&inbox);
        KT_TransferList().Reset();
        KT_LoanList().Reset();
        KT_Text_Context() = cKT_Text_Context();
    }
    void TearDown() override {
        KT_TransferList().Reset();
        KT_LoanList().Reset();
        core().users.current_user = nullptr;
        KT_Set_Informer_Queries(nullptr);
        ClubWorld::TearDown();
    }

    // A computer club whose manager and stadium carry its own index.
    cKT_Club& Managed_Club(uint16_t index) {
        cKT_Club& club = Add_Club(index);
        club.staff.manager = Manager_ID(index);
        club.stadium = Stadium_ID(index);
        return club;
    }
    // The current user, managing the club.
    void Make_User(uint16_t club_index) {
        cKT_Club& club = *core().clubs.Get(club_index);
        club.flags |= cKT_Club::FLAG_USER_CLUB;
        club.staff.manager = User_ID(1);
        ASSERT_EQ(core().users.Create_Item(1), 1);
        core().users.current_user = core().users.Item_At(1);
        core().users.current_user->Set_ID(User_ID(1));
        core().users.current_user->Set_Club_ID(club.id);
    }
    // An offer in the game's list, its fields as given; null when the list refused it.
    static cKT_TransOffer* Offer(uint16_t player, cID seller, cID buyer, uint8_t flags = 0) {
        cKT_TransOffer offer;
        offer.player = Player_ID(player);
        offer.selling_club = seller;
        offer.bidding_club = buyer;
        offer.state = cKT_TransOffer::STATE_PRE_CONTRACT;
        offer.offer_flags = flags;
        if (KT_TransferList().AddTransOffer(&offer) != 1) return nullptr;
        return KT_TransferList().Find_Offer(Player_ID(player), buyer);
    }

    // One handler call as Add_Message makes it: the slots cleared first, the drawn template's one-message
    // flag read and cleared after.
    struct Outcome {
        int32_t result = -1;
        int32_t drawn = 0;  // the template's line; 0 for none
        int32_t steps = -1;
        bool no_open_action = false;
    };
    // With r set, the handler's first draw answers r.
    static Outcome Call(int32_t type, const std::vector<cID>& ids, int32_t r = -1) {
        KT_Text_Context() = cKT_Text_Context();
        Outcome outcome;
        const KT_MessageHandlerFunction handler = cKT_InformerSystem::Get_Handler(type);
        if (handler == nullptr) return outcome;
        if (r >= 0) Game_Random_Seed = Seed_Before(r);
        const int32_t before = Game_Random_Seed;
        cKT_ISMessageTemplate* drawn = nullptr;
        outcome.result = handler(KT_MessageArgs{ids.data(), static_cast<int32_t>(ids.size())}, &drawn);
        outcome.steps = Steps_Between(before, Game_Random_Seed);
        if (drawn != nullptr) {
            outcome.drawn = drawn->Index;
            outcome.no_open_action = (drawn->Flags & KT_TEMPLATE_NO_OPEN_ACTION) != 0;
            drawn->Flags &= ~KT_TEMPLATE_NO_OPEN_ACTION;
        }
        return outcome;
    }
    static const cKT_Text_Context& Tokens() { return KT_Text_Context(); }

    cKT_InformerSystem inbox;
    people_test::SeededGame seeded{1};
};

}  // namespace handler_test
