/** @file NDS_Person_Primers_test.cpp The person context over a game on the sample world: players the user knows and
 * does not know, a chairman, the user and staff. */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "DebugCapture.h"
#include "KT_Staff_Common.h"
#include "NDS_GameSuite.h"
#include "NDS_PrimerHarness.h"
#include "NDS_Stranger.h"
#include "NDS_Person_Primers.h"
#include "NDS_Primers.h"
#include "cKT_CV.h"
#include "cKT_Club.h"
#include "cKT_NG_Disclosers.h"
#include "cKT_Player.h"
#include "cKT_User.h"
#include "kt_strings.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {

// The mark as a one-character string, so that a primer's whole text can be compared with it.
const std::string kHidden(1, cKT_NG_Disclosers::HIDDEN_MARK);

// Bands 0 and below read as empty and bands 8 and 9 as full, at the x values tried. In between, x
// is placed inside its band: 0.30 in band 3 is 38 percent, while band 1 is still 0 at 0.05 and
// already 100 at 0.15.
TEST(PersonBandProgress, ThroughTheBand) {
    const struct {
        int32_t band;
        float x;
        int32_t percent;
    } cases[] = {
        {8, 0.9f, 100}, {9, 0.0f, 100}, {0, 0.5f, 0}, {-1, 0.5f, 0}, {3, 0.30f, 38},
        {1, 0.05f, 0},  {1, 0.15f, 100}, {7, 1.0f, 100},
    };
    for (const auto& c : cases) EXPECT_EQ(NDS_Person_Band_Progress(c.band, c.x), c.percent) << c.band << " " << c.x;
}

// Every test runs primers of context 14 through the harness and compares the record they leave
// with what the game objects say. The tests change those objects in place, so each change has to
// be put back, either here or at the end of the test.
class PersonPrimers : public nds_test::GameSuite<97531> {
protected:
    // A failed ASSERT leaves SetUp at once and the test body does not run, but TearDown still
    // does, with the later members still null.
    void SetUp() override {
        ASSERT_NE(game, nullptr);
        cKT_Core& core = *game->core;
        user_club = KT_Staff_User_Club();
        ASSERT_NE(user_club, nullptr);
        user = core.users.current_user;
        ASSERT_NE(user, nullptr);
        user_id = user->Get_Person_ID();
        stranger = nds_test::Find_Stranger(core, user_club);
        ASSERT_NE(stranger, nullptr);
        saved_progress = stranger->Get_Scouting_Progress();
        // The expectations of hidden facts rest on this: at zero progress the user has not learnt
        // the stranger's facts.
        stranger->Set_Scouting_Progress(0.0f);
        saved_salary = user->Get_Manager_Salary();
        NDS_InstallPrimers();
    }
    void TearDown() override {
        cNDS_System::Clear_Step_Registrars();
        if (stranger != nullptr) stranger->Set_Scouting_Progress(saved_progress);
        if (user != nullptr) user->Set_Manager_Salary(saved_salary);
    }
    // Sets only the field and the source. A test that needs a store as well builds its own case,
    // as the trait list does.
    NDS_HarnessResult Run(uint32_t field, cID source) {
        NDS_HarnessCase c;
        c.context = 14;
        c.field = field;
        c.source = source;
        return harness.Run(c);
    }
    // The chairman is addressed through his club: his ID has the chairman type and the club's item
    // index.
    cID Chairman() const { return cID(KTCORE_TYPEID_Chairman, user_club->id.GetItemIndex()); }
    // A missing person gives an ID with item index 0, which the caller can test for, instead of a
    // null dereference.
    static cID Staff(uint16_t type, cKT_Person* person) { return person != nullptr ? person->Get_Person_ID() : cID(type, 0); }

    NDS_PrimerHarness harness;
    cKT_Club* user_club = nullptr;
    cKT_User* user = nullptr;
    cID user_id;
    cKT_Player* stranger = nullptr;
    float saved_progress = 0.0f;
    uint32_t saved_salary = 0;
};

