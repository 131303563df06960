/** @file KT_UserFakes.h The systems around the user behind their seam, each call recorded in order. */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cKT_Club.h"
#include "cKT_User.h"
#include "cKT_UserList.h"
#include "cKT_User_Services.h"
#include "cKT_Users.h"

namespace user_test {

// The game's one user, Ann Lee, made current; his ID.
inline cID Add_Ann_Lee(cKT_Users& users) {
    cKT_New_User details;
    // std::string::copy writes no terminating zero. Stopping one short of the field's size leaves
    // its last byte as cKT_New_User set it.
    std::string("Ann").copy(details.first_name, sizeof details.first_name - 1);
    std::string("Lee").copy(details.surname, sizeof details.surname - 1);
    return cKT_UserList::Add_User(users, details);
}

// Turns calls into text in one list, so a test can check both what was called and in which order.
// Entries about a club end in its item index, as in "close offers 5". Answers come from the public
// fields, which a test sets beforehand.
class cRecordingUserServices : public cKT_User_Services {
public:
    void Create_Squad_Contracts(cKT_Club& club) override { Log("squad contracts", club); }
    // Logs and then runs the base version, so services it calls on this object appear in the list
    // after this entry.
    void Staff_For_Arriving_User(cKT_User& user, cKT_Club& club) override {
        Log("staff for user", club);
        cKT_User_Services::Staff_For_Arriving_User(user, club);
    }
    void Take_Over_Facilities(cKT_User& /*user*/, cKT_Club& club) override { Log("take facilities", club); }
    void Initialise_Accounts(cKT_User& /*user*/, cKT_Club& club) override { Log("accounts", club); }
    void Set_TV_Deal_Active(int32_t active) override { calls.push_back("tv " + std::to_string(active)); }
    // The mask is part of the entry: mask 3 for club 5 reads "fixtures ahead 3 5". It does not
    // affect the answer.
    int32_t Count_League_Fixtures_Ahead(cKT_Club& club, uint32_t mask) override {
        Log("fixtures ahead " + std::to_string(mask), club);
        return fixtures_ahead;
    }
    bool Is_In_European_Tournament(cKT_Club& club) override {
        Log("european", club);
        return european;
    }
    void Recompute_Board_Funds(cKT_User& /*user*/) override { calls.push_back("board funds"); }
    // Leaves no entry in calls. When no contract is found, salary and start keep their old values.
    bool Find_Contract(cID club, cID person, int32_t* salary, KT_GameTime* start) override {
        auto it = contracts.find({club.GetValue(), person.GetValue()});
        if (it == contracts.end()) return false;
        *salary = it->second.first;
        *start = it->second.second;
        return true;
    }
    void Close_Club_Offers(cKT_Club& club) override { Log("close offers", club); }
    void End_Club_Loans(cKT_Club& club) override { Log("end loans", club); }
    void Remove_Player_Contracts() override { calls.push_back("remove player contracts"); }
    // The type is not recorded, so the entry has the same wording for whatever type is passed.
    void Remove_Type_Contracts(cID club, uint16_t /*type*/) override {
        calls.push_back("remove user contracts " + std::to_string(club.GetItemIndex()));
    }
    // Logged before the error is set, so a failing call still shows in the list.
    void Accounts_Leave_Club(cKT_User& /*user*/, cKT_Club& club) override {
        Log("accounts leave", club);
        if (accounts_fail) BPC_SETERROR(BPC_ERR_GENERIC);
    }
    void Hand_Back_Facilities(cKT_User& /*user*/, cKT_Club& club) override { Log("hand back facilities", club); }
    // Amount first, then category: 500 in category 3 reads "expenditure 500 3".
    void Post_Expenditure(cKT_User& /*user*/, int32_t amount, int32_t category) override {
        calls.push_back("expenditure " + std::to_string(amount) + " " + std::to_string(category));
    }
    // The person comes before the club here, the reverse of the key order in contracts.
    void Remove_Contract(cID person, cID club) override {
        calls.push_back("remove contract " + std::to_string(person.GetItemIndex()) + " " +
                        std::to_string(club.GetItemIndex()));
    }

    // Writes the item index alone, not the full ID value, so the club's id must be set before it
    // is passed in.
    void Log(const std::string& what, const cKT_Club& club) {
        calls.push_back(what + " " + std::to_string(club.id.GetItemIndex()));
    }

    std::vector<std::string> calls;
    int32_t fixtures_ahead = -1;
    bool european = false;
    bool accounts_fail = false;
    // The value is the salary, then the start time.
    std::map<std::pair<uint32_t, uint32_t>, std::pair<int32_t, KT_GameTime>> contracts;  // (club, person)
};

}  // namespace user_test
