/** @file KT_PeopleWorld.h A running core whose clock the test sets, clubs behind the club seam, and entities by ID. */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BPC_Random.h"
#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_CoreWorld.h"
#include "KT_WorldFakes.h"
#include "cBPC_Error.h"
#include "cBPC_System.h"
#include "cBPC_TypeID_System.h"
#include "cKT_Club_Queries.h"
#include "cKT_Player.h"
#include "kt_core.h"

namespace people_test {

// A core over the recording steps (so nothing of the world is loaded) whose clock reads `now`.
class ClockCore {
public:
    ClockCore() : core(core_test::Recording_Steps()) {}
    void Set_Now(KT_GameTime now) { core.clock.now = now; }
    cKT_Core core;
};

// Restores a generator after a test that seeds it.
class Seeded {
public:
    // The members are initialised in the order they are declared, so saved takes the old value
    // before the body writes the seed. Nested objects on one generator unwind in reverse order and
    // end at the first value.
    Seeded(int32_t& generator, int32_t seed) : generator(generator), saved(generator) { generator = seed; }
    ~Seeded() { generator = saved; }
    // A copy would restore the generator a second time, at the end of its own life, and could undo
    // a later seed.
    Seeded(const Seeded&) = delete;
    Seeded& operator=(const Seeded&) = delete;

private:
    int32_t& generator;
    int32_t saved;
};
class SeededGame : public Seeded {
public:
    explicit SeededGame(int32_t seed) : Seeded(Game_Random_Seed, seed) {}
};

inline cID Club_ID(uint16_t index) { return cID(KTCORE_TYPEID_Club, index); }
inline cID Player_ID(uint16_t index) { return cID(KTCORE_TYPEID_Player, index); }

// Takes day, month, year: Date(1, 7, 2011) is 1 July 2011. The result is a full game time and can
// be compared with the clock directly.
inline KT_GameTime Date(uint32_t day, uint32_t month, uint32_t year) {
    const BPC_PackedTime packed = Make_Packed_Time(day, month, year);
    return Recompose_Time(&packed);
}

// What the player code asked of the clubs' squads, selections, users and offers, as "verb club:player".
class cRecordingClubs : public world_test::cFakeClubs {
public:
    void Add_To_Squad(cID club, cID player) override { Log("add", club, player); }
    void Remove_From_Squad(cID club, cID player) override { Log("remove", club, player); }
    void Note_Loan_Player(cID club, cID player) override { Log("loan", club, player); }
    // The seam passes the player first here and in a few other calls, but the log always puts the
    // club first, so club 1 and player 3 give "clear 1:3".
    void Clear_Loan(cID player, cID club) override { Log("clear", club, player); }
    void Remove_From_Selection(cID club, cID player) override { Log("selection", club, player); }
    void Replace_Special_Role_Player(cID club, cID player) override { Log("roles", club, player); }
    void User_Drop_Player(cID club, cID player) override { Log("user", club, player); }
    // The seam names no club in this call, so an empty ID fills the club's place in the entry.
    void Withdraw_Player_Offers(cID player) override { Log("offers", cID(), player); }
    void End_Player_Loans(cID player) override { Log("end loans", cID(), player); }

