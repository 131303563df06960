/** @file cFS_Criteria_test.cpp Every operator of every value kind against values read from test entities. */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "cBPC_Error.h"
#include "cFS_Criteria.h"
#include "cFS_Form.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

namespace {
// The test getters hand back whatever the test stores here; an entity ID of 0 has no such field.
double g_number = 0.0;
bool g_bool = false;
std::string g_text;

// Evaluate passes the address of a local of the criterion's value type as an untyped pointer. The
// cast in a getter must therefore match the field's kind, here double for FS_VALUE_ZNUMBER.
int32_t GetNumber(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    if (id == cID()) return FS_NOT_APPLICABLE;
    *static_cast<double*>(read) = g_number;
    return FS_PASS;
}
int32_t GetBool(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    if (id == cID()) return FS_NOT_APPLICABLE;
    *static_cast<bool*>(read) = g_bool;
    return FS_PASS;
}
int32_t GetText(cFS_Criteria*, cFS_Form*, cID id, void* read) {
    if (id == cID()) return FS_NOT_APPLICABLE;
    // Evaluate has already constructed the string, so the getter assigns to it and does not build
    // a new one in place.
    static_cast<cBPC_String*>(read)->Set(g_text.c_str());
    return FS_PASS;
}

// The hash and ID stay at their defaults because these fields are never registered. CreateCriteria
// needs only the kind, and Evaluate only the getter.
cFS_Field MakeField(int32_t kind, FS_FieldGetter getter) {
    cFS_Field f;
    f.name = "TEST_FIELD";
    f.value_type = kind;
    f.getter = getter;
    return f;
}

// The fields are members of the fixture, so they outlive the criteria made in a test body, which
// hold plain pointers to them. The error state is reset before and after each test, so that an
// error raised on purpose in one does not reach the next.
class Criteria : public ::testing::Test {
protected:
    void SetUp() override { BPC_Error().ResetForTests(); }
    void TearDown() override { BPC_Error().ResetForTests(); }

    // Takes over the raw pointer from the factory, as no form is there to own it. The field comes
    // by reference because the criterion keeps its address; a copy would dangle after the return.
    std::unique_ptr<cFS_Criteria> Make(cFS_Field& f, int32_t op) {
        return std::unique_ptr<cFS_Criteria>(cFS_Form::CreateCriteria(&f, op));
    }
    cFS_Field number = MakeField(FS_VALUE_ZNUMBER, GetNumber);
    cFS_Field boolean = MakeField(FS_VALUE_BOOL, GetBool);
    cFS_Field text = MakeField(FS_VALUE_BSTR, GetText);
    // The getters only compare the ID with the empty one, so any other value would do as an entity
    // that has the field.
    const cID entity = cID::FromValue(0x1B5A0001u);
};
}  // namespace

// The range rows cover both ends and the values just outside: 20 passes with 10 and 20, while
// 20.01 fails on the upper bound. With the bounds given as 20 and 10, reading 15 fails because 20
// <= 15 is false. Exists passes on exactly 1.0, so 2.0 fails, whereas True takes any nonzero
// number, even -2.
TEST_F(Criteria, NumberOperators) {
    const struct {
        int32_t op;
        double value, value2, read;
        int32_t expected;
    } cases[] = {
        {FS_OP_EQUAL, 5, 0, 5, 1},       {FS_OP_EQUAL, 5, 0, 5.0001, 0}, {FS_OP_NOT_EQUAL, 5, 0, 4, 1},
        {FS_OP_NOT_EQUAL, 5, 0, 5, 0},   {FS_OP_GREATER, 5, 0, 6, 1},    {FS_OP_GREATER, 5, 0, 5, 0},
        {FS_OP_LESS, 5, 0, 4, 1},        {FS_OP_LESS, 5, 0, 5, 0},       {FS_OP_TRUE, 0, 0, -2, 1},
        {FS_OP_TRUE, 0, 0, 0, 0},        {FS_OP_FALSE, 0, 0, 0, 1},      {FS_OP_FALSE, 0, 0, 0.5, 0},
        {FS_OP_RANGE, 10, 20, 10, 1},    {FS_OP_RANGE, 10, 20, 15, 1},   {FS_OP_RANGE, 10, 20, 20, 1},
        {FS_OP_RANGE, 10, 20, 9.99, 0},  {FS_OP_RANGE, 10, 20, 20.01, 0}, {FS_OP_RANGE, 20, 10, 15, 0},
        {FS_OP_RANGE, 20, 10, 10, 0},    {FS_OP_EXISTS, 0, 0, 1.0, 1},   {FS_OP_EXISTS, 0, 0, 0.0, 0},
        {FS_OP_EXISTS, 0, 0, 2.0, 0},    {FS_OP_CONTAINS, 1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " value " << c.value << " read " << c.read);
        auto crit = Make(number, c.op);
        // Stops the test on a null criterion, which the lines below would dereference.
        ASSERT_TRUE(crit);
        EXPECT_EQ(crit->GetOperator(), c.op);
        crit->SetValue_Znumber(c.value);
        crit->SetValue2_Znumber(c.value2);
        g_number = c.read;
        // A null form is enough here: Evaluate only hands it on, and neither the getter nor the
        // comparison uses it.
        EXPECT_EQ(crit->Evaluate(nullptr, entity), c.expected);
        // The answer for the empty ID must be the same for each operator, because it is given
        // before Compare runs.
        EXPECT_EQ(crit->Evaluate(nullptr, cID()), FS_NOT_APPLICABLE);
    }
}

