/** @file NDS_Person_Record_Primers_test.cpp A person's record over a game on the sample world: his kind, score,
 * salary and contract, the traits chart, his skills and weekly history, the people list and his memories. */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "BPC_Bytes.h"
#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_Staff_Common.h"
#include "NDS_GameSuite.h"
#include "NDS_Person_Primers.h"
#include "NDS_Physio_Primers.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Stranger.h"
#include "NDS_Primers.h"
#include "cESYS_MemoryRegistry.h"
#include "cESYS_MemorySystem.h"
#include "cKT_CV.h"
#include "cKT_CV_Entry.h"
#include "cKT_Club.h"
#include "cKT_Locale.h"
#include "cKT_NG_Disclosers.h"
#include "cKT_Player.h"
#include "cKT_ScoreSystem.h"
#include "cKT_TypeInfo.h"
#include "cKT_User.h"
#include "cKT_Weekly_History.h"
#include "cNDS_Store.h"
#include "cUI_3DPent.h"
#include "cUI_3DPieChart.h"
#include "kt_core.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// Text of a fact the user has not been told, as one character, for comparing a primer's whole
// text.
const std::string kHidden(1, cKT_NG_Disclosers::HIDDEN_MARK);

// Checks the person registrar alone, without a game: the set of fields it fills must match the
// list below exactly, so a field added to or dropped from the registrar has to be changed here
// too.
TEST(PersonRegistrar, EveryPersonFieldOnceInItsContext) {
    NDS_PrimerHarness harness;
    const NDS_PrimerHarness::RegistrarReport report = harness.CheckRegistrar(NDS_Register_Person_Primers);
    EXPECT_TRUE(report.messages.empty());
    std::set<int32_t> fields;
    for (const auto& [context, field] : report.slots) {
        EXPECT_EQ(context, 14) << field;
        // insert() reports false in second when the number is already in the set, which names a
        // field registered twice.
        EXPECT_TRUE(fields.insert(field).second) << "twice: " << field;
    }
    std::set<int32_t> want = {16,  218, 21,  17,  219, 19,  220, 225, 1160, 18,  20,   937,  905,  736,  737, 111, 1049,
                              1048, 1084, 1085, 112, 1050, 588, 333, 906, 908, 1186, 907, 909, 910, 945, 946, 715,
                              915, 923, 912, 929, 926, 15,  1271, 1272, 1273, 1274, 911, 913, 914, 916, 922, 924,
                              925, 927, 928, 930};
    for (int32_t f = 917; f <= 921; ++f) want.insert(f);
    for (int32_t f = 938; f <= 944; ++f) want.insert(f);
    // Guards the list itself: a number written twice would vanish in the set. The 53 written out,
    // 5 from the first loop and 7 from the second make 65.
    EXPECT_EQ(want.size(), 65u);
    EXPECT_EQ(fields, want);
}

