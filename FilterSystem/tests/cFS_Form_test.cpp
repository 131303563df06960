/** @file cFS_Form_test.cpp Field registration, forms with criteria, list searches and the core search hook. */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BPC_TypeIDs.h"
#include "cBPC_Error.h"
#include "cFS_Form.h"
#include "cFS_List.h"
#include "cFS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// Test entities: players carry a rating and a name; clubs carry only a name.
constexpr uint16_t kPlayerType = 7003;
constexpr uint16_t kClubType = 7014;
// Clubs leave `rating` at 0, but no search can see that value: GetRating refuses ids that aren't
// players before it reads the map.
struct TestEntity {
    double rating;
    std::string name;
};
// The key is the raw value of the entity's cID. A std::map iterates in ascending key order, so
// SearchFromID yields results in that order, and the core search test relies on it.
std::map<uint32_t, TestEntity> g_entities;

// The registered value kind fixes what `read` points to: FS_VALUE_ZNUMBER goes with a double here,
// FS_VALUE_BSTR with a cBPC_String in GetName. The target is written only when FS_PASS is
// returned; for a club or an unknown id it stays untouched.
int32_t GetRating(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    if (id.GetTypeIndex() != kPlayerType || !g_entities.count(id.GetValue())) return FS_NOT_APPLICABLE;
    *static_cast<double*>(read) = g_entities[id.GetValue()].rating;
    return FS_PASS;
}

int32_t GetName(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    if (!g_entities.count(id.GetValue())) return FS_NOT_APPLICABLE;
    cBPC_String* out = static_cast<cBPC_String*>(read);
    out->Set(g_entities[id.GetValue()].name.c_str());
    // The getter lowers the entity's side of the comparison. Without this, "Harbour Town" could
    // not equal a criterion that the form has lowered to "harbour town".
    out->MakeLower(true);
    return FS_PASS;
}

cID Player(uint16_t i) { return cID(kPlayerType, i); }
cID Club(uint16_t i) { return cID(kClubType, i); }

// Flattens a list to raw values, so that one comparison covers content, order and duplicates.
std::vector<uint32_t> Ids(const cFS_List& list) {
    std::vector<uint32_t> out;
    for (int32_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetAt(i).GetValue());
    return out;
}

int g_hook_calls = 0;
// Counts the call before looking at any entity, so a search that finds nothing still shows in
// `g_hook_calls`. The form's own Check decides what matches; the hook only supplies candidates and
// appends the hits to the form's result.
int32_t SearchFromID(cFS_Form* form) {
    ++g_hook_calls;
    // A stand-in for the core: every test entity of the form's starting type.
    for (const auto& [raw, e] : g_entities) {
        const cID id = cID::FromValue(raw);
        // Only the type half of the starting id matters, which is why the test can pass item index
        // 0.
        if (id.GetTypeIndex() == form->GetFromID().GetTypeIndex() && form->Check(id)) form->GetResult()->Add(id);
    }
    return 1;
}

class Filter : public ::testing::Test {
protected:
    // Initialise has to come before RegisterField, which refuses fields until then. The order of
    // the two registrations also matters: it gives the rating item index 1 and the name item index
    // 2, as the first test expects.
    void SetUp() override {
        BPC_Error().ResetForTests();
        ASSERT_EQ(cFS_System::Initialise(), BPC_ERR_OK);
        cFS_System::RegisterField(&rating_id, "PLAYER_RATING", FS_VALUE_ZNUMBER, GetRating);
        cFS_System::RegisterField(&name_id, "CLUB_FULLNAME", FS_VALUE_BSTR, GetName);
        g_entities = {{Player(1).GetValue(), {70, "Ann Smith"}}, {Player(2).GetValue(), {85, "Bob Jones"}},
                      {Player(3).GetValue(), {85, "Cy Young"}},  {Club(1).GetValue(), {0, "Harbour Town"}},
                      {Club(2).GetValue(), {0, "Hill Rovers"}}};
        g_hook_calls = 0;
        cFS_Form::SetSearchFromIDHook(SearchFromID);
    }
    // The hook and the field table are static and outlive the fixture, so both are undone here;
    // otherwise the next test would start with this one's hook and fields.
    void TearDown() override {
        cFS_Form::SetSearchFromIDHook(nullptr);
        cFS_System::Shutdown();
        BPC_Error().ResetForTests();
    }
    cID rating_id;
    cID name_id;
};
}  // namespace