// Greater, Less, Range, Exists and Contains have a constant false for bools. Their rows use values
// that a real comparison could pass, such as true read against false for Greater, and still expect
// 0.
TEST_F(Criteria, BoolOperators) {
    const struct {
        int32_t op;
        bool value, read;
        int32_t expected;
    } cases[] = {
        {FS_OP_EQUAL, true, true, 1},    {FS_OP_EQUAL, true, false, 0},   {FS_OP_NOT_EQUAL, true, false, 1},
        {FS_OP_GREATER, false, true, 0}, {FS_OP_LESS, true, false, 0},    {FS_OP_TRUE, false, true, 1},
        {FS_OP_TRUE, false, false, 0},   {FS_OP_FALSE, false, false, 1},  {FS_OP_RANGE, false, true, 0},
        {FS_OP_EXISTS, true, true, 0},   {FS_OP_CONTAINS, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op);
        auto crit = Make(boolean, c.op);
        ASSERT_TRUE(crit);
        crit->SetValue_Bool(c.value);
        g_bool = c.read;
        EXPECT_EQ(crit->Evaluate(nullptr, entity), c.expected);
    }
}

// Empty texts are the special case: Equal passes when both sides are empty, but Contains fails as
// soon as either side is. Without that rule strstr would find an empty value in any text, and the
// row reading "anything" would pass.
TEST_F(Criteria, TextOperators) {
    const struct {
        int32_t op;
        const char* value;
        const char* read;
        int32_t expected;
    } cases[] = {
        {FS_OP_EQUAL, "", "", 1},          {FS_OP_EQUAL, "", "x", 0},         {FS_OP_EQUAL, "abc", "abc", 1},
        {FS_OP_NOT_EQUAL, "", "", 0},      {FS_OP_NOT_EQUAL, "", "x", 1},     {FS_OP_GREATER, "a", "b", 0},
        {FS_OP_LESS, "b", "a", 0},         {FS_OP_TRUE, "", "x", 1},          {FS_OP_TRUE, "", "", 0},
        {FS_OP_FALSE, "", "", 1},          {FS_OP_RANGE, "a", "b", 0},        {FS_OP_EXISTS, "a", "a", 0},
        {FS_OP_CONTAINS, "", "anything", 0}, {FS_OP_CONTAINS, "utd", "utd", 1}, {FS_OP_CONTAINS, "utd", "man utd fc", 1},
        {FS_OP_CONTAINS, "utd", "ut", 0},  {FS_OP_CONTAINS, "utd", "u t d", 0}, {FS_OP_CONTAINS, "utd", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " value '" << c.value << "' read '" << c.read << "'");
        auto crit = Make(text, c.op);
        ASSERT_TRUE(crit);
        // This setter stores the text as given; lowering happens in AddCriteria_Bstr, which is
        // bypassed here. The rows are therefore in lower case already.
        crit->SetValue_Bstr(c.value);
        g_text = c.read;
        EXPECT_EQ(crit->Evaluate(nullptr, entity), c.expected);
    }
}

TEST_F(Criteria, ValuesOfAnotherKindAreLost) {
    auto crit = Make(number, FS_OP_EQUAL);
    crit->SetValue_Znumber(3.0);
    crit->SetValue_Bool(true);
    crit->SetValue_Bstr("7");
    double n = 0;
    // The starting values differ from what the wrong setters were given, true and "7". Storing
    // either of those, or writing a default text over s, would show up in the checks below.
    bool b = false;
    cBPC_String s("untouched");
    crit->GetValue_Znumber(n);
    crit->GetValue_Bool(b);
    crit->GetValue_Bstr(s);
    EXPECT_EQ(n, 3.0);
    EXPECT_FALSE(b);
    EXPECT_EQ(s, "untouched");
    // Reset also drops the field, so the last Evaluate returns 2 without calling the getter,
    // although the entity itself is valid.
    crit->Reset();
    crit->GetValue_Znumber(n);
    EXPECT_EQ(n, 0.0);
    EXPECT_EQ(crit->field, nullptr);
    EXPECT_EQ(crit->Evaluate(nullptr, entity), FS_NOT_APPLICABLE);
}

TEST_F(Criteria, FactoryRefusesBadOperatorsAndKinds) {
    // 0 and 10 lie just outside the valid codes 1 to 9.
    for (int32_t op : {0, 10, -1}) {
        // Each round starts without an error, so the code checked below must come from that
        // round's call.
        BPC_Error().ResetForTests();
        EXPECT_EQ(cFS_Form::CreateCriteria(&number, op), nullptr);
        EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_GENERIC);
    }
    BPC_Error().ResetForTests();
    // Kind 4 is one past FS_VALUE_BSTR. The operator is valid, so this takes the second error
    // path, where MakeOfKind returned null.
    cFS_Field odd = MakeField(4, GetNumber);
    EXPECT_EQ(cFS_Form::CreateCriteria(&odd, FS_OP_EQUAL), nullptr);
    EXPECT_EQ(BPC_Error().GetCurrent(), BPC_ERR_GENERIC);
}

// The rows sit on both sides of the limit: 4294967295 is the largest 32-bit value and 4294967296
// the first one refused. 1.5 is accepted and becomes 1.
TEST(CriteriaIds, NumbersThatAreNoIdDoNotApply) {
    const struct {
        double value;
        bool fits;
        uint32_t id;
    } cases[] = {
        {0.0, true, 0},         {458753.0, true, 458753u}, {4294967295.0, true, 0xFFFFFFFFu},
        {4294967296.0, false, 0}, {-1.0, false, 0},        {1.5, true, 1u},
        {1e300, false, 0},      {std::numeric_limits<double>::quiet_NaN(), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Starts from an ID that no row expects, so a call that returned true without writing
        // would be caught. The id column counts only in rows that fit.
        cID id = cID::FromValue(123u);
        EXPECT_EQ(FS_NumberToID(c.value, id), c.fits);
        if (c.fits) {
            EXPECT_EQ(id.GetValue(), c.id);
        }
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
