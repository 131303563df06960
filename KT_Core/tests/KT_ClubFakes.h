/** @file KT_ClubFakes.h The clubs', users' and managers' own operations behind their seam, recorded for tests. */
#pragma once

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cKT_Club.h"
#include "cKT_Club_Services.h"
#include "cKT_User.h"

namespace club_test {

class cFakeClubServices : public cKT_Club_Services {
public:
    struct Manager {
        cID club;
        cID tactic;
        std::string surname;
        bool refuses = false;  // cannot take a post
        int32_t club_rating = 0;
    };

    int32_t Club_Day(cKT_Club& club, int32_t argument) override {
        calls.push_back("day " + std::to_string(club.id.GetItemIndex()) + " " + std::to_string(argument));
        if (club.id.GetItemIndex() == failing_club) BPC_SETERROR(BPC_ERR_GENERIC);
        return BPC_Error().GetCurrent();
    }
    uint8_t Get_Rating(cKT_Club& club) override {
        auto it = ratings.find(club.id.GetItemIndex());
        return it == ratings.end() ? club.rating : it->second;
    }
    void Schedule_Squad_Planning(cKT_Club& club, int32_t days) override { planned.push_back({club.id.GetItemIndex(), days}); }
    void Rebuild_Lineup(cKT_Club& club) override { calls.push_back("lineup " + Index(club)); }
    void Choose_Special_Role_Player(cKT_Club& club, int32_t role) override {
        calls.push_back("role " + Index(club) + " " + std::to_string(role));
    }
    void Assign_Shirt_Number(cKT_Club& club, cID player) override {
        calls.push_back("shirt " + Index(club) + " " + std::to_string(player.GetItemIndex()));
    }
    bool Wants_Listed_Player(cKT_Club& club, cID /*player*/) override {
        return wanting.count(club.id.GetItemIndex()) != 0;
    }
    int32_t Offer_For_Player(cKT_Club& club, cID player, uint8_t attitude) override {
        offers.push_back({club.id, player, attitude});
        return BPC_Error().GetCurrent();
    }
    bool Is_Loan_Listed(cID player) override { return loan_listed.count(player.GetValue()) != 0; }
    bool Has_Transfer_Offer(cID player) override { return offered.count(player.GetValue()) != 0; }
    const cKT_Transfer_Log_Entry* Get_Transfer_Log(int32_t* count) override {
        *count = static_cast<int32_t>(log.size());
        return log.empty() ? nullptr : log.data();
    }
    int32_t User_Day(cKT_User& user, int32_t argument) override {
        calls.push_back("user day " + Index(user) + " " + std::to_string(argument));
        if (fail_user_day) BPC_SETERROR(BPC_ERR_GENERIC);
        return BPC_Error().GetCurrent();
    }
    int32_t Update_Reputation(cKT_User& user) override {
        calls.push_back("reputation " + Index(user));
        return BPC_Error().GetCurrent();
    }
    bool Find_Manager(int32_t index, cKT_Manager_Facts* facts) override {
        auto it = managers.find(index);
        if (it == managers.end()) return false;
        *facts = cKT_Manager_Facts{};
        facts->id = cID(KTCORE_TYPEID_Manager, static_cast<uint16_t>(index));
        facts->club = it->second.club;
        facts->tactic = it->second.tactic;
        it->second.surname.copy(facts->surname, sizeof facts->surname - 1);
        return true;
    }
    bool Set_Manager_Club(cID manager, cID club) override {
        auto it = managers.find(manager.GetItemIndex());
        if (it == managers.end() || it->second.refuses) return false;
        it->second.club = club;
        return true;
    }
    void Set_Manager_Club_Rating(cID manager, int32_t rating) override {
        auto it = managers.find(manager.GetItemIndex());
        if (it != managers.end()) it->second.club_rating = rating;
    }

    struct Offer {
        cID club, player;
        uint8_t attitude;
    };

    std::map<int32_t, Manager> managers;  // by index
    std::map<uint16_t, uint8_t> ratings;  // by club index
    std::set<uint16_t> wanting;           // clubs that want any listed player
    std::set<uint32_t> loan_listed, offered;
    std::vector<cKT_Transfer_Log_Entry> log;
    std::vector<Offer> offers;
    std::vector<std::string> calls;
    std::vector<std::pair<uint16_t, int32_t>> planned;  // club index, days
    uint16_t failing_club = 0;
    bool fail_user_day = false;

private:
    template <typename T>
    static std::string Index(const T& item) {
        cID id;
        item.Get_ID(&id);
        return std::to_string(id.GetItemIndex());
    }
};

}  // namespace club_test