// Holds one person of each sort the tests compare: a player of the user's squad, a stranger with
// nothing scouted, and a coach who is sure to have a CV. Tests either call Run, where the harness
// builds the record, or Prime, where they build it themselves.
class PersonRecordPrimers : public nds_test::GameSuite<97533> {
protected:
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        cKT_Core& core = *game->core;
        user_club = KT_Staff_User_Club();
        ASSERT_NE(user_club, nullptr);
        user = core.users.current_user;
        ASSERT_NE(user, nullptr);
        // Stops at the first squad ID that resolves to a player; IDs that do not leave own null
        // and the search goes on.
        for (cID id : user_club->staff.squad)
            if ((own = cKT_Player::Resolve(id)) != nullptr) break;
        stranger = nds_test::Find_Stranger(core, user_club);
        ASSERT_NE(own, nullptr);
        ASSERT_NE(stranger, nullptr);
        saved_progress = stranger->Get_Scouting_Progress();
        stranger->Set_Scouting_Progress(0.0f);
        coach = core.coaches.Item_At(1);
        ASSERT_NE(coach, nullptr);
        // TearDown reads this to decide whether the coach's CV was lent by the fixture or was his
        // own.
        had_cv = coach->Get_CV() != nullptr;
        if (!had_cv) {
            ASSERT_EQ(coach->Assign_CV(), 1);
        }
        NDS_InstallPrimers();
    }
    void TearDown() override {
        cNDS_System::Clear_Step_Registrars();
        // The search filter and the staff state live outside the fixture, so a filter or list mode
        // set by one test would otherwise shape the lists of the next.
        NDS_Staff_Search_Filter = nullptr;
        NDS_Staff_State().Clear();
        if (stranger != nullptr) stranger->Set_Scouting_Progress(saved_progress);
        if (coach != nullptr && !had_cv) coach->Release_CV();
    }
    // The defaults suit a person field without a store. Only the comparison with other types'
    // lines passes a different context.
    NDS_HarnessResult Run(uint32_t field, cID source, int32_t store_kind = 0, uint32_t context = 14) {
        NDS_HarnessCase c;
        c.context = context;
        c.field = field;
        c.source = source;
        c.store_kind = store_kind;
        return harness.Run(c);
    }
    // The registered primer run on a record the test builds (a real element or store of its own).
    int32_t Prime(uint32_t field, cNDS_Prime& record) {
        // The result of this run is dropped; it is needed only because the lookup below finds
        // nothing until the table is filled.
        Run(field, cID());  // registers the table
        const NDS_PrimerFunction primer = harness.System().Get_Primer(14, field);
        // -1 means no primer is registered for the field, which keeps it apart from the 0 and 1
        // the primers return.
        return primer != nullptr ? primer(&record) : -1;
    }
    cID Chairman() const { return cID(KTCORE_TYPEID_Chairman, user_club->id.GetItemIndex()); }

    NDS_PrimerHarness harness;
    cKT_Club* user_club = nullptr;
    cKT_User* user = nullptr;
    cKT_Player* own = nullptr;
    cKT_Player* stranger = nullptr;
    cKT_Person* coach = nullptr;
    bool had_cv = false;
    float saved_progress = 0.0f;
};

TEST_F(PersonRecordPrimers, KindNameAndTheLinesOfOtherTypes) {
    NDS_HarnessResult r = Run(21, Chairman());
    EXPECT_EQ(r.text, cKT_TypeInfo::Get_Type_Name(Chairman()));
    // The chairman's kind carries no link, while the coach's below links to the coach.
    EXPECT_EQ(r.linked_id, cID());
    r = Run(21, coach->Get_Person_ID());
    EXPECT_EQ(r.text, cKT_TypeInfo::Get_Type_Name(coach->Get_Person_ID()));
    EXPECT_EQ(r.linked_id, coach->Get_Person_ID());
    EXPECT_EQ(Run(21, cID(KTCORE_TYPEID_Coach, 0)).result, 0);

    // Field 1160 shows what the context of the source's type shows on its line.
    const struct {
        cID source;
        uint32_t context, field;
    } lines[] = {
        {cID(KTCORE_TYPEID_Country, 29), 11, 1030},
        {cID(KTCORE_TYPEID_PhysioTask, 1), 9, 855},
        {cID(KTCORE_TYPEID_ScoutTask, 1), 7, 720},
    };
    for (const auto& l : lines) {
        // The expected record comes from running the other context's own field on the same source,
        // so the test needs no texts or pictures of its own.
        const NDS_HarnessResult want = Run(l.field, l.source, 0, l.context);
        const NDS_HarnessResult got = Run(1160, l.source);
        EXPECT_EQ(got.result, want.result) << l.field;
        EXPECT_EQ(got.text, want.text) << l.field;
        EXPECT_EQ(got.linked_id, want.linked_id) << l.field;
        EXPECT_EQ(got.picture.SceneID(), want.picture.SceneID()) << l.field;
        EXPECT_EQ(got.picture.IconID(), want.picture.IconID()) << l.field;
        // The physio slot and the country card have scenes of their own: a wrong dispatch shows.
        if (l.context != 7) {
            // Two empty pictures would also compare equal, so the scene must be a real one too.
            EXPECT_NE(got.picture.SceneID(), cID()) << l.field;
        }
    }
    // A club or a coach has no line under field 1160, and the primer answers 0 for both.
    EXPECT_EQ(Run(1160, user_club->id).result, 0);
    EXPECT_EQ(Run(1160, coach->Get_Person_ID()).result, 0);
}

