/** @file KT_AccountsFakes.h The users' accounts and the contracts' seams behind fakes that tests fill. */
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cBPC_Error.h"
#include "cKT_Accounts.h"
#include "cKT_Clock.h"
#include "cKT_Contract_Services.h"
#include "cKT_Contracts.h"

namespace money_test {

// The accounts of the users by club, as the user collection will hand them out.
class cFakeAccountsServices : public cKT_Accounts_Services {
public:
    cKT_Accounts* Find_User_Accounts(cID club) override {
        auto it = by_club.find(club.GetValue());
        return it == by_club.end() ? nullptr : it->second;
    }
    cKT_Accounts* Current_User_Accounts() override { return current; }
    float Get_Medical_Level_Value() override { return medical; }
    void Create_Sponsor_Deal(cID club) override { calls.push_back("sponsor " + std::to_string(club.GetItemIndex())); }
    void Remove_Sponsor_Deal(cID club) override { calls.push_back("no sponsor " + std::to_string(club.GetItemIndex())); }

    std::map<uint32_t, cKT_Accounts*> by_club;
    cKT_Accounts* current = nullptr;
    float medical = 0.0f;
    std::vector<std::string> calls;
};

// The core's option flags and the users' earnings.
class cFakeContractServices : public cKT_Contract_Services {
public:
    bool Option_Flag(int32_t number) override { return number >= 1 && number <= 3 && options[number - 1]; }
    void Add_User_Earnings(cID user, uint32_t amount) override { earnings[user.GetValue()] += amount; }

    bool options[3] = {};
    std::map<uint32_t, uint32_t> earnings;
};

// The clock moves to 00:00 of the day, flagging a new day (and a new month on the 1st).
inline void Start_Day(cKT_Clock& clock, KT_GameTime day_start) {
    clock.previous = clock.now;
    clock.now = day_start;
    Decompose_Time(day_start, &clock.packed_now);
    clock.flags = KT_CLOCK_NEW_DAY | (Packed_Day(clock.packed_now) == 1 ? KT_CLOCK_NEW_MONTH : 0u);
}

// Every day from `from` to `to` (inclusive) through the contract list's trigger.
inline void Run_Contract_Days(cKT_Clock& clock, KT_GameTime from, KT_GameTime to) {
    for (KT_GameTime t = from; t <= to; t += 1440) {
        Start_Day(clock, t);
        ASSERT_EQ(KT_Contracts().Trigger_Contracts(0), BPC_ERR_OK);
    }
}

}  // namespace money_test
