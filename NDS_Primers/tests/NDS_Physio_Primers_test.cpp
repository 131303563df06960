/** @file NDS_Physio_Primers_test.cpp The physio context over a game on the sample world whose user's club has a
 * physio and injured players the test makes. */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "BPC_Time.h"
#include "BPC_TypeIDs.h"
#include "KT_Staff_Common.h"
#include "NDS_GameSuite.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Physio_Primers.h"
#include "NDS_Primers.h"
#include "cKT_Club.h"
#include "cKT_Locale.h"
#include "cKT_NG_Physio.h"
#include "cKT_Player.h"
#include "cKT_Skill.h"
#include "cKT_Skill_System.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// Drives the physio fields of context 9 through the primer harness and checks the text, value,
// linked id and stored list each one answers. The fixture puts a physio in the user's club,
// empties his slots and heals the squad, so a test starts from a known state and adds only the
// injuries and tasks it needs. Data runs through two shared places: the chooser, field 853, writes
// the pending task, and a submission of field 858 moves that task into a slot of the physio's work
// record. TearDown puts back the slots, history, injuries and club links, so they must be saved
// before SetUp changes them.
std::string Core(int32_t n) { return KT_Get_Core_String(n); }
// Task ids count from 1 while the work record's slots count from 0, so Task(1) is slots[0] and
// Task(band) is slots[band - 1]. Task(0) names no slot and serves as a bad id.
cID Task(int32_t slot) { return cID(KTCORE_TYPEID_PhysioTask, static_cast<uint16_t>(slot)); }