    // Moves: the movers by index, the player's offers, contracts and the current user's answers.
    bool Get_Mover(int32_t index, cKT_Mover_Facts* mover) override {
        auto it = movers.find(index);
        if (it == movers.end()) return false;
        *mover = it->second;
        return true;
    }
    // The subscript creates a mover that is not there yet. Setting a shirt or a loan end on an
    // unknown index therefore makes a mover that Get_Mover will find afterwards.
    void Set_Mover_Shirt(int32_t index, int32_t shirt) override { movers[index].shirt = shirt; }
    void Set_Mover_Loan_End(int32_t index, KT_GameTime end) override { movers[index].loan_end = end; }
    // Erasing a missing index does nothing, but the call is logged either way, so the log shows
    // the request and not whether a mover existed.
    void Delete_Mover(int32_t index) override {
        movers.erase(index);
        calls.push_back("delete mover " + std::to_string(index));
    }
    void Get_Player_Offers(cID /*player*/, std::vector<cKT_Player_Offer_Facts>& out) override { out = offers; }
    // Joining a staff record makes the club his, as the staff record does.
    void Join_Staff(cID club, cID player) override {
        Log("join", club, player);
        // A player who does not resolve is only logged; his contract club can change only if the
        // test has entered him.
        if (cKT_Player* joining = cKT_Player::Resolve(player)) joining->Set_Contract_Club_ID(club);
    }
    void Remove_From_User_Tactics(cID player) override { Log("tactics", cID(), player); }
    void Remove_User_Target(cID player) override { Log("target", cID(), player); }
    bool Find_Contract_End(cID club, cID player, KT_GameTime* end) override {
        // Uses the same "club:player" text as the log, so a contract of player 3 at club 1 is
        // entered under "1:3".
        auto it = contract_ends.find(Key(club, player));
        if (it == contract_ends.end()) return false;
        *end = it->second;
        return true;
    }
    void Reopen_Ended_Loan(cID player) override { Log("reopen loan", cID(), player); }
    void Close_Player_Offers(cID player) override { Log("close offers", cID(), player); }
    void Complete_Pending_Loans(cID player) override { Log("complete loans", cID(), player); }
    void Record_Completed_Transfer(cID player, cID from, cID to, int32_t fee) override {
        // Player 3 going from club 1 to club 2 for 500 is logged as "record 1:3>2 500".
        calls.push_back("record " + Key(from, player) + ">" + std::to_string(to.GetItemIndex()) + " " + std::to_string(fee));
    }
    bool Get_Sell_On(cID /*player*/, cID* club, int32_t* percent) override {
        // A percentage of 0 means there is no clause: the call fails and leaves both outputs
        // alone, even if sell_on_club is set.
        if (sell_on_percent == 0) return false;
        *club = sell_on_club;
        *percent = sell_on_percent;
        return true;
    }
    void Clear_Sell_On(cID player) override { Log("clear sell-on", cID(), player); }
    void Credit_User_Income(cID club, int32_t amount) override {
        calls.push_back("income " + std::to_string(club.GetItemIndex()) + " " + std::to_string(amount));
    }
    void Transfer_Money(cID first, cID second, int32_t amount, int32_t kind) override {
        // Moving 500 from a first club 1 to a second club 2 with kind 4 is logged as "money 1>2
        // 500 kind 4".
        calls.push_back("money " + std::to_string(first.GetItemIndex()) + ">" + std::to_string(second.GetItemIndex()) +
                        " " + std::to_string(amount) + " kind " + std::to_string(kind));
    }
    void Mark_Selection_Changed(cID club) override { Log("selection changed", club, cID()); }
    void Clear_Club_Loan_Entry(cID club, cID player) override { Log("club loan list", club, player); }
    void Remove_Contract(cID player, cID club) override { Log("remove contract", club, player); }
    void Create_Transfer_Contract(cID player, cID club) override { Log("contract", club, player); }
    int32_t Bid_For_Player(int32_t kind, cID player, cID club, int32_t attitude) override {
        // The answer is the same for every bid, so what tells bids apart is this entry: kind, club
        // and player, then attitude.
        calls.push_back("bid " + std::to_string(kind) + " " + Key(club, player) + " attitude " + std::to_string(attitude));
        return bid_answer;
    }
    void Fill_Loan_Record(cID player, cID club, cKT_Loan_Request* record) override {
        Log("fill loan", club, player);
        // Only the player and club words are filled. Add_Loan_Offer reads the same two words back,
        // so its log entry shows whether the record came through the code under test unchanged.
        record->words[1] = player.GetValue();
        record->words[2] = club.GetValue();
    }
    int32_t Add_Loan_Offer(const cKT_Loan_Request& record) override {
        calls.push_back("loan offer " + Key(cID::FromValue(record.words[2]), cID::FromValue(record.words[1])));
        return 1;
    }
    void Add_To_Shortlist(cID player) override { Log("shortlist", cID(), player); }
    // Keeps the item indexes and drops the types, so a coach 3 and a player 3 look the same in the
    // log and in contract_ends.
    static std::string Key(cID club, cID player) {
        return std::to_string(club.GetItemIndex()) + ":" + std::to_string(player.GetItemIndex());
    }
    void Log(const char* verb, cID club, cID player) { calls.push_back(std::string(verb) + " " + Key(club, player)); }
    std::vector<std::string> calls;
    std::map<int32_t, cKT_Mover_Facts> movers;  // by registry line
    std::vector<cKT_Player_Offer_Facts> offers;        // of any player asked about
    std::map<std::string, KT_GameTime> contract_ends;  // by "club:player"
    cID sell_on_club;
    int32_t sell_on_percent = 0;  // 0: no sell-on clause
    int32_t bid_answer = 1;
};

// The clock, the club seam and the type registry's resolvers over the entities a test enters.
class PeopleWorld : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        // A static initialiser runs once per process, so the type registry is set up by the first
        // test and shared by the later ones. Only the resolvers are changed per test.
        static const bool ready = [] {
            BPC_System().GetTypes().Initialise();
            return true;
        }();
        (void)ready;
        // Other fixtures free the calendar when they end.
        if (Get_Year_Table() == nullptr) Initialise_Time();
        // A resolver is a plain function pointer and cannot capture the fixture, so the lambda
        // below reaches the entities through this static pointer. It must be set before anything
        // is resolved.
        Self() = this;
        KT_Set_Club_Queries(&clubs);
        for (int32_t type : Types())
            BPC_System().GetTypes().SetResolver(type, [](const cID* id) -> void* {
                // Looks up the whole ID value, type included, so a player 3 and a coach 3 can be
                // entered side by side. An ID that was not entered resolves to null.
                auto it = Self()->entities.find(id->GetValue());
                return it == Self()->entities.end() ? nullptr : static_cast<void*>(it->second);
            });
        // Every test starts on 1 July 2011 unless it sets the clock itself. The date is worked out
        // only now, once the calendar is known to exist.
        world.Set_Now(Date(1, 7, 2011));
    }
    void TearDown() override {
        // The resolvers read this fixture through Self(), so they are removed while it is still
        // alive.
        for (int32_t type : Types()) BPC_System().GetTypes().SetResolver(type, nullptr);
        KT_Set_Club_Queries(nullptr);
        BPC_Error().ResetForTests();
    }
    // SetUp and TearDown share this list, so each resolver installed is also removed. An entity of
    // a type that is not listed here gets no resolver from this fixture, even if it is entered.
    static std::vector<int32_t> Types() {
        return {KTCORE_TYPEID_Player, KTCORE_TYPEID_Club, KTCORE_TYPEID_Physio, KTCORE_TYPEID_Coach};
    }
    static PeopleWorld*& Self() {
        static PeopleWorld* self = nullptr;
        return self;
    }
    // The entity answers for `id` until the test ends.
    void Enter(cESYS_Base* entity, cID id) { entities[id.GetValue()] = entity; }

    // As a member, the core is built before SetUp runs, so its construction cannot rely on
    // anything prepared there.
    ClockCore world;
    world_test::cFakeClubs clubs;
    std::map<uint32_t, cESYS_Base*> entities;
};

}  // namespace people_test