TEST_F(Filter, RegistersFieldsOnceAndFindsThemByName) {
    EXPECT_EQ(rating_id.GetTypeIndex(), FS_TYPEID_Criteria);
    EXPECT_EQ(rating_id.GetItemIndex(), 1);
    EXPECT_EQ(name_id.GetItemIndex(), 2);
    // Starts at 99 so that the 0 expected below proves the refused registration overwrote the id.
    cID again = cID::FromValue(99);
    cFS_System::RegisterField(&again, "PLAYER_RATING", FS_VALUE_BOOL, GetName);
    EXPECT_EQ(again.GetValue(), 0u);
    ASSERT_NE(cFS_System::FindField("PLAYER_RATING"), nullptr);
    // The second registration passed GetName, so finding GetRating here shows that the first entry
    // was kept and not replaced.
    EXPECT_EQ(cFS_System::FindField("PLAYER_RATING")->getter, &GetRating);
    // One letter longer than a registered name: the lookup must compare whole names, not prefixes.
    EXPECT_EQ(cFS_System::FindField("PLAYER_RATINGS"), nullptr);
    EXPECT_EQ(cFS_System::FindField(nullptr), nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_OK);
}

TEST_F(Filter, RegistrationWithoutNameOrGetterIsRefused) {
    cID out = cID::FromValue(5);
    cFS_System::RegisterField(&out, "", FS_VALUE_ZNUMBER, GetRating);
    EXPECT_EQ(out.GetValue(), 0u);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_BAD_PARAMS);
}

// A plain TEST, because the Filter fixture would initialise the system in SetUp. It shuts down
// first so that the result doesn't depend on what ran before, and it resets the error itself since
// no TearDown does it.
TEST(FilterSystem, RegistrationBeforeInitialiseIsRefusedAsFull) {
    BPC_Error().ResetForTests();
    cFS_System::Shutdown();
    cID out = cID::FromValue(5);
    cFS_System::RegisterField(&out, "PLAYER_RATING", FS_VALUE_ZNUMBER, GetRating);
    EXPECT_EQ(out.GetValue(), 0u);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_MEMORY);
    BPC_Error().ResetForTests();
}

TEST_F(Filter, ListSearchWithoutCriteriaCopiesEveryIdInOrder) {
    cFS_Form form;
    cFS_List result;
    // The list holds a duplicate and clubs although the form asks for players. Without criteria
    // neither is filtered out, so four ids go in and the same four come out.
    for (cID id : {Club(2), Player(3), Player(1), Club(2)}) form.GetFromList().Add(id);
    form.SetWhat(kPlayerType);
    form.SetResult(&result);
    EXPECT_EQ(form.Execute(), BPC_ERR_OK);
    EXPECT_EQ(Ids(result), (std::vector<uint32_t>{Club(2).GetValue(), Player(3).GetValue(), Player(1).GetValue(),
                                                  Club(2).GetValue()}));
    // Execute uses up the source list; a second search needs it filled again.
    EXPECT_TRUE(form.GetFromList().IsEmpty());
}

TEST_F(Filter, CriteriaOfAnotherEntityKindDoNotExclude) {
    cFS_Form form;
    cFS_List result;
    for (cID id : {Player(1), Player(2), Club(1), Player(3)}) form.GetFromList().Add(id);
    // Player 1 has 70 and fails, players 2 and 3 have 85 and pass. Club 1 has no rating, so its
    // getter answers FS_NOT_APPLICABLE and the club stays in the result.
    EXPECT_EQ(form.AddCriteria_Znumber("PLAYER_RATING", FS_OP_GREATER, 80, 0), BPC_ERR_OK);
    form.SetWhat(kPlayerType);
    form.SetResult(&result);
    form.Execute();
    EXPECT_EQ(Ids(result), (std::vector<uint32_t>{Player(2).GetValue(), Club(1).GetValue(), Player(3).GetValue()}));
}

TEST_F(Filter, TextCriteriaAreLoweredOnBothSides) {
    cFS_Form form;
    cFS_List result;
    for (cID id : {Club(1), Club(2)}) form.GetFromList().Add(id);
    form.AddCriteria_Bstr("CLUB_FULLNAME", FS_OP_EQUAL, "HARBOUR TOWN", nullptr);
    form.SetWhat(kClubType);
    form.SetResult(&result);
    form.Execute();
    EXPECT_EQ(Ids(result), std::vector<uint32_t>{Club(1).GetValue()});
}