class PhysioPrimers : public nds_test::GameSuite<2468> {
protected:
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        user_club = KT_Staff_User_Club();
        ASSERT_NE(user_club, nullptr);
        // Taken before the club's entry is overwritten below; TearDown writes it back.
        saved_physio = user_club->staff.physio;
        physio = game->core->physios.Item_At(1);
        ASSERT_NE(physio, nullptr);
        physio->Get_ID(&physio_id);
        saved_physio_club = physio->Get_Club_ID(nullptr);
        // The link is made from both ends, his club id and the club's staff entry, and
        // Get_User_Physio must then find this very physio.
        physio->Set_Club_ID(user_club->id);
        user_club->staff.physio = physio_id;
        ASSERT_EQ(Get_User_Physio(), physio);
        // A physio may come without a work record. Work() dereferences it unchecked, so one has to
        // exist before the copies below.
        if (physio->Get_Work() == nullptr) {
            ASSERT_EQ(physio->Assign_CV(), 1);
        }
        ASSERT_NE(physio->Get_Work(), nullptr);
        std::copy(std::begin(Work().slots), std::end(Work().slots), saved_slots.begin());
        std::copy(std::begin(Work().history), std::end(Work().history), saved_history.begin());
        saved_history_index = Work().history_index;
        // Is_User_Hire reads the same setting that Set_Auto_Treatment writes, which is why
        // TearDown restores the value through that setter.
        saved_auto = physio->Is_User_Hire();
        // Each slot keeps its own id while the target, kind and numbers are zeroed, so an empty
        // slot here can still be named by its task.
        for (sKT_Physio_Slot& slot : Work().slots) slot = {0, slot.id, cID(), 0, 0, 0};
        band = physio->Get_Experience_Band();
        ASSERT_GE(band, 1);
        // The band is the number of slots open to him. Tests write to slots[band], the first
        // closed one, so a physio with every slot open would leave nothing to test there.
        ASSERT_LT(band, 8) << "a slot above his band is needed";
        for (cID id : user_club->staff.squad) {
            cKT_Player* p = cKT_Player::Resolve(id);
            if (p == nullptr) continue;
            // The injury is copied into the record before Reset wipes the player's own. In the
            // other order TearDown would restore a healed player.
            squad.push_back({p, id, p->Get_Injury(), p->Is_Under_Treatment()});
            p->Get_Injury().Reset();
            p->Set_Status_Bit(cKT_NG_Physio::IN_TREATMENT, false);
        }
        // Tests address squad players 0, 1 and 2 by position.
        ASSERT_GE(squad.size(), 3u);
        // The pending task and the day's count live outside the physio, so a choice made in an
        // earlier test would otherwise carry into this one.
        NDS_Staff_State().Clear();
        KT_Physio_Used_Today = 0;
        NDS_InstallPrimers();
    }
    void TearDown() override {
        cNDS_System::Clear_Step_Registrars();
        NDS_Staff_State().Clear();
        for (const Saved& s : squad) {
            s.player->Get_Injury() = s.injury;
            s.player->Set_Status_Bit(cKT_NG_Physio::IN_TREATMENT, s.in_treatment);
        }
        // GoogleTest runs TearDown even when an assertion has stopped SetUp, so the physio and his
        // work record may be missing here.
        if (physio != nullptr && physio->Get_Work() != nullptr) {
            std::copy(saved_slots.begin(), saved_slots.end(), std::begin(Work().slots));
            std::copy(saved_history.begin(), saved_history.end(), std::begin(Work().history));
            Work().history_index = saved_history_index;
            physio->Set_Auto_Treatment(saved_auto);
            physio->Set_Club_ID(saved_physio_club);
        }
        if (user_club != nullptr) user_club->staff.physio = saved_physio;
    }
    cKT_NG_Physio_Data& Work() { return *physio->Get_Work(); }
    // Squad player n, injured for days with time left; a treated injury is one the physio has assessed.
    cKT_Player& Injured(size_t n, bool treated) {
        // The position counts only squad members that resolved in SetUp; at() throws if it is out
        // of range.
        cKT_Player& p = *squad.at(n).player;
        cKT_Injury& injury = p.Get_Injury();
        injury.kind = 1;
        injury.start = game->core->clock.now;
        // Times are in minutes: a 20 day injury with 10 days left, which is 28800 and 14400
        // minutes.
        injury.duration = 20 * KT_MINUTES_PER_DAY;
        injury.remaining = 10.0f * KT_MINUTES_PER_DAY;
        // The flags are assigned whole, so an untreated injury also loses anything set before.
        injury.flags = treated ? cKT_Injury::FLAG_TREATED : 0u;
        return p;
    }
    cID Player_ID(size_t n) const { return squad.at(n).id; }
    std::string Name(size_t n) const {
        char name[256] = {};
        squad.at(n).player->Get_Short_Name(name, sizeof name);
        return name;
    }

    NDS_HarnessResult Run(uint32_t field, cID source, NDS_HarnessMode mode = NDS_HarnessMode::Display,
                          const std::function<void(NDS_HarnessCase&)>& more = nullptr) {
        NDS_HarnessCase c;
        c.context = 9;
        c.field = field;
        c.source = source;
        c.mode = mode;
        // Runs after the defaults are set, so a test can override any of them or add a store, a
        // step and a row.
        if (more) more(c);
        return harness.Run(c);
    }
    NDS_HarnessResult List(uint32_t field, cID source) {
        // Asks the harness for a store; the list fields put their ids there and the test reads
        // them as store_items.
        return Run(field, source, NDS_HarnessMode::Display, [](NDS_HarnessCase& c) { c.store_kind = 1; });
    }
    static std::vector<uint32_t> IDs(std::initializer_list<cID> ids) {
        std::vector<uint32_t> out;
        for (cID id : ids) out.push_back(id.GetValue());
        return out;
    }
    // The chooser on slot 1 at the stored choice.
    NDS_HarnessResult Choose(int32_t choice) {
        // The slot's spare number holds the chosen row, counted from 0. The chooser turns that row
        // into a player or a kind and leaves it in the pending task, ready for a submission of
        // field 858.
        Work().slots[0].spare = choice;
        return List(853, Task(1));
    }

    // What SetUp changes on one squad player. The injury is held by value, so healing or injuring
    // the player later does not touch it.
    struct Saved {
        cKT_Player* player;
        cID id;
        cKT_Injury injury;
        bool in_treatment;
    };
    NDS_PrimerHarness harness;
    cKT_Club* user_club = nullptr;
    cKT_NG_Physio* physio = nullptr;
    cID physio_id, saved_physio, saved_physio_club;
    std::array<sKT_Physio_Slot, cKT_NG_Physio_Data::SLOTS> saved_slots;
    std::array<sKT_Physio_History, cKT_NG_Physio_Data::HISTORY> saved_history;
    int32_t saved_history_index = 0;
    bool saved_auto = false;
    // How many slots his experience opens: slots[band - 1] is the last open one and slots[band]
    // the first closed one.
    int32_t band = 0;
    std::vector<Saved> squad;
};