TEST_F(PersonRecordPrimers, ScoreExperienceAndPersonalityByKind) {
    cKT_ScoreSystem& score = KT_ScoreSystem();
    const double saved_total = score.total;
    // The fraction shows that the total is cut and not rounded: 12345.75 must be shown as 12345.
    score.total = 12345.75;
    const cID user_id = user->Get_Person_ID();
    EXPECT_EQ(Run(937, user_id).value, score.Get_Level(cKT_ScoreSystem::CURRENT));
    EXPECT_EQ(Run(736, user_id).value, 12345);
    // Put back before the staff checks; nothing since the change can leave the test early.
    score.total = saved_total;

    const cID coach_id = coach->Get_Person_ID();
    const int32_t band = coach->Get_Experience_Band();
    NDS_HarnessResult r = Run(937, coach_id);
    EXPECT_EQ(r.value, band);
    // The band is added to a fixed first icon: 3 * 65536 + 10448 = 207056, so band 3 shows icon
    // 207059. A reordered icon set would break this sum.
    EXPECT_EQ(r.picture.IconID().GetValue(), (3u << 16) + 10448u + static_cast<uint32_t>(band));
    EXPECT_EQ(Run(736, coach_id).value, static_cast<int32_t>(coach->Get_Experience()));
    r = Run(908, coach_id);
    EXPECT_GE(r.value, 1);
    EXPECT_LE(r.value, 8);

    // A player's figures are facts the user may not know.
    for (uint32_t field : {937u, 736u, 908u}) {
        r = Run(field, stranger->Get_Person_ID());
        EXPECT_EQ(r.text, kHidden) << field;
        EXPECT_EQ(r.value, cNDS_Prime::NO_NUMBER) << field;
        // The same fields on a squad player must give a number, which proves that disclosure hides
        // the stranger's and not the field itself.
        EXPECT_NE(Run(field, own->Get_Person_ID()).value, cNDS_Prime::NO_NUMBER) << field;
    }
}

TEST_F(PersonRecordPrimers, SalaryTextByKind) {
    char salary[256] = {};
    coach->Get_Salary_Text(salary, sizeof salary);
    int32_t own_salary = 0;
    ASSERT_NE(KT_Disclosers(), nullptr);
    // Takes the salary from the disclosers, which return nonzero when the fact may be told and
    // write it to own_salary. The table below expects the primer to show that same figure.
    ASSERT_NE(KT_Disclosers()->Disclose(3, own->Get_Person_ID(), 0, &own_salary), 0);
    const struct {
        const char* what;
        cID source;
        int32_t value;
        std::string text;  // empty: any money text
        cID linked;
    } cases[] = {
        {"chairman", Chairman(), user_club->Get_Chairman_Face_Seed(), user_club->Get_Chairman_Fortune_Text(), Chairman()},
        {"coach", coach->Get_Person_ID(), static_cast<int32_t>(coach->Get_Base_Salary_Demand()), salary,
         coach->Get_Person_ID()},
        {"player not told", stranger->Get_Person_ID(), 0, "-", stranger->Get_Person_ID()},
        {"own player", own->Get_Person_ID(), own_salary, "", own->Get_Person_ID()},
    };
    // A salary that is not told differs from the other hidden facts: it shows a dash and 0, not
    // the hidden mark and NO_NUMBER.
    for (const auto& c : cases) {
        const NDS_HarnessResult r = Run(111, c.source);
        EXPECT_EQ(r.result, 1) << c.what;
        EXPECT_EQ(r.value, c.value) << c.what;
        EXPECT_EQ(r.linked_id, c.linked) << c.what;
        // An empty expected text means the wording is not compared; it only has to be neither the
        // dash nor the hidden mark.
        if (!c.text.empty()) {
            EXPECT_EQ(r.text, c.text) << c.what;
        } else {
            EXPECT_NE(r.text, "-") << c.what;
            EXPECT_NE(r.text, kHidden) << c.what;
        }
    }
    EXPECT_EQ(Run(111, cID(KTCORE_TYPEID_Coach, 0)).result, 0);
}