// Field 16 gives name, icon and link together. Press and chairman share one icon, while each kind
// of staff has its own.
TEST_F(PersonPrimers, NamesAndIconsByKind) {
    cKT_Core& core = *game->core;
    const struct {
        const char* what;
        cID source;
        uint32_t icon;
    } cases[] = {
        {"press", cID(KTCORE_TYPEID_Press, 1), 207518},
        {"chairman", Chairman(), 207518},
        {"coach", Staff(KTCORE_TYPEID_Coach, core.coaches.Item_At(1)), 207546},
        {"physio", Staff(KTCORE_TYPEID_Physio, core.physios.Item_At(1)), 207534},
        {"scout", Staff(KTCORE_TYPEID_Scout, core.scouts.Item_At(1)), 207548},
    };
    for (const auto& c : cases) {
        // Index 0 is what Staff() returns for a missing person, so an empty slot in the world
        // stops the test here, under its name.
        ASSERT_NE(c.source.GetItemIndex(), 0) << c.what;
        const NDS_HarnessResult r = Run(16, c.source);
        EXPECT_EQ(r.result, 1) << c.what;
        EXPECT_EQ(r.picture.IconID().GetValue(), c.icon) << c.what;
        EXPECT_NE(r.text, "-") << c.what;
        EXPECT_EQ(r.linked_id, c.source) << c.what;
    }
    EXPECT_EQ(Run(16, cID(KTCORE_TYPEID_Press, 1)).text, KT_Get_Core_String(150));
    const std::string last = user_club->Get_Chairman_Lastname();
    const NDS_HarnessResult chairman = Run(16, Chairman());
    // The chairman is shortened to his first initial, a space and his last name, unlike the user,
    // who is shown in full below.
    EXPECT_EQ(chairman.text, std::string(1, user_club->Get_Chairman_Firstname()[0]) + " " + last);

    // The user: his full name, and the user's club's chairman left in the record for the next rows.
    char name[256] = {};
    user->Get_Full_Name(name, sizeof name);
    const NDS_HarnessResult r = Run(16, user_id);
    EXPECT_EQ(r.text, name);
    EXPECT_EQ(r.linked_id, user_id);
    // The primer overwrites the source it was given: the record went in with the user's ID and
    // comes out with the chairman's, while the link stays on the user.
    EXPECT_EQ(r.source_id, Chairman());
    // An ID with index 0 makes the primer return 0, which differs from a result of 1 with a dash
    // as text.
    EXPECT_EQ(Run(16, cID(KTCORE_TYPEID_Coach, 0)).result, 0);
}

TEST_F(PersonPrimers, TheUsersAgeAndBirthDateAndADashWithoutOne) {
    const KT_GameTime born = user->Get_DOB();
    // Zero stands for no birth date, so a zero here would make the first half of the test
    // meaningless.
    ASSERT_NE(born, 0u) << "the new game's user has a birth date";
    const NDS_HarnessResult age = Run(17, user_id);
    EXPECT_EQ(age.text, std::to_string(user->Get_Age()));
    EXPECT_GE(user->Get_Age(), 30u);
    EXPECT_LE(user->Get_Age(), 45u);
    EXPECT_NE(Run(219, user_id).text, "-");
    // A game saved before the user had a birth date holds none: no age counted from the calendar's start.
    user->Set_DOB(0);
    // Both the age (17) and the birth date (219) must cope with a missing date, and it counts as a
    // normal answer: result 1 with a dash.
    for (uint32_t field : {17u, 219u}) {
        const NDS_HarnessResult r = Run(field, user_id);
        EXPECT_EQ(r.result, 1) << field;
        EXPECT_EQ(r.text, "-") << field;
    }
    // TearDown does not restore the birth date. The checks above are EXPECTs, which do not return,
    // so this line is reached even when one fails.
    user->Set_DOB(born);
}