TEST_F(PhysioPrimers, ThePhysioAndHisSlotLists) {
    char name[256] = {};
    physio->Get_Short_Name(name, sizeof name);
    NDS_HarnessResult r = Run(79, physio_id);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.text, name);
    EXPECT_EQ(r.linked_id, physio_id);
    r = Run(591, physio_id);
    EXPECT_EQ(r.value, 100);
    EXPECT_EQ(r.text, "100");

    std::vector<uint32_t> all;
    // The expected list runs from task 1 to the band inclusive, in slot order, whether or not a
    // slot is in use.
    for (int32_t slot = 1; slot <= band; ++slot) all.push_back(Task(slot).GetValue());
    r = List(854, physio_id);
    EXPECT_EQ(r.store_items, all);
    EXPECT_EQ(r.linked_id, physio_id);
    // Only slots inside his band count as in use.
    Work().slots[0].kind = 3;
    // One past the last open slot. With a band of 3 this is slots[3], or Task(4), and its kind
    // must not bring it into the list.
    Work().slots[band].kind = 4;
    r = List(1222, physio_id);
    EXPECT_EQ(r.store_items, IDs({Task(1)}));

    // Not a physio: the name and score fail, the lists and the spare fields answer 1.
    const cID nobody(KTCORE_TYPEID_Physio, 0);
    const struct {
        uint32_t field;
        int32_t result;
    } cases[] = {{79, 0}, {591, 0}, {854, 1}, {1222, 1}, {851, 0}, {852, 0}, {1000, 0}, {238, 1}, {240, 1}};
    // The field number is streamed into the message, since one loop covers every case and a bare
    // failure would not tell which field broke.
    for (const auto& c : cases) EXPECT_EQ(List(c.field, nobody).result, c.result) << c.field;
}

TEST_F(PhysioPrimers, TheChooserListsTreatedInjuredPlayersThenTheSixOtherKinds) {
    // Nobody injured: exactly the six kinds.
    EXPECT_EQ(Run(853, Task(1), NDS_HarnessMode::Range).result, 6);
    for (int32_t choice = 0; choice < 6; ++choice) {
        const NDS_HarnessResult r = Choose(choice);
        EXPECT_EQ(r.result, 1);
        // Kinds 2 to 7 follow the rows, so row 0 is kind 2 and row 5 is kind 7. Kind 1 is missing
        // because it stands for treating a player, who gets a row of his own.
        EXPECT_EQ(r.text, Get_Staff_Slot_Text(2 + choice)) << choice;
        EXPECT_EQ(r.value, 2 + choice);
        EXPECT_EQ(NDS_Staff_State().pending_physio_task, static_cast<uint32_t>(2 + choice));
    }
    // Past the last kind nothing is filled and the pending task stays.
    NDS_HarnessResult r = Choose(6);
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.text, "-");
    EXPECT_EQ(NDS_Staff_State().pending_physio_task, 7u);

    // An assessed injury is offered first; one not yet assessed is not.
    Injured(0, false);
    Injured(1, true);
    // Row 4 is stored first so the range can report it: one assessed player plus six kinds makes 7
    // rows, with row 4 current.
    Work().slots[0].spare = 4;
    r = Run(853, Task(1), NDS_HarnessMode::Range);
    EXPECT_EQ(r.result, 7);
    EXPECT_EQ(r.row, 4);
    r = Choose(0);
    EXPECT_EQ(r.text, Core(379) + ": " + Name(1));
    EXPECT_EQ(r.linked_id, Player_ID(1));
    EXPECT_EQ(r.value, 0);
    // The pending word holds either a small kind number or a whole player id. A player row shows
    // the value 0, so only this word and the linked id tell who was picked.
    EXPECT_EQ(NDS_Staff_State().pending_physio_task, Player_ID(1).GetValue());
    // The one player takes row 0 and pushes the kinds down by one, so row 1 is now kind 2.
    EXPECT_EQ(Choose(1).value, 2);

    // Stepping stores the row as the slot's choice.
    r = Run(853, Task(1), NDS_HarnessMode::Display, [](NDS_HarnessCase& c) {
        c.store_kind = 1;
        c.step = 2;
        c.row = 3;
    });
    EXPECT_EQ(Work().slots[0].spare, 3);
    // Row 3 less the one player row is the third kind, and 2 + 2 gives 4.
    EXPECT_EQ(r.value, 4);
    // No such slot.
    EXPECT_EQ(Run(853, Task(9), NDS_HarnessMode::Range).result, 0);
}