TEST_F(PersonRecordPrimers, ContractAndTimeAtTheClub) {
    const KT_GameTime now = KT_Now();
    NDS_HarnessResult r = Run(112, own->Get_Person_ID());
    EXPECT_EQ(r.value, static_cast<int32_t>(own->Get_Contract_End()));
    EXPECT_NE(r.text, kHidden);
    // Widened to a signed 64-bit number, so an end before now comes out negative and is raised to
    // 0: an end of 900 at time 1000 gives -100, thus 0.
    const int64_t left = static_cast<int64_t>(own->Get_Contract_End()) - static_cast<int64_t>(now);
    EXPECT_EQ(Run(1050, own->Get_Person_ID()).value, static_cast<int32_t>(left > 0 ? left : 0));
    const KT_GameTime end = own->Get_Contract_End();
    // The guard keeps the subtraction from going below zero when the game clock stands at 100 or
    // less.
    own->Set_Contract_End(now > 100 ? now - 100 : 0);
    EXPECT_EQ(Run(1050, own->Get_Person_ID()).value, 0) << "a contract already past";
    // The real end is put back before the stranger's and the coach's checks.
    own->Set_Contract_End(end);
    for (uint32_t field : {112u, 1050u}) {
        r = Run(field, stranger->Get_Person_ID());
        EXPECT_EQ(r.text, kHidden) << field;
        EXPECT_EQ(r.value, cNDS_Prime::NO_NUMBER) << field;
    }

    char expiry[256] = {};
    coach->Get_Contract_Expiry_Text(expiry, sizeof expiry);
    EXPECT_EQ(Run(112, coach->Get_Person_ID()).text, expiry);
    EXPECT_EQ(Run(1050, coach->Get_Person_ID()).value, static_cast<int32_t>(coach->Get_Contract_Days_Left()));

    const KT_GameTime joined = coach->Get_Joined();
    // Ten days of 1440 minutes, so field 906 must give 14400 as its value and the locale's wording
    // of that span as its text.
    coach->Set_Joined(now - 10 * 1440);
    r = Run(906, coach->Get_Person_ID());
    // Restored between the run and the checks, since the result already holds all that is
    // compared.
    coach->Set_Joined(joined);
    EXPECT_EQ(r.value, 10 * 1440);
    char duration[128] = {};
    KT_Locale().Format_Duration(10 * 1440, duration, sizeof duration);
    EXPECT_EQ(r.text, duration);
}

