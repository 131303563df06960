/** @file cUI_Question_test.cpp The question definitions read from "quest.r2" files the test writes, and their result
 * look-ups. */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "FR_Mutations.h"
#include "R2Writer.h"
#include "TestFolder.h"
#include "UI_TypeIDs.h"
#include "cBPC_Error.h"
#include "cBPC_UIDSystem.h"
#include "cR2_Data.h"
#include "cUI_Question.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

// One answer of a question, written as the pair r<n>_value and r<n>_name, where n is its place in
// the list counted from 1.
struct TestResult {
    int32_t value = 0;
    std::string name;       // written even when empty
};

// One question section as a test wants it on disk. Its fields are written as they stand and not
// checked against each other, so a test can describe a file that contradicts itself.
struct TestQuestion {
    int32_t number = 1;     // the section "q_<number>"
    int32_t id = 0;
    std::string name;
    int32_t type = 0;
    // The count the file claims, independent of results.size(), so it can promise more results
    // than are written.
    int32_t r_amount = 0;
    // False leaves the "results" section out altogether; true with an empty list still writes an
    // empty section.
    bool has_results = true;
    std::vector<TestResult> results;
};

// Builds the bytes of a whole file. The amount is the count claimed in "info" and need not equal
// questions.size(); with_info = false drops that section and the count with it.
std::string WriteQuestions(int32_t amount, const std::vector<TestQuestion>& questions, bool with_info = true) {
    R2Writer w;
    w.Begin("root");
    if (with_info) w.Begin("info").Int("amount", amount).End("info");
    for (const TestQuestion& q : questions) {
        const std::string section = "q_" + std::to_string(q.number);
        w.Begin(section).Int("id", q.id).Str("name", q.name).Str("desc", "about " + q.name).Int("type", q.type);
        w.Int("r_amount", q.r_amount);
        if (q.has_results) {
            w.Begin("results");
            for (size_t d = 0; d < q.results.size(); ++d) {
                const std::string n = std::to_string(d + 1);
                w.Int("r" + n + "_value", q.results[d].value).Str("r" + n + "_name", q.results[d].name);
            }
            w.End("results");
        }
        w.End(section);
    }
    w.End("root");
    return w.Build();
}

// Gives each test its own folder, id pool and store. The store holds a pointer to the pool, so the
// pool is declared before it: members are destroyed in reverse order, and the pool outlives the
// store.
class QuestionDefinitions : public ::testing::Test {
protected:
    void SetUp() override {
        BPC_Error().ResetForTests();
        store.pool = &pool;
    }
    // Writes to one fixed path and loads into the same store, so a second call in a test replaces
    // both the file and the questions read before. Returns the loader's result: 1 for a file read,
    // 0 for one that could not be.
    int32_t Load(const std::string& bytes) {
        return Load_Question_Definitions_From(store, folder.Write("ui/quest.r2", bytes).c_str());
    }
    // The at() throws when a load gave fewer questions than expected, which fails the test instead
    // of reading past the end.
    const cUI_Question& Question(size_t i) const { return *store.questions.at(i); }

    TestFolder folder;
    cBPC_UIDSystem pool;
    cUI_Question_Store store;
};

TEST_F(QuestionDefinitions, MissingSectionsAreSkippedAndEveryIdIsAQuestionsId) {
    // An id packed with a type other than Question. Only its item index, 5, is expected to
    // survive: the loaded question gets the Question type with index 5.
    const cID other_kind(1, 5);
    // The amount is 3 but only q_1 and q_3 exist, so the gap at q_2 must be stepped over without
    // ending the load.
    ASSERT_EQ(Load(WriteQuestions(3, {{1, 7, "NEW_GAME_START", 1, 2, true, {{1, "Choose club"}, {2, "Unemployed"}}},
                                      {3, static_cast<int32_t>(other_kind.GetValue()), "SAVE", 2, 0, true, {}}})),
              1);
    ASSERT_EQ(store.questions.size(), 2u);
    EXPECT_EQ(Question(0).Get_ID(), cID(UILIB_TYPEID::Question, 7));
    EXPECT_EQ(Question(0).Get_Name(), "NEW_GAME_START");
    EXPECT_EQ(Question(0).Get_Description(), "about NEW_GAME_START");
    EXPECT_EQ(Question(0).Get_Type(), 1);
    EXPECT_EQ(Question(1).Get_ID(), cID(UILIB_TYPEID::Question, 5));
    EXPECT_TRUE(pool.IsUsed(7));
    EXPECT_TRUE(pool.IsUsed(5));
    ASSERT_NE(Question(0).Find_Result_By_Name("unemployed"), nullptr);
    EXPECT_EQ(Question(0).Find_Result_By_Name("unemployed")->value, 2);
    EXPECT_EQ(std::string(Question(0).Find_Result_By_Value(1)->name), "Choose club");
}