TEST_F(PhysioPrimers, SettingAndClearingATreatmentMovesThePlayerBetweenTheLists) {
    Injured(1, true);
    Injured(2, true);
    // Both players are assessed and player 1 comes first. This call also leaves him as the pending
    // task, which the submission below depends on.
    ASSERT_EQ(Choose(0).linked_id, Player_ID(1));
    EXPECT_EQ(Run(858, Task(1), NDS_HarnessMode::Submission).result, 1);
    // A reference to the live slot, so the checks after the clearing submission see its new
    // contents.
    const sKT_Physio_Slot& slot = Work().slots[0];
    // A pending player id is stored as kind 1 with the player as target; the other kinds go in
    // without one.
    EXPECT_EQ(slot.kind, 1);
    EXPECT_EQ(slot.target, Player_ID(1));
    EXPECT_EQ(slot.id, Task(1));
    EXPECT_EQ(KT_Physio_Used_Today, 1);
    // The physio's day marks the players of his tasks.
    squad[1].player->Set_Status_Bit(cKT_NG_Physio::IN_TREATMENT, true);
    // The two lists share out the assessed players by the treatment mark: field 851 has those
    // without it, field 852 those with it. Player 0 is in neither, as he is not injured.
    EXPECT_EQ(List(851, physio_id).store_items, IDs({Player_ID(2)}));
    EXPECT_EQ(List(852, physio_id).store_items, IDs({Player_ID(1)}));

    NDS_HarnessResult r = Run(857, Task(1));
    EXPECT_EQ(r.text, Name(1));
    EXPECT_EQ(r.linked_id, Task(1)) << "the slot, not the player";

    EXPECT_EQ(Run(859, Task(1), NDS_HarnessMode::Submission).result, 1);
    // Clearing has to take the mark off the player as well as empty the slot, or he would stay in
    // the treated list with no task behind him.
    EXPECT_FALSE(squad[1].player->Is_Under_Treatment());
    EXPECT_EQ(slot.kind, 0);
    EXPECT_EQ(slot.target, cID());
    EXPECT_EQ(slot.id, cID()) << "the whole slot";
    EXPECT_EQ(NDS_Staff_State().pending_physio_task, 0u);
    EXPECT_EQ(List(851, physio_id).store_items, IDs({Player_ID(1), Player_ID(2)}));
    EXPECT_TRUE(List(852, physio_id).store_items.empty());

    // The lists need a user's club.
    user_club->flags &= ~cKT_Club::FLAG_USER_CLUB;
    EXPECT_EQ(List(851, physio_id).result, 0);
    // Set again at once, because TearDown does not restore the club's flags.
    user_club->flags |= cKT_Club::FLAG_USER_CLUB;
}

TEST_F(PhysioPrimers, ATaskIsStoredOnlyInASlotHisExperienceOpens) {
    NDS_Staff_State().pending_physio_task = 4;
    // Slot 0 lies below the first, 9 and 70 lie past the last, and band + 1 exists but is closed
    // to him. The submission answers 1 for all four, so only the slots and the day's count show
    // that nothing was stored.
    for (int32_t slot : {0, 9, band + 1, 70}) {
        EXPECT_EQ(Run(858, Task(slot), NDS_HarnessMode::Submission).result, 1) << slot;
        for (const sKT_Physio_Slot& s : Work().slots) EXPECT_EQ(s.kind, 0) << slot;
    }
    EXPECT_EQ(KT_Physio_Used_Today, 0);
    Run(858, Task(band), NDS_HarnessMode::Submission);
    EXPECT_EQ(Work().slots[band - 1].kind, 4);
    // A pending word that is neither a player nor a kind empties the slot.
    NDS_Staff_State().pending_physio_task = cID(KTCORE_TYPEID_Club, 3).GetValue();
    // A club id is a well formed id of the wrong type. The slot held kind 4 from the step before,
    // so an ignored submission would show here.
    Run(858, Task(band), NDS_HarnessMode::Submission);
    EXPECT_EQ(Work().slots[band - 1].kind, 0);
    // Without a physio at the user's club nothing happens.
    user_club->staff.physio = cID();
    // A valid kind again, so the missing physio is the one reason left for the slot to stay empty.
    NDS_Staff_State().pending_physio_task = 4;
    EXPECT_EQ(Run(858, Task(1), NDS_HarnessMode::Submission).result, 1);
    EXPECT_EQ(Work().slots[0].kind, 0);
}