TEST_F(Filter, UnknownFieldAddsNothingAndTheSearchGoesOn) {
    cFS_Form form;
    EXPECT_EQ(form.AddCriteria_Znumber("NO_SUCH_FIELD", FS_OP_EQUAL, 1, 0), BPC_ERR_FILTER_NO_CRITERIA);
    EXPECT_EQ(form.AddCriteria_Bool("NO_SUCH_FIELD", FS_OP_TRUE, true, false), BPC_ERR_FILTER_NO_CRITERIA);
    EXPECT_EQ(form.GetCriteriaCount(), 0);
    // An unknown field is reported through the return value but must not leave a fatal error
    // behind.
    EXPECT_FALSE(BPC_Error().IsFatal());
    form.AddCriteria_Znumber("PLAYER_RATING", 12, 1, 0);  // bad operator: nothing appended
    EXPECT_EQ(form.GetCriteriaCount(), 0);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_GENERIC);
}

TEST_F(Filter, ExecuteNeedsWhatAndAResultTarget) {
    cFS_Form form;
    cFS_List result;
    // Filled beforehand so that the refused Execute can be shown to leave the target as it was.
    result.Add(Player(1));
    form.GetFromList().Add(Player(2));
    form.SetResult(&result);
    EXPECT_EQ(form.Execute(), BPC_ERR_BAD_PARAMS);
    EXPECT_EQ(Ids(result), std::vector<uint32_t>{Player(1).GetValue()});

    // Clears the error of the case before, so that the next form starts from a clean state.
    BPC_Error().ResetForTests();
    cFS_Form no_target;
    no_target.SetWhat(kPlayerType);
    no_target.GetFromList().Add(Player(2));
    EXPECT_EQ(no_target.Execute(), BPC_ERR_BAD_PARAMS);

    BPC_Error().ResetForTests();
    cFS_Form to_lua;
    to_lua.SetWhat(kPlayerType);
    // With a Lua target and no SetResult, the form supplies a result list of its own, which is
    // read back through GetResult.
    to_lua.SetLuaTo(7);
    to_lua.GetFromList().Add(Player(2));
    EXPECT_EQ(to_lua.Execute(), BPC_ERR_OK);
    ASSERT_NE(to_lua.GetResult(), nullptr);
    EXPECT_EQ(Ids(*to_lua.GetResult()), std::vector<uint32_t>{Player(2).GetValue()});
}

TEST_F(Filter, SearchFromACoreTypeGoesThroughTheCore) {
    cFS_Form form;
    cFS_List result;
    form.AddCriteria_Znumber("PLAYER_RATING", FS_OP_EQUAL, 85, 0);
    form.SetWhat(kPlayerType);
    form.SetResult(&result);
    form.SetFromID(cID(kPlayerType, 0));
    form.Execute();
    EXPECT_EQ(g_hook_calls, 1);
    // Player 1 with 70 drops out; the two players with 85 arrive in the ascending id order of the
    // map.
    EXPECT_EQ(Ids(result), (std::vector<uint32_t>{Player(2).GetValue(), Player(3).GetValue()}));

    cFS_Form other;
    other.SetWhat(kPlayerType);
    other.SetResult(&result);
    other.SetFromID(cID(8001, 0));  // not a core type: nothing is searched
    other.Execute();
    EXPECT_EQ(g_hook_calls, 1);
}

TEST_F(Filter, ListMaySearchIntoItself) {
    cFS_Form form;
    cFS_List list;
    list.Add(Player(1));
    list.Add(Player(2));
    form.SetResult(&list);
    // Source and target are the same list. The search must stop at the two ids present at the
    // start; if it followed the growing count, it would never end. Two ids therefore become four.
    list.FS_Search(&form);
    EXPECT_EQ(Ids(list), (std::vector<uint32_t>{Player(1).GetValue(), Player(2).GetValue(), Player(1).GetValue(),
                                                Player(2).GetValue()}));
    // Index 4 is one past the last of four entries; out of range on either side gives the zero id.
    EXPECT_EQ(list.GetAt(4).GetValue(), 0u);
    EXPECT_EQ(list.GetAt(-1).GetValue(), 0u);
}

}  // namespace KT_UNITY_FILE
}  // namespace