// In "same value" the third result repeats value 1 and is dropped; in "same name" "yes" equals
// "Yes" because letter case is ignored; a result without a name is dropped even though its value 4
// is unique.
TEST_F(QuestionDefinitions, TheFirstOfTwoResultsWithOneValueOrNameWins) {
    const struct {
        const char* what;
        std::vector<TestResult> results;
        std::vector<std::pair<int32_t, std::string>> kept;
    } cases[] = {
        {"same value", {{1, "One"}, {2, "Two"}, {1, "Again"}}, {{1, "One"}, {2, "Two"}}},
        {"same name", {{1, "Yes"}, {2, "yes"}}, {{1, "Yes"}}},
        {"empty name", {{4, ""}, {5, "Five"}}, {{5, "Five"}}},
    };
    for (const auto& c : cases) {
        // Each case loads id 3 again into the same store and pool, so a reload must also accept an
        // id used by the load before it.
        ASSERT_EQ(Load(WriteQuestions(1, {{1, 3, "Q", 0, static_cast<int32_t>(c.results.size()), true, c.results}})), 1)
            << c.what;
        ASSERT_EQ(store.questions.size(), 1u) << c.what;
        std::vector<std::pair<int32_t, std::string>> kept;
        for (const cUI_Question::Result& r : Question(0).Get_Results()) kept.emplace_back(r.value, r.name);
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

TEST_F(QuestionDefinitions, ResultsCountOnlyInsideTheirSection) {
    // The first question claims two results but has no section for them, so it gets none; the
    // second claims three and holds one, so it gets one.
    ASSERT_EQ(Load(WriteQuestions(2, {{1, 3, "NoList", 0, 2, false, {}},
                                      {2, 4, "Short", 0, 3, true, {{9, "Nine"}}}})),
              1);
    ASSERT_EQ(store.questions.size(), 2u);
    EXPECT_TRUE(Question(0).Get_Results().empty());
    ASSERT_EQ(Question(1).Get_Results().size(), 1u);
    EXPECT_EQ(Question(1).Find_Result_By_Name(""), nullptr);
    EXPECT_EQ(Question(1).Find_Result_By_Name(nullptr), nullptr);
}

// The work of a load grows in step with the file: twice the questions, or twice a question's results, cost about
// twice the node headers read (a search from the section's start for each would cost four times).
TEST_F(QuestionDefinitions, ALoadsWorkGrowsInStepWithItsQuestionsAndResults) {
    // Returns the header reads of a single load. The counter is a running total, hence the
    // difference, and the bytes are built before the first reading. It returns a double so that
    // the ratio below is not cut to a whole number.
    const auto work = [&](int32_t questions, int32_t results) {
        std::vector<TestQuestion> written;
        for (int32_t i = 1; i <= questions; ++i) {
            TestQuestion q{i, i, "Q" + std::to_string(i), 0, results, true, {}};
            for (int32_t d = 1; d <= results; ++d) q.results.push_back({d, "R" + std::to_string(d)});
            written.push_back(q);
        }
        const std::string bytes = WriteQuestions(questions, written);
        const uint64_t before = cR2_Data::HeaderReads();
        EXPECT_EQ(Load(bytes), 1);
        const uint64_t spent = cR2_Data::HeaderReads() - before;
        EXPECT_EQ(store.questions.size(), static_cast<size_t>(questions));
        // Checks that the last question is complete, since a load that stopped early would also
        // read few headers.
        EXPECT_EQ(Question(store.questions.size() - 1).Get_Results().size(), static_cast<size_t>(results));
        return static_cast<double>(spent);
    };
    const struct {
        const char* what;
        int32_t questions, results;
        bool more_questions;
    } cases[] = {{"questions", 300, 3, true}, {"results", 1, 600, false}};
    for (const auto& c : cases) {
        // Doubles one dimension and keeps the other: 600 questions against 300 with 3 results
        // each, then 1200 results against 600 in one question.
        const double doubled = c.more_questions ? work(2 * c.questions, c.results) : work(c.questions, 2 * c.results);
        const double ratio = doubled / work(c.questions, c.results);
        EXPECT_GT(ratio, 1.5) << c.what;
        EXPECT_LT(ratio, 2.5) << c.what;
    }
}

// Sections are matched by their exact numbered names, letter case aside, results' keys in their own letter case,
// and the first of two with one name is the one read; numbers past the count are not read.
TEST_F(QuestionDefinitions, NumberedNamesMatchAsTheyAreWrittenAndTheFirstOfTwoIsRead) {
    // Uses the writer directly, because WriteQuestions can only produce plain q_<n> and r<n>
    // names.
    R2Writer w;
    w.Begin("root").Begin("info").Int("amount", 4).End("info");
    const auto question = [&](const std::string& section, int32_t id, const std::string& result) {
        w.Begin(section).Int("id", id).Str("name", section).Int("r_amount", 2);
        // With r_amount 2 the keys wanted are r1 and r2. R02 has a leading zero and R2 the wrong
        // letter case, so value 4 is read although 2 and 3 come earlier.
        w.Begin("results").Int("r1_value", 1).Str("r1_name", result).Int("R02_value", 2).Str("R02_name", "zero led");
        w.Int("R2_VALUE", 3).Str("R2_Name", result + " two").Int("r2_value", 4).Str("r2_name", result + " 2");
        w.End("results");
        w.End(section);
    };
    // The amount of 4 asks for q_1 to q_4. Q_2 and the first q_3 match, while q_01 does not stand
    // in for q_1 and nothing is named q_4, which leaves ids 2 and 3.
    question("q_01", 1, "led by zero");
    question("Q_2", 2, "upper");
    question("q_3", 3, "first");
    question("q_3", 4, "second");
    question("q_5", 5, "past the count");
    question("q_x", 6, "no number");
    w.End("root");
    ASSERT_EQ(Load(w.Build()), 1);
    std::vector<std::pair<uint16_t, std::string>> read;
    for (const auto& q : store.questions) {
        std::string results;
        for (const cUI_Question::Result& r : q->Get_Results()) results += std::to_string(r.value) + ":" + r.name + ";";
        read.emplace_back(q->Get_ID().GetItemIndex(), results);
    }
    const std::vector<std::pair<uint16_t, std::string>> expected{{2, "1:upper;4:upper 2;"}, {3, "1:first;4:first 2;"}};
    EXPECT_EQ(read, expected);
}

TEST_F(QuestionDefinitions, AFileThatCannotBeHadLeavesTheStoreEmpty) {
    // Fills the store first, so that finding it empty afterwards shows the failed load cleared it.
    ASSERT_EQ(Load(WriteQuestions(1, {{1, 3, "Q", 0, 0, true, {}}})), 1);
    ASSERT_EQ(store.questions.size(), 1u);
    EXPECT_EQ(Load(WriteQuestions(1, {{1, 3, "Q", 0, 0, true, {}}}, false)), 0);
    EXPECT_TRUE(store.questions.empty());
    EXPECT_EQ(Load("not an R2 file"), 0);
    EXPECT_EQ(Load_Question_Definitions_From(store, folder.Path("ui/none.r2").c_str()), 0);
    EXPECT_TRUE(store.questions.empty());
    // A missing or unreadable file is an ordinary failure and must not raise a fatal error.
    EXPECT_FALSE(BPC_ISFATAL());
}

TEST_F(QuestionDefinitions, HugeCountsEndAtWhatTheFileHolds) {
    // Both counts are the largest int32_t, so a loader that trusted them would loop or reserve far
    // beyond the one question and one result present.
    ASSERT_EQ(Load(WriteQuestions(0x7FFFFFFF, {{1, 3, "Q", 0, 0x7FFFFFFF, true, {{1, "One"}}}})), 1);
    ASSERT_EQ(store.questions.size(), 1u);
    EXPECT_EQ(Question(0).Get_Results().size(), 1u);
}

TEST_F(QuestionDefinitions, DamagedFilesNeverCrashTheLoader) {
    const std::string good = WriteQuestions(3, {{1, 7, "A", 1, 2, true, {{1, "Yes"}, {0, "No"}}},
                                                {2, 8, "B", 2, 1, true, {{3, "Three"}}},
                                                {3, 9, "C", 3, 0, false, {}}});
    ASSERT_EQ(Load(good), 1);
    // The fixed seed gives the same sequence of random numbers on every run.
    std::mt19937 random(20261216);
    for (int round = 0; round < 400; ++round) {
        const std::string bytes = FR_Mutate(good, random, round);
        const int32_t result = Load(bytes);
        // Either result is allowed, as a changed byte may leave the file readable; what matters is
        // that a failure leaves no half-read questions and a success only well-formed ones.
        EXPECT_TRUE(result == 0 || result == 1);
        if (result == 0) {
            EXPECT_TRUE(store.questions.empty());
        }
        for (const auto& q : store.questions) {
            EXPECT_EQ(q->Get_ID().GetTypeIndex(), UILIB_TYPEID::Question);
            for (const cUI_Question::Result& r : q->Get_Results()) EXPECT_LT(std::string(r.name).size(), 256u);
        }
        // Clears errors reported for this round's file so that they don't carry over into the
        // next.
        BPC_Error().ResetForTests();
    }
}

}  // namespace KT_UNITY_FILE
}  // namespace