TEST_F(PhysioPrimers, TheSlotRows) {
    // Here 37 is the number field 1046 shows, 3 is the kind, and 5 is a count of days that field
    // 1047 gives in minutes, 5 * 1440 = 7200.
    Work().slots[1] = {37, Task(2), cID(), 3, 0, 5};
    Work().slots[2] = {0, Task(3), Player_ID(0), 1, 0, 0};  // a player who is no longer injured
    Work().slots[3] = {0, Task(4), cID(), 12, 0, 0};          // a kind no physio has
    Work().slots[4] = {0, Task(5), cID(KTCORE_TYPEID_Player, 65000), 1, 0, 0};  // a player who does not resolve
    NDS_HarnessResult r = Run(855, Task(1));
    EXPECT_EQ(r.text, Core(381));
    EXPECT_EQ(r.picture.IconID().GetValue(), 207032u);
    EXPECT_EQ(r.picture.SceneID().GetValue(), 75336u);
    EXPECT_EQ(r.picture.AnimationID().GetValue(), 140972u);
    EXPECT_EQ(r.picture.TextureID(0).GetValue(), 207032u);
    EXPECT_EQ(Run(855, Task(2)).text, Get_Staff_Slot_Text(3));
    EXPECT_EQ(Run(855, Task(4)).text, Core(381)) << "read as empty";
    EXPECT_EQ(Run(855, Task(5)).text, Core(381)) << "read as empty";
    EXPECT_EQ(Run(1051, Task(5)).text, " ");

    const struct {
        cID task;
        std::string text;
    } players[] = {{Task(1), Core(380)}, {Task(2), Core(326)}, {Task(4), Core(380)}, {Task(5), Core(380)}};
    // A slot read as empty and a task that needs no player have different texts: Core(380) for
    // tasks 1, 4 and 5, Core(326) for task 2. The link stays on the slot in each case.
    for (const auto& c : players) {
        r = Run(857, c.task);
        EXPECT_EQ(r.text, c.text) << c.task.GetItemIndex();
        EXPECT_EQ(r.linked_id, c.task);
    }
    // The task's skill describes it.
    r = Run(856, Task(2));
    // Get_Slot_Skill counts slots from 0, so 1 belongs to Task(2).
    const cKT_Skill* skill = KT_Skills != nullptr ? KT_Skills->Get_Skill(physio->Get_Slot_Skill(1)) : nullptr;
    ASSERT_NE(skill, nullptr);
    EXPECT_EQ(r.text, skill->Get_Description());
    // Guards against the field falling back to the kind's short text, which field 855 already
    // shows.
    EXPECT_NE(r.text, Get_Staff_Slot_Text(3));
    EXPECT_EQ(r.linked_id, Task(2));
    r = Run(1046, Task(2));
    EXPECT_EQ(r.value, 37);
    EXPECT_EQ(r.text, "37");
    r = Run(1047, Task(2));
    EXPECT_EQ(r.value, 5 * 1440);
    EXPECT_EQ(Run(1047, Task(0)).result, 0);
    r = Run(1051, Task(1));
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.text, " ");
    r = Run(1051, Task(2));
    EXPECT_EQ(r.result, 1);
    EXPECT_GE(r.value, 0);
    EXPECT_EQ(r.linked_id, Task(2));
    EXPECT_EQ(Run(855, Task(9)).result, 1) << "no such slot";
}

TEST_F(PhysioPrimers, AutomaticTreatmentFlipsOnSubmission) {
    physio->Set_Auto_Treatment(false);
    // The source is empty, so the field has to find the physio without it. Display only reads the
    // setting; each submission flips it and answers the new state, 0 to 1 and back to 0.
    EXPECT_EQ(Run(1062, cID()).value, 0);
    EXPECT_EQ(Run(1062, cID(), NDS_HarnessMode::Submission).value, 1);
    EXPECT_TRUE(physio->Is_User_Hire());
    EXPECT_EQ(Run(1062, cID(), NDS_HarnessMode::Submission).value, 0);
    EXPECT_FALSE(physio->Is_User_Hire());
}

