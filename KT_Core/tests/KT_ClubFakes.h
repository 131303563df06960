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

// Stands in for the club services, so that club, user, staff and squad-planning code can run in a
// test that controls the answers. The test fills the public maps, sets and values beforehand, and
// the query methods answer from them. Commands are mostly recorded, either as text in calls or as
// entries in typed lists, for the test to compare afterwards. Set_Manager_Club does feed back:
// Find_Manager reports the new club from then on. The day methods can also raise an error on
// request, through the shared error state.
class cFakeClubServices : public cKT_Club_Services {
public:
    struct Manager {
        cID club;
        cID tactic;
        std::string surname;
        // Makes Set_Manager_Club answer false and leave the club as it was, the same answer an
        // unknown manager gets.
        bool refuses = false;  // cannot take a post
        int32_t club_rating = 0;
    };

    int32_t Club_Day(cKT_Club& club, int32_t argument) override {
        calls.push_back("day " + std::to_string(club.id.GetItemIndex()) + " " + std::to_string(argument));
        // The call is already recorded by now, so a failing day still shows in calls. The return
        // reads the shared error state, so an error left over from earlier comes back as well.
        if (club.id.GetItemIndex() == failing_club) BPC_SETERROR(BPC_ERR_GENERIC);
        return BPC_Error().GetCurrent();
    }
    // An entry in ratings overrides the club's own rating; without one the club's field is passed
    // through.
    uint8_t Get_Rating(cKT_Club& club) override {
        auto it = ratings.find(club.id.GetItemIndex());
        return it == ratings.end() ? club.rating : it->second;
    }
    // Goes to planned and not to calls, so its order relative to the text entries is not kept.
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
    // The count is written even when the log is empty, in which case the pointer is null. The
    // pointer leads into the vector, so adding entries to log may invalidate it.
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
    // An unknown index returns false and leaves the caller's facts untouched; a known one resets
    // them first, so nothing from an earlier lookup remains.
    bool Find_Manager(int32_t index, cKT_Manager_Facts* facts) override {
        auto it = managers.find(index);
        if (it == managers.end()) return false;
        *facts = cKT_Manager_Facts{};
        facts->id = cID(KTCORE_TYPEID_Manager, static_cast<uint16_t>(index));
        facts->club = it->second.club;
        facts->tactic = it->second.tactic;
        // std::string::copy adds no terminator: the zero comes from the reset facts, and the size
        // less one keeps the last byte for it. A longer surname is cut.
        it->second.surname.copy(facts->surname, sizeof facts->surname - 1);
        return true;
    }
    bool Find_Manager_Tactic(int32_t index, cID* tactic) override {
        auto it = managers.find(index);
        if (it == managers.end()) return false;
        *tactic = it->second.tactic;
        return true;
    }
    bool Set_Manager_Club(cID manager, cID club) override {
        auto it = managers.find(manager.GetItemIndex());
        if (it == managers.end() || it->second.refuses) return false;
        it->second.club = club;
        return true;
    }
    // An unknown manager is passed over silently; the rating is kept in his entry for the test to
    // read.
    void Set_Manager_Club_Rating(cID manager, int32_t rating) override {
        auto it = managers.find(manager.GetItemIndex());
        if (it != managers.end()) it->second.club_rating = rating;
    }

    // What the staff record asks when people come and go.
    void Add_Contract(const cKT_Staff_Contract& contract) override { contracts.push_back(contract); }
    // Contracts are matched by salary alone. The test against 0 means that by default none is
    // live, not even one with a salary of 0.
    bool Is_Live_Contract(const cKT_Staff_Contract& contract) override {
        return live_salary != 0 && contract.salary == live_salary;
    }
    int32_t Calc_Manager_Salary(cKT_Club& /*club*/, cID /*person*/) override { return manager_salary; }
    void Count_Available_By_Group(cKT_Club& club) override { calls.push_back("count groups " + Index(club)); }
    void Release_User_Staff(cKT_Club& club) override { calls.push_back("release user staff " + Index(club)); }
    void Remove_From_Selection(cKT_Club& club, cID player) override {
        calls.push_back("unselect " + Index(club) + " " + std::to_string(player.GetItemIndex()));
    }
    void Remove_From_User_Tactics(cID player) override {
        calls.push_back("user tactics " + std::to_string(player.GetItemIndex()));
    }
    void Remove_Player_Offers(cID player) override { calls.push_back("offers " + std::to_string(player.GetItemIndex())); }
    void End_Player_Loans(cID player) override { calls.push_back("loans " + std::to_string(player.GetItemIndex())); }
    std::vector<cKT_Staff_Contract> contracts;
    int32_t live_salary = 0;  // a contract of this salary is the live one
    int32_t manager_salary = 0;