TEST_F(PersonPrimers, APlayersFactsAreShownOnlyWhenDisclosed) {
    cKT_Player* own = nullptr;
    // Squad IDs that do not resolve to a player are passed over, so own is null afterwards only if
    // none of them did.
    for (cID id : user_club->staff.squad)
        if ((own = cKT_Player::Resolve(id)) != nullptr) break;
    ASSERT_NE(own, nullptr);
    // Not knowing a fact is no failure: the result stays 1, the text is the hidden mark and the
    // value is NO_NUMBER, so it can't be mistaken for a real 0.
    for (uint32_t field : {20u, 588u, 917u}) {
        NDS_HarnessResult r = Run(field, stranger->Get_Person_ID());
        EXPECT_EQ(r.result, 1) << field;
        EXPECT_EQ(r.text, kHidden) << field;
        EXPECT_EQ(r.value, cNDS_Prime::NO_NUMBER) << field;
        r = Run(field, own->Get_Person_ID());
        EXPECT_NE(r.text, kHidden) << field;
        EXPECT_NE(r.value, cNDS_Prime::NO_NUMBER) << field;
    }
    EXPECT_EQ(Run(905, stranger->Get_Person_ID()).text, "~");
    // A characteristic of a player stays hidden with its fact.
    EXPECT_EQ(Run(938, stranger->Get_Person_ID()).text, kHidden);
}

TEST_F(PersonPrimers, SalaryMoraleAndNationalityTable) {
    cKT_Core& core = *game->core;
    // The user's field 1048 is a 52nd of field 1049: 52000 / 52 = 1000. The chairman's is a
    // twelfth, cut to a whole number, so 100000 would give 8333.
    user->Set_Manager_Salary(52000);
    EXPECT_EQ(Run(1049, user_id).value, 52000);
    EXPECT_EQ(Run(1048, user_id).value, 1000);
    EXPECT_EQ(Run(1048, Chairman()).value, user_club->Get_Chairman_Face_Seed() / 12);
    // The getter's name says otherwise, but its number is what the primer shows as the chairman's
    // salary.
    EXPECT_EQ(Run(1049, Chairman()).value, user_club->Get_Chairman_Face_Seed());

    // Morale: the club's through its chairman (or the club's own ID), nothing for the user.
    const int32_t club_morale = static_cast<int32_t>(user_club->GetMorale());
    // Either source must end with the link on the chairman, even when the club itself was passed
    // in.
    for (cID source : {Chairman(), user_club->id}) {
        const NDS_HarnessResult r = Run(588, source);
        EXPECT_EQ(r.value, club_morale);
        EXPECT_EQ(r.linked_id, Chairman());
    }
    NDS_HarnessResult r = Run(588, user_id);
    EXPECT_EQ(r.text, "-");
    // A person without morale has the value 0 and a dash, which is not the NO_NUMBER of a fact
    // withheld from the user.
    EXPECT_EQ(r.value, 0);
    cKT_Person* coach = core.coaches.Item_At(1);
    ASSERT_NE(coach, nullptr);
    r = Run(588, coach->Get_Person_ID());
    EXPECT_EQ(r.value, static_cast<int32_t>(coach->GetMorale()));
    EXPECT_EQ(r.linked_id, coach->Get_Person_ID());

    // Nationality: the chairman's is his club's country.
    r = Run(19, Chairman());
    // The link goes to the country here and not to the person the record was primed for.
    EXPECT_EQ(r.linked_id, user_club->Get_Chairman_Country_ID());
    EXPECT_NE(r.text, "-");
    const cID nationality = coach->Get_Nationality_ID();
    // A club's ID is no country, which forces the branch without a nationality. The true one is
    // put back right after the run, before anything is checked.
    coach->Set_Nationality_ID(cID(KTCORE_TYPEID_Club, 1));
    r = Run(19, coach->Get_Person_ID());
    coach->Set_Nationality_ID(nationality);
    EXPECT_EQ(r.text, "-");
    EXPECT_EQ(r.linked_id, cID());
    EXPECT_EQ(r.picture.uv[0], 0.0f);
    EXPECT_EQ(r.picture.uv[2], 1.0f);

    // Experience: the chairman's value; staff show the curve with the experience text.
    r = Run(20, Chairman());
    EXPECT_EQ(r.value, user_club->Get_Chairman_Value());
    EXPECT_EQ(r.text, std::to_string(user_club->Get_Chairman_Value()));
    r = Run(20, coach->Get_Person_ID());
    // Number and text have different origins: the value is the curve cut to a whole number, the
    // text is the coach's own wording.
    EXPECT_EQ(r.value, static_cast<int32_t>(coach->Get_Experience_Curve()));
    EXPECT_EQ(r.text, coach->Get_Experience_Text());
    EXPECT_EQ(Run(333, coach->Get_Person_ID()).value, 100);
    EXPECT_EQ(Run(333, core.scouts.Item_At(1)->Get_Person_ID()).text, "0");
}