// The same primer serves a pie, a pentagon and a record without a chart. Text, value and picture
// must be equal for all three; only the numbers handed to the chart differ.
TEST_F(PersonRecordPrimers, TraitsChartOnEachKindOfChart) {
    int32_t saved[5] = {};
    // Chosen to reach both ends: 0 lies at the bottom and 127 goes beyond a full share of 100.
    const int32_t traits[5] = {0, 50, 100, 127, 30};
    for (int32_t t = 1; t <= 5; ++t) {
        saved[t - 1] = coach->Get_Trait(t);
        coach->Set_Trait(t, traits[t - 1]);
    }
    cUI_3DPieChart pie;
    cUI_3DPent pent;
    // The third record gets no element, so the primer must still return 1 with nothing to draw on.
    cNDS_Prime on_pie, on_pent, on_nothing;
    on_pie.element = &pie;
    on_pent.element = &pent;
    for (cNDS_Prime* record : {&on_pie, &on_pent, &on_nothing}) {
        record->source_id = coach->Get_Person_ID();
        EXPECT_EQ(Prime(1186, *record), 1);
        EXPECT_EQ(record->sort_value, 0);
        EXPECT_EQ(record->text, "-");
        EXPECT_EQ(record->picture.SceneID().GetValue(), 75340u);
        EXPECT_EQ(record->picture.AnimationID().GetValue(), 140976u);
        EXPECT_EQ(record->picture.TextureID(0).GetValue(), 207081u);
        // Textures 0 and 4 are 207081 and 207085, so the five slots span five consecutive IDs.
        EXPECT_EQ(record->picture.TextureID(4).GetValue(), 207085u);
    }
    // The charts keep their own targets, so the coach can have his traits back before these are
    // read.
    for (int32_t t = 1; t <= 5; ++t) coach->Set_Trait(t, saved[t - 1]);
    // The pie's segments stay within 0.001 to 1; the pentagon takes the shares as they are.
    const float pie_want[5] = {0.001f, 0.5f, 1.0f, 1.0f, 0.3f};
    const float pent_want[5] = {0.0f, 0.5f, 1.0f, 1.27f, 0.3f};
    // Each share is the trait divided by 100. Trait 4 is 127, which is 1.27 on the pentagon but
    // held at 1 on the pie; trait 1 is 0, which the pie raises to 0.001.
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(pie.GetSegment(i)->target, pie_want[i]) << i;
        EXPECT_FLOAT_EQ(pent.GetFlowerTarget(0, i), pent_want[i]) << i;
    }
}

TEST_F(PersonRecordPrimers, SkillsAndTheirList) {
    const cKT_CV* cv = coach->Get_CV();
    ASSERT_NE(cv, nullptr);
    // With a single entry the weakest and the best would be the same, and mixing up fields 909 and
    // 910 would go unnoticed.
    ASSERT_GT(cv->Get_Entry_Count(), 1);
    const cID id = coach->Get_Person_ID();
    const struct {
        uint32_t field;
        const cKT_CV_Entry* entry;
    } cases[] = {{909, cv->Get_Weakest_Entry()}, {910, cv->Get_Best_Entry()}};
    for (const auto& c : cases) {
        ASSERT_NE(c.entry, nullptr) << c.field;
        const NDS_HarnessResult r = Run(c.field, id);
        EXPECT_EQ(r.linked_id, c.entry->Get_ID()) << c.field;
        EXPECT_EQ(r.value, static_cast<int32_t>(c.entry->rating)) << c.field;
        EXPECT_EQ(r.text, c.entry->Get_Skill_Name()) << c.field;
        EXPECT_EQ(r.picture.SceneID().GetValue(), c.entry->Get_Skill_Resource_1()) << c.field;
        EXPECT_EQ(r.picture.TextureID(0).GetValue(), c.entry->Get_Skill_Icon()) << c.field;
    }
    const NDS_HarnessResult list = Run(715, id, cNDS_Base_Store::ID);
    EXPECT_EQ(list.result, 1);
    // An ASSERT, since the loop below indexes store_items up to the CV's count.
    ASSERT_EQ(list.store_count, cv->Get_Entry_Count());
    for (int32_t i = 0; i < cv->Get_Entry_Count(); ++i) EXPECT_EQ(list.store_items[i], cv->Get_Entry_ID(i).GetValue());

    // Without a skill list nothing is filled.
    cKT_Person* scout = game->core->scouts.Item_At(1);
    ASSERT_NE(scout, nullptr);
    // Runs only if this scout has no CV. The three fields then differ: 909 succeeds with a dash,
    // 715 leaves its list empty, and 929 returns 0.
    if (scout->Get_CV() == nullptr) {
        const NDS_HarnessResult r = Run(909, scout->Get_Person_ID());
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.text, "-");
        EXPECT_EQ(Run(715, scout->Get_Person_ID(), cNDS_Base_Store::ID).store_count, 0);
        EXPECT_EQ(Run(929, scout->Get_Person_ID(), cNDS_Base_Store::FLOAT).result, 0);
    }
}