TEST_F(PhysioPrimers, TheTreatmentHistory) {
    const KT_GameTime day = KT_MINUTES_PER_DAY;
    cKT_Injury injury;
    injury.kind = 1;
    // One word carries both the number 60, which field 1011 shows, and the complication flag,
    // which field 1005 shows.
    injury.flags = 60u | cKT_Injury::FLAG_COMPLICATION;
    // The extra 300 minutes put the start partway through day 100. The expected end below is still
    // day 110 exactly, so its time of day is dropped.
    injury.start = 100 * day + 300;
    injury.expected_duration = 10 * day;
    injury.end = 107 * day;
    const cID early = physio->Add_History(Player_ID(0), injury);
    cKT_Injury later = injury;
    later.flags = 0;
    later.start = 200 * day;
    later.expected_duration = 2 * day;
    later.end = 205 * day;  // healed after the day expected
    const cID late = physio->Add_History(Player_ID(1), later);
    ASSERT_NE(early.GetValue(), 0u);
    ASSERT_NE(late.GetValue(), 0u);
    // The record added last, which also starts later, is listed first.
    EXPECT_EQ(List(1000, physio_id).store_items, IDs({late, early}));

    const auto Date = [](KT_GameTime t) {
        char text[128] = {};
        KT_Locale().Format_Date(0, t, nullptr, text, sizeof text);
        return std::string(text);
    };
    const auto Duration = [](KT_GameTime t) {
        char text[128] = {};
        KT_Locale().Format_Duration(t, text, sizeof text);
        return std::string(text);
    };
    // Field 1105 shows 60 less this percentage and stops at 0: a kept value of 45 would give 15,
    // one of 70 would give 0.
    const int32_t kept = injury.Get_Fitness_Percent(squad[0].player);
    const struct {
        uint32_t field;
        cID record;
        int32_t value;
        std::string text;
    } cases[] = {
        {1003, early, 1, injury.Get_Text()},
        {1005, early, 1, Core(199)},
        {1005, late, 0, Core(200)},
        {1011, early, 60, "60"},
        {1105, early, 60 - kept > 0 ? 60 - kept : 0, std::to_string(60 - kept > 0 ? 60 - kept : 0)},
        {1105, late, 0, "0"},
        {1089, early, static_cast<int32_t>(injury.start), Date(injury.start)},
        {1013, early, static_cast<int32_t>(107 * day), Date(107 * day)},
        {1103, early, static_cast<int32_t>(110 * day), Date(110 * day)},
        {1104, early, static_cast<int32_t>(3 * day), Duration(3 * day)},
        {1104, late, 0, Duration(0)},
        {1026, late, static_cast<int32_t>(5 * day), Duration(5 * day)},
    };
    // The early record heals on day 107 against day 110 expected, so 3 days were saved. The late
    // one was due on day 202 and healed on day 205, so it saved 0 rather than minus 3, and lasted
    // 5 days.
    for (const auto& c : cases) {
        const NDS_HarnessResult r = Run(c.field, c.record);
        EXPECT_EQ(r.result, 1) << c.field;
        EXPECT_EQ(r.value, c.value) << c.field;
        EXPECT_EQ(r.text, c.text) << c.field;
    }
    NDS_HarnessResult r = Run(1001, late);
    EXPECT_EQ(r.text, Name(1));
    EXPECT_EQ(r.linked_id, Player_ID(1));
    EXPECT_EQ(Run(1003, late).linked_id, late);
    EXPECT_EQ(Run(1229, late).value, static_cast<int32_t>(squad[1].player->Get_Age()));
    EXPECT_EQ(Run(1230, late).result, 1);

    // From a save: an end before the start shows no length; a kind beyond the table or a player who does not
    // resolve leaves the record without a player.
    sKT_Physio_History& entry = Work().history[early.GetItemIndex() - 1];
    entry.injury.end = entry.injury.start - 5;
    EXPECT_EQ(Run(1026, early).value, 0);
    entry.injury.kind = cKT_Injury::KIND_COUNT;
    EXPECT_EQ(Run(1001, early).result, 0);
    // Made valid again, so the next failure can come only from the player who does not resolve.
    entry.injury.kind = 1;
    entry.player = cID(KTCORE_TYPEID_Player, 65000);
    EXPECT_EQ(Run(1001, early).result, 0);
    EXPECT_EQ(Run(1001, cID(KTCORE_TYPEID_PhysioHistory, 101)).result, 0);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
