/** @file kt_person_save_test.cpp The person part, career-history and weekly-history records through the serialiser. */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "BPC_Debug.h"
#include "KT_PersonWorld.h"
#include "KT_SaveHarness.h"
#include "cKT_CV.h"
#include "cSS_System.h"

// This file's own names: a unity build compiles it with others, and names each file's namespace apart.
namespace {
namespace KT_UNITY_FILE {

using namespace person_test;

namespace {

// An owner's record of 80 bytes with the person part at byte 16, as the records of the kinds of person hold it.
constexpr int32_t OWNER_SIZE = 80;
constexpr int32_t PART_AT = 16;
// Save_Persons, Load_Persons and the hand-built streams share this tag, so one loader reads them
// all.
constexpr const char* TAG = "PERSONS";

// Writes one block: a header with the number of persons, then each owner's record through the
// person's own Serialise_Out. The result is the error system's current code, which is what the
// harness lambdas return.
int32_t Save_Persons(std::vector<cKT_Person*> persons) {
    SS_System().WriteBlockHeader(OWNER_SIZE, TAG, static_cast<int32_t>(persons.size()));
    for (cKT_Person* p : persons) {
        uint8_t record[OWNER_SIZE];
        // Fills the record with 0xA0 to 0xEF, so the bytes around the person part are not zero.
        // The pattern is the same for each person and each save, which the byte-for-byte
        // comparison of two files depends on.
        for (int32_t i = 0; i < OWNER_SIZE; ++i) record[i] = static_cast<uint8_t>(0xA0 + i);
        p->Serialise_Out(record + PART_AT, record, OWNER_SIZE);
        if (BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

// Mirror of Save_Persons: reads each owner's record whole, then hands the part at byte 16 to the
// person, who takes his history from the stream that follows.
int32_t Load_Persons(std::vector<cKT_Person*> persons) {
    if (SS_System().ReadBlock(TAG, OWNER_SIZE, static_cast<int32_t>(persons.size())) != BPC_ERR_OK)
        return BPC_Error().GetCurrent();
    // The count comes from the block that was read, not from the vector, so indexing persons
    // relies on it being no larger than the size passed to ReadBlock.
    for (int32_t i = 0; i < SS_System().GetCount(); ++i) {
        uint8_t record[OWNER_SIZE];
        if (SS_System().ReadBytes(record, OWNER_SIZE) != BPC_ERR_OK) break;
        // Stops only when the refusal is also a fatal error; after a non-fatal one the next record
        // is still read.
        if (persons[static_cast<size_t>(i)]->Serialise_In(record + PART_AT) != BPC_ERR_OK && BPC_ISFATAL()) break;
    }
    return BPC_Error().GetCurrent();
}

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string.
std::string File_Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PersonSave : public PersonWorld {
protected:
    // Three skills are flagged for coaches, which is why a coach's history has three entries in
    // the tests below.
    void SetUp() override {
        PersonWorld::SetUp();
        Add_Skill(3, cKT_Skill::FLAG_COACHES);
        Add_Skill(6, cKT_Skill::FLAG_COACHES, 4, 5);
        Add_Skill(8, cKT_Skill::FLAG_COACHES);
    }
    // A coach with a history and every field set, and a player without one.
    void Make_Pair(cStaff& coach, cKT_Person& player) {
        sKT_Roll_Record r;
        r.seed = 31;
        r.type = KTCORE_TYPEID_Coach;
        r.index = 14;
        r.experience = 700000;
        ASSERT_EQ(coach.Roll_Character(r), 1);
        ASSERT_EQ(coach.Assign_CV(), 1);
        coach.Set_Firstname(77);
        coach.Set_lastname(78);
        coach.Get_Lastname_DBString()->SetOverlayIndex(5);
        coach.Set_Club_ID(world_test::Club(3));
        coach.Set_Nationality_ID(world_test::CountryID(12));
        coach.Set_Negotiation_Round(2);
        coach.SetMorale(61.5f);
        coach.clear_request = 1;
        coach.Set_Retirement_Countdown(1);  // told he retires, one update to go
        // A value in a reserved word, so the comparison of the two saved files would show it being
        // dropped.
        coach.Get_CV()->reserved[4] = 0xBEEF;
        // The clock moves on a week first, so the skill experience is added later than the history
        // was created.
        core->clock.now += KT_MINUTES_PER_WEEK;
        coach.Add_Skill_Experience(6, 40.0f);
        // The player is rolled but gets no Assign_CV, so he covers the record that has no history
        // behind it.
        ASSERT_EQ(player.Roll_Character_Seeded(8, KTCORE_TYPEID_Player, 3), 1);
    }

    kt_test::SaveHarness harness;
};

// Saves, loads into fresh persons, then saves those again. The getters check chosen fields; the
// final file comparison covers whatever else is written.
TEST_F(PersonSave, PersonsWithAndWithoutAHistoryLoadByteForByte) {
    cStaff coach;
    cKT_Person player;
    Make_Pair(coach, player);
    ASSERT_EQ(harness.Save([&] { return Save_Persons({&coach, &player}); }), BPC_ERR_OK);
    // Must be read before the second save, which goes to the same path.
    const std::string first = File_Bytes(harness.Path());

    cStaff coach_back;
    cKT_Person player_back;
    harness.Load([&] { return Load_Persons({&coach_back, &player_back}); });
    // The load lambda's result is read from this global, not from the return of harness.Load.
    ASSERT_EQ(kt_test::g_load_result, BPC_ERR_OK);
    EXPECT_EQ(coach_back.Get_Person_ID(), coach.Get_Person_ID());
    EXPECT_EQ(coach_back.Is_Active(), 1);
    EXPECT_EQ(coach_back.Is_Initialised(), 1);
    EXPECT_EQ(coach_back.GetMorale(), 61.5f);
    EXPECT_EQ(coach_back.Get_Negotiation_Round(), 2);
    EXPECT_EQ(coach_back.Get_Retirement_Countdown(), 1);
    EXPECT_EQ(player_back.Get_Retirement_Countdown(), 0);
    EXPECT_EQ(coach_back.Get_Lastname_DBString()->GetOverlayIndex(), 5);
    ASSERT_NE(coach_back.Get_CV(), nullptr);
    EXPECT_EQ(coach_back.Get_CV()->Get_Entry_Count(), 3);
    EXPECT_EQ(coach_back.Get_CV()->Get_Monitor().Get_Count(), coach.Get_CV()->Get_Monitor().Get_Count());
    EXPECT_EQ(player_back.Get_CV(), nullptr);
    for (int32_t t = 1; t <= 5; ++t) EXPECT_EQ(player_back.Get_Trait(t), player.Get_Trait(t));

    ASSERT_EQ(harness.Save([&] { return Save_Persons({&coach_back, &player_back}); }), BPC_ERR_OK);
    EXPECT_EQ(File_Bytes(harness.Path()), first);
}

TEST_F(PersonSave, BadCheckWordsCountsAndValuesAreRefusedAndChangeNothing) {
    cStaff coach;
    cKT_Person player;
    Make_Pair(coach, player);
    uint8_t part[cKT_Person::RECORD_SIZE];
    coach.Fill_Person_Part(part);
    EXPECT_EQ(BPC_GetU32(part + 32), 1234u);
    EXPECT_EQ(BPC_GetU32(part + 44) & 1u, 1u);
    // Bits 1 to 3 of this word hold the negotiation round, set to 2 in Make_Pair.
    EXPECT_EQ((BPC_GetU32(part + 44) >> 1) & 7u, 2u);
    EXPECT_NE(BPC_GetU32(part + 44) & 0x80u, 0u);
    EXPECT_NE(BPC_GetU32(part + 52) & 0x80u, 0u);  // has a history

    const struct {
        int32_t offset;
        uint32_t value;
        int32_t error;
    } cases[] = {
        {32, 1235, BPC_ERR_SS_BAD_SECTION},
        {40, 0x7FC00000u, BPC_ERR_SS_CORRUPT_LOAD},  // morale not a number
        {48 + 8, 0x49742410u, BPC_ERR_SS_CORRUPT_LOAD},  // experience 1,000,001
        {44, BPC_GetU32(part + 44) | (3u << 8), BPC_ERR_SS_CORRUPT_LOAD},  // a retirement three updates off
    };
    // Each case damages one word of a fresh copy of a sound part, so the refusal can only be due
    // to that word. For the retirement case, or-ing 3 into the bits from bit 8 turns the coach's
    // countdown of 1 into 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        uint8_t bad[cKT_Person::RECORD_SIZE];
        std::memcpy(bad, part, sizeof bad);
        BPC_PutU32(bad + c.offset, c.value);
        BPC_Error().ResetForTests();
        cStaff target;
        // The target's own ID differs from the coach's, so a part that was taken before the check
        // failed would show.
        target.Set_ID(Coach(2));
        EXPECT_EQ(target.Serialise_In(bad), c.error);
        EXPECT_EQ(target.Get_Person_ID(), Coach(2));
        EXPECT_EQ(target.Is_Initialised(), 0);
    }
    BPC_Error().ResetForTests();

    // A history with more entries than the person's kind has skills, or a monitor past its 52 weeks.
    uint8_t record[cKT_CV::RECORD_SIZE];
    coach.Get_CV()->Serialise_Out(record);
    // The word at byte 12 carries the entry count as the index of an ID; 40 is far above the three
    // coach skills.
    BPC_PutU32(record + 12, cID(KTCORE_TYPEID_CVEntry, 40).GetValue());
    cKT_CV cv;
    EXPECT_EQ(cv.Serialise_In(record, &coach), BPC_ERR_SS_CORRUPT_LOAD);
    EXPECT_EQ(cv.Get_Entry_Count(), 0);
    BPC_Error().ResetForTests();
    // The record is written out again before each new damage; otherwise the earlier bad word would
    // still be there and could cause the refusal by itself.
    coach.Get_CV()->Serialise_Out(record);
    // The monitor starts at byte 268 of the history record and its week count lies 484 bytes into
    // it, so byte 752 gets 53, one more than it may hold.
    BPC_PutU32(record + 268 + 484, 53);
    EXPECT_EQ(cv.Serialise_In(record, &coach), BPC_ERR_SS_CORRUPT_LOAD);
    EXPECT_EQ(cv.Get_Entry_Count(), 0);
    // A total that is no number.
    for (const uint32_t bits : {0x7FC00000u, 0x7F800000u}) {
        BPC_Error().ResetForTests();
        coach.Get_CV()->Serialise_Out(record);
        // The two bit patterns are a float NaN and positive infinity; the total follows directly
        // after the monitor's count.
        BPC_PutU32(record + 756, bits);
        EXPECT_EQ(cv.Serialise_In(record, &coach), BPC_ERR_SS_CORRUPT_LOAD) << bits;
        EXPECT_EQ(cv.Get_Entry_Count(), 0);
    }
}

// The block's bytes: the owners' records, each followed by its history record when there is one.
std::string Stream(const std::vector<cKT_Person*>& persons) {
    std::vector<uint8_t> bytes;
    for (const cKT_Person* p : persons) {
        // Zeros are enough around the part here, since Load_Persons reads nothing of the record
        // outside it.
        uint8_t record[OWNER_SIZE] = {};
        p->Fill_Person_Part(record + PART_AT);
        bytes.insert(bytes.end(), record, record + OWNER_SIZE);
        if (p->Get_CV() == nullptr) continue;
        uint8_t cv[cKT_CV::RECORD_SIZE];
        p->Get_CV()->Serialise_Out(cv);
        bytes.insert(bytes.end(), cv, cv + sizeof cv);
    }
    // The header counts persons only. Histories are not counted; the flag in the person part tells
    // the loader that one follows.
    return kt_test::StreamOf({{TAG, OWNER_SIZE, static_cast<int32_t>(persons.size()), bytes}});
}

// The person part is sound and comes first, so the fault appears only once the history is read.
// The target must still keep all its old values, which means nothing may be taken over until both
// records have passed.
TEST_F(PersonSave, APersonWhoseHistoryIsRefusedIsLeftAsItWas) {
    cStaff coach;
    cKT_Person player;
    Make_Pair(coach, player);
    // A sound person part followed by a history whose monitor counts 53 weeks.
    uint8_t record[OWNER_SIZE] = {};
    coach.Fill_Person_Part(record + PART_AT);
    uint8_t cv[cKT_CV::RECORD_SIZE];
    coach.Get_CV()->Serialise_Out(cv);
    BPC_PutU32(cv + 268 + 484, 53);
    std::vector<uint8_t> bytes(record, record + OWNER_SIZE);
    bytes.insert(bytes.end(), cv, cv + sizeof cv);
    const std::string stream = kt_test::StreamOf({{TAG, OWNER_SIZE, 1, bytes}});
    // Writes the prepared bytes as they are instead of going through Save_Persons, which could
    // only produce a sound history.
    ASSERT_EQ(harness.Save([&] { return SS_System().WriteBytes(stream.data(), static_cast<int32_t>(stream.size())); }),
              BPC_ERR_OK);

    cStaff target;
    // These values differ from the coach's, so any field taken from the refused record would be
    // noticed.
    target.Set_ID(Coach(2));
    target.Set_Firstname(5);
    target.Set_Trait(1, 9);
    target.Set_Experience(1234.0f);
    target.SetMorale(10.0f);
    BPC_Error().ResetForTests();
    harness.Load([&] { return Load_Persons({&target}); });
    EXPECT_EQ(kt_test::g_load_result, BPC_ERR_SS_CORRUPT_LOAD);
    EXPECT_EQ(target.Get_Person_ID(), Coach(2));
    EXPECT_EQ(target.Get_Firstname(), 5);
    EXPECT_EQ(target.Get_Trait(1), 9);
    EXPECT_EQ(target.Get_Experience(), 1234.0f);
    EXPECT_EQ(target.GetMorale(), 10.0f);
    EXPECT_EQ(target.Get_CV(), nullptr);
    EXPECT_EQ(target.Is_Initialised(), 0);
    BPC_Error().ResetForTests();
}

// Damages a good stream in 300 ways and loads each one. A load may succeed or fail, but a failure
// must be fatal and the persons must stay within their bounds either way.
TEST_F(PersonSave, SeededMutationsAreRefusedOrLoadWellFormed) {
    cStaff coach;
    cKT_Person player;
    Make_Pair(coach, player);
    cStaff second;
    second.Roll_Character_Seeded(99, KTCORE_TYPEID_Coach, 15);
    ASSERT_EQ(second.Assign_CV(), 1);
    const std::string good = Stream({&coach, &player, &second});

    // A fixed seed gives the same damage on each run, so a failing round can be repeated.
    std::mt19937 random(20121215);
    // Replacement words near the limits the loader checks: 1234 is the person part's check word,
    // 53 is one week too many for the monitor, 0x80 is the history flag, and the last is an entry
    // count far beyond three.
    const std::vector<uint32_t> words = {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 1234u, 0u, 1u, 53u, 0x80u,
                                         cID(KTCORE_TYPEID_CVEntry, 1400).GetValue()};
    const BPC_OutputFunction saved_output = BPC_DebugOutput;
    // Refused loads are expected here, so debug output is silenced for the loop and restored after
    // it.
    BPC_DebugOutput = BPC_NullOutput;
    int refused = 0;
    int loaded = 0;
    for (int round = 0; round < 300; ++round) {
        const std::string bytes = kt_test::DamageStream(good, random, round, words);
        BPC_Error().ResetForTests();
        // An empty stream is saved without calling WriteBytes. A round whose save fails is skipped
        // and counts as neither refused nor loaded.
        if (harness.Save([&] {
                return bytes.empty() ? BPC_Error().GetCurrent()
                                     : SS_System().WriteBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
            }) != BPC_ERR_OK)
            continue;
        cStaff a, c;
        cKT_Person b;
        BPC_Error().ResetForTests();
        harness.Load([&] { return Load_Persons({&a, &b, &c}); });
        // Checked after refused loads too, since persons read before the bad record may already
        // have been filled.
        for (const cKT_Person* p : {static_cast<const cKT_Person*>(&a), static_cast<const cKT_Person*>(&b),
                                    static_cast<const cKT_Person*>(&c)}) {
            // Whatever was taken is within its bounds.
            EXPECT_GE(p->Get_Experience(), 0.0f);
            EXPECT_LE(p->Get_Experience(), 1000000.0f);
            EXPECT_GE(p->GetMorale(), 0.0f);
            EXPECT_LE(p->GetMorale(), 100.0f);
            EXPECT_GE(p->Get_Experience_Level(), 0);
            if (const cKT_CV* cv = p->Get_CV()) {
                EXPECT_LE(cv->Get_Entry_Count(), 3);
                EXPECT_LE(cv->Get_Monitor().Get_Count(), 52);
                EXPECT_GE(cv->Get_Points_To_Next_Level(), 0);
            }
        }
        if (kt_test::g_load_result == BPC_ERR_OK) {
            ++loaded;
        } else {
            ++refused;
            EXPECT_TRUE(BPC_ISFATAL());
        }
    }
    BPC_DebugOutput = saved_output;
    // Lower bounds that keep the test meaningful: if almost all rounds went one way, the other
    // outcome would hardly be exercised.
    EXPECT_GT(refused, 50);
    EXPECT_GT(loaded, 5);
}

}  // namespace

}  // namespace KT_UNITY_FILE
}  // namespace