    // Squad planning: windows and loan periods by club index (open without an entry), the analysis, the
    // market, and the offers the planner made.
    bool Transfers_Paused() override { return paused; }
    // The loan period is written only if the caller asked for it and the club has an entry;
    // otherwise the caller's variable keeps its value, so it needs one beforehand.
    int32_t Get_Transfer_Window_Status(cKT_Club& club, int32_t /*day_flag*/, int32_t* loan_period) override {
        auto period = loan_periods.find(club.id.GetItemIndex());
        if (loan_period != nullptr && period != loan_periods.end()) *loan_period = period->second;
        auto it = windows.find(club.id.GetItemIndex());
        return it == windows.end() ? 3 : it->second;
    }
    void Analyse_Squad(cKT_Club& /*club*/, cKT_Squad_Analysis* out) override { *out = analysis; }
    // Taken from the same analysis that Analyse_Squad hands out, so the two cannot disagree about
    // the size.
    int32_t Get_Squad_Size(cKT_Club& /*club*/) override { return analysis.squad_size; }
    int32_t Get_Wealth_Band(cKT_Club& /*club*/) override { return wealth_band; }
    int32_t Validate_Selection(cKT_Club& club) override {
        calls.push_back("validate " + Index(club));
        return selection_invalid;
    }
    // The answer is preset and no selection is made; the club's line-up stays as the test left it.
    int32_t Auto_Select(cKT_Club& club, cID tactic) override {
        calls.push_back("auto select " + Index(club) + " " + std::to_string(tactic.GetItemIndex()));
        return auto_select_answer;
    }
    bool Has_Offer_By_Club(cKT_Club& club) override { return clubs_offering.count(club.id.GetItemIndex()) != 0; }
    // Hands out the member itself, so the test must not change market while the planner is walking
    // through it.
    const std::vector<cKT_Market_Entry>& Get_Market_List() override { return market; }
    // Players are interested at 50 unless listed in uninterested, which drops them to 0; club and
    // flag make no difference.
    int32_t Calc_Player_Interest_In_Club(cID player, cKT_Club& /*club*/, int32_t /*flag*/) override {
        return uninterested.count(player.GetValue()) != 0 ? 0 : 50;
    }
    bool Is_Noted_Target(cKT_Club& /*club*/, cID player) override { return targets.count(player.GetValue()) != 0; }
    bool Is_Home_Nation(cID country) override { return home_nations.count(country.GetItemIndex()) != 0; }
    cID Get_Manager_Nationality(cKT_Club& /*club*/) override { return manager_nationality; }
    void Make_Transfer_Offer(cKT_Club& club, cID player) override { transfer_offers.push_back({club.id, player, 0}); }
    // Loans are acceptable by default; a test names the players to be refused.
    bool Loan_Offer_Acceptable(cKT_Club& /*club*/, cID player) override { return loan_refused.count(player.GetValue()) == 0; }
    void Make_Loan_Offer(cKT_Club& club, cID player) override { loan_offers.push_back({club.id, player, 0}); }

    // Filled by position as club, player, attitude, so the order of the fields matters to the
    // push_back calls above.
    struct Offer {
        cID club, player;
        uint8_t attitude;
    };
    bool paused = false;
    std::map<uint16_t, int32_t> windows, loan_periods;  // by club index
    cKT_Squad_Analysis analysis;
    int32_t wealth_band = 0;
    int32_t selection_invalid = 0;
    int32_t auto_select_answer = 1;
    std::set<uint16_t> clubs_offering;  // clubs with an offer on the transfer list
    std::vector<cKT_Market_Entry> market;
    // Keyed by the whole ID from GetValue(), unlike the club and country sets, which use the item
    // index.
    std::set<uint32_t> uninterested, targets, loan_refused;  // by player ID
    std::set<uint16_t> home_nations;  // by country index
    cID manager_nationality;
    std::vector<Offer> transfer_offers, loan_offers;  // the planner's (attitude 0)

    std::map<int32_t, Manager> managers;  // by index
    std::map<uint16_t, uint8_t> ratings;  // by club index
    std::set<uint16_t> wanting;           // clubs that want any listed player
    std::set<uint32_t> loan_listed, offered;
    std::vector<cKT_Transfer_Log_Entry> log;
    std::vector<Offer> offers;
    // One list for many methods, so it shows their order across clubs and users. Choosing role 3
    // for club 12 adds "role 12 3".
    std::vector<std::string> calls;
    std::vector<std::pair<uint16_t, int32_t>> planned;  // club index, days
    // The default also matches a club of index 0, whose day then fails unless the test sets
    // another index.
    uint16_t failing_club = 0;
    bool fail_user_day = false;

private:
    // Works for clubs and users alike through Get_ID. The text holds the item index without the
    // type, so the word before it must tell a club from a user.
    template <typename T>
    static std::string Index(const T& item) {
        cID id;
        item.Get_ID(&id);
        return std::to_string(id.GetItemIndex());
    }
};

}  // namespace club_test