TEST_F(PersonPrimers, CVFiguresAndTheTraitList) {
    cKT_Person* coach = game->core->coaches.Item_At(1);
    ASSERT_NE(coach, nullptr);
    // Remembered so that only a CV assigned by this test is released at the end, and one the coach
    // already had is kept.
    const bool had_cv = coach->Get_CV() != nullptr;
    if (!had_cv) {
        ASSERT_EQ(coach->Assign_CV(), 1);
    }
    const cKT_CV* cv = coach->Get_CV();
    ASSERT_NE(cv, nullptr);
    const cID id = coach->Get_Person_ID();
    EXPECT_EQ(Run(945, id).value, cv->Get_Points_To_Next_Level());
    // The totals are subtracted as doubles and only the difference is cut: 10.2 - 4.9 gives 5,
    // while cutting both first would give 6.
    EXPECT_EQ(Run(946, id).value,
              static_cast<int32_t>(static_cast<double>(cv->Get_Total_Points()) - static_cast<double>(cv->Get_Stored_Total())));
    if (cv->Get_Monitor().Get_Count() == 0) {
        // The capture has to exist before the run, or the message would be written before it
        // listens.
        DebugCapture capture;
        const NDS_HarnessResult r = Run(912, id);
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.text, "-");
        // This must be an ASSERT, because back() on an empty list is undefined.
        ASSERT_FALSE(capture.Get().empty());
        EXPECT_NE(capture.Get().back().find("FILTER ERROR: Indexing with Bad ID [0]"), std::string::npos);
    }
    NDS_HarnessCase c;
    c.context = 14;
    c.field = 907;
    c.source = id;
    c.store_kind = 4;
    const NDS_HarnessResult r = harness.Run(c);
    EXPECT_EQ(r.result, 1);
    std::vector<int32_t> traits;
    // Traits are numbered from 1 to 5, and the store must hold them in that order.
    for (int32_t t = 1; t <= 5; ++t) traits.push_back(coach->Get_Trait(t));
    EXPECT_EQ(r.store_ints, traits);
    if (!had_cv) coach->Release_CV();
}

// The fields no screen gives a meaning show the core's text for no text, never a developer's note.
TEST_F(PersonPrimers, UnusedFieldsShowTheTextForNoText) {
    cKT_Person* coach = game->core->coaches.Item_At(1);
    ASSERT_NE(coach, nullptr);
    const bool had_cv = coach->Get_CV() != nullptr;
    if (!had_cv) {
        ASSERT_EQ(coach->Assign_CV(), 1);
    }
    for (int32_t field : {911, 913, 914, 916, 922, 924}) {
        const NDS_HarnessResult r = Run(field, coach->Get_Person_ID());
        EXPECT_EQ(r.result, 1) << field;
        EXPECT_EQ(r.text, KT_Get_Core_String(0)) << field;
        EXPECT_EQ(r.linked_id, coach->Get_Person_ID()) << field;
    }
    if (!had_cv) coach->Release_CV();
    // Field 925 answers even without a person, whereas 911 needs one and returns 0 for an empty
    // ID.
    EXPECT_EQ(Run(925, cID()).result, 1);
    EXPECT_EQ(Run(911, cID()).result, 0);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