// Loads a known history into the coach's CV through its saved form, then reads it back as the
// weekly graph (929) and as running totals of experience (926).
TEST_F(PersonRecordPrimers, WeeklyHistoryAsAGraphAndAsRunningTotals) {
    cKT_Weekly_History& history = coach->Get_CV()->Get_Monitor();
    // Weeks newest first: this week 5, then 3, an empty week, and 2.
    uint8_t record[cKT_Weekly_History::RECORD_SIZE] = {};
    const float weeks[] = {5.0f, 3.0f, 0.0f, 2.0f};
    // The weeks are floats of four bytes from offset 272, so week 2 lies at 280. These offsets and
    // the count at 484 must follow the layout that Serialise_In reads.
    for (int32_t i = 0; i < 4; ++i) BPC_PutF32(record + 272 + 4 * i, weeks[i]);
    BPC_PutU32(record + 484, 4);
    ASSERT_EQ(history.Serialise_In(record), BPC_ERR_OK);
    const float saved_experience = coach->Get_Experience();
    // A round figure for the experience now, from which the totals are counted backwards.
    coach->Set_Experience(100.0f);

    std::vector<float> graph, totals;
    for (uint32_t field : {929u, 926u}) {
        cNDS_Store store;
        cNDS_Prime p;
        p.source_id = coach->Get_Person_ID();
        p.store = &store;
        EXPECT_EQ(Prime(field, p), 1) << field;
        std::vector<float>& out = field == 929 ? graph : totals;
        for (int32_t i = 0; i < store.GetCount(); ++i) out.push_back(store.Get_Float(i));
        if (field == 929) {
            // Checked before the cursor is read through the pointer.
            ASSERT_NE(store.GetTyped(), nullptr);
            EXPECT_EQ(store.GetTyped()->Get_Cursor(0), 52);
            EXPECT_EQ(p.picture.SceneID().GetValue(), 75342u);
        }
    }
    // The floats were copied out of the stores, so the coach's experience and history can be reset
    // before the vectors are compared.
    coach->Set_Experience(saved_experience);
    history.Reset();
    // The past weeks oldest first, empty weeks kept; the totals skip them and end at the experience now.
    EXPECT_EQ(graph, (std::vector<float>{2.0f, 0.0f, 3.0f}));
    // Counted back from 100: less last week's 3 is 97, less the oldest week's 2 is 95. The empty
    // week adds no point, and this week's 5 is in neither list.
    EXPECT_EQ(totals, (std::vector<float>{95.0f, 97.0f, 100.0f}));
}

// The list takes no source: what it holds is decided by people_mode and the search filter, both
// set outside the record. An unknown mode such as 'X' still succeeds, with an empty list.
TEST_F(PersonRecordPrimers, PeopleListByMode) {
    cKT_Core& core = *game->core;
    const int32_t physios = core.physios.GetCount(), coaches = core.coaches.GetCount(), scouts = core.scouts.GetCount();
    ASSERT_GT(physios, 0);
    const struct {
        int32_t mode;
        int32_t count;
    } cases[] = {{'I', physios + coaches + scouts}, {'N', physios}, {'O', coaches}, {'M', scouts}, {'X', 0}};
    for (const auto& c : cases) {
        NDS_Staff_State().people_mode = c.mode;
        const NDS_HarnessResult r = Run(15, cID(), cNDS_Base_Store::ID);
        EXPECT_EQ(r.result, 1) << static_cast<char>(c.mode);
        EXPECT_EQ(r.store_count, c.count) << static_cast<char>(c.mode);
    }
    // Only the staff who pass the search are listed.
    NDS_Staff_State().people_mode = 'I';
    // Stays in force until TearDown clears it, so a mode checked after this point would count
    // filtered staff only.
    NDS_Staff_Search_Filter = [](const cKT_Person& person) {
        return person.Get_Person_ID().GetTypeIndex() == KTCORE_TYPEID_Coach;
    };
    const NDS_HarnessResult r = Run(15, cID(), cNDS_Base_Store::ID);
    EXPECT_EQ(r.store_count, coaches);
    // The count alone could match by chance, so the type of each listed ID is checked as well.
    for (uint32_t item : r.store_items) EXPECT_EQ(cID::FromValue(item).GetTypeIndex(), KTCORE_TYPEID_Coach);
}

