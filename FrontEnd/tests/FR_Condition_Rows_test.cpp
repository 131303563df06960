/** @file FR_Condition_Rows_test.cpp The flow-if conditions that read the game's objects, over the built sample world
 * with a user at its first club: facilities, staff tasks, players, the user's club and the bookmarks. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdint>
#include <limits>

#include "BPC_TypeIDs.h"
#include "FR_Conditions.h"
#include "FR_Questions.h"
#include "FR_Screen_Match.h"
#include "KT_Prefs.h"
#include "KT_SeasonRun.h"
#include "KT_Staff_Common.h"
#include "NDS_Save_Slot_Primers.h"
#include "ScopedEnv.h"
#include "TestFolder.h"
#include "cBPC_Paths.h"
#include "cFR_Flow.h"
#include "cKT_Club.h"
#include "cKT_Comp_Queries.h"
#include "cKT_Communicator.h"
#include "cKT_Fix.h"
#include "cKT_Fix_Day.h"
#include "cKT_Fix_System.h"
#include "cKT_IMBase.h"
#include "cKT_ISMessageTemplate.h"
#include "cKT_InformerSystem.h"
#include "cKT_Interface_User.h"
#include "cKT_NG_Facility.h"
#include "cKT_NG_Physio.h"
#include "cKT_NG_Scout.h"
#include "cKT_Player.h"
#include "cKT_User.h"
#include "cPnP_Comp_Sys.h"
#include "cPnP_Competition.h"
#include "cUI_Base.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// These tests ask rows of the flow-if table through one helper, after putting the object a row
// reads into a known state. The GameConditions tests run on a started game whose user has taken a
// club: they write straight into the live centre, slots, players, inbox and fixtures, ask, and for
// the most part put the old values back. The later tests need no game and cover the answers given
// without one, the save-slot lookup, and the words that a flow's toggles, options and flags share
// with other code. Much of this state is global, so a value left changed could reach the next
// check.
enum Row : int32_t {
    FACILITY_BUILDING = 68, FACILITY_REPAIRING = 69, FACILITY_OK = 70, FACILITY_NEEDS_REPAIR = 84,
    PHYSIO_ACTIVE = 71, PHYSIO_PLAYER = 72, PHYSIO_TEAM = 73, SCOUT_HAS_TASKS = 60, SCOUT_TASK_USED = 61,
    SCOUT_TASK_EXISTS = 62, INJURED = 86, DISCLOSED = 88, HAS_CONTRACT = 89, LOANED = 90, USER_CLUB = 93, BOT = 97,
    COUNTRY_PLUGGED = 81, UPGRADING_TRAINING = 52, DOMESTIC_CUP = 49, NEXT_DAY = 19, USER_FIXTURE = 54,
};

// Folds the table's integer answer to a bool, so any non-zero counts as true and can be compared
// with the expected columns below. The element defaults to null, which the rows must bear.
bool Ask(int32_t row, cID id, cUI_Base* element = nullptr) { return FR_Call_Condition(row, id, element) != 0; }

// The built sample world with the game's paths.
class GameConditions : public season_test::Season_Suite {
protected:
    // The order matters: the platform must be up before the game starts, and the user's club
    // exists only after Take_Home_Club. A failed ASSERT here ends the set-up, and gtest then skips
    // the test body, so the tests can use user and club without checking them again.
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_EQ(season_test::Game::Start_Platform(), BPC_ERR_OK);
        ASSERT_EQ(game.Start(7), BPC_ERR_OK);
        game.Take_Home_Club();
        user = KT_Current_User();
        ASSERT_NE(user, nullptr);
        club = Get_User_Club_ID(nullptr);
        // Later tests build other IDs from this one's item index, such as the chairman's, so it
        // has to be a real club and not an empty ID.
        ASSERT_EQ(club.GetTypeIndex(), KTCORE_TYPEID_Club);
    }
    season_test::Game game;
    cKT_User* user = nullptr;
    cID club;
};

TEST_F(GameConditions, FacilityRowsReadTheUsersCentreByItsIndex) {
    cKT_NG_Facility* centre = user->facilities.Get_Facility(cKT_NG_Facility::KIND_TRAINING_CENTRE);
    ASSERT_NE(centre, nullptr);
    // The same item index is asked under two types, the centre's own and the general facility
    // type, and both must reach the same object. The third ID is one index further on and so names
    // nothing of the user's.
    const cID own(KTCORE_TYPEID_TrainingCentre, centre->id.GetItemIndex());
    const cID as_facility(KTCORE_TYPEID_Facility, centre->id.GetItemIndex());
    const cID other(KTCORE_TYPEID_TrainingCentre, static_cast<uint16_t>(centre->id.GetItemIndex() + 1));
    const uint32_t kept = centre->flags;
    // The two flags are independent: with both set, building and repairing are both true. OK is
    // true only when neither is set, so it is not simply the opposite of one of them.
    const struct {
        uint32_t flags;
        bool building, repairing, ok;
    } states[] = {
        {0, false, false, true},
        {cKT_NG_Base::FLAG_CHANGE_PENDING, true, false, false},
        {cKT_NG_Base::FLAG_BUSY, false, true, false},
        {cKT_NG_Base::FLAG_CHANGE_PENDING | cKT_NG_Base::FLAG_BUSY, true, true, false},
    };
    for (const auto& s : states) {
        // Clears just the two tested bits before setting the case's own, so the level and other
        // bits in the same word keep their values.
        centre->flags = (kept & ~(cKT_NG_Base::FLAG_CHANGE_PENDING | cKT_NG_Base::FLAG_BUSY)) | s.flags;
        for (cID id : {own, as_facility}) {
            EXPECT_EQ(Ask(FACILITY_BUILDING, id), s.building) << s.flags;
            EXPECT_EQ(Ask(FACILITY_REPAIRING, id), s.repairing) << s.flags;
            EXPECT_EQ(Ask(FACILITY_OK, id), s.ok) << s.flags;
        }
        for (int32_t row : {FACILITY_BUILDING, FACILITY_REPAIRING, FACILITY_OK})
            EXPECT_FALSE(Ask(row, other)) << "a facility that is not the user's: " << row;
    }
    centre->flags = kept;

    // Repair need: q = (1 - condition) / (wear x 4) above 0; a zero wear is an infinite q, a NaN never counts.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Worked through: condition 0.5 with wear 0.01 gives 0.5 / 0.04 = 12.5, a need. Condition 1.0
    // gives 0, and 1.2 gives -0.2 / 0.04 = -5, neither above 0. With no wear, 0.5 / 0 is infinite
    // and counts, but 0 / 0 is a NaN and does not.
    const struct {
        float condition, wear;
        bool needs;
    } repairs[] = {{0.5f, 0.01f, true}, {1.0f, 0.01f, false}, {0.5f, 0.0f, true}, {1.0f, 0.0f, false},
                   {nan, 0.01f, false}, {0.5f, nan, false}, {1.2f, 0.01f, false}};
    const float condition = centre->condition, wear = centre->wear;
    for (const auto& r : repairs) {
        centre->condition = r.condition;
        centre->wear = r.wear;
        EXPECT_EQ(Ask(FACILITY_NEEDS_REPAIR, own), r.needs) << r.condition << " " << r.wear;
    }
    // The fields are put back before the upgrade check, which is then about level and flags alone.
    centre->condition = condition;
    centre->wear = wear;

    // The upgrade test names the centre in the element's linked field and is true at the top level.
    cUI_Base element;
    // The level is a three-bit field inside the flags word, so it is cleared by mask and then set
    // to 7, the highest value it can hold.
    centre->flags = (kept & ~(7u << cKT_NG_Base::LEVEL_SHIFT)) | (7u << cKT_NG_Base::LEVEL_SHIFT);
    EXPECT_TRUE(Ask(UPGRADING_TRAINING, cID(), &element));
    // The ID asked with was empty, so the row must have found the centre through the user and
    // written its ID into the element.
    EXPECT_EQ(element.GetLinkedField(), centre->id);
    // Level 0 with no change pending is the state that must answer false; both are cleared here
    // because the kept flags could hold either.
    centre->flags = kept & ~((7u << cKT_NG_Base::LEVEL_SHIFT) | cKT_NG_Base::FLAG_CHANGE_PENDING);
    EXPECT_FALSE(Ask(UPGRADING_TRAINING, cID(), &element));
    centre->flags = kept;
}

// Always true; the element's mark says whether the country's cups hold no European club cup. The sample world's
// one cup is the domestic cup of country 29; a European club cup (definition 30) is added to it for the test.
TEST_F(GameConditions, TheDomesticCupRowMarksTheElementByTheCountrysEuropeanCups) {
    const cID with_cup(KTCORE_TYPEID_Country, 29), other(KTCORE_TYPEID_Country, 34);
    cUI_Base element;
    element.SetBit1(0);
    EXPECT_TRUE(Ask(DOMESTIC_CUP, with_cup, &element));
    EXPECT_TRUE(element.GetBit1()) << "only its domestic cup";

    cPnP_Comp_Sys& definitions = KT_Game_Core->pnp_comp_sys;
    // Definition 30 must be free at the start, so that the removal at the end takes away only what
    // this test added.
    ASSERT_EQ(definitions.Item_At(30), nullptr);
    ASSERT_EQ(definitions.Create_Item(30), 30);
    cPnP_Competition* european = definitions.Item_At(30);
    european->id = cID(KTCORE_TYPEID_Cup, 30);
    // The country is what ties the cup to a row's answer: the same cup turns the mark off for
    // country 29 and leaves it on for country 34.
    european->country = with_cup;
    EXPECT_TRUE(Ask(DOMESTIC_CUP, with_cup, &element));
    EXPECT_FALSE(element.GetBit1()) << "a European club cup among its cups";
    EXPECT_TRUE(Ask(DOMESTIC_CUP, other, &element));
    EXPECT_TRUE(element.GetBit1()) << "another country's European cup";
    // A tournament is no club cup.
    european->flags_a |= cPnP_Competition::A_EUROPEAN;
    // The mark is already true from the call before, so it is lowered first; only a fresh write by
    // the row can raise it again.
    element.SetBit1(0);
    EXPECT_TRUE(Ask(DOMESTIC_CUP, with_cup, &element));
    EXPECT_TRUE(element.GetBit1());
    european->flags_a &= ~cPnP_Competition::A_EUROPEAN;

    // Not a country, or no index: the mark stays; no element: just true.
    for (cID id : {cID(KTCORE_TYPEID_Club, 29), cID(KTCORE_TYPEID_Country, 0)}) {
        // Zero is the telling start value: had the row treated the ID as a country without
        // European cups, it would have raised the mark to 1.
        element.SetBit1(0);
        EXPECT_TRUE(Ask(DOMESTIC_CUP, id, &element));
        EXPECT_FALSE(element.GetBit1()) << id.GetValue();
    }
    EXPECT_TRUE(Ask(DOMESTIC_CUP, with_cup));
    definitions.Remove_Item(30);
}

// Each staff part runs only when the club has that member, so a world without a physio or scout
// passes without checking those rows. Task IDs count from 1 and slots from 0: physio task 3 is
// slots[2], and scout task 1 is Get_Slot(0).
TEST_F(GameConditions, StaffTaskRowsReadTheUsersStaffSlots) {
    cKT_NG_Physio* physio = Get_User_Physio();
    if (physio != nullptr && physio->Get_Work() != nullptr) {
        sKT_Physio_Slot& slot = physio->Get_Work()->slots[2];
        const sKT_Physio_Slot kept = slot;
        const cID task(KTCORE_TYPEID_PhysioTask, 3);
        // Kind 0 is an empty slot and answers false to all three rows. Kind 1 counts as a player
        // task only if its target is a player: with a club as target it is active but neither
        // player nor team. Kind 4 is the team task and needs no target.
        const struct {
            int32_t kind;
            cID target;
            bool active, player, team;
        } kinds[] = {{0, cID(), false, false, false},
                     {1, cID(KTCORE_TYPEID_Player, 5), true, true, false},
                     {1, cID(KTCORE_TYPEID_Club, 5), true, false, false},
                     {4, cID(), true, false, true}};
        for (const auto& k : kinds) {
            slot.kind = k.kind;
            slot.target = k.target;
            EXPECT_EQ(Ask(PHYSIO_ACTIVE, task), k.active) << k.kind;
            EXPECT_EQ(Ask(PHYSIO_PLAYER, task), k.player) << k.kind;
            EXPECT_EQ(Ask(PHYSIO_TEAM, task), k.team) << k.kind;
        }
        slot = kept;
        // Index 0 comes before the first task, and 9 and 400 lie past the slots, so the row must
        // check the range before it reads a slot.
        for (uint16_t index : {0, 9, 400}) EXPECT_FALSE(Ask(PHYSIO_ACTIVE, cID(KTCORE_TYPEID_PhysioTask, index)));
    }

    cKT_NG_Scout* scout = Get_User_Scout();
    if (scout != nullptr) {
        cID scout_id;
        scout->Get_ID(&scout_id);
        // A copy of the whole task is kept, since Get_Slot gives access to the live slot and the
        // kind is about to be overwritten.
        const cKT_NG_Scout_Task kept = scout->Get_Slot(0);
        scout->Get_Slot(0).kind = KT_SCOUT_TASK_NONE;
        // Taken after slot 0 is emptied, so the expected answer follows whatever the other slots
        // hold in this world instead of assuming that they are empty.
        const bool others_empty = scout->Is_Task_List_Empty();
        EXPECT_EQ(Ask(SCOUT_HAS_TASKS, scout_id), !others_empty);
        EXPECT_FALSE(Ask(SCOUT_TASK_USED, cID(KTCORE_TYPEID_ScoutTask, 1)));
        // Existing and used are different questions: task 1 exists because its index is in range,
        // even while its kind is none. Below, 0 and 9 are out of range and do not exist.
        EXPECT_TRUE(Ask(SCOUT_TASK_EXISTS, cID(KTCORE_TYPEID_ScoutTask, 1)));
        scout->Get_Slot(0).kind = KT_SCOUT_TASK_CLUB;
        EXPECT_TRUE(Ask(SCOUT_HAS_TASKS, scout_id));
        EXPECT_TRUE(Ask(SCOUT_TASK_USED, cID(KTCORE_TYPEID_ScoutTask, 1)));
        scout->Get_Slot(0) = kept;
        EXPECT_FALSE(Ask(SCOUT_TASK_EXISTS, cID(KTCORE_TYPEID_ScoutTask, 9)));
        EXPECT_FALSE(Ask(SCOUT_TASK_EXISTS, cID(KTCORE_TYPEID_ScoutTask, 0)));
    }
}

TEST_F(GameConditions, PlayerRowsReadHisRecordAndTheUsersClub) {
    const cKT_Club* own = KT_Game_Core->clubs.Find(club);
    ASSERT_NE(own, nullptr);
    cKT_Player* mine = nullptr;
    cKT_Player* stranger = nullptr;
    // Stops as soon as both players are found. Indices may be empty, and inactive or loaned
    // players are passed over, so that the club read is the player's own and the loan check below
    // starts from a player who is not on loan.
    for (int32_t i = 1; i <= KT_Game_Core->players.GetHighest() && (mine == nullptr || stranger == nullptr); ++i) {
        cKT_Player* p = KT_Game_Core->players.Item_At(i);
        if (p == nullptr || !p->Is_Active() || p->Is_On_Loan()) continue;
        const cID at = p->Get_Club_ID(nullptr);
        if (at == club && mine == nullptr) mine = p;
        // The type test keeps out players whose club ID is no club: they would differ from the
        // user's club too, but could not stand for a player under contract elsewhere.
        if (at.GetTypeIndex() == KTCORE_TYPEID_Club && at != club && stranger == nullptr) stranger = p;
    }
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(stranger, nullptr);
    cID mine_id, stranger_id;
    mine->Get_ID(&mine_id);
    stranger->Get_ID(&stranger_id);

    EXPECT_TRUE(Ask(USER_CLUB, mine_id));
    EXPECT_FALSE(Ask(USER_CLUB, stranger_id));
    // A chairman has the item index of his club, so the row can answer for him from the index,
    // without a player record.
    EXPECT_TRUE(Ask(USER_CLUB, cID(KTCORE_TYPEID_Chairman, club.GetItemIndex())));
    EXPECT_FALSE(Ask(USER_CLUB, cID(KTCORE_TYPEID_Club, 0)));
    EXPECT_TRUE(Ask(DISCLOSED, mine_id)) << "the user's own players show everything";
    EXPECT_TRUE(Ask(HAS_CONTRACT, stranger_id));

    // Only the remaining time is changed: 0 means fit and 30 means injured. The old value goes
    // back afterwards.
    const float remaining = stranger->Get_Injury().remaining;
    stranger->Get_Injury().remaining = 0.0f;
    EXPECT_FALSE(Ask(INJURED, stranger_id));
    stranger->Get_Injury().remaining = 30.0f;
    EXPECT_TRUE(Ask(INJURED, stranger_id));
    stranger->Get_Injury().remaining = remaining;

    stranger->Set_Loan_Club(club.GetItemIndex());
    EXPECT_TRUE(Ask(LOANED, stranger_id));
    // A loan club of 0 means no loan. The stranger was chosen as not on loan, so this also leaves
    // him as he was found.
    stranger->Set_Loan_Club(0);
    EXPECT_FALSE(Ask(LOANED, stranger_id));

    const bool bot = stranger->Is_Bot();
    stranger->Set_Bot(true);
    EXPECT_TRUE(Ask(BOT, stranger_id));
    stranger->Set_Bot(false);
    EXPECT_FALSE(Ask(BOT, stranger_id));
    stranger->Set_Bot(bot);

    // IDs from menu files and saves: any index, none resolving, answer false.
    for (int32_t row : {INJURED, LOANED, BOT, DISCLOSED, HAS_CONTRACT, USER_CLUB})
        for (uint16_t index : {0, 65535})
            EXPECT_FALSE(Ask(row, cID(KTCORE_TYPEID_Player, index))) << row << " " << index;
    EXPECT_TRUE(Ask(COUNTRY_PLUGGED, cID(KTCORE_TYPEID_Country, 29)));
    // The default is the reverse of the player rows above: a country that cannot be found counts
    // as plugged in, while an unknown player answers false.
    EXPECT_TRUE(Ask(COUNTRY_PLUGGED, cID(KTCORE_TYPEID_Country, 65535))) << "a country that does not resolve";
}

// While a request waits the subject is the conversation's: a player is no person to talk to, a chairman or the
// press always is, anyone else when he is a person with a record.
TEST_F(GameConditions, TheConversationsSubjectIsAPersonOrNot) {
    cKT_Communicator& talk = user->communicator;
    const cID kept_subject = talk.Subject;
    const char kept_line = talk.Request.Lines[0][0];
    // A request counts as waiting when its first line is not empty, so one character is enough to
    // switch the row from the ID it is given to the conversation's subject.
    talk.Request.Lines[0][0] = 'Q';
    // An index of 0 is judged by type: the press at 0 is still somebody to talk to, but a manager
    // at 0 has no record and is not. A club is no person, whatever its index.
    const struct {
        cID subject;
        bool person;
    } cases[] = {{cID(KTCORE_TYPEID_Player, 3), false}, {cID(KTCORE_TYPEID_Chairman, 1), true},
                 {cID(KTCORE_TYPEID_Press, 0), true},   {cID(KTCORE_TYPEID_Club, 2), false},
                 {cID(KTCORE_TYPEID_Manager, 1), true}, {cID(KTCORE_TYPEID_Manager, 0), false}};
    for (const auto& c : cases) {
        talk.Subject = c.subject;
        EXPECT_EQ(Ask(45, cID()), c.person) << c.subject.GetTypeIndex() << " " << c.subject.GetItemIndex();
    }
    // The request line has to go back before the last question, since with a request waiting the
    // row would look at the subject and not at the message ID.
    talk.Request.Lines[0][0] = kept_line;
    talk.Subject = kept_subject;
    EXPECT_FALSE(Ask(45, cID(KTCORE_TYPEID_Message, 0))) << "no conversation and no message";
}

// A delivered message (delay 0) or one still on its way, from the source, in an emptied inbox.
cKT_IMBase* Post_Only(cID source, uint8_t delay) {
    cKT_InformerSystem& inbox = KT_Game_Core->informer;
    inbox.Remove_All_Messages();
    cKT_IMBase* message = KT_New_Message(KT_MESSAGE_TEXT);
    message->Source_ID = source;
    message->Delay = delay;
    return inbox.Insert_At(message, inbox.Alloc_Line()) > 0 ? message : nullptr;
}

// A fixture of the game's first running competition, today, at the first free index; null when there is none.
cKT_Fix* Lay_Fixture(cID home, cID away) {
    uint16_t competition = 0;
    cKT_Fix_Comp_Facts facts;
    for (uint16_t i = 1; i < 256 && competition == 0; ++i)
        if (KT_Comp_Queries().Get_Fix_Competition(i, &facts)) competition = i;
    int32_t index = 1;
    while (index < cKT_Fix_System::CAPACITY && KT_Fixtures().Get_Fixture_At(index) != nullptr) ++index;
    if (competition == 0 || index == cKT_Fix_System::CAPACITY) return nullptr;
    // The day is fetched or made from the game clock's current time, because a fixture is created
    // on a day.
    cKT_Fix_Day* day = KT_Fixtures().Get_Or_Create_Day(KT_Game_Core->clock.packed_now);
    return KT_Fixtures().Create_Fixture(0, competition, day, cID(KTCORE_TYPEID_Fixture, static_cast<uint16_t>(index)),
                                        home, away);
}

// The next day may come unless the due fixture's message has been delivered.
TEST_F(GameConditions, TheNextDayWaitsForADeliveredFixtureMessage) {
    // No fixture is laid for this index: the ID serves only as the message's source, which is what
    // the row looks for.
    const cID fixture_id(KTCORE_TYPEID_Fixture, 8000);
    // The row is false only in the first case. A delay of 2 means that the message is still on its
    // way, so it holds nothing back, just as if there were no message.
    const struct {
        const char* what;
        bool posted;
        uint8_t delay;
        bool next_day;
    } cases[] = {{"delivered", true, 0, false}, {"delayed", true, 2, true}, {"absent", false, 0, true}};
    for (const auto& c : cases) {
        if (c.posted) {
            ASSERT_NE(Post_Only(fixture_id, c.delay), nullptr) << c.what;
        } else {
            // The delayed message of the case before is still in the inbox, so the absent case
            // must clear it.
            KT_Game_Core->informer.Remove_All_Messages();
        }
        EXPECT_EQ(Ask(NEXT_DAY, cID()), c.next_day) << c.what;
    }
    KT_Game_Core->informer.Remove_All_Messages();
}

// The delivered fixture message's fixture is the user's when his club plays it, at home or away.
TEST_F(GameConditions, TheDueFixtureIsTheUsersWhenHisClubPlaysIt) {
    // Two different clubs are needed, neither the user's, so that the third fixture can be played
    // without him.
    cID others[2];
    int32_t found = 0;
    for (int32_t line = 1; line <= KT_Game_Core->clubs.GetHighest() && found < 2; ++line)
        if (const cKT_Club* other = KT_Game_Core->clubs.Get(line); other != nullptr && other->id != club)
            others[found++] = other->id;
    ASSERT_EQ(found, 2);
    const cKT_Fix* home = Lay_Fixture(club, others[0]);
    const cKT_Fix* away = Lay_Fixture(others[1], club);
    const cKT_Fix* between = Lay_Fixture(others[0], others[1]);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(away, nullptr);
    ASSERT_NE(between, nullptr);
    const struct {
        const char* what;
        const cKT_Fix* fixture;
        bool users;
    } cases[] = {{"at home", home, true}, {"away", away, true}, {"two other clubs", between, false}};
    for (const auto& c : cases) {
        cID id;
        c.fixture->Get_ID(&id);
        // The row is given no fixture ID; it reaches the fixture through the source of this
        // delivered message, so the message must be the only one in the inbox.
        ASSERT_NE(Post_Only(id, 0), nullptr) << c.what;
        // A new element for each case makes sure that the linked field was written by this call.
        // It must name the fixture even when the answer is false.
        cUI_Base element;
        EXPECT_EQ(Ask(USER_FIXTURE, cID(), &element), c.users) << c.what;
        EXPECT_EQ(element.GetLinkedField(), id) << c.what;
    }
    KT_Game_Core->informer.Remove_All_Messages();
}

// A plain TEST, so the fixture class does not start a game; only the type table is set up, which
// the IDs need. Each row is asked with an empty ID, a player and a training centre, and its answer
// must be the same for all three.
TEST(ConditionsWithoutGame, GameRowsAnswerFalseOrTheirStatedTruth) {
    BPC_System().GetTypes().Initialise();
    cUI_Base element;
    const int32_t rows[] = {43, 44, 45, 46, 48, 49, 52, 53, 54, 59, 60, 61, 62, 67, 68, 69, 70, 71, 72, 73,
                            74, 79, 80, 81, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 96, 97};
    for (int32_t row : rows) {
        // These five rows answer true with nothing to look at; the other rows in the list answer
        // false.
        const bool stated_true = row == 48 || row == 49 || row == 74 || row == 80 || row == 81;
        for (cID id : {cID(), cID(KTCORE_TYPEID_Player, 3), cID(KTCORE_TYPEID_TrainingCentre, 1)})
            EXPECT_EQ(Ask(row, id, &element), stated_true) << FlowIf_Condition_Table[row].name;
    }
    EXPECT_TRUE(Ask(48, cID(), nullptr)) << "no element: an empty list";
}

// Row 39 asks whether the save-slot spinner's slot has its information file in the save folder.
TEST(ConditionsWithoutGame, TheLoadSlotRowLooksForTheSlotsInformationFile) {
    TestFolder folder;
    // The data folder is pointed into the test's own folder before the paths are initialised, so
    // the slot files are looked for there and not among a real user's saves.
    ScopedEnv xdg{"XDG_DATA_HOME", folder.Path("xdg").c_str()};
    ASSERT_EQ(BPC_Paths().Initialise(folder.Write("paths.txt", "[DATA] <DATA> /Data/\n").c_str()), BPC_ERR_OK);
    FILE* f = std::fopen(NDS_Slot_Info_Path(3).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("slot", f);
    std::fclose(f);
    std::filesystem::create_directory(NDS_Slot_Info_Path(4));  // a folder of the name is no slot file
    // Slot 3 has the file written above. Slots 0 and 19 have none, and slot 4 has only a directory
    // of that name, so a bare test that the path exists would be wrong.
    const struct {
        int32_t slot;
        bool valid;
    } cases[] = {{3, true}, {0, false}, {4, false}, {19, false}};
    for (const auto& c : cases) {
        NDS_Save_Slots().current_slot = c.slot;
        EXPECT_EQ(Ask(39, cID()), c.valid) << c.slot;
    }
    // The current slot and the paths are global, so both are reset before the test folder goes
    // away.
    NDS_Reset_Save_Slots();
    BPC_Paths().Clear();
}

TEST_F(GameConditions, TheScoutListAndThePersonsAutomaticFlag) {
    cKT_NG_Scout* scout = Get_User_Scout();
    ASSERT_NE(scout, nullptr);
    cKT_NG_Scout_Task kept[cKT_NG_Scout::TASK_SLOTS];
    // All slots are copied first, because the full and the empty list are made by overwriting the
    // kind in each one.
    for (int32_t i = 0; i < cKT_NG_Scout::TASK_SLOTS; ++i) kept[i] = scout->Get_Slot(i);
    // Every slot taken is full; the first slot free again makes room.
    for (int32_t i = 0; i < cKT_NG_Scout::TASK_SLOTS; ++i) scout->Get_Slot(i).kind = KT_SCOUT_TASK_NONE;
    EXPECT_FALSE(Ask(74, cID()));
    for (int32_t i = 0; i < cKT_NG_Scout::TASK_SLOTS; ++i) scout->Get_Slot(i).kind = KT_SCOUT_TASK_CLUB;
    EXPECT_TRUE(Ask(74, cID()));
    // One free slot is enough to turn the answer: the row is true only while no slot is free.
    scout->Get_Slot(0).kind = KT_SCOUT_TASK_NONE;
    EXPECT_FALSE(Ask(74, cID()));
    for (int32_t i = 0; i < cKT_NG_Scout::TASK_SLOTS; ++i) scout->Get_Slot(i) = kept[i];
    // No scout at his club: nothing more can be asked.
    cKT_Club* own = KT_Game_Core->clubs.Find(club);
    ASSERT_NE(own, nullptr);
    const cID kept_scout = own->staff.scout;
    // Only the club's link to the scout is cleared; the scout object stays, and the pointer is
    // used again below once the link is back.
    own->staff.scout = cID();
    EXPECT_TRUE(Ask(74, cID()));
    own->staff.scout = kept_scout;

    cID scout_id;
    scout->Get_ID(&scout_id);
    // Row 80 follows the hire flag directly, so both values are tried and the scout's own value is
    // put back.
    const bool was = scout->Is_User_Hire();
    for (bool on : {true, false}) {
        scout->Set_User_Hire(on);
        EXPECT_EQ(Ask(80, scout_id), on);
    }
    scout->Set_User_Hire(was);
    EXPECT_TRUE(Ask(80, cID(KTCORE_TYPEID_Scout, 0))) << "no person: true";
}

// The data stores' fields reach the same words the conditions, the preferences and the questions read.
TEST(FlowWords, TogglesOptionsAndFlagsAreTheSharedWords) {
    BPC_System().GetTypes().Initialise();
    cFR_Flow flow;
    cUI_FlowLink& link = flow;
    // The fields' toggle t is "Toggle t + 2"; the tenth is none of the conditions' words.
    for (int32_t& word : FE_Toggle) word = 0;
    // Toggle t of the link answers to row 29 + t, so t = 0 is row 29. Flip_Toggle returns the new
    // value: 1 on the first flip and 0 on the second, which leaves the words clear for the next t.
    for (int32_t t = 0; t < cUI_FlowLink::TOGGLES - 1; ++t) {
        EXPECT_EQ(link.Flip_Toggle(t), 1) << t;
        EXPECT_TRUE(Ask(29 + t, cID())) << FlowIf_Condition_Table[29 + t].name;
        EXPECT_EQ(link.Get_Toggle(t), 1) << t;
        EXPECT_EQ(link.Flip_Toggle(t), 0) << t;
        EXPECT_FALSE(Ask(29 + t, cID())) << t;
    }
    // The last toggle does flip, but no word in FE_Toggle changes, so it is held elsewhere and no
    // toggle row can see it.
    EXPECT_EQ(link.Flip_Toggle(cUI_FlowLink::TOGGLES - 1), 1);
    for (int32_t word : FE_Toggle) EXPECT_EQ(word, 0);
    EXPECT_EQ(link.Flip_Toggle(cUI_FlowLink::TOGGLES - 1), 0);
    // Indices just below and just past the range give 0 and change nothing that can be read back.
    for (int32_t outside : {-1, cUI_FlowLink::TOGGLES}) {
        EXPECT_EQ(link.Flip_Toggle(outside), 0);
        EXPECT_EQ(link.Get_Toggle(outside), 0);
    }

    // Pairs each link option with the global word behind it. The names on the two sides often
    // differ, so the pairing has to be kept by this table and not by name.
    const struct {
        int32_t option;
        int32_t* word;
    } options[] = {{cUI_FlowLink::OPTION_TWO_WAY_MATCH, &KT_Option_Match_Speed},
                   {cUI_FlowLink::OPTION_QUESTION, &KT_Option_Instant_Result},
                   {cUI_FlowLink::OPTION_MATCH_SCREEN, &KT_Option_Staff_Alerts},
                   {cUI_FlowLink::OPTION_EVENT_POPUPS, &KT_Option_Event_Popups},
                   {cUI_FlowLink::OPTION_SWITCH, &KT_Option_Graphics}};
    for (const auto& o : options) {
        const int32_t kept = *o.word;
        // Writes 2 through the link and then 1 straight to the word; the different values show
        // that the second read is fresh. The option's old value is restored after each pair.
        link.Set_Option(o.option, 2);
        EXPECT_EQ(*o.word, 2) << o.option;
        *o.word = 1;
        EXPECT_EQ(link.Get_Option(o.option), 1) << o.option;
        *o.word = kept;
    }
    // OPTIONS is one past the last option: the write is dropped and the read gives 0.
    link.Set_Option(cUI_FlowLink::OPTIONS, 5);
    EXPECT_EQ(link.Get_Option(cUI_FlowLink::OPTIONS), 0);

    // Starts from a cleared question state, so the ones read below come from the flags set here.
    FR_Questions() = FR_Question_State();
    link.Set_Flag(cUI_FlowLink::FLAG_CORE_BUSY_REQUEST, 1);
    EXPECT_EQ(FR_Questions().stop_request, 1);
    link.Set_Flag(cUI_FlowLink::FLAG_QUESTION, 1);
    EXPECT_EQ(FR_Questions().option_flag, 1);
    link.Set_Flag(cUI_FlowLink::FLAG_EXIT_REQUESTED, 1);
    EXPECT_EQ(link.Get_Flag(cUI_FlowLink::FLAG_EXIT_REQUESTED), 1);
    link.Set_Flag(cUI_FlowLink::FLAGS, 1);
    EXPECT_EQ(link.Get_Flag(cUI_FlowLink::FLAGS), 0);
    FR_Questions() = FR_Question_State();
    // The match screen's buttons are its requests: start and continue the play request, then changes and actions.
    const struct {
        int32_t flag;
        int32_t cMatch_Screen_State::*request;
    } buttons[] = {{cUI_FlowLink::FLAG_START_PRESSED, &cMatch_Screen_State::play_request},
                   {cUI_FlowLink::FLAG_CONTINUE_PRESSED, &cMatch_Screen_State::play_request},
                   {cUI_FlowLink::FLAG_CHANGE_REQUEST, &cMatch_Screen_State::change_request},
                   {cUI_FlowLink::FLAG_ACTIONS_BUTTON, &cMatch_Screen_State::actions_button_request}};
    for (const auto& b : buttons) {
        Match_Screen_State = cMatch_Screen_State();
        link.Set_Flag(b.flag, 1);
        EXPECT_EQ(Match_Screen_State.*b.request, 1) << b.flag;
        EXPECT_EQ(link.Get_Flag(b.flag), 1) << b.flag;
        // Works on a copy with the button's own request zeroed: if the three requests still add up
        // to 0, no other was raised.
        cMatch_Screen_State others = Match_Screen_State;
        others.*b.request = 0;
        EXPECT_EQ(others.play_request + others.change_request + others.actions_button_request, 0)
            << b.flag << " raised only its own request";
        // Clearing the request itself must clear the flag, which shows that the flag is read from
        // the match screen's state.
        Match_Screen_State.*b.request = 0;
        EXPECT_EQ(link.Get_Flag(b.flag), 0) << b.flag;
    }
    Match_Screen_State = cMatch_Screen_State();
}

}  // namespace KT_UNITY_FILE
}  // namespace