// Field 1271 fills a store with the memories that changed morale, and fields 1272 to 1274 then
// each show one cell of a row in that store. The list therefore has to be primed before its cells.
TEST_F(PersonRecordPrimers, MoraleMemoriesAndTheirCells) {
    cESYS_MemoryReg* good = ESYS_MemoryRegistry().Register("person record good", ESYS_MEMVALUE_Z32, 30, 0);
    cESYS_MemoryReg* plain = ESYS_MemoryRegistry().Register("person record plain", ESYS_MEMVALUE_Z32, 30, 0);
    ASSERT_NE(good, nullptr);
    ASSERT_NE(plain, nullptr);
    // The last argument is the morale modifier. Those of 0.5 and -0.25 become rows 0 and 1 in the
    // order they were added; a negative one counts, only zero is left out.
    coach->Memory_AddZ32(good->id, 1, 0.5f);
    coach->Memory_AddZ32(plain->id, 1, 0.0f);
    coach->Memory_AddZ32(good->id, 2, -0.25f);

    cNDS_Store store;
    cNDS_Prime list;
    list.source_id = coach->Get_Person_ID();
    list.store = &store;
    EXPECT_EQ(Prime(1271, list), 1);
    ASSERT_EQ(store.GetCount(), 2) << "the memory without a morale modifier is left out";

    struct Cell {
        uint32_t field;
        int32_t row;
        std::string text;
        int32_t value;
    };
    const std::vector<Cell> cells = {{1273, 0, "person record good", 0}, {1274, 0, "0.50", 0},
                                     {1274, 1, "-0.25", 0},               {1273, 1, "person record good", 0}};
    for (const Cell& c : cells) {
        // The cell gets no source: the store and the row index are enough to find its memory.
        cNDS_Prime cell;
        cell.store = &store;
        cell.selection_index = c.row;
        EXPECT_EQ(Prime(c.field, cell), 1) << c.field << " " << c.row;
        EXPECT_EQ(cell.linked_id, good->id) << c.field;
        EXPECT_EQ(cell.text, c.text) << c.field << " " << c.row;
    }
    cNDS_Prime when;
    when.store = &store;
    EXPECT_EQ(Prime(1272, when), 1);
    char date[128] = {};
    const cESYS_MemoryBase* first = coach->memory_system->Find(good->id);
    ASSERT_NE(first, nullptr);
    // The expected text is formatted from the memory's own timestamp, so the test holds whatever
    // the game date is.
    KT_Locale().Format_Date(0, first->timestamp, nullptr, date, sizeof date);
    EXPECT_EQ(when.text, date);
    EXPECT_EQ(when.sort_value, static_cast<int32_t>(first->timestamp));

    DebugCapture capture;
    cNDS_Prime outside;
    outside.store = &store;
    // The store has rows 0 and 1, so 2 is the first index past the end: the primer must return 0
    // and write the error.
    outside.selection_index = 2;
    EXPECT_EQ(Prime(1272, outside), 0);
    EXPECT_TRUE(capture.Has("Filter Index Error - Getting"));
    cNDS_Prime no_store;
    // Without a store the cell has nothing to read and returns 0.
    EXPECT_EQ(Prime(1274, no_store), 0);

    // Removes by memory ID, so this one call takes both rows of the list; first must not be used
    // after it.
    coach->Memory_RemoveAll(good->id);
    coach->Memory_RemoveAll(plain->id);
}

}  // namespace KT_UNITY_FILE
}  // namespace
